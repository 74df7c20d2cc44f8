#pragma once
// What the follow-up windows of orders and quotes share: read-only lists of the follow-up's
// rows with the fields each column shows, the filter's edits, boxes and options, the access
// buttons that open a row's record in its own window (disabled while the program has no such
// window), the go-to button that stays in the main list's blank column, the colours of the
// lists, the progress strips of the manufacturing orders and the width of the left side.

#include "platform/ui/Form.h"
#include "sales/orders/AvanceOperaciones.h"
#include "sales/orders/SeguimientoPedidos.h"
#include "sales/orders/windows/TiraAvance.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

class QGridLayout;
class QLayout;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableWidget;
class QTimer;
class TCheckBox;
class TEdit;
class TMDAlmacen;
class TXOQDatabase;

class TVentanaSeguimiento : public TForm
{
    Q_OBJECT
public:
    // A list's column: its field (empty for the main list's go-to column) and title.
    struct TColumna
    {
        const char* campo;
        const char* titulo;
    };
    using TColumnas = QVector<TColumna>;

    // While true, requests to run the main list's query are ignored.
    bool AjustandoFiltro = false;
    // How long a move in the main list waits to settle before its linked lists are read.
    static constexpr int kEsperaAsentar = 150;

    ~TVentanaSeguimiento() override;

protected:
    // Database and Almacen default to the session's.
    TVentanaSeguimiento(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen);
    void showEvent(QShowEvent* Evento) override;

    // The two sides side by side in a splitter named Nombre, and F9 applying the filter.
    void MontarLados(const QString& Nombre, QWidget* Izquierda, QWidget* Derecha, std::function<void()> Aplicar);
    // The width of the left side: 720 scaled pixels, half the window beyond 1440 pixels.
    int AnchoLadoIzquierdo() const;
    // A range edit with its title at (Fila, Columna) of the filter's grid.
    TEdit* EditFiltro(QGridLayout* Rejilla, const char* Nombre, const QString& Titulo, const QString& Inicial,
                      int Fila, int Columna, int Maximo);
    // A state box and an order option of the filter: a click runs the query.
    TCheckBox* CajaFiltro(QLayout* Grupo, QWidget* Padre, const char* Nombre, const QString& Titulo, bool Marcada);
    QRadioButton* OpcionFiltro(QLayout* Grupo, QWidget* Padre, const char* Nombre, const QString& Titulo);
    // "&Aplicar" (runs the query), Otro when given, and "&Salir" (closes), in a column.
    QLayout* BotonesFiltro(QWidget* Panel, QPushButton*& Aplicar, QPushButton*& Salir, QPushButton* Otro = nullptr);
    // Sets the filter by code (no click re-queries meanwhile), then runs the query once.
    void AjustarFiltro(const std::function<void()>& Ajuste);
    // "See all the lines": the filter's edits and choices that take every line of the main list's
    // current document.
    struct TTodasLasLineas
    {
        QString CampoDocumento;
        TEdit *DesdeCliente, *HastaCliente, *DesdeDocumento, *HastaDocumento, *DesdeArticulo, *HastaArticulo;
        QVector<TEdit*> DesdeFechas, HastaFechas;
        QRadioButton* Orden;
        QVector<TCheckBox*> Estados;
    };
    // Sets the filter to the customer and document of the main list's current row, any article,
    // any date and every state, in the order given (Ademas clears what else the window filters
    // by), then runs the query once. Nothing without a current row.
    void VerTodasLasLineas(const TListaSeguimiento& Filas, const TTodasLasLineas& Filtro,
                           const std::function<void()>& Ademas = {});
    // The query the filter's clicks run.
    virtual void EjecutarConsulta() = 0;
    // A date edit's date; invalid when empty or not a date.
    static QDate FechaDeEdit(const TEdit* Edit);
    // Leaving a lower bound other than Salvo copies it into the upper one.
    static void CopiarDesdeAHasta(const TEdit* Desde, TEdit* Hasta, const QString& Salvo);

    // A read-only list; the fields of CamposImporte show with "#,###.##".
    QTableWidget* Rejilla(const char* Nombre, const TColumnas& Columnas, const QStringList& CamposImporte = {});
    // An access button that opens a record of the window of class Clase.
    QPushButton* Boton(const char* Nombre, const QString& Texto, const QString& Ayuda, const QString& Clase);
    // The purchase lines and the delivery-note lines (the extended description only when
    // Ampliada), each with its access button.
    QWidget* PanelCompras(QWidget* Padre, QTableWidget*& Lista, QPushButton*& Acceso,
                          const QStringList& CamposImporte = {});
    QWidget* PanelAlbaranes(QWidget* Padre, QTableWidget*& Lista, QPushButton*& Acceso, bool Ampliada);
    // A list with its access buttons beside it.
    static QWidget* ConBotones(QWidget* Padre, QWidget* Lista, std::initializer_list<QPushButton*> Botones);
    // The main list: its go-to button kept in the blank column (wherever the user moves that
    // column), the "see all the lines" menu entry, and a move that settles before Asentada runs.
    QPushButton* ListaPrincipal(QTableWidget* Lista, const char* NombreIrA, const QString& AyudaIrA,
                                const QString& ClaseIrA,
                                const QString& VerTodas, std::function<void()> IrAClick,
                                std::function<void()> VerTodasClick, std::function<void()> Asentada);
    // The main list's blank column (a logical index: moving it leaves it the same).
    int ColumnaIrA() const { return m_columnaIrA; }
    // Moves the main list to its first row, in the column after the go-to column.
    void IrAPrimeraFila();

    void Mostrar(QTableWidget* Lista, const TListaSeguimiento& Filas);
    static void Colorear(QTableWidget* Lista, int Fila, const QColor& Color);
    // The colours both follow-ups give their lists: quote lines by state, manufacturing and
    // work orders by situation, finished lines red, invoiced delivery-note lines red, operations
    // by progress degree.
    static void ColorearEstadosOferta(QTableWidget* Lista, const TListaSeguimiento& Filas);
    static void ColorearSituacion(QTableWidget* Lista, const TListaSeguimiento& Filas);
    static void ColorearTerminadas(QTableWidget* Lista, const TListaSeguimiento& Filas);
    static void ColorearFacturadas(QTableWidget* Lista, const TListaSeguimiento& Filas);
    static void ColorearGrados(QTableWidget* Lista, const TListaSeguimiento& Filas);

    QVariant ValorActual(QTableWidget* Lista, const TListaSeguimiento& Filas, const QString& Campo) const;
    void ActualizarBotones();
    // Opens the record of the list's current row in its window, when there is a row and a right.
    void Acceder(QTableWidget* Lista, const TListaSeguimiento& Filas, const QString& Campo, const QString& Clase,
                 const QString& Programa);
    // Opens a work-parts window on a range of typed values (never a WHERE text) and applies it.
    void AccederPartes(const QString& Clase, const QVariantMap& Rango);

    // The strips of a manufacturing-order list, read when it is loaded.
    void CalcularTirasOrden(const TListaSeguimiento& Ordenes);

    TXOQDatabase* m_db = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TAvanceOperaciones> m_avance;
    QTimer* m_asentar = nullptr;
    TTirasAvance m_tirasOrden;

private:
    void ColocarBotonIrA();

    QHash<QPushButton*, QString> m_clases; // the window each access button opens
    QTableWidget* m_principal = nullptr;
    QPushButton* m_botonIrA = nullptr;
    int m_columnaIrA = -1;
};

#pragma once
// "Consulta de Operaciones en Curso": the operations of manufacturing orders (and, on request,
// their alternatives) with their planned and real figures, progress degree, deviations and
// pending quantity, narrowed by order situation, degree, the preselected ranges of order,
// component and centre, and the component's analysis groups. The current operation can be
// started or finished with a default work part; detail lists open from the pop-up menu. The
// order window opens it on one order: it sets ListaPreseleccion, presses the closed orders down
// and calls AplicarRango.

#include "platform/ui/Form.h"
#include "production/core/OperacionesEnCurso.h"
#include "production/masters/windows/FiltroRegistros.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TMDAlmacen;
class TMDProduccion;

class TfPRODOFOP : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QString ListaPreseleccion READ ListaPreseleccion WRITE SetListaPreseleccion)
public:
    explicit TfPRODOFOP(QWidget* Padre = nullptr);
    ~TfPRODOFOP() override;

    // The toggles, each down (checked) or up by itself.
    QPushButton* pbEtiqueta_OrdenesAbiertas = nullptr;
    QPushButton* pbEtiqueta3_OrdenesCerradas = nullptr;
    QPushButton* pbVerGradoAvance[4] = {};
    QPushButton* pbConmutar_PendienteODesviacion = nullptr;
    QPushButton* pbConmutar2_OperacionesAlternativas = nullptr;
    QPushButton* pbIniciar_Operacion = nullptr;
    QPushButton* pbCerrar_FinalizarOperacion = nullptr;
    QPushButton* pbFiltrar_SeleccionarOFs = nullptr; // "Preseleccionar OFs"
    QPushButton* pbImprimir = nullptr; // "Listado Programable"
    QPushButton* pbSalir = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableWidget* DBGrid1 = nullptr; // "Previsto"
    QTableWidget* DBGrid2 = nullptr; // "Realizado"
    QWidget* TabResumen = nullptr;
    // The summary's fields of the current row by column name.
    QHash<QString, QLineEdit*> EditsResumen;
    QLineEdit* EditDescripcionComponente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QList<QAction*> ItemsPopup;

    // "&Filtrar Registros..." and the three "por Valor" items: judged on the working set as it
    // is read, kept across readings.
    TFiltroRegistros FiltroRegistros{QStringLiteral("FPRODOFOP"), {}};
    // "por Valor" on the current column of the grid shown; AplicarRango when a condition was added.
    void FiltrarRegistrosporValor(TFiltroRegistros::TTipoValor Tipo);
    // The filter dialog over the working set's fields; AplicarRango when its text changed.
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);

    // The analysis-group ranges of the component article (empty: none).
    QString GruposAnalisisSeleccionados;
    // The range dialog (the program's SeleccionDesdeHasta; tests answer it).
    std::function<QString(const QString& Parametros, const QString& Datos)> SeleccionDesdeHasta;
    // The record search of a table: the chosen key, null when cancelled.
    std::function<QVariant(const QString& Tabla)> Buscar;
    // The text viewer of the ellipsis columns (the program's read-only viewer; tests look).
    std::function<void(const QString& Titulo, const QString& Texto)> MostrarTexto;
    // The list of alternatives shown on a double click (the data module's list; tests look).
    std::function<void(const QString& Parametros, const QString& Valores)> MostrarLista;

    QString ListaPreseleccion() const { return m_lista; }
    void SetListaPreseleccion(const QString& Lista);
    const TRangosOperacionesCurso& Rangos() const { return m_rangos; }
    TSeleccionOperacionesCurso Seleccion() const;
    bool Abierto() const { return m_abierto; }
    const QList<QVariantMap>& Filas() const { return m_filas; }
    int FilaActual() const;
    void IrAFila(int Fila);
    // The colour of a row's text in "Previsto" or "Realizado".
    QColor ColorFila(int Fila, bool Realizado) const;

    Q_INVOKABLE void AplicarRango();
    Q_INVOKABLE void PreseleccionarOFs(QObject* Sender = nullptr);
    // Start (pbIniciar_Operacion) or finish (pbCerrar_FinalizarOperacion) the current operation.
    Q_INVOKABLE void CambiarEstadoOperacion(QObject* Sender = nullptr);
    // The pop-up menu at a point of a grid: refused, warned, while no selection has been read.
    bool AbrirMenu(const QPoint& Punto);
    QAction* Item(const QString& Texto) const;
    // The ellipsis of a column ("..." and "Gama Control"): the current row's text in the viewer.
    void DBGridEditButtonClick(const QString& Campo);
    // "Listado Programable": after its question, the programmable listing on the working set
    // as it is shown, under "Operaciones en Curso".
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // "&Restaurar Configuración Original Rejilla": deletes the saved layout of the grid shown.
    Q_INVOKABLE void RestaurarConfiguracionOriginalRejilla1Click(QObject* Sender = nullptr);
    // A double click: the alternatives of an operation that has them.
    void DBGridDblClick();

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearMenu();
    void Llenar();
    void MostrarActual();
    TMDProduccion& Produccion();

    QString m_lista;
    TRangosOperacionesCurso m_rangos;
    bool m_abierto = false;
    bool m_moviendo = false;
    QList<QVariantMap> m_filas;
    std::unique_ptr<TMDProduccion> m_produccion;
    TMDProduccion* m_propia = nullptr;
    std::unique_ptr<TMDAlmacen> m_almacen;
    // The rows handed to the programmable listing (alive while the listing may read them).
    std::unique_ptr<TDataSet> m_listado;
};

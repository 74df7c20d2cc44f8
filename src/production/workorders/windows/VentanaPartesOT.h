#pragma once
// The grid of the work-order part windows: rows read a window at a time (with their names),
// typed in place, each column checked as it is left, a row saved when the cursor leaves it or
// through "&Conforme" (a new row then follows at once), the key columns of a stored row closed to
// edits, Ctrl+Delete deleting the current row after its question (nothing while a row is typed),
// and the names of the current row's codes under the grid. Each window names its columns, its
// rows and its rules.

#include "platform/ui/Form.h"
#include "production/masters/windows/CeldasRejilla.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariantMap>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TMDFabricacion;

class TVentanaPartesOT : public TForm
{
    Q_OBJECT
public:
    ~TVentanaPartesOT() override;

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Rows read at a time.
    static constexpr int kVentanaFilas = 200;

    const QList<QVariantMap>& Filas() const { return m_filas; }
    bool Editando() const { return m_edicion.has_value(); }
    bool EditandoNueva() const { return m_edicion && m_edicion->Nueva; }
    int ColumnaDe(const QString& Campo) const;
    QString CampoColumna(int Columna) const;
    // The row under the cursor as it stands (the typed values while it is edited).
    QVariantMap FilaActual() const;
    // The text under the grid of a name shown.
    QString TextoMostrado(const QString& Campo) const;
    // Ctrl+Delete on the grid.
    void EliminarLinea();

    // Reads the rows of the window's range again.
    Q_INVOKABLE void AplicarRango();
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);

protected:
    TVentanaPartesOT(const QString& Nombre, const QString& Titulo, QWidget* parent);
    // Builds the grid, the buttons and the names, and opens the tables the window reads (made on
    // a company that lacks them); the window calls it once its columns are known.
    void Iniciar(const QList<TColumnaParte>& Columnas, int ColumnasClave,
                 const QList<QPair<QString, QString>>& Mostrados, const QStringList& Tablas);
    TMDFabricacion& Fabricacion() { return *m_fabricacion; }
    void AnadirAccionMenu(QAction* Accion);

    // ---- what each window decides ----
    virtual QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) = 0;
    // A new row (Anterior: the last row saved or edited in this window, if any).
    virtual QVariantMap NuevaFila(const QVariantMap* Anterior) = 0;
    // Leaving a column of the row being typed (Antes: its values when the edit began): false
    // keeps the cursor there. *Descartar asks for the new row to be dropped.
    virtual bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                              bool* Descartar) = 0;
    // The save of the row (its checks first); false keeps it in edit.
    virtual bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) = 0;
    virtual bool EliminarFila(const QVariantMap& Fila) = 0;

private:
    struct TEdicion
    {
        int Fila = -1;
        QVariantMap Valores;
        QVariantMap Antes;
        bool Nueva = false;
    };
    void ActivarBotones();
    void LeerSiguientes();
    void PintarFila(int Fila);
    void MostrarNombres();
    void CeldaCambiada(int Fila, int Columna);
    void CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    bool SalirColumnaActual(int Columna);
    bool GrabarEdicion();
    void CancelarEdicion();
    void VolverA(int Fila, int Columna);
    bool Eliminar(const QString& Pregunta, const QString& Fallo);

    std::unique_ptr<TMDFabricacion> m_propio;
    TMDFabricacion* m_fabricacion = nullptr;
    QList<TColumnaParte> m_columnas;
    int m_columnasClave = 0;
    QList<QVariantMap> m_filas;
    bool m_todasLeidas = true;
    std::optional<TEdicion> m_edicion;
    std::optional<QVariantMap> m_ultima;
    bool m_pintando = false;
    QHash<QString, QLabel*> m_nombres;
};

#pragma once
// The grid of the work-order part windows: rows read a window at a time (with their names),
// typed in place, each column checked as it is left, a row saved when the cursor leaves it or
// through "&Conforme" (a new row then follows at once), the key columns of a stored row closed to
// edits, Ctrl+Delete deleting the current row after its question (nothing while a row is typed),
// the names of the current row's codes under the grid, and the record windows' commands: the
// look-up of a column on double click, add with duplication (Ctrl+F5), multiple deletion, the
// "por Valor" filters, the record search and the electronic documents of a row. The saved-filter
// dialog, the programmable listing and the copy to other companies work on the window's framework
// table, set to the rows the grid shows (the window's range, its "por Valor" filters and the saved
// filter in force). Each window names its columns, its rows, its look-ups and its rules.

#include "platform/ui/Form.h"
#include "production/masters/windows/CeldasRejilla.h"
#include "production/masters/windows/RejillaEdicion.h"
#include "production/workorders/FiltroValorOT.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TMDFabricacion;
class TXOQTable;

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
    QAction* Agregar = nullptr;
    QAction* EliminacionMultiple1 = nullptr;
    QAction* Buscar1 = nullptr;
    QAction* FiltrarRegistrosporValorIgualA = nullptr;
    QAction* FiltrarRegistrosporValorDesde = nullptr;
    QAction* FiltrarRegistrosporValorHasta = nullptr;
    QAction* CancelarFiltros1 = nullptr;
    QAction* DocumentacionElectronica1 = nullptr;
    QAction* FiltrarRegistros1 = nullptr;
    QAction* CopiarRegistrosaOtrasEmpresas1 = nullptr;
    QAction* ListadoProgramable1 = nullptr;

    // The record search of a table (with a condition, empty for none): the chosen key, null
    // when cancelled. Tests answer it in place of the dialog.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    // Rows read at a time.
    static constexpr int kVentanaFilas = 200;

    const QList<QVariantMap>& Filas() const { return m_rejilla->Filas(); }
    bool Editando() const { return m_rejilla->Editando(); }
    bool EditandoNueva() const { return m_rejilla->Edicion() && m_rejilla->Edicion()->Nueva; }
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
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltrosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    // "&Filtrar Registros..." (F12): the program's saved-filter dialog on the window's table; the
    // condition it leaves narrows the grid until it is cleared or "Cancelar Filtros".
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    // The saved filter in force (empty: none).
    const QString& FiltroGuardado() const { return m_filtroGuardado; }
    // The window's framework table set to the rows the grid shows; null when it cannot be.
    TXOQTable* TablaFilas();
    // The look-up of a cell (the grid's double click).
    void BuscarEnCelda(int Fila, int Columna);
    const QList<fabricacion::TFiltroValorOT>& FiltrosValor() const { return m_filtros; }

protected:
    TVentanaPartesOT(const QString& Nombre, const QString& Titulo, QWidget* parent);
    // Builds the grid, the buttons and the names, and opens the tables the window reads (made on
    // a company that lacks them; the first is the window's own); the window calls it once its
    // columns are known.
    void Iniciar(const QList<TColumnaParte>& Columnas, int ColumnasClave,
                 const QList<QPair<QString, QString>>& Mostrados, const QStringList& Tablas);
    TMDFabricacion& Fabricacion() { return *m_fabricacion; }
    void AnadirAccionMenu(QAction* Accion);

    // ---- what each window decides ----
    // Rows of the window's range that pass FiltrosValor().
    virtual QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) = 0;
    // A new row (Anterior: the last row saved or edited in this window, if any; Duplicada: the
    // row whose non-key fields it copies under add with duplication).
    virtual QVariantMap NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada) = 0;
    // The look-up of a column: the table searched (empty: none) and its condition.
    virtual QPair<QString, QString> BusquedaColumna(const QString& Campo) const
    {
        Q_UNUSED(Campo);
        return {};
    }
    // Writes the key chosen in a column's look-up into the row: its first value, a unit's order
    // and code.
    virtual void EscribirBusqueda(QVariantMap& Fila, const QString& Campo, const QVariantList& Clave);
    // Leaving a column of the row being typed (Antes: its values when the edit began): false
    // keeps the cursor there. *Descartar asks for the new row to be dropped.
    virtual bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                              bool* Descartar) = 0;
    // The save of the row (its checks first); false keeps it in edit.
    virtual bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) = 0;
    virtual bool EliminarFila(const QVariantMap& Fila) = 0;
    // The window's range as columns of its table equal to values (empty: every row).
    virtual QList<QPair<QString, QVariant>> RangoFilas() const { return {}; }
    // A copy to another company that the window makes itself (its rows carry what must not leave
    // the company as it is): the window's table in that company (its full name), the condition of
    // the rows and the method. Empty: the rows are copied as they stand.
    virtual std::function<bool(const QString& Destino, const QString& Condicion, const QString& Metodo)> CopiaPropia()
    {
        return {};
    }

private:
    void ActivarBotones();
    void LeerSiguientes();
    void MostrarNombres();
    bool Eliminar(const QString& Pregunta, const QString& Fallo);

    std::unique_ptr<TMDFabricacion> m_propio;
    TMDFabricacion* m_fabricacion = nullptr;
    QList<TColumnaParte> m_columnas;
    int m_columnasClave = 0;
    // The grid's edit cycle.
    TRejillaEdicion* m_rejilla = nullptr;
    bool m_todasLeidas = true;
    std::optional<QVariantMap> m_ultima;
    QHash<QString, QLabel*> m_nombres;
    QString m_tabla;
    QList<fabricacion::TFiltroValorOT> m_filtros;
    TXOQTable* m_tablaFilas = nullptr;
    QString m_filtroGuardado;
};

#pragma once
// A grid of the production windows that keep rows (routings, manufacturing orders): entering it
// saves the document being typed first, leaving a column runs that column's checks (a refusal
// keeps the column), Ctrl+Delete deletes the current row after asking, a double click searches
// the column's code, and the memo columns show their first line with "..." when more follow, the
// "Alt" column a mark for an operation with alternatives.

#include "core/grid/TXOQDBGrid.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>

class QLabel;
class TRejillaRuta;
class TXOQDatabase;
class TXOQTable;

// What a window holding these grids answers for them.
class TVentanaRejillaRuta
{
public:
    virtual ~TVentanaRejillaRuta() = default;
    // Entering a grid: false when there is nothing to move to.
    virtual bool DBGridEnter(TRejillaRuta* Rejilla) = 0;
    // A column is being left: its checks; false keeps it.
    virtual bool DBGridColExit(TRejillaRuta* Rejilla, int Columna) = 0;
    virtual void DBGridColEnter(TRejillaRuta* Rejilla, int Columna) = 0;
    // Ctrl+Del: asks and deletes the current row.
    virtual bool DBGridKeyDown(TRejillaRuta* Rejilla, Qt::KeyboardModifiers Modificadores) = 0;
    virtual void DBGridDblClick(TRejillaRuta* Rejilla) = 0;

    // The text viewer of a memo column (title, "TABLE;index" search data, options, the text):
    // false when nothing was accepted. Empty: the program's viewer.
    std::function<bool(const QString& Titulo, const QString& Busqueda, const QString& Opciones, QString& Texto)>
        EditorMemo;

protected:
    // Puts the current row in edit state for a look-up or an editor: false when it cannot be
    // (another user holds it).
    static bool EditarFila(TXOQTable* Tabla);
    // A look-up by double click: the row put in edit ("¡El registro está bloqueado por otro
    // usuario!" when it cannot be), then the search; the key value at Valor of the chosen row
    // replaces Campo (a memo column's whole list). A cancelled search changes nothing.
    static void EscribirBusqueda(TXOQTable* Tabla, const QString& Campo, const std::function<QVariant()>& Buscar,
                                 int Valor = 0);
    // Posts the row being typed in a grid; a refused post keeps it, a failed one is cancelled
    // after FalloInsertar or FalloModificar. False when it did not post.
    static bool GrabarFilaRejilla(TXOQTable* Tabla, const QString& FalloInsertar, const QString& FalloModificar);
    // The memo Campo of the current row edited in the text viewer and written back when
    // accepted; an empty warning text starts from the default one. Nothing happens when the row
    // cannot be edited.
    void EditarMemoFila(TXOQTable* Tabla, const QString& Campo, const QString& Titulo, const QString& Busqueda,
                        const QString& Opciones);
    // Ctrl+Del on a row that is not being edited asks whether to delete it (default "NO"):
    // true when answered "SI".
    static bool ConfirmarEliminarFila(TXOQTable* Tabla, Qt::KeyboardModifiers Modificadores);
    // The current row deleted in a transaction of Database (joining one already open); false
    // after "¡No ha sido posible eliminar la línea!" when it stays.
    static bool EliminarFilaSimple(TXOQTable* Tabla, TXOQDatabase* Database);
    static const QString& MensajeLineaNoEliminada();
    // A row of labels under the grid of Pagina (whose layout holds the grid).
    static void EtiquetasBajoRejilla(QWidget* Pagina, std::initializer_list<QLabel**> Etiquetas);
    // The labels below an operations or alternatives grid: the centre (or supplier) and the
    // operator of the current row, as a check just filled them in Fila or, when empty, as Leido
    // gives them (read with the document's rows); empty without a row. True when there is one.
    static bool MostrarNombresFila(const TXOQTable* Tabla, const QVariantMap& Fila, QLabel* Proceso, QLabel* Operario,
                                   const std::function<QVariant(const QString& Campo)>& Leido);
};

// The cells of the given memo columns show their first line, "..." when more follow, in grey
// (the theme's mapping); the grid's editors stay.
class TDelegadoMemosGris : public TDelegadoRejilla
{
public:
    TDelegadoMemosGris(TXOQDBGrid* Rejilla, const QStringList& CamposMemo);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

protected:
    QString CampoColumna(const QModelIndex& Indice) const;

private:
    TXOQDBGrid* m_rejilla;
    QStringList m_campos;
};

class TRejillaRuta : public TXOQDBGrid
{
    Q_OBJECT
public:
    // The memo columns drawn as their first line (the routing's operation memos by default).
    TRejillaRuta(TVentanaRejillaRuta* Ventana, QWidget* parent, const QStringList& CamposMemo = CamposMemoOperacion());
    static QStringList CamposMemoOperacion();
    // What a memo cell shows: its first line, "..." when more follow; empty stays empty.
    static QString TextoMemoCelda(const QString& Texto);
    // The column whose checks run: the one being left while the grid moves (the view is already
    // on the new one), else the current one.
    int ColumnaComprobada() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool TeclaGrid(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TVentanaRejillaRuta* m_ventana;
    bool m_situando = false;
    int m_saliente = -1;
};

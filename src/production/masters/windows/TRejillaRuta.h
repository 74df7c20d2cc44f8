#pragma once
// A grid of the production windows that keep rows (routings, manufacturing orders): entering it
// saves the document being typed first, leaving a column runs that column's checks (a refusal
// keeps the column), Ctrl+Delete deletes the current row after asking, a double click searches
// the column's code, and the memo columns show their first line with "..." when more follow, the
// "Alt" column a mark for an operation with alternatives.

#include "core/grid/TXOQDBGrid.h"

#include <QStringList>

class TRejillaRuta;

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

#pragma once
// A grid of the routing master: entering it saves the routing being typed first, leaving a
// column runs that column's checks (a refusal keeps the column), Ctrl+Delete deletes the current
// row after asking, a double click searches the column's code, and the memo columns show their
// first line with "..." when more follow, the "Alt" column a mark for an operation with
// alternatives.

#include "core/grid/TXOQDBGrid.h"

#include <QStringList>

class TfPRODRUTA;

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
    TRejillaRuta(TfPRODRUTA* Ventana, QWidget* parent);
    // What a memo cell shows: its first line, "..." when more follow; empty stays empty.
    static QString TextoMemoCelda(const QString& Texto);

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool TeclaGrid(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TfPRODRUTA* m_ventana;
    bool m_situando = false;
};

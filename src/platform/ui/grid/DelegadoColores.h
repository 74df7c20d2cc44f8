#pragma once
// A grid that paints some cells' text in a colour of its own (stock's kinds by class, balances
// by sign, the invoice query's states); every other cell keeps the grid's drawing.

#include "platform/ui/grid/DBGrid.h"

#include <QColor>
#include <functional>

class TDelegadoColores : public TDelegadoRejilla
{
public:
    // Color: the text colour of a cell, invalid for the grid's own.
    TDelegadoColores(TDBGrid* Grid, std::function<QColor(const QModelIndex&)> Color);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::function<QColor(const QModelIndex&)> m_color;
};

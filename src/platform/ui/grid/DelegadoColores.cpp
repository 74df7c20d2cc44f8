/*
 * Applies a per-cell colour, asked of a callback, to the style option.
 */
#include "platform/ui/grid/DelegadoColores.h"

TDelegadoColores::TDelegadoColores(TDBGrid* Grid, std::function<QColor(const QModelIndex&)> Color)
    : TDelegadoRejilla(Grid), m_color(std::move(Color))
{
}

void TDelegadoColores::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor color = m_color(index);
    if (color.isValid()) {
        // Selected cells draw their text with HighlightedText, so the colour survives selection.
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::HighlightedText, color);
    }
}

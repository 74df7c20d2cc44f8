/*
 * Keeps a table of texts in which item flags decide where the user may type. AplicarEdicion works
 * the flags out row by row, and runs again when rows are added, the number of fixed rows changes
 * or a cell is written through SetCells. Cells and SetCells take the column first and swap the two
 * for Qt, which takes the row first.
 */
#include "core/dialogs/TStringGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

TStringGrid::TStringGrid(QWidget* parent)
    : QTableWidget(parent)
    , TControlEvents(this)
{
    setColumnCount(2);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With every trigger able to open an editor, the item flags are what holds typing back.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void TStringGrid::SetRowCount(int filas)
{
    const int antes = rowCount();
    setRowCount(filas);
    for (int r = antes; r < filas; ++r)
        AplicarEdicion(r);
}

void TStringGrid::SetFixedRows(int filas)
{
    m_fixedRows = filas;
    for (int r = 0; r < rowCount(); ++r)
        AplicarEdicion(r);
}

QString TStringGrid::Cells(int col, int row) const
{
    // The editor is asked before the item, whose text may be older. A widget that is no combo box
    // is searched for a line edit inside it; failing both, the item answers.
    if (QWidget* editor = cellWidget(row, col)) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->currentText();
        if (auto* edit = editor->findChild<QLineEdit*>())
            return edit->text();
    }
    const QTableWidgetItem* celda = item(row, col);
    return celda ? celda->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& texto)
{
    if (row >= rowCount())
        SetRowCount(row + 1);
    if (col >= columnCount())
        setColumnCount(col + 1);
    QTableWidgetItem* celda = item(row, col);
    if (!celda) {
        celda = new QTableWidgetItem;
        setItem(row, col, celda);
    }
    celda->setText(texto);
    // The whole row is done again, after the text is in place, because writing "(*)" into column 0
    // changes whether the other cells can be edited.
    AplicarEdicion(row);
}

void TStringGrid::AplicarEdicion(int row)
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* celda = item(row, c);
        if (!celda)
            continue;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A name marked "(*)" locks its row.
        const QTableWidgetItem* nombre = item(row, 0);
        const bool bloqueada = nombre && nombre->text().contains(QLatin1String("(*)"));
        if (row >= m_fixedRows && c == ColumnaEditable && !bloqueada)
            flags |= Qt::ItemIsEditable;
        celda->setFlags(flags);
        if (row < m_fixedRows) {
            QFont fuente = font();
            fuente.setBold(true);
            celda->setFont(fuente);
        }
    }
}

void TStringGrid::TomarEdicion()
{
    const QModelIndex actual = currentIndex();
    if (QWidget* editor = indexWidget(actual);
        editor && !cellWidget(actual.row(), actual.column())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

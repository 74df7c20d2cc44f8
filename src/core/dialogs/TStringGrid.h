#pragma once
// The string grid of the component library: a table of texts addressed as Cells[col][row],
// whose first FixedRows rows (the titles, and any rows the caller fixes) cannot be edited.
// Only the columns listed as editable take typing.

#include "platform/ui/Controles.h"

#include <QTableWidget>

class TStringGrid : public QTableWidget, public TControlEvents
{
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int RowCount() const { return rowCount(); }
    void SetRowCount(int filas);
    int ColCount() const { return columnCount(); }
    void SetColCount(int columnas) { setColumnCount(columnas); }
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int filas);
    // The column that takes typing (-1: none).
    int ColumnaEditable = 1;

    // The text of a cell; a cell that holds an editor widget answers the editor's text.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& texto);
    // A cell still being typed in gives its text to the cell.
    void TomarEdicion();
    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int ancho) { setColumnWidth(col, ancho); }

private:
    void AplicarEdicion(int row);
    int m_fixedRows = 1;
};

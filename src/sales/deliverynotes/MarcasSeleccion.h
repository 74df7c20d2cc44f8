#pragma once
// The marks of the import selection dialogs (orders, service notices): a double click marks a
// row's key, or unmarks it when it was marked (the list keeps the marking order), and a marked
// row shows the framework's check bitmap in its mark column.

#include <QList>

class QTableWidgetItem;

// True when Clave is now marked.
template <typename T>
bool AlternarMarca(QList<T>& Marcas, const T& Clave)
{
    if (Marcas.removeAll(Clave) > 0)
        return false;
    Marcas << Clave;
    return true;
}

// The mark column's cell: the check bitmap when marked (a check character where the theme has
// no bitmap), blank otherwise.
QTableWidgetItem* CeldaMarca(bool Marcada);
// Whether a mark cell shows a mark.
bool CeldaMarcada(const QTableWidgetItem* Celda);

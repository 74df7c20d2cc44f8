#include "tools/query/windows/RejillaResultado.h"

#include "core/data/routines/RutinasComunes.h"

#include <QTableWidget>

void MostrarResultadoEnRejilla(QTableWidget* Rejilla, const TSqlResult& Resultado)
{
    Rejilla->clear();
    Rejilla->setColumnCount(Resultado.columns.size());
    Rejilla->setRowCount(Resultado.rows.size());
    for (int c = 0; c < Resultado.columns.size(); ++c)
        Rejilla->setHorizontalHeaderItem(c, new QTableWidgetItem(AbreviarNombre(Resultado.columns[c].name)));
    for (int f = 0; f < Resultado.rows.size(); ++f)
        for (int c = 0; c < Resultado.rows[f].size(); ++c)
            Rejilla->setItem(f, c, new QTableWidgetItem(ValorATexto(Resultado.rows[f][c])));
    if (!Resultado.rows.isEmpty())
        Rejilla->setCurrentCell(0, 0);
}

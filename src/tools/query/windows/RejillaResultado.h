#pragma once
// A result's rows in a read-only grid, the column titles abbreviated by word.

#include "platform/db/SqlConnection.h"

class QTableWidget;

void MostrarResultadoEnRejilla(QTableWidget* Rejilla, const TSqlResult& Resultado);

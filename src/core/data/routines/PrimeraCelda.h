#pragma once
// The first cell of a statement's result, for the look-ups that read one value.
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

// As text; empty when the statement failed or gave no row.
inline QString PrimeraCeldaTexto(const TSqlResult& Resultado)
{
    return Resultado.ok && !Resultado.rows.isEmpty() && !Resultado.rows.front().isEmpty()
               ? ValorATexto(Resultado.rows.front().front())
               : QString();
}

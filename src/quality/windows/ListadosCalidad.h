#pragma once
// What the quality listings do around their fill: the records read with the window's pending
// messages processed before each one and stopped by Esc, then written into the engine's tables.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;
struct TColumnaLista;

namespace ListadosCalidad
{
// The question a fill asks before each record (false once Esc set ListadoCancelado); the flag is
// cleared when it is made, before the first record.
std::function<bool()> Seguir();
// Writes the rows into a table of the engine; a failure is shown and answers false.
bool Grabar(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
            const QList<QVariantMap>& Filas);
} // namespace ListadosCalidad

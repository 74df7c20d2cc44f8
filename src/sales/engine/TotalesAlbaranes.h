#pragma once
// The totals of many delivery notes at once, by the one sales totals calculation: the notes a
// condition on ALBARAN A picks are read with their series' VAT mode in one statement, all their
// lines in another, and each note's total is worked out here in the base currency. A listing of
// a day or a year of tickets runs the same few statements whatever the number of notes.

#include "platform/base/Importe.h"

#include <QHash>
#include <QString>
#include <QVariantList>

class TSqlConnection;

// Condicion: the WHERE text over ALBARAN A (its values bound by Valores, in order).
// Totales: TotalAlbaran of each note picked, in the base currency. False with the reason in Error
// when a statement failed.
bool TotalesAlbaranesEnMonedaBase(TSqlConnection& Conexion, const QString& Condicion, const QVariantList& Valores,
                                  QHash<int, TImporte>& Totales, QString& Error);

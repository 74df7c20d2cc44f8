#pragma once
// The totals of many delivery notes at once, by the one sales totals calculation: the notes a
// condition on ALBARAN A picks are read with their series' VAT mode and the caller's own columns
// in one statement, all their lines in another, and each note's total is worked out here in the
// base currency. A listing of a day or a year of tickets runs the same few statements whatever
// the number of notes.

#include "platform/base/Importe.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>

class TSqlConnection;
class TSqlTypedRow;

struct TAlbaranesConTotales
{
    // The columns the totals read, ahead of the caller's in the statement.
    static constexpr int kColumnasTotales = 16;
    // Among them, the note's number and its exchange rate: a caller that needs them reads them
    // there rather than asking for the same columns again.
    static constexpr int kColumnaNumero = 0;
    static constexpr int kColumnaCambio = 14;
    // Where the caller's columns start in each row: each row holds the caller's columns alone.
    static constexpr int kPrimeraColumna = 0;
    QVector<QVector<QVariant>> Filas;
    // TotalAlbaran of each note read, in the base currency.
    QHash<int, TImporte> Totales;
};

// "SELECT <Columnas> FROM ALBARAN A <Uniones> WHERE <Condicion> ORDER BY <Orden>" (no ORDER BY when
// Orden is empty: the notes come as the engine reads them), each note handed to Albaran as its row
// comes, with its total: the caller's columns are read straight from the
// row, from column TAlbaranesConTotales::kColumnasTotales on (valid only during the call), so no
// value is kept of what the caller does not keep. Albaran answers false to stop. Uniones are
// joins for the caller's columns only (they take no values); Condicion reads ALBARAN A alone, its
// values bound by Valores in order. False with the reason in Error when a statement failed.
// DecimalesBase, when given, is set before the first note to the base currency's decimals as the
// parameters and currencies read here give them (0 when that currency is missing), for a caller
// that rounds in it: it need not read them again.
using TAlbaranConTotal = std::function<bool(const TSqlTypedRow& Fila, const TImporte& Total)>;
bool RecorrerAlbaranesConTotales(TSqlConnection& Conexion, const QString& Columnas, const QString& Uniones,
                                 const QString& Condicion, const QVariantList& Valores, const QString& Orden,
                                 const TAlbaranConTotal& Albaran, QString& Error, int* DecimalesBase = nullptr);

// The same notes kept: the caller's columns of each as values, and the totals.
bool LeerAlbaranesConTotales(TSqlConnection& Conexion, const QString& Columnas, const QString& Uniones,
                             const QString& Condicion, const QVariantList& Valores, const QString& Orden,
                             TAlbaranesConTotales& Resultado, QString& Error);

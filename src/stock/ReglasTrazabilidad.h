#pragma once
// The origin of a stock movement, written once: the stock module asks it directly, and the
// database function fnTelvan_TrazabilidadMovimiento runs it (SQLite) or repeats it in PL/pgSQL
// (PostgreSQL) against the same cases.
//
// Purchases and purchase returns name the receipt line's destination, order and the supplier's
// delivery note; sales and sales returns the invoice and the customer order of the delivery-note
// line; manufacturing movements the customer order of their manufacturing order (the area word
// "Produccion") or of their work order ("Fabricacion"). A table the company does not have
// counts as holding no row.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// Runs one query of the rule ("?" parameters; the table names through the same function);
// a failing query answers no rows.
struct TLectorTrazabilidad
{
    std::function<QString(const QString&)> Tabla;
    std::function<QVector<QVector<QVariant>>(const QString&, const QVariantList&)> Filas;
};

// The area words the program passes: every lookup on.
QString AreasTrazabilidadTodas();

// The origin text of the movement (at most 100 characters); empty for other kinds or when the
// movement does not exist.
QString OrigenMovimiento(const TLectorTrazabilidad& Lector, qint64 NumeroMovimiento,
                         const QString& Areas);

// The same rule as a PL/pgSQL body of (p_numero bigint, p_areas text) RETURNS text.
QString CuerpoPostgresTrazabilidad();

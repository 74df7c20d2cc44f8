#pragma once
// What the NexMart invoice writer does to texts alone: the kind of a template line, the copies of
// the lines repeated for the invoice's allowances and charges, the current line's discounts and
// the invoice's VAT rates (each copy the line with its names replaced, to be expanded as any
// other line), and the two rules every value passes through after it is computed: the sign rule
// of invoices with a negative total, then the decimal point.

#include <QString>
#include <QStringList>
#include <QVariantMap>

// By the line's first characters, case-sensitive: "PAT" (one copy per receipt), "ALC", "PALC",
// "FTAX"; any other line is written once.
enum class TRepeticionNexMart { Ninguna, Vencimientos, CargosDescuentos, DescuentosLinea, TiposIVA };
TRepeticionNexMart RepeticionLineaNexMart(const QString& Linea);

// The copies, in order, for the amounts of the invoice row (FACTURA) or of the delivery-note line
// (LALBARAN) that are not 0. Copies are numbered from 1 ("Contador").
QStringList CopiasCargosDescuentosNexMart(const QString& Linea, const QVariantMap& Factura);
QStringList CopiasDescuentosLineaNexMart(const QString& Linea, const QVariantMap& LineaAlbaran);
QStringList CopiasTiposIVANexMart(const QString& Linea, const QVariantMap& Factura);

// The sign rule: only when the invoice's total is negative, the value of an amount is read back
// from its text and written again without the pattern, as its absolute value, or for the line's
// quantity and amount as the opposite of the line's sign (unchanged for a line amount of 0).
// Other names and other invoices keep the value.
QString ReglaSignoNexMart(const QString& Nombre, const QString& Valor, double TotalFactura, double ImporteLinea);
// The decimal point: in the values of amounts, quantities, prices, weights and percentages every
// "," becomes "."; other values keep theirs.
QString ReglaPuntoDecimalNexMart(const QString& Nombre, const QString& Valor);

#pragma once
// What the NexMart invoice writer does to texts alone: the kind of a template line, the copies of
// the lines repeated for the invoice's allowances and charges, the current line's discounts and
// the invoice's VAT rates (each copy the line with its names replaced, to be expanded as any
// other line), and the two rules every value passes through after it is computed: the sign rule
// of invoices with a negative total, then the decimal point.

#include <QDateTime>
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

// The figures of the current delivery-note line that the writer computes itself.
// The net price: the price less each discount in turn, written with the number pattern and
// read back after the first and the second, so each step rounds as the written text does; the
// last step written with the pattern.
QString PrecioNetoLineaNexMart(double Precio, double Dto1, double Dto2, double Dto3, const QString& Patron);
// The amounts of the three discounts, each taken from what the earlier ones left ("ImporteDto1"
// to "ImporteDto3"); 0 for another name.
double ImporteDtoLineaNexMart(const QString& Nombre, double Importe, double Dto1, double Dto2, double Dto3);

// The kind of the invoice by its rectified invoice and its total: "CINVOICE" for a rectifying
// invoice, "CNOTE" for another with a negative total, else "INVOIC"; and its free-text
// qualifier, "ZZZ" for either of the first two, else "AAI".
QString TipoFacturaNexMart(const QString& NumeroFacturaRectificada, double TotalFactura);
QString IdentificadorFTXNexMart(const QString& NumeroFacturaRectificada, double TotalFactura);
// The number of the invoice a rectifying one refers to: its text before the first "," as a
// whole number, 0 when it is none.
qint64 NumeroFacturaRectificadaNexMart(const QString& NumeroFacturaRectificada);
// The receipts' code: "35" for exactly one receipt, else "21".
QString NumeroVencimientosNexMart(int Vencimientos);
// The invoice's file name: "INVOIC_" + number + "_" + the date as yyyymmdd and the time's hours
// and minutes + ".EDI".
QString NombreFicheroFacturaNexMart(qint64 NumeroFactura, const QDateTime& Ahora);

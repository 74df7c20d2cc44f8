#pragma once
// The rows the purchasing parameters tables start with: PARACCOM (purchase orders, receipts and
// supplier invoices) and PARAOPRO (supplier quotes), each written the first time it is read,
// and under the values a new company's initial data give the table. No window of the program
// edits them, so their values are those the program acts on when a column is empty, spelt out
// where the documents copy them.

#include <QString>
#include <QVariantMap>

// IdRegistro 1; new purchase orders "Normal" and their lines "Pendiente"; orders and material
// requests numbered without series; line descriptions printed "Descripcion+DescripcionAmpliada";
// no eco-tax lines, approval warnings or inspection reports.
QVariantMap ValoresParametrosComprasPorDefecto();
// IdRegistro 1; requests and quotes numbered without series; line descriptions printed
// "Descripcion+DescripcionAmpliada".
QVariantMap ValoresParametrosOfProveedorPorDefecto();
// The defaults of one of those two tables by name; IdRegistro 1 alone for any other.
QVariantMap ValoresParametrosCompras(const QString& Tabla);
// Registers both records as the rows a new company starts with.
void RegistrarParametrosCompras();

#pragma once
// The row the accounting parameters (PARACONT) start with: written when their window first opens
// on an empty table, and under the values a new company's initial data give the table.

#include <QVariantMap>

// IdRegistro 1; detail accounts of 7 digits; no analytic accounting (its entries numbered from
// 90000000, destinations "Por Defecto"); no destinations asked on posting lines, the first one
// over ORDEN; remittances posted directly; 100 % deductible VAT; the balance groups
// "1-5zzzzzzzzz"; the five reconciliation colours; self-invoices numbered 900000000 to
// 999999999 in both registers; goods receipts not posted automatically.
QVariantMap ValoresParametrosContabilidadPorDefecto();

#pragma once
// How every tax-record writer writes numbers and texts: "." as decimal point whatever the
// locale, no thousands separator, halves rounded away from zero.

#include "platform/base/Importe.h"

#include <QString>

namespace formatofiscal
{

// Two decimals: 1234.5 -> "1234.50", -0.126 -> "-0.13".
QString FormatearImporte(const TImporte& importe);
// Two decimals: 21 -> "21.00".
QString FormatearPorcentaje(const TImporte& porcentaje);
// "&", "<" and ">" as entities, for writers that compose XML text themselves. Records built
// through the bindings get the raw text: the binding escapes once.
QString FormatearTexto(const QString& texto);

// Detail-line numbers by schema version. With "1.2" a quantity of more than two decimals is
// written scaled to two decimals and its unit amount scaled down by the same power of ten, so
// that quantity times unit amount keeps its value (0.125 at 8 -> 1.25 and 0.80000).
QString FormatearCantidad(const QString& version, double cantidad);
QString FormatearImporteUnitario(const QString& version, double cantidad, double importe);

// Day-month-year "dd-MM-yyyy" and "hh:mm:ss" of the records.
QString FormatearFecha(const QDateTime& fecha);
QString FormatearHora(const QDateTime& hora);

} // namespace formatofiscal

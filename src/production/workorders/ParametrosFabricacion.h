#pragma once
// The row the work-order parameters (PARAFABR) start with: written the first time the work-order
// module opens them and under the values a new company's initial data give the table.

#include <QVariantMap>

// IdRegistro 1; no labour or kilometre price, work-part expenses left out of costs, hours of
// delivery notes at the work's own rate, orders numbered without series, material parts posting
// stock movements.
QVariantMap ValoresParametrosFabricacionPorDefecto();
void RegistrarParametrosFabricacion();

#pragma once
// The row the quote parameters (PARAOCLI) start with: written when their window first opens
// on an empty table, and under the values a new company's initial data give the table.

#include <QVariantMap>

// IdRegistro 1; new quote lines priced by "Tarifa"; quotes numbered without series; line
// descriptions printed "Descripcion+DescripcionAmpliada"; no price added to the
// specifications and no auxiliary routings.
QVariantMap ValoresParametrosOfertaPorDefecto();

#pragma once
// The row the stock parameters (PARAALMA) start with: written when their window first opens
// on an empty table, and under the values a new company's initial data give the table.

#include <QVariantMap>

// IdRegistro 1; stock kept without warehouses, lots, versions or locations; automatic lot
// numbers "DOC" with counter 1; no automatic assembly, EAN completion or price-list
// recalculation (which would take the average price); the full formula of the available
// quantity; no stock alert; every warehouse and location empty, the margin unset.
QVariantMap ValoresParametrosAlmacenPorDefecto();

#pragma once
// The grids that are plain item views (a table view over a model of their own) name the field
// of each column in the horizontal header's data under this role. The saved grid layouts find
// their columns by it, as they find a data grid's columns by field name.

#include <Qt>

constexpr int RolCampoColumna = Qt::UserRole + 0x100;

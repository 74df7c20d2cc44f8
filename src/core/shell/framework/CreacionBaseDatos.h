#pragma once
// Kept where the windows found it: the code lives with the central data module.
#include "core/data/module/CreacionBaseDatos.h"

#include "production/core/TMDProduccion.h"

#pragma once
// The order window's export of the order shown to the plant's MES: asked first, each record
// told in the progress window, Escape between two records stops it, and the outcome told at the
// end (the MES's last answer when it refused the last record, the error when the exchange
// failed). Every record sent is in LOGMES.
#include "production/core/ExportacionMES.h"

class TMDProduccion;

// False when nothing was sent (not confirmed, no order) or the export stopped on an error.
bool ExportarOrdenMESVentana(TMDProduccion& Produccion, int NumeroOrden, TClienteMES& Cliente);

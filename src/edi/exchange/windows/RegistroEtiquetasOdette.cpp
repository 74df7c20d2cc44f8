#include "edi/exchange/windows/RegistroEtiquetasOdette.h"

#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/windows/TfODETETIQ.h"
#include "edi/exchange/windows/TfODETLALB.h"
#include "edi/exchange/windows/TfODETLAVI.h"
#include "edi/exchange/windows/TfODETLETI.h"

void RegistrarEtiquetasOdette()
{
    // The label master and its printing, from the EDI menu (the printing also from the master
    // and the packing-list window).
    RegistrarClaseVentana<TfODETETIQ>(QStringLiteral("TfODETETIQ"));
    RegistrarClaseVentana<TfODETLETI>(QStringLiteral("TfODETLETI"));
    // The carrier advice and the EDI dispatch document, from the reports menu and the
    // packing-list window.
    RegistrarClaseVentana<TfODETLAVI>(QStringLiteral("TfODETLAVI"));
    RegistrarClaseVentana<TfODETLALB>(QStringLiteral("TfODETLALB"));
}

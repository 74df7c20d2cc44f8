/*
 * Ties the windows of the sales masters to the text names under which they can be opened, in one
 * call that runs from top to bottom. Each window is registered as a pair, the class as template
 * argument and its name as text. Between the windows, the initial record of PARAFACT is registered
 * too, which gives the rules of the invoicing parameters a use apart from their window. Nothing is
 * returned, so a caller gets no sign of a name left out.
 */
#include "sales/masters/RegistroMaestrosVentas.h"

#include "core/data/module/DatosIniciales.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/masters/ReglasParametrosFacturacion.h"
#include "sales/masters/ServiciosArticuloAlmacen.h"
#include "sales/masters/TfFACTAGRU.h"
#include "sales/masters/TfFACTBARE.h"
#include "sales/masters/TfFACTCECA.h"
#include "sales/masters/TfFACTCEFA.h"
#include "sales/masters/TfFACTEFCA.h"
#include "sales/masters/TfFACTCLIE.h"
#include "sales/masters/TfFACTCLIP.h"
#include "sales/masters/TfFACTENVA.h"
#include "sales/masters/TfFACTMONE.h"
#include "sales/masters/TfFACTPAGO.h"
#include "sales/masters/TfFACTPARA.h"
#include "sales/masters/TfFACTSERI.h"
#include "sales/masters/TfNOMIPAIS.h"
#include "sales/masters/TfFACTAGEN.h"
#include "sales/masters/TfFACTCENT.h"
#include "sales/masters/TfFACTFPCP.h"
#include "sales/masters/TfFACTICLI.h"
#include "sales/masters/TfFACTIFPA.h"
#include "sales/masters/TfFACTRESP.h"
#include "sales/masters/TfFACTTRAN.h"

void RegistrarMaestrosVentas()
{
    InstalarServiciosArticuloAlmacen();
    // The class and the text are two separate things to the compiler: a mistyped text still
    // builds, but the window is then registered under a name that the menu does not ask for. A new
    // window needs its include, its class and its text here.
    RegistrarClaseVentana<TfFACTMONE>(QStringLiteral("TfFACTMONE"));
    RegistrarClaseVentana<TfFACTPAGO>(QStringLiteral("TfFACTPAGO"));
    RegistrarClaseVentana<TfFACTSERI>(QStringLiteral("TfFACTSERI"));
    // A new company's sales parameters start from the record their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARAFACT"), ValoresParametrosFacturacionPorDefecto);
    // The record registered just above is handed over as a function, without parentheses, so its
    // values are not built at this point.
    RegistrarClaseVentana<TfNOMIPAIS>(QStringLiteral("TfNOMIPAIS"));
    RegistrarClaseVentana<TfFACTAGRU>(QStringLiteral("TfFACTAGRU"));
    RegistrarClaseVentana<TfFACTBARE>(QStringLiteral("TfFACTBARE"));
    RegistrarClaseVentana<TfFACTENVA>(QStringLiteral("TfFACTENVA"));
    RegistrarClaseVentana<TfFACTEFCA>(QStringLiteral("TfFACTEFCA"));
    RegistrarClaseVentana<TfFACTAGEN>(QStringLiteral("TfFACTAGEN"));
    RegistrarClaseVentana<TfFACTRESP>(QStringLiteral("TfFACTRESP"));
    RegistrarClaseVentana<TfFACTCENT>(QStringLiteral("TfFACTCENT"));
    RegistrarClaseVentana<TfFACTTRAN>(QStringLiteral("TfFACTTRAN"));
    RegistrarClaseVentana<TfFACTICLI>(QStringLiteral("TfFACTICLI"));
    RegistrarClaseVentana<TfFACTIFPA>(QStringLiteral("TfFACTIFPA"));
    RegistrarClaseVentana<TfFACTFPCP>(QStringLiteral("TfFACTFPCP"));
    RegistrarClaseVentana<TfFACTCLIE>(QStringLiteral("TfFACTCLIE"));
    RegistrarClaseVentana<TfFACTCLIP>(QStringLiteral("TfFACTCLIP"));
    RegistrarClaseVentana<TfFACTPARA>(QStringLiteral("TfFACTPARA"));
    RegistrarClaseVentana<TfFACTCECA>(QStringLiteral("TfFACTCECA"));
    RegistrarClaseVentana<TfFACTCEFA>(QStringLiteral("TfFACTCEFA"));
}

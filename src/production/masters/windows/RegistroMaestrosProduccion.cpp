/*
 * Enters the production window classes into the class registry, each under its own class name as
 * text, and fills the hook through which the purchasing quote opens an operation specification.
 * Both are done in a single function, and the registrations do not depend on one another. What
 * matters is that the function runs before a window is looked up by name or the hook is used.
 */
#include "production/masters/windows/RegistroMaestrosProduccion.h"

#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "production/masters/windows/TfPRODCAPR.h"
#include "production/masters/windows/TfPRODCOPE.h"
#include "production/masters/windows/TfPRODEOPA.h"
#include "production/masters/windows/TfPRODLDHR.h"
#include "production/masters/windows/TfPRODLDRA.h"
#include "production/masters/windows/TfPRODPMAT.h"
#include "production/masters/windows/TfPRODPROC.h"
#include "production/masters/windows/TfPRODRUTA.h"
#include "production/masters/windows/TfPRODOEXP.h"
#include "production/masters/windows/TfPRODOIMP.h"
#include "production/masters/windows/TfPRIMBONO.h"
#include "production/masters/windows/TfPRIMIPAR.h"
#include "production/masters/windows/TfPRODPART.h"
#include "production/masters/windows/TfPRODREPT.h"
#include "production/masters/windows/TfPRODTRAB.h"
#include "production/masters/windows/TfPRODVSUP.h"

void RegistrarMaestrosProduccion()
{
    // The compiler does not compare the text with the template argument, so a misspelt name still
    // builds; a further window needs its header included above and a line here.
    RegistrarClaseVentana<TfPRODRUTA>(QStringLiteral("TfPRODRUTA"));
    RegistrarClaseVentana<TfPRODCOPE>(QStringLiteral("TfPRODCOPE"));
    RegistrarClaseVentana<TfPRODPROC>(QStringLiteral("TfPRODPROC"));
    RegistrarClaseVentana<TfPRODCAPR>(QStringLiteral("TfPRODCAPR"));
    RegistrarClaseVentana<TfPRODEOPA>(QStringLiteral("TfPRODEOPA"));
    RegistrarClaseVentana<TfPRODTRAB>(QStringLiteral("TfPRODTRAB"));
    RegistrarClaseVentana<TfPRODLDHR>(QStringLiteral("TfPRODLDHR"));
    RegistrarClaseVentana<TfPRODLDRA>(QStringLiteral("TfPRODLDRA"));
    RegistrarClaseVentana<TfPRODPMAT>(QStringLiteral("TfPRODPMAT"));
    RegistrarClaseVentana<TfPRODVSUP>(QStringLiteral("TfPRODVSUP"));
    RegistrarClaseVentana<TfPRODOEXP>(QStringLiteral("TfPRODOEXP"));
    RegistrarClaseVentana<TfPRODOIMP>(QStringLiteral("TfPRODOIMP"));
    RegistrarClaseVentana<TfPRODREPT>(QStringLiteral("TfPRODREPT"));
    RegistrarClaseVentana<TfPRODPART>(QStringLiteral("TfPRODPART"));
    RegistrarClaseVentana<TfPRIMBONO>(QStringLiteral("TfPRIMBONO"));
    RegistrarClaseVentana<TfPRIMIPAR>(QStringLiteral("TfPRIMIPAR"));
    // The supplier-quote window makes its operation specifications here.
    TEspecificacionesOfertaP::EspecificacionOperacion() = [](const TPropuestaEspecificacionOfP& Propuesta) {
        // The lambda captures nothing, so it stays callable after this function returns; assigning
        // it replaces whatever the hook held before.
        TfPRODEOPA::MostrarPropuesta(Propuesta);
    };
}

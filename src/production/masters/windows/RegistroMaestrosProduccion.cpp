#include "production/masters/windows/RegistroMaestrosProduccion.h"

#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "production/masters/windows/TfPRODCAPR.h"
#include "production/masters/windows/TfPRODCOPE.h"
#include "production/masters/windows/TfPRODEOPA.h"
#include "production/masters/windows/TfPRODPMAT.h"
#include "production/masters/windows/TfPRODPROC.h"
#include "production/masters/windows/TfPRODRUTA.h"
#include "production/masters/windows/TfPRODTRAB.h"

void RegistrarMaestrosProduccion()
{
    RegistrarClaseVentana<TfPRODRUTA>(QStringLiteral("TfPRODRUTA"));
    RegistrarClaseVentana<TfPRODCOPE>(QStringLiteral("TfPRODCOPE"));
    RegistrarClaseVentana<TfPRODPROC>(QStringLiteral("TfPRODPROC"));
    RegistrarClaseVentana<TfPRODCAPR>(QStringLiteral("TfPRODCAPR"));
    RegistrarClaseVentana<TfPRODEOPA>(QStringLiteral("TfPRODEOPA"));
    RegistrarClaseVentana<TfPRODPMAT>(QStringLiteral("TfPRODPMAT"));
    RegistrarClaseVentana<TfPRODTRAB>(QStringLiteral("TfPRODTRAB"));
    // The supplier-quote window makes its operation specifications here.
    TEspecificacionesOfertaP::EspecificacionOperacion() = [](const TPropuestaEspecificacionOfP& Propuesta) {
        TfPRODEOPA::MostrarPropuesta(Propuesta);
    };
}

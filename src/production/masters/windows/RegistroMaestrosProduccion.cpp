#include "production/masters/windows/RegistroMaestrosProduccion.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/masters/windows/TfPRODCAPR.h"
#include "production/masters/windows/TfPRODCOPE.h"
#include "production/masters/windows/TfPRODPROC.h"
#include "production/masters/windows/TfPRODRUTA.h"

void RegistrarMaestrosProduccion()
{
    RegistrarClaseVentana<TfPRODRUTA>(QStringLiteral("TfPRODRUTA"));
    RegistrarClaseVentana<TfPRODCOPE>(QStringLiteral("TfPRODCOPE"));
    RegistrarClaseVentana<TfPRODPROC>(QStringLiteral("TfPRODPROC"));
    RegistrarClaseVentana<TfPRODCAPR>(QStringLiteral("TfPRODCAPR"));
}

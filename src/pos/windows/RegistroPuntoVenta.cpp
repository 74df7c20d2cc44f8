#include "pos/windows/RegistroPuntoVenta.h"

#include "core/shell/framework/RegistroClases.h"
#include "pos/windows/TfPUNTAGFP.h"
#include "pos/windows/TfPUNTCAJA.h"
#include "pos/windows/TfPUNTCOTI.h"
#include "pos/windows/TfPUNTICOB.h"
#include "pos/windows/TfPUNTMOVI.h"
#include "pos/windows/TfPUNTPARA.h"
#include "pos/windows/TfPUNTTICK.h"

void RegistrarPuntoVenta()
{
    RegistrarClaseVentana<TfPUNTPARA>(QStringLiteral("TfPUNTPARA"));
    RegistrarClaseVentana<TfPUNTCOTI>(QStringLiteral("TfPUNTCOTI"));
    RegistrarClaseVentana<TfPUNTCAJA>(QStringLiteral("TfPUNTCAJA"));
    RegistrarClaseVentana<TfPUNTTICK>(QStringLiteral("TfPUNTTICK"));
    RegistrarClaseVentana<TfPUNTMOVI>(QStringLiteral("TfPUNTMOVI"));
    RegistrarClaseVentana<TfPUNTICOB>(QStringLiteral("TfPUNTICOB"));
    RegistrarClaseVentana<TfPUNTAGFP>(QStringLiteral("TfPUNTAGFP"));
}

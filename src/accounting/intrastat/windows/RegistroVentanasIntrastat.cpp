/*
 * Ties five Intrastat window classes to text keys spelled like the classes themselves. Key and
 * template argument are written separately, so a renamed class needs both changed, and the
 * registration must run before a window is requested by name.
 */
#include "accounting/intrastat/windows/RegistroVentanasIntrastat.h"

#include "accounting/intrastat/windows/TfINTRLIMP.h"
#include "accounting/intrastat/windows/TfINTRMERC.h"
#include "accounting/intrastat/windows/TfINTRPAR2.h"
#include "accounting/intrastat/windows/TfINTRPART.h"
#include "accounting/intrastat/windows/TfINTRSMAG.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarVentanasIntrastat()
{
    RegistrarClaseVentana<TfINTRMERC>(QStringLiteral("TfINTRMERC"));
    RegistrarClaseVentana<TfINTRPART>(QStringLiteral("TfINTRPART"));
    RegistrarClaseVentana<TfINTRPAR2>(QStringLiteral("TfINTRPAR2"));
    RegistrarClaseVentana<TfINTRSMAG>(QStringLiteral("TfINTRSMAG"));
    RegistrarClaseVentana<TfINTRLIMP>(QStringLiteral("TfINTRLIMP"));
}

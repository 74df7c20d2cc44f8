/*
 * Enters the sales listing windows, the commission settlement ones and the e-mailing ones into the
 * class registry, each under its class name as text. Code that knows a window by that name can
 * then reach it without including its header.
 */
#include "sales/reports/windows/RegistroListadosVentas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/reports/windows/TfFACTEAGE.h"
#include "sales/reports/windows/TfFACTECLI.h"
#include "sales/reports/windows/TfFACTECON.h"
#include "sales/reports/windows/TfFACTEFME.h"
#include "sales/reports/windows/TfFACTESEN.h"
#include "sales/reports/windows/TfFACTLAPE.h"
#include "sales/reports/windows/TfFACTLCOA.h"
#include "sales/reports/windows/TfFACTLCOE.h"
#include "sales/reports/windows/TfFACTLCOM.h"
#include "sales/reports/windows/TfFACTLDVE.h"
#include "sales/reports/windows/TfFACTLEEV.h"
#include "sales/reports/windows/TfFACTLENV.h"
#include "sales/reports/windows/TfFACTLPRE.h"
#include "sales/reports/windows/TfFACTLRIE.h"
#include "sales/reports/windows/TfFACTLTTR.h"
// Bulk e-mailing of invoices and delivery notes, the Zove Net preferences, customer register and sent documents.
#include "sales/reports/windows/TfFACTBULK.h"
#include "sales/reports/windows/TfFACTCZNE.h"
#include "sales/reports/windows/TfFACTLALE.h"
#include "sales/reports/windows/TfFACTLFAE.h"
#include "sales/reports/windows/TfFACTPREF.h"

// Has to run before one of these windows is looked up by name. A new window needs its header
// included above, since the template is instantiated with the class itself, and a line here.
void RegistrarListadosVentas()
{
    // The template argument and the text are two separate things to the compiler: a misspelt name
    // still builds and would only show when the window is looked up.
    RegistrarClaseVentana<TfFACTLAPE>(QStringLiteral("TfFACTLAPE"));
    RegistrarClaseVentana<TfFACTLDVE>(QStringLiteral("TfFACTLDVE"));
    RegistrarClaseVentana<TfFACTLRIE>(QStringLiteral("TfFACTLRIE"));
    RegistrarClaseVentana<TfFACTLENV>(QStringLiteral("TfFACTLENV"));
    RegistrarClaseVentana<TfFACTLPRE>(QStringLiteral("TfFACTLPRE"));
    RegistrarClaseVentana<TfFACTESEN>(QStringLiteral("TfFACTESEN"));
    RegistrarClaseVentana<TfFACTLEEV>(QStringLiteral("TfFACTLEEV"));
    RegistrarClaseVentana<TfFACTECLI>(QStringLiteral("TfFACTECLI"));
    RegistrarClaseVentana<TfFACTEAGE>(QStringLiteral("TfFACTEAGE"));
    RegistrarClaseVentana<TfFACTLTTR>(QStringLiteral("TfFACTLTTR"));
    RegistrarClaseVentana<TfFACTEFME>(QStringLiteral("TfFACTEFME"));
    RegistrarClaseVentana<TfFACTECON>(QStringLiteral("TfFACTECON"));
    // The agents' commission settlement listings.
    RegistrarClaseVentana<TfFACTLCOM>(QStringLiteral("TfFACTLCOM"));
    RegistrarClaseVentana<TfFACTLCOA>(QStringLiteral("TfFACTLCOA"));
    // Shares its base class with TfFACTLCOM, yet needs its own entry, because the names registered
    // are those of the concrete windows.
    RegistrarClaseVentana<TfFACTLCOE>(QStringLiteral("TfFACTLCOE"));
    // Bulk e-mailing of invoices and delivery notes, the Zove Net preferences, customer register and sent documents.
    RegistrarClaseVentana<TfFACTLFAE>(QStringLiteral("TfFACTLFAE"));
    RegistrarClaseVentana<TfFACTLALE>(QStringLiteral("TfFACTLALE"));
    RegistrarClaseVentana<TfFACTPREF>(QStringLiteral("TfFACTPREF"));
    // Derives from TForm directly, so this list is not limited to windows built on
    // TfListadoSeleccion.
    RegistrarClaseVentana<TfFACTBULK>(QStringLiteral("TfFACTBULK"));
    RegistrarClaseVentana<TfFACTCZNE>(QStringLiteral("TfFACTCZNE"));
}

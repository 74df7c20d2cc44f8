/*
 * Enters six window classes in the class registry, each under a text equal to its class name. The
 * template argument and the text must be kept in step, since the text is the name given to the
 * registry for that class.
 */
#include "core/dialogs/masters/RegistroMaestrosGenerales.h"

#include "core/dialogs/masters/TfGENECONT.h"
#include "core/dialogs/masters/TfGENEGANA.h"
#include "core/dialogs/masters/TfGENEIMPR.h"
#include "core/dialogs/masters/TfGENELDWE.h"
#include "core/dialogs/masters/TfGENEMTEX.h"
#include "core/dialogs/masters/TfGENEWUSR.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarMaestrosGenerales()
{
    RegistrarClaseVentana<TfGENEGANA>(QStringLiteral("TfGENEGANA"));
    RegistrarClaseVentana<TfGENECONT>(QStringLiteral("TfGENECONT"));
    RegistrarClaseVentana<TfGENEMTEX>(QStringLiteral("TfGENEMTEX"));
    RegistrarClaseVentana<TfGENEWUSR>(QStringLiteral("TfGENEWUSR"));
    RegistrarClaseVentana<TfGENELDWE>(QStringLiteral("TfGENELDWE"));
    RegistrarClaseVentana<TfGENEIMPR>(QStringLiteral("TfGENEIMPR"));
}

#include "edi/messages/windows/RegistroMensajesEDI.h"

#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/windows/TfODETIDEL.h"
#include "edi/messages/windows/TfODETPARA.h"

void RegistrarMensajesEDI()
{
    // "Parámetros de EDI", from the parameters menu.
    RegistrarClaseVentana<TfODETPARA>(QStringLiteral("TfODETPARA"));
    // "Importación de Mensajes DELINS/DELFOR", from the additional menu.
    RegistrarClaseVentana<TfODETIDEL>(QStringLiteral("TfODETIDEL"));
}

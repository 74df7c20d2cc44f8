#include "edi/messages/windows/RegistroMensajesEDI.h"

#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/windows/TfODETCFGM.h"
#include "edi/messages/windows/TfODETDELI.h"
#include "edi/messages/windows/TfODETEDES.h"
#include "edi/messages/windows/TfODETEINN.h"
#include "edi/messages/windows/TfODETEINV.h"
#include "edi/messages/windows/TfODETEORS.h"
#include "edi/messages/windows/TfODETIDEL.h"
#include "edi/messages/windows/TfODETIMDE.h"
#include "edi/messages/windows/TfODETIMDX.h"
#include "edi/messages/windows/TfODETIMPE.h"
#include "edi/messages/windows/TfODETIMPN.h"
#include "edi/messages/windows/TfODETIVDA.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "edi/messages/windows/TfODETPARA.h"

void RegistrarMensajesEDI()
{
    // "Parámetros de EDI", from the parameters menu.
    RegistrarClaseVentana<TfODETPARA>(QStringLiteral("TfODETPARA"));
    // "Importación de Mensajes DELINS/DELFOR", from the additional menu.
    RegistrarClaseVentana<TfODETIDEL>(QStringLiteral("TfODETIDEL"));
    // "Importación de Mensajes EDI de Pedidos de Cliente", from the EDI menu.
    RegistrarClaseVentana<TfODETIMPE>(QStringLiteral("TfODETIMPE"));
    // "Importación de Mensajes NexMart de Pedidos de Cliente", from the EDI menu.
    RegistrarClaseVentana<TfODETIMPN>(QStringLiteral("TfODETIMPN"));
    // "Exportación de Mensajes NexMart de Facturas", from the EDI menu.
    RegistrarClaseVentana<TfODETEINN>(QStringLiteral("TfODETEINN"));
    // The template-driven schedule imports, from the additional menu.
    RegistrarClaseVentana<TfODETIMDE>(QStringLiteral("TfODETIMDE"));
    RegistrarClaseVentana<TfODETIMDX>(QStringLiteral("TfODETIMDX"));
    RegistrarClaseVentana<TfODETIVDA>(QStringLiteral("TfODETIVDA"));
    // "Maestro de Mensajes EDI de Pedidos de Cliente", from the tables menu and the EDI mailbox.
    RegistrarClaseVentana<TfODETDELI>(QStringLiteral("TfODETDELI"));
    // The message document and its comparison with the orders, from the reports menu and the
    // message windows' print buttons.
    RegistrarClaseVentana<TfODETLDEL>(QStringLiteral("TfODETLDEL"));
    RegistrarClaseVentana<TfODETLDCP>(QStringLiteral("TfODETLDCP"));
    // "Maestro de Configuración de Mensajes EDI", from the EDI menu.
    RegistrarClaseVentana<TfODETCFGM>(QStringLiteral("TfODETCFGM"));
    // The exports of order responses, despatch advices and invoice messages, from the EDI menu
    // and from the order, packing-list and invoice windows.
    RegistrarClaseVentana<TfODETEORS>(QStringLiteral("TfODETEORS"));
    RegistrarClaseVentana<TfODETEDES>(QStringLiteral("TfODETEDES"));
    RegistrarClaseVentana<TfODETEINV>(QStringLiteral("TfODETEINV"));
}

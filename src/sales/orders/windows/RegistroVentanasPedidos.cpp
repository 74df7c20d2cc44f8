/*
 * Enters the order windows in the class registry, each under its own class name, so that they can
 * be created from a text. It also fills two callable slots, the order module's PDF confirmation
 * and the basket window's confirmation print, which connects those two with the listing windows.
 * It has to run before a window is asked for by name or either slot is used.
 */
#include "sales/orders/windows/RegistroVentanasPedidos.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/orders/windows/TfPEDICOMP.h"
#include "sales/orders/windows/TfPEDICPED.h"
#include "sales/orders/windows/TfPEDICWEB.h"
#include "sales/orders/windows/TfPEDIDPED.h"
#include "sales/orders/windows/TfPEDIIOFE.h"
#include "sales/orders/windows/TfPEDIIPEW.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/TfPEDILCNF.h"
#include "sales/orders/windows/TfPEDILCNW.h"
#include "sales/orders/windows/TfPEDILPED.h"
#include "sales/orders/windows/TfPEDILPEE.h"
#include "sales/orders/windows/TfPEDIPARA.h"
#include "sales/orders/windows/TfPEDIPEDA.h"
#include "sales/orders/windows/TfPEDIPEDI.h"
#include "sales/orders/windows/TfPEDIPROM.h"
#include "sales/orders/windows/TfPEDISPAR.h"
#include "sales/orders/windows/TfPEDISPED.h"

void RegistrarVentanasPedidos()
{
    // The text is the key that a lookup by name must match exactly. The compiler checks the
    // template argument but not the text, so a misspelt name would only show when the window is
    // asked for.
    RegistrarClaseVentana<TfPEDIPARA>(QStringLiteral("TfPEDIPARA"));
    RegistrarClaseVentana<TfPEDIPEDI>(QStringLiteral("TfPEDIPEDI"));
    RegistrarClaseVentana<TfPEDICOMP>(QStringLiteral("TfPEDICOMP"));
    RegistrarClaseVentana<TfPEDIIOFE>(QStringLiteral("TfPEDIIOFE"));
    RegistrarClaseVentana<TfPEDILCNF>(QStringLiteral("TfPEDILCNF"));
    RegistrarClaseVentana<TfPEDILCNW>(QStringLiteral("TfPEDILCNW"));
    RegistrarClaseVentana<TfPEDILPEE>(QStringLiteral("TfPEDILPEE"));
    RegistrarClaseVentana<TfPEDISPED>(QStringLiteral("TfPEDISPED"));
    RegistrarClaseVentana<TfPEDIDPED>(QStringLiteral("TfPEDIDPED"));
    RegistrarClaseVentana<TfPEDICPED>(QStringLiteral("TfPEDICPED"));
    RegistrarClaseVentana<TfPEDILPED>(QStringLiteral("TfPEDILPED"));
    RegistrarClaseVentana<TfPEDISPAR>(QStringLiteral("TfPEDISPAR"));
    RegistrarClaseVentana<TfPEDIPROM>(QStringLiteral("TfPEDIPROM"));
    RegistrarClaseVentana<TfPEDIPEDA>(QStringLiteral("TfPEDIPEDA"));
    RegistrarClaseVentana<TfPEDICWEB>(QStringLiteral("TfPEDICWEB"));
    RegistrarClaseVentana<TfPEDIIPEW>(QStringLiteral("TfPEDIIPEW"));
    TMDPedidos::ListadoConfirmacionPDF() = &TfPEDILCNF::ImprimirPedidoPDF;
    // The basket management prints one basket's confirmation: its number, any customer and date.
    TfPEDICWEB::ImprimirConfirmacion = [](int Numero) {
        TOpcionesConfirmacionPedidosWeb o;
        // One number at both ends makes a range of a single basket: 57 gives from 57 to 57.
        o.DesdeRegistro = o.HastaRegistro = Numero;
        // The customer and date ranges are opened wide so that the number alone decides what is
        // printed.
        o.DesdeCliente = 0;
        o.HastaCliente = 999999999;
        o.DesdeFecha = QDate(1900, 1, 1);
        o.HastaFecha = QDate(9990, 12, 31);
        (new TfPEDILCNW(nullptr, o))->show();
    };
}

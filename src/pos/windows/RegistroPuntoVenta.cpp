/*
 * Registers each point-of-sale window class under its name and connects the ticket window to the
 * delivery-note listing. RegistrarPuntoVenta has to run before a window is requested by name or a
 * ticket's note is printed.
 */
#include "pos/windows/RegistroPuntoVenta.h"

#include "core/shell/framework/RegistroClases.h"
#include "pos/windows/TfPUNTAGFP.h"
#include "pos/windows/TfPUNTCAJA.h"
#include "pos/windows/TfPUNTCOTI.h"
#include "pos/windows/TfPUNTICOB.h"
#include "pos/windows/TfPUNTLFDI.h"
#include "pos/windows/TfPUNTLFPA.h"
#include "pos/windows/TfPUNTLTIC.h"
#include "pos/windows/TfPUNTMOVI.h"
#include "pos/windows/TfPUNTPARA.h"
#include "pos/windows/TfPUNTTIC2.h"
#include "pos/windows/TfPUNTTICK.h"
#include "pos/windows/TfPUNTVALE.h"
#include "sales/deliverynotes/TfFACTLALB.h"

void RegistrarPuntoVenta()
{
    // The text is the lookup key and the template argument the class behind it; the compiler does
    // not check that they agree, so a renamed class needs both changed.
    RegistrarClaseVentana<TfPUNTPARA>(QStringLiteral("TfPUNTPARA"));
    RegistrarClaseVentana<TfPUNTCOTI>(QStringLiteral("TfPUNTCOTI"));
    RegistrarClaseVentana<TfPUNTCAJA>(QStringLiteral("TfPUNTCAJA"));
    RegistrarClaseVentana<TfPUNTTICK>(QStringLiteral("TfPUNTTICK"));
    RegistrarClaseVentana<TfPUNTTIC2>(QStringLiteral("TfPUNTTIC2"));
    RegistrarClaseVentana<TfPUNTMOVI>(QStringLiteral("TfPUNTMOVI"));
    RegistrarClaseVentana<TfPUNTICOB>(QStringLiteral("TfPUNTICOB"));
    RegistrarClaseVentana<TfPUNTAGFP>(QStringLiteral("TfPUNTAGFP"));
    RegistrarClaseVentana<TfPUNTLTIC>(QStringLiteral("TfPUNTLTIC"));
    RegistrarClaseVentana<TfPUNTVALE>(QStringLiteral("TfPUNTVALE"));
    RegistrarClaseVentana<TfPUNTLFDI>(QStringLiteral("TfPUNTLFDI"));
    RegistrarClaseVentana<TfPUNTLFPA>(QStringLiteral("TfPUNTLFPA"));
    // A ticket's delivery note prints through the delivery-note listing, at once or in its preview.
    TfPUNTTICK::ListadoAlbaranTicket() = [](int Numero, int Cliente, const QDate& Fecha, bool Directo) {
        // The note requested and the direct flag are set on the class itself, before the window is
        // created, so both are in place when its constructor runs.
        TfFACTLALB::PedirAlbaran(Numero, Cliente, Fecha);
        TfFACTLALB::ListadoDirecto = Directo;
        auto* listado = new TfFACTLALB;
        listado->show();
    };
}

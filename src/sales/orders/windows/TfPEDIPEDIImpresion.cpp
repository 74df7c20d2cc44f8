// The printed confirmation of the order shown, with or without the print dialog: the
// confirmation listing made anew with the order, its customer and its date as its ranges; and
// the same confirmation mailed to the customer as a PDF.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/dataset/Field.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/TfPEDILCNF.h"

void TfPEDIPEDI::pbImprimir_ConDialogoClick(QObject*)
{
    ImprimirConfirmacion(false);
}

void TfPEDIPEDI::pbImprimir2Click(QObject*)
{
    ImprimirConfirmacion(true);
}

void TfPEDIPEDI::ImprimirConfirmacion(bool Directa)
{
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TMDPedidos::TituloConfirmacion()))
        return;
    const int numero = PedidoActual();
    if (numero == 0)
        return;
    TOpcionesConfirmacionPedidos opciones;
    opciones.DesdeRegistro = opciones.HastaRegistro = numero;
    opciones.DesdeCliente = opciones.HastaCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    opciones.DesdeFecha = opciones.HastaFecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    opciones.ImpresionDirecta = Directa;
    auto* listado = new TfPEDILCNF(nullptr, opciones, m_almacen);
    if (MostrarConfirmacion) {
        MostrarConfirmacion(listado);
        return;
    }
    // The listing frees itself as it closes.
    listado->show();
}

void TfPEDIPEDI::pbMailing_EnviarEMailClick(QObject*)
{
    // A pending edit would be mailed as it was last saved.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int numero = PedidoActual();
    if (numero == 0)
        return;
    TMDFacturacion::TResultadoEMail r;
    {
        TCursorEspera espera;
        r = Pedidos().EnviarPedidoPorEMail(numero, {});
    }
    if (!r.Enviado && !r.Motivo.isEmpty())
        MensajeAviso(r.Motivo);
}

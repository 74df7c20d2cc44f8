// The printed confirmation of the order shown, with or without the print dialog: the
// confirmation listing made anew with the order, its customer and its date as its ranges.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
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
    const int numero = PedidoActual();
    if (numero == 0)
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TMDPedidos::TituloConfirmacion()))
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

#include "sales/orders/windows/RegistroVentanasPedidos.h"

#include "core/data/module/DatosIniciales.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/orders/ParametrosPedido.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/TfPEDILCNF.h"
#include "sales/orders/windows/TfPEDIPARA.h"

void RegistrarVentanasPedidos()
{
    // A new company's order parameters start from the row their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARAPEDI"), ValoresParametrosPedidoPorDefecto);
    RegistrarClaseVentana<TfPEDIPARA>(QStringLiteral("TfPEDIPARA"));
    RegistrarClaseVentana<TfPEDILCNF>(QStringLiteral("TfPEDILCNF"));
    TMDPedidos::ListadoConfirmacionPDF() = &TfPEDILCNF::ImprimirPedidoPDF;
}

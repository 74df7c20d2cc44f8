#include "purchasing/orders/windows/RegistroCompras.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/windows/DetalleCantidadRecibida.h"
#include "purchasing/orders/windows/TfCCOMDPED.h"
#include "purchasing/orders/windows/TfCCOMEPRA.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"
#include "purchasing/orders/windows/TfOPRODOFE.h"

void RegistrarCompras()
{
    // A supplier's notices on orders made for other areas, shown as the program shows them.
    TMDCompras::MostrarAvisoProveedor() = [](const QString& Tipo, const QString& TextoAviso) {
        if (ModuloDatos)
            ModuloDatos->MostrarAviso(Tipo, TextoAviso);
    };
    // The receipts of an order line, in the program's list viewer.
    TMDCompras::VisorCantidadRecibida() = [](TSqlConnection& Conexion, int NumeroPedido, int Linea) {
        return VerDetalleCantidadRecibida(Conexion, NumeroPedido, Linea);
    };
    RegistrarClaseVentana<TfCCOMPEDI>(QStringLiteral("TfCCOMPEDI"));
    RegistrarClaseVentana<TfCCOMEPRA>(QStringLiteral("TfCCOMEPRA"));
    RegistrarClaseVentana<TfCCOMDPED>(QStringLiteral("TfCCOMDPED"));
    RegistrarClaseVentana<TfOPRODOFE>(QStringLiteral("TfOPRODOFE"));
}

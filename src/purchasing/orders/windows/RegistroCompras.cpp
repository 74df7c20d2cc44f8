#include "purchasing/orders/windows/RegistroCompras.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/windows/DetalleCantidadRecibida.h"
#include "purchasing/orders/windows/TfCCOMDPED.h"
#include "purchasing/orders/windows/TfCCOMEPRA.h"
#include "purchasing/orders/windows/TfCCOMIPEC.h"
#include "purchasing/orders/windows/TfCCOMLDOC.h"
#include "purchasing/orders/windows/TfCCOMLDSO.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"
#include "purchasing/orders/windows/TfOPRODOFE.h"
#include "purchasing/orders/windows/TfOPROIOFE.h"
#include "purchasing/orders/windows/TfOPROISOL.h"
#include "purchasing/orders/windows/TfOPROLDOF.h"
#include "purchasing/orders/windows/TfOPROOFER.h"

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
    RegistrarClaseVentana<TfOPROOFER>(QStringLiteral("TfOPROOFER"));
    RegistrarClaseVentana<TfCCOMIPEC>(QStringLiteral("TfCCOMIPEC"));
    // The pick forms of requests and quotes, opened by the windows that import their lines.
    RegistrarClaseVentana<TfOPROISOL>(QStringLiteral("TfOPROISOL"));
    RegistrarClaseVentana<TfOPROIOFE>(QStringLiteral("TfOPROIOFE"));
    RegistrarClaseVentana<TfCCOMLDOC>(QStringLiteral("TfCCOMLDOC"));
    RegistrarClaseVentana<TfCCOMLDSO>(QStringLiteral("TfCCOMLDSO"));
    RegistrarClaseVentana<TfOPROLDOF>(QStringLiteral("TfOPROLDOF"));
    // Orders, material requests and supplier quotes are e-mailed as the PDFs their document
    // listings write.
    TMDCompras::ListadoPedidoCPDF() = &TfCCOMLDOC::ImprimirPedidoPDF;
    TMDCompras::ListadoSolicitudMaterialPDF() = &TfCCOMLDSO::ImprimirSolicitudPDF;
    TMDOfProveedor::ListadoOfertaPPDF() = &TfOPROLDOF::ImprimirOfertaPDF;
    RegistrarClaseVentana<TfCCOMDPED>(QStringLiteral("TfCCOMDPED"));
    RegistrarClaseVentana<TfOPRODOFE>(QStringLiteral("TfOPRODOFE"));
}

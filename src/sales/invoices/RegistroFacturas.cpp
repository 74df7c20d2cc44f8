#include "sales/invoices/RegistroFacturas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/TfFACTAFAC.h"
#include "sales/invoices/TfFACTBIRR.h"
#include "sales/invoices/TfFACTCALB.h"
#include "sales/invoices/TfFACTCDCA.h"
#include "sales/invoices/TfFACTCFAC.h"
#include "sales/invoices/TfFACTCTBA.h"
#include "sales/invoices/TfFACTFAC1.h"
#include "sales/invoices/TfFACTFAC2.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "sales/invoices/TfFACTLFACServicios.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/invoices/TfFACTFACE.h"

// One line per window or data module of the area; the menu opens a command only once its class
// is registered here.
void RegistrarFacturas()
{
    RegistrarClaseVentana<TfFACTHFAC>(QStringLiteral("TfFACTHFAC"));
    RegistrarClaseVentana<TfFACTCFAC>(QStringLiteral("TfFACTCFAC"));
    RegistrarClaseVentana<TfFACTCALB>(QStringLiteral("TfFACTCALB"));
    RegistrarClaseVentana<TfFACTCDCA>(QStringLiteral("TfFACTCDCA"));
    RegistrarClaseVentana<TfFACTBIRR>(QStringLiteral("TfFACTBIRR"));
    RegistrarClaseVentana<TfFACTLFAC>(QStringLiteral("TfFACTLFAC"));
    // The sales module e-mails invoices as the PDF this area's listing writes.
    TMDFacturacion::ListadoFacturaPDF() = [](qint32 Factura, qint32 Cliente, const QString& CodigoImpreso,
                                             const QString& TipoDocumento, const QString& Opciones,
                                             const QString& RutaPDF, QString& Error) {
        TSeleccionListadoFacturas seleccion = SeleccionPDFFactura(Factura, Cliente);
        seleccion.CodigoImpreso = CodigoImpreso;
        seleccion.TipoDocumento = TipoDocumento;
        seleccion.Opciones = TOpcionesListadoFacturas::Leer(Opciones);
        return GenerarPDFFacturas(seleccion, RutaPDF, Error);
    };
    RegistrarClaseVentana<TfFACTAFAC>(QStringLiteral("TfFACTAFAC"));
    RegistrarClaseVentana<TfFACTFAC1>(QStringLiteral("TfFACTFAC1"));
    RegistrarClaseVentana<TfFACTFAC2>(QStringLiteral("TfFACTFAC2"));
    RegistrarClaseVentana<TfFACTCTBA>(QStringLiteral("TfFACTCTBA"));
    // An invoice written at once from the delivery-note window opens this area's listing on it.
    TfFACTALBA::ListadoFacturaAhora() = [](int Factura, int Cliente, const QDate& Fecha) {
        ImprimirFacturaDesdeListado(Factura, Cliente, Fecha, false, false);
    };
    // The bulk e-mail asks this area's dialog for a public-sector customer's centres.
    RegistrarClaseVentana<TfFACTFACE>(QStringLiteral("TfFACTFACE"));
    TMDFacturacion::DialogoFacturae() = &TfFACTFACE::ElegirCentros;
}

#include "sales/reports/windows/TfFAQRLCOM.h"

#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"

TfFAQRLCOM::TfFAQRLCOM(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloComisionesFacturas(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRLCOM::~TfFAQRLCOM() = default;

void TfFAQRLCOM::QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport)
{
    PrintReport = ReunirLiquidacionComisiones(
                      QStringLiteral("Listado de Liquidación de Comisiones"),
                      [&](QString& Error, const std::function<bool()>& Cancelado) {
                          return LiquidacionComisionesFacturas(Facturacion, FSeleccion,
                                                               FLiquidacion, Error, Cancelado);
                      }) &&
                  !FLiquidacion.Lineas.isEmpty();
    if (PrintReport)
        Temporal = InformeComisionesDocumentos(
            FMarco, {"NumeroFactura", "Factura", "FechaFactura", "Importe"}, FLiquidacion.Lineas,
            FSeleccion.SaltoPagina);
}

int TfFAQRLCOM::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

#include "sales/reports/windows/TfFAQRLCOA.h"

#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"

TfFAQRLCOA::TfFAQRLCOA(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloComisionesAlbaranes(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRLCOA::~TfFAQRLCOA() = default;

void TfFAQRLCOA::QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport)
{
    PrintReport = ReunirLiquidacionComisiones(
                      QStringLiteral("Listado de Liquidación de Comisiones de Albaranes"),
                      [&](QString& Error, const std::function<bool()>& Cancelado) {
                          return LiquidacionComisionesAlbaranes(Facturacion, FSeleccion,
                                                                FLiquidacion, Error, Cancelado);
                      }) &&
                  !FLiquidacion.Lineas.isEmpty();
    if (PrintReport)
        Temporal = InformeComisionesDocumentos(
            FMarco, {"NumeroAlbaran", "Albaran", "FechaAlbaran", "Importe/Cant."},
            FLiquidacion.Lineas, FSeleccion.SaltoPagina);
}

int TfFAQRLCOA::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

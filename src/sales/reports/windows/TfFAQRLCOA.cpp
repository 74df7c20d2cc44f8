#include "sales/reports/windows/TfFAQRLCOA.h"

#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"

namespace
{
const QVector<TColumnaLiquidacionComisiones> kColumnasLCOA = {
    {"CodigoCliente", "Cliente", 0, 12, false, false},
    {"NombreCliente", "Nombre", 13, 38, false, false},
    {"NumeroAlbaran", "Albaran", 52, 16, false, false},
    {"FechaAlbaran", "Fecha", 69, 16, false, false},
    {"Importe", "Importe/Cant.", 86, 20, true, true, "ImporteTotal"},
    {"Comision", "Com", 107, 10, false, false},
    {"TextoTipoComision", "T.C.", 118, 7, false, false},
    {"ImporteComision", "I.Comisión", 126, 16, true, true},
    {"ImporteRetencion", "I.Retencion", 143, 16, true, true},
    {"ImporteIVA", "Imp. IVA", 160, 14, true, true},
    {"ImporteLiquido", "I.Líquido", 175, 15, true, true},
};
} // namespace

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
    PrintReport = ReunirLiquidacionComisiones(QStringLiteral("Listado de Liquidación de Comisiones de Albaranes"),
                                              [&](QString& Error, const std::function<bool()>& Cancelado) {
                                                  return LiquidacionComisionesAlbaranes(Facturacion, FSeleccion, FLiquidacion, Error,
                                                                                  Cancelado);
                                              }) &&
                  !FLiquidacion.Lineas.isEmpty();
    if (!PrintReport)
        return;
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoAgente"), ftSmallint, 0},
                                {QStringLiteral("NumeroAlbaran"), ftInteger, 0},
                                {QStringLiteral("TipoComision"), ftString, 20},
                                {QStringLiteral("Comision"), ftString, 40},
                                {QStringLiteral("CodigoCliente"), ftInteger, 0},
                                {QStringLiteral("NombreCliente"), ftString, 40},
                                {QStringLiteral("FechaAlbaran"), ftDateTime, 0}};
    for (const char* n : {"Importe", "ImporteComision", "ImporteRetencion", "ImporteIVA", "ImporteLiquido"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    columnas.append({QStringLiteral("TextoTipoComision"), ftString, 3});
    columnas.append({QStringLiteral("NombreAgente"), ftString, 40});
    columnas.append({QStringLiteral("FechaOperacion"), ftDateTime, 0});
    columnas.append({QStringLiteral("ImporteTotal"), ftFloat, 0});
    QVector<TRecordValues> filas;
    qint64 anterior = -1;
    for (const TLineaComision& l : FLiquidacion.Lineas) {
        // The customer and the document show on the document's first row only.
        const bool primera = l.Numero != anterior;
        anterior = l.Numero;
        filas.append({l.CodigoAgente, PrimeraFilaDocumento(primera, l.Numero), l.TipoComision, l.Comision.Texto(),
                      PrimeraFilaDocumento(primera, l.CodigoCliente),
                      PrimeraFilaDocumento(primera, l.NombreCliente), PrimeraFilaDocumento(primera, l.Fecha),
                      l.Importe.ADouble(), l.ImporteComision.ADouble(), l.ImporteRetencion.ADouble(),
                      l.ImporteIVA.ADouble(), l.ImporteLiquido.ADouble(), l.TextoTipoComision, l.NombreAgente,
                      l.FechaOperacion.isValid() ? QVariant(l.FechaOperacion) : QVariant(),
                      l.ImporteTotal.ADouble()});
    }
    Temporal = DatosLiquidacionComisiones(columnas, filas);
    BandasLiquidacionComisiones(FMarco, kColumnasLCOA, FSeleccion.SaltoPagina);
}

int TfFAQRLCOA::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

/*
 * Prints the agents' commissions by collection bill, in portrait. QuickReportBeforePrint gathers
 * the settlement into FLiquidacion with a way to cancel, shows its warnings, and flattens the
 * lines into the dataset Temporal, blanking the invoice data that would repeat. The shared
 * commission bands are then laid out from the column table, and Ejecutar runs the frame over
 * Temporal. Ejecutar therefore depends on a preparation that left PrintReport set.
 */
#include "sales/reports/windows/TfFAQRLCOE.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"

namespace
{
// Field, title, left edge and width in mm, then two flags. The flags are set together on the five
// amounts and on no other column; Comision is a percentage and has neither. The columns end at 175
// + 15 = 190 mm.
const QVector<TColumnaLiquidacionComisiones> kColumnasLCOE = {
    {"CodigoCliente", "Cliente", 0, 12, false, false},
    {"NombreCliente", "Nombre", 13, 34, false, false},
    {"NumeroFactura", "Factura", 48, 15, false, false},
    {"NumeroEfecto", "Ef.", 64, 6, false, false},
    {"FechaFactura", "Fecha", 71, 16, false, false},
    {"Importe", "Importe", 88, 20, true, true},
    {"Comision", "Com", 109, 8, false, false},
    {"TextoTipoComision", "", 118, 4, false, false},
    {"ImporteComision", "I.Comisión", 123, 17, true, true},
    {"ImporteRetencion", "I.Retencion", 141, 17, true, true},
    {"ImporteIVA", "Imp. IVA", 159, 15, true, true},
    {"ImporteLiquido", "I.Líquido", 175, 15, true, true},
};
} // namespace

TfFAQRLCOE::TfFAQRLCOE(const TSeleccionComisionesEfectos& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // Title and orientation are set on a copy, before the frame is constructed from it; the
        // column table is laid out for the upright page.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloComisionesEfectos(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

// Kept out of the header, where TDatosConsulta is only declared and the unique_ptr could not
// delete it.
TfFAQRLCOE::~TfFAQRLCOE() = default;

void TfFAQRLCOE::QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport)
{
    // The helper supplies the cancel test, which is passed on to the settlement so that a long run
    // can be stopped from inside.
    PrintReport = ReunirLiquidacionComisiones(
        QStringLiteral("Listado de Liquidación de Comisiones de Cobros"),
        [&](QString& Error, const std::function<bool()>& Cancelado) {
            return LiquidacionComisionesEfectos(Facturacion, FSeleccion, FLiquidacion, Error,
                                                Cancelado);
        });
    // The warnings come before the test on PrintReport, so those already collected are shown even
    // when the run was cancelled or gave no lines.
    for (const QString& aviso : FLiquidacion.Avisos)
        MensajeAviso(aviso);
    PrintReport = PrintReport && !FLiquidacion.Lineas.isEmpty();
    if (!PrintReport)
        return;
    // The order of all sixteen columns, including those appended below, is the order of the values
    // in each row. CambioFactura and FechaOperacion are loaded although the column table does not
    // print them.
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoAgente"), ftSmallint, 0},
                                {QStringLiteral("NumeroFactura"), ftInteger, 0},
                                {QStringLiteral("NumeroEfecto"), ftSmallint, 0},
                                {QStringLiteral("CodigoCliente"), ftInteger, 0},
                                {QStringLiteral("NombreCliente"), ftString, 40},
                                {QStringLiteral("FechaFactura"), ftDateTime, 0}};
    for (const char* n : {"Importe", "Comision", "ImporteComision", "ImporteRetencion",
                          "ImporteIVA", "ImporteLiquido"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    columnas.append({QStringLiteral("TextoTipoComision"), ftString, 3});
    columnas.append({QStringLiteral("CambioFactura"), ftFloat, 0});
    columnas.append({QStringLiteral("NombreAgente"), ftString, 40});
    columnas.append({QStringLiteral("FechaOperacion"), ftDateTime, 0});
    QVector<TRecordValues> filas;
    // Starts at -1, a number no invoice is expected to have, so that the first line counts as the
    // start of an invoice.
    qint64 anterior = -1;
    for (const TLineaComisionEfecto& l : FLiquidacion.Lineas) {
        // The customer and the invoice show on the invoice's first bill only.
        const bool primera = l.NumeroFactura != anterior;
        anterior = l.NumeroFactura;
        // Absent values stay null and print blank instead of as a figure or date: the percentage
        // when the line has no commission, and an invalid operation date. The amounts are
        // converted to double for the ftFloat fields.
        filas.append({l.CodigoAgente, PrimeraFilaDocumento(primera, l.NumeroFactura),
                      l.NumeroEfecto, PrimeraFilaDocumento(primera, l.CodigoCliente),
                      PrimeraFilaDocumento(primera, l.NombreCliente),
                      PrimeraFilaDocumento(primera, l.FechaFactura), l.Importe.ADouble(),
                      l.ConComision ? QVariant(l.Comision.ADouble()) : QVariant(),
                      l.ImporteComision.ADouble(), l.ImporteRetencion.ADouble(),
                      l.ImporteIVA.ADouble(), l.ImporteLiquido.ADouble(), l.TextoTipoComision,
                      l.CambioFactura, l.NombreAgente,
                      l.FechaOperacion.isValid() ? QVariant(l.FechaOperacion) : QVariant()});
    }
    Temporal = DatosLiquidacionComisiones(columnas, filas);
    BandasLiquidacionComisiones(FMarco, kColumnasLCOE, FSeleccion.SaltoPagina);
}

int TfFAQRLCOE::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

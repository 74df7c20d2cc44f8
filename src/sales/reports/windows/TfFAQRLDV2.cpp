/*
 * Prints a portrait summary of the sales journal's tax bases with a line of totals.
 * QuickReportBeforePrint works in two stages, reading the invoices and then adding them up into
 * FFilas, and either stage can end the run by clearing PrintReport. The summed rows go into the
 * dataset Temporal and the bands are built from the column table. Ejecutar needs that dataset, so
 * it comes after a successful preparation.
 */
#include "sales/reports/windows/TfFAQRLDV2.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QCoreApplication>

namespace
{
struct TColumnaResumenBases {
    const char* campo;
    const char* titulo;
    double x, ancho;
    // Marks an amount: it is aligned right, printed with the mask and added up in the summary. The
    // origin and the two rates leave it false, as adding rates would mean nothing.
    bool suma;
};
const TColumnaResumenBases kColumnasResumenBases[] = {
    {"Origen", "Origen", 0, 28, false},        {"BaseImponible", "Base Imponible", 29, 24, true},
    {"PorcentajeIVA", "%", 54, 10, false},     {"ImporteIVA", "Importe IVA", 65, 22, true},
    {"PorcentajeRgo", "%", 88, 10, false},     {"ImporteRgo", "Importe Rgo", 99, 20, true},
    {"Cuota", "Cuota", 120, 20, true},         {"ImporteRetencionIRPF", "Imp. Ret.", 141, 20, true},
    {"TotalAPagar", "A Pagar", 162, 28, true},
};
} // namespace

TfFAQRLDV2::TfFAQRLDV2(const TSeleccionDiarioVentas& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloResumenBasesDiario(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

// The unique_ptr member needs TDatosConsulta complete at this point, which the header does not
// provide.
TfFAQRLDV2::~TfFAQRLDV2() = default;

void TfFAQRLDV2::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    // The invoices are needed only until they are added up, so they stay local; what the report
    // keeps is FFilas.
    QVector<TFacturaDiarioVentas> facturas;
    PrintReport = LeerFilasListadoVentas(
        QStringLiteral("Resumen de Bases del Diario de Ventas"), [&](QString& Error) {
            facturas = FacturasDiarioVentas(Conexion, FSeleccion, ModuloDatos, Error);
            return facturas.size();
        });
    if (!PrintReport)
        return;
    // The flag is shared and outlives a listing, so it is cleared first; a cancel left from an
    // earlier run would otherwise stop this one at once.
    ListadoCancelado = false;
    // The callback lets pending events be handled before it reads the flag. Without processEvents
    // the user's cancel could not arrive while this loop keeps the thread busy.
    PrintReport = ResumenBasesDiario(facturas, FSeleccion.EnMonedaOriginal, FFilas, [] {
        QCoreApplication::processEvents();
        return ListadoCancelado;
    });
    if (!PrintReport)
        return;
    // The rates are text fields, which the summary already delivers as text, and the amounts are
    // floats. The three texts come first, then the six amounts, and the rows below follow that
    // order.
    QVector<TFieldDef> columnas;
    for (const char* n : {"Origen", "PorcentajeIVA", "PorcentajeRgo"})
        columnas.append({QLatin1String(n), ftString, 20});
    for (const char* n : {"BaseImponible", "ImporteIVA", "ImporteRgo", "Cuota",
                          "ImporteRetencionIRPF", "TotalAPagar"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    for (const TFilaResumenBases& f : FFilas)
        filas.append({f.Origen, f.PorcentajeIVA, f.PorcentajeRgo, f.BaseImponible.ADouble(),
                      f.ImporteIVA.ADouble(), f.ImporteRgo.ADouble(), f.Cuota.ADouble(),
                      f.ImporteRetencionIRPF.ADouble(), f.TotalAPagar.ADouble()});
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    ConstruirBandas();
}

// Temporal is null until a preparation succeeds, so PrintReport must be checked first.
int TfFAQRLDV2::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRLDV2::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaResumenBases& c : kColumnasResumenBases)
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             c.suma ? TAlineacion::Derecha : TAlineacion::Izquierda);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaResumenBases& c : kColumnasResumenBases)
        FMarco.Campo(detalle, c.x, c.ancho, QLatin1String(c.campo),
                     c.suma ? kMascaraListadoVentas : QString(),
                     c.suma ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // Each sum reuses the position and width of its column, so the totals stay under their figures
    // when the table changes.
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    FMarco.Etiqueta(sumario, 0, 28, QStringLiteral("Totales :"));
    for (const TColumnaResumenBases& c : kColumnasResumenBases)
        if (c.suma)
            FMarco.Suma(sumario, c.x, c.ancho, QLatin1String(c.campo), kMascaraListadoVentas);
}

/*
 * Lists customers with their risk limit, current risk and margin, and sums the last two.
 * QuickReportBeforePrint reads the rows through the invoicing module, turns them into a dataset
 * and builds the bands; Ejecutar then prints from that dataset, so it has to come second. A failed
 * reading is told to the user, while an empty one just clears PrintReport.
 */
#include "sales/reports/windows/TfFAQRLRIE.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

TfFAQRLRIE::TfFAQRLRIE(const TSeleccionRiesgosClientes& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = QStringLiteral("Listado de Riesgos de Clientes");
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRLRIE::~TfFAQRLRIE() = default;

void TfFAQRLRIE::QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport)
{
    QString error;
    PrintReport = FilasRiesgosClientes(Facturacion, FSeleccion, FFilas, error);
    if (!PrintReport) {
        MensajeError(error);
        return;
    }
    // No customer passes: the report is empty and prints no page.
    PrintReport = !FFilas.isEmpty();
    if (!PrintReport)
        return;
    // Field order and value order must agree: code, name, then the three amounts.
    QVector<TFieldDef> columnas{{QStringLiteral("Codigo"), ftInteger, 0},
                                {QStringLiteral("Nombre"), ftString, 40}};
    for (const char* n : {"LimiteRiesgo", "RiesgoCurso", "Diferencia"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    // The amounts are converted to double because their dataset fields are floats; FFilas keeps
    // them in their own type.
    for (const TFilaRiesgoCliente& f : FFilas)
        filas.append({f.Codigo, f.Nombre, f.LimiteRiesgo.ADouble(), f.RiesgoCurso.ADouble(),
                      f.Diferencia.ADouble()});
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    ConstruirBandas();
}

int TfFAQRLRIE::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRLRIE::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    const struct {
        const char* campo;
        const char* titulo;
        double x, ancho;
    } columnas[] = {{"Codigo", "Cliente", 0, 20},
                    {"Nombre", "Nombre", 21, 80},
                    {"LimiteRiesgo", "Límite Riesgo", 102, 28},
                    {"RiesgoCurso", "Riesgo Curso", 131, 28},
                    {"Diferencia", "Diferencia", 160, 30}};
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const auto& c : columnas) {
        // The position decides the format: the columns at 102, 131 and 160 are amounts, those at 0
        // and 21 are text. A text column moved beyond 100 would get the number mask.
        const bool numero = c.x > 100;
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
        FMarco.Campo(detalle, c.x, c.ancho, QLatin1String(c.campo),
                     numero ? kMascaraListadoVentas : QString(),
                     numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    }
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    FMarco.Etiqueta(sumario, 21, 60, QStringLiteral("Total :"));
    // Position and width repeat those of the column table, so a column moved there has to be moved
    // here too. The limits are not summed.
    FMarco.Suma(sumario, 131, 28, QStringLiteral("RiesgoCurso"), kMascaraListadoVentas);
    FMarco.Suma(sumario, 160, 30, QStringLiteral("Diferencia"), kMascaraListadoVentas);
}

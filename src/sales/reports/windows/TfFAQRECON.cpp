/*
 * Prints delivery-note consumption as a banded report grouped by article, customer or name.
 * QuickReportBeforePrint reads the rows into FFilas, adds up each group and the whole, loads rows
 * and sums into Temporal and builds the bands; Ejecutar then prints that dataset, so it must come
 * after a successful preparation. The grouping is decided twice, in ClaveGrupo for the sums and in
 * ConstruirBandas for the field that breaks the groups, and both must give the same answer or the
 * footers would show another group's figures.
 */
#include "sales/reports/windows/TfFAQRECON.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <map>

namespace
{
const QString kTituloConsumo = QStringLiteral("Procesando Albaranes");
} // namespace

// Rows with equal keys share one sum. If customer 12 has notes written to "A" and to "B",
// DetallarMinoristas gives two groups, "A" and "B"; without it both fall under "12".
QString TfFAQRECON::ClaveGrupo(const TFilaConsumoAlbaranes& Fila) const
{
    if (FSeleccion.TipoClasificacion == QLatin1String("PorArticulo"))
        return Fila.CodigoArticulo;
    return FSeleccion.DetallarMinoristas ? Fila.Nombre : QString::number(Fila.CodigoCliente);
}

TfFAQRECON::TfFAQRECON(const TSeleccionConsumoAlbaranes& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // Works on a copy of the caller's options: the title and the portrait orientation are
        // imposed here, and the others pass through as given.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloConsumoAlbaranes(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRECON::~TfFAQRECON() = default;

void TfFAQRECON::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    PrintReport = LeerFilasCancelablesListadoVentas(
        kTituloConsumo,
        [&](QString& Error, const std::function<bool()>& Cancelado) {
            // The module may be null, so the progress callback tests it before each message.
            return FilasConsumoAlbaranes(Conexion, ModuloDatos, FSeleccion, FFilas, Error,
                                         Cancelado, [](const QString& Texto) {
                                             if (ModuloDatos)
                                                 ModuloDatos->MensajeProgreso(
                                                     QString(), kTituloConsumo, Texto);
                                         });
        },
        [this] { return FFilas.size(); });
    // A cancelled or failed reading may leave part of the rows behind. Clearing them makes Filas()
    // empty, and no dataset or band is built.
    if (!PrintReport) {
        FFilas.clear();
        return;
    }
    // The order must match the values appended to each row below, since they are paired by
    // position. The last five columns are not read but computed here.
    const QVector<TFieldDef> columnas{{QStringLiteral("CodigoCliente"), ftInteger, 0},
                                      {QStringLiteral("Nombre"), ftString, 40},
                                      {QStringLiteral("CodigoArticulo"), ftString, 30},
                                      {QStringLiteral("NumeroAlbaran"), ftInteger, 0},
                                      {QStringLiteral("TextoPrecio"), ftString, 20},
                                      {QStringLiteral("Descripcion"), ftString, 100},
                                      {QStringLiteral("Cantidad"), ftFloat, 0},
                                      {QStringLiteral("Importe"), ftFloat, 0},
                                      {QStringLiteral("Fecha"), ftDateTime, 0},
                                      {QStringLiteral("Precio"), ftFloat, 0},
                                      {QStringLiteral("Cabecera"), ftString, 200},
                                      {QStringLiteral("CantidadGrupo"), ftFloat, 0},
                                      {QStringLiteral("ImporteGrupo"), ftFloat, 0},
                                      {QStringLiteral("CantidadTotal"), ftFloat, 0},
                                      {QStringLiteral("ImporteTotal"), ftFloat, 0}};
    // The sums of each group and of the report ride on every row: the group's footer prints
    // them from its last row and the summary from the report's, whether the lines print or not.
    std::map<QString, std::pair<double, TImporte>> grupos;
    std::pair<double, TImporte> total;
    // A first pass of its own, because every row carries the finished sums and the first row can't
    // be written until the last has been added.
    for (const TFilaConsumoAlbaranes& f : FFilas) {
        auto& g = grupos[ClaveGrupo(f)];
        g.first += f.Cantidad;
        g.second += f.Importe;
        total.first += f.Cantidad;
        total.second += f.Importe;
    }
    QVector<TRecordValues> filas;
    filas.reserve(FFilas.size());
    for (const TFilaConsumoAlbaranes& f : FFilas) {
        // With quantities 2 and 3 in one group and 4 in another, the first two rows carry a group
        // sum of 5, the third carries 4, and all three carry a total of 9.
        const auto& g = grupos[ClaveGrupo(f)];
        // An invalid date becomes a null value, so the cell has no date. Amounts are added as
        // TImporte and turned into double only here, after the summing.
        filas.append({f.CodigoCliente, f.Nombre, f.CodigoArticulo, f.NumeroAlbaran, f.TextoPrecio,
                      f.Descripcion, f.Cantidad, f.Importe.ADouble(),
                      f.Fecha.isValid() ? QVariant(f.Fecha) : QVariant(), f.Precio, f.Cabecera,
                      g.first, g.second.ADouble(), total.first, total.second.ADouble()});
    }
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    // Adds its bands to the frame without removing earlier ones, so one object serves one run.
    ConstruirBandas();
}

int TfFAQRECON::Ejecutar()
{
    // Lends the dataset and keeps ownership. Temporal is null until QuickReportBeforePrint has
    // succeeded, so PrintReport has to be looked at first.
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRECON::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    const bool porArticulo = FSeleccion.TipoClasificacion == QLatin1String("PorArticulo");
    const auto derecha = TAlineacion::Derecha;
    // Positions and widths leave a gap of at least one unit between columns (0 + 24, then 25) and
    // end at 190. The detail, footer and summary repeat these numbers, so a column has to be moved
    // in all of them.
    FMarco.TituloColumna(0, 24, porArticulo ? QStringLiteral("Cliente") : QStringLiteral("Artículo"))
        .Nombre = QStringLiteral("LBCodigoClasificacion");
    FMarco.TituloColumna(25, 60, porArticulo ? QStringLiteral("Nombre") : QStringLiteral("Descripción"))
        .Nombre = QStringLiteral("LBDescripcionClasificacion");
    FMarco.TituloColumna(86, 16, QStringLiteral("Albarán"), derecha);
    FMarco.TituloColumna(104, 18, QStringLiteral("Fecha"));
    FMarco.TituloColumna(123, 20, QStringLiteral("Cantidad"), derecha);
    FMarco.TituloColumna(144, 20, QStringLiteral("Precio"), derecha);
    FMarco.TituloColumna(165, 25, QStringLiteral("Importe"), derecha);
    // The group's key, as ClaveGrupo takes it.
    const QString grupoCampo = porArticulo                    ? QStringLiteral("CodigoArticulo")
                               : FSeleccion.DetallarMinoristas ? QStringLiteral("Nombre")
                                                               : QStringLiteral("CodigoCliente");
    TBandaInforme& grupo = r.AgregarGrupo(grupoCampo, 6, 7);
    grupo.Nombre = QStringLiteral("GrupoDetalle");
    FMarco.Etiqueta(grupo, 0, 18, porArticulo ? QStringLiteral("Artículo:") : QStringLiteral("Cliente:"))
        .Nombre = QStringLiteral("LBClasificacion");
    // Under the customer layouts this prints the customer's code even when the groups are broken
    // by name, so several groups can show the same code.
    FMarco.Campo(grupo, 19, 30, porArticulo ? QStringLiteral("CodigoArticulo")
                                            : QStringLiteral("CodigoCliente"))
        .Fuente.Estilo = TFontStyle::fsBold;
    FMarco.Campo(grupo, 50, 140, QStringLiteral("Cabecera")).Nombre =
        QStringLiteral("LBNombreClasificacion");
    TBandaInforme& pie = *grupo.Pie;
    pie.Nombre = QStringLiteral("DetailFooter");
    FMarco.Etiqueta(pie, 86, 36, QStringLiteral("Consumo Parcial :"));
    // A plain field, not a running sum: the row already holds the group's total. Adding it up over
    // a group of two rows with 5 each would print 10.
    FMarco.Campo(pie, 123, 20, QStringLiteral("CantidadGrupo"), kMascaraListadoVentas, derecha)
        .Fuente.Estilo = TFontStyle::fsBold;
    FMarco.Campo(pie, 165, 25, QStringLiteral("ImporteGrupo"), kMascaraListadoVentas, derecha)
        .Fuente.Estilo = TFontStyle::fsBold;
    pie.Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("Detalle");
    // Hides the lines only; the headers, the partial footers and the summary still print, as their
    // figures don't depend on the detail band.
    detalle.Visible = !FSeleccion.ImprimirSoloTotales;
    // The line shows the code the group header doesn't: the customer under an article, the article
    // under a customer.
    FMarco.Campo(detalle, 0, 24, porArticulo ? QStringLiteral("CodigoCliente")
                                             : QStringLiteral("CodigoArticulo"));
    // One field serves both layouts, headed "Nombre" or "Descripción", so the reading has to fill
    // it to suit the classification.
    FMarco.Campo(detalle, 25, 60, QStringLiteral("Descripcion"));
    FMarco.Campo(detalle, 86, 16, QStringLiteral("NumeroAlbaran"), QStringLiteral("#"), derecha);
    FMarco.Campo(detalle, 104, 18, QStringLiteral("Fecha"));
    FMarco.Campo(detalle, 123, 20, QStringLiteral("Cantidad"), kMascaraListadoVentas, derecha);
    FMarco.Campo(detalle, 144, 20, QStringLiteral("Precio"), kMascaraListadoVentas, derecha);
    FMarco.Campo(detalle, 165, 25, QStringLiteral("Importe"), kMascaraListadoVentas, derecha);
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 7);
    sumario.Nombre = QStringLiteral("BandaSumario");
    FMarco.Etiqueta(sumario, 86, 36, QStringLiteral("Consumo Total :"));
    // Every row carries the same report totals, so it doesn't matter which one the summary reads.
    FMarco.Campo(sumario, 123, 20, QStringLiteral("CantidadTotal"), kMascaraListadoVentas, derecha)
        .Fuente.Estilo = TFontStyle::fsBold;
    FMarco.Campo(sumario, 165, 25, QStringLiteral("ImporteTotal"), kMascaraListadoVentas, derecha)
        .Fuente.Estilo = TFontStyle::fsBold;
}

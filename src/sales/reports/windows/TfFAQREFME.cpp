/*
 * Prints a landscape table of monthly invoicing, twelve months and a total per row, with an
 * optional comparison line and a deviation line below it. QuickReportBeforePrint reads FFilas,
 * CargarTemporal turns them into the dataset and ConstruirBandas lays out the bands; Ejecutar
 * prints and needs all that done. Columna names the numbered columns for both steps, which is what
 * ties a printed cell to its data. The report itself adds up the amounts, while the deviations of
 * groups and report are worked out beforehand, because percentages can't be added.
 */
#include "sales/reports/windows/TfFAQREFME.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"


#include <map>

namespace
{
// Headings by position: 0 is January and 12 the total, the same indexes as in the rows' arrays of
// 13 amounts.
const char* const kMeses[] = {"Enero",    "Febrero", "Marzo",   "Abril",   "Mayo",
                              "Junio",    "Julio",   "Agosto",  "Septiem.", "Octubre",
                              "Noviem.",  "Diciem.", "Total"};
constexpr double kXMeses = 52, kAnchoMes = 17, kAltoLinea = 4.5;
const QString kTituloFacturacionMensual = QStringLiteral("Estadística de Facturación Mensual");

// Left edge of a column, counted from 0: January starts at 52, just past the name, which ends at
// 51, and the total at 52 + 12 * 17 = 256. Cells are one unit narrower than the step, so
// neighbours don't touch and the last ends at 272.
double XMes(int i)
{
    return kXMeses + i * kAnchoMes;
}

// The index counts from 0 and the name from 1: "Saldo" with 0 gives "Saldo1", and with 12
// "Saldo13".
QString Columna(const char* Prefijo, int i)
{
    return QLatin1String(Prefijo) + QString::number(i + 1);
}

using TSaldos = std::array<TImporte, 13>;

// Adds the total column like the months, so position 12 is the sum of the rows' own totals and is
// not worked out again from the twelve months.
void Sumar(TSaldos& Total, const TSaldos& Saldos)
{
    for (int i = 0; i < 13; ++i)
        Total[i] += Saldos[i];
}
} // namespace

TfFAQREFME::TfFAQREFME(const TSeleccionFacturacionMensual& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloFacturacionMensual(Seleccion);
        // Imposed whatever the caller's options say, since the thirteen columns need the width.
        o.Apaisado = true;
        return o;
    }())
{
}

TfFAQREFME::~TfFAQREFME() = default;

// Tells whether the rows go under group headers with footers. "Agente" alone is not among them:
// there the agents are the rows themselves.
bool TfFAQREFME::Agrupado() const
{
    const QString& t = FSeleccion.TipoClasificacion;
    return t == QLatin1String("GrupoAnalisis") || t == QLatin1String("Agente/Cliente") ||
           t == QLatin1String("Central");
}

// Names what each row is. The whole text is compared, so "Agente/Cliente" doesn't match "Agente"
// and gives "Cliente": its rows are customers, and the agent is the group.
QString TfFAQREFME::CaptionCodigo() const
{
    const QString& t = FSeleccion.TipoClasificacion;
    return t == QLatin1String("Agente")              ? QStringLiteral("Agente")
           : t == QLatin1String("ResponsableCuenta") ? QStringLiteral("Responsable")
                                                     : QStringLiteral("Cliente");
}

// The colon and space are part of the result, so the footers can put it after "Total " and get
// "Total Agente: ".
QString TfFAQREFME::CaptionAgrupacion() const
{
    const QString& t = FSeleccion.TipoClasificacion;
    if (t == QLatin1String("GrupoAnalisis"))
        return AbreviarTexto(FSeleccion.CategoriaGrupo, 1) + QStringLiteral(": ");
    if (t == QLatin1String("Agente") || t == QLatin1String("Agente/Cliente"))
        return QStringLiteral("Agente: ");
    if (t == QLatin1String("Central"))
        return QStringLiteral("Central: ");
    if (t == QLatin1String("ResponsableCuenta"))
        return QStringLiteral("Responsable: ");
    return QStringLiteral("Cliente: ");
}

void TfFAQREFME::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    PrintReport = LeerFilasCancelablesListadoVentas(
        kTituloFacturacionMensual,
        [&](QString& Error, const std::function<bool()>& Cancelado) {
            return FilasFacturacionMensual(Conexion, ModuloDatos, FSeleccion, FFilas, Error, Cancelado);
        },
        [this] { return FFilas.size(); });
    // Rows read before a cancellation or an error are dropped, and Temporal stays as it was, so
    // Ejecutar must not follow.
    if (!PrintReport) {
        FFilas.clear();
        return;
    }
    CargarTemporal();
    ConstruirBandas();
}

int TfFAQREFME::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

// The rows with their deviations; each row also carries its group's and the report's, which
// the group footer and the summary print from the group's last row and the report's.
void TfFAQREFME::CargarTemporal()
{
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoPrefijo"), ftString, 20},
                                {QStringLiteral("Codigo"), ftInteger, 0},
                                {QStringLiteral("Nombre"), ftString, 40},
                                {QStringLiteral("DescripcionPrefijo"), ftString, 100}};
    // With the four above this makes 4 + 26 + 39 = 69 columns, prefix by prefix. The values of
    // each row are appended in the same order further down, so a prefix added or moved here has to
    // be moved there too.
    for (const char* prefijo : {"Saldo", "SaldoComparativa"})
        for (int i = 0; i < 13; ++i)
            columnas.append({Columna(prefijo, i), ftFloat, 0});
    // Text columns, because the deviation arrives already written as a string.
    for (const char* prefijo : {"Porcentaje", "PorcentajeParcial", "PorcentajeTotal"})
        for (int i = 0; i < 13; ++i)
            columnas.append({Columna(prefijo, i), ftString, 30});
    // In each pair the first array holds the period's amounts and the second those of the
    // comparison.
    std::map<QString, std::pair<TSaldos, TSaldos>> grupos;
    std::pair<TSaldos, TSaldos> total;
    // All the rows are added before any is written, as a group's deviation needs its complete
    // sums.
    for (const TFilaFacturacionMensual& f : FFilas) {
        auto& g = grupos[f.CodigoPrefijo];
        Sumar(g.first, f.Saldos);
        Sumar(g.second, f.SaldosComparativa);
        Sumar(total.first, f.Saldos);
        Sumar(total.second, f.SaldosComparativa);
    }
    QVector<TRecordValues> filas;
    filas.reserve(FFilas.size());
    for (const TFilaFacturacionMensual& f : FFilas) {
        TRecordValues v{f.CodigoPrefijo, f.Codigo, f.Nombre, f.DescripcionPrefijo};
        for (const TSaldos* s : {&f.Saldos, &f.SaldosComparativa})
            for (const TImporte& i : *s)
                v.append(i.ADouble());
        const auto& g = grupos[f.CodigoPrefijo];
        using TPar = std::pair<const TSaldos*, const TSaldos*>;
        // Row, group and report, in the order of the three percentage prefixes. With rows of 100
        // against 50 and 300 against 300, the group's deviation is taken from 400 against 350, not
        // from the two rows' percentages. Without a comparison empty texts fill the places, so the
        // row still has its 69 values.
        for (const auto& [a, c] : {TPar{&f.Saldos, &f.SaldosComparativa}, TPar{&g.first, &g.second},
                                   TPar{&total.first, &total.second}})
            for (int i = 0; i < 13; ++i)
                v.append(FSeleccion.Comparativa ? DesviacionFacturacionMensual((*a)[i], (*c)[i])
                                                : QString());
        filas.append(v);
    }
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
}

void TfFAQREFME::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    const bool comparativa = FSeleccion.Comparativa;
    FMarco.TituloColumna(0, 14, CaptionCodigo()).Nombre = QStringLiteral("lbCodigo");
    FMarco.TituloColumna(15, 36, QStringLiteral("Nombre"));
    for (int i = 0; i < 13; ++i)
        FMarco.TituloColumna(XMes(i), kAnchoMes - 1, QString::fromUtf8(kMeses[i]),
                             TAlineacion::Derecha);
    // Under a line of figures, those of the comparison and the deviations, each with its caption.
    const auto lineas = [&](TBandaInforme& banda, double y, const QString& texto,
                            const char* prefijo, bool suma) {
        // The detail's first line passes no caption, because the name is printed in that same
        // place.
        if (!texto.isEmpty())
            FMarco.Etiqueta(banda, 15, 36, texto).Y = y;
        for (int i = 0; i < 13; ++i) {
            // The two calls return different types, so the cast gives them a common base through
            // which the height is set below. "Saldo" also matches "SaldoComparativa", so both
            // kinds of amount get the numeric mask and the percentages, being text, get none.
            TTextoInforme& t =
                suma ? static_cast<TTextoInforme&>(
                           FMarco.Suma(banda, XMes(i), kAnchoMes - 1, Columna(prefijo, i),
                                       kMascaraListadoVentas))
                     : FMarco.Campo(banda, XMes(i), kAnchoMes - 1, Columna(prefijo, i),
                                    QLatin1String(prefijo).startsWith(QLatin1String("Saldo"))
                                        ? kMascaraListadoVentas
                                        : QString(),
                                    TAlineacion::Derecha);
            t.Y = y;
        }
    };
    // Three lines of 4.5 plus 1 make 14.5 with the comparison; a single line makes 5.5. The footer
    // and the summary add their own margin to this.
    const double alto = comparativa ? 3 * kAltoLinea + 1 : kAltoLinea + 1;
    if (Agrupado()) {
        // Breaks on the same field that keys the sums in CargarTemporal; otherwise
        // "PorcentajeParcial" would belong to other rows than the amounts above it.
        TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("CodigoPrefijo"), 6, alto + 1);
        grupo.Nombre = QStringLiteral("BandaCabecera");
        FMarco.Etiqueta(grupo, 0, 24, CaptionAgrupacion()).Nombre = QStringLiteral("LBAgrupacion");
        FMarco.Campo(grupo, 25, 30, QStringLiteral("CodigoPrefijo")).Fuente.Estilo =
            TFontStyle::fsBold;
        FMarco.Campo(grupo, 56, 120, QStringLiteral("DescripcionPrefijo")).Fuente.Estilo =
            TFontStyle::fsBold;
        TBandaInforme& pie = *grupo.Pie;
        pie.Nombre = QStringLiteral("BandaPie");
        lineas(pie, 0, QStringLiteral("Total ") + CaptionAgrupacion(), "Saldo", true);
        if (comparativa) {
            lineas(pie, kAltoLinea, QStringLiteral("Total Comparativa ") + CaptionAgrupacion(),
                   "SaldoComparativa", true);
            // Not summed: every row of the group holds the same text, so the footer prints it as
            // it stands.
            lineas(pie, 2 * kAltoLinea, QStringLiteral("Porcentaje Desviación : "),
                   "PorcentajeParcial", false);
        }
    }
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, alto);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    FMarco.Campo(detalle, 0, 14, QStringLiteral("Codigo"));
    FMarco.Campo(detalle, 15, 36, QStringLiteral("Nombre"));
    // Amounts in the detail are the row's own, so these lines print plain fields where the footer
    // and the summary ask for sums.
    lineas(detalle, 0, QString(), "Saldo", false);
    if (comparativa) {
        lineas(detalle, kAltoLinea, QStringLiteral("Comparativa : "), "SaldoComparativa", false);
        lineas(detalle, 2 * kAltoLinea, QStringLiteral("Porcentaje Desviación : "), "Porcentaje",
               false);
    }
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, alto + 2);
    sumario.Nombre = QStringLiteral("BandaSumario");
    lineas(sumario, 0, QStringLiteral("Total : "), "Saldo", true);
    if (comparativa) {
        lineas(sumario, kAltoLinea, QStringLiteral("Total Comparativa : "), "SaldoComparativa",
               true);
        // Reads the report's deviation, which every row carries, under the amounts that the two
        // calls above add up.
        lineas(sumario, 2 * kAltoLinea, QStringLiteral("Porcentaje Desviación : "),
               "PorcentajeTotal", false);
    }
}

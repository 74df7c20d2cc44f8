// Works invoices of the works edition: a certification of the work done on a site, whose
// amounts are raised by revision and size coefficients, general expenses and industrial profit,
// and lowered by the guarantee retention and the income-tax withholding.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"

#include <vector>

namespace
{
// Positions of the works totals.
enum : int {
    // Three-rate figures sit in consecutive slots, because the code reaches them by adding an
    // index: kBase1 + n, kPorcentajeIVA1 + n and kImporteIVA1 + n for n from 0 to 2, and
    // kDtoComercial + i for the three discounts. Renumbering one of them means moving its whole
    // run.
    kCoeficiente = 0, kRevision = 1, kGastosYBeneficio = 2, kSumaLineas = 3, kSumaBases = 4,
    kImpuestos = 5, kTotal = 6, kBase1 = 7, kPorcentajeRetencion = 10, kPorcentajeIVA1 = 12,
    kImporteIVA1 = 15, kGastosGenerales = 18, kBeneficioIndustrial = 19, kDtoComercial = 20,
    kDtoEspecial = 21, kDtoPPago = 22, kRgoFinanciacion = 23, kRetencion = 24, kPorcentajeIRPF = 25,
    kIRPF = 26
};
constexpr int kMaxGrupos = 10;

// One pair of tax rates and the base collected for it. The base starts as the sum of the line
// amounts and is then changed in place by each discount, surcharge and coefficient.
struct TGrupo
{
    TImporte iva, rgo, base;
};
} // namespace

bool TMDFacturacion::EsEdicionObras()
{
    return EsNombreEjecutable(QStringLiteral("KELDAWIN.EXE"));
}

TImporte TMDFacturacion::CalculaImporteRetencionObra(int NumeroFactura)
{
    if (!EsEdicionObras())
        return {};
    // The argument is matched against NumeroFacturaReal, while the totals are keyed by FACTROB's
    // own NumeroFactura, so the number is translated first. No match gives an empty amount.
    const QVariant obra =
        Valor(QStringLiteral("SELECT NumeroFactura FROM FACTROB WHERE NumeroFacturaReal = ?"), {NumeroFactura});
    return obra.isNull() ? TImporte() : CalculaTotalesFacturaObra(obra.toInt())[kRetencion];
}

TTotalesObra TMDFacturacion::CalculaTotalesFacturaObra(int NumeroFactura, bool DecimalesPrograma)
{
    TTotalesObra t{};
    const TSqlResult cab = Ejecutar(
        QStringLiteral("SELECT CodigoObra, CodigoMoneda, DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion, "
                       "CoeficienteRevision, GastosGenerales, SoloGastosGenerales, SoloBeneficioIndustrial, "
                       "Retencion, PorcentajeIRPF FROM FACTROB WHERE NumeroFactura = ?"),
        {NumeroFactura});
    if (!cab.ok || cab.rows.isEmpty())
        return t;
    // The columns are read by position, so f[0] to f[11] follow the order of the SELECT; a column
    // added in the middle shifts the later indexes.
    const QVector<QVariant>& f = cab.rows[0];
    const int decimales = DecimalesPrograma ? TModuloDatos::DecimalesMonedaBase : DecimalesMoneda(f[1].toInt());
    const auto R = [decimales](const TImporte& x) { return x.Redondeado(decimales); };
    const TSqlResult generales = Ejecutar(
        QStringLiteral("SELECT TOP 1 DtosCascadaVenta, IVARgoFinanciacionVenta FROM PARAGENE ORDER BY IdRegistro"));
    // Without a settings row both answers are empty: discounts then run in cascade, and the
    // finance surcharge stays out of the taxable base.
    const auto general = [&generales](int columna) {
        return generales.rows.isEmpty() ? QString() : generales.rows[0][columna].toString().trimmed();
    };

    std::vector<TGrupo> grupos;
    const TSqlResult lineas = Ejecutar(QStringLiteral("SELECT Importe, PorcentajeIVA, PorcentajeRgo FROM LFACTROB "
                                                      "WHERE NumeroFactura = ? ORDER BY Linea"),
                                       {NumeroFactura});
    for (const auto& l : lineas.rows) {
        const TImporte importe = R(TImporte::DeVariant(l[0])), iva = TImporte::DeVariant(l[1]),
                       rgo = TImporte::DeVariant(l[2]);
        // Adds up the rounded line amounts before any discount. This same sum later selects the
        // coefficient's band.
        t[kSumaLineas] += importe;
        // Both rates must match, so two lines at the same IVA but with a different rgo form
        // separate groups.
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupo& x) { return x.iva == iva && x.rgo == rgo; });
        if (g == grupos.end() && int(grupos.size()) < kMaxGrupos)
            g = grupos.insert(grupos.end(), TGrupo{iva, rgo, {}});
        if (g != grupos.end())
            g->base += importe;
    }

    const bool cascada = general(0) != QLatin1String("NO");
    const bool rgoConIVA = general(1) == QLatin1String("SI");
    const TImporte tasas[3] = {TImporte::DeVariant(f[2]), TImporte::DeVariant(f[3]), TImporte::DeVariant(f[4])};
    const TSqlResult obra = Ejecutar(QStringLiteral("SELECT LlevaCoeficienteRevision, LlevaCoeficiente, LlevaGG FROM "
                                                    "OBRA WHERE Codigo = ?"),
                                     {f[0]});
    // One coefficient serves the whole invoice: the band is found by the sum of all the lines, not
    // by each group's base.
    const TImporte coeficiente = TImporte::DeVariant(
        Valor(QStringLiteral("SELECT Coeficiente FROM COEFICOB WHERE DesdeBase <= ? AND "
                             "HastaBase >= ?"),
              {t[kSumaLineas].AVariant(), t[kSumaLineas].AVariant()}));
    const TImporte revision = TImporte::DeVariant(f[6]), gg = TImporte::DeVariant(f[7]),
                   soloGG = TImporte::DeVariant(f[8]), soloBI = TImporte::DeVariant(f[9]);
    const TImporte retencion = TImporte::DeVariant(f[10]), irpf = TImporte::DeVariant(f[11]);
    const bool hayObra = obra.ok && !obra.rows.isEmpty();
    const QString llevaGG = hayObra ? obra.rows[0][2].toString().trimmed() : QString();

    for (TGrupo& g : grupos) {
        // Keeps the base before discounts. With 1000 and rates of 10 and 5, cascade takes 100 and
        // then 45, leaving 855; without it both come off 1000, 100 and 50, leaving 850.
        TImporte inicial = g.base;
        for (int i = 0; i < 3; ++i) {
            const TImporte dto = R((cascada ? g.base : inicial).Porcentaje(tasas[i]));
            t[kDtoComercial + i] += dto;
            g.base -= dto;
        }
        const TImporte rgo = R(g.base.Porcentaje(TImporte::DeVariant(f[5])));
        t[kRgoFinanciacion] += rgo;
        // The surcharge is added up in its own position in either case, but it raises the base,
        // and with it the taxes and the total, only under this setting.
        if (rgoConIVA)
            g.base += rgo;
        if (hayObra) {
            // The revision is a factor, not a percentage: 1.05 on a base of 1000 adds 50. Zero
            // means no revision and must be skipped, since multiplying by it would cancel the
            // base.
            if (EsSI(TextoValorRecortado(obra.rows[0][0])) && !revision.EsCero()) {
                const TImporte importe = R(revision * g.base - g.base);
                t[kRevision] += importe;
                g.base += importe;
            }
            // Works on the base already raised by the revision, so the order of the two blocks
            // decides the amounts: after 1050, a coefficient of 1.1 adds 105, not 100.
            if (EsSI(TextoValorRecortado(obra.rows[0][1])) && !coeficiente.EsCero()) {
                const TImporte importe = R(coeficiente * g.base - g.base);
                t[kCoeficiente] += importe;
                g.base += importe;
            }
            // Collected apart and added to the base at the end, so that expenses and profit are
            // both taken from the same base: 13 and 6 on 1000 give 130 and 60, and the base
            // becomes 1190.
            TImporte gastos;
            const auto sumar = [&](int posicion, const TImporte& tasa) {
                const TImporte importe = R(g.base.Porcentaje(tasa));
                t[posicion] += importe;
                gastos += importe;
            };
            if (llevaGG == QLatin1String("Gastos G. y Bº.Industrial") && !gg.EsCero())
                sumar(kGastosYBeneficio, gg);
            if ((llevaGG == QLatin1String("Bº Industrial") || llevaGG == QLatin1String("G.G. y B.I. Separados")) &&
                !soloBI.EsCero())
                sumar(kBeneficioIndustrial, soloBI);
            if ((llevaGG == QLatin1String("Gastos Generales") || llevaGG == QLatin1String("G.G. y B.I. Separados")) &&
                !soloGG.EsCero())
                sumar(kGastosGenerales, soloGG);
            g.base += gastos;
            // Both withholdings are taken from the finished base of the group, before taxes, and
            // only when the work exists in OBRA.
            t[kRetencion] += R(g.base.Porcentaje(retencion));
            t[kIRPF] += R(g.base.Porcentaje(irpf));
        }
    }
    for (int n = 0; n < int(grupos.size()); ++n) {
        const TImporte iva = R(grupos[n].base.Porcentaje(grupos[n].iva));
        // The two taxes are rounded separately for each group and then added, so the total agrees
        // with the rounded amounts shown per rate.
        t[kImpuestos] += iva + R(grupos[n].base.Porcentaje(grupos[n].rgo));
        t[kSumaBases] += grupos[n].base;
        // Every group counts in the sums, but only the first three, in order of their first line,
        // have positions of their own.
        if (n < 3) {
            t[kBase1 + n] = grupos[n].base;
            t[kPorcentajeIVA1 + n] = grupos[n].iva;
            t[kImporteIVA1 + n] = iva;
        }
    }
    if (hayObra) {
        t[kPorcentajeRetencion] = retencion;
        t[kPorcentajeIRPF] = irpf;
    }
    t[kTotal] = t[kSumaBases] + t[kImpuestos];
    // The withholdings are reported in their positions in any case; this setting decides only
    // whether they also lower the total.
    if (EsSI(TextoValorRecortado(Valor(
            QStringLiteral("SELECT TOP 1 DtoRetencionFactura FROM PARAOBRA ORDER BY IdRegistro")))))
        t[kTotal] -= t[kRetencion] + t[kIRPF];
    return t;
}

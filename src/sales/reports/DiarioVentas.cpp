/*
 * Reads the invoices of a selection and turns them into the sales journal and its summary of
 * bases. FacturasDiarioVentas keeps the amounts in each invoice's own currency; conversion happens
 * later, in LineaDiarioVentas and ResumenBasesDiario, through the shared TConversionDiario. The
 * summary calls LineaDiarioVentas for the withholding and amount payable and shares those figures
 * out over its rows, so that both listings agree. The database is needed just for the first step,
 * and the other two work on the invoices already read.
 */
#include "sales/reports/DiarioVentas.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <map>
#include <tuple>

namespace
{
// Column positions in kSelectDiarioVentas, in the same order. The customer's columns come from a
// left join and are null when the customer does not exist.
enum ColumnaDiarioVentas {
    kDvFactura,
    kDvFecha,
    kDvCliente,
    kDvCambio,
    kDvNombre,
    kDvRazonSocial,
    kDvCIF,
    kDvOrigen,
    kDvRetencion,
    kDvExisteCliente,
    kDvNombreCliente,
    kDvRazonSocialCliente,
    // First of the fifteen tax columns, five for each of the three bases. It must stay last here,
    // because the columns after it are reached by arithmetic and have no names of their own.
    kDvBases
};
// Then, for k = 1..3: base, VAT rate, VAT, surcharge rate, surcharge.
const char* const kSelectDiarioVentas =
    "SELECT F.NumeroFactura, F.Fecha, F.CodigoCliente, F.Cambio, F.Nombre, F.RazonSocial, F.CIF, "
    "F.Origen, "
    "F.ImporteRetencionIRPF, C.Codigo, C.Nombre, C.RazonSocial, "
    "F.BaseImponible1, F.PorcentajeIVA1, F.ImporteIVA1, F.PorcentajeRgo1, F.ImporteRgo1, "
    "F.BaseImponible2, F.PorcentajeIVA2, F.ImporteIVA2, F.PorcentajeRgo2, F.ImporteRgo2, "
    "F.BaseImponible3, F.PorcentajeIVA3, F.ImporteIVA3, F.PorcentajeRgo3, F.ImporteRgo3 FROM "
    "FACTURA F ";

// The origins in the order the listing tests them, with their boxes.
QStringList OrigenesDiarioVentas(const TSeleccionDiarioVentas& S)
{
    // The texts are compared with F.Origen in the statement, so they must match the stored values
    // letter for letter.
    const std::pair<bool, const char*> origenes[] = {
        {S.ListarNacionales, "Nacional"},
        {S.ListarIntracomunitarias, "Intracomunitario"},
        {S.ListarExtracomunitarias, "Extracomunitario"},
        {S.ListarExtracomunitariasSP, "Extracomunitario SP"},
        {S.ListarInversionSP, "Inversion SP"},
        {S.ListarIntracomunitariasSP, "Intracomunitario SP"},
        {S.ListarPlazaExenta, "Plaza-Exenta"},
        {S.ListarREGE, "REGE"}};
    QStringList lista;
    for (const auto& [marcado, origen] : origenes)
        if (marcado)
            lista << QString::fromUtf8(origen);
    return lista;
}

// Builds the statement and hands back its bound values, which must be in the order of the markers.
// Conditions and values are therefore added together through w.
QString SqlDiarioVentas(const TSeleccionDiarioVentas& S, TModuloDatos* Modulo,
                        QVariantList& Valores)
{
    TCondicionesListadoVentas w;
    w.Entero(QStringLiteral("F.NumeroFactura"), S.DesdeNumeroFactura, S.HastaNumeroFactura);
    w.Fecha(QStringLiteral("F.Fecha"), S.DesdeFecha, S.HastaFecha);
    w.Fecha(QStringLiteral("dbo.fnTelvan_FechaUltimaOperacion(F.NumeroFactura, default)"),
            S.DesdeFechaUltimaOperacion, S.HastaFechaUltimaOperacion);
    w.Entero(QStringLiteral("F.CodigoCliente"), S.DesdeCodigoCliente, S.HastaCodigoCliente);
    w.Entero(QStringLiteral("F.CodigoAgente"), S.DesdeCodigoAgente, S.HastaCodigoAgente);
    w.Entero(QStringLiteral("F.CodigoResponsableCuenta"), S.DesdeCodigoResponsableCuenta,
             S.HastaCodigoResponsableCuenta);
    if (S.ExcluirNoComputables)
        w.SinNoComputables(
            QStringLiteral("NC.NumeroFacturaRectificada = CAST(F.NumeroFactura AS VARCHAR(20))"),
            S.DesdeFecha, S.HastaFecha);
    // With no origin ticked no origin condition is added: the ranges decide.
    const QStringList origenes = OrigenesDiarioVentas(S);
    // One marker is written for each ticked origin, and the values go in the same order: with two
    // boxes ticked the list has two markers and v has two texts.
    if (!origenes.isEmpty()) {
        QVariantList v;
        for (const QString& o : origenes)
            v << o;
        w.Agregar(QStringLiteral("F.Origen IN (") + MarcadoresLista(int(origenes.size())) +
                      QLatin1Char(')'),
                  v);
    }
    // An invoice that holds no mark is neither an advance nor cancelled.
    if (!S.ListarAnticipos)
        w.Agregar(QStringLiteral("(F.Anticipo IS NULL OR F.Anticipo <> ?)"),
                  {QStringLiteral("SI")});
    // In SQL a comparison with NULL is not true, so a plain <> would drop the invoices with no
    // state; the IS NULL test keeps them.
    if (!S.ListarAnuladas)
        w.Agregar(QStringLiteral("(F.Situacion IS NULL OR F.Situacion <> ?)"),
                  {QStringLiteral("Anulada")});
    QString join;
    // The module turns the chosen groups into a join and a condition over this statement's
    // columns. The join goes right after FACTURA F, so it can use that alias but not C, which is
    // joined later.
    if (Modulo && !S.RangosGruposAnalisis.trimmed().isEmpty()) {
        QString where;
        Modulo->AsignaCondicionesSQLGA(
            S.RangosGruposAnalisis,
            QStringLiteral("CLIENTE=F.CodigoCliente\r\nAGENTE=F.CodigoAgente"), join, where);
        if (!where.trimmed().isEmpty())
            w.Agregar(where.trimmed());
    }
    // Read once the last condition has been added, so that no value is left out.
    Valores = w.Valores();
    return w.Con() + QLatin1String(kSelectDiarioVentas) + join +
           QStringLiteral(" LEFT JOIN CLIENTE C ON C.Codigo = F.CodigoCliente WHERE ") + w.Sql() +
           QStringLiteral(" ORDER BY F.NumeroFactura, F.Fecha");
}

// Falls back from one name to the next while the text is empty. The customer's code, null when the
// join found nobody, guards the last step; without a customer the result is just the code and the
// dash, as in "12 - ".
QString NombreDiarioVentas(const QVector<QVariant>& f)
{
    QString nombre = f[kDvRazonSocial].toString();
    if (nombre.isEmpty())
        nombre = f[kDvNombre].toString();
    if (nombre.isEmpty() && !f[kDvExisteCliente].isNull()) {
        nombre = f[kDvRazonSocialCliente].toString();
        if (nombre.isEmpty())
            nombre = f[kDvNombreCliente].toString();
    }
    return QString::number(f[kDvCliente].toLongLong()) + QStringLiteral(" - ") + nombre;
}

// An amount of the invoice in the listing's currency.
struct TConversionDiario {
    double cambio;
    // When true the amount is returned untouched, neither converted nor rounded, and the rate is
    // not used.
    bool original;
    TImporte operator()(const TImporte& v) const
    {
        if (original)
            return v;
        // Uses the global ModuloDatos, as the callers receive no module. Without it the amount is
        // multiplied by the rate and rounded to two decimals, a rate of 0 counting as 1: 100 at
        // 1.1 gives 110, and 100 at 0 gives 100.
        return ModuloDatos
                   ? TImporte::DeDouble(ModuloDatos->ValorAlCambio(v.ADouble(), cambio))
                   : TImporte::DeDouble(v.ADouble() * (cambio == 0 ? 1 : cambio)).Redondeado(2);
    }
};

QString FechasTituloDiario(const TSeleccionDiarioVentas& S)
{
    return QStringLiteral(" (") + rutinas::FechaHoraATexto(InicioDia(S.DesdeFecha)) +
           QStringLiteral(" - ") + rutinas::FechaHoraATexto(InicioDia(S.HastaFecha)) +
           QLatin1Char(')');
}
} // namespace

// An empty list can mean a failed read or no invoices. Error is written on failure and not cleared
// here, so the caller should pass it empty to tell the two apart.
QVector<TFacturaDiarioVentas> FacturasDiarioVentas(TSqlConnection& Conexion,
                                                   const TSeleccionDiarioVentas& S,
                                                   TModuloDatos* Modulo, QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlDiarioVentas(S, Modulo, valores), valores);
    QVector<TFacturaDiarioVentas> facturas;
    if (!r.ok) {
        Error = r.error;
        return facturas;
    }
    facturas.reserve(r.rows.size());
    for (const auto& f : r.rows) {
        TFacturaDiarioVentas d;
        d.NumeroFactura = f[kDvFactura].toLongLong();
        d.Fecha = SqlDateTimeArgument(f[kDvFecha]);
        d.CodigoCliente = f[kDvCliente].toLongLong();
        d.Cambio = f[kDvCambio].toDouble();
        d.Nombre = NombreDiarioVentas(f);
        d.CIF = f[kDvCIF].toString();
        d.Origen = f[kDvOrigen].toString();
        d.Retencion = TImporte::DeVariant(f[kDvRetencion]);
        for (int k = 0; k < 3; ++k) {
            // Each base takes five columns in a row. With kDvBases at 12, the second base (k = 1)
            // starts at 17: base 17, VAT rate 18, VAT 19, surcharge rate 20, surcharge 21.
            const int c = kDvBases + 5 * k;
            d.Bases[k] = TImporte::DeVariant(f[c]);
            d.PorcentajesIVA[k] = f[c + 1].toDouble();
            d.ImportesIVA[k] = TImporte::DeVariant(f[c + 2]);
            d.PorcentajesRgo[k] = f[c + 3].toDouble();
            d.ImportesRgo[k] = TImporte::DeVariant(f[c + 4]);
        }
        facturas.append(d);
    }
    return facturas;
}

// Works out the totals in the invoice's currency and then its tax rows. For a base of 100 with VAT
// of 21, a surcharge of 5.2 and a withholding of 15, the total is 126.2 and the amount payable
// 111.2; the rows are 100 with 21 and 100 with 5.2.
TLineaDiarioVentas LineaDiarioVentas(const TFacturaDiarioVentas& F, bool EnMonedaOriginal)
{
    const TConversionDiario conv{F.Cambio, EnMonedaOriginal};
    TLineaDiarioVentas l;
    TImporte total;
    for (int k = 0; k < 3; ++k)
        total += F.Bases[k] + F.ImportesIVA[k] + F.ImportesRgo[k];
    // The subtraction is done before converting, so the amount payable goes through one conversion
    // and one rounding.
    l.APagar = conv(total - F.Retencion);
    l.Retencion = conv(F.Retencion);
    l.Total = conv(total);
    // Three bases give at most two rows each, so six is reached at the very end and the size tests
    // never cut a row off.
    for (int k = 0; k < 3 && l.Filas.size() < 6; ++k) {
        // A slot with no base gets no row, though its VAT and surcharge are already in the total
        // above.
        if (F.Bases[k].EsCero())
            continue;
        const TImporte base = conv(F.Bases[k]);
        l.Filas.append({base, conv(F.ImportesIVA[k]), F.PorcentajesIVA[k]});
        // Added once per base even when a surcharge row repeats it; otherwise a base of 100 with
        // surcharge would count as 200 in the totals.
        l.SumaBases += base;
        l.SumaCuotas += l.Filas.last().Cuota;
        if (F.PorcentajesRgo[k] != 0 && l.Filas.size() < 6) {
            l.Filas.append({base, conv(F.ImportesRgo[k]), F.PorcentajesRgo[k]});
            l.SumaCuotas += l.Filas.last().Cuota;
        }
    }
    return l;
}

// Adds the invoices up by origin, VAT rate and surcharge rate. Filas is filled at the end, so a
// cancelled run leaves it empty.
bool ResumenBasesDiario(const QVector<TFacturaDiarioVentas>& Facturas, bool EnMonedaOriginal,
                        QVector<TFilaResumenBases>& Filas, const std::function<bool()>& Cancelado)
{
    Filas.clear();
    std::map<std::tuple<QString, QString, QString>, TFilaResumenBases> filas;
    for (const TFacturaDiarioVentas& f : Facturas) {
        if (Cancelado && Cancelado())
            return false;
        const TConversionDiario conv{f.Cambio, EnMonedaOriginal};
        // Gives the withholding and amount payable exactly as the journal shows them, already in
        // the listing's currency; these are the figures shared out below.
        const TLineaDiarioVentas diario = LineaDiarioVentas(f, EnMonedaOriginal);
        QList<TImporte> bases, brutos;
        TImporte sumaBases, sumaNetos;
        // Maps a position in the lists back to the invoice's slot, since empty bases are skipped:
        // with the first and third bases in use it holds 0 and 2, and bases[1] belongs to slot 2.
        QList<int> usadas;
        for (int k = 0; k < 3; ++k)
            if (!f.Bases[k].EsCero()) {
                usadas << k;
                bases << f.Bases[k];
                sumaBases += f.Bases[k];
            }
        // The withholding spreads over the rows by their bases; what is payable, the journal's
        // figure, by what each row leaves once its share of the withholding is taken.
        const QList<TImporte> retencionesOriginales =
            f.Retencion.RepartirProporcional(bases, sumaBases, 2);
        // The same weights share out the withholding in the listing's currency. The weights may
        // stay in the invoice's currency because just their proportions count. A withholding of 60
        // over bases of 100 and 300 gives 15 and 45.
        const QList<TImporte> retenciones =
            diario.Retencion.RepartirProporcional(bases, sumaBases, 2);
        for (qsizetype i = 0; i < usadas.size(); ++i) {
            const int k = usadas[i];
            // Uses the withholding in the invoice's currency, like the other terms. Going on with
            // VAT of 21 and 30, the rows weigh 100 + 21 - 15 = 106 and 300 + 30 - 45 = 285, and an
            // amount payable of 391 splits into exactly those.
            brutos << f.Bases[k] + f.ImportesIVA[k] + f.ImportesRgo[k] - retencionesOriginales[i];
            sumaNetos += brutos.last();
        }
        const QList<TImporte> pagos = diario.APagar.RepartirProporcional(brutos, sumaNetos, 2);
        for (qsizetype i = 0; i < usadas.size(); ++i) {
            const int k = usadas[i];
            // The first use of a key creates its row with zero amounts. Rates enter the key as
            // rounded text, so 21 and 21.004 both become "21" and share a row.
            TFilaResumenBases& r = filas[{f.Origen, TextoTasaDiario(f.PorcentajesIVA[k]),
                                          TextoTasaDiario(f.PorcentajesRgo[k])}];
            r.Origen = f.Origen;
            r.PorcentajeIVA = TextoTasaDiario(f.PorcentajesIVA[k]);
            r.PorcentajeRgo = TextoTasaDiario(f.PorcentajesRgo[k]);
            r.BaseImponible += conv(f.Bases[k]);
            r.ImporteIVA += conv(f.ImportesIVA[k]);
            r.ImporteRgo += conv(f.ImportesRgo[k]);
            // Worked out again from the running sums, so it is assigned and not added.
            r.Cuota = r.ImporteIVA + r.ImporteRgo;
            r.ImporteRetencionIRPF += retenciones[i];
            r.TotalAPagar += pagos[i];
        }
    }
    // The map is walked in key order and the rates are text in it, so "10" comes before "4".
    for (const auto& [clave, fila] : filas)
        Filas.append(fila);
    return true;
}

// Rounds first, then writes the shortest form without trailing zeros: 5.20 gives "5,2" and 21
// gives "21". Changing this format also changes which rates the summary groups together.
QString TextoTasaDiario(double Tasa)
{
    return QString::number(Redondear(2, Tasa), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TituloDiarioVentas(const TSeleccionDiarioVentas& S)
{
    return QStringLiteral("Listado del Diario de Ventas") + FechasTituloDiario(S);
}

QString TituloResumenBasesDiario(const TSeleccionDiarioVentas& S)
{
    return QStringLiteral("Resumen de Bases del Diario de Ventas") + FechasTituloDiario(S);
}

/*
 * Builds the rows of a work order's valuation, planned against real amounts, in sections for
 * bought, external and internal units and for dependent orders, with a grand total at the end.
 * Filas runs the sections asked for in a fixed order; each appends its rows to the shared m_filas
 * through Valor and Texto and adds its amounts to its own totals. The unit sections read plan and
 * real sums in one statement, which Leer splits by its first column, while the dependent orders
 * are read in chunks. Since m_filas is emptied at the start of Filas, the row order is simply the
 * order of the calls.
 */
#include "production/workorders/ValoracionOT.h"

#include "platform/base/Reloj.h"
#include "platform/db/SqlListas.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/TMDFabricacion.h"

#include <QHash>

#include <algorithm>
#include <QSet>

using namespace fabricacion;

namespace
{

// Unit codes and destinations compare as the database compares them: without case.
QString Clave(const QVariant& v)
{
    // Keys have to be folded on both sides: whoever looks up in Sumas must fold the code too, or a
    // unit written in another case would show a real amount of 0.
    return TextoValor(v).toCaseFolded();
}

// A unit's planned values (branch 0) and real sums by unit (branch 1) of one statement; the
// units in their order, the sums keyed by Clave.
struct TUnidadesYSumas
{
    struct TUnidad
    {
        QString Unidad, Descripcion, Tipo;
        double Prevista = 0;
    };
    QList<TUnidad> Unidades;
    // Holds sums for codes that may not be among Unidades; those under the empty key are the parts
    // booked without a unit.
    QHash<QString, double> Sumas;
};

// Expects five columns: branch, code, description, type and amount. The units keep the order of
// the rows, so the statement's ORDER BY decides the order in which they are listed.
TUnidadesYSumas Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TUnidadesYSumas r;
    const TSqlResult q = c.Execute(Sql, Valores);
    for (const auto& f : q.rows) {
        // Adds instead of assigning, so that groups whose codes differ only in case end up
        // together: a1 with 10 and A1 with 5 give 15.
        if (f[0].toInt() == 1)
            r.Sumas[Clave(f[1])] += NumeroValor(f[4]);
        else
            r.Unidades << TUnidadesYSumas::TUnidad{TextoValor(f[1]), TextoValor(f[2]), TextoValorRecortado(f[3]),
                                                   NumeroValor(f[4])};
    }
    return r;
}

} // namespace

TValoracionOT::TValoracionOT(TMDFabricacion& Fabricacion) : m_fabricacion(Fabricacion) {}

// The second field tells rows with figures from the plain text rows of Texto. Control marks a row
// that repeats amounts of other rows, so such rows must not be added up again.
void TValoracionOT::Valor(const QString& Descripcion, double Prevista, double Real, bool Control)
{
    m_filas << TFilaValoracionOT{Descripcion, true, Prevista, Real, Control};
}

// Used for section headings and, called without a text, for the separating row that ends each
// section.
void TValoracionOT::Texto(const QString& Descripcion)
{
    m_filas << TFilaValoracionOT{Descripcion, false, 0, 0, false};
}

QList<TFilaValoracionOT> TValoracionOT::Filas(int NumeroOrden, const TOpcionesValoracionOT& o)
{
    // Without this, a second call on the same object would return the rows of the first one as
    // well.
    m_filas.clear();
    TTotales com, ext, in, dep;
    if (o.Comerciales)
        Comerciales(NumeroOrden, o.Detalle, com);
    if (o.Externas)
        Externas(NumeroOrden, o.Detalle, ext);
    if (o.Internas)
        Internas(NumeroOrden, o, in);
    if (o.Dependientes)
        Dependientes(NumeroOrden, o.Detalle, dep);
    // Adds only the sections that were run: with Externas off, the order's total leaves out
    // external work, planned and real.
    Valor(QStringLiteral("Total de la ORDEN"), com.Prevista + ext.Prevista + in.Prevista + dep.Prevista,
          com.Real + ext.Real + in.Real + dep.Real);
    return m_filas;
}

// Detalle only governs the rows shown. The amounts are added to the totals either way, so the
// total row is the same with and without detail.
void TValoracionOT::Comerciales(int Orden, bool Detalle, TTotales& t)
{
    if (Detalle)
        Texto(QStringLiteral("Unidades Comerciales:"));
    const TUnidadesYSumas u = Leer(
        m_fabricacion.Conexion(),
        QStringLiteral("SELECT 0, Unidad, Descripcion, NULL, Importe FROM UDADCOM WHERE NumeroOrden = ? UNION ALL "
                       "SELECT 1, Unidad, NULL, NULL, SUM(Importe) FROM PARTMATF WHERE NumeroOrden = ? GROUP BY Unidad "
                       "ORDER BY 1, 2"),
        {Orden, Orden});
    for (const auto& x : u.Unidades) {
        // A unit with an empty code gets 0 because the sum under the empty key is counted further
        // down as parts without a unit; taking it here too would count it twice.
        const double real = x.Unidad.isEmpty() ? 0 : u.Sumas.value(x.Unidad.toCaseFolded());
        if (Detalle)
            Valor(QStringLiteral("    ") + x.Descripcion, x.Prevista, real);
        t.Prevista += x.Prevista;
        t.Real += real;
    }
    // Material parts not tied to a unit have a real cost but no plan. They get a row of their own
    // only when their sum is not zero.
    const double sueltos = u.Sumas.value(QString());
    if (sueltos != 0) {
        if (Detalle)
            Valor(QStringLiteral("    Partes no vinculados a Ud.Comrciales"), 0, sueltos);
        t.Real += sueltos;
    }
    Valor(QStringLiteral("   Total Unidades Comerciales"), t.Prevista, t.Real);
    Texto();
}

// Planned amounts are keyed by unit, but receipts are grouped by destination, so the two branches
// of the statement do not share a code.
void TValoracionOT::Externas(int Orden, bool Detalle, TTotales& t)
{
    if (Detalle)
        Texto(QStringLiteral("Unidades Externas:"));
    // A receipt with a rate counts at that rate; one without (0), as it stands.
    const TUnidadesYSumas u = Leer(
        m_fabricacion.Conexion(),
        QStringLiteral("SELECT 0, Unidad, Descripcion, NULL, (COALESCE(PrecioTrabajos, 0) + COALESCE(PrecioMateriales, "
                       "0)) * Cantidad FROM UDADEXT WHERE NumeroOrden = ? UNION ALL SELECT 1, L.Destino, NULL, NULL, "
                       "SUM(CASE WHEN E.Cambio <> 0 THEN L.Importe * E.Cambio WHEN E.Cambio = 0 THEN L.Importe END) "
                       "FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = E.NumeroRegistro WHERE L.Destino LIKE ? "
                       "ESCAPE '\\' GROUP BY L.Destino ORDER BY 1, 2"),
        {Orden, PatronUnidades("UE:", Orden)});
    for (const auto& x : u.Unidades) {
        // The unit's destination is rebuilt and folded to reach its sum, as Leer keyed the
        // receipts by their folded destination.
        const double real = u.Sumas.value(DestinoUnidad("UE:", Orden, x.Unidad).toCaseFolded());
        if (Detalle)
            Valor(QStringLiteral("    ") + x.Descripcion, x.Prevista, real);
        t.Prevista += x.Prevista;
        t.Real += real;
    }
    Valor(QStringLiteral("   Total Unidades Externas"), t.Prevista, t.Real);
    Texto();
}

// Lists the internal units, where a control unit shows the sum of the units it covers.
// OperacionesDependientes decides whether the other units are listed too.
void TValoracionOT::Internas(int Orden, const TOpcionesValoracionOT& o, TTotales& t)
{
    if (o.Detalle)
        Texto(QStringLiteral("Unidades Internas:"));
    const bool gastos = EsSI(TextoValorRecortado(m_fabricacion.Parametro(QStringLiteral("IncluirGastosEnCostes"))));
    const TRangoFechas rango = RangoFechas(QStringLiteral("P.Fecha"), DesdeSinFechas(), HastaSinFechas());
    // The order is bound twice, once for the units and once for the parts; the range's values
    // follow, as its condition comes last in the statement.
    QVariantList valores{Orden, Orden};
    valores << rango.Valores;
    const TUnidadesYSumas u = Leer(
        m_fabricacion.Conexion(),
        QStringLiteral("SELECT 0, Unidad, Descripcion, TipoOperacion, Tiempo * Tarifa FROM UDADINT WHERE NumeroOrden = "
                       "? UNION ALL SELECT 1, P.Unidad, NULL, NULL, SUM(") +
            CosteParteSQL(gastos) +
            QStringLiteral(") FROM PARTEF P LEFT OUTER JOIN ORDENF O ON P.NumeroOrden = O.NumeroOrden WHERE "
                           "P.NumeroOrden = ?") +
            rango.Condicion + QStringLiteral(" GROUP BY P.Unidad ORDER BY 1, 2"),
        valores);
    // The plan by folded code, gathered before the main loop because a control unit comes before
    // the units it covers and needs their amounts already.
    QHash<QString, double> prevista;
    for (const auto& x : u.Unidades)
        prevista[x.Unidad.toCaseFolded()] += x.Prevista;
    // The dependents cost another read of the order's units, which is spared when there is no
    // control unit.
    const bool hayControl = std::any_of(u.Unidades.cbegin(), u.Unidades.cend(), [](const auto& x) {
        return x.Tipo.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0;
    });
    const QHash<QString, QStringList> dependientes =
        hayControl ? m_fabricacion.DependientesUnidadesControl(Orden) : QHash<QString, QStringList>();
    for (const auto& x : u.Unidades) {
        const bool control = x.Tipo.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0;
        double plan = x.Prevista, real = x.Unidad.isEmpty() ? 0 : u.Sumas.value(x.Unidad.toCaseFolded());
        // With control unit 010 covering 020 (planned 100, real 80) and 030 (planned 50, real 60),
        // the row of 010 shows 150 and 140. The section's total is also 150 and 140, since only
        // the else branch adds to it; adding 010 as well would double both.
        if (control) {
            // A control unit sums up the units it covers, which count by themselves.
            plan = real = 0;
            for (const QString& d : dependientes.value(x.Unidad)) {
                plan += prevista.value(d.toCaseFolded());
                real += u.Sumas.value(d.toCaseFolded());
            }
        } else {
            t.Prevista += plan;
            t.Real += real;
        }
        // Without OperacionesDependientes only control units get a row, although the units left
        // out still count in the total.
        if (o.Detalle && (control || o.OperacionesDependientes))
            Valor((control ? QStringLiteral("     -> ") : QStringLiteral("    ")) + x.Descripcion, plan, real, control);
    }
    const double sueltos = u.Sumas.value(QString());
    if (sueltos != 0) {
        if (o.Detalle)
            Valor(QStringLiteral("    Partes no vinculados a Ud.Internas"), 0, sueltos);
        t.Real += sueltos;
    }
    Valor(QStringLiteral("   Total Unidades Internas"), t.Prevista, t.Real);
    Texto();
}

// Values each dependent order in a single row, without going into its units. The figures are
// collected in hashes by order number and the rows written at the end.
void TValoracionOT::Dependientes(int Orden, bool Detalle, TTotales& t)
{
    if (Detalle)
        Texto(QStringLiteral("Ordenes Dependientes:"));
    QList<int> ordenes;
    const QStringList hijas = m_fabricacion.GetOTHijas(Orden).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Starts at 1, so the first entry of the list is passed over: 10|11|12 gives orders 11 and 12.
    for (qsizetype i = 1; i < hijas.size(); ++i)
        ordenes << hijas[i].toInt();
    // The rules of CalculaCostesOT over the whole list: planned of every period, real of this
    // one, external receipts as they stand.
    const QDate desde(1990, 1, 1), hasta(Reloj::Hoy().year(), 12, 31);
    const bool gastos = EsSI(TextoValorRecortado(m_fabricacion.Parametro(QStringLiteral("IncluirGastosEnCostes"))));
    TSqlConnection& c = m_fabricacion.Conexion();
    QHash<int, QString> textos;
    QHash<int, double> plan, real;
    // A set for the membership test made on each receipt row below, which would otherwise walk the
    // whole list every time.
    const QSet<int> lista(ordenes.cbegin(), ordenes.cend());
    for (const QVariantList& trozo : TrozosLista(ordenes)) {
        const TListaLigada l = ListaLigada(c, trozo, QStringLiteral("integer"));
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT O.NumeroOrden, O.Descripcion, A.Codigo, A.Descripcion, "
                           "(SELECT SUM(Importe) FROM UDADCOM C WHERE C.NumeroOrden = O.NumeroOrden), "
                           "(SELECT SUM(Tiempo * Tarifa) FROM UDADINT I WHERE I.NumeroOrden = O.NumeroOrden AND "
                           "I.TipoOperacion <> 'Control'), "
                           "(SELECT SUM((COALESCE(PrecioTrabajos, 0) + COALESCE(PrecioMateriales, 0)) * Cantidad) FROM "
                           "UDADEXT X WHERE X.NumeroOrden = O.NumeroOrden) FROM ORDENF O LEFT OUTER JOIN ARTICULO A ON "
                           "A.Codigo = O.CodigoArticulo WHERE O.NumeroOrden") +
                l.Condicion,
            l.Valores);
        for (const auto& f : r.rows) {
            const int n = f[0].toInt();
            const QString descripcion = TextoValor(f[1]);
            // The label takes the order's own description and falls back on its article only when
            // that is empty. The article is joined by LEFT OUTER JOIN so that an order without one
            // still gets its row and its plan.
            QString texto = QStringLiteral("    OF ") + QString::number(n);
            if (!descripcion.isEmpty())
                texto += QLatin1Char(' ') + descripcion;
            else if (!f[2].isNull())
                texto += QStringLiteral(" · Art. ") + TextoValor(f[2]) + QLatin1Char(' ') + TextoValor(f[3]);
            textos[n] = texto;
            plan[n] = NumeroValor(f[4]) + NumeroValor(f[5]) + NumeroValor(f[6]);
        }
        const TRangoFechas materiales = RangoFechas(QStringLiteral("Fecha"), desde, hasta);
        const TRangoFechas partes = RangoFechas(QStringLiteral("P.Fecha"), desde, hasta);
        // The list's values are bound twice, once for each half of the union, each time followed
        // by the dates of that half.
        QVariantList valores = l.Valores;
        valores << materiales.Valores << l.Valores << partes.Valores;
        // An order can come back in two rows, materials and labour, which are added below. UNION
        // ALL keeps both even when they are equal: 50 and 50 make 100, where a plain UNION would
        // leave one row of 50.
        const TSqlResult s = c.Execute(
            QStringLiteral("SELECT NumeroOrden, SUM(Importe) FROM PARTMATF WHERE NumeroOrden") + l.Condicion +
                materiales.Condicion + QStringLiteral(" GROUP BY NumeroOrden UNION ALL SELECT P.NumeroOrden, SUM(") +
                CosteParteSQL(gastos) +
                QStringLiteral(") FROM PARTEF P LEFT OUTER JOIN ORDENF O ON P.NumeroOrden = O.NumeroOrden WHERE "
                               "P.NumeroOrden") +
                l.Condicion + partes.Condicion +
                QStringLiteral(" GROUP BY P.NumeroOrden"),
            valores);
        for (const auto& f : s.rows)
            real[f[0].toInt()] += NumeroValor(f[1]);
    }
    // Stays outside the chunk loop because it reads the receipts of all orders at once; inside,
    // every further chunk would add the same receipts again.
    if (!ordenes.isEmpty()) {
        // The receipts of every unit of those orders, the order read from the destination.
        const TRangoFechas rango = RangoFechas(QStringLiteral("E.Fecha"), desde, hasta);
        const TSqlResult r = c.Execute(QStringLiteral("SELECT L.Destino, SUM(L.Importe) FROM LENTRADA L JOIN ENTRADA E ON "
                                                      "L.NumeroRegistro = E.NumeroRegistro WHERE L.Destino LIKE 'UE:%'") +
                                           rango.Condicion + QStringLiteral(" GROUP BY L.Destino"),
                                       rango.Valores);
        for (const auto& f : r.rows) {
            const QString destino = TextoValor(f[0]);
            bool ok = false;
            // For the destination UE:12/030, dropping three characters leaves 12/030, and the part
            // before the slash is order 12.
            const int n = destino.mid(3).section(QLatin1Char('/'), 0, 0).toInt(&ok);
            // The slash must come after at least one character of the number, so UE:12 and UE:/030
            // are both ignored. Receipts of orders outside the list are read too and dropped here.
            if (ok && destino.indexOf(QLatin1Char('/')) > 3 && lista.contains(n))
                real[n] += NumeroValor(f[1]);
        }
    }
    // Walks the list rather than the hashes, which keeps the order of GetOTHijas. An order for
    // which no row was read still appears, labelled with its number alone and with a plan of 0.
    for (const int n : ordenes) {
        if (Detalle)
            Valor(textos.value(n, QStringLiteral("    OF ") + QString::number(n)), plan.value(n), real.value(n));
        t.Prevista += plan.value(n);
        t.Real += real.value(n);
    }
    Valor(QStringLiteral("   Total OF Dependientes"), t.Prevista, t.Real);
    Texto();
}

/*
 * Adds up invoices by month for one period and, when asked, a comparison period, in rows
 * classified by customer, agent, account manager, central or analysis group. One statement joins
 * both periods with UNION ALL, and its ORDER BY brings together the rows of an invoice that
 * belongs to several groups. The reading loop folds those rows into one invoice, finds its row by
 * prefix and code, and adds the converted amount to the month and the total. The rows are sorted
 * at the end, once their totals are complete. SELECT order, column enum and ORDER BY numbers
 * depend on one another.
 */
#include "sales/reports/FacturacionMensual.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <algorithm>
#include <map>

namespace
{
// Positions in kSelectFacturacionMensual, counted from 0. The ORDER BY of SqlFacturacionMensual
// counts from 1, so kFmGrupo, 17 here, is column 18 there.
enum ColumnaFacturacionMensual {
    kFmPeriodo,
    kFmFactura,
    kFmFecha,
    kFmFechaFinalPeriodo,
    kFmCliente,
    kFmNombre,
    kFmAgente,
    kFmResponsable,
    kFmCambio,
    kFmBruto,
    kFmBase1,
    kFmBase2,
    kFmBase3,
    kFmCentral,
    kFmNombreAgente,
    kFmNombreResponsable,
    kFmNombreCentral,
    kFmGrupo,
    kFmDescripcionGrupo
};

// %1 is the period number, which tells the two halves of the union apart. %2 and %3 are the group
// columns, or NULL when not classifying by group, so both halves have the same columns.
const char* const kSelectFacturacionMensual =
    "SELECT %1 AS Periodo, F.NumeroFactura, F.Fecha, F.FechaFinalPeriodo, F.CodigoCliente, "
    "F.Nombre, F.CodigoAgente, F.CodigoResponsableCuenta, F.Cambio, F.ImporteBruto, "
    "F.BaseImponible1, F.BaseImponible2, F.BaseImponible3, COALESCE(LC.Central, 0) AS Central, "
    "AG.Nombre AS NombreAgente, RC.Nombre AS NombreResponsable, CE.Nombre AS NombreCentral, "
    "%2 AS Grupo, %3 AS DescripcionGrupo FROM FACTURA F ";

// The customer's first purchasing central, as the invoicing module takes it.
const char* const kJoinsFacturacionMensual =
    " LEFT JOIN (SELECT CodigoCliente, MIN(Codigo) AS Central FROM LCENTRAL GROUP BY "
    "CodigoCliente) LC ON LC.CodigoCliente = F.CodigoCliente"
    " LEFT JOIN AGENTE AG ON AG.Codigo = F.CodigoAgente"
    " LEFT JOIN RESPCTA RC ON RC.Codigo = F.CodigoResponsableCuenta"
    " LEFT JOIN CENTRAL CE ON CE.Codigo = COALESCE(LC.Central, 0)";

// Every group of the category the customer has: one row of the invoice each, joined back in C++.
const char* const kJoinGrupoFacturacionMensual =
    " LEFT JOIN (SELECT T.ClaveTabla, G.Codigo, G.Descripcion FROM GRANTAB T JOIN GRANALIS G ON "
    "G.Codigo = T.GrupoAnalisis WHERE T.NombreTabla = ? AND G.CategoriaGrupo = ?) GA ON "
    "GA.ClaveTabla = CAST(F.CodigoCliente AS VARCHAR(50))";

// Decides whether the group join and its two values are added, so the SQL and its bound values
// follow the same test.
bool PorGrupo(const TSeleccionFacturacionMensual& S)
{
    return S.TipoClasificacion == QLatin1String("GrupoAnalisis");
}

// One period's selection: its dates, the ranges, cancelled invoices out, the non-computable
// notes of its own dates out when asked, the analysis-group ranges.
QString SelectPeriodo(const TSeleccionFacturacionMensual& S, int Periodo, const QDate& Desde,
                      const QDate& Hasta, const QString& Join, const QString& Where,
                      QString& Cte, QVariantList& ValoresCte, QVariantList& Valores)
{
    TCondicionesListadoVentas w;
    // The reading loop picks the month from this same date; the two choices must stay in step, or
    // an invoice could be selected by one date and counted under the month of another.
    w.Fecha(S.ConsiderarFechaPeriodoFacturacion ? QStringLiteral("F.FechaFinalPeriodo")
                                                : QStringLiteral("F.Fecha"),
            Desde, Hasta);
    w.Entero(QStringLiteral("F.NumeroFactura"), S.DesdeFactura, S.HastaFactura);
    w.Entero(QStringLiteral("F.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Entero(QStringLiteral("F.CodigoAgente"), S.DesdeAgente, S.HastaAgente);
    w.Entero(QStringLiteral("F.CodigoResponsableCuenta"), S.DesdeResponsableCuenta,
             S.HastaResponsableCuenta);
    // COALESCE keeps invoices with no Situacion, since NULL <> 'Anulada' is not true in SQL and
    // would drop them.
    w.Agregar(QStringLiteral("COALESCE(F.Situacion, '') <> ?"), {QStringLiteral("Anulada")});
    // A customer without a central counts as central 0, so a range starting at 0 includes it and
    // one starting at 1 leaves it out.
    w.Entre(QStringLiteral("COALESCE(LC.Central, 0)"), S.DesdeCentralCompra, S.HastaCentralCompra);
    // The period number goes into the name because both periods can add an entry to the same WITH
    // list, where names must differ.
    if (S.ExcluirNoComputables)
        w.SinNoComputables(
            QStringLiteral("NC.NumeroFacturaRectificada = CAST(F.NumeroFactura AS VARCHAR(20))"),
            Desde, Hasta, QStringLiteral("NoComputables%1").arg(Periodo));
    if (!Where.isEmpty())
        w.Agregar(Where);
    Cte = w.Cte();
    ValoresCte = w.ValoresCte();
    const bool grupo = PorGrupo(S);
    // The first arg fills %1 and the two-argument call then fills %2 and %3 together.
    QString sql = QString::fromLatin1(kSelectFacturacionMensual)
                      .arg(Periodo)
                      .arg(grupo ? QStringLiteral("GA.Codigo") : QStringLiteral("NULL"),
                           grupo ? QStringLiteral("GA.Descripcion") : QStringLiteral("NULL")) +
                  Join + QLatin1String(kJoinsFacturacionMensual);
    Valores.clear();
    // The join's two placeholders come before WHERE, so their values must be added before those of
    // the conditions.
    if (grupo) {
        sql += QLatin1String(kJoinGrupoFacturacionMensual);
        Valores << QStringLiteral("CLIENTE") << S.CategoriaGrupo;
    }
    Valores << w.ValoresCondiciones();
    return sql + QStringLiteral(" WHERE ") + w.Sql();
}

QString SqlFacturacionMensual(const TSeleccionFacturacionMensual& S, TModuloDatos* Modulo,
                              QVariantList& Valores)
{
    // Built once and used for both periods; the mapping relies on FACTURA having the alias F in
    // each SELECT.
    QString join, where;
    if (Modulo && !S.RangosGruposAnalisis.trimmed().isEmpty()) {
        Modulo->AsignaCondicionesSQLGA(
            S.RangosGruposAnalisis,
            QStringLiteral("CLIENTE=F.CodigoCliente\r\nAGENTE=F.CodigoAgente"), join, where);
        where = where.trimmed();
    }
    QStringList ctes;
    QVariantList valoresCte, valoresSelect;
    QStringList selects;
    // Adds one period's SELECT and keeps its WITH values apart from its other values, since they
    // end up in different places of the statement.
    const auto periodo = [&](int n, const QDate& desde, const QDate& hasta) {
        QString cte;
        QVariantList vc, v;
        selects << SelectPeriodo(S, n, desde, hasta, join, where, cte, vc, v);
        if (!cte.isEmpty())
            ctes << cte;
        valoresCte << vc;
        valoresSelect << v;
    };
    periodo(1, S.DesdeFecha, S.HastaFecha);
    if (S.Comparativa)
        periodo(2, S.DesdeFechaComparativa, S.HastaFechaComparativa);
    // Values are bound by position: the WITH list opens the statement, so the values of both
    // periods' entries go first, followed by those of the first SELECT and then the second.
    Valores = valoresCte + valoresSelect;
    // By period, invoice and group code: an invoice's rows (one per group) come together.
    return (ctes.isEmpty() ? QString() : QStringLiteral("WITH ") + ctes.join(QStringLiteral(", ")) +
                                             QLatin1Char(' ')) +
           selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 18");
}

// An invoice's amount in the statistics' currency, divided by the factor: converted at its
// rate and rounded to the base currency, or as it stands in its own.
TImporte ImporteFacturacionMensual(const QVector<QVariant>& f, TModuloDatos* Modulo,
                                   const TSeleccionFacturacionMensual& S)
{
    TImporte v = S.EnBaseImponible ? TImporte::DeVariant(f[kFmBase1]) +
                                         TImporte::DeVariant(f[kFmBase2]) +
                                         TImporte::DeVariant(f[kFmBase3])
                                   : TImporte::DeVariant(f[kFmBruto]);
    // A factor below 1 is taken as 1, which also rules out dividing by zero.
    const TImporte factor = TImporte::DeDouble(qMax(S.Factor, 1));
    if (S.EnMonedaOriginal)
        return v / factor;
    const double cambio = f[kFmCambio].toDouble();
    // Without Modulo the amount is multiplied by the rate, and a rate of 0 or NULL counts as 1:
    // 1000 at 0.5 gives 500.
    const double base = Modulo ? Modulo->ValorAlCambio(v.ADouble(), cambio)
                               : Redondear(TModuloDatos::DecimalesMonedaBase,
                                           v.ADouble() * (cambio == 0 ? 1 : cambio));
    // Rounded again after dividing. With two decimals and a factor of 1000, 1234.56 becomes 1.23,
    // so totals are sums of rounded amounts and can differ slightly from a rounded sum.
    return (TImporte::DeDouble(base) / factor).Redondeado(TModuloDatos::DecimalesMonedaBase);
}

// The row an invoice adds to: its group code and description, its code and name.
void ClaveFacturacionMensual(const QVector<QVariant>& f, const QString& Grupo,
                             const QString& DescripcionGrupo,
                             const TSeleccionFacturacionMensual& S, TFilaFacturacionMensual& Fila)
{
    const QString& t = S.TipoClasificacion;
    // Starts as a customer row. The types that set a prefix keep this code and name, so customers
    // are listed within their agent, central or group.
    Fila.Codigo = f[kFmCliente].toLongLong();
    Fila.Nombre = TextoValor(f[kFmNombre]);
    if (t == QLatin1String("Agente") || t == QLatin1String("ResponsableCuenta")) {
        const bool agente = t == QLatin1String("Agente");
        // Replaces the customer altogether, so the invoices of an agent or account manager add up
        // in a single row with no prefix.
        Fila.Codigo = f[agente ? kFmAgente : kFmResponsable].toLongLong();
        Fila.Nombre = TextoValor(f[agente ? kFmNombreAgente : kFmNombreResponsable]);
    } else if (t == QLatin1String("GrupoAnalisis")) {
        Fila.CodigoPrefijo = Grupo;
        Fila.DescripcionPrefijo = DescripcionGrupo;
    } else if (t == QLatin1String("Agente/Cliente")) {
        Fila.CodigoPrefijo = QString::number(f[kFmAgente].toLongLong());
        Fila.DescripcionPrefijo = TextoValor(f[kFmNombreAgente]);
    } else if (t == QLatin1String("Central")) {
        // Customers without a central gather under prefix "0".
        Fila.CodigoPrefijo = QString::number(f[kFmCentral].toLongLong());
        Fila.DescripcionPrefijo = TextoValor(f[kFmNombreCentral]);
    }
}

// Sorts by prefix, then by the main period's total if an order is asked for, then by code. Rows
// are unique by prefix and code, so the result is fully determined.
void OrdenarFacturacionMensual(const QString& Ordenacion, QVector<TFilaFacturacionMensual>& Filas)
{
    // A value other than the two names gives 0, which leaves the order to prefix and code.
    const int orden = Ordenacion == QLatin1String("Ascendente")    ? 1
                      : Ordenacion == QLatin1String("Descendente") ? -1
                                                                   : 0;
    std::stable_sort(Filas.begin(), Filas.end(),
                     [orden](const TFilaFacturacionMensual& a, const TFilaFacturacionMensual& b) {
                         // Prefixes are compared as text, so "10" comes before "9".
                         if (a.CodigoPrefijo != b.CodigoPrefijo)
                             return a.CodigoPrefijo < b.CodigoPrefijo;
                         // Position 12 is the year-style total after the twelve months; the
                         // comparison totals don't influence the order.
                         if (orden != 0 && a.Saldos[12] != b.Saldos[12])
                             return orden > 0 ? a.Saldos[12] < b.Saldos[12]
                                              : b.Saldos[12] < a.Saldos[12];
                         return a.Codigo < b.Codigo;
                     });
}
} // namespace

QString DesviacionFacturacionMensual(const TImporte& A, const TImporte& C)
{
    // With nothing to compare against there is no percentage, and the text stays empty.
    if (C.EsCero())
        return {};
    const QString plantilla = TModuloDatos::PlantillasNumericas[3].isEmpty()
                                  ? TModuloDatos::PlantillaNumericaStd
                                  : TModuloDatos::PlantillasNumericas[3];
    // A = 150 against C = 120 gives 30 * 100 / 120, that is 25 before formatting.
    return FieldText::FormatFloat(plantilla, (A - C).ADouble() * 100 / C.ADouble()) +
           QLatin1Char('%');
}

bool FilasFacturacionMensual(TSqlConnection& Conexion, TModuloDatos* Modulo,
                             const TSeleccionFacturacionMensual& S,
                             QVector<TFilaFacturacionMensual>& Filas, QString& Error,
                             const std::function<bool()>& Cancelado)
{
    Filas.clear();
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlFacturacionMensual(S, Modulo, valores), valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // Keyed by prefix and code, so a customer whose invoices fall under two agents has one row for
    // each in "Agente/Cliente".
    std::map<std::pair<QString, qint64>, TFilaFacturacionMensual> filas;
    for (qsizetype i = 0; i < r.rows.size();) {
        // Filas is filled after the loop, so a cancelled run answers false with no rows and with
        // Error untouched.
        if (Cancelado && Cancelado())
            return false;
        const QVector<QVariant>& f = r.rows[i];
        // The invoice's rows that follow, one per further group of the category.
        QStringList grupos;
        QString descripcion = TextoValor(f[kFmDescripcionGrupo]);
        qsizetype j = i;
        // The period is compared as well as the number, because overlapping periods can both hold
        // the same invoice and it must count once in each.
        for (; j < r.rows.size() && r.rows[j][kFmPeriodo] == f[kFmPeriodo] &&
               r.rows[j][kFmFactura] == f[kFmFactura];
             ++j)
            if (!r.rows[j][kFmGrupo].isNull())
                grupos << TextoValor(r.rows[j][kFmGrupo]);
        // A customer in groups 01 and 02 gets the prefix "01,02" and the invoice is added once,
        // not once per group. The SQL order by group code makes the same set of groups give the
        // same text. The description is cleared because it would name just one of them.
        grupos.removeDuplicates();
        if (grupos.size() > 1)
            descripcion.clear();
        TFilaFacturacionMensual clave;
        ClaveFacturacionMensual(f, grupos.join(QLatin1Char(',')), descripcion, S, clave);
        // The first invoice of a key sets the row's name and description; later ones find the row
        // and just add amounts, even if they carry another name. Period 1 is read first, so its
        // texts take precedence.
        auto [fila, nueva] = filas.try_emplace({clave.CodigoPrefijo, clave.Codigo}, clave);
        const QDateTime fecha = SqlDateTimeArgument(
            f[S.ConsiderarFechaPeriodoFacturacion ? kFmFechaFinalPeriodo : kFmFecha]);
        // March gives index 2. The bounds keep the index between 0 and 11, so it never reaches the
        // total at 12.
        const int mes = qBound(1, MesFecha(fecha.date()), 12) - 1;
        const TImporte importe = ImporteFacturacionMensual(f, Modulo, S);
        auto& saldos = f[kFmPeriodo].toInt() == 1 ? fila->second.Saldos
                                                   : fila->second.SaldosComparativa;
        // Month and total grow together by the same rounded amount, so the twelve months add up to
        // position 12.
        saldos[mes] += importe;
        saldos[12] += importe;
        // Jumps past the rows already folded into this invoice; moving on by one would count it
        // again for each further group.
        i = j;
    }
    Filas.reserve(int(filas.size()));
    for (auto& [clave, fila] : filas)
        Filas.append(std::move(fila));
    OrdenarFacturacionMensual(S.Ordenacion, Filas);
    return true;
}

QString TituloClasificacionFacturacionMensual(const TSeleccionFacturacionMensual& S)
{
    // By analysis group, the heading names the chosen category instead of the classification type.
    return PorGrupo(S) ? AbreviarTexto(S.CategoriaGrupo, 1) : S.TipoClasificacion;
}

QString TituloFacturacionMensual(const TSeleccionFacturacionMensual& S)
{
    const auto fecha = [](const QDate& d) { return rutinas::FechaHoraATexto(InicioDia(d)); };
    QString t = QStringLiteral("Estadística de Facturación Mensual por ") +
                TituloClasificacionFacturacionMensual(S) + QStringLiteral(" (") +
                fecha(S.DesdeFecha) + QStringLiteral(" - ") + fecha(S.HastaFecha) +
                QStringLiteral("). Importes x ") + QString::number(S.Factor) +
                QStringLiteral(". ");
    // The comparison dates are shown under the same flag that adds the second period to the query.
    if (S.Comparativa)
        t += QStringLiteral("Comparativa (") + fecha(S.DesdeFechaComparativa) +
             QStringLiteral(" - ") + fecha(S.HastaFechaComparativa) + QLatin1Char(')');
    return t;
}

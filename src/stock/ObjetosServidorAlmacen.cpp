/*
 * Answers stock questions inside the database, each function in two forms: a C++ callback that
 * queries the calling connection, and a PostgreSQL body that repeats the rule.
 * RegistrarObjetosServidorAlmacen hands both forms to the server objects list. The functions that
 * combine criteria read the switches in PARAALMA first; StockCriterios then takes a running
 * balance stored on the last movement or sums the ledger. A rule changed in C++ has to be changed
 * in its PostgreSQL body as well, or the two databases give different stocks.
 */
#include "stock/ObjetosServidorAlmacen.h"

#include "platform/db/SqlServerObjects.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/ReglasStock.h"
#include "stock/ReglasTrazabilidad.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
// One row per last-balance function. The members point at string literals, which live as long as
// the program, so the copy held by a registered callback stays valid.
struct TFuncionStock
{
    const char* nombre;
    const char* columnaStock;
    // Empty for the function without a criterion, never null: CuerpoPostgres and the registration
    // read its first character.
    const char* columnaCriterio;
};

// kCuerpoStock calls these four by their lower-case names, so a renamed function must be renamed
// there too.
const TFuncionStock kFunciones[] = {
    {"fnTelvan_StockArticulo", "StockArticulo", ""},
    {"fnTelvan_StockAlmacen", "StockAlmacen", "CodigoAlmacen"},
    {"fnTelvan_StockLote", "StockLote", "NumeroLote"},
    {"fnTelvan_StockVersion", "StockVersion", "Version"},
};

// An article code with no row in ARTICULO does not count as "Sin Stock", so the caller still goes
// on to the ledger.
bool EsSinStock(TSqlFunctionCall& llamada, const QString& articulo)
{
    const auto comportamiento = llamada.Rows(
        "SELECT Comportamiento FROM " + llamada.Table("ARTICULO") + " WHERE Codigo = ?", {articulo});
    return !comportamiento.isEmpty() && comportamiento[0][0].toString() == kComportamientoSinStock;
}

// The balance of the last movement in ledger order (of the criterion's value when there is
// one), 0 when none.
double BalanceUltimo(TSqlFunctionCall& llamada, const QString& columnaStock,
                     const QString& columnaCriterio, const QString& articulo, const QString& criterio)
{
    // M is the alias SqlBalanceUltimo has to give the movements table. For a lot the condition
    // ends as "M.CodigoArticulo = ? AND M.NumeroLote = ?".
    QString condicion = QStringLiteral("M.CodigoArticulo = ?");
    QVariantList params{articulo};
    if (!columnaCriterio.isEmpty()) {
        // The column name is pasted into the text because a placeholder can only stand for a
        // value; callers pass fixed names. The criterion itself is bound after the article, in the
        // order of the placeholders.
        condicion += QStringLiteral(" AND M.%1 = ?").arg(columnaCriterio);
        params << criterio;
    }
    const auto filas = llamada.Rows(SqlBalanceUltimo(llamada.Table("MOVIMTO"), columnaStock, condicion), params);
    return filas.isEmpty() || filas[0][0].isNull() ? 0.0 : filas[0][0].toDouble();
}

// The rule: the balance of the last movement in ledger order, 0 when none or "Sin Stock".
QVariant StockUltimoMovimiento(TSqlFunctionCall& llamada, const TFuncionStock& f)
{
    const QString articulo = llamada.args.value(0).toString();
    if (EsSinStock(llamada, articulo))
        return 0.0;
    return BalanceUltimo(llamada, QLatin1String(f.columnaStock), QLatin1String(f.columnaCriterio),
                         articulo, llamada.args.value(1).toString());
}

// The stock switches of the database's parameters row ("NO" each without one).
TParametrosAlmacen ParametrosDe(TSqlFunctionCall& llamada)
{
    TParametrosAlmacen p;
    const auto filas = llamada.Rows(
        "SELECT ControlAlmacenes, ControlNumeroLote, ControlVersion, ControlUbicaciones FROM " +
        llamada.Table("PARAALMA") + " WHERE IdRegistro = 1");
    if (filas.isEmpty())
        return p;
    // A null switch reads as empty, which is neither "SI" nor "NO"; kCuerpoStock does the same
    // with coalesce.
    auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    p.ControlAlmacenes = texto(filas[0][0]);
    p.ControlNumeroLote = texto(filas[0][1]);
    p.ControlVersion = texto(filas[0][2]);
    p.ControlUbicaciones = texto(filas[0][3]);
    return p;
}

// Lets the shared ledger rule run on the calling connection. The reader keeps a reference to the
// call, so it must not outlive it.
TLectorLibro LectorLlamada(TSqlFunctionCall& llamada)
{
    TLectorLibro l;
    l.Tabla = [&llamada](const QString& t) { return llamada.Table(t); };
    l.Filas = [&llamada](const QString& sql, const QVariantList& v) {
        // A query that throws reads as no rows: if CLIENTE cannot be read, StockConsignacion adds
        // up nothing and answers 0.
        try {
            return llamada.Rows(sql, v);
        } catch (const std::exception&) {
            return QVector<QVector<QVariant>>();
        }
    };
    return l;
}

// The module's stock of an article under a warehouse, a version and a lot (no location): the
// balance of the one criterion the switches keep, or the sum since the last inventory.
double StockCriterios(TSqlFunctionCall& llamada, const TParametrosAlmacen& p, const QString& articulo,
                      const QString& almacen, const QString& version, const QString& lote)
{
    if (articulo.isEmpty() || EsSinStock(llamada, articulo))
        return 0;
    const TCriteriosStock c = CriteriosStock(p, almacen, version, lote, QString());
    // A movement stores balances for the article alone and for the article with one warehouse,
    // version or lot. So none or one criterion is read from the last movement, while a combination
    // has no stored balance and must be summed.
    switch (c.Numero()) {
    case 0:
        return BalanceUltimo(llamada, QStringLiteral("StockArticulo"), {}, articulo, {});
    case 1:
        if (!c.Almacen.isEmpty())
            return BalanceUltimo(llamada, QStringLiteral("StockAlmacen"),
                                 QStringLiteral("CodigoAlmacen"), articulo, c.Almacen);
        if (!c.Version.isEmpty())
            return BalanceUltimo(llamada, QStringLiteral("StockVersion"), QStringLiteral("Version"),
                                 articulo, c.Version);
        // kCuerpoStock turns "En Blanco" into an empty lot at this same step, so a blank lot is
        // matched as a value, not dropped as a criterion.
        return BalanceUltimo(llamada, QStringLiteral("StockLote"), QStringLiteral("NumeroLote"),
                             articulo, c.LoteSimple());
    default:
        return StockSumadoDesdeInventario(LectorLlamada(llamada), p, articulo, c, lote, {});
    }
}

QVariant Stock(TSqlFunctionCall& llamada)
{
    const auto texto = [&](int i) { return llamada.args.value(i).toString(); };
    return StockCriterios(llamada, ParametrosDe(llamada), texto(0), texto(1), texto(2), texto(3));
}

// The article's stock lying in the customers' consignment warehouses (none without warehouse
// control); the version "Todas" takes every version.
QVariant StockConsignacion(TSqlFunctionCall& llamada)
{
    const TParametrosAlmacen p = ParametrosDe(llamada);
    const QString articulo = llamada.args.value(0).toString();
    const QString version = llamada.args.value(1).toString();
    if (articulo.isEmpty() || p.ControlAlmacenes != QLatin1String("SI"))
        return 0.0;
    double suma = 0;
    for (const auto& w : LectorLlamada(llamada).Filas(
             "SELECT DISTINCT CodigoAlmacenConsignacion FROM " + llamada.Table("CLIENTE") +
                 " WHERE CodigoAlmacenConsignacion <> '' ORDER BY 1", {}))
        suma += StockCriterios(llamada, p, articulo, w[0].toString(),
                               version == QLatin1String("Todas") ? QString() : version,
                               QStringLiteral("Todos"));
    return suma;
}

// The same rule on PostgreSQL: the last movement in the order of SqlBalanceUltimo (a movement
// without date or time the earliest). The arguments come in as text; codes compare ignoring
// case, as the columns do, only against citext (citext = text is text's own comparison), which
// also lets the movements' index be read.
QString CuerpoPostgres(const TFuncionStock& f)
{
    // The article function has no p_criterio parameter, so the clause must be absent from its body
    // altogether.
    const QString criterio = *f.columnaCriterio
                                 ? QStringLiteral(" AND %1 = CAST(p_criterio AS public.citext)").arg(QLatin1String(f.columnaCriterio))
                                 : QString();
    return QStringLiteral(R"(
DECLARE
    r double precision;
BEGIN
    IF EXISTS (SELECT 1 FROM articulo WHERE codigo = CAST(p_articulo AS public.citext) AND comportamiento = 'Sin Stock') THEN
        RETURN 0;
    END IF;
    SELECT %1 INTO r FROM movimto WHERE codigoarticulo = CAST(p_articulo AS public.citext)%2
     ORDER BY fecha DESC NULLS LAST, hora DESC NULLS LAST, numero DESC LIMIT 1;
    RETURN coalesce(r, 0);
END
)")
        .arg(QLatin1String(f.columnaStock), criterio);
}

// The same rule as StockCriterios, on the schema's own tables; the codes compared as citext,
// as the columns compare them.
const char* const kCuerpoStock = R"(
DECLARE
    c_alm text; c_lot text; c_ver text; c_ubi text;
    v_art public.citext := p_articulo;
    v_alm public.citext; v_ver public.citext; v_lot public.citext; lote_b public.citext;
    con_lote boolean;
    f_inv timestamp; h_inv timestamp; con_hora boolean;
    suma double precision := 0; nuevo boolean := true; f_bloque date; r record;
BEGIN
    IF coalesce(p_articulo, '') = '' THEN
        RETURN 0;
    END IF;
    IF EXISTS (SELECT 1 FROM articulo WHERE codigo = v_art AND comportamiento = 'Sin Stock') THEN
        RETURN 0;
    END IF;
    SELECT coalesce(controlalmacenes, ''), coalesce(controlnumerolote, ''), coalesce(controlversion, ''),
           coalesce(controlubicaciones, '')
      INTO c_alm, c_lot, c_ver, c_ubi FROM paraalma WHERE idregistro = 1;
    IF NOT FOUND THEN
        c_alm := 'NO'; c_lot := 'NO'; c_ver := 'NO'; c_ubi := 'NO';
    END IF;
    v_alm := CASE WHEN c_alm = 'NO' THEN '' ELSE coalesce(p_almacen, '') END;
    v_ver := CASE WHEN c_ver = 'NO' THEN '' ELSE coalesce(p_version, '') END;
    v_lot := CASE WHEN c_lot = 'NO' OR p_lote = 'Todos' THEN '' ELSE coalesce(p_lote, '') END;
    IF (v_alm <> '')::int + (v_ver <> '')::int + (v_lot <> '')::int = 0 THEN
        RETURN fntelvan_stockarticulo(p_articulo);
    END IF;
    IF (v_alm <> '')::int + (v_ver <> '')::int + (v_lot <> '')::int = 1 THEN
        IF v_alm <> '' THEN
            RETURN fntelvan_stockalmacen(p_articulo, v_alm);
        ELSIF v_ver <> '' THEN
            RETURN fntelvan_stockversion(p_articulo, v_ver);
        END IF;
        RETURN fntelvan_stocklote(p_articulo, CASE WHEN p_lote = 'En Blanco' THEN '' ELSE v_lot END);
    END IF;
    con_lote := c_lot = 'SI' AND coalesce(p_lote, '') <> 'Todos';
    lote_b := CASE WHEN p_lote = 'En Blanco' THEN '' ELSE coalesce(p_lote, '') END;
    IF c_lot = 'SI' THEN
        SELECT max(fecha) INTO f_inv FROM movimto
         WHERE codigoarticulo = v_art AND tipomovimiento = 'I' AND fecha <= current_date;
        IF f_inv IS NOT NULL THEN
            SELECT min(hora) INTO h_inv FROM movimto
             WHERE codigoarticulo = v_art AND fecha = f_inv AND tipomovimiento = 'I';
        END IF;
    END IF;
    con_hora := h_inv IS NOT NULL AND h_inv::time <> time '00:00';
    FOR r IN SELECT tipomovimiento AS t, fecha::date AS f, coalesce(cantidad, 0) AS q FROM movimto
              WHERE codigoarticulo = v_art
                AND (NOT con_lote OR coalesce(numerolote, '') = lote_b)
                AND (c_ubi <> 'SI' OR coalesce(ubicacion, '') = '')
                AND (c_ver <> 'SI' OR v_ver = '' OR coalesce(version, '') = v_ver)
                AND (c_alm <> 'SI' OR v_alm = '' OR coalesce(codigoalmacen, '') = v_alm)
                AND (f_inv IS NULL
                     OR (con_hora AND (fecha > f_inv OR (fecha = f_inv AND hora >= h_inv)))
                     OR (NOT con_hora AND fecha >= f_inv))
              ORDER BY fecha, hora, numero
    LOOP
        IF r.t = 'I' THEN
            IF nuevo OR r.f IS DISTINCT FROM f_bloque THEN
                suma := r.q; f_bloque := r.f; nuevo := false;
            ELSE
                suma := suma + r.q;
            END IF;
        ELSE
            nuevo := true;
            IF r.t IN ('EC', 'EDE', 'EDV', 'EEX', 'EI', 'EOF', 'ET', 'R') THEN
                suma := suma + r.q;
            ELSIF r.t IN ('SDC', 'SEX', 'SI', 'SOF', 'ST', 'SDF', 'SV') THEN
                suma := suma - r.q;
            END IF;
        END IF;
    END LOOP;
    IF con_lote AND abs(suma) <= 0.0001 + 1e-12 THEN
        RETURN 0;
    END IF;
    RETURN suma;
END
)";

// The rule of StockConsignacion. IS DISTINCT FROM makes a null switch or a missing parameters row
// count as no control, where a plain <> would give null and let the loop run. The body calls
// fntelvan_stock, which must exist with its four arguments in this order when it runs.
const char* const kCuerpoStockConsignacion = R"(
DECLARE
    c_alm text; w text; suma double precision := 0;
BEGIN
    SELECT controlalmacenes INTO c_alm FROM paraalma WHERE idregistro = 1;
    IF coalesce(p_articulo, '') = '' OR c_alm IS DISTINCT FROM 'SI' THEN
        RETURN 0;
    END IF;
    FOR w IN SELECT DISTINCT codigoalmacenconsignacion FROM cliente
              WHERE codigoalmacenconsignacion <> '' ORDER BY 1
    LOOP
        suma := suma + fntelvan_stock(p_articulo, w,
                                      CASE WHEN p_version = 'Todas' THEN '' ELSE coalesce(p_version, '') END,
                                      'Todos');
    END LOOP;
    RETURN suma;
END
)";

// The origin of a movement on the calling connection; a table this company lacks reads empty.
QVariant TrazabilidadMovimiento(TSqlFunctionCall& llamada)
{
    TLectorTrazabilidad lector;
    lector.Tabla = [&](const QString& t) { return llamada.Table(t); };
    lector.Filas = [&](const QString& sql, const QVariantList& p) {
        try {
            return llamada.Rows(sql, p);
        } catch (const std::exception&) {
            return QVector<QVector<QVariant>>();
        }
    };
    // A null or absent second argument means every area; an empty but non-null text goes through
    // as given.
    const QVariant areas = llamada.args.value(1);
    return OrigenMovimiento(lector, llamada.args.value(0).toLongLong(),
                            areas.isNull() ? AreasTrazabilidadTodas() : areas.toString());
}
} // namespace

// Looks the name up in kFunciones ignoring case, so fntelvan_stocklote gives StockLote and
// NumeroLote. On false the two output strings keep what they held.
bool ColumnasFuncionStock(const QString& Funcion, QString& ColumnaStock, QString& ColumnaCriterio)
{
    for (const TFuncionStock& f : kFunciones)
        if (Funcion.compare(QLatin1String(f.nombre), Qt::CaseInsensitive) == 0) {
            ColumnaStock = QLatin1String(f.columnaStock);
            ColumnaCriterio = QLatin1String(f.columnaCriterio);
            return true;
        }
    return false;
}

void RegistrarObjetosServidorAlmacen()
{
    // Kept between calls; without it a second call would add each function again.
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    // Also brings in fnTelvan_ExplosionComponentes, which the assembly movements query.
    RegistrarObjetosServidorPendientes();
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_TrazabilidadMovimiento"), 2, TrazabilidadMovimiento,
        QStringLiteral("(p_numero bigint, p_areas text) RETURNS text"), CuerpoPostgresTrazabilidad()));
    for (const TFuncionStock& f : kFunciones) {
        // Argument count, signature and body must agree: with a criterion the body uses
        // p_criterio, which only the two-argument signature declares.
        const bool conCriterio = *f.columnaCriterio;
        TSqlServerObjects::Instance().Add(SqlScalarFunction(
            QLatin1String(f.nombre), conCriterio ? 2 : 1,
            [f](TSqlFunctionCall& llamada) { return StockUltimoMovimiento(llamada, f); },
            conCriterio ? QStringLiteral("(p_articulo text, p_criterio text) RETURNS double precision")
                        : QStringLiteral("(p_articulo text) RETURNS double precision"),
            CuerpoPostgres(f)));
    }
    // The parameter names are those kCuerpoStock uses, and their order is the one Stock reads and
    // the consignment body passes.
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_Stock"), 4, Stock,
        QStringLiteral("(p_articulo text, p_almacen text, p_version text, p_lote text)"
                       " RETURNS double precision"),
        QLatin1String(kCuerpoStock)));
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_StockConsignacion"), 2, StockConsignacion,
        QStringLiteral("(p_articulo text, p_version text) RETURNS double precision"),
        QLatin1String(kCuerpoStockConsignacion)));
}

// The pending-quantity and pending-amount functions of every company database and the
// explosion of an article's structure. SQLite runs the rules of ReglasPendientes on the calling
// connection; PostgreSQL holds the same SQL texts as function bodies, and the amount's
// arithmetic repeated in PL/pgSQL.
#include "stock/ObjetosServidorPendientes.h"

#include "platform/db/SqlServerObjects.h"
#include "stock/ReglasPendientes.h"

namespace
{
// Signature shared by the functions that take only p_orden and p_linea. It is built during static
// initialisation, so registration must not run from another file's static initialiser, when this
// text may still be empty.
const QString kEntero2 = QStringLiteral("(p_orden bigint, p_linea bigint) RETURNS double precision");

// A number of one line: the first column of the rule's one row.
QVariant NumeroDeLinea(TSqlFunctionCall& llamada,
                       QString (*regla)(const TNombreTabla&, const QString&, const QString&))
{
    const TNombreTabla tabla = [&](const QString& t) { return llamada.Table(t); };
    // The two values are bound by position, so a rule must place p_orden's placeholder before
    // p_linea's and use each just once.
    const auto filas = llamada.Rows(regla(tabla, QStringLiteral("?"), QStringLiteral("?")),
                                    {llamada.args.value(0), llamada.args.value(1)});
    return filas.isEmpty() || filas[0].isEmpty() || filas[0][0].isNull() ? 0.0 : filas[0][0].toDouble();
}

// One rule function yields both forms: with "?" placeholders when the callback runs, and with the
// parameter names for the PostgreSQL body built here. That body wraps the rule as a subquery, so
// the rule may return one column and no more than one row.
void AnadirCantidad(const char* nombre, QString (*regla)(const TNombreTabla&, const QString&, const QString&))
{
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QLatin1String(nombre), 2, [regla](TSqlFunctionCall& llamada) { return NumeroDeLinea(llamada, regla); },
        kEntero2,
        QStringLiteral("SELECT (%1)::double precision")
            .arg(regla(TablaSinPrefijo, QStringLiteral("p_orden"), QStringLiteral("p_linea"))),
        QStringLiteral("sql")));
}

// The data module's rounding (halves away from zero, with its small bias) in PostgreSQL.
QString PgRedondear(const QString& decimales, const QString& x)
{
    // With 2 decimals, 1.005 scales to about 100.5, reaches about 101.0000001 with the bias,
    // truncates to 101 and ends as 1.01; abs and sign make -1.005 give -1.01.
    return QStringLiteral("sign(%2) * trunc(abs(%2) * power(10::double precision, %1) + 0.5000001)"
                          " / power(10::double precision, %1)")
        .arg(decimales, x);
}

// Builds the PL/pgSQL twin of ImportePendienteLinea; the query's eleven columns must come in the
// order of the INTO list. With 2 decimals throughout, price 10, quantity 5 with 2 served and
// discounts of 10, 0 and 0 make 30, then 27. A v_cambio of 1.25 turns that into 33.75, or into
// 21.6 when v_inv is "SI".
QString CuerpoImportePostgres(const QString& datos, const QString& monedaOriginal)
{
    // Each step rounds before the next uses its result, so merging the discounts into one factor
    // could change the last decimal. A single arg call fills in all the texts, so a percent sign
    // inside one is not taken for a placeholder.
    return QStringLiteral(R"(
DECLARE
    v_estado text; v_cantidad double precision; v_servida double precision;
    v_precio double precision; v_d1 double precision; v_d2 double precision; v_d3 double precision;
    v_cambio double precision; v_dec integer; v_inv text; v_decbase integer; a double precision;
BEGIN
    %1
      INTO v_estado, v_cantidad, v_servida, v_precio, v_d1, v_d2, v_d3, v_cambio, v_dec, v_inv, v_decbase;
    IF NOT FOUND OR v_estado IS DISTINCT FROM 'Pendiente'
       OR coalesce(v_cantidad, 0) <= coalesce(v_servida, 0) THEN
        RETURN 0;
    END IF;
    v_dec := coalesce(v_dec, 0);
    a := %2;
    a := %3;
    a := %4;
    a := %5;
    IF %6 THEN
        RETURN a;
    END IF;
    IF coalesce(v_cambio, 0) = 0 THEN v_cambio := 1; END IF;
    a := CASE WHEN v_inv = 'SI' THEN a / v_cambio ELSE a * v_cambio END;
    RETURN %7;
END
)")
        .arg(datos,
             PgRedondear(QStringLiteral("v_dec"), QStringLiteral("(coalesce(v_precio, 0) * (v_cantidad - coalesce(v_servida, 0)))")),
             PgRedondear(QStringLiteral("v_dec"), QStringLiteral("(a * (1 - coalesce(v_d1, 0) / 100))")),
             PgRedondear(QStringLiteral("v_dec"), QStringLiteral("(a * (1 - coalesce(v_d2, 0) / 100))")),
             PgRedondear(QStringLiteral("v_dec"), QStringLiteral("(a * (1 - coalesce(v_d3, 0) / 100))")),
             monedaOriginal,
             PgRedondear(QStringLiteral("coalesce(v_decbase, 0)"), QStringLiteral("a")));
}

// Fetches the line's data with the given query and leaves the arithmetic to ImportePendienteLinea;
// a line not found gives 0, as NOT FOUND does in the PostgreSQL body.
QVariant ImporteDeLinea(TSqlFunctionCall& llamada,
                        QString (*datos)(const TNombreTabla&, const QString&, const QString&),
                        bool monedaOriginal)
{
    const TNombreTabla tabla = [&](const QString& t) { return llamada.Table(t); };
    const auto filas = llamada.Rows(datos(tabla, QStringLiteral("?"), QStringLiteral("?")),
                                    {llamada.args.value(0), llamada.args.value(1)});
    return filas.isEmpty() ? 0.0 : ImportePendienteLinea(DatosImporteLinea(filas[0]), monedaOriginal);
}

// Both bodies are PL/pgSQL blocks and no language is named, so they rely on the default of
// SqlScalarFunction; the quantity functions name "sql" instead.
void AnadirImportes()
{
    auto& objetos = TSqlServerObjects::Instance();
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_ImportePteEnviarPedido"), 3,
        [](TSqlFunctionCall& llamada) {
            return ImporteDeLinea(llamada, SqlDatosImportePedido,
                                  llamada.args.value(2).toString() == QLatin1String("MonedaOriginal"));
        },
        QStringLiteral("(p_orden bigint, p_linea bigint, p_tipo text) RETURNS double precision"),
        CuerpoImportePostgres(SqlDatosImportePedido(TablaSinPrefijo, QStringLiteral("p_orden"),
                                                    QStringLiteral("p_linea")),
                              QStringLiteral("p_tipo = 'MonedaOriginal'"))));
    // There is no currency argument: the condition is the constant false, so the amount is
    // converted and rounded to v_decbase decimals.
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_ImportePteRecibirPedido"), 2,
        [](TSqlFunctionCall& llamada) { return ImporteDeLinea(llamada, SqlDatosImportePedidoCompra, false); },
        kEntero2,
        CuerpoImportePostgres(
            SqlDatosImportePedidoCompra(TablaSinPrefijo, QStringLiteral("p_orden"), QStringLiteral("p_linea")),
            QStringLiteral("false"))));
}

void AnadirExplosion()
{
    // The columns listed here, those of pgSignature and those the query selects must keep the same
    // order, since the PostgreSQL function matches its result by position.
    TSqlServerFunction f;
    f.name = QStringLiteral("fnTelvan_ExplosionComponentes");
    f.kind = TSqlServerObjectKind::TableValued;
    f.argCount = 2;
    f.columns = {TSqlColumnInfo::FromText(QStringLiteral("CodigoArticulo"), QStringLiteral("varchar(30)")),
                 TSqlColumnInfo::FromText(QStringLiteral("CodigoRuta"), QStringLiteral("varchar(20)")),
                 TSqlColumnInfo::FromText(QStringLiteral("Cantidad"), QStringLiteral("float")),
                 TSqlColumnInfo::FromText(QStringLiteral("Tipo"), QStringLiteral("varchar(20)"))};
    f.rows = [](TSqlFunctionCall& llamada) {
        const TNombreTabla tabla = [&](const QString& t) { return llamada.Table(t); };
        return llamada.Rows(SqlExplosionComponentes(tabla, QStringLiteral("?"), QStringLiteral("?")),
                            {llamada.args.value(0).toString(), llamada.args.value(1).toString()});
    };
    f.pgSignature = QStringLiteral(
        "(p_articulo text, p_ruta text) RETURNS TABLE (codigoarticulo public.citext,"
        " codigoruta public.citext, cantidad double precision, tipo public.citext)");
    f.pgLanguage = QStringLiteral("sql");
    // The article comes in as text: compared as citext, as the column compares codes (and as
    // SQLite does), not by text's own case-sensitive comparison.
    f.pgBody = SqlExplosionComponentes(TablaSinPrefijo, QStringLiteral("CAST(p_articulo AS public.citext)"),
                                       QStringLiteral("p_ruta"));
    TSqlServerObjects::Instance().Add(f);
}
} // namespace

// RegistrarObjetosServidorAlmacen calls this; the guard lets other callers do so too without
// adding anything twice.
void RegistrarObjetosServidorPendientes()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    AnadirCantidad("fnTelvan_CantidadEnviadaPedido", SqlCantidadEnviadaPedido);
    AnadirCantidad("fnTelvan_CantidadPteEnviarPedido", SqlCantidadPteEnviarPedido);
    AnadirCantidad("fnTelvan_CantidadRecibidaPedido", SqlCantidadRecibidaPedido);
    AnadirCantidad("fnTelvan_CantidadPteRecibirPedido", SqlCantidadPteRecibirPedido);
    AnadirImportes();
    AnadirExplosion();
}

#include "stock/ObjetosServidorAlmacen.h"

#include "platform/db/SqlServerObjects.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/ReglasTrazabilidad.h"

#include <stdexcept>

namespace
{
struct TFuncionStock
{
    const char* nombre;
    const char* columnaStock;
    const char* columnaCriterio;
};

const TFuncionStock kFunciones[] = {
    {"fnTelvan_StockArticulo", "StockArticulo", ""},
    {"fnTelvan_StockAlmacen", "StockAlmacen", "CodigoAlmacen"},
    {"fnTelvan_StockLote", "StockLote", "NumeroLote"},
    {"fnTelvan_StockVersion", "StockVersion", "Version"},
};

// The rule: the balance of the last movement in ledger order, 0 when none or "Sin Stock".
QVariant StockUltimoMovimiento(TSqlFunctionCall& llamada, const TFuncionStock& f)
{
    const QString articulo = llamada.args.value(0).toString();
    const auto comportamiento = llamada.Rows(
        "SELECT Comportamiento FROM " + llamada.Table("ARTICULO") + " WHERE Codigo = ?", {articulo});
    if (!comportamiento.isEmpty() && comportamiento[0][0].toString() == QLatin1String("Sin Stock"))
        return 0.0;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CodigoArticulo = ?")
                      .arg(QLatin1String(f.columnaStock), llamada.Table("MOVIMTO"));
    QVariantList params{articulo};
    if (*f.columnaCriterio) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(f.columnaCriterio));
        params << llamada.args.value(1).toString();
    }
    const auto filas =
        llamada.Rows(sql + " ORDER BY Fecha DESC, Hora DESC, Numero DESC LIMIT 1", params);
    return filas.isEmpty() || filas[0][0].isNull() ? 0.0 : filas[0][0].toDouble();
}

QString CuerpoPostgres(const TFuncionStock& f)
{
    const QString criterio = *f.columnaCriterio
                                 ? QStringLiteral(" AND %1 = p_criterio").arg(QLatin1String(f.columnaCriterio))
                                 : QString();
    return QStringLiteral(R"(
DECLARE
    r double precision;
BEGIN
    IF EXISTS (SELECT 1 FROM articulo WHERE codigo = p_articulo AND comportamiento = 'Sin Stock') THEN
        RETURN 0;
    END IF;
    SELECT %1 INTO r FROM movimto WHERE codigoarticulo = p_articulo%2
     ORDER BY fecha DESC, hora DESC, numero DESC LIMIT 1;
    RETURN coalesce(r, 0);
END
)")
        .arg(QLatin1String(f.columnaStock), criterio);
}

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
    const QVariant areas = llamada.args.value(1);
    return OrigenMovimiento(lector, llamada.args.value(0).toLongLong(),
                            areas.isNull() ? AreasTrazabilidadTodas() : areas.toString());
}
} // namespace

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
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    RegistrarObjetosServidorPendientes();
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_TrazabilidadMovimiento"), 2, TrazabilidadMovimiento,
        QStringLiteral("(p_numero bigint, p_areas text) RETURNS text"), CuerpoPostgresTrazabilidad()));
    for (const TFuncionStock& f : kFunciones) {
        const bool conCriterio = *f.columnaCriterio;
        TSqlServerObjects::Instance().Add(SqlScalarFunction(
            QLatin1String(f.nombre), conCriterio ? 2 : 1,
            [f](TSqlFunctionCall& llamada) { return StockUltimoMovimiento(llamada, f); },
            conCriterio ? QStringLiteral("(p_articulo text, p_criterio text) RETURNS double precision")
                        : QStringLiteral("(p_articulo text) RETURNS double precision"),
            CuerpoPostgres(f)));
    }
}

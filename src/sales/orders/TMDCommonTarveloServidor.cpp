/*
 * Builds the UPDATE that derives an order header's state from its lines, and registers it as the
 * procedure spTelvan_SetEstadoPedido. One builder feeds both the rule, with bound markers, and the
 * PostgreSQL function body, so the two forms cannot drift apart.
 */
#include "sales/orders/TMDCommonTarveloServidor.h"

#include "platform/db/SqlServerObjects.h"

namespace
{
// The header state of the entered lines of an order, by the rule's priority.
QString SqlEstadoDeLineas(const TNombreTabla& T, const QString& Orden)
{
    // The first state found wins: two "Terminado" lines and one "Previsto" give "Previsto". With
    // no lines the sums are NULL and the result would be "Anulado", which the EXISTS of
    // SqlAsignaEstadoPedido prevents.
    return QStringLiteral(
               "SELECT CASE"
               " WHEN SUM(CASE WHEN L.Estado = 'Pendiente' THEN 1 ELSE 0 END) > 0 THEN 'Pendiente'"
               " WHEN SUM(CASE WHEN L.Estado = 'Previsto' THEN 1 ELSE 0 END) > 0 THEN 'Previsto'"
               " WHEN SUM(CASE WHEN L.Estado = 'Terminado' THEN 1 ELSE 0 END) > 0 THEN 'Terminado'"
               " ELSE 'Anulado' END"
               " FROM %1 L WHERE L.NumeroRegistro = %2 AND L.Linea < 9000")
        .arg(T(QStringLiteral("LPEDIDO")), Orden);
}
} // namespace

QString SqlAsignaEstadoPedido(const TNombreTabla& T, const QString& Orden)
{
    return QStringLiteral("UPDATE %1 SET Estado = (%2) WHERE NumeroRegistro = %3 AND %3 <> 0"
                          " AND EXISTS (SELECT 1 FROM %4 E WHERE E.NumeroRegistro = %3 AND E.Linea < 9000)")
        .arg(T(QStringLiteral("PEDIDO")), SqlEstadoDeLineas(T, Orden), Orden, T(QStringLiteral("LPEDIDO")));
}

void RegistrarObjetosServidorPedidos()
{
    static bool registrados = false;
    // Every TMDCommonTarvelo constructor calls this, so only the first call registers.
    if (registrados)
        return;
    registrados = true;
    TSqlServerFunction p;
    p.name = QStringLiteral("spTelvan_SetEstadoPedido");
    p.kind = TSqlServerObjectKind::Procedure;
    p.argCount = 1;
    p.rule = [](TSqlFunctionCall& llamada) {
        const TNombreTabla tabla = [&](const QString& t) { return llamada.Table(t); };
        const QVariant orden = llamada.args.value(0).isNull() ? QVariant(0) : llamada.args.value(0);
        // Orden appears four times in the statement, hence four equal values. A null order becomes
        // 0, which the "<> 0" condition turns into no update.
        llamada.Rows(SqlAsignaEstadoPedido(tabla, QStringLiteral("?")), {orden, orden, orden, orden});
        return QVariant();
    };
    p.pgSignature = QStringLiteral("(p_orden bigint) RETURNS void");
    p.pgLanguage = QStringLiteral("sql");
    p.pgVolatility = QStringLiteral("VOLATILE");
    p.pgBody = SqlAsignaEstadoPedido(TablaSinPrefijo, QStringLiteral("coalesce(p_orden, 0)"));
    TSqlServerObjects::Instance().Add(p);
}

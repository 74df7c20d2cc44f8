/*
 * Decides and writes the states of customer order lines and headers, and builds the detail-viewer
 * queries of an order line. The state rules are delegated to m_comun, which works on the same
 * database object; the methods here add the sales parameter, the question to the user and the
 * order 0 cases. AsignaEstadoPendienteLPedido updates LPEDIDO only, so a caller that wants the
 * header to follow calls AsignaEstadoPedido after it. The two Detalle methods run nothing: they
 * return text and parameters for the viewer.
 */
#include "sales/orders/TMDPedidos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

TMDPedidos* MDPedidos()
{
    // qobject_cast gives null for a missing instance and also for an object of another class, so
    // test the result before use.
    return qobject_cast<TMDPedidos*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPedidos")));
}

// Database is kept as a plain pointer and Facturacion as a reference, so both must outlive the
// module.
TMDPedidos::TMDPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion, QObject* Owner)
    : QObject(Owner)
    , m_db(Database)
    , m_facturacion(Facturacion)
    , m_comun(Database)
{
    setObjectName(QStringLiteral("MDPedidos"));
}

bool TMDPedidos::ServirPrevistoPorCantidad() const
{
    // The comparison is exact: "si" counts as no.
    return m_facturacion.ParametroTexto(QStringLiteral("ServirPrevistoPorCantidad")) == QLatin1String("SI");
}

bool TMDPedidos::AsignaEstadoPedido(int NumeroRegistro)
{
    return m_comun.AsignaEstadoPedido(NumeroRegistro);
}

bool TMDPedidos::AsignaEstadoPendienteLPedido(int NumeroRegistro, int Linea)
{
    if (NumeroRegistro == 0)
        return true;
    const bool ok = m_db->Conexion()
                        .Execute(QStringLiteral("UPDATE LPEDIDO SET Estado = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                                 {kEstadoPendiente, NumeroRegistro, Linea})
                        .ok;
    // Only a failed statement warns; how many rows the update matched is not looked at.
    if (!ok)
        MensajeAviso(QStringLiteral("¡ El estado de la linea de pedido no ha sido asignado !"));
    return ok;
}

QString TMDPedidos::EstadoGlobalPedido(int NumeroRegistro)
{
    return m_comun.EstadoGlobalPedido(NumeroRegistro, ServirPrevistoPorCantidad());
}

bool TMDPedidos::ActualizarSituacionPedido(int NumeroRegistro, int Linea)
{
    if (m_comun.ActualizarSituacionPedido(NumeroRegistro, Linea, {}))
        return true;
    // kReintentar is the one refusal the user can settle. Any other ends here, and counts as
    // success only when order or line is 0, since there is then no line to decide.
    if (m_comun.MsgCallBack != TMDCommonTarvelo::kReintentar)
        return NumeroRegistro == 0 || Linea == 0;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Por la modificación de la cantidad del albarán la Línea ") +
                            QString::number(Linea) + QStringLiteral(" del Pedido ") +
                            QString::number(NumeroRegistro) +
                            QStringLiteral(" que estaba en Terminado pasa a Pendiente ¿Desea continuar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return true;
    // The second pass carries the user's consent as its option; if it is refused too, that result
    // goes back without another question.
    return m_comun.ActualizarSituacionPedido(NumeroRegistro, Linea, TMDCommonTarvelo::kTerminadoAPendiente);
}

bool TMDPedidos::EsPedidoPrevistoComputable(int NumeroRegistro)
{
    if (NumeroRegistro == 0)
        return true;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND Estado <> ?"),
        {NumeroRegistro, kEstadoPrevisto});
    // r.ok comes first because a failed query has no rows, and the missing value would read as 0,
    // passing for an order of forecast lines only.
    return r.ok && r.rows.value(0).value(0).toInt() == 0;
}

double TMDPedidos::CantidadAtrasoPedidos(int NumeroRegistro, int Linea, const QDate& Hoy)
{
    if (NumeroRegistro == 0)
        return 0;
    // The backlog's two quantities are the pending rules' own functions, read with the date.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT FechaEntrega, dbo.fnTelvan_CantidadPteEnviarPedido(?, ?),"
                       " dbo.fnTelvan_CantidadEnviadaPedido(?, ?)"
                       " FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
        {NumeroRegistro, Linea, NumeroRegistro, Linea, NumeroRegistro, Linea});
    if (!r.ok || r.rows.isEmpty())
        return 0;
    const QDateTime entrega = r.rows[0].value(0).toDateTime();
    // With Hoy 10 March, a line due 10 March 00:00 with 40 still to ship gives 40; one due 12
    // March with 15 already shipped gives -15.
    if (!entrega.isValid() || QDateTime(Hoy, QTime(0, 0)) >= entrega)
        return NumeroValor(r.rows[0].value(1));
    return -NumeroValor(r.rows[0].value(2));
}

TDetallePedido TMDPedidos::DetalleCantidadEnviada(int NumeroRegistro, int Linea, bool TodoElPedido)
{
    const QString clave = QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
    // The field names in the column list must match the names the SELECT returns. The
    // LineaRegistro condition and the Linea parameter come and go together, so the text and its
    // bound names agree.
    return {QStringLiteral("Detalle de Albaranes del Registro/Línea: ") + clave,
            QStringLiteral("N.Albarán,NumeroAlbaran,53\r\nLínea,Linea,33\r\nFecha,Fecha,53\r\n"
                           "AL,CodigoAlmacenSalida,17\r\nCantidad,Cantidad,47\r\nLote,NumeroLote,77\r\n"
                           "N.Factura,NumeroFactura,51\r\nVersión,Version,40"),
            QStringLiteral("Cantidad"),
            QStringLiteral("SELECT T1.NumeroAlbaran, T1.Linea, T2.Fecha, T1.CodigoAlmacenSalida, T1.Cantidad,"
                           " T1.NumeroLote, T1.NumeroFactura, T1.Version FROM LALBARAN T1"
                           " JOIN ALBARAN T2 ON T1.NumeroAlbaran = T2.NumeroAlbaran"
                           " WHERE T1.NumeroRegistro = :Numero") +
                (TodoElPedido ? QString() : QStringLiteral(" AND T1.LineaRegistro = :Linea")) +
                QStringLiteral(" ORDER BY T1.NumeroAlbaran, T1.Linea"),
            TodoElPedido ? QVariantMap{{QStringLiteral("Numero"), NumeroRegistro}}
                         : QVariantMap{{QStringLiteral("Numero"), NumeroRegistro}, {QStringLiteral("Linea"), Linea}}};
}

TDetallePedido TMDPedidos::DetalleCantidadPedidoProveedor(int NumeroRegistro, int Linea)
{
    const QString clave = QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
    return {QStringLiteral("Detalle de Pedidos de Proveedor del Registro/Línea: ") + clave,
            QStringLiteral("N.Pedido,NumeroPedido,65\r\nLínea,Linea,33\r\nFecha,Fecha,65\r\n"
                           "Cantidad,Cantidad,50\r\nVersión,Version,50\r\nC.Proveedor,CodigoProveedor,70\r\n"
                           "Nombre,Nombre,200"),
            QStringLiteral("Cantidad"),
            QStringLiteral("SELECT T1.NumeroPedido, T1.Linea, T1.Fecha, T1.Cantidad, T1.Version, T1.CodigoProveedor,"
                           " T2.Nombre FROM LPEDIDOC T1 LEFT OUTER JOIN PROVEEDR T2 ON T1.CodigoProveedor = T2.Codigo"
                           " WHERE T1.Destino = :Destino ORDER BY T1.NumeroPedido, T1.Linea"),
            {{QStringLiteral("Destino"), QStringLiteral("PC:") + clave}}};
}

/*
 * Turns an order line into the data of a manufacturing order, asking the user on the way. One
 * joined read brings the line and its header; the refusals and questions then run in turn, and the
 * caller's structure is filled only once all have passed. The route lookup comes last and serves
 * only lines without remarks of their own. Nothing is written to the database here.
 */
#include "sales/orders/OrdenFabricacionLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDCommonTarvelo.h"

namespace
{
const QString kRutaInexistente = QStringLiteral("No existe");

// The order line with what its launch needs from the header, in this column order.
const QString kLineaLanzamiento =
    QStringLiteral("SELECT L.CodigoArticulo, L.Version, L.Descripcion, L.Cantidad, L.FechaEntrega, "
                   "L.Estado, L.NumeroOrden, "
                   "L.SuLineaPedido, L.Observaciones, P.CodigoCliente, P.SuPedido FROM LPEDIDO L "
                   "JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro WHERE L.NumeroRegistro = "
                   "? AND L.Linea = ?");
} // namespace

QString NumeroPedidoOrdenFabricacion(int NumeroRegistro, int Linea)
{
    return QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
}

TOrdenFabricacionLinea::TOrdenFabricacionLinea(TXOQDatabase* Database)
    : m_db(Database)
{
}

QString TOrdenFabricacionLinea::RutaArticulo(const QString& CodigoArticulo, const QString& Version,
                                             QString& Observaciones)
{
    // Cleared before the query so that the caller never keeps the remarks of an earlier article
    // when no route is found.
    Observaciones.clear();
    // The first route in the order of the article-and-version key; the route code settles ties.
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT TOP 1 CodigoRuta, Observaciones FROM RUTA "
                                                "WHERE CodigoArticulo = ? AND Version = ? "
                                                "ORDER BY CodigoArticulo, Version, CodigoRuta"),
                                 {CodigoArticulo, Version});
    // A failed query gives the same answer as an article without routes, and no warning is shown.
    if (!r.ok || r.rows.isEmpty())
        return kRutaInexistente;
    Observaciones = TextoValor(r.rows[0].value(1));
    return TextoValor(r.rows[0].value(0));
}

// Lanzamiento is left untouched whenever the result is false. The values in f are taken by
// position, so any change to the column list of kLineaLanzamiento must be carried over to the
// indexes used here.
bool TOrdenFabricacionLinea::PrepararLanzamiento(int NumeroRegistro, int Linea,
                                                 TLanzamientoLineaPedido& Lanzamiento)
{
    const TSqlResult r = m_db->Conexion().Execute(kLineaLanzamiento, {NumeroRegistro, Linea});
    if (!r.ok || r.rows.isEmpty()) {
        // A query that worked but found no row gets the article warning; a failed one shows the
        // database's own error.
        MensajeAviso(r.ok ? QStringLiteral("¡La línea del pedido debe contener un artículo!")
                          : r.error);
        return false;
    }
    const QVariantList& f = r.rows[0];
    if (TextoValorRecortado(f[5]) == kEstadoPrevisto) {
        MensajeAviso(QStringLiteral("¡No puede lanzar una Orden de Fabricación de una previsión!"));
        return false;
    }
    const int ordenAnterior = int(NumeroValor(f[6]));
    // An earlier order does not block the launch. A "yes" here still leads to the final question
    // below, so such a line is confirmed twice.
    if (ordenAnterior != 0 &&
        !Confirmado(QStringLiteral("¡Ya existe una Orden de Fabricación con el Número: ") +
                    QString::number(ordenAnterior) +
                    QStringLiteral(" asociada a la línea!. ¿Desea continuar igualmente?")))
        return false;
    const QString articulo = TextoValor(f[0]);
    // The trimmed code serves only this check; the request and the route lookup take the code as
    // it was read.
    if (!EsDestinoLibre(articulo.trimmed())) {
        MensajeAviso(QStringLiteral("¡La línea del pedido debe contener un artículo!"));
        return false;
    }
    if (!Confirmado(QStringLiteral("¿Realmente desea lanzar la Orden de Fabricación?")))
        return false;

    TPeticionOrdenFabricacion& p = Lanzamiento.Peticion;
    // Resets the whole request first, so a structure reused from another launch carries no old
    // values into fields not set below.
    p = {};
    p.NumeroPedido = NumeroPedidoOrdenFabricacion(NumeroRegistro, Linea);
    p.CodigoArticulo = articulo;
    p.CodigoCliente = int(NumeroValor(f[9]));
    p.Cantidad = NumeroValor(f[3]);
    p.FechaEntrega = f[4].toDateTime().date();
    p.Version = TextoValor(f[1]);
    Lanzamiento.Descripcion = TextoValor(f[2]);
    // With order reference "A77", line reference "2" and the remark "Urgente", the text is "Su
    // Pedido N. A77/2" and, on the next line, "Urgente".
    QString observaciones =
        QStringLiteral("Su Pedido N. ") + TextoValor(f[10]) + QLatin1Char('/') + TextoValor(f[7]);
    const QString propias = TextoValor(f[8]);
    if (!propias.isEmpty()) {
        observaciones += kCRLF + propias;
    } else {
        // The returned route code is ignored, since only the remarks matter. Without a route
        // deRuta stays empty, and the line break just added has to be removed from the end again.
        QString deRuta;
        RutaArticulo(articulo, p.Version, deRuta);
        observaciones = QuitarCRLFFinal(observaciones + kCRLF + deRuta);
    }
    p.Observaciones = observaciones;
    return true;
}

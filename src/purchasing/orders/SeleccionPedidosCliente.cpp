/*
 * Works out which customer order lines can still be bought for, and keeps the marks on them.
 * LineasPendientes reads the lines with their shipped and already purchased quantities, passes
 * each through CantidadOfrecida and drops those that offer nothing. TMarcasPedidoCliente takes
 * that list through Cargar and works on its own copy without the database. There
 * PedidoSeleccionado ties all marking to one order, with 0 meaning that none is selected.
 */
#include "purchasing/orders/SeleccionPedidosCliente.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ReglasPendientes.h"

// The smaller of two remainders. For 10 ordered and 4 already in purchase orders, 6 are free: with
// 8 to ship it offers 6, with 3 to ship it offers 3.
double TSeleccionPedidosCliente::CantidadOfrecida(double Cantidad, double EnPedidos, double PteEnviar)
{
    const double libre = Cantidad - EnPedidos;
    if (PteEnviar <= 0 || libre <= 0)
        return 0;
    return libre < PteEnviar ? libre : PteEnviar;
}

QList<TPedidoClienteC> TSeleccionPedidosCliente::Pedidos(int CodigoCliente, int NumeroRegistro, bool* Ok)
{
    QVariantList valores{CodigoCliente};
    QString sql = QStringLiteral("SELECT NumeroRegistro, Fecha, SuPedido, Estado, CodigoCliente FROM PEDIDO "
                                 "WHERE Estado = 'Pendiente' AND CodigoCliente = ?");
    if (NumeroRegistro != 0) {
        sql += QStringLiteral(" AND NumeroRegistro = ?");
        valores << NumeroRegistro;
    }
    const TSqlResult r = m_conexion.Execute(sql + QStringLiteral(" ORDER BY NumeroRegistro"), valores);
    // Ok is how a caller tells a failed read from a customer without pending orders.
    if (Ok)
        *Ok = r.ok;
    QList<TPedidoClienteC> pedidos;
    for (const auto& f : r.rows)
        pedidos << TPedidoClienteC{f.value(0).toInt(), f.value(1).toDateTime(), TextoValorRecortado(f.value(2)),
                                   TextoValorRecortado(f.value(3)), f.value(4).toInt()};
    return pedidos;
}

QList<TLineaPedidoClienteC> TSeleccionPedidosCliente::LineasPendientes(int CodigoCliente, int NumeroRegistro, bool* Ok)
{
    // What purchase lines already ask for each customer line: one grouped sum over the purchase
    // lines whose destination names a pending line of the customer (read through the index of
    // destinations, whatever the size of the purchase lines).
    const QString columnas = QStringLiteral(
        "L.CodigoArticulo, L.Descripcion, L.DescripcionAmpliada, L.FechaEntrega, L.SuLineaPedido, L.Version, "
        "COALESCE(PC.CantidadEnPedidos, 0), P.SuPedido");
    const QString uniones = QStringLiteral(
        "LEFT JOIN (SELECT X.Destino, SUM(X.Cantidad) AS CantidadEnPedidos FROM LPEDIDOC X WHERE X.Destino IN "
        "(SELECT 'PC:' || L2.NumeroRegistro || '/' || L2.Linea FROM LPEDIDO L2 INNER JOIN PEDIDO P2 "
        "ON P2.NumeroRegistro = L2.NumeroRegistro WHERE L2.Estado = 'Pendiente' AND P2.Estado = 'Pendiente' "
        "AND P2.CodigoCliente = ?) GROUP BY X.Destino) PC ON PC.Destino = 'PC:' || L.NumeroRegistro || '/' || L.Linea");
    QString condicion = QStringLiteral("L.Estado = 'Pendiente' AND P.Estado = 'Pendiente' AND P.CodigoCliente = ?");
    // The customer is bound twice: first for the subquery in the joins, then for the outer
    // condition. The order number, when given, comes last.
    QVariantList valores{CodigoCliente, CodigoCliente};
    if (NumeroRegistro != 0) {
        condicion += QStringLiteral(" AND L.NumeroRegistro = ?");
        valores << NumeroRegistro;
    }
    QString sql = SqlLineasPedidoConEnviado(TablaSinPrefijo, condicion, columnas, uniones);
    // Cuts the statement at its last ORDER BY to put this ordering in its place; were there none,
    // left(-1) would keep the whole text.
    sql = sql.left(sql.lastIndexOf(QStringLiteral(" ORDER BY "))) +
          QStringLiteral(" ORDER BY L.NumeroRegistro, L.FechaEntrega, L.Linea");
    const TSqlResult r = m_conexion.Execute(sql, valores);
    if (Ok)
        *Ok = r.ok;
    QList<TLineaPedidoClienteC> lineas;
    for (const auto& f : r.rows) {
        // Columns: NumeroRegistro, Linea, Cantidad, shipped, then those asked above.
        const double cantidad = f.value(2).toDouble();
        const double pteEnviar = CantidadPendienteLinea(QStringLiteral("Pendiente"), cantidad, f.value(3).toDouble());
        // Index 10 is the purchased sum, the seventh column of columnas after the four fixed ones;
        // a column inserted before it shifts this and the reads below.
        const double ofrecida = CantidadOfrecida(cantidad, f.value(10).toDouble(), pteEnviar);
        if (ofrecida <= 0)
            continue;
        TLineaPedidoClienteC l;
        l.NumeroRegistro = f.value(0).toInt();
        l.Linea = f.value(1).toInt();
        l.CodigoArticulo = TextoValorRecortado(f.value(4));
        l.Descripcion = f.value(5).toString();
        l.DescripcionAmpliada = f.value(6).toString();
        l.FechaEntrega = f.value(7).toDateTime();
        l.SuLineaPedido = TextoValorRecortado(f.value(8));
        l.Version = TextoValorRecortado(f.value(9));
        l.Cantidad = ofrecida;
        lineas << l;
    }
    return lineas;
}

bool TSeleccionPedidosCliente::ExisteCliente(int CodigoCliente, QString* Nombre, QString* TextoAviso)
{
    const TSqlResult r =
        m_conexion.Execute(QStringLiteral("SELECT Nombre, TextoAviso FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    if (!r.ok || r.rows.isEmpty())
        return false;
    if (Nombre)
        *Nombre = TextoValorRecortado(r.rows[0].value(0));
    if (TextoAviso)
        *TextoAviso = r.rows[0].value(1).toString();
    return true;
}

void TMarcasPedidoCliente::Cargar(const QList<TLineaPedidoClienteC>& Nuevas)
{
    Lineas = Nuevas;
    PedidoSeleccionado = 0;
}

void TMarcasPedidoCliente::MarcarPedido(int NumeroRegistro)
{
    if (NumeroRegistro == 0 || (PedidoSeleccionado != 0 && PedidoSeleccionado != NumeroRegistro))
        return;
    // Past the guard the selected order is either none or this one, so 0 means mark. An order
    // selected through a single line is therefore cleared by this call, not completed.
    const bool marcar = PedidoSeleccionado == 0;
    PedidoSeleccionado = marcar ? NumeroRegistro : 0;
    for (TLineaPedidoClienteC& l : Lineas)
        if (l.NumeroRegistro == NumeroRegistro)
            l.Seleccionada = marcar;
}

void TMarcasPedidoCliente::MarcarLinea(int Indice)
{
    if (Indice < 0 || Indice >= Lineas.size())
        return;
    TLineaPedidoClienteC& l = Lineas[Indice];
    if (PedidoSeleccionado != 0 && PedidoSeleccionado != l.NumeroRegistro)
        return;
    // The order stays selected even when its last marked line is unmarked; MarcarPedido or Cargar
    // sets it back to 0.
    PedidoSeleccionado = l.NumeroRegistro;
    l.Seleccionada = !l.Seleccionada;
}

QList<TLineaPedidoClienteC> TMarcasPedidoCliente::Elegidas() const
{
    QList<TLineaPedidoClienteC> elegidas;
    for (const TLineaPedidoClienteC& l : Lineas)
        if (PedidoSeleccionado != 0 && l.NumeroRegistro == PedidoSeleccionado && l.Seleccionada)
            elegidas << l;
    return elegidas;
}

// The order e-mail: the order's confirmation printed to a PDF by the confirmation listing and
// mailed to its customer along the road every document e-mail takes.
#include "sales/orders/TMDPedidos.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"

TMDFacturacion::TListadoPDF& TMDPedidos::ListadoConfirmacionPDF()
{
    static TMDFacturacion::TListadoPDF listado;
    return listado;
}

TMDFacturacion::TResultadoEMail TMDPedidos::EnviarPedidoPorEMail(int NumeroRegistro, const QString& Opciones)
{
    const TSqlResult p = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, Fecha FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (!p.ok || p.rows.isEmpty())
        return {false, QStringLiteral("No existe el Pedido N.") + QString::number(NumeroRegistro)};
    return m_facturacion.EnviarDocumentoPorEMail(ListadoConfirmacionPDF(), TituloConfirmacion(),
                                                 {QStringLiteral("Pedido"), QStringLiteral("Pedido"), NumeroRegistro,
                                                  p.rows[0][0].toInt(), p.rows[0][1].toDateTime(),
                                                  QStringLiteral("Listado de Pedidos")},
                                                 Opciones);
}

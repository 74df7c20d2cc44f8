// A purchase order e-mailed to its supplier as a PDF, through the sales module's document road.
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

TMDFacturacion::TListadoPDF& TMDCompras::ListadoPedidoCPDF()
{
    static TMDFacturacion::TListadoPDF listado;
    return listado;
}

TMDFacturacion::TResultadoEMail TMDCompras::EnviarPedidoPorEMail(int NumeroPedido, const QString& Opciones)
{
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!facturacion)
        return {false, QStringLiteral("El servicio de correo electrónico no está disponible")};
    const TSqlResult p = Conexion().Execute(
        QStringLiteral("SELECT CodigoProveedor, Fecha FROM PEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido});
    if (!p.ok || p.rows.isEmpty())
        return {false, QStringLiteral("No existe el Pedido N.") + QString::number(NumeroPedido)};
    const QVariant fecha = p.rows[0].value(1);
    TMDFacturacion::TDocumentoEMail documento{QStringLiteral("Pedido"),
                                              QStringLiteral("Pedido"),
                                              NumeroPedido,
                                              p.rows[0].value(0).toInt(),
                                              fecha.isNull() ? QDateTime() : SqlDateTimeArgument(fecha),
                                              QStringLiteral("Listado de Pedidos"),
                                              QStringLiteral("Proveedor")};
    return facturacion->EnviarDocumentoPorEMail(ListadoPedidoCPDF(),
                                                QStringLiteral("Listado de Documento de Pedido a Proveedor"), documento,
                                                Opciones);
}

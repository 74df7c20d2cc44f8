#pragma once
// The detail views of a manufacturing order, as the list viewer shows them: a caption, the
// columns ("Title,Field,Width" a line) and a statement with its values bound by name. Work
// parts, material parts, the purchase-order lines of a subcontracted operation, the
// customer-order lines the order serves and the components of an article in the order.

#include <QString>
#include <QVariantMap>

class TSqlConnection;

struct TVistaDetalleOF
{
    QString Titulo, Columnas, Sql;
    QVariantMap Parametros;
    // Nothing to show (an order that serves no customer-order line).
    bool Vacia = false;

    // The work parts of the order, or of one operation when the sequence is not 0.
    static TVistaDetalleOF PartesTrabajo(qint64 Orden, qint64 Secuencia);
    // The material parts of the order, or of one component when it is not empty.
    static TVistaDetalleOF PartesMateriales(qint64 Orden, const QString& Componente);
    // The purchase-order lines bought for one operation (article "OF:order/sequence").
    static TVistaDetalleOF PedidosProveedor(qint64 Orden, qint64 Secuencia);
    // The customer-order lines of the order's NumeroPedido ("record/line" items separated by
    // ",", read up to the first empty one; items that are not two whole numbers name none).
    static TVistaDetalleOF PedidosCliente(qint64 Orden, const QString& NumeroPedido);
    // The same, the order's NumeroPedido read first (empty view when the order has none).
    static TVistaDetalleOF PedidosCliente(TSqlConnection& Empresa, qint64 Orden);
    // The components of an article in the order, or of one of its operations when not 0.
    static TVistaDetalleOF Componentes(qint64 Orden, const QString& Articulo, qint64 Operacion);
};

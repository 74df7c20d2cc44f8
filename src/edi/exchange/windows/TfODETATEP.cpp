/*
 * Adapts the general send window to purchase orders by handing its base class a description of
 * their table, columns and texts; the partner is the supplier instead of the customer.
 */
#include "edi/exchange/windows/TfODETATEP.h"

#include "core/shell/framework/AspectoForm.h"
#include "edi/exchange/TIntercambioOdette.h"

TfODETATEP::TfODETATEP(QWidget* parent, TMDOdette* Odette) : TVentanaEnvioZoveNet(ClasePedidos(), parent, Odette)
{
    SetName(QStringLiteral("fODETATEP"));
    SetCaption(Titulo());
    SetFormDimensionStd(this, {});
    DoCreate();
}

// Static because the constructor passes its result to the base class, before this object's own
// part exists.
TClaseEnvioZoveNet TfODETATEP::ClasePedidos()
{
    TClaseEnvioZoveNet c;
    c.TipoDocumento = QStringLiteral("Pedido");
    c.Tabla = QStringLiteral("PEDIDOC");
    c.Alias = QStringLiteral("P");
    c.ColumnaNumero = QStringLiteral("NumeroPedido");
    c.TablaSocio = QStringLiteral("PROVEEDR");
    c.ColumnaSocio = QStringLiteral("CodigoProveedor");
    // The total is worked out by this member function, while the order's type is read from the
    // column named below it.
    c.TotalDocumento = &TIntercambioOdette::TotalPedidoCompras;
    c.ColumnaTipo = QStringLiteral("TipoPedido");
    c.TituloNumero = QStringLiteral("N.Pedido");
    c.TituloSocio = QStringLiteral("Proveedor");
    c.AyudaEnvio = QStringLiteral("Enviar un pedido de compras a través de la plataforma ZOVENET");
    c.EstadoEnvio = QStringLiteral("Enviando pedido...");
    c.TextoAcceso = QStringLiteral("Acceso al Pedido de Compras indicado");
    c.Programa = QStringLiteral("Introducción de Pedidos a Proveedor");
    c.ClaseDocumento = QStringLiteral("TfCCOMPEDI");
    return c;
}

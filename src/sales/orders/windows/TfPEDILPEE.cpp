/*
 * Sends each selected customer order by e-mail: the base class drives the selection and calls
 * EnviarDocumento, which uses the replaceable EnviarPedido hook or the orders data module.
 */
#include "sales/orders/windows/TfPEDILPEE.h"

#include "sales/orders/TMDPedidos.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

std::function<TMDFacturacion::TResultadoEMail(qint64, const QString&)> TfPEDILPEE::EnviarPedido;

TfPEDILPEE::TfPEDILPEE(QWidget* parent, bool ImpresionDirecta, TMDAlmacen* Almacen)
    : TfEnvioDocumentosEMail(parent, QStringLiteral("fPEDILPEE"), Titulo(), kPedidosEnvioEMail,
                             {QStringLiteral("Pedido"), QStringLiteral("pedidos"), QStringLiteral("Pedidos enviados"),
                              QStringLiteral("el pedido")})
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    // m_almacen may be null here; Preparar then receives a null connection.
    Preparar(m_almacen ? &m_almacen->Conexion() : nullptr, ImpresionDirecta);
}

TfPEDILPEE::~TfPEDILPEE() = default;

TMDFacturacion::TResultadoEMail TfPEDILPEE::EnviarDocumento(qint64 Numero, const QString& Opciones)
{
    if (EnviarPedido)
        return EnviarPedido(Numero, Opciones);
    TMDFacturacion::TResultadoEMail r;
    // With no orders module the default-constructed result goes back and nothing is sent.
    if (TMDPedidos* md = MDPedidos())
        r = md->EnviarPedidoPorEMail(int(Numero), Opciones);
    return r;
}

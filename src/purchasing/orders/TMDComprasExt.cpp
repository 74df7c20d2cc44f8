/*
 * Answers the purchasing hooks with zeros, true, empty text or no action, while MDComprasExt()
 * fetches the shared instance from the module registry by its class name.
 */
#include "purchasing/orders/TMDComprasExt.h"

#include "core/data/module/RegistroModulos.h"

TMDComprasExt* MDComprasExt()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDComprasExt>(QStringLiteral("TMDComprasExt"));
}

TMDComprasExt::TMDComprasExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDComprasExt"));
}

void TMDComprasExt::GeneraPedidoCompras(const QString&, int& NumeroPedido, int& LineaPedido) const
{
    // Both outputs are cleared, so the caller is not left with numbers from an earlier call.
    NumeroPedido = 0;
    LineaPedido = 0;
}

int TMDComprasExt::GeneraPedidoCompras(int, int, const QString&, const QString&, const QString&) const
{
    return 0;
}

bool TMDComprasExt::AsignaEstadoSolicitudMaterial(int) const { return true; }
void TMDComprasExt::CalcularVencimientosFactura(int, int, int) const {}
void TMDComprasExt::EnviarPedidoPorEMail(int) const {}
QString TMDComprasExt::PostprocesarEntrada(int, const QString&) const { return {}; }

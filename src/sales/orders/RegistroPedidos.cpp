#include "sales/orders/RegistroPedidos.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/ParametrosPedido.h"
#include "sales/orders/TMDCommonTarveloServidor.h"
#include "sales/orders/TMDPedidos.h"

#include <stdexcept>

void RegistrarPedidos()
{
    RegistrarObjetosServidorPedidos();
    // A new company's order parameters start from the row their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARAPEDI"), ValoresParametrosPedidoPorDefecto);
    // The sales area registers the sales data module first, so it exists when the main window
    // creates this one.
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDPedidos"), [](QObject* Owner) {
        TMDFacturacion* facturacion = MDFacturacion();
        if (!facturacion)
            throw std::runtime_error("TMDPedidos needs the sales data module TMDFacturacion");
        return new TMDPedidos(SesionDatos()->Database, *facturacion, Owner);
    });
}

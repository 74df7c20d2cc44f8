#include "sales/quotes/RegistroOfertas.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/quotes/TMDOfertas.h"

void RegistrarOfertas()
{
    TRegistroModulos::Instance().RegistrarModulo(
        QStringLiteral("TMDOfertas"), [](QObject* Owner) { return new TMDOfertas(SesionDatos()->Database, Owner); });
    // The orders, below the quotes, put the quote lines of deleted order lines back through the
    // quote module of the company open.
    EstablecerEstadosOfertaPedidoPrograma([]() -> TEstadosOfertaPedido* { return MDOfertas(); });
}

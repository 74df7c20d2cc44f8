#include "sales/quotes/RegistroOfertas.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/quotes/ParametrosOferta.h"
#include "sales/quotes/TMDOfertas.h"

void RegistrarOfertas()
{
    // A new company's quote parameters start from the row their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARAOCLI"), ValoresParametrosOfertaPorDefecto);
    TRegistroModulos::Instance().RegistrarModulo(
        QStringLiteral("TMDOfertas"), [](QObject* Owner) { return new TMDOfertas(SesionDatos()->Database, Owner); });
    // The orders, below the quotes, put the quote lines of deleted order lines back through the
    // quote module of the company open.
    EstablecerEstadosOfertaPedidoPrograma([]() -> TEstadosOfertaPedido* { return MDOfertas(); });
}

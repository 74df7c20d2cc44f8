/*
 * Registers the accounting modules by name with the functions that create them, together with the
 * starting parameter row and the database views. Creation happens later, when the registry calls
 * those functions, so the session's database is looked up at that moment.
 */
#include "accounting/module/RegistroContabilidad.h"

#include "accounting/module/ContabilidadRecepciones.h"
#include "accounting/module/ObjetosServidorContabilidad.h"
#include "accounting/module/ParametrosContabilidad.h"
#include "accounting/module/TMDContabilidad.h"
#include "accounting/module/TMDEfectos.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

void RegistrarContabilidad()
{
    // A new company's accounting parameters start from the row their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARACONT"), ValoresParametrosContabilidadPorDefecto);
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDContabilidad"), [](QObject* Owner) {
        auto* modulo = new TMDContabilidad(SesionDatos()->Database, 0, Owner);
        // The receipts' journal entries go to the sales parameters' accounting company.
        if (TMDCompras* compras = MDCompras())
            compras->ContabilidadRecepciones = std::make_shared<TContabilidadRecepcionesModulo>(
                SesionDatos()->Database, [] { return MDFacturacion() ? MDFacturacion()->GetEmpresaContable() : 0; });
        return modulo;
    });
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDEfectos"), [](QObject* Owner) {
        return new TMDEfectos(SesionDatos()->Database, 0, Owner);
    });
    RegistrarObjetosServidorContabilidad();
}

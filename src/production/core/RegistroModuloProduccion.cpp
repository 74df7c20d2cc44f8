/*
 * Makes production available to the rest of the program: its default parameters and module
 * factories are registered first, then the hooks that quotes, receipts, purchasing and stock call
 * are filled. The hooks defined here capture no module; they ask MDProduccion() when called and
 * have an answer ready for when there is none.
 */
#include "production/core/RegistroModuloProduccion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "production/core/EnlacesProduccionCompras.h"
#include "production/core/LanzamientoPeticion.h"
#include "production/core/ParametrosProduccion.h"
#include "production/core/RecepcionesProduccion.h"
#include "production/core/TMDProduccion.h"
#include "production/core/TMDProduccionExt.h"
#include "sales/orders/ServicioProduccion.h"
#include "stock/TMDAlmacen.h"

void RegistrarModuloProduccion()
{
    RegistrarParametrosProduccion();
    auto& registro = TRegistroModulos::Instance();
    // The factory reads the session's database when it runs, not at registration, so the module is
    // tied to the session current at its creation.
    registro.RegistrarModulo(QStringLiteral("TMDProduccion"),
                             [](QObject* Owner) { return new TMDProduccion(SesionDatos()->Database, Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDProduccionExt"),
                             [](QObject* Owner) { return new TMDProduccionExt(Owner); });
    InstalarServiciosProduccion();
}

void InstalarServiciosProduccion()
{
    // The quotes re-post the parts of an operation whose component changed; a posting that
    // fails answers false and the quote's transaction rolls back.
    ServicioProduccion().ActualizarParte = [](int CodigoOperario, int NumeroParte, const QDateTime& Hora,
                                              const QDate& Fecha) {
        TMDProduccion* produccion = MDProduccion();
        if (!produccion)
            return false;
        try {
            // The day travels at midnight because the time goes apart, in Hora. The operator comes
            // from the caller, while receipts post with operator 0.
            return produccion->ActualizarParte(CodigoOperario, QDateTime(Fecha, QTime(0, 0)), Hora, NumeroParte);
        } catch (const EAbortParte&) {
            return false;
        }
    };
    // The quotes launch the orders of their lines without a window.
    ServicioProduccion().LanzarOrden = [](const TPeticionOrdenFabricacion& Peticion) {
        TMDProduccion* produccion = MDProduccion();
        // Order number 0 together with a text is the answer when nothing could be launched.
        if (!produccion)
            return TRespuestaOrdenFabricacion{0, QStringLiteral("¡ No se ha podido lanzar la orden !")};
        return LanzarOrdenPeticion(*produccion, Peticion);
    };
    // Built without a module function, so it turns to MDProduccion() at each service call.
    TServicioRecepciones::Produccion() = std::make_shared<TRecepcionesProduccion>();
    // Purchasing's default parts of the operations it buys outside.
    TMDCompras::ProduccionPrograma() = std::make_shared<TProduccionComprasProduccion>();
    TEnlacesProduccionPedidoC::Instalar();
    TMDAlmacen::CosteUnitarioOrdenPrograma() = [](int NumeroOrden, int Secuencia) {
        TMDProduccion* produccion = MDProduccion();
        // Without a module the cost is a default TImporte, which the caller cannot tell from a
        // computed cost of the same value.
        return produccion ? produccion->CalculaPrecioCosteUnitario(NumeroOrden, Secuencia) : TImporte();
    };
}

#include "quality/RegistroModuloCalidad.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "production/core/RespuestasCalidad.h"
#include "quality/ParametrosCalidad.h"
#include "quality/TMDCalidad.h"

void RegistrarModuloCalidad()
{
    RegistrarParametrosCalidad();
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDCalidad"), [](QObject* Owner) {
        auto* modulo = new TMDCalidad(SesionDatos()->Database, Owner);
        modulo->ModuloDatosCreate();
        return modulo;
    });
    // Production asks on its own connection (inside its own transaction): a module of the
    // same company on that database answers, the registered one's state being none.
    TRespuestasCalidad& respuestas = RespuestasCalidad();
    respuestas.GenerarInfInspOF = [](TXOQDatabase* Database) {
        return TMDCalidad(Database).Parametros().GenerarInfInspOF;
    };
    respuestas.EsInspeccionExenta = [](TXOQDatabase* Database, qint32 Proveedor, const QString& Articulo,
                                       const QString& Gama) {
        return TMDCalidad(Database).EsInspeccionExenta(Proveedor, Articulo, Gama);
    };
    respuestas.HayInspeccionConPiezasContables = [](TXOQDatabase* Database, qint32 Orden, qint32 Secuencia) {
        return TMDCalidad(Database).HayInspeccionConPiezasContables(Orden, Secuencia);
    };
}

/*
 * Supplies the default PARAFABR row as a map from column to value and registers its builder with
 * the initial-data module, which learns of it only once RegistrarParametrosFabricacion has run.
 */
#include "production/workorders/ParametrosFabricacion.h"

#include "core/data/module/DatosIniciales.h"

QVariantMap ValoresParametrosFabricacionPorDefecto()
{
    const QString no = QStringLiteral("NO");
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("PrecioHoraMO"), 0.0},
            {QStringLiteral("PrecioKilometro"), 0.0},
            {QStringLiteral("IncluirGastosEnCostes"), no},
            {QStringLiteral("DesactivarNavegador"), no},
            {QStringLiteral("TarifaPTrabajoEnAlbaran"), QString()},
            {QStringLiteral("Series"), no},
            {QStringLiteral("GenerarMovimientoMaterial"), QStringLiteral("SI")}};
}

void RegistrarParametrosFabricacion()
{
    // The function itself is handed over, not a map already built.
    RegistrarRegistroInicial(QStringLiteral("PARAFABR"), ValoresParametrosFabricacionPorDefecto);
}

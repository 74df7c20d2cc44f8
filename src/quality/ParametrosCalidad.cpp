/*
 * Builds the initial PARACALI row, number 1 with each option at "NO", and registers the building
 * function itself, not a finished map, as the source of that table's first record.
 */
#include "quality/ParametrosCalidad.h"

#include "core/data/module/DatosIniciales.h"

QVariantMap ValoresParametrosCalidadPorDefecto()
{
    const QString no = QStringLiteral("NO");
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("GenerarInformesNC"), no},
            {QStringLiteral("GenerarInfInspPedidoC"), no},
            {QStringLiteral("GenerarInfInspRecepcion"), no},
            {QStringLiteral("GenerarInfInspOF"), no},
            {QStringLiteral("NotificarEquiposACalibrar"), no}};
}

void RegistrarParametrosCalidad()
{
    RegistrarRegistroInicial(QStringLiteral("PARACALI"), ValoresParametrosCalidadPorDefecto);
}

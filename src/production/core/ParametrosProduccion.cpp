/*
 * Builds the starting PARAPROD row as a map of column name to value and registers the function
 * that builds it, not a finished map, under the table's name.
 */
#include "production/core/ParametrosProduccion.h"

#include "core/data/module/DatosIniciales.h"

QVariantMap ValoresParametrosProduccionPorDefecto()
{
    // Switch columns hold text, not booleans: readers compare with "SI" through EsSI, as the
    // receipts do with MantenerStockEntradasComp. At "NO", a receipt line bound for a
    // manufacturing order goes on to write its "SOF" movement and material part.
    const QString no = QStringLiteral("NO");
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("UnidadTiempo"), QStringLiteral("Horas")},
            {QStringLiteral("UnidadMedidaTiempo"), QStringLiteral("Centesimal")},
            {QStringLiteral("OperacionCronometrada"), no},
            {QStringLiteral("IntervaloSecuencia"), 10},
            {QStringLiteral("DescuentoManual"), no},
            {QStringLiteral("ActividadMinima"), 75},
            {QStringLiteral("ActividadMaxima"), 125},
            {QStringLiteral("ActividadStandard"), 100},
            {QStringLiteral("TipoCalculoCostes"), QStringLiteral("A Precio Medio")},
            {QStringLiteral("CalculoCosteUnGlobal"), no},
            {QStringLiteral("IncluirDesperdicioEnCoste"), no},
            {QStringLiteral("RecalculoCosteAutomatico"), no},
            {QStringLiteral("UtilizarSoloRutaStd"), no},
            {QStringLiteral("UtilizarRutaStdSubniveles"), no},
            {QStringLiteral("SolicitarDtoMateriales"), no},
            {QStringLiteral("AsignarTiempoOperarioAuto"), no},
            {QStringLiteral("MantenerStockEntradasComp"), no},
            {QStringLiteral("TipoLanzamiento"), QStringLiteral("Todos los Niveles")},
            {QStringLiteral("SolicitarEstructurasVar"), no},
            {QStringLiteral("Series"), no}};
}

void RegistrarParametrosProduccion()
{
    // The name must be that of the table whose columns are the map's keys.
    RegistrarRegistroInicial(QStringLiteral("PARAPROD"), ValoresParametrosProduccionPorDefecto);
}

/*
 * Keeps the starting values of the order parameters as a map from column to value and hands it,
 * with the table name PARAPEDI, to the shared initial-row helper, whose answer is returned
 * unchanged.
 */
#include "sales/orders/ParametrosPedido.h"

#include "core/data/module/DatosIniciales.h"

QVariantMap ValoresParametrosPedidoPorDefecto()
{
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("Series"), QStringLiteral("NO")},
            {QStringLiteral("SituacionPedido"), QStringLiteral("Pendiente")},
            {QStringLiteral("CfgDescripcionPedido"),
             QStringLiteral("Descripcion+DescripcionAmpliada")}};
}

bool CrearParametrosPedidoSiVacio(TSqlConnection& Conexion)
{
    return CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAPEDI"),
                                       ValoresParametrosPedidoPorDefecto());
}

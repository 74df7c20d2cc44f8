/*
 * Builds the starting row of PARAOCLI as column and value pairs, where the two switches and the
 * series setting are the text "NO" and not booleans.
 */
#include "sales/quotes/ParametrosOferta.h"

#include <QString>

QVariantMap ValoresParametrosOfertaPorDefecto()
{
    return {
        {QStringLiteral("IdRegistro"), 1},
        {QStringLiteral("TipoPrecio"), QStringLiteral("Tarifa")},
        {QStringLiteral("Series"), QStringLiteral("NO")},
        {QStringLiteral("CfgDescripcionOferta"), QStringLiteral("Descripcion+DescripcionAmpliada")},
        {QStringLiteral("AgregarPrecioAEspec"), QStringLiteral("NO")},
        {QStringLiteral("RutasAuxiliaresActivadas"), QStringLiteral("NO")}};
}

/*
 * Supplies the starting values of the accounting parameters as a map from column name to value.
 */
#include "accounting/module/ParametrosContabilidad.h"

#include <QString>

// Builds a new map on each call, so a caller may change its copy freely. The map is ordered by
// key, so walking through it does not follow the order written here. Yes/no settings are the texts
// "SI" and "NO", not booleans. MesInicioEjercicio is not set; TMDContabilidad takes January when
// the row it reads holds no month from 1 to 12.
QVariantMap ValoresParametrosContabilidadPorDefecto()
{
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("DigitosCuentas"), 7},
            {QStringLiteral("ContabilidadAnalitica"), QStringLiteral("NO")},
            {QStringLiteral("ContadorAnalitica"), 90000000},
            {QStringLiteral("SolicitarDestinoApunte"), QStringLiteral("NO")},
            {QStringLiteral("SolicitarDestino2Apunte"), QStringLiteral("NO")},
            {QStringLiteral("TipoDestinoAnalitica"), QStringLiteral("Por Defecto")},
            {QStringLiteral("ContabDirectaRemesas"), QStringLiteral("SI")},
            {QStringLiteral("PorcentajeIVADeducible"), 100},
            {QStringLiteral("CuentasBalance"), QStringLiteral("1-5zzzzzzzzz")},
            {QStringLiteral("ColorMarca1"), 15649015},
            {QStringLiteral("ColorMarca2"), 15708274},
            {QStringLiteral("ColorMarca3"), 9961367},
            {QStringLiteral("ColorMarca4"), 10832639},
            {QStringLiteral("ColorMarca5"), 12058623},
            {QStringLiteral("SerieAutofacturaEDesde"), 900000000},
            {QStringLiteral("SerieAutofacturaEHasta"), 999999999},
            {QStringLiteral("SerieAutofacturaRDesde"), 900000000},
            {QStringLiteral("SerieAutofacturaRHasta"), 999999999},
            {QStringLiteral("NombreTablaDestino"), QStringLiteral("ORDEN")},
            {QStringLiteral("ContabilAutoRecepciones"), QStringLiteral("NO")},
            {QStringLiteral("MostrarExtPLAgTributaria"), QStringLiteral("NO")}};
}

/*
 * Builds the starting row of each purchasing parameters table as a map of column name to value.
 * One array pairs a table's name with the function that builds its row, and both the lookup by
 * name and the registration walk it, so an entry added there reaches the two at once.
 */
#include "purchasing/orders/ParametrosCompras.h"

#include "core/data/module/DatosIniciales.h"

namespace
{
// Set up during static initialisation, so the functions that copy it must not be called from
// another file's static initialiser, where it could still be empty.
const QString kDescripcionCompleta = QStringLiteral("Descripcion+DescripcionAmpliada");

const struct {
    const char* tabla;
    QVariantMap (*valores)();
} kTablasParametrosCompras[] = {{"PARACCOM", ValoresParametrosComprasPorDefecto},
                                {"PARAOPRO", ValoresParametrosOfProveedorPorDefecto}};
} // namespace

QVariantMap ValoresParametrosComprasPorDefecto()
{
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("SituacionPedido"), QStringLiteral("Pendiente")},
            {QStringLiteral("TipoPedido"), QStringLiteral("Normal")},
            {QStringLiteral("SeriesPedidosC"), QStringLiteral("NO")},
            {QStringLiteral("SeriesSolicitudes"), QStringLiteral("NO")},
            {QStringLiteral("CfgDescripcionPedidoC"), kDescripcionCompleta},
            {QStringLiteral("CfgDescripcionEntrada"), kDescripcionCompleta},
            {QStringLiteral("CfgDescripcionFacturaC"), kDescripcionCompleta},
            {QStringLiteral("TieneImpuestoEcologico"), QStringLiteral("NO")},
            {QStringLiteral("AlertaAvisosHomologacion"), QStringLiteral("NO")},
            {QStringLiteral("InformesInspeccion"), QStringLiteral("NO")}};
}

QVariantMap ValoresParametrosOfProveedorPorDefecto()
{
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("Series"), QStringLiteral("NO")},
            {QStringLiteral("SeriesSolicitudes"), QStringLiteral("NO")},
            {QStringLiteral("CfgDescripcionSolicitud"), kDescripcionCompleta},
            {QStringLiteral("CfgDescripcionOferta"), kDescripcionCompleta}};
}

QVariantMap ValoresParametrosCompras(const QString& Tabla)
{
    // Case is ignored, so "paraccom" finds the PARACCOM row; a name that matches no entry raises
    // no error and gets the key alone.
    for (const auto& t : kTablasParametrosCompras)
        if (Tabla.compare(QLatin1String(t.tabla), Qt::CaseInsensitive) == 0)
            return t.valores();
    return {{QStringLiteral("IdRegistro"), 1}};
}

void RegistrarParametrosCompras()
{
    // Passes the function itself, not a map built here.
    for (const auto& t : kTablasParametrosCompras)
        RegistrarRegistroInicial(QString::fromLatin1(t.tabla), t.valores);
}

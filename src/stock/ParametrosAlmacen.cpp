/*
 * Builds the default row as a map from column name to value, first the columns with a value of
 * their own, then the ones left without text.
 */
#include "stock/ParametrosAlmacen.h"

#include <QString>

QVariantMap ValoresParametrosAlmacenPorDefecto()
{
    // Switches are stored as the texts "SI" and "NO", and RecalculaTarifaAuto compares its own
    // with "SI" exactly.
    const QString no = QStringLiteral("NO");
    QVariantMap valores{
        {QStringLiteral("IdRegistro"), 1},
        {QStringLiteral("ControlAlmacenes"), no},
        {QStringLiteral("ControlNumeroLote"), no},
        {QStringLiteral("PrefijoNLote"), QStringLiteral("DOC")},
        {QStringLiteral("ContadorNLote"), 1},
        {QStringLiteral("ControlVersion"), no},
        {QStringLiteral("MontajeAutomatico"), no},
        {QStringLiteral("CalcularCodigoEAN"), no},
        {QStringLiteral("ComposicionDisponible"),
         QStringLiteral("Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar")},
        {QStringLiteral("AlertaStockArticulo"), QStringLiteral("Ninguna")},
        {QStringLiteral("ControlUbicaciones"), no},
        {QStringLiteral("RecalculoTarifaAuto"), no},
        {QStringLiteral("TipoPrecioRecalculoTarifa"), QStringLiteral("Precio Medio")}};
    // These keys are present with a null text, whereas PorcentajeMargenTarifa gets no key at all.
    for (const char* c :
         {"AlmacenProduccion", "AlmacenFabricacion", "AlmacenSalida", "UbicacionEntrada",
          "UbicacionSalida", "AlmacenCalidad", "AlmacenEntrada"})
        valores.insert(QString::fromLatin1(c), QString());
    return valores;
}

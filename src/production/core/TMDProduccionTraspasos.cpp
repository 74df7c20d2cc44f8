// The transfer of inspected material: received goods wait in the quality warehouse, and the
// quantity an inspection accepts moves to the exit warehouse by an "ST"/"ET" pair that names
// the report; completing the report again replaces its pair.
#include "production/core/InformesInspeccion.h"
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kTraspasoImposible = QStringLiteral("¡Ha sido imposible traspasar los artículos desde el almacén de calidad!");

QString ObservacionesTraspaso(int NumeroInforme)
{
    return QStringLiteral("II:") + QString::number(NumeroInforme);
}
} // namespace

bool TMDProduccion::EliminaTraspasosMaterialInspeccionado(int NumeroInforme, const QString& CodigoArticulo)
{
    // Only the report's own pair: an ordinary transfer whose document number equals the
    // report's stays (the pair has line 0 and names the report in its remarks).
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Numero FROM MOVIMTO WHERE CodigoArticulo = ? AND TipoMovimiento IN ('ST', 'ET') AND "
                       "NumeroDocumento = ? AND LineaDocumento = 0 AND Observaciones = ? ORDER BY Numero"),
        {CodigoArticulo, NumeroInforme, ObservacionesTraspaso(NumeroInforme)});
    if (!r.ok)
        return false;
    for (const QVariantList& f : r.rows)
        if (!AlmacenActivo()->EliminarMovimiento(f[0].toInt()))
            return false;
    return true;
}

bool TMDProduccion::TraspasaMaterialInspeccionado(int NumeroInforme, const QString& NumeroDocumento, double Cantidad)
{
    const TEnlaceInspeccion enlace = TEnlaceInspeccion::Leer(NumeroDocumento);
    if (enlace.Documento.isEmpty() || enlace.Linea.isEmpty())
        return true;
    TSqlConnection& c = Conexion();
    const TSqlResult almacenes =
        c.Execute(QStringLiteral("SELECT AlmacenCalidad, AlmacenSalida FROM PARAALMA ORDER BY IdRegistro DESC"));
    if (!almacenes.ok || almacenes.rows.isEmpty())
        return true;
    const QString calidad = almacenes.rows.first()[0].toString();
    const QString salida = almacenes.rows.first()[1].toString();
    const TSqlResult entrada = c.Execute(
        QStringLiteral("SELECT CodigoArticulo, Cantidad, Precio, Importe, NumeroLote, FechaCaducidad, Version FROM MOVIMTO "
                       "WHERE NumeroDocumento = ? AND LineaDocumento = ? AND TipoMovimiento = 'EC' AND CodigoAlmacen = ?"),
        {enlace.Documento.toLongLong(), enlace.Linea.toLongLong(), calidad});
    if (!entrada.ok || entrada.rows.isEmpty())
        return true;
    const QVariantList& e = entrada.rows.first();
    const QString articulo = e[0].toString();
    // The pair, both or neither, under a savepoint of the caller's transaction.
    TTransaccion t(m_db);
    TPuntoGuardado punto(m_db);
    if (!EliminaTraspasosMaterialInspeccionado(NumeroInforme, articulo)) {
        MensajeAviso(kTraspasoImposible);
        punto.Fallar();
        return t.Fallar();
    }
    if (Cantidad == 0)
        return punto.Confirmar() && t.Confirmar();
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDateTime fecha(ahora.date(), QTime(0, 0));
    const QDateTime hora(QDate(1899, 12, 30), ahora.time());
    for (const auto& [tipo, almacen] : {std::pair{QStringLiteral("ST"), calidad}, std::pair{QStringLiteral("ET"), salida}}) {
        int numero = 0;
        QString error;
        if (!AlmacenActivo()->InsertarMovimiento(articulo, fecha, hora, tipo, 0, almacen, Cantidad,
                                                 TImporte::DeVariant(e[2]), TImporte::DeVariant(e[3]),
                                                 NumeroInforme, 0, e[4].toString(), e[5].toDateTime(), e[6].toString(),
                                                 ObservacionesTraspaso(NumeroInforme), QString(), QString(), numero,
                                                 error)) {
            MensajeAviso(kTraspasoImposible);
            punto.Fallar();
            return t.Fallar();
        }
    }
    return punto.Confirmar() && t.Confirmar();
}

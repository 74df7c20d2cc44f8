// The price of a manufacturing entry and the lock of an article's row while a document
// changes it.
#include "stock/TMDAlmacen.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

// The standard price when the production parameters cost at it, else the order's unit cost;
// a kit without either costs what its assembly does. The caller regenerates when the average
// price must follow.
bool TMDAlmacen::AsignarPrecioMovimiento(int NumeroMovimiento)
{
    const TSqlResult m = Ejecutar(QStringLiteral("SELECT CodigoArticulo, TipoMovimiento, NumeroDocumento,"
                                                 " LineaDocumento, Cantidad FROM MOVIMTO WHERE Numero = ?"),
                                  {NumeroMovimiento});
    if (!m.ok)
        return false;
    if (m.rows.isEmpty() || m.rows[0][1].toString() != QLatin1String("EOF"))
        return true;
    const QVector<QVariant>& v = m.rows[0];
    const QString articulo = v[0].toString();
    // A company without production parameters costs its orders as the production module says.
    const QString calculo =
        Valor(QStringLiteral("SELECT TipoCalculoCostes FROM PARAPROD")).toString();
    TImporte precio;
    if (calculo == QLatin1String("A Precio Standard"))
        precio = TImporte::DeDouble(
            Valor(QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"), {articulo})
                .toDouble());
    else if (const auto& coste = CosteUnitarioOrden ? CosteUnitarioOrden : CosteUnitarioOrdenPrograma())
        precio = coste(v[2].toInt(), v[3].toInt());
    if (precio.EsCero() && Unidades.PrecioCosteMontaje)
        precio = Unidades.PrecioCosteMontaje(articulo, QString());
    return Ejecutar(QStringLiteral("UPDATE MOVIMTO SET Precio = ?, Importe = ? WHERE Numero = ?"),
                    {RedondearLibro(precio.ADouble()),
                     RedondearLibro(precio.ADouble() * v[4].toDouble()), NumeroMovimiento})
        .ok;
}

std::function<TImporte(int, int)>& TMDAlmacen::CosteUnitarioOrdenPrograma()
{
    static std::function<TImporte(int, int)> coste;
    return coste;
}

// PostgreSQL: the row lock of the caller's transaction, asked without waiting so that the user
// decides whether to retry. SQLite: the caller's transaction already holds the database.
bool TMDAlmacen::HaBloqueadoArticulo(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return true;
    const TSqlResult existe =
        Ejecutar(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    if (!existe.ok)
        return false;
    if (existe.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ Error: No existe el artículo ") + CodigoArticulo +
                     QStringLiteral(" !"));
        return false;
    }
    if (Conexion().Engine() != TSqlEngine::PostgreSQL)
        return true;
    for (;;) {
        const TSqlResult r = Conexion().ExecuteNative(
            QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ? FOR UPDATE NOWAIT"),
            {CodigoArticulo});
        if (r.ok)
            return true;
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("El artículo ") + CodigoArticulo +
                                QStringLiteral(" está bloqueado por otro usuario. ¿Desea reintentar?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return false;
    }
}

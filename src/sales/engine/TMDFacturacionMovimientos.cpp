// The stock movements of delivery-note lines. A line and its movements are one unit: every
// write is checked, and the first failure fails the open transaction so that neither a
// movement nor a movement number on the line is left behind.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{
// One delivery-note line as the movements need it, read once from its Name=Value text.
struct TLineaMovimiento
{
    QString articulo, almacenSalida, almacenEntrada, lote, version, ubicacion;
    double cantidad = 0;  // in the article's measure unit: its sign chooses sale or return
    double movida = 0;    // the quantity the ledger moves (the alternative unit when the article has one)
    TImporte precio, importe;
    QDateTime fecha, hora;
    int cuenta = 0, albaran = 0, linea = 0;
};

int Entero(const QString& Texto, bool* Ok = nullptr)
{
    return Texto.trimmed().toInt(Ok);
}

QString ErrorMovimiento(const QString& Motivo)
{
    return QStringLiteral("Error: Movimiento no registrado. Motivo: ") + Motivo;
}

// Rolls back the work (or fails the caller's transaction) and answers the error text.
QString Fallido(TTransaccion& t, const QString& Error)
{
    t.Fallar();
    return Error;
}

bool LeerLinea(const QString& Datos, TMDAlmacen& Almacen, TLineaMovimiento& l, QString& Error)
{
    const QHash<QString, QString> valores = ValoresClave(Datos);
    const auto valor = [&valores](const char* nombre) { return valores.value(QString::fromLatin1(nombre).toCaseFolded()); };
    bool albaranOk = false, lineaOk = false;
    l.albaran = Entero(valor("NumeroAlbaran"), &albaranOk);
    l.linea = Entero(valor("Linea"), &lineaOk);
    if (!albaranOk || !lineaOk) {
        Error = ErrorMovimiento(QStringLiteral("la línea no indica su albarán y su número"));
        return false;
    }
    l.articulo = valor("CodigoArticulo");
    l.almacenSalida = valor("CodigoAlmacenSalida");
    l.almacenEntrada = valor("CodigoAlmacenEntrada");
    l.lote = valor("NumeroLote");
    l.version = valor("Version");
    l.ubicacion = valor("Ubicacion");
    l.cuenta = Entero(valor("CodigoCliente"));
    l.cantidad = TextoANumero(valor("Cantidad"));
    l.movida = Almacen.TieneUnidadAlternativa(l.articulo, QStringLiteral("Venta")) ? TextoANumero(valor("Cantidad2"))
                                                                                   : l.cantidad;
    const double importe = TextoANumero(valor("Importe"));
    l.importe = TImporte::DeDouble(std::fabs(importe));
    // The unit price of the measure-unit quantity, even when the ledger moves the alternative one.
    const TImporte cantidad = TImporte::DeDouble(l.cantidad);
    l.precio = cantidad.EsCero() ? TImporte() : TImporte::DeDouble(importe) / cantidad;
    l.fecha = TextoAFechaHora(valor("Fecha").section(QLatin1Char(' '), 0, 0));
    l.hora = TextoAFechaHora(valor("Hora"));
    return true;
}
} // namespace

QString TMDFacturacion::InsertarMovimientoAlbaran(const QString& Datos, const QString& Opciones)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return ErrorMovimiento(QStringLiteral("el módulo de almacén no está disponible"));
    TLineaMovimiento l;
    QString resultado;
    if (!LeerLinea(Datos, *almacen, l, resultado))
        return resultado;
    const QString opcionesStock =
        Opciones.contains(QLatin1String("SinRegeneracion")) ? QStringLiteral("SinRegeneracion") : QString();

    TTransaccion t(m_db);
    // One movement of the line; its number is written into the line's column.
    const auto mover = [&](const QString& Tipo, const QString& CodigoAlmacen, const QString& Ubicacion,
                           const QString& Columnas, int& Numero) {
        QString error;
        if (!almacen->InsertarMovimiento(l.articulo, l.fecha, l.hora, Tipo, l.cuenta, CodigoAlmacen,
                                         std::fabs(l.movida), l.precio, l.importe, l.albaran, l.linea, l.lote, {},
                                         l.version, {}, Ubicacion, opcionesStock, Numero, error)) {
            resultado = ErrorMovimiento(error);
            return false;
        }
        const TSqlResult r = Ejecutar(QStringLiteral("UPDATE LALBARAN SET ") + Columnas +
                                          QStringLiteral(" WHERE NumeroAlbaran = ? AND Linea = ?"),
                                      {Numero, l.albaran, l.linea});
        if (!r.ok || r.rowsAffected != 1) {
            resultado = QStringLiteral("Error: No se ha podido anotar el movimiento en la línea %1 del albarán %2. "
                                       "Motivo: %3")
                            .arg(l.linea)
                            .arg(l.albaran)
                            .arg(r.ok ? QStringLiteral("la línea no existe") : r.error);
            return false;
        }
        resultado = QString::number(Numero);
        return true;
    };

    int numero = 0;
    if (!l.almacenEntrada.isEmpty()) {
        int entrada = 0;
        if (!mover(QStringLiteral("ST"), l.almacenSalida, almacen->UbicacionSalidaAlmacen(l.almacenSalida),
                   QStringLiteral("NumeroMovimiento = ?"), numero) ||
            !mover(QStringLiteral("ET"), l.almacenEntrada, almacen->UbicacionEntradaAlmacen(l.almacenEntrada),
                   QStringLiteral("NumeroMovimientoEntrada = ?"), entrada))
            return Fallido(t, resultado);
    } else {
        const QString tipo = l.cantidad < 0 ? QStringLiteral("EDV") : QStringLiteral("SV");
        if (!mover(tipo, l.almacenSalida, l.ubicacion, QStringLiteral("NumeroMovimiento = ?, NumeroMovimientoEntrada = 0"),
                   numero))
            return Fallido(t, resultado);
        if (!Opciones.contains(QLatin1String("ExcluirMovimientosMontaje")) &&
            !almacen->InsertarMovimientosMontaje(numero))
            return Fallido(t, QStringLiteral("Error: No se han podido registrar los movimientos de montaje del "
                                             "movimiento %1")
                                  .arg(numero));
    }
    if (!t.Confirmar())
        return QStringLiteral("Error: No se han podido grabar los movimientos de la línea %1 del albarán %2")
            .arg(l.linea)
            .arg(l.albaran);
    return resultado;
}

QString TMDFacturacion::RegenerarMovimientosMontaje(int NumeroAlbaran)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return QStringLiteral("Error: el módulo de almacén no está disponible");
    TTransaccion t(m_db);
    // Only the assembly entries written for this note's own lines: a manufacturing order with
    // the same number also enters "EOF" movements, and those keep their own price.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT M.Numero, M.CodigoArticulo, M.Cantidad, M.CodigoAlmacen, M.NumeroLote, M.Version, "
                       "M.Ubicacion, M.Fecha, M.Hora FROM MOVIMTO M WHERE M.NumeroDocumento = ? AND "
                       "M.TipoMovimiento = 'EOF' AND EXISTS (SELECT 1 FROM LALBARAN L WHERE L.NumeroAlbaran = "
                       "M.NumeroDocumento AND L.Linea = M.LineaDocumento AND L.CodigoArticulo = M.CodigoArticulo) "
                       "ORDER BY M.Numero"),
        {NumeroAlbaran});
    if (!r.ok)
        return Fallido(t, QStringLiteral("Error: ") + r.error);
    for (const QVector<QVariant>& m : r.rows) {
        const QString articulo = m[1].toString();
        // The same cost the assembly movements were written with.
        const TImporte precio = almacen->Unidades.PrecioCosteMontaje
                                    ? almacen->Unidades.PrecioCosteMontaje(articulo, QString())
                                    : almacen->PrecioCosteMontaje(articulo, QString());
        const TImporte importe = precio * TImporte::DeVariant(m[2]);
        const TSqlResult u = Ejecutar(QStringLiteral("UPDATE MOVIMTO SET Precio = ?, Importe = ? WHERE Numero = ?"),
                                      {precio.AVariant(), importe.AVariant(), m[0]});
        if (!u.ok || u.rowsAffected != 1)
            return Fallido(t, QStringLiteral("Error: No se ha podido valorar el movimiento de montaje %1. %2")
                                  .arg(m[0].toInt())
                                  .arg(u.error));
        if (!almacen->RegeneraMovimientos(articulo, m[3].toString(), m[4].toString(), m[5].toString(),
                                          m[6].toString(), m[7].toDateTime(), m[8].toDateTime(), m[0].toInt()))
            return Fallido(t, QStringLiteral("Error: No se han podido regenerar los movimientos del artículo ") +
                                  articulo);
    }
    return t.Confirmar() ? QString() : QStringLiteral("Error: No se ha podido valorar el montaje del albarán %1")
                                           .arg(NumeroAlbaran);
}

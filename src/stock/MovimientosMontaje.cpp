// Kits assembled at the moment of sale: a sale (SV) of such an article also enters it as made
// (EOF) and consumes its components (SOF, EDE for waste) just before; a return (EDV) takes it
// out (SOF) and brings its components back (EOF) just after; a manufacturing entry (EOF)
// consumes the components. The movements share the document and line of the one that caused
// them, which is how their deletion finds them again.
#include "stock/TMDAlmacen.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

namespace
{
constexpr qint64 kMsDia = 86400000;
// 0.0001 of a day, and the thresholds of the day's ends, in milliseconds.
constexpr qint64 kMsDesfase = 8640;
constexpr qint64 kMsFinDia = kMsDia - kMsDesfase * 2; // 0.9998 of a day

bool MontajeActivo(const QString& modo)
{
    return modo == QLatin1String("SI") || modo == QLatin1String("AUTO");
}


// A document or line "0" counts as none.
bool Vacio(const QVariant& v) { return v.isNull() || v.toInt() == 0; }

QDateTime InicioDiaDe(const QVariant& v)
{
    QDateTime f = v.toDateTime();
    if (!f.isValid())
        f = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QDateTime(f.date(), QTime(0, 0));
}

// The moment of the assembly movements: 0.0001 of a day after a return, before anything else,
// wrapping over midnight; times are kept to the second.
void MomentoMontaje(const QDateTime& fecha, const THoraMovimiento& hora, bool despues,
                    QDateTime& nuevaFecha, QDateTime& nuevaHora)
{
    const qint64 ms = qint64(hora.Segundos()) * 1000;
    qint64 nuevo;
    QDate dia = fecha.date();
    if (despues) {
        nuevo = ms > kMsFinDia ? (dia = dia.addDays(1), kMsDesfase) : ms + kMsDesfase;
    } else {
        nuevo = ms < kMsDesfase ? (dia = dia.addDays(-1), kMsFinDia) : ms - kMsDesfase;
    }
    nuevaFecha = QDateTime(dia, QTime(0, 0));
    nuevaHora = THoraMovimiento(int((nuevo + 500) / 1000)).AFechaHora();
}
} // namespace

bool TMDAlmacen::TieneMontajeAutomatico(const QString& CodigoArticulo)
{
    if (!MontajeActivo(m_parametros.MontajeAutomatico))
        return false;
    return TextoValor(Valor(QStringLiteral("SELECT MontajeAutomatico FROM ARTICULO WHERE Codigo = ?"),
                       {CodigoArticulo})) == QLatin1String("SI");
}

bool TMDAlmacen::InsertarMovimientosMontaje(int NumeroMovimiento)
{
    if (!MontajeActivo(m_parametros.MontajeAutomatico) || NumeroMovimiento == 0)
        return true;
    const TSqlResult m = Ejecutar(
        QStringLiteral("SELECT CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoCuenta, CodigoAlmacen,"
                       " Cantidad, NumeroDocumento, LineaDocumento, NumeroLote, FechaCaducidad, Version,"
                       " Observaciones, PrecioMedio FROM MOVIMTO WHERE Numero = ?"),
        {NumeroMovimiento});
    if (!m.ok || m.rows.isEmpty())
        return false;
    const QVector<QVariant> v = m.rows[0];
    const QString articulo = TextoValor(v[0]);
    if (!TieneMontajeAutomatico(articulo))
        return true;
    const TSqlResult componentes = Ejecutar(
        QStringLiteral("SELECT CodigoArticulo, CodigoRuta, Cantidad, Tipo"
                       " FROM fnTelvan_ExplosionComponentes(?, '') WHERE Tipo <> 'Conjunto'"),
        {articulo});
    if (!componentes.ok)
        return false;
    if (componentes.rows.isEmpty())
        return true;
    const QString tipo = TextoValor(v[3]);
    const bool venta = tipo == QLatin1String("SV");
    const bool devolucion = tipo == QLatin1String("EDV");
    if (m_parametros.MontajeAutomatico == QLatin1String("SI") && (venta || devolucion)) {
        QString respuesta;
        MensajeConfirmacion(venta ? QStringLiteral("¿Desea incluir los movimientos de montaje ahora?")
                                  : QStringLiteral("¿Desea realizar los movimientos de desmontaje ahora?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return true;
    }
    QDateTime fecha, hora;
    MomentoMontaje(InicioDiaDe(v[1]), THoraMovimiento::DeVariant(v[2]), devolucion, fecha, hora);
    const double cantidad = NumeroValor(v[6]);
    const QDateTime caducidad = v[10].toDateTime();
    auto insertar = [&](const QString& codigo, const QString& clase, double q, const TImporte& precio,
                        const QString& lote, const QString& version) {
        int numero = 0;
        QString error;
        const TImporte importe = TImporte::DeDouble(q * precio.ADouble());
        return InsertarMovimiento(codigo, fecha, hora, clase, v[4].toInt(), TextoValor(v[5]), q, precio,
                                  importe, v[7].toInt(), v[8].toInt(), lote, caducidad, version,
                                  TextoValor(v[12]), QString(), QString(), numero, error);
    };
    return EnTransaccion(m_db, [&] {
        if (venta) {
            const TImporte coste =
                Unidades.PrecioCosteMontaje ? Unidades.PrecioCosteMontaje(articulo, QString()) : TImporte();
            if (!insertar(articulo, QStringLiteral("EOF"), cantidad, coste, TextoValor(v[9]), TextoValor(v[11])))
                return false;
        } else if (devolucion) {
            if (!insertar(articulo, QStringLiteral("SOF"), cantidad, TImporte::DeDouble(NumeroValor(v[13])),
                          TextoValor(v[9]), TextoValor(v[11])))
                return false;
        }
        for (const auto& c : componentes.rows) {
            const QString componente = TextoValor(c[0]);
            const double q = NumeroValor(c[2]) * cantidad;
            const QString clase = devolucion ? QStringLiteral("EOF")
                                  : TextoValor(c[3]) == QLatin1String("Desperdicio") ? QStringLiteral("EDE")
                                                                                : QStringLiteral("SOF");
            const TImporte precio = devolucion ? PrecioMedio(componente) : TImporte();
            if (!insertar(componente, clase, q, precio, QString(), TextoValor(c[1])))
                return false;
        }
        return true;
    });
}

bool TMDAlmacen::EliminarMovimientosMontaje(int NumeroMovimiento)
{
    if (!MontajeActivo(m_parametros.MontajeAutomatico) || NumeroMovimiento == 0)
        return true;
    const TSqlResult m = Ejecutar(QStringLiteral("SELECT CodigoArticulo, TipoMovimiento, NumeroDocumento,"
                                                 " LineaDocumento, Fecha FROM MOVIMTO WHERE Numero = ?"),
                                  {NumeroMovimiento});
    if (!m.ok || m.rows.isEmpty())
        return false;
    const QVector<QVariant> v = m.rows[0];
    const QString articulo = TextoValor(v[0]);
    if (!TieneMontajeAutomatico(articulo))
        return true;
    const QString tipo = TextoValor(v[1]);
    const bool entradaFabricacion = tipo == QLatin1String("EOF");
    if (entradaFabricacion && Vacio(v[2]) && Vacio(v[3]))
        return true; // nothing tells its assembly apart from other movements
    // The kinds the assembly writes, within a day either side of the movement: a manufacturing
    // entry's components may lie on the day before, a return's on the day after.
    const QDateTime fecha = InicioDiaDe(v[4]);
    const QString sql = QStringLiteral(
        "SELECT Numero, CodigoArticulo, TipoMovimiento FROM MOVIMTO"
        " WHERE NumeroDocumento = ? AND LineaDocumento = ? AND TipoMovimiento IN ('SOF', 'EOF', 'EDE')"
        " AND Fecha >= ? AND Fecha <= ? AND Numero <> ?"
        " AND (CodigoArticulo = ? OR CodigoArticulo IN"
        " (SELECT CodigoArticulo FROM fnTelvan_ExplosionComponentes(?, '')))"
        " ORDER BY Numero");
    const QVariantList valores{v[2].toInt(), v[3].toInt(), fecha.addDays(-1), fecha.addDays(1),
                               NumeroMovimiento, articulo, articulo};
    return EnTransaccion(m_db, [&] {
        const TSqlResult candidatos = Ejecutar(sql, valores);
        if (!candidatos.ok)
            return false;
        for (const auto& c : candidatos.rows) {
            // A manufacturing entry never takes another entry of the same kind with it.
            if (entradaFabricacion && TextoValor(c[2]) == QLatin1String("EOF"))
                continue;
            if (!EliminarMovimiento(c[0].toInt()))
                return false;
        }
        return true;
    });
}

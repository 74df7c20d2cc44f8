// Change, deletion and regeneration of movements.
#include "platform/base/Reloj.h"
#include "stock/TMDAlmacen.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TiposMovimiento.h"

#include <cmath>

namespace
{
// Amounts that differ by no more than 0.00001 count as equal, which absorbs floating-point noise:
// 2.5 and 2.500004 are the same, 2.5 and 2.50002 are not.
bool Distinto(double a, double b) { return std::fabs(a - b) > 0.00001; }

// A kind given by code or description, as its code.
QString CodigoDeTipo(const QString& tipo)
{
    // A kind that is not found comes back as it was given, so the caller does not learn here that
    // it is unknown.
    const TTipoMovimiento* t = BuscarTipoMovimiento(tipo);
    return t ? QString::fromLatin1(t->codigo) : tipo;
}


} // namespace

// Opens no transaction of its own: the caller must already be in one and have locked the article,
// as the callers in these methods do.
bool TMDAlmacen::RegenerarEnTransaccion(const TPuntoRegeneracion& Punto, QString& Error)
{
    return RegenerarLibro(Conexion(), Punto, m_parametros.Control(),
                          TModuloDatos::DecimalesMonedaBase, &Error);
}

bool TMDAlmacen::RegeneraMovimientos(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QString& NumeroLote, const QString& Version,
                                     const QString& Ubicacion, const QDateTime& Fecha,
                                     const QDateTime& Hora, int NumeroMovimientoActual,
                                     const QString& Opciones)
{
    // Without an article there is nothing to regenerate, and that counts as success.
    if (CodigoArticulo.isEmpty())
        return true;
    // The point says which part of the ledger to recalculate and from when: the article, its four
    // dimensions, and the date and hour from which the movements are gone through again.
    TPuntoRegeneracion punto;
    punto.articulo = CodigoArticulo;
    punto.dimension[DimAlmacen] = CodigoAlmacen;
    punto.dimension[DimLote] = NumeroLote;
    punto.dimension[DimVersion] = Version;
    punto.dimension[DimUbicacion] = Ubicacion;
    punto.fecha = Fecha.date();
    punto.hora = THoraMovimiento::DeHora(Hora.time());
    punto.numeroActual = NumeroMovimientoActual;
    // This option replaces the date and hour received by those of the article's last inventory up
    // to today. The hour must be asked for after the date, since it belongs to that inventory day.
    if (Opciones.contains(QLatin1String("DesdeUltimoInventario"))) {
        punto.fecha = FechaUltimoInventario(CodigoArticulo, Reloj::Hoy());
        punto.hora = HoraInventario(CodigoArticulo, punto.fecha);
    }
    // The error text stays in this method; the caller gets just true or false. The overload that
    // takes a list writes its own failure line for that reason.
    QString error;
    return EnTransaccion(m_db, [&] {
        // The article is locked inside the transaction and before the recalculation, so the ledger
        // is worked on with the lock already held.
        BloquearArticulo(CodigoArticulo);
        return RegenerarEnTransaccion(punto, error);
    });
}

// Each article once, from the earliest date given for it, per combination of its dimensions;
// the answer names every regeneration that failed.
QString TMDAlmacen::RegeneraMovimientos(const QString& Datos, const QString& Opciones)
{
    // The list keeps the order in which articles first appear, which the hash alone would lose;
    // the hash keeps the earliest date of each.
    QStringList articulos;
    QHash<QString, QDateTime> desde;
    // Both line endings are accepted by turning them into one before splitting. Each line is
    // "article|date", and a line without an article is skipped.
    for (const QString& linea : QString(Datos).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString articulo = ExtraerElemento(0, linea, QStringLiteral("|"));
        const QDateTime fecha = TextoAFechaHora(ExtraerElemento(1, linea, QStringLiteral("|")));
        if (articulo.isEmpty())
            continue;
        // An article given with 5 March and later with 2 March is listed once and regenerated from
        // the 2nd, which covers both requests.
        if (!desde.contains(articulo)) {
            articulos << articulo;
            desde[articulo] = fecha;
        } else if (fecha < desde[articulo]) {
            desde[articulo] = fecha;
        }
    }
    QStringList fallos;
    for (const QString& articulo : articulos) {
        // The time is dropped so that the whole first day is regenerated, whatever hour the list
        // gave.
        const QDateTime fecha(desde[articulo].date(), QTime(0, 0));
        // Finds the combinations that have moved since that date. Movements of kind 'I' with
        // quantity 0 do not bring in a combination by themselves, and articles kept without
        // movements or stock return no rows, so they are passed over without being reported as
        // failures.
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT DISTINCT M.CodigoAlmacen, M.Version, M.NumeroLote, M.Ubicacion"
                           " FROM MOVIMTO M INNER JOIN ARTICULO A ON A.Codigo = M.CodigoArticulo"
                           " WHERE M.CodigoArticulo = ? AND M.Fecha >= ?"
                           " AND NOT (M.TipoMovimiento = 'I' AND M.Cantidad = 0)"
                           " AND (A.Comportamiento IS NULL OR A.Comportamiento NOT IN"
                           " ('Sin Movimientos', 'Sin Stock'))"
                           " ORDER BY M.CodigoAlmacen, M.Version, M.NumeroLote, M.Ubicacion"),
            {articulo, fecha});
        // A failed read is noted as "article|error" and the next article goes on.
        if (!r.ok) {
            fallos << articulo + QStringLiteral("|") + r.error;
            continue;
        }
        // The query returns version before lot, while the call takes lot before version, hence
        // c[2] ahead of c[1]; the failure line follows the order of the call. Each combination is
        // regenerated by its own call, so one failure does not stop the others.
        for (const QVector<QVariant>& c : r.rows)
            if (!RegeneraMovimientos(articulo, TextoValor(c[0]), TextoValor(c[2]), TextoValor(c[1]), TextoValor(c[3]),
                                     fecha, fecha, 0, Opciones))
                fallos << articulo + QStringLiteral("|") + TextoValor(c[0]) + QStringLiteral("|") +
                              TextoValor(c[2]) + QStringLiteral("|") + TextoValor(c[1]) +
                              QStringLiteral("|") + TextoValor(c[3]);
    }
    // An empty text means that everything was regenerated.
    return fallos.join(QStringLiteral("\r\n"));
}

// Deletes a movement and recalculates the ledger from the place it held. Number 0 and a movement
// that is no longer there both count as success, so deleting twice does no harm.
bool TMDAlmacen::EliminarMovimiento(int NumeroMovimiento)
{
    if (NumeroMovimiento == 0)
        return true;
    return EnTransaccion(m_db, [&] {
        // The row is read before it is deleted because its article, dimensions, date and hour are
        // needed afterwards to find the siblings and the point of regeneration.
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT Numero, Fecha, Hora, TipoMovimiento, Cantidad, CodigoArticulo,"
                           " CodigoAlmacen, NumeroLote, Version, Ubicacion, NumeroDocumento,"
                           " LineaDocumento FROM MOVIMTO WHERE Numero = ?"),
            {NumeroMovimiento});
        if (!r.ok)
            return false;
        if (r.rows.isEmpty())
            return true;
        const QVector<QVariant>& v = r.rows[0];
        const QString articulo = TextoValor(v[5]);
        const QString tipo = TextoValor(v[3]);
        BloquearArticulo(articulo);
        // Serial siblings are looked for when lots are controlled, the kind is 'EOF' or 'EDF', the
        // article keeps serial numbers and the quantity has a whole part: 3 qualifies, 0.5
        // truncates to 0 and does not. The article is queried last, once the cheaper tests have
        // passed.
        const bool serie =
            Parametros().ControlNumeroLote == QLatin1String("SI") &&
            (tipo == QLatin1String("EOF") || tipo == QLatin1String("EDF")) &&
            std::trunc(v[4].toDouble()) != 0 &&
            Valor(QStringLiteral("SELECT ControlNumerosSerie FROM ARTICULO WHERE Codigo = ?"),
                  {articulo}).toString() == QLatin1String("SI");
        if (!Conexion().Execute(QStringLiteral("DELETE FROM MOVIMTO WHERE Numero = ?"),
                                {NumeroMovimiento}).ok)
            return false;
        // The siblings written by the same serial insertion: of the same article and of the
        // manufacturing entry kinds only, so that another article's movement of the same
        // document, line and moment is never taken with them.
        if (serie && !Conexion().Execute(
                         QStringLiteral("DELETE FROM MOVIMTO WHERE NumeroDocumento = ?"
                                        " AND LineaDocumento = ? AND Fecha = ? AND Hora = ?"
                                        " AND CodigoArticulo = ? AND TipoMovimiento IN ('EOF', 'EDF')"),
                         {v[10], v[11], v[1], v[2], articulo}).ok)
            return false;
        // An article without stock has no balances to recalculate, so the deletion ends here.
        if (EsSinStock(articulo))
            return true;
        // The regeneration starts at the date and hour of the deleted movement, since the balances
        // after that point still include it. If it fails, the whole deletion answers false.
        TPuntoRegeneracion punto;
        punto.articulo = articulo;
        punto.dimension[DimAlmacen] = TextoValor(v[6]);
        punto.dimension[DimLote] = TextoValor(v[7]);
        punto.dimension[DimVersion] = TextoValor(v[8]);
        punto.dimension[DimUbicacion] = TextoValor(v[9]);
        punto.fecha = v[1].toDateTime().date();
        punto.hora = THoraMovimiento::DeVariant(v[2]);
        QString error;
        return RegenerarEnTransaccion(punto, error);
    });
}

// Changes a movement in one of two ways: an update of the row when it keeps its place in the
// ledger, or a deletion and a new insertion when it moves. In the second case the number can
// change, so the caller must go on with NumeroMovimientoNuevo.
bool TMDAlmacen::ModificarMovimiento(int NumeroMovimiento, const QString& CodigoArticulo,
                                     const QDateTime& Fecha, const QDateTime& Hora,
                                     const QString& TipoMovimiento, int CodigoCuenta,
                                     const QString& CodigoAlmacen, double Cantidad,
                                     const TImporte& Precio, const TImporte& Importe,
                                     int NumeroDocumento, int LineaDocumento,
                                     const QString& NumeroLote, const QDateTime& FechaCaducidad,
                                     const QString& Version, const QString& Observaciones,
                                     const QString& Ubicacion, int& NumeroMovimientoNuevo,
                                     QString& MensajeError, QString* LoteMovimiento)
{
    if (LoteMovimiento)
        *LoteMovimiento = QString();
    // An article kept without movements has nothing to change: the call succeeds with number 0 and
    // leaves the ledger untouched.
    if (Comportamiento(CodigoArticulo) == QLatin1String("Sin Movimientos")) {
        NumeroMovimientoNuevo = 0;
        return true;
    }
    const QString tipo = CodigoDeTipo(TipoMovimiento);
    // Date and hour are kept apart: the date goes to midnight and the hour comes from its own
    // parameter, the form in which the rows store them and in which they are compared below.
    const QDateTime fecha(Fecha.date(), QTime(0, 0));
    const THoraMovimiento hora = THoraMovimiento::DeHora(Hora.time());
    // PedirAlmacen works on a copy of the warehouse and can refuse it. From here on almacen is the
    // one that counts, not the parameter.
    QString almacen = CodigoAlmacen;
    if (!PedirAlmacen(CodigoArticulo, almacen, MensajeError))
        return false;
    return EnTransaccion(m_db, [&] {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT Numero, Fecha, Hora, TipoMovimiento, Cantidad, Precio, Importe,"
                           " CodigoArticulo, CodigoAlmacen, NumeroLote, Version, Ubicacion"
                           " FROM MOVIMTO WHERE Numero = ?"),
            {NumeroMovimiento});
        // The comma sets the message and then returns false, which keeps all the returns of the
        // lambda of type bool.
        if (!r.ok)
            return MensajeError = r.error, false;
        // A movement that is not there cannot be changed.
        if (r.rows.isEmpty())
            return MensajeError = QStringLiteral("No existe el movimiento %1").arg(NumeroMovimiento),
                   false;
        const QVector<QVariant>& v = r.rows[0];
        // When the movement passes to another article, both are locked, because the ledgers of
        // both are going to change.
        BloquearArticulo(TextoValor(v[7]));
        if (CodigoArticulo != TextoValor(v[7]))
            BloquearArticulo(CodigoArticulo);
        AsegurarAlmacen(CodigoArticulo, almacen);
        // Holds for the update in place; the insertion further down overwrites it with the number
        // of the new movement.
        NumeroMovimientoNuevo = NumeroMovimiento;
        // A kit's assembly follows its kind and quantity: when either changes, the movement is
        // written again with a new assembly.
        const bool montaje = EsTipoConMontaje(tipo) && TieneMontajeAutomatico(CodigoArticulo);
        // The movement stays in place if article, warehouse, version, lot, location, date and hour
        // are all the same. Going from 5 to 8 units of one lot updates the row; going from lot L1
        // to L2 rewrites it, since the balances of two lots are affected. For a kit with automatic
        // assembly, a new kind or quantity also forces the rewrite.
        const bool enSitio = CodigoArticulo == TextoValor(v[7]) && almacen == TextoValor(v[8]) &&
                             Version == TextoValor(v[10]) && NumeroLote == TextoValor(v[9]) &&
                             Ubicacion == TextoValor(v[11]) && fecha.date() == v[1].toDateTime().date() &&
                             hora == THoraMovimiento::DeVariant(v[2]) &&
                             (!montaje || (tipo == TextoValor(v[3]) && !Distinto(Cantidad, v[4].toDouble())));
        if (!enSitio) {
            // The assembly movements are removed first, while the movement whose number identifies
            // them is still there.
            if (montaje && !EliminarMovimientosMontaje(NumeroMovimiento))
                return MensajeError = QStringLiteral("No se han podido eliminar los movimientos de montaje"),
                       false;
            // Besides deleting the row, this regenerates the ledger from the old position, so the
            // old dimensions are already correct before the movement is written in its new place.
            if (!EliminarMovimiento(NumeroMovimiento))
                return false;
            if (!InsertarMovimiento(CodigoArticulo, fecha, Hora, tipo, CodigoCuenta, almacen,
                                    Cantidad, Precio, Importe, NumeroDocumento, LineaDocumento,
                                    NumeroLote, FechaCaducidad, Version, Observaciones,
                                    Ubicacion, {}, NumeroMovimientoNuevo, MensajeError,
                                    LoteMovimiento))
                return false;
            // The new assembly hangs from the new number, so it has to wait until the insertion
            // has returned it.
            return !montaje || InsertarMovimientosMontaje(NumeroMovimientoNuevo);
        }
        // For some kinds a new price or amount is stored without recalculating the ledger; a new
        // kind or quantity makes it necessary in every case.
        const bool precioRegenera = !EsTipoPrecioSinRegeneracion(tipo);
        // The quantity is compared exactly, price and amount with the tolerance of Distinto: going
        // from 10 to 10.000001 units regenerates, going from a price of 2.5 to 2.500001 does not.
        const bool regenerar = tipo != TextoValor(v[3]) || Cantidad != v[4].toDouble() ||
                               (Distinto(Precio.ADouble(), v[5].toDouble()) && precioRegenera) ||
                               (Distinto(Importe.ADouble(), v[6].toDouble()) && precioRegenera);
        // The values must follow the order of the markers, with the movement's number last. An
        // invalid expiry date is stored as the empty date, not as NULL.
        const TSqlResult u = Conexion().Execute(
            QStringLiteral("UPDATE MOVIMTO SET CodigoArticulo = ?, Fecha = ?, Hora = ?,"
                           " TipoMovimiento = ?, CodigoCuenta = ?, CodigoAlmacen = ?, Cantidad = ?,"
                           " Precio = ?, Importe = ?, NumeroDocumento = ?, LineaDocumento = ?,"
                           " NumeroLote = ?, FechaCaducidad = ?, Version = ?, Ubicacion = ?,"
                           " Observaciones = ? WHERE Numero = ?"),
            {CodigoArticulo, fecha, hora.AVariant(), tipo, CodigoCuenta, almacen,
             RedondearLibro(Cantidad), Precio.ADouble(), Importe.ADouble(), NumeroDocumento,
             LineaDocumento, NumeroLote,
             FechaCaducidad.isValid() ? FechaCaducidad : FechaVacia(), Version, Ubicacion,
             Observaciones, NumeroMovimiento});
        if (!u.ok)
            return MensajeError = u.error, false;
        // On this path the lot is the one received; on the path that rewrites the movement,
        // InsertarMovimiento is given the pointer to fill in.
        if (LoteMovimiento)
            *LoteMovimiento = NumeroLote;
        // Changes such as the account, the document or the remarks do not touch the balances, so
        // the update alone is enough.
        if (!regenerar || EsSinStock(CodigoArticulo))
            return true;
        // The movement keeps its position, so one regeneration from its own date and hour covers
        // it and what follows. Its number goes along in numeroActual, which EliminarMovimiento
        // leaves unset because its movement is gone.
        TPuntoRegeneracion punto;
        punto.articulo = CodigoArticulo;
        punto.dimension[DimAlmacen] = almacen;
        punto.dimension[DimLote] = NumeroLote;
        punto.dimension[DimVersion] = Version;
        punto.dimension[DimUbicacion] = Ubicacion;
        punto.fecha = fecha.date();
        punto.hora = hora;
        punto.numeroActual = NumeroMovimiento;
        return RegenerarEnTransaccion(punto, MensajeError);
    });
}

// One entry for lines that may or may not have a movement yet: a number other than 0 changes that
// movement, and 0 inserts a new one. In both cases the number to keep comes back in
// NumeroMovimientoNuevo.
bool TMDAlmacen::ActualizarMovimiento(int NumeroMovimiento, const QString& CodigoArticulo,
                                      const QDateTime& Fecha, const QDateTime& Hora,
                                      const QString& TipoMovimiento, int CodigoCuenta,
                                      const QString& CodigoAlmacen, double Cantidad,
                                      const TImporte& Precio, const TImporte& Importe,
                                      int NumeroDocumento, int LineaDocumento,
                                      const QString& NumeroLote, const QDateTime& FechaCaducidad,
                                      const QString& Version, const QString& Observaciones,
                                      const QString& Ubicacion, int& NumeroMovimientoNuevo,
                                      QString& MensajeError, QString* LoteMovimiento)
{
    if (NumeroMovimiento != 0)
        return ModificarMovimiento(NumeroMovimiento, CodigoArticulo, Fecha, Hora, TipoMovimiento,
                                   CodigoCuenta, CodigoAlmacen, Cantidad, Precio, Importe,
                                   NumeroDocumento, LineaDocumento, NumeroLote, FechaCaducidad,
                                   Version, Observaciones, Ubicacion, NumeroMovimientoNuevo,
                                   MensajeError, LoteMovimiento);
    // The test for assembly below needs the kind as a code, while the insertion receives it as the
    // caller gave it.
    const QString tipo = CodigoDeTipo(TipoMovimiento);
    return EnTransaccion(m_db, [&] {
        // The order of the conditions matters: the assembly is written after a successful
        // insertion, which supplies its number. Both run inside the same EnTransaccion call, so a
        // failed assembly makes the whole operation answer false.
        return InsertarMovimiento(CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoCuenta,
                                  CodigoAlmacen, Cantidad, Precio, Importe, NumeroDocumento,
                                  LineaDocumento, NumeroLote, FechaCaducidad, Version,
                                  Observaciones, Ubicacion, {}, NumeroMovimientoNuevo,
                                  MensajeError, LoteMovimiento) &&
               (!EsTipoConMontaje(tipo) || InsertarMovimientosMontaje(NumeroMovimientoNuevo));
    });
}

/*
 * Reads the chosen movements of one ledger and replays them, in date, time and number order,
 * through the stock module of another company. For each one it looks for its counterpart in the
 * destination; the method then decides whether it is inserted, replaced or skipped. The set of
 * numbers already written runs through the whole copy, so a counterpart is not used twice. One
 * transaction encloses the loop, and the first failure ends it.
 */
#include "stock/CopiaMovimientos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ReglasStock.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

namespace
{
// Every column a movement is entered with, then its hand-made mark; the balances are the
// destination's own.
const char* const kColumnas =
    "TipoMovimiento, CodigoArticulo, Fecha, Hora, CodigoCuenta, CodigoAlmacen, NumeroDocumento, LineaDocumento,"
    " NumeroLote, Version, Ubicacion, Cantidad, Precio, Importe, FechaCaducidad, Observaciones, Auto";
// Positions in a row read with kColumnas, from cTipo = 0 to cAuto = 16. A column added or moved in
// one list must be added or moved in the other, or values land in the wrong field without an
// error.
enum { cTipo, cArticulo, cFecha, cHora, cCuenta, cAlmacen, cDocumento, cLinea, cLote, cVersion, cUbicacion,
       cCantidad, cPrecio, cImporte, cCaducidad, cObservaciones, cAuto };


// The destination's movements that are the same one, in ledger order, less those this copy
// has already written or replaced.
int MismoMovimiento(TSqlConnection& c, const QVector<QVariant>& m, const QSet<int>& Tomados, bool& ok)
{
    // The seven values stand in the order of the seven question marks below. A null account,
    // document or line becomes 0 through toInt, just as COALESCE makes it 0 on the other side, so
    // null and 0 match.
    QVariantList v{TextoValorRecortado(m[cTipo]),
                   TextoValorRecortado(m[cArticulo]),
                   m[cFecha],
                   m[cHora],
                   m[cCuenta].toInt(),
                   m[cDocumento].toInt(),
                   m[cLinea].toInt()};
    QString sql = QStringLiteral("SELECT Numero FROM MOVIMTO WHERE TipoMovimiento = ? AND CodigoArticulo = ?"
                                 " AND Fecha = ? AND Hora = ? AND COALESCE(CodigoCuenta, 0) = ?"
                                 " AND COALESCE(NumeroDocumento, 0) = ? AND COALESCE(LineaDocumento, 0) = ?");
    const struct
    {
        const char* columna;
        int indice;
    } textos[] = {{"CodigoAlmacen", cAlmacen}, {"NumeroLote", cLote}, {"Version", cVersion}, {"Ubicacion", cUbicacion}};
    // These four texts are compared through CondicionVaciaONula instead of a plain equality, which
    // in SQL would not match a null column. The loop must run before Execute, since it completes
    // both the statement and the values.
    for (const auto& t : textos)
        sql += CondicionVaciaONula(QLatin1String(t.columna), TextoValorRecortado(m[t.indice]), v);
    const TSqlResult r = c.Execute(sql + QStringLiteral(" ORDER BY Fecha, Hora, Numero"), v);
    // Both a failed query and the lack of a counterpart return 0; ok is what tells them apart, so
    // the caller tests it first.
    ok = r.ok;
    for (const auto& fila : r.rows)
        if (!Tomados.contains(fila[0].toInt()))
            return fila[0].toInt();
    return 0;
}

// Sustituido = 0 inserts, any other number replaces that movement. Numero comes back from the
// module and is the one to use from then on, not Sustituido.
bool Escribir(TMDAlmacen& a, const QVector<QVariant>& m, int Sustituido, int& Numero)
{
    QString error;
    const QDateTime caducidad = m[cCaducidad].toDateTime();
    const auto precio = TImporte::DeDouble(m[cPrecio].toDouble());
    const auto importe = TImporte::DeDouble(m[cImporte].toDouble());
    const bool ok =
        Sustituido == 0
            ? a.InsertarMovimiento(TextoValorRecortado(m[cArticulo]), m[cFecha].toDateTime(),
                                   m[cHora].toDateTime(), TextoValorRecortado(m[cTipo]),
                                   m[cCuenta].toInt(), TextoValorRecortado(m[cAlmacen]),
                                   m[cCantidad].toDouble(), precio, importe, m[cDocumento].toInt(),
                                   m[cLinea].toInt(), TextoValorRecortado(m[cLote]), caducidad,
                                   TextoValorRecortado(m[cVersion]),
                                   TextoValorRecortado(m[cObservaciones]),
                                   TextoValorRecortado(m[cUbicacion]), QString(), Numero, error)
            : a.ModificarMovimiento(
                  Sustituido, TextoValorRecortado(m[cArticulo]), m[cFecha].toDateTime(),
                  m[cHora].toDateTime(), TextoValorRecortado(m[cTipo]), m[cCuenta].toInt(),
                  TextoValorRecortado(m[cAlmacen]), m[cCantidad].toDouble(), precio, importe,
                  m[cDocumento].toInt(), m[cLinea].toInt(), TextoValorRecortado(m[cLote]),
                  caducidad, TextoValorRecortado(m[cVersion]),
                  TextoValorRecortado(m[cObservaciones]), TextoValorRecortado(m[cUbicacion]),
                  Numero, error);
    if (!ok)
        return false;
    // A movement the module did not write (an article kept without movements) has no mark.
    if (Numero == 0)
        return true;
    // The origin's mark is put back by a separate update after the module has written the
    // movement: "NO" stays "NO", and an empty mark becomes "SI".
    const QString marca = TextoValorRecortado(m[cAuto]).isEmpty() ? QStringLiteral("SI")
                                                                  : TextoValorRecortado(m[cAuto]);
    return a.Conexion().Execute(QStringLiteral("UPDATE MOVIMTO SET Auto = ? WHERE Numero = ?"), {marca, Numero}).ok;
}
} // namespace

bool CopiarMovimientos(TSqlConnection& Origen, const QString& Condicion, TXOQDatabase* Destino,
                       const QString& Metodo, TResultadoCopiaMovimientos* Resultado)
{
    if (!Destino)
        return false;
    // The order is the same one MismoMovimiento uses, which is what pairs the first of several
    // equal movements with the first. The two texts go to a single arg call, so a "%1" inside
    // Condicion, as in a LIKE pattern, is not replaced.
    const TSqlResult origen =
        Origen.Execute(QStringLiteral("SELECT %1 FROM MOVIMTO%2 ORDER BY Fecha, Hora, Numero")
                           .arg(QLatin1String(kColumnas),
                                Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(Condicion)));
    if (!origen.ok)
        return false;
    // Each flag is cleared only by the opposite method's exact name, so any other text,
    // "Agregar/Sustituir" included, both adds and replaces.
    const bool agregar = Metodo != QLatin1String("Sustituir");
    const bool sustituir = Metodo != QLatin1String("Agregar");
    TMDAlmacen almacen(nullptr, Destino);
    TResultadoCopiaMovimientos cuenta;
    QSet<int> tomados;
    const bool copiado = EnTransaccion(Destino, [&] {
        for (const QVector<QVariant>& m : origen.rows) {
            bool ok = false;
            const int mismo = MismoMovimiento(almacen.Conexion(), m, tomados, ok);
            if (!ok)
                return false;
            if ((mismo != 0 && !sustituir) || (mismo == 0 && !agregar)) {
                ++cuenta.Omitidos;
                continue;
            }
            int numero = 0;
            if (!Escribir(almacen, m, mismo, numero))
                return false;
            // With counterparts 12 and 15 in the destination and three equal movements being
            // replaced, the first takes 12, the second 15 and the third finds none. Recording
            // inserted numbers too keeps a later equal movement from matching one just added.
            tomados.insert(numero);
            ++(mismo != 0 ? cuenta.Sustituidos : cuenta.Insertados);
        }
        return true;
    });
    // The counts reach the caller only once the transaction has succeeded; after a failure
    // Resultado keeps what it held.
    if (copiado && Resultado)
        *Resultado = cuenta;
    return copiado;
}

// Unposting of work parts, the move of the counting of an operation's pieces between its work
// parts and its inspection report, and the finished quantity of a component. Unposting removes
// exactly what the part names: its voucher, the movements in its movement columns (and an
// entry of the same moment that no other part names), its material parts, and the successor
// parts its posting recorded as created from it.
#include "production/core/PosteoPartes.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/TMDAlmacen.h"

namespace
{

// The leading space lets this be appended straight to a SELECT, UPDATE or DELETE. Its four
// placeholders come last, so a statement with values of its own must bind those first and the
// part's key after them, as the UPDATE in AjustaPiezasContablesPartes does.
const QString kClaveDesactualizar =
    QStringLiteral(" WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?");

// A step that failed after its warning.
struct TFalloDesactualizar
{
};

} // namespace

void TMDProduccion::Avisar(const QString& Texto, bool Silencioso)
{
    // A multiple deletion mutes the message even when the caller did not ask for silence. With no
    // ModuloDatos, Silencioso alone decides.
    if (!Silencioso && !(ModuloDatos && ModuloDatos->EsEliminacionMultiple))
        MensajeAviso(Texto);
}

bool TMDProduccion::DesactualizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora,
                                       int NumeroParte)
{
    // No transaction is opened here or in DesactualizarCadena, and the removal goes step by step.
    // A caller that needs all or nothing must enclose the call, as AjustaPiezasContablesPartes
    // does with a savepoint.
    return DesactualizarCadena({CodigoOperario, Fecha, Hora, NumeroParte}, false);
}

// Finding no movement counts as success, so a part whose entry is already gone can still be
// unposted. For example, if the part names 50 and movement 51 shares its order, sequence, type and
// moment, both go; if some part names 51 in the same column, only 50 goes.
bool TMDProduccion::EliminarEntradas(const TParteLeida& p, int Numero, const QString& Tipo, bool Silencioso)
{
    // Another entry of the same order, sequence and moment goes with it only when no other part
    // names it (a second posting of old may have left one behind).
    const QString columna = Tipo == QLatin1String("EOF") ? QStringLiteral("NumeroMovimientoEntrada")
                                                         : QStringLiteral("NumeroMovimientoDefect");
    // The named number needs its own branch of the OR: the part's row is still in PARTE and still
    // names it, so the NOT EXISTS test would spare it. The column name cannot be bound as a value,
    // so it is joined in from the two literals above.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT M.Numero FROM MOVIMTO M WHERE M.NumeroDocumento = ? AND M.LineaDocumento = ? AND "
                       "M.TipoMovimiento = ? AND (M.Numero = ? OR (M.Fecha = ? AND M.Hora = ? AND NOT EXISTS "
                       "(SELECT 1 FROM PARTE P WHERE P.NumeroOrden = M.NumeroDocumento AND P.NumeroSecuencia = "
                       "M.LineaDocumento AND P.") +
            columna + QStringLiteral(" = M.Numero))) ORDER BY M.Numero"),
        {p.NumeroOrden, p.NumeroSecuencia, Tipo, Numero, p.Clave.Fecha, p.Clave.Hora});
    if (!r.ok) {
        Avisar(QStringLiteral("¡Movimiento %1 no eliminado!").arg(Numero), Silencioso);
        return false;
    }
    for (const auto& f : r.rows) {
        const int numero = f[0].toInt();
        if (!AlmacenActivo()->EliminarMovimiento(numero)) {
            Avisar(QStringLiteral("¡Movimiento %1 no eliminado!").arg(numero), Silencioso);
            return false;
        }
    }
    return true;
}

// Walks from the given part through the successors created by posting. With a chain A, B, C, part
// A loses its voucher and movements but keeps its PARTE row, so it can be posted again, while B
// and C are deleted along with the links that lead to them.
bool TMDProduccion::DesactualizarCadena(const TClaveParte& Primera, bool Silencioso)
{
    TSqlConnection& c = Conexion();
    // A failed query returns false without a message; only a part that is really absent gets the
    // warning.
    const TSqlResult existe = c.Execute(QStringLiteral("SELECT 1 FROM PARTE") + kClaveDesactualizar, Primera.Valores());
    if (!existe.ok)
        return false;
    if (existe.rows.isEmpty()) {
        Avisar(QStringLiteral("¡No ha sido posible desactualizar el parte!"), Silencioso);
        return false;
    }
    // Throwing instead of returning lets a failed statement leave the whole loop from inside the
    // lambda, after its own warning has been shown.
    auto ejecutar = [&](const QString& sql, const QVariantList& valores, const QString& aviso) {
        if (!c.Execute(sql, valores).ok) {
            Avisar(aviso, Silencioso);
            throw TFalloDesactualizar();
        }
    };
    try {
        std::optional<TClaveParte> clave = Primera;
        for (bool primera = true; clave; primera = false) {
            // The part is read before anything is removed, because its movement numbers, order and
            // sequence steer the deletions that follow.
            const TParteLeida p = LeerParte(*clave);
            ejecutar(QStringLiteral("DELETE FROM BONO") + kClaveDesactualizar, clave->Valores(),
                     QStringLiteral("¡ Bono no Eliminado !"));
            // Anything other than exactly "NO" counts, an empty value included. A part with "NO"
            // loses its voucher, but its movements are left alone and the chain ends with it.
            const bool cuenta = p.PiezasContables != QLatin1String("NO");
            if (cuenta) {
                // The finished-goods entry is removed only for the last operation of the order,
                // whereas the defect entry below goes whatever the operation.
                if (p.NumeroMovimientoEntrada != 0 && EsUltimaOperacion(p.NumeroOrden, p.NumeroSecuencia) &&
                    !EliminarEntradas(p, p.NumeroMovimientoEntrada, QStringLiteral("EOF"), Silencioso))
                    return false;
                if (p.NumeroMovimientoDefect != 0 &&
                    !EliminarEntradas(p, p.NumeroMovimientoDefect, QStringLiteral("EDF"), Silencioso))
                    return false;
                // The output column can yield several movements, so each number is handled in
                // turn, limited to what MovimientosPropios returns for this part and these two
                // types.
                for (int numero : MovimientosPropios(p, MovimientosListados(p.NumeroMovimientoSalida),
                                                     {QStringLiteral("SOF"), QStringLiteral("EDE")})) {
                    // Material parts are found through the movement number, so they go before the
                    // movement itself. The order number keeps the deletion within this order.
                    ejecutar(QStringLiteral("DELETE FROM PARTMAT WHERE NumeroMovimiento = ? AND NumeroOrden = ?"),
                             {numero, p.NumeroOrden},
                             QStringLiteral("¡Parte de materiales del movimiento %1 no eliminado!").arg(numero));
                    if (!AlmacenActivo()->EliminarMovimiento(numero)) {
                        Avisar(QStringLiteral("¡Movimiento %1 no eliminado!").arg(numero), Silencioso);
                        return false;
                    }
                }
            }
            // The next part of the chain is the one this part's posting created.
            const TSqlResult s = c.Execute(
                QStringLiteral("SELECT CodigoOperario, Fecha, Hora, NumeroParte FROM PARTESIG WHERE "
                               "CodigoOperarioOrigen = ? AND FechaOrigen = ? AND HoraOrigen = ? AND NumeroParteOrigen = ?"),
                clave->Valores());
            // The first part is the one being unposted, not deleted. For later parts, the PARTESIG
            // row removed is the one that names them as created; the row read above, where they
            // are the origin, goes in the next pass with the part it names.
            if (!primera) {
                const QString aviso = QStringLiteral("¡ Parte de la Siguiente Secuencia no Eliminado !");
                ejecutar(QStringLiteral("DELETE FROM PARTE") + kClaveDesactualizar, clave->Valores(), aviso);
                ejecutar(QStringLiteral("DELETE FROM PARTESIG") + kClaveDesactualizar, clave->Valores(), aviso);
            }
            clave.reset();
            if (cuenta && s.ok && !s.rows.isEmpty()) {
                const auto& f = s.rows[0];
                const TClaveParte siguiente{int(NumeroValor(f[0])), SqlDateTimeArgument(f[1]),
                                            SqlDateTimeArgument(f[2]), int(NumeroValor(f[3]))};
                // A link may name a part that no longer exists. The chain then ends normally
                // instead of going on to read a missing row.
                const TSqlResult viva =
                    c.Execute(QStringLiteral("SELECT 1 FROM PARTE") + kClaveDesactualizar, siguiente.Valores());
                if (viva.ok && !viva.rows.isEmpty())
                    clave = siguiente;
            }
        }
    } catch (const TFalloDesactualizar&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Flips the parts that count pieces on the wrong side. If the operation's inspection does the
// counting, parts marked "SI" become "NO"; if not, those marked "NO" become "SI". Parts already
// tied to an inspection report are not selected.
void TMDProduccion::AjustaPiezasContablesPartes(int NumeroOrden, int NumeroSecuencia)
{
    const QString indicador =
        OperacionConInspeccionContable(NumeroOrden, NumeroSecuencia) ? QStringLiteral("SI") : QStringLiteral("NO");
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoOperario, Fecha, Hora, NumeroParte, PiezasContables FROM PARTE WHERE "
                       "NumeroOrden = ? AND NumeroSecuencia = ? AND COALESCE(NumeroInformeInspeccion, 0) = 0 "
                       "ORDER BY Fecha, Hora, CodigoOperario, NumeroParte"),
        {NumeroOrden, NumeroSecuencia});
    if (!r.ok)
        return;
    // The outer transaction spans all the parts, while a savepoint for each one keeps a failure
    // from undoing those already converted.
    TTransaccion t(m_db);
    for (const auto& f : r.rows) {
        const QString contables = TextoValorRecortado(f[4]);
        if (contables != indicador)
            continue;
        const TClaveParte clave{int(NumeroValor(f[0])), SqlDateTimeArgument(f[1]), SqlDateTimeArgument(f[2]),
                                int(NumeroValor(f[3]))};
        // Each part is undone, flipped and posted again whole, or left as it was.
        bool hecho = false;
        {
            TPuntoGuardado punto(m_db);
            try {
                // The order matters: DesactualizarCadena reads PiezasContables to decide whether
                // to remove movements, so flipping to "NO" first would leave them behind. The
                // movement columns are cleared next because their movements are gone, and
                // ActualizarParte then posts under the new value. The && chain stops at the first
                // step that fails.
                hecho = DesactualizarCadena(clave, true) &&
                        Conexion()
                            .Execute(QStringLiteral("UPDATE PARTE SET PiezasContables = ?, NumeroMovimientoEntrada = "
                                                    "NULL, NumeroMovimientoSalida = NULL, NumeroMovimientoDefect = NULL") +
                                         kClaveDesactualizar,
                                     QVariantList{contables == QLatin1String("SI") ? QStringLiteral("NO")
                                                                                   : QStringLiteral("SI")} +
                                         clave.Valores())
                            .ok &&
                        ActualizarParte(clave.CodigoOperario, clave.Fecha, clave.Hora, clave.NumeroParte);
            } catch (const std::exception&) {
                hecho = false;
            }
            // The savepoint's own answer replaces the flag, so a part whose confirmation fails is
            // reported too.
            hecho = hecho ? punto.Confirmar() : punto.Fallar();
        }
        if (!hecho)
            MensajeAviso(QStringLiteral("¡El parte no ha sido correctamente registrado!"));
    }
    t.Confirmar();
}

double TMDProduccion::CantidadRealizada(int NumeroOrden, const QString& CodigoComponente, const QDateTime& Fecha)
{
    TSqlConnection& c = Conexion();
    QString componente = CodigoComponente;
    // With no component given, the order's own article is used.
    if (componente.isEmpty())
        componente = TextoValor(
            c.Execute(QStringLiteral("SELECT CodigoArticulo FROM ORDEN WHERE Numero = ?"), {NumeroOrden}).rows.value(0).value(0));
    // A component is finished when its last operation is, so only the highest sequence counts:
    // with operations 10, 20 and 30, the finished quantity of 30 is the answer. MAX over no rows
    // still gives one row holding NULL, and a failed query also ends as a null value, so both
    // return 0.
    const QVariant ultima = c.Execute(QStringLiteral("SELECT MAX(NumeroSecuencia) FROM OORDEN WHERE NumeroOrden = ? AND "
                                                     "CodigoComponente = ?"),
                                      {NumeroOrden, componente})
                                .rows.value(0)
                                .value(0);
    if (ultima.isNull())
        return 0;
    return NumeroValor(
        SituacionOperacionVar(NumeroOrden, int(NumeroValor(ultima)), QStringLiteral("CantidadTerminada"), Fecha).value(0));
}

// Closing and reopening manufacturing orders with their direct-cost entries, finishing every
// operation of an order and re-valuing the entries of its manufactured components. Each runs as
// one transaction joined to the caller's: a step that fails undoes the whole run.
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

#include <algorithm>

namespace
{

// Written to ORDEN, OORDEN and CORDEN on closing. Both closing and reopening compare the order's
// trimmed Situacion with it, so the stored text and this constant must stay the same.
const QString kCerrada = QStringLiteral("Cerrada");
const QString kNoReabierta = QStringLiteral("¡La OF no ha sido reabierta!");

// The order's columns closing and reopening read, the seven direct costs last.
const QString kColumnasOrden = QStringLiteral(
    "Situacion, CodigoArticulo, Version, CodigoCliente, CodigoAlmacen, CostoDirecto1, CostoDirecto2, CostoDirecto3, "
    "CostoDirecto4, CostoDirecto5, CostoDirecto6, CostoDirecto7");
// Position of CostoDirecto1 in kColumnasOrden: five columns come before it, so the costs sit at 5
// to 11. A column inserted earlier in that list shifts this index and the fixed positions
// EntradaCostesDirectos reads.
constexpr int kPrimerCoste = 5;

// The sum is left unrounded; EntradaCostesDirectos rounds it once to the currency's decimals.
TImporte CostesDirectos(const QList<QVariant>& Orden)
{
    TImporte suma;
    for (int i = kPrimerCoste; i < kPrimerCoste + 7; ++i)
        suma = suma + TImporte::DeVariant(NumeroValor(Orden.value(i)));
    return suma;
}

// Tests each cost, not their sum: costs of 50 and -50 add up to zero but still count. Closing uses
// it to decide whether to post an entry, and reopening to decide whether to look for entries to
// remove.
bool HayCostesDirectos(const QList<QVariant>& Orden)
{
    for (int i = kPrimerCoste; i < kPrimerCoste + 7; ++i)
        if (NumeroValor(Orden.value(i)) != 0)
            return true;
    return false;
}

} // namespace

// The operations of the order's component tree, level by level from the top, each node's in
// descending sequence; with SoloConHijos only the nodes that have components (the manufactured
// ones), and the walk stops at the first level without such a node. The order's operations are
// read in one statement.
QList<std::pair<int, QString>> TMDProduccion::OperacionesArbolOF(int NumeroOrden, bool SoloConHijos)
{
    TArbolEstructura arbol;
    AlmacenActivo()->CreaOutlineArticuloOF(NumeroOrden, arbol);
    // The operations by component, each list keeping the descending sequence of the read. A
    // component without operations yields an empty list.
    QHash<QString, QList<int>> operaciones;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT CodigoComponente, NumeroSecuencia FROM OORDEN WHERE "
                                                           "NumeroOrden = ? ORDER BY NumeroSecuencia DESC"),
                                            {NumeroOrden});
    for (const auto& f : r.rows)
        operaciones[TextoValor(f[0])] << int(NumeroValor(f[1]));
    // For example, A at level 1 with operations 10 and 20 over B at level 2 with operation 30
    // gives (20, A), (10, A), (30, B). Callers walk it backwards: (30, B), (10, A), (20, A).
    QList<std::pair<int, QString>> lista;
    for (int nivel = 1;; ++nivel) {
        bool hay = false;
        for (int i = 1; i <= arbol.Count(); ++i) {
            if (arbol.Nivel(i) != nivel || (SoloConHijos && !arbol.TieneHijos(i)))
                continue;
            // Set by the node, not by its operations: a component without operations must not stop
            // the walk before the deeper levels are reached.
            hay = true;
            for (int secuencia : operaciones.value(arbol.Texto(i)))
                lista.append({secuencia, arbol.Texto(i)});
        }
        if (!hay)
            return lista;
    }
}

// Posts a default part for each operation not yet at grade "3", the grade CerrarOrden also takes
// as finished. An order with nothing pending succeeds without writing any part.
bool TMDProduccion::CerrarOperaciones(int NumeroOrden, int CodigoOperario, const QDateTime& FechaParte,
                                      const QString& Modo)
{
    const QString mensaje = QStringLiteral("Cerrando Operaciones de la Orden ") + QString::number(NumeroOrden);
    TProgresoDatos progreso(QStringLiteral("Cierre de Operaciones de Orden de Fabricación"), mensaje);
    const QList<std::pair<int, QString>> lista = OperacionesArbolOF(NumeroOrden, false);
    TTransaccion t(m_db);
    // From the deepest components up, each component's operations in ascending sequence.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        const int secuencia = it->first;
        progreso.Texto(mensaje + QLatin1Char('/') + QString::number(secuencia));
        if (GradoAvanceOperacion(NumeroOrden, secuencia) == QLatin1String("3"))
            continue;
        // Day and time travel in separate values: FechaParte gives the day, and this one the clock
        // time on the empty date. The same pair is passed twice, so both moments of the part
        // coincide.
        const QDateTime ahora(FechaVacia().date(), QTime::currentTime());
        if (!GenerarPartePorDefecto(CodigoOperario, NumeroOrden, secuencia, FechaParte, ahora, FechaParte, ahora, Modo))
            return t.Fallar();
    }
    return t.Confirmar();
}

// False means the order could not be read or a step failed. True also covers an order already
// closed and a user who declined the question, so it does not prove that this call closed
// anything. Modo is searched for substrings, so "Sin Preguntar" and "Imputar Costes Directos" can
// go together in one text.
bool TMDProduccion::CerrarOrden(int NumeroOrden, int CodigoOperario, const QDateTime& FechaFinalizacion,
                                const QString& Modo)
{
    TSqlConnection& c = Conexion();
    const TSqlResult o =
        c.Execute(QStringLiteral("SELECT ") + kColumnasOrden + QStringLiteral(" FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (!o.ok || o.rows.isEmpty())
        return false;
    // A reference into the result o, which must outlive the direct-cost entry made at the end from
    // this same row.
    const auto& orden = o.rows[0];
    // Leaving here keeps a second closing from posting the direct costs again.
    if (TextoValorRecortado(orden[0]) == kCerrada)
        return true;
    // The question comes before anything is written: no transaction waits on the user.
    if (!Modo.contains(QLatin1String("Sin Preguntar"))) {
        // The last operation here is the one with the highest component code and then the highest
        // operation number, not the highest sequence. With no operations, or if the read fails,
        // nothing is asked.
        const TSqlResult u = c.Execute(QStringLiteral("SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? ORDER BY "
                                                      "CodigoComponente DESC, NumeroOperacion DESC LIMIT 1"),
                                       {NumeroOrden});
        if (u.ok && !u.rows.isEmpty() &&
            GradoAvanceOperacion(NumeroOrden, int(NumeroValor(u.rows[0][0]))) != QLatin1String("3") &&
            !Confirmado(QStringLiteral("¡La última operación no está terminada!. ¿Desea cerrar la Orden en cualquier caso?")))
            return true;
    }
    // The date is settled before any operation is closed, because the default parts and FechaFinal
    // both take it. Without a given date it is that of the order's latest part; with no parts MAX
    // returns null, and a null or a date before 1990 gives way to today at midnight.
    QDateTime fecha = FechaFinalizacion;
    if (!fecha.isValid() || EsFechaVacia(fecha)) {
        const QVariant ultima =
            c.Execute(QStringLiteral("SELECT MAX(Fecha) FROM PARTE WHERE NumeroOrden = ?"), {NumeroOrden}).rows.value(0).value(0);
        fecha = ultima.isNull() ? QDateTime() : SqlDateTimeArgument(ultima);
        if (!fecha.isValid() || fecha.date() < QDate(1990, 1, 1))
            fecha = QDateTime(Reloj::Hoy(), QTime(0, 0));
    }

    TTransaccion t(m_db);
    // Runs before the direct-cost entry, which takes its moment from the latest EOF entry and so
    // must see any that these parts bring.
    if (!CerrarOperaciones(NumeroOrden, CodigoOperario, fecha, QStringLiteral("Finalizar Operacion")))
        return t.Fallar();
    TProgresoDatos progreso(QStringLiteral("Cierre de Orden de Fabricación"),
                            QStringLiteral("Cerrando Orden ") + QString::number(NumeroOrden));
    // A failure here or in CORDEN only warns and the closing goes on; a failure updating ORDEN
    // undoes it.
    if (!c.Execute(QStringLiteral("UPDATE OORDEN SET SituacionOrden = ? WHERE NumeroOrden = ?"), {kCerrada, NumeroOrden}).ok)
        MensajeAviso(QStringLiteral("¡La operación de la OF no ha sido cerrada!"));
    if (!c.Execute(QStringLiteral("UPDATE CORDEN SET SituacionOrden = ? WHERE NumeroOrden = ?"), {kCerrada, NumeroOrden}).ok)
        MensajeAviso(QStringLiteral("¡El componente de la OF no ha sido cerrado!"));
    if (!c.Execute(QStringLiteral("UPDATE ORDEN SET Situacion = ?, FechaFinal = ? WHERE Numero = ?"),
                   {kCerrada, fecha, NumeroOrden})
             .ok) {
        MensajeAviso(QStringLiteral("¡La OF no ha sido cerrada!"));
        return t.Fallar();
    }
    if (Modo.contains(QLatin1String("Imputar Costes Directos")) && HayCostesDirectos(orden)) {
        QString motivo;
        if (!EntradaCostesDirectos(NumeroOrden, orden, motivo)) {
            MensajeAviso(QStringLiteral("¡Se ha producido un error asignando los costes directos! (OF: ") +
                         QString::number(NumeroOrden) + QStringLiteral("). Motivo: ") + motivo);
            return t.Fallar();
        }
    }
    return t.Confirmar();
}

// Posts the summed direct costs as one EOF movement of the order's article. ReabrirOrden finds
// such entries by type EOF, the order's number and LineaDocumento 0, so what is passed here must
// keep matching that search.
bool TMDProduccion::EntradaCostesDirectos(int NumeroOrden, const QList<QVariant>& Orden, QString& Motivo)
{
    TSqlConnection& c = Conexion();
    // One second after the order's latest finished-pieces entry, so that it is valued after them.
    const TSqlResult u = c.Execute(QStringLiteral("SELECT Fecha, Hora FROM MOVIMTO WHERE NumeroDocumento = ? AND "
                                                  "TipoMovimiento = 'EOF' ORDER BY Fecha DESC, Hora DESC, Numero DESC "
                                                  "LIMIT 1"),
                                   {NumeroOrden});
    if (!u.ok) {
        Motivo = u.error;
        return false;
    }
    // With no EOF entry yet, both halves fall back to the empty date, and the movement is dated
    // one second after it.
    const QDateTime dia = u.rows.isEmpty() ? FechaVacia() : SqlDateTimeArgument(u.rows[0][0]);
    const QDateTime hora = u.rows.isEmpty() ? FechaVacia() : SqlDateTimeArgument(u.rows[0][1]);
    // Day and time are joined before the second is added so that it can carry over: 23:59:59 on 31
    // March becomes 00:00:00 on 1 April. They are split again for the movement.
    const QDateTime momento = QDateTime(dia.date(), hora.time()).addSecs(1);
    const TSqlResult d = c.Execute(QStringLiteral("SELECT M.Decimales FROM PARAGENE G JOIN MONEDA M ON M.Codigo = "
                                                  "G.CodigoMonedaBase ORDER BY G.IdRegistro LIMIT 1"));
    // Two decimals when the base currency cannot be read or has none set.
    const int decimales = d.ok && !d.rows.isEmpty() && !d.rows[0][0].isNull() ? int(NumeroValor(d.rows[0][0])) : 2;
    // Rounded once, on the total: at two decimals, 10.004 + 10.004 gives 20.01, while rounding
    // each cost first would give 20.00.
    const TImporte importe = CostesDirectos(Orden).Redondeado(std::clamp(decimales, 0, 6));
    int movimiento = 0;
    return AlmacenActivo()->InsertarMovimiento(
        TextoValor(Orden[1]), QDateTime(momento.date(), QTime(0, 0)), QDateTime(FechaVacia().date(), momento.time()),
        QStringLiteral("EOF"), int(NumeroValor(Orden[3])), TextoValor(Orden[4]), 0, TImporte(), importe, NumeroOrden, 0,
        {}, {}, TextoValor(Orden[2]), {}, {}, {}, movimiento, Motivo);
}

// An order that is missing, unreadable or not closed is left alone and reported as true, whereas
// CerrarOrden returns false for the first two. FechaFinal and the parts posted on closing are not
// touched.
bool TMDProduccion::ReabrirOrden(int NumeroOrden)
{
    TSqlConnection& c = Conexion();
    const TSqlResult o =
        c.Execute(QStringLiteral("SELECT ") + kColumnasOrden + QStringLiteral(" FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (!o.ok || o.rows.isEmpty() || TextoValorRecortado(o.rows[0][0]) != kCerrada)
        return true;
    TTransaccion t(m_db);
    TProgresoDatos progreso(QStringLiteral("Reapertura de Orden de Fabricación"),
                            QStringLiteral("Reabriendo Orden ") + QString::number(NumeroOrden));
    const QString abierta = QStringLiteral("Abierta");
    // The order and its rows reopen together or stay closed together.
    if (!c.Execute(QStringLiteral("UPDATE OORDEN SET SituacionOrden = ? WHERE NumeroOrden = ?"), {abierta, NumeroOrden}).ok ||
        !c.Execute(QStringLiteral("UPDATE CORDEN SET SituacionOrden = ? WHERE NumeroOrden = ?"), {abierta, NumeroOrden}).ok ||
        !c.Execute(QStringLiteral("UPDATE ORDEN SET Situacion = ? WHERE Numero = ?"), {abierta, NumeroOrden}).ok) {
        MensajeAviso(kNoReabierta);
        return t.Fallar();
    }
    if (HayCostesDirectos(o.rows[0])) {
        // Every closing's direct-cost entry, newest first; one the stock refuses keeps the order
        // closed.
        const TSqlResult m = c.Execute(QStringLiteral("SELECT Numero FROM MOVIMTO WHERE NumeroDocumento = ? AND "
                                                      "TipoMovimiento = 'EOF' AND LineaDocumento = 0 ORDER BY Fecha "
                                                      "DESC, Hora DESC, Numero DESC"),
                                       {NumeroOrden});
        // An order closed without posting its direct costs has no rows here and reopens normally;
        // a failed read counts as a refusal. After the first refusal no further deletion is tried.
        bool eliminadas = m.ok;
        for (const auto& f : m.rows)
            eliminadas = eliminadas && AlmacenActivo()->EliminarMovimiento(int(NumeroValor(f[0])));
        if (!eliminadas) {
            MensajeAviso(kNoReabierta);
            return t.Fallar();
        }
    }
    return t.Confirmar();
}

// A component that fails only raises a warning: the others are still re-priced and the transaction
// is confirmed.
void TMDProduccion::RecalcularCosteOrden(int NumeroOrden)
{
    TProgresoDatos progreso(QStringLiteral("Recalculo de Coste de la Orden"),
                            QStringLiteral("Recalculando Coste de la Orden ") + QString::number(NumeroOrden));
    // Only components that have components of their own and at least one operation are listed.
    // Walked backwards, sub-assemblies are re-priced before the articles that contain them.
    const QList<std::pair<int, QString>> lista = OperacionesArbolOF(NumeroOrden, true);
    TTransaccion t(m_db);
    QString anterior;
    bool primero = true;
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        // RecalculaEntradas covers all the component's entries at once, so its remaining
        // consecutive operations are skipped: (30, B), (10, A), (20, A) re-prices B once and A
        // once. The flag is needed because an empty first code would equal the initial value of
        // anterior.
        if (!primero && it->second == anterior)
            continue;
        primero = false;
        anterior = it->second;
        progreso.Texto(QStringLiteral("Recalculando costes de la OF: %1 - %2 - %3").arg(NumeroOrden).arg(it->first).arg(it->second));
        if (!RecalculaEntradas(NumeroOrden, it->second))
            MensajeAviso(QStringLiteral("¡Error recalculando entradas de la OF ") + QString::number(NumeroOrden) +
                         QStringLiteral("!"));
    }
    t.Confirmar();
}

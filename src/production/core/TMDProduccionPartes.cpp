// Posting of work parts: completion from the operation, the bonus voucher, the finished and
// defective entries, the re-valuation and the successor part of a "Sig:3" operation. The
// materials are in TMDProduccionMateriales.cpp. Everything runs in the caller's transaction;
// the first failure raises EAbortParte and the caller rolls back.
#include "production/core/PosteoPartes.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{

// How many numbers or seconds a successor part or a voucher tries while other workstations
// hold the keys it tried.
constexpr int kIntentosClave = 20;

const QString kTablaParte = QStringLiteral("PARTE");

// The columns of PARTE the posting reads, in the order TParteLeida takes them.
const QString kColumnasParte = QStringLiteral(
    "CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, CodigoProceso, CantidadTerminada, "
    "CantidadDefectuosas, CantidadRecuperable, TiempoPreparacion, TiempoEjecucion, GradoAvance, PiezasContables, "
    "NumeroInformeInspeccion, CodigoIncidencia, FechaFinal, HoraFinal, NumeroMovimientoEntrada, "
    "NumeroMovimientoDefect, NumeroMovimientoSalida, CodigoComponente, NumeroOperacion");

// Begins with a space so that it can be appended to a statement. Its four placeholders come last,
// so TClaveParte::Valores() has to be the last group of bound values.
const QString kClaveParte =
    QStringLiteral(" WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?");

// The production and bonus parameters a posting reads with its part: either row may be missing.
const QString kColumnasParametros = QStringLiteral(
    ", Q.RecalculoCosteAutomatico, Q.TipoCalculoCostes, Q.OperarioPorDefecto, Q.MantenerStockEntradasComp, "
    "Q.SolicitarDtoMateriales, Q.Hay, X.IdRegistro, X.ActANoControl, X.ActParadaImputable, X.ActParadaNoImputable, "
    "Q.IncluirDesperdicioEnCoste, Q.CalculoCosteUnGlobal");
// LIMIT 1 keeps the PARAPROD side to one row, the one with the highest IdRegistro, so ON 1 = 1
// cannot multiply the part's row. The constant Hay comes back null when PARAPROD is empty, which
// is how LeerParametrosPosteo tells a missing row from null columns.
const QString kTablasParametros = QStringLiteral(
    " LEFT JOIN (SELECT RecalculoCosteAutomatico, TipoCalculoCostes, OperarioPorDefecto, MantenerStockEntradasComp, "
    "SolicitarDtoMateriales, IncluirDesperdicioEnCoste, CalculoCosteUnGlobal, 1 AS Hay FROM PARAPROD ORDER BY "
    "IdRegistro DESC LIMIT 1) Q ON 1 = 1 LEFT JOIN PARAPRIM X ON X.IdRegistro = 1");

int Entero(const QVariant& v)
{
    return int(NumeroValor(v));
}

// The part's moment moved on by seconds: the day changes past midnight.
void MomentoMasSegundos(const QDateTime& Fecha, const QDateTime& Hora, int Segundos, QDateTime& NuevaFecha,
                        QDateTime& NuevaHora)
{
    // Day and time are joined before adding so that the carry reaches the date: 23:59:59 plus 1
    // becomes 00:00:00 of the next day. The result is then split again into the two key columns, a
    // date at midnight and a time on the date of FechaVacia().
    const QDateTime momento = QDateTime(Fecha.date(), Hora.time()).addSecs(Segundos);
    NuevaFecha = QDateTime(momento.date(), QTime(0, 0));
    NuevaHora = QDateTime(FechaVacia().date(), momento.time());
}

} // namespace

// Reads movement numbers written one per line. Blank lines are dropped, but a line that is not a
// number stays in the list as 0: the lines "12", "" and "abc" give 12 and 0. MovimientosPropios
// ignores the zeros.
QList<int> MovimientosListados(const QString& Lista)
{
    QList<int> numeros;
    for (const QString& linea : QString(Lista).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        if (linea.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int n = linea.trimmed().toInt(&ok);
        numeros << (ok ? n : 0);
    }
    return numeros;
}

// Narrows a list of movement numbers to those that still belong to the part's order and sequence
// and have one of the given types. Numbers of zero or less are left out, and with none remaining
// no statement is run. Tipos must not be empty, as it goes into its IN list unchecked.
QList<int> TMDProduccion::MovimientosPropios(const TParteLeida& p, const QList<int>& Numeros, const QStringList& Tipos)
{
    QVariantList valores{p.NumeroOrden, p.NumeroSecuencia};
    QStringList numeros, tipos;
    for (int n : Numeros)
        if (n > 0)
            numeros << QStringLiteral("?"), valores << n;
    if (numeros.isEmpty())
        return {};
    for (const QString& t : Tipos)
        tipos << QStringLiteral("?"), valores << t;
    const TSqlResult r = ExecuteRead(Conexion(), QStringLiteral("SELECT Numero FROM MOVIMTO WHERE NumeroDocumento = ? AND "
                                                           "LineaDocumento = ? AND Numero IN (") +
                                                numeros.join(QStringLiteral(", ")) +
                                                QStringLiteral(") AND TipoMovimiento IN (") +
                                                tipos.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY Numero"),
                                            valores);
    QList<int> propios;
    for (const auto& f : r.rows)
        propios << Entero(f[0]);
    return propios;
}

// Runs a write that must succeed. Abortar leaves by exception with the caller's message and the
// engine's error, so callers need not check r.ok and nothing after a failed write runs.
TSqlResult TMDProduccion::Escribir(const QString& Sql, const QVariantList& Valores, const QString& Mensaje)
{
    TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok)
        Abortar(Mensaje + r.error);
    return r;
}

// Returns the part or raises the abort, both when the read fails and when no row has the key.
// Operacion stays empty if the part's operation or that operation's order is missing. With
// Parametros the same statement also fetches the posting parameters, which ActualizarParte asks
// for once per posting.
TMDProduccion::TParteLeida TMDProduccion::LeerParte(const TClaveParte& Clave, TEstadoPosteo* Parametros)
{
    // The part with its operation, the operation's order, the part's process centre and whether
    // it has a voucher, in one statement.
    static const auto sql = [](bool ConParametros) {
        // The names get the alias P because the joined tables have columns of the same name, such
        // as NumeroOrden. The split relies on the comma and single space used in kColumnasParte.
        QStringList c = kColumnasParte.split(QStringLiteral(", "));
        for (QString& n : c)
            n.prepend(QStringLiteral("P."));
        // The row reader below addresses these columns by position: 0 to 22 are kColumnasParte, 23
        // to 35 the operation and its order, 36 the process mode, 37 and 38 the two CASE flags,
        // and the parameters start at 39. A column inserted anywhere moves all that follow.
        return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
               QStringLiteral(", O.NumeroOrden, O.NumeroSecuencia, O.CodigoComponente, O.NumeroOperacion, "
                              "O.CodigoProceso, O.TiempoPreparacionPrev, O.TiempoEjecucionPrev, O.UnidadTiempo, "
                              "O.OperacionCronometrada, O.OperacionPERT, R.CodigoCliente, R.NumerosLoteReservados, "
                              "R.Numero, C.ModoTrabajo, CASE WHEN EXISTS (SELECT 1 FROM OORDEN U WHERE U.NumeroOrden = "
                              "P.NumeroOrden AND U.CodigoComponente = O.CodigoComponente AND U.NumeroSecuencia > "
                              "P.NumeroSecuencia) THEN 0 ELSE 1 END, CASE WHEN EXISTS (SELECT 1 FROM BONO B WHERE "
                              "B.CodigoOperario = P.CodigoOperario AND B.Fecha = P.Fecha AND B.Hora = P.Hora AND "
                              "B.NumeroParte = P.NumeroParte) THEN 1 ELSE 0 END") +
               (ConParametros ? kColumnasParametros : QString()) +
               QStringLiteral(" FROM PARTE P LEFT JOIN OORDEN O ON O.NumeroOrden = P.NumeroOrden "
                              "AND O.NumeroSecuencia = P.NumeroSecuencia LEFT JOIN ORDEN R ON R.Numero = O.NumeroOrden "
                              "LEFT JOIN PROCESO C ON C.Codigo = P.CodigoProceso") +
               (ConParametros ? kTablasParametros : QString()) +
               QStringLiteral(" WHERE P.CodigoOperario = ? AND P.Fecha = ? AND P.Hora = ? AND P.NumeroParte = ?");
    };
    static const QString sinParametros = sql(false), conParametros = sql(true);
    // The row read typed: numbers as numbers, texts as TextoValor gives them (a null one null);
    // only the date-times and the parameters are made values.
    TParteLeida p;
    bool hallada = false;
    const bool ok = ForEachTranslatedRow(Conexion(), Parametros ? conParametros : sinParametros, Clave.Valores(),
                                         [&](const TSqlTypedRow& f) {
        const auto entero = [&](int i) { return int(f.Double(i)); };
        const auto texto = [&](int i) { return f.IsNull(i) ? QString() : f.Text(i); };
        const auto recortado = [&](int i) { return texto(i).trimmed(); };
        hallada = true;
        p.Clave = {entero(0), SqlDateTimeArgument(f.Value(1)), SqlDateTimeArgument(f.Value(2)), entero(3)};
        p.NumeroOrden = entero(4);
        p.NumeroSecuencia = entero(5);
        p.CodigoProceso = texto(6);
        p.CantidadTerminada = f.Double(7);
        p.CantidadDefectuosas = f.Double(8);
        p.CantidadRecuperable = f.Double(9);
        p.TiempoPreparacion = f.Double(10);
        p.TiempoEjecucion = f.Double(11);
        p.GradoAvance = texto(12);
        p.PiezasContables = recortado(13);
        p.NumeroInformeInspeccion = entero(14);
        p.CodigoIncidencia = entero(15);
        p.FechaFinal = SqlDateTimeArgument(f.Value(16));
        p.HoraFinal = SqlDateTimeArgument(f.Value(17));
        p.NumeroMovimientoEntrada = entero(18);
        p.NumeroMovimientoDefect = entero(19);
        p.NumeroMovimientoSalida = texto(20);
        p.CodigoComponente = texto(21);
        p.NumeroOperacion = entero(22);
        p.ModoTrabajo = recortado(36);
        // As EsUltimaOperacion tells it: no later operation of the part's component.
        p.UltimaOperacion = p.NumeroOrden != 0 && entero(37) != 0;
        p.ConBono = entero(38) != 0;
        if (Parametros) {
            QVector<QVariant> parametros;
            for (int i = 39; i < f.ColumnCount(); ++i)
                parametros << f.Value(i);
            LeerParametrosPosteo(*Parametros, parametros, 0);
        }
        // The operation counts only with its order.
        if (!f.IsNull(23) && !f.IsNull(35))
            p.Operacion = TOperacionParte{entero(23), entero(24), texto(25), entero(26), texto(27), f.Double(28),
                                          f.Double(29), recortado(30), recortado(31), texto(32), entero(33),
                                          texto(34)};
        return true;
    });
    if (!ok)
        Abortar(QStringLiteral("Error abriendo la tabla ") + kTablaParte);
    if (!hallada)
        Abortar(QStringLiteral("Registro no encontrado en la tabla PARTE"));
    return p;
}

// The columns of kColumnasParametros from Desde on.
void TMDProduccion::LeerParametrosPosteo(TEstadoPosteo& Estado, const QVector<QVariant>& Fila, int Desde)
{
    // The positions follow kColumnasParametros, where the last two PARAPROD columns come after
    // those of PARAPRIM; hence 10 and 11 next to 1 in the cost parameters.
    const auto v = [&](int i) -> const QVariant& { return Fila[Desde + i]; };
    if (!v(5).isNull()) {
        Estado.Revalorar = EsSI(TextoValorRecortado(v(0)));
        Estado.Costes = ParametrosCosteDe(v(1), v(10), v(11));
        Estado.OperarioPorDefecto = Entero(v(2));
        Estado.MantenerStockEntradasComp = EsSI(TextoValorRecortado(v(3)));
        // Only the text NO sets the flag; a null or any other text clears it.
        Estado.SinDtoMateriales = TextoValorRecortado(v(4)) == QLatin1String("NO");
    }
    // Without bonus parameters the activity stays empty.
    if (!v(6).isNull())
        Estado.Actividades = {NumeroValor(v(7)), NumeroValor(v(8)), NumeroValor(v(9))};
}

// Entry point of a posting. It reads the part with its parameters, prepares the state that a chain
// of successor parts shares, and hands over to RegistrarParte. The result is true whenever the
// method returns; failure arrives as an exception, so the caller has to catch it and roll back.
bool TMDProduccion::ActualizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora,
                                    int NumeroParte)
{
    // Any failure undoes the whole posting, so a failed statement may fail the transaction.
    TStatementFailureScope todo(Conexion(), TStatementFailure::WholeTransaction);
    const TClaveParte clave{CodigoOperario, Fecha, Hora, NumeroParte};
    TEstadoPosteo estado;
    const TParteLeida parte = LeerParte(clave, &estado);
    // One warehouse serves the whole chain, because ParteSiguiente gives its parts the same order
    // number.
    estado.Almacen = CodigoAlmacenOF(parte.NumeroOrden);
    estado.Lotes = EsSI(AlmacenActivo()->Parametros().ControlNumeroLote);
    estado.Versiones = EsSI(AlmacenActivo()->Parametros().ControlVersion);
    RegistrarParte(estado, clave, &parte);
    return true;
}

// Posts one part in a fixed order: voucher, materials, the part's own row, entries, re-valuation,
// successor. ParteSiguiente calls back into this method for the next part, so a chain of Sig:3
// operations is posted by recursion. Without Leida the row is read here.
void TMDProduccion::RegistrarParte(TEstadoPosteo& Estado, const TClaveParte& Clave, const TParteLeida* Leida)
{
    TParteLeida p = Leida ? *Leida : LeerParte(Clave);
    // Estado passes from part to part along the chain. Left as it was, Siguiente would carry the
    // previous part's Sig:3 over to a part without an operation, and old unit costs would reach
    // its re-valuation.
    Estado.Siguiente = false;
    Estado.CostesEntradas.clear();
    if (p.Operacion) {
        const TOperacionParte& o = *p.Operacion;
        p.CodigoComponente = o.CodigoComponente;
        p.NumeroOperacion = o.NumeroOperacion;
        // In this mode, with no inspection report, the time is derived from all pieces handled,
        // good or not. 90 finished, 6 defective and 4 recoverable make 100: at 0.05 per piece that
        // is 5, at 40 P/Hora it is 2.5. A P/Hora rate of zero leaves the recorded time as it is.
        if (p.NumeroInformeInspeccion == 0 && p.ModoTrabajo == QLatin1String("VO-VOF-Prv")) {
            const double q = p.CantidadTerminada + p.CantidadDefectuosas + p.CantidadRecuperable;
            if (o.UnidadTiempo != QLatin1String("P/Hora"))
                p.TiempoEjecucion = Redondear(2, q * o.TiempoEjecucionPrev);
            else if (o.TiempoEjecucionPrev != 0)
                p.TiempoEjecucion = Redondear(2, q / o.TiempoEjecucionPrev);
        }
        // The derived values live in memory until EscribirOperacionParte stores them, which lets
        // another update of the same row carry them along.
        p.OperacionPendiente = true;
        Estado.Siguiente = o.OperacionPERT.contains(QLatin1String("Sig:3"));
    }
    if (Clave.CodigoOperario != 0) {
        // A part posted again replaces its voucher.
        if (p.ConBono)
            Escribir(QStringLiteral("DELETE FROM BONO") + kClaveParte, Clave.Valores(),
                     QStringLiteral("¡ Bono no Eliminado !. Motivo: "));
        // A started part gets a voucher even with zero figures. Otherwise some time or finished
        // quantity is needed; a part that has lost them ends without one, since the old voucher is
        // already gone.
        if (p.GradoAvance == QLatin1String("1") || p.TiempoPreparacion != 0 || p.TiempoEjecucion != 0 ||
            p.CantidadTerminada != 0)
            GenerarBonoParte(Estado, p);
    }
    // The voucher and the materials read nothing of the part's row; its entries' unit cost, the
    // re-valuation and the successor read what the operation gave it.
    const bool contables = p.PiezasContables != QLatin1String("NO");
    // Only NO takes the pieces out of materials, entries and re-valuation; a null or empty text
    // counts them. The voucher, the row and the successor are handled in either case.
    if (contables) {
        QuitarMaterialesListados(p);
        if (p.Operacion)
            ConsumirMateriales(Estado, p);
    }
    EscribirOperacionParte(p);
    if (contables) {
        EntradasParte(Estado, p);
        if (Estado.Revalorar)
            Revalorar(Estado, p);
    }
    // Last, because the successor's posting resets Siguiente and CostesEntradas in the shared
    // state.
    if (Estado.Siguiente)
        ParteSiguiente(Estado, p);
}

// The part's row as its operation gives it, with `Columnas` ("NumeroMovimientoSalida = ?") and
// their `Valores` when given: one update for both.
void TMDProduccion::EscribirOperacionParte(TParteLeida& p, const QString& Columnas, const QVariantList& Valores,
                                           const QString& Mensaje)
{
    if (!p.OperacionPendiente && Columnas.isEmpty())
        return;
    QStringList columnas;
    QVariantList valores;
    if (p.OperacionPendiente) {
        columnas << QStringLiteral("CodigoComponente = ?, NumeroOperacion = ?, TiempoEjecucion = ?");
        valores << p.CodigoComponente << p.NumeroOperacion << p.TiempoEjecucion;
    }
    if (!Columnas.isEmpty())
        columnas << Columnas;
    Escribir(QStringLiteral("UPDATE PARTE SET ") + columnas.join(QStringLiteral(", ")) + kClaveParte,
             valores + Valores + p.Clave.Valores(),
             Columnas.isEmpty() ? QStringLiteral("Error abriendo la tabla PARTE. Motivo: ") : Mensaje);
    // Cleared so that a later call for the same part does not write these columns again, and
    // returns at once if it brings none of its own.
    p.OperacionPendiente = false;
}

// Builds the part's voucher. The operation first gives planned time, unit, time and type; an
// incident then overrides type, activity and time. A part with neither leaves those columns null.
// Failing to insert within the attempts aborts the posting.
void TMDProduccion::GenerarBonoParte(const TEstadoPosteo& Estado, const TParteLeida& p)
{
    TSqlConnection& c = Conexion();
    // The index follows the order LeerParametrosPosteo fills: 0 uncontrolled work, 1 imputable
    // stop, 2 non-imputable stop. Without bonus parameters the column goes in as null.
    auto actividad = [&](int i) { return Estado.Actividades ? QVariant((*Estado.Actividades)[i]) : QVariant(); };
    QVariant previsto, unidad, tiempo, tipo, act;
    if (p.Operacion) {
        // Any preparation time makes it a preparation voucher: with 1 of preparation and 3 of
        // execution, Tiempo is 1 and the unit is Horas.
        if (p.TiempoPreparacion == 0) {
            previsto = p.Operacion->TiempoEjecucionPrev;
            unidad = p.Operacion->UnidadTiempo;
            tiempo = p.TiempoEjecucion;
            if (EsSI(p.Operacion->OperacionCronometrada))
                tipo = QStringLiteral("A Prima");
            else
                tipo = QStringLiteral("A No Control"), act = actividad(0);
        } else {
            previsto = p.Operacion->TiempoPreparacionPrev;
            unidad = QStringLiteral("Horas");
            tiempo = p.TiempoPreparacion;
            tipo = QStringLiteral("A No Control");
            act = actividad(0);
        }
    }
    if (p.CodigoIncidencia != 0) {
        const TSqlResult inc =
            ExecuteRead(c, QStringLiteral("SELECT Imputable FROM INCIDENC WHERE Codigo = ?"), {p.CodigoIncidencia});
        // An incident that is missing or cannot be read counts as imputable; it takes a row that
        // says otherwise to make the stop non-imputable.
        const bool imputable = !inc.ok || inc.rows.isEmpty() || EsSI(TextoValorRecortado(inc.rows[0][0]));
        tipo = imputable ? QStringLiteral("Parada Imputable") : QStringLiteral("Parada No Imputable");
        act = actividad(imputable ? 1 : 2);
        tiempo = p.TiempoEjecucion;
    }
    const double cantidad = p.CantidadTerminada + p.CantidadDefectuosas + p.CantidadRecuperable;
    const auto r = TNumeracion(c).InsertarNumerada(
        QStringLiteral("BONO"),
        [&] {
            // The number is the highest plus one, 1 in an empty table. If another workstation has
            // taken it, ON CONFLICT inserts no row instead of failing the statement, which could
            // cost the whole transaction, and another number can be tried. Parts created by
            // ParteSiguiente are inserted without a final date or time, so an invalid one is
            // stored as null.
            return c.Execute(QStringLiteral("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, NumeroParte, "
                                            "FechaFinal, HoraFinal, TiempoPrevisto, UnidadTiempo, Tiempo, TipoTrabajo, "
                                            "Actividad, Cantidad) VALUES ((SELECT COALESCE(MAX(NumeroBono), 0) + 1 FROM "
                                            "BONO), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (NumeroBono) DO "
                                            "NOTHING"),
                             {p.Clave.CodigoOperario, p.Clave.Fecha, p.Clave.Hora, p.Clave.NumeroParte,
                              p.FechaFinal.isValid() ? QVariant(p.FechaFinal) : QVariant(),
                              p.HoraFinal.isValid() ? QVariant(p.HoraFinal) : QVariant(), previsto, unidad, tiempo,
                              tipo, act, cantidad});
        },
        kIntentosClave);
    if (!r.Ok())
        Abortar(QStringLiteral("¡Bono no registrado!. Motivo: ") + r.Motivo());
}

// The unit cost of the part's sequence, kept for the part's re-valuation unless a material part
// of the order consumes the component: writing the entries re-values that material's movement.
TImporte TMDProduccion::CosteEntradas(TEstadoPosteo& Estado, const TParteLeida& p)
{
    const TCosteUnitarioOperacion coste =
        CalculaPreciosCosteUnitario({{p.NumeroOrden, p.NumeroSecuencia}}, {}, Estado.Costes)
            .value({p.NumeroOrden, p.NumeroSecuencia});
    if (!coste.ConsumeComponente)
        Estado.CostesEntradas.insert(p.NumeroSecuencia, coste.Unitario);
    return coste.Unitario;
}

// Writes the part's stock entries: finished pieces as EOF, which only the component's last
// operation does, and defective ones as EDF, which any operation may do. On a repeated posting the
// movements the part already names are rewritten with their number and lot rather than duplicated.
void TMDProduccion::EntradasParte(TEstadoPosteo& Estado, const TParteLeida& p)
{
    const bool ultima = p.UltimaOperacion;
    // An EDF number from an earlier posting keeps the method going even with no defective pieces
    // now, so that the movement's quantity can be rewritten to 0.
    if (!ultima && p.CantidadDefectuosas == 0 && p.NumeroMovimientoDefect == 0)
        return;
    TSqlConnection& c = Conexion();
    // The movements the part names that are still its entries keep their number and lot (a part
    // posted for the first time names none: nothing to read).
    const bool nombraEntradas = p.NumeroMovimientoEntrada > 0 || p.NumeroMovimientoDefect > 0;
    const TSqlResult existentes =
        nombraEntradas ? ExecuteRead(c, QStringLiteral("SELECT Numero, NumeroLote, TipoMovimiento FROM MOVIMTO WHERE Numero "
                                                  "IN (?, ?) AND NumeroDocumento = ? AND LineaDocumento = ?"),
                                   {p.NumeroMovimientoEntrada, p.NumeroMovimientoDefect, p.NumeroOrden,
                                    p.NumeroSecuencia})
                       : TSqlResult{};
    // An empty optional means the part no longer has such a movement of its own; a movement that
    // exists without a lot gives an empty text. The code below relies on the difference to choose
    // between rewriting and creating.
    auto lote = [&](int numero, const QString& tipo) -> std::optional<QString> {
        for (const auto& f : existentes.rows)
            if (numero > 0 && Entero(f[0]) == numero && TextoValorRecortado(f[2]) == tipo)
                return TextoValor(f[1]);
        return std::nullopt;
    };
    const std::optional<QString> loteEntrada = lote(p.NumeroMovimientoEntrada, QStringLiteral("EOF"));
    const QString loteNuevo = Estado.Lotes ? QStringLiteral("MANUAL") : QString();
    TImporte precio;
    if (Estado.Standard())
        precio = TImporte::DeDouble(NumeroValor(
            ExecuteRead(c, QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"), {p.CodigoComponente})
                .rows.value(0)
                .value(0)));
    else
        precio = CosteEntradas(Estado, p);
    const int cliente = p.Operacion ? p.Operacion->CodigoCliente : 0;
    const QString proceso = p.Operacion ? p.Operacion->CodigoProceso : p.CodigoProceso;
    const QString version = VersionComponenteOF(p.NumeroOrden, p.CodigoComponente);
    const QString ubicacion = AlmacenActivo()->UbicacionSalidaProceso(proceso);
    // The lot the movement was written with is handed back.
    auto escribir = [&](int numero, const QString& tipo, double cantidad, const QString& loteMovimiento,
                        const QString& columna, const QString& mensaje) {
        int nuevo = 0;
        QString error, loteEscrito;
        if (!AlmacenActivo()->ActualizarMovimiento(numero, p.CodigoComponente, p.Clave.Fecha, p.Clave.Hora, tipo,
                                                   cliente, Estado.Almacen, cantidad, precio,
                                                   precio * TImporte::DeDouble(cantidad), p.NumeroOrden,
                                                   p.NumeroSecuencia, loteMovimiento, {}, version, {}, ubicacion, nuevo,
                                                   error, &loteEscrito))
            Abortar(mensaje + error);
        // The movement's number is kept in the part because the next posting looks there for the
        // movement to rewrite.
        Escribir(QStringLiteral("UPDATE PARTE SET ") + columna + QStringLiteral(" = ?") + kClaveParte,
                 QVariantList{nuevo} + p.Clave.Valores(), mensaje);
        return loteEscrito;
    };
    QString loteDefectuosas = loteEntrada.value_or(loteNuevo);
    // An existing entry is rewritten even when the finished quantity has dropped to 0; otherwise
    // the movement would keep the old quantity.
    if (ultima && (p.CantidadTerminada != 0 || loteEntrada)) {
        const QString loteTerminadas = escribir(loteEntrada ? p.NumeroMovimientoEntrada : 0, QStringLiteral("EOF"),
                                                p.CantidadTerminada, loteEntrada.value_or(loteNuevo),
                                                QStringLiteral("NumeroMovimientoEntrada"),
                                                QStringLiteral("¡Movimiento EOF no actualizado!. Motivo: "));
        // Defective pieces go into the lot the finished ones were given.
        if (!loteEntrada && Estado.Lotes)
            loteDefectuosas = loteTerminadas;
    }
    // A defect movement that already exists keeps its own lot. On a first posting with 95 finished
    // and 5 defective under lot control, EOF is written with 95 and EDF with 5 in the lot EOF
    // received.
    const std::optional<QString> loteDefecto = lote(p.NumeroMovimientoDefect, QStringLiteral("EDF"));
    if (p.CantidadDefectuosas != 0 || loteDefecto)
        escribir(loteDefecto ? p.NumeroMovimientoDefect : 0, QStringLiteral("EDF"), p.CantidadDefectuosas,
                 loteDefecto.value_or(loteDefectuosas), QStringLiteral("NumeroMovimientoDefect"),
                 QStringLiteral("¡Movimiento EDF no actualizado!. Motivo: "));
}

// Works in two steps: the recalculation of the order's entries returns a list that the
// recalculation of the components needs. An empty optional is a failure, while an empty list is a
// valid answer and goes on to the second step.
void TMDProduccion::Revalorar(const TEstadoPosteo& Estado, const TParteLeida& p)
{
    const std::optional<QStringList> posteriores = RecalculaEntradasConPosteriores(
        p.NumeroOrden, p.CodigoComponente, Estado.CostesEntradas, Estado.Costes, p.Clave.Fecha, p.Clave.Hora);
    if (!posteriores)
        Abortar(QStringLiteral("¡Error en el recálculo de entradas"));
    if (!RecalculaComponentes(p.NumeroOrden, *posteriores, p.CodigoComponente, Estado.Costes))
        Abortar(QStringLiteral("¡Error en el recálculo de entradas posteriores"));
}

// Carries the finished pieces on to the next sequence of the same component as a part of its own,
// then posts that part. The next operation's PERT text decides whether the chain goes further; it
// must end, since each step asks for a higher sequence number.
void TMDProduccion::ParteSiguiente(TEstadoPosteo& Estado, const TParteLeida& p)
{
    // The grade asked for is the operation's, not the one in this part. Text order puts an empty
    // grade, 0 and 1 below 2, so nothing passes on before the operation is at least advanced.
    if (GradoAvanceOperacion(p.NumeroOrden, p.NumeroSecuencia) < QLatin1String("2"))
        return;
    TSqlConnection& c = Conexion();
    const TSqlResult s = ExecuteRead(c,
        QStringLiteral("SELECT NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoProceso, "
                       "TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, TipoOperacion, Tarifa, "
                       "FactorConversionCompra, CantidadLote FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia > ? "
                       "AND CodigoComponente = ? ORDER BY NumeroSecuencia LIMIT 1"),
        {p.NumeroOrden, p.NumeroSecuencia, p.Operacion ? p.Operacion->CodigoComponente : p.CodigoComponente});
    if (!s.ok || s.rows.isEmpty())
        return;
    const auto& o = s.rows[0];
    const bool externa = TextoValorRecortado(o[7]) == QLatin1String("Externa");
    const double terminada = p.CantidadTerminada, tarifa = NumeroValor(o[8]), factor = NumeroValor(o[9]),
                 lote = NumeroValor(o[10]), ejecucionPrev = NumeroValor(o[5]);
    const QString unidad = TextoValorRecortado(o[6]);
    QVariant ejecucion;
    // Units other than these two, or a P/Hora rate of zero, leave the time null. 50 pieces take 5
    // at 0.1 Horas each, and 2 at 25 P/Hora.
    if (unidad == QLatin1String("Horas"))
        ejecucion = terminada * ejecucionPrev;
    else if (unidad == QLatin1String("P/Hora") && ejecucionPrev != 0)
        ejecucion = terminada / ejecucionPrev;
    QVariant importe;
    // External work is charged per started lot when there is a lot size: 25 pieces in lots of 10
    // at a rate of 4 make 3 lots and cost 12. Otherwise the rate applies to the quantity times the
    // conversion factor, where 0 counts as 1. Internal work has no amount.
    if (externa) {
        if (lote > 0)
            importe = tarifa * std::ceil(terminada / lote);
        else
            importe = tarifa * terminada * (factor != 0 ? factor : 1);
    }
    const QVariant preparacion = p.GradoAvance == QLatin1String("3") ? QVariant(NumeroValor(o[4])) : QVariant();
    // The order must match columnas and the column list of the INSERT below, as both bind this
    // list right after NumeroOrden.
    const QVariantList datos{Entero(o[0]), TextoValor(o[1]), Entero(o[2]), TextoValor(o[3]), p.GradoAvance,
                             terminada, preparacion, ejecucion, tarifa, importe};
    const QString columnas = QStringLiteral("NumeroSecuencia = ?, CodigoComponente = ?, NumeroOperacion = ?, "
                                            "CodigoProceso = ?, GradoAvance = ?, CantidadTerminada = ?, "
                                            "TiempoPreparacion = ?, TiempoEjecucion = ?, Tarifa = ?, Importe = ?");

    // A part posted again posts again the successor it created before, never a second one.
    const TSqlResult enlace = ExecuteRead(c,
        QStringLiteral("SELECT L.CodigoOperario, L.Fecha, L.Hora, L.NumeroParte FROM PARTESIG L JOIN PARTE P ON "
                       "P.CodigoOperario = L.CodigoOperario AND P.Fecha = L.Fecha AND P.Hora = L.Hora AND "
                       "P.NumeroParte = L.NumeroParte WHERE L.CodigoOperarioOrigen = ? AND L.FechaOrigen = ? AND "
                       "L.HoraOrigen = ? AND L.NumeroParteOrigen = ?"),
        p.Clave.Valores());
    // The join to PARTE ignores a link whose part has been deleted, and a new successor is then
    // created.
    if (enlace.ok && !enlace.rows.isEmpty()) {
        const auto& e = enlace.rows[0];
        const TClaveParte previa{Entero(e[0]), SqlDateTimeArgument(e[1]), SqlDateTimeArgument(e[2]), Entero(e[3])};
        Escribir(QStringLiteral("UPDATE PARTE SET NumeroOrden = ?, ") + columnas + kClaveParte,
                 QVariantList{p.NumeroOrden} + datos + previa.Valores(), QStringLiteral("Error abriendo la tabla PARTE. Motivo: "));
        RegistrarParte(Estado, previa);
        return;
    }

    TClaveParte nueva{externa ? 0 : Estado.OperarioPorDefecto, p.Clave.Fecha, p.Clave.Hora, 0};
    const bool numerado = p.Clave.NumeroParte != 0;
    TNumeracion numeracion(c);
    qint64 primero = 0;
    const auto r = TNumeracion::InsertarConReintento(
        [&](int intento) -> qint64 {
            // For a part at 10:00:00 the attempts give 10:00:01, 10:00:02 and so on. The value
            // returned is merely a positive sign to go on, as the insert lambda ignores it and
            // uses nueva.
            if (!numerado) {
                // An unnumbered successor lies one second after its part, and a second more
                // for each key another part holds.
                MomentoMasSegundos(p.Clave.Fecha, p.Clave.Hora, intento + 1, nueva.Fecha, nueva.Hora);
                return intento + 1;
            }
            if (intento == 0)
                primero = numeracion.Siguiente(kTablaParte, QStringLiteral("NumeroParte"));
            nueva.NumeroParte = primero <= 0 ? 0 : int(primero + intento);
            return primero <= 0 ? primero : primero + intento;
        },
        [&](qint64) {
            // PiezasContables is SI, so posting the successor also handles its materials and
            // entries.
            return c.Execute(QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, "
                                            "NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoProceso, "
                                            "GradoAvance, CantidadTerminada, TiempoPreparacion, TiempoEjecucion, "
                                            "Tarifa, Importe, PiezasContables) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, 'SI')"),
                             nueva.Valores() + QVariantList{p.NumeroOrden} + datos);
        },
        kIntentosClave);
    if (!r.Ok())
        Abortar(QStringLiteral("¡ Parte de la Siguiente Secuencia no registrado !. Motivo: ") +
                (r.SinNumero ? QStringLiteral("no hay número de parte") : r.Motivo()));
    // A repeated posting looks this link up to find the successor. If the successor's own posting
    // aborts, the caller's rollback removes the link together with the new part.
    Escribir(QStringLiteral("INSERT INTO PARTESIG (CodigoOperario, Fecha, Hora, NumeroParte, CodigoOperarioOrigen, "
                            "FechaOrigen, HoraOrigen, NumeroParteOrigen) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             nueva.Valores() + p.Clave.Valores(), QStringLiteral("¡ Parte de la Siguiente Secuencia no registrado !. Motivo: "));
    RegistrarParte(Estado, nueva);
}

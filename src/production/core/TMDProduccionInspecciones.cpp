// The results of inspection reports: the report's state from its lines, the filling-in of its
// open lines, the posting of a finished report into its operation's work part or its receipt,
// the removal of what it posted, and the deletion of a document's reports.
#include "production/core/InformesInspeccion.h"
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>

namespace
{
const QString kCabeceraNoGrabada = QStringLiteral("¡Error grabando la cabecera de la Inspección!");
const QString kNoExisteOperario = QStringLiteral("¡No existe el operario!");
// A part's time already taken by another part of the operator is tried a second later.
constexpr int kIntentosHoraParte = 60;

// Gives nullopt both when the query fails and when the report does not exist, so callers cannot
// tell the two apart. Quantities, time and amount stay raw variants: a null column travels on to
// the work part as null, not as 0.
std::optional<TInformeInspeccionLeido> LeerInformeInspeccion(TSqlConnection& c, int Numero)
{
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroDocumento, CodigoOperario, GradoAvance, Fecha, Cantidad, "
                                                  "CantidadDefectuosas, CantidadRecuperable, PiezasContables, Tiempo, "
                                                  "Importe FROM INSPECC WHERE NumeroInforme = ?"),
                                   {Numero});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    // The indexes below follow the column order of the SELECT; a column added in the middle shifts
    // them all.
    const QVariantList& f = r.rows.first();
    TInformeInspeccionLeido i;
    i.Numero = Numero;
    i.Documento = f[0].toString();
    i.Operario = f[1].toInt();
    i.Grado = f[2].toString().trimmed();
    i.Fecha = f[3].toDateTime();
    i.Cantidad = f[4];
    i.Defectuosas = f[5];
    i.Recuperable = f[6];
    i.PiezasContables = f[7].toString().trimmed();
    i.Tiempo = f[8];
    i.Importe = f[9];
    return i;
}

// The time of day a new part takes: now, a second later for each try.
QDateTime HoraParteInspeccion(int Intento)
{
    // The date half is fixed at 1899-12-30, day zero of Delphi-style dates, so the value carries
    // only a time. The clock is read again on each try, and addSecs wraps at midnight: 23:59:50
    // plus 15 gives 00:00:05 with the same date.
    return QDateTime(QDate(1899, 12, 30), QTime::currentTime().addSecs(Intento));
}
} // namespace

// Derives the header's state from the lines, with Pendiente outranking Retenido and Retenido
// outranking Terminado. Lines Aceptado and Retenido give Retenido; one more line in Pendiente
// makes it Pendiente. A report without lines ends as Terminado.
bool TMDProduccion::AsignaEstadoInspeccion(int NumeroInforme)
{
    // Number 0 stands for no report: there is nothing to assign, and that counts as success.
    if (NumeroInforme == 0)
        return true;
    TSqlConnection& c = Conexion();
    const TSqlResult informe =
        c.Execute(QStringLiteral("SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
    if (!informe.ok || informe.rows.isEmpty())
        return false;
    QString estado = QStringLiteral("Terminado");
    // For these documents the lines are not even read, so accepting them all does not finish the
    // report while NumeroDocumento still has this form.
    if (EsDestinoPP(informe.rows.first()[0].toString())) {
        // Finished only once moved to the receipt line that received it.
        estado = QStringLiteral("Pendiente");
    } else {
        const TSqlResult lineas =
            c.Execute(QStringLiteral("SELECT Estado FROM LINSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
        if (!lineas.ok)
            return false;
        bool retenido = false;
        for (const QVariantList& l : lineas.rows) {
            const QString e = l[0].toString().trimmed();
            if (e == QLatin1String("Pendiente")) {
                estado = e;
                // No later line can outrank Pendiente, so the rest need not be looked at.
                break;
            }
            retenido = retenido || e == QLatin1String("Retenido");
        }
        if (estado != QLatin1String("Pendiente") && retenido)
            estado = QStringLiteral("Retenido");
    }
    if (!c.Execute(QStringLiteral("UPDATE INSPECC SET Estado = ? WHERE NumeroInforme = ?"), {estado, NumeroInforme}).ok) {
        MensajeAviso(QStringLiteral("¡ El estado de la inspección no ha sido asignado !"));
        return false;
    }
    return true;
}

// Gives the open lines the requested state, posts the report when that state is Aceptado, and then
// recomputes the header's state.
void TMDProduccion::CumplimentaInspeccion(int NumeroInforme, const QString& Estado)
{
    TSqlConnection& c = Conexion();
    // Only the report's existence matters here; the values read are dropped, and
    // ActualizaInspeccion reads them again for itself.
    if (!LeerInformeInspeccion(c, NumeroInforme))
        return;
    TTransaccion t(m_db);
    // Lines in any other state keep it, so a line already settled is not overwritten by a later
    // bulk change.
    const TSqlResult r = c.Execute(QStringLiteral("UPDATE LINSPECC SET Estado = ? WHERE NumeroInforme = ? AND "
                                                  "Estado IN ('Pendiente', 'Retenido')"),
                                   {Estado, NumeroInforme});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
        t.Fallar();
        return;
    }
    // With no open line left the method stops before posting. This keeps a second call with
    // Aceptado from posting the same report again, because the first call left no line in
    // Pendiente or Retenido.
    if (r.rowsAffected <= 0)
        return;
    if (Estado == QLatin1String("Aceptado"))
        ActualizaInspeccion(NumeroInforme);
    // Has to follow the posting: ActualizaInspeccion may rewrite NumeroDocumento to a receipt
    // line, and the state is worked out from the stored document. Run earlier, a report on a
    // purchase order line would stay Pendiente.
    AsignaEstadoInspeccion(NumeroInforme);
}

bool TMDProduccion::EliminarInformeInspeccion(const QString& NumeroDocumento)
{
    // The document's own reports and those of its lines or operations: the texts from
    // document + "/" up to document + "0" ("0" follows "/"), so receipt "12" never takes "123/1".
    const QString desde = NumeroDocumento + QLatin1Char('/');
    const QString hasta = NumeroDocumento + QLatin1Char('0');
    const QString condicion = QStringLiteral("NumeroDocumento = ? OR (NumeroDocumento >= ? AND NumeroDocumento < ?)");
    TTransaccion t(m_db);
    TSqlConnection& c = Conexion();
    const QVariantList valores{NumeroDocumento, desde, hasta};
    // The lines go first because they are found through their headers in INSPECC; with the headers
    // deleted, the subquery would match nothing and the lines would remain. Both statements share
    // the condition and its three values, and the second is not tried if the first fails.
    if (!c.Execute(QStringLiteral("DELETE FROM LINSPECC WHERE NumeroInforme IN (SELECT NumeroInforme FROM INSPECC "
                                  "WHERE ") +
                       condicion + QStringLiteral(")"),
                   valores)
             .ok ||
        !c.Execute(QStringLiteral("DELETE FROM INSPECC WHERE ") + condicion, valores).ok)
        return t.Fallar();
    return t.Confirmar();
}

int TMDProduccion::OperarioInspeccion()
{
    // Asked until an existing operator is typed; an empty answer, or a silent run, gives up.
    TSqlConnection& c = Conexion();
    for (;;) {
        QString respuesta;
        // Tested before the prompt, so a silent run warns once and returns 0 instead of looping on
        // a question nobody answers.
        if (TMensajeria::Instance().EsSilencioso()) {
            MensajeAviso(kNoExisteOperario);
            return 0;
        }
        MensajePeticion(QStringLiteral("Introduzca el Código de Operario: "), respuesta);
        bool numero = false;
        const int codigo = respuesta.trimmed().toInt(&numero);
        // Text that is not a number never reaches the database; the empty result stands in for it
        // and the numero test below rejects it.
        const TSqlResult r =
            numero ? c.Execute(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"), {codigo}) : TSqlResult();
        if (numero && r.ok && !r.rows.isEmpty())
            return codigo;
        // The warning comes before the test for an empty answer, so giving up is also reported and
        // the caller need not warn again.
        MensajeAviso(kNoExisteOperario);
        if (respuesta.trimmed().isEmpty())
            return 0;
    }
}

// Posts a report according to its document: an order operation gets a work part, a receipt line
// with counted pieces gets its stock or quantities adjusted, and a purchase order line is first
// turned into a receipt line. Any other document only has its operator and grade completed.
bool TMDProduccion::ActualizaInspeccion(int NumeroInforme)
{
    TSqlConnection& c = Conexion();
    std::optional<TInformeInspeccionLeido> informe = LeerInformeInspeccion(c, NumeroInforme);
    if (!informe)
        return false;
    // Operator 0 means the header has none, so one is asked for. The answer is used for the work
    // part and stored in the header at the end.
    const int operario = informe->Operario != 0 ? informe->Operario : OperarioInspeccion();
    if (operario == 0)
        return false; // left unposted, after the warning
    TTransaccion t(m_db);
    // A working copy, because ParteInspeccion may fill it in through its reference parameter,
    // while informe->Grado keeps telling whether the stored grade was empty.
    QString grado = informe->Grado;
    TEnlaceInspeccion enlace = TEnlaceInspeccion::Leer(informe->Documento);
    if (enlace.Tipo == TEnlaceInspeccion::TTipo::PP) {
        if (!MoverInspeccionARecepcion(*informe, enlace))
            return false;
        // The move changed informe->Documento, so the link is parsed again. The next test is a
        // separate if, not an else, so that the moved report goes on to the receipt branch in the
        // same call.
        enlace = TEnlaceInspeccion::Leer(informe->Documento);
    }
    if (enlace.Tipo == TEnlaceInspeccion::TTipo::OF) {
        if (!ParteInspeccion(*informe, enlace, operario, grado))
            return false;
    } else if (enlace.Tipo == TEnlaceInspeccion::TTipo::Recepcion && informe->PiezasContables == QLatin1String("SI") &&
               !enlace.Linea.isEmpty()) {
        if (!RecepcionInspeccionada(*informe, enlace))
            return t.Fallar();
    }
    // Work orders and their units never touch a receipt: only operator and grade are stored.
    if (informe->Operario == 0 || informe->Grado.isEmpty()) {
        if (!c.Execute(QStringLiteral("UPDATE INSPECC SET CodigoOperario = ?, GradoAvance = ? WHERE NumeroInforme = ?"),
                       {operario, grado, NumeroInforme})
                 .ok) {
            MensajeAviso(kCabeceraNoGrabada);
            return t.Fallar();
        }
    }
    return t.Confirmar();
}

// Replaces the purchase order line in the report's document with the receipt line that received
// it, both in the table and in Informe, which the caller reads again. Returns false with the
// stored document unchanged if there is no receipt, the choice is abandoned or the update fails.
bool TMDProduccion::MoverInspeccionARecepcion(TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace)
{
    TSqlConnection& c = Conexion();
    // One order line may have been received several times; the ordering makes the lowest register
    // and line the one proposed.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroRegistro, Linea FROM LENTRADA WHERE NumeroPedido = ? "
                                                  "AND LineaPedido = ? ORDER BY NumeroRegistro, Linea"),
                                   {Enlace.Documento.toLongLong(), Enlace.Linea.toLongLong()});
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe realizar la recepción del pedido previamente!"));
        return false;
    }
    QString registro = r.rows.first()[0].toString();
    QString linea = r.rows.first()[1].toString();
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("El Documento de Registro de Entrada asociado es el ") + registro +
                            QLatin1Char('/') + linea + QStringLiteral(". ¿Desea escoger otro en su lugar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("SI")) {
        if (!InteraccionDatos().BuscarRegistro)
            return false;
        const QVariantList elegido = InteraccionDatos().BuscarRegistro(QStringLiteral("LENTRADA"), QString()).toList();
        // The search must return the register and then the line; anything shorter counts as no
        // choice and ends the move.
        if (elegido.size() < 2)
            return false;
        registro = elegido[0].toString();
        linea = elegido[1].toString();
    }
    Informe.Documento = registro + QLatin1Char('/') + linea;
    if (!c.Execute(QStringLiteral("UPDATE INSPECC SET NumeroDocumento = ? WHERE NumeroInforme = ?"),
                   {Informe.Documento, Informe.Numero})
             .ok) {
        MensajeAviso(kCabeceraNoGrabada);
        return false;
    }
    return true;
}

// Stores a work part for the inspected operation and then posts it. False means the operation was
// not found or the part could not be inserted; a part that was stored but failed to post still
// returns true, after a warning.
bool TMDProduccion::ParteInspeccion(const TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace,
                                    int Operario, QString& Grado)
{
    TSqlConnection& c = Conexion();
    const int orden = Enlace.Documento.toInt();
    const int secuencia = Enlace.Linea.toInt();
    const TSqlResult op = c.Execute(QStringLiteral("SELECT CodigoComponente, NumeroOperacion, TipoOperacion, CodigoProceso "
                                                   "FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                    {orden, secuencia});
    if (!op.ok || op.rows.isEmpty())
        return false;
    const QVariantList& o = op.rows.first();
    // Asked only when the report has no grade: yes gives "3", no gives "2". The value goes back
    // through the reference, so the header ends up with the same grade as the part.
    if (Grado.isEmpty())
        Grado = Confirmado(QStringLiteral("¿Desea que la operación queda terminada?")) ? QStringLiteral("3")
                                                                                       : QStringLiteral("2");
    // An external operation is charged by amount and an internal one by time. The external part
    // has operator 0, rate 0, time 0 and the report's Importe; the internal part has the operator,
    // the rate, the report's Tiempo and amount 0.
    const bool externa = o[2].toString().trimmed() == QLatin1String("Externa");
    QVariant tarifa = 0.0;
    if (!externa) {
        const TSqlResult t =
            c.Execute(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {Operario});
        // An operator whose rate cannot be read still gets the part, valued at rate 0.
        if (t.ok && !t.rows.isEmpty())
            tarifa = t.rows.first()[0].toDouble();
    }
    // The part number stays 0, so parts of one operator on one date are told apart by the hour
    // alone. That is why a clash is solved by trying another hour.
    TClaveParte clave{externa ? 0 : Operario, Informe.Fecha, {}, 0};
    const auto r = TNumeracion::InsertarConReintento(
        [&](int intento) -> qint64 {
            // Written into the captured key, which the insert below reads. The number returned is
            // ignored by that insert, and after success the key still holds the hour that was
            // stored.
            clave.Hora = HoraParteInspeccion(intento);
            return intento + 1;
        },
        [&](qint64) {
            return c.Execute(
                QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                               "CodigoComponente, NumeroOperacion, CodigoProceso, TarifaOperario, TiempoOperario, Importe, "
                               "CantidadTerminada, GradoAvance, CantidadDefectuosas, CantidadRecuperable, PiezasContables, "
                               "NumeroInformeInspeccion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                clave.Valores() + QVariantList{orden, secuencia, o[0], o[1], o[3], externa ? QVariant(0.0) : tarifa,
                                               externa ? QVariant(0.0) : Informe.Tiempo,
                                               externa ? Informe.Importe : QVariant(0.0), Informe.Cantidad, Grado,
                                               Informe.Defectuosas, Informe.Recuperable, Informe.PiezasContables,
                                               Informe.Numero});
        },
        kIntentosHoraParte);
    if (!r.Ok()) {
        MensajeAviso(QStringLiteral("¡Error actualizando el parte de trabajo!"));
        return false;
    }
    try {
        // A posting that fails leaves the part stored and unposted.
        TPuntoGuardado punto(m_db);
        // Uses the key left by the successful try; a freshly computed hour would not match the
        // stored part.
        ActualizarParte(clave.CodigoOperario, clave.Fecha, clave.Hora, clave.NumeroParte);
        punto.Confirmar();
    } catch (const EAbortParte&) {
        MensajeAviso(QStringLiteral("¡Error actualizando el parte de trabajo!"));
    }
    // Runs whether or not the posting worked, since the new part is in the table in both cases.
    AjustaPiezasContablesPartes(orden, secuencia);
    return true;
}

bool TMDProduccion::CorregirMovimientoInspeccion(int NumeroMovimiento, const QVariant& Cantidad)
{
    // The movement takes the inspected quantity and the balances after it are rebuilt, unless
    // the article keeps none.
    TSqlConnection& c = Conexion();
    const QString fallo = QStringLiteral("¡Ha sido imposible editar el Movimiento ") + QString::number(NumeroMovimiento) +
                          QStringLiteral("!");
    // The outer join keeps a movement whose article is missing from ARTICULO; its Comportamiento
    // is then empty and the balances are rebuilt as usual.
    const TSqlResult m = c.Execute(QStringLiteral("SELECT M.CodigoArticulo, M.CodigoAlmacen, M.NumeroLote, M.Version, "
                                                  "M.Ubicacion, M.Fecha, M.Hora, A.Comportamiento FROM MOVIMTO M LEFT "
                                                  "JOIN ARTICULO A ON A.Codigo = M.CodigoArticulo WHERE M.Numero = ?"),
                                   {NumeroMovimiento});
    // The update is tried only once the movement has been found, and either failure gives the same
    // warning.
    if (!m.ok || m.rows.isEmpty() ||
        !c.Execute(QStringLiteral("UPDATE MOVIMTO SET Cantidad = ? WHERE Numero = ?"), {Cantidad, NumeroMovimiento}).ok) {
        MensajeAviso(fallo);
        return false;
    }
    const QVariantList& f = m.rows.first();
    const QString comportamiento = f[7].toString().trimmed();
    // The quantity has already been changed at this point; only the rebuilding of balances is
    // skipped.
    if (comportamiento == QLatin1String("Sin Movimientos") || comportamiento == QLatin1String("Sin Stock"))
        return true;
    if (!AlmacenActivo()->RegeneraMovimientos(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                              f[4].toString(), f[5].toDateTime(), f[6].toDateTime(), NumeroMovimiento)) {
        MensajeAviso(fallo);
        return false;
    }
    return true;
}

// Applies the inspection to a receipt line. Material not destined for an order is handed to
// TraspasaMaterialInspeccionado; a line destined for one has its recorded quantities replaced.
// False makes the caller fail its whole transaction.
bool TMDProduccion::RecepcionInspeccionada(const TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace)
{
    TSqlConnection& c = Conexion();
    const qint64 registro = Enlace.Documento.toLongLong();
    const qint64 numeroLinea = Enlace.Linea.toLongLong();
    const TSqlResult linea = c.Execute(QStringLiteral("SELECT L.Cantidad, L.Destino, L.NumeroMovimiento FROM LENTRADA L "
                                                      "JOIN ENTRADA E ON E.NumeroRegistro = L.NumeroRegistro WHERE "
                                                      "L.NumeroRegistro = ? AND L.Linea = ?"),
                                       {registro, numeroLinea});
    // Without the line there is nothing to adjust, and true lets the caller go on to store
    // operator and grade.
    if (!linea.ok || linea.rows.isEmpty())
        return true;
    const QVariantList& l = linea.rows.first();
    if (!EsDestinoOF(l[1].toString()))
        return TraspasaMaterialInspeccionado(Informe.Numero, Informe.Documento, Informe.Cantidad.toDouble());
    // 100 received and 100 inspected leaves everything as it is; 100 received and 95 inspected
    // writes 95 to the line, the material part and the movements of both.
    if (l[0].toDouble() == Informe.Cantidad.toDouble())
        return true;
    // A subcontracted operation's receipt is corrected to the inspected quantity: the line,
    // its entry, and the material part the line wrote with its movement.
    const QString textoLinea = Enlace.Documento + QLatin1Char('/') + Enlace.Linea;
    if (!c.Execute(QStringLiteral("UPDATE LENTRADA SET Cantidad = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                   {Informe.Cantidad, registro, numeroLinea})
             .ok) {
        MensajeAviso(QStringLiteral("¡Ha sido imposible editar la Línea de Entrada ") + textoLinea + QStringLiteral("!"));
        return false;
    }
    // A null or zero NumeroMovimiento means the line has no movement, which is not an error.
    if (l[2].toInt() != 0 && !CorregirMovimientoInspeccion(l[2].toInt(), Informe.Cantidad))
        return false;
    const TSqlResult parte = c.Execute(
        QStringLiteral("SELECT P.NumeroOrden, P.CodigoComponente, P.Linea, P.NumeroMovimiento FROM PARTMATE E JOIN "
                       "PARTMAT P ON P.NumeroOrden = E.NumeroOrden AND P.CodigoComponente = E.CodigoComponente AND "
                       "P.Linea = E.LineaParte WHERE E.NumeroRegistro = ? AND E.Linea = ?"),
        {registro, numeroLinea});
    // Exactly one part must be linked through PARTMATE, since with none or several there is no
    // telling which to correct. The user is warned, but true keeps the corrections already made to
    // the line and its movement.
    if (!parte.ok || parte.rows.size() != 1) {
        MensajeAviso(QStringLiteral("¡No se ha encontrado el Parte de Materiales de la Línea de Entrada ") + textoLinea +
                     QStringLiteral("!"));
        return true;
    }
    const QVariantList& p = parte.rows.first();
    if (!c.Execute(QStringLiteral("UPDATE PARTMAT SET Cantidad = ? WHERE NumeroOrden = ? AND CodigoComponente = ? AND "
                                  "Linea = ?"),
                   {Informe.Cantidad, p[0], p[1], p[2]})
             .ok) {
        MensajeAviso(QStringLiteral("¡Ha sido imposible editar el Parte de Materiales ") + p[0].toString() +
                     QLatin1Char('/') + p[1].toString() + QLatin1Char('/') + p[2].toString() + QStringLiteral("!"));
        return false;
    }
    // The part's movement is separate from the line's, so it is corrected too; a part without one
    // is complete as it stands.
    return p[3].toInt() == 0 || CorregirMovimientoInspeccion(p[3].toInt(), Informe.Cantidad);
}

// Undoes what ParteInspeccion did: finds the report's work parts, unposts them and deletes them.
// Only reports on order operations are handled; what was posted to a receipt stays.
// DatosAnteriores carries the header values from before a change, under which the parts were
// stored.
void TMDProduccion::DesactualizaInspeccion(int NumeroInforme, const QString& DatosAnteriores)
{
    TSqlConnection& c = Conexion();
    const std::optional<TInformeInspeccionLeido> informe = LeerInformeInspeccion(c, NumeroInforme);
    if (!informe)
        return;
    const TEnlaceInspeccion enlace = TEnlaceInspeccion::Leer(informe->Documento);
    if (enlace.Tipo != TEnlaceInspeccion::TTipo::OF)
        return;
    const int orden = enlace.Documento.toInt();
    const int secuencia = enlace.Linea.toInt();
    const TSqlResult op = c.Execute(
        QStringLiteral("SELECT TipoOperacion FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"), {orden, secuencia});
    if (!op.ok || op.rows.isEmpty())
        return;
    bool numero = false;
    // A missing operator reads as 0, and then the report's current operator and date are used. If
    // the earlier data hold operator 7 and the report now says 9, the parts are looked for under 7
    // and the earlier date.
    const int anterior = ValorClaveDefecto(QStringLiteral("CodigoOperario"), DatosAnteriores, QStringLiteral("0")).toInt(&numero);
    const QDateTime fechaAnterior =
        TextoAFechaHora(ValorClaveDefecto(QStringLiteral("Fecha"), DatosAnteriores, QStringLiteral("0")));
    int operario = informe->Operario;
    QDateTime fecha = informe->Fecha;
    if (op.rows.first()[0].toString().trimmed() == QLatin1String("Externa")) {
        // Parts of external operations are stored with operator 0, whatever operator the report
        // names.
        operario = 0;
    } else if (numero && anterior != 0) {
        operario = anterior;
        fecha = fechaAnterior;
    }
    TTransaccion t(m_db);
    const TSqlResult partes = c.Execute(QStringLiteral("SELECT CodigoOperario, Fecha, Hora, NumeroParte FROM PARTE WHERE "
                                                       "CodigoOperario = ? AND Fecha = ? AND NumeroInformeInspeccion = ?"),
                                        {operario, fecha, NumeroInforme});
    for (const QVariantList& p : partes.rows) {
        // The hour was taken from the clock at insertion, so the full key can only come from the
        // stored row.
        const TClaveParte clave{p[0].toInt(), p[1].toDateTime(), p[2].toDateTime(), p[3].toInt()};
        // Unposting comes before deletion because it receives only the key and needs the row in
        // place. A part that cannot be unposted is kept, so its effects do not outlive it, and the
        // loop goes on with the others.
        if (!DesactualizarParte(clave.CodigoOperario, clave.Fecha, clave.Hora, clave.NumeroParte)) {
            MensajeAviso(QStringLiteral("¡Error desactualizando el Parte!"));
            continue;
        }
        if (!c.Execute(QStringLiteral("DELETE FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND "
                                      "NumeroParte = ?"),
                       clave.Valores())
                 .ok)
            MensajeAviso(QStringLiteral("¡Error eliminando el Parte!"));
    }
    // Done once after the loop, when the operation's remaining parts are settled, even if no part
    // was found or some were kept.
    AjustaPiezasContablesPartes(orden, secuencia);
}

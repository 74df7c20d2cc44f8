/*
 * Saves and deletes inspection reports, keeping their lines, posted results, state and
 * non-conformities in step. The work that changes data follows one pattern: open a TTransaccion,
 * run the SQL and the calls to production, look at the failure mark that m_db carries, then
 * confirm or give up. Production's posting and withdrawing calls yield no result that is used
 * here, so the mark has to be read after them. The line states read by EstadosLineas go through
 * Decidir, whose verdict says whether results are posted and whether a non-conformity report is
 * offered. Questions to the user are put before a transaction is opened or after its block has
 * ended.
 */
#include "quality/InspeccionesCalidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/core/TMDProduccion.h"
#include "quality/TMDCalidad.h"

namespace
{
// State texts exactly as the tables hold them: lines are created with kPendiente, and the
// comparisons below match these spellings, so a change here needs the same change in stored rows.
const QString kPendiente = QStringLiteral("Pendiente");
const QString kNoAceptado = QStringLiteral("No Aceptado");
const QString kTerminado = QStringLiteral("Terminado");

// The document link under which a report's non-conformities are filed, so report 125 is "II:125".
// Generating, checking and deleting them all go through this text and find nothing if one of them
// builds it differently.
QString Enlace(int NumeroInforme)
{
    return QStringLiteral("II:") + QString::number(NumeroInforme);
}

// A fault the user is told about: the transaction goes back and the reason is kept.
bool Fallar(TTransaccion& t, QString& Error, const QString& Motivo)
{
    // The reason is stored before the transaction is marked, and the result of t.Fallar() becomes
    // the caller's own result.
    Error = Motivo;
    return t.Fallar();
}
} // namespace

// Neither object is owned: both must outlive the service, which keeps only a pointer and a
// reference.
TServicioInspecciones::TServicioInspecciones(TXOQDatabase* Database, TMDProduccion& Produccion)
    : m_db(Database), m_produccion(Produccion)
{
}

// Order matters, because the first decisive state ends the search: "Aceptado", "No Aceptado",
// "Pendiente" gives complete and rejected, while "Pendiente", "No Aceptado" gives open. An empty
// list has no decisive state and so counts as complete.
TServicioInspecciones::TDecision TServicioInspecciones::Decidir(const QStringList& EstadosEnOrden)
{
    for (const QString& e : EstadosEnOrden) {
        const QString estado = e.trimmed();
        if (estado == kPendiente)
            return {false, false};
        if (estado == kNoAceptado)
            return {true, true};
    }
    return {true, false};
}

// Two "name=value" lines parted by CR LF with none at the end. The names and the separator are
// part of the format, as the withdrawal reads this text back.
QString TServicioInspecciones::DatosAnteriores(const QVariant& CodigoOperario, const QVariant& Fecha)
{
    // In the program's own text form, the one the withdrawal reads back.
    return QStringLiteral("CodigoOperario=") + ValorATexto(CodigoOperario) + QStringLiteral("\r\nFecha=") +
           ValorATexto(Fecha);
}

// The prefixes are looked for anywhere in the text, not just at its start. A link such as "1234/2"
// is a receipt and "OF:88" is not; an empty link holds no prefix and so counts as a receipt too.
bool TServicioInspecciones::EsDocumentoRecepcion(const QString& NumeroDocumento)
{
    for (const char* p : {"OF:", "PP:", "OT:", "UI:", "UE:", "UC:"})
        if (NumeroDocumento.contains(QLatin1String(p)))
            return false;
    return true;
}

// Sorted by Linea because Decidir depends on the order. An empty list may mean a report without
// lines or a failed read, and only Ok tells the two apart.
QStringList TServicioInspecciones::EstadosLineas(int NumeroInforme, bool* Ok)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Estado FROM LINSPECC WHERE NumeroInforme = ? ORDER BY Linea"), {NumeroInforme});
    if (Ok)
        *Ok = r.ok;
    QStringList estados;
    for (const QVariantList& f : r.rows)
        estados << f[0].toString();
    return estados;
}

// Empty both when the report does not exist and when the read fails; EsDocumentoRecepcion then
// answers true, so the deletion question is asked rather than skipped.
QString TServicioInspecciones::Documento(int NumeroInforme)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

// Reads the mark shared by all transactions on m_db, so a failure inside a production call is seen
// here even though the call returned normally.
bool TServicioInspecciones::Fallida() const
{
    return m_db->TransaccionFallida();
}

void TServicioInspecciones::PreguntarNoConformidad(int NumeroInforme)
{
    // The parameter must be exactly "SI" once trimmed; with another value the user is not even
    // asked.
    if (TMDCalidad(m_db).Parametros().GenerarInformesNC.trimmed() != QLatin1String("SI"))
        return;
    if (Confirmado(kPreguntaNoConformidad))
        m_produccion.GenerarInformeNoConformidad(Enlace(NumeroInforme));
}

// The order is fixed: withdraw the old results, write the line, decide again from the stored
// lines, post, derive the state, then confirm. Withdrawing after the write would work from lines
// that no longer match what was posted.
bool TServicioInspecciones::GrabarLinea(int NumeroInforme, const QVariantMap& Linea, bool Nueva, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    TMDProduccion& produccion = m_produccion;
    // Declared outside the block so that the answer survives the transaction, which ends with the
    // block.
    bool preguntar = false;
    {
        TTransaccion t(m_db);
        bool ok = false;
        const QStringList antes = EstadosLineas(NumeroInforme, &ok);
        if (!ok)
            return Fallar(t, Error, QStringLiteral("¡No se han podido leer las líneas del informe!"));
        // A line of a report whose results stand changes what was posted: they go first.
        if (!antes.contains(kPendiente))
            produccion.DesactualizaInspeccion(NumeroInforme, {});
        // Checked before the line is written, so that a failed withdrawal is reported as such and
        // not as an error of the next statement.
        if (Fallida())
            return Fallar(t, Error, QStringLiteral("¡No se han podido retirar los resultados del informe!"));
        // The NumeroInforme argument replaces one that came in Linea. The keys become column names
        // in the statement text while the values are bound, so each key must be a column of
        // LINSPECC.
        QVariantMap valores = Linea;
        valores.insert(QStringLiteral("NumeroInforme"), NumeroInforme);
        const QStringList campos = valores.keys();
        QVariantList parametros;
        TSqlResult r;
        if (Nueva) {
            // Names and values are both taken in the order of campos, which keeps each marker on
            // its column: Descripcion, Estado, Linea, NumeroInforme gives four names and four
            // values in that order.
            for (const QString& k : campos)
                parametros << valores.value(k);
            r = c.Execute(QStringLiteral("INSERT INTO LINSPECC (") + campos.join(QStringLiteral(", ")) +
                              QStringLiteral(") VALUES (") + MarcadoresLista(campos.size()) + QStringLiteral(")"),
                          parametros);
        } else {
            QStringList asignaciones;
            // The two key columns identify the row and are never reassigned; they are bound last
            // because their markers stand in the WHERE, after those of the SET.
            for (const QString& k : campos)
                if (k != QLatin1String("NumeroInforme") && k != QLatin1String("Linea")) {
                    asignaciones << k + QStringLiteral(" = ?");
                    parametros << valores.value(k);
                }
            parametros << NumeroInforme << valores.value(QStringLiteral("Linea"));
            r = c.Execute(QStringLiteral("UPDATE LINSPECC SET ") + asignaciones.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE NumeroInforme = ? AND Linea = ?"),
                          parametros);
        }
        if (!r.ok)
            return Fallar(t, Error, r.error);
        // The link, old state and article are read before AsignaEstadoInspeccion runs, since the
        // old state could not be recovered afterwards.
        const QString documento = Documento(NumeroInforme);
        const TSqlResult estado =
            c.Execute(QStringLiteral("SELECT Estado, CodigoArticulo FROM INSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
        const QString estadoAnterior = estado.rows.isEmpty() ? QString() : estado.rows[0][0].toString().trimmed();
        // Decided from the stored rows, not from Linea, so that the line just written counts
        // together with all its neighbours.
        const TDecision despues = Decidir(EstadosLineas(NumeroInforme));
        if (despues.Completo)
            produccion.ActualizaInspeccion(NumeroInforme);
        // The mark is tested first, so no state is derived on top of a posting that failed.
        if (Fallida() || !produccion.AsignaEstadoInspeccion(NumeroInforme))
            return Fallar(t, Error, QStringLiteral("¡No se han podido anotar los resultados del informe!"));
        preguntar = despues.Rechazado;
        const TSqlResult nuevo =
            c.Execute(QStringLiteral("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
        // Comparing old and new state finds the one change that matters, "Terminado" to
        // "Pendiente". The article in estado.rows[0] is reached only when the old state was
        // "Terminado", which implies that the row was found.
        const QString estadoNuevo = nuevo.rows.isEmpty() ? QString() : nuevo.rows[0][0].toString().trimmed();
        // A receipt report set back to pending no longer vouches for the material it moved.
        if (estadoAnterior == kTerminado && estadoNuevo == kPendiente && !documento.contains(QLatin1String("OF:")) &&
            !documento.contains(QLatin1String("PP:")) &&
            !produccion.EliminaTraspasosMaterialInspeccionado(NumeroInforme, estado.rows[0][1].toString()))
            return Fallar(t, Error, QStringLiteral("¡No se han podido retirar los traspasos del material inspeccionado!"));
        // A mark set by a late step still stops the commit, because Confirmar is not called once
        // Fallida answers true.
        if (Fallida() || !t.Confirmar())
            return Fallar(t, Error, kTransaccionIncompleta);
    }
    // Asked once the line stands, so that no transaction waits on the user.
    if (preguntar)
        PreguntarNoConformidad(NumeroInforme);
    return true;
}

// The deletion and the new state stand or fall together; otherwise the report could keep a state
// that its remaining lines no longer support.
bool TServicioInspecciones::EliminarLinea(int NumeroInforme, int Linea, QString& Error)
{
    TTransaccion t(m_db);
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("DELETE FROM LINSPECC WHERE NumeroInforme = ? AND Linea = ?"), {NumeroInforme, Linea});
    if (!r.ok)
        return Fallar(t, Error, r.error);
    if (!m_produccion.AsignaEstadoInspeccion(NumeroInforme) || Fallida())
        return Fallar(t, Error, QStringLiteral("¡ El estado de la inspección no ha sido asignado !"));
    return t.Confirmar();
}

// Opens no transaction of its own: when an insert fails midway, the lines already made are undone
// by CabeceraGrabada, which marks its transaction. A report whose CodigoGama matches no plan line
// gets no lines and still succeeds.
bool TServicioInspecciones::GenerarLineasGama(int NumeroInforme, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult plan = c.Execute(
        QStringLiteral("SELECT l.Linea, l.Descripcion, l.DescripcionAmpliada FROM LGCNTROL l JOIN INSPECC i "
                       "ON l.Codigo = i.CodigoGama WHERE i.NumeroInforme = ? ORDER BY l.Linea"),
        {NumeroInforme});
    if (!plan.ok) {
        Error = plan.error;
        return false;
    }
    for (const QVariantList& l : plan.rows) {
        const TSqlResult r = c.Execute(
            QStringLiteral("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion, "
                           "DescripcionAmpliada, Estado) VALUES (?, ?, ?, ?, ?, ?)"),
            {NumeroInforme, l[0], l[0], l[1], l[2], kPendiente});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    return true;
}

// The header row must already be stored, because the plan is found by joining LGCNTROL to that
// row's CodigoGama.
bool TServicioInspecciones::CabeceraGrabada(int NumeroInforme, bool Nuevo, const QString& DatosAnteriores,
                                            QString& Error)
{
    bool preguntar = false;
    {
        TTransaccion t(m_db);
        if (Nuevo) {
            // Lines made from the plan are all pending: nothing is posted.
            if (!GenerarLineasGama(NumeroInforme, Error))
                return t.Fallar();
        } else {
            bool ok = false;
            // Ok is tested before the decision is used: a failed read gives an empty list, which
            // Decidir would call complete.
            const TDecision d = Decidir(EstadosLineas(NumeroInforme, &ok));
            if (!ok)
                return Fallar(t, Error, QStringLiteral("¡No se han podido leer las líneas del informe!"));
            // An open report has nothing posted under the old header, so it needs neither step.
            // For a complete one the withdrawal comes first and takes the previous operator and
            // date, because the row already holds the new ones.
            if (d.Completo) {
                TMDProduccion& produccion = m_produccion;
                produccion.DesactualizaInspeccion(NumeroInforme, DatosAnteriores);
                if (!Fallida())
                    produccion.ActualizaInspeccion(NumeroInforme);
                if (Fallida())
                    return Fallar(t, Error, QStringLiteral("¡No se han podido anotar los resultados del informe!"));
            }
            preguntar = d.Rechazado;
        }
        if (Fallida() || !t.Confirmar())
            return Fallar(t, Error, kTransaccionIncompleta);
    }
    if (preguntar)
        PreguntarNoConformidad(NumeroInforme);
    return true;
}

// Only a non-conformity in state "Resuelto" can block, and only without the revoke right. The
// lowest-numbered one is named in the message; a report without non-conformities passes.
bool TServicioInspecciones::PuedeEliminarNoConformidades(int NumeroInforme, QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroInforme, Situacion FROM NOCONFM WHERE NumeroDocumento = ? ORDER BY NumeroInforme"),
        {Enlace(NumeroInforme)});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // The function is tested before the call, since calling an empty std::function throws; unset
    // therefore means no right. It is asked once, not per row.
    const bool revoca = ProcesoAutorizado && ProcesoAutorizado(kRevocarResueltos);
    for (const QVariantList& f : r.rows)
        if (f[1].toString().trimmed() == QLatin1String("Resuelto") && !revoca) {
            Error = QStringLiteral("No es posible eliminar el Informe de No Conformidad Nº: ") + f[0].toString() +
                    QStringLiteral(" por estar resuelto.");
            return false;
        }
    return true;
}

// CumplimentaInspeccion's outcome is taken from the failure mark, which decides between undoing
// and confirming.
bool TServicioInspecciones::Cumplimentar(int NumeroInforme)
{
    TTransaccion t(m_db);
    m_produccion.CumplimentaInspeccion(NumeroInforme, QStringLiteral("Aceptado"));
    return Fallida() ? t.Fallar() : t.Confirmar();
}

bool TServicioInspecciones::ConfirmarEliminacion(int NumeroInforme, bool Multiple)
{
    // Evaluated from left to right: a multiple deletion neither reads the document nor asks, and
    // another kind of document passes without a question.
    return Multiple || !EsDocumentoRecepcion(Documento(NumeroInforme)) || Confirmado(kPreguntaRecepcion);
}

// The right is checked before anything is deleted. The report's own row is left to the caller,
// EliminarInforme or a window, whose transaction this one joins.
bool TServicioInspecciones::EliminarDependientes(int NumeroInforme, QString& Error)
{
    TTransaccion t(m_db);
    if (!PuedeEliminarNoConformidades(NumeroInforme, Error))
        return t.Fallar();
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult lineas = c.Execute(QStringLiteral("DELETE FROM LINSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
    if (!lineas.ok)
        return Fallar(t, Error, lineas.error);
    m_produccion.DesactualizaInspeccion(NumeroInforme, {});
    // A step that marked the transaction failed stops the deletion as one that raised.
    if (Fallida())
        return t.Fallar();
    // The attachments and links of the report and of its non-conformities go with them.
    if (ModuloDatos) {
        // The numbers must be collected while the NOCONFM rows still exist, as they are the keys
        // of the attachments to remove.
        const TSqlResult ncs = c.Execute(QStringLiteral("SELECT NumeroInforme FROM NOCONFM WHERE NumeroDocumento = ?"),
                                         {Enlace(NumeroInforme)});
        if (!ncs.ok)
            return Fallar(t, Error, ncs.error);
        // For report 125 with non-conformities 7 and 9 the list is INSPECC 125, NOCONFM 7, NOCONFM
        // 9.
        QList<QPair<QString, QString>> registros{{QStringLiteral("INSPECC"), QString::number(NumeroInforme)}};
        for (const QVariantList& f : ncs.rows)
            registros.append({QStringLiteral("NOCONFM"), f[0].toString()});
        for (const auto& [tabla, clave] : registros)
            if (!ModuloDatos->EliminarRegistrosAsociados(tabla, clave) || Fallida())
                return t.Fallar();
    }
    const TSqlResult nc =
        c.Execute(QStringLiteral("DELETE FROM NOCONFM WHERE NumeroDocumento = ?"), {Enlace(NumeroInforme)});
    if (!nc.ok)
        return Fallar(t, Error, nc.error);
    return !Fallida();
}

bool TServicioInspecciones::EliminarInforme(int NumeroInforme, bool Multiple)
{
    // A refusal ends here, before any transaction and without a warning.
    if (!ConfirmarEliminacion(NumeroInforme, Multiple))
        return false;
    QString error;
    bool eliminado = false;
    // Exceptions from the database or from production end as an ordinary failure with their text
    // as the reason. The transaction object is destroyed before the handler runs.
    try {
        TTransaccion t(m_db);
        eliminado = EliminarDependientes(NumeroInforme, error);
        // The report row goes last, once everything that refers to it has been removed.
        if (eliminado) {
            const TSqlResult r =
                m_db->Conexion().Execute(QStringLiteral("DELETE FROM INSPECC WHERE NumeroInforme = ?"), {NumeroInforme});
            eliminado = r.ok;
            error = r.error;
        }
        // Confirmar is reached only if the row was deleted and no step left the mark.
        eliminado = eliminado && !Fallida() && t.Confirmar();
        if (!eliminado)
            t.Fallar();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        eliminado = false;
    }
    // Outside the try block, so the messages appear when the transaction object no longer exists.
    if (!eliminado)
        AvisarFalloEliminacion(NumeroInforme, error);
    return eliminado;
}

void TServicioInspecciones::AvisarFalloEliminacion(int NumeroInforme, const QString& Error)
{
    QString texto = QStringLiteral("¡Se ha producido un error eliminando el informe: ") + QString::number(NumeroInforme) +
                    QStringLiteral("!");
    // The reason is left out when a step only marked the transaction as failed, since no text was
    // stored then.
    if (!Error.isEmpty())
        texto += QStringLiteral(" Motivo: ") + Error;
    MensajeAviso(texto);
    MensajeAviso(kTransaccionIncompleta);
}

/*
 * Turns the codes of a tax authority's answer into the state stored on the invoice, and records
 * the exchange behind it. SituacionEnvio and SituacionZuzendu work out the state as text, whose
 * prefix and ending Registrada later reads, so the spellings must stay in step.
 * RegistrarIntercambio writes state, log row and link in one transaction, numbering the row
 * through InsertarLog. AvisosUltimaRespuesta follows those links back to the newest answer and
 * reads its messages.
 */
#include "tax/services/SituacionTBAI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"

#include <QDate>

namespace situaciontbai
{

bool EsCodigoEspera(const QStringList& codigos)
{
    for (const QString& c : codigos)
        if (c == QLatin1String("001") || c == QLatin1String("005") || c == QLatin1String("006") ||
            c == QLatin1String("007"))
            return true;
    return false;
}

bool EsCodigoDuplicado(const QStringList& codigos)
{
    return codigos.contains(QStringLiteral("005"));
}

bool EsAceptadoConErrores(const QString& estadoLROE)
{
    return estadoLROE == QLatin1String("AceptadoConErrores") || estadoLROE == QLatin1String("Aceptado con errores");
}

bool Registrada(const QString& s)
{
    // "Enviado-Correcto" and "Enviado-Parcial" count as held, "Enviado-Incorrecto" does not.
    // "Pendiente" and the duplicate state match no prefix here and give false.
    if (s.startsWith(QLatin1String("Enviado-")))
        return !s.endsWith(QLatin1String("-Incorrecto"));
    // A correction or a cancellation, even a refused one, acts on a registration already held.
    return s.startsWith(QLatin1String("Modificado-")) || s.startsWith(QLatin1String("Anulado-"));
}

QString SituacionEnvio(const QString& accion, const QString& estado, const QStringList& codigos)
{
    // Asked first because "005" is also one of the waiting codes: in the other order a duplicate
    // would come out as "Pendiente".
    if (EsCodigoDuplicado(codigos))
        return DuplicadoPorVerificar;
    if (EsCodigoEspera(codigos))
        return Pendiente;
    const QString prefijo =
        accion == QLatin1String("Enviar") ? QStringLiteral("Enviado") : QStringLiteral("Anulado");
    // The state "00" decides between accepted and refused; the codes then only tell a full
    // acceptance from a partial one. For "Enviar" with "00", no codes gives "Enviado-Correcto" and
    // one code that is no waiting code gives "Enviado-Parcial".
    if (estado != QLatin1String("00"))
        return prefijo + QStringLiteral("-Incorrecto");
    return prefijo + (codigos.isEmpty() ? QStringLiteral("-Correcto") : QStringLiteral("-Parcial"));
}

QString SituacionZuzendu(const QString& situacionAnterior, bool facturaAnulada,
                         const QString& estado, const QStringList& codigos)
{
    // Includes the duplicate code "005": here it leaves the invoice as it was, unlike in
    // SituacionEnvio.
    if (EsCodigoEspera(codigos))
        return situacionAnterior;
    const QString prefijo = facturaAnulada ? QStringLiteral("Anulado") : QStringLiteral("Modificado");
    if (estado != QLatin1String("00")) {
        // A refused correction must not hide the earlier refusal. Were "Enviado-Incorrecto" to
        // become "Modificado-Incorrecto", Registrada would take the invoice as held by the
        // authority.
        if (situacionAnterior == QLatin1String("Enviado-Incorrecto") ||
            situacionAnterior == QLatin1String("Anulado-Incorrecto"))
            return situacionAnterior;
        return prefijo + QStringLiteral("-Incorrecto");
    }
    return prefijo + (codigos.isEmpty() ? QStringLiteral("-Correcto") : QStringLiteral("-Parcial"));
}

qint64 InsertarLog(TSqlConnection& c, const TEntradaLog& e, QString& error)
{
    // The log rows are numbered inside the caller's transaction; on PostgreSQL the table lock
    // keeps two sessions from taking the same number.
    if (c.Engine() == TSqlEngine::PostgreSQL)
        c.Execute(QStringLiteral("LOCK TABLE LOGSII IN EXCLUSIVE MODE"));
    const TSqlResult m = c.Execute(QStringLiteral("SELECT MAX(Id) FROM LOGSII"));
    if (!m.ok) {
        error = m.error;
        return 0;
    }
    // MAX over an empty table gives one NULL row, which converts to 0, so the first log row gets
    // number 1; after 41 comes 42. 0 is therefore never a valid Id and can stand for failure.
    const qint64 id = (m.rows.isEmpty() ? 0 : m.rows[0][0].toLongLong()) + 1;
    const TSqlResult i = c.Execute(
        QStringLiteral("INSERT INTO LOGSII (Id, Fecha, Tipo, XMLEnvio, XMLRespuesta, "
                       "Procedencia, Documentos, Libro) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, QDateTime(Reloj::Hoy(), QTime(0, 0)), e.Tipo, e.XMLEnvio, e.XMLRespuesta,
         e.Procedencia, e.Documentos, e.Libro});
    if (!i.ok) {
        error = i.error;
        return 0;
    }
    return id;
}

QString AvisosUltimaRespuesta(TSqlConnection& c, int numeroFactura)
{
    // The links keep the log's number as text: the newest is found by number, not by text.
    const TSqlResult enlaces = c.Execute(
        QStringLiteral("SELECT ClaveTablaB FROM RELACION WHERE NombreTablaA = 'FACTURA' AND "
                       "ClaveTablaA = ? AND NombreTablaB = 'LOGSII'"),
        {QString::number(numeroFactura)});
    // Filled in step, one "?" for each number: three links give "?, ?, ?" and three values.
    QVariantList ids;
    QStringList marcas;
    for (const QVariantList& e : enlaces.rows) {
        ids << e[0].toString().toLongLong();
        marcas << QStringLiteral("?");
    }
    // Leaves before the second query when there is no link, as an empty "IN ()" is not valid SQL
    // on every engine.
    if (!enlaces.ok || ids.isEmpty())
        return {};
    // Only the first row is used, so the descending order is what picks the newest answer. Rows of
    // another origin, such as "BATUZ", are passed over.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT XMLRespuesta FROM LOGSII WHERE Procedencia IN ('TicketBAI', 'ZuzenduBAI') "
                       "AND Id IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY Id DESC"),
        ids);
    if (!r.ok || r.rows.isEmpty())
        return {};
    try {
        const auto salida = ticketBaiResponse::GetTicketBaiResponse(
                                xmlbind::ParseXml(r.rows[0][0].toString().toUtf8()))
                                .Salida();
        QStringList mensajes;
        const auto resultados = salida.ResultadosValidacion();
        for (int i = 0; i < resultados.Count(); ++i)
            mensajes << resultados.Items(i).Codigo() + QStringLiteral(": ") + resultados.Items(i).Descripcion();
        return mensajes.join(QStringLiteral(", "));
    } catch (const xmlbind::EXMLBindingError&) {
        // These warnings are only shown, so an answer that is not readable XML of this kind gives
        // no text instead of an error.
        return {};
    }
}

QString RegistrarIntercambio(TXOQDatabase* db, int numeroFactura, const TEntradaLog& e,
                             const QString& nuevaSituacion)
{
    if (!db)
        return QStringLiteral("Error: no hay conexión con la base de datos de la empresa");
    TSqlConnection& c = db->Conexion();
    QString error;
    qint64 id = 0;
    // Each step that fails leaves its reason in `error` and returns false, which gives up the
    // whole transaction: state, log row and link stand or fall together.
    const bool ok = EnTransaccion(db, [&] {
        // Null, not empty, means "leave the state alone": an empty string that is not null would
        // be written.
        if (!nuevaSituacion.isNull()) {
            const TSqlResult u = c.Execute(
                QStringLiteral("UPDATE FACTURA SET SituacionTBAI = ? WHERE NumeroFactura = ?"),
                {nuevaSituacion, numeroFactura});
            // An update that touches no row succeeds as SQL, yet the invoice does not exist; going
            // on would link the log row to nothing.
            if (!u.ok || u.rowsAffected == 0) {
                error = u.ok ? QStringLiteral("no existe la factura ") + QString::number(numeroFactura)
                             : u.error;
                return false;
            }
        }
        id = InsertarLog(c, e, error);
        if (id == 0)
            return false;
        const TSqlResult r = c.Execute(
            QStringLiteral("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, "
                           "ClaveTablaB) VALUES ('FACTURA', ?, 'LOGSII', ?)"),
            {QString::number(numeroFactura), QString::number(id)});
        if (!r.ok) {
            error = r.error;
            return false;
        }
        return true;
    });
    // `error` is still empty when the transaction failed outside these statements, hence the
    // general message. Failures begin with "Error: " and success is a bare number, which is how a
    // caller tells them apart.
    if (!ok)
        return QStringLiteral("Error: ") +
               (error.isEmpty() ? QStringLiteral("no se ha podido registrar el intercambio") : error);
    return QString::number(id);
}

} // namespace situaciontbai

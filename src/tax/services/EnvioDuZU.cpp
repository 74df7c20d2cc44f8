// The road-transport control documents (DuZU) at the SDH hub: register, update, delete and
// resend the notification of a document of table DUZU with its shipments (LDECA).

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/ArchivoBase64.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/HTTPClient.h"
#include "tax/services/TMDSDH.h"
#include "tax/services/TextoError.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace
{

using Json = nlohmann::ordered_json;

// Phase and joining texts of the numbered log lines, by number range, and their exceptions.
struct TFase {
    // Both ends count as inside the range. They are doubles because a line number can have a
    // decimal part, as "03.1" does.
    double Desde, Hasta;
    // In kExcepciones a null Fase or Junta means "keep the text of the range", so a row there can
    // replace just one of the two.
    const char* Fase;
    const char* Junta;
};
// The ranges follow each other from 1 to 88 without a gap between whole numbers, and LineaDuZU
// relies on that: a number above 4 found in no range would silently get the first row's texts.
const TFase kFases[] = {
    {1, 33, "Envío de Documento N. ", " a SDH-DuZU, Acción: "},
    {34, 60, "Actualización de Documento N. ", " en SDH-DuZU, Acción: "},
    {61, 61, "Actualizción de Documento N. ", " en SDH-DuZU, Acción: "},
    {62, 67, "Eliminación de Documento N. ", " en SDH-DuZU, Acción: "},
    {68, 73, "Elimininación de Documento N. ", " en SDH-DuZU, Acción: "},
    {74, 88, "Reenvío de notificación de Documento N. ", " a SDH-DuZU, Acción: "},
};
// Each row is for a single number, and LineaDuZU compares only Desde. Number 67, for instance,
// keeps "Eliminación de Documento N. " from its range but takes " en SDH-DuZU correcta, Acción: "
// from here.
const TFase kExcepciones[] = {
    {51, 51, nullptr, " a SDH-DuZU, Acción: "},
    {53, 53, nullptr, " a SDH-DuZU, Acción: "},
    {67, 67, nullptr, " en SDH-DuZU correcta, Acción: "},
    {75, 75, "Reenvío de nofificación de Documento N. ", nullptr},
    {82, 82, nullptr, " en SDH-DuZU, Acción: "},
    {84, 84, nullptr, " en SDH-DuZU, Acción: "},
};

// The numbered steps of each action ("" where the action has no such step) and their texts.
enum TPaso {
    // The values are the row indexes of kPasos, so a step added, removed or moved here needs the
    // same change there, at the same position.
    pInicio, pURLVacia, pURL, pCliente, pComposicion, pCargador, pTransportista, pEnvios, pVehiculo,
    pFecha, pPermiso, pObservaciones, pLogo, pDestinatario, pFalloComposicion, pLimpiar, pCuerpo,
    pEjecutar, pFalloEjecucion, pFalloEjecucionDetalle, pExito, pLeerExito, pExitoIlegible, pPDF,
    pFalloPDF, pId, pFalloExito, pLeerError, pErrorIlegible, pListaErrores, pError, pErrorSinLista,
    pFalloError
};
struct TPasoDuZU {
    // The column is the call's IndiceAccion. An empty number makes the log helper of EnviarDuZU
    // write nothing, so shared code can log a step without asking first which action is running.
    const char* Numero[4]; // Enviar, Actualizar, Eliminar, Reenviar
    const char* Texto;
};
// One row per TPaso value, in the same order. The text may hold one "%1", which the log helper
// fills. The pExito row has an empty text because its whole message comes from the joining text:
// number 67 for document 12 reads "67. Eliminación de Documento N. 12 en SDH-DuZU correcta,
// Acción: Eliminar".
const TPasoDuZU kPasos[] = {
    {{"01", "01", "01", "01"}, " INICIO"},
    {{"02", "02", "02", "02"}, " URL en blanco."},
    {{"03", "03", "03", "03"}, " Configurando URL (%1)..."},
    {{"04", "04", "04", "04"}, " SetSDHRestClientParameters(URL) URL: %1"},
    {{"05", "34", "", "74"}, " Inicio de Cálculo del Formato DuZU..."},
    {{"06", "35", "", ""}, " Cálculo de contractualCharger..."},
    {{"07", "36", "", ""}, " Cálculo de actualCarrier..."},
    {{"08", "37", "", ""}, " Cálculo de shipments..."},
    {{"09", "38", "", ""}, " Cálculo de vehicle..."},
    {{"10", "39", "", ""}, " Cálculo de transportDaTMDSDH..."},
    {{"11", "40", "", ""}, " Cálculo de specialCirculationPermit..."},
    {{"12", "41", "", ""}, " Cálculo de remarks..."},
    {{"13", "42", "", ""}, " Cálculo del logo..."},
    {{"14", "", "", "75"}, " Cálculo de recipient..."},
    {{"15", "43", "", "76"}, " (Composición del DuZU) Exception Error: %1"},
    {{"16", "44", "62", "77"}, " RESTRequestSDH.ClearBody"},
    {{"17", "45", "", "78"}, " RESTRequestSDH.AddBody(DatosFormatoDuZU.ToString, ctAPPLICATION_JSON)"},
    {{"18", "46", "64", "79"}, " RESTRequestSDH.Execute"},
    {{"19", "47", "65", "80"}, " RESTRequestSDH.Execute Exception Error: %1"},
    {{"20", "48", "66", "81"}, " RESTRequestSDH.Execute Exception: %1"},
    {{"", "", "67", "82"}, ""},
    {{"21", "49", "", ""}, " Leyendo RespuestaDuZU..."},
    {{"22", "50", "", ""}, " RespuestaDuZU errónea: %1"},
    {{"24", "52", "", ""}, " Insertando PDF en DOCUTRON..."},
    {{"25", "53", "", ""}, " Error insertando PDF en DOCUTRON: %1"},
    {{"26", "54", "", ""}, " Actualizando ID..."},
    {{"27", "55", "", ""}, " Exception Error: %1"},
    {{"28", "56", "68", "83"}, " Leyendo RespuestaSDH..."},
    {{"29", "57", "69", "84"}, " RespuestaSDH errónea: %1"},
    {{"30", "58", "70", "85"}, " Leyendo ListaRespuestaDuZU (Errores)..."},
    {{"31", "59", "71", "86"}, " Error%1"},
    {{"32", "60", "72", "87"}, " Error:%1"},
    {{"33", "61", "73", "88"}, " Exception Error: %1"},
};

// The position of a name is the action's index everywhere: the column in kPasos, the row in
// kLineasRojas and the HTTP method in EnviarDuZU. Reordering it means reordering all of them. The
// comparison is case-sensitive.
const char* const kAcciones[] = {"Enviar", "Actualizar", "Eliminar", "Reenviar"};

// Red lines of the report: request raised, unreadable success answer, unreadable error answer.
const char* const kLineasRojas[4][3] = {
    {"Error en el envío a SDH-DuZU", "Error en el envío a SDH-DuZU", "Error en el envío a SDH-DuZU"},
    {"Error de actualización en SDH-DuZU", "Error de actualización en SDH-DuZU", "Error en la actualización en SDH-DuZU"},
    {"Error en la eliminación en SDH-DuZU", "", "Error en la Elimininación en SDH-DuZU"},
    {"Error en el reenvío de notificación a SDH-DuZU", "", "Error en el reenvío de notificación a SDH-DuZU"},
};

// The hub's identifiers travel in paths and SQL: only a plain token is taken.
bool IdSeguro(const QString& id)
{
    // Accepts 1 to 50 ASCII letters, digits, dots, underscores, tildes or hyphens; a slash, a
    // space or a quote is refused, and so is an empty text. Being static, the expression is built
    // once and reused.
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9._~-]{1,50}$"));
    return forma.match(id).hasMatch();
}


std::string S(const QVariant& v)
{
    // A null column becomes an empty string, so the request carries "" and not a JSON null. The
    // result is UTF-8, the encoding the JSON library needs.
    return v.isNull() ? std::string() : v.toString().toStdString();
}

// A member in its text form.
QString TextoJson(const Json& j)
{
    // A string is taken without its quotes, which dump() would add; anything else is shown as
    // JSON, so the number 5 gives "5" and a null gives "null".
    return QString::fromStdString(j.is_string() ? j.get<std::string>() : j.dump());
}

} // namespace

// The state of a single call, created on the stack of EnviarDuZU, so the log name, report and
// errors of one sending don't mix with those of the next.
struct TMDSDH::TLlamadaDuZU {
    int Numero = 0;
    // Position in kAcciones; EnviarDuZU puts -1 here while the action is unknown, and that value
    // must not reach the tables.
    int IndiceAccion = 0;
    QString Accion;
    QString ArchivoLOG;
    // HTML fragments, shown together by Mostrar when the request fails or its answer can't be
    // read.
    QStringList Informe;
    // Gathers the hub's error texts. It is also what the call returns, so it has to stay empty on
    // success.
    QString Resultado;
    QString N() const { return QString::number(Numero); }
};

void TMDSDH::EscribirLOGDuZU(TLlamadaDuZU& c, const QString& Linea) const
{
    EscribirLOG(Linea, c.ArchivoLOG, m_logDuZU);
}

namespace
{
QString LineaDuZU(const QString& numero, const QString& n, const QString& accion, const QString& texto)
{
    // The number arrives as text to keep its leading zero in the line, and is converted only to
    // look up the ranges.
    const double v = numero.toDouble();
    // Lines 01 to 04 and 03.1 use the sending's phase whatever the action.
    const TFase* f = &kFases[0];
    if (v > 4)
        for (const TFase& x : kFases)
            if (v >= x.Desde && v <= x.Hasta)
                f = &x;
    const char* fase = f->Fase;
    const char* junta = f->Junta;
    // Runs after the range lookup because a row here overrides just the parts it fills in. Number
    // 75 gets its own phase while the joining text stays the one of the range 74 to 88.
    for (const TFase& x : kExcepciones)
        if (v == x.Desde) {
            fase = x.Fase ? x.Fase : fase;
            junta = x.Junta ? x.Junta : junta;
        }
    return numero + QStringLiteral(". ") + QString::fromUtf8(fase) + n + QString::fromUtf8(junta) + accion + texto;
}
} // namespace

// Runs one action from start to end: checks the settings and the row, composes the body, sends it
// and sorts the answer into success or error. Returns an empty text when the hub accepted the
// request and, for "Enviar" and "Actualizar", the link and the identifier were saved; otherwise it
// returns the error text. Composition and transport failures are turned into such texts too.
QString TMDSDH::EnviarDuZU(int NumeroDocumento, const QString& Accion, const QString& Modalidad)
{
    Q_UNUSED(Modalidad);
    TLlamadaDuZU c;
    c.Numero = NumeroDocumento;
    c.Accion = Accion;
    // The mode is kept in the object and not in c, so it remains set after the call returns.
    m_modoServicio = QStringLiteral("DuZU");
    LeerInterruptores();
    // The name carries the document number and the start time down to the second, so repeated
    // sendings of a document are logged apart unless they start within the same second.
    c.ArchivoLOG = QStringLiteral("NDoc_") + c.N() + QLatin1Char('_') +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmmss")) + QStringLiteral(".LOG");
    // Stays -1 when no name matches. The call goes on a little, so that the first steps are still
    // logged, and is turned down further below.
    c.IndiceAccion = -1;
    for (int i = 0; i < 4; ++i)
        if (Accion == QLatin1String(kAcciones[i]))
            c.IndiceAccion = i;
    // While the action is unknown the first column of kPasos is used; the four opening steps have
    // the same numbers in every column, so their lines come out right anyway.
    const auto log = [&](TPaso paso, const QString& arg = {}) {
        const int a = c.IndiceAccion < 0 ? 0 : c.IndiceAccion;
        const QString numero = QString::fromLatin1(kPasos[paso].Numero[a]);
        if (numero.isEmpty())
            return;
        QString texto = QString::fromUtf8(kPasos[paso].Texto);
        // QString::arg complains when the text has no place marker, so it is applied only to texts
        // that have one.
        if (texto.contains(QLatin1String("%1")))
            texto = texto.arg(arg);
        EscribirLOGDuZU(c, LineaDuZU(numero, c.N(), c.Accion, texto));
    };
    log(pInicio);
    c.Informe << QStringLiteral("<center><b><font color=\"blue\">INFORME DE RESPUESTA DE SDH (DuZU)</font></b></center>");
    if (!m_db)
        return QStringLiteral("Error: No hay conexión con la base de datos de la empresa.");
    const QString base = GetParametroDuZU(QStringLiteral("URL"));
    if (base.isEmpty()) {
        log(pURLVacia);
        Notificar(QStringLiteral("Se debe completar el parámetro URL"));
        return QStringLiteral("Error: Se debe completar el parámetro URL.");
    }
    log(pURL, base);
    // The identifier was stored by an earlier registration or update. This query also tells
    // whether the document exists at all.
    const TSqlResult filaId = m_db->Conexion().Execute(
        QStringLiteral("SELECT Id FROM DUZU WHERE NumeroDocumento = ?"), {NumeroDocumento});
    if (!filaId.ok)
        return QStringLiteral("Error: ") + filaId.error;
    // Past this point the index is between 0 and 3, which the method list and the red lines need,
    // as they are indexed without any check.
    if (c.IndiceAccion < 0) {
        // "03.1" has no row in kPasos, so the line is built directly. LineaDuZU gives it the texts
        // of the first range because it isn't above 4.
        EscribirLOGDuZU(c, LineaDuZU(QStringLiteral("03.1"), c.N(), Accion,
                                     QStringLiteral(" (Acción incorrecta) Configurando URL (") + base + QStringLiteral(")...")));
        return QStringLiteral("Error: Se debe completar el parámetro URL correctamente (Acción Incorrecta).");
    }
    if (filaId.rows.isEmpty())
        return QStringLiteral("Error: El documento DuZU N. ") + c.N() + QStringLiteral(" no existe.");
    // A null or blank column gives an empty text, which is normal before the first registration.
    const QString id = filaId.rows[0][0].toString().trimmed();
    // Every action but the registration addresses the hub's document: without its identifier
    // the request would reach the collection itself.
    if (c.IndiceAccion > 0 && id.isEmpty())
        return QStringLiteral("Error: El documento DuZU N. ") + c.N() +
               QStringLiteral(" no está registrado en SDH (no tiene Id): no se puede ") +
               (c.IndiceAccion == 1 ? QStringLiteral("actualizar.")
                                    : c.IndiceAccion == 2 ? QStringLiteral("eliminar.")
                                                          : QStringLiteral("reenviar su notificación."));
    // A registration skips this check because its URL doesn't contain the stored identifier.
    if (c.IndiceAccion > 0 && !IdSeguro(id))
        return QStringLiteral("Error: El identificador SDH del documento DuZU N. ") + c.N() + QStringLiteral(" no es válido.");
    // Every character IdSeguro lets through is left as it is by percent-encoding, so for the
    // actions that use it the result equals the identifier.
    const QString enRuta = QString::fromLatin1(QUrl::toPercentEncoding(id));
    static const QByteArray kMetodos[] = {"POST", "PUT", "DELETE", "POST"};
    // With base B and identifier abc: "Enviar" goes to B, "Actualizar" and "Eliminar" to B/abc,
    // and "Reenviar" to B/abc/resend-notification. "Enviar" and "Reenviar" are both POST, so only
    // the path tells them apart.
    const QString url = c.IndiceAccion == 0 ? base
                        : c.IndiceAccion == 3 ? base + QLatin1Char('/') + enRuta + QStringLiteral("/resend-notification")
                                              : base + QLatin1Char('/') + enRuta;
    log(pCliente, url);

    // Remains empty for "Eliminar", which is sent without a body.
    QByteArray cuerpo;
    if (c.IndiceAccion != 2) {
        try {
            // The steps travel as int because TPaso is known only inside this source file. A
            // std::exception thrown while composing, including one from the JSON library on text
            // that isn't valid UTF-8, ends the call before anything is sent.
            cuerpo = ComponerDuZU(c.Numero, c.IndiceAccion, [&](int paso) { log(TPaso(paso)); });
        } catch (const std::exception& e) {
            const QString m = QString::fromUtf8(e.what());
            log(pFalloComposicion, m);
            const QString t = QStringLiteral("Error: (Composición del fichero DuZU) - ") + m;
            Notificar(t);
            return t;
        }
    }
    log(pLimpiar);
    if (c.IndiceAccion != 2)
        log(pCuerpo);
    log(pEjecutar);
    THTTPClient cliente = Cliente({{"CompanyId", GetParametroDuZU(QStringLiteral("CompanyId")).toUtf8()}});
    // The text passed in must begin with the ")" that closes "(N.Documento: ". It is escaped
    // because it may carry the hub's raw answer and the report is HTML.
    const auto lineaRoja = [&](int caso, const QString& resto) {
        c.Informe << QStringLiteral("<hr><font color=\"red\"> ---> ") +
                         QString::fromUtf8(kLineasRojas[c.IndiceAccion][caso]) + QStringLiteral(" (N.Documento: ") +
                         c.N() + resto.toHtmlEscaped() + QStringLiteral(" </font><hr>");
    };
    // Declared outside the try because the helper below and the whole reading of the answer use
    // it.
    THTTPResponse r;
    try {
        // Only the HTTP client's own exception is caught here; another kind would go up to the
        // caller. The table DUZU isn't touched on this path.
        r = Ejecutar(cliente, kMetodos[c.IndiceAccion], url, cuerpo, true);
    } catch (const ENetHTTPClientException& e) {
        const QString t = QStringLiteral(" - Huella de Firma: ") + HuellaTransporte();
        log(pFalloEjecucion, e.Message());
        log(pFalloEjecucionDetalle, t);
        lineaRoja(0, QStringLiteral(") RESTRequestSDH.Execute Exception: ") + t);
        Mostrar(QStringLiteral("Informe de Respuesta de SDH (DuZU)"), c.Informe);
        return QStringLiteral("Error: (RESTRequestSDH.Execute) - ") + e.Message();
    }
    // Shared ending for an answer that can't be used: the raw text goes to the log, the report and
    // the returned result, so that nothing the hub said is lost.
    const auto ilegible = [&](int caso, TPaso paso, const QString& titulo) {
        const QString t = r.ContentAsString() + QStringLiteral(" - Huella de Firma: ") + HuellaTransporte();
        log(paso, t);
        lineaRoja(caso, QStringLiteral("): ") + t);
        tributario::AnadirError(c.Resultado, t);
        Mostrar(titulo, c.Informe);
        return c.Resultado;
    };
    // A body of blanks or line breaks alone counts as empty, which matters for the two actions
    // whose success must have no body.
    const bool vacio = r.Content.trimmed().isEmpty();
    // The last argument turns exceptions off: text that isn't JSON, or an empty body, gives a
    // discarded value for which is_object() is false, and the checks below deal with it.
    const Json respuesta = Json::parse(r.Content.constData(), r.Content.constData() + r.Content.size(), nullptr, false);
    // A registration answered 200 with the document's identifier is a registration too: the
    // hub may answer a repeated one so, and its identifier must be kept.
    const bool conId = respuesta.is_object() && respuesta.contains("id") && respuesta["id"].is_string();
    // The code and the presence of a body must both fit the action. A deletion answered 200, or
    // 204 with some content, isn't a success and is read as an error answer.
    const bool exito = (c.IndiceAccion == 0 && !vacio && (r.StatusCode == 201 || (r.StatusCode == 200 && conId))) ||
                       (c.IndiceAccion == 1 && r.StatusCode == 200 && !vacio) ||
                       (c.IndiceAccion == 2 && r.StatusCode == 204 && vacio) ||
                       (c.IndiceAccion == 3 && r.StatusCode == 200 && vacio);
    // Success here means an empty body, so there is no identifier or link to read and the call
    // ends.
    if (exito && (c.IndiceAccion == 2 || c.IndiceAccion == 3)) {
        log(pExito);
        return {};
    }
    if (exito) {
        log(pLeerExito);
        // The order matters: get<std::string>() throws on a value that isn't a string, and conId
        // has ruled that out first. The identifier is checked before it is stored because later
        // calls put it in a URL. "pdfUrl" may be missing, but if present it must be a string; a
        // null makes the answer unreadable.
        if (!conId || !IdSeguro(QString::fromStdString(respuesta["id"].get<std::string>())) ||
            (respuesta.contains("pdfUrl") && !respuesta["pdfUrl"].is_string()))
            return ilegible(1, pExitoIlegible, QStringLiteral("Informe de Respuesta de SDH (DuZU)"));
        const QString nuevoId = QString::fromStdString(respuesta["id"].get<std::string>());
        const QString pdf = respuesta.contains("pdfUrl") ? QString::fromStdString(respuesta["pdfUrl"].get<std::string>())
                                                         : QString();
        // Covers both the PDF link and the identifier, so one isn't kept without the other; each
        // failure below calls Fallar before returning. The hub has already accepted the document
        // at this point, so an error from here on is about the local saving only.
        TTransaccion t(m_db);
        log(pPDF);
        QString error;
        if (!GuardarEnlace(QStringLiteral("DUZU"), c.N(), QStringLiteral("pdfURL"), pdf,
                           QStringLiteral("Enlace a PDF (SDH-DuZU)"), true, error)) {
            log(pFalloPDF, pdf);
            t.Fallar();
            return QStringLiteral("Error: ") +
                   (c.IndiceAccion == 0 ? QStringLiteral("Insertando") : QStringLiteral("Actualizando")) +
                   QStringLiteral(" enlace a PDF en DOCUTRON (N.Documento: ") + c.N() + QStringLiteral(") - ") + error;
        }
        log(pId);
        // An update also writes the identifier, so the row follows the latest one the hub
        // returned.
        const TSqlResult u = m_db->Conexion().Execute(QStringLiteral("UPDATE DUZU SET Id = ? WHERE NumeroDocumento = ?"),
                                                      {nuevoId, c.Numero});
        if (!u.ok) {
            log(pFalloExito, u.error);
            t.Fallar();
            return QStringLiteral("Error: ") + u.error;
        }
        // The saving counts only once this succeeds, hence a refusal here is reported like any
        // other error.
        if (!t.Confirmar())
            return QStringLiteral("Error: No se ha podido guardar el identificador SDH del documento DuZU N. ") + c.N();
        // Still empty on this path, since nothing has been added to it.
        return c.Resultado;
    }
    // An error answer.
    log(pLeerError);
    // Reached with an empty body, with text that isn't JSON, or with JSON of another kind such as
    // a list.
    if (!respuesta.is_object())
        return ilegible(2, pErrorIlegible, QStringLiteral("Informe de Respuesta de SDH-DuZU"));
    // "status" is the member inside the body, required as a whole number; the HTTP code of the
    // answer appears only in the message written when one of the two is missing.
    if (!respuesta.contains("title") || !respuesta["title"].is_string() || !respuesta.contains("status") ||
        !respuesta["status"].is_number_integer()) {
        const QString m = QStringLiteral("la respuesta de error de SDH no tiene \"title\" y \"status\" (HTTP ") +
                          QString::number(r.StatusCode) + QLatin1Char(')');
        log(pFalloError, m);
        Notificar(QStringLiteral("Error: ") + m);
        return QStringLiteral("Error: ") + m;
    }
    const QString titulo = QString::fromStdString(respuesta["title"].get<std::string>());
    const QString estado = QString::number(respuesta["status"].get<long long>());
    if (respuesta.contains("errors") && respuesta["errors"].is_array()) {
        log(pListaErrores);
        int i = 0;
        for (const Json& e : respuesta["errors"]) {
            // One malformed entry ends the call with this message, returned in place of the errors
            // gathered so far; those remain in the log.
            if (!e.is_object() || !e.contains("field") || !e.contains("message")) {
                const QString m = QStringLiteral("un error de la respuesta de SDH no tiene \"field\" y \"message\"");
                log(pFalloError, m);
                Notificar(QStringLiteral("Error: ") + m);
                return QStringLiteral("Error: ") + m;
            }
            // With field "weightKg", message "required", title "Invalid" and status 400, the text
            // is "weightKg: required Title: Invalid, Status: 400".
            const QString texto = TextoJson(e["field"]) + QStringLiteral(": ") + TextoJson(e["message"]) +
                                  QStringLiteral(" Title: ") + titulo + QStringLiteral(", Status: ") + estado;
            // The counter goes right after the word in the step's text, so the first entry is
            // logged as "Error1: ..." and the second as "Error2: ...".
            log(pError, QString::number(++i) + QStringLiteral(": ") + texto);
            tributario::AnadirError(c.Resultado, texto);
        }
        // An empty list still has to give an error text, because an empty result would tell the
        // caller that the sending went well.
        if (i == 0)
            tributario::AnadirError(c.Resultado, QStringLiteral(" Title: ") + titulo + QStringLiteral(" Status: ") + estado);
    } else {
        const QString texto = QStringLiteral(" Title: ") + titulo + QStringLiteral(" Status: ") + estado;
        log(pErrorSinLista, texto);
        tributario::AnadirError(c.Resultado, texto);
    }
    return c.Resultado;
}

// Builds the JSON body from the row of DUZU and its lines in LDECA, reporting each step through
// Log. Failures are thrown as std::runtime_error and caught by EnviarDuZU, which also makes sure
// beforehand that m_db is set. It isn't called for "Eliminar".
QByteArray TMDSDH::ComponerDuZU(int Numero, int IndiceAccion, const std::function<void(int Paso)>& Log)
{
    const TSqlResult d = m_db->Conexion().Execute(
        QStringLiteral("SELECT NombreCargador, CIFCargador, DireccionCargador, NombreTransportista, CIFTransportista, "
                       "MatriculaVehiculo, MatriculaRemolque, MatriculaSemiRemolque, CambioVehiculo, FechaTransporte, "
                       "PermisoCirculacionEspecial, Observaciones, Logo, CanalNotificacion, DireccionNotificacion, "
                       "NombreNotificacion FROM DUZU WHERE NumeroDocumento = ?"),
        {Numero});
    if (!d.ok)
        throw std::runtime_error(d.error.toStdString());
    if (d.rows.isEmpty())
        throw std::runtime_error("El documento no existe.");
    // Columns are read by their position in the SELECT, from f[0] NombreCargador to f[15]
    // NombreNotificacion. A new column belongs at the end of the list, or every index after it
    // shifts.
    const QVariantList& f = d.rows[0];
    Json j;
    bool ok = false;
    // A null, blank or non-numeric channel is sent as 0, while " 2 " gives 2.
    int canal = f[13].toString().trimmed().toInt(&ok);
    if (!ok)
        canal = 0;
    // Built first because two actions need it: "Reenviar" sends it as the whole body and "Enviar"
    // as the member "recipient".
    const Json destinatario = {{"channel", canal}, {"address", S(f[14])}, {"name", S(f[15])}};
    Log(pComposicion);
    // Returns before the date check, so a notification can be resent for a document without a
    // transport date.
    if (IndiceAccion == 3) {
        Log(pDestinatario);
        return QByteArray::fromStdString(destinatario.dump());
    }
    // A document without its transport date would reach the hub dated 1899-12-30.
    const QDateTime fecha = f[9].toDateTime();
    // The limit day itself is refused along with anything earlier, as are null and unreadable
    // dates.
    if (f[9].isNull() || !fecha.isValid() || fecha.date() <= QDate(1899, 12, 30))
        throw std::runtime_error("El documento no tiene fecha de transporte.");
    Log(pCargador);
    j["contractualCharger"] = {{"businessName", S(f[0])}, {"taxIdentificationNumber", S(f[1])}, {"address", S(f[2])}};
    Log(pTransportista);
    j["actualCarrier"] = {{"businessName", S(f[3])}, {"taxIdentificationNumber", S(f[4])}};
    Log(pEnvios);
    // The sorting keeps the shipments in the same order from one sending to the next.
    const TSqlResult l = m_db->Conexion().Execute(
        QStringLiteral("SELECT LugarOrigenEnvio, LugarDestinoEnvio, NaturalezaMercancia, NumeroBultos, Peso, "
                       "MagnitudAlternativa FROM LDECA WHERE NumeroDocumento = ? "
                       "ORDER BY TipoDocumentoAux, NumeroDocumentoAux"),
        {Numero});
    if (!l.ok)
        throw std::runtime_error(l.error.toStdString());
    // Starts as an explicit array so that a document without shipments sends [] and not null.
    Json envios = Json::array();
    // A null count or weight is sent as 0, and null texts as "".
    for (const QVariantList& x : l.rows)
        envios.push_back({{"origin", S(x[0])},
                          {"destination", S(x[1])},
                          {"goodsNature", S(x[2])},
                          {"packageCount", x[3].toLongLong()},
                          {"weightKg", x[4].toDouble()},
                          {"alternativeMagnitude", S(x[5])}});
    j["shipments"] = envios;
    Log(pVehiculo);
    j["vehicle"] = {{"licensePlate", S(f[5])},
                    {"tractorLicensePlate", S(f[6])},
                    {"semitrailerLicensePlate", S(f[7])},
                    {"vehicleChange", S(f[8])}};
    Log(pFecha);
    // Only the day is sent; a time stored with it is dropped.
    j["transportDate"] = fecha.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    Log(pPermiso);
    j["specialCirculationPermit"] = S(f[10]);
    Log(pObservaciones);
    j["remarks"] = S(f[11]);
    Log(pLogo);
    QString logo;
    // Only the exact text "SI" adds the image. With any other value, "si" included, the member
    // "logo" is still sent, as an empty string.
    if (f[12].toString() == QLatin1String("SI")) {
        // The callback wins when it is set; otherwise the path comes from the general parameter.
        const QString archivo = ArchivoLogotipoEmpresa ? ArchivoLogotipoEmpresa()
                                                       : Parametro(QStringLiteral("ArchivoLogotipoEmpresa"));
        logo = ImagenAStringBase64(archivo);
    }
    j["logo"] = logo.toStdString();
    // An update leaves the recipient out, which is why pDestinatario has no number in its column
    // of kPasos.
    if (IndiceAccion == 0) {
        Log(pDestinatario);
        j["recipient"] = destinatario;
    }
    // The members keep the order in which they were added, because Json is the ordered variant of
    // the library's type.
    return QByteArray::fromStdString(j.dump());
}

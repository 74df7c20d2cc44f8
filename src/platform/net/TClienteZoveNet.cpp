/*
 * Talks to the Zove Net platform: an operation posts one JSON object and turns the JSON answer
 * into an identifier, files, a state or text lines. Requests go out through Llamar, which
 * authenticates, posts and leaves the judging of the answer to LeerRespuesta; the two list
 * operations reach it through Lista and then format the documents with Lineas. Refusals, transport
 * failures and malformed answers are reported as false with a text in Error. The client holds the
 * access data and connection settings but no session, so the operations need no particular order.
 */
#include "platform/net/TClienteZoveNet.h"

#include "platform/net/HTTPClient.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <functional>

namespace
{

// For answers that arrived but lack the expected shape, which sets them apart from the platform's
// own error texts.
QString NoValida(const QString& detalle)
{
    return QStringLiteral("Respuesta no válida de la plataforma Zove Net: ") + detalle;
}

// A text member; a number reads as its integer text, anything else (or nothing) as empty.
QString Texto(const QJsonObject& o, const char* nombre)
{
    const QJsonValue v = o.value(QLatin1String(nombre));
    if (v.isString())
        return v.toString();
    // Lets the platform send a code either as text or as a number: "7" and 7 both read as "7".
    if (v.isDouble())
        return QString::number(v.toInteger());
    return {};
}

// A field of a "|" line: the separator and line breaks inside a value would split it.
QString Campo(QString valor, const QString& saltoDeLinea = QStringLiteral(" "))
{
    // The pair goes first so that one Windows line break yields one replacement, not two. The bar
    // goes last, so it is also removed from the replacement itself. With "·", the text "x", CR,
    // LF, "y|z" becomes "x·y z".
    valor.replace(QLatin1String("\r\n"), saltoDeLinea);
    valor.replace(QLatin1Char('\r'), saltoDeLinea);
    valor.replace(QLatin1Char('\n'), saltoDeLinea);
    valor.replace(QLatin1Char('|'), QLatin1Char(' '));
    return valor;
}

// A document identifier of an answer: an integer from 1 to the largest int.
bool Identificador(const QJsonObject& o, int& id)
{
    // An identifier sent as text, such as "12", is refused here, unlike the members read with
    // Texto.
    const QJsonValue v = o.value(QLatin1String("id"));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range is tested before the casts, which would be undefined for a value too large for the
    // integer type. The last test rejects fractions: 12.5 becomes 12 and no longer matches. On
    // failure id is left untouched.
    if (d < 1 || d > 2147483647.0 || d != double(qint64(d)))
        return false;
    id = int(d);
    return true;
}

// Turns the year-first date of an answer into day-first text. The format must match completely, so
// a date with fractions of a second or a zone suffix is refused, and texto keeps its value.
bool FechaHora(const QJsonObject& o, QString& texto)
{
    const QDateTime f = QDateTime::fromString(Texto(o, "date"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!f.isValid())
        return false;
    texto = f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return true;
}

// The list's documents, each made into its fields: the identifier, type, super-state, state,
// format and date every list has, then what `resto` gives; false with the reason when the answer
// has no array of documents or one of them lacks its identifier or date.
bool Lineas(const QJsonObject& respuesta, QString& lista, QString& error,
            const std::function<QStringList(const QJsonObject&)>& resto)
{
    // The caller's list stays empty unless all the documents pass: lines gather in a local list
    // and are assigned at the end. An empty array is a valid answer and gives an empty list.
    lista.clear();
    const QJsonValue documentos = respuesta.value(QLatin1String("documents"));
    if (!documentos.isArray()) {
        error = NoValida(QStringLiteral("falta la lista de documentos"));
        return false;
    }
    QStringList lineas;
    for (const QJsonValue& v : documentos.toArray()) {
        // An element that is not an object becomes an empty one here and is then refused for
        // lacking an identifier.
        const QJsonObject d = v.toObject();
        int id = 0;
        QString fecha;
        if (!Identificador(d, id)) {
            error = NoValida(QStringLiteral("un documento de la lista no tiene identificador"));
            return false;
        }
        if (!FechaHora(d, fecha)) {
            error = NoValida(QStringLiteral("el documento %1 no tiene una fecha válida").arg(id));
            return false;
        }
        // Fields are positional, so a missing text leaves an empty field instead of shifting the
        // following ones. What resto returns is joined as it stands; it must clean its own values
        // with Campo.
        const QStringList campos = QStringList{QString::number(id),          Campo(Texto(d, "type")),
                                               Campo(Texto(d, "super_state")), Campo(Texto(d, "state")),
                                               Campo(Texto(d, "format")),      fecha} +
                                   resto(d);
        lineas << campos.join(QLatin1Char('|'));
    }
    // The break only separates: two documents give one break and none after the last.
    lista = lineas.join(QLatin1String("\r\n"));
    return true;
}

// The file's bytes, refused when it cannot be read or is larger than the protocol allows.
bool LeerArchivo(const QString& path, QByteArray& datos, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer el archivo ") + path;
        return false;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (f.size() > TClienteZoveNet::kTamanoMaximoArchivo) {
        error = QStringLiteral("El archivo %1 supera el tamaño máximo de %2 bytes")
                    .arg(path)
                    .arg(TClienteZoveNet::kTamanoMaximoArchivo);
        return false;
    }
    datos = f.readAll();
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. A failed or short
// write therefore leaves an earlier file at that path intact.
bool Escribir(const QString& path, const QByteArray& datos, QString& error)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit())
        return true;
    error = QStringLiteral("No se puede escribir el archivo ") + path;
    return false;
}

// A Base64 member decoded; false when it is missing (and required) or not Base64.
bool Binario(const QJsonObject& o, const char* nombre, bool requerido, QByteArray& datos)
{
    const QJsonValue v = o.value(QLatin1String(nombre));
    // An optional member may be absent or null, and datos then keeps its value, so callers pass an
    // empty array. A member of another type, such as a number, is refused even when optional.
    if (!v.isString())
        return !requerido && (v.isUndefined() || v.isNull());
    // Without the abort option the decoder skips invalid characters, and a damaged text would
    // yield wrong bytes without notice.
    const auto r = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    datos = r.decoded;
    return true;
}

} // namespace

TClienteZoveNet::TClienteZoveNet(TAccesoZoveNet Acceso)
    : m_acceso(std::move(Acceso))
{
}

void TClienteZoveNet::Instalar()
{
    // Each call of the factory makes a separate client with its own copy of the access data; its
    // other settings keep their defaults.
    InstalarPlataformaZoveNet([](const TAccesoZoveNet& acceso) -> std::unique_ptr<IPlataformaZoveNet> {
        return std::make_unique<TClienteZoveNet>(acceso);
    });
}

// Objeto is filled before the status is judged, because a refusal may carry its reason in a JSON
// "error" member. Only 200 counts as success; even another 2xx status is a failure.
bool TClienteZoveNet::LeerRespuesta(int Status, const QByteArray& Cuerpo, QJsonObject& Objeto,
                                    QString& Error)
{
    QJsonParseError fallo{};
    const QJsonDocument doc = QJsonDocument::fromJson(Cuerpo, &fallo);
    Objeto = doc.isObject() ? doc.object() : QJsonObject();
    if (Status != 200) {
        const QJsonValue e = Objeto.value(QLatin1String("error"));
        // A missing, blank or non-text reason falls back to the status, for example "HTTP 503".
        Error = e.isString() && !e.toString().trimmed().isEmpty()
                    ? e.toString()
                    : QStringLiteral("HTTP %1").arg(Status);
        return false;
    }
    if (!doc.isObject()) {
        // Separates a body that does not parse from valid JSON whose top level is something else,
        // such as an array.
        Error = NoValida(fallo.error != QJsonParseError::NoError ? fallo.errorString()
                                                                 : QStringLiteral("no es un objeto JSON"));
        return false;
    }
    return true;
}

bool TClienteZoveNet::LineasRecibidos(const QJsonObject& Respuesta, QString& Lista, QString& Error)
{
    // A received line has eight fields: the six common ones, an empty seventh where sent lines
    // carry the number, and the sender.
    return Lineas(Respuesta, Lista, Error, [](const QJsonObject& d) {
        return QStringList{QString(), Campo(Texto(d, "sender"))};
    });
}

bool TClienteZoveNet::LineasEnviados(const QJsonObject& Respuesta, QString& Lista, QString& Error)
{
    // A sent line has twelve fields, in this fixed order after the common six. The audit text
    // marks its line breaks with "·" instead of a space, so its original lines can still be told
    // apart.
    return Lineas(Respuesta, Lista, Error, [](const QJsonObject& d) {
        return QStringList{Campo(Texto(d, "number")),   Campo(Texto(d, "function")),
                           Campo(Texto(d, "name")),     Campo(Texto(d, "receiver")),
                           Campo(Texto(d, "scheme")),   Campo(Texto(d, "audit"), QStringLiteral("·"))};
    });
}

bool TClienteZoveNet::Llamar(const QString& Operacion, const QJsonObject& Peticion,
                             QJsonObject& Respuesta, QString& Error) const
{
    // A new HTTP client per call, so no header or setting carries over to the next request.
    THTTPClient http;
    http.CAFile = CAFile;
    http.ConnectionTimeout = ConnectionTimeout;
    http.ResponseTimeout = ResponseTimeout;
    http.MaxResponseSize = kTamanoMaximoRespuesta;
    http.ContentType = "application/json";
    http.Accept = "application/json";
    // The key travels only here: never in the address, the body or a message.
    QByteArray credencial = (m_acceso.Usuario + QLatin1Char(':') + m_acceso.Clave).toUtf8().toBase64();
    http.CustomHeaders.append({"Authorization", "Basic " + credencial});
    // The header owns its own copy of the text, so overwriting this buffer does not alter the
    // request.
    credencial.fill('\0');
    QString base = m_acceso.Url.trimmed();
    // The configured address may end in any number of slashes; exactly one is then put before the
    // operation name.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    try {
        const THTTPResponse r = http.Post(base + QLatin1Char('/') + Operacion,
                                          QJsonDocument(Peticion).toJson(QJsonDocument::Compact));
        return LeerRespuesta(r.StatusCode, r.Content, Respuesta, Error);
    } catch (const ENetHTTPClientException& e) {
        // Turns a transport failure into the false-and-Error result the callers expect. Exceptions
        // of other types pass through.
        Error = e.Message();
        return false;
    }
}

bool TClienteZoveNet::EnviarDocumento(const QString& PathArchivo, const QString& HuellaDigital,
                                      const QString& Manifest, int& IdDocumento, QString& Error)
{
    // Valid identifiers start at 1, so 0 tells the caller that none was obtained, whichever step
    // fails.
    IdDocumento = 0;
    QByteArray datos;
    if (!LeerArchivo(PathArchivo, datos, Error))
        return false;
    QJsonObject r;
    // Only the file's name is sent, without its folder. Base64 makes the content a third longer:
    // 3000000 bytes travel as 4000000 characters.
    if (!Llamar(QStringLiteral("send"),
                {{QStringLiteral("file_name"), QFileInfo(PathArchivo).fileName()},
                 {QStringLiteral("content"), QString::fromLatin1(datos.toBase64())},
                 {QStringLiteral("thumbprint"), HuellaDigital},
                 {QStringLiteral("manifest"), Manifest}},
                r, Error))
        return false;
    // By now the platform has answered 200, so a failure here does not prove that the document was
    // not accepted; sending it again could duplicate it.
    if (!Identificador(r, IdDocumento)) {
        Error = NoValida(QStringLiteral("falta el identificador del documento"));
        return false;
    }
    return true;
}

bool TClienteZoveNet::EnviarReplica(int IdDocumento, const QString& Estado, QString& Error)
{
    QJsonObject r;
    // Success is just a 200 with a JSON object; its members are not looked at.
    return Llamar(QStringLiteral("reply"),
                  {{QStringLiteral("id"), IdDocumento}, {QStringLiteral("state"), Estado}}, r, Error);
}

bool TClienteZoveNet::DescargarDocumento(int IdDocumento, const QString& Formato,
                                         const QString& PathArchivo, QString& Error)
{
    QJsonObject r;
    if (!Llamar(QStringLiteral("download"),
                {{QStringLiteral("id"), IdDocumento}, {QStringLiteral("format"), Formato}}, r, Error))
        return false;
    // Both parts are decoded before anything is written, so a malformed answer leaves the disk as
    // it was.
    QByteArray contenido, firma;
    if (!Binario(r, "content", true, contenido)) {
        Error = NoValida(QStringLiteral("falta el contenido del documento o no está en Base64"));
        return false;
    }
    if (!Binario(r, "signature", false, firma)) {
        Error = NoValida(QStringLiteral("la firma del documento no está en Base64"));
        return false;
    }
    // The signature sits beside the document with its full name kept: "a.xml" gets "a.xml.firma".
    const QString pathFirma = PathArchivo + QStringLiteral(".firma");
    // The document is written first. If handling the signature then fails, the result is false but
    // the new document is already on disk.
    if (!Escribir(PathArchivo, contenido, Error))
        return false;
    // A signature left by an earlier download would be checked against this document.
    if (firma.isEmpty()) {
        if (QFile::exists(pathFirma) && !QFile::remove(pathFirma)) {
            Error = QStringLiteral("No se puede borrar el archivo ") + pathFirma;
            return false;
        }
        return true;
    }
    return Escribir(pathFirma, firma, Error);
}

// CampoCIF decides which party Filtro.CIF names: the receiver for received documents, the sender
// for sent ones. The other filters are sent even when empty.
bool TClienteZoveNet::Lista(const QString& Operacion, const QString& CampoCIF,
                            const TFiltroListaZoveNet& Filtro, QJsonObject& Respuesta,
                            QString& Error) const
{
    return Llamar(Operacion,
                  {{CampoCIF, Filtro.CIF},
                   {QStringLiteral("format"), Filtro.Formato},
                   {QStringLiteral("type"), Filtro.Tipo},
                   {QStringLiteral("super_state"), Filtro.SuperEstado},
                   {QStringLiteral("state"), Filtro.Estado}},
                  Respuesta, Error);
}

bool TClienteZoveNet::ListaRecibidos(const TFiltroListaZoveNet& Filtro, QString& Lista,
                                     QString& Error)
{
    Lista.clear();
    QJsonObject r;
    // The parameter hides the method of the same name, hence the explicit this. The lines are
    // built only if the call succeeded.
    return this->Lista(QStringLiteral("received"), QStringLiteral("receiver"), Filtro, r, Error) &&
           LineasRecibidos(r, Lista, Error);
}

bool TClienteZoveNet::ListaEnviados(const TFiltroListaZoveNet& Filtro, QString& Lista,
                                    QString& Error)
{
    Lista.clear();
    QJsonObject r;
    return this->Lista(QStringLiteral("sent"), QStringLiteral("sender"), Filtro, r, Error) &&
           LineasEnviados(r, Lista, Error);
}

bool TClienteZoveNet::Estado(int IdDocumento, QString& Estado, QString& Error)
{
    Estado.clear();
    QJsonObject r;
    if (!Llamar(QStringLiteral("state"), {{QStringLiteral("id"), IdDocumento}}, r, Error))
        return false;
    // Both parts are required, since the result joins them: "2" and "5" give "2-5". Either may
    // arrive as a number.
    const QString superEstado = Texto(r, "super_state"), estado = Texto(r, "state");
    if (superEstado.isEmpty() || estado.isEmpty()) {
        Error = NoValida(QStringLiteral("falta el estado del documento %1").arg(IdDocumento));
        return false;
    }
    Estado = superEstado + QLatin1Char('-') + estado;
    return true;
}

// The platform does the checking; both files are uploaded whole. False covers an invalid signature
// as well as a check that could not be made, and only the text in Error tells them apart.
bool TClienteZoveNet::Comprobar(const QString& PathDocumento, const QString& PathFirma,
                                QString& Error)
{
    QByteArray documento, firma;
    if (!LeerArchivo(PathDocumento, documento, Error) || !LeerArchivo(PathFirma, firma, Error))
        return false;
    QJsonObject r;
    if (!Llamar(QStringLiteral("verify"),
                {{QStringLiteral("content"), QString::fromLatin1(documento.toBase64())},
                 {QStringLiteral("signature"), QString::fromLatin1(firma.toBase64())}},
                r, Error))
        return false;
    const QJsonValue valido = r.value(QLatin1String("valid"));
    // A missing or non-boolean result is reported as a malformed answer; reading it directly would
    // give false and pass for an invalid signature.
    if (!valido.isBool()) {
        Error = NoValida(QStringLiteral("falta el resultado de la comprobación"));
        return false;
    }
    if (!valido.toBool()) {
        const QString motivo = Texto(r, "reason");
        Error = motivo.isEmpty() ? QStringLiteral("La firma del documento no es válida") : motivo;
        return false;
    }
    return true;
}

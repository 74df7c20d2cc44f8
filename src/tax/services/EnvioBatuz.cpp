/*
 * Sends an LROE request to Bizkaia's service and leaves the answer as an XML file on disk.
 * EnviarXML validates the text against its book's schema, compresses it in a temporary folder of
 * its own and hands it to Publicar, which posts it, unzips the answer and rewrites its namespace
 * prefix. Both return either the path of the answer file or a text that begins with "Error", and
 * callers tell them apart by that beginning. After a success the folder outlives the call, and the
 * caller must pass the path to EliminarRespuesta.
 */
#include "tax/services/EnvioBatuz.h"
#include "tax/services/TextoError.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/ArchivosTemporales.h"
#include "platform/helperlib/TbcGZIP.h"
#include "tax/lroe-records/LroeNamespaces.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{


using tributario::Error;

// Texts of the helpers begin "Error:"; the transport's own failures read "Error|".
QString ComoErrorTransporte(QString texto)
{
    return texto.replace(QLatin1String("Error:"), QLatin1String("Error|"));
}

// Every line ended by CR LF, the last included.
QString ConFinesCRLF(QString texto)
{
    // Line ends are first reduced to LF, so those already CR LF don't gain a second CR. One final
    // LF is dropped before the closing CR LF is added: "a\nb" and "a\r\nb\r\n" both give
    // "a\r\nb\r\n".
    texto.replace(kCRLF, QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return texto.replace(QLatin1Char('\n'), kCRLF) + kCRLF;
}

// A short write counts as a failure too, not only a file that can't be opened.
bool Escribir(const QString& path, const QByteArray& datos)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// A file that can't be opened reads as empty, so callers test for empty content instead of an
// error.
QByteArray Leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void JsonTexto(QByteArray& out, const QString& texto)
{
    out += '"';
    for (const QChar ch : texto) {
        const ushort u = ch.unicode();
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 32 || u >= 128)
                out += "\\u" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
            else
                out += char(u);
        }
    }
    out += '"';
}

// The value of a key of one section of an INI text; empty when absent.
QString ValorINI(const QString& texto, const QString& seccion, const QString& clave)
{
    // Each section line switches this on or off, so a key of the same name in another section is
    // ignored. Names are compared with exact case.
    bool dentro = false;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            dentro = linea.mid(1, linea.size() - 2).trimmed() == seccion;
            continue;
        }
        // The split is at the first equals sign, so "k = a=b" gives "a=b"; a line that begins with
        // the sign has no key and is skipped.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (dentro && igual > 0 && linea.left(igual).trimmed() == clave)
            return linea.mid(igual + 1).trimmed();
    }
    return {};
}

// The authority's identifier of the answer, kept to the characters a file name may safely hold.
QString NombreSeguro(const QString& identificador)
{
    // Dots and slashes go as well, so the name can't point outside the answer's folder: "../a1"
    // becomes "a1". If nothing is left, Publicar writes no file.
    static const QRegularExpression fuera(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(identificador).remove(fuera);
}

} // namespace

TMDEnvioBatuz::TMDEnvioBatuz(QObject* Owner)
    : QObject(Owner)
{
    setObjectName(QStringLiteral("MDEnvioBatuz"));
}

// Binds the schema's namespace to the prefix L and puts that prefix only on elements whose name
// begins with LROE; the others stay unprefixed and so fall outside the namespace. The XML
// declaration is added here, so the text must come without one.
QString TMDEnvioBatuz::FormatearXML(const QString& XML)
{
    QString r = XML;
    const QString inicio = QStringLiteral("=\"") + QLatin1String(lroe::SchemaAddress);
    r.replace(QStringLiteral("xmlns") + inicio, QStringLiteral("xmlns:L") + inicio);
    r.replace(QLatin1String("<LROE"), QLatin1String("<L:LROE"));
    r.replace(QLatin1String("</LROE"), QLatin1String("</L:LROE"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + kCRLF + r;
}

// The JSON is assembled by hand, which fixes the order of its keys and keeps it on one line for
// the eus-bizkaia-n3-data header. Model and year go as quoted texts, such as "240" and "2024".
QByteArray TMDEnvioBatuz::DatosCabecera(const QString& Capitulo, const QString& Ejercicio,
                                        const QString& Formato, const QString& Nif,
                                        const QString& RazonSocial)
{
    QByteArray j = "{\"con\":";
    JsonTexto(j, QStringLiteral("LROE"));
    j += ",\"apa\":";
    JsonTexto(j, Capitulo);
    j += ",\"inte\":{\"nif\":";
    JsonTexto(j, Nif);
    j += ",\"nrs\":";
    JsonTexto(j, RazonSocial);
    j += ",\"ap1\":\"\",\"ap2\":\"\"},\"drs\":{\"mode\":";
    JsonTexto(j, Formato);
    j += ",\"ejer\":";
    JsonTexto(j, Ejercicio);
    j += "}}";
    return j;
}

// Turns the first declared prefix into the default namespace: <n:A xmlns:n="u"><n:B/></n:A>
// becomes <A xmlns="u"><B/></A>. It replaces text without parsing, and other prefixes are left
// alone.
QString TMDEnvioBatuz::RetirarPrefijo(const QString& Texto)
{
    const qsizetype desde = Texto.indexOf(QLatin1String("xmlns:"));
    if (desde < 0)
        return Texto;
    // The 6 is the length of "xmlns:", so the prefix runs from there up to the equals sign.
    const qsizetype igual = Texto.indexOf(QLatin1Char('='), desde + 6);
    const QString prefijo = igual < 0 ? QString() : Texto.mid(desde + 6, igual - desde - 6);
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    // What was cut out must look like an XML name. A missing equals sign gives an empty prefix,
    // which fails here too, and the text is returned unchanged.
    if (!nombre.match(prefijo).hasMatch())
        return Texto;
    QString r = Texto;
    r.replace(QStringLiteral("xmlns:") + prefijo + QLatin1Char('='), QStringLiteral("xmlns="));
    r.replace(QLatin1Char('<') + prefijo + QLatin1Char(':'), QStringLiteral("<"));
    r.replace(QStringLiteral("</") + prefijo + QLatin1Char(':'), QStringLiteral("</"));
    return r;
}

// Looks in the section named after the model for a key joining model and book: model 240 with
// FE_CSG_CONSULTA reads 240_FE_CSG_CONSULTA under [240]. An empty result comes with error set.
QString TMDEnvioBatuz::EsquemaLibro(const QString& Formato, const QString& TipoLibro,
                                    QString& error) const
{
    const QString claves = QDir(officialschemas::Folder()).filePath(QStringLiteral("XSDKEYS.txt"));
    if (!QFileInfo::exists(claves)) {
        error = QStringLiteral("no se encuentra el archivo de esquemas de LROE ") + claves;
        return {};
    }
    const QString esquema = ValorINI(QString::fromUtf8(Leer(claves)), Formato,
                                     Formato + QLatin1Char('_') + TipoLibro);
    if (esquema.isEmpty())
        error = QStringLiteral("el archivo XSDKEYS.txt no da el esquema del libro %1_%2")
                    .arg(Formato, TipoLibro);
    return esquema;
}

// Checks come before any file or connection, so a request that fails its schema never leaves the
// machine.
QString TMDEnvioBatuz::EnviarXML(const QString& XML, const QString& Formato,
                                 const QString& TipoLibro, const QString& Capitulo,
                                 const QString& Ejercicio, const QString& URL, bool Consulta)
{
    QString error;
    const QString esquema = EsquemaLibro(Formato, TipoLibro, error);
    if (esquema.isEmpty())
        return Error(error);
    // The same bytes are validated, written and compressed; converting again after validation
    // could send something that was not checked.
    const QByteArray peticion = ConFinesCRLF(XML).toUtf8();
    const QString validacion = officialschemas::Validate(peticion, esquema);
    if (!validacion.isEmpty())
        return Error(validacion);

    const QString privada = CarpetaTemporalPrivada();
    if (privada.isEmpty())
        return Error(QStringLiteral("no hay carpeta temporal privada para el envío"));
    // EliminarRespuesta recognises the folder by the "LROE-" beginning, so the two must change
    // together. Until auto-removal is turned off, each early return deletes the folder with its
    // contents.
    QTemporaryDir carpeta(QDir(privada).filePath(QStringLiteral("LROE-XXXXXX")));
    if (!carpeta.isValid())
        return Error(QStringLiteral("no se puede crear la carpeta del envío"));
    const QString nombre = QStringLiteral("LROE_") + Formato + QLatin1Char('_') + TipoLibro;
    const QString pathPeticion = carpeta.filePath(nombre + QStringLiteral(".xml"));
    if (!Escribir(pathPeticion, peticion))
        return Error(QStringLiteral("no se puede escribir la petición"));
    TbcGZIP gzip;
    const QString compresion = gzip.ComprimirArchivo(pathPeticion, pathPeticion + QStringLiteral(".gz"));
    if (compresion.startsWith(QLatin1String("Error:")))
        return ComoErrorTransporte(compresion);

    // ParametroGeneral is an optional callback; unset, the header goes out with an empty tax
    // number and company name.
    const QByteArray datos = DatosCabecera(
        Capitulo, Ejercicio, Formato,
        ParametroGeneral ? ParametroGeneral(QStringLiteral("CIF")) : QString(),
        ParametroGeneral ? ParametroGeneral(QStringLiteral("RazonSocial")) : QString());
    const QString resultado =
        Publicar(carpeta.path(), Leer(pathPeticion + QStringLiteral(".gz")), URL, datos, Consulta);
    // After a success the folder stays on disk, so the request files are removed explicitly and
    // only the answer remains.
    QFile::remove(pathPeticion);
    QFile::remove(pathPeticion + QStringLiteral(".gz"));
    if (!resultado.startsWith(QLatin1String("Error")))
        carpeta.setAutoRemove(false); // the answer file stays for the caller
    return resultado;
}

// Posts the compressed request and turns the answer into a file path or an error text. The
// authority's verdict arrives in response headers and the detail in the body, so each failure to
// keep the body as a file still has the verdict to report.
QString TMDEnvioBatuz::Publicar(const QString& carpeta, const QByteArray& cuerpo, const QString& URL,
                                const QByteArray& datos, bool consulta)
{
    // Only a query receives the cancel callback; a send gets an empty one, so Reintentos.Cancelado
    // can't stop the client in the middle of a registration.
    THTTPClient cliente = ClienteOrganismoTributario(
        HuellaCertificadoOrganismo ? HuellaCertificadoOrganismo() : QString(), CAServidor,
        TiempoEsperaConexionMs, TiempoEsperaRespuestaMs,
        consulta ? Reintentos.Cancelado : std::function<bool()>());
    cliente.ContentType = QByteArrayLiteral("application/octet-stream");
    cliente.Accept = QByteArrayLiteral("*/*");
    // The body is kept as it arrives (the client does not decode it): it is gunzipped here.
    cliente.CustomHeaders = {{"Cache-Control", "no-cache"},
                             {"Accept-Encoding", "gzip, deflate, br"},
                             {"Content-Encoding", "gzip"},
                             {"eus-bizkaia-n3-version", "1.0"},
                             {"eus-bizkaia-n3-content-type", "application/xml"},
                             {"eus-bizkaia-n3-data", datos}};
    THTTPResponse r;
    try {
        const auto post = [&] { return cliente.Post(URL, cuerpo); };
        // Queries and sends go through different retry routines. When Transporte is set it runs
        // the request in its own way, and it must finish before returning, because these lambdas
        // hold references to locals.
        const auto peticion = [&] { return consulta ? Reintentos.EjecutarConsulta(post) : Reintentos.Ejecutar(post); };
        r = Transporte ? Transporte(peticion) : peticion();
    } catch (const ENetHTTPClientException& e) {
        return ComoErrorTransporte(
            (e.NoLlegoAlServidor() ? Error(QStringLiteral("El servicio no responde. Mensaje: "))
                                   : Error(QStringLiteral("Mensaje: "))) +
            e.Message() + QStringLiteral(" - "));
    }
    // Built before the body is looked at, because it is the fallback for the returns below. It
    // joins type, code and message as type|code-message, for instance Incorrecto|B4_2000003-text,
    // and is dropped once the answer file is ready.
    QString resultado = Error(QString::fromUtf8(r.HeaderValue("eus-bizkaia-n3-tipo-respuesta")) +
                              QLatin1Char('|') +
                              QString::fromUtf8(r.HeaderValue("eus-bizkaia-n3-codigo-respuesta")) +
                              QLatin1Char('-') +
                              QString::fromUtf8(r.HeaderValue("eus-bizkaia-n3-mensaje-respuesta")));
    if (r.StatusCode == 403)
        resultado += QStringLiteral(" (HTTP 403: el servidor ha denegado la solicitud; puede haber "
                                    "sido bloqueado)");
    // No verdict at all: not the authority's service that answered.
    else if (r.HeaderValue("eus-bizkaia-n3-tipo-respuesta").isEmpty() && r.StatusCode != 200)
        return Error(tributario::RespuestaAjena(QStringLiteral("LROE"), r.StatusCode, r.Content));
    const QString identificador =
        NombreSeguro(QString::fromUtf8(r.HeaderValue("eus-bizkaia-n3-identificativo")));
    // Without an identifier there is no name for the answer file, so the verdict text is the whole
    // result.
    if (identificador.isEmpty())
        return resultado;
    const QDir dir(carpeta);
    const QString pathGz = dir.filePath(QStringLiteral("LROE_Respuesta.gz"));
    const QString pathXml = dir.filePath(identificador + QStringLiteral("_peticion_Resp.xml"));
    if (!Escribir(pathGz, r.Content))
        return resultado;
    TbcGZIP gzip;
    const QString descompresion = gzip.DescomprimirArchivo(pathGz, pathXml);
    QFile::remove(pathGz);
    if (descompresion.startsWith(QLatin1String("Error:")))
        return resultado + ComoErrorTransporte(descompresion);
    const QString texto = QString::fromUtf8(Leer(pathXml));
    if (texto.isEmpty())
        return resultado;
    const QString reescrito = RetirarPrefijo(texto);
    // The file is rewritten only when a prefix was removed, then with a UTF-8 byte order mark and
    // CR LF line ends; otherwise it stays exactly as unzipped.
    if (reescrito != texto && !Escribir(pathXml, "\xEF\xBB\xBF" + ConFinesCRLF(reescrito).toUtf8()))
        return Error(QStringLiteral("no se puede escribir la respuesta"));
    return pathXml;
}

// Deletes the answer's whole folder, not just the file, so both names are checked first: the
// file's ending given by Publicar and the folder's beginning given by EnviarXML. An error text
// passed in place of a path fails the check and nothing is removed.
void TMDEnvioBatuz::EliminarRespuesta(const QString& Path)
{
    const QFileInfo f(Path);
    if (!f.fileName().endsWith(QLatin1String("_peticion_Resp.xml")) ||
        !f.dir().dirName().startsWith(QLatin1String("LROE-")))
        return;
    QDir(f.absolutePath()).removeRecursively();
}

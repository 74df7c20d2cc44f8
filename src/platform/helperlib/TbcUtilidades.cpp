/*
 * Computes the payment gateway's signature, validates XML against schemas and checks certificates
 * for expiry and revocation. The three validation entry points end in ValidarConEsquema, which
 * keeps compiled schemas for the life of the process and holds one lock while it swaps libxml2's
 * global loader and error handler. TEntornoValidacion makes that swap and undoes it, and while it
 * lasts CargarSinRed answers requests for imported schemas from local folders. RecogerMensajeXml
 * gathers the messages into the text that becomes the result. The revocation check reads the local
 * lists first and asks the OCSP responder only if they do not settle the matter.
 */
#include "platform/helperlib/TbcUtilidades.h"

#include <functional>
#include <map>
#include <mutex>

#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/OpenSslUtil.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdarg>
#include <cstdio>

using namespace opensslutil;

// ---------------------------------------------------------------------------------------------
// Gateway signature

namespace
{

// Reads 24 bytes of `clave` without checking its size, so the caller must do so. A 10-byte text
// gets 6 zero bytes and becomes 16, an 8-byte one is left alone, and an empty one becomes a whole
// block. An empty result means that the encryption failed.
QByteArray Cifrar3DES(const QByteArray& clave, QByteArray datos)
{
    // Zero padding to whole 8-byte blocks, as the gateway does.
    if (datos.isEmpty() || datos.size() % 8)
        datos.append(QByteArray(8 - datos.size() % 8, '\0'));
    const unsigned char iv[8] = {};
    QByteArray salida(datos.size() + 8, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, m = 0;
    const bool ok =
        EVP_EncryptInit_ex(ctx, EVP_des_ede3_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(clave.constData()), iv) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(salida.data()), &n,
                          reinterpret_cast<const unsigned char*>(datos.constData()),
                          int(datos.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(salida.data()) + n, &m) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? salida.left(n + m) : QByteArray();
}

} // namespace

QString TbcUtilidades::CalcularSHA256(const QString& texto, const QString& textoOperacion,
                                      const QString& Clave)
{
    const QByteArray clave = QByteArray::fromBase64(Clave.toLatin1());
    // 24 bytes are the three 8-byte keys of 3DES, and Cifrar3DES relies on this test.
    if (clave.size() != 24)
        return QStringLiteral("Error: la clave de firma no es una clave 3DES en Base64.");
    const QByteArray claveOperacion = Cifrar3DES(clave, textoOperacion.toUtf8());
    if (claveOperacion.isEmpty())
        return QStringLiteral("Error: no se ha podido calcular la clave de la operación.");
    const QByteArray datos = texto.toUtf8();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The encrypted order number is used as raw bytes for the HMAC key. The digest has 32 bytes,
    // so the Base64 text returned has 44 characters.
    HMAC(EVP_sha256(), claveOperacion.constData(), int(claveOperacion.size()),
         reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()), mac, &n);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(mac), int(n)).toBase64());
}

// ---------------------------------------------------------------------------------------------
// Schema validation

namespace
{

// Where the loader looks for schemas named by an absolute address; set during one validation
// (the helper library is used from the main thread only).
QStringList g_carpetasImportacion;
// The loader that was active before the validation. CargarSinRed passes local files on to it, and
// the end of the validation puts it back.
xmlExternalEntityLoader g_cargadorPrevio = nullptr;

QString BuscarEnCarpetas(const QString& nombre)
{
    // Folders are tried in the order given, and the first match wins. An empty entry is skipped
    // because QDir would take it for the current directory.
    for (const QString& carpeta : g_carpetasImportacion) {
        if (carpeta.isEmpty())
            continue;
        const QDir dir(carpeta);
        if (dir.exists(nombre))
            return dir.absoluteFilePath(nombre);
        // Published packages spell some imported names with another case than their files.
        for (const QString& f : dir.entryList(QDir::Files))
            if (f.compare(nombre, Qt::CaseInsensitive) == 0)
                return dir.absoluteFilePath(f);
    }
    return {};
}

// Stands in for libxml2's entity loader during a validation. A request for an http address ending
// in "/tipos.xsd" becomes a search for "tipos.xsd" in the import folders. A local path is used as
// it is when the file exists, and is otherwise searched for by its file name too.
xmlParserInputPtr CargarSinRed(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    const QString texto = QString::fromUtf8(url ? url : "");
    const QUrl direccion(texto);
    // The prefix test covers both http and https.
    const bool remoto = direccion.scheme().startsWith(QLatin1String("http")) ||
                        direccion.scheme() == QLatin1String("ftp");
    QString local =
        remoto ? QString() : (direccion.isLocalFile() ? direccion.toLocalFile() : texto);
    if (local.isEmpty() || !QFileInfo::exists(local))
        local = BuscarEnCarpetas(QFileInfo(direccion.path()).fileName());
    // Nothing was found locally. libxml2's no-network loader refuses remote addresses and reports
    // the failure, so a missing import ends as an error and not as a download.
    if (local.isEmpty())
        return xmlNoNetExternalEntityLoader(url, id, ctxt);
    return g_cargadorPrevio(QFile::encodeName(local).constData(), id, ctxt);
}


// Installs the offline loader and the error collector for one validation.
class TEntornoValidacion
{
public:
    // The previous handler and its context are saved in the initialisers, before the body replaces
    // them. `errores` must outlive the object, because libxml2 writes through that pointer until
    // the destructor runs.
    TEntornoValidacion(const QStringList& carpetas, QString* errores)
        : m_errorPrevio(xmlGenericError)
        , m_contextoPrevio(xmlGenericErrorContext)
    {
        xmlInitParser();
        g_carpetasImportacion = carpetas;
        // Two of these objects must not be alive at once: the second would save CargarSinRed as
        // the previous loader, and CargarSinRed would then call itself without end.
        g_cargadorPrevio = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(CargarSinRed);
        xmlSetGenericErrorFunc(errores, RecogerMensajeXml);
    }
    ~TEntornoValidacion()
    {
        // Whatever another part of the program had installed comes back.
        xmlSetExternalEntityLoader(g_cargadorPrevio);
        xmlSetGenericErrorFunc(m_contextoPrevio, m_errorPrevio);
        g_carpetasImportacion.clear();
    }

private:
    xmlGenericErrorFunc m_errorPrevio;
    void* m_contextoPrevio;
};

} // namespace

QString TbcUtilidades::ValidarXMLConEsquema(const QString& pathXML, const QString& pathXDS,
                                            const QString& basePathImportXSD)
{
    if (!QFileInfo::exists(pathXDS))
        return QStringLiteral("No se encuentra el esquema ") + pathXDS;
    QFile archivo(pathXML);
    if (!archivo.open(QIODevice::ReadOnly))
        return QStringLiteral("No se encuentra el archivo ") + pathXML;
    return ValidarTextoXMLConEsquema(archivo.readAll(), pathXDS, basePathImportXSD);
}

namespace
{

// The document `documento` gives (read while libxml2's messages are collected) checked
// against the schema. One validation at a time (the loader and the error collector are global
// to libxml2); each schema is compiled once, with its validation context, and kept: signing a
// series of invoices validates each one. A schema once compiled is not looked for on disk again.
QString ValidarConEsquema(const std::function<xmlDocPtr()>& documento, const QString& pathXDS,
                          const QString& basePathImportXSD)
{
    // The validation context refers to the schema, so the two are kept together. Entries are not
    // removed from the map, which keeps these pointers valid for later calls.
    struct TCompilado {
        xmlSchemaPtr esquema = nullptr;
        xmlSchemaValidCtxtPtr contexto = nullptr;
    };
    static std::mutex mutex;
    static std::map<QString, TCompilado> compilados;
    // Held until the function returns, because the handlers are global and the cached validation
    // context is changed by each use.
    const std::lock_guard<std::mutex> bloqueo(mutex);
    QString errores;
    // The import folder is part of the key since it decides which files the imports resolve to:
    // the same schema with two folders is compiled twice.
    const QString clave = pathXDS + QLatin1Char('|') + basePathImportXSD;
    auto hallado = compilados.find(clave);
    if (hallado == compilados.end()) {
        if (!QFileInfo::exists(pathXDS))
            return QStringLiteral("No se encuentra el esquema ") + pathXDS;
        // The caller's import folder comes before the schema's own, so its copy wins when both
        // hold a file of the same name.
        TEntornoValidacion entorno({basePathImportXSD, QFileInfo(pathXDS).absolutePath()}, &errores);
        xmlSchemaParserCtxtPtr parser =
            xmlSchemaNewParserCtxt(QFile::encodeName(pathXDS).constData());
        xmlSchemaSetParserErrors(parser, RecogerMensajeXml, RecogerMensajeXml, &errores);
        xmlSchemaPtr esquema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        xmlSchemaValidCtxtPtr contexto = esquema ? xmlSchemaNewValidCtxt(esquema) : nullptr;
        // A failed compilation is not cached, so the next call tries again, for instance once a
        // missing import has been put in place. Both release calls accept null.
        if (!contexto) {
            xmlSchemaFree(esquema);
            return QStringLiteral("El esquema no se puede cargar: ") + errores.trimmed();
        }
        hallado = compilados.emplace(clave, TCompilado{esquema, contexto}).first;
    }
    // Stays at -1 when `documento` gives null, so a text that cannot be parsed counts as not
    // valid.
    int rc = -1;
    {
        // The environment used for compiling has already been closed with its block. The document
        // is obtained inside this one so that parser errors reach `errores` as well; with no
        // folders listed, nothing is searched for by name.
        TEntornoValidacion entorno({}, &errores);
        if (xmlDocPtr doc = documento()) {
            xmlSchemaValidCtxtPtr contexto = hallado->second.contexto;
            xmlSchemaSetValidErrors(contexto, RecogerMensajeXml, RecogerMensajeXml, &errores);
            rc = xmlSchemaValidateDoc(contexto, doc);
            // The context outlives this call but `errores` does not, so the pointer to it must be
            // taken out before returning.
            xmlSchemaSetValidErrors(contexto, nullptr, nullptr, nullptr);
        }
    }
    if (rc == 0)
        return {};
    errores = errores.trimmed();
    return errores.isEmpty() ? QStringLiteral("El archivo no es válido según el esquema.")
                             : errores;
}

} // namespace

QString TbcUtilidades::ValidarTextoXMLConEsquema(const QByteArray& xml, const QString& pathXDS,
                                                 const QString& basePathImportXSD)
{
    // ValidarConEsquema does not free the document, so the lambda leaves its pointer here for
    // release afterwards. If the schema fails to load, the lambda does not run, and freeing null
    // does nothing.
    xmlDocPtr leido = nullptr;
    const QString r = ValidarConEsquema(
        [&] {
            return leido = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                         XML_PARSE_NONET);
        },
        pathXDS, basePathImportXSD);
    xmlFreeDoc(leido);
    return r;
}

QString TbcUtilidades::ValidarDocumentoXMLConEsquema(_xmlDoc* doc, const QString& pathXDS,
                                                     const QString& basePathImportXSD)
{
    // The document stays the caller's: it is neither copied nor freed here.
    return ValidarConEsquema([doc] { return doc; }, pathXDS, basePathImportXSD);
}

// ---------------------------------------------------------------------------------------------
// Certificates

bool TbcUtilidades::EsCertificadoExpirado(const QString& HuellaDigital, QDateTime& FechaExpiracion)
{
    const auto cert = TAlmacenCertificados::Buscar(HuellaDigital);
    if (!cert)
        return true;
    FechaExpiracion = cert->ValidoHasta().toLocalTime();
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    return ahora < cert->ValidoDesde() || ahora > cert->ValidoHasta();
}

namespace
{

// Tries PEM and then DER on the same bytes, so the file's extension need not tell the encoding.
// Returns null when the file cannot be opened or is neither; otherwise the caller must free the
// list.
X509_CRL* LeerCRL(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray datos = f.readAll();
    TBio bio(datos);
    X509_CRL* crl = PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr);
    if (!crl) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(datos.constData());
        crl = d2i_X509_CRL(nullptr, &p, long(datos.size()));
    }
    // A DER file leaves the failed PEM attempt in OpenSSL's error queue, where later code could
    // take it for its own error.
    ERR_clear_error();
    return crl;
}

// The issuer's certificate, from the chain kept with the certificate.
X509* EmisorEnCadena(const TCertificado& cert)
{
    // The certificate returned still belongs to the chain: it must not be freed and is valid only
    // while `cert` lives.
    for (int i = 0; cert.Cadena() && i < sk_X509_num(cert.Cadena()); ++i) {
        X509* c = sk_X509_value(cert.Cadena(), i);
        if (X509_check_issued(c, cert.Certificado()) == X509_V_OK)
            return c;
    }
    return nullptr;
}

// The OCSP request of the certificate to its responder, over HTTP with a time limit.
QByteArray PreguntarOCSP(const QString& url, const QByteArray& peticion)
{
    // The request is asynchronous, so a local event loop turns it into a wait; other events of the
    // thread are still handled meanwhile. A timeout or any network error ends the loop too and
    // gives an empty answer.
    QNetworkAccessManager red;
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/ocsp-request"));
    req.setTransferTimeout(10000);
    QNetworkReply* respuesta = red.post(req, peticion);
    QEventLoop espera;
    QObject::connect(respuesta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    espera.exec();
    const QByteArray datos =
        respuesta->error() == QNetworkReply::NoError ? respuesta->readAll() : QByteArray();
    respuesta->deleteLater();
    return datos;
}

bool RevocadoPorOCSP(X509* cert, X509* emisor)
{
    // Only the first responder address is used. It is copied into `url` before the list that holds
    // it is freed.
    STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(cert);
    const QString url = urls && sk_OPENSSL_STRING_num(urls) > 0
                            ? QString::fromLatin1(sk_OPENSSL_STRING_value(urls, 0))
                            : QString();
    X509_email_free(urls);
    if (url.isEmpty() || !url.startsWith(QLatin1String("http")))
        return false;
    OCSP_CERTID* id = OCSP_cert_to_id(nullptr, cert, emisor);
    OCSP_REQUEST* peticion = OCSP_REQUEST_new();
    // The request takes ownership of the identifier it is given, hence the duplicate: `id` is
    // needed again to find the status in the answer.
    OCSP_request_add0_id(peticion, OCSP_CERTID_dup(id));
    OCSP_request_add1_nonce(peticion, nullptr, -1);
    TBio pet;
    i2d_OCSP_REQUEST_bio(pet.get(), peticion);
    const QByteArray datos = PreguntarOCSP(url, pet.Leer());
    TBio res(datos);
    OCSP_RESPONSE* respuesta =
        datos.isEmpty() ? nullptr : d2i_OCSP_RESPONSE_bio(res.get(), nullptr);
    OCSP_BASICRESP* basica =
        respuesta && OCSP_response_status(respuesta) == OCSP_RESPONSE_STATUS_SUCCESSFUL
            ? OCSP_response_get1_basic(respuesta)
            : nullptr;
    bool revocado = false;
    if (basica) {
        // Only an answer signed for this issuer, fresh, and (when it has one) with our nonce.
        X509_STORE* confianza = X509_STORE_new();
        // The issuer is the only certificate trusted, so the answer must be signed by it or by a
        // responder that it has certified.
        X509_STORE_add_cert(confianza, emisor);
        STACK_OF(X509)* otros = sk_X509_new_null();
        // The list only borrows the issuer, which is why it is released with sk_X509_free, leaving
        // the certificate alone.
        sk_X509_push(otros, emisor);
        int estado = -1, motivo = -1;
        ASN1_GENERALIZEDTIME *cuando = nullptr, *desde = nullptr, *hasta = nullptr;
        revocado =
            OCSP_basic_verify(basica, otros, confianza, 0) == 1 &&
            OCSP_check_nonce(peticion, basica) != 0 &&
            OCSP_resp_find_status(basica, id, &estado, &motivo, &cuando, &desde, &hasta) == 1 &&
            OCSP_check_validity(desde, hasta, 300, -1) == 1 && estado == V_OCSP_CERTSTATUS_REVOKED;
        sk_X509_free(otros);
        X509_STORE_free(confianza);
        OCSP_BASICRESP_free(basica);
    }
    OCSP_RESPONSE_free(respuesta);
    OCSP_REQUEST_free(peticion);
    OCSP_CERTID_free(id);
    ERR_clear_error();
    return revocado;
}

bool RevocadoPorCRL(const TCertificado& cert, X509* emisor)
{
    for (const QString& carpeta :
         {TAlmacenCertificados::CarpetaUsuario(), TAlmacenCertificados::CarpetaEquipo()}) {
        for (const QFileInfo& info : QDir(carpeta).entryInfoList({"*.crl", "*.CRL"}, QDir::Files)) {
            X509_CRL* crl = LeerCRL(info.absoluteFilePath());
            if (!crl)
                continue;
            // Only a list of the same issuer, whose signature checks when the issuer is known.
            bool aplica = X509_NAME_cmp(X509_CRL_get_issuer(crl),
                                        X509_get_issuer_name(cert.Certificado())) == 0;
            // With the issuer at hand the list's signature must verify with its key. Without it,
            // the match of issuer names decides.
            if (aplica && emisor) {
                EVP_PKEY* clave = X509_get0_pubkey(emisor);
                aplica = clave && X509_CRL_verify(crl, clave) == 1;
            }
            X509_REVOKED* revocado = nullptr;
            // A result of 2 means an entry that takes the certificate off the list, so only 1
            // counts as revoked. The entry found lives inside `crl`, so just the boolean is kept
            // before the list is freed.
            const bool listado =
                aplica && X509_CRL_get0_by_cert(crl, &revocado, cert.Certificado()) == 1;
            X509_CRL_free(crl);
            ERR_clear_error();
            if (listado)
                return true;
        }
    }
    return false;
}

} // namespace

bool TbcUtilidades::EsCertificadoRevocado(const QString& HuellaDigital)
{
    const auto cert = TAlmacenCertificados::Buscar(HuellaDigital);
    if (!cert)
        return false;
    X509* emisor = EmisorEnCadena(*cert);
    // The local lists go first because they need no network; the responder is asked only when they
    // do not list the certificate and its issuer is known.
    return RevocadoPorCRL(*cert, emisor) ||
           (emisor && RevocadoPorOCSP(cert->Certificado(), emisor));
}

// Appends, because libxml2 may deliver one message in several calls. `ctx` must point to a live
// QString. Each piece is cut at 2047 bytes, the last byte of the buffer being the terminator.
void RecogerMensajeXml(void* ctx, const char* formato, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, formato);
    vsnprintf(buffer, sizeof buffer, formato, args);
    va_end(args);
    *static_cast<QString*>(ctx) += QString::fromUtf8(buffer);
}

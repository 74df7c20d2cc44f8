/*
 * Runs one HTTP request per call on a fresh libcurl handle and turns the outcome into a response
 * or an exception that tells the caller whether the request may be sent again. Execute is the
 * core: it settles the client certificate, sets the options, and hands the transfer to Transferir
 * while libcurl calls back for body, headers and cancellation. Those callbacks write into locals
 * of Execute, which must therefore stay in place until the transfer ends. A failure is classified
 * from the curl code and its text, then worded in Spanish. The only state shared between clients
 * here is the installed proxy source, read when a client is constructed.
 */
#include "platform/net/HTTPClient.h"

#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/CurlGlobal.h"

#include <QRegularExpression>

#include <curl/curl.h>
#include <memory>

ENetHTTPClientException::ENetHTTPClientException(const QString& message, bool noLlegoAlServidor,
                                                 bool rechazoDelServidor, bool cancelada)
    : std::runtime_error(message.toStdString())
    , m_noLlego(noLlegoAlServidor)
    , m_rechazo(rechazoDelServidor)
    , m_cancelada(cancelada)
{
}

// Headers keeps repeated names in the order they arrived, and the first match wins. A missing
// header and one sent without a value both give an empty result.
QByteArray THTTPResponse::HeaderValue(const QByteArray& name) const
{
    for (const auto& [n, v] : Headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

namespace
{

// The body with its limit: a body that would grow past it stops the transfer (0 < limit).
struct TCuerpo {
    QByteArray* Destino;
    qint64 Limite;
    bool Excedido = false;
};

// With a limit of 10 and 8 bytes already held, a block of 2 is kept (10 is not over 10) and a
// block of 3 is refused whole (11). Excedido is what lets Execute tell this stop from any other
// write failure, since libcurl reports both with the same code. A limit of 0 skips the check.
size_t WriteBody(char* data, size_t size, size_t count, void* userdata)
{
    auto* cuerpo = static_cast<TCuerpo*>(userdata);
    const qint64 n = qint64(size * count);
    if (cuerpo->Limite > 0 && cuerpo->Destino->size() + n > cuerpo->Limite) {
        cuerpo->Excedido = true;
        return 0; // curl aborts the transfer
    }
    cuerpo->Destino->append(data, qsizetype(n));
    return size * count;
}

// userdata pairs the body with the offset already sent. A body of 10 bytes read through a buffer
// of 4 goes out as 4, 4 and 2, and the next call returns 0, which libcurl takes as the end of the
// data.
size_t ReadBody(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* source = static_cast<QPair<const QByteArray*, qsizetype>*>(userdata);
    const qsizetype n = qMin(qsizetype(size * count), source->first->size() - source->second);
    memcpy(buffer, source->first->constData() + source->second, size_t(n));
    source->second += n;
    return size_t(n);
}

// libcurl calls this once per header line, the status line and the closing blank line included.
// Any return value other than the size received would abort the transfer, so lines that are not
// stored are still reported as taken.
size_t WriteHeader(char* data, size_t size, size_t count, void* userdata)
{
    auto* response = static_cast<THTTPResponse*>(userdata);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        response->Headers.clear(); // a new answer (after a 100 Continue or a redirect)
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        response->Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return size * count;
}

// Whether a failed transfer certainly never delivered the request to the server.
bool NoLlegoAlServidor(CURL* c, CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
        return true;
    case CURLE_OPERATION_TIMEDOUT: {
        // Timed out before the connection was ready to carry the request.
        curl_off_t preparado = 0;
        curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &preparado);
        return preparado == 0;
    }
    // Any code not listed counts as possibly delivered. The doubt goes this way because a caller
    // may repeat the request on true, and a repeated one could act twice.
    default:
        return false;
    }
}

// Whether the server itself refused the secure connection: a handshake it broke off (with an
// alert, or by dropping the connection it had accepted), or an alert after the handshake (TLS
// 1.3 servers judge the client certificate then). `alerta` receives the alert OpenSSL names
// in its text ("certificate required", "unknown ca"...), when it names one.
bool RechazoDelServidor(CURLcode rc, const QString& detalle, QString& alerta)
{
    // The capture runs on until a character outside the set, so "tlsv13 alert certificate
    // required, errno 0" yields "certificate required": the comma ends it.
    static const QRegularExpression patron(QStringLiteral("alert ([a-z0-9 _]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(detalle);
    alerta = m.hasMatch() ? m.captured(1).trimmed() : QString();
    // A handshake failure counts as a refusal even when no alert is named; alerta is then empty
    // and TextoFallo words it as a handshake cut short.
    if (rc == CURLE_SSL_CONNECT_ERROR)
        return true;
    // libcurl files the server's "certificate expired" alert (our certificate, then) under a
    // failed check of the server's certificate, with this text of its own where the check
    // itself passed ("SSL certificate problem: ..." where it did not).
    if (rc == CURLE_PEER_FAILED_VERIFICATION &&
        detalle.startsWith(QLatin1String("SSL certificate verification failed"))) {
        // The name is filled in by hand so that MotivoAlerta finds "expired" in it and blames the
        // client certificate.
        if (alerta.isEmpty())
            alerta = QStringLiteral("certificate expired");
        return true;
    }
    // After the handshake a broken connection alone proves nothing about certificates, so these
    // two codes need a named alert to count as a refusal.
    return (rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR) && !alerta.isEmpty();
}

// What the server's alert says of the client certificate, for the user; empty for an alert that
// names no fault of it.
QString MotivoAlerta(const QString& alerta, const QString& cliente)
{
    const QString a = alerta.toLower();
    if (a.contains(QLatin1String("expired")))
        return QStringLiteral("el servidor dice que el certificado de cliente %1 ha caducado").arg(cliente);
    if (a.contains(QLatin1String("revoked")))
        return QStringLiteral("el servidor dice que el certificado de cliente %1 ha sido revocado").arg(cliente);
    if (a.contains(QLatin1String("unknown ca")))
        return QStringLiteral("el servidor no reconoce la autoridad que emitió el certificado de cliente %1")
            .arg(cliente);
    // The comparison relies on the exact word TextoFallo uses for an empty certificate name. Real
    // names arrive between angle quotes, so a certificate actually called "ninguno" does not
    // match.
    if (a.contains(QLatin1String("certificate required")))
        return cliente == QLatin1String("ninguno")
                   ? QStringLiteral("el servidor exige un certificado de cliente y no se ha presentado ninguno")
                   : QStringLiteral("el servidor exige un certificado de cliente y no ha admitido el presentado (%1)")
                         .arg(cliente);
    if (a.contains(QLatin1String("bad certificate")) || a.contains(QLatin1String("unsupported certificate")) ||
        a.contains(QLatin1String("certificate unknown")))
        return QStringLiteral("el servidor no admite el certificado de cliente %1").arg(cliente);
    return {};
}

// What the local check of the server's certificate found, for the user.
QString MotivoCertificadoServidor(const QString& detalle)
{
    const QString d = detalle.toLower();
    if (d.contains(QLatin1String("certificate has expired")))
        return QStringLiteral("el certificado del servidor ha caducado");
    if (d.contains(QLatin1String("not yet valid")))
        return QStringLiteral("el certificado del servidor aún no es válido");
    if (d.contains(QLatin1String("revoked")))
        return QStringLiteral("el certificado del servidor ha sido revocado");
    if (d.contains(QLatin1String("hostname mismatch")) || d.contains(QLatin1String("does not match")) ||
        d.contains(QLatin1String("no alternative certificate subject name")))
        return QStringLiteral("el certificado del servidor no corresponde a esa dirección");
    // This is the fallback: any text not recognised above is put down to the issuing authority.
    return QStringLiteral("el certificado del servidor no es de una autoridad de confianza");
}

// What failed, for the user, in Spanish: which certificate and why, rather than the TLS
// library's own text (which stays at the end for whoever looks into it).
QString TextoFallo(CURLcode rc, const QString& destino, const QString& detalle, bool rechazo,
                   const QString& alerta, const QString& certificado)
{
    // The placeholders in these messages are filled by one arg call with several strings, which
    // replaces them in a single pass. A "%1" inside the address or libcurl's text is then left as
    // it is, where chained calls could fill it.
    const QString cliente = certificado.isEmpty() ? QStringLiteral("ninguno")
                                                  : QStringLiteral("\u00AB%1\u00BB").arg(certificado);
    const QString motivoAlerta = rechazo ? MotivoAlerta(alerta, cliente) : QString();
    if (!motivoAlerta.isEmpty())
        return QStringLiteral("El servidor %1 ha rechazado la conexión segura (alerta \"%2\"): %3. (%4)")
            .arg(destino, alerta, motivoAlerta, detalle);
    // The refusal is handled before the switch on rc because a refusal can carry
    // CURLE_PEER_FAILED_VERIFICATION, and the switch would blame the server's certificate for it.
    if (rechazo)
        return QStringLiteral("El servidor %1 ha rechazado la conexión segura (%2): lo normal es que no admita "
                              "el certificado de cliente presentado (%3); revise que es el certificado que el "
                              "servicio reconoce, que no ha caducado y que no ha sido revocado. (%4)")
            .arg(destino,
                 alerta.isEmpty() ? QStringLiteral("ha cortado el saludo TLS")
                                  : QStringLiteral("alerta \"%1\"").arg(alerta),
                 cliente, detalle);
    switch (rc) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("No se ha podido comprobar el certificado del servidor %1: %2; revise la "
                              "dirección del servicio y las autoridades de confianza configuradas. (%3)")
            .arg(destino, MotivoCertificadoServidor(detalle), detalle);
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("No se puede usar el certificado de cliente %1 para conectar con %2. (%3)")
            .arg(cliente, destino, detalle);
    default:
        return QStringLiteral("Error en la petición HTTP a %1: %2").arg(destino, detalle);
    }
}

// libcurl's progress callback: it asks the caller's Cancelado inside libcurl's own waits too,
// so a cancel ends the transfer there and then.
int ProgresoCancelable(void* datos, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The pointer is to the client's own Cancelado, and the callback is installed just when that
    // is set, so the call always has a target. A non-zero return makes libcurl end with
    // CURLE_ABORTED_BY_CALLBACK, which Transferir turns into a cancellation.
    const auto* cancelado = static_cast<const std::function<bool()>*>(datos);
    return (*cancelado)() ? 1 : 0;
}

// The source lives in a function-local static, so it exists at first use whatever the order in
// which other static objects are built. Returning a reference lets the same function serve for
// reading and for installing.
std::function<QString()>& FuenteProxy()
{
    static std::function<QString()> fuente;
    return fuente;
}

// Runs the transfer, asking `cancelado` between short waits: libcurl's own wait for an idle
// connection lasts up to a second.
CURLcode Transferir(CURL* c, const std::function<bool()>& cancelado, bool& cancelada)
{
    // Without a cancel function nothing has to be asked between waits, so the plain blocking call
    // is enough.
    if (!cancelado)
        return curl_easy_perform(c);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int activas = 1;
    CURLcode rc = CURLE_OK;
    while (activas > 0) {
        if (curl_multi_perform(multi.get(), &activas) != CURLM_OK) {
            // A failure of the multi interface itself is passed on as a receive error, a code that
            // NoLlegoAlServidor counts as possibly delivered.
            rc = CURLE_RECV_ERROR;
            break;
        }
        if (activas == 0)
            break;
        // Leaving here keeps rc at CURLE_OK, since no result was ever posted. The caller must look
        // at cancelada before rc, or a cancelled transfer would pass for a finished one.
        if (cancelado()) {
            cancelada = true;
            break;
        }
        // The wait ends early when the connection has activity, so the 100 ms bound how late a
        // cancel is noticed without slowing the transfer.
        curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    int quedan = 0;
    // The transfer's own result arrives only as a message of the multi handle. It has to be read
    // before the easy handle is removed, because messages do not outlive the removal.
    while (CURLMsg* m = curl_multi_info_read(multi.get(), &quedan))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c)
            rc = m->data.result;
    curl_multi_remove_handle(multi.get(), c);
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        cancelada = true;
    return rc;
}

// Key material is wiped from our memory once the transfer is over.
struct TClaveEnMemoria {
    QByteArray pem;
    ~TClaveEnMemoria() { pem.fill('\0'); }
};

TCertificate DeCertificado(const TCertificado& c)
{
    TCertificate t;
    t.SerialNum = c.NumeroSerie();
    t.Thumbprint = c.Huella();
    t.Subject = c.Sujeto();
    t.Issuer = c.Emisor();
    t.CertName = c.NombreComun();
    t.Start = c.ValidoDesde();
    t.Expiry = c.ValidoHasta();
    return t;
}

} // namespace

// Without an installed source the answer is empty, which means a direct connection.
QString ProxyServiciosWeb()
{
    return FuenteProxy() ? FuenteProxy()() : QString();
}

void InstalarFuenteProxyServiciosWeb(std::function<QString()> fuente)
{
    FuenteProxy() = std::move(fuente);
}

// The setting is read once, here: a later change of the configuration does not reach a client
// already built, while its owner can still overwrite Proxy before a request.
THTTPClient::THTTPClient()
    : Proxy(ProxyServiciosWeb())
{
}

// A certificate that can no longer be found is left out, so an index chosen by
// OnNeedClientCertificate refers to this list and not to the store's own order of thumbprints.
TCertificateList THTTPClient::StoreCertificates()
{
    TCertificateList list;
    for (const QString& huella : TAlmacenCertificados::Huellas())
        if (auto c = TAlmacenCertificados::Buscar(huella))
            list.append(DeCertificado(*c));
    return list;
}

// A thumbprint set by the caller wins and the callback is not asked; otherwise it is asked again
// for each request. With two certificates listed, index 1 takes the second, while -1 or 2 means
// connecting without one.
QString THTTPClient::ChosenThumbprint()
{
    if (!ClientCertificateThumbprint.isEmpty() || !OnNeedClientCertificate)
        return ClientCertificateThumbprint;
    const TCertificateList list = StoreCertificates();
    int index = -1;
    OnNeedClientCertificate(this, list, index);
    return index >= 0 && index < list.size() ? list.at(index).Thumbprint : QString();
}

THTTPResponse THTTPClient::Get(const QString& URL)
{
    return Execute("GET", URL, {});
}

THTTPResponse THTTPClient::Post(const QString& URL, const QByteArray& Source)
{
    return Execute("POST", URL, Source);
}

THTTPResponse THTTPClient::Put(const QString& URL, const QByteArray& Source)
{
    return Execute("PUT", URL, Source);
}

// An HTTP error status is not a failure here: a 404 or 500 is returned with its body, and
// exceptions are kept for transfers that did not complete. Source is sent with any method except
// "GET", which ignores it.
THTTPResponse THTTPClient::Execute(const QByteArray& Method, const QString& URL,
                                   const QByteArray& Source)
{
    TCurlGlobal::Ensure();
    // The certificate and key are declared before the curl handle so that they are destroyed after
    // it: libcurl gets just pointers to these bytes.
    QByteArray certPem;
    TClaveEnMemoria key;
    QString certName;
    const QString thumbprint = ChosenThumbprint();
    if (!thumbprint.isEmpty()) {
        QString error;
        // A certificate that was asked for but cannot be used stops the request here, instead of
        // letting it go out without one.
        const auto cert = TAlmacenCertificados::Buscar(thumbprint, &error);
        if (!cert)
            throw ENetHTTPClientException(
                QStringLiteral("No se puede usar el certificado de cliente. ") + error);
        certName = cert->NombreComun();
        // The client's certificate must come first and its chain after it, as the TLS library
        // takes the first one in the PEM as the one that matches the key.
        certPem = cert->CertificadoPEM() + cert->CadenaPEM();
        key.pem = cert->ClavePrivadaPEM();
    }

    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl)
        throw ENetHTTPClientException(QStringLiteral("No se puede iniciar el cliente HTTP"));
    CURL* c = curl.get();
    std::unique_ptr<curl_slist, TCurlFree> headers;
    // The list is released before appending because curl_slist_append normally returns the same
    // head; a reset to a pointer still held would free the list just extended. The text is copied,
    // so temporary lines are fine.
    auto addHeader = [&headers](const QByteArray& line) {
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    };
    if (!ContentType.isEmpty())
        addHeader("Content-Type: " + ContentType);
    if (!Accept.isEmpty())
        addHeader("Accept: " + Accept);
    for (const auto& [name, value] : CustomHeaders)
        addHeader(name + ": " + value);
    addHeader("Expect:"); // no 100-continue round trip

    const QByteArray url = URL.toUtf8();
    THTTPResponse response;
    QPair<const QByteArray*, qsizetype> source{&Source, 0};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which is needed when transfers run on
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectionTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(ResponseTimeout));
    // This sets the lowest version accepted, so TLS 1.3 is still negotiated where both sides have
    // it.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = CAFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // An empty proxy is "none" to libcurl, which then reads no proxy variable of the
    // environment either.
    const QByteArray proxy = Proxy.trimmed().toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent.constData());
    // libcurl keeps the pointer and not a copy of the list, so headers must outlive the transfer.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    TCuerpo cuerpo{&response.Content, MaxResponseSize};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response);
    if (Method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // Upload mode makes libcurl pull the body through ReadBody and would send PUT by itself;
        // the custom request below puts the real method in its place. The size given becomes the
        // Content-Length, so an empty Source is sent as a body of 0 bytes.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadBody);
        curl_easy_setopt(c, CURLOPT_READDATA, &source);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(Source.size()));
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, Method.constData());
    }
    // NOCOPY leaves the bytes where they are, so neither array may be changed until the transfer
    // is over.
    curl_blob certBlob{certPem.data(), size_t(certPem.size()), CURL_BLOB_NOCOPY};
    curl_blob keyBlob{key.pem.data(), size_t(key.pem.size()), CURL_BLOB_NOCOPY};
    if (!certPem.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &certBlob);
        curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
        curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &keyBlob);
    }
    if (Cancelado) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ProgresoCancelable);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &Cancelado);
    }
    bool cancelada = false;
    const CURLcode rc = Transferir(c, Cancelado, cancelada);
    if (cancelada)
        throw ENetHTTPClientException(QStringLiteral("Petición a %1 cancelada por el usuario")
                                          .arg(URL.section(QLatin1Char('?'), 0, 0)),
                                      false, false, true);
    if (cuerpo.Excedido)
        throw ENetHTTPClientException(QStringLiteral("La respuesta de %1 supera el tamaño máximo de %2 bytes")
                                          .arg(URL.section(QLatin1Char('?'), 0, 0))
                                          .arg(MaxResponseSize));
    if (rc != CURLE_OK) {
        // The buffer holds the detailed text, alert names included, that RechazoDelServidor
        // searches; the generic text of the code stands in when libcurl wrote nothing.
        const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                              : QString::fromUtf8(curl_easy_strerror(rc));
        QString alerta;
        const bool rechazo = RechazoDelServidor(rc, detail, alerta);
        throw ENetHTTPClientException(
            TextoFallo(rc, URL.section(QLatin1Char('?'), 0, 0), detail, rechazo, alerta, certName),
            NoLlegoAlServidor(c, rc), rechazo);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.StatusCode = int(status);
    return response;
}

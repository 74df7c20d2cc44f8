/*
 * Runs one SOAP operation from start to end. Invocar checks the binding and the address, writes
 * the envelope, posts it through THTTPClient and passes the answer to LeerRespuestaSoap, which
 * calls llamada.Respuesta or throws. The class of the ESoap error tells how far the call got. The
 * secrets gathered while the request is written stay with the call until its end, because the
 * hooks' copies, the transport's messages and the fault texts are masked with them.
 */
#include "platform/net/soap/ClienteSoap.h"

#include "platform/net/HTTPClient.h"
#include "platform/net/soap/RegistroSoap.h"

#include <QUrl>

namespace soap
{
namespace
{
// The fault of an envelope's body, raised as ESoapFault; nothing when the body holds none.
void LanzarSiFallo(const TNodo& cuerpo, const TClienteSoap::TLlamada& llamada,
                   const QStringList& secretos)
{
    const TNodo fallo = cuerpo.Hijo("Fault");
    // The namespace counts as well as the name: an element called Fault from another namespace is
    // an ordinary answer and goes on to llamada.Respuesta.
    if (!fallo || fallo.EspacioUri() != QLatin1String(kEspacioEnvelope))
        return;
    auto texto = [&](const char* nombre) {
        return QString::fromUtf8(Enmascarar(fallo.Hijo(nombre).Texto().toUtf8(), secretos));
    };
    const TNodo detalle = fallo.Hijo("detail");
    std::any tipado;
    if (detalle && llamada.Fallo) {
        // Only the first element inside detail is offered to the typed reader; without a reader or
        // an element, tipado stays empty and DetalleTipado gives null.
        const std::vector<TNodo> elementos = detalle.Elementos();
        if (!elementos.empty())
            tipado = llamada.Fallo(elementos.front());
    }
    QString cadena = texto("faultstring");
    // Keeps what() from being empty when the server sends no faultstring: faultcode soap:Server
    // gives "Fallo SOAP soap:Server".
    if (cadena.isEmpty())
        cadena = QStringLiteral("Fallo SOAP %1").arg(texto("faultcode"));
    throw ESoapFault(texto("faultcode"), cadena, texto("faultactor"),
                     Enmascarar(detalle.Xml(), secretos), std::move(tipado));
}
} // namespace

// Works on its own copy, so the caller's bytes stay as they were.
QByteArray Enmascarar(QByteArray texto, const QStringList& secretos)
{
    for (const QString& s : secretos) {
        texto.replace(s.toUtf8(), kSecretoOculto.toUtf8());
        // Inside XML a secret may stand in escaped form, which the plain replacement does not
        // find: a&b also has to be looked for as a&amp;b.
        const QString escapado = s.toHtmlEscaped();
        if (escapado != s)
            texto.replace(escapado.toUtf8(), kSecretoOculto.toUtf8());
    }
    return texto;
}

TClienteSoap::TClienteSoap()
    : Proxy(ProxyServiciosWeb())
{
}

void TClienteSoap::Cancelar()
{
    m_cancelado = true;
}

// Looks first in this client's values, then in the registry's defaults. An empty value counts as
// unset in both, so an empty entry in EspaciosNombres falls back to the default instead of hiding
// it.
QString TClienteSoap::Espacio(const QString& slot) const
{
    const auto propio = EspaciosNombres.constFind(slot);
    if (propio != EspaciosNombres.constEnd() && !propio.value().isEmpty())
        return propio.value();
    QString uri;
    if (TRegistroSoap::Instancia().Espacio(slot, uri) && !uri.isEmpty())
        return uri;
    throw ESoapSerializacion(QStringLiteral("Espacio de nombres no configurado: %1").arg(slot));
}

void TClienteSoap::ComprobarDireccion() const
{
    const QString servicio = Servicio.isEmpty() ? QStringLiteral("SOAP") : Servicio;
    if (URL.trimmed().isEmpty())
        throw ESoapTransporte(QStringLiteral("Dirección del servicio no configurada: %1").arg(servicio), true);
    const QUrl url(URL.trimmed());
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")))
        throw ESoapTransporte(QStringLiteral("La dirección del servicio %1 no es válida: %2").arg(servicio, URL), true);
    if (esquema == QLatin1String("http") && !PermitirHttp)
        throw ESoapTransporte(
            QStringLiteral("El servicio %1 no usa una conexión segura (https)").arg(servicio), true);
}

// Writes the headers in list order, skipping null entries, and then the body. With enmascarar the
// same content is produced for display, not for sending.
QByteArray TClienteSoap::Envelope(const TLlamada& llamada, bool enmascarar, QStringList* secretos) const
{
    TEscritor e([this](const QString& slot) { return Espacio(slot); }, enmascarar);
    for (const auto& cabecera : Cabeceras) {
        if (!cabecera)
            continue;
        e.AbrirCabecera();
        cabecera->EscribirCabecera(e);
    }
    e.AbrirCuerpo();
    llamada.Cuerpo(e);
    // Read only after the headers and the body are written, because either may add secrets.
    if (secretos)
        *secretos = e.Secretos();
    return e.Documento();
}

void TClienteSoap::Invocar(const TLlamada& llamada)
{
    // Drops a cancel left from an earlier call; Cancelar() therefore acts only on a call that has
    // already passed this line.
    m_cancelado = false;
    // Throws for an unregistered binding before anything is sent. The reference is used again
    // below for the SOAPAction.
    const TInterfazSoap& interfaz = TRegistroSoap::Instancia().Interfaz(llamada.Interfaz);
    ComprobarDireccion();
    QStringList secretos;
    QByteArray peticion;
    try {
        peticion = Envelope(llamada, false, &secretos);
        // The envelope is written a second time for the hook, so llamada.Cuerpo and the headers'
        // EscribirCabecera must be repeatable and must not use up their data.
        if (AlEnviar)
            AlEnviar(Envelope(llamada, true, nullptr));
    } catch (const ESoap&) {
        // ESoap derives from std::exception, so this handler has to come first; otherwise the
        // general one would turn every ESoap into an ESoapSerializacion and lose its type.
        throw;
    } catch (const std::exception& e) {
        throw ESoapSerializacion(QString::fromUtf8(e.what()));
    }

    THTTPClient http;
    http.CAFile = CAFile;
    http.ConnectionTimeout = TiempoConexion;
    http.ResponseTimeout = TiempoLlamada;
    http.MaxResponseSize = TamanoMaximo;
    http.Proxy = Proxy;
    http.ContentType = QByteArrayLiteral("text/xml; charset=utf-8");
    http.Accept = QByteArrayLiteral("text/xml");
    // The action goes between double quotes even when it is empty, which gives the two quotes
    // alone.
    http.CustomHeaders.append({QByteArrayLiteral("SOAPAction"),
                               '"' + interfaz.Accion(llamada.Operacion).toUtf8() + '"'});
    // Lets the transfer see a Cancelar() made from another thread while Post is running.
    http.Cancelado = [this] { return m_cancelado.load(); };
    THTTPResponse respuesta;
    try {
        respuesta = http.Post(URL.trimmed(), peticion);
    } catch (const ENetHTTPClientException& e) {
        // The headers are released after a failed transfer too, so a caller that tries again must
        // fill Cabeceras anew.
        if (LiberarCabecerasEnviadas)
            Cabeceras.clear();
        throw ESoapTransporte(QString::fromUtf8(Enmascarar(e.Message().toUtf8(), secretos)),
                              e.NoLlegoAlServidor(), e.Cancelada());
    }
    if (LiberarCabecerasEnviadas)
        Cabeceras.clear();
    // Called before the answer is interpreted, so the hook also sees faults and answers that
    // cannot be read.
    if (AlRecibir)
        AlRecibir(Enmascarar(respuesta.Content, secretos));

    // Gets the unmasked bytes: masking here could alter values meant for llamada.Respuesta.
    LeerRespuestaSoap(respuesta.Content, respuesta.StatusCode, llamada, Servicio, TamanoMaximo, secretos);
}

// The order of the checks decides the error. Status 500 with a Fault gives ESoapFault, 500 with an
// HTML page gives ESoapTransporte carrying 500, and 200 with the same page gives ESoapRespuesta.
void LeerRespuestaSoap(const QByteArray& contenido, int estadoHttp,
                       const TClienteSoap::TLlamada& llamada, const QString& servicio,
                       qint64 limite, const QStringList& secretos)
{
    const bool exito = estadoHttp >= 200 && estadoHttp < 300;
    const QString estado = QStringLiteral("El servicio %1 ha respondido con el estado HTTP %2")
                               .arg(servicio)
                               .arg(estadoHttp);
    TDocumentoXml doc;
    try {
        doc = TDocumentoXml::Leer(contenido, limite);
    } catch (const ESoapRespuesta&) {
        if (!exito)
            throw ESoapTransporte(estado, false, false, estadoHttp);
        throw;
    }
    const TNodo envelope = doc.Raiz();
    const TNodo cuerpo = envelope.Hijo("Body");
    if (envelope.Nombre() != QLatin1String("Envelope") ||
        envelope.EspacioUri() != QLatin1String(kEspacioEnvelope) || !cuerpo) {
        if (!exito)
            throw ESoapTransporte(estado, false, false, estadoHttp);
        throw ESoapRespuesta(QStringLiteral("La respuesta del servicio %1 no es un sobre SOAP 1.1").arg(servicio));
    }
    // Comes before the status check, because SOAP 1.1 sends faults with HTTP 500 and the status
    // error would hide them.
    LanzarSiFallo(cuerpo, llamada, secretos);
    if (!exito)
        throw ESoapTransporte(estado, false, false, estadoHttp);
    const std::vector<TNodo> elementos = cuerpo.Elementos();
    // An operation without a reader accepts an empty body; with one, the first element is required
    // and any further ones are ignored.
    if (llamada.Respuesta) {
        if (elementos.empty())
            throw ESoapRespuesta(QStringLiteral("La respuesta del servicio %1 no trae resultado").arg(servicio));
        try {
            llamada.Respuesta(elementos.front());
        } catch (const ESoap&) {
            throw;
        } catch (const std::exception& e) {
            throw ESoapRespuesta(QString::fromUtf8(e.what()));
        }
    }
}
} // namespace soap

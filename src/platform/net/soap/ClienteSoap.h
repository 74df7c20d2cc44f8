#pragma once
// The remote-invocation object every binding's interface calls through: where the service is,
// the headers of the next call, the values of the namespace slots the peer sets, transport
// settings and hooks. One call at a time per client, on any thread; Cancelar() may come from
// another thread and ends the running call.
//
// A call posts a SOAP 1.1 envelope (UTF-8 always, whatever the encoding label) with
// "Content-Type: text/xml; charset=utf-8" and the operation's SOAPAction, over https only
// unless PermitirHttp, the server's certificate and name always verified.

#include "platform/net/soap/RegistroSoap.h"
#include "platform/net/soap/SoapXml.h"

#include <QHash>
#include <QString>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace soap
{
class TClienteSoap
{
public:
    TClienteSoap();

    // The endpoint; the getter sets it. HostPorDefecto ("https://host:port") is where a
    // binding whose service host the peer gives sends its default path.
    QString URL;
    QString HostPorDefecto;
    // The service's name in messages (the getter sets it).
    QString Servicio;
    // The interface's encoding label; the bytes are UTF-8 whatever it says.
    QString Codificacion = QStringLiteral("utf-8");

    // The headers of the next call, in order. With LiberarCabecerasEnviadas (the list owns
    // what it sent) the list is emptied after the call.
    std::vector<std::shared_ptr<TCabecera>> Cabeceras;
    bool LiberarCabecerasEnviadas = true;

    // Values of the namespace slots ("Modulo.slot"), over the binding's defaults.
    QHash<QString, QString> EspaciosNombres;

    QString CAFile;                             // PEM of the trusted authorities; system's if empty
    int TiempoConexion = 30000;                 // ms
    int TiempoLlamada = 120000;                 // ms, the whole call
    qint64 TamanoMaximo = 32LL * 1024 * 1024;   // bytes of the answer
    QString Proxy;                              // the program's setting unless changed; empty: none
    bool PermitirHttp = false;                  // only where the service's own configuration says so

    // Both envelopes as they travel, every secret value shown as "********".
    std::function<void(const QByteArray&)> AlEnviar;
    std::function<void(const QByteArray&)> AlRecibir;

    void Cancelar();

    // One operation of a registered interface, for the generated bindings.
    struct TLlamada {
        QString Interfaz; // "Modulo.Interfaz"
        int Operacion = 0;
        std::function<void(TEscritor&)> Cuerpo;          // writes the body's content
        std::function<void(const TNodo&)> Respuesta;     // reads the body's element
        std::function<std::any(const TNodo&)> Fallo;     // reads a fault's detail element, if typed
    };
    void Invocar(const TLlamada& llamada);

    // The namespace URI of a slot for this client (ESoapSerializacion when none).
    QString Espacio(const QString& slot) const;

private:
    QByteArray Envelope(const TLlamada& llamada, bool enmascarar, QStringList* secretos) const;
    void ComprobarDireccion() const;

    std::atomic<bool> m_cancelado{false};
};

// What an answer of HTTP status `estadoHttp` means for the call: the body's element handed to
// llamada.Respuesta, or ESoapFault (any status), ESoapTransporte (another status without a
// fault) or ESoapRespuesta (no SOAP 1.1 envelope, or a value its type does not read). Texts
// of faults are masked with `secretos`.
void LeerRespuestaSoap(const QByteArray& contenido, int estadoHttp,
                       const TClienteSoap::TLlamada& llamada, const QString& servicio,
                       qint64 limite, const QStringList& secretos);

// Masks every secret in a text taken from the wire or an error.
QByteArray Enmascarar(QByteArray texto, const QStringList& secretos);
} // namespace soap

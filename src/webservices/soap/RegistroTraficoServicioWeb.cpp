/*
 * Writes web-service messages to files, one per message. RegistrarTraficoServicioWeb can be called
 * directly with a text, or TRegistroTraficoSoap can hook it to a SOAP client for as long as the
 * object lives. Both paths take the folder from CarpetaRegistroTrafico, which reads a value shared
 * by the whole process.
 */
#include "webservices/soap/RegistroTraficoServicioWeb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace
{
QString& CarpetaFijada()
{
    // Made on first use, so it is ready even for a caller that runs during static initialisation.
    static QString carpeta;
    return carpeta;
}
} // namespace

QString CarpetaRegistroTrafico()
{
    if (!CarpetaFijada().isEmpty())
        return CarpetaFijada();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/LogTransportistas");
}

void FijarCarpetaRegistroTrafico(const QString& Carpeta) { CarpetaFijada() = Carpeta; }

void RegistrarTraficoServicioWeb(const QString& Servicio, const QString& Operacion, bool Respuesta,
                                 const QByteArray& Texto)
{
    const QString carpeta = CarpetaRegistroTrafico();
    QDir().mkpath(carpeta);
    const QString nombre = Servicio + (Respuesta ? QStringLiteral("_Respuesta_") : QStringLiteral("_Envio_")) +
                           Operacion + QLatin1Char('_') +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
                           (Texto.startsWith('{') ? QStringLiteral(".json") : QStringLiteral(".xml"));
    QFile archivo(carpeta + QLatin1Char('/') + nombre);
    QByteArray lineas = Texto;
    // CR LF is first reduced to LF; otherwise an existing "\r\n" would become "\r\r\n". A lone LF
    // also ends as CR LF.
    lineas.replace("\r\n", "\n").replace('\n', "\r\n");
    // A short write counts as a failure, as does a file that cannot be opened.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write("\xEF\xBB\xBF") != 3 ||
        archivo.write(lineas) != lineas.size())
        throw std::runtime_error(
            QStringLiteral("No se ha podido escribir el registro %1: %2").arg(archivo.fileName(), archivo.errorString())
                .toStdString());
}

// Cliente must not be null: its hooks are read while the members are initialised, before they are
// replaced below.
TRegistroTraficoSoap::TRegistroTraficoSoap(std::shared_ptr<soap::TClienteSoap> Cliente, const QString& Servicio,
                                           const QString& Operacion)
    : m_cliente(std::move(Cliente))
    , m_alEnviar(m_cliente->AlEnviar)
    , m_alRecibir(m_cliente->AlRecibir)
{
    // The inner function copies all it uses, the earlier hook included, and holds no pointer to
    // this object. The earlier hook runs first.
    const auto escribir = [Servicio, Operacion](bool Respuesta, const std::function<void(const QByteArray&)>& Propio) {
        return [=](const QByteArray& Texto) {
            if (Propio)
                Propio(Texto);
            RegistrarTraficoServicioWeb(Servicio, Operacion, Respuesta, Texto);
        };
    };
    m_cliente->AlEnviar = escribir(false, m_alEnviar);
    m_cliente->AlRecibir = escribir(true, m_alRecibir);
}

TRegistroTraficoSoap::~TRegistroTraficoSoap()
{
    // Puts back what the constructor found, so recorders nested on one client must end in reverse
    // order.
    m_cliente->AlEnviar = m_alEnviar;
    m_cliente->AlRecibir = m_alRecibir;
}

#pragma once
// The loopback tax authority of servidor_tributario.py: TLS with a required client certificate
// (the helper library's test certificate), the TicketBAI or the Batuz protocol, a script of
// answers, and what it received.
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/ServidoresPrueba.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QThread>
#include <QUrl>

// The client's deadlines against the loopback services. A normal answer comes after the
// server's schema and signature checks (xmllint, xmlsec1 run for each request), which a loaded
// machine may take seconds to make: connecting and answering get as long as the suite's other
// waits. Only a request the server holds unanswered ("esperar") gets the short one, set for
// that request alone: its answer never comes, so the case lasts as long as the deadline. It is
// still long enough for the connection and its handshake on a loaded machine, since a request
// timed out before it left counts as never sent and is sent again: on a machine running three
// times as many programs as its cores, the request reached the server some 30 ms after the
// client connected. The held query of the waits' tests has had this deadline all along.
inline constexpr int kPlazoRespuestaMs = 60000;
inline constexpr int kPlazoEstancadaMs = 1500;

// True once a loopback server has written `archivo`, false when it did not within a minute. A
// client that gave up on a held request may be back before the server has even recorded it
// (or, for "registrar_esperar", registered it).
inline bool EsperarArchivoServidor(const QString& archivo)
{
    const QDeadlineTimer plazo(kPlazoRespuestaMs);
    while (!QFile::exists(archivo)) {
        if (plazo.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class TServidorTributario
{
public:
    int Puerto = 0;
    TTempFolder Carpeta;

    // False when openssl or the server could not start; `modo` is "tbai" or "batuz".
    bool Preparar()
    {
        const QString d = Carpeta.Path();
        // The server's key is made once per test program: key generation is slow.
        static TTempFolder claves;
        static const bool hechas = CrearCertificado(claves.Path(), "servidor");
        if (!hechas || !QFile::copy(claves.File("servidor.pem"), d + "/servidor.pem") ||
            !QFile::copy(claves.File("servidor.key"), d + "/servidor.key"))
            return false;
        const auto demo = TAlmacenCertificados::CertificadoPruebas();
        if (!demo)
            return false;
        Escribir(d + "/cliente.pem", demo->CertificadoPEM());
        const QString dsig = QUrl::fromLocalFile(QStringLiteral(TARVELO_SOURCE_DIR) +
                                                 "/data/xsd/xmldsig/xmldsig-core-schema.xsd")
                                 .toString();
        const QString url = "http://www.w3.org/TR/xmldsig-core/xmldsig-core-schema.xsd";
        Escribir(d + "/catalog.xml",
                 QStringLiteral("<?xml version=\"1.0\"?>\n<catalog "
                                "xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
                                "<system systemId=\"%1\" uri=\"%2\"/>\n<uri name=\"%1\" uri=\"%2\"/>\n"
                                "</catalog>\n")
                     .arg(url, dsig)
                     .toUtf8());
        Puerto = PuertoLibre();
        return true;
    }
    bool Iniciar(const QString& modo)
    {
        const QString d = Carpeta.Path();
        m_servidor = std::make_unique<TServidorPrueba>();
        m_servidor->TerminaAlCerrarEntrada = false;
        return m_servidor->Iniciar(
            kPython,
            {QStringLiteral(TARVELO_SOURCE_DIR "/tests/tax/services/servidor_tributario.py"),
             QString::number(Puerto), d + "/servidor.pem", d + "/servidor.key", d + "/cliente.pem",
             modo, d, QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"), d + "/catalog.xml",
             d + "/cliente.pem"},
            "LISTO", Puerto);
    }
    QString CA() const { return Carpeta.File("servidor.pem"); }
    QString Url(const QString& ruta) const
    {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(Puerto).arg(ruta);
    }
    void Guion(const QStringList& acciones) { Escribir(Carpeta.File("guion"), acciones.join('\n').toUtf8()); }
    QByteArray Cuerpo(int n) const { return Leer(Carpeta.File(QString("peticion%1.bin").arg(n))); }
    QJsonObject Peticion(int n) const
    {
        return QJsonDocument::fromJson(Leer(Carpeta.File(QString("peticion%1.json").arg(n)))).object();
    }
    int Peticiones() const
    {
        int n = 0;
        while (QFile::exists(Carpeta.File(QString("peticion%1.bin").arg(n + 1))))
            ++n;
        return n;
    }
    // Once the server has finished acting on request `n` (the answer it sends, if any, is
    // all that can remain); false when it did not within a minute.
    bool Atendida(int n) const { return EsperarArchivoServidor(Carpeta.File(QString("peticion%1.json").arg(n))); }
    // Schema errors of the answers the server sent ("" when all were valid).
    QString RespuestasInvalidas() const { return QString::fromUtf8(Leer(Carpeta.File("respuesta_invalida"))); }

    static void Escribir(const QString& ruta, const QByteArray& datos)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(datos);
    }
    static QByteArray Leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    std::unique_ptr<TServidorPrueba> m_servidor;
};

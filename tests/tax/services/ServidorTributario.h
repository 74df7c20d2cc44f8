#pragma once
// The loopback tax authority of servidor_tributario.py: TLS with a required client certificate
// (the helper library's test certificate), the TicketBAI or the Batuz protocol, a script of
// answers, and what it received.
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/net/ServidoresPrueba.h"

#include <QJsonArray>
#include <QUrl>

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

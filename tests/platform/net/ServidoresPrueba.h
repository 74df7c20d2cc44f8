#pragma once
// Loopback servers for the network tests: a self-signed certificate made with openssl, an SMTP
// server (aiosmtpd, see servidor_smtp.py) and a TLS web server that asks for a client
// certificate (openssl s_server). Every wait is bounded, so a broken server fails a test
// instead of hanging it.

#include "platform/net/EnvioEMail.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/OpenAIClient.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>

inline const QString kPython = QStringLiteral("/usr/bin/python3");

// A port nobody listens on right now.
inline int PuertoLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A key and a self-signed certificate for "localhost" and 127.0.0.1 in `carpeta`
// (nombre.pem and nombre.key). False when openssl failed. The key is an elliptic-curve one:
// every loopback server of the suite makes its own, and an RSA key of 2048 bits took openssl
// about half a second of processor each time, some sixty times a run, for a certificate no
// test looks into beyond the handshake.
inline bool CrearCertificado(const QString& carpeta, const QString& nombre,
                             const QString& sujeto = QStringLiteral("/CN=localhost"))
{
    return EjecutarHerramienta(
               QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"),
                carpeta + QLatin1Char('/') + nombre + QStringLiteral(".key"),
                QStringLiteral("-out"), carpeta + QLatin1Char('/') + nombre + QStringLiteral(".pem"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), sujeto,
                QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")})
               .Codigo == 0;
}

// A server process that runs until the object is destroyed. Its output goes to a file, never to
// a pipe: a test that does not read a pipe lets it fill (64 KiB), and a server that writes a line
// per connection then blocks in the middle of a conversation, so after some hundreds of
// connections the next one is accepted and never answered.
class TServidorPrueba {
public:
    // Whether the server ends when its standard input closes (else it is sent SIGTERM).
    bool TerminaAlCerrarEntrada = true;

    ~TServidorPrueba()
    {
        if (!m_proceso)
            return;
        if (TerminaAlCerrarEntrada)
            m_proceso->closeWriteChannel();
        else
            m_proceso->terminate();
        if (!m_proceso->waitForFinished(5000)) {
            m_proceso->kill();
            m_proceso->waitForFinished(5000);
        }
    }

    // Starts the program and waits (at most a minute: a loaded machine may take seconds to
    // start an interpreter) until `listo` appears on its output, or, with an empty `listo`,
    // until the port accepts connections. Its output is a file, which gives no signal when
    // written, so it is looked at every few milliseconds: a server is ready a few tens of
    // milliseconds after its start, and a coarser look kept every test that starts one waiting
    // for nothing, some hundreds of times a run.
    bool Iniciar(const QString& programa, const QStringList& args, const QByteArray& listo,
                 int puerto)
    {
        m_proceso = std::make_unique<QProcess>();
        m_proceso->setProcessChannelMode(QProcess::MergedChannels);
        m_proceso->setStandardOutputFile(m_carpeta.File(QStringLiteral("salida.txt")));
        m_proceso->start(programa, args);
        if (!m_proceso->waitForStarted(60000))
            return false;
        QDeadlineTimer plazo(60000);
        while (!plazo.hasExpired()) {
            if (m_proceso->state() != QProcess::Running)
                return NoListo(programa, "ended before it was ready");
            if (!listo.isEmpty()) {
                if (Salida().contains(listo))
                    return true;
                m_proceso->waitForFinished(kMiradaMs);
            } else {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, quint16(puerto));
                if (s.waitForConnected(200))
                    return true;
                QThread::msleep(kMiradaMs);
            }
        }
        return NoListo(programa, "was not ready within a minute");
    }
    // All the server wrote so far.
    QByteArray Salida() const
    {
        QFile f(m_carpeta.File(QStringLiteral("salida.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // A server that did not get ready says what it printed: the test's failure alone does not
    // tell a port already taken from a missing module or a refused certificate.
    bool NoListo(const QString& programa, const char* que) const
    {
        qWarning("Test server %s %s; its output:\n%s", qPrintable(programa), que, Salida().constData());
        return false;
    }
    static constexpr int kMiradaMs = 5;
    TTempFolder m_carpeta;
    std::unique_ptr<QProcess> m_proceso;
};

// Starts the loopback stand-in of the OpenAI API (servidor_openai.py) over TLS on a free port,
// its certificate made in Carpeta ("servidor.pem", the authority its clients trust).
inline bool IniciarServidorOpenAI(TServidorPrueba& Servidor, const TTempFolder& Carpeta, int& Puerto)
{
    Puerto = PuertoLibre();
    return CrearCertificado(Carpeta.Path(), QStringLiteral("servidor")) &&
           Servidor.Iniciar(kPython,
                            {QStringLiteral(TARVELO_SOURCE_DIR "/tests/platform/net/servidor_openai.py"),
                             QString::number(Puerto), Carpeta.File("servidor.pem"), Carpeta.File("servidor.key")},
                            "LISTO", Puerto);
}

// The stand-in of the OpenAI API as a test suite uses it (started once for the suite): its
// address, the authority its clients trust, and its control calls (the script of answers by
// "METHOD /path?query", the record of the requests received).
class TServicioOpenAIPrueba {
public:
    TServicioOpenAIPrueba() { m_listo = IniciarServidorOpenAI(m_servidor, m_carpeta, m_puerto); }
    bool Listo() const { return m_listo; }
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_puerto); }
    QString Autoridad() const { return m_carpeta.File(QStringLiteral("servidor.pem")); }
    QByteArray Control(const QByteArray& Metodo, const QString& Ruta, const QByteArray& Cuerpo = {}) const
    {
        THTTPClient c;
        c.CAFile = Autoridad();
        c.ContentType = "application/json";
        return c.Execute(Metodo, Base() + Ruta, Cuerpo).Content;
    }
    void Guion(const QJsonObject& Guion) const
    {
        Control("POST", QStringLiteral("/__guion"), QJsonDocument(Guion).toJson(QJsonDocument::Compact));
    }
    // Points the API client at this server, its caches in CarpetaCache; Soltar undoes it.
    void ApuntarCliente(const QString& CarpetaCache) const
    {
        TOpenAIClient::SetBaseAddress(Base());
        TOpenAIClient::SetCAFile(Autoridad());
        TOpenAIClient::SetCacheFolder(CarpetaCache);
    }
    static void SoltarCliente()
    {
        TOpenAIClient::SetBaseAddress({});
        TOpenAIClient::SetCAFile({});
        TOpenAIClient::SetCacheFolder({});
    }
    QJsonArray Peticiones() const
    {
        return QJsonDocument::fromJson(Control("GET", QStringLiteral("/__registro")))
            .object()
            .value(QStringLiteral("peticiones"))
            .toArray();
    }

private:
    TTempFolder m_carpeta;
    TServidorPrueba m_servidor;
    int m_puerto = 0;
    bool m_listo = false;
};

// The SMTP server of servidor_smtp.py and the messages it received.
class TServidorSMTP {
public:
    int Puerto = 0;
    QString Carpeta;

    // Modo: "starttls", "implicito" or "plano".
    bool Iniciar(const QString& carpeta, const QString& cert, const QString& key,
                 const QString& modo, const QString& usuario, const QString& clave)
    {
        Carpeta = carpeta;
        QDir().mkpath(carpeta);
        Puerto = PuertoLibre();
        const QString script =
            QStringLiteral(TARVELO_SOURCE_DIR "/tests/platform/net/servidor_smtp.py");
        return m_servidor.Iniciar(kPython,
                                  {script, QString::number(Puerto), carpeta, cert, key, modo,
                                   usuario, clave},
                                  "LISTO", Puerto);
    }
    // The messages received so far, in arrival order.
    QList<QJsonObject> Mensajes() const
    {
        QList<QJsonObject> lista;
        for (int i = 1;; ++i) {
            QFile f(Carpeta + QStringLiteral("/mensaje%1.json").arg(i));
            if (!f.open(QIODevice::ReadOnly))
                return lista;
            lista << QJsonDocument::fromJson(f.readAll()).object();
        }
    }
    QByteArray Salida() const { return m_servidor.Salida(); }

    // A message sent by the program's SMTP client to this server over STARTTLS as
    // "envios@tarvelo.test" (password "p"), trusting the certificate authority file CA.
    bool Enviar(const QString& CA, const QString& Direccion, const QString& Asunto, const QString& Cuerpo,
                const QString& Adjuntos, QString& Error) const
    {
        TEnvioEMail envio;
        envio.ArchivoCertificadosCA = CA;
        envio.TiempoMaximoConexionSegundos = 10;
        envio.TiempoMaximoEnvioSegundos = 20;
        envio.NombreRemitente = [] { return QStringLiteral("Tarvelo Pruebas"); };
        const QString cfg = QStringLiteral("ClienteSMTP=Indy\r\nServidorSMTP=127.0.0.1\r\nCodigoUsuarioSMTP=envios@tarvelo.test\r\n"
                                           "ClaveAccesoSMTP=p\r\nPuertoSSL=%1\r\nNivelSeguridad=TLSv1.2\r\n")
                                .arg(Puerto);
        try {
            return envio.EnviarEMail(cfg, Direccion, Asunto, Cuerpo, Adjuntos, Error);
        } catch (const std::exception& e) {
            Error = QString::fromUtf8(e.what());
            return false;
        }
    }

private:
    TServidorPrueba m_servidor;
};

// A message the server received, read back by Python's email module: recipient, subject and
// its attachments, each as its content type and the text pdftotext reads; PDFCorrectos tells
// whether qpdf --check passed every attachment. Carpeta takes the files written on the way.
struct TCorreoLeido
{
    QString Para, Asunto;
    QStringList Adjuntos;
    bool PDFCorrectos = true;
};
inline QList<TCorreoLeido> LeerCorreos(const TServidorSMTP& Servidor, const QString& Carpeta)
{
    const QString script = QStringLiteral(
        "import email,email.policy,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "print(m['To'])\n"
        "print(m['Subject'])\n"
        "for i,p in enumerate(m.iter_attachments()):\n"
        " open(sys.argv[2]+str(i)+'.pdf','wb').write(p.get_payload(decode=True))\n"
        " print(p.get_content_type())\n");
    QList<TCorreoLeido> r;
    const auto mensajes = Servidor.Mensajes();
    for (int n = 0; n < mensajes.size(); ++n) {
        const QString crudo = Carpeta + QStringLiteral("/crudo%1.eml").arg(n);
        QFile f(crudo);
        if (f.open(QIODevice::WriteOnly))
            f.write(mensajes[n][QStringLiteral("datos")].toString().toUtf8());
        f.close();
        const QString prefijo = Carpeta + QStringLiteral("/adjunto%1_").arg(n);
        const QStringList salida =
            QString::fromUtf8(EjecutarHerramienta(kPython, {QStringLiteral("-c"), script, crudo, prefijo}).Salida)
                .trimmed()
                .split(QLatin1Char('\n'));
        TCorreoLeido c{salida.value(0), salida.value(1), {}};
        for (int a = 0; a + 2 < salida.size(); ++a) {
            const QString pdf = prefijo + QString::number(a) + QStringLiteral(".pdf");
            c.PDFCorrectos = c.PDFCorrectos && EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).Codigo == 0;
            c.Adjuntos << salida[a + 2] + QLatin1Char(' ') +
                              QString::fromUtf8(
                                  EjecutarHerramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).Salida);
        }
        r << c;
    }
    return r;
}

// Whether the system's Python has the SMTP server module.
inline bool HayAiosmtpd()
{
    return EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")})
               .Codigo == 0;
}

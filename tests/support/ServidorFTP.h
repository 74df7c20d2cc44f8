#pragma once
// The loopback FTP server of servidor_ftp.py (pyftpdlib) over a folder the test makes, with the
// commands it received. The server runs until the object is destroyed; every wait is bounded.

#include "support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <memory>

class TServidorFTP {
public:
    int Puerto = 0;
    QString Usuario = QStringLiteral("buzon");
    QString Clave = QStringLiteral("clave-ftp");
    // Options of servidor_ftp.py, set before Iniciar: "sin-mlsd", "tls=CERT,KEY".
    QStringList Opciones;

    ~TServidorFTP()
    {
        if (!m_proceso)
            return;
        m_proceso->closeWriteChannel();
        if (!m_proceso->waitForFinished(5000)) {
            m_proceso->kill();
            m_proceso->waitForFinished(5000);
        }
    }

    // Whether the system's Python has the server module (and, for a TLS server, pyOpenSSL).
    // Every test that starts a server asks: Python is started for the answer once a process.
    static bool Disponible(bool ConTLS = false)
    {
        if (ConTLS) {
            static const bool conTLS = ModulosPython(QStringLiteral("import pyftpdlib, OpenSSL"));
            return conTLS;
        }
        static const bool solo = ModulosPython(QStringLiteral("import pyftpdlib"));
        return solo;
    }

    // Starts the server (at most a minute: a loaded machine may take seconds to start Python).
    bool Iniciar()
    {
        QTcpServer libre;
        libre.listen(QHostAddress::LocalHost, 0);
        Puerto = libre.serverPort();
        libre.close();
        m_proceso = std::make_unique<QProcess>();
        m_proceso->setProcessChannelMode(QProcess::MergedChannels);
        m_proceso->setStandardOutputFile(m_salida.File(QStringLiteral("salida.txt")));
        m_proceso->start(QStringLiteral("/usr/bin/python3"),
                         QStringList{QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/servidor_ftp.py"),
                                     QString::number(Puerto),
                          m_raiz.Path(), Usuario, Clave, m_salida.File(QStringLiteral("extra.txt"))} +
                             Opciones);
        if (!m_proceso->waitForStarted(60000))
            return false;
        QDeadlineTimer plazo(60000);
        while (!plazo.hasExpired() && m_proceso->state() == QProcess::Running) {
            if (Salida().contains("LISTO"))
                return true;
            m_proceso->waitForFinished(50);
        }
        return false;
    }
    // A path inside the server's root (the user's home).
    QString Ruta(const QString& Relativa) const { return m_raiz.File(Relativa); }
    void Escribir(const QString& Relativa, const QByteArray& Datos) const
    {
        const QString ruta = Ruta(Relativa);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(Datos);
    }
    QByteArray Leer(const QString& Relativa) const
    {
        QFile f(Ruta(Relativa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Names added to every listing from now on (one a line, as bytes).
    void NombresExtra(const QByteArray& Lineas) const
    {
        QFile f(m_salida.File(QStringLiteral("extra.txt")));
        if (f.open(QIODevice::WriteOnly))
            f.write(Lineas);
    }
    // The next N transfers (RETR or STOR of any name) are refused with 550.
    void FallosProgramados(int N) const
    {
        QFile f(m_salida.File(QStringLiteral("extra.txt.fallos")));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::number(N));
    }
    // The commands received so far ("RETR P1.EDI"), in order.
    QStringList Comandos() const
    {
        QStringList r;
        for (const QByteArray& l : Salida().split('\n'))
            if (l.startsWith("CMD "))
                r << QString::fromUtf8(l.mid(4)).trimmed();
        return r;
    }
    QByteArray Salida() const
    {
        QFile f(m_salida.File(QStringLiteral("salida.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    static bool ModulosPython(const QString& Importacion)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Importacion});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    TTempFolder m_raiz, m_salida;
    std::unique_ptr<QProcess> m_proceso;
};

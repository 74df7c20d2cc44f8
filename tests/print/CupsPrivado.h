#pragma once
// A private CUPS scheduler for the tests: its own folders, a Unix socket in them, and one raw
// queue whose backend appends every job's bytes to a file. It needs cupsd and lpadmin and runs
// its jobs as the "lp" user, so it is only available where the tests run as root.
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

class TCupsPrivado
{
public:
    // Empty when it runs; otherwise why not.
    QString Iniciar(const QString& cola)
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
        const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            return "cupsd no está instalado";
        if (geteuid() != 0)
            return "cupsd solo se puede arrancar aquí como root";
        const QString raiz = m_carpeta.Path();
        // The jobs run as "lp": it must reach the output folder.
        QFile::setPermissions(raiz, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        for (const char* d : {"spool", "cache", "state", "log", "out", "bin/backend"})
            QDir().mkpath(raiz + "/" + d);
        QFile::setPermissions(raiz + "/out", QFileDevice::Permissions(0x7777));
        for (const char* d : {"filter", "daemon", "cgi-bin", "monitor", "notifier"})
            if (QFileInfo::exists(QStringLiteral("/usr/lib/cups/") + d))
                QFile::link(QStringLiteral("/usr/lib/cups/") + d, raiz + "/bin/" + d);
        Escribir(raiz + "/cupsd.conf", "Listen " + Socket() +
                                           "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                           "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                                           "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n"
                                           "</Limit>\n</Policy>\n");
        Escribir(raiz + "/cups-files.conf",
                 "ServerRoot " + raiz + "\nServerBin " + raiz + "/bin\nRequestRoot " + raiz + "/spool\nCacheDir " +
                     raiz + "/cache\nStateDir " + raiz + "/state\nErrorLog " + raiz + "/log/error_log\nTempDir " +
                     raiz + "/spool\nUser lp\nGroup lp\n");
        const QString backend = raiz + "/bin/backend/captura";
        Escribir(backend, "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct captura \"Unknown\" \"Captura\"'; exit 0; }\n"
                          "destino=\"${DEVICE_URI#captura:}\"\n"
                          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$destino\"; else cat >> \"$destino\"; fi\n");
        QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_cupsd.start(cupsd, {"-f", "-c", raiz + "/cupsd.conf", "-s", raiz + "/cups-files.conf"});
        // A minute for each step: a loaded machine may take seconds to start a server.
        if (!m_cupsd.waitForStarted(60000))
            return "cupsd no arranca";
        const QDeadlineTimer plazo(60000);
        while (!QFileInfo::exists(Socket()) && !plazo.hasExpired())
            QThread::msleep(20);
        qputenv("CUPS_SERVER", Socket().toUtf8());
        cupsSetServer(nullptr); // libcups reads the server again, from the environment
        QProcess admin;
        admin.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        admin.start(lpadmin, {"-p", cola, "-E", "-v", "captura:" + Salida(), "-m", "raw"});
        admin.waitForFinished(60000);
        return admin.exitCode() == 0 ? QString() : "lpadmin falla: " + QString::fromUtf8(admin.readAllStandardError());
    }
    ~TCupsPrivado()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            m_cupsd.waitForFinished(5000);
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    QString Salida() const { return m_carpeta.Path() + "/out/captura.bin"; }
    // The captured bytes once `bytes` have arrived (or a minute passed).
    QByteArray Capturado(int bytes) const
    {
        QByteArray datos;
        const QDeadlineTimer plazo(60000);
        for (;;) {
            QFile f(Salida());
            if (f.open(QIODevice::ReadOnly))
                datos = f.readAll();
            if (datos.size() >= bytes || plazo.hasExpired())
                return datos;
            QThread::msleep(20);
        }
    }

private:
    QString Socket() const { return m_carpeta.Path() + "/cups.sock"; }
    static void Escribir(const QString& ruta, const QString& texto)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
    }
    TTempFolder m_carpeta;
    QProcess m_cupsd;
};

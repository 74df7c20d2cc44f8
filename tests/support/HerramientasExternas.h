#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <clocale>
#include <ostream>

// Runs an outside checker with an argument list (no shell) and returns its exit code and output.
struct TResultadoHerramienta {
    int Codigo = -1;
    QByteArray Salida;
};

inline TResultadoHerramienta EjecutarHerramienta(const QString& programa, const QStringList& args)
{
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.start(programa, args);
    TResultadoHerramienta r;
    if (!proceso.waitForStarted(10000))
        return r;
    proceso.waitForFinished(60000);
    r.Codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    r.Salida = proceso.readAllStandardOutput();
    return r;
}

// Files that a person may want to look at stay beside the test program.
inline QString CarpetaResultados()
{
    return QCoreApplication::applicationDirPath();
}

// Numbers in files must not follow the machine's locale: the tests run under a Spanish one.
inline void FijarLocaleEspanol()
{
    std::setlocale(LC_ALL, "es_ES.UTF-8") || std::setlocale(LC_ALL, "es_ES");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

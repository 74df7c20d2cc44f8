#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>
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

// The programs of a list that are not on PATH, joined for a message; empty when all are.
inline QString ProgramasQueFaltan(std::initializer_list<const char*> programas)
{
    QStringList faltan;
    for (const char* programa : programas)
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            faltan << QString::fromLatin1(programa);
    return faltan.join(QStringLiteral(", "));
}

// One policy for everything the set-up command installs (outside programs, Python modules,
// the PostgreSQL server): on a developer's machine a missing one skips the test, saying what
// to install; under CI the set-up has installed them all, so a missing one is a broken set-up
// and the test fails instead of passing unseen. Used in a test body or a fixture's SetUp (a
// derived fixture checks IsSkipped() || HasFatalFailure() after its base's SetUp).
#define TV_REQUIERE(disponible, motivo)                                                            \
    do {                                                                                           \
        if (!(disponible)) {                                                                       \
            const std::string motivoFalta = QString(motivo).toStdString();                         \
            if (!qEnvironmentVariableIsEmpty("CI"))                                                \
                FAIL() << motivoFalta << " (the set-up installs it under CI)";                     \
            GTEST_SKIP() << motivoFalta;                                                           \
        }                                                                                          \
    } while (false)

// The outside programs a test runs, by name.
#define TV_REQUIERE_PROGRAMAS(...)                                                                 \
    do {                                                                                           \
        const QString programasFaltan = ProgramasQueFaltan({__VA_ARGS__});                         \
        TV_REQUIERE(programasFaltan.isEmpty(), programasFaltan + QStringLiteral(" not installed")); \
    } while (false)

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

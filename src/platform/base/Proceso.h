#pragma once
// Starting other programs. A program and its arguments always go to the system as a list, never
// through a shell, so no argument can change what is run.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TProceso {
public:
    // Starts the program and returns at once; false when it could not be started.
    static bool IniciarDesacoplado(const QString& programa, const QStringList& argumentos,
                                   const QString& carpeta = QString(), qint64* pid = nullptr);

    // Starts the program and waits until it ends, at most `esperaMs` milliseconds (-1: without
    // limit). Returns its exit code; -1 when it could not be started, crashed, or was still
    // running at the end of the wait (it is then killed). The program's standard output goes to
    // `salida` when given, otherwise to ours; its standard input is empty.
    static int EjecutarYEsperar(const QString& programa, const QStringList& argumentos,
                                int esperaMs = -1, QByteArray* salida = nullptr,
                                const QString& carpeta = QString());

    // True when a process of that program runs on this machine (any user). The name is compared
    // without regard to case, with or without ".exe", against each process's command name and
    // the file name of its executable; a path in front of the name is ignored.
    static bool EstaEnEjecucion(const QString& nombrePrograma);

    // The names a process goes by: its command name and its executable's file name.
    struct TNombresProceso {
        QString comando;
        QString ejecutable;
    };
    static QList<TNombresProceso> ProcesosEnEjecucion();
    static bool CoincideNombre(const QString& nombrePrograma, const TNombresProceso& proceso);
};

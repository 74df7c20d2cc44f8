#pragma once
// A stand-in for an outside program that the product starts without waiting for it: a shell
// script that writes each argument it received on a line of its own, then a last line "fin".
// The test reads the arguments once that last line is there, not after a pause: a program
// started on a loaded machine may take seconds to run.
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// The script's text; it uses only shell built-ins, so PATH may hold nothing but its folder.
inline QString GuionQueAnotaArgumentos(const QString& salida)
{
    return QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                          "echo fin >> '%1'\n")
        .arg(salida);
}

// The arguments the script wrote to `salida`; empty when it did not finish within a minute.
inline QStringList ArgumentosAnotados(const QString& salida)
{
    QDeadlineTimer plazo(60000);
    for (;;) {
        QFile f(salida);
        if (f.open(QIODevice::ReadOnly)) {
            QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            lineas.removeAll(QString());
            if (lineas.value(lineas.size() - 1) == QLatin1String("fin")) {
                lineas.removeLast();
                return lineas;
            }
        }
        if (plazo.hasExpired())
            return {};
        QTest::qWait(20);
    }
}

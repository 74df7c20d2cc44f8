#pragma once
// Asks python-stdnum, the independent reference for tax identifiers and bank accounts, about a
// batch of numbers through the script referencia_stdnum.py beside this header.

#include "support/HerramientasExternas.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

class TReferenciaStdnum
{
public:
    using TPregunta = std::pair<QString, QString>; // kind, number

    // The first Python interpreter that can import stdnum (Debian's, then the one on PATH);
    // empty when none can.
    static QString Interprete()
    {
        static const QString interprete = BuscarInterprete();
        return interprete;
    }

    static QString MotivoAusencia()
    {
        return QStringLiteral("python3-stdnum is not installed (apt-get install python3-stdnum); "
                              "the checks cannot be compared with their reference");
    }

    // One answer per question, in order; nothing (after a test failure) when the script fails.
    // One process of the script answers every test of the program: starting the interpreter and
    // importing the library costs more than a test's whole batch of questions.
    static std::optional<QStringList> Preguntar(const std::vector<TPregunta>& preguntas)
    {
        QProcess* python = Proceso();
        if (!python)
            return std::nullopt;
        QByteArray entrada;
        for (const auto& [tipo, numero] : preguntas)
            entrada += (tipo + QLatin1Char('\t') + numero + QLatin1Char('\n')).toUtf8();
        python->write(entrada);
        QStringList respuestas;
        const QDeadlineTimer plazo(60000);
        while (respuestas.size() < static_cast<qsizetype>(preguntas.size())) {
            if (python->canReadLine()) {
                respuestas << QString::fromUtf8(python->readLine()).chopped(1);
                continue;
            }
            if (python->state() != QProcess::Running || plazo.hasExpired() ||
                !python->waitForReadyRead(int(std::max<qint64>(plazo.remainingTime(), 1)))) {
                // A script that fails stops answering; the next test starts it again.
                ADD_FAILURE() << "referencia_stdnum.py answered " << respuestas.size() << " of "
                              << preguntas.size()
                              << " questions: " << python->readAllStandardError().toStdString();
                Terminar();
                return std::nullopt;
            }
        }
        return respuestas;
    }

private:
    static QString BuscarInterprete()
    {
        for (const QString& candidato :
             {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess python;
            python.start(candidato,
                         {QStringLiteral("-c"),
                          QStringLiteral("import stdnum.es.nif, stdnum.iban, stdnum.eu.at_02, "
                                         "stdnum.eu.vat, stdnum.gb.vat")});
            if (python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit &&
                python.exitCode() == 0)
                return candidato;
        }
        return {};
    }

    static QProcess*& Actual()
    {
        static QProcess* proceso = nullptr;
        return proceso;
    }

    // The script's process, started on the first question (and again after a failure); it ends
    // with the application, when its input closes.
    static QProcess* Proceso()
    {
        QProcess*& proceso = Actual();
        if (proceso)
            return proceso;
        proceso = new QProcess;
        proceso->start(
            Interprete(),
            {QStringLiteral(TARVELO_SOURCE_DIR "/tests/core/data/module/referencia_stdnum.py")});
        if (!proceso->waitForStarted(60000)) {
            ADD_FAILURE() << "referencia_stdnum.py did not start: " << proceso->errorString().toStdString();
            Terminar();
            return nullptr;
        }
        static const bool fin = [] {
            qAddPostRoutine(Terminar);
            return true;
        }();
        (void)fin;
        return proceso;
    }

    static void Terminar()
    {
        QProcess*& proceso = Actual();
        if (!proceso)
            return;
        proceso->closeWriteChannel();
        if (!proceso->waitForFinished(60000)) {
            proceso->kill();
            proceso->waitForFinished(60000);
        }
        delete proceso;
        proceso = nullptr;
    }
};

// Without the reference a test cannot say anything: under CI that is a failure, elsewhere the
// test is skipped with the reason.
#define TV_REQUIERE_STDNUM()                                                                       \
    do {                                                                                           \
        TV_REQUIERE(!TReferenciaStdnum::Interprete().isEmpty(),                                    \
                    TReferenciaStdnum::MotivoAusencia());                                          \
    } while (false)

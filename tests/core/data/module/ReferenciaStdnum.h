#pragma once
// Asks python-stdnum, the independent reference for tax identifiers and bank accounts, about a
// batch of numbers through the script referencia_stdnum.py beside this header.

#include "support/HerramientasExternas.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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
    static std::optional<QStringList> Preguntar(const std::vector<TPregunta>& preguntas)
    {
        QByteArray entrada;
        for (const auto& [tipo, numero] : preguntas)
            entrada += (tipo + QLatin1Char('\t') + numero + QLatin1Char('\n')).toUtf8();
        QProcess python;
        python.start(
            Interprete(),
            {QStringLiteral(TARVELO_SOURCE_DIR "/tests/core/data/module/referencia_stdnum.py")});
        python.write(entrada);
        python.closeWriteChannel();
        if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
            python.exitCode() != 0) {
            ADD_FAILURE() << "referencia_stdnum.py failed: "
                          << python.readAllStandardError().toStdString();
            return std::nullopt;
        }
        QStringList respuestas = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
        respuestas.removeLast(); // after the last line break
        if (respuestas.size() != static_cast<qsizetype>(preguntas.size())) {
            ADD_FAILURE() << "referencia_stdnum.py answered " << respuestas.size() << " of "
                          << preguntas.size() << " questions";
            return std::nullopt;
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
};

// Without the reference a test cannot say anything: under CI that is a failure, elsewhere the
// test is skipped with the reason.
#define TV_REQUIERE_STDNUM()                                                                       \
    do {                                                                                           \
        TV_REQUIERE(!TReferenciaStdnum::Interprete().isEmpty(),                                    \
                    TReferenciaStdnum::MotivoAusencia());                                          \
    } while (false)

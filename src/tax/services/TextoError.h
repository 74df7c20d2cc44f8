#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace tributario {

// The answer of a tax-authority operation that failed: its callers look for the "Error: " prefix.
inline QString Error(const QString& motivo)
{
    return QStringLiteral("Error: ") + motivo;
}

// Adds a failure to an answer that may already hold others: "Error: a - Error: b".
inline void AnadirError(QString& resultado, const QString& motivo)
{
    resultado += (resultado.isEmpty() ? QStringLiteral("Error: ") : QStringLiteral(" - Error: ")) + motivo;
}

// An answer that is not the service's protocol (a front server's error page, a text): its HTTP
// status and the first line of its body that says something, markup left out, at most 200
// characters.
inline QString RespuestaAjena(const QString& servicio, int estadoHTTP, const QByteArray& cuerpo)
{
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    QString linea;
    for (const QString& l : QString::fromUtf8(cuerpo).replace(marca, QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        linea = l.simplified();
        if (!linea.isEmpty())
            break;
    }
    return QStringLiteral("el servicio %1 no ha dado una respuesta válida (HTTP %2)%3")
        .arg(servicio)
        .arg(estadoHTTP)
        .arg(linea.isEmpty() ? QString() : QStringLiteral(": ") + linea.left(200));
}

}  // namespace tributario

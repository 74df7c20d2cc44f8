#pragma once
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

}  // namespace tributario

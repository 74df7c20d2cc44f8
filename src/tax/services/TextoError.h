#pragma once
#include <QString>

namespace tributario {

// The answer of a tax-authority operation that failed: its callers look for the "Error: " prefix.
inline QString Error(const QString& motivo)
{
    return QStringLiteral("Error: ") + motivo;
}

}  // namespace tributario

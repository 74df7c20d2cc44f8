#pragma once
// Values of the rows the production services pass as maps of column name to value (routings,
// manufacturing orders): a text trimmed, a number, and the codes of a memo column.
#include "sales/orders/FilasDocumentoVenta.h"

#include <QRegularExpression>
#include <QStringList>

namespace FilasProduccion
{

inline QString TextoFila(const QVariantMap& Fila, const char* Campo)
{
    return TextoDocumentoVenta(Fila, QLatin1String(Campo)).trimmed();
}

inline double NumeroFila(const QVariantMap& Fila, const char* Campo)
{
    return NumeroDocumentoVenta(Fila, QLatin1String(Campo));
}

// The codes of a memo column, one per line.
inline QStringList LineasMemo(const QString& Texto)
{
    QStringList codigos;
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!l.trimmed().isEmpty())
            codigos << l.trimmed();
    return codigos;
}

} // namespace FilasProduccion

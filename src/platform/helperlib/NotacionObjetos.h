#pragma once
// The object notation of the spreadsheet texts: JSON with bare keys, any blanks between
// elements, and "\"" for a double quote inside a text.

#include <QJsonValue>
#include <QString>

namespace notacionobjetos
{
// The value the text holds; an undefined value with the reason in `error` when it is not valid.
QJsonValue Leer(const QString& texto, QString* error);
} // namespace notacionobjetos

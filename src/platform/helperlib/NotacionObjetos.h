#pragma once
// The object notation of the spreadsheet texts: JSON with bare keys, any blanks between
// elements, and inside a text "\"" for a double quote and "\\" for a backslash (a backslash
// before any other character stands for itself).

#include <QJsonValue>
#include <QString>

namespace notacionobjetos
{
// The value the text holds; an undefined value with the reason in `error` when it is not valid.
QJsonValue Leer(const QString& texto, QString* error);
} // namespace notacionobjetos

#pragma once
// FieldText's number texts written into a text the caller keeps: its own storage is reused
// when no one else holds it and it has the room (a report writes each column's value again and
// again into the same text), a new one is made otherwise. The same characters as the
// functions of the same names in Field.h, which are these written into a new text.

#include <QString>

namespace FieldText
{
void FloatToStrInto(double value, QString& text);
void IntToStrInto(qint64 value, QString& text);
void FormatFloatInto(const QString& format, double value, QString& text);
} // namespace FieldText

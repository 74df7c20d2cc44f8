#pragma once
// The text of a field's value as the user reads and edits it (grid cells, edits): the field's
// plain text, except that the empty date (30/12/1899) is no date and shows blank, and a time of
// day kept on it (the "Hora" columns) shows as the time alone. Both read back as the same value.

#include "platform/db/dataset/Field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

QString TextoUsuario(const TField& campo, const QVariant& valor);
// The same for a date of a field of that type (or one outside any field: ftDateTime).
QString TextoFechaUsuario(const QDateTime& fecha, TFieldType tipo = ftDateTime);

#pragma once
// The text of a field's value as the user reads and edits it (grid cells, edits): the field's
// plain text, except that the empty date (30/12/1899) is no date and shows blank, and a time of
// day kept on it (the "Hora" columns) shows as the time alone. Both read back as the same value.

#include <QString>
#include <QVariant>

class TField;

QString TextoUsuario(const TField& campo, const QVariant& valor);

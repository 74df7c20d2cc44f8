#pragma once
// The range boxes of the order and quote line listings, read into their parameters: a number
// box as its integer (0 when empty) and an optional date box as no date when empty.

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"

#include <QDateTime>

inline qint64 EnteroRangoListado(const TEdit* Edit)
{
    return Edit->Text().trimmed().toLongLong();
}

inline QDateTime FechaOpcionalRangoListado(const TEdit* Edit)
{
    return Edit->Text().trimmed().isEmpty() ? QDateTime() : TextoAFechaHora(Edit->Text());
}

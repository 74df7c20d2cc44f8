#pragma once
// What the XPO binding adds by hand to its generated records: the label's address in the
// answer's body.

#include "SerXPO.h"

#include <QString>

namespace SerXPO
{
// The web address of the label (a PDF) that `Cuerpo` begins with: the text before the first
// "<" (all of it when there is none), without surrounding blanks.
QString DireccionEtiqueta(const QString& cuerpo);
} // namespace SerXPO

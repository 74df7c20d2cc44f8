/*
 * Keeps the text before the first tag; an empty body gives an empty address.
 */
#include "SerXPOEtiqueta.h"

namespace SerXPO
{
QString DireccionEtiqueta(const QString& cuerpo)
{
    const qsizetype marca = cuerpo.indexOf(QLatin1Char('<'));
    return (marca < 0 ? cuerpo : cuerpo.left(marca)).trimmed();
}
} // namespace SerXPO

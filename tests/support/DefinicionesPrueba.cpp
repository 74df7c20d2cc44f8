/*
 * Gives tests their definitions folder, a path fixed at compile time by a macro.
 */
#include "support/DefinicionesPrueba.h"

QString CarpetaDefinicionesPrueba()
{
    return QStringLiteral(TARVELO_DEFINICIONES_PRUEBA);
}

/*
 * Maps the text "TfPRODOFAR" to its window class, so callers need just the name.
 */
#include "production/core/windows/RegistroOperacionesCurso.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/TfPRODOFAR.h"

void RegistrarOperacionesCurso()
{
    RegistrarClaseVentana<TfPRODOFAR>(QStringLiteral("TfPRODOFAR"));
}

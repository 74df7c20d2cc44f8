/*
 * Maps the text "TfPRODLDOF" to its window class, so callers need just the name.
 */
#include "production/core/windows/RegistroDocumentosOrden.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/TfPRODLDOF.h"

void RegistrarDocumentosOrden()
{
    RegistrarClaseVentana<TfPRODLDOF>(QStringLiteral("TfPRODLDOF"));
}

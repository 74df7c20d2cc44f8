#include "sales/quotes/windows/RegistroVentanasOfertas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"
#include "sales/quotes/windows/TfOCLIOFER.h"

void RegistrarVentanasOfertas()
{
    RegistrarClaseVentana<TfOCLIOFER>(QStringLiteral("TfOCLIOFER"));
    RegistrarClaseVentana<TfOCLIMAUX>(QStringLiteral("TfOCLIMAUX"));
    RegistrarClaseVentana<TfOCLILDOF>(QStringLiteral("TfOCLILDOF"));
}

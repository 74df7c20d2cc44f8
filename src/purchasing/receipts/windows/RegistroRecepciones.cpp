#include "purchasing/receipts/windows/RegistroRecepciones.h"

#include "core/shell/framework/RegistroClases.h"
#include "purchasing/receipts/windows/TfCCOMCREC.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"
#include "purchasing/receipts/windows/TfCCOMLDRE.h"

void RegistrarRecepciones()
{
    RegistrarClaseVentana<TfCCOMRECE>(QStringLiteral("TfCCOMRECE"));
    RegistrarClaseVentana<TfCCOMLETI>(QStringLiteral("TfCCOMLETI"));
    RegistrarClaseVentana<TfCCOMLDRE>(QStringLiteral("TfCCOMLDRE"));
    RegistrarClaseVentana<TfCCOMCREC>(QStringLiteral("TfCCOMCREC"));
}

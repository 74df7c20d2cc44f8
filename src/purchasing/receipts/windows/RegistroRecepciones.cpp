#include "purchasing/receipts/windows/RegistroRecepciones.h"

#include "core/shell/framework/RegistroClases.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "purchasing/receipts/windows/TfCCOMLETI.h"

void RegistrarRecepciones()
{
    RegistrarClaseVentana<TfCCOMRECE>(QStringLiteral("TfCCOMRECE"));
    RegistrarClaseVentana<TfCCOMLETI>(QStringLiteral("TfCCOMLETI"));
}

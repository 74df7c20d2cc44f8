#include "sales/deliverynotes/RegistroAlbaranes.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/deliverynotes/TfFACTALBA.h"

void RegistrarAlbaranes()
{
    RegistrarClaseVentana<TfFACTALBA>(QStringLiteral("TfFACTALBA"));
}

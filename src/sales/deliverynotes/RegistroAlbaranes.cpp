#include "sales/deliverynotes/RegistroAlbaranes.h"

#include "core/shell/framework/RegistroClases.h"

void RegistrarAlbaranes()
{
}

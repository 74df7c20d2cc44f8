#include "core/dialogs/RegistroDialogos.h"

#include "core/shell/framework/RegistroClases.h"

void RegistrarDialogos()
{
}

/*
 * Calls a framework hook only when the framework form, the hook and the dialog all exist;
 * otherwise does nothing.
 */
#include "core/dialogs/PreparacionDialogos.h"

#include "core/shell/framework/TfGENEINIC.h"

void ConfigurarDialogo(QWidget* Dialogo)
{
    if (fGENEINIC && fGENEINIC->ConfigurarForm && Dialogo)
        fGENEINIC->ConfigurarForm(Dialogo);
}

void TraducirDialogo(QWidget* Dialogo)
{
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion && Dialogo)
        fGENEINIC->SetInternacionalizacion(Dialogo);
}

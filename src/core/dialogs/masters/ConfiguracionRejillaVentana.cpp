/*
 * Ties a grid's stored layout to the life of its window: it is applied at set-up and written back
 * from a wrapper around OnClose, both under the window's name.
 */
#include "core/dialogs/masters/ConfiguracionRejillaVentana.h"

#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Form.h"

void ConservarConfiguracionRejilla(TForm& Ventana, TXOQDBGrid* Rejilla)
{
    if (!ModuloDatos || !Rejilla)
        return;
    ModuloDatos->AplicarConfiguracionGrid(Ventana.Name(), Rejilla);
    // Copied before OnClose is replaced, so the window's own handler still runs, once the layout
    // is stored; a handler assigned after this call would drop the saving.
    const auto cerrar = Ventana.OnClose;
    TForm* ventana = &Ventana;
    Ventana.OnClose = [ventana, Rejilla, cerrar](QObject* Sender, TCloseAction& Accion) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(ventana->Name(), Rejilla);
        if (cerrar)
            cerrar(Sender, Accion);
    };
}

void RestaurarConfiguracionRejilla(TForm& Ventana, TXOQDBGrid* Rejilla)
{
    if (ModuloDatos && Rejilla)
        ModuloDatos->EliminarConfiguracionGrid(Ventana.Name(), Rejilla);
}

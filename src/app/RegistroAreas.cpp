#include "app/RegistroAreas.h"

#include "app/AreasRegistradas.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/masters/RegistroMaestrosGenerales.h"
#include "core/web/RegistroWeb.h"
#include "print/RegistroImpresion.h"

// The shared windows first, then every area of TARVELO_AREAS (src/CMakeLists.txt) in its
// order: app/AreasRegistradas.h is made from the areas' declarations.
void RegistrarAreas()
{
    RegistrarDialogos();
    RegistrarImpresion();
    RegistrarWeb();
    RegistrarMaestrosGenerales();
    RegistrarAreasDeclaradas();
}

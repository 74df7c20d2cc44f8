/*
 * Calls each area's registration function directly; that reference is what keeps the area's object
 * file in the link. Nothing is returned or checked here, so a new area needs both its include and
 * its call, or its classes stay out of the registry.
 */
#include "app/RegistroAreas.h"

#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/masters/RegistroMaestrosGenerales.h"
#include "print/RegistroImpresion.h"
#include "stock/RegistroAlmacen.h"
#include "stock/windows/RegistroVentanasAlmacen.h"
#include "core/web/RegistroWeb.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/engine/RegistroMotorVentas.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/masters/RegistroMaestrosVentas.h"
#include "tax/windows/RegistroServiciosTributarios.h"

// Add each area's registration function here, in the order the areas build on each other.
void RegistrarAreas()
{
    RegistrarDialogos();
    RegistrarImpresion();
    RegistrarAlmacen();
    RegistrarVentanasAlmacen();
    RegistrarWeb();
    RegistrarMaestrosVentas();
    RegistrarMotorVentas();
    RegistrarAlbaranes();
    RegistrarFacturas();
    RegistrarServiciosTributarios();
    RegistrarMaestrosGenerales();
}

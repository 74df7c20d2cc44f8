/*
 * Opens a registered window class on the record with the given key: refusals that need no window
 * come first, then the window is built, positioned through its Table1 and either shown or closed.
 */
#include "core/shell/framework/VentanaEnRegistro.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Form.h"

TForm* AbrirVentanaEnRegistro(const QString& Clase, const QString& Programa, const QVariantList& Clave,
                              QWidget* Padre)
{
    if (Clave.isEmpty() || !TRegistroClases::Instance().TieneVentana(Clase) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa)))
        return nullptr;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, Padre);
    auto* tabla = ventana ? ventana->findChild<TXOQTable*>(QStringLiteral("Table1")) : nullptr;
    // Table1 must already be open when CrearVentana returns, as nothing here opens it. FindKey
    // looks for the record and also leaves the table on it.
    if (!tabla || !tabla->Active() || !tabla->FindKey(Clave)) {
        // Not there (another company's view, a filter): nothing to show.
        if (ventana)
            ventana->Close();
        return nullptr;
    }
    ventana->show();
    return ventana;
}

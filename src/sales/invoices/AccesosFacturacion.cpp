#include "sales/invoices/AccesosFacturacion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "tax/services/TMDTicketBAI.h"

namespace
{
const QString kPrograma = QStringLiteral("Histórico de Facturas");
} // namespace

TForm* AbrirFacturaEnVentana(int NumeroFactura, bool Provisional, QWidget* Padre)
{
    if (NumeroFactura == 0 || (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kPrograma)))
        return nullptr;
    // The record window takes its table from the mode when it is created. The mode is put back
    // afterwards, so that the next invoice window opened from the menu shows final invoices.
    const QString anterior = ModoHistoricoFacturas;
    ModoHistoricoFacturas = Provisional ? QStringLiteral("Provisional") : QString();
    TForm* ventana = AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), kPrograma, {NumeroFactura}, Padre);
    ModoHistoricoFacturas = anterior;
    if (!ventana)
        MensajeAviso(QStringLiteral("¡El registro solicitado no está disponible!"));
    return ventana;
}

std::function<void()>& ComprobacionFacturasTBAIPendientes()
{
    static std::function<void()> comprobacion = [] {
        if (auto* m = qobject_cast<TMDTicketBAI*>(TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI"))))
            m->CheckFacturasTBAIPendientes();
    };
    return comprobacion;
}

void ComprobarFacturasTBAIPendientes()
{
    if (ComprobacionFacturasTBAIPendientes())
        ComprobacionFacturasTBAIPendientes()();
}

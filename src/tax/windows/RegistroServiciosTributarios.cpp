#include "tax/windows/RegistroServiciosTributarios.h"

#include "core/shell/framework/RegistroClases.h"
#include "tax/services/EnvioTrasFacturar.h"
#include "tax/services/TMDCFactura.h"
#include "tax/services/TMDSDH.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/windows/InformeEnvioTBAI.h"
#include "tax/windows/ProgresoEnvioTBAI.h"
#include "tax/windows/TfTBAISRVE.h"

void RegistrarServiciosTributarios()
{
    auto& registro = TRegistroClases::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDCFactura"),
                             [](QObject* Owner) { return new TMDCFactura(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDTicketBAI"),
                             [](QObject* Owner) { return new TMDTicketBAI(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDSDH"), [](QObject* Owner) {
        auto* m = new TMDSDH(Owner);
        m->EsVentanaPuntoVenta = [] { return EsVentanaPuntoVenta(); };
        return m;
    });
    RegistrarClaseVentana<TfTBAISRVE>(QStringLiteral("TfTBAISRVE"));
    // The main window asks the registered module; the message and the window are shown here.
    TMDTicketBAI::AvisoPendientes() = [](TMDTicketBAI& md) { return CheckFacturasTBAIPendientes(md); };
    // The sending after invoicing shows the batch sending's progress and cancel.
    TEnvioTrasFacturar::Seguimiento() = [](int Total) { return std::make_unique<TProgresoEnvioTBAI>(Total); };
}

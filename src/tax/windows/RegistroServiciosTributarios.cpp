#include "tax/windows/RegistroServiciosTributarios.h"

#include "core/shell/framework/RegistroClases.h"
#include "tax/services/TMDCFactura.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/windows/TfTBAISRVE.h"

void RegistrarServiciosTributarios()
{
    auto& registro = TRegistroClases::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDCFactura"),
                             [](QObject* Owner) { return new TMDCFactura(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDTicketBAI"),
                             [](QObject* Owner) { return new TMDTicketBAI(Owner); });
    RegistrarClaseVentana<TfTBAISRVE>(QStringLiteral("TfTBAISRVE"));
}

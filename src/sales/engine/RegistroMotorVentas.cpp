/*
 * Connects the sales engine to the program: its database functions and views, the tax services the
 * invoicing engine calls, and the factories with which the class registry builds the two data
 * modules.
 */
#include "sales/engine/RegistroMotorVentas.h"

#include "core/data/module/RegistroModulos.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/ServiciosTributariosTicketBAI.h"
#include "sales/engine/TfFACTFAC3.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TMDFacturacionExt.h"

void RegistrarMotorVentas()
{
    RegistrarObjetosServidorVentas();
    // The invoicing engine signs and sends through the TicketBAI data module.
    TfFACTFAC3::EstablecerServiciosTributariosPrograma(std::make_shared<TServiciosTributariosTicketBAI>());
    auto& registro = TRegistroModulos::Instance();
    // ModuloDatosCreate runs here because the constructor does not create the tables the module
    // reads.
    registro.RegistrarModulo(QStringLiteral("TMDFacturacion"), [](QObject* Owner) {
        auto* modulo = new TMDFacturacion(Owner);
        modulo->ModuloDatosCreate();
        return modulo;
    });
    registro.RegistrarModulo(QStringLiteral("TMDFacturacionExt"),
                             [](QObject* Owner) { return new TMDFacturacionExt(Owner); });
}

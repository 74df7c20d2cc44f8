#include "quality/windows/RegistroCalidad.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/EnlacesCalidadPedidoC.h"
#include "quality/windows/RecepcionesCalidad.h"
#include "quality/windows/TfCALICINC.h"
#include "quality/windows/TfCALIGAMA.h"
#include "quality/windows/TfCALIINSP.h"
#include "quality/windows/TfCALILCER.h"
#include "quality/windows/TfCALILDNC.h"
#include "quality/windows/TfCALILETI.h"
#include "quality/windows/TfCALILGAM.h"
#include "quality/windows/TfCALILINS.h"
#include "quality/windows/TfCALINCON.h"
#include "sales/deliverynotes/EnlacesAlbaran.h"

void RegistrarCalidad()
{
    // Opened by name from the inspection window, not from the menu.
    RegistrarClaseVentana<TfCALIGAMA>(QStringLiteral("TfCALIGAMA"));
    // Opened by name from the inspection and non-conformity windows.
    RegistrarClaseVentana<TfCALICINC>(QStringLiteral("TfCALICINC"));
    // Opened by name from the goods receipts and the non-conformity windows.
    RegistrarClaseVentana<TfCALIINSP>(QStringLiteral("TfCALIINSP"));
    // Opened by name from the inspection, receipt, purchase-order, manufacturing-order and
    // work-order windows, not from the menu.
    RegistrarClaseVentana<TfCALILINS>(QStringLiteral("TfCALILINS"));
    // Opened by name from the non-conformity window.
    RegistrarClaseVentana<TfCALILDNC>(QStringLiteral("TfCALILDNC"));
    // Opened by name from the delivery-note window's certificate button.
    RegistrarClaseVentana<TfCALILCER>(QStringLiteral("TfCALILCER"));
    // Opened by name from the inspection window's label button.
    RegistrarClaseVentana<TfCALILETI>(QStringLiteral("TfCALILETI"));
    // Opened by name from the control plan window's print button.
    RegistrarClaseVentana<TfCALILGAM>(QStringLiteral("TfCALILGAM"));
    // Opened by name from the inspection window and the non-conformity query.
    RegistrarClaseVentana<TfCALINCON>(QStringLiteral("TfCALINCON"));
    // Purchase-order lines generate and delete their inspection reports.
    TEnlacesCalidadPedidoC::Instalar();
    // Receipt lines generate, keep and delete their inspection reports.
    TRecepcionesCalidad::Instalar();
    // Receipts are inspected when they generate inspection reports, always ("SI") or on demand
    // ("OP").
    TfCCOMRECE::RecepcionesInspeccionadas() = [] {
        const TMDCalidad* calidad = MDCalidad();
        if (!calidad)
            return false;
        const QString genera = calidad->Parametros().GenerarInfInspRecepcion;
        return genera == QLatin1String("SI") || genera == QLatin1String("OP");
    };
    // A delivery note asks on its own database.
    TCalidadAlbaranes& albaranes = CalidadAlbaranes();
    albaranes.TieneInspeccionesPendientes = [](TXOQDatabase* Database, const QString& Articulo, const QString& Lote) {
        return TMDCalidad(Database).TieneInspeccionesPendientes(Articulo, Lote);
    };
    albaranes.ModoBusquedaCertificados = [](TXOQDatabase* Database) {
        return TMDCalidad(Database).Parametros().ModoBusquedaCertificados;
    };
}

/*
 * Creates the single carrier module and fills its hooks, through which it reaches the carrier
 * settings, the sales module and the label printers. The same service object then serves both the
 * module's printing hooks and the shipment window.
 */
#include "webservices/windows/RegistroServiciosWeb.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/masters/ReglasTransportista.h"
#include "webservices/ServicioTPVVirtual.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/windows/TServiciosWebTransportista.h"

#include <memory>

void RegistrarServiciosWeb()
{
    // Static, so the pointer published in MDServiciosWeb stays valid until the program ends. A
    // later call returns at the check and leaves the hooks as they are.
    static TMDServiciosWeb modulo;
    if (MDServiciosWeb)
        return;
    MDServiciosWeb = &modulo;
    modulo.Enlaces.ValorServicioWeb = &ReglasTransportista::ValorServicioWeb;
    modulo.Enlaces.ImpresoraEtiquetas = &ReglasTransportista::ImpresoraEtiquetas;
    modulo.Enlaces.Facturacion = [] {
        // A sales module on the active company's database, made again when the company changes.
        static std::unique_ptr<TMDFacturacion> facturacion;
        // Remembers which connection the sales module was built on. Without a connection the
        // answer is null; after a change the former module is destroyed, so callers must not keep
        // the pointer.
        static TXOQDatabase* de = nullptr;
        TXOQDatabase* db = TModuloDatos::ConexionDatabase(QStringLiteral("Database"));
        if (db != de) {
            facturacion = db ? std::make_unique<TMDFacturacion>(nullptr, db) : nullptr;
            de = db;
        }
        return facturacion.get();
    };
    auto servicios = std::make_shared<TServiciosWebTransportista>(modulo);
    // The captured shared pointer keeps the service object alive as long as the hook.
    modulo.Enlaces.ImprimirEtiquetaPDF = [servicios](const QString& a, const QString& i) {
        return servicios->ImprimirEtiquetaPDF(a, i);
    };
    modulo.Enlaces.ImprimirEtiquetaTexto = [servicios](const QString& t, const QString& i) {
        return servicios->ImprimirEtiquetaTexto(t, i);
    };
    modulo.Enlaces.ImprimirEtiquetaImagen = &TServiciosWebTransportista::ImprimirEtiquetaImagen;
    EstablecerServiciosTransportistaPrograma(servicios);
    InstalarServicioTPVVirtual(modulo);
}

/*
 * Fills the two payment hooks of the order area with lambdas that call the gateway's SOAP
 * services. Each settles the address, names its namespace slot and leaves the rest to one helper,
 * which builds the client, runs the exchange through EnHilo and turns an exception into false with
 * its text. The lambdas keep a reference to the module, so it must outlive their use.
 */
#include "webservices/ServicioTPVVirtual.h"

#include "platform/net/soap/ClienteSoap.h"
#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/RegistroBindingsSoap.h"
#include "webservices/soap/SerClsWSConsulta.h"
#include "webservices/soap/SerClsWSEntrada.h"

#include <functional>

namespace
{
using TLlamadaTPV = std::function<QString(const std::shared_ptr<soap::TClienteSoap>& Cliente)>;

// One call of a gateway service: its client with the namespace the settings give under the
// binding's slot, the exchange on a worker thread; false with the reason when it failed.
bool LlamarTPVVirtual(TMDServiciosWeb& Modulo, const char* Espacio, const TLlamadaTPV& Llamada,
                      QString& Respuesta, QString& Error)
{
    // The try covers the settings and the client as well as the exchange, since the hooks promise
    // a false and a text, not an exception.
    try {
        RegistrarBindingsSoap();
        auto cliente = Modulo.Enlaces.NuevoClienteSoap ? Modulo.Enlaces.NuevoClienteSoap()
                                                       : std::make_shared<soap::TClienteSoap>();
        const QString slot = QLatin1String(Espacio);
        // Read here, before the worker starts, so the database connection stays on the calling
        // thread. Without a connection or with a blank setting the client gets no namespace of its
        // own.
        if (TSqlConnection* c = Modulo.Enlaces.Conexion ? Modulo.Enlaces.Conexion() : nullptr)
            if (const QString ns = ClavesTPVVirtual::LeerValor(*c, slot).trimmed(); !ns.isEmpty())
                cliente->EspaciosNombres.insert(slot, ns);
        QString respuesta;
        // The worker fills a local that is read only once EnHilo has joined the thread; Respuesta
        // therefore changes only after a successful exchange.
        TMDServiciosWeb::EnHilo([&] { respuesta = Llamada(cliente); });
        Respuesta = respuesta;
        return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

QString DireccionO(const QString& Direccion, const QString& PorDefecto)
{
    return Direccion.trimmed().isEmpty() ? PorDefecto : Direccion.trimmed();
}
} // namespace

void InstalarServicioTPVVirtual(TMDServiciosWeb& Modulo)
{
    TServicioTPVVirtual& servicio = TEnlacesPagoPedido::Servicio();
    servicio.trataPeticion = [&Modulo](const QString& Direccion, const QString& datoEntrada,
                                       QString& Respuesta, QString& Error) {
        const QString direccion =
            DireccionO(Direccion, ClavesTPVVirtual::DireccionEntradaPorDefecto());
        // The inner lambda holds the hook's arguments by reference, which works because the call
        // returns only after the worker has finished.
        return LlamarTPVVirtual(
            Modulo, ClavesTPVVirtual::kEspacioEntrada,
            [&](const std::shared_ptr<soap::TClienteSoap>& Cliente) {
                return SerClsWSEntrada::GetSerClsWSEntrada(false, direccion, Cliente)
                    .trataPeticion(datoEntrada);
            },
            Respuesta, Error);
    };
    servicio.consultaOperaciones = [&Modulo](const QString& Direccion, const QString& cadenaXML,
                                             QString& Respuesta, QString& Error) {
        const QString direccion =
            DireccionO(Direccion, ClavesTPVVirtual::DireccionConsultasPorDefecto());
        return LlamarTPVVirtual(
            Modulo, ClavesTPVVirtual::kEspacioConsultas,
            [&](const std::shared_ptr<soap::TClienteSoap>& Cliente) {
                return SerClsWSConsulta::GetSerClsWSConsulta(false, direccion, Cliente)
                    .consultaOperaciones(cadenaXML);
            },
            Respuesta, Error);
    };
}

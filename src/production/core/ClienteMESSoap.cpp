/*
 * Sends one row to the MES through the web-service module and turns the module's result into the
 * answer type the export works with. The constructor registers the SOAP bindings before a row can
 * be sent, and the transport client it keeps goes along with every call.
 */
#include "production/core/ClienteMESSoap.h"

#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/RegistroBindingsSoap.h"

TClienteMESSoap::TClienteMESSoap(std::shared_ptr<soap::TClienteSoap> Cliente)
    : m_cliente(std::move(Cliente))
{
    RegistrarBindingsSoap();
}

TRespuestaMES TClienteMESSoap::GrabarDatosMES(const TConfiguracionMES& Configuracion,
                                              const QString& NombreTabla,
                                              const TColumnasMES& Columnas)
{
    // The row service needs nothing of the program: a module of its own where none is made.
    TMDServiciosWeb propio;
    TMDServiciosWeb& modulo = MDServiciosWeb ? *MDServiciosWeb : propio;
    const TResultadoMES r =
        modulo.GrabarFilaMES(Configuracion.Texto, NombreTabla, Columnas, m_cliente);
    switch (r.Estado) {
    case TResultadoMES::Aceptado:
        return {TRespuestaMES::Aceptado, QString()};
    case TResultadoMES::Rechazado:
        return {TRespuestaMES::Rechazado, r.Texto};
    case TResultadoMES::Fallo:
        // A failure, like a state outside the three cases, ends in the return below with the
        // module's text.
        break;
    }
    return {TRespuestaMES::Fallo, r.Texto};
}

#include "production/core/ClienteMESSoap.h"

#include "webservices/soap/ClienteMES.h"
#include "webservices/soap/RegistroBindingsSoap.h"

TClienteMESSoap::TClienteMESSoap(std::shared_ptr<soap::TClienteSoap> Cliente) : m_cliente(std::move(Cliente))
{
    RegistrarBindingsSoap();
}

TRespuestaMES TClienteMESSoap::GrabarDatosMES(const TConfiguracionMES& Configuracion, const QString& NombreTabla,
                                              const TColumnasMES& Columnas)
{
    const TDestinoMES destino{Configuracion.Url, Configuracion.Usuario, Configuracion.Company,
                              Configuracion.LogActivado};
    try {
        const QString respuesta = ::GrabarDatosMES(destino, NombreTabla, Columnas, m_cliente);
        if (respuesta.isEmpty())
            return {TRespuestaMES::Aceptado, QString()};
        return {TRespuestaMES::Rechazado, respuesta};
    } catch (const std::exception& e) {
        return {TRespuestaMES::Fallo, QStringLiteral("Error: ") + QString::fromUtf8(e.what())};
    }
}

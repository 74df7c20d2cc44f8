// DHL Parcel over REST: a token for the user before each request, one create that answers the
// tracking and the label, cancellation by GET. The service wants 5 s before each request.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "webservices/TransportistasREST.h"

#include <stdexcept>

namespace dhlparcel
{
const QString kError = QStringLiteral("Error: ");
} // namespace dhlparcel

void TMDServiciosWeb::ObtenerDatosEnvioDHLParcel(const QString& Etiqueta, int NumeroAlbaran,
                                                 nlohmann::ordered_json& Doc)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    auto t = [](const QString& s) { return s.toStdString(); };
    Doc["Customer"] = t(e("CodigoCliente").isEmpty() ? e("Customer") : e("CodigoCliente"));
    Doc["Receiver"] = {{"Name", t(d.Destinatario_Nombre)},
                       {"Address", t(d.Destinatario_Direccion)},
                       {"City", t(d.Destinatario_Poblacion)},
                       {"PostalCode", t(d.Destinatario_CodigoPostal)},
                       {"Country", t(d.Destinatario_CodigoPais)}};
    Doc["Sender"] = {{"Name", t(d.Emisor_Nombre)},
                     {"Address", t(d.Emisor_Direccion)},
                     {"City", t(d.Emisor_Poblacion)},
                     {"PostalCode", t(d.Emisor_CodigoPostal)}};
    Doc["Reference"] = t(QString::number(NumeroAlbaran));
    Doc["Quantity"] = transportistasrest::EnteroAjuste(e("NumeroBultos"), d.Bultos, "NumeroBultos");
    // "," or "." is the decimal mark of a configured weight: "12.5" is not 125.
    Doc["Weight"] = e("Peso").isEmpty() ? d.Peso : PesoConfigurado(e("Peso"));
    Doc["CODExpenses"] = t(transportistasrest::Portes(e("TipoPortes"), d.TipoPortes));
    Doc["Incoterms"] = t(e("Incoterms").isEmpty() ? d.Incoterms : e("Incoterms"));
    Doc["Format"] = t(e("TipoEtiqueta"));
}

QString TMDServiciosWeb::GenerarExpedicionDHLParcel(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    nlohmann::ordered_json envio = nlohmann::ordered_json::object();
    ObtenerDatosEnvioDHLParcel(Etiqueta, NumeroAlbaran, envio);
    QString id;
    try {
        PrepararLog(Cfg, QStringLiteral("DHLParcel"), QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
        RegistrarEnvioServicioWeb(QString::fromUtf8(CuerpoREST(envio)));
        QString resultado;
        const QString token = TokenDHLParcel(Cfg, resultado);
        if (token.isEmpty())
            return resultado;
        const auto alta = PeticionRESTPost(Valor(Cfg, QStringLiteral("URL")), token, {}, envio);
        QByteArray etiqueta;
        resultado = LeerAltaDHLParcel(alta, id, etiqueta);
        if (!resultado.isEmpty()) {
            id.clear();
            return resultado;
        }
        RegistrarRespuestaServicioWeb(alta.StringContent);
        ReiniciarLogServicioWeb();
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // Accepted: recorded before the label is stored, so that no failure can lose it.
        MarcarRegistrada(NumeroAlbaran, id);
        if (etiqueta.isEmpty())
            return dhlparcel::kError + QStringLiteral("DHL Parcel no ha devuelto la etiqueta de la expedición ") + id;
        const bool pdf = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta) == QLatin1String("PDF");
        const QString fallo = GuardarEImprimirEtiqueta(
            NumeroAlbaran, Cfg, etiqueta, QStringLiteral("Etiqueta-") + id, pdf ? QStringLiteral(".PDF") : QStringLiteral(".TXT"),
            pdf ? QStringLiteral("PDF") : QStringLiteral("TXT"), QStringLiteral("EtiquetaDHLParcel"), impresora);
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(dhlparcel::kError + fallo, id);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, id);
    }
}

QString TMDServiciosWeb::EliminarExpedicionDHLParcel(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        QString resultado;
        const QString token = TokenDHLParcel(Cfg, resultado);
        if (token.isEmpty())
            return resultado;
        const auto r = PeticionRESTGet(Valor(Cfg, QStringLiteral("URL")) + QStringLiteral("?Year=0&Tracking=") +
                                           transportistasrest::EnDireccion(IdEnvio) + QStringLiteral("&Action=DELETE"),
                                       token);
        if (r.StatusCode != 200)
            return ErrorDHLParcel(r);
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return dhlparcel::kError + QString::fromUtf8(e.what());
    }
}

// LOGISTICA: one JSON service whose requests carry the provider's code and a SHA-1 checksum of
// the request and the access key (the key itself is never sent). A create may answer several
// expeditions, each with its label, and a document of all labels.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "webservices/TransportistasREST.h"

#include <QRegularExpression>

#include <stdexcept>

namespace logistica
{
using json = nlohmann::ordered_json;
const QString kError = QStringLiteral("Error: ");

json Cabecera(const QString& Usuario, int Bultos, int Tipo, const QString& Clave)
{
    json c;
    c["ProviderCode"] = Usuario.toStdString();
    c["CheckSum"] = TMDServiciosWeb::HashSHA1Texto(Usuario + QString::number(Bultos) + QString::number(Tipo) + Clave)
                        .toStdString();
    c["RequestType"] = Tipo;
    return c;
}

// The service number exactly as written, as a JSON number.
json Numero(const QString& Texto, const char* Nombre)
{
    const json n = json::parse(Texto.trimmed().toStdString(), nullptr, false);
    if (n.is_discarded() || !n.is_number())
        throw std::runtime_error(
            QStringLiteral("El valor de %1 no es un número: %2").arg(QLatin1String(Nombre), Texto).toStdString());
    return n;
}
} // namespace logistica

void TMDServiciosWeb::ObtenerDatosEnvioLOGISTICA(const QString& Etiqueta, const QString& ProviderCode,
                                                 int NumeroAlbaran, const QString& ClaveAcceso,
                                                 nlohmann::ordered_json& Doc)
{
    TMDServiciosWeb_DatosExpedicion d;
    DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    auto t = [](const QString& s) { return s.toStdString(); };

    // The checksum counts the note's packages even when the settings give another number.
    logistica::json cabecera = logistica::Cabecera(ProviderCode, d.Bultos, 1, ClaveAcceso);
    cabecera["NeedLabels"] = true;
    logistica::json x;
    x["ClientDestination"] = {{"ExternalCode", t(QString::number(d.Destinatario_CodigoCliente))},
                              {"CIF", t(d.Destinatario_CIF)},
                              {"Name", t(d.Destinatario_Nombre)},
                              {"CP", t(d.Destinatario_CodigoPostal)},
                              {"Town", t(d.Destinatario_Poblacion)},
                              {"Address", t(d.Destinatario_Direccion)},
                              {"Country", t(d.Destinatario_CodigoPais)}};
    x["PickupDate"] = t(d.FechaTransporte.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                        d.HoraTransporte.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(".000"));
    x["Schedule"] = logistica::Numero(e("TipoServicio"), "TipoServicio");
    x["PortType"] = t(transportistasrest::Portes(e("TipoPortes"), d.TipoPortes));
    x["Packages"] = transportistasrest::EnteroAjuste(e("NumeroBultos"), d.Bultos, "NumeroBultos");
    x["Reference"] = t(QString::number(NumeroAlbaran));
    // "," or "." is the decimal mark of a configured weight: "12.5" is not 125.
    x["Kilos"] = e("Peso").isEmpty() ? d.Peso : PesoConfigurado(e("Peso"));
    x["Material"] = 1;
    Doc["Header"] = cabecera;
    Doc["Expeditions"] = logistica::json::array({x});
}

QString TMDServiciosWeb::GenerarExpedicionLOGISTICA(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    nlohmann::ordered_json envio = nlohmann::ordered_json::object();
    ObtenerDatosEnvioLOGISTICA(Etiqueta, Valor(Cfg, QStringLiteral("Usuario")), NumeroAlbaran,
                               Valor(Cfg, QStringLiteral("ClaveAcceso")), envio);
    QString id;
    try {
        PrepararLog(Cfg, QStringLiteral("LOGISTICA"), QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
        RegistrarEnvioServicioWeb(QString::fromUtf8(CuerpoREST(envio)));
        const auto r = PeticionRESTPost(Valor(Cfg, QStringLiteral("URL")), {}, {}, envio);
        RegistrarRespuestaServicioWeb(r.StringContent);
        ReiniciarLogServicioWeb();
        TMDServiciosWeb_RespuestaLOGISTICA respuesta;
        const QString resultado = LeerRespuestaLOGISTICA(r, respuesta);
        if (!resultado.isEmpty())
            return resultado;
        // Every expedition's id is kept, one a line, so that all of them can be cancelled.
        QStringList ids;
        for (const auto& x : respuesta.Expediciones)
            ids << x.Id;
        if (!ids.isEmpty()) {
            id = ids.last();
            MarcarRegistrada(NumeroAlbaran, id, ids.join(QStringLiteral("\r\n")));
        }
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        auto guardar = [&](int Posicion, const QString& Id, const QByteArray& Pdf) {
            return GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, Pdf,
                                            QString::number(Posicion) + QStringLiteral("Etiqueta-") + Id,
                                            QStringLiteral(".PDF"), QStringLiteral("PDF"),
                                            QStringLiteral("EtiquetaLOGISTICA") + QString::number(Posicion), impresora);
        };
        QString fallo;
        for (int i = 0; fallo.isEmpty() && i < int(respuesta.Expediciones.size()); ++i)
            if (respuesta.Expediciones[i].ConEtiqueta)
                fallo = guardar(i, respuesta.Expediciones[i].Id, respuesta.Expediciones[i].Etiqueta);
        if (fallo.isEmpty() && respuesta.ConTodas)
            fallo = guardar(int(respuesta.Expediciones.size()), id, respuesta.Todas);
        if (!fallo.isEmpty())
            return id.isEmpty() ? logistica::kError + fallo : ErrorTrasRegistro(logistica::kError + fallo, id);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, id);
    }
}

QString TMDServiciosWeb::EliminarExpedicionLOGISTICA(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        QStringList ids = LeerTexto(QStringLiteral("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                    {NumeroAlbaran})
                              .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        if (!ids.contains(IdEnvio))
            ids = QStringList{IdEnvio};
        nlohmann::ordered_json peticion;
        peticion["Header"] = logistica::Cabecera(Valor(Cfg, QStringLiteral("Usuario")), 0, 2,
                                                 Valor(Cfg, QStringLiteral("ClaveAcceso")));
        peticion["Expeditions"] = nlohmann::ordered_json::array();
        for (const QString& id : ids)
        {
            nlohmann::ordered_json x;
            x["ExpeditionId"] = id.toStdString();
            peticion["Expeditions"].push_back(x);
        }
        const auto r = PeticionRESTPost(Valor(Cfg, QStringLiteral("URL")), {}, {}, peticion);
        TMDServiciosWeb_RespuestaLOGISTICA respuesta;
        const QString resultado = LeerRespuestaLOGISTICA(r, respuesta);
        if (!resultado.isEmpty())
            return resultado;
        for (const QString& id : ids)
            LimpiarExpedicion(NumeroAlbaran, id, true);
        return {};
    } catch (const std::exception& e) {
        return logistica::kError + QString::fromUtf8(e.what());
    }
}

// SEUR over its REST interface: a password-grant token asked before every operation, the
// shipment as JSON, its labels fetched once the shipment is recorded, cancellation by codes.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "webservices/TransportistasREST.h"

#include <stdexcept>

namespace seurrest
{
using json = nlohmann::ordered_json;
const QString kError = QStringLiteral("Error: ");

// The JSON library expects UTF-8 in its strings, and toStdString delivers exactly that, so
// accented names and streets pass through here before entering a document.
std::string T(const QString& Texto)
{
    return Texto.toStdString();
}

// Leaves the member out altogether when the value is empty, so an unset key produces no
// "incoterms" at all instead of an "incoterms" with an empty text.
void SiHay(json& Objeto, const char* Miembro, const QString& Valor)
{
    if (!Valor.isEmpty())
        Objeto[Miembro] = T(Valor);
}
} // namespace seurrest

void TMDServiciosWeb::ObtenerDatosEnvioSEUR_REST(const QString& Etiqueta, int NumeroAlbaran, nlohmann::ordered_json& Doc)
{
    using seurrest::T;
    TMDServiciosWeb_DatosExpedicion d;
    ObtenerDatosExpedicionAlbaran(NumeroAlbaran, d, {});
    // Reads from Etiqueta, the settings that come with the note. The methods further down read
    // theirs from Cfg through Valor, so a key must be looked for in the right one of the two.
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString numero = QString::number(NumeroAlbaran);

    seurrest::SiHay(Doc, "serviceCode", e("TipoServicio"));
    seurrest::SiHay(Doc, "productCode", e("CodigoProducto"));
    Doc["ref"] = T(numero);
    // The note's setting, when given, is the payment kind itself: it too becomes "D" or "P".
    Doc["paymentType"] = T(transportistasrest::Portes({}, e("TipoPortes").isEmpty() ? d.TipoPortes : e("TipoPortes")));
    seurrest::SiHay(Doc, "incoterms", e("Incoterms"));

    // The account of international shipments serves a country whose ISO code is not Spain's.
    const QString iso = LeerTexto(QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"),
                                  {d.Destinatario_CodigoPais}).trimmed();
    // An empty ISO code, as when the country has no row in PAIS, counts as national: "FR" selects
    // CCCInternacional, while "ES" and "" select CCCNacional.
    const bool internacional = !iso.isEmpty() && iso != QLatin1String("ES");
    seurrest::json emisor;
    emisor["name"] = T(d.Emisor_Nombre);
    emisor["idNumber"] = T(d.Emisor_CIF);
    emisor["phone"] = T(d.Emisor_Telefono);
    emisor["email"] = T(d.Emisor_Email);
    emisor["contactName"] = T(d.Emisor_PersonaContacto);
    emisor["ccc"] = T(e(internacional ? "CCCInternacional" : "CCCNacional"));
    // A braced list whose elements are all pairs starting with a text becomes a JSON object, not
    // an array. An element of any other shape would turn the whole address into nested arrays.
    emisor["address"] = {{"streetName", T(d.Emisor_Direccion)},
                         {"cityName", T(d.Emisor_Poblacion)},
                         {"postalCode", T(d.Emisor_CodigoPostal)},
                         {"country", "ES"}};
    Doc["sender"] = emisor;

    // The field may hold several addresses separated by ";" and the receiver takes a single one:
    // "uno;dos" leaves "uno".
    QString email = d.Destinatario_Email;
    if (email.contains(QLatin1Char(';')))
        email = email.section(QLatin1Char(';'), 0, 0);
    email.remove(QLatin1Char('-'));
    seurrest::json receptor;
    receptor["name"] = T(d.Destinatario_Nombre);
    receptor["idNumber"] = T(d.Destinatario_CIF);
    receptor["phone"] = T(transportistasrest::PrimerTelefono(d.Destinatario_Telefono, false));
    receptor["email"] = T(email);
    receptor["contactName"] = T(d.Destinatario_PersonaContacto);
    receptor["address"] = {{"streetName", T(d.Destinatario_Direccion)},
                           {"cityName", T(d.Destinatario_Poblacion)},
                           {"postalCode", T(d.Destinatario_CodigoPostal)},
                           {"country", T(d.Destinatario_CodigoPais)}};
    Doc["receiver"] = receptor;

    const int bultos = std::max(d.Bultos, 1);
    // The note keeps the total weight, and each parcel gets an equal share: 12 over 3 packages
    // gives 4.0 each. Without packages or without a weight every parcel goes as 1.0, which also
    // avoids dividing by zero.
    const double peso = d.Bultos >= 1 && d.Peso > 0 ? d.Peso / d.Bultos : 1.0;
    seurrest::json parcels = seurrest::json::array();
    for (int k = 1; k <= bultos; ++k) {
        seurrest::json p;
        p["weight"] = peso;
        p["width"] = 0;
        p["height"] = 0;
        p["length"] = 0;
        // Numbered from 1 to tell the parcels of one note apart: note 1234 with two packages gives
        // "1234-1" and "1234-2".
        p["packReference"] = T(numero + QLatin1Char('-') + QString::number(k));
        parcels.push_back(p);
    }
    Doc["parcels"] = parcels;
}

namespace seurrest
{
// The password grant, every value form-encoded: a "&" or "=" in a password stays its own.
QByteArray FormularioToken(const std::function<QString(const char*)>& Valor)
{
    using transportistasrest::EnFormulario;
    // The names in the configuration are not those of the form: Usuario travels as username,
    // ClaveAcceso as password, ClientId as client_id and ClientSecret as client_secret. Only
    // grant_type is called the same on both sides.
    return "grant_type=" + EnFormulario(Valor("grant_type")) + "&username=" + EnFormulario(Valor("Usuario")) +
           "&password=" + EnFormulario(Valor("ClaveAcceso")) + "&client_id=" + EnFormulario(Valor("ClientId")) +
           "&client_secret=" + EnFormulario(Valor("ClientSecret"));
}
} // namespace seurrest

// Returns an empty text on success and the error otherwise. Up to MarcarRegistrada a failure means
// that nothing was recorded; after it, errors go through ErrorTrasRegistro together with the code,
// because the shipment already exists at the carrier.
QString TMDServiciosWeb::GenerarExpedicionSEUR_REST(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    nlohmann::ordered_json envio = nlohmann::ordered_json::object();
    // Built before the try, so an exception thrown while the note's data is read reaches the
    // caller instead of becoming an error text.
    ObtenerDatosEnvioSEUR_REST(Etiqueta, NumeroAlbaran, envio);
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    // Declared outside the try so that the catch can see it: empty while SEUR has not accepted the
    // shipment, its code from then on.
    QString id;
    try {
        PrepararLog(Cfg, QStringLiteral("SEUR"), QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
        RegistrarEnvioServicioWeb(QString::fromUtf8(CuerpoREST(envio)));
        QString resultado;
        // The third argument stays empty because the client's identifier and secret already travel
        // inside the form. An empty token means failure, with the reason left in resultado.
        const QString token = TokenOAuth(Cfg, seurrest::FormularioToken(v), {}, resultado);
        if (token.isEmpty())
            return resultado;
        const auto alta = PeticionRESTPost(v("URLEnvios"), token, {}, envio);
        RegistrarRespuestaServicioWeb(alta.MsgError.isEmpty() ? alta.StringContent : alta.MsgError);
        ReiniciarLogServicioWeb();
        QString codigo, ecbs;
        // An empty result means accepted. The code is read into a local first, so id stays empty
        // until the answer is known to be good.
        resultado = LeerAltaSEUR_REST(alta, codigo, ecbs);
        if (!resultado.isEmpty())
            return resultado;
        id = codigo;
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // Accepted: recorded before any label is asked for.
        MarcarRegistrada(NumeroAlbaran, id, ecbs);

        const QString tipo = v("TipoEtiqueta");
        const bool pdf = tipo == QLatin1String("PDF");
        using transportistasrest::EnDireccion;
        // The code and the type are encoded because they are data placed in a query string; the
        // remaining parameters are fixed text that needs none.
        const auto r = PeticionRESTGet(v("URLEtiquetas") + QStringLiteral("?code=") + EnDireccion(id) +
                                           QStringLiteral("&type=") + EnDireccion(tipo) +
                                           QStringLiteral("&entity=EXPEDITIONS&templateType=NORMAL&outputType=LABEL"
                                                          "&qr=FALSE"),
                                       token);
        std::vector<QByteArray> etiquetas;
        resultado = LeerEtiquetasSEUR_REST(r, pdf, etiquetas);
        if (!resultado.isEmpty())
            return ErrorTrasRegistro(resultado, id);
        // Each label of the answer under its own number, so that every one can be reprinted.
        for (int i = 0; i < int(etiquetas.size()); ++i) {
            // The index goes into both the file name and the label's key. For code ABC the first
            // two labels are "0Etiqueta-ABC" with EtiquetaSEUR0 and "1Etiqueta-ABC" with
            // EtiquetaSEUR1. The first failure ends the loop, and the labels after it are neither
            // saved nor printed.
            const QString fallo = GuardarEImprimirEtiqueta(
                NumeroAlbaran, Cfg, etiquetas[i], QString::number(i) + QStringLiteral("Etiqueta-") + id,
                pdf ? QStringLiteral(".PDF") : QStringLiteral(".TXT"), pdf ? QStringLiteral("PDF") : QStringLiteral("TXT"),
                QStringLiteral("EtiquetaSEUR") + QString::number(i), impresora);
            if (!fallo.isEmpty())
                return ErrorTrasRegistro(seurrest::kError + fallo, id);
        }
        return {};
    } catch (const std::exception& e) {
        // The id tells ErrorDeAlta how far things got: it is empty if the exception came before
        // SEUR accepted the shipment.
        return ErrorDeAlta(e, id);
    }
}

QString TMDServiciosWeb::EliminarExpedicionSEUR_REST(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    nlohmann::ordered_json peticion;
    // An explicit array, so the single code still travels as a list of one.
    peticion["codes"] = nlohmann::ordered_json::array({IdEnvio.toStdString()});
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    try {
        PrepararLog(Cfg, QStringLiteral("SEUR"), QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        RegistrarEnvioServicioWeb(QString::fromUtf8(CuerpoREST(peticion)));
        QString resultado;
        const QString token = TokenOAuth(Cfg, seurrest::FormularioToken(v), {}, resultado);
        if (token.isEmpty())
            return resultado;
        const auto r = PeticionRESTPost(v("URLCancelarEnvios"), token, {}, peticion);
        RegistrarRespuestaServicioWeb(r.StringContent);
        ReiniciarLogServicioWeb();
        // Any status other than 200 leaves the note's shipment data as it was, since
        // LimpiarExpedicion runs only once the carrier has confirmed the cancellation.
        if (r.StatusCode != 200)
            return ErrorSEUR_REST(r);
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return seurrest::kError + QString::fromUtf8(e.what());
    }
}

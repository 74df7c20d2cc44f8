// UPS over its REST shipping interface: a client-credentials token for each operation, the
// shipment request, the label recovered once the tracking number is recorded, void by DELETE.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "webservices/TransportistasREST.h"

#include <map>
#include <stdexcept>

namespace ups
{
using json = nlohmann::ordered_json;
const QString kError = QStringLiteral("Error: ");

std::string T(const QString& Texto)
{
    return Texto.toStdString();
}

// An unknown code gives an empty description instead of an error, and the request still carries
// the code itself.
QString Descripcion(const std::map<QString, QString>& Tabla, const QString& Codigo)
{
    const auto i = Tabla.find(Codigo);
    return i == Tabla.end() ? QString() : i->second;
}

// The result is an array however many pieces there are: one line for a short address, and an empty
// array for an empty one.
json Lineas(const QString& Direccion)
{
    json a = json::array();
    for (const QString& l : TMDServiciosWeb::LineasDireccionUPS(Direccion))
        a.push_back(T(l));
    return a;
}

// For a code "KGS" this gives {"Code": "KGS", "Description": ""}: the description is present but
// blank.
json Unidad(const QString& Codigo)
{
    return {{"Code", T(Codigo)}, {"Description", ""}};
}

// Shared by the shipment request and the label recovery. With ConTamano false the LabelStockSize
// member is missing altogether, not sent empty.
json Etiqueta(const QString& Formato, const QString& Alto, const QString& Ancho, bool ConTamano)
{
    json e;
    e["LabelImageFormat"] = {{"Code", T(Formato)}};
    if (ConTamano)
        e["LabelStockSize"] = {{"Height", T(Alto)}, {"Width", T(Ancho)}};
    return e;
}

// Common head of both requests. The delivery note's number goes in as CustomerContext, so the
// shipment and its label recovery carry the same reference.
json Peticion(int NumeroAlbaran)
{
    return {{"RequestOption", "nonvalidate"},
            {"TransactionReference", {{"CustomerContext", T(QString::number(NumeroAlbaran))}}}};
}

// The client-credentials grant: the client's identifier and secret as Basic credentials, the
// grant type form-encoded.
QByteArray Formulario(const QString& Grant)
{
    return "grant_type=" + transportistasrest::EnFormulario(Grant);
}
} // namespace ups

QString TMDServiciosWeb::DescripcionServicioUPS(const QString& Codigo)
{
    // Built once, on the first call. The keys are texts and the leading zero counts: "03" finds
    // "Ground", "3" finds nothing.
    static const std::map<QString, QString> t = {
        {"01", "Next Day Air"},           {"02", "2nd Day Air"},
        {"03", "Ground"},                 {"07", "Express"},
        {"08", "Expedited"},              {"11", "UPS Standard"},
        {"12", "3 Day Select"},           {"13", "Next Day Air Saver"},
        {"14", "UPS Next Day Air Early"}, {"17", "UPS Worldwide Economy DDU"},
        {"54", "Express Plus"},           {"59", "2nd Day Air A.M."},
        {"65", "UPS Saver"},              {"70", "UPS Access Point Economy"},
        {"71", "UPS Worldwide Express Freight Midday"},
        {"72", "UPS Worldwide Economy DDP"},
        {"74", "UPS Express 12:00"},      {"75", "UPS Heavy Goods"},
        {"82", "UPS Today Standard"},     {"83", "UPS Today Dedicated Courier"},
        {"84", "UPS Today Intercity"},    {"85", "UPS Today Express"},
        {"86", "UPS Today Express Saver"}, {"96", "UPS Worldwide Express Freight"}};
    return ups::Descripcion(t, Codigo);
}

// Not interchangeable with the table of services, although the codes overlap: "03" is "Tube" here
// and "Ground" there, and "59" is "First Clas" here and "2nd Day Air A.M." there.
QString TMDServiciosWeb::DescripcionEmbalajeUPS(const QString& Codigo)
{
    // As UPS's table writes them, the trailing blanks and the short "First Clas" included.
    static const std::map<QString, QString> t = {
        {"01", "UPS Letter"},    {"02", "Customer Supplied Package"}, {"03", "Tube"},
        {"04", "PAK"},           {"21", "UPS Express Box"},           {"24", "UPS 25KG Box"},
        {"25", "UPS 10KG Box"},  {"30", "Pallet"},                    {"56", "Flats"},
        {"57", "Parcels"},       {"58", "BPM"},                       {"59", "First Clas"},
        {"60", "Priority"},      {"61", "Machineables "},             {"62", "Irregulars "},
        {"63", "Parcel Post"},   {"64", "BPM Parcel"},                {"65", "Media Mail"},
        {"66", "BPM Flat"},      {"67", "Standard Flat"}};
    return ups::Descripcion(t, Codigo);
}

// Cuts by position, not by words, into at most three lines of 35, 35 and 28 characters. An address
// of 80 gives lines of 35, 35 and 10; whatever lies beyond character 98 is dropped.
QStringList TMDServiciosWeb::LineasDireccionUPS(const QString& Direccion)
{
    QStringList l;
    // Beyond the end of the text mid returns an empty string, which is skipped, so a short address
    // gets no blank lines.
    for (const QString& pieza : {Direccion.mid(0, 35), Direccion.mid(35, 35), Direccion.mid(70, 28)})
        if (!pieza.isEmpty())
            l << pieza;
    return l;
}

void TMDServiciosWeb::ObtenerDatosEnvio_UPS_REST(const QString& Etiqueta, int NumeroAlbaran,
                                                 nlohmann::ordered_json& Doc)
{
    using ups::T;
    TMDServiciosWeb_DatosExpedicion d;
    ObtenerDatosExpedicionAlbaran(NumeroAlbaran, d, {});
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    // The same account serves twice: as the shipper's number and as the account billed for the
    // transport.
    const QString cuenta = e("CuentaClienteUPS");

    ups::json remitente;
    // The note's settings may replace the issuer's name, and the same key then also fills
    // CompanyDisplayableName. Without it the issuer's own name is used and that member is left
    // out.
    remitente["Name"] = T(e("NombreShipper").isEmpty() ? d.Emisor_Nombre : e("NombreShipper"));
    if (!e("NombreShipper").isEmpty())
        remitente["CompanyDisplayableName"] = T(e("NombreShipper"));
    if (!e("ContactoShipper").isEmpty())
        remitente["AttentionName"] = T(e("ContactoShipper"));
    remitente["TaxIdentificationNumber"] = T(d.Emisor_CIF);
    remitente["Phone"] = {{"Number", T(e("TelefonoShipper").isEmpty() ? d.Emisor_Telefono : e("TelefonoShipper"))},
                          {"Extension", ""}};
    remitente["ShipperNumber"] = T(cuenta);
    // Unlike the receiver's, the sender's country is fixed to "ES", and neither the name nor the
    // city is shortened.
    remitente["Address"] = {{"AddressLine", ups::Lineas(d.Emisor_Direccion)},
                            {"City", T(d.Emisor_Poblacion)},
                            {"PostalCode", T(d.Emisor_CodigoPostal)},
                            {"CountryCode", "ES"}};

    ups::json destino;
    // The receiver's texts are cut to fixed lengths, 35 for the names and 30 for the city, so a
    // long value is shortened before it is sent.
    destino["Name"] = T(d.Destinatario_Nombre.left(35));
    // Without a contact person the receiver's own name takes the place, so AttentionName is blank
    // only if both are.
    destino["AttentionName"] =
        T((d.Destinatario_PersonaContacto.isEmpty() ? d.Destinatario_Nombre : d.Destinatario_PersonaContacto).left(35));
    destino["Phone"] = {{"Number", T(transportistasrest::PrimerTelefono(d.Destinatario_Telefono, true))},
                        {"Extension", ""}};
    destino["Address"] = {
        {"AddressLine", ups::Lineas(d.Destinatario_Direccion)},
        {"City", T(d.Destinatario_Poblacion.left(30))},
        {"PostalCode", T(d.Destinatario_CodigoPostal)},
        {"CountryCode", T(d.Destinatario_CodigoPais.isEmpty() ? QStringLiteral("ES") : d.Destinatario_CodigoPais)}};

    // A single package is described and then repeated, so all the packages of a note share
    // packaging, measures and weight.
    ups::json paquete;
    paquete["Description"] = "";
    paquete["Packaging"] = {{"Code", T(e("CodigoPaquete"))}, {"Description", T(DescripcionEmbalajeUPS(e("CodigoPaquete")))}};
    paquete["Dimensions"] = {{"UnitOfMeasurement", ups::Unidad(e("UnidadMedidaPaquete"))},
                             {"Length", T(e("LargoPaquete"))},
                             {"Width", T(e("AnchoPaquete"))},
                             {"Height", T(e("AltoPaquete"))}};
    // The weight is that of one package, taken from the settings and not from the note's total:
    // with PesoPaquete "2" and three packages, each one declares "2".
    paquete["PackageWeight"] = {{"UnitOfMeasurement", ups::Unidad(e("UnidadPesoPaquete"))},
                                {"Weight", T(e("PesoPaquete"))}};
    ups::json paquetes = ups::json::array();
    // A note with no packages recorded still sends one.
    for (int i = 0; i < std::max(d.Bultos, 1); ++i)
        paquetes.push_back(paquete);

    ups::json envio;
    envio["Description"] = T(d.DescripcionMercancia.left(50));
    envio["Shipper"] = remitente;
    envio["ShipTo"] = destino;
    ups::json cargo;
    cargo["Type"] = "01";
    // Indexing a member that does not exist yet creates it, so BillShipper comes into being as an
    // object with this one assignment.
    cargo["BillShipper"]["AccountNumber"] = T(cuenta);
    // Made an array before the charge is added, so that a single charge still travels as a list.
    envio["PaymentInformation"]["ShipmentCharge"] = ups::json::array();
    envio["PaymentInformation"]["ShipmentCharge"].push_back(cargo);
    envio["Service"] = {{"Code", T(e("TipoServicio"))}, {"Description", T(DescripcionServicioUPS(e("TipoServicio")))}};
    envio["Package"] = paquetes;

    ups::json peticion;
    peticion["Request"] = ups::Peticion(NumeroAlbaran);
    peticion["Shipment"] = envio;
    // The label size goes in the shipment request whatever the format is, while the recovery
    // request leaves it out for GIF.
    peticion["LabelSpecification"] =
        ups::Etiqueta(e("TipoEtiqueta"), e("AltoEtiquetaPulgadas"), e("AnchoEtiquetaPulgadas"), true);
    Doc["ShipmentRequest"] = peticion;
}

// Depends on the shipment being recorded already, because it reads the tracking number from the
// note's row in ALBARAN and not from a parameter.
void TMDServiciosWeb::ObtenerDatosEtiqueta_UPS_REST(const QString& Etiqueta, int NumeroAlbaran,
                                                    nlohmann::ordered_json& Doc)
{
    auto e = [&](const char* clave) { return ValorClave(QString::fromLatin1(clave), Etiqueta); };
    const QString tipo = e("TipoEtiqueta");
    ups::json peticion;
    peticion["Request"] = ups::Peticion(NumeroAlbaran);
    peticion["LabelSpecification"] = ups::Etiqueta(tipo, e("AltoEtiquetaPulgadas"), e("AnchoEtiquetaPulgadas"),
                                                   tipo != QLatin1String("GIF"));
    peticion["Translate"] = {{"LanguageCode", "spa"}, {"DialectCode", "ES"}, {"Code", "01"}};
    // Called before MarcarRegistrada, this would send whatever IdEnvio the row held until then.
    peticion["TrackingNumber"] =
        ups::T(LeerTexto(QStringLiteral("SELECT IdEnvio FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran}));
    Doc["LabelRecoveryRequest"] = peticion;
}

// Returns an empty text on success. The order matters: token, shipment, recording of the tracking
// number, and only then the label, whose request reads that number back from the database. One
// token serves both calls.
QString TMDServiciosWeb::GenerarExpedicionUPS(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    nlohmann::ordered_json envio = nlohmann::ordered_json::object();
    // Stands outside the try, so an exception from reading the note's data goes up to the caller.
    ObtenerDatosEnvio_UPS_REST(Etiqueta, NumeroAlbaran, envio);
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    QString id;
    try {
        PrepararLog(Cfg, QStringLiteral("UPS"), QStringLiteral("GenerarExpedicion_") + QString::number(NumeroAlbaran));
        RegistrarEnvioServicioWeb(QString::fromUtf8(CuerpoREST(envio)));
        QString resultado;
        // The identifier and the secret are joined with ":" as Basic credentials require and
        // passed apart from the form, which holds nothing but the grant type.
        const QString token = TokenOAuth(Cfg, ups::Formulario(v("grant_type")),
                                         (v("ClientId") + QLatin1Char(':') + v("ClientSecret")).toUtf8(), resultado);
        if (token.isEmpty())
            return resultado;
        const auto alta = PeticionRESTPost(v("URLEnvios"), token, {}, envio);
        RegistrarRespuestaServicioWeb(alta.StringContent);
        ReiniciarLogServicioWeb();
        // Fills id with the tracking number. An empty result means that UPS accepted the shipment.
        resultado = LeerAltaUPS(alta, id);
        if (!resultado.isEmpty()) {
            id.clear();
            return resultado;
        }
        // By now id is set, so if finding the printer throws, the catch below still hands the
        // tracking number to ErrorDeAlta.
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // Accepted: recorded before the label is asked for.
        MarcarRegistrada(NumeroAlbaran, id);

        nlohmann::ordered_json peticion = nlohmann::ordered_json::object();
        ObtenerDatosEtiqueta_UPS_REST(Etiqueta, NumeroAlbaran, peticion);
        QByteArray imagen;
        // From here on a failure no longer undoes anything: the shipment stays recorded, and the
        // error carries its tracking number.
        resultado = LeerEtiquetaUPS(PeticionRESTPost(v("URLEtiquetas"), token, {}, peticion), imagen);
        if (!resultado.isEmpty())
            return ErrorTrasRegistro(resultado, id);
        // Read from the same key that set the format in the request, so the extension agrees with
        // what was asked for. Anything other than exactly "GIF" is stored as .TXT.
        const bool gif = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta) == QLatin1String("GIF");
        // One image is kept for the whole shipment, so neither the name nor the key EtiquetaUPS
        // needs an index, unlike SEUR's labels.
        const QString fallo = GuardarEImprimirEtiqueta(
            NumeroAlbaran, Cfg, imagen, QStringLiteral("Etiqueta-") + id, gif ? QStringLiteral(".GIF") : QStringLiteral(".TXT"),
            gif ? QStringLiteral("GIF") : QStringLiteral("TXT"), QStringLiteral("EtiquetaUPS"), impresora);
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(ups::kError + fallo, id);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, id);
    }
}

// Returns an empty text once UPS has voided the shipment and the note has been cleared; in any
// other case the text is the error and the note is left alone.
QString TMDServiciosWeb::EliminarExpedicionUPS(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    try {
        // The tracking number is one segment of the address, whatever it holds.
        const QString url = v("URLCancelarEnvios") + QLatin1Char('/') + transportistasrest::EnDireccion(IdEnvio);
        PrepararLog(Cfg, QStringLiteral("UPS"), QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        // A DELETE sends no body here, so the address is what gets registered as the request.
        RegistrarEnvioServicioWeb(url);
        QString resultado;
        const QString token = TokenOAuth(Cfg, ups::Formulario(v("grant_type")),
                                         (v("ClientId") + QLatin1Char(':') + v("ClientSecret")).toUtf8(), resultado);
        if (token.isEmpty())
            return resultado;
        const auto r = PeticionRESTDelete(url, token);
        RegistrarRespuestaServicioWeb(r.StringContent);
        ReiniciarLogServicioWeb();
        // The note is cleared only after a 200. Clearing it earlier would lose the tracking number
        // of a shipment still alive at UPS.
        if (r.StatusCode != 200)
            return ErrorUPS(r);
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        // Also catches what LimpiarExpedicion throws, so an error text returned from here does not
        // prove that the shipment is still alive at UPS.
        return ups::kError + QString::fromUtf8(e.what());
    }
}

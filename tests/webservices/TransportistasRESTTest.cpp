// The REST carriers (SEUR REST, UPS, DHL Parcel, LOGISTICA) against a loopback fake that
// answers each path as told and keeps every request: their tokens, the JSON bodies in member
// order, the labels stored and printed, the cancellations and the refusals.
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/base/TextoArchivo.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"

#include <QDir>

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace
{
std::string B64(const char* Texto)
{
    return QByteArray(Texto).toBase64().toStdString();
}

// The member names of an object, in order.
QStringList Miembros(const json& Objeto)
{
    // The order is meaningful because json is ordered_json here: the plain nlohmann type would
    // sort the members by name, and the order checks of the bodies would say nothing about what
    // was sent.
    QStringList l;
    for (auto i = Objeto.begin(); i != Objeto.end(); ++i)
        l << QString::fromStdString(i.key());
    return l;
}
} // namespace

// Base of the four carrier fixtures. A derived SetUp calls up the chain first, then writes the
// settings of carrier 4 and the fake's usual answers; a test overwrites just the answers it wants
// to change.
class TransportistasREST : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so each level
        // has to look again before it touches a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The phone and the mail hold two entries each, with blanks and hyphens, so the tests can
        // see what is cut away: the phone becomes 944111222 and the mail ab@x.
        Ejecutar("UPDATE CLIENTE SET Telefono = ?, DirecCorreoElectronico = ?, Direccion = 'Kalea 1', "
                 "Poblacion = 'Bilbao', CodigoPostal = '48001' WHERE Codigo = 1",
                 {"944 111 222/944 333-1", "a-b@x;c@y"});
    }
    QString Enviar(const QString& Etiqueta = {})
    {
        // Puts the note back to "not shipped", so one test can send it many times. The stored
        // labels in BLOBTAB are left as they are.
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', IdEtiquetasEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        // Forgets the requests of earlier sends. The tests rely on it when they read
        // rest.A(...)[0] as the first request of the latest send, or expect an empty list after a
        // refusal.
        rest.Olvidar();
        // Returns an empty text on success and one starting with "Error: " otherwise. Etiqueta
        // carries the settings of this one shipment as name=value lines parted by CRLF, in
        // addition to those stored for the carrier.
        return modulo.EnviarExpedicionTransportista(10, 4, 0, Etiqueta);
    }
    QString IdsEtiquetas()
    {
        // One column of one row, so any separator in the result belongs to the stored value:
        // commas for SEUR, CRLF for LOGISTICA.
        return Texto("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10");
    }
    TFalsoREST rest;
};

class SEURREST : public TransportistasREST
{
protected:
    void SetUp() override
    {
        TransportistasREST::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The password and the client secret contain "=" themselves, so a setting's value must run
        // from the first "=" to the end of its line. The printer line comes last, and the log test
        // below relies on its exact text to add another setting after it.
        Transportista("ProveedorServicio=SEUR_REST\r\nURLAutenticacion=" + rest.Url("/token") +
                      "\r\ngrant_type=password\r\nUsuario=tarvelo\r\nClaveAcceso=a&b=c ñ\r\nClientId=cli\r\n"
                      "ClientSecret=s3&=\r\nURLEnvios=" + rest.Url("/envios") + "\r\nURLEtiquetas=" +
                      rest.Url("/etiquetas") + "\r\nURLCancelarEnvios=" + rest.Url("/cancelar") +
                      "\r\nTipoEtiqueta=PDF\r\nImpresora=LASER");
        rest.Respuestas["/token"] = {200, R"({"access_token":"tk1","token_type":"bearer"})"};
        // Three package codes here against two labels in the next answer: the number of labels
        // stored and printed follows the label answer, not this list.
        rest.Respuestas["/envios"] = {201, R"({"data":{"shipmentCode":"S/77","ecbs":["a","b","c"]}})"};
        rest.Respuestas["/etiquetas"] = {200, "{\"data\":[{\"pdf\":\"" + B64("%PDF-1") + "\"},{\"pdf\":\"" +
                                                   B64("%PDF-2") + "\"}]}"};
    }
    // Body of the latest shipment request. It needs a send that got as far as /envios, since
    // back() on an empty list is undefined.
    json Envio() { return rest.A("/envios").back().Json(); }
};

// Runs one shipment through its whole life: sent, refused a cancellation, then cancelled. The
// requests of all three operations stay in the fake, because only Enviar forgets them.
TEST_P(SEURREST, EnvioEtiquetasYAnulacion)
{
    EXPECT_EQ(Enviar("TipoServicio=31\r\nCCCNacional=N1\r\nCCCInternacional=I1"), "");
    // Nota joins IdEnvio and SituacionEnvio with a comma, so a note without a shipment reads as a
    // lone ",".
    EXPECT_EQ(Nota(), "S/77,Correcta");
    EXPECT_EQ(IdsEtiquetas(), "a,b,c");
    // Both labels of the answer kept, each under its own number.
    EXPECT_EQ(Etiquetas(), "EtiquetaSEUR0,0Etiqueta-S/77,PDF;EtiquetaSEUR1,1Etiqueta-S/77,PDF");
    // Each entry is kind, printer and the bytes handed over, so this also proves that the base64
    // was decoded before printing.
    EXPECT_EQ(impresos, QStringList({"PDF:LASER:%PDF-1", "PDF:LASER:%PDF-2"}));

    // The password grant form-encoded: "&", "=" and "ñ" stay inside their values.
    const auto token = rest.A("/token");
    // Fatal on purpose: the lines below index token[0], which must exist.
    ASSERT_EQ(token.size(), 1u);
    EXPECT_EQ(token[0].TipoContenido, "application/x-www-form-urlencoded");
    // The escapes are of the UTF-8 bytes, so "ñ" becomes the two bytes %C3%B1, and a blank is
    // written %20, not "+".
    EXPECT_EQ(token[0].Cuerpo, "grant_type=password&username=tarvelo&password=a%26b%3Dc%20%C3%B1&client_id=cli"
                               "&client_secret=s3%26%3D");
    EXPECT_EQ(rest.A("/envios")[0].Autorizacion, "Bearer tk1");
    // The shipment code is one value of the label query.
    EXPECT_EQ(rest.A("/etiquetas")[0].Destino, "/etiquetas?code=S%2F77&type=PDF&entity=EXPEDITIONS"
                                                 "&templateType=NORMAL&outputType=LABEL&qr=FALSE");
    const json e = Envio();
    EXPECT_EQ(Miembros(e), QStringList({"serviceCode", "ref", "paymentType", "sender", "receiver", "parcels"}));
    EXPECT_EQ(e["ref"], "10");
    EXPECT_EQ(e["paymentType"], "P");
    // The note goes to Spain, so of the two accounts given in the send the national one is used.
    EXPECT_EQ(e["sender"]["ccc"], "N1");
    EXPECT_EQ(Miembros(e["sender"]), QStringList({"name", "idNumber", "phone", "email", "contactName", "ccc", "address"}));
    EXPECT_EQ(e["receiver"]["phone"], "944111222");
    EXPECT_EQ(e["receiver"]["email"], "ab@x");
    EXPECT_EQ(e["receiver"]["address"]["country"], "ES");
    // 7.5 kg in 2 packages.
    ASSERT_EQ(e["parcels"].size(), 2u);
    // 7.5 / 2 = 3.75 for each parcel. The reference is the note number and the position counted
    // from 1, so index 1 is "10-2".
    EXPECT_EQ(e["parcels"][1].dump(), R"({"weight":3.75,"width":0,"height":0,"length":0,"packReference":"10-2"})");

    // A cancellation refused changes nothing; accepted, it clears the note and its labels.
    rest.Respuestas["/cancelar"] = {404, R"({"errors":[{"detail":"primero"},{"detail":"No existe"}]})"};
    // With several errors in the answer the text shown is the detail of the last one; "primero"
    // does not appear.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "S/77"), "Error: 404 - No existe");
    EXPECT_EQ(Nota(), "S/77,Correcta");
    rest.Respuestas["/cancelar"] = {200, "{}"};
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "S/77"), "");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
    EXPECT_EQ(rest.A("/cancelar").back().Cuerpo, R"({"codes":["S/77"]})");
    // One token for the send, one for the refused cancellation and one for the accepted one; a
    // token kept between operations would make this count drop.
    EXPECT_EQ(rest.A("/token").size(), 3u) << "a token for every operation";
}

TEST_P(SEURREST, BultosPesosYCuentaInternacional)
{
    // A note's package count and gross weight, with the parcel weights expected in the request;
    // the length of Pesos is the number of parcels.
    struct TCaso {
        int Bultos;
        double Peso;
        std::vector<double> Pesos;
    };
    // No packages gives a single parcel of weight 1, whatever the note weighs; 7.5 over 3 packages
    // gives 2.5 each; a note without weight gives 1 for each package.
    for (const TCaso& c : {TCaso{0, 7.5, {1}}, TCaso{3, 7.5, {2.5, 2.5, 2.5}}, TCaso{2, 0, {1, 1}}}) {
        Ejecutar("UPDATE ALBARAN SET NumeroBultos = ?, PesoBruto = ? WHERE NumeroAlbaran = 10", {c.Bultos, c.Peso});
        Enviar();
        const json p = Envio()["parcels"];
        ASSERT_EQ(p.size(), c.Pesos.size()) << c.Bultos;
        for (size_t k = 0; k < p.size(); ++k) {
            // Exact comparison is fine for these figures: 2.5 and 1 have exact binary forms. A
            // case such as 10 / 3 would need a tolerance.
            EXPECT_EQ(p[k]["weight"].get<double>(), c.Pesos[k]) << c.Bultos;
            EXPECT_EQ(p[k]["packReference"], "10-" + std::to_string(k + 1));
        }
    }
    // FR with a PAIS row FR/FR is international; ISO ES or no row is national.
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'FR' WHERE NumeroAlbaran = 10");
    // The freight terms come with the shipment's settings here, and they turn paymentType from "P"
    // to "D".
    const QString cuentas = "CCCNacional=N1\r\nCCCInternacional=I1\r\nTipoPortes=Debidos";
    Enviar(cuentas);
    // The note already says FR, but with no PAIS row to give its ISO code the shipment still
    // counts as national.
    EXPECT_EQ(Envio()["sender"]["ccc"], "N1");
    Ejecutar("INSERT INTO PAIS (Codigo, CodigoPaisISO) VALUES ('FR', 'FR')");
    Enviar(cuentas);
    EXPECT_EQ(Envio()["sender"]["ccc"], "I1");
    EXPECT_EQ(Envio()["receiver"]["address"]["country"], "FR");
    EXPECT_EQ(Envio()["paymentType"], "D");
    // The note keeps its country code FR and only the ISO code behind it changes, which shows that
    // the ISO code decides the account.
    Ejecutar("UPDATE PAIS SET CodigoPaisISO = 'ES' WHERE Codigo = 'FR'");
    Enviar(cuentas);
    EXPECT_EQ(Envio()["sender"]["ccc"], "N1");
}

// Walks the failures in the order of the calls, token, shipment and label, repairing each answer
// before breaking the next so that the send gets one step further.
TEST_P(SEURREST, RespuestasSinLoEsperadoSonErrores)
{
    // A refused token: nothing sent, nothing written.
    rest.Respuestas["/token"] = {401, R"({"error":"invalid_client"})"};
    // An answer without the "errors" list is quoted whole after the status.
    EXPECT_EQ(Enviar(), "Error: 401 - {\"error\":\"invalid_client\"}");
    EXPECT_TRUE(rest.A("/envios").empty());
    rest.Respuestas["/token"] = {200, "{}"};
    // A good status is not enough: the member the next step needs must be there, and the message
    // names it.
    EXPECT_EQ(Enviar(), "Error: 200 - La respuesta no trae \"access_token\"");
    rest.Respuestas["/token"] = {200, R"({"access_token":"tk1"})"};
    // A refusal with errors, one without, an answer without the shipment code.
    rest.Respuestas["/envios"] = {400, R"({"errors":[{"detail":"CP erróneo"}]})"};
    EXPECT_EQ(Enviar(), "Error: 400 - CP erróneo");
    rest.Respuestas["/envios"] = {500, "fallo interno"};
    EXPECT_EQ(Enviar(), "Error: 500 - fallo interno");
    rest.Respuestas["/envios"] = {201, R"({"data":{}})"};
    EXPECT_EQ(Enviar(), "Error: 201 - La respuesta no trae \"shipmentCode\"");
    // None of the sends so far recorded a shipment, not even the one answered 201 without a code.
    EXPECT_EQ(Nota(), ",");
    // A label refused after the booking: the shipment stays recorded to be cancelled.
    rest.Respuestas["/envios"] = {201, R"({"data":{"shipmentCode":"S9","ecbs":[]}})"};
    rest.Respuestas["/etiquetas"] = {500, ""};
    // The message is checked by its two ends, because the middle depends on how an empty 500
    // answer is worded.
    const QString r = Enviar();
    EXPECT_TRUE(r.startsWith("Error: 500 - ")) << qPrintable(r);
    EXPECT_TRUE(r.endsWith("(expedición S9 registrada en el transportista)")) << qPrintable(r);
    // The shipment is written to the note before its labels are asked for. Were it written after,
    // this failure would leave a booked shipment that the program could not cancel.
    EXPECT_EQ(Nota(), "S9,Correcta");
}

// The traffic log keeps the bodies, never a password, a client secret or a token, even when
// the carrier's answer repeats them.
TEST_P(SEURREST, ElRegistroNoGuardaSecretosNiTokens)
{
    TTempFolder carpeta;
    FijarCarpetaRegistroTrafico(carpeta.File("logs"));
    // The new line goes in right after the printer, inside [Configuracion]. Appended at the end of
    // the text it would fall under [Plantilla].
    Ejecutar("UPDATE TRANSPRT SET CfgServicioWeb = REPLACE(CfgServicioWeb, 'Impresora=LASER', "
             "'Impresora=LASER\r\nLogActivado=SI') WHERE Codigo = 4");
    rest.Respuestas["/token"] = {200, R"({"access_token":"tk-9f8e7d"})"};
    // The "eco" member repeats the token, the client secret and the password as plain text, so
    // hiding them in the request alone does not pass the test.
    rest.Respuestas["/envios"] = {201, R"({"data":{"shipmentCode":"S1","ecbs":[],"eco":"tk-9f8e7d s3&= a&b=c ñ"}})"};
    EXPECT_EQ(Enviar(), "");
    const QStringList archivos = QDir(carpeta.File("logs")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(archivos.size(), 2);
    for (const QString& a : archivos) {
        EXPECT_TRUE(a.startsWith("SEUR_")) << qPrintable(a);
        QFile f(carpeta.File("logs/" + a));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString t = QString::fromUtf8(f.readAll());
        // The texts are converted from UTF-8, like the log itself; read as Latin-1, the "ñ" would
        // become two characters and the search could never match. The user name is looked for as
        // well.
        for (const char* secreto : {"tk-9f8e7d", "s3&=", "a&b=c ñ", "tarvelo"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(secreto))) << qPrintable(a) << " " << secreto;
    }
    // The folder is set through a free function, not on this fixture's module, so it is emptied
    // here rather than left for the tests that follow.
    FijarCarpetaRegistroTrafico({});
}

// Token endpoints of oauthlib, which nobody here wrote: it accepts our password grant (SEUR
// REST) and our client-credentials grant with Basic credentials (UPS), secrets holding "&", "="
// and "ñ" included, and refuses a wrong secret with 401.
TEST_P(SEURREST, TokensQueAceptaOauthlib)
{
    // Importing the library in a separate Python run shows whether it is installed; any exit code
    // but 0 skips the test instead of failing it.
    if (EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import oauthlib")}).Codigo != 0)
        GTEST_SKIP() << "python3-oauthlib is not installed";
    const int puerto = PuertoLibre();
    TServidorPrueba oauth;
    // The client, secret, user and password given to the server must equal those in SetUp's
    // settings; change them together, or the tokens are refused.
    ASSERT_TRUE(oauth.Iniciar(kPython,
                              {QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/servidor_oauth.py"),
                               QString::number(puerto), "cli", "s3&=", "tarvelo", QString::fromUtf8("a&b=c ñ")},
                              "LISTO", puerto))
        << oauth.Salida().constData();
    const QString url = QStringLiteral("http://127.0.0.1:%1/oauth/token").arg(puerto);
    // Only the token address moves to the real server. Shipments and labels still go to the fake,
    // which shows what was sent.
    Ejecutar("UPDATE TRANSPRT SET CfgServicioWeb = REPLACE(CfgServicioWeb, ?, ?) WHERE Codigo = 4",
             {rest.Url("/token"), url});
    EXPECT_EQ(Enviar(), "");
    EXPECT_EQ(Nota(), "S/77,Correcta");
    ASSERT_EQ(rest.A("/envios").size(), 1u);
    // Just the scheme is compared, since the token itself is made up by the server and differs on
    // each run.
    EXPECT_EQ(rest.A("/envios")[0].Autorizacion.substr(0, 7), "Bearer ");

    // Rewrites carrier 4 as a UPS carrier in mid-test. Transportista deletes the row before
    // inserting it, so the lambda can be called again with another secret.
    auto ups = [&](const char* secreto) {
        Transportista("ProveedorServicio=UPS\r\nURLAutenticacion=" + url +
                      "\r\ngrant_type=client_credentials\r\nClientId=cli\r\nClientSecret=" + QString::fromUtf8(secreto) +
                      "\r\nURLEnvios=" + rest.Url("/ship") + "\r\nURLEtiquetas=" + rest.Url("/label"));
        return Enviar("CuentaClienteUPS=A1\r\nTipoEtiqueta=ZPL");
    };
    rest.Respuestas["/ship"] = {200, R"({"ShipmentResponse":{"ShipmentResults":{"ShipmentIdentificationNumber":"1Z"}}})"};
    rest.Respuestas["/label"] = {
        200, "{\"LabelRecoveryResponse\":{\"LabelResults\":{\"LabelImage\":{\"GraphicImage\":\"" + B64("^XA") + "\"}}}}"};
    EXPECT_EQ(ups("s3&="), "");
    EXPECT_EQ(Nota(), "1Z,Correcta");
    // The blank after the colon is how the Python server writes its JSON: the body is quoted as
    // received, not rewritten.
    EXPECT_EQ(ups("otro"), "Error: 401 - {\"error\": \"invalid_client\"}");
    // The accepted send did reach /ship, but the second Enviar forgot it, so an empty list means
    // the refused token stopped this one.
    EXPECT_TRUE(rest.A("/ship").empty());
}

// TEST_P bodies run only for a suite that is instantiated, so a new carrier fixture needs a line
// like this too.
INSTANTIATE_FOR_ENGINES(SEURREST);

class UPS : public TransportistasREST
{
protected:
    void SetUp() override
    {
        TransportistasREST::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No cancellation answer is set up here: the test that cancels gives its own, under an
        // address that includes the tracking number.
        Transportista("ProveedorServicio=UPS\r\nURLAutenticacion=" + rest.Url("/token") +
                      "\r\ngrant_type=client_credentials\r\nClientId=cli\r\nClientSecret=s3&=ñ\r\nURLEnvios=" +
                      rest.Url("/ship") + "\r\nURLEtiquetas=" + rest.Url("/label") + "\r\nURLCancelarEnvios=" +
                      rest.Url("/void") + "\r\nImpresora=ZEBRA");
        rest.Respuestas["/token"] = {200, R"({"access_token":"tkU"})"};
        // The blank in the tracking number is deliberate: it shows whether the number is escaped
        // when it becomes part of the cancellation address.
        rest.Respuestas["/ship"] = {200, R"({"ShipmentResponse":{"ShipmentResults":{"ShipmentIdentificationNumber":"1Z 9"}}})"};
        rest.Respuestas["/label"] = {
            200, "{\"LabelRecoveryResponse\":{\"LabelResults\":{\"LabelImage\":{\"GraphicImage\":\"" + B64("^XA^XZ") +
                     "\"}}}}"};
    }
    json Envio() { return rest.A("/ship").back().Json()["ShipmentRequest"]; }
    // Leaves out the service and the label type, which each test adds. The closing CRLF matters:
    // without it the first added setting would join the width line.
    const QString kBase = "CuentaClienteUPS=A1\r\nCodigoPaquete=61\r\nPesoPaquete=2.5\r\nUnidadPesoPaquete=KGS\r\n"
                          "AltoEtiquetaPulgadas=6\r\nAnchoEtiquetaPulgadas=4\r\n";
    // Must stay below kBase: members are initialized in the order they are declared, and this one
    // is built from it.
    const QString kEtiqueta = kBase + "TipoServicio=11\r\nTipoEtiqueta=ZPL";
};

TEST_P(UPS, EnvioEtiquetaYAnulacion)
{
    EXPECT_EQ(Enviar(kEtiqueta), "");
    EXPECT_EQ(Nota(), "1Z 9,Correcta");
    // A ZPL label is plain text for the printer, so it is stored as TXT and goes through the text
    // printing hook.
    EXPECT_EQ(Etiquetas(), "EtiquetaUPS,Etiqueta-1Z 9,TXT");
    EXPECT_EQ(impresos, QStringList({"TXT:ZEBRA:^XA^XZ"}));
    // Client credentials as Basic, the grant type form-encoded.
    const auto token = rest.A("/token");
    ASSERT_EQ(token.size(), 1u);
    // Basic credentials are the base64 of id, colon and secret as UTF-8 bytes. Nothing is
    // form-escaped first, so "&" and "=" go in as they are.
    EXPECT_EQ(token[0].Autorizacion, "Basic " + QByteArray("cli:s3&=ñ").toBase64().toStdString());
    EXPECT_EQ(token[0].Cuerpo, "grant_type=client_credentials");
    EXPECT_EQ(rest.A("/ship")[0].Autorizacion, "Bearer tkU");

    const json e = Envio();
    EXPECT_EQ(Miembros(e), QStringList({"Request", "Shipment", "LabelSpecification"}));
    EXPECT_EQ(e["Request"].dump(), R"({"RequestOption":"nonvalidate","TransactionReference":{"CustomerContext":"10"}})");
    EXPECT_EQ(Miembros(e["Shipment"]),
              QStringList({"Description", "Shipper", "ShipTo", "PaymentInformation", "Service", "Package"}));
    // These settings give no shipper name or contact, and the two members are then left out
    // altogether, not sent empty.
    EXPECT_FALSE(e["Shipment"]["Shipper"].contains("CompanyDisplayableName"));
    EXPECT_FALSE(e["Shipment"]["Shipper"].contains("AttentionName"));
    EXPECT_EQ(e["Shipment"]["Shipper"]["Address"]["CountryCode"], "ES");
    EXPECT_EQ(e["Shipment"]["ShipTo"]["Phone"]["Number"], "944111222");
    EXPECT_EQ(e["Shipment"]["ShipTo"]["Address"]["CountryCode"], "ES");
    EXPECT_EQ(e["Shipment"]["Service"].dump(), R"({"Code":"11","Description":"UPS Standard"})");
    EXPECT_EQ(e["Shipment"]["PaymentInformation"].dump(),
              R"({"ShipmentCharge":[{"Type":"01","BillShipper":{"AccountNumber":"A1"}}]})");
    ASSERT_EQ(e["Shipment"]["Package"].size(), 2u);
    // The descriptions are compared character by character, including the blank at the end of this
    // one.
    EXPECT_EQ(e["Shipment"]["Package"][0]["Packaging"]["Description"], "Machineables ");
    // The weight is the PesoPaquete setting for each package, not a share of the note's 7.5, which
    // would be 3.75; and it travels as a text, not as a number.
    EXPECT_EQ(e["Shipment"]["Package"][0]["PackageWeight"].dump(),
              R"({"UnitOfMeasurement":{"Code":"KGS","Description":""},"Weight":"2.5"})");
    EXPECT_EQ(e["LabelSpecification"]["LabelStockSize"].dump(), R"({"Height":"6","Width":"4"})");
    const json l = rest.A("/label")[0].Json()["LabelRecoveryRequest"];
    EXPECT_EQ(Miembros(l), QStringList({"Request", "LabelSpecification", "Translate", "TrackingNumber"}));
    EXPECT_EQ(l["TrackingNumber"], "1Z 9");

    // The void: the tracking number one segment of the address.
    rest.Respuestas["/void/1Z 9"] = {400, R"({"response":{"errors":[{"code":"1","message":"a"},{"code":"190117","message":"No void"}]}})"};
    // As with SEUR, the last error of the list is the one shown, here with its code.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "1Z 9"), "Error: 400 - code: 190117 message: No void");
    EXPECT_EQ(Nota(), "1Z 9,Correcta");
    rest.Respuestas["/void/1Z 9"] = {200, "{}"};
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "1Z 9"), "");
    EXPECT_EQ(rest.A("/void").back().Metodo, "DELETE");
    EXPECT_EQ(rest.A("/void").back().Destino, "/void/1Z%209");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
}

TEST_P(UPS, DatosDelEnvio)
{
    // Lines of at most 35 characters and at most three lines here: 100 letters give 35, 35 and 28,
    // and the other 2 are dropped. 40 letters give 35 and 5, hence two lines.
    EXPECT_EQ(TMDServiciosWeb::LineasDireccionUPS(QString(100, 'd')),
              QStringList({QString(35, 'd'), QString(35, 'd'), QString(28, 'd')}));
    EXPECT_EQ(TMDServiciosWeb::LineasDireccionUPS(QString(40, 'd')).size(), 2);
    EXPECT_TRUE(TMDServiciosWeb::LineasDireccionUPS({}).isEmpty());
    EXPECT_EQ(TMDServiciosWeb::DescripcionServicioUPS("99"), "");
    EXPECT_EQ(TMDServiciosWeb::DescripcionEmbalajeUPS("59"), "First Clas");
    EXPECT_EQ(TMDServiciosWeb::DescripcionEmbalajeUPS("62"), "Irregulars ");

    // The dot and the blank are removed and the part after the hyphen is left out, so "94.411
    // 12-22" is sent as 9441112. The address is emptied both here and on the note, so neither can
    // supply a line.
    Ejecutar("UPDATE CLIENTE SET Telefono = '94.411 12-22', Direccion = '' WHERE Codigo = 1");
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 3, Direccion = '' WHERE NumeroAlbaran = 10");
    // Service 99 has no description, yet the shipment goes out, with an empty text in its place.
    EXPECT_EQ(Enviar(kBase + "NombreShipper=Tarvelo SL\r\nContactoShipper=Ane\r\nTipoServicio=99\r\nTipoEtiqueta=ZPL"), "");
    json e = Envio();
    EXPECT_EQ(e["Shipment"]["Package"].size(), 3u);
    EXPECT_EQ(e["Shipment"]["ShipTo"]["Phone"]["Number"], "9441112");
    // An empty address is an empty list, not a list holding one empty line.
    EXPECT_EQ(e["Shipment"]["ShipTo"]["Address"]["AddressLine"].dump(), "[]");
    EXPECT_EQ(e["Shipment"]["Shipper"]["Name"], "Tarvelo SL");
    EXPECT_EQ(e["Shipment"]["Shipper"]["CompanyDisplayableName"], "Tarvelo SL");
    EXPECT_EQ(e["Shipment"]["Shipper"]["AttentionName"], "Ane");
    EXPECT_EQ(e["Shipment"]["Service"]["Description"], "");

    // GIF: an image label, no stock size in the label request only.
    EXPECT_EQ(Enviar(kBase + "TipoServicio=11\r\nTipoEtiqueta=GIF"), "");
    EXPECT_TRUE(Envio()["LabelSpecification"].contains("LabelStockSize"));
    EXPECT_FALSE(rest.A("/label")[0].Json()["LabelRecoveryRequest"]["LabelSpecification"].contains("LabelStockSize"));
    EXPECT_EQ(impresos.back(), "IMG:ZEBRA:^XA^XZ");
    // One row after two sends: the GIF label took the place of the ZPL one stored by the first
    // send under the same object name.
    EXPECT_EQ(Etiquetas(), "EtiquetaUPS,Etiqueta-1Z 9,GIF");
}

TEST_P(UPS, FallosDelEnvioYDeLaEtiqueta)
{
    rest.Respuestas["/token"] = {401, R"({"response":{"errors":[{"code":"250003","message":"Invalid"}]}})"};
    EXPECT_TRUE(Enviar(kEtiqueta).startsWith("Error: 401 - "));
    EXPECT_TRUE(rest.A("/ship").empty());
    rest.Respuestas["/token"] = {200, R"({"access_token":"tkU"})"};
    rest.Respuestas["/ship"] = {400, R"({"response":{"errors":[{"code":"120100","message":"Missing"}]}})"};
    EXPECT_EQ(Enviar(kEtiqueta), "Error: 400 - code: 120100 message: Missing");
    rest.Respuestas["/ship"] = {200, R"({"ShipmentResponse":{}})"};
    EXPECT_EQ(Enviar(kEtiqueta), "Error: 200 - La respuesta no trae \"ShipmentIdentificationNumber\"");
    // Neither the refusal nor the answer without a tracking number has marked the note.
    EXPECT_EQ(Nota(), ",");
    // The label failure after the mark: the tracking number kept.
    rest.Respuestas["/ship"] = {200, R"({"ShipmentResponse":{"ShipmentResults":{"ShipmentIdentificationNumber":"1Z8"}}})"};
    rest.Respuestas["/label"] = {200, R"({"LabelRecoveryResponse":{}})"};
    const QString r = Enviar(kEtiqueta);
    EXPECT_TRUE(r.startsWith("Error: 200 - La respuesta no trae \"GraphicImage\"")) << qPrintable(r);
    EXPECT_EQ(Nota(), "1Z8,Correcta");
}

INSTANTIATE_FOR_ENGINES(UPS);

// One address serves both shipment and cancellation, and the shipment answer already brings the
// label, so a send needs just the token and one more request.
class DHLParcel : public TransportistasREST
{
protected:
    void SetUp() override
    {
        TransportistasREST::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Transportista("ProveedorServicio=DHLParcel\r\nURLAutenticacion=" + rest.Url("/auth") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nURL=" + rest.Url("/shipment") +
                      "\r\nImpresora=LASER\r\nLogActivado=NO");
        // The token answer is a bare JSON string, not an object; its quotes must not reach the
        // Authorization header.
        rest.Respuestas["/auth"] = {200, "\"tkD\""};
        rest.Respuestas["/shipment"] = {200, "{\"Tracking\":\"JJD1\",\"Label\":\"" + B64("%PDF-D") + "\"}"};
    }
};

TEST_P(DHLParcel, EnvioDatosYAnulacion)
{
    EXPECT_EQ(Enviar("Customer=C7\r\nPeso=12.5\r\nTipoEtiqueta=PDF"), "");
    EXPECT_EQ(Nota(), "JJD1,Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaDHLParcel,Etiqueta-JJD1,PDF");
    EXPECT_EQ(impresos, QStringList({"PDF:LASER:%PDF-D"}));
    EXPECT_EQ(rest.A("/auth")[0].Cuerpo, R"({"Username":"tarvelo","Password":"s3creta"})");
    EXPECT_EQ(rest.A("/shipment")[0].Autorizacion, "Bearer tkD");
    const json e = rest.A("/shipment")[0].Json();
    EXPECT_EQ(Miembros(e), QStringList({"Customer", "Receiver", "Sender", "Reference", "Quantity", "Weight",
                                        "CODExpenses", "Incoterms", "Format"}));
    EXPECT_EQ(e["Customer"], "C7");
    // A JSON number here, where UPS takes its weight as a text.
    EXPECT_TRUE(e["Weight"].is_number());
    EXPECT_EQ(e["Weight"].get<double>(), 12.5);
    EXPECT_EQ(e["Quantity"], 2);
    EXPECT_EQ(e["CODExpenses"], "P");
    // The Esperar hook records the waits in milliseconds instead of sleeping. Only the first two
    // are compared; any later ones are not looked at.
    EXPECT_EQ(esperas.mid(0, 2), QList<int>({5000, 5000}));

    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos' WHERE NumeroAlbaran = 10");
    // CodigoCliente wins over Customer when both are given, and a decimal comma is read like a
    // point: "3,25" is sent as 3.25.
    Enviar("CodigoCliente=K1\r\nCustomer=C7\r\nPeso=3,25");
    const json d = rest.A("/shipment")[0].Json();
    EXPECT_EQ(d["Customer"], "K1");
    EXPECT_EQ(d["CODExpenses"], "D");
    EXPECT_EQ(d["Weight"].get<double>(), 3.25);

    // The cancellation by GET with the tracking as one query value.
    esperas.clear();
    rest.Respuestas["/shipment"] = {400, R"({"Message":"Ya entregado"})"};
    // The carrier's Message is shown alone, without the HTTP status that the SEUR and UPS errors
    // carry.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "JJD1"), "Error: Ya entregado");
    EXPECT_EQ(Nota(), "JJD1,Correcta");
    rest.Respuestas["/shipment"] = {200, "{}"};
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "JJD1"), "");
    EXPECT_EQ(rest.A("/shipment").back().Metodo, "GET");
    EXPECT_EQ(rest.A("/shipment").back().Destino, "/shipment?Year=0&Tracking=JJD1&Action=DELETE");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(esperas.mid(0, 2), QList<int>({5000, 5000}));
}

TEST_P(DHLParcel, SinTokenNiEtiqueta)
{
    rest.Respuestas["/auth"] = {401, ""};
    EXPECT_TRUE(Enviar("Customer=C7").startsWith("Error: 401 - "));
    EXPECT_TRUE(rest.A("/shipment").empty());
    EXPECT_EQ(Nota(), ",");
    rest.Respuestas["/auth"] = {200, "\"tkD\""};
    rest.Respuestas["/shipment"] = {422, R"({"Message":"Código postal"})"};
    EXPECT_EQ(Enviar("Customer=C7"), "Error: Código postal");
    // No label: recorded all the same, and said.
    rest.Respuestas["/shipment"] = {200, R"({"Tracking":"JJD2","Label":""})"};
    EXPECT_EQ(Enviar("Customer=C7"), "Error: DHL Parcel no ha devuelto la etiqueta de la expedición JJD2");
    // The tracking number is kept although the send returns an error: the carrier has the
    // shipment, and the number is what a cancellation needs.
    EXPECT_EQ(Nota(), "JJD2,Correcta");
    EXPECT_EQ(Etiquetas(), "");
    EXPECT_TRUE(Enviar("NumeroBultos=dos").startsWith("Error: "));
}

INSTANTIATE_FOR_ENGINES(DHLParcel);

// No token here: each request carries the provider code and a checksum made with the password, and
// one address serves shipments and cancellations alike.
class LOGISTICA : public TransportistasREST
{
protected:
    void SetUp() override
    {
        TransportistasREST::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The euro sign is one byte in Windows-1252 and three in UTF-8, so a checksum taken over
        // the wrong encoding cannot match.
        Transportista("ProveedorServicio=LOGISTICA\r\nUsuario=PROV1\r\nClaveAcceso=clave€\r\nURL=" +
                      rest.Url("/api") + "\r\nImpresora=LASER");
        // The flags come as JSON booleans in the first expedition and as the texts "True" and
        // "true" in the second: both forms must be accepted. The last label holds all of them
        // together.
        rest.Respuestas["/api"] = {
            200, "{\"ResultOK\":true,\"ErrorCode\":0,\"MsgKO\":\"\",\"Expeditions\":["
                 "{\"ExpeditionId\":\"E1\",\"ResultOK\":true,\"ContentLabelOK\":true,\"ContentLabel\":\"" +
                     B64("%PDF-a") + "\"},"
                                     "{\"ExpeditionId\":\"E2\",\"ResultOK\":\"True\",\"ContentLabelOK\":\"true\","
                                     "\"ContentLabel\":\"" +
                     B64("%PDF-b") + "\"}],\"ContentAllLabelsOK\":true,\"ContentAllLabels\":\"" + B64("%PDF-all") +
                     "\"}"};
    }
    // SHA-1 of the Windows-1252 bytes, as openssl computes it.
    QString Sha1(const QString& Texto)
    {
        // Goes through a file and the openssl program, so the expected value does not depend on
        // the code under test.
        TTempFolder c;
        QFile f(c.File("t"));
        f.open(QIODevice::WriteOnly);
        f.write(CodificarWindows1252(Texto));
        f.close();
        const QString salida = QString::fromLatin1(
            EjecutarHerramienta(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"), c.File("t")})
                .Salida);
        // openssl prints the file name, "=" and the digest, so the digest is what follows the last
        // "=", less the blank and the line end.
        return salida.section(QLatin1Char('='), -1).trimmed();
    }
};

TEST_P(LOGISTICA, VariasExpedicionesEtiquetasYAnulacion)
{
    TV_REQUIERE_PROGRAMAS("openssl");
    EXPECT_EQ(Enviar("TipoServicio=24\r\nNumeroBultos=3\r\nPeso=12.5"), "");
    // The note has room for one shipment number and keeps the last, E2. The full list goes to
    // IdEtiquetasEnvio, one number a line.
    EXPECT_EQ(Nota(), "E2,Correcta");
    EXPECT_EQ(IdsEtiquetas(), "E1\r\nE2");
    // The label that covers all expeditions is stored third, under the number of the last one.
    EXPECT_EQ(Etiquetas(), "EtiquetaLOGISTICA0,0Etiqueta-E1,PDF;EtiquetaLOGISTICA1,1Etiqueta-E2,PDF;"
                           "EtiquetaLOGISTICA2,2Etiqueta-E2,PDF");
    EXPECT_EQ(impresos, QStringList({"PDF:LASER:%PDF-a", "PDF:LASER:%PDF-b", "PDF:LASER:%PDF-all"}));
    const json e = rest.A("/api")[0].Json();
    EXPECT_EQ(Miembros(e), QStringList({"Header", "Expeditions"}));
    // The checksum counts the note's 2 packages, not the 3 of the settings.
    EXPECT_EQ(e["Header"].dump(), "{\"ProviderCode\":\"PROV1\",\"CheckSum\":\"" + Sha1("PROV121clave€").toStdString() +
                                      "\",\"RequestType\":1,\"NeedLabels\":true}");
    const json x = e["Expeditions"][0];
    EXPECT_EQ(Miembros(x), QStringList({"ClientDestination", "PickupDate", "Schedule", "PortType", "Packages",
                                        "Reference", "Kilos", "Material"}));
    // The day comes from FechaTransporte and the hour from HoraTransporte, whose own date,
    // 1899-12-30, is ignored.
    EXPECT_EQ(x["PickupDate"], "2024-07-15T17:30:00.000");
    // Compared through dump so that the text "24", with its quotes, would fail: the service must
    // be sent as a number.
    EXPECT_EQ(x["Schedule"].dump(), "24");
    EXPECT_EQ(x["Packages"], 3);
    EXPECT_EQ(x["Kilos"].get<double>(), 12.5);
    EXPECT_EQ(x["Material"], 1);

    // Every expedition cancelled, with the delete checksum of 0 packages and type 2.
    rest.Respuestas["/api"] = {200, R"({"ResultOK":"true","ErrorCode":0,"MsgKO":""})"};
    // Only E2 is passed in, yet E1 is cancelled too: the numbers are taken from the list stored on
    // the note. Had E1 been left out, it would stay booked with the carrier.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E2"), "");
    const json d = rest.A("/api").back().Json();
    EXPECT_EQ(d.dump(), "{\"Header\":{\"ProviderCode\":\"PROV1\",\"CheckSum\":\"" + Sha1("PROV102clave€").toStdString() +
                            "\",\"RequestType\":2},\"Expeditions\":[{\"ExpeditionId\":\"E1\"},{\"ExpeditionId\":\"E2\"}]}");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
}

TEST_P(LOGISTICA, Rechazos)
{
    // A refusal, like an acceptance, may come as a JSON boolean or as a text. A text taken as true
    // merely for not being empty would record a rejected shipment.
    for (const char* ok : {"false", "\"False\""}) {
        rest.Respuestas["/api"] = {200, std::string("{\"ResultOK\":") + ok +
                                             ",\"ErrorCode\":7,\"MsgKO\":\"Rechazada\",\"Expeditions\":["
                                             "{\"ExpeditionId\":\"\",\"ResultOK\":false,\"MsgKO\":\"Sin CP\"}]}"};
        // The general code and message come first, then the message of the failed expedition after
        // a comma.
        EXPECT_EQ(Enviar("TipoServicio=24"), "Error: 7-Rechazada, Sin CP") << ok;
        EXPECT_EQ(Nota(), ",");
    }
    rest.Respuestas["/api"] = {200, R"({"Expeditions":[]})"};
    EXPECT_EQ(Enviar("TipoServicio=24"), "Error: 200 - La respuesta no trae \"ResultOK\"");
    // The service number must be a number.
    EXPECT_TRUE(Enviar("TipoServicio=24x").startsWith("Error: El valor de TipoServicio no es un número"));
    // The bad value is caught before anything is sent, so the carrier never sees the request.
    EXPECT_TRUE(rest.A("/api").empty());
    rest.Respuestas["/api"] = {200, R"({"ResultOK":false,"ErrorCode":3,"MsgKO":"No existe"})"};
    // No send in this test was accepted, so the shipment is written by hand. With the list of
    // labels empty, E9 is known only from IdEnvio and the call itself.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'E9', SituacionEnvio = 'Correcta' WHERE NumeroAlbaran = 10");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E9"), "Error: 3-No existe");
    // A refused cancellation leaves the shipment on the note, so it can be tried again.
    EXPECT_EQ(Nota(), "E9,Correcta");
}

INSTANTIATE_FOR_ENGINES(LOGISTICA);

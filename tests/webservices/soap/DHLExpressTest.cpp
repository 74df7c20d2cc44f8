// DHL Express's rate-book binding: its defaults, namespaces and actions, the shapes of its
// requests, the decoding of its answers, and calls to a loopback TLS fake of the service.
#include "DHLExpressPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "webservices/soap/SWEBSecurityToken.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{
const QString kEndpointDhl = QStringLiteral("https://wsbexpress.dhl.com/sndpt/expressRateBook");
// The common start of the SOAPActions: appending the operation name completes one, so the rate
// call's action ends in _Binder_getRateRequest.
const QString kPatronDhl =
    QStringLiteral("euExpressRateBook_providerServices_ShipmentHandlingServices_Binder_");
} // namespace

TEST(DHLExpress, DireccionPorDefectoEspaciosYAccionesDelServicio)
{
    RegistrarBindingsSoap();
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // An empty address makes the function set the service's default one on the client. The client
    // passed in is the one the interface goes on using, so its settings can be read or changed
    // from outside afterwards.
    dhl::gblExpressRateBook ifc = dhl::GetgblExpressRateBook(false, QString(), cliente);
    EXPECT_EQ(ifc.Cliente(), cliente);
    EXPECT_EQ(cliente->URL, kEndpointDhl);
    EXPECT_EQ(QUrl(cliente->URL).path(), QStringLiteral("/sndpt/expressRateBook"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("gblExpressRateBook"));
    EXPECT_EQ(cliente->Codificacion, QStringLiteral("utf-8"));
    // Room for several labels of hundreds of KB in one answer.
    EXPECT_EQ(cliente->TamanoMaximo, 32LL * 1024 * 1024);
    // Calling again with an explicit address points the same client elsewhere; the returned
    // interface isn't needed here.
    dhl::GetgblExpressRateBook(false, QStringLiteral("https://pruebas.dhl.test/x"), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://pruebas.dhl.test/x"));
    EXPECT_EQ(QString::fromLatin1(dhl::kgblExpressRateBookWSDL), kEndpointDhl + QStringLiteral("?wsdl"));
    EXPECT_STREQ(dhl::kgblExpressRateBookServicio, "gblExpressRateBook");
    EXPECT_STREQ(dhl::kgblExpressRateBookPuerto, "gblExpressRateBook");

    // Each of the six messages has a namespace of its own, looked up by unit name plus message
    // name and compared with the shared prefix plus the same name.
    for (const char* mensaje : {"ShipmentMsgRequest", "ShipmentMsgResponse", "RateMsgRequest",
                                "RateMsgResponse", "DeleteShipmentRequest", "DeleteShipmentResponse"})
        EXPECT_EQ(cliente->Espacio(QStringLiteral("SerDHLExpressRateBook.") + QLatin1String(mensaje)),
                  QLatin1String(kNsDhl) + QLatin1String(mensaje));
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerDHLExpressRateBook.gblExpressRateBook"));
    // The order is part of what is checked, because Accion takes an operation's index in this
    // list: index 1 must give the action of getRateRequest.
    EXPECT_EQ(i.Operaciones, (QStringList{QStringLiteral("createShipmentRequest"), QStringLiteral("getRateRequest"),
                                          QStringLiteral("deleteShipmentRequest")}));
    for (int op = 0; op < 3; ++op)
        EXPECT_EQ(i.Accion(op), kPatronDhl + i.Operaciones[op]);
    // The interface declares no headers of its own. The security token used in the TLS test is
    // added to the client by the caller.
    EXPECT_TRUE(i.Cabeceras.isEmpty());
    EXPECT_EQ(i.Estilo, soap::TEstiloSoap::Literal);
}

TEST(DHLExpress, BorradoConSusCuatroValoresYCabecerasDeServicioComoServiceHeaderType)
{
    dhl::DeleteRequest r = BorradoDhl();
    const QByteArray xml = SobreRegistro(r);
    // local-name() applied to several nodes answers for the first in document order, so this shows
    // that PickupDate leads and that the unset Request leaves no element before it.
    EXPECT_EQ(XPath(xml, "local-name(/env:Envelope/env:Body/ddq:DeleteRequest/*)"),
              QStringList{QStringLiteral("PickupDate")});
    // The filter keeps only children without a namespace. Together with the count below, which has
    // no filter, it proves that the four values are there, in order, and that no qualified element
    // hides among them.
    EXPECT_EQ(XPath(xml, "/env:Envelope/env:Body/ddq:DeleteRequest/*[namespace-uri()='']"),
              (QStringList{QStringLiteral("2026-12-30"), QStringLiteral("ES"), QStringLiteral("CBJ201230000123"),
                           QStringLiteral("Almacen Tarvelo")}));
    EXPECT_EQ(Cuenta(xml, "/env:Envelope/env:Body/ddq:DeleteRequest/*"), QStringLiteral("4"));

    // Once Request is set it must come first, before PickupDate, which the *[1] in the next path
    // checks.
    r.Request.emplace().ServiceHeader.emplace().MessageReference = QStringLiteral("REF-1");
    const QByteArray conCabecera = SobreRegistro(r);
    EXPECT_EQ(XPath(conCabecera, "/env:Envelope/env:Body/ddq:DeleteRequest/*[1]/ServiceHeader/MessageReference"),
              QStringList{QStringLiteral("REF-1")});
    // The numbers only keep the C++ types apart. The name used in XML has to be the same for all
    // of them.
    for (const char* nombre : {dhl::ServiceHeaderType2::kNombreXml, dhl::ServiceHeaderType3::kNombreXml,
                               dhl::ServiceHeaderType4::kNombreXml, dhl::ServiceHeaderType5::kNombreXml,
                               dhl::ServiceHeaderType6::kNombreXml, dhl::ServiceHeaderType::kNombreXml})
        EXPECT_STREQ(nombre, "ServiceHeaderType");
    EXPECT_STREQ(dhl::docTypeRef_ShipType3::kNombreXml, "docTypeRef_ShipType");
    EXPECT_STREQ(dhl::RequestType2::kNombreXml, "RequestType");

    // A notification without its code attribute must decode with code unset, so that absence can
    // be told from a code of "0". The counterpart with code "0" follows below.
    const auto sinCodigo = LeidoRegistro<dhl::DeleteResponse>(
        std::string("<dr:DeleteResponse xmlns:dr=\"") + kNsDhl +
        "DeleteShipmentResponse\"><Response><ServiceHeader><MessageTime>2026-12-30T10:00:00+01:00</MessageTime>"
        "<ServiceInvocationID>20261230-1</ServiceInvocationID></ServiceHeader></Response>"
        "<Notification><Message>Sin codigo</Message></Notification></dr:DeleteResponse>");
    ASSERT_TRUE(sinCodigo.Notification);
    EXPECT_FALSE(sinCodigo.Notification->code);
    EXPECT_EQ(sinCodigo.Notification->Message_, QStringLiteral("Sin codigo"));
    ASSERT_TRUE(sinCodigo.Response && sinCodigo.Response->ServiceHeader);
    EXPECT_EQ(sinCodigo.Response->ServiceHeader->ServiceInvocationID, QStringLiteral("20261230-1"));
    EXPECT_EQ(sinCodigo.Response->ServiceHeader->MessageTime.Texto(), QStringLiteral("2026-12-30T10:00:00+01:00"));
    const auto conCodigo = LeidoRegistro<dhl::DeleteResponse>(RespuestaBorradoDhl(" code=\"0\""));
    ASSERT_TRUE(conCodigo.Notification && conCodigo.Notification->code);
    EXPECT_EQ(conCodigo.Notification->code->Texto(), QStringLiteral("0"));
}

// Checks enumerators whose C++ name can't equal the literal, such as _2GM for "2GM", since an
// identifier can't start with a digit, next to ones that match, such as PCS. Each must survive the
// trip in both directions.
TEST(DHLExpress, LiteralesDeLaPeticionDeEnvio)
{
    using Q = dhl::QuantityUnitOfMeasurement;
    const struct {
        Q Unidad;
        const char* Literal;
    } unidades[] = {{Q::UOM, "UOM"},   {Q::_2GM, "2GM"}, {Q::_2M, "2M"},   {Q::_2M3, "2M3"}, {Q::_3M3, "3M3"},
                    {Q::_2NO, "2NO"},  {Q::_3GM, "3GM"}, {Q::_3L, "3L"},   {Q::_2KG, "2KG"}, {Q::_2L, "2L"},
                    {Q::_3KG, "3KG"},  {Q::_2M2, "2M2"}, {Q::_3M2, "3M2"}, {Q::_4M2, "4M2"}, {Q::_3M, "3M"},
                    {Q::SET_, "SET"},  {Q::PCS, "PCS"},  {Q::YDS, "YDS"}};
    for (const auto& caso : unidades) {
        EXPECT_EQ(dhl::TextoSoap(caso.Unidad), QLatin1String(caso.Literal));
        // Starts from a value that isn't in the table, so a read that reports success without
        // storing anything is caught by the comparison.
        Q leida = Q::BOX;
        EXPECT_TRUE(dhl::LeerTextoSoap(QLatin1String(caso.Literal), leida));
        EXPECT_EQ(leida, caso.Unidad) << caso.Literal;
    }
    EXPECT_EQ(dhl::TextoSoap(dhl::DocumentFunction::EXPORT_), QStringLiteral("EXPORT"));
    EXPECT_EQ(dhl::TextoSoap(dhl::NumberOfWaybillDocumentCopies::_1), QStringLiteral("1"));
    EXPECT_EQ(dhl::TextoSoap(dhl::NumberOfWaybillDocumentCopies::_2), QStringLiteral("2"));

    // As they travel: an export line in 2GM, a declaration for export, two waybill copies.
    dhl::ShipmentRequest r = EnvioDhl();
    // Dereferencing without a check is fine here because EnvioDhl always fills RequestedShipment
    // and ShipmentInfo.
    auto& i = *r.RequestedShipment->ShipmentInfo;
    i.LabelOptions.emplace().NumberOfWaybillDocumentCopies = dhl::NumberOfWaybillDocumentCopies::_2;
    auto& d = r.RequestedShipment->InternationalDetail->ExportDeclaration.emplace();
    d.DocumentFunction = dhl::DocumentFunction::EXPORT_;
    // In C++ the export lines are a plain list, while in the message an ExportLineItems element
    // wraps one ExportLineItem per entry, as the path below shows.
    d.ExportLineItems.emplace_back().QuantityUnitOfMeasurement = Q::_2GM;
    const QByteArray xml = SobreRegistro(r);
    const std::string envio = "/env:Envelope/env:Body/dsq:ShipmentRequest/RequestedShipment";
    EXPECT_EQ(XPath(xml, (envio + "/InternationalDetail/ExportDeclaration/ExportLineItems/ExportLineItem/"
                                  "QuantityUnitOfMeasurement").c_str()),
              QStringList{QStringLiteral("2GM")});
    EXPECT_EQ(XPath(xml, (envio + "/InternationalDetail/ExportDeclaration/DocumentFunction").c_str()),
              QStringList{QStringLiteral("EXPORT")});
    EXPECT_EQ(XPath(xml, (envio + "/ShipmentInfo/LabelOptions/NumberOfWaybillDocumentCopies").c_str()),
              QStringList{QStringLiteral("2")});
}

TEST(DHLExpress, BultosConSuNumeroYAvisosSoloCuandoHay)
{
    dhl::ShipmentRequest r = EnvioDhl();
    const std::string envio = "/env:Envelope/env:Body/dsq:ShipmentRequest/RequestedShipment";
    const QByteArray sinAvisos = SobreRegistro(r);
    // One Packages element has to hold both packages, rather than being repeated for each.
    EXPECT_EQ(Cuenta(sinAvisos, envio + "/Packages"), QStringLiteral("1"));
    EXPECT_EQ(XPath(sinAvisos, (envio + "/Packages/RequestedPackages/@number").c_str()),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(XPath(sinAvisos, (envio + "/Packages/RequestedPackages/Weight").c_str()),
              (QStringList{QStringLiteral("12.5"), QStringLiteral("3.25")}));
    // The union counts the wrapper as well as its entries, so an empty ShipmentNotifications
    // element would also fail the test.
    EXPECT_EQ(Cuenta(sinAvisos, "//ShipmentNotifications | //ShipmentNotification"), QStringLiteral("0"));
    // Every child element is unqualified; only the body element has the namespace.
    EXPECT_EQ(Cuenta(sinAvisos, "/env:Envelope/env:Body/dsq:ShipmentRequest//*[namespace-uri()!='']"),
              QStringLiteral("0"));

    // Creates the optional list with two default entries, which are then filled by index.
    auto& avisos = r.RequestedShipment->ShipmentNotifications.emplace(2);
    avisos[0].EmailAddress = QStringLiteral("a@tarvelo.test");
    avisos[1].EmailAddress = QStringLiteral("b@tarvelo.test");
    const QByteArray conAvisos = SobreRegistro(r);
    EXPECT_EQ(Cuenta(conAvisos, envio + "/ShipmentNotifications"), QStringLiteral("1"));
    EXPECT_EQ(XPath(conAvisos, (envio + "/ShipmentNotifications/ShipmentNotification/EmailAddress").c_str()),
              (QStringList{QStringLiteral("a@tarvelo.test"), QStringLiteral("b@tarvelo.test")}));
    // The test sets only the addresses, so EMAIL has to come from the notification record's own
    // default.
    EXPECT_EQ(XPath(conAvisos, (envio + "/ShipmentNotifications/ShipmentNotification/NotificationMethod").c_str()),
              (QStringList{QStringLiteral("EMAIL"), QStringLiteral("EMAIL")}));
}

TEST(DHLExpress, RespuestaDeEnvioConAvisosBultosYEtiquetasEnOrden)
{
    // The three files differ in size and content, so labels that came back swapped, cut short or
    // repeated would not compare equal.
    const std::vector<QByteArray> pdfs = {PdfDhl(2000, 1), PdfDhl(3000, 2), PdfDhl(4000, 3)};
    const auto r = LeidoRegistro<dhl::ShipmentResponse>(
        RespuestaEnvioDhl({{"0", "Shipment created"}, {"0", "Pickup booked"}}, pdfs));
    ASSERT_EQ(r.Notification.size(), 2u);
    ASSERT_TRUE(r.Notification[0].code);
    EXPECT_EQ(r.Notification[0].code->Texto(), QStringLiteral("0"));
    EXPECT_EQ(r.Notification[1].Message_, QStringLiteral("Pickup booked"));
    // The answer has no Warning element, so the member must be unset.
    EXPECT_FALSE(r.Warning);
    ASSERT_TRUE(r.PackagesResult);
    ASSERT_EQ(r.PackagesResult->size(), 2u);
    EXPECT_EQ((*r.PackagesResult)[1].number, 2);
    EXPECT_EQ((*r.PackagesResult)[1].TrackingNumber, QStringLiteral("JD014600006281230702"));
    ASSERT_TRUE(r.LabelImage);
    // Three labels next to two packages: the two lists are decoded independently of each other.
    ASSERT_EQ(r.LabelImage->size(), 3u);
    // GraphicImage holds the base64 text as it travelled, and whoever uses the label must decode
    // it. Comparing by index also proves that the labels keep the order of the answer.
    for (size_t i = 0; i < pdfs.size(); ++i)
        EXPECT_EQ(QByteArray::fromBase64((*r.LabelImage)[i].GraphicImage.toLatin1()), pdfs[i]) << i;
    EXPECT_EQ(r.ShipmentIdentificationNumber, QStringLiteral("2196030280"));
    EXPECT_EQ(r.DispatchConfirmationNumber, QStringLiteral("CBJ201230000123"));
}

// Decodes repeated elements inside repeated elements, where groups could end up merged or attached
// to the wrong service, and then checks the package of the rate request.
TEST(DHLExpress, TarifasDeTresServiciosConDosGruposDeCargos)
{
    const auto r = LeidoRegistro<dhl::RateResponse>(RespuestaTarifaDhl(2, true));
    ASSERT_TRUE(r.Provider && r.Provider->Service);
    const auto& servicios = *r.Provider->Service;
    ASSERT_EQ(servicios.size(), 3u);
    QStringList tipos, primeros;
    for (const auto& s : servicios) {
        tipos << *s.type_;
        ASSERT_TRUE(s.Charges);
        ASSERT_EQ(s.Charges->size(), 2u);
        // Collects the first charge of each group across all services. The names are numbered per
        // service, so the flat list must read P-G1, P-G2, U-G1, U-G2, K-G1, K-G2. at(0) throws on
        // an empty group, which fails the test instead of reading out of range.
        for (const auto& grupo : *s.Charges)
            primeros << grupo.Charge.at(0).ChargeType;
        EXPECT_EQ(s.UnitOfMeasurement, dhl::UnitOfMeasurement22::SU);
        EXPECT_EQ(s.account, dhl::_x0040_account::RATED_ACCOUNT);
        EXPECT_EQ(s.TotalNet.size(), 1u);
    }
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("P"), QStringLiteral("U"), QStringLiteral("K")}));
    EXPECT_EQ(primeros, (QStringList{QStringLiteral("P-G1"), QStringLiteral("P-G2"), QStringLiteral("U-G1"),
                                     QStringLiteral("U-G2"), QStringLiteral("K-G1"), QStringLiteral("K-G2")}));
    ASSERT_EQ(r.Provider->Notification.size(), 1u);
    EXPECT_EQ(r.Provider->Notification[0].code, QStringLiteral("0"));

    const QByteArray peticion = SobreRegistro(TarifaDhl());
    const std::string envio = "/env:Envelope/env:Body/drq:RateRequest/RequestedShipment";
    EXPECT_EQ(Cuenta(peticion, envio + "/Packages/RequestedPackages"), QStringLiteral("1"));
    EXPECT_EQ(XPath(peticion, (envio + "/Packages/RequestedPackages/@number").c_str()),
              QStringList{QStringLiteral("1")});
}

// The service's fake on loopback TLS: three calls with a fresh token each, answers as DHL sends
// them (three labels of 200 KB, a business error, a fault).
TEST(DHLExpress, LlamadasAlServicioPorTlsConUnTokenNuevoCadaVez)
{
    TV_REQUIERE_PROGRAMAS("openssl", "qpdf");
    TTempFolder carpeta;
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("dhl")));
    TServidorSoap servidor(carpeta.File(QStringLiteral("dhl.pem")).toStdString(),
                           carpeta.File(QStringLiteral("dhl.key")).toStdString());
    RegistrarBindingsSoap();
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // The fake's certificate was made a moment ago and no system store knows it, so the client is
    // given that same file as its authority.
    cliente->CAFile = carpeta.File(QStringLiteral("dhl.pem"));
    // A proxy set on the client would stand between it and the loopback address.
    cliente->Proxy.clear();
    dhl::gblExpressRateBook ifc = dhl::GetgblExpressRateBook(false, servidor.Url("https"), cliente);
    // Puts one Security header with a new UsernameToken on the client. It must run before each
    // call, because the headers are used up by the call, as the check after the first one shows.
    const auto conToken = [&] {
        auto s = std::make_shared<SWEBSecurity::Security>();
        s->MustUnderstand = true;
        s->UsernameToken = SWEBSecurity::NuevoUsernameToken(QStringLiteral("tarvelo"), QStringLiteral("clave"));
        cliente->Cabeceras.push_back(s);
    };

    // Each label has at least 204,800 bytes, which base64 turns into about 273,000 characters, so
    // the answer passes 800 KB and stays well under the client's 32 MB limit.
    const std::vector<QByteArray> pdfs = {PdfDhl(200 * 1024, 1), PdfDhl(200 * 1024, 2), PdfDhl(200 * 1024, 3)};
    // The fake sends whatever Respuesta holds, so it must be set before the call that is to
    // receive it.
    servidor.Respuesta = SobreRespuesta(RespuestaEnvioDhl({{"0", "Success"}}, pdfs));
    conToken();
    const dhl::ShipmentResponse creado = ifc.createShipmentRequest(EnvioDhl());
    // The call must leave the header list empty, or the next request would carry the old token
    // beside the new one.
    EXPECT_TRUE(cliente->Cabeceras.empty());
    ASSERT_TRUE(creado.LabelImage);
    ASSERT_EQ(creado.LabelImage->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = QByteArray::fromBase64((*creado.LabelImage)[i].GraphicImage.toLatin1());
        EXPECT_EQ(bytes, pdfs[i]) << i;
        const QString ruta = carpeta.File(QStringLiteral("etiqueta%1.pdf").arg(i));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes to disk. qpdf runs as a separate process and could
        // otherwise find an incomplete file.
        f.close();
        EXPECT_EQ(EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), ruta}).Codigo, 0);
    }

    // A business refusal comes as an ordinary answer: nothing is thrown, so a caller has to look
    // at the notification's code. The missing labels show as an unset LabelImage.
    servidor.Respuesta = SobreRespuesta(RespuestaEnvioDhl({{"1001", "The requested product is not available"}}, {}));
    conToken();
    const dhl::ShipmentResponse rechazado = ifc.createShipmentRequest(EnvioDhl());
    ASSERT_EQ(rechazado.Notification.size(), 1u);
    EXPECT_EQ(rechazado.Notification[0].code->Texto(), QStringLiteral("1001"));
    EXPECT_FALSE(rechazado.LabelImage);

    // A SOAP fault, unlike the refusal above, must reach the caller as an ESoapFault carrying the
    // fault's text. The ADD_FAILURE line runs only if the call returns normally.
    servidor.Respuesta = SobreFallo("Authentication failed");
    conToken();
    try {
        ifc.getRateRequest(TarifaDhl());
        ADD_FAILURE() << "no fault";
    } catch (const soap::ESoapFault& f) {
        EXPECT_EQ(f.Cadena(), QStringLiteral("Authentication failed"));
    }

    servidor.Respuesta = SobreRespuesta(RespuestaBorradoDhl(" code=\"0\""));
    // The previous call ended in an exception, yet its header must be gone too. If it had stayed,
    // this request would hold two tokens and the nonce count below would be five instead of four.
    conToken();
    EXPECT_EQ(ifc.deleteShipmentRequest(BorradoDhl()).Notification->code->Texto(), QStringLiteral("0"));

    const auto peticiones = servidor.Peticiones();
    ASSERT_EQ(peticiones.size(), 4u);
    // Listed in the order the calls were made, the refused shipment included, since entry i is
    // compared with the i-th request the fake received.
    const char* const operaciones[] = {"createShipmentRequest", "createShipmentRequest", "getRateRequest",
                                       "deleteShipmentRequest"};
    QStringList nonces;
    for (size_t i = 0; i < peticiones.size(); ++i) {
        const QByteArray cuerpo = QByteArray::fromStdString(peticiones[i].Cuerpo);
        // The header's value includes the double quotes around the action, so they are part of the
        // expected text.
        EXPECT_EQ(QString::fromStdString(peticiones[i].Cabecera("SOAPAction")),
                  QLatin1Char('"') + kPatronDhl + QLatin1String(operaciones[i]) + QLatin1Char('"'));
        EXPECT_EQ(peticiones[i].Ruta, "/servicio");
        nonces << XPath(cuerpo, "/env:Envelope/env:Header/wsse:Security/wsse:UsernameToken/wsse:Nonce");
    }
    // The count is checked before and after removing duplicates. Four and then four means that
    // each request carried one nonce and no two were equal; a reused token would drop the second
    // count to three or less.
    ASSERT_EQ(nonces.size(), 4);
    nonces.removeDuplicates();
    EXPECT_EQ(nonces.size(), 4);
}

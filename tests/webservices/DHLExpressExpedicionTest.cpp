// DHL Express shipments against a loopback fake of its SOAP service: the shipment request
// (paperless trade, export declaration, buyer, addresses, amounts, packages), the security
// header of each call, the tracking lines and labels, notifications, the cancellation of a
// courier pick-up and the rate query.
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"

#include "webservices/soap/DHLExpressPrueba.h"
#include "webservices/soap/EsquemasPrueba.h"

// Drives shipments, cancellations and rate queries through modulo against the loopback fake, then
// checks both ends: the envelope the fake received, and the note, labels or text the call left
// behind. A test sets up rows by SQL, queues an answer with Responder, makes the call and takes
// the envelope back with Alta, Sobres or Peticiones; Uno and En then read elements from it by
// path. The fake holds one answer per operation, and later steps of a test often build on the rows
// and settings of earlier ones, so their order matters.
class DHLExpress : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // tested here; otherwise the statements below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("LCENTRAL");
        Tabla("CENTRAL");
        Tabla("LPACKING");
        // Stands in for the printing of the note's PDF. It writes a fixed text, so the image in a
        // paperless trade request can be compared byte for byte, and it reports failure if the
        // file cannot be opened or nothing is written.
        TMDFacturacion::ListadoAlbaranPDF() = [](qint32, qint32, const QString&, const QString&, const QString&,
                                                 const QString& archivo, QString&) {
            QFile f(archivo);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-albaran") > 0;
        };
        facturacion->AccesoPrograma = [](const QString&) { return true; };
        // The notes and customers below are given these country codes, and the requests are
        // expected to carry them as CountryCode.
        Ejecutar("INSERT INTO PAIS (Codigo, CodigoPaisISO) VALUES ('FR', 'FR'), ('US', 'US')");
        Dhl();
    }
    void TearDown() override
    {
        // The hook belongs to the class and not to an object, so the stub would outlive the test
        // if it were not cleared.
        TMDFacturacion::ListadoAlbaranPDF() = nullptr;
        TransportistasSoap::TearDown();
    }
    void Dhl(const QString& extra = {})
    {
        // The settings are built whole on each call, with the extra text last, so it can add keys
        // or open a section such as [Plantilla]; it must bring its own line ends. Nonce and
        // Created are fixed here so that a test can show that the security header does not use
        // them.
        Transportista("ProveedorServicio=DHLExpress\r\nURL=" + falso.Url("/envios") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nNonce=fijo\r\nCreated=2020-01-01T00:00:00Z\r\n" +
                      extra);
    }
    void Responder(const std::string& operacion, const std::string& cuerpo)
    {
        // Takes only the body, which is wrapped in an envelope here; a second call for the same
        // operation replaces the first answer.
        falso.Respuestas[operacion] = SobreRespuesta(cuerpo);
    }
    void Instruccion(const QString& especiales)
    {
        // Replaces all the instructions of customer 1. An empty argument leaves the key in place
        // with no value: "ServicioEspecialTransporte=".
        Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1",
                 {"ServicioEspecialTransporte=" + especiales + "\r\n"});
    }
    QByteArray Alta()
    {
        const auto s = falso.Sobres("ShipmentRequest");
        // The latest shipment request, or an empty array if there was none, since back() on an
        // empty vector is undefined.
        return s.empty() ? QByteArray() : s.back();
    }
    // A shipment built for the note with these label settings, as the fake received it.
    QByteArray Peticion(const QString& etiqueta, double importe = 1234.5)
    {
        // This overwrites any shipment answer queued before: the helper always gets a success
        // without labels. A test that needs another answer must make the call itself.
        Responder("ShipmentRequest", RespuestaEnvioDhl({{"0", "Success"}}, {}));
        // An earlier success leaves an identifier and "Correcta" on the note; both are cleared so
        // that each call starts from a note not yet sent.
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        // An ASSERT cannot be used in a function that returns a value. After a failure here the
        // helper still returns the last request held, which may belong to an earlier call.
        EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, importe, etiqueta), "");
        return Alta();
    }
    // Each line ends in CRLF, so the block can stand before or after other settings. It gives no
    // weight. Callers wrap it in QString to append a literal, as two character pointers cannot be
    // added.
    static constexpr const char* kBulto =
        "Packages.RequestedPackages.Dimensions.Length=40\r\nPackages.RequestedPackages.Dimensions.Width=30\r\n"
        "Packages.RequestedPackages.Dimensions.Height=20\r\n";
};

TEST_P(DHLExpress, PeticionSinPapelesEtiquetasYSeguimiento)
{
    Instruccion("II,WY");
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'FR', Direccion = ? WHERE NumeroAlbaran = 10",
             {QStringLiteral("Calle de la Industria Pesada numero 12345678901234567890")});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, CodigoCliente, Descripcion, "
             "Importe, Precio) VALUES (10, 1, 'A', 2.7, 1, 'Tornillos', 5, 0.5)");
    Dhl("Copias=1\r\nImpresora=LASER\r\n");
    const std::vector<QByteArray> pdfs = {PdfDhl(300, 1), PdfDhl(300, 2)};
    Responder("ShipmentRequest", RespuestaEnvioDhl({{"0", "Success"}}, pdfs));
    // "zpl" in lower case is not ZPL: PDF labels.
    const QString etiqueta = QString("TipoServicio=U\r\nCodigoCliente=123456789\r\nTipoEtiqueta=zpl\r\nPeso=2,5\r\n") + kBulto;
    // An empty result means success; the failures in these tests come back as text that begins
    // with "Error".
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 0.5, etiqueta), "");
    // Nota joins the note's identifier and its state with a comma, so a note not sent reads as
    // ",".
    EXPECT_EQ(Nota(), "2196030280,Correcta");
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(),
              "TrackingBulto1=JD014600006281230701\r\nTrackingBulto2=JD014600006281230702\r\n");
    EXPECT_EQ(Etiquetas(), "EtiquetaDHL0,0Etiqueta-2196030280,PDF;EtiquetaDHL1,1Etiqueta-2196030280,PDF");
    // Fatal, because impresos[0] is read next.
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_EQ(impresos[0], "PDF:LASER:" + QString::fromLatin1(pdfs[0]));

    const QByteArray a = Alta();
    EXPECT_EQ(En(a, "ShipmentInfo/SpecialServices/Service/ServiceType"), QStringList({"II", "WY"}));
    EXPECT_EQ(Uno(a, "ShipmentInfo/LabelType"), "PDF");
    EXPECT_EQ(Uno(a, "ShipmentInfo/DropOffType"), "REGULAR_PICKUP");
    EXPECT_EQ(Uno(a, "ShipmentInfo/PaperlessTradeEnabled"), "true");
    // Decoding gives back exactly what the stub of SetUp wrote, so the image is the note's own
    // PDF.
    EXPECT_EQ(QByteArray::fromBase64(Uno(a, "ShipmentInfo/PaperlessTradeImage").toLatin1()), "%PDF-albaran");
    EXPECT_EQ(Uno(a, "ShipmentInfo/LabelOptions/RequestDHLCustomsInvoice"), "Y");
    EXPECT_EQ(Uno(a, "ShipmentInfo/LabelOptions/DHLCustomsInvoiceType"), "COMMERCIAL_INVOICE");
    EXPECT_EQ(Uno(a, "RequestedShipment/ShipTimestamp"), "2024-07-15T17:30:00GMT+02:00");
    EXPECT_EQ(Uno(a, "RequestedShipment/PaymentInfo"), "CFR");
    // A member country: documents, no customs value.
    EXPECT_EQ(Uno(a, "InternationalDetail/Content"), "DOCUMENTS");
    EXPECT_TRUE(En(a, "Commodities/CustomsValue").isEmpty());
    EXPECT_EQ(Uno(a, "ExportDeclaration/InvoiceNumber"), "10");
    // The decimals are dropped, not rounded: 2.7 goes as 2 and not as 3.
    EXPECT_EQ(Uno(a, "ExportLineItem/Quantity"), "2");
    EXPECT_EQ(Uno(a, "ExportLineItem/QuantityUnitOfMeasurement"), "PCS");
    EXPECT_EQ(Uno(a, "ExportLineItem/UnitPrice"), ".500");
    EXPECT_EQ(Uno(a, "ExportLineItem/NetWeight"), "0");
    // Without a purchasing central: no buyer.
    EXPECT_TRUE(En(a, "Ship/Buyer").isEmpty());
    // The 56-character address is cut by position, not by word. The first 35 characters end at
    // "numero"; the second line takes the next 5, a space and "1234"; the other 16 digits are not
    // sent.
    EXPECT_EQ(Uno(a, "Recipient/Address/StreetLines"), "Calle de la Industria Pesada numero");
    EXPECT_EQ(Uno(a, "Recipient/Address/StreetLines2"), " 1234");
    EXPECT_EQ(Uno(a, "Recipient/Address/CountryCode"), "FR");
    EXPECT_EQ(Uno(a, "Shipper/RegistrationNumbers/RegistrationNumber/NumberTypeCode"), "VAT");
    // The label settings give "2,5" with a decimal comma; the message needs a point.
    EXPECT_EQ(Uno(a, "Packages/RequestedPackages/Weight"), "2.5");
    EXPECT_EQ(Uno(a, "Packages/RequestedPackages/CustomerReferences"), "10-1");
    EXPECT_EQ(Uno(a, "Packages/RequestedPackages/Dimensions/Height"), "20");

    // A fresh token per call with the fixed Id, never the configured nonce and time.
    EXPECT_EQ(XPath(a, "//wsse:Security/wsse:UsernameToken/@wsu:Id").value(0), "SmjdfqosQdmay-0");
    EXPECT_EQ(XPath(a, "//wsse:Security/wsse:UsernameToken/wsse:Username").value(0), "tarvelo");
    const QString nonce = XPath(a, "//wsse:UsernameToken/wsse:Nonce").value(0);
    // The token is 16 bytes before Base64, which the configured "fijo" could not give.
    EXPECT_EQ(QByteArray::fromBase64(nonce.toLatin1()).size(), 16);
    EXPECT_NE(XPath(a, "//wsse:UsernameToken/wsu:Created").value(0), "2020-01-01T00:00:00Z");
    // Sent only to compare tokens: Alta now returns this newer request, so the first nonce had to
    // be saved before.
    Peticion(etiqueta);
    EXPECT_NE(XPath(Alta(), "//wsse:UsernameToken/wsse:Nonce").value(0), nonce);
}

TEST_P(DHLExpress, CampoPorCaso)
{
    // Spain is no member in this test: goods, customs value "#.000".
    Instruccion("II, WY");
    // Customer 1 is in both centrals, and the higher is inserted first, so taking the first row
    // would be noticed: central 3 leads to customer 2, central 1 to customer 9.
    Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre, CodigoClientePrincipal) VALUES (3, 'Central', 2), (1, 'Otra', 9)");
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (3, 1, 1), (1, 1, 1)");
    // RazonSocial is empty, so the company name expected for the buyer is Nombre, "Compras".
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Direccion, CodigoPais, CIF, Origen, CodigoMoneda, "
             "CodigoFPago, TipoPortes) VALUES (9, 'Compras', '', ?, 'US', 'US123', 'Nacional', 1, 3, 'Pagados')",
             {QString(35, 'd')});
    // The address has exactly 35 characters, the most the first line holds, so no second line may
    // appear. The January date puts the shipment in winter time.
    Ejecutar("UPDATE ALBARAN SET Incoterms = 'EXW (Bilbao)', Direccion = ?, FechaTransporte = ? WHERE NumeroAlbaran = 10",
             {QString(35, 'c'), QDateTime(QDate(2024, 1, 15), QTime(0, 0))});
    const QByteArray a = Peticion(QString(kBulto) + "TipoEtiqueta=ZPL\r\nUnidadMedida=SU\r\n");
    // The list is split at the comma without trimming, so "II, WY" gives "II" and " WY"; paperless
    // trade is still switched on.
    EXPECT_EQ(En(a, "ShipmentInfo/SpecialServices/Service/ServiceType"), QStringList({"II", " WY"}));
    EXPECT_EQ(Uno(a, "ShipmentInfo/PaperlessTradeEnabled"), "true");
    EXPECT_EQ(Uno(a, "ShipmentInfo/LabelType"), "ZPL");
    EXPECT_EQ(Uno(a, "ShipmentInfo/UnitOfMeasurement"), "SU");
    EXPECT_EQ(Uno(a, "ShipmentInfo/Account"), "");
    // The offset follows the transport date: +01:00 in January against +02:00 in July. The date is
    // stored with midnight, yet 17:30 is sent, so the time of day comes from elsewhere.
    EXPECT_EQ(Uno(a, "RequestedShipment/ShipTimestamp"), "2024-01-15T17:30:00GMT+01:00");
    // Only the code is sent; the place in brackets after it is left out.
    EXPECT_EQ(Uno(a, "RequestedShipment/PaymentInfo"), "EXW");
    EXPECT_EQ(Uno(a, "InternationalDetail/Content"), "NON_DOCUMENTS");
    // The default amount of Peticion, 1234.5, written with three decimals.
    EXPECT_EQ(Uno(a, "Commodities/CustomsValue"), "1234.500");
    EXPECT_TRUE(En(a, "Recipient/Address/StreetLines2").isEmpty());
    // The buyer: the principal customer of the lowest central.
    EXPECT_EQ(Uno(a, "Buyer/Contact/CompanyName"), "Compras");
    EXPECT_EQ(Uno(a, "Buyer/Address/StreetLines"), QString(35, 'd'));
    EXPECT_EQ(Uno(a, "Buyer/Address/CountryCode"), "US");
    EXPECT_EQ(Uno(a, "Buyer/RegistrationNumbers/RegistrationNumber/Number"), "US123");
    // The note's weight with "." when the label settings give none.
    EXPECT_EQ(Uno(a, "Packages/RequestedPackages/Weight"), "7.5");

    // Without the instruction: no special services, no paperless trade.
    Instruccion({});
    const QByteArray b = Peticion(kBulto);
    EXPECT_TRUE(En(b, "ShipmentInfo/SpecialServices").isEmpty());
    EXPECT_TRUE(En(b, "ShipmentInfo/PaperlessTradeEnabled").isEmpty());
    EXPECT_TRUE(En(b, "ExportDeclaration").isEmpty());
}

TEST_P(DHLExpress, BultosDeLaListaDeEmpaque)
{
    // From the third argument on: the container (0 for none), the package's weight and measures,
    // and the container's weight and measures. "40x30" splits into length 40 and width 30, with no
    // height.
    FilaEmpaque(1, 1, 0, 1.25, "40x30", 0, "");
    FilaEmpaque(2, 2, 0, 2, "10x20x30", 0, "");
    // The label settings are empty, so every figure has to come from the packing list.
    const QByteArray a = Peticion({});
    EXPECT_EQ(XPath(a, "//*[local-name()='RequestedPackages']/@number"), QStringList({"1", "2"}));
    EXPECT_EQ(En(a, "Packages/RequestedPackages/CustomerReferences"), QStringList({"10-1", "10-2"}));
    EXPECT_EQ(En(a, "Packages/RequestedPackages/Weight"), QStringList({"1.25", "2"}));
    EXPECT_EQ(En(a, "Packages/RequestedPackages/Dimensions/Length"), QStringList({"40", "10"}));
    EXPECT_EQ(En(a, "Packages/RequestedPackages/Dimensions/Width"), QStringList({"30", "20"}));
    // A missing measure goes as 0: an empty element is no decimal.
    EXPECT_EQ(En(a, "Packages/RequestedPackages/Dimensions/Height"), QStringList({"0", "30"}));

    // Containers: one package per container, with the container's figures.
    Ejecutar("DELETE FROM LPACKING");
    // Rows 1 and 2 share container 1 and repeat its 9.5, which must count once and not add up to
    // 19. The three rows thus make two packages, numbered 10-1 and 10-2 and not after the rows.
    FilaEmpaque(1, 1, 1, 1, "1x1x1", 9.5, "80x60x40");
    FilaEmpaque(2, 2, 1, 1, "1x1x1", 9.5, "80x60x40");
    FilaEmpaque(3, 3, 2, 1, "1x1x1", 4, "50x50x50");
    const QByteArray b = Peticion({});
    EXPECT_EQ(En(b, "Packages/RequestedPackages/CustomerReferences"), QStringList({"10-1", "10-2"}));
    EXPECT_EQ(En(b, "Packages/RequestedPackages/Weight"), QStringList({"9.5", "4"}));
    EXPECT_EQ(En(b, "Packages/RequestedPackages/Dimensions/Length"), QStringList({"80", "50"}));

    // No packing list: it is made first.
    SinListaDeEmpaque();
    const QByteArray c = Peticion({});
    EXPECT_GT(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 0);
    EXPECT_EQ(En(c, "Packages/RequestedPackages/Dimensions/Length").value(0), "100");
}

// One note goes through the whole life of a courier pick-up: sent, refused, answered without
// notification, cancelled. Each stage starts from the row the one before it left, so the stages
// cannot be reordered freely.
TEST_P(DHLExpress, RecogidaNotificacionesYAnulacion)
{
    const QString recogida = QString("TipoEnvio=REQUEST_COURIER\r\n") + kBulto;
    Responder("ShipmentRequest", RespuestaEnvioDhl({{"0", "Success"}}, {}));
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, recogida), "");
    // With a courier pick-up the note keeps the pick-up confirmation, since that is what the
    // cancellation sends. The shipment number 2196030280, which is the note's identifier for a
    // regular pick-up, goes to IdentificacionEnvio with the tracking lines.
    EXPECT_EQ(Nota(), "CBJ201230000123,Correcta");
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(),
              "TrackingBulto1=JD014600006281230701\r\nTrackingBulto2=JD014600006281230702\r\n"
              "IdentificacionEnvio=2196030280\r\n");
    EXPECT_EQ(Uno(Alta(), "ShipmentInfo/DropOffType"), "REQUEST_COURIER");
    EXPECT_EQ(Etiquetas(), "");

    // Refusals: every notification a line; the note untouched.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
    Responder("ShipmentRequest", RespuestaEnvioDhl({{"998", "Invalid postcode"}, {"999", "Second"}}, {}));
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, recogida),
              "Error: 998 Invalid postcode\r\nError: 999 Second\r\n");
    EXPECT_EQ(Nota(), ",");
    // No notification: not taken as success; the identifier it carries is kept.
    Responder("ShipmentRequest", RespuestaEnvioDhl({}, {}));
    // The caller gets an error, but the carrier may already hold the shipment; without the
    // identifier on the note there would be nothing to cancel it with.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, recogida),
              "Error: La respuesta de DHL Express no trae notificación. (expedición CBJ201230000123 registrada en el "
              "transportista)");
    EXPECT_EQ(Nota(), "CBJ201230000123,Correcta");

    // The cancel decides by the note's own settings: a courier pick-up is cancelled at DHL.
    Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = ? WHERE NumeroAlbaran = 10", {recogida});
    // The answers above carried no labels, so one is added by hand to show that the cancellation
    // removes it.
    Etiqueta("10", "EtiquetaDHL0", "0Etiqueta-CBJ201230000123");
    Responder("DeleteRequest", RespuestaBorradoDhl(" code=\"5\""));
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "CBJ201230000123"), "Error: 5 Pickup cancelled\r\n");
    Responder("DeleteRequest", RespuestaBorradoDhl(""));
    // The code decides, not the message. Without a code attribute the result is an error although
    // the text reads "Pickup cancelled", and the empty code leaves two spaces after "Error:".
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "CBJ201230000123"), "Error:  Pickup cancelled\r\n");
    Responder("DeleteRequest", "<dr:DeleteResponse xmlns:dr=\"" + std::string(kNsDhl) + "DeleteShipmentResponse\"/>");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "CBJ201230000123"),
              "Error: La respuesta de DHL Express no trae notificación.");
    // After three failed cancellations the note is as it was; it is cleared only once the carrier
    // has answered with code 0.
    EXPECT_EQ(Nota(), "CBJ201230000123,Correcta");
    Responder("DeleteRequest", RespuestaBorradoDhl(" code=\"0\""));
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "CBJ201230000123"), "");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
    // The last of the four cancellation requests, the one that was accepted.
    const QByteArray borrado = falso.Sobres("DeleteRequest").back();
    EXPECT_EQ(Uno(borrado, "DeleteRequest/PickupDate"), "2024-07-15");
    EXPECT_EQ(Uno(borrado, "DeleteRequest/PickupCountry"), "ES");
    EXPECT_EQ(Uno(borrado, "DeleteRequest/DispatchConfirmationNumber"), "CBJ201230000123");
    EXPECT_EQ(XPath(borrado, "//wsse:UsernameToken/@wsu:Id").value(0), "SmjdfqosQdmay-0");

    // A regular pick-up is wiped locally without a call, whatever the template says.
    const size_t llamadas = falso.Sobres("DeleteRequest").size();
    // The template asks for a courier while the note's own settings, in the next statement, ask
    // for a regular pick-up, so the two disagree and the note has to win.
    Dhl("[Plantilla]\r\nTipoEnvio=REQUEST_COURIER\r\n");
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'W1', CfgEtiquetaServicioWeb = 'TipoEnvio=REGULAR_PICKUP' WHERE NumeroAlbaran = 10");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "W1"), "");
    // Counted against the earlier calls, as this test has already sent cancellations to the fake.
    EXPECT_EQ(falso.Sobres("DeleteRequest").size(), llamadas);
    // A note without its own setting: the template decides; an empty transport date fails.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'W2', CfgEtiquetaServicioWeb = '', FechaTransporte = NULL "
             "WHERE NumeroAlbaran = 10");
    // The [Plantilla] section set above is still in force, so this counts as a courier pick-up and
    // needs a date for PickupDate. The failure leaves W2 on the note.
    EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "W2").startsWith("Error: "));
    EXPECT_EQ(Nota(), "W2,");
}

TEST_P(DHLExpress, ConsultaDeServicios)
{
    // The rate query gets its own address, so the path of a request tells which of the two
    // settings was used.
    Dhl("URLTarifa=" + falso.Url("/tarifas") + "\r\n");
    Responder("RateRequest", RespuestaTarifaDhl(2));
    // One line per service, with CRLF between lines and none at the end. The line starts with the
    // service code and adds one part for each of the two charges asked for: "P", "P-G1" and "P-G2"
    // make "P-P-G1-P-G2". With 0 charges, as further down, only the code remains.
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 0.5, QString(kBulto) + "CodigoCliente=C1\r\n"),
              "P-P-G1-P-G2\r\nU-U-G1-U-G2\r\nK-K-G1-K-G2");
    const auto p = falso.Peticiones().back();
    EXPECT_EQ(p.Ruta, "/tarifas");
    EXPECT_EQ(Uno(p.Sobre, "RequestedShipment/DeclaredValue"), ".500");
    EXPECT_EQ(Uno(p.Sobre, "RequestedShipment/Account"), "C1");
    EXPECT_EQ(Uno(p.Sobre, "RequestedShipment/Content"), "NON_DOCUMENTS");
    EXPECT_EQ(Uno(p.Sobre, "RequestedShipment/ShipTimestamp"), "2024-07-15T17:30:00GMT+02:00");
    EXPECT_EQ(Uno(p.Sobre, "Shipper/CountryCode"), "ES");
    EXPECT_EQ(Uno(p.Sobre, "Packages/RequestedPackages/Weight/Value"), "7.5");
    EXPECT_EQ(XPath(p.Sobre, "//wsse:UsernameToken/@wsu:Id").value(0), "SmjdfqosQdmay-0");

    Responder("RateRequest", RespuestaTarifaDhl(0));
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, kBulto), "P\r\nU\r\nK");
    Responder("RateRequest", std::string("<rr:RateResponse xmlns:rr=\"") + kNsDhl +
                                 "RateMsgResponse\"><Provider code=\"DHL\"><Notification code=\"410\"><Message>No "
                                 "service</Message></Notification></Provider></rr:RateResponse>");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, kBulto), "Error: 410 No service\r\n");
    // A provider with neither a notification nor services must be reported as an error and not as
    // an empty list.
    Responder("RateRequest", std::string("<rr:RateResponse xmlns:rr=\"") + kNsDhl +
                                 "RateMsgResponse\"><Provider code=\"DHL\"/></rr:RateResponse>");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, kBulto),
              "Error: La respuesta de DHL Express no trae notificación.");
    // The shipments keep "URL".
    Peticion(kBulto);
    // URLTarifa is still configured at this point, so this shows that it does not divert
    // shipments.
    EXPECT_EQ(falso.Peticiones().back().Ruta, "/envios");
}

TEST_P(DHLExpress, ImportesYHoras)
{
    // Three decimals, and no zero before the point when the amount is below 1: 0.5 gives ".500"
    // and 0 gives ".000".
    const std::pair<double, const char*> importes[] = {{0.5, ".500"}, {1234.5, "1234.500"}, {0, ".000"}, {12, "12.000"}};
    for (const auto& [v, t] : importes)
        EXPECT_EQ(TMDServiciosWeb::ImporteDHLExpress(v), t) << v;
    // Only the time of day is taken from this value; the day comes from the first argument, so
    // 1899 appears in no result.
    const QDateTime hora(QDate(1899, 12, 30), QTime(9, 5, 7));
    EXPECT_EQ(TMDServiciosWeb::MarcaTiempoDHLExpress(QDateTime(QDate(2024, 7, 15), QTime()), hora, {}),
              "2024-07-15T09:05:07GMT+02:00");
    EXPECT_EQ(TMDServiciosWeb::MarcaTiempoDHLExpress(QDateTime(QDate(2024, 1, 15), QTime()), hora, {}),
              "2024-01-15T09:05:07GMT+01:00");
    // The zone changes the offset and not the clock time: 09:05:07 stays, and July in the Canaries
    // is +01:00 where the default gives +02:00.
    EXPECT_EQ(TMDServiciosWeb::MarcaTiempoDHLExpress(QDateTime(QDate(2024, 7, 15), QTime()), hora, "Atlantic/Canary"),
              "2024-07-15T09:05:07GMT+01:00");
}

// What the client builds for real notes, checked by tools nobody here wrote: the bodies against
// the carrier's published message schemas (xmllint), each envelope read by python3-zeep as its
// operation's request, and every security header against the OASIS schemas.
TEST_P(DHLExpress, LosMensajesCumplenLaDescripcionDelTransportista)
{
    TV_REQUIERE_PROGRAMAS("xmllint");
    TV_REQUIERE(ZeepDisponible(), QStringLiteral("python3-zeep not installed"));
    // A company, customers and a currency as a real one has them: the schema's minimum lengths.
    Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Talleres Tarvelo SL', PersonaContacto = 'Ane Etxeberria', "
             "Telefono = '943000000', Direccion = 'Poligono Ibaiondo 7', Poblacion = 'Azpeitia', CodigoPostal = '20730', "
             "CIF = 'B20000000'");
    // An UPDATE by SQL does not go through the dataset's own post, so its handler is called by
    // hand after the company's data change.
    ModuloDatos->ParamGeneralesAfterPost();
    Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR'");
    Ejecutar("UPDATE CLIENTE SET PersonaContacto = 'Jean Dupont', Telefono = '+33100000000', Poblacion = 'Lyon', "
             "CodigoPostal = '69001', CIF = 'FR123'");
    // Paperless trade to a member country with an export declaration and two packed packages.
    Instruccion("II,WY");
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'FR', Direccion = ? WHERE NumeroAlbaran = 10",
             {QStringLiteral("Calle de la Industria Pesada numero 12345678901234567890")});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, CodigoCliente, Descripcion, "
             "Importe, Precio) VALUES (10, 1, 'A', 2.7, 1, 'Tornillos', 5, 0.5)");
    FilaEmpaque(1, 1, 0, 1.25, "40x30", 0, "");
    FilaEmpaque(2, 2, 0, 2, "10x20x30", 0, "");
    const QByteArray sinPapeles = Peticion("TipoServicio=U\r\nCodigoCliente=123456789\r\n");
    // Makes sure that the paperless variant was really built; otherwise the checks below could
    // pass on a plainer message.
    ASSERT_FALSE(En(sinPapeles, "ShipmentInfo/LabelOptions").isEmpty());
    // Goods with a customs value, a buyer and a courier pick-up.
    Instruccion({});
    Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre, CodigoClientePrincipal) VALUES (3, 'Central', 9)");
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (3, 1, 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Direccion, CodigoPais, CIF, Origen, CodigoMoneda, "
             "CodigoFPago, TipoPortes, PersonaContacto, Telefono, Poblacion, CodigoPostal) VALUES (9, 'Compras', '', "
             "'Main St 1', 'US', 'US123', 'Nacional', 1, 3, 'Pagados', 'John Smith', '+15550000', 'Boston', '02110')");
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'US', Incoterms = 'EXW (Bilbao)' WHERE NumeroAlbaran = 10");
    const QString recogida =
        QString("TipoEnvio=REQUEST_COURIER\r\nTipoEtiqueta=ZPL\r\nTipoServicio=P\r\nCodigoCliente=123456789\r\n") + kBulto;
    const QByteArray conComprador = Peticion(recogida);
    // Peticion left the identifier of its own answer, so the one to cancel is set here. The stored
    // settings make the note a courier pick-up; with a regular one the cancellation would stay
    // local and no DeleteRequest would reach the fake.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'CBJ201230000123', CfgEtiquetaServicioWeb = ? WHERE NumeroAlbaran = 10",
             {recogida});
    Responder("DeleteRequest", RespuestaBorradoDhl(" code=\"0\""));
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "CBJ201230000123"), "");
    Responder("RateRequest", RespuestaTarifaDhl(1));
    EXPECT_FALSE(modulo.ObtenerServiciosTransportista(10, 4, 0.5, QString(kBulto) + "CodigoCliente=123456789\r\n")
                     .startsWith("Error"));
    // Fatal, because back() is called on both lists below.
    ASSERT_FALSE(falso.Sobres("DeleteRequest").empty());
    ASSERT_FALSE(falso.Sobres("RateRequest").empty());

    // Each envelope goes with the name of its operation, which the zeep reading needs. The
    // shipment appears twice, as its two variants fill different optional parts.
    const std::vector<std::pair<QString, QByteArray>> sobres = {
        {QStringLiteral("createShipmentRequest"), sinPapeles},
        {QStringLiteral("createShipmentRequest"), conComprador},
        {QStringLiteral("deleteShipmentRequest"), falso.Sobres("DeleteRequest").back()},
        {QStringLiteral("getRateRequest"), falso.Sobres("RateRequest").back()},
    };
    // Must live until both calls to ReferenciaDhl have read the files written in it.
    TTempFolder carpeta;
    // The arguments are positional: the command word, the service description and the work folder,
    // then one body file per message.
    QStringList cuerpos{QStringLiteral("esquemas"), kWsdlDhl, carpeta.Path()};
    QStringList lecturas{QStringLiteral("leer"), kWsdlDhl};
    for (size_t i = 0; i < sobres.size(); ++i) {
        const auto& [operacion, sobre] = sobres[i];
        const QString cuerpo = carpeta.File(QStringLiteral("cuerpo%1.xml").arg(i));
        const QString entero = carpeta.File(QStringLiteral("sobre%1.xml").arg(i));
        // Each message is saved twice, because the schema check takes the bare body and zeep the
        // whole envelope. The first one gives cuerpo0.xml and an argument "createShipmentRequest="
        // followed by the path of sobre0.xml.
        GuardarPrueba(cuerpo, CuerpoDelSobre(sobre));
        GuardarPrueba(entero, sobre);
        cuerpos << cuerpo;
        lecturas << operacion + QLatin1Char('=') + entero;
        // The security header is checked per envelope inside the loop, while bodies and zeep
        // readings are gathered for one run each. The checks are not fatal, so one bad message
        // does not hide the others.
        const TResultadoHerramienta cabecera = ValidarConEsquema(sobre, QStringLiteral("sobre-wss.xsd"));
        EXPECT_EQ(cabecera.Codigo, 0) << operacion.toStdString() << ": " << cabecera.Salida.toStdString();
    }
    const TResultadoHerramienta esquemas = ReferenciaDhl(cuerpos);
    EXPECT_EQ(esquemas.Codigo, 0) << esquemas.Salida.toStdString();
    const TResultadoHerramienta zeep = ReferenciaDhl(lecturas);
    EXPECT_EQ(zeep.Codigo, 0) << zeep.Salida.toStdString();
}

// Parameterised tests run only for the values they are instantiated with; without this line none
// of the cases above would run.
INSTANTIATE_FOR_ENGINES(DHLExpress);

// Complete records built through the bindings, checked against the authorities' schemas.

#include "support/SchemaCheck.h"

#include "tax/ticketbai-records/AnulaTicketBaiV12.h"
#include "tax/ticketbai-records/OfficialSchemas.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"
#include "tax/ticketbai-records/TicketBaiV12.h"
#include "tax/ticketbai-records/ZuzenduAlta.h"
#include "tax/ticketbai-records/ZuzenduAnula.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace schemacheck;

namespace
{

// Runs the document through two separate validators. Both report success as an empty string, so
// comparing with QString() makes the validator's own message appear in the failure. The checks are
// EXPECT, not ASSERT, so a document that fails the first still goes through the second, and the
// XML itself is printed.
void ExpectValid(const QByteArray& xml, const QString& xsd)
{
    EXPECT_EQ(ValidateWithLibxml(xml, xsd), QString()) << xml.constData();
    EXPECT_EQ(ValidateWithXmllint(xml, xsd), QString()) << xml.constData();
}

// The argument is a handle taken by value, yet the setters reach the record it came from: callers
// pass a temporary, drop it, and then serialise the record. The registration correction test
// passes its own Sujetos here too, so a change affects both kinds of record.
void FillParties(ticketBaiV12::TXMLSujetos sujetos)
{
    auto emisor = sujetos.Emisor();
    emisor.SetNIF("79732487C");
    // The ampersand must be escaped in the XML and the Ñ encoded. The registration correction test
    // reads the name back and compares it with this same literal, so the two have to change
    // together.
    emisor.SetApellidosNombreRazonSocial(QString::fromUtf8("TALLERES ZUBIA & HIJOS, S.L. Ñ"));
    auto nacional = sujetos.Destinatarios().Add();
    nacional.SetNIF("A48012363");
    nacional.SetApellidosNombreRazonSocial("ACADEMIA ESKOLA");
    nacional.SetCodigoPostal("48001");
    nacional.SetDireccion("Kale Nagusia 1");
    sujetos.SetEmitidaPorTercerosODestinatario("N");
}

// Fills a complete invoice with two detail lines, an exempt amount and three VAT rates, one of
// them with a surcharge. The tests that read it back rely on the number, the order and the amounts
// of the VAT entries.
void FillInvoice(ticketBaiV12::TXMLFactura factura)
{
    auto cabecera = factura.CabeceraFactura();
    cabecera.SetSerieFactura("A2024");
    cabecera.SetNumFactura("0400");
    cabecera.SetFechaExpedicionFactura("12-05-2024");
    cabecera.SetHoraExpedicionFactura("12:20:15");
    auto datos = factura.DatosFactura();
    datos.SetFechaOperacion("10-05-2024");
    datos.SetDescripcionFactura("Venta maquinaria y existencias");
    auto lineas = datos.DetallesFactura();
    // Both lines carry the same amounts and differ only in the description, so the list holds two
    // entries with a total of 958.00 each.
    for (const char* descripcion : {"Torno", "Fresadora"}) {
        auto linea = lineas.Add();
        linea.SetDescripcionDetalle(descripcion);
        linea.SetCantidad("2.00");
        linea.SetImporteUnitario("400.00");
        linea.SetDescuento("10.00");
        linea.SetImporteTotal("958.00");
    }
    // Matches the sum of the two detail lines: 2 x 958.00 = 1916.00.
    datos.SetImporteTotalFactura("1916.00");
    datos.SetRetencionSoportada("0.00");
    datos.Claves().Add().SetClaveRegimenIvaOpTrascendencia("01");
    auto sujeta = factura.TipoDesglose().DesgloseFactura().Sujeta();
    // Exempt and non-exempt amounts stand side by side under the same Sujeta, each in its own
    // list, so one invoice exercises both branches.
    auto exenta = sujeta.Exenta().Add();
    exenta.SetCausaExencion("E1");
    exenta.SetBaseImponible("100.00");
    auto noExenta = sujeta.NoExenta().Add();
    noExenta.SetTipoNoExenta("S1");
    // One VAT rate per entry. The two surcharge members go together: both are null or both are
    // set, because only the first of them is tested before both are used.
    struct Iva {
        const char *base, *tipo, *cuota, *tipoRecargo, *cuotaRecargo;
    };
    // Each quota is its base times its rate: 1000.00 at 21% gives 210.00, 500.00 at 10% gives
    // 50.00 and 50.00 at 4% gives 2.00. The surcharge of the middle entry is 500.00 at 1.40%, that
    // is 7.00.
    for (const Iva& iva : {Iva{"1000.00", "21.00", "210.00", nullptr, nullptr},
                           Iva{"500.00", "10.00", "50.00", "1.40", "7.00"},
                           Iva{"50.00", "4.00", "2.00", nullptr, nullptr}}) {
        // DesgloseIVA() is called again on every pass and has to return the same list each time,
        // so that the three entries end up together under the single noExenta entry.
        auto detalle = noExenta.DesgloseIVA().Add();
        detalle.SetBaseImponible(iva.base);
        detalle.SetTipoImpositivo(iva.tipo);
        detalle.SetCuotaImpuesto(iva.cuota);
        // Without a surcharge the two elements are left out altogether instead of being written
        // empty. Here that happens for the 21% and the 4% entries.
        if (iva.tipoRecargo) {
            detalle.SetTipoRecargoEquivalencia(iva.tipoRecargo);
            detalle.SetCuotaRecargoEquivalencia(iva.cuotaRecargo);
        }
        detalle.SetOperacionEnRecargoDeEquivalenciaORegimenSimplificado("N");
    }
}

// Shared by invoices, cancellations and both correction requests, whose fingerprint blocks all
// accept this software type. The cancellation correction test reads the developer's NIF back, so
// changing it here means changing that check.
void FillSoftware(ticketBaiV12::TXMLSoftwareFacturacionType software)
{
    software.SetLicenciaTBAI("TBAIPRUEBA");
    software.EntidadDesarrolladora().SetNIF("A48119820");
    software.SetNombre("TARVELO");
    software.SetVersion("0.1");
}

// Links the invoice to the one before it: 0399 of series A2024, dated 06-05-2024, precedes the
// 0400 of 12-05-2024 that FillInvoice writes. Records that have no link call FillSoftware alone.
void FillFingerprint(ticketBaiV12::TXMLHuellaTBAI huella)
{
    auto anterior = huella.EncadenamientoFacturaAnterior();
    anterior.SetSerieFacturaAnterior("A2024");
    anterior.SetNumFacturaAnterior("0399");
    anterior.SetFechaExpedicionFacturaAnterior("06-05-2024");
    anterior.SetSignatureValueFirmaFacturaAnterior(
        "KdxKFNXeNJuBZNjgvKEa9lICamXs9MHuin6R+yuFHZw9aMewuBvdhaMr7g0eUz8aNYEa1elpCTr7aLgVZjQrFQK/"
        "TjIg");
    FillSoftware(huella.Software());
}

// Returns the unsigned invoice as text. PrefixRoot turns the default namespace declaration into a
// prefix on the root, so the children, which have no prefix, belong to no namespace. With a
// default declaration on the root they would inherit its namespace and be different elements to a
// schema.
QByteArray BuildInvoice()
{
    auto record = ticketBaiV12::NewTicketBai();
    record.Cabecera().SetIDVersionTBAI("1.2");
    FillParties(record.Sujetos());
    FillInvoice(record.Factura());
    FillFingerprint(record.HuellaTBAI());
    return PrefixRoot(record.xml(), "TicketBai", ticketBaiV12::Namespace, "T");
}

} // namespace

TEST(TicketBaiRecords, CompleteInvoiceValidatesOnceSigned)
{
    const QByteArray text = BuildInvoice();
    // Pins the form that PrefixRoot gives the root: prefix in the tag, namespace bound to that
    // prefix, first child unprefixed. These are ASSERTs because the signature step below looks for
    // the prefixed closing tag.
    ASSERT_TRUE(text.startsWith("<T:TicketBai xmlns:T=\"urn:ticketbai:emision\"><Cabecera>"));
    ASSERT_TRUE(text.endsWith("</HuellaTBAI></T:TicketBai>"));
    // Without the signature that the signing service adds, the schema rejects the record.
    EXPECT_NE(ValidateWithLibxml(text, TicketBaiXsd("ticketBaiV1-2.xsd")), QString());
    EXPECT_NE(ValidateWithXmllint(text, TicketBaiXsd("ticketBaiV1-2.xsd")), QString());
    // The closing tag tells the helper where the record ends, so it must carry the prefix that
    // PrefixRoot added. A placeholder is enough here: schema validation looks at the structure of
    // a signature and does not verify it cryptographically.
    ExpectValid(AppendDummySignature(text, "</T:TicketBai>"), TicketBaiXsd("ticketBaiV1-2.xsd"));
}

// Takes the alternatives that BuildInvoice does not: a foreign recipient, a rectifying header, a
// breakdown by operation type and negative amounts. It also leaves out the series, the detail
// lines and the link to a previous invoice, so it shows that the schema accepts a record without
// them.
TEST(TicketBaiRecords, RectifyingSimplifiedInvoiceByOperationTypeValidates)
{
    auto record = ticketBaiV12::NewTicketBai();
    record.Cabecera().SetIDVersionTBAI("1.2");
    record.Sujetos().Emisor().SetNIF("79732487C");
    record.Sujetos().Emisor().SetApellidosNombreRazonSocial("EMISOR");
    auto extranjero = record.Sujetos().Destinatarios().Add();
    // A recipient with no Spanish NIF is identified by country, type and number instead. The three
    // calls to IDOtro() must reach one and the same element, otherwise the values would be spread
    // over several.
    extranjero.IDOtro().SetCodigoPais("FR");
    extranjero.IDOtro().SetIDType("02");
    extranjero.IDOtro().SetID("FR12345678901");
    extranjero.SetApellidosNombreRazonSocial("CLIENT SARL");
    auto cabecera = record.Factura().CabeceraFactura();
    cabecera.SetNumFactura("R-7");
    cabecera.SetFechaExpedicionFactura("01-06-2024");
    cabecera.SetHoraExpedicionFactura("08:00:00");
    // A rectification by substitution states the amounts being replaced, here a base of 100.00 and
    // its 21% quota of 21.00.
    auto rectificativa = cabecera.FacturaRectificativa();
    rectificativa.SetCodigo("R1");
    rectificativa.SetTipo("S");
    rectificativa.ImporteRectificacionSustitutiva().SetBaseRectificada("100.00");
    rectificativa.ImporteRectificacionSustitutiva().SetCuotaRectificada("21.00");
    // Points at the invoice being rectified by series, number and date, the same three values that
    // FillInvoice writes.
    auto rectificada = cabecera.FacturasRectificadasSustituidas().Add();
    rectificada.SetSerieFactura("A2024");
    rectificada.SetNumFactura("0400");
    rectificada.SetFechaExpedicionFactura("12-05-2024");
    auto datos = record.Factura().DatosFactura();
    datos.SetDescripcionFactura("Rectificacion");
    datos.SetImporteTotalFactura("-50.00");
    datos.Claves().Add().SetClaveRegimenIvaOpTrascendencia("02");
    // This breakdown separates services from goods, and each side has its own subject and
    // not-subject branches. One of each is filled: services as not subject, goods as exempt.
    auto operacion = record.Factura().TipoDesglose().DesgloseTipoOperacion();
    auto noSujeta = operacion.PrestacionServicios().NoSujeta().Add();
    noSujeta.SetCausa("RL");
    noSujeta.SetImporte("-50.00");
    auto entrega = operacion.Entrega().Sujeta().Exenta().Add();
    entrega.SetCausaExencion("E5");
    entrega.SetBaseImponible("10.00");
    FillSoftware(record.HuellaTBAI().Software());
    const QByteArray text = PrefixRoot(record.xml(), "TicketBai", ticketBaiV12::Namespace, "T");
    ExpectValid(AppendDummySignature(text, "</T:TicketBai>"), TicketBaiXsd("ticketBaiV1-2.xsd"));
}

TEST(TicketBaiRecords, CancellationRecordValidatesOnceSigned)
{
    auto record = AnulaTicketBaiV12::NewAnulaTicketBai();
    record.Cabecera().SetIDVersionTBAI("1.2");
    auto id = record.IDFactura();
    id.Emisor().SetNIF("79732487C");
    id.Emisor().SetApellidosNombreRazonSocial("EMISOR");
    id.CabeceraFactura().SetNumFactura("0400");
    id.CabeceraFactura().SetFechaExpedicionFactura("12-05-2024");
    // Only the number and the date were set. A count of two shows that the unset series left no
    // empty element behind, which would otherwise go into the text being validated.
    EXPECT_EQ(id.CabeceraFactura().ChildElementCount(), 2);
    FillSoftware(record.HuellaTBAI().Software());
    const QString xml = record.xml();
    EXPECT_TRUE(xml.startsWith("<AnulaTicketBai xmlns=\"urn:ticketbai:anulacion\"><Cabecera>"));
    // The namespace is declared once, on the root, and the children inherit it. Looking at the
    // text before PrefixRoot is what makes this visible.
    EXPECT_EQ(xml.count("xmlns"), 1);
    const QByteArray text = PrefixRoot(xml, "AnulaTicketBai", AnulaTicketBaiV12::Namespace, "T");
    ExpectValid(AppendDummySignature(text, "</T:AnulaTicketBai>"),
                TicketBaiXsd("Anula_ticketBaiV1-2.xsd"));
}

// Fills the correction with the same helpers as the invoice, validates it, then parses the text
// into a second, independent document and reads values back from that one.
TEST(TicketBaiRecords, ZuzenduRegistrationCorrectionValidatesAndRoundTrips)
{
    auto request = zuzenduAlta::NewSubsanacionModificacionTicketBAI();
    request.Cabecera().SetIDVersion("1.0");
    request.Cabecera().SetAccion("SUBSANAR");
    FillParties(request.Sujetos());
    FillInvoice(request.Factura());
    FillFingerprint(request.HuellaTBAI());
    // The signature value of the invoice travels as plain text in its own element, so this request
    // validates without AppendDummySignature.
    request.SetSignatureValueFirmaFactura("Tsj6vfLJ+pJp5ZPHEHSeiVCMOY0O7zenosGfFKrbNeHx");
    const QByteArray text = PrefixRoot(request.xml(), "SubsanacionModificacionTicketBAI",
                                       zuzenduAlta::Namespace, "ns2");
    ExpectValid(text, TicketBaiXsd("ZuzenduAlta_ticketBaiV1-0.xsd"));

    // The root is found by local name and namespace. The text says
    // ns2:SubsanacionModificacionTicketBAI, so the prefix takes no part in the match.
    auto reread = xmlbind::GetRoot<zuzenduAlta::TXMLSubsanacionModificacionTicketBAI>(
        xmlbind::ParseXml(text), "SubsanacionModificacionTicketBAI", zuzenduAlta::Namespace);
    EXPECT_EQ(reread.Cabecera().Accion(), "SUBSANAR");
    // Follows the path down to the list that FillInvoice built. Items counts from zero, so
    // Items(1) is the 10% entry, the only one with a surcharge.
    auto iva = reread.Factura()
                   .TipoDesglose()
                   .DesgloseFactura()
                   .Sujeta()
                   .NoExenta()
                   .Items(0)
                   .DesgloseIVA();
    EXPECT_EQ(iva.Count(), 3);
    EXPECT_EQ(iva.Items(1).CuotaRecargoEquivalencia(), "7.00");
    EXPECT_EQ(reread.Sujetos().Emisor().ApellidosNombreRazonSocial(),
              QString::fromUtf8("TALLERES ZUBIA & HIJOS, S.L. Ñ"));
    // Serialises the first document again, not the reread one: asking for its text twice must give
    // the same bytes.
    EXPECT_EQ(PrefixRoot(request.xml(), "SubsanacionModificacionTicketBAI", zuzenduAlta::Namespace,
                         "ns2"),
              text);
}

// Returns the request by value after its local handle is gone, so the returned handle has to keep
// the underlying document alive. Two tests use it, one through the test validators and one through
// the program's own check.
static zuzenduAnula::TXMLSubsanacionAnulacionTicketBAI BuildCancellationCorrection()
{
    auto request = zuzenduAnula::NewSubsanacionAnulacionTicketBAI();
    request.Cabecera().SetIDVersion("1.0");
    auto id = request.IDFactura();
    id.Emisor().SetNIF("99999974E");
    id.Emisor().SetApellidosNombreRazonSocial("EMISOR FICTICIO");
    id.CabeceraFactura().SetSerieFactura("TB-2024-F");
    id.CabeceraFactura().SetNumFactura("2");
    // 29 February exists because 2024 is a leap year; moving the example to another year needs
    // another day.
    id.CabeceraFactura().SetFechaExpedicionFactura("29-02-2024");
    FillSoftware(request.HuellaTBAI().Software());
    request.SetSignatureValueFirmaAnulacion("Tsj6vfLJ+pJp5ZPHEHSeiVCMOY0O7zen");
    return request;
}

TEST(TicketBaiRecords, ZuzenduCancellationCorrectionValidatesAndRoundTrips)
{
    auto request = BuildCancellationCorrection();
    // The fingerprint was given only its software block. Has answers whether the link element
    // exists, and it must not exist in the text that is validated next.
    EXPECT_EQ(request.HuellaTBAI().Has("EncadenamientoFacturaAnterior"), false);
    const QByteArray text =
        PrefixRoot(request.xml(), "SubsanacionAnulacionTicketBAI", zuzenduAnula::Namespace, "T");
    ExpectValid(text, TicketBaiXsd("ZuzenduAnula_ticketBaiV1-0.xsd"));
    auto reread = xmlbind::GetRoot<zuzenduAnula::TXMLSubsanacionAnulacionTicketBAI>(
        xmlbind::ParseXml(text), "SubsanacionAnulacionTicketBAI", zuzenduAnula::Namespace);
    EXPECT_EQ(reread.IDFactura().CabeceraFactura().SerieFactura(), "TB-2024-F");
    EXPECT_EQ(reread.HuellaTBAI().Software().EntidadDesarrolladora().NIF(), "A48119820");
}

// The program's own check, against the schemas installed with it.
TEST(TicketBaiRecords, ProgramValidatesRecordsAgainstItsInstalledSchemas)
{
    // The default folder is checked before SetFolder replaces it; after the next statement this
    // comparison would no longer see the default.
    EXPECT_EQ(officialschemas::Folder(),
              QDir(QCoreApplication::applicationDirPath()).filePath("data/xsd"));
    officialschemas::SetFolder(TARVELO_SOURCE_DIR "/data/xsd");
    auto cancellation = BuildCancellationCorrection();
    // Schema names are relative to the folder just set. The binding object is handed over as it
    // is, without the PrefixRoot step that the other tests do themselves.
    EXPECT_EQ(officialschemas::Validate(cancellation, "ticketbai/ZuzenduAnula_ticketBaiV1-0.xsd"),
              QString());
    // An invoice lacks the signature until it is signed: the message names what is missing.
    auto invoice = ticketBaiV12::NewTicketBai();
    invoice.Cabecera().SetIDVersionTBAI("1.2");
    FillParties(invoice.Sujetos());
    FillInvoice(invoice.Factura());
    FillFingerprint(invoice.HuellaTBAI());
    EXPECT_TRUE(officialschemas::Validate(invoice, "ticketbai/ticketBaiV1-2.xsd").contains("Signature"));
    // A signed published invoice: the signature's schema comes from the installed copy.
    QFile signed_(SampleFile("Example_bizkaia_TicketBAI_79732487C_A2022_0399_signed.xml"));
    ASSERT_TRUE(signed_.open(QIODevice::ReadOnly));
    EXPECT_EQ(officialschemas::Validate(signed_.readAll(), "ticketbai/ticketBaiV1-2.xsd"), QString());
    // A schema that cannot be found must come back as an error naming the file. An empty result
    // would read as a valid document.
    EXPECT_TRUE(officialschemas::Validate(QByteArray("<a/>"), "ticketbai/no-existe.xsd").contains("no-existe.xsd"));
    // The folder is state shared by the whole process, so the override is withdrawn before other
    // tests run.
    officialschemas::SetFolder(QString());
}

// Every installed schema says where it comes from.
TEST(TicketBaiRecords, EveryInstalledSchemaHasItsSourceListed)
{
    QFile sources(TARVELO_SOURCE_DIR "/data/xsd/SOURCES.md");
    ASSERT_TRUE(sources.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sources.readAll());
    QDirIterator it(TARVELO_SOURCE_DIR "/data/xsd", {"*.xsd"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        // Only the file name is looked up, without its subfolder, so schemas of equal name in
        // different subfolders share one row in the list.
        const QString name = QFileInfo(it.next()).fileName();
        // Searches for the whole table cell, with its backticks and bars. The bare name would also
        // match inside a longer one: ticketBaiV1-2.xsd is part of Anula_ticketBaiV1-2.xsd.
        EXPECT_TRUE(text.contains("| `" + name + "` |")) << qPrintable(name);
        ++count;
    }
    // Guards against a search that finds nothing: the loop would then check no file and the test
    // would pass.
    EXPECT_GE(count, 40);
}

TEST(TicketBaiRecords, SubmissionResponseValidatesAndReads)
{
    // Built through the engine the way the service writes it, then read as the callers do.
    auto built = xmlbind::NewRoot<ticketBaiResponse::TXMLTicketBaiResponse>(
        "TicketBaiResponse", ticketBaiResponse::Namespace);
    auto salida = built.Salida();
    salida.SetIdentificadorTBAI("TBAI-79732487C-120524-btFpwP8dcLGAF-237");
    salida.SetFechaRecepcion("12-05-2024 12:20:16");
    salida.SetEstado("01");
    salida.SetDescripcion("Recibido con errores");
    salida.SetAzalpena("Akatsekin jasota");
    // Each code becomes one more ResultadosValidacion entry, and the code is repeated in both
    // texts so that a mix-up between entries shows when they are read back.
    for (const char* code : {"006", "012", "200"}) {
        auto result = salida.ResultadosValidacion().Add();
        result.SetCodigo(code);
        result.SetDescripcion(QString("Error %1").arg(code));
        result.SetAzalpena(QString("Akatsa %1").arg(code));
    }
    auto text = PrefixRoot(built.xml(), "TicketBaiResponse", ticketBaiResponse::Namespace, "T");
    ExpectValid(text, TicketBaiXsd("ticketBaiResponse.xsd"));

    // The parsed document and the root are temporaries of this statement. The Salida handle is
    // used long after it, so it must keep the document alive by itself.
    auto read = ticketBaiResponse::GetTicketBaiResponse(xmlbind::ParseXml(text)).Salida();
    EXPECT_EQ(read.Estado(), "01");
    EXPECT_EQ(read.Descripcion(), "Recibido con errores");
    auto results = read.ResultadosValidacion();
    // ASSERT, because the lines below index up to Items(2), which needs three entries.
    ASSERT_EQ(results.Count(), 3);
    EXPECT_EQ(results.Items(0).Codigo(), "006");
    EXPECT_EQ(results.Items(0).Descripcion(), "Error 006");
    EXPECT_EQ(results.Items(2).Azalpena(), "Akatsa 200");
}

TEST(TicketBaiRecords, QueryRequestAndResponseRoundTrip)
{
    auto request = kontsulta::NewKontsultaTicketBAI();
    auto cabecera = request.Cabecera();
    cabecera.SetIDVersion("1.0");
    // Year and page number are set and read as integers, while the period and the dates are
    // strings kept exactly as given.
    cabecera.SetEjercicio(2024);
    cabecera.SetPeriodo("1T");
    cabecera.SetNifEmisor("79732487C");
    auto filtro = request.FiltroConsulta();
    auto fechas = filtro.CabeceraFactura();
    fechas.FechaHoraExpedicionFactura().SetDesdeFechaHora("01-01-2024 00:00:00");
    fechas.FechaHoraExpedicionFactura().SetHastaFechaHora("31-03-2024 23:59:59");
    fechas.FechaHoraPresentacionFactura().SetDesdeFechaHora("01-01-2024 00:00:00");
    filtro.SetMostrarErrores("S");
    filtro.SetNumPaginaConsulta(2);
    // Has only asks, so the series does not appear in the expected text below.
    EXPECT_FALSE(fechas.Has("SerieFactura"));
    // The end date was never set and reads as an empty string. The expected text nevertheless
    // contains an empty HastaFechaHora, so an unset value can still show up as an element.
    EXPECT_EQ(fechas.FechaHoraPresentacionFactura().HastaFechaHora(), "");
    const QByteArray text =
        PrefixRoot(request.xml(), "KontsultaTicketBAI", kontsulta::Namespace, "T");
    auto reread = xmlbind::GetRoot<kontsulta::TXMLKontsultaTicketBAI>(
        xmlbind::ParseXml(text), "KontsultaTicketBAI", kontsulta::Namespace);
    EXPECT_EQ(reread.Cabecera().Ejercicio(), 2024);
    EXPECT_EQ(reread.FiltroConsulta().NumPaginaConsulta(), 2);
    EXPECT_EQ(
        reread.FiltroConsulta().CabeceraFactura().FechaHoraExpedicionFactura().HastaFechaHora(),
        "31-03-2024 23:59:59");
    // No schema is applied in this test. The literal comparison is what pins the order of the
    // elements, the prefix on the root and the absence of whitespace.
    EXPECT_EQ(QString::fromUtf8(text),
              "<T:KontsultaTicketBAI "
              "xmlns:T=\"urn:ticketbai:kontsulta\"><Cabecera><IDVersion>1.0</IDVersion>"
              "<Ejercicio>2024</Ejercicio><Periodo>1T</Periodo><NifEmisor>79732487C</NifEmisor></"
              "Cabecera>"
              "<FiltroConsulta><CabeceraFactura><FechaHoraExpedicionFactura><DesdeFechaHora>01-01-"
              "2024 00:00:00"
              "</DesdeFechaHora><HastaFechaHora>31-03-2024 "
              "23:59:59</HastaFechaHora></FechaHoraExpedicionFactura>"
              "<FechaHoraPresentacionFactura><DesdeFechaHora>01-01-2024 "
              "00:00:00</DesdeFechaHora><HastaFechaHora>"
              "</HastaFechaHora></FechaHoraPresentacionFactura></"
              "CabeceraFactura><MostrarErrores>S</MostrarErrores>"
              "<NumPaginaConsulta>2</NumPaginaConsulta></FiltroConsulta></T:KontsultaTicketBAI>");

    // The answer, after the caller removed the service's prefix from the element names.
    auto answer = kontsultaResponse::GetKontsultaTicketBAIResponse(xmlbind::ParseXml(
        "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\">\n"
        " <Cabecera><Ejercicio>2024</Ejercicio><Periodo>1T</Periodo><Emisor><NIF>79732487C</NIF></"
        "Emisor></Cabecera>\n"
        " <ResultadoConsulta><NumPaginaConsulta>2</"
        "NumPaginaConsulta><Paginacion><NumPaginasTotales>3"
        "</NumPaginasTotales><ExistenMasRegistros>S</ExistenMasRegistros></Paginacion></"
        "ResultadoConsulta>\n"
        " <FacturasEmitidas>\n"
        "  "
        "<Factura><DatosFactura><CabeceraFactura><SerieFactura>A</SerieFactura><NumFactura>1</"
        "NumFactura>"
        "</CabeceraFactura><Sujetos><Emisor><NIF>B11111111</NIF></Emisor></Sujetos></DatosFactura>"
        "<SituacionRegistro><Estado>Registrado</Estado></SituacionRegistro></Factura>\n"
        "  "
        "<Factura><DatosFactura><CabeceraFactura><NumFactura>2</NumFactura></CabeceraFactura></"
        "DatosFactura>"
        "<SituacionRegistro><Estado>Rechazado</"
        "Estado><ResultadosValidacion><CodigosErrorTicketBAI><CodigoError>"
        "006</CodigoError></CodigosErrorTicketBAI></ResultadosValidacion></SituacionRegistro></"
        "Factura>\n"
        "  <Factura/>\n"
        " </FacturasEmitidas>\n</KontsultaTicketBAIResponse>"));
    EXPECT_EQ(answer.Cabecera().Ejercicio(), 2024);
    EXPECT_EQ(answer.Cabecera().Emisor().NIF(), "79732487C");
    EXPECT_EQ(answer.ResultadoConsulta().Paginacion().NumPaginasTotales(), 3);
    // The answer has no NumRegistrosTotales. A missing number reads as 0, so the value alone does
    // not tell an absent element from a real zero.
    EXPECT_EQ(answer.ResultadoConsulta().Paginacion().NumRegistrosTotales(), 0);
    EXPECT_EQ(answer.ResultadoConsulta().Paginacion().ExistenMasRegistros(), "S");
    auto facturas = answer.FacturasEmitidas();
    // The sample has line breaks and indentation between the Factura elements, and they must not
    // be counted as entries.
    ASSERT_EQ(facturas.Count(), 3);
    EXPECT_EQ(facturas.Items(0).DatosFactura().CabeceraFactura().SerieFactura(), "A");
    EXPECT_EQ(facturas.Items(0).DatosFactura().Sujetos().Emisor().NIF(), "B11111111");
    EXPECT_EQ(facturas.Items(1).SituacionRegistro().Estado(), "Rechazado");
    // The entries of this list are plain text elements, so Items returns the code itself and not a
    // further node.
    EXPECT_EQ(
        facturas.Items(1).SituacionRegistro().ResultadosValidacion().CodigosErrorTicketBAI().Items(
            0),
        "006");
    // The third Factura is an empty element. Walking down through children that do not exist must
    // end in an empty string instead of a failure.
    EXPECT_EQ(facturas.Items(2).SituacionRegistro().Estado(), "");

    auto empty = kontsultaResponse::GetKontsultaTicketBAIResponse(xmlbind::ParseXml(
        "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\"/>"));
    EXPECT_EQ(empty.FacturasEmitidas().Count(), 0);
    // The input was an empty root, yet the text now has an empty FacturasEmitidas. Binding and
    // reading a document can therefore add elements to it.
    EXPECT_EQ(empty.xml(), "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\">"
                           "<FacturasEmitidas/></KontsultaTicketBAIResponse>");
}

TEST(TicketBaiRecords, OfficialSamplesParseAndBind)
{
    // One sample with what to expect of it. A null numFactura means that the number is not
    // compared.
    struct Case {
        const char* file;
        const char* xsd; // nullptr: not checked against a schema here
        const char* root;
        const char* ns;
        const char* numFactura;
    };
    const Case cases[] = {
        {"TicketBAI_Alta_Faktura__Alta_Factura_01_lehena__primera.xml", "ticketbaiv1-2-2.xsd",
         "TicketBai", "urn:ticketbai:emision", nullptr},
        {"Example_bizkaia_TicketBAI_79732487C_A2022_0400_signed.xml", "ticketBaiV1-2.xsd",
         "TicketBai", "urn:ticketbai:emision", "0400"},
        {"Example_bizkaia_TicketBAI_79732487C_A2022_0399.xml", nullptr, "TicketBai",
         "urn:ticketbai:emision", "0399"},
        {"TicketBAI_Baligabetzea_Faktura__Anulacion_Factura_02.xml", "Anula_ticketBaiV1-2.xsd",
         "AnulaTicketBai", "urn:ticketbai:anulacion", nullptr},
        {"ZuzenduBaja_Adibidea_Ejemplo.xml", "ZuzenduAnula_ticketBaiV1-0.xsd",
         "SubsanacionAnulacionTicketBAI", "urn:ticketbai:zuzendu-baja", nullptr},
        {"ZuzenduSubsanar_Adibidea_Ejemplo.xml", nullptr, "SubsanacionModificacionTicketBAI",
         "urn:ticketbai:zuzendu-alta", nullptr},
    };
    for (const Case& c : cases) {
        QFile file(SampleFile(c.file));
        // ASSERT leaves the whole test, not just this pass, so the samples after an unreadable one
        // are not looked at.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray text = file.readAll();
        if (c.xsd) {
            EXPECT_EQ(ValidateWithLibxml(text, TicketBaiXsd(c.xsd)), QString()) << c.file;
        }
        auto doc = xmlbind::ParseXml(text, c.file);
        // A generic node is enough to check root name and namespace for every kind of sample. The
        // typed bindings below are then laid over the same parsed document.
        auto root = xmlbind::GetRoot<xmlbind::TXMLNode>(doc, c.root, c.ns);
        EXPECT_GT(root.ChildElementCount(), 2) << c.file;
        // Wrapping the pointer in a QByteArray compares the characters; comparing two const char
        // pointers with == would compare addresses.
        if (QByteArray(c.root) == "TicketBai") {
            auto invoice = xmlbind::GetRoot<ticketBaiV12::TXMLTicketBai>(doc, c.root, c.ns);
            EXPECT_EQ(invoice.Cabecera().IDVersionTBAI(), "1.2") << c.file;
            EXPECT_FALSE(invoice.Sujetos().Emisor().NIF().isEmpty()) << c.file;
            if (c.numFactura) {
                EXPECT_EQ(invoice.Factura().CabeceraFactura().NumFactura(), c.numFactura);
            }
            // Non-exempt entries can sit under the invoice breakdown or under goods or services in
            // the breakdown by operation type. The counts are added because a sample need not have
            // every branch, and a missing one has to read as an empty list.
            EXPECT_GE(
                invoice.Factura().TipoDesglose().DesgloseFactura().Sujeta().NoExenta().Count() +
                    invoice.Factura()
                        .TipoDesglose()
                        .DesgloseTipoOperacion()
                        .Entrega()
                        .Sujeta()
                        .NoExenta()
                        .Count() +
                    invoice.Factura()
                        .TipoDesglose()
                        .DesgloseTipoOperacion()
                        .PrestacionServicios()
                        .Sujeta()
                        .NoExenta()
                        .Count(),
                0);
        }
        if (QByteArray(c.root) == "SubsanacionAnulacionTicketBAI") {
            auto request = xmlbind::GetRoot<zuzenduAnula::TXMLSubsanacionAnulacionTicketBAI>(
                doc, c.root, c.ns);
            // The official sample has the same series as the one written by
            // BuildCancellationCorrection, but here it comes from the file.
            EXPECT_EQ(request.IDFactura().CabeceraFactura().SerieFactura(), "TB-2024-F");
            EXPECT_EQ(request.HuellaTBAI().Software().Nombre(), "FAKTURABAI");
        }
    }
}

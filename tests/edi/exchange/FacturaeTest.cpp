// The Facturae e-invoice on both engines: version, parties, centres and the corrective block;
// taxes, totals, lines and payment; every file written checked against the official schema of
// its version (libxml2 and xmllint), the signed copy verified by xmlsec1.
#include "IntercambioFixture.h"

#include "edi/exchange/GeneradorFacturae.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "support/HerramientasExternas.h"
#include "support/SchemaCheck.h"
#include "tax/services/ComprobacionExterna.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QDir>

#include <libxml/parser.h>
#include <libxml/xpath.h>

namespace
{
// The text an XPath expression gives over the document (string(), count(), ...).
QString XPath(const QByteArray& Xml, const QString& Expresion)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network, so the answer
    // depends on the bytes alone.
    xmlDocPtr doc = xmlReadMemory(Xml.constData(), int(Xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    // Bytes that do not parse give this text instead of an empty string, so a check that expects
    // "" or "0" fails too and its message shows why.
    if (!doc)
        return QStringLiteral("<no XML>");
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    // The temporary from toUtf8() lives until the end of this full expression, so its pointer is
    // good for the whole call and must not be kept after it.
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(Expresion.toUtf8().constData()), ctx);
    QString texto;
    // A malformed expression gives a null result and so an empty text, the same as a node that is
    // not there.
    if (r) {
        xmlChar* s = xmlXPathCastToString(r);
        texto = QString::fromUtf8(reinterpret_cast<const char*>(s));
        xmlFree(s);
        xmlXPathFreeObject(r);
    }
    // The context points into the document, so it goes first.
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return texto;
}
// Every file the tests write, checked once more at the end of the run by the xmlschema package
// (an implementation of its own, not libxml2), in one run that builds each schema once. On one
// engine only: the documents do not depend on it.
class TercerValidador : public ::testing::Environment
{
public:
    // Takes a copy because the tests write the same name again and again (FacE00000123.xml) and
    // delete it between cases; the check at the end needs each document as it was here.
    static void Anotar(const QString& Xsd, const QString& Ruta)
    {
        TercerValidador& v = *Instancia();
        // The folder is made with the first document, so a run that notes nothing creates none.
        if (!v.m_copias)
            v.m_copias = std::make_unique<TTempFolder>();
        // The list holds two entries per document, so half its size numbers the next copy: with
        // four entries the file is 2.xml. QFile::copy does not overwrite, hence a new name each
        // time.
        const QString copia = v.m_copias->File(QString::number(v.m_pares.size() / 2) + ".xml");
        QFile::copy(Ruta, copia);
        v.m_pares << Xsd << copia;
    }
    // Googletest calls this once the tests of the run are over, so one process can take all the
    // noted pairs. A failure here counts against the run, not against the test that wrote the
    // document.
    void TearDown() override
    {
        if (m_pares.isEmpty())
            return;
        const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        // Argument order: the script, the signature schema, then schema and document in turn, just
        // as m_pares holds them.
        const TResultadoHerramienta r = EjecutarHerramienta(
            python, QStringList{TARVELO_SOURCE_DIR "/tests/edi/exchange/ValidarFacturae.py",
                                schemacheck::ReferenceDir() + "/xmldsig/xmldsig-core-schema.xsd"} +
                        m_pares);
        // 3: the package is not installed.
        if (r.Codigo != 3) {
            EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
        }
        // Leaves the object as new, so if the tests are repeated in the same process the pairs are
        // not checked twice and numbering starts at 0 with a new folder.
        m_pares.clear();
        m_copias.reset();
    }
    // Creates and registers the environment on the first call. Googletest owns and deletes it, so
    // the static is a plain pointer that nobody here may delete.
    static TercerValidador* Instancia()
    {
        static TercerValidador* v = static_cast<TercerValidador*>(
            ::testing::AddGlobalTestEnvironment(new TercerValidador));
        return v;
    }

private:
    // Owns the copies; it has to last until the validator has read them in TearDown.
    std::unique_ptr<TTempFolder> m_copias;
    // Flat list of schema path, copy path, schema path, copy path; entries go in by twos, or the
    // numbering and the command line are both out of step.
    QStringList m_pares;
};
// Registered before the tests run.
const TercerValidador* const kTercerValidador = TercerValidador::Instancia();
} // namespace

// Starts each test with invoice 123 of customer 7, which has one delivery note line (note 10) and
// passes the checks. A test changes the rows it is about, calls Generar and reads the result
// through Valido, XPath and the messages in the sink.
class Facturae : public IntercambioTest
{
protected:
    void SetUp() override
    {
        IntercambioTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be asked for here before the module and the database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CENTRO", "PAIS", "BANCO", "LFACTROB", "FACTROB"})
            Tabla(QString::fromLatin1(t));
        // The schema folder and ModuloDatos are globals, set for the length of one test; TearDown
        // puts both back.
        officialschemas::SetFolder(schemacheck::ReferenceDir());
        ModuloDatos = modulo.get();
        Ejecutar("UPDATE PARAGENE SET CIF = 'B12345678', Provincia = 'Gipuzkoa', DirecCorreoElectronico = 'a@b.es'");
        Ejecutar("UPDATE PARACONT SET RegimenIVA = 'IVA Normal Trimestral'");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Decimales, Cambio) VALUES (1, 'Euro', 'eur', 2, 1)");
        Ejecutar("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('ES', 'España', 'ESP'), ('FR', 'Francia', 'FRA')");
        // Four payment means for the tests: 1 has words after its code, and only "04" is expected
        // in the file; 2 is a direct debit; 3 and 4, with code 20 and no code, are the ones the
        // generator must refuse.
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, CodigoPagoFacturae, DomiciliacionFactura) VALUES "
                 "(1, 'Transferencia', '04 Transferencia', ''), (2, 'Recibo', '02', 'I'), (3, 'Mala', '20', ''), (4, 'Nada', '', '')");
        Ejecutar("INSERT INTO BANCO (Codigo, Nombre, CodigoIBAN) VALUES (1, 'Banco', 'ES7921000813610123456789')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Origen, Instrucciones) VALUES (7, 'Ayto', 'P2000000A', '', '')");
        // The customer's order has 28 characters on purpose: the line references are expected cut
        // to the first 20, "PEDIDO-CLIENTE-MUY-L".
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, SuPedido) VALUES "
                 "(10, '2027-05-02', 7, 1, 'PEDIDO-CLIENTE-MUY-LARGO-123')");
        // 10 units at 10 make 100; less 5 % is 95, less 10 % of that is 85.50, the base of the
        // invoice created next.
        Linea(1, 10, 10, 85.5, 10, 5, 0, 21);
        Factura(123);
        // Drops whatever the preparation showed, so a test sees only its own messages.
        sink.Clear();
    }
    // Googletest runs this even when SetUp was skipped or failed. The globals are cleared before
    // the base TearDown, so ModuloDatos does not outlive the module it points to.
    void TearDown() override
    {
        officialschemas::SetFolder({});
        ModuloDatos = nullptr;
        IntercambioTest::TearDown();
    }
    void Linea(int linea, double cantidad, double precio, double importe, double d1, double d2, double d3, double iva,
               int factura = 123)
    {
        // Note 10, register 55 and the two descriptions are fixed, and tests compare against them.
        // The amount is stored as passed, not worked out from quantity, price and discounts, so
        // the caller must give figures that agree.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Descripcion, DescripcionAmpliada, Cantidad, Precio, Importe, "
                 "Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo, NumeroFactura) VALUES "
                 "(10, ?, 'Tornillo', 'de acero', ?, ?, ?, ?, ?, ?, 55, ?, 0, ?)",
                 {linea, cantidad, precio, importe, d1, d2, d3, iva, factura});
    }
    // An invoice of 85.50 + 21 % on 15 May 2027, paid by transfer.
    void Factura(int numero, const QString& rectificada = {}, const QString& fecha = "2027-05-15")
    {
        // 21 % of 85.50 is 17.955, stored as 17.96, which makes the total 103.46. The corrective
        // type is written for every invoice, also with no corrected number; such an invoice is
        // still expected as class OO, so the type alone does not make it corrective.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CodigoMoneda, CIF, Nombre, "
                 "Direccion, CodigoPostal, Pais, Poblacion, Provincia, ImporteBruto, BaseImponible1, PorcentajeIVA1, "
                 "ImporteIVA1, TotalFactura, ImporteAnticipo, ImporteRetencionIRPF, EmpresaContable, "
                 "NumeroFacturaRectificada, TipoFacturaRectificativa) VALUES (?, ?, 7, 1, 1, 'P2000000A', "
                 "'Ayuntamiento & Cía', 'Plaza 1', '20001', 'España', 'Donostia', 'Gipuzkoa', 85.5, 85.5, 21, 17.96, "
                 "103.46, 0, 0, 0, ?, 'Sustitucion')",
                 {numero, fecha, rectificada});
    }
    // Runs the generator once and returns the path it gives, empty when it refuses. The answers
    // are used in the order in which the generator asks its questions.
    QString Generar(int numero, TMDFacturacion::TDatosFacturae datos = {}, const QStringList& respuestas = {})
    {
        // The number is padded to eight digits: 123 gives FacE00000123.xml. A second run for the
        // same invoice therefore writes over the first.
        if (datos.Archivo.isEmpty())
            datos.Archivo = carpeta.File(QStringLiteral("FacE%1.xml").arg(numero, 8, 10, QLatin1Char('0')));
        // Cleared for each run, so MensajeMostrado and Mensajes speak of the last generation only.
        sink.Clear();
        sink.Script(respuestas);
        TGeneradorFacturae g(odette.get());
        // Stands in for the TicketBAI lookup. It reads the member when the generator calls it, so
        // a test sets idTicketBAI before Generar; the invoice number is ignored.
        g.IdTicketBAI = [this](int) { return idTicketBAI; };
        return g.GenerarFacturae(numero, datos);
    }
    // The written file, checked against its version's schema by both validators.
    QByteArray Valido(const QString& ruta, const QString& version = "3.2.2")
    {
        // EXPECT and not ASSERT, since a fatal assertion is only allowed in a function that
        // returns void. With an empty path the failure is noted, with the messages shown, and the
        // function goes on.
        EXPECT_FALSE(ruta.isEmpty()) << qPrintable(Mensajes());
        const QByteArray xml = Bytes(ruta);
        // The version picks the schema and is not read from the file, so a test that asks for
        // another version has to pass it here as well.
        const QString xsd = QDir(schemacheck::ReferenceDir()).filePath(TGeneradorFacturae::EsquemaFacturae(version));
        if (!Pg())
            TercerValidador::Anotar(xsd, ruta);
        EXPECT_EQ(schemacheck::ValidateWithLibxml(xml, xsd), "") << qPrintable(ruta);
        // Without xmllint on the machine this second check is left out and the test can still pass
        // on libxml2 alone.
        if (ProgramasQueFaltan({"xmllint"}).isEmpty()) {
            EXPECT_EQ(schemacheck::ValidateWithXmllint(xml, xsd), "") << qPrintable(ruta);
        }
        return xml;
    }
    // Joins what the sink has shown since the last Generar, for the failure texts.
    QString Mensajes() const
    {
        QStringList m;
        for (const auto& e : sink.Shown())
            m << e.text;
        return m.join(" | ");
    }
    // What the generator gets as TicketBAI identifier; empty unless a test sets it.
    QString idTicketBAI;
};

TEST_P(Facturae, VersionHeaderPartiesAndFileAsWritten)
{
    // The earliest version whose flag is set wins: all three on give 3.2, the last two give 3.2.1,
    // and none gives 3.2.2.
    struct Caso {
        bool v32, v321, v322;
        const char *version, *espacio;
    } casos[] = {{false, false, false, "3.2.2", "http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml"},
                 {true, true, true, "3.2", "http://www.facturae.es/Facturae/2009/v3.2/Facturae"},
                 {false, true, true, "3.2.1", "http://www.facturae.es/Facturae/2014/v3.2.1/Facturae"}};
    for (const Caso& c : casos) {
        TMDFacturacion::TDatosFacturae d;
        d.Esquemav32 = c.v32, d.Esquemav321 = c.v321, d.Esquemav322 = c.v322;
        const QString ruta = Generar(123, d);
        ASSERT_FALSE(ruta.isEmpty()) << c.version;
        EXPECT_TRUE(ruta.endsWith("FacE00000123.xml"));
        const QByteArray xml = Valido(ruta, c.version);
        // The byte order mark, the XML declaration and the line end are compared as bytes, because
        // an XPath over the parsed document does not show them.
        EXPECT_TRUE(xml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"));
        EXPECT_TRUE(xml.endsWith("</namespace:Facturae>\r\n"));
        // One line feed in all, the one of the final CRLF: the document is written as a single
        // line.
        EXPECT_EQ(xml.count('\n'), 1);
        // Prefixes and their order are part of the expected text. Another order would be equal XML
        // and still fail here.
        EXPECT_TRUE(xml.contains(QByteArray("<namespace:Facturae xmlns:namespace2=\"http://uri.etsi.org/01903/v1.2.2#\" "
                                            "xmlns:namespace3=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:namespace=\"") +
                                 c.espacio + "\">"));
        EXPECT_EQ(XPath(xml, "string(/*/FileHeader/SchemaVersion)"), c.version);
        // The invoice's CIF followed by its number, with no separator and no zeros.
        EXPECT_EQ(XPath(xml, "string(/*/FileHeader/Batch/BatchIdentifier)"), "P2000000A123");
        EXPECT_EQ(XPath(xml, "string(/*/FileHeader/Batch/TotalInvoicesAmount/TotalAmount)"), "103.46");
        EXPECT_EQ(XPath(xml, "string(/*/FileHeader/Batch/InvoiceCurrencyCode)"), "EUR");
        // The version notice has to be the last message shown, not just one among them.
        EXPECT_TRUE(sink.Shown().last().text == QString("¡Ud. está generando el formato Factura-e v") + c.version + ".!");
    }
    // The names are escaped, the seller with a letter is a legal entity, the buyer too.
    const QByteArray xml = Bytes(carpeta.File("FacE00000123.xml"));
    // Looked for in the bytes, since XPath would give the name back unescaped. Only & and < are
    // replaced; > stays as it is. The file read is that of the last case, 3.2.1.
    EXPECT_TRUE(xml.contains("<CorporateName>Talleres &amp; Hijos &lt;S.L.></CorporateName>"));
    EXPECT_EQ(XPath(xml, "string(/*/Parties/SellerParty/TaxIdentification/PersonTypeCode)"), "J");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/SellerParty/LegalEntity/ContactDetails/ElectronicMail)"), "a@b.es");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/BuyerParty/LegalEntity/AddressInSpain/CountryCode)"), "ESP");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/BuyerParty/TaxIdentification/ResidenceTypeCode)"), "R");
    EXPECT_EQ(XPath(xml, "string(//InvoiceHeader/InvoiceClass)"), "OO");
}

TEST_P(Facturae, PersonTypeCentresAndForeignBuyer)
{
    // A CIF that begins with a digit makes the seller an individual (F), where the fixture's
    // B12345678 gives a legal entity (J).
    Ejecutar("UPDATE PARAGENE SET CIF = '12345678Z'");
    Ejecutar("UPDATE FACTURA SET Pais = 'Francia'");
    Ejecutar("UPDATE CLIENTE SET Origen = 'Intracomunitario'");
    Ejecutar("INSERT INTO CENTRO (CodigoCliente, CodigoCentro, Nombre, TipoRol, Direccion, CodigoPostal, Poblacion, "
             "Provincia, Pais) VALUES (7, 'L01', 'Intervención', '04', 'C/ Centro 2', '20002', 'Donostia', 'Gipuzkoa', "
             "'España')");
    TMDFacturacion::TDatosFacturae d;
    // The proposing body has role 04, and the centre's row carries the same role and code. The
    // address expected below comes from that row.
    d.OrganoProponente = "L01";
    QByteArray xml = Valido(Generar(123, d));
    EXPECT_EQ(XPath(xml, "string(/*/Parties/SellerParty/TaxIdentification/PersonTypeCode)"), "F");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/SellerParty/Individual/Name)"), "Talleres & Hijos <S.L.>");
    // The company has one name and no surname field, so the same text fills both elements.
    EXPECT_EQ(XPath(xml, "string(/*/Parties/SellerParty/Individual/FirstSurname)"), "Talleres & Hijos <S.L.>");
    EXPECT_EQ(XPath(xml, "count(//AdministrativeCentre)"), "1");
    EXPECT_EQ(XPath(xml, "string(//AdministrativeCentre/RoleTypeCode)"), "04");
    EXPECT_EQ(XPath(xml, "string(//AdministrativeCentre/AddressInSpain/Address)"), "C/ Centro 2");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/BuyerParty/TaxIdentification/ResidenceTypeCode)"), "U");
    EXPECT_EQ(XPath(xml, "string(/*/Parties/BuyerParty/LegalEntity/AddressInSpain/CountryCode)"), "FRA");
    // A centre code without its row: empty address and Spain; centres in role order. The empty
    // address is what the schema refuses: nothing is saved and the validator says why.
    d.OficinaContable = "X' OR '1";
    // The first part of the test left a good file under this name; unless it is removed, the check
    // that nothing was saved would find the old one.
    QFile::remove(carpeta.File("FacE00000123.xml"));
    // The quotes in the centre code must reach the database as part of a value. Read as SQL they
    // could match the row of L01, and the address would not be empty.
    EXPECT_EQ(Generar(123, d), "");
    EXPECT_TRUE(MensajeMostrado("no es válida según el esquema oficial"));
    EXPECT_TRUE(MensajeMostrado("PostCode")) << qPrintable(Mensajes());
    EXPECT_FALSE(QFile::exists(carpeta.File("FacE00000123.xml")));
}

TEST_P(Facturae, ChecksEndWithTheirNoticeAndNoFile)
{
    // Each statement spoils one thing in data that is otherwise good, so the notice can only come
    // from that.
    struct Caso {
        const char *sql, *aviso;
    } casos[] = {
        {"UPDATE FACTURA SET CodigoFPago = 3", "El código de Forma de Pago de Factura-e no es un valor válido."},
        {"UPDATE FACTURA SET CodigoFPago = 4", "El código de Forma de Pago de Factura-e no es un valor válido."},
        {"UPDATE FACTURA SET CIF = ''", "El cliente no tiene el CIF definido"},
        {"UPDATE PARAGENE SET CIF = ''", "Debe definir el CIF de su empresa en Parámetros Globales"},
        // The schema's rules are kept: a British post code is no Spanish one.
        {"UPDATE FACTURA SET CodigoPostal = 'SW1A 1AA'", "no es válida según el esquema oficial"},
        {"UPDATE PARAGENE SET Direccion = 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'",
         "no es válida según el esquema oficial"},
    };
    for (const Caso& c : casos) {
        // Each case starts again from good rows, because the one before left its damage in FACTURA
        // or PARAGENE. The order matters: restore, create the invoice, spoil it, generate.
        Ejecutar("DELETE FROM FACTURA");
        Ejecutar("UPDATE PARAGENE SET CIF = 'B12345678', Direccion = 'C/ Mayor 1'");
        Factura(123);
        Ejecutar(c.sql);
        QFile::remove(carpeta.File("FacE00000123.xml"));
        EXPECT_EQ(Generar(123), "") << c.sql;
        EXPECT_TRUE(MensajeMostrado(c.aviso)) << c.sql;
        EXPECT_FALSE(QFile::exists(carpeta.File("FacE00000123.xml"))) << c.sql;
    }
    // A folder that does not exist.
    Ejecutar("UPDATE PARAGENE SET Direccion = 'C/ Mayor 1'");
    // The last case of the loop spoiled PARAGENE and not the invoice, but both are set back here,
    // so the missing folder is the only thing wrong.
    Ejecutar("DELETE FROM FACTURA");
    Factura(123);
    TMDFacturacion::TDatosFacturae d;
    d.Archivo = carpeta.File("no/existe/FacE00000123.xml");
    EXPECT_EQ(Generar(123, d), "");
    EXPECT_TRUE(MensajeMostrado("¡El directorio indicado no existe, o no tiene permisos para guardar en esta ubicación!"))
        << qPrintable(Mensajes());
}

TEST_P(Facturae, CorrectiveBlockPeriodAndCorrectedDate)
{
    // Dated in January, away from the May of the corrective one, so the date found in the block
    // shows which invoice it was taken from.
    Factura(120, {}, "2027-01-20");
    // Two corrected numbers, of which only 120 exists. The whole text goes into InvoiceNumber,
    // while the issue date is that of the first.
    Factura(200, "120,121");
    Linea(2, 10, 10, 85.5, 10, 5, 0, 21, 200);
    // The period comes from the date of the corrective invoice, 15 May: the monthly regime gives 1
    // to 31 May, and the other texts, the empty one among them, give the quarter, 1 April to 30
    // June.
    struct Caso {
        const char *regimen, *inicio, *fin;
    } casos[] = {{"IVA Normal Trimestral", "2027-04-01", "2027-06-30"},
                 {"IVA Normal Mensual", "2027-05-01", "2027-05-31"},
                 {"General", "2027-04-01", "2027-06-30"},
                 {"", "2027-04-01", "2027-06-30"}};
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PARACONT SET RegimenIVA = ?", {QString(c.regimen)});
        const QByteArray xml = Valido(Generar(200));
        EXPECT_EQ(XPath(xml, "string(//Corrective/TaxPeriod/StartDate)"), c.inicio) << c.regimen;
        EXPECT_EQ(XPath(xml, "string(//Corrective/TaxPeriod/EndDate)"), c.fin) << c.regimen;
        EXPECT_EQ(XPath(xml, "string(//Corrective/InvoiceNumber)"), "120,121");
        // "01" answers to the type 'Sustitucion' that Factura stores.
        EXPECT_EQ(XPath(xml, "string(//Corrective/CorrectionMethod)"), "01");
        EXPECT_EQ(XPath(xml, "string(//Corrective/InvoiceIssueDate)"), "2027-01-20");
        EXPECT_EQ(XPath(xml, "string(//InvoiceHeader/InvoiceClass)"), "OR");
    }
    // Without the 3.2.2 flag the date is left out, the version is still 3.2.2.
    TMDFacturacion::TDatosFacturae d;
    d.Esquemav322 = false;
    const QByteArray xml = Valido(Generar(200, d));
    EXPECT_EQ(XPath(xml, "count(//Corrective/InvoiceIssueDate)"), "0");
    EXPECT_EQ(XPath(xml, "string(/*/FileHeader/SchemaVersion)"), "3.2.2");
    // A corrected invoice that does not exist: its notice and no file.
    Ejecutar("UPDATE FACTURA SET NumeroFacturaRectificada = '999(1)' WHERE NumeroFactura = 200");
    // The loop and the run without the flag wrote this file, so it must go before the check below.
    // In '999(1)' only the digits before the bracket count, and the notice names 999.
    QFile::remove(carpeta.File("FacE00000200.xml"));
    EXPECT_EQ(Generar(200), "");
    EXPECT_TRUE(MensajeMostrado("¡No se encuentra la factura rectificada 999!"));
    EXPECT_FALSE(QFile::exists(carpeta.File("FacE00000200.xml")));
}

TEST_P(Facturae, TaxesAndTotalsAsStored)
{
    // The stored figures add up: bases 100 + 50 + 60 = 210, VAT 21 + 5 = 26, surcharge 1.4 % of 50
    // = 0.70, total 236.70. The prompt payment discount (2 % of 210 = 4.20) and the carriage are
    // equal, so they cancel and the gross stays at 210.
    Ejecutar("UPDATE FACTURA SET ImporteBruto = 210, BaseImponible1 = 100, PorcentajeIVA1 = 21, ImporteIVA1 = 21, "
             "BaseImponible2 = 50, PorcentajeIVA2 = 10, ImporteIVA2 = 5, PorcentajeRgo2 = 1.4, ImporteRgo2 = 0.7, "
             "BaseImponible3 = 60, PorcentajeIVA3 = 0, ImporteIVA3 = 0, TotalFactura = 236.7, ImporteAnticipo = 36.7, "
             "ImporteRetencionIRPF = 15, DtoPPago = 2, ImporteDtoPPago = 4.2, ImportePortes = 4.2");
    const QByteArray xml = Valido(Generar(123));
    EXPECT_EQ(XPath(xml, "count(/*/Invoices/Invoice/TaxesOutputs/Tax)"), "3");
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[1]/TaxTypeCode)"), "01");
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[2]/TaxTypeCode)"), "01");
    // The surcharge amount has to close the second tax block, after its other elements.
    EXPECT_EQ(XPath(xml, "local-name(/*/Invoices/Invoice/TaxesOutputs/Tax[2]/*[last()])"), "EquivalenceSurchargeAmount");
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[2]/EquivalenceSurcharge)"), "1.40");
    // A base at 0 % still gets its block, with type 07 in place of 01.
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[3]/TaxTypeCode)"), "07");
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[3]/TaxRate)"), "0.00");
    EXPECT_EQ(XPath(xml, "string(/*/Invoices/Invoice/TaxesOutputs/Tax[3]/TaxAmount/TotalAmount)"), "0.00");
    // Left open on purpose: each check adds the rest of the path and the closing bracket.
    const QString t = "string(/*/Invoices/Invoice/InvoiceTotals/";
    EXPECT_EQ(XPath(xml, t + "GeneralDiscounts/Discount/DiscountReason)"), "Descuento Pronto Pago");
    // Rates are written with four decimals and discount amounts with six, while the totals have
    // two.
    EXPECT_EQ(XPath(xml, t + "GeneralDiscounts/Discount/DiscountRate)"), "2.0000");
    EXPECT_EQ(XPath(xml, t + "GeneralDiscounts/Discount/DiscountAmount)"), "4.200000");
    EXPECT_EQ(XPath(xml, t + "GeneralSurcharges/Charge/ChargeReason)"), "Portes");
    EXPECT_EQ(XPath(xml, t + "TotalGrossAmountBeforeTaxes)"), "210.00");
    // VAT and surcharge together: 26.00 + 0.70.
    EXPECT_EQ(XPath(xml, t + "TotalTaxOutputs)"), "26.70");
    EXPECT_EQ(XPath(xml, t + "TotalTaxesWithheld)"), "0.00");
    EXPECT_EQ(XPath(xml, t + "InvoiceTotal)"), "236.70");
    // 236.70 less the 36.70 paid in advance.
    EXPECT_EQ(XPath(xml, t + "TotalOutstandingAmount)"), "200.00");
    EXPECT_EQ(XPath(xml, t + "TotalPaymentsOnAccount)"), "36.70");
    // The advance has no date of its own in the data; the invoice's date is expected.
    EXPECT_EQ(XPath(xml, t + "PaymentsOnAccount/PaymentOnAccount/PaymentOnAccountDate)"), "2027-05-15");
    // The outstanding 200.00 less the 15.00 of IRPF retention.
    EXPECT_EQ(XPath(xml, t + "TotalExecutableAmount)"), "185.00");
    // The batch: bases and VAT only.
    EXPECT_EQ(XPath(xml, "string(/*/FileHeader/Batch/TotalExecutableAmount/TotalAmount)"), "236.00");
}

TEST_P(Facturae, AdvanceLeavesTheOutstandingAmount)
{
    // 121 less the advance of 21 leaves 100. There is no retention here, so the outstanding and
    // the executable amounts are the same.
    Ejecutar("UPDATE FACTURA SET ImporteBruto = 100, BaseImponible1 = 100, ImporteIVA1 = 21, TotalFactura = 121, "
             "ImporteAnticipo = 21");
    const QByteArray xml = Valido(Generar(123));
    const QString t = "string(/*/Invoices/Invoice/InvoiceTotals/";
    EXPECT_EQ(XPath(xml, t + "InvoiceTotal)"), "121.00");
    EXPECT_EQ(XPath(xml, t + "TotalOutstandingAmount)"), "100.00");
    EXPECT_EQ(XPath(xml, t + "TotalPaymentsOnAccount)"), "21.00");
    EXPECT_EQ(XPath(xml, t + "TotalExecutableAmount)"), "100.00");
}

TEST_P(Facturae, LinesDiscountSplitReferencesAndEcoTax)
{
    // A line without discounts or VAT, to see what is written for the zero values.
    Linea(2, 2, 5, 10, 0, 0, 0, 0);
    // Line number 9000 marks the eco-tax line: its cost and gross amount are expected as 0, and
    // its 0.50 appears only as taxable base.
    Linea(9000, 1, 0.5, 0.5, 0, 0, 0, 21);
    // Three keys only, one per line with CRLF between them. The first two decide which number goes
    // into each reference: the customer's order or the register number, 55.
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ?",
             {QString("FacturaEIssuerContractReference=S/Pedido\r\nFacturaEReceiverTransactionReference=N/Pedido\r\n"
                      "FacturaEFileReference=EXPEDIENTE-FIJO")});
    const QByteArray xml = Valido(Generar(123, {}, {"SI"}));
    const QString l1 = "string(//Items/InvoiceLine[1]/";
    EXPECT_EQ(XPath(xml, "count(//Items/InvoiceLine)"), "3");
    EXPECT_EQ(XPath(xml, l1 + "IssuerContractReference)"), "PEDIDO-CLIENTE-MUY-L");
    EXPECT_EQ(XPath(xml, l1 + "ReceiverTransactionReference)"), "55");
    // A fixed file reference needs all five keys: the customer's order otherwise.
    EXPECT_EQ(XPath(xml, l1 + "FileReference)"), "PEDIDO-CLIENTE-MUY-L");
    EXPECT_EQ(XPath(xml, l1 + "DeliveryNotesReferences/DeliveryNote/DeliveryNoteNumber)"), "10");
    EXPECT_EQ(XPath(xml, l1 + "ItemDescription)"), "Tornillo de acero");
    EXPECT_EQ(XPath(xml, l1 + "UnitPriceWithoutTax)"), "10.000000");
    EXPECT_EQ(XPath(xml, l1 + "TotalCost)"), "100.000000");
    // The line stores three discounts and the third is 0, so two blocks are written.
    EXPECT_EQ(XPath(xml, "count(//Items/InvoiceLine[1]/DiscountsAndRebates/Discount)"), "2");
    EXPECT_EQ(XPath(xml, l1 + "DiscountsAndRebates/Discount[1]/DiscountReason)"), "Descuento Artículo");
    EXPECT_EQ(XPath(xml, l1 + "DiscountsAndRebates/Discount[1]/DiscountRate)"), "10.0000");
    // The second discount comes off first: 5 % of 100 is 5.00, then 10 % of the remaining 95 is
    // 9.50. Together they take 14.50 from 100 and leave the 85.50 of GrossAmount.
    EXPECT_EQ(XPath(xml, l1 + "DiscountsAndRebates/Discount[1]/DiscountAmount)"), "9.500000");
    EXPECT_EQ(XPath(xml, l1 + "DiscountsAndRebates/Discount[2]/DiscountAmount)"), "5.000000");
    EXPECT_EQ(XPath(xml, l1 + "GrossAmount)"), "85.500000");
    EXPECT_EQ(XPath(xml, l1 + "TaxesOutputs/Tax/TaxAmount/TotalAmount)"), "17.96");
    // The date of the delivery note, 2 May, not that of the invoice.
    EXPECT_EQ(XPath(xml, l1 + "TransactionDate)"), "2027-05-02");
    const QString l2 = "string(//Items/InvoiceLine[2]/";
    // With no discount at all, one block is still written, with its own reason and zero figures.
    EXPECT_EQ(XPath(xml, l2 + "DiscountsAndRebates/Discount/DiscountReason)"), "Descuento");
    EXPECT_EQ(XPath(xml, l2 + "DiscountsAndRebates/Discount/DiscountRate)"), "0.0000");
    EXPECT_EQ(XPath(xml, l2 + "DiscountsAndRebates/Discount/DiscountAmount)"), "0.000000");
    EXPECT_EQ(XPath(xml, l2 + "TaxesOutputs/Tax/TaxTypeCode)"), "07");
    const QString l3 = "string(//Items/InvoiceLine[3]/";
    // A bare 0, unlike the six decimals of the other lines, so the comparison is with that exact
    // text.
    EXPECT_EQ(XPath(xml, l3 + "TotalCost)"), "0");
    EXPECT_EQ(XPath(xml, l3 + "GrossAmount)"), "0");
    EXPECT_EQ(XPath(xml, l3 + "TaxesOutputs/Tax/TaxableBase/TotalAmount)"), "0.50");
}

TEST_P(Facturae, WorksInvoiceLinesWhenNoDeliveryNoteLine)
{
    // The generator turns to the works invoice lines only when the invoice has none from delivery
    // notes, so these have to go first.
    Ejecutar("DELETE FROM LALBARAN");
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, CodigoMoneda) VALUES (123, 1)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, CodigoObra, CodigoCapitulo, CodigoPartida, Descripcion, "
             "Cantidad, Precio, Dto1, Importe, PorcentajeIVA, PorcentajeRgo) VALUES "
             "(123, 1, 9, 'C1', 'P1', 'Partida', 2, 42.75, 0, 85.5, 21, 0)");
    // 2 x 42.75 = 85.50, the base already stored in the invoice, so lines and totals agree.
    const QByteArray xml = Valido(Generar(123));
    EXPECT_EQ(XPath(xml, "count(//Items/InvoiceLine)"), "1");
    // There is no delivery note behind these lines: the invoice's own number and, below, its date
    // take the place of the note's.
    EXPECT_EQ(XPath(xml, "string(//Items/InvoiceLine/DeliveryNotesReferences/DeliveryNote/DeliveryNoteNumber)"), "123");
    EXPECT_EQ(XPath(xml, "string(//Items/InvoiceLine/ItemDescription)"), "Partida");
    EXPECT_EQ(XPath(xml, "string(//Items/InvoiceLine/TransactionDate)"), "2027-05-15");
}

TEST_P(Facturae, PaymentDetailsOfTheInvoicesExerciseAndAccountByMeans)
{
    // The two bills of 2027 add up to the total, 53.46 + 50 = 103.46, and go in back to front to
    // check the order they come out in. The row of 2026 has the same number in another exercise
    // and must stay out.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento, CodigoIBAN, CodigoBanco) "
             "VALUES (2027, 123, 2, 50, '2027-07-15', '', 1), (2027, 123, 1, 53.46, '2027-06-15', "
             "'ES9121000418450200051332', 1), (2026, 123, 1, 999, '2026-06-15', 'ES9121000418450200051332', 1)");
    QByteArray xml = Valido(Generar(123));
    EXPECT_EQ(XPath(xml, "count(//PaymentDetails/Installment)"), "2");
    EXPECT_EQ(XPath(xml, "string(//PaymentDetails/Installment[1]/InstallmentAmount)"), "53.46");
    EXPECT_EQ(XPath(xml, "string(//PaymentDetails/Installment[1]/PaymentMeans)"), "04");
    EXPECT_EQ(XPath(xml, "string(//PaymentDetails/Installment[1]/AccountToBeCredited/IBAN)"), "ES9121000418450200051332");
    // A transfer without an IBAN of its own gets no account element of any kind. The bank's IBAN
    // is not used in its place, although the bill names bank 1; a notice gives the due date
    // instead.
    EXPECT_EQ(XPath(xml, "count(//PaymentDetails/Installment[2]/*[starts-with(local-name(), 'Account')])"), "0");
    EXPECT_TRUE(MensajeMostrado("No se ha indicado el Código IBAN para el vencimiento del 15/07/2027"));
    // A direct debit with the bank's IBAN: the account to be debited, for every bill.
    Ejecutar("UPDATE FACTURA SET CodigoFPago = 2");
    xml = Valido(Generar(123));
    EXPECT_EQ(XPath(xml, "count(//PaymentDetails/Installment/AccountToBeDebited)"), "2");
    // The second bill has no IBAN, so this one can only come from bank 1.
    EXPECT_EQ(XPath(xml, "string(//PaymentDetails/Installment[2]/AccountToBeDebited/IBAN)"), "ES7921000813610123456789");
}

TEST_P(Facturae, LegalLiteralAndAdditionalData)
{
    Ejecutar("UPDATE CLIENTE SET Origen = 'Inversion SP'");
    QByteArray xml = Valido(Generar(123));
    EXPECT_EQ(XPath(xml, "string(//LegalLiterals/LegalReference)"),
              "Se invierte el sujeto pasivo según el artículo 19.12 de la Ley 20/1991");
    // No answers were given in this run, and the additional data is left out.
    EXPECT_EQ(XPath(xml, "count(//AdditionalData)"), "0");
    // The answers go by position: the NO is for an earlier question and the SI for the one about
    // the invoice's concept. A new question asked before them would shift both.
    xml = Valido(Generar(123, {}, {"NO", "SI"}));
    EXPECT_EQ(XPath(xml, "string(//AdditionalData/InvoiceAdditionalInformation)"), "Factura 123");
    idTicketBAI = "TBAI-B12345678-150527-abcdefghijklm-123";
    xml = Valido(Generar(123));
    // The TicketBAI identifier takes the place of the concept, so the question about it is not
    // asked at all.
    EXPECT_EQ(XPath(xml, "string(//AdditionalData/InvoiceAdditionalInformation)"), idTicketBAI);
    EXPECT_FALSE(MensajeMostrado("¿Desea incorporar el concepto de la factura?"));
}

TEST_P(Facturae, SignedCopyVerifiesAndAFailedSignatureKeepsTheFile)
{
    // Kept for the whole test: it holds the certificate that signs and later verifies the signed
    // copy.
    TAlmacenDemo almacen;
    // Unsigned without a certificate.
    QString ruta = Generar(123);
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡Ud. está enviando un Factura-e sin firma!"));
    EXPECT_FALSE(QFile::exists(TbcFacturaE::RutaFirmado(ruta)));
    // The store's test certificate signs; the signed copy is valid and verifies.
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    ruta = Generar(123);
    ASSERT_FALSE(ruta.isEmpty());
    // Worked out from the path of the unsigned file. The later runs write to that same path, so
    // this variable serves for them too.
    const QString firmado = TbcFacturaE::RutaFirmado(ruta);
    ASSERT_TRUE(QFile::exists(firmado)) << qPrintable(Mensajes());
    const QByteArray xml = Valido(firmado);
    // The signature must be a direct child of the root. It is in a namespace of its own, hence
    // local-name().
    EXPECT_EQ(XPath(xml, "count(/*/*[local-name()='Signature'])"), "1");
    if (ProgramasQueFaltan({"xmlsec1"}).isEmpty()) {
        EXPECT_EQ(almacen.Verificar(xml), "");
    }
    // Other kinds of document only: not signed.
    Ejecutar("UPDATE PARAGENE SET ModoAplicHuellaDigital = 'Factura,Albaran'");
    ruta = Generar(123);
    EXPECT_TRUE(MensajeMostrado("¡Ud. está enviando un Factura-e sin firma!"));
    // The signed copy of the run before was at this path, so this also checks that an unsigned run
    // does not leave an old signature beside the new file.
    EXPECT_FALSE(QFile::exists(firmado));
    // A certificate that is not in the store: the error, the unsigned file and its path.
    Ejecutar("UPDATE PARAGENE SET ModoAplicHuellaDigital = 'Factura-E'");
    ConfiguracionInicio().ModoDemo.clear();
    // Forty letters A have the form of a thumbprint but match no certificate in the test store, so
    // signing is tried and fails.
    Ejecutar("UPDATE PARAGENE SET HuellaDigitalCertificado = ?", {QString(40, 'A')});
    modulo->ParamGeneralesAfterPost();
    ruta = Generar(123);
    // A failed signature does not cancel the invoice: the path returned is that of the unsigned
    // file, which stays on disk.
    EXPECT_TRUE(ruta.endsWith("FacE00000123.xml"));
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_FALSE(QFile::exists(firmado));
    // Only the start of the message is compared, as the rest depends on what went wrong in the
    // signature.
    bool error = false;
    for (const auto& e : sink.Shown())
        error = error || e.text.startsWith("Error: ");
    EXPECT_TRUE(error);
}

TEST_P(Facturae, PublishedSamplesPassTheSameChecks)
{
    // Documents made by other programs. If one of them failed, the fault would lie in the checks
    // of these tests and not in the generator.
    const QString muestras = QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/samples/facturae/");
    struct Caso {
        const char *archivo, *version;
    } casos[] = {{"fawno_factura-prueba-v1-2-0_3.2.xml", "3.2"},
                 {"fawno_factura-prueba-v1-2-0_3.2.1_signed.xsig", "3.2.1"},
                 {"gobl_invoice-vat_3.2.2_signed.xml", "3.2.2"}};
    for (const Caso& c : casos)
        Valido(muestras + c.archivo, c.version);
    // The signature check of the tests passes a signature made elsewhere (its certificate is that
    // library's own, so it is not checked against the trusted authorities).
    if (ProgramasQueFaltan({"xmlsec1"}).isEmpty()) {
        // --id-attr tells xmlsec1 that Id is an identifier in SignedProperties; without it the
        // signature's reference to that element could not be resolved. --insecure leaves out the
        // check of the certificate chain.
        const TResultadoHerramienta r = EjecutarHerramienta(
            "xmlsec1", {"--verify", "--insecure", "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties",
                        muestras + "fawno_factura-prueba-v1-2-0_3.2.1_signed.xsig"});
        EXPECT_EQ(r.Codigo, 0);
    }
}

TEST(FormatoDecimalFacturae, DecimalsPointAndRounding)
{
    // 1.005 is held in binary as slightly less, and plain rounding would give 1.00; the expected
    // 1.01 and -1.01 round the decimal value, away from zero. Three decimals is not a supported
    // count and falls back to two, and -0.001 must not come out as "-0.00".
    struct Caso {
        int decimales;
        double valor;
        const char* texto;
    } casos[] = {{2, 1.005, "1.01"}, {2, -1.005, "-1.01"}, {4, 10, "10.0000"}, {6, 9.5, "9.500000"},
                 {8, 0.5, "0.50000000"}, {3, 1.5, "1.50"}, {2, -0.001, "0.00"}, {2, 1234567.891, "1234567.89"}};
    // Spanish uses a comma for decimals and a point for thousands. With that locale set, the cases
    // show that the text does not follow it: 1234567.89 has one point and no grouping.
    FijarLocaleEspanol();
    for (const Caso& c : casos)
        EXPECT_EQ(TGeneradorFacturae::FormatoDecimalFacturae(c.decimales, c.valor), c.texto) << c.valor;
    // The first character decides: a letter is a legal entity, a digit an individual.
    EXPECT_EQ(TGeneradorFacturae::TipoPersona("B12345678"), "J");
    EXPECT_EQ(TGeneradorFacturae::TipoPersona("12345678Z"), "F");
}

// The TEST_P cases above run only through this line, once per engine; the decimal format test is a
// plain TEST and needs no database.
INSTANTIATE_FOR_ENGINES(Facturae);

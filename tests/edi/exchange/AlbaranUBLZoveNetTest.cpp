// The delivery note as a UBL despatch advice and back, on both engines: the exchange text the
// stylesheet reads (seen through a stylesheet that copies it), the despatch advice our
// stylesheet makes of it valid for the OASIS schema, the receipt stylesheet's text of it and of
// the OASIS example, and its import as a goods receipt, whole or not at all.
#include "RecepcionZoveNetFixture.h"

#include "edi/exchange/DocumentoZoveNetXML.h"
#include "platform/helperlib/TbcZNE.h"
#include "support/HerramientasExternas.h"
#include "support/SchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace
{
// Taken from the source tree through a compile-time macro, so the stylesheets under test are the
// ones in the data folder and not a copy.
const QString kDatos = QStringLiteral(TARVELO_SOURCE_DIR "/data");
const QString kReferencia = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/exchange/reference");
const QStringList kTipoPorcentaje{QStringLiteral("Tipo"), QStringLiteral("Porcentaje")};

// A stylesheet that gives its input back: the exchange text as the real stylesheet reads it.
const char kCopia[] = "<xsl:stylesheet version=\"1.0\" "
                      "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                      "<xsl:template match=\"/\"><xsl:copy-of select=\"/\"/></xsl:template>"
                      "</xsl:stylesheet>";
} // namespace

// Adds to the goods receipt fixture what a delivery note needs to travel both ways: a customer
// with a tax number, a delivery address, a reception address and a customer's order line. Note 7
// is the one the tests send out. Its issuer's CIF, B20999888, is also that of supplier 30, so the
// same database can write the note and then receive it.
class AlbaranUBLZoveNet : public RecepcionZoveNetTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base set-up leaves only that function, so it has to be
        // asked for here; otherwise the statements below would run without a usable database.
        RecepcionZoveNetTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("LPEDIDO"));
        // The accent and the ampersand put the encoding and the XML escaping to the test: the text
        // must come back exactly as it was stored. Address 1 leads to the DIRCCION row inserted
        // next.
        Ejecutar("UPDATE ALBARAN SET CIF = 'A28000001', RazonSocial = 'Comprador S.A.', "
                 "CodigoDireccionEnvio = 1, Observaciones = 'Frágil & seco'");
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, RazonSocial, "
                 "Direccion) VALUES (7, 'Envio', 1, 'Almacén Norte', 'Pol. Ind. 3')");
        // Two reception addresses, of which only R3 bears the name of the delivery address. The
        // round trip expects R3, so a receipt that simply took the first row would fail.
        Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre) VALUES ('R1', 'Otro'), ('R3', "
                 "'Almacén Norte')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, SuLineaPedido) "
                 "VALUES (41, 1, 'VA', '20')");
        Ejecutar("UPDATE LALBARAN SET LineaRegistro = 1 WHERE Linea = 1");
        // The installation folder is static state of the class, not of the fixture's object; it
        // decides which stylesheet the generator finds.
        TIntercambioOdette::CarpetaInstalacion() = kDatos;
    }
    // GoogleTest calls this even when the set-up was skipped or failed, so the static folder never
    // leaks into the next test.
    void TearDown() override
    {
        TIntercambioOdette::CarpetaInstalacion().clear();
        RecepcionZoveNetTest::TearDown();
    }
    QString Ruta(const QString& nombre) const { return QDir(carpeta.Path()).filePath(nombre); }
    // The exchange text of note 7, read back through the copying stylesheet.
    bool Texto(TDocumentoZoveNetXML& d)
    {
        // The copying stylesheet takes the name the generator looks for, in the temporary folder.
        // The file that comes out under the UBL name therefore holds the exchange text itself.
        QFile hoja(Ruta("XmlAlbaranToUBLInvoice.xslt"));
        EXPECT_TRUE(hoja.open(QIODevice::WriteOnly));
        hoja.write(kCopia);
        // Closing flushes the stylesheet to disk; the generator opens it by its path and could
        // otherwise read an empty file.
        hoja.close();
        TIntercambioOdette::CarpetaInstalacion() = carpeta.Path();
        const QString ruta = intercambio->GenerarAlbaranUBLZoveNet(7);
        // Put back before anything is checked, so a failed generation does not leave later calls
        // in the same test using the copying stylesheet.
        TIntercambioOdette::CarpetaInstalacion() = kDatos;
        QString error;
        return !ruta.isEmpty() && d.CargarArchivo(ruta, error);
    }
    // A file of the receipt stylesheet from a UBL despatch advice.
    QString Entrada(const QString& ubl)
    {
        // The name is fixed, so each call replaces the previous result. The check is an EXPECT
        // because the ASSERT macros cannot be used in a function that returns a value; after a
        // failure the path is still returned.
        const QString ruta = Ruta("Entrada.xml");
        QString error;
        EXPECT_TRUE(TbcZNE().TransformarDocumentoAUbl(
            ubl, ruta, QDir(kDatos).filePath("UBLInvoiceToXmlEntrada.xslt"), error))
            << error.toStdString();
        return ruta;
    }
    // Gives the number of the receipt, or 0 when nothing was imported. With numero at 0 the import
    // picks the number (1 in an empty table); another value is used as it is, such as 9 below. The
    // messages are emptied first, so a test can compare the whole text of one import.
    int ImportarUBL(const QString& ruta, int numero = 0)
    {
        mensajes.clear();
        return intercambio->ImportarAlbaranUBLZoveNet(ruta, numero, mensajes);
    }
    // A file that cannot be opened reads as empty, so a comparison with real content fails instead
    // of stopping the test.
    static QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file is closed, and so written out, when the local QFile is destroyed on return; the
    // caller can hand the path straight to the import. An existing file of that name is
    // overwritten.
    QString Escribir(const QString& nombre, const QByteArray& texto)
    {
        QFile f(Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    }
};

TEST_P(AlbaranUBLZoveNet, ExchangeTextFollowsTheNote)
{
    // With the second and third discounts at zero only the 10 % of Dto1 remains, which lets the
    // test see that zero discounts produce no entries.
    Ejecutar("UPDATE LALBARAN SET Dto2 = 0, Dto3 = 0 WHERE Linea = 1");
    Ejecutar("UPDATE LALBARAN SET PorcentajeIVA = 0, NumeroLote = 'L9' WHERE Linea = 2");
    // The expiry date is not on the note's line: it comes from the stock movement with the same
    // article and lot.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, NumeroLote, FechaCaducidad) "
             "VALUES (900, 'VB', '2026-01-02', 'L9', '2027-05-31')");
    TDocumentoZoveNetXML d;
    ASSERT_TRUE(Texto(d)) << sink.Shown().size();
    const auto valor = [&](const char* ruta) {
        return d.LeerValorXML(QLatin1String(ruta), QStringLiteral("Texto"));
    };
    EXPECT_EQ(valor("Albaran.NumeroAlbaran"), "7");
    EXPECT_EQ(valor("Albaran.Fecha"), "2026-03-10");
    // Only the shape of the time is checked: three digits of milliseconds and then Z or an offset,
    // as in 10:30:47.000Z.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)$")
                    .match(valor("Albaran.Hora"))
                    .hasMatch())
        << valor("Albaran.Hora").toStdString();
    EXPECT_EQ(valor("Albaran.Observaciones"), "Frágil & seco");
    EXPECT_EQ(valor("Albaran.Emisor.CIF"), "B20999888");
    EXPECT_EQ(valor("Albaran.Receptor.CIF"), "A28000001");
    EXPECT_EQ(valor("Albaran.Receptor.Codigo"), "7");
    EXPECT_EQ(valor("Albaran.Entrega.Nombre"), "Almacén Norte");
    // Read from the Lineas element itself, not from one of its lines: the note has two.
    EXPECT_EQ(d.LeerValorXML("Albaran.Lineas", "Cantidad"), "2");
    // No header discount: no list.
    EXPECT_TRUE(d.LeerRegistrosXML("Albaran", "Descuentos.Descuento", kTipoPorcentaje).isEmpty());
    // Dto1 10 alone: one entry, its amount 10 % of 2 × 37.5.
    const QStringList campos{"Codigo", "Porcentaje", "Importe", "BaseImponible"};
    EXPECT_EQ(d.LeerRegistrosXML("Albaran.Lineas", "Linea.Descuentos.Descuento", campos, 1),
              (QVector<QStringList>{{"TD", "10", "7.5", "75"}}));
    // The base is the 75 of 2 × 37.5, not lowered by the 7.5 of discount, and 21 % of 75 is 15.75.
    // As this is the line's one tax, the total below is the same figure.
    EXPECT_EQ(d.LeerRegistrosXML("Albaran.Lineas", "Linea.Impuestos.Impuesto",
                                 {"CodigoImpuesto", "Porcentaje", "Importe", "Base"}, 1),
              (QVector<QStringList>{{"VAT", "21", "15.75", "75"}}));
    EXPECT_EQ(d.LeerValorXML("Albaran.Lineas.Linea.Impuestos", "Total"), "15.75");
    // No taxes on the second line: no list at all.
    EXPECT_TRUE(
        d.LeerRegistrosXML("Albaran.Lineas", "Linea.Impuestos", {"Impuesto"}, 2).isEmpty());
    // The customer's own code of the article, else none; the customer's order and its line.
    const auto linea = [&](int n, const char* campo) {
        // Lines are counted from 1, as in the note, not from 0.
        return d.LeerValorXML("Albaran.Lineas", "Texto", QLatin1String(campo), {}, n);
    };
    EXPECT_EQ(linea(1, "Linea.Articulo.CodigoAlternativo"), "A");
    EXPECT_EQ(linea(2, "Linea.Articulo.CodigoAlternativo"), "");
    EXPECT_EQ(linea(1, "Linea.SuPedido"), "70");
    EXPECT_EQ(linea(1, "Linea.SuLineaPedido"), "20");
    EXPECT_EQ(linea(1, "Linea.NumeroPedido"), "41");
    // A lot article gives its expiry.
    EXPECT_EQ(linea(2, "Linea.Articulo.NumeroLote"), "L9");
    // The same element carries lots and serial numbers; EsSerie tells them apart, and False marks
    // L9 as a lot.
    EXPECT_EQ(d.LeerValorXML("Albaran.Lineas", "EsSerie", "Linea.Articulo.NumeroLote", {}, 2),
              "False");
    EXPECT_EQ(linea(2, "Linea.Articulo.FechaCaducidad"), "2027-05-31T00:00:00");
    // The exchange text is not left behind; the file is named after the note.
    EXPECT_FALSE(QFile::exists(Ruta("Alb00000007.xml")));
    EXPECT_TRUE(QFile::exists(Ruta("AlbUBL00000007.xml")));
}

// Covers how each header discount is coded, and how a serial number differs from a lot in the
// exchange text.
TEST_P(AlbaranUBLZoveNet, HeaderDiscountsAndSerialNumbers)
{
    struct Caso {
        const char* Cambio;
        QVector<QStringList> Descuentos;
    };
    // The prompt payment discount goes out as EAB, the commercial and special ones as TD, in that
    // order. The lists are compared whole, so an entry for a discount left at zero would fail the
    // test.
    const Caso casos[] = {
        {"UPDATE ALBARAN SET DtoPPago = 2", {{"EAB", "2"}}},
        {"UPDATE ALBARAN SET DtoComercial = 5, DtoEspecial = 1, DtoPPago = 0",
         {{"TD", "5"}, {"TD", "1"}}},
    };
    for (const Caso& c : casos) {
        // Clears what the previous case set; without it the 2 % of the first case could show up in
        // a later one.
        Ejecutar("UPDATE ALBARAN SET DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0");
        Ejecutar(c.Cambio);
        TDocumentoZoveNetXML d;
        ASSERT_TRUE(Texto(d));
        EXPECT_EQ(d.LeerRegistrosXML("Albaran", "Descuentos.Descuento",
                                     {"Codigo", "Porcentaje"}),
                  c.Descuentos)
            << c.Cambio;
    }
    Ejecutar("UPDATE ARTICULO SET ControlNumerosSerie = 'SI' WHERE Codigo = 'VA'");
    Ejecutar("UPDATE LALBARAN SET NumeroLote = 'S1' WHERE Linea = 1");
    // This movement has an expiry date on purpose: for an article controlled by serial number the
    // text must leave the date blank, even though one could be found.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, NumeroLote, FechaCaducidad) "
             "VALUES (901, 'VA', '2026-01-02', 'S1', '2027-05-31')");
    TDocumentoZoveNetXML d;
    ASSERT_TRUE(Texto(d));
    EXPECT_EQ(d.LeerValorXML("Albaran.Lineas", "EsSerie", "Linea.Articulo.NumeroLote", {}, 1),
              "True");
    EXPECT_EQ(d.LeerValorXML("Albaran.Lineas", "Texto", "Linea.Articulo.FechaCaducidad", {}, 1),
              "");
}

// Sends note 7 out with the real stylesheets, validates the result against the schema and receives
// it again, comparing the stored receipt with the values the note had.
TEST_P(AlbaranUBLZoveNet, RoundTripThroughValidDespatchAdvice)
{
    // Different non-zero values, so that two percentages swapped on the way, or one lost, would be
    // noticed.
    Ejecutar("UPDATE ALBARAN SET DtoComercial = 5, DtoPPago = 2, RgoFinanciacion = 1");
    Ejecutar("UPDATE LALBARAN SET PorcentajeRgo = 5.2 WHERE Linea = 2");
    const QString ubl = intercambio->GenerarAlbaranUBLZoveNet(7);
    ASSERT_EQ(ubl, Ruta("AlbUBL00000007.xml"));
    EXPECT_FALSE(QFile::exists(Ruta("Alb00000007.xml")));
    const QByteArray bytes = Bytes(ubl);
    const QString xsd = kReferencia + "/maindoc/UBL-DespatchAdvice-2.0.xsd";
    // Both validators answer with the text of their errors; an empty string means the document is
    // valid.
    EXPECT_EQ(schemacheck::ValidateWithLibxml(bytes, xsd), "");
    EXPECT_EQ(schemacheck::ValidateWithXmllint(bytes, xsd), "");

    const int numero = ImportarUBL(Entrada(ubl));
    ASSERT_EQ(numero, 1) << mensajes.toStdString();
    const TSqlResult e =
        Empresa().Execute("SELECT CodigoProveedor, NumeroAlbaran, Fecha, DtoComercial, DtoPPago, "
                          "RgoFinanciacion, CodigoDireccionRecepcion FROM ENTRADA");
    ASSERT_TRUE(e.ok && e.rows.size() == 1) << e.error.toStdString();
    EXPECT_EQ(e.rows[0][0].toInt(), 30);
    EXPECT_EQ(e.rows[0][1].toString(), "7");
    EXPECT_EQ(e.rows[0][2].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(e.rows[0][3].toDouble(), 5);
    EXPECT_EQ(e.rows[0][4].toDouble(), 2);
    EXPECT_EQ(e.rows[0][5].toDouble(), 1);
    EXPECT_EQ(e.rows[0][6].toString(), "R3");
    const TSqlResult l = Empresa().Execute(
        "SELECT CodigoArticulo, Cantidad, Precio, Dto1, Dto2, Dto3, PorcentajeIVA, "
        "PorcentajeRgo, NumeroPedido, LineaPedido FROM LENTRADA ORDER BY Linea");
    ASSERT_TRUE(l.ok && l.rows.size() == 2) << l.error.toStdString();
    const QVariantList esperadas[] = {{"A", 2, 37.5, 10, 5, 2, 21, 0, 70, 2},
                                      {"B", 10, 5, 0, 0, 0, 21, 5.2, 70, 1}};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(l.rows[i][c].toString(), esperadas[i][c].toString())
                << "line " << i + 1 << " column " << c;
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRMOV").toInt(), 2);
    // Receiving the 10 units of the second line completes that order line.
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
}

TEST_P(AlbaranUBLZoveNet, ReceiptTextsAndFailures)
{
    // Left open after Lineas: each case adds its own lines and the closing tags.
    const QByteArray cabecera = "<Entrada><NumeroAlbaran>5</NumeroAlbaran>"
                                "<Fecha>2026-03-10</Fecha><Hora>10:30:47.000Z</Hora>"
                                "<Emisor><CIF>B20999888</CIF></Emisor><Lineas>";
    // An empty first line: the header alone.
    EXPECT_EQ(ImportarUBL(Escribir("vacia.xml", cabecera + "<Linea><Articulo><Codigo/></Articulo>"
                                                           "<Cantidad/><Precio>0</Precio></Linea>"
                                                           "<Linea><Articulo><Codigo>A</Codigo>"
                                                           "</Articulo><Cantidad>1</Cantidad>"
                                                           "</Linea></Lineas></Entrada>")),
              1)
        << mensajes.toStdString();
    // The second line of that file, with article A, is a good one; it is not imported either,
    // because the empty first line ends the reading of lines.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRADA").toInt(), 0);
    // Without a price: the supplier's price and discount for the article.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1) "
             "VALUES (30, 'A', 12.5, 3)");
    EXPECT_EQ(ImportarUBL(Escribir("sinprecio.xml", cabecera + "<Linea><Articulo><Codigo>A</Codigo>"
                                                               "</Articulo><Cantidad>4</Cantidad>"
                                                               "</Linea></Lineas></Entrada>"),
                          9),
              9)
        << mensajes.toStdString();
    EXPECT_EQ(Leer("SELECT Precio FROM LENTRADA WHERE NumeroRegistro = 9").toDouble(), 12.5);
    EXPECT_EQ(Leer("SELECT Dto1 FROM LENTRADA WHERE NumeroRegistro = 9").toDouble(), 3);

    // Taken after the two good imports, so every comparison from here on shows whether a failed
    // import changed anything.
    const QString antes = Estado();
    const QString ubl = intercambio->GenerarAlbaranUBLZoveNet(7);
    const QString entrada = Entrada(ubl);
    // Makes the stock movement of article B fail. B is the second line, so the first has already
    // been handled by then, and an unchanged state proves that the whole receipt was undone.
    Averia("MOVIMTO", "INSERT", "NEW.CodigoArticulo = 'B'");
    EXPECT_EQ(ImportarUBL(entrada), 0);
    QuitarAveria("MOVIMTO", "INSERT");
    EXPECT_TRUE(mensajes.contains(" / 2")) << mensajes.toStdString();
    EXPECT_EQ(Estado(), antes);
    // Each case gets past the check of the one before: no tax number, then an unknown one, then a
    // known one with a bad date. 10/13/2026 would be 13 October if read month first, so its
    // refusal shows that it is not. The last is not well-formed XML.
    const QPair<QByteArray, const char*> casos[] = {
        {"<Entrada><Emisor><CIF/></Emisor></Entrada>",
         "El archivo XML no tiene el CIF/NIF definido.\r\n"},
        {"<Entrada><Emisor><CIF>X1</CIF></Emisor></Entrada>",
         "No existe un proveedor con el CIF/NIF X1\r\n"},
        {"<Entrada><Fecha>10/13/2026</Fecha><Emisor><CIF>B20999888</CIF></Emisor></Entrada>",
         "La fecha \"10/13/2026\" no es válida.\r\n"},
        {"<Entrada>", "El archivo XML no es un documento válido.\r\n"}};
    for (const auto& c : casos) {
        EXPECT_EQ(ImportarUBL(Escribir("mal.xml", c.first)), 0);
        EXPECT_EQ(mensajes, QString::fromUtf8(c.second));
        EXPECT_EQ(Estado(), antes);
    }
}

// Three ways for the writer to fail: no stylesheet, a customer without a tax number, and a company
// without one. Each must return an empty path and tell the user why.
TEST_P(AlbaranUBLZoveNet, WriterFailuresLeaveNoFile)
{
    // The temporary folder holds no stylesheet, so the transformation cannot run. The empty file
    // list below shows that the intermediate exchange text is removed on this path too.
    TIntercambioOdette::CarpetaInstalacion() = carpeta.Path();
    EXPECT_EQ(intercambio->GenerarAlbaranUBLZoveNet(7), "");
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.startsWith("Error: ")) << sink.Shown().last().text.toStdString();
    EXPECT_EQ(QDir(carpeta.Path()).entryList(QDir::Files), QStringList());
    TIntercambioOdette::CarpetaInstalacion() = kDatos;
    Ejecutar("UPDATE ALBARAN SET CIF = ''");
    EXPECT_EQ(intercambio->GenerarAlbaranUBLZoveNet(7), "");
    EXPECT_EQ(sink.Shown().last().text, "El cliente no tiene el CIF definido");
    // Both tax numbers are blank by now, and the message is about the company's, so that one is
    // checked first.
    Ejecutar("UPDATE PARAGENE SET CIF = ''");
    EXPECT_EQ(intercambio->GenerarAlbaranUBLZoveNet(7), "");
    EXPECT_EQ(sink.Shown().last().text, "Debe definir el CIF de su empresa en Parámetros Globales");
    EXPECT_EQ(QDir(carpeta.Path()).entryList(QDir::Files), QStringList());
}

// Checked by programs nobody here wrote: Debian's xsltproc gives what our transformation gives,
// with both stylesheets, and Python's xmlschema (a second, independent validator) accepts the
// despatch advice. Once: the engine does not change the documents.
TEST_P(AlbaranUBLZoveNet, OutsideToolsAgree)
{
    if (GetParam() != TSqlEngine::SQLite)
        GTEST_SKIP() << "the documents do not depend on the engine";
    TV_REQUIERE_PROGRAMAS("xsltproc");
    TV_REQUIERE(EjecutarHerramienta("/usr/bin/python3", {"-c", "import xmlschema"}).Codigo == 0,
                "python3-xmlschema is not installed");
    TDocumentoZoveNetXML d;
    ASSERT_TRUE(Texto(d));
    const QString albaran = Ruta("Albaran.xml"), ubl = Ruta("ubl.xml");
    // Texto leaves the exchange text under the UBL name; it is renamed because here it serves as
    // the input of the real stylesheet.
    ASSERT_TRUE(QFile::rename(Ruta("AlbUBL00000007.xml"), albaran));
    const QString hoja = QDir(kDatos).filePath("XmlAlbaranToUBLInvoice.xslt");
    QString error;
    ASSERT_TRUE(TbcZNE().TransformarDocumentoAUbl(albaran, ubl, hoja, error)) << error.toStdString();
    const TResultadoHerramienta x = EjecutarHerramienta("xsltproc", {hoja, albaran});
    EXPECT_EQ(x.Codigo, 0);
    // Byte for byte, so the XML declaration, the encoding and the white space have to agree as
    // well as the elements.
    EXPECT_EQ(x.Salida, Bytes(ubl));
    const QString entrada = Entrada(ubl);
    const TResultadoHerramienta y = EjecutarHerramienta(
        "xsltproc", {QDir(kDatos).filePath("UBLInvoiceToXmlEntrada.xslt"), ubl});
    EXPECT_EQ(y.Codigo, 0);
    EXPECT_EQ(y.Salida, Bytes(entrada));
    // validate raises an exception for an invalid document, which ends Python with a non-zero
    // code; a code of 0 therefore means it was accepted.
    const char programa[] = "import sys, xmlschema\n"
                            "xmlschema.XMLSchema(sys.argv[1]).validate(sys.argv[2])\n";
    const TResultadoHerramienta v = EjecutarHerramienta(
        "/usr/bin/python3",
        {"-c", programa, kReferencia + "/maindoc/UBL-DespatchAdvice-2.0.xsd", ubl});
    EXPECT_EQ(v.Codigo, 0) << v.Salida.toStdString();
}

INSTANTIATE_FOR_ENGINES(AlbaranUBLZoveNet);

// Read by nobody here: the OASIS example through our receipt stylesheet.
TEST(AlbaranUBLEjemplo, OasisDespatchAdviceBecomesReceiptText)
{
    // A plain test without the fixture: only the stylesheet and the XML reader take part, so no
    // database is needed.
    TTempFolder carpeta;
    const QString entrada = QDir(carpeta.Path()).filePath("Entrada.xml");
    QString error;
    ASSERT_TRUE(TbcZNE().TransformarDocumentoAUbl(
        kReferencia + "/xml/UBL-DespatchAdvice-2.0-Example.xml", entrada,
        kDatos + "/UBLInvoiceToXmlEntrada.xslt", error))
        << error.toStdString();
    TDocumentoZoveNetXML d;
    ASSERT_TRUE(d.CargarArchivo(entrada, error));
    const auto valor = [&](const char* ruta) {
        return d.LeerValorXML(QLatin1String(ruta), QStringLiteral("Texto"));
    };
    EXPECT_EQ(valor("Entrada.NumeroAlbaran"), "565899");
    EXPECT_EQ(valor("Entrada.Fecha"), "2005-06-20");
    // The issuer's number keeps its inner spaces, just as the example writes them.
    EXPECT_EQ(valor("Entrada.Emisor.CIF"), "175 269 2355");
    EXPECT_EQ(valor("Entrada.Lineas.Linea.Articulo.Codigo"), "6578489");
    EXPECT_EQ(valor("Entrada.Lineas.Linea.Articulo.CodigoAlternativo"), "17589683");
    EXPECT_EQ(valor("Entrada.Lineas.Linea.Articulo.Descripcion"), "Acme beeswax");
    EXPECT_EQ(valor("Entrada.Lineas.Linea.Cantidad"), "90");
    // The example gives no price, so the text has none; on import, that is the case where the
    // supplier's own price for the article is used.
    EXPECT_EQ(valor("Entrada.Lineas.Linea.Precio"), "");
    EXPECT_EQ(valor("Entrada.Lineas.Linea.NumeroPedido"), "AEG012345");
}

// UBL quotations and requests for quotation from and back into the Name=Value texts: each
// written document valid for the OASIS UBL 2.0 schema (libxml2 and xmllint), each key read back
// under the other end's name and in the program's forms, the keys without an element kept, the
// attachments embedded and written back under safe names; the OASIS examples read.
#include "ArchivosPrueba.h"

#include "platform/helperlib/DocumentoUBLOferta.h"
#include "platform/helperlib/TbcZNE.h"
#include "support/HerramientasExternas.h"
#include "support/SchemaCheck.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{
using documentoubloferta::TDocumento;

// TARVELO_SOURCE_DIR is a string macro from the build, joined with the literal at compile time, so
// the schemas and examples are found whatever folder the tests run from.
const QString kReferencia = QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/exchange/reference");
// The middle dot parts the Name=Value pairs within one document line, while CR LF parts the lines
// themselves and the pairs of the header.
const QString kPunto = QStringLiteral("\u00B7");

// Gives the value of the first pair with exactly this name. The '=' added to the name keeps a
// longer name from matching: asking for "CIF" passes over "CIFCliente=A28000001". Only the name
// and its '=' are cut off, so a value may hold further '=' signs.
QString Clave(const QString& Texto, const QString& Nombre, const QString& Separador = "\r\n")
{
    // A text of several lines split by kPunto alone leaves the end of one line and the start of
    // the next in one piece, so a caller with more than one line splits by CR LF first or asks
    // only for pairs inside the first line.
    for (const QString& l : Texto.split(Separador))
        if (l.startsWith(Nombre + '='))
            return l.mid(Nombre.size() + 1);
    // A missing key gives a text of its own, so that it can't be mistaken for a key that is there
    // with an empty value.
    return QStringLiteral("<none>");
}

// A file written with its bytes; its path.
QString Archivo(const QString& Ruta, const QByteArray& Contenido)
{
    // The ASSERT inside Escribir leaves only that function: on failure the test is marked as
    // failed, but the path is still returned and the test goes on.
    Escribir(Ruta, Contenido);
    return Ruta;
}
} // namespace

// The seller's side writes the quotation through TbcZNE, two validators check the file, and
// LeerTexto then reads the same bytes as the buyer would.
TEST(DocumentoUBLOferta, QuoteWrittenValidAndReadBackByTheBuyer)
{
    TTempFolder carpeta;
    // The content need not be a real PDF, since the test only compares the bytes that come back.
    const QString adjunto = Archivo(QDir(carpeta.Path()).filePath("plano.pdf"), "%PDF-1.4 x");
    // Values are in the program's forms: dates as day/month/year, a decimal comma and dots for
    // thousands. The ampersand has to survive XML escaping, and "1.234,56" comes back as
    // "1234,56", without the thousands dot.
    const QString cabecera = QStringList{"NumeroOferta=12", "FechaOferta=10/03/2026",
                                         "FechaValidez=10/04/2026", "Observaciones=Plazo & precio",
                                         "PARAGENE_CIF=B20999888", "PARAGENE_RazonSocial=Talleres",
                                         "CLIENTE_CIF=A28000001", "RazonSocial=Comprador",
                                         "DIRCCION_Direccion=Pol. Ind. 3", "TipoPortes=Pagados",
                                         "DtoComercial=5,5", "TotalOferta=1.234,56",
                                         "CantidadLineas=2"}
                                 .join("\r\n");
    // The second line has no code, price, discount or date, so the document must stay valid when a
    // line carries little more than its number.
    const QString lineas =
        QStringList{QStringList{"Linea=1", "CodigoArticulo=VA", "CLIEARTI_CodigoAlternativo=C-77",
                                "Descripcion=Tornillo", "Cantidad=2", "Precio=37,5", "Dto1=10",
                                "FechaEntrega=20/03/2026"}
                        .join(kPunto),
                    QStringList{"Linea=2", "Descripcion=Tuerca", "Cantidad=1"}.join(kPunto)}
            .join("\r\n");
    const QString ubl = QDir(carpeta.Path()).filePath("Oferta00000012.xml");
    TbcZNE zne;
    ASSERT_EQ(zne.GenerarDocumentoOfertaUBL(ubl, cabecera, lineas, "SI",
                                            "12;" + adjunto + "\r\n12|1;" + adjunto),
              "");
    // The file is checked by the library within this process and by the xmllint command, each with
    // the same schema.
    const QString xsd = kReferencia + "/maindoc/UBL-Quotation-2.0.xsd";
    EXPECT_EQ(schemacheck::ValidateWithLibxml(Leer(ubl), xsd), "");
    EXPECT_EQ(schemacheck::ValidateWithXmllint(Leer(ubl), xsd), "");

    // A folder apart from the one with the original plano.pdf, so a file found here can only have
    // come out of the document.
    TTempFolder recibidos;
    QString c, l, a;
    // The three outputs are the header, the lines and the attachments, each in the text form that
    // the writer took.
    ASSERT_EQ(documentoubloferta::LeerTexto(TDocumento::Oferta, Leer(ubl), recibidos.Path(), c, l,
                                            a),
              "");
    // The seller's data under the names the buyer reads; the program's forms again.
    const QPair<const char*, const char*> esperados[] = {
        {"CIF", "B20999888"},          {"RazonSocial", "Talleres"},
        {"NumeroOferta", "12"},        {"FechaOferta", "10/03/2026"},
        {"FechaValidez", "10/04/2026"}, {"Observaciones", "Plazo & precio"},
        {"DIRRECEP_Direccion", "Pol. Ind. 3"}, {"CIFCliente", "A28000001"},
        {"TipoPortes", "Pagados"},     {"DtoComercial", "5,5"},
        {"TotalOferta", "1234,56"},    {"CantidadLineas", "2"},
        {"DtosCascadaVenta", "SI"}};
    // The name is streamed into the failure message because the same check runs for each pair and
    // would otherwise not say which key differs.
    for (const auto& e : esperados)
        EXPECT_EQ(Clave(c, e.first), e.second) << e.first;
    const QStringList filas = l.split("\r\n");
    // This must stop the test on a wrong count, because filas[0] and filas[1] are used directly
    // below.
    ASSERT_EQ(filas.size(), 2);
    // The two article codes change places: the seller's own "VA" becomes the supplier's code for
    // the buyer, and "C-77", which the seller held as the customer's code, becomes the buyer's
    // CodigoArticulo.
    const QPair<const char*, const char*> linea[] = {
        {"CodigoArticulo", "C-77"}, {"PROVARTI_CodigoAlternativo", "VA"},
        {"Descripcion", "Tornillo"}, {"Cantidad", "2"}, {"Precio", "37,5"}, {"Dto1", "10"},
        {"FechaEntrega", "20/03/2026"}, {"Linea", "1"}};
    for (const auto& e : linea)
        EXPECT_EQ(Clave(filas[0], e.first, kPunto), e.second) << e.first;
    EXPECT_EQ(Clave(filas[1], "Descripcion", kPunto), "Tuerca");
    // Both attachments, their keys kept, their files written apart.
    const QStringList adjuntos = a.split("\r\n");
    // Stops the test on a wrong count, as both entries are indexed next.
    ASSERT_EQ(adjuntos.size(), 2);
    EXPECT_EQ(adjuntos[0], "12;" + QDir(recibidos.Path()).filePath("plano.pdf"));
    // plano.pdf is already taken by the first attachment, so the second gets a name of its own
    // instead of overwriting it.
    EXPECT_EQ(adjuntos[1], "12|1;" + QDir(recibidos.Path()).filePath("1-plano.pdf"));
    EXPECT_EQ(Leer(QDir(recibidos.Path()).filePath("1-plano.pdf")), "%PDF-1.4 x");
}

// The opposite direction: the buyer writes the request and the supplier reads it, so the codes and
// addresses change names the other way round.
TEST(DocumentoUBLOferta, RequestWrittenValidAndReadBackBySupplier)
{
    TTempFolder carpeta;
    const QString ubl = QDir(carpeta.Path()).filePath("SolcOferta00000003.xml");
    // PARAGENE_CIF is the writer's own number and must reach the reader as plain CIF. The accent
    // in "Rápidos" checks that text outside ASCII survives the trip.
    const QString cabecera =
        QStringList{"NumeroSolicitud=3", "Fecha=01/02/2026", "Hora=09:15:00", "FechaLimite=15/02/2026",
                    "PARAGENE_CIF=B20999888", "PROVEEDR_CIF=ESA28000001",
                    "DIRRECEP_Direccion=Muelle 2", "TRANSPRT_Nombre=Rápidos", "CantidadLineas=1"}
            .join("\r\n");
    const QString lineas =
        QStringList{"Linea=1", "CodigoArticulo=A", "PROVARTI_CodigoAlternativo=P-9",
                    "Descripcion=Eje", "Cantidad=4,5", "Version=B"}
            .join(kPunto);
    TbcZNE zne;
    // No attachments are given, which must still be a valid document and must give an empty
    // attachment text at the end.
    ASSERT_EQ(zne.GenerarDocumentoSolicitudOfertaUBL(ubl, cabecera, lineas, {}), "");
    const QString xsd = kReferencia + "/maindoc/UBL-RequestForQuotation-2.0.xsd";
    EXPECT_EQ(schemacheck::ValidateWithLibxml(Leer(ubl), xsd), "");
    EXPECT_EQ(schemacheck::ValidateWithXmllint(Leer(ubl), xsd), "");
    QString c, l, a;
    // Here the import goes through TbcZNE with a path, while the quotation test hands the bytes to
    // LeerTexto itself.
    ASSERT_EQ(zne.ImportarDocumentoSolicitudOfertaUBL(ubl, c, l, a), "");
    EXPECT_EQ(Clave(c, "CIF"), "B20999888");
    EXPECT_EQ(Clave(c, "Fecha"), "01/02/2026");
    EXPECT_EQ(Clave(c, "FechaLimite"), "15/02/2026");
    EXPECT_EQ(Clave(c, "NumeroSolicitud"), "3");
    // The buyer's delivery address, written as DIRRECEP_Direccion, is an ordinary address for the
    // supplier. The quotation test checks the same pair of names in reverse.
    EXPECT_EQ(Clave(c, "DIRCCION_Direccion"), "Muelle 2");
    EXPECT_EQ(Clave(c, "TRANSPRT_Nombre"), "Rápidos");
    // The request has a single line, so its text can be searched by kPunto without splitting it
    // into lines first.
    EXPECT_EQ(Clave(l, "CodigoArticulo", kPunto), "P-9");
    EXPECT_EQ(Clave(l, "CLIEARTI_CodigoAlternativo", kPunto), "A");
    EXPECT_EQ(Clave(l, "Cantidad", kPunto), "4,5");
    EXPECT_EQ(Clave(l, "Version", kPunto), "B");
    EXPECT_EQ(a, "");
}

// Python's xmlschema, a validator nobody here wrote, accepts a quotation and a request we write.
TEST(DocumentoUBLOferta, SecondValidatorAccepts)
{
    // Importing the module in a short run of Python shows whether it is there before any document
    // is written.
    TV_REQUIERE(EjecutarHerramienta("/usr/bin/python3", {"-c", "import xmlschema"}).Codigo == 0,
                "python3-xmlschema is not installed");
    TTempFolder carpeta;
    const QString oferta = QDir(carpeta.Path()).filePath("o.xml");
    const QString solicitud = QDir(carpeta.Path()).filePath("s.xml");
    const QString adjunto = Archivo(QDir(carpeta.Path()).filePath("a.pdf"), "%PDF");
    TbcZNE zne;
    // Few keys are given: no validity date, no customer, and a line with a price and a discount
    // but no quantity. The schema must accept what is written for the values left out.
    ASSERT_EQ(zne.GenerarDocumentoOfertaUBL(oferta,
                                            "NumeroOferta=1\r\nFechaOferta=02/01/2026\r\n"
                                            "PARAGENE_CIF=B1\r\nTipoPortes=Debidos",
                                            "Linea=1" + kPunto + "Precio=2,5" + kPunto + "Dto1=3",
                                            "NO", "1;" + adjunto),
              "");
    ASSERT_EQ(zne.GenerarDocumentoSolicitudOfertaUBL(
                  solicitud, "NumeroSolicitud=2\r\nFecha=02/01/2026\r\nFechaLimite=09/01/2026",
                  "Linea=1" + kPunto + "Cantidad=4", "2;" + adjunto),
              "");
    // With -c, sys.argv[0] is "-c" itself, so the arguments from 1 on go in pairs: odd places hold
    // schemas and even places the documents for them. validate() raises on an invalid document,
    // and the uncaught exception makes Python end with a code other than 0.
    const char programa[] = "import sys, xmlschema\n"
                            "for xsd, xml in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                            "    xmlschema.XMLSchema(xsd).validate(xml)\n";
    const TResultadoHerramienta v = EjecutarHerramienta(
        "/usr/bin/python3", {"-c", programa, kReferencia + "/maindoc/UBL-Quotation-2.0.xsd", oferta,
                             kReferencia + "/maindoc/UBL-RequestForQuotation-2.0.xsd", solicitud});
    EXPECT_EQ(v.Codigo, 0) << v.Salida.toStdString();
}

// These documents were not written by this code, so they show that reading does not depend on the
// habits of our own writer.
TEST(DocumentoUBLOferta, OasisExamplesRead)
{
    TTempFolder carpeta;
    QString c, l, a;
    ASSERT_EQ(documentoubloferta::LeerTexto(
                  TDocumento::Oferta, Leer(kReferencia + "/xml/UBL-Quotation-2.0-Example.xml"),
                  carpeta.Path(), c, l, a),
              "");
    EXPECT_EQ(Clave(c, "NumeroOferta"), "QIY7655");
    // UBL holds dates as year-month-day, so 2005-06-20 in the file has to come out as 20/06/2005.
    EXPECT_EQ(Clave(c, "FechaOferta"), "20/06/2005");
    EXPECT_EQ(Clave(c, "FechaValidez"), "20/07/2005");
    // The spaces inside the identifier are kept as they stand in the document.
    EXPECT_EQ(Clave(c, "CIF"), "175 269 2355");
    EXPECT_EQ(Clave(c, "RazonSocial"), "Consortial");
    EXPECT_EQ(Clave(l, "CodigoArticulo", kPunto), "6578489");
    EXPECT_EQ(Clave(l, "PROVARTI_CodigoAlternativo", kPunto), "17589683");
    EXPECT_EQ(Clave(l, "Cantidad", kPunto), "100");
    EXPECT_EQ(Clave(l, "Precio", kPunto), "100,00");
    EXPECT_EQ(Clave(l, "Descripcion", kPunto), "Acme beeswax");

    // c, l and a still hold the quotation. Clave takes the first match, so if the old text were
    // left in front, CIF below would give "175 269 2355" instead of "12356478".
    ASSERT_EQ(documentoubloferta::LeerTexto(
                  TDocumento::SolicitudOferta,
                  Leer(kReferencia + "/xml/UBL-RequestForQuotation-2.0-Example.xml"),
                  carpeta.Path(), c, l, a),
              "");
    EXPECT_EQ(Clave(c, "NumeroSolicitud"), "G867B");
    EXPECT_EQ(Clave(c, "Fecha"), "19/06/2005");
    EXPECT_EQ(Clave(c, "CIF"), "12356478");
    EXPECT_EQ(Clave(c, "RazonSocial"), "The Terminus");
    EXPECT_EQ(Clave(l, "Cantidad", kPunto), "100");
    EXPECT_EQ(Clave(l, "Descripcion", kPunto), "Acme beeswax");
}

// Names and documents from outside: a received name is reduced to a plain file name, a document
// that can't be read gives an error with nothing else, and an attachment can't choose its folder.
TEST(DocumentoUBLOferta, ReceivedNamesAndBadDocuments)
{
    // Folder parts go with either slash, leading dots, control characters, '|' and ':' are
    // dropped, and a name with nothing left becomes "adjunto". The literal with \x01 is cut in two
    // because 'b' is a hexadecimal digit: written in one piece, the escape would be read as \x01b.
    const struct {
        const char* recibido;
        const char* guardado;
    } nombres[] = {{"../../x", "x"},      {"..\\..\\win.ini", "win.ini"}, {"", "adjunto"},
                   {"...", "adjunto"},    {"a\x01" "b|c:d.pdf", "abcd.pdf"},  {".oculto", "oculto"}};
    for (const auto& n : nombres)
        EXPECT_EQ(documentoubloferta::NombreSeguro(QString::fromLatin1(n.recibido)), n.guardado)
            << n.recibido;
    // A long name is cut: 300 characters in, 100 out.
    EXPECT_EQ(documentoubloferta::NombreSeguro(QString(300, 'a')).size(), 100);

    TTempFolder carpeta;
    // The outputs start filled so that the loop can show that a failed read empties them.
    QString c = "x", l = "x", a = "x";
    // Well-formed XML, but of another document type. The other two inputs are a tag cut short and
    // no bytes at all.
    const QByteArray otro = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>";
    for (const QByteArray& texto : {otro, QByteArray("<Quotation"), QByteArray()}) {
        EXPECT_TRUE(documentoubloferta::LeerTexto(TDocumento::Oferta, texto, carpeta.Path(), c, l, a)
                        .startsWith("Error: "));
        EXPECT_TRUE(c.isEmpty() && l.isEmpty() && a.isEmpty());
    }
    // A path that does not exist must come back as an error text too, with the same beginning as a
    // document that can't be read.
    EXPECT_TRUE(TbcZNE().ImportarDocumentoOfertaUBL(QDir(carpeta.Path()).filePath("no.xml"), c, l, a)
                    .startsWith("Error: "));
    // An attachment whose name climbs out of the folder stays in it.
    const QString ubl = QDir(carpeta.Path()).filePath("o.xml");
    const QString adjunto = Archivo(QDir(carpeta.Path()).filePath("f.txt"), "hola");
    ASSERT_EQ(TbcZNE().GenerarDocumentoOfertaUBL(ubl, "PARAGENE_CIF=B1", "Linea=1", {},
                                                 "5;" + adjunto),
              "");
    QFile f(ubl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the name in the written XML changes; the embedded content stays. If the text to replace
    // were not found, the attachment would keep the name f.txt and the comparison of a below would
    // fail.
    QByteArray texto = f.readAll().replace("filename=\"f.txt\"", "filename=\"../../fuera.txt\"");
    f.close();
    // A fresh folder again, so that fuera.txt can only come from this read.
    TTempFolder dentro;
    ASSERT_EQ(documentoubloferta::LeerTexto(TDocumento::Oferta, texto, dentro.Path(), c, l, a), "");
    EXPECT_EQ(a, "5;" + QDir(dentro.Path()).filePath("fuera.txt"));
    EXPECT_EQ(Leer(QDir(dentro.Path()).filePath("fuera.txt")), "hola");
}

/*
 * Exercises the electronic exchange services, the document transforms and the Word to PDF
 * conversion through three helper classes. Expected values come from other tools, such as md5sum,
 * qpdf and pdftotext, or from literal text written into a temporary folder. Failure paths carry as
 * much weight as success: a method reports trouble through a false or empty result with a reason
 * in msg, or through a returned string that holds the reason. Several out parameters start with
 * stale values, so a method that leaves them untouched is noticed.
 */
#include "ArchivosPrueba.h"

#include "platform/helperlib/TbcEDICOM.h"
#include "platform/helperlib/TbcXOQPDFCreator.h"
#include "platform/helperlib/TbcZNE.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>


TEST(Intercambio, UnreachableServicesAnswerTheirFailureFormWithAReason)
{
    TbcEDICOM edicom;
    QString msg;
    EXPECT_TRUE(edicom.ObtenerListaDocumentos("u", "us", "cl", "d", "e", msg).isEmpty());
    EXPECT_TRUE(msg.contains("EDICOM"));
    EXPECT_TRUE(
        edicom.EnviarDocumento("u", "us", "cl", "d", "e", "p", "de", "r", "n").contains("Error:"));
    EXPECT_FALSE(edicom.DescargarDocumento("u", "us", "cl", "d", "e", "p", "r").isEmpty());
    EXPECT_FALSE(edicom.RechazarDocumento("u", "us", "cl", "d", "1", "m").isEmpty());

    TbcZNE zne;
    // Starts at 7 so that the 0 expected after the failed send proves that the method resets the
    // number itself.
    int numero = 7;
    EXPECT_FALSE(zne.EnviarDocumentoZNE("p", "h", "u", "c", "m", msg, numero));
    EXPECT_EQ(numero, 0);
    EXPECT_TRUE(msg.startsWith("Error:"));
    // Both strings hold old text beforehand. A failed query must clear them, or a caller could
    // take a previous list or state for the new answer.
    QString lista = "previa", estado = "previo";
    EXPECT_FALSE(zne.GetListaDocumentosZNE("u", "c", "B1", "F", "T", "S", "E", lista, msg));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(zne.GetEstadoDocumentoZNE("u", "c", 1, estado, msg));
    EXPECT_TRUE(estado.isEmpty());
    // The quotation writer works locally; a document it cannot write still answers an error.
    EXPECT_TRUE(zne.GenerarDocumentoOfertaUBL("/nonexistent-folder/p", "c", "l", "d", "a")
                    .startsWith("Error:"));
}

TEST(Intercambio, UuidAndMd5)
{
    TbcZNE zne;
    // The 4 that opens the third group and the [89ab] that opens the fourth are the version and
    // variant marks of a random UUID. The pattern also demands lowercase digits and no braces,
    // which QUuid's default text form would include.
    EXPECT_TRUE(
        QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
            .match(zne.GetUUID())
            .hasMatch());
    EXPECT_NE(zne.GetUUID(), zne.GetUUID());
    TTempFolder t;
    Escribir(t.File("doc.xml"), "<Invoice>ñ</Invoice>\n");
    // md5sum prints 32 hex digits before the file name, so left(32) is the digest alone. The
    // comparison also holds GetMD5 to lowercase.
    const auto md5sum = EjecutarHerramienta("md5sum", {t.File("doc.xml")});
    EXPECT_EQ(zne.GetMD5(t.File("doc.xml")), QString::fromLatin1(md5sum.Salida.left(32)));
    EXPECT_TRUE(zne.GetMD5(t.File("falta.xml")).startsWith("Error:"));
}

TEST(Intercambio, UblTransformAppliesTheStylesheetButMayNotWriteFiles)
{
    TTempFolder t;
    Escribir(t.File("factura.xml"), "<Factura><Numero>A-25</Numero></Factura>");
    Escribir(t.File("ubl.xslt"),
             "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
             "<xsl:template match=\"/\"><Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:"
             "xsd:Invoice-2\"><ID><xsl:value-of select=\"/Factura/Numero\"/></ID></Invoice>"
             "</xsl:template></xsl:stylesheet>");
    // The xsl:document element asks the processor to write a second file, here intruso.txt, beside
    // the main result. The transform must report failure and leave that file absent.
    Escribir(t.File("escribe.xslt"),
             "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
             "<xsl:template match=\"/\"><xsl:document href=\"" +
                 t.File("intruso.txt").toUtf8() +
                 "\" method=\"text\">x</xsl:document><r/></xsl:template></xsl:stylesheet>");
    TbcZNE zne;
    QString msg;
    ASSERT_TRUE(zne.TransformarDocumentoAUbl(t.File("factura.xml"), t.File("ubl.xml"),
                                             t.File("ubl.xslt"), msg))
        << msg.toStdString();
    EXPECT_TRUE(LeerTexto(t.File("ubl.xml")).contains("<ID>A-25</ID>"));
    EXPECT_FALSE(zne.TransformarDocumentoAUbl(t.File("factura.xml"), t.File("otro.xml"),
                                              t.File("escribe.xslt"), msg));
    EXPECT_FALSE(QFile::exists(t.File("intruso.txt")));
    EXPECT_FALSE(zne.TransformarDocumentoAUbl(t.File("factura.xml"), t.File("x.xml"),
                                              t.File("no-hay.xslt"), msg));
    EXPECT_FALSE(msg.isEmpty());
}

TEST(Intercambio, WordDocumentToPdfThroughLibreOffice)
{
    TTempFolder t;
    TbcXOQPDFCreator pdf;
    QString msg;
    // The program path is set through a static call, so it would outlast this test. It is put back
    // below, before the part that needs a real soffice.
    TbcXOQPDFCreator::EstablecerProgramaOffice(t.File("no-hay-soffice"));
    EXPECT_FALSE(pdf.MSWordAPDF(t.File("a.docx"), t.File("a.pdf"), msg));
    EXPECT_FALSE(msg.isEmpty());
    TbcXOQPDFCreator::EstablecerProgramaOffice({});
    TV_REQUIERE_PROGRAMAS("soffice");
    // A minimal .docx made with Python's zipfile, independent of the code under test.
    const char* programa = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
z.writestr('_rels/.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
z.writestr('word/document.xml', '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Oferta numero 25</w:t></w:r></w:p></w:body></w:document>')
z.close()
)";
    ASSERT_EQ(
        EjecutarHerramienta("/usr/bin/python3", {"-c", programa, t.File("oferta.docx")}).Codigo, 0);
    ASSERT_TRUE(pdf.MSWordAPDF(t.File("oferta.docx"), t.File("oferta.pdf"), msg))
        << msg.toStdString();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", t.File("oferta.pdf")}).Codigo, 0);
    // The dash sends the text to standard output. Finding the sentence there shows that the Word
    // content arrived as text and not as a picture of it.
    const auto texto = EjecutarHerramienta("pdftotext", {t.File("oferta.pdf"), "-"});
    EXPECT_TRUE(texto.Salida.contains("Oferta numero 25"));
}

// Word documents filled and read directly, and converted to PDF through LibreOffice.
#include "platform/office/DocumentoWord.h"
#include "DocxPrueba.h"
#include "platform/base/MessageSink.h"
#include "platform/office/ArchivoZip.h"
#include "platform/office/AyudanteDocumentos.h"
#include "platform/office/LibreOffice.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace prueba;

// One paragraph for each way a value can appear: simple field, complex field, a placeholder split
// between two text runs («Imp + orte»), and a field that gets no value. The table has a heading
// row and a model row whose names are filled from the Linea values.
QString CuerpoFactura()
{
    const QString celda = QStringLiteral("<w:tc><w:p>%1</w:p></w:tc>");
    return Parrafo(Texto("Cliente: ") + CampoSimple("Cliente", true)) +
           Parrafo(Texto("Fecha: ") + CampoComplejo("FechaFactura")) +
           Parrafo(Texto("Importe: «Imp") + Texto("orte» euros")) +
           Parrafo(Texto("Notas: ") + CampoSimple("Notas")) +
           Parrafo(Texto("Sin valor: ") + CampoSimple("Desconocido")) +
           QStringLiteral("<w:tbl><w:tr>%1%2</w:tr><w:tr>%3%4</w:tr></w:tbl>")
               .arg(celda.arg(Texto("Artículo")), celda.arg(Texto("Cantidad")),
                    celda.arg(Texto("«Articulo»")), celda.arg(CampoComplejo("Cantidad")));
}

// One Name=Value per line, split at the first "=", so a Linea value holds its own Name=Value
// pairs, parted by "|". The lower-case "importe" has to fill «Importe», and Desconocido is left
// out on purpose.
const char* const kValores = "Cliente=Talleres Ibarra, S.L.\r\n"
                             "FechaFactura=14/12/2026\r\n"
                             "importe=1.234,50\r\n"
                             "Notas=Primera línea\r\n"
                             "Linea=Articulo=TORNILLO M8|Cantidad=100|\r\n"
                             "Linea=Articulo=ARANDELA|Cantidad=250|\r\n";

class DocumentoWord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&sink);
        docx = carpeta.File("factura.docx");
        ASSERT_TRUE(EscribirDocx(docx, CuerpoFactura()));
    }
    // The sink is a member of the fixture and dies with it, so the global messenger must let go of
    // it after each test.
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    // The document part as an outside tool reads it.
    QString ParteDocumento() const
    {
        // unzip -p writes the part to its standard output, which checks the saved file without
        // relying on the program's own ZIP code.
        const auto r = EjecutarHerramienta("unzip", {"-p", docx, "word/document.xml"});
        EXPECT_EQ(r.Codigo, 0);
        return QString::fromUtf8(r.Salida);
    }

    TTempFolder carpeta;
    QString docx;
    THeadlessMessageSink sink;
};

TEST_F(DocumentoWord, FillsMergeFieldsPlaceholdersAndLineRows)
{
    ASSERT_TRUE(office::ReemplazarValoresDocumentoWord(docx, QString::fromUtf8(kValores)));
    const QString xml = ParteDocumento();
    // Filled fields are plain text now, in the formatting of the field's result.
    EXPECT_FALSE(xml.contains("MERGEFIELD Cliente"));
    EXPECT_FALSE(xml.contains("MERGEFIELD </w:instrText>"));
    EXPECT_TRUE(xml.contains("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Talleres "
                             "Ibarra, S.L.</w:t></w:r>"))
        << qPrintable(xml);
    EXPECT_TRUE(xml.contains("<w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">14/12/2026"));
    // A field without a value stays a field.
    EXPECT_TRUE(xml.contains("MERGEFIELD Desconocido"));
    EXPECT_TRUE(xml.contains("«Desconocido»"));
    // The heading row plus one copy of the model row for each of the two Linea values; the model
    // row itself does not remain.
    EXPECT_EQ(xml.count("<w:tr>"), 3);

    const QString texto = office::TextoDocumentoWord(docx);
    // Each paragraph ends in CRLF, also inside cells, so a table row reads as one line per cell.
    // The unfilled field shows its placeholder.
    EXPECT_EQ(texto, QString::fromUtf8("Cliente: Talleres Ibarra, S.L.\r\n"
                                       "Fecha: 14/12/2026\r\n"
                                       "Importe: 1.234,50 euros\r\n"
                                       "Notas: Primera línea\r\n"
                                       "Sin valor: «Desconocido»\r\n"
                                       "Artículo\r\nCantidad\r\n"
                                       "TORNILLO M8\r\n100\r\n"
                                       "ARANDELA\r\n250\r\n"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(DocumentoWord, LineBreaksOfAValueBecomeBreaks)
{
    // A "·" inside a value stands for a line break: the text is cut there and both halves stay in
    // one run with a w:br between them.
    ASSERT_TRUE(office::ReemplazarValoresDocumentoWord(
        docx, QString::fromUtf8("Linea=Articulo=Uno·Dos|Cantidad=1|")));
    const QString xml = ParteDocumento();
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">Uno</w:t><w:br/>"
                             "<w:t xml:space=\"preserve\">Dos</w:t>"))
        << qPrintable(xml);
    // The break reads back as CRLF, just like the end of a paragraph, so the next cell's 1 follows
    // on its own line.
    EXPECT_TRUE(office::TextoDocumentoWord(docx).contains("Uno\r\nDos\r\n1\r\n"));
}

TEST_F(DocumentoWord, NotADocumentIsReportedAndLeftAlone)
{
    const QString otro = carpeta.File("nota.docx");
    QFile f(otro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes start with the signature of a ZIP entry but no archive follows, so looking at
    // the signature alone is not enough to reject the file.
    f.write("PK\x03\x04 roto");
    f.close();
    QString error;
    EXPECT_FALSE(office::RellenarDocumentoWord(otro, "A=1", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(office::TextoDocumentoWord(otro, &error), QString());
    EXPECT_FALSE(office::ReemplazarValoresDocumentoWord(carpeta.File("no-existe.docx"), "A=1"));
    // The calls given an error string report through it and show nothing; the single message comes
    // from ReemplazarValoresDocumentoWord, which has no such parameter.
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().front().kind, "A");
}

TEST_F(DocumentoWord, OtherDocumentTypesAreNotPrinted)
{
    // The type passed in decides, not the file, which is a valid document here; the refusal is a
    // plain false with no message.
    EXPECT_FALSE(office::ImprimirDocumentoExt(docx, {}, "XLS"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(DocumentoWord, LibreOfficeArgumentsCarryAPrivateProfile)
{
    // The profile folder becomes a file URL, so its space turns into %20. LibreOffice locks its
    // profile while running, and a separate one lets a conversion work beside an open session.
    const QStringList args =
        office::TLibreOffice::Argumentos("/tmp/perfil x", {"--convert-to", "pdf", "a.docx"});
    EXPECT_EQ(args.front(), "-env:UserInstallation=file:///tmp/perfil%20x");
    EXPECT_TRUE(args.contains("--headless"));
    EXPECT_EQ(args.back(), "a.docx");
}

TEST_F(DocumentoWord, FilledDocumentConvertsToPdf)
{
    TV_REQUIERE(office::TLibreOffice::Instalado(), office::TLibreOffice::MensajeNoInstalado());
    ASSERT_TRUE(office::ReemplazarValoresDocumentoWord(docx, QString::fromUtf8(kValores)));
    office::TLibreOffice lo;
    QString pdf, error;
    ASSERT_TRUE(lo.Convertir(docx, "pdf", carpeta.Path(), pdf, error)) << qPrintable(error);
    const auto r = EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(r.Codigo, 0);
    const QString texto = QString::fromUtf8(r.Salida);
    // Each piece is looked for on its own because -layout pads the text with spaces to imitate the
    // page, so whole lines would not match reliably.
    for (const char* esperado : {"Talleres Ibarra, S.L.", "14/12/2026", "1.234,50 euros",
                                 "TORNILLO M8", "ARANDELA", "250"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains("«Cliente»"));
}

TEST_F(DocumentoWord, Word97DocumentIsReadThroughLibreOffice)
{
    TV_REQUIERE(office::TLibreOffice::Instalado(), office::TLibreOffice::MensajeNoInstalado());
    office::TLibreOffice lo;
    QString doc, error;
    // The part before the colon is the extension of the result and the rest names LibreOffice's
    // export filter, here the old binary format.
    ASSERT_TRUE(lo.Convertir(docx, "doc:MS Word 97", carpeta.Path(), doc, error))
        << qPrintable(error);
    // Makes sure the conversion really left the ZIP-based format; otherwise the read below would
    // not exercise the path for old documents.
    ASSERT_FALSE(office::EsArchivoZip(doc));
    const QString texto = office::GetTextFromWordDocument(doc);
    // The document was converted unfilled, so the text must still carry the field's placeholder
    // after both conversions.
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Cliente: «Cliente»"))) << qPrintable(texto);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

} // namespace

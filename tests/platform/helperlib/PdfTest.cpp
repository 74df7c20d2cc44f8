/*
 * Tests merging, page extraction, image conversion and signing of PDF files by TbcXOQPDFCreator,
 * with TFirmaPDF reading the signatures back. Small source documents are generated in a temporary
 * folder, passed to the class and then judged by external programs, so a mistake shared by the
 * writer and its own reader can still come to light. Signing tests first create a certificate in
 * the test store and select it by thumbprint. A failed operation must return false and explain
 * itself in msg.
 */
#include "ArchivosPrueba.h"
#include "CertificadosPrueba.h"

#include "platform/helperlib/FirmaPDF.h"
#include "platform/helperlib/TbcXOQPDFCreator.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace
{

// Lets qpdf count the pages. When qpdf fails the result is -1, which no real page count can equal,
// so an unreadable file fails the comparison.
int NumeroPaginas(const QString& ruta)
{
    const auto r = EjecutarHerramienta("qpdf", {"--show-npages", ruta});
    return r.Codigo == 0 ? r.Salida.trimmed().toInt() : -1;
}

// qpdf exits with 0 if it finds neither errors nor warnings, so a file whose structure it had to
// repair fails this check too.
bool QpdfCheck(const QString& ruta)
{
    return EjecutarHerramienta("qpdf", {"--check", ruta}).Codigo == 0;
}

// Returns the report as text for the caller to search. The exit code is ignored, so a failed run
// shows up as a missing phrase.
QString Pdfsig(const QString& ruta)
{
    return QString::fromUtf8(EjecutarHerramienta("pdfsig", {ruta}).Salida);
}

} // namespace

TEST(PdfCreator, MergeKeepsEveryPageInOrder)
{
    TTempFolder t;
    CrearPdf(t.File("a.pdf"), 2);
    CrearPdf(t.File("b.pdf"), 3);
    TbcXOQPDFCreator pdf;
    QString msg = "x";
    ASSERT_TRUE(pdf.MergeListaArchivosPDF(t.File("a.pdf") + "," + t.File("b.pdf"),
                                          t.File("unido.pdf"), msg))
        << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(QpdfCheck(t.File("unido.pdf")));
    EXPECT_EQ(NumeroPaginas(t.File("unido.pdf")), 5);
    const auto texto = EjecutarHerramienta("pdftotext", {t.File("unido.pdf"), "-"});
    if (texto.Codigo == 0) { // poppler's text tool: the third page is the first of b.pdf
        // pdftotext ends each page with a form feed, so after the split a.pdf supplies indexes 0
        // and 1, and index 2 is where b.pdf begins.
        EXPECT_EQ(QString::fromUtf8(texto.Salida).split('\f').value(2).trimmed(), "Página 1");
    }

    // One missing input spoils the whole merge: msg names the file and no partial target remains.
    EXPECT_FALSE(pdf.MergeListaArchivosPDF(t.File("a.pdf") + "," + t.File("falta.pdf"),
                                           t.File("otro.pdf"), msg));
    EXPECT_TRUE(msg.contains("falta.pdf"));
    EXPECT_FALSE(QFile::exists(t.File("otro.pdf")));
}

TEST(PdfCreator, ExtractsPageRanges)
{
    TTempFolder t;
    CrearPdf(t.File("cinco.pdf"), 5);
    // Ranges follow qpdf's syntax: z is the last page, and 5-4 counts downwards and gives two
    // pages. The -1 marks a range that must be refused, such as 2-9, which runs past the fifth
    // page, or 0, since pages count from 1.
    const struct {
        const char* rango;
        int paginas;
    } casos[] = {{"1-3", 3}, {"2,4", 2},  {"5-4", 2}, {"z", 1}, {"1-3,5", 4},
                 {"0", -1},  {"2-9", -1}, {"x", -1},  {"", -1}};
    for (const auto& c : casos) {
        QString msg;
        // The name comes from the length of the range, so several cases share one: 1-3 and 2,4
        // both give r3.pdf. Removing the file first keeps an earlier result from passing for the
        // present one.
        const QString destino = t.File(QStringLiteral("r%1.pdf").arg(QString(c.rango).size()));
        QFile::remove(destino);
        const bool ok =
            TbcXOQPDFCreator().ExtraerPaginasPDF(t.File("cinco.pdf"), destino, c.rango, msg);
        EXPECT_EQ(ok, c.paginas > 0) << c.rango;
        if (ok) {
            EXPECT_TRUE(QpdfCheck(destino));
            EXPECT_EQ(NumeroPaginas(destino), c.paginas) << c.rango;
        } else {
            EXPECT_TRUE(msg.contains("rango")) << msg.toStdString();
        }
    }
}

TEST(PdfCreator, ImageBecomesOnePagePdf)
{
    TTempFolder t;
    QImage imagen(400, 200, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    TbcXOQPDFCreator pdf;
    QString msg;
    // No image has been assigned yet, so there is nothing to put on a page.
    EXPECT_FALSE(pdf.CrearPDF(t.File("nada.pdf"), "A4", msg));
    pdf.AsignarImagen(12345); // a bitmap handle of the other platform
    EXPECT_FALSE(pdf.CrearPDF(t.File("nada.pdf"), "A4", msg));
    EXPECT_TRUE(msg.contains("no está disponible"));
    // The real image takes the place of the handle, and the same object must work again after its
    // two failures.
    pdf.AsignarImagen(imagen);
    ASSERT_TRUE(pdf.CrearPDF(t.File("imagen.pdf"), "A5,Horizontal", msg)) << msg.toStdString();
    EXPECT_TRUE(QpdfCheck(t.File("imagen.pdf")));
    EXPECT_EQ(NumeroPaginas(t.File("imagen.pdf")), 1);
    // The image is still assigned here, so the refusal is due to the page size.
    EXPECT_FALSE(pdf.CrearPDF(t.File("x.pdf"), "B7", msg));
}

// A new store and folder for each test keep certificates and files of one test out of the next.
class FirmaPdf : public ::testing::Test
{
protected:
    TAlmacenPrueba almacen;
    TTempFolder t;
};

TEST_F(FirmaPdf, SignedCopyIsAnIncrementalUpdateThatPdfsigValidates)
{
    const auto g = almacen.Generar("Firmante PDF Ñandú", almacen.CarpetaUsuario());
    CrearPdf(t.File("factura.pdf"), 3, {2});
    TbcXOQPDFCreator pdf;
    QString msg = "x";
    ASSERT_TRUE(pdf.FirmarPDF(t.File("factura.pdf"), t.File("firmada.pdf"), g.huella, true, 20, 0,
                              100, 100, msg))
        << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(QpdfCheck(t.File("firmada.pdf")));
    EXPECT_EQ(NumeroPaginas(t.File("firmada.pdf")), 3);
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(CarpetaResultados() + "/helperlib-firmada.pdf");
    QFile::copy(t.File("firmada.pdf"), CarpetaResultados() + "/helperlib-firmada.pdf");
    // An incremental update appends to the file, so the bytes of the source must form its
    // unchanged beginning. Rewriting the document would break this, and with it any signature
    // already present.
    EXPECT_TRUE(Leer(t.File("firmada.pdf")).startsWith(Leer(t.File("factura.pdf"))));
    const QString sig = Pdfsig(t.File("firmada.pdf"));
    EXPECT_TRUE(sig.contains("Signature is Valid")) << sig.toStdString();
    EXPECT_TRUE(sig.contains("Firmante PDF")) << sig.toStdString();
    EXPECT_TRUE(sig.contains("Total document signed")) << sig.toStdString();

    QString error;
    const auto firmas = TFirmaPDF::Verificar(t.File("firmada.pdf"), &error);
    ASSERT_EQ(firmas.size(), 1) << error.toStdString();
    EXPECT_TRUE(firmas[0].integra);
    EXPECT_TRUE(firmas[0].cubreDocumento);
    // Integrity and trust are separate answers: the signature checks out although the test
    // certificate is not trusted.
    EXPECT_FALSE(firmas[0].certificadoDeConfianza);
    EXPECT_TRUE(firmas[0].firmante.contains("CN=Firmante PDF"));
    // The signing time must lie within two minutes of now in either direction. A local time stored
    // as if it were UTC would miss by an hour or more in many zones.
    EXPECT_LE(qAbs(firmas[0].momento.secsTo(QDateTime::currentDateTimeUtc())), 120);
}

TEST_F(FirmaPdf, SecondSignatureKeepsTheFirstValid)
{
    // The two certificates live in different folders of the store, user and machine, so the
    // thumbprint search must reach both.
    const auto a = almacen.Generar("Primera Firma", almacen.CarpetaUsuario());
    const auto b = almacen.Generar("Segunda Firma", almacen.CarpetaEquipo());
    CrearPdf(t.File("doc.pdf"), 1);
    QString msg;
    TbcXOQPDFCreator pdf;
    ASSERT_TRUE(
        pdf.FirmarPDF(t.File("doc.pdf"), t.File("una.pdf"), a.huella, true, 20, 0, 100, 100, msg));
    ASSERT_TRUE(
        pdf.FirmarPDF(t.File("una.pdf"), t.File("dos.pdf"), b.huella, false, 0, 0, 0, 0, msg))
        << msg.toStdString();
    const QString sig = Pdfsig(t.File("dos.pdf"));
    EXPECT_EQ(sig.count("Signature is Valid"), 2) << sig.toStdString();
    QString error;
    const auto firmas = TFirmaPDF::Verificar(t.File("dos.pdf"), &error);
    ASSERT_EQ(firmas.size(), 2);
    EXPECT_TRUE(firmas[0].integra && firmas[1].integra);
    // The second signature was appended after the bytes that the first one covers. The first
    // therefore stays intact but no longer reaches the end of the file, while the second does. The
    // list runs in the order of signing.
    EXPECT_FALSE(firmas[0].cubreDocumento);
    EXPECT_TRUE(firmas[1].cubreDocumento);
}

TEST_F(FirmaPdf, SourceWithCrossReferenceStreamsIsSignedToo)
{
    const auto g = almacen.Generar("Firma Streams", almacen.CarpetaUsuario());
    CrearPdf(t.File("plano.pdf"), 2);
    // Object streams bring a cross-reference stream in place of the classic table, so the signer
    // has to extend a file whose object index has another form.
    ASSERT_EQ(EjecutarHerramienta(
                  "qpdf", {"--object-streams=generate", t.File("plano.pdf"), t.File("streams.pdf")})
                  .Codigo,
              0);
    QString msg;
    ASSERT_TRUE(TbcXOQPDFCreator().FirmarPDF(t.File("streams.pdf"), t.File("f.pdf"), g.huella, true,
                                             20, 0, 100, 100, msg))
        << msg.toStdString();
    EXPECT_TRUE(QpdfCheck(t.File("f.pdf")));
    EXPECT_TRUE(Pdfsig(t.File("f.pdf")).contains("Signature is Valid"));
}

TEST_F(FirmaPdf, ChangedBytesAfterSigningAreDetected)
{
    const auto g = almacen.Generar("Firma Alterada", almacen.CarpetaUsuario());
    CrearPdf(t.File("doc.pdf"), 1);
    QString msg;
    ASSERT_TRUE(TbcXOQPDFCreator().FirmarPDF(t.File("doc.pdf"), t.File("f.pdf"), g.huella, true, 20,
                                             0, 100, 100, msg));
    QByteArray bytes = Leer(t.File("f.pdf"));
    // Turns /Producer into /producer, one byte for another. The length and all offsets stay the
    // same, so the structure still reads normally and the digest has to reveal the change.
    const qsizetype at = bytes.indexOf("/Producer");
    ASSERT_GT(at, 0);
    bytes[at + 1] = 'p';
    QFile f(t.File("alterado.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the data, which pdfsig reads from another process right after.
    f.close();
    EXPECT_FALSE(Pdfsig(t.File("alterado.pdf")).contains("Signature is Valid"));
    QString error;
    const auto firmas = TFirmaPDF::Verificar(t.File("alterado.pdf"), &error);
    // The damaged signature is still listed, with integra false, so a caller must look at the flag
    // and not just at the count.
    ASSERT_EQ(firmas.size(), 1);
    EXPECT_FALSE(firmas[0].integra);
}

TEST_F(FirmaPdf, FailuresReturnFalseWithReason)
{
    const auto g = almacen.Generar("Firma Fallos", almacen.CarpetaUsuario());
    CrearPdf(t.File("doc.pdf"), 1);
    QFile texto(t.File("texto.pdf"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no soy un pdf");
    texto.close();
    // Each row breaks one thing: unknown thumbprint, a source that is no PDF, a missing source, a
    // target folder that does not exist, an encrypted source. The rows hold paths, not contents,
    // so cifrado.pdf may be created after the table but must exist before the loop.
    const struct {
        QString origen, destino, huella;
        const char* motivo;
    } casos[] = {
        {t.File("doc.pdf"), t.File("a.pdf"), QString(40, 'E'), "No se encuentra"},
        {t.File("texto.pdf"), t.File("b.pdf"), g.huella, "no es un PDF"},
        {t.File("falta.pdf"), t.File("c.pdf"), g.huella, "no es un PDF"},
        {t.File("doc.pdf"), t.File("no/hay/d.pdf"), g.huella, "No se puede escribir"},
        {t.File("cifrado.pdf"), t.File("e.pdf"), g.huella, "cifrado"},
    };
    ASSERT_EQ(EjecutarHerramienta("qpdf", {"--encrypt", "", "propietario", "256", "--",
                                           t.File("doc.pdf"), t.File("cifrado.pdf")})
                  .Codigo,
              0);
    for (const auto& c : casos) {
        QString msg;
        EXPECT_FALSE(TbcXOQPDFCreator().FirmarPDF(c.origen, c.destino, c.huella, true, 20, 0, 100,
                                                  100, msg));
        EXPECT_TRUE(msg.contains(c.motivo)) << msg.toStdString();
        // The reason must not reveal the password of the store, and no target may remain that
        // could be taken for a signed document.
        EXPECT_FALSE(msg.contains(TAlmacenPrueba::Clave()));
        EXPECT_FALSE(QFile::exists(c.destino));
    }
}

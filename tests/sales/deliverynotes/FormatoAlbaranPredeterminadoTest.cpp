// A delivery note of a new company printed to PDF with the format the program ships, valued:
// the note's number and date, the customer, its lines and the VAT breakdown and total to the
// cent; unvalued, the same note without amounts. Both engines.
#include "AlbaranesFixture.h"

#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "support/HerramientasExternas.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

// Prints note 7 through the listing window into a PDF and checks the text drawn from it. SetUp
// installs the shipped formats, fixes the Spanish locale and turns off the preview and the dialog,
// so that the print runs unattended. ImprimirPDF drives the window's controls, prints and returns
// the page as text, which the two tests search with and without amounts. The print switches and
// the printer name outlive a test, so TearDown resets them.
class FormatoAlbaranPredeterminado : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests look for amounts such as 12,50 with a decimal comma, which depends on the
        // locale.
        FijarLocaleEspanol();
        for (const char* t : {"CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "LCENTRAL", "CENTRAL", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        QString error;
        // Reads the formats from the data folder of the source tree, so the test covers the files
        // as they are shipped.
        ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(Empresa(), "IMPRESO", TARVELO_SOURCE_DIR "/data", error))
            << qPrintable(error);
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Albaran(7);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno', Direccion = 'Calle Mayor 1', CodigoPostal = '20001', "
                 "Poblacion = 'Donostia', CIF = 'B12345674' WHERE NumeroAlbaran = 7");
        // 5 x 12,50 + 3 x 12,50 = 100,00 at 21 % VAT.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Importe, "
                 "PorcentajeIVA, PorcentajeRgo) VALUES (7, 1, 'A', 'Tornillo M6', 5, 12.5, 62.5, "
                 "21, 0), "
                 "(7, 2, 'B', 'Tuerca M6', 3, 12.5, 37.5, 21, 0), (7, 3, '', 'Material sin "
                 "embalar', 0, 0, 0, 0, 0)");
        // Kept so that the test can look for each of the seller's details on the page.
        vendedor = DatosEmpresaVendedora();
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        // Cleared here too, in case a test stopped before ImprimirPDF did it.
        TfFACTLALB::ListadoImpresora.clear();
        AlbaranesTest::TearDown();
    }
    // Prints note 7 and returns the text of the page; valorado decides whether amounts are listed.
    // Its own checks do not stop the test, so a failed print also shows up later as missing text.
    QString ImprimirPDF(bool valorado)
    {
        TfFACTLALB w(nullptr, facturacion.get(), almacen.get());
        // The listing proposes the shipped delivery-note format.
        EXPECT_EQ(w.EditFormatoImpreso->Text(), "Albarán");
        w.MemoAlbaranes->SetText("7");
        w.VisualizacionPrevia->SetChecked(false);
        w.ListarAlbaranesValorados->SetChecked(valorado);
        // A name for each mode, so one print cannot be mistaken for the other.
        const QString pdf = carpeta.filePath(valorado ? "valorado.pdf" : "sin_valorar.pdf");
        // The PDF: prefix sends the listing to that path in place of a printer; it must be set
        // before the click that prints.
        TfFACTLALB::ListadoImpresora = "PDF:" + pdf;
        w.pbListarClick();
        TfFACTLALB::ListadoImpresora.clear();
        EXPECT_EQ(w.AlbaranesListados(), QList<int>({7}));
        // The -layout option keeps the columns of a row on one text line, which the expressions
        // with \s+ between columns depend on; the final dash writes to standard output, where it
        // is captured.
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    QTemporaryDir carpeta;
    QStringList vendedor;
};

TEST_P(FormatoAlbaranPredeterminado, ImprimeCabeceraClienteLineasYTotales)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    const QString texto = ImprimirPDF(true);
    EXPECT_TRUE(texto.contains("ALBARÁN")) << qPrintable(texto);
    // The word boundary keeps a longer number that begins with 7 from matching.
    EXPECT_TRUE(texto.contains(QRegularExpression("Número\\s+7\\b"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Fecha\\s+10/03/2026"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("20001\\s+Donostia"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("B12345674")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Tornillo M6\\s+5\\s+12,50\\s+62,50"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Tuerca M6\\s+3\\s+12,50\\s+37,50"))) << qPrintable(texto);
    // The third line has quantity, price and amount 0. Nothing but spaces may follow its
    // description, so zeros have to print as blanks.
    EXPECT_TRUE(texto.contains(QRegularExpression("Material sin embalar *\\n")))
        << qPrintable(texto);
    for (const QString& dato : vendedor)
        EXPECT_TRUE(texto.contains(dato)) << qPrintable(dato) << qPrintable(texto);
    // The base is 62,50 + 37,50 = 100,00, which at 21 % gives 21,00 of VAT and the 121,00 checked
    // next.
    EXPECT_TRUE(texto.contains(QRegularExpression("100,00\\s+21%\\s+21,00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("121,00") && texto.contains("EUR")) << qPrintable(texto);
}

TEST_P(FormatoAlbaranPredeterminado, SinValorarNoImprimeImportes)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    const QString texto = ImprimirPDF(false);
    // The quantity stays on an unvalued note, but the row must end right after it.
    EXPECT_TRUE(texto.contains(QRegularExpression("Tornillo M6\\s+5\\s*\\n"))) << qPrintable(texto);
    // The unit price and the total stand for the amounts: both are on the valued print of the same
    // note, so their absence comes from the option.
    EXPECT_FALSE(texto.contains("12,50")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("121,00")) << qPrintable(texto);
}

INSTANTIATE_FOR_ENGINES(FormatoAlbaranPredeterminado);

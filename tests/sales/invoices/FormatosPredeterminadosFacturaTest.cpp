// An invoice of a new company printed to PDF with the format the program ships: the header,
// the customer, the lines, the VAT breakdown and total to the cent, and with TicketBAI its
// identifier and a QR code that reads back as the record's text. Both engines.
#include "DatosImpresionFacturaFixture.h"

#include "core/data/module/FormatosImpresoPredeterminados.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

class FormatoFacturaPredeterminado : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InicializarFiltrosListadoFacturas();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
        QString error;
        ASSERT_TRUE(InstalarFormatosImpresoPredeterminados(Empresa(), "IMPRESO", TARVELO_SOURCE_DIR "/data", error))
            << qPrintable(error);
        // 5 x 12,50 + 3 x 12,50 = 100,00 at 21 % VAT.
        Factura(1001, {{"TotalFactura", 121.0}, {"ImporteBruto", 100.0}, {"BaseImponible1", 100.0}, {"ImporteIVA1", 21.0}});
        Nota(61, Dia(3));
        Linea(61, 1, 1001, {{"Descripcion", "Tornillo M6"}, {"Cantidad", 5.0}, {"Precio", 12.5}, {"Importe", 62.5}});
        Linea(61, 2, 1001, {{"Descripcion", "Tuerca M6"}, {"Cantidad", 3.0}, {"Precio", 12.5}, {"Importe", 37.5}});
        Linea(61, 3, 1001,
              {{"CodigoArticulo", ""},
               {"Descripcion", "Entrega en obra"},
               {"Cantidad", 0.0},
               {"Precio", 0.0},
               {"Importe", 0.0}});
        vendedor = DatosEmpresaVendedora();
    }
    void TearDown() override
    {
        CodigoUsuarioActivo.clear();
        InicializarFiltrosListadoFacturas();
        ImpresionSinDialogo = false;
        DatosImpresionFacturaTest::TearDown();
    }
    // The invoice listed to a PDF with the format the listing proposes; its text.
    QString ImprimirPDF(const QString& pdf, const QString& qr = {})
    {
        TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
        s.DesdeFactura = s.HastaFactura = 1001;
        s.DesdeFecha = QDate(1980, 1, 1);
        s.HastaFecha = QDate(3000, 1, 1);
        TfFACTLFAC v;
        v.ValoresTicketBAI = [&](int, QString& id, QString& texto) {
            id = qr.isEmpty() ? QString() : kIdTicketBAI;
            texto = qr;
        };
        v.VisualizacionPrevia->setChecked(false);
        v.ImpresoraIncondicional = "PDF:" + pdf;
        v.pbListarClick();
        EXPECT_EQ(v.FacturasListadas(), 1) << qPrintable(v.UltimoError());
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    static inline const QString kIdTicketBAI = QStringLiteral("TBAI-B12345674-200326-ABCDEFGHIJKLM-123");
    QTemporaryDir carpeta;
    QStringList vendedor;
};

TEST_P(FormatoFacturaPredeterminado, ImprimeCabeceraClienteLineasYTotales)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    const QString texto = ImprimirPDF(carpeta.filePath("factura.pdf"));
    EXPECT_TRUE(texto.contains(QRegularExpression("FACTURA"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Número\\s+1001"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Fecha\\s+20/03/2026"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Calle Mayor 1")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("B12345678")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Tornillo M6\\s+5\\s+12,50\\s+62,50"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("Tuerca M6\\s+3\\s+12,50\\s+37,50"))) << qPrintable(texto);
    // A text line prints its text and no zero quantity, price or amount.
    EXPECT_TRUE(texto.contains(QRegularExpression("Entrega en obra *\\n"))) << qPrintable(texto);
    // The seller: name, legal name, address and NIF.
    for (const QString& dato : vendedor)
        EXPECT_TRUE(texto.contains(dato)) << qPrintable(dato) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("NIF: +B12345678"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("100,00\\s+21%\\s+21,00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("121,00") && texto.contains("EUR")) << qPrintable(texto);
    // Without TicketBAI no identifier is printed.
    EXPECT_FALSE(texto.contains("TBAI-")) << qPrintable(texto);
}

TEST_P(FormatoFacturaPredeterminado, ConTicketBAIImprimeIdentificadorYQR)
{
    TV_REQUIERE_PROGRAMAS("pdftotext", "pdftoppm", "zbarimg");
    // The switch is computed from the tax authority: the print engine asks the invoicing module.
    ParametroGeneral("TieneTicketBAI", "SI");
    const QString qr =
        "https://batuz.eus/QRTBAI/?id=TBAI-B12345674-200326-ABCDEFGHIJKLM-123&s=A&nf=1001&i=121.00&cr=042";
    const QString pdf = carpeta.filePath("tbai.pdf");
    const QString texto = ImprimirPDF(pdf, qr);
    EXPECT_TRUE(texto.contains(kIdTicketBAI)) << qPrintable(texto);
    // The footer moves up to leave room for the block: the totals are still all there.
    EXPECT_TRUE(texto.contains(QRegularExpression("100,00\\s+21%\\s+21,00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("121,00") && texto.contains("EUR")) << qPrintable(texto);
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, carpeta.filePath("pagina")}).Codigo, 0);
    const TResultadoHerramienta leido = EjecutarHerramienta(
        "zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", carpeta.filePath("pagina.png")});
    EXPECT_EQ(leido.Codigo, 0);
    EXPECT_EQ(QString::fromUtf8(leido.Salida).trimmed(), qr);
}

INSTANTIATE_FOR_ENGINES(FormatoFacturaPredeterminado);

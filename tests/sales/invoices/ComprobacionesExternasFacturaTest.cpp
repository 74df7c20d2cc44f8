// The invoice PDFs read back by tools nobody here wrote: the e-mailed PDF signed with the
// company's certificate passes pdfsig, and the TicketBAI QR printed on the invoice, rendered by
// pdftoppm, decodes with zbarimg to the invoice's QR text. A check whose tool is not installed
// is skipped.
#include "DatosImpresionFacturaFixture.h"

#include "../../platform/helperlib/CertificadosPrueba.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTLFAC.h"
#include "sales/invoices/TfFACTLFACServicios.h"
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// Prepares one invoice, 1001, with a single note line, and sets the printing globals so that
// nothing waits for a user. Each test then adds its own form and hands the resulting PDF to an
// external program.
class ComprobacionesExternasFactura : public DatosImpresionFacturaTest
{
protected:
    void SetUp() override
    {
        DatosImpresionFacturaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The list filters outlive a test, so they are reset here and again in TearDown; otherwise
        // one test's range would reach the next.
        InicializarFiltrosListadoFacturas();
        PrevisualizarImpreso = false;
        // Without this a print dialog could stop an unattended run.
        ImpresionSinDialogo = true;
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
        Factura(1001, {{"TotalFactura", 1234.5}});
        Nota(61, Dia(3));
        Linea(61, 1, 1001, {{"Descripcion", "Tornillo"}});
    }
    void TearDown() override
    {
        CodigoUsuarioActivo.clear();
        InicializarFiltrosListadoFacturas();
        ImpresionSinDialogo = false;
        DatosImpresionFacturaTest::TearDown();
    }
    void Impreso(const QString& tipo, const QString& instrucciones)
    {
        // The code is the first three letters of the type, so "Factura" and "Factura E-Mail" both
        // give FAC. Each test inserts just one of them.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
                 "VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                 {tipo.left(3).toUpper(), tipo, tipo, instrucciones});
    }
};

// The PDF that goes out with the Factura-e, signed with the company's certificate.
TEST_P(ComprobacionesExternasFactura, PDFFirmadoPasaPdfsig)
{
    TV_REQUIERE_PROGRAMAS("pdfsig", "openssl");
    TAlmacenPrueba almacen;
    const TCertificadoGenerado certificado = almacen.Generar("Empresa Facturadora", almacen.CarpetaUsuario());
    Ejecutar("UPDATE PARAGENE SET HuellaDigitalCertificado = ?, ModoAplicHuellaDigital = 'Factura'", {certificado.huella});
    // The UPDATE above goes straight to the table, so the module's after-post handler is called by
    // hand.
    modulo->ParamGeneralesAfterPost();
    Impreso("Factura E-Mail", "[CABECERA]\nFont=Arial;12\nText=10;10;0;Factura\nCamp=50;10;0;NumeroFactura\n");
    Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'compras@cliente.example' WHERE Codigo = 1");
    QTemporaryDir carpeta;
    const QString xml = carpeta.filePath("1001.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Facturae/>");
    // Closing flushes the XML to disk before the path is handed over as the file to send.
    f.close();
    TEnvioFacturae e;
    e.NumeroFactura = 1001;
    e.ArchivoFacturae = xml;
    e.FirmarPDF = [&](const QString& origen, const QString& destino) {
        return TOperacionesPDF::FirmarPDF(origen, destino, certificado.huella, "");
    };
    QString firma, adjunto;
    // Takes the place of the mail delivery. The attachments arrive as one text separated by '|'
    // with the PDF first, and pdfsig examines it at the very moment it would be sent.
    e.Enviar = [&](const QString&, const QString&, const QString&, const QString& adjuntos, QString&) {
        adjunto = adjuntos.section('|', 0, 0);
        firma = QString::fromUtf8(EjecutarHerramienta("pdfsig", {adjunto}).Salida);
        return true;
    };
    QString error;
    ASSERT_TRUE(EnviarFacturaeConPDF(marco->Database, e, error)) << qPrintable(error);
    // The suffix shows that the signed copy is attached and not the PDF it was made from.
    EXPECT_TRUE(adjunto.endsWith("_Firmada.pdf")) << qPrintable(adjunto);
    EXPECT_TRUE(firma.contains("Signature is Valid")) << qPrintable(firma);
    EXPECT_TRUE(firma.contains("Empresa Facturadora")) << qPrintable(firma);
}

// The QR of the TicketBAI record as printed on the invoice.
TEST_P(ComprobacionesExternasFactura, QRImpresoSeDescodifica)
{
    TV_REQUIERE_PROGRAMAS("pdftoppm", "zbarimg");
    Impreso("Factura", "[CABECERA]\nFont=Arial;12\nText=10;10;0;Factura\nCamp=50;10;0;NumeroFactura\n"
                       "QRCd=20;30;60;70;QRTicketBAI\n");
    ParametroGeneral("TieneTicketBAI", "SI");
    const QString qr = "https://batuz.eus/QRTBAI/?id=TBAI-B12345674-200326-ABCDEFGHIJKLM-123&s=A&nf=1001&i=1234.50&cr=042";
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    s.DesdeFactura = s.HastaFactura = 1001;
    // Dates wide enough to leave the invoice number as the only effective filter.
    s.DesdeFecha = QDate(1980, 1, 1);
    s.HastaFecha = QDate(3000, 1, 1);
    TfFACTLFAC v;
    // Supplies the record's identifier and QR text directly, so the decoded result can be compared
    // with a known string.
    v.ValoresTicketBAI = [&](int, QString& id, QString& texto) {
        id = "TBAI-B12345674-200326-ABCDEFGHIJKLM-123";
        texto = qr;
    };
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("factura.pdf");
    v.VisualizacionPrevia->setChecked(false);
    // The "PDF:" prefix sends the output to that file instead of a printer.
    v.ImpresoraIncondicional = "PDF:" + pdf;
    v.pbListarClick();
    ASSERT_EQ(v.FacturasListadas(), 1) << qPrintable(v.UltimoError());
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "200", "-png", "-f", "1", "-l", "1", pdf, carpeta.filePath("pagina")}).Codigo,
              0);
    QString imagen = carpeta.filePath("pagina-1.png");
    // pdftoppm pads the page number according to the number of pages, so a longer document gives
    // 01 where a short one gives 1.
    if (!QFile::exists(imagen))
        imagen = carpeta.filePath("pagina-01.png");
    ASSERT_TRUE(QFile::exists(imagen));
    // Turns off every symbology and then enables only QR, so that no other pattern on the page can
    // be read as a barcode and added to the output.
    const TResultadoHerramienta leido = EjecutarHerramienta("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", imagen});
    EXPECT_EQ(leido.Codigo, 0);
    // zbarimg ends its output with a line break, hence the trim before comparing.
    EXPECT_EQ(QString::fromUtf8(leido.Salida).trimmed(), qr);
}

INSTANTIATE_FOR_ENGINES(ComprobacionesExternasFactura);

// The print engine's form on both engines: PDF files checked by outside readers, the printer
// through QPrinter, copies, format reloads, empty runs, batches, raw output, Word documents and
// the preview window.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/report/PdfVectorialWriter.h"
#include "platform/office/DocxPrueba.h"
#include "print/CupsPrivado.h"
#include "print/RegistroImpresion.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"
#include "support/TablasDefinidas.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

// Text results as UTF-8 (the library's coming default).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <functional>

namespace
{

// Lines run from 100 to 200 in steps of 5, so a page holds (200 - 100) / 5 = 20 of them; the page
// counts expected from 25-line documents rest on this.
const QString kFormatoFacturaTicketBAI = QStringLiteral(
    "[SISTEMA]\nInicioLineas=100\nFinLineas=200\nAlturaLinea=5\nDirectiva=TicketBAI\n"
    "[CABECERA]\nFont=Arial;12;Negro;Negrita\nText=10;10;0;FACTURA\nCamp=60;10;0;Numero\n"
    "Camp=10;20;0;Cliente\nRect=5;95;205;205\n"
    "[LINEAS]\nFont=Arial;9\nCamp=10;0;100;Descripcion;1\nCamp=150;0;30;Importe;D;0.00\n"
    "[PIE]\nText=100;210;0;Total\nSuma=150;210;30;Importe;D;0.00\n");

// Gives each test a stored invoice format, empty header and line tables and a silent, dialog-free
// run. A test adds formats and documents first, then builds the form with Forma and prints. The
// format code, the preview flag and the no-dialog flag are globals read by the print form, so
// SetUp sets them anew for each test.
class EngineForm : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // looked at here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected amounts, such as "487,50", have a decimal comma.
        FijarLocaleEspanol();
        CrearTablasDefinidas(*c, {QStringLiteral("IMPRESO"), QStringLiteral("CTRLIMPR")});
        // A fatal failure inside the helper ends only the helper; this passes it on.
        ASSERT_FALSE(HasFatalFailure());
        Formato("FACTURA", "Factura de venta", "Grafico", "A4", kFormatoFacturaTicketBAI);
        // One row per document. CodigoImpreso lets a document choose its own format, and
        // NumeroCopias its copies.
        Crear("CABTEMP",
              {"Numero int", "Cliente varchar(40)", "NumeroCopias int", "CodigoImpreso varchar(20)",
               "IdTicketBAI varchar(100)", "QRTicketBAI varchar(250)", "StreamASCII text"},
              {"Numero"});
        Crear("LINTEMP", {"Numero int", "Linea int", "LineaMemo int", "Descripcion text", "Importe float"},
              {"Numero", "Linea", "LineaMemo"});
        PrevisualizarImpreso = false;
        CodigoImpresoSeleccionado = QStringLiteral("FACTURA");
        ImpresionSinDialogo = true;
        // The preview tests clear this again before they print.
        TMensajeria::Instance().GradoSilencioProceso = QStringLiteral("Silenciosa");
    }
    void TearDown() override
    {
        // Globals outlive the fixture, so a preview or no-dialog setting left on would reach
        // whatever test runs next.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = false;
        ModuloDatosTest::TearDown();
    }
    // Prints with the preview and runs `accion` once the preview window is up; the action
    // closes the window. False when the action did not run, or the preview was still open a
    // minute later: then it is closed, so that the test fails instead of hanging.
    static bool PrevisualizarY(TfGENELIMP& f, const std::function<void()>& accion)
    {
        bool actuo = false;
        QTimer vigia;
        // ImprimirDocumento does not return while the preview is open, so the action has to come
        // from a timer that fires inside the window's event loop.
        QObject::connect(&vigia, &QTimer::timeout, &f, [&] {
            if (!f.isVisible())
                return;
            // Stopped before the action, which could otherwise be started a second time if it let
            // events run.
            vigia.stop();
            actuo = true;
            accion();
        });
        vigia.start(10);
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &f, [&] { f.Close(); });
        limite.start(60000);
        f.ImprimirDocumento();
        // A single-shot timer is no longer active once it has fired, so this is false when the
        // limit, not the action, closed the window.
        return actuo && limite.isActive();
    }
    void Formato(const QString& codigo, const QString& descripcion, const QString& modo, const QString& papel,
                 const QString& instrucciones)
    {
        // The format is stored without print control. Values are bound, so instructions may hold
        // quotes and line breaks.
        const TSqlResult r = c->Execute(
            QStringLiteral("INSERT INTO IMPRESO (Codigo, Descripcion, Modo, Formato, ControlImpresion, "
                           "TablaControlImpresion, Instrucciones) VALUES (?, ?, ?, ?, 'Ninguno', '', ?)"),
            {codigo, descripcion, modo, papel, instrucciones});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // n documents of `lineas` lines each.
    void Documentos(int n, int lineas, int copias = 1, const QStringList& codigos = {})
    {
        for (int d = 1; d <= n; ++d) {
            // A document beyond the end of `codigos` gets an empty code and so the selected
            // format. The number is filled to three digits, and one arg() replaces both %1 marks
            // of the address: document 1 has "001" in id and in nf.
            const TSqlResult r = c->Execute(
                QStringLiteral("INSERT INTO CABTEMP (Numero, Cliente, NumeroCopias, CodigoImpreso, IdTicketBAI, "
                               "QRTicketBAI, StreamASCII) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {d, QStringLiteral("Cliente %1").arg(d), copias, codigos.value(d - 1),
                 QStringLiteral("TBAI-12345678A-140326-%1").arg(d, 3, 10, QLatin1Char('0')),
                 QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-12345678A-140326-%1&s=A&nf=%1&i=12,10")
                     .arg(d, 3, 10, QLatin1Char('0')),
                 QStringLiteral("Documento %1\n").arg(d)});
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
            // Line l costs l * 1.5, so 25 lines end at 37.5 and add up to 1.5 * 325 = 487.5. The
            // values follow the column order given to Crear for LINTEMP.
            for (int l = 1; l <= lineas; ++l)
                ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO LINTEMP VALUES (?, ?, 0, ?, ?)"),
                                       {d, l, QStringLiteral("Articulo %1").arg(l), l * 1.5})
                                .ok);
        }
    }
    std::unique_ptr<TfGENELIMP> Forma()
    {
        auto f = std::make_unique<TfGENELIMP>();
        // Looks the name up at the time of the call, so a test may fill `parametros` after
        // building the form. It holds the fixture's pointer, so the form must not outlive the
        // test.
        f->ParametroGeneral = [this](const QString& n) { return parametros.value(n); };
        // A dialog would wait for a person: none may open in these runs.
        f->DialogoImpresora = [](QPrinter&) {
            ADD_FAILURE() << "print dialog opened";
            return false;
        };
        f->Temporal->SetDatabaseName(marco->Database->DatabaseName());
        f->Temporal->SetTableName(QStringLiteral("CABTEMP"));
        f->LTemporal->SetDatabaseName(marco->Database->DatabaseName());
        f->LTemporal->SetTableName(QStringLiteral("LINTEMP"));
        // Ties the lines to the header by Numero, so that each document prints its own lines.
        f->LTemporal->SetMasterFields(QStringLiteral("Numero"));
        return f;
    }
    static QString TextoPdf(const QString& pdf)
    {
        // -layout keeps texts of one printed row on one text line, and "-" sends the result to
        // standard output.
        return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    }
    static int PaginasPdf(const QString& pdf)
    {
        const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
        for (const QString& l : info.split('\n'))
            if (l.startsWith("Pages:"))
                return l.mid(6).trimmed().toInt();
        // Also the result when pdfinfo cannot read the file, so a missing PDF never looks like one
        // with zero pages.
        return -1;
    }
    QMap<QString, QString> parametros;
    TTempFolder carpeta;
};

TEST_P(EngineForm, InvoiceToPdfFileAndToPrinterGiveTheSamePagesAndTexts)
{
    // Two documents of 25 lines, with three copies asked for each.
    Documentos(2, 25, 3);
    const QString pdf = carpeta.File("factura.pdf");
    {
        auto f = Forma();
        // The "PDF:" prefix sends the run to the named file instead of a printer.
        f->ImpresoraIncondicional = "PDF:" + pdf;
        EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    EXPECT_EQ(PaginasPdf(pdf), 4); // 25 lines: 20 on the first page, once per document on screen
    // -bbox lists word by word, which is why "Articulo" is looked for without its number.
    const QString bbox = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-bbox", pdf, "-"}).Salida);
    EXPECT_TRUE(bbox.contains(">FACTURA<"));
    EXPECT_TRUE(bbox.contains(">Articulo<"));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains("Cliente 2"));
    EXPECT_TRUE(texto.contains("37,50")); // 1.5 + 3 + ... + 37.5 is the last line; total 487,50
    EXPECT_TRUE(texto.contains("487,50"));

    // The printer: three copies of each document on a QPrinter writing PDF.
    const QString impreso = carpeta.File("impresora.pdf");
    ImpresionSinDialogo = true; // the form resets it when it is freed
    {
        auto f = Forma();
        // Turns the printer itself into a PDF file, so the printer's path is followed without a
        // device.
        f->PrepararImpresora = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(impreso);
        };
        EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    }
    // Here the copies count: 2 documents * 2 pages * 3 copies = 12, against 4 in the direct PDF
    // file.
    EXPECT_EQ(PaginasPdf(impreso), 12);
    const QString textoImpreso = TextoPdf(impreso);
    for (const QString& t : {QStringLiteral("FACTURA"), QStringLiteral("Cliente 2"), QStringLiteral("487,50")})
        EXPECT_TRUE(textoImpreso.contains(t)) << qPrintable(t);
}

TEST_P(EngineForm, LinesReadOnceGiveTheSamePagesAsARangePerDocument)
{
    // Documents of 25 lines, of none and of one.
    Documentos(4, 25);
    // Leaves 25, 0, 1 and 25 lines. The pages are then 2 + 1 + 1 + 2 = 6, since a document without
    // lines still prints its page.
    ASSERT_TRUE(c->Execute(QStringLiteral("DELETE FROM LINTEMP WHERE Numero = 2 OR (Numero = 3 AND Linea > 1)")).ok);
    auto imprimir = [&](bool unaLectura, const QString& nombre, qint64& sentencias) {
        const QString pdf = carpeta.File(nombre);
        auto f = Forma();
        f->LineasEnUnaLectura = unaLectura;
        f->ImpresoraIncondicional = "PDF:" + pdf;
        // The counter belongs to the connection and keeps growing, so only the difference around
        // the run is used.
        TSqlConnection* conexion = f->LTemporal->Conexion();
        const qint64 antes = conexion->StatementCount();
        EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
        sentencias = conexion->StatementCount() - antes;
        EXPECT_EQ(PaginasPdf(pdf), 6);
        return TextoPdf(pdf);
    };
    qint64 porDocumento = 0, unaVez = 0;
    const QString rangos = imprimir(false, "rangos.pdf", porDocumento);
    const QString lectura = imprimir(true, "lectura.pdf", unaVez);
    EXPECT_EQ(lectura, rangos);
    EXPECT_TRUE(lectura.contains("Cliente 2"));
    EXPECT_TRUE(lectura.contains("37,50"));
    // One read of the lines for the run instead of one per document.
    EXPECT_LE(unaVez + 3, porDocumento);
}

// The company data the global-parameters window writes (PARAGENE) and the active company's name
// reach every format as variables: read from the company database itself, no stand-in.
TEST_P(EngineForm, CompanyDataOfTheGeneralParametersPrintAsVariables)
{
    CrearTablasDefinidas(*c, {QStringLiteral("PARAGENE")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(c->Execute(QStringLiteral(
                               "INSERT INTO PARAGENE (IdRegistro, RazonSocial, CIF, Direccion, "
                               "CodigoPostal, Poblacion, Provincia) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                           {QStringLiteral("Talleres Añorga, S.L."), QStringLiteral("B20123456"),
                            QStringLiteral("Calle Mayor 7"), QStringLiteral("20018"),
                            QStringLiteral("Donostia"), QStringLiteral("Gipuzkoa")})
                    .ok);
    // The form finds the company data through this global, not through the fixture.
    ModuloDatos = modulo.get(); // its destructor lets go of it
    modulo->ProveedorNombreEmpresaActiva = [] { return QStringLiteral("Talleres"); };
    const QStringList variables = {"NombreEmpresa",    "RazonSocialEmpresa",  "NIFEmpresa",
                                   "DireccionEmpresa", "CodigoPostalEmpresa", "PoblacionEmpresa",
                                   "ProvinciaEmpresa"};
    QString instrucciones = QStringLiteral("[CABECERA]\n");
    // Each variable gets a row of its own, 10 apart from 10 to 70, with its name as a label at 10
    // and its value at 60, so that pdftotext puts both on one line.
    for (int i = 0; i < variables.size(); ++i)
        instrucciones += QStringLiteral("Text=10;%1;0;%2:\nVari=60;%1;0;%2\n")
                             .arg(10 + 10 * i)
                             .arg(variables[i]);
    Formato("EMPRESA", "Datos de la empresa", "Grafico", "A4", instrucciones);
    CodigoImpresoSeleccionado = QStringLiteral("EMPRESA");
    Documentos(1, 1);
    const QString pdf = carpeta.File("empresa.pdf");
    auto f = Forma();
    // Without the fixture's lookup, the values can only come from the data module.
    f->ParametroGeneral = nullptr;
    f->ImpresoraIncondicional = "PDF:" + pdf;
    ASSERT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    const QStringList esperados = {
        "Talleres", "Talleres Añorga, S.L.", "B20123456", "Calle Mayor 7", "20018", "Donostia",
        "Gipuzkoa"};
    const QStringList lineas = TextoPdf(pdf).split('\n');
    for (int i = 0; i < variables.size(); ++i) {
        // Anchored at both ends, so "Talleres" as company name is not satisfied by a longer value
        // such as "Talleres Añorga, S.L."; the escape keeps the dots literal.
        const QRegularExpression linea("^\\s*" + variables[i] + ":\\s+" +
                                       QRegularExpression::escape(esperados[i]) + "\\s*$");
        EXPECT_FALSE(lineas.filter(linea).isEmpty()) << qPrintable(variables[i]);
    }
}

TEST_P(EngineForm, TicketBaiQrReadsBackUnchanged)
{
    // The format's TicketBAI directive is already in place; this parameter says the company uses
    // it.
    parametros["TieneTicketBAI"] = "SI";
    Documentos(1, 3);
    const QString pdf = carpeta.File("tbai.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    ASSERT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    // Read from the test's own folder (copies of the program may run at once); a copy stays
    // beside the program for a person to look at.
    const QString png = carpeta.File("ticketbai_pagina");
    // With -singlefile pdftoppm adds ".png" but no page number, so the name is known beforehand.
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, png}).Codigo, 0);
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(CarpetaResultados() + "/ticketbai_pagina.png");
    QFile::copy(png + ".png", CarpetaResultados() + "/ticketbai_pagina.png");
    // The text Documentos stored for document 1, with both marks replaced by "001".
    const QString identificador = "https://batuz.eus/QRTBAI/?id=TBAI-12345678A-140326-001&s=A&nf=001&i=12,10";
    const auto zbar = EjecutarHerramienta("zbarimg", {"--raw", "-q", png + ".png"});
    EXPECT_EQ(QString::fromUtf8(zbar.Salida).trimmed(), identificador);
    // A second, independent reader of the same page.
    const QImage pagina = QImage(png + ".png").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(pagina.isNull());
    ZXing::DecodeHints pistas;
    // Limits the reader to QR, so lines or text on the page cannot be taken for another symbology.
    pistas.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result leido = ZXing::ReadBarcode(
        ZXing::ImageView(pagina.constBits(), pagina.width(), pagina.height(), ZXing::ImageFormat::Lum,
                         int(pagina.bytesPerLine())),
        pistas);
    ASSERT_TRUE(leido.isValid());
    EXPECT_EQ(QString::fromStdString(leido.text()), identificador);
    EXPECT_TRUE(TextoPdf(pdf).contains("TBAI-12345678A-140326-001"));
}

TEST_P(EngineForm, FormatIsReadAgainOnlyWhenItChanges)
{
    Formato("OTRO", "Otro", "Grafico", "A5", "[CABECERA]\nText=10;10;0;OTRO FORMATO\n");
    // The empty code and "Por Defecto" both mean the selected format, FACTURA. So the second
    // document needs no load, the third loads OTRO, the fourth keeps it and the fifth goes back to
    // FACTURA.
    Documentos(5, 1, 1, {"FACTURA", "", "OTRO", "OTRO", "Por Defecto"});
    const QString pdf = carpeta.File("mezcla.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    ASSERT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    EXPECT_EQ(f->CargasFormato, 3); // FACTURA, OTRO, FACTURA
    EXPECT_EQ(PaginasPdf(pdf), 5);
    EXPECT_EQ(TextoPdf(pdf).count("OTRO FORMATO"), 2);
}

// The tables exist but are empty: the run is reported as skipped, not as failed, and must not
// leave an empty PDF behind.
TEST_P(EngineForm, NoRowsGiveAMessageAndNoFile)
{
    const QString pdf = carpeta.File("vacio.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Omitido);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains(QStringLiteral("¡No hay datos para procesar!")));
}

TEST_P(EngineForm, SilentBatchToPdfIsNeverCut)
{
    Documentos(30, 1);
    const QString pdf = carpeta.File("lote.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    // One line per document fits on one page, so 30 documents make 30 pages.
    EXPECT_EQ(PaginasPdf(pdf), 30);
}

TEST_P(EngineForm, CharacterFormatGoesRawToItsSink)
{
    // Row 1 costs one line feed from the top. The field at column 8 is reached by eight blanks
    // after the carriage return that ends the text before it.
    Formato("TICKET", "Ticket", "Texto", "A4",
            "[CABECERA]\nText=0;1;0;Ticket\nCamp=8;1;0;Numero\nText=0;2;0;Señal ç\nAsci=27,112,0,25,250\n");
    Documentos(1, 0);
    CodigoImpresoSeleccionado = "TICKET";
    const QString crudo = carpeta.File("crudo.bin");
    auto f = Forma();
    // "archivo:" names a file as the raw sink; a name without it is a print queue.
    f->DestinoCrudo = "archivo:" + crudo;
    EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    QFile bytes(crudo);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // The length is given because the bytes hold a zero, at which the literal would otherwise end.
    // Characters are reduced to plain ones: ñ becomes n, ç a blank, and the last code of Asci,
    // 250, arrives as u.
    EXPECT_EQ(bytes.readAll(), QByteArray("\nTicket\r        1\r\nSenal  \r\x1Bp\0\x19u", 32));
}

TEST_P(EngineForm, CharacterFormatThroughAPrivateCupsRawQueue)
{
    TCupsPrivado cups;
    // An empty text means the queue is up; otherwise it is the reason for the skip.
    const QString motivo = cups.Iniciar("crudo");
    if (!motivo.isEmpty())
        GTEST_SKIP() << qPrintable(motivo) << "; the file sink test covers the bytes";
    // Unlike the file test, this format goes back from row 2 to row 1 for "Arriba".
    Formato("TICKET", "Ticket", "Texto", "A4",
            "[CABECERA]\nText=0;1;0;Ticket\nCamp=8;1;0;Numero\nText=0;2;0;Señal ç\nText=0;1;0;Arriba\n"
            "Asci=27,112,0,25,250\n");
    Documentos(1, 0);
    CodigoImpresoSeleccionado = "TICKET";
    auto f = Forma();
    f->DestinoCrudo = "crudo";
    EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    // The way back up is the three bytes ESC j $. With "Arriba" and its carriage return they add
    // 10 to the 32 bytes of the file test, hence 42.
    const QByteArray esperado("\nTicket\r        1\r\nSenal  \r\x1Bj$Arriba\r\x1Bp\0\x19u", 42);
    EXPECT_EQ(cups.Capturado(int(esperado.size())), esperado);
}

TEST_P(EngineForm, PreviewZoomPagesAndProposedName)
{
    // 600 of 787 is 76.2 percent; the result stays below that, so the page fits the width.
    EXPECT_EQ(TfGENELIMP::ZoomAjustadoAncho(600, 787), 75);
    EXPECT_EQ(TfGENELIMP::ZoomInicial("75"), 75);
    // Texts that are not a number start at 100.
    EXPECT_EQ(TfGENELIMP::ZoomInicial("Ancho Ajustado"), 100);
    EXPECT_EQ(TfGENELIMP::ZoomInicial("abc"), 100);
    // The slash becomes a hyphen, while colon and full stop become blanks; with the blank that
    // followed the colon this gives two in a row. An empty title falls back to "Impreso".
    EXPECT_EQ(TfGENELIMP::NombrePDFPropuesto(QStringLiteral("Albarán 1/2: copia.")),
              QStringLiteral("Albarán 1-2  copia "));
    EXPECT_EQ(TfGENELIMP::NombrePDFPropuesto(QString()), "Impreso");

    TMensajeria::Instance().GradoSilencioProceso.clear();
    Documentos(3, 25);
    PrevisualizarImpreso = true;
    parametros["FmtVisualizacionPrevia"] = "75";
    auto f = Forma();
    // Start values no control can show, so an action that never ran cannot pass the checks below.
    int paginaCero = -1, paginaAlta = -1, zoom = -1;
    const QString exportado = carpeta.File("exportado");
    // Replaces the file dialog. The name has no extension, and the export is expected to add
    // ".pdf".
    f->PedirArchivoPDF = [&](const QString&) { return exportado; };
    EXPECT_TRUE(PrevisualizarY(*f, [&] {
        zoom = f->SpinEditZoom->value();
        // Pages out of range are pulled to the nearest end: 0 gives 1 and 99 gives 6, the last of
        // 3 documents * 2 pages.
        f->SpinEditPagina->setValue(0);
        paginaCero = f->SpinEditPagina->value();
        f->SpinEditPagina->setValue(99);
        paginaAlta = f->SpinEditPagina->value();
        f->pbPDF_ExportarClick();
        f->Close();
    }));
    EXPECT_EQ(zoom, 75);
    EXPECT_EQ(paginaCero, 1);
    EXPECT_EQ(paginaAlta, 6);
    EXPECT_EQ(f->ContadorPaginas(), 6);
    EXPECT_EQ(PaginasPdf(exportado + ".pdf"), 6);
}

// The preview opens at the page's real size on the screen: an A4 page is some 800 pixels wide
// at the usual 96 pixels per inch, not a thumbnail.
TEST_P(EngineForm, PreviewOpensAtThePagesRealSize)
{
    // Millimetres / 25.4 * dots per inch, rounded: 210 gives 793.7, so 794, and 297 gives 1122.5,
    // so 1123.
    EXPECT_EQ(TfGENELIMP::TamanoPaginaPantalla(210, 297, 96, 96), QSize(794, 1123));
    EXPECT_EQ(TfGENELIMP::TamanoPaginaPantalla(149, 210, 120, 120), QSize(704, 992));
    TMensajeria::Instance().GradoSilencioProceso.clear();
    Documentos(1, 3);
    PrevisualizarImpreso = true;
    auto f = Forma();
    int zoom = -1, ancho = -1, esperado = -1;
    EXPECT_TRUE(PrevisualizarY(*f, [&] {
        // Zoom and width are read before the zoom-to-width button is pressed, since that may
        // change both.
        zoom = f->SpinEditZoom->value();
        ancho = f->Image1->width();
        // Worked out from the window's own resolution, because the screen the test runs on may not
        // have 96 dots per inch.
        esperado = TfGENELIMP::TamanoPaginaPantalla(210, 297, f->logicalDpiX(), f->logicalDpiY()).width();
        f->pbAjustar2_ZoomToWidthClick();
        f->Close();
    }));
    EXPECT_EQ(zoom, 100);
    EXPECT_EQ(ancho, esperado);
    EXPECT_GE(ancho, 600);
    // The page's unscaled width must survive the zoom change.
    EXPECT_EQ(f->PantallaVisualWidth, esperado);
}

// A text with a width is cut at the item's right edge, in the PDF file and on the printer alike.
TEST_P(EngineForm, TextsAreClippedToTheirWidth)
{
    // The field starts at 10 and is 25 wide, so it ends at 35 mm. The text at 40 has width 0,
    // which means no limit.
    Formato("CORTE", "Corte", "Grafico", "A4", "[CABECERA]\nFont=Arial;12\nCamp=10;20;25;Cliente\n"
                                               "Text=10;40;0;Sin anchura no se corta nada\n");
    Documentos(1, 0);
    ASSERT_TRUE(c->Execute("UPDATE CABTEMP SET Cliente = 'Razon social larguisima del cliente'").ok);
    CodigoImpresoSeleccionado = "CORTE";
    const QString pdf = carpeta.File("corte.pdf");
    {
        auto f = Forma();
        f->ImpresoraIncondicional = "PDF:" + pdf;
        ASSERT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    }
    const QString impreso = carpeta.File("corte_impresora.pdf");
    ImpresionSinDialogo = true; // the form resets it when it is freed
    {
        auto f = Forma();
        f->PrepararImpresora = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(impreso);
        };
        ASSERT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    }
    // Points per millimetre. At 72 dots per inch one pixel is one point, so the same factor serves
    // the drawn pages below.
    constexpr double kPt = 72 / 25.4;
    const double borde = (10 + 25) * kPt;
    // The words of the writer's PDF: only those that start inside the box are there.
    const QString bbox = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-bbox", pdf, "-"}).Salida);
    static const QRegularExpression palabra(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                           "xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)<"));
    QStringList cortadas; // the words of the clipped line
    for (auto it = palabra.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        const double y = m.captured(2).toDouble();
        // Keeps words whose top lies between 18 and 27 mm, which takes in the line at 20 and
        // leaves out the one at 40.
        if (y < 18 * kPt || y > 27 * kPt)
            continue;
        cortadas << m.captured(3);
        // Only the start of a word is tested, since the word at the edge may be cut in its middle.
        EXPECT_LT(m.captured(1).toDouble(), borde) << qPrintable(m.captured(3));
    }
    EXPECT_TRUE(cortadas.contains("Razon"));
    EXPECT_FALSE(bbox.contains(">cliente<"));
    EXPECT_TRUE(bbox.contains(">nada<")); // no width, no cut
    // Both files drawn: nothing inked right of the box on the clipped line, ink left of it.
    for (const QString& archivo : {pdf, impreso}) {
        const QString png = carpeta.File(QFileInfo(archivo).baseName());
        ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "72", "-png", "-singlefile", archivo, png}).Codigo, 0);
        const QImage pagina(png + ".png");
        ASSERT_FALSE(pagina.isNull());
        // Counts the dark pixels of a rectangle given in millimetres, left and right edge first,
        // then top and bottom.
        auto tinta = [&](double desdeMM, double hastaMM, double y1MM, double y2MM) {
            int n = 0;
            for (int y = int(y1MM * kPt); y < int(y2MM * kPt); ++y)
                for (int x = int(desdeMM * kPt); x < int(hastaMM * kPt); ++x)
                    n += qGray(pagina.pixel(x, y)) < 128;
            return n;
        };
        EXPECT_GT(tinta(10, 35, 19, 26), 0) << qPrintable(archivo);
        // Starts 1 mm beyond the edge at 35, so that the smoothed rim of a cut letter does not
        // count as ink.
        EXPECT_EQ(tinta(36, 120, 19, 26), 0) << qPrintable(archivo);
        EXPECT_GT(tinta(36, 120, 39, 46), 0) << qPrintable(archivo);
    }
}

// "DocumentosAdjuntos=Auto": each document followed by the attachments of its record, in order.
TEST_P(EngineForm, AutoAttachmentsFollowTheirDocumentInTheMergedPdf)
{
    Formato("ADJ", "Con adjuntos", "Grafico", "A4",
            "[SISTEMA]\nDocumentosAdjuntos=Auto\nConexionDocumentosAdjuntos=FACTURA>Numero\n"
            "[CABECERA]\nCamp=10;10;0;Cliente\n");
    Documentos(2, 0);
    // The attachment store has to exist before SetArchivoEnBLOBTAB writes to it.
    CrearTablasDefinidas(*c, {QStringLiteral("BLOBTAB")});
    CodigoImpresoSeleccionado = "ADJ";
    for (int n = 1; n <= 2; ++n) {
        const QString adjunto = carpeta.File(QStringLiteral("adjunto%1.pdf").arg(n));
        TPdfVectorialWriter writer;
        writer.BeginPage(210, 297);
        writer.DrawText(20, 20, QStringLiteral("Condiciones %1").arg(n));
        writer.SaveToFile(adjunto);
        // Stored under the same table name and key that the format's link, FACTURA>Numero, gives
        // for the header row.
        ASSERT_TRUE(modulo->SetArchivoEnBLOBTAB("FACTURA", QString::number(n), "Condiciones", "PDF", adjunto));
    }
    const QString pdf = carpeta.File("auto.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    ModuloDatos = modulo.get(); // the attachments come from the central data module's store
    // EXPECT rather than ASSERT, so that the global below is cleared even when printing fails.
    EXPECT_EQ(f->ImprimirDocumento(), TResultadoImpresion::Impreso);
    ModuloDatos = nullptr;
    // Each document has one page and one attachment of one page: 2 * (1 + 1) = 4. Fatal, because
    // the loop reads pages 1 to 4.
    ASSERT_EQ(PaginasPdf(pdf), 4);
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QStringList esperado{"Cliente 1", "Condiciones 1", "Cliente 2", "Condiciones 2"};
    for (int p = 1; p <= 4; ++p) {
        // -f and -l with the same number extract a single page, so the order is checked and not
        // just the presence of the texts.
        const QString texto = QString::fromUtf8(
            EjecutarHerramienta("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), pdf, "-"}).Salida);
        EXPECT_EQ(texto.trimmed(), esperado[p - 1]) << p;
    }
}

// The program opens the print window by its class name.
TEST_P(EngineForm, PrintWindowIsRegisteredByClassName)
{
    // The class can be found by name only after this has been called.
    RegistrarImpresion();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfGENELIMP"));
    // The registry hands over a new window as a TForm pointer, and the test owns and frees it.
    std::unique_ptr<TForm> ventana(TRegistroClases::Instance().CrearVentana("TfGENELIMP"));
    EXPECT_NE(dynamic_cast<TfGENELIMP*>(ventana.get()), nullptr);
}

// Word documents do not depend on the engine, and each conversion starts LibreOffice (several
// seconds): they run once, on SQLite.
class EngineFormWord : public EngineForm
{
};

TEST_P(EngineFormWord, WordModelFilledPerRowAndMergedInRowOrder)
{
    TV_REQUIERE_PROGRAMAS("soffice");
    const QString modelo = carpeta.File("modelo.docx");
    // "$Cliente$" split over two runs, as Word often stores a typed placeholder.
    ASSERT_TRUE(prueba::EscribirDocx(
        modelo, prueba::Parrafo(prueba::Texto("Factura $Num") + prueba::Texto("ero$ para $Cliente$", true))));
    Formato("WORD", "Word", "MSWord", "A4", "DocumentoModelo=" + modelo + "\n");
    Documentos(2, 0);
    CodigoImpresoSeleccionado = "WORD";
    const QString pdf = carpeta.File("word.pdf");
    auto f = Forma();
    f->ImpresoraIncondicional = "PDF:" + pdf;
    f->ImprimirDocumento();
    // The result of the run is not compared; the file's existence is what lets the test go on.
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PaginasPdf(pdf), 2);
    const QString texto = TextoPdf(pdf);
    // The name Numero is spread over two runs of the model ("$Num" and "ero$"), so this text
    // appears only if runs are joined before placeholders are replaced.
    const int uno = int(texto.indexOf("Factura 1 para Cliente 1"));
    const int dos = int(texto.indexOf("Factura 2 para Cliente 2"));
    EXPECT_GE(uno, 0) << qPrintable(texto);
    // With the check above, this also fails when the second text is missing, since indexOf then
    // gives -1.
    EXPECT_GT(dos, uno);
}

TEST_P(EngineForm, AttachedDocumentJobsInRowAndEntryOrder)
{
    Documentos(2, 0);
    auto f = Forma();
    f->Temporal->Mostrar100Percent = true;
    f->Temporal->Open();
    // Rows are the outer order and the comma-separated entries the inner one. "Camp=Cliente" is
    // replaced by the row's value and keeps its folder and extension.
    EXPECT_EQ(f->TrabajosDocumentosAdjuntos("/docs/Condiciones.docx,/docs/Camp=Cliente.docx"),
              QStringList({"1|/docs/Condiciones.docx", "1|/docs/Cliente 1.docx", "2|/docs/Condiciones.docx",
                           "2|/docs/Cliente 2.docx"}));
    // A value can only name a file of the folder.
    ASSERT_TRUE(c->Execute("UPDATE CABTEMP SET Cliente = '../../etc/passwd' WHERE Numero = 1").ok);
    // The update went through the connection, past the open dataset, which still holds the rows it
    // read before.
    f->Temporal->Refresh();
    // Only the last part of the value is used: "../../etc/passwd" gives "passwd" inside /docs.
    EXPECT_EQ(f->TrabajosDocumentosAdjuntos("/docs/Camp=Cliente.txt").first(), "1|/docs/passwd.txt");
}

INSTANTIATE_FOR_ENGINES(EngineForm);
// Tests of EngineFormWord need an instantiation of their own; the one for EngineForm does not
// reach derived fixtures.
INSTANTIATE_TEST_SUITE_P(Engines, EngineFormWord, ::testing::Values(TSqlEngine::SQLite), EngineName);

} // namespace

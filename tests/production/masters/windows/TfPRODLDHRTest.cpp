// The route-sheet listing driven as a real widget on both engines: opened by class name with its
// defaults and the "Hoja Ruta" formats, opened from the routing master preset to the routing on
// screen and listed to a PDF with the engine's two tables kept, the missing format refused.
#include "production/masters/RutaProduccionFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODLDHR.h"
#include "production/masters/windows/TfPRODRUTA.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

// Must come before the ZXing header: it makes text() answer a UTF-8 std::string, which the
// fromStdString call in the last test needs.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace
{

// Gives article P two routings, A and B, with the same content: operation 10 and one component C1.
// A listing of both is therefore exactly twice the listing of one, and the tests can tell by the
// line count which routings went in.
class ListadoRutas : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        // The base may skip or fail without stopping this function, hence the check before the
        // tables are used.
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "RESPDOC"})
            Tabla(QString::fromLatin1(t));
        RegistrarMaestrosProduccion();
        // A global switch that TearDown turns off again, so that tests of other windows aren't
        // affected by it.
        ImpresionSinDialogo = true;
        Articulo("P");
        Articulo("C1");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('CNC', 'Torno CNC', 20)");
        // Only 'HR' has the document type this listing uses; 'OT' is there to be left out of the
        // window's formats. The instructions go in as a parameter, which keeps their line breaks
        // out of the SQL text.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('HR', 'Hoja de ruta', 'Hoja Ruta', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('OT', 'Otro', 'Oferta Cliente', 'Grafico', 'A4', 'Ninguno', '')",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;RUTA\nCamp=50;10;0;CodigoArticulo\n"
                                 "[LINEAS]\nCamp=10;0;0;NumeroOperacion\nCamp=30;0;0;Descripcion\n")});
        for (const char* r : {"A", "B"}) {
            Ruta("P", QString::fromLatin1(r));
            Operacion("P", QString::fromLatin1(r), 10);
            Componente("P", QString::fromLatin1(r), 1, "C1", 10);
        }
        sink.Clear();
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        RutaProduccionTest::TearDown();
    }
    // Lists to a PDF; answers the header keys and the line count the engine got.
    QString Listar(TfPRODLDHR& w, QString* pdf = nullptr)
    {
        // The preview is checked by default, so it is turned off to send the listing straight to
        // the file.
        w.VisualizacionPrevia->SetChecked(false);
        // Makes the run leave its header and line tables behind so that they can be read below.
        // Dropping them then falls to this method.
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath("hr.pdf");
        w.ImpresoraIncondicional = "PDF:" + archivo;
        // Cleared so that a run which ends before making its tables answers "-", instead of
        // reading the name left by an earlier run of the same window.
        w.TablaCabecera.clear();
        w.pbListarClick();
        if (w.TablaCabecera.isEmpty())
            return "-";
        // The file has to be looked at here: the temporary folder is deleted with its content when
        // the method returns.
        if (pdf)
            *pdf = QFileInfo(archivo).size() > 0 ? "pdf" : "";
        // Ordered explicitly, since the tests compare the keys as one string such as "P/A P/B:10".
        const TSqlResult c = General().Execute("SELECT CodigoArticulo, CodigoRuta FROM " + w.TablaCabecera +
                                               " ORDER BY CodigoArticulo, CodigoRuta");
        const TSqlResult l = General().Execute("SELECT COUNT(*) FROM " + w.TablaLineas);
        EXPECT_TRUE(c.ok && l.ok) << qPrintable(c.error + l.error);
        QStringList t;
        for (const auto& f : c.rows)
            t << f[0].toString() + "/" + f[1].toString();
        // Both tables were kept on request, so they are dropped here to leave nothing behind in
        // the general database for the next listing.
        General().Execute("DROP TABLE " + w.TablaCabecera);
        General().Execute("DROP TABLE " + w.TablaLineas);
        return t.join(' ') + ":" + (l.rows.isEmpty() ? QString() : l.rows[0][0].toString());
    }
};

TEST_P(ListadoRutas, OpensByClassNameWithItsDefaults)
{
    // The registry answers a plain TForm. f owns the window, and w is only the same pointer with
    // its real type, null if another class had been registered under the name.
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPRODLDHR", nullptr));
    auto* w = qobject_cast<TfPRODLDHR*>(f.get());
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Listado de Rutas");
    EXPECT_EQ(w->CodigosFormato(), QStringList({"HR"}));
    // The default limits leave the range open: from the empty code up to a code of z's as long as
    // the field allows, 30 for the article and 10 for the routing.
    EXPECT_EQ(QStringList({w->DesdeArticulo->Text(), w->HastaArticulo->Text(), w->DesdeRuta->Text(),
                           w->HastaRuta->Text()}),
              QStringList({"", QString(30, 'z'), "", QString(10, 'z')}));
    for (TCheckBox* c : {w->ListadoValorado, w->ListarDescripcionProceso, w->RutasEnVigor, w->RutasDiscontinuadas,
                         w->VisualizacionPrevia})
        EXPECT_TRUE(c->Checked()) << qPrintable(c->objectName());
    EXPECT_EQ(w->DesdeArticulo->MaxLength(), 30);
    EXPECT_EQ(w->HastaRuta->MaxLength(), 10);
    QString pdf;
    // Two routings of an operation, its separators, the title and a component each.
    EXPECT_EQ(Listar(*w, &pdf), "P/A P/B:10");
    EXPECT_EQ(pdf, "pdf");
    EXPECT_EQ(w->ResultadoImpresion, int(TResultadoImpresion::Impreso));
    // A complete listing must also be a silent one; any message is reported with its kind and
    // text.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(ListadoRutas, FromTheRoutingMasterPresetToItsRouting)
{
    auto ruta = std::make_unique<TfPRODRUTA>();
    ruta->show();
    QApplication::processEvents();
    // Set through Qt's property system by name, as another window would do it; the master then
    // moves to a routing of P.
    ruta->setProperty("CodigoArticulo", "P");
    QApplication::processEvents();
    // Calling the click method directly would work even with the button disabled, so its state is
    // asserted first.
    ASSERT_TRUE(ruta->pbImprimir->isEnabled());
    ruta->pbImprimirClick();
    // The master opens the listing as a separate window and hands nothing back, so it is found by
    // type. The QPointer turns null should the window be destroyed on its own.
    QPointer<TfPRODLDHR> w;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfPRODLDHR*>(v))
            w = l;
    ASSERT_TRUE(w);
    // The expected routing is read from the master and not written as A or B, so the test doesn't
    // depend on which one it shows first. Both ends of each range hold the same code, which
    // narrows the listing to that routing.
    EXPECT_EQ(QStringList({w->DesdeArticulo->Text(), w->HastaArticulo->Text(), w->DesdeRuta->Text(),
                           w->HastaRuta->Text()}),
              QStringList({"P", "P", ruta->RutaActual().CodigoRuta, ruta->RutaActual().CodigoRuta}));
    // One routing gives five lines, half of the ten that A and B give together.
    EXPECT_EQ(Listar(*w), "P/" + ruta->RutaActual().CodigoRuta + ":5");
    // The test holds the only handling of this window, so it deletes it here, before the master
    // and the database go.
    delete w.data();
}

// The initial values are static members: they are set before a window exists, copied into the
// edits by the next one created and emptied by it.
TEST_P(ListadoRutas, PresetsBeforeCreationAreConsumed)
{
    TfPRODLDHR::DesdeArticuloInicial = TfPRODLDHR::HastaArticuloInicial = "P";
    TfPRODLDHR::DesdeRutaInicial = TfPRODLDHR::HastaRutaInicial = "A";
    TfPRODLDHR w;
    EXPECT_EQ(w.HastaRuta->Text(), "A");
    EXPECT_TRUE(TfPRODLDHR::DesdeArticuloInicial.isEmpty() && TfPRODLDHR::HastaRutaInicial.isEmpty());
    EXPECT_EQ(Listar(w), "P/A:5");
    // If the values weren't emptied, this second window would also open limited to routing A
    // instead of with its default limits.
    TfPRODLDHR siguiente;
    EXPECT_EQ(siguiente.HastaRuta->Text(), QString(10, 'z'));
}

TEST_P(ListadoRutas, WithoutAFormatNothingIsListed)
{
    // Done before the window is created, so it opens with no format to offer.
    Ejecutar("DELETE FROM IMPRESO");
    TfPRODLDHR w;
    sink.Clear();
    // "-" shows that the run ended before any header table was made, and the result stays at -1 as
    // nothing was printed.
    EXPECT_EQ(Listar(w), "-");
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "¡Debe definir el Formato del Impreso");
    EXPECT_EQ(w.ResultadoImpresion, -1);
}

// Escape pressed while the sheets are being made stops the run: nothing reaches the print
// engine, no PDF is written and no error is shown.
TEST_P(ListadoRutas, EscapeDuringTheRunPrintsNothing)
{
    QPointer<TfPRODLDHR> w = new TfPRODLDHR;
    // The guard deletes the window however the test ends, a failed ASSERT included. It reads the
    // QPointer at that moment, so a window already gone gives a null pointer and a harmless
    // delete.
    const auto cerrar = qScopeGuard([&] { delete w.data(); });
    w->show();
    QApplication::processEvents();
    w->VisualizacionPrevia->SetChecked(false);
    w->ConservarTemporales = true;
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath("hr.pdf");
    w->ImpresoraIncondicional = "PDF:" + archivo;
    sink.Clear();
    // Delivered by the run's own look at the keyboard between two routings.
    QCoreApplication::postEvent(w->VisualizacionPrevia,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w->pbListarClick();
    ASSERT_TRUE(w);
    // The flag is global and stays set after the run, so the end of the test puts it back to
    // false; otherwise a later listing would start with Escape already pressed.
    EXPECT_TRUE(EscapePulsado);
    EXPECT_EQ(w->ResultadoImpresion, -1);
    // Checked while the temporary folder still exists, as its removal would make the file's
    // absence meaningless.
    EXPECT_FALSE(QFileInfo::exists(archivo));
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The run may stop before or after making its tables. If they exist, the header must be empty,
    // and they are dropped here because ConservarTemporales kept them.
    if (!w->TablaCabecera.isEmpty()) {
        const TSqlResult c = General().Execute("SELECT COUNT(*) FROM " + w->TablaCabecera);
        EXPECT_TRUE(c.ok && c.rows[0][0].toInt() == 0);
        General().Execute("DROP TABLE " + w->TablaCabecera);
        General().Execute("DROP TABLE " + w->TablaLineas);
    }
    EscapePulsado = false;
}

// The sheet's PDF as outside readers see it, through a landscape format whose lines draw the
// operation's bar code: a sound file of A4 landscape pages holding the materials title and the
// operation's number, and its Code 39 read back by an independent reader as "10".
TEST_P(ListadoRutas, ThePdfReadsBackWithOutsideTools)
{
    // The tools belong to the machine and not to the program, so a missing one skips the test,
    // naming it, instead of failing.
    const QString faltan = ProgramasQueFaltan({"qpdf", "pdftotext", "pdfinfo", "pdftoppm"});
    if (!faltan.isEmpty())
        GTEST_SKIP() << qPrintable(faltan);
    // Changed before the window is created. The CBar line is what adds the bar code, taken from
    // NumeroOperacionBar, beside the operation number already drawn as text.
    Ejecutar("UPDATE IMPRESO SET Formato = 'A4-Apaisado', Instrucciones = ? WHERE Codigo = 'HR'",
             {QStringLiteral("[SISTEMA]\nInicioLineas=30\nFinLineas=190\nAlturaLinea=25\n"
                             "[CABECERA]\nFont=Arial;12\nText=10;10;0;RUTA\nCamp=50;10;0;CodigoArticulo\n"
                             "[LINEAS]\nCamp=10;0;0;NumeroOperacion\nCamp=30;0;0;Descripcion\n"
                             "CBar=120;0;220;20;Camp:NumeroOperacionBar;Code39\n")});
    TfPRODLDHR w;
    w.VisualizacionPrevia->SetChecked(false);
    // The lower limit stays empty, so only routing A is listed and the sheet is made for a single
    // routing.
    w.HastaRuta->SetText("A");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("hr.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.ResultadoImpresion, int(TResultadoImpresion::Impreso));
    // qpdf --check ends with code 0 only when it finds neither errors nor warnings in the file's
    // structure.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" sends the text to standard output, where Salida picks it up, and -layout keeps
    // the words placed as on the page.
    const TResultadoHerramienta texto = EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(texto.Codigo, 0);
    const QString t = QString::fromUtf8(texto.Salida);
    // The reader joins the title's spaced letters.
    EXPECT_TRUE(t.contains("MATERIALES")) << qPrintable(t);
    EXPECT_TRUE(t.contains("RUTA")) << qPrintable(t);
    // The word boundaries ask for 10 standing alone; a longer number such as 210 wouldn't match.
    EXPECT_TRUE(t.contains(QRegularExpression("\\b10\\b"))) << qPrintable(t);
    // "Page size: 841.89 x 595.276 pts (A4)": wider than high.
    const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
    const QRegularExpressionMatch tamano =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts \\(A4\\)").match(info);
    ASSERT_TRUE(tamano.hasMatch()) << qPrintable(info);
    EXPECT_GT(tamano.captured(1).toDouble(), tamano.captured(2).toDouble()) << qPrintable(info);
    const QString png = carpeta.filePath("pagina");
    // With -singlefile the page is written as pagina.png, without a page number, which is why
    // ".png" is added when loading it. At 200 dots per inch the long side of 841.89 points becomes
    // about 2339 pixels.
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, png}).Codigo, 0);
    // One byte of grey per pixel is the layout that ImageFormat::Lum declares below.
    const QImage pagina = QImage(png + ".png").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(pagina.isNull());
    ZXing::DecodeHints pistas;
    // Limited to Code 39, so a bar code drawn in another symbology isn't accepted.
    pistas.setFormats(ZXing::BarcodeFormat::Code39);
    pistas.setTryHarder(true);
    // The view doesn't copy the pixels, so pagina must live until the read ends. The row length is
    // passed apart from the width because QImage pads its rows to multiples of four bytes: 2339
    // pixels take 2340 bytes.
    const ZXing::Result leido = ZXing::ReadBarcode(
        ZXing::ImageView(pagina.constBits(), pagina.width(), pagina.height(), ZXing::ImageFormat::Lum,
                         int(pagina.bytesPerLine())),
        pistas);
    ASSERT_TRUE(leido.isValid());
    EXPECT_EQ(QString::fromStdString(leido.text()), "10");
}

} // namespace

// The fixture lives in the unnamed namespace above, whose names remain visible in the rest of this
// source file.
INSTANTIATE_FOR_ENGINES(ListadoRutas);

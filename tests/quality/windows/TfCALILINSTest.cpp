// The inspection report listing driven as real widgets over both engines: the defaults of a
// window opened without presets, the presets of its openers (the purchase order's map and the
// named properties) read when it is first shown and then forgotten, the validation messages in
// order, a run that fills the engine's tables and prints a PDF in report order, and the receipt
// window's print button opening it on the receipt's reports.
#include "quality/CalidadFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/TfGENELIMP.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALILCER.h"
#include "quality/windows/TfCALILDNC.h"
#include "quality/windows/TfCALILETI.h"
#include "quality/windows/TfCALILGAM.h"
#include "quality/windows/TfCALILINS.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace
{

// Fixture for the listing windows. It holds no window: the tests build their own, because presets
// must be set before the first show. It supplies the print formats, the module the windows look up
// and settings that let a run finish unattended.
class VentanaListadoInspecciones : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LINSPECC", "LGCNTROL", "RESPDOC", "OPERARIO", "IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // The registry gets a plain pointer while the fixture keeps the ownership, so TearDown has
        // to clear the entry before the base fixture destroys the module.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCalidad")) = calidad.get();
        // A preview or a print dialog would wait for a user and hold up the run.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // One format for each kind of inspection, so the code selected in a window tells which
        // kind it loaded. In the instructions, Text prints a fixed text and Camp a field of the
        // listing's tables, once per report under CABECERA and once per line under LINEAS.
        for (const auto& [codigo, tipo] : {std::pair{"REC", "Inspeccion Recepcion"}, std::pair{"OF1", "Inspeccion OF"}})
            Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                     "Instrucciones) VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                     {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                      QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Informe de inspeccion\n"
                                     "Camp=60;10;0;NumeroInforme\nCamp=10;20;0;NumeroDocumento\n[LINEAS]\n"
                                     "Font=Arial;10\nCamp=10;0;0;Descripcion\nCamp=70;0;0;Especificacion\n")});
    }
    void TearDown() override
    {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCalidad")) = nullptr;
        ImpresionSinDialogo = false;
        CalidadTest::TearDown();
    }
    // Runs a query on the general database, where the listings put their tables, and turns each
    // row into its values joined by commas. Rows keep the query's order, so a comparison of
    // several needs an ORDER BY.
    QStringList Filas(const QString& sql)
    {
        const TSqlResult r = General().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas;
    }
};

TEST_P(VentanaListadoInspecciones, DefaultsWithoutPresets)
{
    TfCALILINS w;
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.InspeccionOF->isChecked());
    // The combo gives a position, which CodigosFormato turns into the format's code. OF1 is the
    // format of the order inspections, the kind ticked by default.
    EXPECT_EQ(w.CodigosFormato().value(w.EditFormatoImpreso->ItemIndex()), "OF1");
    EXPECT_EQ(w.DesdeInforme->Text(), "0");
    EXPECT_EQ(w.HastaInforme->Text(), "999999999");
    EXPECT_EQ(w.DesdeDocumento->Text(), "");
    // Twenty times z sorts after the document numbers in use, so together with the empty lower
    // limit the default range leaves no document out.
    EXPECT_EQ(w.HastaDocumento->Text(), QString(20, 'z'));
    // A change of kind must reload the formats, not just move the tick.
    w.InspeccionRecepcion->click();
    EXPECT_EQ(w.CodigosFormato().value(w.EditFormatoImpreso->ItemIndex()), "REC");
}

TEST_P(VentanaListadoInspecciones, PresetsOfTheOpenersReadOnceAtFirstShow)
{
    {
        TfCALILINS w;
        // The map has to be set before show, because the window reads it when it is first shown.
        w.setProperty("PresetInformes", QVariantMap{{"NumeroInformeDesde", 0},
                                                    {"NumeroInformeHasta", 999999999},
                                                    {"NumeroPedidoCompra", 7},
                                                    {"DocumentoDesde", "PP:7/0000"},
                                                    {"DocumentoHasta", "PP:7/9999"},
                                                    {"TipoInforme", "Recepcion"}});
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.InspeccionRecepcion->isChecked());
        EXPECT_EQ(w.CodigosFormato().value(w.EditFormatoImpreso->ItemIndex()), "REC");
        EXPECT_EQ(w.DesdeDocumento->Text(), "PP:7/0000");
        EXPECT_EQ(w.HastaDocumento->Text(), "PP:7/9999");
        // Reading the map also removes it, so a later show finds nothing to apply.
        EXPECT_FALSE(w.property("PresetInformes").isValid());
        // If the preset were applied again at the second show, PP:7/0000 would replace this X.
        w.DesdeDocumento->SetText("X");
        w.hide();
        w.show();
        EXPECT_EQ(w.DesdeDocumento->Text(), "X");
    }
    // A new window, since the first one has already used its first show. This one gets its limits
    // as separate named properties instead of a map.
    TfCALILINS w;
    w.setProperty("DesdeInformeInicial", "5");
    w.setProperty("HastaInformeInicial", "5");
    w.setProperty("DesdeDocumentoInicial", "");
    w.setProperty("HastaDocumentoInicial", QString(20, 'z'));
    w.setProperty("TipoImpresoInicial", "OF");
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.InspeccionOF->isChecked());
    // Both limits at 5 narrow the listing to a single report, as an opener does for the one it has
    // on screen.
    EXPECT_EQ(w.DesdeInforme->Text(), "5");
    EXPECT_EQ(w.HastaInforme->Text(), "5");
    EXPECT_FALSE(w.property("DesdeInformeInicial").isValid());
}

TEST_P(VentanaListadoInspecciones, FormatMessageFirstThenTheReportNumber)
{
    // With no formats left there is none to select, so the format check fails along with the wrong
    // report number set below.
    Ejecutar("DELETE FROM IMPRESO");
    TfCALILINS w;
    w.show();
    w.DesdeInforme->SetText("x");
    sink.Clear();
    w.pbListarClick();
    // One click reports both faults: the checks go on after the first that fails.
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown()[0].text, "¡Debe definir el Formato del Impreso");
    EXPECT_EQ(sink.Shown()[1].text, "¡El valor de Desde Informe es incorrecto! Repita por favor.");
    // A refused run must leave the window free to start another.
    EXPECT_FALSE(w.Listando);
}

TEST_P(VentanaListadoInspecciones, RunFillsTheTablesAndPrintsInReportOrder)
{
    // Reports are numbered as they are added, so OF:9/10 is report 1 and OF:3/10 is report 2.
    // Sorted by document they would come out the other way round, which lets the printed order
    // show that the number decides.
    Informe("OF:9/10", 0, "Terminado", 0, 0, {}, "G1");
    Informe("OF:3/10", 0, "Terminado", 0, 0, {}, "G1");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Especificacion) VALUES ('G1', 1, 'Diametro 10')");
    Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion) VALUES (2, 1, 1, 'Cota')");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("informes.pdf");
    {
        TfCALILINS w;
        w.show();
        w.VisualizacionPrevia->setChecked(false);
        // The PDF: prefix sends the print to that file instead of a printer.
        w.ImpresoraIncondicional = "PDF:" + pdf;
        // Keeps the run's two tables so that they can be read after the print; the test then has
        // to drop them itself, while the window can still give their names.
        w.ConservarTemporales = true;
        sink.Clear();
        w.pbListarClick();
        // No message is expected, so any that was shown becomes a failure with its own text, which
        // tells more than a count would.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
        EXPECT_FALSE(w.Listando);
        EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroDocumento FROM " + w.TablaCabecera() + " ORDER BY NumeroInforme"),
                  (QStringList{"1,OF:9/10", "2,OF:3/10"}));
        EXPECT_EQ(Filas("SELECT NumeroInforme, Linea, LineaMemo, Especificacion FROM " + w.TablaLineas()),
                  (QStringList{"2,1,0,Diametro 10"}));
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf --check ends with 0 when it finds the structure of the file sound, so this is a test of
    // the PDF itself and not of its text.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final dash makes pdftotext write to standard output, and -layout keeps the text where it
    // stands on the page. Positions in the result can then be compared to test the order of
    // printing.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_LT(texto.indexOf("OF:9/10"), texto.indexOf("OF:3/10")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Diametro 10")) << qPrintable(texto);
}

TEST_P(VentanaListadoInspecciones, RegisteredByTheQualityArea)
{
    RegistrarCalidad();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfCALILINS", nullptr));
    // The cast fails if the name was registered for another class, which a check for null alone
    // wouldn't show.
    ASSERT_NE(dynamic_cast<TfCALILINS*>(w.get()), nullptr);
    std::unique_ptr<TForm> nc(TRegistroClases::Instance().CrearVentana("TfCALILDNC", nullptr));
    ASSERT_NE(dynamic_cast<TfCALILDNC*>(nc.get()), nullptr);
}

// The non-conformity report listing opened from a report lists exactly it, through a PDF.
TEST_P(VentanaListadoInspecciones, NonConformityListingOfOneReport)
{
    Tabla("NOCONFM");
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
             "VALUES ('NC', 'NC', 'No Conformidad', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=10;10;0;NumeroInforme\nCamp=60;10;0;NumeroDocumento\n")});
    // Gives RE:777/1 and RE:888/1, two texts that can't be mistaken for each other when searched
    // for in the PDF.
    for (int n : {7, 8})
        Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, NumeroDocumento) VALUES (?, ?, ?)",
                 {n, QDateTime(QDate(2027, 5, 4), QTime(0, 0)), QString("RE:%1/1").arg(n * 111)});
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("nc.pdf");
    {
        TfCALILDNC w;
        // Equal limits pick one report. Both have the same date, so the date limits below let both
        // through and the number alone has to leave out report 7.
        w.setProperty("DesdeNumeroInformeInicial", 8);
        w.setProperty("HastaNumeroInformeInicial", 8);
        w.setProperty("DesdeFechaInicial", QDateTime(QDate(2027, 5, 4), QTime(0, 0)));
        w.setProperty("HastaFechaInicial", QDateTime(QDate(2027, 5, 4), QTime(0, 0)));
        w.show();
        QApplication::processEvents();
        // Day and month are shown without leading zeros.
        EXPECT_EQ(w.DesdeFecha->Text(), "4/5/2027");
        w.VisualizacionPrevia->setChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.ConservarTemporales = true;
        sink.Clear();
        w.pbListarClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
        EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroDocumento FROM " + w.TablaCabecera()), QStringList{"8,RE:888/1"});
        General().Execute("DROP TABLE " + w.TablaCabecera());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("RE:888/1")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("RE:777/1")) << qPrintable(texto);
    // A second window without presets must show its own defaults, untouched by those of the first.
    // Just the day and month of the date are compared, so the check doesn't depend on the year.
    TfCALILDNC otra;
    otra.show();
    EXPECT_EQ(otra.DesdeNumeroInforme->Text(), "0");
    EXPECT_TRUE(otra.DesdeFecha->Text().startsWith("1/1/"));
}

// The labels: formats by the kind of label, every check said (the copies last), and a run
// through a PDF with one label per report.
TEST_P(VentanaListadoInspecciones, LabelsCheckTheCopiesAndPrintOnePerReport)
{
    // A format for each kind of label. The inspection formats of the fixture are also in IMPRESO,
    // so selecting ER or EO shows that the label window looks for its own types.
    for (const auto& [codigo, tipo] : {std::pair{"ER", "Etiqueta Recepcion"}, std::pair{"EO", "Etiqueta Operacion"}})
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                 {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(tipo),
                  QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Etiqueta\nCamp=40;10;0;NumeroDocumento\n"
                                 "Camp=90;10;0;NumeroCopias\n")});
    Informe("1234/1");
    Informe("5678/1");
    // Both reports get 3 pieces, the number that the copies by quantity must arrive at.
    Ejecutar("UPDATE INSPECC SET Cantidad = 3");
    RegistrarCalidad();
    std::unique_ptr<TForm> registrada(TRegistroClases::Instance().CrearVentana("TfCALILETI", nullptr));
    ASSERT_NE(dynamic_cast<TfCALILETI*>(registrada.get()), nullptr);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    {
        TfCALILETI w;
        w.setProperty("TipoImpresoInicial", "Recepcion");
        w.setProperty("DesdeInformeInicial", "1");
        w.setProperty("HastaInformeInicial", "2");
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.InspeccionRecepcion->isChecked());
        EXPECT_EQ(w.CodigosFormato().value(w.EditFormatoImpreso->ItemIndex()), "ER");
        EXPECT_EQ(w.NumeroCopias->Text(), "1");
        // Switched to the other kind and back, so the formats are seen to follow the choice both
        // ways and the run below prints receipt labels.
        w.InspeccionOF->click();
        EXPECT_EQ(w.CodigosFormato().value(w.EditFormatoImpreso->ItemIndex()), "EO");
        w.InspeccionRecepcion->click();
        w.DesdeInforme->SetText("x");
        w.NumeroCopias->SetText("a");
        sink.Clear();
        w.pbListarClick();
        // Both wrong values are reported by the same click, the copies after the report range.
        ASSERT_EQ(sink.Shown().size(), 2);
        EXPECT_EQ(sink.Shown()[0].text, "¡El valor de Desde Informe es incorrecto! Repita por favor.");
        EXPECT_EQ(sink.Shown()[1].text, "¡El valor de Numero Copias es incorrecto! Repita por favor.");
        w.DesdeInforme->SetText("1");
        // A text accepted in place of a number: the copies then come from the quantity of the
        // report, 3 for each of the two.
        w.NumeroCopias->SetText("Por Cantidad");
        w.VisualizacionPrevia->setChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.ConservarTemporales = true;
        sink.Clear();
        w.pbListarClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
        // NumeroEntrada is the part of the document before the slash: 1234/1 gives 1234.
        EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroCopias, NumeroEntrada FROM " + w.TablaCabecera() +
                        " ORDER BY NumeroInforme"),
                  (QStringList{"1,3,1234", "2,3,5678"}));
        General().Execute("DROP TABLE " + w.TablaCabecera());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_LT(texto.indexOf("1234/1"), texto.indexOf("5678/1")) << qPrintable(texto);
}

// The control plan listing opened on one plan lists exactly it, with its characteristics, through
// a PDF; the operations memo takes entries only while its box is ticked.
TEST_P(VentanaListadoInspecciones, ControlPlanListingOfOnePlan)
{
    Tabla("HGCNTROL");
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
             "VALUES ('GC', 'GC', 'Gama Control', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=10;10;0;CodigoGama\nCamp=60;10;0;Descripcion\n"
                             "[LINEAS]\nFont=Arial;10\nCamp=10;0;0;Especificacion\n")});
    // Two plans alike but for their code, so that any leak of G1 into a listing of G2 shows up in
    // the tables or in the PDF.
    for (const char* g : {"G1", "G2"}) {
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion) VALUES (?, ?)",
                 {QString::fromLatin1(g), QStringLiteral("Plan ") + g});
        Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Especificacion) VALUES (?, 1, ?)",
                 {QString::fromLatin1(g), QStringLiteral("Cota ") + g});
    }
    RegistrarCalidad();
    std::unique_ptr<TForm> registrada(TRegistroClases::Instance().CrearVentana("TfCALILGAM", nullptr));
    ASSERT_NE(dynamic_cast<TfCALILGAM*>(registrada.get()), nullptr);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("gamas.pdf");
    {
        TfCALILGAM w;
        w.setProperty("DesdeGamaInicial", "G2");
        w.setProperty("HastaGamaInicial", "G2");
        w.show();
        QApplication::processEvents();
        // IMPRESO also holds the two inspection formats, so a list with GC alone shows that it is
        // limited to the type of this listing.
        EXPECT_EQ(w.CodigosFormato(), QStringList{"GC"});
        EXPECT_EQ(w.DesdeGama->Text(), "G2");
        EXPECT_FALSE(w.property("DesdeGamaInicial").isValid());
        EXPECT_FALSE(w.NumerosDocumento->isEnabled());
        w.pbImprimirGamasDocumentos->click();
        EXPECT_TRUE(w.NumerosDocumento->isEnabled());
        // The keys come as a search returns them, order and sequence, and are joined by a slash:
        // 900 and 10 give 900/10.
        w.AgregarOperacion(QVariantList{"900", "10"});
        w.AgregarOperacion(QVariantList{"900", "20"});
        EXPECT_EQ(w.Seleccion().Operaciones, (QStringList{"900/10", "900/20"}));
        // Unticked again before the run, so the listing goes by the range of plans and not by the
        // two operations added above.
        w.pbImprimirGamasDocumentos->click();
        EXPECT_FALSE(w.NumerosDocumento->isEnabled());
        w.VisualizacionPrevia->setChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.ConservarTemporales = true;
        sink.Clear();
        w.pbListarClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
        // Prefijo carries the plan's code in both tables and is what ties the lines to their
        // header.
        EXPECT_EQ(Filas("SELECT Prefijo, Descripcion FROM " + w.TablaCabecera()), QStringList{"G2,Plan G2"});
        EXPECT_EQ(Filas("SELECT Prefijo, Linea, Especificacion FROM " + w.TablaLineas()), QStringList{"G2,1,Cota G2"});
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Cota G2")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("Cota G1")) << qPrintable(texto);
}

// The certificates as the delivery-note window opens them: its documents sorted without
// repeats, its lots, its lines read at the run; one certificate per document through a PDF.
TEST_P(VentanaListadoInspecciones, CertificatesOfTheDeliveredLots)
{
    Tabla("LALBARAN");
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
             "VALUES ('CC', 'CC', 'Certificado Calidad', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=10;10;0;NumeroDocumento\nCamp=60;10;0;NumeroInforme\n"
                             "Camp=120;10;0;CantidadAlbaran\n[LINEAS]\nFont=Arial;10\nCamp=10;0;0;ValorMinimo\n")});
    Entrada(1234, {5}, 30);
    Entrada(1300, {5}, 30);
    // Receipt 1234 gets lot L1 and receipt 1300 lot L2; the article is the same, so the lot is
    // what tells them apart.
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'A', NumeroLote = CASE WHEN NumeroRegistro = 1234 THEN 'L1' ELSE 'L2' END");
    // These become reports 1 and 2 on the same receipt line and report 3 on the other receipt.
    Informe("1234/1");
    Informe("1234/1");
    Informe("1300/1");
    // Two reports measure the same plan line with different minimums, 7.5 and 7.25, so the
    // certificate has to settle on one.
    Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, ValorMinimo) VALUES (1, 1, 1, '7.5'), "
             "(2, 1, 1, '7.25')");
    // The delivery note takes 3 units of lot L1, fewer than the 5 received, so the certificate can
    // be seen to carry the delivered quantity.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, NumeroLote, Cantidad) VALUES (40, 1, 'A', 'L1', 3)");
    RegistrarCalidad();
    std::unique_ptr<TForm> registrada(TRegistroClases::Instance().CrearVentana("TfCALILCER", nullptr));
    ASSERT_NE(dynamic_cast<TfCALILCER*>(registrada.get()), nullptr);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("certificados.pdf");
    {
        TfCALILCER w;
        EXPECT_EQ(w.NumerosDocumento->Text(), "Todos");
        // Out of order and with 1300/1 twice, to show that the window sorts the documents and
        // drops the repeat.
        w.setProperty("ReferenciasTrazabilidad", "1300/1\r\n1234/1\r\n1300/1");
        // L9 belongs to no receipt here. It stays in the list as given and simply finds nothing.
        w.setProperty("NumerosLote", "L1\r\nL9");
        w.setProperty("LineasDocumento", "40/1,");
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.NumerosDocumento->Lines(), (QStringList{"1234/1", "1300/1"}));
        EXPECT_EQ(w.NumerosLote->Lines(), (QStringList{"L1", "L9"}));
        EXPECT_EQ(w.CodigosFormato(), QStringList{"CC"});
        w.VisualizacionPrevia->setChecked(false);
        w.ImpresoraIncondicional = "PDF:" + pdf;
        w.ConservarTemporales = true;
        sink.Clear();
        w.pbListarClick();
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.text);
        // One row for the document, with 1,2 as the value of NumeroInforme since both its reports
        // are joined there; then come note 40 and its 3 units. Document 1300/1 was asked for too,
        // but its lot L2 isn't among the lots.
        EXPECT_EQ(Filas("SELECT NumeroDocumento, NumeroInforme, NumeroAlbaran, CantidadAlbaran FROM " + w.TablaCabecera()),
                  QStringList{"1234/1,1,2,40,3"});
        // The lines of the two reports are merged into one that keeps the lower minimum: 7.25
        // rather than 7.5.
        EXPECT_EQ(Filas("SELECT Linea, ValorMinimo FROM " + w.TablaLineas()), QStringList{"1,7.25"});
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("1234/1")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("7.25")) << qPrintable(texto);
    EXPECT_FALSE(texto.contains("1300/1")) << qPrintable(texto);
}

// Esc during the fill (a window message setting ListadoCancelado while the fill processes the
// pending ones) prints nothing and leaves the window idle, for the listings and the labels.
TEST_P(VentanaListadoInspecciones, EscDuringTheFillPrintsNothing)
{
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
             "VALUES ('EO', 'EO', 'Etiqueta Operacion', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nCamp=10;10;0;NumeroDocumento\n")});
    Informe("OF:9/10");
    Informe("OF:3/10");
    QTemporaryDir carpeta;
    // The label window derives from the inspection listing, so one loop can drive both through the
    // same base pointer.
    TfCALILINS informes;
    TfCALILETI etiquetas;
    for (TfCALILINS* w : {&informes, static_cast<TfCALILINS*>(&etiquetas)}) {
        const QString pdf = carpeta.filePath(w->Name() + ".pdf");
        w->show();
        w->VisualizacionPrevia->setChecked(false);
        w->ImpresoraIncondicional = "PDF:" + pdf;
        // The flag is global, so it is cleared before the run and again after it; left set, it
        // could cancel whatever is listed next.
        ListadoCancelado = false;
        // A timer of zero fires when events are next processed. The test doesn't process any
        // between here and the click, so the flag is raised inside the run, while the tables are
        // being filled.
        QTimer::singleShot(0, [] { ListadoCancelado = true; });
        sink.Clear();
        w->pbListarClick();
        // Cancelling is the user's own choice, so it ends without a message, unlike a failed
        // check.
        EXPECT_TRUE(sink.Shown().isEmpty());
        EXPECT_FALSE(w->Listando);
        EXPECT_FALSE(QFile::exists(pdf)) << qPrintable(w->Name());
        ListadoCancelado = false;
    }
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaListadoInspecciones);

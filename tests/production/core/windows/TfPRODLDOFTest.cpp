// The manufacturing-order document listing driven as real widgets on both engines: opened by
// class name with a caller's order range, the checks of a run, one document per order and
// component or per order written into the print engine's tables and printed to a PDF, label
// copies, and a window that cannot close while it lists.
#include "production/ProduccionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "platform/ui/Controles.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "print/TfGENELIMP.h"
#include "production/core/windows/RegistroDocumentosOrden.h"
#include "production/core/windows/TfPRODLDOF.h"
#include "stock/TablasListado.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryDir>

namespace
{

// Runs the manufacturing-order listing through its window and checks what a run leaves behind: the
// header and line tables, the PDF, the result code, the messages and the linked documents printed.
// SetUp seeds one order, 123, with three operations on different components, and Ventana builds a
// window that prints to a PDF and keeps its tables. A test changes a few controls, calls
// pbListarClick and reads the tables through Filas. Because the tables outlive the run, Soltar has
// to drop them once they have been read and before the window is listed again.
class VentanaDocumentosOrden : public ProduccionTest
{
protected:
    // Adds the listing's tables, print settings and sample order to the base fixture. The
    // insertion order matters only in that Tabla must create a table before Ejecutar fills it.
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this function by itself, so it
        // is tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "PROVEEDR", "GCNTROL", "UTILLAJE", "ENVASE", "DESARTIC", "GACLIART",
                              "GACLIARR", "CLIEARTI", "CLIEARTR", "GRANALIS", "GRANTAB", "IMPRESO", "CTRLIMPR",
                              "NOMBTTEM", "RESPDOC", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        // The registry slot holds a plain pointer to the module the fixture owns, so TearDown has
        // to empty it before the module goes away.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        // No preview and no print dialog: either would wait for a user, and pbListarClick is
        // called synchronously.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        // A small format naming header fields under CABECERA and a line field under LINEAS. It is
        // bound as a parameter below, so its line breaks need no quoting in the SQL.
        const QString formato = QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;OF\nCamp=50;10;0;NumeroOrden\n"
                                               "Camp=10;20;0;CodigoComponente\n[LINEAS]\nCamp=10;0;0;Descripcion\n");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('OF1', 'Hoja de taller', 'Orden Fabricacion', 'Grafico', 'A4', 'Ninguno', ?)",
                 {formato});
        // The 50 per internal container decides the label count: with the order's 120 pieces, 120
        // / 50 = 2.4, which the label test expects as 3 copies.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CantidadPorEnvaseInterno) VALUES ('P', 'Producto', 50)");
        Orden(123, "P", 120);
        // Three operations on three components, P, S1 and S2, so that separating by component
        // gives three documents and not separating gives one.
        Operacion(123, 10, "P", 10, 120);
        Operacion(123, 20, "S1", 10, 120);
        Operacion(123, 30, "S2", 10, 120);
    }
    // Also runs when SetUp skipped or failed. The registry slot and the print flags outlive the
    // test, so they are put back before the base fixture takes its modules down.
    void TearDown() override
    {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ImpresionSinDialogo = false;
        ListadoAutomatico = false;
        ProduccionTest::TearDown();
    }
    // A window ready to list without a user: preview off, output sent to of.pdf in the test's
    // folder, and the working tables kept after the run so that Filas can read them.
    std::unique_ptr<TfPRODLDOF> Ventana()
    {
        auto w = std::make_unique<TfPRODLDOF>(nullptr, almacen.get());
        w->VisualizacionPrevia->SetChecked(false);
        w->ConservarTemporales = true;
        w->ImpresoraIncondicional = "PDF:" + carpeta.filePath("of.pdf");
        return w;
    }
    // Reads a whole table as maps keyed by column name. The caller gives the order because SQL
    // promises none and the tests compare by position. A failed query is recorded as a test
    // failure without stopping the test.
    QList<QVariantMap> Filas(const QString& tabla, const QString& orden)
    {
        QList<QVariantMap> filas;
        const TSqlResult r = General().Execute("SELECT * FROM " + tabla + " ORDER BY " + orden);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (int i = 0; i < r.rows.size(); ++i)
            filas << FilaPorNombre(r, i);
        return filas;
    }
    // Drops the two tables named by the window's last run. An empty header name means no table was
    // made, as when a check refused the run, and there is nothing to drop. The names stay in the
    // window, so call it once per run.
    void Soltar(TfPRODLDOF& w)
    {
        if (!w.TablaCabecera.isEmpty()) {
            General().Execute("DROP TABLE " + w.TablaCabecera);
            General().Execute("DROP TABLE " + w.TablaLineas);
        }
    }
    // Texts of the messages shown since the sink was last cleared, in the order they appeared; a
    // test that expects an exact list clears the sink first.
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        return r;
    }
    // Holds the PDFs and auxiliary files. It is deleted with the fixture object, after the test
    // body has destroyed its window.
    QTemporaryDir carpeta;
};

TEST_P(VentanaDocumentosOrden, AbrePorSuNombreConElRangoDelLlamador)
{
    RegistrarDocumentosOrden();
    // The other windows of this program see no listing registered.
    struct TBaja {
        // As a destructor it also runs when an ASSERT below returns early. The object is declared
        // before the windows, so they are destroyed first and the class is unregistered last.
        ~TBaja() { TRegistroClases::Instance().Eliminar("TfPRODLDOF"); }
    } baja;
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPRODLDOF", nullptr));
    auto* w = qobject_cast<TfPRODLDOF*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Documentos de Orden de Fabricación");
    EXPECT_EQ(w->CodigosFormato(), QStringList({"OF1"}));
    // The range travels as dynamic properties set between creation and show, because the window
    // turns them into edit texts when it is shown.
    w->setProperty("DesdeNumeroOrden", 123);
    w->setProperty("HastaNumeroOrden", 123);
    w->setProperty("NumeroOferta", 5);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->DesdeOrden->Text(), "123");
    EXPECT_EQ(w->HastaOrden->Text(), "123");
    // An invalid property means the window consumed the value on opening, so showing it again
    // would not impose the old range.
    EXPECT_FALSE(w->property("DesdeNumeroOrden").isValid());
    // A second window created without properties while the first is still open: it must show the
    // full default range and not inherit 123.
    std::unique_ptr<TForm> g(TRegistroClases::Instance().CrearVentana("TfPRODLDOF", nullptr));
    auto* siguiente = qobject_cast<TfPRODLDOF*>(g.get());
    siguiente->show();
    QApplication::processEvents();
    EXPECT_EQ(siguiente->DesdeOrden->Text(), "0");
    EXPECT_EQ(siguiente->HastaOrden->Text(), "999999999");
    EXPECT_EQ(siguiente->HastaSecuencia->Text(), "9999");
}

TEST_P(VentanaDocumentosOrden, UnDocumentoPorComponenteOPorOrden)
{
    auto w = Ventana();
    w->pbListarClick();
    EXPECT_EQ(w->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_TRUE(QFileInfo::exists(carpeta.filePath("of.pdf")));
    const auto cabeceras = Filas(w->TablaCabecera, "NumeroOrden, CodigoComponente");
    QStringList componentes;
    for (const QVariantMap& c : cabeceras)
        componentes << TextoFila(c, "NumeroOrden") + "/" + TextoFila(c, "CodigoComponente");
    EXPECT_EQ(componentes, QStringList({"123/P", "123/S1", "123/S2"}));
    // What was written to the database is compared with the rows the window kept in memory, so a
    // lost or doubled line insert shows up as a different count.
    EXPECT_EQ(Filas(w->TablaLineas, "NumeroOrden, CodigoComponente, Linea").size(), w->FilasListadas.Lineas.size());
    Soltar(*w);

    // Without separation the same order gives a single header row whose component is empty, with
    // one copy.
    w->SepararPorComponentes->SetChecked(false);
    w->pbListarClick();
    const auto una = Filas(w->TablaCabecera, "NumeroOrden");
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(TextoFila(una[0], "CodigoComponente"), "");
    EXPECT_EQ(ValorFila(una[0], "NumeroCopias").toInt(), 1);
    Soltar(*w);

    // No order lies between 500 and 600. The run still creates both tables, leaves them empty and
    // shows no message, so Filas and Soltar work as after any other run.
    w->DesdeOrden->SetText("500");
    w->HastaOrden->SetText("600");
    sink.Clear();
    w->pbListarClick();
    EXPECT_TRUE(Filas(w->TablaCabecera, "NumeroOrden").isEmpty());
    EXPECT_TRUE(Filas(w->TablaLineas, "NumeroOrden").isEmpty());
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('|'));
    Soltar(*w);
}

TEST_P(VentanaDocumentosOrden, TiemposDeCienHorasOMasSeGrabanEnteros)
{
    // 120 pieces of 1.25 hours: 150 hours, once cut to "150:0" by a 5-wide column.
    Ejecutar("UPDATE OORDEN SET TiempoEjecucionPrev = 1.25, TiempoPreparacionPrev = 100 WHERE NumeroOrden = 123 "
             "AND NumeroSecuencia = 10");
    auto w = Ventana();
    w->pbListarClick();
    const auto lineas = Filas(w->TablaLineas, "NumeroOrden, CodigoComponente, Linea");
    QStringList tiempos;
    // Only operation 10 of sequence 10 was given times. The exact list also proves that a single
    // line matches; a duplicate would add a second entry.
    for (const QVariantMap& l : lineas)
        if (TextoFila(l, "NumeroOperacion") == "10" && ValorFila(l, "NumeroSecuencia").toInt() == 10)
            tiempos << TextoFila(l, "TiempoEjecucionPrevSexa") + "/" + TextoFila(l, "TiempoPreparacionPrevSexa") +
                           "/" + TextoFila(l, "TiempoEjecucionUnitarioSexa");
    // Total run, preparation and unit time: 120 x 1.25 h is 150:00, the preparation of 100 h is
    // not multiplied by the pieces, and 1.25 h for one piece is 01:15.
    EXPECT_EQ(tiempos, QStringList({"150:00/100:00/01:15"}));
    Soltar(*w);
}

TEST_P(VentanaDocumentosOrden, EtiquetasYComprobaciones)
{
    // The label format is a copy of OF1 with another code and document type, so the type alone
    // decides which of the two CodigosFormato offers.
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
             "Instrucciones) SELECT 'ET1', 'Etiqueta', 'Etiqueta Adjunta OF', Modo, Formato, ControlImpresion, "
             "Instrucciones FROM IMPRESO WHERE Codigo = 'OF1'");
    auto w = Ventana();
    w->ImpresoEtiquetaAdjuntaOF->setChecked(true);
    EXPECT_EQ(w->CodigosFormato(), QStringList({"ET1"}));
    w->SepararPorComponentes->SetChecked(false);
    w->pbListarClick();
    const auto etiquetas = Filas(w->TablaCabecera, "NumeroOrden");
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join("|"));
    ASSERT_EQ(etiquetas.size(), 1);
    // 120 pieces at 50 per container fill two and start a third, hence 3 copies, where the order
    // document had 1.
    EXPECT_EQ(ValorFila(etiquetas[0], "NumeroCopias").toInt(), 3);
    Soltar(*w);
    // Clears the traces of the successful run. Otherwise the old PDF and result code would hide
    // whether the refused runs below printed something.
    QFile::remove(carpeta.filePath("of.pdf"));
    w->ResultadoImpresion = -1;

    Ejecutar("DELETE FROM IMPRESO WHERE Codigo = 'ET1'");
    // A radio button signals only when its state changes. The label type is already selected, so
    // the test goes to the other type and back to have the format list read again after the
    // deletion.
    w->ImpresoDocumentoOf->setChecked(true);
    w->ImpresoEtiquetaAdjuntaOF->setChecked(true);
    EXPECT_TRUE(w->CodigosFormato().isEmpty());
    sink.Clear();
    w->pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"¡Debe definir el Formato del Impreso"}));
    EXPECT_EQ(w->ResultadoImpresion, -1);

    w->ImpresoDocumentoOf->setChecked(true);
    w->DesdeSecuencia->SetText("a");
    sink.Clear();
    w->pbListarClick();
    EXPECT_EQ(Avisos(), QStringList({"¡El valor de Desde Secuencia es incorrecto! Repita por favor."}));
    EXPECT_EQ(w->ResultadoImpresion, -1);
    // Checked once at the end, this covers both refused runs: the one without a format and the one
    // with a sequence that is no number.
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("of.pdf")));
}

TEST_P(VentanaDocumentosOrden, NoSeCierraMientrasLista)
{
    auto w = Ventana();
    w->show();
    QApplication::processEvents();
    // The flag is set by hand to stand for a run in progress. Events are processed after
    // pbSalirClick so that a close left in the queue would also be seen.
    w->Listando = true;
    w->pbSalirClick();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    w->Listando = false;
}

// The orders' linked documents: only local regular files of known kinds, each failure warned
// and the next file tried; the keys compared as numbers.
TEST_P(VentanaDocumentosOrden, DocumentosVinculadosSeImprimenConSeguridad)
{
    QTemporaryDir cups;
    // Writes a file and makes it executable, which the two scripts need to be started as programs.
    // The ASSERT inside returns from the lambda only, not from the test.
    auto escribir = [&](const QString& nombre, const QByteArray& texto) {
        QFile f(cups.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Stand-ins for CUPS: lpstat knows one printer, lp writes its last argument to a log.
    escribir("lpstat", "#!/bin/sh\ncase \"$1\" in\n-e) echo Oficina;;\n-d) echo 'system default destination: Oficina';;\nesac\n");
    // Appending one line per call makes the log a count of the jobs as well as a record of their
    // paths.
    escribir("lp", ("#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\necho \"$last\" >> '" + cups.filePath("trabajos") +
                    "'\n").toUtf8());
    TOperacionesPDF::EstablecerProgramasImpresion(cups.filePath("lp"), cups.filePath("lpstat"));
    const QString pdf = carpeta.filePath("plano.pdf");
    {
        // The block ends the painter and then the writer, so the PDF is complete on disk before
        // the listing opens it.
        QPdfWriter escritor(pdf);
        QPainter p(&escritor);
        p.drawText(100, 100, "Plano");
    }
    escribir("nota.txt", "instrucciones");
    escribir("falla.txt", "no sale");
    escribir("otro.docx", "x");
    const QString nota = cups.filePath("nota.txt"), falla = cups.filePath("falla.txt");
    // The order fixes the order of the warnings. Five entries fail, each for a different reason,
    // and the two good ones come last, so they print only if the failures do not stop the loop.
    const QStringList ubicaciones = {falla, "http://servidor/plano.pdf", cups.filePath("no-existe.pdf"), cups.path(),
                                     cups.filePath("otro.docx"), pdf, nota};
    int n = 0;
    for (const QString& u : ubicaciones)
        Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('ORDEN', '123', ?, ?)",
                 {QString("D%1").arg(++n), u});
    // Both rows point to a file that does print, so a wrong match would repeat it in
    // DocumentosImpresos. Key 1230 is outside the range 123 to 123, and abc is no number.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('ORDEN', '1230', 'X', ?), "
             "('ORDEN', 'abc', 'Y', ?)", {nota, nota});
    auto w = Ventana();
    w->DesdeOrden->SetText("123");
    w->HastaOrden->SetText("123");
    QStringList porQt;
    // Replaces the printing done through Qt: it fails for one file with a reason, and records the
    // name and kind of the others. The PDF must not arrive here, since it goes to lp.
    w->ImprimirConQt = [&](const QString& archivo, bool imagen, QString& error) {
        if (archivo == falla) {
            error = "atasco";
            return false;
        }
        porQt << QFileInfo(archivo).fileName() + (imagen ? ":imagen" : ":texto");
        return true;
    };
    sink.Clear();
    w->pbListarClick();
    // The program paths are shared by the process, so they are reset straight after the run,
    // before an ASSERT can leave the test.
    TOperacionesPDF::EstablecerProgramasImpresion({}, {});
    EXPECT_EQ(w->DocumentosImpresos, QStringList({pdf, nota}));
    EXPECT_EQ(porQt, QStringList({"nota.txt:texto"}));
    QFile trabajos(cups.filePath("trabajos"));
    ASSERT_TRUE(trabajos.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(trabajos.readAll()).trimmed(), QFileInfo(pdf).absoluteFilePath());
    const QStringList avisos = Avisos();
    // An ASSERT because the lines below index five entries.
    ASSERT_EQ(avisos.size(), 5) << qPrintable(avisos.join('|'));
    EXPECT_EQ(avisos[0], "No se ha impreso el documento " + falla + ": atasco");
    EXPECT_EQ(avisos[1], "No se ha impreso el documento http://servidor/plano.pdf: no es un archivo local.");
    EXPECT_TRUE(avisos[2].endsWith("no-existe.pdf: el archivo no existe."));
    EXPECT_TRUE(avisos[3].endsWith(": no es un archivo."));
    EXPECT_TRUE(avisos[4].endsWith("otro.docx: no se puede imprimir un archivo de este tipo."));
    Soltar(*w);
}

// Escape while the tables are filled prints nothing, and the linked documents still go.
TEST_P(VentanaDocumentosOrden, EscapeNoImprimePeroEnviaLosDocumentos)
{
    const QString nota = carpeta.filePath("nota.txt");
    QFile f(nota);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('ORDEN', '123', 'N', ?)",
             {nota});
    auto w = Ventana();
    w->ImprimirConQt = [](const QString&, bool, QString&) { return true; };
    w->show();
    QApplication::processEvents();
    // Posted, not sent: the key waits in the queue until the listing processes events in the
    // middle of its run. Sent directly it would arrive before the listing starts. The queue takes
    // ownership of the event.
    QApplication::postEvent(w.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w->pbListarClick();
    EXPECT_EQ(w->ResultadoImpresion, -1);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("of.pdf")));
    EXPECT_EQ(w->DocumentosImpresos, QStringList({nota}));
    EXPECT_TRUE(w->isVisible());
    Soltar(*w);
}

// The bar-code texts of an operation line, drawn as Code 39 by a format of the print engine
// and read back from the PDF page by zbarimg.
TEST_P(VentanaDocumentosOrden, CodigosDeBarrasSeLeenDelPDF)
{
    TV_REQUIERE_PROGRAMAS("pdftoppm", "zbarimg");
    Ejecutar("UPDATE IMPRESO SET Instrucciones = ? WHERE Codigo = 'OF1'",
             {QStringLiteral("[SISTEMA]\nInicioLineas=30\nFinLineas=280\nAlturaLinea=25\n"
                             "[CABECERA]\nFont=Arial;12\nText=10;10;0;OF\n[LINEAS]\n"
                             "CBar=10;0;110;20;Camp:NumeroOrdenSecuenciaBar;Code39\n"
                             "CBar=130;0;190;20;Camp:NumeroSecuenciaBar;Code39\n")});
    auto w = Ventana();
    w->DesdeOrden->SetText("123");
    w->HastaOrden->SetText("123");
    // Limiting the sequence to 10 leaves one operation, so the page carries just one pair of
    // codes.
    w->DesdeSecuencia->SetText("10");
    w->HastaSecuencia->SetText("10");
    w->pbListarClick();
    ASSERT_EQ(w->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    QStringList textos;
    for (const QVariantMap& l : w->FilasListadas.Lineas)
        for (const char* c : {"NumeroOrdenSecuenciaBar", "NumeroSecuenciaBar"})
            if (!l.value(c).toString().isEmpty())
                textos << l.value(c).toString();
    // The asterisks are the start and stop characters of Code 39, carried in the field text
    // itself.
    EXPECT_EQ(textos, QStringList({"*123/10*", "*10*"}));
    const QString pdf = carpeta.filePath("of.pdf");
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf,
                                               carpeta.filePath("pagina")}).Codigo,
              0);
    // pdftoppm pads the page number to the digits of the page count: pagina-1 for up to nine
    // pages, pagina-01 from ten on.
    QString imagen = carpeta.filePath("pagina-1.png");
    if (!QFile::exists(imagen))
        imagen = carpeta.filePath("pagina-01.png");
    ASSERT_TRUE(QFile::exists(imagen));
    // The first -S option turns every symbology off and the second turns Code 39 back on, so their
    // order matters; bars misread as another code cannot add results.
    const TResultadoHerramienta leido =
        EjecutarHerramienta("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Scode39.enable", imagen});
    QStringList leidos = QString::fromUtf8(leido.Salida).split('\n', Qt::SkipEmptyParts);
    // The scanner's order depends on where it finds the codes, so the texts are sorted; as text,
    // 10 comes before 123/10.
    leidos.sort();
    // zbar gives the data between the start and stop characters.
    EXPECT_EQ(leidos, QStringList({"10", "123/10"})) << leido.Codigo;
    Soltar(*w);
}

INSTANTIATE_FOR_ENGINES(VentanaDocumentosOrden);

} // namespace

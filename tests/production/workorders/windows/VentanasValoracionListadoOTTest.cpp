// The work order's valuation and listing windows and its detail views driven as real widgets on
// both engines: opened by class name on a fresh company without a message, the valuation on the
// order the work-order window gives (read-only, drawn with brackets, bold and colours) and a
// typed number that is no number refused, the listing printed to a PDF whose rows and Code 39
// bars read back, its attached documents filtered, and the work-order window's buttons and
// menu entries opening them behind the user's rights.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "production/core/windows/DetallesOrdenFabricacion.h"
#include "production/masters/windows/EdicionFila.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/RejillaObservacionesOT.h"
#include "production/workorders/windows/TfFABRLORD.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "production/workorders/windows/TfFABRVORD.h"
#include "support/DefinicionesPrueba.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Adds nothing to its base, so the windows tested here open without the tables and globals that
// VentanasOT prepares. As a type of its own it needs its own INSTANTIATE_FOR_ENGINES line at the
// end.
class VentanasOTEmpresaNueva : public ModuloDatosATest
{
};

// Both windows are created from their class names through the registry, not constructed directly,
// so the test also fails if RegistrarOrdenesTrabajo stops registering one of them.
TEST_P(VentanasOTEmpresaNueva, ValuationAndListingOpenByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    for (const auto& [clase, nombre, titulo] :
         {std::tuple{"TfFABRVORD", "fFABRVORD", "Valoración de Ordenes de Trabajo"},
          std::tuple{"TfFABRLORD", "fFABRLORD", "Listado de Ordenes de Trabajo"}}) {
        // Emptied on every pass, so that a message found after showing is blamed on the window
        // being opened and not on the one before.
        sink.Clear();
        std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana(clase, nullptr));
        ASSERT_TRUE(w) << clase;
        w->show();
        // Lets the work queued by show() run before the sink is read; a warning raised from a
        // queued event would otherwise be missed.
        QApplication::processEvents();
        EXPECT_EQ(w->Caption(), QString::fromUtf8(titulo));
        EXPECT_EQ(w->Name(), nombre);
        // Each captured message becomes a failure with its own text, which tells more than a
        // comparison of counts would.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << clase << " " << qPrintable(e.kind + ": " + e.text);
    }
}

// Prepares tables and printing switches for the order's windows and records the detail views
// instead of displaying them. Much of what it touches is global to the process (the handler, the
// switches, ModuloDatos), so whatever a test changes there has to be put back in TearDown.
class VentanasOT : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // The return only leaves this SetUp, so a derived step must test for a skip or a failure
        // itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        // OBSORDEN is not in this list; the test that needs it calls Tabla itself before its
        // INSERT.
        for (const char* t : {"CLIENTE", "OPERARIO", "PEDIDO", "LPEDIDO", "PROVEEDR", "GCNTROL", "INSPECC", "AVISO",
                              "CODIGOOP", "PROCESO", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "DOCUTRON", "ALBARAN"})
            Tabla(QString::fromLatin1(t));
        RegistrarOrdenesTrabajo();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        anterior = MostrarDetalleOrdenFabricacion();
        // Takes the place of the handler that receives each detail view. The view is noted as
        // caption and row count, as in "Detalle de Albaranes de la Orden: 1|2". The rows are
        // counted by walking from First to Eof, which leaves the dataset at its end. The lambda
        // holds this, so it must be removed before the fixture goes.
        MostrarDetalleOrdenFabricacion() = [this](TfGENEVDET* v) {
            int filas = 0;
            TDataSet* d = v->Datos();
            for (d->First(); !d->Eof(); d->Next())
                ++filas;
            vistos << v->Caption() + "|" + QString::number(filas);
        };
    }
    // Windows opened from the order window are top-level and outlive the test body. One left
    // behind would be found by Abierta or by the class-name searches of a later test, so they are
    // deleted first, before the globals and the base are wound up.
    void TearDown() override
    {
        // The windows the order window opened (each deletes itself on closing).
        QList<QPointer<QWidget>> abiertas;
        // The windows are gathered first and deleted afterwards through QPointer: if deleting one
        // takes another with it, the pointer turns null and deleting null does nothing. A further
        // window class that a test leaves open has to be added to this string.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (QByteArray("TfFABRVORD TfFABRLORD TfFABRDMAT").contains(w->metaObject()->className()))
                abiertas << w;
        for (const QPointer<QWidget>& w : abiertas)
            delete w.data();
        MostrarDetalleOrdenFabricacion() = anterior;
        // Tests point this global at modulo.get(), which belongs to the fixture, so it is cleared
        // before the base is torn down.
        ModuloDatos = nullptr;
        ImpresionSinDialogo = false;
        ListadoAutomatico = false;
        FabricacionTest::TearDown();
    }
    // Returns the first top-level widget of type T, or null if none is open, so it proves both
    // that a window opened and that a refused one did not. With two of the same type open, which
    // one comes back is not defined.
    template <class T> static T* Abierta()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<T*>(w))
                return v;
        return nullptr;
    }
    // A control unit 010 over 020 (planned 100, real 80) and 030 (planned 50, real 70), and
    // unlinked material parts of 30.
    void OrdenValorada()
    {
        Orden(1, 0, "Bomba de agua");
        UdInt(1, "010", "Control");
        // The last two arguments multiply to the planned amount: 10 x 10 = 100 here and 5 x 10 =
        // 50 for 030.
        UdInt(1, "020", "Interna", 10, 10);
        UdInt(1, "030", "Interna", 5, 10);
        Parte({.orden = 1, .unidad = "020", .importe = 80});
        Parte({.orden = 1, .unidad = "030", .importe = 70});
        // The empty unit is what leaves this part unlinked. Nothing is planned against its 30, so
        // its difference is 0 - 30 = -30.
        Material(1, "", 1, 30);
    }
    // Finds the first row whose first cell equals the text exactly, leading spaces included, since
    // the indentation is part of the label. Gives -1 when there is none, which a test can also use
    // to prove a row absent. Every row must have an item in column 0.
    static int FilaDe(const QTableWidget* g, const QString& texto)
    {
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 0)->text() == texto)
                return i;
        return -1;
    }
    // The handler in place before SetUp, kept so that TearDown can reinstall it.
    std::function<void(TfGENEVDET*)> anterior;
    QStringList vistos;
    // Holds the PDFs, the page image and the script of a test; Qt removes the directory and its
    // contents when the fixture is destroyed.
    QTemporaryDir carpeta;
};

TEST_P(VentanasOT, ValuationOfTheGivenOrderDrawnAsItsRowsSay)
{
    OrdenValorada();
    TfFABRVORD w;
    w.show();
    // Setting the property is enough: the box is filled and locked and the rows are loaded without
    // a click on Aplicar, even though the window is already shown.
    w.setProperty("NumeroOrdenValoracion", 1);
    EXPECT_TRUE(w.EditNumeroOrden->isReadOnly());
    EXPECT_EQ(w.EditNumeroOrden->text(), "1");
    EXPECT_EQ(w.EditDescripcionOrden->text(), "Bomba de agua");
    const QTableWidget* g = w.DBGrid1;
    const int control = FilaDe(g, "     -> Int 010");
    ASSERT_GE(control, 0);
    // The control unit repeats what its two units add up to: planned 100 + 50 = 150 and real 80 +
    // 70 = 150. The brackets mark amounts that do not enter the total again.
    EXPECT_EQ(g->item(control, 1)->text(), "(150)");
    EXPECT_EQ(g->item(control, 2)->text(), "(150)");
    // 150 - 150 leaves no difference, and a zero is drawn as an empty cell, not as "0".
    EXPECT_EQ(g->item(control, 3)->text(), "");
    EXPECT_TRUE(g->item(control, 0)->font().bold());
    const int sueltos = FilaDe(g, "    Partes no vinculados a Ud.Comrciales");
    ASSERT_GE(sueltos, 0);
    EXPECT_EQ(g->item(sueltos, 3)->text(), "-30");
    // The expected colour goes through ColorLegible as well, so the check does not depend on how
    // that function adapts a colour to the theme.
    EXPECT_EQ(g->item(sueltos, 3)->foreground().color(), ColorLegible(0xFF0000));
    EXPECT_EQ(g->item(sueltos, 1)->foreground().color(), ColorLegible(0x008000));
    EXPECT_FALSE(g->item(sueltos, 0)->font().bold());
    EXPECT_TRUE(g->item(FilaDe(g, "Total de la ORDEN"), 0)->font().bold());
    // Real total: 80 + 70 from the work parts plus 30 of unlinked material. Counting the bracketed
    // 150 too would give 330.
    EXPECT_EQ(g->item(FilaDe(g, "Total de la ORDEN"), 2)->text(), "180");
    // Only totals with the detail up.
    w.pbExpandir_Detalle->click();
    EXPECT_EQ(g->rowCount(), 9);
    EXPECT_EQ(FilaDe(g, "     -> Int 010"), -1);
    // The sink is not cleared in this test, so this covers everything from opening the window to
    // the last click.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.text);
}

// Takes one window through letters, an order that does not exist, a good number and an empty box.
// Each refusal has its own text and must appear exactly once, and the good number in between shows
// that a refusal does not leave the window stuck.
TEST_P(VentanasOT, ValuationRefusesANumberThatIsNone)
{
    OrdenValorada();
    TfFABRVORD w;
    w.show();
    QApplication::processEvents();
    w.EditNumeroOrden->setText("abc");
    sink.Clear();
    // The exit handler is called directly so that this check does not depend on keyboard focus;
    // the next test goes through real keys.
    w.EditNumeroOrdenExit();
    EXPECT_EQ(w.DBGrid1->rowCount(), 0);
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "¡El valor de Número Orden es incorrecto! Repita por favor.");
    // A well-formed number, but the only order created is 1, so the refusal comes from looking it
    // up and not from reading the text.
    w.EditNumeroOrden->setText("9");
    sink.Clear();
    w.pbAplicarClick();
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "¡No existe la orden de fabricación!");
    w.EditNumeroOrden->setText("1");
    w.pbAplicarClick();
    EXPECT_GE(FilaDe(w.DBGrid1, "     -> Int 010"), 0);
    w.EditNumeroOrden->clear();
    sink.Clear();
    // The detail button needs an order as well: with the box empty it gives the notice instead of
    // changing the rows.
    w.pbExpandir_DetalleClick();
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "Debe rellenar el Número de Orden");
}

// Enter in the number moves on as Tab: the order is valued once, and a number that is none is
// refused with the cursor back in the box.
TEST_P(VentanasOT, EnterInTheValuationsNumberMovesOn)
{
    OrdenValorada();
    TfFABRVORD w;
    w.show();
    // A widget has focus only inside the active window; without this, hasFocus() could be false
    // however the code under test behaves.
    QApplication::setActiveWindow(&w);
    w.EditNumeroOrden->setFocus();
    QApplication::processEvents();
    // Stops here if the focus was not obtained, because the steps below rely on the box being left
    // by the Return key.
    ASSERT_TRUE(w.EditNumeroOrden->hasFocus());
    sink.Clear();
    QTest::keyClicks(w.EditNumeroOrden, "1");
    QTest::keyClick(w.EditNumeroOrden, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w.EditNumeroOrden->hasFocus());
    EXPECT_EQ(w.EditDescripcionOrden->text(), "Bomba de agua");
    EXPECT_GE(FilaDe(w.DBGrid1, "     -> Int 010"), 0);
    EXPECT_TRUE(sink.Shown().isEmpty());

    w.EditNumeroOrden->setFocus();
    QApplication::processEvents();
    // Cleared first so that the letters do not join the "1" typed before.
    w.EditNumeroOrden->clear();
    QTest::keyClicks(w.EditNumeroOrden, "abc");
    QTest::keyClick(w.EditNumeroOrden, Qt::Key_Return);
    QApplication::processEvents();
    // The sink was empty just above, so this is the count for the whole refusal: sending the
    // cursor back to the box must not raise the message a second time.
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "¡El valor de Número Orden es incorrecto! Repita por favor.");
    EXPECT_TRUE(w.EditNumeroOrden->hasFocus());
}

TEST_P(VentanasOT, ListingPrintsItsRowsBarsAndOnlyPrintableDocuments)
{
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext", "pdftoppm", "zbarimg");
    // The format prints one header with the order's number and description, and for each line a
    // description and a Code 39 bar taken from NumeroOrdenUnidadBar. That bar is what the last
    // check decodes as "77/010".
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
             "VALUES ('OT1', 'Orden', 'Orden Trabajo', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[SISTEMA]\nInicioLineas=30\nFinLineas=280\nAlturaLinea=25\n"
                             "[CABECERA]\nFont=Arial;12\nText=10;10;0;OT\nCamp=30;10;0;NumeroOrden\n"
                             "Camp=60;10;0;Descripcion\n[LINEAS]\nFont=Arial;10\nCamp=10;0;0;Descripcion\n"
                             "CBar=100;0;190;20;Camp:NumeroOrdenUnidadBar;Code39\n")});
    Orden(77, 0, "Montaje");
    UdInt(77, "010");
    // Lies outside the range 77 to 77 asked for below, so a second header in the listing would
    // mean that the range was ignored.
    Orden(78);
    // The attached documents: a PDF goes to the printer, a program is refused.
    QTemporaryDir cups;
    // Writes a file and makes it executable, which the two print scripts need in order to be run.
    // The ASSERT inside returns from the lambda only; the test itself goes on.
    const auto escribir = [&](const QString& ruta, const QByteArray& texto) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // Answers the two queries with a single printer: -e lists Oficina and -d names it as the
    // default. The lp script below accepts any job and succeeds without printing.
    escribir(cups.filePath("lpstat"), "#!/bin/sh\ncase \"$1\" in\n-e) echo Oficina;;\n-d) echo 'system default destination: Oficina';;\nesac\n");
    escribir(cups.filePath("lp"), "#!/bin/sh\nexit 0\n");
    TOperacionesPDF::EstablecerProgramasImpresion(cups.filePath("lp"), cups.filePath("lpstat"));
    const QString plano = carpeta.filePath("plano.pdf"), programa = carpeta.filePath("programa.sh");
    {
        // The inner block matters: the painter and then the writer are destroyed at its end, which
        // completes the PDF before the listing has to handle it.
        QPdfWriter escritor(plano);
        QPainter p(&escritor);
        p.drawText(100, 100, "Plano");
    }
    escribir(programa, "#!/bin/sh\necho hola\n");
    // Only A and B belong to order 77. C has the key 770, to catch a comparison by prefix, and D
    // has the right key under another table name. Both point at the printable plan, so either one
    // slipping through would add an entry to DocumentosImpresos.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('ORDENF', '77', 'A', ?), "
             "('ORDENF', '77', 'B', ?), ('ORDENF', '770', 'C', ?), ('ORDEN', '77', 'D', ?)",
             {plano, programa, plano, plano});
    const QString pdf = carpeta.filePath("ot.pdf");
    {
        std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFABRLORD", nullptr));
        auto* w = qobject_cast<TfFABRLORD*>(f.get());
        ASSERT_NE(w, nullptr);
        // The formats are already loaded once the window is created, before it is shown.
        EXPECT_EQ(w->CodigosFormato(), QStringList({"OT1"}));
        // Here the range is given before show(), which moves it into the two boxes. The property
        // is no longer valid afterwards, so the values handed over are used once.
        w->setProperty("DesdeOrdenListado", 77);
        w->setProperty("HastaOrdenListado", 77);
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->DesdeOrden->Text(), "77");
        EXPECT_EQ(w->HastaOrden->Text(), "77");
        EXPECT_FALSE(w->property("DesdeOrdenListado").isValid());
        w->VisualizacionPrevia->SetChecked(false);
        // The "PDF:" prefix followed by a path sends the listing to that file.
        w->ImpresoraIncondicional = "PDF:" + pdf;
        sink.Clear();
        w->pbListarClick();
        TOperacionesPDF::EstablecerProgramasImpresion({}, {});
        EXPECT_EQ(w->ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
        ASSERT_EQ(w->FilasListadas.Cabeceras.size(), 1);
        EXPECT_EQ(w->DocumentosImpresos, QStringList({plano}));
        // One message only: the script is reported, while the plan prints without a word and the
        // documents of other keys are not mentioned.
        ASSERT_EQ(sink.Shown().size(), 1u);
        EXPECT_TRUE(sink.Shown()[0].text.endsWith("programa.sh: no se puede imprimir un archivo de este tipo."))
            << qPrintable(sink.Shown()[0].text);
        // Closing while it lists is refused.
        w->Listando = true;
        EXPECT_FALSE(w->close());
        w->Listando = false;
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf ends with 0 only when it finds neither errors nor warnings in the file's structure.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // -layout keeps the text as it is placed on the page, so comparing positions in the string
    // compares positions on paper; the final "-" sends the text to standard output.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Montaje")) << qPrintable(texto);
    EXPECT_LT(texto.indexOf("UNIDADES COMERCIALES:"), texto.indexOf("UNIDADES INTERNAS:")) << qPrintable(texto);
    EXPECT_LT(texto.indexOf("UNIDADES INTERNAS:"), texto.indexOf("Int 010")) << qPrintable(texto);
    // Only the first page is drawn, at 300 dpi so that the narrow bars keep enough pixels to be
    // decoded.
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf, carpeta.filePath("pagina")})
                  .Codigo,
              0);
    QString imagen = carpeta.filePath("pagina-1.png");
    // pdftoppm pads the page number to the width of the page count: "-1" for up to nine pages,
    // "-01" from ten on.
    if (!QFile::exists(imagen))
        imagen = carpeta.filePath("pagina-01.png");
    // All symbologies are switched off and Code 39 alone switched on, so a bar drawn in another
    // code would not be read. --raw leaves out the symbology name before the data.
    const TResultadoHerramienta leido =
        EjecutarHerramienta("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Scode39.enable", imagen});
    // zbar gives the data between the start and stop characters.
    EXPECT_EQ(QString::fromUtf8(leido.Salida).split('\n', Qt::SkipEmptyParts), QStringList({"77/010"}));
}

TEST_P(VentanasOT, TheOrderWindowOpensItsViewsBehindTheirRights)
{
    OrdenValorada();
    Ejecutar("UPDATE ORDENF SET NumeroAlbaran = ? WHERE NumeroOrden = 1", {"1050/2\r\n1050/3\r\nnada"});
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha) VALUES (1050, ?)", {Dia(9)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea) VALUES (1050, 1), (1050, 2), (1050, 3)");
    // The view of the whole order is expected to list two of these three purchase lines: the UC
    // ones, including the one for zz, a unit that the order does not have.
    Compra(4, 1, "UC:1/010", "P"); // the commercial tab is shown
    Compra(4, 2, "UC:1/zz", "P");
    Compra(4, 3, "UE:1/010", "P");
    // Only the listing is denied to this user, so the valuation button must work and the print
    // button must not.
    Usuarios({{"ANA", "Normal", "", "", "Listado de Ordenes de Trabajo"}});
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    std::unique_ptr<TfFABRORDE> v(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
    ASSERT_TRUE(v);
    v->show();
    QApplication::processEvents();
    // The buttons act on the current order, so the window is moved to order 1 and its queued
    // updates are run before anything is clicked.
    ASSERT_TRUE(v->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    v->pbValorar_OT->click();
    TfFABRVORD* valoracion = Abierta<TfFABRVORD>();
    ASSERT_NE(valoracion, nullptr);
    EXPECT_EQ(valoracion->EditNumeroOrden->text(), "1");
    EXPECT_TRUE(valoracion->EditNumeroOrden->isReadOnly());
    EXPECT_GE(FilaDe(valoracion->DBGrid1, "     -> Int 010"), 0);
    sink.Clear();
    v->pbImprimir->click();
    EXPECT_EQ(Abierta<TfFABRLORD>(), nullptr);
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(sink.Shown()[0].text, "Vd. no tiene acceso al programa Listado de Ordenes de Trabajo");
    // With no global data module the right is not asked, so the same click by the same user now
    // opens the listing.
    ModuloDatos = nullptr;
    v->pbImprimir->click();
    TfFABRLORD* listado = Abierta<TfFABRLORD>();
    ASSERT_NE(listado, nullptr);
    EXPECT_EQ(listado->DesdeOrden->Text(), "1");
    EXPECT_EQ(listado->HastaOrden->Text(), "1");

    v->pbVer_DetalleAlbaranes->click();
    for (TMenuItem* entrada : {v->VerDetallePedidos1, v->VerDetallePartesMateriales1, v->VerDetallePartes1}) {
        EXPECT_TRUE(entrada->Enabled());
        entrada->Items(1)->Click(); // of the whole order
    }
    // Material parts give 1, the unlinked one of 30; work parts give 2, those of 80 and 70. The
    // list also fixes the order in which the views were opened.
    EXPECT_EQ(vistos, QStringList({"Detalle de Albaranes de la Orden: 1|2", "Detalle de Pedidos de la Orden: 1|2",
                                   "Detalle de Partes de Materiales de la Orden: 1|1",
                                   "Detalle de Partes de Trabajo de la Orden: 1|2"}));
}

// "Obs.Operario": a double click on a stored row's cell puts it in edit with the choice of its
// search (the unit among this order's), the memo's editor titled by the unit, and add with
// duplication copying the current row under a new code.
TEST_P(VentanasOT, ObservationsSearchEditTheMemoAndDuplicate)
{
    Orden(1);
    UdInt(1, "I1");
    Ejecutar("UPDATE UDADINT SET CodigoProceso = 'P' WHERE Unidad = 'I1'");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Luis')");
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('P', 'Pintura'), ('Q', 'Corte')");
    // Has to come before the INSERT, as the fixture does not prepare this table.
    Tabla("OBSORDEN");
    Ejecutar("INSERT INTO OBSORDEN (Codigo, NumeroOrden, NumeroSecuencia, UnidadInterna, CodigoOperario, Fecha, Hora, "
             "CodigoProceso, Observaciones) VALUES (1, 1, 0, 'I1', 3, ?, ?, 'P', 'vieja')",
             {Dia(2), Hora(9)});
    std::unique_ptr<TfFABRORDE> v(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
    ASSERT_TRUE(v);
    v->show();
    QApplication::processEvents();
    ASSERT_TRUE(v->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    v->PageControl1->SetActivePage(v->TabObservaciones);
    QApplication::processEvents();
    auto* g = v->GridObservaciones;
    ASSERT_EQ(g->DBGrid1->rowCount(), 1);
    QStringList buscados;
    // Stands in for the search window: it notes the table and filter asked for and returns the
    // chosen key. A unit's key has two parts, the order and the unit; the other tables return one
    // value.
    g->Buscar = [&](const QString& tabla, const QString& filtro) -> QVariant {
        buscados << tabla + "|" + filtro;
        if (tabla == "UDADINT")
            return QVariantList{1, "I1"};
        if (tabla == "OPERARIO")
            return QVariantList{3};
        return QVariantList{"Q"};
    };
    g->DBGrid1->setCurrentCell(0, g->ColumnaDe("CodigoProceso"));
    g->BuscarEnCelda(0, g->ColumnaDe("CodigoProceso"));
    EXPECT_TRUE(g->Editando());
    EXPECT_EQ(g->FilaActual().value("CodigoProceso").toString(), "Q");
    g->BuscarEnCelda(0, g->ColumnaDe("UnidadInterna"));
    g->BuscarEnCelda(0, g->ColumnaDe("CodigoOperario"));
    EXPECT_EQ(buscados, QStringList({"PROCESO|", "UDADINT|NumeroOrden = 1", "OPERARIO|"}));
    EXPECT_EQ(g->FilaActual().value("UnidadInterna").toString(), "I1");
    // Drops the values chosen so far, so the memo and duplication steps start from the stored row.
    g->pbCancelarClick();
    EXPECT_FALSE(g->Editando());

    QString titulo;
    // Stands in for the memo editor: it receives the title and the current text, and what it
    // returns becomes the new text.
    g->EditarTexto = [&](const QString& t, const QString& x) {
        titulo = t;
        return x + " nueva";
    };
    g->DBGrid1->setCurrentCell(0, g->ColumnaDe("Observaciones"));
    g->GridObservacionesEditButtonClick();
    EXPECT_EQ(titulo, "Unidad: I1");
    EXPECT_TRUE(g->Editando());
    sink.Clear();
    g->pbConformeClick();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // The edited memo reaches the table only through pbConformeClick; the button click before it
    // just put the row in edit.
    EXPECT_EQ(Leer("SELECT Observaciones FROM OBSORDEN WHERE Codigo = 1").toString(), "vieja nueva");

    ConmutarAgregarConDuplicacion(g->Agregar);
    // Duplication copies the current row, so the source has to be selected before adding.
    g->DBGrid1->setCurrentCell(0, 0);
    g->AgregarClick();
    const QVariantMap nueva = g->FilaActual();
    EXPECT_EQ(nueva.value("UnidadInterna").toString(), "I1");
    EXPECT_EQ(nueva.value("CodigoOperario").toInt(), 3);
    EXPECT_EQ(nueva.value("Observaciones").toString(), "vieja nueva");
    g->pbConformeClick();
    // Cancelling after the save must not undo it: the counts below still find both rows.
    g->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OBSORDEN WHERE Observaciones = 'vieja nueva' AND UnidadInterna = 'I1'").toInt(), 2);
    // The copy takes the next free code, 1 + 1 = 2, and not that of its source.
    EXPECT_EQ(Leer("SELECT MAX(Codigo) FROM OBSORDEN").toInt(), 2);
}

// Denies the user every program in the table and calls each handler. A case passes if no window of
// its class is open and the single message names exactly that program.
TEST_P(VentanasOT, EachWindowOfTheOrderAsksItsRight)
{
    Orden(1);
    struct TCaso
    {
        const char* metodo;
        const char* programa;
        const char* clase; // null: an outside program
    };
    const TCaso casos[] = {
        {"pbAccederA_PartesTrabajoClick", "Introducción de Partes de Trabajo (Fabricación)", "TfFABRPART"},
        {"pbAccederA_PartesMaterialesClick", "Introducción de Partes de Materiales (Fabricación)", "TfFABRPMAT"},
        {"pbImprimirClick", "Listado de Ordenes de Trabajo", "TfFABRLORD"},
        {"pbValorar_OTClick", "Valoración de Ordenes de Trabajo", "TfFABRVORD"},
        {"pbIrAConsultaClick", "Centro de Control de la Orden de Trabajo", nullptr}};
    // The automatic parts are denied too, although their window is expected to open at the end:
    // that shows the right is not consulted there, and not merely that it was granted.
    QStringList denegados{QStringLiteral("Generación automática de Partes de Materiales")};
    for (const TCaso& c : casos)
        denegados << QString::fromUtf8(c.programa);
    Usuarios({{"ANA", "Normal", "", "", denegados.join("\r\n")}});
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    std::unique_ptr<TfFABRORDE> v(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
    ASSERT_TRUE(v);
    v->show();
    QApplication::processEvents();
    v->cbAccesoConsultas->setCurrentIndex(0); // "Centro de Control"
    // Compares the exact class name of the top-level windows. A null class gives false, so for the
    // outside program the message is the only evidence of the refusal.
    const auto abierta = [](const char* clase) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (clase && QByteArray(w->metaObject()->className()) == clase)
                return true;
        return false;
    };
    for (const TCaso& c : casos) {
        sink.Clear();
        // Handlers are called by name, which works only while they are slots or invokable; a
        // renamed one makes invokeMethod return false and stops the test with its name.
        ASSERT_TRUE(QMetaObject::invokeMethod(v.get(), c.metodo)) << c.metodo;
        EXPECT_FALSE(abierta(c.clase)) << c.metodo;
        ASSERT_EQ(sink.Shown().size(), 1u) << c.metodo;
        EXPECT_EQ(sink.Shown()[0].text, "Vd. no tiene acceso al programa " + QString::fromUtf8(c.programa));
    }
    // The automatic material parts ask no right.
    v->pbGenerar_PartesMaterialesClick();
    EXPECT_TRUE(abierta("TfFABRDMAT"));
}

// A TEST_P suite runs only when instantiated, so each new fixture in this file needs a line here.
INSTANTIATE_FOR_ENGINES(VentanasOTEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanasOT);

} // namespace

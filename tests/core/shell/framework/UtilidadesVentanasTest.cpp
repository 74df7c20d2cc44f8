/*
 * Exercises the window helpers on real Qt widgets: finding forms, placing controls, prompting for
 * dates, searching and printing trees, loading files and hiding fields. Prompts are answered from
 * a script held by a headless message sink, and the print dialog and the application restart are
 * replaced by lambdas. Much of the state involved is global, so a test or its fixture saves what
 * it changes and puts it back at the end. Tests that need the sink use the fixture VentanasPrueba;
 * the others stand alone.
 */
#include "core/shell/framework/UtilidadesVentanas.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// Messages answered from a script; the window environment restored afterwards.
class VentanasPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Takes a copy of the global environment, so a test may change the original freely and
        // TearDown writes the copy back.
        m_entorno = EntornoVentanas();
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().GradoSilencioProceso.clear();
    }
    void TearDown() override
    {
        EntornoVentanas() = m_entorno;
        // The sink is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().GradoSilencioProceso.clear();
    }
    THeadlessMessageSink m_mensajes;
    TEntornoVentanas m_entorno;
};

} // namespace

TEST(UtilidadesVentanas, FormularioPropietarioIsTheFirstFormAboveTheComponent)
{
    TForm form;
    auto* panel = new TPanel(&form);
    auto* edit = new TEdit(panel);
    // The menu item hangs from the edit and not from the form, so the search has to climb item,
    // edit, panel and form.
    auto* item = new TMenuItem(edit);
    EXPECT_EQ(FormularioPropietario(edit), &form);
    EXPECT_EQ(FormularioPropietario(item), &form);
    // The search starts above the component, so a form without a parent is not its own owner.
    EXPECT_EQ(FormularioPropietario(&form), nullptr);
    EXPECT_EQ(FormularioPropietario(nullptr), nullptr);
}

TEST(UtilidadesVentanas, PrinterMetricsAreSaneWithOrWithoutAPrinter)
{
    EXPECT_GT(ResolucionImpresoraX(), 0);
    EXPECT_GT(ResolucionImpresoraY(), 0);
    EXPECT_GE(MargenFisicoImpresoraX(), 0);
    EXPECT_GE(MargenFisicoImpresoraY(), 0);
}

TEST(UtilidadesVentanas, AlinearControlPlacesTheControlInItsParent)
{
    struct Caso {
        const char* posicion;
        QRect esperado;
    };
    // The parent is 200 by 100 and the control 50 by 20 at (10, 10). Centred, x is (200 - 50) / 2
    // = 75 and y is (100 - 20) / 2 = 40. On the right a gap of 4 remains: 200 - 50 - 4 = 146, or a
    // width of 200 - 10 - 4 = 186 when it expands. At the bottom there is no gap, 100 - 20 = 80,
    // and an unknown word moves nothing.
    const Caso casos[] = {
        {"Centro", QRect(75, 40, 50, 20)},         {"Centro-Horizontal", QRect(75, 10, 50, 20)},
        {"Centro-Vertical", QRect(10, 40, 50, 20)}, {"Derecha", QRect(146, 10, 50, 20)},
        {"Expandir-Derecha", QRect(10, 10, 186, 20)}, {"Abajo", QRect(10, 80, 50, 20)},
        {"Otra", QRect(10, 10, 50, 20)},
    };
    for (const Caso& c : casos) {
        QWidget padre;
        padre.resize(200, 100);
        QWidget control(&padre);
        control.setGeometry(10, 10, 50, 20);
        AlinearControl(&control, c.posicion);
        EXPECT_EQ(control.geometry(), c.esperado) << c.posicion;
    }
}

TEST(UtilidadesVentanas, CerrarVentanaPorTituloClosesOnlyThatWindow)
{
    QWidget ayuda;
    ayuda.setWindowTitle("Ayuda de Tarvelo");
    QWidget otra;
    // Begins with the whole title of the other window, so matching by prefix would close this one
    // too.
    otra.setWindowTitle("Ayuda de Tarvelo 2");
    ayuda.show();
    otra.show();
    CerrarVentanaPorTitulo("Ayuda de Tarvelo");
    EXPECT_TRUE(ayuda.isVisible()); // posted, not done at once
    QCoreApplication::processEvents();
    EXPECT_FALSE(ayuda.isVisible());
    EXPECT_TRUE(otra.isVisible());
}

TEST_F(VentanasPrueba, PedirFechaAsksUntilTheDateIsValid)
{
    QDate fecha(2024, 1, 10);
    // 31 February is not a date, so the prompt comes back and takes the second answer. That makes
    // two messages, and the date is written only once a valid answer arrives.
    m_mensajes.Script({"31/02/2024", "15/03/2024"});
    EXPECT_TRUE(PedirFecha("Fecha de entrega", fecha));
    EXPECT_EQ(fecha, QDate(2024, 3, 15));
    EXPECT_EQ(m_mensajes.Shown().size(), 2);

    // A cancelled prompt leaves the date alone.
    m_mensajes.Clear();
    m_mensajes.Script({""});
    EXPECT_FALSE(PedirFecha("Fecha de entrega", fecha));
    EXPECT_EQ(fecha, QDate(2024, 3, 15));

    // The same refused answer twice ends the prompt (a sink that only offers the default).
    m_mensajes.Clear();
    m_mensajes.Script({"99/99/9999", "99/99/9999"});
    EXPECT_FALSE(PedirFecha("Fecha de entrega", fecha));
    EXPECT_EQ(m_mensajes.Shown().size(), 2);
}

TEST_F(VentanasPrueba, PedirFechaWhileSilentKeepsTheOfferedDate)
{
    // In silence the offered date counts as the answer and no message is shown. An empty date has
    // nothing to offer, so that call returns false.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    QDate fecha(2024, 5, 6);
    EXPECT_TRUE(PedirFecha("Fecha", fecha));
    EXPECT_EQ(fecha, QDate(2024, 5, 6));
    QDate vacia;
    EXPECT_FALSE(PedirFecha("Fecha", vacia));
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_F(VentanasPrueba, GetFormByNameMatchesTheComponentNameExactly)
{
    QMdiArea area;
    EntornoVentanas().AreaMDI = &area;
    auto* a = new TForm;
    a->setObjectName("fFACTALBA");
    auto* b = new TForm;
    b->setObjectName("fCLIENTES");
    MostrarComoHijoMDI(&area, a);
    MostrarComoHijoMDI(&area, b);
    EXPECT_EQ(GetFormByName("fCLIENTES"), b);
    EXPECT_EQ(GetFormByName("fFACTALBA"), a);
    EXPECT_EQ(GetFormByName("fclientes"), nullptr);
    EXPECT_EQ(GetFormByName(""), nullptr);
    // Without an MDI area there is nowhere to search, so a name found a moment ago now gives
    // nullptr. It also drops the pointer to the local area before that is destroyed.
    EntornoVentanas().AreaMDI = nullptr;
    EXPECT_EQ(GetFormByName("fCLIENTES"), nullptr);
}

TEST(UtilidadesVentanas, SetActiveTabSkipsAHiddenTab)
{
    TPageControl paginas;
    auto* primera = new TTabSheet(&paginas, "General");
    auto* oculta = new TTabSheet(&paginas, "Precios");
    auto* tercera = new TTabSheet(&paginas, "Notas");
    oculta->SetTabVisible(false);
    SetActiveTab(&paginas, tercera);
    EXPECT_EQ(paginas.ActivePage(), tercera);
    // Asking for the hidden page does not leave the third one active: the control goes back to the
    // first page.
    SetActiveTab(&paginas, oculta);
    EXPECT_EQ(paginas.ActivePage(), primera);
}

TEST(UtilidadesVentanas, StandardMarginsHintTimeAndLocking)
{
    // There is no fixture here to restore the shared configuration, so a copy is kept and written
    // back after the loop.
    const TConfiguracionInicio anterior = ConfiguracionInicio();
    ConfiguracionInicio().ModalidadesAspecto = "ADO,evo,Coat";
    ConfiguracionInicio().PPIBase = 96;
    struct Caso {
        int ppi;
        int margen;
    };
    // The base margin of 3 grows with the resolution: at 120 it is 3 * 120 / 96 = 3.75, rounded to
    // 4, and at 192 it is 6. The starting 9 shows that all four sides are overwritten.
    for (const Caso& c : {Caso{96, 3}, Caso{120, 4}, Caso{192, 6}}) {
        ConfiguracionInicio().PPIInterfaz = c.ppi;
        QMargins m(9, 9, 9, 9);
        SetStandardMargins(m);
        EXPECT_EQ(m, QMargins(c.margen, c.margen, c.margen, c.margen)) << c.ppi;
    }
    ConfiguracionInicio() = anterior;

    EXPECT_EQ(DuracionHint("Grabar"), 360);
    EXPECT_EQ(DuracionHint(""), 0);

    QWidget control;
    // Locking switches off the repainting of the widget, so each lock needs its unlock or the
    // control stays frozen on screen.
    LockControl(&control, true);
    EXPECT_FALSE(control.updatesEnabled());
    LockControl(&control, false);
    EXPECT_TRUE(control.updatesEnabled());
}

TEST(UtilidadesVentanas, BuscarNodoTreeViewPrefersExactThenPrefixThenContains)
{
    QTreeWidget arbol;
    auto* betamax = new QTreeWidgetItem(&arbol, {"Betamax"});
    auto* raiz = new QTreeWidgetItem(&arbol, {"Raíz"});
    auto* beta = new QTreeWidgetItem(raiz, {"beta"});
    auto* alfabeto = new QTreeWidgetItem(raiz, {"Alfabeto"});
    struct Caso {
        const char* texto;
        QTreeWidgetItem* esperado;
    };
    // "betam" is a prefix of Betamax, and "fab" is found only inside Alfabeto. "eta" occurs in
    // both Betamax and beta, and the earlier node in the tree wins. Case is ignored throughout.
    const Caso casos[] = {
        {"BETA", beta},   // an exact match deeper down wins over an earlier prefix
        {"Beta", beta},   {"betam", betamax}, {"fab", alfabeto}, {"eta", betamax},
        {"Zeta", nullptr},
    };
    for (const Caso& c : casos) {
        // Clears the selection of the previous case, so "Zeta" has to end with no current node.
        arbol.setCurrentItem(nullptr);
        EXPECT_EQ(BuscarNodoTreeView(&arbol, c.texto), c.esperado != nullptr) << c.texto;
        EXPECT_EQ(arbol.currentItem(), c.esperado) << c.texto;
    }
}

TEST_F(VentanasPrueba, TreePrintingAsksForTheAreaAndPrintsTheText)
{
    QTreeWidget arbol;
    auto* a = new QTreeWidgetItem(&arbol, {"Ventas"});
    new QTreeWidgetItem(a, {"Facturas|Abonos"});
    new QTreeWidgetItem(&arbol, {"Compras"});
    // A top node gets a blank line before it, a child is indented five more spaces, and the bar
    // between two texts becomes a comma and a space.
    EXPECT_EQ(TextoTreeView(&arbol),
              "\r\n - Ventas\r\n      - Facturas, Abonos\r\n\r\n - Compras\r\n");

    TTempFolder carpeta;
    const QString pdf = carpeta.File("arbol.pdf");
    auto anterior = DialogoImpresion();
    int dialogos = 0;
    // Stands in for the print dialog: it sends the output to a PDF file and reports a cancel the
    // first time, so the file must appear only after the second call.
    DialogoImpresion() = [&](QPrinter& impresora) {
        ++dialogos;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        return dialogos > 1; // the first one is cancelled
    };
    ImprimirTreeView(&arbol, "Titulo=Menú");
    EXPECT_FALSE(QFile::exists(pdf));
    ImprimirTreeView(&arbol, "Titulo=Menú");
    EXPECT_TRUE(QFile::exists(pdf));
    // The lambda refers to locals of this test, so the earlier dialog is put back before they go
    // out of scope.
    DialogoImpresion() = anterior;
    ASSERT_EQ(m_mensajes.Shown().size(), 2);
    EXPECT_EQ(m_mensajes.Shown()[0].kind, "C");
    EXPECT_EQ(m_mensajes.Shown()[0].text, "¿Desea imprimir solo el área visible?");
}

TEST_F(VentanasPrueba, ParametrosFormCloseRestartsOnlyOnYes)
{
    auto anterior = ReinicioAplicacion();
    int reinicios = 0;
    // Counts the restarts instead of ending the test program.
    ReinicioAplicacion() = [&reinicios] { ++reinicios; };
    TForm form;
    form.show();
    m_mensajes.Script({"NO"});
    ParametrosFormClose(&form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(reinicios, 0);
    form.show();
    m_mensajes.Script({"SI"});
    ParametrosFormClose(&form);
    EXPECT_EQ(reinicios, 1);
    // On "SI" the form is left open and only the restart is requested; on "NO" above it was
    // closed.
    EXPECT_TRUE(form.isVisible());
    ReinicioAplicacion() = anterior;
}

TEST(UtilidadesVentanas, ExecuteWindowsProgramPassesArgumentsWithoutAShell)
{
    TTempFolder carpeta;
    // A shell would split this name at the blanks and run what follows the semicolon. Passed as
    // one argument, it is simply the name of the file that touch creates.
    const QString marca = carpeta.File("hecho; rm -rf x");
    ASSERT_TRUE(ExecuteWindowsProgram("/usr/bin/touch", {marca}, "Oculto"));
    // Started without waiting for it: its mark shows within a minute even on a loaded machine.
    const QDeadlineTimer plazo(60000);
    while (!QFile::exists(marca) && !plazo.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marca));
    EXPECT_FALSE(ExecuteWindowsProgram(carpeta.File("no-existe"), {}, "SinMensaje"));
}

TEST(UtilidadesVentanas, LoadFromFileLoadsTextListsAndPictures)
{
    TTempFolder carpeta;
    const QString texto = carpeta.File("lineas.txt");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line breaks are removed on loading, and the final one does not add an empty third line.
    f.write("uno\r\ndos\r\n");
    f.close();
    const QString png = carpeta.File("imagen.png");
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    ASSERT_TRUE(pixmap.save(png));

    TMemo memo;
    EXPECT_TRUE(LoadFromFile(&memo, texto));
    EXPECT_EQ(memo.Lines(), QStringList({"uno", "dos"}));
    TImage imagen;
    EXPECT_TRUE(LoadFromFile(&imagen, png));
    EXPECT_EQ(imagen.Picture().size(), QSize(4, 4));
    EXPECT_FALSE(LoadFromFile(&imagen, texto)); // not a picture
    QObject otro;
    EXPECT_FALSE(LoadFromFile(&otro, texto));
    EXPECT_FALSE(LoadFromFile(&memo, ""));
    EXPECT_FALSE(LoadFromFile(&memo, carpeta.File("no-existe.txt")));

    // A load replaces the earlier content and does not append to it. A failed load of a list
    // leaves it empty, so the old lines are lost in both cases.
    QStringList lista = {"previa"};
    EXPECT_TRUE(LoadFromFile(lista, texto));
    EXPECT_EQ(lista, QStringList({"uno", "dos"}));
    lista = QStringList{"previa"};
    EXPECT_FALSE(LoadFromFile(lista, carpeta.Path())); // a folder cannot be read
    EXPECT_TRUE(lista.isEmpty());
}

TEST(UtilidadesVentanas, FileDialogSettings)
{
    TTempFolder carpeta;
    QFileDialog carpetas;
    ConfigurarDialogoArchivo(carpetas, "Seleccione la carpeta", carpeta.Path(), "Carpetas");
    EXPECT_EQ(carpetas.windowTitle(), "Seleccione la carpeta");
    EXPECT_EQ(carpetas.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(carpetas.labelText(QFileDialog::Accept), "Seleccionar");
    // Both sides are resolved to canonical paths, since a temporary folder may be reached through
    // a symbolic link.
    EXPECT_EQ(QDir(carpetas.directory()).canonicalPath(), QDir(carpeta.Path()).canonicalPath());

    QFileDialog archivos;
    ConfigurarDialogoArchivo(archivos, "Archivo", carpeta.File("copia.bak"), "Archivos,Ocultos");
    EXPECT_EQ(archivos.fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(archivos.filter() & QDir::Hidden);
}

TEST(UtilidadesVentanas, FieldsHiddenForTheUserHideTheirControls)
{
    // The list of hidden fields and the check installed below are both global, so they are reset
    // at the end of the test.
    const QString anteriores = TModuloDatos::CamposNoVisiblesUsuarioActivo;
    TModuloDatos::CamposNoVisiblesUsuarioActivo = "PRECIO";
    // The check ignores case, which is why the control bound to "Precio" is matched by PRECIO.
    EstablecerCampoNoVisibleUsuarioActual(
        [](const QString& campo) { return campo.compare("PRECIO", Qt::CaseInsensitive) == 0; });
    TForm form;
    auto* precio = new TDBEdit(&form);
    precio->SetDataField("Precio");
    auto* nombre = new TDBEdit(&form);
    nombre->SetDataField("NOMBRE");
    // A child of a form that is not shown is never visible, so without this call the first check
    // would pass even if nothing had been hidden.
    form.show();
    OcultarCamposNoVisiblesUsuario(&form);
    EXPECT_FALSE(precio->isVisible());
    EXPECT_TRUE(nombre->isVisible());
    TModuloDatos::CamposNoVisiblesUsuarioActivo = anteriores;
    EstablecerCampoNoVisibleUsuarioActual({});
}

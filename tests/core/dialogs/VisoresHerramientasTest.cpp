// The viewers and desktop tools that need no database, driven as a user would: the detail
// viewer, the calculator, the on-screen keypad, the text editor, the option list and the small
// routines they share.
#include "DialogosTestSupport.h"

#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENECALC.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/dialogs/TfGENEKPAD.h"
#include "core/dialogs/TfGENESELE.h"
#include "core/dialogs/TfGENETEXT.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"

#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace
{

// Each test gets its own message sink, handed to the messaging singleton before the body runs. The
// singleton outlives the fixture, so TearDown has to take the sink away before this member is
// destroyed.
class VisoresHerramientas : public ::testing::Test
{
protected:
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    THeadlessMessageSink sink;
};

// Clicks a key panel as a user does.
void Tocar(QWidget* tecla)
{
    // A null panel, such as a key name that matches nothing, records a fatal failure and leaves
    // this helper only; the calling test carries on with its next line.
    ASSERT_NE(tecla, nullptr);
    QTest::mouseClick(tecla, Qt::LeftButton);
}

// The text of a PDF file, through pdftotext.
QString TextoPdf(const QString& archivo)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, "-"});
    // The wait also fails when pdftotext cannot be started, so a missing program gives empty text,
    // which a caller must catch by checking the number of lines.
    if (!proceso.waitForFinished(10000))
        return {};
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

} // namespace

// ---- calculator ----

TEST_F(VisoresHerramientas, CalculadoraSecuenciasDeTeclas)
{
    // A digit after a result or after "Error" starts a new number ("5+3=2" shows "2"). A second
    // operator works out the pending one ("5+3+" shows "8"), and "=" with no second operand is an
    // error. A repeated comma is ignored, and "." and "*" work as "," and "x".
    const struct {
        const char* teclas;
        const char* pantalla;
    } casos[] = {
        {"5+3=", "8"},      {"5+3=2", "2"},   {"5+3+", "8"},        {"5+3+2=", "10"},
        {"7/0=", "Error"},  {"7/0=4", "4"},   {"10/3=", "3,33"},    {"5+=", "Error"},
        {"2,5x4=", "10"},   {"9-12=", "-3"},  {"1,,2", "1,2"},      {"2.5*2=", "5"},
        {"=", "0"},         {"12C", "0"},     {"6/4=", "1,5"},      {"0004", "4"},
    };
    // A new calculator for each row keeps a pending operation or an "Error" from one sequence out
    // of the next.
    for (const auto& c : casos) {
        TfGENECALC calculadora;
        QTest::keyClicks(&calculadora, QString::fromLatin1(c.teclas));
        EXPECT_EQ(calculadora.TextoDisplay(), c.pantalla) << c.teclas;
    }
    // Backspace turns "Error" into "0", removes the last character and leaves "0" when empty.
    TfGENECALC calculadora;
    QTest::keyClicks(&calculadora, "123");
    QTest::keyClick(&calculadora, Qt::Key_Backspace);
    EXPECT_EQ(calculadora.TextoDisplay(), "12");
    // The display holds 12 at this point, so this is 12/0 and leaves "Error" for the Backspace
    // that follows.
    QTest::keyClicks(&calculadora, "/0=");
    QTest::keyClick(&calculadora, Qt::Key_Backspace);
    EXPECT_EQ(calculadora.TextoDisplay(), "0");
}

// Calculadora returns only once its window is closed, so the steps to run in that window have to
// be armed with AlMostrar before the call. Each step must end by closing it, or the call would not
// return.
TEST_F(VisoresHerramientas, CalculadoraDevuelveLoQueMuestraAlCerrar)
{
    AlMostrar<TfGENECALC>([](TfGENECALC* v) {
        EXPECT_EQ(v->TextoDisplay(), "12,5");
        Tocar(v->Tecla("Apagar"));
    });
    EXPECT_DOUBLE_EQ(Calculadora(12.5), 12.5);
    AlMostrar<TfGENECALC>([](TfGENECALC* v) {
        // Opened on 3, so the panels work out 3 + 2, and Escape then closes on the result, 5.
        for (const char* f : {"Sumar", "2", "Igual"})
            Tocar(v->Tecla(f));
        EXPECT_EQ(v->TextoDisplay(), "5");
        QTest::keyClick(v, Qt::Key_Escape);
    });
    EXPECT_DOUBLE_EQ(Calculadora(3), 5);
    // An operation left pending waits for the next use: the calculator is only hidden.
    AlMostrar<TfGENECALC>([](TfGENECALC* v) {
        // "+" leaves Sumar pending with no second operand and "o" closes, so the display still
        // holds the 4 it was opened with.
        QTest::keyClicks(v, "+");
        QTest::keyClicks(v, "o");
    });
    EXPECT_DOUBLE_EQ(Calculadora(4), 4);
    AlMostrar<TfGENECALC>([](TfGENECALC* v) {
        // The addition begun in the previous showing is still there although the window was opened
        // on a new value, 7. "C" then puts the display at 0, and that is what closing returns.
        EXPECT_EQ(v->FuncionActual, "Sumar");
        QTest::keyClicks(v, "C");
        v->Close();
    });
    EXPECT_DOUBLE_EQ(Calculadora(7), 0);
}

// Opened on a value the calculator shows it with at most two decimals, as its results; closed
// without a key (Off, Escape, "o") it gives the value back as it came, every decimal kept; a
// key typed first gives what it shows.
TEST_F(VisoresHerramientas, CalculadoraSinTeclasDevuelveElValorIntacto)
{
    // This value only marks a row in the table. It is never sent as a key press: the lambda turns
    // it into a click on the "Apagar" panel.
    const Qt::Key kOff = Qt::Key_unknown; // the "Off" panel clicked
    // Typing goes on from the rounded text, not from the value behind it: 1.2345 shows "1,23", so
    // "9" makes "1,239" and gives 1.239, and "+1=" gives 1.23 + 1 = 2.23. With no key typed, even
    // -0.001, shown as "0", comes back unchanged.
    const struct {
        double valor;
        const char* pantalla;
        const char* teclas;
        Qt::Key cierre;
        double resultado;
    } casos[] = {
        {5, "5", "", kOff, 5},
        {12.25, "12,25", "", Qt::Key_Escape, 12.25},
        {1.2345, "1,23", "", Qt::Key_Escape, 1.2345},
        {1234.5678, "1234,57", "", Qt::Key_O, 1234.5678},
        {1234.5678, "1234,57", "", kOff, 1234.5678},
        {-0.001, "0", "", kOff, -0.001},
        {1.2345, "1,23", "9", kOff, 1.239},
        {1.2345, "1,23", "+1=", Qt::Key_Escape, 2.23},
    };
    for (const auto& c : casos) {
        // All the rows share one calculator, which is only hidden between uses, so an operation or
        // operand left by an earlier row or test is wiped before the next showing.
        TfGENECALC::Instancia()->FuncionActual.clear();
        TfGENECALC::Instancia()->DisplayCaptionAnt.clear();
        // The row is captured by reference, which holds because Calculadora runs this lambda and
        // returns within the same turn of the loop.
        AlMostrar<TfGENECALC>([&c, kOff](TfGENECALC* v) {
            EXPECT_EQ(v->TextoDisplay(), c.pantalla);
            QTest::keyClicks(v, c.teclas);
            if (c.cierre == kOff)
                Tocar(v->Tecla("Apagar"));
            else
                QTest::keyClick(v, c.cierre);
        });
        EXPECT_DOUBLE_EQ(Calculadora(c.valor), c.resultado) << c.pantalla << " " << c.teclas;
    }
}

// ---- keypad ----

TEST_F(VisoresHerramientas, TecladoEnCajaDeTexto)
{
    TForm ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* importe = new TEdit(&ventana);
    auto* siguiente = new TEdit(&ventana);
    capa->addWidget(importe);
    capa->addWidget(siguiente);
    ventana.show();
    // The keypad has no target of its own in this test: its keys end up in the box of the window
    // that holds the focus, so the focus is set before any key is touched.
    importe->setFocus();
    TfGENEKPAD teclado(&ventana, &ventana);
    teclado.show();
    for (const char* t : {"1", ",", "5", "*"})
        Tocar(teclado.Tecla(t));
    EXPECT_EQ(importe->text(), "1,5*");
    // Without a selection "Supr" removes the character before the cursor, turning "1,5*" into
    // "1,5" with the cursor at 3. With the whole text selected, as further down, it empties the
    // box.
    Tocar(teclado.Tecla("Supr"));
    EXPECT_EQ(importe->text(), "1,5");
    EXPECT_FALSE(importe->hasSelectedText());
    EXPECT_EQ(importe->cursorPosition(), 3);
    importe->selectAll();
    Tocar(teclado.Tecla("Supr"));
    EXPECT_EQ(importe->text(), "");
    Tocar(teclado.Tecla("Intro"));
    // focusWidget() of the window gives the child that would have the focus, so the check holds
    // even if the desktop has not made the window active.
    EXPECT_EQ(ventana.focusWidget(), siguiente);
}

TEST_F(VisoresHerramientas, TecladoEnColumnaDeReales)
{
    TMemoryDataSet datos;
    TMemoryDataSet::Standard(datos, 1);
    datos.Open();
    TDataSource fuente;
    fuente.SetDataSet(&datos);
    // Declared after the dataset and its source, so the window and the grid it owns are destroyed
    // before the objects the grid reads from.
    TForm ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* grid = new TDBGrid(&ventana);
    grid->SetDataSource(&fuente);
    capa->addWidget(grid);
    ventana.show();
    grid->setFocus();
    // The keypad writes to the selected column, so the test stops here if column 2 is not the
    // real-number field it is meant to exercise.
    grid->SetSelectedIndex(2);
    ASSERT_EQ(grid->SelectedField()->FieldName(), "IMPORTE");
    datos.Append();
    TfGENEKPAD teclado(&ventana, &ventana);
    teclado.show();
    // The keys build the value in the appended row: "1" gives 1, "," is only remembered in Coma
    // because a number cannot hold a trailing comma, "5" gives 1.5 and "2" gives 1.52. "Supr"
    // drops the last digit, back to 1.5.
    Tocar(teclado.Tecla("1"));
    Tocar(teclado.Tecla(","));
    // The comma waits for the next digit: the field is untouched.
    EXPECT_EQ(teclado.Coma, ",");
    EXPECT_DOUBLE_EQ(datos.FieldByName("IMPORTE")->AsFloat(), 1);
    Tocar(teclado.Tecla("5"));
    EXPECT_DOUBLE_EQ(datos.FieldByName("IMPORTE")->AsFloat(), 1.5);
    EXPECT_EQ(teclado.Coma, "");
    Tocar(teclado.Tecla("2"));
    EXPECT_DOUBLE_EQ(datos.FieldByName("IMPORTE")->AsFloat(), 1.52);
    Tocar(teclado.Tecla("Supr"));
    EXPECT_DOUBLE_EQ(datos.FieldByName("IMPORTE")->AsFloat(), 1.5);
    // Intro in the last column posts the new row, appends another and goes to the first column.
    datos.FieldByName("CODIGO")->SetAsInteger(2);
    Tocar(teclado.Tecla("Intro"));
    EXPECT_EQ(datos.State(), dsInsert);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    // The write log shows that the row with CODIGO 2 was really posted; the dsInsert state alone
    // could not tell it from the row appended afterwards.
    EXPECT_TRUE(datos.writes.contains("insert 2"));
    // Away from the last column Intro only moves one column to the right.
    Tocar(teclado.Tecla("Intro"));
    EXPECT_EQ(grid->SelectedIndex(), 1);
    // The second appended row is still being inserted and is dropped, so no edit is left open when
    // the grid and the dataset are destroyed.
    datos.Cancel();
}

// ---- detail viewer ----

TEST_F(VisoresHerramientas, DetallePlanoYHTML)
{
    // The rules are shared settings, and one of them turns HTML into plain text, so they are
    // emptied before checking which of the two controls is shown.
    ConfiguracionInicio().PolicyRules.clear();
    // Only blanks: nothing opens.
    QPointer<QTimer> nunca = AlMostrar<TfGENEDETA>([](TfGENEDETA* v) { v->Close(); });
    VisualizarDetalle("   \r\n  ", "Nada");
    // The action armed for the viewer that must not open is given up here, before another is armed
    // for the one that does.
    Descartar(nunca);

    AlMostrar<TfGENEDETA>([](TfGENEDETA* v) {
        EXPECT_EQ(v->Caption(), "Informe");
        EXPECT_TRUE(v->MemoDetalle->isVisible());
        EXPECT_FALSE(v->WebBrowserDetalle->isVisible());
        // The CR LF pair of the data counts as one line break in the memo, not two.
        EXPECT_EQ(v->MemoDetalle->toPlainText(), "Línea 1\nLínea 2");
        EXPECT_EQ(v->size(), QSize(500, 300));
        Pulsar(v->pbConforme);
    });
    VisualizarDetalle("Línea 1\r\nLínea 2", "Informe", "Formato=500,300");
    // A width alone keeps the height of the last showing.
    AlMostrar<TfGENEDETA>([](TfGENEDETA* v) {
        EXPECT_EQ(v->size(), QSize(640, 300));
        QTest::keyClick(v, Qt::Key_Escape);
    });
    VisualizarDetalle("Otro", "Informe", "Formato=640");

    AlMostrar<TfGENEDETA>([](TfGENEDETA* v) {
        EXPECT_TRUE(v->WebBrowserDetalle->isVisible());
        EXPECT_FALSE(v->MemoDetalle->isVisible());
        const QString texto = v->WebBrowserDetalle->toPlainText();
        EXPECT_TRUE(texto.contains("Factura 7 rechazada")) << qPrintable(texto);
        // A script that came in with the data is never run nor shown.
        EXPECT_FALSE(texto.contains("alert")) << qPrintable(texto);
        // The page reads at the size of the menus: zoom = menu font / 12.
        const double menu = QApplication::font("QMenu").pointSizeF();
        // With a menu font of 9 points the factor is 9 / 12 = 0.75, and the browser's own font
        // must then measure those same 9 points.
        EXPECT_DOUBLE_EQ(v->FactorZoom(), menu / 12);
        EXPECT_DOUBLE_EQ(v->WebBrowserDetalle->font().pointSizeF(), menu);
        Pulsar(v->pbConforme);
    });
    // Options come one to a line: "Interprete=HTML" chooses the browser control instead of the
    // memo, and "Formato" gives width and height.
    VisualizarDetalle("<html><body><p>Factura 7 rechazada</p>"
                      "<script>alert('x')</script></body></html>",
                      "Respuesta", "Interprete=HTML\r\nFormato=640,480");
}

TEST_F(VisoresHerramientas, DetalleHTMLComoTextoConLasReglasDeLaConfiguracion)
{
    // With this rule set, "Interprete=HTML" no longer brings up the browser: the markup is reduced
    // to text and shown in the memo. The setting is shared, so the test empties it again at the
    // end.
    ConfiguracionInicio().PolicyRules = "IgnoreTEdgeBrowser";
    AlMostrar<TfGENEDETA>([](TfGENEDETA* v) {
        EXPECT_TRUE(v->MemoDetalle->isVisible());
        EXPECT_FALSE(v->WebBrowserDetalle->isVisible());
        // The run of three <br> makes a single line break, so "Dos" comes straight after "Uno"
        // with no blank lines, and <hr> becomes a line of its own with 125 dashes.
        const QStringList lineas = v->MemoDetalle->toPlainText().split('\n');
        EXPECT_EQ(lineas.value(0), "Uno");
        EXPECT_EQ(lineas.value(1), "Dos");
        EXPECT_EQ(lineas.value(2), QString(125, '-'));
        EXPECT_EQ(lineas.value(3), "Tres");
        Pulsar(v->pbConforme);
    });
    VisualizarDetalle("Uno<br><br><br>Dos<hr>Tres", "Informe", "Interprete=HTML");
    ConfiguracionInicio().PolicyRules.clear();
}

TEST_F(VisoresHerramientas, DetalleImpresoEmpiezaPorElTituloEnMayusculas)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("detalle.pdf");
    int dialogos = 0;
    // This hook stands in for the printer dialog and is static, while the lambda refers to local
    // variables. It is therefore removed right after the second print, ahead of the ASSERT that
    // could leave the test early.
    TfGENEDETA::DialogoImpresora = [&](QPrinter& impresora) {
        ++dialogos;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(pdf);
        return dialogos > 1; // the first dialog is cancelled: nothing is printed
    };
    TfGENEDETA visor;
    // Preparar loads the text and the title without showing the window, and printing works from
    // there.
    visor.Preparar("Primera línea\r\nSegunda línea", "Informe de prueba", {});
    visor.Imprimir();
    EXPECT_FALSE(QFile::exists(pdf));
    visor.Imprimir();
    TfGENEDETA::DialogoImpresora = nullptr;
    // Blank lines between title and body are skipped, and each line is trimmed because the -layout
    // option keeps the page margins as spaces.
    const QStringList lineas = TextoPdf(pdf).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 3) << qPrintable(TextoPdf(pdf));
    EXPECT_EQ(lineas.at(0).trimmed(), "INFORME DE PRUEBA");
    EXPECT_EQ(lineas.at(1).trimmed(), "Primera línea");
    EXPECT_EQ(lineas.at(2).trimmed(), "Segunda línea");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// ---- text editor and option list ----

TEST_F(VisoresHerramientas, EditorDeTextosSoloRecuerdaElFormatoDelLlamador)
{
    QRect primera, segunda;
    AlMostrar<TfGENETEXT>([&](TfGENETEXT* v) {
        primera = v->geometry();
        // A loaded machine activates the window a little later: the focus follows it.
        (void)QTest::qWaitFor([v] { return QApplication::focusWidget() == v->pbAceptar; }, 60000);
        // The wait ends as soon as the button has the focus and its result is discarded; this
        // check is what reports a focus that never arrived.
        EXPECT_EQ(QApplication::focusWidget(), v->pbAceptar);
        // This geometry must not survive. The second call gives no "Formato", and its window has
        // to open at the caller's 100,100,400,300, not at 300,250,200,150.
        v->setGeometry(300, 250, 200, 150); // the user moves and sizes it
        Pulsar(v->pbCancelar);
    });
    EditarTexto("Titulo=Notas\r\nFormato=100,100,400,300", "uno");
    AlMostrar<TfGENETEXT>([&](TfGENETEXT* v) {
        segunda = v->geometry();
        Pulsar(v->pbCancelar);
    });
    EditarTexto("Titulo=Notas", "uno");
    EXPECT_EQ(primera, QRect(100, 100, 400, 300));
    EXPECT_EQ(segunda, primera);
}

TEST_F(VisoresHerramientas, SeleccionRestauraLaSeleccionInicial)
{
    AlMostrar<TfGENESELE>([](TfGENESELE* v) {
        EXPECT_EQ(v->SeleccionInicial, "'1''3'");
        // The selection is changed to A alone first, so that finding B and D again proves the
        // restore replaces the selection and does not just add to it.
        v->MarcarTodas(false);
        v->ListBox1->item(0)->setSelected(true);
        v->RestaurarSeleccionInicial();
        EXPECT_EQ(v->Seleccionadas(), QStringList({"B", "D"}));
        // A double click confirms the choice.
        const QRect celda = v->ListBox1->visualItemRect(v->ListBox1->item(3));
        QTest::mouseClick(v->ListBox1->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(v->ListBox1->viewport(), Qt::LeftButton, {}, celda.center());
        // If the double click did not confirm, the window would stay open and SeleccionOpciones
        // would never return, so the failure is noted and the window accepted by its button.
        if (v->ModalResult != mrOk) {
            ADD_FAILURE() << "the double click did not confirm";
            Pulsar(v->pbAceptar);
        }
    });
    // The click before the double click leaves line D alone selected.
    EXPECT_EQ(SeleccionOpciones("Modo=Multiple", "A\r\n*B\r\nC\r\n*D"), "D");
}

TEST_F(VisoresHerramientas, PosicionarPanelEnSuPadre)
{
    // The parent is 400 x 200 and the panel 100 x 50 at (20, 10). Centring gives (400 - 100) / 2 =
    // 150 and (200 - 50) / 2 = 75. "Derecha" leaves 4 pixels: 400 - 100 - 4 = 296.
    // "Expandir-Derecha" keeps the left edge and widens to 400 - 20 - 4 = 376. "Abajo" leaves no
    // margin, and an unknown position changes nothing.
    const struct {
        const char* posicion;
        QRect esperado;
    } casos[] = {
        {"Centro", QRect(150, 75, 100, 50)},          {"Centro-Horizontal", QRect(150, 10, 100, 50)},
        {"Centro-Vertical", QRect(20, 75, 100, 50)},  {"Derecha", QRect(296, 10, 100, 50)},
        {"Expandir-Derecha", QRect(20, 10, 376, 50)}, {"Abajo", QRect(20, 150, 100, 50)},
        {"Otra", QRect(20, 10, 100, 50)},
    };
    for (const auto& c : casos) {
        QWidget padre;
        padre.resize(400, 200);
        // The panel is declared after its parent so that it is destroyed first and detaches
        // itself; the other way round the parent would delete an object that lives on the stack.
        QWidget panel(&padre);
        panel.setGeometry(20, 10, 100, 50);
        PosicionarPanel(&panel, c.posicion);
        EXPECT_EQ(panel.geometry(), c.esperado) << c.posicion;
    }
}

// ---- routines of the text-field viewer's module ----

TEST_F(VisoresHerramientas, ElementosDeTextoYDeLista)
{
    // Elements count from zero and an empty separator stands for "|". An index past the end gives
    // an empty text, and so does an empty element, which still counts: element 1 of "a||c" is "",
    // not "c".
    const struct {
        int n;
        const char* texto;
        const char* separador;
        const char* esperado;
    } casos[] = {
        {0, "a|b", "", "a"},   {1, "a|b", "", "b"},    {2, "a|b", "", ""},
        {1, "a;b;c", ";", "b"}, {1, "a||c", "", ""},    {0, "", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ElementoDeTexto(c.n, c.texto, c.separador), c.esperado) << c.texto << c.n;
    QStringList lineas{"A=1", "", "B=2=3", "", "C"};
    EXPECT_EQ(ElementoDeLinea(lineas, 2, 1, "="), "2");
    EliminarLineasVacias(lineas);
    EXPECT_EQ(lineas, QStringList({"A=1", "B=2=3", "C"}));
    // The name is what comes before the first "=", and a line without one, like "C", is a name as
    // a whole.
    EXPECT_EQ(NombresListaValores(lineas), "A,B,C");
}

TEST_F(VisoresHerramientas, CamposDeLasColumnasDeUnaRejilla)
{
    TMemoryDataSet datos;
    TMemoryDataSet::Standard(datos, 1);
    datos.Open();
    TDataSource fuente;
    fuente.SetDataSet(&datos);
    TDBGrid grid;
    grid.SetDataSource(&fuente);
    // The columns are in a different order from the fields, so the list must follow the grid, and
    // SINCAMPO names a field the dataset does not have.
    for (const char* nombre : {"NOMBRE", "CODIGO", "SINCAMPO"})
        grid.Columns.Add()->FieldName = nombre;
    grid.LayoutChanged();
    // The last column has no field: the list ends with a comma.
    EXPECT_EQ(ListaCamposGrid(&grid), "NOMBRE,CODIGO,");
    grid.Columns.Delete(2);
    grid.LayoutChanged();
    EXPECT_EQ(ListaCamposGrid(&grid), "NOMBRE,CODIGO");
    // The column is found whatever the case of the name. IMPORTE exists in the dataset but no
    // column shows it, so looking for it gives null.
    EXPECT_EQ(CampoColumnaGrid(&grid, "codigo"), datos.FieldByName("CODIGO"));
    EXPECT_EQ(CampoColumnaGrid(&grid, "IMPORTE"), nullptr);
}

// The list exchanger and the option search, driven through their framework calls as a user
// would: select, click, type, press keys, and read what comes back.
#include "DialogosTestSupport.h"

#include "core/dialogs/DialogosListas.h"
#include "core/dialogs/TfGENEBOPC.h"
#include "core/dialogs/TfGENEXLIS.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QListWidget>
#include <memory>

namespace
{

// Both dialogs keep their last size in static members, which outlive a dialog and so a test. The
// fixture puts them back to a known start, so no test's expected size depends on which test ran
// before it.
class DialogosListas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Zero stands for "no size remembered". The search test without "Formato=" relies on it to
        // get the default 400 by 600.
        TfGENEXLIS::Ancho = TfGENEXLIS::Alto = 0;
        TfGENEBOPC::Ancho = TfGENEBOPC::Alto = 0;
    }
    // VentanaPrincipal is a plain pointer, and the test that sets it owns the window in a local
    // that is destroyed when the test body ends. Clearing it here keeps the next test from reading
    // a dead window.
    void TearDown() override { EntornoVentanas().VentanaPrincipal = nullptr; }
};

// Each text must be present in the list, because first() has no valid result when findItems
// returns nothing. Where a text is repeated, only the first match is selected.
void Seleccionar(QListWidget* lista, const QStringList& textos)
{
    lista->clearSelection();
    for (const QString& t : textos)
        lista->findItems(t, Qt::MatchExactly).first()->setSelected(true);
}

// Keys and focus changes reach a window only once it is the active one.
void Activar(QWidget* ventana)
{
    ventana->activateWindow();
    // The wait ends as soon as the window is active; 60000 ms is only the ceiling. ASSERT_TRUE
    // needs a function returning void, and a failure leaves this helper alone, not the handler
    // that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana, 60000));
}

QStringList Lineas(const QListWidget* lista)
{
    return TfGENEXLIS::Lineas(lista);
}

// Options travel as one string of Name=value lines separated by CR LF.
const QString kFavoritos = QStringLiteral("Titulo=Configuración de Favoritos\r\n"
                                          "TituloListaA=Programas Disponibles\r\n"
                                          "TituloListaB=Favoritos\r\nComportamiento=Modo1");

} // namespace

TEST_F(DialogosListas, IntercambioMuestraTitulosYListasOrdenadas)
{
    // The handler has to be in place before IntercambiarListas, which does not return until the
    // dialog closes. For the same reason the handler must end by pressing a button that closes it.
    AlMostrar<TfGENEXLIS>([](TfGENEXLIS* v) {
        EXPECT_EQ(v->Caption(), "Configuración de Favoritos");
        EXPECT_EQ(v->TituloListaA->Caption(), "Programas Disponibles");
        EXPECT_EQ(v->TituloListaB->Caption(), "Favoritos");
        EXPECT_EQ(Lineas(v->ListaA), QStringList({"a", "b", "c"}));
        EXPECT_EQ(Lineas(v->ListaB), QStringList({"x"}));
        EXPECT_EQ(v->pb_AListaB->toolTip(), "Pasar los elementos seleccionados en la lista "
                                            "Programas Disponibles a la lista Favoritos");
        EXPECT_EQ(v->focusWidget(), v->pbAceptar);
        Pulsar(v->pbCancelar);
    });
    QStringList a{"c", "a", "b"}, b{"x"};
    // After a cancel the caller's list still reads c, a, b, although the dialog showed a, b, c:
    // the sorting stays inside the dialog.
    EXPECT_FALSE(IntercambiarListas(kFavoritos, a, b));
    EXPECT_EQ(a, QStringList({"c", "a", "b"}));
    EXPECT_EQ(b, QStringList({"x"}));
}

// Each case works on a dialog that is never shown, pressing its buttons directly. Moving b and c
// out of a, b, c, d selects d, the line that followed them. Moving c out of a, b, c leaves nothing
// after it, so the new last line, b, is selected.
TEST_F(DialogosListas, PasarSeleccionadosEnAmbosSentidos)
{
    struct Caso {
        const char* nombre;
        QStringList a, b, seleccion;
        bool haciaB;
        QStringList aFinal, bFinal, seleccionFinal;
    };
    const Caso casos[] = {
        {"moved to B, next line selected",
         {"a", "b", "c", "d"},
         {},
         {"b", "c"},
         true,
         {"a", "d"},
         {"b", "c"},
         {"d"}},
        {"last lines moved, the new last selected",
         {"a", "b", "c"},
         {},
         {"c"},
         true,
         {"a", "b"},
         {"c"},
         {"b"}},
        {"already in B: only removed from A", {"a", "b"}, {"b"}, {"b"}, true, {"a"}, {"b"}, {"a"}},
        {"back to A", {"a"}, {"m", "n", "o"}, {"m", "o"}, false, {"a", "m", "o"}, {"n"}, {"n"}},
        {"source emptied: nothing to select", {"a"}, {}, {"a"}, true, {}, {"a"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TfGENEXLIS v;
        TfGENEXLIS::Rellenar(v.ListaA, c.a);
        TfGENEXLIS::Rellenar(v.ListaB, c.b);
        // The selection is checked in the list the lines left, not in the one that received them,
        // so the user can go on moving lines from there.
        QListWidget* origen = c.haciaB ? v.ListaA : v.ListaB;
        Seleccionar(origen, c.seleccion);
        Pulsar(c.haciaB ? v.pb_AListaB : v.pb_AListaA);
        EXPECT_EQ(Lineas(v.ListaA), c.aFinal);
        EXPECT_EQ(Lineas(v.ListaB), c.bFinal);
        QStringList seleccion;
        for (QListWidgetItem* item : origen->selectedItems())
            seleccion << item->text();
        EXPECT_EQ(seleccion, c.seleccionFinal);
    }
}

// Moving everything differs from moving a selection: there, a line already in the target is not
// added again, while here both copies of "b" are kept and both travel back.
TEST_F(DialogosListas, PasarTodosAdmiteDuplicados)
{
    TfGENEXLIS v;
    TfGENEXLIS::Rellenar(v.ListaA, {"b", "a"});
    TfGENEXLIS::Rellenar(v.ListaB, {"b", "z"});
    Pulsar(v.pb_AListaBTodo);
    EXPECT_TRUE(Lineas(v.ListaA).isEmpty());
    EXPECT_EQ(Lineas(v.ListaB), QStringList({"a", "b", "b", "z"}));
    EXPECT_EQ(v.ListaB->currentRow(), 0);
    Pulsar(v.pb_AListaATodo);
    EXPECT_EQ(Lineas(v.ListaA), QStringList({"a", "b", "b", "z"}));
    EXPECT_TRUE(Lineas(v.ListaB).isEmpty());
}

// Accepting is what writes the dialog's lists back to the caller's, in sorted order, and makes the
// call return true.
TEST_F(DialogosListas, AceptarDevuelveLasListasCambiadas)
{
    AlMostrar<TfGENEXLIS>([](TfGENEXLIS* v) {
        Seleccionar(v->ListaA, {"Ventas"});
        Pulsar(v->pb_AListaB);
        Pulsar(v->pbAceptar);
    });
    QStringList a{"Compras", "Ventas"}, b{"Almacén"};
    EXPECT_TRUE(IntercambiarListas(kFavoritos, a, b));
    EXPECT_EQ(a, QStringList({"Compras"}));
    EXPECT_EQ(b, QStringList({"Almacén", "Ventas"}));
}

// All lines are moved before Escape, yet the caller's lists come back untouched, so moves change
// only the dialog's own lists. The key goes to a list, so Escape must work from a child control
// too.
TEST_F(DialogosListas, EscapeCancelaElIntercambio)
{
    AlMostrar<TfGENEXLIS>([](TfGENEXLIS* v) {
        Activar(v);
        Pulsar(v->pb_AListaBTodo);
        QTest::keyClick(v->ListaB, Qt::Key_Escape);
    });
    QStringList a{"a"}, b;
    EXPECT_FALSE(IntercambiarListas({}, a, b));
    EXPECT_EQ(a, QStringList({"a"}));
    EXPECT_TRUE(b.isEmpty());
}

// Width and height are read separately. In "x,450" the width is not a number, so 700 stays from
// the previous dialog while the height becomes 450. Sizes in "Formato=" are given before scaling.
TEST_F(DialogosListas, FormatoFijaElTamanoYSeRecuerda)
{
    auto principal = std::make_unique<QWidget>();
    principal->resize(1200, 900);
    EntornoVentanas().VentanaPrincipal = principal.get();
    QSize vista;
    // The size is copied out while the dialog is still up, as the checks run after the call has
    // returned.
    auto medir = [&vista](TfGENEXLIS* v) {
        vista = v->size();
        Pulsar(v->pbCancelar);
    };
    QStringList a, b;
    AlMostrar<TfGENEXLIS>(medir);
    IntercambiarListas("Formato=700,500", a, b);
    EXPECT_EQ(vista, QSize(ScaleValue(700), ScaleValue(500)));
    AlMostrar<TfGENEXLIS>(medir);
    IntercambiarListas("Formato=x,450", a, b);
    EXPECT_EQ(vista, QSize(ScaleValue(700), ScaleValue(450)));
    // Taller than the main window: cut to its height less the margin.
    AlMostrar<TfGENEXLIS>(medir);
    IntercambiarListas("Formato=600,2000", a, b);
    EXPECT_EQ(vista.height(), 900 - ScaleValue(20));
}

TEST_F(DialogosListas, BusquedaSinFormatoUsaElTamanoPorDefecto)
{
    QSize vista;
    QString titulo;
    AlMostrar<TfGENEBOPC>([&](TfGENEBOPC* v) {
        vista = v->size();
        titulo = v->Caption();
        EXPECT_EQ(v->focusWidget(), v->EditBuscar);
        Pulsar(v->pbCancelar);
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion("Titulo=Buscar opción", {"a"}), "");
    EXPECT_EQ(vista, QSize(ScaleValue(400), ScaleValue(600)));
    EXPECT_EQ(titulo, "Buscar opción");
    // The size of the last "Formato=" stays for the next search without one.
    AlMostrar<TfGENEBOPC>([&](TfGENEBOPC* v) {
        vista = v->size();
        Pulsar(v->pbCancelar);
    });
    // This dialog is cancelled as well, and its size is still the one the next search gets.
    BuscarYSeleccionarOpcion("Formato=300,350", {"a"});
    AlMostrar<TfGENEBOPC>([&](TfGENEBOPC* v) {
        vista = v->size();
        Pulsar(v->pbCancelar);
    });
    BuscarYSeleccionarOpcion({}, {"a"});
    EXPECT_EQ(vista, QSize(ScaleValue(300), ScaleValue(350)));
}

// The text is looked for anywhere in an option: "CLI" finds "Pedidos de clientes" as well as
// "Clientes".
TEST_F(DialogosListas, TeclearFiltraIgnorandoMayusculasAZ)
{
    struct Caso {
        const char* buscado;
        QStringList visibles;
    };
    const Caso casos[] = {
        {"", {"Clientes", "Facturas", "Pedidos de clientes", "ÁREAS"}},
        {"CLI", {"Clientes", "Pedidos de clientes"}},
        {"fAC", {"Facturas"}},
        // Only A to Z are folded: an accented capital is not its small letter.
        {"áreas", {}},
        {"Áreas", {"ÁREAS"}},
        {"zzz", {}},
    };
    TfGENEBOPC v;
    v.ListaInicial = QStringList{"Facturas", "Pedidos de clientes", "Clientes", "ÁREAS"};
    // The first case types nothing into a box that is already empty, so the list it checks is
    // built by this direct call.
    v.EditBuscarChange(&v);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.buscado);
        v.EditBuscar->clear();
        // The test keyboard has no accented keys: such text is inserted as typed.
        const QString texto = QString::fromUtf8(c.buscado);
        for (const QChar ch : texto)
            if (ch.unicode() < 128)
                QTest::keyClick(v.EditBuscar, ch.toLatin1());
            else
                v.EditBuscar->insert(QString(ch));
        QStringList visibles = TfGENEXLIS::Lineas(v.ListaOpciones);
        QStringList esperados = c.visibles;
        // Only the expected lines are sorted. The visible ones are compared as they stand, which
        // also tests the order in the dialog.
        esperados.sort();
        EXPECT_EQ(visibles, esperados);
    }
}

// Typing "cli" leaves "Clientes" and "Pedidos de clientes". The first Down moves the focus to the
// list and makes its first line current, the second goes to the next line, and Return chooses it.
TEST_F(DialogosListas, EnterEnLaListaElige)
{
    AlMostrar<TfGENEBOPC>([](TfGENEBOPC* v) {
        Activar(v);
        QTest::keyClicks(v->EditBuscar, "cli");
        QTest::keyClick(v->EditBuscar, Qt::Key_Down);
        EXPECT_EQ(v->focusWidget(), v->ListaOpciones);
        ASSERT_NE(v->ListaOpciones->currentItem(), nullptr);
        EXPECT_EQ(v->ListaOpciones->currentItem()->text(), "Clientes");
        QTest::keyClick(v->ListaOpciones, Qt::Key_Down);
        QTest::keyClick(v->ListaOpciones, Qt::Key_Return);
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion({}, {"Facturas", "Pedidos de clientes", "Clientes"}),
              "Pedidos de clientes");
}

// An empty result is also what a cancelled search gives, so the test reads ModalResult to tell
// that Return accepted the dialog.
TEST_F(DialogosListas, EnterEnUnaListaVaciaAceptaSinResultado)
{
    int resultado = mrNone;
    AlMostrar<TfGENEBOPC>([&](TfGENEBOPC* v) {
        Activar(v);
        QTest::keyClicks(v->EditBuscar, "nada");
        QTest::keyClick(v->EditBuscar, Qt::Key_Down);
        QTest::keyClick(v->ListaOpciones, Qt::Key_Return);
        resultado = v->ModalResult;
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion({}, {"Facturas"}), "");
    EXPECT_EQ(resultado, mrOk);
}

TEST_F(DialogosListas, ClicEnUnaLineaElige)
{
    AlMostrar<TfGENEBOPC>([](TfGENEBOPC* v) {
        Activar(v);
        QListWidget* lista = v->ListaOpciones;
        // Options are shown sorted, so row 1 is "b" though it was passed first. The rectangle is
        // in viewport coordinates, which is why the click goes to the viewport and not to the
        // list.
        const QRect linea = lista->visualItemRect(lista->item(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linea.center());
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion({}, {"b", "a", "c"}), "b");
}

TEST_F(DialogosListas, DobleClicElige)
{
    AlMostrar<TfGENEBOPC>([](TfGENEBOPC* v) {
        Activar(v);
        QListWidget* lista = v->ListaOpciones;
        const QRect linea = lista->visualItemRect(lista->item(2));
        // A double click as the window system delivers it: press, release, double click,
        // release; the first release chooses and the rest must do no harm.
        QWidget* vista = lista->viewport();
        QTest::mousePress(vista, Qt::LeftButton, {}, linea.center());
        QTest::mouseRelease(vista, Qt::LeftButton, {}, linea.center());
        QTest::mouseDClick(vista, Qt::LeftButton, {}, linea.center());
        QTest::mouseRelease(vista, Qt::LeftButton, {}, linea.center());
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion({}, {"b", "a", "c"}), "c");
}

// The typed "a" matches an option exactly, and Escape still returns an empty string: neither the
// text nor the match is taken as a choice.
TEST_F(DialogosListas, EscapeCancelaLaBusqueda)
{
    AlMostrar<TfGENEBOPC>([](TfGENEBOPC* v) {
        Activar(v);
        QTest::keyClicks(v->EditBuscar, "a");
        QTest::keyClick(v->EditBuscar, Qt::Key_Escape);
    });
    EXPECT_EQ(BuscarYSeleccionarOpcion({}, {"a"}), "");
}

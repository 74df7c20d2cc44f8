/*
 * Drives the message window, the message state behind it, the progress window and the status bar.
 * Show returns only once its window is answered, so a test hands CuandoAparezca a callback first;
 * the callback copies what it needs into locals, then presses a button or closes the window, and
 * the checks run after Show. The Mensajeria tests put a recording sink in place of the window.
 * Several tests change state that outlives them (the TMensajeria and TProgreso instances, the
 * static keypad hooks, ListadoCancelado) and restore it before they end.
 */
#include "platform/ui/DialogoMensajes.h"
#include "UiPrueba.h"
#include "platform/ui/Controles.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace
{
// The message window answered by a timer that presses a button or closes it.
TEST(DialogoMensajes, AnswersFollowTheButtonPressedOrTheClose)
{
    struct Caso {
        const char* kind;
        const char* porDefecto;
        const char* accion; // a button's name, "cerrar", or "escribir" (type and accept)
        const char* respuesta;
        const char* titulo;
        const char* enfocado;
    };
    // Closing is the negative answer: NO for a confirmation even when SI is the default, and an
    // empty text for a prompt that held "previo". With no default a confirmation focuses pbNO, the
    // same as with an explicit NO.
    const Caso casos[] = {
        {"C", "SI", "pbSI", "SI", "Confirmar", "pbSI"},
        {"C", "NO", "pbNO", "NO", "Confirmar", "pbNO"},
        {"C", "", "pbSI", "SI", "Confirmar", "pbNO"},
        {"C", "SI", "cerrar", "NO", "Confirmar", "pbSI"},
        {"P", "previo", "escribir", "previo nuevo", "Pregunta", "EditRespuesta"},
        {"P", "previo", "cerrar", "", "Pregunta", "EditRespuesta"},
        {"I", "", "pbAceptar", "", "Información", "pbAceptar"},
        {"A", "", "pbAceptar", "", "Advertencia", "pbAceptar"},
        {"E", "", "cerrar", "", "Error", "pbAceptar"},
    };
    TDialogMessageSink sink;
    for (const Caso& c : casos) {
        QString titulo, enfocado;
        // The callback captures locals of this iteration by reference, which holds because it runs
        // inside the Show call below.
        CuandoAparezca("fGENEMENS", [&](QWidget* w) {
            auto* dialogo = static_cast<QDialog*>(w);
            titulo = dialogo->windowTitle();
            // QApplication::focusWidget() is null while no window of the application is active;
            // the dialog's own focusWidget() then tells which child would receive the focus.
            enfocado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                   : dialogo->focusWidget()->objectName();
            const QString accion = c.accion;
            if (accion == "cerrar") {
                dialogo->close();
            } else if (accion == "escribir") {
                auto* campo = dialogo->findChild<QLineEdit*>("EditRespuesta");
                // End puts the cursor after the proposed text, so " nuevo" is appended and the
                // answer is "previo nuevo" wherever the cursor started.
                QTest::keyClick(campo, Qt::Key_End);
                QTest::keyClicks(campo, " nuevo");
                dialogo->findChild<QPushButton*>("pbAceptar")->click();
            } else {
                dialogo->findChild<QPushButton*>(accion)->click();
            }
        });
        EXPECT_EQ(sink.Show(c.kind, "Texto", c.porDefecto, false), c.respuesta)
            << c.kind << " " << c.accion;
        EXPECT_EQ(titulo, c.titulo);
        EXPECT_EQ(enfocado, c.enfocado) << c.kind << " " << c.porDefecto;
    }
}

TEST(DialogoMensajes, PromptMaskingAndSelectionMarkers)
{
    TDialogMessageSink sink;
    struct Caso {
        const char* inicial;
        bool masked;
        const char* texto;
        const char* seleccion;
        bool oculto;
    };
    // An initial text of "Password" is a request to hide the field, not a value: the field comes
    // up empty and hidden although masked is false. With masked true the text is kept and only
    // hidden. The two markers are removed and what lies between them is selected, so "Serie
    // :SelStart:A:SelEnd:/2024" shows "Serie A/2024" with "A" selected.
    const Caso casos[] = {
        {"Password", false, "", "", true},
        {"secreto", true, "secreto", "", true},
        {"sin marcas", false, "sin marcas", "", false},
        {"Serie :SelStart:A:SelEnd:/2024", false, "Serie A/2024", "A", false},
    };
    for (const Caso& c : casos) {
        QString texto, seleccion;
        bool oculto = false;
        CuandoAparezca("fGENEMENS", [&](QWidget* w) {
            auto* campo = w->findChild<QLineEdit*>("EditRespuesta");
            texto = campo->text();
            seleccion = campo->selectedText();
            oculto = campo->echoMode() == QLineEdit::Password;
            w->findChild<QPushButton*>("pbAceptar")->click();
        });
        // Accepting without typing returns the text as the field holds it, so neither the markers
        // nor the word "Password" reach the caller.
        EXPECT_EQ(sink.Show("P", "Clave", c.inicial, c.masked), c.texto);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(seleccion, c.seleccion);
        EXPECT_EQ(oculto, c.oculto);
    }
}

// Only a prompt shows the answer panel, and only a prompt asks for the keypad beside it.
TEST(DialogoMensajes, PromptIsTallerByTheAnswerPanelAndAsksForTheKeypad)
{
    TDialogMessageSink sink;
    QStringList pedidos;
    int cerrados = 0;
    // The hooks are static members and outlive this test, while the lambdas refer to its locals;
    // both are reset to nullptr right after the loop for that reason.
    TDialogMessageSink::ActivarKeyPad = [&](QWidget* d, const QString& o) {
        pedidos << d->objectName() + " " + o;
    };
    TDialogMessageSink::DesactivarKeyPad = [&] { ++cerrados; };
    QMap<QString, int> altos;
    QMap<QString, QString> imagenes;
    for (const char* kind : {"I", "A", "E", "C", "P"}) {
        CuandoAparezca("fGENEMENS", [&, kind](QWidget* w) {
            altos[kind] = w->height();
            // Only icons that exist in the window are recorded, and the last one found in this
            // order wins.
            for (const char* imagen : {"ImagenInformacion", "ImagenExclamacion", "ImagenError",
                                       "ImagenInterrogacion"})
                if (w->findChild<QWidget*>(imagen))
                    imagenes[kind] = imagen;
            w->close();
        });
        sink.Show(kind, "Texto", {}, false);
    }
    TDialogMessageSink::ActivarKeyPad = nullptr;
    TDialogMessageSink::DesactivarKeyPad = nullptr;
    // All five windows show the same short text, so the difference in height comes from the answer
    // panel and has to equal the constant for each of the other kinds.
    for (const char* kind : {"I", "A", "E", "C"})
        EXPECT_EQ(altos["P"] - altos[kind], TDialogMessageSink::kAltoRespuesta) << kind;
    EXPECT_EQ(imagenes["I"], "ImagenInformacion");
    EXPECT_EQ(imagenes["A"], "ImagenExclamacion");
    EXPECT_EQ(imagenes["E"], "ImagenError");
    EXPECT_EQ(imagenes["C"], "ImagenInterrogacion");
    // Five windows were opened, yet there is one request and one release. The release comes even
    // though the prompt was closed rather than accepted.
    EXPECT_EQ(pedidos, QStringList({"fGENEMENS Posicion=Derecha"}));
    EXPECT_EQ(cerrados, 1);
}

// Message state of the non-window side, as the dialog sees it.
class Mensajeria : public ::testing::Test
{
protected:
    // The messenger is a single instance shared with other tests, and from here on it holds a
    // pointer to this fixture's sink and a hook that captures this fixture.
    void SetUp() override
    {
        auto& m = TMensajeria::Instance();
        m.SetSink(&sink);
        m.SetTerminationHook([this] { ++terminaciones; });
    }
    // Undoes SetUp and whatever a test left set. The sink and the hook must be detached here,
    // because the fixture is destroyed right afterwards while the messenger lives on.
    void TearDown() override
    {
        auto& m = TMensajeria::Instance();
        m.InicializarListaMensajes("OFF");
        m.SetGradoSilencioProceso("");
        m.SetSink(nullptr);
        m.SetTerminationHook({});
    }
    THeadlessMessageSink sink;
    // Counts the calls to the termination hook, that is, the errors that would end the program.
    int terminaciones = 0;
};

TEST_F(Mensajeria, LibraryTextsMarkedForTranslationComeInSpanish)
{
    // The name in quotes is carried over into the Spanish text, and a text without the marker
    // stays as it is. When the marker is not at the start, the ten characters cut are still the
    // first ten, the length of "TRADUCIR: ": "Error grave. TRADUCIR: ..." loses "Error grav" and
    // begins with "e. ".
    const std::pair<const char*, const char*> casos[] = {
        {"TRADUCIR: Field 'CODIGO' not found", "El campo 'CODIGO' no está definido."},
        {"TRADUCIR: Field 'X' is not of the expected type",
         "El campo 'X' no es del tipo adecuado."},
        {"TRADUCIR: Index is out of date", "El índice no está actualizado."},
        {"TRADUCIR: At beginning of table", "Al principio de la tabla."},
        {"TRADUCIR: Some internal limit was reached",
         "¡Se ha producido un error de límite interno!. Cierre alguna aplicación e inténtelo de "
         "nuevo."},
        {"Error grave. TRADUCIR: Field 'A' not found",
         "e. TRADUCIR: El campo 'A' no está definido."},
        {"Sin marca: Field 'A' not found", "Sin marca: Field 'A' not found"},
    };
    for (const auto& [texto, esperado] : casos) {
        sink.Clear();
        TMensajeria::Instance().Mostrar("I", texto);
        ASSERT_EQ(sink.Shown().size(), 1);
        EXPECT_EQ(sink.Shown().at(0).text, esperado) << texto;
    }
}

TEST_F(Mensajeria, CollectingHoldsErrorsWithoutEndingAndSwitchingEmptiesTheList)
{
    auto& m = TMensajeria::Instance();
    // From here until "OFF", an error and a notice are added to ListaMensajes, each followed by CR
    // LF. The question is left out of the list and still gets its answer, the default "SI", and
    // the sink records one message out of the three.
    m.InicializarListaMensajes("ON");
    m.Mostrar("E", "fallo");
    m.Mostrar("I", "aviso");
    EXPECT_EQ(m.Mostrar("C", "¿seguir?", "SI"), "SI");
    EXPECT_EQ(terminaciones, 0);
    EXPECT_EQ(m.ListaMensajes, "fallo\r\naviso\r\n");
    ASSERT_EQ(sink.Shown().size(), 1);
    m.InicializarListaMensajes("OFF");
    EXPECT_EQ(m.ListaMensajes, "");
    // The same error that was only collected above now reaches the termination hook, taking the
    // count from 0 to 1.
    m.Mostrar("E", "fallo");
    EXPECT_EQ(terminaciones, 1);
}

TEST_F(Mensajeria, ShowMessageHonoursOnlyTheGradeSilencioso)
{
    auto& m = TMensajeria::Instance();
    // Under this grade each text is appended to MensajeProceso with CR LF in front of it, so two
    // messages give "\r\nuno\r\ndos" and nothing reaches the sink.
    m.SetGradoSilencioProceso("Silencioso");
    ShowMessage("uno");
    ShowMessage("dos");
    EXPECT_EQ(m.MensajeProceso, "\r\nuno\r\ndos");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // One letter makes the difference: "Silenciosa" silences the Escape question tested further
    // down, but ShowMessage still shows its text under it. Setting a grade also empties
    // MensajeProceso.
    m.SetGradoSilencioProceso("Silenciosa", "opciones");
    EXPECT_EQ(m.MensajeProceso, "");
    ShowMessage("tres");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().at(0).text, "tres");
}

TEST(Progreso, OpensUpdatesAndClosesWithTheMdiChildrenDisabledMeanwhile)
{
    QWidget principal;
    principal.resize(800, 600);
    auto* area = new QMdiArea(&principal);
    area->resize(800, 600);
    ASSERT_TRUE(MostrarActiva(&principal));
    auto* a = new TForm;
    auto* b = new TForm;
    MostrarComoHijoMDI(area, a);
    MostrarComoHijoMDI(area, b);
    // Sub-windows are listed in creation order, so this makes a the active child although b was
    // shown last. The progress must give the activation back to a when it closes.
    area->setActiveSubWindow(area->subWindowList().first());
    auto& progreso = TProgreso::Instance();
    progreso.SetAreaMDI(area);

    progreso.MensajeProgreso("", "", "nada abierto"); // harmless
    progreso.MensajeProgreso("ON", "Facturación", "Preparando");
    // The pointer is only good until the "OFF" call; after that Ventana() answers null and this
    // variable must not be used.
    TVentanaProgreso* ventana = progreso.Ventana();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->Caption(), "Facturación");
    EXPECT_EQ(ventana->EditProgreso()->text(), "Preparando");
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_GE(ventana->width(), 330);
    EXPECT_EQ(ventana->height(), 78);
    for (QMdiSubWindow* sub : area->subWindowList())
        EXPECT_FALSE(sub->isEnabled());

    const QString largo(80, QLatin1Char('x'));
    // An empty first argument changes the text of the window already open. The window widens to
    // fit it: at least the width of the 80 characters plus 40 pixels.
    progreso.MensajeProgreso("", "", largo);
    EXPECT_EQ(ventana->EditProgreso()->text(), largo);
    EXPECT_GE(ventana->width(),
              ventana->EditProgreso()->fontMetrics().horizontalAdvance(largo) + 40);

    progreso.MensajeProgreso("OFF", "", "");
    EXPECT_EQ(progreso.Ventana(), nullptr);
    for (QMdiSubWindow* sub : area->subWindowList())
        EXPECT_TRUE(sub->isEnabled());
    EXPECT_EQ(FormularioActivo(area), a);
    progreso.MensajeProgreso("OFF", "", ""); // nothing open: only processes events
    // The progress instance outlives this test, so it has to forget the area before principal
    // destroys it.
    progreso.SetAreaMDI(nullptr);
}

// The main window (and its MDI area) may go while the progress still knows the area: the
// progress window then opens on its own, and closes without touching the area that is gone.
TEST(Progreso, OpensOnItsOwnOnceTheMdiAreaIsDestroyed)
{
    auto& progreso = TProgreso::Instance();
    {
        // The inner block destroys principal, and with it the area, without telling progreso
        // first.
        QWidget principal;
        auto* area = new QMdiArea(&principal);
        MostrarComoHijoMDI(area, new TForm);
        ASSERT_TRUE(MostrarActiva(&principal));
        progreso.SetAreaMDI(area);
    }
    QApplication::processEvents();
    progreso.MensajeProgreso("ON", "Listado", "Preparando");
    TVentanaProgreso* ventana = progreso.Ventana();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    // A null parent shows that the window opened as a top-level one, not under the destroyed area.
    EXPECT_EQ(ventana->parentWidget(), nullptr);
    progreso.MensajeProgreso("OFF", "", "");
    EXPECT_EQ(progreso.Ventana(), nullptr);
    progreso.SetAreaMDI(nullptr);
}

// Escape asks whether the listing goes on: "SI" clears an earlier cancel request, "NO" sets it,
// and a silent run answers the default "NO".
TEST_F(Mensajeria, EscapeOnTheProgressAsksAndSetsTheListingCancelFlag)
{
    struct Caso {
        bool antes;
        const char* respuesta; // nullptr: silent run
        bool despues;
    };
    // Each row starts with the flag at the opposite of the expected value, so a handler that left
    // it alone would fail.
    const Caso casos[] = {{true, "SI", false}, {false, "NO", true}, {false, nullptr, true}};
    // The window is created directly, without TProgreso, since the window itself handles Escape.
    TVentanaProgreso ventana;
    ventana.show();
    for (const Caso& c : casos) {
        ListadoCancelado = c.antes;
        sink.Clear();
        TMensajeria::Instance().SetGradoSilencioProceso(c.respuesta ? "" : "Silenciosa");
        // A scripted answer is supplied only when the question will reach the sink; in the silent
        // run the sink must record nothing.
        sink.Script(c.respuesta ? QStringList{c.respuesta} : QStringList{});
        QTest::keyClick(&ventana, Qt::Key_Escape);
        EXPECT_EQ(ListadoCancelado, c.despues) << (c.respuesta ? c.respuesta : "silencio");
        EXPECT_EQ(sink.Shown().size(), c.respuesta ? 1 : 0);
        if (c.respuesta && !sink.Shown().isEmpty()) {
            EXPECT_EQ(sink.Shown().at(0).text, "El listado será cancelado a continuación. "
                                               "¿Desea continuar con el listado?");
        }
    }
    // The flag is a global that TearDown does not reset, and the last row leaves it true.
    ListadoCancelado = false;
}

TEST(StatusBar, MessagesGoToTheSimpleTextOrToOnePanelPerPart)
{
    TStatusBar bar;
    const auto traducir = [](const QString& t, const QStringList& v) {
        return "[" + t + (v.isEmpty() ? "" : ":" + v.join(",")) + "]";
    };
    struct Caso {
        const char* mensaje;
        const char* opciones;
        QStringList paneles;
    };
    // An empty second part ends the list, so "Tres" gets no panel, whereas an empty first part
    // keeps its own. The empty message leaves one blank panel and not "[:7]", so it is not
    // translated. The rows share one bar, which shows that each call replaces the panels of the
    // one before.
    const Caso casos[] = {
        {"Uno|Dos|Tres", "", {"[Uno:7]", "[Dos:7]", "[Tres:7]"}},
        {"Uno||Tres", "", {"[Uno:7]"}},
        {"|Dos", "SinTraducir", {"", "Dos"}},
        {"", "", {""}},
    };
    for (const Caso& c : casos) {
        MensajeStatusBar(&bar, c.mensaje, {"7"}, c.opciones, traducir, 10);
        QStringList paneles;
        for (int i = 0; i < bar.Panels().Count(); ++i)
            paneles << bar.Panels()[i]->Text();
        EXPECT_EQ(paneles, c.paneles) << c.mensaje;
    }
    EXPECT_EQ(bar.font().pointSize(), 9);
    bar.SetSimplePanel(true);
    // In simple mode the text goes to SimpleText, and the panel left by the last row of the loop
    // is gone.
    MensajeStatusBar(&bar, "Listo", {}, "", traducir);
    EXPECT_EQ(bar.SimpleText(), "[Listo]");
    EXPECT_EQ(bar.Panels().Count(), 0);
    MensajeStatusBar(&bar, "Listo", {}, "SinTraducir", traducir);
    EXPECT_EQ(bar.SimpleText(), "Listo");
}
} // namespace

// The window grows with its text up to the screen, and a text longer than the screen scrolls:
// the reason of an error is never cut.
TEST(DialogoMensajes, TheWindowGrowsWithItsTextAndScrollsBeyondTheScreen)
{
    TDialogMessageSink sink;
    const QString frase = QStringLiteral(
        "No ha sido posible grabar la línea del albarán porque el artículo indicado no existe "
        "en el almacén de salida elegido para la línea.");
    QSize tamano;
    CuandoAparezca("fGENEMENS", [&](QWidget* w) {
        tamano = w->size();
        w->close();
    });
    sink.Show("A", frase, {}, false);
    EXPECT_GT(tamano.width(), 394) << "wider than the usual window";

    // Enough lines to be taller than the screen, each with its number, so that the end of the text
    // can be recognised.
    QStringList lineas;
    for (int i = 1; i <= 120; ++i)
        lineas << QStringLiteral("Línea %1 del motivo del error").arg(i);
    bool desplaza = false;
    bool ultimaAlcanzable = false;
    QRect pantalla;
    CuandoAparezca("fGENEMENS", [&](QWidget* w) {
        tamano = w->size();
        // Copied while the window exists: the limit is that of the screen the window is on,
        // without the space reserved by the desktop.
        pantalla = w->screen()->availableGeometry();
        auto* area = w->findChild<QScrollArea*>("AreaMensaje");
        // If the scroll area or the label is missing, both flags stay false and the checks after
        // Show fail, with no null pointer used here.
        if (area) {
            // A scroll bar maximum above 0 means that the content is taller than the visible part.
            desplaza = area->verticalScrollBar()->maximum() > 0;
            auto* texto = w->findChild<QLabel*>("TextoMensaje");
            ultimaAlcanzable = texto && texto->text().endsWith("Línea 120 del motivo del error");
        }
        w->close();
    });
    sink.Show("E", lineas.join('\n'), {}, false);
    EXPECT_LE(tamano.height(), pantalla.height());
    EXPECT_GT(tamano.height(), TDialogMessageSink::kAltoVentana);
    EXPECT_TRUE(desplaza) << "the rest of the text is reached by scrolling";
    EXPECT_TRUE(ultimaAlcanzable);
}

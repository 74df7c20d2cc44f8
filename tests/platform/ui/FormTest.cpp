/*
 * Exercises forms and controls with real key, focus, close and window events. Handlers write into
 * one list of strings, so the order in which the form and its controls run is compared as a whole.
 * Tests that type activate the window first, because Qt gives the keyboard focus only within the
 * active window. Forms are freed through deferred deletion, so tests that free one deliver those
 * events by hand and then look at a QPointer or at the list of sub-windows.
 */
#include "FormPrueba.h"
#include "UiPrueba.h"
#include "platform/ui/Controles.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{
// A form with two edits, recording every key and focus event in order.
struct TFormConEdits {
    // Held by value: it owns both edits as its children and deletes them with itself, so the
    // pointers below need no delete.
    TForm form;
    TEdit* uno;
    TEdit* dos;
    QStringList traza;

    TFormConEdits()
    {
        form.setObjectName("fPRUEBA");
        auto* capa = new QVBoxLayout(&form);
        uno = new TEdit(&form);
        uno->SetName("EditUno");
        dos = new TEdit(&form);
        dos->SetName("EditDos");
        capa->addWidget(uno);
        capa->addWidget(dos);
        // The handlers capture this, so the object has to stay where it was built. The edit dos
        // gets no key handlers: keys sent to it leave only the form's lines in the trace.
        form.OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers) {
            traza << "form down " + s->objectName();
        };
        form.OnKeyPress = [this](QObject* s, QChar& c) { traza << "form press " + QString(c); };
        uno->OnKeyDown = [this](QObject* s, int&, Qt::KeyboardModifiers) {
            traza << "edit down " + s->objectName();
        };
        uno->OnKeyPress = [this](QObject*, QChar& c) { traza << "edit press " + QString(c); };
        for (TEdit* e : {uno, dos}) {
            e->OnEnter = [this](QObject* s) { traza << "enter " + s->objectName(); };
            e->OnExit = [this](QObject* s) { traza << "exit " + s->objectName(); };
        }
    }
};
} // namespace

TEST(Form, KeyPreviewRunsTheFormsKeyEventsBeforeTheControls)
{
    TFormConEdits f;
    f.form.KeyPreview = true;
    ASSERT_TRUE(MostrarActiva(&f.form));
    f.uno->setFocus();
    // Giving the focus may already have logged an "enter", so the trace is emptied just before the
    // key under test.
    f.traza.clear();
    // One key runs in two rounds: the key-down handlers, form first, and then the key-press
    // handlers with the character, again form first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(f.traza, QStringList({"form down fPRUEBA", "edit down EditUno", "form press a",
                                    "edit press a"}));
    EXPECT_EQ(f.uno->Text(), "a");

    // A character cleared by the form never reaches the control.
    f.form.OnKeyPress = [](QObject*, QChar& c) {
        // The character is passed by reference, and a null QChar means it has been consumed: the
        // edit's own handler is skipped and its text stays "a".
        if (c == 'b')
            c = QChar();
    };
    f.traza.clear();
    QTest::keyClick(f.uno, Qt::Key_B);
    EXPECT_EQ(f.uno->Text(), "a");
    EXPECT_FALSE(f.traza.contains("edit press b"));

    // A key changed by the form is what the control gets: Enter becomes Tab.
    f.form.OnKeyDown = [](QObject*, int& k, Qt::KeyboardModifiers) {
        // The key is also passed by reference, so the new value is what the rest of the chain
        // works with, and the focus moves from uno to dos as with a real Tab.
        if (k == Qt::Key_Return)
            k = Qt::Key_Tab;
    };
    f.form.OnKeyPress = {};
    f.traza.clear();
    QTest::keyClick(f.uno, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.dos);
    // value(0) gives an empty string when nothing matches, so a missing event fails the comparison
    // without an out-of-range access.
    EXPECT_EQ(f.traza.filter("exit").value(0), "exit EditUno");
    EXPECT_EQ(f.traza.filter("enter").value(0), "enter EditDos");
}

TEST(Form, WithoutKeyPreviewOnlyTheControlSeesItsKeys)
{
    // KeyPreview is left at its default. The form's handlers are installed all the same, so their
    // absence from the trace shows that they were not run.
    TFormConEdits f;
    ASSERT_TRUE(MostrarActiva(&f.form));
    f.uno->setFocus();
    f.traza.clear();
    QTest::keyClick(f.uno, Qt::Key_C);
    EXPECT_EQ(f.traza, QStringList({"edit down EditUno", "edit press c"}));
}

TEST(Form, InvocarOperacionCallsByNameAndSkipsWhatIsMissing)
{
    TfPRUEBA form;
    form.setObjectName("fPRUEBA");
    // Declared after the form, so it is destroyed first and leaves the form's children; the other
    // way round the form would delete an object on the stack.
    TButton boton(&form);
    boton.SetName("pbAgregar");
    EXPECT_TRUE(InvocarOperacion(&form, "AgregarClick", &boton));
    // The name is matched without regard to case.
    EXPECT_TRUE(InvocarOperacion(&form, "agregarclick")); // the Sender is the form itself
    EXPECT_TRUE(InvocarOperacion(&form, "FormActivate"));
    EXPECT_TRUE(InvocarOperacion(&form, "Refrescar"));
    EXPECT_FALSE(InvocarOperacion(&form, "Eliminar1Click"));
    EXPECT_FALSE(InvocarOperacion(&form, "FormActivate", &boton)); // a button is not a TForm
    EXPECT_FALSE(InvocarOperacion(nullptr, "Refrescar"));
    // The three refused calls left nothing here, so false means that no handler ran.
    EXPECT_EQ(form.llamadas, QStringList({"AgregarClick:pbAgregar", "AgregarClick:fPRUEBA",
                                          "FormActivate:fPRUEBA", "Refrescar"}));
}

// A handler declared with a default Sender gets the sender given (the focused control F2
// passes), its default when none is given, and its default when the sender is not of its type.
TEST(Form, InvocarOperacionPassesTheSenderToAHandlerWithADefaultSender)
{
    TfPRUEBA form;
    form.setObjectName("fPRUEBA");
    TEdit edit(&form);
    edit.SetName("EditCodigo");
    EXPECT_TRUE(InvocarOperacion(&form, "BuscarDatosDBEdit", &edit));
    EXPECT_TRUE(InvocarOperacion(&form, "buscardatosdbedit", &edit));
    EXPECT_TRUE(InvocarOperacion(&form, "BuscarDatosDBEdit"));
    EXPECT_TRUE(InvocarOperacion(&form, "FormShow", &form));
    // The call still succeeds: the form of the handler without arguments is used and logs "-".
    // FormActivate has no default Sender, which is why the test above sees it refused for a sender
    // of the wrong type.
    EXPECT_TRUE(InvocarOperacion(&form, "FormShow", &edit)); // an edit is not a TForm
    EXPECT_EQ(form.llamadas, QStringList({"BuscarDatosDBEdit:EditCodigo", "BuscarDatosDBEdit:EditCodigo",
                                          "BuscarDatosDBEdit:-", "FormShow:fPRUEBA", "FormShow:-"}));
}

TEST(Form, FindComponentIgnoresCaseAndComponentsKeepTreeOrder)
{
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetName("PanelControl");
    auto* boton = new TButton(panel);
    boton->SetName("pbAceptar");
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    new QWidget(&form); // unnamed: not a component
    EXPECT_EQ(form.FindComponent("PBACEPTAR"), boton);
    EXPECT_EQ(form.FindComponent("panelcontrol"), panel);
    EXPECT_EQ(form.FindComponent("Table1"), nullptr);
    // Depth first: the button inside the panel comes before the edit, although the edit is a
    // direct child of the form.
    EXPECT_EQ(form.Components(), QList<QObject*>({panel, boton, edit}));
    EXPECT_EQ(EventosDe(boton), static_cast<TControlEvents*>(boton));
    // The form is not a control with these events, so the answer is null and callers have to check
    // for it.
    EXPECT_EQ(EventosDe(&form), nullptr);
}

TEST(Form, CloseFollowsCloseQueryAndTheCloseAction)
{
    struct Caso {
        bool permitir;
        TCloseAction accion;
        bool visible;
        bool existe;
    };
    // In the first row the action is caHide and the form stays visible: once the query refuses,
    // the action is not applied. In the second the query allows the close and caNone keeps the
    // window open.
    const Caso casos[] = {
        {false, TCloseAction::caHide, true, true},
        {true, TCloseAction::caNone, true, true},
        {true, TCloseAction::caHide, false, true},
        {true, TCloseAction::caFree, false, false},
    };
    for (const Caso& c : casos) {
        // QPointer turns null when the form is deleted, which is how the test can tell whether it
        // still exists.
        QPointer<TForm> form = new TForm;
        bool destruido = false;
        form->OnCloseQuery = [&](QObject*, bool& puede) { puede = c.permitir; };
        form->OnClose = [&](QObject*, TCloseAction& a) { a = c.accion; };
        form->OnDestroy = [&](QObject*) { destruido = true; };
        form->show();
        form->Close();
        // caFree does not delete at once. No event loop is running here, so the pending deletion
        // has to be delivered by hand before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!form.isNull(), c.existe);
        EXPECT_EQ(destruido, !c.existe);
        if (form) {
            EXPECT_EQ(form->isVisible(), c.visible);
            delete form;
        }
    }
}

// A window made to free itself on close is freed when the user closes it (the window system's
// close), unless its OnClose decides otherwise; other windows are hidden.
TEST(Form, DeleteOnCloseFreesTheWindowUnlessOnCloseDecidesOtherwise)
{
    struct Caso {
        bool liberarAlCerrar;
        bool ocultarEnOnClose;
        bool existe;
    };
    const Caso casos[] = {
        {true, false, false},
        {true, true, true},
        {false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.liberarAlCerrar << c.ocultarEnOnClose);
        QPointer<TForm> form = new TForm;
        form->setAttribute(Qt::WA_DeleteOnClose, c.liberarAlCerrar);
        if (c.ocultarEnOnClose)
            form->OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caHide; };
        form->show();
        // This is QWidget's close(), the path of the window system, and not the form's own Close()
        // used in the test above.
        form->close();
        // Ordinary posted events go first; processEvents() called outside an event loop does not
        // carry out deferred deletions, hence the next line.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!form.isNull(), c.existe);
        if (form) {
            EXPECT_FALSE(form->isVisible());
            delete form;
        }
    }
}

TEST(Form, ShowModalAnswersTheResultOfTheButtonOnceCloseQueryAllows)
{
    TForm form;
    form.setObjectName("fMODAL");
    auto* aceptar = new TButton(&form, "&Aceptar");
    aceptar->ModalResult = mrOk;
    int preguntas = 0;
    // The first question makes preguntas 1 and is refused, the second makes it 2 and is allowed,
    // so ShowModal needs two clicks to return.
    form.OnCloseQuery = [&](QObject*, bool& puede) { puede = ++preguntas > 1; };
    CuandoAparezca("fMODAL", [aceptar](QWidget*) {
        aceptar->Click(); // refused by CloseQuery: the form stays
        // The second click waits for the event loop, so the refused close has finished by then.
        // With aceptar as its context, the timer is dropped if the button is destroyed.
        QTimer::singleShot(0, aceptar, [aceptar] { aceptar->Click(); });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(preguntas, 2);
    EXPECT_FALSE(form.isVisible());

    // Closing the window while modal answers mrCancel.
    form.OnCloseQuery = {};
    // The same form is shown again, so the mrOk of the first round must not be carried over into
    // this answer.
    CuandoAparezca("fMODAL", [](QWidget* w) { w->close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Form, MdiChildIsActiveAndFreedWithItsSubWindow)
{
    QMdiArea area;
    area.resize(600, 400);
    ASSERT_TRUE(MostrarActiva(&area));
    auto* a = new TForm;
    a->setObjectName("fA");
    auto* b = new TForm;
    b->setObjectName("fB");
    int activaciones = 0;
    a->OnActivate = [&](QObject*) { ++activaciones; };
    MostrarComoHijoMDI(&area, a);
    MostrarComoHijoMDI(&area, b);
    EXPECT_EQ(FormularioActivo(&area), b);
    EXPECT_EQ(a->FormStyle(), fsMDIChild);
    area.setActiveSubWindow(area.subWindowList().first());
    EXPECT_EQ(FormularioActivo(&area), a);
    // One activation when a was shown and another when it was made active again after b.
    EXPECT_EQ(activaciones, 2);
    EXPECT_EQ(FormulariosHijos(&area), QList<TForm*>({a, b}));

    b->OnClose = [](QObject*, TCloseAction& accion) { accion = TCloseAction::caFree; };
    b->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second round carries out any deletion that was posted while the first one ran, before the
    // sub-windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area.subWindowList().size(), 1);
    // An MDI child minimises by default.
    a->Close();
    EXPECT_EQ(a->WindowState(), wsMinimized);
}

TEST(Form, AlignLayoutPlacesTopBottomAndClient)
{
    TPanel panel;
    // Without a bevel the children share the whole 200 by 100: 20 at the top and 30 at the bottom
    // leave the client 100 - 20 - 30 = 50, starting at y = 20.
    panel.SetBevelOuter(bvNone);
    panel.resize(200, 100);
    auto* arriba = new TPanel(&panel);
    arriba->setFixedHeight(20);
    arriba->SetAlign(alTop);
    auto* abajo = new TPanel(&panel);
    abajo->setFixedHeight(30);
    abajo->SetAlign(alBottom);
    auto* centro = new TPanel(&panel);
    centro->SetAlign(alClient);
    panel.show();
    // Places the children now, without waiting for a posted layout request to be delivered.
    panel.layout()->activate();
    EXPECT_EQ(arriba->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(abajo->geometry(), QRect(0, 70, 200, 30));
    EXPECT_EQ(centro->geometry(), QRect(0, 20, 200, 50));
}

TEST(Form, KeysOfAWindowOverTheFormAndOfAnUnfocusedControl)
{
    TFormConEdits f;
    f.form.KeyPreview = true;
    ASSERT_TRUE(MostrarActiva(&f.form));
    f.uno->setFocus();
    // A key sent to a control without the focus still runs its events once.
    f.traza.clear();
    QTest::keyClick(f.dos, Qt::Key_D);
    EXPECT_EQ(f.traza, QStringList({"form down fPRUEBA", "form press d"}));
    EXPECT_EQ(f.dos->Text(), "d");
    // A window of its own over the form (a message box) is not the form's.
    QWidget caja(&f.form, Qt::Dialog);
    auto* campo = new QLineEdit(&caja);
    f.traza.clear();
    QTest::keyClick(campo, Qt::Key_E);
    EXPECT_TRUE(f.traza.isEmpty());
    // The form is among the parents of campo, but the search does not go past caja, which is a
    // window in its own right.
    EXPECT_EQ(FormularioDe(campo), nullptr);
}

TEST(Form, PageControlAsksOnChangingForTheUsersChangesOnly)
{
    TPageControl paginas;
    auto* uno = new TTabSheet(&paginas, "Uno");
    auto* dos = new TTabSheet(&paginas, "Dos");
    bool permitir = false;
    int cambios = 0;
    paginas.OnChanging = [&](QObject*, bool& p) { p = permitir; };
    paginas.OnChange = [&](QObject*) { ++cambios; };
    paginas.SetActivePage(dos); // by code: no events
    EXPECT_EQ(paginas.ActivePage(), dos);
    EXPECT_EQ(cambios, 0);
    // The refused change is undone: the tab bar goes back to "Dos". That is also why setting index
    // 0 again below counts as a change.
    paginas.tabBar()->setCurrentIndex(0); // as the user's click does
    EXPECT_EQ(paginas.ActivePage(), dos);
    permitir = true;
    paginas.tabBar()->setCurrentIndex(0);
    EXPECT_EQ(paginas.ActivePage(), uno);
    // Only the accepted change is counted; the refused attempt ran OnChanging but not OnChange.
    EXPECT_EQ(cambios, 1);
    dos->SetTabVisible(false);
    EXPECT_FALSE(paginas.isTabVisible(1));
    // Hiding a tab does not renumber the pages: dos keeps index 1.
    EXPECT_EQ(dos->PageIndex(), 1);
}

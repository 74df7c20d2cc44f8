/*
 * Exercises the application-wide events: ending the program after inactivity, the on-screen
 * keypad, closing windows and data modules, leftover transactions and the global key and deletion
 * filter. Most tests share a fixture that replaces the clock, the message output and the
 * termination action, so that time is advanced by hand and a termination is merely counted. The
 * code under test also works on globals such as the configuration, the last activity time and the
 * transaction flags. The fixture therefore sets or restores these around each test.
 */
#include "core/shell/framework/EventosAplicacion.h"

#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The main window as far as the application events need it.
class TfPRUEBPRIN : public TForm
{
    Q_OBJECT
public:
    TfPRUEBPRIN()
    {
        setObjectName(QStringLiteral("fKMUVMENU"));
        Area = new QMdiArea(this);
        Area->resize(400, 300);
    }
    QMdiArea* Area;
    int Ayudas = 0;
    // Q_INVOKABLE makes the method callable by name through the meta-object system, without the
    // caller knowing this class. The F1 test reads the counter.
    Q_INVOKABLE void AyudaDeClick(QObject*) { ++Ayudas; }
};

// A data module of the program, owned by the application object.
class TdmPRUEBA : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

namespace
{

class EventosAplicacion : public ::testing::Test
{
protected:
    // The activity stamp is set to the fake time, so each test starts with zero idle seconds
    // whatever an earlier test left in the global.
    void SetUp() override
    {
        m_configuracion = ConfiguracionInicio();
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().SetTerminationHook([this] { ++m_terminaciones; });
        m_eventos.Ahora = [this] { return m_ahora; };
        UltimaActividad = m_ahora;
        m_timer.setInterval(15000);
        m_timer.start();
    }
    // The sink and the hook refer to members of this fixture, so both must be replaced before it
    // is destroyed. The transaction flags are cleared as well, or a failed test could affect the
    // next one.
    void TearDown() override
    {
        ConfiguracionInicio() = m_configuracion;
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook([] {});
        TransaccionEnCurso = false;
        TransaccionConError = false;
    }
    void Minutos(const QString& valor)
    {
        ConfiguracionInicio().TiempoForzarTerminacionAplicacion = valor;
    }

    TConfiguracionInicio m_configuracion;
    THeadlessMessageSink m_mensajes;
    int m_terminaciones = 0;
    // An arbitrary fixed start. Tests move this value forward instead of waiting, and the Ahora
    // callback reads it on each call.
    QDateTime m_ahora = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    QTimer m_timer;
    QTimer m_timerKeyPad;
    // Declared after both timers because it receives their addresses: members are destroyed in
    // reverse order, so the timers outlive it.
    TEventosAplicacion m_eventos{&m_timer, &m_timerKeyPad};
};

TEST(EventosAplicacionMinutos, OnlyAPositiveNumberOfMinutesEndsTheProgram)
{
    // Surrounding blanks are accepted, but text, fractions, zero and negative values all give 0,
    // which means no limit.
    const std::pair<const char*, int> casos[] = {{"", 0},    {"0", 0},     {"abc", 0}, {"-5", 0},
                                                 {"10", 10}, {" 10 ", 10}, {"1.5", 0}};
    for (const auto& [valor, minutos] : casos)
        EXPECT_EQ(TEventosAplicacion::MinutosInactividad(valor), minutos) << valor;
}

TEST_F(EventosAplicacion, EndsAtTheFirstTickAfterTheMinutesWithoutActivity)
{
    Minutos(QStringLiteral("10"));
    // Ten minutes are 600 seconds. Exactly 600 idle seconds do not end the program, 601 do: the
    // limit has to be exceeded.
    m_ahora = m_ahora.addSecs(600);
    m_eventos.TimerAplicacionTimer();
    EXPECT_EQ(m_terminaciones, 0);
    EXPECT_TRUE(m_timer.isActive());
    m_ahora = m_ahora.addSecs(1);
    m_eventos.TimerAplicacionTimer();
    EXPECT_EQ(m_terminaciones, 1);
    // The handler stops the timer when it ends the program, so no later tick can ask for
    // termination again.
    EXPECT_FALSE(m_timer.isActive());
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_F(EventosAplicacion, AnActivityStampRestartsTheCount)
{
    Minutos(QStringLiteral("10"));
    m_ahora = m_ahora.addSecs(500);
    // The stamp at second 500 is the new origin. At second 1000 just 500 seconds are idle; 101
    // more make 601, which passes the limit of 600.
    UltimaActividad = m_ahora;
    m_ahora = m_ahora.addSecs(500);
    m_eventos.TimerAplicacionTimer();
    EXPECT_EQ(m_terminaciones, 0);
    m_ahora = m_ahora.addSecs(101);
    m_eventos.TimerAplicacionTimer();
    EXPECT_EQ(m_terminaciones, 1);
}

TEST_F(EventosAplicacion, ASettingWithoutMinutesNeverEndsTheProgram)
{
    for (const char* valor : {"", "0", "nunca"}) {
        Minutos(QString::fromLatin1(valor));
        // Restarted on each pass because the handler stops the timer when the setting holds no
        // usable number of minutes.
        m_timer.start();
        m_ahora = m_ahora.addDays(1);
        m_eventos.TimerAplicacionTimer();
        EXPECT_EQ(m_terminaciones, 0) << valor;
        EXPECT_FALSE(m_timer.isActive()) << valor;
    }
}

TEST_F(EventosAplicacion, TheTimersTickReachesTheHandler)
{
    Minutos(QStringLiteral("1"));
    m_ahora = m_ahora.addSecs(3600);
    // The handler is not called here: the real timer has to fire and reach it through its
    // connection. The idle hour already exceeds the one-minute limit, so the first tick is enough.
    // The 60000 ms are a ceiling for slow machines, as the wait returns once the condition holds.
    m_timer.start(5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_terminaciones == 1; }, 60000));
    EXPECT_FALSE(m_timer.isActive());
}

TEST_F(EventosAplicacion, TheKeypadIsShownOnlyWhenSwitchedOn)
{
    TForm padre;
    padre.resize(300, 200);
    padre.show();
    int creados = 0;
    // Replaces the keypad factory with one that counts its calls and returns a plain widget
    // without a parent.
    m_eventos.CrearKeyPad = [&creados](QWidget*) {
        ++creados;
        auto* teclado = new QWidget;
        teclado->resize(120, 160);
        return teclado;
    };
    // Activation starts the timer even with the keypad switched off. It is the tick that looks at
    // the setting, stops the timer and creates nothing.
    m_eventos.ActivarKeyPad(&padre, QStringLiteral("Posicion=Derecha"));
    EXPECT_TRUE(m_timerKeyPad.isActive());
    m_eventos.TimerKeyPadTimer();
    EXPECT_FALSE(m_timerKeyPad.isActive());
    EXPECT_EQ(creados, 0);
    m_eventos.DesactivarKeyPad(); // nothing to free

    m_eventos.TecladoEnPantalla = QStringLiteral("SI");
    m_eventos.ActivarKeyPad(&padre, QStringLiteral("Posicion=Derecha"));
    // Changing the interval of a running timer restarts it with the new value, so the keypad
    // appears after about 5 ms.
    m_timerKeyPad.setInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_eventos.KeyPad() != nullptr; }, 60000));
    EXPECT_EQ(creados, 1);
    EXPECT_TRUE(m_eventos.KeyPad()->isVisible());
    // A QPointer turns null when its object is destroyed. Being null right after the call shows
    // that the keypad is deleted at once and not left to the event loop.
    QPointer<QWidget> teclado = m_eventos.KeyPad();
    m_eventos.DesactivarKeyPad();
    EXPECT_TRUE(teclado.isNull());
}

struct TCasoPosicion {
    const char* opciones;
    QPoint teclado;
    QPoint formulario;
    // When false, formulario repeats the form's starting position.
    bool mover;
};

TEST(PosicionKeyPad, ThePairIsCentredWithTheKeypadOnTheChosenSide)
{
    const QRect pantalla(0, 0, 1000, 800);
    const QRect formulario(50, 100, 400, 300);
    const QSize teclado(200, 100);
    const TCasoPosicion casos[] = {
        // (1000 - 400 - 200 - 4) / 2 = 198; keypad at 198 + 400 + 4, centred on the form.
        {"Posicion=Derecha", {602, 200}, {198, 100}, true},
        // (800 - 300 - 100 - 4) / 2 = 198; keypad centred on the form horizontally.
        {"Posicion=Arriba", {150, 198}, {50, 302}, true},
        {"Posicion=Abajo", {150, 502}, {50, 198}, true},
        {"", {400, 350}, {50, 100}, false},
    };
    // For "Abajo" the form goes to y = 198 and the keypad to 198 + 300 + 4 = 502, with x = 50 +
    // (400 - 200) / 2 = 150. Without an option the keypad is centred on the screen, at (1000 -
    // 200) / 2 = 400 and (800 - 100) / 2 = 350, and the form stays put.
    for (const TCasoPosicion& c : casos) {
        const TPosicionKeyPad p =
            CalcularPosicionKeyPad(pantalla, formulario, teclado, QString::fromLatin1(c.opciones));
        EXPECT_EQ(p.Teclado, c.teclado) << c.opciones;
        EXPECT_EQ(p.Formulario, c.formulario) << c.opciones;
        EXPECT_EQ(p.MoverFormulario, c.mover) << c.opciones;
    }
}

TEST(CierreAplicacion, SharedWindowsStayExceptTheListedOnes)
{
    // An unlisted name starting with fGE stays open, whereas an empty name is released.
    const std::pair<const char*, bool> casos[] = {
        {"fFACTALBA", true},  {"fGENEPARA", true},  {"fGENECSQL1", true}, {"fGENEUINF", true},
        {"fGENEINIC", false}, {"fGENEMENS", false}, {"fGEXXXXXX", false}, {"", true}};
    for (const auto& [nombre, libera] : casos)
        EXPECT_EQ(SeLiberaAlCerrar(QString::fromLatin1(nombre)), libera) << nombre;
}

TEST_F(EventosAplicacion, ClosingFreesDataModulesAndAreaWindowsButKeepsTheMainAndSharedOnes)
{
    TfPRUEBPRIN principal;
    QPointer<TdmPRUEBA> modulo = new TdmPRUEBA(QCoreApplication::instance());
    // Registration decides what is closed: ajeno has the same class and the same parent but is not
    // registered, so it must survive.
    RegistrarModuloDatos(modulo);
    QPointer<QObject> ajeno = new TdmPRUEBA(QCoreApplication::instance());
    QPointer<TForm> area = new TForm;
    area->setObjectName(QStringLiteral("fFACTALBA"));
    MostrarComoHijoMDI(principal.Area, area);
    QPointer<TForm> parametros = new TForm;
    parametros->setObjectName(QStringLiteral("fGENEPARA"));
    QPointer<TForm> mensajes = new TForm;
    mensajes->setObjectName(QStringLiteral("fGENEMENS"));
    CierraFormsAplicacion(&principal);
    EXPECT_TRUE(modulo.isNull());
    EXPECT_TRUE(area.isNull());
    EXPECT_TRUE(parametros.isNull());
    ASSERT_FALSE(mensajes.isNull());
    EXPECT_FALSE(ajeno.isNull());
    // The survivors have to be deleted by hand: mensajes has no parent, and ajeno would otherwise
    // live as long as the application object.
    delete mensajes.data();
    delete ajeno.data();
}

TEST_F(EventosAplicacion, AnOpenTransactionIsCommittedAfterTheNotice)
{
    TfGENEINIC marco;
    // True means that no transaction was open and the caller may go on. With one open the function
    // shows the notice, clears the flag and returns false.
    EXPECT_TRUE(CheckHayTransaccionActivaNOK(marco));
    TransaccionEnCurso = true;
    EXPECT_FALSE(CheckHayTransaccionActivaNOK(marco));
    EXPECT_FALSE(TransaccionEnCurso);
    ASSERT_EQ(m_mensajes.Shown().size(), 1);
    EXPECT_TRUE(m_mensajes.Shown()[0].text.startsWith(
        QStringLiteral("Un proceso anterior no ha finalizado correctamente")));
}

TEST_F(EventosAplicacion, AFailedTransactionIsRolledBackAfterTwoMessages)
{
    TfGENEINIC marco;
    TransaccionEnCurso = true;
    TransaccionConError = true;
    TForm principal;
    TCloseAction accion = TCloseAction::caFree;
    // Closing the menu with both flags set must leave both cleared. The second message is the one
    // that tells the user the transaction was not completed.
    FormCloseMenu(marco, &principal, &principal, accion);
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_FALSE(TransaccionConError);
    ASSERT_EQ(m_mensajes.Shown().size(), 2);
    EXPECT_EQ(m_mensajes.Shown()[1].text,
              QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
}

TEST_F(EventosAplicacion, AltF11OpensTheMenuSearchAndF1IsTakenOnlyInTheSideMode)
{
    TfPRUEBPRIN principal;
    principal.show();
    TFiltroEventosAplicacion filtro(&principal);
    int busquedas = 0;
    filtro.BuscarOpcionMenu = [&busquedas] { ++busquedas; };
    // Installed on the application object, the filter sees the events of every object in this
    // thread, so the key presses sent to the window pass through it first.
    qApp->installEventFilter(&filtro);
    ConfiguracionInicio().ModalidadInterfazOperativa = QStringLiteral("Tabulada");
    QTest::keyClick(&principal, Qt::Key_F11, Qt::AltModifier);
    QTest::keyClick(&principal, Qt::Key_F1);
    EXPECT_EQ(busquedas, 1);
    EXPECT_EQ(principal.Ayudas, 0);
    // The configuration is read at each key press, so the same filter changes its behaviour
    // without being installed again. Alt+F11 now counts 2, and F1 reaches AyudaDeClick once.
    ConfiguracionInicio().ModalidadInterfazOperativa = QStringLiteral("Lateral");
    QTest::keyClick(&principal, Qt::Key_F11, Qt::AltModifier);
    QTest::keyClick(&principal, Qt::Key_F1);
    qApp->removeEventFilter(&filtro);
    EXPECT_EQ(busquedas, 2);
    EXPECT_EQ(principal.Ayudas, 1);
}

TEST_F(EventosAplicacion, AReleasedWindowLogsFreeForTheActiveChild)
{
    TfPRUEBPRIN principal;
    principal.show();
    TFiltroEventosAplicacion filtro(&principal);
    QStringList registro;
    filtro.RegistrarAcceso = [&registro](QWidget* f, const QString& accion) {
        registro << f->objectName() + QLatin1Char(':') + accion;
    };
    qApp->installEventFilter(&filtro);
    auto* area = new TForm;
    area->setObjectName(QStringLiteral("fFACTALBA"));
    MostrarComoHijoMDI(principal.Area, area);
    // The log entry is made for the active child window, so one has to be active before the
    // release.
    principal.Area->setActiveSubWindow(principal.Area->subWindowList().first());
    auto* otro = new QObject;
    // A plain QObject also produces a deferred deletion event. It must add nothing to the log,
    // which is why the whole list is compared below.
    otro->deleteLater();
    area->Release();
    // Qt leaves deferred deletions waiting for an event loop. None runs here, so they are
    // delivered explicitly while the filter is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&filtro);
    EXPECT_EQ(registro, QStringList{QStringLiteral("fFACTALBA:Free")});
}

} // namespace

#include "TestEventosAplicacion.moc"

/*
 * Handles what concerns the whole application rather than one window: ending it after inactivity,
 * placing the on-screen keypad, catching two global keys, and closing everything down. Timers
 * drive the first two, and an event filter sees keys and deferred deletions before their receivers
 * do. On closing, FormCloseMenu settles an open transaction and records the access entries, while
 * CierraFormsAplicacion frees data modules and then windows. Both walk the list from
 * FormulariosAplicacion backwards.
 */
#include "core/shell/framework/EventosAplicacion.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

namespace
{
constexpr int kSeparacionKeyPad = 4;
} // namespace

// ---- inactivity ---------------------------------------------------------------------------

TEventosAplicacion::TEventosAplicacion(QTimer* timerAplicacion, QTimer* timerKeyPad,
                                       QObject* parent)
    : QObject(parent)
    , m_timerAplicacion(timerAplicacion)
    , m_timerKeyPad(timerKeyPad)
{
    setObjectName(QStringLiteral("EventosAplicacion"));
    // Must be set before UltimaActividad, which takes its first value through it.
    Ahora = [] { return QDateTime::currentDateTime(); };
    UltimaActividad = Ahora();
    if (m_timerAplicacion)
        connect(m_timerAplicacion, &QTimer::timeout, this, [this] { TimerAplicacionTimer(); });
    if (m_timerKeyPad)
        connect(m_timerKeyPad, &QTimer::timeout, this, [this] { TimerKeyPadTimer(); });
}

// Reads the setting as whole minutes, with 0 meaning disabled: " 15 " gives 15, while "", "abc",
// "0" and "-3" give 0.
int TEventosAplicacion::MinutosInactividad(const QString& valor)
{
    bool ok = false;
    const int minutos = valor.trimmed().toInt(&ok);
    return ok && minutos > 0 ? minutos : 0;
}

void TEventosAplicacion::TimerAplicacionTimer(QObject*)
{
    // Read again at each tick, so a changed limit applies without restarting the timer.
    const int minutos = MinutosInactividad(ConfiguracionInicio().TiempoForzarTerminacionAplicacion);
    if (minutos == 0) {
        if (m_timerAplicacion)
            m_timerAplicacion->stop();
        return;
    }
    // A limit of 10 minutes is 600 seconds: at 600 the application stays, at 601 it is asked to
    // end. The 64-bit product cannot overflow with a large setting.
    if (qint64(minutos) * 60 >= UltimaActividad.secsTo(Ahora()))
        return;
    // Stopped first, so that later ticks do not repeat the request.
    if (m_timerAplicacion)
        m_timerAplicacion->stop();
    TMensajeria::Instance().SolicitarTerminacion();
}

// ---- on-screen keypad ---------------------------------------------------------------------

void TEventosAplicacion::ActivarKeyPad(QWidget* ParentForm, const QString& Opciones)
{
    // Only notes the request; the keypad appears when the timer fires. A further call before that
    // restarts the wait and replaces the form and options.
    m_padreKeyPad = ParentForm;
    m_opcionesKeyPad = Opciones;
    if (m_timerKeyPad)
        m_timerKeyPad->start();
}

void TEventosAplicacion::TimerKeyPadTimer(QObject*)
{
    // Stopped at once, so each activation is handled a single time.
    if (m_timerKeyPad)
        m_timerKeyPad->stop();
    if (TecladoEnPantalla == QLatin1String("NO") || !m_padreKeyPad || !CrearKeyPad)
        return;
    // An existing keypad is reused and merely moved again.
    if (!m_keyPad)
        m_keyPad = CrearKeyPad(m_padreKeyPad);
    if (!m_keyPad)
        return;
    QScreen* pantalla = m_padreKeyPad->screen();
    const QRect area = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    const TPosicionKeyPad posicion = CalcularPosicionKeyPad(
        area, m_padreKeyPad->frameGeometry(), m_keyPad->frameSize(), m_opcionesKeyPad);
    if (posicion.MoverFormulario)
        m_padreKeyPad->move(posicion.Formulario);
    m_keyPad->move(posicion.Teclado);
    m_keyPad->show();
    // Showing the keypad may take the activation, so it goes back to the form that receives the
    // keys.
    m_padreKeyPad->activateWindow();
}

void TEventosAplicacion::DesactivarKeyPad()
{
    // A hidden keypad is kept; only a visible one is destroyed.
    if (m_keyPad && m_keyPad->isVisible())
        delete m_keyPad.data();
}

TPosicionKeyPad CalcularPosicionKeyPad(const QRect& pantalla, const QRect& formulario,
                                       const QSize& teclado, const QString& opciones)
{
    TPosicionKeyPad p;
    const int gap = kSeparacionKeyPad;
    // Centres form and keypad side by side as one block. On a 1920-pixel-wide screen starting at
    // 0, an 800-wide form and a 300-wide keypad leave 816 pixels, so the form starts at 408 and
    // the keypad at 1212. This option wins if others are present too.
    if (opciones.contains(QLatin1String("Posicion=Derecha"))) {
        const int izquierda =
            pantalla.left() + (pantalla.width() - formulario.width() - teclado.width() - gap) / 2;
        p.Formulario = QPoint(izquierda, formulario.top());
        p.Teclado = QPoint(izquierda + formulario.width() + gap,
                           formulario.top() + (formulario.height() - teclado.height()) / 2);
        p.MoverFormulario = true;
    } else if (opciones.contains(QLatin1String("Posicion=Arriba")) ||
               opciones.contains(QLatin1String("Posicion=Abajo"))) {
        const bool arriba = opciones.contains(QLatin1String("Posicion=Arriba"));
        // The same idea vertically. On a screen 1080 high starting at 0, a 600-high form and a
        // 400-high keypad start at 38; with the keypad above, the form goes to 442, and with the
        // keypad below, the keypad goes to 642.
        const int superior =
            pantalla.top() + (pantalla.height() - formulario.height() - teclado.height() - gap) / 2;
        const int izquierdaTeclado = formulario.left() + (formulario.width() - teclado.width()) / 2;
        if (arriba) {
            p.Teclado = QPoint(izquierdaTeclado, superior);
            p.Formulario = QPoint(formulario.left(), superior + teclado.height() + gap);
        } else {
            p.Formulario = QPoint(formulario.left(), superior);
            p.Teclado = QPoint(izquierdaTeclado, superior + formulario.height() + gap);
        }
        p.MoverFormulario = true;
    } else {
        p.Teclado = QPoint(pantalla.left() + (pantalla.width() - teclado.width()) / 2,
                           pantalla.top() + (pantalla.height() - teclado.height()) / 2);
        p.Formulario = formulario.topLeft();
    }
    return p;
}

// ---- application event hook ---------------------------------------------------------------

namespace
{
// A window released with Release(): the form itself, or the MDI sub-window that still carries
// it (a sub-window whose form was freed directly follows it without a release).
bool EsFormularioLiberado(QObject* objeto)
{
    if (qobject_cast<TForm*>(objeto))
        return true;
    auto* sub = qobject_cast<QMdiSubWindow*>(objeto);
    return sub && qobject_cast<TForm*>(sub->widget());
}
} // namespace

TFiltroEventosAplicacion::TFiltroEventosAplicacion(QWidget* ventanaPrincipal, QObject* parent)
    : QObject(parent)
    , m_ventanaPrincipal(ventanaPrincipal)
{
    // Default actions, held as replaceable functions. They test the global objects when called, so
    // the filter may be created before those exist.
    BuscarOpcionMenu = [] {
        if (fGENEINIC)
            InvocarOperacion(fGENEINIC, "pbBuscarOpcionMenu");
    };
    RegistrarAcceso = [](QWidget* Form, const QString& Accion) {
        if (ModuloDatos)
            ModuloDatos->RegistrarAccesoAPrograma(Form, Accion);
    };
}

bool TFiltroEventosAplicacion::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        return TeclaAplicacion(watched, event);
    case QEvent::DeferredDelete:
        // The entry is recorded for the form active in the MDI area at this moment.
        if (EsFormularioLiberado(watched) && m_ventanaPrincipal && RegistrarAcceso) {
            if (auto* mdi = m_ventanaPrincipal->findChild<QMdiArea*>())
                if (TForm* activo = FormularioActivo(mdi))
                    RegistrarAcceso(activo, QStringLiteral("Free"));
        }
        // The event is passed on, because filtering it out would keep the window from being
        // deleted.
        return false;
    default:
        return false;
    }
}

bool TFiltroEventosAplicacion::TeclaAplicacion(QObject* watched, QEvent* event)
{
    // A key taken here is consumed at its first delivery, so it never reaches a window.
    if (!watched->isWidgetType())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    // The keypad and group-switch flags say where a key came from, not which combination was
    // pressed, and would make the exact comparisons below fail.
    const Qt::KeyboardModifiers mods =
        tecla->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Qt sends ShortcutOverride ahead of the key press. Accepting it claims the key from any
    // shortcut, and the action waits for the KeyPress, so one stroke runs it once.
    const bool ajuste = event->type() == QEvent::ShortcutOverride;
    if (tecla->key() == Qt::Key_F11 && mods == Qt::AltModifier) {
        if (!ajuste && BuscarOpcionMenu)
            BuscarOpcionMenu();
        event->accept();
        return !ajuste;
    }
    // In other interface modes F1 goes on to the window as an ordinary key.
    if (tecla->key() == Qt::Key_F1 && mods == Qt::NoModifier &&
        ConfiguracionInicio().ModalidadInterfazOperativa == QLatin1String("Lateral")) {
        if (!ajuste && m_ventanaPrincipal)
            InvocarOperacion(m_ventanaPrincipal, "AyudaDeClick");
        event->accept();
        return !ajuste;
    }
    return false;
}

// ---- closing ------------------------------------------------------------------------------

bool CheckHayTransaccionActivaNOK(TfGENEINIC& marco)
{
    // True means nothing was pending; false means a leftover transaction was found and has been
    // closed here.
    if (!TransaccionEnCurso)
        return true;
    MensajeAviso(QStringLiteral(
        "Un proceso anterior no ha finalizado correctamente y la aplicación cerrará la "
        "transacción de forma autómática. Compruebe que sus últimas acciones realizadas han sido "
        "registradas y después continúe con el proceso actual, si lo desea."));
    if (TransaccionConError) {
        MensajeAviso(
            QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        marco.FinalizarTransaccionSinCambiosSinConfirmar();
    } else {
        marco.FinalizarTransaccion();
    }
    // Cleared after closing, so the next check does not warn again.
    TransaccionEnCurso = false;
    return false;
}

QList<QWidget*> FormulariosAplicacion()
{
    QList<QWidget*> formularios;
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm*>(ventana))
            formularios << ventana;
        // The search goes through all levels, so forms embedded in MDI sub-windows are found along
        // with the top-level ones.
        for (TForm* hijo : ventana->findChildren<TForm*>())
            formularios << hijo;
    }
    return formularios;
}

void FormCloseMenu(TfGENEINIC& marco, QWidget* Form, QObject* Sender, TCloseAction& Action)
{
    Q_UNUSED(Form);
    Q_UNUSED(Sender);
    Q_UNUSED(Action);
    // The answer is not used: closing goes on whether or not a transaction had to be settled.
    CheckHayTransaccionActivaNOK(marco);
    const QList<QWidget*> formularios = FormulariosAplicacion();
    for (auto it = formularios.crbegin(); it != formularios.crend(); ++it) {
        const QString nombre = (*it)->objectName();
        // Windows whose name starts with fGE get no closing entry, fGENEGANA excepted.
        if (nombre.startsWith(QLatin1String("fGE")) && nombre != QLatin1String("fGENEGANA"))
            continue;
        if (ModuloDatos)
            ModuloDatos->RegistrarAccesoAPrograma(*it, QStringLiteral("Close"));
    }
    GrabarListaControlesNoVisibles(marco);
}

// Decides by object name. "fVentas" is freed because it lacks the prefix; "fGENEPARA_1" is freed
// because it contains a listed name; "fGENEINIC" is kept.
bool SeLiberaAlCerrar(const QString& nombreFormulario)
{
    if (!nombreFormulario.startsWith(QLatin1String("fGE")))
        return true;
    static const char* const kCompartidosLiberables[] = {"fGENEPARA", "fGENECSQL", "fGENEGANA",
                                                         "fGENECUSR", "fGENEUSQL", "fGENECINF",
                                                         "fGENEMTEX", "fGENEUINF"};
    for (const char* nombre : kCompartidosLiberables)
        if (nombreFormulario.contains(QLatin1String(nombre)))
            return true;
    return false;
}

namespace
{
// Guarded pointers: a module destroyed elsewhere turns null instead of dangling.
QList<QPointer<QObject>>& ModulosRegistrados()
{
    static QList<QPointer<QObject>> modulos;
    return modulos;
}

// The data modules in creation order: the central data modules the application object owns,
// then the registered ones. Other objects the application owns (event filters and the like)
// are left alone.
QList<QPointer<QObject>> ModulosDatosAplicacion()
{
    QList<QPointer<QObject>> modulos;
    if (QCoreApplication::instance())
        for (QObject* hijo : QCoreApplication::instance()->children())
            if (qobject_cast<TModuloDatos*>(hijo))
                modulos << hijo;
    // A module that the application owns and that was also registered is listed once, at its first
    // position.
    for (const QPointer<QObject>& m : std::as_const(ModulosRegistrados()))
        if (m && !modulos.contains(m))
            modulos << m;
    return modulos;
}
} // namespace

void RegistrarModuloDatos(QObject* Modulo)
{
    auto& modulos = ModulosRegistrados();
    // Drops entries of modules already destroyed, so the list does not grow over a session. A null
    // Modulo does just this clean-up.
    modulos.removeAll(nullptr);
    if (Modulo && !modulos.contains(Modulo))
        modulos << Modulo;
}

void CierraFormsAplicacion(QWidget* ventanaPrincipal)
{
    // Data modules go before the windows, and the most recent first.
    const QList<QPointer<QObject>> modulos = ModulosDatosAplicacion();
    for (auto it = modulos.crbegin(); it != modulos.crend(); ++it) {
        try {
            // If freeing one module has already destroyed another, its pointer is null and this
            // delete does nothing.
            delete it->data();
        } catch (...) {
            // a data module that fails to free stays; the others still go
        }
    }
    // Guarded as well, because deleting a form also deletes the forms nested in it, which have
    // their own entries in this list.
    QList<QPointer<QWidget>> formularios;
    for (QWidget* f : FormulariosAplicacion())
        formularios << f;
    for (auto it = formularios.crbegin(); it != formularios.crend(); ++it) {
        QWidget* f = it->data();
        // The main window and fGENEINIC outlive this loop, as do the shared windows that
        // SeLiberaAlCerrar keeps.
        if (!f || f == ventanaPrincipal || f == fGENEINIC || !SeLiberaAlCerrar(f->objectName()))
            continue;
        delete f;
    }
}

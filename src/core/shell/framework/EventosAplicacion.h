#pragma once
// The program's two timers and the application-wide events of the framework form: the
// inactivity end of an unattended program, the on-screen keypad, the application's event hook
// (help key, menu search, access log of released windows) and the housekeeping when the main
// window closes (a transaction left open, the closing of every window logged, forms and data
// modules freed).

#include "platform/ui/Eventos.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QTimer;
class QWidget;
class TfGENEINIC;

class TEventosAplicacion : public QObject
{
    Q_OBJECT
public:
    // Takes over the ticks of the framework form's two timers.
    TEventosAplicacion(QTimer* timerAplicacion, QTimer* timerKeyPad, QObject* parent = nullptr);

    // ---- inactivity (the last activity is UltimaActividad, stamped by the standard
    // handlers; set here when the framework form is created) -----------------------------
    // Minutes of inactivity after which the program ends; 0 (never) for an empty, zero,
    // negative or non-numeric setting.
    static int MinutosInactividad(const QString& valor);
    // Tick of TimerAplicacion: ends the program (orderly, without message) once the configured
    // minutes have passed since the last activity. A setting that gives no minutes stops the
    // timer instead: ending a program seconds after it started would lose the user's work.
    void TimerAplicacionTimer(QObject* Sender = nullptr);
    // The clock (tests move it).
    std::function<QDateTime()> Ahora;

    // ---- on-screen keypad -----------------------------------------------------------------
    // "SI" shows the keypad for the numeric control of ActivarKeyPad's form; starts "NO".
    QString TecladoEnPantalla = QStringLiteral("NO");
    void ActivarKeyPad(QWidget* ParentForm, const QString& Opciones);
    void TimerKeyPadTimer(QObject* Sender = nullptr);
    void DesactivarKeyPad();
    // Creates the keypad window (shared dialogs); without it no keypad is shown.
    std::function<QWidget*(QWidget* ParentForm)> CrearKeyPad;
    QWidget* KeyPad() const { return m_keyPad; }

private:
    QTimer* m_timerAplicacion;
    QTimer* m_timerKeyPad;
    QPointer<QWidget> m_padreKeyPad;
    QString m_opcionesKeyPad;
    QPointer<QWidget> m_keyPad;
};

// Where the keypad and its parent form go (gap 4 pixels): "Posicion=Derecha" centres the pair
// horizontally with the keypad on the right, vertically centred on the form; "Posicion=Arriba"
// and "Posicion=Abajo" centre the pair vertically with the keypad above or below; anything else
// centres the keypad on the screen and leaves the form where it is.
struct TPosicionKeyPad {
    QPoint Teclado;
    QPoint Formulario;
    bool MoverFormulario = false;
};
TPosicionKeyPad CalcularPosicionKeyPad(const QRect& pantalla, const QRect& formulario,
                                       const QSize& teclado, const QString& opciones);

// The application's event hook, installed on the application object by the main window:
// F1 in the interface mode "Lateral" runs the main window's "AyudaDeClick"; Alt+F11 opens the
// menu search in every mode; a window released with Release() logs "Free" for the main
// window's active MDI child. Other events pass unchanged.
class TFiltroEventosAplicacion : public QObject
{
    Q_OBJECT
public:
    explicit TFiltroEventosAplicacion(QWidget* ventanaPrincipal, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The menu search (the framework form's "pbBuscarOpcionMenu" by default).
    std::function<void()> BuscarOpcionMenu;
    // Records an access event of a window (the central data module's by default, when it
    // exists).
    std::function<void(QWidget* Form, const QString& Accion)> RegistrarAcceso;

private:
    bool TeclaAplicacion(QObject* watched, QEvent* event);
    QPointer<QWidget> m_ventanaPrincipal;
};

// True when no transaction was left open. Otherwise tells the user, rolls a failed transaction
// back (after saying so) or commits a sound one, and returns false.
bool CheckHayTransaccionActivaNOK(TfGENEINIC& marco);

// The close of the main window: ends a transaction left open, logs "Close" for every
// application window but the shared "fGE" ones (except "fGENEGANA"), and in administrator mode
// offers and saves the list of controls to hide.
void FormCloseMenu(TfGENEINIC& marco, QWidget* Form, QObject* Sender, TCloseAction& Action);

// Whether CierraFormsAplicacion frees a window of this name.
bool SeLiberaAlCerrar(const QString& nombreFormulario);
// Marks an object as a data module of the session, so that CierraFormsAplicacion frees it
// (the central data module is known without it).
void RegistrarModuloDatos(QObject* Modulo);
// Frees the data modules (the registered ones and the central data modules the application
// object owns) and the application's windows, except the main window and the shared "fGE"
// windows that must stay.
void CierraFormsAplicacion(QWidget* ventanaPrincipal);
// The application's windows in creation order as far as Qt keeps it (top-level windows, then
// the windows inside each of them).
QList<QWidget*> FormulariosAplicacion();

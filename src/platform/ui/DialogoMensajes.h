#pragma once
// The window side of the program's messages: the message dialog behind TMensajeria, the plain
// message box, the progress window and the status-bar writer.

#include "platform/base/MessageSink.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <functional>

class QDialog;
class QLabel;
class QMdiArea;
class QStatusBar;
class TStatusBar;

// Shows the messages in the modal message window ("fGENEMENS"): "I" "Información", "A"
// "Advertencia", "E" "Error" with "&Aceptar"; "C" "Confirmar" with "&SI"/"&No" and the focus
// on the default; "P" "Pregunta" with an answer panel and "&Aceptar" (the window is taller by
// that panel). Closing a confirmation answers "NO"; closing a prompt answers "". A message
// issued while the window is on screen does not open a second one and answers what the window
// holds.
class TDialogMessageSink : public TMessageSink
{
public:
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override;
    // The window on screen, for tests (nullptr when none).
    static QDialog* VentanaVisible();
    // Translates the window's title and text before it shows (empty: unchanged).
    std::function<QString(const QString&)> Traducir;
    // The on-screen keypad of the framework: opened beside a prompt (dialog, "Posicion=Derecha")
    // and closed after it. Not set: no keypad.
    static inline std::function<void(QWidget* Dialogo, const QString& Opciones)> ActivarKeyPad;
    static inline std::function<void()> DesactivarKeyPad;
    // Height of the window without the answer panel, and of that panel.
    static constexpr int kAltoVentana = 163;
    // The narrowest width of the window; it grows with its text up to the screen.
    static constexpr int kAnchoVentana = 394;
    static constexpr int kAltoRespuesta = 41;

private:
    QPointer<QDialog> m_ventana;
    QString m_respuesta;
};

// The window a dialog belongs to: the modal window on screen, else the active window, else
// (no window manager activates any) the largest visible window of the program.
QWidget* VentanaPropietaria();

// The plain message box of the system; held back into MensajeProceso while the silent grade is
// "Silencioso".
void ShowMessage(const QString& msg, const QString& opciones = {});

// The progress window: a small window that stays on top of the main window while a long
// process runs, with the title as caption and one line of text ("EditProgreso").
class TVentanaProgreso : public TForm
{
    Q_OBJECT
public:
    explicit TVentanaProgreso(QWidget* parent = nullptr);
    QString Texto() const;
    void SetTexto(const QString& texto);
    QLabel* EditProgreso() const { return m_texto; }
    // Lays the window out for its text, centred on the main window and above its bottom.
    Q_INVOKABLE void EditProgresoChange(QObject* Sender = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_texto;
};

// The cancel request of the running listing: Escape on the progress window asks whether the
// listing should go on, and any answer but "SI" (silent runs answer "NO") sets it; "SI" clears
// an earlier request. Each listing clears it when it starts and stops when it finds it set.
extern bool ListadoCancelado;

// Opens ("ON"), updates ("") or closes ("OFF") the progress window; MDI children are disabled
// while it shows. Pending window events are processed in every case.
class TProgreso
{
public:
    static TProgreso& Instance();
    // The main window's MDI area (the progress window centres on its window).
    void SetAreaMDI(QMdiArea* area);
    void MensajeProgreso(const QString& funcion, const QString& titulo, const QString& mensaje,
                         const QString& valor = {});
    // The open progress window (nullptr when none).
    TVentanaProgreso* Ventana() const;
    QWidget* MDIChildForm() const { return m_mdiChild; }

private:
    TProgreso() = default;
    void Abrir(const QString& titulo, const QString& mensaje);
    void Cerrar(TVentanaProgreso* ventana);
    QPointer<QMdiArea> m_area;
    QPointer<QWidget> m_mdiChild;
};

// Writes a message into a status bar: the simple text, or one panel per "|"-separated part
// (the first always, the others up to the first empty one). `traducir` translates each text
// with `valores` unless `opciones` contains "SinTraducir"; `fuenteInterfaz` is the interface
// font size (the bar uses one point less; 0 keeps the bar's font).
void MensajeStatusBar(
    TStatusBar* bar, const QString& mensaje, const QStringList& valores = {},
    const QString& opciones = {},
    const std::function<QString(const QString&, const QStringList&)>& traducir = {},
    int fuenteInterfaz = 0);

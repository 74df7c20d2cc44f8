#pragma once
// The form of the component library on a QWidget: caption, tag, the form events, key preview,
// close query and close actions, modal showing with a modal result, component look-up by name,
// and showing as an MDI child of the main window.

#include "platform/ui/Eventos.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QEventLoop;
class QPushButton;
class TForm;

// `ModalResult = mrOk` ends a modal showing, as in the component library; reading it gives
// the last result.
class TModalResultProperty
{
public:
    explicit TModalResultProperty(TForm* form)
        : m_form(form)
    {
    }
    TModalResultProperty& operator=(int value);
    operator int() const { return m_value; }

private:
    friend class TForm;
    TForm* m_form;
    int m_value = mrNone;
};

class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }

    int Tag = 0;
    // The form's OnKeyDown/OnKeyPress see the keys of its controls before the controls do.
    bool KeyPreview = false;
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    TNotifyEvent OnCreate, OnShow, OnHide, OnActivate, OnDeactivate, OnDestroy, OnResize;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Runs OnCreate once; a window calls it at the end of its constructor.
    void DoCreate();
    // Runs OnDestroy once; the destructor calls it if the window has not (a window whose
    // handler uses its own members calls it at the start of its destructor).
    void DoDestroy();
    // Asks OnCloseQuery whether the form may close.
    bool CloseQuery();
    // Closes as the component library does: CloseQuery, then OnClose decides the action
    // (hide by default; free, minimise, or nothing).
    void Close();
    // Frees the form once control returns to the event loop.
    void Release();

    TModalResultProperty ModalResult{this};
    // Shows the form modally and answers its ModalResult (mrCancel when closed by other means).
    int ShowModal();
    bool Modal() const { return m_modalLoop != nullptr; }

    // The control that has the focus inside this form (nullptr when none).
    QWidget* ActiveControl() const;
    void SetActiveControl(QWidget* control);

    // Components by name, ignoring case as the component library did; the first in tree order.
    QObject* FindComponent(const QString& name) const;
    // Every named descendant (direct and nested), parents before children, siblings in
    // creation order.
    QList<QObject*> Components() const;
    int ComponentCount() const { return Components().size(); }

    // The window that carries this form on screen: its MDI sub-window, or the form itself.
    QWidget* Marco() const;
    // The visible, enabled button marked Cancel (Escape clicks it), or nullptr.
    QPushButton* BotonCancelar() const;
    // Called by the MDI area when this child becomes (in)active.
    void ActivarComoHijo(bool activo);
    // A list or print dialog: its first showing as a window of its own widens it to the
    // columns of its grids and centres it on its owner (SituarSobrePropietario).
    bool SituarAlMostrar = false;
    void setVisible(bool visible) override;

signals:
    void Cerrado(TForm* form, TCloseAction action);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TModalResultProperty;
    void ModalResultChanged();
    // The close procedure shared by Close() and a close from the window system; answers the
    // action taken (caNone when refused).
    TCloseAction EjecutarCierre();
    void AplicarAccion(TCloseAction action);
    void Activado(bool activo);

    TFormStyle m_formStyle = fsNormal;
    bool m_creado = false;
    bool m_activo = false;
    bool m_destruido = false;
    bool m_situado = false;
    TCloseAction m_accionModal = TCloseAction::caHide;
    QEventLoop* m_modalLoop = nullptr;
};

// The form that holds a widget (nullptr when none).
TForm* FormularioDe(const QObject* object);

// Calls a slot or Q_INVOKABLE of `target` by name, with no argument or with a single
// QObject-pointer argument (`Sender`, the target itself unless given). Answers false and does
// nothing when the target has no such operation.
bool InvocarOperacion(QObject* target, const char* name, QObject* sender = nullptr);

// A dialog as wide as the columns of its grids need (their headers, the row header, frame and
// scroll bar; never wider than the screen) and centred on its owner: its parent's window, else
// the window active when it opens, else the screen.
void SituarSobrePropietario(QWidget* Dialogo);

// Shows a form as an MDI child of the main window's area.
QMdiSubWindow* MostrarComoHijoMDI(QMdiArea* area, TForm* form);
// The form of the active MDI child (nullptr when none or not a TForm).
TForm* FormularioActivo(QMdiArea* area);
// Every form shown as an MDI child of the area, in the area's creation order.
QList<TForm*> FormulariosHijos(QMdiArea* area);

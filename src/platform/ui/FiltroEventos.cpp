#include "platform/ui/FiltroEventos.h"

#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>

namespace
{
// The key handlers of the form (with KeyPreview) and of the control, in the component
// library's order: the form's OnKeyDown, the control's OnKeyDown, the form's OnKeyPress, the
// control's OnKeyPress. A handler that clears the key swallows it; one that changes it sends
// the changed key on to the widget instead.
class TFiltroEventos : public QObject
{
public:
    bool eventFilter(QObject* receptor, QEvent* event) override
    {
        const QEvent::Type tipo = event->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || m_reenviando)
            return false;
        auto* widget = qobject_cast<QWidget*>(receptor);
        if (!widget || !EsPrimerReceptor(widget, event))
            return false;
        auto* tecla = static_cast<QKeyEvent*>(event);
        return tipo == QEvent::KeyPress ? TeclaPulsada(widget, tecla) : TeclaSoltada(widget, tecla);
    }

    void FocoCambiado(QWidget* anterior, QWidget* actual);

private:
    // Whether the focus came to a button that throws the edit away (TButton::DescartaAlSalir)
    // because the user is clicking it: the control left then drops its typed value unchecked.
    static bool DescartadoAlPulsar(TControlEvents* Anterior, QWidget* Actual);
    // A key an inner widget leaves unhandled travels up to its parents with the same event:
    // only the first receiver (normally the focus widget) runs the handlers.
    bool EsPrimerReceptor(QWidget* widget, QEvent* event)
    {
        const bool propagado =
            event == m_ultimoEvento && m_ultimoReceptor && widget->isAncestorOf(m_ultimoReceptor);
        const bool primero = widget == QApplication::focusWidget() || !propagado;
        if (primero) {
            m_ultimoEvento = event;
            m_ultimoReceptor = widget;
        }
        return primero;
    }

    bool TeclaPulsada(QWidget* widget, QKeyEvent* event)
    {
        // Escape undoes the smallest edit first: the text typed in a cell or a data control.
        // Only the next Escape reaches the form, whose Escape cancels the whole record.
        if (event->key() == Qt::Key_Escape && EscapeDelControl(widget))
            return false;
        TForm* form = FormularioDe(widget);
        TControlEvents* control = ControlDe(widget);
        QObject* emisorControl = control ? control->Control() : nullptr;
        // Keys that reach the form itself run its own events as the control's.
        const bool vistaPrevia = form && form->KeyPreview && widget != form;
        int key = event->key();
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (vistaPrevia && form->OnKeyDown)
            form->OnKeyDown(form, key, mods);
        if (key != 0) {
            if (control && control->OnKeyDown)
                control->OnKeyDown(emisorControl, key, mods);
            else if (widget == form && form->OnKeyDown)
                form->OnKeyDown(form, key, mods);
        }
        QChar caracter = event->text().isEmpty() ? QChar() : event->text().at(0);
        const QChar original = caracter;
        if (!original.isNull()) {
            if (vistaPrevia && form->OnKeyPress)
                form->OnKeyPress(form, caracter);
            if (!caracter.isNull()) {
                if (control && control->OnKeyPress)
                    control->OnKeyPress(emisorControl, caracter);
                else if (widget == form && form->OnKeyPress)
                    form->OnKeyPress(form, caracter);
            }
        }
        if (key == 0 || (!original.isNull() && caracter.isNull()))
            return true;
        if (key == event->key() && caracter == original)
            return false;
        // A handler changed the key (Enter into Tab, a lower-case letter into upper case).
        const QString texto = caracter.isNull() ? QString() : QString(caracter);
        QKeyEvent cambiado(QEvent::KeyPress, key, mods, texto);
        QScopedValueRollback<bool> guarda(m_reenviando, true);
        QCoreApplication::sendEvent(widget, &cambiado);
        return true;
    }

    bool TeclaSoltada(QWidget* widget, QKeyEvent* event)
    {
        TForm* form = FormularioDe(widget);
        TControlEvents* control = ControlDe(widget);
        int key = event->key();
        if (form && form->KeyPreview && widget != form && form->OnKeyUp)
            form->OnKeyUp(form, key, event->modifiers());
        if (key != 0 && control && control->OnKeyUp)
            control->OnKeyUp(control->Control(), key, event->modifiers());
        else if (key != 0 && widget == form && form->OnKeyUp)
            form->OnKeyUp(form, key, event->modifiers());
        return key == 0;
    }

    static bool EscapeDelControl(QWidget* widget)
    {
        for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
            if (auto* vista = qobject_cast<QAbstractItemView*>(w)) {
                // A widget inside the view's viewport is a cell's editor.
                if (vista->viewport()->isAncestorOf(widget))
                    return true;
                break;
            }
        // A data edit with text typed and not yet written to its field.
        auto* edit = qobject_cast<TDBEdit*>(widget);
        return edit && edit->DataLink().IsModified();
    }

    bool m_reenviando = false;
    const QEvent* m_ultimoEvento = nullptr;
    QPointer<QWidget> m_ultimoReceptor;
    // The control that last had the focus in each form (or window without a form).
    QHash<QObject*, QPointer<QWidget>> m_controlActivo;
    friend void ::InstalarFiltroEventos();
};

QObject* AmbitoDe(QWidget* widget)
{
    if (TForm* form = FormularioDe(widget))
        return form;
    return widget->window();
}

void TFiltroEventos::FocoCambiado(QWidget*, QWidget* actual)
{
    if (!actual)
        return;
    TControlEvents* nuevo = ControlDe(actual);
    QObject* ambito = AmbitoDe(actual);
    auto it = m_controlActivo.find(ambito);
    if (it == m_controlActivo.end()) {
        it = m_controlActivo.insert(ambito, {});
        connect(ambito, &QObject::destroyed, this,
                [this, ambito] { m_controlActivo.remove(ambito); });
    }
    QWidget* anteriorWidget = it.value();
    TControlEvents* anterior = anteriorWidget ? EventosDe(anteriorWidget) : nullptr;
    if (anterior == nuevo)
        return;
    // Moving inside one form: the control left runs OnExit (a data control writes its value
    // first) and the one entered OnEnter. Switching windows and back changes nothing.
    it.value() = nuevo ? nuevo->Control() : nullptr;
    if (anterior && !DescartadoAlPulsar(anterior, actual)) {
        anterior->DoExit();
        // A refused value keeps its control the active one (it takes the focus back): the
        // control the focus passed through is neither entered nor left, so leaving it cannot
        // check the same value a second time.
        if (auto* datos = dynamic_cast<TDataControl*>(anterior); datos && datos->DataLink().IsModified()) {
            m_controlActivo[ambito] = anteriorWidget;
            return;
        }
    }
    if (nuevo)
        nuevo->DoEnter();
}

bool TFiltroEventos::DescartadoAlPulsar(TControlEvents* Anterior, QWidget* Actual)
{
    // Only a click: a cancel button reached with the keyboard is passed on the way elsewhere.
    auto* boton = qobject_cast<TButton*>(Actual);
    if (!boton || !boton->DescartaAlSalir() || QApplication::mouseButtons() == Qt::NoButton)
        return false;
    if (auto* datos = dynamic_cast<TDataControl*>(Anterior); datos && datos->DataLink().IsModified())
        datos->DataLink().Reset();
    return true;
}

TFiltroEventos* g_filtro = nullptr;
} // namespace

void InstalarFiltroEventos()
{
    if (g_filtro || !qApp)
        return;
    g_filtro = new TFiltroEventos;
    g_filtro->setParent(qApp);
    qApp->installEventFilter(g_filtro);
    QObject::connect(qApp, &QApplication::focusChanged, g_filtro,
                     [](QWidget* anterior, QWidget* actual) {
                         if (g_filtro)
                             g_filtro->FocoCambiado(anterior, actual);
                     });
    QObject::connect(g_filtro, &QObject::destroyed, [] { g_filtro = nullptr; });
}

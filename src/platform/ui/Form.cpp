/*
 * Gives a QWidget the life cycle of a component-library form. Close(), the window system's close
 * event and an assignment to ModalResult all ask CloseQuery and then OnClose, which decides the
 * action. Without a modal showing, EjecutarCierre picks the action and AplicarAccion carries it
 * out; during one, ModalResultChanged stops the event loop that ShowModal is waiting in, and
 * ShowModal does the hiding or freeing. Whatever touches the window on screen goes through
 * Marco(), because an MDI child is carried by its sub-window. The free functions find the form of
 * an object, call methods by name and look after MDI children.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Controles.h"
#include "platform/ui/FiltroEventos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

// The value is stored first and then reported. If the close is refused, ModalResultChanged sets it
// back to mrNone, so reading it right after the assignment may not give the value assigned.
TModalResultProperty& TModalResultProperty::operator=(int value)
{
    m_value = value;
    if (m_form)
        m_form->ModalResultChanged();
    return *this;
}

TForm::TForm(QWidget* parent)
    : QWidget(parent)
{
    InstalarFiltroEventos();
}

// Does nothing more if a derived window has already called DoDestroy in its own destructor; by
// this point the members of the derived class no longer exist.
TForm::~TForm()
{
    DoDestroy();
}

void TForm::DoCreate()
{
    if (m_creado)
        return;
    // Set before the handler runs, so a handler that leads back here does not start OnCreate a
    // second time.
    m_creado = true;
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoDestroy()
{
    if (m_destruido)
        return;
    m_destruido = true;
    if (OnDestroy)
        OnDestroy(this);
}

// For a form that is not a window the style is just remembered; fsMDIChild then changes the
// default close action in EjecutarCierre. Qt hides a visible window when its flags change, so a
// style that switches stay-on-top belongs before the showing.
void TForm::SetFormStyle(TFormStyle style)
{
    m_formStyle = style;
    if (isWindow())
        setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
}

TWindowState TForm::WindowState() const
{
    // Qt keeps the state as a set of flags: a maximised window that is then minimised carries
    // both. Minimised is tested first, so such a window answers wsMinimized.
    const Qt::WindowStates estado = Marco()->windowState();
    if (estado & Qt::WindowMinimized)
        return wsMinimized;
    if (estado & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    QWidget* marco = Marco();
    switch (state) {
    case wsMinimized:
        marco->setWindowState(Qt::WindowMinimized);
        break;
    case wsMaximized:
        marco->setWindowState(Qt::WindowMaximized);
        break;
    case wsNormal:
        marco->setWindowState(Qt::WindowNoState);
        break;
    }
}

QWidget* TForm::Marco() const
{
    // The form is the direct child of its sub-window, so looking one level up is enough.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<TForm*>(this);
}

bool TForm::CloseQuery()
{
    // Starts as true, so a form without a handler may close; a handler refuses by setting it to
    // false.
    bool puede = true;
    if (OnCloseQuery)
        OnCloseQuery(this, puede);
    return puede;
}

// Runs the handlers and answers an action without applying it, so that each caller can choose when
// to apply it. OnClose receives the default and may replace it: an MDI child with no handler gives
// caMinimize, and an ordinary form caHide.
TCloseAction TForm::EjecutarCierre()
{
    if (!CloseQuery())
        return TCloseAction::caNone;
    // A window made to free itself on close (Qt's delete-on-close) is freed: the close event
    // itself is never accepted here, so Qt would only hide it.
    TCloseAction accion = testAttribute(Qt::WA_DeleteOnClose) ? TCloseAction::caFree
                          : m_formStyle == fsMDIChild         ? TCloseAction::caMinimize
                                                              : TCloseAction::caHide;
    if (OnClose)
        OnClose(this, accion);
    return accion;
}

// caNone leaves before the signal, so Cerrado is not emitted for a refused close. With caFree the
// deletion is deferred, so the form is still alive while the receivers of Cerrado run. Modal
// showings do not pass through here.
void TForm::AplicarAccion(TCloseAction action)
{
    switch (action) {
    case TCloseAction::caNone:
        return;
    case TCloseAction::caHide:
        Marco()->hide();
        break;
    case TCloseAction::caMinimize:
        SetWindowState(wsMinimized);
        break;
    case TCloseAction::caFree:
        Marco()->hide();
        Release();
        break;
    }
    emit Cerrado(this, action);
}

void TForm::Close()
{
    if (Modal()) {
        // The assignment runs the whole close procedure through ModalResultChanged. The form is
        // still on screen when Close() returns; ShowModal hides it once its loop has ended.
        ModalResult = mrCancel;
        return;
    }
    AplicarAccion(EjecutarCierre());
}

void TForm::Release()
{
    // The sub-window that carries an MDI child goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}

// As the event is ignored, QWidget::close() returns false even when the form goes away a moment
// later.
void TForm::closeEvent(QCloseEvent* event)
{
    // The window system's close runs the same procedure as Close(); the action is applied
    // here, so the event itself is never taken as a plain close.
    event->ignore();
    if (Modal()) {
        ModalResult = mrCancel;
        return;
    }
    const TCloseAction accion = EjecutarCierre();
    // Let the close of the window system finish before hiding or freeing.
    QPointer<TForm> self(this);
    // OnCloseQuery and OnClose have already run by now; just the hiding, minimising or freeing
    // waits for the next turn of the event loop.
    QTimer::singleShot(0, this, [self, accion] {
        if (self)
            self->AplicarAccion(accion);
    });
}

// Outside a modal showing the assigned value is simply kept. Assigning mrNone never ends a
// showing.
void TForm::ModalResultChanged()
{
    if (!m_modalLoop || ModalResult.m_value == mrNone)
        return;
    // Ending a modal showing asks CloseQuery and OnClose first (hide by default); caNone keeps
    // the form on screen.
    TCloseAction accion = TCloseAction::caNone;
    if (CloseQuery()) {
        accion = TCloseAction::caHide;
        if (OnClose)
            OnClose(this, accion);
    }
    if (accion == TCloseAction::caNone) {
        // Written straight to m_value, since an assignment to ModalResult would come back into
        // this method. Example: a button assigns mrOk and OnCloseQuery refuses; the result is
        // mrNone again and the loop goes on.
        ModalResult.m_value = mrNone;
        return;
    }
    // quit() just tells the loop to end, so the handler that assigned ModalResult finishes first.
    // The action waits in m_accionModal for ShowModal to read.
    m_accionModal = accion;
    m_modalLoop->quit();
}

// Blocks in a local event loop until ModalResultChanged accepts a result. The previous result and
// action are cleared first, so nothing is left over from an earlier showing.
int TForm::ShowModal()
{
    QPointer<TForm> self(this);
    ModalResult.m_value = mrNone;
    m_accionModal = TCloseAction::caHide;
    // Must come before show(): Qt does not apply a change of modality to a window that is already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // Points to an object on this stack frame and is what makes Modal() true, so it has to be
    // cleared before the method returns.
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The form may have been destroyed while the loop ran. In that case no member may be touched,
    // and the answer is mrCancel.
    if (!self)
        return mrCancel;
    // Cleared before hide(), so an OnHide handler already sees Modal() as false.
    m_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    const int resultado = ModalResult;
    // Any other accepted action ends as the plain hide above.
    if (m_accionModal == TCloseAction::caFree)
        Release();
    return resultado;
}

QWidget* TForm::ActiveControl() const
{
    QWidget* foco = focusWidget();
    // isAncestorOf is false for the form itself, so a form that holds the focus directly answers
    // nullptr.
    return foco && isAncestorOf(foco) ? foco : nullptr;
}

void TForm::SetActiveControl(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

namespace
{
// Objects without a name and Qt's own inner ones, such as "qt_scrollarea_viewport", do not count
// as components.
bool EsComponente(const QObject* o)
{
    const QString nombre = o->objectName();
    return !nombre.isEmpty() && !nombre.startsWith(QLatin1String("qt_"));
}

void RecorrerComponentes(const QObject* padre, QList<QObject*>& lista)
{
    for (QObject* hijo : padre->children()) {
        if (EsComponente(hijo))
            lista.append(hijo);
        // Goes down even into objects that were not listed, so a named edit inside an unnamed
        // panel or a scroll area's viewport is found.
        RecorrerComponentes(hijo, lista);
    }
}

// Depth first: a match nested under an earlier sibling wins over a later direct child with the
// same name.
QObject* BuscarComponente(const QObject* padre, const QString& nombre)
{
    for (QObject* hijo : padre->children()) {
        if (EsComponente(hijo) && hijo->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return hijo;
        if (QObject* encontrado = BuscarComponente(hijo, nombre))
            return encontrado;
    }
    return nullptr;
}
} // namespace

QObject* TForm::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return BuscarComponente(this, name);
}

QList<QObject*> TForm::Components() const
{
    QList<QObject*> lista;
    RecorrerComponentes(this, lista);
    return lista;
}

// show() passes through here, so the dialog is placed before it appears. This happens once; later
// showings keep the size and position the user left. A showing inside another widget does not use
// up that one time.
void TForm::setVisible(bool visible)
{
    if (visible && SituarAlMostrar && !m_situado && isWindow()) {
        m_situado = true;
        SituarSobrePropietario(this);
    }
    QWidget::setVisible(visible);
}

void SituarSobrePropietario(QWidget* Dialogo)
{
    QWidget* propietario = Dialogo->parentWidget() ? Dialogo->parentWidget()->window() : QApplication::activeWindow();
    // A dialog without a parent may itself be the active window; it cannot be centred on itself.
    if (propietario == Dialogo)
        propietario = nullptr;
    // Nothing has been laid out before the first showing, so the layout is run now to make the
    // widths measured below real.
    if (Dialogo->layout())
        Dialogo->layout()->activate();
    QSize tamano = Dialogo->size().expandedTo(Dialogo->sizeHint());
    for (const QTableView* rejilla : Dialogo->findChildren<QTableView*>()) {
        // isVisible() would be false for the grids of a dialog not yet shown; isVisibleTo asks
        // whether the grid will show along with it.
        if (!rejilla->isVisibleTo(Dialogo))
            continue;
        // Example: columns 600, row header 16, frame 1 on each side and scroll bar 17 give 635. If
        // the dialog is 500 wide and its grid 460, the 40 around it are added and the dialog asks
        // for 675. With several grids the widest demand wins.
        const int columnas = rejilla->horizontalHeader()->length() +
                             (rejilla->verticalHeader()->isVisible() ? rejilla->verticalHeader()->sizeHint().width() : 0) +
                             2 * rejilla->frameWidth() + rejilla->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // What lies beside the grid in the dialog (margins, other columns of boxes) stays.
        const int alrededor = qMax(0, Dialogo->width() - rejilla->width());
        tamano.setWidth(qMax(tamano.width(), columnas + alrededor));
    }
    QScreen* pantalla = propietario ? propietario->screen() : Dialogo->screen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1366, 768);
    tamano = tamano.boundedTo(disponible.size());
    Dialogo->resize(tamano);
    QRect marco(QPoint(0, 0), tamano);
    marco.moveCenter(propietario ? propietario->frameGeometry().center() : disponible.center());
    // right() is left + width - 1, hence the + 1: on a screen from 0 to 1919, a dialog 800 wide
    // can start at 1120 at most. Limiting the size beforehand keeps the lower bound from exceeding
    // the upper one, as qBound requires.
    marco.moveLeft(qBound(disponible.left(), marco.left(), disponible.right() - marco.width() + 1));
    marco.moveTop(qBound(disponible.top(), marco.top(), disponible.bottom() - marco.height() + 1));
    Dialogo->move(marco.topLeft());
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; they do not count as the program showing the form. hideEvent follows the same
    // rule.
    if (OnShow && !event->spontaneous())
        OnShow(this);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (OnHide && !event->spontaneous())
        OnHide(this);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // The form's own key events ran in the application filter; Escape still reaches a cancel
    // button, as in a dialog.
    if (event->key() == Qt::Key_Escape && BotonCancelar()) {
        BotonCancelar()->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
}

// Qt passes these two events on to child widgets as well. The isWindow() test keeps an MDI child
// from taking its main window's activation as its own; its activation arrives through
// ActivarComoHijo.
bool TForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (isWindow())
            Activado(true);
        break;
    case QEvent::WindowDeactivate:
        if (isWindow())
            Activado(false);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::Activado(bool activo)
{
    // Repeated notices of the same state are dropped, so OnActivate and OnDeactivate alternate,
    // starting with OnActivate.
    if (activo == m_activo)
        return;
    m_activo = activo;
    if (activo && OnActivate)
        OnActivate(this);
    else if (!activo && OnDeactivate)
        OnDeactivate(this);
}

// Accepts objects that are not widgets, such as an action or a timer, by climbing to the nearest
// widget above them. A form given as the argument answers itself.
TForm* FormularioDe(const QObject* object)
{
    QObject* o = const_cast<QObject*>(object);
    while (o && !o->isWidgetType())
        o = o->parent();
    // A window of its own (a message box over a form) belongs to no form.
    for (auto* w = static_cast<QWidget*>(o); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

namespace
{
// Expects a method with exactly one parameter. QObject* takes any sender, and a parameter that is
// not a QObject pointer, such as an int, rules the method out.
bool AceptaSender(const QMetaMethod& metodo, QObject* sender)
{
    const QMetaType tipo = metodo.parameterMetaType(0);
    if (tipo.id() == QMetaType::QObjectStar)
        return true;
    if (!(tipo.flags() & QMetaType::PointerToQObject))
        return false;
    // A typed Sender (TForm*, TButton*) takes only an object of that class, or none.
    const QMetaObject* clase = tipo.metaObject();
    return !sender || (clase && sender->metaObject()->inherits(clase));
}

// A method declared with a default Sender (X(QObject* Sender = nullptr)) is published twice:
// as itself and, right after it, as a clone without the argument. Scanning from the most
// derived class down meets the clone first; with a sender given the method itself is taken, so
// the handler learns who called (F2 passes the focused control). Without one the clone runs,
// and the handler sees its default.
int BuscarMetodo(const QMetaObject* meta, const char* name, QObject* sender, bool exacto, bool conSender)
{
    const QByteArray buscado(name);
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod metodo = meta->method(i);
        // Signals are passed over, so a name that matches one does not emit it.
        if (metodo.methodType() != QMetaMethod::Slot && metodo.methodType() != QMetaMethod::Method)
            continue;
        const bool igual = exacto ? metodo.name() == buscado
                                  : metodo.name().compare(buscado, Qt::CaseInsensitive) == 0;
        if (!igual || metodo.parameterCount() > 1)
            continue;
        // Example: X(QObject*) at index 40 has its clone X() at 41. The scan meets 41 first and,
        // with a sender, answers 40. If the method does not take that sender, the clone is
        // answered and runs without an argument.
        if (conSender && (metodo.attributes() & QMetaMethod::Cloned) && i > 0) {
            const QMetaMethod original = meta->method(i - 1);
            if (original.name() == metodo.name() && original.parameterCount() == 1 && AceptaSender(original, sender))
                return i - 1;
        }
        if (metodo.parameterCount() == 1 && !AceptaSender(metodo, sender))
            continue;
        return i;
    }
    return -1;
}
} // namespace

bool InvocarOperacion(QObject* target, const char* name, QObject* sender)
{
    if (!target || !name || !*name)
        return false;
    // Remembered before the target stands in for a missing sender, because BuscarMetodo treats a
    // given sender and a default one differently.
    const bool conSender = sender != nullptr;
    if (!sender)
        sender = target;
    const QMetaObject* meta = target->metaObject();
    // The component library found published methods ignoring case; an exact name wins.
    int indice = BuscarMetodo(meta, name, sender, true, conSender);
    if (indice < 0)
        indice = BuscarMetodo(meta, name, sender, false, conSender);
    if (indice < 0)
        return false;
    const QMetaMethod metodo = meta->method(indice);
    if (metodo.parameterCount() == 0)
        return metodo.invoke(target, Qt::DirectConnection);
    QObject* argumento = sender;
    const QByteArray tipo = metodo.parameterTypeName(0);
    // The argument goes under the type name that the method declares, which Qt compares with the
    // signature. The direct connection runs the handler before this returns, and the answer tells
    // whether the call was made, not what the handler did.
    return metodo.invoke(target, Qt::DirectConnection,
                         QGenericArgument(tipo.constData(), &argumento));
}

namespace
{
void ConectarArea(QMdiArea* area)
{
    // The area is shared by its children and this runs for each one shown; the property keeps the
    // connection to a single one.
    if (area->property("tvConectada").toBool())
        return;
    area->setProperty("tvConectada", true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [area](QMdiSubWindow* activa) {
        // Every child is told, in creation order. With A created before B, going from B to A runs
        // A's OnActivate before B's OnDeactivate. When no sub-window is active, all of them get
        // false.
        for (TForm* form : FormulariosHijos(area))
            form->ActivarComoHijo(activa && activa->widget() == form);
    });
}
} // namespace

void TForm::ActivarComoHijo(bool activo)
{
    Activado(activo);
}

QMdiSubWindow* MostrarComoHijoMDI(QMdiArea* area, TForm* form)
{
    if (!area || !form)
        return nullptr;
    ConectarArea(area);
    form->SetFormStyle(fsMDIChild);
    QMdiSubWindow* sub = area->addSubWindow(form);
    // The form decides what its close does (hide, minimise, free): the sub-window never frees
    // itself on close.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setObjectName(form->objectName() + QStringLiteral("_marco"));
    // Covers a form destroyed on its own, which would leave an empty frame behind. Release() goes
    // the other way and frees the sub-window with the form inside.
    QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    form->show();
    sub->show();
    area->setActiveSubWindow(sub);
    return sub;
}

TForm* FormularioActivo(QMdiArea* area)
{
    if (!area || !area->activeSubWindow())
        return nullptr;
    return qobject_cast<TForm*>(area->activeSubWindow()->widget());
}

QList<TForm*> FormulariosHijos(QMdiArea* area)
{
    QList<TForm*> forms;
    if (!area)
        return forms;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* form = qobject_cast<TForm*>(sub->widget()))
            forms.append(form);
    }
    return forms;
}

QPushButton* TForm::BotonCancelar() const
{
    for (TButton* boton : findChildren<TButton*>()) {
        if (boton->Cancel && boton->isVisible() && boton->isEnabled())
            return boton;
    }
    return nullptr;
}

/*
 * Gives Qt widgets the events, properties and alignment of a component library, so that form code
 * can work with OnClick, Align, ModalResult or ItemIndex. The controls inherit a Qt widget first
 * and TControlEvents second; mouse filters and Qt signals lead to the Do methods, which call the
 * handlers the form has set. TAlignLayout places children by their stored Align value and lists
 * the commands that do not fit in a "»" menu. Some controls keep flags that tell a change made by
 * code from one made by the user. Menu items wrap a QAction each, and the main and popup menus
 * hold a tree of them.
 */
#include "platform/ui/Controles.h"

#include "platform/ui/FiltroEventos.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <algorithm>

namespace
{
// Clicks and double clicks of controls that have no click signal of their own.
class TFiltroRaton : public QObject
{
public:
    // The filter is a child of the widget it watches and goes away with it. With click false only
    // double clicks are reported, because the widget's own signal brings the clicks.
    TFiltroRaton(QWidget* widget, TControlEvents* eventos, bool click)
        : QObject(widget)
        , m_eventos(eventos)
        , m_click(click)
    {
    }
    bool eventFilter(QObject* receptor, QEvent* event) override
    {
        // Qt sends a double click as press, release, double click, release. With m_click set,
        // OnClick therefore runs at each of the two releases and OnDblClick once between them.
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_eventos->DoDblClick();
        } else if (m_click && event->type() == QEvent::MouseButtonRelease) {
            auto* raton = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(receptor);
            // Letting go of the button outside the widget is no click, so the user can still drag
            // away to cancel.
            if (raton->button() == Qt::LeftButton &&
                widget->rect().contains(raton->position().toPoint()))
                m_eventos->DoClick();
        }
        // The event goes on to the widget, which keeps its normal behaviour.
        return false;
    }

private:
    // Not owned: the events object must last as long as the widget can receive mouse events.
    TControlEvents* m_eventos;
    bool m_click;
};

// Controls whose widget signals its own clicks.
bool TieneSenalClick(QWidget* widget)
{
    // The test needs the Qt part of the control to be built already, so a control must name its Qt
    // class before TControlEvents among its bases.
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget);
}
} // namespace

TControlEvents::TControlEvents(QWidget* control)
    : m_control(control)
{
    InstalarFiltroEventos();
    m_control->installEventFilter(new TFiltroRaton(m_control, this, !TieneSenalClick(m_control)));
}

TControlEvents::~TControlEvents() = default;

// For controls whose mouse events arrive at an inner widget, such as the viewport of a scrolling
// editor: its clicks are reported as those of Eventos.
void EventosRatonDe(QWidget* Interior, TControlEvents* Eventos)
{
    Interior->installEventFilter(new TFiltroRaton(Interior, Eventos, true));
}

QString TControlEvents::Name() const
{
    // The component name is the Qt object name, so findChild finds a control by it.
    return m_control->objectName();
}

void TControlEvents::SetName(const QString& name)
{
    m_control->setObjectName(name);
}

TAlign TControlEvents::Align() const
{
    return AlignDe(m_control);
}

void TControlEvents::SetAlign(TAlign align)
{
    FijarAlign(m_control, align);
}

// As in the other Do methods, an event without a handler is skipped, and the handler gets the Qt
// widget as its sender.
void TControlEvents::DoEnter()
{
    if (OnEnter)
        OnEnter(m_control);
}

void TControlEvents::DoExit()
{
    if (OnExit)
        OnExit(m_control);
}

void TControlEvents::DoClick()
{
    if (OnClick)
        OnClick(m_control);
}

void TControlEvents::DoDblClick()
{
    if (OnDblClick)
        OnDblClick(m_control);
}

void TControlEvents::DoChange()
{
    if (OnChange)
        OnChange(m_control);
}

TControlEvents* EventosDe(QObject* object)
{
    // TControlEvents is no QObject, so the cast goes sideways through the object's real type. It
    // gives null for a plain Qt widget and for a null object.
    return dynamic_cast<TControlEvents*>(object);
}

// Climbs from an object to the nearest control around it, for example from a memo's viewport to
// the memo. The object itself is tried before the window test, and the climb ends at a form or
// window so that it does not cross into another one.
TControlEvents* ControlDe(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (TControlEvents* eventos = EventosDe(o))
            return eventos;
        auto* w = qobject_cast<QWidget*>(o);
        if (qobject_cast<TForm*>(o) || (w && w->isWindow()))
            return nullptr;
    }
    return nullptr;
}

// ---- Alignment ----

void FijarAlign(QWidget* widget, TAlign align)
{
    // A dynamic property lets any widget be aligned, not just the controls declared here.
    // Invalidating the parent's layout makes it place its children again with the new value.
    widget->setProperty("Align", int(align));
    if (widget->parentWidget() && widget->parentWidget()->layout())
        widget->parentWidget()->layout()->invalidate();
}

TAlign AlignDe(const QWidget* widget)
{
    const QVariant valor = widget->property("Align");
    // A widget that was never given an alignment has no such property and counts as alNone, which
    // the layout leaves alone.
    return valor.isValid() ? TAlign(valor.toInt()) : alNone;
}

TAlignLayout::~TAlignLayout()
{
    // A layout owns its items, and takeAt hands each one over, so it is deleted here. The widgets
    // behind the items are not.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TAlignLayout::addItem(QLayoutItem* item)
{
    // The list only serves the QLayout interface. The places are worked out from the parent's
    // children, so a child needs an Align value and no addWidget.
    m_items.append(item);
}

QLayoutItem* TAlignLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how Qt's walk over a layout's items knows where
    // to end.
    return m_items.value(index);
}

QLayoutItem* TAlignLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TAlignLayout::count() const
{
    return m_items.size();
}

namespace
{
// A fixed height or width (setFixedHeight) is kept; otherwise the widget's preferred one.
int Alto(QWidget* w)
{
    // Only the maximum is tested, so a maximum set on its own counts as the wanted height too: 30
    // with a preferred height of 22 gives 30.
    if (w->maximumHeight() < QWIDGETSIZE_MAX)
        return w->maximumHeight();
    return qMax(w->sizeHint().height(), w->minimumHeight());
}

int Ancho(QWidget* w)
{
    if (w->maximumWidth() < QWIDGETSIZE_MAX)
        return w->maximumWidth();
    return qMax(w->sizeHint().width(), w->minimumWidth());
}

// The aligned children of a widget, in creation order.
QList<QWidget*> Alineados(const QWidget* padre)
{
    QList<QWidget*> lista;
    if (!padre)
        return lista;
    for (QObject* hijo : padre->children()) {
        // Only direct children count. A child hidden on purpose gives up its room, whereas one
        // that is merely waiting for its parent to be shown keeps it, which isHidden tells apart
        // and isVisible would not.
        auto* w = qobject_cast<QWidget*>(hijo);
        if (w && !w->isWindow() && !w->isHidden() && AlignDe(w) != alNone)
            lista.append(w);
    }
    return lista;
}

// Children added to the parent take their place at once.
class TVigilanteHijos : public QObject
{
public:
    explicit TVigilanteHijos(TAlignLayout* layout)
        : QObject(layout)
        , m_layout(layout)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A child can be announced while it is still being built, so nothing is read from it here.
        // The layout is only marked as out of date and looks at the children in a later pass.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished ||
            event->type() == QEvent::ChildRemoved)
            m_layout->invalidate();
        return false;
    }

private:
    TAlignLayout* m_layout;
};
} // namespace

TAlignLayout::TAlignLayout(QWidget* parent)
    : QLayout(parent)
{
    // Qt would otherwise take margins and spacing from the style and leave gaps between aligned
    // panels.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    if (parent)
        parent->installEventFilter(new TVigilanteHijos(this));
}

QSize TAlignLayout::sizeHint() const
{
    // Heights add up for top, bottom and client children, and widths for left and right ones. A
    // top panel preferring 400 x 30 over a client of 300 x 200 gives 400 x 230.
    int alto = 0;
    int ancho = 0;
    for (QWidget* w : Alineados(parentWidget())) {
        switch (AlignDe(w)) {
        case alTop:
        case alBottom:
            alto += Alto(w);
            ancho = qMax(ancho, w->sizeHint().width());
            break;
        case alLeft:
        case alRight:
            ancho += Ancho(w);
            break;
        case alClient:
            alto += w->sizeHint().height();
            ancho = qMax(ancho, w->sizeHint().width());
            break;
        case alNone:
            break;
        }
    }
    return QSize(ancho, alto);
}

QSize TAlignLayout::minimumSize() const
{
    // The parent may shrink below what its children ask for; setGeometry then shortens them or
    // brings up the "»" button.
    return QSize(0, 0);
}

namespace
{
// The name serves both to find the overflow button again and to keep it out of the commands it
// lists.
const QString kBotonDesbordamiento = QStringLiteral("pbMasComandos");

bool EnFilaAlineada(const QWidget* w)
{
    // True for a panel that is itself part of a left or right run. Its parent then handles the
    // overflow for the whole run, so that one "»" covers nested panels.
    const TAlign a = AlignDe(w);
    return (a == alLeft || a == alRight) && w->parentWidget() &&
           dynamic_cast<TAlignLayout*>(w->parentWidget()->layout());
}

// The width a left or right run asks for.
int AnchoFila(const QList<QWidget*>& alineados)
{
    int ancho = 0;
    for (QWidget* w : alineados)
        if (AlignDe(w) == alLeft || AlignDe(w) == alRight)
            ancho += Ancho(w);
    return ancho;
}

// The command buttons under a widget that would show with it.
QList<QAbstractButton*> Comandos(const QWidget* barra)
{
    QList<QAbstractButton*> botones;
    // The search goes through all levels below the widget. Visibility is judged relative to it, so
    // the answer is the same before the window is shown. Check boxes and radio buttons are left
    // out.
    for (QAbstractButton* b : barra->findChildren<QAbstractButton*>()) {
        if (b->objectName() == kBotonDesbordamiento || b->isWindow() || !b->isVisibleTo(barra))
            continue;
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            botones.append(b);
    }
    return botones;
}

bool FilaConComandos(const QList<QWidget*>& alineados)
{
    for (QWidget* w : alineados) {
        if (AlignDe(w) != alLeft && AlignDe(w) != alRight)
            continue;
        // Comandos looks only below w, so w itself is tested first. A run of nothing but labels or
        // edits gets no "»".
        if (qobject_cast<QAbstractButton*>(w) || !Comandos(w).isEmpty())
            return true;
    }
    return false;
}

// A caption the menu can show: the button's own, else its hint when the caption is only signs
// ("|<", "[ ]") or empty.
QString TextoEntrada(const QAbstractButton* b)
{
    // A button "|<" with the hint "Primera" is listed as "Primera", and without a hint as "|<".
    // With neither text nor hint the object name stands in.
    const QString texto = b->text();
    const bool conLetras = std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (conLetras || b->toolTip().isEmpty())
        return texto.isEmpty() ? b->objectName() : texto;
    return b->toolTip();
}

// Runs each time the menu is about to open, so the entries match the buttons' size, state and
// caption at that moment.
void LlenarMenuDesbordamiento(QWidget* barra, QMenu* menu)
{
    menu->clear();
    for (QAbstractButton* b : BotonesDesbordados(barra)) {
        QString texto = TextoEntrada(b);
        // The text after the tab is only drawn in the shortcut column. Giving the action the same
        // shortcut would make the key ambiguous between entry and button.
        if (!b->shortcut().isEmpty())
            texto += QLatin1Char('\t') + b->shortcut().toString(QKeySequence::NativeText);
        QAction* a = menu->addAction(b->icon(), texto);
        a->setToolTip(b->toolTip());
        a->setEnabled(b->isEnabled());
        a->setCheckable(b->isCheckable());
        a->setChecked(b->isChecked());
        a->setProperty("tvBoton", QVariant::fromValue<QObject*>(b));
        // The entry presses the real button, so its own handlers run as if it had been clicked on
        // the panel. The button may be gone or disabled by the time the entry is chosen, hence
        // both tests.
        QPointer<QAbstractButton> boton(b);
        QObject::connect(a, &QAction::triggered, b, [boton] {
            if (boton && boton->isEnabled())
                boton->click();
        });
    }
}

QToolButton* CrearBotonDesbordamiento(QWidget* barra)
{
    // A child of the panel with no Align value, so the layout does not count it as part of the
    // run.
    auto* mas = new QToolButton(barra);
    mas->setObjectName(kBotonDesbordamiento);
    mas->setText(QString(QChar(0x00BB)));
    mas->setToolTip(QStringLiteral("Más comandos"));
    mas->setAutoRaise(true);
    mas->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(mas);
    mas->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, mas, [barra, menu] { LlenarMenuDesbordamiento(barra, menu); });
    return mas;
}
} // namespace

QToolButton* BotonDesbordamiento(const QWidget* Barra)
{
    // Only direct children are searched; otherwise the "»" of a nested panel could be taken for
    // this one's.
    return Barra ? Barra->findChild<QToolButton*>(kBotonDesbordamiento, Qt::FindDirectChildrenOnly) : nullptr;
}

// Works from the geometry the last layout pass left. A hidden or absent "»" means that pass found
// room for everything.
QList<QAbstractButton*> BotonesDesbordados(const QWidget* Barra)
{
    QList<QAbstractButton*> cortados;
    const QToolButton* mas = BotonDesbordamiento(Barra);
    if (!mas || mas->isHidden())
        return cortados;
    // The panel shows up to the "»", and its left run only up to the first control of the right
    // end, which lies over the run's overhang.
    QRect disponible = Barra->contentsRect();
    // QRect counts its right edge as inside, hence the 1. With the "»" at x 180, a button from 150
    // to 189 shows only 150 to 179 and is listed.
    disponible.setRight(mas->geometry().left() - 1);
    QRect izquierda = disponible;
    for (QWidget* w : Alineados(Barra))
        if (AlignDe(w) == alRight)
            izquierda.setRight(qMin(izquierda.right(), w->geometry().left() - 1));
    for (QAbstractButton* b : Comandos(Barra)) {
        // Climbs to the direct child of the panel that holds the button, because its alignment
        // decides which limit applies. The climb ends because Comandos returns only descendants of
        // Barra.
        const QWidget* fila = b;
        while (fila->parentWidget() != Barra)
            fila = fila->parentWidget();
        const QRect entero(b->mapTo(Barra, QPoint(0, 0)), b->size());
        QRect visible = entero & (AlignDe(fila) == alLeft ? izquierda : disponible);
        // Each container in between cuts its children as well, so the visible part shrinks to what
        // all of them let through.
        for (const QWidget* p = b->parentWidget(); p && p != Barra; p = p->parentWidget())
            visible &= QRect(p->mapTo(Barra, QPoint(0, 0)), p->size());
        // A button can lie wholly in view and still be squeezed below the width it asks for, which
        // also puts it in the menu.
        if (visible != entero || b->width() < Ancho(b))
            cortados.append(b);
    }
    return cortados;
}

void TAlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Read after the base call, which stores the rectangle it is computed from. From here on,
    // libre is the room not yet given out.
    QRect libre = contentsRect();
    const QList<QWidget*> alineados = Alineados(parentWidget());
    // The panel that lays a run out keeps the commands the run cannot show behind its "»".
    QWidget* barra = parentWidget();
    QToolButton* mas = BotonDesbordamiento(barra);
    // The width is compared before the "»" takes its share, so a run that fits exactly needs no
    // button. A run asking for 320 in a panel 300 wide overflows.
    const bool desborda = barra && !EnFilaAlineada(barra) && AnchoFila(alineados) > libre.width() &&
                          FilaConComandos(alineados);
    if (desborda) {
        if (!mas)
            mas = CrearBotonDesbordamiento(barra);
        const int ancho = mas->sizeHint().width();
        // In a free area from 0 to 199, a button 20 wide starts at 180 and leaves 0 to 179 for the
        // run.
        mas->setGeometry(QRect(libre.right() - ancho + 1, libre.top(), ancho, libre.height()));
        libre.setRight(libre.right() - ancho);
        mas->show();
        mas->raise();
    } else if (mas) {
        mas->hide();
    }
    // The component library aligned top and bottom first, then left and right, then client.
    // Right before left: when the run does not fit, the commands at the right end (Salir) keep
    // their places and those at the left's end go behind the "»".
    const TAlign orden[] = {alTop, alBottom, alRight, alLeft, alClient};
    // Each placed widget takes its strip off libre, so the order decides who reaches the corners.
    // In 300 x 200, a top panel 30 high gets the full width, a left one 80 wide then gets 170 of
    // height, and the client is left with 220 x 170.
    for (TAlign align : orden) {
        for (QWidget* w : alineados) {
            if (AlignDe(w) != align)
                continue;
            switch (align) {
            case alTop: {
                // The height is limited to what is left, so the last panels in a low window shrink
                // down to nothing.
                const int h = qMin(Alto(w), libre.height());
                w->setGeometry(QRect(libre.left(), libre.top(), libre.width(), h));
                libre.setTop(libre.top() + h);
                break;
            }
            case alBottom: {
                const int h = qMin(Alto(w), libre.height());
                // The first bottom child gets the lowest strip and the next one sits on top of it.
                w->setGeometry(QRect(libre.left(), libre.bottom() - h + 1, libre.width(), h));
                libre.setBottom(libre.bottom() - h);
                break;
            }
            // In a run that overflows every control keeps its width: those past the edge are
            // cut by it (and listed behind the "»"), never squeezed to nothing; the right end
            // stays on top of the left run's overhang.
            case alLeft: {
                const int a = desborda ? Ancho(w) : qMin(Ancho(w), libre.width());
                w->setGeometry(QRect(libre.left(), libre.top(), a, libre.height()));
                libre.setLeft(libre.left() + a);
                break;
            }
            case alRight: {
                const int a = desborda ? Ancho(w) : qMin(Ancho(w), libre.width());
                w->setGeometry(QRect(libre.right() - a + 1, libre.top(), a, libre.height()));
                libre.setRight(libre.right() - a);
                // Raising also moves a child to the end of the list Alineados reads. As the right
                // children are raised in turn, their order among themselves holds for the next
                // pass.
                if (desborda)
                    w->raise();
                break;
            }
            case alClient:
                // The client takes nothing off libre, so several clients lie over one another. An
                // overflowing run can leave a negative width, which becomes zero here.
                w->setGeometry(libre.width() > 0 ? libre : QRect(libre.topLeft(), QSize(0, libre.height())));
                break;
            case alNone:
                break;
            }
        }
    }
    // Comes last, because the right children raised in the loop would otherwise cover the button.
    if (desborda)
        mas->raise();
}

// ---- Plain controls ----

TLabel::TLabel(QWidget* parent, const QString& caption)
    : QLabel(caption, parent)
    , TControlEvents(this)
{
}

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
    , TControlEvents(this)
{
    // The signal used here follows every change of the text, so OnChange runs for changes made by
    // code as well as for typing.
    connect(this, &QLineEdit::textChanged, this, [this] { DoChange(); });
}

int TEdit::MaxLength() const
{
    // Qt's default limit of 32767 stands for no limit and is reported as 0; SetMaxLength turns 0
    // or less back into it.
    return maxLength() >= 32767 ? 0 : maxLength();
}

void TEdit::SetMaxLength(int length)
{
    setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetPasswordChar(QChar c)
{
    // Any character other than the null one turns hiding on. It is only stored: the sign drawn on
    // screen is the style's.
    m_passwordChar = c;
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , TControlEvents(this)
{
    // A memo's mouse events go to its viewport, where the filter on the memo itself does not see
    // them.
    EventosRatonDe(viewport(), this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { DoChange(); });
}

QStringList TMemo::Lines() const
{
    const QString texto = toPlainText();
    // Splitting an empty text would give one empty line, so it is handled apart. A final line
    // break does count: "a" followed by a break gives "a" and an empty line.
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

TCheckBox::TCheckBox(QWidget* parent, const QString& caption)
    : QCheckBox(caption, parent)
    , TControlEvents(this)
{
    // The component library's check box clicks whenever its state changes, by code too.
    connect(this, &QCheckBox::toggled, this, [this] { DoClick(); });
}

TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent)
    , TControlEvents(this)
{
    setEditable(true);
    // Answers only a choice made by the user. OnChange runs before OnClick, and the new text is
    // already in place for both.
    connect(this, &QComboBox::activated, this, [this] {
        DoChange();
        DoClick();
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // The edit is marked as modified by typing, while text set by code clears the mark. So
        // typing reports a change, and neither code nor the choice of an item reports one here.
        if (lineEdit() && lineEdit()->isModified())
            DoChange();
    });
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    // Clearing the list wipes the edit's text, and adding items to an empty combo selects the
    // first. An editable combo therefore gets its text back, and a plain list is left with nothing
    // selected.
    const QString texto = currentText();
    clear();
    addItems(items);
    if (isEditable())
        setEditText(texto);
    else
        setCurrentIndex(-1);
}

// A combo without an edit can only show one of its items. The search ignores case, and a value not
// in the list leaves nothing selected.
void TComboBox::SetText(const QString& value)
{
    if (isEditable())
        setEditText(value);
    else
        setCurrentIndex(findText(value, Qt::MatchFixedString));
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    // Leaving the editable state destroys the line edit, so code that uses lineEdit() has to allow
    // for null.
    setEditable(style != csDropDownList);
}

TRadioGroup::TRadioGroup(QWidget* parent, const QString& caption)
    : QGroupBox(caption, parent)
    , TControlEvents(this)
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_fijando)
            return;
        // Clicking the button already chosen is no change and runs no handler.
        if (id == m_indice)
            return;
        // Asking may put the dataset in edit and show the field again: the user's choice is
        // marked once more after it.
        if (!PuedeCambiar()) {
            // Qt has already marked the clicked button, so a refusal has to put the mark back on
            // the current one.
            MarcarBotones(m_indice);
            return;
        }
        MarcarBotones(id);
        // Stored before the notices that follow, so that Cambiado, the signal and OnClick read the
        // new ItemIndex.
        m_indice = id;
        Cambiado();
        emit ItemIndexCambiado(id);
        DoClick();
    });
}

void TRadioGroup::Reconstruir()
{
    for (QAbstractButton* boton : m_group->buttons()) {
        m_group->removeButton(boton);
        delete boton;
    }
    const int columnas = qMax(1, m_columns);
    // Rounds up: 5 items in 2 columns need 3 rows. Items 0 to 2 then fill the first column, and
    // items 3 and 4 the top of the second.
    const int filas = (m_items.size() + columnas - 1) / columnas;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* boton = new QRadioButton(m_items.at(i), this);
        m_group->addButton(boton, i);
        // The component library filled the columns top to bottom.
        m_layout->addWidget(boton, filas ? i % filas : 0, filas ? i / filas : 0);
    }
    // The new buttons start unmarked, so the choice is marked again. If its position no longer
    // exists it becomes -1, which counts as a change made by code.
    SetItemIndex(m_indice < m_items.size() ? m_indice : -1);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    Reconstruir();
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = columns;
    Reconstruir();
}

int TRadioGroup::ItemIndex() const
{
    return m_indice;
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        index = -1;
    const bool cambia = index != m_indice;
    // Done even when the index stays the same, because Reconstruir relies on it to mark freshly
    // made buttons.
    MarcarBotones(index);
    m_indice = index;
    // The component library's radio group clicks when its index changes by code too.
    if (cambia && !m_sinClick)
        DoClick();
}

void TRadioGroup::MarcarBotones(int index)
{
    QScopedValueRollback<bool> guarda(m_fijando, true);
    // An exclusive group does not let its checked button be unchecked, so -1 could not clear the
    // choice while the rule is on.
    m_group->setExclusive(false);
    for (QAbstractButton* boton : m_group->buttons())
        boton->setChecked(m_group->id(boton) == index);
    m_group->setExclusive(true);
}

QAbstractButton* TRadioGroup::Boton(int index) const
{
    return m_group->button(index);
}

TButton::TButton(QWidget* parent, const QString& caption)
    : QPushButton(caption, parent)
    , TControlEvents(this)
{
    // In a dialog Qt would otherwise let a focused push button take the Enter key as the default
    // button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The result is given to the form before OnClick, as the component library did.
        if (ModalResult != mrNone) {
            if (TForm* form = FormularioDe(this))
                form->ModalResult = ModalResult;
        }
        DoClick();
    });
}

TBitBtn::TBitBtn(QWidget* parent, const QString& caption)
    : TButton(parent, caption)
{
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& caption)
    : QToolButton(parent)
    , TControlEvents(this)
{
    setText(caption);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { DoClick(); });
}

void TSpeedButton::SetDown(bool down)
{
    // Qt ignores a checked state on a button that is not checkable. From the first call on, the
    // user's clicks also toggle the button.
    setCheckable(true);
    setChecked(down);
}

TPanel::TPanel(QWidget* parent)
    : QFrame(parent)
    , TControlEvents(this)
{
    // The layout attaches itself to the panel, which owns it from then on, so children with an
    // Align value take their places without being added.
    new TAlignLayout(this);
    SetBevelOuter(bvRaised);
}

QString TPanel::Caption() const
{
    return m_caption;
}

void TPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    switch (bevel) {
    case bvNone:
    case bvSpace:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The caption is painted over the frame and centred; child widgets are drawn later and cover
    // it where they overlap.
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter pintor(this);
    pintor.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& caption)
    : QWidget(nullptr)
    , TControlEvents(this)
    , m_caption(caption)
{
    // Needs m_caption to be set already, since the tab is created with it. The sheet starts
    // without a parent because addTab gives it one.
    SetPageControl(pageControl);
}

void TTabSheet::SetCaption(const QString& caption)
{
    // The caption is kept even while the sheet belongs to no page control, and SetPageControl uses
    // it when the tab is made.
    m_caption = caption;
    if (m_pageControl && PageIndex() >= 0)
        m_pageControl->setTabText(PageIndex(), caption);
}

void TTabSheet::SetTabVisible(bool visible)
{
    m_tabVisible = visible;
    if (m_pageControl && PageIndex() >= 0)
        m_pageControl->setTabVisible(PageIndex(), visible);
}

int TTabSheet::PageIndex() const
{
    return m_pageControl ? m_pageControl->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

void TTabSheet::SetPageIndex(int index)
{
    const int actual = PageIndex();
    // Moving the tab makes the tab widget move its page too. An index out of range, or a sheet
    // without a tab, changes nothing.
    if (actual >= 0 && index >= 0 && index < m_pageControl->count())
        m_pageControl->tabBar()->moveTab(actual, index);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (m_pageControl && PageIndex() >= 0)
        m_pageControl->removeTab(PageIndex());
    m_pageControl = pageControl;
    if (!pageControl)
        return;
    // Adding the first tab makes it the current one, and the guard keeps the page control from
    // taking that for a change by the user.
    QScopedValueRollback<bool> guarda(pageControl->m_programatico, true);
    const int indice = pageControl->addTab(this, m_caption);
    pageControl->setTabVisible(indice, m_tabVisible);
}

TPageControl::TPageControl(QWidget* parent)
    : QTabWidget(parent)
    , TControlEvents(this)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { Cambiando(index); });
}

TTabSheet* TPageControl::Pages(int index) const
{
    // Gives null for an index out of range and for a page that is not a TTabSheet.
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    QScopedValueRollback<bool> guarda(m_programatico, true);
    setCurrentWidget(page);
}

void TPageControl::SetActivePageIndex(int index)
{
    QScopedValueRollback<bool> guarda(m_programatico, true);
    setCurrentIndex(index);
}

void TPageControl::Cambiando(int index)
{
    // OnChanging and OnChange answer the user's changes only, as in the component library.
    if (m_programatico || m_revirtiendo) {
        // The position is noted for changes by code as well, so that a later refusal returns to
        // the page last shown.
        m_anterior = index;
        return;
    }
    bool permitir = true;
    // Qt reports the change once it is done, so the new page is already current while OnChanging
    // decides. If the user goes from tab 0 to tab 2 and the handler refuses, tab 0 is set again
    // under m_revirtiendo, and the nested call runs no handlers.
    if (OnChanging && m_anterior >= 0)
        OnChanging(this, permitir);
    if (!permitir) {
        QScopedValueRollback<bool> guarda(m_revirtiendo, true);
        setCurrentIndex(m_anterior);
        return;
    }
    m_anterior = index;
    DoChange();
}

// ---- Status bar ----

QString TStatusPanel::Text() const
{
    return m_label->text();
}

void TStatusPanel::SetText(const QString& text)
{
    m_label->setText(text);
}

void TStatusPanel::SetStyle(TStatusPanelStyle style)
{
    m_style = style;
    m_label->update();
}

int TStatusPanel::Width() const
{
    // The width is a minimum, so a longer text can make the panel wider than this.
    return m_label->minimumWidth();
}

void TStatusPanel::SetWidth(int width)
{
    m_label->setMinimumWidth(width);
}

TStatusPanel* TStatusPanels::Add()
{
    auto* etiqueta = new QLabel(m_bar);
    // The bar paints its owner-drawn panels (see TStatusBar::eventFilter).
    etiqueta->installEventFilter(m_bar);
    m_bar->addWidget(etiqueta);
    // The vector holds pointers, so the address returned stays good while more panels are added,
    // until Clear.
    m_panels.push_back(std::make_unique<TStatusPanel>(etiqueta));
    // Adding a widget to the bar would show it, and in simple mode only the simple text may be
    // seen.
    etiqueta->setVisible(!m_bar->SimplePanel());
    return m_panels.back().get();
}

void TStatusPanels::Clear()
{
    for (auto& panel : m_panels) {
        // Taking a label out of the bar does not delete it, so it is deleted here before the panel
        // that refers to it.
        m_bar->removeWidget(panel->Etiqueta());
        delete panel->Etiqueta();
    }
    m_panels.clear();
}

TStatusBar::TStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , TControlEvents(this)
    , m_simple(new QLabel(this))
    , m_panels(this)
{
    setSizeGripEnabled(false);
    m_simple->setObjectName(QStringLiteral("qt_textoSimple"));
    addWidget(m_simple, 1);
    ActualizarModo();
}

void TStatusBar::SetSimplePanel(bool simple)
{
    m_simplePanel = simple;
    ActualizarModo();
}

QString TStatusBar::SimpleText() const
{
    return m_simple->text();
}

void TStatusBar::SetSimpleText(const QString& text)
{
    m_simple->setText(text);
}

void TStatusBar::ActualizarModo()
{
    m_simple->setVisible(m_simplePanel);
    for (int i = 0; i < m_panels.Count(); ++i)
        m_panels[i]->Etiqueta()->setVisible(!m_simplePanel);
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // Returning true keeps the label from painting itself over what the handler has drawn.
        if (auto* etiqueta = qobject_cast<QLabel*>(watched); etiqueta && DibujarPanel(etiqueta))
            return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

// Paints an owner-drawn panel through OnDrawPanel; false lets the panel paint itself.
bool TStatusBar::DibujarPanel(QLabel* etiqueta)
{
    if (!OnDrawPanel)
        return false;
    for (int i = 0; i < m_panels.Count(); ++i) {
        if (m_panels[i]->Etiqueta() != etiqueta)
            continue;
        if (m_panels[i]->Style() != psOwnerDraw)
            return false;
        // The handler sets this to true to have the label paint its own text after the drawing.
        bool porDefecto = false;
        {
            // The inner block ends this painter before the function returns, because a widget
            // cannot have two active painters and the label may still paint itself.
            QPainter canvas(etiqueta);
            OnDrawPanel(this, i, canvas, etiqueta->rect(), porDefecto);
        }
        return !porDefecto;
    }
    return false;
}

// ---- Image, timer ----

TImage::TImage(QWidget* parent)
    : QLabel(parent)
    , TControlEvents(this)
{
    setAlignment(Qt::AlignCenter);
}

bool TImage::LoadFromFile(const QString& path)
{
    QPixmap imagen;
    // A file that cannot be read leaves the present picture as it was.
    if (!imagen.load(path))
        return false;
    SetPicture(imagen);
    return true;
}

void TImage::SetPicture(const QPixmap& picture)
{
    // The picture is kept at its own size, and each resize scales from it, so repeated resizing
    // does not add up losses.
    m_picture = picture;
    Pintar();
}

void TImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    Pintar();
}

void TImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_stretch)
        Pintar();
}

void TImage::Pintar()
{
    if (m_picture.isNull() || !m_stretch) {
        setPixmap(m_picture);
        return;
    }
    // The proportions are kept, so a picture of 200 x 100 in a square of 100 becomes 100 x 50 and
    // is centred.
    setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TTimer::TTimer(QObject* owner)
    : QObject(owner)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer(this);
    });
    Actualizar();
}

void TTimer::SetInterval(int ms)
{
    m_timer.setInterval(ms);
    Actualizar();
}

void TTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Actualizar();
}

void TTimer::Actualizar()
{
    // A Qt timer with interval 0 would fire on every turn of the event loop; here 0 means stopped.
    // Starting a timer that already runs begins its count again.
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

// ---- Menus ----

TMenuItem::TMenuItem(QObject* owner, const QString& caption)
    : QObject(owner)
    , m_action(new QAction(this))
{
    SetCaption(caption);
    connect(m_action, &QAction::triggered, this, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    // The submenu is created without a parent, so nothing else deletes it.
    delete m_menu;
}

QString TMenuItem::Caption() const
{
    return m_action->isSeparator() ? QStringLiteral("-") : m_caption;
}

void TMenuItem::SetCaption(const QString& caption)
{
    // Kept apart from the action's text, which may carry the key after a tab. "&Guardar" with
    // Ctrl+S is drawn with both, and Caption still answers "&Guardar".
    m_caption = caption;
    const bool separador = caption == QLatin1String("-");
    m_action->setSeparator(separador);
    // A separator with a text is a section heading to the styles, which would print the "-"
    // before the line; the menu draws what follows a tab in its shortcut column.
    if (separador)
        m_action->setText(QString());
    else
        m_action->setText(m_teclaMostrada.isEmpty() ? caption : caption + QLatin1Char('\t') + m_teclaMostrada);
}

void TMenuItem::SetTeclaMostrada(const QKeySequence& tecla)
{
    // This key is only drawn beside the caption. Unlike SetShortCut, it does not make the key
    // trigger the item.
    m_teclaMostrada = tecla.toString(QKeySequence::NativeText);
    SetCaption(m_caption);
}

QKeySequence TMenuItem::ShortCut() const
{
    return m_action->shortcut();
}

void TMenuItem::SetShortCut(const QKeySequence& shortcut)
{
    m_action->setShortcut(shortcut);
}

bool TMenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

bool TMenuItem::Visible() const
{
    return m_action->isVisible();
}

void TMenuItem::SetVisible(bool visible)
{
    m_action->setVisible(visible);
}

bool TMenuItem::Checked() const
{
    return m_action->isChecked();
}

void TMenuItem::SetChecked(bool checked)
{
    // Needed for the mark to show. From then on Qt also switches the mark by itself at each click.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

QMenu* TMenuItem::Menu()
{
    // Created at first use, so an item without subitems stays a plain command instead of opening
    // an empty submenu.
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setTitle(m_action->text());
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(m_items.size(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    if (item->m_parent)
        item->m_parent->Remove(item);
    // Limited after the removal, which shortens this same list when an item moves within it: with
    // 3 items, moving the first to position 3 ends at 2.
    index = qBound(0, index, int(m_items.size()));
    // A null action tells insertAction to append.
    QAction* antes = index < m_items.size() ? m_items.at(index)->Action() : nullptr;
    m_items.insert(index, item);
    item->m_parent = this;
    // Items hang from their parent item, so the form that owns the menu finds them by name.
    item->setParent(this);
    Menu()->insertAction(antes, item->Action());
    emit ItemsCambiados();
}

void TMenuItem::Remove(TMenuItem* item)
{
    if (!m_items.removeOne(item))
        return;
    if (m_menu)
        m_menu->removeAction(item->Action());
    // The item is not deleted and keeps its QObject parent, so it is still destroyed with this one
    // unless it is inserted elsewhere.
    item->m_parent = nullptr;
    emit ItemsCambiados();
}

TMenuItem* TMenuItem::Find(const QString& caption) const
{
    // Access key marks and case are ignored, so "guardar" finds "&Guardar". Only direct subitems
    // are searched, and the first match wins.
    const auto limpio = [](QString t) { return t.remove(QLatin1Char('&')); };
    for (TMenuItem* item : m_items) {
        if (limpio(item->Caption()).compare(limpio(caption), Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(QObject* owner)
    : QObject(owner)
    , m_items(new TMenuItem(this))
{
    // Only changes to the top-level items rebuild the bar; deeper ones are made in the submenus,
    // which the bar already opens.
    connect(m_items, &TMenuItem::ItemsCambiados, this, [this] { Reconstruir(); });
}

QMenuBar* TMainMenu::Barra(QWidget* parent)
{
    // The bar is made once, so the parent given in a later call has no effect.
    if (!m_barra)
        m_barra = new QMenuBar(parent);
    Reconstruir();
    return m_barra;
}

void TMainMenu::Reconstruir()
{
    if (!m_barra)
        return;
    m_barra->clear();
    for (int i = 0; i < m_items->Count(); ++i)
        m_barra->addAction(m_items->Items(i)->Action());
}

TPopupMenu::TPopupMenu(QObject* owner)
    : QObject(owner)
    , m_items(new TMenuItem(this))
{
}

void TPopupMenu::Popup(const QPoint& globalPos)
{
    // Runs before the menu opens, so the handler can still add, hide or disable items. The call
    // below returns at once, without waiting for a choice.
    if (OnPopup)
        OnPopup(this);
    m_items->Menu()->popup(globalPos);
}

void TPopupMenu::AsignarA(QWidget* widget)
{
    // With this policy Qt emits a signal instead of handling the request itself. Its position is
    // relative to the widget, while Popup needs a screen position.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& pos) { Popup(widget->mapToGlobal(pos)); });
}

#pragma once
// The plain controls of the component library as thin subclasses of the Qt widgets: they keep
// the component name (objectName), the Tag and the control events the windows and the
// framework hang their behaviour on.

#include "platform/ui/Eventos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QGridLayout;
class QMenu;
class QMenuBar;
class QPainter;

// The events every control carries. Focus changes, keys and clicks reach them for the control
// and for the inner widgets it is built of. With the form's KeyPreview the form's key events
// run first (see Form.h).
class TControlEvents
{
public:
    virtual ~TControlEvents();
    TControlEvents(const TControlEvents&) = delete;
    TControlEvents& operator=(const TControlEvents&) = delete;

    int Tag = 0;
    TNotifyEvent OnEnter, OnExit, OnClick, OnDblClick, OnChange;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    QWidget* Control() const { return m_control; }
    QString Name() const;
    void SetName(const QString& name);
    TAlign Align() const;
    void SetAlign(TAlign align);

    // Called when the focus enters or leaves the control (from another control of the same
    // form). Data controls write their value back before OnExit runs.
    virtual void DoEnter();
    virtual void DoExit();
    void DoClick();
    void DoDblClick();
    void DoChange();

protected:
    explicit TControlEvents(QWidget* control);

private:
    QWidget* m_control;
};

// The control events of a widget, or nullptr when it is not one of our controls.
TControlEvents* EventosDe(QObject* object);
// The nearest control (the widget or one of its parents) that carries control events.
TControlEvents* ControlDe(QObject* object);

// Alignment as the component library laid controls out. A widget's Align is kept as a property
// so foreign widgets (a grid) can be aligned too; a parent with a TAlignLayout arranges every
// child widget whose Align is not alNone (alNone children keep their own geometry): top and
// bottom first, then right and left, the client in the remaining space. A fixed height or width
// (setFixedHeight/setFixedWidth) is kept; otherwise the child's size hint is used. Widgets
// added with addWidget are only taken as children.
void FijarAlign(QWidget* widget, TAlign align);
TAlign AlignDe(const QWidget* widget);

// A run of left- and right-aligned controls wider than its panel (a window's toolbar) keeps
// every command reachable: the panel that lays the run out (one not itself aligned left or
// right in such a run) shows at its right edge the button "»" (pbMasComandos), and the run
// takes the space left of it. Its menu lists the buttons the edge cut, each entry with the
// button's caption (its hint when the caption has no letter), icon, enabled and checked state
// and shortcut, and clicks the button; the buttons keep their own shortcuts meanwhile. When the
// panel grows back they take their places again and the "»" goes.
QToolButton* BotonDesbordamiento(const QWidget* Barra);
// The buttons of the panel that the edge cuts now (those its "»" lists), in creation order.
QList<QAbstractButton*> BotonesDesbordados(const QWidget* Barra);

class TAlignLayout : public QLayout
{
public:
    explicit TAlignLayout(QWidget* parent = nullptr);
    ~TAlignLayout() override;
    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

private:
    QList<QLayoutItem*> m_items;
};

class TLabel : public QLabel, public TControlEvents
{
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
};

class TEdit : public QLineEdit, public TControlEvents
{
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }
    int MaxLength() const;
    void SetMaxLength(int length); // 0: no limit
    QChar PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(QChar c);
    int SelStart() const { return cursorPosition(); }
    void SelectAll() { selectAll(); }

private:
    QChar m_passwordChar;
};

class TMemo : public QPlainTextEdit, public TControlEvents
{
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& value) { setPlainText(value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }
};

class TCheckBox : public QCheckBox, public TControlEvents
{
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }
};

class TComboBox : public QComboBox, public TControlEvents
{
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void SetText(const QString& value);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);
};

// A group of radio buttons chosen by index.
class TRadioGroup : public QGroupBox, public TControlEvents
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    QAbstractButton* Boton(int index) const;

signals:
    void ItemIndexCambiado(int index);

protected:
    // Data radio groups refuse a user's choice the dataset cannot take.
    virtual bool PuedeCambiar() { return true; }
    virtual void Cambiado() {}

private:
    void Reconstruir();
    void MarcarBotones(int index);
    QStringList m_items;
    int m_columns = 1;
    int m_indice = -1;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    bool m_fijando = false;

protected:
    // Set while a data radio group shows its field: no OnClick then.
    bool m_sinClick = false;
};

class TButton : public QPushButton, public TControlEvents
{
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // A non-zero result closes the modal form that holds the button, on click.
    int ModalResult = mrNone;
    // The default button reacts to Enter, the cancel button to Escape.
    bool Cancel = false;
    // A click on a cancel button, or on one that throws the record's edit away (a record
    // window's "Cancelar"), does not check what the control it leaves holds: the value typed
    // there is dropped unwritten and that control's OnExit is not run, so a wrong value never
    // stands between the user and cancelling.
    bool DescartaEdicion = false;
    bool DescartaAlSalir() const { return Cancel || DescartaEdicion; }
    void Click() { click(); }
};

class TBitBtn : public TButton
{
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr, const QString& caption = {});
};

class TSpeedButton : public QToolButton, public TControlEvents
{
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    int GroupIndex = 0;
    void Click() { click(); }
};

// A panel: a frame with an optional caption in its middle. Its own children are arranged by
// their Align (a TAlignLayout is set on it).
class TPanel : public QFrame, public TControlEvents
{
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString& caption);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelCut m_bevelOuter = bvRaised;
    QString m_caption;
};

class TPageControl;

class TTabSheet : public QWidget, public TControlEvents
{
    Q_OBJECT
public:
    explicit TTabSheet(TPageControl* pageControl = nullptr, const QString& caption = {});
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool visible);
    int PageIndex() const;
    void SetPageIndex(int index);
    TPageControl* PageControl() const { return m_pageControl; }
    void SetPageControl(TPageControl* pageControl);

private:
    QPointer<TPageControl> m_pageControl;
    QString m_caption;
    bool m_tabVisible = true;
};

class TPageControl : public QTabWidget, public TControlEvents
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);
    // Runs before the page changes by the user; AllowChange false keeps the page.
    TCloseQueryEvent OnChanging;

private:
    friend class TTabSheet;
    void Cambiando(int index);
    int m_anterior = -1;
    bool m_programatico = false;
    bool m_revirtiendo = false;
};

// psOwnerDraw: the bar's OnDrawPanel paints the panel instead of the panel itself.
enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusPanel
{
public:
    explicit TStatusPanel(QLabel* label)
        : m_label(label)
    {
    }
    QString Text() const;
    void SetText(const QString& text);
    int Width() const;
    void SetWidth(int width);
    TStatusPanelStyle Style() const { return m_style; }
    void SetStyle(TStatusPanelStyle style);
    QLabel* Etiqueta() const { return m_label; }

private:
    QLabel* m_label;
    TStatusPanelStyle m_style = psText;
};

class TStatusBar;

class TStatusPanels
{
public:
    explicit TStatusPanels(TStatusBar* bar)
        : m_bar(bar)
    {
    }
    int Count() const { return int(m_panels.size()); }
    TStatusPanel* Add();
    void Clear();
    TStatusPanel* Items(int index) const { return m_panels.at(size_t(index)).get(); }
    TStatusPanel* operator[](int index) const { return Items(index); }

private:
    TStatusBar* m_bar;
    std::vector<std::unique_ptr<TStatusPanel>> m_panels;
};

// Paints an owner-drawn panel: Canvas paints on the panel, Rect is the panel's area in
// Canvas's coordinates. The panel stays blank unless the handler draws it or sets
// DefaultDraw, which leaves the panel to draw itself as a text panel does.
using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, int Panel, QPainter& Canvas,
                                           const QRect& Rect, bool& DefaultDraw)>;

// A status bar that shows either one simple text or a row of panels.
class TStatusBar : public QStatusBar, public TControlEvents
{
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    bool SimplePanel() const { return m_simplePanel; }
    void SetSimplePanel(bool simple);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);
    TStatusPanels& Panels() { return m_panels; }
    const TStatusPanels& Panels() const { return m_panels; }
    // Runs for every psOwnerDraw panel when it is painted (not at all when empty: the panel
    // then draws itself).
    TDrawPanelEvent OnDrawPanel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TStatusPanels;
    void ActualizarModo();
    bool DibujarPanel(QLabel* etiqueta);
    bool m_simplePanel = false;
    QLabel* m_simple;
    TStatusPanels m_panels;
};

class TImage : public QLabel, public TControlEvents
{
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    bool LoadFromFile(const QString& path);
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Pintar();
    QPixmap m_picture;
    bool m_stretch = false;
};

class TTimer : public QObject
{
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);
    int Tag = 0;
    int Interval() const { return m_timer.interval(); }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

private:
    void Actualizar();
    QTimer m_timer;
    bool m_enabled = true;
};

// A menu item: an action, and a sub-menu once it has items of its own.
class TMenuItem : public QObject
{
    Q_OBJECT
public:
    explicit TMenuItem(QObject* owner = nullptr, const QString& caption = {});
    ~TMenuItem() override;
    int Tag = 0;
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    QString Caption() const;
    void SetCaption(const QString& caption);
    QKeySequence ShortCut() const;
    void SetShortCut(const QKeySequence& shortcut);
    // A key shown beside the caption that the item does not take: the window's own key
    // handling answers it, and a shortcut as well would run the command twice.
    void SetTeclaMostrada(const QKeySequence& tecla);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;

    int Count() const { return m_items.size(); }
    TMenuItem* Items(int index) const { return m_items.at(index); }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return m_parent; }
    TMenuItem* Find(const QString& caption) const;
    void Click();

    QAction* Action() const { return m_action; }
    // The sub-menu that shows the items (created with the first item).
    QMenu* Menu();

signals:
    void ItemsCambiados();

private:
    QAction* m_action;
    QString m_caption;
    QString m_teclaMostrada;
    QMenu* m_menu = nullptr;
    TMenuItem* m_parent = nullptr;
    QList<TMenuItem*> m_items;
};

// The main menu: its items are the bar's entries.
class TMainMenu : public QObject
{
    Q_OBJECT
public:
    explicit TMainMenu(QObject* owner = nullptr);
    TMenuItem* Items() const { return m_items; }
    // The menu bar that shows the items, built for the given window.
    QMenuBar* Barra(QWidget* parent = nullptr);

private:
    void Reconstruir();
    TMenuItem* m_items;
    QPointer<QMenuBar> m_barra;
};

class TPopupMenu : public QObject
{
    Q_OBJECT
public:
    explicit TPopupMenu(QObject* owner = nullptr);
    TMenuItem* Items() const { return m_items; }
    TNotifyEvent OnPopup;
    void Popup(const QPoint& globalPos);
    // Shows the menu on a widget's context-menu request.
    void AsignarA(QWidget* widget);

private:
    TMenuItem* m_items;
};

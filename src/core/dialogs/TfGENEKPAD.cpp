/*
 * Turns clicks on key panels into edits of the control that holds the focus in ParentForm. A click
 * runs from the panel's OnClick through BotonClick to PulsarTecla, which finds the focus widget
 * and picks EnGrid for a data grid or EnEdit for a line edit. Grid cells are changed through the
 * data set's field rather than the cell editor, and a typed comma waits in Coma for the next key.
 * Keys are told apart by caption alone, so the texts in the key table double as command names.
 */
#include "core/dialogs/TfGENEKPAD.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>

namespace
{
struct TTeclaKPad {
    const char* nombre;
    const char* texto;
    int fila, columna, filas, columnas;
};

// Four columns by five rows: "+" and "Intro" are two rows tall and "0" is two columns wide, so the
// 17 keys fill all 20 cells.
const TTeclaKPad kTeclasTeclado[] = {
    {"btBorrar", "Supr", 0, 0, 1, 1}, {"btEntre", "/", 0, 1, 1, 1}, {"btPor", "*", 0, 2, 1, 1},
    {"btMenos", "-", 0, 3, 1, 1},     {"bt7", "7", 1, 0, 1, 1},     {"bt8", "8", 1, 1, 1, 1},
    {"bt9", "9", 1, 2, 1, 1},         {"btMas", "+", 1, 3, 2, 1},   {"bt4", "4", 2, 0, 1, 1},
    {"bt5", "5", 2, 1, 1, 1},         {"bt6", "6", 2, 2, 1, 1},     {"bt1", "1", 3, 0, 1, 1},
    {"bt2", "2", 3, 1, 1, 1},         {"bt3", "3", 3, 2, 1, 1},     {"btIntro", "Intro", 3, 3, 2, 1},
    {"bt0", "0", 4, 0, 1, 2},         {"btComa", ",", 4, 2, 1, 1},
};
constexpr int kLado = 50;

// The grid that holds a control (the grid itself or its cell editor), nullptr when none.
TDBGrid* GridDe(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TDBGrid*>(w))
            return grid;
    }
    return nullptr;
}

// The next control in tab order after a control.
void EnfocarSiguiente(QWidget* control)
{
    // The focus chain is a ring, so the walk ends when it comes back to the control; if nothing
    // else qualifies, the focus stays where it is.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            w->window() == control->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Hidden columns at the right end are passed over. With no visible column the result is -1, which
// sends IntroEnGrid straight to its row step.
int UltimaColumnaVisible(TDBGrid* grid)
{
    for (int i = grid->Columns.Count() - 1; i >= 0; --i) {
        if (grid->Columns[i]->Visible)
            return i;
    }
    return -1;
}
} // namespace

TfGENEKPAD::TfGENEKPAD(QWidget* parentForm, QWidget* parent)
    : TForm(parent)
    , ParentForm(parentForm)
{
    SetName(QStringLiteral("fGENEKPAD"));
    SetCaption(QStringLiteral("Teclado Numérico"));
    // No border icons, above the window it types into, and never the focus.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    KeyPreview = true;
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(2, 2, 2, 2);
    rejilla->setSpacing(1);
    QFont negrita = font();
    negrita.setBold(true);
    for (const TTeclaKPad& t : kTeclasTeclado) {
        auto* panel = new TPanel(this);
        panel->SetName(QString::fromLatin1(t.nombre));
        panel->SetCaption(QString::fromLatin1(t.texto));
        panel->setFont(negrita);
        panel->setAutoFillBackground(true);
        QPalette paleta = panel->palette();
        paleta.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
        panel->setPalette(paleta);
        panel->setMinimumSize(kLado, kLado);
        panel->OnClick = [this](QObject* Sender) { BotonClick(Sender); };
        panel->installEventFilter(this);
        rejilla->addWidget(panel, t.fila, t.columna, t.filas, t.columnas);
    }
    // Four keys of 50, three gaps of 1 and two margins of 2 make the width of 207; a new key
    // column or another kLado needs a new size here.
    setFixedSize(207, 260);
    DoCreate();
}

TPanel* TfGENEKPAD::Tecla(const QString& caption) const
{
    for (TPanel* panel : findChildren<TPanel*>()) {
        if (panel->Caption() == caption)
            return panel;
    }
    return nullptr;
}

bool TfGENEKPAD::eventFilter(QObject* watched, QEvent* event)
{
    // A key shows pressed while the mouse button is down.
    if (auto* panel = qobject_cast<TPanel*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress)
            panel->SetBevelOuter(bvLowered);
        else if (event->type() == QEvent::MouseButtonRelease)
            panel->SetBevelOuter(bvRaised);
    }
    // The press and release go on to the panel, which still needs them for its click.
    return TForm::eventFilter(watched, event);
}

void TfGENEKPAD::BotonClick(QObject* Sender)
{
    if (auto* panel = qobject_cast<TPanel*>(Sender))
        PulsarTecla(panel->Caption());
}

void TfGENEKPAD::PulsarTecla(const QString& caption)
{
    if (!ParentForm)
        return;
    // A window remembers its focus widget while it is inactive, so this finds the target even
    // after a click on the keypad.
    QWidget* control = ParentForm->focusWidget();
    if (TDBGrid* grid = GridDe(control)) {
        // The keys write the field itself: an editor open on the cell would put its old text
        // back when it closed.
        if (control && control->parentWidget() == grid->viewport())
            QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget*, control),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint,
                                            QAbstractItemDelegate::NoHint));
        EnGrid(grid, caption);
        control = grid;
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (caption == QLatin1String("Intro")) {
            EnfocarSiguiente(edit);
            // Returns before the refocus below, which would pull the focus back from the next
            // control to this one.
            return;
        }
        EnEdit(edit, caption);
    }
    ParentForm->activateWindow();
    if (control)
        control->setFocus();
}

void TfGENEKPAD::EnEdit(QLineEdit* edit, const QString& caption)
{
    // Editing as a user does, so that a data control takes the change for its field.
    if (caption == QLatin1String("Supr")) {
        // With the whole text selected "Supr" empties the box; otherwise it removes the last
        // character wherever the cursor was, so "125" becomes "12".
        if (!edit->text().isEmpty() && edit->selectedText() == edit->text()) {
            edit->del();
        } else {
            edit->end(false);
            edit->backspace();
        }
    } else {
        // Moving to the end first drops any selection, so a key appends to the text and does not
        // replace the selected part.
        edit->end(false);
        edit->insert(caption);
    }
    edit->end(false);
}

void TfGENEKPAD::EnGrid(TDBGrid* grid, const QString& caption)
{
    // The comma alone leaves the field untouched: "12", then ",", then "5" writes "12,5" in one
    // step. A second comma just replaces the first.
    if (caption == QLatin1String(",")) {
        Coma = caption;
        return;
    }
    const QString coma = Coma;
    // Cleared before any other test, so the pending comma lasts for one key only: "Supr" and
    // "Intro" discard it.
    Coma.clear();
    TDataSet* datos = grid->DataSet();
    if (!datos || !datos->Active())
        return;
    if (caption == QLatin1String("Intro")) {
        IntroEnGrid(grid);
        return;
    }
    TField* campo = grid->SelectedField();
    if (!campo)
        return;
    try {
        datos->Edit();
        const QString texto = campo->AsString();
        campo->SetAsString(caption == QLatin1String("Supr") ? texto.left(texto.size() - 1)
                                                             : texto + coma + caption);
    } catch (const std::exception&) {
        // A character the field cannot take leaves it as it was.
    }
}

// Enter moves one column to the right until the last visible one, then finishes the row. EnGrid
// has already checked that the data set exists and is active.
void TfGENEKPAD::IntroEnGrid(TDBGrid* grid)
{
    TDataSet* datos = grid->DataSet();
    if (grid->SelectedIndex() < UltimaColumnaVisible(grid)) {
        grid->SetSelectedIndex(grid->SelectedIndex() + 1);
        return;
    }
    try {
        // A row being inserted is followed by another new one, for continuous entry; elsewhere a
        // new row is appended only after stepping past the last record.
        if (datos->State() == dsInsert) {
            datos->Post();
            datos->Append();
        } else {
            if (datos->State() == dsEdit)
                datos->Post();
            datos->Next();
            if (datos->Eof())
                datos->Append();
        }
    } catch (const std::exception&) {
        // A row the table refuses stays where it is, as the grid's own Enter leaves it.
        return;
    }
    grid->SetSelectedIndex(0);
}

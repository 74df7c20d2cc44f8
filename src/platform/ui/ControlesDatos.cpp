/*
 * Binds Qt widgets to one field of a dataset, in both directions. A TFieldDataLink finds the field
 * by name and turns dataset notices into callbacks, which TDataControl routes to the widget:
 * MostrarCampo copies field to screen, LeerControl copies screen to field and AplicarSoloLectura
 * adjusts what may be typed. A user's change first goes through CanEditar, which puts the dataset
 * in edit, and then marks the link modified; the value reaches the field later, on exit through
 * EscribirCampo or when the link's UpdateData runs. The shared flag m_mostrando tells a change
 * made by the display from one made by the user.
 */
#include "platform/ui/ControlesDatos.h"

#include "platform/base/Reloj.h"
#include "platform/ui/FiltroEventos.h"
#include "platform/ui/TextoUsuario.h"

#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QKeyEvent>

#include <algorithm>
#include <QKeySequence>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

// ---- The field link ----

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    BuscarCampo();
}

// Runs on a new name and on each active or layout notice, since the field pointer holds only for
// the current layout. With a closed dataset, an empty name or an unknown field the pointer becomes
// null, and the controls then show blank and refuse typing.
void TFieldDataLink::BuscarCampo()
{
    TDataSet* ds = DataSet();
    TField* campo = Active() && ds && !m_fieldName.isEmpty() ? ds->FindField(m_fieldName) : nullptr;
    m_field = campo;
    // A pending change belonged to the field held before, so it must not be written to the new
    // one.
    m_modified = false;
    // The callback that sets read-only state and length limit goes before the one that shows the
    // value, so the value arrives in a control already adjusted to its field.
    if (OnActiveChange)
        OnActiveChange();
    if (OnDataChange)
        OnDataChange();
}

// Drops the pending mark and shows the field again. It serves both to discard a refused change
// and, after a successful write, to show the value as the field now holds it. The dataset's edit
// state is left alone.
void TFieldDataLink::Reset()
{
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

bool TFieldDataLink::Modificable() const
{
    if (ReadOnly || !Active() || !m_field || m_field->ReadOnly || m_field->Calculated() ||
        m_field->Lookup())
        return false;
    TDataSet* ds = DataSet();
    return ds && ds->CanModify();
}

// The gate before a user's change. It can alter state: if the dataset is not yet in edit it puts
// it there, and that shows the field again over whatever the control held. Callers therefore ask
// first and change the control afterwards, or restore the text themselves.
bool TFieldDataLink::CanEditar()
{
    if (!Modificable())
        return false;
    if (Editing())
        return true;
    // An EAbort refuses silently; a database error is shown to the user. Either way the caller
    // just gets false and no exception leaves through these two paths.
    try {
        Edit();
    } catch (const EAbort&) {
        return false;
    } catch (const EDatabaseError& e) {
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), e.Message());
        return false;
    }
    // The state is asked again, because a return from Edit without an exception is not taken as
    // proof that editing began.
    return Editing();
}

void TFieldDataLink::ActiveChanged()
{
    BuscarCampo();
}

void TFieldDataLink::LayoutChanged()
{
    BuscarCampo();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A null field stands for the whole record; a notice about some other field leaves this
    // control and its pending change untouched.
    if (field && field != m_field)
        return;
    // A field of another dataset layout (reopened) is looked up again.
    if (!field && m_field == nullptr && !m_fieldName.isEmpty()) {
        BuscarCampo();
        return;
    }
    // The field's new value replaces what was typed, so nothing is left to write.
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::UpdateData()
{
    if (!m_modified || !m_field)
        return;
    if (OnUpdateData)
        OnUpdateData();
    // Cleared only after the callback returns: if LeerControl throws, the change stays pending and
    // the exception reaches whoever asked for the update.
    m_modified = false;
}

// ---- What every data control does ----

TDataControl::TDataControl()
{
    m_link.OnDataChange = [this] {
        // The rollback restores the earlier value instead of setting false, so a display nested
        // inside another guarded step does not lift that step's guard too early.
        QScopedValueRollback<bool> guarda(m_mostrando, true);
        MostrarCampo();
    };
    m_link.OnUpdateData = [this] { LeerControl(); };
    m_link.OnActiveChange = [this] { AplicarSoloLectura(); };
    m_link.OnEditingChange = [this] { AplicarSoloLectura(); };
}

void TDataControl::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_link.SetReadOnly(readOnly);
    AplicarSoloLectura();
}

// Takes a change already made in the widget. Asking CanEditar comes before Modified because
// entering edit refreshes the record, which clears the mark. If editing is refused, Reset puts the
// field's value back over the user's change.
void TDataControl::UsuarioCambio()
{
    if (m_mostrando)
        return;
    if (m_link.CanEditar()) {
        m_link.Modified();
        return;
    }
    m_link.Reset();
}

// Returns true when the focus may leave: nothing was pending, the change was dropped or it was
// written. It returns false only when the field or LeerControl refused the value; the modified
// mark is then still set, so the next exit tries again.
bool TDataControl::EscribirCampo()
{
    if (!m_link.IsModified() || !m_link.Field())
        return true;
    // The dataset has left edit since the change was typed, so there is no open record to write to
    // and the field's value is shown instead.
    if (!m_link.Editing()) {
        m_link.Reset();
        return true;
    }
    try {
        LeerControl();
        m_link.Reset();
        return true;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), e.Message());
    }
    // The value stays in the control and the focus goes back to it, to be corrected.
    if (m_widget)
        QTimer::singleShot(0, m_widget, [w = m_widget] { w->setFocus(Qt::OtherFocusReason); });
    // The focus call waits for the event loop, since setting it in the middle of the focus change
    // now in progress could be undone by it. With the widget as its context, the timer's call is
    // dropped if the widget is destroyed first.
    return false;
}

namespace
{
// Keys that change a text: printable characters, deletion, and the cut/paste/undo shortcuts.
bool CambiaTexto(QKeyEvent* event)
{
    // Shortcuts are tested apart because their event text is not a printable character, so the
    // last test would miss them.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    // Ctrl and Alt combinations do not count: Ctrl+C gives false and so does not put the dataset
    // in edit, while Shift+A gives true.
    const QString texto = event->text();
    return !texto.isEmpty() && texto.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The common exit of the data controls: the value is written before OnExit; a refused value
// keeps the focus and skips OnExit.
void SalirControlDatos(TDataControl* datos, TControlEvents* eventos)
{
    // The qualified call goes straight to the base version. A virtual call would come back to the
    // control's own DoExit, which calls this function, and recurse without end.
    if (datos->EscribirCampo())
        eventos->TControlEvents::DoExit();
}
} // namespace

// ---- TDBEdit ----

TDBEdit::TDBEdit(QWidget* parent)
    : QLineEdit(parent)
    , TControlEvents(this)
{
    m_widget = this;
    // textEdited comes only from the user, while textChanged also follows setText. Showing a
    // record thus raises DoChange but does not mark the link modified.
    connect(this, &QLineEdit::textEdited, this, [this] { UsuarioCambio(); });
    connect(this, &QLineEdit::textChanged, this, [this] { DoChange(); });
    AplicarSoloLectura();
}

int TDBEdit::MaxLength() const
{
    return m_maxLength;
}

// Zero or less means no limit of its own; AplicarSoloLectura then takes the field's width.
void TDBEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    AplicarSoloLectura();
}

// Translates a component library mask, made of parts split by ';', into Qt's. The first part is
// the pattern and the third the blank character; the second is not used. For example
// "!99/99/0000;1;_" loses the '!', has its 9s and 0s exchanged and becomes "00/00/9999;_".
void TDBEdit::SetEditMask(const QString& Mascara)
{
    m_editMask = Mascara;
    const QStringList partes = Mascara.split(QLatin1Char(';'));
    const QString blanco = partes.size() > 2 && !partes[2].isEmpty() ? partes[2].left(1) : QStringLiteral("_");
    QString qt;
    bool literal = false;
    for (const QChar c : partes.value(0)) {
        // The character after a backslash is a literal, so it is copied with an escape and skips
        // the translation below.
        if (literal) {
            qt += QLatin1Char('\\');
            qt += c;
            literal = false;
            continue;
        }
        switch (c.unicode()) {
        case '\\': literal = true; break;
        case '!': break; // leading blanks are dropped anyway when the text is read
        // The two notations use these digits the opposite way round: in the source mask 0 is a
        // required digit and 9 an optional one, in Qt 9 is required and 0 optional.
        case '0': qt += QLatin1Char('9'); break;
        case '9': qt += QLatin1Char('0'); break;
        case 'L': qt += QLatin1Char('A'); break;
        case 'l': qt += QLatin1Char('a'); break;
        case 'A': qt += QLatin1Char('N'); break;
        case 'a': qt += QLatin1Char('n'); break;
        case 'C': qt += QLatin1Char('X'); break;
        case 'c': qt += QLatin1Char('x'); break;
        case '#': case '>': case '<': qt += c; break;
        default:
            // Everything else stands as typed; the characters Qt's masks read are escaped.
            if (QStringLiteral("AaNnXx90DdHhBb![]{}").contains(c))
                qt += QLatin1Char('\\');
            qt += c;
        }
    }
    setInputMask(qt.isEmpty() ? QString() : qt + QLatin1Char(';') + blanco);
}

QString TextoUsuario(const TField& campo, const QVariant& valor)
{
    const TFieldType tipo = campo.DataType();
    if (valor.typeId() == QMetaType::QDateTime && (tipo == ftDateTime || tipo == ftDate))
        return TextoFechaUsuario(valor.toDateTime(), tipo);
    return campo.EditTextOf(valor);
}

QString TextoFechaUsuario(const QDateTime& fecha, TFieldType tipo)
{
    // On the empty date only a time of day has meaning: 14:30 in an ftDateTime field gives
    // "14:30:00", midnight gives blank, and an ftDate field gives blank whatever the time.
    if (fecha.isValid() && fecha.date() == FieldText::EmptyDate().date())
        return tipo == ftDate || fecha.time() == QTime(0, 0) ? QString()
                                                             : fecha.time().toString(QStringLiteral("hh:mm:ss"));
    return FieldText::DateTimeToStr(fecha, tipo);
}

void TDBEdit::DoExit()
{
    SalirControlDatos(this, this);
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_link.IsModified()) {
        // Escape drops the change typed in the control, as the component library did.
        m_link.Reset();
        selectAll();
        return;
    }
    // The dataset enters edit before the key is handled, so the redisplay happens first and the
    // key then lands on the fresh text. A refused key is accepted to stop it from travelling on to
    // the parent widget.
    if (CambiaTexto(event) && !m_link.CanEditar()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::focusInEvent(QFocusEvent* event)
{
    // The base class goes first; MostrarCampo then finds hasFocus true and picks the editable
    // text.
    QLineEdit::focusInEvent(event);
    // The figure is typed without the display format's marks.
    if (!m_link.IsModified())
        MostrarCampo();
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    // Without the focus the display format comes back. Pending text is left as typed, because
    // EscribirCampo still has to read it.
    QLineEdit::focusOutEvent(event);
    if (!m_link.IsModified())
        MostrarCampo();
}

void TDBEdit::MostrarCampo()
{
    TField* campo = Field();
    // As the user reads it: the empty date blank, a figure in its field's display format while
    // the control is not being typed in.
    const QString texto = !campo                                                   ? QString()
                          : !hasFocus() && !campo->DisplayFormat.isEmpty() && !campo->IsNull()
                              ? campo->DisplayText()
                              : TextoUsuario(*campo, campo->Value());
    // The same text is not set again, so the cursor stays where the user is typing.
    if (texto != text())
        setText(texto);
    // This is QLineEdit's own flag, separate from the link's pending mark.
    setModified(false);
}

void TDBEdit::LeerControl()
{
    TField* campo = Field();
    if (!campo)
        return;
    if (inputMask().isEmpty()) {
        campo->SetAsString(text());
        return;
    }
    // Under a mask the text holds its literals even when nothing was typed.
    const QString texto = text().trimmed();
    // With the mask "00/00/9999" and nothing typed, text() gives "//": no letter or digit, so the
    // field becomes null instead of receiving the separators.
    if (std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
        campo->SetValue(QVariant());
        return;
    }
    // A half-filled mask is refused by exception. On exit EscribirCampo catches it, shows the
    // message and keeps the focus here.
    if (!hasAcceptableInput())
        throw EDatabaseError(QStringLiteral("'%1' no es un valor válido").arg(displayText().trimmed()));
    campo->SetAsString(texto);
}

void TDBEdit::AplicarSoloLectura()
{
    setReadOnly(m_readOnly || !m_link.Modificable());
    // Any positive m_maxLength is used as it is. With m_maxLength 0 and a text field of size 30
    // the limit is 30; with m_maxLength 10 it is 10.
    int limite = m_maxLength;
    // A text field limits the typing to its width unless a smaller limit is set.
    if (limite <= 0 && Field() && Field()->IsText() && !Field()->IsBlob() && Field()->Size() > 0)
        limite = Field()->Size();
    // 32767 is QLineEdit's default, which also lifts a limit left by an earlier field.
    setMaxLength(limite > 0 ? limite : 32767);
}

// ---- TDBDateEdit ----

TDBDateEdit::TDBDateEdit(QWidget* parent)
    : TDBEdit(parent)
{
    setPlaceholderText(QString());
}

// Reads the text on screen, which may not be in the field yet. Blank or unreadable text gives an
// invalid date, with no exception.
QDate TDBDateEdit::Date() const
{
    return LeerFechaUsuario(text());
}

// A change made by code but treated as the user's: it needs the dataset in edit and stays pending
// until the control is written. The gate goes first, as entering edit would show the old date over
// the new one.
void TDBDateEdit::SetDate(const QDate& date)
{
    if (!m_link.CanEditar())
        return;
    setText(date.isValid() && date != FieldText::EmptyDate().date()
                ? date.toString(QStringLiteral("dd/MM/yyyy"))
                : QString());
    // setText does not emit textEdited, so the pending mark has to be set by hand.
    m_link.Modified();
}

// Replaces the base display with a fixed day/month/year text, with or without focus. The time of
// day is not shown, which is why LeerControl takes it from the field.
void TDBDateEdit::MostrarCampo()
{
    TField* campo = Field();
    QString texto;
    if (campo && !campo->IsNull()) {
        const QDate fecha = campo->AsDateTime().date();
        if (fecha.isValid() && fecha != FieldText::EmptyDate().date())
            texto = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (texto != text())
        setText(texto);
    setModified(false);
}

void TDBDateEdit::LeerControl()
{
    TField* campo = Field();
    if (!campo)
        return;
    const QString texto = text().trimmed();
    // A blank date is the program's empty date, which is what the post handlers store.
    if (texto.isEmpty()) {
        campo->SetAsDateTime(FieldText::EmptyDate());
        return;
    }
    const QDate fecha = LeerFechaUsuario(texto);
    if (!fecha.isValid())
        throw EDatabaseError(QStringLiteral("'%1' no es una fecha válida").arg(texto));
    // For instance, a date-time field holding 05/03/2024 14:30 becomes 06/03/2024 14:30 when
    // 06/03/2024 is typed; other fields, and null ones, get midnight.
    QDateTime valor(fecha, QTime(0, 0));
    // A date-time keeps the time of day it had.
    if (!campo->IsNull() && campo->DataType() == ftDateTime)
        valor.setTime(campo->AsDateTime().time());
    campo->SetAsDateTime(valor);
}

// Reads day, month and year in that order, with separators ("5/3/24") or without ("050324",
// "05032024"). Other shapes, such as a three-digit year, give an invalid date.
QDate LeerFechaUsuario(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression separada(
        QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})$"));
    static const QRegularExpression junta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch m = separada.match(t);
    if (!m.hasMatch())
        m = junta.match(t);
    if (!m.hasMatch())
        return {};
    int anio = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Two-digit years fall in the 100 years around today, as the component library read them.
        const int actual = Reloj::Hoy().year();
        // The year is first put in the current century and then moved into the range from 49 years
        // back to 50 ahead. If today is in 2024, 74 gives 2074 and stays, while 75 gives 2075, is
        // over the limit and becomes 1975. If today were in 2060, 05 would give 2005 and become
        // 2105.
        anio += (actual / 100) * 100;
        if (anio > actual + 50)
            anio -= 100;
        else if (anio <= actual - 50)
            anio += 100;
    }
    // QDate checks the calendar: 31/02/2024 passes the pattern but comes out invalid, so callers
    // test isValid.
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

// ---- TDBMemo ----

TDBMemo::TDBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , TControlEvents(this)
{
    m_widget = this;
    // The mouse lands on the text area, not on the memo itself.
    EventosRatonDe(viewport(), this);
    // QPlainTextEdit has no signal for user edits alone, so this one also fires when a record is
    // shown; m_mostrando is what keeps UsuarioCambio from taking that for typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        UsuarioCambio();
        DoChange();
    });
    AplicarSoloLectura();
}

void TDBMemo::DoExit()
{
    SalirControlDatos(this, this);
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter insert a line here, but their text is not printable and CambiaTexto misses
    // them.
    if ((CambiaTexto(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !m_link.CanEditar()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::MostrarCampo()
{
    TField* campo = Field();
    const QString texto = campo ? campo->AsString() : QString();
    // Setting equal text again would move the cursor to the start and clear the undo history.
    if (texto != toPlainText())
        setPlainText(texto);
}

void TDBMemo::LeerControl()
{
    if (TField* campo = Field())
        campo->SetAsString(toPlainText());
}

void TDBMemo::AplicarSoloLectura()
{
    setReadOnly(m_readOnly || !m_link.Modificable());
}

// ---- TDBCheckBox ----

namespace
{
// Splits a list of accepted values. The result has at least one element, even for an empty string,
// so first() can be called on it.
QStringList Alternativas(const QString& valores)
{
    return valores.split(QLatin1Char(';'));
}

bool Contiene(const QStringList& lista, const QString& texto)
{
    return lista.contains(texto, Qt::CaseInsensitive);
}
} // namespace

TDBCheckBox::TDBCheckBox(QWidget* parent, const QString& caption)
    : QCheckBox(caption, parent)
    , TControlEvents(this)
{
    m_widget = this;
    connect(this, &QCheckBox::clicked, this, [this] { DoClick(); });
}

void TDBCheckBox::DoExit()
{
    SalirControlDatos(this, this);
}

// Qt calls this on a click, before the mark changes. Entering edit may show the field again, so
// the gate goes first and the toggle starts from the field's own value. The new state is only
// marked pending.
void TDBCheckBox::nextCheckState()
{
    if (m_readOnly || !m_link.CanEditar())
        return;
    QCheckBox::nextCheckState();
    m_link.Modified();
}

// A null field, or a text not found in ValueChecked, shows as unticked. With ValueChecked "S;Y", a
// field holding "y" shows ticked because the comparison ignores case.
void TDBCheckBox::MostrarCampo()
{
    TField* campo = Field();
    bool marcado = false;
    if (campo && !campo->IsNull()) {
        if (campo->DataType() == ftBoolean)
            marcado = campo->AsBoolean();
        else
            marcado = Contiene(Alternativas(ValueChecked), campo->AsString());
    }
    setChecked(marcado);
}

void TDBCheckBox::LeerControl()
{
    TField* campo = Field();
    if (!campo)
        return;
    if (campo->DataType() == ftBoolean)
        campo->SetAsBoolean(isChecked());
    else
        campo->SetAsString(Alternativas(isChecked() ? ValueChecked : ValueUnchecked).first());
}

// ---- TDBComboBox ----

TDBComboBox::TDBComboBox(QWidget* parent)
    : QComboBox(parent)
    , TControlEvents(this)
{
    m_widget = this;
    setEditable(true);
    connect(this, &QComboBox::activated, this, [this](int indice) {
        // Putting the dataset in edit shows the field again: the choice is made once more.
        if (m_mostrando)
            return;
        if (!m_link.CanEditar()) {
            m_link.Reset();
            return;
        }
        {
            QScopedValueRollback<bool> guarda(m_mostrando, true);
            setCurrentIndex(indice);
        }
        m_link.Modified();
        DoChange();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDBComboBox::TextoEditado);
}

// Keys typed into the combo box's own edit reach it only after they changed the text, so the
// first key is what puts the dataset in edit; that shows the field again over the typed text,
// which is put back.
void TDBComboBox::TextoEditado(const QString& texto)
{
    // Saved before UsuarioCambio, whose redisplay moves the cursor.
    const int cursor = lineEdit()->cursorPosition();
    UsuarioCambio();
    // Only an accepted change is restored. If the field holds "Ana" and the user makes it "Anax",
    // entering edit shows "Ana" again and "Anax" is put back with the cursor at 4; if editing is
    // refused, "Ana" stays.
    if (m_link.IsModified() && lineEdit()->text() != texto) {
        QScopedValueRollback<bool> guarda(m_mostrando, true);
        setEditText(texto);
        lineEdit()->setCursorPosition(cursor);
    }
    DoChange();
}

QStringList TDBComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TDBComboBox::SetItems(const QStringList& items)
{
    QScopedValueRollback<bool> guarda(m_mostrando, true);
    // Clearing loses the selection too, so the field is shown again once the new items are in.
    clear();
    addItems(items);
    MostrarCampo();
}

void TDBComboBox::SetStyle(TComboBoxStyle style)
{
    QScopedValueRollback<bool> guarda(m_mostrando, true);
    // Turning editing off destroys the inner line edit and turning it on creates a new one, so the
    // signal must be connected again. The unique connection avoids a second call per key when the
    // line edit was already there.
    setEditable(style != csDropDownList);
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, this, &TDBComboBox::TextoEditado,
                Qt::UniqueConnection);
    MostrarCampo();
}

void TDBComboBox::DoExit()
{
    SalirControlDatos(this, this);
}

void TDBComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool navega = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    // Arrow and page keys change the choice, so they pass the same gate as typing. With Alt they
    // are let through, since Alt+Down only opens the list.
    if ((CambiaTexto(event) || (navega && !(event->modifiers() & Qt::AltModifier))) &&
        (m_readOnly || !m_link.CanEditar())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::MostrarCampo()
{
    const QString texto = Field() ? Field()->AsString() : QString();
    if (isEditable()) {
        // The index goes first because setting it rewrites the edit text. The text set afterwards
        // keeps a value that is not in the list visible.
        setCurrentIndex(findText(texto, Qt::MatchFixedString));
        setEditText(texto);
    } else {
        // Without an edit, a value missing from the list leaves nothing selected.
        setCurrentIndex(findText(texto, Qt::MatchFixedString));
    }
}

void TDBComboBox::LeerControl()
{
    if (TField* campo = Field())
        campo->SetAsString(currentText());
}

// ---- TDBLookupComboBox ----

// Follows the list dataset: its rows are read again when it opens or its data changes.
class TDBLookupComboBox::TListLink : public TDataLink
{
public:
    explicit TListLink(TDBLookupComboBox* owner)
        : m_owner(owner)
    {
    }

protected:
    void ActiveChanged() override { m_owner->CargarLista(); }
    void DataSetChanged() override { m_owner->CargarLista(); }
    void LayoutChanged() override { m_owner->CargarLista(); }
    // Each row is copied into the combo box, so the list dataset's current position has no effect
    // on it.
    void DataSetScrolled(int) override {}
    void RecordChanged(TField*) override {}

private:
    TDBLookupComboBox* m_owner;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , TControlEvents(this)
    , m_listLink(std::make_unique<TListLink>(this))
{
    m_widget = this;
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int indice) {
        // The chosen key goes to the field at once, as the component library's lookup did.
        if (m_mostrando)
            return;
        // A look-up over no field is a choice of its own: the key chosen stands.
        if (!DataSource()) {
            // An index outside the keys gives a null key.
            m_claveLibre = m_keys.value(indice);
            DoChange();
            return;
        }
        if (!m_link.CanEditar()) {
            m_link.Reset();
            return;
        }
        {
            QScopedValueRollback<bool> guarda(m_mostrando, true);
            setCurrentIndex(indice);
        }
        m_link.Modified();
        // Needs the Modified call above, as without the mark it returns at once and writes
        // nothing.
        EscribirCampo();
        DoChange();
    });
}

TDBLookupComboBox::~TDBLookupComboBox()
{
    // Detached while the combo box is still whole, so a notice set off by this step does not reach
    // members already destroyed.
    m_listLink->SetDataSource(nullptr);
}

TDataSource* TDBLookupComboBox::ListSource() const
{
    return m_listLink->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource* source)
{
    m_listLink->SetDataSource(source);
    CargarLista();
}

// Rebuilds the items and m_keys together: the key of item i is m_keys[i], and KeyValue and
// SetKeyValue depend on that match. If the list is closed or a field is missing, both stay empty.
void TDBLookupComboBox::CargarLista()
{
    // Walking the dataset can set off the very notices that call this method, so calls made during
    // a load are ignored.
    if (m_cargando)
        return;
    QScopedValueRollback<bool> guarda(m_cargando, true);
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    m_keys.clear();
    clear();
    TDataSet* ds = m_listLink->DataSet();
    const QString campoLista = ListField.split(QLatin1Char(';')).first();
    const QString campoClave = KeyField.split(QLatin1Char(';')).first();
    if (!ds || !ds->Active() || campoLista.isEmpty() || campoClave.isEmpty())
        return;
    TField* clave = ds->FindField(campoClave);
    TField* lista = ds->FindField(campoLista);
    if (!clave || !lista)
        return;
    QStringList textos;
    // The walk moves the list dataset, which other controls may share. Its position is marked here
    // and restored before EnableControls, so those controls do not follow the walk row by row.
    const TBookmark marca = ds->IsEmpty() ? TBookmark() : ds->GetBookmark();
    ds->DisableControls();
    ds->First();
    while (!ds->Eof()) {
        m_keys.append(clave->Value());
        textos.append(lista->AsString());
        ds->Next();
    }
    if (!marca.isEmpty() && ds->BookmarkValid(marca))
        ds->GotoBookmark(marca);
    ds->EnableControls();
    addItems(textos);
    // Brings the selection back after the reload: from the field when there is a data source,
    // otherwise from the free key, which outlives the list being closed and reopened.
    if (DataSource())
        MostrarCampo();
    else
        SetKeyValue(m_claveLibre);
}

QVariant TDBLookupComboBox::KeyValue() const
{
    const int i = currentIndex();
    if (i >= 0 && i < m_keys.size())
        return m_keys.at(i);
    return DataSource() ? QVariant() : m_claveLibre;
}

// Keys are compared as text without regard to case, so the number 7 finds "7". The first match
// wins; a null or unknown key selects nothing.
void TDBLookupComboBox::SetKeyValue(const QVariant& key)
{
    if (!DataSource())
        m_claveLibre = key;
    int indice = -1;
    for (int i = 0; i < m_keys.size() && !key.isNull(); ++i) {
        if (m_keys.at(i).toString().compare(key.toString(), Qt::CaseInsensitive) == 0) {
            indice = i;
            break;
        }
    }
    setCurrentIndex(indice);
}

void TDBLookupComboBox::DoExit()
{
    SalirControlDatos(this, this);
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    // In a list without an edit, typed characters search for an item and so change the choice too.
    const bool navega = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
                        event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
                        CambiaTexto(event);
    // With no data source only m_readOnly can block the key, as there is no dataset to put in
    // edit.
    if (navega && !(event->modifiers() & Qt::AltModifier) && (m_readOnly || (DataSource() && !m_link.CanEditar()))) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBLookupComboBox::MostrarCampo()
{
    QScopedValueRollback<bool> guarda(m_mostrando, true);
    SetKeyValue(Field() ? Field()->Value() : QVariant());
}

void TDBLookupComboBox::LeerControl()
{
    TField* campo = Field();
    if (!campo)
        return;
    const QVariant clave = KeyValue();
    // No row chosen, or a row whose key is null, empties the field.
    if (clave.isNull())
        campo->Clear();
    else
        campo->SetValue(clave);
}

// ---- TDBText, TDBImage ----

TDBText::TDBText(QWidget* parent)
    : QLabel(parent)
    , TControlEvents(this)
{
    m_widget = this;
}

void TDBText::MostrarCampo()
{
    setText(Field() ? Field()->DisplayText() : QString());
}

TDBImage::TDBImage(QWidget* parent)
    : QLabel(parent)
    , TControlEvents(this)
{
    m_widget = this;
    setAlignment(Qt::AlignCenter);
}

void TDBImage::MostrarCampo()
{
    QPixmap imagen;
    if (Field() && !Field()->IsNull())
        imagen.loadFromData(Field()->Value().toByteArray());
    // Data that cannot be read leaves the pixmap null, which skips the scaling and shows an empty
    // label. The scaling uses the label's size at this moment.
    if (Stretch && !imagen.isNull())
        imagen = imagen.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(imagen);
}

// ---- TDBRadioGroup ----

TDBRadioGroup::TDBRadioGroup(QWidget* parent, const QString& caption)
    : TRadioGroup(parent, caption)
{
    m_widget = this;
}

// An entry of Values stands in for the caption at the same position; a missing or empty entry
// falls back to the caption. With Items "Alta", "Baja" and Values "A", the first button gives "A"
// and the second "Baja".
QString TDBRadioGroup::Value() const
{
    const int i = ItemIndex();
    if (i < 0)
        return {};
    if (i < Values.size() && !Values.at(i).isEmpty())
        return Values.at(i);
    return i < Items().size() ? Items().at(i) : QString();
}

void TDBRadioGroup::DoExit()
{
    SalirControlDatos(this, this);
}

bool TDBRadioGroup::PuedeCambiar()
{
    return !m_readOnly && m_link.CanEditar();
}

void TDBRadioGroup::Cambiado()
{
    m_link.Modified();
}

// Uses the same fallback as Value, so a stored value finds its own button again. The comparison is
// exact, case included, and a value with no match leaves no button chosen.
void TDBRadioGroup::MostrarCampo()
{
    const QString texto = Field() ? Field()->AsString() : QString();
    int indice = -1;
    for (int i = 0; i < Items().size() && Field(); ++i) {
        const QString valor =
            i < Values.size() && !Values.at(i).isEmpty() ? Values.at(i) : Items().at(i);
        if (valor == texto) {
            indice = i;
            break;
        }
    }
    QScopedValueRollback<bool> guarda(m_sinClick, true);
    SetItemIndex(indice);
}

void TDBRadioGroup::LeerControl()
{
    if (TField* campo = Field())
        campo->SetAsString(Value());
}

// ---- Look-ups by object ----

TDataControl* ControlDatosDe(QObject* object)
{
    // Crosses from the widget's QObject side to its TDataControl side. A null pointer or an object
    // of another kind gives null, which the look-ups below turn into false, null or an empty name.
    return dynamic_cast<TDataControl*>(object);
}

bool EsControlDatos(QObject* object)
{
    return ControlDatosDe(object) != nullptr;
}

TDataSource* DataSourceDe(QObject* object)
{
    TDataControl* control = ControlDatosDe(object);
    return control ? control->DataSource() : nullptr;
}

QString DataFieldDe(QObject* object)
{
    TDataControl* control = ControlDatosDe(object);
    return control ? control->DataField() : QString();
}

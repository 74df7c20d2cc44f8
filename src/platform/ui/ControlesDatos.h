#pragma once
// The data-aware controls: each follows one field of the current record of a data source's
// dataset. It shows the field when the record changes, puts the dataset in edit state when the
// user changes the value (if the data source allows AutoEdit), and writes the value back to the
// field when the focus leaves it or the record is posted. It refuses changes while ReadOnly,
// while the field is read-only and while the dataset cannot be modified.

#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controles.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

class TDataSource;
class TField;

// The link of one control to one field, as the component library's field data link.
class TFieldDataLink : public TDataLink
{
public:
    TFieldDataLink() { VisualControl = true; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    TField* Field() const { return m_field; }
    // Whether the control holds a value not yet written to the field.
    bool IsModified() const { return m_modified; }
    void Modified() { m_modified = true; }
    // Shows the field's value again, dropping the control's change.
    void Reset();
    // Whether the user may change the value now: not read-only, a field that can be written,
    // and a dataset that is editing or can be put in edit state. Puts it in edit state.
    bool CanEditar();
    // Whether the value could be changed at all (the control's read-only look).
    bool Modificable() const;

    std::function<void()> OnDataChange; // show the field
    std::function<void()> OnUpdateData; // write the control's value to the field
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    void BuscarCampo();
    QString m_fieldName;
    TField* m_field = nullptr;
    bool m_modified = false;
};

// What every data control offers.
class TDataControl
{
public:
    virtual ~TDataControl() = default;
    TDataSource* DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource* source) { m_link.SetDataSource(source); }
    QString DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString& name) { m_link.SetFieldName(name); }
    TField* Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    TFieldDataLink& DataLink() { return m_link; }
    // Writes a pending change to the field; a value the field refuses is reported and the
    // focus stays on the control. Answers whether the value was taken.
    bool EscribirCampo();

protected:
    TDataControl();
    virtual void MostrarCampo() = 0;
    virtual void LeerControl() = 0;
    virtual void AplicarSoloLectura() {}
    // Called by the control when the user changed its value: puts the dataset in edit state,
    // or restores the field's value when it cannot be changed.
    void UsuarioCambio();
    QWidget* m_widget = nullptr;
    TFieldDataLink m_link;
    bool m_readOnly = false;
    bool m_mostrando = false;
};

class TDBEdit : public QLineEdit, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    int MaxLength() const;
    void SetMaxLength(int length);
    // An edit mask in the field masks' notation ("!90:00:00;1; ": '0' a digit that must be
    // typed, '9' one that may be, '#' a digit or sign that may be, 'L'/'l' a letter, 'A'/'a' a
    // letter or digit, 'C'/'c' any character, required or not; '>'/'<' the case; '!' leading
    // blanks dropped; "\\" before a literal; after ";" whether literals are kept, then the
    // blank character). A text that leaves a required place blank is refused as
    // the edit is left; one with every place blank clears the field.
    void SetEditMask(const QString& Mascara);
    QString EditMask() const { return m_editMask; }
    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void MostrarCampo() override;
    void LeerControl() override;
    void AplicarSoloLectura() override;
    int m_maxLength = 0;
    QString m_editMask;
};

// A date field as "dd/mm/yyyy"; the empty date (30/12/1899) and a null date show blank, and a
// blank text clears the field.
class TDBDateEdit : public TDBEdit
{
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr);
    QDate Date() const;
    void SetDate(const QDate& date);

protected:
    void MostrarCampo() override;
    void LeerControl() override;
};

// Reads a date typed by a user: "d/m/yyyy", "d/m/yy", "d-m-yyyy", "d.m.yyyy", "ddmmyyyy",
// "ddmmyy". Answers an invalid date for anything else.
QDate LeerFechaUsuario(const QString& text);

class TDBMemo : public QPlainTextEdit, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    QStringList Lines() const { return toPlainText().split(QLatin1Char('\n')); }
    QString Text() const { return toPlainText(); }
    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void MostrarCampo() override;
    void LeerControl() override;
    void AplicarSoloLectura() override;
};

// A check box over a field: ValueChecked / ValueUnchecked list the texts that mean checked and
// unchecked (";" between alternatives, the first is the one written). A boolean field ignores
// them.
class TDBCheckBox : public QCheckBox, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    bool Checked() const { return isChecked(); }
    void DoExit() override;

protected:
    void nextCheckState() override;
    void MostrarCampo() override;
    void LeerControl() override;
};

class TDBComboBox : public QComboBox, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);
    QString Text() const { return currentText(); }
    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void MostrarCampo() override;
    void LeerControl() override;

private:
    void TextoEditado(const QString& texto);
};

// Chooses the key of a list dataset (ListSource, KeyField) by the text of ListField (the first
// of several "A;B" names is shown) and writes it to the field. Over no field (no DataSource) it
// is a choice of its own: the key set or chosen stands, even one the list does not hold (shown
// blank) and across a reload of the list.
class TDBLookupComboBox : public QComboBox, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;
    TDataSource* ListSource() const;
    void SetListSource(TDataSource* source);
    QString KeyField;
    QString ListField;
    QVariant KeyValue() const;
    void SetKeyValue(const QVariant& key);
    // Reads the list dataset's rows again (done on its changes too).
    void CargarLista();
    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void MostrarCampo() override;
    void LeerControl() override;

private:
    class TListLink;
    std::unique_ptr<TListLink> m_listLink;
    QVariantList m_keys;
    QVariant m_claveLibre;
    bool m_cargando = false;
};

class TDBText : public QLabel, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

protected:
    void MostrarCampo() override;
    void LeerControl() override {}
};

// Shows a picture held in a blob field.
class TDBImage : public QLabel, public TControlEvents, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);
    bool Stretch = false;

protected:
    void MostrarCampo() override;
    void LeerControl() override {}
};

// A radio group over a field: the chosen item's value is written (Values, or the item's text
// when Values has no entry for it).
class TDBRadioGroup : public TRadioGroup, public TDataControl
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr, const QString& caption = {});
    QStringList Values;
    QString Value() const;
    void DoExit() override;

protected:
    bool PuedeCambiar() override;
    void Cambiado() override;
    void MostrarCampo() override;
    void LeerControl() override;
};

bool EsControlDatos(QObject* object);
TDataControl* ControlDatosDe(QObject* object);
TDataSource* DataSourceDe(QObject* object);
QString DataFieldDe(QObject* object);

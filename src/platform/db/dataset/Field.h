#pragma once
// One field of a dataset, in the component library's terms: a typed view on one column of
// the dataset's current record, with the library's conversions between types (texts in the
// Spanish convention: decimal comma, dd/mm/yyyy, hh:nn:ss). A field holds no value itself:
// it reads and writes the record buffer its dataset makes active (current row, the row being
// edited or inserted, the row being calculated or filtered).

#include "platform/base/Importe.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftGuid,
    ftFMTBcd,
    ftWideMemo
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// The conversions the library applied between texts and values, fixed to the Spanish
// convention whatever the machine's locale.
namespace FieldText
{
QString FloatToStr(double value);
// A whole number's text as QString::number writes it, in one allocation (a listing writes one
// for every row's number column).
QString IntToStr(qint64 value);
// A value of one of the integer or floating-point types.
bool IsNumericVariant(const QVariant& value);
// A number through a display format of the component library ("#,##0.00", "0.000;-0.000;''"):
// '0' a digit always shown, '#' a digit when needed, ',' thousands grouping, '.' the decimal
// point, up to three sections (positive;negative;zero), quoted literals ('..' or ".."); an
// empty format gives FloatToStr. Spanish marks. Fields, grids and reports all format through it.
QString FormatFloat(const QString& format, double value);
bool TryStrToFloat(const QString& text, double& value);
QString DateTimeToStr(const QDateTime& value, TFieldType type = ftDateTime);
bool TryStrToDateTime(const QString& text, QDateTime& value);
// The empty date of the program: 30/12/1899 00:00:00 (the library's date-time zero).
QDateTime EmptyDate();
double DateTimeToFloat(const QDateTime& value);
QDateTime FloatToDateTime(double value);
} // namespace FieldText

class TField
{
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size = 0,
           TFieldKind kind = fkData);

    TDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }
    TFieldKind FieldKind() const { return m_kind; }
    bool Calculated() const { return m_kind == fkCalculated || m_kind == fkInternalCalc; }
    bool Lookup() const { return m_kind == fkLookup; }
    // Position in the dataset's field list (and in its record buffers).
    int Index() const { return m_index; }
    bool IsNumeric() const;
    // The two kinds of numeric field: whole numbers, and numbers with decimals.
    bool IsInteger() const;
    bool IsDecimal() const;
    bool IsBlob() const;
    // Long text (memo, formatted memo, wide memo).
    bool IsMemo() const;
    bool IsText() const;
    bool IsDateTime() const;

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }

    // Values. Reading a null gives the type's empty value ("", 0, false, the empty date).
    QVariant Value() const;
    void SetValue(const QVariant& value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant& value) { SetValue(value); }
    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    // Amounts: a decimal text (how some drivers give decimal columns) is read exactly, any
    // other value through AsFloat and its shortest round-trip text; null is 0. Written as the
    // amount's value.
    TImporte AsCurrency() const;
    void SetAsCurrency(const TImporte& value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBytes() const;
    // The text shown to the user: AsString through the display format.
    QString DisplayText() const;
    // The text this field shows for a value of another row (grids, exports).
    QString TextOf(const QVariant& value) const;
    // The text an editor starts from for a value: without the display format, so that what the
    // user leaves untouched reads back as the same value.
    QString EditTextOf(const QVariant& value) const { return PlainText(value); }
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    // The value the row had when it was read (null while inserting).
    QVariant OldValue() const;

    // A value of any type in this field's own storage type (null stays null); raises the
    // library's conversion error when it cannot be converted.
    QVariant Coerce(const QVariant& value) const;
    // Whether `value` is already what Coerce would make of it (a value of the storage type,
    // not null): a loaded row can then keep it as it came.
    bool HoldsStorageType(const QVariant& value) const;

    int Tag = 0;
    // Display format of a numeric field (see FieldText::FormatFloat); empty: the plain text.
    QString DisplayFormat;
    bool ReadOnly = false;
    bool Required = false;
    bool Visible = true;

    // Lookup fields: the value is LookupResultField of the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields (names separated by ";").
    TDataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    std::function<void(TField*)> OnChange;
    std::function<void(TField*)> OnValidate;

private:
    friend class TDataSet;
    QString PlainText(const QVariant& value) const;
    void ConversionError(const QString& what) const;

    TDataSet* m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    TFieldKind m_kind;
    int m_index = -1;
    bool m_persistent = false; // added by code before opening: survives Close
    QString m_displayLabel;
    int m_displayWidth = -1;
};

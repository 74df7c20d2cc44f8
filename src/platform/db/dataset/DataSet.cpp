/*
 * Keeps a result in memory and gives it a cursor, a filter, an edit buffer, calculated fields and
 * bookmarks. OpenCursor calls InternalOpen, where the derived class defines the columns and then
 * loads the rows. m_rows holds the loaded rows and m_visible the indexes of those that pass an
 * active filter; m_cur counts visible positions, so RowIndex must convert it before m_rows is
 * touched. Edits stay in m_editBuffer until Post has passed them to ApplyInsert or ApplyUpdate.
 * Field reads go through ActiveValues, which picks the buffer that applies, and controls hear of
 * changes through DataEvent.
 */
#include "platform/db/dataset/DataSet.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/FilterExpression.h"

#include <QScopedValueRollback>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace
{

// One lasting null, so that FieldValue can answer a reference even when there is no row.
const QVariant& NullVariant()
{
    static const QVariant null;
    return null;
}

bool IsEditing(TDataSetState s)
{
    return s == dsEdit || s == dsInsert;
}

} // namespace

TDataSet::TDataSet(QObject* owner)
    : QObject(owner)
{
}

TDataSet::~TDataSet()
{
    // A dataset dies with its window: its sources go inactive without calling their state
    // handler, whose window may already be half destroyed.
    for (TDataSource* source : std::vector<TDataSource*>(m_dataSources)) {
        // The handler is put aside while the source detaches and then given back. The loop walks a
        // copy, so the list of sources may change meanwhile.
        auto manejador = std::exchange(source->OnStateChange, nullptr);
        source->SetDataSet(nullptr);
        source->OnStateChange = std::move(manejador);
    }
}

void TDataSet::Error(const QString& message) const
{
    DatabaseError(message, Name());
}

// ---------------------------------------------------------------- fields

TField* TDataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        Error(QString("Campo '%1' no encontrado").arg(name));
    return f;
}

// Fields added here are persistent: they survive closing, while those DefineColumns makes are
// dropped. The dataset must be closed because loaded rows are sized by the number of fields.
TField* TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    if (Active())
        Error(QString("No se puede añadir el campo '%1' a un conjunto de datos abierto").arg(name));
    if (FindField(name))
        Error(QString("El campo '%1' ya existe").arg(name));
    auto field = std::make_unique<TField>(this, name, type, size, kind);
    field->m_persistent = true;
    field->m_index = FieldCount();
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

// Keeps the order of the names, which FindRow needs to pair fields with key values. An unknown
// name raises.
QList<TField*> TDataSet::GetFieldList(const QString& names) const
{
    QList<TField*> list;
    for (const QString& name : names.split(';', Qt::SkipEmptyParts))
        list.append(FieldByName(name.trimmed()));
    return list;
}

void TDataSet::DefineColumns(const QVector<TFieldDef>& columns)
{
    // For each result column the index of its field, or -1 when it has none. Columns A, B, C with
    // hand-made data fields C and A give {1, -1, 0}.
    m_columnToField.assign(size_t(columns.size()), -1);
    // A refresh reloads the same columns: the fields (and pointers to them) stay.
    bool reuse = Active();
    bool persistentData = std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) {
        return f->m_persistent && f->FieldKind() == fkData;
    });
    // Fields are made from the result only when no data field was defined by hand; otherwise the
    // hand-made ones decide what is kept. Persistent calculated and lookup fields are moved behind
    // the new ones, and the indexes are renumbered to match.
    if (!reuse && !persistentData) {
        std::vector<std::unique_ptr<TField>> fields;
        for (const TFieldDef& def : columns)
            fields.push_back(std::make_unique<TField>(this, def.name, def.dataType, def.size));
        for (auto& f : m_fields)
            if (f->m_persistent)
                fields.push_back(std::move(f));
        m_fields = std::move(fields);
        for (int i = 0; i < FieldCount(); ++i)
            m_fields[size_t(i)]->m_index = i;
    }
    for (int c = 0; c < columns.size(); ++c) {
        TField* f = FindField(columns[c].name);
        if (f && f->FieldKind() == fkData)
            m_columnToField[size_t(c)] = f->Index();
    }
    // A data field without a column raises, whereas a column without a field is simply not loaded.
    for (const auto& f : m_fields) {
        bool mapped = std::find(m_columnToField.begin(), m_columnToField.end(), f->Index()) !=
                      m_columnToField.end();
        if (f->FieldKind() == fkData && !mapped)
            Error(QString("Campo '%1' no encontrado").arg(f->FieldName()));
    }
}

void TDataSet::LoadRow(const TRecordValues& columnValues)
{
    TRow row;
    row.values.resize(FieldCount());
    // A row shorter than the column list leaves its last fields null.
    int n = std::min(int(columnValues.size()), int(m_columnToField.size()));
    for (int c = 0; c < n; ++c) {
        int f = m_columnToField[size_t(c)];
        if (f >= 0)
            row.values[f] = m_fields[size_t(f)]->Coerce(columnValues[c]);
    }
    // DiscardRows does not set this counter back, so a bookmark taken before a refresh does not
    // match a new row by chance.
    row.id = m_nextId++;
    m_rows.push_back(std::move(row));
    ++m_rowsVersion;
    ReleaseOneWaitingRow();
}

void TDataSet::LoadRow(TRecordValues&& columnValues)
{
    const int n = FieldCount();
    // The row's storage can be taken as it is only when column c is field c throughout. One
    // calculated field already makes the counts differ and sends the row through the copying
    // overload.
    bool inPlace = columnValues.size() == n && int(m_columnToField.size()) == n;
    for (int c = 0; inPlace && c < n; ++c)
        inPlace = m_columnToField[size_t(c)] == c;
    if (!inPlace) {
        LoadRow(std::as_const(columnValues));
        columnValues = {}; // released as it is loaded, as the taken storage would be
        return;
    }
    for (int c = 0; c < n; ++c) {
        QVariant& v = columnValues[c];
        const TField* field = m_fields[size_t(c)].get();
        // Values already of the field's storage type are left untouched; only the others are
        // converted.
        if (!field->HoldsStorageType(v))
            v = field->Coerce(v);
    }
    m_rows.push_back(TRow{std::move(columnValues), m_nextId++});
    ++m_rowsVersion;
    ReleaseOneWaitingRow();
}

void TDataSet::LoadRowOnDemand(TRecordValues&& columnValues)
{
    LoadRow(std::move(columnValues));
    // Marks the row as incomplete; ReadyRow fills in the rest on first use.
    m_rows.back().pending = true;
}

// Gives the row with its values complete. Const readers come through here too, hence the cast. The
// reference points into m_rows and does not outlive an insertion or removal of rows.
TDataSet::TRow& TDataSet::ReadyRow(int rowIndex) const
{
    auto* self = const_cast<TDataSet*>(this);
    TRow& row = self->m_rows[size_t(rowIndex)];
    if (row.pending) {
        // Cleared before the work starts, so that a read of the same row during completion or
        // calculation does not start it again.
        row.pending = false;
        self->CompleteRow(row.values);
        if (HasCalcFields())
            self->CalculateRow(row.values);
    }
    return row;
}

const TRecordValues* TDataSet::CurrentRowValues() const
{
    if (m_cur < 0 || m_cur >= VisibleCount())
        return nullptr;
    return &ReadyRow(RowIndex(m_cur)).values;
}

// Replaces the stored values in memory only. Outside browse state, or without a current row, it
// does nothing.
void TDataSet::SetCurrentRowValues(const TRecordValues& values)
{
    if (m_state != dsBrowse || m_cur < 0 || m_cur >= VisibleCount())
        return;
    TRecordValues& fila = m_rows[size_t(RowIndex(m_cur))].values;
    fila = values;
    ++m_rowsVersion;
    if (HasCalcFields())
        CalculateRow(fila);
    Resync();
}

// The reference points into the row or buffer now in use, so a caller that goes on to change the
// dataset must copy the value first. A negative index gives null.
const QVariant& TDataSet::FieldValue(int index) const
{
    const TRecordValues* row = index < 0 ? nullptr : ActiveValues();
    return row ? (*row)[index] : NullVariant();
}

const TRecordValues* TDataSet::ActiveValues() const
{
    // The order matters: a calculation or filter can run while an edit is open, and its handlers
    // must see the row being worked on, not the edit buffer.
    if (m_calcBuffer)
        return m_calcBuffer;
    if (IsEditing(m_state))
        return &m_editBuffer;
    return CurrentRowValues();
}

QVariant TDataSet::OldFieldValue(int index) const
{
    if (m_state == dsInsert)
        return QVariant();
    // While editing, the stored row is untouched until Post, so it still holds the old value.
    const TRecordValues* row = CurrentRowValues();
    return row && index >= 0 ? (*row)[index] : QVariant();
}

void TDataSet::SetFieldValue(TField* field, const QVariant& value)
{
    const int i = field->Index();
    // Inside a calculation or filter the value goes straight into the working row, with no
    // validation and no event. During a calculation data fields are refused.
    if (m_calcBuffer) {
        if (m_state == dsCalcFields && field->FieldKind() == fkData)
            Error(QString("No se puede modificar el campo '%1'").arg(field->FieldName()));
        (*m_calcBuffer)[i] = value;
        return;
    }
    if (!IsEditing(m_state))
        Error("El conjunto de datos no está en modo de edición o inserción");
    if (field->ReadOnly && field->FieldKind() != fkLookup)
        Error(QString("No se puede modificar el campo '%1'").arg(field->DisplayLabel()));
    // A copy, because the buffer slot is overwritten on the next line and must be restored if
    // validation raises.
    QVariant previous = m_editBuffer[i];
    m_editBuffer[i] = value;
    if (field->OnValidate && field->FieldKind() == fkData) {
        // The handler sees the new value through the field and refuses it by raising.
        try {
            field->OnValidate(field);
        } catch (...) {
            m_editBuffer[i] = previous;
            throw;
        }
    }
    // Comes after validation, so a refused value is not announced and does not mark the record as
    // modified.
    DataEvent(deFieldChange, field);
}

// ---------------------------------------------------------------- open / close

void TDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        Fire(BeforeOpen);
        try {
            OpenCursor();
        } catch (...) {
            // Drops whatever a failed open had loaded. The state has not left inactive, so neither
            // the state event nor AfterOpen is sent.
            CloseCursor();
            throw;
        }
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        Fire(AfterOpen);
        if (!IsEmpty())
            Fire(AfterScroll);
    } else {
        Fire(BeforeClose);
        // The state changes before the rows go, so sources hear of the closing while the rows
        // still exist.
        SetState(dsInactive);
        CloseCursor();
        Fire(AfterClose);
    }
}

void TDataSet::OpenCursor()
{
    DiscardRows();
    m_columnToField.clear();
    InternalOpen();
    for (int i = 0; i < FieldCount(); ++i)
        m_fields[size_t(i)]->m_index = i;
    // Calculation comes before filtering, because a filter may read calculated fields, and the
    // cursor is set last because it depends on the visible count.
    CalculateAll();
    RebuildVisible();
    m_cur = VisibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = VisibleCount() == 0;
}

void TDataSet::DiscardRows()
{
    // The rows that go wait to be released one for each row loaded next: a read that brings a
    // few rows does not pay for releasing the many it replaces, and what waits never exceeds
    // what was held. The block is kept for the next window of rows.
    const size_t waiting = std::min(m_rows.size(), kWaitingRows - std::min(kWaitingRows, m_released.size()));
    // Were kWaitingRows 100 with 70 rows already waiting, the last 30 rows would be moved over and
    // the others freed by clear(). The inner minimum keeps the unsigned subtraction from wrapping.
    m_released.insert(m_released.end(), std::make_move_iterator(m_rows.end() - std::ptrdiff_t(waiting)),
                      std::make_move_iterator(m_rows.end()));
    m_rows.clear();
    ++m_rowsVersion;
}

void TDataSet::ReleaseOneWaitingRow()
{
    if (!m_released.empty())
        m_released.pop_back();
}

// Serves a normal close and a failed open alike, so it must work from a partly opened dataset.
void TDataSet::CloseCursor()
{
    InternalClose();
    DiscardRows();
    std::vector<TRow>().swap(m_rows); // a closed dataset keeps no block
    std::vector<TRow>().swap(m_released);
    std::vector<int>().swap(m_visible);
    m_filterActive = false;
    m_editBuffer.clear();
    m_filterExpr.reset();
    m_columnToField.clear();
    // Pointers to fields that came from the result end here; persistent fields stay and are
    // numbered again from 0.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [](const auto& f) { return !f->m_persistent; }),
                   m_fields.end());
    for (int i = 0; i < FieldCount(); ++i)
        m_fields[size_t(i)]->m_index = i;
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
}

// A change of state clears the modified mark, so a new edit starts clean. The passing filter and
// calculation states are set directly on m_state and therefore send no event.
void TDataSet::SetState(TDataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_modified = false;
    DataEvent(deUpdateState);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        Error("No se puede realizar esta operación en un conjunto de datos cerrado");
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        Error("No se puede modificar un conjunto de datos de sólo lectura");
}

// ---------------------------------------------------------------- notifications

void TDataSet::DataEvent(TDataEvent event, TField* field, int info)
{
    std::vector<TField*> recalculados;
    // Handled before the check for disabled controls, because the modified mark and calculated
    // fields must stay right even when nobody is being told.
    if (event == deFieldChange && field) {
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
            m_modified = true;
        if (AutoCalcFields && field->FieldKind() == fkData && IsEditing(m_state) &&
            HasCalcFields()) {
            // Kept to find the calculated fields that really changed; only those are announced
            // below.
            const TRecordValues antes = m_editBuffer;
            CalculateRow(m_editBuffer);
            for (const auto& f : m_fields)
                if ((f->Calculated() || f->Lookup()) &&
                    antes[f->Index()] != m_editBuffer[f->Index()])
                    recalculados.push_back(f.get());
        }
        // Runs after the recalculation, so the handler reads calculated fields that fit the new
        // value.
        if (field->OnChange)
            field->OnChange(field);
    }
    // With controls disabled no event passes this point, requests to deliver pending input
    // included.
    if (m_disableCount > 0)
        return;
    for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
        source->DataEvent(event, field, info);
    // Controls showing a calculated field follow the change that recalculated it.
    for (TField* calculado : recalculados)
        for (TDataSource* source : std::vector<TDataSource*>(m_dataSources))
            source->DataEvent(deFieldChange, calculado, info);
}

void TDataSet::Resync(TDataEvent event, int info)
{
    DataEvent(event, nullptr, info);
}

void TDataSet::DisableControls()
{
    // Calls nest; the outermost one records the state, for EnableControls to compare with.
    if (m_disableCount++ == 0)
        m_disableState = m_state;
}

void TDataSet::EnableControls()
{
    // A call without a matching DisableControls is ignored. After two disables the first enable
    // lowers the count to 1 and returns, and the second reaches 0 and sends the events.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_disableState != m_state)
        DataEvent(deUpdateState);
    if (m_state != dsInactive)
        DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- cursor

int TDataSet::VisibleCount() const
{
    return m_filterActive ? int(m_visible.size()) : int(m_rows.size());
}

// The position is not checked: callers pass one from 0 to VisibleCount() - 1.
int TDataSet::RowIndex(int visiblePos) const
{
    return m_filterActive ? m_visible[size_t(visiblePos)] : visiblePos;
}

int TDataSet::VisiblePosOfRow(int rowIndex) const
{
    if (!m_filterActive)
        return rowIndex;
    // The binary search relies on m_visible being in ascending order. With {0, 3, 5}, row 3 is at
    // position 1 and row 4 gives -1, hidden by the filter.
    auto it = std::lower_bound(m_visible.begin(), m_visible.end(), rowIndex);
    return (it != m_visible.end() && *it == rowIndex) ? int(it - m_visible.begin()) : -1;
}

int TDataSet::VisiblePosOfId(quint64 id) const
{
    for (int pos = 0, n = VisibleCount(); pos < n; ++pos)
        if (m_rows[size_t(RowIndex(pos))].id == id)
            return pos;
    return -1;
}

void TDataSet::First()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    m_cur = VisibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = VisibleCount() == 0;
    Resync();
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    // Gives -1 for an empty set, the value that stands for no current row.
    m_cur = VisibleCount() - 1;
    m_eof = true;
    m_bof = VisibleCount() == 0;
    Resync();
    Fire(AfterScroll);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    Fire(BeforeScroll);
    // The end flags go up only when a move tries to pass an end. From position 3 of 5 rows, a
    // distance of 4 aims at 7, stops at 4, sets m_eof and answers 1. From the last row Next moves
    // 0 and sets m_eof, which is what ends a loop that runs until the end.
    if ((distance > 0 && !m_eof) || (distance < 0 && !m_bof)) {
        m_bof = m_eof = false;
        int target = m_cur + distance;
        if (target >= VisibleCount()) {
            target = VisibleCount() - 1;
            m_eof = true;
        }
        if (target < 0) {
            target = 0;
            m_bof = true;
        }
        moved = target - m_cur;
        m_cur = target;
        Resync(deDataSetScroll, moved);
        Fire(AfterScroll);
    }
    return moved;
}

// Counts from 1; an empty open set gives 0, and a closed or inserting one -1.
int TDataSet::RecNo() const
{
    if (m_state == dsInactive || m_state == dsInsert)
        return -1;
    return m_cur + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    // A number out of range, or that of the current row, is ignored without any scroll event.
    if (recNo < 1 || recNo > VisibleCount() || recNo == m_cur + 1)
        return;
    Fire(BeforeScroll);
    m_cur = recNo - 1;
    m_bof = m_eof = false;
    Resync();
    Fire(AfterScroll);
}

int TDataSet::RecordCount() const
{
    return Active() ? VisibleCount() : 0;
}

QVariant TDataSet::RowValue(int visiblePos, int fieldIndex) const
{
    if (!Active() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return QVariant();
    // The row under edit shows its unsaved values; other rows come from storage.
    if (m_state == dsEdit && visiblePos == m_cur)
        return m_editBuffer[fieldIndex];
    if (visiblePos < 0 || visiblePos >= VisibleCount())
        return QVariant();
    return ReadyRow(RowIndex(visiblePos)).values[fieldIndex];
}

int TDataSet::InsertPosition() const
{
    if (m_state != dsInsert)
        return -1;
    if (m_insertPos >= 0 && m_insertPos < VisibleCount())
        return m_insertPos;
    // Appending marks m_insertPos with -2, so the new row is shown after the visible ones.
    return VisibleCount();
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode()
{
    // Settles an open edit before the cursor or rows change: a modified record is posted, an
    // untouched one cancelled. It raises when the post fails, so callers run it before changing
    // anything of their own.
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (IsEditing(m_state)) {
        // Controls deliver their pending input here, which can set m_modified, so this must come
        // before the test.
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (!IsEditing(m_state))
        Error("El conjunto de datos no está en modo de edición o inserción");
    DataEvent(deUpdateRecord);
}

void TDataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
}

// Prepares an empty buffer for the position before which the row goes, or -2 for the end. m_rows
// stays unchanged until PostInsert.
void TDataSet::InsertAt(int visiblePos)
{
    m_insertPos = visiblePos;
    if (visiblePos == -2)
        m_cur = VisibleCount() - 1; // appending leaves the cursor at the end
    m_editBuffer = TRecordValues(FieldCount());
}

void TDataSet::EndInsertAppend()
{
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
        if (AutoCalcFields && HasCalcFields())
            CalculateRow(m_editBuffer);
    } catch (...) {
        // A handler that raises takes the dataset back to browse state, with the new record
        // dropped.
        FinishEditing();
        Resync();
        throw;
    }
    // Defaults set by OnNewRecord do not count as changes, so leaving an otherwise untouched new
    // record cancels it.
    m_modified = false;
    Resync();
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Insert()
{
    BeginInsertAppend();
    // The new row takes the cursor's place and the current row moves down; with no current row it
    // goes in at 0.
    InsertAt(m_cur < 0 ? 0 : m_cur);
    EndInsertAppend();
}

void TDataSet::Append()
{
    BeginInsertAppend();
    InsertAt(-2);
    EndInsertAppend();
}

void TDataSet::Edit()
{
    if (IsEditing(m_state))
        return;
    // Editing an empty set starts a new record instead.
    if (VisibleCount() == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeEdit);
    RunWithErrorEvent(OnEditError, [] {});
    // Reading through CurrentRowValues completes a row that was loaded on demand before it is
    // copied.
    m_editBuffer = *CurrentRowValues();
    SetState(dsEdit);
    Resync(deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::FinishEditing()
{
    m_editBuffer.clear();
    m_insertPos = -1;
    if (VisibleCount() == 0) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else {
        // After the last of 5 rows is deleted, m_cur is still 4 and is brought back to 3. The
        // state is set last, so sources told of it find a valid cursor.
        m_cur = std::clamp(m_cur, 0, VisibleCount() - 1);
        m_bof = m_eof = false;
    }
    SetState(dsBrowse);
}

void TDataSet::Post()
{
    if (!IsEditing(m_state))
        return;
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    Fire(BeforePost);
    // When the operation raises, FinishEditing is not reached, so the edit state and its buffer
    // remain for another attempt.
    RunWithErrorEvent(OnPostError, [this] {
        CheckRequiredFields();
        if (m_state == dsInsert)
            PostInsert();
        else
            PostEdit();
    });
    FinishEditing();
    Resync();
    Fire(AfterPost);
}

void TDataSet::CheckRequiredFields() const
{
    for (const auto& f : m_fields)
        if (f->Required && !f->ReadOnly && f->FieldKind() == fkData && f->DataType() != ftAutoInc &&
            m_editBuffer[f->Index()].isNull())
            Error(QString("El campo '%1' debe tener un valor").arg(f->DisplayLabel()));
}

void TDataSet::PostInsert()
{
    // ApplyInsert may alter its argument; working on a copy keeps the edit buffer as typed if the
    // insert fails.
    TRecordValues values = m_editBuffer;
    ApplyInsert(values);
    if (HasCalcFields())
        CalculateRow(values);
    int rowIndex = int(m_rows.size());
    // Turns the visible position into a row index. With {0, 3, 5} visible and an insertion at 1,
    // the row goes in at index 3 and the old row 3 becomes 4.
    if (m_insertPos >= 0 && m_insertPos < VisibleCount())
        rowIndex = RowIndex(m_insertPos);
    InsertRow(rowIndex, TRow{std::move(values), m_nextId++});
    int pos = VisiblePosOfRow(rowIndex);
    if (pos >= 0)
        m_cur = pos;
    else if (m_insertPos >= 0)
        m_cur = m_insertPos; // hidden by the filter: the cursor stays where the row would be
}

void TDataSet::PostEdit()
{
    int rowIndex = RowIndex(m_cur);
    TRecordValues values = m_editBuffer;
    // The stored values are the old ones until this call succeeds; only then are they replaced.
    ApplyUpdate(m_rows[size_t(rowIndex)].values, values);
    if (HasCalcFields())
        CalculateRow(values);
    m_rows[size_t(rowIndex)].values = std::move(values);
    ++m_rowsVersion;
    // An edited row that no longer passes the filter leaves the view. The next visible row moves
    // under the cursor, and FinishEditing corrects the position when there is none.
    if (m_filterActive && !RowPasses(m_rows[size_t(rowIndex)]))
        m_visible.erase(m_visible.begin() + m_cur);
}

void TDataSet::Cancel()
{
    if (!IsEditing(m_state))
        return;
    DataEvent(deCheckBrowseMode);
    Fire(BeforeCancel);
    // Dropping the buffer is enough, as the stored row was not touched during the edit.
    FinishEditing();
    Resync();
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record still being inserted exists only in the buffer, so deleting it means cancelling.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (VisibleCount() == 0)
        Error("No se puede realizar esta operación en un conjunto de datos vacío");
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    // The row leaves memory only after ApplyDelete has returned without raising. ReadyRow makes
    // sure its key values are there.
    RunWithErrorEvent(OnDeleteError,
                      [this] { ApplyDelete(ReadyRow(RowIndex(m_cur)).values); });
    EraseRow(RowIndex(m_cur));
    FinishEditing();
    Resync();
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::AppendRecord(const QVariantList& values)
{
    Append();
    // Values go by field index, and a calculated or lookup field still uses up its place: for A,
    // calculated T and B, the values 1, 2, 3 set A to 1 and B to 3.
    for (int i = 0; i < values.size() && i < FieldCount(); ++i)
        if (!Fields(i)->Calculated() && !Fields(i)->Lookup())
            Fields(i)->SetValue(values[i]);
    Post();
}

void TDataSet::RunWithErrorEvent(const TDataSetErrorEvent& event, const std::function<void()>& op)
{
    // Runs the operation again for as long as the handler picks neither daFail nor daAbort.
    // Without a handler the action stays daFail and the error goes on to the caller; EAbort passes
    // without asking the handler.
    for (;;) {
        try {
            op();
            return;
        } catch (EAbort&) {
            throw;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (event)
                event(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    Fire(BeforeRefresh);
    int keep = m_cur;
    DiscardRows();
    // Cleared together with the rows, since its indexes would point at rows that are gone.
    m_visible.clear();
    InternalClose();
    // The dataset is still active here, so DefineColumns keeps the field objects and pointers to
    // them stay valid.
    InternalOpen();
    CalculateAll();
    RebuildVisible();
    // The cursor keeps its number, not its row: position 7 becomes 4 when 5 rows remain, and -1
    // when none do.
    m_cur = std::min(std::max(keep, 0), VisibleCount() - 1);
    m_bof = m_cur <= 0;
    m_eof = VisibleCount() == 0;
    Resync();
    Fire(AfterRefresh);
}

// ---------------------------------------------------------------- rows and filter

void TDataSet::InsertRow(int rowIndex, TRow&& row)
{
    m_rows.insert(m_rows.begin() + rowIndex, std::move(row));
    ++m_rowsVersion;
    if (!m_filterActive)
        return;
    // Indexes from the new row on move up by one before it is added: inserting at 3 turns {0, 3,
    // 5} into {0, 4, 6}, and then {0, 3, 4, 6} if the row passes.
    for (int& v : m_visible)
        if (v >= rowIndex)
            ++v;
    if (RowPasses(m_rows[size_t(rowIndex)]))
        m_visible.insert(std::lower_bound(m_visible.begin(), m_visible.end(), rowIndex), rowIndex);
}

void TDataSet::EraseRow(int rowIndex)
{
    m_rows.erase(m_rows.begin() + rowIndex);
    ++m_rowsVersion;
    if (!m_filterActive)
        return;
    // The erased row must go before the shift, or the row after it would take on the same index:
    // erasing 3 from {0, 3, 4, 6} leaves {0, 4, 6}, then {0, 3, 5}.
    m_visible.erase(std::remove(m_visible.begin(), m_visible.end(), rowIndex), m_visible.end());
    for (int& v : m_visible)
        if (v > rowIndex)
            --v;
}

bool TDataSet::RowPasses(TRow& row)
{
    // The index is worked out from the address, so `row` must be an element of m_rows.
    if (row.pending)
        ReadyRow(int(&row - m_rows.data()));
    // Points field reads at this row and sets the filter state for the handler; both are put back
    // on return, also when the filter raises.
    QScopedValueRollback<TRecordValues*> buffer(m_calcBuffer, &row.values);
    QScopedValueRollback<TDataSetState> state(m_state, dsFilter);
    // The text filter comes first and the handler sees only rows that pass it; a row must be
    // accepted by both.
    if (m_filterExpr && !m_filterExpr->Evaluate())
        return false;
    bool accept = true;
    if (OnFilterRecord)
        OnFilterRecord(this, accept);
    return accept;
}

void TDataSet::RebuildVisible()
{
    const bool hasText = !m_filterText.trimmed().isEmpty();
    // The parsed expression is reused until the text or the options change.
    if (m_filtered && hasText && !m_filterExpr)
        m_filterExpr = std::make_unique<TFilterExpression>(m_filterText, *this, m_filterOptions);
    if (!m_filtered || !hasText)
        m_filterExpr.reset();
    // With nothing to test the filter counts as inactive, and visible positions are then the row
    // indexes themselves.
    m_filterActive = m_filtered && (m_filterExpr || OnFilterRecord);
    m_visible.clear();
    ++m_rowsVersion; // the rows shown change with the filter
    if (!m_filterActive)
        return;
    for (int i = 0, n = int(m_rows.size()); i < n; ++i)
        if (RowPasses(m_rows[size_t(i)]))
            m_visible.push_back(i);
}

void TDataSet::SetFilter(const QString& filter)
{
    m_filterText = filter;
    // The new text is parsed at the next rebuild, so a wrong one raises there, or on opening if
    // the dataset is closed.
    m_filterExpr.reset();
    if (Active() && m_filtered)
        Refilter();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (Active())
        Refilter();
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    m_filterOptions = options;
    m_filterExpr.reset();
    if (Active() && m_filtered)
        Refilter();
}

void TDataSet::Refilter()
{
    if (!Active())
        return;
    // An open edit is settled first, because m_cur and m_insertPos count positions in the view
    // about to be rebuilt.
    CheckBrowseMode();
    RebuildVisible();
    First();
}

// ---------------------------------------------------------------- calculated fields

bool TDataSet::HasCalcFields() const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const auto& f) { return f->Calculated() || f->Lookup(); });
}

void TDataSet::CalculateRow(TRecordValues& values)
{
    QScopedValueRollback<TRecordValues*> buffer(m_calcBuffer, &values);
    QScopedValueRollback<TDataSetState> state(m_state, dsCalcFields);
    // Calculated fields are emptied first, so one the handler does not set ends as null instead of
    // keeping an old value. Lookups are filled in before the handler runs and can be read by it.
    for (const auto& f : m_fields) {
        if (f->Calculated())
            values[f->Index()] = QVariant();
        else if (f->Lookup())
            CalculateLookup(f.get());
    }
    Fire(OnCalcFields);
}

void TDataSet::CalculateAll()
{
    if (!HasCalcFields())
        return;
    for (TRow& row : m_rows)
        if (!row.pending)
            CalculateRow(row.values);
}

void TDataSet::CalculateLookup(TField* field)
{
    QVariant result;
    TDataSet* source = field->LookupDataSet;
    if (source && source->Active() && !field->KeyFields.isEmpty()) {
        QVariantList keys;
        // The key values are read from the row in m_calcBuffer, so this must run inside
        // CalculateRow. A missing or closed source, or a key not found, leaves the result empty.
        for (TField* key : GetFieldList(field->KeyFields))
            keys.append(key->Value());
        result =
            source->Lookup(field->LookupKeyFields, keys.size() == 1 ? keys.first() : QVariant(keys),
                           field->LookupResultField);
    }
    (*m_calcBuffer)[field->Index()] = field->Coerce(result);
}

// ---------------------------------------------------------------- locate / lookup

QVariantList TDataSet::KeyValueList(const QVariant& keyValues, int count) const
{
    QVariantList values;
    // A bare value counts as a list of one; a number of values that differs from the number of key
    // fields raises.
    if (keyValues.typeId() == QMetaType::QVariantList)
        values = keyValues.toList();
    else
        values.append(keyValues);
    if (values.size() != count)
        Error(QString("Se esperaban %1 valores de búsqueda y se han dado %2")
                  .arg(count)
                  .arg(values.size()));
    return values;
}

namespace
{

// Whole numbers and doubles held in the same type compare by their stored value.
bool IsPlainNumber(int typeId)
{
    return typeId == QMetaType::Int || typeId == QMetaType::LongLong ||
           typeId == QMetaType::Double;
}

// Both values must hold the same type, which the caller checks, because the storage of `b` is read
// as the type of `a`.
bool SameNumber(const QVariant& a, const QVariant& b)
{
    switch (a.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(a.constData()) ==
               *static_cast<const qlonglong*>(b.constData());
    default:
        return *static_cast<const double*>(a.constData()) ==
               *static_cast<const double*>(b.constData());
    }
}

} // namespace

// Scans the visible rows from the first and answers a visible position, not a row index, or -1.
// Key fields and values are paired by index.
int TDataSet::FindRow(const QList<TField*>& fields, const QVariantList& values,
                      TLocateOptions options)
{
    const Qt::CaseSensitivity cs =
        (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & loPartialKey;
    QVariantList wanted;
    QStringList wantedText; // the text of each wanted value of a text field, taken once
    QList<bool> text;
    for (int k = 0; k < fields.size(); ++k) {
        try {
            wanted.append(fields[k]->Coerce(values[k]));
        } catch (const EDatabaseError&) {
            return -1; // a value the field cannot hold matches no row
        }
        text.append(fields[k]->IsText());
        wantedText.append(text.back() ? wanted.back().toString() : QString());
    }
    // Numbers are compared before texts: most rows differ there, at a fraction of the cost.
    QList<int> order;
    // The first pass takes the other fields and the second the texts: for Name and Id the order is
    // {1, 0}.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < fields.size(); ++k)
            if (text[k] == (pass == 1))
                order.append(k);
    QList<int> number; // the wanted value's type when it is a plain number, else 0
    for (const QVariant& w : wanted)
        number.append(!w.isNull() && IsPlainNumber(w.typeId()) ? w.typeId() : 0);
    // A row's text is read in place when it holds one: no copy per row.
    auto textOf = [](const QVariant& v, QString& spare) -> const QString& {
        if (v.typeId() == QMetaType::QString)
            return *static_cast<const QString*>(v.constData());
        // `spare` belongs to the caller, so the returned reference is still good after the lambda
        // ends.
        spare = v.toString();
        return spare;
    };
    QString spare;
    // What each comparison needs, worked out once rather than for each row.
    struct TCheck {
        int column;
        int k;
    };
    QVarLengthArray<TCheck, 8> checks;
    for (int k : std::as_const(order))
        checks.append(TCheck{fields[k]->Index(), k});
    const int first = checks.isEmpty() ? 0 : checks.front().column;
    auto rowAt = [this](int pos) -> const QVariant* {
        return m_rows[size_t(RowIndex(pos))].values.constData();
    };
    // Each row's values are a block of their own: the value a few rows ahead is asked for
    // while this row is compared, instead of waiting for each block in turn.
    constexpr int kAhead = 8;
    for (int pos = 0, n = VisibleCount(); pos < n; ++pos) {
#if defined(__GNUC__) || defined(__clang__)
        if (pos + kAhead < n)
            __builtin_prefetch(rowAt(pos + kAhead) + first);
#endif
        // A row loaded with its cheap columns only is completed before it is compared.
        const QVariant* row = ReadyRow(RowIndex(pos)).values.constData();
        bool match = true;
        for (int i = 0; i < checks.size() && match; ++i) {
            const int k = checks[i].k;
            const QVariant& have = row[checks[i].column];
            const QVariant& want = wanted[k];
            const int type = have.typeId();
            // Only a difference settles the match here. A null can carry the same raw number, so
            // equal ones go on to the null test below.
            if (number[k] && type == number[k] && !SameNumber(have, want))
                match = false; // a stored number that differs (null or not)
            else if (text[k] && !partial && type == QMetaType::QString &&
                     static_cast<const QString*>(have.constData())->size() !=
                         wantedText[k].size())
                match = false; // texts of different lengths are never equal, in any case
            else if (have.isNull() || want.isNull())
                match = have.isNull() && want.isNull();
            else if (text[k]) {
                const QString& h = textOf(have, spare);
                const QString& w = wantedText[k];
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else
                match = have == want;
        }
        if (match)
            return pos;
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    // Settles an open edit even if nothing is found afterwards; the cursor itself moves only on a
    // match.
    CheckBrowseMode();
    QList<TField*> fields = GetFieldList(keyFields);
    int pos = FindRow(fields, KeyValueList(keyValues, int(fields.size())), options);
    if (pos < 0)
        return false;
    Fire(BeforeScroll);
    m_cur = pos;
    m_bof = m_eof = false;
    Resync();
    Fire(AfterScroll);
    return true;
}

// Reads another row without moving the cursor or sending events. The comparison is exact, and rows
// hidden by the filter are not found.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                          const QString& resultFields)
{
    CheckActive();
    QList<TField*> fields = GetFieldList(keyFields);
    QList<TField*> results = GetFieldList(resultFields);
    int pos = FindRow(fields, KeyValueList(keyValues, int(fields.size())), 0);
    if (pos < 0)
        return QVariant();
    const TRecordValues& row = ReadyRow(RowIndex(pos)).values;
    // One result field gives its bare value, several give a list in the order they were named.
    if (results.size() == 1)
        return row[results.first()->Index()];
    QVariantList out;
    for (TField* f : results)
        out.append(row[f->Index()]);
    return out;
}

// ---------------------------------------------------------------- bookmarks

namespace
{

TBookmark EncodeId(quint64 id)
{
    TBookmark b(8, Qt::Uninitialized);
    qToLittleEndian(id, b.data());
    return b;
}

quint64 DecodeId(const TBookmark& b)
{
    // Zero stands for no row: a bookmark of any other length than 8 bytes decodes to it, and
    // BookmarkValid refuses it.
    return b.size() == 8 ? qFromLittleEndian<quint64>(b.constData()) : 0;
}

} // namespace

TBookmark TDataSet::GetBookmark() const
{
    // A record being inserted has no id until it is posted.
    if (m_state == dsInsert)
        return TBookmark();
    const int pos = m_cur;
    if (!Active() || pos < 0 || pos >= VisibleCount())
        return TBookmark();
    return EncodeId(m_rows[size_t(RowIndex(pos))].id);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckBrowseMode();
    // The search covers visible rows only, so going to a row the filter hides raises.
    int pos = VisiblePosOfId(DecodeId(bookmark));
    if (pos < 0)
        Error("Registro no encontrado");
    Fire(BeforeScroll);
    m_cur = pos;
    m_bof = m_eof = false;
    Resync();
    Fire(AfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && DecodeId(bookmark) != 0 && VisiblePosOfId(DecodeId(bookmark)) >= 0;
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    // Places are taken in m_rows, so rows hidden by the filter can be compared too. An id that is
    // gone gives -1 and sorts before the rows still held.
    auto position = [this](const TBookmark& mark) {
        quint64 id = DecodeId(mark);
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].id == id)
                return qint64(i);
        return qint64(-1);
    };
    // An empty bookmark sorts before one that is not, and two empty ones are equal.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    qint64 pa = position(a), pb = position(b);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

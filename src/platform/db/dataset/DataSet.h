#pragma once
// The dataset of the component library: an ordered set of records held in memory, a cursor,
// the states browse / edit / insert, typed fields, bookmarks, filters, and the events the
// program hangs its behaviour on. A subclass loads the rows (InternalOpen) and writes an
// insert, an edit or a delete back to where they came from (ApplyInsert/ApplyUpdate/
// ApplyDelete); the base keeps nothing but the loaded rows of an open dataset.
//
// Every event is a std::function member, so the framework can attach its standard handler
// only to the events a window leaves empty.

#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <QByteArray>
#include <QObject>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TDataSource;
class TFilterExpression;

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue
};

enum TDataAction { daFail, daAbort, daRetry };

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl
};

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;
enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = int;

using TBookmark = QByteArray;
using TRecordValues = QVector<QVariant>;

// A column of the rows a subclass loads.
struct TFieldDef {
    QString name;
    TFieldType dataType = ftString;
    int size = 0;
};

class TDataSet : public QObject
{
    Q_OBJECT
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet*)>;
    using TDataSetErrorEvent = std::function<void(TDataSet*, EDatabaseError&, TDataAction&)>;
    using TFilterRecordEvent = std::function<void(TDataSet*, bool&)>;

    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    int Tag = 0;

    // Fields. Fields added before opening are persistent: they outlive Close; when any
    // persistent data field exists, only persistent fields are made, otherwise one field per
    // loaded column.
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int index) const { return m_fields.at(size_t(index)).get(); }
    TField* FindField(const QString& name) const;
    TField* FieldByName(const QString& name) const;
    TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
    // Fields named in a list separated by ";" (unknown names raise).
    QList<TField*> GetFieldList(const QString& names) const;
    QVariant FieldValues(const QString& name) const { return FieldByName(name)->Value(); }

    // State.
    TDataSetState State() const { return m_state; }
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Modified() const { return m_modified; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    virtual bool CanModify() const { return !m_readOnly; }
    bool AutoCalcFields = true;

    // Cursor.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    // Grids show many rows while the cursor stays on one: the stored values of a visible row
    // (the pending edits for the row being edited or inserted), and where the row being
    // inserted stands among the visible rows (-1 when not inserting).
    QVariant RowValue(int visiblePos, int fieldIndex) const;
    int InsertPosition() const;
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return VisibleCount() == 0 && m_state != dsInsert; }

    // Editing.
    virtual void Append();
    virtual void Insert();
    virtual void Edit();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    void AppendRecord(const QVariantList& values);
    void CheckBrowseMode();
    void UpdateRecord();
    virtual void Refresh();

    // Bookmarks: valid across inserts and deletes of other rows, until the dataset closes.
    virtual TBookmark GetBookmark() const;
    virtual void GotoBookmark(const TBookmark& bookmark);
    virtual void FreeBookmark(const TBookmark&) {}
    virtual bool BookmarkValid(const TBookmark& bookmark) const;
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Key values: one value for one field, a QVariantList for several ("A;B").
    virtual bool Locate(const QString& keyFields, const QVariant& keyValues,
                        TLocateOptions options = 0);
    // The value of resultFields (a QVariantList when several) of the first row matching the
    // keys, null when none; the cursor does not move.
    virtual QVariant Lookup(const QString& keyFields, const QVariant& keyValues,
                            const QString& resultFields);

    // Filters: the expression text and OnFilterRecord apply while Filtered is set. Call
    // Refilter() after changing OnFilterRecord while filtered.
    QString Filter() const { return m_filterText; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return m_filterOptions; }
    void SetFilterOptions(TFilterOptions options);
    void Refilter();

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

    // Data sources linked to this dataset (kept by TDataSource).
    const std::vector<TDataSource*>& DataSources() const { return m_dataSources; }
    // Sends one notification to the linked data sources (and the field's OnChange).
    void DataEvent(TDataEvent event, TField* field = nullptr, int info = 0);

    // Used by TField: the value of a field in the active record buffer, and writing it.
    const QVariant& FieldValue(int index) const;
    // The values FieldValue reads, by the fields' Index(), for a reader of a whole record (a
    // report reads every field of every record); null when there is no current record.
    const TRecordValues* ActiveValues() const;
    QVariant OldFieldValue(int index) const;
    void SetFieldValue(TField* field, const QVariant& value);

protected:
    // Subclass hooks. InternalOpen defines the columns (DefineColumns) and loads the rows
    // (LoadRow, values in column order); it raises EDatabaseError on failure.
    virtual void InternalOpen() {}
    virtual void InternalClose() {}
    // Writing back: raise EDatabaseError to refuse; values are in field order (Fields(i)).
    // ApplyInsert may complete the values (a generated key).
    virtual void ApplyInsert(TRecordValues& values) {}
    virtual void ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues) {}
    virtual void ApplyDelete(const TRecordValues& values) {}

    void DefineColumns(const QVector<TFieldDef>& columns);
    void LoadRow(const TRecordValues& columnValues);
    // The same, taking the values: a row whose columns are the fields in order keeps its
    // storage (no copy per row).
    void LoadRow(TRecordValues&& columnValues);
    void ReserveRows(int count) { m_rows.reserve(size_t(count)); }
    // Changes whenever the rows do (loaded, inserted, edited, removed, discarded) and when
    // the filter chooses the rows shown again: what a caller worked out from the rows it sees
    // holds while this stays the same.
    quint64 RowsVersion() const { return m_rowsVersion; }
    // A row loaded with only its cheap columns: the first time anything reads it (a grid
    // showing it, the cursor on it, a filter, search or look-up testing it) CompleteRow fills
    // the rest, once. A subclass whose rows cost a query each loads them so.
    void LoadRowOnDemand(TRecordValues&& columnValues);
    virtual void CompleteRow(TRecordValues&) {}
    // The values of the current row as read (before edits), in field order.
    const TRecordValues* CurrentRowValues() const;
    // Replaces the current row's values as read (browse mode only): the row as stored now.
    void SetCurrentRowValues(const TRecordValues& values);

private:
    friend class TDataSource;
    struct TRow {
        TRecordValues values;
        quint64 id = 0;
        bool pending = false; // loaded on demand and not yet completed
    };
    // The row, completed first when it was loaded on demand. Completing changes when the
    // values are computed, not what the dataset holds, so readers that are const may ask.
    TRow& ReadyRow(int rowIndex) const;

    void OpenCursor();
    void CloseCursor();
    // Empties m_rows, keeping its block for the next window of rows; its rows wait in
    // m_released (at most kWaitingRows) until rows loaded later take their turn.
    void DiscardRows();
    void ReleaseOneWaitingRow();
    void SetState(TDataSetState state);
    void Fire(const TDataSetNotifyEvent& event)
    {
        if (event)
            event(this);
    }
    void CheckActive() const;
    void CheckCanModify() const;
    void BeginInsertAppend();
    void EndInsertAppend();
    void InsertAt(int visiblePos);
    void RunWithErrorEvent(const TDataSetErrorEvent& event, const std::function<void()>& op);
    void CheckRequiredFields() const;
    void PostInsert();
    void PostEdit();
    void Resync(TDataEvent event = deDataSetChange, int info = 0);
    void FinishEditing();

    int VisibleCount() const;
    int RowIndex(int visiblePos) const;
    int VisiblePosOfRow(int rowIndex) const;
    int VisiblePosOfId(quint64 id) const;
    void RebuildVisible();
    bool RowPasses(TRow& row);
    void InsertRow(int rowIndex, TRow&& row);
    void EraseRow(int rowIndex);
    void CalculateRow(TRecordValues& values);
    void CalculateAll();
    bool HasCalcFields() const;
    void CalculateLookup(TField* field);
    int FindRow(const QList<TField*>& fields, const QVariantList& values, TLocateOptions options);
    QVariantList KeyValueList(const QVariant& keyValues, int count) const;
    [[noreturn]] void Error(const QString& message) const;

    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<int> m_columnToField; // loaded column -> field index, -1 when not shown
    std::vector<TRow> m_rows;
    std::vector<TRow> m_released; // rows discarded, not yet freed
    static constexpr size_t kWaitingRows = 2000;
    std::vector<int> m_visible; // row indexes passing the filter (used while filtering)
    bool m_filterActive = false;
    quint64 m_nextId = 1;
    quint64 m_rowsVersion = 0;

    TDataSetState m_state = dsInactive;
    int m_cur = -1; // visible position of the current row
    bool m_bof = true;
    bool m_eof = true;
    bool m_readOnly = false;
    bool m_modified = false;
    TRecordValues m_editBuffer;
    int m_insertPos = -1;                  // visible position the inserted row goes to; -2 appends
    TRecordValues* m_calcBuffer = nullptr; // the row being calculated or filtered

    QString m_filterText;
    std::unique_ptr<TFilterExpression> m_filterExpr;
    bool m_filtered = false;
    TFilterOptions m_filterOptions = 0;

    int m_disableCount = 0;
    TDataSetState m_disableState = dsInactive;
    std::vector<TDataSource*> m_dataSources;
};

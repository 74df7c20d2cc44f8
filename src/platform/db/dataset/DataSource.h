#pragma once
// The data source of the component library: the link between a dataset and whatever shows
// or follows it (data-aware controls, detail datasets). The dataset tells its data sources of
// every change; each data source passes it to its data links and raises its own events.

#include "platform/db/dataset/DataSet.h"

#include <QObject>
#include <functional>
#include <vector>

class TDataLink;

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    int Tag = 0;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Whether a control's edit puts the dataset in edit state by itself.
    bool AutoEdit = true;
    // The dataset's state as this source shows it (inactive while disabled).
    TDataSetState State() const { return m_state; }
    // Puts the dataset in edit state when AutoEdit allows and it is browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const;

    std::function<void(TDataSource*, TField*)> OnDataChange; // field: the changed one, or none
    std::function<void(TDataSource*)> OnStateChange;
    std::function<void(TDataSource*)> OnUpdateData;

    const std::vector<TDataLink*>& DataLinks() const { return m_links; }

    // Called by the dataset.
    void DataEvent(TDataEvent event, TField* field, int info);

private:
    friend class TDataLink;
    friend class TDataSet;
    void UpdateState();
    void NotifyLinks(TDataEvent event, TField* field, int info, bool visual);

    TDataSet* m_dataSet = nullptr;
    bool m_enabled = true;
    TDataSetState m_state = dsInactive;
    std::vector<TDataLink*> m_links;
};

// One follower of a data source: a control or a detail dataset overrides the notifications
// it needs. Notifications other than state changes reach only an active link.
class TDataLink
{
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* dataSource);
    TDataSet* DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }
    bool Active() const { return m_active; }
    bool Editing() const { return m_editing; }
    bool ReadOnly = false;
    // Changes ReadOnly and the editing state with it: a control made writable while its dataset
    // already inserts or edits (a key field opened on "Agregar") must take the typing at once.
    void SetReadOnly(bool readOnly);
    // Controls are told before the data source's OnDataChange, other links after it.
    bool VisualControl = false;

    // Puts the dataset in edit state through the data source; answers whether it is editing.
    bool Edit();
    // Asks every link of the dataset to write its pending value (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void RecordChanged(TField* field) {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field, int info);
    void UpdateState();

    TDataSource* m_dataSource = nullptr;
    bool m_active = false;
    bool m_editing = false;
    bool m_updating = false;
};

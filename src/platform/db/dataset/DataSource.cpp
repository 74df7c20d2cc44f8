/*
 * Relays a dataset's state and events to the links that follow it. State is cached twice, in the
 * source and then in each link, and callbacks fire only when the cached value changes. Other
 * events go down through DataEvent and are dropped while the source or the link is inactive. Both
 * ends of each connection are kept in step by SetDataSet and SetDataSource, which finish by
 * recomputing the state.
 */
#include "platform/db/dataset/DataSource.h"

#include <QScopedValueRollback>
#include <algorithm>

TDataSource::TDataSource(QObject* owner)
    : QObject(owner)
{
}

TDataSource::~TDataSource()
{
    // A source being destroyed reports nothing: its handlers belong to objects (the source's
    // derived part, its window) that are already gone or going.
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    SetDataSet(nullptr);
    // Walks a copy, because each SetDataSource(nullptr) erases the link from m_links.
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet) {
        auto& list = m_dataSet->m_dataSources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->m_dataSources.push_back(this);
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    UpdateState();
}

void TDataSource::Edit()
{
    // dsBrowse can only have come from an enabled source with a dataset, so m_dataSet needs no
    // null check here.
    if (AutoEdit && m_state == dsBrowse)
        m_dataSet->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const
{
    return dataSet && m_dataSet == dataSet;
}

void TDataSource::UpdateState()
{
    TDataSetState state = (m_enabled && m_dataSet) ? m_dataSet->State() : dsInactive;
    if (state == m_state)
        return;
    // Stored before the links are told, since they read it back through State().
    m_state = state;
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        link->UpdateState();
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field, int info, bool visual)
{
    for (TDataLink* link : std::vector<TDataLink*>(m_links))
        if (link->VisualControl == visual)
            link->DataEvent(event, field, info);
}

void TDataSource::DataEvent(TDataEvent event, TField* field, int info)
{
    // Handled ahead of the inactive test below; otherwise a source at dsInactive would ignore the
    // event that tells it the dataset has opened.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (m_state == dsInactive)
        return;
    NotifyLinks(event, field, info, true);
    switch (event) {
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, event == deFieldChange ? field : nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
    NotifyLinks(event, field, info, false);
}

TDataLink::~TDataLink()
{
    // The derived part is already destroyed, so notifications raised here run the empty base
    // versions, not the overrides.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    if (dataSource == m_dataSource)
        return;
    if (m_dataSource) {
        auto& list = m_dataSource->m_links;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->m_links.push_back(this);
    UpdateState();
}

void TDataLink::UpdateState()
{
    TDataSetState state = m_dataSource ? m_dataSource->State() : dsInactive;
    bool active = state != dsInactive;
    // A link going straight from inactive to dsInsert gets ActiveChanged first, then
    // EditingChanged. From dsEdit to dsInsert neither fires, as both flags stay true.
    if (active != m_active) {
        m_active = active;
        ActiveChanged();
    }
    bool editing = (state == dsEdit || state == dsInsert) && !ReadOnly;
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void TDataLink::SetReadOnly(bool readOnly)
{
    ReadOnly = readOnly;
    UpdateState();
}

bool TDataLink::Edit()
{
    if (!ReadOnly && m_dataSource)
        m_dataSource->Edit();
    // m_editing moves only in UpdateState, so this is false when AutoEdit is off and the dataset
    // is still browsing.
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    if (DataSet())
        DataSet()->UpdateRecord();
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int info)
{
    if (!m_active)
        return;
    // By default a scroll or layout change falls back to DataSetChanged, and that to
    // RecordChanged(nullptr), so overriding RecordChanged alone catches them all.
    switch (event) {
    case deFieldChange:
        RecordChanged(field);
        break;
    case deRecordChange:
        RecordChanged(nullptr);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(info);
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        // A link that writes a field must not be asked again by the change it causes.
        if (!m_updating) {
            // Restores the flag even when UpdateData throws, so later requests still reach the
            // link.
            QScopedValueRollback<bool> guard(m_updating, true);
            UpdateData();
        }
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    default:
        break;
    }
}

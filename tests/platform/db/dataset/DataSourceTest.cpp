/*
 * Drives in-memory datasets through a data source and checks what reaches the links and the
 * source's own handlers. A recording link turns each notification into a word in a log, so a test
 * can compare both the set and the order of notifications as one string. The dataset is the origin
 * of every event: opening, moving, editing, posting and closing it pass through the source to the
 * link. The remaining tests cover suspended controls, writing back from a control, detaching in
 * either order of destruction, and a detail filtered by its master.
 */
#include "MemoryDataSet.h"

#include "platform/db/dataset/DataSource.h"

#include <gtest/gtest.h>

namespace
{

class TRecordingLink : public TDataLink
{
public:
    QStringList log;
    // Runs inside UpdateData, so a test can play the part of a control that hands over its text at
    // that moment. Left empty, the notification is only logged.
    std::function<void()> onUpdateData;

protected:
    void ActiveChanged() override { log.append(Active() ? "Active" : "Inactive"); }
    void EditingChanged() override { log.append(Editing() ? "Editing" : "NotEditing"); }
    void RecordChanged(TField* field) override
    {
        // A null field means the change is not limited to one field; it is logged as "Record()",
        // while a change of NOMBRE gives "Record(NOMBRE)".
        log.append("Record(" + (field ? field->FieldName() : QString()) + ")");
    }
    void DataSetChanged() override { log.append("DataSetChanged"); }
    void DataSetScrolled(int distance) override
    {
        log.append(QString("Scrolled(%1)").arg(distance));
    }
    void UpdateData() override
    {
        log.append("UpdateData");
        if (onUpdateData)
            onUpdateData();
    }
};

// Emptying the log here makes the next comparison cover only what happened since this call.
QString Take(QStringList& log)
{
    QString s = log.join(' ');
    log.clear();
    return s;
}

} // namespace

TEST(DataSource, LinksAndEventsFollowTheDataSet)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 3);
    TDataSource source;
    source.SetDataSet(&ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    QStringList events;
    source.OnStateChange = [&](TDataSource* s) {
        events.append(QString("State%1").arg(s->State()));
    };
    source.OnDataChange = [&](TDataSource*, TField* f) {
        events.append("Data(" + (f ? f->FieldName() : QString()) + ")");
    };

    // The steps share one dataset and build on each other: "field" needs the edit state left by
    // "edit", and "post" ends it. They can't be reordered or run alone.
    struct Step {
        const char* name;
        std::function<void()> action;
        const char* linkLog;
        const char* sourceLog;
    };
    // Order within a log counts. On "post", UpdateData comes before NotEditing, so a control can
    // still write into the record being edited. The state numbers follow the dataset: 1 when
    // browsing, 2 when editing, 0 when closed. Closing raises no data event.
    const Step steps[] = {
        {"open", [&] { ds.Open(); }, "Active DataSetChanged", "State1 Data()"},
        {"next", [&] { ds.Next(); }, "Scrolled(1)", "Data()"},
        {"edit", [&] { ds.Edit(); }, "Editing Record()", "State2 Data()"},
        {"field", [&] { ds.FieldByName("NOMBRE")->SetAsString("X"); }, "Record(NOMBRE)",
         "Data(NOMBRE)"},
        {"post", [&] { ds.Post(); }, "UpdateData NotEditing DataSetChanged", "State1 Data()"},
        {"last", [&] { ds.Last(); }, "DataSetChanged", "Data()"},
        {"close", [&] { ds.Close(); }, "Inactive", "State0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        EXPECT_EQ(Take(link.log).toStdString(), s.linkLog);
        EXPECT_EQ(Take(events).toStdString(), s.sourceLog);
    }
}

TEST(DataSource, DisabledControlsHearOneChangeAtTheEnd)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 5);
    TDataSource source;
    source.SetDataSet(&ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds.Open();
    link.log.clear();
    ds.DisableControls();
    // The calls nest: two disables need two enables, so the first EnableControls below must still
    // deliver nothing.
    ds.DisableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    // Five records are each edited, posted and left behind, yet the link must receive one
    // DataSetChanged in place of all those notifications.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("IMPORTE")->SetAsFloat(0);
        ds.Post();
    }
    ds.EnableControls();
    EXPECT_TRUE(link.log.isEmpty());
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(Take(link.log), "DataSetChanged");
}

TEST(DataSource, ControlsWriteTheirValueBeforeThePostAndAutoEdit)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 2);
    TDataSource source;
    source.SetDataSet(&ds);
    TRecordingLink control;
    control.VisualControl = true;
    control.SetDataSource(&source);
    // Post asks the link for its value first, so this text must be in the record that is stored,
    // although nobody set the field before calling Post.
    control.onUpdateData = [&] { ds.FieldByName("NOMBRE")->SetAsString("Del control"); };
    ds.Open();
    EXPECT_TRUE(control.Edit()); // AutoEdit puts the dataset in edit state
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Del control");
    // Exactly one write is expected: the value supplied during UpdateData belongs to the same
    // update and causes no second one.
    EXPECT_EQ(ds.writes, QStringList{"update 1"});

    source.AutoEdit = false;
    // The post returned the dataset to browsing, so Edit has to start an edit again; without
    // AutoEdit it refuses and leaves the state alone.
    EXPECT_FALSE(control.Edit());
    EXPECT_EQ(ds.State(), dsBrowse);
    // AutoEdit is turned back on so that the link's own ReadOnly is the only thing left to refuse
    // the edit.
    control.ReadOnly = true;
    source.AutoEdit = true;
    EXPECT_FALSE(control.Edit());
}

TEST(DataSource, DisabledSourceAndDestructionDetach)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 2);
    auto source = std::make_unique<TDataSource>();
    source->SetDataSet(&ds);
    TRecordingLink link;
    link.SetDataSource(source.get());
    ds.Open();
    EXPECT_TRUE(link.Active());
    source->SetEnabled(false);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(source->State(), dsInactive);
    ds.Next();
    // The move made while the source was disabled leaves no "Scrolled(1)" here; disabling looks to
    // the link like closing, though the dataset stays open.
    EXPECT_EQ(Take(link.log), "Active DataSetChanged Inactive");
    source->SetEnabled(true);
    EXPECT_TRUE(link.Active());
    source.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_TRUE(ds.DataSources().empty());
    ds.Next(); // nothing left to notify
}

// Handlers belong to windows and derived sources that die before (or with) the source and the
// dataset: destruction on either side must not call them.
TEST(DataSource, DestructionCallsNoStateHandler)
{
    int calls = 0;
    {
        TMemoryDataSet ds;
        TMemoryDataSet::Standard(ds, 2);
        auto source = std::make_unique<TDataSource>();
        source->SetDataSet(&ds);
        ds.Open();
        // The handlers are attached after Open, so the count holds nothing but calls made by the
        // destruction.
        source->OnStateChange = [&](TDataSource*) { ++calls; };
        source->OnDataChange = [&](TDataSource*, TField*) { ++calls; };
        source.reset();
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(ds.DataSources().empty());
    }

    TDataSource survivor;
    survivor.OnStateChange = [&](TDataSource*) { ++calls; };
    {
        TMemoryDataSet ds;
        TMemoryDataSet::Standard(ds, 2);
        survivor.SetDataSet(&ds);
        ds.Open();
        // Opening has already called the handler; the reset leaves only the dataset's destruction,
        // at the end of this block, to be counted.
        calls = 0;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(survivor.DataSet(), nullptr);
    EXPECT_EQ(survivor.State(), dsInactive);

    // The handler stays the survivor's own: a later dataset reaches it as before.
    TMemoryDataSet other;
    TMemoryDataSet::Standard(other, 1);
    survivor.SetDataSet(&other);
    other.Open();
    EXPECT_GT(calls, 0);
}

// A detail dataset follows its master through a data link, as master/detail links do.
TEST(DataSource, DetailFollowsMasterThroughALink)
{
    TMemoryDataSet master;
    TMemoryDataSet::Standard(master, 3);
    TMemoryDataSet detail;
    detail.columns = {{"CODIGO", ftInteger, 0}, {"LINEA", ftInteger, 0}};
    // Codes 1, 2 and 3 have two, one and three lines, so each master record gives a different
    // count.
    detail.source = {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}};
    TDataSource masterSource;
    masterSource.SetDataSet(&master);
    // Only two notifications are overridden. Last and Prior arrive as a dataset change and a
    // scroll, so the test also relies on the base link passing both on to RecordChanged with a
    // null field.
    struct TMasterLink : TDataLink {
        TDataSet* detail = nullptr;
        void Apply()
        {
            detail->SetFilter("CODIGO = " + DataSet()->FieldByName("CODIGO")->AsString());
            detail->SetFiltered(true);
        }
        void ActiveChanged() override
        {
            if (Active())
                Apply();
        }
        void RecordChanged(TField* field) override
        {
            if (!field || field->FieldName() == "CODIGO")
                Apply();
        }
    } link;
    // Must be set before the master opens, because ActiveChanged then dereferences it in Apply.
    link.detail = &detail;
    detail.Open();
    link.SetDataSource(&masterSource);
    master.Open();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Last();
    EXPECT_EQ(detail.RecordCount(), 3);
    master.Prior();
    EXPECT_EQ(detail.RecordCount(), 1);
}

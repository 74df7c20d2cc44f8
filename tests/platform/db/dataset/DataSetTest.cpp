/*
 * Pins down how a dataset behaves apart from any database, with TMemoryDataSet holding its rows in
 * source and noting in writes what would have been saved. Standard prepares the usual rows before
 * Open: CODIGO counts from 1, NOMBRE is "Nombre" plus that number and IMPORTE is 1.5 times it. The
 * tests then move, edit, post or cancel, and check the state, the cursor, the events and the
 * buffered values. Fields added by hand have to be there before Open, since opening decides which
 * fields the dataset ends up with.
 */
#include "MemoryDataSet.h"
#include "platform/db/dataset/DataSource.h"

#include <gtest/gtest.h>

namespace
{

// Hooks every notify event of a dataset to a log of its names.
QStringList* Record(TDataSet& ds, QStringList& log)
{
    // The log is captured by reference and the name as a pointer, which is sound because the names
    // passed below are string literals.
    auto hook = [&log](TDataSet::TDataSetNotifyEvent& event, const char* name) {
        event = [&log, name](TDataSet*) { log.append(name); };
    };
    hook(ds.BeforeOpen, "BeforeOpen");
    hook(ds.AfterOpen, "AfterOpen");
    hook(ds.BeforeClose, "BeforeClose");
    hook(ds.AfterClose, "AfterClose");
    hook(ds.BeforeInsert, "BeforeInsert");
    hook(ds.AfterInsert, "AfterInsert");
    hook(ds.BeforeEdit, "BeforeEdit");
    hook(ds.AfterEdit, "AfterEdit");
    hook(ds.BeforePost, "BeforePost");
    hook(ds.AfterPost, "AfterPost");
    hook(ds.BeforeCancel, "BeforeCancel");
    hook(ds.AfterCancel, "AfterCancel");
    hook(ds.BeforeDelete, "BeforeDelete");
    hook(ds.AfterDelete, "AfterDelete");
    hook(ds.BeforeScroll, "BeforeScroll");
    hook(ds.AfterScroll, "AfterScroll");
    hook(ds.OnNewRecord, "OnNewRecord");
    return &log;
}

// Walks the whole dataset, so it leaves the cursor at the end. A caller that needs a certain row
// must move to it again afterwards.
QString Codes(TDataSet& ds)
{
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes.append(ds.FieldByName("CODIGO")->AsString());
    return codes.join(",");
}

} // namespace

TEST(DataSet, EventSequencesOfTheEditingOperations)
{
    struct Case {
        const char* name;
        std::function<void(TDataSet&)> action;
        const char* events;
        TDataSetState stateAfter;
        const char* writes;
    };
    // The order of the events is part of the contract. A new record is a scroll nested in an
    // insert: BeforeScroll comes after BeforeInsert, and OnNewRecord runs before AfterInsert, so
    // defaults are in place when AfterInsert handlers run.
    const Case cases[] = {
        {"Append/Post",
         [](TDataSet& ds) {
             ds.Append();
             ds.FieldByName("CODIGO")->SetAsInteger(9);
             ds.Post();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforePost AfterPost",
         dsBrowse, "insert 9"},
        {"Edit/Post",
         [](TDataSet& ds) {
             ds.Edit();
             ds.FieldByName("NOMBRE")->SetAsString("X");
             ds.Post();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost", dsBrowse, "update 1"},
        {"Edit/Cancel",
         [](TDataSet& ds) {
             ds.Edit();
             ds.FieldByName("NOMBRE")->SetAsString("X");
             ds.Cancel();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel", dsBrowse, ""},
        {"Delete", [](TDataSet& ds) { ds.Delete(); },
         "BeforeDelete BeforeScroll AfterDelete AfterScroll", dsBrowse, "delete 1"},
        {"Edit then Next posts the change",
         [](TDataSet& ds) {
             ds.Edit();
             ds.FieldByName("NOMBRE")->SetAsString("X");
             // Moving away settles a pending edit first: a changed record is posted before the
             // scroll begins, and an unchanged one is cancelled, as the next case shows, with
             // nothing written.
             ds.Next();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll", dsBrowse,
         "update 1"},
        {"Edit without change then Next cancels",
         [](TDataSet& ds) {
             ds.Edit();
             ds.Next();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel BeforeScroll AfterScroll", dsBrowse, ""},
        {"Insert then Delete cancels the insert",
         [](TDataSet& ds) {
             ds.Insert();
             // During an insert there is no stored row to delete, so Delete acts as Cancel: no
             // delete events fire and nothing is written.
             ds.Delete();
         },
         "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll BeforeCancel AfterCancel",
         dsBrowse, ""},
        {"Close and Open",
         [](TDataSet& ds) {
             // Opening places the cursor without leaving a row, so AfterScroll comes without a
             // BeforeScroll.
             ds.Close();
             ds.Open();
         },
         "BeforeClose AfterClose BeforeOpen AfterOpen AfterScroll", dsBrowse, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryDataSet ds;
        TMemoryDataSet::Standard(ds, 3);
        ds.Open();
        QStringList log;
        // The hooks go in after Open, so the log holds only the events of the action under test.
        Record(ds, log);
        c.action(ds);
        EXPECT_EQ(log.join(' ').toStdString(), c.events);
        EXPECT_EQ(ds.State(), c.stateAfter);
        EXPECT_EQ(ds.writes.join(';').toStdString(), c.writes);
    }
}

TEST(DataSet, NavigationEdges)
{
    TMemoryDataSet empty;
    TMemoryDataSet::Standard(empty, 0);
    empty.Open();
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.RecordCount(), 0);
    // MoveBy returns the rows really moved, with their sign, not the number asked for.
    EXPECT_EQ(empty.MoveBy(3), 0);
    // With no current row a field reads as null, but deleting is an error.
    EXPECT_TRUE(empty.FieldByName("CODIGO")->IsNull());
    EXPECT_THROW(empty.Delete(), EDatabaseError);

    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 5);
    ds.Open();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    // From row 1 of 5 only 4 steps are possible. The cursor stays on row 5 and Eof becomes true
    // because the move tried to go further.
    EXPECT_EQ(ds.MoveBy(10), 4);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(ds.MoveBy(1), 0);
    EXPECT_EQ(ds.MoveBy(-10), -4);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.FieldByName("codigo")->AsInteger(), 1);
    ds.Next();
    EXPECT_FALSE(ds.Bof());
    ds.Prior();
    // The first Prior goes from row 2 back to row 1; the second has nowhere to go, which leaves
    // Bof true and the position at 1.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 5);
    // Record numbers count from 1.
    ds.SetRecNo(3);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_EQ(Codes(ds), "1,2,3,4,5");

    // Deleting the last row leaves the cursor on the new last row; the only row, on nothing.
    ds.Last();
    ds.Delete();
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 4);
    TMemoryDataSet one;
    TMemoryDataSet::Standard(one, 1);
    one.Open();
    one.Delete();
    EXPECT_TRUE(one.Bof() && one.Eof() && one.IsEmpty());
}

TEST(DataSet, FieldByNameIsCaseInsensitiveAndNamesAMissingField)
{
    TMemoryDataSet ds;
    ds.SetName("Table1");
    TMemoryDataSet::Standard(ds, 1);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("nombre"), ds.FindField("NOMBRE"));
    // FindField answers null for an unknown name, while FieldByName throws, so only the second can
    // be used without checking the result.
    EXPECT_EQ(ds.FindField("NADA"), nullptr);
    try {
        ds.FieldByName("NADA");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table1: Campo 'NADA' no encontrado");
    }
}

TEST(DataSet, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 3);
    ds.Open();
    ds.Next();
    ds.Insert();
    // A record being inserted has no position until it is posted.
    EXPECT_EQ(ds.RecNo(), -1);
    ds.FieldByName("CODIGO")->SetAsInteger(10);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 10);
    // The cursor was on row 2, so the new record takes position 2 and the old row 2 moves to 3.
    EXPECT_EQ(ds.RecNo(), 2);
    // The values are given in column order, and the record is posted by the same call: 3 rows, the
    // insert and this one make position 5.
    ds.AppendRecord({20, "Z", 1.0});
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(Codes(ds), "1,10,2,3,20");
    // Cancelling an append leaves the cursor on the last row.
    ds.First();
    // The append starts from row 1, so ending on 20 shows that Cancel does not go back to where
    // the append began.
    ds.Append();
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 20);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSet, BookmarksSurviveInsertsAndDeletesOfOtherRows)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 5);
    ds.Open();
    ds.SetRecNo(3);
    TBookmark mark = ds.GetBookmark();
    ds.First();
    TBookmark first = ds.GetBookmark();
    // The new row goes before the first one and pushes the marked row from position 3 to 4.
    // Deleting the last row does not move it. A bookmark therefore follows its row and not its
    // number.
    ds.Insert();
    ds.FieldByName("CODIGO")->SetAsInteger(0);
    ds.Post();
    ds.Last();
    ds.Delete();
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 3);
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_TRUE(ds.BookmarkValid(mark));
    // The comparison follows the order of the rows: -1 when the first mark comes earlier, 1 when
    // it comes later, 0 for the same row.
    EXPECT_EQ(ds.CompareBookmarks(first, mark), -1);
    EXPECT_EQ(ds.CompareBookmarks(mark, first), 1);
    EXPECT_EQ(ds.CompareBookmarks(mark, mark), 0);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_THROW(ds.GotoBookmark(mark), EDatabaseError);
    // Freeing a mark must still work after its row has gone.
    ds.FreeBookmark(mark);
}

TEST(DataSet, LocateAndLookupOptions)
{
    struct Case {
        const char* keys;
        QVariant values;
        TLocateOptions options;
        int found; // CODIGO of the row found, 0 for none
    };
    // Without options the whole text must match, with its case. A list gives one value for each
    // key field, and all of them must match the same row. Values are converted to the type of the
    // field: "4" finds code 4 and "4,5" finds the amount 3 x 1.5, while "abc" simply finds
    // nothing. A null value finds the row whose name is null.
    const Case cases[] = {
        {"NOMBRE", "Nombre 3", 0, 3},
        {"NOMBRE", "nombre 3", 0, 0},
        {"NOMBRE", "nombre 3", loCaseInsensitive, 3},
        {"NOMBRE", "Nombre", 0, 0},
        {"NOMBRE", "Nombre", loPartialKey, 1},
        {"NOMBRE", "nombre 4", loPartialKey | loCaseInsensitive, 4},
        {"CODIGO;NOMBRE", QVariantList{4, "Nombre 4"}, 0, 4},
        {"CODIGO;NOMBRE", QVariantList{4, "Nombre 5"}, 0, 0},
        {"CODIGO;NOMBRE", QVariantList{4, "Nombre 44"}, 0, 0},
        {"NOMBRE;CODIGO", QVariantList{"NOMBRE 4", 4}, loCaseInsensitive, 4},
        {"NOMBRE;CODIGO", QVariantList{"Nombre 4", 5}, 0, 0},
        {"CODIGO", 0, 0, 0},
        {"CODIGO", "4", 0, 4},
        {"CODIGO", "abc", 0, 0},
        {"IMPORTE", 4.5, 0, 3},
        {"IMPORTE", "4,5", 0, 3},
        {"NOMBRE", QVariant(), 0, 6},
    };
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 5);
    // Adds the row with a null name that the last case looks for. It must be in source before Open
    // reads it.
    ds.source.append({6, QVariant(), 0.0});
    ds.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.values.toString().toStdString());
        // Starting on row 2 proves two things: a match on row 1 is found although it lies behind
        // the cursor, and a failed search leaves the cursor where it was.
        ds.SetRecNo(2);
        bool found = ds.Locate(c.keys, c.values, c.options);
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), found ? c.found : 2);
    }
    ds.SetRecNo(2);
    EXPECT_EQ(ds.Lookup("CODIGO", 4, "NOMBRE").toString(), "Nombre 4");
    // With several result fields Lookup returns a list, here the name and 4 x 1.5 = 6. Unlike
    // Locate, it does not move the cursor.
    EXPECT_EQ(ds.Lookup("CODIGO", 4, "NOMBRE;IMPORTE").toList(), (QVariantList{"Nombre 4", 6.0}));
    EXPECT_TRUE(ds.Lookup("CODIGO", 99, "NOMBRE").isNull());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_THROW(ds.Locate("NADA", 1), EDatabaseError);
    // Two key fields with a single value are an error, not a search by the first field alone.
    EXPECT_THROW(ds.Locate("CODIGO;NOMBRE", 1), EDatabaseError);
}

TEST(DataSet, PostErrorActions)
{
    struct Case {
        TDataAction action;
        bool raises;
        const char* message;
        TDataSetState state;
    };
    // The handler decides how a failed write ends. daFail raises the original error, daAbort
    // raises the abort message in its place, and both leave the record in edit. daRetry writes
    // again.
    const Case cases[] = {
        {daFail, true, "Fallo de escritura", dsEdit},
        {daAbort, true, "Operation aborted", dsEdit},
        {daRetry, false, "", dsBrowse},
    };
    for (const Case& c : cases) {
        TMemoryDataSet ds;
        TMemoryDataSet::Standard(ds, 2);
        ds.Open();
        int calls = 0;
        ds.OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
            ++calls;
            EXPECT_EQ(e.Message(), "Fallo de escritura");
            action = c.action;
        };
        // Only one write fails, so the retry succeeds and the handler is called once in all three
        // cases.
        ds.failNextWrites = 1;
        ds.Edit();
        ds.FieldByName("NOMBRE")->SetAsString("Nuevo");
        QString message;
        try {
            ds.Post();
        } catch (const EDatabaseError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message.toStdString(), c.message);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ds.State(), c.state);
        // The typed value is kept whether the post failed or was repeated.
        EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Nuevo");
    }
}

TEST(DataSet, RequiredReadOnlyAndBrowseChecks)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 1);
    ds.Open();
    // Fields can be set only while the record is being edited or inserted.
    EXPECT_THROW(ds.FieldByName("NOMBRE")->SetAsString("x"), EDatabaseError);
    ds.FieldByName("NOMBRE")->Required = true;
    // The message for a missing value names the field by this label, so the text checked below
    // says 'Nombre' and not NOMBRE.
    ds.FieldByName("NOMBRE")->SetDisplayLabel("Nombre");
    ds.Append();
    ds.FieldByName("CODIGO")->SetAsInteger(2);
    try {
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("El campo 'Nombre' debe tener un valor"));
    }
    // The check for required fields fails before the record is saved, and the insert stays open
    // for the value to be completed.
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();
    ds.FieldByName("CODIGO")->ReadOnly = true;
    ds.Edit();
    // A read-only field does not prevent Edit; it refuses the assignment. A read-only dataset,
    // below, refuses to start the edit or the insert.
    EXPECT_THROW(ds.FieldByName("CODIGO")->SetAsInteger(5), EDatabaseError);
    ds.Cancel();
    ds.SetReadOnly(true);
    EXPECT_THROW(ds.Edit(), EDatabaseError);
    EXPECT_THROW(ds.Append(), EDatabaseError);
}

TEST(DataSet, FieldEventsOldValueAndFailingNewRecord)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 2);
    ds.Open();
    TField* nombre = ds.FieldByName("NOMBRE");
    QStringList seen;
    // OnValidate sees the new value before it is accepted. When it throws, the field goes back to
    // "Bien" and OnChange is not called, which is why seen holds a single entry.
    nombre->OnValidate = [&](TField* f) {
        if (f->AsString() == "MAL")
            throw EDatabaseError("Valor no permitido");
    };
    nombre->OnChange = [&](TField* f) { seen.append(f->AsString()); };
    ds.Edit();
    nombre->SetAsString("Bien");
    EXPECT_THROW(nombre->SetAsString("MAL"), EDatabaseError);
    EXPECT_EQ(nombre->AsString(), "Bien");
    // OldValue stays at the value from before the edit, however many times the field is set, and
    // takes the new one only after Post.
    EXPECT_EQ(nombre->OldValue().toString(), "Nombre 1");
    EXPECT_EQ(seen, QStringList{"Bien"});
    EXPECT_TRUE(ds.Modified());
    ds.Post();
    EXPECT_EQ(nombre->OldValue().toString(), "Bien");

    // If the handler of a new record throws, the insert is undone: the dataset returns to browse
    // with its two rows.
    ds.OnNewRecord = [](TDataSet*) { throw EDatabaseError("fallo en OnNewRecord"); };
    EXPECT_THROW(ds.Append(), EDatabaseError);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(DataSet, EditOnAnEmptyDataSetInserts)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 0);
    ds.Open();
    // There is no row to edit, so Edit starts an insert.
    ds.Edit();
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST(DataSet, CalculatedAndLookupFields)
{
    TMemoryDataSet customers;
    customers.columns = {{"CLIENTE", ftInteger, 0}, {"RAZON", ftString, 40}};
    customers.source = {{1, "Talleres Uno"}, {2, "Forjas Dos"}};
    customers.Open();

    TMemoryDataSet ds;
    ds.columns = {{"CODIGO", ftInteger, 0}, {"CLIENTE", ftInteger, 0}, {"IMPORTE", ftFloat, 0}};
    // The third row points to client 9, which customers does not have, so its lookup field must be
    // null.
    ds.source = {{1, 2, 10.0}, {2, 1, 3.5}, {3, 9, 1.0}};
    ds.AddField("DOBLE", ftFloat, 0, fkCalculated);
    TField* razon = ds.AddField("RAZON", ftString, 40, fkLookup);
    razon->LookupDataSet = &customers;
    // KeyFields belongs to this dataset and LookupKeyFields to customers. They share a name here,
    // but the value of the first is searched for in the second.
    razon->KeyFields = "CLIENTE";
    razon->LookupKeyFields = "CLIENTE";
    razon->LookupResultField = "RAZON";
    ds.OnCalcFields = [](TDataSet* d) {
        d->FieldByName("DOBLE")->SetAsFloat(d->FieldByName("IMPORTE")->AsFloat() * 2);
    };
    ds.Open();
    // Calculated and lookup fields are added to the three columns; they do not replace them.
    EXPECT_EQ(ds.FieldCount(), 5);
    EXPECT_DOUBLE_EQ(ds.FieldByName("DOBLE")->AsFloat(), 20.0);
    EXPECT_EQ(ds.FieldByName("RAZON")->AsString(), "Forjas Dos");
    ds.Next();
    EXPECT_EQ(ds.FieldByName("RAZON")->AsString(), "Talleres Uno");
    ds.Next();
    EXPECT_TRUE(ds.FieldByName("RAZON")->IsNull());
    // Calculated fields follow the edit as it happens.
    ds.Edit();
    ds.FieldByName("IMPORTE")->SetAsFloat(4);
    ds.FieldByName("CLIENTE")->SetAsInteger(1);
    // The new values show before Post: 4 x 2 = 8, and client 1 gives its name.
    EXPECT_DOUBLE_EQ(ds.FieldByName("DOBLE")->AsFloat(), 8.0);
    EXPECT_EQ(ds.FieldByName("RAZON")->AsString(), "Talleres Uno");
    ds.Post();
    // Filters and Locate see calculated values.
    EXPECT_TRUE(ds.Locate("DOBLE", 7.0));
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 2);
    // Persistent fields survive Close; the dataset's own columns are made again.
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2);
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 5);
}

// Controls bound to a calculated field hear of it when an edit recalculates it, and only then.
TEST(DataSet, ControlsOfCalculatedFieldsHearTheRecalculation)
{
    // Notes the name of the field in each notice, or "*" when the notice carries no field.
    struct TOyente : TDataLink {
        QStringList campos;
        void RecordChanged(TField* field) override
        {
            campos << (field ? field->FieldName() : QString("*"));
        }
    };
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 2);
    ds.AddField("DOBLE", ftFloat, 0, fkCalculated);
    ds.OnCalcFields = [](TDataSet* d) {
        d->FieldByName("DOBLE")->SetAsFloat(d->FieldByName("IMPORTE")->AsFloat() * 2);
    };
    TDataSource fuente;
    fuente.SetDataSet(&ds);
    TOyente oyente;
    oyente.SetDataSource(&fuente);
    ds.Open();
    ds.Edit();
    // Drops the notices sent by Open and Edit, so only those caused by the assignment remain.
    oyente.campos.clear();
    ds.FieldByName("IMPORTE")->SetAsFloat(4);
    // The field that was set is announced first and the calculated one after it: DOBLE goes from 3
    // to 8.
    EXPECT_EQ(oyente.campos, QStringList({"IMPORTE", "DOBLE"}));
    oyente.campos.clear();
    ds.FieldByName("NOMBRE")->SetAsString("Otro"); // DOBLE keeps its value: not told again
    EXPECT_EQ(oyente.campos, QStringList({"NOMBRE"}));
    ds.Cancel();
}

TEST(DataSet, PersistentDataFieldsLimitTheFields)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 2);
    // One data field declared by hand is enough for the other columns to get no field, unlike the
    // calculated and lookup fields above, which leave them all in place.
    ds.AddField("NOMBRE", ftString, 30);
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 1);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Nombre 1");
    ds.Close();
    ds.AddField("FALTA", ftString, 10);
    // FALTA matches no column, so Open fails and the dataset stays closed.
    EXPECT_THROW(ds.Open(), EDatabaseError);
    EXPECT_FALSE(ds.Active());
}

TEST(DataSet, RefreshKeepsFieldsAndPosition)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 4);
    ds.Open();
    TField* nombre = ds.FieldByName("NOMBRE");
    ds.SetRecNo(3);
    // Changes the stored row behind the open dataset. The index counts from 0, so source[2] is
    // record 3.
    ds.source[2][1] = "Cambiado";
    ds.Refresh();
    // Refresh must keep the same TField objects, because pointers taken earlier, such as nombre,
    // are still in use.
    EXPECT_EQ(ds.FieldByName("NOMBRE"), nombre);
    EXPECT_EQ(nombre->AsString(), "Cambiado");
    EXPECT_EQ(ds.RecNo(), 3);
}

/*
 * Runs filter expressions over five fixed rows and compares the codes of the records left visible.
 * One table covers the operators, another the messages for malformed expressions, and a third the
 * nesting limit of the parser. The last test combines an expression with the filter event and
 * follows records that enter or leave the filter as they are posted. Every case starts from a new
 * dataset, so no filter or edit carries over.
 */
#include "MemoryDataSet.h"

#include <gtest/gtest.h>

namespace
{

// The rows are chosen for their gaps: row 3 has no date, row 4 no amount and row 5 no name, and
// row 3 alone has its name in lower case. Changing one alters the expected codes of many filters.
void FillRows(TMemoryDataSet& ds)
{
    ds.columns = {{"CODIGO", ftInteger, 0},
                  {"NOMBRE", ftString, 20},
                  {"IMPORTE", ftFloat, 0},
                  {"FECHA", ftDateTime, 0},
                  {"ACTIVO", ftBoolean, 0}};
    auto date = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    ds.source = {{1, "ABC", 10.5, date(2024, 1, 1), true},
                 {2, "ABD", 20.0, date(2024, 2, 1), false},
                 {3, "abx", 30.0, QVariant(), true},
                 {4, "XYZ", QVariant(), date(2023, 12, 31), false},
                 {5, QVariant(), 50.0, date(2024, 3, 1), true}};
}

// Walks the dataset with its own cursor and leaves it at the end, so a caller that cares about the
// current record must position it again.
QString VisibleCodes(TDataSet& ds)
{
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes.append(ds.FieldByName("CODIGO")->AsString());
    return codes.join(",");
}

} // namespace

TEST(Filter, ExpressionsOfTheLibrary)
{
    struct Case {
        const char* filter;
        TFilterOptions options;
        const char* codes;
    };
    // A trailing * compares only the beginning, unless foNoPartialCompare makes it an ordinary
    // character. Nulls depend on the operator: the nameless row 5 passes <> 'AB*' but not NOT LIKE
    // 'A%', and the row without an amount fails > 15.
    const Case cases[] = {
        {"CODIGO = 2", 0, "2"},
        {"CODIGO <> 2", 0, "1,3,4,5"},
        {"IMPORTE > 15", 0, "2,3,5"},
        {"IMPORTE >= 20 AND IMPORTE < 50", 0, "2,3"},
        {"importe<=10.5", 0, "1"},
        {"CODIGO = 1 OR CODIGO = 4", 0, "1,4"},
        {"(CODIGO = 1 OR CODIGO = 2) AND NOT ACTIVO", 0, "2"},
        {"NOMBRE = 'AB*'", 0, "1,2"},
        {"NOMBRE = 'AB*'", foCaseInsensitive, "1,2,3"},
        {"NOMBRE = 'AB*'", foNoPartialCompare, ""},
        {"NOMBRE = 'abc'", 0, ""},
        {"NOMBRE = 'abc'", foCaseInsensitive, "1"},
        {"NOT (NOMBRE = 'AB*')", 0, "3,4,5"},
        {"NOMBRE <> 'AB*'", 0, "3,4,5"},
        {"NOMBRE = NULL", 0, "5"},
        {"NOMBRE IS NOT NULL AND IMPORTE IS NULL", 0, "4"},
        {"FECHA < '15/01/2024'", 0, "1,4"},
        {"FECHA >= #2024-02-01#", 0, "2,5"},
        {"ACTIVO = TRUE", 0, "1,3,5"},
        {"ACTIVO", 0, "1,3,5"},
        {"NOMBRE LIKE '%B%'", 0, "1,2"},
        {"NOMBRE LIKE '*b*'", foCaseInsensitive, "1,2,3"},
        {"NOMBRE NOT LIKE 'A%'", 0, "3,4"},
        {"[NOMBRE] = 'XYZ'", 0, "4"},
        {"NOMBRE = 'O''Brien'", 0, ""},
        {"", 0, "1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TMemoryDataSet ds;
        FillRows(ds);
        ds.SetFilter(c.filter);
        ds.SetFilterOptions(c.options);
        ds.SetFiltered(true);
        ds.Open();
        EXPECT_EQ(VisibleCodes(ds).toStdString(), c.codes);
        // RecordCount must count the visible records only. Skipping empty parts matters when
        // nothing is expected: splitting "" would otherwise give one part instead of none.
        EXPECT_EQ(ds.RecordCount(), QString(c.codes).split(',', Qt::SkipEmptyParts).size());
    }
}

TEST(Filter, ErrorsNameTheExpression)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NOMBRE = ", "falta un operando"},
        {"NOEXISTE = 1", "campo 'NOEXISTE' no encontrado"},
        {"IMPORTE = 'abc'", "'abc' no es un valor válido"},
        {"NOMBRE = 'abc", "falta la comilla de cierre"},
        {"(CODIGO = 1", "falta ')'"},
    };
    for (const auto& [filter, why] : cases) {
        TMemoryDataSet ds;
        FillRows(ds);
        ds.Open();
        // Both calls are inside the try, so the test accepts the error from either setting the
        // text or turning the filter on.
        try {
            ds.SetFilter(filter);
            ds.SetFiltered(true);
            ADD_FAILURE() << filter;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(why)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(filter)) << e.Message().toStdString();
        }
    }
}

// Parentheses and NOT are parsed by recursion: past the limit the filter is refused with a
// message, however deep; within it, and in a long flat chain of AND/OR, it still filters.
TEST(Filter, DeepNestingIsRefusedAndNormalNestingFilters)
{
    struct Case {
        QString filter;
        const char* codes; // nullptr: refused
    };
    // The limit is tested on both sides: 200 parentheses pass and 201 do not. An even number of
    // NOTs cancels out, so 200 of them select the same rows as plain ACTIVO. The chains of 20000
    // terms are long but not deep.
    const Case cases[] = {
        {QString("(").repeated(10000) + "CODIGO = 2" + QString(")").repeated(10000), nullptr},
        {QString("NOT ").repeated(10000) + "ACTIVO", nullptr},
        {QString("(NOT ").repeated(10000) + "ACTIVO" + QString(")").repeated(10000), nullptr},
        {QString("(").repeated(201) + "CODIGO = 2" + QString(")").repeated(201), nullptr},
        {QString("(").repeated(200) + "CODIGO = 2" + QString(")").repeated(200), "2"},
        {QString("NOT ").repeated(200) + "ACTIVO", "1,3,5"},
        {QString("CODIGO = 9 OR ").repeated(20000) + "CODIGO = 4", "4"},
        {QString("CODIGO > 0 AND ").repeated(20000) + "NOT ACTIVO", "2,4"},
    };
    for (const Case& c : cases) {
        // Some filters run to 300000 characters, so a failure shows the first 40 and the length.
        SCOPED_TRACE(c.filter.left(40).toStdString() + " x" + std::to_string(c.filter.size()));
        TMemoryDataSet ds;
        FillRows(ds);
        ds.Open();
        try {
            ds.SetFilter(c.filter);
            ds.SetFiltered(true);
            // Must stop the test here: comparing the codes with a null pointer on the next line
            // would be undefined behaviour.
            ASSERT_NE(c.codes, nullptr) << "accepted";
            EXPECT_EQ(VisibleCodes(ds).toStdString(), c.codes);
        } catch (const EDatabaseError& e) {
            ASSERT_EQ(c.codes, nullptr) << e.Message().left(300).toStdString();
            EXPECT_TRUE(e.Message().contains("más de 200 niveles")) << e.Message().left(300).toStdString();
            EXPECT_LT(e.Message().size(), 400); // the filter named by its beginning
        }
    }
}

TEST(Filter, OnFilterRecordAndPostsThatLeaveTheFilter)
{
    TMemoryDataSet ds;
    FillRows(ds);
    ds.Open();
    ds.OnFilterRecord = [](TDataSet* d, bool& accept) {
        // Accepts odd codes only. A record must satisfy both this and the expression.
        accept = d->FieldByName("CODIGO")->AsInteger() % 2 == 1;
    };
    ds.SetFilter("ACTIVO");
    EXPECT_EQ(VisibleCodes(ds), "1,2,3,4,5"); // not filtered yet
    ds.SetFiltered(true);
    EXPECT_EQ(VisibleCodes(ds), "1,3,5");
    ds.First();
    // The cursor is now on code 3, the second of the visible 1, 3 and 5.
    ds.Next();
    ds.Edit();
    ds.FieldByName("ACTIVO")->SetAsBoolean(false);
    ds.Post();
    // Record 3 is no longer active, so the post removes it from view and the cursor lands on the
    // next visible one.
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 5);
    EXPECT_EQ(VisibleCodes(ds), "1,5");
    ds.AppendRecord({7, "NUEVO", 1.0, QVariant(), true});
    // Active, so the expression lets it through, but its even code is refused by the handler. It
    // is stored all the same and appears once filtering is off.
    ds.AppendRecord({8, "OCULTO", 1.0, QVariant(), true});
    EXPECT_EQ(VisibleCodes(ds), "1,5,7");
    ds.SetFiltered(false);
    EXPECT_EQ(VisibleCodes(ds), "1,2,3,4,5,7,8");
}

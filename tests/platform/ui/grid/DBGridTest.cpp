// The plain data grid over an in-memory dataset, driven with keys and clicks.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/grid/DBGrid.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&mensajes);
        TMemoryDataSet::Standard(ds, 30);
        fuente.SetDataSet(&ds);
        ds.Open();
        grid.resize(400, 300);
        grid.SetDataSource(&fuente);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    QString Celda(int fila, int columna)
    {
        return grid.model()->index(fila, columna).data().toString();
    }

    THeadlessMessageSink mensajes;
    TMemoryDataSet ds;
    TDataSource fuente;
    TDBGrid grid;
};

TEST_F(DBGridTest, DefaultColumnsShowEveryVisibleFieldAndTheRowsTheDatasetHolds)
{
    ASSERT_EQ(grid.Columns.Count(), 3);
    EXPECT_EQ(grid.Columns[1]->Title.Caption, "NOMBRE");
    EXPECT_EQ(grid.model()->rowCount(), 30);
    EXPECT_EQ(Celda(4, 1), "Nombre 5");
    EXPECT_EQ(Celda(0, 2), "1,5") << "numbers show with the Spanish decimal comma";
    ds.FieldByName("IMPORTE")->DisplayFormat = "#,##0.00";
    grid.LayoutChanged();
    EXPECT_EQ(Celda(1, 2), "3,00");
}

TEST_F(DBGridTest, MovingInTheGridMovesTheDatasetAndTheDatasetMovesTheGrid)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.RecNo(), 3);
    ds.SetRecNo(20);
    EXPECT_EQ(grid.currentIndex().row(), 19);
}

TEST_F(DBGridTest, EditingACellWritesTheFieldAndLeavingTheRowPostsIt)
{
    grid.setFocus();
    grid.SetSelectedIndex(1);
    ASSERT_TRUE(grid.model()->setData(grid.currentIndex(), "Cambiado"));
    EXPECT_EQ(ds.State(), dsEdit);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.writes, QStringList{"update 1"});
    EXPECT_EQ(Celda(0, 1), "Cambiado");
}

TEST_F(DBGridTest, ClickingAnotherRowKeepsTheColumnClickedAndEditsWithoutTheDisplayFormat)
{
    ds.FieldByName("IMPORTE")->DisplayFormat = "#,##0.00";
    grid.LayoutChanged();
    grid.setFocus();
    grid.SetSelectedIndex(1);
    ASSERT_TRUE(grid.model()->setData(grid.currentIndex(), "Cambiado"));
    // Leaving the edited row posts it and reads the rows again; the cell clicked stays current.
    const QModelIndex destino = grid.model()->index(4, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(destino).center());
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 4);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    // 7.5 shows as "7,50" and an editor starts from "7,5", which reads back as the same value.
    EXPECT_EQ(Celda(4, 2), "7,50");
    EXPECT_EQ(grid.model()->index(4, 2).data(Qt::EditRole).toString(), "7,5");
}

TEST_F(DBGridTest, ReadOnlyGridRefusesEditsAndEscapeCancelsAnInsert)
{
    grid.SetReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    grid.SetReadOnly(false);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(grid.model()->rowCount(), 31) << "the row being inserted is shown";
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(grid.model()->rowCount(), 30);
}

TEST_F(DBGridTest, DownOnTheLastRowOfAnEditableGridAppends)
{
    ds.Last();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(grid.currentIndex().row(), 30);
}

TEST_F(DBGridTest, CtrlDeleteAsksAndDeletesOnlyOnYes)
{
    grid.setFocus();
    mensajes.Script({"NO"});
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(ds.writes.isEmpty());
    mensajes.Script({"SI"});
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.writes, QStringList{"delete 1"});
    EXPECT_EQ(grid.model()->rowCount(), 29);
}

TEST_F(DBGridTest, MovingAColumnByItsTitleReordersTheColumnsAndTellsTheWindow)
{
    int desde = -1, hasta = -1;
    grid.OnColumnMoved = [&](QObject*, int d, int h) {
        desde = d;
        hasta = h;
    };
    grid.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(desde, 0);
    EXPECT_EQ(hasta, 2);
    EXPECT_EQ(grid.Columns[2]->FieldName, "CODIGO");
    EXPECT_EQ(grid.Columns[0]->FieldName, "NOMBRE");
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(0), 0) << "view order follows the columns";
    EXPECT_EQ(Celda(0, 2), "1");
}

TEST_F(DBGridTest, HiddenColumnsAndCodeDefinedColumns)
{
    grid.Columns.Clear();
    TColumn* c = grid.Columns.Add();
    c->FieldName = "NOMBRE";
    c->Title.Caption = "Nombre";
    c->Width = 120;
    TColumn* oculta = grid.Columns.Add();
    oculta->FieldName = "CODIGO";
    oculta->Visible = false;
    grid.LayoutChanged();
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(grid.SelectedField()->FieldName(), "NOMBRE");
}

TEST_F(DBGridTest, MultipleSelectionGivesBookmarksAndKeepsTheCurrentRow)
{
    grid.SetOptions(grid.Options() | dgMultiSelect);
    ds.SetRecNo(5);
    grid.selectionModel()->select(grid.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.model()->index(9, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<QByteArray> marcas = grid.SelectedRows();
    ASSERT_EQ(marcas.size(), 2);
    EXPECT_EQ(grid.SelectedRows().size(), 2) << "reading the selection keeps it";
    EXPECT_EQ(ds.RecNo(), 5);
    ds.GotoBookmark(marcas.at(1));
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 10);
}

TEST(FormatFloatTest, DisplayFormatsAsTheComponentLibraryWroteThem)
{
    struct Caso {
        const char* formato;
        double valor;
        const char* esperado;
    } casos[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -5.5, "-5,50"},
        {"0.000", 0.5, "0,500"},
        {"#.##", 0.5, ",5"},
        {"#,##0.00;(#,##0.00);'Cero'", -12, "(12,00)"},
        {"#,##0.00;(#,##0.00);'Cero'", 0, "Cero"},
        {"0 '€'", 12.4, "12 €"},
        {"#,##0", -0.2, "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FieldText::FormatFloat(c.formato, c.valor), QString::fromUtf8(c.esperado))
            << c.formato << " " << c.valor;
}

} // namespace

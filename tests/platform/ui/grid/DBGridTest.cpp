// The plain data grid over an in-memory dataset, driven with keys and clicks.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/grid/DBGrid.h"
#include "platform/ui/UiPrueba.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Joins a grid to a 30-row memory dataset through a data source, so that a test can act on one
// side and read the result on the other. Keys, clicks and model calls go in through the grid; the
// dataset's State, RecNo and log of writes show what came of them. Questions and errors go to a
// message sink held by the fixture, which answers from a script and keeps what was shown. Grid
// rows count from 0 and RecNo from 1, so row 4 is record 5.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is in place before the dataset opens and the grid shows, so a message from
        // either lands in mensajes.
        TMensajeria::Instance().SetSink(&mensajes);
        // Record n holds CODIGO n, NOMBRE "Nombre n" and IMPORTE n times 1.5; record 5, for
        // example, has 7.5. The expected values in the tests follow from this.
        TMemoryDataSet::Standard(ds, 30);
        fuente.SetDataSet(&ds);
        ds.Open();
        grid.resize(400, 300);
        grid.SetDataSource(&fuente);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, 60000));
    }
    // The sink is a member of the fixture, so the global pointer to it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    QString Celda(int fila, int columna)
    {
        return grid.model()->index(fila, columna).data().toString();
    }

    // Members are destroyed in reverse order: the grid goes first, while its source, the dataset
    // and the sink still exist.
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
    // The format was changed on the field, behind the grid's back, so the grid is told to lay
    // itself out again. Record 2 holds 3, which "#,##0.00" shows as "3,00".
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
    // Writing through the model puts the value in the field and the dataset in dsEdit, but nothing
    // is logged in writes until the row is left.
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
    // The 30 stored rows plus the one being inserted; Escape takes it away again.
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
    // The last stored row is 29, so the appended one is row 30.
    EXPECT_EQ(grid.currentIndex().row(), 30);
}

TEST_F(DBGridTest, CtrlDeleteAsksAndDeletesOnlyOnYes)
{
    grid.setFocus();
    // The answer is queued before the key, because the question is asked and answered inside
    // keyClick.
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
    // Moving the first title to the end turns CODIGO, NOMBRE, IMPORTE into NOMBRE, IMPORTE,
    // CODIGO.
    grid.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(desde, 0);
    EXPECT_EQ(hasta, 2);
    EXPECT_EQ(grid.Columns[2]->FieldName, "CODIGO");
    EXPECT_EQ(grid.Columns[0]->FieldName, "NOMBRE");
    // The move is carried into Columns, so the header must return to its natural order. If it kept
    // its own mapping as well, the move would count twice.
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
    // A hidden column keeps its place in the model, so model column numbers still match the
    // indexes of Columns.
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(grid.SelectedField()->FieldName(), "NOMBRE");
}

TEST_F(DBGridTest, MultipleSelectionGivesBookmarksAndKeepsTheCurrentRow)
{
    grid.SetOptions(grid.Options() | dgMultiSelect);
    ds.SetRecNo(5);
    // Selecting through the selection model leaves the current index alone, so the dataset should
    // stay on record 5.
    grid.selectionModel()->select(grid.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.model()->index(9, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<QByteArray> marcas = grid.SelectedRows();
    ASSERT_EQ(marcas.size(), 2);
    EXPECT_EQ(grid.SelectedRows().size(), 2) << "reading the selection keeps it";
    EXPECT_EQ(ds.RecNo(), 5);
    // The bookmarks come in row order: the second belongs to row 9, whose CODIGO is 10.
    ds.GotoBookmark(marcas.at(1));
    EXPECT_EQ(ds.FieldByName("CODIGO")->AsInteger(), 10);
}

TEST(FormatFloatTest, DisplayFormatsAsTheComponentLibraryWroteThem)
{
    // In a format the comma asks for thousands separators and the point marks the decimals, while
    // the result uses Spanish signs. A # drops a zero that 0 would print, so 0.5 gives ",5".
    // Sections split by semicolons serve positive, negative and zero values: -12 takes the second,
    // whose parentheses replace the minus sign. -0.2 rounds to zero and loses its sign.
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

// ---- what the user types is never lost, and a refused value never ends the program ----

class DBGridEdicionTest : public DBGridTest {
protected:
    // An editor is found through the application's focus widget, so the grid's window must be
    // active as well as shown.
    void SetUp() override
    {
        DBGridTest::SetUp();
        ASSERT_TRUE(MostrarActiva(&grid));
        grid.setFocus();
    }
    // Starts typing into the current cell (the first key opens its editor) and types the rest
    // into the editor.
    QLineEdit* Teclear(const QString& texto)
    {
        // The text must not be empty, and its first character must exist in Latin-1, since it is
        // sent to the grid as a plain key.
        QTest::keyClick(&grid, texto.at(0).toLatin1());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            QTest::keyClicks(editor, texto.mid(1));
        // Null when no line editor took the focus, so callers assert it before use.
        return editor;
    }
    // Looks for a fragment in every message kept so far; clear the sink first when a repeated
    // message has to be told from an earlier one.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : mensajes.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }
};

TEST_F(DBGridEdicionTest, LettersInANumericCellAreRefusedWithTheFieldsMessageAndTheTextStays)
{
    grid.SetSelectedIndex(2);
    QLineEdit* editor = Teclear("abc");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(Mostrado("'abc' no es un valor de coma flotante válido (campo IMPORTE)"));
    EXPECT_TRUE(grid.EditandoCelda()) << "the editor stays open";
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), "abc");
    // The text is refused before the dataset enters edit state, so there is no half-made change to
    // cancel.
    EXPECT_EQ(ds.State(), dsBrowse) << "nothing was written into the row";
    EXPECT_EQ(grid.currentIndex().column(), 2);
    // Clicking another row is refused the same way: the cell keeps the cursor and the text.
    mensajes.Clear();
    const QModelIndex otra = grid.model()->index(3, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(otra).center());
    EXPECT_TRUE(Mostrado("no es un valor de coma flotante válido"));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(ds.RecNo(), 1);
    ASSERT_TRUE(grid.EditandoCelda());
    // A number is taken.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText("7,25");
    QTest::keyClick(editor, Qt::Key_Return); // the view commits Enter once control returns
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.EditandoCelda(); }, 60000));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_DOUBLE_EQ(ds.FieldByName("IMPORTE")->AsFloat(), 7.25);
}

TEST_F(DBGridEdicionTest, TabAfterEditingASavedRowKeepsTheEditAndMovesOn)
{
    ds.SetRecNo(2);
    grid.SetSelectedIndex(1);
    QLineEdit* editor = Teclear("Linea dos");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab commits the cell to the field but does not post the row; the Down key below does that.
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Linea dos");
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 2) << "Tab moved to the next cell";
    EXPECT_EQ(Celda(1, 1), "Linea dos");
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.writes, QStringList{"update 2"});
}

TEST_F(DBGridEdicionTest, ClickingAnotherRowWhosePostFailsStaysWithTheMessageAndTheData)
{
    grid.SetSelectedIndex(1);
    ASSERT_TRUE(grid.model()->setData(grid.currentIndex(), "Cambiado"));
    // Just one write fails: the first click is refused and the second one saves. The failed
    // attempt leaves no entry in writes.
    ds.failNextWrites = 1;
    const QModelIndex otra = grid.model()->index(4, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(otra).center());
    EXPECT_TRUE(Mostrado("Fallo de escritura"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Cambiado");
    // The next click saves and moves.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(otra).center());
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(ds.writes, QStringList{"update 1"});
}

TEST_F(DBGridEdicionTest, ANewRowStartsAtTheFirstVisibleEditableColumn)
{
    grid.Columns.Clear();
    for (const char* campo : {"CODIGO", "NOMBRE", "IMPORTE"}) {
        TColumn* c = grid.Columns.Add();
        c->FieldName = campo;
        c->Title.Caption = campo;
    }
    grid.Columns[0]->Visible = false;
    grid.LayoutChanged();
    // Starts on the last column, so that ending on column 1 shows the insert moved the cursor past
    // the hidden CODIGO.
    grid.SetSelectedIndex(2);
    QTest::keyClick(&grid, Qt::Key_Insert);
    ASSERT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    QLineEdit* editor = Teclear("Nuevo");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Nuevo");
    EXPECT_TRUE(ds.FieldByName("CODIGO")->IsNull()) << "nothing typed went into the hidden column";
}

TEST_F(DBGridEdicionTest, EscapeFirstDropsTheCellsTextAndOnlyThenTheRow)
{
    grid.SetSelectedIndex(1);
    ASSERT_TRUE(grid.model()->setData(grid.currentIndex(), "Cambiado"));
    grid.SetSelectedIndex(2);
    // Two changes are now pending at different levels: "Cambiado" is already in the field, while
    // "99" exists in the open editor alone. The first Escape discards the editor's text, so
    // IMPORTE stays 1.5; the second, sent to the grid, cancels the row and brings back "Nombre 1".
    QLineEdit* editor = Teclear("99");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid.EditandoCelda());
    EXPECT_EQ(ds.State(), dsEdit) << "the row keeps its change";
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Cambiado");
    EXPECT_DOUBLE_EQ(ds.FieldByName("IMPORTE")->AsFloat(), 1.5);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName("NOMBRE")->AsString(), "Nombre 1");
}

TEST_F(DBGridTest, ColumnTitlesAreNeverCut)
{
    grid.Columns.Clear();
    TColumn* c = grid.Columns.Add();
    c->FieldName = "CODIGO";
    c->Title.Caption = "Código del artículo vendido";
    TColumn* estrecha = grid.Columns.Add();
    estrecha->FieldName = "NOMBRE";
    estrecha->Title.Caption = "Descripción";
    // Far too narrow for its title, so the grid has to widen the column in spite of the width
    // asked for.
    estrecha->Width = 20;
    grid.LayoutChanged();
    const QFontMetrics medidas(grid.horizontalHeader()->font());
    // A lower bound, measured in the header's own font; the column may be wider to leave room for
    // margins.
    EXPECT_GE(grid.columnWidth(0), medidas.horizontalAdvance(c->Title.Caption));
    EXPECT_GE(grid.columnWidth(1), medidas.horizontalAdvance("Descripción"));
}

// The empty date (30/12/1899) and a null are no date: blank in the grid and in its editor; a
// time of day kept on the empty date (the "Hora" columns) shows as the time alone.
TEST(DBGridFechasTest, TheEmptyDateAndANullShowBlank)
{
    TMemoryDataSet ds;
    ds.columns = {{"CODIGO", ftInteger, 0}, {"FECHA", ftDateTime, 0}};
    const QDate vacia(1899, 12, 30);
    // One row for each case: the empty date at midnight, a null, the empty date with a time, and a
    // real date at midnight, which shows without its time.
    ds.source = {{1, QDateTime(vacia, QTime(0, 0))},
                 {2, QVariant()},
                 {3, QDateTime(vacia, QTime(5, 2, 28))},
                 {4, QDateTime(QDate(2026, 3, 10), QTime(0, 0))}};
    TDataSource fuente;
    fuente.SetDataSet(&ds);
    ds.Open();
    TDBGrid grid;
    grid.SetDataSource(&fuente);
    const QStringList esperados = {"", "", "05:02:28", "10/03/2026"};
    for (int fila = 0; fila < esperados.size(); ++fila) {
        EXPECT_EQ(grid.model()->index(fila, 1).data().toString(), esperados[fila]) << fila;
        // The editor's text must match the shown one, or opening a blank cell would offer
        // 30/12/1899 as if it were a value.
        EXPECT_EQ(grid.model()->index(fila, 1).data(Qt::EditRole).toString(), esperados[fila])
            << fila;
    }
}

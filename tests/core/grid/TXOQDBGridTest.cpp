// The keyed-table grid: paging by keys and scroll bar over a table larger than its window,
// the context menu, and the export of the whole result.
#include "core/data/components/TXOQTableTestSupport.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "platform/ui/Form.h"
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>

namespace {
// Must stay larger than the window of rows the table loads, or the paging tests would have nothing
// left to read.
constexpr int kFilas = 500;
} // namespace

class TXOQDBGridTest : public TTablaPrueba {
protected:
    void SetUp() override
    {
        TTablaPrueba::SetUp();
        if (IsSkipped())
            return;
        CrearTabla("ARTI", {"Codigo int", "Nombre varchar(40)", "Precio float", "Alta datetime",
                            "Notas text"},
                   {"Codigo"});
        // The recursive query numbers the rows from 1 to kFilas, so each value follows from its
        // code: row 500 costs 500 * 1.25 = 625. The export tests count on this.
        Sql().ExecuteNative("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                            "WHERE n < " + QString::number(kFilas) + ") INSERT INTO ARTI "
                            "(Codigo, Nombre, Precio, Alta, Notas) SELECT n, 'Articulo ' || n, "
                            "n * 1.25, '2026-03-01 00:00:00', 'Nota' FROM c");
        // Row 2 gathers the awkward cases for the exports: a separator and quotes in the name, the
        // zero date of Delphi-style date values, and a memo with a line break and an end marker.
        Ejecutar("UPDATE ARTI SET Nombre = 'Tornillo; \"largo\"', Alta = '1899-12-30 00:00:00', "
                 "Notas = 'linea 1' || char(13) || char(10) || 'linea 2<ULTIMALINEA>' "
                 "WHERE Codigo = 2");
        form = std::make_unique<TForm>();
        form->setObjectName("fPRUEBA");
        form->resize(500, 400);
        tabla = NuevaTabla("ARTI", form.get());
        fuente = new TXOQDataSource(form.get());
        fuente->SetTabla(tabla);
        grid = new TXOQDBGrid(form.get());
        grid->setObjectName("DBGrid1");
        grid->resize(480, 380);
        tabla->Open();
        grid->SetDataSource(fuente);
        form->show();
        // The scroll and key tests need a grid that is really laid out on screen, so setup stops
        // here if the window is not exposed in time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), 60000));
    }

    // The code equals the row's position in the table, so reading it tells where the cursor
    // stands.
    int Codigo() const { return tabla->FieldByName("Codigo")->AsInteger(); }

    std::unique_ptr<TForm> form;
    TXOQTable* tabla = nullptr;
    TXOQDataSource* fuente = nullptr;
    TXOQDBGrid* grid = nullptr;
};

TEST_P(TXOQDBGridTest, TheGridRegistersWithItsDataSourceAndLoadsOnlyAWindow)
{
    // The link runs both ways: binding the grid also records it in the data source, and unbinding
    // must clear that pointer so the source does not keep a grid that has left it.
    EXPECT_EQ(fuente->MyGrid, grid);
    EXPECT_LT(grid->model()->rowCount(), kFilas);
    grid->SetDataSource(nullptr);
    EXPECT_EQ(fuente->MyGrid, nullptr);
}

TEST_P(TXOQDBGridTest, AGridWithoutMenuGetsExactlyTheTwoCommands)
{
    // The menu commands are added by Loaded, which the test calls by hand because the grid was
    // built in code.
    grid->Loaded();
    ASSERT_NE(grid->PopupMenu(), nullptr);
    TMenuItem* items = grid->PopupMenu()->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->Caption(), "Exportar a Excel");
    EXPECT_EQ(items->Items(1)->Caption(), "Preguntar a la IA");
}

TEST_P(TXOQDBGridTest, AGridWithItsOwnMenuGetsTheCommandsFirstAndASeparator)
{
    auto* menu = new TPopupMenu(form.get());
    menu->Items()->Add(new TMenuItem(menu, "Propio"));
    grid->SetPopupMenu(menu);
    grid->Loaded();
    TMenuItem* items = menu->Items();
    // Two commands, the separator and the menu's own item make four. The menu has to be assigned
    // before Loaded, which extends the one it finds.
    ASSERT_EQ(items->Count(), 4);
    EXPECT_EQ(items->Items(2)->Caption(), "-");
    EXPECT_EQ(items->Items(3)->Caption(), "Propio");
}

TEST_P(TXOQDBGridTest, ScrollThumbNearTheEndReadsTheLastWindowAndNearTheTopTheFirst)
{
    QScrollBar* barra = grid->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    // Moving the slider and emitting the release imitates dropping the thumb. In proportion, 80%
    // of 500 rows would be near row 400, yet a drop this close to the end must go to the last row.
    // Likewise 5% goes to row 1, not to about row 25.
    barra->setSliderPosition(int(barra->maximum() * 0.8));
    emit barra->sliderReleased();
    EXPECT_EQ(Codigo(), kFilas) << "the last row of the whole table";
    EXPECT_EQ(barra->value(), barra->maximum()) << "the box sits at the end";
    barra->setSliderPosition(int(barra->maximum() * 0.05));
    emit barra->sliderReleased();
    EXPECT_EQ(Codigo(), 1);
    EXPECT_EQ(barra->value(), barra->minimum());
}

TEST_P(TXOQDBGridTest, KeysPageThroughTheWholeTable)
{
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Codigo(), kFilas);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(Codigo(), kFilas - 1);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Codigo(), 1);
    // Down past the loaded window reads the next one.
    const int ventana = tabla->RecordCount();
    // The cursor starts on row 1, so reaching row ventana + 5 takes ventana + 4 presses. With 50
    // loaded rows, i runs from 1 to 54 and ends on row 55, which was not loaded at the start.
    for (int i = 1; i < ventana + 5; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(Codigo(), ventana + 5);
}

TEST_P(TXOQDBGridTest, ExportToCsvWritesEveryRowOfTheResultAndReturnsToTheRow)
{
    // Starts away from the first row, since an export that simply ended on row 1 would otherwise
    // look like a correct return.
    tabla->Next();
    tabla->Next();
    ASSERT_EQ(Codigo(), 3);
    const QString base = m_carpeta.Path() + "/articulos";
    ASSERT_TRUE(grid->ExportarAExcel(base, "SINDIALOGO,FORMATOCSV"));
    EXPECT_EQ(Codigo(), 3) << "the table is back on its row";
    EXPECT_FALSE(tabla->Mostrar100Percent);
    QFile f(base + ".csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no extension: .csv is appended";
    const QByteArray bytes = f.readAll();
    // The file opens with the three-byte UTF-8 mark, which is cut off before the text is compared.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString texto = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(texto.startsWith("Codigo;Nombre;Precio;Alta;Notas\r\n"));
    // Row 2 costs 2 * 1.25, written 2,5 with a decimal comma. The name is quoted with its inner
    // quotes doubled, the zero date becomes an empty field, and the memo loses its end marker and
    // has its CRLF reduced to LF.
    EXPECT_TRUE(texto.contains("2;\"Tornillo; \"\"largo\"\"\";2,5;;\"linea 1\nlinea 2\"\r\n"))
        << texto.left(300).toStdString();
    EXPECT_TRUE(texto.contains("\r\n500;Articulo 500;625;01/03/2026;Nota\r\n"));
    // 500 rows and the title give 501 line ends. A memo break left as CRLF would make it 502.
    EXPECT_EQ(texto.count("\r\n"), kFilas + 1) << "the title and the rows; the memo's break is a LF";
}

TEST_P(TXOQDBGridTest, ExportToExcelIsReadBackByAnIndependentReader)
{
    const QString archivo = m_carpeta.Path() + "/articulos.xlsx";
    ASSERT_TRUE(grid->ExportarAExcel(archivo, "SinDialogo"));
    // The titles take sheet row 1, so code n sits in row n + 1: row 3 holds code 2 and row 501
    // holds code 500. The price must read back as the number 2.5 and the zero date as an empty
    // cell.
    const QString script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(ws.max_row, ws.cell(1,2).value, ws.cell(3,2).value, ws.cell(3,1).value,"
        " ws.cell(3,3).value, ws.cell(3,4).value is None, ws.cell(501,1).value)\n";
    TResultadoHerramienta r = EjecutarHerramienta("/usr/bin/python3", {"-c", script, archivo});
    // Stops here if Python or openpyxl fails, so a broken tool is not reported as wrong sheet
    // contents.
    ASSERT_EQ(r.Codigo, 0);
    EXPECT_EQ(QString::fromUtf8(r.Salida).trimmed(),
              "501 Nombre Tornillo; \"largo\" 2 2.5 True 500");
}

TEST_P(TXOQDBGridTest, ExportAsksBeforeReplacingAndNamesItsFailures)
{
    const QString archivo = m_carpeta.Path() + "/existente.csv";
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Stands in for the save dialog and returns the file that already exists, which forces the
    // question about replacing it. The filter is passed by reference so that the dialog can hand
    // back its choice.
    TXOQDBGrid::DialogoGuardar = [&](const QString& titulo, const QString& propuesto,
                                    const QStringList&, int& filtro) {
        EXPECT_EQ(titulo, "Introducir el Nombre del Fichero de exportación");
        EXPECT_TRUE(propuesto.endsWith(".xlsx"));
        filtro = 2;
        return archivo;
    };
    m_mensajes.Script({"NO"});
    EXPECT_FALSE(grid->ExportarAExcel());
    ASSERT_FALSE(m_mensajes.Shown().isEmpty());
    EXPECT_EQ(m_mensajes.Shown().last().text, "El archivo ya existe. Desea reemplazarlo?");
    // The file was created empty, so a size of 0 shows that the answer NO left it untouched.
    EXPECT_EQ(QFileInfo(archivo).size(), 0);

    tabla->Close();
    m_mensajes.Clear();
    EXPECT_FALSE(grid->ExportarAExcel(archivo, "FORMATOCSV"));
    // The first message is about the closed table although the file exists, so that check comes
    // before the question about replacing.
    EXPECT_EQ(m_mensajes.Shown().value(0).text,
              "La tabla o consulta debe estar activada previamente.");
}

TEST_P(TXOQDBGridTest, AskingTheAssistantHandsOverATemporaryWorkbookAndDeletesIt)
{
    QString recibido, opciones;
    // The workbook exists only while the hook runs, so its presence is checked inside the call and
    // its absence after it. The hook is static and captures locals by reference, so it must be
    // reset before the test returns.
    TXOQDBGrid::HookIA = [&](const QString& archivo, const QString& o, QString&) {
        recibido = archivo;
        opciones = o;
        EXPECT_TRUE(QFile::exists(archivo));
    };
    grid->PreguntarIAGrid();
    TXOQDBGrid::HookIA = nullptr;
    EXPECT_TRUE(recibido.endsWith("/DBGrid1_IA.xlsx"));
    EXPECT_EQ(opciones, "Origen:TXOQDBGrid");
    EXPECT_FALSE(QFile::exists(recibido));
}

TEST_P(TXOQDBGridTest, MultipleSelectionKeepsTheRowAndTheHiddenColumns)
{
    tabla->Next();
    grid->Columns.Items(1)->Visible = false;
    grid->LayoutChanged();
    // Turning on multiple selection loads all 500 rows in place of the partial window. That reload
    // must not lose the current row or bring back the hidden column.
    grid->SetOptions(grid->Options() | dgMultiSelect);
    EXPECT_EQ(Codigo(), 2);
    EXPECT_FALSE(grid->Columns.Items(1)->Visible);
    EXPECT_EQ(tabla->RecordCount(), kFilas) << "the whole result is at hand";
}

TEST_P(TXOQDBGridTest, RowHeightBelowNineIsRefused)
{
    grid->SetUseCustomRowHeight(true);
    // A height of 8 is dropped and the previous 20 stays. With the custom height in use, the
    // default height follows each accepted value, as 30 shows.
    grid->SetCustomRowHeight(8);
    EXPECT_EQ(grid->CustomRowHeight(), 20);
    EXPECT_EQ(grid->DefaultRowHeight(), 20);
    grid->SetCustomRowHeight(30);
    EXPECT_EQ(grid->DefaultRowHeight(), 30);
}

INSTANTIATE_TEST_SUITE_P(Motores, TXOQDBGridTest, ::testing::Values(TMotorTabla::SQLite),
                         NombreMotorTabla);

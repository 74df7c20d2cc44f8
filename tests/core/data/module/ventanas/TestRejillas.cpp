// Grid layouts kept in FILTRO: saved when the user moved a column, applied when the window
// opens again (also after a field was renamed), deleted on request; the exchange text; fitting
// the columns to the grid.
#include "core/data/module/ModuloDatosFixture.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "support/TablasDefinidas.h"

#include "core/data/module/RejillasVista.h"
#include "core/grid/ColumnasVista.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Fixture for the grid layouts. It creates FILTRO, where layouts are stored under "window.grid",
// and a small table ARTI to show. A typical test opens a window, changes the grid, saves, and
// opens a second window to see what was restored. The data grid and the plain item view have their
// own window builders but share the stored format.
class Rejillas : public ModuloDatosTest {
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(*c, {"FILTRO"});
        Crear("ARTI", {"Codigo int", "Nombre varchar(40)", "Precio float"}, {"Codigo"});
        // Prices are 2.5, 5 and 7.5. The first one is read back through a display format in the
        // exchange text test.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(c->Execute("INSERT INTO ARTI (Codigo, Nombre, Precio) VALUES (?, ?, ?)",
                                   {i, QString("Art %1").arg(i), i * 2.5})
                            .ok);
    }

    // A list window "fLISTA" with its grid "DBGrid1" over ARTI, as the window builds it.
    struct TVentana {
        // Owns the table, the source and the grid, so the two pointers below are valid only while
        // the struct, or the one it was moved into, lives.
        std::unique_ptr<TForm> form;
        TXOQTable* tabla = nullptr;
        TXOQDBGrid* grid = nullptr;
    };
    // Opens the window afresh with the table's own column order, Codigo, Nombre, Precio, and then
    // applies whatever layout is stored. A test that needs a layout must therefore store it before
    // calling this.
    TVentana AbrirVentana()
    {
        TVentana v;
        v.form = std::make_unique<TForm>();
        v.form->setObjectName("fLISTA");
        v.form->resize(600, 300);
        v.tabla = new TXOQTable(v.form.get());
        v.tabla->SetDatabaseName(QString());
        v.tabla->SetTableName("ARTI");
        auto* fuente = new TXOQDataSource(v.form.get());
        fuente->SetTabla(v.tabla);
        v.grid = new TXOQDBGrid(v.form.get());
        // The window name and this one together make the key "fLISTA.DBGrid1" that Guardado and
        // Guardar use. Changing either name separates them from the module.
        v.grid->setObjectName("DBGrid1");
        v.grid->resize(580, 280);
        v.tabla->Open();
        v.grid->SetDataSource(fuente);
        // Comes last because the layout rearranges columns, and these exist only once the grid is
        // bound to the open table.
        modulo->AplicarConfiguracionGrid("fLISTA", v.grid);
        return v;
    }

    // Field names in the order the grid shows them, from left to right.
    static QStringList Campos(const TXOQDBGrid* grid)
    {
        QStringList campos;
        for (int i = 0; i < grid->Columns.Count(); ++i)
            campos << grid->Columns.Items(i)->FieldName;
        return campos;
    }

    // The stored layout of the data grid, or an invalid QVariant when there is no row, which is
    // how tests check that nothing was saved.
    QVariant Guardado()
    {
        const TSqlResult r = c->Execute(
            "SELECT Filtro FROM FILTRO WHERE NombreTabla = 'fLISTA.DBGrid1' AND Descripcion = ''");
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // Stores a layout directly, without the module. A failed ASSERT returns only from this helper,
    // so the test calling it would go on.
    void Guardar(const QString& texto)
    {
        ASSERT_TRUE(c->Execute("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES "
                               "('fLISTA.DBGrid1', '', ?)",
                               {texto})
                        .ok);
    }
};

TEST_P(Rejillas, AWindowWhoseColumnsWereNeverMovedSavesNothingAndAsksNothing)
{
    TVentana v = AbrirVentana();
    // The grid is not in ListaRejillasCambiadas, so saving neither asks nor writes.
    modulo->GuardarConfiguracionGrid("fLISTA", v.grid);
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(Guardado().isValid());
}

TEST_P(Rejillas, AMovedColumnIsSavedOnYesAndAppliedWhenTheWindowOpensAgain)
{
    {
        TVentana v = AbrirVentana();
        // Moves Codigo from the first place to the last, giving Nombre, Precio, Codigo.
        v.grid->horizontalHeader()->moveSection(0, 2);
        // The move alone puts the grid on the list of changed ones; saving takes it off again.
        ASSERT_EQ(modulo->ListaRejillasCambiadas, QStringList{"fLISTA.DBGrid1"});
        // Item 0 is Nombre by now, as the columns follow the header's new order. That is why 90
        // appears beside Nombre in the saved text.
        v.grid->Columns.Items(0)->Width = 90;
        sink.Script({"SI"});
        modulo->GuardarConfiguracionGrid("fLISTA", v.grid);
        EXPECT_TRUE(modulo->ListaRejillasCambiadas.isEmpty());
    }
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().at(0).kind, "C");
    EXPECT_EQ(sink.Shown().at(0).text, "La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?");
    for (const auto& e : sink.Shown())
        EXPECT_NE(e.kind, "A") << qPrintable(e.text);
    const QString texto = Guardado().toString();
    EXPECT_TRUE(texto.startsWith("Font=")) << qPrintable(texto);
    // Each column is saved as field, width and title, closed by a bar, in the order shown:
    // "Nombre,90,Nombre|".
    EXPECT_TRUE(texto.contains("\r\nCampos=Nombre,90,Nombre|Precio,")) << qPrintable(texto);
    EXPECT_TRUE(texto.endsWith(",Codigo|"));

    // A new form and grid, so the order and the width can only come from the stored row.
    TVentana otra = AbrirVentana();
    EXPECT_EQ(Campos(otra.grid), QStringList({"Nombre", "Precio", "Codigo"}));
    EXPECT_EQ(otra.grid->Columns.Items(0)->Width, 90);
}

TEST_P(Rejillas, InSilentModeTheQuestionTakesItsDefaultAndNothingIsSaved)
{
    TVentana v = AbrirVentana();
    v.grid->horizontalHeader()->moveSection(0, 1);
    // The message object is shared by the whole process, so the silent mode is cleared straight
    // after the call and does not reach other tests.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    modulo->GuardarConfiguracionGrid("fLISTA", v.grid);
    TMensajeria::Instance().GradoSilencioProceso.clear();
    // With no question shown, the default answer is not to save.
    EXPECT_FALSE(Guardado().isValid());
}

TEST_P(Rejillas, ARenamedFieldWarnsOnceAndTheOtherColumnsStay)
{
    // An older layout: a field the table no longer has, a width that is not a number, and
    // no Codigo (added to the window after the layout was saved).
    Guardar("Font=Sans|9|Negro\r\nCampos=Viejo,80,Viejo|Precio,x,Precio...|Nombre,120,El nombre|");
    TVentana v = AbrirVentana();
    int avisos = 0;
    for (const auto& e : sink.Shown())
        avisos += e.text.startsWith("El nombre del campo Viejo ha cambiado");
    EXPECT_EQ(avisos, 1);
    // Viejo is dropped, the fields still known keep the layout's order, and Codigo, which the
    // layout does not mention, is added at the end.
    EXPECT_EQ(Campos(v.grid), QStringList({"Precio", "Nombre", "Codigo"}));
    // The width "x" is no number, so the column gets 50.
    EXPECT_EQ(v.grid->Columns.Items(0)->Width, 50);
    // Dots at the end of the saved title bring back the column's ellipsis button.
    EXPECT_EQ(v.grid->Columns.Items(0)->ButtonStyle, cbsEllipsis);
    EXPECT_EQ(v.grid->Columns.Items(1)->Title.Caption, "El nombre");
}

TEST_P(Rejillas, DeletingTheLayoutInformsAndRemovesTheRow)
{
    Guardar("Font=Sans|9|Negro\r\nCampos=Nombre,80,Nombre|");
    TVentana v = AbrirVentana();
    // Opening the window may have shown messages, and the check below looks at the first one.
    sink.Clear();
    modulo->EliminarConfiguracionGrid("fLISTA", v.grid);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().at(0).text, "La Configuración de la Rejilla estará disponible la "
                                       "próxima vez que ejecute la consulta");
    EXPECT_FALSE(Guardado().isValid());
    EXPECT_EQ(v.grid->Columns.Count(), 3) << "the open grid is not changed";
}

TEST_P(Rejillas, TheExchangeTextCarriesFormatsAndVisibility)
{
    TVentana v = AbrirVentana();
    v.tabla->FieldByName("Precio")->DisplayFormat = "#,##0.00";
    // Hides Codigo. It must still be written to the text, as the check on "Codigo$SEPARADOR$"
    // shows.
    v.grid->Columns.Items(0)->Visible = false;
    const QString texto = modulo->GetConfiguracionGrid(v.grid);
    EXPECT_TRUE(texto.contains("Precio$SEPARADOR$")) << qPrintable(texto);
    // The exchange text has five parts for each column, field, width, title, format and
    // visibility, each closed by the separator, with a bar after the last.
    EXPECT_TRUE(texto.contains("$SEPARADOR$#,##0.00$SEPARADOR$Visible$SEPARADOR$|"));
    EXPECT_TRUE(texto.contains("Codigo$SEPARADOR$"));

    TVentana otra = AbrirVentana();
    modulo->SetConfiguracionGrid(
        otra.grid, "Font=Sans|-12|Negro\r\nCampos=Precio$SEPARADOR$70$SEPARADOR$Importe"
                   "$SEPARADOR$0.000$SEPARADOR$Visible$SEPARADOR$|Codigo$SEPARADOR$x$SEPARADOR$"
                   "Cod$SEPARADOR$$SEPARADOR$NoVisible$SEPARADOR$|");
    // Unlike the stored layout, the exchange text is taken as complete: Nombre is not in it and is
    // not added.
    EXPECT_EQ(Campos(otra.grid), QStringList({"Precio", "Codigo"}));
    EXPECT_EQ(otra.grid->Columns.Items(1)->Width, 50);
    EXPECT_FALSE(otra.grid->Columns.Items(1)->Visible);
    // The format is set on the table's field and not on the column, and so applies wherever that
    // field is shown.
    EXPECT_EQ(otra.tabla->FieldByName("Precio")->DisplayFormat, "0.000");
    // Precio is now the first column and its first value is 2.5, shown with three decimals and a
    // decimal comma.
    EXPECT_EQ(otra.grid->model()->index(0, 0).data().toString(), "2,500");
}

TEST_P(Rejillas, FittingFromTheThirdColumnKeepsTheFirstTwoAndFillsTheWidth)
{
    TVentana v = AbrirVentana();
    v.grid->Columns.Items(0)->Width = 33;
    v.grid->Columns.Items(1)->Width = 44;
    v.grid->LayoutChanged();
    // The initial column counts from 0, so 2 is the third and the two before it keep the 33 and 44
    // set above.
    modulo->RedimensionarDBGrid(v.grid, "ColumnaInicial:2");
    EXPECT_EQ(v.grid->Columns.Items(0)->Width, 33);
    EXPECT_EQ(v.grid->Columns.Items(1)->Width, 44);
    const int disponible = v.grid->viewport()->width();
    // The fitted column and its line take the rest; the last column then gives up a pixel.
    EXPECT_EQ(33 + 44 + v.grid->Columns.Items(2)->Width, disponible - 2);
}

// An item view "fVISTA.Rejilla" whose model names the field of each column in its header.
struct TVentanaVista {
    // Owns the model and the view, so both pointers end with it.
    std::unique_ptr<TForm> form;
    QTableView* vista = nullptr;
    QStandardItemModel* modelo = nullptr;

    QStringList Campos() const
    {
        QStringList campos;
        const QHeaderView* h = vista->horizontalHeader();
        // Goes through visual positions and asks for the logical column at each, since moving a
        // section changes the header's order but not the model's.
        for (int v = 0; v < h->count(); ++v)
            campos << modelo->headerData(h->logicalIndex(v), Qt::Horizontal, RolCampoColumna).toString();
        return campos;
    }
    // Finds the column by field name, as sectionSize takes the logical index whatever the place on
    // screen. Gives -1 when the model has no such field.
    int Ancho(const QString& campo) const
    {
        for (int l = 0; l < modelo->columnCount(); ++l)
            if (modelo->headerData(l, Qt::Horizontal, RolCampoColumna).toString() == campo)
                return vista->horizontalHeader()->sectionSize(l);
        return -1;
    }
};

// The item view's counterpart of AbrirVentana: default order and known widths first, the stored
// layout last so that nothing here overwrites it.
TVentanaVista AbrirVista(TModuloDatos& modulo)
{
    TVentanaVista v;
    v.form = std::make_unique<TForm>();
    v.form->setObjectName("fVISTA");
    v.modelo = new QStandardItemModel(2, 3, v.form.get());
    // Field name and caption. "Codigo" and "Código" differ, so a test can tell which of the two
    // was saved or restored.
    const char* columnas[][2] = {{"Codigo", "Código"}, {"Nombre", "Nombre"}, {"Precio", "Precio"}};
    for (int c = 0; c < 3; ++c) {
        auto* titulo = new QStandardItem(QString::fromUtf8(columnas[c][1]));
        // The field name travels in its own role beside the caption, and it is what ties a column
        // to its entry in the layout.
        titulo->setData(QString::fromLatin1(columnas[c][0]), RolCampoColumna);
        v.modelo->setHorizontalHeaderItem(c, titulo);
    }
    v.vista = new QTableView(v.form.get());
    v.vista->setObjectName("Rejilla");
    v.vista->setModel(v.modelo);
    v.vista->horizontalHeader()->setSectionsMovable(true);
    // A fixed starting width, so that the columns nobody resized are saved with a known 60.
    for (int c = 0; c < 3; ++c)
        v.vista->horizontalHeader()->resizeSection(c, 60);
    AplicarConfiguracionGrid(modulo, "fVISTA", v.vista);
    return v;
}

TEST_P(Rejillas, AnItemViewKeepsItsLayoutByTheSameRules)
{
    {
        TVentanaVista v = AbrirVista(*modulo);
        // Unmoved: nothing asked, nothing saved.
        GuardarConfiguracionGrid(*modulo, "fVISTA", v.vista);
        EXPECT_TRUE(sink.Shown().isEmpty());
        // Puts Precio first, giving Precio, Codigo, Nombre on screen.
        v.vista->horizontalHeader()->moveSection(2, 0);
        // Section 2 is still Precio, because resizeSection takes the logical index and not the new
        // place.
        v.vista->horizontalHeader()->resizeSection(2, 95);
        ASSERT_EQ(modulo->ListaRejillasCambiadas, QStringList{"fVISTA.Rejilla"});
        sink.Script({"SI"});
        GuardarConfiguracionGrid(*modulo, "fVISTA", v.vista);
        EXPECT_TRUE(modulo->ListaRejillasCambiadas.isEmpty());
    }
    const TSqlResult r =
        c->Execute("SELECT Filtro FROM FILTRO WHERE NombreTabla = 'fVISTA.Rejilla' AND Descripcion = ''");
    ASSERT_EQ(r.rows.size(), 1);
    const QString texto = r.rows[0][0].toString();
    EXPECT_TRUE(texto.startsWith("Font=")) << qPrintable(texto);
    EXPECT_TRUE(texto.endsWith("\r\nCampos=Precio,95,Precio|Codigo,60,Código|Nombre,60,Nombre|")) << qPrintable(texto);

    TVentanaVista otra = AbrirVista(*modulo);
    EXPECT_EQ(otra.Campos(), QStringList({"Precio", "Codigo", "Nombre"}));
    // Restoring the order moves sections too. If that counted as a change, the user would be asked
    // to save a layout on closing a window they never touched.
    EXPECT_TRUE(modulo->ListaRejillasCambiadas.isEmpty()) << "applying a layout is no move of the user's";
    EXPECT_EQ(otra.Ancho("Precio"), 95);
    // The model's own captions stay.
    EXPECT_EQ(otra.modelo->headerData(0, Qt::Horizontal).toString(), "Código");

    sink.Clear();
    EliminarConfiguracionGrid(*modulo, "fVISTA", otra.vista);
    EXPECT_EQ(sink.Shown().at(0).text, "La Configuración de la Rejilla estará disponible la "
                                       "próxima vez que ejecute la consulta");
    // The row is gone, so a new window shows the model's own order.
    EXPECT_EQ(AbrirVista(*modulo).Campos(), QStringList({"Codigo", "Nombre", "Precio"}));
}

TEST_P(Rejillas, AnItemViewWarnsOfAFieldItNoLongerShowsAndShowsItsNewColumns)
{
    // Written here directly because Guardar stores under the data grid's key.
    ASSERT_TRUE(c->Execute("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES "
                           "('fVISTA.Rejilla', '', 'Font=Sans|9|Negro\r\nCampos=Viejo,80,Viejo|Nombre,x,Nombre|')")
                    .ok);
    TVentanaVista v = AbrirVista(*modulo);
    int avisos = 0;
    for (const auto& e : sink.Shown())
        avisos += e.text.startsWith("El nombre del campo Viejo ha cambiado");
    EXPECT_EQ(avisos, 1);
    // Nombre is the only field the layout and the model share, so it goes first; Codigo and Precio
    // follow in the model's order.
    EXPECT_EQ(v.Campos(), QStringList({"Nombre", "Codigo", "Precio"}));
    EXPECT_EQ(v.Ancho("Nombre"), 50);
}

TEST_P(Rejillas, ADataGridPassedAsAViewTakesTheDataGridRoad)
{
    Guardar("Font=Sans|9|Negro\r\nCampos=Precio,70,Importe|");
    TVentana v = AbrirVentana();
    TXOQDBGrid* grid = v.grid;
    // The cast selects the function for item views, which has to notice that the object is a data
    // grid. AbrirVentana has applied the same layout already, so this second pass must leave the
    // order and the caption as they were.
    AplicarConfiguracionGrid(*modulo, "fLISTA", static_cast<QTableView*>(grid));
    EXPECT_EQ(Campos(v.grid), QStringList({"Precio", "Codigo", "Nombre"}));
    EXPECT_EQ(v.grid->Columns.Items(0)->Title.Caption, "Importe");
}

INSTANTIATE_FOR_ENGINES(Rejillas);

} // namespace

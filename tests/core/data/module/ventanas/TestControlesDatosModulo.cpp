// The data module's services on window controls and grids: emptying a control's value, pick
// list checks, grid column helpers, number formats, exact locate by name and the copy and
// removal of the analysis groups selected in a grid.
#include "core/data/module/ModuloDatosFixture.h"

#include <QLineEdit>
#include "core/data/module/RutinasRejilla.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "support/TablasDefinidas.h"

#include <QItemSelectionModel>
#include <QStyle>
#include <cmath>

namespace
{

// ---- Grid columns and number formats (no database) ----

TEST(RutinasRejilla, ColumnHelpersActOnTheFirstColumnOfTheField)
{
    TDBGrid grid;
    // "Coste" is added twice, at index 1 and index 3, so that the checks below can tell a helper
    // that stops at the first match from one that touches every match.
    for (const char* campo : {"Codigo", "Coste", "Nombre", "Coste"})
        grid.Columns.Add()->FieldName = campo;
    // The predicate is shared by the whole process, not held by the grid. It says which fields the
    // current user may not see, and it has to be put back to one that hides nothing before the
    // test ends, or later tests would inherit the hidden "Coste".
    EstablecerCampoNoVisibleUsuarioActual([](const QString& c) { return c == "Coste"; });
    OcultarColumnaGrid("Codigo", &grid);
    EXPECT_FALSE(grid.Columns[0]->Visible);
    MostrarColumnaGrid("Codigo", &grid);
    EXPECT_TRUE(grid.Columns[0]->Visible);
    // Showing a column gives way to the user's predicate: the call comes out as hiding column 1.
    // Column 3 has the same field and keeps its visible state because the search ended at column
    // 1.
    MostrarColumnaGrid("Coste", &grid); // hidden for this user
    EXPECT_FALSE(grid.Columns[1]->Visible);
    EXPECT_TRUE(grid.Columns[3]->Visible) << "only the first column of the field";
    EstablecerCampoNoVisibleUsuarioActual([](const QString&) { return false; });

    AsignarTituloColumnaGrid("Nombre", "Razón social", &grid);
    EXPECT_EQ(grid.Columns[2]->Title.Caption, "Razón social");
    AsignarTituloColumnaGrid("nombre", "x", &grid); // names compare exactly
    EXPECT_EQ(grid.Columns[2]->Title.Caption, "Razón social");

    // The same column goes through all the rows, so each mode starts from the state the previous
    // one left. "Otro" comes after "ReadOnly" and shows that an unknown mode does not make the
    // column editable. The second "ReadOnly" follows "Edit", so it has to switch the flag back on,
    // and "NotReadOnly" then has something to clear.
    const struct {
        const char* modo;
        bool soloLectura;
    } modos[] = {{"ReadOnly", true},
                 {"Otro", true},
                 {"Edit", false},
                 {"ReadOnly", true},
                 {"NotReadOnly", false}};
    for (const auto& m : modos) {
        AsignarModoColumnaGrid("Nombre", &grid, m.modo);
        EXPECT_EQ(grid.Columns[2]->ReadOnly, m.soloLectura) << m.modo;
    }
    OcultarColumnaGrid("NoExiste", nullptr); // no grid, nothing happens
}

TEST(RutinasRejilla, TheLastVisibleColumnFillsTheGrid)
{
    TDBGrid grid;
    // The options are set outright rather than added to the defaults, because the expected widths
    // below allow only for the frame, the columns and one pixel per column line.
    grid.SetOptions(dgTitles | dgColLines);
    grid.resize(400, 200);
    for (const char* campo : {"A", "B", "C"})
        grid.Columns.Add()->FieldName = campo;
    for (int i = 0; i < 3; ++i)
        grid.Columns[i]->Width = 50;
    // With C hidden, B becomes the last visible column. The spare width must go to B, and C must
    // keep its 50 although it is the last one in the collection.
    OcultarColumnaGrid("C", &grid);
    // The inner width is the full width less the frame on both sides. With a frame of 1 pixel it
    // would be 400 - 2 = 398, and B would get 398 - 50 - 2 = 346.
    const int cliente = grid.width() - 2 * grid.frameWidth();
    AjustarAnchoColumnasGrid(&grid, {});
    EXPECT_EQ(grid.Columns[0]->Width, 50);
    EXPECT_EQ(grid.Columns[1]->Width, cliente - 50 - 2); // two column lines
    EXPECT_EQ(grid.Columns[2]->Width, 50);

    // B was stretched by the call above. It goes back to 50 so that this case starts from the same
    // widths and only the room kept for the scroll bar differs.
    grid.Columns[1]->Width = 50;
    AjustarAnchoColumnasGrid(&grid, "AjustarScrollBar");
    EXPECT_EQ(grid.Columns[1]->Width,
              cliente - grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 50 - 2);
    // Columns already wider than the grid are left as they are.
    grid.Columns[0]->Width = 900;
    AjustarAnchoColumnasGrid(&grid, {});
    EXPECT_EQ(grid.Columns[0]->Width, 900);
}

TEST(RutinasRejilla, NumberFormatsOfTheGeneralParameters)
{
    // Both templates are static members of the module, so the test saves them here and puts them
    // back at the end. Checks in between use EXPECT, which does not leave the function, so the
    // restore is always reached.
    const QString estandar = TModuloDatos::PlantillaNumericaStd;
    const QString segunda = TModuloDatos::PlantillasNumericas[2];
    TModuloDatos::PlantillaNumericaStd = "#,##0.00";
    TModuloDatos::PlantillasNumericas[2] = "#,##0.000";
    // In the template the comma groups thousands and the point marks decimals, while the result
    // has them the Spanish way round: 1234.5 with "#,##0.00" gives "1.234,50".
    EXPECT_EQ(FormatoNumerico(0, 1234.5), "1.234,50");
    EXPECT_EQ(FormatoNumerico(2, -1234.5), "-1.234,500");
    EXPECT_EQ(FormatoNumerico(7, 3), "3,00") << "an unknown format is the standard one";
    // Values that are not finite numbers come out as zero, with the decimals of the format asked
    // for: two for format 0, three for format 2.
    EXPECT_EQ(FormatoNumerico(0, std::nan("")), "0,00");
    EXPECT_EQ(FormatoNumerico(2, INFINITY), "0,000");
    TModuloDatos::PlantillaNumericaStd = estandar;
    TModuloDatos::PlantillasNumericas[2] = segunda;
}

// ---- Services on a window's controls over a real table ----

class ControlesDatosModulo : public ModuloDatosTest
{
protected:
    // The base SetUp can skip or fail, and that only returns to this function. Without the second
    // check the lines below would use a session that may not have been opened.
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        // The engine fixture's table of customers, of its own shape: a test table.
        CreateClientes(&sesion->Database->Conexion(), "PRUCLIENTE");
        // The form comes first because the table, the source and the controls are all created with
        // it as their owner. The tests therefore never delete them.
        form = std::make_unique<TForm>();
        tabla = Tabla("PRUCLIENTE");
        fuente = new TXOQDataSource(form.get());
        fuente->SetTabla(tabla);
        tabla->Open();
    }
    void TearDown() override
    {
        // Destroying the form takes its tables and sources with it. This has to happen before the
        // base TearDown, while the session they were opened on is still there.
        form.reset();
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }

    // Returns a table that is still closed, so the caller can attach a source before opening it.
    // The form owns it.
    TXOQTable* Tabla(const QString& nombre)
    {
        auto* t = new TXOQTable(form.get());
        t->SetDatabaseName(QString());
        t->SetTableName(nombre);
        return t;
    }
    // Works for any control type that has SetDataSource and SetDataField. The control is bound to
    // the customer table's source, so it follows that table's current row and edits go to its
    // fields.
    template <typename T> T* Control(const QString& campo)
    {
        auto* control = new T(form.get());
        control->SetDataSource(fuente);
        control->SetDataField(campo);
        return control;
    }
    TField* Campo(const QString& nombre) { return tabla->FieldByName(nombre); }

    // Copied when the fixture is constructed, before SetUp changes the database path, so TearDown
    // can restore the settings even when SetUp stopped early.
    TConfiguracionInicio m_cfg = ConfiguracionInicio();
    std::unique_ptr<TForm> form;
    TXOQTable* tabla = nullptr;
    TXOQDataSource* fuente = nullptr;
};

TEST_P(ControlesDatosModulo, EmptyingEachKindOfControl)
{
    auto* nombre = Control<TDBEdit>("Nombre");
    auto* fecha = Control<TDBEdit>("Fecha");
    auto* importe = Control<TDBEdit>("Importe");
    auto* plano = new TEdit(form.get());
    plano->SetText("texto");
    auto* imagen = new TImage(form.get());
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    imagen->SetPicture(pixmap);
    // A button has no value to empty. It is in the list to check that a control of another kind
    // passes through without disturbing the rest.
    auto* boton = new TButton(form.get());

    for (QObject* control :
         std::initializer_list<QObject*>{nombre, fecha, importe, plano, imagen, boton})
        TModuloDatos::InicializaCampoControl(control);
    // Nobody called Edit: emptying a bound control puts its table into edit state by itself. It
    // does not post, which is why the test has to do so before it looks at the stored row.
    EXPECT_EQ(tabla->State(), dsEdit);
    EXPECT_EQ(Campo("Nombre")->AsString(), "");
    EXPECT_EQ(Campo("Fecha")->AsDateTime(), FechaVacia()) << "the empty date 30/12/1899";
    EXPECT_EQ(Campo("Importe")->AsFloat(), 0.0);
    EXPECT_EQ(plano->Text(), "");
    EXPECT_TRUE(imagen->Picture().isNull());
    tabla->Post();
    // Read with a separate query, so the check sees what reached the database and not what the
    // table object still holds in its buffer.
    EXPECT_EQ(Value("SELECT Nombre FROM PRUCLIENTE WHERE Codigo = 1").toString(), "");
}

TEST_P(ControlesDatosModulo, EmptyingALookupComboBoxGivesZeroForIntegerFields)
{
    Exec("CREATE TABLE ZONA (Codigo int PRIMARY KEY, Nombre varchar(20))");
    Exec("INSERT INTO ZONA VALUES (1, 'Norte'), (2, 'Sur')");
    auto* zonas = Tabla("ZONA");
    auto* listaZonas = new TXOQDataSource(form.get());
    listaZonas->SetTabla(zonas);
    zonas->Open();
    // The customer's number as the combo's field: an integer.
    auto* combo = Control<TDBLookupComboBox>("Codigo");
    combo->SetListSource(listaZonas);
    combo->KeyField = "Codigo";
    combo->ListField = "Nombre";
    combo->CargarLista();
    TModuloDatos::InicializaCampoControl(combo);
    EXPECT_EQ(tabla->State(), dsEdit);
    EXPECT_EQ(Campo("Codigo")->Value().toInt(), 0);
    // A null value also reads as 0 through toInt, so the check above could not tell the two apart.
    // This one shows that a real zero was written.
    EXPECT_FALSE(Campo("Codigo")->IsNull());
    // The pending 0 is in the table's key. Cancelling drops it, so that the next combo starts from
    // the unchanged row.
    tabla->Cancel();

    auto* porNombre = Control<TDBLookupComboBox>("Nombre");
    porNombre->SetListSource(listaZonas);
    porNombre->KeyField = "Nombre";
    porNombre->ListField = "Nombre";
    // The second combo goes straight to the lookup routine. Its key is a text field, so the
    // emptied value is an empty string, again not null.
    TModuloDatos::InicializaDBLookUpComboBox(porNombre);
    EXPECT_EQ(Campo("Nombre")->AsString(), "");
    EXPECT_FALSE(Campo("Nombre")->IsNull());
}

TEST_P(ControlesDatosModulo, PickListOfAComboBoxAndOfAGridColumn)
{
    // With no control there is no list to compare with, and the value is accepted.
    EXPECT_TRUE(TModuloDatos::ValidacionPickList(nullptr, Campo("Nombre")));
    auto* combo = Control<TDBComboBox>("Nombre");
    combo->SetItems({"SI", "NO"});
    // A field can only be assigned while its table is in edit state. The value goes directly into
    // the field, since the check compares the field's value and not the text typed in the combo.
    tabla->Edit();
    Campo("Nombre")->SetAsString("Quizas");
    EXPECT_FALSE(TModuloDatos::ValidacionPickList(combo, Campo("Nombre")));
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, "¡El valor \"Quizas\" del campo \"Nombre\" no es correcto!");
    Campo("Nombre")->SetAsString("SI");
    EXPECT_TRUE(TModuloDatos::ValidacionPickList(combo, Campo("Nombre")));
    Campo("Nombre")->SetAsString("si");
    EXPECT_FALSE(TModuloDatos::ValidacionPickList(combo, Campo("Nombre"))) << "exact text";
    // A field whose name has several words is named with them in the message.
    CrearTablasDefinidas(sesion->Database->Conexion(), {"PEDIDO"});
    TSqlResult r = sesion->Database->Conexion().Execute(
        "INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (1, 'Quizas')");
    ASSERT_TRUE(r.ok);
    auto* pedidos = Tabla("PEDIDO");
    auto* fuentePedidos = new TXOQDataSource(form.get());
    fuentePedidos->SetTabla(pedidos);
    pedidos->Open();
    auto* estado = new TDBComboBox(form.get());
    estado->SetDataSource(fuentePedidos);
    estado->SetDataField("SuPedido");
    estado->SetItems({"SI", "NO"});
    // The rejected "si" left a second message in the sink. Without this the count of one below
    // would fail.
    sink.Clear();
    // Here the table is only open, not being edited: the value already stored in the row is
    // checked just the same.
    EXPECT_FALSE(TModuloDatos::ValidacionPickList(estado, pedidos->FieldByName("SuPedido")));
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text,
              "¡El valor \"Quizas\" del campo \"Su Pedido\" no es correcto!");

    // Grid: only the selected column's field is checked, against its column's pick list.
    tabla->Cancel();
    auto* grid = new TDBGrid(form.get());
    grid->SetDataSource(fuente);
    for (const char* campo : {"Codigo", "Nombre"})
        grid->Columns.Add()->FieldName = campo;
    grid->Columns[1]->Title.Caption = "Razón";
    grid->Columns[1]->PickList = {"ABC", "Bravo"};
    grid->LayoutChanged();
    grid->SetSelectedIndex(0);
    sink.Clear();
    EXPECT_TRUE(TModuloDatos::ValidacionPickList(grid, Campo("Nombre"))) << "not selected";
    grid->SetSelectedIndex(1);
    // Must hold before going on, because a field that is not the selected one is accepted without
    // being compared, and the next check would then pass for the wrong reason.
    ASSERT_EQ(grid->SelectedField(), Campo("Nombre"));
    EXPECT_TRUE(TModuloDatos::ValidacionPickList(grid, Campo("Nombre"))); // row 1: ABC
    tabla->Edit();
    Campo("Nombre")->SetAsString("Zulu");
    EXPECT_FALSE(TModuloDatos::ValidacionPickList(grid, Campo("Nombre")));
    ASSERT_EQ(sink.Shown().size(), 1);
    // The grid has its own wording: it names the column by its title, "Razón", instead of the
    // field, and leaves a space inside the exclamation marks.
    EXPECT_EQ(sink.Shown()[0].text, "¡ El valor \"Zulu\" de la columna \"Razón\" no es correcto !");
    tabla->Cancel();
}

TEST_P(ControlesDatosModulo, LocateByNameIsExact)
{
    // The values in `posicion` are separated by semicolons and pair up by order with the names in
    // `campos`. "2;Bravo" over "Codigo;Nombre" asks for Codigo 2 and Nombre Bravo in one row, so
    // "3;Bravo" fails although Bravo exists. "12,5" is read with a decimal comma, and text that is
    // no number, an unknown field, or no field at all gives false instead of an error. Quotes are
    // just part of the value looked for.
    const struct {
        const char* posicion;
        const char* campos;
        bool encontrado;
    } casos[] = {
        {"Bravo", "Nombre", true},
        {"bravo", "Nombre", false}, // letter case counts
        {"2;Bravo", "Codigo;Nombre", true},
        {"3;Bravo", "Codigo;Nombre", false},
        {"12,5", "Importe", true},
        {"x", "Importe", false},
        {"Bravo", "NoEsCampo", false},
        {"Bravo' OR '1'='1", "Nombre", false},
        {"Bravo", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(modulo->LocalizarRegistroSinTabla("PRUCLIENTE", c.posicion, c.campos), c.encontrado)
            << c.posicion << " / " << c.campos;
    EXPECT_FALSE(modulo->LocalizarRegistroSinTabla("NOEXISTE", "1", "Codigo"));
}

// ---- Analysis groups selected in a grid, copied to or removed from a table's rows ----

class GruposEnRejilla : public ControlesDatosModulo
{
protected:
    void SetUp() override
    {
        ControlesDatosModulo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The counts themselves are thrown away. What matters is that the module has used both
        // tables before the plain INSERTs below, which need them to exist.
        modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANTAB");
        modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM GRANALIS");
        for (const char* g : {"F1", "F2"})
            Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', ?, "
                 "'')",
                 {g});
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('ZONA', 'Z1', "
             "'')");
        // The groups of customer 1, as the window's grid shows them.
        Exec("CREATE TABLE GRUPOSCLI (GrupoAnalisis varchar(12) PRIMARY KEY, CategoriaGA "
             "varchar(12))");
        // Shown in key order, these are grid rows 0 (F1), 1 (F2) and 2 (Z1). The tests select by
        // those numbers, so adding a group that sorts earlier would shift them.
        Exec("INSERT INTO GRUPOSCLI VALUES ('F1', 'FAM'), ('F2', 'FAM'), ('Z1', 'ZONA')");
        Asignar("1", "F1");
        Asignar("1", "F2");
        Asignar("1", "Z1");
        Asignar("3", "F2"); // customer 3 already has a FAM group
        grupos = Tabla("GRUPOSCLI");
        auto* fuenteGrupos = new TXOQDataSource(form.get());
        fuenteGrupos->SetTabla(grupos);
        grid = new TXOQDBGrid(form.get());
        grid->SetOptions(grid->Options() | dgMultiSelect);
        grupos->Open();
        grid->SetDataSource(fuenteGrupos);
        form->resize(500, 300);
        grid->resize(480, 280);
        form->show();
        tabla->First(); // customer 1
    }
    // Writes the assignment straight into GRANTAB, without the module and its rule about groups of
    // the same category. That is how customer 1 can start with both F1 and F2 of FAM.
    void Asignar(const QString& clave, const QString& grupo)
    {
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PRUCLIENTE', "
             "?, ?)",
             {clave, grupo});
    }
    // Replaces the selection with the given rows, counted from zero. The Rows flag extends each
    // one from column 0 to the full row. Call it again before each copy or removal, since the
    // previous one has dropped the selection.
    void Seleccionar(std::initializer_list<int> filas)
    {
        grid->selectionModel()->clearSelection();
        for (int f : filas)
            grid->selectionModel()->select(grid->model()->index(f, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The group codes of one customer in alphabetical order, joined by line breaks, or an empty
    // string when there are none. The ORDER BY keeps the comparisons independent of the order of
    // insertion.
    QString Grupos(const QString& clave)
    {
        return modulo->EjecutarSentenciaSQL("SELECT GrupoAnalisis FROM GRANTAB WHERE NombreTabla "
                                            "= 'PRUCLIENTE' AND ClaveTabla = '" +
                                            clave + "' ORDER BY 1");
    }

    TXOQTable* grupos = nullptr;
    TXOQDBGrid* grid = nullptr;
};

TEST_P(GruposEnRejilla, CopyKeepsTheShownRowAndRespectsExistingGroups)
{
    Seleccionar({0, 2}); // F1 and Z1
    const QString antes = Grupos("1");
    // The answers are used up in the order of the questions: first whether to go on, then whether
    // to overwrite.
    sink.Script({"SI", "NO"}); // go on; do not overwrite
    modulo->CopiarGAEnTabla(tabla, grid);
    EXPECT_EQ(Grupos("1"), antes);
    EXPECT_EQ(Grupos("2"), "F1\r\nZ1");
    EXPECT_EQ(Grupos("3"), "F2\r\nZ1") << "F2 already gives customer 3 a FAM group";
    EXPECT_EQ(Grupos("4"), "F1\r\nZ1");
    EXPECT_EQ(tabla->FieldByName("Codigo")->AsInteger(), 1) << "back on the starting row";

    // Reading the grid's selection re-reads the grid's rows, which drops the selection.
    Seleccionar({0, 2});
    sink.Script({"SI", "SI"}); // overwrite: the FAM group of customer 3 is replaced
    modulo->CopiarGAEnTabla(tabla, grid);
    // F1 takes the place of F2 because both belong to FAM. Z1 was already there from the first
    // copy and is not doubled.
    EXPECT_EQ(Grupos("3"), "F1\r\nZ1");
    EXPECT_EQ(Grupos("1"), antes);
}

TEST_P(GruposEnRejilla, NothingWithoutSelectionOrConfirmation)
{
    // Answers are ready although none should be needed: with nothing selected the copy must end
    // before its first question, so the sink stays empty.
    sink.Script({"SI", "SI"});
    modulo->CopiarGAEnTabla(tabla, grid);
    EXPECT_TRUE(sink.Shown().isEmpty());
    Seleccionar({0});
    sink.Script({"NO"});
    modulo->CopiarGAEnTabla(tabla, grid);
    EXPECT_EQ(Grupos("2"), "");
    Seleccionar({0});
    // Forgets the question of the refused copy, so that the count below covers only the one asked
    // by the removal.
    sink.Clear();
    sink.Script({"NO"});
    modulo->EliminarGADeTabla(tabla, grid);
    EXPECT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(Grupos("1"), "F1\r\nF2\r\nZ1");
}

TEST_P(GruposEnRejilla, RemovalOfTheSelectedGroupsOrOfTheirWholeCategory)
{
    Seleccionar({0});          // F1 of FAM
    sink.Script({"SI", "NO"}); // only the selected values, from every row (the shown one too)
    modulo->EliminarGADeTabla(tabla, grid);
    EXPECT_EQ(Grupos("1"), "F2\r\nZ1");
    EXPECT_EQ(Grupos("3"), "F2");
    // The grid lists GRUPOSCLI, which the removal does not touch, so row 0 is still F1 even though
    // no customer has it now. It serves here to name its category: F2 goes from customers 1 and 3
    // because it is FAM too, and Z1 stays.
    Seleccionar({0});
    sink.Script({"SI", "SI"}); // the whole FAM category
    modulo->EliminarGADeTabla(tabla, grid);
    EXPECT_EQ(Grupos("1"), "Z1");
    EXPECT_EQ(Grupos("3"), "");
}

INSTANTIATE_FOR_ENGINES(ControlesDatosModulo);
// A derived fixture is a suite of its own in GoogleTest. It needs its own instantiation and does
// not repeat the tests of its base.
INSTANTIATE_FOR_ENGINES(GruposEnRejilla);

TEST(ModuloDatosEdicion, EditStates)
{
    QLineEdit edit;
    TModuloDatos::CambiarEstadoDBEdit(&edit, "Desactivado");
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.focusPolicy(), Qt::NoFocus);
    // Applied to an edit that is already disabled, so it shows that an unknown state does not
    // enable it again.
    TModuloDatos::CambiarEstadoDBEdit(&edit, "Otro");
    EXPECT_TRUE(edit.isReadOnly());
    TModuloDatos::CambiarEstadoDBEdit(&edit, "Activado");
    EXPECT_FALSE(edit.isReadOnly());
    // Enabling has to undo both changes: with the focus policy left at NoFocus the edit would be
    // writable but out of reach of Tab and mouse clicks.
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
}

} // namespace

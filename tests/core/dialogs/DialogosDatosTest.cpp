// The dialogs over tables: the list editor and the from/to dialog on their temporary table of
// the general database, the record entry without a window, the record viewer, the text-field
// viewer and the detail grid, and the framework hooks these dialogs fill.
#include "DialogosTestSupport.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/ModuloDatosFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/TfGENEKPAD.h"
#include "core/dialogs/TfGENEMLIS.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/dialogs/TfGENEVLIS.h"
#include "core/dialogs/TfGENECALC.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/dialogs/TfGENESELE.h"
#include "core/dialogs/TfGENETEXT.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/TfGENEXLIS.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/DialogoMensajes.h"

#include <QHeaderView>
#include <QPushButton>

namespace
{

// Opens the dialogs as their callers do and checks what the user sees, what the call returns and
// what reaches the database. A modal call does not return until its window closes, so a test first
// registers an action with AlMostrar and then makes the call; the action types, presses buttons
// and has to close the window. SetUp prepares the register of temporary tables in the general
// database and CLIENTE in the company one, and publishes the module through the global
// ModuloDatos. Tests that change other global settings or hooks put them back themselves.
class DialogosDatos : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function. Without
        // this test the lines below would go on with a framework that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString tabla = "NOMBTTEM";
        ASSERT_TRUE(CreacionTablaOK(tabla, marco->DatabaseGeneral->Conexion(), {}, -1, opciones));
        CreateClientes(&marco->Database->Conexion());
        ModuloDatos = modulo.get();
    }

    void TearDown() override
    {
        // The global is a plain pointer to the module that the fixture owns, so it is cleared
        // before the base class takes the fixture down. The access log setting is reset here
        // because this also runs when a test ends early.
        ModuloDatos = nullptr;
        ConfiguracionInicio().RegistroAccesosActivado = QStringLiteral("NO");
        ModuloDatosTest::TearDown();
    }

    // A table of the definition files on the company (or the given) connection.
    void CrearDeDefinicion(const QString& nombre, TSqlConnection* conexion = nullptr)
    {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString tabla = nombre;
        // A failure here is recorded but leaves only this helper; the calling test goes on without
        // the table.
        ASSERT_TRUE(CreacionTablaOK(tabla, conexion ? *conexion : marco->Database->Conexion(), {},
                                    -1, opciones));
    }

    // The temporary tables left in the general database.
    int TablasTemporales()
    {
        TSqlConnection& general = marco->DatabaseGeneral->Conexion();
        const TSqlResult r = general.Execute("SELECT NombreTablaTemporal FROM NOMBTTEM");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        // Rows of the register are not enough to count: a row whose table has already been dropped
        // adds 0, and one whose table still exists adds 1.
        int n = 0;
        for (const auto& fila : r.rows)
            n += general.Catalogue().TableExists(fila[0].toString());
        return n;
    }

    // Gives the first column of the first row, or an invalid value when there is no row. An
    // invalid value reads as "" or 0, so a test expecting 0 depends on the check of r.ok to notice
    // a failed query.
    QVariant ValorEmpresa(const QString& sql)
    {
        const TSqlResult r = marco->Database->Conexion().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // Types into the grid cell of a list window through the view's editor; the accept button
    // takes what the editor holds.
    static void TeclearRejilla(TDBGrid* grid, int fila, int columna, const QString& texto)
    {
        TeclearIndice(grid, grid->model()->index(fila, columna), texto, false);
    }

    // Fields are separated by ";" and their parts by ",": name, type, and a third part in which -1
    // hides the column. The final line break is needed because tests append a "Modo=" line. In the
    // data, each line is a row and "|" separates its values.
    const QString lista = "Titulo=Lista\r\nNumeroCampos=2\r\n"
                          "DefinicionCampos=Codigo,ftInteger,0;Nombre,ftString,20\r\n";
    const QString datos = "1|Uno\r\n2|Dos\r\n3|Tres";
};

} // namespace

// What cancelling returns depends on the mode. In a plain query the grid is read-only and an empty
// text means that nothing was chosen. Adding "Eliminar" makes the grid editable, and cancelling
// then returns the data received.
TEST_P(DialogosDatos, ListaConsultaCanceladaDevuelveVacioOLosDatos)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        EXPECT_EQ(v->Caption(), "Lista");
        EXPECT_EQ(v->pbAceptar->Caption(), "&Conforme");
        EXPECT_FALSE(v->pbRestablecer->isVisibleTo(v));
        EXPECT_TRUE(v->DBGrid1->ReadOnly());
        EXPECT_TRUE(v->DBGrid1->Options() & dgRowSelect);
        EXPECT_EQ(v->pbCancelar->toolTip(), "Abandonar sin seleccionar ningún dato");
        EXPECT_EQ(v->DBGrid1->model()->rowCount(), 3);
        Pulsar(v->pbCancelar);
    });
    EXPECT_EQ(MantenimientoLista(lista + "Modo=Consulta", datos), "");
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        EXPECT_FALSE(v->DBGrid1->ReadOnly());
        Pulsar(v->pbCancelar);
    });
    EXPECT_EQ(MantenimientoLista(lista + "Modo=Consulta,Eliminar", datos), datos);
    // The dialog works on a temporary table, which has to be gone after cancelling too, or every
    // use would leave one behind.
    EXPECT_EQ(TablasTemporales(), 0);
}

// Neither call should open a window. The action is registered all the same, so that an unexpected
// window is noted and closed instead of blocking the run. A count that is not a number gives an
// empty text here, while an empty count returns the data untouched.
TEST_P(DialogosDatos, NumeroCamposNoNumericoNoMuestraNada)
{
    bool mostrada = false;
    auto espera = AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
        mostrada = true;
        Pulsar(v->pbCancelar);
    });
    EXPECT_EQ(MantenimientoLista("NumeroCampos=dos\r\nModo=Consulta", datos), "");
    EXPECT_EQ(MantenimientoLista("NumeroCampos=\r\n", datos), datos);
    // The unused action refers to the local `mostrada`, so it must not stay registered after the
    // test.
    Descartar(espera);
    EXPECT_FALSE(mostrada);
}

TEST_P(DialogosDatos, ListaConsultaDevuelveLaFilaActual)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        // Index 1 is the second row. A plain query returns only the current row, with "|" between
        // its values and no line break at the end.
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(1, 0));
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenimientoLista(lista + "Modo=Consulta", datos), "2|Dos");
}

// Outside query mode the whole list comes back, not only the current row. The button is pressed
// while the cell editor is still open, so accepting has to store the typed text before it reads
// the rows.
TEST_P(DialogosDatos, ListaEditadaDevuelveTodasLasFilas)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        EXPECT_EQ(v->pbCancelar->toolTip(), "Rechazar los datos y Abandonar");
        TeclearRejilla(v->DBGrid1, 0, 1, "Once");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenimientoLista(lista, datos), "1|Once\r\n2|Dos\r\n3|Tres");
    EXPECT_EQ(TablasTemporales(), 0);
}

// Typing into a row other than the first: moving to that row re-reads the grid's rows, and
// the accept button must still find the cell being typed in, whichever engine holds the rows
// and whether or not the editor handed its text over when the focus left it.
TEST_P(DialogosDatos, ListaEditadaEnOtraFila)
{
    struct Caso {
        int fila;
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, "Doce", "1|Uno\r\n2|Doce\r\n3|Tres"},
        {2, "Trece", "1|Uno\r\n2|Dos\r\n3|Trece"},
    };
    // Each case opens a new dialog on the same data, so the row edited in the first case is back
    // to its old value in the second.
    for (const Caso& caso : casos) {
        AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
            TeclearRejilla(v->DBGrid1, caso.fila, 1, caso.texto);
            Pulsar(v->pbAceptar);
        });
        EXPECT_EQ(MantenimientoLista(lista, datos), caso.esperado) << caso.texto;
    }
}

TEST_P(DialogosDatos, ListaNoConfirmadaPreguntaSiSeVacia)
{
    // The question appears while the dialog is closing, inside the call, so the answer has to be
    // ready beforehand. "SI" returns an empty list and "NO" returns the rows received.
    sink.Script({"SI"});
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(MantenimientoLista(lista, datos), "");
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().back().text, "¿Desea dejar en blanco la lista de datos?");
    sink.Script({"NO"});
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) { Pulsar(v->pbCancelar); });
    EXPECT_EQ(MantenimientoLista(lista, datos), "1|Uno\r\n2|Dos\r\n3|Tres");
}

// The fourth part of a field definition makes its column read-only, and the fifth is a calculation
// rule, kept as "Notas:Regla".
TEST_P(DialogosDatos, ListaColumnaOcultaYMemo)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        TXOQDBGrid* grid = v->DBGrid1;
        // The hidden column still counts and still carries its value: "x" comes back in the result
        // although the user never sees it.
        ASSERT_EQ(grid->Columns.Count(), 3);
        EXPECT_FALSE(grid->Columns[1]->Visible);
        EXPECT_TRUE(grid->Columns[2]->ReadOnly);
        EXPECT_EQ(v->ListaReglasCalculo, QStringList({"Notas:Regla"}));
        EXPECT_FALSE(v->PermitirInsercion);
        EXPECT_TRUE(grid->Options() & dgMultiSelect);
        // Insert normally starts a new row. With NoPermitirInsercion the table must stay in browse
        // state.
        QTest::keyClick(grid, Qt::Key_Insert);
        EXPECT_EQ(v->Temporal->State(), dsBrowse);
        Pulsar(v->pbAceptar);
    });
    const QString r = MantenimientoLista(
        "NumeroCampos=3\r\nOpciones=NoPermitirInsercion,Multiseleccion\r\n"
        "DefinicionCampos=Codigo,ftInteger,0;Oculto,ftString,-1;Notas,ftMemo,20,ReadOnly,Regla",
        "1|x|a·b\r\n");
    // In a memo value "·" stands for a line break, so "a·b" comes back as two lines. The line
    // break that ended the input is not returned.
    EXPECT_EQ(r, "1|x|a\r\nb");
}

TEST_P(DialogosDatos, DesdeHastaCanceladoYConfirmado)
{
    const QString parametros = "Titulo=Rango\r\nDefinicionCampos=CodigoCliente;FechaAlta";
    // There is one line per field, with from, to, lowest and highest value. The last two never
    // become columns of the grid: they go to ListaValoresLimite, as "0|99" and, when empty, "|".
    const QString valores = "1|9|0|99\r\nA|Z||\r\n";
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        EXPECT_EQ(v->TipoInterfaz, "SeleccionDesdeHasta");
        EXPECT_EQ(v->ListaValoresLimite, QStringList({"0|99", "|"}));
        EXPECT_EQ(v->Temporal->FieldByName("Campo")->AsString(), "Cod.Cliente");
        Pulsar(v->pbCancelar);
    });
    // Cancelling puts a "Cancelar" line before the unchanged values, so the caller can tell it
    // from an accepted range that was not edited.
    EXPECT_EQ(SeleccionDesdeHasta(parametros, valores), "Cancelar\r\n1|9|0|99\r\nA|Z||");
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        // Column 0 is the field name, 1 the from value and 2 the to value. The 9 becomes 50, which
        // lies within 0 and 99.
        TeclearRejilla(v->DBGrid1, 0, 2, "50");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(SeleccionDesdeHasta(parametros, valores), "1|50|0|99\r\nA|Z||");
    EXPECT_EQ(TablasTemporales(), 0);
}

TEST_P(DialogosDatos, RegistroSinTablaEditaLaFilaDeLaClave)
{
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) {
        EXPECT_EQ(v->Caption(), "Editar Registro en la Tabla CLIENTE");
        // Row 0 is the heading and row 1 the key. Both are fixed, so the key can be seen but not
        // edited, and the fields start at row 2.
        EXPECT_EQ(v->StringGrid->FixedRows(), 2);
        EXPECT_EQ(v->StringGrid->Cells(0, 1), "Codigo");
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "2");
        EXPECT_EQ(v->StringGrid->Cells(1, 2), "Bravo");
        // One entry per field, in their order. An empty entry, as for Nombre, means that the field
        // is not connected to another table.
        EXPECT_EQ(v->ListaTablasConexion, QStringList({"", "MONEDA>Importe>?>NoValidar"}));
        // Cells takes the column first and TeclearCelda the row first: row 2, column 1 is the same
        // cell as Cells(1, 2).
        TeclearCelda(v->StringGrid, 2, 1, "Bravisimo");
        Pulsar(v->pbGrabar);
    });
    EXPECT_TRUE(MantenerRegistroSinTabla("CLIENTE", "2", "Nombre;MONEDA>Importe>?>NoValidar", "",
                                         "Editar"));
    EXPECT_EQ(ValorEmpresa("SELECT Nombre FROM CLIENTE WHERE Codigo = 2").toString(), "Bravisimo");
}

// Editing needs a row that exists, and any mode needs a table that exists. In both cases the call
// returns false before a window is created, which spares the caller an empty form.
TEST_P(DialogosDatos, RegistroSinTablaClaveInexistenteNoMuestraVentana)
{
    bool mostrada = false;
    auto espera = AlMostrar<TfGENEVLIS>([&](TfGENEVLIS* v) {
        mostrada = true;
        Pulsar(v->pbCancelar);
    });
    EXPECT_FALSE(MantenerRegistroSinTabla("CLIENTE", "99", "Nombre", "", "Editar"));
    EXPECT_FALSE(MantenerRegistroSinTabla("NOEXISTE", "1", "Nombre", "", ""));
    Descartar(espera);
    EXPECT_FALSE(mostrada);
}

TEST_P(DialogosDatos, RegistroSinTablaCreaLaFilaYAvisaDeValoresIncorrectos)
{
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) {
        EXPECT_EQ(v->Caption(), "Crear Registro en la Tabla CLIENTE");
        EXPECT_EQ(v->StringGrid->Cells(1, 2), "Nuevo");
        // Row 3 is Importe, the second field. "mucho" is not a number, which brings a warning but
        // does not stop the saving: the call returns true and the row is written with its name.
        TeclearCelda(v->StringGrid, 3, 1, "mucho");
        Pulsar(v->pbGrabar);
    });
    EXPECT_TRUE(MantenerRegistroSinTabla("CLIENTE", "9", "Nombre;Importe", "Nuevo;3"));
    EXPECT_EQ(ValorEmpresa("SELECT Nombre FROM CLIENTE WHERE Codigo = 9").toString(), "Nuevo");
    ASSERT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(sink.Shown().back().text, "¡El valor Importe = mucho es incorrecto!");
    // Cancelled: nothing written.
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) { Pulsar(v->pbCancelar); });
    // "Insertar" creates a row as well, so cancelling has to leave the table without a row for
    // code 10.
    EXPECT_FALSE(MantenerRegistroSinTabla("CLIENTE", "10", "Nombre", "X", "Insertar"));
    EXPECT_EQ(ValorEmpresa("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 10").toInt(), 0);
}

// Default values given one per field keep a ";" inside a value in its own field, and so does a
// row edited with the values it holds.
TEST_P(DialogosDatos, RegistroSinTablaValorConPuntoYComaQuedaEnSuCampo)
{
    // The defaults go in as a list with one item per field. Given as a single text they would be
    // separated at ";", and "Bar; Cafetería" would spill into Importe.
    QStringList celdas;
    AlMostrar<TfGENEVLIS>([&celdas](TfGENEVLIS* v) {
        for (int f = 2; f < v->StringGrid->RowCount(); ++f)
            celdas << v->StringGrid->Cells(1, f);
        Pulsar(v->pbGrabar);
    });
    EXPECT_TRUE(MantenerRegistroSinTabla("CLIENTE", "9", "Nombre;Importe", QStringList{"Bar; Cafetería", "3"}));
    EXPECT_EQ(celdas, QStringList({"Bar; Cafetería", "3"}));
    EXPECT_EQ(ValorEmpresa("SELECT Nombre FROM CLIENTE WHERE Codigo = 9").toString(), "Bar; Cafetería");
    EXPECT_EQ(ValorEmpresa("SELECT Importe FROM CLIENTE WHERE Codigo = 9").toDouble(), 3.0);
    celdas.clear();
    AlMostrar<TfGENEVLIS>([&celdas](TfGENEVLIS* v) {
        for (int f = 2; f < v->StringGrid->RowCount(); ++f)
            celdas << v->StringGrid->Cells(1, f);
        Pulsar(v->pbCancelar);
    });
    // The second half opens the stored row for editing. The values now come from the table, and
    // the ";" inside the name must not split them either. Cancelling makes the call return false.
    EXPECT_FALSE(MantenerRegistroSinTabla("CLIENTE", "9", "Nombre;Importe", "", "Editar"));
    // Has to be an ASSERT, because the next line reads the first element and the list would be
    // empty if the window had not opened.
    ASSERT_EQ(celdas.size(), 2);
    EXPECT_EQ(celdas[0], "Bar; Cafetería");
}

// The empty mode creates a row, and code 1 is already taken. The call returns false with a
// message, and the existing row keeps its name instead of being overwritten.
TEST_P(DialogosDatos, RegistroSinTablaClaveRepetidaNoSeGraba)
{
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) { Pulsar(v->pbGrabar); });
    EXPECT_FALSE(MantenerRegistroSinTabla("CLIENTE", "1", "Nombre", "Otro", ""));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().back().text, "¡No ha sido posible grabar el registro!");
    EXPECT_EQ(ValorEmpresa("SELECT Nombre FROM CLIENTE WHERE Codigo = 1").toString(), "ABC");
}

TEST_P(DialogosDatos, VisorDeCamposDelRegistro)
{
    TXOQTable tabla;
    tabla.SetTableName("dbo.CLIENTE");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    tabla.Open();
    ASSERT_TRUE(tabla.FindKey({3}));
    AlMostrar<TfGENEVLIS>([](TfGENEVLIS* v) {
        EXPECT_EQ(v->Caption(), "Visor de Campos");
        // The viewer hides its button panel, so there is nothing to press, and the action closes
        // the window by setting ModalResult.
        EXPECT_FALSE(v->PanelControl->isVisibleTo(v));
        EXPECT_EQ(v->StringGrid->Cells(0, 2), "Nombre");
        EXPECT_EQ(v->StringGrid->Cells(1, 2), "charlie");
        // Memo texts are kept apart from the grid, in one string that joins field name and text
        // with character 0xFF.
        EXPECT_TRUE(v->ListaCamposMemo.startsWith(QString("Notas") + QChar(0xFF) + "tres"));
        v->ModalResult = mrCancel;
    });
    VisualizarCamposRegistro(&tabla);
}

TEST_P(DialogosDatos, HistorialDeAccesosMasRecientePrimero)
{
    CrearDeDefinicion("REGACCES");
    const QString insertar = "INSERT INTO REGACCES (NombreTabla, ClaveTabla, Fecha, CodigoUsuario, "
                             "Accion, Datos) VALUES (?, ?, ?, ?, ?, ?)";
    TSqlConnection& empresa = marco->Database->Conexion();
    // The key may be stored with or without a final "|", and both forms belong to record 2; the
    // row of record 3 must stay out. The rows go in with the oldest first, so a list in stored
    // order would fail the test.
    const QVariantList filas[] = {
        {"CLIENTE", "2|", QDateTime(QDate(2024, 1, 1), QTime(9, 0)), "ANA|x", "Alta", "a|b"},
        {"CLIENTE", "2", QDateTime(QDate(2024, 5, 1), QTime(9, 0)), "LUIS", "Modificar", "c"},
        {"CLIENTE", "3", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), "EVA", "Alta", ""},
    };
    for (const auto& fila : filas)
        ASSERT_TRUE(empresa.Execute(insertar, fila).ok);
    TXOQTable tabla;
    tabla.SetTableName("dbo.CLIENTE");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    tabla.Open();
    ASSERT_TRUE(tabla.FindKey({2}));

    bool mostrada = false;
    auto espera = AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
        mostrada = true;
        Pulsar(v->pbCancelar);
    });
    // The rows already exist, so only the setting keeps the window from opening. It is read again
    // at each call: the same call shows the history once the setting is "SI".
    VisualizarHistorialRegistroAccesos(tabla.DataSet()); // logging is off
    Descartar(espera);
    EXPECT_FALSE(mostrada);

    ConfiguracionInicio().RegistroAccesosActivado = "SI";
    QStringList acciones, usuarios;
    AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
        EXPECT_EQ(v->Caption(), "Historial de Accesos al Registro: CLIENTE - 2|");
        for (v->Temporal->First(); !v->Temporal->Eof(); v->Temporal->Next()) {
            acciones << v->Temporal->FieldByName("Accion")->AsString();
            usuarios << v->Temporal->FieldByName("CodigoUsuario")->AsString();
        }
        Pulsar(v->pbCancelar);
    });
    VisualizarHistorialRegistroAccesos(tabla.DataSet());
    EXPECT_EQ(acciones, QStringList({"Modificar", "Alta"}));
    // Of the stored user "ANA|x" only the part before "|" reaches the list.
    EXPECT_EQ(usuarios, QStringList({"LUIS", "ANA"}));
}

TEST_P(DialogosDatos, RegistroSinCamposDeUsuarioNoAbreVisor)
{
    // The table of user fields is created but stays empty, so CLIENTE has no user fields and the
    // viewer has nothing to show.
    CrearDeDefinicion("CAMPOUSR", &marco->DatabaseGeneral->Conexion());
    TXOQTable tabla;
    tabla.SetTableName("dbo.CLIENTE");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    tabla.Open();
    bool mostrada = false;
    auto espera = AlMostrar<TfGENEVLIS>([&](TfGENEVLIS* v) {
        mostrada = true;
        Pulsar(v->pbCancelar);
    });
    VisualizarCamposUsuarioRegistro(tabla.DataSet());
    Descartar(espera);
    EXPECT_FALSE(mostrada);
}

TEST_P(DialogosDatos, ListaTotalesYFormatos)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        // Importe adds 1234.5 + 6.25, and the "x" of the third row counts as nothing: 1240.75.
        // Cantidad adds 1 + 5 + 0 = 6. Each total takes one line, in the order of
        // CamposTotalizadores.
        EXPECT_TRUE(v->PanelTotales->isVisible());
        EXPECT_EQ(v->LBTextoTotales->Caption(), "Total Importe: \nTotal Cantidad: ");
        EXPECT_EQ(v->LBTotales->Caption(), "1.240,75       \n6,00       ");
        // A float field shows the display format of its name.
        const QString formato = v->Temporal->FieldByName("Importe")->DisplayFormat;
        EXPECT_EQ(formato, ReasignaPlantilla("Importe"));
        EXPECT_EQ(v->DBGrid1->model()->index(0, 1).data().toString(),
                  FieldText::FormatFloat(formato, 1234.5));
        // Deleting a row sums again.
        v->Temporal->First();
        // The row is deleted through the data set and not through the grid, so the totals have to
        // follow the data. 6.25 and 5 are left.
        v->Temporal->DataSet()->Delete();
        EXPECT_EQ(v->LBTotales->Caption(), "6,25       \n5,00       ");
        Pulsar(v->pbCancelar);
    });
    // Cancelling an edited list asks whether to empty it, so an answer must be ready even though
    // the returned text is not used here.
    sink.Script({"NO"});
    MantenimientoLista("NumeroCampos=3\r\nCamposTotalizadores=Importe;Cantidad\r\n"
                       "DefinicionCampos=Codigo,ftInteger,0;Importe,ftFloat,0;Cantidad,ftInteger,0",
                       "1|1234,5|1\r\n2|6,25|5\r\n3|x|0");
}

TEST_P(DialogosDatos, ListaSinTotalizadoresOcultaElPanel)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        EXPECT_FALSE(v->PanelTotales->isVisible());
        Pulsar(v->pbCancelar);
    });
    sink.Script({"NO"});
    MantenimientoLista(lista, datos);
}

TEST_P(DialogosDatos, ListaReglaDeCalculoAlDejarLaColumna)
{
    // The fifth part of Cantidad is a rule that sets Importe when the user leaves that column. The
    // test adds a second rule, which copies Precio into Copia when Precio is left.
    const QString parametros =
        "NumeroCampos=4\r\nDefinicionCampos=Cantidad,ftFloat,0,,Importe->Cantidad*Precio;"
        "Precio,ftFloat,0;Importe,ftFloat,0;Copia,ftFloat,0\r\n";
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        v->ListaReglasCalculo << "Precio:Copia>Copiar";
        TeclearRejilla(v->DBGrid1, 1, 0, "3");
        Pulsar(v->pbAceptar);
    });
    // Leaving Cantidad with 3 gives 3 * 2.5 = 7.5 in Importe. Copia stays at 0, because its rule
    // belongs to Precio and that column was not edited.
    EXPECT_EQ(MantenimientoLista(parametros, "1|2|2|0\r\n2|2,5|0|0"), "1|2|2|0\r\n3|2,5|7,5|0");
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        v->ListaReglasCalculo << "Precio:Copia>Copiar";
        TeclearRejilla(v->DBGrid1, 0, 1, "4");
        Pulsar(v->pbAceptar);
    });
    // Now Precio changes from 2 to 4 and Copia takes the 4. Importe keeps its 2, since only
    // leaving Cantidad recalculates it.
    EXPECT_EQ(MantenimientoLista(parametros, "1|2|2|0"), "1|4|2|4");
}

TEST_P(DialogosDatos, ListaBusquedaYValidacionDeLaConexion)
{
    QStringList buscadas;
    // Stands in for the search window of the module: it notes the table asked for and answers with
    // code 3 as if the user had picked it.
    modulo->BusquedaTexto = [&](const QString& tabla) {
        buscadas << tabla;
        return QString("3");
    };
    // In a list, the seventh part of a field names the table that its values must exist in. It
    // becomes the entry "CLIENTE>Cliente".
    const QString parametros = "NumeroCampos=2\r\nDefinicionCampos=Cliente,ftInteger,0,,,,CLIENTE;"
                               "Nombre,ftString,20\r\n";
    AlMostrar<TfGENEMLIS>([this](TfGENEMLIS* v) {
        EXPECT_EQ(v->ListaTablasConexion, QStringList({"CLIENTE>Cliente"}));
        // A double click on the look-up column opens the search of the table.
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
        v->DobleClickRejilla();
        EXPECT_EQ(v->Temporal->FieldByName("Cliente")->AsString(), "3");
        // A value that is no key of the table is refused and the window stays.
        TeclearRejilla(v->DBGrid1, 0, 0, "99");
        Pulsar(v->pbAceptar);
        EXPECT_EQ(int(v->ModalResult), mrNone);
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().back().text, "¡No existe el registro!");
        // Lets the events left by the refused value run before typing again, so that they do not
        // interfere with the new cell editor.
        QCoreApplication::processEvents();
        TeclearRejilla(v->DBGrid1, 0, 0, "2");
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenimientoLista(parametros, "1|x"), "2|x");
    // One search in all: the double click starts it, while checking the typed 99 and 2 does not.
    EXPECT_EQ(buscadas, QStringList({"CLIENTE"}));
}

TEST_P(DialogosDatos, ListaConsultaDobleClickConfirma)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(2, 0));
        emit v->DBGrid1->doubleClicked(v->DBGrid1->model()->index(2, 1));
        // If the double click did not confirm, the window has to be closed here, or the modal call
        // would never return and the failure would look like a hang.
        if (int(v->ModalResult) == mrNone) {
            ADD_FAILURE() << "the double click did not confirm";
            Pulsar(v->pbCancelar);
        }
    });
    EXPECT_EQ(MantenimientoLista(lista + "Modo=Consulta", datos), "3|Tres");
}

TEST_P(DialogosDatos, ListaRestablecerDevuelveLosDatosYNoPermiteInsertar)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        // The original rows are kept as text with the line number and the two fields, each
        // followed by "|". Restoring rebuilds the table from them, which undoes both the edit and
        // the deletion.
        EXPECT_EQ(v->DatosOriginales.value(1), "2|2|Dos|");
        TeclearRejilla(v->DBGrid1, 0, 1, "Cambiado");
        v->Temporal->DataSet()->Last();
        v->Temporal->DataSet()->Delete();
        Pulsar(v->pbRestablecer);
        // Restoring also switches insertion off, so the Insert key pressed below must leave the
        // table in browse state.
        EXPECT_FALSE(v->PermitirInsercion);
        EXPECT_EQ(v->Temporal->RecordCount(), 3);
        QTest::keyClick(v->DBGrid1, Qt::Key_Insert);
        EXPECT_EQ(v->Temporal->State(), dsBrowse);
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenimientoLista(lista, datos), datos);
}

TEST_P(DialogosDatos, ListaFilaNuevaTomaElSiguienteNumeroDeLinea)
{
    AlMostrar<TfGENEMLIS>([](TfGENEMLIS* v) {
        v->Temporal->DataSet()->Append();
        EXPECT_EQ(v->Temporal->FieldByName("GENEMLISLinea")->AsInteger(), 4);
        v->Temporal->FieldByName("Codigo")->SetAsInteger(4);
        v->Temporal->FieldByName("Nombre")->SetAsString("Cuatro");
        // The new row has not been posted yet. Accepting has to post it, or it would be missing
        // from the returned list.
        Pulsar(v->pbAceptar);
    });
    EXPECT_EQ(MantenimientoLista(lista, datos), datos + "\r\n4|Cuatro");
}

TEST_P(DialogosDatos, DesdeHastaValidaSegunElTipo)
{
    const QString parametros = "DefinicionCampos=FechaAlta,ftDateTime;Codigo,ftInteger";
    const QString valores = "1/1/2024|31/12/2024||\r\n1|9||\r\n";
    AlMostrar<TfGENEMLIS>([this](TfGENEMLIS* v) {
        // Before 1890: refused, the window stays.
        TeclearRejilla(v->DBGrid1, 0, 1, "1/1/1880");
        Pulsar(v->pbAceptar);
        EXPECT_EQ(int(v->ModalResult), mrNone);
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().back().text, "¡La fecha de " + AbreviarTexto("ValorDesde", 1) +
                                                " FechaAlta es incorrecta! Repita por favor.");
        QCoreApplication::processEvents();
        // Clearing the from value of a date row clears both.
        TeclearIndice(v->DBGrid1, v->DBGrid1->model()->index(0, 1), " ", true);
        // The last argument of TeclearIndice was true this time, so the text has already left the
        // editor for the row, and the test posts the row itself.
        v->Temporal->Post();
        // Leaving the from value copies it into the to value; a date is rewritten.
        TeclearRejilla(v->DBGrid1, 1, 1, "5");
        Pulsar(v->pbAceptar);
    });
    // The first line has lost both dates and keeps only its separators. In the second, the 5 typed
    // as from value has replaced the old to value 9 as well.
    EXPECT_EQ(SeleccionDesdeHasta(parametros, valores), "|||\r\n5|5||");
}

TEST_P(DialogosDatos, VisorBuscaRegistrosYValidaCadaParte)
{
    // Answers for three searches. The empty one is a cancelled search and must add nothing: "1"
    // becomes "1,2" and then "1,2,4".
    QStringList respuestas = {"2", "4", ""};
    modulo->BusquedaTexto = [&](const QString& tabla) {
        EXPECT_EQ(tabla, "CLIENTE");
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    };
    // In this dialog the table is the fifth part of a field and "Multiseleccion" the seventh,
    // unlike the list dialog, where the seventh is the table. There is no key row either, so the
    // first field is in row 1.
    const QString parametros =
        "DefinicionCampos=Cliente,ftString,,,CLIENTE,,Multiseleccion;Otro,ftString";
    AlMostrar<TfGENEVLIS>([this](TfGENEVLIS* v) {
        EXPECT_EQ(v->ListaTablasConexion.value(0), "CLIENTE>Cliente>>Multiseleccion");
        for (int i = 0; i < 3; ++i) // the third search is cancelled: nothing changes
            v->DobleClickFila(1);
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "1,2,4");
        // Each part between commas is looked up on its own. Code 1 exists and 99 does not, so the
        // whole value is refused and the window stays open.
        TeclearCelda(v->StringGrid, 1, 1, "1,99,");
        Pulsar(v->pbGrabar);
        EXPECT_EQ(int(v->ModalResult), mrNone);
        EXPECT_EQ(v->StringGrid->Cells(1, 1), "1,99"); // the trailing comma goes
        ASSERT_FALSE(sink.Shown().isEmpty());
        EXPECT_EQ(sink.Shown().back().text,
                  "¡No existe el valor para el campo " + SepararPalabras("Cliente!"));
        TeclearCelda(v->StringGrid, 1, 1, "1,3,");
        Pulsar(v->pbGrabar);
    });
    // One "name=value" line per field in the order of the definition, with empty fields included.
    EXPECT_EQ(MantenimientoRegistro(parametros, "1"), "Cliente=1,3\r\nOtro=\r\n");
}

// The text-field viewer edits the field of the caller's row: the record is written only when the
// caller posts it, and cancelling leaves it as it was.
TEST_P(DialogosDatos, VisorDeTextoEditaElCampoYElLlamadorGrabaOCancela)
{
    TXOQTable tabla;
    tabla.SetTableName("dbo.CLIENTE");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    tabla.Open();
    // The cancelled pass comes first, so that the row still holds "uno" when the second pass edits
    // and posts it.
    for (const bool aceptar : {false, true}) {
        ASSERT_TRUE(tabla.FindKey({1}));
        // The caller puts the row in edit state before it opens the viewer, and it alone decides
        // afterwards whether to post or cancel.
        tabla.Edit();
        AlMostrar<TfGENEVMEM>([](TfGENEVMEM* v) {
            EXPECT_EQ(v->Caption(), "Notas del cliente");
            // "CursorAlFinal": the caret after the last character.
            EXPECT_EQ(v->DBMemo->textCursor().position(), 3);
            QTest::keyClicks(v->DBMemo, " dos");
            QTest::keyClick(v->DBMemo, Qt::Key_Return);
            QTest::keyClick(v->DBMemo, Qt::Key_Return);
            QTest::keyClick(v, Qt::Key_Escape);
        });
        const QString texto = TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(
            tabla.DataSet(), "Notas del cliente", "Notas", "CursorAlFinal");
        // The empty lines typed at the end are gone.
        EXPECT_EQ(texto, "uno dos");
        EXPECT_EQ(tabla.FieldByName("Notas")->AsString(), "uno dos");
        // The viewer is a shared window that outlives the call, while the table belongs to the
        // caller. Keeping the data source would leave it pointing at a table that may be gone.
        EXPECT_EQ(TfGENEVMEM::Instancia()->DBMemo->DataSource(), nullptr);
        if (aceptar)
            tabla.Post();
        else
            tabla.Cancel();
        // Read with a query of its own, so it shows what is stored and not what the open table
        // holds in memory.
        EXPECT_EQ(ValorEmpresa("SELECT Notas FROM CLIENTE WHERE Codigo = 1").toString(),
                  aceptar ? "uno dos" : "uno");
    }
    // Read-only: nothing typed reaches the field, and the caret starts at the beginning.
    ASSERT_TRUE(tabla.FindKey({3}));
    AlMostrar<TfGENEVMEM>([](TfGENEVMEM* v) {
        EXPECT_TRUE(v->DBMemo->isReadOnly());
        EXPECT_EQ(v->DBMemo->textCursor().position(), 0);
        QTest::keyClicks(v->DBMemo, "x");
        v->Close();
    });
    TfGENEVMEM::Instancia()->VisualizarCampoTexto(tabla.DataSet(), "Notas", "Notas");
    EXPECT_EQ(tabla.FieldByName("Notas")->AsString(), "tres");
    // The viewer must not put the row in edit state; otherwise the caller would be left with a
    // pending change it never asked for.
    EXPECT_EQ(tabla.DataSet()->State(), dsBrowse);
}

// With an interface language the text-field viewer names itself and the field in that language.
TEST_P(DialogosDatos, VisorDeTextoTituloEnElIdiomaDeLaInterfaz)
{
    // Three translations are entered: the two window titles and the short form of the field name.
    CrearDeDefinicion("TXIDIOMA", &marco->DatabaseGeneral->Conexion());
    for (const auto& [es, en] : QList<QPair<QString, QString>>{
             {"Visualizar/Asignar Campo de Texto", "Show/Assign Text Field"},
             {"Visor de Campo de Texto", "Text Field Viewer"},
             {"N.Pedido", "Order No."}})
        ASSERT_TRUE(marco->DatabaseGeneral->Conexion()
                        .Execute("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', ?, ?)",
                                 {es, en})
                        .ok);
    // Texts already looked up stay in this cache, so it is emptied once the rows exist. It is
    // emptied again at the end, so that English texts do not reach later tests.
    TModuloDatos::CacheTraducciones().clear();
    const QString antes = ConfiguracionInicio().IdiomaInicio;
    ConfiguracionInicio().IdiomaInicio = "EN";
    // With a language set, the caller's title is not used. The title is the translated name of the
    // window plus the field in brackets: NumeroPedido is shortened to "N.Pedido" and that is
    // translated as "Order No.". The last argument chooses between assigning and viewing.
    EXPECT_EQ(TfGENEVMEM::TituloVisor("Notas del pedido", "NumeroPedido", true),
              "Show/Assign Text Field (Order No.)");
    EXPECT_EQ(TfGENEVMEM::TituloVisor("Notas del pedido", "NumeroPedido", false),
              "Text Field Viewer (Order No.)");
    // Shown: the caption is that title.
    TXOQTable tabla;
    tabla.SetTableName("dbo.CLIENTE");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    tabla.Open();
    QString titulo;
    AlMostrar<TfGENEVMEM>([&](TfGENEVMEM* v) {
        titulo = v->Caption();
        v->Close();
    });
    TfGENEVMEM::Instancia()->VisualizarCampoTexto(tabla.DataSet(), "Notas", "Notas");
    // There is no translation for "Notas", so the field name appears as it is.
    EXPECT_EQ(titulo, "Text Field Viewer (Notas)");
    ConfiguracionInicio().IdiomaInicio = antes;
    TModuloDatos::CacheTraducciones().clear();
    // Without a language the caller's own title comes back unchanged.
    EXPECT_EQ(TfGENEVMEM::TituloVisor("Notas del pedido", "NumeroPedido", true), "Notas del pedido");
}

// Each shared dialog gets the framework's standard set-up when it is created and is translated
// when it is shown, as the rest of the program's windows.
TEST_P(DialogosDatos, DialogosConfiguradosYTraducidosPorElMarco)
{
    QStringList configurados, traducidos;
    marco->ConfigurarForm = [&](QObject* s) { configurados << s->objectName(); };
    marco->SetInternacionalizacion = [&](QObject* s) { traducidos << s->objectName(); };
    struct Caso {
        std::function<TForm*()> crear;
        bool configurado;
        bool traducido;
    };
    // The two flags say whether the constructor passes the window to ConfigurarForm and whether
    // showing it passes it to SetInternacionalizacion. TfGENEVDET and TfGENEXLIS are translated
    // but not configured.
    const QList<Caso> casos{
        {[] { return new TfGENEVMEM; }, true, true},
        {[] { return new TfGENEDETA; }, true, true},
        {[] { return new TfGENEVLIS("VisorCampos"); }, true, true},
        {[] { return new TfGENEMLIS; }, true, true},
        {[] { return new TfGENEVDET; }, false, true},
        {[] { return new TfGENESELE; }, true, true},
        {[] { return new TfGENEXLIS; }, false, true},
        {[] { return new TfGENECALC; }, true, true},
        {[] { return new TfGENETEXT; }, true, true},
    };
    for (const Caso& c : casos) {
        configurados.clear();
        traducidos.clear();
        std::unique_ptr<TForm> ventana(c.crear());
        const QString nombre = ventana->objectName();
        // Compared before the window is shown, so the set-up must have happened in the
        // constructor, and only once.
        EXPECT_EQ(configurados, c.configurado ? QStringList{nombre} : QStringList{}) << qPrintable(nombre);
        ventana->show();
        EXPECT_EQ(traducidos.contains(nombre), c.traducido) << qPrintable(nombre);
        ventana->hide();
    }
    // Both hooks refer to the local lists, so they are removed before those lists disappear.
    marco->ConfigurarForm = nullptr;
    marco->SetInternacionalizacion = nullptr;
}

// With the on-screen keypad the list grid's rows take a font a finger can hit.
TEST_P(DialogosDatos, RejillaDeListaConLetraGrandeConElTecladoEnPantalla)
{
    for (const QString& teclado : {QStringLiteral("NO"), QStringLiteral("SI")}) {
        marco->EventosAplicacion->TecladoEnPantalla = teclado;
        TfGENEMLIS ventana;
        // Taken after construction and before showing, because the large font is applied when the
        // window is shown. With the keypad off this size must not change.
        const int antes = ventana.DBGrid1->font().pointSize();
        ventana.show();
        EXPECT_EQ(ventana.DBGrid1->font().pointSize(), teclado == "SI" ? ScaleValue(14) : antes);
        ventana.hide();
    }
    marco->EventosAplicacion->TecladoEnPantalla = QStringLiteral("NO");
}

// The detail grid totals its fields over the rows the value filters leave.
TEST_P(DialogosDatos, RejillaDetalleTotalizaYSigueLosFiltros)
{
    // Created with new and not deleted here: the window destroys itself after closing. The
    // QPointer turns null when that happens, which the last line checks.
    auto* ventana = new TfGENEVDET;
    QPointer<TfGENEVDET> vigilada(ventana);
    ventana->SetCaption("Detalle");
    ventana->CamposTotalizadores = "Importe;Codigo";
    ventana->QueryDetalle->SetDatabaseName(marco->Database->DatabaseName());
    ventana->QueryDetalle->SQL().SetText("SELECT Codigo, Nombre, Importe FROM CLIENTE");
    ventana->QueryDetalle->Open();
    ventana->DataSource1->SetDataSet(ventana->QueryDetalle);
    for (const char* nombre : {"Codigo", "Nombre", "Importe"}) {
        TColumn* columna = ventana->DBGrid1->Columns.Add();
        columna->FieldName = nombre;
        columna->Title.Caption = nombre;
        columna->Width = 80;
    }
    ventana->DBGrid1->LayoutChanged();
    AlMostrar<TfGENEVDET>([](TfGENEVDET* v) {
        EXPECT_TRUE(v->PanelTotales->isVisible());
        // Totals follow the order of CamposTotalizadores, not that of the columns. The four codes
        // 1 to 4 add up to 10.
        EXPECT_EQ(v->PanelTotales->Caption(),
                  "Total Importe: " +
                      FieldText::FormatFloat(ReasignaPlantilla("Importe"), 119.75) +
                      "  , Total Codigo: " +
                      FieldText::FormatFloat(ReasignaPlantilla("Codigo"), 10) + "  ");
        // From 10 up: 12.5 and 100 remain.
        v->DBGrid1->SetSelectedIndex(2);
        // The filter applies to the selected column, Importe. Its menu entry is looked up by name,
        // so the test does not depend on its position in the menu.
        TMenuItem* desde = nullptr;
        for (int i = 0; i < v->PopupMenu1->Items()->Count(); ++i)
            if (v->PopupMenu1->Items()->Items(i)->Name() == "FiltrarRegistrosporValorDesde")
                desde = v->PopupMenu1->Items()->Items(i);
        ASSERT_NE(desde, nullptr);
        desde->Click();
        EXPECT_TRUE(v->PanelTotales->Caption().startsWith(
            "Total Importe: " + FieldText::FormatFloat(ReasignaPlantilla("Importe"), 112.5)))
            << qPrintable(v->PanelTotales->Caption());
        Pulsar(v->pbSalir);
    });
    // The filter asks for its lowest value while the window is open, so the answer 10 has to be
    // ready before ShowModal.
    sink.Script({"10"});
    ventana->ShowModal();
    // Deferred deletions wait for the event loop, which the test does not return to. Sending them
    // here lets the window really go before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
}

// The detail grid takes its own height whatever size it had before showing (with a totals
// panel the window grows by it and the rows keep their room), and every activation centres
// it again across the main window.
TEST_P(DialogosDatos, RejillaDetalleTomaSuAlturaYSeCentraAlActivarse)
{
    // Opens a detail window without a modal loop, so several can be compared side by side. An
    // invalid size means that the window is not resized before it is shown.
    auto abrir = [this](const QString& totales, const QSize& antes) {
        auto ventana = std::make_unique<TfGENEVDET>();
        ventana->SetCaption("Detalle");
        ventana->CamposTotalizadores = totales;
        ventana->QueryDetalle->SetDatabaseName(marco->Database->DatabaseName());
        ventana->QueryDetalle->SQL().SetText("SELECT Codigo, Importe FROM CLIENTE");
        ventana->QueryDetalle->Open();
        ventana->DataSource1->SetDataSet(ventana->QueryDetalle);
        TColumn* columna = ventana->DBGrid1->Columns.Add();
        columna->FieldName = "Codigo";
        columna->Width = 80;
        ventana->DBGrid1->LayoutChanged();
        if (antes.isValid())
            ventana->resize(antes);
        ventana->show();
        return ventana;
    };
    const auto propia = abrir({}, {});
    const auto redimensionada = abrir({}, QSize(300, 900));
    const auto conTotales = abrir("Importe", {});
    // The height of 900 set beforehand must have been replaced on showing, so both windows end up
    // equally high.
    EXPECT_EQ(redimensionada->height(), propia->height());
    EXPECT_TRUE(conTotales->PanelTotales->isVisible());
    EXPECT_EQ(conTotales->Panel1->height(), propia->Panel1->height());
    // The window grows by exactly the height of the totals panel, so the rows lose no room to it.
    EXPECT_EQ(conTotales->height(), propia->height() + conTotales->PanelTotales->height());
    const QRect pantalla = propia->screen()->availableGeometry();
    EXPECT_LE(conTotales->height(), pantalla.height());

    // Moved aside, the window comes back to the middle when it is activated again.
    const QPoint centro = propia->pos();
    propia->move(centro.x() + 150, centro.y() + 20);
    // Another window has to become active first, because activating the window that is already
    // active triggers nothing. The long waits allow for a window system that answers late.
    redimensionada->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(redimensionada.get(), 60000));
    propia->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(propia.get(), 60000));
    // Only the horizontal position is centred again. The 150 to the side are undone and the 20
    // downwards remain.
    EXPECT_EQ(propia->pos(), QPoint(centro.x(), centro.y() + 20));
}

// Without fields to total the totals panel stays hidden.
TEST_P(DialogosDatos, RejillaDetalleSinTotalizadores)
{
    TfGENEVDET ventana;
    ventana.TablaDetalle->SetTableName("dbo.CLIENTE");
    ventana.TablaDetalle->SetDatabaseName(marco->Database->DatabaseName());
    ventana.TablaDetalle->Open();
    ventana.show();
    EXPECT_FALSE(ventana.PanelTotales->isVisible());
    // The grid shows the four rows of TablaDetalle although the test never connects DataSource1,
    // unlike the tests that use QueryDetalle.
    EXPECT_EQ(ventana.DBGrid1->DataSet()->RecordCount(), 4);
    // Hidden and not closed: this window is a local object, and a closed detail window deletes
    // itself.
    ventana.hide();
}

// F2 on an amount opens the calculator on the field's own value, shown with at most two
// decimals: closed without a key it leaves the field as it was, every decimal kept; a key typed
// before closing stores what the display then shows.
TEST_P(DialogosDatos, CalculadoraDeUnCampoSinTeclasLoDejaComoEstaba)
{
    InstalarDialogosMarco(*modulo);
    // The F2 key below is handled by TeclasEstandar, so without it the test could not open the
    // calculator.
    ASSERT_NE(marco->TeclasEstandar, nullptr);
    Crear("CALCULO", {"Id int", "Valor float", "Medida decimal(14,4)"}, {"Id"});
    TXOQTable tabla;
    tabla.SetTableName("dbo.CALCULO");
    tabla.SetDatabaseName(marco->Database->DatabaseName());
    TForm ventana;
    marco->TeclasEstandar->Instalar(&ventana);
    auto* fuente = new TDataSource(&ventana);
    auto* edit = new TDBEdit(&ventana);
    edit->SetDataSource(fuente);
    ventana.show();
    TfGENECALC* calculadora = TfGENECALC::Instancia();
    // The calculator is one shared window and keeps its pending operation and previous display
    // between uses. Both are cleared so that an earlier test cannot affect the first case.
    calculadora->FuncionActual.clear();
    calculadora->DisplayCaptionAnt.clear();
    // Keys are the calculator's own panels, clicked: "Off" closes.
    const QVariant nulo;
    // For each case: the field, its stored value, the display on opening, the keys clicked and the
    // value expected afterwards. Typing 9 on "1,23" makes "1,239", so 1.2345 becomes 1.239: once a
    // key is typed, the decimals that the display left out are lost. Without keys 1.2345 stays
    // complete.
    const struct {
        const char* campo;
        QVariant valor;
        const char* pantalla;
        QStringList teclas;
        QVariant esperado;
    } casos[] = {
        {"Valor", 5.0, "5", {}, 5.0},
        {"Valor", 12.25, "12,25", {}, 12.25},
        {"Valor", 1.2345, "1,23", {}, 1.2345},
        {"Valor", 1234.5678, "1234,57", {}, 1234.5678},
        {"Medida", 1.2345, "1,23", {}, 1.2345},
        {"Medida", 1234.5678, "1234,57", {}, 1234.5678},
        {"Valor", 1.2345, "1,23", {"9"}, 1.239},
        {"Valor", 12.5, "12,5", {"Sumar", "1", "Igual"}, 13.5},
        {"Medida", 2.25, "2,25", {"Multiplicar", "2", "Igual"}, 4.5},
        // An empty amount stays empty; a key typed stores the display.
        {"Valor", nulo, "0", {}, nulo},
        {"Medida", nulo, "0", {}, nulo},
        {"Valor", nulo, "0", {"4"}, 4.0},
    };
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        ASSERT_TRUE(marco->Database->Conexion()
                        .Execute("INSERT INTO CALCULO (Id, " + QString(c.campo) + ") VALUES (?, ?)",
                                 {id, c.valor})
                        .ok);
        // The row was inserted by a direct command, so the table is opened again to see it.
        tabla.Close();
        tabla.Open();
        fuente->SetDataSet(tabla.DataSet());
        edit->SetDataField(c.campo);
        ASSERT_TRUE(tabla.FindKey({id}));
        // The user comes back to the window the calculator left.
        ventana.activateWindow();
        // The edit receives the F2 key only while it has the focus, and that needs an active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana, 60000));
        edit->setFocus();
        bool mostrada = false;
        const auto accion = AlMostrar<TfGENECALC>([&c, &mostrada](TfGENECALC* v) {
            mostrada = true;
            EXPECT_EQ(v->TextoDisplay(), c.pantalla) << c.campo << " " << c.pantalla;
            for (const QString& tecla : c.teclas)
                QTest::mouseClick(v->Tecla(tecla), Qt::LeftButton);
            QTest::mouseClick(v->Tecla("Apagar"), Qt::LeftButton);
        });
        QTest::keyClick(edit, Qt::Key_F2);
        // If F2 opened nothing, the action would still be waiting with references to variables of
        // this turn of the loop. It is dropped before the ASSERT can leave the test.
        Descartar(accion);
        ASSERT_TRUE(mostrada) << c.campo << " " << c.pantalla;
        ASSERT_FALSE(calculadora->isVisible());
        // Checked before posting, while an empty amount can still be told from 0. The stored value
        // below reads as 0 in both cases.
        EXPECT_EQ(edit->Field()->IsNull(), c.esperado.isNull()) << c.campo << " " << c.pantalla;
        // Posting through the table stores an empty amount as 0, as every post of a row does.
        tabla.Post();
        const QVariant guardado =
            ValorEmpresa("SELECT " + QString(c.campo) + " FROM CALCULO WHERE Id = " + QString::number(id));
        EXPECT_DOUBLE_EQ(guardado.toDouble(), c.esperado.toDouble())
            << c.campo << " " << c.pantalla << " " << qPrintable(c.teclas.join(""));
    }
    ventana.hide();
}

// At start the framework's viewer and keypad hooks lead to these dialogs: with the keypad
// setting on, a prompt opens the keypad beside it, its keys type the answer, and the keypad
// goes with the prompt.
TEST_P(DialogosDatos, GanchosDelMarcoYTecladoJuntoAUnaPregunta)
{
    InstalarDialogosMarco(*modulo);
    EXPECT_TRUE(bool(modulo->VisorDetalle));
    EXPECT_TRUE(bool(VisorDetalleHTML()));
    ASSERT_NE(marco->EventosAplicacion, nullptr);
    ASSERT_TRUE(bool(marco->EventosAplicacion->CrearKeyPad));
    marco->EventosAplicacion->TecladoEnPantalla = "SI";
    // The prompt opens the keypad by itself, so the action waits for the keypad and not for the
    // prompt. It types "1,5" by mouse and then presses the accept button of the prompt, which it
    // reaches through ParentForm.
    AlMostrar<TfGENEKPAD>([](TfGENEKPAD* k) {
        for (const char* tecla : {"1", ",", "5"})
            QTest::mouseClick(k->Tecla(tecla), Qt::LeftButton);
        k->ParentForm->findChild<QPushButton*>("pbAceptar")->click();
    });
    // The real message window is used here instead of the scripted answers, because the keypad
    // attaches itself to a visible prompt.
    TDialogMessageSink dialogo;
    EXPECT_EQ(dialogo.Show("P", "Cantidad", {}, false), "1,5");
    EXPECT_EQ(marco->EventosAplicacion->KeyPad(), nullptr);
    marco->EventosAplicacion->TecladoEnPantalla = "NO";
    // These hooks are global and not part of the fixture, so they are cleared by hand. Otherwise a
    // later test could open these dialogs without having installed them.
    VisorDetalleHTML() = nullptr;
    TDialogMessageSink::ActivarKeyPad = nullptr;
    TDialogMessageSink::DesactivarKeyPad = nullptr;
}

// A TEST_P body runs only through an instantiation; this one supplies the database engines as the
// parameter.
INSTANTIATE_FOR_ENGINES(DialogosDatos);

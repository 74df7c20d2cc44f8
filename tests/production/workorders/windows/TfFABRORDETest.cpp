// The work-order entry window driven as a real widget on both engines: opened by class name on a
// fresh company without a message, on the orders of a company with their units, a header save
// that rescales the units and relinks the customer-order lines, and each kind of unit added,
// refused, saved and deleted through its grid.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/framework/Temas.h"
#include "platform/base/Reloj.h"
#include "stock/TMDAlmacen.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/RejillaObservacionesOT.h"
#include "production/workorders/windows/RejillaPartesOrden.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "support/DefinicionesPrueba.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>

namespace
{

// Adds nothing to the base fixture, so the window meets a company without orders; ORDENF and
// UDADCOM are looked up in the catalogue after it has opened.
class VentanaOrdenesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOrdenesEmpresaNueva, SeAbrePorSuClaseSinNingunAviso)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    // Whatever the setup showed is dropped here, so a message found later comes from creating or
    // showing the window.
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Ordenes de Trabajo");
    EXPECT_EQ(w->Name(), "fFABRORDE");
    // Goes through the messages one by one, so a failure tells the kind and text of what was shown
    // instead of a bare count.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("ORDENF"));
    EXPECT_TRUE(Empresa().Catalogue().TableExists("UDADCOM"));
}

class VentanaOrdenes : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // The base SetUp may have skipped the engine or failed; its return does not stop this
        // override, so the state is asked for before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "PROVEEDR", "GCNTROL", "INSPECC", "AVISO",
                              "CODIGOOP", "PROCESO"})
            Tabla(QString::fromLatin1(t));
        Orden(1);
        Orden(2);
        // The starting quantity of 2 is the divisor when a header save rescales the units, and
        // also the quantity a new internal unit takes by default.
        Ejecutar("UPDATE ORDENF SET Cantidad = 2 WHERE NumeroOrden = 1");
        UdCom(1, "C1", 4, {}, 100);
        UdCom(1, "C2", 2, {}, 10);
        UdExt(1, "E1", 6);
        UdInt(1, "I1", "Interna", 10);
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (5, 1, 0)");
        RegistrarOrdenesTrabajo();
        ventana.reset(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so its open tables are closed
        // while the setup they were opened on is still there.
        ventana.reset();
        FabricacionTest::TearDown();
    }
    std::unique_ptr<TfFABRORDE> ventana;
};

TEST_P(VentanaOrdenes, MuestraLaOrdenConSusUnidadesComerciales)
{
    // The window opens on order 2, the last one, which has no units; the detail therefore starts
    // empty and fills with C1 and C2 once the cursor moves to order 1.
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroOrden")->AsInteger(), 2);
    EXPECT_EQ(ventana->Table2->RecordCount(), 0);
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    EXPECT_EQ(ventana->Table2->RecordCount(), 2);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenes, GrabarLaCabeceraReescalaLasUnidadesYEnlazaLosPedidos)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    ventana->Table1->Edit();
    // From 2 to 3 pieces the factor is 1.5: C1 goes from 4 to 6 and its amount from 100 to 150, E1
    // from 6 to 9, and I1's time from 10 to 15.
    ventana->Table1->FieldByName("Cantidad")->SetValue(3);
    // A link is written as register, slash, line, with a comma closing each entry, the last one
    // included.
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,");
    ASSERT_TRUE(ventana->GrabarDatos());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 150);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT").toDouble(), 9);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT").toDouble(), 15);
    // LPEDIDO holds a single row here, so the query needs no condition; its NumeroOrden was 0
    // before the save.
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO").toInt(), 1);
    // A missing customer-order line keeps the header in its edit.
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,7/7,");
    sink.Clear();
    EXPECT_FALSE(ventana->GrabarDatos());
    EXPECT_TRUE(MensajeMostrado("¡No existe el pedido 7/7!"));
    EXPECT_EQ(Leer("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = 1").toString(), "5/1,");
}

// Each kind of unit in its tab of the grid: a new row takes the kind's defaults, a refused cell
// value is told and stops the check, the row is saved through the service and Ctrl+Delete takes
// it away after the question.
TEST_P(VentanaOrdenes, CadaTipoDeUnidadSeAgregaRechazaGrabaYElimina)
{
    // One row of the table below drives the whole cycle for a kind of unit: show its tab, append,
    // refuse, correct, save and delete.
    struct TCaso
    {
        // Used both as the kind and, converted to int, as the tab's index, so the enum and the
        // tabs have to keep the same order.
        TTipoUnidad Tipo;
        const char* Tabla;
        // Rows order 1 has of this kind from SetUp; the count must rise by one on saving and come
        // back to this on deleting.
        int Existentes;
        const char* Campo;
        // A code with no row in the table it refers to, which the check has to refuse with
        // Mensaje.
        QVariant Rechazado;
        const char* Mensaje;
        QVariant Valido; // what the user types instead (null: the cell emptied)
        // Zero means the default is not looked at; for the internal kind it is 2, the quantity of
        // order 1.
        double CantidadNueva; // the new row's default quantity
    };
    const TCaso casos[] = {
        {TTipoUnidad::COM, "UDADCOM", 2, "CodigoArticulo", "ZZZ", "¡No existe el artículo!", {}, 0},
        {TTipoUnidad::EXT, "UDADEXT", 1, "CodigoProveedor", 999, "¡No existe el proveedor!", 7, 0},
        {TTipoUnidad::INT, "UDADINT", 1, "CodigoOperario", 99, "¡No existe el código de operario!", {}, 2},
    };
    // Supplier 7 has to exist because the external case types it as the valid value; 999 stays
    // unknown. The other two kinds are corrected by emptying the code.
    Ejecutar("INSERT INTO PROVEEDR (Codigo) VALUES (7)");
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Tabla);
        const QString tabla = QString::fromLatin1(c.Tabla);
        // Counts in the database and not through Table2, so a row that is merely pending in the
        // grid does not pass for a saved one.
        const auto filas = [&] {
            return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE NumeroOrden = 1").toInt();
        };
        // A real click in the middle of the tab, so the change runs through the widget's own
        // events; the index, TipoUnidad() and the table behind the grid must then all agree.
        QTest::mouseClick(ventana->TabUnidades, Qt::LeftButton, {},
                          ventana->TabUnidades->tabRect(int(c.Tipo)).center());
        QApplication::processEvents();
        EXPECT_EQ(ventana->TabUnidades->currentIndex(), int(c.Tipo));
        EXPECT_EQ(ventana->TipoUnidad(), c.Tipo);
        EXPECT_EQ(ventana->Table2->TableName(), tabla);
        EXPECT_EQ(ventana->Table2->RecordCount(), c.Existentes);

        ventana->DBGrid1->setFocus();
        ventana->Table2->Append();
        // The end date defaults to 31 December of the year given by Reloj, and the same date is
        // looked for again in the stored row.
        EXPECT_EQ(ventana->Table2->FieldByName("FechaFinal")->AsDateTime().date(),
                  QDate(Reloj::Hoy().year(), 12, 31));
        if (c.CantidadNueva != 0)
            EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Cantidad")->AsFloat(), c.CantidadNueva);
        ventana->Table2->FieldByName("Unidad")->SetValue("N");
        ventana->Table2->FieldByName(c.Campo)->SetValue(c.Rechazado);
        int columna = 0;
        // Looks the column up by field name, as the three kinds need not place their columns
        // alike. The field has to be among the grid's columns for the loop to end.
        while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String(c.Campo))
            ++columna;
        // ValidarDatos() is called without a control's name, so the grid is first put on the
        // column that holds the refused code.
        ventana->DBGrid1->SetSelectedIndex(columna);
        sink.Clear();
        EXPECT_FALSE(ventana->ValidarDatos());
        EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.Mensaje)));

        // A null value empties the cell, which is accepted for the article and the operator: a
        // code may be absent but not unknown.
        ventana->Table2->FieldByName(c.Campo)->SetValue(c.Valido);
        ventana->DBGrid1->SetSelectedIndex(0);
        sink.Clear();
        ventana->pbConformeClick();
        // The corrected row has to be saved without a word; sink was emptied just before, so the
        // earlier refusal is not counted.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
        EXPECT_EQ(filas(), c.Existentes + 1);
        EXPECT_EQ(Leer("SELECT FechaFinal FROM " + tabla + " WHERE NumeroOrden = 1 AND Unidad = 'N'")
                      .toDateTime()
                      .date(),
                  QDate(Reloj::Hoy().year(), 12, 31));

        // The cursor is put back on the new row by its unit code, since the deletion takes the
        // current row and must not reach one of the fixture's units.
        ASSERT_TRUE(ventana->Table2->Locate("Unidad", "N"));
        ventana->DBGrid1->setFocus();
        // The answer has to be waiting before the key is sent, because the question is asked while
        // the key press is being handled.
        sink.Script({"SI"});
        QTest::keyClick(ventana->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::processEvents();
        // Both the table and the grid are back at the starting count, so the next kind finds order
        // 1 as SetUp left it.
        EXPECT_EQ(filas(), c.Existentes);
        EXPECT_EQ(ventana->Table2->RecordCount(), c.Existentes);
    }
}

TEST_P(VentanaOrdenes, UnaUnidadQueNoSePuedeGrabarConservaSuPestana)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ventana->DBGrid1->setFocus();
    ventana->Table2->Append(); // no Unidad: its save is refused
    sink.Clear();
    // Changing tab makes the window save the pending row first. As that fails, the change is
    // undone: the kind, the selected tab and the table behind the grid must all stay on the
    // commercial units, or the grid would show one kind under another's tab.
    QTest::mouseClick(ventana->TabUnidades, Qt::LeftButton, {},
                      ventana->TabUnidades->tabRect(int(TTipoUnidad::EXT)).center());
    QApplication::processEvents();
    EXPECT_TRUE(MensajeMostrado("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo."));
    EXPECT_EQ(ventana->TipoUnidad(), TTipoUnidad::COM);
    EXPECT_EQ(ventana->TabUnidades->currentIndex(), int(TTipoUnidad::COM));
    EXPECT_EQ(ventana->Table2->TableName(), "UDADCOM");
    // The refused row left nothing behind: C1 and C2 are still the table's two rows.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM").toInt(), 2);
}

// The row of the units grid that shows a unit.
int FilaUnidad(TfFABRORDE& w, const QString& unidad)
{
    // Reads the rows through ValorLinea, so the search does not call on Table2's cursor. The value
    // is trimmed before comparing, because a code may come padded with blanks; -1 means no row
    // shows the unit.
    for (int fila = 0; fila < w.DBGrid1->model()->rowCount(); ++fila)
        if (w.ValorLinea(fila, "Unidad").toString().trimmed() == unidad)
            return fila;
    return -1;
}

// How the grid's delegate draws a cell of a row.
QStyleOptionViewItem Dibujo(TfFABRORDE& w, int fila, int columna = 0)
{
    QStyleOptionViewItem o;
    // Starts from the viewport's own palette and font, so whatever EstiloCelda leaves untouched
    // reads as the grid's normal look.
    o.initFrom(w.DBGrid1->viewport());
    w.EstiloCelda(o, fila, columna);
    return o;
}

TEST_P(VentanaOrdenes, LosNombresDeLosCodigosSeMuestranConCadaFila)
{
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Siete')");
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación OP')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4, 'Cliente cuatro')");
    // C2 alone gets a supplier, so moving from C2 to C1 also shows that the name box is emptied
    // and does not keep the last name.
    Ejecutar("UPDATE UDADCOM SET CodigoProveedor = 7 WHERE Unidad = 'C2'");
    Ejecutar("UPDATE ORDENF SET CodigoCliente = 4 WHERE NumeroOrden = 1");
    // The rows were changed by SQL behind the window, which had already read the order, so Table1
    // has to read again before the customer's name can appear.
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    EXPECT_EQ(ventana->EditNombreCliente->text(), "Cliente cuatro");
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "C2"));
    EXPECT_EQ(ventana->EditNombreProveedor->text(), "Siete");
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "C1"));
    EXPECT_EQ(ventana->EditNombreProveedor->text(), "");
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen. The operation box goes with the internal units and the
    // supplier box is hidden for them.
    EXPECT_FALSE(ventana->EditDescripcionOperacion->isVisibleTo(ventana.get()));
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    EXPECT_EQ(ventana->EditDescripcionOperacion->text(), "Operación OP");
    EXPECT_TRUE(ventana->EditDescripcionOperacion->isVisibleTo(ventana.get()));
    EXPECT_FALSE(ventana->EditNombreProveedor->isVisibleTo(ventana.get()));
    // The long description shows as " ...".
    int columna = 0;
    while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String("DescripcionAmpliada"))
        ++columna;
    EXPECT_EQ(Dibujo(*ventana, 0, columna).text, " ...");
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "I1"));
    // The title joins the unit's operation code, OP, with its description, "Int I1".
    EXPECT_EQ(ventana->TituloDescripcionAmpliada(), "Unidad: OP - Int I1");
}

// With the toggle down each unit's text takes its grade's colour, grade "3" red; up, the
// grid's own. An internal control unit is bold; a new internal unit turned into one by its
// operation gets quantity 0 and is bold too.
TEST_P(VentanaOrdenes, GradosEnColorYUnidadesDeControlEnNegrita)
{
    // The grades come from the work parts, so their table has to exist before the toggle is
    // pressed.
    Tabla("PARTEF");
    UdInt(1, "I2", "Control");
    // This part gives I1 grade "3"; I2 gets no part and serves as the row without progress.
    Parte({.unidad = "I1", .grado = "3"});
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion, Tipo, Tiempo) VALUES ('CTL', 'Control', 'Control', 4)");
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    const int i1 = FilaUnidad(*ventana, "I1"), i2 = FilaUnidad(*ventana, "I2");
    ASSERT_GE(i1, 0);
    ASSERT_GE(i2, 0);
    // With the toggle up no grade is given at all, which differs from the "0" a unit without
    // progress has once it is down.
    EXPECT_EQ(ventana->GradoFila(i1), "");
    // Kept to compare with later: after the toggle goes up again the text must return to exactly
    // this colour.
    const QColor normal = Dibujo(*ventana, i1).palette.color(QPalette::Text);
    EXPECT_FALSE(Dibujo(*ventana, i1).font.bold());
    EXPECT_TRUE(Dibujo(*ventana, i2).font.bold());
    QTest::mouseClick(ventana->pbVerGradosAvance, Qt::LeftButton);
    EXPECT_TRUE(ventana->pbVerGradosAvance->isChecked());
    EXPECT_EQ(ventana->GradoFila(i1), "3");
    EXPECT_EQ(ventana->GradoFila(i2), "0"); // it covers no unit after it
    const QColor rojo = TfFABRORDE::ColorGrado("3");
    EXPECT_EQ(Dibujo(*ventana, i1).palette.color(QPalette::Text), rojo);
    // The window must use the same colour for a grade as TMDAlmacen does, so a change in one of
    // them alone fails here.
    EXPECT_EQ(rojo, QColorDeTColor(TMDAlmacen::ColorGradoAvance("3")));
    struct TCaso { const char* grado; bool color; };
    // Grades "0" to "3" have a colour; an empty or unknown grade such as "4" yields an invalid
    // QColor, which is how a caller can tell that there is none to apply.
    for (const TCaso& c : {TCaso{"0", true}, TCaso{"1", true}, TCaso{"2", true}, TCaso{"3", true}, TCaso{"", false},
                           TCaso{"4", false}})
        EXPECT_EQ(TfFABRORDE::ColorGrado(c.grado).isValid(), c.color) << c.grado;
    QTest::mouseClick(ventana->pbVerGradosAvance, Qt::LeftButton);
    EXPECT_EQ(ventana->GradoFila(i1), "");
    EXPECT_EQ(Dibujo(*ventana, i1).palette.color(QPalette::Text), normal);

    ventana->DBGrid1->setFocus();
    ventana->Table2->Append();
    // The new internal unit begins with the order's quantity, 2, and drops to 0 once its operation
    // turns out to be of type "Control".
    EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Cantidad")->AsFloat(), 2);
    ventana->Table2->FieldByName("Unidad")->SetValue("N");
    ventana->Table2->FieldByName("CodigoOperacion")->SetValue("CTL");
    int columna = 0;
    while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String("CodigoOperacion"))
        ++columna;
    // The operation's column is selected first, as in the refusal test, so that the check deals
    // with the code just written.
    ventana->DBGrid1->SetSelectedIndex(columna);
    EXPECT_TRUE(ventana->ValidarDatos());
    EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Cantidad")->AsFloat(), 0);
    // The row is still unsaved, so its position is taken from the grid's current view row instead
    // of being searched by unit.
    EXPECT_TRUE(ventana->FilaNegrita(ventana->DBGrid1->FilaVistaActual()));
}

// The searches of the grid's codes and the header's boxes write the chosen row's key; a search
// left without a choice changes nothing.
TEST_P(VentanaOrdenes, LasBusquedasEscribenElCodigoElegido)
{
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Siete')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4, 'Cliente cuatro')");
    // Collects the tables in the order they are searched, while respuesta is what the next search
    // returns. It starts as a null QVariant, which stands for a search closed without a choice.
    QStringList buscadas;
    QVariant respuesta;
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscadas << tabla;
        return respuesta;
    };
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "C1"));
    int columna = 0;
    while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String("CodigoProveedor"))
        ++columna;
    ventana->DBGrid1->SetSelectedIndex(columna);
    // First double click with no choice: the supplier code keeps its 0. The second one, with a key
    // to return, writes 7 and brings the name along.
    ventana->DBGrid1DblClick();
    EXPECT_EQ(ventana->Table2->FieldByName("CodigoProveedor")->AsInteger(), 0);
    // The answer is the key of the chosen row as a list, one value per key field: one for a
    // supplier or a customer, two for a customer-order line.
    respuesta = QVariantList{7};
    ventana->DBGrid1DblClick();
    EXPECT_EQ(ventana->Table2->FieldByName("CodigoProveedor")->AsInteger(), 7);
    EXPECT_EQ(ventana->EditNombreProveedor->text(), "Siete");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM UDADCOM WHERE Unidad = 'C1'").toInt(), 7);

    respuesta = QVariantList{4};
    // The box itself tells which table to search, so the test fetches it by object name and passes
    // the widget.
    ventana->BuscarDatosDBEdit(ventana->findChild<QWidget*>("EditCodigoCliente"));
    EXPECT_EQ(ventana->Table1->FieldByName("CodigoCliente")->AsInteger(), 4);
    respuesta = QVariantList{5, 1};
    ventana->BuscarDatosDBEdit(ventana->findChild<QWidget*>("EditNumeroPedido"));
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroPedido")->AsString().trimmed(), "5/1,");
    // PROVEEDR appears twice because the search left without a choice was opened as well.
    EXPECT_EQ(buscadas, QStringList({"PROVEEDR", "PROVEEDR", "CLIENTE", "LPEDIDO"}));
    // This fixture's TearDown does not touch the hook, and the lambda refers to locals of this
    // test, so it has to be emptied here.
    InteraccionDatos().BuscarRegistro = nullptr;
}

// A stand-in for the inspection reports' listing: it keeps the range it was given.
class ListadoInformesPrueba : public TForm
{
public:
    // Declares none of the range's names itself; the tests read them back with property(), by the
    // names the window uses to hand them over.
    explicit ListadoInformesPrueba(QWidget* parent = nullptr)
        : TForm(parent)
    {
    }
};

// "SI" to the question after a unit with a control range is saved opens the reports' listing on
// the unit's document, once the program has it; without it nothing opens.
TEST_P(VentanaOrdenes, ElSiALaPreguntaDeInformesAbreElListadoDeLaUnidad)
{
    Tabla("PARACALI");
    // The 'SI' in the quality parameters is what makes saving a unit with a control range raise a
    // report; another test shows the 'NO' side for the order.
    Ejecutar("INSERT INTO PARACALI (IdRegistro, GenerarInfInspOF) VALUES (1, 'SI')");
    Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1')");
    QStringList generados;
    // Replaces the making of the report with a record of the document it was asked for, so the
    // test needs no report tables of its own.
    ventana->Servicio().GenerarInforme = [&](const QString& documento, const QString&) {
        generados << documento;
        return 1;
    };
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::EXT));
    // The class is taken out of the registry first, so that the call below is made as in a program
    // without that listing: it returns null and opens nothing.
    TRegistroClases::Instance().Eliminar("TfCALILINS");
    EXPECT_EQ(ventana->AbrirListadoInformes("E1"), nullptr);
    RegistrarClaseVentana<ListadoInformesPrueba>("TfCALILINS");
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "E1"));
    ventana->DBGrid1->setFocus();
    ventana->Table2->Edit();
    // The control range is what makes this unit subject to inspection; G1 was inserted above so
    // that the code is accepted.
    ventana->Table2->FieldByName("CodigoGama")->SetValue("G1");
    ventana->DBGrid1->SetSelectedIndex(0);
    sink.Clear();
    sink.Script({"SI"});
    ventana->pbConformeClick();
    // The document is the kind, the order and the unit: "UE:" for an external unit, then 1/E1. One
    // save raises one report.
    EXPECT_EQ(generados, QStringList{"UE:1/E1"});
    EXPECT_TRUE(MensajeMostrado("¿Desea emitir los Informes de Inspección de la Unidad Externa ahora?"));
    QWidget* listado = nullptr;
    // The listing opens as a window of its own, so it is looked for among the top-level widgets.
    // It has no Q_OBJECT macro, which is why dynamic_cast is used and not qobject_cast.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<ListadoInformesPrueba*>(w) && w->isVisible())
            listado = w;
    ASSERT_NE(listado, nullptr);
    // The report numbers are left wide open, 0 to 999999999, while both ends of the document range
    // are the unit's, so the document alone narrows the list.
    EXPECT_EQ(listado->property("DesdeInforme").toString(), "0");
    EXPECT_EQ(listado->property("HastaInforme").toString(), "999999999");
    EXPECT_EQ(listado->property("DesdeDocumento").toString(), "UE:1/E1");
    EXPECT_EQ(listado->property("HastaDocumento").toString(), "UE:1/E1");
    EXPECT_EQ(listado->property("TipoInforme").toString(), "UE");
    delete listado;
    TRegistroClases::Instance().Eliminar("TfCALILINS");
}

// The sales follow-up's road into the window: positioned on an order that exists, closed again
// on one that does not.
TEST_P(VentanaOrdenes, SeAbreDesdeElSeguimientoEnLaOrdenYSeCierraSiNoExiste)
{
    // The last argument is the key to stand on. The returned form passes to the unique_ptr, which
    // closes the matter even if an assertion leaves the test early.
    std::unique_ptr<TForm> abierta(
        AbrirVentanaEnRegistro("TfFABRORDE", "Mantenimiento de Ordenes de Trabajo", {1}));
    ASSERT_NE(abierta, nullptr);
    auto* w = dynamic_cast<TfFABRORDE*>(abierta.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Table1->FieldByName("NumeroOrden")->AsInteger(), 1);
    EXPECT_EQ(w->Table2->RecordCount(), 2);
    // Order 99 does not exist, so null comes back and there is nothing to free.
    EXPECT_EQ(AbrirVentanaEnRegistro("TfFABRORDE", "Mantenimiento de Ordenes de Trabajo", {99}), nullptr);
}

// The detail views of the units' menu: each of the unit and of the whole order, all enabled.
TEST_P(VentanaOrdenes, ElMenuDeDetallesDeLasUnidades)
{
    for (TMenuItem* m : {ventana->VerDetallePedidos1, ventana->VerDetallePartesMateriales1, ventana->VerDetallePartes1}) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Count(), 2);
        EXPECT_TRUE(m->Enabled()) << qPrintable(m->Caption());
    }
}

// The names and grades of a window of 200 units take as many statements as those of two.
TEST_P(VentanaOrdenes, LasCifrasDeLasUnidadesNoCuestanUnaSentenciaPorFila)
{
    Tabla("PARTEF");
    // Names run from U000 to U199, padded to three digits, which gives order 2 its 200 units
    // against the two of order 1.
    for (int i = 0; i < 200; ++i)
        UdCom(2, QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')), 1);
    // The toggle goes down before measuring, so both counts include the reading of the grades.
    QTest::mouseClick(ventana->pbVerGradosAvance, Qt::LeftButton);
    const auto sentencias = [&](int orden) {
        // Counts the statements sent while the inner lambda runs. That lambda returns nothing, as
        // ASSERT_TRUE requires, so a failed Locate leaves the lambda and not the test.
        return Sentencias([&] {
            ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", orden));
            // Calls the handler directly, which repeats its work without flipping the button as a
            // click would.
            ventana->pbVerGradosAvanceClick();
        });
    };
    const qint64 dos = sentencias(1);
    const qint64 doscientas = sentencias(2);
    EXPECT_LE(doscientas, dos + 2); // the grid's own windows of rows
    // A unit far down the list has its grade too, so the low count is not reached by leaving later
    // rows unread.
    EXPECT_EQ(ventana->GradoFila(FilaUnidad(*ventana, "U150")), "0");
}

// The copy to other companies takes each order with all its units, whatever kind is on screen.
TEST_P(VentanaOrdenes, LaCopiaAOtraEmpresaLlevaLasUnidadesDeLosTresTipos)
{
    const QList<TXOQTable*> lineas = ventana->TablasLineasCopia();
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(QStringList({lineas[0]->TableName(), lineas[1]->TableName(), lineas[2]->TableName()}),
              QStringList({"UDADCOM", "UDADEXT", "UDADINT"}));
    // The copy runs on the central module.
    ModuloDatos = modulo.get();
    // The global pointer merely borrows what modulo owns. The guard's destructor clears it on any
    // way out, an ASSERT's early return included, so no later test meets a dangling pointer.
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    const QString otra = EmpresaDestinoCopia({"ORDENF", "UDADCOM", "UDADEXT", "UDADINT"});
    // Puts the grid on the external units, so a copy that took its lines from the table on screen
    // would miss the other two kinds.
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::EXT));
    TfGENECOPI copia;
    ASSERT_TRUE(copia.CopiarAEmpresas(ventana->Table1, ventana->TablasLineasCopia(), {2}, "Agregar", false))
        << qPrintable(copia.Informe);
    // Both orders arrive, and order 1 brings its 2 commercial, 1 external and 1 internal units.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.ORDENF").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.UDADCOM WHERE NumeroOrden = 1").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.UDADEXT WHERE NumeroOrden = 1").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.UDADINT WHERE NumeroOrden = 1").toInt(), 1);
}

// Ctrl+Delete while a unit is being typed does nothing: no question, no row gone.
TEST_P(VentanaOrdenes, CtrlSuprMientrasSeEditaUnaUnidadNoHaceNada)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ventana->DBGrid1->setFocus();
    ventana->Table2->Edit();
    ventana->Table2->FieldByName("Descripcion")->SetValue("Cambiada");
    sink.Clear();
    // A "SI" is left waiting, so if the question were asked the deletion would go ahead and the
    // row count would show it.
    sink.Script({"SI"});
    QTest::keyClick(ventana->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(MensajeMostrado("¿ Está seguro de querer eliminar la linea ?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = 1").toInt(), 2);
}

// Leaving the quantity box of a header whose quantity changed proposes the customer's price.
TEST_P(VentanaOrdenes, ElPrecioDeVentaSeProponeAlSalirDeLaCantidad)
{
    PrecioNetoCliente(4);
    // The price depends on customer and article, so the order is given both; article 'A' is the
    // one whose description, "Art", shows in the header.
    Ejecutar("UPDATE ORDENF SET CodigoCliente = 4, CodigoArticulo = 'A' WHERE NumeroOrden = 1");
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    EXPECT_EQ(ventana->EditDescripcionArticulo->text(), "Art");
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Cantidad")->SetValue(5);
    // Passing the box's name stands for leaving that control; the price is written into the header
    // being edited, without saving it.
    EXPECT_TRUE(ventana->ValidarDatos("EditCantidad"));
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("PrecioVenta")->AsFloat(), 12);
}

// Opening the "Tipo" list reads the kinds of order stored so far; the order's own stays shown.
TEST_P(VentanaOrdenes, LaListaDeTiposTraeLosUsados)
{
    ModuloDatos = modulo.get();
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    Ejecutar("UPDATE ORDENF SET TipoOrden = 'Reparación' WHERE NumeroOrden = 1");
    // Order 1 has 'Reparación' and order 2 'Montaje', so a list in order of number would come out
    // the other way round from the alphabetical one expected below.
    Ejecutar("UPDATE ORDENF SET TipoOrden = 'Montaje' WHERE NumeroOrden = 2");
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 2));
    ASSERT_NE(ventana->EditTipoOrden, nullptr);
    // F4 is the key that drops down a QComboBox, so the list is filled by the opening itself and
    // not by a call from the test.
    QTest::keyClick(ventana->EditTipoOrden, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(ventana->EditTipoOrden->Items(), QStringList({"Montaje", "Reparación"}));
    EXPECT_EQ(ventana->EditTipoOrden->Text(), "Montaje");
    // The popup is a window of its own, so it is closed before the fixture destroys the form.
    ventana->EditTipoOrden->hidePopup();
}

// The article into stock: refused while the header is edited, one "EOF" entry per press in
// browse state, and closing the order with an end date offers it once per edit.
TEST_P(VentanaOrdenes, ElArticuloEntraEnAlmacenAlCosteRealDeLaOrden)
{
    for (const char* t : {"ALMACEN", "NALMACEN", "PARAALMA", "INVENT", "LINVENT", "TARIFA", "UBICCION"})
        Tabla(QString::fromLatin1(t));
    // With warehouse, lot, version and location control all at 'NO', the entry has none of those
    // to ask for, and the scripted quantity is the one answer needed.
    Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
             "ControlUbicaciones, AlmacenFabricacion) VALUES (1, 'NO', 'NO', 'NO', 'NO', 'FAB')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Bomba')");
    // The end date is stored beforehand because closing the order offers the entry when the order
    // has one.
    Ejecutar("UPDATE ORDENF SET CodigoArticulo = 'P', FechaFinal = ? WHERE NumeroOrden = 1", {Dia(20)});
    // A single material part of 90 is the whole real cost of the order.
    Material(1, "", 1, 90);
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    auto entradas = [&] { return Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toInt(); };

    ventana->Table1->Edit();
    sink.Clear();
    ventana->pbGenerar_MovimientoArticulo->click();
    EXPECT_TRUE(MensajeMostrado("¡Debe finalizar la edición previamente!"));
    ventana->Table1->Cancel();
    // The refusal must come before anything is written: after cancelling the edit there is still
    // no entry.
    EXPECT_EQ(entradas(), 0);

    // The scripted "2" answers the quantity to enter.
    sink.Script({"2"});
    ventana->pbGenerar_MovimientoArticulo->click();
    EXPECT_EQ(entradas(), 1);
    // The unit price is the order's real cost over its quantity: 90 / 2 = 45.
    EXPECT_DOUBLE_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toDouble(), 45);

    // Closed: the question on leaving the situation, not again as the header is saved.
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Situacion")->SetValue("Cerrada");
    sink.Clear();
    // Two answers this time: "SI" to the offer and "2" for the quantity. The button asked for the
    // quantity alone.
    sink.Script({"SI", "2"});
    EXPECT_TRUE(ventana->ValidarDatos("EditSituacion"));
    EXPECT_EQ(entradas(), 2);
    ASSERT_TRUE(ventana->GrabarDatos());
    // The save finds the order closed with its end date, the same conditions as before, yet adds
    // no third entry because the offer was already made in this edit.
    EXPECT_EQ(entradas(), 2);
    int preguntas = 0;
    // Adds one for each message equal to the question, as a true comparison counts as 1; the total
    // tells a repeated offer from a single one even if the repeat had created no entry.
    for (const auto& e : sink.Shown())
        preguntas += e.text == "¿Desea generar el movimiento de entrada del artículo en el almacén?";
    EXPECT_EQ(preguntas, 1);
}

// The parts tabs: the order's work parts and material parts with their names, read when the
// tab is shown (one window of rows), and the entry button only on those two tabs.
TEST_P(VentanaOrdenes, LasPestanasDePartesMuestranLosDeLaOrden)
{
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana')");
    Parte({.orden = 1, .unidad = "I1", .tiempo = 2, .importe = 44});
    // A part of order 2, present to show that the tab filters by order: order 1 must list a single
    // row.
    Parte({.orden = 2, .unidad = "X"});
    Material(1, "C1", 3, 30);
    // The table holds just the part inserted above, so the update needs no condition.
    Ejecutar("UPDATE PARTMATF SET CodigoArticulo = 'ART', Descripcion = 'Tornillo'");
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ASSERT_NE(ventana->TabPartesTrabajo, nullptr);
    EXPECT_FALSE(ventana->pbAccederA_IntroduccionPartes->isEnabled());
    // Moving to an order has read no parts yet; the model's read counter stays at 0 until its tab
    // is shown.
    EXPECT_EQ(ventana->DBGridPartesTrabajo->Modelo()->Lecturas(), 0);

    ventana->PageControl1->SetActivePage(ventana->TabPartesTrabajo);
    QApplication::processEvents();
    EXPECT_TRUE(ventana->pbAccederA_IntroduccionPartes->isEnabled());
    auto* trabajo = ventana->DBGridPartesTrabajo->Modelo();
    ASSERT_EQ(trabajo->rowCount(), 1);
    // Finds the cell by the column's visible title. "?" marks a title that is not there, so a
    // renamed column does not pass for an empty cell.
    auto celda = [](TModeloPartesOrden* m, int fila, const QString& titulo) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == titulo)
                return m->data(m->index(fila, c), Qt::DisplayRole).toString();
        return QString("?");
    };
    EXPECT_EQ(celda(trabajo, 0, "Unidad"), "I1");
    EXPECT_EQ(celda(trabajo, 0, "Nombre Operario"), "Ana");
    EXPECT_EQ(celda(trabajo, 0, "Descripción Unidad"), "Int I1");
    // The text is checked as displayed, so 44 appears with two decimals and a decimal comma.
    EXPECT_EQ(celda(trabajo, 0, "Importe"), "44,00");
    EXPECT_EQ(celda(trabajo, 0, "Hora"), "08:01:00");

    ventana->PageControl1->SetActivePage(ventana->TabPartesMateriales);
    QApplication::processEvents();
    EXPECT_TRUE(ventana->pbAccederA_IntroduccionPartes->isEnabled());
    auto* materiales = ventana->DBGridPartesMateriales->Modelo();
    ASSERT_EQ(materiales->rowCount(), 1);
    EXPECT_EQ(celda(materiales, 0, "C.Artículo"), "ART");
    EXPECT_EQ(celda(materiales, 0, "Descripción Unidad"), "Com C1");
    EXPECT_EQ(celda(materiales, 0, "Importe"), "30,00");

    // Another order shown: its own parts.
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 2));
    QApplication::processEvents();
    // The same model is kept and refilled: with the tab still in view, moving to order 2, which
    // has no material part, must empty it.
    EXPECT_EQ(materiales->rowCount(), 0);
    ventana->PageControl1->SetActivePageIndex(0);
    QApplication::processEvents();
    EXPECT_FALSE(ventana->pbAccederA_IntroduccionPartes->isEnabled());
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

// The order's own inspection report: refused while a new order is typed, raised on "OT:" n when
// the quality parameters ask for it and, on "SI", the listing preset on the order; with the
// parameter not "SI" the button does nothing.
TEST_P(VentanaOrdenes, ElInformeDeInspeccionDeLaOrden)
{
    Tabla("PARACALI");
    Ejecutar("INSERT INTO PARACALI (IdRegistro, GenerarInfInspOF) VALUES (1, 'NO')");
    QStringList generados;
    // Stands in for the making of the report and notes the document, so an unexpected call would
    // show up in generados.
    ventana->Servicio().GenerarInforme = [&](const QString& documento, const QString&) {
        generados << documento;
        return 12;
    };
    // The listing's class is registered from the start, so when nothing opens under 'NO' it is
    // because of the parameter and not for want of the class.
    RegistrarClaseVentana<ListadoInformesPrueba>("TfCALILINS");
    auto listadoAbierto = [] {
        QWidget* listado = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ListadoInformesPrueba*>(w) && w->isVisible())
                listado = w;
        return listado;
    };
    // An order still being inserted cannot have its report yet, so the button has to answer with
    // the message. The insertion is cancelled afterwards to go on with stored order 1.
    ventana->Table1->Append();
    sink.Clear();
    ventana->pbAccederA_InformeInspeccion->click();
    EXPECT_TRUE(MensajeMostrado("¡Debe finalizar la inserción previamente!"));
    ventana->Table1->Cancel();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    sink.Clear();
    ventana->pbAccederA_InformeInspeccion->click();
    EXPECT_TRUE(generados.isEmpty());
    // With 'NO' the button is silent as well: neither a report nor a message.
    EXPECT_TRUE(sink.Shown().isEmpty());

    Ejecutar("UPDATE PARACALI SET GenerarInfInspOF = 'SI'");
    sink.Script({"SI"});
    ventana->pbAccederA_InformeInspeccion->click();
    // The order's document is "OT:" and its number, with no unit part, unlike the "UE:1/E1" of an
    // external unit.
    EXPECT_EQ(generados, QStringList{"OT:1"});
    EXPECT_TRUE(MensajeMostrado("¿Desea emitir los Informes de Inspección de la Orden de Trabajo ahora?"));
    QWidget* listado = listadoAbierto();
    ASSERT_NE(listado, nullptr);
    EXPECT_EQ(QStringList({listado->property("DesdeInforme").toString(), listado->property("HastaInforme").toString(),
                           listado->property("DesdeDocumento").toString(),
                           listado->property("HastaDocumento").toString(), listado->property("TipoInforme").toString()}),
              QStringList({"0", "999999999", "OT:1", "OT:1", "OT"}));
    // The listing is the test's to delete, and the class leaves the registry so that the next test
    // starts without it.
    delete listado;
    TRegistroClases::Instance().Eliminar("TfCALILINS");
}

// The "Obs.Operario" tab: a new observation typed in place takes the unit's process centre as
// the unit column is left, is saved as the cursor leaves the row, shows the names below and a
// long memo cut; a manufacturing order's row of the same number is never shown.
TEST_P(VentanaOrdenes, LasObservacionesDeLosOperariosSeTeclean)
{
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Luis')");
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('P', 'Pintura')");
    // The process centre is set on the unit, so the observation can pick it up from I1 without it
    // being typed.
    Ejecutar("UPDATE UDADINT SET CodigoProceso = 'P' WHERE Unidad = 'I1'");
    // A row with the same order number but with a NumeroSecuencia of 10, which marks it as a
    // manufacturing order's; the tab must leave it out, hence the row count of 0 below.
    Ejecutar("INSERT INTO OBSORDEN (Codigo, NumeroOrden, NumeroSecuencia, UnidadInterna, Observaciones) "
             "VALUES (5, 1, 10, '', 'de fabricación')");
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    ventana->PageControl1->SetActivePage(ventana->TabObservaciones);
    QApplication::processEvents();
    auto* g = ventana->GridObservaciones;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->DBGrid1->rowCount(), 0);
    EXPECT_FALSE(ventana->pbAccederA_IntroduccionPartes->isEnabled());

    g->AgregarClick();
    const int fila = g->DBGrid1->currentRow();
    // Types as a user would: makes the cell current, then sets its text. Making the next cell
    // current is what leaves the previous column and sets off its check.
    auto teclear = [&](const char* campo, const QString& texto) {
        g->DBGrid1->setCurrentCell(fila, g->ColumnaDe(campo));
        g->DBGrid1->item(fila, g->ColumnaDe(campo))->setText(texto);
    };
    teclear("UnidadInterna", "I1");
    teclear("CodigoOperario", "3");
    // Going on to the operator's cell left the unit's column, and that brought in process P from
    // unit I1.
    EXPECT_EQ(g->FilaActual().value("CodigoProceso").toString(), "P");
    // 101 characters, one more than the display keeps, so this is the shortest text that gets cut.
    teclear("Observaciones", QString(101, 'x'));
    sink.Clear();
    g->pbConformeClick();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // The new observation takes code 6, next after the 5 inserted above.
    EXPECT_EQ(Leer("SELECT CodigoProceso FROM OBSORDEN WHERE Codigo = 6").toString().trimmed(), "P");
    g->pbCancelarClick();
    // Reads the range again, so the row checked from here on comes from the database and not from
    // what was typed.
    g->AplicarRango();
    ASSERT_EQ(g->DBGrid1->rowCount(), 1);
    g->DBGrid1->setCurrentCell(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(g->TextoMostrado("NombreOperario"), "Luis");
    EXPECT_EQ(g->TextoMostrado("DescripcionProceso"), "Pintura");
    const QModelIndex memo = g->DBGrid1->model()->index(0, g->ColumnaDe("Observaciones"));
    // The cut is made in the delegate's display text, 100 characters followed by " ...", so the
    // delegate is asked directly with the memo's value.
    auto* delegado = qobject_cast<QStyledItemDelegate*>(g->DBGrid1->itemDelegateForIndex(memo));
    ASSERT_NE(delegado, nullptr);
    EXPECT_EQ(delegado->displayText(memo.data(), QLocale()), QString(100, 'x') + " ...");
    // Its keys stay inside it: none is a shortcut of the whole order window.
    for (QAction* a : g->actions())
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut) << qPrintable(a->shortcut().toString());
}

// "Centro de Control": the dashboard program on the work-order definition under the program's
// folder with the order in its session file, as an argument vector.
TEST_P(VentanaOrdenes, ElCentroDeControlDeLaOrden)
{
    ModuloDatos = modulo.get();
    // The guard also empties the active user's code, which is global like the module pointer and
    // would otherwise reach the tests that follow.
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; CodigoUsuarioActivo.clear(); } } sinModulo;
    TTempFolder carpeta;
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    const QString registro = carpeta.Path() + "/registro.txt";
    const QString programa = carpeta.Path() + "/dashboard.sh";
    {
        // The file lives in a block of its own, so it is closed and fully written before the
        // window runs it.
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A small shell script takes the dashboard's place. It writes each argument on its own
        // line with "ARG:" in front and, for the one starting with C=, also prints the file named
        // after it, so the session file's content can be checked after the run.
        f.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"ARG:$a\"; case \"$a\" in C=*) cat "
                 "\"${a#C=}\";; esac; done > '" +
                 registro + "'\n")
                    .toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const TConfiguracionInicio antes = ConfiguracionInicio();
    // Puts the whole start-up configuration back when the test ends, however it ends. It refers to
    // antes, which is declared first and therefore outlives it.
    struct TRestaurar
    {
        const TConfiguracionInicio& c;
        ~TRestaurar() { ConfiguracionInicio() = c; }
    } restaurar{antes};
    // The program to run, its folder and the temporary folder all come from the configuration, so
    // the test redirects the launch without touching the window.
    ConfiguracionInicio().Claves["programadashboardqn"] = programa;
    ConfiguracionInicio().CarpetaPrograma = "/opt/tarvelo/";
    ConfiguracionInicio().CarpetaTemporal = carpeta.Path();
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    ventana->cbAccesoConsultas->setCurrentText("Centro de Control");
    // The record is read right after the click, so the script has to have finished by the time
    // click() returns.
    ventana->pbIrAConsulta->click();
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString salida = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(salida.contains("ARG:D=/opt/tarvelo/Dashboards/OrdenesTrabajo\n")) << qPrintable(salida);
    EXPECT_TRUE(salida.contains("ARG:R=1024x768\n"));
    // This text comes from the session file that the script printed: it is how the chosen order,
    // 1, reaches the dashboard.
    EXPECT_TRUE(salida.contains("Var?NumeroOrden=1"));
}

// A TEST_P runs nothing until its class is instantiated, so both fixtures need their line here; a
// new fixture in these tests needs one too.
INSTANTIATE_FOR_ENGINES(VentanaOrdenesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOrdenes);

} // namespace

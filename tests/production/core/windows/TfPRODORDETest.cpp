// The manufacturing-order window driven as a real widget on both engines: opened by class name
// on a company without its tables, found on its order as the follow-up windows do, a tab change
// refused while an operation is typed, the warehouse and direct-cost captions from the
// parameters, printing refused without the listing, and a deletion with everything it holds;
// its grids: a column kept until its check passes, Ctrl+Del, continuous entry and the add with
// duplication, the components' column entry and checks; the number of a new order checked as
// it is left, Ctrl+F5, the reserved lots and the copy to another company.
#include "core/data/module/ModuloDatosAFixture.h"
#include "production/ProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/windows/TfPRODORDE.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODPMAT.h"
#include "production/masters/windows/TfPRODTRAB.h"
#include "production/masters/windows/TRejillaRuta.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace
{

// Drives TfPRODORDE as a user would, by focus, keys, clicks and column changes, and checks what
// the window shows against what the tables hold. One fixture starts from a company without the
// window's tables; VentanaOrdenes prepares orders 5 and 12, and VentanaOrdenesPartes adds reported
// parts to them. Tests on the last two call Abrir, usually move Table1 with FindKey, and let
// pending events run before reading what depends on the order. Messages and scripted answers pass
// through sink, while searches, memo and list editors and enquiries are replaced by functions or
// by ConsultaPrueba, which record what they were given.
class VentanaOrdenesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOrdenesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesFabricacion();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPRODORDE"));
    sink.Clear();
    // Built without a parent, so the unique_ptr is the window's only owner.
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODORDE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Mantenimiento de Ordenes de Fabricación");
    // Opening must be silent: each message shown becomes a failure that carries its kind and text.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // The company started without these tables, so finding them now shows that opening the window
    // created them.
    for (const char* t : {"ORDEN", "OORDEN", "CORDEN", "OORDALT", "OBSORDEN"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(QString::fromLatin1(t))) << t;
}

// Both orders have an operation 10, but only order 12 has an alternative and a component. Order 5
// thus serves as the control: it shows what an order without them looks like, and that an action
// on 12 leaves other orders alone.
class VentanaOrdenes : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OBSORDEN", "PARTMAT", "INSPECC", "LINSPECC", "OPERARIO", "PROVEEDR",
                              "GCNTROL", "UTILLAJE", "NALMACEN"})
            Tabla(QString::fromLatin1(t));
        Articulo("P");
        // New rows are numbered in steps of this interval: after sequence 10 the window proposes
        // 20, then 30.
        ParametroProduccion("IntervaloSecuencia", 10);
        for (int n : {5, 12}) {
            Orden(n);
            Operacion(n, 10, "P", 10);
        }
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea) VALUES (12, 10, 1)");
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, Cantidad) VALUES (12, 'P', 10, 1)");
        RegistrarOrdenesFabricacion();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down what it works on.
        w.reset();
        ProduccionTest::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODORDE>();
        w->show();
        QApplication::processEvents();
    }
    std::unique_ptr<TfPRODORDE> w;
};

TEST_P(VentanaOrdenes, FoundOnItsOrderAsTheFollowUpWindowsDo)
{
    // Set before the window is built so that its captions can take it. The first direct cost has
    // no parameter here and keeps its default caption.
    ParametroProduccion("DescripcionCosteDirecto2", "Energía");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    EXPECT_EQ(w->EditNumeroOrden->text().trimmed(), "12");
    EXPECT_EQ(w->EditDescripcionArticulo->text(), "P");
    // Order 5 has an operation too, so a count of 1 shows that the detail rows are limited to the
    // order found.
    EXPECT_EQ(w->Table2->RecordCount(), 1);
    EXPECT_EQ(w->Table3->RecordCount(), 1);
    EXPECT_EQ(w->Table4->RecordCount(), 1);
    EXPECT_EQ(w->LabelsCosteDirecto[0]->text(), "Coste Directo 1");
    EXPECT_EQ(w->LabelsCosteDirecto[1]->text(), "Energía");
    // Without warehouse control the warehouse takes no input; without the listing no printing.
    EXPECT_FALSE(w->EditCodigoAlmacen->isEnabled());
    // No listing class is registered in this test; PrintOpensTheDocumentsListingOnTheOrder
    // registers one and finds the button enabled.
    EXPECT_FALSE(w->pbImprimir->isEnabled());
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenes, TabChangeRefusedWhileAnOperationIsTyped)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    w->PageControl1->setCurrentIndex(1);
    w->Table2->Append();
    // The order's last operation is 10 and the interval is 10, so the new row starts at 20.
    EXPECT_EQ(w->Table2->FieldByName("NumeroSecuencia")->AsInteger(), 20);
    sink.Clear();
    w->PageControl1->setCurrentIndex(2);
    // The page asked for was 2, but the window goes back to 1 while the new operation is pending.
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().back().text, "¡Debe terminar la edición antes de cambiar de carpeta!");
    w->Table2->Cancel();
}

TEST_P(VentanaOrdenes, DuplicationLeavesTheWindowOnTheCopy)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    // Number 40 is free, since the fixture creates only 5 and 12. The window must move to the copy
    // by itself, with no FindKey for 40.
    ASSERT_TRUE(w->DuplicarOF(40));
    QApplication::processEvents();
    EXPECT_EQ(w->Table1->FieldByName("Numero")->AsInteger(), 40);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = 40").toInt(), 1);
}


// Looks for the exact text among all messages since the last Clear, whatever their kind or
// position.
bool Mostrado(const THeadlessMessageSink& Sink, const QString& Texto)
{
    for (const auto& e : Sink.Shown())
        if (e.text == Texto)
            return true;
    return false;
}

// Finds a column by its field, so the tests do not depend on the order of the columns. Gives -1
// when the grid has no such column.
int ColumnaDe(TXOQDBGrid* Rejilla, const QString& Campo)
{
    for (int i = 0; i < Rejilla->Columns.Count(); ++i)
        if (Rejilla->Columns[i]->FieldName == Campo)
            return i;
    return -1;
}

TEST_P(VentanaOrdenes, AColumnStaysUntilItsCheckPasses)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    const int codigo = ColumnaDe(w->DBGrid1, "CodigoOperacion");
    const int descripcion = ColumnaDe(w->DBGrid1, "Descripcion");
    // The selection has to stand on the code's column before the edit, because the check runs when
    // that column is left.
    w->DBGrid1->SetSelectedIndex(codigo);
    w->Table2->Edit();
    w->Table2->FieldByName("CodigoOperacion")->SetValue("NADA");
    sink.Clear();
    // Moving the real grid to the next column is refused after the warning.
    w->DBGrid1->SetSelectedIndex(descripcion);
    EXPECT_EQ(w->DBGrid1->SelectedIndex(), codigo);
    EXPECT_TRUE(Mostrado(sink, "¡No existe el código de operación!"));
    // A column the check does not name lets go; leaving "Texto Aviso..." checks nothing.
    w->Table2->FieldByName("CodigoOperacion")->SetValue("");
    sink.Clear();
    w->DBGrid1->SetSelectedIndex(descripcion);
    // An empty code passes: only a code that was typed is looked up.
    EXPECT_EQ(w->DBGrid1->SelectedIndex(), descripcion);
    w->Table2->FieldByName("CodigoOperacion")->SetValue("NADA");
    w->DBGrid1->SetSelectedIndex(ColumnaDe(w->DBGrid1, "TextoAviso"));
    // The row still holds the unknown code 'NADA', yet the exit is allowed, because only the
    // column being left is checked and not the whole row.
    EXPECT_TRUE(w->DBGridColExit(w->DBGrid1, ColumnaDe(w->DBGrid1, "TextoAviso")));
    w->Table2->Cancel();
    // An observation whose sequence is not an operation of the order keeps "SECU".
    w->PageControl1->setCurrentWidget(w->DBGridObservaciones->parentWidget());
    w->Observaciones->Append();
    // Order 12 has operation 10 only, so 99 matches none.
    w->Observaciones->FieldByName("NumeroSecuencia")->SetValue(99);
    w->DBGridObservaciones->SetSelectedIndex(0);
    sink.Clear();
    // False means that the column is kept. The handler is called directly here, without moving the
    // selection.
    EXPECT_FALSE(w->DBGridColExit(w->DBGridObservaciones, 0));
    EXPECT_TRUE(Mostrado(sink, "¡La Secuencia no existe!"));
    w->Observaciones->Cancel();
}

TEST_P(VentanaOrdenes, CtrlDelDeletesAnOperationWithItsAlternativesWhenConfirmed)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    // The same operation is tried twice. Refused, it keeps its row and its alternative; confirmed,
    // both go, which is why one expected count serves both tables.
    const struct
    {
        const char* respuesta;
        int quedan;
    } casos[] = {{"NO", 1}, {"SI", 0}};
    for (const auto& c : casos) {
        sink.Clear();
        sink.Script({c.respuesta});
        QTest::keyClick(w->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(Mostrado(sink, "¿ Está seguro de querer eliminar la linea ?")) << c.respuesta;
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = 12").toInt(), c.quedan) << c.respuesta;
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDALT WHERE NumeroOrden = 12").toInt(), c.quedan) << c.respuesta;
    }
    EXPECT_EQ(w->Table2->RecordCount(), 0);
    // Order 5 has an operation with the same sequence 10, so the deletion must have matched the
    // order number as well.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = 5").toInt(), 1);
    // A component goes alone; in edit state the key does nothing.
    w->PageControl1->setCurrentIndex(2);
    w->Table3->Edit();
    sink.Clear();
    QTest::keyClick(w->DBGrid2, Qt::Key_Delete, Qt::ControlModifier);
    // Not even the question is asked, so no answer had to be scripted for this key press.
    EXPECT_TRUE(sink.Shown().isEmpty());
    w->Table3->Cancel();
    sink.Script({"SI"});
    QTest::keyClick(w->DBGrid2, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CORDEN WHERE NumeroOrden = 12").toInt(), 0);
}

TEST_P(VentanaOrdenes, AnInsertedComponentIsFollowedByTheNextAndDuplicationCopiesTheCurrent)
{
    // Fills the row to be copied with recognisable values, so that the new row can be told from an
    // empty one.
    Ejecutar("UPDATE CORDEN SET Descripcion = 'Tornillo', Cantidad = 4, Tipo = 'Pieza', DescuentoManual = 'NO', NumeroOperacion = 10 WHERE NumeroOrden = 12");
    // The copy reads the current row through the data module.
    ModuloDatos = modulo.get();
    // The global pointer must not outlast the test. The guard also clears it when an ASSERT leaves
    // the function early.
    const auto fin = qScopeGuard([] { ModuloDatos = nullptr; });
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    // The caption of the add item is what carries the mode: once it is set,
    // AgregarConDuplicacionActivo answers true.
    w->Agregar->SetCaption("&Agregar con Duplicación");
    ASSERT_TRUE(w->AgregarConDuplicacionActivo());
    w->Table3->Append();
    // The sequence is not copied but numbered anew, 10 + 10 = 20, while the description and the
    // quantity come from the current row.
    EXPECT_EQ(w->Table3->FieldByName("NumeroSecuencia")->AsInteger(), 20);
    EXPECT_EQ(w->Table3->FieldByName("Descripcion")->AsString().trimmed(), "Tornillo");
    EXPECT_DOUBLE_EQ(w->Table3->FieldByName("Cantidad")->AsFloat(), 4);
    w->Table3->FieldByName("CodigoComponente")->SetValue("P");
    sink.Clear();
    // The result is kept so that the messages explaining a failed post are reported before the
    // ASSERT below ends the test.
    const bool grabada = w->GrabarFila(w->Table3);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    ASSERT_TRUE(grabada);
    QApplication::processEvents();
    // Continuous entry: a new row of the same table at once.
    EXPECT_EQ(w->Table3->State(), dsInsert);
    // Numbering goes on from the row just stored: 20 + 10 = 30.
    EXPECT_EQ(w->Table3->FieldByName("NumeroSecuencia")->AsInteger(), 30);
    w->Table3->Cancel();
    // The original row and the stored copy; the row opened by continuous entry was cancelled and
    // leaves nothing behind.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CORDEN WHERE NumeroOrden = 12").toInt(), 2);
}

TEST_P(VentanaOrdenes, DoubleClickSearchesTheColumnsCode)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    QString buscada, filtrada;
    QVariant respuesta;
    // Takes the place of the search window. It captures by reference, so the loop can change
    // respuesta between two double clicks without installing it again.
    w->Buscar = [&](const QString& tabla, const QString& filtro) {
        buscada = tabla;
        filtrada = filtro;
        return respuesta;
    };
    // elegido is the key of the chosen row and escrito the value expected in the column. For a
    // process the type decides the search: 'Interna' looks in PROCESO, 'Externa' in PROVEEDR. In a
    // key of several parts the last one is written, so {12, 10} puts sequence 10 into the
    // observation.
    const struct
    {
        TRejillaRuta* rejilla;
        TXOQTable* tabla;
        const char* campo;
        const char* tipo; // TipoOperacion set first, when given
        const char* busqueda;
        const char* filtro;
        QVariantList elegido;
        QVariant escrito;
    } casos[] = {
        {w->DBGrid1, w->Table2, "CodigoOperacion", nullptr, "CODIGOOP", "", {"OP1"}, "OP1"},
        {w->DBGrid1, w->Table2, "CodigoProceso", "Interna", "PROCESO", "", {"C1"}, "C1"},
        {w->DBGrid1, w->Table2, "CodigoProceso", "Externa", "PROVEEDR", "", {7}, "7"},
        {w->DBGrid1, w->Table2, "CodigoGama", nullptr, "GCNTROL", "", {"G1"}, "G1"},
        {w->DBGrid1, w->Table2, "CodigoComponente", nullptr, "ARTICULO", "", {"S"}, "S"},
        {w->DBGrid2, w->Table3, "CodigoArticulo", nullptr, "ARTICULO", "", {"S"}, "S"},
        {w->DBGrid2, w->Table3, "CodigoComponente", nullptr, "ARTICULO", "", {"S"}, "S"},
        {w->DBGrid3, w->Table4, "CodigoOperario", nullptr, "OPERARIO", "", {3}, 3},
        {w->DBGridObservaciones, w->Observaciones, "NumeroSecuencia", nullptr, "OORDEN", "NumeroOrden = 12",
         {12, 10}, 10},
    };
    for (const auto& c : casos) {
        const int columna = ColumnaDe(c.rejilla, c.campo);
        ASSERT_GE(columna, 0) << c.campo;
        // The fixture gives the order no observations, so a row has to be opened before its column
        // can be searched.
        if (c.tabla == w->Observaciones)
            c.tabla->Append();
        if (c.tipo) {
            c.tabla->Edit();
            c.tabla->FieldByName("TipoOperacion")->SetValue(c.tipo);
        }
        c.rejilla->SetSelectedIndex(columna);
        buscada.clear();
        // A cancelled search changes nothing; a chosen row writes its key value.
        respuesta = QVariant();
        // Taken after TipoOperacion is set, so that the comparison covers the cancelled search
        // alone.
        const QString antes = c.tabla->FieldByName(c.campo)->AsString();
        w->DBGridDblClick(c.rejilla);
        EXPECT_EQ(buscada, c.busqueda) << c.campo;
        EXPECT_EQ(filtrada, c.filtro) << c.campo;
        EXPECT_EQ(c.tabla->FieldByName(c.campo)->AsString(), antes) << c.campo;
        respuesta = c.elegido;
        w->DBGridDblClick(c.rejilla);
        EXPECT_EQ(c.tabla->FieldByName(c.campo)->AsString().trimmed(), c.escrito.toString()) << c.campo;
        // Drops the edit so that the next case starts from the stored row.
        c.tabla->Cancel();
    }
}

TEST_P(VentanaOrdenes, MemoColumnsOpenTheirEditorWithTheirTitle)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    QString titulo, busqueda, opciones, recibido;
    // Takes the place of the memo editor. texto goes both ways: it arrives with the current text
    // and leaves with the new one, and returning true accepts it.
    w->EditorMemo = [&](const QString& t, const QString& b, const QString& o, QString& texto) {
        titulo = t;
        busqueda = b;
        opciones = o;
        recibido = texto;
        texto = "G1\r\nG2";
        return true;
    };
    // recibido is the text handed to the editor. The warning column arrives with a heading already
    // in it and with the option that puts the cursor at the end; the other columns arrive empty.
    // The 10 in each title is the row's sequence.
    const struct
    {
        TRejillaRuta* rejilla;
        TXOQTable* tabla;
        const char* campo;
        const char* titulo;
        const char* busqueda;
        const char* opciones;
        const char* recibido;
    } casos[] = {
        {w->DBGrid1, w->Table2, "CodigoGama", "Operación 10 - Gamas de Control", "GCNTROL;0", "", ""},
        {w->DBGrid1, w->Table2, "TextoAviso", "Operación 10 - Texto de Aviso", "", "CursorAlFinal",
         "Aviso por Defecto:\r\n\r\n"},
        {w->DBGrid3, w->Table4, "CodigoUtillaje", "Operación 10 - Utillajes", "UTILLAJE;0", "", ""},
        {w->DBGrid3, w->Table4, "DescripcionAmpliada", "Secuencia 10 - Descripción Ampliada", "", "", ""},
    };
    for (const auto& c : casos) {
        c.rejilla->SetSelectedIndex(ColumnaDe(c.rejilla, c.campo));
        w->DBGridEditButtonClick(c.rejilla);
        EXPECT_EQ(titulo, c.titulo) << c.campo;
        EXPECT_EQ(busqueda, c.busqueda) << c.campo;
        EXPECT_EQ(opciones, c.opciones) << c.campo;
        EXPECT_EQ(recibido, c.recibido) << c.campo;
        // The edited text reaches the field with its line break intact.
        EXPECT_EQ(c.tabla->FieldByName(c.campo)->AsString(), "G1\r\nG2") << c.campo;
        c.tabla->Cancel();
    }
    // "Descripción Operación" has a button with no action; components have no editor.
    titulo.clear();
    w->DBGrid1->SetSelectedIndex(ColumnaDe(w->DBGrid1, "Descripcion"));
    w->DBGridEditButtonClick(w->DBGrid1);
    // titulo was emptied before the click and is still empty, so the editor was never called.
    EXPECT_TRUE(titulo.isEmpty());
    w->Observaciones->Append();
    w->Observaciones->FieldByName("NumeroSecuencia")->SetValue(10);
    w->DBGridObservaciones->SetSelectedIndex(ColumnaDe(w->DBGridObservaciones, "Observaciones"));
    w->DBGridEditButtonClick(w->DBGridObservaciones);
    // The title takes the sequence just set in the new row, before that row is posted.
    EXPECT_EQ(titulo, "Secuencia: 10");
    EXPECT_EQ(w->Observaciones->FieldByName("Observaciones")->AsString(), "G1\r\nG2");
    w->Observaciones->Cancel();
}

TEST_P(VentanaOrdenes, PertItemsEditTheFocusedOperationsConditions)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(1);
    w->DBGrid1->setFocus();
    QApplication::processEvents();
    // The popup items work on the grid that has the focus, so the steps below would prove nothing
    // if it were elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), w->DBGrid1);
    // Each step works on the text left by the one before, so their order matters: item 0 puts
    // 'Ant:1', item 2 appends 'Sig:3' after a comma, item 3 empties the text and item 1 starts
    // again with 'Ant:3'.
    const struct
    {
        int item;
        const char* resultado;
    } pasos[] = {{0, "Ant:1"}, {2, "Ant:1,Sig:3"}, {3, ""}, {1, "Ant:3"}};
    for (const auto& p : pasos) {
        w->AsignarOperacionPERTClick(w->ItemsPERT[p.item]);
        EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), p.resultado) << p.item;
    }
    // The test never calls Edit, so the item itself put the operation into edit state.
    EXPECT_EQ(w->Table2->State(), dsEdit);
    w->Table2->Cancel();
    // The components grid takes no condition.
    w->PageControl1->setCurrentIndex(2);
    w->DBGrid2->setFocus();
    QApplication::processEvents();
    w->AsignarOperacionPERTClick(w->ItemsPERT[0]);
    // With the focus on the components neither their table nor any condition is touched: it is
    // still browsing.
    EXPECT_EQ(w->Table3->State(), dsBrowse);
}

TEST_P(VentanaOrdenes, FindsAnOrderByOneOfItsRows)
{
    // The rows of order 5 get sequences of their own, 20 for the operation and 30 for the
    // component, so the number found tells which table was positioned.
    Operacion(5, 20, "P", 20);
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, Cantidad) VALUES (5, 'P', 30, 1)");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QString buscada;
    // The answer is the key of the row found. An operation's key is order and sequence; a
    // component's, below, has the article between the two.
    QVariantList respuesta = {5, 20};
    w->Buscar = [&](const QString& tabla, const QString&) {
        buscada = tabla;
        return QVariant(respuesta);
    };
    w->BuscarOFEnClick(w->BuscarOFEnOperaciones1);
    EXPECT_EQ(buscada, "OORDEN");
    // The window stood on order 12, so finding the row also moved the header to the order that
    // owns it.
    EXPECT_EQ(w->Table1->FieldByName("Numero")->AsInteger(), 5);
    EXPECT_EQ(w->Table2->FieldByName("NumeroSecuencia")->AsInteger(), 20);
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    respuesta = {5, "P", 30};
    w->BuscarOFEnClick(w->BuscarOFEnComponentes1);
    EXPECT_EQ(buscada, "CORDEN");
    EXPECT_EQ(w->Table3->FieldByName("NumeroSecuencia")->AsInteger(), 30);
    EXPECT_EQ(w->PageControl1->currentIndex(), 2);
}

// Gives the text of the first row's cell as it would be painted, which can differ from the field's
// value. The grid must use a TDelegadoMemosGris, as the cast is not checked.
QString Celda(TRejillaRuta* Rejilla, int Columna)
{
    QStyleOptionViewItem opcion;
    const QModelIndex indice = Rejilla->model()->index(0, Columna);
    dynamic_cast<TDelegadoMemosGris*>(Rejilla->itemDelegate())->initStyleOption(&opcion, indice);
    return opcion.text;
}

TEST_P(VentanaOrdenes, CellsShowAutoPricesAndTheStartOfAnObservation)
{
    // 50 + 2 + 198 makes 250 characters. The cell keeps the first 100, that is 50 'a', the two of
    // the line break and 48 'b', then shows the break as one space and adds the dots.
    const QString larga = QString(50, 'a') + "\r\n" + QString(198, 'b');
    Ejecutar("INSERT INTO OBSORDEN (Codigo, NumeroOrden, NumeroSecuencia, Observaciones) VALUES (1, 12, 10, ?)", {larga});
    // The row has a price of its own, 3, but as long as it names a component the cell must say
    // 'Auto' instead.
    Ejecutar("UPDATE CORDEN SET CodigoComponente = 'P', Precio = 3 WHERE NumeroOrden = 12");
    Ejecutar("UPDATE OORDEN SET CodigoGama = ? WHERE NumeroOrden = 12", {QString("G1\r\nG2")});
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    EXPECT_EQ(TfPRODORDE::TextoObservacionCelda(QString(250, 'x')), QString(100, 'x') + " ...");
    EXPECT_EQ(TfPRODORDE::TextoObservacionCelda("corta"), "corta");
    EXPECT_EQ(Celda(w->DBGridObservaciones, ColumnaDe(w->DBGridObservaciones, "Observaciones")),
              QString(50, 'a') + " " + QString(48, 'b') + " ...");
    EXPECT_EQ(Celda(w->DBGrid2, ColumnaDe(w->DBGrid2, "Precio")), "Auto");
    EXPECT_EQ(Celda(w->DBGrid2, ColumnaDe(w->DBGrid2, "Importe")), "Auto");
    // Of a list of several lines the cell shows the first one, followed by dots.
    EXPECT_EQ(Celda(w->DBGrid1, ColumnaDe(w->DBGrid1, "CodigoGama")), "G1...");
    // Without a component the price is its own.
    Ejecutar("UPDATE CORDEN SET CodigoComponente = NULL WHERE NumeroOrden = 12");
    // The update went straight to the database, so the dataset has to read its rows again before
    // the cell can change.
    w->Table3->Refresh();
    EXPECT_EQ(Celda(w->DBGrid2, ColumnaDe(w->DBGrid2, "Precio")).trimmed(), "3");
}

// Tells whether the delegate would paint an icon in the first row's cell. Like Celda, it needs a
// grid with a TDelegadoMemosGris.
bool ConIcono(TRejillaRuta* Rejilla, int Columna)
{
    QStyleOptionViewItem opcion;
    const QModelIndex indice = Rejilla->model()->index(0, Columna);
    dynamic_cast<TDelegadoMemosGris*>(Rejilla->itemDelegate())->initStyleOption(&opcion, indice);
    return opcion.features & QStyleOptionViewItem::HasDecoration;
}

TEST_P(VentanaOrdenes, AltMarksAnOperationWithAlternativesUntilTheLastGoes)
{
    Abrir();
    const int alt = ColumnaDe(w->DBGrid1, "TieneOpAlt");
    ASSERT_EQ(alt, 1);
    EXPECT_EQ(w->DBGrid1->Columns[alt]->Title.Caption, "Alt");
    EXPECT_TRUE(w->DBGrid1->Columns[alt]->ReadOnly);
    // The field and the icon must agree for both orders: 'SI' with an icon for 12, which has an
    // alternative, and empty without one for 5.
    const struct
    {
        int orden;
        const char* marca;
    } casos[] = {{12, "SI"}, {5, ""}};
    for (const auto& c : casos) {
        ASSERT_TRUE(w->Table1->FindKey({c.orden}));
        QApplication::processEvents();
        EXPECT_EQ(w->Table2->FieldByName("TieneOpAlt")->AsString(), c.marca) << c.orden;
        EXPECT_EQ(ConIcono(w->DBGrid1, alt), QString(c.marca) == "SI") << c.orden;
    }
    // Deleting the operation's only alternative takes the mark away at once.
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    sink.Script({"SI"});
    QTest::keyClick(w->DBGrid3, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDALT WHERE NumeroOrden = 12").toInt(), 0);
    // Table2 is not refreshed by the test, so the window updated the mark itself when the
    // alternative was deleted.
    EXPECT_EQ(w->Table2->FieldByName("TieneOpAlt")->AsString(), "");
}

TEST_P(VentanaOrdenes, LabelsBelowTheGridsNameTheCurrentRowsCentreAndOperator)
{
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('C1', 'Torno CNC')");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    // Only the operation gets an operator. The alternative has none, so its label must stay empty
    // and not repeat the operation's 'Ana'.
    Ejecutar("UPDATE OORDEN SET TipoOperacion = 'Interna', CodigoProceso = 'C1', CodigoOperario = 3 WHERE NumeroOrden = 12");
    Ejecutar("UPDATE OORDALT SET TipoOperacion = 'Interna', CodigoProceso = 'C1' WHERE NumeroOrden = 12");
    Abrir();
    // Order 5 comes second on purpose: its labels must drop the values left by order 12 and keep
    // just their prefixes. Its operation names no centre, and it has no alternative to give a
    // sequence.
    const struct
    {
        int orden;
        const char* centro;
        const char* operario;
        const char* secuencia;
    } casos[] = {{12, "Torno CNC", "Ana", "10"}, {5, "", "", ""}};
    for (const auto& c : casos) {
        ASSERT_TRUE(w->Table1->FindKey({c.orden}));
        QApplication::processEvents();
        EXPECT_EQ(w->LabelProcesoOperacion->text(), QString("Centro Proceso: ") + c.centro) << c.orden;
        EXPECT_EQ(w->LabelOperarioOperacion->text(), QString("Operario: ") + c.operario) << c.orden;
        EXPECT_EQ(w->LabelProcesoAlternativa->text(), QString("Centro Proceso: ") + c.centro) << c.orden;
        EXPECT_EQ(w->LabelOperarioAlternativa->text(), "Operario: ") << c.orden;
        EXPECT_EQ(w->LabelSecuenciaAlternativa->text(), QString("N.Secuencia: ") + c.secuencia) << c.orden;
    }
}

TEST_P(VentanaOrdenes, APertTextTooLongIsRefusedAtOnce)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    // Typed in the alternatives grid: the column is kept after the warning.
    w->PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    const int pert = ColumnaDe(w->DBGrid3, "OperacionPERT");
    w->DBGrid3->SetSelectedIndex(pert);
    w->Table4->Edit();
    // The field takes 30 characters, so 31 is the shortest text that must be refused; the 30 set
    // further down must pass.
    w->Table4->FieldByName("OperacionPERT")->SetValue(QString(31, 'x'));
    sink.Clear();
    w->DBGrid3->SetSelectedIndex(pert + 1);
    EXPECT_EQ(w->DBGrid3->SelectedIndex(), pert);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().first().text.startsWith("String or binary data would be truncated."));
    w->Table4->FieldByName("OperacionPERT")->SetValue(QString(30, 'x'));
    sink.Clear();
    w->DBGrid3->SetSelectedIndex(pert + 1);
    EXPECT_EQ(w->DBGrid3->SelectedIndex(), pert + 1);
    EXPECT_TRUE(sink.Shown().isEmpty());
    w->Table4->Cancel();
    // A condition from the popup that would not fit leaves the operation's text as it was.
    w->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    w->DBGrid1->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->DBGrid1);
    w->AsignarOperacionPERTClick(w->ItemsPERT[0]);
    EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), "Ant:1");
    // These 29 characters fit, but one more condition with its comma adds 6 and makes 35, over the
    // limit of 30.
    w->Table2->FieldByName("OperacionPERT")->SetValue("Ant:1,Ant:3,Sig:3,Ant:1,Ant:3");
    sink.Clear();
    w->AsignarOperacionPERTClick(w->ItemsPERT[2]);
    // The refusal leaves the whole previous text in place: nothing is cut to fit and nothing is
    // half added.
    EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), "Ant:1,Ant:3,Sig:3,Ant:1,Ant:3");
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.startsWith("String or binary data would be truncated."));
    w->Table2->Cancel();
}

TEST_P(VentanaOrdenes, AComponentThatIsAnArticlePassesOverItsDescriptionAndPrice)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    const int descripcion = ColumnaDe(w->DBGrid2, "Descripcion");
    const int precio = ColumnaDe(w->DBGrid2, "Precio");
    // Without version control the hidden "Version" is passed over too.
    ASSERT_FALSE(w->DBGrid2->Columns[ColumnaDe(w->DBGrid2, "Version")]->Visible);
    // queda is the column where the selection ends after entering entrada. With component 'P' the
    // description gives way to the quantity, past the hidden version, and the price to the amount.
    // With no component the selection stays where it was put.
    const struct
    {
        const char* componente;
        int entrada;
        int queda;
    } casos[] = {
        {"P", descripcion, ColumnaDe(w->DBGrid2, "Cantidad")},
        {"P", precio, ColumnaDe(w->DBGrid2, "Importe")},
        {"", descripcion, descripcion},
        {"", precio, precio},
    };
    for (const auto& c : casos) {
        Ejecutar("UPDATE CORDEN SET CodigoComponente = ? WHERE NumeroOrden = 12", {QString(c.componente)});
        // The component was changed by SQL, so the dataset must read it again before the grid can
        // decide which columns to pass over.
        w->Table3->Refresh();
        // Starts each case from a neutral column, so that the next line is a real entry into the
        // column under test.
        w->DBGrid2->SetSelectedIndex(ColumnaDe(w->DBGrid2, "NumeroSecuencia"));
        w->DBGrid2->SetSelectedIndex(c.entrada);
        EXPECT_EQ(w->DBGrid2->SelectedIndex(), c.queda) << c.componente << " " << c.entrada;
    }
}

TEST_P(VentanaOrdenes, ComponentColumnsAreCheckedAsTheyAreLeft)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    // aviso is the warning that keeps the column. lleno names a field that the check fills in, and
    // esperado its value: the component 'P' brings its description, and a price of 2.5 with the
    // quantity 4 makes an amount of 10.
    const struct
    {
        const char* campo;
        QVariant valor;
        const char* aviso; // nullptr: the column lets go
        const char* lleno;
        QVariant esperado;
    } casos[] = {
        {"CodigoComponente", "NADA", "¡ No existe el Componente !", nullptr, {}},
        {"CodigoComponente", "P", nullptr, "Descripcion", "P"},
        {"NumeroOperacion", 99, "¡ No existe la Operacion !", nullptr, {}},
        {"NumeroOperacion", 10, nullptr, nullptr, {}},
        {"Tipo", "Otro", "¡ El valor \"Otro\" de la columna \"Tipo\" no es correcto !", nullptr, {}},
        {"DescuentoManual", "SI", nullptr, nullptr, {}},
        // Without a component the amount is quantity × price.
        {"Precio", 2.5, nullptr, "Importe", 10.0},
    };
    // Gives the row valid values, so that each case breaks at most the one column it changes. The
    // quantity 4 is also what the price case multiplies.
    Ejecutar("UPDATE CORDEN SET Cantidad = 4, Tipo = 'Pieza', NumeroOperacion = 10 WHERE NumeroOrden = 12");
    w->Table3->Refresh();
    for (const auto& c : casos) {
        const int columna = ColumnaDe(w->DBGrid2, c.campo);
        w->DBGrid2->SetSelectedIndex(columna);
        w->Table3->Edit();
        w->Table3->FieldByName(c.campo)->SetValue(c.valor);
        sink.Clear();
        // The column is left towards the left: a refused value keeps the selection on columna, an
        // accepted one lands on columna - 1. A case on the grid's first column would therefore not
        // work here.
        w->DBGrid2->SetSelectedIndex(columna - 1);
        EXPECT_EQ(w->DBGrid2->SelectedIndex(), c.aviso ? columna : columna - 1) << c.campo;
        if (c.aviso)
            EXPECT_TRUE(Mostrado(sink, QString::fromUtf8(c.aviso))) << c.campo;
        else
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << c.campo << ": " << qPrintable(e.text);
        if (c.lleno)
            EXPECT_EQ(w->Table3->FieldByName(c.lleno)->AsString().trimmed(), c.esperado.toString()) << c.campo;
        // Each case has to start from the stored row and not from the values typed by the one
        // before.
        w->Table3->Cancel();
        w->DBGrid2->SetSelectedIndex(0);
    }
}

TEST_P(VentanaOrdenes, ReservedLotsAreKeptInTheListEditor)
{
    // The order keeps one lot a line with ';' between article and lot, while the list editor works
    // with '|'. The window converts in both directions, so 'P;L1' must reach the editor as 'P|L1'.
    Ejecutar("UPDATE ORDEN SET NumerosLoteReservados = ? WHERE Numero = 12", {QString("P;L1\r\nS;L9")});
    ModuloDatos = modulo.get();
    // The function captures locals of this test, so it must be taken off the module before they
    // go, and the global pointer with it.
    const auto fin = qScopeGuard([this] {
        modulo->MantenimientoLista = nullptr;
        ModuloDatos = nullptr;
    });
    QString parametros, recibidos, respuesta;
    modulo->MantenimientoLista = [&](const QString& p, const QString& d) {
        parametros = p;
        recibidos = d;
        return respuesta;
    };
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    ASSERT_EQ(w->pbNumerosLoteReservados->text(), "N.Lotes Reservados");
    const struct
    {
        const char* respuesta;
        const char* guardado;
    } casos[] = {
        {"P|L2\r\nQ|L3", "P;L2\r\nQ;L3"}, // edited
        {"P|L2\r\nQ|L3", "P;L2\r\nQ;L3"}, // cancelled: the editor gives the lines back
        {"", ""},                         // emptied
    };
    // Holds what the editor should receive next: first the stored lots in the editor's form, then
    // whatever the previous round gave back. A save that did not reach the order would show up in
    // the following round.
    QString antes = "P|L1\r\nS|L9";
    for (const auto& c : casos) {
        respuesta = c.respuesta;
        w->pbNumerosLoteReservados->click();
        EXPECT_EQ(parametros, "Titulo=Números de Lote Reservados\r\nNumeroCampos=2\r\n"
                              "DefinicionCampos=CodigoArticulo,ftString,30;NumeroLote,ftString,20;\r\n");
        EXPECT_EQ(recibidos, antes) << c.respuesta;
        // The editor only puts the order into edit state; the lots reach the table when the order
        // is confirmed.
        ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
        w->pbConformeClick();
        EXPECT_EQ(TextoValor(Leer("SELECT NumerosLoteReservados FROM ORDEN WHERE Numero = 12")), c.guardado)
            << c.respuesta;
        antes = c.respuesta;
    }
}

TEST_P(VentanaOrdenes, CtrlF5SwitchesTheAddWithDuplication)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    // The mode must start switched off, because each key press below simply reverses it.
    ASSERT_FALSE(w->AgregarConDuplicacionActivo());
    // From a header edit and from a grid alike.
    w->EditDescripcion->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(w->Agregar->Caption(), "&Agregar con Duplicación");
    EXPECT_TRUE(w->AgregarConDuplicacionActivo());
    w->PageControl1->setCurrentIndex(1);
    w->DBGrid1->setFocus();
    QApplication::processEvents();
    // The same key from the operations grid switches back, and the table stays in browse state, so
    // the grid did not take the key for itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(w->Agregar->Caption(), "&Agregar");
    EXPECT_EQ(w->Table2->State(), dsBrowse);
}

// Types into an edit as a user does, over what it holds.
void Teclear(QLineEdit* Edit, const QString& Texto)
{
    // The old text is deleted as a step of its own, because typing an empty Texto sends no keys
    // and would leave the edit as it was.
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    QTest::keyClicks(Edit, Texto);
}

TEST_P(VentanaOrdenes, TheNumberOfANewOrderIsCheckedAsItIsLeft)
{
    Abrir();
    // Qt gives the keyboard focus only inside the active window, and this test depends on focus
    // moving from edit to edit.
    QApplication::setActiveWindow(w.get());
    // 0 and 1000000000 lie just outside the range from 1 to 999999999, 12 is already an order and
    // 40 is free.
    const struct
    {
        const char* numero;
        const char* aviso;
        bool queda; // the focus goes back to the number, the order still new
    } casos[] = {
        {"0", "¡ El valor debe estar entre 1 y 999999999 !", true},
        {"1000000000", "¡ El valor debe estar entre 1 y 999999999 !", true},
        {"12", "¡ Ya existe el registro !", true},
        {"40", nullptr, false},
    };
    for (const auto& c : casos) {
        w->AgregarClick();
        QApplication::processEvents();
        ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        w->EditNumeroOrden->setFocus();
        QApplication::processEvents();
        Teclear(w->EditNumeroOrden, c.numero);
        sink.Clear();
        // Moving the focus is what sets off the check; nothing else is called.
        w->EditDescripcion->setFocus();
        QApplication::processEvents();
        // A second round, so that a focus change queued while the first one ran is handled before
        // the focus is read.
        QApplication::processEvents();
        if (c.aviso)
            EXPECT_TRUE(Mostrado(sink, QString::fromUtf8(c.aviso))) << c.numero;
        else
            EXPECT_TRUE(sink.Shown().isEmpty()) << c.numero;
        EXPECT_EQ(QApplication::focusWidget() == w->EditNumeroOrden, c.queda) << c.numero;
        // Refused or accepted, the number alone never ends the insertion; the order is still new
        // until it is confirmed or cancelled.
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion) << c.numero;
        w->pbCancelarClick();
    }
    // No number, or the way to the cancel button, drops the new order.
    for (QWidget* destino : {static_cast<QWidget*>(w->EditDescripcion), static_cast<QWidget*>(w->pbCancelar)}) {
        w->AgregarClick();
        QApplication::processEvents();
        w->EditNumeroOrden->setFocus();
        QApplication::processEvents();
        // On the way to the cancel button the number is a good one, 41, so it is the destination
        // that drops the order. Towards the description it is the empty number that does.
        Teclear(w->EditNumeroOrden, destino == w->pbCancelar ? "41" : "");
        sink.Clear();
        destino->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
        EXPECT_TRUE(sink.Shown().isEmpty());
    }
    // Towards the confirm button nothing is asked: the post refuses the number that exists.
    w->AgregarClick();
    QApplication::processEvents();
    w->EditNumeroOrden->setFocus();
    QApplication::processEvents();
    Teclear(w->EditNumeroOrden, "12");
    sink.Clear();
    w->pbConforme->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The article is filled in so that the number 12, already taken, is left as the reason for the
    // refusal.
    w->Table1->FieldByName("CodigoArticulo")->SetValue("P");
    w->pbConformeClick();
    EXPECT_TRUE(Mostrado(sink, "¡ El registro no ha sido grabado !"));
    w->pbCancelarClick();
    // Only the two orders of the fixture: none of the numbers tried above was stored.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDEN").toInt(), 2);
}

TEST_P(VentanaOrdenes, CopiedToAnotherCompanyWithItsOperationsAndComponents)
{
    const QString otra = EmpresaDestinoCopia({"ORDEN", "OORDEN", "CORDEN", "OORDALT"});
    ModuloDatos = modulo.get();
    // Clears the global pointer on every way out, the ASSERTs included.
    const auto fin = qScopeGuard([] { ModuloDatos = nullptr; });
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    TfGENECOPI copia;
    // On failure the copy's own report is printed with the assertion.
    ASSERT_TRUE(copia.CopiarAEmpresas(w->Table1, w->TablasLineasCopia(), {2}, "Agregar", false))
        << qPrintable(copia.Informe);
    // Both orders are copied, not just the one shown: two headers, two operations and the single
    // component of order 12. The target has the alternatives table as well, but it stays empty, as
    // those rows are not copied.
    const struct
    {
        const char* tabla;
        int filas;
    } casos[] = {{"ORDEN", 2}, {"OORDEN", 2}, {"CORDEN", 1}, {"OORDALT", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo." + c.tabla).toInt(), c.filas) << c.tabla;
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.OORDEN WHERE NumeroOrden = 12").toInt(), 1);
}

TEST_P(VentanaOrdenes, TheTypeListOffersEveryTypeTheOrdersHave)
{
    Ejecutar("UPDATE ORDEN SET TipoOrden = 'Serie' WHERE Numero = 5");
    Abrir();
    // Reads the list from the widget at each call, so the same function serves before and after
    // the change.
    const auto tipos = [this] {
        QStringList t;
        for (int i = 0; i < w->EditTipoOrden->count(); ++i)
            t << w->EditTipoOrden->itemText(i);
        return t;
    };
    // Order 12 has no type yet and must not add an empty entry.
    EXPECT_EQ(tipos(), QStringList{"Serie"});
    ASSERT_TRUE(w->Table1->FindKey({12}));
    w->Table1->Edit();
    w->Table1->FieldByName("TipoOrden")->SetValue("Muestra");
    w->pbConformeClick();
    // Posting the order brings its new type into the list without opening the window again, and
    // ahead of 'Serie', though it was added later.
    EXPECT_EQ(tipos(), (QStringList{"Muestra", "Serie"}));
    EXPECT_EQ(w->EditTipoOrden->currentText(), "Muestra");
}

// A stand-in for the enquiries the order window opens by class name: what it was given and
// which of its options were set when it was applied.
class ConsultaPrueba : public TForm
{
    Q_OBJECT
public:
    // The check boxes carry the object names of the options that the real enquiries offer to the
    // order window, and all start unchecked. What is checked later was therefore set by the
    // window.
    explicit ConsultaPrueba(QWidget* parent = nullptr)
        : TForm(parent)
    {
        // Keeps the object alive if it is closed, so that a test can still read it; the tests
        // delete it through Ultima.
        setAttribute(Qt::WA_DeleteOnClose, false);
        for (const char* n : {"pbEtiqueta3_OrdenesCerradas", "PorFechaEntrega", "Previstos", "Pendientes", "Terminados",
                              "Anulados"})
            (new QCheckBox(this))->setObjectName(QString::fromLatin1(n));
        // The order window creates the enquiry itself, so this static pointer is how a test gets
        // hold of it.
        Ultima = this;
    }
    ~ConsultaPrueba() override
    {
        // Destroying an older enquiry must not lose the newer one that Ultima already points to.
        if (Ultima == this)
            Ultima = nullptr;
    }
    // Both ways of applying take a copy of the options at that moment, so those set afterwards
    // appear in Marcadas but not in Aplicada. Being invokable, they can be called by name through
    // Qt's meta-object.
    Q_INVOKABLE void AplicarRango() { Aplicada = Marcadas(); }
    Q_INVOKABLE void pbAplicarClick(QObject* = nullptr) { Aplicada = Marcadas(); }
    QStringList Marcadas() const
    {
        QStringList m;
        for (const QCheckBox* c : findChildren<QCheckBox*>())
            if (c->isChecked())
                m << c->objectName();
        return m;
    }
    // Empty until the enquiry is applied, which keeps 'never applied' apart from 'applied with no
    // option set'.
    std::optional<QStringList> Aplicada;
    static inline ConsultaPrueba* Ultima = nullptr;
};

// The print button opens the order-documents listing preset to the order on screen, under the
// names the listing reads.
TEST_P(VentanaOrdenes, PrintOpensTheDocumentsListingOnTheOrder)
{
    const auto fin = qScopeGuard([] {
        TRegistroClases::Instance().Eliminar("TfPRODLDOF");
        delete ConsultaPrueba::Ultima;
    });
    RegistrarClaseVentana<ConsultaPrueba>("TfPRODLDOF");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    ASSERT_TRUE(w->pbImprimir->isEnabled());
    w->pbImprimirClick(nullptr);
    ASSERT_NE(ConsultaPrueba::Ultima, nullptr);
    // ConsultaPrueba declares no such property, so the value exists only if the window set it
    // under exactly this name. Equal ends narrow the listing to the one order.
    EXPECT_EQ(ConsultaPrueba::Ultima->property("DesdeNumeroOrden").toInt(), 12);
    EXPECT_EQ(ConsultaPrueba::Ultima->property("HastaNumeroOrden").toInt(), 12);
}

TEST_P(VentanaOrdenes, EnquiriesOpenOnTheOrderAndApplied)
{
    const auto fin = qScopeGuard([] {
        TRegistroClases::Instance().Eliminar("TfPRODOFOP");
        TRegistroClases::Instance().Eliminar("TfPEDIDPED");
        delete ConsultaPrueba::Ultima;
    });
    RegistrarClaseVentana<ConsultaPrueba>("TfPRODOFOP");
    RegistrarClaseVentana<ConsultaPrueba>("TfPEDIDPED");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    const QString z30(30, 'z'), z8(8, 'z');
    // aplicada and marcadas differ when options are set after applying. The operations enquiry has
    // its option beforehand; the customer orders enquiry is applied with none and then gets all
    // five.
    const struct
    {
        const char* consulta;
        QStringList aplicada; // the options set when it was applied
        QStringList marcadas; // at the end
    } casos[] = {
        {"Operaciones en Curso", {"pbEtiqueta3_OrdenesCerradas"}, {"pbEtiqueta3_OrdenesCerradas"}},
        {"Consulta de Detalle de Pedidos de Cliente",
         {},
         {"PorFechaEntrega", "Previstos", "Pendientes", "Terminados", "Anulados"}},
    };
    for (const auto& c : casos) {
        // Deleting the previous enquiry sets Ultima to null, so a pointer found after the click
        // belongs to a window opened by that click.
        delete ConsultaPrueba::Ultima;
        w->cbAccesoConsultas->setCurrentText(c.consulta);
        w->pbIrAConsultaClick();
        ConsultaPrueba* consulta = ConsultaPrueba::Ultima;
        ASSERT_NE(consulta, nullptr) << c.consulta;
        // Checks that the enquiry was applied at all, and makes reading the optional below valid.
        ASSERT_TRUE(consulta->Aplicada) << c.consulta;
        EXPECT_EQ(*consulta->Aplicada, c.aplicada) << c.consulta;
        EXPECT_EQ(consulta->Marcadas(), c.marcadas) << c.consulta;
    }
    // The last case of the loop left the customer orders enquiry in Ultima, so these limits are
    // the ones it received.
    EXPECT_EQ(ConsultaPrueba::Ultima->property("DesdeOrden").toInt(), 12);
    EXPECT_EQ(ConsultaPrueba::Ultima->property("HastaOrden").toInt(), 12);
    // The operations enquiry of the first case is gone, so it is opened again to read the
    // preselection it was given.
    delete ConsultaPrueba::Ultima;
    w->cbAccesoConsultas->setCurrentText("Operaciones en Curso");
    w->pbIrAConsultaClick();
    ASSERT_NE(ConsultaPrueba::Ultima, nullptr);
    // The first line repeats the order in its four places. The other two alternate an empty value
    // with a run of 'z', 30 long in the second line and 8 in the third.
    EXPECT_EQ(ConsultaPrueba::Ultima->property("ListaPreseleccion").toString(),
              "12|12|12|12\r\n|" + z30 + "||" + z30 + "\r\n|" + z8 + "||" + z8);
}


// The order's parts as the shop floor reported them: an operation of 0.5 h a piece planned.
class VentanaOrdenesPartes : public VentanaOrdenes
{
protected:
    void SetUp() override
    {
        VentanaOrdenes::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARTE", "TIPDEFCT", "INCIDENC"})
            Tabla(QString::fromLatin1(t));
        // With half an hour planned for each piece, the expected rate is 1 / 0.5 = 2 pieces an
        // hour, against which the reported parts are measured.
        Ejecutar("UPDATE OORDEN SET TipoOperacion = 'Interna', UnidadTiempo = 'Horas', TiempoEjecucionPrev = 0.5, "
                 "CodigoProceso = 'C1' WHERE NumeroOrden = 12");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana')");
        // Date and time are separate columns, both holding a full date and time: Fecha has
        // midnight as its time, and Hora carries a fixed base day that is not meant to be shown.
        // Each part reports 3 finished pieces on operation 10.
        const auto parte = [this](int operario, int hora, int orden, double tiempo, double tarifa) {
            Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                     "CodigoProceso, CantidadTerminada, TiempoEjecucion, Tarifa, GradoAvance, PiezasContables) "
                     "VALUES (?, ?, ?, 0, ?, 10, 'C1', 3, ?, ?, '2', 'SI')",
                     {operario, QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
                      QDateTime(QDate(1899, 12, 30), QTime(hora, 0)), orden, tiempo, tarifa});
        };
        // Two hours at a rate of 10 for order 12. This is the part behind the performance figures
        // and the cost in the summary.
        parte(1, 8, 12, 2, 10);
        parte(0, 9, 12, 0, 0); // an external part is the order's too
        // Belongs to order 5, so a list that did not filter by order would show three rows for
        // order 12.
        parte(1, 10, 5, 1, 0);
        Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad) "
                 "VALUES (12, 'P', 1, 'M1', 2)");
    }
};

TEST_P(VentanaOrdenesPartes, PartTabsShowTheOrdersPartsAndANewOrderNone)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    ASSERT_EQ(w->DBGridPartesTrabajo->rowCount(), 2);
    EXPECT_EQ(w->DBGridPartesTrabajo->item(0, 0)->text(), "1");
    EXPECT_EQ(w->DBGridPartesTrabajo->item(0, 1)->text(), "02/03/2026");
    EXPECT_EQ(w->DBGridPartesTrabajo->item(0, 2)->text(), "08:00:00");
    EXPECT_EQ(w->DBGridPartesTrabajo->item(1, 0)->text(), "0");
    // 0.5 h a piece planned is 2 an hour; 3 pieces in 2 h are 1.5 an hour, 75 %.
    w->DBGridPartesTrabajo->setCurrentCell(0, 0);
    EXPECT_EQ(w->EditsParteTrabajo.value("PHoraPrevista")->text(), "2");
    // 3 / 2 = 1.5, shown with a decimal comma.
    EXPECT_EQ(w->EditsParteTrabajo.value("PHoraReal")->text(), "1,5");
    EXPECT_EQ(w->EditsParteTrabajo.value("Rendimiento")->text(), "75");
    EXPECT_EQ(w->EditsParteTrabajo.value("NombreOperario")->text(), "Ana");
    EXPECT_EQ(w->EditsParteTrabajo.value("CodigoArticulo")->text(), "P");
    ASSERT_EQ(w->DBGridPartesMateriales->rowCount(), 1);
    EXPECT_EQ(w->DBGridPartesMateriales->item(0, 2)->text(), "M1");
    // Another order shows its own; a new one shows none.
    ASSERT_TRUE(w->Table1->FindKey({5}));
    QApplication::processEvents();
    EXPECT_EQ(w->DBGridPartesTrabajo->rowCount(), 1);
    EXPECT_EQ(w->DBGridPartesMateriales->rowCount(), 0);
    // The new order has no parts of its own, so what the previous order showed has to disappear
    // from both grids.
    w->Table1->Append();
    QApplication::processEvents();
    w->RefrescarPartes();
    EXPECT_EQ(w->DBGridPartesTrabajo->rowCount(), 0);
    EXPECT_EQ(w->DBGridPartesMateriales->rowCount(), 0);
    w->Table1->Cancel();
    // Moving between orders and opening a new one must not raise any message.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenesPartes, TheSummaryPaintsNegativeDeviationsRed)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    // Nothing is computed while the summary is not shown.
    EXPECT_EQ(w->EditsResumen.value("TotalR")->text(), "");
    w->PageControl1->setCurrentWidget(w->PaginaResumen());
    QApplication::processEvents();
    int negativas = 0;
    for (auto i = w->EditsResumen.cbegin(); i != w->EditsResumen.cend(); ++i) {
        const bool negativa = i.value()->text().startsWith('-');
        negativas += negativa;
        // Checks both directions: a negative figure must be red, and any other must not be.
        EXPECT_EQ(i.value()->palette().color(QPalette::Text) == QColor(Qt::red), negativa) << qPrintable(i.key());
    }
    // 2 h at 10 an hour against nothing planned: the execution and the total cost more than planned.
    EXPECT_TRUE(w->EditsResumen.value("EjecucionD")->text().startsWith('-'));
    EXPECT_TRUE(w->EditsResumen.value("TotalD")->text().startsWith('-'));
    // Without this the loop above would also pass if no figure were negative.
    EXPECT_GE(negativas, 2);
    // A zero shows nothing.
    EXPECT_EQ(w->EditsResumen.value("DirectosT")->text(), "");
}

TEST_P(VentanaOrdenesPartes, AccessOpensTheEntryOfTheTabsPartsOnTheOrder)
{
    // The entry windows have to be registered before the access button can open them.
    RegistrarMaestrosProduccion();
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    EXPECT_FALSE(w->pbAccederA_IntroduccionPartes->isEnabled());
    // The order window gives no pointer to what it opens, so it is looked up among the top-level
    // widgets. The argument is a null pointer used only for its type. The first match is returned,
    // or null when there is none.
    const auto abierta = [](auto* tipo) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<decltype(tipo)>(v))
                return f;
        return decltype(tipo)(nullptr);
    };
    w->PageControl1->setCurrentWidget(w->PaginaPartesTrabajo());
    ASSERT_TRUE(w->pbAccederA_IntroduccionPartes->isEnabled());
    w->pbAccederA_IntroduccionPartes->click();
    // The unique_ptr takes over the window found, so the reset below destroys it before the next
    // one is looked for.
    std::unique_ptr<TfPRODTRAB> trabajo(abierta(static_cast<TfPRODTRAB*>(nullptr)));
    ASSERT_TRUE(trabajo);
    EXPECT_EQ(trabajo->NumeroOrden(), 12);
    // Only the parts with an operator are the entry's.
    EXPECT_EQ(trabajo->DBGrid1->rowCount(), 1);
    trabajo.reset();
    w->PageControl1->setCurrentWidget(w->PaginaPartesMateriales());
    w->pbAccederA_IntroduccionPartes->click();
    // The same button opens another window here, as the tab shown decides which kind of entry it
    // leads to.
    std::unique_ptr<TfPRODPMAT> materiales(abierta(static_cast<TfPRODPMAT*>(nullptr)));
    ASSERT_TRUE(materiales);
    EXPECT_EQ(materiales->NumeroOrden(), 12);
    EXPECT_EQ(materiales->EditNumeroOrden->count(), 1);
    EXPECT_EQ(materiales->CodigoComponente(), "P");
    // The one PARTMAT row prepared for component 'P' is already loaded, so the entry opened on the
    // order's existing data.
    EXPECT_EQ(materiales->Lineas().size(), 1);
    materiales.reset();
    w->PageControl1->setCurrentIndex(0);
    // Back on the header, which has no parts of its own, the button is disabled again.
    EXPECT_FALSE(w->pbAccederA_IntroduccionPartes->isEnabled());
}

} // namespace

// A TEST_P case runs only for the parameters its own fixture is instantiated with. The derived
// fixture does not inherit them, so each of the three needs its line.
INSTANTIATE_FOR_ENGINES(VentanaOrdenesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOrdenes);
INSTANTIATE_FOR_ENGINES(VentanaOrdenesPartes);

#include "TfPRODORDETest.moc"

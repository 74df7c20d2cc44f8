// The routing master driven as a real widget on both engines: opened by class name on a company
// without its tables, preset by the order windows' article, a new routing and continuous entry
// of its operations, the key typed twice, the tab held while a row is typed, the popup's items,
// the warehouse edition, the "Alt" mark and a discontinued routing's situation, the search of a
// routing by operation and component, a time left twice converted once, the deletion of a
// routing with everything it holds, and the statements a routing shown costs.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TRejillaRuta.h"
#include "production/masters/windows/TfPRODEOPA.h"
#include "production/masters/windows/TfPRODRUTA.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

namespace
{

// The comparison is exact, blanks included: "1 Registros Actualizados " is found only with its
// final space. Clear the sink before the action, or an older message may answer.
bool MostradoEn(const THeadlessMessageSink& sink, const QString& texto)
{
    for (const auto& e : sink.Shown())
        if (e.text == texto)
            return true;
    return false;
}

// A company whose routing tables nobody made: the window makes them.
class VentanaRutasEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaRutasEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    // The program's definitions, as beside the program (the areas' files among them).
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    // Asked before the creation, so a missing registration is told apart from a window that fails
    // to open.
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPRODRUTA"));
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODRUTA", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Maestro de Rutas");
    // The window's name is its class name without the leading T.
    EXPECT_EQ(w->Name(), "fPRODRUTA");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // Opening this one window must leave all four tables made, those of the operations, components
    // and alternatives as well as the routing's own.
    for (const char* t : {"RUTA", "OPERCION", "COMPONEN", "OPERALT"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(QString::fromLatin1(t))) << t;
}

// Articles, one work centre and one supplier, but no routing: each test writes the routings it
// needs and then calls Abrir, so the window finds them when it opens.
class VentanaRutas : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        // The base SetUp may skip or fail, and that ends only its own call; going on would write
        // to a company that is not ready.
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"P", "S", "C1"})
            Articulo(QString::fromLatin1(a));
        // An alternative code for P, which the new-routing test types in place of the real one.
        Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-P' WHERE Codigo = 'P'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('CNC', 'Torno CNC')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        RegistrarMaestrosProduccion();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down the data its tables are open
        // on.
        w.reset();
        RutaProduccionTest::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODRUTA>();
        w->show();
        // Without an active window setFocus would not show in QApplication::focusWidget, which the
        // popup and PERT tests assert before they go on.
        w->activateWindow();
        QApplication::processEvents();
    }
    void Procesar() { QApplication::processEvents(); }
    // Looks the column up by field name, so the tests do not depend on the order of the columns.
    // It gives -1 when no column has the field.
    int Columna(TRejillaRuta* g, const char* campo)
    {
        for (int i = 0; i < g->Columns.Count(); ++i)
            if (g->Columns[i]->FieldName == QLatin1String(campo))
                return i;
        return -1;
    }
    std::unique_ptr<TfPRODRUTA> w;
};

TEST_P(VentanaRutas, PresetByTheArticleOfTheOrderWindows)
{
    Ruta("P", "");
    Ruta("S", "R1");
    Abrir();
    EXPECT_EQ(w->RutaActual().CodigoArticulo, "P");
    // Callers set the article as a Qt property by name and need not know the class. Setting it
    // moves the window to that article's routing, here S with its route R1.
    w->setProperty("CodigoArticulo", "S");
    EXPECT_EQ(w->RutaActual().CodigoArticulo, "S");
    EXPECT_EQ(w->RutaActual().CodigoRuta, "R1");
}

TEST_P(VentanaRutas, NewRoutingThenOperationsOneAfterAnother)
{
    Ruta("P", "");
    Abrir();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(w->EditCodigoArticulo->ReadOnly());
    EXPECT_EQ(w->Table1->FieldByName("Situacion")->AsString(), "En Vigor");
    w->Table1->FieldByName("CodigoArticulo")->SetValue("ALT-P");
    // Leaving the article changes an alternative code into the article's own: "ALT-P" becomes "P"
    // in the row.
    EXPECT_TRUE(w->CampoClaveP1Exit());
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "P");
    // The standard routing of P exists.
    w->Table1->FieldByName("CodigoRuta")->SetValue("");
    // The edits are filled along with the fields, as typing would leave them, before the key is
    // checked.
    w->EditCodigoRuta->setText("");
    w->EditCodigoArticulo->setText("P");
    sink.Clear();
    // The key is refused when it is left and not when the row is posted, so the user learns of it
    // before typing the rest.
    EXPECT_FALSE(w->CampoClaveExit());
    EXPECT_TRUE(MostradoEn(sink, "¡ Ya existe el registro !"));
    w->Table1->FieldByName("CodigoRuta")->SetValue("B");
    w->EditCodigoRuta->setText("B");
    ASSERT_TRUE(w->CampoClaveExit());
    // Entering the operations grid posts the new header first, since operations need a stored
    // routing to hang from. That is why the state is back to Consulta and the key is read-only.
    ASSERT_TRUE(w->DBGridEnter(w->DBGrid1));
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Cuenta("RUTA", "CodigoArticulo = 'P' AND CodigoRuta = 'B'"), 1);
    EXPECT_TRUE(w->EditCodigoArticulo->ReadOnly());
    // Continuous entry: each posted operation offers the next, one above the highest.
    w->Table2->Append();
    // The first turn takes the row from Append; the second finds the row that GrabarFila left
    // open. Events are processed after each post, before the state of the next row is looked at.
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(w->Table2->State(), dsInsert);
        EXPECT_EQ(w->Table2->FieldByName("NumeroOperacion")->AsInteger(), n);
        w->Table2->FieldByName("CodigoProceso")->SetValue("CNC");
        ASSERT_TRUE(w->GrabarFila(w->Table2)) << n;
        Procesar();
    }
    // Only the posted rows are in the table; the third operation exists just in the grid.
    EXPECT_EQ(Numeros("OPERCION", "NumeroOperacion", "P", "B"), "1,2");
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("NumeroOperacion")->AsInteger(), 3);
    // The tab stays while a row is typed.
    sink.Clear();
    w->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(MostradoEn(sink, "¡Debe terminar la edición antes de cambiar de carpeta!"));
    // The change of tab is undone after the message, so the row being typed stays in view.
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    // Drops the offered third row. Until it is gone the tab cannot be changed.
    w->pbCancelarClick();
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    // A component in this routing takes its first operation.
    w->PageControl1->setCurrentIndex(1);
    w->Table3->Append();
    EXPECT_EQ(w->Table3->FieldByName("NumeroOperacion")->AsInteger(), 1);
    // Numbering of components starts at 10, unlike that of operations, which starts at 1.
    EXPECT_EQ(w->Table3->FieldByName("NumeroSecuencia")->AsInteger(), 10);
    w->pbCancelarClick();
}

TEST_P(VentanaRutas, AStandardRoutingIsStoredWithTheEmptyRoute)
{
    Abrir();
    w->AgregarClick();
    w->Table1->FieldByName("CodigoArticulo")->SetValue("S");
    w->EditCodigoArticulo->setText("S");
    // No route is typed in this test, so both key checks and the post must accept it untouched.
    ASSERT_TRUE(w->CampoClaveP1Exit());
    ASSERT_TRUE(w->CampoClaveExit());
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // In SQL a comparison with = never matches NULL, so this count also shows that the route was
    // stored as a value.
    EXPECT_EQ(Cuenta("RUTA", "CodigoArticulo = 'S' AND CodigoRuta = ''"), 1);
    // Its operations are found under it.
    w->Table2->Append();
    w->Table2->FieldByName("CodigoProceso")->SetValue("CNC");
    ASSERT_TRUE(w->GrabarFila(w->Table2));
    EXPECT_EQ(Cuenta("OPERCION", "CodigoArticulo = 'S' AND CodigoRuta = ''"), 1);
    Procesar();
    // Cancels the next operation that continuous entry offered; the one already posted must still
    // be listed.
    w->pbCancelarClick();
    EXPECT_EQ(w->Table2->IsEmpty(), false);
}

TEST_P(VentanaRutas, HeaderSearchesAndTheGeneralUpdateOfAComponentsRoute)
{
    Ruta("P", "");
    Ruta("S", "R1");
    Ruta("S", "R2");
    // Two routings, P's and C1's, use S by its route R1. The general update at the end must reach
    // the one that is not on screen.
    Componente("P", "", 10, "S", 0, "Conjunto", "R1");
    Componente("C1", "", 10, "S", 0, "Conjunto", "R1");
    Abrir();
    // The route search of a new routing fills only the route code.
    w->Buscar = [](const QString& tabla, const QString&) {
        return tabla == "RUTA" ? QVariant(QVariantList{"S", "R2"}) : QVariant(QVariantList{"C1"});
    };
    w->BuscarDatosDBEdit(w->EditCodigoRuta);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta); // not while browsing
    w->AgregarClick();
    w->BuscarDatosDBEdit(w->EditCodigoArticulo);
    // The answer holds S and R2, but the article stays C1: only the route is taken from it.
    w->BuscarDatosDBEdit(w->EditCodigoRuta);
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "C1");
    EXPECT_EQ(w->Table1->FieldByName("CodigoRuta")->AsString(), "R2");
    w->pbCancelarClick();
    // A component's route changed and answered "SI": every routing that uses it takes it.
    ASSERT_TRUE(w->Table1->Locate("CodigoArticulo;CodigoRuta", QVariantList{"P", ""}));
    w->PageControl1->setCurrentIndex(1);
    w->Table3->Edit();
    w->Table3->FieldByName("CodigoRutaComponente")->SetValue("R2");
    sink.Clear();
    sink.Script({"SI"});
    // GrabarFila posts the row and then asks whether the other routings take the new route; the
    // scripted "SI" answers that question.
    ASSERT_TRUE(w->GrabarFila(w->Table3));
    // The row just posted has it already: one row changed.
    EXPECT_TRUE(MostradoEn(sink, "1 Registros Actualizados "));
    // The row edited here and C1's, which the update changed.
    EXPECT_EQ(Cuenta("COMPONEN", "CodigoRutaComponente = 'R2'"), 2);
}

TEST_P(VentanaRutas, PopupItemsFollowTheGridAndTheOperation)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    Operacion("P", "", 2);
    // Operation 2 becomes external, with a supplier's code where an internal one has its work
    // centre. This is what enables the specification item.
    Ejecutar("UPDATE OPERCION SET TipoOperacion = 'Externa', CodigoProceso = '7' WHERE NumeroOperacion = 2");
    Abrir();
    // Runs the popup's own preparation and writes the state of its items as text: one P for each
    // PERT item, then E for the specification and V for pasting operations, with a dash for a
    // disabled item. "PPPE-" is an external operation with nothing copied yet.
    const auto items = [&] {
        w->PopupMenu1Popup();
        QString t;
        for (TMenuItem* m : w->ItemsPERT)
            t += m->Enabled() ? "P" : "-";
        t += w->GenerarEspecificacionProveedorOperacion1->Enabled() ? "E" : "-";
        t += w->PegarOperaciones1->Enabled() ? "V" : "-";
        return t;
    };
    w->DBGrid1->setFocus();
    Procesar();
    // The popup goes by the focused grid, so without the focus the strings below would mean
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), w->DBGrid1);
    EXPECT_EQ(items(), "PPP--");
    ASSERT_TRUE(w->Table2->Locate("NumeroOperacion", 2));
    EXPECT_EQ(items(), "PPPE-");
    w->CopiarOperacionesyComponentes1Click();
    EXPECT_EQ(items(), "PPPEV");
    w->PageControl1->setCurrentIndex(1);
    w->DBGrid2->setFocus();
    Procesar();
    // On the components grid the marks and the specification are off, but what was copied can
    // still be pasted.
    EXPECT_EQ(items(), "----V");
}

TEST_P(VentanaRutas, WarehouseEditionKeepsBillsOfMaterialsOnly)
{
    Ruta("P", "");
    // The edition is told by the executable's name, which must be set before the window opens. It
    // is cleared right afterwards, so later tests get the full program.
    ConfiguracionInicio().Ejecutable = QStringLiteral("VORBAWIN.EXE");
    Abrir();
    ConfiguracionInicio().Ejecutable.clear();
    EXPECT_FALSE(w->PageControl1->isTabVisible(0));
    EXPECT_FALSE(w->PageControl1->isTabVisible(2));
    EXPECT_TRUE(w->PageControl1->isTabVisible(1));
    // Operations and components are copied together, yet only the components can be pasted: the
    // operations tab is hidden here, and pasted operations could not be seen.
    w->CopiarOperacionesyComponentes1Click();
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->PegarOperaciones1->Enabled());
    EXPECT_FALSE(w->PegarOperacionesyComponentes1->Enabled());
    EXPECT_TRUE(w->PegarComponentes1->Enabled());
}

TEST_P(VentanaRutas, AltMarkAndDiscontinuedSituationInRed)
{
    Ruta("P", "", "Discontinuada");
    Ruta("S", "");
    Operacion("P", "", 1);
    Operacion("P", "", 2);
    Ejecutar("UPDATE OPERCION SET CodigoProceso = 'CNC'");
    // Operation 2 has an alternative and operation 1 has none, so the mark must differ between the
    // two rows.
    Alternativa("P", "", 2, 1);
    Abrir();
    EXPECT_EQ(w->EditSituacion->palette().color(QPalette::Text), QColor(Qt::red));
    ASSERT_TRUE(w->Table2->Locate("NumeroOperacion", 2));
    EXPECT_EQ(w->Table2->FieldByName("TieneOpAlt")->AsString(), "SI");
    // The label shows the work centre's description, looked up from the code CNC in the row.
    EXPECT_EQ(w->LabelProcesoOperacion->text(), "Centro Proceso: Torno CNC");
    EXPECT_EQ(w->LabelNumeroOperacion->text(), "Número Operación: 2");
    ASSERT_TRUE(w->Table2->Locate("NumeroOperacion", 1));
    EXPECT_EQ(w->Table2->FieldByName("TieneOpAlt")->AsString(), "");
    // A memo cell shows its first line, with "..." when more lines follow; a text of one line is
    // left as it is.
    EXPECT_EQ(TRejillaRuta::TextoMemoCelda("G1\r\nG2"), "G1...");
    EXPECT_EQ(TRejillaRuta::TextoMemoCelda("G1"), "G1");
    w->setProperty("CodigoArticulo", "S");
    // The red must go when another routing is shown, not stay from the previous one.
    EXPECT_NE(w->EditSituacion->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_P(VentanaRutas, FindsARoutingByOperationAndByComponent)
{
    Ruta("P", "");
    Ruta("S", "R1");
    Operacion("S", "R1", 1);
    Operacion("S", "R1", 2);
    Componente("S", "R1", 10, "C1");
    Componente("S", "R1", 20, "P");
    Abrir();
    QString buscada;
    // Captured by reference, so the second search gets a new answer without replacing the
    // function. The values are the key of the row: article, route and number.
    QVariantList respuesta = {"S", "R1", 2};
    w->Buscar = [&](const QString& tabla, const QString&) {
        buscada = tabla;
        return QVariant(respuesta);
    };
    // The menu item passed in decides which table is searched, OPERCION here and COMPONEN below.
    // The window then moves to the routing and, inside it, to the row found.
    w->BuscarRutaEnClick(w->BuscarRutaEnOperaciones1);
    EXPECT_EQ(buscada, "OPERCION");
    EXPECT_EQ(w->RutaActual().CodigoArticulo, "S");
    EXPECT_EQ(w->Table2->FieldByName("NumeroOperacion")->AsInteger(), 2);
    respuesta = {"S", "R1", 20};
    w->BuscarRutaEnClick(w->BuscarRutaEnComponentes1);
    EXPECT_EQ(buscada, "COMPONEN");
    EXPECT_EQ(w->Table3->FieldByName("NumeroSecuencia")->AsInteger(), 20);
    // A component found brings its tab to the front, so the row is in view.
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
}

TEST_P(VentanaRutas, ATimeLeftTwiceIsConvertedOnce)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    // The unit is set before the window opens. Times are typed in minutes and kept in hours.
    ParametroProduccion("UnidadMedidaTiempo", "Minutos");
    Abrir();
    const int c = Columna(w->DBGrid1, "TiempoPreparacionPrev");
    w->DBGrid1->SetSelectedIndex(c);
    // Entering the column comes first, so that leaving it can tell whether the value was changed.
    w->DBGridColEnter(w->DBGrid1, c);
    w->Table2->Edit();
    w->Table2->FieldByName("TiempoPreparacionPrev")->SetValue(90);
    ASSERT_TRUE(w->DBGridColExit(w->DBGrid1, c));
    // 90 minutes / 60 = 1.5 hours.
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("TiempoPreparacionPrev")->AsFloat(), 1.5);
    w->DBGridColEnter(w->DBGrid1, c);
    ASSERT_TRUE(w->DBGridColExit(w->DBGrid1, c));
    // Nothing was typed the second time, so the value stays. Converting again would give 1.5 / 60
    // = 0.025.
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("TiempoPreparacionPrev")->AsFloat(), 1.5);
    // A wrong pick-list value keeps the column, named by its title.
    const int tipo = Columna(w->DBGrid1, "TipoOperacion");
    w->DBGrid1->SetSelectedIndex(tipo);
    w->Table2->FieldByName("TipoOperacion")->SetValue("interna");
    sink.Clear();
    EXPECT_FALSE(w->DBGridColExit(w->DBGrid1, tipo));
    EXPECT_TRUE(MostradoEn(sink, "¡ El valor \"interna\" de la columna \"Tipo\" no es correcto !"));
    w->pbCancelarClick();
}

TEST_P(VentanaRutas, MovingTheGridChecksTheColumnLeftNotTheOneEntered)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    Abrir();
    const int tipo = Columna(w->DBGrid1, "TipoOperacion");
    const int proceso = Columna(w->DBGrid1, "CodigoProceso");
    w->DBGrid1->SetSelectedIndex(tipo);
    w->Table2->Edit();
    w->Table2->FieldByName("TipoOperacion")->SetValue("interna");
    sink.Clear();
    // Unlike the test above, which calls the exit by hand, this moves the grid itself. The column
    // left must be checked and the selection go back to it.
    w->DBGrid1->SetSelectedIndex(proceso);
    EXPECT_EQ(w->DBGrid1->SelectedIndex(), tipo);
    EXPECT_TRUE(MostradoEn(sink, "¡ El valor \"interna\" de la columna \"Tipo\" no es correcto !"));
    w->pbCancelarClick();
}

TEST_P(VentanaRutas, DeletesARoutingWithEverythingItHolds)
{
    Ruta("P", "");
    Ruta("S", "");
    Operacion("P", "", 1);
    Alternativa("P", "", 1, 1);
    // The component belongs to operation 1, so the deletion meets rows in all four tables.
    Componente("P", "", 10, "C1", 1);
    Operacion("S", "", 1);
    Abrir();
    // The deletion takes the routing shown, so it is made sure to be P's before answering "SI".
    ASSERT_EQ(w->RutaActual().CodigoArticulo, "P");
    sink.Script({"SI"});
    w->Eliminar1Click();
    for (const char* t : {"RUTA", "OPERCION", "COMPONEN", "OPERALT"})
        EXPECT_EQ(Cuenta(QString::fromLatin1(t), "CodigoArticulo = 'P'"), 0) << t;
    // S has an operation with the same number, which must survive: the deletion goes by article
    // and not by number alone.
    EXPECT_EQ(Cuenta("OPERCION", "CodigoArticulo = 'S'"), 1);
}

TEST_P(VentanaRutas, ARoutingShownCostsTheSameStatementsForManyRows)
{
    // A routing with no rows, used as the starting point of every measure.
    Ruta("A", "");
    Ruta("P", "");
    Ruta("S", "");
    for (int n = 1; n <= 10; ++n)
        Operacion("P", "", n);
    // Against P's 10 operations, S has 60 operations, 60 alternatives and 60 components. One query
    // per row would add at least 50 statements.
    for (int n = 1; n <= 60; ++n) {
        Operacion("S", "", n);
        Alternativa("S", "", n, 1);
        Componente("S", "", n * 10, "C1", n);
    }
    Abrir();
    // Goes to A first, so that setting the article is always a real change, and counts from there.
    // Events are processed before the second reading to include statements run late.
    const auto mostrar = [&](const char* articulo) {
        w->setProperty("CodigoArticulo", "A");
        const qint64 antes = Empresa().StatementCount();
        w->setProperty("CodigoArticulo", articulo);
        Procesar();
        return Empresa().StatementCount() - antes;
    };
    // The result is thrown away: statements run only the first time would otherwise count for P
    // and make the comparison with S too easy.
    mostrar("P");
    const qint64 pocas = mostrar("P");
    const qint64 muchas = mostrar("S");
    // A margin of two statements, far below what a query per row would cost; the limit of 30 keeps
    // the total low as well.
    EXPECT_LE(muchas, pocas + 2);
    EXPECT_LE(muchas, 30);
}

TEST_P(VentanaRutas, DuplicatesUnderTheRouteTypedAndRefusesTheProposedOne)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    // A line break and a quote in the text, to show that duplication copies it intact into the new
    // routing.
    Alternativa("P", "", 1, 1, "G1\r\nit's");
    RegistrarMaestrosProduccion();
    Abrir();
    // The route-sheet listing is in the program: its button is on.
    EXPECT_TRUE(w->pbImprimir->isEnabled());
    // Same article, route typed "B".
    sink.Script({"NO", "B"});
    w->pbDuplicarClick();
    EXPECT_FALSE(w->EstaDuplicando);
    // "NO" answers the first question and "B" is the route typed. The window ends on the copy, no
    // longer duplicating.
    EXPECT_EQ(w->RutaActual().CodigoRuta, "B");
    EXPECT_EQ(Leer("SELECT TextoAviso FROM OPERALT WHERE CodigoArticulo = 'P' AND CodigoRuta = 'B'").toString(),
              "G1\r\nit's");
    // The proposal, the highest route, exists already.
    sink.Clear();
    sink.Script({"NO"});
    // No route is scripted this time, so the proposal stands, and B is now taken.
    w->pbDuplicarClick();
    EXPECT_TRUE(MostradoEn(sink, "Ya existe la ruta"));
    EXPECT_FALSE(w->EstaDuplicando);
    // The standard routing and B: the refused duplication added nothing.
    EXPECT_EQ(Cuenta("RUTA"), 2);
    // The checks work again afterwards.
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoArticulo")->SetValue("NADA");
    sink.Clear();
    // Validation must be active again once the duplication has ended, even after a refused one,
    // and so reject an article that does not exist.
    EXPECT_FALSE(w->ValidacionDatos(w->EditCodigoArticulo));
    EXPECT_TRUE(MostradoEn(sink, "¡El artículo no existe!"));
    w->pbCancelarClick();
}

TEST_P(VentanaRutas, PertMarksAddedToTheFocusedRow)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    Abrir();
    w->DBGrid1->setFocus();
    Procesar();
    // The marks go to the row of the focused grid; the test stops here if the grid did not take
    // the focus.
    ASSERT_EQ(QApplication::focusWidget(), w->DBGrid1);
    w->AsignarOperacionPERTClick(w->ItemsPERT[0]);
    EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), "Ant:1");
    w->AsignarOperacionPERTClick(w->ItemsPERT[1]);
    // A further mark is added after a comma, without replacing the first.
    EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), "Ant:1,Ant:3");
    // The mark opens the row for editing and leaves it unposted, so it can still be cancelled.
    EXPECT_EQ(w->Table2->State(), dsEdit);
    // A mark past the column's 30 characters is refused; the row keeps what it had.
    w->Table2->FieldByName("OperacionPERT")->SetValue("Ant:1,Ant:3,Sig:3,Ant:1,Ant:3");
    sink.Clear();
    // The row holds five marks, 5 x 5 characters and 4 commas, 29 in all. A comma and one more
    // mark of that length would make 35.
    w->AsignarOperacionPERTClick(w->ItemsPERT[2]);
    EXPECT_EQ(w->Table2->FieldByName("OperacionPERT")->AsString(), "Ant:1,Ant:3,Sig:3,Ant:1,Ant:3");
    // Calling last() on an empty list is undefined, so the test stops here if no message was
    // shown. Only the beginning of the text is compared.
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.startsWith("String or binary data would be truncated."));
    w->pbCancelarClick();
}

TEST_P(VentanaRutas, SpecificationFromAnExternalOperation)
{
    Ruta("P", "");
    Operacion("P", "", 1);
    Operacion("P", "", 2);
    // The supplier's code is written "007" and must still find supplier 7, so it is taken as a
    // number.
    Ejecutar("UPDATE OPERCION SET TipoOperacion = 'Externa', CodigoProceso = '007', Precio = 100, "
             "FactorConversionCompra = 4, Descripcion = 'Cincado' WHERE NumeroOperacion = 2");
    Abrir();
    // Reads the price stored for operation 2 from the database at each call, so the same check
    // serves after every generation.
    const auto especificacion = [&] {
        return Leer("SELECT Precio FROM PROVOPE WHERE CodigoProveedor = 7 AND CodigoArticulo = 'P' AND "
                    "CodigoRuta = '' AND NumeroOperacion = 2")
            .toString();
    };
    // No supplier: nothing; silent answers (the default "NO"): nothing.
    w->GenerarEspecificacionProveedorOperacionClick();
    ASSERT_TRUE(w->Table2->Locate("NumeroOperacion", 2));
    w->GenerarEspecificacionProveedorOperacionClick();
    EXPECT_EQ(Cuenta("PROVOPE"), 0);
    // New: the price over the factor, so the routing keeps its price.
    sink.Script({"SI"});
    w->GenerarEspecificacionProveedorOperacionClick();
    // 100 / 4 = 25: the routing's price divided by the purchase conversion factor.
    EXPECT_EQ(especificacion().toDouble(), 25);
    EXPECT_EQ(Leer("SELECT Descripcion FROM PROVOPE").toString(), "Cincado");
    EXPECT_EQ(Leer("SELECT Precio FROM OPERCION WHERE NumeroOperacion = 2").toDouble(), 100);
    // "NO" to the replacement changes nothing; "SI" replaces it by the same rule.
    Ejecutar("UPDATE PROVOPE SET Precio = 1");
    // Now that a specification exists there are two questions: the first is whether to generate
    // it, the second whether to replace it. The price set to 1 shows which answer took effect.
    sink.Script({"SI", "NO"});
    w->GenerarEspecificacionProveedorOperacionClick();
    EXPECT_EQ(especificacion().toDouble(), 1);
    sink.Script({"SI", "SI"});
    w->GenerarEspecificacionProveedorOperacionClick();
    EXPECT_EQ(especificacion().toDouble(), 25);
    EXPECT_EQ(Leer("SELECT Precio FROM OPERCION WHERE NumeroOperacion = 2").toDouble(), 100);
    // The replacement rewrote the existing row instead of adding a second one.
    EXPECT_EQ(Cuenta("PROVOPE"), 1);
    // Each generation shows the specification in its master, on its row.
    QList<TfPRODEOPA*> ventanas;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TfPRODEOPA*>(t))
            ventanas << v;
    // The first generation and the replacement opened one window each; the "NO" opened none.
    EXPECT_EQ(ventanas.size(), 2);
    for (TfPRODEOPA* v : ventanas) {
        EXPECT_EQ(v->Table1->FieldByName("NumeroOperacion")->AsInteger(), 2);
        // These windows do not belong to the fixture, so they are deleted here, before TearDown
        // takes the data away from under them.
        delete v;
    }
}

// Both fixtures are instantiated for the engines; a suite left out of these lines would run no
// test.
INSTANTIATE_FOR_ENGINES(VentanaRutasEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaRutas);

} // namespace

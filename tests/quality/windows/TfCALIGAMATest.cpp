// The control-plan master driven as real widgets over both engines: a new plan's defaults and
// its lines' modality (only an "Auto" plan gives "Auto" lines), the specification's two
// prompts, a plan deleted with its lines and history (the multiple deletion too, each plan
// whole or not at all), duplicated without its history, an empty code abandoning a new plan,
// rows edited by a double click, new plans and lines filled from the current ones while adding
// duplicates, the memo cells as the grid shows them and the listing of the current plan.
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALIGAMA.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace
{

// The fixture stores three control plans and opens the master window on them, with the plan in
// Table1, its lines in Table2 and its history in Table3. G1 and G3 have three lines and two
// history rows each, while G2 has neither, which gives the tests an empty plan and an untouched
// neighbour to compare with. Tests move the master record, act through the window's methods and
// then read the database, so they check what was stored as well as what is shown. Questions and
// prompts are answered by scripting the sink before the action. The global data module is set for
// each test and cleared after the window is gone.
class VentanaGamas : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LGCNTROL", "HGCNTROL", "BLOBTAB", "ARTICULO"})
            Tabla(QString::fromLatin1(t));
        // The modalities differ on purpose: G2 is Auto and the other two are Normal, which the
        // line defaults depend on.
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, Modalidad, PiezasContables) VALUES "
                 "('G1', 'Eje', 'Normal', 'SI'), ('G2', 'Brida', 'Auto', 'NO'), ('G3', 'Tapa', "
                 "'Normal', 'SI')");
        for (const char* g : {"G1", "G3"}) {
            for (int l = 1; l <= 3; ++l)
                Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Especificacion) VALUES "
                         "(?, ?, ?, '5...9')",
                         {QString::fromLatin1(g), l, QString("Cota %1").arg(l)});
            for (int l = 1; l <= 2; ++l)
                Ejecutar("INSERT INTO HGCNTROL (Codigo, Linea, Nivel, Modificacion) VALUES (?, ?, "
                         "'A', 'Alta')",
                         {QString::fromLatin1(g), l});
        }
        // The multiple deletion and the duplication are the central module's.
        ModuloDatos = modulo.get();
        RegistrarCalidad();
        w = std::make_unique<TfCALIGAMA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed while the global module it may call is still set.
        w.reset();
        ModuloDatos = nullptr;
        TServicioRecepciones::Calidad().reset();
        CalidadTest::TearDown();
    }
    // Works for the three tables because each keeps the plan's code in Codigo. The table name is
    // joined into the text, since a placeholder cannot stand for an identifier, and so it must
    // come from the test itself.
    int Contar(const QString& tabla, const QString& codigo)
    {
        return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE Codigo = ?", {codigo}).toInt();
    }
    // Moving the master also moves the detail tables. The ASSERT returns from this helper alone:
    // if the plan is not found the failure is recorded, but the calling test goes on.
    void IrA(const QString& codigo) { ASSERT_TRUE(w->Table1->Locate("Codigo", codigo)); }
    std::unique_ptr<TfCALIGAMA> w;
};

TEST_P(VentanaGamas, ProposalsOfTheSpecification)
{
    struct Caso {
        const char* valor;
        const char* desde;
        const char* hasta;
    };
    // A side missing from the text gives an empty proposal, as in "...12", which proposes nothing
    // and 12. The case "10.5...12.5" expects 10 and an empty upper value.
    for (const Caso& c : {Caso{"5...9", "5", "9"}, Caso{"10.5...12.5", "10", ""},
                          Caso{"10...", "10", ""}, Caso{"...12", "", "12"}, Caso{"", "", ""}}) {
        SCOPED_TRACE(c.valor);
        const auto [desde, hasta] = TfCALIGAMA::PropuestasEspecificacion(c.valor);
        EXPECT_EQ(desde, c.desde);
        EXPECT_EQ(hasta, c.hasta);
    }
}

TEST_P(VentanaGamas, SpecificationEditedThroughItsTwoPrompts)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCALIGAMA"));
    EXPECT_EQ(w->Caption(), "Maestro de Gamas de Control");
    IrA("G1");
    struct Caso {
        QStringList respuestas;
        const char* guardada;
    };
    // A cancelled prompt answers empty.
    for (const Caso& c : {Caso{{"5", "9"}, "5...9"}, Caso{{"6", ""}, "6..."},
                          Caso{{"", ""}, "6..."}, Caso{{"", "12"}, "...12"}}) {
        SCOPED_TRACE(c.guardada);
        sink.Clear();
        // The answers must be queued before the call, because both prompts are asked inside it.
        sink.Script(c.respuestas);
        w->EditarEspecificacion();
        ASSERT_GE(sink.Shown().size(), 2);
        EXPECT_EQ(sink.Shown()[0].text, "Introduzca el valor Desde para Especificacion:");
        EXPECT_EQ(sink.Shown()[1].text, "Introduzca el valor Hasta para Especificacion:");
        // Accepting writes the edited line, so the query after it reads the stored value and not
        // the one held in the dataset.
        w->pbConformeClick();
        EXPECT_EQ(Leer("SELECT Especificacion FROM LGCNTROL WHERE Codigo = 'G1' AND Linea = 1")
                      .toString(),
                  c.guardada);
    }
}

TEST_P(VentanaGamas, NewPlanDefaultsAndLineModalityFromThePlan)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("PiezasContables")->AsString(), "SI");
    EXPECT_EQ(w->Table1->FieldByName("Modalidad")->AsString(), "Normal");
    EXPECT_EQ(w->EditModalidad->Items(), TfCALIGAMA::Modalidades());
    // The proposed plan is cancelled so that the window is no longer inserting when the cases
    // below refresh and move the master.
    w->pbCancelarClick();
    struct Caso {
        const char* modalidadGama;
        const char* modalidadLinea;
    };
    for (const Caso& c :
         {Caso{"Auto", "Auto"}, Caso{"Normal", "Normal"}, Caso{"SemiAuto", "Normal"},
          Caso{"Documento", "Normal"}, Caso{"Externa", "Normal"}}) {
        SCOPED_TRACE(c.modalidadGama);
        // The update goes straight to the database, behind the open dataset. Without the Refresh
        // after it the new line would still take its modality from the old value of the plan.
        Ejecutar("UPDATE GCNTROL SET Modalidad = ? WHERE Codigo = 'G2'",
                 {QString::fromLatin1(c.modalidadGama)});
        w->Table1->Refresh();
        IrA("G2");
        // Appending alone must give the line its plan code and modality. For a SemiAuto plan the
        // line gets Normal, and just Auto is passed on as it is.
        w->Table2->Append();
        EXPECT_EQ(w->Table2->FieldByName("Codigo")->AsString(), "G2");
        EXPECT_EQ(w->Table2->FieldByName("Modalidad")->AsString(), c.modalidadLinea);
        EXPECT_EQ(w->Table2->FieldByName("Especificacion")->AsString(), "");
        w->pbCancelarClick();
    }
}

TEST_P(VentanaGamas, PageKeptWhileALineIsEdited)
{
    IrA("G1");
    w->Table2->Edit();
    sink.Clear();
    // The change is refused while the line is being edited, and the index returns to the first
    // page. Once the edit is cancelled the same call succeeds.
    w->PageControl2->setCurrentIndex(1);
    EXPECT_EQ(w->PageControl2->currentIndex(), 0);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "¡Debe terminar la edición antes de cambiar de carpeta!");
    w->pbCancelarClick();
    w->PageControl2->setCurrentIndex(1);
    EXPECT_EQ(w->PageControl2->currentIndex(), 1);
}

TEST_P(VentanaGamas, CtrlDeleteRemovesOneLineOrHistoryRowAfterTheQuestion)
{
    IrA("G1");
    // A refused question returns false and keeps the row, so the first accepted one still starts
    // from three lines.
    sink.Script({"NO"});
    EXPECT_FALSE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarFilaDetalle(w->Table3, Qt::ControlModifier));
    // One accepted deletion in each table: three lines become two and two history rows become one.
    EXPECT_EQ(Contar("LGCNTROL", "G1"), 2);
    EXPECT_EQ(Contar("HGCNTROL", "G1"), 1);
    // Not while the grid's table is being edited.
    w->Table2->Edit();
    EXPECT_FALSE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    w->pbCancelarClick();
}

TEST_P(VentanaGamas, NewPlanCodedLikeTheChosenArticle)
{
    // The interaction hooks are global, so the whole set is saved here and put back at the end.
    // The replacement captures a local list by reference and must not stay installed after the
    // test returns.
    const TInteraccionDatos guardada = InteraccionDatos();
    QStringList buscadas;
    InteraccionDatos().BuscarRegistro = [&buscadas](const QString& tabla, const QString&) {
        buscadas << tabla;
        return QVariant(QVariantList{QStringLiteral("ART-7")});
    };
    // Only while a new plan is entered.
    w->BuscarDatosDBEdit(w->EditCodigo);
    EXPECT_TRUE(buscadas.isEmpty());
    w->AgregarClick();
    // The description box has no article search while inserting, so the single ARTICULO entry
    // below comes from the code box.
    w->BuscarDatosDBEdit(w->EditDescripcion);
    w->BuscarDatosDBEdit(w->EditCodigo);
    EXPECT_EQ(buscadas, QStringList{"ARTICULO"});
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "ART-7");
    w->pbCancelarClick();
    InteraccionDatos() = guardada;
}

TEST_P(VentanaGamas, EmptyCodeAbandonsTheNewPlan)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The box is emptied and then the exit handler is called directly, as leaving the field would
    // do. The window returns to browsing and the table still holds the three original plans.
    w->EditCodigo->setText("");
    w->SalirCodigo();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GCNTROL").toInt(), 3);
}

TEST_P(VentanaGamas, PlanDeletedWithItsLinesAndHistory)
{
    IrA("G1");
    sink.Script({"NO"});
    w->Eliminar1Click();
    // One plan, three lines and two history rows add up to 6, so a refused question has removed
    // nothing from the three tables.
    EXPECT_EQ(Contar("GCNTROL", "G1") + Contar("LGCNTROL", "G1") + Contar("HGCNTROL", "G1"), 6);
    IrA("G1");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("GCNTROL", "G1") + Contar("LGCNTROL", "G1") + Contar("HGCNTROL", "G1"), 0);
    // G3 has lines with the same numbers as G1, so these counts show that the deletion went by
    // plan code.
    EXPECT_EQ(Contar("LGCNTROL", "G3"), 3);
    EXPECT_EQ(Contar("HGCNTROL", "G3"), 2);
}

TEST_P(VentanaGamas, MultipleDeletionLeavesNoOrphans)
{
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    // Whole tables are counted and not single codes, so a line or history row left behind by any
    // plan would show.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GCNTROL").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LGCNTROL").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM HGCNTROL").toInt(), 0);
}

TEST_P(VentanaGamas, DuplicationCopiesLinesNotHistory)
{
    IrA("G1");
    // The answer to the prompt is the code of the copy.
    sink.Script({"G9"});
    w->pbDuplicarClick();
    EXPECT_EQ(Contar("GCNTROL", "G9"), 1);
    EXPECT_EQ(Leer("SELECT Descripcion FROM GCNTROL WHERE Codigo = 'G9'").toString(), "Eje");
    // G1 has three lines and two history rows: the lines are copied under the new code, and the
    // history of the copy starts empty.
    EXPECT_EQ(Contar("LGCNTROL", "G9"), 3);
    EXPECT_EQ(Contar("HGCNTROL", "G9"), 0);
}

TEST_P(VentanaGamas, MultipleDeletionTakesEachPlanWholeOrNotAtAll)
{
    // The last history row of G3 cannot be deleted: G3 stays with every line and history row,
    // the other plans go whole.
    if (Pg()) {
        // The trigger makes the engine refuse the deletion of one history row, G3 number 2. Other
        // rows pass because the function returns OLD, and a BEFORE trigger that returned null
        // would silently skip them.
        for (const char* sql :
             {"CREATE FUNCTION rechazar_hg() RETURNS trigger AS $$ BEGIN IF OLD.codigo = 'G3' AND "
              "OLD.linea = 2 THEN RAISE EXCEPTION 'rechazado'; END IF; RETURN OLD; END $$ LANGUAGE "
              "plpgsql",
              "CREATE TRIGGER rechazar_hg BEFORE DELETE ON hgcntrol FOR EACH ROW EXECUTE FUNCTION "
              "rechazar_hg()"}) {
            const TSqlResult r = Empresa().ExecuteNative(QString::fromLatin1(sql));
            // If the trigger were not created the deletion would succeed, and the checks below
            // would fail for a misleading reason.
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    } else {
        // In SQLite, RAISE(ABORT) undoes the statement that fired it but not earlier ones of the
        // same transaction. Keeping G3 whole therefore needs a rollback by the deletion code.
        Ejecutar("CREATE TRIGGER rechazar_hg BEFORE DELETE ON HGCNTROL WHEN OLD.Codigo = 'G3' AND "
                 "OLD.Linea = 2 "
                 "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    sink.Clear();
    sink.Script({"SI", "SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_TRUE(MensajeMostrado("¡ Se ha producido un error eliminando el registro !"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GCNTROL").toInt(), 1);
    EXPECT_EQ(Contar("GCNTROL", "G3"), 1);
    EXPECT_EQ(Contar("LGCNTROL", "G3"), 3);
    EXPECT_EQ(Contar("HGCNTROL", "G3"), 2);
    // These totals equal the rows of G3 alone, which proves that G1 lost its lines and history
    // while G3 kept its own.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LGCNTROL").toInt(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM HGCNTROL").toInt(), 2);
}

TEST_P(VentanaGamas, DoubleClickEditsTheRowOfEitherGrid)
{
    IrA("G1");
    // Sends a real mouse event to the middle of the first row's second cell. It goes to the
    // viewport, where Qt item views receive their mouse input. An ASSERT inside leaves the lambda
    // and not the test.
    const auto dobleClic = [this](const char* nombre) {
        auto* grid = w->findChild<QTableView*>(QString::fromLatin1(nombre));
        ASSERT_NE(grid, nullptr);
        const QRect celda = grid->visualRect(grid->model()->index(0, 1));
        ASSERT_TRUE(celda.isValid());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        QApplication::processEvents();
    };
    dobleClic("DBGrid1");
    EXPECT_EQ(w->Table2->State(), dsEdit);
    EXPECT_EQ(w->Table3->State(), dsBrowse);
    // The edit has to end first, because the page cannot be changed while a line is being edited.
    w->pbCancelarClick();
    // The second grid is on the other page, which must be showing and laid out before its cell can
    // be located and clicked.
    w->PageControl2->setCurrentIndex(1);
    QApplication::processEvents();
    dobleClic("DBGrid2");
    EXPECT_EQ(w->Table3->State(), dsEdit);
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    w->pbCancelarClick();
    // A plan without lines has no row to edit.
    IrA("G2");
    EXPECT_FALSE(w->DBGrid1DblClick(w->Table2));
    EXPECT_EQ(w->Table2->State(), dsBrowse);
}

TEST_P(VentanaGamas, AddingWithDuplicationFillsFromTheCurrentPlanOrLine)
{
    Ejecutar(
        "UPDATE GCNTROL SET NivelModificacion = 'C', Observaciones = 'Nota' WHERE Codigo = 'G1'");
    Ejecutar("UPDATE LGCNTROL SET Modalidad = 'Auto', Instrumento = 'Calibre' WHERE Codigo = 'G1' "
             "AND Linea = 2");
    w->Table1->Refresh();
    IrA("G1");
    // The mode follows the caption of the add button, so changing the text is what switches
    // duplication on here and off again below.
    w->Agregar->SetCaption("&Agregar con Duplicación");
    ASSERT_TRUE(w->AgregarConDuplicacionActivo());
    // A new plan: every column but the code from the current one.
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "");
    EXPECT_EQ(w->Table1->FieldByName("Descripcion")->AsString(), "Eje");
    EXPECT_EQ(w->Table1->FieldByName("NivelModificacion")->AsString(), "C");
    EXPECT_EQ(w->Table1->FieldByName("Observaciones")->AsString(), "Nota");
    w->pbCancelarClick();
    // A new line inserted at the current one: filled from it, under the plan, without its
    // number.
    IrA("G1");
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    w->Table2->Insert();
    EXPECT_EQ(w->Table2->FieldByName("Codigo")->AsString(), "G1");
    // The line number is the one value not taken from the source, which avoids repeating its key.
    // Either null or 0 counts as not yet given.
    EXPECT_TRUE(w->Table2->FieldByName("Linea")->IsNull() ||
                w->Table2->FieldByName("Linea")->AsInteger() == 0);
    EXPECT_EQ(w->Table2->FieldByName("Descripcion")->AsString(), "Cota 2");
    EXPECT_EQ(w->Table2->FieldByName("Especificacion")->AsString(), "5...9");
    EXPECT_EQ(w->Table2->FieldByName("Modalidad")->AsString(), "Auto");
    EXPECT_EQ(w->Table2->FieldByName("Instrumento")->AsString(), "Calibre");
    w->Table2->FieldByName("Linea")->SetValue(4);
    EXPECT_TRUE(w->GrabarDetalle(w->Table2));
    EXPECT_EQ(Leer("SELECT Descripcion || '|' || Modalidad FROM LGCNTROL WHERE Codigo = 'G1' AND "
                   "Linea = 4")
                  .toString(),
              "Cota 2|Auto");
    w->pbCancelarClick();
    // Without duplication a new line starts from the plan's defaults.
    w->Agregar->SetCaption("&Agregar");
    IrA("G1");
    w->Table2->Append();
    EXPECT_EQ(w->Table2->FieldByName("Descripcion")->AsString(), "");
    EXPECT_EQ(w->Table2->FieldByName("Modalidad")->AsString(), "Normal");
    w->pbCancelarClick();
}

TEST_P(VentanaGamas, MemoCellsAsTheGridShowsThem)
{
    Ejecutar("UPDATE LGCNTROL SET DescripcionAmpliada = 'Medir\r\nen frio', PlanReaccion = ? WHERE "
             "Codigo = 'G1' AND "
             "Linea = 1",
             {QString("Parar\r\nAvisar al jefe")});
    w->Table1->Refresh();
    IrA("G1");
    // Rows 0 and 1 are both read below, so at least two must be loaded.
    ASSERT_GT(w->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 1);
    EXPECT_EQ(w->TextoMostrado(0, 1), "Cota 1");
    // The extended description is never spelled out in the cell: " ..." stands for it whether it
    // has text or, as in the second row, none.
    EXPECT_EQ(w->TextoMostrado(0, 2), " ...");
    // The line break inside the reaction plan is shown as one space, so the text fits on a single
    // grid row.
    EXPECT_EQ(w->TextoMostrado(0, 12), "Parar Avisar al jefe");
    EXPECT_EQ(w->TextoMostrado(1, 2), " ...") << "an empty extended description too";
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mostrado;
    };
    // The treatment depends on the field name. "a\r\nb\r\nc" becomes "a b c" for the reaction
    // plan, while the same kind of break is left alone in a field without a rule, such as
    // Observaciones.
    for (const Caso& c :
         {Caso{"DescripcionAmpliada", "", " ..."}, Caso{"PlanReaccion", "a\r\nb\r\nc", "a b c"},
          Caso{"PlanReaccion", "", ""}, Caso{"Observaciones", "x\r\ny", "x\r\ny"}})
        EXPECT_EQ(TfCALIGAMA::TextoCeldaCaracteristica(c.campo, c.texto), c.mostrado) << c.campo;
}

TEST_P(VentanaGamas, CopiedToAnotherCompanyWithTheirLinesAndHistory)
{
    const QString otra = EmpresaDestinoCopia({"GCNTROL", "LGCNTROL", "HGCNTROL"});
    TfGENECOPI copia;
    // The detail tables are handed over next to the master, so lines and history travel with their
    // plans to company 2.
    const bool copiado =
        copia.CopiarAEmpresas(w->Table1, w->TablasLineasCopia(), {2}, "Agregar", false);
    ASSERT_TRUE(copiado) << qPrintable(copia.Informe);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.GCNTROL").toInt(), 3);
    // Two plans with three lines each make 6, and two history rows each make the 4 below. G2 has
    // none to copy.
    EXPECT_EQ(
        Leer("SELECT COUNT(*) FROM " + otra + ".dbo.LGCNTROL WHERE Codigo IN ('G1', 'G3')").toInt(),
        6);
    EXPECT_EQ(
        Leer("SELECT COUNT(*) FROM " + otra + ".dbo.HGCNTROL WHERE Codigo IN ('G1', 'G3')").toInt(),
        4);
    EXPECT_EQ(Leer("SELECT Especificacion FROM " + otra +
                   ".dbo.LGCNTROL WHERE Codigo = 'G3' AND Linea = 2")
                  .toString(),
              "5...9");
}

// A stand-in for the control-plan listing: it keeps the range it was given.
class ListadoGamasPrueba : public TForm
{
public:
    // The class declares no properties of its own; the test reads the range back by property name.
    explicit ListadoGamasPrueba(QWidget* parent = nullptr)
        : TForm(parent)
    {
    }
};

TEST_P(VentanaGamas, PrintOpensTheListingOfTheCurrentPlanOnceTheProgramHasIt)
{
    // Starts from a registry without the listing class, whatever the registration in SetUp left
    // there. Without it the button is disabled, and calling its handler returns null instead of a
    // window.
    TRegistroClases::Instance().Eliminar(TfCALIGAMA::ClaseListado());
    IrA("G1");
    EXPECT_FALSE(w->pbImprimir->isEnabled());
    EXPECT_EQ(w->pbImprimirClick(), nullptr);
    RegistrarClaseVentana<ListadoGamasPrueba>(TfCALIGAMA::ClaseListado());
    // LUIS has no entry for the listing and may open it. ANA carries the listing's title in her
    // entry, and for her it is refused.
    Usuarios({{"LUIS"}, {"ANA", "Normal", "", "", "Listado de Gamas de Control"}});
    CodigoUsuarioActivo = "LUIS";
    // Moving to another plan before the checks shows that the range comes from the current record,
    // and that the button is enabled by then.
    IrA("G3");
    EXPECT_TRUE(w->pbImprimir->isEnabled());
    std::unique_ptr<QWidget> listado(w->pbImprimirClick());
    ASSERT_NE(listado, nullptr);
    // Both ends of the range are the same code, so the listing covers the current plan alone.
    EXPECT_EQ(listado->property("DesdeGamaInicial").toString(), "G3");
    EXPECT_EQ(listado->property("HastaGamaInicial").toString(), "G3");
    EXPECT_TRUE(listado->isVisible());
    // Who may not use the listing is told so and gets none.
    CodigoUsuarioActivo = "ANA";
    sink.Clear();
    EXPECT_EQ(w->pbImprimirClick(), nullptr);
    EXPECT_TRUE(MensajeMostrado("Vd. no tiene acceso al programa "));
    // The active user and the class registry are global and TearDown does not reset them, so the
    // test clears both itself.
    CodigoUsuarioActivo.clear();
    TRegistroClases::Instance().Eliminar(TfCALIGAMA::ClaseListado());
}

INSTANTIATE_FOR_ENGINES(VentanaGamas);

} // namespace

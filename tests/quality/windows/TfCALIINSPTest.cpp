// The inspection entry window driven as real widgets over both engines: it opens by class name
// on the last report without a message, a line saved through the grid posts the report once no
// line is pending, a new report gets its plan's lines, a hand line starts without state, the
// key's range, and the deletion asking the receipt question inside the deletion's transaction.
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "platform/base/Reloj.h"
#include "quality/InspeccionesCalidad.h"
#include "quality/ReglasInspeccion.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALICINC.h"
#include "quality/windows/TfCALIINSP.h"
#include "quality/windows/TfCALINCON.h"
#include "core/grid/TXOQDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// Fixture whose tests start with the window already shown on report 1 and its two pending lines.
// Tests change rows in two ways: through the window's datasets and buttons, or by SQL with
// Ejecutar. After SQL on a row the window has loaded, a test calls Refresh on Table1 or Table2
// before relying on it there.
class VentanaInspecciones : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        // A skip or fatal failure in the base SetUp returns to this method without stopping it, so
        // it must leave by itself before touching a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These tables have to exist before the window is created. INSPECC is filled below without
        // being in this list, so the base fixture has to supply it, as it does GCNTROL and OORDEN.
        for (const char* t : {"LINSPECC", "LGCNTROL", "NOCONFM", "BLOBTAB", "OPERARIO", "PARTE", "ORDEN", "ORDENF",
                              "LPEDIDOC", "DEMERITO", "ARTICULO", "CLIENTE", "PROVEEDR", "UDADINT", "UDADEXT",
                              "UDADCOM"})
            Tabla(QString::fromLatin1(t));
        // Plan G1 gets three lines here but no GCNTROL header. Tests that need the plan to exist
        // insert the header themselves; the others count on its absence.
        Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion) VALUES ('G1', 1, 'A'), ('G1', 2, 'B'), "
                 "('G1', 3, 'C')");
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, CodigoOperario, GradoAvance, PiezasContables, "
                 "Estado) VALUES (1, '500/1', 7, '3', 'NO', 'Pendiente')");
        Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, Estado) VALUES (1, 1, 'Pendiente'), (1, 2, 'Pendiente')");
        // The global must point to the module before the window is built, and TearDown clears it
        // once the window is gone.
        ModuloDatos = modulo.get();
        RegistrarCalidad();
        // Cleared after the registration and before the creation, so that what the sink holds
        // afterwards comes from opening the window.
        sink.Clear();
        // The class name is resolved through the registry filled by RegistrarCalidad, which
        // therefore has to run first. The cast is unchecked: the ASSERT below catches a null
        // window, not one of another class.
        w.reset(static_cast<TfCALIINSP*>(TRegistroClases::Instance().CrearVentana("TfCALIINSP")));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the module, the service and the tables it works on still
        // exist. The base fixture is taken down last.
        w.reset();
        ModuloDatos = nullptr;
        TServicioRecepciones::Calidad().reset();
        CalidadTest::TearDown();
    }
    // Sets a line's state as a user would: moves to the line, edits it and saves with the window's
    // button, so the step that recalculates the report runs too. A failed ASSERT leaves this
    // helper, not the test that called it.
    void EstadoLinea(int linea, const QString& estado)
    {
        ASSERT_TRUE(w->Table2->Locate("Linea", linea));
        w->Table2->Edit();
        w->Table2->FieldByName("Estado")->SetValue(estado);
        w->pbConformeClick();
    }
    // Reads the state from the database rather than from Table1, so a check made with it proves
    // that the value was really saved.
    QString Estado(int informe)
    {
        return Leer("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?", {informe}).toString();
    }
    // Types the text into the header edit and leaves it.
    bool Salir(TDBEdit* edit, const QString& texto)
    {
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        // The exit check is then called directly, and its result says whether the control may be
        // left.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        return w->SalirControl(edit);
    }
    void Terminadas(int orden, int secuencia, double cantidad)
    {
        // Books finished pieces on an order operation. The counter gives each row its own
        // NumeroParte, so repeated calls add up: 60 and then 40 on operation 12/2 make 100. The
        // time of day is stored as a date-time on 30 December 1899, day zero of the OLE date
        // count.
        Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CantidadTerminada, PiezasContables, GradoAvance) VALUES (1, ?, ?, ?, ?, ?, ?, 'SI', '2')",
                 {QDateTime(QDate(2027, 1, 2), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(8, 0)), ++partes,
                  orden, secuencia, cantidad});
    }
    int partes = 0;
    std::unique_ptr<TfCALIINSP> w;
};

TEST_P(VentanaInspecciones, OpensOnTheLastReportWithoutAMessage)
{
    EXPECT_EQ(w->Caption(), "Introducción de Inspecciones");
    // The sink was emptied just before the window was created, so this covers both its creation
    // and its first display.
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 1);
    EXPECT_EQ(w->Table2->RecordCount(), 2);
}

TEST_P(VentanaInspecciones, LineSavesPostTheReportOnceNoneIsPending)
{
    EstadoLinea(1, "Aceptado");
    EXPECT_EQ(Estado(1), "Pendiente");
    EstadoLinea(2, "Aceptado");
    EXPECT_EQ(Estado(1), "Terminado");
    // The edit must show the new state without the test refreshing the window.
    EXPECT_EQ(w->EditEstado->Text(), "Terminado");
}

TEST_P(VentanaInspecciones, ANewReportGetsItsPlanLines)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("Estado")->AsString(), "Pendiente");
    EXPECT_EQ(w->Table1->FieldByName("GradoAvance")->AsString(), "3");
    // The order, its operation and the plan header are added before the save, because the header
    // is checked against them. OF:9/10 below means order 9, sequence 10.
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES (9, 'P', 10)");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Cantidad) VALUES (9, 10, 'P', 10)");
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, PiezasContables) VALUES ('G1', 'Eje', 'SI')");
    // Writing to the fields skips the exit checks of the edits, so what is tested here is the save
    // alone.
    w->Table1->FieldByName("NumeroInforme")->SetValue(5);
    w->Table1->FieldByName("NumeroDocumento")->SetValue("OF:9/10");
    w->Table1->FieldByName("CodigoGama")->SetValue("G1");
    w->Table1->FieldByName("CodigoOperario")->SetValue(7);
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroInforme = 5").toInt(), 1);
    // Three lines because LGCNTROL holds three for G1, and each starts as Pendiente, which in turn
    // keeps the new report pending.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE NumeroInforme = 5 AND Estado = 'Pendiente'").toInt(), 3);
    EXPECT_EQ(Estado(5), "Pendiente");
}

TEST_P(VentanaInspecciones, AHandLineStartsWithoutState)
{
    w->Table2->Append();
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 3);
    EXPECT_EQ(w->Table2->FieldByName("Estado")->AsString(), "");
    w->Table2->FieldByName("Descripcion")->SetValue("Rosca");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE NumeroInforme = 1").toInt(), 3);
}

TEST_P(VentanaInspecciones, KeysOutsideTheRangeAreRefused)
{
    // The two values just outside the range: 0 is one below the minimum of 1 and 1000000000 is one
    // above the maximum of 999999999.
    for (const char* numero : {"0", "1000000000"}) {
        SCOPED_TRACE(numero);
        w->AgregarClick();
        // Without this, the message of the first turn would satisfy the check of the second.
        sink.Clear();
        w->EditNumeroInforme->setText(numero);
        EXPECT_FALSE(w->SalirNumero());
        EXPECT_TRUE(MensajeMostrado("¡ El valor debe estar entre 1 y 999999999 !"));
        // Drops the refused insertion, so the next turn starts a new one from a browsing window.
        w->pbCancelarClick();
    }
}

TEST_P(VentanaInspecciones, DeletingAReceiptReportAsksAndRollsBackOnNo)
{
    // II:1 ties the non-conformity to inspection report 1, so it has to go or stay together with
    // the report.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (3, 'II:1', 'No Resuelto')");
    // The first answer confirms the deletion; the second answers the receipt question, which comes
    // up because the report's document, 500/1, is a receipt line.
    sink.Script({"SI", "NO"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado(TServicioInspecciones::kPreguntaRecepcion));
    EXPECT_TRUE(MensajeMostrado("¡ Se ha producido un error eliminando el registro !"));
    // One report, two lines and one non-conformity make 4. The No arrives once the deletion is
    // under way, so the full count proves that the transaction was rolled back.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt() +
                  Leer("SELECT COUNT(*) FROM NOCONFM").toInt(),
              4);
    sink.Script({"SI", "SI"});
    w->Eliminar1Click();
    // Counts can't be negative, so a sum of 0 means that the three tables are empty.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt() +
                  Leer("SELECT COUNT(*) FROM NOCONFM").toInt(),
              0);
}

TEST_P(VentanaInspecciones, TheAttachmentsGoWithTheReportAndItsNonConformitiesOrStay)
{
    Tabla("DOCUTRON");
    // With an order link in place of the receipt, the receipt question doesn't come up and one
    // scripted answer is enough for each deletion.
    Ejecutar("UPDATE INSPECC SET NumeroDocumento = 'OF:9/10'");
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (3, 'II:1', 'No Resuelto')");
    // Attachments are found by table name and key text. The first belongs to the report and the
    // second to its non-conformity 3; the third, of non-conformity 4, is unrelated and must
    // survive.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) VALUES ('INSPECC', '1', 'Acta'), "
             "('NOCONFM', '3', 'Foto'), ('NOCONFM', '4', 'Otra')");
    // The document was changed by SQL, and the deletion works from the row the window has loaded.
    w->Table1->Refresh();
    // A fault at the report's own row: nothing goes.
    if (GetParam() == TSqlEngine::PostgreSQL) {
        // PostgreSQL needs a function for the trigger to call, while the other engine raises the
        // error inside the trigger body. Either way, deleting the INSPECC row fails.
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                            "'rechazado'; END $$ LANGUAGE plpgsql").ok);
        ASSERT_TRUE(Empresa()
                        .ExecuteNative("CREATE TRIGGER rechazar BEFORE DELETE ON inspecc FOR EACH ROW EXECUTE "
                                       "FUNCTION rechazar()")
                        .ok);
    } else {
        Ejecutar("CREATE TRIGGER rechazar BEFORE DELETE ON INSPECC BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    sink.Script({"SI"});
    w->Eliminar1Click();
    // The three attachments, the non-conformity and the two lines must still be there, whatever
    // had been deleted before the report's own row failed.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DOCUTRON").toInt(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 3);
    // The trigger has to go before the second try. PostgreSQL wants the table named in DROP
    // TRIGGER; the other engine doesn't.
    if (GetParam() == TSqlEngine::PostgreSQL)
        ASSERT_TRUE(Empresa().ExecuteNative("DROP TRIGGER rechazar ON inspecc").ok);
    else
        Ejecutar("DROP TRIGGER rechazar");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 0);
    EXPECT_EQ(Leer("SELECT ClaveTabla FROM DOCUTRON").toString(), "4");
}

TEST_P(VentanaInspecciones, AutomaticCompletionPosts)
{
    // One confirmation accepts both pending lines. With none left pending, the report closes just
    // as it does when the lines are saved by hand.
    sink.Script({"SI"});
    w->pbGenerar_InformeInspeccionAutoClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE Estado = 'Aceptado'").toInt(), 2);
    EXPECT_EQ(Estado(1), "Terminado");
}

TEST_P(VentanaInspecciones, ThePlanOpensInItsMaster)
{
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion) VALUES ('G1', 'Eje')");
    Tabla("HGCNTROL");
    // Kept so that the module can be put back at the end of the test.
    TModuloDatos* central = ModuloDatos;
    // This company has no users to read rights from: opened unchecked, as without the module.
    ModuloDatos = nullptr;
    sink.Clear();
    // Report 1 has no plan code yet, so there is no window to open although G1 now exists. The
    // same click works once the code is set and the row reloaded.
    EXPECT_FALSE(w->pbAccederA2_AccesoGamaClick());
    EXPECT_TRUE(MensajeMostrado("¡No existe la Gama de Control!"));
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1'");
    w->Table1->Refresh();
    TForm* gama = w->pbAccederA2_AccesoGamaClick();
    ASSERT_TRUE(gama);
    // The master must stand on the plan of the report. Its table is found by object name, so this
    // doesn't depend on the window's class.
    EXPECT_EQ(gama->findChild<TXOQTable*>("Table1")->FieldByName("Codigo")->AsString(), "G1");
    ModuloDatos = central;
}

TEST_P(VentanaInspecciones, TheDocumentLinkIsCheckedAndProposesTheQuantity)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES (12, 'P', 100)");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Cantidad, TipoOperacion) "
             "VALUES (12, 2, 'P', 100, 'Interna')");
    w->AgregarClick();
    // Order 12 exists but has no sequence 3, so the message names the sequence. Order 13 doesn't
    // exist at all, and the next message names the order.
    EXPECT_FALSE(Salir(w->EditNumeroDocumento, "OF:12/3"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Secuencia de la Orden de Fabricación!"));
    EXPECT_FALSE(Salir(w->EditNumeroDocumento, "OF:13/2"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Orden de Fabricación!"));
    // The operation is for 100 pieces and 60 are finished, so leaving the edit proposes the 40
    // that remain.
    Terminadas(12, 2, 60);
    EXPECT_TRUE(Salir(w->EditNumeroDocumento, "OF:12/2"));
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cantidad")->AsFloat(), 40);
    // isVisibleTo asks whether the panel would show if its window did, so the result doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(w->PanelOF->isVisibleTo(w.get()));
    // For an operation of type Interna the time can be typed and the amount can't.
    EXPECT_FALSE(w->EditTiempo->isReadOnly());
    EXPECT_TRUE(w->EditImporte->isReadOnly());
    // 60 and 40 make the full 100. With nothing left to propose, the 7 entered by hand must stay.
    Terminadas(12, 2, 40);
    w->Table1->FieldByName("Cantidad")->SetValue(7);
    EXPECT_TRUE(Salir(w->EditNumeroDocumento, "OF:12/2"));
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cantidad")->AsFloat(), 7);
}

TEST_P(VentanaInspecciones, AReceiptLinkNamesSupplierAndArticle)
{
    Entrada(1234, {5, 12}, 30);
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'EJE' WHERE Linea = 2");
    w->AgregarClick();
    EXPECT_TRUE(Salir(w->EditNumeroDocumento, "1234/2"));
    EXPECT_EQ(w->Table1->FieldByName("CodigoCuenta")->AsInteger(), 30);
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "EJE");
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cantidad")->AsFloat(), 12);
    EXPECT_FALSE(w->PanelOF->isVisibleTo(w.get()));
    EXPECT_TRUE(Salir(w->EditNumeroDocumento, "1234"));
    EXPECT_EQ(w->Table1->FieldByName("CodigoCuenta")->AsInteger(), 30);
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "");
    EXPECT_FALSE(Salir(w->EditNumeroDocumento, "1234/9"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Linea del Registro de Entrada!"));
    // A refused link mustn't leave the supplier of the previous one in the header.
    EXPECT_EQ(w->Table1->FieldByName("CodigoCuenta")->AsInteger(), 0);
}

TEST_P(VentanaInspecciones, TheHeaderNeedsDateOperatorAndPlan)
{
    // The receipt makes 500/1 a valid document, so the missing operator and plan are what the save
    // has to complain about.
    Entrada(500, {3});
    w->AgregarClick();
    w->Table1->FieldByName("NumeroInforme")->SetValue(6);
    w->Table1->FieldByName("NumeroDocumento")->SetValue("500/1");
    w->Table1->FieldByName("Fecha")->Clear();
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡ Debe introducir un operario !"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Gama de Control!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroInforme = 6").toInt(), 0);
    // The rules are asked directly with an operator but neither date nor plan. The exact list
    // proves the order of the messages and that the operator isn't reported.
    QVariantMap sinFecha{{"CodigoOperario", 7}};
    EXPECT_EQ(w->Reglas().ValidarCabecera(sinFecha, TControlInspeccion::Todos),
              (QStringList{"¡Debe introducir una fecha!", "¡No existe la Gama de Control!"}));
}

TEST_P(VentanaInspecciones, TheDocumentOfASavedReportStaysButItsCopyTakesANewOne)
{
    // Both receipts exist, so the change to 501/1 can be refused just because the report is
    // already saved, not because the document is unknown.
    Entrada(500, {3});
    Entrada(501, {4});
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, PiezasContables, NivelModificacion) VALUES ('G1', 'Eje', 'NO', 'B')");
    // Non-zero quantities and an old date, so that it shows when the copy resets them.
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1', Cantidad = 3, CantidadDefectuosas = 1, Fecha = ?",
             {QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
    w->Table1->Refresh();
    w->Table1->Edit();
    w->Table1->FieldByName("NumeroDocumento")->SetValue("501/1");
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado(TReglasInspeccion::kDocumentoFijo));
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = 1").toString(), "500/1");

    // An empty answer, or no number for the copy, copies nothing.
    sink.Script({""});
    w->pbDuplicarClick();
    // The copy asks for the document first and its number second. The script before this one stops
    // at the first question, this one at the second.
    sink.Script({"501/1", ""});
    w->pbDuplicarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 1);

    // Fixes today, so the copy's date can be told from the original's 1 January. The clock is
    // released right after the click, before any ASSERT could leave the test with it still fixed.
    Reloj::FijarHoy(QDate(2027, 4, 9));
    sink.Clear();
    sink.Script({"501/1", "8"});
    w->pbDuplicarClick();
    Reloj::FijarHoy({});
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 8);
    const TSqlResult r = Empresa().Execute(
        "SELECT NumeroDocumento, Cantidad, CantidadDefectuosas, Fecha, CodigoGama FROM INSPECC WHERE NumeroInforme = 8");
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    EXPECT_EQ(r.rows[0][0].toString(), "501/1");
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 0);
    EXPECT_EQ(r.rows[0][3].toDateTime().date(), QDate(2027, 4, 9));
    EXPECT_EQ(r.rows[0][4].toString(), "G1");
    // Two lines, not three: they come from the copied report, since building them from plan G1
    // would give three.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE NumeroInforme = 8").toInt(), 2);
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = 1").toString(), "500/1");
}

TEST_P(VentanaInspecciones, AMeanValueOutOfItsToleranceWarnsAndSaves)
{
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1'");
    Ejecutar("UPDATE LGCNTROL SET Especificacion = '10...20' WHERE Linea = 1");
    Ejecutar("UPDATE LINSPECC SET LineaGamaControl = Linea");
    w->Table1->Refresh();
    w->Table2->Refresh();
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    w->Table2->Edit();
    w->Table2->FieldByName("ValorMedio")->SetValue("25");
    sink.Clear();
    w->pbConformeClick();
    // The message is a warning: 25 lies above 20, yet the next check finds it stored.
    EXPECT_TRUE(MensajeMostrado(TReglasInspeccion::kValorMedioFueraDeRango));
    EXPECT_EQ(Leer("SELECT ValorMedio FROM LINSPECC WHERE NumeroInforme = 1 AND Linea = 1").toString(), "25");
    // A range may lack one end: 9,5, with a decimal comma, is below 10... and 30 is above ...20.
    // The limits belong to the range, so 20 fits 10...20. A specification without dots, or a value
    // that isn't a number, is not judged and passes.
    struct Caso {
        const char* valor;
        const char* especificacion;
        bool dentro;
    } casos[] = {{"25", "10...20", false}, {"15", "10...20", true}, {"9,5", "10...", false}, {"30", "...20", false},
                 {"25", "20", true},       {"abc", "10...20", true}, {"20", "10...20", true}};
    for (const Caso& c : casos)
        EXPECT_EQ(TReglasInspeccion::ValorEnRangoEspecificacion(c.valor, c.especificacion), c.dentro)
            << c.valor << " " << c.especificacion;
}

TEST_P(VentanaInspecciones, AStateOutsideThePickListIsRefused)
{
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    w->Table2->Edit();
    // Differs from the valid Aceptado in its first letter alone, so the pick list is compared with
    // case.
    w->Table2->FieldByName("Estado")->SetValue("aceptado");
    sink.Clear();
    EXPECT_FALSE(w->ComprobarCelda("Estado"));
    EXPECT_TRUE(MensajeMostrado("¡ El valor \"aceptado\" de la columna \"Estado\" no es correcto !"));
    w->Table2->FieldByName("Estado")->SetValue("Aceptado");
    EXPECT_TRUE(w->ComprobarCelda("Estado"));
    w->pbCancelarClick();
    EXPECT_FALSE(w->DBGrid1->Columns[7]->Visible);
}

TEST_P(VentanaInspecciones, ThePlanListFollowsTheDocument)
{
    Ejecutar("INSERT INTO GCNTROL (Codigo, Modalidad) VALUES ('G1', 'Normal'), ('G2', 'Auto'), ('G3', 'SemiAuto')");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES (12, 'P', 100)");
    // The plans of an operation or an article are one text with a code on each row. G9 has no
    // GCNTROL row, so it must not be offered.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Cantidad, CodigoGama) "
             "VALUES (12, 2, 'P', 100, ?)",
             {QString("G3\r\nG2\r\nG1\r\nG9")});
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoGama) VALUES ('EJE', 'Eje', ?)", {QString("G2\r\nG1")});
    Entrada(1234, {5});
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'EJE'");
    struct Caso {
        const char* documento;
        QStringList gamas;
        const char* texto;
    } casos[] = {{"OF:12/2", {"G3", "G1"}, "G1"}, {"1234/1", {"G2", "G1"}, "G2"}, {"OF:12/9", {}, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        const TReglasInspeccion::TGamas g = w->Reglas().GamasPermitidas(c.documento);
        EXPECT_EQ(g.Codigos, c.gamas);
        EXPECT_EQ(g.Texto, c.texto);
    }
    w->AgregarClick();
    w->Table1->FieldByName("NumeroDocumento")->SetValue("OF:12/2");
    // Called by hand because the document was written to the field, not typed into its edit. It
    // fills the list and also writes the proposed plan to the report.
    w->CargarGamas();
    EXPECT_EQ(w->EditCodigoGama->Items(), (QStringList{"G3", "G1"}));
    EXPECT_EQ(w->Table1->FieldByName("CodigoGama")->AsString(), "G1");
}

TEST_P(VentanaInspecciones, TheNonConformityButtonOpensTheReportsOfTheInspection)
{
    TModuloDatos* central = ModuloDatos;
    ModuloDatos = nullptr;
    EXPECT_TRUE(w->pbAccederA_InformeNoConformidad->isEnabled());
    sink.Clear();
    EXPECT_EQ(w->pbAccederA_InformeNoConformidadClick(), nullptr);
    EXPECT_TRUE(MensajeMostrado("El informe no tiene documentos de No Conformidad asociados"));
    // Inserted with 4 before 3, so opening on 3 shows that the window goes by report number and
    // not by order of insertion.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (4, 'II:1', 'No Resuelto'), "
             "(3, 'II:1', 'No Resuelto')");
    std::unique_ptr<TForm> nc(w->pbAccederA_InformeNoConformidadClick());
    ASSERT_TRUE(nc);
    EXPECT_EQ(nc->findChild<TXOQTable*>("Table1")->FieldByName("NumeroInforme")->AsInteger(), 3);
    ModuloDatos = central;
}

TEST_P(VentanaInspecciones, AfterASaveTheArticlesNonConformitiesAreOffered)
{
    Tabla("PROVEEDR");
    Entrada(500, {3});
    Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'EJE'");
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, PiezasContables) VALUES ('G1', 'Eje', 'SI')");
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1'");
    // Number 3 is of the inspected article but already resolved; number 4 is open but of another
    // article. The query must show 3 alone, which needs the resolved ones included.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, CodigoArticulo, Situacion, TipoNC) VALUES "
             "(3, ?, 'EJE', 'Resuelto', 'Normal'), (4, ?, 'OTRO', 'No Resuelto', 'Normal')",
             {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
    TModuloDatos* central = ModuloDatos;
    ModuloDatos = nullptr;
    EXPECT_EQ(w->Reglas().ArticuloInspeccionado("500/1"), "EJE");
    // The whole receipt, without a line, also leads to the article; here it has a single line.
    EXPECT_EQ(w->Reglas().ArticuloInspeccionado("500"), "EJE");
    sink.Clear();
    sink.Script({"SI"});
    std::unique_ptr<TForm> consulta(w->ConsultarNoConformidadesArticulo());
    EXPECT_TRUE(MensajeMostrado("¡El Artículo EJE tiene No Conformidades! ¿Desea Consultarlas?"));
    ASSERT_TRUE(consulta);
    auto* cinc = static_cast<TfCALICINC*>(consulta.get());
    EXPECT_TRUE(cinc->Resueltos->isChecked());
    EXPECT_EQ(cinc->FilasVisibles(), 1);
    sink.Script({"NO"});
    EXPECT_EQ(w->ConsultarNoConformidadesArticulo(), nullptr);
    ModuloDatos = central;
}

TEST_P(VentanaInspecciones, TheDocumentSearchFollowsTheKindOfLink)
{
    // The handlers are global, and the one set below refers to local variables of this test, so
    // the saved set must be put back before they go.
    const TInteraccionDatos guardada = InteraccionDatos();
    QStringList buscadas;
    QVariant respuesta;
    // Stands in for the search dialog: it notes which table was asked for and returns the prepared
    // keys, or an invalid value for a cancelled search.
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscadas << tabla;
        return respuesta;
    };
    // The prefix of the current text picks the table, and the keys found are written back under
    // it: OF with 12 and 20 gives OF:12/20. Without a prefix, a slash tells a receipt line from a
    // whole receipt: 500/1 searches LENTRADA and 500 searches ENTRADA.
    struct Caso {
        const char* actual;
        const char* tabla;
        QVariantList claves;
        const char* texto;
    } casos[] = {{"OF:1/1", "OORDEN", {12, 20}, "OF:12/20"}, {"UE:3/A", "UDADEXT", {4, "B"}, "UE:4/B"},
                 {"PP:1/1", "LPEDIDOC", {7, 2}, "PP:7/2"},   {"500/1", "LENTRADA", {600, 3}, "600/3"},
                 {"500", "ENTRADA", {601}, "601"},           {"OT:2", "ORDENF", {9}, "OT:9"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.actual);
        buscadas.clear();
        respuesta = QVariant(c.claves);
        w->Table1->Edit();
        w->Table1->FieldByName("NumeroDocumento")->SetValue(c.actual);
        w->BuscarDatosDBEdit(w->EditNumeroDocumento);
        EXPECT_EQ(buscadas, QStringList{c.tabla});
        EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsString(), c.texto);
        // A cancelled search leaves the text.
        respuesta = QVariant();
        w->BuscarDatosDBEdit(w->EditNumeroDocumento);
        EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsString(), c.texto);
        w->pbCancelarClick();
    }
    // The report of a receipt line, else of its receipt.
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (2, '700', 'Pendiente')");
    w->Table1->Refresh();
    respuesta = QVariant(QVariantList{500, 1});
    EXPECT_TRUE(w->pbVer_BusquedaEspecialClick());
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 1);
    // No report has 700/4 as its document, so the search falls back to the report of receipt 700.
    // Before, 500/1 was matched directly.
    respuesta = QVariant(QVariantList{700, 4});
    EXPECT_TRUE(w->pbVer_BusquedaEspecialClick());
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 2);
    sink.Clear();
    respuesta = QVariant(QVariantList{800, 1});
    EXPECT_FALSE(w->pbVer_BusquedaEspecialClick());
    EXPECT_TRUE(MensajeMostrado("¡No se ha encontrado el informe!"));
    InteraccionDatos() = guardada;
}

TEST_P(VentanaInspecciones, ThePlanAndTheCurrentLinesPlanLineAreShown)
{
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion) VALUES ('G1', 'Eje torneado')");
    Ejecutar("UPDATE LGCNTROL SET Especificacion = '10...20', NCA = '1,5', Instrumento = 'Calibre' WHERE Linea = 2");
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1'");
    Ejecutar("UPDATE LINSPECC SET LineaGamaControl = Linea");
    w->Table1->Refresh();
    w->Table2->Refresh();
    w->CabeceraMostrada();
    EXPECT_EQ(w->EditDescripcionGama->text(), "Eje torneado");
    // Moving the cursor has to be enough to fill the plan line's edits; no other method of the
    // window is called.
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    EXPECT_EQ(w->CamposLineaGama.value("Especificacion")->text(), "10...20");
    EXPECT_EQ(w->CamposLineaGama.value("NCA")->text(), "1,5");
    EXPECT_EQ(w->CamposLineaGama.value("Instrumento")->text(), "Calibre");
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    EXPECT_EQ(w->CamposLineaGama.value("Especificacion")->text(), "");
}

INSTANTIATE_FOR_ENGINES(VentanaInspecciones);

} // namespace

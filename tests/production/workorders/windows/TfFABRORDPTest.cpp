// The work-order template window driven on the real window, both engines: a new template's
// defaults, the rescale of the units after a change of quantity, deletion with the units, an
// empty copy answer, the code typed first (in use, empty, then its units once written), the
// names, searches, long-description viewer, type list and attached documents of the shared unit
// grid, add with duplication, the copy to other companies, both unit windows on a fresh company,
// and the window opened by class name and placed on a code as the quotes' routing panel does.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/masters/MenuFicha.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDP.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// Drives the windows through their own handlers, boxes and datasets, then compares what the window
// shows with what a direct SQL read finds. The first fixture starts with no rows of its own; the
// second seeds two templates with units and keeps one open window for each test. Dialogs are
// answered through the sink: a test scripts the answer before the call that asks, and clears the
// sink before it looks for a new notice. Global hooks such as ModuloDatos and the record search
// outlive a test, so each test that sets one also resets it by a local guard.
class VentanaPlantillasEmpresaNueva : public ModuloDatosATest
{
};

// On a fresh company both unit windows open by their class without a notice, and each kind's
// tab shows with its table made; the template's attached-documents button waits for a template.
TEST_P(VentanaPlantillasEmpresaNueva, LasVentanasDeUnidadesAbrenSusTresTipos)
{
    ModuloDatos = modulo.get();
    // The guard's destructor clears the global on every way out, including the early return of a
    // failed ASSERT. Without it the pointer would still refer to this fixture's module in the next
    // test.
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    // Tablas holds the header table first and then the units in the order commercial, external,
    // internal. The check of the table name below counts on that order.
    const struct
    {
        const char* Clase;
        const char* Titulo;
        QStringList Tablas;
    } casos[] = {{"TfFABRORDP", "Introducción de Plantillas de Ordenes de Trabajo",
                  {"ORDENFP", "UDADCOMP", "UDADEXTP", "UDADINTP"}},
                 {"TfFABRORDE", "Introducción de Ordenes de Trabajo", {"ORDENF", "UDADCOM", "UDADEXT", "UDADINT"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Clase);
        // Notices of the previous case would otherwise be counted against this window.
        sink.Clear();
        std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana(c.Clase, nullptr));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->Caption(), QString::fromUtf8(c.Titulo));
        auto* ventana = dynamic_cast<TVentanaUnidadesOT*>(w.get());
        ASSERT_NE(ventana, nullptr);
        // Starts with the external kind and ends with the commercial one, so the commercial tab is
        // also tested as a return from another tab and not just as the state at opening.
        for (TTipoUnidad tipo : {TTipoUnidad::EXT, TTipoUnidad::INT, TTipoUnidad::COM}) {
            EXPECT_TRUE(ventana->MostrarUnidades(tipo));
            // The kind's value plus one skips the header at index 0. For the first case EXT is
            // expected at index 2, UDADEXTP, which holds as long as the enum runs COM 0, EXT 1,
            // INT 2.
            EXPECT_EQ(ventana->Table2->TableName(), c.Tablas[int(tipo) + 1]);
        }
        // Whatever the sink has gathered since the window was created fails the test, with its
        // kind and text in the report.
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
        // Looks in the company's catalogue itself, since a window could show a table name without
        // the table being there.
        for (const QString& t : c.Tablas)
            EXPECT_TRUE(Empresa().Catalogue().TableExists(t)) << qPrintable(t);
        if (auto* documentos = w->findChild<QPushButton*>("pbDocumentacionElectronica"))
            EXPECT_FALSE(documentos->isEnabled()); // nothing to attach to yet
    }
}

INSTANTIATE_FOR_ENGINES(VentanaPlantillasEmpresaNueva);

class VentanaPlantillas : public FabricacionTest
{
protected:
    // The order matters: definitions path, tables and rows come first, then the registration of
    // the classes, and last the window, which reads the rows as it opens.
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so this one has
        // to stop by itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "PROVEEDR", "PROVARTI", "GCNTROL", "CODIGOOP", "PROCESO",
                              "PARAALMA", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        // Differs from zero and from the 9 used in the duplication test, so a price of 0.4 in a
        // new template can only come from this parameter.
        Parametro("PrecioKilometro", 0.4);
        // The quote in B'1 makes each search and write by code pass through SQL quoting. Template
        // A has quantity 2, the base for the rescale factors.
        Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, Descripcion, Cantidad) VALUES ('A', 'Primera', 2), "
                 "('B''1', 'Segunda', 1)");
        Ejecutar("INSERT INTO UDADCOMP (CodigoPlantilla, Unidad, Cantidad, Importe) VALUES ('A', 'C1', 20, 200)");
        Ejecutar("INSERT INTO UDADEXTP (CodigoPlantilla, Unidad, Cantidad) VALUES ('A', 'E1', 4)");
        // Quantity 7 and time 30 tell the two apart on a rescale: the time follows the template's
        // quantity and the 7 stays.
        Ejecutar("INSERT INTO UDADINTP (CodigoPlantilla, Unidad, Cantidad, Tiempo) VALUES ('A', 'I1', 7, 30)");
        RegistrarOrdenesTrabajo();
        // The registry hands back a general form; the cast holds because the class asked for by
        // name is this one. A null result stays null through the cast and is caught by the next
        // line.
        ventana.reset(static_cast<TfFABRORDP*>(TRegistroClases::Instance().CrearVentana("TfFABRORDP", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    // The window goes before the base fixture is taken down. Left to the member's destructor, it
    // would be destroyed only after the base TearDown had run. If SetUp stopped early the pointer
    // is null and the reset does nothing.
    void TearDown() override
    {
        ventana.reset();
        FabricacionTest::TearDown();
    }
    // Reads the current record of Table1, so it tells which template the window stands on. The
    // trim keeps blank padding of the column out of the comparisons.
    QString Codigo() const { return ventana->Table1->FieldByName("CodigoPlantilla")->AsString().trimmed(); }
    // Selects the grid column bound to a field, as the double click and the ellipsis act on the
    // selected one. Campo must be among the columns of the kind shown, because the loop ends only
    // on a match; show the right kind first.
    void Columna(const char* Campo)
    {
        int columna = 0;
        while (ventana->DBGrid1->Columns[columna]->FieldName != QLatin1String(Campo))
            ++columna;
        ventana->DBGrid1->SetSelectedIndex(columna);
    }
    std::unique_ptr<TfFABRORDP> ventana;
};

TEST_P(VentanaPlantillas, AbreEnLaPrimeraYUnaNuevaTomaSusValores)
{
    EXPECT_EQ(ventana->windowTitle(), "Introducción de Plantillas de Ordenes de Trabajo");
    EXPECT_EQ(ventana->objectName(), "fFABRORDP");
    EXPECT_EQ(Codigo(), "A");
    // A notice at opening is tolerated here unless it matches "Error".
    EXPECT_FALSE(sink.Shown().size() > 0 && MensajeMostrado("Error"));
    ventana->AgregarClick();
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("Cantidad")->AsFloat(), 1);
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("PrecioKilometro")->AsFloat(), 0.4);
    // Only the box gets the code at this point. The handler is called directly and must build
    // "Plantilla A1" from the box's text, since the field is not set until after the description
    // has been checked.
    ventana->EditCodigoPlantilla->SetText("A1");
    ventana->EditCodigoPlantillaKeyUp();
    EXPECT_EQ(ventana->Table1->FieldByName("Descripcion")->AsString().trimmed(), "Plantilla A1");
    ventana->Table1->FieldByName("CodigoPlantilla")->SetValue("A1");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT Descripcion FROM ORDENFP WHERE CodigoPlantilla = 'A1'").toString().trimmed(), "Plantilla A1");
}

// The factor is new quantity over old, 3 / 2 = 1.5: commercial quantity 20 becomes 30 and amount
// 200 becomes 300, external quantity 4 becomes 6, internal time 30 becomes 45. The internal
// quantity stays at 7.
TEST_P(VentanaPlantillas, LaNuevaCantidadReescalaLasUnidades)
{
    ASSERT_EQ(Codigo(), "A");
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Cantidad")->SetValue(3);
    ventana->pbConformeClick();
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM ORDENFP WHERE CodigoPlantilla = 'A'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOMP WHERE CodigoPlantilla = 'A'").toDouble(), 30);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOMP WHERE CodigoPlantilla = 'A'").toDouble(), 300);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXTP WHERE CodigoPlantilla = 'A'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINTP WHERE CodigoPlantilla = 'A'").toDouble(), 45);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADINTP WHERE CodigoPlantilla = 'A'").toDouble(), 7);
    // the internal tab shows the rescaled time
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    EXPECT_EQ(ventana->Table2->TableName(), "UDADINTP");
    // One row shows that the rescale updated the unit in place and did not add another. It is an
    // ASSERT because the next line reads that row.
    ASSERT_EQ(ventana->Table2->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Tiempo")->AsFloat(), 45);
}

TEST_P(VentanaPlantillas, EliminarLlevaLasUnidadesYUnaCopiaVaciaNoCopiaNada)
{
    // The scripted answer is the code for the copy. An empty one must return false, leave both
    // templates as they were and drop the duplicating flag.
    sink.Script({""});
    EXPECT_FALSE(ventana->DuplicarPlantilla("A"));
    EXPECT_FALSE(ventana->EstaDuplicando);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 2);
    sink.Script({"C"});
    EXPECT_TRUE(ventana->DuplicarPlantilla("A"));
    EXPECT_EQ(Codigo(), "C");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADINTP WHERE CodigoPlantilla = 'C'").toInt(), 1);
    // The copy left the window on C, so it has to go back to A or the deletion would take the new
    // template.
    ventana->Table1->Locate("CodigoPlantilla", "A");
    // Answers the confirmation that Eliminar1Click asks for.
    sink.Script({"SI"});
    ventana->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP WHERE CodigoPlantilla = 'A'").toInt(), 0);
    // All three unit tables are checked, because the deletion must also reach the kinds that are
    // not on screen.
    for (const char* t : {"UDADCOMP", "UDADEXTP", "UDADINTP"})
        EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodigoPlantilla = 'A'").arg(t)).toInt(), 0) << t;
    // The copy's units must survive, which shows that the deletion goes by code and that the copy
    // has rows of its own.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOMP WHERE CodigoPlantilla = 'C'").toInt(), 1);
}

// The code is typed first: one in use keeps the focus with the notice, an empty one gives the new
// template up; its units are typed once the header is written.
TEST_P(VentanaPlantillas, ElCodigoDeUnaNuevaSeCompruebaAlSalir)
{
    ventana->AgregarClick();
    ventana->Table1->FieldByName("CodigoPlantilla")->SetValue("A");
    sink.Clear();
    // The exit handler is called by hand, so the check runs without depending on a real change of
    // focus. Events are then processed before the focus is read.
    ventana->EditCodigoPlantilla->OnExit(ventana->EditCodigoPlantilla);
    QApplication::processEvents();
    EXPECT_TRUE(MensajeMostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(QApplication::focusWidget(), ventana->EditCodigoPlantilla);
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Insercion);

    // With an empty code the same handler leaves insertion and returns to browsing, and the count
    // stays at the two seeded rows.
    ventana->Table1->FieldByName("CodigoPlantilla")->SetValue("");
    ventana->EditCodigoPlantilla->OnExit(ventana->EditCodigoPlantilla);
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 2);

    // Entering the units of a new template writes its header first: no unit stands without it.
    ventana->AgregarClick();
    ventana->Table1->FieldByName("CodigoPlantilla")->SetValue("N1");
    ventana->DBGrid1->setFocus();
    // The append alone must store the header N1, which the next line checks before the unit has
    // any data.
    ventana->Table2->Append();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP WHERE CodigoPlantilla = 'N1'").toInt(), 1);
    ventana->Table2->FieldByName("Unidad")->SetValue("U1");
    Columna("Unidad");
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::EXT)); // the commercial row is written first
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOMP WHERE CodigoPlantilla = 'N1'").toInt(), 1);
}

// After a copy answered with no code the checks are back: an unknown customer is refused.
TEST_P(VentanaPlantillas, TrasUnaCopiaVaciaLasComprobacionesVuelven)
{
    sink.Script({""});
    EXPECT_FALSE(ventana->DuplicarPlantilla("A"));
    ventana->Table1->Edit();
    // No customer is inserted in this test, so 99 cannot exist. If the empty copy had left the
    // checks off, the validation would let it through.
    ventana->Table1->FieldByName("CodigoCliente")->SetValue(99);
    sink.Clear();
    EXPECT_FALSE(ventana->ValidarDatos("EditCodigoCliente"));
    EXPECT_TRUE(MensajeMostrado("¡No existe el cliente!"));
    // Drops the refused edit, so the window is not closed with a change pending.
    ventana->pbCancelarClick();
}

// The names of the header's and of the current unit's codes, the boxes of the kind shown.
TEST_P(VentanaPlantillas, LosNombresDeLosCodigosSeMuestran)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4, 'Cliente cuatro')");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Siete')");
    Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('P1', 'Torno')");
    Ejecutar("UPDATE ORDENFP SET CodigoCliente = 4, OperarioDirectorProyecto = 3 WHERE CodigoPlantilla = 'A'");
    Ejecutar("UPDATE UDADCOMP SET CodigoProveedor = 7 WHERE CodigoPlantilla = 'A'");
    Ejecutar("UPDATE UDADINTP SET CodigoProceso = 'P1', CodigoOperario = 3 WHERE CodigoPlantilla = 'A'");
    // The rows were changed by SQL behind the window's back. The table has to be read again, and
    // the window placed on A, before the name boxes can follow.
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    QApplication::processEvents();
    EXPECT_EQ(ventana->EditNombreCliente->text(), "Cliente cuatro");
    EXPECT_EQ(ventana->EditNombreDirectorProyecto->text(), "Ana");
    // Supplier 7 belongs to the commercial unit, the kind shown at opening, so no tab change is
    // needed for this name.
    EXPECT_EQ(ventana->EditNombreProveedor->text(), "Siete");
    // isVisibleTo asks whether the box would show if the window did, so the answer depends on the
    // box and its parents up to the window, not on the window being on screen.
    EXPECT_FALSE(ventana->EditNombreOperario->isVisibleTo(ventana.get()));
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    EXPECT_EQ(ventana->EditDescripcionProceso->text(), "Torno");
    EXPECT_EQ(ventana->EditNombreOperario->text(), "Ana");
    EXPECT_TRUE(ventana->EditNombreOperario->isVisibleTo(ventana.get()));
    EXPECT_FALSE(ventana->EditNombreProveedor->isVisibleTo(ventana.get()));
}

// A double click searches the code of the header box or grid column.
TEST_P(VentanaPlantillas, LasBusquedasEscribenElCodigoElegido)
{
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Siete')");
    QStringList buscadas;
    QVariant respuesta;
    // Stands in for the search dialog: it notes the table asked for and returns the test's current
    // answer. A list holds the chosen key, and an invalid QVariant means the user cancelled.
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscadas << tabla;
        return respuesta;
    };
    // Declared after the two locals the lambda refers to, so it is destroyed first and the hook is
    // gone before they are.
    struct TSinBusqueda { ~TSinBusqueda() { InteraccionDatos().BuscarRegistro = nullptr; } } sinBusqueda;
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "B'1"));
    QApplication::processEvents();
    respuesta = QVariantList{"A"};
    ventana->BuscarDatosDBEdit(ventana->findChild<QWidget*>("EditPlantillaPrincipal"));
    EXPECT_EQ(ventana->Table1->FieldByName("PlantillaPrincipal")->AsString().trimmed(), "A");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT PlantillaPrincipal FROM ORDENFP WHERE CodigoPlantilla = 'B''1'").toString().trimmed(), "A");

    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    QApplication::processEvents();
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::EXT));
    Columna("CodigoProveedor");
    respuesta = QVariant();
    ventana->DBGrid1DblClick(); // cancelled: nothing written
    // An unset supplier reads as 0, so this shows that the cancelled search left the field alone.
    EXPECT_EQ(ventana->Table2->FieldByName("CodigoProveedor")->AsInteger(), 0);
    respuesta = QVariantList{7};
    ventana->DBGrid1DblClick();
    EXPECT_EQ(ventana->Table2->FieldByName("CodigoProveedor")->AsInteger(), 7);
    // The name must follow the field at once, before the unit is saved.
    EXPECT_EQ(ventana->EditNombreProveedor->text(), "Siete");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM UDADEXTP WHERE CodigoPlantilla = 'A'").toInt(), 7);
    // The cancelled search counts too, hence the supplier table twice.
    EXPECT_EQ(buscadas, QStringList({"ORDENFP", "PROVEEDR", "PROVEEDR"}));
}

// The ellipsis of the long description opens the text viewer on the unit; its text is kept.
TEST_P(VentanaPlantillas, LaDescripcionAmpliadaSeEditaEnElVisor)
{
    // Written before the internal kind is shown, so the switch of tab reads these values.
    Ejecutar("UPDATE UDADINTP SET CodigoOperacion = 'OP', Descripcion = 'Torneado', DescripcionAmpliada = 'Pasada' "
             "WHERE CodigoPlantilla = 'A'");
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    Columna("DescripcionAmpliada");
    QString titulo;
    // Has to be set before the click: the checks after it expect the viewer to have been opened,
    // used and closed by the time the click returns. The caption is copied out because the viewer
    // may be gone by then.
    AlMostrar<TfGENEVMEM>([&titulo](TfGENEVMEM* v) {
        titulo = v->Caption();
        // The cursor goes to the end first, so the typed text follows "Pasada" and gives "Pasada
        // fina". Escape closes the viewer and keeps the text.
        v->DBMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(v->DBMemo, " fina");
        QTest::keyClick(v, Qt::Key_Escape);
    });
    ventana->DBGrid1EditButtonClick();
    EXPECT_EQ(titulo, "Unidad: OP - Torneado");
    // The viewer changes only the unit's field; the table gets the text with pbConformeClick
    // below.
    EXPECT_EQ(ventana->Table2->FieldByName("DescripcionAmpliada")->AsString(), "Pasada fina");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM UDADINTP WHERE CodigoPlantilla = 'A'").toString(), "Pasada fina");
}

// The "Tipo" list holds the templates' kinds; the attached-documents button follows the record.
TEST_P(VentanaPlantillas, LaListaDeTiposYLaDocumentacion)
{
    ModuloDatos = modulo.get();
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    Ejecutar("UPDATE ORDENFP SET TipoOrden = 'Montaje' WHERE CodigoPlantilla = 'A'");
    Ejecutar("UPDATE ORDENFP SET TipoOrden = 'Reparación' WHERE CodigoPlantilla = 'B''1'");
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    ASSERT_NE(ventana->EditTipoOrden, nullptr);
    // F4 opens the drop-down list as a user would, and the items are read after that.
    QTest::keyClick(ventana->EditTipoOrden, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(ventana->EditTipoOrden->Items(), QStringList({"Montaje", "Reparación"}));
    EXPECT_EQ(ventana->EditTipoOrden->Text(), "Montaje");
    ventana->EditTipoOrden->hidePopup();

    ASSERT_NE(ventana->pbDocumentacionElectronica, nullptr);
    // The refresh may move the current record, so A is located again before the button is checked.
    ventana->pbRefrescarClick();
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    QApplication::processEvents();
    EXPECT_TRUE(ventana->pbDocumentacionElectronica->isEnabled());
    // No document is attached in this test: the button is enabled because there is a template,
    // while its mark for existing documents stays off.
    EXPECT_FALSE(ventana->pbDocumentacionElectronica->property("ConDocumentos").toBool());
}

// Add with duplication: the new template copies the current one's fields but takes quantity 1
// and the parameter's price per kilometre; a new unit copies the current unit but its code.
TEST_P(VentanaPlantillas, AgregarConDuplicacionCopiaLaActual)
{
    ModuloDatos = modulo.get();
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4, 'Cliente cuatro')");
    // Price 9 and the seeded quantity 2 differ from the expected 0.4 and 1, so a plain copy of
    // these fields would be noticed.
    Ejecutar("UPDATE ORDENFP SET CodigoCliente = 4, TipoOrden = 'Montaje', PrecioKilometro = 9 "
             "WHERE CodigoPlantilla = 'A'");
    Ejecutar("UPDATE UDADCOMP SET Descripcion = 'Chapa', Precio = 10 WHERE CodigoPlantilla = 'A'");
    ventana->Table1->Refresh();
    ASSERT_TRUE(ventana->Table1->Locate("CodigoPlantilla", "A"));
    QApplication::processEvents();
    // The caption of the add button is what puts the window in duplication mode here; no other
    // setting is changed.
    ventana->Agregar->SetCaption("&Agregar con Duplicación");

    ventana->DBGrid1->setFocus();
    ASSERT_TRUE(ventana->Table2->Locate("Unidad", "C1"));
    // The append copies the unit the cursor is on, so C1 is located first. Its code comes out
    // blank, while the template code stays A to keep the unit under its header.
    ventana->Table2->Append();
    EXPECT_EQ(ventana->Table2->FieldByName("Unidad")->AsString().trimmed(), "");
    EXPECT_EQ(ventana->Table2->FieldByName("Descripcion")->AsString().trimmed(), "Chapa");
    EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Precio")->AsFloat(), 10);
    EXPECT_EQ(ventana->Table2->FieldByName("CodigoPlantilla")->AsString().trimmed(), "A");
    // The unit being added is given up before the header's turn, so AgregarClick starts with
    // nothing pending.
    ventana->pbCancelarClick();

    ventana->AgregarClick();
    EXPECT_EQ(ventana->Table1->FieldByName("CodigoCliente")->AsInteger(), 4);
    EXPECT_EQ(ventana->Table1->FieldByName("TipoOrden")->AsString().trimmed(), "Montaje");
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("Cantidad")->AsFloat(), 1);
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("PrecioKilometro")->AsFloat(), 0.4);
    ventana->pbCancelarClick();
}

// The copy to other companies takes each template with all its units, whatever kind is shown.
TEST_P(VentanaPlantillas, LaCopiaAOtraEmpresaLlevaLasUnidadesDeLosTresTipos)
{
    ModuloDatos = modulo.get();
    struct TSinModulo { ~TSinModulo() { ModuloDatos = nullptr; } } sinModulo;
    const QString otra = EmpresaDestinoCopia({"ORDENFP", "UDADCOMP", "UDADEXTP", "UDADINTP"});
    // Shows the external kind on purpose: the list of tables for the copy must not depend on the
    // tab the user is on.
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::EXT));
    const QList<TXOQTable*> lineas = ventana->TablasLineasCopia();
    // An ASSERT, because the next lines read positions 0 to 2.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(QStringList({lineas[0]->TableName(), lineas[1]->TableName(), lineas[2]->TableName()}),
              QStringList({"UDADCOMP", "UDADEXTP", "UDADINTP"}));
    TfGENECOPI copia;
    // Copies from Table1 and the unit tables into company 2; on failure the copy's own report is
    // printed.
    ASSERT_TRUE(copia.CopiarAEmpresas(ventana->Table1, lineas, {2}, "Agregar", false)) << qPrintable(copia.Informe);
    // Both templates must arrive, although only A has units, so a header without lines is copied
    // as well.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.ORDENFP").toInt(), 2);
    for (const char* t : {"UDADCOMP", "UDADEXTP", "UDADINTP"})
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo." + t + " WHERE CodigoPlantilla = 'A'").toInt(), 1) << t;
}

// The quotes' routing panel opens the window by its class name and places Table1 on the code.
TEST_P(VentanaPlantillas, AbiertaPorSuNombreMuestraLaPlantillaPedida)
{
    // A second window, open at the same time as the fixture's and independent of its position.
    std::unique_ptr<TForm> otra(TRegistroClases::Instance().CrearVentana("TfFABRORDP", nullptr));
    ASSERT_TRUE(otra);
    otra->show();
    // The caller knows only the form and the component's name, so the name Table1 and its type
    // must be kept. The table must also be active once the window is shown, with no further call.
    auto* tabla = qobject_cast<TXOQTable*>(otra->FindComponent(QStringLiteral("Table1")));
    ASSERT_TRUE(tabla && tabla->Active());
    EXPECT_TRUE(tabla->Locate(QStringLiteral("CodigoPlantilla"), QStringLiteral("B'1")));
    EXPECT_EQ(tabla->FieldByName("Descripcion")->AsString().trimmed(), "Segunda");
}

INSTANTIATE_FOR_ENGINES(VentanaPlantillas);

} // namespace

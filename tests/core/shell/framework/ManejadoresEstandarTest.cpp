/*
 * Runs the standard dataset and form handlers against a sample window on the table DOCUM, and two
 * of them against a dataset or form directly. A test first prepares parameters, tables and rows,
 * then opens the window, then scripts the answers to the questions, and at last triggers the
 * action. Results are read back with SQL, from the messages shown and from the collected errors.
 * The answers must be in place beforehand because the questions are asked inside the call under
 * test.
 */
#include "core/shell/framework/ManejadoresEstandar.h"

#include "VentanaTestSupport.h"
#include "core/shell/framework/ConfiguracionForm.h"

#include "core/data/routines/RutinasComunes.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace
{

class ManejadoresEstandar : public TVentanaPrueba
{
protected:
    // The sample window configured and opened by a user with every right.
    void AbrirVentana()
    {
        // The looping tests call this once per case, but the user is registered on the first call
        // alone.
        if (!m_usuarios)
            Usuarios({TUsuario("U1")});
        m_usuarios = true;
        CodigoUsuarioActivo = "U1";
        CrearVentana();
        marco->AbrirTablasForm(ventana);
        ventana->show();
        // A failed ASSERT here leaves this method, not the test that called it.
        ASSERT_TRUE(tabla->Active());
    }
    // Starts false in each test, since GoogleTest builds a new fixture object for it.
    bool m_usuarios = false;

    // A printed document DOCUM "A1" (print format F1 with its own control) with an attachment.
    void DocumentoImpreso(const QString& controlGeneral, const QString& controlFormato)
    {
        ParametroGeneral("ControlImpresionGeneral", controlGeneral);
        Tabla("IMPRESO");
        Tabla("CTRLIMPR");
        Tabla("RESPDOC");
        // The other tables a record's associated records are deleted from.
        for (const char* asociada :
             {"DOCUTRON", "BLOBTAB", "CONTACTO", "EXTRADATA", "GRANTAB", "RELACION"})
            Tabla(asociada);
        Filas({"A1"});
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO IMPRESO (Codigo, ControlImpresion, "
                                 "TablaControlImpresion) VALUES ('F1', ?, 'DOCUM')",
                                 {controlFormato})
                        .ok);
        // Links format F1 to record A1 of DOCUM. Without such a row for a table, the effective
        // control comes out as "Ninguno", as the table OTRA shows further down.
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO CTRLIMPR (Id, CodigoImpreso, NombreTabla, "
                                 "ClaveRegistro, Fecha, Hora) VALUES (1, 'F1', 'DOCUM', 'A1', "
                                 "'2026-01-10 00:00:00', '1899-12-30 10:00:00')")
                        .ok);
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO RESPDOC (NombreTabla, ClaveTabla) "
                                 "VALUES ('DOCUM', 'A1')")
                        .ok);
    }

    // The argument is placed straight after FROM, so a caller can add a condition to the table
    // name, as in "DOCUM WHERE Codigo = 'A1'".
    int Cuenta(const QString& tablaSQL)
    {
        return Valor("SELECT COUNT(*) FROM " + tablaSQL).toInt();
    }
};

TEST_P(ManejadoresEstandar, PostStoresEmptyValuesForNullsOfTheStandardTypes)
{
    AbrirVentana();
    TDataSet* ds = tabla->DataSet();
    ds->Append();
    ds->FieldByName("Codigo")->SetAsString("N1");
    // The data controls post the dataset itself, not through the keyed table.
    ds->Post();

    EXPECT_EQ(Valor("SELECT Nombre FROM DOCUM WHERE Codigo = 'N1'").toString(), "");
    EXPECT_EQ(Valor("SELECT Cantidad FROM DOCUM WHERE Codigo = 'N1'").toInt(), 0);
    // A null also converts to 0, so this check is what tells a stored zero from a missing value.
    EXPECT_FALSE(Valor("SELECT Cantidad FROM DOCUM WHERE Codigo = 'N1'").isNull());
    EXPECT_EQ(Valor("SELECT Importe FROM DOCUM WHERE Codigo = 'N1'").toDouble(), 0.0);
    EXPECT_EQ(Valor("SELECT Fecha FROM DOCUM WHERE Codigo = 'N1'").toDateTime(),
              FieldText::EmptyDate());
}

// A dataset held in memory with one column of each type the handler distinguishes.
class TDataSetMemoria : public TDataSet
{
protected:
    void InternalOpen() override
    {
        // The first four types are the ones the handler fills; the last three are there to show
        // which nulls it leaves.
        DefineColumns({{"Texto", ftString, 10},
                       {"Entero", ftInteger, 0},
                       {"Real", ftFloat, 0},
                       {"Fecha", ftDateTime, 0},
                       {"Logico", ftBoolean, 0},
                       {"Grande", ftLargeint, 0},
                       {"Ancho", ftWideString, 10}});
    }
};

TEST(ManejadoresEstandarSinBase, BeforePostEmptiesTheStandardTypesAndLeavesTheRest)
{
    TDataSetMemoria ds;
    ds.Open();
    ds.Append();
    DataSetBeforePostStandard(&ds);
    EXPECT_FALSE(ds.FieldByName("Texto")->IsNull());
    EXPECT_EQ(ds.FieldByName("Texto")->AsString(), "");
    EXPECT_FALSE(ds.FieldByName("Entero")->IsNull());
    EXPECT_FALSE(ds.FieldByName("Real")->IsNull());
    EXPECT_EQ(ds.FieldByName("Fecha")->AsDateTime(), FieldText::EmptyDate());
    // Boolean, large integer and wide string columns keep their nulls, so code reading them after
    // a post must still expect null.
    for (const char* nulo : {"Logico", "Grande", "Ancho"})
        EXPECT_TRUE(ds.FieldByName(nulo)->IsNull()) << nulo;
    // A value already given is kept.
    ds.FieldByName("Entero")->SetAsInteger(7);
    // The handler can run again on the same row: it fills nulls and does not reset what is already
    // set.
    DataSetBeforePostStandard(&ds);
    EXPECT_EQ(ds.FieldByName("Entero")->AsInteger(), 7);
}

// The general parameter, the control on the print format, and the control expected from the two
// together.
struct TCasoControl {
    const char* general;
    const char* formato;
    const char* efectivo;
};

TEST_P(ManejadoresEstandar, EffectivePrintControlComesFromTheLastFormatUsed)
{
    // A general value of the form "Por Impreso (X)" hands the choice to the format: "Por Defecto"
    // there yields the X in brackets, while "Advertencia" there replaces it. Any other general
    // value applies alone, so "Bloqueo" on the format is ignored in the first two rows, and an
    // empty one counts as "Ninguno".
    const TCasoControl casos[] = {
        {"", "Bloqueo", "Ninguno"},
        {"Advertencia", "Bloqueo", "Advertencia"},
        {"Por Impreso (Bloqueo)", "Por Defecto", "Bloqueo"},
        {"Por Impreso (Bloqueo solo para Eliminar)", "Por Defecto", "Bloqueo solo para Eliminar"},
        {"Por Impreso (Bloqueo)", "Advertencia", "Advertencia"},
    };
    DocumentoImpreso("", "");
    for (const TCasoControl& c : casos) {
        ParametroGeneral("ControlImpresionGeneral", c.general);
        // No WHERE is needed, as F1 is the one format inserted.
        Empresa().Execute("UPDATE IMPRESO SET ControlImpresion = ?", {QString(c.formato)});
        EXPECT_EQ(GetControlImpresionEfectivo("DOCUM"), c.efectivo)
            << c.general << " " << c.formato;
    }
    // A table whose documents were never printed.
    ParametroGeneral("ControlImpresionGeneral", "Por Impreso (Bloqueo)");
    EXPECT_EQ(GetControlImpresionEfectivo("OTRA"), "Ninguno");
}

// One delete attempt. The field mensaje holds a fragment of the expected message, and an empty one
// means that no message may appear at all.
struct TCasoEliminacion {
    const char* general;
    const char* formato;
    const char* respuesta; // to the confirmation, when one is asked
    bool eliminado;
    const char* mensaje;
};

TEST_P(ManejadoresEstandar, DeleteOfAPrintedDocumentFollowsThePrintControl)
{
    // A block refuses without asking, a warning lets the answer decide, and "Ninguno" deletes
    // silently. The second and third rows differ in the answer alone, so they show that "SI" is
    // what allows the delete.
    const TCasoEliminacion casos[] = {
        {"Por Impreso (Bloqueo)", "Por Defecto", "", false, "no puede ser eliminado"},
        {"Por Impreso (Bloqueo)", "Advertencia", "NO", false, "¿Está seguro"},
        {"Por Impreso (Bloqueo)", "Advertencia", "SI", true, "¿Está seguro"},
        {"Advertencia solo para Eliminar", "", "NO", false, "¿Está seguro"},
        {"Ninguno", "", "", true, ""},
    };
    for (const TCasoEliminacion& c : casos) {
        SCOPED_TRACE(std::string(c.general) + " / " + c.formato + " / " + c.respuesta);
        // Removes what the previous case left, so that A1 can be inserted again.
        Empresa().Execute("DELETE FROM DOCUM");
        DocumentoImpreso(c.general, c.formato);
        AbrirVentana();
        sink.Clear();
        // Scripted before the click, because the confirmation is asked and answered while the
        // click is being handled.
        sink.Script({c.respuesta});
        errores.clear();

        QTest::mouseClick(eliminar, Qt::LeftButton);

        EXPECT_EQ(Cuenta("DOCUM WHERE Codigo = 'A1'"), c.eliminado ? 0 : 1);
        // A refused delete leaves the associated records; a delete takes them along.
        EXPECT_EQ(Cuenta("RESPDOC WHERE ClaveTabla = 'A1'"), c.eliminado ? 0 : 1);
        if (!c.eliminado) {
            // A refusal stops the delete by aborting the operation, and the abort arrives here as
            // one error text.
            EXPECT_EQ(errores, QStringList({"Operation aborted"}));
        }
        const bool mostrado =
            std::any_of(sink.Shown().begin(), sink.Shown().end(),
                        [&](const auto& e) { return e.text.contains(QString(c.mensaje)); });
        // An empty fragment is contained in any text, so mostrado could not express "nothing was
        // shown"; that case checks the list itself.
        EXPECT_TRUE(QString(c.mensaje).isEmpty() ? sink.Shown().isEmpty() : mostrado);
        // The window goes before the next case creates its own. The print tables are then emptied,
        // because DocumentoImpreso inserts the same fixed keys every time.
        delete ventana.data();
        Empresa().Execute("DELETE FROM IMPRESO");
        Empresa().Execute("DELETE FROM CTRLIMPR");
        Empresa().Execute("DELETE FROM RESPDOC");
    }
}

TEST_P(ManejadoresEstandar, AfterPostOpensTheResponsibilityOfANewDocumentOnly)
{
    ConfiguracionInicio().ResponsabilidadDocumentalActivada = "SI";
    // R1 gets its responsibility row in advance, though the document itself is not posted yet.
    // That row is what makes the handler pass over R1 and open R2.
    Tabla("RESPDOC");
    Empresa().Execute("INSERT INTO RESPDOC (NombreTabla, ClaveTabla) VALUES ('DOCUM', 'R1')");
    AbrirVentana();
    QStringList abiertas;
    // Stands in for the real screen and notes the code of the record it would have been opened
    // for.
    marco->VisualizarResponsabilidadDocumental = [&](TXOQTable* t) {
        abiertas << t->FieldByName("Codigo")->AsString();
    };
    for (const char* codigo : {"R1", "R2"}) {
        tabla->Append();
        tabla->FieldByName("Codigo")->SetAsString(codigo);
        tabla->Post();
    }
    EXPECT_EQ(abiertas, QStringList({"R2"}));
    EXPECT_GE(UltimaActividad.secsTo(QDateTime::currentDateTime()), 0);
}

// A pending row and the answer to whether saving it should be cancelled: "NO" therefore asks for
// the save and "SI" discards the row.
struct TCasoCierre {
    const char* codigo; // first field of the pending row
    const char* respuesta;
    bool grabado;
};

TEST_P(ManejadoresEstandar, ClosingSettlesPendingRowsByTheirFirstField)
{
    // With an empty first field the row is dropped whatever the answer. With "C1" the answer
    // counts: "NO" stores the row and "SI" does not.
    const TCasoCierre casos[] = {
        {"", "SI", false}, {"", "NO", false}, {"C1", "NO", true}, {"C1", "SI", false}};
    for (const TCasoCierre& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " / " + c.respuesta);
        Empresa().Execute("DELETE FROM DOCUM");
        AbrirVentana();
        tabla->Append();
        tabla->FieldByName("Codigo")->SetAsString(c.codigo);
        tabla->FieldByName("Nombre")->SetAsString("pendiente");
        sink.Clear();
        sink.Script({c.respuesta});
        // QPointer turns null when its object is destroyed, so it can tell a form that was deleted
        // from one that was merely hidden.
        QPointer<TForm> cerrada(ventana);

        ventana->Close();
        // The form is deleted through a deferred event, and no event loop runs here to deliver it.
        // Sending these events by hand carries out the deletion before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(cerrada.isNull());
        ASSERT_EQ(sink.Shown().size(), 1);
        // No definition file describes DOCUM here: the window's caption says it alone.
        EXPECT_EQ(sink.Shown()[0].text, "Hay registros de Documentos cuya grabación no ha sido "
                                        "confirmada. ¿Desea cancelar la grabación?");
        EXPECT_EQ(Cuenta("DOCUM WHERE Nombre = 'pendiente'"), c.grabado ? 1 : 0);
    }
}

// The question names the pending rows as the definition files describe their tables, never by
// the datasets' component names.
TEST_P(ManejadoresEstandar, TheClosingQuestionNamesTheRowsInTheUsersWords)
{
    TTempFolder definiciones;
    QFile archivo(definiciones.Path() + "/DATABASE.TXT");
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // OTRA comes first on purpose: the right wording appears only if the description is looked up
    // by table name, not taken from the first entry. A blank line separates the two tables.
    archivo.write("OTRA/Otra tabla|2026-01-01\r\nOTRA/C/1/Codigo/ftString/10/*\r\n\r\n"
                  "DOCUM/Documentos de prueba|2026-01-01\r\nDOCUM/C/1/Codigo/ftString/10/*\r\n");
    archivo.close();
    ConfiguracionInicio().PathBaseDatosGeneral = definiciones.Path();
    AbrirVentana();
    tabla->Append();
    tabla->FieldByName("Codigo")->SetAsString("");
    sink.Clear();
    sink.Script({"SI"});
    bool puede = true;
    // Called directly, so the window stays open and the verdict comes back in puede. It enters as
    // true, and the handler sets it to false to keep the window open.
    FormCloseQueryStandard(ventana, puede);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text,
              "Hay registros de Documentos (Documentos de prueba) cuya grabación no ha sido "
              "confirmada. ¿Desea cancelar la grabación?");
    EXPECT_FALSE(sink.Shown()[0].text.contains("Table1"));
    EXPECT_TRUE(puede);
}

// After a save, continuous entry starts the next row with its defaults: closing then has nothing
// to confirm.
TEST_P(ManejadoresEstandar, ANewRowLeftUntouchedClosesWithoutAQuestion)
{
    AbrirVentana();
    // Codigo receives a value here, yet the row still counts as untouched: what OnNewRecord sets
    // is a default, not the user's entry. The row is therefore dropped in silence, leaving the
    // table in browse state and no D9 stored.
    tabla->OnNewRecord = [](TDataSet* ds) { ds->FieldByName("Codigo")->SetAsString("D9"); };
    tabla->Append();
    sink.Clear();
    bool puede = true;
    FormCloseQueryStandard(ventana, puede);
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(puede);
    EXPECT_EQ(tabla->State(), dsBrowse);
    EXPECT_EQ(Cuenta("DOCUM WHERE Codigo = 'D9'"), 0);
}

TEST_P(ManejadoresEstandar, AFailedPostOnClosingKeepsTheWindowAndItsRow)
{
    // Stores the key in advance, so that posting the second D1 fails on the duplicate.
    Filas({"D1"});
    AbrirVentana();
    tabla->Append();
    tabla->FieldByName("Codigo")->SetAsString("D1"); // taken
    // "NO" declines to cancel the save, so the handler tries to post. The failure must then veto
    // the closing and leave the row in insert state, where the user can correct it.
    sink.Script({"NO"});
    bool puede = true;
    FormCloseQueryStandard(ventana, puede);
    EXPECT_FALSE(puede);
    EXPECT_EQ(tabla->State(), dsInsert);
    // Discards the row, so that nothing is pending when the fixture is taken down.
    tabla->Cancel();
}

TEST_P(ManejadoresEstandar, DoubleClickLooksUpTheTableKeptForTheControl)
{
    // The controls' tables are kept in the data folder's BUSQUEDA.TXT.
    TTempFolder datos;
    ConfiguracionInicio().CarpetaDatos = datos.Path() + '/';
    Tabla("TEXTO");
    ASSERT_TRUE(
        Empresa().Execute("INSERT INTO TEXTO (Codigo, Texto) VALUES ('T1', 'Texto uno')").ok);
    QStringList parametros;
    QStringList elecciones;
    // Replaces the choice dialog: it records the prompt and returns the next prepared choice. Once
    // the list is used up it returns an empty string, which has the same effect as cancelling.
    modulo->SeleccionOpciones = [&](const QString& p, const QString&) {
        parametros << p;
        return elecciones.isEmpty() ? QString() : elecciones.takeFirst();
    };
    QStringList buscadas;
    // Replaces the record search: it notes which table was searched and returns a key, T1 for
    // TEXTO and A1 for any other table.
    BusquedaRegistroEdit = [&buscadas](const QString& tabla) {
        buscadas << tabla;
        return tabla == "TEXTO" ? QString("T1") : QString("A1");
    };
    // The permanent link to the text table is kept under the upper-case program name, a dot and
    // the control's name, so the expected key is built from the running executable.
    const QString programa =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    struct Caso {
        const char* control;
        QStringList elecciones;
        QStringList respuestas; // to the confirmation of a permanent table
        const char* clave;      // under which the table is kept ("" : the control's name)
        const char* guardada;
        const char* texto;
    };
    // Locating a table takes two choices, the option and then the table, followed by a
    // confirmation: "SI" keeps DOCUM for the control, "NO" uses it this once. For TEXTO the
    // control receives the text of the record found, for DOCUM its key. Refusing for good is
    // stored as "Ninguna", while a cancelled choice stores nothing; both leave the text as it was.
    const Caso casos[] = {
        {"EditOperarioCodigo",
         {"Asociar permanentemente la tabla de Textos"},
         {},
         ".EditOperarioCodigo",
         "TEXTO",
         "Texto uno"},
        {"EditCliente", {"Localizar una tabla adecuada ahora", "DOCUM"}, {"SI"}, "", "DOCUM", "A1"},
        {"EditProveedor", {"Localizar una tabla adecuada ahora", "DOCUM"}, {"NO"}, "", "", "A1"},
        {"EditNada", {"No preguntar nunca más para este control"}, {}, "", "Ninguna", "previo"},
        {"EditOtro", {""}, {}, "", "", "previo"}, // the choice cancelled
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        QLineEdit edit("previo");
        edit.setObjectName(c.control);
        elecciones = c.elecciones;
        sink.Script(c.respuestas);
        parametros.clear();
        OnDblClick(&edit);
        EXPECT_EQ(edit.text(), c.texto);
        const QString clave = QString(c.clave).isEmpty() ? QString(c.control) : programa + c.clave;
        EXPECT_EQ(modulo->GetTablaBusqueda(clave), c.guardada);
        ASSERT_FALSE(parametros.isEmpty());
        EXPECT_TRUE(parametros[0].contains("asociada al control '" + SepararPalabras(c.control) +
                                           "'. Escoja la opción"))
            << qPrintable(parametros[0]);
        // A kept table (or "Ninguna") is not asked for again.
        if (!QString(c.guardada).isEmpty()) {
            // Cleared so that a prompt from the second double click would show up; the kept entry
            // has to settle it alone.
            parametros.clear();
            edit.setText("previo");
            OnDblClick(&edit);
            EXPECT_TRUE(parametros.isEmpty());
            EXPECT_EQ(edit.text(), c.texto);
        }
    }
    // TEXTO and the kept DOCUM are searched twice each, at the first double click and at its
    // repeat. EditProveedor kept nothing, so it has no repeat and adds one DOCUM. The last two
    // controls never reach the search.
    EXPECT_EQ(buscadas, QStringList({"TEXTO", "TEXTO", "DOCUM", "DOCUM", "DOCUM"}));
    // The function holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    BusquedaRegistroEdit = nullptr;
}

INSTANTIATE_FOR_ENGINES(ManejadoresEstandar);

} // namespace

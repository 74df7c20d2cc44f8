// The non-conformity entry window driven as real widgets over both engines: it opens by class
// name without a message, a new report's number and defaults, leaving the document fills what
// its link names (and refuses a missing operation), a receipt link names the account at every
// post, an analysis group fills its text, the resolve buttons enter the follow-up, the origins
// list keeps stored values, and a resolved report is neither edited nor deleted without the
// revoke right (its attachments going with it, in one transaction, when it is).
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "quality/NoConformidades.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALINCON.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// Runs each test against a seeded company database and a real window. A test inserts its reports
// with Informe, opens the window with Abrir, then calls its handlers directly and checks three
// places: the widgets, the open Table1 and the rows read back with Leer. Messages land in sink,
// which also supplies the scripted answers to questions.
class VentanaNoConformidades : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be tested here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"NOCONFM", "GRANALIS", "PROVEEDR", "CLIENTE", "ARTICULO", "OPERARIO", "ORDEN", "PARTE",
                              "ALBARAN", "LALBARAN", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Forjas')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('EJE', 'Eje')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (4, 'Luis')");
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion) VALUES ('G1', 'Rebaba en el borde')");
        // Receipt 1234 gets two lines, with quantities 5 and 12, so the link "RE:1234/2" stands
        // for the line of 12. The update below has no WHERE and gives both lines the article EJE.
        Entrada(1234, {5, 12});
        Ejecutar("UPDATE LENTRADA SET CodigoArticulo = 'EJE'");
        // A plain global pointer to the fixture's module: it has to be set before a window is
        // created and cleared again in TearDown.
        ModuloDatos = modulo.get();
        RegistrarCalidad();
    }
    void TearDown() override
    {
        // The window goes first, while the data module and the database under it still exist.
        w.reset();
        ModuloDatos = nullptr;
        // This is held by the class and not by the fixture, so it would carry over into the next
        // test if it weren't emptied.
        TServicioRecepciones::Calidad().reset();
        CalidadTest::TearDown();
    }
    void Abrir()
    {
        // Cleared before the window is created, so that whatever sink holds afterwards was shown
        // by the opening itself.
        sink.Clear();
        // The cast isn't checked at run time: the registered name has to belong to a TfCALINCON.
        // The assertion below only catches a null result.
        w.reset(static_cast<TfCALINCON*>(TRegistroClases::Instance().CrearVentana("TfCALINCON")));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
    }
    // Types the text into the edit and leaves it.
    bool Salir(TDBEdit* edit, const QString& texto)
    {
        edit->setFocus();
        // With the old content selected, the typed text replaces it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        // Calls the exit handler directly instead of moving the focus, because its result is what
        // the tests need: false when the value is refused, true when it is accepted.
        return w->SalirControl(edit);
    }
    // Inserts behind the window's back, so it is called before Abrir. Origin 'Cliente' and reason
    // 'Golpe' are fixed; the follow-up test expects to find 'Golpe' again in the new report.
    void Informe(int numero, const QString& situacion, const QString& tipo = "Normal")
    {
        Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, Origen, Situacion, TipoNC, MotivoNC) "
                 "VALUES (?, ?, 'Cliente', ?, ?, 'Golpe')",
                 {numero, QDateTime(QDate(2027, 1, 5), QTime(0, 0)), situacion, tipo});
    }
    int Informes() { return Leer("SELECT COUNT(*) FROM NOCONFM").toInt(); }
    std::unique_ptr<TfCALINCON> w;
};

TEST_P(VentanaNoConformidades, ANewReportOfAnEmptyTableIsNumberOneWithItsDefaults)
{
    Abrir();
    EXPECT_EQ(w->Caption(), "Introducción de Informes de No Conformidad");
    EXPECT_TRUE(sink.Shown().isEmpty());
    Reloj::FijarHoy(QDate(2027, 2, 3));
    w->AgregarClick();
    // The pinned date is given up before the first ASSERT, since a failed ASSERT leaves the test
    // at once and would leave the date pinned for later ones.
    Reloj::FijarHoy({});
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 1);
    EXPECT_EQ(w->Table1->FieldByName("Fecha")->AsDateTime().date(), QDate(2027, 2, 3));
    EXPECT_EQ(w->EditOrigen->currentText(), "Interno");
    EXPECT_EQ(w->EditTipoNC->currentText(), "Normal");
    EXPECT_EQ(w->EditSituacion->currentText(), "No Resuelto");
    EXPECT_EQ(w->Table1->FieldByName("DestinoPiezas")->AsString(), "No Procede");
    w->pbConformeClick();
    EXPECT_EQ(Informes(), 1);
}

TEST_P(VentanaNoConformidades, LeavingTheDocumentFillsWhatItsLinkNames)
{
    Abrir();
    w->AgregarClick();
    w->EditOrigen->lineEdit()->selectAll();
    QTest::keyClicks(w->EditOrigen->lineEdit(), "Proveedor");
    // The keys went straight to the combo's inner line edit, so the text is written to the field
    // explicitly before the document, whose checks come next, is typed.
    w->EditOrigen->EscribirCampo();
    // Order 12, sequence 3: no order was inserted, so the exit is refused with a message.
    EXPECT_FALSE(Salir(w->EditNumeroDocumento, "OF:12/3"));
    EXPECT_TRUE(MensajeMostrado("¡No existe la Secuencia de la Orden de Fabricación!"));
    EXPECT_TRUE(Salir(w->EditNumeroDocumento, "RE:1234/2"));
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cantidad")->AsFloat(), 12);
    EXPECT_EQ(w->EditCodigoArticulo->text(), "EJE");
    EXPECT_EQ(w->EditDescripcionArticulo->text(), "Eje");
    EXPECT_EQ(w->EditNombreCuenta->text(), "Forjas");
    // A typed account gives way to the receipt's at the post.
    w->Table1->FieldByName("CodigoCuenta")->SetValue(31);
    // Drops the refusal of "OF:12/3", which would otherwise fail the check that the post shows
    // nothing.
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    // Account 31 was set by hand, yet 30 is stored, because the post takes the account from the
    // receipt link again.
    EXPECT_EQ(Leer("SELECT CodigoCuenta FROM NOCONFM WHERE NumeroInforme = 1").toInt(), 30);
    EXPECT_EQ(Leer("SELECT Origen FROM NOCONFM WHERE NumeroInforme = 1").toString(), "Proveedor");
}

TEST_P(VentanaNoConformidades, AnAnalysisGroupFillsItsText)
{
    Abrir();
    w->AgregarClick();
    // Only G1 was seeded, so G9 is refused; the accepted G1 then copies its description into the
    // reason.
    EXPECT_FALSE(Salir(w->EditGrAnalisisMotivoNC, "G9"));
    EXPECT_TRUE(MensajeMostrado("¡No existe el Grupo de Análisis del Motivo de NC!"));
    EXPECT_TRUE(Salir(w->EditGrAnalisisMotivoNC, "G1"));
    EXPECT_EQ(w->EditMotivoNC->Text(), "Rebaba en el borde");
}

TEST_P(VentanaNoConformidades, ResolvingReportTwelveEntersThirteen)
{
    Informe(12, "No Resuelto");
    Abrir();
    ASSERT_TRUE(w->SituarEnInforme(12));
    // One click does two things: it marks 12 as resolved and leaves the window on a new report,
    // numbered 12 + 1 = 13.
    w->pbGenerar2_RecuperableClick();
    // Read from the database because Table1 has already moved on to 13.
    EXPECT_EQ(Leer("SELECT Situacion FROM NOCONFM WHERE NumeroInforme = 12").toString(), "Resuelto");
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 13);
    EXPECT_EQ(w->EditTipoNC->currentText(), "Recuperable");
    EXPECT_EQ(w->EditSituacion->currentText(), "No Resuelto");
    EXPECT_EQ(w->EditMotivoNC->Text(),
              "Este Informe ha sido creado al resolver el Informe de No Conformidad: 12\nGolpe");
}

TEST_P(VentanaNoConformidades, TheOriginsListHoldsTheStoredOnes)
{
    // Inserted by hand since Informe can only write 'Cliente'. 'Op.Interna' isn't one of the four
    // usual origins, and the list has to show it ahead of them so that the stored value survives.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Origen, Situacion) VALUES (1, 'Op.Interna', 'No Resuelto')");
    Abrir();
    w->EditOrigen->showPopup();
    EXPECT_EQ(w->EditOrigen->Items(),
              (QStringList{"Op.Interna", "Cliente", "Proveedor", "Interno", "Inspeccion"}));
    EXPECT_EQ(w->EditOrigen->currentText(), "Op.Interna");
    w->EditOrigen->hidePopup();
}

TEST_P(VentanaNoConformidades, AResolvedReportNeedsTheRevokeRight)
{
    Informe(12, "Resuelto");
    // The entry lists processes that are not authorised, so naming one takes the right away: ANA
    // can't revoke, while LUIS, with no such entry, can.
    Usuarios({{"ANA", "Normal", "", "ProcesosNoAutorizados=Revocar Informes de No Conformidad Resueltos"},
              {"LUIS"}});
    CodigoUsuarioActivo = "ANA";
    Abrir();
    ASSERT_TRUE(w->SituarEnInforme(12));
    w->EditDeclarante->setFocus();
    QTest::keyClick(w->EditDeclarante, Qt::Key_A);
    EXPECT_TRUE(MensajeMostrado(TServicioNoConformidades::kNoRevocable));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // ANA answers yes to the question, so it is the missing right and not her answer that keeps
    // the report.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado("No es posible eliminar el Informe de No Conformidad Nº: 12 por estar resuelto."));
    EXPECT_TRUE(MensajeMostrado("¡ Este registro no puede eliminarse !"));
    EXPECT_EQ(Informes(), 1);

    // Who may revoke deletes it with its attachments, together.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Descripcion) VALUES ('NOCONFM', '12', 'Foto', 'Foto')");
    // The user changes while the window stays open, so the deletion has to look up the right at
    // the click and not keep the one found on opening.
    CodigoUsuarioActivo = "LUIS";
    sink.Clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Informes(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DOCUTRON").toInt(), 0);
}

TEST_P(VentanaNoConformidades, AFailedDeletionKeepsTheAttachments)
{
    // Left unresolved on purpose: the deletion has to get past the revoke check and fail in the
    // database.
    Informe(12, "No Resuelto");
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Descripcion) VALUES ('NOCONFM', '12', 'Foto', 'Foto')");
    // PostgreSQL needs the function to exist before a trigger can name it, while SQLite takes the
    // body inside the trigger.
    if (GetParam() == TSqlEngine::PostgreSQL) {
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                            "'rechazado'; END $$ LANGUAGE plpgsql").ok);
        ASSERT_TRUE(Empresa()
                        .ExecuteNative("CREATE TRIGGER rechazar BEFORE DELETE ON noconfm FOR EACH ROW EXECUTE "
                                       "FUNCTION rechazar()")
                        .ok);
    } else {
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so
        // attachments deleted earlier in it come back only if the caller rolls back.
        Ejecutar("CREATE TRIGGER rechazar BEFORE DELETE ON NOCONFM BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    Abrir();
    ASSERT_TRUE(w->SituarEnInforme(12));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Informes(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DOCUTRON").toInt(), 1);
}

TEST_P(VentanaNoConformidades, TheLookUpsFollowTheOrigin)
{
    // The hooks are shared by the whole process, so a copy is kept to put back at the end.
    const TInteraccionDatos guardada = InteraccionDatos();
    QStringList buscadas;
    QVariant respuesta;
    // Stands in for the search dialog: it notes which table was asked for and returns the keys a
    // user would have picked.
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscadas << tabla;
        return respuesta;
    };
    Informe(12, "No Resuelto");
    Abrir();
    ASSERT_TRUE(w->SituarEnInforme(12));
    // One lookup: with this origin, searching from this control must ask for tabla, and the keys
    // returned must leave valor in campo. For example, {1234, 2} from LENTRADA becomes
    // "RE:1234/2".
    struct Caso {
        const char* origen;
        QWidget* control;
        const char* tabla;
        QVariantList claves;
        const char* campo;
        QVariant valor;
    } casos[] = {
        {"Cliente", w->EditNumeroDocumento, "LALBARAN", {55, 1}, "NumeroDocumento", "AL:55/1"},
        {"Proveedor", w->EditNumeroDocumento, "LENTRADA", {1234, 2}, "NumeroDocumento", "RE:1234/2"},
        {"Inspeccion", w->EditNumeroDocumento, "INSPECC", {9}, "NumeroDocumento", "II:9"},
        {"Proveedor", w->EditDeclarante, "PROVEEDR", {30}, "Declarante", "Forjas"},
        {"Interno", w->EditDeclarante, "OPERARIO", {4}, "Declarante", "Luis"},
        {"Proveedor", w->EditCodigoCuenta, "PROVEEDR", {30}, "CodigoCuenta", 30},
        {"Cliente", w->EditCodigoArticulo, "ARTICULO", {"EJE"}, "CodigoArticulo", "EJE"},
        {"Cliente", w->EditGrAnalisisMotivoNC, "GRANALIS", {"G1"}, "GrAnalisisMotivoNC", "G1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.origen);
        buscadas.clear();
        respuesta = QVariant(c.claves);
        w->Table1->Edit();
        w->Table1->FieldByName("Origen")->SetValue(c.origen);
        // The origin goes into both the field and the combo's text, so the two agree whichever one
        // the lookup reads.
        w->EditOrigen->setEditText(c.origen);
        w->BuscarDatosDBEdit(c.control);
        EXPECT_EQ(buscadas, QStringList{c.tabla});
        // Compared as text, so a numeric account 30 matches as "30".
        EXPECT_EQ(w->Table1->FieldByName(c.campo)->AsString(), c.valor.toString());
        // Cancelling drops the edit, so the next case starts from the stored report.
        w->pbCancelarClick();
    }
    // "Interno" asks for an order operation, then a work order: the second choice stands.
    buscadas.clear();
    respuesta = QVariant(QVariantList{7, 20});
    w->Table1->Edit();
    w->Table1->FieldByName("Origen")->SetValue("Interno");
    w->EditOrigen->setEditText("Interno");
    // Yes to the operation and no to the work order: only OORDEN is searched, and keys {7, 20}
    // give "OF:7/20".
    sink.Script({"SI", "NO"});
    w->BuscarDatosDBEdit(w->EditNumeroDocumento);
    EXPECT_EQ(buscadas, QStringList{"OORDEN"});
    EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsString(), "OF:7/20");
    sink.Script({"SI", "SI"});
    w->BuscarDatosDBEdit(w->EditNumeroDocumento);
    EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsString().left(3), "OT:");
    w->pbCancelarClick();
    // The replaced hook refers to locals of this test by reference, so it must be gone before they
    // are.
    InteraccionDatos() = guardada;
}

TEST_P(VentanaNoConformidades, TheInspectionWindowOpensTheReportsOfItsInspection)
{
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (9, '1234/2', 'Terminado')");
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (21, 'II:9', 'No Resuelto')");
    Abrir();
    // The link "II:9" finds report 21, and the related document shown is inspection 9's own,
    // "1234/2". No report carries "II:10", so that search returns false.
    ASSERT_TRUE(w->SituarEnDocumento("II:9"));
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 21);
    EXPECT_EQ(w->EditDocumentoRelacionado->text(), "1234/2");
    EXPECT_FALSE(w->SituarEnDocumento("II:10"));
}

INSTANTIATE_FOR_ENGINES(VentanaNoConformidades);

} // namespace

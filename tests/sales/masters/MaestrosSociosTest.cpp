// The agents, account managers, purchasing centrals and carriers windows driven as real
// widgets over real databases: numbering, the ledger account, the deletion and cancel
// cascades, the central's lines, the carrier's web-service memo with its secrets, and each
// user's label printer.
#include "MaestrosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "sales/masters/RegistroMaestrosVentas.h"
#include "sales/masters/ReglasTransportista.h"
#include "sales/masters/TfFACTAGEN.h"
#include "sales/masters/TfFACTCENT.h"
#include "sales/masters/TfFACTRESP.h"
#include "sales/masters/TfFACTTRAN.h"
#include "support/TempFolder.h"
#include "support/UsuarioSistemaFalso.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

namespace
{

class MaestrosSocios : public MaestrosVentasTest
{
protected:
    // A skip or fatal failure in the base set-up ends just that function, so it is asked for again
    // here before a table is created.
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Besides the four masters and their lines, this list holds the tables the cascades reach:
        // GRANTAB, CONTACTO and BLOBTAB are keyed by table name and code rather than by a column
        // of their own master.
        for (const char* t : {"AGENTE", "COMISION", "RESPCTA", "TRANSPRT", "CENTRAL", "LCENTRAL",
                              "CLIENTE", "MONEDA", "GRANTAB", "CONTACTO", "BLOBTAB", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        sink.Clear();
    }
    // Writes straight to the field of the current record, so the dataset must already be inserting
    // or editing when it is called.
    static void Poner(TfMaestro* w, const QString& campo, const QVariant& valor)
    {
        w->Table1->FieldByName(campo)->SetValue(valor);
    }
    // A new record with a name, saved; the window is left browsing it.
    static void Alta(TfMaestro* w, const QString& nombre)
    {
        w->AgregarClick();
        Poner(w, "Nombre", nombre);
        // An ASSERT in a helper returns from the helper alone; after a failed save the calling
        // test goes on and its own checks fail too.
        ASSERT_TRUE(w->GrabarDatos());
        w->pbCancelarClick(); // the next record continuous entry started
        // Finds the new record because its code is the highest; in a table where a higher code
        // exists the window would stay on another record.
        w->Table1->Last();
    }
    // The file name is fixed, so a second call in one test overwrites the first image. The check
    // on save is an EXPECT because ASSERT cannot be used in a function that returns a value.
    QString Png()
    {
        const QString png = carpeta.File("foto.png");
        QImage imagen(4, 3, QImage::Format_RGB32);
        // A QImage built from a size has undefined pixels until it is filled.
        imagen.fill(Qt::red);
        EXPECT_TRUE(imagen.save(png));
        return png;
    }
    TTempFolder carpeta;
};

// The test sets just the commission itself; the agent's code and the line number have to come from
// the window while the row is appended and posted.
TEST_P(MaestrosSocios, AgentCommissionsAreNumberedAfterTheHighest)
{
    auto w = Abrir<TfFACTAGEN>();
    EXPECT_EQ(w->Caption(), "Maestro de Agentes");
    Alta(w.get(), "Ana");
    EXPECT_EQ(Texto("SELECT Codigo, TipoIVA FROM AGENTE"), "1,1");
    for (double c : {5.0, 6.0, 7.0}) {
        w->Comision->Append();
        w->Comision->FieldByName("Comision")->SetValue(c);
        w->Comision->Post();
    }
    EXPECT_EQ(Texto("SELECT CodigoAgente, NumeroComision FROM COMISION ORDER BY NumeroComision"),
              "1,1;1,2;1,3");
    // Removing the middle row leaves 1 and 3. Counting rows would propose 3 again and collide,
    // whereas highest plus one gives 4.
    ASSERT_TRUE(w->Comision->Locate("NumeroComision", 2));
    w->Comision->Delete();
    w->Comision->Append();
    EXPECT_EQ(w->Comision->FieldByName("NumeroComision")->AsInteger(), 4);
    // The row was appended just to read its proposed number, so it is dropped before the window
    // closes.
    w->Comision->Cancel();
}

TEST_P(MaestrosSocios, AnUnknownAccountIsCreatedAsHaberOrRefused)
{
    Tabla("CUENTA");
    QString campos, valores;
    const auto original = TfFACTAGEN::CrearCuenta;
    // Plays the part of the accounting module: it keeps the field and value lists for the checks
    // below and inserts a real row, so that the account exists once the window goes on saving.
    TfFACTAGEN::CrearCuenta = [&](const QString& cuenta, const QString& c, const QString& v,
                                  const QString& baseDatos) {
        // No accounting company is configured in this test, so the window passes an empty database
        // name and the row goes into the company's own CUENTA.
        EXPECT_EQ(baseDatos, "");
        campos = c;
        valores = v;
        return Empresa()
            .Execute("INSERT INTO CUENTA (Codigo, Titulo, Tipo) VALUES (?, ?, ?)",
                     {cuenta, v.section(';', 0, 0), v.section(';', 1, 1)})
            .ok;
    };
    auto w = Abrir<TfFACTAGEN>();
    w->AgregarClick();
    // The semicolon is deliberate, since the values travel as one list separated by semicolons.
    // Left as typed, "Pérez" would land in the Tipo position; the window is expected to turn it
    // into a comma.
    Poner(w.get(), "Nombre", "Ana; Pérez");
    Poner(w.get(), "Poblacion", "Bilbao");
    Poner(w.get(), "CuentaContable", "4100001");
    // Answering NO must stop the save without losing the entry: the window stays in insertion with
    // nothing written, which lets the same record be saved below with SI.
    sink.Script({"NO"});
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(MensajeMostrado("No existe la Cuenta Contable. ¿Desea crearla ahora?"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM AGENTE"), "0");
    sink.Script({"SI"});
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(campos, "Titulo;Tipo;Direccion;CodigoPostal;Poblacion;Provincia;Pais;Telefono;CIF");
    // Nine values for the nine names, with empty ones keeping their place: Direccion and
    // CodigoPostal are blank between Haber and Bilbao, and four blanks follow for Provincia, Pais,
    // Telefono and CIF.
    EXPECT_EQ(valores, "Ana, Pérez;Haber;;;Bilbao;;;;");
    // Texto also joins columns with a comma, so the comma inside the title looks like one more
    // column here.
    EXPECT_EQ(Texto("SELECT Codigo, Titulo, Tipo FROM CUENTA"), "4100001,Ana, Pérez,Haber");
    EXPECT_EQ(Texto("SELECT CuentaContable FROM AGENTE"), "4100001");
    TfFACTAGEN::CrearCuenta = original;
}

// With another accounting company named in the invoicing parameters, the agent's account is
// looked for, sized and created in that company's database.
TEST_P(MaestrosSocios, TheAccountLivesInTheAccountingCompany)
{
    const QString contable = BaseEmpresa2({"CUENTA", "PARACONT"});
    // The helper returns a name rather than a result, so a failure inside it shows up just through
    // HasFailure.
    ASSERT_FALSE(HasFailure());
    // Seven digits is what the account box must take as its maximum length further down, and
    // 4100001 fits it exactly.
    Sql("INSERT INTO " + contable + ".dbo.PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 7)");
    Sql("INSERT INTO " + contable + ".dbo.CUENTA (Codigo, Titulo) VALUES ('4100001', 'Ana')");
    Tabla("PARAFACT");
    // Company 2 is the one whose tables were created above; this row is what turns the window
    // towards it.
    Sql("INSERT INTO PARAFACT (IdRegistro, EmpresaContable) VALUES (1, 2)");
    QString base;
    const auto original = TfFACTAGEN::CrearCuenta;
    TfFACTAGEN::CrearCuenta = [&](const QString& cuenta, const QString&, const QString& v,
                                  const QString& baseDatos) {
        base = baseDatos;
        return Empresa()
            .Execute("INSERT INTO " + baseDatos + ".dbo.CUENTA (Codigo, Titulo, Tipo) VALUES (?, ?, ?)",
                     {cuenta, v.section(';', 0, 0), v.section(';', 1, 1)})
            .ok;
    };
    auto w = Abrir<TfFACTAGEN>();
    EXPECT_EQ(w->EditCuentaContable->MaxLength(), 7);
    w->AgregarClick();
    Poner(w.get(), "Nombre", "Ana");
    Poner(w.get(), "CuentaContable", "4100001");
    ASSERT_TRUE(w->GrabarDatos());
    // The account is already in the other company, so saving must not ask. A lookup in the own
    // database could not have found it, because CUENTA is not created there.
    EXPECT_FALSE(MensajeMostrado("No existe la Cuenta Contable. ¿Desea crearla ahora?"));
    // Saving starts another new record by continuous entry; it is cancelled so that Bea's entry
    // begins from a clean state.
    w->pbCancelarClick();
    w->AgregarClick();
    Poner(w.get(), "Nombre", "Bea");
    Poner(w.get(), "CuentaContable", "4100002");
    sink.Script({"SI"});
    ASSERT_TRUE(w->GrabarDatos());
    // Compared without regard to case, because engines may fold the case of database names.
    EXPECT_EQ(base.toUpper(), contable.toUpper());
    // The first account keeps its empty Tipo, which shows it was found and left alone; just
    // 4100002 came through the creation hook.
    EXPECT_EQ(Texto("SELECT Codigo, Tipo FROM " + contable + ".dbo.CUENTA ORDER BY Codigo"),
              "4100001,;4100002,Haber");
    EXPECT_FALSE(Empresa().Catalogue().TableExists("CUENTA"));
    TfFACTAGEN::CrearCuenta = original;
}

// Covers both ways an agent's key can disappear, deleting a saved record and cancelling an unsaved
// one; both must clear the rows other tables hold under that key and leave other agents alone.
TEST_P(MaestrosSocios, DeletingOrCancellingAnAgentTakesItsRowsAlong)
{
    auto w = Abrir<TfFACTAGEN>();
    Alta(w.get(), "Ana");
    // Agent 1 gets a row in each dependent table. The last commission belongs to agent 7, who has
    // no master row, and serves to catch a deletion without a proper filter.
    for (const char* sql :
         {"INSERT INTO COMISION (CodigoAgente, NumeroComision, Comision) VALUES (1, 1, 5)",
          "INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('AGENTE', '1', 'G')",
          "INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto) VALUES ('AGENTE', '1', "
          "'1')",
          "INSERT INTO COMISION (CodigoAgente, NumeroComision, Comision) VALUES (7, 1, 5)"})
        Sql(sql);
    ASSERT_TRUE(w->PanelFoto);
    // The panel stores the photo under the table and key it was last shown, so it is pointed at
    // agent 1 before saving.
    w->PanelFoto->MostrarRegistro("AGENTE", "1");
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(Png()));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM AGENTE"), "0");
    EXPECT_EQ(Texto("SELECT CodigoAgente FROM COMISION"), "7"); // another agent's row stays
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM GRANTAB"), "0");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CONTACTO"), "0");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM BLOBTAB"), "0");

    // Cancelling a new agent removes what was written under its key meanwhile. The deleted
    // agent's code is not proposed again.
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 2);
    // This commission is posted while agent 2 is still unsaved, so it is already in the database
    // when the entry is cancelled.
    w->Comision->Append();
    w->Comision->FieldByName("Comision")->SetValue(3.0);
    w->Comision->Post();
    Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto) VALUES ('AGENTE', '2', "
        "'1')");
    w->pbSalir->setFocus();
    w->pbCancelarClick();
    EXPECT_EQ(Texto("SELECT CodigoAgente FROM COMISION"), "7");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CONTACTO"), "0");
}

// A photo is stored at once under the key typed, before the record itself exists. Cancelling the
// entry therefore has to remove it, or BLOBTAB would keep an image belonging to no one.
TEST_P(MaestrosSocios, AccountManagerKeysAndCancelledPhoto)
{
    auto w = Abrir<TfFACTRESP>();
    EXPECT_EQ(w->Caption(), "Maestro de Responsables de Cuenta");
    w->AgregarClick();
    EXPECT_FALSE(w->SalirClave(0));
    EXPECT_TRUE(MensajeMostrado("¡ El valor debe estar entre 1 y 9999999999 !"));
    Poner(w.get(), "Codigo", 10000);
    // Ten thousand lies well inside the range 1 to 9999999999 quoted by the message, so the key is
    // accepted, unlike the zero before it.
    EXPECT_TRUE(w->SalirClave(10000));
    w->PanelFoto->MostrarRegistro("RESPCTA", "10000");
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(Png()));
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM BLOBTAB"), "1");
    w->pbSalir->setFocus();
    w->pbCancelarClick();
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM BLOBTAB"), "0");
}

// Follows one central from its first code to its deletion, with a second central added later to
// show that the cascade stays within one code.
TEST_P(MaestrosSocios, CentralNumberingMembersAndDeletion)
{
    for (int c : {10, 20})
        Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", {c, QString("Cliente %1").arg(c)});
    auto w = Abrir<TfFACTCENT>();
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 1);
    Poner(w.get(), "Nombre", "Central");
    Poner(w.get(), "CodigoClientePrincipal", 10);
    // Entering the lines saves the new central first (and does not start another one).
    ASSERT_TRUE(w->EntrarEnLineas());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Texto("SELECT Codigo, CodigoClientePrincipal FROM CENTRAL"), "1,10");
    for (int cliente : {20, 10}) {
        w->Table2->Append();
        w->Table2->FieldByName("CodigoCliente")->SetValue(cliente);
        w->Table2->Post();
    }
    EXPECT_EQ(Texto("SELECT Linea, CodigoCliente FROM LCENTRAL ORDER BY Linea"), "1,20;2,10");
    // The cursor is still on the line just posted, customer 10, whose name was never typed here
    // and comes from CLIENTE.
    EXPECT_EQ(w->Table2->FieldByName("NombreCliente")->AsString(), "Cliente 10");
    // A member that is no customer cannot be saved.
    w->Table2->Append();
    w->Table2->FieldByName("CodigoCliente")->SetValue(99);
    EXPECT_FALSE(w->SalirColumnaCliente());
    EXPECT_TRUE(MensajeMostrado("¡ No existe el cliente !"));
    // Drops the refused line, which is still pending in the dataset; the two good lines stay.
    w->pbCancelarClick();
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM LCENTRAL"), "2");

    // Written by SQL, behind the window's back. Customer 20 is now a member of centrals 1 and 5.
    Sql("INSERT INTO CENTRAL (Codigo, Nombre) VALUES (5, 'Otra')");
    Sql("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (5, 1, 20)");
    // With two centrals to choose from the answer is 1, and a customer in none gives 0.
    EXPECT_EQ(TfFACTCENT::CentralDeCliente(Empresa(), 20), 1);
    EXPECT_EQ(TfFACTCENT::CentralDeCliente(Empresa(), 30), 0);

    // Deletion acts on the current record, so the cursor goes back to central 1 before the click.
    w->Table1->First();
    sink.Clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado("¿Está seguro de querer eliminar el registro y todas sus líneas?"));
    EXPECT_EQ(Texto("SELECT Codigo FROM CENTRAL"), "5");
    EXPECT_EQ(Texto("SELECT Codigo FROM LCENTRAL"), "5");
}

// The deletion of a central and its lines has to be all or nothing. A trigger makes the server
// reject the master row, and the lines must still be there afterwards, whichever of the two the
// window tries first.
TEST_P(MaestrosSocios, ACentralWhoseDeletionFailsKeepsItsLines)
{
    Sql("INSERT INTO CENTRAL (Codigo, Nombre) VALUES (1, 'C')");
    Sql("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (1, 1, 20)");
    Sql("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (1, 2, 30)");
    // The server refuses to delete the central itself.
    if (Pg()) {
        // PostgreSQL triggers call a function, so one is created first; the other branch uses
        // SQLite's RAISE(ABORT), written directly in the trigger body.
        EXPECT_TRUE(Empresa()
                        .ExecuteNative("CREATE FUNCTION no_borrar() RETURNS trigger AS $$ BEGIN "
                                       "RAISE EXCEPTION 'no'; END $$ LANGUAGE plpgsql")
                        .ok);
        EXPECT_TRUE(Empresa()
                        .ExecuteNative("CREATE TRIGGER no_borrar BEFORE DELETE ON central FOR "
                                       "EACH ROW EXECUTE FUNCTION no_borrar()")
                        .ok);
    } else {
        EXPECT_TRUE(Empresa()
                        .ExecuteNative("CREATE TRIGGER no_borrar BEFORE DELETE ON CENTRAL BEGIN "
                                       "SELECT RAISE(ABORT, 'no'); END")
                        .ok);
    }
    auto w = Abrir<TfFACTCENT>();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado("¡ Se ha producido un error eliminando el registro !"));
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CENTRAL"), "1");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM LCENTRAL"), "2");
}

// Replaces the two things a carrier window needs from outside, the settings editor and the list of
// installed printers, so the tests decide what the user types and which printers exist.
class ServicioWeb : public MaestrosSocios
{
protected:
    void SetUp() override
    {
        // Kept before anything can stop the set-up: TearDown puts it back in every case.
        original = TfFACTTRAN::EditorINI;
        MaestrosSocios::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The reply is read when the editor is called, so a test can change it between two calls.
        // The lambda holds this fixture's address and must not outlive it.
        TfFACTTRAN::EditorINI = [this](const QString& plantilla, const QString& lineas,
                                       const QString& titulo, const QString&,
                                       const QString& opciones, const QString&) {
            llamadas << QStringList{plantilla, lineas, titulo, opciones};
            return respuesta;
        };
        // A fixed list keeps the expected options independent of the machine; it comes back below
        // as "Impresora=PR1,PR2".
        modulo->ImpresorasInstaladas = [] { return QStringList{"PR1", "PR2"}; };
    }
    // GoogleTest calls TearDown after a failed assertion or a skipped set-up as well, which makes
    // it the right place to restore a static hook.
    void TearDown() override
    {
        TfFACTTRAN::EditorINI = original;
        MaestrosSocios::TearDown();
    }
    // One entry per call to the editor: template, current lines, title and options, at positions 0
    // to 3.
    QList<QStringList> llamadas;
    QString respuesta;
    decltype(TfFACTTRAN::EditorINI) original;
};

TEST_P(ServicioWeb, TheMemoGetsBothSectionsKeepsUnknownKeysAndHidesTheSecrets)
{
    // This memo has a [Plantilla] section alone, so the editor must open with no current lines,
    // and saving has to add the other section in front.
    Sql("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (1, 'T', ?)",
        {QString("[Plantilla]\r\nA=1\r\n\r\nB=2")});
    auto w = Abrir<TfFACTTRAN>();
    respuesta = "ProveedorServicio=SEUR\r\nURL=\r\nUsuario=juan\r\nClaveAcceso=s3creta\r\n"
                "Impresora=PR2";
    w->EditCfgServicioWebDblClick();
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas[0][0], ReglasTransportista::PlantillaConfiguracion().join("\r\n"));
    EXPECT_EQ(llamadas[0][1], "");
    EXPECT_EQ(llamadas[0][2], "Configuración del servicio web");
    EXPECT_TRUE(llamadas[0][3].contains("Usuario=SECRETO"));
    EXPECT_TRUE(llamadas[0][3].contains("Impresora=PR1,PR2"));
    ASSERT_TRUE(w->GrabarDatos());
    const QString memo = Texto("SELECT CfgServicioWeb FROM TRANSPRT");
    EXPECT_TRUE(memo.startsWith("[Configuracion]\r\nProveedorServicio=SEUR\r\n")) << qPrintable(memo);
    // The existing section is kept behind the new one, with the blank line between its two keys
    // removed.
    EXPECT_TRUE(memo.endsWith("[Plantilla]\r\nA=1\r\nB=2")) << qPrintable(memo);
    // The user name counts as a secret just like the password; neither may be readable in the
    // stored text, while ValorServicioWeb still returns them in clear.
    EXPECT_FALSE(memo.contains("juan"));
    EXPECT_FALSE(memo.contains("s3creta"));
    EXPECT_EQ(ReglasTransportista::ValorServicioWeb(memo, "ClaveAcceso"), "s3creta");
    EXPECT_EQ(ReglasTransportista::ValorServicioWeb(memo, "Usuario"), "juan");

    // A key the template lacks survives and stays editable; the editor sees secrets in clear.
    Sql("UPDATE TRANSPRT SET CfgServicioWeb = ?",
        {QString(memo).replace("ProveedorServicio=SEUR",
                              "ProveedorServicio=SEUR\r\nCuentaCliente=77")});
    // The row was changed by SQL, so the window has to read it again or the editor would be given
    // the old memo.
    w->pbRefrescarClick();
    respuesta = "CuentaCliente=78";
    w->EditCfgServicioWebDblClick();
    ASSERT_EQ(llamadas.size(), 2);
    // The unknown key is added to the template after its last entry, with an empty value; its
    // current value, 77, travels in the lines.
    EXPECT_TRUE(llamadas[1][0].endsWith("ValidarTipoServicio=\r\nCuentaCliente="));
    EXPECT_TRUE(llamadas[1][1].contains("CuentaCliente=77"));
    EXPECT_TRUE(llamadas[1][1].contains("ClaveAcceso=s3creta"));
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_TRUE(Texto("SELECT CfgServicioWeb FROM TRANSPRT").contains("CuentaCliente=78"));
}

// Duplicating a carrier should carry over its settings but not its credentials. The memo is built
// with ComponerMemo, so the source record holds its secrets in the stored form.
TEST_P(ServicioWeb, ADuplicatedCarrierLeavesTheSecretsBehind)
{
    QString memo;
    ASSERT_TRUE(ReglasTransportista::ComponerMemo("URL=https://x\r\nUsuario=u\r\nClaveAcceso=c",
                                                  {"Peso=1"}, memo));
    Sql("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (1, 'T', ?)", {memo});
    auto w = Abrir<TfFACTTRAN>();
    // The checked item and its caption are set before the click, which then copies carrier 1 into
    // a new record with code 2.
    w->Agregar->SetChecked(true);
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 2);
    EXPECT_EQ(w->Table1->FieldByName("Nombre")->AsString(), "T");
    // The two secret lines are gone entirely, not left with blank values; the address and the
    // template section are intact.
    EXPECT_EQ(w->Table1->FieldByName("CfgServicioWeb")->AsString(),
              "[Configuracion]\r\nURL=https://x\r\n[Plantilla]\r\nPeso=1");
}

TEST_P(ServicioWeb, EachUserKeepsALabelPrinter)
{
    const QString ini = carpeta.File("XOQWIN.INI");
    // Foreign content with a comment and Windows line endings. Writing the printers must leave
    // these bytes untouched at the start of the file.
    const QByteArray otras = "[General]\r\nClave=Valor ; con comentario\r\n\r\n";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(otras);
    f.close();
    ConfiguracionInicio().ArchivoConfiguracion = ini;
    Sql("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (1, 'Sin servicio')");
    // Code 3 in second place tells code and position apart: the key written to the file must end
    // in _3, not _2.
    Sql("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (3, 'T', "
        "'[Configuracion]\r\nImpresora=PR1')");
    // Lets the test choose the name of the system user, read anew at each click below.
    TUsuarioSistemaFalso so;
    auto w = Abrir<TfFACTTRAN>();
    w->AsignarImpresoraLocal1Click();
    EXPECT_TRUE(MensajeMostrado("No hay datos del Servicio Web en este registro."));
    EXPECT_TRUE(llamadas.isEmpty());
    w->Table1->Last();
    // Brackets would break an INI section heading, so "[luis]" is expected under "Configuración
    // luis".
    for (const auto& [usuario, impresora] : {std::pair{"ana", "PR1"}, {"[luis]", "PR2"}}) {
        so.usuario = usuario;
        respuesta = QString("Impresora=") + impresora;
        w->AsignarImpresoraLocal1Click();
    }
    // Luis wrote PR2 last. Reading PR1 back for ana proves that the value is kept per user and not
    // shared.
    so.usuario = "ana";
    respuesta = "Impresora=PR1";
    w->AsignarImpresoraLocal1Click();
    ASSERT_EQ(llamadas.size(), 3);
    EXPECT_EQ(llamadas[2][1], "Impresora=PR1"); // ana's printer read back
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    EXPECT_TRUE(contenido.startsWith(otras)) << contenido.constData();
    EXPECT_TRUE(contenido.contains(QString("[Configuración ana]\r\nImpresoraEtiquetasTransportista_3=PR1")
                                       .toUtf8()))
        << contenido.constData();
    EXPECT_TRUE(contenido.contains(QString("[Configuración luis]\r\nImpresoraEtiquetasTransportista_3=PR2")
                                       .toUtf8()))
        << contenido.constData();
}

TEST_P(MaestrosSocios, F3GoesToTheControlPanel)
{
    auto w = Abrir<TfFACTRESP>();
    w->activateWindow();
    w->EditNombre->setFocus();
    // Focus changes arrive as events, so they are processed before the key is sent.
    QApplication::processEvents();
    // Without an active window there may be no focus widget; the key then goes to the window
    // itself rather than to a null pointer.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), w->PanelControl);
}

// GoogleTest runs TEST_P bodies just for instantiated suites, and the derived fixture is a suite
// of its own, so it needs its own line.
INSTANTIATE_FOR_ENGINES(MaestrosSocios);
INSTANTIATE_FOR_ENGINES(ServicioWeb);

// The windows are looked up by class name in the registry; streaming the name tells which of the
// seven is missing.
TEST(RegistroMaestrosVentas, ThePartnerAndExchangeWindowsAreRegistered)
{
    RegistrarMaestrosVentas();
    for (const char* clase : {"TfFACTAGEN", "TfFACTRESP", "TfFACTCENT", "TfFACTTRAN",
                              "TfFACTICLI", "TfFACTIFPA", "TfFACTFPCP"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(clase)) << clase;
}

} // namespace

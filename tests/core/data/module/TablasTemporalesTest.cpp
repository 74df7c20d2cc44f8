/*
 * Checks how temporary tables are named, registered and dropped, and then the services that work
 * on an open keyed table. A logical name made of machine, owner, number, session and user is
 * registered in NOMBTTEM with a counter, and the counter gives the short physical name the server
 * sees. The clean-up tests go back from those rows to the tables to drop, judging by session. The
 * last group opens a small table through TXOQTable and checks index, range, filter, cursor
 * position and contents after each service. Several of these services depend on process-wide
 * values such as the session number, the active user and the date format, which the tests put
 * back.
 */
#include "core/data/module/TablasTemporales.h"

#include "ModuloDatosAFixture.h"
#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQTable.h"

#include "core/shell/framework/CreacionBaseDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"

#include <gtest/gtest.h>

namespace
{

// A fixed machine part, passed explicitly, keeps the expected logical names the same on every
// computer.
const QString kMAC = QStringLiteral("0A1B2C3D4E5F");

// --- Names ---------------------------------------------------------------------------------------

TEST(NombresTablaTest, NombreTemporal)
{
    // Case is ignored and a "dbo." prefix is allowed, but a name qualified with another database
    // does not count as temporary, nor does a plain word such as TEMPORAL that merely starts with
    // the same letters.
    const std::pair<const char*, bool> casos[] = {
        {"TEMP000001_fX", true},      {"dbo.temp000001_fX", true}, {"TEMPORAL", false},
        {"XOQ1.dbo.TEMP0001", false}, {"dbo.TEMP0001_A.x", true},  {"CLIENTE", false},
    };
    for (const auto& [nombre, temporal] : casos)
        EXPECT_EQ(EsNombreTablaTemporal(nombre), temporal) << nombre;
}

TEST(NombresTablaTest, RealOriginalEIndice)
{
    EXPECT_EQ(NombreTablaReal("CLIENTE", "XOQGENERAL"), "dbo.CLIENTE");
    EXPECT_EQ(NombreTablaReal("XOQ1.dbo.CLIENTE", "XOQGENERAL"), "XOQ1.dbo.CLIENTE");
    // With a folder path in place of a database name, the temporary table stays without a schema;
    // with a server database, as in the next check, it gets "dbo.".
    EXPECT_EQ(NombreTablaReal("TEMP000001_fX", "C:\\Datos"), "TEMP000001_fX");
    EXPECT_EQ(NombreTablaReal("TEMP000001_fX", "XOQGENERAL"), "dbo.TEMP000001_fX");
    EXPECT_EQ(NombreTablaOriginal("XOQ1.dbo.CLIENTE"), "CLIENTE");
    EXPECT_EQ(NombreTablaOriginal("CLIENTE"), "CLIENTE");
    // "<Primary>" and an empty name both stand for the key's index, which ends in _Clave1. Other
    // names are appended to the table's name once its schema prefix is removed.
    EXPECT_EQ(NombreIndiceReal("dbo.CLIENTE", "<Primary>"), "CLIENTE_Clave1");
    EXPECT_EQ(NombreIndiceReal("CLIENTE", ""), "CLIENTE_Clave1");
    EXPECT_EQ(NombreIndiceReal("CLIENTE", "2"), "CLIENTE_2");
}

TEST(NombresTablaTest, NombreLogicoIdaYVuelta)
{
    // The user contains an underscore, which is also the separator. Reading the text back must
    // therefore give the user everything after the session number, or ADMIN_2 would come back as
    // ADMIN.
    TNombreTablaTemporalLogico n{kMAC, "fFACTLFAC", 3, 5432, "ADMIN_2"};
    EXPECT_EQ(n.Texto(), "TEMP_0A1B2C3D4E5F_fFACTLFAC_3_5432_ADMIN_2");
    TNombreTablaTemporalLogico leido;
    ASSERT_TRUE(TNombreTablaTemporalLogico::Leer(n.Texto(), leido));
    EXPECT_EQ(leido.Texto(), n.Texto());
    EXPECT_EQ(leido.IdSesion, 5432);
    EXPECT_EQ(leido.Usuario, "ADMIN_2");
    EXPECT_FALSE(TNombreTablaTemporalLogico::Leer("CLIENTE", leido));
    EXPECT_EQ(NombrePropietarioTablaTemporal(nullptr), "Unknown");
}

// --- NOMBTTEM and the lifetime of a session's tables --------------------------------------------

class TablasTemporalesTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        // The sink goes in before the base SetUp, so messages shown while the database is being
        // prepared are captured too.
        TMensajeria::Instance().SetSink(&sink);
        TDbEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TOpcionesCreacionTabla opciones;
        // NOMBTTEM is made from the definitions in the source tree's data folder, so these tests
        // run against the program's own structure and not a copy written here.
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString tabla = "NOMBTTEM";
        ASSERT_TRUE(CreacionTablaOK(tabla, *c, {}, -1, opciones));
    }
    void TearDown() override
    {
        // The base closes down first, while the sink can still take messages; the pointer is
        // withdrawn before the member is destroyed.
        TDbEngineTest::TearDown();
        TMensajeria::Instance().SetSink(nullptr);
    }
    // A temporary table of another session, as that session would have left it.
    QString TablaDeSesion(int sesion, const QString& propietario)
    {
        TNombreTablaTemporalLogico logico{kMAC, propietario, 1, sesion, "ADMIN"};
        // This call registers the logical name in NOMBTTEM and returns the physical one. It does
        // not create the table, hence the CREATE TABLE that follows.
        const QString fisico = NombreTablaTemporalDeLogico(*c, logico);
        Exec("CREATE TABLE " + fisico + " (Codigo INT)");
        return fisico;
    }
    // One row per registered name, so the count tells whether a call added or removed a
    // registration.
    int Filas() { return Value("SELECT COUNT(*) FROM NOMBTTEM").toInt(); }
    THeadlessMessageSink sink;
};

TEST_P(TablasTemporalesTest, PrimeraYSegundaPeticion)
{
    // The first request takes counter 1, padded to six digits. Repeating it with the same owner,
    // number, user and session finds the existing row and adds none; number 2 is a different
    // logical name and takes the next counter.
    const QString primero = NombreTablaTemporal(*c, "fFACTLFAC", 1, "ADMIN", kMAC);
    EXPECT_EQ(primero, "TEMP000001_fFACTLFAC");
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(NombreTablaTemporal(*c, "fFACTLFAC", 1, "ADMIN", kMAC), primero);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(NombreTablaTemporal(*c, "fFACTLFAC", 2, "ADMIN", kMAC), "TEMP000002_fFACTLFAC");
    // The stored logical name carries the connection's real session number, which is what later
    // allows the clean-up to tell whose table it is.
    const QString logico =
        "TEMP_" + kMAC + "_fFACTLFAC_1_" + QString::number(c->SessionId()) + "_ADMIN";
    EXPECT_EQ(
        Value("SELECT Contador FROM NOMBTTEM WHERE NombreTablaTemporalOrg = ?", {logico}).toInt(),
        1);
}

TEST_P(TablasTemporalesTest, NombreFisicoDeVeinteCaracteres)
{
    const QString fisico = NombreTablaTemporal(*c, "MDFacturacion", 1, "ADMIN", kMAC);
    // The physical name is cut to 20 characters: "TEMP000001_" takes 11, leaving 9 of
    // MDFacturacion, that is MDFactura. NOMBTTEM keeps the uncut form, as the last check shows.
    EXPECT_EQ(fisico, "TEMP000001_MDFactura");
    EXPECT_EQ(fisico.size(), 20);
    EXPECT_EQ(Value("SELECT NombreTablaTemporal FROM NOMBTTEM").toString(),
              "TEMP000001_MDFacturacion");
}

TEST_P(TablasTemporalesTest, ContadorSigueAlMayor)
{
    // Rows of other names already hold the lower counters.
    Exec("INSERT INTO NOMBTTEM VALUES (1, 'OTRO', 'TEMP000001_OTRO')");
    // The counter is shared by all owners: fX has no row yet, but 1 belongs to OTRO, so it gets 2.
    EXPECT_EQ(NombreTablaTemporal(*c, "fX", 1, "ADMIN", kMAC), "TEMP000002_fX");
}

TEST_P(TablasTemporalesTest, SinNOMBTTEMNoHayNombreNiBucleInfinito)
{
    // With nowhere to register the name, the routine must give up with an empty result and a
    // message instead of trying further counters for ever.
    Exec("DROP TABLE NOMBTTEM");
    EXPECT_EQ(NombreTablaTemporal(*c, "fX", 1, "ADMIN", kMAC), "");
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(
        sink.Shown().back().text.startsWith("Error. No es posible ejecutar la sentencia SQL"));
}

TEST_P(TablasTemporalesTest, FinDeSesionEliminaSusTablas)
{
    const QString propia = TablaDeSesion(c->SessionId(), "fPROPIA");
    const QString ajena = TablaDeSesion(c->SessionId() + 1, "fAJENA");
    // Two tables are registered under neighbouring session numbers. Ending one session drops its
    // table and its row, so the count is 1 and the other session's table stays.
    EXPECT_EQ(EliminarTablasTemporalesSesion(*c, c->SessionId(), "ADMIN", kMAC), 1);
    EXPECT_FALSE(c->Catalogue().TableExists(propia));
    EXPECT_TRUE(c->Catalogue().TableExists(ajena));
    EXPECT_EQ(Filas(), 1);
}

TEST_P(TablasTemporalesTest, InicioEliminaLasHuerfanas)
{
    // A live session: a second connection to the same database.
    TSqlConnection otra;
    // This connection has to stay open until the checks are done, since its session being alive is
    // what protects fVIVA.
    OpenOrCreate(otra, m_main);
    const QString viva = TablaDeSesion(otra.SessionId(), "fVIVA");
    // A session number that no open connection is expected to have, so its table counts as
    // abandoned.
    const QString muerta = TablaDeSesion(1999999999, "fMUERTA");
    // Registered under the number of the very connection that cleans up, as if an earlier session
    // had held that number. It is dropped although the session is alive, so this clean-up belongs
    // before the session makes temporary tables of its own.
    const QString reusada = TablaDeSesion(c->SessionId(), "fANTIGUA");
    const int eliminadas = EliminarTablasTemporalesHuerfanas(*c);
    EXPECT_FALSE(c->Catalogue().TableExists(muerta));
    EXPECT_FALSE(c->Catalogue().TableExists(reusada));
    // Both engines know which sessions live: the other connection's table stays.
    EXPECT_EQ(eliminadas, 2);
    EXPECT_TRUE(c->Catalogue().TableExists(viva));
    EXPECT_EQ(Filas(), 1);
    otra.Close();
}

INSTANTIATE_FOR_ENGINES(TablasTemporalesTest);

} // namespace

// --- Services on open keyed tables ---------------------------------------------------------------

namespace
{

// Fixture for the services on an open table. It loads four rows whose order by code differs from
// their order by name, so the first row reveals which index is in use.
class TablasAbiertasTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A table of the test's own shape, whose index names the expectations spell:
        // PRUALMACEN(Codigo key, Nombre) with index PRUALMACEN_Nombre (Nombre, Codigo).
        Crear("PRUALMACEN", {"Codigo varchar(10)", "Nombre varchar(40)"}, {"Codigo"},
              {{"PRUALMACEN_Nombre", {"Nombre", "Codigo"}}});
        // By Codigo the first row is A1; by Nombre it is Z9, because Avila sorts first.
        const std::pair<const char*, const char*> filas[] = {
            {"A1", "Zaragoza"}, {"B7", "Bilbao"}, {"C3", "Madrid"}, {"Z9", "Avila"}};
        for (const auto& [codigo, nombre] : filas)
            Exec("INSERT INTO PRUALMACEN (Codigo, Nombre) VALUES (?, ?)", {codigo, nombre});
    }
    void TearDown() override
    {
        // Both are process-wide and some tests set them, so they are cleared here or the next test
        // would inherit a session or a user.
        IdSesion = 0;
        CodigoUsuarioActivo.clear();
        ModuloDatosATest::TearDown();
    }

    // Returns a closed table on the company connection, so a test can set it up or check it before
    // opening. The name Table1 matters: the message expected from VaciarTabla quotes it.
    std::unique_ptr<TXOQTable> Tabla(const QString& nombre)
    {
        auto t = std::make_unique<TXOQTable>(sesion);
        t->SetName("Table1");
        t->SetDatabaseName(QString()); // the company connection
        t->SetTableName(nombre);
        return t;
    }

    QString Codigo(TXOQTable& t) { return t.FieldByName("Codigo")->AsString(); }
    // For statements written in the engine's own dialect, such as the triggers below, which have a
    // different text for each engine.
    void Nativo(const QString& sql)
    {
        const TSqlResult r = c->ExecuteNative(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    int FilasDe(const QString& tabla) { return Value("SELECT COUNT(*) FROM " + tabla).toInt(); }
};

TEST_P(TablasAbiertasTest, IndiceRealYCambioDeIndice)
{
    auto t = Tabla("PRUALMACEN");
    // The real index name can be asked for while the table is still closed.
    EXPECT_EQ(IndexNameReal(t.get(), "<Primary>"), "PRUALMACEN_Clave1");
    EXPECT_EQ(IndexNameReal(t.get(), ""), "PRUALMACEN_Clave1");
    t->Open();
    EXPECT_TRUE(CambiarIndiceTabla(t.get(), "Nombre"));
    EXPECT_EQ(t->IndexName(), "PRUALMACEN_Nombre");
    t->First();
    EXPECT_EQ(Codigo(*t), "Z9"); // Avila first
    // Asking for the index already in use is not an error and also returns true.
    EXPECT_TRUE(CambiarIndiceTabla(t.get(), "Nombre"));
    EXPECT_TRUE(CambiarIndiceTabla(t.get(), "<Primary>"));
    t->First();
    EXPECT_EQ(Codigo(*t), "A1");
}

TEST_P(TablasAbiertasTest, ListaDeCamposUnoPorLinea)
{
    CrearTabla("FICHA");
    EXPECT_EQ(ListaCamposTabla(*modulo, "FICHA"), "Id\r\nNombre\r\nNotas\r\nImporte");
    // The option leaves out Notas, the memo column, and keeps the others in their order. An
    // unknown table, checked next, gives an empty text.
    EXPECT_EQ(ListaCamposTabla(*modulo, "FICHA", "Sin Campos Memo"), "Id\r\nNombre\r\nImporte");
    EXPECT_EQ(ListaCamposTabla(*modulo, "NOEXISTE"), "");
}

TEST_P(TablasAbiertasTest, AbrirEIniciarDejaIndicePrimarioSinRango)
{
    auto t = Tabla("PRUALMACEN");
    // The first call finds the table closed and opens it. The second finds it open with an index,
    // a range and a filter, and must clear the three.
    ASSERT_TRUE(AbrirEIniciarTablaOK(t.get()));
    EXPECT_TRUE(t->Active());
    t->SetIndexName("PRUALMACEN_Nombre");
    t->SetRange({"B"}, {"Bzzz"});
    t->SetFilter("Codigo <> 'A1'");
    t->SetFiltered(true);
    ASSERT_TRUE(AbrirEIniciarTablaOK(t.get()));
    EXPECT_TRUE(t->IndexName().isEmpty());
    EXPECT_TRUE(t->Range.isEmpty());
    EXPECT_FALSE(t->Filtered());
    // The filter had hidden A1, and the range on Nombre from B to Bzzz had left out Z9, whose name
    // is Avila. Finding both shows that neither limit is still at work.
    EXPECT_TRUE(t->FindKey({"A1"}));
    EXPECT_TRUE(t->FindKey({"Z9"}));
}

TEST_P(TablasAbiertasTest, RefrescarConservaLaFilaPorClave)
{
    auto t = Tabla("PRUALMACEN");
    t->Open();
    ASSERT_TRUE(t->FindKey({"C3"}));
    // Another user adds a row before it and renames it.
    Exec("INSERT INTO PRUALMACEN (Codigo, Nombre) VALUES ('B8', 'Soria')");
    Exec("UPDATE PRUALMACEN SET Nombre = 'Toledo' WHERE Codigo = 'C3'");
    // B8 now sorts before C3, which moves from the third row to the fourth. Returning to the old
    // position would land on B8, so the row has to be found again by its key.
    RefrescarTabla(*modulo, t.get());
    EXPECT_EQ(Codigo(*t), "C3");
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "Toledo");
    // Through its window the table is refreshed the same way.
    Exec("UPDATE PRUALMACEN SET Nombre = 'Cuenca' WHERE Codigo = 'C3'");
    RefrescarTabla(*modulo, t->DataSet(), "Apertura/Cierre");
    EXPECT_EQ(Codigo(*t), "C3");
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "Cuenca");
}

TEST_P(TablasAbiertasTest, RefrescarNoTocaUnaTablaEnEdicion)
{
    auto t = Tabla("PRUALMACEN");
    t->Open();
    ASSERT_TRUE(t->FindKey({"B7"}));
    t->Edit();
    t->FieldByName("Nombre")->SetAsString("Editado");
    // A refresh would lose what the user has typed, so a table being edited is left as it is, with
    // both its state and the unsaved value kept.
    RefrescarTabla(*modulo, t.get());
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "Editado");
    t->Cancel();
    RefrescarTabla(*modulo, nullptr); // nothing to refresh
}

TEST_P(TablasAbiertasTest, VaciarTabla)
{
    auto t = Tabla("PRUALMACEN");
    t->Open();
    ASSERT_TRUE(t->FindKey({"B7"}));
    // The table is left in edit mode on purpose: emptying it has to cope with a pending edit and
    // still delete the four rows without a warning.
    t->Edit();
    VaciarTabla(t.get());
    EXPECT_EQ(FilasDe("PRUALMACEN"), 0);
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(Mensajes("A"), 0);
}

TEST_P(TablasAbiertasTest, VaciarTablaDejaLasFilasQueNoSePuedenBorrar)
{
    // The server refuses to delete B7.
    if (Pg()) {
        // The trigger returns OLD so that the other deletes go ahead; in PostgreSQL a BEFORE
        // trigger that returns NULL silently skips the row.
        Nativo("CREATE FUNCTION guarda_b7() RETURNS trigger AS $$ BEGIN IF OLD.codigo = 'B7' THEN "
               "RAISE EXCEPTION 'protegida'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql");
        Nativo("CREATE TRIGGER almacen_b7 BEFORE DELETE ON prualmacen FOR EACH ROW EXECUTE "
               "FUNCTION guarda_b7()");
    } else {
        // SQLite has no trigger functions, so the condition goes in WHEN and RAISE(ABORT) makes
        // the delete fail.
        Nativo("CREATE TRIGGER almacen_b7 BEFORE DELETE ON PRUALMACEN WHEN OLD.Codigo = 'B7' "
               "BEGIN SELECT RAISE(ABORT, 'protegida'); END");
    }
    auto t = Tabla("PRUALMACEN");
    t->Open();
    VaciarTabla(t.get());
    // One refused row must not stop the rest or bring them back: three of the four are gone, B7
    // remains, and a single warning reports it.
    EXPECT_EQ(FilasDe("PRUALMACEN"), 1);
    EXPECT_EQ(Value("SELECT Codigo FROM PRUALMACEN").toString(), "B7");
    ASSERT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(sink.Shown().back().text,
              "¡La tabla Table1(PRUALMACEN) no se ha sido vaciada completamente!");
}

TEST_P(TablasAbiertasTest, UltimoRegistroPorBusquedaDeClave)
{
    // One key type per case, with the values to insert and the one on which the cursor must end.
    struct Caso {
        const char* tipo;
        QVariantList valores;
        QVariant ultimo;
    };
    // The greatest value is never the last one inserted, so a cursor that simply followed
    // insertion order would fail. Numbers, texts and dates are covered because the key value
    // searched for depends on the column's type.
    const Caso casos[] = {
        {"varchar(10)", {"A1", "ZZ9", "B7"}, "ZZ9"},
        {"int", {5, 2000000000, 17}, 2000000000},
        {"smallint", {5, 9999, 17}, 9999},
        {"datetime",
         {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(8, 0)),
          QDateTime(QDate(1999, 1, 1), QTime(0, 0))},
         QDateTime(QDate(2099, 12, 31), QTime(8, 0))},
        {"float", {1.5, 99.25, -3.0}, 99.25},
    };
    // Dates go to the server in ISO form: the framework gives every connection the configured
    // format when it connects, and a keyed table takes its connection's format when it opens.
    const QString formato = FormatoFechaSQLActual();
    sesion->Database->FormatoFechaSQL = "yyyy-mm-dd hh:nn:ss";
    // Set before any of the tables is opened, because a table takes its format at that moment; the
    // previous value was saved just above.
    EstablecerFormatoFechaSQL("yyyy-mm-dd hh:nn:ss");
    int n = 0;
    for (const Caso& caso : casos) {
        // The key's type changes with each case, so each gets its own table: ULTIMO1, ULTIMO2 and
        // so on.
        const QString nombre = "ULTIMO" + QString::number(++n);
        Crear(nombre, {QString("Clave ") + caso.tipo, "Dato int"}, {"Clave"});
        for (const QVariant& v : caso.valores)
            Exec("INSERT INTO " + nombre + " (Clave, Dato) VALUES (?, 1)", {v});
        auto t = Tabla(nombre);
        t->Open();
        // Starts from the first row, so reaching the greatest key is the work of the call under
        // test.
        t->First();
        std::cerr << "TIPOS " << qPrintable(t->TiposCamposIndice.join(",")) << " "
                  << t->FieldByName("Clave")->DataType() << std::endl;
        SituarCursorEnUltimoRegistro(t.get());
        EXPECT_EQ(t->FieldByName("Clave")->Value(), caso.ultimo) << caso.tipo;
    }
    // The format is process-wide and would otherwise affect later tests. The loop checks with
    // EXPECT, which does not return early, so a failed comparison still reaches this line.
    EstablecerFormatoFechaSQL(formato);
}

TEST_P(TablasAbiertasTest, InicializarDatosTemporalesDeLaSesion)
{
    // IdSesion leads the key, so the rows of one session lie together and can be isolated by the
    // first key field.
    Crear("TEMPDATOS", {"IdSesion int", "Linea int"}, {"IdSesion", "Linea"});
    for (int sesion : {6, 7, 8})
        for (int linea : {1, 2})
            Exec("INSERT INTO TEMPDATOS (IdSesion, Linea) VALUES (?, ?)", {sesion, linea});
    // The service takes the session from this global, not from a parameter.
    IdSesion = 7;
    auto t = Tabla("TEMPDATOS");
    t->Open();
    InicializarDatosTemporales(*modulo, t.get());
    // Three sessions with two rows each make six; session 7 loses its two and the other four stay.
    EXPECT_EQ(FilasDe("TEMPDATOS"), 4);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TEMPDATOS WHERE IdSesion = 7").toInt(), 0);
    EXPECT_TRUE(t->IsEmpty()); // limited to this session
    t->Append();
    t->FieldByName("IdSesion")->SetAsInteger(7);
    t->FieldByName("Linea")->SetAsInteger(1);
    t->Post();
    t->First();
    EXPECT_EQ(t->FieldByName("IdSesion")->AsInteger(), 7);
}

TEST_P(TablasAbiertasTest, IndiceBusquedaDelUsuario)
{
    // The user's memo holds table:index pairs separated by commas, followed by an unrelated
    // setting on the next line that must not be read as part of the list.
    Usuarios(
        {{"ANA", "Normal", "", "IndicesBusqueda=dbo.PRUALMACEN:2,dbo.CLIENTE:x\r\nColor=rojo"}});
    CodigoUsuarioActivo = "ANA";
    EXPECT_EQ(IndiceBusquedaUsuario(*modulo, "PRUALMACEN"), 2);
    // The name has to match the entry's database as well, so the same table in another database
    // gets -1. CLIENTE gets it because "x" is not a number, and ARTICULO because it is not listed.
    EXPECT_EQ(IndiceBusquedaUsuario(*modulo, "XOQ1.dbo.PRUALMACEN"), -1);
    EXPECT_EQ(IndiceBusquedaUsuario(*modulo, "CLIENTE"), -1);
    EXPECT_EQ(IndiceBusquedaUsuario(*modulo, "ARTICULO"), -1);
    // The start-up setting overrides the user's choice: the same table that gave 2 now gives -1.
    ConfiguracionInicio().Claves.insert("desactivarindicesporusuarioenbusquedas", "SI");
    EXPECT_EQ(IndiceBusquedaUsuario(*modulo, "PRUALMACEN"), -1);
    // The start-up settings are shared by the whole program, so the key is taken out again for the
    // tests that follow.
    ConfiguracionInicio().Claves.remove("desactivarindicesporusuarioenbusquedas");
}

INSTANTIATE_FOR_ENGINES(TablasAbiertasTest);

} // namespace

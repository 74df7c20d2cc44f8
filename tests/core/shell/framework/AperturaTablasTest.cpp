/*
 * Opens tables through the framework on SQLite and PostgreSQL and checks which database each one
 * is bound to, when a missing table is created and how a failure is reported. Each test hangs
 * TXOQTable objects on a window or plain QObject, passes them to AbrirTablasForm or
 * AperturaTablaOK, then reads their state and the server's catalogue. Failures are observed
 * through the incident callback, which fills m_incidencias, and through the messages and
 * termination count kept by the base fixture. Start-up must succeed and company 1 must be created
 * and activated before a test body runs.
 */
#include "core/shell/framework/AperturaTablas.h"

#include "MarcoTestSupport.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "platform/db/SqlCatalogue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace
{

// Holds the arguments of one incident callback. It is filled by position as {d, c, o}, so swapping
// the two QString fields would still compile and silently exchange description and conditions.
struct Incidencia {
    QString descripcion;
    QString condiciones;
    QObject* origen;
};

class AperturaTablasTest : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before m_marco is used.
        if (IsSkipped())
            return;
        // Set before Iniciar() so that start-up already runs with this folder.
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        Iniciar();
        // A fatal failure in SetUp keeps the test body from running, so tests may assume a started
        // framework.
        ASSERT_TRUE(m_marco->InicioCorrecto);
        CrearBaseDatosEmpresa(1);
        m_marco->ActivarBaseDatosEmpresa(1);
        CodigoEmpresaActiva = 1;
        // Records incidents in call order. Capturing this is fine for the whole test, because the
        // fixture object outlives both the body and TearDown.
        m_marco->GeneracionIncidenciaAplicacion = [this](const QString& d, const QString& c,
                                                         QObject* o) {
            m_incidencias.append({d, c, o});
        };
        m_form = std::make_unique<QWidget>();
        m_form->setObjectName("fPRUEBAS");
    }

    void TearDown() override
    {
        // The window owns the tables made by Tabla(), so this destroys them before the base class
        // takes down its own state.
        m_form.reset();
        CodigoEmpresaActiva = 0;
        TMarcoPrueba::TearDown();
    }

    // Returns a table that is still closed and belongs to m_form, so callers never delete it. With
    // an empty baseDatos the database name is not touched at all, which leaves the choice to the
    // opening code.
    TXOQTable* Tabla(const QString& nombre, const QString& tabla, const QString& baseDatos = {})
    {
        auto* t = new TXOQTable(m_form.get());
        t->setObjectName(nombre);
        if (!baseDatos.isEmpty())
            t->SetDatabaseName(baseDatos);
        t->SetTableName(tabla);
        return t;
    }

    // Creates a table of the definition files on a connection, with rows "Clave" = claves.
    void CrearConfresp(TSqlConnection& c, const QStringList& claves)
    {
        QString tabla = "CONFRESP";
        // ASSERT_TRUE returns only from this helper: after a failure the calling test goes on. An
        // empty list of keys creates the table without rows.
        ASSERT_TRUE(CreacionTablaOK(tabla, c, {}, -1, {}));
        for (const QString& k : claves)
            ASSERT_TRUE(c.Execute("INSERT INTO CONFRESP (NombreTabla, CamposSolicitados) "
                                  "VALUES (?, '')",
                                  {k})
                            .ok);
    }

    // Asks the catalogue of the connection, so the answer does not depend on the state of any
    // TXOQTable.
    bool Existe(TXOQDatabase* db, const QString& tabla)
    {
        return db->Conexion().Catalogue().TableExists(tabla);
    }

    // Both names are read from the live database objects, so the expectations hold whatever names
    // the engine's setup gives them.
    QString Empresa() const { return m_marco->Database->DatabaseName(); }
    QString General() const { return m_marco->DatabaseGeneral->DatabaseName(); }

    std::unique_ptr<QWidget> m_form;
    QList<Incidencia> m_incidencias;
};

// Covers three routes in one call: a company table that already exists, a general table that has
// to be created, and a company table that has to be created and is named with an owner prefix.
// "dbo.MONEDA" must end up in the catalogue as plain "MONEDA".
TEST_P(AperturaTablasTest, BindsEachTableToItsDatabaseAndCreatesMissingOnes)
{
    CrearConfresp(m_marco->Database->Conexion(), {"ALBARAN"});
    QStringList pasos;
    auto* existente = Tabla("Table1", "CONFRESP", "?" + General());
    auto* general = Tabla("Table2", "CONFAPLI");
    auto* nueva = Tabla("Table3", "dbo.MONEDA");
    // The standard configuration comes before the tables open, the translation after.
    m_marco->ConfigurarForm = [&](QObject* s) {
        EXPECT_EQ(s, m_form.get());
        EXPECT_FALSE(existente->Active());
        pasos << "ConfigurarForm";
    };
    m_marco->SetInternacionalizacion = [&](QObject*) {
        // The table being active here, and inactive in ConfigurarForm, is what fixes the opening
        // between the two callbacks.
        EXPECT_TRUE(existente->Active());
        pasos << "SetInternacionalizacion";
    };

    m_marco->AbrirTablasForm(m_form.get());

    // Comparing the whole list also checks that each callback ran exactly once.
    EXPECT_EQ(pasos, QStringList({"ConfigurarForm", "SetInternacionalizacion"}));
    for (TXOQTable* t : {existente, general, nueva})
        EXPECT_TRUE(t->Active()) << t->objectName().toStdString();
    // "?" names are not special here: a company table goes to the company database.
    EXPECT_EQ(existente->DatabaseName(), Empresa());
    EXPECT_EQ(existente->Database(), m_marco->Database);
    // The row inserted beforehand is still there, so the existing table was opened and not created
    // afresh.
    EXPECT_EQ(existente->FieldByName("NombreTabla")->AsString(), "ALBARAN");
    EXPECT_EQ(general->DatabaseName(), General());
    EXPECT_EQ(general->Database(), m_marco->DatabaseGeneral);
    EXPECT_TRUE(Existe(m_marco->DatabaseGeneral, "CONFAPLI"));
    EXPECT_FALSE(Existe(m_marco->Database, "CONFAPLI"));
    // The created table is read by its primary key.
    EXPECT_TRUE(Existe(m_marco->Database, "MONEDA"));
    EXPECT_EQ(nueva->NombresCamposIndice, QStringList({"Codigo"}));
    EXPECT_TRUE(m_incidencias.isEmpty());
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

// SetUp has already attached the database of company 1, so only the active company code is 0 here.
// PARAGENE must then be neither opened nor created, without holding back the other table of the
// window.
TEST_P(AperturaTablasTest, CompanyParametersWaitForACompany)
{
    CodigoEmpresaActiva = 0;
    auto* parametros = Tabla("Table1", "PARAGENE");
    auto* otra = Tabla("Table2", "CONFAPLI");
    m_marco->AbrirTablasForm(m_form.get());
    EXPECT_FALSE(parametros->Active());
    EXPECT_FALSE(Existe(m_marco->Database, "PARAGENE"));
    EXPECT_TRUE(otra->Active());
}

TEST_P(AperturaTablasTest, AMissingTableThatCannotBeCreatedClosesTheWindow)
{
    // Shown first, because a window that was never shown would pass the isVisible() check below
    // without having been closed.
    m_form->show();
    auto* inexistente = Tabla("Table1", "NODEFINIDA");
    auto* otra = Tabla("Table2", "CONFRESP");
    m_marco->AbrirTablasForm(m_form.get());

    EXPECT_FALSE(inexistente->Active());
    // The failure of the first table does not stop the loop: the second one is still opened,
    // although the window gets closed.
    EXPECT_TRUE(otra->Active());
    EXPECT_FALSE(m_form->isVisible());
    ASSERT_EQ(m_incidencias.size(), 1);
    const Incidencia& i = m_incidencias.first();
    // The description has the error text first and the table data after a line break. section()
    // with 0, 0 takes only the part before that break.
    EXPECT_TRUE(EsTextoTablaInexistente(i.descripcion.section("\r\n", 0, 0)))
        << i.descripcion.toStdString();
    EXPECT_TRUE(i.descripcion.endsWith("\r\nTabla: NODEFINIDA(Table1) DataBase: " + Empresa()))
        << i.descripcion.toStdString();
    EXPECT_EQ(i.condiciones, "Al crear la tabla entrando en fGENEINIC (AbrirTablasForm)");
    EXPECT_EQ(i.origen, m_form.get());
}

// The owner here is a plain QObject, which cannot be closed as a window is. The failure must be
// reported with it as origin and must not destroy it.
TEST_P(AperturaTablasTest, ADataModuleWithAMissingTableStaysAlive)
{
    QObject modulo;
    modulo.setObjectName("dmPRUEBAS");
    auto* inexistente = new TXOQTable(&modulo);
    inexistente->SetTableName("NODEFINIDA");
    auto* otra = new TXOQTable(&modulo);
    otra->SetTableName("CONFRESP");
    // A QPointer turns null when its object is destroyed, so it can be tested afterwards without
    // touching a dead object.
    QPointer<QObject> vivo(&modulo);
    m_marco->AbrirTablasForm(&modulo);
    // deleteLater() takes effect only when its event is delivered, and no event loop runs here.
    // Delivering those events by hand makes a pending deletion show up before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo);
    EXPECT_FALSE(inexistente->Active());
    EXPECT_TRUE(otra->Active());
    ASSERT_EQ(m_incidencias.size(), 1);
    EXPECT_EQ(m_incidencias.first().origen, &modulo);
}

TEST_P(AperturaTablasTest, OtherOpeningErrorsAreShownAndTheRestOpens)
{
    CrearConfresp(m_marco->Database->Conexion(), {});
    m_form->show();
    auto* erronea = Tabla("Table1", "CONFRESP");
    // The table exists, so an index on an unknown column gives an opening error that is not about
    // a missing table. That case shows a message of kind "I", leaves the window open and does not
    // terminate.
    erronea->SetIndexFieldNames("ColumnaInexistente");
    auto* otra = Tabla("Table2", "CONFAPLI");
    m_marco->AbrirTablasForm(m_form.get());

    EXPECT_FALSE(erronea->Active());
    EXPECT_TRUE(otra->Active());
    EXPECT_TRUE(m_form->isVisible());
    ASSERT_EQ(m_mensajes.Shown().size(), 1);
    const QString texto = m_mensajes.Shown().first().text;
    EXPECT_EQ(m_mensajes.Shown().first().kind, "I");
    // The library's error texts reach the user translated (the "TRADUCIR: " mark is gone).
    EXPECT_FALSE(texto.contains("TRADUCIR:")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(" Tabla: CONFRESP(Table1) DataBase: " + Empresa()));
    ASSERT_EQ(m_incidencias.size(), 1);
    EXPECT_EQ(m_incidencias.first().condiciones, "Al entrar en fGENEINIC (AbrirTablasForm)");
    EXPECT_EQ(m_terminaciones, 0);
}

// The two database names are given crosswise: the general table gets the company's name and the
// company table the general one. Both must be rebound by what the table is.
TEST_P(AperturaTablasTest, AperturaTablaOKBindsByTheSameRule)
{
    auto* general = Tabla("Table1", "CONFAPLI", Empresa());
    auto* empresa = Tabla("Table2", "CONFRESP", General());
    EXPECT_TRUE(m_marco->AperturaTablaOK(general));
    EXPECT_TRUE(m_marco->AperturaTablaOK(empresa));
    EXPECT_EQ(general->Database(), m_marco->DatabaseGeneral);
    EXPECT_EQ(empresa->Database(), m_marco->Database);
    EXPECT_TRUE(Existe(m_marco->Database, "CONFRESP"));

    // An open table is left as it is.
    general->SetDatabaseName(Empresa());
    // The name set just above differs from the one the table was opened with. It survives because
    // the call returns true for an active table before binding anything.
    EXPECT_TRUE(m_marco->AperturaTablaOK(general));
    EXPECT_EQ(general->DatabaseName(), Empresa());
    EXPECT_TRUE(m_incidencias.isEmpty());
}

// Unlike AbrirTablasForm, AperturaTablaOK honours the "?" prefix: the table opens on the named
// database through DatabaseAlt, even though company 1 stays active. On success the prefix is
// dropped from the table's database name.
TEST_P(AperturaTablasTest, QuestionMarkNamesOpenThroughDatabaseAlt)
{
    CrearBaseDatosEmpresa(2);
    const QString otra = m_marco->DatabaseNameEmpresa(2);
    auto* tabla = Tabla("Table1", "CONFRESP", "?" + otra);
    ASSERT_TRUE(m_marco->AperturaTablaOK(tabla));
    EXPECT_EQ(tabla->DatabaseName(), otra);
    EXPECT_EQ(tabla->Database(), m_marco->DatabaseAlt);
    EXPECT_EQ(m_marco->DatabaseAlt->DatabaseName(), otra);
    EXPECT_TRUE(Existe(m_marco->DatabaseAlt, "CONFRESP"));
    EXPECT_FALSE(Existe(m_marco->Database, "CONFRESP"));

    // A table that cannot be created keeps its "?" name.
    auto* inexistente = Tabla("Table2", "NODEFINIDA", "?" + otra);
    EXPECT_FALSE(m_marco->AperturaTablaOK(inexistente));
    EXPECT_EQ(inexistente->DatabaseName(), "?" + otra);
    ASSERT_EQ(m_incidencias.size(), 1);
    EXPECT_EQ(m_incidencias.first().condiciones,
              "Al crear la tabla entrando en fGENEINIC (AperturaTablaOK)");
    EXPECT_EQ(m_terminaciones, 0);
}

// Uses the same faulty index as the AbrirTablasForm test, but here the message ends at the table
// name, while the incident also carries the object name and database, and one termination is
// counted.
TEST_P(AperturaTablasTest, AperturaTablaOKReportsOtherErrorsThroughTheErrorRoutine)
{
    CrearConfresp(m_marco->Database->Conexion(), {});
    auto* tabla = Tabla("Table1", "CONFRESP");
    tabla->SetIndexFieldNames("ColumnaInexistente");
    EXPECT_FALSE(m_marco->AperturaTablaOK(tabla));
    ASSERT_EQ(m_incidencias.size(), 1);
    EXPECT_EQ(m_incidencias.first().condiciones, "Al entrar en fGENEINIC (AperturaTablaOK)");
    EXPECT_TRUE(m_incidencias.first().descripcion.endsWith("Tabla: CONFRESP(Table1) DataBase: " +
                                                           Empresa()));
    EXPECT_TRUE(Mostrado("E", ""));
    EXPECT_FALSE(m_mensajes.Shown().last().text.contains("TRADUCIR:"));
    EXPECT_TRUE(m_mensajes.Shown().last().text.endsWith(" Tabla: CONFRESP"));
    EXPECT_EQ(m_terminaciones, 1);
}

TEST_P(AperturaTablasTest, RefreshKeepsTheCurrentRowWhenRowsAppearBeforeIt)
{
    CrearConfresp(m_marco->Database->Conexion(), {"B", "D", "F"});
    auto* tabla = Tabla("Table1", "CONFRESP");
    m_marco->AbrirTablasForm(m_form.get());
    ASSERT_TRUE(tabla->FindKey({"D"}));
    // Inserted through the connection, behind the open table's back. The order becomes A, B, C, D,
    // F, so D moves from second to fourth place: returning to the old position would land on B,
    // and only a search by key finds D again.
    ASSERT_TRUE(m_marco->Database->Conexion()
                    .Execute("INSERT INTO CONFRESP (NombreTabla, CamposSolicitados) "
                             "VALUES ('A', ''), ('C', '')")
                    .ok);
    m_marco->RefrescarTablasForm(m_form.get());
    EXPECT_TRUE(tabla->Active());
    EXPECT_EQ(tabla->FieldByName("NombreTabla")->AsString(), "D");
    // Reaching "A" shows that the refresh really read the new rows and did not just keep the old
    // ones.
    tabla->First();
    EXPECT_EQ(tabla->FieldByName("NombreTabla")->AsString(), "A");
}

INSTANTIATE_TEST_SUITE_P(Motores, AperturaTablasTest,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);

// Checks the text matching alone, without fixture or database. The column basico is the result of
// the call with one argument, ampliado the result with true as the second.
TEST(EsTextoTablaInexistenteTest, TextosDeTablaInexistente)
{
    struct Caso {
        const char* texto;
        bool basico;
        bool ampliado;
    };
    // The rows mark the limits of the match. It depends on case, since "table does not exist"
    // fails in both modes, and the Spanish text needs both its object-name beginning and its "no
    // es válido" ending. Two further wordings count only in the extended mode.
    const Caso casos[] = {
        {"Table does not exist", true, true},
        {"El nombre de objeto 'X' no es válido.", true, true},
        {"El nombre de objeto 'X' existe", false, false},
        {"File or directory does not exist", false, true},
        {"Table unknown", false, true},
        {"table does not exist", false, false},
        {"El nombre de columna 'X' no es válido.", false, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(EsTextoTablaInexistente(c.texto), c.basico) << c.texto;
        EXPECT_EQ(EsTextoTablaInexistente(c.texto, true), c.ampliado) << c.texto;
    }
}

} // namespace

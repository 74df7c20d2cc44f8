/*
 * Checks which connection a TXOQQuery ends up on for a given database name. SetUp fills three
 * databases with one table T whose single row holds that database's own name, so the text Leer
 * brings back tells which one answered. The tests set a name, then compare the bound Database(),
 * the ConnectionString() and that text. The last test covers refreshing and read-only use on the
 * session's main connection.
 */
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/SesionDatos.h"
#include "ComponentesTestSupport.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <memory>

namespace
{

// A data session: its connections in creation order.
class TXOQQueryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_sesion = std::make_unique<TSesionDatos>();
        Database = m_sesion->Database;
        General = m_sesion->DatabaseGeneral;
        Alt = m_sesion->DatabaseAlt;
        // "local" must reach Database before the tests run: it comes back as Data Source=local in
        // the connection string built for other names.
        for (auto* db : {Database, General, Alt})
            db->SetServerName("local");
        TCarpetaDatosSQLite::Conectar(*Database, "EMP01");
        TCarpetaDatosSQLite::Conectar(*General, "GENERAL");
        // This connection lives only for SetUp. Its purpose is to leave a CONTA01 with table T
        // behind, which the queries later open by name.
        TXOQDatabase conta;
        TCarpetaDatosSQLite::Conectar(conta, "CONTA01");
        for (auto* db : {Database, General, &conta}) {
            ASSERT_TRUE(db->Conexion()
                            .Execute("CREATE TABLE T (Codigo INT PRIMARY KEY, Nombre "
                                     "VARCHAR(20))")
                            .ok);
            ASSERT_TRUE(
                db->Conexion().Execute("INSERT INTO T VALUES (1, ?)", {db->DatabaseName()}).ok);
        }
    }

    // Reads only the first row, which is enough because T starts with one row. Closing at the end
    // lets the same query be given new SQL or be read again.
    QString Leer(TXOQQuery& q)
    {
        q.SQL().SetText("SELECT Nombre FROM T");
        q.Open();
        const QString nombre = q.FieldByName("Nombre")->AsString();
        q.Close();
        return nombre;
    }

    // Declared before m_sesion, so it is destroyed after it and the session's connections go
    // first.
    TCarpetaDatosSQLite m_carpeta;
    std::unique_ptr<TSesionDatos> m_sesion;
    TXOQDatabase* Database = nullptr;
    TXOQDatabase* General = nullptr;
    TXOQDatabase* Alt = nullptr;
};

TEST_F(TXOQQueryTest, BindsByDatabaseName)
{
    struct TCaso {
        QString nombre;
        // A pointer to the fixture's member, resolved with this->*c.enlace, so a case names the
        // expected connection rather than holding its address.
        TXOQDatabase* TXOQQueryTest::*enlace;
        QString leido;
    };
    const TCaso casos[] = {
        {"GENERAL", &TXOQQueryTest::General, "GENERAL"},
        {"XOQPDX", &TXOQQueryTest::Database, "EMP01"},
        {"", &TXOQQueryTest::Database, "EMP01"},
        {"EMP01", &TXOQQueryTest::Database, "EMP01"},
    };
    for (const auto& c : casos) {
        TXOQQuery q;
        q.SetDatabaseName(c.nombre);
        EXPECT_EQ(q.Database(), this->*c.enlace) << c.nombre.toStdString();
        // A query bound to one of the session's connections builds no connection string of its
        // own. The string is filled only when Database() is null.
        EXPECT_TRUE(q.ConnectionString().isEmpty());
        EXPECT_EQ(Leer(q), c.leido) << c.nombre.toStdString();
    }
}

TEST_F(TXOQQueryTest, OtherNamesOpenThatDatabaseOnTheServerOfDatabase)
{
    // Alt is not connected here, so neither spelling finds a session connection. The question mark
    // is not part of the name: both give Initial Catalog=CONTA01.
    for (const QString nombre : {"CONTA01", "?CONTA01"}) {
        TXOQQuery q;
        q.SetDatabaseName(nombre);
        EXPECT_EQ(q.Database(), nullptr);
        EXPECT_EQ(q.ConnectionString(),
                  "Provider=SQLOLEDB;Persist Security Info=False;User ID=;Password=;Connect "
                  "Timeout=0;Initial Catalog=CONTA01;Data Source=local;Application Name=");
        EXPECT_EQ(Leer(q), "CONTA01");
    }
}

TEST_F(TXOQQueryTest, QuestionMarkNameIsServedByDatabaseAltWhenOpenOnIt)
{
    // Alt has to be open on CONTA01 before the name is set, since the binding is checked straight
    // afterwards.
    TCarpetaDatosSQLite::Conectar(*Alt, "CONTA01");
    TXOQQuery q;
    q.SetDatabaseName("?CONTA01");
    EXPECT_EQ(q.Database(), Alt);
    EXPECT_EQ(Leer(q), "CONTA01");
    // A transaction on DatabaseAlt covers the query's statements.
    Alt->StartTransaction();
    // If the query ran on a connection of its own, Rollback on Alt would not bring the row back
    // and the Leer below would find T empty.
    q.SQL().SetText("DELETE FROM T");
    q.ExecSQL();
    Alt->Rollback();
    EXPECT_EQ(Leer(q), "CONTA01");
}

TEST_F(TXOQQueryTest, WithoutDataSessionOnlyTheNameIsKept)
{
    m_sesion.reset();
    TXOQQuery q;
    q.SetDatabaseName("GENERAL");
    EXPECT_EQ(q.DatabaseName(), "GENERAL");
    EXPECT_EQ(q.Database(), nullptr);
    EXPECT_TRUE(q.ConnectionString().isEmpty());
}

TEST_F(TXOQQueryTest, RefreshAndReadOnly)
{
    TXOQQuery q;
    q.Refresh(); // closed: nothing happens
    EXPECT_FALSE(q.Active());
    q.SetDatabaseName("XOQPDX");
    // Row 2 is added and later removed through the connection, behind the query's back. Refresh
    // therefore runs while the current row no longer exists, and must leave the query open on the
    // one remaining row.
    ASSERT_TRUE(Database->Conexion().Execute("INSERT INTO T VALUES (2, 'B')").ok);
    q.SQL().SetText("SELECT Codigo, Nombre FROM T ORDER BY Codigo");
    q.Open();
    q.Last();
    ASSERT_EQ(q.FieldByName("Codigo")->AsInteger(), 2);
    ASSERT_TRUE(Database->Conexion().Execute("DELETE FROM T WHERE Codigo = 2").ok);
    q.Refresh();
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 1);
    q.SetReadOnly(true);
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

} // namespace

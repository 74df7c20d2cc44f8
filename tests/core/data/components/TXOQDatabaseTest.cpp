/*
 * Checks the connection component from its parameter list down to a live database. The parameters,
 * the named properties and the connection string are views of the same data, so the tests write
 * through one and read through another. One test then opens, creates and closes a real SQLite
 * database, with a transaction between, and the last turns server text and connection strings into
 * the engine's own parameters without connecting.
 */
#include "ComponentesTestSupport.h"
#include "core/data/components/RutinasConexion.h"

namespace
{

TEST(TXOQDatabase, NewComponentHasSevenParamsAndTheDefaultConnectionString)
{
    TXOQDatabase db;
    // A new component lists its seven keys with no values, in this order.
    EXPECT_EQ(db.Params(), (QStringList{"ALIAS NAME=", "DATABASE NAME=", "DRIVER NAME=",
                                        "SERVER NAME=", "USER NAME=", "HOST NAME=", "PASSWORD="}));
    EXPECT_EQ(db.GetConnectionString(),
              "Provider=SQLOLEDB;Persist Security Info=False;User ID=;Password=;Connect "
              "Timeout=0;Initial Catalog=;Data Source=;Application Name=");
    // The connection's own string is first set by the first change.
    EXPECT_TRUE(db.ConnectionString().isEmpty());
    // One change is enough to fill the stored string, which from then on equals the one built on
    // request.
    db.SetServerName("SRV");
    EXPECT_EQ(db.ConnectionString(), db.GetConnectionString());
}

// A parameter list and the exact connection string it must produce, order of pieces included.
struct TCasoCadena {
    QStringList params;
    QString esperada;
};

TEST(TXOQDatabase, ConnectionStringFromParams)
{
    // Keys missing from the list still show as empty pieces, and a missing driver gives SQLOLEDB.
    // OPEN MODE leaves no trace in the string. The closing encryption, type compatibility and MARS
    // pieces belong to MSOLEDBSQL19, with or without a version suffix such as ".2"; plain
    // MSOLEDBSQL does not get them.
    const TCasoCadena casos[] = {
        {{"DRIVER NAME=SQLOLEDB.1", "USER NAME=sa", "PASSWORD=x", "DATABASE NAME=EMP01",
          "SERVER NAME=SRV", "APPLICATION NAME=App|U1", "OPEN MODE=READ/WRITE"},
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=x;Connect "
         "Timeout=0;Initial Catalog=EMP01;Data Source=SRV;Application Name=App|U1"},
        // Windows authentication leaves user, password and time-out out.
        {{"AUTENTICACION WINDOWS=SI", "USER NAME=sa", "PASSWORD=x", "DATABASE NAME=EMP01",
          "SERVER NAME=SRV"},
         "Provider=SQLOLEDB;Integrated Security=SSPI;Persist Security Info=False;Initial "
         "Catalog=EMP01;Data Source=SRV;Application Name="},
        {{"DRIVER NAME=MSOLEDBSQL19", "DATABASE NAME=D", "SERVER NAME=S"},
         "Provider=MSOLEDBSQL19;Persist Security Info=False;User ID=;Password=;Connect "
         "Timeout=0;Initial Catalog=D;Data Source=S;Application Name=;Use Encryption for "
         "Data=Optional;DataTypeCompatibility=80;MARS Connection=True"},
        {{"DRIVER NAME=MSOLEDBSQL19.2", "AUTENTICACION WINDOWS=SI"},
         "Provider=MSOLEDBSQL19.2;Integrated Security=SSPI;Persist Security Info=False;Initial "
         "Catalog=;Data Source=;Application Name=;Use Encryption for "
         "Data=Optional;DataTypeCompatibility=80;MARS Connection=True"},
        {{"DRIVER NAME=MSOLEDBSQL"},
         "Provider=MSOLEDBSQL;Persist Security Info=False;User ID=;Password=;Connect "
         "Timeout=0;Initial Catalog=;Data Source=;Application Name="},
    };
    for (const auto& c : casos) {
        // A new component for each case, so no parameter of the previous one can remain.
        TXOQDatabase db;
        db.SetParams(c.params);
        EXPECT_EQ(db.ConnectionString(), c.esperada) << c.params.join(",").toStdString();
    }
    // A null component gives an empty string and not a failure.
    EXPECT_TRUE(CadenaConexionParams(nullptr).isEmpty());
}

TEST(TXOQDatabase, PropertiesAndParamsMirrorEachOther)
{
    // Pairs a parameter key with the setter and getter of its property, as member pointers, so one
    // loop can try both directions for all of them.
    struct TCaso {
        const char* clave;
        void (TXOQDatabase::*escribir)(const QString&);
        QString (TXOQDatabase::*leer)() const;
    };
    const TCaso casos[] = {
        {"ALIAS NAME", &TXOQDatabase::SetAliasName, &TXOQDatabase::AliasName},
        {"DATABASE NAME", &TXOQDatabase::SetDatabaseName, &TXOQDatabase::DatabaseName},
        {"DRIVER NAME", &TXOQDatabase::SetDriverName, &TXOQDatabase::DriverName},
        {"SERVER NAME", &TXOQDatabase::SetServerName, &TXOQDatabase::ServerName},
        {"USER NAME", &TXOQDatabase::SetUserName, &TXOQDatabase::UserName},
        {"HOST NAME", &TXOQDatabase::SetHostName, &TXOQDatabase::HostName},
        {"PASSWORD", &TXOQDatabase::SetPassword, &TXOQDatabase::Password},
        {"AUTENTICACION WINDOWS", &TXOQDatabase::SetAutenticacionWindows,
         &TXOQDatabase::AutenticacionWindows},
    };
    // First the setter writes V1 and the parameter must show it; then the parameter's line is
    // changed to V2 and the getter must return it.
    for (const auto& c : casos) {
        TXOQDatabase db;
        (db.*c.escribir)("V1");
        EXPECT_EQ(db.ParamValue(c.clave), "V1") << c.clave;
        // Edits a copy of the full list, because SetParams takes a whole list and not a single
        // entry.
        QStringList params = db.Params();
        for (QString& linea : params)
            if (linea.startsWith(QLatin1String(c.clave) + '='))
                linea = QLatin1String(c.clave) + "=V2";
        db.SetParams(params);
        EXPECT_EQ((db.*c.leer)(), "V2") << c.clave;
    }
    TXOQDatabase db;
    db.SetServerName("SRV");
    EXPECT_TRUE(db.ConnectionString().contains("Data Source=SRV;"));
    // Changing one parameter by key must refresh the property and the connection string together.
    db.SetParamValue("SERVER NAME", "OTRO");
    EXPECT_EQ(db.ServerName(), "OTRO");
    EXPECT_TRUE(db.ConnectionString().contains("Data Source=OTRO;"));
    // The session name is accepted but reads back empty.
    db.SetSessionName("SES");
    EXPECT_TRUE(db.SessionName().isEmpty());
}

TEST(TXOQDatabase, OpensAndCreatesSQLiteDatabasesAndRunsTransactions)
{
    TCarpetaDatosSQLite carpeta;
    TXOQDatabase db;
    db.SetDatabaseName("XOQPRUEBA");
    // Opening never creates the database: a missing one raises an error, and the caller has to
    // create it and open again, as the next lines do.
    try {
        db.Open();
        FAIL() << "a missing database must not open";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Cannot open database"));
    }
    ASSERT_TRUE(db.CrearBaseDatos());
    db.Open();
    ASSERT_TRUE(db.Connected());
    ASSERT_TRUE(db.Conexion().Execute("CREATE TABLE T (A INT)").ok);
    // The table is made before the transaction starts, so the rollback removes the row but leaves
    // the table there to be counted, with 0 rows.
    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    ASSERT_TRUE(db.Conexion().Execute("INSERT INTO T VALUES (1)").ok);
    db.Rollback();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(ConsultaATexto("SELECT COUNT(*) FROM T", &db), "0");
    // With the transaction already rolled back there is nothing to commit, and that raises an
    // exception.
    EXPECT_THROW(db.Commit(), std::exception);
    db.Close();
    EXPECT_FALSE(db.Connected());
}

TEST(TXOQDatabase, EngineParametersFromServerText)
{
    // The settings are global and this test uses no folder helper to restore them, so it keeps a
    // copy and puts it back at the end.
    TConfiguracionInicio anterior = ConfiguracionInicio();
    ConfiguracionInicio().MotorBaseDatos = "PostgreSQL";
    // Without this key the physical database takes its default name, which the check below
    // expects.
    ConfiguracionInicio().Claves.remove("basedatospostgresql");
    // The server text splits at the colon into host and port, here a socket folder and 5544. The
    // logical name XOQ1 is kept apart from the physical database that holds it.
    TSqlConnectionParams p = TXOQDatabase::ParametrosMotor("/tmp/pg:5544", "XOQ1", "u", "c");
    EXPECT_EQ(p.engine, TSqlEngine::PostgreSQL);
    EXPECT_EQ(p.host, "/tmp/pg");
    EXPECT_EQ(p.port, 5544);
    EXPECT_EQ(p.physicalDatabase, "tarvelo");
    EXPECT_EQ(p.database, "XOQ1");
    // The same parameters read from a connection string: Data Source gives the host and Initial
    // Catalog the logical database. "servidor" carries no port, so PostgreSQL's usual 5432
    // applies.
    p = TXOQDatabase::ParametrosDeCadena(
        "Provider=SQLOLEDB;Persist Security Info=False;User ID=sa;Password=pw;Connect "
        "Timeout=0;Initial Catalog=EMP;Data Source=servidor;Application Name=");
    EXPECT_EQ(p.host, "servidor");
    EXPECT_EQ(p.port, 5432);
    EXPECT_EQ(p.user, "sa");
    EXPECT_EQ(p.password, "pw");
    EXPECT_EQ(p.database, "EMP");
    ConfiguracionInicio() = anterior;
}

} // namespace

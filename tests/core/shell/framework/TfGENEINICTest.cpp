#include "MarcoTestSupport.h"
#include "core/data/components/TXOQQuery.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/IniFile.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <QFile>

namespace
{

using TfGENEINICTest = TMarcoPrueba;

TEST_P(TfGENEINICTest, FirstStartCreatesTheBuiltInDatabasesAndConnects)
{
    Iniciar();
    EXPECT_TRUE(m_marco->InicioCorrecto);
    EXPECT_EQ(m_terminaciones, 0);
    EXPECT_TRUE(m_marco->Database->Connected());
    EXPECT_TRUE(m_marco->DatabaseGeneral->Connected());
    EXPECT_EQ(m_marco->Database->DatabaseName(), TfGENEINIC::NombreBaseDatosModelo());
    EXPECT_EQ(m_marco->DatabaseGeneral->DatabaseName(), TfGENEINIC::NombreBaseDatosGeneral());
    EXPECT_EQ(m_marco->Database->ParamValue("AUTENTICACION WINDOWS"), "NO");
    EXPECT_NE(IdSesion, 0);
    // The form's connections are the data session's, which queries and services bind to.
    EXPECT_EQ(SesionDatos(), m_marco->Sesion);
    EXPECT_EQ(m_marco->Database, SesionDatos()->Database);
    EXPECT_EQ(m_marco->DatabaseGeneral, SesionDatos()->DatabaseGeneral);
    if (GetParam() == TMotorPrueba::SQLite) {
        EXPECT_EQ(TfGENEINIC::NombreBaseDatosModelo(), "XOQMODELO");
        EXPECT_EQ(TfGENEINIC::NombreBaseDatosGeneral(), "XOQGENERAL");
        EXPECT_TRUE(QFile::exists(m_carpeta.File("XOQMODELO.db")));
        EXPECT_TRUE(VersionSQLServer.startsWith("SQLite 3"));
        EXPECT_EQ(IntercalacionBDGeneral, "TV_NOCASE");
    } else {
        EXPECT_TRUE(VersionSQLServer.startsWith("PostgreSQL"));
        EXPECT_FALSE(VersionSQLServer.contains("  "));
        EXPECT_EQ(IntercalacionBDGeneral, "tv_text");
        // The configured "READ UNCOMMITTED" is READ COMMITTED on this engine.
        const TSqlResult r =
            m_marco->Database->Conexion().ExecuteNative("SHOW default_transaction_isolation");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.rows[0][0].toString(), "read committed");
    }
    // A second start finds the databases and creates nothing.
    TfGENEINIC otro;
    otro.FormCreate();
    EXPECT_TRUE(otro.InicioCorrecto);
}

TEST_P(TfGENEINICTest, OtherConnectionErrorsStopStartUp)
{
    if (GetParam() == TMotorPrueba::SQLite)
        ConfiguracionInicio().CarpetaDatos = m_carpeta.File("no/existe/");
    else
        ConfiguracionInicio().NombreServidorSQL = m_carpeta.Path() + ":1";
    Iniciar();
    EXPECT_FALSE(m_marco->InicioCorrecto);
    EXPECT_TRUE(Mostrado("E", "¡Imposible iniciar la aplicación!. Motivo: "));
    EXPECT_EQ(m_terminaciones, 1);
    EXPECT_FALSE(m_marco->Database->Connected());
}

TEST_P(TfGENEINICTest, ActivatesCompanyDatabases)
{
    Iniciar();
    ASSERT_TRUE(m_marco->InicioCorrecto);
    CrearBaseDatosEmpresa(7);
    EXPECT_EQ(m_marco->DatabaseNameEmpresa(7), TfGENEINIC::NombreBaseDatosModelo() + "7");
    EXPECT_EQ(m_marco->DatabaseNameEmpresa(0), TfGENEINIC::NombreBaseDatosModelo());

    m_marco->ActivarBaseDatosEmpresa(7);
    EXPECT_EQ(m_marco->Database->DatabaseName(), TfGENEINIC::NombreBaseDatosModelo() + "7");
    EXPECT_TRUE(m_marco->Database->Connected());
    EXPECT_EQ(m_marco->Database->ParamValue("SCHEMA CACHE TIME"), "-1");
    EXPECT_EQ(NivelCompatibilidadBD, "150");
    EXPECT_EQ(m_marco->DatabaseNameTabla("CLIENTE"), m_marco->Database->DatabaseName());
    EXPECT_EQ(m_marco->DatabaseNameTabla("dbo.USUARIO"), m_marco->DatabaseGeneral->DatabaseName());

    m_marco->ActivarBaseDatosEmpresa(0);
    EXPECT_EQ(m_marco->Database->DatabaseName(), TfGENEINIC::NombreBaseDatosGeneral());

    // A company without database: the error reaches the caller.
    EXPECT_THROW(m_marco->ActivarBaseDatosEmpresa(99), EDatabaseError);

    m_marco->BusquedaEmpresa = [] { return 7; };
    m_marco->CambioEmpresa();
    EXPECT_EQ(CodigoEmpresaActiva, 7);
    EXPECT_EQ(m_marco->Database->DatabaseName(), TfGENEINIC::NombreBaseDatosModelo() + "7");
    m_marco->BusquedaEmpresa = [] { return 0; };
    m_marco->CambioEmpresa();
    EXPECT_EQ(CodigoEmpresaActiva, 0);
    EXPECT_EQ(m_marco->Database->DatabaseName(), TfGENEINIC::NombreBaseDatosModelo() + "7");
}

TEST_P(TfGENEINICTest, AlternativeDatabaseServesQuestionMarkNames)
{
    Iniciar();
    ASSERT_TRUE(m_marco->InicioCorrecto);
    CrearBaseDatosEmpresa(7);
    const QString db7 = m_marco->DatabaseNameEmpresa(7);
    TXOQQuery q;
    m_marco->AsignarDatabaseNameAlternativo(&q, 7);
    EXPECT_EQ(q.DatabaseName(), "?" + db7);
    EXPECT_EQ(q.Database(), m_marco->DatabaseAlt);
    EXPECT_EQ(m_marco->DatabaseAlt->DatabaseName(), db7);
    ASSERT_TRUE(m_marco->DatabaseAlt->Conexion().Execute("CREATE TABLE T (A INT)").ok);
    q.SQL().SetText("INSERT INTO T VALUES (5)");
    q.ExecSQL();
    EXPECT_EQ(
        m_marco->DatabaseAlt->Conexion().Execute("SELECT A FROM T").rows.value(0).value(0).toInt(),
        5);

    // Asking again for the same database keeps the connection.
    const int sesion = m_marco->DatabaseAlt->Conexion().SessionId();
    m_marco->ActivarBaseDatosAltEmpresa(-1, db7);
    EXPECT_EQ(m_marco->DatabaseAlt->Conexion().SessionId(), sesion);
    EXPECT_EQ(m_marco->DatabaseAlt->AliasName(), db7);
}

INSTANTIATE_TEST_SUITE_P(Motores, TfGENEINICTest,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);

// ---- the password prompt ------------------------------------------------------------------

class TClaveInicio : public TMarcoPrueba
{
protected:
    // A server that accepts one password and refuses any other as a failed log-in.
    void Aceptar(const QString& clave)
    {
        m_marco->IntentoConexion = [this, clave](TXOQDatabase* db) {
            ++m_intentos;
            if (db->ParamValue("PASSWORD") != clave)
                throw EDatabaseError("Login failed for user 'sa'.");
            db->Open();
        };
    }
    QString ClaveGrabada() const
    {
        TIniFile ini(ConfiguracionInicio().ArchivoConfiguracion);
        if (!ini.ValueExists("Microsoft SQL Server", "ClaveUsuarioSQL"))
            return "<ninguna>";
        const QString almacenada = ini.ReadString("Microsoft SQL Server", "ClaveUsuarioSQL", {});
        if (almacenada.isEmpty())
            return {};
        // Never at rest in clear nor in the old scrambled form.
        EXPECT_TRUE(AlmacenSecretos::EsCifrado(almacenada)) << almacenada.toStdString();
        QString clave;
        EXPECT_TRUE(AlmacenSecretos::Descifrar(almacenada, clave));
        return clave;
    }
    int m_intentos = 0;
};

TEST_P(TClaveInicio, TypedPasswordIsStoredEncryptedAndUsed)
{
    ConfiguracionInicio().ClaveUsuarioSQL = "vieja";
    Aceptar("buena");
    // A blank answer refused ("NO") retries with the old password and asks again.
    m_mensajes.Script({"", "NO", "buena"});
    Iniciar();
    EXPECT_TRUE(m_marco->InicioCorrecto);
    EXPECT_EQ(m_intentos, 3);
    EXPECT_EQ(ClaveGrabada(), "buena");
    EXPECT_TRUE(Mostrado("P", "La clave de inicio de sesión de SQL Server no coincide"));
    EXPECT_TRUE(Mostrado("C", "¿Está seguro de que desea dejar la contraseña en blanco?"));
    // The other connections use the password that worked.
    EXPECT_EQ(m_marco->DatabaseGeneral->ParamValue("PASSWORD"), "buena");
}

TEST_P(TClaveInicio, BlankPasswordConfirmedIsStored)
{
    ConfiguracionInicio().ClaveUsuarioSQL = "vieja";
    Aceptar("");
    m_mensajes.Script({"", "SI"});
    Iniciar();
    EXPECT_TRUE(m_marco->InicioCorrecto);
    EXPECT_EQ(ClaveGrabada(), "");
}

TEST_P(TClaveInicio, PromptIsBoundedThenStartUpStops)
{
    Aceptar("nunca");
    m_mensajes.Script({"mala1", "mala2", "mala3", "mala4"});
    Iniciar();
    EXPECT_FALSE(m_marco->InicioCorrecto);
    EXPECT_EQ(m_intentos, TfGENEINIC::kRondasClave + 1);
    EXPECT_TRUE(Mostrado("E", "Login failed for user"));
    EXPECT_EQ(m_terminaciones, 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, TClaveInicio, ::testing::Values(TMotorPrueba::SQLite),
                         NombreMotor);

class TClaveInicioPostgreSQL : public TMarcoPrueba
{
};

TEST_P(TClaveInicioPostgreSQL, UnknownRoleIsALogInFailureAskedForThenStopping)
{
    ConfiguracionInicio().CodigoUsuarioSQL = "rol_que_no_existe";
    Iniciar();
    EXPECT_FALSE(m_marco->InicioCorrecto);
    int peticiones = 0;
    for (const auto& e : m_mensajes.Shown())
        peticiones += e.kind == "P";
    EXPECT_EQ(peticiones, TfGENEINIC::kRondasClave);
    EXPECT_TRUE(Mostrado("E", "Login failed for user"));
}

INSTANTIATE_TEST_SUITE_P(Motores, TClaveInicioPostgreSQL,
                         ::testing::Values(TMotorPrueba::PostgreSQL), NombreMotor);

// ---- texts and files ------------------------------------------------------------------------

using TTextosMarco = TMarcoPrueba;

TEST_P(TTextosMarco, GetADOConnectionString)
{
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    cfg.NombreServidorSQL = "SRV";
    cfg.AliasBaseDatosModelo = "ERPMODELO";
    cfg.CodigoUsuarioSQL = "sa";
    cfg.ProviderMSSQL = "SQLOLEDB.1";
    m_marco->DatabaseGeneral->SetDatabaseName("GEN");
    m_marco->DatabaseAlt->SetDatabaseName("ALT");
    CodigoUsuarioActivo = "U1";
    CodigoEmpresaActiva = 3;
    const QString app = m_marco->GetFullAPPLICATIONNAME() + "|U1";
    EXPECT_TRUE(app.startsWith("TelvanERP_"));
    struct TCaso {
        QString nombre, forzado, catalogo;
    };
    const TCaso casos[] = {
        {"?ERPMODELO7", "", "ERPMODELO7"}, {"DatabaseGeneral", "", "GEN"},
        {"DatabaseAlt", "", "ALT"},        {"master", "", "master"},
        {"Database", "", "ERPMODELO3"},    {"", "", "ERPMODELO3"},
        {"", "FORZADA", "FORZADA"},        {"databasegeneral", "", "databasegeneral"},
    };
    for (const auto& c : casos) {
        NombreDatabaseForzado = c.forzado;
        EXPECT_EQ(m_marco->GetADOConnectionString(c.nombre),
                  "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=;Connect "
                  "Timeout=0;Initial Catalog=" +
                      c.catalogo + ";Data Source=SRV;Application Name=" + app)
            << c.nombre.toStdString();
    }
    NombreDatabaseForzado.clear();
    EXPECT_TRUE(m_marco->GetADOConnectionString("x", "OTRO").contains(";Data Source=OTRO;"));
    cfg.AutenticacionWindows = "SI";
    cfg.ProviderMSSQL = "MSOLEDBSQL19";
    EXPECT_EQ(
        m_marco->GetADOConnectionString("master"),
        "Provider=MSOLEDBSQL19;Integrated Security=SSPI;Persist Security Info=False;"
        "Initial Catalog=master;Data Source=SRV;Application Name=" +
            app +
            ";Use Encryption for Data=Optional;DataTypeCompatibility=80;MARS Connection=True");
    CodigoUsuarioActivo.clear();
    CodigoEmpresaActiva = 0;
}

TEST_P(TTextosMarco, LoadsRecordLinksAndSupportFiles)
{
    auto escribir = [this](const QString& nombre, const QByteArray& texto) {
        QFile f(m_carpeta.File(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escribir("FORGKEYS.TXT",
             "CLIENTE.Codigo|CLIENTE|TfGENECLIE\r\n"
             "VACIO.Campo|X|\r\n"
             "*.CodigoCliente|ALBARAN.Cliente,FACTURA.Cliente,|TfGENECLIE:Codigo,\r\n");
    escribir("FORGKEYS.ESP", "ARTICULO.Codigo|A,B|TfSTOCARTI,TfOTRO\r\n");
    escribir("XOQWIN.MAP", "#define Ayuda_General 100\r\n#define Clientes_y_Pedidos 200\r\n");
    m_marco->CargarClavesForaneas();
    EXPECT_EQ(m_marco->ClavesForaneas,
              (QStringList{"CLIENTE.Codigo=TfGENECLIE", "*.CodigoCliente=TfGENECLIE:Codigo",
                           "ALBARAN.Cliente=TfGENECLIE:Codigo",
                           "FACTURA.Cliente=TfGENECLIE:Codigo,", "A=TfSTOCARTI", "B=TfOTRO"}));
    Iniciar();
    EXPECT_EQ(m_marco->ListaAyuda, (QStringList{"Ayuda General=100", "Clientes y Pedidos=200"}));
    EXPECT_TRUE(m_marco->ListaVideosAyuda.isEmpty());
    EXPECT_EQ(m_marco->URLMenuWebDistribuidor, "https://www.tarvelo.es");
}

TEST_P(TTextosMarco, StartUpRemovesLeftOverTemporaryFiles)
{
    for (const char* n : {"_QS1.tmp", "QRP9.TMP", "SB_3.TMP", "GUARDAR.TMP"}) {
        QFile f(m_carpeta.File(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Iniciar();
    EXPECT_FALSE(QFile::exists(m_carpeta.File("_QS1.tmp")));
    EXPECT_FALSE(QFile::exists(m_carpeta.File("QRP9.TMP")));
    EXPECT_FALSE(QFile::exists(m_carpeta.File("SB_3.TMP")));
    EXPECT_TRUE(QFile::exists(m_carpeta.File("GUARDAR.TMP")));
}

INSTANTIATE_TEST_SUITE_P(Motores, TTextosMarco, ::testing::Values(TMotorPrueba::SQLite),
                         NombreMotor);

} // namespace

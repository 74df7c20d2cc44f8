// Log-in, program rights, company access, categories and hidden fields, on both engines.
#include "ModuloDatosAFixture.h"

#include "core/data/module/ClaveAcceso.h"
#include "platform/base/SistemaOperativo.h"

namespace
{

// Runs log-in and rights checks against the USUARIO table, with typed answers scripted in sink and
// the operating system replaced by a fake with fixed answers, so that Windows log-in has a known
// user name. Tests fill the table, call modulo, then look at the answer, the messages shown and
// sometimes the stored row. Log-in also leaves state outside the table, the active user's code and
// hidden fields, which later questions rely on.
class SistemaFalso : public TSistemaOperativo
{
public:
    QString nombre = QStringLiteral("jperez");
    QString NombreUsuario() const override { return nombre; }
    QString NombreEquipo() const override { return QStringLiteral("EQUIPO"); }
    QString DireccionIP() const override { return QStringLiteral("127.0.0.1"); }
    QString DireccionMAC() const override { return QStringLiteral("000000000000"); }
    int PPIPantalla() const override { return 96; }
};

class ModuloDatosUsuarios : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TSistemaOperativo::Establecer(&sistema);
        // With Windows log-in off and no code or password preset, AccesoAutorizado has to ask for
        // both, which is what Inicio scripts.
        ConfiguracionInicio().AutenticacionWindows = "NO";
        ConfiguracionInicio().CodigoUsuarioInicio.clear();
        ConfiguracionInicio().ClaveUsuarioInicio.clear();
    }
    void TearDown() override
    {
        // The system object is a member of this fixture and registered by address, so it is
        // withdrawn before the fixture is destroyed and the pointer left dangling.
        TSistemaOperativo::Establecer(nullptr);
        ModuloDatosATest::TearDown();
    }
    // One start: the user code and then the password are typed.
    bool Inicio(const QString& codigo, const QString& clave, QString& cod)
    {
        sink.Script({codigo, clave});
        return modulo->AccesoAutorizado(cod);
    }
    QString Contador(const QString& codigo)
    {
        return modulo->LeerConfiguracionUsuario(codigo, "ContadorAccesos", "0");
    }
    SistemaFalso sistema;
};

TEST_P(ModuloDatosUsuarios, EmptyUsuarioGetsOneAdministratorWithoutReadablePassword)
{
    ConfiguracionInicio().Claves.insert("claveadministradorinicial", "s3creta");
    modulo->ModuloDatosCreate();
    EXPECT_EQ(ValorGeneral("SELECT COUNT(*) FROM USUARIO").toInt(), 1);
    const TSqlResult r =
        General().Execute("SELECT Codigo, Nombre, Categoria, ClaveAcceso FROM USUARIO");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows[0][1].toString(), "Administrador");
    EXPECT_EQ(r.rows[0][2].toString(), "Administrador");
    EXPECT_EQ(CodigoUsuarioActivo, r.rows[0][0].toString());
    const QString almacenada = r.rows[0][3].toString();
    EXPECT_FALSE(almacenada.contains("s3creta"));
    EXPECT_TRUE(VerificarClaveAcceso("s3creta", almacenada));
    // A second creation leaves the table alone.
    modulo->ModuloDatosCreate();
    EXPECT_EQ(ValorGeneral("SELECT COUNT(*) FROM USUARIO").toInt(), 1);
}

TEST_P(ModuloDatosUsuarios, PasswordsAreStoredHashedAndOnlyTheRightOneLogsIn)
{
    Usuarios({{"ANA"}});
    ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("ANA", "clave-1"));
    const QString almacenada =
        ValorGeneral("SELECT ClaveAcceso FROM USUARIO WHERE Codigo = 'ANA'").toString();
    EXPECT_TRUE(EsHashClaveAcceso(almacenada));
    EXPECT_FALSE(almacenada.contains("clave-1"));

    QString cod;
    // The stored hash itself must not work as a password, and neither must the right word in other
    // case.
    for (const QString& mala : {QString("clave-2"), QString(""), almacenada, QString("CLAVE-1")}) {
        sink.Clear();
        EXPECT_FALSE(Inicio("ANA", mala, cod)) << qPrintable(mala);
        EXPECT_TRUE(MensajeMostrado("¡La Clave de Acceso es incorrecta!"));
        // Wrong passwords add up in Configuracion. Without clearing it, the fourth try would start
        // with a count of 3 and be refused as revoked, not with the message expected here.
        General().Execute("UPDATE USUARIO SET Configuracion = '' WHERE Codigo = 'ANA'");
    }
    // The user code ignores case, unlike the password, and cod receives it as the table spells it.
    EXPECT_TRUE(Inicio("ana", "clave-1", cod));
    EXPECT_EQ(cod, "ANA");
    EXPECT_EQ(CodigoUsuarioActivo, "ANA");
    EXPECT_TRUE(TModuloDatos::ClaveAccesoUsuarioActivo.isEmpty());
}

TEST_P(ModuloDatosUsuarios, ThirdWrongPasswordRevokesAccessAtTheNextStart)
{
    Usuarios({{"ANA", "Normal", "", "ContadorAccesos=2"}});
    ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("ANA", "buena"));
    QString cod;
    EXPECT_FALSE(Inicio("ANA", "mala", cod));
    // 2 plus this failure makes 3, the count at which the next start is refused.
    EXPECT_EQ(Contador("ANA"), "3");
    sink.Clear();
    // Next start: refused before the password is asked, even with the right one.
    EXPECT_FALSE(Inicio("ANA", "buena", cod));
    EXPECT_TRUE(MensajeMostrado("¡Su derecho de acceso ha sido revocado!"));
    EXPECT_FALSE(MensajeMostrado("Introduzca la Clave de Acceso:"));
}

TEST_P(ModuloDatosUsuarios, RightPasswordResetsTheCounter)
{
    Usuarios({{"ANA", "Normal", "", "ContadorAccesos=1"}});
    ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("ANA", "buena"));
    QString cod;
    EXPECT_TRUE(Inicio("ANA", "buena", cod));
    // Success sets the count back, so earlier failures no longer bring the user closer to a
    // refusal.
    EXPECT_EQ(Contador("ANA"), "0");
}

TEST_P(ModuloDatosUsuarios, PasswordStoredInClearIsAcceptedOnceAndHashed)
{
    Usuarios({{"ANA"}});
    // Written straight to the table, because AsignarClaveAccesoUsuario would store a hash.
    General().Execute("UPDATE USUARIO SET ClaveAcceso = 'antigua' WHERE Codigo = 'ANA'");
    QString cod;
    EXPECT_TRUE(Inicio("ANA", "antigua", cod));
    const QString almacenada =
        ValorGeneral("SELECT ClaveAcceso FROM USUARIO WHERE Codigo = 'ANA'").toString();
    EXPECT_TRUE(EsHashClaveAcceso(almacenada));
    // The same password now has to pass by way of the hash left by the first log-in.
    EXPECT_TRUE(Inicio("ANA", "antigua", cod));
}

TEST_P(ModuloDatosUsuarios, UnknownUserAndEmptyAnswer)
{
    Usuarios({});
    QString cod;
    EXPECT_FALSE(Inicio("NADIE", "", cod));
    EXPECT_TRUE(MensajeMostrado("¡El usuario no está definido!"));
    sink.Clear();
    // An empty code is refused too, but quietly: no message of kind A is shown.
    EXPECT_FALSE(Inicio("", "", cod));
    EXPECT_EQ(Mensajes("A"), 0);
}

TEST_P(ModuloDatosUsuarios, CommandLineUserAndPassword)
{
    Usuarios({{"ANA"}});
    ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("ANA", "buena"));
    ConfiguracionInicio().CodigoUsuarioInicio = "ANA";
    ConfiguracionInicio().ClaveUsuarioInicio = "buena";
    QString cod;
    EXPECT_TRUE(modulo->AccesoAutorizado(cod));
    EXPECT_EQ(Mensajes("P"), 0);
    ConfiguracionInicio().ClaveUsuarioInicio = "mala";
    EXPECT_FALSE(modulo->AccesoAutorizado(cod));
}

TEST_P(ModuloDatosUsuarios, WindowsAuthenticationCreatesTheUserAndAsksNoPassword)
{
    Usuarios({});
    ConfiguracionInicio().AutenticacionWindows = "SI";
    QString cod;
    EXPECT_TRUE(modulo->AccesoAutorizado(cod));
    EXPECT_EQ(cod, "jperez");
    EXPECT_EQ(ValorGeneral("SELECT Categoria FROM USUARIO WHERE Codigo = 'jperez'").toString(),
              "Normal");
    // With a password now stored, the second start shows that Windows log-in skips the question
    // even then.
    ASSERT_TRUE(modulo->AsignarClaveAccesoUsuario("jperez", "loquesea"));
    sink.Clear();
    EXPECT_TRUE(modulo->AccesoAutorizado(cod));
    EXPECT_EQ(Mensajes("P"), 0);
}

TEST_P(ModuloDatosUsuarios, ProgramRights)
{
    // The fifth value lists programs with no access and the sixth those that are read-only.
    // Facturas is in both, in different case, and the stricter one wins.
    Usuarios(
        {{"ANA", "Normal", "", "", "Albaranes\r\nFacturas\r\nPedidos", "facturas\r\nTarifas"}});
    InteraccionDatos().ListaGruposPrograma = [] {
        return QStringList{"Ventas=Albaranes,Facturas", "Compras=Pedidos,Proveedores"};
    };
    // A leading & in a title is ignored. A group is closed when all its programs are: Ventas holds
    // just Albaranes and Facturas, both refused, while Compras still has Proveedores open although
    // Pedidos is refused. A title in no list, such as Clientes, has full access.
    struct Caso {
        const char* titulo;
        const char* tipo;
    } casos[] = {{"&Albaranes", "Ninguno"}, {"Facturas", "Ninguno"}, {"&Tarifas", "Solo Lectura"},
                 {"Clientes", "Total"},     {"Ventas", "Ninguno"},   {"Compras", "Total"}};
    for (const Caso& caso : casos) {
        sink.Clear();
        EXPECT_EQ(modulo->TipoAccesoPrograma("ANA", caso.titulo), caso.tipo) << caso.titulo;
        const bool mensaje = MensajeMostrado("Vd. no tiene acceso al programa ");
        EXPECT_EQ(mensaje, QString(caso.tipo) == "Ninguno") << caso.titulo;
        // Read-only still counts as authorised.
        EXPECT_EQ(modulo->AccesoProgramaAutorizado("ANA", caso.titulo, "Silenciosa"),
                  QString(caso.tipo) != "Ninguno");
    }
    sink.Clear();
    modulo->TipoAccesoPrograma("ANA", "Facturas", "Silenciosa");
    EXPECT_EQ(sink.Shown().size(), 0);
}

TEST_P(ModuloDatosUsuarios, RightsFailClosed)
{
    Usuarios({});
    EXPECT_EQ(modulo->TipoAccesoPrograma("NADIE", "Clientes"), "Ninguno");
    EXPECT_TRUE(MensajeMostrado("Clientes"));
    // With the table gone the look-up itself fails, and even ADMIN is refused: an error is taken
    // as a no.
    General().Execute("DROP TABLE USUARIO");
    EXPECT_FALSE(modulo->AccesoProgramaAutorizado("ADMIN", "Clientes", "Silenciosa"));
    EXPECT_FALSE(modulo->EsProcesoAutorizado("ADMIN", "Facturacion"));
    EXPECT_FALSE(modulo->AccesoEmpresaAutorizado("ADMIN", 1));
}

TEST_P(ModuloDatosUsuarios, ProfileRightsCompaniesAndInitialPrograms)
{
    // ANA has no lists of her own, so the answers below come from PERFIL, named in her third
    // value.
    Usuarios({{"PERFIL", "Configurador", "", "", "Albaranes", "", "Clientes\r\nTarifas", "1·12"},
              {"ANA", "Normal", "PERFIL", "", "", "", "", ""}});
    EXPECT_EQ(modulo->TipoAccesoPrograma("ANA", "Albaranes", "Silenciosa"), "Ninguno");
    EXPECT_TRUE(modulo->EsProgramaDeActivacionInicial("ANA", "&Tarifas"));
    EXPECT_FALSE(modulo->EsProgramaDeActivacionInicial("ANA", "Facturas"));
    EXPECT_TRUE(modulo->AccesoEmpresaAutorizado("ANA", 12));
    EXPECT_TRUE(modulo->AccesoEmpresaAutorizado("ANA", 1));
    // Company codes are compared whole: 2 is refused although it is a digit of 12.
    EXPECT_FALSE(modulo->AccesoEmpresaAutorizado("ANA", 2));
    // Categories come from the profile: a configurator is asked silently and sees nothing.
    sink.Clear();
    EXPECT_TRUE(modulo->EsUsuarioConfigurador("ANA"));
    EXPECT_EQ(sink.Shown().size(), 0);
    EXPECT_FALSE(modulo->EsUsuarioAdministrador("ANA"));
    EXPECT_TRUE(MensajeMostrado("categoría de Administrador"));
    sink.Clear();
    EXPECT_FALSE(modulo->EsUsuarioAdministrador("ANA", "Silencio"));
    EXPECT_EQ(sink.Shown().size(), 0);
    EXPECT_TRUE(modulo->EsUsuarioConfigurador("ADMIN"));
}

TEST_P(ModuloDatosUsuarios, HiddenFields)
{
    Usuarios({{"ANA", "Normal", "", "CamposNoVisibles=Precio,,-PrecioCoste"}});
    QString cod;
    // The log-in is what fills the hidden-field list; ANA was given no password, so an empty
    // answer is accepted.
    ASSERT_TRUE(Inicio("ANA", "", cod));
    // ClaveAcceso is put in front although ANA's setting lacks it, and the empty entry between the
    // commas is dropped.
    EXPECT_EQ(TModuloDatos::CamposNoVisiblesUsuarioActivo, "ClaveAcceso,Precio,-PrecioCoste");
    // Precio also hides PrecioVenta, which begins with it, in either case, while the minus sign
    // keeps PrecioCoste visible.
    struct Caso {
        const char* campo;
        bool oculto;
    } casos[] = {{"PrecioVenta", true},
                 {"precioventa", true},
                 {"PrecioCoste", false},
                 {"ClaveAcceso", true},
                 {"Nombre", false}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(TModuloDatos::EsCampoNoVisibleUsuarioActual(caso.campo), caso.oculto)
            << caso.campo;
        // Every unit asks through the shared routine.
        EXPECT_EQ(EsCampoNoVisibleUsuarioActual(caso.campo), caso.oculto) << caso.campo;
    }
}

INSTANTIATE_FOR_ENGINES(ModuloDatosUsuarios);

} // namespace

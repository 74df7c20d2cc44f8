// The main window's first show (log-in, right to the program, company), the company change,
// the data modules, and the menu's dispatch and rights.
#include "VentanaPrincipalTestSupport.h"

#include "core/data/module/DatosIniciales.h"
#include "core/dialogs/ParametrosGenerales.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "platform/ui/Controles.h"

#include <QFileInfo>
#include <QMdiArea>

namespace
{

using TfKMUVMENUTest = TVentanaPrincipalPrueba;

// The data folder is empty, so the single FormShow inside PrimerInicio has to create company 1 and
// its database, log ADMIN in and build the menu. m_terminaciones counts requests from both the
// window and the messaging hook, so zero means neither asked to end the program.
TEST_F(TfKMUVMENUTest, PrimerInicioEntraEnLaEmpresa1ConElMenuCompleto)
{
    ASSERT_TRUE(PrimerInicio());
    EXPECT_EQ(m_terminaciones, 0);
    EXPECT_EQ(CodigoUsuarioActivo, "ADMIN");
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO1");
    // Either a file in the data folder or a database known to the general connection counts as
    // proof that the company database was created.
    EXPECT_TRUE(QFileInfo::exists(m_carpeta.File("XOQMODELO1.sqlite")) ||
                General().DatabaseExists("XOQMODELO1"));
    // The caption takes the company's abbreviation, while NombreEmpresaActiva holds its full name:
    // "EMP1" against "EMPRESA 1".
    EXPECT_EQ(m_ventana->Caption(), "Tarvelo - EMP1");
    EXPECT_EQ(NombreEmpresaActiva, "EMPRESA 1");
    EXPECT_TRUE(m_ventana->Item("CambioEmpresa1")->Enabled());
    EXPECT_EQ(m_ventana->MainMenu1->Items()->Count(), 13);
    ASSERT_NE(ModuloDatos, nullptr);
}

// The first start writes company 1 with its initial data; the central module reads them.
TEST_F(TfKMUVMENUTest, PrimerInicioCreaLaEmpresaEnEurosConIVAPaisesFormasDePagoYSeries)
{
    // This must come before PrimerInicio, because company 1 and its general parameters are written
    // during that first start.
    TParametrosGenerales::RegistrarRegistroInicialEmpresa(); // as the dialogs register it
    ASSERT_TRUE(PrimerInicio());
    TSqlConnection& empresa = m_marco->Database->Conexion();
    // Returns the first column of the first row. A query without rows gives a null QVariant, so a
    // missing record fails in the comparison instead of indexing an empty list.
    const auto valor = [&empresa](const QString& sql) {
        const TSqlResult r = empresa.Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    };
    EXPECT_EQ(ModuloDatos->ParamGeneral("CodigoMonedaBase").toInt(), 1);
    EXPECT_EQ(TModuloDatos::DecimalesMonedaBase, 2);
    EXPECT_EQ(valor("SELECT Descripcion FROM MONEDA WHERE Codigo = 1").toString(), "Euro");
    EXPECT_DOUBLE_EQ(ModuloDatos->PorcentajeIVA[1], 21);
    EXPECT_DOUBLE_EQ(ModuloDatos->PorcentajeRgo[1], 5.2);
    EXPECT_DOUBLE_EQ(ModuloDatos->PorcentajeIVA[3], 4);
    // The rest of the general parameters are those of a new record of their window.
    EXPECT_EQ(ModuloDatos->ParamGeneralTexto("CaracterSeparadorASCII"), "@");
    EXPECT_EQ(ModuloDatos->ParamGeneral("TipoIVAPortesVenta").toInt(), 1);
    EXPECT_EQ(valor("SELECT Nombre FROM PAIS WHERE Codigo = 'ES'").toString(), "España");
    EXPECT_EQ(valor("SELECT Descripcion FROM FPAGO WHERE Codigo = 1").toString(), "Contado");
    EXPECT_EQ(valor("SELECT Descripcion FROM SERIE WHERE Codigo = 1").toString(), "Serie General");
    // The registration outlives the fixture, so an empty one replaces it and later tests in the
    // same process create their company without it.
    RegistrarRegistroInicial("PARAGENE", {});
}

// The log-in takes place inside FormShow, so the configured password has to be in Claves before
// the call. A refusal shows two messages, the reason and the numbered one, but asks for
// termination once and leaves no company active.
TEST_F(TfKMUVMENUTest, AccesoRechazadoTerminaConElMensaje2)
{
    ConfiguracionInicio().Claves.insert("claveadministradorinicial", "secreta");
    Sesion("ADMIN", "otra");
    EXPECT_FALSE(m_ventana->FormShow());
    EXPECT_EQ(m_terminaciones, 1);
    EXPECT_TRUE(Mostrado("¡La Clave de Acceso es incorrecta!"));
    EXPECT_TRUE(Mostrado("No ha sido posible iniciar la aplicación (2)."));
    EXPECT_EQ(CodigoEmpresaActiva, 0);
}

// Same configured password as the refused case, now matched by the session file, so the two tests
// differ in nothing but the password given.
TEST_F(TfKMUVMENUTest, AccesoConLaClaveCorrecta)
{
    ConfiguracionInicio().Claves.insert("claveadministradorinicial", "secreta");
    Sesion("ADMIN", "secreta");
    EXPECT_TRUE(m_ventana->FormShow());
    EXPECT_EQ(CodigoUsuarioActivo, "ADMIN");
    // The session file is consumed: nothing of it stays on disk.
    EXPECT_FALSE(QFileInfo::exists(m_carpeta.File("sesion.txt")));
}

// Needs two starts: the first creates the USUARIO row, and the second meets the refusal written
// into it. The password is accepted here, so message 4 comes from the missing right to the
// program.
TEST_F(TfKMUVMENUTest, SinDerechoAlProgramaTerminaConElMensaje4)
{
    ASSERT_TRUE(PrimerInicio());
    Ejecutar("UPDATE USUARIO SET ProgramasNoAccesibles = 'Tarvelo' WHERE Codigo = 'ADMIN'");
    // The old window goes before the module it worked with, and both go before a new window is
    // built, which imitates a restart inside one process. TearDown deletes ModuloDatos once more,
    // so the pointer must be null or hold a new module by then.
    m_ventana.reset();
    delete ModuloDatos;
    m_ventana = std::make_unique<TfKMUVMENU>();
    // Terminar belongs to the window object, so each new window has to be connected to the counter
    // again.
    m_ventana->Terminar = [this] { ++m_terminaciones; };
    Sesion("ADMIN");
    EXPECT_FALSE(m_ventana->FormShow());
    EXPECT_TRUE(Mostrado("No ha sido posible iniciar la aplicación (4)."));
    // The counter was not reset between the two starts, so one also confirms that the first start
    // added nothing.
    EXPECT_EQ(m_terminaciones, 1);
}

// One start with a given company list. Esperada is the company that must end up active, and 0
// stands for a refused start; an empty Mensaje means that no message is checked.
struct TCasoEmpresas {
    const char* Empresas;
    int Esperada;
    const char* Mensaje;
};

// The fixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TfKMUVMENUEmpresas : public TVentanaPrincipalPrueba,
                           public ::testing::WithParamInterface<TCasoEmpresas>
{
};

// The user's list is changed after a complete first start, then a second window reads it during
// its own log-in.
TEST_P(TfKMUVMENUEmpresas, PrimeraEmpresaDeLaLista)
{
    ASSERT_TRUE(PrimerInicio());
    // Company 7 gets both its EMPRESA row and its database, whereas 3 and 9 get neither. The list
    // "7\r\n3" can therefore start in 7 even though its second entry does not exist.
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (7, 'SIETE', 'E7')");
    ASSERT_TRUE(General().CreateDatabase("XOQMODELO7"));
    Ejecutar("UPDATE USUARIO SET Empresas = ? WHERE Codigo = 'ADMIN'",
             {QString::fromUtf8(GetParam().Empresas)});
    m_ventana.reset();
    delete ModuloDatos;
    // Clears what the first start showed, so a message found later belongs to the second one.
    m_mensajes.Clear();
    m_ventana = std::make_unique<TfKMUVMENU>();
    m_ventana->Terminar = [this] { ++m_terminaciones; };
    Sesion("ADMIN");
    const bool iniciada = m_ventana->FormShow();
    // FormShow's result and the active company must agree: 7 goes with true, 0 with false.
    EXPECT_EQ(iniciada, GetParam().Esperada != 0);
    EXPECT_EQ(CodigoEmpresaActiva, GetParam().Esperada);
    if (GetParam().Esperada == 7) {
        EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO7");
    }
    // Tests the first character: an empty literal starts with its terminator, so the check is
    // skipped.
    if (*GetParam().Mensaje) {
        EXPECT_TRUE(Mostrado(QString::fromUtf8(GetParam().Mensaje)));
    }
}

// Codes in the list are separated by CR LF. The first case starts in 7; the empty list and the
// unknown code 9 both expect FormShow to return false, each with its own message.
INSTANTIATE_TEST_SUITE_P(
    Casos, TfKMUVMENUEmpresas,
    ::testing::Values(TCasoEmpresas{"7\r\n3", 7, ""},
                      TCasoEmpresas{"", 0, "¡Ud. no tiene acceso a ninguna empresa!"},
                      // Listed for the user but missing from EMPRESA: refused, no company.
                      TCasoEmpresas{"9", 0, "¡La empresa 9 no existe!"}));

// Starts in company 1 with 1, 2 and 5 allowed. Company 2 is complete, 5 is allowed but has no
// EMPRESA row, and 3 is not in the list, so each outcome of a company change has a code that leads
// to it.
class TfKMUVMENUCambio : public TVentanaPrincipalPrueba
{
protected:
    void SetUp() override
    {
        TVentanaPrincipalPrueba::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lines below would use a window that may not have been created.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(PrimerInicio());
        Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (2, 'DOS', 'E2')");
        ASSERT_TRUE(General().CreateDatabase("XOQMODELO2"));
        Ejecutar("UPDATE USUARIO SET Empresas = '1\r\n2\r\n5' WHERE Codigo = 'ADMIN'");
        m_mensajes.Clear();
    }
    // Replaces the company search by a fixed answer and calls the menu handler directly. The code
    // is captured by value because the window keeps the function after this method returns.
    void Elegir(int codigo)
    {
        m_ventana->BusquedaEmpresa = [codigo](const QString&) { return codigo; };
        m_ventana->CambioEmpresa1Click();
    }
};

TEST_F(TfKMUVMENUCambio, EmpresaPermitidaSeActiva)
{
    Elegir(2);
    EXPECT_EQ(CodigoEmpresaActiva, 2);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO2");
    EXPECT_EQ(m_ventana->Caption(), "Tarvelo - E2");
}

// Company 3 is added to EMPRESA but not to the user's list, so the refusal can come from the
// rights alone and not from a missing record.
TEST_F(TfKMUVMENUCambio, EmpresaNoPermitidaMantieneLaAnterior)
{
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (3, 'TRES', 'E3')");
    Elegir(3);
    EXPECT_TRUE(Mostrado("¡Ud. no tiene acceso a esta empresa!"));
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO1");
}

// Code 5 passes the rights check and then fails for lack of a record. The change must fail without
// closing what was open: database, company and data module all remain.
TEST_F(TfKMUVMENUCambio, EmpresaInexistenteMantieneLaAnterior)
{
    Elegir(5);
    EXPECT_TRUE(Mostrado("¡La empresa 5 no existe!"));
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO1");
    EXPECT_NE(ModuloDatos, nullptr);
}

// A child window is opened first so that the test can see whether the refused change closed
// anything. Company 2 would otherwise be accepted, so the open transaction is the one obstacle.
TEST_F(TfKMUVMENUCambio, TransaccionAbiertaLoDejaTodoComoEstaba)
{
    Ventana("TfFACTCLIE");
    m_ventana->Item("Clientes1")->Click();
    ASSERT_EQ(FormulariosHijos(m_ventana->AreaMDI).size(), 1);
    // Compared later by address: a module destroyed and built again for the same company would not
    // pass unnoticed as the old one.
    TModuloDatos* modulo = ModuloDatos;
    ASSERT_TRUE(m_marco->IniciarTransaccion());
    Elegir(2);
    EXPECT_TRUE(Mostrado("¡No puede realizar un Cambio de Empresa si hay transacciones activas!"));
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    EXPECT_EQ(ModuloDatos, modulo);
    EXPECT_EQ(FormulariosHijos(m_ventana->AreaMDI).size(), 1);
    // Ends the transaction so that TearDown does not destroy the forms with one still open.
    m_marco->FinalizarTransaccionSinCambiosSinConfirmar();
}

// Choosing the active company again must neither rebuild the data module nor show a message.
TEST_F(TfKMUVMENUCambio, LaMismaEmpresaNoHaceNada)
{
    TModuloDatos* modulo = ModuloDatos;
    Elegir(1);
    EXPECT_EQ(ModuloDatos, modulo);
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_F(TfKMUVMENUTest, ModulosDeDatosEnElOrdenDeRegistroYLosDelLanzamientoAlFinal)
{
    // The module of the launch form is registered first and still comes after the others; a
    // module registered again keeps its first place.
    Modulo("TMDFabricacionExt", TMomentoModulo::TrasVentanaLanzamiento);
    // These use the default moment, so they are created in the order given here.
    for (const char* c : {"TMDTicketBAI", "TMDAlmacen", "TMDCommonTarvelo", "TMDPedidos"})
        Modulo(c);
    Modulo("TMDTicketBAI");
    ASSERT_TRUE(PrimerInicio());
    // The registrations were FabricacionExt, TicketBAI, Almacen, CommonTarvelo, Pedidos and
    // TicketBAI again. The repeated one appears once, in its first place, and FabricacionExt moves
    // from first to last because of its moment.
    EXPECT_EQ(OrdenCreacion(), QStringList({"TMDTicketBAI", "TMDAlmacen", "TMDCommonTarvelo",
                                            "TMDPedidos", "TMDFabricacionExt"}));
    EXPECT_NE(TRegistroClases::Instance().InstanciaDe("TMDAlmacen"), nullptr);
}

TEST_F(TfKMUVMENUTest, ComandoAbreSuVentanaBajoLosDerechosDelUsuario)
{
    // Registered before the start, since a menu item whose window class is not registered stays
    // disabled.
    Ventana("TfFACTCLIE");
    ASSERT_TRUE(PrimerInicio());
    TMenuItem* clientes = m_ventana->Item("Clientes1");
    ASSERT_TRUE(clientes->Enabled());
    clientes->Click();
    ASSERT_EQ(FormulariosHijos(m_ventana->AreaMDI).size(), 1);
    // The fake window's name is its class without the leading T: "TfFACTCLIE" gives "fFACTCLIE".
    EXPECT_EQ(FormulariosHijos(m_ventana->AreaMDI)[0]->objectName(), "fFACTCLIE");
    // A second click brings the same window forward.
    clientes->Click();
    EXPECT_EQ(FormulariosHijos(m_ventana->AreaMDI).size(), 1);
    FormulariosHijos(m_ventana->AreaMDI)[0]->Close();
    // Close frees the window through a deferred delete. No event loop runs in the test, so the
    // deletion is delivered by hand; otherwise the closed window could still be counted as a
    // child.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The right is withdrawn while the main window stays open. The next click must be refused, so
    // rights have to be consulted at the click and not just when the menu is built.
    Ejecutar("UPDATE USUARIO SET ProgramasNoAccesibles = 'Maestro de Clientes' WHERE Codigo = "
             "'ADMIN'");
    clientes->Click();
    EXPECT_TRUE(FormulariosHijos(m_ventana->AreaMDI).isEmpty());
    EXPECT_TRUE(Mostrado("Vd. no tiene acceso al programa Maestro de Clientes"));
}

// No window class is registered here, so the item must still be found in the menu by its caption,
// but disabled.
TEST_F(TfKMUVMENUTest, VentanaNoConstruidaQuedaEnElMenuDeshabilitada)
{
    ASSERT_TRUE(PrimerInicio());
    TMenuItem* articulos =
        BuscarItemPorCaption(m_ventana->MainMenu1->Items(), "Maestro de &Artículos");
    ASSERT_NE(articulos, nullptr);
    EXPECT_FALSE(articulos->Enabled());
}

TEST_F(TfKMUVMENUTest, DerechoRechazadoDeshabilitaSusElementos)
{
    // With these windows registered, a disabled item below can be blamed on the refused right and
    // not on a missing window.
    for (const char* c : {"TfFACTALBA", "TfFACTFAC1", "TfFACTLFAC", "TfPUNTTICK"})
        Ventana(c);
    ASSERT_TRUE(PrimerInicio());
    // Refuses one right and leaves the others granted. An item reachable through another granted
    // right must stay enabled.
    Ejecutar("UPDATE USUARIO SET ProgramasNoAccesibles = 'Facturación' WHERE Codigo = 'ADMIN'");
    m_ventana.reset();
    delete ModuloDatos;
    m_ventana = std::make_unique<TfKMUVMENU>();
    m_ventana->Terminar = [this] { ++m_terminaciones; };
    Sesion("ADMIN");
    ASSERT_TRUE(m_ventana->FormShow());
    TMenuItem* raiz = m_ventana->MainMenu1->Items();
    EXPECT_FALSE(BuscarItemPorCaption(raiz, "Introducción de &Albaranes")->Enabled());
    // Point of sale is still granted: the invoicing of delivery notes stays.
    EXPECT_TRUE(m_ventana->Item("FacturaciondeAlbaranes1")->Enabled());
    EXPECT_TRUE(m_ventana->Item("ListadodeFacturas1")->Enabled());
    EXPECT_TRUE(BuscarItemPorCaption(raiz, "Introducción de &Tickets")->Enabled());
}

// Changes the active company number directly, without a real company change, because the
// favourites depend on that global. Saving company 2's list must leave the one of company 1 as it
// was.
TEST_F(TfKMUVMENUTest, FavoritosPorEmpresa)
{
    ASSERT_TRUE(PrimerInicio());
    GrabarFavoritos({"Maestro de Clientes"});
    EXPECT_EQ(LeerFavoritos(), QStringList({"Maestro de Clientes"}));
    CodigoEmpresaActiva = 2;
    EXPECT_TRUE(LeerFavoritos().isEmpty());
    GrabarFavoritos({"Parámetros Globales"});
    CodigoEmpresaActiva = 1;
    EXPECT_EQ(LeerFavoritos(), QStringList({"Maestro de Clientes"}));
}

TEST_F(TfKMUVMENUTest, DiagnosticoCompruebaLaLibreriaDeAyuda)
{
    QStringList informe;
    EXPECT_TRUE(DiagnosticoInstalacion(&informe, true));
    EXPECT_EQ(informe, QStringList({"TbcUtilidades=OK"}));
}

// Full access to the assistant is configured, yet that level alone must not start any warm-up.
TEST_F(TfKMUVMENUTest, SinAsistenteNoSeCalientaNada)
{
    ConfiguracionInicio().NivelAccesoIA = "Total";
    ASSERT_TRUE(PrimerInicio());
    EXPECT_FALSE(CalentamientoIniciado());
}

} // namespace

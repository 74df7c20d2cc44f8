// Start-up: the program-wide windows in their order, the search dialog by setting, the title,
// the stop after a failed connection, and the first configuration file.
#include "VentanaPrincipalTestSupport.h"
#include "support/DefinicionesPrueba.h"

#include "core/shell/mainwindow/ArranquePrograma.h"
#include "platform/base/IniFile.h"

#include <stdexcept>

namespace
{

// Runs TArranquePrograma::Iniciar against a temporary data folder and checks which windows it
// creates and where it stops, and checks that the first configuration file is written once. SetUp
// copies the global ConfiguracionInicio, points it at the folder, and swaps the message sink and
// the termination hook; TearDown puts the settings back, so one test's changes do not reach the
// next. Two records are compared: arranque.Creadas holds the class names in start-up order, and
// OrdenCreacion holds the object names of the registered test windows.
class ArranquePrograma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before a field changes, because cfg below is a reference to the one global
        // configuration.
        m_anterior = ConfiguracionInicio();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        cfg.CarpetaPrograma = cfg.CarpetaDatos;
        cfg.CarpetaTemporal = m_carpeta.Path();
        // The definitions as installed beside the program, the areas' tables files included.
        cfg.PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        cfg.AliasBaseDatosGeneral.clear();
        cfg.AliasBaseDatosModelo.clear();
        cfg.MotorBaseDatos = "SQLite";
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().SetTerminationHook([] {});
        // This record is shared between tests; without clearing it, first() could return a window
        // from an earlier one.
        OrdenCreacion().clear();
        for (const char* c : {"TfGENEBUSQ", "TfGENEBUSG", "TfGENECOPI", "TfGENEFILT", "TfGENECPRO",
                              "TfGENEDETA", "TfGENEVMEM"})
            RegistrarVentanaPrueba(c);
    }
    void TearDown() override
    {
        // The registry outlives the fixture, so this list must stay equal to the one registered in
        // SetUp.
        for (const char* c : {"TfGENEBUSQ", "TfGENEBUSG", "TfGENECOPI", "TfGENEFILT", "TfGENECPRO",
                              "TfGENEDETA", "TfGENEVMEM"})
            TRegistroClases::Instance().Eliminar(c);
        // The sink is a member of this fixture and is destroyed after TearDown, so the singleton
        // must let go of its address here.
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
        ConfiguracionInicio() = m_anterior;
    }
    TTempFolder m_carpeta;
    TConfiguracionInicio m_anterior;
    THeadlessMessageSink m_mensajes;
};

TEST_F(ArranquePrograma, VentanasEnSuOrden)
{
    for (const char* clasica : {"NO", "SI"}) {
        ConfiguracionInicio().BusquedaClasicaActivada = clasica;
        // Cleared for the second pass too, or first() would still name the search window of the
        // "NO" pass.
        OrdenCreacion().clear();
        TArranquePrograma arranque;
        ASSERT_TRUE(arranque.Iniciar(false));
        // With "NO" the class is TfGENEBUSG; mid(1) below drops the T, so the first test window
        // created must be fGENEBUSG.
        const QString busqueda = QString::fromLatin1(clasica) == "SI" ? "TfGENEBUSQ" : "TfGENEBUSG";
        EXPECT_EQ(arranque.Creadas, QStringList({"TfKMUVMENU", "TfGENEMENS", "TfGENEINIC", busqueda,
                                                 "TfGENECOPI", "TfGENEFILT", "TfGENECALC",
                                                 "TfGENECPRO", "TfGENEDETA", "TfGENEVMEM"}));
        // The framework form exists before the shared windows are created.
        EXPECT_EQ(OrdenCreacion().first(), busqueda.mid(1));
        EXPECT_EQ(QApplication::applicationDisplayName(), "Tarvelo");
        // Nobody is logged in before the main window is shown.
        EXPECT_EQ(ModuloDatos, nullptr);
        EXPECT_FALSE(arranque.Principal()->SesionIniciada());
    }
}

TEST_F(ArranquePrograma, FalloDeConexionDetieneElArranque)
{
    // A server that refuses the connection.
    ConfiguracionInicio().MotorBaseDatos = "PostgreSQL";
    ConfiguracionInicio().NombreServidorSQL = "127.0.0.1:1";
    TArranquePrograma arranque;
    EXPECT_FALSE(arranque.Iniciar(false));
    EXPECT_EQ(arranque.Creadas, QStringList({"TfKMUVMENU", "TfGENEMENS"}));
    EXPECT_TRUE(OrdenCreacion().isEmpty());
    // Fatal on purpose: last() below must not be called on an empty list.
    ASSERT_FALSE(m_mensajes.Shown().isEmpty());
    EXPECT_EQ(m_mensajes.Shown().last().kind, "E");
    EXPECT_TRUE(
        m_mensajes.Shown().last().text.startsWith("¡Imposible iniciar la aplicación!. Motivo: "));
}

TEST_F(ArranquePrograma, PrimeraConfiguracionConBasesSQLite)
{
    // The test does not make the subfolder "nueva" itself, so writing the file has to cope with
    // that path.
    const QString archivo = m_carpeta.File("nueva/XOQWIN.INI");
    ASSERT_TRUE(EscribirPrimeraConfiguracion(archivo));
    TIniFile ini(archivo);
    EXPECT_EQ(ini.ReadString("Microsoft SQL Server", "MotorBaseDatos", {}), "SQLite");
    EXPECT_EQ(ini.ReadString("Microsoft SQL Server", "AliasBaseDatosModelo", {}), "XOQMODELO");
    // An existing file is never overwritten.
    EXPECT_FALSE(EscribirPrimeraConfiguracion(archivo));
}

} // namespace

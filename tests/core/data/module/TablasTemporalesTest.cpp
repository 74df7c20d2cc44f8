#include "core/data/module/TablasTemporales.h"

#include "core/shell/framework/CreacionBaseDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"

#include <gtest/gtest.h>

namespace
{

const QString kMAC = QStringLiteral("0A1B2C3D4E5F");

// --- Names ---------------------------------------------------------------------------------------

TEST(NombresTablaTest, NombreTemporal)
{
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
    EXPECT_EQ(NombreTablaReal("TEMP000001_fX", "C:\\Datos"), "TEMP000001_fX");
    EXPECT_EQ(NombreTablaReal("TEMP000001_fX", "XOQGENERAL"), "dbo.TEMP000001_fX");
    EXPECT_EQ(NombreTablaOriginal("XOQ1.dbo.CLIENTE"), "CLIENTE");
    EXPECT_EQ(NombreTablaOriginal("CLIENTE"), "CLIENTE");
    EXPECT_EQ(NombreIndiceReal("dbo.CLIENTE", "<Primary>"), "CLIENTE_Clave1");
    EXPECT_EQ(NombreIndiceReal("CLIENTE", ""), "CLIENTE_Clave1");
    EXPECT_EQ(NombreIndiceReal("CLIENTE", "2"), "CLIENTE_2");
}

TEST(NombresTablaTest, NombreLogicoIdaYVuelta)
{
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
        TMensajeria::Instance().SetSink(&sink);
        TDbEngineTest::SetUp();
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString tabla = "NOMBTTEM";
        ASSERT_TRUE(CreacionTablaOK(tabla, *c, {}, -1, opciones));
    }
    void TearDown() override
    {
        TDbEngineTest::TearDown();
        TMensajeria::Instance().SetSink(nullptr);
    }
    // A temporary table of another session, as that session would have left it.
    QString TablaDeSesion(int sesion, const QString& propietario)
    {
        TNombreTablaTemporalLogico logico{kMAC, propietario, 1, sesion, "ADMIN"};
        const QString fisico = NombreTablaTemporalDeLogico(*c, logico);
        Exec("CREATE TABLE " + fisico + " (Codigo INT)");
        return fisico;
    }
    int Filas() { return Value("SELECT COUNT(*) FROM NOMBTTEM").toInt(); }
    THeadlessMessageSink sink;
};

TEST_P(TablasTemporalesTest, PrimeraYSegundaPeticion)
{
    const QString primero = NombreTablaTemporal(*c, "fFACTLFAC", 1, "ADMIN", kMAC);
    EXPECT_EQ(primero, "TEMP000001_fFACTLFAC");
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(NombreTablaTemporal(*c, "fFACTLFAC", 1, "ADMIN", kMAC), primero);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(NombreTablaTemporal(*c, "fFACTLFAC", 2, "ADMIN", kMAC), "TEMP000002_fFACTLFAC");
    const QString logico =
        "TEMP_" + kMAC + "_fFACTLFAC_1_" + QString::number(c->SessionId()) + "_ADMIN";
    EXPECT_EQ(
        Value("SELECT Contador FROM NOMBTTEM WHERE NombreTablaTemporalOrg = ?", {logico}).toInt(),
        1);
}

TEST_P(TablasTemporalesTest, NombreFisicoDeVeinteCaracteres)
{
    const QString fisico = NombreTablaTemporal(*c, "MDFacturacion", 1, "ADMIN", kMAC);
    EXPECT_EQ(fisico, "TEMP000001_MDFactura");
    EXPECT_EQ(fisico.size(), 20);
    EXPECT_EQ(Value("SELECT NombreTablaTemporal FROM NOMBTTEM").toString(),
              "TEMP000001_MDFacturacion");
}

TEST_P(TablasTemporalesTest, ContadorSigueAlMayor)
{
    // Rows of other names already hold the lower counters.
    Exec("INSERT INTO NOMBTTEM VALUES (1, 'OTRO', 'TEMP000001_OTRO')");
    EXPECT_EQ(NombreTablaTemporal(*c, "fX", 1, "ADMIN", kMAC), "TEMP000002_fX");
}

TEST_P(TablasTemporalesTest, SinNOMBTTEMNoHayNombreNiBucleInfinito)
{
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
    EXPECT_EQ(EliminarTablasTemporalesSesion(*c, c->SessionId(), "ADMIN", kMAC), 1);
    EXPECT_FALSE(c->Catalogue().TableExists(propia));
    EXPECT_TRUE(c->Catalogue().TableExists(ajena));
    EXPECT_EQ(Filas(), 1);
}

TEST_P(TablasTemporalesTest, InicioEliminaLasHuerfanas)
{
    // A live session: a second connection to the same database.
    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    const QString viva = TablaDeSesion(otra.SessionId(), "fVIVA");
    const QString muerta = TablaDeSesion(1999999999, "fMUERTA");
    const QString reusada = TablaDeSesion(c->SessionId(), "fANTIGUA");
    const int eliminadas = EliminarTablasTemporalesHuerfanas(*c);
    EXPECT_FALSE(c->Catalogue().TableExists(muerta));
    EXPECT_FALSE(c->Catalogue().TableExists(reusada));
    if (Pg()) {
        // The server knows which sessions live: the other connection's table stays.
        EXPECT_EQ(eliminadas, 2);
        EXPECT_TRUE(c->Catalogue().TableExists(viva));
        EXPECT_EQ(Filas(), 1);
    } else {
        // SQLite cannot tell: every table left before this start goes.
        EXPECT_EQ(eliminadas, 3);
        EXPECT_EQ(Filas(), 0);
    }
    otra.Close();
}

INSTANTIATE_FOR_ENGINES(TablasTemporalesTest);

} // namespace

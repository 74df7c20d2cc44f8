// A table is made from its definition the first time any statement needs it, in the database
// it belongs to, on both engines: plain statements, statements inside a transaction, row
// passes, keyed tables, the invoicing lock. Tables the definitions do not have stay missing.
#include "ModuloDatosFixture.h"

#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlMissingTables.h"
#include "support/DefinicionesPrueba.h"

#include <QElapsedTimer>

namespace
{

class CreacionTablasAlAbrirTest : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_configuracion = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        ConfiguracionInicio().AliasBaseDatosGeneral = m_general;
        InstalarCreacionTablasAlAbrir();
    }
    void TearDown() override
    {
        if (sesion)
            ConfiguracionInicio() = m_configuracion;
        ModuloDatosTest::TearDown();
    }

    TSqlConnection& General() { return sesion->DatabaseGeneral->Conexion(); }
    TSqlConnection& Empresa() { return sesion->Database->Conexion(); }

    void Ejecutar(TSqlConnection& conexion, const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = conexion.Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << " " << qPrintable(sql);
    }

    TConfiguracionInicio m_configuracion;
};

TEST_P(CreacionTablasAlAbrirTest, UnaSentenciaCreaLaTablaEnLaBaseDeDatosQueLeCorresponde)
{
    // A company table read on the company's connection: made there, not in the general one.
    Ejecutar(Empresa(), "SELECT COUNT(*) FROM MOVIMTO");
    EXPECT_TRUE(Empresa().Catalogue().TableExists("MOVIMTO"));
    EXPECT_FALSE(General().Catalogue().TableExists("MOVIMTO"));
    // Its key and columns are the definition's.
    Ejecutar(Empresa(), "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Cantidad) VALUES (1, 'A', 2.5)");
    const TSqlResult r = Empresa().Execute("SELECT CodigoArticulo, Cantidad FROM MOVIMTO");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "A");
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 2.5);
    EXPECT_FALSE(Empresa().Execute("INSERT INTO MOVIMTO (Numero) VALUES (1)").ok);

    // A general table named with its database from the company's connection: made in the
    // general database.
    Ejecutar(Empresa(), "SELECT COUNT(*) FROM " + m_general + ".dbo.NOMBTTEM");
    EXPECT_TRUE(General().Catalogue().TableExists("NOMBTTEM"));
    EXPECT_FALSE(Empresa().Catalogue().TableExists("NOMBTTEM"));
    // And on the general connection without its database's name.
    Ejecutar(General(), "SELECT COUNT(*) FROM CAMPOUSR");
    EXPECT_TRUE(General().Catalogue().TableExists("CAMPOUSR"));

    // Several missing tables in one statement.
    Ejecutar(Empresa(), "SELECT COUNT(*) FROM PEDIDO P INNER JOIN DIRCCION D ON D.CodigoCliente = "
                        "P.CodigoCliente");
    EXPECT_TRUE(Empresa().Catalogue().TableExists("PEDIDO"));
    EXPECT_TRUE(Empresa().Catalogue().TableExists("DIRCCION"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(CreacionTablasAlAbrirTest, DentroDeUnaTransaccionYEnLasPasadasDeFilas)
{
    ASSERT_TRUE(Empresa().BeginTransaction());
    Ejecutar(Empresa(), "INSERT INTO LOCKTAB (IdRegistro) VALUES ('Facturacion')");
    ASSERT_TRUE(Empresa().Commit()) << qPrintable(Empresa().LastError());
    const TSqlResult r = Empresa().Execute("SELECT IdRegistro FROM LOCKTAB");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 1);

    int filas = 0;
    EXPECT_TRUE(Empresa().ForEachRow("SELECT Codigo FROM ARTICULO",
                                     {}, [&](const TSqlRow&) { return ++filas, true; }))
        << qPrintable(Empresa().LastError());
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("ARTICULO"));
}

TEST_P(CreacionTablasAlAbrirTest, LoQueNoEstaDefinidoSigueFaltando)
{
    // No definition: the failure stands, with the missing object's text.
    const TSqlResult r = Empresa().Execute("SELECT * FROM NODEFINIDA");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("El nombre de objeto")) << qPrintable(r.error);
    // A company's table read on the general connection has no place there.
    EXPECT_FALSE(General().Execute("SELECT COUNT(*) FROM ALBARAN").ok);
    EXPECT_FALSE(General().Catalogue().TableExists("ALBARAN"));
    // A temporary table is made by its owner, never here.
    EXPECT_FALSE(Empresa().Execute("SELECT * FROM TEMPMOVIMTO_1_X").ok);
    // A caller that asks whether the table is there gets the plain answer.
    {
        const TKeepMissingTables sinCrear;
        EXPECT_FALSE(Empresa().Execute("SELECT * FROM MOVIMTO").ok);
    }
    EXPECT_FALSE(Empresa().Catalogue().TableExists("MOVIMTO"));
    EXPECT_TRUE(modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM MOVIMTO", "Database",
                                             "Silenciosa,No Crear Tabla")
                    .startsWith("Error"));
    EXPECT_FALSE(Empresa().Catalogue().TableExists("MOVIMTO"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(CreacionTablasAlAbrirTest, UnaTablaConClaveSeAbreSinExistirAntes)
{
    TXOQTable tabla;
    tabla.SetDatabaseName(Empresa().DatabaseName());
    tabla.SetTableName("DIRCCION");
    ASSERT_NO_THROW(tabla.Open());
    EXPECT_TRUE(tabla.Active());
    EXPECT_TRUE(tabla.IsEmpty());
    EXPECT_TRUE(Empresa().Catalogue().TableExists("DIRCCION"));
    // Made before its indexes were read: it goes by its primary key from the first opening.
    EXPECT_EQ(tabla.NombresCamposIndice,
              QStringList({"CodigoCliente", "Tipo", "CodigoDireccion"}));
}

TEST_P(CreacionTablasAlAbrirTest, ElBloqueoDeFacturacionSeTomaSinEsperaEnUnaEmpresaNueva)
{
    ASSERT_FALSE(Empresa().Catalogue().TableExists("LOCKTAB"));
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_NO_THROW(modulo->LockTableON("Facturacion"));
    EXPECT_TRUE(modulo->LockTableActivo());
    EXPECT_LT(reloj.elapsed(), 5000);
    modulo->LockTableOFF();
    EXPECT_FALSE(modulo->LockTableActivo());
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(CreacionTablasAlAbrirTest);

} // namespace

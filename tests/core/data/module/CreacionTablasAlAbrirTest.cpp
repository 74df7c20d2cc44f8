// A table is made from its definition the first time any statement needs it, in the database
// it belongs to, on both engines: plain statements, statements inside a transaction, row
// passes, keyed tables, the invoicing lock. Tables the definitions do not have stay missing.
#include "ModuloDatosFixture.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlMissingTables.h"
#include "support/DefinicionesPrueba.h"
#include "support/EsperaBloqueo.h"

#include <QElapsedTimer>

#include <chrono>
#include <future>
#include <thread>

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
    // A wait for a busy company database lasts the whole busy time-out, far longer than taking
    // the lock at once on a loaded machine; a wait for another session without an end is
    // stopped by the test's deadline.
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_NO_THROW(modulo->LockTableON("Facturacion"));
    EXPECT_TRUE(modulo->LockTableActivo());
    EXPECT_LT(reloj.elapsed(), Empresa().Params().busyTimeoutMs);
    modulo->LockTableOFF();
    EXPECT_FALSE(modulo->LockTableActivo());
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// A table made elsewhere between the statement that missed it and the handler: the statement
// is run again; a table the definitions lack still is not.
TEST_P(CreacionTablasAlAbrirTest, UnaTablaHechaEntretantoSeVuelveALeer)
{
    Ejecutar(Empresa(), "SELECT COUNT(*) FROM MOVIMTO");
    EXPECT_TRUE(CrearTablaQueFalta(Empresa(), "MOVIMTO"));
    EXPECT_FALSE(CrearTablaQueFalta(Empresa(), "NODEFINIDA"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// Two workstations miss the same table at once: one makes it while the other's CREATE TABLE
// waits on it and then fails; the second takes the table made and its statement goes on, with
// no message, outside or inside a transaction of its own.
TEST_P(CreacionTablasAlAbrirTest, DosPuestosQueCreanLaMismaTablaALaVezTienenExito)
{
    if (GetParam() != TSqlEngine::PostgreSQL)
        GTEST_SKIP() << "a CREATE TABLE that waits for another server session is a PostgreSQL matter";
    struct Caso {
        const char* tabla;
        bool enTransaccion;
    };
    for (const Caso caso : {Caso{"MOVIMTO", false}, Caso{"PEDIDO", true}}) {
        SCOPED_TRACE(caso.tabla);
        const QString tabla = QString::fromLatin1(caso.tabla);
        const QVariant pid = Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0);
        const TSqlConnectionParams params = Empresa().Params();
        std::promise<bool> hecha;
        std::promise<bool> esperada;
        std::promise<bool> confirmada;
        // The other workstation makes the table and keeps it uncommitted until this one's
        // CREATE TABLE waits for it.
        std::thread otra([&] {
            TSqlConnection c;
            TOpcionesCreacionTabla opciones;
            opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
            QString nombre = tabla;
            bool ok = c.Open(params) && c.BeginTransaction() &&
                      CreacionTablaOK(nombre, c, QString(), -1, opciones);
            hecha.set_value(ok);
            esperada.set_value(ok && EsperaUnBloqueo(c, pid));
            confirmada.set_value(ok && c.Commit());
        });
        ASSERT_TRUE(hecha.get_future().get());
        if (caso.enTransaccion) {
            ASSERT_TRUE(Empresa().BeginTransaction());
        }
        const TSqlResult r = Empresa().Execute("SELECT COUNT(*) FROM " + tabla);
        otra.join();
        EXPECT_TRUE(esperada.get_future().get()) << "this workstation never waited for the table";
        EXPECT_TRUE(confirmada.get_future().get());
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        if (caso.enTransaccion) {
            EXPECT_TRUE(Empresa().InTransaction());
            EXPECT_TRUE(Empresa().Commit()) << qPrintable(Empresa().LastError());
        }
        EXPECT_TRUE(Empresa().Catalogue().TableExists(tabla));
        EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
    }
}

INSTANTIATE_FOR_ENGINES(CreacionTablasAlAbrirTest);

} // namespace

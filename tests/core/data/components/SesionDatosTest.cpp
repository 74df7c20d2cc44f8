/*
 * Checks the object that holds the program's three database connections and the global access to
 * it. The first test follows that access from no session, through a second one that comes and
 * goes, to the end of the first. The others cover the database names built from the settings and a
 * query that finds its connection by name alone.
 */
#include "ComponentesTestSupport.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQQuery.h"
#include "platform/db/dataset/Field.h"

#include <memory>

namespace
{

TEST(TSesionDatos, TheFirstSessionServesTheProgramUntilItIsDestroyed)
{
    // Needs every earlier session in the process to be gone, or the one made next would not be the
    // first.
    ASSERT_EQ(SesionDatos(), nullptr);
    auto sesion = std::make_unique<TSesionDatos>();
    {
        // A later session neither takes the place of the first while it lives nor clears the
        // access when it is destroyed.
        TSesionDatos otra;
        EXPECT_EQ(SesionDatos(), sesion.get());
    }
    EXPECT_EQ(SesionDatos(), sesion.get());
    const QList<TXOQDatabase*> conexiones = sesion->Conexiones();
    ASSERT_EQ(conexiones.size(), 3);
    EXPECT_EQ(conexiones[0]->objectName(), "Database");
    EXPECT_EQ(conexiones[1]->objectName(), "DatabaseGeneral");
    EXPECT_EQ(conexiones[2]->objectName(), "DatabaseAlt");
    // An empty name and "XOQPDX" both lead to the main connection; an unknown name gives null, not
    // a default.
    const std::pair<const char*, TXOQDatabase*> casos[] = {
        {"", sesion->Database},          {"Database", sesion->Database},
        {"XOQPDX", sesion->Database},    {"DatabaseGeneral", sesion->DatabaseGeneral},
        {"DatabaseAlt", sesion->DatabaseAlt}, {"Otra", nullptr}};
    for (const auto& [nombre, conexion] : casos)
        EXPECT_EQ(sesion->ConexionPorNombre(nombre), conexion) << nombre;
    sesion.reset();
    EXPECT_EQ(SesionDatos(), nullptr);
}

TEST(TSesionDatos, CompanyDatabaseNamesFollowTheModelDatabase)
{
    // Its destructor puts back the whole configuration, so the aliases changed below are undone
    // too.
    TCarpetaDatosSQLite carpeta;
    ConfiguracionInicio().AliasBaseDatosModelo.clear();
    // Company 0 is the model itself and takes no number; 12 is appended as it is.
    EXPECT_EQ(TSesionDatos::DatabaseNameEmpresa(0), "XOQMODELO");
    EXPECT_EQ(TSesionDatos::DatabaseNameEmpresa(12), "XOQMODELO12");
    ConfiguracionInicio().AliasBaseDatosModelo = "TVMOD";
    EXPECT_EQ(TSesionDatos::DatabaseNameEmpresa(3), "TVMOD3");
    ConfiguracionInicio().AliasBaseDatosGeneral.clear();
    EXPECT_EQ(TSesionDatos::NombreBaseDatosGeneral(), "XOQGENERAL");
}

// Queries bind to the session's connections with no window anywhere.
TEST(TSesionDatos, QueriesRunOnTheSessionWithoutAWindow)
{
    TCarpetaDatosSQLite carpeta;
    TSesionDatos sesion;
    TCarpetaDatosSQLite::Conectar(*sesion.Database, "EMP01");
    ASSERT_TRUE(sesion.Database->Conexion().Execute("CREATE TABLE T (N INT)").ok);
    ASSERT_TRUE(sesion.Database->Conexion().Execute("INSERT INTO T VALUES (7)").ok);
    // Declared after the session, so it is destroyed before the connection it is bound to.
    TXOQQuery q;
    q.SetDatabaseName("XOQPDX");
    EXPECT_EQ(q.Database(), sesion.Database);
    q.SQL().SetText("SELECT N FROM T");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 7);
}

} // namespace

// The reserve of tables that the tests' own PostgreSQL database keeps (support/ReservaTablas.h,
// support/PostgresTestServer.cpp): a table handed back is hidden under another name while its
// indexes keep theirs, so ARTICULO made from its definitions by a road other than the reserve's,
// or an index a statement gives another table under one of those names, must still be made.
#include "ModuloDatosAFixture.h"
#include "support/TablasDefinidas.h"

#include "platform/db/SqlTranslator.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{

class ReservaTablasTest : public ModuloDatosATest
{
protected:
    // The company schema handed back as a test's end hands it back: its tables hidden.
    void Devolver(TSqlConnection& empresa, const QString& esquema)
    {
        // A structure changed by hand keeps a schema out of the reserve: the earlier case's.
        ASSERT_TRUE(empresa.ExecuteNative(QStringLiteral("DELETE FROM tvreserva.cambios WHERE esquema = ?"),
                                          {esquema})
                        .ok);
        const TSqlResult devuelto = empresa.ExecuteNative(m_server.ReturnSchemasStatement({esquema}));
        ASSERT_TRUE(devuelto.ok) << qPrintable(devuelto.error);
        ASSERT_EQ(devuelto.rows.size(), 1);
        const TSqlResult oculta = empresa.ExecuteNative(QStringLiteral("SELECT to_regclass('articulo') IS NULL"));
        ASSERT_TRUE(oculta.ok && oculta.rows.size() == 1);
        ASSERT_TRUE(oculta.rows[0][0].toBool()) << "ARTICULO still shown";
    }
};

TEST_P(ReservaTablasTest, UnaTablaDeSuNombreHechaPorOtroCaminoOcupaElLugarDeUnaApartada)
{
    if (!Pg() || !m_server.tableReserve)
        GTEST_SKIP() << "PostgreSQL's reserve of tables only";
    TSqlConnection& empresa = sesion->Database->Conexion();
    const QString esquema = TSqlTranslator::SchemaName(empresa.DatabaseName()).toLower();
    // Each makes an index of the name the definitions give ARTICULO's key, which the hidden one
    // still has: the program making the table from its definitions on its own road (as it does
    // for a table with user fields), or an index on EMAILFMT (taken from the definitions too) by a
    // statement that names the index or by a block whose text does not.
    struct Caso {
        const char* como;
        std::function<bool()> hacer;
        const char* quitar;
    };
    const auto sentencia = [&](const char* texto) {
        return [&empresa, texto] {
            const TSqlResult r = empresa.ExecuteNative(QString::fromUtf8(texto));
            EXPECT_TRUE(r.ok) << qPrintable(r.error);
            return r.ok;
        };
    };
    const Caso casos[] = {
        {"the definitions' creation by the program's own road",
         [&] {
             TOpcionesCreacionTabla opciones;
             opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
             opciones.SinPrimeraEmpresa = true;
             QString tabla = QStringLiteral("ARTICULO");
             return CreacionTablaOK(tabla, empresa, {}, -1, opciones);
         },
         "DROP TABLE articulo"},
        {"a statement that names the index",
         sentencia("CREATE UNIQUE INDEX articulo_clave1 ON emailfmt (codigo)"),
         "DROP INDEX articulo_clave1"},
        {"a block whose text does not",
         sentencia("DO $$ BEGIN EXECUTE format('CREATE UNIQUE INDEX %s_clave1 ON emailfmt (codigo)', "
                   "reverse('olucitra')); END $$"),
         "DROP INDEX articulo_clave1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        ASSERT_NO_FATAL_FAILURE(CrearTablasDefinidas(empresa, {QStringLiteral("ARTICULO")}));
        Devolver(empresa, esquema);
        // EMAILFMT made or taken back from the definitions; ARTICULO stays hidden with its
        // index's name.
        ASSERT_NO_FATAL_FAILURE(Tabla(QStringLiteral("EMAILFMT")));
        ASSERT_TRUE(caso.hacer());
        ASSERT_TRUE(empresa.ExecuteNative(QString::fromUtf8(caso.quitar)).ok);
    }
    // Taken again from the definitions, the hidden table itself comes back, with its indexes'
    // names.
    const auto oid = [&] {
        const TSqlResult r = empresa.ExecuteNative(QStringLiteral("SELECT 'articulo'::regclass::oid::bigint"));
        return r.ok && r.rows.size() == 1 ? r.rows[0][0].toLongLong() : -1;
    };
    ASSERT_NO_FATAL_FAILURE(CrearTablasDefinidas(empresa, {QStringLiteral("ARTICULO")}));
    const qlonglong antes = oid();
    Devolver(empresa, esquema);
    ASSERT_NO_FATAL_FAILURE(CrearTablasDefinidas(empresa, {QStringLiteral("ARTICULO")}));
    EXPECT_EQ(oid(), antes);
    const TSqlResult indice = empresa.ExecuteNative(
        QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = ? AND tablename = 'articulo' "
                       "AND indexname = 'articulo_clave1'"),
        {esquema});
    ASSERT_TRUE(indice.ok && indice.rows.size() == 1);
    EXPECT_EQ(indice.rows[0][0].toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(ReservaTablasTest);

} // namespace

// The reserve of tables that the tests' own PostgreSQL database keeps (support/ReservaTablas.h,
// support/PostgresTestServer.cpp): a table handed back is hidden under another name while its
// indexes keep theirs, so a table of its name made by hand, by any road, must still be made.
#include "ModuloDatosAFixture.h"

#include "platform/db/SqlTranslator.h"

#include <gtest/gtest.h>

namespace
{

class ReservaTablasTest : public ModuloDatosATest
{
protected:
    // ARTICULO from the program's definitions, through the reserve as every test makes it.
    bool CrearArticulo()
    {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
        opciones.ConexionGeneral = &sesion->DatabaseGeneral->Conexion();
        opciones.SinPrimeraEmpresa = true;
        QString tabla = QStringLiteral("ARTICULO");
        return CrearTablaDefinida(tabla, sesion->Database->Conexion(), opciones);
    }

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

TEST_P(ReservaTablasTest, UnaTablaHechaAManoOcupaElLugarDeUnaApartada)
{
    if (!Pg() || !m_server.tableReserve)
        GTEST_SKIP() << "PostgreSQL's reserve of tables only";
    struct Caso {
        const char* como;
        const char* sentencia;
    };
    // Each makes the key index the definitions give ARTICULO, which the hidden one still has.
    const Caso casos[] = {
        {"the statement names it",
         "CREATE TABLE articulo (codigo text, CONSTRAINT articulo_clave1 PRIMARY KEY (codigo))"},
        {"a block whose text does not",
         "DO $$ BEGIN EXECUTE format('CREATE TABLE %1$s (codigo text, CONSTRAINT %1$s_clave1 "
         "PRIMARY KEY (codigo))', reverse('olucitra')); END $$"},
        {"an index made apart",
         "CREATE TABLE articulo (codigo text); CREATE UNIQUE INDEX articulo_clave1 ON articulo (codigo)"},
    };
    TSqlConnection& empresa = sesion->Database->Conexion();
    const QString esquema = TSqlTranslator::SchemaName(empresa.DatabaseName()).toLower();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        ASSERT_TRUE(CrearArticulo());
        Devolver(empresa, esquema);
        const TSqlResult hecha = empresa.ExecuteNative(QString::fromUtf8(caso.sentencia));
        ASSERT_TRUE(hecha.ok) << qPrintable(hecha.error);
        ASSERT_TRUE(empresa.ExecuteNative(QStringLiteral("DROP TABLE articulo")).ok);
    }
    // Taken again from the definitions, the hidden table itself comes back, with its indexes'
    // names.
    const auto oid = [&] {
        const TSqlResult r = empresa.ExecuteNative(QStringLiteral("SELECT 'articulo'::regclass::oid::bigint"));
        return r.ok && r.rows.size() == 1 ? r.rows[0][0].toLongLong() : -1;
    };
    ASSERT_TRUE(CrearArticulo());
    const qlonglong antes = oid();
    Devolver(empresa, esquema);
    ASSERT_TRUE(CrearArticulo());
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

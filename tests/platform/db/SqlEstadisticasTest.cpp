// The figures of the tables a bulk write filled, gathered as it ends: on both engines when the
// write is over the minimum, on PostgreSQL also only when it is large beside what the table held
// when last analysed.
#include "DbEngineFixture.h"

#include "platform/db/SqlEstadisticas.h"
#include "platform/db/SqlListas.h"
#include "support/EstadisticasPrueba.h"

namespace
{

class SqlEstadisticasTest : public TDbEngineTest
{
protected:
    void Insertar(int Desde, int Filas)
    {
        TFilasLista filas;
        for (int i = Desde; i < Desde + Filas; ++i)
            filas << QVariantList{i, QStringLiteral("Nombre %1").arg(i % 7)};
        QString error;
        ASSERT_TRUE(InsertarLista(*c, "CLIENTE", {{"Codigo", "integer"}, {"Nombre", "text"}}, filas, &error))
            << qPrintable(error);
    }

    double FilasSegunEstadisticas() { return ::FilasSegunEstadisticas(*c, "CLIENTE", m_main); }
};

TEST_P(SqlEstadisticasTest, ABulkWriteLeavesTheTablesWithTheirFigures)
{
    CreateClientes();
    Insertar(100, kFilasMinimasEstadisticas);
    // A write of no more than the minimum is no bulk write: nothing is asked of the engine.
    const qint64 antes = c->StatementCount();
    EXPECT_TRUE(ActualizarEstadisticas(*c, {{"CLIENTE", kFilasMinimasEstadisticas}}));
    EXPECT_EQ(c->StatementCount(), antes);
    EXPECT_LT(FilasSegunEstadisticas(), 1);

    Insertar(1000, 200);
    const qint64 filas = 4 + kFilasMinimasEstadisticas + 200;
    EXPECT_TRUE(ActualizarEstadisticas(*c, {{"CLIENTE", 200}, {"OTRA", 1}}));
    EXPECT_EQ(FilasSegunEstadisticas(), double(filas));

    if (!Pg())
        return; // SQLite's sampled figures cost too little to be spared
    // Beside the figures it has, a write of a tenth of the table and the minimum leaves them.
    const qint64 pocas = kFilasMinimasEstadisticas + qint64(kFraccionEstadisticas * filas);
    Insertar(2000, int(pocas));
    EXPECT_TRUE(ActualizarEstadisticas(*c, {{"CLIENTE", pocas}, {"NO_EXISTE", 1000}}));
    EXPECT_EQ(FilasSegunEstadisticas(), double(filas));
    Insertar(3000, 1);
    EXPECT_TRUE(ActualizarEstadisticas(*c, {{"CLIENTE", pocas + 1}}));
    EXPECT_EQ(FilasSegunEstadisticas(), double(filas + pocas + 1));
}

// A copy into another company's database does not know how many rows it wrote: its table is
// analysed, on that database.
TEST_P(SqlEstadisticasTest, AWriteOfRowsNotCountedIntoAnotherDatabaseIsAnalysed)
{
    const QString otra = DatabaseName("XOQ2");
    TSqlConnection general;
    OpenOrCreate(general, otra);
    CreateClientes(&general, "USUARIO");
    c.Open();
    EXPECT_TRUE(ActualizarEstadisticas(*c, {{otra + ".dbo.USUARIO", kFilasDesconocidas}}));
    EXPECT_EQ(::FilasSegunEstadisticas(*c, "USUARIO", otra), 4.0);
}

INSTANTIATE_FOR_ENGINES(SqlEstadisticasTest);

} // namespace

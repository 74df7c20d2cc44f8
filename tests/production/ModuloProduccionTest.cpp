// The production data module itself: its parameters row and the answers it asks of quality.
#include "ProduccionFixture.h"

#include "production/core/RespuestasCalidad.h"

namespace
{

// The empty subclass gives these tests a suite name of their own, which the
// INSTANTIATE_FOR_ENGINES line below has to repeat for the tests to run.
class ModuloProduccion : public ProduccionTest
{
};

TEST_P(ModuloProduccion, ParametersRowIsWrittenOnFirstRead)
{
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPROD").toInt(), 0);
    bool ok = false;
    // The table was empty, so the 100 comes from a row this call has written. The count of 1
    // further down shows that the read of Series added no second row.
    EXPECT_EQ(produccion->Parametro(QStringLiteral("ActividadStandard"), &ok).toInt(), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(produccion->Parametro(QStringLiteral("Series")).toString(), QStringLiteral("NO"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPROD").toInt(), 1);
    // Readers take the row with the highest IdRegistro.
    Ejecutar("INSERT INTO PARAPROD (IdRegistro, ActividadStandard) VALUES (2, 120)");
    EXPECT_EQ(produccion->Parametro(QStringLiteral("ActividadStandard")).toInt(), 120);
    // Not a column name: nothing is run.
    EXPECT_FALSE(produccion->Parametro(QStringLiteral("Series FROM PARAPROD; --"), &ok).isValid());
    // ok was still true from the first read, so false here means the refused call reset it.
    EXPECT_FALSE(ok);
}

TEST_P(ModuloProduccion, QualityAnswersWhileUnsetAndInstalled)
{
    // The answers are shared state that outlives the test, so they are put aside here and put back
    // at the end. The checks between are EXPECT, not ASSERT: an early return would leave the
    // lambda that captures this behind after its fixture is gone.
    const TRespuestasCalidad guardadas = RespuestasCalidad();
    RespuestasCalidad() = {};
    EXPECT_FALSE(produccion->GeneraInformesInspeccionOF());
    EXPECT_FALSE(produccion->InspeccionExenta(30, QStringLiteral("A"), QStringLiteral("G1")));
    EXPECT_FALSE(produccion->OperacionConInspeccionContable(1, 10));
    RespuestasCalidad().GenerarInfInspOF = [](TXOQDatabase*) { return QStringLiteral("SI"); };
    RespuestasCalidad().EsInspeccionExenta = [](TXOQDatabase*, qint32 p, const QString& a, const QString& g) {
        return p == 30 && a == QLatin1String("A") && g == QLatin1String("G1");
    };
    // Comparing db with the session's Database proves that the module hands its own connection to
    // quality.
    RespuestasCalidad().HayInspeccionConPiezasContables = [this](TXOQDatabase* db, qint32 o, qint32 s) {
        return db == sesion->Database && o == 1 && s == 10;
    };
    EXPECT_TRUE(produccion->GeneraInformesInspeccionOF());
    EXPECT_TRUE(produccion->InspeccionExenta(30, QStringLiteral("A"), QStringLiteral("G1")));
    EXPECT_FALSE(produccion->InspeccionExenta(31, QStringLiteral("A"), QStringLiteral("G1")));
    EXPECT_TRUE(produccion->OperacionConInspeccionContable(1, 10));
    RespuestasCalidad() = guardadas;
}

INSTANTIATE_FOR_ENGINES(ModuloProduccion);

} // namespace

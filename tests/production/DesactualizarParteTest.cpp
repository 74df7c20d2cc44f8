// Unposting work parts, the move of piece counting between parts and an inspection report, and
// the finished quantity of a component.
#include "PosteoFixture.h"

#include "production/core/RespuestasCalidad.h"

namespace
{

// Checks that unposting a work part removes what its posting created, and that piece counting can
// pass between parts and an inspection report. Tests build order 1 with Op and P, call Postear,
// then Desactualizar or AjustaPiezasContablesPartes, and compare what is left in PARTE, MOVIMTO
// and BONO through the text helpers. The answers in RespuestasCalidad are shared state: SetUp
// saves them before a test may replace one, and TearDown puts them back. The finished-quantity
// test reads parts that were never posted.
class DesactualizarParte : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_calidad = RespuestasCalidad();
        Orden(1);
        // Posting a chained part creates the following parts under this operator, which is why
        // rows starting with 7 appear in the chain test.
        ParametroProduccion("OperarioPorDefecto", 7);
    }
    void TearDown() override
    {
        RespuestasCalidad() = m_calidad;
        PosteoTest::TearDown();
    }
    bool Desactualizar(const TClaveParte& k)
    {
        // The transaction object lives until the function returns, so the whole unposting runs
        // inside it.
        TTransaccion t(sesion->Database);
        return produccion->DesactualizarParte(k.CodigoOperario, k.Fecha, k.Hora, k.NumeroParte);
    }
    // Rows read "operator,sequence,finished" and are joined by ";". The ordering puts parts of one
    // operation side by side, by operator.
    QString Partes() { return Filas("SELECT CodigoOperario, NumeroSecuencia, CantidadTerminada FROM PARTE ORDER BY "
                                    "NumeroSecuencia, CodigoOperario"); }
    // Ordered by movement number, so the expected texts also pin the order in which the movements
    // were numbered.
    QString Movimientos() { return Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO ORDER BY Numero"); }
    int Bonos() { return Leer("SELECT COUNT(*) FROM BONO").toInt(); }

private:
    TRespuestasCalidad m_calidad;
};

TEST_P(DesactualizarParte, APartThatDoesNotCountHasOnlyItsVoucher)
{
    Op({});
    const auto k = P({.terminada = 5, .contables = "NO"});
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Bonos(), 1);
    EXPECT_TRUE(Desactualizar(k));
    EXPECT_EQ(Bonos(), 0);
    // The part itself survives unposting; what went was its voucher.
    EXPECT_EQ(Partes(), "1,10,5");
}

TEST_P(DesactualizarParte, EntriesMaterialsAndADuplicateNobodyNames)
{
    Articulo("M");
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    Comp(1, "P", 1, "M", 1, 20);
    const auto intermedia = P({.secuencia = 10, .terminada = 4, .defectuosas = 2});
    const auto ultima = P({.hora = Hora(9), .secuencia = 20, .terminada = 6, .defectuosas = 1});
    EXPECT_EQ(Postear(intermedia), "");
    EXPECT_EQ(Postear(ultima), "");
    // An entry of the same moment left by an old posting, and another operator's part of the
    // same moment with its own.
    Insertar({.articulo = "P", .fecha = Dia(2), .hora = Hora(9), .tipo = "EOF", .cantidad = 3, .documento = 1,
              .linea = 20});
    const auto otro = P({.operario = 3, .hora = Hora(9), .secuencia = 20, .terminada = 2});
    EXPECT_EQ(Postear(otro), "");
    // Operation 10 is not the last one, so its part leaves just the 2 defective pieces. Operation
    // 20 consumes M for good and bad pieces alike, 6 + 1 = 7, and enters 6 finished and 1
    // defective. The loose entry of 3 follows, then the other operator's 2 out and 2 in.
    EXPECT_EQ(Movimientos(), "EDF,2;SOF,7;EOF,6;EDF,1;EOF,3;SOF,2;EOF,2");
    EXPECT_TRUE(Desactualizar(intermedia));
    EXPECT_EQ(Movimientos(), "SOF,7;EOF,6;EDF,1;EOF,3;SOF,2;EOF,2");
    EXPECT_TRUE(Desactualizar(ultima));
    // The stray EOF of 3 goes along with the part's own three movements, although no part refers
    // to it. The other operator's pair has the same moment, order and sequence and must stay.
    EXPECT_EQ(Movimientos(), "SOF,2;EOF,2");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 1);
    EXPECT_EQ(Bonos(), 1);
}

TEST_P(DesactualizarParte, AChainLosesItsSuccessorsOnly)
{
    Op({.secuencia = 10, .operacion = 10, .pert = "Sig:3"});
    Op({.secuencia = 20, .operacion = 20, .pert = "Sig:3"});
    Op({.secuencia = 30, .operacion = 30});
    const auto k = P({.terminada = 5, .ejecucion = 1});
    EXPECT_EQ(Postear(k), "");
    // Another operator's part of the next operation, same day and quantity.
    const auto ajena = P({.operario = 3, .hora = Hora(11), .secuencia = 20, .terminada = 5, .ejecucion = 1});
    EXPECT_EQ(Postear(ajena), "");
    // Posting operation 10 added operator 7's parts for 20 and 30; posting the foreign part at 20
    // added a second one for 30. That makes five parts and five vouchers, with one entry of 5 for
    // each part of the last operation.
    EXPECT_EQ(Partes(), "1,10,5;3,20,5;7,20,5;7,30,5;7,30,5");
    EXPECT_EQ(Movimientos(), "EOF,5;EOF,5");
    EXPECT_EQ(Bonos(), 5);
    EXPECT_TRUE(Desactualizar(k));
    // The foreign part at 20 matches the deleted successor in day and quantity, so a search by
    // those values alone would take it too. It keeps its own successor at 30, and their two
    // vouchers remain.
    EXPECT_EQ(Partes(), "1,10,5;3,20,5;7,30,5");
    EXPECT_EQ(Movimientos(), "EOF,5");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTESIG").toInt(), 1);
    EXPECT_EQ(Bonos(), 2);
}

TEST_P(DesactualizarParte, AMissingPartWarnsUnlessDeletingMany)
{
    const TClaveParte k{1, Dia(9), Hora(8), 0};
    sink.Clear();
    EXPECT_FALSE(Desactualizar(k));
    EXPECT_EQ(Mensajes("A"), 1);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "¡No ha sido posible desactualizar el parte!");
    // The multiple-deletion flag is read through this global pointer. It is cleared again below,
    // flag first, so that later code does not see the fixture's module.
    ModuloDatos = modulo.get();
    modulo->EsEliminacionMultiple = true;
    EXPECT_FALSE(Desactualizar(k));
    modulo->EsEliminacionMultiple = false;
    ModuloDatos = nullptr;
    // Still one warning: the second call failed silently.
    EXPECT_EQ(Mensajes("A"), 1);
}

TEST_P(DesactualizarParte, CountingMovesBetweenPartsAndTheInspectionBothWays)
{
    Op({});
    const auto a = P({.terminada = 5, .ejecucion = 1});
    const auto b = P({.hora = Hora(9), .terminada = 7, .ejecucion = 1});
    P({.operario = 0, .hora = Hora(10), .terminada = 9, .informe = 4}); // the report's own part
    for (const auto& k : {a, b})
        EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Movimientos(), "EOF,5;EOF,7");
    RespuestasCalidad().HayInspeccionConPiezasContables = [](TXOQDatabase*, qint32, qint32) { return true; };
    produccion->AjustaPiezasContablesPartes(1, 10);
    EXPECT_EQ(Filas("SELECT PiezasContables FROM PARTE ORDER BY Hora"), "NO;NO;SI");
    // Both entries are gone once the inspection counts the pieces, but the two vouchers stay.
    EXPECT_EQ(Movimientos(), "");
    EXPECT_EQ(Bonos(), 2);

    // Back: one part's entry is refused; it stays as it was, the other counts again.
    RespuestasCalidad().HayInspeccionConPiezasContables = {};
    // Makes the insert of the entry of 7 fail while the entry of 5 goes through, so one call meets
    // both outcomes.
    Averia("MOVIMTO", "INSERT", "NEW.Cantidad = 7");
    produccion->AjustaPiezasContablesPartes(1, 10);
    // The second column is 1 when the part has no entry movement. The part of 5 counts and has its
    // entry, the refused one stays at NO without any, and the report's own part still reads SI.
    EXPECT_EQ(Filas("SELECT PiezasContables, CASE WHEN COALESCE(NumeroMovimientoEntrada, 0) = 0 THEN 1 ELSE 0 END FROM "
                    "PARTE ORDER BY Hora"),
              "SI,0;NO,1;SI,1");
    EXPECT_EQ(Movimientos(), "EOF,5");
    EXPECT_EQ(Bonos(), 2);
    EXPECT_EQ(sink.Shown().last().text, "¡El parte no ha sido correctamente registrado!");
}

TEST_P(DesactualizarParte, FinishedQuantityOfAComponent)
{
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    P({.secuencia = 20, .terminada = 6});
    P({.fecha = Dia(5), .secuencia = 20, .terminada = 4});
    P({.hora = Hora(9), .secuencia = 10, .terminada = 50});
    // Only the last operation, 20, gives finished pieces: 6 + 4 = 10, leaving out the 50 made at
    // operation 10. A limit of day 3 below drops the 4 of day 5.
    EXPECT_DOUBLE_EQ(produccion->CantidadRealizada(1, ""), 10);
    EXPECT_DOUBLE_EQ(produccion->CantidadRealizada(1, "P", Dia(3)), 6);
    EXPECT_DOUBLE_EQ(produccion->CantidadRealizada(1, "S"), 0);
}

INSTANTIATE_FOR_ENGINES(DesactualizarParte);

} // namespace

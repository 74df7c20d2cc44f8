// Default work parts that start and finish operations, the PERT conditions of an operation, and
// the parts purchase lines make for the operations they buy.
#include "OrdenesFixture.h"

#include "production/core/EnlacesProduccionCompras.h"

namespace
{

// Drives the production module over a database and compares the rows it leaves, and the warnings
// caught by the fixture's sink, with expected text. A test first writes its operation and any
// earlier parts, then generates or validates, then reads the tables back. The default-part tests
// call the module inside a transaction opened by a helper, while the PERT tests call it directly.
// The purchase-line tests reach it through the purchasing links, a global registry that their
// fixture swaps during set-up and puts back at tear-down.
class PartePorDefecto : public OrdenesTest
{
protected:
    bool Generar(const QString& modo, int secuencia = 10, int operario = 5)
    {
        TTransaccion t(sesion->Database);
        // The start carries 400 ms on purpose: the stored Hora is later expected to be exactly
        // 10:30:15.
        const bool r = produccion->GenerarPartePorDefecto(operario, 1, secuencia, Dia(3), Hora(10, 30, 15).addMSecs(400),
                                                          Dia(3), Hora(11), modo);
        // Commits whatever the result was, so a test that finds no rows after a refusal knows the
        // module undid its own writes, not this transaction.
        t.Confirmar();
        return r;
    }
    // The default parts (those of day 3): operator, number, quantity, preparation, execution,
    // grade, operator's rate and time.
    QString Nuevas()
    {
        // Earlier parts written with P default to day 2, so filtering on day 3 leaves just the
        // generated ones. A null column reads as "-".
        return Filas("SELECT CodigoOperario, NumeroParte, CantidadTerminada, TiempoPreparacion, TiempoEjecucion, "
                     "GradoAvance, TarifaOperario, TiempoOperario FROM PARTE WHERE Fecha = ? ORDER BY NumeroParte",
                     {Dia(3)});
    }
};

TEST_P(PartePorDefecto, StartAndStandardFinish)
{
    struct Caso {
        const char* nombre;
        TOp op;
        std::vector<TP> partes;
        const char* modo;
        const char* esperado;
    };
    // A standard finish records what is still missing: 10 planned less 4 recorded gives 6 pieces,
    // and 6 × 0.5 gives 3 hours. With 12 recorded the remainder stops at 0 instead of going to -2.
    // Preparation is all or nothing: 1 hour recorded of 2 planned adds 0, not 1. In "P/Hora" the
    // time is a rate, so 10 pieces at 4 an hour take 2.5 hours, and a rate of 0 gives 0 hours
    // rather than a division by zero.
    const Caso casos[] = {
        {"start writes grade 1", {}, {}, "Iniciar Operacion", "5,1,0,0,0,1,-,-"},
        {"a started operation writes nothing", {}, {{.numero = 1, .grado = "1"}}, "Iniciar Operacion", ""},
        {"a missing operation writes nothing", {.secuencia = 20}, {}, "Iniciar Operacion", ""},
        {"the planned figures", {.cantidad = 10, .preparacion = 2, .ejecucion = 0.5}, {{.numero = 1, .terminada = 4}},
         "Finalizar Operacion con Datos Standard", "5,2,6,2,3,3,-,-"},
        {"more than planned recorded", {.cantidad = 10}, {{.numero = 1, .terminada = 12}},
         "Finalizar Operacion con Datos Standard", "5,2,0,0,0,3,-,-"},
        {"preparation recorded already", {.preparacion = 2}, {{.numero = 1, .preparacion = 1}},
         "Finalizar Operacion con Datos Standard", "5,2,10,0,0,3,-,-"},
        {"pieces per hour", {.unidad = "P/Hora", .ejecucion = 4}, {}, "Finalizar Operacion con Datos Standard",
         "5,1,10,0,2.5,3,-,-"},
        {"pieces per hour without time", {.unidad = "P/Hora", .ejecucion = 0}, {},
         "Finalizar Operacion con Datos Standard", "5,1,10,0,0,3,-,-"},
        {"a plain finish records no figures", {.ejecucion = 1}, {}, "Finalizar Operacion", "5,1,0,0,0,3,-,-"},
        {"an external operation has no operator", {.tipo = "Externa"}, {}, "Iniciar Operacion", "0,1,0,0,0,1,-,-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Parts left from the previous case would shift the next number and count as work already
        // recorded.
        Ejecutar("DELETE FROM PARTE");
        Ejecutar("DELETE FROM BONO");
        Ejecutar("DELETE FROM OORDEN");
        Op(c.op);
        for (const TP& p : c.partes)
            P(p);
        // True means that nothing failed, not that a part was written: the cases expecting no row
        // return it too.
        EXPECT_TRUE(Generar(c.modo));
        EXPECT_EQ(Nuevas(), c.esperado);
    }
    EXPECT_EQ(Mostrados(), "");
}

TEST_P(PartePorDefecto, KeyTimesAndTheOperatorsRate)
{
    // The operation's rate (30) and the operator's (18) differ so that a mix-up between the two
    // columns would show.
    Op({.cantidad = 10, .ejecucion = 0.5, .tarifa = 30});
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (5, 'Ana', 18)");
    ParametroProduccion("AsignarTiempoOperarioAuto", "SI");
    EXPECT_TRUE(Generar("Finalizar Operacion con Datos Standard"));
    // Execution is 10 × 0.5 = 5 hours, and with the parameter on the operator's time takes the
    // same 5.
    EXPECT_EQ(Nuevas(), "5,1,10,0,5,3,18,5");
    // Whole seconds of the times of day; the operation's centre, rate and counted pieces.
    EXPECT_EQ(Filas("SELECT CodigoProceso, Tarifa, PiezasContables, CodigoComponente, NumeroOperacion FROM PARTE"),
              "C1,30,SI,P,10");
    EXPECT_EQ(Leer("SELECT Hora FROM PARTE").toDateTime(), Hora(10, 30, 15));
    EXPECT_EQ(Leer("SELECT HoraFinal FROM PARTE").toDateTime(), Hora(11));
    // Posted: its voucher is there.
    EXPECT_EQ(Cuenta("BONO"), 1);
    // A second standard finish adds nothing planned.
    EXPECT_TRUE(Generar("Finalizar Operacion con Datos Standard"));
    // All 10 pieces are recorded by now, so the second part has 10 - 10 = 0 pieces and no time,
    // yet still carries grade 3 and the operator's rate.
    EXPECT_EQ(Nuevas(), "5,1,10,0,5,3,18,5;5,2,0,0,0,3,18,0");
}

TEST_P(PartePorDefecto, ANumberAnotherWorkstationTookGivesTheNext)
{
    Op({});
    // Grade "0" does not count as a start; with "1" the operation would be taken as started and
    // nothing would be written.
    P({.numero = 4, .grado = "0"});
    NumeroTomado(5);
    EXPECT_TRUE(Generar("Iniciar Operacion"));
    // Number 5 follows the existing 4 and is refused, so 6 is used. The row the trigger wrote
    // under 5 is not expected either, as it falls with the refused insert.
    EXPECT_EQ(Filas("SELECT NumeroParte FROM PARTE WHERE Fecha = ?", {Dia(3)}), "6");
}

TEST_P(PartePorDefecto, ARefusedPostingLeavesNoPart)
{
    Op({});
    // The part is inserted before its voucher, so refusing the voucher tests that a part already
    // written is removed again.
    Averia("BONO", "INSERT");
    EXPECT_FALSE(Generar("Iniciar Operacion"));
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_EQ(Mostrados(), "¡Generación incorrecta del parte de trabajo!");
    QuitarAveria("BONO", "INSERT");
    // A refused insert alike, and in the caller's transaction the rest of its work stands.
    Averia("PARTE", "INSERT");
    {
        TTransaccion t(sesion->Database);
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (9, 'Luis')");
        EXPECT_FALSE(produccion->GenerarPartePorDefecto(5, 1, 10, Dia(3), Hora(8), Dia(3), Hora(8), "Iniciar Operacion"));
        // On PostgreSQL a failed statement blocks its transaction until a rollback to a savepoint,
        // so this commit succeeds only if the refused insert was contained.
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_EQ(Cuenta("OPERARIO"), 1);
}

// Adds nothing to the base; it gives the PERT tests a suite name of their own to be instantiated
// under.
class ValidacionPERT : public OrdenesTest
{
};

TEST_P(ValidacionPERT, ConditionsAndTheirWarnings)
{
    struct Caso {
        const char* pert;
        int secuencia;
        bool ok;
        const char* avisos;
    };
    // Operation 10 at grade "2"; 20 without parts; 30 the one checked.
    Op({.secuencia = 10, .operacion = 10, .pert = "Ant:3"});
    Op({.secuencia = 20, .operacion = 20});
    Op({.secuencia = 30, .operacion = 30});
    // Same operation number and a lower sequence, but another component. Conditions must look
    // within the component: otherwise sequence 10 would have a previous operation, and "10:2"
    // could be read from this row, which has no parts.
    Op({.secuencia = 5, .componente = "S", .operacion = 10});
    P({.secuencia = 10, .grado = "2"});
    // A condition is an operation and the least grade it must have reached: 1 started, 2 advanced,
    // 3 finished. Unmet conditions add up, so "10:3,20:1" gives two warnings. A wrongly defined
    // one ends the check: "99:1,20:1" warns once although 20 has not started. "Sig" asks nothing
    // of the operation being checked.
    const Caso casos[] = {
        {"", 30, true, ""},
        {"Sig:3", 30, true, ""},
        {"Ant:3", 10, true, ""}, // the first operation
        {"Ant:2,10:2,Sig:3", 30, false, "¡La operación Anterior debe estar previamente adelantada!"},
        {"10:3,20:1", 30, false,
         "¡La operación 10 debe estar previamente terminada!|¡La operación 20 debe estar previamente iniciada!"},
        {"10:4", 30, false, "¡La operación PERT 10 no está correctamente definida"},
        {"Ant:4", 20, false, "¡La operación PERT Anterior no está correctamente definida"},
        {"99:1,20:1", 30, false, "¡La operación PERT no está correctamente definida"},
        {"10:2,,20:1", 30, true, ""}, // the list ends at an empty element
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pert);
        // The sink accumulates, so without this each case would also see the warnings of those
        // before it.
        sink.Clear();
        Ejecutar("UPDATE OORDEN SET OperacionPERT = ? WHERE NumeroSecuencia = ?", {c.pert, c.secuencia});
        EXPECT_EQ(produccion->ValidacionPERTOK(1, c.secuencia), c.ok);
        EXPECT_EQ(Mostrados(), c.avisos);
    }
    // The previous operation at "2" and operation 20 without parts: two warnings.
    sink.Clear();
    Ejecutar("UPDATE OORDEN SET OperacionPERT = 'Ant:3,20:1' WHERE NumeroSecuencia = 20");
    Ejecutar("UPDATE OORDEN SET OperacionPERT = 'Ant:3,20:1' WHERE NumeroSecuencia = 30");
    // Renumbered to 25 so that "20:1" no longer names the operation being checked but the row
    // inserted next, at sequence 15.
    Ejecutar("UPDATE OORDEN SET NumeroOperacion = 25 WHERE NumeroSecuencia = 20");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion) VALUES (1, 15, 'P', 20)");
    // This mode puts the order and sequence before each warning, here "1/20: ".
    EXPECT_FALSE(produccion->ValidacionPERTOK(1, 20, "InformarOFSecuencia"));
    EXPECT_EQ(Mostrados(), "1/20: ¡La operación Anterior debe estar previamente terminada!|1/20: ¡La operación 20 "
                           "debe estar previamente iniciada!");
    sink.Clear();
    // A sequence that does not exist fails with a warning of its own instead of passing for lack
    // of conditions.
    EXPECT_FALSE(produccion->ValidacionPERTOK(1, 77, "InformarOFSecuencia"));
    EXPECT_EQ(Mostrados(), "1/77: ¡No existe la OF/Secuencia!");
}

// The parts of purchase lines that buy an operation, through the links production installs.
class PartesLineaCompra : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Orden(120);
        Op({.orden = 120, .secuencia = 3, .tipo = "Externa"});
        Op({.orden = 120, .secuencia = 4, .operacion = 20, .tipo = "Externa"});
        // The registry is shared by the whole process, so the current links are kept for TearDown
        // to put back.
        m_guardados = EnlacesPedidoC();
        EnlacesPedidoC() = std::make_shared<TEnlacesPedidoC>();
        // The lambda captures this fixture and looks the module up at each call, so the links must
        // not be used after the fixture is gone.
        enlaces = std::make_shared<TEnlacesProduccionPedidoC>(EnlacesPedidoC(), [this] { return produccion.get(); });
    }
    void TearDown() override
    {
        EnlacesPedidoC() = m_guardados;
        OrdenesTest::TearDown();
    }
    bool Generar(int secuencia, int linea)
    {
        TTransaccion t(sesion->Database);
        QString error;
        const bool r = enlaces->GenerarParteLinea(120, secuencia, 7, linea, Dia(5), error);
        EXPECT_TRUE(r) << qPrintable(error);
        // Commits only after a success; a refusal has already been reported with the module's
        // error text.
        return r && t.Confirmar();
    }
    bool Eliminar(int secuencia, int linea)
    {
        TTransaccion t(sesion->Database);
        QString error;
        const bool r = enlaces->EliminarParteLinea(120, secuencia, 7, linea, error);
        EXPECT_TRUE(r) << qPrintable(error);
        return r && t.Confirmar();
    }
    QString Partes()
    {
        return Filas("SELECT CodigoOperario, NumeroSecuencia, GradoAvance, NumeroParte FROM PARTE WHERE NumeroOrden = "
                     "120 ORDER BY NumeroParte");
    }
    std::shared_ptr<TEnlacesProduccionPedidoC> enlaces;

private:
    std::shared_ptr<TEnlacesPedidoC> m_guardados;
};

TEST_P(PartesLineaCompra, ALinesPartGoesWithItAndNoOther)
{
    EXPECT_TRUE(Generar(3, 1));
    EXPECT_EQ(Partes(), "0,3,1,1");
    EXPECT_EQ(Filas("SELECT NumeroPedido, Linea, CodigoOperario, NumeroParte FROM PARTELPC"), "7,1,0,1");
    EXPECT_EQ(Leer("SELECT Fecha FROM PARTE").toDateTime(), Dia(5));
    // Another operator-0 part of the same day and grade, written by hand.
    P({.operario = 0, .fecha = Dia(5), .hora = Hora(7), .numero = 9, .orden = 120, .secuencia = 3, .grado = "1"});
    EXPECT_TRUE(Eliminar(3, 1));
    EXPECT_EQ(Partes(), "0,3,1,9");
    EXPECT_EQ(Cuenta("PARTELPC"), 0);
    // The line's operation changed: its part moves from the old one to the new one.
    Ejecutar("DELETE FROM PARTE");
    EXPECT_TRUE(Generar(3, 2));
    EXPECT_TRUE(Eliminar(3, 2));
    // With the old part and its link gone, the new one takes number 1 again.
    EXPECT_TRUE(Generar(4, 2));
    EXPECT_EQ(Partes(), "0,4,1,1");
    // Undoing a line that made no part (its operation had started) removes nothing.
    EXPECT_TRUE(Generar(4, 3));
    EXPECT_EQ(Cuenta("PARTELPC"), 1);
    EXPECT_TRUE(Eliminar(4, 3));
    EXPECT_EQ(Partes(), "0,4,1,1");
}

TEST_P(PartesLineaCompra, TheInstallerAnswersItsOwnGroupOnly)
{
    // Gives recognisable answers to questions outside the production group, to show that they
    // still reach the links installed earlier.
    struct Previos : TEnlacesPedidoC {
        bool GenerarInformesInspeccion() override { return true; }
        QString TablaDestino(int) override { return "DESTINO"; }
    };
    EnlacesPedidoC() = std::make_shared<Previos>();
    TEnlacesProduccionPedidoC::Instalar();
    // A second installation must keep those earlier answers reachable, which the expectations
    // below check.
    TEnlacesProduccionPedidoC::Instalar();
    auto instalados = std::dynamic_pointer_cast<TEnlacesProduccionPedidoC>(EnlacesPedidoC());
    ASSERT_TRUE(instalados);
    EXPECT_TRUE(instalados->GenerarInformesInspeccion());
    EXPECT_EQ(instalados->TablaDestino(1), "DESTINO");
    // The purchasing module's default answer writes the operation's part with the real module.
    TProduccionComprasProduccion compras([this] { return produccion.get(); });
    QString error;
    {
        TTransaccion t(sesion->Database);
        EXPECT_TRUE(compras.GenerarPartePorDefecto(0, 120, 3, QDateTime(QDate(2026, 3, 6), QTime(9, 15)),
                                                   QDateTime(QDate(2026, 3, 6), QTime(9, 15)), "Iniciar Operacion",
                                                   error));
    }
    EXPECT_EQ(Partes(), "0,3,1,1");
    // The module received a full date and time, while the stored Hora must equal a time given
    // without a day.
    EXPECT_EQ(Leer("SELECT Hora FROM PARTE").toDateTime(), Hora(9, 15));
}

} // namespace

// GoogleTest runs a parameterised suite only once it is instantiated, so a new suite in this file
// needs its own line here.
INSTANTIATE_FOR_ENGINES(PartePorDefecto);
INSTANTIATE_FOR_ENGINES(ValidacionPERT);
INSTANTIATE_FOR_ENGINES(PartesLineaCompra);

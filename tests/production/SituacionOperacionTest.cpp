// The status of an order's operations from their work parts: figures, previous and next
// operations, first and last.
#include "ProduccionFixture.h"

namespace
{

// Order 1 makes P from the sub-assembly S: S at sequences 50, 60 and 70 (operations 10, 20, 30),
// P at 30 and 40 (operations 10, 20); the order's final operation is 40, not S's 70.
class SituacionOperacion : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Orden(1);
        Operacion(1, 30, "P", 10);
        Operacion(1, 40, "P", 20);
        Operacion(1, 50, "S", 10);
        Operacion(1, 60, "S", 20);
        Operacion(1, 70, "S", 30);
        Parte({.secuencia = 40, .operacion = 20, .fecha = Dia(1), .terminada = 5, .defectuosas = 1,
               .recuperable = 0.5, .preparacion = 1, .ejecucion = 2, .operario = 3, .tarifa = 10,
               .tarifaOperario = 20, .importe = 4});
        // Its pieces are counted by an inspection report: times and costs only, no machine time.
        Parte({.secuencia = 40, .operacion = 20, .fecha = Dia(3), .terminada = 7, .defectuosas = 2,
               .preparacion = 0.5, .ejecucion = 1, .operario = 1, .tarifa = 10, .tarifaOperario = 20,
               .importe = 6, .grado = "3", .contables = "NO", .informe = 5});
        Parte({.secuencia = 30, .operacion = 10, .terminada = 2, .grado = "3"});
        Parte({.secuencia = 60, .componente = "S", .operacion = 20, .terminada = 1, .grado = "1"});
        Parte({.secuencia = 70, .componente = "S", .operacion = 30, .terminada = 9, .grado = "0"});
    }
};

TEST_P(SituacionOperacion, FiguresInTheOrderAsked)
{
    const QString todos = "CantidadTerminadaParte;CantidadDefectuosasParte;CantidadRecuperable;TiempoPreparacion;"
                          "TiempoEjecucion;TiempoOperario;CostePreparacion;CosteEjecucion;CosteOperario;GradoAvance;"
                          "FechaFinalizacion";
    const QString todas = "5|1|0.5|1.5|3|4|15|30|80|'3'|2026-03-03";
    const struct {
        int orden, secuencia;
        QString campos;
        QDateTime fecha;
        QString esperado;
    } casos[] = {
        {1, 40, "Nada;CantidadTerminada", {}, "-|5"},
        {1, 40, todos, {}, todas},
        {1, 0, todos, {}, todas}, // the final operation of the order's own article
        {1, 40, "CantidadTerminada;TiempoEjecucion;GradoAvance;FechaFinalizacion", Dia(2), "5|2|'2'|2026-03-01"},
        {1, 40, "CantidadTerminada;Nada", {}, "5"},
        {1, 40, "CantidadTerminada;;TiempoEjecucion", {}, "5"},
        {1, 40, "Nada", {}, "-"},
        {1, 40, "", {}, "-"},
        {0, 40, "CantidadTerminada", {}, "-"},
        {1, 50, "CantidadTerminada;CosteEjecucion;GradoAvance;FechaFinalizacion", {}, "0|0|''|1899-12-30"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1/%2 %3").arg(c.orden).arg(c.secuencia).arg(c.campos)));
        EXPECT_EQ(Texto(produccion->SituacionOperacionVar(c.orden, c.secuencia, c.campos, c.fecha)), c.esperado);
    }
    EXPECT_EQ(produccion->GradoAvanceOperacion(1, 40), "3");
    EXPECT_EQ(produccion->GradoAvanceOperacion(1, 50), "0");
    EXPECT_EQ(produccion->GradoAvanceOperacion(0, 40), "0");
}

TEST_P(SituacionOperacion, PendingReceiptAloneReadsNoPart)
{
    // A purchase line subcontracting operation 40: 8 ordered, 3 received.
    LineaCompra(1, 1, "OF:1/40", 8);
    Recepcion(1, 1, 1, 1, 3);
    EXPECT_EQ(Texto(produccion->SituacionOperacionVar(1, 40, "Nada;CantidadPendienteRecibir;TiempoOperario")),
              "-|5|4");
    const qint64 soloPendiente = Sentencias([&] {
        EXPECT_EQ(Texto(produccion->SituacionOperacionVar(1, 40, "CantidadPendienteRecibir")), "5");
    });
    EXPECT_EQ(soloPendiente, Sentencias([&] { almacen->CantidadPteRecibir("OF:1/40"); }));
    EXPECT_FALSE(Empresa().LastStatement().contains("PARTE"));
}

TEST_P(SituacionOperacion, PreviousNextFirstAndLast)
{
    const QString campos = "CantidadTerminada";
    const struct {
        int secuencia;
        QString anterior, siguiente;
        bool primera, ultima;
    } casos[] = {
        {30, "none", "5", true, false},   // next progressed operation of P: 40
        {40, "2", "5", false, true},      // the last of P: the final operation itself
        {50, "none", "1", true, false},   // S's next with a part past grade 0: 60
        {60, "0", "5", false, false},     // 70 has only a grade-0 part: the order's final operation
        {70, "1", "5", false, true},      // a sub-assembly's last: the final operation
        {99, "none", "none", true, true}, // a sequence that does not exist
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.secuencia);
        EXPECT_EQ(Texto(produccion->SituacionOperacionAnteriorVar(1, c.secuencia, campos)), c.anterior);
        EXPECT_EQ(Texto(produccion->SituacionOperacionSiguienteVar(1, c.secuencia, campos)), c.siguiente);
        EXPECT_EQ(produccion->EsPrimeraOperacion(1, c.secuencia), c.primera);
        EXPECT_EQ(produccion->EsUltimaOperacion(1, c.secuencia), c.ultima);
    }
    // The date limit passes to the next operation's figures.
    EXPECT_EQ(Texto(produccion->SituacionOperacionSiguienteVar(1, 30, "GradoAvance", Dia(2))), "'2'");
    EXPECT_EQ(Texto(produccion->SituacionOperacionAnteriorVar(0, 40, campos)), "none");
    EXPECT_EQ(Texto(produccion->SituacionOperacionSiguienteVar(0, 40, campos)), "none");
    EXPECT_FALSE(produccion->EsPrimeraOperacion(0, 30));
    EXPECT_FALSE(produccion->EsUltimaOperacion(0, 40));
}

INSTANTIATE_FOR_ENGINES(SituacionOperacion);

} // namespace

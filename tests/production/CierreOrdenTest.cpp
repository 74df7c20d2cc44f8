// Closing and reopening manufacturing orders with their direct-cost entries, finishing every
// operation of an order's tree, and re-valuing its manufactured components' entries.
#include "OrdenesFixture.h"

namespace
{

class CierreOrden : public OrdenesTest
{
protected:
    bool Cerrar(const QString& modo = "Sin Preguntar", const QDateTime& fecha = {}, int orden = 1)
    {
        TTransaccion t(sesion->Database);
        const bool r = produccion->CerrarOrden(orden, 5, fecha, modo);
        return t.Confirmar() && r;
    }
    bool Reabrir(int orden = 1)
    {
        TTransaccion t(sesion->Database);
        const bool r = produccion->ReabrirOrden(orden);
        return t.Confirmar() && r;
    }
    // The order's state and closing day, its operations' and components' states.
    QString Estado()
    {
        const QVariant f = Leer("SELECT FechaFinal FROM ORDEN WHERE Numero = 1");
        return Leer("SELECT Situacion FROM ORDEN WHERE Numero = 1").toString() + "," +
               (f.isNull() || EsFechaVacia(f.toDateTime()) ? QString("-") : f.toDateTime().date().toString(Qt::ISODate)) +
               "|" +
               Filas("SELECT SituacionOrden FROM OORDEN ORDER BY NumeroSecuencia") + "|" +
               Filas("SELECT SituacionOrden FROM CORDEN ORDER BY NumeroSecuencia");
    }
    // The direct-cost entries: day, time, quantity, amount.
    QString Entradas()
    {
        const TSqlResult r = Empresa().Execute("SELECT Fecha, Hora, Cantidad, Importe FROM MOVIMTO WHERE "
                                               "TipoMovimiento = 'EOF' AND LineaDocumento = 0 ORDER BY Numero");
        QStringList t;
        for (const auto& f : r.rows)
            t << f[0].toDateTime().date().toString(Qt::ISODate) + " " + f[1].toDateTime().time().toString() + " " +
                     QString::number(f[2].toDouble()) + " " + QString::number(f[3].toDouble());
        return t.join(';');
    }
    void Costes(double uno, double dos)
    {
        Ejecutar("UPDATE ORDEN SET CostoDirecto1 = ?, CostoDirecto3 = ?, Situacion = 'Abierta' WHERE Numero = 1",
                 {uno, dos});
    }
};

TEST_P(CierreOrden, AlreadyClosedMissingAndDeclined)
{
    Op({});
    Comp(1, "P", 1, "M", 1);
    Ejecutar("UPDATE ORDEN SET Situacion = 'Cerrada' WHERE Numero = 1");
    EXPECT_TRUE(Cerrar(""));
    EXPECT_EQ(Cuenta("PARTE"), 0);
    EXPECT_FALSE(Cerrar("", {}, 99));
    // The last operation unfinished: the question, "NO" (the default) keeps the order open.
    Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta' WHERE Numero = 1");
    EXPECT_TRUE(Cerrar(""));
    EXPECT_EQ(Mostrados("C"), "¡La última operación no está terminada!. ¿Desea cerrar la Orden en cualquier caso?");
    EXPECT_EQ(Estado(), "Abierta,-||");
    EXPECT_EQ(Cuenta("PARTE"), 0);
    // Answered "SI": closed, its operation finished by a default part of the operator.
    sink.Clear();
    sink.Script({"SI"});
    P({.fecha = Dia(4), .grado = "1"});
    EXPECT_TRUE(Cerrar(""));
    EXPECT_EQ(Estado(), "Cerrada,2026-03-04|Cerrada|Cerrada");
    EXPECT_EQ(Filas("SELECT CodigoOperario, GradoAvance FROM PARTE ORDER BY NumeroParte"), "1,1;5,3");
    // "Sin Preguntar" asks nothing.
    sink.Clear();
    Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta' WHERE Numero = 1");
    Ejecutar("DELETE FROM PARTE");
    EXPECT_TRUE(Cerrar("Sin Preguntar"));
    EXPECT_EQ(Mostrados("C"), "");
}

TEST_P(CierreOrden, TheClosingDate)
{
    Op({});
    Reloj::FijarHoy(QDate(2026, 5, 20));
    EXPECT_TRUE(Cerrar());
    // Without parts: today (the default part of the closing is dated alike).
    EXPECT_EQ(Estado(), "Cerrada,2026-05-20|Cerrada|");
    Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta'");
    Ejecutar("DELETE FROM PARTE");
    P({.fecha = Dia(2), .grado = "3"});
    P({.fecha = Dia(9), .hora = Hora(7), .grado = "3"});
    EXPECT_TRUE(Cerrar());
    EXPECT_EQ(Estado(), "Cerrada,2026-03-09|Cerrada|");
    Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta'");
    EXPECT_TRUE(Cerrar("Sin Preguntar", Dia(15)));
    EXPECT_EQ(Estado(), "Cerrada,2026-03-15|Cerrada|");
}

TEST_P(CierreOrden, DirectCostsEnterOneSecondAfterTheLastEntry)
{
    Op({});
    P({.grado = "3"});
    Mov(1, "P", "EOF", 4, 40, 1, 10, Dia(2));
    Mov(2, "P", "EOF", 4, 40, 1, 10, Dia(1));
    Mov(3, "P", "EOF", 4, 40, 2, 10, Dia(8)); // another order's
    Ejecutar("UPDATE MOVIMTO SET Hora = ? WHERE Numero = 1", {Hora(23, 59, 59)});
    struct Caso {
        const char* modo;
        double uno, dos;
        const char* entradas;
    };
    const Caso casos[] = {
        {"Sin Preguntar", 10.126, 5, ""},
        {"Sin Preguntar,Imputar Costes Directos", 0, 0, ""},
        {"Sin Preguntar,Imputar Costes Directos", 10.126, 5, "2026-03-03 00:00:00 0 15.13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        Costes(c.uno, c.dos);
        EXPECT_TRUE(Cerrar(c.modo));
        EXPECT_EQ(Entradas(), c.entradas);
    }
    EXPECT_EQ(Mostrados(), "");
}

// A step that fails undoes the whole closing: no default part, no marks, no entry.
TEST_P(CierreOrden, AFaultAtAnyStepLeavesTheOrderOpen)
{
    Op({});
    Comp(1, "P", 1, "M", 1);
    Costes(10, 0);
    struct Caso {
        const char* tabla;
        const char* evento;
        const char* condicion;
        const char* aviso;
    };
    const Caso casos[] = {
        {"PARTE", "INSERT", "1 = 1", "¡Generación incorrecta del parte de trabajo!"},
        {"ORDEN", "UPDATE", "1 = 1", "¡La OF no ha sido cerrada!"},
        {"MOVIMTO", "INSERT", "NEW.LineaDocumento = 0",
         "¡Se ha producido un error asignando los costes directos! (OF: 1). Motivo: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        sink.Clear();
        Averia(c.tabla, c.evento, c.condicion);
        EXPECT_FALSE(Cerrar("Sin Preguntar,Imputar Costes Directos"));
        QuitarAveria(c.tabla, c.evento);
        EXPECT_TRUE(Mostrados().startsWith(QString::fromUtf8(c.aviso))) << qPrintable(Mostrados());
        EXPECT_EQ(Estado(), "Abierta,-||");
        EXPECT_EQ(Cuenta("PARTE"), 0);
        EXPECT_EQ(Cuenta("MOVIMTO"), 0);
    }
    // The operations' and components' marks warn and the closing goes on.
    sink.Clear();
    Averia("CORDEN", "UPDATE");
    EXPECT_TRUE(Cerrar("Sin Preguntar"));
    QuitarAveria("CORDEN", "UPDATE");
    EXPECT_EQ(Mostrados(), "¡El componente de la OF no ha sido cerrado!");
    EXPECT_TRUE(Estado().startsWith("Cerrada,")) << qPrintable(Estado());
}

TEST_P(CierreOrden, ReopeningRemovesEveryDirectCostEntry)
{
    Op({});
    P({.grado = "3"});
    Mov(1, "P", "EOF", 4, 40, 1, 10);
    Costes(10, 0);
    EXPECT_TRUE(Cerrar("Sin Preguntar,Imputar Costes Directos"));
    EXPECT_TRUE(Reabrir());
    EXPECT_EQ(Estado(), "Abierta,2026-03-02|Abierta|");
    EXPECT_EQ(Entradas(), "");
    // Two closings' entries go together; the finished pieces' entry stays.
    EXPECT_TRUE(Cerrar("Sin Preguntar,Imputar Costes Directos"));
    Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta'");
    EXPECT_TRUE(Cerrar("Sin Preguntar,Imputar Costes Directos"));
    EXPECT_EQ(Cuenta("MOVIMTO", "LineaDocumento = 0"), 2);
    // A deletion the stock refuses keeps the order closed, with its entries.
    Averia("MOVIMTO", "DELETE");
    EXPECT_FALSE(Reabrir());
    QuitarAveria("MOVIMTO", "DELETE");
    EXPECT_EQ(Mostrados(), "¡La OF no ha sido reabierta!");
    EXPECT_TRUE(Estado().startsWith("Cerrada,")) << qPrintable(Estado());
    EXPECT_EQ(Cuenta("MOVIMTO", "LineaDocumento = 0"), 2);
    EXPECT_TRUE(Reabrir());
    EXPECT_EQ(Cuenta("MOVIMTO"), 1);
    // Without direct costs the movements stay; an open order is left alone.
    Mov(5, "P", "EOF", 0, 7, 1, 0);
    Ejecutar("UPDATE ORDEN SET Situacion = 'Cerrada', CostoDirecto1 = 0");
    EXPECT_TRUE(Reabrir());
    EXPECT_EQ(Cuenta("MOVIMTO"), 2);
    EXPECT_TRUE(Reabrir());
    EXPECT_EQ(Estado(), "Abierta,2026-03-02|Abierta|");
}

TEST_P(CierreOrden, OperationsCloseDeepestFirst)
{
    // P is made of S, S of T; each component's operations in the order.
    Comp(1, "P", 1, "S", 1, 10);
    Comp(1, "S", 2, "T", 1, 30);
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    Op({.secuencia = 30, .componente = "S", .operacion = 10});
    Op({.secuencia = 40, .componente = "S", .operacion = 20});
    Op({.secuencia = 50, .componente = "T", .operacion = 10});
    P({.secuencia = 40, .grado = "3"});
    {
        TTransaccion t(sesion->Database);
        EXPECT_TRUE(produccion->CerrarOperaciones(1, 5, Dia(6), "Finalizar Operacion"));
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Filas("SELECT NumeroSecuencia FROM PARTE WHERE CodigoOperario = 5 ORDER BY NumeroParte"), "50;30;10;20");
    // A part that fails undoes the ones before it.
    Ejecutar("DELETE FROM PARTE WHERE CodigoOperario = 5");
    Averia("PARTE", "INSERT", "NEW.NumeroSecuencia = 10");
    {
        TTransaccion t(sesion->Database);
        EXPECT_FALSE(produccion->CerrarOperaciones(1, 5, Dia(6), "Finalizar Operacion"));
        EXPECT_FALSE(t.Confirmar());
    }
    EXPECT_EQ(Cuenta("PARTE"), 1);
}

TEST_P(CierreOrden, RecalculatingAnOrderWithoutComponents)
{
    Op({.ejecucion = 1, .tarifa = 10});
    P({.terminada = 2, .ejecucion = 2, .tarifa = 10, .grado = "3"});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = 10");
    Mov(1, "P", "EOF", 2, 99, 1, 10);
    produccion->RecalcularCosteOrden(1);
    EXPECT_EQ(Filas("SELECT Importe FROM MOVIMTO"), "99");
    // With a component the article's entries are re-priced at their unit cost.
    Comp(1, "P", 1, "M", 0);
    produccion->RecalcularCosteOrden(1);
    const double unitario = produccion->CalculaPrecioCosteUnitario(1, 10).ADouble();
    EXPECT_NE(unitario, 0);
    EXPECT_EQ(Filas("SELECT Importe FROM MOVIMTO"), QString::number(2 * unitario));
    EXPECT_EQ(Mostrados(), "");
}

} // namespace

INSTANTIATE_FOR_ENGINES(CierreOrden);

// Work in progress of an article and the cover of new orders' sub-assemblies with their stock.
#include "OrdenesFixture.h"

namespace
{

class InventarioProceso : public OrdenesTest
{
protected:
    // An order of P through operations 10 and 20: 10 finished `hechas`, 20 finished `siguientes`
    // and rejected `defectuosas`. Operation 10 plans one hour of rate 10 for its 10 pieces (a
    // unit cost of 1), and its part cost 30 (a real unit cost of 30 / hechas).
    void OrdenEnCurso(int orden, const QString& situacion, double hechas, double siguientes, double defectuosas)
    {
        if (orden != 1)
            Orden(orden);
        Op({.orden = orden, .secuencia = 10, .operacion = 10, .cantidad = 10, .ejecucion = 0.1, .tarifa = 10});
        Op({.orden = orden, .secuencia = 20, .operacion = 20, .cantidad = 10});
        Ejecutar("UPDATE OORDEN SET SituacionOrden = ? WHERE NumeroOrden = ?", {situacion, orden});
        P({.operario = orden, .orden = orden, .secuencia = 10, .terminada = hechas, .ejecucion = 3, .tarifa = 10});
        P({.operario = orden, .hora = Hora(9), .orden = orden, .secuencia = 20, .terminada = siguientes,
           .defectuosas = defectuosas});
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = NumeroSecuencia");
    }
    double Valor(const QString& opciones, const QDateTime& fecha = Dia(30))
    {
        return produccion->GetInventarioPCArticulo("P", fecha, opciones);
    }
};

TEST_P(InventarioProceso, PiecesBetweenOperations)
{
    OrdenEnCurso(1, "Abierta", 100, 60, 5);
    EXPECT_DOUBLE_EQ(Valor(""), 40);
    EXPECT_DOUBLE_EQ(Valor("IncluirDefectuosas=SI"), 35);
    // At the real unit cost up to the date: 30 for the 100 pieces.
    const double real = produccion->CalculaPrecioCosteUnitario(1, 10, Dia(30)).ADouble();
    EXPECT_NE(real, 1);
    EXPECT_DOUBLE_EQ(Valor("TipoValoracion=CosteReal"), 40 * real);
    // Before the parts' day nothing is in progress; a part that does not count is no progress.
    EXPECT_DOUBLE_EQ(Valor("", Dia(1)), 0);
    Ejecutar("UPDATE PARTE SET PiezasContables = 'NO' WHERE NumeroSecuencia = 20");
    EXPECT_DOUBLE_EQ(Valor(""), 100);
    EXPECT_DOUBLE_EQ(produccion->GetInventarioPCArticulo("X", Dia(30), ""), 0);
}

TEST_P(InventarioProceso, TheLastOperationNeverCounts)
{
    OrdenEnCurso(1, "Abierta", 100, 60, 0);
    // Operation 20 finished more than 10: its pieces went to stock, not to a next operation.
    Ejecutar("UPDATE PARTE SET CantidadTerminada = 500 WHERE NumeroSecuencia = 20");
    EXPECT_DOUBLE_EQ(Valor(""), 0);
}

// P made as a sub-assembly of Q: with no later operation of P in progress, the pieces are
// taken by the order's final operation, Q's last.
TEST_P(InventarioProceso, ASubAssemblysPiecesGoToTheOrdersFinalOperation)
{
    Orden(3, "Q");
    Op({.orden = 3, .secuencia = 10, .operacion = 10, .cantidad = 10, .ejecucion = 0.1, .tarifa = 10});
    Op({.orden = 3, .secuencia = 20, .operacion = 20});
    Op({.orden = 3, .secuencia = 30, .componente = "Q", .operacion = 10});
    Op({.orden = 3, .secuencia = 40, .componente = "Q", .operacion = 20});
    P({.orden = 3, .secuencia = 10, .terminada = 100});
    P({.hora = Hora(9), .orden = 3, .secuencia = 40, .terminada = 30});
    P({.hora = Hora(10), .orden = 3, .secuencia = 30, .terminada = 90});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P' WHERE NumeroSecuencia < 30");
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'Q' WHERE NumeroSecuencia >= 30");
    EXPECT_DOUBLE_EQ(Valor(""), 70);
}

TEST_P(InventarioProceso, OrdersByStateAndNumber)
{
    OrdenEnCurso(1, "Abierta", 100, 60, 0);
    OrdenEnCurso(2, "Cerrada", 50, 40, 0);
    struct Caso {
        const char* opciones;
        double valor;
    };
    const Caso casos[] = {
        {"", 50},
        {"Situacion=Abierta", 40},
        {"Situacion=Cerrada", 10},
        {"Situacion=Abierta,Cerrada", 50},
        {"Situacion=Reservada", 50}, // neither named: no filter
        {"NumerosOF=2", 10},
        {"NumerosOF=1,2", 50},
        {"NumerosOF=2x,7", 10},
        {"NumerosOF=x", 0},
        {"Situacion=Abierta\r\nNumerosOF=2", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        EXPECT_DOUBLE_EQ(Valor(c.opciones), c.valor);
    }
}

// The unit costs of the operations holding pieces are read for all orders at once: each order
// keeps its own, as one read alone gives it, and an operation or order that does not exist
// costs nothing.
TEST_P(InventarioProceso, EachOrderKeepsItsOwnUnitCost)
{
    OrdenEnCurso(1, "Abierta", 100, 60, 0);
    OrdenEnCurso(2, "Abierta", 50, 40, 0);
    const QList<std::pair<int, int>> operaciones{{1, 10}, {2, 10}, {1, 20}, {2, 30}, {9, 10}, {0, 10}};
    const auto reales = produccion->CalculaPreciosCosteUnitario(operaciones, Dia(30));
    const auto teoricos = produccion->CalculaPreciosCosteUnitarioTeorico(operaciones);
    for (const auto& [orden, secuencia] : operaciones) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(orden).arg(secuencia).toStdString());
        EXPECT_EQ(reales.value({orden, secuencia}).Unitario,
                  produccion->CalculaPrecioCosteUnitario(orden, secuencia, Dia(30)));
        EXPECT_EQ(teoricos.value({orden, secuencia}).Unitario,
                  produccion->CalculaPrecioCosteUnitarioTeorico(orden, secuencia));
    }
    const double real1 = produccion->CalculaPrecioCosteUnitario(1, 10, Dia(30)).ADouble();
    const double real2 = produccion->CalculaPrecioCosteUnitario(2, 10, Dia(30)).ADouble();
    EXPECT_NE(real1, real2);
    EXPECT_DOUBLE_EQ(Valor("TipoValoracion=CosteReal"), 40 * real1 + 10 * real2);
    EXPECT_DOUBLE_EQ(Valor(""), 50);
}

class OptimizacionComponentes : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"S", "T", "M"})
            Articulo(QString::fromLatin1(a));
    }
    // An order of `cantidad` P made of 2 S a unit; S made of 3 T, T of 1 M (bought).
    void OrdenConSubconjuntos(int orden, double cantidad)
    {
        if (orden != 1)
            Orden(orden);
        Ejecutar("UPDATE ORDEN SET Cantidad = ? WHERE Numero = ?", {cantidad, orden});
        Comp(orden, "P", 1, "S", 2);
        Comp(orden, "S", 2, "T", 3);
        Comp(orden, "T", 3, "M", 1);
        Op({.orden = orden, .secuencia = 10, .componente = "T", .cantidad = 6 * cantidad});
        Op({.orden = orden, .secuencia = 20, .componente = "S", .cantidad = 2 * cantidad});
        Op({.orden = orden, .secuencia = 30, .componente = "S", .operacion = 20, .cantidad = 2 * cantidad});
        Op({.orden = orden, .secuencia = 40, .cantidad = cantidad});
    }
    void Existencias(const QString& articulo, double cantidad)
    {
        Insertar({.articulo = articulo, .cantidad = cantidad});
    }
    void Optimizar(const QString& lista)
    {
        TTransaccion t(sesion->Database);
        produccion->OptimizarComponentesOF(lista, "Stock");
        EXPECT_TRUE(t.Confirmar());
    }
    // Quantity and reserved quantity of the operations, by order and sequence.
    QString Operaciones()
    {
        return Filas("SELECT NumeroOrden, NumeroSecuencia, Cantidad, CantidadReservada FROM OORDEN ORDER BY "
                     "NumeroOrden, NumeroSecuencia");
    }
};

TEST_P(OptimizacionComponentes, ASubAssemblyInStockCoversItsOwnComponents)
{
    OrdenConSubconjuntos(1, 10);
    Existencias("S", 8);
    Existencias("M", 1000); // a bought material is never changed
    Optimizar("1");
    // S drops by 8 and reserves 8; T is covered by 8 × 3 and takes nothing of its own.
    EXPECT_EQ(Operaciones(), "1,10,36,0;1,20,12,8;1,30,12,8;1,40,10,0");
}

TEST_P(OptimizacionComponentes, OrdersShareTheAvailabilityInListOrder)
{
    OrdenConSubconjuntos(1, 10);
    OrdenConSubconjuntos(2, 10);
    Existencias("S", 25);
    Existencias("T", 4);
    // The list ends at its first element that is not a non-zero number.
    Optimizar("2,1,0,1");
    EXPECT_EQ(Operaciones(), "1,10,41,4;1,20,15,5;1,30,15,5;1,40,10,0;2,10,0,0;2,20,0,20;2,30,0,20;2,40,10,0");
}

TEST_P(OptimizacionComponentes, AnOperationBelowTheCoverDropsToZero)
{
    OrdenConSubconjuntos(1, 10);
    Ejecutar("UPDATE OORDEN SET Cantidad = 5 WHERE NumeroSecuencia = 20");
    Existencias("S", 8);
    // A row the database refuses is warned and passed over; the others are saved.
    Averia("OORDEN", "UPDATE", "NEW.NumeroSecuencia = 30");
    Optimizar("1");
    QuitarAveria("OORDEN", "UPDATE");
    EXPECT_EQ(Mostrados(), "¡No ha sido posible grabar el registro de Operaciones de la Orden!");
    EXPECT_EQ(Operaciones(), "1,10,36,0;1,20,0,8;1,30,20,0;1,40,10,0");
}

} // namespace

INSTANTIATE_FOR_ENGINES(InventarioProceso);
INSTANTIATE_FOR_ENGINES(OptimizacionComponentes);

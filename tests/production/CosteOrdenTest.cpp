// Unit costs of order operations, an order's costs by bucket and the re-pricing of its entries,
// against figures worked by hand.
#include "PosteoFixture.h"

namespace
{

class CosteOrden : public PosteoTest
{
protected:
    static double D(const TImporte& i) { return i.ADouble(); }
    // A component's average price, from one purchase.
    void Medio(const QString& articulo, double precio)
    {
        Articulo(articulo);
        Insertar({.articulo = articulo, .fecha = Dia(1, 1), .cantidad = 100, .precio = precio});
    }
};

// Component P made in three operations, the third for 80 pieces; its materials M (2 a piece at
// 3) at the first and waste W (0.5 a piece at 2) at the second.
TEST_P(CosteOrden, TheoreticalUnitCostChargesEarlierOperationsForTheTargetQuantity)
{
    Medio("M", 3);
    Medio("W", 2);
    Orden(1);
    Comp(1, "P", 1, "M", 2, 10);
    Comp(1, "P", 2, "W", 0.5, 20, "Desperdicio");
    struct Caso {
        const char* nombre;
        const char* desperdicio;
        double ejecucionTercera;
        double internos, externos, materiales;
    };
    // 30 × (0.01 × 80 + 1) / 80 = 0.675; 2 × 80 / 80 = 2 (factor 0 → 1); 20 × (80 / 40 + 0.5) / 80
    // = 0.625; materials 2 × 3 = 6, less 0.5 × 2 with waste counted.
    const Caso casos[] = {
        {"without waste", "NO", 40, 1.3, 2, 6},
        {"with waste", "SI", 40, 1.3, 2, 5},
        {"P/Hora without time: not even its preparation", "NO", 0, 0.675, 2, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM OORDEN");
        Op({.secuencia = 10, .operacion = 10, .cantidad = 100, .preparacion = 1, .ejecucion = 0.01, .tarifa = 30});
        Op({.secuencia = 20, .operacion = 20, .tipo = "Externa", .cantidad = 90, .tarifa = 2, .factor = 0});
        Op({.secuencia = 30, .operacion = 30, .unidad = "P/Hora", .cantidad = 80, .preparacion = 0.5,
            .ejecucion = c.ejecucionTercera, .tarifa = 20});
        ParametroProduccion("IncluirDesperdicioEnCoste", c.desperdicio);
        TDesgloseCoste d;
        const TImporte total = produccion->CalculaPrecioCosteUnitarioDesglosadoTeorico(1, 30, d);
        EXPECT_DOUBLE_EQ(D(d.TrabajosInternos), c.internos);
        EXPECT_DOUBLE_EQ(D(d.TrabajosExternos), c.externos);
        EXPECT_DOUBLE_EQ(D(d.Materiales), c.materiales);
        EXPECT_DOUBLE_EQ(D(total), c.internos + c.externos + c.materiales);
    }
    EXPECT_TRUE(produccion->CalculaPrecioCosteUnitarioTeorico(0, 30).EsCero());
    EXPECT_TRUE(produccion->CalculaPrecioCosteUnitarioTeorico(1, 99).EsCero());
}

// Operation 10 of P: an operator's part (30 × (1 + 2) + 1 × 10 = 100 for 50 pieces) and a
// material part valued by its movement (25); operation 20: a supplier's part of 60 for 40.
TEST_P(CosteOrden, RealUnitCostFromPartsUpToTheOperation)
{
    Articulo("M");
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 3 WHERE Codigo = 'M'");
    Orden(1);
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    Comp(1, "P", 1, "M", 0.2, 10);
    Mov(900, "M", "SOF", 10, 25, 1, 10);
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, Importe, "
             "NumeroMovimiento, NumeroOperacion, Fecha) VALUES (1, 'P', 1, 'M', 10, 0, 900, 10, ?)",
             {Dia(2)});
    const auto partes = [this](const QString& contables) {
        Ejecutar("DELETE FROM PARTE");
        P({.secuencia = 10, .terminada = 50, .preparacion = 1, .ejecucion = 2, .operarioTiempo = 1, .tarifa = 30,
           .tarifaOperario = 10});
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = 10");
        P({.operario = 0, .secuencia = 20, .terminada = 40, .importe = 60, .contables = contables});
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = 20 WHERE NumeroSecuencia = 20");
    };
    struct Caso {
        const char* nombre;
        const char* global;
        const char* calculo;
        const char* contables;
        double total;
    };
    const Caso casos[] = {
        {"per piece", "NO", "Medio", "SI", 2 + 0.5 + 1.5},
        {"global", "SI", "Medio", "SI", (100 + 60 + 25) / 40.0},
        {"global without counted pieces: undivided", "SI", "Medio", "NO", 185},
        {"standard-priced materials", "NO", "A Precio Standard", "SI", 2 + 0.6 + 1.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        partes(c.contables);
        ParametroProduccion("CalculoCosteUnGlobal", c.global);
        ParametroProduccion("TipoCalculoCostes", c.calculo);
        EXPECT_DOUBLE_EQ(D(produccion->CalculaPrecioCosteUnitario(1, 20)), c.total);
    }
    // Up to a date before the parts there is nothing to cost.
    ParametroProduccion("CalculoCosteUnGlobal", "NO");
    ParametroProduccion("TipoCalculoCostes", "Medio");
    EXPECT_TRUE(produccion->CalculaPrecioCosteUnitario(1, 20, Dia(1)).EsCero());
    // The first operation alone.
    EXPECT_DOUBLE_EQ(D(produccion->CalculaPrecioCosteUnitario(1, 10)), 2 + 0.5);
}

// Order 1 of P, which consumes the sub-assembly S made in the same order, material M and
// waste W; S consumes N.
TEST_P(CosteOrden, OrderCostsByBucket)
{
    Medio("M", 4);
    Medio("W", 10);
    Medio("N", 1);
    Articulo("S");
    Orden(1);
    Ejecutar("UPDATE ORDEN SET Fecha = ?, CostoDirecto1 = 5, CostoDirecto3 = 2.5", {Dia(1)});
    Op({.secuencia = 5, .componente = "S", .operacion = 10, .unidad = "P/Hora", .preparacion = 2, .tarifa = 10});
    Op({.secuencia = 10, .operacion = 10, .preparacion = 1, .ejecucion = 0.5, .tarifa = 20});
    Op({.secuencia = 20, .operacion = 20, .tipo = "Externa", .tarifa = 3});
    Comp(1, "P", 1, "S", 1, 10, "Conjunto");
    Comp(1, "P", 2, "M", 2, 10);
    Comp(1, "P", 3, "W", 0.1, 10, "Desperdicio");
    Comp(1, "S", 1, "N", 3, 10);
    int linea = 0;
    for (const auto& [componente, material, importe] :
         {std::tuple{"P", "S", 50.0}, {"P", "M", 20.0}, {"P", "W", 3.0}, {"S", "N", 12.0}})
        Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, Importe, "
                 "NumeroMovimiento, Fecha) VALUES (1, ?, ?, ?, 1, ?, 0, ?)",
                 {componente, ++linea, material, importe, Dia(2)});
    P({.secuencia = 10, .terminada = 10, .preparacion = 1, .ejecucion = 2, .operarioTiempo = 1, .tarifa = 20,
       .tarifaOperario = 10});
    P({.operario = 0, .secuencia = 20, .terminada = 10, .importe = 33});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P'");
    Mov(901, "P", "EDF", 1, 7, 1, 10, Dia(2));

    struct Caso {
        const char* componente;
        // preparation, execution, external, materials, defective, waste, direct, operator:
        // theoretical | real
        const char* esperado;
    };
    const Caso casos[] = {
        {"", "40,100,30,110,0,10,0,0|20,40,33,32,7,3,7.5,10"},
        {"P", "20,100,30,80,0,10,0,0|20,40,33,70,7,3,7.5,10"},
        {"S", "20,0,0,30,0,0,0,0|0,0,0,12,0,0,0,0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.componente);
        const TCostesOF k = produccion->CalculaCostesOF(1, c.componente);
        const auto texto = [](std::initializer_list<TImporte> v) {
            QStringList t;
            for (const TImporte& i : v)
                t << QString::number(i.ADouble());
            return t.join(',');
        };
        EXPECT_EQ(texto({k.TeoricoPreparacion, k.TeoricoEjecucion, k.TeoricoExterior, k.TeoricoMateriales,
                         k.TeoricoDefectuosas, k.TeoricoDesperdicio, k.TeoricoDirecto, k.TeoricoOperario}) +
                      "|" +
                      texto({k.RealPreparacion, k.RealEjecucion, k.RealExterior, k.RealMateriales, k.RealDefectuosas,
                             k.RealDesperdicio, k.RealDirecto, k.RealOperario}),
                  c.esperado);
    }
    const TCostesOF nada = produccion->CalculaCostesOF(7);
    EXPECT_TRUE(nada.TeoricoPreparacion.EsCero() && nada.RealDirecto.EsCero());
}

// Two entries of P from sequences 10 and 20, re-priced in one update, the balances rebuilt from
// the earliest as a full regeneration would leave them.
TEST_P(CosteOrden, ReprisingGivesTheSequenceCostOrTheStandardPrice)
{
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 7 WHERE Codigo = 'P'");
    Orden(1);
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    P({.secuencia = 10, .terminada = 10, .ejecucion = 1, .tarifa = 30});
    P({.hora = Hora(9), .secuencia = 20, .terminada = 10, .ejecucion = 1, .tarifa = 20});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = NumeroSecuencia");
    const int a = Insertar({.articulo = "P", .fecha = Dia(2), .tipo = "EDF", .cantidad = 2, .precio = 1,
                            .documento = 1, .linea = 10});
    const int b = Insertar({.articulo = "P", .fecha = Dia(3), .tipo = "EOF", .cantidad = 5, .precio = 1,
                            .documento = 1, .linea = 20});
    Insertar({.articulo = "P", .fecha = Dia(4), .tipo = "SV", .cantidad = -1});
    EXPECT_TRUE(produccion->RecalculaEntradas(1, "P"));
    EXPECT_DOUBLE_EQ(Columna(a, "Precio"), 3);   // 30 / 10
    EXPECT_DOUBLE_EQ(Columna(b, "Precio"), 5);   // 3 + 20 / 10
    EXPECT_DOUBLE_EQ(Columna(b, "Importe"), 25);
    const QString tras = Filas("SELECT Numero, StockArticulo, PrecioMedio FROM MOVIMTO ORDER BY Numero");
    ASSERT_TRUE(almacen->RegeneraMovimientos("P", {}, {}, {}, {}, Dia(1), Hora(0), 0));
    EXPECT_EQ(Filas("SELECT Numero, StockArticulo, PrecioMedio FROM MOVIMTO ORDER BY Numero"), tras);

    ParametroProduccion("TipoCalculoCostes", "A Precio Standard");
    EXPECT_TRUE(produccion->RecalculaEntradas(1, "P"));
    EXPECT_EQ(Filas("SELECT Precio, Importe FROM MOVIMTO WHERE NumeroDocumento = 1 ORDER BY Numero"), "7,14;7,35");
    EXPECT_TRUE(produccion->RecalculaEntradas(0, "P"));
    // Later entries: nothing posted at or after the moment re-prices nothing.
    EXPECT_TRUE(produccion->RecalculaEntradasPosteriores(1, Dia(9), Hora(0)));
}

// Entries of P from three sequences of one order, with a material at the first operation and
// waste at the second: re-pricing them together gives each the unit cost its sequence has alone.
TEST_P(CosteOrden, ReprisingSeveralSequencesGivesEachItsOwnUnitCost)
{
    Articulo("M");
    Articulo("W");
    Orden(1);
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20});
    Op({.secuencia = 30, .operacion = 30});
    Comp(1, "P", 1, "M", 1, 10);
    Comp(1, "P", 2, "W", 1, 20, "Desperdicio");
    P({.secuencia = 10, .terminada = 10, .ejecucion = 1, .tarifa = 30});
    P({.hora = Hora(9), .secuencia = 20, .terminada = 10, .ejecucion = 1, .tarifa = 20});
    P({.hora = Hora(10), .secuencia = 30, .terminada = 8, .ejecucion = 1, .tarifa = 16});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = NumeroSecuencia");
    for (const auto& [linea, material, importe, operacion] : {std::tuple{1, "M", 20.0, 10}, {2, "W", 5.0, 20}})
        Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, Importe, "
                 "NumeroMovimiento, NumeroOperacion, Fecha) VALUES (1, 'P', ?, ?, 1, ?, 0, ?, ?)",
                 {linea, material, importe, operacion, Dia(2)});
    const int entradas[] = {
        Insertar({.articulo = "P", .fecha = Dia(3), .tipo = "EDF", .cantidad = 1, .precio = 1, .documento = 1, .linea = 10}),
        Insertar({.articulo = "P", .fecha = Dia(3), .tipo = "EDF", .cantidad = 2, .precio = 1, .documento = 1, .linea = 20}),
        Insertar({.articulo = "P", .fecha = Dia(4), .tipo = "EOF", .cantidad = 8, .precio = 1, .documento = 1, .linea = 30}),
    };
    struct Caso {
        const char* desperdicio;
        const char* global;
        const char* precios;   // of sequences 10, 20 and 30
    };
    // Per piece: 30/10 + 20/10 = 5, then + 20/10 (less 5/10 of waste when counted), then + 16/8;
    // global: the totals over the operation's counted pieces.
    const Caso casos[] = {
        {"NO", "NO", "5,7,9"},
        {"SI", "NO", "5,6.5,8.5"},
        {"NO", "SI", "5,7,10.75"},
        {"SI", "SI", "5,6.5,10.125"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desperdicio) + c.global);
        ParametroProduccion("IncluirDesperdicioEnCoste", c.desperdicio);
        ParametroProduccion("CalculoCosteUnGlobal", c.global);
        QStringList solos;
        for (int secuencia : {10, 20, 30})
            solos << QString::number(D(produccion->CalculaPrecioCosteUnitario(1, secuencia)));
        EXPECT_EQ(solos.join(','), c.precios);
        ASSERT_TRUE(produccion->RecalculaEntradas(1, "P"));
        QStringList reprecios;
        for (int numero : entradas)
            reprecios << QString::number(Columna(numero, "Precio"));
        EXPECT_EQ(reprecios.join(','), c.precios);
    }
}

// A material part of waste W for P's operation 10 (5 for the 10 pieces of its work part, 30):
// W's kind is that of its first component row in the order by article, compared without case,
// whichever article that row is of. Waste counted is taken off, uncounted left out; a piece is
// added.
TEST_P(CosteOrden, RealUnitCostTakesAMaterialsKindFromItsFirstComponentRow)
{
    Articulo("W");
    Orden(1);
    Op({.secuencia = 10, .operacion = 10});
    P({.secuencia = 10, .terminada = 10, .ejecucion = 1, .tarifa = 30});
    Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = 10");
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, Importe, "
             "NumeroMovimiento, NumeroOperacion, Fecha) VALUES (1, 'P', 1, 'W', 1, 5, 0, 10, ?)",
             {Dia(2)});
    struct Caso {
        const char* otro;        // the article of W's other component row
        const char* desperdicio; // whether waste counts
        double coste;
        const char* tipo = "Desperdicio"; // that row's kind, as typed
    };
    // A kind is waste only as "Desperdicio" once trimmed, in that case; with no such row the
    // material counts in full.
    const Caso casos[] = {{"a", "SI", 2.5},
                          {"a", "NO", 3},
                          {"Z", "SI", 3.5},
                          {"Z", "NO", 3.5},
                          {"a", "SI", 2.5, " Desperdicio "},
                          {"a", "NO", 3, " Desperdicio "},
                          {"a", "SI", 3.5, "desperdicio"},
                          {"a", "SI", 3.5, "Desperdicios"},
                          {"a", "SI", 3.5, "Pieza"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.otro) + c.desperdicio + c.tipo);
        Ejecutar("DELETE FROM CORDEN");
        Comp(1, "P", 2, "W", 1, 10, "Pieza");
        Comp(1, c.otro, 1, "W", 1, 10, c.tipo);
        ParametroProduccion("IncluirDesperdicioEnCoste", c.desperdicio);
        EXPECT_DOUBLE_EQ(D(produccion->CalculaPrecioCosteUnitario(1, 10)), c.coste);
    }
}

INSTANTIATE_FOR_ENGINES(CosteOrden);

} // namespace

// The margins and costs of a quote on both engines: margin lines from "Simple" and from a
// template (all or nothing), their recalculation, the cost of one operation (figures worked out
// by hand and with Python's decimal: "Horas", 1 h set-up, 0.5 h at 40 an hour and 10 % is 66,
// with a lot of 10 it is 26.4; "P/Hora" 20 pieces at 40 is 2; external work 3 is 3 × (1 + m/100)),
// the component price by kind, the unit cost of a routing and the simulator.
#include "LineasOfertaFixture.h"

#include "sales/quotes/MargenesOferta.h"
#include "stock/TMDAlmacen.h"

// Drives TMargenesOferta against a real database on each engine: the helpers insert the raw rows
// of a routing or of margin lines, a method of the class recalculates or adds them up, and the
// test reads the tables back or compares the returned figures. Rows belong together through
// NumeroDocumento, so most tests add a second document whose rows must stay out of the result.
class MargenesOfertaTest : public LineasOfertaTest
{
protected:
    void SetUp() override
    {
        LineasOfertaTest::SetUp();
        // The return inside the base SetUp leaves only that function, so the skip or failure has
        // to be asked for again here before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        margenes = std::make_unique<TMargenesOferta>(sesion->Database);
    }
    void TearDown() override
    {
        // Built on the session's database, so it is released before the base class tears down.
        // After a skipped SetUp the pointer is still null and reset does nothing.
        margenes.reset();
        LineasOfertaTest::TearDown();
    }
    // p is the set-up time, e the execution figure (hours per piece, or pieces per hour with
    // "P/Hora"), t the price and m the operation's own margin percentage. Article 'A' with an
    // empty route matches the RUTAAUX and COMPOAUX rows used below.
    void Operacion(const QString& doc, int numero, const QString& tipo, const QString& unidad, double p, double e,
                   double t, double m)
    {
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                 "UnidadTiempo, TiempoPreparacionPrev, TiempoEjecucionPrev, Precio, PorcentajeMargen) "
                 "VALUES (?, 'A', '', ?, ?, ?, ?, ?, ?, ?)",
                 {doc, numero, tipo, unidad, p, e, t, m});
    }
    // Resultado starts at 0, so any other figure read later was written by a recalculation.
    void LineaMargen(const QString& doc, int linea, const QString& expresion, double variable = 0)
    {
        Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Variable, Expresion, Resultado) "
                 "VALUES (?, ?, 'm', ?, ?, 0)",
                 {doc, linea, variable, expresion});
    }
    QString Margenes(const QString& doc)
    {
        return Filas("SELECT Linea, Expresion, Resultado FROM MARGNAUX WHERE NumeroDocumento = ? ORDER BY Linea",
                     {doc});
    }
    std::unique_ptr<TMargenesOferta> margenes;
};

TEST_P(MargenesOfertaTest, LineasSimplesConLosMargenesGenerales)
{
    Ejecutar("UPDATE PARAGENE SET MargenBeneficioManoObra = 20, MargenBeneficioExternos = 10, "
             "MargenBeneficioMaterial = 15.5");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('Simple', 7, 'x', '1')");
    LineaMargen("1/1", 9, "99");
    ASSERT_TRUE(margenes->CrearLineasMargen(kMargenSimple, "1/1").Ok);
    EXPECT_EQ(Filas("SELECT Linea, Descripcion, Expresion FROM MARGNAUX WHERE NumeroDocumento = '1/1' ORDER BY Linea"),
              "1,Operaciones internas,PrecioOperacionesInternas*20/100\n"
              "2,Operaciones externas,PrecioOperacionesExternas*10/100\n"
              "3,Materiales,PrecioComponentes*15,5/100");
}

TEST_P(MargenesOfertaTest, LineasDeLaPlantillaYFalloSinPerderLasAnteriores)
{
    // The gap between 4 and 6 is deliberate: template line numbers are copied as they are, not
    // renumbered.
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 4, 'Cuatro', 'Subtotal*2')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 6, 'Seis', '5')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M2', 1, 'Otra', '1')");
    // Documents "1" and "10" share a prefix, so a match on the start of the number would also
    // change the second one.
    LineaMargen("1", 1, "7");
    LineaMargen("10", 1, "8");
    EXPECT_TRUE(margenes->CrearLineasMargen(QString(), "1").Ok); // no code: nothing changes
    EXPECT_EQ(Margenes("1"), "1,7,0");
    ASSERT_TRUE(margenes->CrearLineasMargen("M1", "1").Ok);
    EXPECT_EQ(Filas("SELECT Linea, Descripcion, Variable, Expresion, Resultado FROM MARGNAUX "
                    "WHERE NumeroDocumento = '1' ORDER BY Linea"),
              "4,Cuatro,0,Subtotal*2,0\n6,Seis,0,5,0");
    EXPECT_EQ(Margenes("10"), "1,8,0");
    // The template cannot be read: the delete is undone with the failed insert.
    Ejecutar("DROP TABLE LMARGEN");
    const TResultadoMargenes r = margenes->CrearLineasMargen("M1", "10");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "No ha sido posible actualizar los márgenes.");
    EXPECT_EQ(Margenes("10"), "1,8,0");
}

TEST_P(MargenesOfertaTest, RecalculoConVariablesYLineasQueFallan)
{
    // (1234 - 34) x 0.05 is 60, and "# 7" takes it to 63, a multiple of 7. The line also covers
    // "x" as a product sign and the decimal comma.
    LineaMargen("1", 1, "(Subtotal - VARIABLE) x 0,05 # 7", 34);
    LineaMargen("1", 2, "(2+3");         // unbalanced: 0
    LineaMargen("1", 3, "1e308*10");     // overflows: 0
    // Descuento is not among the variables: it counts as 1, which leaves TotalOferta, 1210, and it
    // gives the only warning. The lines that fail with 0 add none.
    LineaMargen("1", 4, "Descuento*TotalOferta");
    LineaMargen("1", 5, "Subtotal*5/100+VARIABLE", 34);
    Ejecutar("UPDATE MARGNAUX SET Resultado = 99 WHERE NumeroDocumento = '1'");
    const TResultadoMargenes r =
        margenes->ActualizarMargenes("1", TMargenesOferta::VariablesOferta(1234, 1000, 210, 1210));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(Filas("SELECT Linea, Resultado FROM MARGNAUX WHERE NumeroDocumento = '1' ORDER BY Linea"),
              "1,63\n2,0\n3,0\n4,1210\n5,95.7");
    ASSERT_EQ(r.Avisos.size(), 1);
    EXPECT_TRUE(r.Avisos[0].contains("Descuento"));
    // Adds up the stored results, failed lines as 0; a document without margin lines gives 0.
    EXPECT_DOUBLE_EQ(margenes->ImporteMargenes("1"), 63 + 1210 + 95.7);
    EXPECT_DOUBLE_EQ(margenes->ImporteMargenes("2"), 0);
}

TEST_P(MargenesOfertaTest, CosteDeUnaOperacion)
{
    struct Caso
    {
        const char* tipo;
        const char* unidad;
        double p, e, t, m, lote, coste;
    };
    // "Horas" is (p / lot + e) × t × (1 + m/100): with a lot of 10, (0.1 + 0.5) × 40 × 1.1 = 26.4.
    // A lot of 0 counts as 1, giving 66. "P/Hora" divides the price by the pieces, 40 / 20 = 2,
    // and 0 pieces cost 0 instead of dividing by zero.
    const Caso casos[] = {
        {"Interna", "Horas", 1, 0.5, 40, 10, 0, 66},     {"Interna", "Horas", 1, 0.5, 40, 10, 10, 26.4},
        {"Interna", "P/Hora", 0, 20, 40, 0, 1, 2},       {"Interna", "P/Hora", 0, 0, 40, 0, 1, 0},
        {"Externa", "", 0, 0, 3, 0, 1, 3},               {"Externa", "", 0, 0, 3, 25, 1, 3.75},
        {"Interna", "Horas", 2, 5, 0, 10, 4, 0},
    };
    for (const Caso& c : casos) {
        const QVariantMap fila{{"TipoOperacion", c.tipo}, {"UnidadTiempo", c.unidad},
                               {"TiempoPreparacionPrev", c.p}, {"TiempoEjecucionPrev", c.e},
                               {"Precio", c.t}, {"PorcentajeMargen", c.m}};
        EXPECT_NEAR(TMargenesOferta::ImporteOperacionAuxiliar(fila, c.lote), c.coste, 1e-9)
            << c.tipo << " " << c.unidad << " lote " << c.lote;
    }
}

TEST_P(MargenesOfertaTest, CosteDeLaRutaYSimulador)
{
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote) VALUES ('1/1', 'A', '', 10)");
    Operacion("1/1", 10, "Interna", "Horas", 1, 0.5, 40, 10);   // 26.4
    Operacion("1/1", 20, "Interna", "P/Hora", 0, 20, 40, 0);    // 2
    Operacion("1/1", 30, "Externa", "", 0, 0, 3, 20);           // 3.6
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, Importe) "
             "VALUES ('1/1', 'A', '', 10, 5)");
    LineaMargen("1/1", 1, "PrecioOperacionesInternas*10/100");     // 2.84
    LineaMargen("1/1", 2, "PrecioComponentes*VARIABLE/100", 20);   // 1
    Operacion("2/1", 10, "Interna", "Horas", 1, 1, 1000, 0);      // another document: not counted

    TCostesRuta c = margenes->CostesRuta("1/1");
    EXPECT_NEAR(c.OperacionesInt, 28.4, 1e-9);
    EXPECT_NEAR(c.OperacionesExt, 3.6, 1e-9);
    EXPECT_NEAR(c.Materiales, 5, 1e-9);
    // The margin lines exist but still hold 0: CostesRuta reads stored results and does not
    // evaluate expressions.
    EXPECT_NEAR(c.Margenes, 0, 1e-9);
    double m = 0, i = 0, x = 0;
    TMDAlmacen almacen(nullptr, sesion->Database);
    // The warehouse module must reach the same unit cost before margins: 28.4 + 3.6 + 5 = 37.
    EXPECT_NEAR(almacen.PrecioCostoUnitario("1/1", 0, m, i, x).ADouble(), 37, 1e-9);

    TSimulacionRuta s;
    QString aviso;
    ASSERT_TRUE(margenes->Simular("1/1", "3", s, aviso));
    EXPECT_TRUE(aviso.isEmpty());
    EXPECT_NEAR(s.Internas, 28.4, 1e-9);
    EXPECT_NEAR(s.Externas, 3.6, 1e-9);
    EXPECT_NEAR(s.Componentes, 5, 1e-9);
    EXPECT_NEAR(s.Margen, 3.84, 1e-9); // both margin lines, not the last one alone
    // Total is per unit, 37 + 3.84; the quantity of 3 is only multiplied in by the caller.
    EXPECT_NEAR(s.Total(), 40.84, 1e-9);
    EXPECT_NEAR(s.Total() * s.Cantidad, 122.52, 1e-9);
    EXPECT_EQ(Filas("SELECT Linea, Resultado FROM MARGNAUX WHERE NumeroDocumento = '1/1' ORDER BY Linea"),
              "1,2.84\n2,1");
    // Simular saved the margin results, so the same call that gave no margins before now includes
    // 3.84.
    EXPECT_NEAR(margenes->CostesRuta("1/1").Total(), 40.84, 1e-9);

    // The whole quote at once: each line's own routing, none of quote 10's.
    LineaOferta(1, 1);
    LineaOferta(1, 2);
    LineaOferta(1, 3);
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, Importe) "
             "VALUES ('1/2', 'A', '', 10, 4), ('10/1', 'A', '', 10, 100)");
    const QHash<int, TCostesRuta> oferta = margenes->CostesRutasOferta(1);
    ASSERT_EQ(oferta.size(), 3);
    EXPECT_NEAR(oferta[1].Total(), 40.84, 1e-9);
    EXPECT_NEAR(oferta[2].Total(), 4, 1e-9);
    EXPECT_NEAR(oferta[3].Total(), 0, 1e-9);

    // Zero is a valid quantity and leaves the unit total as it was; only text that is not a number
    // is refused.
    ASSERT_TRUE(margenes->Simular("1/1", "0", s, aviso));
    EXPECT_DOUBLE_EQ(s.Cantidad, 0);
    EXPECT_NEAR(s.Total(), 40.84, 1e-9);

    ASSERT_FALSE(margenes->Simular("1/1", "tres", s, aviso));
    EXPECT_EQ(aviso, "¡El valor de Cantidad es incorrecto! Repita por favor.");
    // s still held 40.84 from the previous call, so a refused quantity must clear it.
    EXPECT_DOUBLE_EQ(s.Total(), 0);
}

TEST_P(MargenesOfertaTest, PrecioDeComponenteSegunTipo)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3) "
             "VALUES (1, 'A', 12.5, 10, 0, 0)");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1, DtoLinea2) "
             "VALUES (5, 'A', 100, 0, 0)");
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Precio, PrecioMedio) "
             "VALUES (1, 'A', ?, ?, 'EC', 8.4, 6.3)",
             {QDateTime(QDate(2025, 1, 5), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0))});
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 4.2, CodigoCliente = 1, CodigoProveedor = 5 WHERE Codigo = 'A'");
    // The setting is only read back here. The loop passes each kind explicitly, and the empty kind
    // gives the average price, 6.3, even with "Standard" configured.
    Ejecutar("UPDATE PARAOCLI SET TipoPrecioRutasAuxiliares = 'Standard'");
    EXPECT_EQ(margenes->TipoPrecioRutasAuxiliares(), "Standard");
    const struct
    {
        // Every source has a different price, so a wrong choice shows. "Tarifa" expects 12.5,
        // without the customer's 10 % line discount.
        const char* tipo;
        double precio;
    } casos[] = {{"Ult.Compra", 8.4}, {"Standard", 4.2}, {"Tarifa", 12.5}, {"Proveedor", 100}, {"Medio", 6.3}, {"", 6.3}};
    for (const auto& c : casos)
        EXPECT_NEAR(margenes->PrecioComponenteSegunTipo("A", 2, c.tipo), c.precio, 1e-9) << c.tipo;
    // An unknown article gives 0 rather than an error.
    EXPECT_DOUBLE_EQ(margenes->PrecioComponenteSegunTipo("NOEXISTE", 2, "Standard"), 0);
}

INSTANTIATE_FOR_ENGINES(MargenesOfertaTest);

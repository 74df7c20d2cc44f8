// Costs of quote lines and assembled articles, and the recalculation of price lists from cost.
#include "EspecificacionesFixture.h"

#include "core/data/routines/ReglasLista.h"

// Checks how costs are built from operations, materials and waste, and how sale prices are derived
// from them. SetUp adds the auxiliary quote tables; Tarifa and Precio write and read the price
// list rows of the single article A. The cost tests compare the result with sums done by hand. The
// price tests call RecalculaTarifaAuto and look at what it stored, once directly and once through
// a callback that plays the user editing the proposed list.
class PreciosAutomaticos : public EspecificacionesTest
{
protected:
    void SetUp() override
    {
        EspecificacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"COMPOAUX", "OPERAUX", "RUTAAUX", "MARGNAUX"})
            Tabla(QString::fromLatin1(t));
    }

    // The parameters are not in column order: price and margin come last here because most calls
    // leave them at 0.
    void Tarifa(int numero, const char* recalculo, double redondeo, double margen = 0, double precio = 0)
    {
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio, PorcentajeMargen, RedondeoA, AplicarIVA,"
                 " RecalculoTarifaAuto) VALUES ('A', ?, ?, ?, ?, 'SI', ?)",
                 {numero, precio, margen, redondeo, recalculo});
    }

    // A missing row or a NULL price also reads as 0.
    double Precio(int numero)
    {
        return Leer("SELECT Precio FROM TARIFA WHERE CodigoArticulo = 'A' AND NumeroTarifa = ?", {numero}).toDouble();
    }
};

TEST_P(PreciosAutomaticos, CosteUnitarioDeOferta)
{
    struct Caso {
        const char* tipo;
        double esperado;
    };
    // 30 an hour with 10 % margin, 2 h of set-up spread over a lot of 100, 60 pieces an hour.
    for (const Caso& c : {Caso{"Interna", 1.21}, Caso{"Externa", 33.66}}) {
        SCOPED_TRACE(c.tipo);
        Ejecutar("DELETE FROM OPERAUX");
        Ejecutar("DELETE FROM RUTAAUX");
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Precio, PorcentajeMargen,"
                 " TipoOperacion, UnidadTiempo, TiempoPreparacionPrev, TiempoEjecucionPrev)"
                 " VALUES ('OF-1', 'A', 'R', 30, 10, ?, 'P/Hora', 2, 60)",
                 {c.tipo});
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CantidadLote) VALUES ('OF-1', 100)");
        // Starting at -1 shows that the method sets the three results itself, materials included
        // when there are none.
        double materiales = -1, internas = -1, externas = -1;
        EXPECT_NEAR(almacen->PrecioCostoUnitario("OF-1", 7, materiales, internas, externas).ADouble(), c.esperado, 1e-9);
        EXPECT_EQ(materiales, 0);
        EXPECT_NEAR(internas + externas, c.esperado, 1e-9);
    }
    // Materials and margin lines add; a lot of 0 counts as 1 (the external operation stays).
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, NumeroSecuencia, Importe) VALUES ('OF-1', 1, 2), ('OF-1', 2, 3)");
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Resultado) VALUES ('OF-1', 1.5)");
    Ejecutar("UPDATE RUTAAUX SET CantidadLote = 0");
    double m, i, e;
    // Materials 2 + 3, set-up of 2 x 33 = 66 now falling on a single piece, the external 33, and
    // the margin line of 1.5.
    EXPECT_NEAR(almacen->PrecioCostoUnitario("OF-1", 1, m, i, e).ADouble(), 5 + 66 + 33 + 1.5, 1e-9);
    EXPECT_EQ(m, 5);
}

TEST_P(PreciosAutomaticos, CosteDeMontajeConDesperdicio)
{
    for (const char* t : {"COMPONEN", "OPERCION", "PROCESO", "PARAPROD"})
        Tabla(QString::fromLatin1(t));
    Articulo("K1");
    Articulo("K2");
    // These movements give the components their costs of 5 and 3.
    Insertar({.articulo = "K1", .cantidad = 10, .precio = 5});
    Insertar({.articulo = "K2", .cantidad = 10, .precio = 3});
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo)"
             " VALUES ('M', 'R', 1, 'K1', 2, 'Material'), ('M', 'R', 2, 'K2', 1, 'Desperdicio')");
    Ejecutar("INSERT INTO PARAPROD (IdRegistro, IncluirDesperdicioEnCoste) VALUES (1, 'NO')");
    // With waste left out, just the material counts: 2 x 5.
    EXPECT_DOUBLE_EQ(almacen->PrecioCosteMontaje("M", "R").ADouble(), 10);
    Ejecutar("UPDATE PARAPROD SET IncluirDesperdicioEnCoste = 'SI'");
    // Waste is recovered, so its value is taken off the cost: 10 - 1 x 3.
    EXPECT_DOUBLE_EQ(almacen->PrecioCosteMontaje("M", "R").ADouble(), 7);
    // 0.5 h of set-up at 60 an hour, and 30 pieces an hour.
    Ejecutar("INSERT INTO PROCESO (Codigo, TarifaCTS) VALUES ('P', 60)");
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoProceso, TiempoPreparacionPrev,"
             " TiempoEjecucionPrev, UnidadTiempo) VALUES ('M', 'R', 10, 'P', 0.5, 30, 'P/Hora')");
    // Set-up is charged in full, 0.5 x 60 = 30, and one piece takes 60 / 30 = 2.
    EXPECT_DOUBLE_EQ(almacen->PrecioCosteMontaje("M", "R").ADouble(), 7 + 30 + 2);
}

TEST_P(PreciosAutomaticos, RecalculoAutomatico)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, PrecioStandard, TipoIVA) VALUES ('A', 'A', 8, 1)");
    Tarifa(1, "SI", 0.05);
    Tarifa(2, "NO", 0.05, 0, 3);
    // Tariff 1 has a margin of 0, so the 25 of the parameters applies to it.
    Parametros({{"RecalculoTarifaAuto", "SI"}, {"TipoPrecioRecalculoTarifa", ""}, {"PorcentajeMargenTarifa", 25}});
    almacen->RecalculaTarifaAuto("A");
    EXPECT_EQ(Precio(1), 0); // no kind of cost: nothing happens
    Parametros({{"TipoPrecioRecalculoTarifa", "Precio Standard"}});
    almacen->RecalculaTarifaAuto("A");
    EXPECT_NEAR(Precio(1), 12.10, 1e-9); // 8 x 1.25 x 1.21
    // Marked NO, so it keeps the price it was created with.
    EXPECT_EQ(Precio(2), 3);
}

TEST_P(PreciosAutomaticos, PropuestaInteractivaConRedondeoPorFila)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, PrecioStandard, TipoIVA) VALUES ('A', 'A', 8, 1)");
    Tarifa(2, "I", 0.05, 0, 1);
    Tarifa(3, "I", 1, 0, 1);
    Parametros({{"RecalculoTarifaAuto", "SI"}, {"TipoPrecioRecalculoTarifa", "Precio Standard"},
                {"PorcentajeMargenTarifa", 25}});
    QString parametros, propuesta;
    QString respuesta;
    almacen->Preguntas.MantenimientoLista = [&](const QString& p, const QString& v) {
        parametros = p;
        propuesta = v;
        // A null respuesta accepts the proposal as it came. An empty but non-null one is a real
        // answer, the blanked list.
        return respuesta.isNull() ? v : respuesta;
    };
    respuesta = ""; // the user leaves the list blank: nothing changes
    almacen->RecalculaTarifaAuto("A");
    EXPECT_EQ(Precio(2), 1);
    EXPECT_TRUE(parametros.contains("Titulo=Nuevas Tarifas Propuestas"));
    // QString() is null, unlike the "" above, so from here on the proposal is accepted.
    respuesta = QString();
    almacen->RecalculaTarifaAuto("A");
    EXPECT_NEAR(Precio(2), 12.10, 1e-9);
    // 12.10 rounded to the nearest 1.
    EXPECT_NEAR(Precio(3), 12, 1e-9); // its own step of 1, not the last row's
    // A line for each tariff, starting with its number and the cost of 8 and ending with the new
    // price and its rounding step, with decimal commas.
    EXPECT_EQ(propuesta, "2|8|0|1|21|0|12,1|0,05|\r\n3|8|0|1|21|0|12|1|\r\n");
    // The editor's rule rounds each row to the step it carries.
    const QMap<QString, double> fila{{"PrecioCompra", 8}, {"Descuento", 0}, {"PorcentajeMargen", 25},
                                     {"IVA", 21}, {"RedondeoA", 1}};
    const QString regla = TMDAlmacen::ReglaPrecioNuevo();
    // The expression to evaluate is what follows the arrow, whose two characters are skipped: 8 x
    // 1.25 x 1.21 = 12.10, rounded to 12.
    EXPECT_DOUBLE_EQ(EvaluarRegla(regla.mid(regla.indexOf("->") + 2), [&](const QString& c) { return fila.value(c); }), 12);
}

INSTANTIATE_FOR_ENGINES(PreciosAutomaticos);

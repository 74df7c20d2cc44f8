// What the order window's part tabs read, on both engines: the order's work parts (external
// ones too) with their rates, article and centre or supplier name, its material parts, and the
// cost summary by kind with its total.
#include "production/masters/PartesTrabajoFixture.h"

#include "production/masters/PartesOrden.h"

namespace
{

// Reads the parts of an order through TPartesOrden and checks the columns worked out on top of the
// stored rows: rates, performance, names and the cost summary. Set-up adds operations to the
// inherited order 1, two of them external with awkward supplier codes and one without a planned
// time. The work part tests write parts against those sequences and look up the resulting rows by
// sequence. Resumen needs no database and is checked with amounts given by hand, while
// ResumenOrden starts from an order number.
class PartesOrden : public PartesTrabajoTest
{
protected:
    void SetUp() override
    {
        PartesTrabajoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PROVEEDR");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Cromados Sur')");
        Ejecutar("UPDATE ORDEN SET Descripcion = 'Pedido 1' WHERE Numero = 1");
        // The process of an external operation is a supplier code kept as text: "X1" can't be read
        // as a number, and "0007" must still find supplier 7.
        Op({.secuencia = 40, .operacion = 40, .tipo = "Externa", .proceso = "X1"});
        Op({.secuencia = 50, .operacion = 50, .tipo = "Externa", .proceso = "0007"});
        // A planned time of 0 would be the divisor of the planned rate.
        Op({.secuencia = 60, .operacion = 60, .unidad = "Horas", .ejecucion = 0});
    }
    TPartesOrden S() { return TPartesOrden(sesion->Database, *produccion); }
    QVariantMap De(const QList<QVariantMap>& Filas, int Secuencia)
    {
        for (const QVariantMap& f : Filas)
            if (f.value("NumeroSecuencia").toInt() == Secuencia)
                return f;
        // Reports the missing sequence without stopping the test; the empty map then reads as
        // zeros and empty texts.
        ADD_FAILURE() << "no part of sequence " << Secuencia;
        return {};
    }
};

TEST_P(PartesOrden, WorkPartsWithTheirRatesArticleAndCentreOrSupplier)
{
    // 3 pieces in 1 h against 1 / 0.5 = 2 planned: performance 3 / 2 = 150.
    P({.hora = Hora(8), .secuencia = 10, .terminada = 3, .ejecucion = 1});
    P({.operario = 0, .hora = Hora(9), .secuencia = 20, .proceso = "7"});
    P({.operario = 0, .hora = Hora(10), .secuencia = 40, .proceso = "X1"});
    P({.operario = 0, .hora = Hora(11), .secuencia = 50, .proceso = "0007"});
    P({.hora = Hora(12), .secuencia = 60, .terminada = 5, .ejecucion = 1});
    // Sequence 0 ties the part to no operation, so article and description have to come from the
    // order.
    P({.operario = 2, .hora = Hora(13), .secuencia = 0});
    P({.hora = Hora(14), .orden = 2}); // another order's
    bool ok = false;
    const QList<QVariantMap> filas = S().PartesTrabajo(1, &ok);
    // The flag tells a read that failed from an order that has no parts.
    ASSERT_TRUE(ok);
    ASSERT_EQ(filas.size(), 6);
    // By date and time.
    EXPECT_EQ(filas[0].value("NumeroSecuencia").toInt(), 10);
    // Sequence 0 is the lowest number but was entered at 13:00, the latest hour, so it comes last.
    EXPECT_EQ(filas[5].value("NumeroSecuencia").toInt(), 0);
    const struct
    {
        int secuencia;
        const char* proceso;
        double prevista, real, rendimiento;
        const char* articulo;
        const char* descripcion;
    } casos[] = {
        {10, "C1", 2, 3, 150, "P", "P"},             // 0.5 h a piece planned: 2 an hour; 3 done in 1 h
        {20, "Cromados Sur", 0, 0, 0, "P", "P"},     // an external operation: its supplier's name
        {40, "", 0, 0, 0, "P", "P"},                 // "X1" is no supplier number
        {50, "Cromados Sur", 0, 0, 0, "P", "P"},     // "0007" is supplier 7
        {60, "C1", 0, 5, 0, "P", "P"},               // no planned time: no planned rate, no performance
        {0, "", 0, 0, 0, "P", "Pedido 1"},           // no operation: the order's article and description
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.secuencia);
        const QVariantMap f = De(filas, c.secuencia);
        EXPECT_EQ(f.value("DescripcionProceso").toString(), QString::fromUtf8(c.proceso));
        EXPECT_DOUBLE_EQ(f.value("PHoraPrevista").toDouble(), c.prevista);
        EXPECT_DOUBLE_EQ(f.value("PHoraReal").toDouble(), c.real);
        EXPECT_DOUBLE_EQ(f.value("Rendimiento").toDouble(), c.rendimiento);
        // Trimmed, so that a column padded with blanks compares equal.
        EXPECT_EQ(f.value("CodigoArticulo").toString().trimmed(), c.articulo);
        EXPECT_EQ(f.value("DescripcionArticulo").toString().trimmed(), c.descripcion);
    }
    EXPECT_EQ(De(filas, 10).value("NombreOperario").toString(), "Ana");
    // Neither order 0 nor an order that doesn't exist gives rows.
    EXPECT_TRUE(S().PartesTrabajo(0).isEmpty());
    EXPECT_TRUE(S().PartesTrabajo(99).isEmpty());
}

TEST_P(PartesOrden, ACentreWithAQuoteStaysAValue)
{
    // The code starts with the number of a real supplier but isn't a number as a whole. It must
    // find no name, and its quote mustn't end the literal and change the statement.
    Op({.secuencia = 70, .operacion = 70, .tipo = "Externa", .proceso = "7' OR 1"});
    P({.operario = 0, .secuencia = 70, .proceso = "7' OR 1"});
    bool ok = false;
    const QList<QVariantMap> filas = S().PartesTrabajo(1, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].value("DescripcionProceso").toString(), "");
}

TEST_P(PartesOrden, MaterialPartsOfTheOrderByComponentAndLine)
{
    const auto linea = [this](int orden, const char* componente, int n, const char* material) {
        Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad) "
                 "VALUES (?, ?, ?, ?, 1)",
                 {orden, componente, n, material});
    };
    // Inserted out of order: component goes before line, so P 1, P 2 and S 1 give M1, M2 and M3.
    // M9 belongs to order 2 and stays out.
    linea(1, "S", 1, "M3");
    linea(1, "P", 2, "M2");
    linea(1, "P", 1, "M1");
    linea(2, "P", 1, "M9");
    const QList<QVariantMap> filas = S().PartesMateriales(1);
    QStringList materiales;
    for (const QVariantMap& f : filas)
        materiales << f.value("CodigoMaterial").toString().trimmed();
    EXPECT_EQ(materiales, (QStringList{"M1", "M2", "M3"}));
    EXPECT_TRUE(S().PartesMateriales(0).isEmpty());
}

TEST_P(PartesOrden, SummaryByKindWithItsTotal)
{
    // Worked out by hand: T 10 + (20 + 5) + 7 + 30 - 3 + 2 = 71 (defectives 4 not added);
    // R 12 + (25 + 6) + 7 + 28.5 - 1 + 2 = 79.5; deviation -8.5.
    TCostesOF c;
    // The texts use a decimal comma, as in "28,5".
    const auto i = [](const char* t) { return TImporte::DeTexto(QString::fromLatin1(t)); };
    // Every kind gets its own figures, so an amount put under the wrong kind would show.
    c.TeoricoPreparacion = i("10"), c.RealPreparacion = i("12");
    c.TeoricoEjecucion = i("20"), c.RealEjecucion = i("25");
    c.TeoricoOperario = i("5"), c.RealOperario = i("6");
    c.TeoricoExterior = i("7"), c.RealExterior = i("7");
    c.TeoricoMateriales = i("30"), c.RealMateriales = i("28,5");
    c.TeoricoDefectuosas = i("4"), c.RealDefectuosas = i("9");
    c.TeoricoDesperdicio = i("3"), c.RealDesperdicio = i("1");
    c.TeoricoDirecto = i("2"), c.RealDirecto = i("2");
    const TResumenCostesOF r = TPartesOrden::Resumen(c);
    // Execution takes in the operator's cost, 20 + 5 = 25 and 25 + 6 = 31. The deviation is
    // planned less real, so spending more than planned is negative: 10 - 12 = -2. Waste is shown
    // as a positive amount in its own row and subtracted only in the total; defectives have a row
    // but would raise the total to 75 if they were added.
    const struct
    {
        int tipo;
        const char* t;
        const char* real;
        const char* d;
    } casos[] = {
        {TResumenCostesOF::Preparacion, "10", "12", "-2"}, {TResumenCostesOF::Ejecucion, "25", "31", "-6"},
        {TResumenCostesOF::Exterior, "7", "7", "0"},       {TResumenCostesOF::Materiales, "30", "28,5", "1,5"},
        {TResumenCostesOF::Defectuosas, "4", "9", "-5"},   {TResumenCostesOF::Desperdicio, "3", "1", "2"},
        {TResumenCostesOF::Directos, "2", "2", "0"},       {TResumenCostesOF::Total, "71", "79,5", "-8,5"},
    };
    // The kind is also the index into Teorico and Real, so the rows can be checked in a loop.
    for (const auto& k : casos) {
        SCOPED_TRACE(TResumenCostesOF::Nombre(k.tipo).toStdString());
        EXPECT_EQ(r.Teorico[k.tipo], i(k.t));
        EXPECT_EQ(r.Real[k.tipo], i(k.real));
        EXPECT_EQ(r.Desviacion(k.tipo), i(k.d));
    }
    // An order without parts costs what it planned; order 0 costs nothing.
    const TResumenCostesOF vacio = S().ResumenOrden(0);
    // A default TImporte is zero.
    EXPECT_EQ(vacio.Teorico[TResumenCostesOF::Total], TImporte());
    // No part has been written in this test, so the real total of order 1 is zero.
    const TResumenCostesOF orden = S().ResumenOrden(1);
    EXPECT_EQ(orden.Real[TResumenCostesOF::Total], TImporte());
}

} // namespace

INSTANTIATE_FOR_ENGINES(PartesOrden);

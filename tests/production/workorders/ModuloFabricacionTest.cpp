// The work-order data module: parameters, numbers, grades, control units, dates, situations,
// quantities, valuation and costs.
#include "FabricacionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "production/workorders/RegistroModuloFabricacion.h"

namespace
{

// Checks the work-order data module by writing rows with the fixture's helpers and comparing what
// fabricacion answers with hand-worked figures. The cases go from parameters and order numbers to
// progress grades, real dates, totals within a date range, and finally quantities and costs.
// Purchase and reception rows are tied to a unit by a text key such as "UC:101/U'1" or
// "UE:200/E1", which holds the kind, order and unit. Several tests add or change rows between two
// calls, so the order of statements inside a test matters: a later expectation rests on the rows
// left by the earlier ones.
class ModuloFabricacion : public FabricacionTest
{
};

TEST_P(ModuloFabricacion, ParametersRowAndBothModulesRegister)
{
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAFABR").toInt(), 1); // opened with the module
    EXPECT_EQ(fabricacion->Parametro("Series").toString(), "NO");
    // The name is held to a plain column: text that would extend the statement gives an invalid
    // QVariant, not the value of Series.
    EXPECT_FALSE(fabricacion->Parametro("Series FROM PARAFABR; --").isValid());
    EXPECT_FALSE(TMDFabricacion::MetodoExtImplementado("GradoAvanceUnidadCOM"));
    RegistrarModuloFabricacion();
    auto& registro = TRegistroModulos::Instance();
    EXPECT_TRUE(registro.Modulos(TMomentoModulo::ConLosDemas).contains("TMDFabricacion"));
    EXPECT_TRUE(registro.Modulos(TMomentoModulo::TrasVentanaLanzamiento).contains("TMDFabricacionExt"));
}

TEST_P(ModuloFabricacion, NumbersWithAndWithoutSeries)
{
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(0), 1);
    Orden(41);
    // Without series the next number is the highest order plus one, and 1 when there is no order
    // yet.
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(0), 42);
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (7, 'Siete', 4)");
    // A change of the parameters between two calls is seen.
    Parametro("Series", "SI");
    // NumeroDigitos counts the whole number, series code included: series 7 with 4 digits runs
    // from 7001.
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(7), 7001);
    Orden(7005);
    // An order of another series, higher than 7005, must not push series 7 along: the next is
    // still 7006.
    Orden(8001);
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(7), 7006);
    // A series with no row in SERIE gives -1, so a caller has to test for it before using the
    // number.
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(99), -1);
    // Lengths of 3 and 12 both end up as a nine-digit number, 7 followed by 00000001. Orders 7005
    // and 7006 have too few digits to count in that range.
    for (int digitos : {3, 12}) {
        Ejecutar("UPDATE SERIE SET NumeroDigitos = ? WHERE Codigo = 7", {digitos});
        EXPECT_EQ(fabricacion->NuevoNumeroOrden(7), 700000001) << digitos;
    }
    Parametro("Series", "NO");
    // With Series back at "NO" the argument 7 is ignored and the highest order of the table
    // counts: 8001 + 1.
    EXPECT_EQ(fabricacion->NuevoNumeroOrden(7), 8002);
}

TEST_P(ModuloFabricacion, GradesOfBoughtUnits)
{
    // One purchase unit of F2 equals two consumed units, so a planned 5 is complete at 10 and
    // still partial at 5.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, FactorConversionCompra) VALUES ('F2', 'F2', 2)");
    struct TCaso
    {
        const char* nombre;
        QStringList estados;
        double consumido;
        double cantidad;
        QString articulo;
        const char* grado;
    };
    // Grade "0" is nothing done, "1" ordered but untouched, "2" partly done and "3" complete. A
    // received line gives "2" even with nothing consumed, and a pending line beside it does not
    // lower that.
    const QList<TCaso> casos = {
        {"pendiente y recibida", {"Pendiente", "Recibido"}, 0, 5, {}, "2"},
        {"pendiente, nada consumido", {"Pendiente"}, 0, 5, {}, "1"},
        {"pendiente, algo consumido", {"Pendiente"}, 1, 5, {}, "2"},
        {"sin linea, consumido igual", {}, 5, 5, {}, "3"},
        {"sin linea, la mitad", {}, 2.5, 5, {}, "2"},
        {"sin linea, nada", {}, 0, 5, {}, "0"},
        {"factor 2, consumido 5", {}, 5, 5, "F2", "2"},
        {"factor 2, consumido 10", {}, 10, 5, "F2", "3"},
        {"recibida sin consumo", {"Recibido"}, 0, 5, {}, "2"},
    };
    int orden = 100, pedido = 0;
    for (const TCaso& c : casos) {
        Orden(++orden);
        // The apostrophe in the unit's name shows that names reach the SQL intact, both as a value
        // and inside the purchase key.
        UdCom(orden, "U'1", c.cantidad, c.articulo);
        for (const QString& e : c.estados)
            Compra(++pedido, 1, QStringLiteral("UC:%1/U'1").arg(orden), e);
        // At 0 no material row is written, so these cases cover a sum over no rows.
        if (c.consumido)
            Material(orden, "U'1", c.consumido);
        EXPECT_EQ(fabricacion->GradoAvanceUnidadCOM(orden, "U'1"), c.grado) << c.nombre;
    }
    EXPECT_EQ(fabricacion->GradoAvanceUnidadCOM(101, "NADA"), "0");
    EXPECT_EQ(fabricacion->GradoAvanceUnidadCOM(0, "U'1"), "0");
    // An external unit received in full with no pending line.
    Orden(200);
    UdExt(200, "E1", 4);
    Compra(++pedido, 1, "UE:200/E1", "Recibido");
    Recepcion(1, 1, "UE:200/E1", 3);
    // 3 of the 4 planned have arrived, hence "2"; the next reception makes 3 + 1 = 4 and the grade
    // "3".
    EXPECT_EQ(fabricacion->GradoAvanceUnidadEXT(200, "E1"), "2");
    Recepcion(1, 2, "UE:200/E1", 1);
    EXPECT_EQ(fabricacion->GradoAvanceUnidadEXT(200, "E1"), "3");
    // A new pending line reopens the unit, although the received quantity still covers the plan.
    Compra(++pedido, 1, "UE:200/E1", "Pendiente");
    EXPECT_EQ(fabricacion->GradoAvanceUnidadEXT(200, "E1"), "2");
}

TEST_P(ModuloFabricacion, ControlUnitsAndTheirDependents)
{
    Orden(1);
    UdInt(1, "010", "Control");
    UdInt(1, "020");
    UdInt(1, "030");
    UdInt(1, "040", "Control");
    UdInt(1, "050");
    UdInt(1, "060", "Control");
    Parte({.orden = 1, .unidad = "020", .grado = "3"});
    // The later part has a lower grade, and the unit must stay at "3".
    Parte({.orden = 1, .unidad = "020", .grado = "1"});
    // A control unit's dependents are the units after it up to the next control unit, so 010 takes
    // 020 and 030 and stops at 040.
    EXPECT_EQ(fabricacion->GetUnidadesDependientes(1, "010"), (QStringList{"020", "030"}));
    EXPECT_EQ(fabricacion->GetUnidadesDependientes(1, "040"), (QStringList{"050"}));
    EXPECT_EQ(fabricacion->GetUnidadesDependientes(1, "060"), QStringList());
    EXPECT_EQ(fabricacion->GradoAvanceUnidadINT(1, "020"), "3");
    EXPECT_EQ(fabricacion->GradoAvanceUnidadINT(1, "010"), "0"); // 030 has no part
    Parte({.orden = 1, .unidad = "030", .grado = "2"});
    // A control unit is as advanced as its least advanced dependent: 020 is at "3" and 030 at "2".
    EXPECT_EQ(fabricacion->GradoAvanceUnidadINT(1, "010"), "2");
    EXPECT_EQ(fabricacion->GradoAvanceUnidadINT(1, "060"), "0");
    const TSituacionUnidadINT s =
        fabricacion->SituacionUnidadINT(1, "060", QDate(1980, 1, 1), QDate(2100, 12, 31), "TipoOperacion=Control");
    EXPECT_EQ(s.Tiempo, 0);
    EXPECT_EQ(s.Importe, TImporte());
    EXPECT_EQ(s.GradoAvance, "0");
    EXPECT_TRUE(fabricacion->EsPrimeraUnidadINT(1, "010"));
    // 020 counts as first because what precedes it is a control unit; 030 has 020 before it.
    EXPECT_TRUE(fabricacion->EsPrimeraUnidadINT(1, "020"));
    EXPECT_FALSE(fabricacion->EsPrimeraUnidadINT(1, "030"));
    EXPECT_FALSE(fabricacion->EsPrimeraUnidadINT(0, "010"));
    // The many-units form answers as the single one, in one statement.
    QHash<QString, QString> grados;
    EXPECT_EQ(Sentencias([&] { grados = fabricacion->GradosAvanceUnidades(1, TTipoUnidad::INT, {"010", "020", "030", "099"}); }), 1);
    // 099 does not exist but still gets an entry with "0", so a caller can look up whatever it
    // asked for.
    EXPECT_EQ(grados, (QHash<QString, QString>{{"010", "2"}, {"020", "3"}, {"030", "2"}, {"099", "0"}}));
}

TEST_P(ModuloFabricacion, RealDatesWithOneSourceOnly)
{
    Orden(1);
    EXPECT_FALSE(fabricacion->FechaInicioRealUnidadCOM(1, "C").isValid());
    EXPECT_FALSE(fabricacion->FechaFinalRealUnidadCOM(1, "C").isValid());
    Material(1, "C", 1, 0, 9);
    EXPECT_EQ(fabricacion->FechaInicioRealUnidadCOM(1, "C"), QDate(2026, 3, 9));
    Compra(1, 1, "UC:1/C", "Pendiente", 4, 25);
    // The purchase line's date, the 4th, now replaces the material part's 9th as the start.
    EXPECT_EQ(fabricacion->FechaInicioRealUnidadCOM(1, "C"), QDate(2026, 3, 4));
    // Material consumed on the 9th outranks the delivery planned for the 25th.
    EXPECT_EQ(fabricacion->FechaFinalRealUnidadCOM(1, "C"), QDate(2026, 3, 9));
    Ejecutar("DELETE FROM PARTMATF");
    EXPECT_EQ(fabricacion->FechaInicioRealUnidadCOM(1, "C"), QDate(2026, 3, 4));
    EXPECT_EQ(fabricacion->FechaFinalRealUnidadCOM(1, "C"), QDate(2026, 3, 25)); // planned delivery
    Recepcion(3, 1, "UC:1/C", 1, 0, 0, 12, 1, 1);
    // An actual reception on the 12th takes the place of the planned delivery.
    EXPECT_EQ(fabricacion->FechaFinalRealUnidadCOM(1, "C"), QDate(2026, 3, 12));
    Compra(2, 1, "UE:1/E", "Pendiente", 6, 28);
    EXPECT_EQ(fabricacion->FechaInicioRealUnidadEXT(1, "E"), QDate(2026, 3, 6));
    EXPECT_EQ(fabricacion->FechaFinalRealUnidadEXT(1, "E"), QDate(2026, 3, 28));
    Parte({.orden = 1, .unidad = "I", .dia = 3});
    Parte({.orden = 1, .unidad = "I", .dia = 8});
    EXPECT_EQ(fabricacion->FechaInicioRealUnidadINT(1, "I"), QDate(2026, 3, 3));
    EXPECT_EQ(fabricacion->FechaFinalRealUnidadINT(1, "I"), QDate(2026, 3, 8));
}

TEST_P(ModuloFabricacion, SituationsInAndOutOfARange)
{
    Orden(1, 0, {}, 0.5);
    Material(1, "C", 2, 20, 2);
    Material(1, "D", 1, 5, 10);
    Recepcion(1, 1, "UE:1/E", 3, 30, 0, 4);
    Recepcion(1, 2, "UE:1/F", 1, 7, 0, 4);
    // Order 10 shares its first digit with order 1; a loose match on the key would add 100 to the
    // totals below.
    Recepcion(2, 1, "UE:10/E", 100, 100, 0, 4); // another order's unit
    // The expenses are NULL on purpose: added as they stand in SQL they would turn the whole sum
    // into NULL.
    Parte({.orden = 1, .unidad = "I", .grado = "2", .dia = 3, .tiempo = 2, .importe = 40, .gastos = QVariant(),
           .km = 10, .realizada = 5, .defectuosas = 1});
    Parte({.orden = 1, .unidad = "J", .grado = "3", .dia = 15, .tiempo = 1, .importe = 20, .gastos = 3});
    // An empty unit means the whole order: 2 + 1 in quantity, 20 + 5 in value.
    const auto com = fabricacion->SituacionUnidadCOM(1, {});
    EXPECT_EQ(com.Cantidad, 3);
    EXPECT_EQ(com.Importe, TImporte(25));
    // Both ends of the range count: the part of the 2nd is in, that of the 10th is out.
    EXPECT_EQ(fabricacion->SituacionUnidadCOM(1, {}, QDate(2026, 3, 1), QDate(2026, 3, 2)).Importe, TImporte(20));
    EXPECT_EQ(fabricacion->SituacionUnidadCOM(1, "D", QDate(2026, 3, 1), QDate(2026, 3, 2)).Importe, TImporte());
    EXPECT_EQ(fabricacion->SituacionUnidadEXT(1, {}).Importe, TImporte(37));
    EXPECT_EQ(fabricacion->SituacionUnidadEXT(1, "E").Cantidad, 3);
    EXPECT_EQ(fabricacion->SituacionUnidadEXT(1, {}, QDate(2026, 3, 5), QDate(2026, 3, 9)).Cantidad, 0);
    TSituacionUnidadINT s = fabricacion->SituacionUnidadINT(1, {});
    EXPECT_EQ(s.Tiempo, 3);
    EXPECT_EQ(s.Importe, TImporte(60));
    // Over several units the highest grade is given, "3" from J over "2" from I.
    EXPECT_EQ(s.GradoAvance, "3");
    // With expenses in costs a missing term counts 0: 40 + 0 + 10 * 0.5, and 20 + 3.
    Parametro("IncluirGastosEnCostes", "SI");
    s = fabricacion->SituacionUnidadINT(1, {});
    EXPECT_EQ(s.Importe, TImporte(68));
    s = fabricacion->SituacionUnidadINT(1, "I", QDate(2026, 3, 1), QDate(2026, 3, 3));
    EXPECT_EQ(s.Importe, TImporte(45));
    EXPECT_EQ(s.CantidadRealizada, 5);
    EXPECT_EQ(s.CantidadDefectuosas, 1);
    EXPECT_EQ(s.GradoAvance, "2");
    // Material, external and internal values added together; the internal 68 includes expenses
    // because the parameter is still "SI".
    EXPECT_EQ(fabricacion->ValoracionRealOrden(1), TImporte(25 + 37 + 68));
}

TEST_P(ModuloFabricacion, PreviousUnitAndLastDateOfAnOperator)
{
    Orden(1);
    UdInt(1, "010");
    UdInt(1, "020");
    Parte({.orden = 1, .unidad = "010", .grado = "2", .tiempo = 4});
    TSituacionUnidadINT s = fabricacion->SituacionUnidadINTAnterior(1, "010");
    EXPECT_EQ(s.Tiempo, 0);
    EXPECT_EQ(s.GradoAvance, "0");
    s = fabricacion->SituacionUnidadINTAnterior(1, "020");
    EXPECT_EQ(s.Tiempo, 4);
    EXPECT_EQ(s.GradoAvance, "2");
    // 015 is not a unit of the order, so the answer is the empty situation and not that of 010,
    // the nearest below.
    EXPECT_EQ(fabricacion->SituacionUnidadINTAnterior(1, "015").GradoAvance, "0");
    EXPECT_EQ(fabricacion->SituacionUnidadINTAnterior(0, "020").Tiempo, 0);
    QDate fecha;
    QTime hora;
    fabricacion->UltimaFechaOperario(7, fecha, hora);
    EXPECT_FALSE(fecha.isValid());
    Parte({.dia = 1, .fechaFinal = Dia(2), .horaFinal = Hora(17, 30), .operario = 7});
    Parte({.dia = 4, .operario = 7}); // newest, still without its end
    fabricacion->UltimaFechaOperario(7, fecha, hora);
    // The part of the 4th has no end and is passed over, so the end of the older part is returned.
    EXPECT_EQ(fecha, QDate(2026, 3, 2));
    EXPECT_EQ(hora, QTime(17, 30));
}

TEST_P(ModuloFabricacion, ServedAndProducedQuantities)
{
    Orden(1);
    Ejecutar("UPDATE ORDENF SET NumeroAlbaran = ? WHERE NumeroOrden = 1",
             {"1050/2\r\n1051\r\nx/y\r\n1050/9 OR 1=1\r\n"});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Cantidad) VALUES (1050, 2, 4), (1050, 3, 8), (1051, 1, 16)");
    // The memo holds one delivery note per line, as number/line. "1050/2" brings 4; "1051" names
    // no line and adds nothing, and the two malformed entries are dropped.
    EXPECT_EQ(fabricacion->CantidadServidaOT(1), 4);
    EXPECT_EQ(fabricacion->CantidadServidaOT(2), 0);
    Ejecutar("INSERT INTO MOVIMTO (Numero, TipoMovimiento, NumeroDocumento, LineaDocumento, Cantidad) VALUES "
             "(1, 'EOF', 1, 0, 2), (2, 'EOF', 1, NULL, 3), (3, 'EOF', 1, 1, 50), (4, 'SOF', 1, 0, 70), "
             "(5, 'EOF', 2, 0, 90)");
    EXPECT_EQ(fabricacion->CantidadFabricadaOT(1), 5);
}

TEST_P(ModuloFabricacion, ValuationAndCosts)
{
    Orden(5);
    Recepcion(1, 1, "UE:5/E", 1, 100, 0);
    Recepcion(2, 1, "UE:5/E", 1, 50, 2);
    Recepcion(3, 1, "UE:50/E", 1, 1000, 0);
    // The amounts are multiplied by their exchange rate, a rate of 0 counting as 1: 100 + 50 * 2.
    // Order 50's 1000 stays out.
    EXPECT_EQ(fabricacion->ValoracionRealOrden(5), TImporte(200));
    TCostesOT k;
    // Order 0 is answered with zero costs before reaching the database.
    EXPECT_EQ(Sentencias([&] { k = fabricacion->CalculaCostesOT(0, QDate(2026, 1, 1), QDate(2026, 12, 31)); }), 0);
    EXPECT_EQ(k.CosteRealEXT, TImporte());
    UdCom(5, "C", 1, {}, 30);
    UdInt(5, "010", "Control", 10, 10);
    UdInt(5, "020", "Interna", 2, 15);
    UdExt(5, "E", 3, QVariant(), 4);
    Parte({.orden = 5, .unidad = "", .importe = 12});
    k = fabricacion->CalculaCostesOT(5, QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(k.CostePrevistoCOM, TImporte(30));
    // The control unit is left out of the planned cost: 2 * 15 from unit 020.
    EXPECT_EQ(k.CostePrevistoINT, TImporte(30));
    EXPECT_EQ(k.CostePrevistoEXT, TImporte(12));
    EXPECT_EQ(k.CosteRealINT, TImporte(12)); // a part naming no unit counts
    // The same receptions gave 200 in the valuation above; here they are added as 100 + 50.
    EXPECT_EQ(k.CosteRealEXT, TImporte(150)); // no exchange-rate conversion here
}

INSTANTIATE_FOR_ENGINES(ModuloFabricacion);

} // namespace

// Manufacturing orders launched from routings, on both engines: the quantities per unit of a
// three-level structure under the three launch types, sequences, tariffs, alternatives,
// customer-order changes, generic routes, order-line links, renumbering, declined orders, and
// a failure at any write leaving no order (a replaced reservation intact).
#include "production/ProduccionFixture.h"

#include "platform/base/MessageSink.h"
#include "production/core/LanzamientoOrden.h"
#include "production/core/LanzamientoPeticion.h"
#include "production/core/RespuestasCalidad.h"
#include "sales/orders/ServicioProduccion.h"

namespace
{

// Launches orders from a small stored structure and compares the rows written with literal text.
// The fixture stores routings, components and operations for A and S. A test then alters those
// masters, sends a request built by Peticion through Lanzar, and reads ORDEN, CORDEN and OORDEN
// back through Ordenes, Componentes and Operaciones, which all format their rows with Filas.
// Because Filas fixes the number format and the queries fix the row order, one literal serves
// every engine. The quality answers are shared state outside the fixture, so they are copied in
// SetUp and put back in TearDown.
class LanzamientoOrden : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // tested here before the tables are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERCION", "OPERALT", "OORDALT", "COMPOPED", "LPEDIDO", "OPERARIO", "PROVOPE",
                              "PROVOPER", "INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "DOCUTRON", "BLOBTAB",
                              "RESPDOC"})
            Tabla(QString::fromLatin1(t));
        m_respuestas = RespuestasCalidad();
        // With an interval of 10 the launched operations are numbered 10, 20, 30, 40, which is
        // what the expected texts contain.
        ParametroProduccion("IntervaloSecuencia", 10);
        ParametroProduccion("DiasSeguridadFEntregaOF", 0);
        // A needs 2 of the sub-assembly S and 1 of the bought Q; S needs 3 of P.
        Ruta("A", "R");
        Ruta("S", "RS");
        // One A takes 2 S, and each S takes 3 P, so an order for 10 A needs 20 S and 60 P. The
        // quantity expected on each level follows from this.
        Componente("A", "R", 10, "S", "RS", 2, "Conjunto");
        Componente("A", "R", 20, "Q", "V1", 1, "Pieza");
        Componente("S", "RS", 10, "P", "", 3, "Pieza");
        // A and S use the same operation numbers on purpose: in a shared order they can be told
        // apart only by component and by the new sequence. P gets no operations, so it makes
        // nothing unless a test adds some.
        Operaciones("A", "R", {10, 20});
        Operaciones("S", "RS", {10, 20});
    }
    void TearDown() override
    {
        // Without this, a lambda set by one of the inspection tests would go on answering "SI" in
        // the tests that run later.
        RespuestasCalidad() = m_respuestas;
        ProduccionTest::TearDown();
    }
    // Adds one structure row. The meaning of `rutaComp` depends on `tipo`: for a "Conjunto" it
    // names the routing to go down into, while for a bought "Pieza" it holds the version, as with
    // Q and V1.
    void Componente(const QString& art, const QString& ruta, int seq, const QString& comp, const QString& rutaComp,
                    double cantidad, const QString& tipo)
    {
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                 "CodigoRutaComponente, Cantidad, Tipo, NumeroOperacion) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                 {art, ruta, seq, comp, rutaComp, cantidad, tipo});
    }
    // Adds operations that share operator 5, price 8 and a conversion factor of 0. For an internal
    // operation `proceso` is a work centre; for an external one it is the supplier's number, as in
    // the test with 77. The description carries quotes so that a launch building its SQL badly
    // would show.
    void Operaciones(const QString& art, const QString& ruta, const QList<int>& numeros,
                     const QString& tipo = QStringLiteral("Interna"), const QString& proceso = QStringLiteral("C1"))
    {
        // Written in reverse so that the launch's own order shows.
        for (auto it = numeros.crbegin(); it != numeros.crend(); ++it)
            Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, TipoOperacion, "
                     "CodigoProceso, Descripcion, CodigoOperario, FactorConversionCompra, Precio) "
                     "VALUES (?, ?, ?, 'OP', ?, ?, ?, 5, 0, 8)",
                     {art, ruta, *it, tipo, proceso, QString("Op %1 de '%2'").arg(*it).arg(art)});
    }
    // Takes the request by value, so the date set here never reaches the caller's copy and a test
    // can launch the same request repeatedly. The fixed day also decides which supplier price
    // range is in force.
    TResultadoLanzamiento Lanzar(TPeticionLanzamiento p)
    {
        p.FechaOrden = Dia(3).date();
        p.SinMensajeProgreso = true;
        return TLanzamientoOrden(*produccion).Lanzar(p);
    }
    // A `numero` of 0 leaves the choice to the launch, which takes 1 on an empty table; another
    // value asks for that number. The quantity of 10 is the factor behind every operation quantity
    // expected from these requests.
    TPeticionLanzamiento Peticion(const QString& tipo, int numero = 0)
    {
        TPeticionLanzamiento p;
        p.NumeroOrden = numero;
        p.TipoLanzamiento = tipo;
        p.CodigoArticulo = "A";
        p.CodigoRuta = "R";
        p.Cantidad = 10;
        return p;
    }
    // Joins columns with a space and rows with "; ". Null becomes "-", and doubles lose a trailing
    // ".0", so 10.0 reads "10" whichever type the engine returns. A query without rows gives an
    // empty text, which is why a failed statement has to be reported separately here.
    QString Filas(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << (v.isNull() ? QStringLiteral("-")
                                 : v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString().trimmed());
            filas << c.join(' ');
        }
        return filas.join("; ");
    }
    // Quantities in CORDEN are per unit of the parent article, so they stay at 2 or 3 whatever the
    // size of the order.
    QString Componentes(int orden)
    {
        return Filas(QString("SELECT CodigoArticulo, NumeroSecuencia, CodigoComponente, Cantidad, Tipo FROM CORDEN "
                             "WHERE NumeroOrden = %1 ORDER BY CodigoArticulo, NumeroSecuencia")
                         .arg(orden));
    }
    // Quantities in OORDEN are totals for the order, unlike those of its components: 10 A at 2 S
    // each give 20 on S's operations.
    QString Operaciones(int orden)
    {
        return Filas(QString("SELECT NumeroSecuencia, CodigoComponente, NumeroOperacion, Cantidad FROM OORDEN "
                             "WHERE NumeroOrden = %1 ORDER BY NumeroSecuencia")
                         .arg(orden));
    }
    // OrdenPrincipal is 0 on a top order and holds the parent's number on an order launched for a
    // sub-assembly.
    QString Ordenes()
    {
        return Filas("SELECT Numero, CodigoArticulo, Cantidad, OrdenPrincipal, Situacion FROM ORDEN ORDER BY Numero");
    }
    TRespuestasCalidad m_respuestas;
};

TEST_P(LanzamientoOrden, AllLevelsWritesTheSubAssemblysRowsInTheSameOrder)
{
    const TResultadoLanzamiento r = Lanzar(Peticion("Todos los Niveles"));
    ASSERT_TRUE(r.Lanzada) << qPrintable(r.Motivo);
    EXPECT_EQ(r.NuevoNumeroOrden, 1);
    EXPECT_EQ(Ordenes(), "1 A 10 0 Abierta");
    EXPECT_EQ(Componentes(1), "A 10 S 2 Conjunto; A 20 Q 1 Pieza; S 10 P 3 Pieza");
    // The sequence runs on through the levels: A's operations take 10 and 20, S's take 30 and 40
    // with 10 × 2 = 20 pieces. P has no operations and adds none.
    EXPECT_EQ(Operaciones(1), "10 A 10 10; 20 A 20 10; 30 S 10 20; 40 S 20 20");
    // A bought component's routing field holds its version; quotes and the description kept.
    EXPECT_EQ(Filas("SELECT Version FROM CORDEN WHERE CodigoComponente = 'Q'"), "V1");
    EXPECT_EQ(Filas("SELECT Descripcion FROM OORDEN WHERE NumeroSecuencia = 10"), "Op 10 de 'A'");
}

TEST_P(LanzamientoOrden, ImmediateLevelTakesSubAssembliesAsBoughtComponents)
{
    ASSERT_TRUE(Lanzar(Peticion("Nivel Inmediato")).Lanzada);
    // S changes from "Conjunto" to "Pieza" and nothing below it is read, so P's row and S's
    // operations are absent.
    EXPECT_EQ(Componentes(1), "A 10 S 2 Pieza; A 20 Q 1 Pieza");
    EXPECT_EQ(Operaciones(1), "10 A 10 10; 20 A 20 10");
}

TEST_P(LanzamientoOrden, IndependentOrdersOnePerNodeThatMakesSomething)
{
    const TResultadoLanzamiento r = Lanzar(Peticion("Ordenes Independientes", 50));
    ASSERT_TRUE(r.Lanzada) << qPrintable(r.Motivo);
    EXPECT_EQ(r.NuevoNumeroOrden, 50);
    // The number asked for goes to the top order and the next one to S. P has neither components
    // nor operations and gets no order.
    EXPECT_EQ(Ordenes(), "50 A 10 0 Abierta; 51 S 20 50 Abierta");
    EXPECT_EQ(Componentes(51), "S 10 P 3 Pieza");
    // Sequences start again at 10 in each order, where the single order of all levels would have
    // reached 30.
    EXPECT_EQ(Operaciones(51), "10 S 10 20; 20 S 20 20");
    // With operations of its own P gets the third order.
    Operaciones("P", "", {10});
    // P needs 20 × 3 = 60 pieces, and its OrdenPrincipal is 61, the order of S directly above it,
    // not the top order 60.
    ASSERT_TRUE(Lanzar(Peticion("Ordenes Independientes", 60)).Lanzada);
    EXPECT_EQ(Filas("SELECT Numero, CodigoArticulo, Cantidad, OrdenPrincipal FROM ORDEN WHERE Numero >= 60 ORDER BY Numero"),
              "60 A 10 0; 61 S 20 60; 62 P 60 61");
}

TEST_P(LanzamientoOrden, SubAssemblyUsedTwiceComponentsOnceQuantitiesSummed)
{
    Componente("A", "R", 30, "S", "RS", 1, "Conjunto");
    Operaciones("B", "RB", {10});
    Componente("A", "R", 40, "B", "RB", 1, "Conjunto");
    Componente("B", "RB", 10, "P", "", 1, "Pieza");
    ASSERT_TRUE(Lanzar(Peticion("Todos los Niveles")).Lanzada);
    // Both uses of S remain as rows of A, since each has its own quantity, but the row S needs for
    // P appears once and still says 3 per unit.
    EXPECT_EQ(Componentes(1), "A 10 S 2 Conjunto; A 20 Q 1 Pieza; A 30 S 1 Conjunto; A 40 B 1 Conjunto; B 10 P 1 Pieza; "
                              "S 10 P 3 Pieza");
    // S is needed 2 + 1 = 3 times per A, so its two operations carry 30 pieces instead of being
    // written twice. B follows with the next sequence, 50.
    EXPECT_EQ(Operaciones(1), "10 A 10 10; 20 A 20 10; 30 S 10 30; 40 S 20 30; 50 B 10 10");
}

TEST_P(LanzamientoOrden, ReservedLaunchWritesTheHeaderOnly)
{
    Ejecutar("UPDATE RUTA SET Version = 'V7' WHERE CodigoArticulo = 'A'");
    // An open launch asks for confirmation when the article has no operations. The empty message
    // list below shows that a reservation does not ask.
    Ejecutar("DELETE FROM OPERCION");
    TPeticionLanzamiento p = Peticion("Todos los Niveles", 7);
    p.Situacion = "Reservada";
    ASSERT_TRUE(Lanzar(p).Lanzada);
    EXPECT_EQ(Filas("SELECT Numero, Situacion, Version FROM ORDEN"), "7 Reservada V7");
    EXPECT_EQ(Componentes(7) + Operaciones(7), "");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(LanzamientoOrden, AlternativesInLineOrderAndTariffs)
{
    // Centre 30 plus operator 12.5 for internal work.
    Ejecutar("INSERT INTO PROCESO (Codigo, TarifaCTS) VALUES ('C1', 30)");
    // Operation 10 was stored with operator 5, so its rate is 30 + 12.5 = 42.5. The alternatives
    // have operator 0 and take the centre's 30 alone.
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (5, 'Ana', 12.5)");
    for (int linea : {3, 1, 2})
        Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, CodigoOperacion, TipoOperacion, "
                 "CodigoProceso, CodigoOperario, FactorConversionCompra) VALUES ('A', 'R', 10, ?, 'ALT', 'Interna', "
                 "'C1', 0, 0)",
                 {linea});
    ASSERT_TRUE(Lanzar(Peticion("Nivel Inmediato")).Lanzada);
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, Linea, Tarifa, FactorConversionCompra FROM OORDALT ORDER BY Linea"),
              "10 1 30 1; 10 2 30 1; 10 3 30 1");
    EXPECT_EQ(Filas("SELECT Tarifa, FactorConversionCompra FROM OORDEN WHERE NumeroSecuencia = 10"), "42.5 1");
}

TEST_P(LanzamientoOrden, ExternalOperationTakesTheSuppliersPriceRangeTimesItsFactor)
{
    Ejecutar("DELETE FROM OPERCION WHERE CodigoArticulo = 'A'");
    Operaciones("A", "R", {10}, "Externa", "77");
    // The range applies because the launch day, Dia(3), lies between Dia(1) and Dia(20) and the 10
    // pieces between 0 and 100. Its 4.5 then replaces the operation's own price of 8.
    Ejecutar("INSERT INTO PROVOPER (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, DesdeFecha, "
             "HastaFecha, DesdeCantidad, HastaCantidad, Precio) VALUES (77, 'A', 'R', 10, 1, ?, ?, 0, 100, 4.5)",
             {Dia(1), Dia(20)});
    ASSERT_TRUE(Lanzar(Peticion("Nivel Inmediato")).Lanzada);
    // A factor of 0 is written as 1 and multiplies by 1.
    EXPECT_EQ(Filas("SELECT Tarifa, FactorConversionCompra FROM OORDEN WHERE NumeroOrden = 1"), "4.5 1");
    Ejecutar("UPDATE OPERCION SET FactorConversionCompra = 2 WHERE CodigoArticulo = 'A'");
    ASSERT_TRUE(Lanzar(Peticion("Nivel Inmediato")).Lanzada);
    // The supplier's price is multiplied by the factor: 4.5 × 2 = 9.
    EXPECT_EQ(Filas("SELECT Tarifa, FactorConversionCompra FROM OORDEN WHERE NumeroOrden = 2"), "9 2");
}

TEST_P(LanzamientoOrden, InspectionReportForEachNewInternalOperation)
{
    RespuestasCalidad().GenerarInfInspOF = [](TXOQDatabase*) { return QStringLiteral("SI"); };
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, NivelModificacion, PiezasContables, Modalidad) "
             "VALUES ('G1', 'Gama', 'B', 'SI', 'Normal')");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('G1', 1, 'Cota', 'Normal')");
    Ejecutar("UPDATE OPERCION SET CodigoGama = 'G1'");
    // This second use raises S from 20 to 30 pieces after its operations already exist.
    Componente("A", "R", 30, "S", "RS", 1, "Conjunto");
    // A report of an unrelated order: numbering goes on from the highest in the whole table, so
    // the first new one is 8.
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (7, 'OF:99/10', 'Pendiente')");
    ASSERT_TRUE(Lanzar(Peticion("Todos los Niveles")).Lanzada);
    // S's operations are topped up by its second use and get no second report; the reports,
    // numbered on from the highest, carry the operations' quantities as finally written.
    EXPECT_EQ(Filas("SELECT NumeroInforme, NumeroDocumento, Cantidad FROM INSPECC WHERE NumeroInforme > 7 "
                    "ORDER BY NumeroInforme"),
              "8 OF:1/10 10; 9 OF:1/20 10; 10 OF:1/30 30; 11 OF:1/40 30");
    // G1 has one line, so each of the four reports receives one.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM LINSPECC"), "4");
}

TEST_P(LanzamientoOrden, CustomerOrderReplacesAComponentByABoughtOne)
{
    // The change is matched by order line, article, route, old component and its version, here Q
    // with V1.
    Ejecutar("INSERT INTO COMPOPED (NumeroRegistro, LineaRegistro, Linea, CodigoArticulo, CodigoRuta, CodigoComponente, "
             "CodigoRutaComponente, NuevoComponente, CodigoRutaNuevoComponente, NuevaCantidad, NuevoTipo) "
             "VALUES (120, 1, 1, 'A', 'R', 'Q', 'V1', 'Y', '', 4, 'Pieza')");
    TPeticionLanzamiento p = Peticion("Nivel Inmediato");
    p.NumeroPedido = "120/1";
    p.IncluirEstructurasVariables = true;
    ASSERT_TRUE(Lanzar(p).Lanzada);
    // Y takes over Q's place at sequence 20 and brings its own quantity, 4 instead of 1.
    EXPECT_EQ(Componentes(1), "A 10 S 2 Pieza; A 20 Y 4 Pieza");
    // Without a quantity for the new component it counts 0.
    Ejecutar("UPDATE COMPOPED SET NuevaCantidad = NULL");
    ASSERT_TRUE(Lanzar(p).Lanzada);
    EXPECT_EQ(Componentes(2), "A 10 S 2 Pieza; A 20 Y 0 Pieza");
}

TEST_P(LanzamientoOrden, GenericRouteLaunchesAnotherArticlesRoutingForThisOne)
{
    Ruta("G", "R1");
    Operaciones("G", "R1", {10});
    Componente("G", "R1", 10, "P", "", 5, "Pieza");
    TPeticionLanzamiento p = Peticion("Todos los Niveles");
    // The text names the article and the route to borrow, separated by a semicolon.
    p.CodigoRuta = "Generica:G;R1";
    ASSERT_TRUE(Lanzar(p).Lanzada);
    // The order stays A's; only the route code comes from G. The rows below are likewise rewritten
    // under A, and A's own route R with S and Q is not used.
    EXPECT_EQ(Filas("SELECT CodigoArticulo, CodigoRuta FROM ORDEN"), "A R1");
    EXPECT_EQ(Componentes(1), "A 10 P 5 Pieza");
    EXPECT_EQ(Operaciones(1), "10 A 10 10");
}

TEST_P(LanzamientoOrden, OrderLinesLinkedUpToTheFirstEmptyItem)
{
    for (const auto& [registro, linea] : {std::pair{120, 1}, {121, 3}})
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (?, ?, 0)", {registro, linea});
    struct Caso
    {
        const char* pedido;
        const char* enlazadas;
    };
    // In the second case the empty item between the commas ends the list, so 121/3 keeps 0. That
    // launch is the second one, hence order 2.
    for (const Caso& c : {Caso{"120/1,121/3", "120 1 1; 121 3 1"}, Caso{"120/1,,121/3", "120 1 2; 121 3 0"}}) {
        // Clears the links of the previous case, which would otherwise hide a line left unlinked.
        Ejecutar("UPDATE LPEDIDO SET NumeroOrden = 0");
        TPeticionLanzamiento p = Peticion("Nivel Inmediato");
        p.NumeroPedido = c.pedido;
        ASSERT_TRUE(Lanzar(p).Lanzada);
        EXPECT_EQ(Filas("SELECT NumeroRegistro, Linea, NumeroOrden FROM LPEDIDO ORDER BY NumeroRegistro"), c.enlazadas)
            << c.pedido;
    }
}

TEST_P(LanzamientoOrden, TakenNumberMovesToTheNextWithTheMessage)
{
    Orden(5, "X");
    const TResultadoLanzamiento r = Lanzar(Peticion("Nivel Inmediato", 5));
    ASSERT_TRUE(r.Lanzada) << qPrintable(r.Motivo);
    // The result carries the number really used; a caller that kept the 5 it asked for would point
    // at another article's order.
    EXPECT_EQ(r.NuevoNumeroOrden, 6);
    EXPECT_TRUE(MensajeMostrado("La orden será reasignada con el número: 6"));
    EXPECT_EQ(Operaciones(6), "10 A 10 10; 20 A 20 10");
}

TEST_P(LanzamientoOrden, DeliveryDateLessSafetyDaysAndNoneStaysNone)
{
    ParametroProduccion("DiasSeguridadFEntregaOF", 2);
    TPeticionLanzamiento p = Peticion("Nivel Inmediato");
    p.FechaEntrega = Dia(10).date();
    ASSERT_TRUE(Lanzar(p).Lanzada);
    // An invalid date must be stored as null and not have the two safety days taken from it.
    p.FechaEntrega = QDate();
    ASSERT_TRUE(Lanzar(p).Lanzada);
    EXPECT_EQ(Leer("SELECT FechaEntrega FROM ORDEN WHERE Numero = 1").toDateTime().date(), Dia(8).date());
    EXPECT_TRUE(Leer("SELECT FechaEntrega FROM ORDEN WHERE Numero = 2").isNull());
}

TEST_P(LanzamientoOrden, DecliningAnArticleWithoutOperations)
{
    Ejecutar("DELETE FROM OPERCION WHERE CodigoArticulo = 'A'");
    const TResultadoLanzamiento r = Lanzar(Peticion("Todos los Niveles"));
    EXPECT_FALSE(r.Lanzada);
    EXPECT_EQ(r.NuevoNumeroOrden, 0);
    // A declined question and a failure both give Lanzada false; the empty Motivo tells them
    // apart.
    EXPECT_TRUE(r.Motivo.isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡El Artículo A no tiene definidas operaciones!. ¿Desea lanzar la Orden?"));
    EXPECT_EQ(Ordenes() + Componentes(1) + Operaciones(1), "");
}

TEST_P(LanzamientoOrden, DeclinedMiddleOrderLeavesItsChildrenToTheNearestOrder)
{
    // S makes nothing itself; P under it does.
    Ejecutar("DELETE FROM OPERCION WHERE CodigoArticulo = 'S'");
    Operaciones("P", "", {10});
    // Answers the question about S, the node left without operations.
    sink.Script({"NO"});
    const TResultadoLanzamiento r = Lanzar(Peticion("Ordenes Independientes", 50));
    ASSERT_TRUE(r.Lanzada) << qPrintable(r.Motivo);
    EXPECT_EQ(r.NuevoNumeroOrden, 50);
    // P still needs 10 × 2 × 3 = 60 although S gets no order. It takes the free number 51 and
    // hangs from 50.
    EXPECT_EQ(Ordenes(), "50 A 10 0 Abierta; 51 P 60 50 Abierta");
}

TEST_P(LanzamientoOrden, AFailureAtAnyWriteLeavesNoOrderAndTheReservationStands)
{
    RespuestasCalidad().GenerarInfInspOF = [](TXOQDatabase*) { return QStringLiteral("SI"); };
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, NivelModificacion, PiezasContables, Modalidad) "
             "VALUES ('G1', 'Gama', 'B', 'SI', 'Normal')");
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('G1', 1, 'Cota', 'Normal')");
    Ejecutar("UPDATE OPERCION SET CodigoGama = 'G1'");
    // Each table in the cases below needs source data, or its write would not happen and the fault
    // would never fire: this row feeds OORDALT, G1 feeds INSPECC, and the line and document feed
    // LPEDIDO and DOCUTRON.
    Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, TipoOperacion) "
             "VALUES ('A', 'R', 10, 1, 'Externa')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (120, 1, 0)");
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('RUTA', 'A|R', 'Plano', 'p.pdf')");
    // The reservation has quantity 0 so that it cannot be mistaken for the launched order of 10.
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, OrdenPrincipal, Situacion) VALUES (9, 'A', 0, 0, 'Reservada')");
    TPeticionLanzamiento p = Peticion("Todos los Niveles", 9);
    p.NumeroPedido = "120/1";
    // Without this a taken number moves to the next one, as with order 5 above.
    p.SustituirReservada = true;
    p.CopiarDocumentosRuta = true;
    // The optimisation's row changes belong to the launch too.
    p.OptimizarComponentes = true;
    struct Caso
    {
        const char* tabla;
        const char* evento;
    };
    for (const Caso& c : {Caso{"ORDEN", "INSERT"}, Caso{"CORDEN", "INSERT"}, Caso{"OORDEN", "INSERT"},
                          Caso{"OORDALT", "INSERT"}, Caso{"INSPECC", "INSERT"}, Caso{"OORDEN", "UPDATE"}, Caso{"LPEDIDO", "UPDATE"},
                          Caso{"DOCUTRON", "INSERT"}}) {
        Averia(c.tabla, c.evento);
        const TResultadoLanzamiento r = Lanzar(p);
        // Removed before the next case, so that each launch meets one fault only.
        QuitarAveria(c.tabla, c.evento);
        EXPECT_FALSE(r.Lanzada) << c.tabla;
        EXPECT_FALSE(r.Motivo.isEmpty()) << c.tabla;
        EXPECT_EQ(Ordenes(), "9 A 0 0 Reservada") << c.tabla;
        // No components or operations, no alternatives, no reports, the line still at 0 and the
        // route's own document alone: "" + "" + "0" + "0" + "0" + "1".
        EXPECT_EQ(Componentes(9) + Operaciones(9) + Filas("SELECT COUNT(*) FROM OORDALT") +
                      Filas("SELECT COUNT(*) FROM INSPECC") + Filas("SELECT NumeroOrden FROM LPEDIDO") +
                      Filas("SELECT COUNT(*) FROM DOCUTRON"),
                  "0001") << c.tabla;
    }
    // Without a fault the reservation is replaced by the launch under its number.
    const TResultadoLanzamiento r = Lanzar(p);
    ASSERT_TRUE(r.Lanzada) << qPrintable(r.Motivo);
    EXPECT_EQ(Ordenes(), "9 A 10 0 Abierta");
    // The first 9 is the order on the customer line; "9; A|R" are the keys of the document copied
    // to the order and of the route's original.
    EXPECT_EQ(Filas("SELECT NumeroOrden FROM LPEDIDO") + Filas("SELECT ClaveTabla FROM DOCUTRON ORDER BY NombreTabla"),
              "99; A|R");
}

TEST_P(LanzamientoOrden, QuoteLineLaunchedOnTheFirstRouteInForceWithItsDocuments)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, ControlNumerosSerie) VALUES ('A', 'Armario', 'SI')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (300, 2, 0)");
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('RUTA', 'A|R', 'Plano', 'p.pdf')");
    TPeticionOrdenFabricacion p;
    // No route is given, so the launch has to find R itself.
    p.NumeroPedido = "300/2";
    p.CodigoArticulo = "A";
    p.Cantidad = 10;
    const TRespuestaOrdenFabricacion r = LanzarOrdenPeticion(*produccion, p);
    ASSERT_EQ(r.NumeroOrden, 1) << qPrintable(r.Motivo);
    // The parameters' launch type: all levels.
    EXPECT_EQ(Operaciones(1), "10 A 10 10; 20 A 20 10; 30 S 10 20; 40 S 20 20");
    // The article is controlled by serial numbers, so the lot spans 1 to 10, one for each piece.
    EXPECT_EQ(Filas("SELECT CodigoRuta, Descripcion, NumeroLote, NumeroPedido FROM ORDEN"),
              "R Armario 00000001-00000010 300/2");
    // Two texts joined: order 1 on the customer line and key 1 on the document copied to the
    // order.
    EXPECT_EQ(Filas("SELECT NumeroOrden FROM LPEDIDO") + Filas("SELECT ClaveTabla FROM DOCUTRON WHERE NombreTabla = 'ORDEN'"),
              "11");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // Refusals come back as the reason with no order.
    p.CodigoArticulo = "NADA";
    EXPECT_EQ(LanzarOrdenPeticion(*produccion, p).Motivo, "¡ No Existe el Artículo !");
    p.CodigoArticulo = "A";
    p.CodigoCliente = 999;
    EXPECT_EQ(LanzarOrdenPeticion(*produccion, p).Motivo, "¡ No Existe el Cliente !");
    // Still the first order alone: neither refusal wrote one.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ORDEN"), "1");
}

} // namespace

// TEST_P only defines the bodies; they run through this instantiation of the suite.
INSTANTIATE_FOR_ENGINES(LanzamientoOrden);

// Kits assembled when sold: the movements of their components, and their deletion.
#include "DocumentosFixture.h"

#include "core/data/components/Transaccion.h"

// Checks the stock movements that assembling a kit adds beside the movement that sells, returns or
// makes it, and their removal. SetUp builds one kit structure, turns automatic assembly on and
// fixes the cost of the assembled kit. Most tests then insert a movement, hand its number to
// InsertarMovimientosMontaje or EliminarMovimientosMontaje, and read back what else is in MOVIMTO
// through Movimientos. The last test queries the SQL function that expands the structure directly.
class Montaje : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that method alone, so without
        // this check the inserts below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* a : {"KIT", "TORN", "RECORTE", "SUB", "OTRO"})
            Articulo(a);
        Ejecutar("UPDATE ARTICULO SET MontajeAutomatico = 'SI' WHERE Codigo = 'KIT'");
        // Per kit: 3 screws, 1 offcut of waste, and a sub-assembly whose own screw also moves.
        Componente("KIT", "", 10, "TORN", 3);
        // Waste goes the other way from the screws: selling a kit brings RECORTE into stock (EDE)
        // while TORN goes out (SOF).
        Componente("KIT", "", 20, "RECORTE", 1, "Desperdicio");
        // SUB gets no movement of its own. It is expanded through route R1, which must match the
        // route of the next component line.
        Componente("KIT", "", 30, "SUB", 1, "Conjunto", "R1");
        Componente("SUB", "R1", 10, "TORN", 2);
        Parametros({{"MontajeAutomatico", "AUTO"}});
        // A fixed cost of 12 stands in for the real calculation, so the price of the kit's entry
        // can be checked exactly.
        almacen->Unidades.PrecioCosteMontaje = [](const QString&, const QString&) { return TImporte(12); };
    }

    struct TFila
    {
        QString articulo, tipo;
        double cantidad;
        QDateTime fecha, hora;
        int documento, linea;
    };
    // Leaves out the movement that caused the assembly, so what comes back is what the assembly
    // added plus whatever else the test inserted. The sort by article and type lets the tests
    // address rows by position.
    QVector<TFila> Movimientos(int salvo)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT CodigoArticulo, TipoMovimiento, Cantidad, Fecha, Hora, NumeroDocumento, LineaDocumento, Precio"
            " FROM MOVIMTO WHERE Numero <> ? ORDER BY CodigoArticulo, TipoMovimiento", {salvo});
        QVector<TFila> filas;
        for (const auto& f : r.rows)
            filas.append({f[0].toString(), f[1].toString(), f[2].toDouble(), f[3].toDateTime(),
                          f[4].toDateTime(), f[5].toInt(), f[6].toInt()});
        return filas;
    }
};

TEST_P(Montaje, VentaDeDosKits)
{
    const int sv = Insertar({.articulo = "KIT", .fecha = Dia(4), .hora = Hora(10), .tipo = "SV", .cantidad = 2,
                             .documento = 55, .linea = 3});
    ASSERT_TRUE(almacen->InsertarMovimientosMontaje(sv));
    const auto filas = Movimientos(sv);
    ASSERT_EQ(filas.size(), 4);
    struct Esperado { const char* articulo; const char* tipo; double cantidad; };
    // For two kits: 2 x 3 = 6 screws of the kit itself and 2 x 1 x 2 = 4 of its sub-assembly. They
    // stay as two TORN rows and are not merged into one of 10.
    const Esperado esperados[] = {{"KIT", "EOF", 2}, {"RECORTE", "EDE", 2}, {"TORN", "SOF", 6}, {"TORN", "SOF", 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(filas[i].articulo, esperados[i].articulo);
        EXPECT_EQ(filas[i].tipo, esperados[i].tipo);
        EXPECT_DOUBLE_EQ(filas[i].cantidad, esperados[i].cantidad) << i;
        // 0.0001 of a day (8.64 s) before the sale, to the second.
        EXPECT_EQ(filas[i].fecha.date(), QDate(2026, 3, 4));
        EXPECT_EQ(filas[i].hora.time(), QTime(9, 59, 51));
        EXPECT_EQ(filas[i].documento, 55);
        EXPECT_EQ(filas[i].linea, 3);
    }
    EXPECT_DOUBLE_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toDouble(), 12);
    // The assembly enters 2 kits and the sale takes out the same 2.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("KIT"), 0); // made and sold
}

TEST_P(Montaje, MomentosAlBordeDelDia)
{
    struct Caso { QString tipo; QTime hora; QDate dia; QTime horaMontaje; };
    // A sale is assembled before it and a return taken apart after it, so either can cross
    // midnight and change day. Across midnight the expected time is not the plain shift of 8.64 s:
    // from 23:59:55 that would round to 00:00:04, while the case expects 00:00:09, which is 8.64 s
    // counted from midnight and rounded.
    const Caso casos[] = {{"EDV", QTime(23, 59, 55), QDate(2026, 3, 5), QTime(0, 0, 9)},
                          {"SV", QTime(0, 0, 5), QDate(2026, 3, 3), QTime(23, 59, 43)},
                          {"EDV", QTime(12, 0), QDate(2026, 3, 4), QTime(12, 0, 9)}};
    for (const Caso& c : casos) {
        // Movimientos leaves out one movement number, so rows of the previous case would otherwise
        // be checked against this one's date and time.
        Ejecutar("DELETE FROM MOVIMTO");
        const int n = Insertar({.articulo = "KIT", .fecha = Dia(4), .hora = Hora(c.hora.hour(), c.hora.minute(),
                                c.hora.second()), .tipo = c.tipo, .cantidad = 1, .documento = 1, .linea = 1});
        ASSERT_TRUE(almacen->InsertarMovimientosMontaje(n));
        for (const TFila& f : Movimientos(n)) {
            EXPECT_EQ(f.fecha.date(), c.dia) << qPrintable(c.tipo);
            EXPECT_EQ(f.hora.time(), c.horaMontaje) << qPrintable(c.tipo);
            // A return takes the kit out and brings its components back.
            if (c.tipo == "EDV") {
                // The waste is no exception here: a RECORTE row would have to be EOF too, not the
                // EDE it has in a sale.
                EXPECT_EQ(f.tipo, f.articulo == "KIT" ? "SOF" : "EOF");
            }
        }
    }
}

TEST_P(Montaje, PreguntaYDesactivado)
{
    const int sv = Insertar({.articulo = "KIT", .tipo = "SV", .cantidad = 1, .documento = 1, .linea = 1});
    Parametros({{"MontajeAutomatico", "SI"}});
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa"; // the question answers its default NO
    // Declining the assembly is not a failure: the call returns true and adds nothing.
    EXPECT_TRUE(almacen->InsertarMovimientosMontaje(sv));
    // The messaging object is a shared instance, so the silent mode would otherwise carry over to
    // whatever runs next.
    TMensajeria::Instance().GradoSilencioProceso.clear();
    EXPECT_EQ(Movimientos(sv).size(), 0);
    Parametros({{"MontajeAutomatico", "NO"}});
    EXPECT_TRUE(almacen->InsertarMovimientosMontaje(sv));
    // The general parameter wins over the article, whose own MontajeAutomatico is still SI.
    EXPECT_FALSE(almacen->TieneMontajeAutomatico("KIT"));
    EXPECT_EQ(Movimientos(sv).size(), 0);
    // Back to AUTO, so the two failures below are tested with assembly turned on.
    Parametros({{"MontajeAutomatico", "AUTO"}});
    EXPECT_FALSE(almacen->InsertarMovimientosMontaje(99999)); // no such movement
    EXPECT_FALSE(almacen->EliminarMovimientosMontaje(99999));
}

TEST_P(Montaje, EliminacionDeLosDeUnaLinea)
{
    const int sv = Insertar({.articulo = "KIT", .fecha = Dia(4), .tipo = "SV", .cantidad = 2, .documento = 55, .linea = 3});
    ASSERT_TRUE(almacen->InsertarMovimientosMontaje(sv));
    // Another article's consumption on the same document line stays.
    const int otro = Insertar({.articulo = "OTRO", .fecha = Dia(4), .tipo = "SOF", .cantidad = 1, .documento = 55, .linea = 3});
    bool ok = false;
    // The lambda's result tells EnTransaccion how the work went; ok keeps the deletion's own
    // answer so the two can be checked apart.
    EXPECT_TRUE(EnTransaccion(sesion->Database, [&] { return ok = almacen->EliminarMovimientosMontaje(sv); }));
    EXPECT_TRUE(ok);
    const auto filas = Movimientos(sv);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].articulo, "OTRO");
    EXPECT_NE(otro, 0);
}

TEST_P(Montaje, EntradaDeFabricacionPasadaMedianoche)
{
    // A manufacturing entry at 00:00:05 consumes its components the day before; deleting the
    // assembly finds them there and leaves the entry itself.
    const int eof = Insertar({.articulo = "KIT", .fecha = Dia(4), .hora = Hora(0, 0, 5), .tipo = "EOF",
                              .cantidad = 1, .documento = 70, .linea = 10});
    ASSERT_TRUE(almacen->InsertarMovimientosMontaje(eof));
    const auto filas = Movimientos(eof);
    // The entry already brings the kit in, so no second KIT row is added: one RECORTE and two TORN
    // remain.
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].fecha.date(), QDate(2026, 3, 3));
    EXPECT_TRUE(almacen->EliminarMovimientosMontaje(eof));
    EXPECT_EQ(Movimientos(eof).size(), 0);
    // Movimientos leaves the entry out of its rows, so its survival needs this count over the
    // whole table.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
}

TEST_P(Montaje, ExplosionIgualEnAmbosMotores)
{
    const TSqlResult r = Empresa().Execute("SELECT CodigoArticulo, CodigoRuta, Cantidad, Tipo FROM"
                                           " fnTelvan_ExplosionComponentes(?, '') ORDER BY CodigoArticulo, Cantidad",
                                           {"KIT"});
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0][0].toString(), "RECORTE");
    EXPECT_EQ(r.rows[1][0].toString(), "SUB");
    EXPECT_EQ(r.rows[1][1].toString(), "R1");
    // The two TORN rows are told apart by quantity: 2 from SUB, then 3 from KIT.
    EXPECT_DOUBLE_EQ(r.rows[2][2].toDouble(), 2);
    EXPECT_DOUBLE_EQ(r.rows[3][2].toDouble(), 3);
    // The article's code compares ignoring case.
    const TSqlResult otraCaja =
        Empresa().Execute("SELECT COUNT(*) FROM fnTelvan_ExplosionComponentes(?, '')", {"kit"});
    ASSERT_TRUE(otraCaja.ok) << qPrintable(otraCaja.error);
    EXPECT_EQ(otraCaja.rows[0][0].toInt(), 4);
    // A structure that contains itself stops at the depth guard.
    Componente("SUB", "R1", 20, "SUB", 1, "Conjunto", "R1");
    const TSqlResult ciclo = Empresa().Execute("SELECT COUNT(*) FROM fnTelvan_ExplosionComponentes('SUB', 'R1')");
    ASSERT_TRUE(ciclo.ok) << qPrintable(ciclo.error);
    // Each level of SUB now yields two rows, TORN and SUB again, so 200 rows are 100 levels.
    EXPECT_EQ(ciclo.rows[0][0].toInt(), 200);
}

// TEST_P bodies need an instantiation to supply their parameter; without it they would not run.
INSTANTIATE_FOR_ENGINES(Montaje);

// Posting a work part: derived times, vouchers, finished and defective entries, successor
// parts, the failures' messages, and a refused write at each step undone whole by the caller.
#include "PosteoFixture.h"

#include "platform/base/MessageSink.h"
#include "platform/db/SqlServerObjects.h"

namespace
{

class PosteoParte : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Orden(1);
    }
    void Limpiar()
    {
        for (const char* t : {"OORDEN", "PARTE", "BONO", "MOVIMTO", "PARTMAT", "PARTESIG", "CORDEN"})
            Ejecutar(QStringLiteral("DELETE FROM ") + t);
    }
    // The parts of the order as "sequence@time#number/operator", in key order.
    QString Partes()
    {
        const TSqlResult r = Empresa().Execute("SELECT NumeroSecuencia, Hora, NumeroParte, CodigoOperario FROM PARTE "
                                               "ORDER BY NumeroSecuencia, Fecha, Hora, NumeroParte");
        QStringList t;
        for (const auto& f : r.rows)
            t << QString("%1@%2#%3/%4")
                     .arg(f[0].toInt())
                     .arg(SqlDateTimeArgument(f[1]).time().toString("hh:mm:ss"))
                     .arg(f[2].toInt())
                     .arg(f[3].toInt());
        return t.join(' ');
    }
    QString Movimientos()
    {
        return Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO ORDER BY Numero");
    }
};

TEST_P(PosteoParte, ExecutionTimeDerivedFromQuantities)
{
    struct Caso {
        const char* unidad;
        double prevista, esperada;
    };
    // 25 + 3 + 2 pieces: at 60 an hour 0.5 h; at 0.02 h a piece 0.6 h; no rate: as entered.
    const Caso casos[] = {{"P/Hora", 60, 0.5}, {"Horas", 0.02, 0.6}, {"P/Hora", 0, 1.25}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidad);
        Limpiar();
        Op({.unidad = c.unidad, .ejecucion = c.prevista, .proceso = "VO"});
        const auto k = P({.proceso = "VO", .terminada = 25, .defectuosas = 3, .recuperable = 2, .ejecucion = 1.25});
        EXPECT_EQ(Postear(k), "");
        EXPECT_DOUBLE_EQ(Leer("SELECT TiempoEjecucion FROM PARTE").toDouble(), c.esperada);
    }
}

TEST_P(PosteoParte, BonusVoucherByOperatorProgressAndIncidence)
{
    Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion, Imputable) VALUES (3, 'Averia', 'NO')");
    struct Caso {
        const char* nombre;
        int operario;
        const char* grado;
        double terminada;
        int incidencia;
        bool sinPrima;
        const char* bono; // "kind,activity" or "" for none
    };
    const Caso casos[] = {
        {"started with nothing done", 1, "1", 0, 0, false, "A No Control,80"},
        {"advanced with nothing done", 1, "2", 0, 0, false, ""},
        {"a supplier's part", 0, "3", 5, 0, false, ""},
        {"unknown incidence", 1, "2", 5, 9, false, "Parada Imputable,70"},
        {"non-chargeable incidence", 1, "2", 5, 3, false, "Parada No Imputable,60"},
        {"no bonus parameters", 1, "2", 5, 0, true, "A No Control,-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Limpiar();
        if (c.sinPrima)
            Ejecutar("DELETE FROM PARAPRIM");
        Op({});
        const auto k = P({.operario = c.operario, .terminada = c.terminada, .grado = c.grado, .incidencia = c.incidencia});
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Filas("SELECT TipoTrabajo, Actividad FROM BONO"), c.bono);
        // Posting again replaces the voucher.
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Filas("SELECT TipoTrabajo, Actividad FROM BONO"), c.bono);
    }
}

TEST_P(PosteoParte, FinishedPiecesOnTheLastOperationDefectiveOnAny)
{
    struct Caso {
        int secuencia;
        const char* movimientos;
    };
    const Caso casos[] = {{10, "EDF,2"}, {20, "EOF,8;EDF,2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.secuencia);
        Limpiar();
        Op({.secuencia = 10, .operacion = 10});
        Op({.secuencia = 20, .operacion = 20});
        const auto k = P({.secuencia = c.secuencia, .terminada = 8, .defectuosas = 2});
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Movimientos(), c.movimientos);
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Movimientos(), c.movimientos);
    }
    // Standard costing without a standard price values the entries at 0.
    ParametroProduccion("TipoCalculoCostes", "A Precio Standard");
    EXPECT_EQ(Postear({1, Dia(2), Hora(8), 0}), "");
    EXPECT_EQ(Filas("SELECT Precio, Importe FROM MOVIMTO ORDER BY Numero"), "0,0;0,0");
}

TEST_P(PosteoParte, LotControlEntersUnderTheProposedLotAndKeepsIt)
{
    Parametros({{"ControlNumeroLote", "SI"}, {"PrefijoNLote", "L"}});
    // The lot proposed, or another typed at its prompt: the defective pieces follow the
    // finished ones' lot either way.
    const struct {
        const char* nombre;
        QStringList respuestas;
        const char* lote;
    } casos[] = {{"proposed", {}, nullptr}, {"typed", {"LX-7"}, "LX-7"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Limpiar();
        THeadlessMessageSink sink;
        sink.Script(c.respuestas);
        TMessageSink* anterior = TMensajeria::Instance().Sink();
        TMensajeria::Instance().SetSink(&sink);
        Op({});
        const auto k = P({.terminada = 8, .defectuosas = 2});
        EXPECT_EQ(Postear(k), "");
        TMensajeria::Instance().SetSink(anterior);
        const QString lotes = Filas("SELECT NumeroLote FROM MOVIMTO ORDER BY Numero");
        EXPECT_FALSE(lotes.contains("MANUAL"));
        EXPECT_FALSE(lotes.startsWith(","));
        const QStringList dos = lotes.split(';');
        ASSERT_EQ(dos.size(), 2);
        EXPECT_EQ(dos[0], dos[1]);
        if (c.lote)
            EXPECT_EQ(dos[0], c.lote);
        Ejecutar("UPDATE PARTE SET CantidadTerminada = 9");
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Filas("SELECT NumeroLote FROM MOVIMTO ORDER BY Numero"), lotes);
        EXPECT_EQ(Movimientos(), "EOF,9;EDF,2");
    }
}

TEST_P(PosteoParte, SuccessorChain)
{
    ParametroProduccion("OperarioPorDefecto", 7);
    struct Caso {
        const char* nombre;
        int numero;
        const char* grado;
        bool ocupado;
        const char* partes;
    };
    const Caso casos[] = {
        {"numbered: next numbers, same moment", 5, "2", false, "10@08:00:00#5/1 20@08:00:00#6/7 30@08:00:00#7/7"},
        {"unnumbered: a second later each", 0, "3", false, "10@08:00:00#0/1 20@08:00:01#0/7 30@08:00:02#0/7"},
        {"unnumbered past a taken moment", 0, "2", true,
         "10@08:00:00#0/1 20@08:00:02#0/7 30@08:00:03#0/7 40@08:00:01#0/7"},
        {"only started: none", 0, "1", false, "10@08:00:00#0/1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Limpiar();
        Op({.secuencia = 10, .operacion = 10, .pert = "Ant:1,Sig:3"});
        Op({.secuencia = 20, .operacion = 20, .pert = "Sig:3"});
        Op({.secuencia = 30, .operacion = 30});
        if (c.ocupado) // another order's part holds the first second
            P({.operario = 7, .hora = Hora(8, 0, 1), .orden = 2, .secuencia = 40});
        const auto k = P({.numero = c.numero, .terminada = 5, .grado = c.grado});
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Partes(), c.partes);
        // Posting the first part again posts its successors again, creating none.
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Partes(), c.partes);
    }
}

// Another workstation committed a part on the successor's first moment: the refused key is tried
// again under its own savepoint, so the posting's transaction stays usable and commits.
TEST_P(PosteoParte, AKeyAnotherConnectionTookIsRetriedAndThePostingCommits)
{
    ParametroProduccion("OperarioPorDefecto", 7);
    Op({.secuencia = 10, .operacion = 10, .pert = "Sig:3"});
    Op({.secuencia = 20, .operacion = 20});
    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.Execute("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, "
                             "NumeroSecuencia, PiezasContables) VALUES (7, ?, ?, 0, 2, 40, 'SI')",
                             {Dia(2), Hora(8, 0, 1)})
                    .ok);
    const auto k = P({.terminada = 5});
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Partes(), "10@08:00:00#0/1 20@08:00:02#0/7 40@08:00:01#0/7");
    // Committed: the other connection sees the successor and its link.
    const TSqlResult r = otra.Execute("SELECT COUNT(*) FROM PARTESIG WHERE NumeroParteOrigen = 0 AND "
                                      "CodigoOperarioOrigen = 1");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.rows.value(0).value(0).toInt(), 1);
    otra.Close();
}

// Another writer takes the voucher's number between the posting's read of the highest and its
// insert: the number is passed over without failing the transaction and the next one tried; a
// number taken at every try ends in words after the bound, nothing written.
TEST_P(PosteoParte, AVoucherNumberTakenMeanwhileIsPassedOver)
{
    PostearConClaveTomada(
        "BONO", "NumeroBono, TipoTrabajo", "NEW.NumeroBono, 'Otro'", "TipoTrabajo",
        [&] {
            Limpiar();
            Op({});
            Ejecutar("INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, NumeroParte, TipoTrabajo) VALUES "
                     "(5, 2, ?, ?, 0, 'A No Control')",
                     {Dia(1), Hora(8)});
            return P({.terminada = 5});
        },
        "SELECT NumeroBono, TipoTrabajo FROM BONO ORDER BY NumeroBono", "¡Bono no registrado!",
        "5,A No Control;6,Otro;7,A No Control", "5,A No Control");
}

TEST_P(PosteoParte, SuccessorOfAnExternalOperationIsPricedByLots)
{
    Op({.secuencia = 10, .operacion = 10, .pert = "Sig:3"});
    Op({.secuencia = 20, .operacion = 20, .tipo = "Externa", .tarifa = 12, .lote = 100});
    // A part that does not count its pieces gets its voucher and its successor, and moves nothing.
    const auto k = P({.terminada = 250, .grado = "3", .contables = "NO"});
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Filas("SELECT CodigoOperario, CantidadTerminada, Tarifa, Importe, PiezasContables FROM PARTE WHERE "
                    "NumeroSecuencia = 20"),
              "0,250,12,36,SI"); // ceil(250 / 100) × 12
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BONO").toInt(), 1);
    EXPECT_EQ(Movimientos(), "EOF,250"); // the successor counts
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE LineaDocumento = 10").toInt(), 0);
}

TEST_P(PosteoParte, FailuresAbortWithTheirMessage)
{
    Op({});
    EXPECT_EQ(Postear({1, Dia(9), Hora(8), 0}), "Registro no encontrado en la tabla PARTE");
    const auto k = P({.terminada = 8, .defectuosas = 2});
    for (const char* tipo : {"EOF", "EDF"}) {
        Averia("MOVIMTO", "INSERT", QString("NEW.TipoMovimiento = '%1'").arg(tipo));
        EXPECT_TRUE(Postear(k).startsWith(QString("¡Movimiento %1 no actualizado!. Motivo: ").arg(tipo)));
        QuitarAveria("MOVIMTO", "INSERT");
    }
    EXPECT_EQ(Movimientos(), "");
}

// A part of operation 10 that consumes M, writes its voucher and the successor of operation 20,
// whose finished pieces enter and re-price an earlier entry of the order.
TEST_P(PosteoParte, ARefusedWriteLeavesEverythingAsBefore)
{
    ParametroProduccion("RecalculoCosteAutomatico", "SI");
    ParametroProduccion("OperarioPorDefecto", 7);
    Articulo("M");
    Insertar({.articulo = "M", .fecha = Dia(1), .cantidad = 100, .precio = 2});
    Op({.secuencia = 10, .operacion = 10, .pert = "Sig:3"});
    Op({.secuencia = 20, .operacion = 20, .ejecucion = 0.1, .tarifa = 10});
    Comp(1, "P", 1, "M", 1, 10);
    Insertar({.articulo = "P", .fecha = Dia(1), .tipo = "EOF", .cantidad = 1, .precio = 99, .documento = 1,
              .linea = 20});
    const auto k = P({.terminada = 5, .ejecucion = 1, .tarifa = 10, .grado = "3"});
    struct Caso {
        const char* tabla;
        const char* evento;
        const char* condicion;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"BONO", "INSERT", "1 = 1", "¡Bono no registrado!"},
        {"MOVIMTO", "INSERT", "NEW.TipoMovimiento = 'SOF'", "¡Error insertando movimiento!"},
        {"PARTMAT", "INSERT", "1 = 1", "¡Parte de materiales no registrado!"},
        {"PARTE", "INSERT", "1 = 1", "¡ Parte de la Siguiente Secuencia no registrado !"},
        {"MOVIMTO", "UPDATE", "NEW.Precio <> OLD.Precio AND OLD.Precio = 99", "¡Error en el recálculo de entradas"},
    };
    const QString antes = Foto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        Averia(c.tabla, c.evento, c.condicion);
        EXPECT_TRUE(Postear(k).startsWith(QString::fromUtf8(c.mensaje))) << qPrintable(Postear(k));
        EXPECT_EQ(Foto(), antes);
        QuitarAveria(c.tabla, c.evento);
    }
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO WHERE NumeroDocumento = 1 ORDER BY Numero"),
              "EOF,1;SOF,5;EOF,5");
    // Both entries of the order at the sequence's one unit cost.
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Precio) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toInt(), 1);
    EXPECT_NE(Leer("SELECT MIN(Precio) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toDouble(), 99);
}

// With re-valuation every part of the last operation re-prices all the order's entries: in one
// unit cost per sequence and one update, so its statements stay the same however many entries
// the order has.
TEST_P(PosteoParte, RevaluationStatementsDoNotGrowWithTheEntries)
{
    ParametroProduccion("RecalculoCosteAutomatico", "SI");
    Op({.secuencia = 10, .operacion = 10});
    Op({.secuencia = 20, .operacion = 20, .ejecucion = 0.1, .tarifa = 10});
    QList<qint64> sentencias;
    for (int i = 0; i < 8; ++i) {
        const auto k = P({.hora = Hora(8, i), .secuencia = 20, .terminada = 5, .ejecucion = 0.5, .tarifa = 10});
        sentencias << Sentencias([&] { EXPECT_EQ(Postear(k), ""); });
    }
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Precio) FROM MOVIMTO").toInt(), 1);
    EXPECT_EQ(sentencias[2], sentencias.last());
}

// With re-valuation a part's entries end as posting them and then re-valuing the order would
// leave them: the unit cost they were priced at serves their re-valuation, unless a material part
// of the order consumes the component itself, whose movement the entries re-value.
TEST_P(PosteoParte, RevaluedEntriesAsARevaluationAfterThePosting)
{
    struct Caso {
        const char* material;
        bool cambia; // whether the re-valuation moves the price the entry was written at
    };
    for (const Caso& c : {Caso{"M", false}, Caso{"P", true}}) {
        SCOPED_TRACE(c.material);
        QString fotos[2];
        double escrito = 0;
        for (const bool automatica : {true, false}) {
            Limpiar();
            ParametroProduccion("RecalculoCosteAutomatico", automatica ? "SI" : "NO");
            if (!Leer("SELECT Codigo FROM ARTICULO WHERE Codigo = 'M'").isValid())
                Articulo("M");
            Insertar({.articulo = c.material, .fecha = Dia(1), .cantidad = 100, .precio = 2});
            Op({.secuencia = 10, .operacion = 10, .ejecucion = 0.1, .tarifa = 10});
            Op({.secuencia = 20, .operacion = 20, .ejecucion = 0.1, .tarifa = 10});
            Comp(1, "P", 1, c.material, 3, 10);
            // The materials go out after the moment the finished pieces come in.
            EXPECT_EQ(Postear(P({.hora = Hora(9), .secuencia = 10, .terminada = 5, .ejecucion = 1, .tarifa = 10})), "");
            EXPECT_EQ(Postear(P({.hora = Hora(8), .secuencia = 20, .terminada = 5, .ejecucion = 1, .tarifa = 10})), "");
            if (!automatica) {
                escrito = Leer("SELECT Precio FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toDouble();
                TTransaccion t(sesion->Database);
                EXPECT_TRUE(produccion->RecalculaEntradas(1, "P"));
                t.Confirmar();
            }
            fotos[automatica] = Foto();
        }
        EXPECT_EQ(fotos[1], fotos[0]);
        EXPECT_EQ(Leer("SELECT Precio FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toDouble() != escrito, c.cambia);
    }
}

// With re-valuation a part re-prices the entries of the order's other components posted at or
// after its moment, at their sequence's unit cost; those posted before it keep their price.
TEST_P(PosteoParte, RevaluationRepricesOtherComponentsEntriesFromItsMoment)
{
    for (const auto& [hora, reprecia] : {std::pair{8, true}, {11, false}}) {
        SCOPED_TRACE(hora);
        Limpiar();
        ParametroProduccion("RecalculoCosteAutomatico", "SI");
        if (!Leer("SELECT Codigo FROM ARTICULO WHERE Codigo = 'S'").isValid())
            Articulo("S");
        Op({.secuencia = 10, .componente = "S", .operacion = 10, .ejecucion = 0.1, .tarifa = 10});
        Op({.secuencia = 20, .operacion = 10, .ejecucion = 0.1, .tarifa = 10});
        EXPECT_EQ(Postear(P({.hora = Hora(10), .secuencia = 20, .terminada = 5, .ejecucion = 1, .tarifa = 10})), "");
        const QString precio = "SELECT Precio FROM MOVIMTO WHERE CodigoArticulo = 'P'";
        const double escrito = Leer(precio).toDouble();
        // More work on P's operation since, not posted: its unit cost moves (20 for 5 pieces).
        P({.operario = 2, .hora = Hora(10), .secuencia = 20, .ejecucion = 1, .tarifa = 10});
        Ejecutar("UPDATE PARTE SET CodigoComponente = 'P', NumeroOperacion = 10 WHERE CodigoOperario = 2");
        const double coste = produccion->CalculaPrecioCosteUnitario(1, 20).ADouble();
        EXPECT_EQ(escrito, 2);
        EXPECT_EQ(coste, 4);
        EXPECT_EQ(Postear(P({.hora = Hora(hora), .secuencia = 10, .terminada = 5, .ejecucion = 1, .tarifa = 10})), "");
        EXPECT_EQ(Leer(precio).toDouble(), reprecia ? coste : escrito);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = 'S' AND TipoMovimiento = 'EOF'").toInt(), 1);
    }
}

// With re-valuation, the new entry's own rebuilding of the component's balances and the
// re-valuation's from the order's earliest entry leave every balance, average price and valued
// exit of the ledger as a full regeneration does: whether the new entry is the order's earliest
// or lies after earlier ones, with other movements of the component (in and out, in the entries'
// lot and warehouse) around them; at the unit cost and at the standard price. With a unit cost of
// fractions of a cent the average prices carry six decimals, compared to the last one.
TEST_P(PosteoParte, RevaluedEntriesLeaveTheBalancesOfAFullRegeneration)
{
    struct Caso {
        const char* calculo;
        double terminadas; // 5: a unit cost of whole cents (2); 7: of fractions of a cent (10 / 7)
    };
    for (const Caso& c : {Caso{"", 5}, Caso{"", 7}, Caso{"A Precio Standard", 7}}) {
        SCOPED_TRACE(std::string(c.calculo) + " " + std::to_string(c.terminadas));
        Limpiar();
        Parametros({{"ControlAlmacenes", "SI"}, {"AlmacenProduccion", "A1"}, {"ControlNumeroLote", "SI"},
                    {"PrefijoNLote", "L"}});
        ParametroProduccion("RecalculoCosteAutomatico", "SI");
        ParametroProduccion("TipoCalculoCostes", c.calculo);
        Ejecutar("UPDATE ARTICULO SET PrecioStandard = 4 WHERE Codigo = 'P'");
        // Each entry's lot, typed at its prompt.
        THeadlessMessageSink sink;
        sink.Script({"LX", "LX", "LX", "LX"});
        TMessageSink* anterior = TMensajeria::Instance().Sink();
        TMensajeria::Instance().SetSink(&sink);
        Op({.secuencia = 10, .operacion = 10, .ejecucion = 0.1, .tarifa = 10});
        Insertar({.articulo = "P", .fecha = Dia(1), .cantidad = 10, .precio = 3, .almacen = "A1", .lote = "LA"});
        Insertar({.articulo = "P", .fecha = Dia(3), .tipo = "SI", .cantidad = 4, .almacen = "A1", .lote = "LA"});
        Insertar({.articulo = "P", .fecha = Dia(5), .cantidad = 2, .precio = 7, .almacen = "A2", .lote = "LB"});
        const QDateTime momentos[][2] = {{Dia(4), Hora(8)}, {Dia(2), Hora(9)}, {Dia(4), Hora(7)}, {Dia(6), Hora(8)}};
        for (const auto& m : momentos) {
            EXPECT_EQ(Postear(P({.fecha = m[0], .hora = m[1], .terminada = c.terminadas, .ejecucion = 1, .tarifa = 10})),
                      "");
            // Stock out of the entries' lot after each of them.
            Insertar({.articulo = "P", .fecha = m[0], .hora = Hora(12), .tipo = "SI", .cantidad = 1, .almacen = "A1",
                      .lote = "LX"});
        }
        TMensajeria::Instance().SetSink(anterior);
        const QString saldos = "SELECT Numero, TipoMovimiento, Precio, Importe, StockArticulo, StockAlmacen, "
                               "StockLote, PrecioMedio FROM MOVIMTO ORDER BY Numero";
        const QString dejados = Filas(saldos, {}, 15);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF' AND NumeroLote = 'LX' AND "
                        "CodigoAlmacen = 'A1'"),
                  "4");
        EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Precio) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'").toInt(), 1);
        EXPECT_EQ(almacen->RegeneraMovimientos("P|01/01/2000", {}), "");
        EXPECT_EQ(Filas(saldos, {}, 15), dejados);
    }
}

INSTANTIATE_FOR_ENGINES(PosteoParte);

} // namespace

// The states of customer orders on both engines: the header state the order-state procedure
// derives from the lines, a line re-decided after what was shipped against it changed (with the
// user's decision for a finished line no longer covered), a line put back to pending, the
// backlog of a line and whether an order is forecast only.
#include "PedidosFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/ADOQuery.h"

class EstadosPedidoTest : public PedidosTest
{
protected:
    // The silence level lives in a singleton that outlasts the test, so it is cleared here as
    // well, in case a test ends before restoring it.
    void TearDown() override
    {
        TMensajeria::Instance().GradoSilencioProceso.clear();
        PedidosTest::TearDown();
    }
    // Counts the messages shown since the sink was last cleared that ask whether a line goes back
    // to pending; other messages do not count.
    int Preguntas() const
    {
        int n = 0;
        for (const auto& e : sink.Shown())
            n += e.text.contains(QStringLiteral("pasa a Pendiente"));
        return n;
    }
};

TEST_P(EstadosPedidoTest, LaCabeceraSigueALasLineasEntradas)
{
    struct Caso
    {
        QStringList lineas;   // states of lines 1, 2, ...
        QString eco;          // state of a generated line 9000 ("" none)
        QString esperado;
    };
    // The entered lines decide by precedence: one "Pendiente" wins over everything, then
    // "Previsto", then "Terminado", and "Anulado" remains only when all lines are cancelled. So
    // Terminado, Pendiente and Previsto together give "Pendiente".
    const QList<Caso> casos = {
        {{"Terminado", "Pendiente", "Previsto"}, "", "Pendiente"},
        {{"Terminado", "Previsto"}, "", "Previsto"},
        {{"Anulado", "Terminado"}, "", "Terminado"},
        {{"Anulado", "Anulado"}, "", "Anulado"},
        {{"Terminado"}, "Pendiente", "Terminado"}, // generated lines do not count
        {{}, "Pendiente", "Inicial"},             // no entered line: left as it is
        {{}, "", "Inicial"},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lineas.join(',').toStdString() + " / " + caso.eco.toStdString());
        // Each case has its own order, and its header starts at "Inicial", a state no line has, so
        // an untouched header can be told from a recalculated one.
        Pedido(++numero, "Inicial", caso.lineas);
        if (!caso.eco.isEmpty())
            LineaPedido(numero, 9000, caso.eco);
        EXPECT_TRUE(pedidos->AsignaEstadoPedido(numero));
        EXPECT_EQ(EstadoCabecera(numero), caso.esperado);
    }
    // Order 0: nothing changes, even where rows carry that number.
    Pedido(0, "Inicial", {"Pendiente"});
    EXPECT_TRUE(pedidos->AsignaEstadoPedido(0));
    EXPECT_EQ(EstadoCabecera(0), "Inicial");
    // Called as the other areas write it, by the procedure's name.
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Anulado' WHERE NumeroRegistro = 1");
    // Order 1 ended the table as "Pendiente"; with its three lines now cancelled the procedure has
    // to move the header by itself.
    Ejecutar("EXEC dbo.spTelvan_SetEstadoPedido 1");
    EXPECT_EQ(EstadoCabecera(1), "Anulado");
}

TEST_P(EstadosPedidoTest, UnaLineaSeRedecideConLoEnviado)
{
    struct Caso
    {
        QString estado;
        double enviada;
        QString respuesta;   // to the question, "" when none is expected
        bool silenciosa;
        QString esperado;
        int preguntas;
    };
    // Every line orders 5. A pending line with 5 or more shipped is finished without asking; a
    // finished line with only 3 shipped asks, and goes back to pending on "SI" alone. Cancelled
    // and forecast lines stay as they are, even with 6 shipped.
    const QList<Caso> casos = {
        {"Pendiente", 6, "", false, "Terminado", 0},  // over-served
        {"Pendiente", 5, "", false, "Terminado", 0},
        {"Pendiente", 3, "", false, "Pendiente", 0},
        {"Terminado", 5, "", false, "Terminado", 0},  // still covered
        {"Terminado", 3, "NO", false, "Terminado", 1},
        {"Terminado", 3, "SI", false, "Pendiente", 1},
        {"Terminado", 3, "SI", true, "Terminado", 0}, // silent answers "NO"
        {"Anulado", 6, "", false, "Anulado", 0},
        {"Previsto", 6, "", false, "Previsto", 0},
        {"Anulado", 0, "", false, "Anulado", 0},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.estado.toStdString() + " " + std::to_string(caso.enviada) + " " +
                     caso.respuesta.toStdString());
        ++numero;
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (?, 1, 'Inicial')", {numero});
        LineaPedido(numero, 1, caso.estado, 5);
        // A quantity of 0 means no shipment row at all, not a row with zero.
        if (caso.enviada > 0)
            Envio(numero, 1, numero, 1, caso.enviada);
        // Clearing first makes the count of questions below belong to this case only; the scripted
        // answer must be in place before the call that may ask.
        sink.Clear();
        sink.Script(caso.respuesta.isEmpty() ? QStringList() : QStringList{caso.respuesta});
        // The silence level is set just around the call. In the silent case the scripted "SI" is
        // not used: no question is shown and the line stays finished.
        TMensajeria::Instance().GradoSilencioProceso = caso.silenciosa ? "Silenciosa" : "";
        EXPECT_TRUE(pedidos->ActualizarSituacionPedido(numero, 1));
        TMensajeria::Instance().GradoSilencioProceso.clear();
        EXPECT_EQ(EstadoLinea(numero, 1), caso.esperado);
        EXPECT_EQ(Preguntas(), caso.preguntas);
        // The header follows only a line that changed.
        EXPECT_EQ(EstadoCabecera(numero), caso.esperado == caso.estado ? "Inicial" : caso.esperado);
    }
    // Order or line 0 and a line that is not there: nothing to decide.
    EXPECT_TRUE(pedidos->ActualizarSituacionPedido(0, 1));
    EXPECT_TRUE(pedidos->ActualizarSituacionPedido(1, 0));
    EXPECT_TRUE(pedidos->ActualizarSituacionPedido(1, 77));
    // Order 5 is still finished with 3 of 5 shipped, because its answer was "NO", so a decision is
    // needed. Called directly with an empty answer, the common module does not ask: it returns
    // false and leaves "Reintentar" in the message callback.
    EXPECT_FALSE(pedidos->Comun().ActualizarSituacionPedido(5, 1, ""));
    EXPECT_EQ(pedidos->Comun().MsgCallBack, "Reintentar");
}

TEST_P(EstadosPedidoTest, LoEnviadoEnLaTransaccionAbiertaCuentaYSeDeshaceConElla)
{
    Pedido(1, "Pendiente", {"Pendiente"});
    // The ordered quantity becomes 4 so that the single shipment below covers it exactly.
    Ejecutar("UPDATE LPEDIDO SET Cantidad = 4");
    TXOQDatabase* db = sesion->Database;
    db->StartTransaction();
    Envio(1, 1, 1, 1, 4);
    // The shipment is not committed yet, but it must already be counted: 4 shipped of 4 finishes
    // the line, and the header follows it.
    EXPECT_DOUBLE_EQ(pedidos->Comun().CantidadEnviadaPedido(1, 1), 4);
    EXPECT_TRUE(pedidos->ActualizarSituacionPedido(1, 1));
    EXPECT_EQ(EstadoLinea(1, 1), "Terminado");
    EXPECT_EQ(EstadoCabecera(1), "Terminado");
    // The rollback has to undo the shipment and both derived states together, which holds only if
    // the states were written in this same transaction.
    db->Rollback();
    EXPECT_EQ(EstadoLinea(1, 1), "Pendiente");
    EXPECT_EQ(EstadoCabecera(1), "Pendiente");
    EXPECT_DOUBLE_EQ(pedidos->Comun().CantidadEnviadaPedido(1, 1), 0);
}

TEST_P(EstadosPedidoTest, UnaLineaVuelveAPendiente)
{
    Pedido(1, "Anulado", {"Anulado", "Terminado"});
    // Order 0 reports success and changes nothing.
    EXPECT_TRUE(pedidos->AsignaEstadoPendienteLPedido(0, 1));
    EXPECT_EQ(EstadoLinea(1, 1), "Anulado");
    EXPECT_TRUE(pedidos->AsignaEstadoPendienteLPedido(1, 1));
    EXPECT_EQ(EstadoLinea(1, 1), "Pendiente");
    // Only the named line changes; its finished neighbour keeps its state, and no message is
    // shown.
    EXPECT_EQ(EstadoLinea(1, 2), "Terminado");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(EstadosPedidoTest, AtrasoSegunLaFechaDeEntrega)
{
    // A fixed day is passed in, so the result does not depend on the clock.
    const QDate hoy(2026, 5, 20);
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (1, 1, 'Pendiente')");
    LineaPedido(1, 1, "Pendiente", 8, QDateTime(hoy, QTime(0, 0)));
    LineaPedido(1, 2, "Pendiente", 8, QDateTime(hoy.addDays(1), QTime(0, 0)));
    Envio(1, 1, 1, 1, 3);
    Envio(1, 2, 1, 2, 5);
    // A line due on the very day already counts in full: 8 ordered less 3 shipped leaves 5.
    EXPECT_DOUBLE_EQ(pedidos->CantidadAtrasoPedidos(1, 1, hoy), 5);  // due: still to ship
    // The line is due a day later, so nothing is owed yet and the 5 shipped count as minus 5.
    EXPECT_DOUBLE_EQ(pedidos->CantidadAtrasoPedidos(1, 2, hoy), -5); // shipped ahead
    EXPECT_DOUBLE_EQ(pedidos->CantidadAtrasoPedidos(1, 3, hoy), 0);
    EXPECT_DOUBLE_EQ(pedidos->CantidadAtrasoPedidos(0, 1, hoy), 0);
}

TEST_P(EstadosPedidoTest, PedidoPrevistoComputable)
{
    Pedido(1, "Previsto", {"Previsto", "Previsto"});
    Pedido(2, "Pendiente", {"Previsto", "Pendiente"});
    Pedido(3, "Pendiente", {});
    // A single line that is not forecast is enough to say no, as in order 2. With no lines the
    // answer is yes, even for order 3, whose header is "Pendiente", and also for number 0.
    EXPECT_TRUE(pedidos->EsPedidoPrevistoComputable(1));
    EXPECT_FALSE(pedidos->EsPedidoPrevistoComputable(2));
    EXPECT_TRUE(pedidos->EsPedidoPrevistoComputable(3));
    EXPECT_TRUE(pedidos->EsPedidoPrevistoComputable(0));
}

TEST_P(EstadosPedidoTest, DetallesDeLoQueSirvioLaLinea)
{
    Tabla("LPEDIDOC");
    Tabla("PROVEEDR");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (10, '2026-03-01', 1)");
    Envio(10, 1, 4, 2, 3);
    Envio(10, 2, 4, 2, 1.5);
    Envio(10, 3, 4, 1, 9);
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (8, 'Proveedor')");
    // Purchase lines point to the order line through the text in Destino, which has to match
    // whole: "PC:4/22" merely begins like "PC:4/2", and the last row continues with quotes and
    // more text. Only the 6 counts.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Cantidad, Destino) VALUES "
             "(70, 1, 8, 6, 'PC:4/2'), (71, 1, 8, 1, 'PC:4/22'), (72, 1, 8, 1, 'PC:4/2'' OR ''1''=''1')");
    // Runs a detail the way a caller would: its SQL, its parameters bound by name, then the values
    // of its totalled column joined with semicolons. The SQL goes in before the parameters, which
    // are looked up by name in it.
    const auto filas = [this](const TDetallePedido& d) {
        TADOQuery q;
        q.SetConnection(&Empresa());
        q.SQL().Add(d.Sql);
        for (auto it = d.Parametros.cbegin(); it != d.Parametros.cend(); ++it)
            q.Parameters().ParamByName(it.key()).Value = it.value();
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QString::number(q.FieldByName(d.CamposTotalizadores)->Value().toDouble());
        return r.join(';');
    };
    const TDetallePedido enviado = TMDPedidos::DetalleCantidadEnviada(4, 2);
    EXPECT_EQ(enviado.Titulo, "Detalle de Albaranes del Registro/Línea: 4/2");
    EXPECT_EQ(filas(enviado), "3;1.5");
    const TDetallePedido compras = TMDPedidos::DetalleCantidadPedidoProveedor(4, 2);
    EXPECT_EQ(compras.Titulo, "Detalle de Pedidos de Proveedor del Registro/Línea: 4/2");
    EXPECT_EQ(filas(compras), "6");
}

INSTANTIATE_FOR_ENGINES(EstadosPedidoTest);

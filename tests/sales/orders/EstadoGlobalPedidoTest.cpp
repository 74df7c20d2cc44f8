// The global state of a customer order on both engines: the header's state, marked when forecast
// lines are served apart, and what a failing read leaves in the message callback.
#include "PedidosFixture.h"

class EstadoGlobalPedidoTest : public PedidosTest
{
};

TEST_P(EstadoGlobalPedidoTest, CabeceraYLineasPrevistasSegunElParametro)
{
    Pedido(1, "Pendiente", {"Pendiente", "Previsto"});
    Pedido(2, "Previsto", {"Previsto"});
    Pedido(3, "Pendiente", {"Pendiente", "Terminado"});
    struct Caso
    {
        QString parametro;
        int pedido;
        QString esperado;
    };
    // The mark needs the parameter at "SI", a forecast line and a header that is not itself
    // forecast. Order 1 meets all three, order 2 is already "Previsto" and order 3 has no forecast
    // line. Numbers 0 and 99 have no header row and give an empty text.
    const QList<Caso> casos = {
        {"SI", 1, "Pendiente (Previsto)"}, {"NO", 1, "Pendiente"}, {"", 1, "Pendiente"},
        {"SI", 2, "Previsto"},             {"SI", 3, "Pendiente"}, {"SI", 0, ""},
        {"SI", 99, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.parametro.toStdString() + " " + std::to_string(caso.pedido));
        Parametro("ServirPrevistoPorCantidad", caso.parametro);
        EXPECT_EQ(pedidos->EstadoGlobalPedido(caso.pedido), caso.esperado);
        EXPECT_TRUE(pedidos->Comun().MsgCallBack.isEmpty());
    }
}

TEST_P(EstadoGlobalPedidoTest, UnaLecturaFallidaDejaSuMensajeYLoLeidoHastaEntonces)
{
    Pedido(1, "Pendiente", {"Previsto"});
    TMDCommonTarvelo& comun = pedidos->Comun();
    // Successive messages are joined with CRLF; the read below must start from a fresh text, so
    // "anterior" has to be gone afterwards.
    comun.SetMsgCallBack("anterior");
    comun.SetMsgCallBack("otra");
    EXPECT_EQ(comun.MsgCallBack, "anterior\r\notra");
    // The tables are dropped lines first: the header can still be read, so its state comes back
    // without the mark. Once PEDIDO goes too, nothing has been read and the result is empty.
    Ejecutar("DROP TABLE LPEDIDO");
    EXPECT_EQ(comun.EstadoGlobalPedido(1, true), "Pendiente");
    EXPECT_FALSE(comun.MsgCallBack.isEmpty());
    EXPECT_FALSE(comun.MsgCallBack.contains("anterior"));
    Ejecutar("DROP TABLE PEDIDO");
    EXPECT_EQ(comun.EstadoGlobalPedido(1, true), "");
    EXPECT_FALSE(comun.MsgCallBack.isEmpty());
}

INSTANTIATE_FOR_ENGINES(EstadoGlobalPedidoTest);

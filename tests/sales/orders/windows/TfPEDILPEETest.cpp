// The batch e-mailing window on both engines, driven through its widgets: the format falls back
// to the printed order's, the options each order is sent with, a second "Enviar" while a batch
// runs sends nothing more, and the summary names the failing order.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "platform/ui/Controles.h"
#include "sales/orders/windows/TfPEDILPEE.h"
#include "stock/TMDAlmacen.h"

class EnvioPedidosVentana : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("IMPRESO");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento) VALUES ('PC', 'Pedido', 'Pedido Cliente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (1, 'Correo', 'TipoEmisionPedido=E-Mail')");
        const QString hoy = Reloj::Hoy().toString("yyyy-MM-dd");
        for (int n : {5, 6, 7})
            Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado) VALUES (?, ?, 1, 'Pendiente')",
                     {n, hoy});
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        TfPEDILPEE::EnviarPedido = nullptr;
        almacen.reset();
        PedidosTest::TearDown();
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(EnvioPedidosVentana, SendsOnceWithTheFallbackFormatAndNamesFailures)
{
    TfPEDILPEE w(nullptr, false, almacen.get());
    EXPECT_EQ(w.CodigosFormato(), QStringList({"PC"}));
    QStringList llamadas;
    TfPEDILPEE::EnviarPedido = [&](qint64 p, const QString& opciones) {
        llamadas << QString::number(p) + ":" + opciones;
        // "Enviar" pressed again while the batch runs.
        w.pbListarClick();
        TMDFacturacion::TResultadoEMail e;
        e.Enviado = p != 6;
        e.Motivo = e.Enviado ? QString() : QStringLiteral("rechazado por el servidor");
        return e;
    };
    w.pbListarClick();
    EXPECT_EQ(llamadas, QStringList({"5:CodigoImpreso=PC,TipoDocumento=Pedido E-Mail,SinDialogo,Masivo",
                                     "6:CodigoImpreso=PC,TipoDocumento=Pedido E-Mail,SinDialogo,Masivo",
                                     "7:CodigoImpreso=PC,TipoDocumento=Pedido E-Mail,SinDialogo,Masivo"}));
    EXPECT_TRUE(MensajeMostrado("Pedidos enviados: 2"));
    EXPECT_TRUE(MensajeMostrado("¡Se ha producido un error al intentar enviar el pedido 6! rechazado por el servidor"));
    EXPECT_FALSE(w.Listando);
    // No issue kind ticked: nothing is sent.
    llamadas.clear();
    w.EmisionEMail->SetChecked(false);
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe especificar algún Tipo de Emisión!"));
    EXPECT_TRUE(llamadas.isEmpty());
}

INSTANTIATE_FOR_ENGINES(EnvioPedidosVentana);

// The order window's payment by link through the real gateway clients, on both engines: the
// window's request reaches the loopback entry service, its status query the loopback query
// service, and what they answer is what the window shows and stores.
#include "sales/orders/PedidosFixture.h"

#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIPEDI.h"
#include "platform/ui/Controles.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "webservices/ServicioTPVVirtual.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/SoapPrueba.h"

#include <QApplication>

namespace
{
// Checks the order window's payment request from the button down to the gateway's SOAP messages
// and back to the page and the database. SetUp stores the protected gateway settings, a customer,
// an article and order 3, points the module at the fakes, installs it as the payment service and
// only then opens the window. The service link is shared beyond the fixture, so TearDown empties
// it while the module still exists.
class VentanaPedidoPasarela : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that method, so it has to be
        // checked here before any table is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        Tabla("BLOBTAB");
        // A throwaway merchant key of the gateway's size, never a real one.
        const QString clave = QString::fromLatin1(QByteArray(24, 'k').toBase64());
        QString protegido;
        // The plain settings go in and the protected text comes back in protegido; only the latter
        // is stored.
        ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido(
            "URLServicioWeb=" + entrada.Url() + "\r\nURLServicioWebConsultas=" + consultas.Url() +
                "\r\nClaveSHA256=" + clave +
                "\r\nCodigoComercio=999008881\r\nMoneda=978\r\nTerminal=1\r\nTipoTransaccion=F\r\n"
                "CaducidadEnlace=3\r\nCodigoFPago=5\r\nSerClsWSEntrada.servicio=urn:pasarela:prueba\r\n",
            protegido));
        Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {protegido});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde, "
                 "DirecCorreoElectronico) VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0, 'a@x')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0)");
        // The order's payment method 5 is the CodigoFPago of the gateway settings above, and the
        // test expects the payment tab to be visible for it.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, Estado, CodigoFPago) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Pendiente', 5)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // The links are set before the module is installed as the service, so no request can go
        // out with the default ones.
        modulo.Enlaces.Conexion = [this] { return &Empresa(); };
        modulo.Enlaces.NuevoClienteSoap = [this] { return ClienteFalso(entrada); };
        InstalarServicioTPVVirtual(modulo);
        RegistrarVentanasPedidos();
        // Created last, once the rows, the service and the window registration it relies on are in
        // place.
        w = std::make_unique<TfPEDIPEDI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The installed service refers to modulo, a member of this fixture, so it is emptied
        // first; then the window goes, and the database fixture last.
        TEnlacesPagoPedido::Servicio() = {};
        w.reset();
        PedidosTest::TearDown();
    }
    // Compares the whole message, not a part of it.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // Members are destroyed in reverse order, so the fake servers outlive the module and the
    // window that use them.
    TServidorSoap entrada, consultas;
    TMDServiciosWeb modulo;
    std::unique_ptr<TfPEDIPEDI> w;
};
} // namespace

TEST_P(VentanaPedidoPasarela, TheWindowsRequestAndStatusGoThroughTheGateway)
{
    // The line appended next belongs to the order located here.
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", 3));
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue(QStringLiteral("A"));
    w->Table2->FieldByName("Cantidad")->SetValue(2);
    w->Table2->FieldByName("Precio")->SetValue(10);
    // The line is saved first, because its 2 units at 10 make up the amount requested later.
    ASSERT_TRUE(w->GrabarLinea());
    ASSERT_TRUE(w->TabTPVVirtual->TabVisible());

    // The entry service refuses: the window says so and the order stays unrequested.
    entrada.Estado = 500;
    entrada.Respuesta = SobreFallo("Servicio no disponible");
    // Forgets earlier messages, so that what is found afterwards comes from this click.
    sink.Clear();
    w->pbDinero_SolicitarPagoTPVVirtual->click();
    EXPECT_FALSE(Mostrado("Solicitud de pago enviada"));
    EXPECT_FALSE(sink.Shown().isEmpty());
    // With the request refused, the status must not be queried at all.
    EXPECT_TRUE(consultas.Peticiones().empty());
    // An unset date may read as null or as 30 December 1899, day zero of Delphi-style dates; both
    // count as not requested.
    EXPECT_TRUE(Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 3").isNull() ||
                Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 3").toDateTime().date() <=
                    QDate(1899, 12, 30));

    // Accepted: the signed request travelled in the entry element, the status query went to
    // the query service, and its answer is the page's status.
    entrada.Estado = 200;
    // The gateway's own XML travels escaped as text inside the return element, and its CODIGO 0 is
    // the acceptance.
    entrada.Respuesta =
        SobreRespuesta("<trataPeticionResponse xmlns=\"urn:pasarela:prueba\"><trataPeticionReturn>"
                       "&lt;RETORNOXML&gt;&lt;CODIGO&gt;0&lt;/CODIGO&gt;&lt;OPERACION/&gt;"
                       "&lt;/RETORNOXML&gt;</trataPeticionReturn></trataPeticionResponse>");
    // Ds_Order matches order 3, and the state F is what the page must show as "Estado=Finalizado".
    consultas.Respuesta = SobreRespuesta(
        "<consultaOperacionesResponse xmlns=\"https://webservices.apl02.redsys.es\"><consultaOperacionesReturn>"
        "&lt;Messages&gt;&lt;Version Ds_Version=\"0.0\"&gt;&lt;Message&gt;&lt;Response&gt;&lt;Ds_Order&gt;3"
        "&lt;/Ds_Order&gt;&lt;Ds_Response&gt;0190&lt;/Ds_Response&gt;&lt;Ds_State&gt;F&lt;/Ds_State&gt;"
        "&lt;/Response&gt;&lt;/Message&gt;&lt;/Version&gt;&lt;/Messages&gt;</consultaOperacionesReturn>"
        "</consultaOperacionesResponse>");
    w->pbDinero_SolicitarPagoTPVVirtual->click();
    EXPECT_TRUE(Mostrado("Solicitud de pago enviada"));
    // Two requests in total: the refused one and this one.
    ASSERT_EQ(entrada.Peticiones().size(), 2u);
    EXPECT_NE(entrada.Ultima().Cuerpo.find("urn:pasarela:prueba"), std::string::npos);
    // 2 units at 10 make 20.00, sent without a decimal point as 2000. The pattern has &gt; and
    // &lt; because the request is escaped within the body.
    EXPECT_NE(entrada.Ultima().Cuerpo.find("DS_MERCHANT_AMOUNT&gt;2000&lt;"), std::string::npos)
        << entrada.Ultima().Cuerpo;
    // Must be fatal, as the next check reads the last query.
    ASSERT_EQ(consultas.Peticiones().size(), 1u);
    EXPECT_EQ(consultas.Ultima().Cabecera("SOAPAction"), "\"consultaOperaciones\"");
    EXPECT_EQ(w->PageControl1->ActivePage(), w->TabTPVVirtual);
    EXPECT_TRUE(w->MemoTPVVirtual->toPlainText().contains("Estado=Finalizado"))
        << qPrintable(w->MemoTPVVirtual->toPlainText());
    // A date after day zero shows that the accepted request was recorded in the order.
    EXPECT_TRUE(Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 3").toDateTime().date() >
                QDate(1899, 12, 30));
}

INSTANTIATE_FOR_ENGINES(VentanaPedidoPasarela);

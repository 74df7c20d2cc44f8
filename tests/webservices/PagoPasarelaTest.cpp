// The order area's payment-link request and status query through the real gateway hooks, on both
// engines, against a loopback fake of the gateway: the signed request travels unchanged inside
// the entry service's element, under the namespace the gateway settings give; the gateway's
// acceptance marks the order; the status query reaches the query service and its answer is
// read; a refused call writes nothing.
#include "sales/orders/PedidosFixture.h"

#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "webservices/ServicioTPVVirtual.h"
#include "webservices/TMDServiciosWeb.h"
#include "webservices/soap/SoapPrueba.h"

// Drives the payment-link calls of an order from the order area down to HTTP and back, with a
// loopback server standing for both gateway services. SetUp seeds the settings and order 1234,
// gives the module the test's connection and SOAP client, installs the gateway hooks, and then
// builds the object under test. The test sets the server's status and reply before a call, then
// checks the returned text, the order's row and the last request received. The installed hooks are
// reached through a static accessor, so TearDown has to clear them before the fixture's members
// die.
class PagoPasarela : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // Returning from the base SetUp after a skip or a fatal failure does not stop this one, so
        // it must leave before using a database that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A throwaway merchant key of the gateway's size, never a real one.
        const QString clave = QString::fromLatin1(QByteArray(24, 'k').toBase64());
        QString protegido;
        // Both service addresses point at the same server, so Ultima() holds whichever service was
        // called last. The namespace in the last setting is the one the test later looks for in
        // the request.
        ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido(
            "URLServicioWeb=" + servidor.Url() + "\r\nURLServicioWebConsultas=" + servidor.Url() +
                "\r\nClaveSHA256=" + clave +
                "\r\nCodigoComercio=999008881\r\nMoneda=978\r\nTerminal=1\r\nTipoTransaccion=F\r\n"
                "CaducidadEnlace=7\r\nCodigoFPago=5\r\nSerClsWSEntrada.servicio=urn:pasarela:"
                "prueba\r\n",
            protegido));
        Ejecutar(
            "INSERT INTO PARAPEDI (IdRegistro, CfgTPVVirtual, ErroresTPVVirtual) VALUES (1, ?, ?)",
            {protegido, QString("099=Operación autorizada\r\n0190=Denegada")});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DirecCorreoElectronico) VALUES (1, 'Cliente "
                 "Uno', 'a@x')");
        // The order's payment form, 5, is the same number as CodigoFPago in the settings above.
        Ejecutar(
            "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoFPago) VALUES (1234, 1, 5)");
        modulo.Enlaces.Conexion = [this] { return &Empresa(); };
        modulo.Enlaces.NuevoClienteSoap = [this] { return ClienteFalso(servidor); };
        InstalarServicioTPVVirtual(modulo);
        enlaces = std::make_unique<TEnlacesPagoPedido>(sesion->Database, *facturacion);
    }
    void TearDown() override
    {
        // Servicio() belongs to no object, so what it holds would outlive this test and leave the
        // next one with hooks into a destroyed module.
        TEnlacesPagoPedido::Servicio() = {};
        // Built from the session's database and the invoicing object, so it goes before the base
        // class tears its own state down.
        enlaces.reset();
        PedidosTest::TearDown();
    }
    // A null column gives an invalid date and counts as unmarked, and so does 30/12/1899 itself,
    // the zero day of a TDateTime. Only a later date means that the request was recorded.
    bool Marcado()
    {
        const QDateTime f =
            Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 1234")
                .toDateTime();
        return f.isValid() && f.date() > QDate(1899, 12, 30);
    }
    // Reads one parameter of the last request. Matching on local names makes it blind to prefixes
    // and namespaces, so a namespace needs its own check. A missing parameter and an empty one
    // both give an empty string.
    std::string Campo(const char* Operacion, const char* Parametro)
    {
        const QStringList v = XPath(
            QByteArray::fromStdString(servidor.Ultima().Cuerpo),
            (std::string("/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='") +
             Operacion + "']/*[local-name()='" + Parametro + "']")
                .c_str());
        return v.isEmpty() ? std::string() : v.first().toStdString();
    }
    // Declared first and so destroyed last, after the module and the links that call it.
    TServidorSoap servidor;
    TMDServiciosWeb modulo;
    std::unique_ptr<TEnlacesPagoPedido> enlaces;
};

TEST_P(PagoPasarela, SolicitudYConsultaPorLaPasarela)
{
    ASSERT_TRUE(enlaces->EsPedidoTPVVirtual(1234));
    // The failing call comes first, while the order is still unmarked: an HTTP 500 with a fault
    // must come back as an "Error" text and leave the date alone.
    servidor.Estado = 500;
    servidor.Respuesta = SobreFallo("Servicio no disponible");
    const QString fallo =
        enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("123,45"));
    EXPECT_TRUE(fallo.startsWith("Error")) << fallo.toStdString();
    EXPECT_FALSE(Marcado());

    servidor.Estado = 200;
    // The gateway's answer is a document of its own, escaped as text inside the return element, so
    // it has to be parsed a second time. Here its CODIGO is 0, the accepted case.
    servidor.Respuesta =
        SobreRespuesta("<trataPeticionResponse xmlns=\"urn:pasarela:prueba\"><trataPeticionReturn>"
                       "&lt;RETORNOXML&gt;&lt;CODIGO&gt;0&lt;/CODIGO&gt;&lt;OPERACION/&gt;"
                       "&lt;/RETORNOXML&gt;</trataPeticionReturn></trataPeticionResponse>");
    EXPECT_EQ(enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(1234, 1, TImporte::DeTexto("123,45")),
              "");
    EXPECT_TRUE(Marcado());
    const std::string peticion = Campo("trataPeticion", "datoEntrada");
    // rfind with position 0 can match only at the start, so 0 means "begins with". The amount
    // travels in cents without a separator: 123,45 becomes 12345.
    EXPECT_EQ(
        peticion.rfind("<REQUEST><DATOSENTRADA><DS_MERCHANT_AMOUNT>12345</DS_MERCHANT_AMOUNT>", 0),
        0u)
        << peticion;
    EXPECT_NE(peticion.find("<DS_SIGNATUREVERSION>HMAC_SHA256_V1</DS_SIGNATUREVERSION></REQUEST>"),
              std::string::npos);
    // Searched in the raw body because Campo ignores namespaces.
    EXPECT_NE(servidor.Ultima().Cuerpo.find("urn:pasarela:prueba"), std::string::npos);

    // Only the reply changes; the status stays at 200 from the step above.
    servidor.Respuesta = SobreRespuesta(
        "<consultaOperacionesResponse "
        "xmlns=\"https://webservices.apl02.redsys.es\"><consultaOperacionesReturn>"
        "&lt;Messages&gt;&lt;Version "
        "Ds_Version=\"0.0\"&gt;&lt;Message&gt;&lt;Response&gt;&lt;Ds_Order&gt;1234"
        "&lt;/Ds_Order&gt;&lt;Ds_Amount&gt;12345&lt;/Ds_Amount&gt;&lt;/Response&gt;&lt;/"
        "Message&gt;&lt;/Version&gt;"
        "&lt;/Messages&gt;</consultaOperacionesReturn></consultaOperacionesResponse>");
    const QString situacion = enlaces->ConsultaSituacionPagoDePedidoTPVVirtual(1234);
    EXPECT_FALSE(situacion.startsWith("Error")) << situacion.toStdString();
    EXPECT_TRUE(situacion.contains("1234")) << situacion.toStdString();
    // The quotes are part of the header's value. This also shows that the last request is now the
    // query and no longer the payment request.
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"consultaOperaciones\"");
    EXPECT_NE(Campo("consultaOperaciones", "cadenaXML").find("1234"), std::string::npos)
        << Campo("consultaOperaciones", "cadenaXML");
}

INSTANTIATE_FOR_ENGINES(PagoPasarela);

// The order window's payment by link, on both engines against a scripted gateway: the status
// light by the request's age, the request refused or skipped as the order stands, and the
// status of a request approving only a finished payment whose answer code is a number below 100.
#include "PedidosFixture.h"

#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "sales/orders/PagoTPVPedido.h"

#include <QRandomGenerator>

namespace
{
const QDate kHoyTPV(2024, 3, 25);
const QDateTime kVaciaTPV(QDate(1899, 12, 30), QTime(0, 0));

QDateTime DiaTPV(int DiasAntes)
{
    return QDateTime(kHoyTPV.addDays(-DiasAntes), QTime(9, 0));
}

// A status answer of the gateway for one finished operation with this answer code.
QString RespuestaTPV(const QString& Codigo, const QString& Estado = QStringLiteral("F"),
                     const QString& Fecha = QStringLiteral("2024-03-05"))
{
    return "<Messages><Version Ds_Version=\"0.0\"><Message><Response><Ds_Order>7</Ds_Order>"
           "<Ds_Date>" + Fecha + "</Ds_Date><Ds_Hour>10:15</Ds_Hour><Ds_Amount>12100</Ds_Amount><Ds_Response>" +
           Codigo + "</Ds_Response><Ds_State>" + Estado + "</Ds_State></Response></Message></Version></Messages>";
}
} // namespace

class PagoTPVPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A throwaway signing key for the run (24 random bytes), stored scrambled as the
        // parameters window stores it.
        QByteArray clave(24, '\0');
        for (char& c : clave)
            c = char(QRandomGenerator::global()->bounded(256));
        QString cfgTPV;
        ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido(
            "ClaveSHA256=" + QString::fromLatin1(clave.toBase64()) +
                "\r\nCodigoComercio=999008881\r\nMoneda=978\r\nTerminal=1\r\n"
                "TipoTransaccion=F\r\nCaducidadEnlace=3\r\nCodigoFPago=5",
            cfgTPV));
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, CfgTPVVirtual, ErroresTPVVirtual) VALUES (1, ?, '')",
                 {cfgTPV});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DirecCorreoElectronico, Instrucciones) "
                 "VALUES (1, 'Cliente Uno', 'a@x', '')");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoFPago, CodigoMoneda, Cambio, "
                 "FechaSolicitudTPVVirtual, FechaPagoTPVVirtual) VALUES (7, 1, 5, 1, 1, ?, ?)",
                 {kVaciaTPV, kVaciaTPV});
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, "
                 "PorcentajeRgo, Estado) VALUES (7, 1, 'A', 1, 100, 21, 0, 'Pendiente')");
        pago = std::make_unique<TPagoTPVPedido>(sesion->Database, *facturacion, *pedidos);
        pago->Enlaces().Hoy = [] { return kHoyTPV; };
        pago->Enlaces().Ahora = [] { return QDateTime(kHoyTPV, QTime(10, 30)); };
        TEnlacesPagoPedido::Servicio().trataPeticion = [this](const QString&, const QString& dato, QString& resp,
                                                              QString&) {
            peticiones << dato;
            resp = "<RETORNOXML><CODIGO>" + codigo + "</CODIGO><OPERACION/></RETORNOXML>";
            return true;
        };
        TEnlacesPagoPedido::Servicio().consultaOperaciones = [this](const QString&, const QString& dato,
                                                                    QString& resp, QString&) {
            peticiones << dato;
            resp = respuesta;
            return true;
        };
    }
    void TearDown() override
    {
        TEnlacesPagoPedido::Servicio() = {};
        pago.reset();
        PedidosTest::TearDown();
    }
    QDateTime Fecha(const char* columna)
    {
        return Leer(QString("SELECT %1 FROM PEDIDO WHERE NumeroRegistro = 7").arg(columna)).toDateTime();
    }
    std::unique_ptr<TPagoTPVPedido> pago;
    QStringList peticiones;
    QString codigo = "0", respuesta;
};

TEST(SemaforoTPVVirtual, PorLaEdadDeLaSolicitud)
{
    using S = TSemaforoTPVVirtual;
    struct Caso
    {
        QDateTime solicitud, pago;
        int caducidad;
        S esperado;
    };
    const QList<Caso> casos = {
        {kVaciaTPV, kVaciaTPV, 3, S::Blanco},  {QDateTime(), QDateTime(), 3, S::Blanco},
        {DiaTPV(0), kVaciaTPV, 3, S::Rojo},    {DiaTPV(1), kVaciaTPV, 3, S::Morado},
        {DiaTPV(2), kVaciaTPV, 3, S::Morado},  {DiaTPV(3), kVaciaTPV, 3, S::Rojo},
        {DiaTPV(1), kVaciaTPV, 0, S::Rojo},    {DiaTPV(5), DiaTPV(1), 3, S::Verde},
        {kVaciaTPV, DiaTPV(1), 3, S::Verde},
    };
    for (int i = 0; i < casos.size(); ++i)
        EXPECT_EQ(TPagoTPVPedido::Semaforo(casos[i].solicitud, casos[i].pago, casos[i].caducidad, kHoyTPV),
                  casos[i].esperado)
            << i;
}

// Days between a request and today across month, leap-day and year ends, as Python's datetime
// counts them ((date(hoy) - date(solicitud)).days): the link lives while fewer days than its
// life have passed, a request of today is red.
TEST(SemaforoTPVVirtual, DiasContadosComoPythonDatetime)
{
    using S = TSemaforoTPVVirtual;
    struct Caso
    {
        QDate solicitud, hoy;
        int dias;
    };
    const QList<Caso> casos = {
        {QDate(2024, 2, 28), QDate(2024, 3, 1), 2},    {QDate(2024, 2, 29), QDate(2024, 3, 1), 1},
        {QDate(2023, 12, 31), QDate(2024, 3, 1), 61},  {QDate(2024, 2, 29), QDate(2025, 1, 2), 308},
        {QDate(2024, 12, 30), QDate(2025, 1, 2), 3},   {QDate(2024, 12, 29), QDate(2025, 1, 2), 4},
        {QDate(2025, 1, 1), QDate(2025, 1, 2), 1},     {QDate(2023, 12, 31), QDate(2025, 1, 2), 368},
        {QDate(2024, 12, 30), QDate(2024, 12, 31), 1}, {QDate(2023, 12, 31), QDate(2024, 12, 31), 366},
        {QDate(2024, 3, 1), QDate(2024, 3, 1), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.solicitud.toString(Qt::ISODate) + " " + c.hoy.toString(Qt::ISODate)));
        const QDateTime solicitud(c.solicitud, QTime(23, 59));
        EXPECT_EQ(c.solicitud.daysTo(c.hoy), c.dias);
        EXPECT_EQ(TPagoTPVPedido::Semaforo(solicitud, kVaciaTPV, 3, c.hoy),
                  c.dias > 0 && c.dias < 3 ? S::Morado : S::Rojo);
        EXPECT_EQ(TPagoTPVPedido::Semaforo(solicitud, kVaciaTPV, c.dias + 1, c.hoy), c.dias > 0 ? S::Morado : S::Rojo);
        EXPECT_EQ(TPagoTPVPedido::Semaforo(solicitud, kVaciaTPV, c.dias, c.hoy), S::Rojo);
        EXPECT_EQ(TPagoTPVPedido::Semaforo(solicitud, QDateTime(c.hoy, QTime(8, 0)), 3, c.hoy), S::Verde);
    }
}

TEST_P(PagoTPVPedidoTest, SolicitudUnaVezSoloConSuFormaDePagoYSinServir)
{
    EXPECT_EQ(pago->SemaforoPedido(7), TSemaforoTPVVirtual::Blanco);
    EXPECT_TRUE(pago->EsPedidoTPVVirtual(7));
    // Another payment method, or a served order: nothing is asked and nothing said.
    Ejecutar("UPDATE PEDIDO SET CodigoFPago = 6");
    TResultadoTPVVirtual r = pago->SolicitarPago(7);
    EXPECT_TRUE(r.Aviso.isEmpty() && r.Informacion.isEmpty() && !r.Escrito);
    Ejecutar("UPDATE PEDIDO SET CodigoFPago = 5");
    Envio(1, 1, 7, 1, 1);
    r = pago->SolicitarPago(7);
    EXPECT_TRUE(r.Aviso.isEmpty() && r.Informacion.isEmpty() && !r.Escrito);
    EXPECT_TRUE(peticiones.isEmpty());
    Ejecutar("DELETE FROM LALBARAN");
    // No date at all is no earlier request either.
    Ejecutar("UPDATE PEDIDO SET FechaSolicitudTPVVirtual = NULL, FechaPagoTPVVirtual = NULL");
    EXPECT_EQ(pago->SemaforoPedido(7), TSemaforoTPVVirtual::Blanco);
    // The gateway's refusal is shown as it comes.
    codigo = "101";
    r = pago->SolicitarPago(7);
    EXPECT_EQ(r.Aviso, "101: ");
    EXPECT_FALSE(r.Escrito);
    // Sent: the order's total (121,00 in cents) and the request's moment; red today.
    codigo = "0";
    r = pago->SolicitarPago(7);
    EXPECT_EQ(r.Informacion, "Solicitud de pago enviada");
    EXPECT_TRUE(r.Escrito);
    EXPECT_TRUE(peticiones.last().contains("<DS_MERCHANT_AMOUNT>12100</DS_MERCHANT_AMOUNT>")) << qPrintable(peticiones.last());
    EXPECT_EQ(Fecha("FechaSolicitudTPVVirtual"), QDateTime(kHoyTPV, QTime(10, 30)));
    EXPECT_EQ(pago->SemaforoPedido(7), TSemaforoTPVVirtual::Rojo);
    // Only once.
    const int enviadas = peticiones.size();
    r = pago->SolicitarPago(7);
    EXPECT_EQ(r.Aviso, "No puede volver a generar una solicitud de pago para este documento");
    EXPECT_EQ(peticiones.size(), enviadas);
    // Without settings nothing can be asked.
    Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ''");
    EXPECT_EQ(pago->SolicitarPago(7).Aviso,
              "Debe tener rellenados los parámetros de configuración del TPV Virtual para solicitar el pago");
}

TEST_P(PagoTPVPedidoTest, EstadoApruebaSoloUnPagoTerminadoConCodigoNumericoMenorQue100)
{
    // No request yet: no query.
    EXPECT_TRUE(pago->ConsultarPago(7).Estado.isEmpty());
    EXPECT_TRUE(peticiones.isEmpty());
    Ejecutar("UPDATE PEDIDO SET FechaSolicitudTPVVirtual = ?", {DiaTPV(2)});
    struct Caso
    {
        const char* codigo;
        const char* estado;
        const char* mostrado;
    };
    // A code that does not read as a number approves nothing.
    for (const Caso& c : {Caso{"0100", "F", "Finalizado"}, Caso{"100", "F", "Finalizado"}, Caso{"XX", "F", "Finalizado"},
                          Caso{"abc", "F", "Finalizado"}, Caso{"", "F", "Finalizado"}, Caso{"-1", "F", "Finalizado"},
                          Caso{"0099", "P", "En Proceso"}}) {
        SCOPED_TRACE(c.codigo);
        respuesta = RespuestaTPV(c.codigo, c.estado);
        const TResultadoTPVVirtual r = pago->ConsultarPago(7);
        EXPECT_TRUE(r.Estado.contains(QString("Estado=") + c.mostrado)) << qPrintable(r.Estado);
        EXPECT_FALSE(r.Escrito);
        EXPECT_EQ(Fecha("FechaPagoTPVVirtual"), kVaciaTPV);
    }
    EXPECT_EQ(pago->SemaforoPedido(7), TSemaforoTPVVirtual::Morado);
    // Approved, but with a date that cannot be read: nothing is stored, and the user is told.
    respuesta = RespuestaTPV("99", "F", "2024-13-45");
    TResultadoTPVVirtual ilegible = pago->ConsultarPago(7);
    EXPECT_TRUE(ilegible.Estado.contains("Estado=Aprobada")) << qPrintable(ilegible.Estado);
    EXPECT_FALSE(ilegible.Escrito);
    EXPECT_FALSE(ilegible.Aviso.isEmpty());
    EXPECT_EQ(Fecha("FechaPagoTPVVirtual"), kVaciaTPV);
    respuesta = RespuestaTPV("0099");
    TResultadoTPVVirtual r = pago->ConsultarPago(7);
    EXPECT_TRUE(r.Estado.contains("Estado=Aprobada")) << qPrintable(r.Estado);
    EXPECT_TRUE(r.Estado.contains("Código Respuesta=0099")) << qPrintable(r.Estado);
    EXPECT_TRUE(r.Escrito);
    EXPECT_EQ(Fecha("FechaPagoTPVVirtual"), QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    EXPECT_EQ(pago->SemaforoPedido(7), TSemaforoTPVVirtual::Verde);
    // Paid: no more queries.
    const int consultas = peticiones.size();
    EXPECT_TRUE(pago->ConsultarPago(7).Estado.isEmpty());
    EXPECT_EQ(peticiones.size(), consultas);
    // The gateway's error is a warning.
    Ejecutar("UPDATE PEDIDO SET FechaPagoTPVVirtual = ?", {kVaciaTPV});
    TEnlacesPagoPedido::Servicio().consultaOperaciones = {};
    EXPECT_TRUE(pago->ConsultarPago(7).Aviso.startsWith("Error: "));
}

INSTANTIATE_FOR_ENGINES(PagoTPVPedidoTest);

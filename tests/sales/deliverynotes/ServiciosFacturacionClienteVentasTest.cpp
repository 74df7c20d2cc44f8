// The customer window's invoicing services as the sales area installs them, over both engines:
// the risk in progress and its breakdown come from the running sales module, and a risk that
// cannot be computed is reported unknown.
#include "sales/engine/FacturacionFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/masters/ServiciosCliente.h"
#include "stock/ObjetosServidorPendientes.h"

// Each case switches the sales module on by putting the fixture's object in the class registry's
// TMDFacturacion slot, and starts with no module of its own there. The setup creates the tables,
// one customer with one receipt, and the services, which the tests reach through the global
// ServiciosFacturacionCliente() pointer. Slot and pointer are both shared state, so teardown
// empties them before the base fixture's own teardown.
class ServiciosFacturacionClienteVentas : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorPendientes();
        FacturacionTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "COBRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, CuentaContable) VALUES (1, '4300001')");
        // The receipt row names no customer code: what it shares with customer 1 is the account
        // 4300001. Its 75.5 at exchange rate 1 is the whole risk expected later.
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio, Situacion, "
                 "CodigoCuenta, FechaFactura, FechaVencimiento) VALUES (2026, 1, 1, 75.5, 1, 'Remesable', "
                 "'4300001', '2026-03-01', '2026-04-01')");
        Parametro("ControlRiesgosCliente", "SI");
        // Cleared first, so a non-null pointer in the tests proves that RegistrarAlbaranes
        // installed the services.
        ServiciosFacturacionCliente() = nullptr;
        RegistrarAlbaranes();
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        ServiciosFacturacionCliente() = nullptr;
        FacturacionTest::TearDown();
    }
};

TEST_P(ServiciosFacturacionClienteVentas, RiskAndBreakdownComeFromTheSalesModule)
{
    IServiciosFacturacionCliente* servicios = ServiciosFacturacionCliente();
    ASSERT_NE(servicios, nullptr);
    TImporte riesgo;
    // No sales module running: the risk is unknown.
    EXPECT_FALSE(servicios->RiesgoEnCurso(1, riesgo));
    // The services pointer was obtained before this assignment, so the module must be looked up on
    // each call.
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
    ASSERT_TRUE(servicios->RiesgoEnCurso(1, riesgo));
    EXPECT_EQ(riesgo.Texto(2), "75,50");
    QString valores;
    modulo->MantenimientoLista = [&](const QString&, const QString& v) {
        valores = v;
        return QString();
    };
    servicios->VerDetalleRiesgoEnCurso(1);
    // 2026/1/1 is the receipt's Ejercicio, NumeroEfecto and NumeroOrden; the amount is unpadded
    // here, unlike the 75,50 above.
    EXPECT_TRUE(valores.startsWith("Cobro|2026/1/1|75,5|")) << qPrintable(valores);
    // A risk that cannot be read is never taken as 0.
    Ejecutar("DROP TABLE LPEDIDO");
    EXPECT_FALSE(servicios->RiesgoEnCurso(1, riesgo));
}

TEST_P(ServiciosFacturacionClienteVentas, SavedParametersReachTheRunningSalesModule)
{
    IServiciosFacturacionCliente* servicios = ServiciosFacturacionCliente();
    ASSERT_NE(servicios, nullptr);
    servicios->RefrescarParametrosFacturacion(); // no sales module running: nothing to do
    TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
    struct Caso
    {
        const char* campo;
        QVariant valor;
    };
    const Caso casos[] = {{"Series", "NO"},
                          {"LineasAlternativas", "SuPedido"},
                          {"ForzarNFacturaANAlbaran", "SI"},
                          {"ModoValidacionFacturas", "DesbloquearValidacion(CIF)"}};
    // A column name cannot be a bound parameter, so it is spliced into the text while the value is
    // bound.
    for (const Caso& c : casos)
        Ejecutar(QStringLiteral("UPDATE PARAFACT SET %1 = ?").arg(QLatin1String(c.campo)), {c.valor});
    servicios->RefrescarParametrosFacturacion();
    for (const Caso& c : casos)
        EXPECT_EQ(facturacion->ParametroTexto(QLatin1String(c.campo)), c.valor.toString()) << c.campo;
}

// Without an instantiation the TEST_P bodies would never run.
INSTANTIATE_FOR_ENGINES(ServiciosFacturacionClienteVentas);

// A cash movement that settles a bill at the counter, on both engines: equal, short and over
// payments, no posting without a cash account, the movement alone without an order, payments
// by supplier and document, and a failure at any write leaving movements, bills and journal as
// they were. Splits and consumptions by hand with Python's decimal: 100 - 60 = 40;
// 250 - 100 = 150, 150 - 100 = 50 left on the third; 400 - 100 = 300 > 200.
#include "CobrosFixture.h"

#include "pos/ServicioCobrosTPV.h"

#include <gtest/gtest.h>

namespace
{

class ServicioCobros : public CobrosTest
{
protected:
    TResultadoCobro Cobrar(double importe, int orden = 1, const QString& cuenta = "5700000",
                           const QString& factura = "57")
    {
        TMovimientoCobro m;
        m.Modo = "Cobro";
        m.Agente = 3;
        m.Fecha = QDate(2024, 3, 10);
        m.Hora = QTime(10, 30, 0);
        m.ClienteProveedor = 1;
        m.Factura = factura;
        m.Orden = orden;
        m.Importe = importe;
        m.Descripcion = "Cobro en caja";
        return TServicioCobrosTPV(sesion->Database, tpv.get()).Registrar(m, cuenta);
    }
    QString Apuntes()
    {
        return Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber, NumeroDocumento FROM APUNTE "
                     "ORDER BY NumeroAsiento, NumeroApunte");
    }
};

TEST_P(ServicioCobros, AnAmountSettlesTheBillAndSplitsOrConsumesTheDifference)
{
    const struct
    {
        double importe;
        const char* cobros;
    } casos[] = {
        {100, "1,100,Contabilizado,2024-03-10|2,100,Remesable,2024-05-01|3,100,Remesable,2024-06-01"},
        // The rest as a new bill with the old state, the old due date and the next order.
        {60, "1,60,Contabilizado,2024-03-10|2,100,Remesable,2024-05-01|3,100,Remesable,2024-06-01|"
             "4,40,Remesable,2024-04-01"},
        {250, "1,250,Contabilizado,2024-03-10|3,50,Remesable,2024-03-10"},
        // Beyond every bill: the excess stays on the settled one.
        {400, "1,400,Contabilizado,2024-03-10"},
    };
    for (const auto& c : casos) {
        Ejecutar("DELETE FROM COBRO");
        for (int orden = 1; orden <= 3; ++orden)
            Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                     "CodigoCuenta, CodigoFPago, Observaciones, CodigoMoneda, Cambio, FechaFactura) "
                     "VALUES (2024, 57, ?, ?, 100, 'Remesable', '4300001', 2, 'Plazo', 1, 1, '2024-03-01')",
                     {orden, QDateTime(QDate(2024, 3 + orden, 1), QTime())});
        Ejecutar("DELETE FROM APUNTE");
        Ejecutar("DELETE FROM EFECTIVO");
        const TResultadoCobro r = Cobrar(c.importe);
        ASSERT_TRUE(r.Grabado) << qPrintable(r.Motivo);
        EXPECT_EQ(Cobros(), c.cobros) << c.importe;
        EXPECT_EQ(r.Diferencia, 100 - c.importe);
        EXPECT_EQ(Filas("SELECT Contador, Tipo, NumeroEfecto, NumeroOrden, CodigoClienteProveedor, Importe, "
                        "CodigoAgente, Descripcion FROM EFECTIVO"),
                  "1,Cobro,57,1,1," + QString::number(c.importe) + ",3,Cobro en caja");
        // The amount taken posted against cash.
        const QString n = QString::number(c.importe);
        EXPECT_EQ(Apuntes(), "4300001,0," + n + ",2024/57/1|5700000," + n + ",0,2024/57/1") << c.importe;
    }
    // The split bill copies the settled one's other columns.
    Ejecutar("DELETE FROM COBRO");
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
             "CodigoCuenta, CodigoFPago, Observaciones, CodigoMoneda, Cambio, FechaFactura) "
             "VALUES (2024, 57, 1, '2024-04-01', 100, 'No Remesable', '4300001', 2, 'Plazo', 1, 1, '2024-03-01')");
    ASSERT_TRUE(Cobrar(70).Grabado);
    EXPECT_EQ(Filas("SELECT NumeroOrden, Importe, Situacion, CodigoCuenta, CodigoFPago, Observaciones, FechaFactura "
                    "FROM COBRO WHERE NumeroOrden = 2"),
              "2,30,No Remesable,4300001,2,Plazo,2024-03-01");
}

TEST_P(ServicioCobros, WithoutCashAccountOrOrderLessIsDone)
{
    // No cash account: settled and split, nothing posted.
    ASSERT_TRUE(Cobrar(60, 1, "").Grabado);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COBRO"), "4");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    // No order: the movement alone.
    const TResultadoCobro r = Cobrar(30, 0);
    ASSERT_TRUE(r.Grabado);
    EXPECT_FALSE(r.EfectoSaldado);
    EXPECT_EQ(r.Contador, 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COBRO"), "4");
    EXPECT_EQ(Filas("SELECT NumeroEfecto, NumeroOrden FROM EFECTIVO WHERE Contador = 2"), "57,");
    // A bill no longer pending is not settled again.
    EXPECT_FALSE(Cobrar(10, 1).EfectoSaldado);
    EXPECT_EQ(Filas("SELECT Importe FROM COBRO WHERE NumeroOrden = 1"), "60");
}

TEST_P(ServicioCobros, APaymentSettlesTheSuppliersDocumentOnly)
{
    TServicioCobrosTPV servicio(sesion->Database, tpv.get());
    const auto f = servicio.BuscarFactura("Pago", 5, "77");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->NumeroEfecto, 12);
    EXPECT_EQ(f->TablaEfectos, "PAGO");
    EXPECT_FALSE(servicio.BuscarFactura("Pago", 1, "77").has_value());
    TMovimientoCobro m;
    m.Modo = "Pago";
    m.Agente = 3;
    m.Fecha = QDate(2024, 3, 10);
    m.Hora = QTime(9, 0);
    m.ClienteProveedor = 5;
    m.Factura = "77";
    m.Orden = 1;
    m.Importe = 30;
    double pendiente = 0, contabilizado = 0;
    servicio.Totales(*f, "77", pendiente, contabilizado);
    EXPECT_EQ(pendiente, 100);
    const TResultadoCobro r = servicio.Registrar(m, "5700000");
    ASSERT_TRUE(r.Grabado) << qPrintable(r.Motivo);
    // Paid 30 of document 12's 100: 70 pending; the other supplier's document counts nothing.
    servicio.Totales(*f, "77", pendiente, contabilizado);
    EXPECT_EQ(contabilizado, 30);
    EXPECT_EQ(pendiente, 70);
    EXPECT_EQ(Filas("SELECT NumeroEfecto, NumeroOrden, Importe, Situacion FROM PAGO ORDER BY NumeroEfecto, NumeroOrden"),
              "12,1,30,Contabilizado|12,2,50,Iniciativa Propia|12,3,20,Iniciativa Propia|"
              "13,1,50,Iniciativa Propia|13,2,50,Iniciativa Propia");
    EXPECT_EQ(Apuntes(), "4000005,30,0,2024/12/1|5700000,0,30,2024/12/1");
    EXPECT_EQ(Filas("SELECT Tipo, NumeroEfecto, CodigoClienteProveedor FROM EFECTIVO"), "Pago,77,5");
}

TEST_P(ServicioCobros, AFailureAtAnyWriteLeavesEverythingAsItWas)
{
    const QString antes = Cobros();
    const struct
    {
        const char* tabla;
        const char* evento;
        double importe;
    } casos[] = {
        {"EFECTIVO", "INSERT", 100}, {"COBRO", "UPDATE", 100}, {"APUNTE", "INSERT", 100},
        {"COBRO", "INSERT", 60},     {"COBRO", "DELETE", 250},
    };
    for (const auto& c : casos) {
        Averia(c.tabla, c.evento);
        const TResultadoCobro r = Cobrar(c.importe);
        QuitarAveria(c.tabla, c.evento);
        EXPECT_FALSE(r.Grabado) << c.tabla << " " << c.evento;
        EXPECT_FALSE(r.Motivo.isEmpty()) << c.tabla << " " << c.evento;
        EXPECT_EQ(Cobros(), antes) << c.tabla << " " << c.evento;
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM EFECTIVO"), "0") << c.tabla << " " << c.evento;
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0") << c.tabla << " " << c.evento;
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1") << c.tabla << " " << c.evento;
    }
    // With the failures gone the same collection is recorded under the first number.
    const TResultadoCobro r = Cobrar(60);
    ASSERT_TRUE(r.Grabado) << qPrintable(r.Motivo);
    EXPECT_EQ(r.Contador, 1);
}

INSTANTIATE_FOR_ENGINES(ServicioCobros);

} // namespace

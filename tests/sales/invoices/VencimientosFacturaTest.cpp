// The due dates of the invoice window on both engines: COBRO or PAGO by the invoice's sign and
// the bills parameter, new due-date defaults, checks, the bank-data copy and the recalculation.
#include "TfFACTHFACFixture.h"

#include "sales/invoices/VencimientosFactura.h"

// Tests how an invoice's due dates are found, proposed, checked, recalculated and given bank data.
// The database tests use Elegir, which turns an invoice row into a TEfectosFactura naming the
// table and the range of order numbers, and hand that value to the other methods; Recalcular takes
// the invoice number instead. The checks on field values are static and run as a plain test
// without the fixture. The tested object works on the database and the billing object of the base
// fixture, so it is created after them.
class VencimientosHistorico : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vencimientos = std::make_unique<TVencimientosFactura>(marco->Database, facturacion.get());
    }
    void TearDown() override
    {
        // Released before the base TearDown because it holds plain pointers to objects the base
        // fixture owns.
        vencimientos.reset();
        FacturasHistoricoTest::TearDown();
    }
    // Reads the invoice row again on each call, so changes a test has just made are seen. A
    // failure is recorded without stopping the test, and the default value of e is returned.
    TEfectosFactura Elegir(int numero, bool provisional = false)
    {
        TEfectosFactura e;
        QString error;
        EXPECT_TRUE(vencimientos->Elegir(FilaFactura(numero), provisional, e, error)) << qPrintable(error);
        return e;
    }
    std::unique_ptr<TVencimientosFactura> vencimientos;
};

TEST_P(VencimientosHistorico, TablaYRangoPorSignoYParametro)
{
    Factura(1, 100);
    Factura(2, -100);
    Efecto("COBRO", 2, 1, "Remesable"); // not shown for a negative invoice while negatives are payments
    Efecto("PAGO", 2, 101, "Iniciativa Propia");
    Efecto("PAGO", 2, 5, "Iniciativa Propia"); // outside the payment range
    TEfectosFactura e = Elegir(1);
    EXPECT_EQ(e.Tabla, "COBRO");
    EXPECT_EQ(e.OrdenDesde, 1);
    EXPECT_EQ(e.OrdenHasta, 99);
    EXPECT_EQ(e.Ejercicio, 2026);
    e = Elegir(2);
    EXPECT_EQ(e.Tabla, "PAGO");
    // Receivables use orders 1 to 99 and payments start at 100, so an order number also tells
    // which kind of due date it is.
    EXPECT_EQ(e.OrdenDesde, 100);
    EXPECT_EQ(e.Situaciones, (QStringList{"Pendiente Aceptar", "Iniciativa Propia", "Iniciativa Proveedor"}));
    const QList<QVariantMap> filas = vencimientos->Leer(e);
    // Invoice 2 has three rows and one is read: the COBRO row is in the other table, PAGO 5 is
    // below 100, and PAGO 101 remains.
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]["NumeroOrden"].toInt(), 101);
    // "SI": negative bills stay receivables.
    Ejecutar("UPDATE PARAEFEC SET GestionEfectosNegativos = 'SI'");
    // The same object gives a new answer, so the parameter is read when choosing and not kept from
    // its creation.
    EXPECT_EQ(Elegir(2).Tabla, "COBRO");
    // Provisional mode: nothing.
    EXPECT_TRUE(Elegir(1, true).Tabla.isEmpty());
}

TEST_P(VencimientosHistorico, ValoresDeUnNuevoEfecto)
{
    Factura(1, 100);
    Factura(2, -100);
    Ejecutar("UPDATE FACTURA SET CodigoIBAN = 'ES9121000418450200051332' WHERE NumeroFactura = 1");
    QVariantMap nuevo;
    QString aviso;
    // First due date: from the customer and the invoice.
    TEfectosFactura e = Elegir(1);
    ASSERT_TRUE(vencimientos->ValoresNuevoEfecto(e, FilaFactura(1), nuevo, aviso)) << qPrintable(aviso);
    EXPECT_EQ(nuevo["NumeroOrden"].toInt(), 1);
    EXPECT_EQ(nuevo["Situacion"].toString(), "Remesable");
    EXPECT_EQ(nuevo["CodigoCuenta"].toString(), "4300001");
    EXPECT_EQ(nuevo["CodigoBanco"].toInt(), 3);
    EXPECT_EQ(nuevo["CodigoIBAN"].toString(), "ES9121000418450200051332");
    // The account number is the last ten digits of the IBAN set on the invoice above.
    EXPECT_EQ(nuevo["NumeroCuenta"].toString(), "0200051332");
    nuevo["FechaVencimiento"] = QDateTime(QDate(2026, 4, 10), QTime(0, 0));
    nuevo["Importe"] = 60;
    nuevo["Observaciones"] = "primero";
    QString error;
    // The row has to be stored before the next proposal, which is built from the last one in the
    // table.
    ASSERT_TRUE(vencimientos->GrabarEfecto(e, nuevo, true, error)) << qPrintable(error);
    // Later ones copy the last row.
    QVariantMap segundo;
    ASSERT_TRUE(vencimientos->ValoresNuevoEfecto(e, FilaFactura(1), segundo, aviso));
    EXPECT_EQ(segundo["NumeroOrden"].toInt(), 2);
    EXPECT_EQ(segundo["Observaciones"].toString(), "primero");
    // The amount is copied as it stands: the proposal repeats 60 and does not offer the 40 still
    // left of the invoice's 100.
    EXPECT_EQ(segundo["Importe"].toInt(), 60);
    // The first PAGO due date gets 101.
    TEfectosFactura p = Elegir(2);
    ASSERT_TRUE(vencimientos->ValoresNuevoEfecto(p, FilaFactura(2), nuevo, aviso));
    // The payment range opens at 100, yet the first order given out is 101.
    EXPECT_EQ(nuevo["NumeroOrden"].toInt(), 101);
    EXPECT_EQ(nuevo["Situacion"].toString(), "Iniciativa Propia");
    // A customer account missing from the chart refuses with its warning; no customer silently.
    Ejecutar("DELETE FROM CUENTA");
    EXPECT_FALSE(vencimientos->ValoresNuevoEfecto(p, FilaFactura(2), nuevo, aviso));
    EXPECT_EQ(aviso, "¡El cliente no tiene asignada la cuenta contable!");
    Ejecutar("DELETE FROM CLIENTE");
    EXPECT_FALSE(vencimientos->ValoresNuevoEfecto(p, FilaFactura(2), nuevo, aviso));
    // aviso still held the previous warning, so finding it empty shows that the call clears it. A
    // false result with no text means there is nothing to tell the user.
    EXPECT_TRUE(aviso.isEmpty());
}

TEST(VencimientosFactura, ComprobacionesDeUnEfecto)
{
    const QStringList situaciones{"Pendiente Aceptar", "No Remesable", "Remesable"};
    QVariantMap e{{"FechaVencimiento", QDateTime(QDate(2026, 4, 1), QTime(0, 0))}, {"Importe", 10}, {"Situacion", "Remesable"}};
    EXPECT_EQ(TVencimientosFactura::ComprobarEfecto(e, "", situaciones), "");
    e["Situacion"] = "Remesada";
    EXPECT_EQ(TVencimientosFactura::ComprobarEfecto(e, "Situacion", situaciones),
              "El dato introducido en el campo Situacion es incorrecto");
    EXPECT_EQ(TVencimientosFactura::ComprobarEfecto(e, "Importe", situaciones), "");
    e["Importe"] = 0;
    // Situacion is still wrong at this point, yet the message is about the amount: naming a field
    // limits the check to that field.
    EXPECT_EQ(TVencimientosFactura::ComprobarEfecto(e, "Importe", situaciones), "¡ El importe no puede ser cero !");
    e.remove("FechaVencimiento");
    // The amount is zero and the state is wrong too, but the missing date is what gets reported,
    // so it is checked before them.
    EXPECT_EQ(TVencimientosFactura::ComprobarEfecto(e, "", situaciones), "¡ Debe introducir la fecha vencimiento !");
    // Only the payment fields call for a recalculation; only the account fields copy bank data.
    const QVariantMap antes{{"CodigoSWIFT", "A"}, {"Direccion", "x"}, {"NumeroCuenta", "1"}};
    QVariantMap ahora = antes;
    ahora["Direccion"] = "y";
    EXPECT_FALSE(TVencimientosFactura::CambianVencimientos(antes, ahora));
    ahora["CodigoSWIFT"] = "B";
    EXPECT_TRUE(TVencimientosFactura::CambianVencimientos(antes, ahora));
    // The SWIFT code counts as a payment field but not as an account field, so a change can ask
    // for a recalculation without a copy of bank data.
    EXPECT_FALSE(TVencimientosFactura::CambioBancario(antes, ahora));
    ahora["NumeroCuenta"] = "2";
    EXPECT_TRUE(TVencimientosFactura::CambioBancario(antes, ahora));
}

TEST_P(VencimientosHistorico, GestionadosYAgrupados)
{
    Factura(1, 100);
    Efecto("COBRO", 1, 1, "Remesable", "AG-1");
    QString r;
    ASSERT_TRUE(vencimientos->ComprobarEfectosFactura(Elegir(1), r));
    EXPECT_EQ(r, "");
    // The hook receives the kind as Cobro, not the table name COBRO. Before it was set, the same
    // AG-1 row did not count as grouped.
    vencimientos->EsEfectoAgrupacion = [](const QString& tipo, const QString& ref) {
        return tipo == "Cobro" && ref == "AG-1";
    };
    ASSERT_TRUE(vencimientos->ComprobarEfectosFactura(Elegir(1), r));
    EXPECT_EQ(r, "HayEfectosAgrupados,");
    EXPECT_EQ(vencimientos->AvisoAgrupacion(Elegir(1), vencimientos->Leer(Elegir(1))[0]),
              "¡El efecto: 2026/1 pertenece a una agrupación!. Deberá ajustarla manualmente.");
    Efecto("COBRO", 1, 2, "Remesado");
    ASSERT_TRUE(vencimientos->ComprobarEfectosFactura(Elegir(1), r));
    // The marks come in a fixed order, each with its comma: the grouped row is order 1 and the
    // managed one order 2, but the managed mark is first. Remesado counts as managed, Remesable
    // does not.
    EXPECT_EQ(r, "HayEfectosGestionados,HayEfectosAgrupados,");
}

TEST_P(VencimientosHistorico, RecalculoEnUnaTransaccion)
{
    Factura(1, 100);
    Efecto("COBRO", 1, 1, "Remesable");
    Efecto("COBRO", 1, 2, "Remesable");
    Efecto("COBRO", 1, 3, "Remesable");
    // Terms with two bills: the old three give way to two.
    ASSERT_TRUE(vencimientos->Recalcular(1, false, 0));
    EXPECT_EQ(Efectos("COBRO", 1), "1:Remesable 2:Remesable");
    // Only the sum is checked: however the amount is split between the two bills, nothing of the
    // 100 may be lost.
    EXPECT_EQ(Leer("SELECT SUM(Importe) FROM COBRO WHERE NumeroEfecto = 1").toDouble(), 100.0);
    // Terms that do not exist: the calculation fails and the old due dates stay.
    Ejecutar("UPDATE FACTURA SET CodigoFPago = 9 WHERE NumeroFactura = 1");
    EXPECT_FALSE(vencimientos->Recalcular(1, false, 0));
    EXPECT_EQ(Efectos("COBRO", 1), "1:Remesable 2:Remesable");
    // A failed recalculation must close its transaction as well as restore the rows, or later
    // statements on this connection would fall inside it.
    EXPECT_FALSE(marco->Database->InTransaction());
}

TEST_P(VencimientosHistorico, DatosBancariosALosEfectos)
{
    Factura(1, 100);
    Efecto("COBRO", 1, 1, "Remesable");
    Efecto("COBRO", 1, 2, "Remesable");
    // Only this copy of the row is changed, not FACTURA, so the values found in COBRO must have
    // come from f.
    QVariantMap f = FilaFactura(1);
    f["CodigoIBAN"] = "ES9121000418450200051332";
    f["CodigoSWIFT"] = "CAIXESBBXXX";
    QString error;
    ASSERT_TRUE(vencimientos->CopiarDatosBancarios(Elegir(1), f, error)) << qPrintable(error);
    // f was given no account number here; 0200051332 comes from the end of the IBAN. Both rows
    // have to match.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO WHERE CodigoIBAN = 'ES9121000418450200051332' AND CodigoSWIFT = "
                     "'CAIXESBBXXX' AND NumeroCuenta = '0200051332'"),
              2);
}

INSTANTIATE_FOR_ENGINES(VencimientosHistorico);

// The due dates of supplier invoices: the dates against a table worked out apart with Python's
// dateutil (oraculo_vencimientos.py prints it), and the rows written to the accounting
// company's PAGO or COBRO on both engines, all or nothing.
#include "purchasing/RecepcionesFixture.h"

#include "platform/db/SqlServerObjects.h"

namespace
{
// Text that is not an ISO date gives a null QDate and no error, so a mistyped table entry shows up
// as a mismatch in the comparison and not as a crash.
QDate FV(const QString& iso) { return QDate::fromString(iso, Qt::ISODate); }
} // namespace

// With DiasNaturales false, days become whole months, rounded: 45 days from 2026-01-10 give
// 2026-03-10 and 14 days give the invoice date itself. A month too short for the day takes its
// last one, so 2025-12-30 plus 60 gives 2026-02-28. Later instalments count from the previous one:
// 2026-01-31 gives 02-28, then 03-28, not 03-31.
TEST(FechasVencimientoCompra, TablaCalculadaConDateutil)
{
    struct Caso
    {
        const char* factura;
        int efectos, primero, cadencia;
        bool naturales;
        // A number here is the latest due date, in days from the invoice. With "60", 2026-01-01
        // may run to 2026-03-02: 68 days reach 03-10, a payment day but past the limit, so the
        // date goes back to payment day 02-25. Without payment days the limit itself is the
        // result. "NO" leaves the payment days unapplied: 03-31 stays although 10 and 25 are set.
        const char* favor;
        // Days of the month on which payment is made, 0 for an unused slot. A date moves forward
        // to the next one: 2026-02-20 plus 30 is 03-22, and days 5 and 20 take it to 04-05. Day 31
        // means the last day of a shorter month, as in 2026-04-30.
        TMDFacturacion::TDiasPago dias;
        // A due date from desde to hasta moves to nueva: 2026-03-31 falls in 03-25 to 04-10 and
        // becomes 04-15. The limit in favor still wins: with "40" and a new date of 04-30, the
        // result is 04-10.
        struct
        {
            const char *desde = "", *hasta = "", *nueva = "";
        } cerrado;
        // Dates in instalment order, parted by one space. Repeats are kept: in the last row the
        // third instalment falls back to 2026-03-25, the same day as the second.
        const char* esperado;
    } casos[] = {
        {"2026-03-10", 1, 30, 0, true, "", {0, 0, 0}, {}, "2026-04-09"},
        {"2026-03-10", 3, 30, 30, true, "", {0, 0, 0}, {}, "2026-04-09 2026-05-09 2026-06-08"},
        {"2026-02-20", 1, 30, 0, true, "", {5, 20, 0}, {}, "2026-04-05"},
        {"2026-02-10", 1, 30, 0, true, "", {5, 20, 0}, {}, "2026-03-20"},
        {"2026-04-01", 1, 15, 0, true, "", {31, 0, 0}, {}, "2026-04-30"},
        {"2026-01-31", 1, 60, 0, false, "", {0, 0, 0}, {}, "2026-03-31"},
        {"2025-12-30", 1, 60, 0, false, "", {0, 0, 0}, {}, "2026-02-28"},
        {"2027-12-30", 1, 60, 0, false, "", {0, 0, 0}, {}, "2028-02-29"},
        {"2026-01-10", 1, 45, 0, false, "", {0, 0, 0}, {}, "2026-03-10"},
        {"2026-01-10", 1, 14, 0, false, "", {0, 0, 0}, {}, "2026-01-10"},
        {"2026-01-31", 3, 30, 30, false, "", {0, 0, 0}, {}, "2026-02-28 2026-03-28 2026-04-28"},
        {"2026-01-01", 1, 68, 0, true, "60", {10, 25, 0}, {}, "2026-02-25"},
        {"2026-01-01", 1, 90, 0, true, "60", {0, 0, 0}, {}, "2026-03-02"},
        {"2026-01-01", 1, 80, 0, true, "60", {10, 25, 0}, {}, "2026-02-25"},
        {"2026-03-01", 2, 30, 30, true, "NO", {10, 25, 0}, {}, "2026-03-31 2026-04-30"},
        {"2026-03-01", 1, 30, 0, true, "", {0, 0, 0}, {"2026-03-25", "2026-04-10", "2026-04-15"}, "2026-04-15"},
        {"2026-03-01", 1, 30, 0, true, "40", {0, 0, 0}, {"2026-03-25", "2026-04-10", "2026-04-30"}, "2026-04-10"},
        {"2026-01-01", 1, 109, 0, true, "60", {0, 0, 20}, {}, "2026-03-02"},
        {"2026-01-01", 1, 109, 0, true, "60", {0, 20, 0}, {}, "2026-03-02"},
        {"2026-01-01", 1, 130, 0, true, "60", {10, 20, 10}, {}, "2026-03-02"},
        {"2026-01-01", 1, 95, 0, true, "45", {5, 31, 0}, {}, "2026-02-05"},
        {"2026-01-15", 3, 30, 30, true, "75", {5, 15, 25}, {}, "2026-02-15 2026-03-25 2026-03-25"},
    };
    for (const Caso& c : casos) {
        TMDCompras::TCondicionesVencimiento cond;
        cond.NumeroEfectos = c.efectos;
        cond.DiasPrimero = c.primero;
        cond.DiasCadencia = c.cadencia;
        cond.DiasNaturales = c.naturales;
        cond.AFavorLibrado = QString::fromLatin1(c.favor);
        cond.Dias = c.dias;
        cond.DesdeFechaVto = FV(c.cerrado.desde);
        cond.HastaFechaVto = FV(c.cerrado.hasta);
        cond.NuevaFechaVto = FV(c.cerrado.nueva);
        QStringList fechas;
        for (const QDate& f : TMDCompras::FechasVencimiento(FV(c.factura), cond))
            fechas << f.toString(Qt::ISODate);
        // The invoice and its terms are added to the message because the rows share this one
        // assertion.
        EXPECT_EQ(fechas.join(' '), QString::fromLatin1(c.esperado))
            << c.factura << " " << c.primero << " " << c.favor << " " << c.dias.Dia1 << "/" << c.dias.Dia2 << "/"
            << c.dias.Dia3;
    }
}

class VencimientosCompra : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // tested again here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created without rows; the test of negative invoices adds one to change where they are
        // written.
        Tabla(QStringLiteral("PARAEFEC"));
        Proveedor(30, "4000030");
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "DomiciliacionFactura, SituacionEfectoPago) VALUES (1, 3, 30, 30, 'SI', '', 'SI', 'Pendiente')");
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "DomiciliacionFactura, SituacionEfectoPago) VALUES (2, 2, 30, 30, 'SI', '', 'I', 'Pendiente')");
    }

    // The year, supplier 30, currency and rate are fixed; the advance is taken off the total
    // before it is split. The order of the optional arguments matters: terms come before company.
    void Factura(int numero, double total, int fpago = 1, int empresa = 0, const QString& fecha = "2026-03-10",
                 double anticipo = 0, double irpf = 0)
    {
        Ejecutar("INSERT INTO FACTURAC (Ejercicio, NumeroDocumento, EmpresaContable, CodigoProveedor, NumeroFactura, "
                 "Fecha, CodigoFPago, TotalFactura, ImporteAnticipo, ImporteRetencionIRPF, CodigoMoneda, Cambio, "
                 "CodigoIBAN) VALUES (2026, ?, ?, 30, ?, ?, ?, ?, ?, ?, 1, 1, 'ES7620770024003102575766')",
                 {numero, empresa, "F-" + QString::number(numero), fecha, fpago, total, anticipo, irpf});
    }

    // The calculation runs inside a transaction opened on the caller's side, and its own result is
    // what the tests check.
    bool Calcular(int numero, int empresa = 0)
    {
        return EnTransaccionLlamador([&] { return compras->CalcularVencimientosFactura(2026, numero, empresa); });
    }
};

TEST_P(VencimientosCompra, InstalmentosEnPago)
{
    Factura(1, 110, 1, 0, "2026-03-10", 10);
    ASSERT_TRUE(Calcular(1));
    // 110 less the advance of 10 leaves 100; three parts of 33,33 would lose a cent, so the last
    // one carries it as 33,34.
    EXPECT_EQ(Efectos("PAGO", 1), "1 33,33 2026-04-09; 2 33,33 2026-05-09; 3 33,34 2026-06-08");
    const TSqlResult r = Empresa().Execute("SELECT CodigoCuenta, Situacion, CodigoBanco, CodigoIBAN, CodigoFPago, "
                                           "FechaFactura FROM PAGO WHERE NumeroEfecto = 1 AND NumeroOrden = 1");
    // Fatal, because the lines below index rows[0].
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "4000030");
    EXPECT_EQ(r.rows[0][1].toString(), "Pendiente");
    EXPECT_EQ(r.rows[0][2].toInt(), 4);
    EXPECT_EQ(r.rows[0][3].toString(), "ES7620770024003102575766");
    EXPECT_EQ(r.rows[0][4].toInt(), 1);
    EXPECT_EQ(SqlDateTimeArgument(r.rows[0][5]).date(), FV("2026-03-10"));

    // The company's payment days stand in for a supplier without any; cash-basis VAT dates the
    // settlement; an empty ledger account takes the supplier's code.
    Ejecutar("UPDATE PARACCOM SET DiaPago1 = 5, DiaPago2 = 20");
    Ejecutar("UPDATE PROVEEDR SET HaceIvaCaja = 'SI', CuentaContable = ''");
    // Terms 2 give two instalments of 50. The first falls on 2026-04-09 and moves to the 20th, the
    // next payment day after the 5th; the second ends on 05-20.
    Factura(2, 100, 2);
    ASSERT_TRUE(Calcular(2));
    EXPECT_EQ(Efectos("PAGO", 2), "1 50,00 2026-04-20; 2 50,00 2026-05-20");
    EXPECT_EQ(Leer("SELECT MIN(CodigoCuenta) FROM PAGO WHERE NumeroEfecto = 2").toString(), "30");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT MIN(FechaLiquidacionIVA) FROM PAGO WHERE NumeroEfecto = 2")).date(),
              FV("2026-04-20"));
}

TEST_P(VencimientosCompra, FacturaNegativaEnCobroSalvoGestionDeNegativos)
{
    Factura(1, -100, 2);
    ASSERT_TRUE(Calcular(1));
    // On the receivable side the amounts turn positive and the order numbers start at 101, whereas
    // payables start at 1.
    EXPECT_EQ(Efectos("COBRO", 1), "101 50,00 2026-04-09; 102 50,00 2026-05-09");
    EXPECT_EQ(Efectos("PAGO", 1), "");
    EXPECT_EQ(Leer("SELECT MIN(Situacion) FROM COBRO").toString(), "Pendiente Aceptar");
    // "I" sends the bank data with the payable only.
    EXPECT_EQ(Leer("SELECT MAX(CodigoIBAN) FROM COBRO").toString(), "");

    // With this row the negative invoice stays in PAGO, keeping its sign and the plain order
    // numbers 1 and 2.
    Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'SI')");
    Factura(2, -100, 2);
    ASSERT_TRUE(Calcular(2));
    EXPECT_EQ(Efectos("PAGO", 2), "1 -50,00 2026-04-09; 2 -50,00 2026-05-09");
    EXPECT_EQ(Leer("SELECT MAX(CodigoIBAN) FROM PAGO").toString(), "ES7620770024003102575766");
}

TEST_P(VencimientosCompra, CadaEmpresaContableEnSuBase)
{
    const QString contable = BaseEmpresa2({"COBRO", "PAGO"});
    // Company 2's invoice first, then the active company's (1): each in its own database.
    CodigoEmpresaActiva = 1;
    Factura(1, 100, 2, 2);
    Factura(2, 60, 2, 1);
    ASSERT_TRUE(Calcular(1, 2));
    ASSERT_TRUE(Calcular(2, 1));
    // Each invoice is looked up in both databases, so a row written to the wrong one fails the
    // test as surely as a missing row.
    EXPECT_EQ(Efectos(contable + ".dbo.PAGO", 1), "1 50,00 2026-04-09; 2 50,00 2026-05-09");
    EXPECT_EQ(Efectos("PAGO", 1), "");
    EXPECT_EQ(Efectos("PAGO", 2), "1 30,00 2026-04-09; 2 30,00 2026-05-09");
    EXPECT_EQ(Efectos(contable + ".dbo.PAGO", 2), "");
}

TEST_P(VencimientosCompra, UnInstalmentoQueFallaDeshaceTodo)
{
    const QString contable = BaseEmpresa2({"COBRO", "PAGO"});
    Factura(1, 90, 1, 2);
    // Takes the key 2026/1/3 beforehand. Instalments 1 and 2 are free, so the clash comes from the
    // third, and afterwards this row of 7,00 must be the one left.
    Ejecutar("INSERT INTO " + contable +
             ".dbo.PAGO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) "
             "VALUES (2026, 1, 3, 7, '2026-01-01')");
    EXPECT_FALSE(Calcular(1, 2));
    EXPECT_TRUE(MensajeMostrado("¡Ya existe el efecto 2026/1/3 en " + contable + ".PAGO!"));
    EXPECT_EQ(Efectos(contable + ".dbo.PAGO", 1), "3 7,00 2026-01-01");

    // Missing invoice, terms or supplier: the reason, nothing written.
    EXPECT_FALSE(Calcular(9));
    EXPECT_TRUE(MensajeMostrado("porque no existe la factura"));
    // Terms 7 are not in FPAGO, where SetUp put codes 1 and 2.
    Factura(2, 90, 7);
    EXPECT_FALSE(Calcular(2));
    EXPECT_TRUE(MensajeMostrado("porque no existe la forma de pago"));
    // The terms are made valid again so that the absent supplier, 31, is the reason left for the
    // failure.
    Ejecutar("UPDATE FACTURAC SET CodigoFPago = 1, CodigoProveedor = 31 WHERE NumeroDocumento = 2");
    EXPECT_FALSE(Calcular(2));
    EXPECT_TRUE(MensajeMostrado("porque no existe el proveedor"));
    EXPECT_EQ(Efectos("PAGO", 2), "");
}

INSTANTIATE_FOR_ENGINES(VencimientosCompra);

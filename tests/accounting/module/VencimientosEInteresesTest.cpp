// The due dates of an accounting document and the interest of long-term bills, on both engines.
// Due dates checked by hand against calendar arithmetic (months from 31 January kept to the
// month's end, then that day); the interest of the 15 June 2024 example by hand: principal
// 1,100 / 1.05^2 = 997.73, then 997.73 grown 199 and 365 days at 5 %, the last period taking
// the remainder to 1,100.
#include "accounting/ContabilidadFixture.h"

class VencimientosContables : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "VENCIMTO", "PROVEEDR", "PARACCOM", "COBRO", "PAGO", "INTERES"})
            Tabla(QString::fromLatin1(t));
        // Terms 1: three bills 30/60/90 calendar days; 2: the same counted in months; 3: one bill on
        // the day, forward to pay days; 4: the same, nearest pay day.
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, "
                 "AFavorLibrado, SituacionEfecto, SituacionEfectoPago) VALUES "
                 "(1, 'A', 3, 30, 30, 'SI', 'SI', 'Pendiente', 'A pagar'), (2, 'B', 3, 30, 30, 'NO', 'SI', 'P', 'A'), "
                 "(3, 'C', 1, 0, 0, 'SI', 'SI', 'P', 'A'), (4, 'D', 1, 0, 0, 'SI', 'NO', 'P', 'A')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, RazonSocial, CuentaContable, CodigoFPago, CodigoBancoCobro) "
                 "VALUES (1, 'Uno', '430001', 1, 4), (430001, 'Otro', '430999', 1, 9)");
    }
    void Cliente(int d1, int d2, int d3, int vacaciones = 0)
    {
        Ejecutar("UPDATE CLIENTE SET DiaPago1 = ?, DiaPago2 = ?, DiaPago3 = ?, MesVacaciones = ? WHERE Codigo = 1",
                 {d1, d2, d3, vacaciones});
    }
    QString Vencimientos(const QString& codigo, const QDate& fecha, int fpago = 0, double importe = 100,
                         const QString& tipo = "Cliente")
    {
        return conta->CalcularVencimientos(tipo, codigo, InicioDia(fecha), importe, 1, fpago);
    }
    // The due date of the one bill of terms `fpago` on `fecha`.
    QDate Dia(const QDate& fecha, int fpago)
    {
        const QStringList l = Vencimientos("1", fecha, fpago).split("\r\n");
        return QDate::fromString(l.value(1).section(';', 0, 0), "dd/MM/yyyy");
    }
};

TEST_P(VencimientosContables, EfectosEImportes)
{
    EXPECT_EQ(Vencimientos("1", {2026, 1, 10}),
              "4;1\r\n09/02/2026;33,33;Pendiente\r\n11/03/2026;33,33;Pendiente\r\n10/04/2026;33,34;Pendiente\r\n");
    // Months: 31 January to the end of February, then that day onwards.
    EXPECT_EQ(Vencimientos("1", {2024, 1, 31}, 2), "4;2\r\n29/02/2024;33,33;P\r\n29/03/2024;33,33;P\r\n29/04/2024;33,34;P\r\n");
    EXPECT_EQ(Vencimientos("1", {2026, 1, 31}, 2), "4;2\r\n28/02/2026;33,33;P\r\n28/03/2026;33,33;P\r\n28/04/2026;33,34;P\r\n");
    // Unknown terms, unknown partner with unknown terms.
    EXPECT_EQ(Vencimientos("1", {2026, 1, 10}, 99), "");
    EXPECT_EQ(Vencimientos("777", {2026, 1, 10}), "");
    EXPECT_EQ(Vencimientos("777", {2026, 1, 10}, 3), "0;3\r\n10/01/2026;100,00;P\r\n");
}

TEST_P(VencimientosContables, DiasDePagoYVacaciones)
{
    struct Caso {
        int d1, d2, d3, vacaciones, fpago;
        QDate fecha, esperada;
    };
    const QList<Caso> casos{
        {10, 25, 0, 0, 3, {2026, 3, 26}, {2026, 4, 10}}, // forward only
        {10, 25, 0, 0, 3, {2026, 3, 11}, {2026, 3, 25}},
        {10, 25, 0, 0, 4, {2026, 3, 26}, {2026, 3, 25}}, // nearest
        {10, 25, 0, 0, 4, {2026, 3, 18}, {2026, 3, 25}},
        {10, 25, 0, 0, 4, {2026, 3, 17}, {2026, 3, 10}},
        {10, 20, 0, 0, 4, {2026, 3, 15}, {2026, 3, 20}}, // a tie goes forward
        {31, 0, 0, 0, 3, {2026, 4, 15}, {2026, 4, 30}},
        {0, 0, 0, 8, 3, {2026, 8, 5}, {2026, 9, 5}},     // holiday month
        {0, 0, 0, 8, 3, {2026, 7, 5}, {2026, 7, 5}},
        {5, 0, 0, 8, 3, {2026, 8, 3}, {2026, 9, 5}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.fecha.toString(Qt::ISODate)));
        Cliente(c.d1, c.d2, c.d3, c.vacaciones);
        EXPECT_EQ(Dia(c.fecha, c.fpago), c.esperada);
    }
}

// The shift rules are those of the customer the code resolves to, also when the account code
// is passed and equals another customer's code.
TEST_P(VencimientosContables, ReglasDeTrasladoDelClienteResuelto)
{
    Ejecutar("INSERT INTO VENCIMTO (CodigoCliente, DesdeVencimiento, HastaVencimiento, NuevoVencimiento) VALUES "
             "(1, ?, ?, ?), (430001, ?, ?, ?)",
             {InicioDia({2026, 2, 1}), InicioDia({2026, 2, 28}), InicioDia({2026, 3, 5}), InicioDia({2026, 2, 1}),
              InicioDia({2026, 2, 28}), InicioDia({2026, 3, 20})});
    EXPECT_TRUE(Vencimientos("1", {2026, 1, 10}).startsWith("4;1\r\n05/03/2026;"));
    // "430999" is the account of customer 430001.
    EXPECT_TRUE(Vencimientos("430999", {2026, 1, 10}).startsWith("9;1\r\n20/03/2026;"));
    // Suppliers: the purchasing parameters' rule.
    Ejecutar("INSERT INTO PROVEEDR (Codigo, RazonSocial, CuentaContable, CodigoFPago, CodigoBancoPago) "
             "VALUES (3, 'Prov', '400003', 3, 6)");
    Ejecutar("INSERT INTO PARACCOM (IdRegistro, DesdeFechaVto, HastaFechaVto, NuevaFechaVto) VALUES (1, ?, ?, ?)",
             {InicioDia({2026, 1, 1}), InicioDia({2026, 1, 31}), InicioDia({2026, 2, 2})});
    EXPECT_EQ(Vencimientos("400003", {2026, 1, 10}, 0, 50, "Proveedor"), "6;3\r\n02/02/2026;50,00;A\r\n");
}

TEST_P(VencimientosContables, InteresesDeEfectosALargoPlazo)
{
    const QDate factura(2024, 6, 15);
    Ejecutar("INSERT INTO INTERES (FechaInicioVigencia, PorcentajeInteres) VALUES (?, 4), (?, 5), (?, 7)",
             {InicioDia({2023, 1, 1}), InicioDia({2024, 1, 1}), InicioDia({2024, 7, 1})});
    EXPECT_EQ(conta->GetInteresTabla(InicioDia(factura)), 5);
    EXPECT_EQ(conta->GetInteresTabla(InicioDia({2022, 1, 1})), 0);
    auto efecto = [&](int numero, int orden, const QDate& vence, double importe) {
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaFactura, FechaVencimiento, Importe) "
                 "VALUES (2024, ?, ?, ?, ?, ?)",
                 {numero, orden, InicioDia(factura), InicioDia(vence), importe});
    };
    efecto(6, 1, factura.addDays(365), 500);
    EXPECT_FALSE(conta->HayContabilizacionIntereses(2024, 6, "Emitida"));
    efecto(6, 2, factura.addDays(366), 500);
    EXPECT_TRUE(conta->HayContabilizacionIntereses(2024, 6, "Emitida"));
    EXPECT_FALSE(conta->HayContabilizacionIntereses(2024, 6, "Recibida"));

    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, ImporteRgoFinanciacion) VALUES (2024, 7, 0)");
    efecto(7, 1, {2026, 6, 14}, 1100);
    efecto(7, 2, factura.addDays(30), 200); // short-term: no interest
    QString lista;
    EXPECT_EQ(conta->CalculaInteresesFactura(2024, 7, "Emitida", lista), TImporte::DeTexto("102,27"));
    EXPECT_EQ(lista, "31/12/2024|26,90|1\r\n31/12/2025|51,23|1\r\n14/06/2026|24,14|1\r\n");
    // An invoice that is not there.
    EXPECT_EQ(conta->CalculaInteresesFactura(2024, 99, "Emitida", lista), TImporte());
    EXPECT_EQ(lista, "");
    // The invoice states its financing surcharge: the bill carries it, split the same way.
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, BaseImponible1, ImporteRgoFinanciacion) "
             "VALUES (2024, 8, 1100, 100)");
    efecto(8, 1, {2026, 6, 14}, 1100);
    EXPECT_EQ(conta->CalculaInteresesFactura(2024, 8, "Emitida", lista), TImporte(100));
    EXPECT_EQ(lista.count("\r\n"), 3);
}

TEST_P(VencimientosContables, TasaImplicita)
{
    const QDateTime d = InicioDia({2025, 3, 1});
    EXPECT_EQ(TMDContabilidad::GetTIR(110, 100, d, d.addDays(364)), 0.1);
    // A year of 366 days (with 29 February) gives a little less than one of 365.
    EXPECT_EQ(TMDContabilidad::GetTIR(110, 100, InicioDia({2024, 1, 1}), InicioDia({2024, 12, 31})), 0.0997);
    EXPECT_EQ(TMDContabilidad::GetTIR(110, 100, InicioDia({2025, 1, 1}), InicioDia({2025, 12, 31})), 0.1);
    EXPECT_EQ(TMDContabilidad::GetTIR(110, 0, d, d.addDays(364)), -1);
}

INSTANTIATE_FOR_ENGINES(VencimientosContables);

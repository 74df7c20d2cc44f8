// The bills of an invoice: due-date steps as tables of cases, and the bills written to and
// deleted from the company's and the accounting company's database on both engines.
#include "FacturacionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "sales/engine/FacturacionComun.h"
#include "platform/db/SqlServerObjects.h"

namespace
{
QDate F(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }
} // namespace

TEST(VencimientosFactura, DiasFijosDePago)
{
    struct Caso
    {
        const char* vencimiento;
        TMDFacturacion::TDiasPago dias;
        bool posponer;
        const char* esperado;
    } casos[] = {
        {"2025-03-21", {5, 20, 0}, true, "2025-04-05"},  // no later day this month: next month's first
        {"2025-03-21", {5, 20, 0}, false, "2025-03-20"}, // 1 back against 15 forward
        {"2025-04-25", {10, 31, 0}, false, "2025-04-30"}, // day 31 cut to April's end, 6 forward
        {"2025-03-12", {10, 0, 0}, false, "2025-03-10"},
        {"2025-03-08", {10, 0, 0}, true, "2025-03-10"},
        {"2025-03-08", {25, 0, 0}, false, "2025-02-25"}, // previous month's day: 14 back, 17 forward
        {"2025-03-15", {10, 20, 0}, false, "2025-03-20"}, // a tie goes forward
        {"2025-03-28", {5, 15, 25}, false, "2025-03-25"},
        {"2025-03-02", {5, 15, 25}, false, "2025-03-05"},
        {"2025-03-21", {0, 20, 0}, true, "2025-03-21"},  // no first day: nothing set
        {"2025-02-20", {5, 31, 0}, true, "2025-02-28"},  // day 31 cut to February's end
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TMDFacturacion::CalcularDiasFijosPago(F(c.vencimiento), c.dias, c.posponer), F(c.esperado))
            << c.vencimiento << " " << c.dias.Dia1 << "/" << c.dias.Dia2 << "/" << c.dias.Dia3;
}

TEST(VencimientosFactura, PasosDeFechas)
{
    EXPECT_EQ(TMDFacturacion::SiguienteVencimiento(F("2025-01-15"), 30, true), F("2025-02-14"));
    EXPECT_EQ(TMDFacturacion::SiguienteVencimiento(F("2025-01-31"), 30, false), F("2025-02-28"));
    EXPECT_EQ(TMDFacturacion::SiguienteVencimiento(F("2025-01-10"), 45, false), F("2025-03-10"));
    EXPECT_EQ(TMDFacturacion::SiguienteVencimiento(F("2025-01-10"), 14, false), F("2025-01-10"));
    EXPECT_EQ(TMDFacturacion::CalcularMesVacaciones(F("2025-08-10"), 8, 0), F("2025-09-10"));
    EXPECT_EQ(TMDFacturacion::CalcularMesVacaciones(F("2025-08-10"), 8, 31), F("2025-09-30"));
    EXPECT_EQ(TMDFacturacion::CalcularMesVacaciones(F("2025-07-10"), 8, 5), F("2025-07-10"));

    struct Caso
    {
        const char* vencimiento;
        TMDFacturacion::TDiasPago dias;
        int maximo;
        const char* esperado;
    } casos[] = {
        {"2025-05-30", {0, 0, 0}, 60, "2025-04-30"},  // 60 days after 1 March
        {"2025-06-25", {25, 0, 0}, 60, "2025-04-25"}, // payment day kept, a month back at a time
        {"2025-04-30", {0, 0, 0}, 60, "2025-04-30"},  // within the limit
        {"2025-05-30", {0, 0, 0}, 0, "2025-05-30"},   // no maximum
        {"2025-05-20", {10, 20, 0}, 60, "2025-04-20"}, // 20 May, 10 May, 20 April
        {"2025-05-17", {10, 20, 0}, 60, "2025-04-20"}, // off the payment days: H, then day 20 below it
        {"2025-05-31", {0, 31, 0}, 60, "2025-04-30"}, // no earlier payment day moves it: the limit date
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TMDFacturacion::CalcularLeyMorosidad(F(c.vencimiento), F("2025-03-01"), c.maximo, c.dias),
                  F(c.esperado))
            << c.vencimiento << " " << c.dias.Dia1 << "/" << c.dias.Dia2;
}

class EfectosFactura : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "VENCIMTO", "COBRO", "PAGO", "PARACONT", "CUENTA", "PARAOBRA", "PARAEFEC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, CuentaContable, CodigoBancoCobro) VALUES (1, '4300001', 3)");
    }

    void FormaPago(int codigo, int efectos, int primero, int cadencia, const QString& naturales = "SI",
                   const QString& favor = "SI")
    {
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "SituacionEfecto, DomiciliacionFactura, TipoFechaBase) VALUES (?, ?, ?, ?, ?, ?, 'Remesable', 'SI', "
                 "'Factura')",
                 {codigo, efectos, primero, cadencia, naturales, favor});
    }

    void Factura(int numero, const QString& fecha, double total, int fpago, double anticipo = 0, double irpf = 0,
                 int empresa = 0)
    {
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoFPago, CodigoCliente, EmpresaContable, "
                 "TotalFactura, ImporteAnticipo, ImporteRetencionIRPF, CodigoMoneda, Cambio, CodigoIBAN) "
                 "VALUES (?, ?, ?, 1, ?, ?, ?, ?, 1, 1, 'ES7620770024003102575766')",
                 {numero, fecha, fpago, empresa, total, anticipo, irpf});
    }

    // The messages shown so far, for failure output.
    std::string Mensajes() const
    {
        std::string s;
        for (const auto& e : sink.Shown())
            s += e.text.toStdString() + "\n";
        return s;
    }

    // The accounting company 2's database with the bill tables, named as the program names it.
    QString BaseContable()
    {
        return BaseEmpresa2({"COBRO", "PAGO", "CUENTA"});
    }
};

TEST_P(EfectosFactura, ImportesYFechasDeLosEfectos)
{
    FormaPago(1, 3, 30, 30);
    FormaPago(2, 3, 30, 30, "NO");
    FormaPago(3, 1, 30, 0);
    FormaPago(4, 1, 90, 0, "SI", "60");
    FormaPago(5, 3, 0, 0);
    FormaPago(6, 0, 30, 30);
    struct Caso
    {
        int factura;
        const char* fecha;
        double total, anticipo, irpf;
        int fpago;
        const char* esperado;
    } casos[] = {
        {1, "2025-01-15", 100, 0, 0, 1, "1 33,33 2025-02-14; 2 33,33 2025-03-16; 3 33,34 2025-04-15"},
        {2, "2025-01-15", 100, 0, 0, 2, "1 33,33 2025-02-15; 2 33,33 2025-03-15; 3 33,34 2025-04-15"},
        {3, "2025-01-15", 130, 20, 10, 3, "1 100,00 2025-02-14"},
        {4, "2025-03-01", 50, 0, 0, 4, "1 50,00 2025-04-30"},
        {5, "2025-03-01", 0.01, 0, 0, 5, "3 0,01 2025-03-01"}, // bills rounded to 0 are not written
        {6, "2025-03-01", 100, 0, 0, 6, ""},
    };
    for (const Caso& c : casos) {
        Factura(c.factura, c.fecha, c.total, c.fpago, c.anticipo, c.irpf);
        EXPECT_TRUE(facturacion->CalcularVencimientosFactura(c.factura)) << c.factura << Mensajes();
        EXPECT_EQ(Efectos("COBRO", c.factura), QString::fromUtf8(c.esperado)) << c.factura;
    }
    // What every receivable bill carries.
    const TSqlResult r = Empresa().Execute("SELECT Ejercicio, Situacion, CodigoCuenta, CodigoBanco, FechaValor, "
                                           "CodigoIBAN, TipoSecuencia FROM COBRO WHERE NumeroEfecto = 3");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toInt(), 2025);
    EXPECT_EQ(r.rows[0][1].toString(), "Remesable");
    EXPECT_EQ(r.rows[0][2].toString(), "4300001");
    EXPECT_EQ(r.rows[0][3].toInt(), 3);
    EXPECT_EQ(SqlDateTimeArgument(r.rows[0][4]).date(), F("2025-02-14"));
    EXPECT_EQ(r.rows[0][5].toString(), "ES7620770024003102575766");
}

TEST_P(EfectosFactura, HabitosDelClienteYEjercicio)
{
    Ejecutar("INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 7)");
    Ejecutar("UPDATE CLIENTE SET DiaPago1 = 5, DiaPago2 = 20, MesVacaciones = 8");
    Ejecutar("INSERT INTO VENCIMTO (CodigoCliente, DesdeVencimiento, HastaVencimiento, NuevoVencimiento) "
             "VALUES (1, '2025-05-01', '2025-05-31', '2025-07-10')");
    FormaPago(1, 3, 30, 30);
    Factura(1, "2025-03-21", 300, 1);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    // 20 April on payment day 20; 20 May forced to 10 July; 9 August postponed to 20 August,
    // in the holiday month: 5 September.
    EXPECT_EQ(Efectos("COBRO", 1), "1 100,00 2025-04-20; 2 100,00 2025-07-10; 3 100,00 2025-09-05");
    // The exercise begins in July: March 2025 is in exercise 2024.
    EXPECT_EQ(Leer("SELECT DISTINCT Ejercicio FROM COBRO").toInt(), 2024);
    EXPECT_EQ(facturacion->GetEjercicio(QDateTime(F("2025-07-01"), QTime(0, 0))), 2025);
    EXPECT_TRUE(facturacion->EliminarVencimientosFactura(1, "COBRO", 0));
    EXPECT_EQ(Efectos("COBRO", 1), "");
}

TEST_P(EfectosFactura, FacturaNegativaSegunLaGestionDeEfectosNegativos)
{
    FormaPago(1, 2, 30, 30);
    Factura(1, "2025-01-15", -100, 1);
    // No bills parameters: payable bills from order 101, positive.
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    EXPECT_EQ(Efectos("PAGO", 1), "101 50,00 2025-02-14; 102 50,00 2025-03-16");
    EXPECT_EQ(Efectos("COBRO", 1), "");
    EXPECT_EQ(Leer("SELECT MIN(Situacion) FROM PAGO").toString(), "Iniciativa Propia");
    // A payable bill of the purchasing side (order below 100) stays when the sales ones go.
    Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) "
             "VALUES (2025, 1, 1, 7, '2025-05-05')");
    EXPECT_TRUE(facturacion->EliminarVencimientosFactura(1, "PAGO", 0));
    EXPECT_EQ(Efectos("PAGO", 1), "1 7,00 2025-05-05");
    // "NO" as written reads as no parameters: payable bills from order 101.
    Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'NO')");
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    EXPECT_EQ(Efectos("PAGO", 1), "1 7,00 2025-05-05; 101 50,00 2025-02-14; 102 50,00 2025-03-16");
    EXPECT_EQ(Efectos("COBRO", 1), "");
    EXPECT_TRUE(facturacion->EliminarVencimientosFactura(1, "PAGO", 0));
    // "SI": negative bills of its own kind.
    Ejecutar("UPDATE PARAEFEC SET GestionEfectosNegativos = 'SI'");
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    EXPECT_EQ(Efectos("COBRO", 1), "1 -50,00 2025-02-14; 2 -50,00 2025-03-16");
    // Only the two bill tables are ever named.
    EXPECT_FALSE(facturacion->EliminarVencimientosFactura(1, "COBRO; DROP TABLE FACTURA", 0));
    EXPECT_FALSE(facturacion->EliminarVencimientosFactura(99, "COBRO", 0));
}

TEST_P(EfectosFactura, UnEfectoQueNoSeGrabaDejaLaFacturaSinEfectos)
{
    FormaPago(1, 3, 30, 30);
    Factura(1, "2025-01-15", 100, 1);
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) "
             "VALUES (2025, 1, 2, 1, '2025-05-05')");
    EXPECT_FALSE(facturacion->CalcularVencimientosFactura(1));
    EXPECT_TRUE(MensajeMostrado("¡Ya existe el efecto 2025/1/2 en COBRO!"));
    EXPECT_EQ(Efectos("COBRO", 1), "2 1,00 2025-05-05");
    // Missing terms or customer: a message, nothing written.
    Factura(2, "2025-01-15", 100, 9);
    EXPECT_FALSE(facturacion->CalcularVencimientosFactura(2));
    EXPECT_TRUE(MensajeMostrado("no existe la forma de pago"));
    EXPECT_FALSE(facturacion->CalcularVencimientosFactura(3));
    EXPECT_TRUE(MensajeMostrado("no existe la factura"));
}

TEST_P(EfectosFactura, EfectosEnLaBaseDeLaEmpresaContable)
{
    const QString contable = BaseContable();
    FormaPago(1, 2, 30, 30);
    Factura(1, "2025-01-15", 100, 1, 0, 0, 2);
    Factura(2, "2025-01-15", -100, 1, 0, 0, 2);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(2));
    EXPECT_EQ(Efectos("COBRO", 1), "");
    EXPECT_EQ(Efectos(contable + ".dbo.COBRO", 1), "1 50,00 2025-02-14; 2 50,00 2025-03-16");
    EXPECT_EQ(Efectos(contable + ".dbo.PAGO", 2), "101 50,00 2025-02-14; 102 50,00 2025-03-16");
    // A collision there fails the invoice and leaves nothing of it, in either database.
    Factura(3, "2025-01-15", 100, 1, 0, 0, 2);
    Ejecutar("INSERT INTO " + contable + ".dbo.COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, FechaVencimiento) "
             "VALUES (2025, 3, 2, 1, '2025-05-05')");
    EXPECT_FALSE(facturacion->CalcularVencimientosFactura(3));
    EXPECT_EQ(Efectos(contable + ".dbo.COBRO", 3), "2 1,00 2025-05-05");
    // Deleted where they were written.
    EXPECT_TRUE(facturacion->EliminarVencimientosFactura(1, "COBRO", 2));
    EXPECT_TRUE(facturacion->EliminarVencimientosFactura(2, "PAGO", 2));
    EXPECT_EQ(Efectos(contable + ".dbo.COBRO", 1), "");
    EXPECT_EQ(Efectos(contable + ".dbo.PAGO", 2), "");
}

TEST_P(EfectosFactura, MandatoDeLaCuentaYRetencionDeObra)
{
    Ejecutar("INSERT INTO CUENTA (Codigo, ReferenciaMandato, FechaMandato, TipoAdeudo) "
             "VALUES ('4300001', 'M-1', '2024-05-02', 'Distintos Mandatos')");
    FormaPago(1, 3, 30, 30);
    Factura(1, "2025-01-15", 90, 1);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    const TSqlResult r =
        Empresa().Execute("SELECT TipoSecuencia, ReferenciaMandato, FechaMandato FROM COBRO ORDER BY NumeroOrden");
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0][0].toString(), "Primero");
    EXPECT_EQ(r.rows[1][0].toString(), "Recurrente");
    EXPECT_EQ(r.rows[2][0].toString(), "Ultimo");
    EXPECT_EQ(r.rows[0][1].toString(), "M-1");
    EXPECT_EQ(SqlDateTimeArgument(r.rows[0][2]).date(), F("2024-05-02"));

    // Works edition: with both retention parameters "SI" the amount less the advance is split
    // evenly, the last bill taking no remainder.
    Ejecutar("INSERT INTO PARAOBRA (IdRegistro, DtoRetencionFactura, DtoRetencionVto) VALUES (1, 'SI', 'SI')");
    Factura(2, "2025-01-15", 110, 1, 10);
    const TEdicion obras("KELDAWIN.EXE");
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(2));
    EXPECT_EQ(Efectos("COBRO", 2), "1 33,33 2025-02-14; 2 33,33 2025-03-16; 3 33,33 2025-04-15");

    // Retention on the bills only: the works invoice's guarantee retention (5 % of 1.000) and the
    // income tax come off the amount split.
    for (const char* t : {"FACTROB", "LFACTROB", "OBRA", "COEFICOB"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("UPDATE PARAOBRA SET DtoRetencionFactura = 'NO'");
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, NumeroFacturaReal, CodigoObra, CodigoMoneda, Retencion) "
             "VALUES (1, 3, 3, 1, 5)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, Importe, PorcentajeIVA, PorcentajeRgo) VALUES (1, 1, 1000, 21, 0)");
    Ejecutar("INSERT INTO OBRA (Codigo, LlevaCoeficienteRevision, LlevaCoeficiente, LlevaGG) VALUES (3, 'NO', 'NO', 'NO')");
    Factura(3, "2025-01-15", 1210, 1, 0, 10);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(3)) << Mensajes();
    EXPECT_EQ(Efectos("COBRO", 3), "1 383,33 2025-02-14; 2 383,33 2025-03-16; 3 383,33 2025-04-15");
}

// The bills of an invoice just written are made from its header in hand, as the engine holds it
// (by upper-case name): the rows read back would give, whatever the table holds meanwhile.
TEST_P(EfectosFactura, DesdeLaCabeceraEnMano)
{
    FormaPago(1, 3, 30, 30);
    Factura(1, "2025-01-15", 130, 1, 20, 10);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1)) << Mensajes();
    const auto filas = [this] { return Empresa().Execute("SELECT * FROM COBRO ORDER BY NumeroOrden").rows; };
    const auto leidas = filas();
    ASSERT_EQ(leidas.size(), 3);
    Ejecutar("DELETE FROM COBRO");
    Ejecutar("UPDATE FACTURA SET TotalFactura = 0"); // read back, it would make no bills
    const std::pair<const char*, QVariant> valores[] = {
        {"Fecha", QDateTime(QDate(2025, 1, 15), QTime(0, 0))}, {"CodigoFPago", 1}, {"CodigoCliente", 1},
        {"EmpresaContable", 0}, {"TotalFactura", 130.0}, {"ImporteAnticipo", 20.0}, {"ImporteRetencionIRPF", 10.0},
        {"CodigoMoneda", 1}, {"Cambio", 1.0}, {"CodigoIBAN", "ES7620770024003102575766"}};
    TCamposFactura cabecera;
    for (const auto& [nombre, valor] : valores)
        PonerCampo(cabecera, nombre, valor);
    ASSERT_TRUE(facturacion->CalcularVencimientosFactura(1, cabecera)) << Mensajes();
    EXPECT_EQ(filas(), leidas);
}

// A batch reads its customers' bills' data a list at a time: each invoice's bills come out as
// when its customer is read alone (payment days, holiday month, forced due dates in their
// order, a customer without any; a code with forced due dates but no customer's row refused
// alike), and the bills read no customer of the list again.
TEST_P(EfectosFactura, LosClientesDeUnLoteLeidosEnLista)
{
    Ejecutar("UPDATE CLIENTE SET DiaPago1 = 5, DiaPago2 = 20, MesVacaciones = 8");
    Ejecutar("INSERT INTO CLIENTE (Codigo, CuentaContable, CodigoBancoCobro) VALUES (2, '4300002', NULL), "
             "(3, '4300003', 1)");
    Ejecutar("INSERT INTO VENCIMTO (CodigoCliente, DesdeVencimiento, HastaVencimiento, NuevoVencimiento) VALUES "
             "(1, '2025-05-01', '2025-05-31', '2025-07-10'), (3, '2025-06-01', '2025-06-30', '2025-07-01'), "
             "(3, '2025-04-01', '2025-04-30', '2025-05-02'), (4, '2025-04-01', '2025-04-30', '2025-05-03')");
    FormaPago(1, 3, 30, 30);
    const int clientes[] = {1, 2, 3, 1, 4};
    for (int n = 1; n <= 5; ++n)
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoFPago, CodigoCliente, EmpresaContable, TotalFactura, "
                 "CodigoMoneda, Cambio) VALUES (?, '2025-03-21', 1, ?, 0, 300, 1, 1)",
                 {n, clientes[n - 1]});
    // The bills of the four invoices and the statements they took, in one batch.
    const auto calcular = [&](bool enLista) {
        Ejecutar("DELETE FROM COBRO");
        TMDFacturacion::TLoteVencimientos lote(facturacion.get());
        if (enLista)
            lote.LeerClientes({1, 2, 3, 1, 4});
        const qint64 antes = Empresa().StatementCount();
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(facturacion->CalcularVencimientosFactura(n), n != 5) << n << Mensajes();
        const qint64 sentencias = Empresa().StatementCount() - antes;
        QStringList efectos;
        for (int n = 1; n <= 5; ++n)
            efectos << Efectos("COBRO", n);
        return std::make_pair(efectos, sentencias);
    };
    const auto [solos, sentenciasSolos] = calcular(false);
    const auto [enLista, sentenciasEnLista] = calcular(true);
    EXPECT_EQ(solos, (QStringList{"1 100,00 2025-04-20; 2 100,00 2025-07-10; 3 100,00 2025-09-05",
                                  "1 100,00 2025-04-20; 2 100,00 2025-05-20; 3 100,00 2025-06-19",
                                  // each bill a cadence after the one before, forced or not
                                  "1 100,00 2025-05-02; 2 100,00 2025-07-01; 3 100,00 2025-07-31",
                                  "1 100,00 2025-04-20; 2 100,00 2025-07-10; 3 100,00 2025-09-05", ""}));
    EXPECT_EQ(enLista, solos);
    // Each of the three customers' row and forced due dates read with the list, not by the bills,
    // and the fourth code found without a row there.
    EXPECT_EQ(sentenciasSolos - sentenciasEnLista, 2 * 3 + 1);
}

INSTANTIATE_FOR_ENGINES(EfectosFactura);

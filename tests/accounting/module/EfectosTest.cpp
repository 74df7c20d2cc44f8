// The bills module on both engines: amounts at their rate and currencies, the holder of a bill
// (the customer's payment address over the invoice's, the supplier invoice over the account),
// payable bills of issued invoices, the grouping-bill test and numbering, grouping and
// ungrouping with the state carried to the grouped bills, a fault in the middle of a grouping,
// and the average supplier payment period of a small fixture computed by hand.
#include "accounting/ContabilidadFixture.h"

#include "accounting/module/TMDEfectos.h"

class Efectos : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"COBRO", "PAGO", "PARAEFEC", "DIRCCION", "FACTURAC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos, RangoAgrupacionCobros, "
                 "RangoAgrupacionPagos, ReinicioContadorEjercicio) VALUES (1, 'NO', '900000-999999', "
                 "'800000-899999', 'NO')");
        efectos = std::make_unique<TMDEfectos>(sesion->Database);
    }
    void TearDown() override
    {
        efectos.reset();
        ContabilidadTest::TearDown();
    }
    void Efecto(const QString& tabla, int e, int n, int o, double importe, const QString& cuenta = "430001",
                const QString& situacion = "Remesable", const QString& referencia = "")
    {
        Ejecutar("INSERT INTO " + tabla + " (Ejercicio, NumeroEfecto, NumeroOrden, Importe, CodigoCuenta, "
                 "Situacion, Referencia, FechaVencimiento, CodigoMoneda, Cambio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)",
                 {e, n, o, importe, cuenta, situacion, referencia, QDateTime(QDate(e, 6, n % 28 + 1), QTime(0, 0))});
    }
    QString Fila(const QString& tabla, const TMDEfectos::TClaveEfecto& c, const QString& columnas)
    {
        return Filas("SELECT " + columnas + " FROM " + tabla + " WHERE Ejercicio = ? AND NumeroEfecto = ? AND "
                     "NumeroOrden = ?",
                     {c.Ejercicio, c.NumeroEfecto, c.NumeroOrden});
    }
    std::unique_ptr<TMDEfectos> efectos;
};

TEST_P(Efectos, ImporteAlCambioYMoneda)
{
    Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dolar', 'USD', 1, 2)");
    const struct { double importe, cambio, esperado; } casos[] = {
        {10.005, 0, 10.01}, {100, 1.5, 150}, {-10.005, 1, -10.01}, {33.333, 3, 100}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TMDEfectos::ImporteEfectoAlCambio(c.importe, c.cambio), c.esperado) << c.importe;
    EXPECT_EQ(efectos->AbreviaturaMonedaEfecto(1), "EUR");
    EXPECT_EQ(efectos->AbreviaturaMonedaEfecto(2), "USD");
    EXPECT_EQ(efectos->AbreviaturaMonedaEfecto(9), "");
}

TEST_P(Efectos, TitularDelEfecto)
{
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Tipo) "
             "VALUES ('430001', 'Cliente Cuenta', 'RS Cuenta', 'Calle Cuenta', '01001', 'Vitoria', 'Alava', 'Debe')");
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Tipo) "
             "VALUES ('400001', 'Proveedor Generico', 'RS Prov', 'Calle Prov', '20001', 'Donostia', 'Gipuzkoa', "
             "'Haber')");
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Nombre, RazonSocial, Direccion, CodigoPostal, "
             "Poblacion, Provincia) VALUES (15, 7, 'Cliente Fra', 'RS Fra', 'Calle Fra', '48001', 'Bilbao', 'Bizkaia')");
    Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Ejercicio, NumeroDocumento, EmpresaContable, Nombre, "
             "RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia) VALUES (3, 'F-1', 2024, 16, 0, 'Proveedor Fra', "
             "'RS PFra', 'Calle PFra', '31001', 'Pamplona', 'Navarra')");
    Efecto("COBRO", 2024, 15, 1, 100, "430001");
    Efecto("COBRO", 2024, 16, 1, -50, "400001");
    Efecto("COBRO", 2024, 17, 1, -50, "400001");
    Efecto("PAGO", 2024, 16, 2, 80, "400001");
    const QStringList vacia(6);
    const struct { QString referencia, tipo; QStringList esperado; } antes[] = {
        {"2024/15/1", "Cobro", {"Cliente Fra", "RS Fra", "Calle Fra", "48001", "Bilbao", "Bizkaia"}},
        {"2024;15;1;", "COBRO", {"Cliente Fra", "RS Fra", "Calle Fra", "48001", "Bilbao", "Bizkaia"}},
        {"2024/16/1", "Cobro", {"Proveedor Fra", "RS PFra", "Calle PFra", "31001", "Pamplona", "Navarra"}},
        {"2024/16/2", "Pago", {"Proveedor Fra", "RS PFra", "Calle PFra", "31001", "Pamplona", "Navarra"}},
        {"2024/17/1", "Cobro", {"Proveedor Generico", "RS Prov", "Calle Prov", "20001", "Donostia", "Gipuzkoa"}},
        {"2024/99/1", "Cobro", vacia},
        {"2024/15/1", "Otro", vacia},
    };
    for (const auto& c : antes)
        EXPECT_EQ(efectos->DireccionPagoDocumento(c.referencia, c.tipo), c.esperado) << qPrintable(c.referencia);
    // The customer's payment address wins over the invoice's.
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, RazonSocial, Direccion, CodigoPostal, "
             "Poblacion, Provincia) VALUES (7, 'Pago', 1, 'Cliente Pago', 'RS Pago', 'Calle Pago', '26001', "
             "'Logrono', 'La Rioja')");
    EXPECT_EQ(efectos->DireccionPagoDocumento("2024/15/1"),
              QStringList({"Cliente Pago", "RS Pago", "Calle Pago", "26001", "Logrono", "La Rioja"}));
}

TEST_P(Efectos, PagoDeFacturaEmitida)
{
    Efecto("PAGO", 2024, 20, 101, 50, "430001");
    Efecto("PAGO", 2024, 20, 1, 50, "430001");
    Efecto("PAGO", 2024, 21, 101, -50, "430001");
    const struct { int n, o; bool no, si; } casos[] = {
        {20, 101, true, false}, {20, 1, false, false}, {21, 101, false, false}, {22, 101, false, false}};
    for (const auto& c : casos) {
        Ejecutar("UPDATE PARAEFEC SET GestionEfectosNegativos = 'NO'");
        EXPECT_EQ(efectos->EsPagoDeFacturaEmitida(2024, c.n, c.o), c.no) << c.n << "/" << c.o;
        Ejecutar("UPDATE PARAEFEC SET GestionEfectosNegativos = 'SI'");
        EXPECT_EQ(efectos->EsPagoDeFacturaEmitida(2024, c.n, c.o), c.si) << c.n << "/" << c.o;
    }
    EXPECT_TRUE(TMDEfectos::EsEfectoCobroContabilizado("Contabilizado"));
    EXPECT_TRUE(TMDEfectos::EsEfectoCobroContabilizado("Impagado"));
    for (const char* s : {"Pendiente Aceptar", "Remesable", "No Remesable"})
        EXPECT_FALSE(TMDEfectos::EsEfectoCobroContabilizado(s)) << s;
}

TEST_P(Efectos, EfectoDeAgrupacion)
{
    const struct { const char *tipo, *referencia; bool esperado; } casos[] = {
        {"Cobro", "2024/900000/1", true},  {"COBRO", "2024/999999/1", true}, {"cobro", "2024;950000;1;", true},
        {"Cobro", "2024/899999/1", false}, {"Cobro", "24/900000/1", false},  {"Pago", "2024/900000/1", false},
        {"Pago", "2024/800000/2", true},   {"Otro", "2024/900000/1", false}, {"Cobro", "2024/9x0000/1", false},
        {"Cobro", "", false}};
    for (const auto& c : casos)
        EXPECT_EQ(efectos->EsEfectoAgrupacion(c.tipo, c.referencia), c.esperado) << c.tipo << " " << c.referencia;
    for (const char* rango : {"", "900000", "abc-999999", "900000-"}) {
        Ejecutar("UPDATE PARAEFEC SET RangoAgrupacionCobros = ?", {QString::fromLatin1(rango)});
        EXPECT_FALSE(efectos->EsEfectoAgrupacion("Cobro", "2024/900000/1")) << rango;
        EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Cobro"), 0) << rango;
    }
}

TEST_P(Efectos, SiguienteNumeroDeAgrupacion)
{
    // An empty range gives its lower bound.
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Cobro"), 900000);
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Pago"), 800000);
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Otro"), 0);
    Efecto("COBRO", 2024, 900004, 1, 10);
    Efecto("COBRO", 2024, 1000000, 1, 10); // outside the range
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Cobro"), 900005);
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2025, "Cobro"), 900005);
    // Restarting per exercise: a new exercise starts again at the lower bound.
    Ejecutar("UPDATE PARAEFEC SET ReinicioContadorEjercicio = 'SI'");
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2025, "Cobro"), 900000);
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Cobro"), 900005);
}

TEST_P(Efectos, AgruparCambiarSituacionYDesagrupar)
{
    Efecto("COBRO", 2024, 10, 1, 100);
    Efecto("COBRO", 2024, 11, 1, 50.5);
    Efecto("COBRO", 2024, 12, 1, 7, "430002");
    QString error;
    const TMDEfectos::TClaveEfecto a{2024, 10, 1}, b{2024, 11, 1};
    // Bills of different accounts are not grouped.
    EXPECT_EQ(efectos->AgruparEfectos("Cobro", 2024, {a, {2024, 12, 1}}, error).Ejercicio, 0);
    EXPECT_FALSE(error.isEmpty());
    const TMDEfectos::TClaveEfecto g = efectos->AgruparEfectos("Cobro", 2024, {a, b}, error);
    ASSERT_EQ(g.Referencia(), "2024/900000/1") << qPrintable(error);
    EXPECT_EQ(Fila("COBRO", g, "Importe, CodigoCuenta, Situacion"), "150.5,430001,Remesable");
    EXPECT_EQ(Fila("COBRO", a, "Referencia"), "2024/900000/1");
    EXPECT_EQ(Fila("COBRO", b, "Referencia"), "2024/900000/1");
    // A grouped bill is not grouped again; the next grouping takes the next number.
    EXPECT_EQ(efectos->AgruparEfectos("Cobro", 2024, {a}, error).Ejercicio, 0);
    EXPECT_EQ(efectos->SiguienteEfectoAgrupacion(2024, "Cobro"), 900001);
    // The grouping bill's state goes to its bills; an ordinary bill's stays its own.
    ASSERT_TRUE(efectos->CambiarSituacionEfecto("Cobro", g, "Contabilizado", error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Situacion FROM COBRO ORDER BY NumeroEfecto"),
              "Contabilizado\nContabilizado\nRemesable\nContabilizado");
    ASSERT_TRUE(efectos->CambiarSituacionEfecto("Cobro", {2024, 12, 1}, "Impagado", error));
    EXPECT_EQ(Filas("SELECT Situacion FROM COBRO WHERE NumeroEfecto <> 12 ORDER BY NumeroEfecto"),
              "Contabilizado\nContabilizado\nContabilizado");
    EXPECT_FALSE(efectos->CambiarSituacionEfecto("Cobro", {2024, 77, 1}, "Impagado", error));
    ASSERT_TRUE(efectos->DesagruparEfectos("Cobro", g, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroEfecto, COALESCE(Referencia, '') FROM COBRO ORDER BY NumeroEfecto"), "10,\n11,\n12,");
    EXPECT_FALSE(efectos->DesagruparEfectos("Cobro", a, error));
}

TEST_P(Efectos, UnFalloAMitadDeAgrupacionNoDejaNada)
{
    Efecto("PAGO", 2024, 10, 1, 100, "400001");
    Efecto("PAGO", 2024, 11, 1, 50, "400001");
    Averia("PAGO", "UPDATE", "NEW.NumeroEfecto = 11");
    QString error;
    EXPECT_EQ(efectos->AgruparEfectos("Pago", 2024, {{2024, 10, 1}, {2024, 11, 1}}, error).Ejercicio, 0);
    EXPECT_TRUE(error.startsWith("Error")) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroEfecto, COALESCE(Referencia, '') FROM PAGO ORDER BY NumeroEfecto"), "10,\n11,");
    // The state of a grouping bill and its bills changes whole or not at all.
    QuitarAveria("PAGO", "UPDATE");
    const TMDEfectos::TClaveEfecto g = efectos->AgruparEfectos("Pago", 2024, {{2024, 10, 1}, {2024, 11, 1}}, error);
    ASSERT_EQ(g.NumeroEfecto, 800000) << qPrintable(error);
    Averia("PAGO", "UPDATE", "NEW.NumeroEfecto = 11");
    EXPECT_FALSE(efectos->CambiarSituacionEfecto("Pago", g, "Contabilizado", error));
    EXPECT_EQ(Filas("SELECT DISTINCT Situacion FROM PAGO"), "Remesable");
}

// Exercise 2024, legal term 30 days. Paid within the exercise: 1,000 after 45 days, 500 after 40
// (its line names other bills too), 300 of a grouped bill paid through its grouping bill after
// 18; pending at year end: 2,000 paid in 2025 (61 days) and 250 with no payment (-14 days).
// Ratios: paid 70,400 / 1,800 = 39.11; pending 118,500 / 2,250 = 52.67; period
// 188,900 / 4,050 = 46.64. An invoice of 10 January 2016 (before the floor) and a line on
// another account count for nothing.
TEST_P(Efectos, PeriodoMedioDePagoCalculadoAMano)
{
    ParametroConta("CodigoConceptoPago", 50);
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (51, 'Pago', 'Pagos Facturas')");
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (52, 'Otro', 'Ventas')");
    const auto factura = [this](int e, int n, const QDate& fecha, double importe, const QString& referencia = "") {
        Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, Fecha) VALUES (?, ?, ?)",
                 {e, n, QDateTime(fecha, QTime(0, 0))});
        Efecto("PAGO", e, n, 1, importe, "400001", "Remesable", referencia);
    };
    int apunte = 0;
    const auto pago = [&](const QDate& fecha, int concepto, const QString& documento, const QString& cuenta = "400001") {
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoCuenta, CodigoConcepto, "
                 "NumeroDocumento) VALUES (?, 100, ?, ?, ?, ?, ?)",
                 {fecha.year(), ++apunte, QDateTime(fecha, QTime(0, 0)), cuenta, concepto, documento});
    };
    factura(2024, 12, {2024, 3, 1}, 1000);
    factura(2024, 112, {2024, 4, 1}, 500);
    factura(2024, 13, {2024, 10, 1}, 2000);
    factura(2024, 14, {2024, 12, 15}, 250);
    factura(2024, 15, {2024, 2, 1}, 300, "2024/800000/1");
    factura(2016, 3, {2016, 1, 10}, 9999);
    Efecto("PAGO", 2024, 800000, 1, 300, "400001");
    pago({2024, 5, 15}, 50, "2024/12/1");
    pago({2024, 6, 10}, 51, "2024/5/1, 2024/112/1");
    pago({2025, 1, 20}, 50, "2024/13/1");
    pago({2024, 7, 1}, 50, "2024/14/1", "400002");
    pago({2024, 7, 1}, 52, "2024/14/1");
    pago({2024, 3, 20}, 50, "2024/800000/1");
    const TMDEfectos::TPeriodoMedioPago p = efectos->PeriodoMedioPagoProveedores(2024, 30, QDate(2010, 1, 1));
    ASSERT_TRUE(p.Ok) << qPrintable(p.Nota);
    EXPECT_NEAR(p.ImporteTotalPagosRealizados, 1800, 1e-9);
    EXPECT_NEAR(p.RatioOperacionesPagadas, 70400.0 / 1800, 1e-9);
    EXPECT_NEAR(p.ImporteTotalPagosPendientes, 2250, 1e-9);
    EXPECT_NEAR(p.RatioOperacionesPendientesPago, 118500.0 / 2250, 1e-9);
    EXPECT_NEAR(p.PeriodoMedioPagoProveedores, 188900.0 / 4050, 1e-9);
    EXPECT_EQ(efectos->InfoPeriodoMedioPagoProveedores(2024, 30, QDate(2010, 1, 1)),
              "RatioOperacionesPagadas=39,11\r\nImporteTotalPagosRealizados=1.800,00\r\n"
              "RatioOperacionesPendientesPago=52,67\r\nImporteTotalPagosPendientes=2.250,00\r\n"
              "PeriodoMedioPagoProveedores=46,64\r\n");
    // A start date after an invoice leaves it out; the run can be repeated on the connection.
    const TMDEfectos::TPeriodoMedioPago tarde = efectos->PeriodoMedioPagoProveedores(2024, 30, QDate(2024, 3, 2));
    EXPECT_NEAR(tarde.ImporteTotalPagosRealizados, 500, 1e-9);
    // Nothing to weigh: every figure 0, with a note.
    const TMDEfectos::TPeriodoMedioPago vacio = efectos->PeriodoMedioPagoProveedores(2031, 30, QDate(2031, 1, 1));
    EXPECT_TRUE(vacio.Ok);
    EXPECT_EQ(vacio.PeriodoMedioPagoProveedores, 0);
    EXPECT_EQ(vacio.RatioOperacionesPagadas, 0);
    EXPECT_FALSE(vacio.Nota.isEmpty());
    EXPECT_EQ(efectos->InfoPeriodoMedioPagoProveedores(2031, 30, QDate(2031, 1, 1)).count("=0,00\r\n"), 5);
}

// A journal line's document is settled when its invoice's bills in a settled state cover the
// invoice's total, or when none of its bills is outside those states; a collection or payment
// line of a grouping bill needs every invoice of the grouped bills settled.
TEST_P(Efectos, ApunteConciliadoPorDocumento)
{
    ParametroConta("CodigoConceptoCobro", 60);
    ParametroConta("CodigoConceptoPago", 50);
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, BaseImponible1, ImporteIVA1) "
             "VALUES (2024, 100, 7, 100, 21)");
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, BaseImponible1) VALUES (2024, 101, 8, 40)");
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, NumeroAsiento, Origen, BaseImponible1, ImporteIVA1) "
             "VALUES (2024, 12, 9, 'Intracomunitario', 1000, 210)");
    Efecto("COBRO", 2024, 100, 1, 60.5, "430001", "Contabilizado");
    Efecto("COBRO", 2024, 100, 2, 60.5, "430001", "Remesable", "2024/900000/1");
    Efecto("COBRO", 2024, 101, 1, 40, "430001", "Fuera Riesgo", "2024/900000/1");
    Efecto("PAGO", 2024, 12, 1, 1000, "400001", "Contabilizado");
    Efecto("PAGO", 2024, 12, 2, 210, "400001", "Remesable");
    const auto linea = [this](int asiento, int apunte, int concepto, const QString& documento) {
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoCuenta, CodigoConcepto, "
                 "NumeroDocumento) VALUES (2024, ?, ?, ?, '430001', ?, ?)",
                 {asiento, apunte, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), concepto, documento});
    };
    linea(7, 1, 70, "2024/100");       // the invoice's own line
    linea(20, 1, 70, "2024/100");      // an invoice line of another entry
    linea(21, 1, 60, "2024/100/1");    // a collection of one of its bills
    linea(22, 1, 60, "2024/900000/1"); // a collection of the grouping bill
    linea(23, 1, 50, "2024/12/1");     // a payment of the received invoice
    linea(24, 1, 60, "2024/100/1/2");  // an auxiliary collection document
    linea(25, 1, 60, "");
    const struct { int asiento; bool antes, despues; } casos[] = {
        {7, false, true}, {20, false, false}, {21, false, true}, {22, false, true},
        {23, true, true}, {24, false, false}, {25, false, false}, {99, false, false}};
    for (const auto& c : casos)
        EXPECT_EQ(conta->EsApunteConciliadoPorDocumento(2024, c.asiento, 1), c.antes) << c.asiento;
    Ejecutar("UPDATE COBRO SET Situacion = 'Fuera Riesgo' WHERE NumeroOrden = 2");
    for (const auto& c : casos)
        EXPECT_EQ(conta->EsApunteConciliadoPorDocumento(2024, c.asiento, 1), c.despues) << c.asiento;
    // With direct posting of remittances off only "Fuera Riesgo" settles.
    ParametroConta("ContabDirectaRemesas", "NO");
    EXPECT_FALSE(conta->EsApunteConciliadoPorDocumento(2024, 7, 1));
    // A received invoice that bears its taxes needs them paid too.
    Ejecutar("UPDATE RECIBIDA SET Origen = 'Interior'");
    EXPECT_FALSE(conta->EsApunteConciliadoPorDocumento(2024, 23, 1));
}

INSTANTIATE_FOR_ENGINES(Efectos);

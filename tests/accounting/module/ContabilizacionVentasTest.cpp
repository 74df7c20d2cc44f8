// Company 1's sales invoices posted into accounting company 2 on both engines: the entry of each
// invoice line by line (worked out by hand from the invoice's amounts and the mask's slots), the
// VAT book row with its tax period and ticket range, the TicketBAI record copied byte for byte,
// the counter-entries of a substituting invoice, and the whole invoice undone in both companies
// when any step fails; a date the calendar refuses, a dry run and a user without rights on
// company 2 leave nothing behind; bills due after more than a year add the interest lines.
#include "accounting/EnlaceContableFixture.h"

#include "accounting/module/ContabilizacionVentas.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"

namespace
{

class ContabilizacionVentas : public EnlaceContableTest
{
protected:
    void SetUp() override
    {
        EnlaceContableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        enlace = std::make_unique<TContabilizacionVentas>(sesion->Database, *conta, *facturacion, almacen.get());
        ASSERT_TRUE(enlace->PrepararMascara(1));
        opciones.EmpresaContable = 2;
        opciones.Ejercicio = 2026;
        opciones.NumeroAsientoInicial = 1;
        opciones.NumeroDiario = 1;
        opciones.DesdeFecha = QDate(2026, 1, 1);
        opciones.HastaFecha = QDate(2026, 12, 31);
    }
    void TearDown() override
    {
        enlace.reset();
        EnlaceContableTest::TearDown();
    }
    // "account debit credit" of an entry's lines, in line order.
    QString Apuntes(int asiento)
    {
        return Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM " + p +
                         "APUNTE WHERE Ejercicio = 2026 AND NumeroAsiento = ? ORDER BY NumeroApunte",
                     {asiento})
            .replace(',', ' ')
            .replace('\n', ';');
    }
    int Procesar() { return enlace->ProcesarFacturas(opciones); }
    // Sales accounts from the articles; a prompt-payment discount and carriage; VAT at 21 %.
    void FacturaDosCuentas()
    {
        Factura(1, 1, {{"ImporteBruto", 120}, {"ImporteDtoPPago", 2}, {"ImportePortes", 5}, {"BaseImponible1", 123},
                       {"PorcentajeIVA1", 21}, {"ImporteIVA1", 25.83}, {"TotalFactura", 148.83}});
    }

    std::unique_ptr<TContabilizacionVentas> enlace;
    TOpcionesEnlaceVentas opciones;
};

TEST_P(ContabilizacionVentas, UnAsientoPorFacturaSegunLaMascara)
{
    Articulo("A");
    Articulo("B");
    Ejecutar("UPDATE ARTICULO SET CuentaVentas = '700001' WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET CuentaVentas = '700002' WHERE Codigo = 'B'");
    Albaran(10);
    LineaAlbaran(10, 1, 60, 21, "A", 1);
    LineaAlbaran(10, 2, 40, 21, "B", 1);
    LineaAlbaran(10, 3, 20, 21, "A", 1);
    FacturaDosCuentas();
    // A customer without an account of its own in company 2: "Clientes Varios"; two rates with
    // surcharge, no lines: the gross amount to the mask's sales account.
    Factura(2, 2, {{"ImporteBruto", 200}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                   {"PorcentajeRgo1", 5.2}, {"ImporteRgo1", 5.2}, {"BaseImponible2", 100}, {"PorcentajeIVA2", 10},
                   {"ImporteIVA2", 10}, {"PorcentajeRgo2", 1.4}, {"ImporteRgo2", 1.4}, {"TotalFactura", 237.6}});
    // Withholding: the customer owes the total less it.
    Factura(3, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                   {"ImporteRetencionIRPF", 15}, {"TotalFactura", 121}});
    // A rate that is none of the general ones goes to "IVA Ventas 1", and the run says so;
    // trade and special discounts, packaging, insurance and freight.
    Factura(4, 1, {{"ImporteBruto", 100}, {"ImporteDtoComercial", 3}, {"ImporteDtoEspecial", 1},
                   {"ImporteEmbalaje", 2}, {"Seguros", 1.5}, {"Fletes", 0.5}, {"BaseImponible1", 100},
                   {"PorcentajeIVA1", 7}, {"ImporteIVA1", 7}, {"TotalFactura", 107}});
    // An entry that does not balance gets its difference on "Diferencias Cambio".
    Factura(5, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                   {"TotalFactura", 121.01}});
    ASSERT_EQ(Procesar(), 5);
    const QList<std::pair<int, QString>> esperados = {
        {1, "430001 148.83 0;706000 2 0;759100 0 5;700001 0 80;700002 0 40;477021 0 25.83"},
        {2, "430000 237.6 0;700000 0 200;477021 0 21;477521 0 5.2;477010 0 10;477510 0 1.4"},
        {3, "430001 106 0;700000 0 100;477021 0 21;473000 15 0"},
        {4, "430001 107 0;706100 3 0;706200 1 0;759200 0 2;759300 0 1.5;759400 0 0.5;700000 0 100;477021 0 7"},
        {5, "430001 121.01 0;700000 0 100;477021 0 21;668000 0 0.01"}};
    for (const auto& [asiento, lineas] : esperados)
        EXPECT_EQ(Apuntes(asiento), lineas) << "asiento " << asiento;
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM (SELECT NumeroAsiento FROM " + p + "APUNTE GROUP BY NumeroAsiento "
                    "HAVING ABS(SUM(ImporteDebe) - SUM(ImporteHaber)) > 0.001) x"),
              "0");
    EXPECT_TRUE(enlace->Avisos.join(' ').contains("IVA Ventas 1"));
    EXPECT_EQ(Filas("SELECT NumeroDocumento, NumeroAsiento, CodigoCuenta, Nombre, PeriodoImpositivo FROM " + p +
                    "EMITIDA ORDER BY NumeroDocumento"),
              "1,1,430001,,2026/03\n2,2,430000,Cliente 2,2026/03\n3,3,430001,,2026/03\n4,4,430001,,2026/03\n"
              "5,5,430001,,2026/03");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURA WHERE Contabilizada = 'SI'"), "5");
    EXPECT_EQ(enlace->DesdeNumeroAsiento, 1);
    EXPECT_EQ(enlace->HastaNumeroAsiento, 5);
    // The balances of company 2 are the sums of its lines.
    EXPECT_EQ(Filas("SELECT SaldoD3, SaldoH3 FROM " + p + "SALDO WHERE CodigoCuenta = '477021'"), "0,95.83");
}

// The date of each invoice's last operation in its VAT book row is the sales engine's: the end of
// a whole month's billing period, else its latest delivery note, else (none) the invoice's date;
// the run reads the notes' dates once for its selection instead of asking for each invoice's.
TEST_P(ContabilizacionVentas, FechaDeOperacionComoLaDelMotorDeVentas)
{
    Albaran(10, 1, "2026-02-03");
    Albaran(11, 1, "2026-02-20");
    LineaAlbaran(10, 1, 100, 21, "A", 1);
    LineaAlbaran(11, 1, 100, 21, "A", 1);
    Albaran(12, 1, "2026-02-25");
    LineaAlbaran(12, 1, 100, 21, "A", 2);
    const QVariantMap importes{{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21},
                               {"ImporteIVA1", 21}, {"TotalFactura", 121}};
    Factura(1, 1, importes);
    QVariantMap mes = importes;
    mes.insert("FechaInicioPeriodo", "2026-02-01");
    mes.insert("FechaFinalPeriodo", "2026-02-28");
    Factura(2, 1, mes);
    Factura(3, 1, importes); // no notes, no period
    QStringList delMotor;
    for (int n = 1; n <= 3; ++n)
        delMotor << facturacion->FechaUltimaOperacion(n, {}).date().toString(Qt::ISODate);
    EXPECT_EQ(delMotor.join(','), "2026-02-20,2026-02-28,1899-12-30");
    ASSERT_EQ(Procesar(), 3);
    QStringList emitidas;
    for (int n = 1; n <= 3; ++n)
        emitidas << SqlDateTimeArgument(Leer("SELECT FechaOperacion FROM " + p + "EMITIDA WHERE NumeroDocumento = ?",
                                             {n}))
                        .date()
                        .toString(Qt::ISODate);
    EXPECT_EQ(emitidas.join(','), "2026-02-20,2026-02-28,2026-03-10");

    // An entry dated by the operation: the end of its invoice's period.
    Factura(4, 1, mes);
    opciones.DesdeFactura = opciones.HastaFactura = 4;
    opciones.FechaDelAsiento = "Fecha Operacion";
    const int antes = Leer("SELECT MAX(Numero) FROM " + p + "ASIENTO").toInt();
    ASSERT_EQ(Procesar(), 1);
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT Fecha FROM " + p + "ASIENTO WHERE Numero > ?", {antes})).date(),
              QDate(2026, 2, 28));
}

// A delivery note of an "IVA Incluido" series brings its lines without their VAT: 121 at 21 %
// is 100 of sales; a line of another series counts as it stands.
TEST_P(ContabilizacionVentas, IVAIncluidoEnElDesglose)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (7, 4, 'IVA Incluido')");
    Articulo("B");
    Ejecutar("UPDATE ARTICULO SET CuentaVentas = '700002' WHERE Codigo = 'B'");
    Albaran(7012);
    Albaran(12);
    LineaAlbaran(7012, 1, 121, 21, "A", 6);
    LineaAlbaran(12, 1, 50, 21, "B", 6);
    Factura(6, 1, {{"ImporteBruto", 150}, {"BaseImponible1", 150}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 31.5},
                   {"TotalFactura", 181.5}});
    ASSERT_EQ(Procesar(), 1);
    // Lines in delivery-note order: note 12 first.
    EXPECT_EQ(enlace->ListaCuentasDesglose, QStringList({"700002", "700000"}));
    EXPECT_EQ(Apuntes(1), "430001 181.5 0;700002 0 50;700000 0 100;477021 0 31.5");
}

TEST_P(ContabilizacionVentas, LibroIVAConTicketsYTicketBAI)
{
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, TipoFuncion) VALUES ('430001', 'Tickets', 'Tickets')");
    Albaran(31);
    Albaran(35);
    LineaAlbaran(31, 1, 50, 21, "A", 1);
    LineaAlbaran(35, 1, 50, 21, "A", 1);
    Ejecutar("UPDATE LALBARAN SET Descripcion = 'Pieza'");
    FacturaDosCuentas();
    const QByteArray registro("<TicketBAI>\x01\x02\xff</TicketBAI>", 24);
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Objeto, Nombre) VALUES ('FACTURA', '1', "
             "'TBAI', ?, 'tbai.xml')",
             {registro});
    enlace->CopiarTicketBAIActivo = true;
    ASSERT_EQ(Procesar(), 1);
    EXPECT_EQ(Filas("SELECT NumeroTicketInicial, NumeroTicketFinal, SituacionSII, IvaCaja, DescripcionOperacion FROM " +
                    p + "EMITIDA"),
              "31,35,Pendiente,NO,Pieza, Pieza");
    EXPECT_EQ(Filas("SELECT NombreTabla, ClaveTabla, Nombre FROM " + p + "BLOBTAB"), "EMITIDA,2026|1,tbai.xml");
    EXPECT_EQ(Leer("SELECT Objeto FROM " + p + "BLOBTAB").toByteArray(), registro);
}

TEST_P(ContabilizacionVentas, SustitucionAnulaLosAsientosSustituidos)
{
    FacturaDosCuentas();
    ASSERT_EQ(Procesar(), 1);
    Factura(7, 1, {{"ImporteBruto", 50}, {"BaseImponible1", 50}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 10.5},
                   {"TotalFactura", 60.5}, {"TipoFacturaRectificativa", "Sustitucion"},
                   {"NumeroFacturaRectificada", "1,,2026/99"}});
    opciones.NumeroAsientoInicial = 2;
    ASSERT_EQ(Procesar(), 1);
    EXPECT_EQ(Apuntes(2), "430001 -148.83 0;706000 -2 0;759100 0 -5;700000 0 -120;477021 0 -25.83");
    EXPECT_EQ(Apuntes(3), "430001 60.5 0;700000 0 50;477021 0 10.5");
    EXPECT_EQ(enlace->DesdeNumeroAsiento, 2);
    EXPECT_EQ(enlace->HastaNumeroAsiento, 3);
    // Posting an invoice again fails at its VAT book row and leaves nothing.
    const QString antes = Libros();
    opciones.Reenlace = true;
    opciones.DesdeFactura = opciones.HastaFactura = 1;
    EXPECT_EQ(Procesar(), 0);
    EXPECT_EQ(Libros(), antes);
    EXPECT_TRUE(MensajeMostrado("¡Imposible grabar el Número de Factura 1!"));
}

// A fault at each step of one invoice leaves nothing in either company, and the invoice posts
// once the fault is gone.
TEST_P(ContabilizacionVentas, UnFalloNoDejaNadaEnNingunaEmpresa)
{
    FacturaDosCuentas();
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Objeto) VALUES ('FACTURA', '1', 'TBAI', ?)",
             {QByteArray("x")});
    enlace->CopiarTicketBAIActivo = true;
    const QString vacio = Libros();
    ASSERT_EQ(vacio, "0/0/0/0/0/0");
    const QList<std::pair<QString, QString>> averias = {
        {"EMITIDA", "INSERT"}, {"BLOBTAB", "INSERT"}, {"APUNTE", "INSERT"}, {"FACTURA", "UPDATE"}};
    for (const auto& [tabla, evento] : averias) {
        if (tabla == "FACTURA")
            Averia(tabla, evento);
        else
            AveriaContable(tabla, evento);
        EXPECT_EQ(Procesar(), 0) << qPrintable(tabla);
        EXPECT_EQ(Libros(), vacio) << qPrintable(tabla);
        EXPECT_FALSE(sesion->Database->InTransaction());
        if (tabla == "FACTURA")
            QuitarAveria(tabla, evento);
        else
            QuitarAveriaContable(tabla, evento);
    }
    EXPECT_EQ(Procesar(), 1);
    EXPECT_EQ(Libros(), "1/5/1/1/5/1");
}

// A write that fails in the middle of a run (here the VAT book row of the second of three
// invoices) is told to the user with the invoice's number; the run goes on, the count it
// returns leaves the failed invoice out, and its entry number goes to the next invoice.
TEST_P(ContabilizacionVentas, UnaFacturaFallidaSeAvisaYLasDemasSeContabilizan)
{
    for (int n = 1; n <= 3; ++n)
        Factura(n, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21},
                       {"ImporteIVA1", 21}, {"TotalFactura", 121}});
    AveriaContable("EMITIDA", "INSERT", "NEW.NumeroDocumento = 2");
    EXPECT_EQ(Procesar(), 2);
    EXPECT_TRUE(MensajeMostrado(kTransaccionIncompleta + " (N.Factura 2)"));
    EXPECT_FALSE(MensajeMostrado("(N.Factura 1)"));
    EXPECT_FALSE(MensajeMostrado("(N.Factura 3)"));
    EXPECT_EQ(Filas("SELECT NumeroFactura FROM FACTURA WHERE Contabilizada = 'SI' ORDER BY NumeroFactura"),
              "1\n3");
    EXPECT_EQ(Filas("SELECT NumeroDocumento, NumeroAsiento FROM " + p + "EMITIDA ORDER BY NumeroDocumento"),
              "1,1\n3,2");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "APUNTE WHERE NumeroAsiento > 2"), "0");
    EXPECT_EQ(enlace->HastaNumeroAsiento, 2);
    EXPECT_FALSE(sesion->Database->InTransaction());
    QuitarAveriaContable("EMITIDA", "INSERT");
    // The invoice left out posts on the next run.
    EXPECT_EQ(Procesar(), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURA WHERE Contabilizada = 'SI'"), "3");
}

TEST_P(ContabilizacionVentas, FechaRechazadaEnsayoYDerechos)
{
    FacturaDosCuentas();
    Factura(2, 1, {{"ImporteBruto", 10}, {"TotalFactura", 10}}, "2025-12-31");
    opciones.DesdeFecha = QDate(2025, 12, 1);
    // The dry run lists inside its transaction and keeps nothing.
    opciones.SoloListar = true;
    QString listado;
    EXPECT_EQ(enlace->ProcesarFacturas(opciones, [&] { listado = Libros(); }), 1);
    EXPECT_EQ(listado, "1/5/1/0/5/0");
    EXPECT_EQ(Libros(), "0/0/0/0/0/0");
    // The invoice of another exercise is refused by the calendar; the other one posts.
    opciones.SoloListar = false;
    EXPECT_EQ(Procesar(), 1);
    EXPECT_EQ(Filas("SELECT NumeroFactura FROM FACTURA WHERE Contabilizada = 'SI'"), "1");
    // A user without rights on company 2 is refused before anything is read or written.
    ASSERT_TRUE(General().Execute("UPDATE USUARIO SET Empresas = '1' WHERE Codigo = 'CONTA'").ok);
    opciones.Reenlace = true;
    EXPECT_EQ(Procesar(), -1);
    EXPECT_TRUE(MensajeMostrado("¡Ud. no tiene acceso a esta empresa!"));
    EXPECT_EQ(Libros(), "1/5/1/0/5/1");
}

// Bills due more than a year after the invoice carry interest, posted as two lines of the
// negated amount: a debit to "Compensacion Clientes" and a credit to "Compensacion Ventas".
// Worked by hand, invoice 8 (10 March 2026, one bill of 1,210 due 10 September 2027, 549 days,
// legal rate 5 %): principal 1,210 / 1.05^(550/365) = 1,210 / 1.076289 = 1,124.23; 2026 runs
// 11 March to 31 December, 296 days: 1,124.23 x 1.05^(296/365) = 1,124.23 x 1.040360 = 1,169.60;
// 2027 takes the rest to 1,210: interest 45.37 + 40.40 = 85.77. Invoice 9 states a financing
// surcharge of 50, which is the interest posted. Invoice 10's bill falls due exactly 365 days
// after it: no interest.
TEST_P(ContabilizacionVentas, InteresesDeEfectosAMasDeUnAnio)
{
    for (const char* c : {"430900", "769000"})
        CuentaContable(QString::fromLatin1(c));
    Ejecutar("INSERT INTO " + p + "LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
             "(1, 20, 20, '430900'), (1, 21, 21, '769000')");
    ASSERT_TRUE(enlace->PrepararMascara(1));
    Ejecutar("INSERT INTO " + p + "INTERES (FechaInicioVigencia, PorcentajeInteres) VALUES (?, 3), (?, 5)",
             {InicioDia({2025, 1, 1}), InicioDia({2026, 1, 1})});
    const auto efecto = [&](int factura, const QDate& vence, double importe) {
        Ejecutar("INSERT INTO " + p + "COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaFactura, FechaVencimiento, "
                 "Importe) VALUES (2026, ?, 1, ?, ?, ?)",
                 {factura, InicioDia({2026, 3, 10}), InicioDia(vence), importe});
    };
    Factura(8, 1, {{"ImporteBruto", 1000}, {"BaseImponible1", 1000}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 210},
                   {"TotalFactura", 1210}});
    efecto(8, {2027, 9, 10}, 1210);
    Factura(9, 1, {{"ImporteBruto", 1000}, {"ImporteRgoFinanciacion", 50}, {"BaseImponible1", 1050},
                   {"PorcentajeIVA1", 21}, {"ImporteIVA1", 220.5}, {"TotalFactura", 1270.5}});
    efecto(9, {2027, 3, 11}, 1270.5);
    Factura(10, 1, {{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21}, {"ImporteIVA1", 21},
                    {"TotalFactura", 121}});
    efecto(10, {2027, 3, 10}, 121);
    ASSERT_EQ(Procesar(), 3);
    const QList<std::pair<int, QString>> esperados = {
        {1, "430001 1210 0;700000 0 1000;477021 0 210;430900 -85.77 0;769000 0 -85.77"},
        {2, "430001 1270.5 0;759000 0 50;700000 0 1000;477021 0 220.5;430900 -50 0;769000 0 -50"},
        {3, "430001 121 0;700000 0 100;477021 0 21"}};
    for (const auto& [asiento, lineas] : esperados)
        EXPECT_EQ(Apuntes(asiento), lineas) << "asiento " << asiento;
    // The interest lines name each other as counterpart.
    EXPECT_EQ(Filas("SELECT CodigoCuenta, CodigoContrapartida, CodigoConcepto FROM " + p +
                    "APUNTE WHERE NumeroAsiento = 1 AND CodigoCuenta IN ('430900', '769000') ORDER BY NumeroApunte"),
              "430900,769000,20\n769000,430900,21");
}

// The customer's name is every line's remark, and a remark holds 30 characters: a business name
// of 100, or a name of 40 when there is none, posts with its first 30 on each line.
TEST_P(ContabilizacionVentas, NombreLargoDelClienteCortadoEnLasObservaciones)
{
    const QString razon = QString("Razon Social Larga-").repeated(6).left(100);
    const QString nombre = QString("NombreComercial-").repeated(3).left(40);
    const struct {
        int factura;
        QVariantMap nombres;
        QString observaciones;
    } casos[] = {{11, {{"RazonSocial", razon}, {"Nombre", nombre}}, razon.left(30)},
                 {12, {{"RazonSocial", ""}, {"Nombre", nombre}}, nombre.left(30)}};
    for (const auto& c : casos) {
        QVariantMap columnas{{"ImporteBruto", 100}, {"BaseImponible1", 100}, {"PorcentajeIVA1", 21},
                             {"ImporteIVA1", 21}, {"TotalFactura", 121}};
        columnas.insert(c.nombres);
        Factura(c.factura, 1, columnas);
    }
    ASSERT_EQ(Procesar(), 2);
    for (const auto& c : casos) {
        const QString linea = c.observaciones + "\n";
        EXPECT_EQ(Filas("SELECT Observaciones FROM " + p + "APUNTE WHERE NumeroDocumento = ? ORDER BY NumeroApunte",
                        {QString::number(c.factura)}),
                  linea.repeated(3).chopped(1))
            << "factura " << c.factura;
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURA WHERE Contabilizada = 'SI'"), "2");
}

INSTANTIATE_FOR_ENGINES(ContabilizacionVentas);

} // namespace

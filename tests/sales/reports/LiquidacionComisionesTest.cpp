// The agents' commission settlement listings on both engines: the rows per invoice, delivery
// note or collected bill with the scales, and the settlement that marks the listed bills.
#include "ListadosVentasFixture.h"

#include "sales/reports/LiquidacionComisiones.h"

class LiquidacionComisiones : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACONT", "BCOMIS"})
            Tabla(QString::fromLatin1(t));
        modulo->PorcentajeIVA[1] = 21;
        modulo->PorcentajeIVA[2] = 10;
        Ejecutar(
            "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente Uno'), (2, 'Cliente Dos')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, Retencion, TipoIVA, CodigoMoneda) VALUES "
                 "(1, 'Ana', 15, 1, 1), (2, 'Bea', 0, 2, 1)");
    }

    // Invoice `numero` of agent and customer, with total `total`, invoicing delivery note
    // numero * 10 (of that date) whose lines are {amount, commission, kind}.
    void FacturaComision(int numero, int agente,
                         const QList<std::tuple<double, double, QString>>& lineas, double total = 0,
                         int cliente = 1, const QString& fecha = "2026-03-10")
    {
        const int albaran = numero * 10;
        Albaran(albaran, cliente, fecha);
        Ejecutar("UPDATE ALBARAN SET CodigoAgente = ? WHERE NumeroAlbaran = ?", {agente, albaran});
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoAgente, Cambio, "
                 "CodigoMoneda, "
                 "TotalFactura) VALUES (?, ?, ?, ?, 1, 1, ?)",
                 {numero, fecha, cliente, agente, total});
        int n = 0;
        for (const auto& [importe, comision, tipo] : lineas) {
            LineaAlbaran(albaran, ++n, importe, 21, "A", numero);
            Ejecutar("UPDATE LALBARAN SET Comision = ?, TipoComision = ?, Cantidad = 2 WHERE "
                     "NumeroAlbaran = ? AND "
                     "Linea = ?",
                     {comision, tipo, albaran, n});
        }
    }

    void Efecto(int ejercicio, int factura, int orden, double importe, const QString& situacion,
                const QString& vencimiento = "2026-04-10", const QVariant& liquidado = {})
    {
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion, "
                 "FechaVencimiento, "
                 "FechaLiquidacionComision) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {ejercicio, factura, orden, importe, situacion, vencimiento, liquidado});
    }

    static TSeleccionComisiones Seleccion()
    {
        TSeleccionComisiones s;
        s.DesdeFecha = s.DesdeFechaOperacion = QDate(2026, 1, 1);
        s.HastaFecha = s.HastaFechaOperacion = QDate(2026, 12, 31);
        return s;
    }

    static TSeleccionComisionesEfectos SeleccionEfectos()
    {
        TSeleccionComisionesEfectos s;
        s.DesdeFechaFactura = s.DesdeFechaOperacion = s.DesdeFechaVto = QDate(2026, 1, 1);
        s.HastaFechaFactura = s.HastaFechaOperacion = s.HastaFechaVto = QDate(2026, 12, 31);
        return s;
    }

    // "agent number kind value base commission withholding VAT net [customer]" per row; the
    // customer's name only where given.
    static QStringList Texto(const QVector<TLineaComision>& Lineas)
    {
        QStringList r;
        for (const TLineaComision& l : Lineas)
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                     .arg(l.CodigoAgente)
                     .arg(l.Numero)
                     .arg(l.TextoTipoComision, l.Comision.Texto(), l.Importe.Texto(),
                          l.ImporteComision.Texto(), l.ImporteRetencion.Texto(),
                          l.ImporteIVA.Texto(), l.ImporteLiquido.Texto())
                     .arg(l.NombreCliente)
                     .trimmed();
        return r;
    }

    QStringList Facturas(const TSeleccionComisiones& s, TLiquidacion<TLineaComision>* r = nullptr)
    {
        TLiquidacion<TLineaComision> propio;
        TLiquidacion<TLineaComision>& l = r ? *r : propio;
        QString error;
        EXPECT_TRUE(LiquidacionComisionesFacturas(*facturacion, s, l, error)) << qPrintable(error);
        return Texto(l.Lineas);
    }

    QStringList Albaranes(const TSeleccionComisiones& s)
    {
        TLiquidacion<TLineaComision> l;
        QString error;
        EXPECT_TRUE(LiquidacionComisionesAlbaranes(*facturacion, s, l, error)) << qPrintable(error);
        return Texto(l.Lineas);
    }

    // "agent invoice bill amount % commission withholding VAT net" per row.
    QStringList Efectos(const TSeleccionComisionesEfectos& s,
                        TLiquidacion<TLineaComisionEfecto>* r = nullptr)
    {
        TLiquidacion<TLineaComisionEfecto> propio;
        TLiquidacion<TLineaComisionEfecto>& l = r ? *r : propio;
        QString error;
        EXPECT_TRUE(LiquidacionComisionesEfectos(*facturacion, s, l, error)) << qPrintable(error);
        QStringList t;
        for (const TLineaComisionEfecto& e : l.Lineas)
            t << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(e.CodigoAgente)
                     .arg(e.NumeroFactura)
                     .arg(e.NumeroEfecto)
                     .arg(e.Importe.Texto(), e.ConComision ? e.Comision.Texto() : QString("-"),
                          e.ImporteComision.Texto(), e.ImporteRetencion.Texto(),
                          e.ImporteIVA.Texto(), e.ImporteLiquido.Texto());
        return t;
    }

    // Each row's last operation date is the one the server's own function answers.
    void FechasComoElServidor(const QVector<TLineaComision>& Lineas)
    {
        for (const TLineaComision& l : Lineas)
            EXPECT_EQ(l.FechaOperacion,
                      SqlDateTimeArgument(facturacion->Conexion()
                                              .Execute("SELECT dbo.fnTelvan_FechaUltimaOperacion(?, "
                                                       "default)",
                                                       {l.Numero})
                                              .rows.value(0)
                                              .value(0)))
                << l.Numero;
    }

    QString Liquidaciones()
    {
        return Filas("SELECT NumeroEfecto, NumeroOrden, FechaLiquidacionComision FROM COBRO ORDER "
                     "BY NumeroEfecto, "
                     "NumeroOrden");
    }
};

TEST_P(LiquidacionComisiones, FacturasPorGruposDeComision)
{
    FacturaComision(1, 1,
                    {{300, 3, "Porcentaje"},
                     {200, 3, "Porcentaje"},
                     {1000, 5, "Porcentaje"},
                     {80, 1.5, "Importe por Cantidad"},
                     {90, 0, "Porcentaje"}});
    // Agent 2 has VAT type 2 (10 %) and no withholding.
    FacturaComision(2, 2, {{100, 10, "Importe Fijo"}}, 0, 2);
    TLiquidacion<TLineaComision> r;
    EXPECT_EQ(Facturas(Seleccion(), &r), QStringList({"1 1 IxC 1,5 2 3 0,45 0,63 3,18 Cliente Uno",
                                                      "1 1 % 3 500 15 2,25 3,15 15,9 Cliente Uno",
                                                      "1 1 % 5 1000 50 7,5 10,5 53 Cliente Uno",
                                                      "2 2 IF 10 100 10 0 1 11 Cliente Dos"}));
    // The quantity is shown, but the Importe totals leave it out.
    EXPECT_EQ(r.Lineas[0].ImporteTotal, TImporte());
    EXPECT_EQ(r.Lineas[1].ImporteTotal, TImporte(500));
    EXPECT_EQ(r.Lineas[0].NombreAgente, "Ana");
    EXPECT_TRUE(r.Efectos.isEmpty()); // nothing to mark unless asked

    // A zero-commission line only on request, with its base and zero amounts.
    TSeleccionComisiones s = Seleccion();
    s.IncluirLineasSinComision = true;
    EXPECT_TRUE(Facturas(s).contains("1 1 % 0 90 0 0 0 0 Cliente Uno"));
    // Ranges: agent 2 alone; an empty selection lists nothing.
    s = Seleccion();
    s.DesdeAgente = 2;
    EXPECT_EQ(Facturas(s).size(), 1);
    s.DesdeFecha = QDate(2027, 1, 1);
    EXPECT_TRUE(Facturas(s).isEmpty());
}

TEST_P(LiquidacionComisiones, TreintaYUnGruposTodosListados)
{
    QList<std::tuple<double, double, QString>> lineas;
    for (int i = 1; i <= 31; ++i)
        lineas << std::tuple<double, double, QString>{100, double(i), "Porcentaje"};
    FacturaComision(1, 1, lineas);
    const QStringList filas = Facturas(Seleccion());
    ASSERT_EQ(filas.size(), 31);
    // In the order of the commission as a number, not as text.
    EXPECT_TRUE(filas[1].startsWith("1 1 % 2 100")) << qPrintable(filas[1]);
    EXPECT_TRUE(filas[30].startsWith("1 1 % 31 100 31")) << qPrintable(filas[30]);
}

TEST_P(LiquidacionComisiones, ControlDeCobros)
{
    struct Caso {
        const char* nombre;
        bool efectos, facturas, noContabilizados;
        QList<std::tuple<int, double, QString, QVariant>> cobros; // order, amount, state, settled
        QStringList esperado;
    };
    const QString liquidado = "2026-04-01";
    const QList<Caso> casos = {
        {"cobrado en parte",
         true,
         false,
         false,
         {{1, 605, "Contabilizado", {}}},
         {"1 1 % 5 500 25 3,75 5,25 26,5 Cliente Uno"}},
        {"ya liquidado", true, false, false, {{1, 605, "Contabilizado", liquidado}}, {}},
        {"remesable sin pedirlo", true, false, false, {{1, 605, "Remesable", {}}}, {}},
        {"remesable pedido",
         true,
         false,
         true,
         {{1, 605, "Remesable", {}}},
         {"1 1 % 5 500 25 3,75 5,25 26,5 Cliente Uno"}},
        {"facturas sin efectos",
         false,
         true,
         false,
         {},
         {"1 1 % 5 1000 50 7,5 10,5 53 Cliente Uno"}},
        {"facturas con impagado", false, true, false, {{1, 605, "Impagado", {}}}, {}},
        {"facturas con liquidado", false, true, false, {{1, 605, "Contabilizado", liquidado}}, {}},
    };
    for (const Caso& c : casos) {
        Ejecutar("DELETE FROM COBRO");
        Ejecutar("DELETE FROM FACTURA");
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
        FacturaComision(1, 1, {{1000, 5, "Porcentaje"}}, 1210);
        for (const auto& [orden, importe, situacion, fecha] : c.cobros)
            Efecto(2026, 1, orden, importe, situacion, "2026-04-10", fecha);
        TSeleccionComisiones s = Seleccion();
        s.ControlEfectosCobrados = c.efectos;
        s.ControlFacturasCobradas = c.facturas;
        s.IncluirEfectosNoContabilizados = c.noContabilizados;
        EXPECT_EQ(Facturas(s), c.esperado) << c.nombre;
    }
}

TEST_P(LiquidacionComisiones, LiquidacionMarcaUnaVezEnUnaTransaccion)
{
    FacturaComision(1, 1, {{1000, 5, "Porcentaje"}}, 1210);
    Efecto(2026, 1, 1, 300, "Contabilizado");
    Efecto(2026, 1, 2, 300, "Remesable");
    Efecto(2026, 1, 3, 300, "Contabilizado", "2026-04-10", "2026-02-01");
    Efecto(2026, 1, 4, 310, "Contabilizado");
    TSeleccionComisiones s = Seleccion();
    s.MarcarEfectosLiquidados = true;
    TLiquidacion<TLineaComision> r;
    Facturas(s, &r);
    // Gathering writes nothing; the Remesable bill only with the non-posted states.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COBRO WHERE FechaLiquidacionComision IS NOT NULL").toInt(),
              1);
    ASSERT_EQ(r.Efectos.size(), 2);
    s.IncluirEfectosNoContabilizados = true;
    Facturas(s, &r);
    ASSERT_EQ(r.Efectos.size(), 3);

    // A fault at the third mark: no mark stands, and it is told.
    if (GetParam() == TSqlEngine::PostgreSQL) {
        ASSERT_TRUE(
            Empresa()
                .ExecuteNative(
                    "CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                    "'rechazado'; END $$ LANGUAGE plpgsql")
                .ok);
        ASSERT_TRUE(
            Empresa()
                .ExecuteNative("CREATE TRIGGER rechazar BEFORE UPDATE ON cobro FOR EACH ROW WHEN "
                               "(NEW.numeroorden = 4) EXECUTE FUNCTION rechazar()")
                .ok);
    } else {
        Ejecutar(
            "CREATE TRIGGER rechazar BEFORE UPDATE ON COBRO WHEN NEW.NumeroOrden = 4 BEGIN SELECT "
            "RAISE(ABORT, 'rechazado'); END");
    }
    QString error;
    int marcados = -1;
    EXPECT_FALSE(
        MarcarEfectosLiquidados(*facturacion, r.Efectos, QDate(2026, 5, 2), error, &marcados));
    EXPECT_TRUE(error.contains("rechazado")) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COBRO WHERE FechaLiquidacionComision IS NOT NULL").toInt(),
              1);
    if (GetParam() == TSqlEngine::PostgreSQL)
        ASSERT_TRUE(Empresa().ExecuteNative("DROP TRIGGER rechazar ON cobro").ok);
    else
        Ejecutar("DROP TRIGGER rechazar");

    // Marked once with today's date; an earlier settlement keeps its date; a second run finds
    // nothing more to mark.
    ASSERT_TRUE(
        MarcarEfectosLiquidados(*facturacion, r.Efectos, QDate(2026, 5, 2), error, &marcados))
        << qPrintable(error);
    EXPECT_EQ(marcados, 3);
    EXPECT_EQ(Liquidaciones(), "1,1,2026-05-02\n1,2,2026-05-02\n1,3,2026-02-01\n1,4,2026-05-02");
    ASSERT_TRUE(
        MarcarEfectosLiquidados(*facturacion, r.Efectos, QDate(2026, 6, 1), error, &marcados));
    EXPECT_EQ(marcados, 0);
    s.ControlEfectosCobrados = true;
    EXPECT_TRUE(Facturas(s).isEmpty());
}

TEST_P(LiquidacionComisiones, EjercicioDeLaFechaDeFactura)
{
    // The exercise starts in July: an invoice of March 2025 keeps its bills in exercise 2024.
    Ejecutar("INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 7)");
    FacturaComision(1, 1, {{1000, 5, "Porcentaje"}}, 1210, 1, "2025-03-10");
    Efecto(2024, 1, 1, 605, "Contabilizado");
    Efecto(2025, 1, 1, 605, "Contabilizado"); // another invoice 1 of the next exercise
    TSeleccionComisiones s = Seleccion();
    s.DesdeFecha = s.DesdeFechaOperacion = QDate(2025, 1, 1);
    s.ControlEfectosCobrados = s.MarcarEfectosLiquidados = true;
    TLiquidacion<TLineaComision> r;
    EXPECT_EQ(Facturas(s, &r), QStringList({"1 1 % 5 500 25 3,75 5,25 26,5 Cliente Uno"}));
    ASSERT_EQ(r.Efectos.size(), 1);
    EXPECT_EQ(r.Efectos[0].Ejercicio, 2024);
}

TEST_P(LiquidacionComisiones, Albaranes)
{
    FacturaComision(1, 1, {{100, 2, "Porcentaje"}, {200, 4, "Porcentaje"}});
    FacturaComision(2, 1, {{100, 0, "Porcentaje"}}); // all zero: absent
    FacturaComision(3, 2, {{50, 10, "Importe Fijo"}, {60, 10, "Importe Fijo"}}, 0,
                    9);                              // customer 9 missing
    FacturaComision(4, 0, {{100, 5, "Porcentaje"}}); // no agent: never
    Ejecutar("UPDATE ALBARAN SET CodigoAgente = 0 WHERE NumeroAlbaran = 40");
    TSeleccionComisiones s = Seleccion();
    EXPECT_EQ(Albaranes(s), QStringList({"1 10 % 2 100 2 0,3 0,42 2,12 Cliente Uno",
                                         "1 10 % 4 200 8 1,2 1,68 8,48 Cliente Uno",
                                         "2 30 IF 10 110 20 0 2 22"}));
    // Commercial 10 % then special 5 %, each rounded: 200 -> 180 -> 171.
    Ejecutar("UPDATE ALBARAN SET DtoComercial = 10, DtoEspecial = 5 WHERE NumeroAlbaran = 10");
    s.AplicarDtos = true;
    s.HastaAgente = 1;
    EXPECT_EQ(Albaranes(s), QStringList({"1 10 % 2 85,5 1,71 0,26 0,36 1,81 Cliente Uno",
                                         "1 10 % 4 171 6,84 1,03 1,44 7,25 Cliente Uno"}));
}

TEST_P(LiquidacionComisiones, EfectosConBaremos)
{
    Ejecutar("INSERT INTO BCOMIS (NumeroBaremo, DesdeImporte, HastaImporte, Comision) VALUES "
             "(2, 10000.01, 50000, 3), (1, 0, 10000, 2)");
    FacturaComision(1, 1, {{10000, 0, ""}});
    Efecto(2026, 1, 1, 11500, "Contabilizado");
    Efecto(2026, 1, 2, 500, "Contabilizado");
    Efecto(2026, 1, 3, 700, "Impagado");
    Efecto(2026, 1, 4, 900, "Contabilizado", "2027-02-01"); // due outside the range
    Efecto(2026, 1, 5, 800, "Contabilizado", "2026-04-10", "2026-02-01");
    TSeleccionComisionesEfectos s = SeleccionEfectos();
    TLiquidacion<TLineaComisionEfecto> r;
    // 12,000 collected: 3 % on every bill.
    EXPECT_EQ(Efectos(s, &r), QStringList({"1 1 1 11500 3 345 51,75 72,45 365,7",
                                           "1 1 2 500 3 15 2,25 3,15 15,9"}));
    // With the non-posted states a Remesable bill counts; Impagado never.
    Efecto(2026, 1, 6, 40000, "Remesable");
    s.IncluirEfectosNoContabilizados = true;
    EXPECT_EQ(Efectos(s).size(), 3);
    // 52,000: no scale matches; empty percentage and zeros.
    EXPECT_TRUE(Efectos(s).contains("1 1 6 40000 - 0 0 0 0"));
    // Without the control every bill of the due range is listed, whatever its state.
    s.ControlEfectosCobrados = false;
    s.IncluirEfectosNoContabilizados = false;
    EXPECT_EQ(Efectos(s, &r).size(), 5);
    EXPECT_EQ(r.Efectos.size(), 5);
}

TEST_P(LiquidacionComisiones, EfectosEnLaMonedaDelAgenteYSuIVA)
{
    Ejecutar("INSERT INTO BCOMIS (NumeroBaremo, DesdeImporte, HastaImporte, Comision) VALUES (1, "
             "0, 1000, 10), "
             "(2, 1000.01, 5000, 20)");
    FacturaComision(1, 1, {{1000, 0, ""}});
    Ejecutar("UPDATE FACTURA SET Cambio = 1.1 WHERE NumeroFactura = 1");
    Efecto(2026, 1, 1, 1000, "Contabilizado");
    // 1,000 at 1.1 is 1,100 in the agent's euros: the scale of 1,100 (20 %).
    EXPECT_EQ(Efectos(SeleccionEfectos()), QStringList({"1 1 1 1100 20 220 33 46,2 233,2"}));
    // A VAT type out of 0-5: no VAT, told.
    Ejecutar("UPDATE AGENTE SET TipoIVA = 9 WHERE Codigo = 1");
    TLiquidacion<TLineaComisionEfecto> r;
    EXPECT_EQ(Efectos(SeleccionEfectos(), &r), QStringList({"1 1 1 1100 20 220 33 0 187"}));
    ASSERT_EQ(r.Avisos.size(), 1);
    EXPECT_TRUE(r.Avisos[0].contains("agente 1")) << qPrintable(r.Avisos[0]);
}

INSTANTIATE_FOR_ENGINES(LiquidacionComisiones);

// The last operation date is worked out for a window of invoices at once with the server
// function's rule: a whole calendar month's period gives its end, else the latest date of the
// invoice's delivery notes; the range takes the upper day whole, and both listings keep it.
TEST_P(LiquidacionComisiones, FechaUltimaOperacionPorVentana)
{
    // 1: notes of December 2025 but a period of February 2026; 2: its notes end in December
    // 2025; 3: a second note on the evening of 31 December 2026; 4: a period that is not one
    // month, notes of March.
    FacturaComision(1, 1, {{100, 5, "Porcentaje"}}, 121, 1, "2025-12-15");
    FacturaComision(2, 1, {{100, 5, "Porcentaje"}}, 121, 1, "2025-12-20");
    FacturaComision(3, 1, {{100, 5, "Porcentaje"}}, 121);
    FacturaComision(4, 1, {{100, 5, "Porcentaje"}}, 121);
    Albaran(31, 1, "2026-12-31 18:30:00");
    LineaAlbaran(31, 1, 100, 21, "A", 3);
    Ejecutar("UPDATE FACTURA SET Fecha = '2026-03-10 00:00:00', FechaInicioPeriodo = ?, "
             "FechaFinalPeriodo = ? WHERE NumeroFactura IN (1, 2)",
             {"2026-02-01 00:00:00", "2026-02-28 00:00:00"});
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = NULL, FechaFinalPeriodo = NULL WHERE "
             "NumeroFactura = 2");
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = ?, FechaFinalPeriodo = ? WHERE "
             "NumeroFactura = 4",
             {"2026-02-02 00:00:00", "2026-03-01 00:00:00"});
    TLiquidacion<TLineaComision> r;
    EXPECT_EQ(Facturas(Seleccion(), &r), (QStringList{"1 1 % 5 100 5 0,75 1,05 5,3 Cliente Uno",
                                                      "1 3 % 5 100 5 0,75 1,05 5,3 Cliente Uno",
                                                      "1 4 % 5 100 5 0,75 1,05 5,3 Cliente Uno"}));
    // Each date as the server's own function answers it.
    FechasComoElServidor(r.Lineas);
    ASSERT_EQ(r.Lineas.size(), 3);
    EXPECT_EQ(r.Lineas[0].FechaOperacion, QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    EXPECT_EQ(r.Lineas[1].FechaOperacion, QDateTime(QDate(2026, 12, 31), QTime(18, 30)));
    // Without a lower date the invoice of December's notes is listed too.
    TSeleccionComisiones abierta = Seleccion();
    abierta.DesdeFechaOperacion = {};
    EXPECT_EQ(Facturas(abierta).size(), 4);
    // The bills' listing keeps the same invoices (bills of 121, collected).
    for (int n = 1; n <= 4; ++n)
        Efecto(2026, n, 1, 121, "Contabilizado");
    QStringList efectos;
    for (const QString& e : Efectos(SeleccionEfectos()))
        efectos << e.section(' ', 1, 1);
    EXPECT_EQ(efectos, (QStringList{"1", "3", "4"}));
}

// An invoice's last operation date is the latest of its notes whatever their order and however
// many lines each has, and a note invoiced on two invoices counts for both.
TEST_P(LiquidacionComisiones, FechaUltimaOperacionDeVariasNotas)
{
    // 5: note 50 of June (two lines) and note 49 of 5 November at 14:00 (two lines, read
    // first); 6: note 60 of March and the third line of note 50, read right after invoice 5's
    // lines of that note.
    FacturaComision(5, 1, {{100, 5, "Porcentaje"}, {50, 5, "Porcentaje"}}, 181, 1, "2026-06-01");
    FacturaComision(6, 1, {{100, 5, "Porcentaje"}}, 121);
    Albaran(49, 1, "2026-11-05 14:00:00");
    LineaAlbaran(49, 1, 10, 21, "A", 5);
    LineaAlbaran(49, 2, 10, 21, "A", 5);
    LineaAlbaran(50, 3, 10, 21, "A", 6);
    TLiquidacion<TLineaComision> r;
    EXPECT_EQ(Facturas(Seleccion(), &r), (QStringList{"1 5 % 5 150 7,5 1,13 1,58 7,95 Cliente Uno",
                                                      "1 6 % 5 100 5 0,75 1,05 5,3 Cliente Uno"}));
    ASSERT_EQ(r.Lineas.size(), 2);
    EXPECT_EQ(r.Lineas[0].FechaOperacion, QDateTime(QDate(2026, 11, 5), QTime(14, 0)));
    EXPECT_EQ(r.Lineas[1].FechaOperacion, QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    FechasComoElServidor(r.Lineas);
    // An upper operation date before November leaves invoice 5 out.
    TSeleccionComisiones hastaOctubre = Seleccion();
    hastaOctubre.HastaFechaOperacion = QDate(2026, 10, 31);
    EXPECT_EQ(Facturas(hastaOctubre).size(), 1);
}

// The VAT summaries on both engines: issued invoices by origin and rate with the amounts of
// rectifications set apart, accrual and cash accounting, received invoices by kind of purchase
// with the deductible quota apart and the rounding correction, and an invoice totalling 0.
#include "accounting/ContabilidadFixture.h"

// Each test writes invoices, and where needed entries, receipts or payments, then calls a summary
// method that fills a work table named by the caller and reads that table back. The fixture
// creates the three work tables with the columns the methods write. Options travel as one text of
// Name=Value lines, and one of those values, Opciones, carries a nested list of its own. A call
// replaces what the work table held, so a test can run several calls over the same invoices and
// change only the options.
class ResumenIVA : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped or failed start has to
        // be caught before any table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("COBRO");
        Tabla("PAGO");
        QString importes;
        // Each column begins with its own comma, so the fragment can follow the fixed columns of
        // any of the three tables.
        for (const char* c : {"BaseImponible", "ImporteIVA", "ImporteRgo", "Cuota"})
            importes += QString(", ") + c + " FLOAT";
        QString modificaciones;
        // Three suffixes, the first one empty, by four names give the twelve columns for
        // rectifications, such as ModificacionBasesIVA and ModificacionCuotasREDifR2R3.
        for (const QString& s : {QString(), QString("R2R3"), QString("DifR2R3")})
            for (const char* c : {"ModificacionBasesIVA", "ModificacionCuotasIVA", "ModificacionBasesRE",
                                  "ModificacionCuotasRE"})
                modificaciones += ", " + QString(c) + s + " FLOAT";
        Ejecutar("CREATE TABLE TMPRESV (Origen VARCHAR(80), PorcentajeIVA VARCHAR(20), PorcentajeRgo VARCHAR(20)" +
                 importes + modificaciones + ")");
        Ejecutar("CREATE TABLE TMPRESV2 (Regimen VARCHAR(20), Origen VARCHAR(80), PorcentajeIVA VARCHAR(20), "
                 "PorcentajeRgo VARCHAR(20)" + importes + ")");
        // The purchase table keeps its rates as numbers, while the two sales tables keep them as
        // text, and it alone has a column for the quota that cannot be deducted.
        Ejecutar("CREATE TABLE TMPRESC (Regimen VARCHAR(20), Origen VARCHAR(80), PorcentajeIVA FLOAT, "
                 "PorcentajeRgo FLOAT" + importes + ", NoDeducible FLOAT)");
    }
    // An issued or received invoice of 2024 with its first two slots; `extra` sets more columns.
    void Factura(const QString& libro, int n, const QString& origen, double b1, double p1, double i1, double b2 = 0,
                 double p2 = 0, double i2 = 0, const QString& extra = {})
    {
        // The document number is also the day in March, so it must lie between 1 and 31. By
        // default an invoice is in currency 1 at rate 1, is no advance payment, does not use cash
        // accounting and has NumeroAsiento 0, which the summaries take as not yet posted.
        Ejecutar("INSERT INTO " + libro + " (Ejercicio, NumeroDocumento, Fecha, Origen, CodigoCuenta, CodigoMoneda, "
                 "Cambio, Anticipo, IvaCaja, NumeroAsiento, BaseImponible1, PorcentajeIVA1, ImporteIVA1, "
                 "BaseImponible2, PorcentajeIVA2, ImporteIVA2, BaseImponible3, PorcentajeIVA3, ImporteIVA3, "
                 "PorcentajeRgo1, PorcentajeRgo2, PorcentajeRgo3, ImporteRgo1, ImporteRgo2, ImporteRgo3) VALUES "
                 "(2024, ?, ?, ?, '430001', 1, 1, 'NO', 'NO', 0, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {n, QDateTime(QDate(2024, 3, n), QTime()), origen, b1, p1, i1, b2, p2, i2});
        // The row is found by number alone, so a number may be used only once in each book within
        // a test.
        if (!extra.isEmpty())
            Ejecutar("UPDATE " + libro + " SET " + extra + " WHERE NumeroDocumento = ?", {n});
    }
    void Compra(int n, const QString& origen, double base, double iva, const QString& bases)
    {
        // All twelve purchase bases are set to 0 first, so that no NULL enters the sums; `bases`
        // then fills those the case needs and may set other columns too, such as IvaCaja.
        Factura("RECIBIDA", n, origen, base, 21, iva, 0, 0, 0,
                "BaseInversiones1 = 0, BaseCompras1 = 0, BaseDeducible1 = 0, BaseNoDeducible1 = 0, "
                "BaseInversiones2 = 0, BaseCompras2 = 0, BaseDeducible2 = 0, BaseNoDeducible2 = 0, "
                "BaseInversiones3 = 0, BaseCompras3 = 0, BaseDeducible3 = 0, BaseNoDeducible3 = 0");
        if (!bases.isEmpty())
            Ejecutar("UPDATE RECIBIDA SET " + bases + " WHERE NumeroDocumento = ?", {n});
    }
    static QString Parametros(const QStringList& lineas) { return lineas.join("\r\n"); }
};

TEST_P(ResumenIVA, EmitidasPorOrigenYTipo)
{
    Factura("EMITIDA", 1, "Nacional", 100, 21, 21, 50, 10, 5);
    Factura("EMITIDA", 2, "Nacional", 200, 21, 42);
    // NBaseNoSujeta = 2 marks the second slot as not subject to VAT: its base of 30 goes to a row
    // of its own, while the first slot, 10 at 21 %, joins the ordinary ones.
    Factura("EMITIDA", 3, "Nacional", 10, 21, 2.1, 30, 0, 0, "NBaseNoSujeta = 2");
    // The exemption cause becomes part of the origin, so exempt invoices are grouped by cause.
    Factura("EMITIDA", 4, "Intracomunitario", 40, 0, 0, 0, 0, 0, "CausaExencion = 'E1'");
    // Left out by ListarAnticipos=NO; if it were counted, the base at 21 % would be 1310. Invoice
    // 6 is left out because its origin is not in the list.
    Factura("EMITIDA", 5, "Nacional", 1000, 21, 210, 0, 0, 0, "Anticipo = 'SI'");
    Factura("EMITIDA", 6, "Extracomunitario", 70, 0, 0);
    // A leftover row that must be gone after the call, which shows that the table is emptied
    // first.
    Ejecutar("INSERT INTO TMPRESV (Origen) VALUES ('de antes')");
    const QString parametros = Parametros({"OrigenDocumentos=Nacional,Intracomunitario,", "ListarSinContabilizar=SI",
                                           "ListarContabilizadas=SI", "ListarAnticipos=NO"});
    ASSERT_TRUE(conta->CalculaResumenIVAVentas("TMPRESV", parametros));
    // At 21 % the bases are 100 + 200 + 10 = 310 and the VAT 21 + 42 + 2.1 = 65.1. Slots with
    // neither base nor VAT must not produce a Nacional row at 0 %.
    EXPECT_EQ(Filas("SELECT Origen, PorcentajeIVA, PorcentajeRgo, BaseImponible, ImporteIVA, ImporteRgo, Cuota "
                    "FROM TMPRESV ORDER BY Origen, PorcentajeIVA"),
              "Intracomunitario - E1,0,0,40,0,0,0\n"
              "Nacional,10,0,50,5,0,5\n"
              "Nacional,21,0,310,65.1,0,65.1\n"
              "Nacional - No Sujeta,0,0,30,0,0,0");
    // Without posted invoices listed and without unposted ones: nothing; no origin: nothing.
    ASSERT_TRUE(conta->CalculaResumenIVAVentas("TMPRESV", Parametros({"OrigenDocumentos=Nacional,"})));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TMPRESV"), "0");
    ASSERT_TRUE(conta->CalculaResumenIVAVentas("TMPRESV", Parametros({"OrigenDocumentos=", "ListarSinContabilizar=SI"})));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TMPRESV"), "0");
    // A table name is never SQL.
    EXPECT_FALSE(conta->CalculaResumenIVAVentas("TMPRESV; DROP TABLE EMITIDA", parametros));
}

TEST_P(ResumenIVA, EmitidasContabilizadasYEnOtraMoneda)
{
    // The two entries date the posting of invoices 7 and 9 in May and June, while the invoices
    // themselves are from March. The posting range must therefore look at the entry and not at the
    // invoice.
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, 50, ?, 1, 'Normal'), "
             "(2024, 60, ?, 1, 'Normal')",
             {QDateTime(QDate(2024, 5, 10), QTime()), QDateTime(QDate(2024, 6, 10), QTime())});
    Factura("EMITIDA", 7, "Nacional", 100, 21, 21, 0, 0, 0, "NumeroAsiento = 50");
    Factura("EMITIDA", 9, "Nacional", 100, 21, 21, 0, 0, 0, "NumeroAsiento = 60");
    // Not posted and at an exchange rate of 2, so it adds 10 x 2 = 20 to the base and 2.1 x 2 =
    // 4.2 to the VAT.
    Factura("EMITIDA", 8, "Nacional", 10, 21, 2.1, 0, 0, 0, "Cambio = 2");
    // The posting range limits posted invoices only: with both kinds listed for May the base is
    // 100 + 20 = 120, and without a range 100 + 100 + 20 = 220. With EsModelo=SI both posted
    // invoices count, 200, although neither was posted in January 2025 and no listing option is
    // given; the unposted one stays out.
    const struct {
        QStringList parametros;
        const char* filas;
    } casos[] = {
        {{"ListarContabilizadas=SI", "DesdeFechaContable=01/05/2024", "HastaFechaContable=31/05/2024"},
         "Nacional,21,100,21"},
        {{"ListarContabilizadas=SI", "ListarSinContabilizar=SI", "DesdeFechaContable=01/05/2024",
          "HastaFechaContable=31/05/2024"},
         "Nacional,21,120,25.2"},
        {{"ListarContabilizadas=SI", "ListarSinContabilizar=SI"}, "Nacional,21,220,46.2"},
        {{"EsModelo=SI", "DesdeFechaContable=01/01/2025", "HastaFechaContable=31/01/2025"}, "Nacional,21,200,42"},
        {{"ListarContabilizadas=NO"}, ""},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(conta->CalculaResumenIVAVentas("TMPRESV", Parametros(QStringList{"OrigenDocumentos=Nacional,"} +
                                                                         c.parametros)));
        EXPECT_EQ(Filas("SELECT Origen, PorcentajeIVA, BaseImponible, ImporteIVA FROM TMPRESV"), c.filas)
            << qPrintable(c.parametros.join(' '));
    }
    // A date that cannot be read makes the call fail instead of being taken as no limit.
    EXPECT_FALSE(conta->CalculaResumenIVAVentas("TMPRESV", Parametros({"OrigenDocumentos=Nacional,",
                                                                        "DesdeFechaContable=32/13/2024"})));
}

TEST_P(ResumenIVA, EmitidasRectificativas)
{
    Factura("EMITIDA", 1, "Nacional", 100, 21, 21, 50, 10, 5);
    Factura("EMITIDA", 2, "Nacional", 200, 21, 42);
    // Replaces invoice 2 in full, so the base of 200 and VAT of 42 of that invoice must appear as
    // negative modifications.
    Factura("EMITIDA", 5, "Nacional", 120, 21, 25.2, 0, 0, 0,
            "TipoFacturaRectificativa = 'Sustitucion', ClaveTipoFactura = 'R1', NumeroFacturaRectificada = '2024/2'");
    // Replaces invoice 1, named here without a year. As R2 it goes to the R2R3 columns when the
    // option groups them, with the whole of invoice 1 over both rates: -(100 + 50) = -150 and -(21
    // + 5) = -26.
    Factura("EMITIDA", 6, "Nacional", 110, 21, 23.1, 0, 0, 0,
            "TipoFacturaRectificativa = 'Sustitucion', ClaveTipoFactura = 'R2', NumeroFacturaRectificada = '1'");
    // A correction by differences of kind R3. Its own amounts, -10 and -2.1, go to the DifR2R3
    // columns and not into the base.
    Factura("EMITIDA", 7, "Nacional", -10, 21, -2.1, 0, 0, 0,
            "TipoFacturaRectificativa = 'Diferencias', ClaveTipoFactura = 'R3', NumeroFacturaRectificada = '2024/2'");
    const QStringList comunes{"OrigenDocumentos=Nacional,", "ListarSinContabilizar=SI"};
    ASSERT_TRUE(conta->CalculaResumenIVAVentas("TMPRESV", Parametros(comunes + QStringList{"Opciones=AgruparR2R3=SI"})));
    const QString columnas = "SELECT Origen, PorcentajeIVA, BaseImponible, ImporteIVA, Cuota, ModificacionBasesIVA, "
                             "ModificacionCuotasIVA, ModificacionBasesRE, ModificacionCuotasRE, ModificacionBasesIVAR2R3, "
                             "ModificacionCuotasIVAR2R3, ModificacionBasesRER2R3, ModificacionCuotasRER2R3, "
                             "ModificacionBasesIVADifR2R3, ModificacionCuotasIVADifR2R3, ModificacionBasesREDifR2R3, "
                             "ModificacionCuotasREDifR2R3 FROM TMPRESV ORDER BY Origen, PorcentajeIVA";
    // The base at 21 % is 100 + 200 + 120 + 110 = 530, without the -10 of invoice 7. Modifications
    // are placed on the rate of the rectifying invoice, so the 10 % slot of invoice 1 is counted
    // in the 21 % row and the 10 % row shows none.
    EXPECT_EQ(Filas(columnas), "Nacional,10,50,5,5,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "Nacional,21,530,111.3,111.3,-200,-42,-200,0,-150,-26,-150,0,-10,-2.1,-10,0");
    // Listed apart, the options separated by ";" and "·".
    ASSERT_TRUE(conta->CalculaResumenIVAVentas(
        "TMPRESV", Parametros(comunes + QStringList{"Opciones=AgruparR2R3=SI;DesglosarRectificativas=SI"})));
    // The two substitutions, 120 + 110 = 230, move to a separate origin together with their
    // modifications, and the ordinary invoices keep 100 + 200 = 300.
    EXPECT_EQ(Filas("SELECT Origen, BaseImponible, ModificacionBasesIVA FROM TMPRESV ORDER BY Origen, PorcentajeIVA"),
              "Nacional,50,0\nNacional,300,0\nNacional - Rectificativas,230,-200");
    ASSERT_TRUE(conta->CalculaResumenIVAVentas(
        "TMPRESV", Parametros(comunes + QStringList{"Opciones=Rectificativas=NO·AgruparR2R3=SI"})));
    EXPECT_EQ(Filas("SELECT Origen, BaseImponible FROM TMPRESV ORDER BY Origen, PorcentajeIVA"),
              "Nacional,50\nNacional,300");
    // The substitution's rectified invoice is left out when the non-countable ones are.
    ASSERT_TRUE(conta->CalculaResumenIVAVentas(
        "TMPRESV", Parametros(comunes + QStringList{"ExcluirNoComputables=SI", "Opciones=Rectificativas=NO"})));
    // Invoices 1 and 2 have both been replaced and the rectifying ones are switched off, so no row
    // remains.
    EXPECT_EQ(Filas("SELECT Origen, BaseImponible FROM TMPRESV ORDER BY Origen, PorcentajeIVA"), "");
}

TEST_P(ResumenIVA, DevengoYCriterioDeCaja)
{
    Factura("EMITIDA", 1, "Nacional", 100, 21, 21);
    Factura("EMITIDA", 2, "Intracomunitario", 40, 0, 0);
    // Under cash accounting only the part collected counts, so this invoice must not appear among
    // the accrued ones.
    Factura("EMITIDA", 8, "Nacional", 100, 21, 21, 0, 0, 0, "IvaCaja = 'SI'");
    Factura("EMITIDA", 9, "Nacional", 0, 21, 0, 0, 0, 0, "IvaCaja = 'SI'");
    // Receipts are tied to the invoice by year and number. Of the 121 owed on invoice 8, one half
    // is posted and the other pending; only the posted 60.5 may count.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion, Cambio, CodigoCuenta) VALUES "
             "(2024, 8, 1, 60.5, 'Contabilizado', 1, '430001'), (2024, 8, 2, 60.5, 'Pendiente', 1, '430001'), "
             "(2024, 9, 1, 10, 'Contabilizado', 1, '430001')");
    ASSERT_TRUE(conta->CalculaResumenIVAVentas2(
        "TMPRESV2", false, Parametros({"ListarDocumentosNacionales=SI", "ListarSinContabilizar=SI"})));
    // 60.5 of 121 is one half, which gives a base of 50 and VAT of 10.5. Invoice 2 is absent
    // because only national documents are asked for.
    EXPECT_EQ(Filas("SELECT Regimen, Origen, PorcentajeIVA, BaseImponible, ImporteIVA, Cuota FROM TMPRESV2 "
                    "ORDER BY Regimen, Origen"),
              "Devengado,Nacional,21,100,21,21\nRECC,Nacional,21,50,10.5,10.5");
    // The share collected cannot be worked out against a total of 0, so the receipt is left out
    // and reported by year, number and order. The list must hold this notice and no other.
    EXPECT_EQ(conta->AvisosResumenIVA, QStringList{"El efecto 2024/9/1 es de una factura de total 0: no se incluye"});
}

TEST_P(ResumenIVA, RecibidasDeduciblesYRedondeo)
{
    // The whole base of 100 and VAT of 21 are shown, but only 60 is deductible: 60 x 21 % = 12.6
    // goes to Cuota and the other 8.4 to NoDeducible.
    Compra(1, "Nacional", 100, 21, "BaseDeducible1 = 60, BaseNoDeducible1 = 40");
    // The recorded VAT is one cent above 100 x 21 % = 21.00. That cent must end up in the goods
    // row, so that the summary adds up to what the book holds.
    Compra(2, "Nacional", 100, 21.01, "BaseCompras1 = 100");
    Compra(3, "Inversion SP", 50, 10.5, "BaseInversiones1 = 50");
    Compra(4, "Nacional", 0, 0, {});
    // The slot is split between goods and expenses, again with one cent over. It is kept out of
    // the first call by HastaDocumento=3 and is the only invoice of the second.
    Compra(5, "Nacional", 100, 21.01, "BaseCompras1 = 50, BaseDeducible1 = 50");
    const QStringList comunes{"OrigenDocumentos=Nacional,Inversion SP,", "ListarSinContabilizar=SI",
                              "ListarGastos=SI", "ListarInversiones=SI"};
    ASSERT_TRUE(conta->CalculaResumenIVACompras("TMPRESC", Parametros(comunes + QStringList{"ListarCompras=SI",
                                                                                             "HastaDocumento=3"})));
    EXPECT_EQ(Filas("SELECT Origen, PorcentajeIVA, BaseImponible, ImporteIVA, Cuota, NoDeducible FROM TMPRESC "
                    "ORDER BY Origen"),
              "Inversion SP - Inversiones,21,50,10.5,10.5,0\n"
              "Nacional - Compras,21,100,21.01,21.01,0\n"
              "Nacional - Gastos,21,100,21,12.6,8.4");
    // Goods not listed: the slot's rounding difference is not placed.
    ASSERT_TRUE(conta->CalculaResumenIVACompras(
        "TMPRESC", Parametros(comunes + QStringList{"ListarCompras=NO", "DesdeDocumento=5", "HastaDocumento=5"})));
    // The expenses half gets exactly 50 x 21 % = 10.5; the extra cent is not pushed into a kind it
    // does not belong to.
    EXPECT_EQ(Filas("SELECT Origen, BaseImponible, ImporteIVA, Cuota, NoDeducible FROM TMPRESC"),
              "Nacional - Gastos,50,10.5,10.5,0");
}

TEST_P(ResumenIVA, RecibidasPorMonedaYContabilizacion)
{
    // VAT rounded to each invoice's currency: 21 % of 10,50 is 2,21 in euros, 2 in a currency
    // without decimals; the VAT recorded matches, so no rounding difference is placed.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Sin decimales', 1, 0)");
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, 50, ?, 1, 'Normal')",
             {QDateTime(QDate(2024, 5, 10), QTime())});
    // Writes `cuantas` invoices from number `desde` on. Odd ones are in currency 1 with VAT of
    // 2.21, even ones in the currency without decimals with VAT of 2, and only number 1 is posted.
    auto compras = [&](int desde, int cuantas) {
        for (int n = desde; n < desde + cuantas; ++n) {
            const bool sinDecimales = n % 2 == 0;
            Compra(n, "Nacional", 10.5, sinDecimales ? 2 : 2.21, "BaseCompras1 = 10.5");
            Ejecutar("UPDATE RECIBIDA SET CodigoMoneda = ?, NumeroAsiento = ? WHERE NumeroDocumento = ?",
                     {sinDecimales ? 2 : 1, n == 1 ? 50 : 0, n});
        }
    };
    compras(1, 4);
    const QStringList comunes{"OrigenDocumentos=Nacional,", "ListarCompras=SI"};
    // Unposted invoices 2, 3 and 4 give 3 x 10.5 = 31.5 and 2 + 2.21 + 2 = 6.21. Rounding all of
    // them to the same decimals would change that VAT. The last two cases ask for postings from
    // June on and for numbers from 5 on; neither exists yet, so the table must be empty.
    const struct {
        QStringList parametros;
        const char* filas;
    } casos[] = {
        {{"ListarSinContabilizar=SI"}, "Nacional - Compras,21,31.5,6.21,6.21"},
        {{"ListarContabilizadas=SI", "DesdeFechaContable=01/05/2024", "HastaFechaContable=31/05/2024"},
         "Nacional - Compras,21,10.5,2.21,2.21"},
        {{"ListarContabilizadas=SI", "ListarSinContabilizar=SI", "DesdeDocumento=2", "HastaDocumento=2"},
         "Nacional - Compras,21,10.5,2,2"},
        {{"ListarContabilizadas=SI", "DesdeFechaContable=01/06/2024"}, ""},
        {{"ListarSinContabilizar=SI", "DesdeDocumento=5"}, ""},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(conta->CalculaResumenIVACompras("TMPRESC", Parametros(comunes + c.parametros)));
        EXPECT_EQ(Filas("SELECT Origen, PorcentajeIVA, BaseImponible, ImporteIVA, Cuota FROM TMPRESC"), c.filas)
            << qPrintable(c.parametros.join(' '));
    }
    // The statements do not grow with the invoices: each currency's decimals are read once.
    TSqlConnection& conexion = sesion->Database->Conexion();
    // Counts the statements sent during one summary as a difference of the connection's counter.
    // The check inside is EXPECT_TRUE because the fatal ASSERT form cannot be used in a function
    // that returns a value.
    const auto sentencias = [&] {
        const qint64 antes = conexion.StatementCount();
        EXPECT_TRUE(conta->CalculaResumenIVACompras("TMPRESC", Parametros(comunes + QStringList{"ListarSinContabilizar=SI"})));
        return conexion.StatementCount() - antes;
    };
    // Must be measured before more invoices are added. The second measure reads 23 unposted
    // invoices instead of 3 and must need the same number of statements.
    const qint64 cuatro = sentencias();
    compras(5, 20);
    EXPECT_EQ(sentencias(), cuatro);
    // Invoices 2 to 24 are 23 x 10.5 = 241.5. Twelve are even and eleven odd: 12 x 2 + 11 x 2.21 =
    // 48.31.
    EXPECT_EQ(Filas("SELECT BaseImponible, ImporteIVA FROM TMPRESC"), "241.5,48.31");
}

TEST_P(ResumenIVA, RecibidasPorCajaYPorPago)
{
    // The purchase side of cash accounting: the total is 121 and the payment below covers 60.5, so
    // half of base and VAT is expected.
    Compra(6, "Nacional", 100, 21, "BaseCompras1 = 100, IvaCaja = 'SI'");
    Compra(7, "Nacional", 0, 0, "IvaCaja = 'SI'");
    // The payments carry another account than the invoices, 400001 against 430001, and are still
    // matched, by year and number. The one in Fuera Riesgo belongs to an invoice totalling 0; it
    // yields the notice checked below and no row.
    Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion, Cambio, CodigoCuenta) VALUES "
             "(2024, 6, 1, 60.5, 'Contabilizado', 1, '400001'), (2024, 7, 1, 10, 'Fuera Riesgo', 1, '400001')");
    ASSERT_TRUE(conta->CalculaResumenIVACompras(
        "TMPRESC", Parametros({"OrigenDocumentos=Nacional,", "ListarSinContabilizar=SI", "ListarCompras=SI",
                               "ListarDocumentosNacionales=SI", "Opciones=Procedencia=IVACaja"})));
    EXPECT_EQ(Filas("SELECT Regimen, Origen, PorcentajeIVA, BaseImponible, ImporteIVA, Cuota FROM TMPRESC"),
              "RECC,Nacional - Compras,21,50,10.5,10.5");
    EXPECT_EQ(conta->AvisosResumenIVA, QStringList{"El efecto 2024/7/1 es de una factura de total 0: no se incluye"});

    // A tax return dates a foreign invoice by the posting of its payment.
    Compra(8, "Intracomunitario", 100, 0, "BaseCompras1 = 100");
    // The line names its document as year/number/order, 2024/8/1, and is dated 10 April, while
    // invoice 8 itself is dated 8 March and has no entry of its own.
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoCuenta, NumeroDocumento) "
             "VALUES (2024, 20, 1, ?, '400001', '2024/8/1')",
             {QDateTime(QDate(2024, 4, 10), QTime())});
    const QStringList modelo{"OrigenDocumentos=Intracomunitario,", "ListarCompras=SI", "EsModelo=SI"};
    ASSERT_TRUE(conta->CalculaResumenIVACompras(
        "TMPRESC", Parametros(modelo + QStringList{"DesdeFechaContable=01/04/2024", "HastaFechaContable=30/04/2024"})));
    EXPECT_EQ(Filas("SELECT Origen, BaseImponible FROM TMPRESC"), "Intracomunitario - Compras,100");
    // The same invoice asked for in May must give nothing, so the payment's posting date alone
    // decides the period.
    ASSERT_TRUE(conta->CalculaResumenIVACompras(
        "TMPRESC", Parametros(modelo + QStringList{"DesdeFechaContable=01/05/2024", "HastaFechaContable=31/05/2024"})));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TMPRESC"), "0");
}

INSTANTIATE_FOR_ENGINES(ResumenIVA);

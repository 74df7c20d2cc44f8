// The invoice print data: the header row (amounts by currency and percentage, due dates with the
// overflow slot, negative invoices from PAGO, the address block, the TicketBAI identifier, the
// provisional invoices) and the lines (headings and separators by configuration, eco-tax rows,
// lot merge, route components, works lines after the delivery-note lines).
#include "DatosImpresionFacturaFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "sales/invoices/DatosImpresionFacturaInterno.h"

class DatosCabecera : public DatosImpresionFacturaTest
{
};

// Rule A and rule B: the invoice's currency or the base currency, scaled by the percentage.
TEST_P(DatosCabecera, ImportesPorMonedaYPorcentaje)
{
    Factura(10, {{"CodigoMoneda", 2}, {"Cambio", 2.0}, {"ImporteRetencionIRPF", 7.0}});
    Nota(1, Dia(10));
    Linea(1, 1, 10, {{"Precio", 25.0}, {"Importe", 100.0}, {"Cantidad", 4.0}});
    Efectos("COBRO", 10, 1, 121.0);
    const struct
    {
        bool original;
        const char* porcentaje;
        double base, total, totalBase, vto, precio, importe;
        const char* moneda;
    } casos[] = {
        {true, "100", 100, 121, 242, 121, 25, 100, "Dólar"},
        {true, "50", 50, 60.5, 121, 60.5, 12.5, 50, "Dólar"},
        {false, "100", 200, 242, 242, 242, 50, 200, "Euro"},
        {false, "50", 100, 121, 121, 121, 25, 100, "Euro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.original ? "original " : "base ") + c.porcentaje);
        TAjustesImpresionFactura a;
        a.EnMonedaOriginal = c.original;
        a.PorcentajeImportes = c.porcentaje;
        ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        const QVariantMap h = Cabecera(10);
        EXPECT_DOUBLE_EQ(h["BaseImponible1"].toDouble(), c.base);
        EXPECT_DOUBLE_EQ(h["TotalFactura"].toDouble(), c.total);
        EXPECT_DOUBLE_EQ(h["TotalFacturaMonedaBase"].toDouble(), c.totalBase);
        EXPECT_DOUBLE_EQ(h["ImporteVto1"].toDouble(), c.vto);
        EXPECT_EQ(h["DescripcionMoneda"].toString(), QString::fromUtf8(c.moneda));
        EXPECT_EQ(h["CodigoMoneda"].toInt(), 2);
        EXPECT_DOUBLE_EQ(h["Cambio"].toDouble(), 2);
        EXPECT_DOUBLE_EQ(h["ImporteRetencionIRPF"].toDouble(), 7); // never scaled nor converted
        EXPECT_EQ(Lineas(10, "Precio, Importe"), QStringList{QString("%1|%2").arg(c.precio).arg(c.importe)});
        datos.reset();
    }
}

// Sixteen slots: fifteen bills and the rest summed in the last one, scaled like the others.
TEST_P(DatosCabecera, DiecisieteVencimientosYDieciseis)
{
    Factura(20, {{"TotalFactura", 170.0}, {"ImporteAnticipo", 0.0}});
    Efectos("COBRO", 20, 17, 10.0);
    Factura(21, {{"TotalFactura", 160.0}});
    Efectos("COBRO", 21, 16, 10.0);
    TAjustesImpresionFactura a;
    a.PorcentajeImportes = "50";
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    QVariantMap h = Cabecera(20);
    EXPECT_EQ(h["FechaVto15"].toString(), QDate(2026, 4, 15).toString("dd/MM/yyyy"));
    EXPECT_EQ(h["FechaVto16"].toString(), " + 2 Vto(s)");
    EXPECT_DOUBLE_EQ(h["ImporteVto1"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(h["ImporteVto16"].toDouble(), 85 - 75); // half the total less the first fifteen
    EXPECT_EQ(h["CodigoBanco"].toInt(), 7);
    h = Cabecera(21);
    EXPECT_EQ(h["FechaVto16"].toString(), QDate(2026, 4, 16).toString("dd/MM/yyyy"));
    EXPECT_DOUBLE_EQ(h["ImporteVto16"].toDouble(), 5);
}

// A negative invoice's bills are payments numbered from 100, printed negated.
TEST_P(DatosCabecera, FacturaNegativaDesdePagos)
{
    Factura(30, {{"TotalFactura", -50.0}, {"BaseImponible1", -41.32}});
    Efectos("PAGO", 30, 2, 25.0, 100);
    Efectos("COBRO", 30, 1, 99.0);
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    const QVariantMap h = Cabecera(30);
    EXPECT_DOUBLE_EQ(h["ImporteVto1"].toDouble(), -25);
    EXPECT_DOUBLE_EQ(h["ImporteVto2"].toDouble(), -25);
    EXPECT_DOUBLE_EQ(h["ImporteVto3"].toDouble(), 0);
}

// The address block without empty lines, VAT rates as texts, the customer's data and the
// TicketBAI identifier in its five parts.
TEST_P(DatosCabecera, MembreteIdentificadorYCliente)
{
    ParametroGeneral("TieneTicketBAI", "SI");
    ParametroGeneral("CaracterSeparadorCRLF", "#");
    Factura(40, {{"RazonSocial", ""}, {"Direccion", "Calle Mayor 1#Piso 2"}});
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    const QVariantMap h = Cabecera(40);
    EXPECT_EQ(h["Membrete"].toString(),
              "Cliente Uno\r\nCalle Mayor 1\r\nPiso 2\r\n48001 Bilbao\r\nBizkaia España");
    EXPECT_EQ(h["PorcentajeIVA1"].toString(), "21%");
    EXPECT_EQ(h["PorcentajeIVA2"].toString(), "");
    EXPECT_EQ(h["NumeroCopias"].toInt(), 2); // "Por Cliente": the customer's copies
    EXPECT_EQ(h["CodigoProveedor"].toString(), "PRV-9");
    EXPECT_EQ(h["DescripcionFPago"].toString(), "Recibo 30 días");
    EXPECT_EQ(h["IdTicketBAI"].toString(), ticketBAI);
    const QStringList partes{"TBAI", "B12345678", "200326", "ABCDEFGHIJKLM", "123"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(h[QString("IdTicketBAI%1").arg(i + 1)].toString(), partes[i]);
    EXPECT_TRUE(h["QRTicketBAI"].toString().endsWith("n=40"));
}

// Provisional invoices: FACTURA2, lines linked by NumeroFacturaProvisional, no due dates and no
// TicketBAI data.
TEST_P(DatosCabecera, FacturasProvisionales)
{
    ParametroGeneral("TieneTicketBAI", "SI");
    Factura(50, {}, "FACTURA2");
    Efectos("COBRO", 50, 2, 60.5);
    Nota(5, Dia(11));
    Linea(5, 1, 0, {{"NumeroFacturaProvisional", 50}, {"Descripcion", "Provisional"}});
    Linea(5, 2, 50, {{"Descripcion", "Otra factura"}});
    TAjustesImpresionFactura a;
    a.Opciones = TOpcionesListadoFacturas::Leer("Provisional,TablaFactura=FACTURA2,TablaLAlbaran=Memo");
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const QVariantMap h = Cabecera(50);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h["FechaVto1"].toString(), "");
    EXPECT_EQ(h["IdTicketBAI"].toString(), "");
    EXPECT_EQ(Lineas(50, "NumeroAlbaran, LineaAlbaran, Descripcion"), QStringList{"5|1|Provisional\r\n"});
}

// Only FACTURA, FACTURA2 and the authorised tables of a run are read.
TEST_P(DatosCabecera, TablasFueraDeLaListaNoSeLeen)
{
    Factura(60);
    TAjustesImpresionFactura a;
    a.Opciones = TOpcionesListadoFacturas::Leer("TablaFactura=CLIENTE");
    EXPECT_EQ(Generar(a), TResultadoDatosFactura::Fallido);
    a.Opciones = TOpcionesListadoFacturas::Leer("TablaLAlbaran=LALBARAN; DROP TABLE FACTURA");
    EXPECT_EQ(Generar(a), TResultadoDatosFactura::Fallido);
    EXPECT_TRUE(Leer("SELECT COUNT(*) FROM FACTURA").isValid());
}

// Bills that cannot be read stop the run: nothing prints unless the user asks for the rest.
TEST_P(DatosCabecera, VencimientosIlegiblesNoImprimenSinConfirmar)
{
    Factura(70);
    Factura(71, {{"EmpresaContable", 9876}}); // an accounting company without database
    for (bool confirmar : {false, true}) {
        imprimirIncompleto = confirmar;
        preguntasIncompleto = 0;
        EXPECT_EQ(Generar(), confirmar ? TResultadoDatosFactura::Completo : TResultadoDatosFactura::Cancelado);
        EXPECT_EQ(preguntasIncompleto, 1);
        EXPECT_EQ(datos->FacturasGeneradas(), 1);
        datos.reset();
    }
    // Failing on the first invoice: the reason is shown and nothing prints.
    Ejecutar("UPDATE FACTURA SET EmpresaContable = 9876 WHERE NumeroFactura = 70");
    preguntasIncompleto = 0;
    EXPECT_EQ(Generar(), TResultadoDatosFactura::Cancelado);
    EXPECT_EQ(preguntasIncompleto, 0);
    EXPECT_TRUE(MensajeMostrado("¡No se han podido leer los vencimientos de la factura! Motivo: " + datos->Error()));
}

// The typed selection: ranges and lists are values, a lower bound of 0 also takes empty codes.
TEST_P(DatosCabecera, SeleccionPorRangosYLista)
{
    Factura(80, {{"CodigoAgente", QVariant()}});
    Factura(81, {{"CodigoAgente", 5}});
    Factura(82, {{"Fecha", QDateTime(QDate(2025, 12, 31), QTime(0, 0))}});
    TAjustesImpresionFactura a;
    a.Rangos.DesdeFecha = QDate(2026, 1, 1);
    a.Rangos.HastaFecha = QDate(2026, 12, 31);
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    EXPECT_EQ(datos->FacturasGeneradas(), 2);
    // Upper bounds wider than a column holds (the agent code is a small integer) mean "up to
    // the highest code", on both engines, and the rows are filled.
    TAjustesImpresionFactura amplio = a;
    amplio.Rangos.HastaCliente = amplio.Rangos.HastaAgente = amplio.Rangos.HastaResponsableCuenta =
        amplio.Rangos.HastaFPago = 999999999;
    ASSERT_EQ(Generar(amplio), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    EXPECT_EQ(datos->FacturasGeneradas(), 2);
    EXPECT_EQ(Cabecera(81)["CodigoAgente"].toInt(), 5);
    amplio.Rangos.DesdeAgente = -999999999;
    amplio.Rangos.HastaAgente = 4;
    ASSERT_EQ(Generar(amplio), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    EXPECT_EQ(datos->FacturasGeneradas(), 0);
    a.Rangos.DesdeAgente = 1;
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    EXPECT_EQ(datos->FacturasGeneradas(), 1);
    a.Lista = {82, 80};
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    EXPECT_EQ(datos->FacturasGeneradas(), 2);
}

// Direct debit takes the customer's bank from the invoice; payment into our bank takes the bank
// of the first bill.
TEST_P(DatosCabecera, DatosBancarios)
{
    Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal, Poblacion) "
             "VALUES ('2100', '0418', 'Caixa', 'Urbana 4', 'Bilbao')");
    Ejecutar("INSERT INTO BANCO (Codigo, Nombre, Sucursal, CodigoEntidad, CodigoIBAN) VALUES (7, 'Nuestro Banco', "
             "'Central', '0049', 'ES0000490000000000000000')");
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, DomiciliacionFactura, VencimientosFactura) VALUES "
             "(4, 'Domiciliado', 'SI', 'NO'), (5, 'Transferencia', 'I', 'NO')");
    Factura(90, {{"CodigoFPago", 4}, {"CodigoEntidad", "2100"}, {"CodigoSucursal", "0418"},
                 {"CodigoIBAN", "ES9121000418450200051332"}});
    Factura(91, {{"CodigoFPago", 5}});
    Efectos("COBRO", 91, 1, 121.0);
    TAjustesImpresionFactura a;
    a.NumeroCopias = "3";
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    QVariantMap h = Cabecera(90);
    EXPECT_EQ(h["NombreEntidad"].toString(), "Caixa");
    EXPECT_EQ(h["PoblacionSucursal"].toString(), "Bilbao");
    EXPECT_EQ(h["CodigoIBAN"].toString(), "ES9121000418450200051332");
    EXPECT_EQ(h["FechaVto1"].toString(), ""); // no due dates printed for these terms
    EXPECT_EQ(h["NumeroCopias"].toInt(), 3);
    h = Cabecera(91);
    EXPECT_EQ(h["NombreEntidad"].toString(), "Nuestro Banco");
    EXPECT_EQ(h["NombreSucursal"].toString(), "Central");
    EXPECT_EQ(h["CodigoEntidad"].toString(), "0049");
}

// The bank branch of domiciled invoices is read once a run, not once an invoice: many invoices
// of a few branches cost the statements of a few invoices, each header with its own branch.
TEST_P(DatosCabecera, SucursalesDeFacturasDomiciliadasEnPocasSentencias)
{
    constexpr int kFacturas = 250; // three windows
    Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal, Poblacion) "
             "VALUES ('2100', '0418', 'Caixa', 'Urbana 4', 'Bilbao'), ('0049', '0001', 'Banco', 'Oficina 1', 'Vitoria')");
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, DomiciliacionFactura, VencimientosFactura) VALUES "
             "(4, 'Domiciliado', 'SI', 'NO')");
    const char* const sucursales[][2] = {{"2100", "0418"}, {"0049", "0001"}, {"9999", "0000"}}; // the last: none
    ASSERT_TRUE(Empresa().BeginTransaction());
    for (int n = 1; n <= kFacturas; ++n)
        Factura(n, {{"CodigoFPago", 4}, {"CodigoEntidad", sucursales[n % 3][0]}, {"CodigoSucursal", sucursales[n % 3][1]}});
    ASSERT_TRUE(Empresa().Commit());
    const qint64 antes = Empresa().StatementCount() + General().StatementCount();
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const qint64 sentencias = Empresa().StatementCount() + General().StatementCount() - antes;
    EXPECT_LT(sentencias, 80) << "statements for " << kFacturas << " invoices";
    const char* const nombres[][2] = {{"Caixa", "Bilbao"}, {"Banco", "Vitoria"}, {"", ""}};
    for (int n : {1, 2, 3, 101, kFacturas}) {
        SCOPED_TRACE(n);
        const QVariantMap h = Cabecera(n);
        EXPECT_EQ(h["NombreEntidad"].toString(), nombres[n % 3][0]);
        EXPECT_EQ(h["PoblacionSucursal"].toString(), nombres[n % 3][1]);
        EXPECT_EQ(h["CodigoEntidad"].toString(), sucursales[n % 3][0]);
    }
}

// A batch-invoicing run's prepared invoices are read from its authorised tables on the general
// database, with the delivery notes of the company.
TEST_P(DatosCabecera, PrevisualizacionDesdeTablasDeLaEjecucion)
{
    for (const char* sql : {"CREATE TABLE TMPFACPRUEBA (NumeroFactura integer, Fecha timestamp, CodigoCliente integer, "
                            "CodigoFPago integer, CodigoAgente integer, CodigoResponsableCuenta integer, CodigoMoneda integer, "
                            "Cambio float, Nombre varchar(40), TotalFactura float)",
                            "CREATE TABLE TMPLALPRUEBA (NumeroAlbaran integer, Linea integer, NumeroFactura integer, "
                            "CodigoArticulo varchar(30), Descripcion varchar(40), Cantidad float, Precio float, Importe float)"}) {
        const TSqlResult r = General().Execute(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    General().Execute("INSERT INTO TMPFACPRUEBA VALUES (5001, ?, 1, 99, 0, 0, 1, 1, 'Cliente Uno', 50)", {Dia(20)});
    General().Execute("INSERT INTO TMPLALPRUEBA VALUES (71, 1, 5001, 'A', 'Preparada', 5, 10, 50)");
    Nota(71, Dia(3));
    const QString base = General().DatabaseName();
    AutorizarTablaListadoFacturas(base + ".TMPFACPRUEBA");
    AutorizarTablaListadoFacturas(base + ".TMPLALPRUEBA");
    TAjustesImpresionFactura a;
    a.Opciones = TOpcionesListadoFacturas::Leer("Previsualizar,TablaFactura=" + base + ".TMPFACPRUEBA,TablaLAlbaran=" +
                                                base + ".TMPLALPRUEBA");
    EXPECT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    EXPECT_DOUBLE_EQ(Cabecera(5001)["TotalFactura"].toDouble(), 50);
    EXPECT_EQ(Lineas(5001, "Linea, Descripcion"), QStringList{"1|Preparada\r\n"});
    // The operation date comes from the run's lines on the general database.
    EXPECT_EQ(Cabecera(5001)["FechaOperacion"].toDateTime().date(), QDate(2026, 3, 3));
    // A name other than "database.table" of plain identifiers is never written into a statement.
    for (const QString& malo : {base + ".TMPLALPRUEBA;DROP", "x." + base + ".TMPLALPRUEBA", base + ".",
                                base + "..TMPLALPRUEBA", base + ".TMPLALPRUEBA L--"}) {
        SCOPED_TRACE(qPrintable(malo));
        EXPECT_TRUE(EsFechaVacia(facturacion->FechaUltimaOperacion(5001, "TablaLAlbaran=" + malo)));
    }
    RetirarTablaListadoFacturas(base + ".TMPFACPRUEBA");
    EXPECT_EQ(Generar(a), TResultadoDatosFactura::Fallido);
    RetirarTablaListadoFacturas(base + ".TMPLALPRUEBA");
    General().Execute("DROP TABLE TMPFACPRUEBA");
    General().Execute("DROP TABLE TMPLALPRUEBA");
}

TEST(TextosFactura, AportacionSCRAPYMembrete)
{
    FijarLocaleEspanol();
    EXPECT_EQ(datosfactura::TextoSCRAP("Ecoembes", 1234.5), "Aportación a Ecoembes según RD 1055/2022 de: 1.234,50 €");
    EXPECT_EQ(datosfactura::TextoSCRAP("Ecoembes", 0.12345), "Aportación a Ecoembes según RD 1055/2022 de: 0,1235 €");
    EXPECT_EQ(datosfactura::PartesIdentificadorTicketBAI("TBAI-X"), QStringList({"TBAI", "X", "", "", ""}));
}

// Each row's map as the columns filled one by one would make it: a name given twice keeps its
// last column's value, names differing in case are different, a null stays null.
TEST(FilasResultado, IgualesAlMapaColumnaAColumna)
{
    const struct {
        QStringList nombres;
        QList<QVariantList> filas;
    } casos[] = {
        {{}, {{}}},
        {{"Uno"}, {{1}, {QVariant()}}},
        {{"b", "a", "B", "a", "c"}, {{1, 2, 3, 4, 5}, {"x", QVariant(), 2.5, "y", QDateTime(QDate(2026, 3, 1), QTime(9, 0))}}},
        {{"Z", "y", "X", "w", "V", "u"}, {{1, 2, 3, 4, 5, 6}}},
    };
    for (const auto& caso : casos) {
        TSqlResult r;
        for (const QString& n : caso.nombres)
            r.columns.append(TSqlColumn{n, QMetaType::QString});
        for (const QVariantList& f : caso.filas)
            r.rows << QVector<QVariant>(f.cbegin(), f.cend());
        const TFilasResultado fila(r);
        for (int i = 0; i < r.rows.size(); ++i) {
            QVariantMap esperado;
            for (int c = 0; c < r.columns.size(); ++c)
                esperado.insert(r.columns[c].name, r.rows[i][c]);
            EXPECT_EQ(fila(i), esperado) << qPrintable(caso.nombres.join(','));
            EXPECT_EQ(datosfactura::FilaResultado(r, i), esperado);
        }
    }
}

TEST(EmisionFactura, TablaDeTiposDeEmision)
{
    const struct
    {
        const char* valor;
        bool normal, email, emailZne, xmlZne;
    } casos[] = {
        {"", true, false, false, false},         {"Normal", true, false, false, false},
        {"Ambas", true, true, false, false},     {"Papel", true, false, false, false},
        {"Papel+E-Mail", true, true, false, false}, {"E-Mail", false, true, false, false},
        {"E-Mail Factura-e", false, true, false, false}, {"E-Mail ZNE", false, false, true, false},
        {"XML ZNE", false, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(TDatosImpresionFactura::EmisionAceptada({true, false, false, false}, v), c.normal);
        EXPECT_EQ(TDatosImpresionFactura::EmisionAceptada({false, true, false, false}, v), c.email);
        EXPECT_EQ(TDatosImpresionFactura::EmisionAceptada({false, false, true, false}, v), c.emailZne);
        EXPECT_EQ(TDatosImpresionFactura::EmisionAceptada({false, false, false, true}, v), c.xmlZne);
    }
}

// A run reads its invoices' lines, notes, customers, dates and bills a window of invoices at a
// time and writes the print rows a window at a time: the statements it sends do not grow with
// the invoices it prints (before, about eight for each).
TEST_P(DatosCabecera, FacturasEnPocasSentencias)
{
    constexpr int kFacturas = 250; // three windows
    ASSERT_TRUE(Empresa().BeginTransaction());
    for (int n = 1; n <= kFacturas; ++n) {
        Factura(n);
        Nota(n, Dia(1 + n % 28), {{"SuPedido", QString("P-%1").arg(n)}});
        Linea(n, 1, n, {{"Descripcion", QString("L%1").arg(n)}});
        Efectos("COBRO", n, 1, 121.0);
    }
    ASSERT_TRUE(Empresa().Commit());
    const qint64 antes = Empresa().StatementCount() + General().StatementCount();
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const qint64 sentencias = Empresa().StatementCount() + General().StatementCount() - antes;
    EXPECT_LT(sentencias, 80) << "statements for " << kFacturas << " invoices";
    EXPECT_EQ(datos->FacturasGeneradas(), kFacturas);
    for (int n : {1, 101, kFacturas}) {
        SCOPED_TRACE(n);
        const QVariantMap h = Cabecera(n);
        EXPECT_EQ(h["NumeroAlbaran"].toInt(), n);
        EXPECT_EQ(h["SuPedido"].toString(), QString("P-%1").arg(n));
        EXPECT_DOUBLE_EQ(h["ImporteVto1"].toDouble(), 121);
        EXPECT_EQ(h["FechaOperacion"].toDateTime().date(), QDate(2026, 3, 1 + n % 28));
        EXPECT_TRUE(Lineas(n).join(';').contains(QString("L%1").arg(n))) << qPrintable(Lineas(n).join(';'));
    }
}

// The work tables are the session's: made by its first run and handed to the next ones under
// the same names, without a table made or dropped. Whatever ran before (another selection, a
// cancelled run, the same one), each run holds the rows the same selection gives on new tables.
TEST_P(DatosCabecera, TablasDeLaSesionEntreEjecuciones)
{
    for (int n : {90, 91, 92}) {
        Factura(n);
        Nota(n, Dia(n - 80));
        Linea(n, 1, n, {{"Descripcion", QString("L%1").arg(n)}});
        Linea(n, 2, n, {{"CodigoArticulo", "B"}, {"Importe", 25.5}});
        Efectos("COBRO", n, 2, 60.5);
    }
    Factura(93, {{"EmpresaContable", 9876}}); // its bills cannot be read: a run reaching it is cancelled
    struct TCaso {
        const char* nombre;
        QList<qint32> lista;
        bool conservar;
        TResultadoDatosFactura resultado;
    };
    const TCaso casos[] = {
        {"primera, conservada", {90, 91}, true, TResultadoDatosFactura::Completo},
        {"otra selección tras una conservada", {92}, true, TResultadoDatosFactura::Completo},
        {"cancelada", {91, 93}, false, TResultadoDatosFactura::Cancelado},
        {"tras una cancelada", {90, 91}, false, TResultadoDatosFactura::Completo},
        {"la misma otra vez", {90, 91}, false, TResultadoDatosFactura::Completo},
        {"conservada tras otras", {91, 92}, true, TResultadoDatosFactura::Completo},
    };
    // A run's rows and the statements it sent on the general database.
    const auto ejecutar = [&](const TCaso& caso, qint64& sentencias) {
        TAjustesImpresionFactura a;
        a.Lista = caso.lista;
        const qint64 antes = General().StatementCount();
        EXPECT_EQ(Generar(a, caso.conservar), caso.resultado) << qPrintable(datos->Error());
        sentencias = General().StatementCount() - antes;
        return FilasTablas();
    };
    // Each selection alone on new tables (those of the session dropped first).
    QList<QStringList> nuevas;
    QList<qint64> sentenciasNuevas;
    for (const TCaso& caso : casos) {
        if (datos) {
            for (const QString& t : {datos->TablaCabeceras(), datos->TablaLineas()})
                ASSERT_TRUE(General().Execute("DROP TABLE " + t).ok);
        }
        datos.reset();
        sentenciasNuevas << 0;
        nuevas << ejecutar(caso, sentenciasNuevas.back());
        EXPECT_EQ(nuevas.back().isEmpty(), caso.resultado != TResultadoDatosFactura::Completo) << caso.nombre;
    }
    datos.reset();
    QString cabeceras, lineas;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const TCaso& caso = casos[i];
        SCOPED_TRACE(caso.nombre);
        qint64 sentencias = 0;
        EXPECT_EQ(ejecutar(caso, sentencias), nuevas[i]);
        if (i == 0) {
            cabeceras = datos->TablaCabeceras();
            lineas = datos->TablaLineas();
        } else {
            EXPECT_EQ(datos->TablaCabeceras(), cabeceras);
            EXPECT_EQ(datos->TablaLineas(), lineas);
            // Neither table made again.
            EXPECT_LT(sentencias, sentenciasNuevas[i]);
        }
        datos.reset();
        for (const QString& t : {cabeceras, lineas})
            EXPECT_TRUE(General().Catalogue().TableExists(t)) << qPrintable(t);
    }
}

// Tables a run has just made hold no rows: its Generar sends no emptying of them. A second
// Generar of the same object, and a run that takes the session's tables over, empty them first:
// each run's rows are its selection's alone.
TEST_P(DatosCabecera, TablasRecienHechasSinVaciar)
{
    for (int n : {90, 91}) {
        Factura(n);
        Nota(n, Dia(n - 80));
        Linea(n, 1, n, {{"Descripcion", QString("L%1").arg(n)}});
        Efectos("COBRO", n, 1, 121);
    }
    TAjustesImpresionFactura ambas, una;
    ambas.Lista = {90, 91};
    una.Lista = {91};
    // Generar alone: its result and the statements it sent on the general database.
    const auto generar = [&](const TAjustesImpresionFactura& a, qint64& sentencias) {
        const qint64 antes = General().StatementCount();
        EXPECT_EQ(datos->Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        sentencias = General().StatementCount() - antes;
    };
    const auto nuevoObjeto = [&] {
        datos = std::make_unique<TDatosImpresionFactura>(Empresa(), General(), *facturacion, almacen.get());
        ASSERT_TRUE(datos->CrearTablas("fFACTLFAC")) << qPrintable(datos->Error());
    };
    nuevoObjeto();
    qint64 enNuevas = 0, segunda = 0, enTomadas = 0;
    generar(ambas, enNuevas);
    const QStringList filasAmbas = FilasTablas();
    ASSERT_EQ(FilasGeneral("SELECT NumeroFactura FROM " + datos->TablaCabeceras() + " ORDER BY NumeroFactura"),
              QStringList({"90", "91"}));
    const QStringList lineas91 = Lineas(91);
    ASSERT_FALSE(lineas91.isEmpty());
    generar(una, segunda);
    EXPECT_EQ(FilasGeneral("SELECT NumeroFactura FROM " + datos->TablaCabeceras()), QStringList({"91"}));
    EXPECT_EQ(Lineas(91), lineas91);
    EXPECT_TRUE(Lineas(90).isEmpty());
    nuevoObjeto();
    generar(ambas, enTomadas);
    EXPECT_EQ(FilasTablas(), filasAmbas);
    // The same rows written; on the tables taken over the emptying besides.
    EXPECT_GT(enTomadas, enNuevas);
}

// The date of each invoice's last operation, read with the window, is the one the server's rule
// gives that invoice alone: a whole month's billing period ends it; otherwise its notes' latest
// date; an invoice without notes takes the rule's answer for none.
TEST_P(DatosCabecera, FechaUltimaOperacionComoLaReglaDelServidor)
{
    struct Caso {
        int numero;
        QDateTime inicio, fin; // the billing period
        QList<QDateTime> notas;
        int sinNota = 0; // lines whose delivery note does not exist
    };
    const QList<Caso> casos{
        {1, Dia(1, 2), Dia(28, 2), {Dia(5), Dia(9)}},   // a whole month: its end
        {2, Dia(2, 2), Dia(1, 3), {Dia(5), Dia(9)}},    // not from a 1st: the notes' latest
        {3, Dia(1, 1), Dia(30, 1), {Dia(12)}},          // one day short of the month
        {4, {}, {}, {Dia(7), Dia(3), Dia(20)}},         // no period
        {5, {}, {}, {}},                                // no notes
        {6, {}, {}, {Dia(9).addSecs(18 * 3600), Dia(9).addSecs(8 * 3600), Dia(8)}}, // the latest hour of a day
        {7, {}, {}, {Dia(4)}, 2},                       // lines without their note count for nothing
        {8, {}, {}, {}, 1},                             // only such lines: as no notes
    };
    int albaran = 1;
    for (const Caso& k : casos) {
        Factura(k.numero, {{"FechaInicioPeriodo", k.inicio}, {"FechaFinalPeriodo", k.fin}});
        for (const QDateTime& fecha : k.notas) {
            Nota(albaran, fecha);
            Linea(albaran++, 1, k.numero);
        }
        for (int i = 0; i < k.sinNota; ++i)
            Linea(albaran++, 1, k.numero);
    }
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.numero);
        const QDateTime regla = facturacion->FechaUltimaOperacion(k.numero, {});
        EXPECT_EQ(Cabecera(k.numero)["FechaOperacion"].toDateTime(), regla);
    }
    EXPECT_EQ(Cabecera(1)["FechaOperacion"].toDateTime().date(), QDate(2026, 2, 28));
    EXPECT_EQ(Cabecera(2)["FechaOperacion"].toDateTime().date(), QDate(2026, 3, 9));
    EXPECT_EQ(Cabecera(4)["FechaOperacion"].toDateTime().date(), QDate(2026, 3, 20));
    EXPECT_EQ(Cabecera(6)["FechaOperacion"].toDateTime(), Dia(9).addSecs(18 * 3600));
    EXPECT_EQ(Cabecera(7)["FechaOperacion"].toDateTime(), Dia(4));
}

// The customers' specifications of the lines' articles (plan, alternative code) are read for
// all the customer-article pairs of a window at once: many pairs cost no more statements than
// one.
TEST_P(DatosCabecera, EspecificacionesDeLaVentanaEnPocasSentencias)
{
    constexpr int kFacturas = 250, kClientes = 40, kArticulos = 60;
    ASSERT_TRUE(Empresa().BeginTransaction());
    for (int c = 2; c <= kClientes; ++c)
        Insertar("CLIENTE", {{"Codigo", c}, {"Nombre", QString("Cliente %1").arg(c)}, {"Origen", "Nacional"},
                             {"CodigoMoneda", 1}, {"CodigoFPago", 3}});
    for (int a = 0; a < kArticulos; ++a)
        Insertar("ARTICULO", {{"Codigo", QString("M%1").arg(a)}, {"Descripcion", "Muelle"},
                              {"CodigoAlternativo", QString("ART-%1").arg(a)}});
    Insertar("CLIEARTI", {{"CodigoCliente", 8}, {"CodigoArticulo", "M7"}, {"NumeroPlano", "PL-7"},
                          {"CodigoAlternativo", "CLI-7"}});
    const auto cliente = [](int n) { return 1 + n % kClientes; };
    for (int n = 1; n <= kFacturas; ++n) {
        Factura(n, {{"CodigoCliente", cliente(n)}});
        Nota(n, Dia(1 + n % 28), {{"CodigoCliente", cliente(n)}});
        Linea(n, 1, n, {{"CodigoArticulo", QString("M%1").arg(n % kArticulos)}});
    }
    ASSERT_TRUE(Empresa().Commit());
    const qint64 antes = Empresa().StatementCount() + General().StatementCount();
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const qint64 sentencias = Empresa().StatementCount() + General().StatementCount() - antes;
    // As many as for one pair (FacturasEnPocasSentencias), where one look-up per pair would
    // add about seven for each of these 120 pairs.
    EXPECT_LT(sentencias, 110) << "statements for " << kFacturas << " invoices";
    EXPECT_EQ(datos->FacturasGeneradas(), kFacturas);
    // Invoice 7: customer 8 and article M7, the pair with a specification; invoice 8 the
    // article's own code.
    EXPECT_TRUE(Lineas(7, "NumeroPlano, CodigoAlternativo").contains("PL-7|CLI-7"))
        << qPrintable(Lineas(7, "NumeroPlano, CodigoAlternativo").join(';'));
    EXPECT_TRUE(Lineas(8, "NumeroPlano, CodigoAlternativo").contains("|ART-8"))
        << qPrintable(Lineas(8, "NumeroPlano, CodigoAlternativo").join(';'));
}

// The header takes its note fields from the invoice's first note in print order and its packages
// and weights from all its notes, and each line its note's order reference: every field the print
// data read of a note comes from the note's row.
TEST_P(DatosCabecera, CamposDeLosAlbaranes)
{
    Insertar("TRANSPRT", {{"Codigo", 5}, {"Nombre", "Transportes Norte"}});
    Factura(100);
    Nota(12, Dia(5), {{"NumeroBultos", 2.0}, {"PesoNeto", 1.5}, {"PesoBruto", 2.0}, {"SuPedido", "P-12"}});
    Nota(11, Dia(2), {{"CodigoTransporte", 5}, {"TipoPortes", "Debidos"}, {"SuPedido", "P-11"}, {"TipoEmbalaje", "Caja"},
                      {"Observaciones", "Frágil"}, {"Incoterms", "FOB"}, {"CodigoDireccionEnvio", "D1"},
                      {"NumeroBultos", 3.0}, {"PesoNeto", 10.5}, {"PesoBruto", 12.0}});
    Linea(12, 1, 100);
    Linea(11, 1, 100);
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const QVariantMap h = Cabecera(100);
    const std::pair<const char*, QVariant> esperados[] = {
        {"NumeroAlbaran", 11},       {"FechaAlbaran", Dia(2)},   {"CodigoTransporte", 5},
        {"NombreTransporte", "Transportes Norte"}, {"TipoPortes", "Debidos"}, {"SuPedido", "P-11"},
        {"TipoEmbalaje", "Caja"},    {"Observaciones", "Frágil"}, {"Incoterms", "FOB"},
        {"CodigoDireccionEnvio", "D1"}, {"NumeroBultos", 5.0},   {"PesoNeto", 12.0},
        {"PesoBruto", 14.0}};
    for (const auto& [columna, valor] : esperados) {
        SCOPED_TRACE(columna);
        EXPECT_EQ(h[QLatin1String(columna)].toString(), valor.toString());
    }
    EXPECT_EQ(Lineas(100, "NumeroAlbaran, SuPedido"), QStringList({"11|P-11", "12|P-12"}));
}

// What the header and the run take from each customer's row, read with the window's: the copies,
// the supplier code and the print format its instructions name; a customer that takes its
// invoices by e-mail only is printed by a run for e-mail alone. Each value is the customer's own
// (a customer's column the read left out would leave it empty).
TEST_P(DatosCabecera, CamposDelCliente)
{
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {"ImpresoFactura=FX1\r\nImpresoFacturaEMail=FE1"});
    Insertar("CLIENTE", {{"Codigo", 2}, {"Nombre", "Cliente Dos"}, {"Origen", "Nacional"}, {"CodigoMoneda", 1},
                         {"CodigoFPago", 3}, {"CopiasFactura", 3}, {"CodigoProveedor", "PRV-2"},
                         {"Instrucciones", "TipoEmisionFactura=E-Mail\r\nImpresoFacturaEMail=FE2"}});
    Factura(40);
    Factura(41, {{"CodigoCliente", 2}, {"Nombre", "Cliente Dos"}});
    const struct {
        bool papel, correo;
        const char* impresora;
        int factura, copias;
        const char *proveedor, *impreso;
    } casos[] = {
        {true, false, "", 40, 2, "PRV-9", "FX1"},
        {false, true, "PDF:x.pdf", 41, 3, "PRV-2", "FE2"},
        {true, true, "PDF:x.pdf", 40, 2, "PRV-9", "FE1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.factura);
        TAjustesImpresionFactura a;
        a.Emisiones.Normal = c.papel;
        a.Emisiones.EMail = c.correo;
        a.ImpresoraIncondicional = c.impresora;
        ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        const QVariantMap h = Cabecera(c.factura);
        EXPECT_EQ(h["NumeroCopias"].toInt(), c.copias);
        EXPECT_EQ(h["CodigoProveedor"].toString(), c.proveedor);
        EXPECT_EQ(h["CodigoImpreso"].toString(), c.impreso);
        EXPECT_EQ(datos->FacturasGeneradas(), c.papel && c.correo ? 2 : 1);
        datos.reset();
    }
}

// Every value the header copies from the invoice's row, each one of its own: the invoice is read
// by the columns the print data take, and a column left out of that read would leave its value
// empty here.
TEST_P(DatosCabecera, ValoresDeLaFactura)
{
    QVariantMap columnas{{"CodigoAgente", 4}, {"CodigoResponsableCuenta", 6}, {"DtoPPago", 1.5},
                         {"RgoFinanciacion", 2.5}, {"DtoComercial", 3.5}, {"DtoEspecial", 4.5},
                         {"PorcentajeRetencionIRPF", 15.0}, {"ImporteRetencionIRPF", 9.0},
                         {"NumeroFacturaRectificada", "F-7"}, {"PorcentajeIVA2", 10.0}, {"PorcentajeIVA3", 4.0},
                         {"PorcentajeRgo1", 5.2}, {"PorcentajeRgo2", 1.4}, {"PorcentajeRgo3", 0.5}};
    const char* const importes[] = {
        "ImporteEmbalaje", "ImportePortes", "Seguros", "Fletes", "ImporteAnticipo", "ImporteDtoComercial",
        "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion", "ImporteBruto", "BaseImponible1",
        "BaseImponible2", "BaseImponible3", "ImporteIVA1", "ImporteIVA2", "ImporteIVA3", "ImporteRgo1",
        "ImporteRgo2", "ImporteRgo3", "TotalFactura"};
    double importe = 10;
    for (const char* n : importes)
        columnas[n] = importe += 1.25;
    Factura(60, columnas);
    TAjustesImpresionFactura a;
    a.EnMonedaOriginal = true;
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const QVariantMap h = Cabecera(60);
    const std::pair<const char*, QVariant> esperados[] = {
        {"NumeroFactura", 60}, {"CodigoCliente", 1}, {"FechaFactura", Dia(20)}, {"Nombre", "Cliente Uno"},
        {"RazonSocial", "Uno S.A."}, {"Direccion", "Calle Mayor 1"}, {"CodigoPostal", "48001"},
        {"Poblacion", "Bilbao"}, {"Provincia", "Bizkaia"}, {"Pais", "España"}, {"CIF", "B12345678"},
        {"CodigoAgente", 4}, {"CodigoResponsableCuenta", 6}, {"CodigoFPago", 3}, {"CodigoMoneda", 1},
        {"Cambio", 1.0}, {"DtoPPago", 1.5}, {"RgoFinanciacion", 2.5}, {"DtoComercial", 3.5}, {"DtoEspecial", 4.5},
        {"PorcentajeRetencionIRPF", 15.0}, {"ImporteRetencionIRPF", 9.0}, {"NumeroFacturaRectificada", "F-7"},
        {"PorcentajeIVA1", "21%"}, {"PorcentajeIVA2", "10%"}, {"PorcentajeIVA3", "4%"},
        {"PorcentajeRgo1", "5,2%"}, {"PorcentajeRgo2", "1,4%"}, {"PorcentajeRgo3", "0,5%"}};
    for (const auto& [columna, valor] : esperados) {
        SCOPED_TRACE(columna);
        EXPECT_EQ(h[QLatin1String(columna)].toString(), valor.toString());
    }
    for (const char* n : importes) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(h[QLatin1String(n)].toDouble(), columnas[n].toDouble());
    }
}

INSTANTIATE_FOR_ENGINES(DatosCabecera);

class DatosLineas : public DatosImpresionFacturaTest
{
protected:
    // An invoice of two delivery notes, each with its own order reference.
    void DosAlbaranes()
    {
        Factura(100);
        Nota(11, Dia(2), {{"SuPedido", "PED-11"}});
        Nota(12, Dia(5), {{"SuPedido", "PED-12"}});
        Linea(12, 1, 100, {{"Descripcion", "L12"}});
        Linea(11, 1, 100, {{"Descripcion", "L11a"}});
        Linea(11, 2, 100, {{"Descripcion", "L11b"}});
    }
};

// Headings and separators by configuration, and none for a point-of-sale ticket.
TEST_P(DatosLineas, CabecerasYSeparadoresPorConfiguracion)
{
    DosAlbaranes();
    const QString f11 = "Albarán 11 del " + QDate(2026, 3, 2).toString("dd/MM/yyyy");
    const QString f12 = "Albarán 12 del " + QDate(2026, 3, 5).toString("dd/MM/yyyy");
    const struct
    {
        const char* cfg;
        const char* tipo;
        QStringList textos;
    } casos[] = {
        {"NumeroAlbaran+FechaAlbaran+SuPedido", "",
         {f11, "Su Pedido: PED-11", "L11a\r\n", "L11b\r\n", "", f12, "Su Pedido: PED-12", "L12\r\n"}},
        {"NumeroAlbaran+FechaAlbaran+SuPedido+SinLineaSeparadora", "",
         {f11, "Su Pedido: PED-11", "L11a\r\n", "L11b\r\n", f12, "Su Pedido: PED-12", "L12\r\n"}},
        {"NumeroAlbaran+FechaAlbaran+SuPedido", "Ticket", {"L11a\r\n", "L11b\r\n", "L12\r\n"}},
        {"NO", "", {"L11a\r\n", "L11b\r\n", "L12\r\n"}},
        {"FechaPedido+SuPedido", "", {"Su Pedido: PED-11", "L11a\r\n", "L11b\r\n", "Su Pedido: PED-12", "L12\r\n"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cfg);
        Parametro("LineasAlternativasFactura", QString::fromUtf8(c.cfg));
        TAjustesImpresionFactura a;
        a.TipoDocumento = c.tipo;
        ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
        QStringList textos;
        int esperada = 1;
        for (const QString& fila : Lineas(100)) {
            EXPECT_EQ(fila.section('|', 0, 0).toInt(), esperada++);
            textos << fila.section('|', 1);
        }
        EXPECT_EQ(textos, c.textos);
        datos.reset();
    }
}

// The customer order replaces the note's reference, with its date and web basket as configured;
// the goods codes of the articles reach the header once each, sorted; the hub's QR location.
TEST_P(DatosLineas, PedidoDelClienteMercanciasYQRDelHub)
{
    Parametro("LineasAlternativasFactura", "SuPedido+FechaPedido+NumeroRegistroWeb");
    ParametroGeneral("TieneSDH", "SI");
    Ejecutar("UPDATE ARTICULO SET CodigoMercancia = '8481', CodigoAlternativo = 'ALT-A' WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET CodigoMercancia = '7318' WHERE Codigo = 'B'");
    Insertar("PEDIDO", {{"NumeroRegistro", 501}, {"Fecha", Dia(1, 2)}, {"SuPedido", "OC-77"}, {"NumeroRegistroWeb", 12}});
    Insertar("DOCUTRON", {{"NombreTabla", "FACTURA"}, {"ClaveTabla", "150"}, {"Nombre", "urlQR"},
                          {"Ubicacion", "https://hub.example/qr/150"}});
    Factura(150);
    Nota(81, Dia(3), {{"SuPedido", "REF-NOTA"}});
    Linea(81, 1, 150, {{"NumeroRegistro", 501}, {"LineaRegistro", 1}});
    Linea(81, 2, 150, {{"CodigoArticulo", "B"}, {"Descripcion", "Desc B"}});
    Linea(81, 3, 150);
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    const QString fecha = QDate(2026, 2, 1).toString("dd/MM/yyyy");
    const QStringList filas = Lineas(150, "Descripcion, SuPedido, NumeroRegistroWeb, CodigoAlternativo2");
    ASSERT_GE(filas.size(), 3);
    // Integer columns a row leaves empty read as 0 from the engine's table.
    EXPECT_EQ(filas[0], "Su Pedido: OC-77 del " + fecha + " Cesta Web 12||0|");
    EXPECT_EQ(filas[1], "Desc A\r\n|OC-77|12|ALT-A");
    EXPECT_TRUE(filas.contains("Desc B\r\n|REF-NOTA|0|B")) << qPrintable(filas.join("\n"));
    const QVariantMap h = Cabecera(150);
    EXPECT_EQ(h["CodigoMercancia"].toString(), "7318\r\n8481");
    EXPECT_EQ(h["QRSDH"].toString(), "https://hub.example/qr/150");
    EXPECT_EQ(h["PrimerNumeroRegistro"].toInt(), 501);
}

// Eco-tax lines of one article across delivery notes become one row from 9000; the header
// carries their total.
TEST_P(DatosLineas, EcotasaDesde9000)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Factura(110);
    Nota(21, Dia(3));
    Nota(22, Dia(4));
    Linea(21, 1, 110);
    Linea(21, 9000, 110, {{"CodigoArticulo", "ECO1"}, {"Descripcion", "Eco"}, {"Cantidad", 2.0}, {"Importe", 0.5}});
    Linea(22, 1, 110);
    Linea(22, 9000, 110, {{"CodigoArticulo", "ECO1"}, {"Descripcion", "Eco"}, {"Cantidad", 3.0}, {"Importe", 0.75}});
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    EXPECT_EQ(Lineas(110, "Linea, CodigoArticulo, Cantidad, Importe"),
              QStringList({"1|A|1|10", "2|A|1|10", "9000|ECO1|5|1.25"}));
    EXPECT_DOUBLE_EQ(Cabecera(110)["TotalImpuestoEco"].toDouble(), 1.25);
}

// Equal lines of different lots print as one row listing the lots; serial numbers by commas.
TEST_P(DatosLineas, LotesAgrupados)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, ControlNumerosSerie) VALUES ('S', 'Serie', 'SI')");
    Factura(120);
    Nota(31, Dia(3));
    for (int i = 1; i <= 3; ++i)
        Linea(31, i, 120, {{"NumeroLote", QString("L%1").arg(i)}, {"Cantidad", double(i)}, {"Importe", 10.0 * i}});
    for (int i = 4; i <= 5; ++i)
        Linea(31, i, 120, {{"CodigoArticulo", "S"}, {"Descripcion", "Serie"}, {"NumeroLote", QString("N%1").arg(i)}});
    TAjustesImpresionFactura a;
    a.AgruparArticulosConDistintoLote = true;
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    EXPECT_EQ(Lineas(120, "Linea, Cantidad, Importe, NumeroLote"),
              QStringList({"1|6|60|L1: 1\r\nL2: 2\r\nL3: 3\r\n", "2|2|20|N4, N5"}));
}

// Route components under the line: the work order named in the extended description; a text
// that is not a work-order number reads nothing.
TEST_P(DatosLineas, ComponentesDeRuta)
{
    Tabla("UDADCOM");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, CodigoArticulo, Cantidad) VALUES (77, 'B', 3)");
    Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {"DetallarRutaEnFactura=SI"});
    Factura(130);
    Nota(41, Dia(3));
    Linea(41, 1, 130, {{"DescripcionAmpliada", "OT:77/1, otros"}});
    Linea(41, 2, 130, {{"DescripcionAmpliada", "OT:7 7; DROP TABLE UDADCOM/1"}});
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    EXPECT_EQ(Lineas(130, "Linea, CodigoArticulo, Cantidad, Descripcion"),
              QStringList({"1|A|1|Desc A\r\nOT:77/1, otros", "2|B|3|Artículo B", "3|A|1|Desc A\r\nOT:7 7; DROP TABLE UDADCOM/1"}));
}

// The composed description: each element of the configuration ends with a line break, an empty
// extended text included, and only the last break is dropped.
TEST_P(DatosLineas, DescripcionCompuestaPorLaConfiguracion)
{
    const struct
    {
        const char* cfg;
        const char* ampliada;
        const char* descripcion;
    } casos[] = {
        {"", "", "Desc A\r\n"},
        {"", "Mas texto", "Desc A\r\nMas texto"},
        {"Descripcion", "Mas texto", "Desc A"},
        {"DescripcionAmpliada", "", "Desc A"},
    };
    Factura(150);
    Nota(60, Dia(3));
    Linea(60, 1, 150);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cfg + std::string(" / ") + c.ampliada);
        Parametro("CfgDescripcionFactura", QString::fromUtf8(c.cfg));
        Ejecutar("UPDATE LALBARAN SET DescripcionAmpliada = ? WHERE NumeroAlbaran = 60", {QString::fromUtf8(c.ampliada)});
        ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        EXPECT_EQ(Lineas(150, "Descripcion"), QStringList({QString::fromUtf8(c.descripcion)}));
        datos.reset();
    }
}

// The works lines follow the delivery-note lines, so that no row shares their key.
TEST_P(DatosLineas, LineasDeObraTrasLasDeAlbaran)
{
    TEdicion edicion("KELDAWIN.EXE");
    Factura(140);
    Nota(51, Dia(3));
    Linea(51, 1, 140);
    Insertar("FACTROB", {{"NumeroFactura", 900}, {"NumeroFacturaReal", 140}, {"CodigoObra", 33}});
    Insertar("LFACTROB", {{"NumeroFactura", 900}, {"Linea", 1}, {"CodigoObra", 33}, {"Descripcion", "Obra"},
                          {"Cantidad", 2.0}, {"Precio", 5.0}, {"Importe", 10.0}});
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo);
    EXPECT_EQ(Lineas(140, "Linea, Descripcion"), QStringList({"1|Desc A\r\n", "2|Obra\r\n"})) << qPrintable(datos->Error());
    EXPECT_EQ(Cabecera(140)["CodigoObra"].toInt(), 33);
}

// One row per delivery note with its rounded sum, scaled by the percentage.
TEST_P(DatosLineas, UnaLineaPorAlbaranConPorcentaje)
{
    DosAlbaranes();
    TAjustesImpresionFactura a;
    a.AgruparAlbaranEnLinea = true;
    a.PorcentajeImportes = "50";
    ASSERT_EQ(Generar(a), TResultadoDatosFactura::Completo);
    EXPECT_EQ(Lineas(100, "Linea, Importe"), QStringList({"1|10", "2|5"}));
}

// A number that is 0 in every line of a window goes to its column's default, 0, never NULL; a
// column that is 0 in one line and not in another keeps each line's value.
TEST_P(DatosLineas, LosCerosDeLasColumnasNumericasSeGuardanComoCeros)
{
    Factura(100);
    Nota(11, Dia(2));
    Linea(11, 1, 100, {{"Cantidad", 0.0}, {"Precio", 0.0}, {"Importe", 0.0}, {"Dto1", 0.0}});
    Linea(11, 2, 100, {{"Cantidad2", 3.0}, {"Dto1", 5.0}});
    ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
    const TSqlResult r = General().Execute("SELECT Cantidad, Cantidad2, Precio, Dto1, Dto2, Dto3, Comision, LineaMemo"
                                           " FROM " + datos->TablaLineas() +
                                           " WHERE NumeroFactura = 100 AND CodigoArticulo = 'A' ORDER BY Linea");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 2);
    const double esperados[2][8] = {{0, 0, 0, 0, 0, 0, 0, 0}, {1, 3, 10, 5, 0, 0, 0, 0}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 8; ++k) {
            EXPECT_FALSE(r.rows[i][k].isNull()) << i << ", " << k;
            EXPECT_DOUBLE_EQ(r.rows[i][k].toDouble(), esperados[i][k]) << i << ", " << k;
        }
}

// A run's lines table that lacks some of the columns a line takes gives the print lines the
// company's lines give with those columns at their defaults: the lines are read by the columns
// their table has, and a column it lacks reads as no value. Each case names what the table has
// besides the keys.
TEST_P(DatosLineas, LineasDeUnaTablaSinAlgunasColumnas)
{
    struct TColumnaCaso {
        const char* nombre;
        const char* tipo;
        QVariant valores[2];
    };
    const TColumnaCaso columnas[] = {
        {"CodigoArticulo", "varchar(30)", {"A", "B"}},      {"Descripcion", "varchar(40)", {"Pieza 1", "Pieza 2"}},
        {"DescripcionAmpliada", "varchar(40)", {"Larga", ""}}, {"Version", "varchar(20)", {"V1", ""}},
        {"NumeroLote", "varchar(20)", {"L-1", ""}},         {"Cantidad", "float", {2.0, 0.5}},
        {"Cantidad2", "float", {3.0, 0.0}},                 {"Precio", "float", {5.0, 7.25}},
        {"Dto1", "float", {10.0, 0.0}},                     {"Importe", "float", {9.0, 3.625}},
        {"PorcentajeIVA", "float", {21.0, 10.0}},           {"NumeroBultos", "float", {1.0, 0.0}},
        {"NumeroMovimiento", "integer", {77, 0}},           {"Ubicacion", "varchar(20)", {"X", "Y"}}};
    const QStringList casos[] = {{},
                                 {"Descripcion", "Importe"},
                                 {"CodigoArticulo", "Descripcion", "Cantidad", "Precio", "Importe", "Ubicacion"},
                                 {"Descripcion", "DescripcionAmpliada", "Version", "NumeroLote", "Cantidad2", "Dto1",
                                  "PorcentajeIVA", "NumeroBultos", "NumeroMovimiento"}};
    const QString base = General().DatabaseName();
    const QString tabla = base + ".TMPLALCOLUMNAS";
    Factura(100);
    Nota(11, Dia(2));
    for (const QStringList& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.join(',')));
        QStringList definicion{"NumeroAlbaran integer", "Linea integer", "NumeroFactura integer"};
        for (const TColumnaCaso& c : columnas)
            if (caso.contains(QLatin1String(c.nombre)))
                definicion << QLatin1String(c.nombre) + QLatin1Char(' ') + QLatin1String(c.tipo);
        ASSERT_TRUE(General().Execute("CREATE TABLE TMPLALCOLUMNAS (" + definicion.join(", ") + ")").ok);
        Ejecutar("DELETE FROM LALBARAN");
        for (int i = 0; i < 2; ++i) {
            QVariantMap fila{{"NumeroAlbaran", 11}, {"Linea", i + 1}, {"NumeroFactura", 100}};
            for (const TColumnaCaso& c : columnas)
                if (caso.contains(QLatin1String(c.nombre)))
                    fila[QLatin1String(c.nombre)] = c.valores[i];
            QStringList nombres;
            QVariantList valores;
            for (auto it = fila.constBegin(); it != fila.constEnd(); ++it) {
                nombres << it.key();
                valores << it.value();
            }
            ASSERT_TRUE(General().Execute("INSERT INTO TMPLALCOLUMNAS (" + nombres.join(", ") + ") VALUES (" +
                                              QStringList(nombres.size(), "?").join(", ") + ")",
                                          valores)
                            .ok);
            fila.remove("Ubicacion"); // the company's lines have it too: only the run's table is cut
            Insertar("LALBARAN", fila);
        }
        const auto lineas = [this] {
            return FilasGeneral("SELECT * FROM " + datos->TablaLineas() + " WHERE NumeroFactura = 100 ORDER BY Linea, LineaMemo");
        };
        ASSERT_EQ(Generar(), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        const QStringList esperadas = lineas();
        AutorizarTablaListadoFacturas(tabla);
        TAjustesImpresionFactura a;
        a.Opciones = TOpcionesListadoFacturas::Leer("TablaLAlbaran=" + tabla);
        EXPECT_EQ(Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos->Error());
        EXPECT_EQ(lineas(), esperadas);
        EXPECT_EQ(esperadas.size(), 2) << qPrintable(esperadas.join('\n'));
        if (caso.contains("Descripcion")) {
            EXPECT_TRUE(esperadas.join('\n').contains("Pieza 2")) << qPrintable(esperadas.join('\n'));
        }
        RetirarTablaListadoFacturas(tabla);
        General().Execute("DROP TABLE TMPLALCOLUMNAS");
    }
}

INSTANTIATE_FOR_ENGINES(DatosLineas);

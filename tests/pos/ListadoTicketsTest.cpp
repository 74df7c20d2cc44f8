// The ticket listing for a system printer on both engines: the request a caller leaves (taken
// over once, then cleared), the header and line rows of the print engine's tables (copies,
// rates, customs codes, cash data, merged lines), the statements per window of tickets, the
// printing at once without a window, and a real PDF read with qpdf and pdftotext.
#include "TicketsFixture.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "pos/ListadoTickets.h"
#include "pos/windows/TfPUNTLTIC.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

// Builds the world each test starts from: ticket 7 for customer 1, one "Ticket" format, articles A
// and B sharing a customs code, and an empty print request. The tests then leave a request in the
// global PeticionListadoTickets or fill in the window's fields, run the listing, and read back the
// two tables the print engine is fed from. The request, the forced output and the two print flags
// are process-wide, so TearDown has to put them back or they would leak into the next test.
class ListadoTickets : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it is
        // checked again here before any statement runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These tables have to come before Formato, which inserts into IMPRESO.
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // No preview and no dialog: the run goes straight to its output, with nobody there to
        // answer a window.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Formato("TIC", "Ticket");
        // Both articles get the same code on purpose: a ticket with A, B and A again must show
        // "HS1" once in its header, not repeated per line.
        Ejecutar("UPDATE ARTICULO SET CodigoMercancia = 'HS1' WHERE Codigo IN ('A', 'B')");
        Albaran(7);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 7");
        PeticionListadoTickets.Limpiar();
    }
    void TearDown() override
    {
        // GoogleTest also calls TearDown after a skipped or failed SetUp, so these resets depend
        // on nothing that SetUp did.
        PeticionListadoTickets.Limpiar();
        TfPUNTLTIC::SalidaForzada.clear();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        TicketsTest::TearDown();
    }
    // Adds a format that can be listed. tipo goes to TipoDocumento, which is what a request's kind
    // of document is matched against; codigo serves as code and description alike. The template
    // sets each label at the same height as its field (TICKET at 10;10 and the number at 50;10),
    // and the PDF test relies on that to find label and value on one line of text.
    void Formato(const QString& codigo, const QString& tipo)
    {
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                 {codigo, codigo, tipo,
                  QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;TICKET\nCamp=50;10;0;NumeroAlbaran\n"
                                 "Text=10;20;0;EFECTIVO\nCamp=50;20;0;Efectivo\nText=10;30;0;VUELTAS\n"
                                 "Camp=50;30;0;Vueltas\n[LINEAS]\nCamp=10;0;0;CodigoArticulo\n"
                                 "Camp=60;0;0;Cantidad\n")});
    }
    // Adds a line to ticket 7, always that one. Importe is worked out here as quantity times
    // price, so a line of 2 at 5 carries 10, and the VAT rate is stored beside it without being
    // added in.
    void Linea(int linea, const QString& articulo, double cantidad, double precio, double iva = 0)
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo) VALUES (7, ?, ?, 'D', 'Amp', ?, ?, ?, ?, 0)",
                 {linea, articulo, cantidad, precio, cantidad * precio, iva});
    }
    // One run of the window as it was made, its tables kept and read back.
    struct TRun
    {
        QList<QVariantMap> cabeceras, lineas;
        qint64 sentencias = 0;
    };
    // Prints through the window's own button into a throwaway PDF and returns what the print
    // tables held. The sink is emptied first, so that a message found afterwards belongs to this
    // run. Any message at all fails the expectation, so a run that is meant to complain has to
    // call pbListarClick itself.
    TRun Listar(TfPUNTLTIC& w)
    {
        // Without this the tables would not outlast the run for the queries below. Keeping them
        // makes this helper responsible for dropping them, which it does once both are read.
        w.ConservarTemporales = true;
        w.VisualizacionPrevia->SetChecked(false);
        QTemporaryDir carpeta;
        TfPUNTLTIC::SalidaForzada = "PDF:" + carpeta.filePath("x.pdf");
        sink.Clear();
        w.pbListarClick();
        TfPUNTLTIC::SalidaForzada.clear();
        EXPECT_TRUE(Mostrados().isEmpty()) << qPrintable(Mostrados().join('\n'));
        TRun run;
        run.sentencias = w.SentenciasUltimaEjecucion;
        // The order is fixed here because the tests address rows by index.
        run.cabeceras = Filas("SELECT * FROM " + w.TablaCabecera() + " ORDER BY NumeroAlbaran");
        run.lineas = Filas("SELECT * FROM " + w.TablaLineas() + " ORDER BY NumeroAlbaran, Linea");
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
        return run;
    }
    QList<QVariantMap> Filas(const QString& sql) { return FilasGenerales(sql); }
    // Row keys are in lower case, so the column name is lowered before the lookup. A null reads as
    // an empty string here and as 0 in N; where null and zero must be told apart, a test asks the
    // QVariant itself.
    static QString V(const QVariantMap& m, const char* n) { return m.value(QString::fromLatin1(n).toLower()).toString(); }
    static double N(const QVariantMap& m, const char* n) { return m.value(QString::fromLatin1(n).toLower()).toDouble(); }
    // Leaves a request whose ranges each hold a single value: one ticket, customer 1, the ticket's
    // own date. The cash data is lines of name=value parted by CRLF, with a decimal comma. The
    // kind of document is not touched, so it stays "Ticket" unless the test sets it.
    void PedirTicket(int numero, bool automatica)
    {
        TPeticionListadoTickets& p = PeticionListadoTickets;
        p.DesdeAlbaran = p.HastaAlbaran = numero;
        p.DesdeCliente = p.HastaCliente = 1;
        p.DesdeFecha = p.HastaFecha = QDate(2026, 3, 10);
        p.DatosCobro = "Efectivo=20\r\nVueltas=7,65";
        p.ImpresionAutomatica = automatica;
    }
};

TEST_P(ListadoTickets, ARequestIsTakenOverOnceAndCleared)
{
    PedirTicket(7, false);
    PeticionListadoTickets.TipoDocumentoImpreso = "Vale";
    // With TIC and VAL both in the table, the list of formats must hold VAL alone, which shows
    // that it is filtered by the requested kind.
    Formato("VAL", "Vale");
    {
        TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
        EXPECT_EQ(w.DesdeAlbaran->Text(), "7");
        EXPECT_EQ(w.HastaFecha->Text(), "10/03/2026");
        EXPECT_EQ(w.TipoDocumentoImpreso(), "Vale");
        EXPECT_EQ(w.CodigosFormato(), QStringList({"VAL"}));
        EXPECT_EQ(w.DatosCobro(), "Efectivo=20\r\nVueltas=7,65");
    }
    // The request goes back to its defaults, not to blanks: the kind of document returns to
    // "Ticket".
    EXPECT_EQ(PeticionListadoTickets.DesdeAlbaran, 0);
    EXPECT_EQ(PeticionListadoTickets.TipoDocumentoImpreso, "Ticket");
    EXPECT_TRUE(PeticionListadoTickets.DatosCobro.isEmpty());
    // The next opening is the menu's: ticket formats, the year written in full, no cash data.
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    EXPECT_EQ(w.CodigosFormato(), QStringList({"TIC"}));
    EXPECT_EQ(w.DesdeAlbaran->Text(), "0");
    EXPECT_EQ(w.HastaAlbaran->Text(), "999999999");
    const int anio = Reloj::Hoy().year();
    EXPECT_EQ(w.DesdeFecha->Text(), QString("01/01/%1").arg(anio));
    EXPECT_EQ(w.HastaFecha->Text(), QString("31/12/%1").arg(anio));
    Linea(1, "A", 1, 2);
    // The default range starts on 1 January of the current year, while ticket 7 is dated
    // 10/03/2026. Moving the start back keeps the ticket in range whatever year the test runs in.
    w.DesdeFecha->SetText("01/01/2026");
    const TRun r = Listar(w);
    ASSERT_EQ(r.cabeceras.size(), 1);
    EXPECT_EQ(N(r.cabeceras[0], "Efectivo"), 0);
    EXPECT_EQ(N(r.cabeceras[0], "Vueltas"), 0);
}

TEST_P(ListadoTickets, HeaderRowsCarryCopiesRatesCustomsCodesAndCash)
{
    Linea(1, "A", 2, 5);
    Linea(2, "B", 0, 3);
    Linea(3, "A", 1, 4);
    Ejecutar("UPDATE CLIENTE SET CopiasAlbaran = 3, CIF = 'B111' WHERE Codigo = 1");
    PedirTicket(7, false);
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    w.AgruparLineasMismoArticulo->SetChecked(false);
    const TRun r = Listar(w);
    ASSERT_EQ(r.cabeceras.size(), 1);
    const QVariantMap& c = r.cabeceras[0];
    EXPECT_EQ(N(c, "NumeroCopias"), 3);
    EXPECT_EQ(V(c, "CIF"), "B111");
    EXPECT_EQ(V(c, "CodigoMercancia"), "HS1");
    EXPECT_EQ(N(c, "NumeroLineasTicket"), 3);
    EXPECT_DOUBLE_EQ(N(c, "Efectivo"), 20);
    // The text "7,65" of the request arrives as the number 7.65.
    EXPECT_DOUBLE_EQ(N(c, "Vueltas"), 7.65);
    // 2 x 5 + 0 x 3 + 1 x 4 = 14, with no VAT on any line.
    EXPECT_DOUBLE_EQ(N(c, "TotalAlbaran"), 14);
    // No VAT: no rate printed rather than a zero rate.
    EXPECT_EQ(V(c, "PorcentajeIVA1"), "");
    EXPECT_TRUE(V(c, "Membrete").startsWith("Cliente Uno\r\n")) << qPrintable(V(c, "Membrete"));
    ASSERT_EQ(r.lineas.size(), 3);
    // 10 over a quantity of 2. The next line has quantity 0, so it has no price per unit, and null
    // is expected there rather than 0.
    EXPECT_DOUBLE_EQ(N(r.lineas[0], "PrecioNeto"), 5);
    EXPECT_TRUE(r.lineas[1].value("precioneto").isNull());
    // A customer without own codes: the article's.
    EXPECT_EQ(V(r.lineas[1], "CodigoAlternativo"), "B");
    EXPECT_EQ(V(r.lineas[0], "DescripcionCompleta"), "D\r\nAmp");
    EXPECT_EQ(V(r.lineas[0], "Descripcion"), "D");

    // A customer with copies 0, or no customer row, prints once; a rate of 21 as "21%".
    Ejecutar("UPDATE CLIENTE SET CopiasAlbaran = 0 WHERE Codigo = 1");
    Ejecutar("UPDATE LALBARAN SET PorcentajeIVA = 21 WHERE NumeroAlbaran = 7");
    const TRun r2 = Listar(w);
    // The table keeps the customer's 0 as it was read; only a missing customer row, tried below,
    // puts a 1 in its place.
    EXPECT_EQ(N(r2.cabeceras[0], "NumeroCopias"), 0);
    EXPECT_EQ(V(r2.cabeceras[0], "PorcentajeIVA1"), "21%");
    // The line of 10 plus 21% is 12.1.
    EXPECT_DOUBLE_EQ(N(r2.lineas[0], "ImporteConIVA"), 12.1);
    Ejecutar("DELETE FROM CLIENTE WHERE Codigo = 1");
    EXPECT_EQ(N(Listar(w).cabeceras[0], "NumeroCopias"), 1);
}

// Every header column the ticket prints as read, or looks up by its code, lands under its own
// name with its own value.
TEST_P(ListadoTickets, HeaderColumnsCarryTheirOwnValues)
{
    Linea(1, "A", 1, 2);
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (4, 'Agente Cuatro')");
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (3, 'Contado')");
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (6, 'Transportes Seis')");
    Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
    Ejecutar("UPDATE CLIENTE SET CodigoProveedor = 'PRV9' WHERE Codigo = 1");
    // Values that could be mistaken for one another differ: the discounts and surcharge run from 1
    // to 4, the amounts from 5 to 9. A column filled from its neighbour therefore fails; keep them
    // distinct when adding more.
    Ejecutar("UPDATE ALBARAN SET RazonSocial = 'Uno S.L.', Direccion = 'Calle 1', CodigoPostal = '20001', "
             "Poblacion = 'Donostia', Provincia = 'Gipuzkoa', Pais = 'España', CIF = 'B222', Reexpedidor = 'Reex', "
             "SuPedido = 'SP-1', TipoEmbalaje = 'Caja', TipoPortes = 'Debidos', Observaciones = 'Obs', "
             "Incoterms = 'FOB', CodigoAgente = 4, CodigoFPago = 3, CodigoTransporte = 6, Cambio = 1.5, "
             "NumeroBultos = 2, PesoNeto = 3.25, PesoBruto = 4.5, DtoPPago = 1, RgoFinanciacion = 2, "
             "DtoComercial = 3, DtoEspecial = 4, ImporteEmbalaje = 6, ImportePortes = 7, ImporteAnticipo = 5, "
             "Seguros = 8, Fletes = 9 WHERE NumeroAlbaran = 7");
    PedirTicket(7, false);
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    const TRun r = Listar(w);
    ASSERT_EQ(r.cabeceras.size(), 1);
    const QVariantMap& c = r.cabeceras[0];
    const QList<QPair<const char*, QString>> textos = {
        {"Nombre", "Cliente Uno"}, {"RazonSocial", "Uno S.L."}, {"Direccion", "Calle 1"},
        {"CodigoPostal", "20001"}, {"Poblacion", "Donostia"}, {"Provincia", "Gipuzkoa"}, {"Pais", "España"},
        {"Reexpedidor", "Reex"}, {"SuPedido", "SP-1"}, {"TipoEmbalaje", "Caja"}, {"TipoPortes", "Debidos"},
        {"Observaciones", "Obs"}, {"Incoterms", "FOB"}, {"NombreAgente", "Agente Cuatro"},
        {"DescripcionFPago", "Contado"}, {"DescripcionMoneda", "Euro"}, {"AbreviaturaMoneda", "EUR"},
        {"NombreTransporte", "Transportes Seis"}, {"CodigoProveedor", "PRV9"},
        // The customer's own tax code stands over the note's.
        {"CIF", ""}};
    for (const auto& [columna, valor] : textos)
        EXPECT_EQ(V(c, columna), valor) << columna;
    const QList<QPair<const char*, double>> numeros = {
        {"NumeroAlbaran", 7}, {"CodigoCliente", 1}, {"CodigoAgente", 4}, {"CodigoFPago", 3}, {"CodigoMoneda", 1},
        {"CodigoTransporte", 6}, {"Cambio", 1.5}, {"NumeroBultos", 2}, {"PesoNeto", 3.25}, {"PesoBruto", 4.5},
        {"DtoPPago", 1}, {"RgoFinanciacion", 2}, {"DtoComercial", 3}, {"DtoEspecial", 4}, {"ImporteEmbalaje", 6},
        {"ImportePortes", 7}, {"ImporteAnticipo", 5}, {"Seguros", 8}, {"Fletes", 9}, {"NumeroLineasTicket", 1}};
    for (const auto& [columna, valor] : numeros)
        EXPECT_DOUBLE_EQ(N(c, columna), valor) << columna;
    // The column comes back with a time part, so only the date is compared.
    EXPECT_EQ(c.value("fechaalbaran").toDateTime().date(), QDate(2026, 3, 10));
}

TEST_P(ListadoTickets, MergedLinesJoinBySameArticleAndPrice)
{
    Linea(1, "A", 1, 2);
    Linea(2, "A", 2, 2.000001);
    Linea(3, "A", 1, 3);
    Linea(5, "A", 4, 3);
    Linea(6, "B", 1, 2);
    PedirTicket(7, false);
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    w.AgruparLineasMismoArticulo->SetChecked(true);
    const TRun r = Listar(w);
    QStringList filas;
    for (const auto& l : r.lineas)
        filas << V(l, "Linea") + ":" + V(l, "CodigoArticulo") + ":" + V(l, "Cantidad") + ":" + V(l, "LineaAlbaran");
    // The counter keeps rising over merged lines: gaps in Linea.
    EXPECT_EQ(filas.join('|'), "1:A:3:1|3:A:5:3|5:B:1:6");
    // When merging, Descripcion takes both texts and DescripcionCompleta stays empty, the reverse
    // of the unmerged listing.
    EXPECT_EQ(V(r.lineas[0], "Descripcion"), "D\r\nAmp");
    EXPECT_EQ(V(r.lineas[0], "DescripcionCompleta"), "");
    // 1 x 3 + 4 x 3: amounts are added up along with the quantities.
    EXPECT_NEAR(N(r.lineas[1], "Importe"), 15, 1e-9);
    w.AgruparLineasMismoArticulo->SetChecked(false);
    EXPECT_EQ(Listar(w).lineas.size(), 5);
}

// Each ticket's totals follow its own series' VAT mode, the series read once for the whole run.
TEST_P(ListadoTickets, TotalsFollowEachTicketsSeriesVatMode)
{
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, ModalidadIVA, NumeroDigitos) VALUES (2, 'Caja', 'IVA Incluido', 4)");
    Albaran(2005);
    // Both tickets get the same line, 12.1 at 21%, so any difference in the totals comes from the
    // series alone.
    for (int n : {7, 2005})
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, Importe, PorcentajeIVA, "
                 "PorcentajeRgo) VALUES (?, 1, 'A', 1, 12.1, 12.1, 21, 0)",
                 {n});
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    w.DesdeFecha->SetText("01/01/2026");
    w.DesdeAlbaran->SetText("7");
    w.HastaAlbaran->SetText("2005");
    const TRun r = Listar(w);
    ASSERT_EQ(r.cabeceras.size(), 2);
    EXPECT_DOUBLE_EQ(N(r.cabeceras[0], "BaseImponible"), 12.1);
    // VAT goes on top here: 12.1 x 1.21 = 14.641, rounded to 14.64. For ticket 2005 the 12.1
    // already contains it, so the base is 12.1 / 1.21 = 10.
    EXPECT_DOUBLE_EQ(N(r.cabeceras[0], "TotalAlbaran"), 14.64);
    EXPECT_DOUBLE_EQ(N(r.cabeceras[1], "BaseImponible"), 10);
    EXPECT_DOUBLE_EQ(N(r.cabeceras[1], "TotalAlbaran"), 12.1);
}

TEST_P(ListadoTickets, StatementsArePerWindowOfTicketsNotPerTicket)
{
    // Five more than one window holds, so the run needs exactly two windows, the second partly
    // filled. The limit on statements below counts on that 2.
    const int tickets = TListadoTickets::kVentana + 5;
    for (int n = 100; n < 100 + tickets; ++n) {
        Albaran(n);
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, Importe, PorcentajeIVA, "
                 "PorcentajeRgo) VALUES (?, 1, 'A', 1, 1, 1, 0, 0), (?, 2, 'B', 1, 1, 1, 0, 0), "
                 "(?, 3, 'A', 3, ?, 1, 21, 0), (?, 4, 'B', 7, 0.1, 0.7, 10, 0)",
                 {n, n, n, 1.0 / 3, n});
    }
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    w.DesdeFecha->SetText("01/01/2026");
    // Starting at 100 leaves out ticket 7, which would otherwise add a header.
    w.DesdeAlbaran->SetText("100");
    const TRun r = Listar(w);
    EXPECT_EQ(r.cabeceras.size(), tickets);
    EXPECT_EQ(r.lineas.size(), 4 * tickets);
    // Per run the headers and the totals' parameters (the series among them), then per window a
    // handful (lines, the customers' codes), whatever the number of tickets.
    EXPECT_LE(r.sentencias, 4 + 2 * 11) << r.sentencias;

    // A long run's rows (written in bulk: on PostgreSQL as one COPY) are a short run's.
    w.HastaAlbaran->SetText("100");
    const TRun uno = Listar(w);
    ASSERT_EQ(uno.cabeceras.size(), 1);
    ASSERT_EQ(uno.lineas.size(), 4);
    // Turns a whole row into one string, in key order, so two rows are compared on every column,
    // including those no test names.
    const auto texto = [](const QVariantMap& m) {
        QStringList t;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            t << it.key() + "=" + it.value().toString();
        return t.join('|');
    };
    EXPECT_EQ(texto(r.cabeceras[0]), texto(uno.cabeceras[0]));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(texto(r.lineas[i]), texto(uno.lineas[i])) << i;
    // A third has no finite decimal form, so the stored price can only be compared within a
    // tolerance.
    EXPECT_NEAR(N(uno.lineas[2], "Precio"), 1.0 / 3, 1e-8);
    EXPECT_NEAR(N(uno.lineas[2], "PrecioConIVA"), 1.21 / 3, 1e-8);
    // Two lines of 1 without VAT, 1 at 21% and 0.7 at 10%: 2 + 1.21 + 0.77 = 3.98.
    EXPECT_NEAR(N(uno.cabeceras[0], "TotalAlbaran"), 2 + 1.21 + 0.77, 1e-9);
}

TEST_P(ListadoTickets, AnAutomaticRequestPrintsAtOnceWithoutTheOpenWindow)
{
    // The price agrees with the requested cash data: 20 paid less 12.35 leaves 7.65 change.
    Linea(1, "A", 1, 12.35);
    TfPUNTLTIC abierta(nullptr, facturacion.get(), almacen.get());
    // A number the request does not use, so that any overwriting of the open window would show.
    abierta.DesdeAlbaran->SetText("555");
    PedirTicket(7, true);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("ticket.pdf");
    TfPUNTLTIC::SalidaForzada = "PDF:" + pdf;
    TfPUNTLTIC::AtenderPeticion();
    TfPUNTLTIC::SalidaForzada.clear();
    // The open listing keeps its selection; the request is gone.
    EXPECT_EQ(abierta.DesdeAlbaran->Text(), "555");
    EXPECT_FALSE(PeticionListadoTickets.TieneTicket());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The -layout option keeps a label and its value on the same line of text, which the patterns
    // below need. They allow any run of blanks between the two and either decimal sign, and the
    // closing \b stops 7 from matching 70.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains(QRegularExpression("TICKET\\s+7\\b"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("EFECTIVO\\s+20\\b"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QRegularExpression("VUELTAS\\s+7[,.]65\\b"))) << qPrintable(texto);

    // No format of the kind: told, nothing printed.
    Ejecutar("DELETE FROM IMPRESO");
    PedirTicket(7, true);
    // The earlier PDF has to go first, or the check that no file exists would find the old one.
    QFile::remove(pdf);
    TfPUNTLTIC::SalidaForzada = "PDF:" + pdf;
    EXPECT_FALSE(TfPUNTLTIC::ImprimirPeticion(facturacion.get(), almacen.get()));
    TfPUNTLTIC::SalidaForzada.clear();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(Mostrados().contains("¡Debe definir el Formato del Impreso")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(ListadoTickets, ABadRangeIsToldAndNothingIsListed)
{
    TfPUNTLTIC w(nullptr, facturacion.get(), almacen.get());
    w.HastaCliente->SetText("x");
    // Called directly because Listar expects a silent run and then reads the tables. The count of
    // -1 sets a refused run apart from one that found 0 tickets.
    w.pbListarClick();
    EXPECT_EQ(w.TicketsListados, -1);
    EXPECT_TRUE(Mostrados().contains("¡El valor de Hasta Cliente es incorrecto! Repita por favor."))
        << qPrintable(Mostrados().join('\n'));
}

} // namespace

// TEST_P only defines the tests; this line gives them their parameter values, so each one runs
// once per engine.
INSTANTIATE_FOR_ENGINES(ListadoTickets);

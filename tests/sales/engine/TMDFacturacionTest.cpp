// The sales module on both engines: tables, numbering, invoiced state, totals, marks, look-ups.
#include "FacturacionFixture.h"

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlServerObjects.h"
#include "core/data/module/RegistroModulos.h"
#include "sales/engine/RegistroMotorVentas.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/TMDFacturacionExt.h"
#include "sales/engine/TotalesVenta.h"

#include <clocale>
#include <cstdio>

// Runs the sales module against a real database on each engine and checks what it returns, what it
// writes and what it reports. Each test inserts its own rows with the fixture's helpers, calls the
// module, and compares the answer or reads the table back. Steps inside a test build on the rows
// and parameters left by the steps before them, so they cannot be reordered freely. Totals are
// checked both against fixed figures and by comparing the database functions with the C++
// calculation. The two plain tests at the end use no database: they check the helpers that read
// and write row fields by name.
class Facturacion : public FacturacionTest
{
};

TEST_P(Facturacion, TablasConSusClavesEIndices)
{
    for (const char* t : {"LPACKING", "CLIEARTI", "CLIEARTR", "DUZU", "LDECA", "FACTROB", "LFACTROB", "COEFICOB",
                          "OBRA", "PARAOBRA"})
        Tabla(QString::fromLatin1(t));
    QStringList primeros;
    // Keeps the first column of each index, since that is the one that lets a search by invoice
    // number use it. Names are put in upper case because the engines may spell them differently.
    for (const TSqlIndexInfo& i : Empresa().Catalogue().Indexes("LALBARAN"))
        primeros << i.fields.value(0).toUpper();
    EXPECT_TRUE(primeros.contains("NUMEROFACTURA")) << qPrintable(primeros.join(','));
    EXPECT_TRUE(primeros.contains("NUMEROFACTURAPROVISIONAL"));
    // Gives the columns of the index whose name ends in "_Clave1", in key order. With no such
    // index the text is empty and the comparison fails.
    const auto clave = [this](const char* tabla) {
        for (const TSqlIndexInfo& i : Empresa().Catalogue().Indexes(QString::fromLatin1(tabla)))
            if (i.name.endsWith("_Clave1", Qt::CaseInsensitive))
                return i.fields.join(';').toUpper();
        return QString();
    };
    EXPECT_EQ(clave("LALBARAN"), "NUMEROALBARAN;LINEA");
    EXPECT_EQ(clave("LPACKING"), "NUMEROALBARAN;LINEA");
    EXPECT_EQ(clave("CLIEARTR"), "CODIGOCLIENTE;CODIGOARTICULO;LINEA");
    EXPECT_EQ(clave("LDECA"), "NUMERODOCUMENTO;TIPODOCUMENTOAUX;NUMERODOCUMENTOAUX");
    // A text longer than its column is refused.
    EXPECT_FALSE(Empresa().Execute("INSERT INTO ALBARAN (NumeroAlbaran, CodigoAgrupacion) VALUES (1, 'XYZ')").ok);
}

TEST_P(Facturacion, NumeracionDeAlbaranesYFacturas)
{
    // Without series: the table's last number plus 1.
    EXPECT_EQ(facturacion->NuevoNumeroAlbaran(7), 1);
    // NumeroDigitos is the length of the whole number, series code included: series 7 with 4
    // digits runs from 7000 to 7999, and series 12 with 6 digits from 120000 to 129999.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (7, 4), (12, 6), (3, 3), (5, 12)");
    Parametro("Series", "SI");
    struct TCaso { int serie; QList<int> usados; int albaran; };
    // The next number is the highest used within the range plus 1. In the second case 8000 lies
    // outside series 7 and is ignored, and the gap after 7001 is not filled, giving 7041. In the
    // last case 129999 alone makes the series full, whatever gaps lie below it.
    const QList<TCaso> casos = {
        {7, {}, 7001},
        {7, {7001, 7040, 8000}, 7041},
        {3, {}, 300000001},      // 3 digits count as 9
        {5, {}, 500000001},      // 12 digits count as 9
        {9, {}, -1},             // no such series
        {12, {120000, 129999}, -1}, // full range
    };
    for (const TCaso& c : casos) {
        // Each case has to see its own notes only, or the highest number of an earlier case would
        // still count.
        Ejecutar("DELETE FROM ALBARAN");
        for (int n : c.usados)
            Albaran(n);
        EXPECT_EQ(facturacion->NuevoNumeroAlbaran(c.serie), c.albaran) << c.serie;
    }
    // Invoices use series unless Series is "NO" (empty counts as in use); a missing series
    // falls back to the last number plus 1; a full range gives -1.
    Parametro("Series", "");
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(12), 120001);
    // 129999 fills series 12 and is also the highest number in the table, so series 9, which does
    // not exist, gets 130000 below. 7005 leads series 7 to 7006.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura) VALUES (129999), (7005)");
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(12), -1);
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(7), 7006);
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(9), 130000);
    // Provisional invoices are numbered from a table of their own, so the full range in FACTURA
    // does not matter and the series starts at 120001.
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(12, "Provisional"), 120001);
    Parametro("Series", "NO");
    // With series off the range is no limit: the table's 129999 plus 1.
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(12), 130000);
    // A failing query is a failure, not number 0 or 1.
    Ejecutar("DROP TABLE FACTURA2");
    // Refuses to create tables, so the one just dropped cannot come back and the query really
    // fails.
    modulo->CreacionTabla = [](const QString&, const QString&) { return false; };
    EXPECT_EQ(facturacion->SiguienteFacturaDisponible(12, "Provisional"), -1);
}

TEST_P(Facturacion, EstadoFacturadoYSituacion)
{
    Albaran(1);
    LineaAlbaran(1, 1, 10, 21, "A", 100);
    LineaAlbaran(1, 2, 10, 21, "A", 100);
    LineaAlbaran(1, 3, 10, 21, "A", 0, 500);
    EXPECT_TRUE(facturacion->EsAlbaranFacturado(1, 0));
    EXPECT_TRUE(facturacion->EsAlbaranFacturado(1, 3));
    EXPECT_EQ(facturacion->SituacionAlbaran(1), "ParcialmenteFacturado");
    Albaran(2);
    // A note without lines is not invoiced, although it has no free line either.
    EXPECT_FALSE(facturacion->EsAlbaranFacturado(2, 0));
    EXPECT_EQ(facturacion->SituacionAlbaran(2), "Pendiente");
    LineaAlbaran(2, 1, 10, 21, "A", 0, 500);
    EXPECT_TRUE(facturacion->EsAlbaranFacturado(2, 0));
    // The two methods differ on purpose here: the provisional invoice makes the note count as
    // invoiced, while its situation is still pending.
    EXPECT_EQ(facturacion->SituacionAlbaran(2), "Pendiente");
    LineaAlbaran(2, 2, 10);
    // One free line is enough for the whole note to count as not invoiced.
    EXPECT_FALSE(facturacion->EsAlbaranFacturado(2, 0));
    EXPECT_FALSE(facturacion->EsAlbaranFacturado(2, 2));
    // A list is answered note by note: invoiced in either kind (3), a free line among invoiced
    // ones (4, first or last), an empty invoice number as free (5), no lines (6), not a note (7).
    LineaAlbaran(3, 1, 10, 21, "A", 0, 600);
    LineaAlbaran(3, 2, 10, 21, "A", 700);
    LineaAlbaran(4, 1, 10);
    LineaAlbaran(4, 2, 10, 21, "A", 800);
    LineaAlbaran(5, 1, 10, 21, "A", 800);
    LineaAlbaran(5, 2, 10, 21, "A", 800);
    // Written without the helper so that NumeroFactura stays NULL, which has to count as free just
    // as 0 does.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Importe) VALUES (5, 3, 1)");
    Albaran(6);
    EXPECT_EQ(facturacion->AlbaranesFacturados({1, 2, 3, 4, 5, 6, 7}), QSet<int>({1, 3}));
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = 800 WHERE NumeroAlbaran = 5 AND Linea = 3");
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = 800 WHERE NumeroAlbaran = 4 AND Linea = 1");
    // Turns note 4 round: its first line is now invoiced and its last one free, and it must still
    // be left out. Note 5 has lost its empty number and comes in.
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = NULL WHERE NumeroAlbaran = 4 AND Linea = 2");
    EXPECT_EQ(facturacion->AlbaranesFacturados({5, 4, 3}), QSet<int>({3, 5}));
}

TEST_P(Facturacion, TotalesDelAlbaranSeLeenConPuntoDecimal)
{
    Albaran(1);
    // The 21 % lines give 1234,5; 10 % off leaves 1111,05, a further 5 % (55,55) leaves 1055,50,
    // and the 4 of packing, taxed at the same 21 %, makes 1059,5.
    Ejecutar("UPDATE ALBARAN SET DtoComercial = 10, DtoPPago = 5, ImporteEmbalaje = 4, PorcentajeIVAPortes = 21 "
             "WHERE NumeroAlbaran = 1");
    LineaAlbaran(1, 1, 1234.5);
    LineaAlbaran(1, 2, 50, 10);
    Ejecutar("INSERT INTO ARTICULO (Codigo, MasaNeta) VALUES ('A', 2.5)");
    std::array<double, 24> totales{};
    // The Spanish locale writes decimals with a comma, and number functions of the C library
    // follow it. The answer's text uses a point, so reading it must not depend on the locale.
    for (const char* locale : {"C", "es_ES.UTF-8"}) {
        std::setlocale(LC_NUMERIC, locale);
        // No expected figure is -1, so a position that the call does not fill shows up.
        totales.fill(-1);
        ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(1, " To do", totales, false));
        EXPECT_DOUBLE_EQ(totales[9], 1059.5) << locale;   // 1234,5 - 123,45 - 55,55 + 4 of packing
        EXPECT_DOUBLE_EQ(totales[4], 1284.5);
        EXPECT_DOUBLE_EQ(totales[8], 5);                  // 2 lines of 1 x 2,5
        EXPECT_DOUBLE_EQ(totales[12], 21);
        EXPECT_DOUBLE_EQ(totales[23], 0);                 // no third surcharge
    }
    // The locale belongs to the whole process and would otherwise reach the tests that run later.
    std::setlocale(LC_NUMERIC, "C");
    // An answer without a name, or with a value that is no number, gives 0 there.
    totales.fill(-1);
    TMDFacturacion::LeerTotalesAlbaran("TotalAlbaran=1,234.50\r\nSubtotal=abc\r\nImporteRGO2=0.5", totales);
    // The comma in "1,234.50" is taken as a thousands separator and not as the decimal mark.
    EXPECT_DOUBLE_EQ(totales[7], 1234.5);
    EXPECT_DOUBLE_EQ(totales[4], 0);
    EXPECT_DOUBLE_EQ(totales[22], 0.5);
    EXPECT_DOUBLE_EQ(totales[23], 0);
    // No answer at all (the totals not asked for) gives 0 everywhere, and so does an answer of
    // blanks only.
    for (const char* texto : {"", " ", "\r\n"}) {
        totales.fill(-1);
        TMDFacturacion::LeerTotalesAlbaran(QString::fromLatin1(texto), totales);
        for (double t : totales)
            EXPECT_DOUBLE_EQ(t, 0) << '"' << texto << '"';
    }
    // Note 0 leaves the array as it was.
    totales.fill(7);
    // Leaving early writes nothing at all, unlike an empty answer, which sets the 24 positions to
    // 0.
    facturacion->CalculaTotalesAlbaran(0, "Todo", totales, false);
    EXPECT_DOUBLE_EQ(totales[0], 7);
}

// A note's weight adds each line's quantity times its article's mass, each product rounded on its
// own: lines repeating an article and a quantity, a code spelled in another case, an article
// with a mass of 0 or none, a code no article has, a line without article or quantity, and the
// lines from 9000 on (left out).
TEST_P(Facturacion, ElPesoDelAlbaranSumaCadaLineaConLaMasaDeSuArticulo)
{
    Albaran(1);
    Ejecutar("INSERT INTO ARTICULO (Codigo, MasaNeta) VALUES ('A', 0.125), ('B', 3), ('ECO1', 0)");
    Ejecutar("INSERT INTO ARTICULO (Codigo, MasaNeta) VALUES ('SINMASA', NULL)");
    // The table keeps this quantity as 0,333333, so each such line weighs 0,999999 and the three
    // together 2,999997. With the 0,75 of article A that makes 3,749997; a result of 3,75 would
    // mean the sum was rounded late or the lines were merged.
    const double tercio = 1.0 / 3;
    // The code 'a' must find article 'A' on both engines. The lines from ECO1 on must add 0: a
    // NULL article, quantity or mass must not turn the whole sum into NULL.
    const QList<QPair<QVariant, QVariant>> lineas = {{"A", 2},      {"A", 2},      {"a", 2},   {"B", tercio},
                                                     {"B", tercio}, {"B", tercio}, {"ECO1", 5}, {QVariant(), 4},
                                                     {"B", QVariant()}, {"SINMASA", 7}, {"NOESTA", 6}};
    int linea = 0;
    for (const auto& [articulo, cantidad] : lineas)
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES (1, ?, ?, ?)",
                 {++linea, articulo, cantidad});
    // At 0,125 a unit this line would add 12,5 if it were not left out.
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES (1, 9001, 'A', 100)");
    // 3 x 2 x 0,125 + 3 x (0,333333 x 3)
    for (const char* opciones : {"Todo", "SoloPeso"}) {
        std::array<double, 24> totales{};
        TMDFacturacion::LeerTotalesAlbaran(
            Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(1, ?)", {QString::fromLatin1(opciones)}).toString(), totales);
        EXPECT_DOUBLE_EQ(totales[8], 3.749997) << opciones;
    }
    // The weight alone, as the header's write takes it: the totals' figure to the last bit.
    EXPECT_EQ(Leer("SELECT dbo.fnTelvan_PesoNetoAlbaran(1)").toDouble(), 3.749997);
}

// The database function gives on each engine what the C++ calculation gives for the same note,
// under every combination of the switches.
TEST_P(Facturacion, FuncionDeTotalesIgualALaCalculacion)
{
    // Note 8001 belongs to this series (code 8, four digits), so its prices include VAT; note 1
    // belongs to no series. The C++ side repeats this below with numero == 8001.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (8, 4, 'IVA Incluido')");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dolar', 0.9, 2)");
    const QList<QPair<int, QString>> albaranes = {
        {1, "DtoComercial = 10, DtoEspecial = 2, DtoPPago = 3, RgoFinanciacion = 1.5, ImportePortes = 12.35, "
            "TipoPortes = 'En Factura', Seguros = 1.1, PorcentajeIVAPortes = 10, PorcentajeRgoPortes = 1.4, "
            "PorcentajeRetencionIRPF = 15, CodigoMoneda = 2, Cambio = 0.9"},
        {8001, "DtoComercial = 7.5, DtoPPago = 2, RgoFinanciacion = 2, ImporteEmbalaje = 3.3, "
               "PorcentajeIVAPortes = 21, Cambio = 1.2"},
    };
    for (const auto& [numero, cabecera] : albaranes) {
        Albaran(numero);
        Ejecutar("UPDATE ALBARAN SET " + cabecera + " WHERE NumeroAlbaran = ?", {numero});
        LineaAlbaran(numero, 1, 99.99, 21);
        LineaAlbaran(numero, 2, 0.1, 10);
        LineaAlbaran(numero, 3, 33.33, 4);
        LineaAlbaran(numero, 4, 10.01, 0);
        LineaAlbaran(numero, 9000, 0.75, 21);
    }
    struct TInterruptores { const char* cascada; const char* portes; const char* rgoIVA; const char* eco; const char* invertido; };
    // Besides SI and NO the switches take an empty text and "X", so that both sides must also
    // agree on what they do with a value that is neither.
    const QList<TInterruptores> combinaciones = {
        {"NO", "SI", "NO", "SI", "NO"}, {"SI", "", "SI", "NO", "SI"}, {"", "NO", "NO", "SI", "NO"},
        {"SI", "SI", "SI", "SI", "NO"}, {"NO", "X", "SI", "NO", "SI"}};
    for (const TInterruptores& c : combinaciones) {
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = ?, IncluirPortesEnDtosVenta = ?, IVARgoFinanciacionVenta = ?, "
                 "TipoCambioInvertido = ?",
                 {c.cascada, c.portes, c.rgoIVA, c.invertido});
        Ejecutar("UPDATE PARAFACT SET TieneImpuestoEcologico = ?", {c.eco});
        TParametrosTotalesVenta p;
        // The switches do not share a default: cascading discounts are on unless the text is "NO",
        // so an empty one means on, while the two below need exactly "SI". The one for carriage is
        // handed over as text, for the calculation to interpret.
        p.DtosCascada = QString(c.cascada) != "NO";
        p.IncluirPortesEnDtosVenta = c.portes;
        p.IVARgoFinanciacion = QString(c.rgoIVA) == "SI";
        p.ImpuestoEcologico = QString(c.eco) == "SI";
        for (const auto& [numero, cabecera] : albaranes) {
            TDocumentoTotalesVenta d;
            // The same five lines as inserted above, typed again: a change to one list has to be
            // made in the other.
            d.Lineas = {{1, TImporte::DeDouble(99.99), 21, {}, 1, {}}, {2, TImporte::DeDouble(0.1), 10, {}, 1, {}},
                        {3, TImporte::DeDouble(33.33), 4, {}, 1, {}}, {4, TImporte::DeDouble(10.01), 0, {}, 1, {}},
                        {9000, TImporte::DeDouble(0.75), 21, {}, 1, {}}};
            // The header is read back from the table, so the C++ calculation starts from the
            // values as the engine stored them. The columns are then taken by position, v(0) to
            // v(9), with the exchange rate at 10; their order in the SELECT matters.
            const TSqlResult h = Empresa().Execute(
                "SELECT DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion, PorcentajeRetencionIRPF, ImporteEmbalaje, "
                "ImportePortes, Seguros, PorcentajeIVAPortes, PorcentajeRgoPortes, Cambio FROM ALBARAN "
                "WHERE NumeroAlbaran = ?",
                {numero});
            ASSERT_TRUE(h.ok && !h.rows.isEmpty());
            const auto v = [&](int i) { return TImporte::DeVariant(h.rows[0][i]); };
            d.DtoComercial = v(0); d.DtoEspecial = v(1); d.DtoPPago = v(2); d.RgoFinanciacion = v(3);
            d.PorcentajeRetencionIRPF = v(4);
            // TipoPortes is not among the columns read, so it is given by note: only note 1 has
            // 'En Factura'.
            d.Cargos = {{v(5), v(6), numero == 1 ? "En Factura" : "", v(7), {}, v(8), v(9)}};
            p.IVAIncluido = numero == 8001;
            const TTotalesVenta t = CalcularTotalesVenta(d, p);
            const QString caso = QString("%1 %2/%3/%4/%5/%6").arg(numero).arg(c.cascada, c.portes, c.rgoIVA, c.eco, c.invertido);
            // The whole texts are compared, so the names, their order and the way each number is
            // written must match too, and not just the amounts.
            EXPECT_EQ(Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, 'Todo')", {numero}).toString(),
                      TextoTotalesAlbaran(t))
                << qPrintable(caso);
            // In the base currency the C++ side converts the totals it already has, rounding to 2
            // decimals; the function must reach the same text by its own route.
            EXPECT_EQ(Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, 'Todo,EnMonedaBase')", {numero}).toString(),
                      TextoTotalesAlbaran(TotalesEnMonedaBase(t, h.rows[0][10].toDouble(),
                                                              QString(c.invertido) == "SI", 2)))
                << qPrintable(caso);
        }
    }
    // Per row, inside a statement, and NULL for a note that does not exist.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE dbo.fnTelvan_CalculaTotalesAlbaran(NumeroAlbaran, '') "
                   "LIKE '%TotalAlbaran=%'").toInt(),
              2);
    // NULL tells a note that does not exist from one whose totals are all 0.
    EXPECT_TRUE(Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(99, 'Todo')").isNull());
}

TEST_P(Facturacion, TotalesDelPedidoPorLaMismaCalculacion)
{
    for (const char* t : {"PEDIDO", "LPEDIDO"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (8, 4, 'IVA Incluido')");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dolar', 0.9, 2)");
    Ejecutar("UPDATE PARAGENE SET IncluirPortesEnDtosVenta = 'SI'");
    const QString cabecera = "DtoComercial = 10, DtoEspecial = 2, DtoPPago = 3, RgoFinanciacion = 1.5, "
                             "ImportePortes = 12.35, TipoPortes = 'En Factura', Seguros = 1.1, Fletes = 2, "
                             "ImporteEmbalaje = 0.5, PorcentajeIVAPortes = 10, CodigoMoneda = 2, Cambio = 0.9";
    // A note and an order with the same number, header and lines are set up, so their answers can
    // be compared directly; 8001 repeats it with prices that include VAT.
    for (const int numero : {1, 8001}) {
        Albaran(numero);
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (?, 1, 'Pendiente')", {numero});
        Ejecutar("UPDATE ALBARAN SET " + cabecera + " WHERE NumeroAlbaran = ?", {numero});
        Ejecutar("UPDATE PEDIDO SET " + cabecera + " WHERE NumeroRegistro = ?", {numero});
        const QList<QVariantList> lineas = {{1, 99.99, 21}, {2, 0.1, 10}, {3, 33.33, 4}, {4, 10.01, 0}};
        // Each entry holds line number, amount and VAT rate, and is written to both documents.
        for (const QVariantList& l : lineas) {
            LineaAlbaran(numero, l[0].toInt(), l[1].toDouble(), l[2].toDouble());
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Importe, PorcentajeIVA, "
                     "PorcentajeRgo, Cantidad, Estado) VALUES (?, ?, 'A', ?, ?, 0, 1, 'Pendiente')",
                     {numero, l[0], l[1], l[2]});
        }
        // A cancelled line of the order counts unless the option leaves it out.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Importe, PorcentajeIVA, PorcentajeRgo, "
                 "Cantidad, Estado) VALUES (?, 5, 'A', 50, 21, 0, 1, 'Anulado')",
                 {numero});
        for (const char* opciones : {"", "EnMonedaBase"}) {
            QString esperado = Leer("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, ?)", {numero, opciones}).toString();
            // The two answers spell some names differently, so the note's are changed to the
            // order's before comparing.
            esperado.replace("TotalAlbaran=", "TotalPedido=").replace("RGO", "Rgo");
            // The order counts its fourth rate pair (0 %: 10,01 less the three discounts, 8,57;
            // 7,71 in the base currency) in its base and total, where the note leaves it out;
            // the breakdown by rate is the note's.
            const QString pedido = Leer("SELECT dbo.fnTelvan_CalculaTotalesPedido(?, ?)",
                                        {numero, QString("ExcluirAnulados,") + opciones}).toString();
            // The discounts apply one after another: 10,01 less 10 % is 9,01, less 2 % is 8,83,
            // less 3 % is 8,57. At the exchange rate of 0,9 that is 7,71.
            const double cuartoPar = QString(opciones).isEmpty() ? 8.57 : 7.71;
            const QString claveBase = "BaseImponible", claveTotal = "TotalPedido";
            EXPECT_NEAR(ValorClave(claveBase, pedido).toDouble() - ValorClave(claveBase, esperado).toDouble(), cuartoPar,
                        0.001)
                << numero << " " << opciones;
            // The tolerance leaves room for one cent of rounding in the total, while the base
            // above has to match exactly.
            EXPECT_NEAR(ValorClave(claveTotal, pedido).toDouble() - ValorClave(claveTotal, esperado).toDouble(), cuartoPar,
                        0.0101)
                << numero << " " << opciones;
            // Base and total were compared above, allowing for the fourth pair. All other lines
            // must be equal, in the same order.
            QStringList resto, restoEsperado;
            for (const QString& l : pedido.split("\r\n"))
                if (!l.startsWith(claveBase + "=") && !l.startsWith(claveTotal + "="))
                    resto << l;
            for (const QString& l : esperado.split("\r\n"))
                if (!l.startsWith(claveBase + "=") && !l.startsWith(claveTotal + "="))
                    restoEsperado << l;
            EXPECT_EQ(resto, restoEsperado) << numero << " " << opciones;
            EXPECT_NE(Leer("SELECT dbo.fnTelvan_CalculaTotalesPedido(?, ?)", {numero, opciones}).toString(),
                      esperado)
                << numero << " " << opciones;
        }
    }
    EXPECT_TRUE(Leer("SELECT dbo.fnTelvan_CalculaTotalesPedido(99, '')").isNull());
}

TEST_P(Facturacion, MuchosCentimosSumanExactos)
{
    Albaran(1);
    for (int i = 1; i <= 300; ++i)
        LineaAlbaran(1, i, 0.01, 0);
    // In a double 0.1 + 0.2 is 0.30000000000000004. With the 300 lines of 0,01 the exact sum is
    // 3,30.
    LineaAlbaran(1, 301, 0.1 + 0.2, 0);
    std::array<double, 24> totales{};
    ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(1, "Todo", totales, false));
    // Compared as text because EXPECT_DOUBLE_EQ would accept the small error that adding doubles
    // leaves.
    EXPECT_EQ(SqlNumberText(totales[7]), "3.3");
    EXPECT_EQ(SqlNumberText(totales[4]), "3.3");
}

TEST_P(Facturacion, UltimoEnvioAceptadoSeMueve)
{
    // The apostrophe would end an SQL text early, so the code has to reach the queries as a
    // parameter or escaped.
    const QString articulo = "O'BRIEN";
    // The second argument is the customer: notes 1 and 2 belong to customer 5, note 3 to customer
    // 6.
    Albaran(1, 5);
    Albaran(2, 5);
    Albaran(3, 6);
    LineaAlbaran(1, 1, 1, 21, articulo);
    LineaAlbaran(2, 1, 1, 21, "OTRO");
    // The article is on the second line of note 2, so the mark must go to that line and not to the
    // first of the note.
    LineaAlbaran(2, 2, 1, 21, articulo);
    LineaAlbaran(3, 1, 1, 21, articulo);
    EXPECT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 5, 1));
    EXPECT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 6, 3));
    EXPECT_EQ(facturacion->UltimoAlbaranEnvioAceptado(articulo, 5), 1);
    // There is one mark per customer and article: setting it on note 2 takes it off note 1.
    EXPECT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 5, 2));
    EXPECT_EQ(facturacion->UltimoAlbaranEnvioAceptado(articulo, 5), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE UltimoEnvioAceptado = 'SI' AND NumeroAlbaran = 2 AND "
                   "Linea = 2").toInt(), 1);
    EXPECT_EQ(facturacion->UltimoAlbaranEnvioAceptado(articulo, 6), 3); // another customer's mark stays
    // A note without the article clears the mark and sets none.
    EXPECT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 5, 99));
    // 0 means that no note carries the mark.
    EXPECT_EQ(facturacion->UltimoAlbaranEnvioAceptado(articulo, 5), 0);
    // A mark that cannot be written is reported, and the old one is not lost.
    EXPECT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 5, 2));
    Ejecutar("ALTER TABLE ALBARAN RENAME TO ALBARAN_APARTE");
    // With ALBARAN out of reach the call has to fail and leave the earlier mark as it was, so
    // clearing the old one and setting the new one must stand or fall together.
    EXPECT_FALSE(facturacion->MarcarUltimoAlbaranEnvioAceptado(articulo, 5, 1));
    EXPECT_TRUE(MensajeMostrado("¡Imposible asignar como Ultimo Envío Aceptado el albarán número: 1!"));
    // The name must be restored before asking again, as the look-up needs the notes' customer.
    Ejecutar("ALTER TABLE ALBARAN_APARTE RENAME TO ALBARAN");
    EXPECT_EQ(facturacion->UltimoAlbaranEnvioAceptado(articulo, 5), 2);
}

TEST_P(Facturacion, ConsultasDeVentas)
{
    // A web user coded CL100 without the instruction gets customer 100's address.
    Tabla("WEBUSER");
    Ejecutar("INSERT INTO WEBUSER (CodigoUsuarioWeb, Instrucciones)"
             " VALUES ('CL100', 'Idioma=ES'), ('AG7', 'DirecCorreoElectronico=web@a.es')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, DirecCorreoElectronico, Instrucciones) "
             "VALUES (100, 'Cliente', 'c@cliente.es', 'EMailEnvioFactura=f@cliente.es')");
    EXPECT_EQ(facturacion->GetValorInstruccionUsuarioWeb("CL100", "DirecCorreoElectronico"), "c@cliente.es");
    // An instruction of the web user's own is what counts; the customer is a fallback for codes
    // such as CL100.
    EXPECT_EQ(facturacion->GetValorInstruccionUsuarioWeb("AG7", "DirecCorreoElectronico"), "web@a.es");
    // Neither the instructions nor the customer has a phone, and the answer is an empty text.
    EXPECT_EQ(facturacion->GetValorInstruccionUsuarioWeb("CL100", "Telefono"), "");
    EXPECT_EQ(facturacion->GetValorInstruccionCliente(100, "EMailEnvioFactura"), "f@cliente.es");

    // A one-month period gives its last day, whatever the notes' dates.
    Albaran(12, 100, "2026-04-20");
    LineaAlbaran(12, 1, 10, 21, "A", 50);
    // Invoice 50 covers March alone, so its date is 31 March although its note is of 20 April.
    // Invoice 51 runs from March into April, so the date of its latest note is used.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, FechaInicioPeriodo, FechaFinalPeriodo) VALUES "
             "(50, '2026-04-30', '2026-03-01', '2026-03-31'), (51, '2026-04-30', '2026-03-01', '2026-04-15')");
    LineaAlbaran(12, 2, 10, 21, "A", 51);
    EXPECT_EQ(facturacion->FechaUltimaOperacion(50, {}).date(), QDate(2026, 3, 31));
    EXPECT_EQ(facturacion->FechaUltimaOperacion(51, {}).date(), QDate(2026, 4, 20));
    EXPECT_EQ(facturacion->FechaUltimaOperacion(50, "TablaLAlbaran=LALBARAN").date(), QDate(2026, 3, 31));
    EXPECT_EQ(facturacion->FechaUltimaOperacion(51, "TablaLAlbaran=LALBARAN").date(), QDate(2026, 4, 20));
    // The table's name comes from the options, and one that is not a plain name gives the empty
    // date.
    EXPECT_TRUE(EsFechaVacia(facturacion->FechaUltimaOperacion(51, "TablaLAlbaran=X;DROP")));
    EXPECT_TRUE(EsFechaVacia(facturacion->FechaUltimaOperacion(77, {})));

    // A rectifying note is invoiced in the series of "Facturas Rectificativas".
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (1, 4, 'Facturas Normales'), "
             "(2, 4, 'Facturas Rectificativas')");
    // Having a rectified invoice is what makes the note a rectifying one, so series 2 is chosen
    // over series 1.
    Ejecutar("UPDATE ALBARAN SET NumeroFacturaRectificada = '50' WHERE NumeroAlbaran = 12");
    EXPECT_EQ(facturacion->SerieFacturacionAutomatica(12), 2);
    // Note 13 does not exist, so there is no series to give.
    EXPECT_EQ(facturacion->SerieFacturacionAutomatica(13), -1);

    // The notes of "note/line" lines, in text order, each once; IN lists only of numbers.
    EXPECT_EQ(facturacion->GetNumerosAlbaran(0, "12/1\r\n12/2\r\n9/1"), "12\r\n9");
    // Blanks around a line are trimmed, and empty lines or lines not of the form number/number are
    // dropped. The result is pasted into a query, so nothing else may get through.
    EXPECT_EQ(TMDFacturacion::GetClausulaINLineasAlbaran("12/1\r\n\r\n 9/2 \r\n1') OR ('1'='1\r\n"), "'12/1','9/2'");
    LineaAlbaran(12, 3, 10, 21, "A", 0, 700);
    EXPECT_EQ(facturacion->GetNumerosAlbaran(700, {}), "12");

    // Substitution notes do not count: their lines and the invoices they replace.
    Ejecutar("UPDATE ALBARAN SET TipoFacturaRectificativa = 'Sustitucion', NumeroFacturaRectificada = '50,51' "
             "WHERE NumeroAlbaran = 12");
    // The note is of 20 April, inside this period. The last check below moves to 1 to 9 May, where
    // there is none.
    const QDateTime desde(QDate(2026, 4, 1), QTime(0, 0)), hasta(QDate(2026, 4, 30), QTime(0, 0));
    // The text '50,51' of the note is split, so that each invoice is quoted on its own.
    EXPECT_EQ(facturacion->GetClausulaINFacturasNoComputables(desde, hasta), "'50','51'");
    EXPECT_EQ(facturacion->GetClausulaINAlbaranesNoComputables(desde, hasta), "'12/1','12/2','12/3'");
    EXPECT_EQ(facturacion->GetClausulaINAlbaranesNoComputables(hasta.addDays(1), hasta.addDays(9)), "");
}

TEST_P(Facturacion, MaestrosVaciosSembradosYParametros)
{
    Ejecutar("DELETE FROM MONEDA");
    // An accounting company of 0 means none is set, and GetEmpresaContable then gives the active
    // company, 4 below.
    Ejecutar("UPDATE PARAFACT SET ModalidadFacturacion = 'Provisional', EmpresaContable = 0");
    // Seeds the masters that are empty and loads the parameters into the module's properties, so
    // both updates above have to come first.
    facturacion->ModuloDatosCreate();
    EXPECT_EQ(Leer("SELECT Descripcion FROM MONEDA WHERE Codigo = 1").toString(), "Peseta");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM AGRPCION").toInt(), 2);
    EXPECT_EQ(Leer("SELECT AgruparAlbaranes FROM AGRPCION WHERE Codigo = '2'").toString(), "SI");
    EXPECT_EQ(facturacion->property("ModalidadFacturacion").toString(), "Provisional");
    CodigoEmpresaActiva = 4;
    EXPECT_EQ(facturacion->GetEmpresaContable(), 4);
    EXPECT_FALSE(facturacion->MetodoExtImplementado("CalculaTotalesAlbaran"));
    facturacion->ModuloDatosCreate(); // seeds only empty masters
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM AGRPCION").toInt(), 2);
}

TEST_P(Facturacion, TotalesDeObraSoloEnLaEdicionDeObras)
{
    for (const char* t : {"FACTROB", "LFACTROB", "OBRA", "PARAOBRA", "COEFICOB"})
        Tabla(QString::fromLatin1(t));
    // The invoice has two numbers: CalculaTotalesFacturaObra takes its own, 1, and
    // CalculaImporteRetencionObra the real one, 900.
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, NumeroFacturaReal, CodigoObra, CodigoMoneda, DtoComercial, "
             "DtoPPago, Retencion) VALUES (1, 900, 3, 1, 10, 5, 5)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, Importe, PorcentajeIVA, PorcentajeRgo) VALUES "
             "(1, 1, 1000, 21, 0), (1, 2, 200, 10, 0)");
    EXPECT_EQ(facturacion->CalculaImporteRetencionObra(900).Texto(2), "0,00"); // not the works edition
    // The works edition holds while this object lives, here until the end of the test.
    const TEdicion obras("KELDAWIN.EXE");
    // No OBRA row: no retention; two VAT groups; cascade discounts 100 and 45 on 1.000.
    TTotalesObra t = facturacion->CalculaTotalesFacturaObra(1);
    // 10 % of 1.000 and of 200, 100 + 20. In cascade the 5 % is then taken on 900 and 180, 45 + 9
    // = 54, which leaves the bases 855 and 171.
    EXPECT_EQ(t[20].Texto(2), "120,00");
    EXPECT_EQ(t[22].Texto(2), "54,00");
    EXPECT_EQ(t[15].Texto(2), "179,55"); // 855,00 x 21 %
    EXPECT_EQ(t[16].Texto(2), "17,10");  // 171,00 x 10 %
    EXPECT_EQ(t[24].Texto(2), "0,00");
    EXPECT_EQ(t[10].Texto(2), "0,00");
    Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = 'NO'");
    t = facturacion->CalculaTotalesFacturaObra(1);
    EXPECT_EQ(t[22].Texto(2), "60,00"); // 50 + 10
    // Both discounts now start from the 1.000: 100 and 50 off.
    EXPECT_EQ(t[7].Texto(2), "850,00");
    // With the works: retention on the bases, deducted when the parameter says so.
    Ejecutar("INSERT INTO OBRA (Codigo, LlevaCoeficienteRevision, LlevaCoeficiente, LlevaGG) VALUES (3, 'NO', 'NO', 'NO')");
    Ejecutar("INSERT INTO PARAOBRA (IdRegistro, DtoRetencionFactura) VALUES (1, 'SI')");
    t = facturacion->CalculaTotalesFacturaObra(1);
    EXPECT_EQ(t[24].Texto(2), "51,00"); // 5 % of 850 + 170
    EXPECT_EQ(t[6].Texto(2), "1164,50"); // 1.020,00 + 195,50 - 51,00
    EXPECT_EQ(facturacion->CalculaImporteRetencionObra(900).Texto(2), "51,00");
    // No works invoice has the real number 901, which gives 0 and not an error.
    EXPECT_EQ(facturacion->CalculaImporteRetencionObra(901).Texto(2), "0,00");

    // Revision, size coefficient by band, general expenses and profit apart, withholding.
    Ejecutar("INSERT INTO OBRA (Codigo, LlevaCoeficienteRevision, LlevaCoeficiente, LlevaGG) "
             "VALUES (4, 'SI', 'SI', 'G.G. y B.I. Separados')");
    // The band is chosen by the amount after revision, 1.000 x 1,05 = 1.050, so the coefficient is
    // 1,1 and adds 105.
    Ejecutar("INSERT INTO COEFICOB (DesdeBase, HastaBase, Coeficiente) VALUES (0, 5000, 1.1), (5000.01, 99999, 1.2)");
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, CodigoObra, CodigoMoneda, CoeficienteRevision, SoloGastosGenerales, "
             "SoloBeneficioIndustrial, PorcentajeIRPF) VALUES (2, 4, 1, 1.05, 13, 6, 1)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, Importe, PorcentajeIVA, PorcentajeRgo) VALUES (2, 1, 1000, 21, 0)");
    t = facturacion->CalculaTotalesFacturaObra(2);
    // Each step starts from the one before. Revision adds 50 and the coefficient 105, making
    // 1.155; 13 % of that is 150,15 and 6 % is 69,30, so the base is 1.374,45. VAT at 21 % is
    // 288,63, the 1 % withheld is 13,74, and the total is 1.374,45 + 288,63 - 13,74 = 1.649,34.
    const QList<QPair<int, const char*>> esperados = {
        {1, "50,00"}, {0, "105,00"}, {18, "150,15"}, {19, "69,30"}, {7, "1374,45"}, {15, "288,63"},
        {25, "1,00"}, {26, "13,74"}, {6, "1649,34"}};
    for (const auto& [posicion, valor] : esperados)
        EXPECT_EQ(t[posicion].Texto(2), valor) << posicion;
}

TEST_P(Facturacion, SeriesAnticiposCentralesDuZUYEcotasa)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (7, 4, 'IVA Incluido')");
    // The series is found by splitting the number: 7012 has the 4 digits of series 7. 12 fits no
    // series and gives 0, hence no VAT mode either.
    EXPECT_EQ(facturacion->SerieAlbaran(7012), 7);
    EXPECT_EQ(facturacion->SerieAlbaran(12), 0);
    EXPECT_EQ(facturacion->CalculaModalidadIVASerie(7012), "IVA Incluido");
    EXPECT_EQ(facturacion->CalculaModalidadIVASerie(12), "");

    // Without the cash table there are no advances.
    EXPECT_TRUE(facturacion->ImporteMovimientosAnticipoTPV(5).EsCero());
    Tabla("EFECTIVO");
    Tabla("LCENTRAL");
    Albaran(5);
    // Only the rows of type 'Anticipo' add up, 10,1 + 0,2; the 'Cobro' of 4 is left out.
    Ejecutar("INSERT INTO EFECTIVO (NumeroEfecto, Contador, Tipo, Importe) VALUES (5, 1, 'Anticipo', 10.1), "
             "(5, 2, 'Anticipo', 0.2), (5, 3, 'Cobro', 4)");
    // Customer 40 is in two central buyers, and the lower code wins, although 9 was inserted
    // first.
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (9, 1, 40), (3, 1, 40)");
    EXPECT_EQ(facturacion->ImporteMovimientosAnticipoTPV(5).Texto(), "10,3");
    EXPECT_TRUE(facturacion->ImporteMovimientosAnticipoTPV(6).EsCero());
    EXPECT_EQ(facturacion->CentralCompra(40), 3);
    EXPECT_EQ(facturacion->CentralCompra(41), 0);

    Tabla("LDECA");
    Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux) VALUES (4, 'Albaran', 5), "
             "(2, 'Albaran', 5), (8, 'Compras', 5)");
    // Documents 4 and 2 both refer to note 5, and the lower one is given; document 8 is of another
    // type. Here -1 means none, whereas CentralCompra uses 0.
    EXPECT_EQ(facturacion->GetDuZU("Albaran", 5), 2);
    EXPECT_EQ(facturacion->GetDuZU("Albaran", 6), -1);

    // Eco-contribution of a domestic invoice, at the tariff of the invoice's year.
    for (const char* t : {"ECOARTIC", "TARIFA", "ENVASE", "LPACKING"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, Origen) VALUES (60, '2026-05-05', 'Nacional'), "
             "(61, '2026-05-05', 'Intracomunitario')");
    Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco, Factor) VALUES ('A', 'ECO', 2), "
             "('CAJA', 'ECO', 1)");
    // The tariff number is the year. The price of 9 for 2025 is there to make a wrong choice
    // obvious.
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('ECO', 2026, 0.05), "
             "('ECO', 2025, 9)");
    Ejecutar("INSERT INTO ENVASE (Codigo) VALUES ('CAJA')");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroFactura) VALUES "
             "(5, 1, 'A', 3, 60), (5, 2, 'CAJA', 4, 60), (5, 3, 'A', 1, 61)");
    // Packages are counted by their number, not by line: the two lines with number 1 are one
    // package, number 2 is another, and number 0 is none. That gives 2 x 1 x 0,05 = 0,1.
    Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, NumeroEnvase, CodigoEnvase) VALUES (5, 1, 1, 'CAJA'), "
             "(5, 2, 1, 'CAJA'), (5, 3, 2, 'CAJA'), (5, 4, 0, 'CAJA')");
    EXPECT_EQ(facturacion->CalculaImporteAportacionSCRAP(60, "Articulo").Texto(), "0,5"); // (3 x 2 + 4 x 1) x 0,05
    EXPECT_EQ(facturacion->CalculaImporteAportacionSCRAP(60, "Envase").Texto(), "0,2");   // 4 x 1 x 0,05
    EXPECT_EQ(facturacion->CalculaImporteAportacionSCRAP(60, "ListaEmpaque").Texto(), "0,1"); // 2 packages
    // Invoice 61 has a line with the same article but is not of domestic origin, so it pays
    // nothing.
    EXPECT_TRUE(facturacion->CalculaImporteAportacionSCRAP(61, "Articulo").EsCero());
    EXPECT_TRUE(facturacion->CalculaImporteAportacionSCRAP(60, "Otra").EsCero());
}

TEST_P(Facturacion, FechaUltimaOperacionDeProvisionalesYDeObras)
{
    Albaran(3, 1, "2026-02-10");
    Albaran(4, 1, "2026-02-12");
    // The invoice is 0 and the provisional one 80, so the notes can be found through the
    // provisional number alone; the later of their dates, 12 February, is the answer.
    LineaAlbaran(3, 1, 1, 21, "A", 0, 80);
    LineaAlbaran(4, 1, 1, 21, "A", 0, 80);
    Ejecutar("INSERT INTO FACTURA2 (NumeroFactura) VALUES (80)");
    EXPECT_EQ(facturacion->FechaUltimaOperacion(80, "TablaLAlbaran=Memo").date(), QDate(2026, 2, 12));
    // The works edition asks the database function, which falls back to the invoice's own date.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha) VALUES (90, '2026-06-30')");
    // Invoice 90 has no notes, so outside the works edition there is no date to give.
    EXPECT_TRUE(EsFechaVacia(facturacion->FechaUltimaOperacion(90, {})));
    const TEdicion obras("KELDAWIN");
    EXPECT_EQ(facturacion->FechaUltimaOperacion(90, {}).date(), QDate(2026, 6, 30));
}

TEST_P(Facturacion, ModuloRegistradoParaLaVentanaPrincipal)
{
    RegistrarMotorVentas();
    auto& registro = TRegistroModulos::Instance();
    ASSERT_TRUE(registro.TieneModulo("TMDFacturacion"));
    ASSERT_TRUE(registro.TieneModulo("TMDFacturacionExt"));
    // The mode is changed before the module is created, because the new module has to pick it up
    // from the table as it starts.
    Ejecutar("UPDATE PARAFACT SET ModalidadFacturacion = 'Provisional'");
    // The registry hands over a new object that the caller must delete. This local hides the
    // fixture's modulo for the rest of the test.
    std::unique_ptr<QObject> modulo(registro.CrearModulo("TMDFacturacion"));
    ASSERT_NE(qobject_cast<TMDFacturacion*>(modulo.get()), nullptr);
    EXPECT_EQ(modulo->property("ModalidadFacturacion").toString(), "Provisional");
    std::unique_ptr<QObject> ext(registro.CrearModulo("TMDFacturacionExt"));
    EXPECT_TRUE(qobject_cast<TMDFacturacionExt*>(ext.get())->EnviarFacturaPorEMail());
    EXPECT_FALSE(EsRutinaTransportistaPersonalizada("PersonalizadoObtenerDatosEnvioMRW"));
}

INSTANTIATE_FOR_ENGINES(Facturacion);

// A column named in the code reaches the same value whatever its case and however it is named;
// a buffer that held one name and now holds another is never taken for the first.
TEST(CamposDeFila, NombreEscritoEnElCodigoYNombreCalculado)
{
    QVariantMap fila;
    PonerCampo(fila, "ImporteBruto", 12.5);
    PonerCampo(fila, QStringLiteral("CodigoCliente"), 7);
    // The row keeps its names in upper case, so a direct look-up in the map has to use that form;
    // Campo converts the name it is given.
    EXPECT_EQ(fila.value(QStringLiteral("IMPORTEBRUTO")).toDouble(), 12.5);
    EXPECT_EQ(Campo(fila, "importebruto").toDouble(), 12.5);
    EXPECT_EQ(Campo(fila, QStringLiteral("ImporteBruto")).toDouble(), 12.5);
    EXPECT_EQ(Campo(fila, "CodigoCliente").toInt(), 7);
    EXPECT_FALSE(Campo(fila, "Inexistente").isValid());

    // The buffer stays at the same address while its text changes. A look-up that remembered names
    // by address alone would give ImporteBruto's value for CodigoCliente.
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "%s", "ImporteBruto");
    EXPECT_EQ(Campo(fila, nombre).toDouble(), 12.5);
    std::snprintf(nombre, sizeof nombre, "%s", "CodigoCliente");
    EXPECT_EQ(Campo(fila, nombre).toInt(), 7);
    // Writing must follow the buffer's present text too, and replace the 7 under the existing
    // name.
    PonerCampo(fila, nombre, 8);
    EXPECT_EQ(fila.value(QStringLiteral("CODIGOCLIENTE")).toInt(), 8);
}

// A prepared header held by place answers as the map of the same values would: the same puts
// (a name put again, a null value, a value of no name seen before, headers sharing their names
// in different orders) leave the same values by name, absent names absent, and the same map.
TEST(CamposDeFila, CabeceraPorLugarComoElMapa)
{
    // In the first header NOMBRE is put twice, so the last value must win, and CIF is put without
    // a value, which still counts as present. The second has a null number and an invalid date,
    // whose types must be kept.
    const std::pair<const char*, QVariant> puestos[][6] = {
        {{"NUMEROFACTURA", 1001}, {"FECHA", QDate(2026, 3, 10)}, {"NOMBRE", QString("Uno")},
         {"NOMBRE", QString("Dos")}, {"CIF", QVariant()}, {"TOTALFACTURA", 12.5}},
        {{"TOTALFACTURA", 0.0}, {"ORIGEN", QString("Nacional")}, {"NUMEROFACTURA", 1002},
         {"IMPORTEBRUTO", QVariant(QMetaType::fromType<double>())}, {"CIF", QString("B1")}, {"FECHA", QDate()}},
        {{"CAMPONUEVO", QString("x")}, {"NUMEROFACTURA", 1003}, {"NUMEROFACTURA", 1004},
         {"OTRO", 3}, {"NOMBRE", QString()}, {"CAMPONUEVO", QString("y")}},
    };
    const QStringList preguntados = {"NUMEROFACTURA", "FECHA", "NOMBRE", "CIF", "TOTALFACTURA", "ORIGEN",
                                     "IMPORTEBRUTO", "CAMPONUEVO", "OTRO", "NOEXISTE"};
    // One list of names serves the three headers, so from the second on it already holds names
    // that the current header has not put. These must still read as absent.
    auto nombres = std::make_shared<TCamposFactura::TNombres>();
    for (const auto& cabecera : puestos) {
        QVariantMap mapa;
        // campos shares the names, while propia starts with its own; both must give the same map.
        TCamposFactura campos(nombres), propia;
        // Names known from earlier headers do not make a new one count as filled.
        EXPECT_TRUE(campos.isEmpty());
        for (const auto& [nombre, valor] : cabecera) {
            PonerCampo(mapa, nombre, valor);
            PonerCampo(campos, nombre, valor);
            PonerCampo(propia, nombre, valor);
        }
        EXPECT_EQ(campos.Mapa(), mapa);
        EXPECT_EQ(propia.Mapa(), mapa);
        EXPECT_FALSE(campos.isEmpty());
        for (const QString& n : preguntados) {
            SCOPED_TRACE(qPrintable(n));
            EXPECT_EQ(campos.value(n), mapa.value(n));
            // The types are compared as well, because two QVariant can be equal with different
            // types, as an int 7 and a double 7 are.
            EXPECT_EQ(campos.value(n).typeId(), mapa.value(n).typeId());
            // A negative place means that no header has used the name. With a place known, En
            // still has to tell whether this header has a value there.
            const int lugar = campos.Nombres()->Lugar(n);
            EXPECT_EQ(lugar >= 0 && campos.En(lugar), mapa.contains(n));
        }
    }
}

// The web basket management on both engines: the basket state model as a table, the list's
// selection by stored state and decision (the decision boxes only widen the stored ones), its
// totals against the single-basket totals in a constant number of statements, the batch
// acceptance (skipped baskets silent, a fault rolling back its basket only), the deletion of a
// "No Validado" basket with its decision events only, and the detail's theoretical prices.
#include "CestasYPromocionesFixture.h"

#include "sales/orders/ConsultaPedidosWeb.h"
#include "sales/orders/DetallePedidoWeb.h"
#include "sales/orders/TMDPedidos.h"

#include <QUuid>

#include <stdexcept>

// Checks the web baskets from the pure state function up to the database operations that act on
// it. A basket has a stored state in PEDIWEB and, optionally, a decision kept as an EVENTO row
// keyed by its number; the two together give the global state and the actions allowed. The fixture
// below writes baskets, lines and events directly, then reads them through the list or changes
// them through TPedidosWeb. Lista follows the order the code needs: build the statement, run it,
// complete the rows, and only then filter by global state, which does not exist before the
// completion.
TEST(EstadoPedidoWeb, GlobalStateAndActionsByStoredStateAndDecision)
{
    // One row of the model: the two inputs, the state shown, and the four actions in the order
    // accept, reject, delete, resend.
    struct Caso
    {
        QString almacenado, decision, global;
        bool aceptar, rechazar, eliminar, reenviar;
    };
    // The pattern behind the rows: a decision overrides the stored state and leaves only
    // resending. Without one, "No Validado" can only be deleted, and the other four stored states
    // can be accepted or rejected but not deleted.
    const QList<Caso> casos = {
        {"No Validado", "", "No Validado", false, false, true, false},
        {"Validado", "", "Validado", true, true, false, false},
        {"Pendiente Pago", "", "Pendiente Pago", true, true, false, false},
        {"Pagado", "", "Pagado", true, true, false, false},
        {"Error Pago", "", "Error Pago", true, true, false, false},
        {"No Validado", "Aceptado", "Aceptado", false, false, false, true},
        {"Validado", "Aceptado", "Aceptado", false, false, false, true},
        {"Pendiente Pago", "Aceptado", "Aceptado", false, false, false, true},
        {"Pagado", "Aceptado", "Aceptado", false, false, false, true},
        {"Error Pago", "Aceptado", "Aceptado", false, false, false, true},
        {"No Validado", "Rechazado", "Rechazado", false, false, false, true},
        {"Validado", "Rechazado", "Rechazado", false, false, false, true},
        {"Pendiente Pago", "Rechazado", "Rechazado", false, false, false, true},
        {"Pagado", "Rechazado", "Rechazado", false, false, false, true},
        {"Error Pago", "Rechazado", "Rechazado", false, false, false, true},
        // Any other event text decides nothing; padded texts count as written.
        {"Pagado", "Pendiente", "Pagado", true, true, false, false},
        {"Pagado ", "Aceptado   ", "Aceptado", false, false, false, true},
    };
    for (const Caso& c : casos) {
        // Names the pair in a failure message, since the checks below are the same for the whole
        // table.
        SCOPED_TRACE((c.almacenado + "/" + c.decision).toStdString());
        const TEstadoPedidoWeb e = EstadoPedidoWeb(c.almacenado, c.decision);
        EXPECT_EQ(e.Global, c.global);
        EXPECT_EQ(e.Acciones.Aceptar, c.aceptar);
        EXPECT_EQ(e.Acciones.Rechazar, c.rechazar);
        EXPECT_EQ(e.Acciones.Eliminar, c.eliminar);
        EXPECT_EQ(e.Acciones.Reenviar, c.reenviar);
    }
}

// Adds the order tables, one customer, two currencies and two articles to the shared fixture, with
// helpers that write a basket piece by piece so that a test states only what matters to it.
class GestionPedidosWebTest : public CestasYPromocionesTest
{
protected:
    void SetUp() override
    {
        CestasYPromocionesTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this function, and the
        // statements below need its connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPEDI", "DIRCCION", "RESPCTA", "CONTACTO", "FPAGO", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
        // Currency 2 has a rate of 2, the same rate Cesta writes into a basket of that currency.
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dólar', 'USD', 2, 2)");
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        // Both articles have a net mass of 1. Totals take in only lines whose article is in this
        // master, so a code left out here serves as the unknown article.
        for (const char* a : {"A", "B"})
            Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES (?, ?, 1)", {a, QString("Art ") + a});
        pedidos = std::make_unique<TMDPedidos>(sesion->Database, *facturacion);
    }
    void TearDown() override
    {
        // The module was built on the session's database and the invoicing object of the base, so
        // it is released before them.
        pedidos.reset();
        CestasYPromocionesTest::TearDown();
    }
    // Baskets belong to customer 7 and carry a commercial discount of 10 and freight of 5, so
    // totals depend on more than the sum of the lines. The date lies inside the range of
    // Seleccion.
    void Cesta(int numero, const QString& estado, int moneda = 1, const QString& tipoPortes = "Pagados")
    {
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, DtoComercial, "
                 "DtoEspecial, DtoPPago, RgoFinanciacion, ImportePortes, TipoPortes, Estado, SuPedido) "
                 "VALUES (?, '2026-04-01', 7, ?, ?, 10, 0, 0, 0, 5, ?, ?, 'S')",
                 {numero, moneda, moneda == 1 ? 1.0 : 2.0, tipoPortes, estado});
    }
    // The amount is the argument; the quantity is fixed at 2 and the price is derived. An amount
    // of 30 gives a price of 15.
    void LineaCesta(int numero, int linea, const QString& articulo, double importe)
    {
        Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, PorcentajeIVA, "
                 "PorcentajeRgo) VALUES (?, ?, ?, 2, ?, ?, 21, 0)",
                 {numero, linea, articulo, importe / 2, importe});
    }
    // Writes a decision as the lists look for it: the action name, the decision text as its
    // parameter and the basket number, as text, as the key. Passing another action gives an event
    // that shares the key but must not count as a decision.
    void Evento(int numero, const QString& decision, const QString& fecha, const QString& hora,
                const QString& accion = "CambiarEstadoPedidoWeb")
    {
        // The hour is stored as a moment on the fixed day 1899-12-30, apart from the date column,
        // so the latest event has to be found by date first and by hour second.
        Ejecutar("INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {QUuid::createUuid().toString(QUuid::WithoutBraces), fecha, "1899-12-30 " + hora, accion, decision,
                  QString::number(numero)});
    }
    // Covers the whole of 2026 and leaves the state boxes at their defaults: the five stored
    // states ticked and neither decision. The tests rely on those defaults and change single boxes
    // from there.
    TSeleccionPedidosWeb Seleccion() const
    {
        TSeleccionPedidosWeb s;
        s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        s.Orden = TSeleccionPedidosWeb::PorNumeroRegistro;
        return s;
    }
    // The list as the window shows it: the statement, its rows completed, the state filter.
    QStringList Lista(const TSeleccionPedidosWeb& s, bool enMonedaBase = true, QStringList* campos = nullptr,
                      TFilasPedidosWeb* filas = nullptr)
    {
        // Filled by the statement builder with the values for its placeholders, in their order.
        QVariantList valores;
        const TSqlResult r = Empresa().Execute(SqlConsultaPedidosWeb(s, valores), valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        TFilasPedidosWeb f = r.rows;
        QStringList c;
        // The freight rates depend on the customer, so the completion gets them through a callback
        // rather than as fixed figures.
        const auto tasas = [this](int cliente) {
            return std::make_pair(almacen->PorcentajeIVAPortes(cliente, {}), almacen->PorcentajeRgoPortes(cliente, {}));
        };
        // The completion changes both the column names and the rows, and reports success as an
        // empty text.
        const QString error = CompletarPedidosWeb(Empresa(), s, enMonedaBase, "EUR", tasas, c, f);
        EXPECT_EQ(error, "");
        QStringList v;
        // The global state is one of the added columns, so its position is looked up by name after
        // the completion.
        const int estado = int(c.indexOf("EstadoGlobal"));
        // Rows whose global state is not ticked are dropped here. The optional outputs further
        // down still receive the complete set, including the rows dropped by this filter.
        for (const auto& fila : f)
            if (s.EstadoMarcado(fila.value(estado).toString()))
                v << fila.value(0).toString() + ":" + fila.value(estado).toString();
        if (campos)
            *campos = c;
        if (filas)
            *filas = f;
        return v;
    }
    std::unique_ptr<TMDPedidos> pedidos;
};

TEST_P(GestionPedidosWebTest, DecisionBoxesWidenTheStoredStatesAndNeverSelectAlone)
{
    Cesta(1, "No Validado");
    Cesta(2, "Validado");
    Cesta(3, "Pagado");
    Evento(3, "Aceptado", "2026-04-02", "10:00:00");
    Cesta(4, "Pagado");
    Evento(4, "Aceptado", "2026-04-02", "10:00:00");
    Evento(4, "Rechazado", "2026-04-02", "11:00:00"); // the latest decides
    Cesta(5, "Pendiente Pago");
    Evento(5, "Aceptado", "2026-04-02", "10:00:00");
    // A later event of another action keyed by the same number does not hide the decision.
    Evento(5, "Otra", "2026-04-05", "09:00:00", "OtraAccion");
    Cesta(6, "Error Pago");

    TSeleccionPedidosWeb s = Seleccion();
    // Baskets 3, 4 and 5 are decided and the decision boxes are off, so they are hidden although
    // their stored states are ticked. The order by number runs from the highest down.
    EXPECT_EQ(Lista(s), QStringList({"6:Error Pago", "2:Validado", "1:No Validado"}));
    s.NoValidado = s.Validado = s.PendientePago = s.Pagado = s.ErrorPago = false;
    s.Aceptado = true;
    // With the stored states unticked nothing qualifies, even though baskets 3 and 5 are accepted.
    EXPECT_EQ(Lista(s), QStringList());
    s.Rechazado = true;
    EXPECT_EQ(Lista(s), QStringList());
    s = Seleccion();
    s.Aceptado = true;
    // Baskets 3 and 5 join the list. Basket 4 was accepted first but rejected an hour later, so it
    // shows up only under the rejected box.
    EXPECT_EQ(Lista(s), QStringList({"6:Error Pago", "5:Aceptado", "3:Aceptado", "2:Validado", "1:No Validado"}));
    s.Rechazado = true;
    s.Aceptado = false;
    EXPECT_EQ(Lista(s), QStringList({"6:Error Pago", "4:Rechazado", "2:Validado", "1:No Validado"}));
    // Only the ticked stored states are widened.
    s.Pagado = false;
    EXPECT_EQ(Lista(s), QStringList({"6:Error Pago", "2:Validado", "1:No Validado"}));
    // The ranges bind their values.
    s = Seleccion();
    // Both ends of the range are inclusive: from 2 to 2 gives exactly basket 2.
    s.DesdeRegistro = s.HastaRegistro = 2;
    EXPECT_EQ(Lista(s), QStringList({"2:Validado"}));
}

// A basket's decision is that of the events at the latest time of its latest date, the greatest
// text of them, trimmed; a latest date whose events have no time leaves it undecided.
TEST_P(GestionPedidosWebTest, TheDecisionIsThatOfTheLatestMomentOfTheLatestDate)
{
    for (int n = 1; n <= 7; ++n)
        Cesta(n, "Pagado");
    Evento(1, "Aceptado", "2026-04-02", "10:00:00");
    Evento(1, "Rechazado", "2026-04-01", "23:00:00"); // a later time of an earlier date
    Evento(2, "Aceptado", "2026-04-02", "10:00:00");
    Evento(2, "Rechazado", "2026-04-02", "10:00:00"); // the same moment: the greatest text
    Evento(3, " Aceptado  ", "2026-04-02", "10:00:00");
    Evento(4, "Aceptado", "2026-04-02", "10:00:00");
    Evento(5, "Rechazado", "2026-04-02", "10:00:00");
    // Baskets 4 and 5 were decided on the 2nd, but their latest date is the 3rd and its only event
    // has a null hour. There is then no latest moment, and both return to their stored state.
    for (int n : {4, 5})
        Ejecutar("INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion) "
                 "VALUES (?, '2026-04-03', NULL, 'CambiarEstadoPedidoWeb', 'Pendiente', ?)",
                 {QString("sin hora %1").arg(n), QString::number(n)});
    Evento(6, "Rechazado", "2026-04-02", "10:00:00");
    // The last word on basket 6 is a text that is no decision, so the earlier rejection no longer
    // applies.
    Evento(6, "Pendiente", "2026-04-02", "11:00:00");
    Evento(7, "Rechazado", "2026-04-02", "10:00:00");
    // Keeps only the part before the colon, the basket number.
    const auto numeros = [this](const TSeleccionPedidosWeb& s) {
        QStringList n;
        for (const QString& f : Lista(s))
            n << f.section(':', 0, 0);
        return n.join(' ');
    };
    TSeleccionPedidosWeb s = Seleccion();
    s.Aceptado = true;
    // Baskets 3 and 1 are accepted, and 4, 5 and 6 appear as undecided "Pagado". Baskets 2 and 7
    // are rejected and stay hidden until the boxes are swapped below.
    EXPECT_EQ(numeros(s), "6 5 4 3 1");
    s.Aceptado = false;
    s.Rechazado = true;
    EXPECT_EQ(numeros(s), "7 6 5 4 2");
}

TEST_P(GestionPedidosWebTest, TotalsAsTheBasketsOwnInFewStatements)
{
    // Mixes the cases: one basket in three is in the second currency, and odd ones use another
    // freight type than even ones. The known lines of basket 3 add up to 30 + 3 = 33; the 1000 of
    // the unknown article must not show.
    for (int n = 1; n <= 60; ++n) {
        Cesta(n, "Pagado", n % 3 == 0 ? 2 : 1, n % 2 ? "En Factura" : "Pagados");
        LineaCesta(n, 1, "A", 10 * n);
        LineaCesta(n, 2, "B", 3);
        LineaCesta(n, 3, "NOEXISTE", 1000); // not in the master: no part of the totals
    }
    TSeleccionPedidosWeb s = Seleccion();
    for (bool base : {false, true}) {
        SCOPED_TRACE(base);
        QStringList campos;
        TFilasPedidosWeb filas;
        const qint64 antes = Empresa().StatementCount();
        // Called for its outputs and its statement count; the returned list is not needed.
        Lista(s, base, &campos, &filas);
        // The baskets, the parameters, the currencies, the lines and one customer's freight rates.
        EXPECT_LE(Empresa().StatementCount() - antes, 7);
        ASSERT_EQ(filas.size(), 60);
        const int bi = int(campos.indexOf("BaseImponible")), tot = int(campos.indexOf("TotalPedido"));
        const int mon = int(campos.indexOf("AbreviaturaMoneda")), totBase = int(campos.indexOf("TotalPedidoBase"));
        for (const auto& f : filas) {
            const int n = f.value(0).toInt();
            SCOPED_TRACE(n);
            // The single-basket calculation is the reference. Both variants are computed in each
            // round because the base total column stays in base currency whatever the list's own
            // currency is.
            const auto propio = web->CalculaTotalesPedidoWeb(n, false);
            const auto enBase = web->CalculaTotalesPedidoWeb(n, true);
            ASSERT_TRUE(propio && enBase);
            const auto& t = base ? *enBase : *propio;
            EXPECT_DOUBLE_EQ(f.value(bi).toDouble(), t.BaseImponible().ADouble());
            EXPECT_DOUBLE_EQ(f.value(tot).toDouble(), t.Total.ADouble());
            EXPECT_DOUBLE_EQ(f.value(totBase).toDouble(), enBase->Total.ADouble());
            EXPECT_EQ(f.value(mon).toString(), base ? "EUR" : (n % 3 == 0 ? "USD" : "EUR"));
        }
    }
}

// The lines of the baskets asked by number are those the baskets' ranges chose by a sub-query,
// value for value: sums whose result depends on the order of addition, a code in another case,
// lines without an article in the master, generated lines, two rate pairs, baskets not asked,
// one asked without lines, and more baskets than one bound IN list holds.
TEST_P(GestionPedidosWebTest, LinesOfTheBasketsAskedAreThoseTheirRangesChose)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES ('T', 'Tercio', ?), ('D', 'Decimo', 0.7)",
             {1.0 / 3});
    struct TLinea
    {
        int Linea;
        const char* Articulo;
        double Cantidad, Importe, IVA;
    };
    // Made so that small differences show. In doubles, 1e16 + 1 - 1e16 gives 0 while 1e16 - 1e16 +
    // 1 gives 1, so the sum at rate 10 reveals the order of addition. Lines from 9000 on form a
    // group of their own although they share rate 21 with the first lines.
    const QList<TLinea> lineas = {
        {1, "A", 0.1, 0.1, 21},   {2, "t", 3, 0.2, 21},     {3, "D", 0.3, 0.3, 21},     {4, "A", 1, 1e16, 10},
        {5, "B", 0.1, 1, 10},     {6, "D", 0.2, -1e16, 10}, {7, "NOEXISTE", 1, 5, 21}, {9000, "T", 0.7, 0.7, 21},
        {9001, "d", 1e-7, 1e-7, 21}};
    constexpr int kCestas = 1200, kSinLineas = 600;
    QStringList cestas, filas;
    // The figures are scaled by the basket number, so lines assigned to the wrong basket would
    // change the result. Seventeen significant digits are enough to get the same double back from
    // the text.
    for (int n = 1; n <= kCestas; ++n) {
        cestas << QStringLiteral("(%1, '2026-04-01', 7, 1, 1, 'Pagado')").arg(n);
        if (n == kSinLineas)
            continue;
        for (const TLinea& l : lineas)
            filas << QStringLiteral("(%1, %2, '%3', %4, %5, %6, 0)")
                         .arg(n)
                         .arg(l.Linea)
                         .arg(QLatin1String(l.Articulo))
                         .arg(l.Cantidad * n, 0, 'g', 17)
                         .arg(l.Importe * (n % 7 + 1), 0, 'g', 17)
                         .arg(l.IVA);
    }
    Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado) VALUES " +
             cestas.join(','));
    // The 1199 baskets with lines have 9 rows each, 10791 in total, sent in 22 statements of up to
    // 500 rows.
    for (qsizetype i = 0; i < filas.size(); i += 500)
        Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, "
                 "PorcentajeRgo) VALUES " +
                 filas.mid(i, 500).join(','));

    // Turns a row into text at full double precision, so equal texts mean equal values with no
    // tolerance. The cells are sorted, which makes the comparison independent of the column order.
    const auto texto = [](const QVector<QVariant>& fila) {
        QStringList t;
        for (const QVariant& v : fila)
            t << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        t.sort();
        return t.join('|');
    };
    // Sorts the groups inside each basket, because the reference statement orders by basket only
    // and the groups may arrive in any order.
    const auto porCesta = [&texto](const TLineasPedidosWeb& grupos) {
        QMap<int, QStringList> m;
        for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
            for (const auto& g : it.value())
                m[it.key()] << texto(g);
        for (QStringList& g : m)
            g.sort();
        return m;
    };
    // The reference: the same grouping, but with the baskets chosen by a sub-query on number and
    // date. The range runs from 2 to 1199, leaving out the first and the last basket.
    const TSqlResult rangos = Empresa().Execute(
        "SELECT L.NumeroRegistro, CASE WHEN L.Linea >= 9000 THEN 9000 ELSE 0 END, SUM(L.Importe), L.PorcentajeIVA, "
        "L.PorcentajeRgo, 1, SUM(L.Cantidad * A.MasaNeta) FROM LPEDIWEB L INNER JOIN ARTICULO A ON A.Codigo = "
        "L.CodigoArticulo WHERE L.NumeroRegistro IN (SELECT W.NumeroRegistro FROM PEDIWEB W WHERE "
        "(W.NumeroRegistro >= ? AND W.NumeroRegistro <= ?) AND (W.Fecha >= ? AND W.Fecha <= ?)) GROUP BY "
        "L.NumeroRegistro, CASE WHEN L.Linea >= 9000 THEN 9000 ELSE 0 END, L.PorcentajeIVA, L.PorcentajeRgo "
        "ORDER BY L.NumeroRegistro",
        {2, kCestas - 1, "2026-01-01", "2026-12-31"});
    ASSERT_TRUE(rangos.ok) << qPrintable(rangos.error);
    TLineasPedidosWeb esperadas;
    // The basket number becomes the key and is cut from the row.
    for (const auto& f : rangos.rows)
        esperadas[f.value(0).toInt()] << f.mid(1);
    // Three groups a basket: the user lines of two rate pairs, and the generated lines.
    ASSERT_EQ(esperadas.size(), kCestas - 3);
    EXPECT_EQ(esperadas.value(2).size(), 3);

    // Asked from the highest number down, so the result cannot depend on the numbers coming in
    // ascending order. Basket 600 is among them.
    QList<int> numeros;
    for (int n = kCestas - 1; n >= 2; --n)
        numeros << n;
    TLineasPedidosWeb leidas;
    ASSERT_EQ(LineasPedidosWeb(Empresa(), numeros, leidas), "");
    EXPECT_FALSE(leidas.contains(1));
    // Asked for, but without lines: it gets no entry at all, not an empty one, so a caller has to
    // allow for the missing key.
    EXPECT_FALSE(leidas.contains(kSinLineas));
    EXPECT_EQ(porCesta(leidas), porCesta(esperadas));
    // The same lines from the kept statement's sixth run on, and on PostgreSQL under the plan it
    // makes without the values.
    const bool postgres = Empresa().Engine() == TSqlEngine::PostgreSQL;
    // The reading above was the first run, so the counter starts at 2 and tells the number of the
    // run. PostgreSQL gets an eighth, the one under the forced generic plan.
    for (int vez = 2; vez <= 7 + int(postgres); ++vez) {
        if (postgres && vez == 8)
            ASSERT_TRUE(Empresa().ExecuteNative("SET plan_cache_mode = force_generic_plan").ok);
        TLineasPedidosWeb otra;
        ASSERT_EQ(LineasPedidosWeb(Empresa(), numeros, otra), "");
        EXPECT_EQ(porCesta(otra), porCesta(esperadas)) << vez;
    }
    // The setting belongs to the connection and would otherwise stay in force for later statements
    // on it.
    if (postgres)
        ASSERT_TRUE(Empresa().ExecuteNative("RESET plan_cache_mode").ok);
    // An empty list is answered without going to the database and is not an error.
    TLineasPedidosWeb ninguna;
    const qint64 antes = Empresa().StatementCount();
    EXPECT_EQ(LineasPedidosWeb(Empresa(), {}, ninguna), "");
    EXPECT_TRUE(ninguna.isEmpty());
    EXPECT_EQ(Empresa().StatementCount(), antes);
}

TEST_P(GestionPedidosWebTest, BatchAcceptanceSkipsSilentlyAndRollsBackOnlyTheFailedBasket)
{
    Cesta(1, "No Validado");
    Cesta(2, "Pagado");
    Evento(2, "Aceptado", "2026-04-02", "10:00:00");
    Cesta(3, "Pagado");
    LineaCesta(3, 1, "A", 10);
    Cesta(4, "Pagado");
    LineaCesta(4, 1, "B", 20);
    Cesta(5, "Pagado");
    // Basket 5 has no decision event but already has its order, which is reason enough to skip it
    // and avoid a second one.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado, TipoPedido, NumeroRegistroWeb) "
             "VALUES (100, 7, 'Pendiente', 'Web', 5)");
    Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
    TPedidosWeb& cestas = pedidos->PedidosWeb();
    QList<int> contestadas;
    // The callback is called for the baskets that were carried out, not for the skipped ones.
    const TResultadoPedidosWeb r = DecidirPedidosWeb(cestas, {1, 2, 3, 4, 5}, "Aceptado", 0,
                                                     [&](int n) { contestadas << n; });
    EXPECT_EQ(r.Hechos, QList<int>({3, 4}));
    EXPECT_EQ(r.Omitidos, QList<int>({1, 2, 5}));
    EXPECT_TRUE(r.Fallidos.isEmpty());
    EXPECT_EQ(contestadas, QList<int>({3, 4}));
    // The 5 is the order inserted beforehand; only 3 and 4 are new.
    EXPECT_EQ(Filas("SELECT NumeroRegistroWeb FROM PEDIDO WHERE TipoPedido = 'Web' ORDER BY NumeroRegistroWeb"), "3\n4\n5");
    EXPECT_EQ(cestas.EstadoGlobalPedidoWeb(3), "Aceptado");

    // A fault in one basket's transfer rolls back that basket only and names it.
    Cesta(6, "Validado");
    LineaCesta(6, 1, "A", 10);
    Cesta(7, "Validado");
    LineaCesta(7, 1, "A", 10);
    int pasos = 0;
    // The counter moves only at the "lineas" step and throws the first time it is reached. That is
    // in basket 6; basket 7 reaches the step with the counter at 2 and goes through.
    cestas.PuntoControl = [&](const char* p) {
        if (QByteArray(p) == "lineas" && ++pasos == 1)
            throw std::runtime_error("fallo inyectado");
    };
    contestadas.clear();
    const TResultadoPedidosWeb f = DecidirPedidosWeb(cestas, {6, 7}, "Aceptado", 0, [&](int n) { contestadas << n; });
    // The hook holds references to locals of this test and has to be off before the calls that
    // follow.
    cestas.PuntoControl = nullptr;
    ASSERT_EQ(f.Fallidos.size(), 1);
    EXPECT_EQ(f.Fallidos[0].first, 6);
    EXPECT_EQ(f.Fallidos[0].second, "fallo inyectado");
    EXPECT_EQ(f.Hechos, QList<int>({7}));
    EXPECT_EQ(contestadas, QList<int>({7}));
    // Neither the order nor the decision event of basket 6 remains, so it is still "Validado" and
    // can be decided again. No transaction may stay open after the batch.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistroWeb = 6"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO WHERE ClaveParametrosAccion = '6'"), 0);
    EXPECT_EQ(cestas.EstadoGlobalPedidoWeb(6), "Validado");
    EXPECT_FALSE(sesion->Database->InTransaction());

    // Rejection: no order involved, decided baskets skipped.
    const TResultadoPedidosWeb rr = DecidirPedidosWeb(cestas, {6, 7}, "Rechazado", 0, nullptr);
    // Basket 6 is free to be rejected because its failed acceptance left no decision. Basket 7 was
    // accepted and is skipped. A null callback is allowed.
    EXPECT_EQ(rr.Hechos, QList<int>({6}));
    EXPECT_EQ(rr.Omitidos, QList<int>({7}));
    EXPECT_EQ(cestas.EstadoGlobalPedidoWeb(6), "Rechazado");
}

TEST_P(GestionPedidosWebTest, DeletionTakesLinesHeaderAndOnlyTheDecisionEvents)
{
    Cesta(1, "No Validado");
    LineaCesta(1, 1, "A", 10);
    LineaCesta(1, 2, "B", 10);
    // "Pendiente" is written under the decision action but decides nothing, so the basket may be
    // deleted and this event goes with it. The next event has the same key but another action and
    // has to stay.
    Evento(1, "Pendiente", "2026-04-02", "10:00:00");
    Evento(1, "Otra", "2026-04-02", "10:00:00", "OtraAccion");
    Cesta(2, "Pagado");
    LineaCesta(2, 1, "A", 10);
    TPedidosWeb& cestas = pedidos->PedidosWeb();

    // Only a "No Validado" basket.
    EXPECT_FALSE(cestas.EliminarPedidoWeb(2));
    EXPECT_TRUE(cestas.Omitido);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIWEB WHERE NumeroRegistro = 2"), 1);

    // A fault at any step leaves all of it.
    for (const char* paso : {"borrar lineas", "borrar eventos", "borrar cabecera"}) {
        SCOPED_TRACE(paso);
        cestas.PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_FALSE(cestas.EliminarPedidoWeb(1));
        EXPECT_FALSE(cestas.Omitido);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIWEB WHERE NumeroRegistro = 1"), 2);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIWEB WHERE NumeroRegistro = 1"), 1);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO"), 2);
    }
    cestas.PuntoControl = nullptr;
    ASSERT_TRUE(cestas.EliminarPedidoWeb(1)) << qPrintable(cestas.Error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIWEB WHERE NumeroRegistro = 1"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIWEB WHERE NumeroRegistro = 1"), 0);
    EXPECT_EQ(Filas("SELECT Accion FROM EVENTO"), "OtraAccion");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIWEB WHERE NumeroRegistro = 2"), 1);
}

TEST_P(GestionPedidosWebTest, DetailShowsTheoreticalPricesAndTheDifference)
{
    for (const char* t : {"TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "PARAALMA"})
        Tabla(QString::fromLatin1(t));
    Cesta(1, "Pagado");
    LineaCesta(1, 1, "NOEXISTE", 10);
    LineaCesta(1, 2, "A", 30);
    Ejecutar("UPDATE CLIENTE SET Tarifa = 1 WHERE Codigo = 7");
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 1, 12)");
    TDetallePedidosWeb lector(sesion->Database, pedidos->PedidosWeb(), pedidos->Almacen());
    TDetallePedidoWeb d;
    ASSERT_TRUE(lector.Leer(1, d)) << qPrintable(lector.Error);
    EXPECT_EQ(d.Estado.Global, "Pagado");
    EXPECT_TRUE(d.Estado.Acciones.Aceptar);
    EXPECT_EQ(d.Valor("AbreviaturaMoneda").toString(), "EUR");
    EXPECT_TRUE(d.ConTotales);
    ASSERT_EQ(d.Lineas.size(), 2);
    // No conditions: empty theoretical values, the whole amount is the difference.
    EXPECT_TRUE(d.Lineas[0].PrecioTeorico.isNull());
    EXPECT_TRUE(d.Lineas[0].ImporteTeorico.isNull());
    EXPECT_DOUBLE_EQ(d.Lineas[0].DiferenciaImportes, 10);
    // The customer's price list for 2 units: 24 against the web's 30.
    EXPECT_DOUBLE_EQ(d.Lineas[1].PrecioTeorico.toDouble(), 12);
    EXPECT_DOUBLE_EQ(d.Lineas[1].ImporteTeorico.toDouble(), 24);
    // The web amount minus the theoretical one, 30 - 24; a positive value means that the web
    // charged more.
    EXPECT_DOUBLE_EQ(d.Lineas[1].DiferenciaImportes, 6);
    // A basket that does not exist is no error.
    EXPECT_FALSE(lector.Leer(99, d));
    EXPECT_EQ(lector.Error, "");
    // False as long as PARABOFF has no row saying "SI". The same reader answers true right after
    // the insert, so the first answer is not kept.
    EXPECT_FALSE(lector.ConCantidadAlternativa());
    Tabla("PARABOFF");
    Ejecutar("INSERT INTO PARABOFF (CantidadUdAltVenta) VALUES ('SI')");
    EXPECT_TRUE(lector.ConCantidadAlternativa());
}

// Concerns only the TEST_P tests of the fixture. The table test of the state model is a plain TEST
// without a database and runs once.
INSTANTIATE_FOR_ENGINES(GestionPedidosWebTest);

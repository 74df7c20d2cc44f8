// The order lines of one article for one customer on both engines: the grid's load with its
// references and shipped and pending quantities, the header's article look-up, the checks of a
// line, a new line filed under an order or a new header (all or nothing), the amounts against
// Python's decimal, the shipment history, the change of the order date and the launch data.
#include "PedidosFixture.h"

#include "sales/orders/PedidosPorArticulo.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <stdexcept>

// Runs the article-and-customer order service against a company database seeded with two customers
// and two articles. Each test inserts headers, order lines and delivery notes through the helpers,
// calls `servicio`, and then checks its return values or reads the tables back with SQL. New lines
// pass through `GrabarNueva`, which combines the shared `filtro` with a destination and leaves the
// outcome in `resultado`. Setting `fallarEn` to a step name makes the service throw at that step,
// which is how the all-or-nothing rule is exercised. The service works on the modules owned by the
// base fixtures, so it is created after them and destroyed before them.
class PedidosPorArticuloTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // A skip or fatal failure inside the base set-up returns from that function alone, so
        // control still arrives here. Without this check the inserts below would run on a session
        // that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This leaves PARAPEDI with Series 'NO' and new lines "Pendiente", so orders are numbered
        // without a series unless a test updates that row.
        TablasReglasLineas();
        // Customer 1's two transit days separate its delivery and JIT dates: delivery on the 10th
        // means JIT on the 12th. Its notice text must come back in `TextoAvisoCliente` when a
        // header is created.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde, DiasTransito, "
                 "TextoAviso) VALUES (1, 'Cliente uno', 'Nacional', 1, 'Debidos', 0, 2, 'Llamar antes'), "
                 "(2, 'Cliente dos', 'Nacional', 1, 'Debidos', 0, 0, '')");
        // Article A has a different alternative code, EAN and drawing number, so a look-up shows
        // which column matched. Its minimum shipment of 5 is what makes a quantity of 3 raise a
        // warning.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo, CantidadMinimaEnvio, "
                 "CodigoAlternativo, CodigoEAN, NumeroPlano, CodigoCliente) VALUES "
                 "('A', 'Art A', '', 0, 5, 'ALT-A', '8400000000017', 'PL-7', 1), ('B', 'Art B', '', 0, 0, '', '', '', 0)");
        // This code exists just for customer 2, so resolving "SUYO-B" has to yield both article B
        // and customer 2.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (2, 'B', 'SUYO-B')");
        servicio = std::make_unique<TPedidosPorArticulo>(sesion->Database, *facturacion, *pedidos);
        // The service calls this hook with the name of the step it has reached. `fallarEn` is a
        // std::string, so the comparison is by content and not by pointer, and while it is empty
        // no named step matches.
        servicio->PuntoControl = [this](const char* paso) {
            if (fallarEn == paso)
                throw std::runtime_error(std::string("fallo en ") + paso);
        };
    }
    void TearDown() override
    {
        // The service was built on references to `pedidos` and `facturacion`, and the base
        // tear-down destroys `pedidos`, so the service has to go first. After a skipped set-up the
        // pointer is null and reset does nothing.
        servicio.reset();
        PedidosTest::TearDown();
    }
    static QDateTime Dia(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
    // A header of customer `cliente` with its reference.
    void Cabecera(int numero, const QString& suPedido, int cliente = 1)
    {
        // The header date is fixed at 2 March 2026. Tests that change dates recognise an untouched
        // order by still finding that day in it.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, SuPedido, Estado) "
                 "VALUES (?, ?, ?, 1, 1, ?, 'Pendiente')",
                 {numero, Dia(2026, 3, 2), cliente, suPedido});
    }
    void Linea(int numero, int linea, const QString& estado, double cantidad, const QDateTime& entrega,
               const QString& articulo = "A", int cliente = 1)
    {
        // `entrega` is bound twice, so the delivery and JIT dates start out equal, without the
        // customer's transit days between them. NumeroOrden 0 means the line has no manufacturing
        // order yet.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Estado, "
                 "FechaEntrega, FechaEntregaJIT, NumeroOrden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                 {numero, linea, Dia(2026, 3, 2), cliente, articulo, cantidad, estado, entrega, entrega});
    }
    void Servido(int albaran, int linea, int numero, int lineaPedido, double cantidad, const QDateTime& fecha,
                 int cliente = 1)
    {
        // The note's header is inserted just the first time its number appears, so several lines
        // can share one note. On later calls with the same number, `fecha` and `cliente` have no
        // effect.
        if (Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = ?", {albaran}).toInt() == 0)
            Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha) VALUES (?, ?, ?)", {albaran, cliente, fecha});
        // The article is always 'A', whatever the order line holds, so this helper suits order
        // lines of that article. The accepted-shipment mark starts empty, and tests set it through
        // `facturacion`.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, LineaRegistro, "
                 "UltimoEnvioAceptado) VALUES (?, ?, 'A', ?, ?, ?, '')",
                 {albaran, linea, cantidad, numero, lineaPedido});
    }
    // A new line as the window types it: quantity 3 at 10.00, dates from `fecha`.
    QVariantMap Nueva(const QDateTime& fecha = Dia(2026, 3, 10), int cliente = 1)
    {
        QVariantMap l = servicio->LineaNueva("A", cliente, 0, fecha.date());
        l.insert("Cantidad", 3.0);
        l.insert("Precio", 10.0);
        return l;
    }
    // Saves with whatever `filtro` holds at that moment. `resultado` is cleared first, so an error
    // or order number left by an earlier save can't satisfy a later check.
    bool GrabarNueva(QVariantMap& l, const QString& suPedido, bool incondicional, const QString& serie = {})
    {
        TDestinoLineaNueva destino{suPedido, incondicional, serie};
        resultado = {};
        return servicio->GrabarLineaNueva(l, destino, filtro, resultado);
    }
    // Headers come before the bar and lines after it, so an empty database gives exactly "|". The
    // rollback and refusal tests compare against that to prove that neither table kept a row.
    QString Volcado()
    {
        return Filas("SELECT NumeroRegistro, SuPedido, Estado FROM PEDIDO ORDER BY NumeroRegistro") + "|" +
               Filas("SELECT NumeroRegistro, Linea, Estado FROM LPEDIDO ORDER BY NumeroRegistro, Linea");
    }
    std::unique_ptr<TPedidosPorArticulo> servicio;
    // Article A for customer 1. Tests switch on `VerPrevisto` or `VerTerminado` when they need
    // those states, and since googletest builds a new fixture object per test, the change doesn't
    // carry over.
    TFiltroPedidosArticulo filtro{"A", 1};
    TResultadoPedidosArticulo resultado;
    std::string fallarEn;
};

// ---- Load ----

TEST_P(PedidosPorArticuloTest, LoadGivesReferencesShippedAndPendingInDeliveryOrder)
{
    Cabecera(10, "REF-10");
    Cabecera(11, "REF-11");
    Linea(10, 1, "Pendiente", 10, Dia(2026, 4, 20));
    Linea(10, 2, "Previsto", 4, Dia(2026, 4, 1));
    Linea(11, 1, "Pendiente", 5, Dia(2026, 4, 10));
    Linea(11, 2, "Terminado", 1, Dia(2026, 4, 5));
    Linea(11, 3, "Pendiente", 7, Dia(2026, 4, 2), "B");
    Servido(1, 1, 10, 1, 3, Dia(2026, 3, 5));
    Servido(1, 2, 10, 1, 1, Dia(2026, 3, 5));
    // 6 shipped against the 5 ordered. The pending quantity must then be null, not -1.
    Servido(2, 1, 11, 1, 6, Dia(2026, 3, 6));
    // The forecast line gets a shipment too, which shows that its null shipped quantity comes from
    // its state and not from a lack of notes. Its pending quantity remains the full 4.
    Servido(2, 2, 10, 2, 2, Dia(2026, 3, 6));
    filtro.VerPrevisto = true;
    const QList<QVariantMap> l = servicio->Lineas(filtro);
    // Five lines exist, but 11/2 is finished and that state is not switched on, and 11/3 is for
    // article B.
    ASSERT_EQ(l.size(), 3);
    // Delivery-date order: the forecast, then order 11, then order 10.
    EXPECT_EQ(l[0].value("NumeroRegistro").toInt(), 10);
    EXPECT_EQ(l[0].value("Linea").toInt(), 2);
    EXPECT_TRUE(l[0].value("CantidadEnviada").isNull()) << "a forecast shows no shipped quantity";
    EXPECT_DOUBLE_EQ(l[0].value("CantidadPendiente").toDouble(), 4);
    EXPECT_EQ(l[1].value("SuPedido").toString(), "REF-11");
    EXPECT_DOUBLE_EQ(l[1].value("CantidadEnviada").toDouble(), 6);
    EXPECT_TRUE(l[1].value("CantidadPendiente").isNull()) << "over-shipped: no pending quantity";
    EXPECT_DOUBLE_EQ(l[2].value("CantidadEnviada").toDouble(), 4) << "shipped sums add up per line";
    EXPECT_DOUBLE_EQ(l[2].value("CantidadPendiente").toDouble(), 6);
    EXPECT_EQ(l[2].value("SuPedido").toString(), "REF-10");

    // With the two switches swapped, the forecast disappears and the finished line of 5 April
    // comes first, ahead of the pending ones of 10 and 20 April.
    filtro.VerPrevisto = false;
    filtro.VerTerminado = true;
    QStringList estados;
    for (const QVariantMap& f : servicio->Lineas(filtro))
        estados << f.value("Estado").toString().trimmed();
    EXPECT_EQ(estados, QStringList({"Terminado", "Pendiente", "Pendiente"}));
}

TEST_P(PedidosPorArticuloTest, LoadIsOneStatementWhateverTheLines)
{
    Cabecera(10, "REF");
    for (int i = 1; i <= 300; ++i)
        Linea(10, i, "Pendiente", 2, Dia(2026, 4, 1).addDays(i % 40));
    for (int i = 1; i <= 100; ++i)
        Servido(100 + i, 1, 10, i, 1, Dia(2026, 3, 5));
    const qint64 antes = Empresa().StatementCount();
    const QList<QVariantMap> l = servicio->Lineas(filtro);
    // Counting statements guards against a query per line for references or shipments: with 300
    // lines that would run into the hundreds, while the load may use two at most.
    EXPECT_LE(Empresa().StatementCount() - antes, 2);
    ASSERT_EQ(l.size(), 300);
    double pendiente = 0;
    for (const QVariantMap& f : l)
        pendiente += f.value("CantidadPendiente").toDouble();
    // The first 100 lines have 1 of 2 units shipped and the other 200 have none, so 100 × 1 + 200
    // × 2 = 500.
    EXPECT_DOUBLE_EQ(pendiente, 500);
}

// ---- Header ----

TEST_P(PedidosPorArticuloTest, ArticleByAnyCodeAndTheCustomersOwnCodeSwitchesTheCustomer)
{
    struct Caso
    {
        const char* texto;
        bool existe;
        const char* articulo;
        int cliente;
    };
    // A customer of 0 means that the code belongs to the article itself and says nothing about the
    // customer. The customer's own code is the one case here that returns a customer.
    const Caso casos[] = {{"A", true, "A", 0},          {"8400000000017", true, "A", 0}, {"PL-7", true, "A", 0},
                          {"ALT-A", true, "A", 0},      {"SUYO-B", true, "B", 2},        {"NADA", false, "", 0}};
    for (const Caso& c : casos) {
        const TArticuloResuelto r = servicio->ResolverArticulo(c.texto);
        EXPECT_EQ(r.Existe, c.existe) << c.texto;
        EXPECT_EQ(r.CodigoArticulo, c.articulo) << c.texto;
        EXPECT_EQ(r.CodigoCliente, c.cliente) << c.texto;
    }
    EXPECT_TRUE(servicio->ExisteCliente(2));
    EXPECT_FALSE(servicio->ExisteCliente(9));
    QString aviso;
    EXPECT_EQ(servicio->ClienteDelArticulo("A", aviso), 1);
    EXPECT_EQ(servicio->CodigoContiguo("ARTICULO", "A", 1).toString().trimmed(), "B");
    // B is the last article, so a step of 1 past it gives a null value instead of wrapping round
    // or repeating B.
    EXPECT_TRUE(servicio->CodigoContiguo("ARTICULO", "B", 1).isNull());
    EXPECT_TRUE(servicio->CodigoContiguo("LPEDIDO", "B", 1).isNull()) << "only the header's tables";
}

TEST_P(PedidosPorArticuloTest, FiguresOfTheArticleForTheCustomer)
{
    Cabecera(10, "REF");
    Linea(10, 1, "Pendiente", 10, Dia(2026, 4, 20));
    Servido(7, 1, 10, 1, 4, Dia(2026, 3, 5));
    Servido(8, 1, 10, 1, 1, Dia(2026, 3, 8));
    ASSERT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado("A", 1, 7));
    const TCifrasPedidosArticulo c = servicio->Cifras("A", 1, true);
    EXPECT_EQ(c.Descripcion, "Art A");
    EXPECT_EQ(c.UltimoAlbaranMarcado, "7 - 05/03/2026");
    EXPECT_EQ(c.UltimoAlbaran, "8");
    // Both notes count, marked or not: 10 - 4 - 1 = 5. The minimum shipment below is also 5, but
    // that figure comes from the article's own row.
    EXPECT_DOUBLE_EQ(c.PteEnviar, 5);
    EXPECT_DOUBLE_EQ(c.CantidadMinimaEnvio, 5);
}

// ---- Checks ----

TEST_P(PedidosPorArticuloTest, AmountsMatchPythonDecimal)
{
    // Reference values from Python's decimal (quantize to 0.01, ROUND_HALF_UP, per step).
    struct Caso
    {
        double cantidad, precio, dto1, dto2, dto3, importe;
    };
    // Rounding at each step changes the result. 7 × 3.33 = 23.31, less 12.5% is 20.40, less 3% is
    // 19.79, whereas rounding once at the end would give 19.78. Likewise 2.5 × 19.99 becomes 49.98
    // and then 33.49, not 33.48.
    const Caso casos[] = {{3, 10, 0, 0, 0, 30.00},      {3, 10, 10, 0, 0, 27.00},  {3, 10, 10, 5, 0, 25.65},
                          {7, 3.33, 12.5, 3, 0, 19.79}, {2.5, 19.99, 0, 0, 33, 33.49}};
    for (const Caso& c : casos) {
        const QVariantMap l{{"CodigoCliente", 1}, {"Cantidad", c.cantidad}, {"Precio", c.precio},
                            {"Dto1", c.dto1},     {"Dto2", c.dto2},         {"Dto3", c.dto3}};
        EXPECT_DOUBLE_EQ(servicio->ImporteLinea(l), c.importe) << c.cantidad << " x " << c.precio;
    }
}

TEST_P(PedidosPorArticuloTest, DatesAreCheckedAgainstTheLineDate)
{
    Cabecera(10, "REF");
    Linea(10, 1, "Pendiente", 10, Dia(2026, 4, 20));
    QVariantMap l = servicio->Lineas(filtro).value(0);
    const QVariantMap anterior = l;
    struct Caso
    {
        const char* campo;
        QDateTime fecha;
        const char* error;
        const char* informacion;
    };
    // 2026-03-02 is the line's date (a Monday); 2026-03-07 is a Saturday.
    const Caso casos[] = {
        {"FechaEntrega", Dia(2026, 3, 1), "¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!", ""},
        {"FechaEntrega", Dia(2026, 3, 7), "", "La Fecha de Entrega es Sábado o Domingo"},
        {"FechaEntrega", Dia(2026, 3, 4), "", ""},
        {"FechaEntregaJIT", Dia(2026, 3, 1), "¡La Fecha de Entrega JIT no puede ser menor que la Fecha del Pedido!", ""},
        {"FechaEntregaJIT", Dia(2026, 3, 8), "", "La Fecha de Entrega JIT es Sábado o Domingo"},
    };
    for (const Caso& c : casos) {
        // Each case starts from a fresh copy, because the check can write derived dates into the
        // line it receives. A date before the order's is an error, while a weekend is just
        // information.
        QVariantMap x = l;
        x.insert(c.campo, c.fecha);
        const TComprobacionLineaArticulo r = servicio->ComprobarLinea(x, anterior, c.campo, filtro, false);
        EXPECT_EQ(r.Errores.join("|"), QString::fromUtf8(c.error)) << c.campo;
        EXPECT_EQ(r.Informaciones.join("|"), QString::fromUtf8(c.informacion)) << c.campo;
    }
    // The JIT date gives the delivery date less the customer's transit days.
    QVariantMap x = l;
    x.insert("FechaEntregaJIT", Dia(2026, 3, 12));
    EXPECT_TRUE(servicio->ComprobarLinea(x, anterior, "FechaEntregaJIT", filtro, false).Valida());
    // The check has rewritten the delivery date in `x` from 20 April to 12 March less two days.
    // Callers must therefore go on with the line they passed in, not with an earlier copy.
    EXPECT_EQ(x.value("FechaEntrega").toDateTime().date(), QDate(2026, 3, 10));
}

TEST_P(PedidosPorArticuloTest, QuantityWarnsBelowMinimumAndStateMustMatchTheFilter)
{
    Cabecera(10, "REF");
    Linea(10, 1, "Pendiente", 10, Dia(2026, 4, 20));
    QVariantMap l = servicio->Lineas(filtro).value(0);
    const QVariantMap anterior = l;
    // 3 is below the article's minimum of 5, which gives a warning and still leaves the line
    // valid.
    l.insert("Cantidad", 3.0);
    TComprobacionLineaArticulo r = servicio->ComprobarLinea(l, anterior, "Cantidad", filtro, false);
    EXPECT_TRUE(r.Valida());
    EXPECT_EQ(r.Avisos, QStringList({"¡ Atención, Cantidad Inferior a la Cantidad Mínima de Envío !"}));
    // "Terminado" is a real state, but `filtro` doesn't show it, so the line is refused. The same
    // value passes at the end of the test once `VerTerminado` is on. An unknown state gets a
    // different message.
    l.insert("Estado", "Terminado");
    r = servicio->ComprobarLinea(l, anterior, "Estado", filtro, false);
    EXPECT_EQ(r.Errores, QStringList({"¡ El estado introducido no coincide con el filtro. Revisa el filtro por favor. !"}));
    l.insert("Estado", "Otro");
    r = servicio->ComprobarLinea(l, anterior, "Estado", filtro, false);
    EXPECT_EQ(r.Errores, QStringList({"¡ El valor \"Otro\" de la columna \"Estado\" no es correcto !"}));
    filtro.VerTerminado = true;
    l.insert("Estado", "Terminado");
    EXPECT_TRUE(servicio->ComprobarLinea(l, anterior, "Estado", filtro, false).Valida());
}

// ---- New lines ----

TEST_P(PedidosPorArticuloTest, UnconditionalCreationGivesEveryLineAHeaderOfItsOwn)
{
    QVariantMap a = Nueva(), b = Nueva();
    ASSERT_TRUE(GrabarNueva(a, "P-1", true)) << qPrintable(resultado.Error);
    EXPECT_TRUE(resultado.CabeceraNueva);
    EXPECT_EQ(resultado.TextoAvisoCliente, "Llamar antes");
    ASSERT_TRUE(GrabarNueva(b, "P-1", true)) << qPrintable(resultado.Error);
    // The shared reference doesn't join the two lines: orders 1 and 2 are both created, and each
    // holds a line numbered 1.
    EXPECT_EQ(Volcado(), "1,P-1,Pendiente\n2,P-1,Pendiente|1,1,Pendiente\n2,1,Pendiente");
    EXPECT_EQ(Filas("SELECT Fecha, Importe FROM LPEDIDO WHERE NumeroRegistro = 2"), "2026-03-10,30");
    EXPECT_EQ(Filas("SELECT Fecha, CodigoCliente FROM PEDIDO WHERE NumeroRegistro = 2"), "2026-03-10,1");
}

TEST_P(PedidosPorArticuloTest, WithoutUnconditionalCreationALineJoinsTheNewestOrderOfItsReference)
{
    Cabecera(5, "P-1");
    Cabecera(7, "P-1");
    Cabecera(8, "P-1", 2);
    Linea(7, 1, "Pendiente", 1, Dia(2026, 4, 1));
    Linea(7, 2, "Pendiente", 1, Dia(2026, 4, 1));
    QVariantMap a = Nueva();
    ASSERT_TRUE(GrabarNueva(a, "P-1", false)) << qPrintable(resultado.Error);
    EXPECT_FALSE(resultado.CabeceraNueva);
    EXPECT_EQ(resultado.NumeroRegistro, 7);
    EXPECT_EQ(resultado.Linea, 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 3);
    // A reference without orders gets a header.
    QVariantMap b = Nueva();
    ASSERT_TRUE(GrabarNueva(b, "P-2", false)) << qPrintable(resultado.Error);
    EXPECT_TRUE(resultado.CabeceraNueva);
    // Numbering runs across customers, so the new header follows order 8 even though that order
    // belongs to customer 2.
    EXPECT_EQ(resultado.NumeroRegistro, 9);
    EXPECT_EQ(resultado.Linea, 1);
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = 9").toString(), "P-2");
}

TEST_P(PedidosPorArticuloTest, AFaultAnywhereLeavesNeitherHeaderNorLine)
{
    // One pass per step at which the service calls `PuntoControl`. The exception must not escape:
    // the save returns false with an error text, and whatever earlier steps wrote is undone.
    for (const char* paso : {"cabecera", "linea", "fecha", "estado"}) {
        fallarEn = paso;
        QVariantMap a = Nueva();
        EXPECT_FALSE(GrabarNueva(a, "P-1", true)) << paso;
        EXPECT_FALSE(resultado.Error.isEmpty()) << paso;
        EXPECT_EQ(Volcado(), "|") << paso;
    }
    fallarEn.clear();
    QVariantMap a = Nueva();
    EXPECT_TRUE(GrabarNueva(a, "P-1", true)) << qPrintable(resultado.Error);
    // Four failed attempts came before this one, so getting number 1 shows that the numbering is
    // undone along with the rows.
    EXPECT_EQ(resultado.NumeroRegistro, 1) << "no number was lost";
}

TEST_P(PedidosPorArticuloTest, AnUnknownSeriesOrAnEmptyReferenceRefusesTheLine)
{
    // Series become compulsory here, and 1 is the sole series created. An unknown number, an empty
    // text and a non-numeric text all give the same refusal.
    Ejecutar("UPDATE PARAPEDI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion) VALUES (1, 'Uno')");
    for (const char* serie : {"9", "", "x"}) {
        QVariantMap a = Nueva();
        EXPECT_FALSE(GrabarNueva(a, "P-1", true, serie)) << serie;
        EXPECT_EQ(resultado.Error, "¡ No existe la Serie !") << serie;
    }
    QVariantMap a = Nueva();
    // The series is valid this time, so the refusal comes from the reference: blanks alone count
    // as empty.
    EXPECT_FALSE(GrabarNueva(a, "  ", true, "1"));
    EXPECT_EQ(resultado.Error, "¡Debe introducir algún valor en el campo Su Pedido!");
    EXPECT_EQ(Volcado(), "|");
}

TEST_P(PedidosPorArticuloTest, ANewLineTakesItsCustomersDefaults)
{
    const QVariantMap l = servicio->LineaNueva("A", 1, 0, QDate(2026, 3, 10));
    EXPECT_EQ(l.value("Descripcion").toString(), "Art A");
    EXPECT_EQ(l.value("Estado").toString(), "Pendiente");
    EXPECT_EQ(l.value("FechaEntrega").toDateTime().date(), QDate(2026, 3, 10));
    EXPECT_EQ(l.value("FechaEntregaJIT").toDateTime().date(), QDate(2026, 3, 12)) << "plus two transit days";
}

TEST_P(PedidosPorArticuloTest, AnEditedLineMovesItsOrdersDateAndState)
{
    Cabecera(10, "REF");
    Linea(10, 1, "Pendiente", 10, Dia(2026, 4, 20));
    // Switched on before saving because a line whose new state falls outside the filter is
    // refused.
    filtro.VerTerminado = true;
    QVariantMap l = servicio->Lineas(filtro).value(0);
    const QVariantMap anterior = l;
    l.insert("Estado", "Terminado");
    l.insert("Fecha", Dia(2026, 3, 3));
    ASSERT_TRUE(servicio->GrabarLinea(l, anterior, filtro, resultado)) << qPrintable(resultado.Error);
    // The order has a single line, so finishing that line finishes the order, and the header's
    // date follows the line's.
    EXPECT_EQ(Filas("SELECT Fecha, Estado FROM PEDIDO"), "2026-03-03,Terminado");
    // The order-line search hands the window the line's article and customer.
    QString articulo;
    int cliente = 0;
    EXPECT_TRUE(servicio->ArticuloClienteDeLinea(10, 1, articulo, cliente));
    EXPECT_EQ(articulo + "/" + QString::number(cliente), "A/1");
    EXPECT_FALSE(servicio->ArticuloClienteDeLinea(10, 2, articulo, cliente));
}

// ---- Line tools ----

TEST_P(PedidosPorArticuloTest, HistoryStartsAfterTheMarkedDeliveryNoteWithinAYear)
{
    // The current day is passed in, so the result doesn't depend on the clock. 365 days back from
    // it is 30 June 2025, which leaves out note 1200 of 1 June 2025.
    const QDate hoy(2026, 6, 30);
    Cabecera(10, "REF");
    Linea(10, 1, "Pendiente", 100, Dia(2026, 7, 1));
    Servido(1200, 1, 10, 1, 1, Dia(2025, 6, 1)); // more than 365 days ago
    Servido(1233, 1, 10, 1, 2, Dia(2026, 1, 10));
    Servido(1234, 1, 10, 1, 3, Dia(2026, 2, 10));
    Servido(1235, 1, 10, 1, 4, Dia(2026, 3, 10));
    Servido(1240, 1, 10, 1, 5, Dia(2026, 4, 10));
    // The lambda queries again on each call, so the second use sees the mark set in between.
    const auto numeros = [&] {
        QList<int> n;
        for (const TEnvioHistorial& e : servicio->HistorialEnvios("A", 1, hoy))
            n << e.NumeroAlbaran;
        return n;
    };
    EXPECT_EQ(numeros(), QList<int>({1233, 1234, 1235, 1240})) << "none marked: every note of 365 days";
    ASSERT_TRUE(facturacion->MarcarUltimoAlbaranEnvioAceptado("A", 1, 1234));
    // The marked note 1234 is itself left out: the history starts with the one after it.
    EXPECT_EQ(numeros(), QList<int>({1235, 1240}));
    const QList<TEnvioHistorial> e = servicio->HistorialEnvios("A", 1, hoy);
    EXPECT_EQ(e[0].SuPedido, "REF");
    // This is the quantity of the order line, not the 4 units shipped by the note.
    EXPECT_DOUBLE_EQ(e[0].CantidadPedido, 100);
    const QString definicion = TPedidosPorArticulo::DefinicionHistorial("A", 1);
    EXPECT_TRUE(definicion.startsWith("Titulo=Detalle de Albaranes del Artículo/Cliente: A/1\r\n"));
    EXPECT_TRUE(definicion.contains("Version,ftString,20,,,40;"));
    EXPECT_TRUE(definicion.endsWith("CamposTotalizadores=Cantidad\r\n"));
    EXPECT_EQ(TPedidosPorArticulo::DatosHistorial(e).split("\r\n").first().split('|').size(), 13);
}

TEST_P(PedidosPorArticuloTest, ChangingTheOrderDateRefusesLinesDeliveredBeforeIt)
{
    Cabecera(10, "R10");
    Cabecera(11, "R11");
    Cabecera(12, "R12");
    Linea(10, 1, "Pendiente", 1, Dia(2026, 4, 20));
    Linea(11, 1, "Pendiente", 1, Dia(2026, 3, 5));
    Linea(12, 1, "Pendiente", 1, Dia(2026, 4, 25));
    Linea(12, 2, "Pendiente", 1, Dia(2026, 4, 25), "B");
    const TResultadoCambioFecha r = servicio->CambiarFechaPedido(filtro, Dia(2026, 3, 20));
    EXPECT_EQ(r.Cambiadas, 2);
    ASSERT_EQ(r.Rechazadas.size(), 1);
    EXPECT_TRUE(r.Rechazadas[0].startsWith("11/1: ¡La Fecha de Entrega no puede ser menor")) << qPrintable(r.Rechazadas[0]);
    EXPECT_EQ(Filas("SELECT NumeroRegistro, Fecha FROM PEDIDO ORDER BY NumeroRegistro"),
              "10,2026-03-20\n11,2026-03-02\n12,2026-03-20");
    EXPECT_EQ(Filas("SELECT NumeroRegistro, Linea, Fecha FROM LPEDIDO ORDER BY NumeroRegistro, Linea"),
              "10,1,2026-03-20\n11,1,2026-03-02\n12,1,2026-03-20\n12,2,2026-03-02");
}

TEST_P(PedidosPorArticuloTest, LaunchDataAndRefusals)
{
    EXPECT_EQ(TPedidosPorArticulo::DescripcionLanzamiento("PED-9", "3"), "Su Pedido/Línea Número PED-9/3");
    const QString largo = "REFERENCIA-DEL-CLIENTE-LARGA-X"; // as wide as PEDIDO.SuPedido
    // The description is held to 40 characters. The fixed words take 23, so a 30-character
    // reference drops them and leaves 33 with "/12". The next case would need 44 even without
    // them, so it is cut at 40.
    EXPECT_EQ(TPedidosPorArticulo::DescripcionLanzamiento(largo, "12"), largo + "/12");
    EXPECT_EQ(TPedidosPorArticulo::DescripcionLanzamiento(largo + "-MAS", "123456789").size(), 40);

    struct Caso
    {
        const char* estado;
        int orden;
        const char* articulo;
        const char* rechazo;
    };
    // A forecast, a line that already has an order, and a line without a real article are each
    // refused. A code such as "OF:77" counts as no article. An empty text means that the launch
    // may go ahead.
    const Caso casos[] = {{"Previsto", 0, "A", "¡No puede lanzar una Orden de Fabricación de una previsión!"},
                          {"Pendiente", 1234, "A", "¡La línea del pedido ya está asignada a la orden 1234!"},
                          {"Pendiente", 0, "OF:77", "¡La línea del pedido debe contener un artículo!"},
                          {"Pendiente", 0, "", "¡La línea del pedido debe contener un artículo!"},
                          {"Pendiente", 0, "A", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(TPedidosPorArticulo::RechazoLanzamiento({{"Estado", c.estado}, {"NumeroOrden", c.orden},
                                                            {"CodigoArticulo", c.articulo}}),
                  QString::fromUtf8(c.rechazo))
            << c.articulo << c.orden;

    Cabecera(10, largo);
    Linea(10, 1, "Pendiente", 4, Dia(2026, 4, 20));
    // The description carries the customer's own line text, with its leading zeros, while the
    // request's `NumeroPedido` uses our order and line numbers, "10/1".
    Ejecutar("UPDATE LPEDIDO SET SuLineaPedido = '0007', Version = 'V2'");
    TLanzamientoLineaPedido lanzamiento;
    QString error;
    ASSERT_TRUE(servicio->DatosLanzamiento(10, 1, lanzamiento, error)) << qPrintable(error);
    EXPECT_EQ(lanzamiento.Descripcion, largo + "/0007");
    EXPECT_EQ(lanzamiento.Peticion.NumeroPedido, "10/1");
    EXPECT_EQ(lanzamiento.Peticion.CodigoCliente, 1);
    EXPECT_DOUBLE_EQ(lanzamiento.Peticion.Cantidad, 4);
    EXPECT_EQ(lanzamiento.Peticion.FechaEntrega, QDate(2026, 4, 20));
    EXPECT_EQ(lanzamiento.Peticion.Version, "V2");
}

// TEST_P bodies are just patterns until they are instantiated, so this line is what makes the
// tests above run, once per engine.
INSTANTIATE_FOR_ENGINES(PedidosPorArticuloTest);

// Web-shop baskets on both engines: totals by the one sales calculation (figures checked with
// Python's decimal module, half up), the global state from the decision events, the transfer
// into an order with outside values kept as text, and acceptance as one transaction that two
// workstations cannot both complete.
#include "CestasYPromocionesFixture.h"

#include "sales/orders/TMDPedidos.h"

#include <QUuid>

#include "support/EsperaBloqueo.h"

#include <future>
#include <stdexcept>
#include <thread>

// Seeds one customer and four articles, then lets tests build baskets row by row with direct SQL,
// so that the only production code exercised is the basket object reached through web or through
// TMDPedidos. Totals, decisions and acceptance are then judged by reading the tables back.
class PedidosWebTest : public CestasYPromocionesTest
{
protected:
    void SetUp() override
    {
        CestasYPromocionesTest::SetUp();
        // The base set-up can skip or fail without stopping this override, because a gtest
        // assertion leaves just the function it is in. Without this return the inserts below would
        // run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Payment method 3, agent 4 and EXW exist on the customer but not on the baskets, so
        // finding them on an order shows that they were taken from here.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoFPago, CodigoAgente, Incoterms) VALUES (7, 'Cliente', 3, 4, 'EXW')");
        for (const char* a : {"A", "B", "C", "D"})
            Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES (?, ?, 0.5)", {a, QString("Art ") + a});
    }

    // Inserts a basket at exchange rate 2 with discounts of 10 and 5 percent. CodigoFPago is 0 on
    // purpose: the order made from it has to fall back on the customer's payment method.
    void Cesta(int numero, const QString& estado = "Pagado", const QString& observaciones = {})
    {
        Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, DtoComercial, "
                 "DtoEspecial, DtoPPago, RgoFinanciacion, ImportePortes, TipoPortes, Estado, Observaciones, SuPedido, "
                 "CodigoFPago) VALUES (?, '2026-04-01', 7, 1, 2, 10, 5, 0, 0, 0, 'Pagados', ?, ?, 'S-1', 0)",
                 {numero, estado, observaciones});
    }
    // The quantity is fixed at 2 and the price is half the amount, so importe is the line's net
    // value before the basket discounts. The blanks around 'larga' are there to show that the
    // transfer trims the text.
    void LineaCesta(int numero, int linea, const QString& articulo, double importe, double iva = 21,
                    const QString& entrega = "2026-04-10")
    {
        Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, PorcentajeIVA, "
                 "PorcentajeRgo, FechaEntrega, DescripcionAmpliada) VALUES (?, ?, ?, 2, ?, ?, ?, 0, ?, '  larga  ')",
                 {numero, linea, articulo, importe / 2, importe, iva, entrega});
    }
    // Writes a decision as the module is expected to find it: the state in ParametrosAccion and
    // the basket number, as text, in ClaveParametrosAccion. Date and time sit in separate columns,
    // the time carrying a fixed day, so the latest decision depends on both.
    void Evento(int numero, const QString& estado, const QString& fecha, const QString& hora,
                const QString& accion = "CambiarEstadoPedidoWeb")
    {
        Ejecutar("INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {QUuid::createUuid().toString(QUuid::WithoutBraces), fecha, "1899-12-30 " + hora, accion, estado,
                  QString::number(numero)});
    }
    QString T(const TImporte& v) { return v.Texto(2); }
    // Nothing of an order or decision exists for the basket.
    void SinRastro(int numero)
    {
        // The order lines are counted over the whole table, because they carry no basket number.
        // The helper therefore suits just those tests that have no other order lines.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistroWeb = ?", {numero}), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIDO"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO WHERE ClaveParametrosAccion = ?", {QString::number(numero)}), 0);
    }
};

// The 150 of lines less 10 and then 5 percent gives 150 x 0.90 x 0.95 = 128.25. Without cascade
// the two rates are added: 150 x 0.85 = 127.50, whose tax of 26.775 rounds half up to 26.78.
TEST_P(PedidosWebTest, TotalesDeLaCesta)
{
    Cesta(1);
    LineaCesta(1, 1, "A", 100);
    LineaCesta(1, 2, "B", 50);
    LineaCesta(1, 3, "NOEXISTE", 1000); // an article not in the master does not count
    struct Caso
    {
        QString cascada, incluirPortes, tipoPortes;
        bool enMonedaBase;
        QString base, impuestos, total;
    };
    // Freight of 10 billed on the invoice gives (150 + 10) x 0.855 = 136.80 when discounted and
    // 128.25 + 10 = 138.25 when not. In base currency the tax is 26.93 x 2 = 53.86; taxing 256.50
    // directly would give 53.865 and round to 53.87, so the order of rounding and conversion
    // matters.
    const QList<Caso> casos = {
        {"SI", "SI", "Pagados", false, "128,25", "26,93", "155,18"},
        {"NO", "SI", "Pagados", false, "127,50", "26,78", "154,28"},
        {"SI", "SI", "En Factura", false, "136,80", "", ""}, // freight discounted with the lines
        {"SI", "NO", "En Factura", false, "138,25", "", ""}, // freight after the discounts
        {"SI", "SI", "Pagados", true, "256,50", "53,86", "310,36"}, // at the basket's rate 2
    };
    // The freight amount is present in all the cases, yet with 'Pagados' it must stay out of the
    // taxable base: the first row still expects 128,25.
    Ejecutar("UPDATE PEDIWEB SET ImportePortes = 10");
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.cascada + c.incluirPortes + c.tipoPortes).toStdString());
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = ?, IncluirPortesEnDtosVenta = ?", {c.cascada, c.incluirPortes});
        Ejecutar("UPDATE PEDIWEB SET TipoPortes = ?", {c.tipoPortes});
        const auto t = web->CalculaTotalesPedidoWeb(1, c.enMonedaBase);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(T(t->BaseImponible()), c.base);
        // Rows with an empty total check just the taxable base, which is where the freight setting
        // makes its difference.
        if (!c.total.isEmpty()) {
            EXPECT_EQ(T(t->Impuestos()), c.impuestos);
            EXPECT_EQ(T(t->Total), c.total);
        }
        // The gross amount is the sum of the lines alone, so neither discounts nor freight move
        // it; base currency doubles it.
        EXPECT_EQ(T(t->ImporteBruto), c.enMonedaBase ? "300,00" : "150,00");
    }
    // Two counted lines of 2 units at 0.5 each weigh 2.00. The line with the unknown article adds
    // no weight either.
    EXPECT_EQ(T(web->CalculaTotalesPedidoWeb(1, false)->PesoNeto), "2,00");
    // Four rate pairs all count.
    Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = 'SI', IncluirPortesEnDtosVenta = 'SI'");
    // With discounts and freight out of the way the base is the plain sum 100 + 50 + 10 + 10 =
    // 170, still without the 1000 of the unknown article.
    Ejecutar("UPDATE PEDIWEB SET DtoComercial = 0, DtoEspecial = 0, TipoPortes = 'Pagados'");
    LineaCesta(1, 4, "C", 10, 10);
    LineaCesta(1, 5, "D", 10, 4);
    Ejecutar("UPDATE LPEDIWEB SET PorcentajeIVA = 0 WHERE Linea = 2");
    const auto t = web->CalculaTotalesPedidoWeb(1, false);
    EXPECT_EQ(T(t->BaseImponible()), "170,00");
    EXPECT_EQ(T(t->Total), "192,40"); // 21,00 + 0 + 1,00 + 0,40 of tax
    // As the order totals record: the nine amounts, the per-rate arrays untouched.
    TTotalesPedido registro;
    // A marker value: if the record version filled the per-rate arrays, this 7 would be
    // overwritten and the check below would show it.
    registro.ImporteIVA[0] = TImporte(7);
    ASSERT_TRUE(web->CalculaTotalesPedidoWeb(1, false, registro));
    EXPECT_EQ(T(registro.TotalPedido), "192,40");
    EXPECT_EQ(T(registro.Subtotal), "170,00");
    EXPECT_EQ(T(registro.ImporteIVA[0]), "7,00");
    // Number 0 and a number with no basket are both reported as no result, not as totals of zero.
    EXPECT_FALSE(web->CalculaTotalesPedidoWeb(0, false, registro));
    EXPECT_FALSE(web->CalculaTotalesPedidoWeb(0, false).has_value());
    EXPECT_FALSE(web->CalculaTotalesPedidoWeb(99, false).has_value());
}

// The basket's own state holds until a decision event exists; from then on the latest event of the
// right action decides.
TEST_P(PedidosWebTest, EstadoGlobalPorLaUltimaDecision)
{
    Cesta(1);
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(1), "Pagado");
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(0), "");
    Evento(1, "Aceptado", "2026-04-02", "10:00:00");
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(1), "Aceptado");
    // Another action's row does not decide, however late.
    Evento(1, "Rechazado", "2026-04-03", "10:00:00", "OtraAccion");
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(1), "Aceptado");
    // Same day, one hour later, so the time must take part in the ordering. 'Pendiente' is not
    // returned as such: it cancels the acceptance and the basket's own 'Pagado' shows again.
    Evento(1, "Pendiente", "2026-04-02", "11:00:00");
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(1), "Pagado");
    // The event written here has to rank after the one of 2026-04-02 11:00:00, or the state would
    // remain 'Pagado'.
    ASSERT_TRUE(web->ModificarEstadoPedidoWeb(1, "Rechazado"));
    EXPECT_EQ(web->EstadoGlobalPedidoWeb(1), "Rechazado");
    // Every event code is a GUID.
    const TSqlResult codigos = Empresa().Execute("SELECT Codigo FROM EVENTO");
    // QUuid::fromString gives a null id for text that is not a GUID, so isNull catches malformed
    // codes as well as empty ones.
    for (const auto& f : codigos.rows)
        EXPECT_FALSE(QUuid::fromString(f[0].toString()).isNull()) << qPrintable(f[0].toString());
}

TEST_P(PedidosWebTest, TraspasoAUnPedido)
{
    // The remarks imitate field assignments and separators. If the transfer joined the fields into
    // one text and split it again, the order would end up with state 'Terminado' and customer 1.
    Cesta(5, "Pagado", "Entregar tarde|Estado=Terminado·CodigoCliente=1");
    LineaCesta(5, 1, "A", 100);
    LineaCesta(5, 2, "B", 50);
    // Numbers and transit days are the orders data module's.
    for (const char* t : {"PARAPEDI", "DIRCCION"})
        Tabla(QString::fromLatin1(t));
    // Three days of transit bring the line's delivery date forward from 2026-04-10 to 2026-04-07,
    // while FechaEntregaJIT keeps the date the basket asked for.
    Ejecutar("UPDATE CLIENTE SET DiasTransito = 3 WHERE Codigo = 7");
    // With 40 as the highest existing number, the accepted order must become 41.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (40, 1, 'Pendiente')");
    // The baskets the orders data module holds number and route through it.
    TMDPedidos pedidos(sesion->Database, *facturacion);
    TPedidosWeb& cestas = pedidos.PedidosWeb();
    ASSERT_TRUE(cestas.AceptarPedidoWeb(0, 5)) << qPrintable(cestas.Error);
    EXPECT_EQ(Filas("SELECT NumeroRegistro, CodigoCliente, Estado, TipoPedido, NumeroRegistroWeb, SuPedido, CodigoFPago, "
                    "CodigoAgente, Incoterms, Observaciones FROM PEDIDO WHERE NumeroRegistroWeb = 5"),
              "41,7,Pendiente,Web,5,S-1,3,4,EXW,Entregar tarde|Estado=Terminado·CodigoCliente=1");
    // The replacements level out how the two engines write dates and decimals, so that one
    // expected text serves both. Descripcion comes from the article master, since the basket line
    // has none.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Importe, Estado, DescripcionAmpliada, "
                    "FechaEntrega, FechaEntregaJIT FROM LPEDIDO ORDER BY Linea")
                  .replace("T00:00:00", "").replace(" 00:00:00", "").replace(".000", ""),
              "1,A,Art A,2,100,Pendiente,larga,2026-04-07,2026-04-10\n"
              "2,B,Art B,2,50,Pendiente,larga,2026-04-07,2026-04-10");
    EXPECT_EQ(cestas.EstadoGlobalPedidoWeb(5), "Aceptado");
    // A second acceptance and a rejection of the taken-over basket write nothing.
    Ejecutar("DELETE FROM EVENTO");
    // With the events gone the decision no longer says 'Aceptado', so these refusals have to rest
    // on the order that already exists for basket 5.
    EXPECT_FALSE(cestas.TraspasarPedidoWeb(0, 5));
    EXPECT_FALSE(cestas.AceptarPedidoWeb(0, 5));
    EXPECT_FALSE(cestas.RechazarPedidoWeb(5));
    // The two orders are number 40 from the preparation and number 41 from the first acceptance.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIDO"), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO"), 0);
    // A basket not in a decidable state is refused.
    Cesta(6, "No Validado");
    EXPECT_FALSE(cestas.RechazarPedidoWeb(6));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO"), 0);
}

TEST_P(PedidosWebTest, SoloCamposDelPedidoYQueQuepan)
{
    // CampoAjeno here and Otro in the line are not columns of the tables. They must be left out of
    // the INSERT, which would otherwise fail on an unknown column.
    QVariantMap cabecera{{"NumeroRegistro", 9}, {"CodigoCliente", 7}, {"Estado", "Pendiente"}, {"CampoAjeno", "x"}};
    ASSERT_TRUE(web->GenerarPedido(cabecera, {{{"NumeroRegistro", 9}, {"Linea", 1}, {"Cantidad", 3}, {"Otro", 1}}}))
        << qPrintable(web->Error);
    EXPECT_EQ(Filas("SELECT NumeroRegistro, Linea, Cantidad FROM LPEDIDO"), "9,1,3");
    cabecera["NumeroRegistro"] = 10;
    // A reference of 31 characters is too long for the field. The order has to be refused as a
    // whole, not stored with a shortened text.
    cabecera["SuPedido"] = QString(31, 'x');
    EXPECT_FALSE(web->GenerarPedido(cabecera, {}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 10"), 0);
}

// Acceptance reports its progress through PuntoControl, and throwing from there simulates a
// failure at the number, header, lines and event steps in turn. All of them belong to one
// transaction, so none may leave a row behind.
TEST_P(PedidosWebTest, UnFalloEnCualquierPasoNoDejaNada)
{
    Cesta(5);
    LineaCesta(5, 1, "A", 100);
    for (const char* paso : {"numero", "cabecera", "lineas", "evento"}) {
        SCOPED_TRACE(paso);
        web->PuntoControl = [paso](const char* p) {
            // QByteArray compares the characters; comparing the two char pointers directly would
            // compare addresses.
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_FALSE(web->AceptarPedidoWeb(0, 5));
        EXPECT_EQ(web->Error, "fallo inyectado");
        SinRastro(5);
        // A transaction left open would also spoil the next pass, which starts its acceptance on
        // the same connection.
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    // With the hook removed the same basket is accepted, which shows that the four failed attempts
    // did not block it.
    web->PuntoControl = nullptr;
    EXPECT_TRUE(web->AceptarPedidoWeb(0, 5)) << qPrintable(web->Error);
}

TEST_P(PedidosWebTest, DosAceptacionesALaVezDanUnPedido)
{
    Cesta(5);
    LineaCesta(5, 1, "A", 100);
    // Another workstation accepts the same basket and holds its transaction open a moment.
    // On PostgreSQL this workstation's server process waits; on SQLite any writer's wait shows.
    const QVariant pid = Pg() ? Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0) : QVariant();
    // The first promise tells this thread that the rival order is written but not committed; the
    // second brings back whether the wait was really observed. Without them the test could pass
    // with the two acceptances simply running one after the other.
    std::promise<bool> escrito;
    std::promise<bool> esperada;
    std::thread otraEstacion([&] {
        TSqlConnection otra;
        OpenOrCreate(otra, m_main);
        // A failed step makes ok false but the promise is still set, so the main thread is not
        // left waiting for it.
        const bool ok = otra.BeginTransaction() &&
                        otra.Execute("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado, TipoPedido, "
                                     "NumeroRegistroWeb) VALUES (500, 7, 'Pendiente', 'Web', 5)")
                            .ok;
        escrito.set_value(ok);
        // Until this workstation waits for it.
        esperada.set_value(ok && EsperaUnBloqueo(otra, pid));
        // The commit comes after the wait has been seen, so the acceptance starts while the rival
        // order is uncommitted and has to cope with it becoming visible midway.
        otra.Commit();
        otra.Close();
    });
    ASSERT_TRUE(escrito.get_future().get());
    // This call blocks on the other connection's transaction and returns after its commit, when
    // order 500 already holds the basket.
    const bool ok = web->AceptarPedidoWeb(0, 5);
    otraEstacion.join();
    EXPECT_TRUE(esperada.get_future().get()) << "this workstation never waited for the other";
    EXPECT_FALSE(ok);
    EXPECT_EQ(Filas("SELECT NumeroRegistro FROM PEDIDO WHERE NumeroRegistroWeb = 5"), "500");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LPEDIDO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EVENTO"), 0);
    // Orders that come from no basket (0) are not limited by it.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, NumeroRegistroWeb) VALUES (1, 0)");
    // This second row with 0 is the one that would be rejected if the rule of one order per basket
    // also covered 0.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, NumeroRegistroWeb) VALUES (2, 0)");
}

// The TEST_P bodies above are just patterns; this line creates the runs for the engines.
INSTANTIATE_FOR_ENGINES(PedidosWebTest);

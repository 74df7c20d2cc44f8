// What the order-line and order queries read, on both engines: the delivery-date condition,
// lines a purchase order was raised for, repeated forecast lines, pending amounts against
// figures worked out with exact decimals, the set-based figures against the database functions
// on 200 lines, and the closing of lines one order at a time.
#include "PedidosFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "sales/orders/ConsultaPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ReglasPendientes.h"

#include <cmath>

// Checks the order-line and order queries, and the closing of lines, against hand-worked figures,
// database functions and the order object. The helpers Moneda, Cabecera and Linea write the rows;
// Lineas then runs the generated SQL and passes the result through CompletarLineasPedido, so the
// tests see finished columns rather than raw ones. TLineas finds values by order, line and column
// name, which keeps the tests independent of row and column order. The closing test works on
// orders built by the base fixture and reads the states back from the tables.
class ConsultaPedidosTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        // Registration goes ahead of the base SetUp, while the tables and the customer wait until
        // that SetUp is known to have neither skipped nor failed.
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPEDIDOC", "PARAALMA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
    }

    // The rows of the order-line query over a condition, as the window gets them.
    struct TLineas
    {
        QStringList campos;
        TFilasPedidos filas;
        // Returns the first row that matches order and line. A missing row adds a test failure and
        // gives a null QVariant, so the caller goes on to its own comparison. Campo must be one of
        // campos.
        QVariant Valor(int Pedido, int Linea, const char* Campo) const
        {
            const int n = int(campos.indexOf("NumeroRegistro")), l = int(campos.indexOf("Linea"));
            for (const auto& f : filas)
                if (f[n].toInt() == Pedido && f[l].toInt() == Linea)
                    return f[campos.indexOf(QLatin1String(Campo))];
            ADD_FAILURE() << "line " << Pedido << "/" << Linea << " not listed";
            return {};
        }
        // Keys are sorted as text, so expected lists must be in text order too: "1/10" would come
        // before "1/2".
        QStringList Claves() const
        {
            QStringList c;
            const int n = int(campos.indexOf("NumeroRegistro")), l = int(campos.indexOf("Linea"));
            for (const auto& f : filas)
                c << f[n].toString() + "/" + f[l].toString();
            c.sort();
            return c;
        }
    };
    // The placeholders in condicion are bound from valores in order, so both must come from the
    // same call that built them.
    TLineas Lineas(const QString& condicion = "1 = 1", const QVariantList& valores = {})
    {
        TLineas r;
        const TSqlResult s = Empresa().Execute(SqlConsultaLineasPedido({}, condicion), valores);
        EXPECT_TRUE(s.ok) << qPrintable(s.error);
        for (const auto& f : s.rows)
            r.filas << f;
        // campos is still empty here; this call supplies the column names that Valor and Claves
        // search, so it must run before either is used.
        CompletarLineasPedido(r.campos, r.filas);
        return r;
    }
    void Moneda(int codigo, int decimales, double cambio)
    {
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (?, ?, ?, ?, ?)",
                 {codigo, QString("M%1").arg(codigo), QString("M%1").arg(codigo), cambio, decimales});
    }
    // The order carries its own exchange rate, independent of the one in MONEDA, so a test can
    // make the two differ.
    void Cabecera(int numero, int moneda, double cambio, const QString& estado = "Pendiente")
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado) "
                 "VALUES (?, '2026-03-01', 1, ?, ?, ?)",
                 {numero, moneda, cambio, estado});
    }
    // Importe is not a parameter: it is worked out from quantity, price and the three discounts to
    // 2 decimals. Without entrega the delivery date is stored as NULL.
    void Linea(int numero, int linea, const QString& articulo, double cantidad, double precio, double d1, double d2,
               double d3, const QString& estado, const QVariant& entrega = QVariant())
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                 "Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado, FechaEntrega) "
                 "VALUES (?, ?, '2026-03-01', 1, ?, ?, ?, ?, ?, ?, ?, 21, 0, ?, ?)",
                 {numero, linea, articulo, cantidad, precio, d1, d2, d3,
                  ImporteLineaDecimales(cantidad, precio, d1, d2, d3, 2), estado, entrega});
    }
};

TEST_P(ConsultaPedidosTest, DeliveryDateConditionTable)
{
    // The four lines cover NULL, the empty date, 1 March and 1 June, so each kind of date can be
    // told apart in the results.
    Cabecera(1, 1, 1);
    Linea(1, 1, "A", 1, 1, 0, 0, 0, "Pendiente");
    Linea(1, 2, "A", 1, 1, 0, 0, 0, "Pendiente", FechaVacia());
    Linea(1, 3, "A", 1, 1, 0, 0, 0, "Pendiente", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    Linea(1, 4, "A", 1, 1, 0, 0, 0, "Pendiente", QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    const QDateTime abril(QDate(2026, 4, 1), QTime(0, 0)), mayo(QDate(2026, 5, 31), QTime(0, 0));
    const QDateTime febrero(QDate(2026, 2, 1), QTime(0, 0));
    struct Caso
    {
        QDateTime desde, hasta;
        QStringList lineas;
    };
    const Caso casos[] = {
        {{}, {}, {"1/1", "1/2"}},                  // undated only, the empty date too
        {{}, abril, {"1/1", "1/2", "1/3"}},        // up to April and undated
        {abril, {}, {"1/1", "1/2", "1/4"}},        // from April and undated
        {febrero, mayo, {"1/3"}},                  // between both
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde.toString().toStdString() + " - " + c.hasta.toString().toStdString());
        // A fresh list for each case, so that values bound for one condition do not carry over to
        // the next.
        QVariantList valores;
        const QString condicion = CondicionFechaEntrega(c.desde, c.hasta, valores);
        EXPECT_EQ(Lineas(condicion, valores).Claves(), c.lineas);
    }
}

// The link is the whole destination: order 12 line 3 is not order 112 line 3.
TEST_P(ConsultaPedidosTest, PurchasedLinesShowCursadoButKeepTheirState)
{
    Cabecera(12, 1, 1);
    Cabecera(112, 1, 1);
    Linea(12, 3, "A", 5, 1, 0, 0, 0, "Pendiente");
    Linea(12, 4, "A", 5, 1, 0, 0, 0, "Terminado");
    Linea(112, 3, "A", 5, 1, 0, 0, 0, "Pendiente");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Destino) VALUES (1, 1, 'PC:12/3'), (1, 2, 'PC:12/4')");
    const TLineas l = Lineas();
    EXPECT_EQ(l.Valor(12, 3, "EstadoExtendido").toString(), "Cursado a Proveedor");
    EXPECT_EQ(l.Valor(12, 3, "Estado").toString(), "Pendiente");
    EXPECT_EQ(l.Valor(12, 4, "EstadoExtendido").toString(), "Terminado");
    EXPECT_EQ(l.Valor(112, 3, "EstadoExtendido").toString(), "Pendiente");
    // The helper column must be gone from the finished column list.
    EXPECT_FALSE(l.campos.contains("X_Cursado"));
}

TEST_P(ConsultaPedidosTest, OnlyTheLowestForecastLineOfAnArticleCounts)
{
    Cabecera(5, 1, 1, "Previsto");
    Linea(5, 1, "B", 1, 1, 0, 0, 0, "Previsto");
    Linea(5, 2, "A", 1, 1, 0, 0, 0, "Previsto");
    Linea(5, 3, "A", 1, 1, 0, 0, 0, "Previsto");
    Linea(5, 4, "A", 1, 1, 0, 0, 0, "Pendiente");
    const TLineas l = Lineas();
    EXPECT_TRUE(l.Valor(5, 1, "SumaEnTotales").toBool());
    EXPECT_TRUE(l.Valor(5, 2, "SumaEnTotales").toBool());
    EXPECT_FALSE(l.Valor(5, 3, "SumaEnTotales").toBool());
    EXPECT_TRUE(l.Valor(5, 4, "SumaEnTotales").toBool());
}

// Expected amounts worked out with Python's decimal module, rounding halves up after the
// product and after each discount, then converted with the order's rate.
TEST_P(ConsultaPedidosTest, PendingAmountsMatchExactDecimals)
{
    Moneda(2, 2, 1.1);
    Moneda(3, 0, 2);
    struct Caso
    {
        int pedido, moneda;
        double cambio, cantidad, enviada, precio, d1, d2, d3;
        double base, invertido;
    };
    // Case 1: 7 less 2.5 leaves 4.5, times 3.333 is 14.9985, rounded to 15.00; the discounts give
    // 13.50, then 12.825 rounded to 12.83, then 12.51. Case 3: 4 x 19.99 is 79.96, less 15 % is
    // 67.97; times 0.8 is 54.38, divided by 0.8 is 84.96. It uses the order's 0.8, not the 1.1 of
    // currency 2. In case 4 the currency has no decimals, so 6.015 becomes 6 before conversion.
    const Caso casos[] = {
        {1, 1, 1, 7, 2.5, 3.333, 10, 5, 2.5, 12.51, 12.51},
        {2, 2, 1.1, 10, 0, 12.345, 0, 0, 0, 135.80, 112.23},
        {3, 2, 0.8, 5, 1, 19.99, 15, 0, 0, 54.38, 84.96},
        {4, 3, 2, 3, 0, 2.005, 0, 0, 0, 12.00, 3.00},
    };
    for (const Caso& c : casos) {
        Cabecera(c.pedido, c.moneda, c.cambio);
        Linea(c.pedido, 1, "A", c.cantidad, c.precio, c.d1, c.d2, c.d3, "Pendiente");
        // Cases without shipments get no shipment row at all, so the pending quantity must also
        // come out right when there is nothing to add up.
        if (c.enviada != 0)
            Envio(c.pedido, 1, c.pedido, 1, c.enviada);
    }
    for (const bool invertido : {false, true}) {
        // The stored rates stay the same; the setting alone decides whether the amount is
        // multiplied or divided by them. Case 2 shows both: 123.45 x 1.1 gives 135.80 and 123.45 /
        // 1.1 gives 112.23.
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {invertido ? "SI" : "NO"});
        const TLineas l = Lineas();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.pedido) + (invertido ? " inverted" : ""));
            EXPECT_DOUBLE_EQ(l.Valor(c.pedido, 1, "CantidadPendiente").toDouble(), c.cantidad - c.enviada);
            EXPECT_NEAR(l.Valor(c.pedido, 1, "ImportePendiente").toDouble(), invertido ? c.invertido : c.base, 1e-9);
        }
    }
}

// 200 lines of 40 orders in three currencies, partly shipped, some forecast, closed or
// cancelled: every figure of the one statement equals the database function's for that line or
// order, with rates kept plain and inverted.
TEST_P(ConsultaPedidosTest, SetBasedFiguresEqualTheFunctions)
{
    Moneda(2, 2, 1.1);
    Moneda(3, 0, 0.75);
    Parametro("ServirPrevistoPorCantidad", "SI");
    const QStringList estados = {"Pendiente", "Pendiente", "Previsto", "Terminado", "Anulado"};
    int albaran = 0;
    for (int p = 1; p <= 40; ++p) {
        // Orders take currencies 2, 3 and 1 in turn. Currency 1 keeps rate 1, while the others run
        // from 0.537 for order 1 to 1.98 for order 40.
        const int moneda = 1 + p % 3;
        Cabecera(p, moneda, moneda == 1 ? 1 : 0.5 + p * 0.037, p % 4 == 0 ? "Previsto" : "Pendiente");
        Ejecutar("UPDATE PEDIDO SET DtoComercial = ?, DtoPPago = ?, ImportePortes = ?, TipoPortes = 'En Factura' "
                 "WHERE NumeroRegistro = ?",
                 {p % 5, p % 3 * 1.5, p % 2 * 7.25, p});
        for (int l = 1; l <= 5; ++l) {
            // Five consecutive values modulo 5 reach each entry once, so each order has two
            // pending lines, one forecast, one finished and one cancelled.
            const QString estado = estados[(p + l) % 5];
            Linea(p, l, QString("ART%1").arg((p + l) % 3), 1 + (p * l) % 9, 0.99 * l + p * 0.13, l % 3 * 5, p % 2 * 2.5,
                  0, estado);
            if ((p + l) % 3 != 0)
                Envio(++albaran, 1, p, l, (p * l) % 4 - (l == 5 ? 1.5 : 0));
        }
    }
    for (const bool invertido : {false, true}) {
        SCOPED_TRACE(invertido ? "inverted" : "plain");
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {invertido ? "SI" : "NO"});
        const TLineas l = Lineas();
        // Asserted first because a lost or doubled line would make the 200 comparisons below
        // misleading.
        ASSERT_EQ(l.filas.size(), 200);
        for (int p = 1; p <= 40; ++p)
            for (int n = 1; n <= 5; ++n) {
                SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(n));
                EXPECT_DOUBLE_EQ(l.Valor(p, n, "CantidadEnviada").toDouble(),
                                 Leer("SELECT dbo.fnTelvan_CantidadEnviadaPedido(?, ?)", {p, n}).toDouble());
                EXPECT_DOUBLE_EQ(l.Valor(p, n, "CantidadPendiente").toDouble(),
                                 Leer("SELECT dbo.fnTelvan_CantidadPteEnviarPedido(?, ?)", {p, n}).toDouble());
                // Amounts allow a tiny difference for binary fractions; the quantities above are
                // compared as doubles without a set tolerance.
                EXPECT_NEAR(l.Valor(p, n, "ImportePendiente").toDouble(),
                            Leer("SELECT dbo.fnTelvan_ImportePteEnviarPedido(?, ?, '')", {p, n}).toDouble(), 1e-9);
            }
        for (const bool enBase : {false, true}) {
            SCOPED_TRACE(enBase ? "in base currency" : "own currency");
            // Queried again for each currency choice because CompletarPedidos works on the rows it
            // is given, and the second pass needs unfinished ones.
            const TSqlResult s = Empresa().Execute(SqlConsultaPedidos({}, "1 = 1"));
            ASSERT_TRUE(s.ok) << qPrintable(s.error);
            QStringList campos;
            TFilasPedidos filas(s.rows.begin(), s.rows.end());
            // An empty text means success. The condition handed over is the same "1 = 1" as in the
            // query, so that the totals cover the orders listed.
            ASSERT_EQ(CompletarPedidos(Empresa(), {{}, "1 = 1", {}}, enBase, true, "EUR", campos, filas), "");
            ASSERT_EQ(filas.size(), 40);
            for (const auto& f : filas) {
                const int p = f[campos.indexOf("NumeroRegistro")].toInt();
                SCOPED_TRACE(p);
                // The database function returns its totals as one text, which is split into t
                // before the figures can be compared.
                TTotalesPedido t;
                LeerTotalesPedido(Leer("SELECT dbo.fnTelvan_CalculaTotalesPedido(?, ?)",
                                       {p, enBase ? "EnMonedaBase" : ""})
                                      .toString(),
                                  t);
                // The function's totals are rounded to 2 decimals here, because the list holds
                // them rounded. This applies to currency 3 as well, although it has no decimals.
                EXPECT_NEAR(f[campos.indexOf("BaseImponible")].toDouble(), Redondear(2, t.BaseImponible.ADouble()), 1e-9);
                EXPECT_NEAR(f[campos.indexOf("TotalPedido")].toDouble(), Redondear(2, t.TotalPedido.ADouble()), 1e-9);
                EXPECT_EQ(f[campos.indexOf("EstadoGlobal")].toString(), pedidos->EstadoGlobalPedido(p));
            }
        }
    }
}

TEST_P(ConsultaPedidosTest, ClosingGivesUpLinesOneOrderAtATime)
{
    Pedido(1, "Pendiente", {"Pendiente", "Pendiente"});
    Pedido(2, "Pendiente", {"Pendiente"});
    Pedido(3, "Pendiente", {"Pendiente", "Pendiente"});
    Envio(1, 1, 1, 2, -2);
    // Each entry holds order, line and shipped quantity. Zero cancels the line and any of the
    // other quantities used here finishes it, even the negative -2. The lines of order 1 are split
    // by one of order 2, so the result must not depend on an order's lines being adjacent.
    const QVector<TLineaACerrar> lineas = {{1, 1, 0}, {2, 1, 3}, {1, 2, -2}, {3, 1, 0}};
    // The callback sets the state of the order once its lines are written. It refuses order 2, to
    // show that one failure undoes that order alone.
    const TResultadoCierre r = CerrarLineasPedido(sesion->Database, lineas, [&](qint64 pedido, QString& error) {
        if (pedido == 2) {
            error = "fallo simulado";
            return false;
        }
        return pedidos->AsignaEstadoPedido(int(pedido));
    });
    EXPECT_EQ(r.Cerradas, 3);
    EXPECT_EQ(r.Fallos, QStringList{"Pedido 2: fallo simulado"});
    EXPECT_EQ(EstadoLinea(1, 1), "Anulado");
    EXPECT_EQ(EstadoLinea(1, 2), "Terminado");
    EXPECT_EQ(EstadoCabecera(1), "Terminado");
    EXPECT_EQ(Leer("SELECT Observaciones FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea = 1").toString(),
              "Anulación automática de pedido");
    // The failed order keeps its line as it was; the order after it still closed.
    EXPECT_EQ(EstadoLinea(2, 1), "Pendiente");
    EXPECT_EQ(EstadoLinea(3, 1), "Anulado");
    EXPECT_EQ(EstadoLinea(3, 2), "Pendiente");
    EXPECT_EQ(EstadoCabecera(3), "Pendiente");
    // A line chosen twice takes the state of its last choice, as when each was written in turn.
    Pedido(4, "Pendiente", {"Pendiente"});
    const TResultadoCierre dos = CerrarLineasPedido(sesion->Database, {{4, 1, 0}, {4, 1, 5}},
                                                    [&](qint64 pedido, QString&) {
                                                        return pedidos->AsignaEstadoPedido(int(pedido));
                                                    });
    // Both entries are counted although they name the same line. The 5 comes after the 0, so the
    // line ends finished and not cancelled.
    EXPECT_EQ(dos.Cerradas, 2);
    EXPECT_EQ(EstadoLinea(4, 1), "Terminado");
}

INSTANTIATE_FOR_ENGINES(ConsultaPedidosTest);

// Purchase-order and material-request numbers, order totals (the C++ calculation, SQLite's and
// PostgreSQL's database function agreeing), order and request states, on both engines.
#include "purchasing/ComprasFixture.h"

#include "core/data/components/Transaccion.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "platform/net/SMTPClient.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/DosPuestos.h"

#include <QJsonArray>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include "sales/engine/TotalesVenta.h"

// Checks the purchasing module by writing rows, calling it and comparing its answers with stored
// states, worked figures or a second calculation of the same order. The fixture adds supplier 30
// and series of several lengths, with series numbering off until a test turns it on. Totals are
// checked by hand, against the database function and between the one-order and many-order calls.
// The numbering test with two workstations uses a connection and a module for each. E-mail tests
// replace the right, the listing and the sending with hooks, which they must set before the call
// and which can refuse or fail at will.
class PedidosCompras : public ComprasTest
{
protected:
    void SetUp() override
    {
        ComprasTest::SetUp();
        // ComprasTest::SetUp may have returned early, and the inserts below need the tables it
        // prepares.
        if (IsSkipped() || HasFatalFailure())
            return;
        Proveedor(30);
        // Digit counts chosen for their edges: 12 with 5 digits runs from 12000 to 12999, 6 with 4
        // digits from 6000 to 6999, and 3, 4 and 5 have 10, 3 and no digits, outside the accepted
        // lengths.
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 5), (3, 10), (4, 3), (5, NULL), (6, 4)");
    }

    // Turns on one series switch. The parameter is read first to make sure its row is there for
    // the UPDATE. The ASSERT leaves only this helper, not the test that called it.
    void Series(const char* parametro)
    {
        ASSERT_TRUE(compras->Parametro(QStringLiteral("IdRegistro")).isValid());
        Ejecutar(QStringLiteral("UPDATE PARACCOM SET %1 = 'SI'").arg(QLatin1String(parametro)));
    }

    // An order line with an amount and a rate pair, in a state.
    void LineaTotal(int pedido, int linea, double importe, double iva, double rgo = 0,
                    const QString& estado = QStringLiteral("Pendiente"))
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {pedido, linea, importe, iva, rgo, estado});
    }

    // Checks the answer and hands back the totals even when a refusal is expected, so a caller can
    // also look at what a failed calculation left in them.
    TTotalesPedidoC Totales(int pedido, const QString& opciones = {}, bool esperado = true)
    {
        TTotalesPedidoC t;
        EXPECT_EQ(compras->CalculaTotalesPedido(pedido, opciones, t), esperado) << pedido;
        return t;
    }
};

TEST_P(PedidosCompras, NumerosDePedidoYSolicitud)
{
    // What differs between orders and material requests when numbering; the same steps then run
    // for both.
    struct TDocumento
    {
        const char* tabla;
        const char* columna;
        const char* series;
        std::function<qint64(qint64, bool*)> nuevo;
    };
    const TDocumento documentos[] = {
        {"PEDIDOC", "NumeroPedido", "SeriesPedidosC", [this](qint64 s, bool* e) { return compras->NuevoNumeroPedido(s, e); }},
        {"SOLIMAT", "NumeroSolicitud", "SeriesSolicitudes",
         [this](qint64 s, bool* e) { return compras->NuevoNumeroSolicitud(s, e); }}};
    for (const TDocumento& d : documentos) {
        SCOPED_TRACE(d.tabla);
        // Writes only the number: the numbering looks at that column, and the rest of the row
        // plays no part here.
        const auto insertar = [&](int n) {
            Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(d.tabla), QLatin1String(d.columna)),
                     {n});
        };
        // Set to true beforehand, so the false below proves that the call writes the flag on
        // success too.
        bool error = true;
        EXPECT_EQ(d.nuevo(0, &error), 1);
        EXPECT_FALSE(error);
        insertar(7);
        // Without series the answer is the highest number plus one, 7 + 1. The flag is optional
        // and may be null.
        EXPECT_EQ(d.nuevo(0, nullptr), 8);
        Series(d.series);
        // The existing 7 lies outside 12000 to 12999, so the series starts at its own first
        // number.
        EXPECT_EQ(d.nuevo(12, nullptr), 12001);
        insertar(12007);
        // 13001 is higher than anything in series 12 but outside its range; the next number comes
        // from 12007 and is 12008.
        insertar(13001);
        EXPECT_EQ(d.nuevo(12, nullptr), 12008);
        // Digit counts outside 4..9 (or none) number with nine digits.
        EXPECT_EQ(d.nuevo(3, nullptr), 300000001);
        EXPECT_EQ(d.nuevo(4, nullptr), 400000001);
        EXPECT_EQ(d.nuevo(5, nullptr), 500000001);
        // A full series answers as a missing one; neither is a failure.
        insertar(6999);
        // Series 6 ends at 6999, now taken; 7000 would fall outside its range, so the answer is
        // -1.
        EXPECT_EQ(d.nuevo(6, &error), -1);
        EXPECT_FALSE(error);
        EXPECT_EQ(d.nuevo(99, &error), -1);
        EXPECT_FALSE(error);
        // A missing series asks nothing of the documents: without their table it still answers -1
        // without failing, while a series whose range cannot be read fails.
        Ejecutar(QStringLiteral("DROP TABLE %1").arg(QLatin1String(d.tabla)));
        EXPECT_EQ(d.nuevo(99, &error), -1);
        EXPECT_FALSE(error);
        // Series 12 exists, so the documents have to be read for its highest number, and the
        // dropped table makes that a failure. The flag is what tells this -1 from the one for a
        // missing series.
        EXPECT_EQ(d.nuevo(12, &error), -1);
        EXPECT_TRUE(error);
        // The table comes back empty, and the switches below return to 'NO' because the next kind
        // of document begins by numbering without series.
        Tabla(QLatin1String(d.tabla));
        Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'NO', SeriesSolicitudes = 'NO'");
    }
}

// Two workstations writing orders of one series at full speed, each order in its own
// transaction: no refusal, no repeat, no gap; the series' last number goes to one of them and
// the other is told the series is full.
TEST_P(PedidosCompras, DosPuestosAPlenaVelocidad)
{
    Series("SeriesPedidosC");
    // Runs the same job on both workstations at once and returns one text for each: empty when all
    // its orders were written, otherwise the error that stopped it.
    const auto dosPuestos = [&](qint64 serie, int pedidos) {
        return DosPuestosALaVez(Params(m_main), [&](int, TXOQDatabase& db) {
            // Each workstation has its own module on its own connection, so they can meet only in
            // the database.
            TMDCompras suyas(&db);
            for (int i = 0; i < pedidos; ++i) {
                int numero = 0;
                QString error;
                // One transaction for each order: the number is obtained and its header inserted
                // before the commit, and the other workstation competes for the next number.
                if (!db.Conexion().BeginTransaction())
                    return db.Conexion().LastError();
                if (!InsertarCabeceraPedidoC(db.Conexion(), suyas, serie,
                                             {{"CodigoProveedor", 30}, {"Estado", "Pendiente"}}, numero, error)) {
                    // The transaction is closed before leaving, since a return here would
                    // otherwise leave it open on this connection.
                    db.Conexion().Rollback();
                    return error;
                }
                if (!db.Conexion().Commit())
                    return db.Conexion().LastError();
            }
            return QString();
        });
    };
    constexpr int kPedidos = 1500;
    EXPECT_EQ(dosPuestos(3, kPedidos), (QStringList{"", ""}));
    // With 1500 orders each the text expected is "3000 3000 300000001 300003000". From 300000001
    // to 300003000 there are exactly 3000 numbers, one for each order.
    EXPECT_EQ(TiradaNumeros(Empresa(), "PEDIDOC", "NumeroPedido", 300000000),
              QStringLiteral("%1 %1 300000001 %2").arg(2 * kPedidos).arg(300000000 + 2 * kPedidos));
    // Takes 6998, so that 6999 is the only number left in series 6 for the two workstations.
    PedidoC(6998);
    const QStringList finales = dosPuestos(6, 1);
    // Compared as a set because either workstation may win the last number; what matters is one
    // success and one message.
    EXPECT_EQ(QSet<QString>(finales.begin(), finales.end()),
              (QSet<QString>{"", "¡ La Serie 6 está completa: no quedan números libres entre el 6000 y el 6999 !"}));
    // The range reaches past the end of the series: one row means that 6999 was used once and that
    // the loser did not go on to 7000.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido BETWEEN 6999 AND 7999").toInt(), 1);
}

TEST_P(PedidosCompras, TotalesDelPedido)
{
    PedidoC(25);
    LineaTotal(25, 1, 100, 21);
    LineaTotal(25, 2, 50, 10);
    // A cancelled line of 1000, large enough to show at once whether the option to leave such
    // lines out was obeyed.
    LineaTotal(25, 3, 1000, 21, 0, QStringLiteral("Anulado"));
    Ejecutar("UPDATE PEDIDOC SET DtoComercial = 10, CodigoMoneda = 2, Cambio = 2 WHERE NumeroPedido = 25");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 2, 2)");

    TTotalesPedidoC t = Totales(25, QStringLiteral("ExcluirAnulados"));
    EXPECT_EQ(t.Subtotal.Texto(2), "150,00");
    EXPECT_EQ(t.ImporteDtoComercial.Texto(2), "15,00");
    EXPECT_EQ(t.BaseImponibleRgoFinanciacion.Texto(2), "135,00");
    EXPECT_EQ(t.BaseImponibleIVA[0].Texto(2), "90,00");
    EXPECT_EQ(t.BaseImponibleIVA[1].Texto(2), "45,00");
    EXPECT_EQ(t.PorcentajeIVA[1].Texto(2), "10,00");
    EXPECT_EQ(t.ImporteIVA[0].Texto(2), "18,90");
    EXPECT_EQ(t.Impuestos.Texto(2), "23,40");
    EXPECT_EQ(t.TotalPedido.Texto(2), "158,40");
    // The order's exchange rate is 2, so 158.40 becomes 316.80 in the base currency.
    EXPECT_EQ(Totales(25, QStringLiteral("ExcluirAnulados,EnMonedaBase")).TotalPedido.Texto(2), "316,80");
    // Without the option the cancelled line counts: 1150 less 115 is 1035, tax is 207.90 on 990
    // plus 4.50 on 45, and the total is 1247.40.
    EXPECT_EQ(Totales(25).TotalPedido.Texto(2), "1247,40");
    TTotalesPedidoC b;
    // This overload takes the base currency as a flag instead of an option text. It includes the
    // cancelled line here: 1247.40 × 2 = 2494.80.
    EXPECT_TRUE(compras->CalculaTotalesPedido(25, true, b));
    EXPECT_EQ(b.TotalPedido.Texto(2), "2494,80");
    EXPECT_EQ(b.PorcentajeIVA[0].Texto(2), "21,00") << "rates are not converted";

    // Ten rate pairs fill the ten slots; an eleventh is an error on both engines, not a shorter list.
    PedidoC(26);
    // Ten lines of 10 with VAT rates from 1 to 10, so each line needs a slot of its own.
    for (int i = 1; i <= 10; ++i)
        LineaTotal(26, i, 10, i);
    // Index 9 is the tenth and last slot; the line with rate 10 fills it.
    EXPECT_EQ(Totales(26).BaseImponibleIVA[9].Texto(2), "10,00");
    LineaTotal(26, 11, 10, 11);
    // The refused calculation leaves the total at zero, not at the sum of the first ten pairs.
    EXPECT_EQ(Totales(26, {}, false).TotalPedido.Texto(2), "0,00");
    // The database function must fail as a statement for the same order, so a caller reading it by
    // SQL sees the error too.
    EXPECT_FALSE(Empresa().Execute("SELECT dbo.fnTelvan_CalculaTotalesPedidoProveedor('26', '')").ok);

    // Order 0 is zeros without asking the database (which here could not answer).
    Ejecutar("DROP TABLE PEDIDOC");
    t = {};
    // A value other than zero goes in first, so that the zero below shows the call cleared it.
    t.TotalPedido = TImporte(5);
    EXPECT_TRUE(compras->CalculaTotalesPedido(0, QString(), t));
    EXPECT_TRUE(t.TotalPedido.EsCero());
    // The same missing table makes an order with a real number fail, which shows that order 0 did
    // not touch it.
    Totales(25, {}, false);
    Tabla(QStringLiteral("PEDIDOC"));
}

// Each switch of the calculation: the database function (on PostgreSQL its own body) answers what
// the C++ calculation gives for the same order.
TEST_P(PedidosCompras, FuncionYCalculoCoinciden)
{
    // One combination of percentages and switches. dc, de, dp and rf go into DtoComercial,
    // DtoEspecial, DtoPPago and RgoFinanciacion, in the order's row and in the C++ document alike.
    struct TCaso
    {
        const char* nombre;
        double dc, de, dp, rf;
        const char* cascada;
        const char* ivaRecargo;
        const char* sobreBaseMasIVA;
    };
    // The first two cases have the same percentages and differ only in the cascade switch; the
    // others move the finance surcharge through its switches.
    const TCaso casos[] = {
        {"cascada", 10, 5, 2, 0, "SI", "NO", "NO"},
        {"sin cascada", 10, 5, 2, 0, "NO", "NO", "NO"},
        {"recargo sin IVA", 3.33, 0, 1.5, 1.75, "SI", "NO", "NO"},
        {"recargo con IVA", 0, 2.5, 0, 1.75, "SI", "SI", "NO"},
        {"recargo sobre base más IVA", 0, 0, 0, 2, "SI", "NO", "SI"},
    };
    // The UPDATE in the loop needs a row to change; this adds one only when the table is empty.
    Ejecutar("INSERT INTO PARAGENE (IdRegistro) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM PARAGENE)");
    int pedido = 40;
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++pedido;
        // The database function takes the switches from these tables, while the C++ calculation
        // receives them in p further down. Both must be set from the same case or the comparison
        // means nothing.
        Ejecutar("UPDATE PARAGENE SET DtosCascadaVenta = ?, IVARgoFinanciacionCompra = ?", {k.cascada, k.ivaRecargo});
        Ejecutar("UPDATE PROVEEDR SET RgoFinancSBaseMasIVA = ? WHERE Codigo = 30", {k.sobreBaseMasIVA});
        PedidoC(pedido);
        Ejecutar("UPDATE PEDIDOC SET DtoComercial = ?, DtoEspecial = ?, DtoPPago = ?, RgoFinanciacion = ? "
                 "WHERE NumeroPedido = ?",
                 {k.dc, k.de, k.dp, k.rf, pedido});
        // Five lines in four rate pairs: 33.33 and -4.99 share 21/5.2, while the line of amount
        // zero has 21/0 to itself. The odd cents make differences in rounding visible.
        const double lineas[][3] = {{33.33, 21, 5.2}, {12.5, 10, 1.4}, {-4.99, 21, 5.2}, {7.77, 4, 0.5}, {0, 21, 0}};
        // The C++ side is built from the same numbers, not read from the tables, so it does not
        // depend on how the order is loaded.
        TDocumentoTotalesVenta d;
        d.DtoComercial = TImporte::DeDouble(k.dc);
        d.DtoEspecial = TImporte::DeDouble(k.de);
        d.DtoPPago = TImporte::DeDouble(k.dp);
        d.RgoFinanciacion = TImporte::DeDouble(k.rf);
        int n = 0;
        for (const auto& l : lineas) {
            // The line is numbered here, and the document line below reuses that n, so row and
            // document agree.
            LineaTotal(pedido, ++n, l[0], l[1], l[2]);
            d.Lineas << TLineaTotalesVenta{n, TImporte::DeDouble(l[0]), TImporte::DeDouble(l[1]),
                                           TImporte::DeDouble(l[2]), {}, {}};
        }
        TParametrosTotalesVenta p;
        p.DtosCascada = QLatin1String(k.cascada) == QLatin1String("SI");
        p.IVARgoFinanciacion = QLatin1String(k.ivaRecargo) == QLatin1String("SI");
        p.RgoSobreBaseMasIVA = QLatin1String(k.sobreBaseMasIVA) == QLatin1String("SI");
        p.TodosLosPares = true;
        TTotalesPedidoC esperado;
        QString error;
        ASSERT_TRUE(CalcularTotalesPedidoC(d, p, esperado, error));
        // The comparison is made on the text form of the totals, which is what the function
        // returns; the expected totals are turned into the same text.
        EXPECT_EQ(Leer("SELECT dbo.fnTelvan_CalculaTotalesPedidoProveedor(?, '')", {QString::number(pedido)}).toString(),
                  TextoTotalesPedidoC(esperado));
    }
}

// The many-orders road answers, order by order, what the one-order road answers (on PostgreSQL
// the database function's own body) for every option; an order of eleven rate pairs is named
// and does not hide the others.
TEST_P(PedidosCompras, TotalesDeMuchosPedidosComoLosDeUno)
{
    Ejecutar("INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, DtosCascadaVenta, IVARgoFinanciacionCompra) "
             "SELECT 1, 1, 'SI', 'NO' WHERE NOT EXISTS (SELECT 1 FROM PARAGENE)");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 0.9, 2)");
    Proveedor(31);
    // Only supplier 31 has this switch, so the many-order calculation must apply it to order 62
    // and not to the orders of supplier 30 around it.
    Ejecutar("UPDATE PROVEEDR SET RgoFinancSBaseMasIVA = 'SI' WHERE Codigo = 31");
    struct TPedido
    {
        int numero, proveedor, moneda;
        double cambio, dc, de, dp, rf;
        QList<std::array<double, 3>> lineas; // amount, VAT, surcharge
    };
    // Orders that differ in supplier, currency and percentages, to be calculated together. Order
    // 63 has 5 and -5 at the same rates, which cancel out, and order 64 has no lines at all.
    const TPedido pedidos[] = {
        {61, 30, 1, 1, 10, 5, 2, 0, {{33.33, 21, 5.2}, {12.5, 10, 1.4}, {-4.99, 21, 5.2}, {0, 21, 0}}},
        {62, 31, 2, 0.9, 0, 2.5, 0, 1.75, {{100, 21, 0}, {7.77, 4, 0.5}, {1000, 21, 0}}},
        {63, 30, 2, 0.9, 3.33, 0, 1.5, 1.75, {{5, 10, 0}, {-5, 10, 0}, {19.99, 0, 0}}},
        {64, 30, 1, 1, 0, 0, 0, 0, {}},
    };
    for (const TPedido& p : pedidos) {
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, CodigoMoneda, Cambio, DtoComercial, DtoEspecial, "
                 "DtoPPago, RgoFinanciacion, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Pendiente')",
                 {p.numero, p.proveedor, p.moneda, p.cambio, p.dc, p.de, p.dp, p.rf});
        int linea = 0;
        for (const auto& l : p.lineas) {
            ++linea; // apart from the call: its arguments are read in no set order
            // The third line of each order is cancelled, so the options with and without
            // "ExcluirAnulados" give different figures: for order 62 it is the line of 1000.
            LineaTotal(p.numero, linea, l[0], l[1], l[2],
                       linea == 3 ? QStringLiteral("Anulado") : QStringLiteral("Pendiente"));
        }
    }
    // Order 65 gets eleven different VAT rates, one more than the totals can hold.
    PedidoC(65);
    for (int i = 1; i <= 11; ++i)
        LineaTotal(65, i, 10, i);

    for (const char* opciones : {"", "ExcluirAnulados", "EnMonedaBase", "ExcluirAnulados,EnMonedaBase"}) {
        SCOPED_TRACE(opciones);
        TTotalesPedidosC muchos;
        QString error;
        // The condition is SQL over the orders, known there as P, with its values bound apart; 61
        // to 65 takes in the faulty order as well.
        ASSERT_TRUE(compras->CalculaTotalesPedidos(QStringLiteral("P.NumeroPedido BETWEEN ? AND ?"), {61, 65},
                                                   QLatin1String(opciones), muchos, error))
            << qPrintable(error);
        // Order 64 is present although it has no lines, and 65 is absent here because it appears
        // among the errors. The call as a whole still succeeds.
        EXPECT_EQ(muchos.Totales.keys(), (QList<qint64>{61, 62, 63, 64}));
        EXPECT_EQ(muchos.Errores.keys(), QList<qint64>{65});
        // Each order is calculated again on its own with the same options, and the two texts must
        // be identical.
        for (const TPedido& p : pedidos)
            EXPECT_EQ(TextoTotalesPedidoC(muchos.Totales.value(p.numero)),
                      TextoTotalesPedidoC(Totales(p.numero, QLatin1String(opciones))))
                << p.numero;
    }
    // A condition with no order answers none; one that cannot be read is an error.
    TTotalesPedidosC ninguno;
    QString error;
    EXPECT_TRUE(compras->CalculaTotalesPedidos(QStringLiteral("P.NumeroPedido > ?"), {1000}, {}, ninguno, error));
    EXPECT_TRUE(ninguno.Totales.isEmpty());
    // P.NoExiste is not a column, so the statement itself fails; that is told apart from a
    // condition that merely finds nothing.
    EXPECT_FALSE(compras->CalculaTotalesPedidos(QStringLiteral("P.NoExiste = ?"), {1}, {}, ninguno, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(PedidosCompras, EstadoDelPedidoSegunSusLineas)
{
    struct TCaso
    {
        QStringList lineas;
        const char* inicial;
        const char* esperado;
    };
    // No lines leave the state as it was; all cancelled gives "Anulado"; finished lines, with or
    // without cancelled ones, give "Terminado". Anything else, even a planned line or an empty
    // state, gives "Pendiente". Except in the first case, the initial state differs from the
    // expected one, so a call that wrote nothing would be noticed.
    const TCaso casos[] = {
        {{}, "Terminado", "Terminado"},
        {{"Anulado", "Anulado"}, "Pendiente", "Anulado"},
        {{"Terminado", "Anulado"}, "Pendiente", "Terminado"},
        {{"Terminado"}, "Pendiente", "Terminado"},
        {{"Pendiente", "Terminado"}, "Terminado", "Pendiente"},
        {{"Previsto", "Anulado"}, "Anulado", "Pendiente"},
        {{""}, "Anulado", "Pendiente"},
    };
    int pedido = 0;
    for (const TCaso& k : casos) {
        PedidoC(++pedido, k.lineas, 30, QLatin1String(k.inicial));
        EXPECT_TRUE(compras->AsignaEstadoPedido(pedido));
        EXPECT_EQ(EstadoPedidoC(pedido), QLatin1String(k.esperado)) << k.lineas.join(',').toStdString();
    }
    // Order 0 stands for no order and is accepted without doing anything.
    EXPECT_TRUE(compras->AsignaEstadoPedido(0));

    // The state is written in the caller's transaction and goes with it.
    PedidoC(50, {QStringLiteral("Terminado")});
    {
        TTransaccion t(sesion->Database);
        EXPECT_TRUE(compras->AsignaEstadoPedido(50));
        // Read on the same connection, so the change is visible before the transaction ends.
        EXPECT_EQ(EstadoPedidoC(50), QStringLiteral("Terminado"));
        // Marks the transaction as failed, so leaving the block undoes it. The check after the
        // block finds the state the order had on entry.
        t.Fallar();
    }
    EXPECT_EQ(EstadoPedidoC(50), QStringLiteral("Pendiente"));
}

TEST_P(PedidosCompras, PrevistosLineasYSolicitudes)
{
    PedidoC(1, {QStringLiteral("Previsto"), QStringLiteral("Previsto")});
    PedidoC(2, {QStringLiteral("Previsto"), QStringLiteral("Pendiente")});
    PedidoC(3);
    // True when no line has left "Previsto": order 1 has two such lines, order 2 is spoiled by one
    // pending line, and an order without lines, or number 0, passes as well.
    EXPECT_TRUE(compras->EsPedidoPrevistoComputable(1));
    EXPECT_FALSE(compras->EsPedidoPrevistoComputable(2));
    EXPECT_TRUE(compras->EsPedidoPrevistoComputable(3));
    EXPECT_TRUE(compras->EsPedidoPrevistoComputable(0));

    EXPECT_TRUE(compras->AsignaEstadoPendienteLPedido(2, 1));
    EXPECT_EQ(Leer("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = 2 AND Linea = 1").toString(), "Pendiente");
    EXPECT_TRUE(compras->AsignaEstadoPendienteLPedido(2, 9));
    EXPECT_TRUE(compras->AsignaEstadoPendienteLPedido(0, 1));

    struct TCaso
    {
        QStringList lineas;
        const char* esperado;
    };
    // All lines denied gives "Denegada"; otherwise one line still "Cursada" decides; the rest,
    // including a request without lines, is "Aceptada".
    const TCaso casos[] = {{{"Denegada", "Denegada"}, "Denegada"},
                           {{"Denegada", "Cursada", "Aceptada"}, "Cursada"},
                           {{"Aceptada"}, "Aceptada"},
                           {{}, "Aceptada"}};
    int solicitud = 0;
    for (const TCaso& k : casos) {
        Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, EstadoGlobal) VALUES (?, 'X')", {++solicitud});
        for (int i = 0; i < k.lineas.size(); ++i)
            Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, Estado, NumeroPedido, LineaPedido) "
                     "VALUES (?, ?, ?, 7, 1)",
                     {solicitud, i + 1, k.lineas[i]});
        EXPECT_TRUE(compras->AsignaEstadoSolicitudMaterial(solicitud));
        EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLIMAT WHERE NumeroSolicitud = ?", {solicitud}).toString(),
                  QLatin1String(k.esperado));
    }
    // A number without a header is a failure, while 0 means there is no request to update.
    EXPECT_FALSE(compras->AsignaEstadoSolicitudMaterial(99));
    EXPECT_TRUE(compras->AsignaEstadoSolicitudMaterial(0));
    EXPECT_TRUE(compras->AsignaEstadoCursadaLSolicitud(1, 2));
    EXPECT_EQ(Filas("SELECT Estado, NumeroPedido, LineaPedido FROM LSOLIMAT WHERE NumeroSolicitud = 1 AND Linea = 2"),
              "Cursada,0,0");
    EXPECT_TRUE(compras->AsignaEstadoCursadaLSolicitud(1, 9));

    // The instructions are Key=Value lines in one field; a key that is not among them reads as
    // empty.
    Ejecutar("UPDATE PROVEEDR SET Instrucciones = ? WHERE Codigo = 30", {"Portes=Debidos\r\nIdioma=FR"});
    EXPECT_EQ(compras->GetValorInstruccionProveedor(30, QStringLiteral("Idioma")), "FR");
    EXPECT_TRUE(compras->GetValorInstruccionProveedor(30, QStringLiteral("Nada")).isEmpty());
}

// The order e-mailed to its supplier: only with the right to the listing, a PDF that is gone
// afterwards on every way out, and the supplier as the recipient.
TEST_P(PedidosCompras, PedidoPorEMail)
{
    QTemporaryDir carpeta;
    // Kept because the setting outlives this test; it is put back on the last line.
    const QString anterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = carpeta.path();
    PedidoC(25);
    Ejecutar("UPDATE PEDIDOC SET Fecha = '2026-03-10' WHERE NumeroPedido = 25");
    bool permitido = false, enviar = true, adjunto = false;
    QString derecho, peticion;
    QStringList listados;
    // The hooks refer to local variables, so the test changes the right and the outcome between
    // calls without installing them again.
    facturacion->AccesoPrograma = [&](const QString& titulo) {
        derecho = titulo;
        return permitido;
    };
    facturacion->EnviarEMail = [&](const QString& datos, const QString&, QString& error) {
        peticion = datos;
        // The attachment is measured here, while the message is being sent, because the file is
        // expected to be gone once the call returns.
        adjunto = QFileInfo(ValorClave("ArchivoTemporal", datos)).size() > 0;
        if (!enviar)
            error = "Servidor no disponible";
        return enviar;
    };
    compras->Facturacion = facturacion.get();
    // Looks into subfolders as well, so a PDF left in a folder made for it would be found.
    const auto sinArchivos = [&] { return !QDirIterator(carpeta.path(), QDir::Files, QDirIterator::Subdirectories).hasNext(); };

    // Without the listing program's right: no PDF, no e-mail.
    TMDCompras::ListadoPedidoCPDF() = [&](qint32 pedido, qint32 proveedor, const QString&, const QString&,
                                          const QString&, const QString& ruta, QString&) {
        listados << QStringLiteral("%1/%2").arg(pedido).arg(proveedor);
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    };
    auto r = compras->EnviarPedidoPorEMail(25);
    EXPECT_FALSE(r.Enviado);
    EXPECT_EQ(derecho, "Listado de Documento de Pedido a Proveedor");
    // The listing was not even called: the right is asked before anything is printed.
    EXPECT_TRUE(listados.isEmpty());
    EXPECT_TRUE(peticion.isEmpty());

    permitido = true;
    // Printing is now allowed but sending fails, which is the way out where a PDF exists and no
    // message has left.
    enviar = false;
    r = compras->EnviarPedidoPorEMail(25);
    EXPECT_FALSE(r.Enviado);
    // The text the hook put in error reaches the caller unchanged as the reason.
    EXPECT_EQ(r.Motivo, "Servidor no disponible");
    EXPECT_TRUE(sinArchivos());

    enviar = true;
    r = compras->EnviarPedidoPorEMail(25);
    EXPECT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    EXPECT_TRUE(adjunto);
    EXPECT_TRUE(sinArchivos());
    // The listing received the order together with its supplier, 30, taken from the order's row.
    EXPECT_EQ(listados.last(), "25/30");
    // The date stored as 2026-03-10 travels as day/month/year. Whole lines are compared, so order
    // does not matter.
    for (const char* linea : {"Modo=Normal", "Destinatario=Proveedor", "CodigoDestinatario=30", "Documento=Pedido",
                              "TipoDocumento=Pedido", "NumeroDocumento=25", "FechaDocumento=10/03/2026"})
        EXPECT_TRUE(peticion.split("\r\n").contains(QLatin1String(linea))) << linea;

    // No listing installed: nothing is sent, and the reason says so.
    TMDCompras::ListadoPedidoCPDF() = nullptr;
    // The successful sending above left its text here; it is emptied so that the check below
    // speaks only of this call.
    peticion.clear();
    r = compras->EnviarPedidoPorEMail(25);
    EXPECT_FALSE(r.Enviado);
    EXPECT_FALSE(r.Motivo.isEmpty());
    EXPECT_TRUE(peticion.isEmpty());
    EXPECT_FALSE(compras->EnviarPedidoPorEMail(99).Enviado);
    ConfiguracionInicio().CarpetaTemporal = anterior;
}

// A material request e-mailed by SMTP: the typed recipient must be one address (a line break, a
// second address or a display name is refused before anything is printed, so nothing can add a
// header or a recipient), the request's listing prints it, and the PDF is gone afterwards on
// every way out.
TEST_P(PedidosCompras, SolicitudMaterialPorEMail)
{
    QTemporaryDir carpeta;
    const QString anterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = carpeta.path();
    Ejecutar("INSERT INTO PARAGENE (IdRegistro) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM PARAGENE)");
    // The mail settings are written before the module calls below, so that those calls run with
    // them in the table.
    Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
    Usuarios({{"ANA"}});
    CodigoUsuarioActivo = "ANA";
    // Called by hand, since the rows above were written by plain SQL and not through the module.
    modulo->ModuloDatosCreate();
    modulo->ParamGeneralesAfterPost();
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, Fecha, EstadoGlobal) VALUES (5, '2026-03-10', 'Aceptada')");
    bool permitido = true, falla = false;
    QString derecho;
    QStringList listados, envios;
    facturacion->AccesoPrograma = [&](const QString& titulo) {
        derecho = titulo;
        return permitido;
    };
    compras->Facturacion = facturacion.get();
    TMDCompras::ListadoSolicitudMaterialPDF() = [&](qint32 solicitud, qint32, const QString&, const QString&,
                                                    const QString&, const QString& ruta, QString&) {
        listados << QString::number(solicitud);
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    };
    // Takes the place of the SMTP sending and receives the message already put together, with
    // address, subject and attachment as separate arguments.
    modulo->EnviarEMailPreparado = [&](const QString&, const QString& direccion, const QString& asunto,
                                       const QString&, const QString& adjunto, QString&, const QString&,
                                       const QString&) {
        envios << direccion + "|" + asunto.section(' ', 0, 2) + "|" + QString::number(QFileInfo(adjunto).size() > 0);
        if (falla)
            throw ESMTPError("Servidor no disponible");
        return true;
    };
    const auto sinArchivos = [&] { return !QDirIterator(carpeta.path(), QDir::Files, QDirIterator::Subdirectories).hasNext(); };
    const auto enviar = [&](const char* respuesta) {
        // The answer to the address question is queued first, because the call below asks it
        // before returning.
        sink.Script({QString::fromUtf8(respuesta)});
        return compras->EnviarSolicitudMaterialPorEMail(5);
    };

    // Each kind of line break, both usual separators, a display name, a word without a domain and
    // an empty answer: all must be refused with a reason.
    for (const char* respuesta : {"jefe@empresa.test\r\nBcc: fuera@otro.test", "jefe@empresa.test\nfuera@otro.test",
                                  "jefe@empresa.test\rfuera@otro.test", "jefe@empresa.test;fuera@otro.test",
                                  "jefe@empresa.test, fuera@otro.test", "Jefe <jefe@empresa.test>", "jefe", ""}) {
        SCOPED_TRACE(respuesta);
        const auto r = enviar(respuesta);
        EXPECT_FALSE(r.Enviado);
        EXPECT_FALSE(r.Motivo.isEmpty());
    }
    EXPECT_TRUE(listados.isEmpty());
    EXPECT_TRUE(envios.isEmpty());
    // Asserted because last() needs at least one dialog. The last one is still the address
    // question.
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "Introduzca la dirección de Correo Electrónico:");

    // Spaces around a single address are not an error; the address recorded below comes without
    // them.
    auto r = enviar("  jefe@empresa.test ");
    EXPECT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    EXPECT_EQ(derecho, "Listado de Documento de Solicitud de Material");
    EXPECT_EQ(listados, QStringList{"5"});
    EXPECT_EQ(envios, QStringList{"jefe@empresa.test|Solicitud Material N.5|1"});
    EXPECT_TRUE(sinArchivos());

    // A failed SMTP exchange is a message that did not leave; the PDF is gone all the same.
    falla = true;
    r = enviar("jefe@empresa.test");
    EXPECT_FALSE(r.Enviado);
    // The exception thrown by the sending is caught on the way, and its text becomes the reason.
    EXPECT_EQ(r.Motivo, "Servidor no disponible");
    EXPECT_TRUE(sinArchivos());
    // Without the listing's right: nothing printed, nothing sent.
    permitido = false;
    r = enviar("jefe@empresa.test");
    EXPECT_FALSE(r.Enviado);
    // Two listings and two sendings: the message that left and the one that failed. The call
    // without the right added to neither.
    EXPECT_EQ(listados.size(), 2);
    EXPECT_EQ(envios.size(), 2);
    EXPECT_FALSE(compras->EnviarSolicitudMaterialPorEMail(99).Enviado);

    // The listing hook is static and refers to local variables, so it is removed before they go
    // out of scope.
    TMDCompras::ListadoSolicitudMaterialPDF() = nullptr;
    modulo->EnviarEMailPreparado = nullptr;
    CodigoUsuarioActivo.clear();
    ConfiguracionInicio().CarpetaTemporal = anterior;
}

// The same through the program's own SMTP client to a real server: the typed address is the
// message's only recipient, and a value with a line break reaches the server not at all.
TEST_P(PedidosCompras, SolicitudMaterialLlegaAlServidorSMTP)
{
    TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
    // Separate folders for certificates, mailbox and temporary files, so the search for leftovers
    // at the end sees only what the program itself wrote.
    TTempFolder certificados, buzon, carpeta;
    ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
    TServidorSMTP servidor;
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "plano", "", ""));
    const QString anterior = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = carpeta.Path();
    Ejecutar("INSERT INTO PARAGENE (IdRegistro) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM PARAGENE)");
    // Written after the server has started, because the settings include the port it is listening
    // on.
    Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = ? WHERE IdRegistro = 1",
             {QString("ClienteSMTP=Indy\r\nServidorSMTP=127.0.0.1\r\nPuertoSSL=%1\r\nNivelSeguridad=\r\n"
                      "CuentaFromSMTP=compras@empresa.test")
                  .arg(servidor.Puerto)});
    Usuarios({{"ANA"}});
    CodigoUsuarioActivo = "ANA";
    modulo->ModuloDatosCreate();
    modulo->ParamGeneralesAfterPost();
    // With no hook in place the message goes through the real sending, which is what this test is
    // about.
    modulo->EnviarEMailPreparado = nullptr;
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, Fecha, EstadoGlobal) VALUES (5, '2026-03-10', 'Aceptada')");
    facturacion->AccesoPrograma = [](const QString&) { return true; };
    compras->Facturacion = facturacion.get();
    TMDCompras::ListadoSolicitudMaterialPDF() = [](qint32, qint32, const QString&, const QString&, const QString&,
                                                   const QString& ruta, QString&) {
        // The text written here is compared with the attachment the server received, so it must
        // match to the last character.
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 Solicitud 5\n") > 0;
    };

    // The refused address goes first. The single message counted below then also shows that this
    // attempt delivered nothing.
    sink.Script({"jefe@empresa.test\r\nBcc: fuera@otro.test"});
    EXPECT_FALSE(compras->EnviarSolicitudMaterialPorEMail(5).Enviado);
    sink.Script({"jefe@empresa.test"});
    const auto r = compras->EnviarSolicitudMaterialPorEMail(5);
    EXPECT_TRUE(r.Enviado) << qPrintable(r.Motivo) << servidor.Salida().constData();
    const auto mensajes = servidor.Mensajes();
    // Asserted because the first message is indexed in the checks that follow.
    ASSERT_EQ(mensajes.size(), 1);
    QStringList destinatarios;
    for (const auto& d : mensajes[0]["destinatarios"].toArray())
        destinatarios << d.toString();
    // The list comes from the server's side of the exchange, so it shows who would have received
    // the message, not merely what was typed.
    EXPECT_EQ(destinatarios, QStringList{"jefe@empresa.test"});
    // Only the beginning is compared, as the subject may continue after the request's number.
    EXPECT_TRUE(mensajes[0]["cabeceras"].toObject()["Subject"].toString().startsWith("Solicitud Material N.5"));
    const QJsonArray adjuntos = mensajes[0]["adjuntos"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["contenido"].toString(), "%PDF-1.4 Solicitud 5\n");
    EXPECT_FALSE(QDirIterator(carpeta.Path(), QDir::Files, QDirIterator::Subdirectories).hasNext());

    TMDCompras::ListadoSolicitudMaterialPDF() = nullptr;
    // The active user is a global, so it is emptied for the tests that come after.
    CodigoUsuarioActivo.clear();
    ConfiguracionInicio().CarpetaTemporal = anterior;
}

INSTANTIATE_FOR_ENGINES(PedidosCompras);

// The purchase-order line and supplier-quote line queries without windows, on both engines:
// the delivery and validity date tables, operation lines kept by their component (a code
// without "/" loads), lines without article, received sums against the database's own
// function over 200 lines, pending quantities and amounts, and the accepted amount at the
// quote's rate, inverted rates included.
#include "purchasing/ComprasFixture.h"

#include "purchasing/orders/ConsultasCompras.h"
#include "stock/ObjetosServidorAlmacen.h"

namespace
{
// Runs a line selection in two steps, the SQL query and then the completion of its rows, and keeps
// the last result in `campos` and `filas` for Claves and Valor. Each new query replaces that
// result.
class ConsultasCompras : public ComprasTest
{
protected:
    void SetUp() override
    {
        // Registration goes ahead of the base set-up, so the stock server objects are known by the
        // time the session's database exists.
        RegistrarObjetosServidorAlmacen();
        ComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDEN", "ENTRADA", "LENTRADA", "OFERTAP", "LOFERTAP"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30, "Treinta");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', "
                 "0.5, 2)");
        // Operation 120/30 is the one that an article code "OF:120/30" resolves to, giving the
        // component COMP.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES (120, "
                 "30, 'COMP')");
    }
    TSqlConnection& Conexion() { return sesion->Database->Conexion(); }

    // A purchase-order line: delivery date empty when not given.
    void Linea(int pedido, int linea, const QString& articulo, const QString& estado = "Pendiente",
               const QVariant& entrega = QVariant(), double cantidad = 4, double precio = 10)
    {
        // The amount is quantity by price because the three discounts are 0: 4 x 10 = 40 by
        // default.
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, "
                 "CodigoArticulo, Cantidad, Precio, "
                 "Dto1, Dto2, Dto3, Importe, FechaEntrega, Estado) VALUES (?, ?, '2026-03-01', 30, "
                 "?, ?, ?, 0, 0, 0, ?, ?, ?)",
                 {pedido, linea, articulo, cantidad, precio, cantidad * precio, entrega, estado});
    }
    // A selection wide enough for the rows these tests insert; a test then narrows one bound. The
    // far upper delivery date matters: with both delivery bounds empty only lines without a date
    // are listed, while an upper bound alone admits dated and undated lines.
    TSeleccionLineasPedidoC SeleccionPedidos() const
    {
        TSeleccionLineasPedidoC s;
        s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        s.HastaFEntrega = QDateTime(QDate(9940, 12, 31), QTime(0, 0));
        s.HastaArticulo = QString(30, 'z');
        s.Estados = QStringList{"Previsto", "Pendiente", "Terminado", "Anulado"};
        return s;
    }
    // The rows of a selection as "order/line" keys, with the named fields.
    QStringList LineasPedido(const TSeleccionLineasPedidoC& s, const QString& campo = {})
    {
        QVariantList valores;
        const TSqlResult r =
            Conexion().Execute(SqlConsultaLineasPedidoC(s, {}, {}, valores), valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        // The names are emptied first and come back from the completion step, so Claves and Valor
        // can find a column only after it has run.
        campos.clear();
        filas = TFilasValores(r.rows.begin(), r.rows.end());
        QString error;
        EXPECT_TRUE(CompletarLineasPedidoC(Conexion(), s, campos, filas, error))
            << qPrintable(error);
        return Claves(campo);
    }
    // Gives one key per row in result order, such as "1/2", or "1/1 COMP" with a field; an empty
    // field leaves the trailing space, as in "1/2 ". The field must be among `campos`, because
    // indexOf gives -1 otherwise and that is no valid index.
    QStringList Claves(const QString& campo) const
    {
        QStringList v;
        for (const auto& f : filas) {
            // Order results carry NumeroPedido and quote results do not, which lets both fixtures
            // share this method.
            QString clave =
                f[campos.indexOf(campos.contains("NumeroPedido") ? "NumeroPedido" : "NumeroOferta")]
                    .toString() +
                "/" + f[campos.indexOf("Linea")].toString();
            if (!campo.isEmpty())
                clave += " " + f[campos.indexOf(campo)].toString();
            v << clave;
        }
        return v;
    }
    // `fila` counts from 0 in the last result, so a later query changes what the same position
    // means.
    QVariant Valor(int fila, const QString& campo) const
    {
        return filas[fila][campos.indexOf(campo)];
    }

    QStringList campos;
    TFilasValores filas;
};
} // namespace

// The rule depends on which bounds are set. With none, only undated lines pass; with an upper one
// alone, undated lines and those up to it; with a lower one alone, undated lines and those from it
// on; with both, only dated lines in the range. From April to June that leaves the line of 1 May.
TEST_P(ConsultasCompras, DeliveryDateTable)
{
    Linea(1, 1, "A");
    Linea(1, 2, "A", "Pendiente", QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    Linea(1, 3, "A", "Pendiente", QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    Linea(1, 4, "A", "Pendiente", FechaVacia());
    const QDateTime junio(QDate(2026, 6, 1), QTime(0, 0)), abril(QDate(2026, 4, 1), QTime(0, 0));
    struct Caso {
        QDateTime desde, hasta;
        QStringList esperadas;
    };
    // Lines without a date (NULL or the empty date) come first in delivery-date order.
    for (const Caso& c :
         {Caso{{}, {}, {"1/1", "1/4"}}, Caso{{}, junio, {"1/1", "1/4", "1/2"}},
          Caso{abril, {}, {"1/1", "1/4", "1/2", "1/3"}}, Caso{abril, junio, {"1/2"}}}) {
        TSeleccionLineasPedidoC s = SeleccionPedidos();
        s.DesdeFEntrega = c.desde;
        s.HastaFEntrega = c.hasta;
        QStringList claves = LineasPedido(s);
        // Both lists are sorted, so this test checks which lines pass and not their order.
        claves.sort();
        QStringList esperadas = c.esperadas;
        esperadas.sort();
        EXPECT_EQ(claves, esperadas) << qPrintable(c.desde.toString() + " - " + c.hasta.toString());
    }
}

// An operation's line goes by the component it works on, compared without regard to case; a
// link without "/" names no operation: it loads while the lower bound is empty.
TEST_P(ConsultasCompras, OperationLinesByTheirComponent)
{
    Linea(1, 1, "OF:120/30");
    Linea(1, 2, "OF:12");
    Linea(1, 3, "ZZ9");
    Linea(1, 4, "OF:121/1");
    TSeleccionLineasPedidoC s = SeleccionPedidos();
    // These lines have no delivery date, so they still pass with both delivery bounds empty.
    s.HastaFEntrega = QDateTime();
    // "OF:12" has no sequence and operation 121/1 does not exist; both are listed with an empty
    // component.
    EXPECT_EQ(LineasPedido(s, "CodigoArticulo2"),
              QStringList({"1/1 COMP", "1/2 ", "1/3 ZZ9", "1/4 "}));
    // The bounds differ only in case and both match COMP. The lines with an empty component now
    // fall below the lower bound.
    s.DesdeArticulo = "comp";
    s.HastaArticulo = "COMP";
    EXPECT_EQ(LineasPedido(s, "CodigoArticulo2"), QStringList({"1/1 COMP"}));
    s.DesdeArticulo = "A";
    // ZZ9 sorts after "Z" and drops out, while COMP lies between the bounds.
    s.HastaArticulo = "Z";
    EXPECT_EQ(LineasPedido(s), QStringList({"1/1"}));
    // An upper bound of only "z" sets none: a code past "z" in byte order is listed.
    Linea(1, 5, "ÑANDÚ");
    s.HastaArticulo = "zzz";
    EXPECT_EQ(LineasPedido(s), QStringList({"1/1", "1/3", "1/5"}));
}

// Each line's received sum is the database function's; the pending quantity is the ordered
// less the received for forecast and pending lines; the pending amount of a pending line is the
// database function's.
TEST_P(ConsultasCompras, ReceivedSumsMatchTheDatabaseFunction)
{
    // The order and its currency both carry the rate 0.5, so a pending amount left unconverted
    // would come out at double.
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
             "VALUES (1, 30, 2, 0.5, 'Pendiente')");
    const QStringList estados = {"Pendiente", "Previsto", "Terminado", "Anulado"};
    QStringList lineas, recepciones;
    // The state follows i % 4 and the number of receipts i % 3, so every 12 consecutive lines pair
    // each state with 0, 1 and 2 receipts.
    for (int i = 1; i <= 200; ++i) {
        lineas << QString("(1, %1, '2026-03-01', 30, 'A', 4, 10, 10, 0, 0, 40, '%2')")
                      .arg(i)
                      .arg(estados[i % 4]);
        // The receipts are of 0.5 and then 1.5, so a line has received 0, 0.5 or 2 in all.
        for (int k = 0; k < i % 3; ++k)
            recepciones
                << QString("(%1, %2, 'A', %3, 1, %4)").arg(i).arg(k + 1).arg(0.5 + k).arg(i);
    }
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, CodigoArticulo, "
             "Cantidad, Precio, Dto1, "
             "Dto2, Dto3, Importe, Estado) VALUES " +
             lineas.join(','));
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, "
             "LineaPedido) VALUES " +
             recepciones.join(','));
    TSeleccionLineasPedidoC s = SeleccionPedidos();
    s.HastaFEntrega = QDateTime();
    // This call also fills `filas` for the loop below; the fatal check on the size keeps the loop
    // from passing over an empty or short result.
    ASSERT_EQ(LineasPedido(s).size(), 200);
    for (int f = 0; f < filas.size(); ++f) {
        const int linea = Valor(f, "Linea").toInt();
        const QString estado = Valor(f, "Estado").toString();
        const double recibida =
            Leer("SELECT dbo.fnTelvan_CantidadRecibidaPedido(1, ?)", {linea}).toDouble();
        EXPECT_DOUBLE_EQ(Valor(f, "CantidadRecibida").toDouble(), recibida) << linea;
        // Of the 4 ordered, an open line has 4, 3.5 or 2 pending; a finished or cancelled one
        // shows 0 whatever it received.
        const bool abierta = estado == "Pendiente" || estado == "Previsto";
        EXPECT_DOUBLE_EQ(Valor(f, "CantidadPendiente").toDouble(),
                         abierta ? std::max(0.0, 4 - recibida) : 0.0)
            << linea;
        // Finished and cancelled lines are compared too. Forecast lines are left out here and get
        // their own worked figure after the loop.
        if (estado != "Previsto") {
            EXPECT_DOUBLE_EQ(
                Valor(f, "ImportePendiente").toDouble(),
                Leer("SELECT dbo.fnTelvan_ImportePteRecibirPedido(1, ?)", {linea}).toDouble())
                << linea;
        }
    }
    // A forecast line is valued too: 4 - 2 received, at 10 less 10 %, at the rate 0.5.
    const int f = int(Claves({}).indexOf("1/5"));
    // A missing key gives -1, which must not reach Valor as a row index.
    ASSERT_GE(f, 0);
    EXPECT_EQ(Valor(f, "Estado").toString(), "Previsto");
    EXPECT_DOUBLE_EQ(Valor(f, "ImportePendiente").toDouble(), 9);
    EXPECT_EQ(Valor(f, "NombreProveedor").toString(), "Treinta");
}

namespace
{
// Reuses the set-up and the result helpers for quote lines. Deriving from the order fixture does
// not run that fixture's tests again.
class ConsultasOfertasP : public ConsultasCompras
{
protected:
    // An empty `validez` stores NULL, a quote without a validity date. The revision is fixed at
    // "B", which a test reads back.
    void Oferta(int numero, const QVariant& validez, double cambio = 1,
                const QString& referencia = "R1")
    {
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, "
                 "NuestraReferencia, "
                 "FechaValidez, Revision) VALUES (?, '2026-03-01', 30, 2, ?, ?, ?, 'B')",
                 {numero, cambio, referencia, validez});
    }
    void LineaOferta(int numero, int linea, const QVariant& articulo, double precio = 10,
                     const QString& estado = "Ofertada")
    {
        // Ten units at a 50 % discount make the amount five times the price: 50 at a price of 10.
        // An empty `articulo` is stored as NULL.
        Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Cantidad, Precio, "
                 "Dto1, Importe, Estado, "
                 "FechaOferta) VALUES (?, ?, ?, 10, ?, 50, ?, ?, '2026-03-01')",
                 {numero, linea, articulo, precio, 5 * precio, estado});
    }
    // The validity bounds stay empty, so as it stands this selection lists only quotes without a
    // validity date; tests that use it unchanged insert their quotes that way.
    TSeleccionLineasOfertaP SeleccionOfertas() const
    {
        TSeleccionLineasOfertaP s;
        s.DesdeFOferta = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        s.HastaFOferta = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        s.HastaReferencia = QString(20, 'z');
        s.HastaArticulo = QString(30, 'z');
        s.Estados = QStringList{"Ofertada", "Aceptada", "Denegada"};
        return s;
    }
    QStringList LineasOferta(const TSeleccionLineasOfertaP& s, const QString& campo = {},
                             TOrdenLineasOfertaP orden = TOrdenLineasOfertaP::PorProveedor)
    {
        QVariantList valores;
        // The order applies to the SQL alone; the completion step is not told of it.
        const TSqlResult r =
            Conexion().Execute(SqlConsultaLineasOfertaP(s, orden, {}, {}, valores), valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        campos.clear();
        filas = TFilasValores(r.rows.begin(), r.rows.end());
        QString error;
        EXPECT_TRUE(CompletarLineasOfertaP(Conexion(), s, campos, filas, error))
            << qPrintable(error);
        return Claves(campo);
    }
};
} // namespace

// The same four cases as for delivery dates, applied to the quote's validity: quotes 1 (NULL) and
// 4 (the empty date) count as undated.
TEST_P(ConsultasOfertasP, ValidityDateTable)
{
    Oferta(1, QVariant());
    Oferta(2, QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    Oferta(3, QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    Oferta(4, FechaVacia());
    for (int n = 1; n <= 4; ++n)
        LineaOferta(n, 1, "A");
    const QDateTime junio(QDate(2026, 6, 1), QTime(0, 0)), abril(QDate(2026, 4, 1), QTime(0, 0));
    struct Caso {
        QDateTime desde, hasta;
        QStringList esperadas;
    };
    for (const Caso& c :
         {Caso{{}, {}, {"1/1", "4/1"}}, Caso{{}, junio, {"1/1", "2/1", "4/1"}},
          Caso{abril, {}, {"1/1", "2/1", "3/1", "4/1"}}, Caso{abril, junio, {"2/1"}}}) {
        TSeleccionLineasOfertaP s = SeleccionOfertas();
        s.DesdeFValidez = c.desde;
        s.HastaFValidez = c.hasta;
        // Here the order is checked as well. The quotes share one date, so the expected lists also
        // need equal dates to come out by quote number.
        EXPECT_EQ(LineasOferta(s, {}, TOrdenLineasOfertaP::PorFechaOferta), c.esperadas)
            << qPrintable(c.desde.toString() + " - " + c.hasta.toString());
    }
}

// Lines without article pass an empty lower bound; an operation line goes by its component.
TEST_P(ConsultasOfertasP, ArticlesComponentsAndReferences)
{
    Oferta(1, QVariant());
    LineaOferta(1, 1, QVariant());
    LineaOferta(1, 2, "OF:120/30");
    LineaOferta(1, 3, "B");
    TSeleccionLineasOfertaP s = SeleccionOfertas();
    EXPECT_EQ(LineasOferta(s, "CodigoArticulo2"), QStringList({"1/1 ", "1/2 COMP", "1/3 B"}));
    s.DesdeArticulo = "C";
    // COMP is above "C" although the stored code begins with "OF:"; "B" and the line without
    // article are below it.
    EXPECT_EQ(LineasOferta(s), QStringList({"1/2"}));
    s.DesdeArticulo.clear();
    // The quote's reference is R1, below this bound, so none of its lines is listed.
    s.DesdeReferencia = "R2";
    EXPECT_TRUE(LineasOferta(s).isEmpty());
    // Lower and upper bound differ only in case and still enclose R1, so references are compared
    // without regard to case.
    s.DesdeReferencia = "r1";
    s.HastaReferencia = "R1";
    EXPECT_EQ(LineasOferta(s).size(), 3);
    // The lines were inserted as "Ofertada", so another state alone finds nothing.
    s.Estados = QStringList{"Aceptada"};
    EXPECT_TRUE(LineasOferta(s).isEmpty());
}

// What orders took of a line, at its price without discounts, converted at the quote's rate
// as the data module converts amounts (an inverted rate divides); nothing ordered: empty.
TEST_P(ConsultasOfertasP, AcceptedAmountAtTheQuoteRate)
{
    Oferta(1, QVariant(), 0.5);
    LineaOferta(1, 1, "A", 10);
    LineaOferta(1, 2, "A", 3.333);
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, NumeroOferta, "
             "LineaOferta) "
             "VALUES (7, 1, 'A', 2, 1, 1), (8, 1, 'A', 1.5, 1, 1)");
    TSeleccionLineasOfertaP s = SeleccionOfertas();
    ASSERT_EQ(LineasOferta(s), QStringList({"1/1", "1/2"}));
    EXPECT_DOUBLE_EQ(Valor(0, "CantidadAceptada").toDouble(), 3.5);
    // The line has a 50 % discount; applying it would give 8.75 instead.
    EXPECT_DOUBLE_EQ(Valor(0, "ImporteAceptado").toDouble(), 17.5); // 3.5 x 10 x 0.5
    // Nothing ordered must show as null, which a test for 0 would not tell apart from a real zero.
    EXPECT_TRUE(Valor(1, "CantidadAceptada").isNull());
    EXPECT_TRUE(Valor(1, "ImporteAceptado").isNull());
    EXPECT_EQ(Valor(0, "NombreProveedor").toString(), "Treinta");
    EXPECT_EQ(Valor(0, "Revision").toString(), "B");
    Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = 'SI'");
    // Valor reads the stored result, so the query has to run again before the new setting can
    // show.
    LineasOferta(s);
    EXPECT_DOUBLE_EQ(Valor(0, "ImporteAceptado").toDouble(), 70); // 3.5 x 10 / 0.5
}

// Parameterised tests run only for suites that are instantiated, and a derived fixture does not
// inherit this, so each of the two needs its own line.
INSTANTIATE_FOR_ENGINES(ConsultasCompras);
INSTANTIATE_FOR_ENGINES(ConsultasOfertasP);

// Purchase orders filled from other documents, copied, split and changed line by line, on both
// engines: the customer-order pick's quantities and marks, the work-order unit list, the three
// imports each whole or not at all, the duplicate, the segregation of planned lines and the
// changes to every line of an order.
#include "platform/base/Reloj.h"
#include "purchasing/PedidosCFixture.h"

#include "purchasing/orders/DuplicacionPedidoC.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "purchasing/orders/SeleccionPedidosCliente.h"
#include "purchasing/orders/TMDOfProveedor.h"

namespace
{
// Common ground for the tests below. The helpers write rows with plain SQL instead of going
// through the program's own classes, so a test can set up a state (shipped, already bought,
// quoted) directly and then check what those classes make of it. The session and the objects
// compras, almacen and lineas come from the base fixture.
class ImportacionPedidoC : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        // A skip or a fatal assertion inside the base SetUp only returns from that function.
        // Without this check the code below would go on to use a session that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "OFERTAP", "LOFERTAP", "RUTAAUX", "COMPOAUX", "COMPONEN", "RUTA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
        // The quote object comes first because importacion is built from it on the next line.
        ofertas = std::make_unique<TMDOfProveedor>(sesion->Database);
        importacion = std::make_unique<TImportacionPedidoC>(sesion->Database, *compras, *almacen, *lineas, *ofertas);
        duplicacion = std::make_unique<TDuplicacionPedidoC>(sesion->Database, *compras, *almacen, *lineas);
        // The lambda reads conDerecho when it is called, not when it is assigned, so a test can
        // take the right away and give it back halfway through. The name of the process asked for
        // is ignored.
        duplicacion->ProcesoAutorizado = [this](const QString&) { return conDerecho; };
    }
    // Takes the objects down in reverse order of creation, and before the base fixture ends,
    // because they were built on its session and objects. After a SetUp that returned early the
    // pointers are null and reset() does nothing.
    void TearDown() override
    {
        duplicacion.reset();
        importacion.reset();
        ofertas.reset();
        PedidosCTest::TearDown();
    }
    // Writes the header only. The default customer, 7, is the one SetUp inserts.
    void PedidoCliente(int numero, int cliente = 7)
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado, SuPedido) VALUES (?, ?, ?, "
                 "'Pendiente', 'S/P')",
                 {numero, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), cliente});
    }
    void LineaCliente(int numero, int linea, const QString& articulo, double cantidad, const QString& version = {},
                      int oferta = 0, int lineaOferta = 0)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "Estado, FechaEntrega, Version, NumeroOferta, LineaOferta) VALUES (?, ?, 7, ?, ?, ?, 'Pendiente', ?, ?, "
                 "?, ?)",
                 {numero, linea, articulo, "Desc " + articulo, cantidad, QDateTime(Reloj::Hoy().addDays(30 + linea), QTime(0, 0)),
                  version, oferta, lineaOferta});
    }
    void Enviado(int numero, int linea, double cantidad)
    {
        // The counter is static, so it keeps growing from one test to the next. Together with 1000
        // times the order number it gives each delivery note its own number: if the first call is
        // for order 100, the note is 100001.
        static int albaran = 0;
        ++albaran;
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, NumeroRegistro, LineaRegistro, Cantidad) VALUES (?, 1, ?, "
                 "?, ?)",
                 {albaran + 1000 * numero, numero, linea, cantidad});
    }
    void Pedida(int numero, int linea, double cantidad)
    {
        static int n = 500;
        ++n;
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Cantidad, Estado, Destino) VALUES (?, 1, 30, "
                 "?, 'Pendiente', ?)",
                 {n, cantidad, QStringLiteral("PC:%1/%2").arg(numero).arg(linea)});
    }
    int Cuenta(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }
    // Builds a marked line in memory as the pick would hand it over, without touching the
    // database. No quote is set on it: a quote reference given to LineaCliente exists only in the
    // LPEDIDO row, so a test needs both calls with matching numbers.
    TLineaPedidoClienteC Marcada(int numero, int linea, const QString& articulo, double cantidad,
                                 const QString& version = {})
    {
        TLineaPedidoClienteC l;
        l.NumeroRegistro = numero;
        l.Linea = linea;
        l.CodigoArticulo = articulo;
        l.Descripcion = "Desc " + articulo;
        l.Cantidad = cantidad;
        l.Version = version;
        l.FechaEntrega = QDateTime(Reloj::Hoy().addDays(40), QTime(0, 0));
        l.Seleccionada = true;
        return l;
    }
    // A quote of supplier `proveedor` with two lines of article A: 10 and 4 units.
    void Oferta(int numero, int proveedor = 30)
    {
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, CodigoProveedor, CodigoMoneda, Cambio, CodigoFPago, DtoPPago, "
                 "EstadoGlobal, Nombre) VALUES (?, ?, 1, 1, 3, 2, 'Ofertada', 'Prov oferta')",
                 {numero, proveedor});
        for (int l : {1, 2})
            Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, "
                     "Dto2, Dto3, PorcentajeIVA, PorcentajeRgo, Estado, Destino, FechaEntrega) VALUES (?, ?, 'A', "
                     "'Oferta A', ?, 2.5, 10, 0, 0, 4, 0.5, 'Ofertada', ?, ?)",
                     {numero, l, l == 1 ? 10.0 : 4.0, l == 1 ? QString() : QStringLiteral("Obra 7"),
                      QDateTime(Reloj::Hoy().addDays(60), QTime(0, 0))});
    }

    // Declared in order of dependence: members are destroyed in reverse, so the quote object
    // outlives the importer even without TearDown.
    std::unique_ptr<TMDOfProveedor> ofertas;
    std::unique_ptr<TImportacionPedidoC> importacion;
    std::unique_ptr<TDuplicacionPedidoC> duplicacion;
    bool conDerecho = true;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Customer-order pick

TEST_P(ImportacionPedidoC, PendientesDelClienteConLoYaPedido)
{
    PedidoCliente(100);
    LineaCliente(100, 1, "A", 10); // 6 shipped, 3 asked for: min(10 - 3, 4) = 4
    Enviado(100, 1, 6);
    Pedida(100, 1, 3);
    LineaCliente(100, 2, "A", 10); // 10 to ship, 3 asked for: 7
    Pedida(100, 2, 3);
    LineaCliente(100, 3, "A", 10); // fully covered
    // The two purchases have to be added up: 4 + 6 covers the 10 units, while either one alone
    // would leave part of the line on offer.
    Pedida(100, 3, 4);
    Pedida(100, 3, 6);
    LineaCliente(100, 4, "A", 5); // nothing left to ship
    Enviado(100, 4, 5);
    PedidoCliente(101, 8); // another customer's
    // The helper writes customer 7 on this line although its order belongs to customer 8. The line
    // must still stay out of the list, so it is the header's customer that decides.
    LineaCliente(101, 1, "A", 3);
    TSeleccionPedidosCliente seleccion(Empresa());
    // Starts as false, so the assertion below passes only if the call reports success itself. A
    // failed read can't pass for an empty list.
    bool ok = false;
    const QList<TLineaPedidoClienteC> l = seleccion.LineasPendientes(7, 0, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Linea, 1);
    EXPECT_DOUBLE_EQ(l[0].Cantidad, 4);
    EXPECT_EQ(l[1].Linea, 2);
    EXPECT_DOUBLE_EQ(l[1].Cantidad, 7);
    EXPECT_EQ(l[1].Descripcion, "Desc A");
    EXPECT_FALSE(l[0].Seleccionada);
    // Order 100 is listed once although two of its lines are pending.
    EXPECT_EQ(seleccion.Pedidos(7).size(), 1);
    // The quantity offered is the smaller of what is not yet bought and what is left to ship, and
    // never below zero. With 10 ordered and 3 bought, 4 left to ship gives 4, and 10 left to ship
    // gives min(7, 10) = 7. With 12 bought the difference is -2 and the offer is 0.
    struct { double cantidad, pedida, pte, ofrecida; } casos[] = {
        {10, 3, 4, 4}, {10, 3, 10, 7}, {10, 10, 10, 0}, {10, 0, 0, 0}, {10, 12, 10, 0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TSeleccionPedidosCliente::CantidadOfrecida(c.cantidad, c.pedida, c.pte), c.ofrecida);
}

// Follows the rule that marks belong to one customer order at a time: the first mark fixes the
// order, marks on another are ignored, and the choice is free again once the marked order is
// cleared.
TEST_P(ImportacionPedidoC, MarcasDeUnSoloPedido)
{
    for (int p : {100, 101})
        PedidoCliente(p);
    for (int p : {100, 101})
        for (int l : {1, 2})
            LineaCliente(p, l, "A", 5);
    TMarcasPedidoCliente m;
    m.Cargar(TSeleccionPedidosCliente(Empresa()).LineasPendientes(7));
    ASSERT_EQ(m.Lineas.size(), 4);
    m.MarcarLinea(1); // 100/2
    EXPECT_EQ(m.PedidoSeleccionado, 100);
    m.MarcarLinea(2); // 101/1: ignored while 100 is marked
    m.MarcarPedido(101);
    EXPECT_FALSE(m.Lineas[2].Seleccionada);
    EXPECT_FALSE(m.Lineas[3].Seleccionada);
    const QList<TLineaPedidoClienteC> elegidas = m.Elegidas();
    ASSERT_EQ(elegidas.size(), 1);
    EXPECT_EQ(elegidas[0].Linea, 2);
    // Only 100/2 was marked, yet marking the whole order clears it instead of adding 100/1. With
    // PedidoSeleccionado back at 0, order 101 can be marked next.
    m.MarcarPedido(100); // the marked order is unmarked whole
    EXPECT_EQ(m.PedidoSeleccionado, 0);
    EXPECT_TRUE(m.Elegidas().isEmpty());
    m.MarcarPedido(101);
    EXPECT_EQ(m.Elegidas().size(), 2);
}

// ---------------------------------------------------------------------------------------------
// Work-order units and operations

TEST_P(ImportacionPedidoC, UnidadesOfrecidas)
{
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (5, 'Abierta')");
    // The unit of this closed order belongs to supplier 30 and is not bought, so only the order's
    // state keeps it off the list.
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (6, 'Cerrada')");
    // Each entry is work order, unit and supplier. Supplier 0 stands for a unit with none
    // assigned, which is offered to whichever supplier is asked for.
    const char* unidades[][3] = {{"5", "U1", "30"}, {"5", "U2", "0"}, {"5", "U3", "31"}, {"5", "U4", "30"}, {"6", "U1", "30"}};
    for (const auto& u : unidades)
        Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, CodigoProveedor) "
                 "VALUES (?, ?, 'A', 'Unidad', 2, ?)",
                 {QString::fromLatin1(u[0]).toInt(), QString::fromLatin1(u[1]), QString::fromLatin1(u[2]).toInt()});
    // U4 is bought already; a line without destination must not hide the others.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Destino, Estado) VALUES (9, 1, 30, 'UC:5/U4', "
             "'Pendiente')");
    // In SQL a NOT IN over a list that contains NULL is never true, so a single line like this one
    // could empty the whole result.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Destino, Estado) VALUES (9, 2, 30, NULL, "
             "'Pendiente')");
    // Reduces each row to order/unit and joins them, so one comparison covers content, order and
    // count. It also requires the call to report success, even when the list is empty.
    const auto unidadesDe = [&](const QString& proveedor, const QString& orden) {
        bool ok = false;
        QStringList u;
        for (const QStringList& f : importacion->UnidadesOrden("UC", proveedor, orden, &ok))
            u << f[0] + "/" + f[1];
        EXPECT_TRUE(ok);
        return u.join(",");
    };
    // For supplier 30, U1 is its own, U2 has no supplier, U3 belongs to 31 and U4 is bought.
    // Without a supplier, as on the next line, U3 comes in too.
    EXPECT_EQ(unidadesDe("30", ""), "5/U1,5/U2");
    EXPECT_EQ(unidadesDe("", "5"), "5/U1,5/U2,5/U3");
    // An order number that is not numeric gives an empty list and no error, since the lambda
    // checks ok here as well.
    EXPECT_EQ(unidadesDe("", "x"), "");
    const QList<QStringList> filas = importacion->UnidadesOrden("UC", "", "5");
    // The rows must survive the trip to text and back unchanged, empty fields included.
    EXPECT_EQ(TImportacionPedidoC::FilasDeTexto(TImportacionPedidoC::TextoFilas(filas)), filas);
    EXPECT_EQ(filas[0].size(), 6);
    // Compares the order's supplier with the text of the origin's. An empty origin counts as
    // different from supplier 30, while 0 and "0" count as equal.
    for (const auto& [pedido, origen, distinto] :
         std::initializer_list<std::tuple<int, const char*, bool>>{{30, "30", false}, {30, "31", true}, {30, "", true}, {0, "0", false}})
        EXPECT_EQ(TImportacionPedidoC::ProveedorDistinto(pedido, QString::fromLatin1(origen)), distinto) << origen;
}

TEST_P(ImportacionPedidoC, UnidadesEnPedidoNuevoOActualYLineaRechazada)
{
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (5, 'Abierta')");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, CodigoProveedor, Precio) "
             "VALUES (5, 'U1', 'A', 'Unidad', 3, 30, 7)");
    // NumeroPedido is left unset, which asks for a new order. The same object serves three calls
    // in this test, and only the first of them creates one.
    TDestinoImportacionC nuevo;
    nuevo.CodigoProveedor = 30;
    TResultadoImportacionC r = importacion->ImportarOrden("UC", {{"5", "U1"}}, nuevo);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.NumeroPedido, 1);
    EXPECT_EQ(r.Lineas, 1);
    EXPECT_EQ(Leer("SELECT Destino FROM LPEDIDOC WHERE NumeroPedido = 1").toString(), "UC:5/U1");
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LPEDIDOC WHERE NumeroPedido = 1").toDouble(), 3);
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = 1").toInt(), 30);

    // A refused line (an operation done inside) takes the new order with it.
    Ejecutar("INSERT INTO ORDEN (Numero, Situacion) VALUES (8, 'Abierta')");
    // The type 'Interna' is what causes the refusal: only external operations can be bought. The
    // message is prefixed with the destination the line would have had, OF:8/10.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, TipoOperacion, CodigoProceso) VALUES (8, 10, 'Interna', "
             "'30')");
    r = importacion->ImportarOrden("OF", {{"8", "10"}}, nuevo);
    EXPECT_EQ(r.Error, "OF:8/10: ¡La operación no es Externa!");
    // On failure the result gives no order number, so a caller can't open an order that was
    // undone.
    EXPECT_EQ(r.NumeroPedido, 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDOC"), 1);

    // Into the current order; an empty selection writes nothing.
    TDestinoImportacionC actual;
    actual.NumeroPedido = 1;
    EXPECT_EQ(importacion->ImportarOrden("UC", {}, actual).Lineas, 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 1"), 1);

    // Series: an unknown one creates nothing.
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    // Series are now switched on and this test inserts no series 99. The refusal has to come
    // before a header or a line is written, as the two counts below confirm.
    nuevo.Serie = "99";
    r = importacion->ImportarOrden("UC", {{"5", "U1"}}, nuevo);
    EXPECT_EQ(r.Error, "¡ No existe la Serie !");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDOC"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido <> 9"), 1);
}

// ---------------------------------------------------------------------------------------------
// Customer orders

TEST_P(ImportacionPedidoC, PedidoClienteComponentesYCantidadBase)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadAlternativaCompra, FactorConversionCompra) VALUES "
             "('P', 'Producto', 'CJ', 4)");
    // C3 appears under two routes, once as a component that must be left out and once as one that
    // must come in. Its quantity shows which route it was taken from.
    for (const char* c : {"C1", "C2", "C3"})
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {QString::fromLatin1(c), "Comp"});
    PedidoCliente(100);
    // Line 1: costed by a customer quote whose route of version V2 has two components.
    LineaCliente(100, 1, "P", 100, "V2", 40, 3);
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo) VALUES (40, 3, 'P')");
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Version) VALUES ('40/3', 'P', 'R', 'V2')");
    // A second route of the same quote line, for version V9. If the version were ignored, its
    // component would add a line of 25 x 9 = 225 units of C3.
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Version) VALUES ('40/3', 'P', 'S', 'V9')");
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
             "Cantidad) VALUES ('40/3', 'P', 'R', 1, 'C1', 2)");
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
             "Cantidad) VALUES ('40/3', 'P', 'R', 2, 'C2', 0.5)");
    Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
             "Cantidad) VALUES ('40/3', 'P', 'S', 1, 'C3', 9)");
    // Line 2: no quote; the bill of materials of its version's route.
    LineaCliente(100, 2, "P", 8, "V1");
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version) VALUES ('P', 'R1', 'V1')");
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad) VALUES "
             "('P', 'R1', 1, 'C3', 3)");
    // Line 3: an article without structure; line 4 not marked.
    LineaCliente(100, 3, "A", 6);
    LineaCliente(100, 4, "A", 1);

    // Article P has a conversion factor of 4, so 100 units become 100 / 4 = 25. An article without
    // a factor keeps its quantity.
    EXPECT_DOUBLE_EQ(importacion->CantidadBase("P", 100), 25);
    EXPECT_DOUBLE_EQ(importacion->CantidadBase("A", 100), 100);
    QList<TLineaPedidoClienteC> elegidas{Marcada(100, 1, "P", 100, "V2"), Marcada(100, 2, "P", 8, "V1"),
                                         Marcada(100, 3, "A", 6), Marcada(100, 4, "A", 1)};
    elegidas[3].Seleccionada = false;
    TDestinoImportacionC nuevo;
    nuevo.CodigoProveedor = 30;
    const TResultadoImportacionC r = importacion->ImportarPedidoCliente(elegidas, nuevo);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.Lineas, 4);
    const TSqlResult l = Empresa().Execute(
        "SELECT CodigoArticulo, Cantidad, Destino, Descripcion FROM LPEDIDOC WHERE NumeroPedido = ? ORDER BY Linea",
        {r.NumeroPedido});
    ASSERT_EQ(l.rows.size(), 4);
    const struct { const char* articulo; double cantidad; const char* destino; } esperadas[] = {
        {"C1", 50, "PC:100/1"}, {"C2", 12.5, "PC:100/1"}, {"C3", 6, "PC:100/2"}, {"A", 6, "PC:100/3"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.rows[i][0].toString(), esperadas[i].articulo) << i;
        EXPECT_DOUBLE_EQ(l.rows[i][1].toDouble(), esperadas[i].cantidad) << i;
        EXPECT_EQ(l.rows[i][2].toString(), esperadas[i].destino) << i;
    }
    // The article's own description gives way to the customer line's.
    EXPECT_EQ(l.rows[3][3].toString(), "Desc A");
}

// ---------------------------------------------------------------------------------------------
// Supplier quotes

TEST_P(ImportacionPedidoC, OfertasLineaAPedidoYEstados)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 5, 0, 'S/Cuenta')");
    Oferta(70);
    struct Caso { const char* modalidad; bool tasasOferta; };
    // With no VAT mode or with 'S/Cuenta' the lines keep the quote's 4 % rate; with 'Exento' they
    // don't.
    const Caso casos[] = {{"", true}, {"S/Cuenta", true}, {"Exento", false}};
    int pedido = 0;
    for (const Caso& c : casos) {
        Ejecutar("UPDATE LOFERTAP SET Estado = 'Ofertada'");
        Ejecutar("UPDATE OFERTAP SET EstadoGlobal = 'Ofertada'");
        TDestinoImportacionC d;
        // It is 0 on the first pass, which creates the order. Later passes add to that same order.
        d.NumeroPedido = pedido;
        d.ModalidadIVASerie = QString::fromLatin1(c.modalidad);
        const TResultadoImportacionC r =
            importacion->ImportarOfertas({{70, 1, 10, "Aceptada"}, {70, 2, 3, "Ofertada"}}, d);
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Error) << c.modalidad;
        pedido = r.NumeroPedido;
        const TSqlResult l = Empresa().Execute(
            "SELECT Cantidad, Precio, Dto1, Importe, PorcentajeIVA, Destino, NumeroOferta, LineaOferta, Estado FROM "
            "LPEDIDOC WHERE NumeroPedido = ? ORDER BY Linea DESC",
            {pedido});
        ASSERT_GE(l.rows.size(), 2);
        EXPECT_DOUBLE_EQ(l.rows[1][0].toDouble(), 10);
        EXPECT_DOUBLE_EQ(l.rows[1][1].toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(l.rows[1][3].toDouble(), 22.5); // 10 x 2,5 less 10 %
        // 3 x 2.5 = 7.5, less 10 %.
        EXPECT_DOUBLE_EQ(l.rows[0][3].toDouble(), 6.75);
        EXPECT_EQ(l.rows[0][4].toDouble() == 4, c.tasasOferta) << c.modalidad;
        EXPECT_EQ(l.rows[0][5].toString(), "Obra 7");
        EXPECT_EQ(l.rows[0][6].toInt(), 70);
        EXPECT_EQ(l.rows[0][7].toInt(), 2);
        EXPECT_EQ(l.rows[0][8].toString(), "Pendiente");
        EXPECT_EQ(Leer("SELECT Estado FROM LOFERTAP WHERE NumeroOferta = 70 AND Linea = 1").toString(), "Aceptada");
        EXPECT_EQ(Leer("SELECT Estado FROM LOFERTAP WHERE NumeroOferta = 70 AND Linea = 2").toString(), "Ofertada");
        EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 70").toString(), "Ofertada");
    }
    // The new order took the quote's header.
    EXPECT_EQ(Leer("SELECT CodigoFPago FROM PEDIDOC WHERE NumeroPedido = ?", {pedido}).toInt(), 3);
    EXPECT_EQ(Leer("SELECT Nombre FROM PEDIDOC WHERE NumeroPedido = ?", {pedido}).toString(), "Prov oferta");
    // Both lines accepted: the quote is resolved.
    TDestinoImportacionC d;
    d.NumeroPedido = pedido;
    ASSERT_TRUE(importacion->ImportarOfertas({{70, 2, 1, "Aceptada"}}, d).Ok());
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 70").toString(), "Resuelta");
}

TEST_P(ImportacionPedidoC, OfertasRechazadasSinCambios)
{
    Proveedor(31);
    Oferta(70);
    Oferta(71, 31);
    PedidoC(3);
    // Sums up in one string what a refused import could leave behind: lines, orders, accepted
    // quote lines and resolved quotes.
    const auto foto = [&] {
        return Leer("SELECT COUNT(*) FROM LPEDIDOC").toString() + "|" + Leer("SELECT COUNT(*) FROM PEDIDOC").toString() +
               "|" + Leer("SELECT COUNT(*) FROM LOFERTAP WHERE Estado = 'Aceptada'").toString() + "|" +
               Leer("SELECT COUNT(*) FROM OFERTAP WHERE EstadoGlobal = 'Resuelta'").toString();
    };
    const QString antes = foto();
    TDestinoImportacionC nuevo;
    // The quotes belong to suppliers 30 and 31 and an order has a single supplier. The first line
    // alone would be valid, but it must not be written either.
    EXPECT_EQ(importacion->ImportarOfertas({{70, 1, 10, "Aceptada"}, {71, 1, 10, "Aceptada"}}, nuevo).Error,
              "¡El Código de Proveedor debe ser igual al del registro existente!");
    TDestinoImportacionC otro;
    otro.NumeroPedido = 3;
    EXPECT_EQ(importacion->ImportarOfertas({{71, 1, 10, "Aceptada"}}, otro).Error,
              "¡El Código de Proveedor debe ser igual al del registro existente!");
    // The second line's write fails: the first line and the quote states go back too.
    Averia("LPEDIDOC", "INSERT", "NEW.LineaOferta = 2");
    const TResultadoImportacionC r = importacion->ImportarOfertas({{70, 1, 10, "Aceptada"}, {70, 2, 4, "Aceptada"}}, nuevo);
    EXPECT_FALSE(r.Ok());
    // Only the start of the message is compared: it must name the quote and line that failed.
    EXPECT_TRUE(r.Error.startsWith("Oferta 70 Linea 2: ")) << qPrintable(r.Error);
    EXPECT_EQ(foto(), antes);
}

// ---------------------------------------------------------------------------------------------
// Duplication

TEST_P(ImportacionPedidoC, DuplicadoFechadoPendienteYSinOfertas)
{
    PedidoC(3, {"Terminado", "Previsto"});
    Ejecutar("UPDATE PEDIDOC SET Estado = 'Terminado', TipoPedido = 'Normal'");
    // Sets values that differ from those of a fresh line, so each check below shows whether the
    // column was copied or reset.
    Ejecutar("UPDATE LPEDIDOC SET NumeroOferta = 70, LineaOferta = Linea, Destino = 'Obra', FechaEntrega = ?",
             {QDateTime(QDate(2026, 9, 9), QTime(0, 0))});
    const QDateTime fecha(QDate(2026, 7, 1), QTime(0, 0));
    int nuevo = 0;
    QString error;
    ASSERT_TRUE(duplicacion->Duplicar(3, fecha, "20", nuevo, error)) << qPrintable(error);
    EXPECT_EQ(nuevo, 20);
    EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 20").toString(), "Pendiente");
    EXPECT_EQ(Leer("SELECT Fecha FROM PEDIDOC WHERE NumeroPedido = 20").toDateTime(), fecha);
    const TSqlResult l = Empresa().Execute("SELECT Estado, NumeroOferta, LineaOferta, Fecha, FechaEntrega, Destino FROM "
                                           "LPEDIDOC WHERE NumeroPedido = 20 ORDER BY Linea");
    ASSERT_EQ(l.rows.size(), 2);
    for (const auto& f : l.rows) {
        EXPECT_EQ(f[0].toString(), "Pendiente");
        // The copy drops its link to the quote, while destination and delivery date are carried
        // over.
        EXPECT_EQ(f[1].toInt(), 0);
        EXPECT_EQ(f[2].toInt(), 0);
        EXPECT_EQ(f[3].toDateTime(), fecha);
        EXPECT_EQ(f[4].toDateTime().date(), QDate(2026, 9, 9));
        EXPECT_EQ(f[5].toString(), "Obra");
    }
    // The target number is taken by the first copy, and an existing order is not overwritten.
    EXPECT_FALSE(duplicacion->Duplicar(3, fecha, "20", nuevo, error));
    EXPECT_EQ(error, "¡ El registro ya existe !");
    // A held order needs the right.
    Ejecutar("UPDATE PEDIDOC SET TipoPedido = 'Retenido' WHERE NumeroPedido = 3");
    // The lambda set in SetUp now denies the right, so the refusal comes from the order's type
    // together with the missing permission. With the right restored, the same call succeeds.
    conDerecho = false;
    EXPECT_FALSE(duplicacion->Duplicar(3, fecha, "21", nuevo, error));
    EXPECT_EQ(error, "No tiene autorización para Introducir Pedidos de Compra Retenidos");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido = 21"), 0);
    conDerecho = true;
    EXPECT_TRUE(duplicacion->Duplicar(3, fecha, "21", nuevo, error)) << qPrintable(error);
}

// ---------------------------------------------------------------------------------------------
// Segregation

TEST_P(ImportacionPedidoC, SegregacionDeLineasPrevistas)
{
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    // Series 12 with five digits covers numbers such as 12003.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 5)");
    PedidoC(12003, {"Previsto", "Pendiente"});
    // Taking the highest number plus one would give 100000. The new order must be numbered within
    // the series instead: 12004.
    PedidoC(99999); // the highest number, outside the series
    Ejecutar("UPDATE LPEDIDOC SET Cantidad = 10 WHERE NumeroPedido = 12003");
    EXPECT_TRUE(duplicacion->EsSegregable(12003, 1));
    EXPECT_FALSE(duplicacion->EsSegregable(12003, 2));

    const TOpcionesSegregacionC o = duplicacion->OpcionesSegregacion(12003, 1);
    EXPECT_DOUBLE_EQ(o.Pendiente, 10);
    const QStringList textos = o.Textos();
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[0], " - Lote mínimo");
    EXPECT_EQ(textos[1], "10 - Cantidad pendiente de recibir ");
    EXPECT_EQ(textos[3], "Otra cantidad");
    double cantidad = -1;
    // The text has no number before the dash, so the choice is valid with quantity 0. "Otra
    // cantidad" returns false instead, because the amount still has to be asked for.
    EXPECT_TRUE(TOpcionesSegregacionC::CantidadElegida(textos[0], cantidad));
    EXPECT_DOUBLE_EQ(cantidad, 0);
    EXPECT_FALSE(TOpcionesSegregacionC::CantidadElegida(textos[3], cantidad));
    QString error;
    // A quantity with a decimal comma is refused; the whole number 3 is accepted below.
    EXPECT_FALSE(TDuplicacionPedidoC::LeerOtraCantidad("2,5", cantidad, error));
    EXPECT_EQ(error, "¡El valor de Cantidad es incorrecto! Repita por favor.");
    ASSERT_TRUE(TDuplicacionPedidoC::LeerOtraCantidad("3", cantidad, error));
    EXPECT_DOUBLE_EQ(cantidad, 3);

    int pedido = 0;
    // Order 0 asks for a new one, whose number comes back in pedido.
    ASSERT_TRUE(duplicacion->Segregar(12003, 1, 0, 3, pedido, error)) << qPrintable(error);
    EXPECT_EQ(pedido, 12004);
    const TSqlResult l = Empresa().Execute(
        "SELECT Linea, Destino, Estado, Cantidad, Importe FROM LPEDIDOC WHERE NumeroPedido = 12004");
    ASSERT_EQ(l.rows.size(), 1);
    EXPECT_EQ(l.rows[0][0].toInt(), 1);
    // The destination points back to the planned line the units came from.
    EXPECT_EQ(l.rows[0][1].toString(), "PP:12003/1");
    EXPECT_EQ(l.rows[0][2].toString(), "Pendiente");
    EXPECT_DOUBLE_EQ(l.rows[0][3].toDouble(), 3);
    // The amount belongs to the 3 units segregated: 30 is 10 a unit.
    EXPECT_DOUBLE_EQ(l.rows[0][4].toDouble(), 30);
    // Into an existing order, after its lines; the planned line stays as it was.
    ASSERT_TRUE(duplicacion->Segregar(12003, 1, 99999, 2, pedido, error)) << qPrintable(error);
    EXPECT_EQ(pedido, 99999);
    EXPECT_EQ(Leer("SELECT Destino FROM LPEDIDOC WHERE NumeroPedido = 99999 AND Linea = 1").toString(), "PP:12003/1");
    // Segregating 3 and then 2 units does not lower the planned quantity, which remains 10.
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LPEDIDOC WHERE NumeroPedido = 12003 AND Linea = 1").toDouble(), 10);
    EXPECT_EQ(Leer("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = 12003 AND Linea = 1").toString(), "Previsto");
    EXPECT_FALSE(duplicacion->Segregar(12003, 1, 555, 2, pedido, error));
    EXPECT_EQ(error, "¡No existe el pedido!");
    EXPECT_FALSE(duplicacion->Segregar(12003, 2, 0, 2, pedido, error));
    EXPECT_EQ(error, "¡El Pedido no es Previsto!");
    // The orders are 12003, 99999 and 12004; the two refused calls created none.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDOC"), 3);
}

// ---------------------------------------------------------------------------------------------
// All lines

TEST_P(ImportacionPedidoC, FechaYDestinoDeTodasLasLineas)
{
    PedidoC(3, {"Pendiente", "Pendiente"});
    // Order 4 is there to show that changes to order 3 stay within it.
    PedidoC(4, {"Pendiente"});
    QString error;
    ASSERT_TRUE(duplicacion->CambiarFechaEntrega(3, QDateTime(QDate(2026, 8, 1), QTime(0, 0)), error));
    // The count covers the whole table, so 2 also proves that order 4 was not changed.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE FechaEntrega = ?", {QDateTime(QDate(2026, 8, 1), QTime(0, 0))}), 2);
    ASSERT_TRUE(duplicacion->CambiarFechaEntrega(3, {}, error));
    // A null date is stored as the program's empty date, not as NULL, which this comparison would
    // not match.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3 AND FechaEntrega = ?", {FechaVacia()}), 2);

    // The apostrophe would end a text literal pasted into the SQL, so this checks that the
    // destination reaches the database intact.
    ASSERT_TRUE(duplicacion->CambiarDestino(3, "Obra de O'Neil", error)) << qPrintable(error);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE Destino = ?", {"Obra de O'Neil"}), 2);
    // A destination starting with "OF:" must name an existing work order and sequence; free text
    // such as the one above is taken as it is.
    EXPECT_FALSE(duplicacion->CambiarDestino(3, "OF:999/1", error));
    EXPECT_EQ(error, "¡No existe la Orden de Fabricación ni la Secuencia!");
    EXPECT_FALSE(duplicacion->CambiarDestino(3, QString(51, 'x'), error));
    // Neither the unknown work order nor the 51-character text may replace the earlier destination
    // on either line.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE Destino = ?", {"Obra de O'Neil"}), 2);
    // COALESCE lets NULL and empty text both count as no destination.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 4 AND COALESCE(Destino, '') = ''"), 1);
}

// Tests written with TEST_P run only once they are instantiated; this line does so for the whole
// fixture.
INSTANTIATE_FOR_ENGINES(ImportacionPedidoC);

// The order follow-up's lists on both engines: the order lines a filter selects (delivery-date
// bounds, states, the open upper article bound, lines bought from a supplier) with figures equal
// to the stock module's single-line answers; the manufacturing and work orders whose order list
// names the line, and the open ones of its article; the purchase lines bought for the line's
// operations, orders, units or itself; and the detail lists with what the work parts reported.
#include "SeguimientoPedidosFixture.h"

#include "sales/orders/SeguimientoPedidos.h"

#include <algorithm>

// Adds the object under test, one customer and two articles to the follow-up fixture. Orders,
// lines and purchases are left to each test, so its expected lists depend only on what it writes
// itself.
class SeguimientoListasTest : public SeguimientoPedidosTest
{
protected:
    void SetUp() override
    {
        SeguimientoPedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Built without a data module. The test on analysis groups needs one and creates its own
        // instance.
        seguimiento = std::make_unique<TSeguimientoPedidos>(Empresa());
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('B', 'Artículo B')");
    }
    void TearDown() override
    {
        // Released before the base fixture closes the databases it reads from.
        seguimiento.reset();
        SeguimientoPedidosTest::TearDown();
    }
    // The values of a column, in the list's order, as texts.
    static QStringList Columna(const TListaSeguimiento& l, const QString& campo)
    {
        // Reports the statement's own error text. Without it a failed query would show up only as
        // a list that differs, or would pass where an empty list is expected.
        EXPECT_TRUE(l.Error.isEmpty()) << qPrintable(l.Error);
        QStringList v;
        for (int i = 0; i < l.Filas.size(); ++i)
            v << l.Valor(i, campo).toString();
        return v;
    }
    // Joins two columns as "a/b" and sorts the texts, for tests where the list's own order does
    // not matter. The sort is by text, so "100/10" comes before "100/2".
    static QStringList Claves(const TListaSeguimiento& l, const QString& a, const QString& b)
    {
        EXPECT_TRUE(l.Error.isEmpty()) << qPrintable(l.Error);
        QStringList v;
        for (int i = 0; i < l.Filas.size(); ++i)
            v << l.Valor(i, a).toString() + "/" + l.Valor(i, b).toString();
        std::sort(v.begin(), v.end());
        return v;
    }
    std::unique_ptr<TSeguimientoPedidos> seguimiento;
};

// Six lines of one order: 1 and 2 have no delivery date, 3 and 6 fall in May, 4 in July, and 5 is
// a finished line in May that the default states leave out. The cases show how open bounds treat
// undated lines: they are listed as long as one of the two bounds is empty, and dropped when both
// are given.
TEST_P(SeguimientoListasTest, LineasDelFiltroPorFechaDeEntregaYEstado)
{
    Pedido(1, "Pendiente", {});
    const QDateTime mayo(QDate(2026, 5, 1), QTime(0, 0)), julio(QDate(2026, 7, 1), QTime(0, 0));
    LineaPedido(1, 1, "Pendiente");
    LineaPedido(1, 2, "Pendiente", 1, FechaVacia());
    LineaPedido(1, 3, "Pendiente", 1, mayo);
    LineaPedido(1, 4, "Pendiente", 1, julio);
    LineaPedido(1, 5, "Terminado", 1, mayo);
    LineaPedido(1, 6, "Pendiente", 1, mayo);
    // There is no WHERE, so the six lines share one customer and one order date. Sorting by
    // customer then leaves them in line order, which the joined texts below rely on.
    Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Fecha = ?", {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    // This code sorts after "M" and starts with a letter outside ASCII. The line must be listed
    // under the default upper article bound and drop out when the bound is "M".
    Ejecutar("UPDATE LPEDIDO SET CodigoArticulo = 'ÑANDU' WHERE Linea = 6");
    const QDate junio(2026, 6, 1), abril(2026, 4, 1), finJunio(2026, 6, 30);
    // A default QDate is null and stands for an open bound; `lineas` holds the expected line
    // numbers in list order.
    struct TCaso {
        QDate desde, hasta;
        QString lineas;
    };
    for (const TCaso& c : {TCaso{{}, {}, "1,2"}, TCaso{{}, junio, "1,2,3,6"}, TCaso{junio, {}, "1,2,4"},
                           TCaso{abril, finJunio, "3,6"}, TCaso{{}, QDate(9940, 12, 31), "1,2,3,4,6"}}) {
        TFiltroSeguimientoPedidos f;
        f.DesdeFEntrega = c.desde;
        f.HastaFEntrega = c.hasta;
        f.Orden = TOrdenSeguimiento::PorCliente;
        EXPECT_EQ(Columna(seguimiento->LineasPedido(f), "Linea").join(','), c.lineas)
            << qPrintable(c.desde.toString() + ".." + c.hasta.toString());
    }
    TFiltroSeguimientoPedidos f;
    f.Pendientes = false;
    f.Terminados = true;
    EXPECT_EQ(Columna(seguimiento->LineasPedido(f), "Linea"), QStringList({"5"}));
    // An upper article bound that is not all "z" bounds.
    f = {};
    f.HastaArticulo = "M";
    EXPECT_EQ(Columna(seguimiento->LineasPedido(f), "Linea"), QStringList({"1", "2", "3", "4"}));
    f = {};
    // With its default state switched off the filter has no state to select, which must give an
    // empty list and not an unrestricted one.
    f.Pendientes = false;
    EXPECT_TRUE(seguimiento->LineasPedido(f).Filas.isEmpty());
}

TEST_P(SeguimientoListasTest, GruposDeAnalisisDelArticuloYDelCliente)
{
    // Tells which category classifies articles and which customers; the filter's FAM and ZONA rows
    // are matched through it. It is set before the follow-up object that receives the module is
    // created.
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM\r\nCliente=ZONA"); };
    Tabla("GRANTAB");
    Tabla("GRANALIS");
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', 'F1', 'Uno'), "
             "('FAM', 'F2', 'Dos'), ('ZONA', 'Z1', 'Norte')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A', 'F1'), "
             "('ARTICULO', 'B', 'F2'), ('CLIENTE', '1', 'Z1')");
    Pedido(1, "Pendiente", {"Pendiente", "Pendiente"});
    Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Fecha = ?", {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    Ejecutar("UPDATE LPEDIDO SET CodigoArticulo = 'B' WHERE Linea = 2");
    TSeguimientoPedidos conGrupos(Empresa(), modulo.get());
    TFiltroSeguimientoPedidos f;
    f.HastaFEntrega = {};
    f.GruposAnalisis = "FAM|F2|F3\r\nZONA|Z1|Z1";
    EXPECT_EQ(Columna(conGrupos.LineasPedido(f), "Linea"), QStringList({"2"}));
    // Customer 1 is in Z1, outside Z2 to Z3, so neither line passes. Going through Columna also
    // checks that the list is empty without an error.
    f.GruposAnalisis = "ZONA|Z2|Z3";
    EXPECT_TRUE(Columna(conGrupos.LineasPedido(f), "Linea").isEmpty());
}

// Checks the list's figures against the stock module's single-line answers, so a change in how
// either side works out shipped or pending amounts shows up here.
TEST_P(SeguimientoListasTest, CifrasYEstadoExtendidoDeLasLineas)
{
    Pedido(1, "Pendiente", {"Pendiente", "Pendiente", "Terminado"});
    Ejecutar("UPDATE PEDIDO SET CodigoMoneda = 1, Cambio = 1");
    Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Fecha = ?, Cantidad = 10, Precio = 3.35, Dto1 = 10, Dto2 = 5",
             {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    Albaran(1);
    Envio(1, 1, 1, 1, 4);
    Envio(1, 2, 1, 3, 2);
    LineaCompra(9, 1, "A", "PC:1/2");
    LineaCompra(9, 2, "A", "PC:1/22");
    TFiltroSeguimientoPedidos f;
    f.Terminados = true;
    f.Orden = TOrdenSeguimiento::PorFechaEntrega;
    const TListaSeguimiento l = seguimiento->LineasPedido(f);
    // Fatal, because the loop below reads three rows by index.
    ASSERT_EQ(Columna(l, "Linea"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Columna(l, "EstadoExtendido"), QStringList({"Pendiente", "Cursado a Proveedor", "Terminado"}));
    EXPECT_EQ(Columna(l, "NombreCliente"), QStringList({"Uno", "Uno", "Uno"}));
    for (int i = 0; i < 3; ++i) {
        const int linea = l.Valor(i, "Linea").toInt();
        EXPECT_DOUBLE_EQ(l.Valor(i, "CantidadEnviada").toDouble(), almacen->CantidadEnviadaPedido(1, linea));
        EXPECT_DOUBLE_EQ(l.Valor(i, "CantidadPendiente").toDouble(), almacen->CantidadPteEnviarPedido(1, linea));
        EXPECT_DOUBLE_EQ(l.Valor(i, "ImportePendiente").toDouble(),
                         almacen->ImportePteEnviarPedido(1, linea).ADouble());
    }
    // 6 × 3.35 = 20.10, less 10 % is 18.09, less 5 % is 17.1855: rounded after each discount.
    EXPECT_DOUBLE_EQ(l.Valor(0, "ImportePendiente").toDouble(), 17.19);
}

// Orders 2 and 3 hold keys that merely contain the text "12/3" ("112/3" and "12/30"), so a plain
// substring search would link them wrongly. Linked orders are listed whatever their state, so
// closed order 4 appears; the second list holds the open orders of the article that do not name
// the line.
TEST_P(SeguimientoListasTest, OrdenesEnlazadasALaLineaYAbiertasDelArticulo)
{
    OrdenFabricacion(1, "A", "5/1,12/3,7/2");
    OrdenFabricacion(2, "A", "112/3");
    OrdenFabricacion(3, "A", "12/30");
    OrdenFabricacion(4, "A", "12/3", 1, "Cerrada");
    OrdenFabricacion(5, "A", "");
    OrdenFabricacion(6, "B", "5/1");
    // Written without the helper so that NumeroPedido is left out, where order 5 has an empty
    // text. In SQL a negated comparison with NULL is not true, so such an order is easily lost
    // from the "does not name the line" list.
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, CodigoCliente, Situacion) VALUES (7, 'A', 0, 'Abierta')");
    EXPECT_EQ(Columna(seguimiento->OrdenesFabricacion(12, 3), "Numero"), QStringList({"1", "4"}));
    EXPECT_EQ(Columna(seguimiento->OrdenesFabricacion(12, 3), "DescripcionArticulo"),
              QStringList({"Artículo A", "Artículo A"}));
    // Order 1 is missing because it names the line, 4 because it is closed and 6 because it makes
    // article B.
    EXPECT_EQ(Columna(seguimiento->OrdenesFabricacionAbiertas(12, 3, "A"), "Numero"),
              QStringList({"2", "3", "5", "7"}));
    // With -1 for both order and line the list must be empty, even though orders without an order
    // list exist.
    EXPECT_TRUE(seguimiento->OrdenesFabricacion(-1, -1).Filas.isEmpty());
    OrdenTrabajo(10, "A", "5/1,12/3,7/2");
    OrdenTrabajo(11, "A", "112/3");
    OrdenTrabajo(12, "B", "12/3");
    // Work order 12 is for article B and still linked: the order list decides, not the article.
    EXPECT_EQ(Columna(seguimiento->OrdenesTrabajo(12, 3), "NumeroOrden"), QStringList({"10", "12"}));
    EXPECT_EQ(Columna(seguimiento->OrdenesTrabajoAbiertas(12, 3, "A"), "NumeroOrden"), QStringList({"11"}));
}

TEST_P(SeguimientoListasTest, LineasDeCompraDeSusOperacionesOrdenesUnidadesYDeLaLinea)
{
    OrdenFabricacion(1, "A", "5/1,12/3,7/2");
    OrdenFabricacion(2, "A", "112/3");
    Operacion(1, 10, "A", 1, "P1");
    Operacion(1, 20, "PIEZA", 2, "P1");
    Operacion(2, 10, "A", 1, "P1");
    OrdenTrabajo(10, "A", "12/3");
    OrdenTrabajo(11, "A", "112/3");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad) VALUES (10, 'C1')");
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad) VALUES (10, 'E1')");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoMoneda, Cambio) VALUES (100, 1, 1)");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Proveedor Siete')");
    LineaCompra(100, 1, "OF:1/20", "");
    LineaCompra(100, 2, "X", "OF:1/10");
    LineaCompra(100, 3, "X", "OT:10");
    LineaCompra(100, 4, "X", "UC:10/C1");
    LineaCompra(100, 5, "X", "UE:10/E1");
    LineaCompra(100, 6, "X", "PC:12/3");
    LineaCompra(100, 7, "X", "OF:2/10");
    LineaCompra(100, 8, "X", "PC:112/3");
    LineaCompra(100, 9, "X", "OT:11");
    LineaCompra(100, 10, "X", "UC:10/C9");
    LineaCompra(100, 11, "OF:2/10", "");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, LineaPedido) "
             "VALUES (1, 1, 'X', 2, 100, 1)");
    const TListaSeguimiento l = seguimiento->LineasPedidoCompra(12, 3);
    EXPECT_EQ(Claves(l, "NumeroPedido", "Linea"),
              QStringList({"100/1", "100/2", "100/3", "100/4", "100/5", "100/6"}));
    EXPECT_EQ(Columna(l, "NombreProveedor").first(), "Proveedor Siete");
    for (int i = 0; i < l.Filas.size(); ++i) {
        const int linea = l.Valor(i, "Linea").toInt();
        EXPECT_DOUBLE_EQ(l.Valor(i, "CantidadRecibida").toDouble(), almacen->CantidadRecibidaPedido(100, linea));
        EXPECT_DOUBLE_EQ(l.Valor(i, "CantidadPendiente").toDouble(), almacen->CantidadPteRecibirPedido(100, linea));
        EXPECT_DOUBLE_EQ(l.Valor(i, "ImportePendiente").toDouble(),
                         almacen->ImportePteRecibirPedido(100, linea).ADouble());
        // The component of the operation an article code names.
        EXPECT_EQ(l.Valor(i, "CodigoArticulo2").toString(), linea == 1 ? "PIEZA" : "X");
    }
}

// Gives one order 600 operations and buys for operations near both ends, so lines found through
// separate reads have to be merged, sorted and listed once.
TEST_P(SeguimientoListasTest, UnaOrdenDeMuchasOperacionesSeLeeEnVariasPartes)
{
    OrdenFabricacion(1, "A", "12/3");
    QStringList valores;
    // QString::arg replaces each occurrence of the lowest marker, so one call fills both the
    // sequence and the operation number: s = 7 gives (1, 7, 'A', 7).
    for (int s = 1; s <= 600; ++s)
        valores << QStringLiteral("(1, %1, 'A', %1)").arg(s);
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion) VALUES " +
             valores.join(','));
    // Written from the highest order number down, so the expected order cannot come from the order
    // of insertion.
    LineaCompra(300, 1, "X", "OF:1/600");
    LineaCompra(200, 1, "X", "PC:12/3");
    LineaCompra(100, 1, "OF:1/2", "");
    // The order has no operation 601, so this line must not appear.
    LineaCompra(100, 2, "X", "OF:1/601");
    Ejecutar("UPDATE LPEDIDOC SET FechaEntrega = ? WHERE NumeroPedido = 300",
             {QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    const TListaSeguimiento l = seguimiento->LineasPedidoCompra(12, 3);
    // Undated lines first, then by order and line; each line once.
    EXPECT_EQ(Columna(l, "NumeroPedido"), QStringList({"100", "200", "300"}));
}

TEST_P(SeguimientoListasTest, OperacionesYUnidadesConLoQueInformaronLosPartes)
{
    Proceso("P1", "SOL", "Soldadura");
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
    OrdenFabricacion(1, "A", "12/3");
    Operacion(1, 10, "A", 1, "P1");
    Operacion(1, 20, "A", 2, "P1");
    // Two parts on one operation: the quantities add up (3 + 4 = 7), but the degree of progress
    // does not; it is "2", as on the second part.
    Parte(1, 1, 10, "1", 3);
    Parte(2, 1, 10, "2", 4);
    const TListaSeguimiento o = seguimiento->OperacionesOrden(1);
    EXPECT_EQ(Columna(o, "NumeroSecuencia"), QStringList({"10", "20"}));
    // Operation 20 has no parts and is still listed, with an empty degree.
    EXPECT_EQ(Columna(o, "GradoAvance"), QStringList({"2", ""}));
    EXPECT_DOUBLE_EQ(o.Valor(0, "CantidadRealizada").toDouble(), 7);
    EXPECT_EQ(Columna(o, "DescripcionProceso"), QStringList({"Soldadura", "Soldadura"}));
    OrdenTrabajo(10, "A", "12/3");
    Unidad(10, "U1", "OP", "P1");
    ParteUnidad(1, 10, "U1", "3");
    const TListaSeguimiento u = seguimiento->UnidadesOrdenTrab(10);
    EXPECT_EQ(Columna(u, "GradoAvance"), QStringList({"3"}));
    EXPECT_DOUBLE_EQ(u.Valor(0, "CantidadRealizada").toDouble(), 2);
    EXPECT_EQ(Columna(u, "DescripcionOperacion"), QStringList({"Operación"}));
}

// TEST_P cases only run for the parameters they are instantiated with, so this line is what gives
// the tests above their engines.
INSTANTIATE_FOR_ENGINES(SeguimientoListasTest);

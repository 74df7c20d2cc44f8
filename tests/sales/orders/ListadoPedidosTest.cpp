// What the customer order listing and the follow-up by article read, on both engines: the order
// of each classification with the names by join, repeated demand of forecast lines left out of
// the totals, the situations, the delivery-date cases, the valuations (rate 0 and inverted
// rates), the forwarder of the order, and, by article, late quantities, the last delivery note
// of the article to the customer, the forecast rule of whole orders and the groups by version.
#include "PedidosFixture.h"

#include "sales/orders/ListadoPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

// Builds small order books in a test database and checks the rows that LineasListadoPedidos and
// LineasSeguimientoArticulo return for them. A test inserts a header with Cabecera, then its lines
// with Linea, adds delivery notes where shipped quantities matter, and runs Listado or
// Seguimiento. Both wrappers pass the fixture's modulo and almacen to the function under test.
// Claves then reduces the rows to "order/line" keys, so one comparison checks both which lines
// came back and their order.
class ListadoPedidosTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that method, so it has to be
        // tested here before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        // The tables must exist before the inserts below.
        for (const char* t : {"TRANSPRT", "RESPCTA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente Uno'), (2, 'Agente Dos')");
        Ejecutar("INSERT INTO RESPCTA (Codigo, Nombre) VALUES (7, 'Responsable Siete')");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Camiones')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('B', 'Artículo B')");
        // Takes the open session's Database, so it can only be built once the base SetUp has
        // succeeded.
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        // Released before the base class tears down, because it was built on the session's
        // Database. After a skipped SetUp the pointer is still null and reset does nothing.
        almacen.reset();
        PedidosTest::TearDown();
    }
    // Passing QVariant() as agent or account manager stores NULL, which is how a test gets an
    // order without one. SuPedido is derived from the number, so order 10 carries "SP-10".
    void Cabecera(int numero, int cliente, const QVariant& agente = 1, const QVariant& responsable = 7, double cambio = 1)
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                 "CodigoMoneda, Cambio, SuPedido, Estado) VALUES (?, '2026-03-01', ?, ?, ?, 1, ?, ?, 'Pendiente')",
                 {numero, cliente, agente, responsable, cambio, QString("SP-%1").arg(numero)});
    }
    // Cabecera must run first for the same order: the line copies its customer from PEDIDO through
    // the subquery, and without a header that would be NULL. The amount is stored as given, not
    // calculated, so a test that checks valuations has to pass one that agrees with quantity,
    // price and discount. QVariant() as delivery date stores NULL.
    void Linea(int numero, int linea, const QString& articulo, const QString& estado = "Pendiente",
               const QVariant& entrega = "2026-03-10", double cantidad = 1, double precio = 0, double dto = 0,
               double importe = 0, const QString& version = {})
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Dto1, Importe, Estado, FechaEntrega, Version) VALUES (?, ?, '2026-03-01', "
                 "(SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = ?), ?, 'Desc', ?, ?, ?, ?, ?, ?, ?)",
                 {numero, linea, numero, articulo, cantidad, precio, dto, importe, estado, entrega, version});
    }
    // Ranges wide enough for all the 2026 test data. The start of the delivery range stays unset
    // on purpose, since setting it would drop the lines without a delivery date.
    ParametrosListadoPedidos Opciones(const QString& clasificacion = "PorRegistro")
    {
        ParametrosListadoPedidos p;
        p.DesdeFechaRegistro = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.HastaFechaRegistro = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        p.HastaFechaEntrega = p.HastaFechaRegistro;
        // Thirty z's sort after the article codes used here, so the upper limit excludes none of
        // them.
        p.HastaArticulo = QString(30, 'z');
        p.Clasificacion = clasificacion;
        return p;
    }
    // The error check is an EXPECT, so a failed listing is reported and the rows still go back to
    // the caller. Tests that index into them assert the size or the keys first.
    QVector<TLineaListadoPedido> Listado(const ParametrosListadoPedidos& p)
    {
        QString error;
        const auto l = LineasListadoPedidos(Empresa(), p, modulo.get(), almacen.get(), error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return l;
    }
    // A template because the two listings return different row types; it needs just NumeroRegistro
    // and Linea from them.
    template <class T> static QStringList Claves(const QVector<T>& lineas)
    {
        QStringList c;
        for (const auto& l : lineas)
            c << QString("%1/%2").arg(l.NumeroRegistro).arg(l.Linea);
        return c;
    }
    // The fixed date of 1 June 2026 keeps the late quantities independent of the day the tests
    // run: due dates in 2020 fall before it and those in 2999 after it.
    QVector<TLineaSeguimientoArticulo> Seguimiento(const ParametrosSeguimientoArticulo& p)
    {
        QString error;
        const auto l = LineasSeguimientoArticulo(Empresa(), p, modulo.get(), almacen.get(), QDate(2026, 6, 1), error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return l;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ListadoPedidosTest, CadaClasificacionOrdenaSusLineasConLosNombres)
{
    Cabecera(10, 2, 1, 7);
    Linea(10, 1, "B", "Pendiente", "2026-03-05");
    Linea(10, 2, "A", "Pendiente", "2026-03-01");
    Cabecera(11, 1, 2, QVariant());
    Linea(11, 1, "A", "Pendiente", "2026-03-03");
    Cabecera(12, 1, QVariant(), QVariant());
    Linea(12, 1, "B", "Pendiente", QVariant());
    // The expected keys also pin the order within a group. By article, A gives 10/2 (1 March) and
    // 11/1 (3 March), then B gives 12/1, which has no date, before 10/1 (5 March), although 10 is
    // the lower order number.
    const struct
    {
        const char* clasificacion;
        QStringList claves;
    } casos[] = {
        {"PorRegistro", {"10/1", "10/2", "11/1", "12/1"}},
        {"PorCliente", {"11/1", "12/1", "10/1", "10/2"}},
        // Orders without agent or account manager come first, under an empty code.
        {"PorAgente", {"12/1", "10/1", "10/2", "11/1"}},
        {"PorResponsableCuenta", {"11/1", "12/1", "10/1", "10/2"}},
        {"PorArticulo", {"10/2", "11/1", "12/1", "10/1"}},
        {"PorFechaEntrega", {"12/1", "10/2", "11/1", "10/1"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clasificacion);
        EXPECT_EQ(Claves(Listado(Opciones(c.clasificacion))), c.claves);
    }
    const auto lineas = Listado(Opciones());
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0].NombreCliente, "Dos");
    EXPECT_EQ(lineas[0].NombreAgente, "Agente Uno");
    EXPECT_EQ(lineas[0].NombreResponsable, "Responsable Siete");
    EXPECT_EQ(lineas[0].SuPedido, "SP-10");
    EXPECT_EQ(lineas[0].DescripcionArticulo, "Artículo B");
    // Row 3 is 12/1, stored with a NULL delivery date, which must arrive as an invalid date.
    EXPECT_FALSE(lineas[3].FechaEntrega.isValid());
    // A range of agents leaves out the orders without one.
    auto p = Opciones();
    p.DesdeCodigoAgente = 2;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"11/1"}));
}

TEST_P(ListadoPedidosTest, LineaFirmeTrasUnaPrevistaNoSumaConPrevistosElegidos)
{
    Cabecera(20, 1);
    Linea(20, 1, "A", "Previsto", "2026-03-10", 5);
    Linea(20, 2, "A", "Pendiente", "2026-03-10", 5);
    Linea(20, 3, "B", "Pendiente", "2026-03-10", 2);
    auto lineas = Listado(Opciones());
    ASSERT_EQ(Claves(lineas), QStringList({"20/1", "20/2", "20/3"}));
    EXPECT_EQ(QList<bool>({lineas[0].SumaEnTotales, lineas[1].SumaEnTotales, lineas[2].SumaEnTotales}),
              QList<bool>({true, false, true}));
    auto p = Opciones();
    p.Previstos = false;
    lineas = Listado(p);
    ASSERT_EQ(Claves(lineas), QStringList({"20/2", "20/3"}));
    EXPECT_TRUE(lineas[0].SumaEnTotales);
}

TEST_P(ListadoPedidosTest, SituacionesElegidasYNingunaListaTodas)
{
    Cabecera(30, 1);
    const QStringList estados{"Previsto", "Pendiente", "Terminado", "Anulado"};
    for (int i = 0; i < estados.size(); ++i)
        Linea(30, i + 1, "A", estados[i]);
    auto p = Opciones();
    EXPECT_EQ(Claves(Listado(p)), QStringList({"30/1", "30/2"}));
    p.Previstos = p.Pendientes = false;
    p.Anulados = true;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"30/4"}));
    p.Anulados = false;
    EXPECT_EQ(Claves(Listado(p)), QStringList({"30/1", "30/2", "30/3", "30/4"}));
}

// NULL and 1899-12-30, the zero day of Delphi dates, both count as no delivery date. Such lines
// appear whenever the start is empty, and are the only ones when the end is empty too. A start
// date excludes them, so January to March gives just 40/3.
TEST_P(ListadoPedidosTest, CasosDeFechaDeEntrega)
{
    Cabecera(40, 1);
    Linea(40, 1, "A", "Pendiente", QVariant());
    Linea(40, 2, "A", "Pendiente", "1899-12-30");
    Linea(40, 3, "A", "Pendiente", "2026-02-01");
    Linea(40, 4, "A", "Pendiente", "2026-05-01");
    const QDateTime marzo(QDate(2026, 3, 1), QTime(0, 0)), enero(QDate(2026, 1, 1), QTime(0, 0));
    const struct
    {
        QDateTime desde, hasta;
        QStringList claves;
    } casos[] = {
        {{}, {}, {"40/1", "40/2"}},
        {{}, marzo, {"40/1", "40/2", "40/3"}},
        {marzo, {}, {"40/4"}},
        {enero, marzo, {"40/3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.desde.toString() + " - " + c.hasta.toString()));
        auto p = Opciones();
        p.DesdeFechaEntrega = c.desde;
        p.HastaFechaEntrega = c.hasta;
        EXPECT_EQ(Claves(Listado(p)), c.claves);
    }
}

TEST_P(ListadoPedidosTest, ValoracionesConCambioCeroEInvertido)
{
    // 4 at 10 less 5 %, 1 shipped: 3 pending worth 28.50 in the order's currency.
    Cabecera(50, 1, 1, 7, 2);
    Linea(50, 1, "A", "Pendiente", "2026-03-10", 4, 10, 5, 38);
    Cabecera(51, 1, 1, 7, 0);
    Linea(51, 1, "A", "Pendiente", "2026-03-10", 4, 10, 5, 38);
    Albaran(900);
    Envio(900, 1, 50, 1, 1);
    Envio(900, 2, 51, 1, 1);
    // With a rate of 2, the price of 10 becomes 20 when multiplied and 5 when inverted, and the
    // pending 28.50 becomes 57 or 14.25. The discount is a percentage and stays at 5.
    const struct
    {
        const char* valoracion;
        bool invertido;
        QVariantList pedido50, pedido51; // price, discount, amount, pending amount
    } casos[] = {
        {"SinValorar", false, {QVariant(), QVariant(), QVariant(), QVariant()}, {QVariant(), QVariant(), QVariant(), QVariant()}},
        {"EnMonedaOriginal", false, {10.0, 5.0, 38.0, 28.5}, {10.0, 5.0, 38.0, 28.5}},
        // A rate of 0 leaves price and amount empty; the pending amount counts it as 1.
        {"EnMonedaBase", false, {20.0, 5.0, 76.0, 57.0}, {QVariant(), 5.0, QVariant(), 28.5}},
        {"EnMonedaBase", true, {5.0, 5.0, 19.0, 14.25}, {QVariant(), 5.0, QVariant(), 28.5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valoracion) + (c.invertido ? " invertido" : ""));
        // Written on every pass, so that one case's setting does not carry over into the next.
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {c.invertido ? "SI" : "NO"});
        auto p = Opciones();
        p.Valoracion = c.valoracion;
        const auto lineas = Listado(p);
        ASSERT_EQ(lineas.size(), 2);
        // Relies on the default order by register number: row 0 is order 50 and row 1 is order 51.
        for (int i = 0; i < 2; ++i) {
            const auto& l = lineas[i];
            EXPECT_EQ(QVariantList({l.PrecioLinea, l.DtoLinea, l.ImporteLinea, l.ImportePendiente}),
                      i == 0 ? c.pedido50 : c.pedido51)
                << i;
            EXPECT_DOUBLE_EQ(l.CantidadEnviada, 1);
            EXPECT_DOUBLE_EQ(l.CantidadPendiente, 3);
        }
    }
}

TEST_P(ListadoPedidosTest, TransporteYReexpedidorDelPedido)
{
    Cabecera(60, 1);
    // There is no WHERE, so this changes every order in the table; here 60 is the only one
    // inserted.
    Ejecutar("UPDATE PEDIDO SET CodigoTransporte = 3, CodigoReexpedidor = 3, Reexpedidor = 'Reexpediciones SA'");
    Linea(60, 1, "A");
    const auto lineas = Listado(Opciones());
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].CodigoTransporte.toInt(), 3);
    EXPECT_EQ(lineas[0].NombreTransporte, "Camiones");
    EXPECT_EQ(lineas[0].CodigoReexpedidor.toInt(), 3);
    // The forwarder's name is the text kept in the order. Code 3 would give "Camiones" in
    // TRANSPRT, as it does for the carrier above.
    EXPECT_EQ(lineas[0].Reexpedidor, "Reexpediciones SA");
}

TEST_P(ListadoPedidosTest, SeguimientoAtrasoYUltimoAlbaran)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (1, 'A', 'SU-A')");
    Cabecera(70, 1);
    Linea(70, 1, "A", "Pendiente", "2020-01-01", 10);
    Linea(70, 2, "A", "Pendiente", "2999-01-01", 5);
    Cabecera(71, 1);
    Linea(71, 1, "A", "Pendiente", "2020-01-02", 3);
    Cabecera(72, 2);
    Linea(72, 1, "A", "Pendiente", "2020-01-03", 4);
    Albaran(100, 1, "2024-01-10");
    Envio(100, 1, 70, 1, 4);
    Albaran(101, 1, "2024-02-01");
    Envio(101, 1, 70, 2, 2);
    // The customer's latest note of the article, from another order.
    Albaran(102, 1, "2024-02-01");
    Envio(102, 1, 0, 0, 7);
    Envio(102, 2, 0, 0, 1);
    ParametrosSeguimientoArticulo p;
    p.HastaArticulo = QString(30, 'z');
    // Far enough ahead to include the line due in 2999.
    p.HastaFechaEntrega = QDateTime(QDate(3000, 1, 1), QTime(0, 0));
    const auto lineas = Seguimiento(p);
    ASSERT_EQ(Claves(lineas), QStringList({"70/1", "71/1", "72/1", "70/2"}));
    // Late by what is pending; served ahead by what was shipped.
    EXPECT_DOUBLE_EQ(lineas[0].CantidadAtraso, 6);
    EXPECT_DOUBLE_EQ(lineas[3].CantidadAtraso, -2);
    EXPECT_EQ(lineas[0].UltimoAlbaran, 100);
    EXPECT_DOUBLE_EQ(lineas[0].CantidadUltimoAlbaran, 4);
    EXPECT_EQ(lineas[3].UltimoAlbaran, 101);
    EXPECT_EQ(lineas[1].UltimoAlbaran, 102);
    EXPECT_EQ(lineas[1].FechaUltimoAlbaran.date(), QDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(lineas[1].CantidadUltimoAlbaran, 8);
    EXPECT_EQ(lineas[2].UltimoAlbaran, 0);
    EXPECT_EQ(lineas[0].SuPedido, "SP-70");
    EXPECT_EQ(lineas[0].NombreCliente, "Uno");
    EXPECT_EQ(lineas[0].CodigoAlternativo, "SU-A");
    EXPECT_EQ(lineas[2].CodigoAlternativo, "");
}

// Pending lines are listed with no option set. The totals rule differs from the order listing: in
// order 81, which also has firm lines, it is the forecast 81/1 that is left out of the sum and the
// firm 81/2 that counts. Order 80 is forecast as a whole, so 80/1 does count.
TEST_P(ListadoPedidosTest, SeguimientoPendientesSiempreYPrevistosDePedidoEntero)
{
    Cabecera(80, 1);
    Linea(80, 1, "A", "Previsto", "2026-03-01");
    Cabecera(81, 1);
    Linea(81, 1, "A", "Previsto", "2026-03-02");
    Linea(81, 2, "A", "Pendiente", "2026-03-03");
    Linea(81, 3, "A", "Terminado", "2026-03-04");
    ParametrosSeguimientoArticulo p;
    p.HastaArticulo = QString(30, 'z');
    p.HastaFechaEntrega = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    EXPECT_EQ(Claves(Seguimiento(p)), QStringList({"81/2"}));
    p.ListarPrevistos = true;
    const auto lineas = Seguimiento(p);
    ASSERT_EQ(Claves(lineas), QStringList({"80/1", "81/1", "81/2"}));
    EXPECT_TRUE(lineas[0].SumaEnTotales);
    EXPECT_FALSE(lineas[1].SumaEnTotales);
    EXPECT_TRUE(lineas[2].SumaEnTotales);
    p.ListarTerminados = true;
    EXPECT_EQ(Seguimiento(p).size(), 4);
}

// Without version control the lines follow their delivery dates. With it the version comes first,
// so V1 (90/2) precedes the two V2 lines, which keep their date order.
TEST_P(ListadoPedidosTest, SeguimientoAgrupaPorVersionConControlDeVersiones)
{
    Cabecera(90, 1);
    Linea(90, 1, "A", "Pendiente", "2026-03-01", 1, 0, 0, 0, "V2");
    Linea(90, 2, "A", "Pendiente", "2026-03-02", 1, 0, 0, 0, "V1");
    Linea(90, 3, "A", "Pendiente", "2026-03-03", 1, 0, 0, 0, "V2");
    ParametrosSeguimientoArticulo p;
    p.HastaArticulo = QString(30, 'z');
    p.HastaFechaEntrega = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    EXPECT_EQ(Claves(Seguimiento(p)), QStringList({"90/1", "90/2", "90/3"}));
    Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI'");
    // almacen was created in SetUp, before the update, so it is told to reload its parameters
    // before the second listing.
    almacen->RefrescarParametros();
    EXPECT_EQ(Claves(Seguimiento(p)), QStringList({"90/2", "90/1", "90/3"}));
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so the tests above
// depend on this line.
INSTANTIATE_FOR_ENGINES(ListadoPedidosTest);

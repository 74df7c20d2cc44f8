// The quote follow-up's lists on both engines: the quote lines a filter selects (states, an
// empty lower request date, "Por Cliente" ties broken by quote and line), and what came of one
// quote line: its order lines with their figures (a planned line wholly pending), the
// manufacturing orders of those order lines, the purchase lines of their operations with the
// component an "OF:" article code names, and the delivery-note lines that shipped them; the
// whole planned and real times of a manufacturing order's operations.
#include "sales/orders/SeguimientoPedidosFixture.h"

#include "sales/quotes/SeguimientoOfertas.h"

class SeguimientoOfertasTest : public SeguimientoPedidosTest
{
protected:
    void SetUp() override
    {
        SeguimientoPedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seguimiento = std::make_unique<TSeguimientoOfertas>(Empresa());
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('C', 'Componente C')");
    }
    void TearDown() override
    {
        seguimiento.reset();
        SeguimientoPedidosTest::TearDown();
    }
    void LineaOferta(int oferta, int linea, int cliente, const QString& estado, const QVariant& solicitud)
    {
        if (Leer("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = ?", {oferta}).toInt() == 0)
            Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, Nombre) VALUES (?, ?, ?)",
                     {oferta, cliente, QStringLiteral("Cliente %1").arg(cliente)});
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Estado, FechaOferta,"
                 " FechaSolicitud, Cantidad) VALUES (?, ?, ?, 'A', ?, ?, ?, 5)",
                 {oferta, linea, cliente, estado, QDateTime(QDate(2026, 2, 1), QTime(0, 0)), solicitud});
    }
    static QStringList Claves(const TListaSeguimiento& l, const QString& a, const QString& b)
    {
        EXPECT_TRUE(l.Error.isEmpty()) << qPrintable(l.Error);
        QStringList v;
        for (int i = 0; i < l.Filas.size(); ++i)
            v << l.Valor(i, a).toString() + "/" + l.Valor(i, b).toString();
        return v;
    }
    std::unique_ptr<TSeguimientoOfertas> seguimiento;
};

TEST_P(SeguimientoOfertasTest, LineasDelFiltro)
{
    const QDateTime marzo(QDate(2026, 3, 1), QTime(0, 0));
    LineaOferta(20, 2, 1, "Solicitada", marzo);
    LineaOferta(20, 1, 1, "Ofertada", QVariant());
    LineaOferta(10, 1, 1, "Aceptada", marzo);
    LineaOferta(10, 2, 1, "Ofertada", marzo);
    LineaOferta(30, 1, 2, "Ofertada", marzo);
    struct TCaso {
        QDate desdeSolicitud;
        bool aceptadas;
        int hastaCliente;
        QString lineas;
    };
    // "Por Cliente": one customer's lines by quote and line on both engines; an empty lower
    // request date lets lines without one through.
    for (const TCaso& c : {TCaso{QDate(1990, 1, 1), false, 999999999, "10/2,20/2,30/1"},
                           TCaso{QDate(), false, 999999999, "10/2,20/1,20/2,30/1"},
                           TCaso{QDate(1990, 1, 1), true, 1, "10/1,10/2,20/2"}}) {
        TFiltroSeguimientoOfertas f;
        f.DesdeFSolicitud = c.desdeSolicitud;
        f.Aceptadas = c.aceptadas;
        f.HastaCliente = c.hastaCliente;
        EXPECT_EQ(Claves(seguimiento->LineasOferta(f), "NumeroOferta", "Linea").join(','), c.lineas);
    }
    TFiltroSeguimientoOfertas ninguno;
    ninguno.Solicitadas = ninguno.Ofertadas = false;
    EXPECT_TRUE(seguimiento->LineasOferta(ninguno).Filas.isEmpty());
    TFiltroSeguimientoOfertas porNumero;
    porNumero.Orden = TOrdenSeguimientoOfertas::PorNumeroOferta;
    porNumero.DesdeOferta = porNumero.HastaOferta = 30;
    const TListaSeguimiento l = seguimiento->LineasOferta(porNumero);
    EXPECT_EQ(Claves(l, "NumeroOferta", "Linea"), QStringList({"30/1"}));
    EXPECT_EQ(l.Valor(0, "NombreCliente").toString(), "Cliente 2");
}

TEST_P(SeguimientoOfertasTest, LoQueSalioDeUnaLinea)
{
    LineaOferta(10, 1, 1, "Aceptada", QVariant());
    Pedido(1, "Pendiente", {"Previsto", "Pendiente", "Pendiente"});
    Pedido(2, "Pendiente", {"Pendiente"});
    Ejecutar("UPDATE PEDIDO SET CodigoMoneda = 1, Cambio = 1");
    Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Cantidad = 10, Precio = 2, NumeroOferta = 10, LineaOferta = 1"
             " WHERE NumeroRegistro = 1 AND Linea IN (1, 2)");
    Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 10, LineaOferta = 2 WHERE NumeroRegistro = 1 AND Linea = 3");
    LineaCompra(9, 1, "A", "PC:1/2");
    const TListaSeguimiento pedidos = seguimiento->LineasPedido(10, 1);
    ASSERT_EQ(Claves(pedidos, "NumeroRegistro", "Linea"), QStringList({"1/1", "1/2"}));
    // A planned line: its whole quantity pending, nothing sent.
    EXPECT_DOUBLE_EQ(pedidos.Valor(0, "CantidadPendiente").toDouble(), 10);
    EXPECT_DOUBLE_EQ(pedidos.Valor(0, "CantidadEnviada").toDouble(), 0);
    EXPECT_EQ(pedidos.Valor(1, "EstadoExtendido").toString(), "Cursado a Proveedor");

    // Order 12 serves 1/2 (among others); 112 serves 11/2, which is not one of them.
    OrdenFabricacion(12, "A", "5/1,1/2");
    OrdenFabricacion(112, "A", "11/2");
    Operacion(12, 3, "C", 10, "P1", "Externa");
    Operacion(112, 1, "A", 10, "P1", "Externa");
    EXPECT_EQ(Claves(seguimiento->OrdenesFabricacion(10, 1), "Numero", "NombreCliente"), QStringList({"12/Uno"}));
    // A code without the sequence names no operation (not even one numbered 0): it shows itself.
    Operacion(12, 0, "A", 5, "P1", "Externa");
    LineaCompra(20, 1, "OF:12/3", "");
    LineaCompra(20, 2, "X", "OF:12/3");
    LineaCompra(20, 3, "OF:112/1", "");
    LineaCompra(20, 4, "OF:12", "OF:12/3");
    const TListaSeguimiento compras = seguimiento->LineasPedidoCompra(10, 1);
    EXPECT_EQ(Claves(compras, "Linea", "CodigoArticulo2"), QStringList({"1/C", "2/X", "4/OF:12"}));

    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, Nombre) VALUES (7, 1, ?, 'Uno')",
             {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    Envio(7, 1, 1, 2, 4);
    Envio(7, 2, 1, 3, 1);
    EXPECT_EQ(Claves(seguimiento->LineasAlbaran(10, 1), "NumeroAlbaran", "LineaRegistro"), QStringList({"7/2"}));

    // No line: every list is empty.
    EXPECT_TRUE(seguimiento->LineasPedido(-1, -1).Filas.isEmpty());
    EXPECT_TRUE(seguimiento->OrdenesFabricacion(-1, -1).Filas.isEmpty());
    EXPECT_TRUE(seguimiento->LineasPedidoCompra(-1, -1).Filas.isEmpty());
    EXPECT_TRUE(seguimiento->LineasAlbaran(-1, -1).Filas.isEmpty());
}

TEST(TiempoOperacionPrevisto, PreparacionMasLasPiezasASuRitmo)
{
    struct TCaso {
        double preparacion, ejecucion, cantidad;
        const char* unidad;
        double tiempo;
    };
    for (const TCaso& c : {TCaso{1, 4, 10, "P/Hora", 3.5}, TCaso{1, 4, 10, "p/hora", 3.5},
                           TCaso{1, 0.5, 10, "Horas", 6}, TCaso{1, 0.5, 10, "", 6}, TCaso{1, 0, 10, "P/Hora", 0},
                           TCaso{1, -2, 10, "Horas", 0}})
        EXPECT_DOUBLE_EQ(TSeguimientoPedidos::TiempoOperacionPrevisto(c.preparacion, c.ejecucion, c.cantidad,
                                                                     QString::fromLatin1(c.unidad)),
                         c.tiempo)
            << c.ejecucion << " " << c.unidad;
}

// The quote follow-up shows an operation's whole time, planned for the order's quantity and
// real with the parts' preparation; the order follow-up keeps execution times.
TEST_P(SeguimientoOfertasTest, TiemposDeLasOperacionesDeUnaOrden)
{
    Proceso("P1", "SOL", "Soldadura");
    Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
    OrdenFabricacion(12, "A", "1/1");
    Operacion(12, 1, "A", 10, "P1");
    Operacion(12, 2, "A", 20, "P1");
    Ejecutar("UPDATE OORDEN SET TiempoPreparacionPrev = 1, UnidadTiempo = 'P/Hora' WHERE NumeroSecuencia = 1");
    Parte(1, 12, 1, "1");
    Parte(2, 12, 1, "2");
    Ejecutar("UPDATE PARTE SET TiempoPreparacion = 0.5 WHERE NumeroParte = 1");
    const TListaSeguimiento totales = seguimiento->OperacionesOrden(12);
    ASSERT_TRUE(totales.Error.isEmpty()) << qPrintable(totales.Error);
    ASSERT_EQ(totales.Filas.size(), 2);
    // 10 pieces at 2 an hour after an hour's preparation; 10 pieces at 2 hours each.
    EXPECT_DOUBLE_EQ(totales.Valor(0, "TiempoEjecucionPrev").toDouble(), 6);
    EXPECT_DOUBLE_EQ(totales.Valor(1, "TiempoEjecucionPrev").toDouble(), 20);
    EXPECT_DOUBLE_EQ(totales.Valor(0, "TiempoEjecucionReal").toDouble(), 2.5);
    EXPECT_EQ(totales.Valor(0, "GradoAvance").toString(), "2");
    const TListaSeguimiento ejecucion = seguimiento->Pedidos().OperacionesOrden(12);
    EXPECT_DOUBLE_EQ(ejecucion.Valor(0, "TiempoEjecucionPrev").toDouble(), 2);
    EXPECT_DOUBLE_EQ(ejecucion.Valor(0, "TiempoEjecucionReal").toDouble(), 2);
}

INSTANTIATE_FOR_ENGINES(SeguimientoOfertasTest);

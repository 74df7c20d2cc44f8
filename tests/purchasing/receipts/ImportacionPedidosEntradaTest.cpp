// The choice of pending purchase-order lines and their import into a goods receipt, on both
// engines: pending and received quantities, proposed states, the spreading of a quantity, a new
// receipt from the first order, another supplier's receipt refused, "PP:" destinations, lots,
// and one failing line undoing the whole round with its new header.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "purchasing/receipts/ImportacionPedidosEntrada.h"

class ImportacionPedidosEntrada : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seleccion = std::make_unique<TSeleccionPedidosC>(Empresa());
        importacion = std::make_unique<TImportacionPedidosEntrada>(sesion->Database, *servicio, compras.get(),
                                                                   almacen.get());
        // Order 70: A 6 pending (2 of 8 received), B 5; order 71: A 8; order 72 of another
        // supplier; order 73 finished.
        PedidoC(70);
        LineaPedidoC(70, 1, "A", 8);
        LineaPedidoC(70, 2, "B", 5, 10, "PP:12/3,OT:7");
        PedidoC(71);
        LineaPedidoC(71, 1, "A", 8);
        PedidoC(72, 31);
        LineaPedidoC(72, 1, "A", 4, 10, {}, 31);
        PedidoC(73);
        LineaPedidoC(73, 1, "A", 4);
        Ejecutar("UPDATE PEDIDOC SET Estado = 'Terminado' WHERE NumeroPedido = 73");
        const int previa = NuevaEntrada();
        TLineaEntrada l = Linea(previa, "A", 2, 10);
        l.NumeroPedido = 70;
        l.LineaPedido = 1;
        EXPECT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    }

    QString Resumen(const QList<TLineaPedidoCRecepcion>& lineas)
    {
        QStringList s;
        for (const auto& l : lineas)
            s << QString("%1/%2 %3 %4 %5").arg(l.NumeroPedido).arg(l.Linea).arg(l.Cantidad).arg(l.CantidadRecibida).arg(l.Estado);
        return s.join("; ");
    }

    TPeticionImportacionPedidos Peticion(const QList<TLineaPedidoCRecepcion>& lineas, int registro = 0)
    {
        TPeticionImportacionPedidos p;
        p.NumeroRegistro = registro;
        p.Fecha = QDateTime(QDate(2026, 3, 12), QTime(0, 0));
        p.Hora = QDateTime(QDate(1899, 12, 30), QTime(9, 0));
        p.NumeroAlbaran = "ALB-9";
        p.CodigoAlmacen = "AL1";
        p.Lineas = lineas;
        return p;
    }

    void TearDown() override
    {
        InteraccionDatos().MensajeProgreso = nullptr;
        EntradasTest::TearDown();
    }

    // The progress window's calls from now on, each as "Funcion|Titulo|Texto".
    void GrabarProgreso()
    {
        InteraccionDatos().MensajeProgreso = [this](const QString& Funcion, const QString& Titulo,
                                                    const QString& Texto) {
            progreso << Funcion + "|" + Titulo + "|" + Texto;
        };
    }

    std::unique_ptr<TSeleccionPedidosC> seleccion;
    std::unique_ptr<TImportacionPedidosEntrada> importacion;
    QStringList progreso;
};

TEST_P(ImportacionPedidosEntrada, LineasPendientesDelProveedor)
{
    EXPECT_EQ(seleccion->PrimerProveedor(), 30);
    EXPECT_TRUE(seleccion->ExisteProveedor(31));
    EXPECT_FALSE(seleccion->ExisteProveedor(99));
    bool ok = false;
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 0, {}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Resumen(lineas), "70/1 6 2 Pendiente; 70/2 5 0 Pendiente; 71/1 8 0 Pendiente");
    // Ticking an order proposes "Terminado" for lines taken whole; a lowered quantity does not.
    lineas[1].Cantidad = 3;
    TSeleccionPedidosC::MarcarPedido(lineas, 70, true);
    EXPECT_EQ(Resumen(lineas), "70/1 6 2 Terminado; 70/2 3 0 Pendiente; 71/1 8 0 Pendiente");
    TSeleccionPedidosC::MarcarPedido(lineas, 70, false);
    EXPECT_FALSE(lineas[0].Seleccionada);
    EXPECT_EQ(lineas[0].Estado, "Pendiente");
    EXPECT_EQ(Resumen(seleccion->LineasPendientes(30, 71)), "71/1 8 0 Pendiente");
}

TEST_P(ImportacionPedidosEntrada, DistribucionPorArticuloYCantidad)
{
    const QList<TLineaPedidoCRecepcion> a = seleccion->LineasPendientes(30, 0, "A");
    EXPECT_EQ(TSeleccionPedidosC::TotalPendiente(a), 14);
    struct Caso
    {
        double cantidad, exceso;
        const char* resultado;
    } casos[] = {
        {10, 0, "70/1 6 2 Terminado; 71/1 4 0 Pendiente"},
        {20, 6, "70/1 6 2 Terminado; 71/1 14 0 Terminado"},
        {20, 0, "70/1 6 2 Terminado; 71/1 8 0 Terminado"}, // the rest goes to no line
        {3, 0, "70/1 3 2 Pendiente"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Resumen(TSeleccionPedidosC::Distribuir(a, c.cantidad, c.exceso)), c.resultado) << c.cantidad;
}

TEST_P(ImportacionPedidosEntrada, NuevoRegistroDesdePedidos)
{
    ParametroAlmacen("ControlNumeroLote", "SI");
    ParametroAlmacen("PrefijoNLote", "DOC");
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 70);
    TSeleccionPedidosC::MarcarPedido(lineas, 70, true);
    lineas[1].NumeroLote = "L-7";
    int registro = 0;
    QString error;
    GrabarProgreso();
    ASSERT_TRUE(importacion->Importar(Peticion(lineas), registro, error)) << qPrintable(error);
    const QString titulo = "|Importación de Pedidos de Compra|";
    EXPECT_EQ(progreso, QStringList({"ON" + titulo + "Importando...", titulo + "Importando Pedido 70",
                                     titulo + "Importando Pedido 70 Linea 1", titulo + "Importando Pedido 70 Linea 2",
                                     "OFF" + titulo}));
    EXPECT_EQ(Filas("SELECT CodigoProveedor, NumeroAlbaran, TipoPortes FROM ENTRADA WHERE NumeroRegistro = ?",
                    {registro}),
              "30,ALB-9,Pagados");
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad, Importe, Destino, NumeroPedido, LineaPedido "
                    "FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea",
                    {registro}),
              "1,A,6,60,,70,1\n2,B,5,50,OT:7,70,2");
    // A line without a lot gets the automatic lot of a receipt.
    EXPECT_FALSE(Leer("SELECT NumeroLote FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = 1", {registro})
                     .toString()
                     .trimmed()
                     .isEmpty());
    EXPECT_EQ(Leer("SELECT NumeroLote FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = 2", {registro}).toString(),
              "L-7");
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO WHERE NumeroDocumento = ? ORDER BY Numero",
                    {registro}),
              "EC,6\nEC,5");
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 70").toString(), "Terminado");
    EXPECT_EQ(produccion->pedidos.last(), "GenerarParteMateriales OT:7");
    // The entry balances.
    const TSqlResult r = Empresa().Execute("SELECT SUM(ImporteDebe) - SUM(ImporteHaber) FROM " + contable + ".dbo.APUNTE");
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.rows[0][0].toDouble(), 0, 0.005);
}

TEST_P(ImportacionPedidosEntrada, RechazosNoEscribenNada)
{
    const QString antes = Estado();
    QString error;
    int registro = 0;
    // Nothing chosen.
    EXPECT_FALSE(importacion->Importar(Peticion({}), registro, error));
    // Another supplier's orders into this receipt.
    const int propia = Leer("SELECT MIN(NumeroRegistro) FROM ENTRADA").toInt();
    QList<TLineaPedidoCRecepcion> ajenas = seleccion->LineasPendientes(31);
    TSeleccionPedidosC::MarcarPedido(ajenas, 72, true);
    EXPECT_FALSE(importacion->Importar(Peticion(ajenas, propia), registro, error));
    EXPECT_EQ(error, "¡El Código de Proveedor debe ser igual al del registro existente!");
    EXPECT_EQ(Estado(), antes);
    // One failing line undoes the round, its new header included.
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 70);
    TSeleccionPedidosC::MarcarPedido(lineas, 70, true);
    Averia("MOVIMTO", "INSERT", "NEW.CodigoArticulo = 'B'");
    GrabarProgreso();
    EXPECT_FALSE(importacion->Importar(Peticion(lineas), registro, error));
    QuitarAveria("MOVIMTO", "INSERT");
    EXPECT_EQ(Estado(), antes);
    // The progress window does not stay open after the failure.
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_TRUE(progreso.last().startsWith("OFF|")) << qPrintable(progreso.join("; "));
}

// Chosen lines that are gone by the time the round is written (another workstation deleted
// them) import nothing: no receipt is left without lines, and its number stays free.
TEST_P(ImportacionPedidosEntrada, LineasDesaparecidasNoDejanCabeceraNiGastanNumero)
{
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 71);
    TSeleccionPedidosC::MarcarPedido(lineas, 71, true);
    ASSERT_FALSE(lineas.isEmpty());
    Ejecutar("DELETE FROM LPEDIDOC WHERE NumeroPedido = 71");
    const QString antes = Estado();
    const int siguiente = Leer("SELECT MAX(NumeroRegistro) FROM ENTRADA").toInt() + 1;
    QString error;
    int registro = 0;
    EXPECT_FALSE(importacion->Importar(Peticion(lineas), registro, error));
    EXPECT_EQ(error, "¡No se ha encontrado ninguna de las líneas de pedido elegidas!");
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(NuevaEntrada(), siguiente);
}

// Plain order lines (no production, no consignment) are stored together; they write what
// storing each line on its own writes: the lines, their movements and the record of them, the
// order lines' states. One line, several, and lines after those a receipt already has.
TEST_P(ImportacionPedidosEntrada, LineasJuntasComoUnaAUna)
{
    PedidoC(74);
    LineaPedidoC(74, 1, "A", 3, 12.5);
    LineaPedidoC(74, 2, "B", 2, 7);
    LineaPedidoC(74, 3, "A", 1, 4);
    PedidoC(75);
    LineaPedidoC(75, 1, "B", 4, 3);
    LineaPedidoC(75, 2, "A", 5, 2);
    const auto cabecera = [&] {
        TCabeceraEntrada c;
        c.Fecha = QDateTime(QDate(2026, 3, 12), QTime(0, 0));
        c.Hora = QDateTime(QDate(1899, 12, 30), QTime(9, 0));
        c.CodigoProveedor = 30;
        c.CodigoMoneda = 1;
        QString error;
        EXPECT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
        return c.NumeroRegistro;
    };
    const auto escrito = [&](int registro) {
        const QVariantList r{registro};
        return Filas("SELECT Linea, CodigoArticulo, Cantidad, Cantidad2, Precio, Importe, Descripcion, PorcentajeIVA, "
                     "NumeroPedido, LineaPedido, CodigoProveedor, CodigoAlmacenEntrada, NumeroLote "
                     "FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea",
                     r) +
               "|" +
               Filas("SELECT LineaDocumento, TipoMovimiento, CodigoArticulo, Cantidad, Precio, Importe, CodigoAlmacen, "
                     "CodigoCuenta, Fecha, Hora FROM MOVIMTO WHERE NumeroDocumento = ? ORDER BY LineaDocumento",
                     r) +
               "|" +
               Filas("SELECT L.Linea, M.TipoMovimiento FROM LENTRMOV M JOIN LENTRADA L ON L.NumeroRegistro = "
                     "M.NumeroRegistro AND L.Linea = M.Linea AND L.NumeroMovimiento = M.NumeroMovimiento "
                     "WHERE M.NumeroRegistro = ? ORDER BY L.Linea",
                     r) +
               "|" + Filas("SELECT COUNT(*) FROM LENTRMOV WHERE NumeroRegistro = ?", r);
    };
    struct Caso
    {
        const char* nombre;
        int pedido;
        bool conLinea; // into a receipt that already has a line
    } casos[] = {{"una línea", 71, false}, {"varias", 74, false}, {"tras la del registro", 75, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, c.pedido);
        TSeleccionPedidosC::MarcarPedido(lineas, c.pedido, true);
        int registro = c.conLinea ? cabecera() : 0;
        const int referencia = cabecera();
        if (c.conLinea)
            for (int destino : {registro, referencia}) {
                TLineaEntrada previa = Linea(destino, "B", 1, 1);
                ASSERT_GT(Grabar(previa), 0) << qPrintable(ultimoError);
            }
        QString error;
        ASSERT_TRUE(importacion->Importar(Peticion(lineas, registro), registro, error)) << qPrintable(error);
        // The same lines stored one by one into the reference receipt.
        for (const TLineaPedidoCRecepcion& s : lineas) {
            const double precio = Leer("SELECT Precio FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?",
                                       {s.NumeroPedido, s.Linea}).toDouble();
            TLineaEntrada l = Linea(referencia, Leer("SELECT CodigoArticulo FROM LPEDIDOC WHERE NumeroPedido = ? AND "
                                                     "Linea = ?", {s.NumeroPedido, s.Linea}).toString(),
                                    s.Cantidad, precio);
            l.Linea = servicio->SiguienteLinea(referencia);
            l.Descripcion = "L" + QString::number(s.Linea);
            l.Ubicacion = almacen->UbicacionEntradaAlmacen("AL1");
            l.PorcentajeIVA = 21;
            l.NumeroPedido = s.NumeroPedido;
            l.LineaPedido = s.Linea;
            ASSERT_TRUE(servicio->GrabarLinea(l, error, "ImportacionPedidos;SinAsiento")) << qPrintable(error);
        }
        EXPECT_EQ(escrito(registro), escrito(referencia));
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ?", {registro}).toInt(),
                  lineas.size() + (c.conLinea ? 1 : 0));
        for (const TLineaPedidoCRecepcion& s : lineas)
            EXPECT_EQ(EstadoLineaPedido(s.NumeroPedido, s.Linea), "Terminado");
        EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = ?", {c.pedido}).toString(), "Terminado");
    }
}

// A movement that cannot be written undoes the lines stored together, the header included.
TEST_P(ImportacionPedidosEntrada, LineasJuntasFallanEnteras)
{
    PedidoC(74);
    LineaPedidoC(74, 1, "A", 3);
    LineaPedidoC(74, 2, "B", 2);
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 74);
    TSeleccionPedidosC::MarcarPedido(lineas, 74, true);
    const QString antes = Estado();
    Averia("MOVIMTO", "INSERT", "NEW.CodigoArticulo = 'B'");
    QString error;
    int registro = 0;
    EXPECT_FALSE(importacion->Importar(Peticion(lineas), registro, error));
    QuitarAveria("MOVIMTO", "INSERT");
    EXPECT_TRUE(error.startsWith("¡ Movimiento no registrado !")) << qPrintable(error);
    EXPECT_EQ(Estado(), antes);
}

// Lines of an operation go one by one, each order line taking its chosen state before the next
// is stored: an order line closed short no longer counts as awaited, so the part of the next
// line finishes the operation.
TEST_P(ImportacionPedidosEntrada, OperacionUnaAUnaConElEstadoDeCadaLinea)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote) "
             "VALUES (55, 2, 'P1', 20, 0)");
    PedidoC(76);
    LineaPedidoC(76, 1, "OF:55/2", 60, 5, "OF:55/2");
    LineaPedidoC(76, 2, "OF:55/2", 40, 5, "OF:55/2");
    QList<TLineaPedidoCRecepcion> lineas = seleccion->LineasPendientes(30, 76);
    TSeleccionPedidosC::MarcarPedido(lineas, 76, true);
    ASSERT_EQ(lineas.size(), 2);
    lineas[0].Cantidad = 50; // closed short
    lineas[0].Estado = "Terminado";
    int registro = 0;
    QString error;
    ASSERT_TRUE(importacion->Importar(Peticion(lineas), registro, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT CantidadTerminada, GradoAvance FROM PARTE ORDER BY Hora"), "50,2\n40,3");
    EXPECT_EQ(EstadoLineaPedido(76, 1), "Terminado");
    EXPECT_EQ(EstadoLineaPedido(76, 2), "Terminado");
}

INSTANTIATE_FOR_ENGINES(ImportacionPedidosEntrada);

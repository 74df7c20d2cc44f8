// Storing and deleting goods receipts on both engines: the line's movement and its price, the
// order-line and order states, the journal entry, the work part of an external operation, a
// header change re-storing the lines, the optimistic check of the header, and a fault at each
// write leaving everything as it was.
#include "purchasing/receipts/EntradasFixture.h"
#include "purchasing/receipts/TotalesRegEntrada.h"
#include "support/DosPuestos.h"

class RegistroEntradas : public EntradasTest
{
};

TEST_P(RegistroEntradas, FechaDeLaCabecera)
{
    struct Caso
    {
        QDate fecha;
        bool aceptada;
    } casos[] = {{QDate(1989, 12, 31), false}, {QDate(1990, 1, 1), true}};
    for (const Caso& c : casos) {
        TCabeceraEntrada e;
        e.Fecha = QDateTime(c.fecha, QTime(0, 0));
        e.CodigoProveedor = 30;
        QString error;
        EXPECT_EQ(servicio->GrabarCabecera(e, error), c.aceptada) << qPrintable(c.fecha.toString());
        if (!c.aceptada) {
            EXPECT_EQ(error, "¡La Fecha no es válida!");
        }
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA"), 1);
    // The company's first receipt is number 1, the next one 2.
    EXPECT_EQ(Contar("SELECT MIN(NumeroRegistro) FROM ENTRADA"), 1);
    TCabeceraEntrada otra;
    otra.Fecha = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    otra.CodigoProveedor = 30;
    QString error;
    ASSERT_TRUE(servicio->GrabarCabecera(otra, error)) << qPrintable(error);
    EXPECT_EQ(otra.NumeroRegistro, 2);
}

// Two workstations storing receipts at full speed: none refused, numbered from 1 with no repeat
// and no gap.
TEST_P(RegistroEntradas, DosPuestosAPlenaVelocidad)
{
    constexpr int kEntradas = 1500;
    const QStringList errores = DosPuestosALaVez(Params(m_main), [&](int puesto, TXOQDatabase& db) {
        TMDCompras suyas(&db);
        TMDAlmacen almacenSuyo(nullptr, &db);
        TServicioRecepciones recepciones(&db, &suyas, &almacenSuyo);
        for (int i = 0; i < kEntradas; ++i) {
            TCabeceraEntrada e;
            e.Fecha = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
            e.CodigoProveedor = 30 + puesto;
            QString error;
            if (!recepciones.GrabarCabecera(e, error))
                return error;
        }
        return QString();
    });
    EXPECT_EQ(errores, (QStringList{"", ""}));
    EXPECT_EQ(TiradaNumeros(Empresa(), "ENTRADA", "NumeroRegistro", 0),
              QStringLiteral("%1 %1 1 %1").arg(2 * kEntradas));
}

TEST_P(RegistroEntradas, MovimientoDeLaLinea)
{
    const int n = NuevaEntrada(30, 1.2);
    struct Caso
    {
        const char* articulo;
        double cantidad, precio;
        std::initializer_list<double> dtos;
        const char* movimiento; // "kind quantity price amount"
    } casos[] = {
        {"A", 10, 2.5, {}, "EC,10,3,30"},           // a plain price at the rate: 2.5 x 1.2
        {"A", -5, 2, {}, "SDC,5,2.4,12"},           // a return
        {"B", 10, 3.333, {10, 5, 0}, "EC,10,3.42,34.2"}, // 28.50 x 1.2 over 10
    };
    for (const Caso& c : casos) {
        TLineaEntrada l = Linea(n, c.articulo, c.cantidad, c.precio, c.dtos);
        ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
        EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad, Precio, Importe FROM MOVIMTO WHERE Numero = ?",
                        {l.NumeroMovimiento}),
                  c.movimiento);
        EXPECT_EQ(Leer("SELECT NumeroMovimiento FROM LENTRMOV WHERE NumeroRegistro = ? AND Linea = ?", {n, l.Linea})
                      .toInt(),
                  l.NumeroMovimiento);
    }
    // A new line under a number another workstation stored meanwhile leaves theirs alone.
    TLineaEntrada otra = Linea(n, "B", 1, 1);
    otra.Linea = 1;
    QString error;
    EXPECT_FALSE(servicio->GrabarLinea(otra, error, "Nueva"));
    EXPECT_EQ(error, "¡ El registro ya existe !");
    EXPECT_EQ(Filas("SELECT CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = 1", {n}), "A");
    // The amount of 10 x 3.333 with 10, 5 and 0 %: 33.33, 30.00, 28.50, 28.50.
    EXPECT_EQ(Leer("SELECT Importe FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = 3", {n}).toDouble(), 28.5);
    // Lines are numbered below the eco-tax lines.
    EXPECT_EQ(servicio->SiguienteLinea(n), 4);
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea) VALUES (?, 8999)", {n});
    EXPECT_EQ(servicio->SiguienteLinea(n), -1);
}

// Under warehouse control a line without a warehouse, where no default entry warehouse is set,
// is refused before anything is written, nobody asked for one inside the line's transaction;
// the default warehouse takes it when set, and an article without movements needs none.
TEST_P(RegistroEntradas, LineaSinAlmacenDeEntrada)
{
    ParametroAlmacen("ControlAlmacenes", "SI");
    Articulo("S", "Sin Movimientos");
    const int n = NuevaEntrada();
    struct Caso {
        const char* articulo;
        const char* porDefecto;
        const char* error;   // "": stored
        const char* almacen; // the movement's warehouse, "": no movement
    } casos[] = {
        {"A", "", "¡La línea 1 (artículo A) no tiene el almacén de entrada asignado y no hay almacén de entrada por "
                  "defecto!", ""},
        {"S", "", "", ""},
        {"A", "ENT", "", "ENT"},
    };
    sink.Script({"AL9", "AL9"}); // answers, were anybody asked
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.articulo) + "/" + c.porDefecto);
        ParametroAlmacen("AlmacenEntrada", c.porDefecto);
        const QString antes = Estado();
        const qsizetype mostrados = sink.Shown().size();
        TLineaEntrada l = Linea(n, c.articulo, 2, 1);
        l.CodigoAlmacenEntrada.clear();
        const int linea = Grabar(l);
        EXPECT_EQ(ultimoError, QString::fromUtf8(c.error));
        EXPECT_EQ(sink.Shown().size(), mostrados);
        EXPECT_EQ(linea == 0, *c.error != 0);
        if (*c.error) {
            EXPECT_EQ(Estado(), antes);
        }
        EXPECT_EQ(Leer("SELECT CodigoAlmacen FROM MOVIMTO WHERE Numero = ?", {l.NumeroMovimiento}).toString(),
                  c.almacen);
    }
}

TEST_P(RegistroEntradas, PrecioEnUnidadAlternativa)
{
    Ejecutar("UPDATE PARAGENE SET CantidadUdAltCompra = 'SI' WHERE IdRegistro = 1");
    modulo->ParamGeneralesAfterPost();
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaCompra = 'CAJA' WHERE Codigo = 'B'");
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "B", 10, 4);
    l.Cantidad2 = 8; // the amount over the quantity in the other unit
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad, Precio FROM MOVIMTO"), "EC,8,5");
}

// Lines stored together move each article in its own purchase unit, as each line stored alone
// does, and the units are read once for the list, whatever its length.
TEST_P(RegistroEntradas, LineasJuntasEnSuUnidadDeCompra)
{
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaCompra = 'CAJA' WHERE Codigo = 'B'");
    const auto lineas = [&](int n, int cuantas) {
        QList<TLineaEntrada> l;
        for (int i = 1; i <= cuantas; ++i) {
            l << Linea(n, i % 2 ? "A" : "B", 10, 4);
            l.last().Linea = i;
            l.last().Cantidad2 = i % 2 ? 3 : 8;
        }
        return l;
    };
    const auto movimientos = [&](int n) {
        return Filas("SELECT TipoMovimiento, CodigoArticulo, Cantidad, Precio, Importe FROM MOVIMTO "
                     "WHERE NumeroDocumento = ? ORDER BY LineaDocumento",
                     {n});
    };
    const struct {
        const char* enUnidadAlternativa;
        const char* esperados;
    } casos[] = {{"NO", "EC,A,10,4,40\nEC,B,10,4,40"}, {"SI", "EC,A,10,4,40\nEC,B,8,5,40"}};
    for (const auto& c : casos) {
        Ejecutar("UPDATE PARAGENE SET CantidadUdAltCompra = ? WHERE IdRegistro = 1", {c.enUnidadAlternativa});
        modulo->ParamGeneralesAfterPost();
        const int solas = NuevaEntrada();
        for (TLineaEntrada& l : lineas(solas, 2))
            ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
        QString error;
        const int juntas = NuevaEntrada();
        QList<TLineaEntrada> dos = lineas(juntas, 2);
        qint64 antes = Empresa().StatementCount();
        ASSERT_TRUE(servicio->GrabarLineasNuevas(dos, {}, error)) << qPrintable(error);
        const qint64 sentenciasDos = Empresa().StatementCount() - antes;
        EXPECT_EQ(movimientos(juntas), QString(c.esperados)) << c.enUnidadAlternativa;
        EXPECT_EQ(movimientos(juntas), movimientos(solas)) << c.enUnidadAlternativa;
        const int seis = NuevaEntrada();
        QList<TLineaEntrada> muchas = lineas(seis, 6);
        antes = Empresa().StatementCount();
        ASSERT_TRUE(servicio->GrabarLineasNuevas(muchas, {}, error)) << qPrintable(error);
        EXPECT_EQ(Empresa().StatementCount() - antes, sentenciasDos) << c.enUnidadAlternativa;
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = ?", {seis}), 6);
    }
}

TEST_P(RegistroEntradas, EditarReemplazaElMovimiento)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 10, 2);
    ASSERT_GT(Grabar(l), 0);
    l.Cantidad = 4;
    l.Importe = TImporte::DeDouble(8);
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO"), "EC,4");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LENTRMOV"), 1);
    EXPECT_EQ(SumaAsiento(), "8,8");
}

TEST_P(RegistroEntradas, LineaFacturadaBloqueada)
{
    const int n = NuevaEntrada();
    TLineaEntrada facturada = Linea(n, "A", 1, 2), libre = Linea(n, "B", 1, 2);
    ASSERT_GT(Grabar(facturada), 0);
    ASSERT_GT(Grabar(libre), 0);
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = 'F1' WHERE NumeroRegistro = ? AND Linea = 1", {n});
    facturada.Cantidad = 3;
    EXPECT_EQ(Grabar(facturada), 0);
    EXPECT_TRUE(ultimoError.startsWith("¡Esta línea está asociada a la Factura Número F1")) << qPrintable(ultimoError);
    QString error;
    EXPECT_FALSE(servicio->EliminarLinea(n, 1, error));
    libre.Cantidad = 3;
    EXPECT_GT(Grabar(libre), 0);
    // The header of a partly invoiced receipt is locked.
    TCabeceraEntrada c;
    ASSERT_TRUE(servicio->LeerCabecera(n, c));
    c.NumeroAlbaran = "X";
    EXPECT_FALSE(servicio->GrabarCabecera(c, error));
    EXPECT_EQ(error, "¡El registro ya ha sido facturado!");
}

TEST_P(RegistroEntradas, EstadosDelPedido)
{
    PedidoC(70);
    LineaPedidoC(70, 1, "A", 10);
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 6, 10);
    l.NumeroPedido = 70;
    l.LineaPedido = 1;
    ASSERT_GT(Grabar(l), 0);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Pendiente");
    // A second receipt reaching the ordered quantity finishes the line and the order.
    const int m = NuevaEntrada();
    TLineaEntrada r = Linea(m, "A", 4, 10);
    r.NumeroPedido = 70;
    r.LineaPedido = 1;
    ASSERT_GT(Grabar(r), 0) << qPrintable(ultimoError);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 70").toString(), "Terminado");
    // Deleting a line while the rest still covers the order line keeps it finished...
    Ejecutar("UPDATE LENTRADA SET Cantidad = 10 WHERE NumeroRegistro = ?", {n});
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(m, r.Linea, error)) << qPrintable(error);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    // ...and the last one puts it back to pending.
    ASSERT_TRUE(servicio->EliminarLinea(n, l.Linea, error)) << qPrintable(error);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Pendiente");
    EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 70").toString(), "Pendiente");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
}

TEST_P(RegistroEntradas, OperacionExternaEscribeParte)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote) "
             "VALUES (55, 2, 'P1', 20, 0)");
    const int n = NuevaEntrada();
    // A part of another receipt at the same moment holds the key: the new one moves on a second.
    Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, CantidadTerminada) "
             "VALUES (0, ?, ?, 0, 9, 1)",
             {QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(10, 30))});
    TLineaEntrada l = Linea(n, "OF:55/2", 3, 5);
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    EXPECT_EQ(Filas("SELECT NumeroOrden, NumeroSecuencia, CodigoProceso, CantidadTerminada, CodigoComponente, "
                    "NumeroOperacion, Importe, GradoAvance FROM PARTE WHERE NumeroOrden = 55"),
              "55,2,30,3,P1,20,15,3");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT Hora FROM PARTE WHERE NumeroOrden = 55")).time(), QTime(10, 30, 1));
    EXPECT_EQ(produccion->pedidos, QStringList{"ActualizarParte 0"});
    // Deleting the line undoes and removes its part, and only it.
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, l.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroOrden FROM PARTE"), "9");
    EXPECT_EQ(produccion->pedidos.last(), "DesactualizarParte 0");
    // A link without its sequence is refused.
    TLineaEntrada sin = Linea(n, "OF:55", 3, 5);
    EXPECT_EQ(Grabar(sin), 0);
}

// The part finishes the operation only when its receipt covers what was still awaited before it:
// 60 of 100 ordered advance it, the remaining 40 finish it, and with nothing ordered any
// receipt does.
TEST_P(RegistroEntradas, GradoAvanceDelParteExterno)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote) "
             "VALUES (55, 2, 'P1', 20, 0)");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote) "
             "VALUES (56, 1, 'P1', 10, 0)");
    PedidoC(70);
    LineaPedidoC(70, 1, "OF:55/2", 100, 5, "OF:55/2");
    struct TCaso
    {
        const char* operacion;
        double cantidad;
        int lineaPedido;
        const char* grado;
    } casos[] = {{"OF:55/2", 60, 1, "2"}, {"OF:55/2", 40, 1, "3"}, {"OF:56/1", 5, 0, "3"}};
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.cantidad);
        const int n = NuevaEntrada();
        TLineaEntrada l = Linea(n, k.operacion, k.cantidad, 5);
        l.NumeroPedido = k.lineaPedido != 0 ? 70 : 0;
        l.LineaPedido = k.lineaPedido;
        ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
        EXPECT_EQ(Filas("SELECT GradoAvance FROM PARTE WHERE CantidadTerminada = ?", {k.cantidad}), k.grado);
    }
}

TEST_P(RegistroEntradas, MaterialesParaProduccion)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 5);
    l.Destino = "OT:7";
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    l.Destino = "OF:8/1";
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    EXPECT_EQ(produccion->pedidos, (QStringList{"GenerarParteMateriales OT:7",
                                                "EliminarParteMateriales OT:7 2026-03-10",
                                                "GenerarParteMateriales OF:8/1"}));
    // A destination that does not parse is refused before anything is written.
    l.Destino = "OF:x/1";
    EXPECT_EQ(Grabar(l), 0);
}

TEST_P(RegistroEntradas, CambioDeFechaMueveLosMovimientos)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 5);
    l.Destino = "OT:7";
    ASSERT_GT(Grabar(l), 0);
    TCabeceraEntrada c;
    ASSERT_TRUE(servicio->LeerCabecera(n, c));
    c.Fecha = QDateTime(QDate(2026, 4, 2), QTime(0, 0));
    QString error;
    ASSERT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Fecha FROM MOVIMTO"), "2026-04-02");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 1);
    // The parts of the old date are found by it.
    EXPECT_EQ(produccion->pedidos.mid(1), (QStringList{"EliminarParteMateriales OT:7 2026-03-10",
                                                       "GenerarParteMateriales OT:7"}));
    // A rate change only rewrites the movements' prices.
    ASSERT_TRUE(servicio->LeerCabecera(n, c));
    c.Cambio = 2;
    ASSERT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Precio, Importe FROM MOVIMTO"), "10,20");
}

TEST_P(RegistroEntradas, CambioPorOtroUsuario)
{
    const int n = NuevaEntrada();
    TCabeceraEntrada mia, otra;
    ASSERT_TRUE(servicio->LeerCabecera(n, mia));
    ASSERT_TRUE(servicio->LeerCabecera(n, otra));
    otra.NumeroAlbaran = "OTRO";
    QString error;
    ASSERT_TRUE(servicio->GrabarCabecera(otra, error));
    mia.NumeroAlbaran = "MIO";
    EXPECT_FALSE(servicio->GrabarCabecera(mia, error));
    EXPECT_TRUE(error.startsWith("¡Imposible modificar el registro!")) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT NumeroAlbaran FROM ENTRADA WHERE NumeroRegistro = ?", {n}).toString(), "OTRO");
}

TEST_P(RegistroEntradas, EliminarNoTocaMovimientosAjenos)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 5);
    ASSERT_GT(Grabar(l), 0);
    // A production posting of order n, sequence 1, same kind and day: another document.
    int ajeno = 0;
    QString error;
    ASSERT_TRUE(almacen->InsertarMovimiento("A", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), {}, "EC", 0, "AL1", 1,
                                            {}, {}, n, 1, {}, {}, {}, {}, {}, {}, ajeno, error))
        << qPrintable(error);
    ASSERT_TRUE(servicio->EliminarEntrada(n, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Numero FROM MOVIMTO"), QString::number(ajeno));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LENTRADA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM " + contable + ".dbo.APUNTE"), 0);
}

TEST_P(RegistroEntradas, UnaAveriaEnCadaEscrituraNoDejaNada)
{
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CantidadLote) "
             "VALUES (55, 2, 'P1', 20, 0)");
    PedidoC(70);
    LineaPedidoC(70, 1, "A", 2);
    const int n = NuevaEntrada();
    TLineaEntrada base = Linea(n, "A", 1, 5);
    ASSERT_GT(Grabar(base), 0);
    struct Caso
    {
        const char* nombre;
        const char* articulo;
        std::function<void()> averiar, reparar;
    } casos[] = {
        {"movimiento", "A", [&] { Averia("MOVIMTO", "INSERT"); }, [&] { QuitarAveria("MOVIMTO", "INSERT"); }},
        {"enlace", "A", [&] { Averia("LENTRMOV", "INSERT"); }, [&] { QuitarAveria("LENTRMOV", "INSERT"); }},
        {"estado", "A", [&] { Averia("LPEDIDOC", "UPDATE"); }, [&] { QuitarAveria("LPEDIDOC", "UPDATE"); }},
        {"pedido", "A", [&] { Averia("PEDIDOC", "UPDATE"); }, [&] { QuitarAveria("PEDIDOC", "UPDATE"); }},
        {"parte", "OF:55/2", [&] { Averia("PARTE", "INSERT"); }, [&] { QuitarAveria("PARTE", "INSERT"); }},
        {"produccion", "OF:55/2", [&] { produccion->fallar = true; }, [&] { produccion->fallar = false; }},
        {"asiento", "A", [&] { conta->fallarEn = conta->escrituras + 2; }, [&] { conta->fallarEn = 0; }},
    };
    for (const Caso& c : casos) {
        const QString antes = Estado();
        TLineaEntrada nueva = Linea(n, c.articulo, 2, 5), editada = base;
        editada.CodigoArticulo = c.articulo;
        editada.Cantidad = 2;
        for (TLineaEntrada* l : {&nueva, &editada}) {
            l->NumeroPedido = 70;
            l->LineaPedido = 1;
            c.averiar();
            EXPECT_EQ(Grabar(*l), 0) << c.nombre;
            c.reparar();
            EXPECT_EQ(Estado(), antes) << c.nombre;
        }
    }
    // And the deletion of the receipt, failing at its entry.
    const QString antes = Estado();
    conta->fallarEn = conta->escrituras + 1;
    QString error;
    EXPECT_FALSE(servicio->EliminarEntrada(n, error));
    conta->fallarEn = 0;
    EXPECT_EQ(Estado(), antes);
}

// Inside a transaction the caller holds, the deletion commits nothing of its own: the caller's
// rollback brings the receipt, its stock movements and its entry back whole, and a failure
// leaves that transaction able only to roll back.
TEST_P(RegistroEntradas, EliminarDentroDeLaTransaccionDeOtro)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 5);
    ASSERT_GT(Grabar(l), 0);
    const QString antes = Estado();
    QString error;
    sesion->Database->StartTransaction();
    ASSERT_TRUE(servicio->EliminarEntrada(n, error)) << qPrintable(error);
    EXPECT_TRUE(sesion->Database->InTransaction());
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LENTRADA"), 0);
    sesion->Database->Rollback();
    EXPECT_EQ(Estado(), antes);

    sesion->Database->StartTransaction();
    conta->fallarEn = conta->escrituras + 1;
    EXPECT_FALSE(servicio->EliminarEntrada(n, error));
    conta->fallarEn = 0;
    EXPECT_TRUE(sesion->Database->TransaccionFallida());
    sesion->Database->Rollback();
    EXPECT_EQ(Estado(), antes);
}

TEST_P(RegistroEntradas, TraspasoDeConsignacion)
{
    // Kit K is made of 2 P per unit from the supplier's consignment warehouse.
    Tabla("CORDEN");
    Articulo("K");
    Articulo("P");
    Ejecutar("UPDATE ARTICULO SET TraspasoConsignacion = 'SI' WHERE Codigo = 'K'");
    Ejecutar("UPDATE PROVEEDR SET CodigoAlmacenConsignacion = 'CONS' WHERE Codigo = 30");
    ParametroAlmacen("AlmacenProduccion", "PROD");
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente, "
             "NumeroSecuencia, Cantidad, Tipo, NumeroOperacion) VALUES ('K', '', 'P', '', 10, 2, 'Pieza', 10), "
             "('K', '', 'W', '', 20, 1, 'Desperdicio', 10)");
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "K", 3, 5);
    ASSERT_GT(Grabar(l), 0) << qPrintable(ultimoError);
    const QString movimientos = "SELECT TipoMovimiento, CodigoArticulo, CodigoAlmacen, Cantidad, Fecha FROM MOVIMTO "
                                "WHERE NumeroDocumento = ? ORDER BY Numero";
    EXPECT_EQ(Filas(movimientos, {n}), "EC,K,AL1,3,2026-03-10\nST,P,CONS,6,2026-03-10\nET,P,PROD,6,2026-03-10\n"
                                        "SOF,P,PROD,6,2026-03-10");
    // A production posting of another document with the same number, line, kind and day.
    int ajeno = 0;
    QString error;
    ASSERT_TRUE(almacen->InsertarMovimiento("P", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), {}, "SOF", 0, "PROD", 1,
                                            {}, {}, n, l.Linea, {}, {}, {}, {}, {}, {}, ajeno, error));
    // The new date moves the receipt's own transfer, and only it.
    TCabeceraEntrada c;
    ASSERT_TRUE(servicio->LeerCabecera(n, c));
    c.Fecha = QDateTime(QDate(2026, 3, 11), QTime(0, 0));
    ASSERT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE Fecha = '2026-03-11' OR Fecha = '2026-03-11 00:00:00'"), 4);
    ASSERT_TRUE(servicio->EliminarLinea(n, l.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Numero FROM MOVIMTO"), QString::number(ajeno));
}

TEST_P(RegistroEntradas, PrecioDeReferenciaDeLasTarifas)
{
    const int n = NuevaEntrada();
    TLineaEntrada l = Linea(n, "A", 2, 7);
    ASSERT_GT(Grabar(l), 0);
    Ejecutar("UPDATE ARTICULO SET PrecioStandard = 4 WHERE Codigo = 'A'");
    EXPECT_FALSE(servicio->PrecioReferenciaTarifa("A").has_value()); // price lists not recalculated
    ParametroAlmacen("RecalculoTarifaAuto", "SI");
    struct Caso
    {
        const char* tipo;
        double precio;
    } casos[] = {{"Precio Standard", 4}, {"Precio Compra", 7}, {"", 0}};
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PARAALMA SET TipoPrecioRecalculoTarifa = ?", {QString::fromLatin1(c.tipo)});
        const std::optional<double> p = servicio->PrecioReferenciaTarifa("A");
        ASSERT_TRUE(p.has_value()) << c.tipo;
        EXPECT_DOUBLE_EQ(*p, c.precio) << c.tipo;
    }
}

TEST_P(RegistroEntradas, TotalesDelRegistro)
{
    Ejecutar("UPDATE PROVEEDR SET DtoComercial = 0");
    const int n = NuevaEntrada();
    TCabeceraEntrada c;
    ASSERT_TRUE(servicio->LeerCabecera(n, c));
    c.DtoComercial = 10;
    QString error;
    ASSERT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
    TLineaEntrada a = Linea(n, "A", 10, 10), b = Linea(n, "B", 1, 50);
    a.PorcentajeIVA = 21;
    b.PorcentajeIVA = 10;
    ASSERT_GT(Grabar(a), 0);
    ASSERT_GT(Grabar(b), 0);
    TMDCompras::TTotalesRegEntrada t;
    ASSERT_TRUE(compras->CalculaTotalesRegEntrada(n, t));
    EXPECT_EQ(t.Subtotal.Texto(2), "150,00");
    EXPECT_EQ(t.ImporteDtoComercial.Texto(2), "15,00");
    EXPECT_EQ(t.BaseImponible.Texto(2), "135,00");
    EXPECT_EQ(t.Impuestos.Texto(2), "23,40"); // 90 x 21 % + 45 x 10 %
    EXPECT_EQ(t.TotalRegEntrada.Texto(2), "158,40");
    EXPECT_FALSE(compras->CalculaTotalesRegEntrada(n + 1, t));
}

// The database function answers what the C++ reckoning answers over the same rows, on either
// engine: discounts in cascade over several rate pairs, the financing surcharge in its three
// ways, amounts in the base currency and the eco-tax lines left out.
TEST_P(RegistroEntradas, TotalesDeLaFuncionComoEnCpp)
{
    Ejecutar("UPDATE PROVEEDR SET DtoComercial = 0");
    struct Caso
    {
        double dto1, dto2, dto3, rgo, cambio;
        const char* sobreIVA;    // supplier's RgoFinancSBaseMasIVA
        const char* ivaRgo;      // IVARgoFinanciacionCompra
        const char* opciones;
        bool ecotasa;
        const char* total;       // TotalRegEntrada where worked out by hand
    };
    const Caso casos[] = {
        {10, 5, 2, 0, 1, "NO", "NO", "", false, "3674.39"},
        {0, 0, 0, 3, 1, "SI", "NO", "", false, nullptr},
        {0, 0, 0, 3, 1, "NO", "SI", "", true, nullptr},
        {0, 0, 0, 3, 1, "NO", "NO", "", true, "4494.69"},
        {10, 0, 0, 0, 1.2, "NO", "NO", "EnMonedaBase", false, nullptr},
    };
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PROVEEDR SET RgoFinancSBaseMasIVA = ? WHERE Codigo = 30", {c.sobreIVA});
        Ejecutar("UPDATE PARAGENE SET IVARgoFinanciacionCompra = ?", {c.ivaRgo});
        const int n = NuevaEntrada(30, c.cambio);
        TLineaEntrada a = Linea(n, "A", 1000, 3.333), b = Linea(n, "B", 3, 99.99), d = Linea(n, "A", 2, 7.5);
        a.PorcentajeIVA = 21;
        b.PorcentajeIVA = 10;
        b.PorcentajeRgo = 1.4;
        d.PorcentajeIVA = 21;
        for (TLineaEntrada* l : {&a, &b, &d})
            ASSERT_GT(Grabar(*l), 0) << qPrintable(ultimoError);
        Ejecutar("UPDATE ENTRADA SET DtoComercial = ?, DtoEspecial = ?, DtoPPago = ?, RgoFinanciacion = ? "
                 "WHERE NumeroRegistro = ?",
                 {c.dto1, c.dto2, c.dto3, c.rgo, n});
        if (c.ecotasa)
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Importe, PorcentajeIVA, PorcentajeRgo) "
                     "VALUES (?, 9000, 12.5, 21, 0)",
                     {n});
        QString cpp;
        ASSERT_TRUE(TextoTotalesRegEntrada(sesion->Database->Conexion(), n, cpp, c.opciones));
        const QString base = Leer("SELECT dbo.fnTelvan_CalculaTotalesRegEntrada(?, ?)", {n, c.opciones}).toString();
        EXPECT_EQ(base, cpp) << c.opciones << c.rgo;
        EXPECT_EQ(base.split("\r\n").size(), 8);
        if (c.total) {
            EXPECT_TRUE(base.endsWith("\r\nTotalRegEntrada=" + QString::fromLatin1(c.total))) << qPrintable(base);
        }
    }
    EXPECT_TRUE(Leer("SELECT dbo.fnTelvan_CalculaTotalesRegEntrada(?, '')", {987654}).isNull());
}

INSTANTIATE_FOR_ENGINES(RegistroEntradas);

// Purchase orders made for other areas, on both engines: new and existing orders, operation
// lines priced by lots or by the subcontractor's specification with their work part, discounts,
// the receiving address, several articles in one order, and a fault at any write or read
// leaving neither header nor line.
#include "platform/base/Reloj.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "support/EsperaBloqueo.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <thread>

class GeneracionPedidos : public RecepcionesComprasTest
{
protected:
    // Production's work part, as the production area opens it: recorded, or refused.
    struct TProduccionFalsa : TMDCompras::TProduccionCompras
    {
        QStringList partes;
        bool falla = false;
        bool GenerarPartePorDefecto(int Operario, int Orden, int Secuencia, const QDateTime&, const QDateTime&,
                                    const QString& Modo, QString& Error) override
        {
            if (falla) {
                Error = QStringLiteral("parte rechazado");
                return false;
            }
            partes << QStringLiteral("%1 %2/%3 %4").arg(Operario).arg(Orden).arg(Secuencia).arg(Modo);
            return true;
        }
    };

    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDOC", "LPEDIDOC", "DIRRECEP", "OORDEN", "ORDEN", "PROVARTI", "PROVARTR", "PROVOPE",
                              "PROVOPER"})
            Tabla(QString::fromLatin1(t));
        Proveedor(30);
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Tornillería', TipoPortes = '', DtoPPago = 2, CodigoMoneda = 1 WHERE Codigo = 30");
        Ejecutar("UPDATE PARACCOM SET TipoPortes = 'Pagados', SituacionPedido = 'Pendiente'");
        for (const char* a : {"A1", "A2"}) {
            Articulo(QLatin1String(a));
            Ejecutar("UPDATE ARTICULO SET CodigoProveedor = 30, PeriodoSuministro = 7 WHERE Codigo = ?", {a});
        }
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (30, 'A1', 12.5)");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1, DtoLinea2) "
                 "VALUES (30, 'A2', 20, 10, 5)");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoProceso) "
                 "VALUES (121, 3, 'A1', 10, '30')");
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, CodigoRuta) VALUES (121, 'A1', 'R1')");
        produccion = std::make_shared<TProduccionFalsa>();
        compras->Produccion = produccion;
    }

    TMDCompras::TResultadoPedidoCompras Generar(const QString& datos, const QString& opciones = "Silencioso")
    {
        TMDCompras::TPeticionPedidoCompras p;
        QString error;
        EXPECT_TRUE(TMDCompras::TPeticionPedidoCompras::DeTexto(datos, p, error)) << qPrintable(error);
        return compras->GeneraPedidoCompras(p, opciones);
    }

    int Filas(const char* tabla) { return Leer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt(); }

    std::shared_ptr<TProduccionFalsa> produccion;
};

TEST_P(GeneracionPedidos, CasosDeLaGeneracion)
{
    // The goods go to the company's first receiving address, not to the supplier's usual one.
    for (const char* d : {"D2", "D1"})
        Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre) VALUES (?, 'Muelle')", {d});
    Ejecutar("UPDATE PROVEEDR SET CodigoDireccionRecepcion = 'D2' WHERE Codigo = 30");
    int numero = -1, linea = -1;
    compras->GeneraPedidoCompras(QStringLiteral("CodigoArticulo=A1\r\nCantidad=5"), numero, linea, "Silencioso");
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(linea, 1);
    EXPECT_EQ(FacturacionTest::Filas("SELECT CodigoProveedor, TipoPedido, TipoPortes, Estado, DtoPPago, "
                                     "CodigoDireccionRecepcion FROM PEDIDOC"),
              "30,Normal,Pagados,Pendiente,2,D1");
    EXPECT_EQ(FacturacionTest::Filas("SELECT Linea, Estado, Cantidad, Precio, Importe FROM LPEDIDOC"),
              "1,Pendiente,5,12.5,62.5");
    EXPECT_EQ(SqlDateTimeArgument(Leer("SELECT FechaEntrega FROM LPEDIDOC")).date(), Reloj::Hoy().addDays(7));

    // The same order again: a second line, no supplier warning.
    sink.Clear();
    compras->GeneraPedidoCompras(QStringLiteral("NumeroPedido=1\r\nCodigoArticulo=A1\r\nCantidad=1"), numero, linea);
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(linea, 2);
    EXPECT_EQ(Mensajes("A"), 0);
    // Order 0 is a new order; its discounts from the specification and the request: 200 -> 180 -> 171.
    EXPECT_EQ(Generar("NumeroPedido=0\r\nCodigoProveedor=30\r\nCodigoArticulo=A2\r\nCantidad=10").NumeroPedido, 2);
    EXPECT_EQ(FacturacionTest::Filas("SELECT Dto1, Dto2, Importe FROM LPEDIDOC WHERE NumeroPedido = 2"), "10,5,171");
    EXPECT_EQ(Generar("NumeroPedido=2\r\nCodigoArticulo=A2\r\nCantidad=10\r\nDto1=2,5").LineaPedido, 2);
    EXPECT_EQ(Leer("SELECT Dto1 FROM LPEDIDOC WHERE NumeroPedido = 2 AND Linea = 2").toDouble(), 2.5);

    // A missing operation: nothing, and not a word.
    sink.Clear();
    const auto r = Generar("CodigoArticulo=OF:120/3\r\nCantidad=1", {});
    EXPECT_EQ(r.NumeroPedido, 0);
    EXPECT_EQ(Mensajes("A"), 0);
    EXPECT_EQ(Filas("PEDIDOC"), 2);

    // An operation bought outside: its supplier is the process, the price spread over the lots.
    const auto op = Generar("CodigoArticulo=OF:121/3\r\nCantidad=10\r\nCantidadLote=4\r\nPrecio=90");
    EXPECT_EQ(op.NumeroPedido, 3);
    EXPECT_EQ(FacturacionTest::Filas("SELECT CodigoProveedor, Precio, Importe FROM LPEDIDOC WHERE NumeroPedido = 3"),
              "30,30,300");
    EXPECT_EQ(produccion->partes, QStringList{"0 121/3 Iniciar Operacion"});
    // The subcontractor's specification for the operation of the order's routing prices it.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoProceso) "
             "VALUES (121, 4, 'A1', 20, '30')");
    Ejecutar("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Descripcion, Precio) "
             "VALUES (30, 'A1', 'R1', 20, 'Temple', 30)");
    EXPECT_EQ(Generar("NumeroPedido=3\r\nCodigoArticulo=OF:121/4\r\nCantidad=10").LineaPedido, 2);
    EXPECT_EQ(FacturacionTest::Filas("SELECT Descripcion, Precio, Importe FROM LPEDIDOC WHERE NumeroPedido = 3 "
                                     "AND Linea = 2"),
              "Temple,30,300");

    // Several articles, one order.
    EXPECT_EQ(compras->GeneraPedidoCompras(30, 0, QStringLiteral("NP-7"), QStringLiteral("A1|x|2·A2|x|3"), "Silencioso"), 4);
    EXPECT_EQ(FacturacionTest::Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDOC WHERE NumeroPedido = 4 "
                                     "ORDER BY Linea"),
              "1,A1,2\n2,A2,3");
    EXPECT_EQ(Leer("SELECT NuestroPedido FROM PEDIDOC WHERE NumeroPedido = 4").toString(), "NP-7");

    // Messages of a request that names no supplier, order or series.
    sink.Clear();
    EXPECT_EQ(Generar("CodigoProveedor=77\r\nCodigoArticulo=A1\r\nCantidad=1", {}).NumeroPedido, 0);
    EXPECT_EQ(Generar("NumeroPedido=55\r\nCodigoArticulo=A1\r\nCantidad=1", {}).NumeroPedido, 0);
    EXPECT_EQ(Generar("CodigoProveedor=77\r\nCodigoArticulo=A1\r\nCantidad=1").NumeroPedido, 0);
    ASSERT_EQ(Mensajes("A"), 2);
    EXPECT_EQ(sink.Shown()[0].text, "¡No ha sido definido el Proveedor!");
    EXPECT_EQ(sink.Shown()[1].text, "¡No se ha encontrado el Número de Pedido: 55!");
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (7, 5)");
    EXPECT_EQ(Generar("CodigoArticulo=A1\r\nCantidad=1").NumeroPedido, 70001) << "the first series proposed";
    EXPECT_EQ(Generar("CodigoSerie=8\r\nCodigoArticulo=A1\r\nCantidad=1").NumeroPedido, 0);
    EXPECT_EQ(Filas("PEDIDOC"), 5);

    TMDCompras::TPeticionPedidoCompras p;
    QString error;
    EXPECT_FALSE(TMDCompras::TPeticionPedidoCompras::DeTexto("CodigoArticulo=A1\r\nCantidad=cinco", p, error));
    EXPECT_FALSE(TMDCompras::TPeticionPedidoCompras::DeTexto("FechaEntrega=31/02/2026", p, error));
}

// A fault at each write, alone or inside the caller's transaction, leaves no header and no line.
TEST_P(GeneracionPedidos, UnaAveriaNoDejaNada)
{
    struct TCaso
    {
        const char* nombre;
        std::function<void()> averiar, reparar;
        const char* datos;
    };
    const TCaso casos[] = {
        {"cabecera", [this] { Averia("PEDIDOC", "INSERT"); }, [this] { QuitarAveria("PEDIDOC", "INSERT"); },
         "CodigoArticulo=A1\r\nCantidad=5"},
        {"línea", [this] { Averia("LPEDIDOC", "INSERT"); }, [this] { QuitarAveria("LPEDIDOC", "INSERT"); },
         "CodigoArticulo=A1\r\nCantidad=5"},
        {"parte", [this] { produccion->falla = true; }, [this] { produccion->falla = false; },
         "CodigoArticulo=OF:121/3\r\nCantidad=10"},
        // Without the order's routing no specification can be found: not a line at price 0.
        {"ruta", [this] { Ejecutar("DROP TABLE ORDEN"); }, [this] { Tabla("ORDEN"); },
         "CodigoArticulo=OF:121/3\r\nCantidad=10"},
        {"dirección", [this] { Ejecutar("DROP TABLE DIRRECEP"); }, [this] { Tabla("DIRRECEP"); },
         "CodigoArticulo=A1\r\nCantidad=5"},
    };
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.nombre);
        k.averiar();
        const auto propia = Generar(QLatin1String(k.datos));
        EXPECT_EQ(propia.NumeroPedido, 0);
        EXPECT_FALSE(propia.Error.isEmpty());
        EXPECT_FALSE(EnTransaccionLlamador([&] { return Generar(QLatin1String(k.datos)).Error.isEmpty(); }));
        k.reparar();
        EXPECT_EQ(Filas("PEDIDOC"), 0);
        EXPECT_EQ(Filas("LPEDIDOC"), 0);
    }
    // A line that fails in the middle of several leaves none of them.
    Averia("LPEDIDOC", "INSERT", "NEW.CodigoArticulo = 'A1'");
    EXPECT_EQ(compras->GeneraPedidoCompras(30, 0, {}, QStringLiteral("A2|x|1·A1|x|1"), "Silencioso"), 0);
    EXPECT_EQ(Filas("PEDIDOC"), 0);
    EXPECT_EQ(Filas("LPEDIDOC"), 0);
}

// A receipt that reaches the ordered quantity ends the line; one lowered below it reopens the line
// only when the user agrees; the order's state follows.
// A purchasing module whose production member is unset takes the program's: the one the
// production area installs; none installed, the operation's line is refused.
TEST_P(GeneracionPedidos, SinProduccionPropiaTomaLaDelPrograma)
{
    compras->Produccion = nullptr;
    const auto guardada = TMDCompras::ProduccionPrograma();
    TMDCompras::ProduccionPrograma() = nullptr;
    EXPECT_EQ(Generar("CodigoArticulo=OF:121/3\r\nCantidad=10").NumeroPedido, 0);
    EXPECT_EQ(Filas("LPEDIDOC"), 0);
    TMDCompras::ProduccionPrograma() = produccion;
    EXPECT_EQ(Generar("CodigoArticulo=OF:121/3\r\nCantidad=10").LineaPedido, 1);
    TMDCompras::ProduccionPrograma() = guardada;
    EXPECT_EQ(produccion->partes, QStringList{"0 121/3 Iniciar Operacion"});
}

TEST_P(GeneracionPedidos, SituacionDeLaLineaTrasUnaRecepcion)
{
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Estado) VALUES (60, 30, 'Pendiente')");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado) "
             "VALUES (60, 1, 'A1', 5, 'Pendiente')");
    Entrada(8);
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, LineaPedido) "
             "VALUES (8, 1, 'A1', 5, 60, 1)");
    const auto estados = [this] {
        return Leer("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = 60").toString() + "/" +
               Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 60").toString();
    };
    EXPECT_TRUE(compras->ActualizarSituacionPedido(60, 1));
    EXPECT_EQ(estados(), "Terminado/Terminado");
    sink.Clear();
    EXPECT_TRUE(compras->ActualizarSituacionPedido(60, 1));
    EXPECT_EQ(Mensajes("C"), 0) << "received as ordered: nothing to ask";

    Ejecutar("UPDATE LENTRADA SET Cantidad = 3 WHERE NumeroRegistro = 8");
    sink.Script({"NO"});
    EXPECT_TRUE(compras->ActualizarSituacionPedido(60, 1));
    EXPECT_EQ(Mensajes("C"), 1);
    EXPECT_EQ(estados(), "Terminado/Terminado");
    sink.Script({"SI"});
    EXPECT_TRUE(compras->ActualizarSituacionPedido(60, 1));
    EXPECT_EQ(estados(), "Pendiente/Pendiente");
}

// The order lines of a whole receipt set at once end as setting them one by one leaves them, in
// a constant number of statements: each line named once however many receipt lines name it, a
// line not there ignored, a cancelled line kept, a finished one received short asked about once.
TEST_P(GeneracionPedidos, SituacionDeVariasLineasTrasUnaRecepcion)
{
    struct TCaso
    {
        int pedido, linea;
        double pedida;
        const char* estado;
        QList<double> recibidas;
        const char* esperado;
    };
    const QList<TCaso> casos{
        {60, 1, 5, "Pendiente", {2, 3}, "Terminado"},  // two receipt lines reach it
        {60, 2, 5, "Pendiente", {4}, "Pendiente"},     // short
        {60, 3, 5, "Anulado", {5}, "Anulado"},         // cancelled keeps its state
        {61, 1, 5, "Terminado", {3}, "Pendiente"},     // short: the user agrees
        {61, 2, 5, "Terminado", {6}, "Terminado"},     // over
        {62, 1, 5, "Pendiente", {5}, "Terminado"},     // an order whose lines all end
    };
    Entrada(8);
    int lineaEntrada = 0;
    for (const TCaso& c : casos) {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado) VALUES (?, ?, 'A1', ?, ?)",
                 {c.pedido, c.linea, c.pedida, c.estado});
        for (double r : c.recibidas)
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroPedido, "
                     "LineaPedido) VALUES (8, ?, 'A1', ?, ?, ?)",
                     {++lineaEntrada, r, c.pedido, c.linea});
    }
    const auto preparar = [&] {
        for (int pedido : {60, 61, 62})
            Ejecutar("DELETE FROM PEDIDOC WHERE NumeroPedido = ?", {pedido});
        for (int pedido : {60, 61, 62})
            Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Estado) VALUES (?, 30, 'Pendiente')",
                     {pedido});
        for (const TCaso& c : casos)
            Ejecutar("UPDATE LPEDIDOC SET Estado = ? WHERE NumeroPedido = ? AND Linea = ?",
                     {c.estado, c.pedido, c.linea});
    };
    const auto estados = [this] {
        QStringList e;
        for (const char* sql : {"SELECT NumeroPedido, Linea, Estado FROM LPEDIDOC ORDER BY NumeroPedido, Linea",
                                "SELECT NumeroPedido, 0, Estado FROM PEDIDOC ORDER BY NumeroPedido"}) {
            const TSqlResult r = Empresa().Execute(QString::fromLatin1(sql));
            for (const auto& f : r.rows)
                e << QStringLiteral("%1/%2 %3").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toString().trimmed());
        }
        return e;
    };
    // The receipt's lines in their order, each naming its order line; one line not there.
    QList<QPair<int, int>> nombradas;
    for (const TCaso& c : casos)
        for (int k = 0; k < c.recibidas.size(); ++k)
            nombradas << qMakePair(c.pedido, c.linea);
    nombradas << qMakePair(63, 1);

    preparar();
    sink.Clear();
    sink.Script({"SI"});
    QSet<QPair<int, int>> hechas;
    for (const auto& par : nombradas) {
        if (!hechas.contains(par))
            EXPECT_TRUE(compras->ActualizarSituacionPedido(par.first, par.second));
        hechas.insert(par);
    }
    const QStringList unaAUna = estados();
    EXPECT_EQ(Mensajes("C"), 1);

    preparar();
    sink.Clear();
    sink.Script({"SI"});
    const qint64 antes = Empresa().StatementCount();
    EXPECT_TRUE(compras->ActualizarSituacionPedidos(nombradas));
    // The lines and what was received read together, the changed states written together, each
    // of the three orders given its state.
    EXPECT_LE(Empresa().StatementCount() - antes, 5);
    EXPECT_EQ(Mensajes("C"), 1) << "the short finished line asked about once";
    EXPECT_EQ(estados(), unaAUna);
    for (const TCaso& c : casos)
        EXPECT_EQ(Leer("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?", {c.pedido, c.linea})
                      .toString()
                      .trimmed(),
                  QLatin1String(c.esperado))
            << c.pedido << "/" << c.linea;
    EXPECT_EQ(Leer("SELECT Estado FROM PEDIDOC WHERE NumeroPedido = 62").toString().trimmed(), "Terminado");

    // Nothing to change: the lines are read and nothing is written.
    sink.Clear();
    const qint64 despues = Empresa().StatementCount();
    EXPECT_TRUE(compras->ActualizarSituacionPedidos({{60, 1}, {61, 2}}));
    EXPECT_EQ(Empresa().StatementCount() - despues, 1);
    EXPECT_EQ(estados(), unaAUna);
}

// Two workstations (two connections on one company database) ordering in one series: each order
// gets its own number, a rolled-back order's number is taken by the next one (none lost, none
// given twice). On PostgreSQL the two also overlap: the second takes its number while the
// first's order is still uncommitted, and waits for it to commit or roll back.
TEST_P(GeneracionPedidos, DosPuestosTomanNumerosDistintos)
{
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (7, 5)");
    TXOQDatabase otraBase;
    OpenOrCreate(otraBase.Conexion(), Empresa().DatabaseName());
    TMDCompras otro(&otraBase);
    otro.Produccion = produccion;
    const QString datos = QStringLiteral("CodigoSerie=7\r\nCodigoArticulo=A1\r\nCantidad=1");
    TMDCompras::TPeticionPedidoCompras p;
    QString error;
    ASSERT_TRUE(TMDCompras::TPeticionPedidoCompras::DeTexto(datos, p, error));

    QList<int> numeros;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        numeros << compras->GeneraPedidoCompras(p, "Silencioso").NumeroPedido;
        numeros << otro.GeneraPedidoCompras(p, "Silencioso").NumeroPedido;
    }
    EXPECT_EQ(numeros, (QList<int>{70001, 70002, 70003, 70004, 70005, 70006}));
    // An order rolled back with its caller's transaction leaves its number to the next one.
    int deshecho = 0;
    EnTransaccionLlamador([&] {
        deshecho = compras->GeneraPedidoCompras(p, "Silencioso").NumeroPedido;
        return false;
    });
    EXPECT_EQ(deshecho, 70007);
    EXPECT_EQ(otro.GeneraPedidoCompras(p, "Silencioso").NumeroPedido, 70007);

    if (Pg()) {
        // The other workstation inserts while this one's order is uncommitted: it waits, then
        // takes the next number when this one commits, or the same one when it rolls back.
        // A connection belongs to the thread that opens it: the other workstation opens its own.
        const QString nombre = Empresa().DatabaseName();
        const auto tomarEnOtroPuesto = [&](qint64& numero, std::atomic<int>& sesion) {
            return std::thread([&] {
                TXOQDatabase base;
                OpenOrCreate(base.Conexion(), nombre);
                const int pid = base.Conexion().Execute("SELECT pg_backend_pid()").rows.value(0).value(0).toInt();
                TMDCompras puesto(&base);
                const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
                    [&](int) { return puesto.NuevoNumeroPedido(7); },
                    [&](qint64 n) {
                        sesion = pid;
                        return base.Conexion().Execute(
                            "INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Estado) VALUES (?, 30, 'Pendiente')", {n});
                    },
                    10);
                numero = r.Ok() ? r.Numero : -1;
                base.Conexion().Close();
            });
        };
        for (const bool confirmar : {true, false}) {
            SCOPED_TRACE(confirmar ? "confirmado" : "deshecho");
            qint64 suyo = 0;
            std::atomic<int> otraSesion = 0;
            std::thread hilo;
            int mio = 0;
            {
                TTransaccion t(sesion->Database);
                mio = compras->GeneraPedidoCompras(p, "Silencioso").NumeroPedido;
                ASSERT_GT(mio, 0);
                hilo = tomarEnOtroPuesto(suyo, otraSesion);
                // The other's insert of the same number waits for this transaction to end.
                const QDeadlineTimer plazo(60000);
                while (otraSesion == 0 && !plazo.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                EXPECT_TRUE(EsperaUnBloqueo(Empresa(), otraSesion.load())) << "the other insert never waited";
                if (confirmar)
                    EXPECT_TRUE(t.Confirmar());
                else
                    t.Fallar();
            }
            hilo.join();
            EXPECT_EQ(suyo, confirmar ? mio + 1 : mio);
        }
    }
    otraBase.Conexion().Close();
    const QString todos = FacturacionTest::Filas("SELECT NumeroPedido FROM PEDIDOC ORDER BY NumeroPedido");
    EXPECT_EQ(todos, Pg() ? "70001\n70002\n70003\n70004\n70005\n70006\n70007\n70008\n70009\n70010"
                          : "70001\n70002\n70003\n70004\n70005\n70006\n70007");
}

INSTANTIATE_FOR_ENGINES(GeneracionPedidos);

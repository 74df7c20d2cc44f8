// Order lines into delivery notes over both engines: lot splitting with the rest left in a
// shared list, a new note from two orders, the advance on the first note of an order only,
// another customer's note refused, a failure at any line leaving nothing, and two
// connections delivering the same pending line once.
#include "PedidosFixture.h"

#include "sales/deliverynotes/ImportacionPedidos.h"
#include "stock/TMDAlmacen.h"

#include "support/EsperaBloqueo.h"

#include <future>
#include <thread>

// Checks the import at two levels. This first test calls the static lot splitting alone, without a
// database; the rest choose pending lines through TSeleccionPedidos, pass them to
// TImportacionPedidos and read the tables back. The importer shares the fixture's connection and
// service, whose hooks the tests replace to record calls or force failures. Refused imports are
// judged by comparing the notes and order line states before and after.
TEST(RepartoLotes, LotesHastaLaCantidadYRestoEnLaLista)
{
    struct Caso
    {
        QStringList lista;
        double cantidad;
        bool control;
        QString porciones, resto;
    };
    // Entries read lot;quantity;;warehouse. In the first case 10 takes all 6 of L1 and 4 of L2,
    // and the remaining 5 go back under ALM, the warehouse passed in, not W2. In the second the
    // lots hold only 9 and the missing 1 gets no portion. A quantity of 0, or control switched
    // off, gives a single portion without lot and leaves the list alone; an entry with an empty
    // lot name is still used up.
    const QList<Caso> casos = {
        {{"L1;6;;W1", "L2;9;;W2"}, 10, true, "L1:6:W1 L2:4:W2", "L2;5;;ALM"},
        {{"L1;6;;", "L2;3;;"}, 10, true, "L1:6:ALM L2:3:ALM", ""},
        {{"L1;6;;W1"}, 0, true, ":0:ALM", "L1;6;;W1"},
        {{"L1;6;;W1"}, 8, false, ":8:ALM", "L1;6;;W1"},
        {{";7;;"}, 7, true, ":7:ALM", ""},
    };
    for (const Caso& c : casos) {
        // The split changes the list it is given, so each case works on a copy.
        QStringList lista = c.lista;
        QStringList texto;
        for (const TPorcionLote& p : TImportacionPedidos::RepartirLotes(lista, c.cantidad, c.control, "ALM", {}))
            texto << p.NumeroLote + ":" + QString::number(p.Cantidad) + ":" + p.CodigoAlmacen;
        EXPECT_EQ(texto.join(' '), c.porciones) << c.lista.join('|').toStdString();
        EXPECT_EQ(lista.join('|'), c.resto);
    }
}

class ImportacionPedidosTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        importacion = std::make_unique<TImportacionPedidos>(marco->Database, *facturacion, *almacen, *servicio);
        // Records the order of each call and answers with pedidoOk, so a test can see which orders
        // were touched and when.
        servicio->Enlaces.AsignaEstadoPedido = [this](int pedido) {
            estadosPedido << pedido;
            return pedidoOk;
        };
    }
    void TearDown() override
    {
        // The importer goes before the database and modules it was built from.
        importacion.reset();
        PedidosTest::TearDown();
    }
    // The pending lines of an order as the selection dialog offers them, all chosen.
    QList<TLineaSeleccionPedido> Elegir(int cliente, const QList<int>& pedidos)
    {
        // The customer is loaded before any order is marked, and Lineas is read only after
        // Confirmar. Calling this again after an import offers what is still pending by then.
        TSeleccionPedidos s(marco->Database, *almacen, *facturacion);
        s.CargarCliente(cliente);
        for (int p : pedidos)
            s.MarcarPedido(p);
        s.Confirmar();
        return s.Lineas;
    }
    bool Importar(TDatosImportacionPedidos& datos)
    {
        // The import also writes to datos: the lots left over come back in DatosLotes.
        return importacion->Importar(datos, error);
    }
    // Joined to Estado() in the before and after comparisons, so that a change to an order line
    // shows as well as one to the notes.
    QString EstadosLineasPedido() { return Texto("SELECT NumeroRegistro, Linea, Estado FROM LPEDIDO ORDER BY 1, 2"); }

    std::unique_ptr<TImportacionPedidos> importacion;
    QList<int> estadosPedido;
    QString error;
};

TEST_P(ImportacionPedidosTest, NuevoAlbaranDeDosPedidosSumaTotalesYSinSuPedido)
{
    Pedido(20, 1, "S-20", 5, 2);
    Pedido(21, 1, "S-21", 7, 3);
    LineaPedido(20, 1, "A", 10, "2026-04-01", 2);
    LineaPedido(21, 1, "B", 4, "2026-04-02", 5);
    TDatosImportacionPedidos datos;
    datos.NumeroAlbaran = 50;
    datos.EsNuevoAlbaran = true;
    datos.Lineas = Elegir(1, {20, 21});
    ASSERT_EQ(datos.Lineas.size(), 2);
    ASSERT_TRUE(Importar(datos)) << qPrintable(error);
    EXPECT_EQ(datos.NumeroAlbaran, 50);
    // Weight and packages add up over both orders: 5 + 7 = 12 and 2 + 3 = 5. SuPedido stays empty
    // because S-20 and S-21 differ and the header has room for one reference.
    EXPECT_EQ(Texto("SELECT CodigoCliente, SuPedido, PesoNeto, NumeroBultos FROM ALBARAN WHERE NumeroAlbaran = 50"),
              "1,,12,5");
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe, NumeroRegistro, LineaRegistro FROM LALBARAN "
                    "WHERE NumeroAlbaran = 50 ORDER BY Linea"),
              "1,A,10,20,20,1;2,B,4,20,21,1");
    EXPECT_EQ(EstadosLineasPedido(), "20,1,Terminado;21,1,Terminado");
    EXPECT_EQ(estadosPedido, (QList<int>{20, 21}));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 2);
    // The service's switches are off again.
    EXPECT_FALSE(servicio->ImportacionEnCurso());
}

TEST_P(ImportacionPedidosTest, AnticipoSoloEnElPrimerAlbaranDelPedido)
{
    Pedido(30, 1, "S-30", 0, 0, 100);
    LineaPedido(30, 1, "A", 10, "2026-04-01");
    for (int albaran : {60, 61}) {
        TDatosImportacionPedidos datos;
        datos.NumeroAlbaran = albaran;
        datos.EsNuevoAlbaran = true;
        datos.Lineas = Elegir(1, {30});
        ASSERT_EQ(datos.Lineas.size(), 1);
        // Delivers 4 of the 10 each time. The state is set to Pendiente by hand so that the line
        // stays open and the second round can choose it again; after both notes 2 units are still
        // to be served.
        datos.Lineas[0].Cantidad = 4;
        datos.Lineas[0].Estado = "Pendiente";
        ASSERT_TRUE(Importar(datos)) << qPrintable(error);
    }
    // Both notes carry the reference of their single order, but the advance of 100 goes to note 60
    // alone; repeating it on 61 would count it twice.
    EXPECT_EQ(Texto("SELECT NumeroAlbaran, SuPedido, ImporteAnticipo FROM ALBARAN ORDER BY 1"), "60,S-30,100;61,S-30,0");
    EXPECT_EQ(EstadosLineasPedido(), "30,1,Pendiente");
}

TEST_P(ImportacionPedidosTest, AlbaranExistenteDeOtroClienteRechazado)
{
    Albaran(70, 2);
    Pedido(31);
    LineaPedido(31, 1, "A", 10, "2026-04-01");
    TDatosImportacionPedidos datos;
    datos.NumeroAlbaran = 70;
    // The order belongs to customer 1, the fixture's default, while note 70 belongs to customer 2.
    datos.Lineas = Elegir(1, {31});
    const QString antes = Estado() + EstadosLineasPedido();
    EXPECT_FALSE(Importar(datos));
    EXPECT_EQ(error, "¡El Código de Cliente debe ser igual al del albarán existente!");
    EXPECT_EQ(Estado() + EstadosLineasPedido(), antes);
}

TEST_P(ImportacionPedidosTest, AlbaranExistenteRecibeLineasYTotalesDelPedido)
{
    Albaran(71, 1);
    Ejecutar("UPDATE ALBARAN SET SuPedido = 'OTRO', PesoNeto = 1 WHERE NumeroAlbaran = 71");
    Pedido(32, 1, "S-32", 5);
    LineaPedido(32, 1, "A", 3, "2026-04-01");
    TDatosImportacionPedidos datos;
    datos.NumeroAlbaran = 71;
    datos.Lineas = Elegir(1, {32});
    ASSERT_TRUE(Importar(datos)) << qPrintable(error);
    // The order's weight is added to the note's own, 1 + 5 = 6, and SuPedido is emptied because
    // OTRO and S-32 do not match.
    EXPECT_EQ(Texto("SELECT SuPedido, PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 71"), ",6");
    EXPECT_EQ(Texto("SELECT Linea, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 71"), "1,3");
}

TEST_P(ImportacionPedidosTest, LotesCompartidosDividenLaLinea)
{
    Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'SI'");
    Ejecutar("INSERT INTO NALMACEN (Codigo) VALUES ('ALM')");
    // PARAALMA was changed directly in the table, so the stock module has to read its parameters
    // again before lot control takes effect.
    almacen->RefrescarParametros();
    Pedido(33);
    LineaPedido(33, 1, "A", 10, "2026-04-01");
    TDatosImportacionPedidos datos;
    datos.NumeroAlbaran = 72;
    datos.EsNuevoAlbaran = true;
    datos.AlmacenSalida = "ALM";
    datos.DatosLotes = "L1;6;;\r\nL2;9;;";
    datos.Lineas = Elegir(1, {33});
    ASSERT_TRUE(Importar(datos)) << qPrintable(error);
    // One order line of 10 becomes two note lines, 6 from L1 and 4 from L2, both leaving from ALM
    // because the entries name no warehouse. The 5 left of L2 return in DatosLotes for the next
    // use of the shared list.
    EXPECT_EQ(Texto("SELECT Linea, NumeroLote, Cantidad, CodigoAlmacenSalida FROM LALBARAN ORDER BY Linea"),
              "1,L1,6,ALM;2,L2,4,ALM");
    EXPECT_EQ(datos.DatosLotes, "L2;5;;ALM");
}

TEST_P(ImportacionPedidosTest, UnFalloEnCualquierLineaNoDejaNada)
{
    Pedido(34);
    LineaPedido(34, 1, "A", 10, "2026-04-01");
    LineaPedido(34, 2, "B", 5, "2026-04-02");
    LineaPedido(34, 3, "A", 2, "2026-04-03");
    const QString antes = Estado() + EstadosLineasPedido();
    for (int fallo = 1; fallo <= 4; ++fallo) {
        SCOPED_TRACE(fallo);
        int movimientos = 0;
        // Lines 1 to 3 fail at their movement; 4: the order state fails after the last line.
        servicio->Enlaces.InsertarMovimientoAlbaran = [&](const QString& texto) {
            // The counter starts again each round, so round 2 lets the first movement through and
            // fails the second. In round 4 it never matches, as there are only three lines.
            return ++movimientos == fallo ? QString("Error: sin stock") : Movimiento(texto);
        };
        int estados = 0;
        // Counts only in round 4, where the first two calls succeed and the third fails, with all
        // three lines already written.
        servicio->Enlaces.AsignaEstadoPedido = [&](int) { return fallo != 4 || ++estados < 3; };
        TDatosImportacionPedidos datos;
        datos.NumeroAlbaran = 80;
        datos.EsNuevoAlbaran = true;
        // Choosing the lines afresh each round also proves that the failed import before it left
        // all three pending.
        datos.Lineas = Elegir(1, {34});
        ASSERT_EQ(datos.Lineas.size(), 3);
        EXPECT_FALSE(Importar(datos));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Estado() + EstadosLineasPedido(), antes);
        EXPECT_FALSE(marco->Database->InTransaction());
    }
}

TEST_P(ImportacionPedidosTest, DosConexionesEntreganLaLineaUnaSolaVez)
{
    Pedido(35);
    LineaPedido(35, 1, "A", 10, "2026-04-01");
    Albaran(90);
    TDatosImportacionPedidos datos;
    datos.NumeroAlbaran = 91;
    datos.EsNuevoAlbaran = true;
    datos.Lineas = Elegir(1, {35});
    // Another workstation serves the same line while this one has it selected: it holds the
    // order line locked until its note is committed.
    // On PostgreSQL this workstation's server process waits; on SQLite any writer's wait shows.
    const QVariant pid = Pg() ? Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0) : QVariant();
    // Two promises keep the stations in step: bloqueada tells this thread that the row is locked,
    // esperada carries back whether this thread was really seen waiting for it.
    std::promise<bool> bloqueada;
    std::promise<bool> esperada;
    std::thread otraEstacion([&] {
        TSqlConnection otra;
        OpenOrCreate(otra, m_main);
        const bool ok = otra.BeginTransaction() &&
                        otra.Execute("UPDATE LPEDIDO SET Estado = 'Terminado' WHERE NumeroRegistro = 35 AND Linea = 1").ok &&
                        otra.Execute("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                                     "LineaRegistro) VALUES (90, 1, 'A', 10, 35, 1)")
                            .ok;
        // Signalled only after the writes, so the import cannot reach the order line first.
        bloqueada.set_value(ok);
        // Until this workstation waits for it.
        esperada.set_value(ok && EsperaUnBloqueo(otra, pid));
        // Committing earlier would let the import find the line already finished without ever
        // waiting, and the race would go untested.
        otra.Commit();
        otra.Close();
    });
    ASSERT_TRUE(bloqueada.get_future().get()) << "other workstation";
    const bool ok = Importar(datos);
    // Joined before the checks, so the other station has committed and closed by the time the
    // tables are read.
    otraEstacion.join();
    EXPECT_TRUE(esperada.get_future().get()) << "this workstation never waited for the line";
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains("35/1")) << qPrintable(error);
    // Only the other station's line exists; the header of note 91 was undone together with the
    // refused line.
    EXPECT_EQ(Texto("SELECT NumeroAlbaran, Linea, Cantidad FROM LALBARAN ORDER BY 1"), "90,1,10");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 91").toInt(), 0);
}

// The TEST_P cases run once per engine through this; RepartoLotes is a plain TEST and needs none.
INSTANTIATE_FOR_ENGINES(ImportacionPedidosTest);

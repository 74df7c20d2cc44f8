// Two workstations posting movements of one article at once, one of them back-dated; and of
// different articles at full speed.
#include "AlmacenFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "support/DosPuestos.h"

#include <QScopeGuard>

#include <functional>
#include <future>
#include <thread>

class ConcurrenciaStock : public AlmacenTest
{
protected:
    // One workstation: its own connection, opened in its own thread, and its own module.
    void Puesto(int primerDia, int movimientos, QString* error)
    {
        auto db = std::make_unique<TXOQDatabase>();
        if (!db->Conexion().Open(Params(Empresa().DatabaseName()))) {
            *error = db->Conexion().LastError();
            return;
        }
        TMDAlmacen modulo(nullptr, db.get());
        for (int i = 0; i < movimientos; ++i) {
            int numero = 0;
            QString fallo;
            if (!modulo.InsertarMovimiento("A", Dia(primerDia + i % 3), Hora(9, 0, i), i % 4 ? "EC" : "SV", 0,
                                           {}, 1 + i % 5, TImporte(2 + i % 3), TImporte((2 + i % 3) * (1 + i % 5)),
                                           0, 0, {}, {}, {}, {}, {}, {}, numero, fallo)) {
                *error = fallo;
                return;
            }
        }
        db->Conexion().Close();
    }

    // Whether another workstation (`otro`, PostgreSQL) could take the numbering's lock and each
    // article's: "libre" or "tomado" for each, in that order (taken, they end with its transaction).
    static QString Libres(TSqlConnection& otro, const QString& numeracion, const QStringList& articulos)
    {
        QString sql = QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?))");
        QVariantList valores{numeracion};
        for (const QString& a : articulos) {
            sql += QStringLiteral(", pg_try_advisory_xact_lock(hashtext(current_schema()), hashtext(?))");
            valores << a;
        }
        const TSqlResult r = otro.ExecuteNative(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList v;
        for (const QVariant& x : r.rows.value(0))
            v << (x.toBool() ? "libre" : "tomado");
        return v.join(',');
    }

    // Another workstation, on a connection of its own thread, writes a movement numbered Numero
    // and commits it after a pause; answered once the row is written (its commit's answer to
    // come), or invalid when it could not be.
    std::future<bool> TomarNumero(int Numero)
    {
        std::promise<bool> escrita;
        std::future<bool> hecha = escrita.get_future();
        auto otro = std::async(std::launch::async, [this, Numero, escrita = std::move(escrita)]() mutable {
            TSqlConnection c;
            const bool ok = c.Open(Params(Empresa().DatabaseName())) && c.BeginTransaction() &&
                            c.Execute("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, "
                                      "Cantidad) VALUES (?, 'B', ?, ?, 'EC', 1)",
                                      {Numero, Dia(1), Hora(9, 0, 0)})
                                .ok;
            escrita.set_value(ok);
            if (!ok)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const bool confirmada = c.Commit();
            c.Close();
            return confirmada;
        });
        return hecha.get() ? std::move(otro) : std::future<bool>();
    }
};

TEST_P(ConcurrenciaStock, NumerosDistintosYSaldosCorrectos)
{
    Articulo("A");
    Insertar({.fecha = Dia(10), .tipo = "EC", .cantidad = 50, .precio = 1});
    QString error1, error2;
    auto a = std::async(std::launch::async, [&] { Puesto(1, 12, &error1); });
    auto b = std::async(std::launch::async, [&] { Puesto(11, 12, &error2); });
    ASSERT_EQ(a.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "bloqueo";
    ASSERT_EQ(b.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "bloqueo";
    // A post that waited the whole busy time-out for the other workstation would have failed.
    EXPECT_TRUE(error1.isEmpty()) << qPrintable(error1);
    EXPECT_TRUE(error2.isEmpty()) << qPrintable(error2);
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Numero) FROM MOVIMTO").toInt(), 25);
    // The balances stored are those of a regeneration of everything (to the last of the six
    // decimals: a regeneration starts from the stored, rounded average).
    const TSqlResult antes = Empresa().Execute("SELECT Numero, StockArticulo, PrecioMedio, Precio FROM MOVIMTO ORDER BY Numero");
    EXPECT_EQ(almacen->RegeneraMovimientos("A|01/01/2000", {}), "");
    const TSqlResult despues = Empresa().Execute("SELECT Numero, StockArticulo, PrecioMedio, Precio FROM MOVIMTO ORDER BY Numero");
    ASSERT_EQ(antes.rows.size(), despues.rows.size());
    for (int i = 0; i < antes.rows.size(); ++i)
        for (int c = 1; c < 4; ++c)
            EXPECT_NEAR(antes.rows[i][c].toDouble(), despues.rows[i][c].toDouble(), 2e-6) << i << " " << c;
}

// Posts of different articles do not wait for each other's article, yet never take the same
// movement number: none is refused, and each article's balances run in its own order.
TEST_P(ConcurrenciaStock, ArticulosDistintosAPlenaVelocidad)
{
    Articulo("A");
    Articulo("B");
    constexpr int kMovimientos = 300;
    const QStringList errores = DosPuestosALaVez(Params(Empresa().DatabaseName()), [](int puesto, TXOQDatabase& db) {
        TMDAlmacen modulo(nullptr, &db);
        const QString articulo = puesto == 0 ? "A" : "B";
        for (int i = 0; i < kMovimientos; ++i) {
            int numero = 0;
            QString fallo;
            if (!modulo.InsertarMovimiento(articulo, Dia(1), Hora(9, i / 60, i % 60), "EC", 0, {}, 1, TImporte(2),
                                           TImporte(2), 0, 0, {}, {}, {}, {}, {}, {}, numero, fallo))
                return fallo.isEmpty() ? QStringLiteral("refused") : fallo;
        }
        return QString();
    });
    EXPECT_EQ(errores, (QStringList{"", ""}));
    EXPECT_EQ(Leer("SELECT COUNT(DISTINCT Numero) FROM MOVIMTO").toInt(), 2 * kMovimientos);
    for (const char* articulo : {"A", "B"}) {
        // The n-th entry of one unit leaves n units.
        const TSqlResult r = Empresa().Execute(
            "SELECT StockArticulo FROM MOVIMTO WHERE CodigoArticulo = ? ORDER BY Fecha, Hora, Numero", {articulo});
        ASSERT_EQ(r.rows.size(), kMovimientos) << articulo;
        for (int i = 0; i < r.rows.size(); ++i)
            ASSERT_DOUBLE_EQ(r.rows[i][0].toDouble(), i + 1) << articulo << " " << i;
    }
}

// A sink that runs `AlPreguntar` while a prompt is on screen, before it answers.
class TSinkQueObserva : public THeadlessMessageSink
{
public:
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override
    {
        if (kind == QLatin1String("P") && AlPreguntar)
            AlPreguntar();
        return THeadlessMessageSink::Show(kind, text, defaultAnswer, masked);
    }
    std::function<void()> AlPreguntar;
};

// The warehouse a movement lacks is asked for before its transaction: while the person answers,
// this workstation holds no lock and another one writes the article at once (it is not let wait:
// on SQLite with no busy time-out, on PostgreSQL with NOWAIT, a held lock fails its write).
TEST_P(ConcurrenciaStock, LaPreguntaDelAlmacenNoRetieneAOtrosPuestos)
{
    Parametros({{"ControlAlmacenes", "SI"}});
    Articulo("A");
    TSqlConnectionParams params = Params(Empresa().DatabaseName());
    params.busyTimeoutMs = 0;
    TSqlConnection otro;
    ASSERT_TRUE(otro.Open(params)) << qPrintable(otro.LastError());
    const QString escritura = Pg() ? "SELECT Codigo FROM ARTICULO WHERE Codigo = 'A' FOR UPDATE NOWAIT"
                                   : "UPDATE ARTICULO SET Descripcion = Descripcion WHERE Codigo = 'A'";
    TSinkQueObserva observador;
    observador.Script({"01"});
    int preguntas = 0;
    bool enTransaccion = true;
    QString fallo = "no write";
    observador.AlPreguntar = [&] {
        ++preguntas;
        enTransaccion = Empresa().InTransaction();
        const bool escrito = otro.BeginTransaction() && otro.Execute(escritura).ok;
        fallo = escrito ? QString() : otro.LastError();
        escrito ? otro.Commit() : otro.Rollback();
    };
    TMensajeria::Instance().SetSink(&observador);
    const auto restaurar = qScopeGuard([this] { TMensajeria::Instance().SetSink(&sink); });
    const int numero = Insertar({.tipo = "EC", .cantidad = 1});
    EXPECT_EQ(preguntas, 1);
    EXPECT_FALSE(enTransaccion);
    EXPECT_TRUE(fallo.isEmpty()) << qPrintable(fallo);
    EXPECT_EQ(Leer("SELECT CodigoAlmacen FROM MOVIMTO WHERE Numero = ?", {numero}).toString(), "01");
    otro.Close();
}

// While a movement's transaction is open, another workstation can take neither the movements'
// numbering nor that article; another article it can, and both once the transaction ends.
TEST_P(ConcurrenciaStock, UnMovimientoEnCursoRetieneLaNumeracionYSuArticulo)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite's transaction holds the whole database's write lock";
    Articulo("A");
    TSqlConnection otro;
    ASSERT_TRUE(otro.Open(Params(Empresa().DatabaseName()))) << qPrintable(otro.LastError());
    const QString numeracion = TNumeracion(otro).ClaveNumeracion("MOVIMTO");
    const auto libres = [&] { return Libres(otro, numeracion, {"A", "B"}); };
    ASSERT_TRUE(Empresa().BeginTransaction());
    Insertar({.tipo = "EC", .cantidad = 1});
    EXPECT_EQ(libres(), "tomado,tomado,libre");
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(libres(), "libre,libre,libre");
    // A list of movements the same, its numbering taken with its articles.
    Articulo("C");
    QList<TMDAlmacen::TMovimientoLista> lista(2);
    for (int i = 0; i < lista.size(); ++i) {
        lista[i].CodigoArticulo = i ? "A" : "C";
        lista[i].Fecha = Dia(2);
        lista[i].Hora = Hora(9, 0, i);
        lista[i].TipoMovimiento = "EC";
        lista[i].Cantidad = 1;
    }
    sesion->Database->StartTransaction();
    QString error;
    ASSERT_TRUE(almacen->InsertarMovimientos(lista, {}, error)) << qPrintable(error);
    EXPECT_EQ(libres(), "tomado,tomado,libre");
    sesion->Database->Commit();
    EXPECT_EQ(libres(), "libre,libre,libre");
    EXPECT_GT(lista[1].NumeroMovimiento, lista[0].NumeroMovimiento);
    otro.Close();
}

// Inside a transaction already open the article's behaviour decides the locks: an article that
// moves no stock takes none and writes nothing; any other (the behaviour told apart by its exact
// spelling, as the movement's own rules tell it) takes the numbering's and its own, as above.
TEST_P(ConcurrenciaStock, DentroDeUnaTransaccionElComportamientoDecideLosBloqueos)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite's transaction holds the whole database's write lock";
    TSqlConnection otro;
    ASSERT_TRUE(otro.Open(Params(Empresa().DatabaseName()))) << qPrintable(otro.LastError());
    const QString numeracion = TNumeracion(otro).ClaveNumeracion("MOVIMTO");
    const struct
    {
        const char* articulo;
        const char* comportamiento;
        const char* bloqueos;
        int movimientos;
    } casos[] = {
        {"A", "", "tomado,tomado", 1},
        {"S", "Sin Stock", "tomado,tomado", 1},
        {"N", "Sin Movimientos", "libre,libre", 0},
        {"M", "sin movimientos", "tomado,tomado", 1},
        {"X", nullptr, "tomado,tomado", 1}, // no such article
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.articulo);
        if (caso.comportamiento)
            Articulo(caso.articulo, caso.comportamiento);
        const auto libres = [&] { return Libres(otro, numeracion, {caso.articulo}); };
        ASSERT_TRUE(Empresa().BeginTransaction());
        const int numero = Insertar({.articulo = caso.articulo, .tipo = "EC", .cantidad = 1});
        EXPECT_EQ(libres(), QString::fromLatin1(caso.bloqueos));
        ASSERT_TRUE(Empresa().Commit());
        EXPECT_EQ(libres(), "libre,libre");
        EXPECT_EQ(numero != 0, caso.movimientos == 1);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = ?", {caso.articulo}).toInt(), caso.movimientos);
    }
    otro.Close();
}

// A number another workstation took past the service (its row not yet committed when the
// movement is inserted) is not the movement's: the insert waits for that row and takes the next.
TEST_P(ConcurrenciaStock, UnNumeroTomadoFueraDelServicioDaElSiguiente)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite's transaction holds the whole database's write lock";
    Articulo("A");
    Insertar({.tipo = "EC", .cantidad = 5});
    const int siguiente = Leer("SELECT MAX(Numero) FROM MOVIMTO").toInt() + 1;
    std::future<bool> otro = TomarNumero(siguiente);
    ASSERT_TRUE(otro.valid());
    int numero = 0;
    QString error;
    EXPECT_TRUE(almacen->InsertarMovimiento("A", Dia(2), Hora(9, 0, 0), "SV", 0, {}, 1, TImporte(2), TImporte(2), 0, 0, {},
                                            {}, {}, {}, {}, {}, numero, error))
        << qPrintable(error);
    EXPECT_TRUE(otro.get());
    EXPECT_EQ(numero, siguiente + 1);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM MOVIMTO WHERE Numero = ?", {numero}).toString(), "A");
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM MOVIMTO WHERE Numero = ?", {siguiente}).toString(), "B");
}

// The same for a list of movements, whether its rows go as one statement (all of them last in
// their articles' ledgers) or as two (one of them back-dated): the whole list takes the numbers
// after the one taken, each row written once.
TEST_P(ConcurrenciaStock, UnNumeroTomadoFueraDelServicioDaLaListaSiguiente)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite's transaction holds the whole database's write lock";
    Articulo("A");
    Articulo("C");
    struct TCaso
    {
        const char* nombre;
        int diaA; // the list's movement of A; A has a movement on day 3
    };
    for (const TCaso& caso : {TCaso{"todos al final", 5}, TCaso{"uno atrasado", 2}}) {
        SCOPED_TRACE(caso.nombre);
        Ejecutar("DELETE FROM MOVIMTO");
        Insertar({.fecha = Dia(3), .tipo = "EC", .cantidad = 5, .precio = 1});
        const int siguiente = Leer("SELECT MAX(Numero) FROM MOVIMTO").toInt() + 1;
        QList<TMDAlmacen::TMovimientoLista> lista(2);
        for (int i = 0; i < lista.size(); ++i) {
            lista[i].CodigoArticulo = i ? "C" : "A";
            lista[i].Fecha = Dia(i ? 5 : caso.diaA);
            lista[i].Hora = Hora(9, 0, i);
            lista[i].TipoMovimiento = "EC";
            lista[i].Cantidad = 1 + i;
            lista[i].Precio = TImporte(2);
            lista[i].Importe = TImporte(2 * (1 + i));
        }
        std::future<bool> otro = TomarNumero(siguiente);
        ASSERT_TRUE(otro.valid());
        QString error;
        EXPECT_TRUE(almacen->InsertarMovimientos(lista, {}, error)) << qPrintable(error);
        EXPECT_TRUE(otro.get());
        EXPECT_EQ(lista[0].NumeroMovimiento, siguiente + 1);
        EXPECT_EQ(lista[1].NumeroMovimiento, siguiente + 2);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 4);
        EXPECT_EQ(Leer("SELECT CodigoArticulo FROM MOVIMTO WHERE Numero = ?", {siguiente}).toString(), "B");
        EXPECT_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Numero = ?", {siguiente + 2}).toDouble(), 2);
        // The back-dated movement's article regenerated after it: its later row counts it.
        EXPECT_EQ(Leer("SELECT MAX(StockArticulo) FROM MOVIMTO WHERE CodigoArticulo = 'A'").toDouble(), 6);
    }
}

INSTANTIATE_FOR_ENGINES(ConcurrenciaStock);


// How the movements move the balances and the average price, through the module's insertion,
// change and deletion.
#include "AlmacenFixture.h"
#include "OraculoRegeneracion.h"
#include "core/data/components/Transaccion.h"
#include "stock/LibroMovimientos.h"

#include <optional>

class LibroMovimientos : public AlmacenTest
{
};

TEST_P(LibroMovimientos, MediaPonderadaDeLasEntradas)
{
    Articulo("A");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
    const int ec = Insertar({.fecha = Dia(2), .tipo = "EC", .cantidad = 10, .precio = 5});
    EXPECT_DOUBLE_EQ(Columna(ec, "PrecioMedio"), 4.5);
    EXPECT_DOUBLE_EQ(Columna(ec, "StockArticulo"), 20);
    // An SV is valued at the average price, whatever the document said.
    const int sv = Insertar({.fecha = Dia(3), .tipo = "SV", .cantidad = 4, .precio = 99});
    EXPECT_DOUBLE_EQ(Columna(sv, "Precio"), 4.5);
    EXPECT_DOUBLE_EQ(Columna(sv, "Importe"), 18);
    EXPECT_DOUBLE_EQ(Columna(sv, "StockArticulo"), 16);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A"), 16);
}

TEST_P(LibroMovimientos, EntradaDesdeStockNegativoYHastaCero)
{
    Articulo("A");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 5, .precio = 2});
    Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 10});
    const int ec = Insertar({.fecha = Dia(3), .tipo = "EC", .cantidad = 10, .precio = 7});
    EXPECT_DOUBLE_EQ(Columna(ec, "StockArticulo"), 5);
    EXPECT_DOUBLE_EQ(Columna(ec, "PrecioMedio"), 7); // from -5 to +5: the entry's price
    const int cero = Insertar({.fecha = Dia(4), .tipo = "EC", .cantidad = -5, .precio = 100});
    EXPECT_DOUBLE_EQ(Columna(cero, "StockArticulo"), 0);
    EXPECT_DOUBLE_EQ(Columna(cero, "PrecioMedio"), 7); // down to 0: the average stays
}

TEST_P(LibroMovimientos, UnaEntradaAtrasadaReescribeLasPosteriores)
{
    Articulo("A");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
    const int sv = Insertar({.fecha = Dia(5), .tipo = "SV", .cantidad = 5});
    EXPECT_DOUBLE_EQ(Columna(sv, "Precio"), 4);
    Insertar({.fecha = Dia(3), .tipo = "EC", .cantidad = 10, .precio = 5});
    EXPECT_DOUBLE_EQ(Columna(sv, "StockArticulo"), 15);
    EXPECT_DOUBLE_EQ(Columna(sv, "Precio"), 4.5);
}

// PostgreSQL keeps half of each ledger page free: a regeneration's new balances (no indexed
// column among them) then fit beside the old row and no index entry is rewritten.
TEST_P(LibroMovimientos, ElLibroDejaSitioParaReescribirSusFilas)
{
    if (GetParam() != TSqlEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no storage options";
    EXPECT_EQ(Leer("SELECT array_to_string(reloptions, ',') FROM pg_class"
                   " WHERE relname = 'movimto' AND relnamespace = current_schema()::regnamespace")
                  .toString(),
              "fillfactor=50");
}

TEST_P(LibroMovimientos, InventarioPorAlmacen)
{
    Parametros({{"ControlAlmacenes", "SI"}});
    Articulo("A");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 3, .precio = 1, .almacen = "A"});
    Insertar({.fecha = Dia(1), .hora = Hora(11), .tipo = "EC", .cantidad = 7, .precio = 1, .almacen = "B"});
    const int inv = Insertar({.fecha = Dia(2), .tipo = "I", .cantidad = 7, .precio = 2, .almacen = "A"});
    EXPECT_DOUBLE_EQ(Columna(inv, "StockAlmacen"), 7);
    EXPECT_DOUBLE_EQ(Columna(inv, "StockArticulo"), 14);
    EXPECT_DOUBLE_EQ(Columna(inv, "PrecioMedio"), 2);
    // The warehouses named were created, with the article's row in each.
    EXPECT_EQ(Leer("SELECT Nombre FROM NALMACEN WHERE Codigo = 'B'").toString(), "Almacén B");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALMACEN WHERE CodigoArticulo = 'A'").toInt(), 2);
}

TEST_P(LibroMovimientos, MismoSegundoSeReprocesa)
{
    Articulo("A");
    const int primero = Insertar({.fecha = Dia(1), .hora = Hora(10), .tipo = "EC", .cantidad = 1, .precio = 1});
    const int segundo = Insertar({.fecha = Dia(1), .hora = Hora(10), .tipo = "EC", .cantidad = 2, .precio = 1});
    EXPECT_DOUBLE_EQ(Columna(segundo, "StockArticulo"), 3);
    // Changing the first in place regenerates from its moment: the second, of the same second,
    // follows it.
    int nuevo = 0;
    QString error;
    ASSERT_TRUE(almacen->ModificarMovimiento(primero, "A", Dia(1), Hora(10), "EC", 0, {}, 5,
                                             TImporte(1), TImporte(5), 0, 0, {}, {}, {}, {}, {},
                                             nuevo, error));
    EXPECT_EQ(nuevo, primero);
    EXPECT_DOUBLE_EQ(Columna(segundo, "StockArticulo"), 7);
}

TEST_P(LibroMovimientos, CambioDePrecioSoloRegeneraCuandoMueveLaMedia)
{
    Articulo("A");
    const int ec = Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
    const int sv = Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 1});
    int nuevo = 0;
    QString error;
    // An SV's price alone: the row changes, nothing is regenerated (its stored price stays as
    // written until a regeneration values it again).
    ASSERT_TRUE(almacen->ModificarMovimiento(sv, "A", Dia(2), Hora(10), "SV", 0, {}, 1, TImporte(9),
                                             TImporte(9), 0, 0, {}, {}, {}, {}, {}, nuevo, error));
    EXPECT_DOUBLE_EQ(Columna(sv, "Precio"), 9);
    // An EC's price: regenerated, the SV after it valued at the new average.
    ASSERT_TRUE(almacen->ModificarMovimiento(ec, "A", Dia(1), Hora(10), "EC", 0, {}, 10, TImporte(6),
                                             TImporte(60), 0, 0, {}, {}, {}, {}, {}, nuevo, error));
    EXPECT_DOUBLE_EQ(Columna(sv, "Precio"), 6);
    EXPECT_DOUBLE_EQ(Columna(sv, "PrecioMedio"), 6);
}

TEST_P(LibroMovimientos, CambioDeFechaDaOtroNumero)
{
    Articulo("A");
    const int ec = Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
    Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 1});
    int nuevo = 0;
    QString error;
    ASSERT_TRUE(almacen->ModificarMovimiento(ec, "A", Dia(3), Hora(10), "EC", 0, {}, 10, TImporte(4),
                                             TImporte(40), 0, 0, {}, {}, {}, {}, {}, nuevo, error));
    EXPECT_NE(nuevo, ec);
    EXPECT_FALSE(Leer("SELECT Numero FROM MOVIMTO WHERE Numero = ?", {ec}).isValid());
    EXPECT_DOUBLE_EQ(Columna(nuevo, "StockArticulo"), 9);
    // A movement that is not there is not changed.
    EXPECT_FALSE(almacen->ModificarMovimiento(999, "A", Dia(3), Hora(10), "EC", 0, {}, 1, TImporte(1),
                                              TImporte(1), 0, 0, {}, {}, {}, {}, {}, nuevo, error));
}

TEST_P(LibroMovimientos, EliminarRegeneraDesdeSuMomento)
{
    Articulo("A");
    const int ec = Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 4});
    const int otro = Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 5, .precio = 4});
    ASSERT_TRUE(almacen->EliminarMovimiento(ec));
    EXPECT_DOUBLE_EQ(Columna(otro, "StockArticulo"), 5);
    EXPECT_TRUE(almacen->EliminarMovimiento(12345)); // nothing to delete
}

TEST_P(LibroMovimientos, ComportamientosSinMovimientosSinStockYDestinoOF)
{
    Articulo("N", "Sin Movimientos");
    Articulo("S", "Sin Stock");
    EXPECT_EQ(Insertar({.articulo = "N", .tipo = "EC", .cantidad = 1}), 0);
    EXPECT_EQ(Insertar({.articulo = "OF:12/1", .tipo = "EC", .cantidad = 1}), 0);
    const int s = Insertar({.articulo = "S", .tipo = "EC", .cantidad = 3, .precio = 1});
    ASSERT_NE(s, 0);
    EXPECT_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Numero = ?", {s}).toDouble(), 0);
    EXPECT_EQ(almacen->StockArticulo("S"), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
}

TEST_P(LibroMovimientos, AlmacenVacioEnModoSilenciosoFallaConMensaje)
{
    Parametros({{"ControlAlmacenes", "SI"}});
    Articulo("A");
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    bool ok = true;
    EXPECT_EQ(Insertar({.tipo = "EC", .cantidad = 1}, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains("no tiene el almacén asignado"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
}

// Outside a transaction a movement without a warehouse asks for one; inside a caller's
// transaction nobody is asked (the caller's locks would wait for the answer): it fails, nothing
// written, and the caller rolls back.
TEST_P(LibroMovimientos, AlmacenVacioSoloSePideFueraDeUnaTransaccion)
{
    Parametros({{"ControlAlmacenes", "SI"}});
    Articulo("A");
    struct Caso {
        bool transaccion;
        int preguntas;
        const char* almacen; // the warehouse of the movement written, "" none
    } casos[] = {{true, 0, ""}, {false, 1, "AL9"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.transaccion ? "dentro de una transacción" : "fuera");
        sink.Script({"AL9"});
        const qsizetype mostrados = sink.Shown().size();
        bool ok = false;
        int numero = 0;
        {
            std::optional<TTransaccion> t;
            if (c.transaccion)
                t.emplace(sesion->Database);
            numero = Insertar({.tipo = "EC", .cantidad = 1}, &ok);
            if (t)
                t->Fallar();
        }
        EXPECT_EQ(ok, !c.transaccion);
        EXPECT_EQ(numero != 0, !c.transaccion);
        EXPECT_EQ(sink.Shown().size() - mostrados, c.preguntas);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), *c.almacen ? 1 : 0);
        EXPECT_EQ(Leer("SELECT MAX(CodigoAlmacen) FROM MOVIMTO").toString(), c.almacen);
    }
}

TEST_P(LibroMovimientos, LotesAutomaticosYNumerosDeSerie)
{
    Parametros({{"ControlNumeroLote", "SI"}, {"PrefijoNLote", "DOC:6/LIN"}, {"ContadorNLote", 57}});
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET ControlNumerosSerie = 'SI' WHERE Codigo = 'A'");
    Tabla("ORDEN");
    Ejecutar("INSERT INTO ORDEN (Numero, NumeroLote, Situacion, NumerosLoteReservados)"
             " VALUES (1234, 'A7', 'Abierta', 'A;12'), (77, 'Auto', 'Abierta', ''),"
             " (98, '0098-0100', 'Abierta', '')");
    EXPECT_EQ(almacen->AsignaNumeroLoteAutomatico("EOF", 1234, 2), "001234/0002/A7/00000057");
    EXPECT_EQ(Leer("SELECT ContadorNLote FROM PARAALMA").toInt(), 58);

    // Serial entries of an order with an automatic lot: one row per unit.
    Parametros({{"PrefijoNLote", "DOC"}, {"ContadorNLote", 0}});
    const int primero = Insertar({.tipo = "EOF", .cantidad = 3, .precio = 2, .documento = 77, .linea = 1});
    const TSqlResult r = Empresa().Execute(
        "SELECT Numero, NumeroLote, Cantidad FROM MOVIMTO WHERE NumeroDocumento = 77 ORDER BY Numero");
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0][0].toInt(), primero);
    EXPECT_EQ(r.rows[0][1].toString(), "000000770001");
    EXPECT_EQ(r.rows[2][1].toString(), "000000770003");
    EXPECT_DOUBLE_EQ(r.rows[2][2].toDouble(), 1);
    // Deleting one deletes its siblings, and only them.
    Articulo("B");
    Insertar({.articulo = "B", .fecha = Dia(1), .hora = Hora(10), .tipo = "EOF", .cantidad = 1,
              .documento = 77, .linea = 1});
    ASSERT_TRUE(almacen->EliminarMovimiento(primero));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 77").toInt(), 1);

    // A range of serial numbers: numbers used are skipped; beyond the range + 100 it asks.
    Insertar({.tipo = "EC", .cantidad = 1, .lote = "0099"});
    Insertar({.tipo = "EOF", .cantidad = 3, .documento = 98});
    const TSqlResult s = Empresa().Execute(
        "SELECT NumeroLote FROM MOVIMTO WHERE NumeroDocumento = 98 ORDER BY NumeroLote");
    ASSERT_EQ(s.rows.size(), 3);
    EXPECT_EQ(s.rows[0][0].toString(), "0098");
    EXPECT_EQ(s.rows[1][0].toString(), "0100");
    EXPECT_EQ(s.rows[2][0].toString(), "0101");
    EXPECT_EQ(Mensajes("C"), 0);
}

// The start of a regeneration (the article's last row before the point and each dimension's
// balance there) as the ledger reads it, one article at a time and many together, is the row a
// plain reading of "an earlier date, or the same date before the point's time minus one
// second, never the current movement" finds: at every point around rows of the same second,
// the second before, another date and the current movement.
TEST_P(LibroMovimientos, ElInicioDeUnaRegeneracionEsLaFilaAnteriorAlPunto)
{
    Articulo("A");
    struct TFila { int numero; int dia; QTime hora; const char* lote; };
    const TFila filas[] = {{1, 1, QTime(23, 0), "L1"}, {2, 2, QTime(9, 59, 58), "L1"}, {3, 2, QTime(9, 59, 59), "L2"},
                           {4, 2, QTime(10, 0), "L1"},  {5, 2, QTime(9, 59, 58), "L2"}, {6, 3, QTime(0, 0), "L2"}};
    for (const TFila& f : filas)
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, NumeroLote, "
                 "StockArticulo, StockLote, PrecioMedio) VALUES (?, 'A', ?, ?, 'EC', 1, ?, ?, ?, ?)",
                 {f.numero, Dia(f.dia), QDateTime(QDate(1899, 12, 30), f.hora), QString::fromLatin1(f.lote),
                  f.numero * 10, f.numero * 100, f.numero + 0.5});
    const auto anterior = [&](const TPuntoRegeneracion& p, const QString& lote) {
        const QDateTime dia(p.fecha, QTime(0, 0));
        const QVariant hora = p.hora.MenosUnSegundo().AVariant();
        QVariantList valores{dia, dia, hora, p.numeroActual};
        if (!lote.isEmpty())
            valores.prepend(lote);
        return Leer(QStringLiteral("SELECT TOP 1 Numero FROM MOVIMTO WHERE CodigoArticulo = 'A'") +
                        (lote.isEmpty() ? QString() : QStringLiteral(" AND NumeroLote = ?")) +
                        " AND (Fecha < ? OR (Fecha = ? AND Hora < ?)) AND Numero <> ? ORDER BY Fecha DESC, Hora DESC, "
                        "Numero DESC",
                    valores)
            .toInt();
    };
    QVector<TLecturaLibro> juntas;
    QVector<QPair<int, int>> esperados; // the article's previous row and the lot's, for each point
    QVector<TInicioLibro> solos;         // the start read for that point alone
    for (int dia = 1; dia <= 3; ++dia)
        for (const QTime& hora : {QTime(0, 0), QTime(9, 59, 59), QTime(10, 0), QTime(10, 0, 1), QTime(23, 0, 1)})
            for (int actual : {0, 2, 5}) {
                TPuntoRegeneracion p;
                p.articulo = QStringLiteral("A");
                p.fecha = Dia(dia).date();
                p.hora = THoraMovimiento::DeHora(hora);
                p.numeroActual = actual;
                p.dimension[DimLote] = QStringLiteral("L2");
                const QString caso = QStringLiteral("día %1 %2, actual %3").arg(dia).arg(hora.toString()).arg(actual);
                const int previo = anterior(p, {}), previoLote = anterior(p, QStringLiteral("L2"));
                TInicioLibro inicio;
                ASSERT_TRUE(LeerInicioRegeneracion(Empresa(), p, inicio)) << qPrintable(caso);
                EXPECT_EQ(inicio.hayPrevio, previo != 0) << qPrintable(caso);
                EXPECT_EQ(inicio.numeroPrevio, previo) << qPrintable(caso);
                EXPECT_DOUBLE_EQ(inicio.estado.stock, previo * 10) << qPrintable(caso);
                EXPECT_DOUBLE_EQ(inicio.estado.precioMedio, previo ? previo + 0.5 : 0) << qPrintable(caso);
                EXPECT_DOUBLE_EQ(inicio.estado.dimension[DimLote], previoLote * 100) << qPrintable(caso);
                // Read with the rows from the point's date, the start is the same, the rows too.
                TInicioLibro junto;
                QVector<TMovimientoLibro> conInicio, solas;
                ASSERT_TRUE(LeerInicioYMovimientos(Empresa(), p, junto, conInicio)) << qPrintable(caso);
                ASSERT_TRUE(LeerMovimientosDesde(Empresa(), p.articulo, p.fecha, solas)) << qPrintable(caso);
                EXPECT_EQ(junto.hayPrevio, inicio.hayPrevio) << qPrintable(caso);
                EXPECT_EQ(junto.numeroPrevio, inicio.numeroPrevio) << qPrintable(caso);
                EXPECT_EQ(junto.fechaPrevio, inicio.fechaPrevio) << qPrintable(caso);
                EXPECT_EQ(junto.estado.stock, inicio.estado.stock) << qPrintable(caso);
                EXPECT_EQ(junto.estado.precioMedio, inicio.estado.precioMedio) << qPrintable(caso);
                EXPECT_EQ(junto.estado.dimension[DimLote], inicio.estado.dimension[DimLote]) << qPrintable(caso);
                ASSERT_EQ(conInicio.size(), solas.size()) << qPrintable(caso);
                for (int i = 0; i < solas.size(); ++i) {
                    EXPECT_EQ(conInicio[i].numero, solas[i].numero) << qPrintable(caso);
                    EXPECT_EQ(conInicio[i].fecha, solas[i].fecha) << qPrintable(caso);
                    EXPECT_EQ(conInicio[i].stockArticulo, solas[i].stockArticulo) << qPrintable(caso);
                }
                TLecturaLibro l;
                l.Punto = p;
                l.Punto.dimension[DimLote].clear();
                l.Saldos = {qMakePair(int(DimLote), p)};
                juntas << l;
                esperados << qMakePair(previo, previoLote);
                solos << inicio;
            }
    // Read together, in statements of several parts whose first may be a balance or an
    // article's start: each start's date and price as read alone.
    ASSERT_TRUE(LeerArticulosLibro(Empresa(), juntas));
    for (int i = 0; i < juntas.size(); ++i) {
        EXPECT_EQ(juntas[i].Inicio.numeroPrevio, esperados[i].first) << i;
        EXPECT_DOUBLE_EQ(juntas[i].Inicio.estado.stock, esperados[i].first * 10) << i;
        EXPECT_DOUBLE_EQ(juntas[i].Valores.value(0, -1), esperados[i].second * 100) << i;
        EXPECT_EQ(juntas[i].Inicio.fechaPrevio, solos[i].fechaPrevio) << i;
        EXPECT_EQ(juntas[i].Inicio.estado.precioMedio, solos[i].estado.precioMedio) << i;
    }
    // Whether rows lie from the point's date, asked with the start, is what the rows' read
    // finds; the starts and balances come the same, with a previous row or without one: points
    // after the last row, an article typed in another case with and without a start, an
    // article with no rows at all.
    Articulo("B");
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, NumeroLote, "
             "StockArticulo, StockLote, PrecioMedio) VALUES (7, 'B', ?, ?, 'EC', 1, 'L1', 70, 700, 7.5)",
             {Dia(2), QDateTime(QDate(1899, 12, 30), QTime(12, 0))});
    // A row without a date is no start and no row from a date (PostgreSQL reads it first
    // backwards, SQLite last).
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, NumeroLote, "
             "StockArticulo, StockLote, PrecioMedio) VALUES (8, 'B', NULL, NULL, 'EC', 1, 'L1', 80, 800, 8.5)");
    // Also the last row itself the current movement (on the point's date and before it), and a
    // last row before the point on its date (the same point asked and not).
    const struct { const char* articulo; int dia; bool hay; QTime hora = QTime(8, 0); int actual = 0; } otros[] = {
        {"A", 3, true}, {"A", 4, false}, {"b", 1, true}, {"b", 2, true}, {"b", 3, false}, {"C", 1, false},
        {"A", 3, true, QTime(10, 0), 6}, {"b", 2, true, QTime(14, 0)}, {"b", 2, true, QTime(14, 0)},
        {"A", 4, false, QTime(8, 0), 6}};
    QVector<TLecturaLibro> leidas = juntas, preguntadas;
    for (const auto& o : otros) {
        TLecturaLibro l;
        l.Punto.articulo = QString::fromLatin1(o.articulo);
        l.Punto.fecha = Dia(o.dia).date();
        l.Punto.hora = THoraMovimiento::DeHora(o.hora);
        l.Punto.numeroActual = o.actual;
        TPuntoRegeneracion lote = l.Punto;
        lote.dimension[DimLote] = QStringLiteral("L1");
        l.Saldos = {qMakePair(int(DimLote), lote)};
        leidas << l;
    }
    ASSERT_TRUE(LeerArticulosLibro(Empresa(), leidas));
    for (int i = 0; i < leidas.size(); ++i) {
        preguntadas << leidas[i];
        // Asked of some of the list only: the others' parts keep their shape beside them.
        preguntadas.last().PreguntarFilasDesde = i % 3 != 1;
    }
    ASSERT_TRUE(LeerIniciosLibro(Empresa(), preguntadas));
    // Asked with the rows from the date, an article whose last row lies at or after its point
    // leaves its start to the rows' read, which brings it in its one statement.
    int conFilas = 0;
    for (const TLecturaLibro& p : std::as_const(preguntadas)) {
        EXPECT_TRUE(!p.InicioConFilas || (p.PreguntarFilasDesde && p.HayFilasDesde && !p.Inicio.hayPrevio));
        conFilas += p.InicioConFilas ? 1 : 0;
    }
    EXPECT_GT(conFilas, 0);
    const qint64 sentencias = Empresa().StatementCount();
    ASSERT_TRUE(LeerFilasLibro(Empresa(), preguntadas));
    EXPECT_EQ(Empresa().StatementCount() - sentencias, 1);
    for (int i = 0; i < leidas.size(); ++i) {
        const TLecturaLibro &l = leidas[i], &p = preguntadas[i];
        EXPECT_EQ(p.HayFilasDesde, p.PreguntarFilasDesde && !l.Filas.isEmpty()) << i;
        ASSERT_EQ(p.Filas.size(), l.Filas.size()) << i;
        for (int k = 0; k < l.Filas.size(); ++k)
            EXPECT_EQ(p.Filas[k].numero, l.Filas[k].numero) << i;
        EXPECT_EQ(p.Inicio.hayPrevio, l.Inicio.hayPrevio) << i;
        EXPECT_EQ(p.Inicio.numeroPrevio, l.Inicio.numeroPrevio) << i;
        EXPECT_EQ(p.Inicio.fechaPrevio, l.Inicio.fechaPrevio) << i;
        EXPECT_EQ(p.Inicio.estado.stock, l.Inicio.estado.stock) << i;
        EXPECT_EQ(p.Inicio.estado.precioMedio, l.Inicio.estado.precioMedio) << i;
        EXPECT_EQ(p.Valores, l.Valores) << i;
    }
    for (int k = 0; k < int(std::size(otros)); ++k) {
        const TLecturaLibro& l = leidas[juntas.size() + k];
        EXPECT_EQ(!l.Filas.isEmpty(), otros[k].hay) << k;
        if (QLatin1String(otros[k].articulo) == QLatin1String("b"))
            EXPECT_EQ(l.Inicio.numeroPrevio, otros[k].dia > 2 || otros[k].hora.hour() > 12 ? 7 : 0) << k;
        if (otros[k].actual == 6)
            EXPECT_EQ(l.Inicio.numeroPrevio, 4) << k;
    }
}

// The ledger's highest number asked with the starts comes in their first statement: no
// statement more, the same starts and balances, the number of any article's row (0 for an empty
// ledger), over one statement or several; without readings, no statement and no number.
TEST_P(LibroMovimientos, ElNumeroMayorVieneConLosInicios)
{
    Articulo("A");
    Articulo("B");
    struct TCaso
    {
        const char* nombre;
        int lecturas;
        bool conFilas;
        bool preguntarDesde;
    };
    const TCaso casos[] = {{"sin lecturas", 0, true, false}, {"libro vacío", 2, false, true},
                           {"una lectura", 1, true, false},  {"su última fila", 1, true, true},
                           {"varias sentencias", 30, true, false}, {"varias con la última fila", 30, true, true}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Ejecutar("DELETE FROM MOVIMTO");
        if (caso.conFilas) {
            // Numbers out of order, the highest of an article no reading asks for.
            const struct { int numero; const char* articulo; int dia; } filas[] = {
                {3, "A", 1}, {9, "A", 3}, {17, "B", 2}, {5, "B", 4}};
            for (const auto& f : filas)
                Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, "
                         "NumeroLote, StockArticulo, StockLote, PrecioMedio) VALUES (?, ?, ?, ?, 'EC', 1, 'L1', ?, ?, 2)",
                         {f.numero, QString::fromLatin1(f.articulo), Dia(f.dia),
                          QDateTime(QDate(1899, 12, 30), QTime(9, 0)), f.numero * 10, f.numero * 100});
        }
        QVector<TLecturaLibro> solas;
        for (int i = 0; i < caso.lecturas; ++i) {
            TLecturaLibro l;
            l.Punto.articulo = QStringLiteral("A");
            l.Punto.fecha = Dia(1 + i % 5).date();
            l.Punto.hora = THoraMovimiento::DeHora(QTime(10, 0));
            l.PreguntarFilasDesde = caso.preguntarDesde;
            TPuntoRegeneracion lote = l.Punto;
            lote.dimension[DimLote] = QStringLiteral("L1");
            l.Saldos = {qMakePair(int(DimLote), lote)};
            solas << l;
        }
        QVector<TLecturaLibro> conMayor = solas;
        qint64 antes = Empresa().StatementCount();
        ASSERT_TRUE(LeerIniciosLibro(Empresa(), solas));
        const qint64 sentencias = Empresa().StatementCount() - antes;
        std::optional<qint64> mayor = -5;
        antes = Empresa().StatementCount();
        ASSERT_TRUE(LeerIniciosLibro(Empresa(), conMayor, nullptr, &mayor));
        EXPECT_EQ(Empresa().StatementCount() - antes, sentencias);
        if (caso.lecturas == 0)
            EXPECT_EQ(mayor, std::optional<qint64>(-5));
        else
            EXPECT_EQ(mayor, std::optional<qint64>(caso.conFilas ? 17 : 0));
        for (int i = 0; i < solas.size(); ++i) {
            const TLecturaLibro &l = solas[i], &m = conMayor[i];
            EXPECT_EQ(m.Inicio.hayPrevio, l.Inicio.hayPrevio) << i;
            EXPECT_EQ(m.Inicio.numeroPrevio, l.Inicio.numeroPrevio) << i;
            EXPECT_EQ(m.Inicio.estado.stock, l.Inicio.estado.stock) << i;
            EXPECT_EQ(m.HayFilasDesde, l.HayFilasDesde) << i;
            EXPECT_EQ(m.InicioConFilas, l.InicioConFilas) << i;
            EXPECT_EQ(m.Valores, l.Valores) << i;
        }
    }
}

// A single movement leaves what writing it bare and regenerating the ledger from its point
// leaves, wherever it lies in its article's ledger: it is written with its values, and the rows
// after it rewritten after its insert (none when it comes last and its day's rows are as their
// regenerations left them, none after a defective-parts entry); a day with a row without a
// time is regenerated after the insert.
TEST_P(LibroMovimientos, UnMovimientoDejaLoQueDejaSuRegeneracion)
{
    struct TCaso {
        const char* nombre;
        QList<QPair<QString, QVariant>> parametros;
        QList<TMov> previos;
        TMov movimiento;
        // Nothing of the ledger is read or rewritten after the movement's insert.
        bool soloSuInsercion;
        // A row of the movement's date without a time, written past the module.
        bool sinHora = false;
    };
    const QList<QPair<QString, QVariant>> dimensiones = {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"},
                                                         {"ControlVersion", "SI"}, {"ControlUbicaciones", "SI"}};
    const QList<TCaso> casos = {
        {"el primero del artículo", {}, {{.articulo = "B", .fecha = Dia(9), .cantidad = 3, .precio = 2}},
         {.fecha = Dia(2), .cantidad = 4, .precio = 3}, true},
        {"tras el último, otro día", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1}, {.fecha = Dia(2), .cantidad = 10, .precio = 2}},
         {.fecha = Dia(5), .tipo = "SV", .cantidad = 4, .precio = 99}, true},
        {"tras el último, el mismo día más tarde", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1}, {.fecha = Dia(3), .hora = Hora(8), .cantidad = 5, .precio = 4}},
         {.fecha = Dia(3), .hora = Hora(9), .tipo = "SV", .cantidad = 3, .precio = 99}, true},
        {"el mismo momento que el último", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1}, {.fecha = Dia(3), .hora = Hora(9), .cantidad = 5, .precio = 4}},
         {.fecha = Dia(3), .hora = Hora(9), .tipo = "SV", .cantidad = 3}, true},
        // A row of the same moment that no regeneration wrote is rewritten with it.
        {"el mismo momento que uno sin regenerar", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1},
          {.fecha = Dia(3), .hora = Hora(9), .cantidad = 5, .precio = 4, .opciones = "SinRegeneracion"}},
         {.fecha = Dia(3), .hora = Hora(9), .tipo = "SV", .cantidad = 3}, false},
        {"atrás entre filas posteriores", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1}, {.fecha = Dia(6), .tipo = "SV", .cantidad = 3},
          {.fecha = Dia(8), .cantidad = 2, .precio = 5}},
         {.fecha = Dia(4), .cantidad = 4, .precio = 3}, false},
        {"un inventario el mismo día que el último", {{"ControlAlmacenes", "SI"}},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1"},
          {.fecha = Dia(2), .cantidad = 3, .precio = 2, .almacen = "W2"},
          {.fecha = Dia(4), .hora = Hora(8), .tipo = "I", .cantidad = 5, .precio = 2, .almacen = "W2"}},
         {.fecha = Dia(4), .hora = Hora(9), .tipo = "I", .cantidad = 7, .precio = 3, .almacen = "W1"}, true},
        {"un inventario otro día", {{"ControlAlmacenes", "SI"}},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .almacen = "W1"},
          {.fecha = Dia(2), .cantidad = 3, .precio = 2, .almacen = "W2"}},
         {.fecha = Dia(4), .tipo = "I", .cantidad = 7, .precio = 3, .almacen = "W1"}, true},
        {"todas las dimensiones, el mismo día más tarde", dimensiones,
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1.2345678, .almacen = "W1", .lote = "L1", .version = "V1",
           .ubicacion = "U1"},
          {.fecha = Dia(2), .hora = Hora(8), .cantidad = 3.0000005, .precio = 2.5, .almacen = "W2", .lote = "L1",
           .version = "V2", .ubicacion = "U1"}},
         {.fecha = Dia(2), .hora = Hora(11), .tipo = "SV", .cantidad = 4.5, .almacen = "W1", .lote = "L1",
          .version = "V1", .ubicacion = "U1"},
         true},
        // The engines put a row without a time at different ends of its day: the movement is
        // written and the ledger regenerated after it.
        {"una fila del día sin hora", {},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1}, {.fecha = Dia(3), .hora = Hora(8), .cantidad = 5, .precio = 4}},
         {.fecha = Dia(3), .hora = Hora(9), .tipo = "SV", .cantidad = 3}, false, true},
        {"piezas defectuosas tras el último", {{"ControlNumeroLote", "SI"}},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .lote = "L1"}},
         {.fecha = Dia(1), .hora = Hora(12), .tipo = "EDF", .cantidad = 2, .precio = 3, .lote = "L1"}, true},
        {"piezas defectuosas atrás", {{"ControlNumeroLote", "SI"}},
         {{.fecha = Dia(1), .cantidad = 10, .precio = 1, .lote = "L1"}, {.fecha = Dia(5), .tipo = "SV", .cantidad = 4, .lote = "L1"}},
         {.fecha = Dia(3), .tipo = "EDF", .cantidad = 2, .precio = 3, .lote = "L1"}, true},
    };
    Articulo("A");
    Articulo("B");
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const TMov& m = caso.movimiento;
        const auto empezar = [&] {
            EmpezarLibro(caso.parametros, caso.previos);
            if (caso.sinHora)
                Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio,"
                         " Importe, StockArticulo, PrecioMedio) VALUES (50, 'A', ?, NULL, 'EC', 2, 1, 2, 0, 0)",
                         {m.fecha});
        };
        // The movement written bare, then the ledger regenerated from its point.
        empezar();
        TMov bare = m;
        bare.opciones = QStringLiteral("SinRegeneracion");
        const int regenerado = Insertar(bare);
        ASSERT_TRUE(almacen->RegeneraMovimientos(m.articulo, m.almacen, m.lote, m.version, m.ubicacion, m.fecha,
                                                 m.hora, regenerado, {}));
        const TFoto esperado = Foto();
        empezar();
        const int numero = Insertar(m);
        EXPECT_EQ(numero, regenerado);
        EXPECT_EQ(Empresa().LastStatement().startsWith("INSERT INTO MOVIMTO"), caso.soloSuInsercion)
            << qPrintable(Empresa().LastStatement());
        EXPECT_EQ(Foto(), esperado);
        // The straightforward regeneration from its point, row by row, leaves it as it is.
        TPuntoRegeneracion punto;
        punto.articulo = m.articulo;
        punto.dimension[DimAlmacen] = m.almacen;
        punto.dimension[DimLote] = m.lote;
        punto.dimension[DimVersion] = m.version;
        punto.dimension[DimUbicacion] = m.ubicacion;
        punto.fecha = m.fecha.date();
        punto.hora = THoraMovimiento::DeHora(m.hora.time());
        punto.numeroActual = numero;
        ASSERT_GT(oraculo::Regenerar(Empresa(), punto, almacen->Parametros().Control(), 2), 0);
        EXPECT_EQ(Foto(), esperado);
    }
}

INSTANTIATE_FOR_ENGINES(LibroMovimientos);

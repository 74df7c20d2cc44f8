// Stock questions, lots, prices and inventories.
#include "AlmacenFixture.h"
#include "ModuloActivo.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTranslator.h"
#include "stock/ReglasStock.h"

#include <QRegularExpression>

// Asks TMDAlmacen about stock, last movements, reserved lots, prices and inventories over ledgers
// that the tests write themselves. Where an answer depends on a control parameter, the test sets
// it with Parametros first, because the same criterion can filter or be ignored according to it.
// The numbers Insertar returns identify movements in the later questions. Besides values, two
// tests look at cost: one reads the engine's plan for a statement, the other counts the statements
// sent.
class ConsultasStock : public AlmacenTest
{
};

TEST_P(ConsultasStock, StockCombinadoDesdeElUltimoInventario)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}});
    Articulo("A");
    // Before the inventory of day 3, so these 99 drop out of the current stock and count only when
    // the question is put at day 2.
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 99, .precio = 1, .almacen = "W1", .lote = "L1"});
    Insertar({.fecha = Dia(3), .hora = Hora(9), .tipo = "I", .cantidad = 20, .precio = 1, .almacen = "W1", .lote = "L1"});
    // Same article, lot, date and time as the row above: both belong to one inventory and are
    // added. Taking only the last row would give 20.
    Insertar({.fecha = Dia(3), .hora = Hora(9), .tipo = "I", .cantidad = 20, .precio = 1, .almacen = "W1", .lote = "L1"});
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", {}, "L1", {}), 40); // 20 + 20
    Insertar({.fecha = Dia(4), .tipo = "SV", .cantidad = 5, .almacen = "W1", .lote = "L1"});
    Insertar({.fecha = Dia(5), .tipo = "EC", .cantidad = 10, .precio = 1, .almacen = "W1", .lote = "L1"});
    // 40 from the inventory, - 5 + 10 from the later movements.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", {}, "L1", {}), 45);
    // At a date before the last inventory: from the inventory in force then.
    EXPECT_DOUBLE_EQ(almacen->StockArticuloFecha("A", "W1", {}, "L1", {}, Dia(2).date()), 99);
    // "Todos" is every lot; "En Blanco" the movements without lot.
    Insertar({.fecha = Dia(6), .tipo = "EC", .cantidad = 7, .precio = 1, .almacen = "W1"});
    // 45 of lot L1 plus the 7 without lot. No movement here carries a "V", yet giving it takes
    // nothing off.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", "V", "Todos", {}), 52);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", {}, "En Blanco", {}), 7);
    EXPECT_EQ(almacen->FechaUltimoInventario("A", Dia(9).date()), Dia(3).date());
    // With location control, "Todas" counts every location also beside other criteria.
    Parametros({{"ControlUbicaciones", "SI"}});
    Insertar({.fecha = Dia(7), .tipo = "EC", .cantidad = 4, .precio = 1, .almacen = "W1", .lote = "L1",
              .ubicacion = "U1"});
    // 45 + 4: the 45 have no location and still count. The parameters set earlier stay in force,
    // since without lot control the 7 without lot would come in too.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", {}, "L1", "Todas"), 49);
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W1", {}, "L1", "U1"), 4);
    // A warehouse given without warehouse control is ignored.
    Parametros({{"ControlAlmacenes", "NO"}});
    // W9 has no movement at all, so a warehouse filter still at work would find nothing.
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("A", "W9", {}, {}, {}), almacen->StockArticulo("A"));
}

TEST_P(ConsultasStock, LotesCasiACeroYReservas)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Articulo("A");
    // After the issue of 1 there remain 0.00004, within the tolerance of 0.0001, so StockLote
    // answers an exact 0.
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 1.00004, .precio = 1, .lote = "L1"});
    const int sv = Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 1, .lote = "L1"});
    // Starts at a value that is not the expected one, so the 0 checked below proves that StockLote
    // wrote it.
    int numero = -1;
    EXPECT_EQ(almacen->StockLote("A", "L1", numero), 0);
    EXPECT_EQ(numero, 0);
    EXPECT_NE(sv, 0);
    // The limit itself counts as zero, with either sign; 0.00011 is already stock.
    EXPECT_TRUE(TMDAlmacen::ElLoteEstaACero(0.0001));
    EXPECT_TRUE(TMDAlmacen::ElLoteEstaACero(-0.0001));
    EXPECT_FALSE(TMDAlmacen::ElLoteEstaACero(0.00011));
    // Existence goes by the movements, not by the balance: the lot is used up and still exists.
    EXPECT_TRUE(almacen->ExisteNumeroLote("A", "L1"));
    EXPECT_TRUE(almacen->EsUltimoMovimientoLote("A", {}, "L1", sv));
    // The test turns on only lot control, yet the warehouse given here does filter: OTRO has no
    // movement of the lot, so sv cannot be its last.
    EXPECT_FALSE(almacen->EsUltimoMovimientoLote("A", "OTRO", "L1", sv));
    Tabla("ORDEN");
    // Each entry is article;lot, and an order reserves only while its Situacion is open.
    Ejecutar("INSERT INTO ORDEN (Numero, NumeroLote, Situacion, NumerosLoteReservados)"
             " VALUES (1, '', 'Abierta', 'A;12'), (2, '', 'Abierta', 'BA;1'),"
             " (3, '', 'Cerrada', 'A;7')");
    // Whole entries: lot 1 is not lot 12, article A is not BA; closed orders reserve nothing.
    EXPECT_FALSE(almacen->EsLoteReservado("A", "1"));
    EXPECT_TRUE(almacen->EsLoteReservado("A", "12"));
    EXPECT_TRUE(almacen->EsLoteReservado("BA", "1"));
    EXPECT_FALSE(almacen->EsLoteReservado("A", "7"));
}

// The last movement of a lot or a version, in ledger order (the same second decided by the
// number), up to a date, within a warehouse: the warehouse's own last row, not the lot's.
TEST_P(ConsultasStock, UltimoMovimientoDeLoteYVersion)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "SI"}});
    Articulo("A");
    const int w1 = Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 5, .precio = 1, .almacen = "W1",
                             .lote = "L1", .version = "V1"});
    const int w2 = Insertar({.fecha = Dia(2), .hora = Hora(9), .tipo = "EC", .cantidad = 5, .precio = 1,
                             .almacen = "W2", .lote = "L1", .version = "V1"});
    // Same second as w2, so only the higher number makes this row the later one. Its version is
    // V2, which leaves w2 as the last of V1 up to day 2.
    const int w2b = Insertar({.fecha = Dia(2), .hora = Hora(9), .tipo = "SV", .cantidad = 1,
                              .almacen = "W2", .lote = "L1", .version = "V2"});
    const int otro = Insertar({.fecha = Dia(3), .tipo = "EC", .cantidad = 1, .precio = 1, .almacen = "W1",
                               .lote = "L2", .version = "V1"});
    struct Caso {
        bool version;
        const char* valor;
        const char* almacen;
        int dia; // 0: no date
        int numero;
        bool ultimo;
    };
    // With W1, w1 is the last although the lot moved later in W2. W9 has no rows, and W2 has none
    // up to day 1, so no number can be the last there. Lot L2 and version V1 both end in otro, of
    // day 3.
    const Caso casos[] = {
        {false, "L1", "", 0, w2b, true},   {false, "L1", "", 0, w2, false},
        {false, "L1", "W1", 0, w1, true},  {false, "L1", "W2", 0, w2b, true},
        {false, "L1", "W9", 0, w1, false}, {false, "L1", "", 1, w1, true},
        {false, "L1", "W2", 1, w2, false}, {false, "L2", "", 0, otro, true},
        {true, "V1", "", 0, otro, true},   {true, "V1", "", 2, w2, true},
        {true, "V2", "", 0, w2b, true},    {true, "V2", "", 1, w2b, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " " + c.almacen + " " + std::to_string(c.dia));
        const QDate fecha = c.dia ? Dia(c.dia).date() : QDate();
        // The version questions take no warehouse, which is why their cases leave it blank. A day
        // other than 0 chooses the form with a date, so the four methods are covered.
        const bool r = c.version
                           ? (c.dia ? almacen->EsUltimoMovimientoVersionFecha("A", c.valor, c.numero, fecha)
                                    : almacen->EsUltimoMovimientoVersion("A", c.valor, c.numero))
                           : (c.dia ? almacen->EsUltimoMovimientoLoteFecha("A", c.almacen, c.valor, c.numero, fecha)
                                    : almacen->EsUltimoMovimientoLote("A", c.almacen, c.valor, c.numero));
        EXPECT_EQ(r, c.ultimo);
    }
    // The lot and the number exist, but without an article there is no last movement.
    EXPECT_FALSE(almacen->EsUltimoMovimientoLote({}, {}, "L1", w2b));
}

// The last-movement read goes backwards along the lot's or version's index and stops at the
// first row that fits: the engine neither sorts nor scans the table, whatever the criteria,
// and PostgreSQL's plan kept for any values (a prepared statement's) does the same.
TEST_P(ConsultasStock, UltimoMovimientoLeeElIndiceSinOrdenar)
{
    TSqlConnection& c = Empresa();
    const bool pg = GetParam() == TSqlEngine::PostgreSQL;
    ASSERT_TRUE(c.BeginTransaction());
    // Eight statements of 500 rows, with 7 bound values a row. The values in v must follow the
    // order of the question marks: number, article, date, time, warehouse, lot, version.
    for (int bloque = 0; bloque < 8; ++bloque) {
        QStringList filas;
        QVariantList v;
        for (int i = bloque * 500; i < (bloque + 1) * 500; ++i) {
            // Lot and version divide i before taking the parity. A3 has only odd values of i, so a
            // plain i % 2 would give it a single lot; with the division, 3 falls in L0 and V0, 7
            // in L1 and V0, 11 in L0 and V1.
            filas << "(?, ?, ?, ?, 'EC', ?, 1, ?, ?)";
            // Article A3 has 1,000 rows, 500 of each lot and version: enough for a sort to cost.
            v << i + 1 << QString("A%1").arg(i % 4) << Dia(1 + i % 28) << Hora(8, i % 60)
              << QString("W%1").arg(i % 3) << QString("L%1").arg(i / 4 % 2)
              << QString("V%1").arg(i / 8 % 2);
        }
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento,"
                 " CodigoAlmacen, Cantidad, NumeroLote, Version) VALUES " + filas.join(", "), v);
    }
    ASSERT_TRUE(c.Commit());
    // The planner chooses by the table's statistics, so they are gathered once the rows are in;
    // before that it would plan on default estimates.
    Ejecutar(pg ? "ANALYZE MOVIMTO" : "ANALYZE");
    // Turns the statement into text the engine can explain: translated to its dialect, with the
    // values written in or, for the generic plan, as $1, $2 and so on. The values are also
    // returned apart, for EXECUTE.
    auto texto = [&](const TSentenciaAlmacen& s, bool generico) {
        QString sql = c.Translator().Translate(s.sql).sql;
        QStringList valores;
        for (int i = 0; i < s.valores.size(); ++i) {
            const QVariant& x = s.valores[i];
            // QVariant's own text for a date and time puts a T between them; here a space is
            // written.
            const QString literal = x.typeId() == QMetaType::QDateTime
                                        ? "'" + x.toDateTime().toString("yyyy-MM-dd hh:mm:ss") + "'"
                                        : "'" + x.toString() + "'";
            valores << literal;
            // Each turn replaces the first mark left, so value i meets mark i. This relies on
            // values that hold neither a question mark nor a quote, as those of this test.
            sql.replace(sql.indexOf('?'), 1, generico ? "$" + QString::number(i + 1) : literal);
        }
        return std::make_pair(sql, valores.join(", "));
    };
    auto plan = [&](const TSentenciaAlmacen& s, bool generico) {
        const auto [sql, valores] = texto(s, generico);
        TSqlResult r;
        if (!pg) {
            r = c.ExecuteNative("EXPLAIN QUERY PLAN " + sql);
        } else if (!generico) {
            r = c.ExecuteNative("EXPLAIN " + sql);
        } else {
            // A plain EXPLAIN with literals shows a plan made for those values. The prepared
            // statement, with the mode forced, shows the one made without knowing them; the mode
            // has to be set before EXPLAIN EXECUTE, which is when the plan is chosen.
            EXPECT_TRUE(c.ExecuteNative("PREPARE tv_ultimo AS " + sql).ok);
            c.ExecuteNative("SET plan_cache_mode = force_generic_plan");
            r = c.ExecuteNative("EXPLAIN EXECUTE tv_ultimo(" + valores + ")");
            // The session goes on to the next combination: the mode would otherwise stay forced,
            // and a second PREPARE under the same name would fail.
            c.ExecuteNative("RESET plan_cache_mode");
            c.ExecuteNative("DEALLOCATE tv_ultimo");
        }
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList lineas;
        // PostgreSQL gives the plan in its only column; SQLite gives the text in the fourth, after
        // three numbers.
        for (const auto& fila : r.rows)
            lineas << fila.value(pg ? 0 : 3).toString();
        return lineas.join('\n');
    };
    // Eight statements: by lot or version, with or without warehouse, with or without date.
    // PostgreSQL explains each twice, with its values and generic.
    for (const bool version : {false, true})
        for (const QString& almacenDado : {QString(), QString("W1")})
            for (const QDate fecha : {QDate(), Dia(20).date()}) {
                const TSentenciaAlmacen s = TMDAlmacen::SentenciaUltimoMovimiento(
                    version, "A3", version ? "V1" : "L1", almacenDado, fecha);
                for (const bool generico : pg ? QList<bool>{false, true} : QList<bool>{false}) {
                    const QString p = plan(s, generico);
                    const std::string donde = s.sql.toStdString() + "\n" + p.toStdString();
                    if (pg) {
                        // This also matches a Bitmap Index Scan, but that one loses the index
                        // order and would bring in the Sort refused below.
                        EXPECT_TRUE(p.contains(QRegularExpression("Index (Only )?Scan"))) << donde;
                        EXPECT_FALSE(p.contains("Seq Scan")) << donde;
                        EXPECT_FALSE(p.contains("Sort")) << donde;
                    } else {
                        // SQLite writes SEARCH when it seeks within an index and SCAN when it
                        // walks the whole of it or the table; a temporary B-tree is how it sorts.
                        EXPECT_TRUE(p.contains(QRegularExpression("SEARCH MOVIMTO USING (COVERING )?INDEX"))) << donde;
                        EXPECT_FALSE(p.contains("USE TEMP B-TREE")) << donde;
                    }
                }
            }
}

TEST_P(ConsultasStock, StocksDeMuchosArticulosComoElDeCadaUno)
{
    // The set read answers each article's StockArticulo: its last balance, 0 "Sin Stock" or
    // without movements; by the code asked (in any case), only the articles that exist.
    Articulo("A");
    Articulo("B");
    Articulo("S", QString(kComportamientoSinStock));
    Articulo("V");
    // Without an article Insertar writes to A, whose balance ends at 7 - 2 = 5.
    Insertar({.fecha = Dia(1), .cantidad = 7});
    Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 2});
    Insertar({.articulo = "B", .fecha = Dia(3), .hora = Hora(9), .cantidad = 4});
    // The last balance is that of day 3, 1 + 4 = 5, although this row was inserted later and its
    // own balance is 1.
    Insertar({.articulo = "B", .fecha = Dia(2), .cantidad = 1}); // back-dated: not the last
    Insertar({.articulo = "S", .cantidad = 9});
    const QStringList codigos = {"A", "b", "S", "V", "NOEXISTE", ""};
    const qint64 antes = Empresa().StatementCount();
    const QHash<QString, double> stocks = almacen->StocksArticulos(codigos);
    EXPECT_EQ(Empresa().StatementCount() - antes, 1);
    // Six codes asked and four answered: the unknown one and the empty one get no key, which tells
    // them from an article with 0. The keys keep the spelling asked, "b" and not "B".
    EXPECT_EQ(stocks.size(), 4);
    for (const QString& c : {"A", "b", "S", "V"}) {
        ASSERT_TRUE(stocks.contains(c)) << qPrintable(c);
        EXPECT_DOUBLE_EQ(stocks.value(c), almacen->StockArticulo(c)) << qPrintable(c);
    }
    EXPECT_DOUBLE_EQ(stocks.value("A"), 5);
    EXPECT_DOUBLE_EQ(stocks.value("b"), 5);
    EXPECT_DOUBLE_EQ(stocks.value("S"), 0);
    // One statement per slice of codes, whatever their number.
    QStringList muchos;
    // One code more than a slice holds, which forces the second statement. The repeated A counts
    // towards the length of the list, but its stock is not added up.
    for (int i = 0; i < kValoresPorLista + 1; ++i)
        muchos << (i % 2 ? "A" : "NADA" + QString::number(i));
    const qint64 despues = Empresa().StatementCount();
    EXPECT_EQ(almacen->StocksArticulos(muchos).value("A"), 5);
    EXPECT_EQ(Empresa().StatementCount() - despues, 2);
}

TEST_P(ConsultasStock, DisponibleConFuenteDePendientes)
{
    Articulo("A");
    Insertar({.tipo = "EC", .cantidad = 100, .precio = 1});
    // Pendientes holds functions that Disponible calls for what the ledger does not know; the test
    // supplies them with fixed answers.
    almacen->Pendientes.StockConsignacion = [](const QString&, const QString& v) {
        return v == "Todas" ? 10.0 : 0.0;
    };
    almacen->Pendientes.CantidadPteEnviar = [](const QString&) { return 30.0; };
    // Large enough to show at once if it were taken off, since the formula asked for does not name
    // it.
    almacen->Pendientes.ReservadoFabricacion = [](const QString&) { return 1000.0; };
    // 100 in stock - 10 on consignment - 30 to send.
    EXPECT_DOUBLE_EQ(almacen->Disponible("A", "Stock - Pte.Enviar"), 60);
    EXPECT_DOUBLE_EQ(almacen->Disponible("NOEXISTE", "Stock"), 0);
}

TEST_P(ConsultasStock, InventariosHoraYNumeracion)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Articulo("A");
    Insertar({.fecha = Dia(3), .hora = Hora(10), .tipo = "I", .cantidad = 1, .precio = 1});
    Insertar({.fecha = Dia(3), .hora = Hora(8, 30), .tipo = "I", .cantidad = 1, .precio = 1});
    // The earlier of the two times, 8:30, although it was inserted second.
    EXPECT_EQ(almacen->HoraInventario("A", Dia(3).date()).Segundos(), 8 * 3600 + 30 * 60);
    Ejecutar("INSERT INTO INVENT (Codigo, Descripcion) VALUES ('7', 'x'), ('A1', 'y')");
    // Entries are separated by a middle dot and their fields by bars. The new number follows 7,
    // the highest numeric code; A1 does not get in the way.
    const QString numero = almacen->GenerarInventario("A|x|5·SINPRECIO|x|2", "Recuento", {});
    EXPECT_EQ(numero, "8");
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM LINVENT WHERE Codigo = '8' AND CodigoArticulo = 'A'").toDouble(), 5);
    // SINPRECIO has neither an article record nor movements here; it still gets its line, and the
    // message names it.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINVENT WHERE Codigo = '8'").toInt(), 2);
    EXPECT_TRUE(MensajeMostrado("SINPRECIO"));
    // Without lot control the inventory questions answer nothing.
    Parametros({{"ControlNumeroLote", "NO"}});
    // The inventories of day 3 are still in the ledger; the parameter alone makes the date
    // invalid.
    EXPECT_FALSE(almacen->FechaUltimoInventario("A", Dia(9).date()).isValid());
}

TEST_P(ConsultasStock, UltimoPrecioDeCompra)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET PrecioCompra = 3 WHERE Codigo = 'A'");
    // With no purchase in the ledger, the price comes from the article's own record.
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", {}).ADouble(), 3); // never purchased
    Tabla("ENTRADA");
    Tabla("LENTRADA");
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Cambio) VALUES (5, 1)");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Cantidad, Cantidad2, Precio, Dto1, Dto2, Dto3)"
             " VALUES (5, 1, 4, 0, 10, 10, 5, 0)");
    // The document and line tie the movement to the receipt line above, where the discounts are.
    Insertar({.tipo = "EC", .cantidad = 4, .precio = 10, .documento = 5, .linea = 1});
    // The discounts apply one upon the other: 10 x 0.90 x 0.95 = 8.55, not 15% off at once, which
    // would give 8.50.
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", {}).ADouble(), 8.55);
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", "PrecioBruto").ADouble(), 10);
    EXPECT_EQ(almacen->UltimoDocumentoEntrada("A"), 5);
    // The average keeps the movement's price of 10, without the discounts of the receipt.
    EXPECT_EQ(almacen->PrecioMedio("A").ADouble(), 10);

    // A receipt in another currency: its rate converts the price as everywhere else (it
    // multiplies; it divides where the company keeps its rates inverted).
    TModuloActivo activo(modulo.get());
    Tabla("PARAGENE");
    Ejecutar("INSERT INTO PARAGENE (IdRegistro, TipoCambioInvertido) VALUES (1, 'NO')");
    modulo->ParamGeneralesAfterPost();
    Ejecutar("UPDATE ENTRADA SET Cambio = 2 WHERE NumeroRegistro = 5");
    // 10 x 2. The net price below is converted after its discounts in the same way: 8.55 x 2 =
    // 17.1.
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", "PrecioBruto").ADouble(), 20);
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", {}).ADouble(), 17.1);
    Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = 'SI'");
    // The parameter was changed by direct SQL, so the module has to be told before it is used; the
    // rate then divides: 10 / 2 = 5.
    modulo->ParamGeneralesAfterPost();
    EXPECT_EQ(almacen->UltimoPrecioCompra("A", "PrecioBruto").ADouble(), 5);
}

TEST_P(ConsultasStock, AltaArticuloSoloConAccesoTotal)
{
    Usuarios({TUsuario("PEPE", "Normal", {}, {}, {}, "Maestro de Artículos")});
    CodigoUsuarioActivo = "PEPE";
    // An SI is ready for any question put to the user, so the refusal comes from the active user's
    // access and not from the answer.
    sink.Script({"SI"});
    EXPECT_FALSE(almacen->AltaArticulo("NUEVO"));
    EXPECT_TRUE(MensajeMostrado("no tiene autorización para dar de alta artículos"));
}

INSTANTIATE_FOR_ENGINES(ConsultasStock);

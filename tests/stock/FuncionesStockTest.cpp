// The database's stock under criteria and in consignment against the module's own figures,
// availability in alternative units, and the versions an article has.
#include "DocumentosFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlServerObjects.h"

#include <QRandomGenerator>
#include <cmath>

class FuncionesStock : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        ModuloDatos = modulo.get(); // the general parameters
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        DocumentosTest::TearDown();
    }
    double Funcion(const QString& articulo, const QString& almacen_, const QString& version,
                   const QString& lote)
    {
        return Leer("SELECT dbo.fnTelvan_Stock(?, ?, ?, ?)", {articulo, almacen_, version, lote}).toDouble();
    }
    void General(const QString& columna, const QString& valor)
    {
        Ejecutar("UPDATE PARAGENE SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        modulo->ParamGeneralesAfterPost();
    }
};

// A ledger of warehouses, lots and versions with same-day inventories, under every switch: the
// database function answers what the module answers for the same criteria.
TEST_P(FuncionesStock, StockConCriteriosIgualAlDelModulo)
{
    Articulo("A");
    Articulo("S", "Sin Stock");
    QRandomGenerator azar(30);
    const char* tipos[] = {"EC", "SV", "EI", "SI", "ET", "ST", "EDF", "EEX", "SEX", "R"};
    const QString almacenes[] = {"W1", "W2"};
    const QString lotes[] = {"", "L1", "L2"};
    const QString versiones[] = {"", "V1"};
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "SI"}});
    const QDate hoy = Reloj::Hoy();
    for (int i = 0; i < 60; ++i) {
        TMov m;
        int dia = -40 + int(azar.bounded(38));
        dia += dia == -20; // the day of the counts holds only them
        m.fecha = QDateTime(hoy.addDays(dia), QTime(0, 0));
        m.hora = Hora(8 + int(azar.bounded(3)));
        m.tipo = QString::fromLatin1(tipos[azar.bounded(10)]);
        m.cantidad = 1 + azar.bounded(20) * 0.25;
        m.precio = 2;
        m.almacen = almacenes[azar.bounded(2)];
        m.lote = lotes[azar.bounded(3)];
        m.version = versiones[azar.bounded(2)];
        Insertar(m);
    }
    // Two counts of the same day and time, then the movements after them.
    for (const QString& w : almacenes)
        Insertar({.fecha = QDateTime(hoy.addDays(-20), QTime(0, 0)), .hora = Hora(9), .tipo = "I",
                  .cantidad = 20, .precio = 3, .almacen = w, .lote = "L1", .version = "V1"});
    Insertar({.articulo = "S", .tipo = "EC", .cantidad = 5, .almacen = "W1"});

    const QList<QList<QPair<QString, QVariant>>> interruptores = {
        {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "SI"}},
        {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "NO"}, {"ControlVersion", "SI"}},
        {{"ControlAlmacenes", "NO"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "NO"}},
        {{"ControlAlmacenes", "NO"}, {"ControlNumeroLote", "NO"}, {"ControlVersion", "NO"}},
        {{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlUbicaciones", "SI"}},
        {{"ControlAlmacenes", ""}, {"ControlNumeroLote", "SI"}, {"ControlUbicaciones", "NO"}},
    };
    int combinados = 0;
    for (const auto& valores : interruptores) {
        Parametros(valores);
        for (const QString w : {"", "W1", "W2"})
            for (const QString v : {"", "V1"})
                for (const QString l : {"", "L1", "L2", "Todos", "En Blanco"}) {
                    const double modulo_ = almacen->StockArticulo("A", w, v, l, QString());
                    EXPECT_DOUBLE_EQ(Funcion("A", w, v, l), modulo_)
                        << qPrintable(w + "|" + v + "|" + l + "|" + valores[0].second.toString() +
                                      valores[1].second.toString() + valores[2].second.toString());
                    combinados += !w.isEmpty() && !v.isEmpty() && !l.isEmpty();
                }
        EXPECT_DOUBLE_EQ(Funcion("S", "W1", "V1", "L1"), 0); // kept without stock
    }
    EXPECT_GT(combinados, 0);
    // A known figure: both warehouses counted 20 of L1/V1, so W1 with L1 and V1 is 20 plus what
    // moved after the count.
    Parametros(interruptores[0]);
    const double despues =
        Leer("SELECT SUM(CASE WHEN TipoMovimiento IN ('EC', 'EI', 'ET', 'R', 'EEX') THEN Cantidad"
             " WHEN TipoMovimiento IN ('SV', 'SI', 'ST', 'SEX') THEN -Cantidad ELSE 0 END) FROM MOVIMTO"
             " WHERE CodigoArticulo = 'A' AND CodigoAlmacen = 'W1' AND NumeroLote = 'L1' AND Version = 'V1'"
             " AND Fecha > ?", {QDateTime(hoy.addDays(-20), QTime(0, 0))}).toDouble();
    const double esperado = 20 + despues;
    EXPECT_NEAR(Funcion("A", "W1", "V1", "L1"), std::fabs(esperado) <= 0.0001 ? 0 : esperado, 1e-9);
}

// Codes compare ignoring case on both engines: the database's stock functions find the
// movements of an article, warehouse, version and lot however each of them is spelt.
TEST_P(FuncionesStock, CodigosEscritosEnOtraCaja)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlNumeroLote", "SI"}, {"ControlVersion", "SI"}});
    Articulo("Ab");
    Insertar({.articulo = "aB", .hora = Hora(8), .tipo = "EC", .cantidad = 10, .precio = 1, .almacen = "W1",
              .lote = "L1", .version = "V1"});
    Insertar({.articulo = "AB", .hora = Hora(9), .tipo = "EC", .cantidad = 4, .precio = 1, .almacen = "w1",
              .lote = "l1", .version = "v1"});
    struct Caso { const char* articulo; const char* almacen; const char* version; const char* lote; double stock; };
    for (const Caso& c : {Caso{"ab", "", "", "Todos", 14}, Caso{"AB", "w1", "", "Todos", 14},
                          Caso{"aB", "", "V1", "Todos", 14}, Caso{"Ab", "", "", "l1", 14},
                          Caso{"ab", "W1", "v1", "L1", 14}, Caso{"AB", "W2", "", "Todos", 0}}) {
        const QString caso = QStringList{c.articulo, c.almacen, c.version, c.lote}.join('|');
        EXPECT_DOUBLE_EQ(Funcion(c.articulo, c.almacen, c.version, c.lote), c.stock) << qPrintable(caso);
        EXPECT_DOUBLE_EQ(almacen->StockArticulo(c.articulo, c.almacen, c.version, c.lote, QString()), c.stock)
            << qPrintable(caso);
    }
    EXPECT_DOUBLE_EQ(Leer("SELECT dbo.fnTelvan_StockArticulo(?)", {"ab"}).toDouble(), 14);
    EXPECT_DOUBLE_EQ(Leer("SELECT dbo.fnTelvan_StockAlmacen(?, ?)", {"AB", "w1"}).toDouble(), 14);
}

// The stock lying in the customers' consignment warehouses, per version or for all of them,
// and the availability that deducts it.
TEST_P(FuncionesStock, ConsignacionEnAlmacenesDeClientes)
{
    Parametros({{"ControlAlmacenes", "SI"}, {"ControlVersion", "SI"}});
    Articulo("A");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoAlmacenConsignacion) VALUES"
             " (1, 'Uno', 'C1'), (2, 'Dos', 'C1'), (3, 'Tres', 'C2'), (4, 'Cuatro', '')");
    Insertar({.hora = Hora(8), .tipo = "EC", .cantidad = 100, .precio = 1, .almacen = "W1"});
    Insertar({.hora = Hora(9), .tipo = "ET", .cantidad = 10, .almacen = "C1"});
    Insertar({.hora = Hora(10), .tipo = "ET", .cantidad = 5, .almacen = "C2", .version = "V1"});
    Insertar({.hora = Hora(11), .tipo = "ET", .cantidad = 3, .almacen = "C2", .version = "V2"});
    Insertar({.hora = Hora(12), .tipo = "ET", .cantidad = 7, .almacen = "W2"}); // not a customer's
    struct Caso { const char* version; double esperado; };
    for (const Caso& c : {Caso{"Todas", 18}, Caso{"V1", 5}, Caso{"V2", 3}, Caso{"V9", 0}, Caso{"", 18}}) {
        EXPECT_DOUBLE_EQ(almacen->StockConsignacion("A", c.version), c.esperado) << c.version;
        EXPECT_DOUBLE_EQ(Leer("SELECT dbo.fnTelvan_StockConsignacion(?, ?)", {"A", c.version}).toDouble(),
                         c.esperado) << c.version;
    }
    EXPECT_DOUBLE_EQ(almacen->Disponible("A", "Stock"), 125 - 18);
    // Without warehouse control nothing is told apart as consignment.
    Parametros({{"ControlAlmacenes", "NO"}});
    EXPECT_DOUBLE_EQ(almacen->StockConsignacion("A", "Todas"), 0);
    EXPECT_DOUBLE_EQ(almacen->Disponible("A", "Stock"), 125);
}

// Pending receipts in boxes of 12 and pending dispatches in packs of 6 count in stock units
// only where the general parameters keep the quantities in those units.
TEST_P(FuncionesStock, DisponibleEnUnidadesAlternativas)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaCompra = 'CAJ', FactorConversionCompra = 12,"
             " UnidadAlternativaVenta = 'PAQ', FactorConversionVenta = 6 WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO ALMACEN (CodigoArticulo, CodigoAlmacen) VALUES ('A', 'W1')");
    almacen->Pendientes.CantidadPteRecibir = [](const QString&) { return 2.0; };
    almacen->Pendientes.CantidadPteEnviar = [](const QString&) { return 3.0; };
    const QString formula = "Pte.Recibir - Pte.Enviar";
    struct Caso { const char* compra; const char* venta; const char* enPedido; double total; double enAlmacen; };
    const Caso casos[] = {
        {"NO", "NO", "NO", 2 - 3, 2 - 3},
        {"SI", "NO", "NO", 24 - 3, 24 - 3},
        {"NO", "SI", "NO", 2 - 3, 2 - 18},   // the article's figure also needs the orders in it
        {"NO", "SI", "SI", 2 - 18, 2 - 18},
        {"SI", "SI", "SI", 24 - 18, 24 - 18},
    };
    for (const Caso& c : casos) {
        General("CantidadUdAltCompra", c.compra);
        General("CantidadUdAltVenta", c.venta);
        General("UdAltVentaEnPedido", c.enPedido);
        EXPECT_DOUBLE_EQ(almacen->Disponible("A", formula), c.total) << c.compra << c.venta << c.enPedido;
        EXPECT_DOUBLE_EQ(almacen->DisponibleAlmacen("A", "W1", formula), c.enAlmacen)
            << c.compra << c.venta << c.enPedido;
    }
    // Without an alternative unit there is nothing to convert.
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaCompra = '', UnidadAlternativaVenta = '' WHERE Codigo = 'A'");
    EXPECT_DOUBLE_EQ(almacen->Disponible("A", formula), -1);
}

TEST_P(FuncionesStock, VersionesDeLaFichaDelArticulo)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET Version = 'V2', OtrasVersiones = ? WHERE Codigo = 'A'", {"V1\r\nv3\r\n"});
    // A version only moved, never listed, is not one of the article's.
    Insertar({.tipo = "EC", .cantidad = 1, .version = "V9"});
    struct Caso { const char* version; bool existe; };
    for (const Caso& c : {Caso{"V1", true}, Caso{"v2", true}, Caso{"V3", true}, Caso{"V9", false},
                          Caso{"", false}})
        EXPECT_EQ(almacen->ExisteVersion("A", c.version), c.existe) << c.version;
    EXPECT_FALSE(almacen->ExisteVersion("NOEXISTE", "V1"));
}

// A regeneration writes the rows whose values change, and always those never regenerated.
TEST_P(FuncionesStock, LaRegeneracionSoloEscribeLoQueCambia)
{
    Articulo("A");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 2});
    Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 4});
    TPuntoRegeneracion punto;
    punto.articulo = "A";
    punto.fecha = QDate(2000, 1, 1);
    auto regenerar = [&] {
        int escritas = -1;
        QString error;
        EXPECT_TRUE(RegenerarLibro(Empresa(), punto, almacen->Parametros().Control(), 2, &error, &escritas))
            << qPrintable(error);
        return escritas;
    };
    EXPECT_EQ(regenerar(), 2);
    // Inserted without regeneration (an EDF moves nothing), and a balance left empty: both
    // are written, the empty one even though it comes out as 0.
    const int edf = Insertar({.fecha = Dia(3), .tipo = "EDF", .cantidad = 1, .precio = 0,
                              .opciones = "SinRegeneracion"});
    Ejecutar("UPDATE MOVIMTO SET StockLote = NULL WHERE TipoMovimiento = 'SV'");
    EXPECT_EQ(regenerar(), 3);
    EXPECT_DOUBLE_EQ(Columna(edf, "StockArticulo"), 6);
    EXPECT_FALSE(Leer("SELECT StockLote FROM MOVIMTO WHERE TipoMovimiento = 'SV'").isNull());
}

// The lots of several articles read together are each article's own lot query: each lot's
// last movement with stock, none of a lot emptied or moved before the last inventory, the
// rows given to the code as asked, in another case too, each row's lot, stock and expiry (an
// expiry date, or none: the empty date) as the lot query's own row gives them.
TEST_P(FuncionesStock, LotesDeVariosArticulosComoLosDeCadaUno)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Articulo("A");
    Articulo("B");
    Articulo("C");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 10, .precio = 2, .lote = "L1"});
    Insertar({.fecha = Dia(3), .tipo = "SV", .cantidad = 4, .lote = "L1"});
    Insertar({.fecha = Dia(2), .tipo = "EC", .cantidad = 5, .precio = 2, .lote = "L2"});
    Insertar({.fecha = Dia(4), .tipo = "SV", .cantidad = 5, .lote = "L2"}); // emptied
    Insertar({.fecha = Dia(4), .hora = Hora(9), .tipo = "EC", .cantidad = 1, .precio = 2, .lote = "L3"});
    Insertar({.fecha = Dia(4), .hora = Hora(11), .tipo = "EC", .cantidad = 2, .precio = 2, .lote = "L3"});
    Insertar({.articulo = "B", .fecha = Dia(1), .tipo = "EC", .cantidad = 3, .precio = 1, .lote = "K1"});
    Insertar({.articulo = "B", .fecha = Dia(5), .tipo = "I", .cantidad = 8, .precio = 1, .lote = "K2"});
    Insertar({.articulo = "B", .fecha = Dia(6), .tipo = "EC", .cantidad = 2, .precio = 1, .lote = "K3"});
    Insertar({.articulo = "C", .fecha = Dia(2), .tipo = "EC", .cantidad = 4, .precio = 1});
    // A lot typed in two cases is one lot, its last movement the later one of either.
    Articulo("D");
    Insertar({.articulo = "D", .fecha = Dia(1), .tipo = "EC", .cantidad = 3, .precio = 1, .lote = "m1"});
    Insertar({.articulo = "D", .fecha = Dia(2), .tipo = "EC", .cantidad = 2, .precio = 1, .lote = "M1"});
    Insertar({.articulo = "D", .fecha = Dia(2), .hora = Hora(12), .tipo = "EC", .cantidad = 1, .precio = 1, .lote = "N1"});
    Insertar({.articulo = "D", .fecha = Dia(3), .tipo = "EC", .cantidad = 1, .precio = 1, .lote = "n1"});
    // Two inventories: only the later one counts, a lot moved on its day stands, one moved
    // between the two does not.
    Articulo("E");
    Insertar({.articulo = "E", .fecha = Dia(1), .tipo = "EC", .cantidad = 3, .precio = 1, .lote = "E1"});
    Insertar({.articulo = "E", .fecha = Dia(2), .tipo = "I", .cantidad = 3, .precio = 1, .lote = "E2"});
    Insertar({.articulo = "E", .fecha = Dia(3), .tipo = "EC", .cantidad = 1, .precio = 1, .lote = "E3"});
    Insertar({.articulo = "E", .fecha = Dia(5), .hora = Hora(12), .tipo = "I", .cantidad = 4, .precio = 1, .lote = "E4"});
    Insertar({.articulo = "E", .fecha = Dia(5), .hora = Hora(9), .tipo = "EC", .cantidad = 2, .precio = 1, .lote = "E5"});
    Insertar({.articulo = "E", .fecha = Dia(6), .tipo = "EC", .cantidad = 2, .precio = 1, .lote = "E6"});
    ASSERT_TRUE(Empresa().Execute("UPDATE MOVIMTO SET FechaCaducidad = ? WHERE NumeroLote IN ('L3', 'K3')",
                                  {QDateTime(QDate(2027, 6, 30), QTime(0, 0))}).ok);
    auto fila = [](const QString& lote, double stock, const QDate& caducidad) {
        return lote + ':' + QString::number(stock, 'g', 17) + ':' +
               (caducidad.isValid() ? caducidad.toString(Qt::ISODate) : QStringLiteral("none"));
    };
    auto filas = [&](const QList<TMDAlmacen::TUltimoMovimientoLote>& r) {
        QStringList t;
        for (const auto& u : r)
            t << fila(u.NumeroLote, u.StockLote, u.FechaCaducidad);
        return t;
    };
    const auto juntos = almacen->MovimientosLoteArticulos({}, {"A", "b", "C", "A", "D", "E"});
    ASSERT_TRUE(juntos.has_value());
    EXPECT_EQ(juntos->size(), 4) << "C has no lots";
    EXPECT_EQ(juntos->value("D").size(), 2);
    for (const QString& a : {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("D"), QStringLiteral("E")}) {
        const TSqlResult uno = Empresa().Execute(TMDAlmacen::SentenciaSQLMovLote({}),
                                                 TMDAlmacen::ParametrosMovLote(a, {}));
        ASSERT_TRUE(uno.ok) << qPrintable(uno.error);
        QStringList esperadas;
        for (const auto& f : uno.rows)
            esperadas << fila(TextoValor(f[2]), NumeroValor(f[5]), SqlDateTimeArgument(f[8]).date());
        EXPECT_EQ(filas(juntos->value(a)), esperadas) << qPrintable(a);
    }
    EXPECT_EQ(filas(juntos->value("A")), QStringList({"L1:6:1899-12-30", "L3:3:2027-06-30"}));
    QStringList lotesB;
    for (const auto& u : juntos->value("b"))
        lotesB << u.NumeroLote;
    EXPECT_EQ(lotesB, QStringList({"K2", "K3"}));
    EXPECT_EQ(juntos->value("b").value(1).FechaCaducidad, QDate(2027, 6, 30));
    QStringList lotesE;
    for (const auto& u : juntos->value("E"))
        lotesE << u.NumeroLote;
    EXPECT_EQ(lotesE, QStringList({"E4", "E5", "E6"}));
}

INSTANTIATE_FOR_ENGINES(FuncionesStock);

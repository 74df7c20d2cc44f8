// The stock enquiry: unit options and their conversions, a filter on a computed column, each
// row computed once, bound article ranges, and the window over it with its listing and the
// article master it opens.
#include "stock/DocumentosFixture.h"
#include "stock/ModuloActivo.h"

#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/DefinicionesPrueba.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/dialogs/DatosConsulta.h"

#include "stock/ConsultaExistencias.h"
#include "stock/ReglasStock.h"
#include "stock/windows/TfALMACEXI.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/SqlTranslator.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The article master as far as the enquiry uses it: its table of articles.
class TfMaestroArticulosFalso : public TForm
{
    Q_OBJECT
public:
    explicit TfMaestroArticulosFalso(QWidget* parent = nullptr) : TForm(parent)
    {
        ++Abiertas;
        auto* tabla = new TXOQTable(this);
        tabla->SetName("Table1");
        tabla->SetTableName("ARTICULO");
        tabla->SetIndexFieldNames("Codigo");
        tabla->Loaded();
        fGENEINIC->AbrirTablasForm(this);
        OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    }
    ~TfMaestroArticulosFalso() override { --Abiertas; }
    static inline int Abiertas = 0;
};

class ConsultaExistencias : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A: units, boxes of 12 to buy, packs of 6 to sell; B: units only.
        Articulo("A");
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Ud', UnidadAlternativaCompra = 'Caj',"
                 " FactorConversionCompra = 12, UnidadAlternativaVenta = 'Pq', FactorConversionVenta = 6"
                 " WHERE Codigo = 'A'");
        Articulo("B");
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Kg' WHERE Codigo = 'B'");
        Insertar({.articulo = "A", .tipo = "EC", .cantidad = 72, .precio = 1});
        Insertar({.articulo = "B", .tipo = "EC", .cantidad = 5, .precio = 1});
        LineaPedido(1, 1, "A", 2);    // 2 packs to send: 12 units
        LineaCompra(1, 1, "A", 1);    // 1 box to receive: 12 units
        LineaPedido(2, 1, "B", 1.5);
    }
    // Articles Prefijo000 to Prefijo(n - 1), in one statement.
    void ArticulosSeguidos(const char* Prefijo, int n)
    {
        QStringList filas;
        for (int i = 0; i < n; ++i)
            filas << QStringLiteral("('%1%2', 'Artículo %2')").arg(QLatin1String(Prefijo)).arg(i, 3, 10, QLatin1Char('0'));
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + filas.join(", "));
    }
};

TEST_P(ConsultaExistencias, UnidadesYConversiones)
{
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("A", "B"));
    ASSERT_EQ(c.Visibles().size(), 2);
    struct Caso
    {
        TUnidadConsulta unidad;
        const char* articulo;
        double existencia, enviar, recibir;
        const char* um;
    } casos[] = {
        {TUnidadConsulta::Medida, "A", 72, 12, 12, "Ud"}, {TUnidadConsulta::Compra, "A", 6, 1, 1, "Caj"},
        {TUnidadConsulta::Venta, "A", 12, 2, 2, "Pq"},    {TUnidadConsulta::Compra, "B", 5, 1.5, 0, "Kg"},
        {TUnidadConsulta::Venta, "B", 5, 1.5, 0, "Kg"},
    };
    for (const Caso& k : casos) {
        c.SetUnidad(k.unidad);
        const TExistenciasArticulo& f = c.Fila(QString(k.articulo) == "A" ? 0 : 1);
        EXPECT_DOUBLE_EQ(f.Existencia, k.existencia) << k.articulo << int(k.unidad);
        EXPECT_DOUBLE_EQ(f.PendienteEnviar, k.enviar) << k.articulo << int(k.unidad);
        EXPECT_DOUBLE_EQ(f.PendienteRecibir, k.recibir) << k.articulo << int(k.unidad);
        EXPECT_EQ(f.Unidad, k.um);
    }
}

TEST_P(ConsultaExistencias, FiltroSobreUnaColumnaCalculadaYCadaFilaUnaVez)
{
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("A", "B"));
    EXPECT_EQ(c.Calculadas(), 0); // nothing is computed before it is shown or filtered
    c.SetFiltros({"Existencia;>=;10"});
    ASSERT_EQ(c.Visibles(), QVector<int>({0}));
    EXPECT_EQ(c.Calculadas(), 2);
    // Showing the rows the filter computed asks nothing again.
    const qint64 antes = Sentencias([&] { c.Fila(c.Visibles()[0]); });
    EXPECT_EQ(antes, 0);
    EXPECT_EQ(c.Calculadas(), 2);
    c.SetFiltros({"PendienteEnviar;<=;2"});
    EXPECT_EQ(c.Visibles(), QVector<int>({1}));
    c.SetFiltros({});
    EXPECT_EQ(c.Visibles().size(), 2);
    EXPECT_EQ(c.Calculadas(), 2);
}

// A window of rows reads its figures in a few statements whatever its size (none per row),
// and they are the figures each article's own questions give.
TEST_P(ConsultaExistencias, UnaVentanaDeFilasEnPocasSentencias)
{
    const int n = TConsultaExistencias::kFilasVentana + 10;
    for (int i = 0; i < n; ++i) {
        const QString a = QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'));
        Articulo(a, i == 7 ? "Sin Stock" : QString());
        bool ok = false;
        Insertar({.articulo = a, .tipo = "EC", .cantidad = double(10 + i), .precio = 1}, &ok);
        LineaPedido(100 + i, 1, a, 1 + i % 3);
        if (i % 2)
            LineaCompra(100 + i, 1, a, 2 + i % 4);
    }
    Ejecutar("UPDATE ARTICULO SET UnidadAlternativaVenta = 'Pq', FactorConversionVenta = 6 WHERE Codigo = 'V001'");
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("V000", "V999"));
    c.LeerTodas(); // the articles past the first block, as a grid reads them when it shows them
    ASSERT_EQ(c.Visibles().size(), n);
    // The first row read computes its window and no more.
    EXPECT_LE(Sentencias([&] { c.Fila(0); }), 10);
    EXPECT_EQ(c.Calculadas(), TConsultaExistencias::kFilasVentana);
    EXPECT_EQ(Sentencias([&] {
                  for (int i = 0; i < TConsultaExistencias::kFilasVentana; ++i)
                      c.Fila(i);
              }),
              0);
    EXPECT_LE(Sentencias([&] { c.Fila(n - 1); }), 10);
    EXPECT_EQ(c.Calculadas(), n);
    for (int i = 0; i < n; ++i) {
        const TExistenciasArticulo f = c.Fila(i);
        const QString a = f.Codigo;
        EXPECT_DOUBLE_EQ(f.Existencia, almacen->StockArticulo(a)) << i;
        EXPECT_DOUBLE_EQ(f.Reservado, almacen->ReservadoFabricacion(a)) << i;
        EXPECT_DOUBLE_EQ(f.Disponible, almacen->Disponible(a, {})) << i;
        EXPECT_DOUBLE_EQ(f.PendienteEnviar, almacen->ConvertirCantidad(almacen->CantidadPteEnviar(a), a,
                                                                      i == 1 ? "VentaAMedida" : ""))
            << i;
        EXPECT_DOUBLE_EQ(f.PendienteRecibir, almacen->CantidadPteRecibir(a)) << i;
        EXPECT_DOUBLE_EQ(f.PendienteFabricar, almacen->PendienteFabricacion(a)) << i;
    }
    EXPECT_DOUBLE_EQ(c.Fila(7).Existencia, 0);    // kept without stock
    EXPECT_DOUBLE_EQ(c.Fila(1).PendienteEnviar, 12); // 2 packs of 6
    EXPECT_DOUBLE_EQ(c.Fila(3).PendienteRecibir, 5);
}

// The figures of many articles asked by codes spelt in another case: each answered under the
// code it was asked by, with the article's figures (codes compare without regard to case).
TEST_P(ConsultaExistencias, CifrasDeCodigosEnOtraCaja)
{
    for (const char* a : {"CX1", "CX2"}) {
        Articulo(a);
        Insertar({.articulo = a, .tipo = "EC", .cantidad = 8, .precio = 1});
        LineaPedido(a == QLatin1String("CX1") ? 901 : 902, 1, a, 3);
    }
    const QHash<QString, TCifrasArticulo> cifras = almacen->CifrasArticulos({"cx1", "Cx2", "cx3"});
    ASSERT_EQ(cifras.size(), 2);
    for (const char* a : {"cx1", "Cx2"}) {
        EXPECT_DOUBLE_EQ(cifras.value(a).Stock, 8) << a;
        EXPECT_DOUBLE_EQ(cifras.value(a).PteEnviar, 3) << a;
    }
}

// What was shipped of an order line counts in the second quantity when sales quantities are
// kept in the alternative unit outside orders and the line's article has an alternative sale
// unit, else in the first: a window's figure of each article is the one its own question gives.
TEST_P(ConsultaExistencias, LoEnviadoCuentaEnLaCantidadDeLaUnidadDelArticulo)
{
    Albaran(1, 1, 1, 1, 5, 0.5); // A, packs: 0.5 of 2 shipped in the second quantity
    Albaran(2, 1, 2, 1, 1, 0.25); // B, no alternative unit: 1 of 1.5 in the first
    const struct
    {
        const char* segunda;
        double enviarA, enviarB;
    } casos[] = {{"NO", 0, 0.5}, {"SI", 1.5 * 6, 0.5}};
    for (const auto& k : casos) {
        Ejecutar("UPDATE PARAGENE SET CantidadUdAltVenta = ?", {k.segunda});
        TConsultaExistencias c(*almacen);
        ASSERT_TRUE(c.Aplicar("A", "B"));
        ASSERT_EQ(c.Visibles().size(), 2);
        EXPECT_DOUBLE_EQ(c.Fila(0).PendienteEnviar, k.enviarA) << k.segunda;
        EXPECT_DOUBLE_EQ(c.Fila(1).PendienteEnviar, k.enviarB) << k.segunda;
        EXPECT_DOUBLE_EQ(c.Fila(0).PendienteEnviar,
                         almacen->ConvertirCantidad(almacen->CantidadPteEnviar("A"), "A", "VentaAMedida"))
            << k.segunda;
        EXPECT_DOUBLE_EQ(c.Fila(1).PendienteEnviar, almacen->CantidadPteEnviar("B")) << k.segunda;
    }
}

// Every kind of document the figures add up, in varied states, read for a whole window: each
// row's figures are the ones the article's own questions give, row by row.
TEST_P(ConsultaExistencias, LasCifrasDeUnaVentanaSonLasDeCadaArticulo)
{
    constexpr int n = 24;
    const auto codigo = [](int i) { return QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < n; ++i) {
        const QString a = codigo(i);
        Articulo(a, i == 5 ? "Sin Stock" : QString());
        Insertar({.articulo = a, .tipo = "EC", .cantidad = double(10 + i), .precio = 1});
        // Sales: a line partly shipped, one shipped beyond its quantity, a forecast line.
        LineaPedido(300 + i, 1, a, 2 + i % 4);
        if (i % 3 == 0)
            Albaran(300 + i, 1, 300 + i, 1, 1);
        if (i % 5 == 0)
            Albaran(600 + i, 1, 300 + i, 1, 10);
        if (i % 4 == 1)
            LineaPedido(300 + i, 2, a, 7, "Previsto");
        // A pending line whose state is written in another case: the state compares without
        // regard to case, as every text column does.
        if (i % 6 == 3)
            LineaPedido(300 + i, 3, a, 5, "PENDIENTE");
        // Purchases: a line partly received, a finished one, a pending one in another case.
        LineaCompra(300 + i, 1, a, 3 + i % 2);
        if (i % 2)
            Recepcion(300 + i, 1, 300 + i, 1, 1);
        if (i % 6 == 2)
            LineaCompra(300 + i, 2, a, 4, "Terminado");
        if (i % 6 == 4)
            LineaCompra(300 + i, 3, a, 2, "pendiente");
        // Manufacturing: an open order making the article, partly entered or finished by its
        // work parts, taking the next article as a component, partly consumed.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente,"
                 " Cantidad, SituacionOrden) VALUES (?, 10, 1, ?, ?, 'Abierta')", {500 + i, a, 4 + i % 3});
        if (i % 3 == 1)
            Insertar({.articulo = a, .tipo = "EOF", .cantidad = 2, .documento = 500 + i, .linea = 10});
        if (i % 7 == 0)
            Ejecutar("INSERT INTO PARTE (NumeroParte, NumeroOrden, NumeroSecuencia, GradoAvance)"
                     " VALUES (?, ?, 10, '3')", {i + 1, 500 + i});
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
                 " SituacionOrden, NumeroSecuencia)"
                 " VALUES (?, 1, ?, ?, 0.5, 'Abierta', 1)", {500 + i, a, codigo((i + 1) % n)});
        if (i % 2 == 0)
            Insertar({.articulo = codigo((i + 1) % n), .tipo = "SOF", .cantidad = 1, .documento = 500 + i,
                      .linea = 10});
        // Work orders: open with a unit not finished, taking the article before as a component.
        if (i % 4 == 2) {
            Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, Cantidad, Situacion, FechaInicio,"
                     " CodigoCliente, NumeroPedido) VALUES (?, ?, 6, 'Abierta', NULL, 0, '0')", {700 + i, a});
            Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad) VALUES (?, '1')", {700 + i});
            Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio)"
                     " VALUES (?, '1', ?, 3, 0)", {700 + i, codigo(i - 1)});
        }
    }
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar(codigo(0), codigo(n - 1)));
    ASSERT_EQ(c.Visibles().size(), n);
    // The articles, their order lines and the manufacturing orders' rows in one statement.
    EXPECT_EQ(Sentencias([&] { c.Fila(0); }), 1);
    EXPECT_EQ(c.Calculadas(), n);
    bool algunoDeCadaCifra[4] = {false, false, false, false};
    for (int i = 0; i < n; ++i) {
        const TExistenciasArticulo f = c.Fila(i);
        const QString a = codigo(i);
        ASSERT_EQ(f.Codigo, a);
        EXPECT_DOUBLE_EQ(f.Existencia, almacen->StockArticulo(a)) << qPrintable(a);
        EXPECT_DOUBLE_EQ(f.Reservado, almacen->ReservadoFabricacion(a)) << qPrintable(a);
        EXPECT_DOUBLE_EQ(f.Disponible, almacen->Disponible(a, {})) << qPrintable(a);
        EXPECT_DOUBLE_EQ(f.PendienteEnviar, almacen->CantidadPteEnviar(a)) << qPrintable(a);
        EXPECT_DOUBLE_EQ(f.PendienteRecibir, almacen->CantidadPteRecibir(a)) << qPrintable(a);
        EXPECT_DOUBLE_EQ(f.PendienteFabricar, almacen->PendienteFabricacion(a)) << qPrintable(a);
        const double cifras[] = {f.Reservado, f.PendienteEnviar, f.PendienteRecibir, f.PendienteFabricar};
        for (int k = 0; k < 4; ++k)
            algunoDeCadaCifra[k] = algunoDeCadaCifra[k] || cifras[k] > 0;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(algunoDeCadaCifra[k]) << "figure " << k << " is 0 for every article";
    EXPECT_DOUBLE_EQ(c.Fila(5).Existencia, 0); // kept without stock
    EXPECT_DOUBLE_EQ(c.Fila(0).PendienteEnviar, 0); // shipped beyond its quantity
    EXPECT_DOUBLE_EQ(c.Fila(3).PendienteEnviar, 4 + 5); // 5 ordered, 1 shipped; 5 more "PENDIENTE"
    EXPECT_DOUBLE_EQ(c.Fila(4).PendienteRecibir, 3 + 2); // 3 ordered; 2 more "pendiente"
}

// A movement without date or time is the article's earliest, as the movements' index keeps it:
// the window's stock and the stock function give the last dated balance on both engines, and
// PostgreSQL reads that balance straight off the index (no sort of the article's movements).
TEST_P(ConsultaExistencias, UnMovimientoSinFechaEsElPrimeroDelArticulo)
{
    Articulo("N");
    const int sinFecha = Insertar({.articulo = "N", .fecha = Dia(1), .tipo = "EC", .cantidad = 100, .precio = 1});
    Insertar({.articulo = "N", .fecha = Dia(2), .tipo = "SV", .cantidad = 40});
    Ejecutar("UPDATE MOVIMTO SET Fecha = NULL, Hora = NULL WHERE Numero = ?", {sinFecha});
    EXPECT_DOUBLE_EQ(almacen->StockArticulo("N"), 60);
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("N", "N"));
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_DOUBLE_EQ(c.Fila(0).Existencia, 60);
    if (GetParam() != TSqlEngine::PostgreSQL)
        return;
    TSqlConnection& e = Empresa();
    ASSERT_TRUE(e.ExecuteNative("SET enable_seqscan = off").ok); // a table this small is read whole otherwise
    const TSqlResult plan = e.ExecuteNative(
        "EXPLAIN " + SqlBalanceUltimo("MOVIMTO", "StockArticulo", "M.CodigoArticulo = CAST('N' AS citext)"));
    e.ExecuteNative("RESET enable_seqscan");
    ASSERT_TRUE(plan.ok) << qPrintable(plan.error);
    QStringList lineas;
    for (const auto& fila : plan.rows)
        lineas << fila.value(0).toString();
    EXPECT_TRUE(lineas.join('\n').contains("Index Scan Backward")) << qPrintable(lineas.join('\n'));
    EXPECT_FALSE(lineas.join('\n').contains("Sort")) << qPrintable(lineas.join('\n'));
}

// A scroll going on reads ever larger windows: the first screen computes its window alone, a
// full scroll of 400 rows costs four windows (50, 100, 200 and the rest), not eight.
TEST_P(ConsultaExistencias, ScrollCompletoEnPocasVentanas)
{
    constexpr int n = 400;
    ArticulosSeguidos("S", n);
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("S000", "S999"));
    c.LeerTodas();
    ASSERT_EQ(c.Visibles().size(), n);
    const qint64 primera = Sentencias([&] { c.Fila(0); });
    EXPECT_EQ(c.Calculadas(), TConsultaExistencias::kFilasVentana);
    const qint64 resto = Sentencias([&] {
        for (int i = 0; i < n; ++i)
            c.Fila(i);
    });
    EXPECT_EQ(c.Calculadas(), n);
    EXPECT_LE(resto, 3 * primera) << "first window " << primera;
    for (int i : {0, 49, 50, 149, 150, 349, 350, n - 1})
        EXPECT_EQ(c.Fila(i).Codigo, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
}

// A window told how many rows its screen shows reads that many articles first and computes
// exactly them on its first screen, in one statement; a scroll going on then reads and computes
// twice as many at each step, each step one statement of figures. Fewer rows than the least a
// screen is taken for count as that least.
TEST_P(ConsultaExistencias, LaPrimeraPantallaSonLasFilasQueMuestra)
{
    constexpr int n = 400;
    ArticulosSeguidos("P", n);
    for (int i : {0, 29, 30, 89, 90, 209})
        LineaPedido(500 + i, 1, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), 1 + i % 4);
    const struct
    {
        int pedidas, pantalla;
    } casos[] = {{30, 30}, {3, TConsultaExistencias::kFilasPantallaMinima}, {12, 12}};
    for (const auto& caso : casos) {
        TConsultaExistencias c(*almacen);
        c.SetFilasPantalla(caso.pedidas);
        const int p = caso.pantalla;
        ASSERT_EQ(c.FilasPantalla(), p);
        ASSERT_TRUE(c.Aplicar("P000", "P999"));
        ASSERT_EQ(c.Articulos(), p) << p;
        EXPECT_EQ(Sentencias([&] { c.Fila(0); }), 1) << p;
        EXPECT_EQ(c.Calculadas(), p) << p;
        int leidas = p, calculadas = p;
        for (int tramo = 2 * p; leidas + tramo <= n; tramo *= 2) {
            ASSERT_EQ(c.LeerMas(), tramo) << p;
            EXPECT_EQ(Sentencias([&] { c.Fila(leidas); }), 1) << p << " " << leidas;
            calculadas += tramo;
            EXPECT_EQ(c.Calculadas(), calculadas) << p << " " << leidas;
            leidas += tramo;
        }
        for (int i = 0; i < leidas; ++i) {
            const TExistenciasArticulo& f = c.Fila(i);
            ASSERT_EQ(f.Codigo, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
            EXPECT_DOUBLE_EQ(f.PendienteEnviar, almacen->CantidadPteEnviar(f.Codigo)) << i;
        }
        EXPECT_EQ(c.Calculadas(), leidas) << p;
    }
    // Without being told, the first screen is kFilasBloque rows.
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("P000", "P999"));
    EXPECT_EQ(c.Articulos(), TConsultaExistencias::kFilasBloque);
}

// A company made before the definitions declared the article index of a table the window reads
// by article (the index is dropped here from the tables the definitions made) gets it, as its
// definition makes it, when the first enquiry is applied; the enquiries after it run no statement
// for it.
TEST_P(ConsultaExistencias, LasTablasSinElIndiceDeSuArticuloLoTienenTrasAplicar)
{
    struct TCarpeta
    {
        QString antes = ConfiguracionInicio().PathBaseDatosGeneral;
        ~TCarpeta() { ConfiguracionInicio().PathBaseDatosGeneral = antes; }
    } carpeta;
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    const struct
    {
        const char* tabla;
        const char* indice;
        QStringList campos;
    } indices[] = {{"LPEDIDOC", "LPEDIDOC_Clave4", {"CodigoArticulo", "NumeroPedido", "Linea"}},
                   {"OORDEN", "OORDEN_Clave3", {"CodigoComponente", "NumeroOrden", "NumeroSecuencia"}},
                   {"CORDEN", "CORDEN_Clave2", {"CodigoComponente", "NumeroOrden"}},
                   {"ORDENF", "ORDENF_Clave2", {"CodigoArticulo", "NumeroOrden"}},
                   {"UDADCOM", "UDADCOM_Clave2", {"CodigoArticulo", "NumeroOrden"}}};
    const auto indice = [&](const char* tabla, const char* nombre) {
        for (const TSqlIndexInfo& i : Empresa().Catalogue().Indexes(QString::fromLatin1(tabla)))
            if (i.name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                return i.fields;
        return QStringList();
    };
    for (const auto& i : indices) {
        for (const TSqlIndexInfo& x : Empresa().Catalogue().Indexes(QString::fromLatin1(i.tabla)))
            if (x.name.compare(QLatin1String(i.indice), Qt::CaseInsensitive) == 0)
                ASSERT_TRUE(Empresa().ExecuteNative("DROP INDEX " + x.name).ok) << i.tabla;
        ASSERT_TRUE(indice(i.tabla, i.indice).isEmpty()) << i.tabla;
    }
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("A", "B"));
    for (const auto& i : indices)
        EXPECT_EQ(indice(i.tabla, i.indice), i.campos) << i.tabla;
    EXPECT_DOUBLE_EQ(c.Fila(0).PendienteRecibir, 12);
    // Once for the connection and its session: the next enquiry reads its articles alone.
    TConsultaExistencias otra(*almacen);
    EXPECT_EQ(Sentencias([&] { ASSERT_TRUE(otra.Aplicar("A", "B")); }), 1);
    EXPECT_DOUBLE_EQ(otra.Fila(0).PendienteRecibir, 12);
}

// A window of a range read with no other condition takes the articles between its first and
// last code as the codes compare, without regard to case: codes in mixed case, with order lines
// and orders that spell them in another case, give each article its own figures, as they do in
// an enquiry narrowed by another condition.
TEST_P(ConsultaExistencias, VentanaDeCodigosEnCajasMezcladas)
{
    const QStringList codigos{"mZ1", "MZ2", "mz3", "Mz4"};
    for (int i = 0; i < codigos.size(); ++i) {
        const QString& a = codigos[i];
        Articulo(a);
        Insertar({.articulo = a, .tipo = "EC", .cantidad = double(5 + i), .precio = 1});
        LineaPedido(800 + i, 1, i % 2 ? a.toLower() : a.toUpper(), 1 + i);
        LineaCompra(800 + i, 1, a.toLower(), 2 + i);
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente,"
                 " Cantidad, SituacionOrden) VALUES (?, 10, 1, ?, ?, 'Abierta')", {800 + i, a.toUpper(), 3 + i});
    }
    // The range again after the list: the window's statement, kept from one window to the
    // next, follows the shape of its condition.
    for (const QString& condicion : {QString(), QStringLiteral("A.Codigo <> 'MZ3'"), QString()}) {
        TConsultaExistencias c(*almacen);
        ASSERT_TRUE(c.Aplicar("mz1", "MZ4", {}, condicion));
        const QStringList esperados = condicion.isEmpty() ? codigos : QStringList{"mZ1", "MZ2", "Mz4"};
        ASSERT_EQ(c.Visibles().size(), esperados.size()) << qPrintable(condicion);
        for (int k = 0; k < esperados.size(); ++k) {
            const TExistenciasArticulo& f = c.Fila(k);
            ASSERT_EQ(f.Codigo, esperados[k]);
            const int i = int(codigos.indexOf(f.Codigo));
            EXPECT_DOUBLE_EQ(f.Existencia, 5 + i) << qPrintable(f.Codigo);
            EXPECT_DOUBLE_EQ(f.PendienteEnviar, 1 + i) << qPrintable(f.Codigo);
            EXPECT_DOUBLE_EQ(f.PendienteRecibir, 2 + i) << qPrintable(f.Codigo);
            EXPECT_DOUBLE_EQ(f.PendienteFabricar, 3 + i) << qPrintable(f.Codigo);
            EXPECT_DOUBLE_EQ(f.PendienteFabricar, almacen->PendienteFabricacion(f.Codigo)) << qPrintable(f.Codigo);
        }
    }
    // On PostgreSQL the range's window reads its own articles through the index of their
    // lower-cased code, as a block of them is read (the figures above are those of the codes in
    // every case).
    if (GetParam() != TSqlEngine::PostgreSQL)
        return;
    TSqlConnection& e = Empresa();
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("mz1", "MZ4"));
    EXPECT_DOUBLE_EQ(c.Fila(0).PendienteFabricar, 3);
    // The window's statement with its bounds written in (the first and the last code, once for
    // each condition): they are sub-selects, which the plan does not see either way.
    QString sql = e.LastStatement();
    ASSERT_TRUE(sql.contains(QStringLiteral(" UNION ALL "))) << qPrintable(sql);
    for (int i = 0, k = 0; (i = int(sql.indexOf(QLatin1Char('?'), i))) >= 0; ++k)
        sql.replace(i, 1, k % 2 ? QStringLiteral("'Mz4'") : QStringLiteral("'mZ1'"));
    ASSERT_TRUE(e.ExecuteNative("SET enable_seqscan = off").ok); // tables this small are read whole otherwise
    const TSqlResult plan = e.ExecuteNative("EXPLAIN " + sql);
    e.ExecuteNative("RESET enable_seqscan");
    ASSERT_TRUE(plan.ok) << qPrintable(plan.error);
    QStringList lineas;
    for (const auto& fila : plan.rows)
        lineas << fila.value(0).toString();
    const QString texto = lineas.join('\n');
    EXPECT_TRUE(texto.contains("using " + LowerCaseIndexName("ARTICULO", "Codigo") + " on articulo"))
        << qPrintable(texto);
}

// Movements that spell their article's code in other cases are the article's (codes compare
// without regard to case): a window's stock is the last balance the plain query of the
// article's movements gives, on both engines, for a range read by blocks and for a narrowed one.
// On PostgreSQL the movements made before the index of their lower-cased code get it with the
// first window outside a transaction (inside one it cannot be made, and the window compares the
// codes themselves); from then on the balance is read through it, with the same answers, and
// the catalogue's indexes of the table stay those of its definition.
TEST_P(ConsultaExistencias, ElSaldoDeMovimientosConElCodigoEnOtraCaja)
{
    const struct
    {
        const char* articulo;
        const char* movimientos[3]; // by date, the last one last
        double saldos[3];
    } casos[] = {{"Kc1", {"KC1", "kc1", "kC1"}, {10, 7, 4}},
                 {"KC2", {"kc2", "Kc2", "KC2"}, {5, 9, 2}},
                 {"kc3", {"KC3", "KC3", "kc3"}, {1, 2, 3}},
                 {"kC4", {"Kc4", "kc4", "KC4"}, {8, 6, 11}}};
    int numero = 9000;
    for (const auto& k : casos) {
        Articulo(k.articulo);
        for (int d = 0; d < 3; ++d)
            Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad,"
                     " StockArticulo) VALUES (?, ?, ?, ?, 'EC', 1, ?)",
                     {++numero, k.movimientos[d], Dia(10 + d), Hora(9), k.saldos[d]});
    }
    TSqlConnection& e = Empresa();
    const bool postgres = GetParam() == TSqlEngine::PostgreSQL;
    const QString indice = LowerCaseIndexName("MOVIMTO", "CodigoArticulo");
    const auto hayIndice = [&] {
        return e.ExecuteNative("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                               {indice})
                   .rows.size() == 1;
    };
    const auto plano = [&](const QString& codigo) {
        return Leer("SELECT StockArticulo FROM MOVIMTO WHERE CodigoArticulo = ? ORDER BY Fecha DESC, Hora DESC,"
                    " Numero DESC",
                    {codigo})
            .toDouble();
    };
    const int indicesDefinidos = int(e.Catalogue().Indexes("MOVIMTO").size());
    if (postgres) {
        ASSERT_FALSE(hayIndice());
    }
    for (const bool enTransaccion : {true, false}) {
        if (enTransaccion) {
            ASSERT_TRUE(e.BeginTransaction());
        }
        for (const QString& condicion : {QString(), QStringLiteral("A.Codigo <> 'X'")}) {
            TConsultaExistencias c(*almacen);
            ASSERT_TRUE(c.Aplicar("KC1", "kc4", {}, condicion));
            ASSERT_EQ(c.Visibles().size(), int(std::size(casos))) << qPrintable(condicion);
            for (int i = 0; i < int(std::size(casos)); ++i) {
                const TExistenciasArticulo& f = c.Fila(i);
                const QString caso = f.Codigo + ' ' + condicion + (enTransaccion ? " (transaction)" : "");
                ASSERT_EQ(f.Codigo, casos[i].articulo);
                EXPECT_DOUBLE_EQ(f.Existencia, casos[i].saldos[2]) << qPrintable(caso);
                EXPECT_DOUBLE_EQ(f.Existencia, plano(f.Codigo)) << qPrintable(caso);
            }
        }
        if (enTransaccion) {
            ASSERT_TRUE(e.Commit());
        }
        if (postgres) {
            EXPECT_EQ(hayIndice(), !enTransaccion);
        }
    }
    EXPECT_EQ(e.Catalogue().Indexes("MOVIMTO").size(), indicesDefinidos);
    if (!postgres)
        return;
    ASSERT_TRUE(e.ExecuteNative("SET enable_seqscan = off").ok); // a table this small is read whole otherwise
    // The probe as the window's statement sends it, translated.
    const TSqlResult plan = e.ExecuteNative(
        "EXPLAIN " + e.Translator()
                         .Translate(SqlBalanceUltimo("MOVIMTO", "StockArticulo",
                                                     LowerCaseText("M.CodigoArticulo") + " = " + LowerCaseText("'kc1'")))
                         .sql);
    e.ExecuteNative("RESET enable_seqscan");
    ASSERT_TRUE(plan.ok) << qPrintable(plan.error);
    QStringList lineas;
    for (const auto& fila : plan.rows)
        lineas << fila.value(0).toString();
    EXPECT_TRUE(lineas.join('\n').contains("Index Scan Backward using " + indice)) << qPrintable(lineas.join('\n'));
    EXPECT_FALSE(lineas.join('\n').contains("Sort")) << qPrintable(lineas.join('\n'));
}

// The statements of a window do not depend on which or how many codes it holds: the engine
// compiles them once (kept prepared) instead of once for every window.
TEST_P(ConsultaExistencias, LasSentenciasDeUnaVentanaNoCambianConSusCodigos)
{
    QStringList filas;
    for (int i = 0; i < 200; ++i)
        filas << QStringLiteral("('T%1', 'Artículo %1')").arg(i, 3, 10, QLatin1Char('0'));
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + filas.join(", "));
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("T000", "T999"));
    c.LeerTodas();
    QStringList textos;
    for (int fila : {0, 50, 150}) { // windows of 50, 100 and 50 rows
        EXPECT_GT(Sentencias([&] { c.Fila(fila); }), 0) << fila;
        textos << Empresa().LastStatement();
    }
    EXPECT_EQ(c.Calculadas(), 200);
    EXPECT_EQ(textos[0], textos[1]);
    EXPECT_EQ(textos[0], textos[2]);
}

TEST_P(ConsultaExistencias, RangosDeArticulosComoValores)
{
    Articulo("O'X");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('', 'sin código')");
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("O'X", "O'X"));
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_EQ(c.Fila(0).Codigo, "O'X");
    // An empty start takes the article without code; both empty, that article alone.
    ASSERT_TRUE(c.Aplicar("", "B"));
    EXPECT_EQ(c.Visibles().size(), 3);
    ASSERT_TRUE(c.Aplicar("", ""));
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_EQ(c.Fila(0).Descripcion, "sin código");
}

TEST_P(ConsultaExistencias, VentanaConOpcionesDeUnidad)
{
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->show();
    v->EditDesdeArticulo->setText("A");
    v->EditHastaArticulo->setText("B");
    QTest::mouseClick(v->pbAplicar, Qt::LeftButton);
    auto* modelo = v->DBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->index(0, 2).data().toString(), "72");
    EXPECT_EQ(modelo->index(0, 8).data().toString(), "Ud");
    v->UnidadAlternativaCompra->click();
    EXPECT_EQ(modelo->index(0, 2).data().toString(), "6");
    EXPECT_EQ(modelo->index(0, 8).data().toString(), "Caj");
    v->AplicarFiltros({"Disponible;<=;5"});
    ASSERT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(modelo->index(0, 0).data().toString(), "B");
    v->DBGrid1->setCurrentIndex(modelo->index(0, 0));
    EXPECT_EQ(v->ArticuloActual(), "B");
    delete v;
}

TEST_P(ConsultaExistencias, ListadoProgramableYMaestroDeArticulos)
{
    TModuloActivo activo(modulo.get());
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->show();
    v->EditDesdeArticulo->setText("A");
    v->EditHastaArticulo->setText("B");
    v->pbAplicarClick();
    v->AplicarFiltros({"Existencia;>=;10"});
    TDataSet* datos = nullptr;
    QString nombre, titulo = "?";
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString& n, const QString&, const QString& t) {
        datos = ds;
        nombre = n;
        titulo = t;
    };
    v->pbImprimirClick();
    // The rows that pass the filter, every figure computed.
    ASSERT_NE(datos, nullptr);
    EXPECT_EQ(nombre, "C.Existencias");
    EXPECT_EQ(titulo, "");
    ASSERT_EQ(datos->RecordCount(), 1);
    EXPECT_EQ(datos->FieldByName("Codigo")->AsString(), "A");
    EXPECT_DOUBLE_EQ(datos->FieldByName("Existencia")->AsFloat(), 72);
    EXPECT_DOUBLE_EQ(datos->FieldByName("PendienteEnviar")->AsFloat(), 12);
    EXPECT_EQ(datos->FieldByName("Unidad")->AsString(), "Ud");

    // The article master opens on the current article; one that cannot find it goes again.
    RegistrarClaseVentana<TfMaestroArticulosFalso>("TfALMAARTI");
    Usuarios({TUsuario("PEPE"), TUsuario("VETADO", "Normal", {}, {}, "Maestro de Artículos")});
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, 0));
    CodigoUsuarioActivo = "VETADO";
    EXPECT_EQ(v->pbAccederA_MaestroArticulosClick(), nullptr);
    CodigoUsuarioActivo = "PEPE";
    QPointer<TForm> maestro = v->pbAccederA_MaestroArticulosClick();
    ASSERT_FALSE(maestro.isNull());
    EXPECT_TRUE(maestro->isVisible());
    EXPECT_EQ(maestro->findChild<TXOQTable*>("Table1")->FieldByName("Codigo")->AsString(), "A");
    delete maestro;
    v->AplicarFiltros({});
    Ejecutar("DELETE FROM ARTICULO WHERE Codigo = 'B'");
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(1, 0));
    ASSERT_EQ(v->ArticuloActual(), "B");
    const int abiertas = TfMaestroArticulosFalso::Abiertas;
    EXPECT_EQ(v->pbAccederA_MaestroArticulosClick(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfMaestroArticulosFalso::Abiertas, abiertas); // the one it opened is gone
    TRegistroClases::Instance().Eliminar("TfALMAARTI");
    CodigoUsuarioActivo.clear();
    delete v;
}

// The entry of the grid's pop-up menu of that name.
static TMenuItem* EntradaMenu(TXOQDBGrid* Grid, const QString& Nombre)
{
    TMenuItem* items = Grid->PopupMenu()->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Name() == Nombre)
            return items->Items(i);
    return nullptr;
}

TEST_P(ConsultaExistencias, CadaFilaSeCalculaAlLeerlaYLaRejillaFiltraSusCifras)
{
    TModuloActivo activo(modulo.get());
    RegistrarDialogos();
    Tabla("FILTRO");
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->EditDesdeArticulo->setText("A");
    v->EditHastaArticulo->setText("B");
    v->pbAplicarClick();
    ASSERT_EQ(v->Articulo->RecordCount(), 2);
    // Only what is read is computed, with the rest of its window of rows (here both rows):
    // nothing, or the current row's window, before anything is shown.
    const int antes = v->Consulta().Calculadas();
    EXPECT_TRUE(antes == 0 || antes == 2) << antes;
    const int existencia = v->Articulo->FieldByName("Existencia")->Index();
    EXPECT_DOUBLE_EQ(v->Articulo->RowValue(1, existencia).toDouble(), 5);
    EXPECT_EQ(v->Consulta().Calculadas(), 2);
    const qint64 otraVez = Sentencias([&] { v->Articulo->RowValue(1, existencia); });
    EXPECT_EQ(otraVez, 0);

    // A filter by value on a computed column, from the grid's menu.
    v->show();
    int columna = -1;
    for (int i = 0; i < v->DBGrid1->Columns.Count(); ++i)
        if (v->DBGrid1->Columns[i]->FieldName == "Existencia")
            columna = i;
    ASSERT_GE(columna, 0);
    v->DBGrid1->setCurrentIndex(v->DBGrid1->model()->index(0, columna));
    TMenuItem* igual = EntradaMenu(v->DBGrid1, "FiltrarRegistrosporValorIgualA");
    ASSERT_NE(igual, nullptr);
    sink.Script({"72"});
    igual->Click();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(v->ArticuloActual(), "A");
    // Cancelling takes off the filter text and the conditions on the computed columns alike.
    v->AplicarFiltros({"Existencia;<=;5"});
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 0);
    EntradaMenu(v->DBGrid1, "CancelarFiltros1")->Click();
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(v->Consulta().Filtros().isEmpty());

    // The saved filters see the computed columns too, and the listing gets what passes.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(PendienteEnviar <= 2)");
        f->pbAplicar->click();
    });
    EntradaMenu(v->DBGrid1, "FiltrarRegistros1")->Click();
    ASSERT_EQ(v->DBGrid1->model()->rowCount(), 1);
    TDataSet* datos = nullptr;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) { datos = ds; };
    v->pbImprimirClick();
    ASSERT_EQ(datos, v->Articulo);
    EXPECT_EQ(datos->RecordCount(), 1);
    EXPECT_EQ(datos->FieldByName("Codigo")->AsString(), "B");
    EXPECT_DOUBLE_EQ(datos->FieldByName("PendienteEnviar")->AsFloat(), 1.5);
    delete v;
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

TEST_P(ConsultaExistencias, LaConfiguracionDeLaRejillaSeGuardaYSeRestaura)
{
    TModuloActivo activo(modulo.get());
    Tabla("FILTRO");
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->show();
    // The user moves the available quantity to the front and widens it.
    v->DBGrid1->Columns.Move(4, 0);
    v->DBGrid1->Columns[0]->Width = 211;
    v->DBGrid1->LayoutChanged();
    modulo->GuardarRejillaCambiada(v->DBGrid1, 0, 0);
    sink.Script({"SI"}); // save the changed layout
    v->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);

    auto* otra = new TfALMACEXI(nullptr, almacen.get());
    otra->show();
    ASSERT_EQ(otra->DBGrid1->Columns[0]->FieldName, "Disponible");
    EXPECT_EQ(otra->DBGrid1->Columns[0]->Width, 211);
    otra->EditDesdeArticulo->setText("B");
    otra->EditHastaArticulo->setText("B");
    otra->pbAplicarClick();
    ASSERT_EQ(otra->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(otra->DBGrid1->model()->index(0, 1).data().toString(), "B");
    ASSERT_NE(otra->RestaurarConfiguracionRejilla1, nullptr);
    otra->RestaurarConfiguracionRejilla1->Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
    delete otra;
}

// Articles whose codes mix cases, many more than a block: the enquiry reads its first block at
// once (one statement, whatever the range holds) and the next ones, each twice as long, as
// asked, going on from the
// last code as the codes compare, without regard to case: the same articles in the same order
// as a whole read and as the plain read of the range, an empty start alike, and each with its
// own figures. On PostgreSQL the blocks are read through the index of the lower-cased code,
// which the first enquiry makes.
TEST_P(ConsultaExistencias, LosArticulosSeLeenPorBloquesEnElOrdenDeLosCodigos)
{
    const int bloque = TConsultaExistencias::kFilasBloque;
    const int n = 4 * bloque + 50;
    QStringList filas;
    for (int i = 0; i < n; ++i)
        filas << QStringLiteral("('%1%2', 'Artículo %2')").arg(i % 2 ? "k" : "K").arg(i, 3, 10, QLatin1Char('0'));
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + filas.join(", "));
    const QString ultimo = QStringLiteral("k%1").arg(n - 1);
    Insertar({.articulo = ultimo, .tipo = "EC", .cantidad = 9, .precio = 1});
    TConsultaExistencias entera(*almacen);
    ASSERT_TRUE(entera.Aplicar("k000", "K999", {}, "A.Codigo <> 'X'")); // narrowed: read whole
    ASSERT_TRUE(entera.Completa());
    ASSERT_EQ(entera.Articulos(), n);
    const TSqlResult plana =
        Empresa().Execute("SELECT Codigo FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo", {"k000", "K999"});
    ASSERT_EQ(plana.rows.size(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(entera.Leido(i).Codigo, plana.rows[i][0].toString().trimmed()) << i;
    if (GetParam() == TSqlEngine::PostgreSQL) {
        EXPECT_EQ(Empresa()
                      .ExecuteNative("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                                     {LowerCaseIndexName("ARTICULO", "Codigo")})
                      .rows.size(),
                  1);
    }
    for (const QString& desde : {QStringLiteral("k000"), QString()}) {
        TConsultaExistencias c(*almacen);
        EXPECT_EQ(Sentencias([&] { ASSERT_TRUE(c.Aplicar(desde, "K999")); }), 1);
        const int primeros = desde.isEmpty() ? 2 : 0; // the fixture's own articles, A and B
        EXPECT_EQ(c.Articulos(), bloque);
        EXPECT_FALSE(c.Completa());
        EXPECT_EQ(c.LeerMas(), 2 * bloque);
        EXPECT_EQ(c.LeerTodas(), n + primeros - 3 * bloque);
        EXPECT_TRUE(c.Completa());
        EXPECT_EQ(c.LeerMas(), 0);
        ASSERT_EQ(c.Visibles().size(), n + primeros);
        int k = 0;
        for (int i = 0; i < c.Articulos(); ++i)
            if (c.Leido(i).Codigo.startsWith(QLatin1Char('k'), Qt::CaseInsensitive)) {
                EXPECT_EQ(c.Leido(i).Codigo, entera.Leido(k++).Codigo) << i;
            }
        EXPECT_EQ(k, n);
        EXPECT_DOUBLE_EQ(c.Fila(c.Indice(ultimo)).Existencia, 9);
    }
    // A filter chooses among every article: all are read first.
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("k000", "K999"));
    c.SetFiltros({"Existencia;>=;1"});
    EXPECT_TRUE(c.Completa());
    ASSERT_EQ(c.Visibles().size(), 1);
    EXPECT_EQ(c.Leido(c.Visibles()[0]).Codigo, ultimo);
}

// A company without manufacturing: a window sends no statement that fails on a missing table
// (the tables are asked of the catalogue once for the connection); the figures the other
// documents give are all there.
TEST_P(ConsultaExistencias, SinFabricacionUnaVentanaEsUnaSentencia)
{
    for (const char* t : {"OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT", "PARTEF", "UDADCOM"})
        if (Empresa().Catalogue().TableExists(QString::fromLatin1(t)))
            Ejecutar(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(t)));
    const int n = 2 * TConsultaExistencias::kFilasVentana;
    for (int i = 0; i < n; ++i) {
        const QString a = QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'));
        Articulo(a);
        LineaPedido(300 + i, 1, a, 1 + i % 3);
    }
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("F000", "F999"));
    c.LeerTodas();
    c.Fila(0);
    EXPECT_EQ(Sentencias([&] { c.Fila(TConsultaExistencias::kFilasVentana); }), 1);
    EXPECT_EQ(c.Calculadas(), n);
    for (int i : {0, n - 1}) {
        EXPECT_DOUBLE_EQ(c.Fila(i).PendienteEnviar, 1 + i % 3) << i;
        EXPECT_DOUBLE_EQ(c.Fila(i).PendienteFabricar, 0) << i;
    }
}

// With the manufacturing tables there, every window is one statement and, once the first has
// prepared it, one exchange with the server: no read of the catalogue, no statement prepared
// again for a window of other codes or of another size.
TEST_P(ConsultaExistencias, UnaVentanaConFabricacionEsUnIntercambio)
{
    const int n = 4 * TConsultaExistencias::kFilasVentana;
    for (int i = 0; i < n; ++i) {
        const QString a = QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0'));
        Articulo(a);
        LineaPedido(300 + i, 1, a, 1 + i % 3);
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente,"
                 " Cantidad, SituacionOrden) VALUES (?, 10, 1, ?, ?, 'Abierta')", {900 + i, a, 2 + i % 4});
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
                 " SituacionOrden, NumeroSecuencia) VALUES (?, 1, ?, ?, 0.5, 'Abierta', 1)", {900 + i, a, a});
    }
    TConsultaExistencias c(*almacen);
    ASSERT_TRUE(c.Aplicar("H000", "H999"));
    c.LeerTodas();
    EXPECT_EQ(Sentencias([&] { c.Fila(0); }), 1);
    for (int fila : {TConsultaExistencias::kFilasVentana, 3 * TConsultaExistencias::kFilasVentana}) {
        const qint64 intercambios = Empresa().Exchanges();
        EXPECT_EQ(Sentencias([&] { c.Fila(fila); }), 1) << fila;
        EXPECT_LE(Empresa().Exchanges() - intercambios, 1) << fila;
    }
    EXPECT_EQ(c.Calculadas(), n);
    for (int i : {0, 77, n - 1}) {
        const TExistenciasArticulo& f = c.Fila(i);
        EXPECT_DOUBLE_EQ(f.PendienteEnviar, 1 + i % 3) << i;
        EXPECT_DOUBLE_EQ(f.PendienteFabricar, 2 + i % 4) << i;
        EXPECT_DOUBLE_EQ(f.Reservado, almacen->ReservadoFabricacion(f.Codigo)) << i;
        EXPECT_DOUBLE_EQ(f.Reservado, 0.5 * (2 + i % 4)) << i;
    }
}

// A manufacturing table found missing is asked for again when the enquiry is applied anew: a
// company that starts manufacturing while the program runs sees its orders in the next enquiry.
TEST_P(ConsultaExistencias, UnaTablaDeFabricacionCreadaDespuesCuentaAlAplicarDeNuevo)
{
    Ejecutar("ALTER TABLE OORDEN RENAME TO OORDENX");
    Articulo("G001");
    TConsultaExistencias antes(*almacen);
    ASSERT_TRUE(antes.Aplicar("G000", "G999"));
    EXPECT_DOUBLE_EQ(antes.Fila(0).PendienteFabricar, 0);
    Ejecutar("ALTER TABLE OORDENX RENAME TO OORDEN");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente, Cantidad,"
             " SituacionOrden) VALUES (900, 10, 1, 'G001', 6, 'Abierta')");
    TConsultaExistencias despues(*almacen);
    ASSERT_TRUE(despues.Aplicar("G000", "G999"));
    EXPECT_DOUBLE_EQ(despues.Fila(0).PendienteFabricar, 6);
}

// An enquiry asks, with its first block, which manufacturing reads may find rows: on PostgreSQL
// a read whose first table holds none is no part of its windows' statement, and rows written
// after count from the next enquiry applied; a table whose rows were deleted is read again.
// The figures are those of the article's own questions on both engines.
TEST_P(ConsultaExistencias, LasLecturasDeFabricacionSinFilasNoSonPartesDeLaVentana)
{
    Articulo("K001");
    Articulo("K002");
    const struct
    {
        const char* lectura; // how the read's part names its first table
        const char* filas[2];
        const char* articulo;
        double TExistenciasArticulo::*cifra;
        double valor;
    } pasos[] = {
        {"FROM OORDEN O ", {"INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion,"
                            " CodigoComponente, Cantidad, SituacionOrden)"
                            " VALUES (950, 10, 1, 'K001', 6, 'Abierta')"}, "K001",
         &TExistenciasArticulo::PendienteFabricar, 6},
        {"FROM ORDENF OT ",
         {"INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, Cantidad, Situacion, FechaInicio, CodigoCliente,"
          " NumeroPedido) VALUES (960, 'K002', 4, 'Abierta', NULL, 0, '0')",
          "INSERT INTO UDADINT (NumeroOrden, Unidad) VALUES (960, '1')"},
         "K002", &TExistenciasArticulo::PendienteFabricar, 4},
        {"FROM CORDEN C ", {"INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo,"
                            " CodigoComponente, Cantidad, SituacionOrden, NumeroSecuencia)"
                            " VALUES (950, 1, 'K001', 'K002', 0.5, 'Abierta', 1)"}, "K002",
         &TExistenciasArticulo::Reservado, 3},
        {"FROM UDADCOM UC ", {"INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio)"
                              " VALUES (960, '1', 'K001', 2, 0)"}, "K001",
         &TExistenciasArticulo::Reservado, 2},
    };
    const bool postgres = GetParam() == TSqlEngine::PostgreSQL;
    // Each enquiry applied after a step: its window's figures, and the reads its statement has.
    const auto comprobar = [&](int Pasos) {
        TConsultaExistencias c(*almacen);
        ASSERT_TRUE(c.Aplicar("K000", "K999"));
        EXPECT_EQ(Sentencias([&] { c.Fila(0); }), 1) << Pasos;
        const QString ventana = Empresa().LastStatement();
        for (int i = 0; i < 2; ++i) {
            const TExistenciasArticulo& f = c.Fila(i);
            EXPECT_DOUBLE_EQ(f.PendienteFabricar, almacen->PendienteFabricacion(f.Codigo)) << Pasos << " " << i;
            EXPECT_DOUBLE_EQ(f.Reservado, almacen->ReservadoFabricacion(f.Codigo)) << Pasos << " " << i;
        }
        for (int k = 0; k < int(std::size(pasos)); ++k) {
            if (k < Pasos) {
                EXPECT_DOUBLE_EQ(c.Fila(c.Indice(pasos[k].articulo)).*pasos[k].cifra, pasos[k].valor) << k;
            }
            EXPECT_EQ(ventana.contains(QLatin1String(pasos[k].lectura)), !postgres || k < Pasos) << Pasos << " " << k;
        }
    };
    comprobar(0);
    for (int k = 0; k < int(std::size(pasos)); ++k) {
        for (const char* sql : pasos[k].filas)
            if (sql)
                Ejecutar(sql);
        comprobar(k + 1);
    }
    for (const char* t : {"OORDEN", "ORDENF", "UDADINT", "CORDEN", "UDADCOM"})
        Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    TConsultaExistencias vacias(*almacen);
    ASSERT_TRUE(vacias.Aplicar("K000", "K999"));
    EXPECT_DOUBLE_EQ(vacias.Fila(0).PendienteFabricar, 0);
    EXPECT_DOUBLE_EQ(vacias.Fila(1).Reservado, 0);
}

// The window's grid holds the articles read: the first block, then the next ones as the
// cursor comes near the end of them, and every one of them for a filter or the listing.
TEST_P(ConsultaExistencias, LaRejillaLeeLosArticulosAMedidaQueLosMuestra)
{
    TModuloActivo activo(modulo.get());
    Tabla("FILTRO");
    const int n = 3 * TConsultaExistencias::kFilasBloque + 30;
    ArticulosSeguidos("R", n);
    auto* v = new TfALMACEXI(nullptr, almacen.get());
    v->resize(800, 600);
    v->show();
    v->EditDesdeArticulo->setText("R000");
    v->EditHastaArticulo->setText("R999");
    v->pbAplicarClick();
    // The enquiry is told the rows its grid shows: its first block is that screen.
    const int visibles = v->DBGrid1->FilasVisibles();
    EXPECT_GT(visibles, 1);
    EXPECT_EQ(v->Consulta().FilasPantalla(), std::clamp(visibles, int(TConsultaExistencias::kFilasPantallaMinima),
                                                         int(TConsultaExistencias::kFilasTramoMaximo)));
    const int bloque = v->Consulta().FilasPantalla();
    ASSERT_EQ(v->Articulo->RecordCount(), bloque);
    v->Articulo->Last();
    QCoreApplication::processEvents();
    EXPECT_GE(v->Articulo->RecordCount(), 3 * bloque);
    EXPECT_EQ(v->ArticuloActual(), QStringLiteral("R%1").arg(bloque - 1, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), v->Articulo->RecordCount());
    v->AplicarFiltros({"Existencia;<=;0"});
    EXPECT_EQ(v->Articulo->RecordCount(), n);
    EXPECT_TRUE(v->Consulta().Completa());
    delete v;
}

INSTANTIATE_FOR_ENGINES(ConsultaExistencias);

#include "ConsultaExistenciasTest.moc"

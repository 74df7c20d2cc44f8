// The rules of an order's lines on both engines: calculation by changed field, lot-optimal split
// and price quantity, checks, carriage, eco-tax lines, numbering, and the writes (a line post,
// a deletion, the re-post after a header change) saved whole or not at all.
#include "PedidosFixture.h"

#include "platform/base/MessageSink.h"
#include "sales/orders/LineasPedido.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QScopeGuard>

#include <stdexcept>
#include <tuple>
#include <utility>

class LineasPedidoTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0), ('L', 'Art L', '', 10), ('M', 'Art M', '', 0.5), "
                 "('E1', 'Eco uno', 'linea1\nlinea2', 0), ('E2', 'Eco dos', '', 0)");
        Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'E1'), ('B', 'E2')");
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('E1', 1, 0.10), ('E1', 2, 0.25), "
                 "('E2', 1, 1.5)");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta) "
                 "VALUES (1, 'B', 'B del cliente', 7.5)");
        lineas = std::make_unique<TLineasPedido>(sesion->Database, *facturacion, *pedidos);
        lineas->Confirmar = [this](const QString& p) {
            preguntas << p;
            return respuesta;
        };
        Cabecera(1);
    }
    void TearDown() override
    {
        lineas.reset();
        PedidosTest::TearDown();
    }
    void Cabecera(int numero, double cambio = 1, const QString& fecha = "2026-03-10")
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, Estado) VALUES (?, ?, 1, 1, ?, 'Debidos', 0, 'Pendiente')",
                 {numero, QDateTime(QDate::fromString(fecha, Qt::ISODate), QTime(0, 0)), cambio});
    }
    // Posts a new line of the order as the window does after its cells were typed.
    bool Nueva(int numero, const QString& articulo, double cantidad, double precio = 10,
               const QString& estado = "Pendiente")
    {
        QVariantMap l{{"Linea", 0}, {"CodigoArticulo", articulo}, {"Cantidad", cantidad}, {"Precio", precio},
                      {"Estado", estado}};
        TEstadoLineaPedido e;
        e.CamposModificados = {"Cantidad", "Precio"};
        resultado = {};
        return lineas->GrabarLinea(numero, l, {}, e, resultado);
    }
    // Everything a line write may touch.
    QString Volcado()
    {
        return Filas("SELECT * FROM LPEDIDO ORDER BY NumeroRegistro, Linea") + "|" +
               Filas("SELECT * FROM PEDIDO ORDER BY NumeroRegistro");
    }
    QVariantMap Cab(int numero = 1) { return lineas->LeerCabecera(numero); }

    std::unique_ptr<TLineasPedido> lineas;
    TResultadoLineaPedido resultado;
    QStringList preguntas;
    bool respuesta = false;
};

// ---- Pure rules ----

TEST(LineasPedidoReglas, LoteOptimo)
{
    struct Caso
    {
        double cantidad, lote;
        bool rangos;
        double precio;
    };
    for (const Caso& c : QList<Caso>{{30, 10, true, 10}, {35, 10, true, 35}, {30, 10, false, 30}, {30, 0.5, true, 30},
                                     {30.7, 10, true, 10}, {20, 10.9, true, 10.9}}) {
        SCOPED_TRACE(c.cantidad);
        EXPECT_EQ(TLineasPedido::CantidadPrecio(c.cantidad, c.lote, c.rangos), c.precio);
    }
    EXPECT_EQ(TLineasPedido::RepartoLoteOptimo(25, 10), (QList<double>{20, 5}));
    EXPECT_EQ(TLineasPedido::RepartoLoteOptimo(8, 10), (QList<double>{8}));
    EXPECT_EQ(TLineasPedido::RepartoLoteOptimo(20, 10), (QList<double>{20}));
    // A lot below 1 does not split (nor is the division by its whole part, 0, attempted).
    EXPECT_EQ(TLineasPedido::RepartoLoteOptimo(25, 0.5), (QList<double>{25}));
    EXPECT_EQ(TLineasPedido::RepartoLoteOptimo(25, 0), (QList<double>{25}));
}

// Expected dates computed with Python's datetime (date - timedelta(days), isoweekday() >= 6).
TEST(LineasPedidoReglas, EntregaMenosDiasDeTransito)
{
    struct Caso
    {
        const char* jit;
        int dias;
        const char* entrega;
        bool jitFinDeSemana, entregaFinDeSemana;
    };
    for (const Caso& c : QList<Caso>{{"2026-03-16", 3, "2026-03-13", false, false},
                                     {"2026-03-02", 5, "2026-02-25", false, false},
                                     {"2026-01-02", 4, "2025-12-29", false, false},
                                     {"2028-03-01", 1, "2028-02-29", false, false},
                                     {"2026-03-22", 0, "2026-03-22", true, true},
                                     {"2026-10-26", 2, "2026-10-24", false, true}}) {
        SCOPED_TRACE(c.jit);
        const QDateTime jit(QDate::fromString(c.jit, Qt::ISODate), QTime(0, 0));
        const QDateTime entrega = TLineasPedido::FechaEntregaDesdeJIT(jit, c.dias);
        EXPECT_EQ(entrega.date().toString(Qt::ISODate), c.entrega);
        EXPECT_EQ(TLineasPedido::EsFinDeSemana(jit), c.jitFinDeSemana);
        EXPECT_EQ(TLineasPedido::EsFinDeSemana(entrega), c.entregaFinDeSemana);
    }
}

// ---- Calculation ----

// Expected amounts computed with Python's decimal: quantity × price, then each discount in
// turn, each step rounded to 2 decimals with ROUND_HALF_UP.
TEST_P(LineasPedidoTest, ImportesContraDecimal)
{
    struct Caso
    {
        double cantidad, precio, dto1, dto2, dto3;
        const char* importe;
    };
    for (const Caso& c : QList<Caso>{{3, 10.00, 10, 5, 0, "25.65"},
                                     {1.5, 3.33, 0, 0, 0, "5.00"},
                                     {7, 1.15, 0, 0, 0, "8.05"},
                                     {2, 0.125, 0, 0, 0, "0.25"},
                                     {10, 19.99, 12.5, 0, 0, "174.91"},
                                     {1, 100, 33.333, 0, 0, "66.67"},
                                     {4, 2.675, 0, 0, 0, "10.70"},
                                     {12, 3.45, 5, 5, 5, "35.49"},
                                     {0.5, 0.01, 0, 0, 0, "0.01"},
                                     {1000, 1.005, 0, 0, 0, "1005.00"},
                                     {3, 0.35, 50, 0, 0, "0.53"}}) {
        SCOPED_TRACE(c.importe);
        QVariantMap l{{"Linea", 1}, {"CodigoArticulo", "A"}, {"Cantidad", c.cantidad}, {"Precio", c.precio},
                      {"Dto1", c.dto1}, {"Dto2", c.dto2}, {"Dto3", c.dto3}};
        TEstadoLineaPedido e;
        e.CamposModificados = {"Dto1"};
        e.CampoSeleccionado = "Dto1";
        lineas->CalculoLineaPedido(Cab(), l, e);
        EXPECT_EQ(QString::number(l.value("Importe").toDouble(), 'f', 2), c.importe);
    }
}

TEST_P(LineasPedidoTest, CalculoPorCampoModificado)
{
    const QVariantMap base{{"Linea", 1},     {"CodigoArticulo", "B"}, {"Descripcion", "tecleada"},
                           {"Cantidad", 2},  {"Precio", 3},           {"Dto2", 50},
                           {"PorcentajeIVA", 4}, {"Importe", 0}};
    // Dto2 changed: the amount only.
    QVariantMap l = base;
    TEstadoLineaPedido e;
    e.CampoSeleccionado = "Dto2";
    e.CamposModificados = {"Dto2"};
    lineas->CalculoLineaPedido(Cab(), l, e);
    EXPECT_EQ(l.value("Importe").toDouble(), 3.0);
    EXPECT_EQ(l.value("Precio").toDouble(), 3.0);
    EXPECT_EQ(l.value("Descripcion").toString(), "tecleada");
    EXPECT_EQ(l.value("Estado").toString(), "Pendiente");
    EXPECT_EQ(l.value("CodigoCliente").toInt(), 1);
    // The article changed: price reset, then the customer's specification.
    l = base;
    e.CampoSeleccionado = "CodigoArticulo";
    e.CamposModificados = {"CodigoArticulo"};
    lineas->CalculoLineaPedido(Cab(), l, e);
    EXPECT_EQ(l.value("Descripcion").toString(), "B del cliente");
    EXPECT_EQ(l.value("Precio").toDouble(), 7.5);
    EXPECT_EQ(l.value("Dto2").toDouble(), 0.0);
    EXPECT_TRUE(e.CamposModificados.contains("Precio"));
    EXPECT_EQ(l.value("Importe").toDouble(), 15.0);
    // A quote line keeps price and taxes when its quantity changes.
    l = base;
    l.insert("NumeroOferta", 5);
    e.CampoSeleccionado = "Cantidad";
    e.CamposModificados = {"Cantidad"};
    lineas->CalculoLineaPedido(Cab(), l, e);
    EXPECT_EQ(l.value("Precio").toDouble(), 3.0);
    EXPECT_EQ(l.value("PorcentajeIVA").toDouble(), 4.0);
    EXPECT_EQ(l.value("Importe").toDouble(), 3.0);
    // Forced "SI": everything, whatever changed; "NO": nothing.
    l = base;
    e = {};
    e.ForzadoRecalculoLineasPedido = "SI";
    lineas->CalculoLineaPedido(Cab(), l, e);
    EXPECT_EQ(l.value("Precio").toDouble(), 7.5);
    EXPECT_EQ(l.value("Importe").toDouble(), 15.0);
    l = base;
    e = {};
    e.ForzadoRecalculoLineasPedido = "NO";
    e.CamposModificados = {"Cantidad", "Dto2"};
    lineas->CalculoLineaPedido(Cab(), l, e);
    EXPECT_EQ(l.value("Precio").toDouble(), 3.0);
    EXPECT_EQ(l.value("Importe").toDouble(), 0.0);
}

TEST_P(LineasPedidoTest, LoteOptimoPrecioYReparto)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta, RangosPorLoteOptimo) "
             "VALUES (1, 'L', 'L del cliente', 9, 'SI'), (1, 'M', 'M del cliente', 9, 'SI')");
    const QVariant desde = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), hasta = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    for (const char* art : {"L", "M"})
        Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
                 "HastaCantidad, PrecioVenta) VALUES (1, ?, 1, ?, ?, 1, 10, 5), (1, ?, 2, ?, ?, 11, 100, 4)",
                 {art, desde, hasta, art, desde, hasta});
    struct Caso
    {
        const char* articulo;
        double cantidad, precio;
    };
    // 30 of lot 10 is priced as 10; 35 as 35; a lot of 0.5 prices by the quantity itself.
    for (const Caso& c : QList<Caso>{{"L", 30, 5}, {"L", 35, 4}, {"M", 30, 4}}) {
        SCOPED_TRACE(c.cantidad);
        QVariantMap l{{"Linea", 1}, {"CodigoArticulo", c.articulo}, {"Cantidad", c.cantidad}};
        TEstadoLineaPedido e;
        e.CampoSeleccionado = "Cantidad";
        e.CamposModificados = {"Cantidad"};
        lineas->CalculoLineaPedido(Cab(), l, e);
        EXPECT_EQ(l.value("Precio").toDouble(), c.precio);
    }
    // The question on a new line's article, asked once per article.
    QVariantMap l{{"Linea", 1}, {"CodigoArticulo", "L"}};
    TEstadoLineaPedido e;
    e.CampoSeleccionado = "CodigoArticulo";
    e.CamposModificados = {"CodigoArticulo"};
    respuesta = false;
    EXPECT_FALSE(lineas->ComprobarLinea(Cab(), l, {}, e).PedirLoteOptimo);
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_EQ(e.CodigoArticuloAnterior, "L");
    lineas->ComprobarLinea(Cab(), l, {}, e);
    EXPECT_EQ(preguntas.size(), 1);
    respuesta = true;
    e.CodigoArticuloAnterior.clear();
    EXPECT_TRUE(lineas->ComprobarLinea(Cab(), l, {}, e).PedirLoteOptimo);
    // 25 with lot 10: a line of 20 priced as 10, a line of 5; 8: one line of 8.
    ASSERT_TRUE(lineas->GenerarLineaRangosLoteOptimo(1, "L", 25, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad, Precio, Importe, Descripcion FROM LPEDIDO ORDER BY Linea"),
              "1,20,5,100,L del cliente\n2,5,5,25,L del cliente");
    ASSERT_TRUE(lineas->GenerarLineaRangosLoteOptimo(1, "L", 8, resultado)) << qPrintable(resultado.Error);
    ASSERT_TRUE(lineas->GenerarLineaRangosLoteOptimo(1, "M", 25, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LPEDIDO WHERE Linea > 2 ORDER BY Linea"), "3,8\n4,25");
}

// ---- Checks ----

TEST_P(LineasPedidoTest, ComprobacionesDeFechasYEstado)
{
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, CodigoDireccion, DiasTransito) VALUES (1, '2', 3)");
    Ejecutar("UPDATE PEDIDO SET CodigoDireccionEnvio = '2'");
    const auto comprobar = [&](const QString& campo, const QVariant& valor, QVariantMap& l) {
        l = {{"Linea", 1}, {"CodigoArticulo", "A"}, {"Cantidad", 1}, {campo, valor}};
        TEstadoLineaPedido e;
        e.CampoSeleccionado = campo;
        return lineas->ComprobarLinea(Cab(), l, {{"Linea", 1}, {"CodigoArticulo", "A"}}, e);
    };
    QVariantMap l;
    const auto dia = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); };
    EXPECT_EQ(comprobar("FechaEntrega", dia(9), l).Errores,
              QStringList{"¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!"});
    const TComprobacionLineaPedido domingo = comprobar("FechaEntrega", dia(15), l);
    EXPECT_TRUE(domingo.Valida());
    EXPECT_EQ(domingo.Informaciones, QStringList{"La Fecha de Entrega es Sábado o Domingo"});
    EXPECT_EQ(comprobar("FechaEntregaJIT", dia(9), l).Errores,
              QStringList{"¡La Fecha de Entrega JIT no puede ser menor que la Fecha del Pedido!"});
    // JIT on Monday the 16th, three days in transit to address 2: delivered on Friday the 13th.
    EXPECT_TRUE(comprobar("FechaEntregaJIT", dia(16), l).Valida());
    EXPECT_EQ(l.value("FechaEntrega").toDateTime().date(), QDate(2026, 3, 13));
    // A cancelled line already served is refused; a served line's article change warns.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado) VALUES (1, 1, 'A', 5, 'Pendiente')");
    Envio(1, 1, 1, 1, 2);
    EXPECT_FALSE(comprobar("Estado", "Anulado", l).Valida());
    l = {{"Linea", 1}, {"CodigoArticulo", "B"}, {"Cantidad", 5}};
    TEstadoLineaPedido e;
    e.CampoSeleccionado = "CodigoArticulo";
    EXPECT_TRUE(lineas->ComprobarLinea(Cab(), l, {{"Linea", 1}, {"CodigoArticulo", "A"}}, e)
                    .Avisos.contains("¡La línea está parcial o totalmente servida!"));
    // An empty new line is stored as finished.
    QVariantMap vacia{{"Linea", 2}, {"Cantidad", 0}};
    TEstadoLineaPedido grabando;
    lineas->ComprobarLinea(Cab(), vacia, {}, grabando);
    EXPECT_EQ(vacia.value("Estado").toString(), "Terminado");
}

TEST_P(LineasPedidoTest, RiesgoConLimiteYMoneda)
{
    Parametro("ControlRiesgosCliente", "SI");
    bool leido = false;
    const double riesgo = facturacion->RiesgoEnCurso(1, &leido).ADouble();
    ASSERT_TRUE(leido);
    const QString aviso = "¡El riesgo supera el límite establecido para el cliente!";
    struct Caso
    {
        double limiteCliente, limiteDefecto, cambio, anterior, nuevo;
        bool avisa;
    };
    // Limit 0 takes the default; a negative default turns the warning off; with a rate of 2 the
    // old and the new value are both converted (60 of increase against room for 50).
    for (const Caso& c : QList<Caso>{{0, riesgo + 50, 1, 0, 60, true},
                                     {0, riesgo + 50, 1, 0, 40, false},
                                     {riesgo + 50, -1, 1, 0, 60, true},
                                     {0, -1, 1, 0, 1e6, false},
                                     {0, riesgo + 50, 2, 30, 60, true},
                                     {0, riesgo + 50, 2, 30, 50, false}}) {
        SCOPED_TRACE(c.nuevo);
        Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = ? WHERE Codigo = 1", {c.limiteCliente});
        Parametro("LimiteRiesgoPorDefecto", c.limiteDefecto);
        QVariantMap cab = Cab();
        cab.insert("Cambio", c.cambio);
        QVariantMap l{{"Linea", 1}, {"CodigoArticulo", "A"}, {"Importe", c.nuevo}};
        const QVariantMap anterior{{"Linea", 1}, {"CodigoArticulo", "A"}, {"Importe", c.anterior}};
        TEstadoLineaPedido e;
        e.CampoSeleccionado = "Importe";
        EXPECT_EQ(lineas->ComprobarLinea(cab, l, c.anterior == 0 ? QVariantMap() : anterior, e).Avisos.contains(aviso),
                  c.avisa);
    }
}

// ---- Writes ----

TEST_P(LineasPedidoTest, NumeracionDeLineasNuevas)
{
    EXPECT_EQ(lineas->SiguienteLinea(1), 1);
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea) VALUES (1, 12), (1, 9000), (1, 9001)");
    EXPECT_EQ(lineas->SiguienteLinea(1), 13);
    EXPECT_EQ(lineas->LineaNueva(1).value("Linea").toInt(), 13);
    ASSERT_TRUE(Nueva(1, "A", 1)) << qPrintable(resultado.Error);
    EXPECT_EQ(resultado.Lineas, QList<int>{13});
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea) VALUES (1, 8999)");
    EXPECT_EQ(lineas->SiguienteLinea(1), -1);
    EXPECT_TRUE(lineas->LineaNueva(1).isEmpty());
    EXPECT_FALSE(Nueva(1, "A", 1));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM LPEDIDO WHERE Linea BETWEEN 1 AND 8999"), "3");
}

TEST_P(LineasPedidoTest, PortesPagadosDesdeElUmbral)
{
    Ejecutar("UPDATE CLIENTE SET PortesPagadosDesde = 1000");
    Ejecutar("UPDATE PEDIDO SET ImportePortes = 25");
    ASSERT_TRUE(Nueva(1, "A", 60)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM PEDIDO"), "Debidos,25");
    // A cancelled line is not counted.
    ASSERT_TRUE(Nueva(1, "A", 50, 10, "Anulado")) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM PEDIDO"), "Debidos,25");
    ASSERT_TRUE(Nueva(1, "A", 40)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM PEDIDO"), "Pagados,0");
    // Below the threshold again after a deletion: back to the customer's type, amount kept.
    ASSERT_TRUE(lineas->EliminarLinea(1, 3, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM PEDIDO"), "Debidos,0");
}

TEST_P(LineasPedidoTest, LineasDeEcotasa)
{
    Parametro("TieneImpuestoEcologico", "SI");
    ASSERT_TRUE(Nueva(1, "A", 3)) << qPrintable(resultado.Error);
    ASSERT_TRUE(Nueva(1, "A", 4)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad, Precio, Importe, Descripcion, DescripcionAmpliada, "
                    "CodigoCliente, COALESCE(Estado, '') FROM LPEDIDO WHERE Linea >= 9000"),
              "9000,E1,7,0.25,1.75,Eco uno,linea1 linea2,1,");
    EXPECT_EQ(Cab().value("Fecha").toDateTime(),
              lineas->LeerLinea(1, 9000).value("Fecha").toDateTime());
    // E1 and E2: in code order; deleting E1's only lines leaves E2 on 9000.
    ASSERT_TRUE(Nueva(1, "B", 2)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE Linea >= 9000 ORDER BY Linea"),
              "9000,E1,7\n9001,E2,2");
    ASSERT_TRUE(lineas->EliminarLinea(1, 1, {}, resultado));
    ASSERT_TRUE(lineas->EliminarLinea(1, 2, {}, resultado));
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE Linea >= 9000"), "9000,E2,2");
    // A cancelled line is not counted.
    ASSERT_TRUE(Nueva(1, "B", 5, 10, "Anulado")) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LPEDIDO WHERE Linea >= 9000"), "9000,2");
    // Posting a generated line regenerates nothing.
    QVariantMap eco = lineas->LeerLinea(1, 9000);
    QVariantMap cambiada = eco;
    cambiada.insert("Cantidad", 99);
    TEstadoLineaPedido e;
    ASSERT_TRUE(lineas->GrabarLinea(1, cambiada, eco, e, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LPEDIDO WHERE Linea >= 9000"), "9000,99");
    // A customer not exactly "Nacional" stops regeneration; the lines generated stay.
    for (const char* origen : {"nacional", "Nacional ", "Extranjero"}) {
        SCOPED_TRACE(origen);
        Ejecutar("UPDATE CLIENTE SET Origen = ?", {origen});
        ASSERT_TRUE(Nueva(1, "A", 1)) << qPrintable(resultado.Error);
        EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE Linea >= 9000"), "9000,E2,99");
    }
    // Descriptions with quotes and line breaks survive the bound insert.
    Ejecutar("UPDATE CLIENTE SET Origen = 'Nacional'");
    Ejecutar("UPDATE ARTICULO SET Descripcion = ?, DescripcionAmpliada = ? WHERE Codigo = 'E2'",
             {"O'Brien \"eco\"", "a'\r\nb"});
    ASSERT_TRUE(Nueva(1, "A", 1)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Descripcion, DescripcionAmpliada FROM LPEDIDO WHERE Linea >= 9000 "
                    "ORDER BY Linea"),
              "9000,E1,Eco uno,linea1 linea2\n9001,E2,O'Brien \"eco\",a' b");
}

TEST_P(LineasPedidoTest, UnFalloEnCualquierPasoDeUnaLineaNoDejaNada)
{
    Parametro("TieneImpuestoEcologico", "SI");
    ASSERT_TRUE(Nueva(1, "A", 3)) << qPrintable(resultado.Error);
    const QString antes = Volcado();
    for (const char* paso : {"linea", "ecotasa", "portes", "peso", "estado"}) {
        SCOPED_TRACE(paso);
        lineas->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_FALSE(Nueva(1, "A", 4));
        EXPECT_EQ(resultado.Error, "fallo inyectado");
        EXPECT_EQ(Volcado(), antes);
        EXPECT_FALSE(sesion->Database->InTransaction());
        // The line being edited keeps what the user typed.
        QVariantMap l = lineas->LeerLinea(1, 1);
        const QVariantMap anterior = l;
        l.insert("Cantidad", 8);
        TEstadoLineaPedido e;
        e.CamposModificados = {"Cantidad"};
        EXPECT_FALSE(lineas->GrabarLinea(1, l, anterior, e, resultado));
        EXPECT_EQ(l.value("Cantidad").toInt(), 8);
        EXPECT_EQ(e.CamposModificados, QStringList{"Cantidad"});
        EXPECT_EQ(Volcado(), antes);
    }
    for (const char* paso : {"comprobacion", "borrado", "ecotasa", "portes", "peso", "estado"}) {
        SCOPED_TRACE(paso);
        lineas->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_FALSE(lineas->EliminarLinea(1, 1, {}, resultado));
        EXPECT_EQ(Volcado(), antes);
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    for (const char* paso : {"linea", "ecotasa", "portes", "peso", "estado"}) {
        SCOPED_TRACE(paso);
        lineas->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        resultado = {};
        EXPECT_FALSE(lineas->RepostarLineas(1, "SI", resultado));
        EXPECT_EQ(Volcado(), antes);
        EXPECT_FALSE(sesion->Database->InTransaction());
    }
    lineas->PuntoControl = nullptr;
    EXPECT_TRUE(Nueva(1, "A", 4)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Cantidad FROM LPEDIDO WHERE Linea = 9000"), "7");
}

TEST_P(LineasPedidoTest, EliminarLinea)
{
    ASSERT_TRUE(Nueva(1, "A", 3)) << qPrintable(resultado.Error);
    ASSERT_TRUE(Nueva(1, "A", 4)) << qPrintable(resultado.Error);
    Envio(1, 1, 1, 2, 1);
    EXPECT_FALSE(lineas->EliminarLinea(1, 2, {}, resultado));
    EXPECT_EQ(resultado.Error, "¡No puede eliminar una línea parcial o totalmente servida!");
    // The quote line it came from goes back to "Ofertada" through the quotes module.
    Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 7, LineaOferta = 3 WHERE Linea = 1");
    QStringList ofertas;
    lineas->AsignaEstadoOfertadaLOferta = [&](int o, int l) {
        ofertas << QString("%1/%2").arg(o).arg(l);
        return true;
    };
    lineas->AsignaEstadoOferta = [&](int o) {
        ofertas << QString::number(o);
        return false;
    };
    resultado = {};
    ASSERT_TRUE(lineas->EliminarLinea(1, 1, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(ofertas, (QStringList{"7/3", "7"}));
    EXPECT_EQ(resultado.Avisos,
              QStringList{"El estado global de la oferta asociada a la línea de pedido: 1/1 no ha sido asignado."});
    EXPECT_EQ(Filas("SELECT Linea FROM LPEDIDO"), "2");
}

TEST_P(LineasPedidoTest, RepostarTrasCambioDeCabecera)
{
    ASSERT_TRUE(Nueva(1, "B", 2, 3)) << qPrintable(resultado.Error);
    ASSERT_TRUE(Nueva(1, "B", 1, 3)) << qPrintable(resultado.Error);
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Terminado' WHERE Linea = 2");
    // "NO": nothing is recalculated.
    ASSERT_TRUE(lineas->RepostarLineas(1, "NO", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Precio, Importe FROM LPEDIDO ORDER BY Linea"), "1,3,6\n2,3,3");
    // "SI": prices taken again; the finished line refused by its question keeps its values.
    respuesta = false;
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Precio, Importe FROM LPEDIDO ORDER BY Linea"), "1,7.5,15\n2,3,3");
    EXPECT_EQ(resultado.Lineas, QList<int>{1});
    EXPECT_EQ(preguntas.first(), "La línea de pedido está completamente servida. ¿Desea continuar en cualquier caso?");
}

// A re-post writes what its rules change and nothing else: a line they leave as it was is not
// written at all, and a changed line only in its changed columns (the database refuses here any
// update of A's lines, and any update that sets the columns a rate change leaves as they were).
TEST_P(LineasPedidoTest, RepostarSoloEscribeLoQueCambia)
{
    for (const auto& [linea, articulo] : {std::pair{1, "A"}, std::pair{2, "B"}, std::pair{3, "B"}})
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Importe, Estado) VALUES (1, ?, ?, 1, ?, 'x', 3, 3, 9, 'Pendiente')",
                 {linea, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), articulo});
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    const QString columnas = "Linea, Descripcion, Precio, Importe, PorcentajeIVA, TipoComision, Comision, Estado";
    const QString primera = Filas("SELECT " + columnas + " FROM LPEDIDO WHERE Linea < 9000 ORDER BY Linea");
    const bool pg = Empresa().Engine() == TSqlEngine::PostgreSQL;
    const QString condicion = "NEW.CodigoArticulo = 'A'";
    const QString sinCambio = "UPDATE OF Descripcion, DescripcionAmpliada, Dto1, Dto2, Dto3, PorcentajeIVA, "
                              "PorcentajeRgo, Estado, TipoComision, Comision";
    for (const QString& sql :
         pg ? QStringList{"CREATE OR REPLACE FUNCTION no_lpedido() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; "
                          "END $$ LANGUAGE plpgsql",
                          "CREATE TRIGGER no_a BEFORE UPDATE ON lpedido FOR EACH ROW WHEN (" + condicion.toLower() +
                              ") EXECUTE FUNCTION no_lpedido()",
                          "CREATE TRIGGER no_columnas BEFORE " + sinCambio.toLower() +
                              " ON lpedido FOR EACH ROW EXECUTE FUNCTION no_lpedido()"}
            : QStringList{"CREATE TRIGGER no_a BEFORE UPDATE ON LPEDIDO WHEN " + condicion +
                              " BEGIN SELECT RAISE(ABORT, 'no'); END",
                          "CREATE TRIGGER no_columnas BEFORE " + sinCambio +
                              " ON LPEDIDO BEGIN SELECT RAISE(ABORT, 'no'); END"}) {
        const TSqlResult r = Empresa().ExecuteNative(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Nothing changes: no line is written.
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(resultado.Lineas, (QList<int>{1, 2, 3}));
    EXPECT_EQ(Filas("SELECT " + columnas + " FROM LPEDIDO WHERE Linea < 9000 ORDER BY Linea"), primera);
    // A new rate: B's lines take their price and amount again, A's (no price of its own) stay.
    const QString lineaA = Filas("SELECT Linea, Precio, Importe FROM LPEDIDO WHERE Linea = 1");
    Ejecutar("UPDATE PEDIDO SET Cambio = 2 WHERE NumeroRegistro = 1");
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Precio, Importe FROM LPEDIDO WHERE Linea < 9000 ORDER BY Linea"),
              lineaA + "\n2,3.75,11.25\n3,3.75,11.25");
}

// What a re-post remembers of an article is kept by the very quantity: two quantities that
// differ only past their sixth digit take each the price range that holds it.
TEST_P(LineasPedidoTest, RepostarCantidadesCercanasTomanCadaUnaSuRango)
{
    Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
             "HastaCantidad, PrecioVenta) VALUES (1, 'B', 1, ?, ?, 1, 1234567, 9)",
             {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
    for (const auto& [linea, cantidad] : {std::pair{1, 1234567}, std::pair{2, 1234568}})
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Importe, Estado) VALUES (1, ?, ?, 1, 'B', 'x', ?, 3, 0, 'Pendiente')",
                 {linea, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), cantidad});
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Linea, Precio FROM LPEDIDO ORDER BY Linea"), "1,9\n2,7.5");
}

// A header change of customer and date reaches every line, those that already held either
// and those that held neither.
TEST_P(LineasPedidoTest, RepostarLlevaClienteYFechaNuevosATodasLasLineas)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
             "VALUES (2, 'Otro', 'Nacional', 1, 'Debidos', 0)");
    ASSERT_TRUE(Nueva(1, "A", 1, 3)) << qPrintable(resultado.Error);
    ASSERT_TRUE(Nueva(1, "A", 2, 3)) << qPrintable(resultado.Error);
    ASSERT_TRUE(Nueva(1, "B", 3, 3)) << qPrintable(resultado.Error);
    Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 2 WHERE Linea = 2");
    Ejecutar("UPDATE LPEDIDO SET Fecha = ? WHERE Linea = 3", {QDateTime(QDate(2026, 3, 12), QTime(0, 0))});
    Ejecutar("UPDATE PEDIDO SET CodigoCliente = 2, Fecha = ? WHERE NumeroRegistro = 1",
             {QDateTime(QDate(2026, 3, 12), QTime(0, 0))});
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(resultado.Lineas, (QList<int>{1, 2, 3}));
    EXPECT_EQ(Filas("SELECT Linea, CodigoCliente, CodigoArticulo FROM LPEDIDO WHERE Linea < 9000 ORDER BY Linea"),
              "1,2,A\n2,2,A\n3,2,B");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM LPEDIDO WHERE Linea < 9000 AND Fecha = ?",
                    {QDateTime(QDate(2026, 3, 12), QTime(0, 0))}),
              "3");
}

// With the stock alert on, a re-post still warns for every line, but reads each article's stock
// once (the pass moves no stock): its statements do not grow with the lines.
TEST_P(LineasPedidoTest, RepostarConAlertaDeStockLeeCadaExistenciaUnaVez)
{
    Ejecutar("UPDATE PARAALMA SET AlertaStockArticulo = 'Sin Stock'");
    pedidos->Almacen().RefrescarParametros();
    Ejecutar("UPDATE ARTICULO SET Comportamiento = 'Sin Stock' WHERE Codigo = 'B'");
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    const auto restaurar = qScopeGuard([] { TMensajeria::Instance().SetSink(nullptr); });
    Cabecera(2);
    const auto lineasPedido = [this](int numero, int n) {
        for (int i = 1; i <= n; ++i)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                     "Cantidad, Precio, Importe, Estado) VALUES (?, ?, ?, 1, ?, 'x', 2, 3, 6, 'Pendiente')",
                     {numero, i, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), i % 2 ? "A" : "B"});
    };
    const auto repost = [&](int numero, QStringList& avisos) {
        sink.Clear();
        resultado = {};
        const qint64 antes = Empresa().StatementCount();
        EXPECT_TRUE(lineas->RepostarLineas(numero, "SI", resultado)) << qPrintable(resultado.Error);
        for (const auto& e : sink.Shown())
            avisos << e.text;
        return Empresa().StatementCount() - antes;
    };
    lineasPedido(1, 4);
    lineasPedido(2, 40);
    QStringList corto, largo;
    const qint64 sentenciasCorto = repost(1, corto);
    const qint64 sentenciasLargo = repost(2, largo);
    EXPECT_EQ(sentenciasLargo, sentenciasCorto);
    // A (no stock) warns on each of its lines; B keeps no stock and never warns.
    EXPECT_EQ(corto, QStringList(2, "Alerta: Artículo A sin stock"));
    EXPECT_EQ(largo, QStringList(20, "Alerta: Artículo A sin stock"));
}

// A header change on a long order: the re-post of its lines reads the lines' quantities, the
// articles' figures and the currency once and writes the lines in one statement, so its
// statements do not grow with the lines; the figures are those of a line-by-line post.
TEST_P(LineasPedidoTest, RepostarMuchasLineasSentenciasAcotadas)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Cabecera(2);
    const auto deAyB = [](int i) { return QString(i % 2 ? "A" : "B"); };
    const auto lineasPedido = [this](int numero, int n, const std::function<QString(int)>& articulo) {
        ASSERT_TRUE(Empresa().BeginTransaction());
        for (int i = 1; i <= n; ++i)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                     "Cantidad, Precio, Dto1, Dto2, Dto3, Importe, Estado) VALUES (?, ?, ?, 1, ?, 'x', ?, 3, 0, 0, 0, 0, ?)",
                     {numero, i, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), articulo(i), 1 + i % 3,
                      i % 50 == 0 ? "Terminado" : "Pendiente"});
        ASSERT_TRUE(Empresa().Commit());
        Ejecutar("UPDATE PEDIDO SET Cambio = 2 WHERE NumeroRegistro = ?", {numero});
    };
    const auto sentenciasRepost = [this](int numero) {
        resultado = {};
        const qint64 antes = Empresa().StatementCount();
        EXPECT_TRUE(lineas->RepostarLineas(numero, "SI", resultado)) << qPrintable(resultado.Error);
        return Empresa().StatementCount() - antes;
    };
    constexpr int kLineas = 200;
    lineasPedido(1, kLineas, deAyB);
    lineasPedido(2, 20, deAyB);
    // Twenty articles of their own, every other one with the customer's price, the first with
    // a range for its quantity as well.
    Cabecera(3);
    for (int k = 1; k <= 20; ++k) {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, LoteOptimo) VALUES (?, ?, 0)",
                 {QString("V%1").arg(k), QString("Art V%1").arg(k)});
        if (k % 2)
            Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta) VALUES (1, ?, ?, 4)",
                     {QString("V%1").arg(k), QString("V%1 del cliente").arg(k)});
    }
    Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
             "HastaCantidad, PrecioVenta) VALUES (1, 'V1', 1, ?, ?, 2, 99, 9)",
             {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
    lineasPedido(3, 20, [](int i) { return QString("V%1").arg(i); });
    Ejecutar("UPDATE PEDIDO SET Cambio = 2 WHERE NumeroRegistro = 3");
    Envio(1, 1, 1, 7, 1);
    respuesta = false;
    const qint64 corto = sentenciasRepost(2);
    const qint64 variado = sentenciasRepost(3);
    // The specifications of every article of the pass are read at once: the count grows
    // neither with the lines nor with the distinct articles.
    EXPECT_LE(variado, corto + 2);
    EXPECT_EQ(Filas("SELECT Linea, Descripcion, Precio, Importe FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea IN (1, 2, 3) "
                    "ORDER BY Linea"),
              "1,V1 del cliente,4.5,9\n2,Art V2,0,0\n3,V3 del cliente,2,2");
    const qint64 largo = sentenciasRepost(1);
    EXPECT_LE(largo, corto + 2);
    EXPECT_LE(largo, 40);
    // Finished lines (refused by their question) and the partly served one keep their values.
    EXPECT_EQ(resultado.Lineas.size(), kLineas - kLineas / 50 - 1);
    EXPECT_EQ(preguntas.size(), kLineas / 50 + 1);
    EXPECT_EQ(Filas("SELECT Linea, Precio, Importe FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea IN (7, 50) "
                    "ORDER BY Linea"),
              "7,3,0\n50,3,0");
    // B takes the customer's price at the new rate; A has none and takes 0; amounts follow.
    EXPECT_EQ(Filas("SELECT Descripcion, Precio, Importe FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea IN (2, 3) "
                    "ORDER BY Linea"),
              "B del cliente,3.75,11.25\nArt A,0,0");
    EXPECT_EQ(Filas("SELECT COUNT(*), SUM(Importe) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea < 9000 AND "
                    "CodigoArticulo = 'B' AND Precio = 3.75"),
              Filas("SELECT COUNT(*), SUM(Cantidad * 3.75) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea < 9000 AND "
                    "CodigoArticulo = 'B' AND Linea % 50 <> 0"));
    // The eco-tax lines once, over every line.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea >= 9000 "
                    "ORDER BY Linea"),
              Filas("SELECT 9000 + CASE WHEN CodigoArticulo = 'A' THEN 0 ELSE 1 END, CASE WHEN CodigoArticulo = 'A' "
                    "THEN 'E1' ELSE 'E2' END, SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea < 9000 "
                    "GROUP BY CodigoArticulo ORDER BY CodigoArticulo"));
}

// The header figures a re-post takes from the lines it holds (eco-tax quantities, the totals of
// carriage and net weight) are those of the stored lines: computing them again from the
// database changes nothing. The order holds a cancelled line, one whose state only differs in
// case (not cancelled: the state is compared exactly), a finished line refused by its question,
// a line numbered below 1 that no re-post rewrites, and lines whose prices the re-post changes.
TEST_P(LineasPedidoTest, RepostarFigurasDeLasLineasEnManoComoLasGuardadas)
{
    Parametro("TieneImpuestoEcologico", "SI");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 2 WHERE Codigo = 'A'");
    Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.5 WHERE Codigo = 'B'");
    // Linea, article, quantity, amount, state.
    const QList<std::tuple<int, const char*, double, double, const char*>> filas = {
        {0, "B", 10, 30, "Pendiente"}, {1, "B", 4, 12, "Pendiente"}, {2, "A", 3, 9, "Pendiente"},
        {3, "B", 2, 6, "Terminado"},   {4, "B", 8, 24, "Anulado"},   {5, "A", 7, 21, "anulado"}};
    for (const auto& [linea, articulo, cantidad, importe, estado] : filas)
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                 "VALUES (1, ?, ?, 1, ?, 'x', ?, 3, 0, 0, 0, ?, 21, 0, ?)",
                 {linea, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), articulo, cantidad, importe, estado});
    Ejecutar("UPDATE PEDIDO SET Cambio = 2 WHERE NumeroRegistro = 1");
    TTotalesPedido antes;
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(1, QStringLiteral("ExcluirAnulados"), antes));
    // A threshold between the base before and after: the carriage follows the rewritten amounts.
    Ejecutar("UPDATE CLIENTE SET PortesPagadosDesde = ?", {antes.BaseImponible.ADouble() + 1});
    respuesta = false;
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_FALSE(resultado.Lineas.contains(3));
    EXPECT_FALSE(resultado.Lineas.contains(0));
    EXPECT_EQ(Filas("SELECT Linea, Importe FROM LPEDIDO WHERE Linea IN (0, 1, 3) ORDER BY Linea"), "0,30\n1,15\n3,6");
    // Net weight of the lines not cancelled (0, 1, 2, 3, 5): 5 + 2 + 6 + 1 + 14.
    EXPECT_EQ(Filas("SELECT PesoNeto FROM PEDIDO WHERE NumeroRegistro = 1"), "28");
    // The eco-tax lines: A's (E1) of lines 2 and 5, B's (E2) of lines 0, 1 and 3.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad FROM LPEDIDO WHERE Linea >= 9000 ORDER BY Linea"),
              "9000,E1,10\n9001,E2,16");
    TTotalesPedido despues;
    ASSERT_TRUE(pedidos->CalculaTotalesPedido(1, QStringLiteral("ExcluirAnulados"), despues));
    EXPECT_EQ(despues.PesoNeto.ADouble(), 28);
    // 30 + 15 + 0 + 6 + 21 and the eco-tax lines' 2.5 + 24 reach the threshold (78 + 1); without
    // the line below 1 they would not.
    EXPECT_EQ(despues.BaseImponible.ADouble(), 98.5);
    EXPECT_EQ(Filas("SELECT TipoPortes, ImportePortes FROM PEDIDO WHERE NumeroRegistro = 1"), "Pagados,0");
    // The figures again, each read from the database: nothing moves.
    const QString guardado = Volcado();
    ASSERT_TRUE(Empresa().BeginTransaction());
    QString error;
    EXPECT_TRUE(lineas->FigurasCabecera(1, true, error)) << qPrintable(error);
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Volcado(), guardado);
    EXPECT_EQ(Filas("SELECT Estado FROM PEDIDO WHERE NumeroRegistro = 1"), "Pendiente");
}

// The re-post checks the customer's risk once, with every rewritten line in it.
TEST_P(LineasPedidoTest, RepostarCompruebaElRiesgoUnaVez)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Nueva(1, "B", 2, 3)) << qPrintable(resultado.Error);
    Parametro("ControlRiesgosCliente", "SI");
    bool leido = false;
    const double riesgo = facturacion->RiesgoEnCurso(1, &leido).ADouble();
    ASSERT_TRUE(leido);
    const QString aviso = "¡El riesgo supera el límite establecido para el cliente!";
    // Each line rises from 6 to 15: 27 in all against room for 20, though no line alone
    // passes it.
    Parametro("LimiteRiesgoPorDefecto", riesgo + 20);
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT DISTINCT Importe FROM LPEDIDO WHERE Linea < 9000"), "15");
    EXPECT_EQ(resultado.Avisos.count(aviso), 1);
    // Room for all of it: no warning.
    Parametro("LimiteRiesgoPorDefecto", riesgo + 100);
    resultado = {};
    ASSERT_TRUE(lineas->RepostarLineas(1, "SI", resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(resultado.Avisos.count(aviso), 0);
}

TEST_P(LineasPedidoTest, EspecificacionDeLaLinea)
{
    ASSERT_TRUE(Nueva(1, "A", 2, 4.5)) << qPrintable(resultado.Error);
    // Not offered unless the order parameter asks for it.
    respuesta = true;
    EXPECT_FALSE(lineas->OfrecerEspecificacion(1, 1, resultado));
    EXPECT_TRUE(preguntas.isEmpty());
    Ejecutar("UPDATE PARAPEDI SET AgregarPrecioAEspec = 'SI'");
    Ejecutar("UPDATE LPEDIDO SET Descripcion = ?, Dto1 = 5 WHERE Linea = 1", {"Con 'comillas'"});
    EXPECT_TRUE(lineas->OfrecerEspecificacion(1, 1, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Filas("SELECT Descripcion, PrecioVenta, DtoLinea1 FROM CLIEARTI WHERE CodigoArticulo = 'A'"),
              "Con 'comillas',4.5,5");
    // An existing one is updated only when the user agrees.
    Ejecutar("UPDATE LPEDIDO SET Precio = 6 WHERE Linea = 1");
    int respuestas = 0;
    lineas->Confirmar = [&](const QString&) { return ++respuestas == 1; };
    EXPECT_TRUE(lineas->OfrecerEspecificacion(1, 1, resultado));
    EXPECT_EQ(Filas("SELECT PrecioVenta FROM CLIEARTI WHERE CodigoArticulo = 'A'"), "4.5");
    lineas->Confirmar = [](const QString&) { return true; };
    EXPECT_TRUE(lineas->OfrecerEspecificacion(1, 1, resultado));
    EXPECT_EQ(Filas("SELECT PrecioVenta FROM CLIEARTI WHERE CodigoArticulo = 'A'"), "6");
}

INSTANTIATE_FOR_ENGINES(LineasPedidoTest);

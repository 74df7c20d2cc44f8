// Promotions applied to customer orders on both engines: the line and global cases, the filters,
// the numbering of the lines, and a fault at any statement leaving the order as it was.
#include "CestasYPromocionesFixture.h"

#include <stdexcept>

// Builds orders and promotions straight in the tables, applies them through promociones and
// compares the stored lines and header as text. Keeping the comparison textual means that
// numbering, discounts, amounts and promotion codes are checked together.
class PromocionesPedidoTest : public CestasYPromocionesTest
{
protected:
    void SetUp() override
    {
        CestasYPromocionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The customer codes fall inside, on the edge of and outside the ranges used by the filter
        // test; 1 serves the tests that do not filter.
        for (int cliente : {1, 150, 200, 250})
            Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, 'Cliente')", {cliente});
        // The quote in A'1 would break a statement that pasted the article code into its SQL text.
        for (const char* a : {"A", "B", "C", "R", "A'1"})
            Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {a, QString("Art ") + a});
    }

    // An order of the customer on 2026-03-10 with lines (article, quantity, price) numbered 1, 2, 3...
    void Pedido(int numero, int cliente, const QList<std::tuple<QString, double, double>>& lineas)
    {
        // The date lies inside the validity period that Promocion gives its rows, and DtoEspecial
        // starts at 0, so any value found there later comes from a promotion.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, DtoEspecial, Estado) "
                 "VALUES (?, '2026-03-10', ?, 1, 0, 'Pendiente')",
                 {numero, cliente});
        int n = 0;
        for (const auto& [articulo, cantidad, precio] : lineas)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                     "Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                     "VALUES (?, ?, '2026-03-10', ?, ?, ?, ?, 0, 0, 0, ?, 21, 0, 'Pendiente')",
                     {numero, ++n, cliente, articulo, cantidad, precio, cantidad * precio});
    }

    // The constructor's defaults let the test tables name just what matters. For example {4,
    // "Lineal", "Acumulable", 1, 0, 0, 0, "R", "", "Codigo=B"} reads as X = 1, Y = 0, no discount,
    // no price, gift R, any customer, article B.
    struct TPromo
    {
        TPromo(int codigo_, QString tipo_, QString comportamiento_, double x_ = 0, double y_ = 0, double descuento_ = 0,
               double precio_ = 0, QString regalo_ = {}, QString clientes_ = {}, QString articulos_ = {})
            : codigo(codigo_), tipo(tipo_), comportamiento(comportamiento_), x(x_), y(y_), descuento(descuento_),
              precio(precio_), regalo(regalo_), clientes(clientes_), articulos(articulos_)
        {
        }
        int codigo;
        QString tipo, comportamiento;
        double x, y, descuento, precio;
        QString regalo, clientes, articulos;
    };
    // State, origin and period are fixed so that the promotion is in force for the orders of
    // Pedido; whether it applies then depends on the filters and quantities alone.
    void Promocion(const TPromo& p)
    {
        Ejecutar("INSERT INTO PROMCION (Codigo, Situacion, Tipo, Origen, FechaInicio, FechaFinal, Comportamiento, "
                 "CantidadX, CantidadY, Descuento, Precio, EsPrecioNeto, CodigoArticuloRegalo, FiltroObjetivos, FiltroObjetos) "
                 "VALUES (?, 'Activa', ?, 'ERP', '2026-01-01', '2026-12-31', ?, ?, ?, ?, ?, 'NO', ?, ?, ?)",
                 {p.codigo, p.tipo, p.comportamiento, p.x, p.y, p.descuento, p.precio, p.regalo, p.clientes, p.articulos});
    }

    // Gives one text row per line, in line order: number, article, quantity, price, third
    // discount, amount and promotion code. A missing code reads as empty, so "1,A,5,10,0,50,1" is
    // a line of 5 units at 10 changed by promotion 1.
    QString Lineas(int numero = 1)
    {
        return Filas("SELECT Linea, CodigoArticulo, Cantidad, Precio, Dto3, Importe, COALESCE(CodigoPromocion, '') "
                     "FROM LPEDIDO WHERE NumeroRegistro = ? ORDER BY Linea",
                     {numero});
    }
    // Gives the two header fields a global promotion changes: the special discount and the joined
    // codes, as in "8,1+2+3".
    QString Cabecera(int numero = 1)
    {
        return Filas("SELECT DtoEspecial, COALESCE(CodigoPromocion, '') FROM PEDIDO WHERE NumeroRegistro = ?", {numero});
    }
    // Goes through one place so that success and refusal alike are checked for a transaction left
    // open.
    bool Aplicar(int numero = 1)
    {
        const bool ok = promociones->AplicarPromocionesPedido(numero);
        EXPECT_FALSE(sesion->Database->InTransaction());
        return ok;
    }
};

TEST_P(PromocionesPedidoTest, LineasQueSeParten)
{
    Promocion({1, "Lineal", "Acumulable", 3, 1});
    Pedido(1, 1, {{"A", 7, 10}});
    // Two units do not complete a group of three, so this order must come out with no free unit
    // and no promotion code.
    Pedido(2, 1, {{"A", 2, 10}});
    ASSERT_TRUE(Aplicar(1)) << qPrintable(promociones->Error);
    // 7 units, X = 3, Y = 1: twice one unit free; the line keeps 5, the free units follow it.
    EXPECT_EQ(Lineas(1), "1,A,5,10,0,50,1\n2,A,2,0,0,0,");
    ASSERT_TRUE(Aplicar(2));
    EXPECT_EQ(Lineas(2), "1,A,2,10,0,20,");
}

// Covers how a quantity is matched and how several promotions on one line combine, with one order
// and a fresh set of promotions per case.
TEST_P(PromocionesPedidoTest, NoAcumulablesYCantidadExacta)
{
    struct Caso
    {
        QList<TPromo> promos;
        double cantidad;
        QString esperado;
    };
    // With 8 units just the threshold of 5 is reached: 80 less 5 percent is 76. With 12 both are
    // reached but one alone applies, giving 108. X = Y = 5 asks for exactly 5 units, so 6 get
    // nothing. The cumulative pair adds to 15 percent and 20 becomes 17; discounting in succession
    // would give 17.10.
    const QList<Caso> casos = {
        {{{1, "Lineal", "NoAcumulable", 10, 0, 10}, {2, "Lineal", "NoAcumulable", 5, 0, 5}}, 8, "1,A,8,10,5,76,2"},
        {{{1, "Lineal", "NoAcumulable", 10, 0, 10}, {2, "Lineal", "NoAcumulable", 5, 0, 5}}, 12, "1,A,12,10,10,108,1"},
        {{{1, "Lineal", "Acumulable", 5, 5, 10}}, 5, "1,A,5,10,10,45,1"},
        {{{1, "Lineal", "Acumulable", 5, 5, 10}}, 6, "1,A,6,10,0,60,"},
        // Cumulative promotions add up, each on what the one before left.
        {{{1, "Lineal", "Acumulable", 1, 0, 10}, {2, "Lineal", "Acumulable", 1, 0, 5}}, 2, "1,A,2,10,15,17,1+2"},
        // A split counted by a quantity of 0 is skipped, not divided by.
        {{{1, "Lineal", "Acumulable", 0, 1}}, 4, "1,A,4,10,0,40,"},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        // Orders of earlier cases stay in the table, so each case needs a number of its own.
        ++numero;
        SCOPED_TRACE(numero);
        // Promotions left from the case before would match this order too and mix their codes into
        // the result.
        Ejecutar("DELETE FROM PROMCION");
        for (const TPromo& p : caso.promos)
            Promocion(p);
        Pedido(numero, 1, {{"A", caso.cantidad, 10}});
        ASSERT_TRUE(Aplicar(numero)) << qPrintable(promociones->Error);
        EXPECT_EQ(Lineas(numero), caso.esperado);
    }
}

// An empty filter lets everything through; otherwise the filter text must accept the customer or
// the article before the promotion counts.
TEST_P(PromocionesPedidoTest, FiltrosDeClientesYArticulos)
{
    struct Caso
    {
        QString clientes, articulos;
        int cliente;
        QString articulo;
        bool aplica;
    };
    // Two dots make a range that includes its upper end (B passes in A..B), while a comma lists
    // single values, so 150 is not in 100,200. The last rows filter by analysis group instead of
    // by code.
    const QList<Caso> casos = {
        {"Codigo=100..200", "", 150, "A", true},   {"Codigo=100..200", "", 250, "A", false},
        {"Codigo=100,200", "", 200, "A", true},    {"Codigo=100,200", "", 150, "A", false},
        {"Codigo=150\r\nCodigo=200", "", 200, "A", true}, // the last code line counts
        {"", "Codigo=A'1", 150, "A'1", true},       {"", "Codigo=A'1", 150, "A", false},
        {"", "Codigo=A..B", 150, "B", true},        {"", "Codigo=A..B", 150, "C", false},
        {"(GA)CLIENTE.ZONA=N1..N3", "", 150, "A", true}, {"(GA)CLIENTE.ZONA=N1", "", 150, "A", false},
        {"(GA)CLIENTE.ZONA=N1..N3", "", 200, "A", false},
    };
    Ejecutar("INSERT INTO GRANALIS (Codigo, CategoriaGrupo) VALUES ('N2', 'ZONA')");
    // Customer 150 belongs to group N2 of ZONA, which lies in N1..N3 but is not N1. Customer 200
    // has no group and is therefore left out.
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', '150', 'N2')");
    int numero = 0;
    for (const Caso& caso : casos) {
        ++numero;
        SCOPED_TRACE(numero);
        Ejecutar("DELETE FROM PROMCION");
        TPromo p{7, "Lineal", "Acumulable", 1, 0, 10};
        p.clientes = caso.clientes;
        p.articulos = caso.articulos;
        Promocion(p);
        Pedido(numero, caso.cliente, {{caso.articulo, 1, 10}});
        // An order that no promotion fits is still a success; the filter's effect shows in the
        // line's code and not in this result.
        ASSERT_TRUE(Aplicar(numero)) << qPrintable(promociones->Error);
        EXPECT_EQ(Leer("SELECT COALESCE(CodigoPromocion, '') FROM LPEDIDO WHERE NumeroRegistro = ?", {numero}).toString(),
                  caso.aplica ? "7" : "");
    }
}

TEST_P(PromocionesPedidoTest, GlobalesYRegalos)
{
    // Under the threshold nothing changes, but the code joins those of a later applied promotion.
    Promocion({1, "Global", "Acumulable", 1000, 0, 10});
    Promocion({2, "Global", "Acumulable", 500, 0, 5});
    Promocion({3, "Global", "Acumulable", 0, 0, 3});
    // The amount is one cent under the 1000 of promotion 1, so its 10 percent is not granted,
    // while the thresholds 500 and 0 are met.
    Pedido(1, 1, {{"A", 1, 999.99}});
    ASSERT_TRUE(Aplicar(1)) << qPrintable(promociones->Error);
    EXPECT_EQ(Cabecera(1), "8,1+2+3"); // 5 and 3 add up
    Ejecutar("DELETE FROM PROMCION");

    // A gift after line 2 becomes line 3; a global gift goes last.
    Promocion({4, "Lineal", "Acumulable", 1, 0, 0, 0, "R", "", "Codigo=B"});
    Promocion({5, "Global", "Acumulable", 0, 0, 0, 0, "R"});
    Pedido(2, 1, {{"A", 1, 10}, {"B", 1, 10}, {"C", 1, 10}});
    // A line numbered far above the articles, as 9000 is here, must keep its number when the
    // others are renumbered around it.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, Estado) "
             "VALUES (2, 9000, 'ECO', 1, 0.5, 'Pendiente')");
    // The insert above left price and discount empty; they are set so that the line reads in full
    // in the comparison.
    Ejecutar("UPDATE LPEDIDO SET Precio = 0.5, Dto3 = 0 WHERE NumeroRegistro = 2 AND Linea = 9000");
    ASSERT_TRUE(Aplicar(2)) << qPrintable(promociones->Error);
    // The gift behind B takes number 3 and pushes C from 3 to 4. The global gift gets 5, the last
    // place among the articles but still before 9000. Gift lines cost 0 and carry no code; the
    // code stays on the line that earned them.
    EXPECT_EQ(Lineas(2), "1,A,1,10,0,10,\n2,B,1,10,0,10,4\n3,R,1,0,0,0,\n4,C,1,10,0,10,\n5,R,1,0,0,0,\n"
                         "9000,ECO,1,0.5,0,0.5,");
    // A global gift leaves its code on the header even though it adds no discount.
    EXPECT_EQ(Cabecera(2), "0,5");
    EXPECT_EQ(Leer("SELECT Descripcion FROM LPEDIDO WHERE NumeroRegistro = 2 AND Linea = 3").toString(), "Art R");
}

TEST_P(PromocionesPedidoTest, CuatrocientasLineasSeNumeranSinDesbordar)
{
    // Every line of 4 units holds two groups of two with one unit free in each, so it splits into
    // 2 paid and 2 free units.
    Promocion({1, "Lineal", "Acumulable", 2, 1});
    QList<std::tuple<QString, double, double>> lineas;
    for (int i = 0; i < 400; ++i)
        lineas << std::make_tuple(QString("A"), 4.0, 1.0);
    Pedido(1, 1, lineas);
    ASSERT_TRUE(Aplicar(1)) << qPrintable(promociones->Error);
    // 400 lines become 800, and a highest number equal to the count leaves no room for gaps. The
    // 1600 units are 400 x 4, so splitting neither lost nor added any.
    EXPECT_EQ(Filas("SELECT COUNT(*), MIN(Linea), MAX(Linea), SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = 1"),
              "800,1,800,1600");
    // The last pair shows that paid and free units remain side by side right to the end of the
    // renumbering.
    EXPECT_EQ(Filas("SELECT Cantidad, Precio FROM LPEDIDO WHERE NumeroRegistro = 1 AND Linea IN (799, 800) ORDER BY Linea"),
              "2,1\n2,0");
}

// Uses one line and one global promotion so that the run writes to the lines and to the header,
// and a failure in between would be visible in one or the other.
TEST_P(PromocionesPedidoTest, UnFalloDejaElPedidoComoEstaba)
{
    Promocion({1, "Lineal", "Acumulable", 3, 1});
    Promocion({2, "Global", "Acumulable", 0, 0, 5});
    Pedido(1, 1, {{"A", 7, 10}, {"B", 1, 10}});
    const QString lineas = Lineas(), cabecera = Cabecera();
    // A fault before any of the statements that write.
    for (int sentencia = 1; sentencia <= 4; ++sentencia) {
        SCOPED_TRACE(sentencia);
        // The hook receives the number of the statement about to run and throws at the chosen one,
        // which moves the failure one statement further on each pass.
        promociones->PuntoControl = [sentencia](int s) {
            if (s == sentencia)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_FALSE(Aplicar());
        EXPECT_EQ(promociones->Error, "fallo inyectado");
        // Both texts were taken before the first attempt, so a partial change from any pass would
        // also show in the later ones.
        EXPECT_EQ(Lineas(), lineas);
        EXPECT_EQ(Cabecera(), cabecera);
    }
    promociones->PuntoControl = nullptr;
    // Codes that do not fit the order's field.
    Ejecutar("UPDATE PEDIDO SET CodigoPromocion = ? WHERE NumeroRegistro = 1", {QString(39, 'x')});
    // The 39 characters already there plus "+2" make 41. The application must fail instead of
    // cutting the list of codes.
    EXPECT_FALSE(Aplicar());
    // The line promotion itself had no problem, yet its split must be undone along with the
    // header.
    EXPECT_EQ(Lineas(), lineas);
    Ejecutar("UPDATE PEDIDO SET CodigoPromocion = NULL WHERE NumeroRegistro = 1");
    ASSERT_TRUE(Aplicar()) << qPrintable(promociones->Error);
    EXPECT_EQ(Lineas(), "1,A,5,10,0,50,1\n2,A,2,0,0,0,\n3,B,1,10,0,10,");
    EXPECT_EQ(Cabecera(), "5,2");
    // An order without customer is refused as a whole.
    Pedido(2, 0, {{"A", 7, 10}});
    // Customer 0 stands for no customer, and the article would otherwise have qualified for
    // promotion 1.
    EXPECT_FALSE(Aplicar(2));
}

// Creates the runs of the tests above for the engines; without it the TEST_P bodies would not be
// executed.
INSTANTIATE_FOR_ENGINES(PromocionesPedidoTest);

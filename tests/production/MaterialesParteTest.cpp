// The materials a posted work part consumes: quantities, lots (reserved, in stock, typed),
// bought components, waste and the proposal of hand-entered components.
#include "PosteoFixture.h"

namespace
{

class MaterialesParte : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Orden(1);
        // Operation 10 is not the last: no finished-pieces entry, no lot asked for it.
        Op({.secuencia = 10, .operacion = 10});
        Op({.secuencia = 20, .operacion = 20});
        for (const char* a : {"M", "W", "H"})
            Articulo(a);
    }
    // The material movements as "kind,quantity,lot" in number order.
    QString Salidas()
    {
        return Filas("SELECT TipoMovimiento, Cantidad, COALESCE(NumeroLote, '') FROM MOVIMTO WHERE NumeroDocumento = 1 "
                     "AND TipoMovimiento IN ('SOF', 'EDE') ORDER BY Numero");
    }
    void Lote(const QString& lote, double cantidad)
    {
        Insertar({.articulo = "M", .fecha = Dia(1), .cantidad = cantidad, .lote = lote});
    }
    TClaveParte Parte(double terminada = 8, double defectuosas = 2)
    {
        return P({.terminada = terminada, .defectuosas = defectuosas, .recuperable = 5});
    }
};

TEST_P(MaterialesParte, FinishedAndDefectivePiecesUseMaterialRecoverableNone)
{
    Comp(1, "P", 1, "M", 3);
    const auto k = Parte();
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Salidas(), "SOF,30,"); // (8 + 2) × 3
    EXPECT_EQ(Filas("SELECT CodigoComponente, Linea, CodigoMaterial, Descripcion, Cantidad, NumeroOperacion FROM "
                    "PARTMAT"),
              "P,1,M,M,30,10");
    // Posting again takes back what it consumed: one movement, listed once.
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Salidas(), "SOF,30,");
    const int numero = Leer("SELECT Numero FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt();
    EXPECT_EQ(Leer("SELECT NumeroMovimientoSalida FROM PARTE").toString(), QString::number(numero) + "\r\n");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 1);
}

// Each component's movement follows its article's behaviour as the stock reads it, the code
// compared as the articles' codes compare: no movement for an article without movements (typed
// here in another case), a movement that leaves no stock for one without stock; the material
// parts are written all the same.
TEST_P(MaterialesParte, EachComponentsMovementFollowsItsArticlesBehaviour)
{
    Articulo("N", "Sin Movimientos");
    Articulo("S", "Sin Stock");
    Comp(1, "P", 1, "M", 1);
    Comp(1, "P", 2, "n", 2);
    Comp(1, "P", 3, "S", 3);
    const auto k = Parte();
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Filas("SELECT CodigoArticulo, Cantidad, StockArticulo FROM MOVIMTO WHERE TipoMovimiento = 'SOF' ORDER "
                    "BY Numero"),
              "M,10,-10;S,30,0");
    EXPECT_EQ(Filas("SELECT CodigoMaterial, Cantidad, CASE WHEN NumeroMovimiento = 0 THEN 0 ELSE 1 END FROM PARTMAT "
                    "ORDER BY Linea"),
              "M,10,1;n,20,0;S,30,1");
}

TEST_P(MaterialesParte, LotsReservedFirstThenInStockThenTyped)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Lote("L1", 20);
    Lote("L2", 50);
    Lote("L3", 5);
    struct Caso {
        const char* nombre;
        double porPieza;
        const char* reservados;
        const char* salidas;
    };
    // 10 pieces a part.
    const Caso casos[] = {
        {"reserved 20 and 50, need 30", 3, "M;L1\r\nM;L2", "SOF,20,L1;SOF,10,L2"},
        {"need 15: the first reserved lot", 1.5, "M;L1\r\nM;L2", "SOF,15,L1"},
        {"reserved lots skipped in stock", 3, "M;L2", "SOF,30,L2"},
        {"the stock exhausted: the typed lot", 8, "M;L2", "SOF,50,L2;SOF,20,L1;SOF,5,L3;SOF,5,TECLEADO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM CORDEN");
        Ejecutar("DELETE FROM PARTE");
        Ejecutar("UPDATE ORDEN SET NumerosLoteReservados = ?", {c.reservados});
        Comp(1, "P", 1, "M", c.porPieza);
        sink.Script({"TECLEADO"});
        const auto k = Parte();
        EXPECT_EQ(Postear(k), "");
        EXPECT_EQ(Salidas(), c.salidas);
        ASSERT_TRUE(produccion->DesactualizarParte(k.CodigoOperario, k.Fecha, k.Hora));
    }
}

// A part dated before later movements of its materials (one material with a later sale,
// another with nothing after): the balances the posting leaves, article and lot, are those of a
// full regeneration of both.
TEST_P(MaterialesParte, ABackDatedPartLeavesTheBalancesOfAFullRegeneration)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Insertar({.articulo = "M", .fecha = Dia(1), .cantidad = 20, .precio = 2, .lote = "L1"});
    Insertar({.articulo = "M", .fecha = Dia(1), .hora = Hora(11), .cantidad = 50, .precio = 3, .lote = "L2"});
    Insertar({.articulo = "M", .fecha = Dia(5), .tipo = "SV", .cantidad = 4, .lote = "L1"});
    Insertar({.articulo = "M", .fecha = Dia(6), .cantidad = 6, .precio = 4, .lote = "L1"});
    Insertar({.articulo = "H", .fecha = Dia(1), .cantidad = 9, .precio = 1, .lote = "K1"});
    Comp(1, "P", 1, "M", 3);
    Comp(1, "P", 2, "H", 0.5);
    EXPECT_EQ(Postear(Parte()), ""); // 10 pieces on day 2
    EXPECT_EQ(Salidas(), "SOF,22,L1;SOF,8,L2;SOF,5,K1"); // L1 as its last movement leaves it
    const auto saldos = [&] {
        return Filas("SELECT Numero, StockArticulo, StockLote, PrecioMedio, Importe FROM MOVIMTO WHERE CodigoArticulo "
                     "IN ('M', 'H') ORDER BY Numero");
    };
    const QString dejados = saldos();
    EXPECT_TRUE(almacen->RegeneraMovimientos("M|01/01/2000\r\nH|01/01/2000", {}).isEmpty());
    EXPECT_EQ(saldos(), dejados);
    // The later sale sees the stock the part took: 70 in, 30 out, then 4 sold.
    EXPECT_DOUBLE_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE TipoMovimiento = 'SV'").toDouble(), 36);
}

TEST_P(MaterialesParte, BoughtComponentsWasteAndNoLotControl)
{
    Parametros({{"ControlNumeroLote", "SI"}});
    Comp(1, "P", 1, "M", 1);
    Comp(1, "P", 2, "W", 0.5, 10, "Desperdicio");
    LineaCompra(40, 1, "M", 10);
    Ejecutar("UPDATE LPEDIDOC SET Destino = 'OF:1/10'");
    const auto k = Parte();
    EXPECT_EQ(Postear(k), "");
    // M was bought for the operation; the waste comes in without a lot and nothing is asked.
    EXPECT_EQ(Salidas(), "EDE,5,");
    for (const auto& m : sink.Shown())
        EXPECT_FALSE(m.text.contains("no lleva número de lote")) << qPrintable(m.text);
    ASSERT_TRUE(produccion->DesactualizarParte(k.CodigoOperario, k.Fecha, k.Hora));
    ParametroProduccion("MantenerStockEntradasComp", "SI");
    Parametros({{"ControlNumeroLote", "NO"}});
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Salidas(), "SOF,10,;EDE,5,");
}

TEST_P(MaterialesParte, HandEnteredComponentsThroughTheProposal)
{
    Comp(1, "P", 1, "H", 2, 10, "Pieza", "SI", 4);
    Comp(1, "P", 2, "M", 0, 10, "Pieza", "SI");
    QString definicion, propuesta;
    QList<TLineaMaterial> respuesta;
    produccion->EditorMateriales = [&](const QString& d, const QString& l) {
        definicion = d;
        propuesta = l;
        return TMDProduccion::TextoListaMateriales(respuesta);
    };
    // M asks its quantity a piece: 1.5.
    sink.Script({"1,5"});
    TLineaMaterial otro;
    otro.Descripcion = "Grasa";
    otro.Cantidad = 2;
    otro.Precio = 3.5;
    const auto propuestas = [&] {
        const QList<TLineaMaterial> l = TMDProduccion::LeerListaMateriales(propuesta);
        QStringList t;
        for (const TLineaMaterial& m : l)
            t << m.CodigoArticulo + ":" + QString::number(m.Cantidad) + ":" + QString::number(m.Precio);
        return t.join(' ');
    };
    respuesta = {otro};
    const auto k = Parte();
    EXPECT_EQ(Postear(k), "");
    EXPECT_TRUE(definicion.startsWith("Titulo=Material Utilizado Propuesto\r\nFormato=0,0,700,0;\r\nNumeroCampos=8\r\n"
                                      "Opciones=\r\nDefinicionCampos=CodigoArticulo,ftString,30,,,,ARTICULO;"));
    EXPECT_TRUE(definicion.endsWith("Version,ftString,-1;NumeroLote,ftString,-1;FechaCaducidad,ftDateTime,-1;\r\n"));
    EXPECT_EQ(propuestas(), "H:20:4 M:15:0");
    // The user kept only a line without article: no movement, its own description and amount.
    EXPECT_EQ(Salidas(), "");
    EXPECT_EQ(Filas("SELECT CodigoMaterial, Descripcion, Cantidad, Precio, Importe, NumeroMovimiento FROM PARTMAT"),
              ",Grasa,2,3.5,7,0");
    EXPECT_EQ(Leer("SELECT NumeroMovimientoSalida FROM PARTE").toString(), "0\r\n");

    // Without hand-entered consumption nothing is proposed.
    ASSERT_TRUE(produccion->DesactualizarParte(k.CodigoOperario, k.Fecha, k.Hora));
    Ejecutar("DELETE FROM PARTMAT");
    ParametroProduccion("SolicitarDtoMateriales", "NO");
    definicion.clear();
    EXPECT_EQ(Postear(k), "");
    EXPECT_TRUE(definicion.isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 0);
}

// A part's material lines follow the highest line of the order's component, whatever other
// components hold; the hand-entered pass goes on after the lines the first pass wrote.
TEST_P(MaterialesParte, LinesFollowTheComponentsHighestLineThroughBothPasses)
{
    Comp(1, "P", 1, "M", 3);
    Comp(1, "P", 2, "H", 2, 10, "Pieza", "SI");
    Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad) VALUES "
             "(1, 'P', 7, 'W', 1), (1, 'Q', 9, 'W', 1), (2, 'P', 12, 'W', 1)");
    TLineaMaterial otro;
    otro.Descripcion = "Grasa";
    otro.Cantidad = 2;
    otro.Precio = 3.5;
    produccion->EditorMateriales = [&](const QString&, const QString&) { return TMDProduccion::TextoListaMateriales({otro}); };
    const auto k = Parte();
    const QString lineas = "SELECT NumeroOrden, CodigoComponente, Linea, COALESCE(CodigoMaterial, ''), "
                           "COALESCE(Descripcion, '') FROM PARTMAT ORDER BY NumeroOrden, CodigoComponente, Linea";
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Filas(lineas), "1,P,7,W,;1,P,8,M,M;1,P,9,,Grasa;1,Q,9,W,;2,P,12,W,");
    // Posted again: its movement's line taken back, the new one after the highest line left.
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Filas(lineas), "1,P,7,W,;1,P,9,,Grasa;1,P,10,M,M;1,Q,9,W,;2,P,12,W,");
}

TEST(ListaMateriales, TheDialogTextKeepsNumbersAndDates)
{
    TLineaMaterial l{"M", "Tornillo", "Pieza", 2.5, 0.125, "V1", "L9", QDate(2027, 2, 28)};
    const QString texto = TMDProduccion::TextoListaMateriales({l, {}});
    EXPECT_EQ(texto.section("\r\n", 0, 0), "M|Tornillo|Pieza|2,5|0,125|V1|L9|28/02/2027|");
    const QList<TLineaMaterial> leidas = TMDProduccion::LeerListaMateriales(texto);
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_EQ(TMDProduccion::TextoListaMateriales(leidas), texto);
    EXPECT_EQ(leidas[0].FechaCaducidad, l.FechaCaducidad);
    EXPECT_DOUBLE_EQ(leidas[0].Precio, 0.125);
}

// The materials' movements are written together; with a stock alert an article consumed twice
// is still told from the stock its first line left, as when each line was written in turn.
TEST_P(MaterialesParte, AStockAlertSeesTheEarlierLinesOfItsArticle)
{
    Parametros({{"AlertaStockArticulo", "Sin Stock"}});
    Insertar({.articulo = "M", .fecha = Dia(1), .cantidad = 15});
    Comp(1, "P", 1, "M", 1);
    Comp(1, "P", 2, "M", 1);
    Comp(1, "P", 3, "H", 1);
    const auto k = Parte();
    EXPECT_EQ(Postear(k), "");
    EXPECT_EQ(Salidas(), "SOF,10,;SOF,10,;SOF,10,");
    QStringList alertas;
    for (const auto& m : sink.Shown())
        if (m.text.startsWith("Alerta:"))
            alertas << m.text;
    EXPECT_EQ(alertas, QStringList({"Alerta: Artículo M sin stock", "Alerta: Artículo H sin stock"}));
}

INSTANTIATE_FOR_ENGINES(MaterialesParte);

} // namespace

// The tree of work orders and templates, and templates made from a work order.
#include "FabricacionFixture.h"

namespace
{

class ArbolPlantillas : public FabricacionTest
{
protected:
    // Order 500 with 501 (child 503) and 502.
    void Arbol500()
    {
        // A second argument of 0 makes a root order. Each kind of unit sits on a different order,
        // so a unit copied to the wrong template would be noticed; 502 has none.
        Orden(500, 0, "Armario");
        Orden(501, 500);
        Orden(502, 500);
        Orden(503, 501);
        UdInt(500, "010");
        UdExt(501, "E1", 2);
        UdCom(503, "C1", 1, {}, 9);
    }
    QStringList Plantillas()
    {
        QStringList t;
        // Each entry reads as code<parent, and a root has nothing after the sign.
        for (const auto& f : Empresa().Execute("SELECT CodigoPlantilla, PlantillaPrincipal FROM ORDENFP ORDER BY "
                                               "CodigoPlantilla").rows)
            t << f[0].toString() + "<" + f[1].toString();
        return t;
    }
};

TEST_P(ArbolPlantillas, DescendantsDepthFirstInKeyOrder)
{
    Orden(100);
    // 102 is stored before 101 so that the result shows key order and not the order of insertion;
    // 103 follows its parent 101 before 102 is reached.
    Orden(102, 100);
    Orden(101, 100);
    Orden(103, 101);
    Orden(104);
    EXPECT_EQ(fabricacion->GetOTHijas(100), "100|101|103|102|");
    EXPECT_EQ(fabricacion->GetOTHijas(104), "104|");
    EXPECT_EQ(fabricacion->GetOTHijas(0), "");
    // One statement a level.
    EXPECT_EQ(Sentencias([&] { fabricacion->GetOTHijas(100); }), 3);
}

TEST_P(ArbolPlantillas, AnOrderNamingItselfAsksOnceThenStops)
{
    Orden(7, 7);
    // Answering "NO" lets the tree go on growing until the size limit ends it with a warning; the
    // question is not put again.
    sink.Script({"NO"});
    TArbolOrdenes arbol;
    QString lista = "7";
    fabricacion->GetTreeViewOT(lista, arbol, {});
    int preguntas = 0, avisos = 0;
    for (const auto& e : sink.Shown()) {
        preguntas += e.kind == "C" && e.text.contains("desarrollo infinito");
        avisos += e.kind == "A" && e.text == QStringLiteral("¡ El árbol de ésta Orden o Plantilla tiene un desarrollo excesivo !");
    }
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(arbol.Cuenta(), 103);
    // Answered "SI": the building stops at the question.
    sink.Clear();
    sink.Script({"SI"});
    // The call rewrites the list it receives, so it is set back to the root. The same tree is
    // passed again and ends with 23 nodes, not 103 more, so each call starts it afresh.
    lista = "7";
    fabricacion->GetTreeViewOT(lista, arbol, {});
    EXPECT_EQ(arbol.Cuenta(), 23);
    EXPECT_EQ(sink.Shown().size(), 1);
}

TEST_P(ArbolPlantillas, UnitNodesInFrontOfChildOrdersWithoutDuplicates)
{
    Arbol500();
    UdCom(500, "C2", 1, "ART");
    UdExt(500, "E9", 1);
    UdInt(500, "005");
    TArbolOrdenes arbol;
    QString lista = "500";
    fabricacion->GetTreeViewOT(lista, arbol, {});
    // The list comes back level by level, 503 last, although the tree itself is depth first.
    EXPECT_EQ(lista, "500\r\n501\r\n502\r\n503\r\n");
    const QString opciones = "ConUdInternas ConUdExternas ConUdComerciales";
    // The second pass must leave the same nodes as the first. 503 has a commercial unit but is not
    // in the list given, so it gets no unit node.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(fabricacion->FillTreeViewUd("500\r\n501\r\n", arbol, opciones));
        EXPECT_EQ(arbol.Textos(), (QStringList{"500", "Ud.Com: C2 · ART · Com C2", "Ud.Ext: E9 · EXT · Ext E9",
                                               "Ud.Int: 005 · OP · Int 005", "Ud.Int: 010 · OP · Int 010", "501",
                                               "Ud.Ext: E1 · EXT · Ext E1", "503", "502"}))
            << vez;
    }
    // Row 0 is order 500 with its units, row 1 one of those units and row 8 order 502, which has
    // none. A row past the end answers false.
    EXPECT_TRUE(TMDFabricacion::EsNodoOTConUnidades(arbol, 0));
    EXPECT_TRUE(TMDFabricacion::EsNodoDeUnidadesOT(arbol, 1));
    EXPECT_FALSE(TMDFabricacion::EsNodoOTConUnidades(arbol, 8));
    EXPECT_FALSE(TMDFabricacion::EsNodoDeUnidadesOT(arbol, 99));
    EXPECT_FALSE(fabricacion->FillTreeViewUd("", arbol, opciones));
}

TEST_P(ArbolPlantillas, TemplatesOfTheWholeTree)
{
    Arbol500();
    sink.Script({"ARM"});
    EXPECT_EQ(fabricacion->CrearPlantillaDesdeOT(500), "");
    // The numbers follow the tree depth first: 500 is ARM, 501 is ARM-1, its child 503 is ARM-2
    // and 502 is ARM-3.
    EXPECT_EQ(Plantillas(), (QStringList{"ARM<", "ARM-1<ARM", "ARM-2<ARM-1", "ARM-3<ARM"}));
    EXPECT_EQ(Leer("SELECT Descripcion FROM ORDENFP WHERE CodigoPlantilla = 'ARM'").toString(), "Armario");
    EXPECT_EQ(Leer("SELECT CodigoPlantilla FROM UDADINTP").toString(), "ARM");
    EXPECT_EQ(Leer("SELECT CodigoPlantilla FROM UDADEXTP").toString(), "ARM-1");
    EXPECT_EQ(Leer("SELECT Importe FROM UDADCOMP WHERE CodigoPlantilla = 'ARM-2'").toDouble(), 9);
    // The same code again: the duplicate key stops it and nothing more is written.
    sink.Script({"ARM"});
    // A text returned means failure, an empty one success or nothing done, so the counts below
    // tell those two apart.
    EXPECT_FALSE(fabricacion->CrearPlantillaDesdeOT(500).isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 4);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADINTP").toInt(), 1);
    // An empty answer does nothing.
    sink.Script({""});
    EXPECT_EQ(fabricacion->CrearPlantillaDesdeOT(500), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 4);
    // An order without units: one header.
    Orden(600);
    sink.Script({"SOLO"});
    EXPECT_EQ(fabricacion->CrearPlantillaDesdeOT(600), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP WHERE CodigoPlantilla LIKE 'SOLO%'").toInt(), 1);
}

TEST_P(ArbolPlantillas, AFaultAtAnyWriteLeavesNoTemplate)
{
    Arbol500();
    for (const char* tabla : {"ORDENFP", "UDADINTP", "UDADEXTP", "UDADCOMP"}) {
        // Inserts into one table at a time are made to fail. Whatever was written before the fault
        // must be undone as well, so all four tables are counted, not just the failing one.
        Averia(tabla, "INSERT");
        sink.Script({"ARM"});
        EXPECT_FALSE(fabricacion->CrearPlantillaDesdeOT(500).isEmpty()) << tabla;
        for (const char* t : {"ORDENFP", "UDADINTP", "UDADEXTP", "UDADCOMP"})
            EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << tabla << " " << t;
        // The fault is lifted before the next round, so that each round tests a single table.
        QuitarAveria(tabla, "INSERT");
    }
}

INSTANTIATE_FOR_ENGINES(ArbolPlantillas);

} // namespace

// Bills of materials, order trees and article trees as outlines.
#include "ArbolesFixture.h"

TEST_P(Arboles, ModosDelArbolDeUnArticulo)
{
    TArbolEstructura a;
    almacen->CreaOutlineArticulo("KIT", "", "Nivel 1", a);
    EXPECT_EQ(Items(a), QStringList({"1:KIT;", "2:TORN;;10;3;Pieza", "2:RECORTE;;20;1;Desperdicio", "2:SUB;R1;30;1;Conjunto"}));
    // "Normal" expands sub-assemblies only; each structure is read once.
    EXPECT_EQ(Sentencias([&] { almacen->CreaOutlineArticulo("KIT", "", "Normal", a); }), 2);
    EXPECT_EQ(Items(a), QStringList({"1:KIT;", "2:TORN;;10;3;Pieza", "2:RECORTE;;20;1;Desperdicio",
                                     "2:SUB;R1;30;1;Conjunto", "3:TORN;;10;2;Pieza"}));
    almacen->CreaOutlineArticulo("KIT", "", "Todo", a);
    EXPECT_EQ(a.Count(), 7);
    EXPECT_EQ(a.Texto(3), "ACERO;;10;0,1;Pieza");
    almacen->CreaOutlineArticulo("", "", "Normal", a);
    EXPECT_EQ(Items(a), QStringList({"1:;"}));
}

TEST_P(Arboles, UnaEstructuraAnchaSeLeeNivelANivel)
{
    // Four sub-assemblies of three parts each, one named in another case and one of them on a
    // route: one statement per level, however many articles a level has, the same tree.
    for (int i = 1; i <= 4; ++i) {
        const QString sub = QStringLiteral("S%1").arg(i), ruta = i == 2 ? QStringLiteral("R2") : QStringLiteral("");
        Componente("ANCHA", "", 10 * i, i == 3 ? sub.toLower() : sub, 1, "Conjunto", ruta);
        for (int j = 1; j <= 3; ++j)
            Componente(sub, ruta, 10 * j, QStringLiteral("P%1%2").arg(i).arg(j), 2, "Pieza");
    }
    TArbolEstructura a;
    EXPECT_EQ(Sentencias([&] { almacen->CreaOutlineArticulo("ANCHA", "", "Todo", a); }), 3);
    ASSERT_EQ(a.Count(), 17);
    EXPECT_EQ(Items(a).mid(0, 6), QStringList({"1:ANCHA;", "2:S1;;10;1;Conjunto", "3:P11;;10;2;Pieza",
                                               "3:P12;;20;2;Pieza", "3:P13;;30;2;Pieza", "2:S2;R2;20;1;Conjunto"}));
    EXPECT_EQ(a.Texto(10), "s3;;30;1;Conjunto");
    EXPECT_EQ(a.Texto(11), "P31;;10;2;Pieza");
    EXPECT_EQ(a.Texto(17), "P43;;30;2;Pieza");
    // A route the structure does not name reads nothing of the others.
    EXPECT_EQ(Sentencias([&] { almacen->CreaOutlineArticulo("S2", "", "Todo", a); }), 1);
    EXPECT_EQ(Items(a), QStringList({"1:S2;"}));
}

TEST_P(Arboles, EstructuraQueSeContieneASiMisma)
{
    Componente("BUCLE", "", 10, "BUCLE", 1, "Conjunto");
    TArbolEstructura a;
    // Asked past level 20: "SI" keeps what was built so far.
    sink.Script({"SI"});
    almacen->CreaOutlineArticulo("BUCLE", "", "Normal", a);
    EXPECT_EQ(a.NivelMaximo(), 22);
    // "NO" goes on until the warning stops it past level 100; silent mode answers NO.
    sink.Script({"NO"});
    almacen->CreaOutlineArticulo("BUCLE", "", "Normal", a);
    EXPECT_EQ(a.NivelMaximo(), 102);
    EXPECT_TRUE(MensajeMostrado("tiene un desarrollo excesivo"));
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    almacen->CreaOutlineArticulo("BUCLE", "", "Normal", a);
    TMensajeria::Instance().GradoSilencioProceso.clear();
    EXPECT_EQ(a.NivelMaximo(), 102);
}

TEST_P(Arboles, APassGoesOnIntoTheItemsItAdds)
{
    // Each pass visits as many items as there were when it began, the ones it adds included:
    // a structure with itself and a part in it is 32 levels deep when the question stops it.
    Componente("ANCHO", "", 10, "ANCHO", 1, "Conjunto");
    Componente("ANCHO", "", 20, "H", 1, "Pieza");
    TArbolEstructura a;
    sink.Script({"SI"});
    almacen->CreaOutlineArticulo("ANCHO", "", "Normal", a);
    EXPECT_EQ(a.Count(), 63);
    EXPECT_EQ(a.NivelMaximo(), 32);
    EXPECT_EQ(a.Texto(2), "ANCHO;;10;1;Conjunto");
    EXPECT_EQ(a.Texto(a.Count()), "H;;20;1;Pieza");
}

TEST_P(Arboles, EstructuraConVariantesDelPedido)
{
    // Order line 1/1: the screws become sub-assembly SUB (2 per kit), the offcut a plate.
    Ejecutar("INSERT INTO COMPOPED (NumeroRegistro, LineaRegistro, Linea, CodigoArticulo, CodigoRuta, CodigoComponente,"
             " CodigoRutaComponente, NuevoComponente, CodigoRutaNuevoComponente, NuevoTipo, NuevaCantidad,"
             " NuevaOperacion)"
             " VALUES (1, 1, 1, 'KIT', '', 'TORN', '', 'SUB', 'R1', 'Conjunto', 2, 15),"
             " (1, 1, 2, 'KIT', '', 'RECORTE', '', 'CHAPA', '', 'Pieza', 0.5, 25)");
    TArbolEstructura a;
    QStringList datos;
    almacen->ConstruyeEstructuraComponentes("KIT", "", "1/1", "Normal", true, a, datos);
    EXPECT_EQ(Items(a), QStringList({"1:KIT;", "2:SUB;R1", "3:TORN;", "2:CHAPA", "2:SUB;R1;30;1;Conjunto",
                                     "3:TORN;;10;2;Pieza"}));
    // The item brought by the variant without a quantity of its own counts 1, and says so.
    EXPECT_EQ(datos, QStringList({"1", "2|Conjunto|15", "2|Pieza|0", "0,5|Pieza|25", "1|Conjunto|30",
                                  "2|Pieza|40"}));
    EXPECT_TRUE(MensajeMostrado("se toma 1"));
    // Without variants: the routing's quantities.
    almacen->ConstruyeEstructuraComponentes("KIT", "", "1/1", "Normal", false, a, datos);
    EXPECT_EQ(datos, QStringList({"1", "3|Pieza|10", "1|Desperdicio|20", "1|Conjunto|30", "2|Pieza|40"}));
}

TEST_P(Arboles, MaterialesDisponibles)
{
    for (const char* c : {"TORN", "RECORTE"})
        Articulo(c);
    Insertar({.articulo = "TORN", .tipo = "EC", .cantidad = 8, .precio = 1});
    QString faltan;
    // Two kits need 6 and 4 screws (each leaf on its own) and 2 offcuts, of which none are there.
    EXPECT_FALSE(almacen->HayMaterialesDisponibles("KIT", "", "", 2, faltan));
    EXPECT_EQ(faltan, "1|Desperdicio|20\r\n");
    LineaCompra(1, 1, "RECORTE", 2);
    EXPECT_TRUE(almacen->HayMaterialesDisponibles("KIT", "", "", 2, faltan));
    EXPECT_TRUE(faltan.isEmpty());
}

TEST_P(Arboles, OrdenesYSusComponentes)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, OrdenPrincipal) VALUES (1, 'KIT', 0), (2, 'SUB', 1),"
             " (3, 'X', 2), (4, 'Y', 1)");
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
             " SituacionOrden, NumeroSecuencia)"
             " VALUES (1, 1, 'KIT', 'TORN', 3, 'Abierta', 1), (1, 2, 'KIT', 'SUB', 1, 'Abierta', 2),"
             " (1, 3, 'SUB', 'TORN', 2, 'Abierta', 3)");
    TArbolEstructura a;
    almacen->CreaOutlineOF(1, a);
    EXPECT_EQ(Items(a), QStringList({"1:1", "2:2", "3:3", "2:4"}));
    almacen->CreaOutlineArticuloOF(1, a);
    EXPECT_EQ(Items(a), QStringList({"1:KIT", "2:TORN", "2:SUB", "3:TORN"}));
    almacen->CreaOutlineArticuloOF(99, a);
    EXPECT_EQ(a.Count(), 0);
}

TEST_P(Arboles, VersionesYRutas)
{
    Articulo("A");
    Ejecutar("UPDATE ARTICULO SET Version = 'V2', OtrasVersiones = ? WHERE Codigo = 'A'", {"V1 V3\r\nV2"});
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version, Situacion)"
             " VALUES ('A', '', 'V1', 'En Vigor'), ('A', 'R2', 'V2', ''),"
             " ('A', 'R3', 'V2', 'Discontinuada'), ('A', 'R1', 'V0', 'Discontinuada')");
    EXPECT_EQ(almacen->ListaVersiones("A"), "V1\r\nV2\r\nV3\r\n");
    EXPECT_EQ(almacen->VersionActual("A"), "V2");
    EXPECT_EQ(almacen->VersionARuta("A", "V2"), "R2");
    EXPECT_EQ(almacen->VersionARuta("A", "V1"), ""); // the version's route has an empty code
    EXPECT_EQ(almacen->VersionARuta("A", "V0"), "");  // discontinued: the first route in force
    EXPECT_EQ(almacen->VersionARuta("A", "V0", "GetRutaNula"), "null");
    EXPECT_EQ(almacen->VersionARuta("A", "V0", "IncluirDisconinuadas"), "R1");
    EXPECT_EQ(almacen->RutaAVersion("A", "R3"), "V2");
}

INSTANTIATE_FOR_ENGINES(Arboles);

// An outline written in display order: each item at its level, never deeper than one below the
// item before it nor above the top.
TEST(ArbolEstructura, ItemsAddedAtTheirLevelInDisplayOrder)
{
    TArbolEstructura a;
    a.AddEnNivel("R", 3);
    a.AddEnNivel("H1", 2);
    a.AddEnNivel("N1", 5);
    a.AddEnNivel("H2", 2);
    a.AddEnNivel("S", 0);
    EXPECT_EQ(a.Count(), 5);
    EXPECT_EQ(QVector<int>({a.Nivel(1), a.Nivel(2), a.Nivel(3), a.Nivel(4), a.Nivel(5)}), QVector<int>({1, 2, 3, 2, 1}));
    EXPECT_EQ(a.Hijos(1), QVector<int>({2, 4}));
    EXPECT_EQ(a.Padre(3), 2);
}

// The progress strips of manufacturing and work orders on both engines: the order of the
// operations of a three-level component tree, degrees and labels, the 41-box cap, the warning of
// an oversized tree, and a strip read in a few statements however many operations it has.
#include "SeguimientoPedidosFixture.h"

#include "sales/orders/AvanceOperaciones.h"

class AvanceOperacionesTest : public SeguimientoPedidosTest
{
protected:
    void SetUp() override
    {
        SeguimientoPedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        avance = std::make_unique<TAvanceOperaciones>(Empresa(), *almacen);
        Proceso("P1", "SOL", "Soldadura");
        Proceso("P2", "", "Pintura");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (77, 'Galvanizados Norte')");
    }
    void TearDown() override
    {
        avance.reset();
        SeguimientoPedidosTest::TearDown();
    }
    // Order 1 of KIT: KIT is made of SUB1 and the bought TORN; SUB1 of SUB2 and the bought
    // CHAPA; SUB2 of the bought ACERO.
    void ArbolDeTresNiveles()
    {
        OrdenFabricacion(1, "KIT", "12/3");
        Componente(1, "KIT", 10, "SUB1");
        Componente(1, "KIT", 20, "TORN");
        Componente(1, "SUB1", 10, "SUB2");
        Componente(1, "SUB1", 20, "CHAPA");
        Componente(1, "SUB2", 10, "ACERO");
        Operacion(1, 40, "KIT", 1, "P1");
        Operacion(1, 50, "KIT", 2, "77", "Externa");
        Operacion(1, 30, "SUB1", 1, "P2");
        Operacion(1, 20, "sub2", 2, "PX"); // codes compare as the engine does, whatever the case
        Operacion(1, 10, "SUB2", 1, "P1");
        Operacion(1, 60, "TORN", 1, "P1"); // a bought part gives no box
    }
    static QStringList Cajas(const TTiraAvance& t)
    {
        QStringList l;
        for (const TCajaAvance& c : t.Cajas)
            l << QStringLiteral("%1 %2 %3").arg(c.Entrada).arg(c.Grado).arg(c.Etiqueta);
        return l;
    }
    std::unique_ptr<TAvanceOperaciones> avance;
};

TEST_P(AvanceOperacionesTest, ArbolDeTresNivelesDeLoMasProfundoAlArticuloDeLaOrden)
{
    ArbolDeTresNiveles();
    EXPECT_EQ(avance->ListaOperacionesOrden(1, "KIT"),
              QStringList({"SUB2|10|1", "sub2|20|2|FIN", "SUB1|30|1|FIN", "KIT|40|1", "KIT|50|2|FIN"}));
    // Degrees: the highest reported, none is 0, a degree the parts do not give kept as it is.
    Parte(1, 1, 10, "1");
    Parte(2, 1, 10, "3");
    Parte(3, 1, 30, "2");
    Parte(4, 1, 40, "7");
    // Labels: the abbreviation, the description's first three letters, the supplier of an
    // outside operation, and " ? " for a process that does not exist.
    EXPECT_EQ(Cajas(avance->TiraOrden(1, "KIT")),
              QStringList({"SUB2|10|1 3 SOL", "sub2|20|2|FIN 0  ? ", "SUB1|30|1|FIN 2 Pin", "KIT|40|1 7 SOL",
                           "KIT|50|2|FIN 0 Gal"}));
    // Without an article there is nothing to draw.
    EXPECT_TRUE(avance->TiraOrden(1, "").Cajas.isEmpty());
}

TEST_P(AvanceOperacionesTest, UnaTiraEnPocasSentenciasSinImportarLasOperaciones)
{
    ArbolDeTresNiveles();
    const qint64 antes = Empresa().StatementCount();
    const TTiraAvance tira = avance->TiraOrden(1, "KIT");
    EXPECT_EQ(tira.Cajas.size(), 5);
    EXPECT_LE(Empresa().StatementCount() - antes, 4);
}

TEST_P(AvanceOperacionesTest, CincuentaOperacionesDibujanCuarentaYUnaCajas)
{
    // An article without components: its own operations alone.
    OrdenFabricacion(2, "SOLO", "");
    QStringList valores;
    for (int s = 1; s <= 50; ++s)
        valores << QStringLiteral("(2, %1, 'SOLO', %1, 'OP', 'P1', 'Interna')").arg(s);
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoOperacion,"
             " CodigoProceso, TipoOperacion) VALUES " + valores.join(','));
    EXPECT_EQ(avance->ListaOperacionesOrden(2, "SOLO").size(), 50);
    const TTiraAvance tira = avance->TiraOrden(2, "SOLO");
    ASSERT_EQ(tira.Cajas.size(), kMaximoCajasAvance);
    EXPECT_EQ(tira.Cajas.first().Entrada, "SOLO|1|1");
    EXPECT_EQ(tira.Cajas.last().Entrada, "SOLO|41|41");
    EXPECT_FALSE(tira.Cajas.last().Fin);
}

TEST_P(AvanceOperacionesTest, UnArbolExcesivoAvisaYNoDibujaNada)
{
    // 101 sub-assemblies of 100 parts each: 10,202 nodes.
    OrdenFabricacion(3, "GRANDE", "");
    QStringList valores;
    for (int s = 1; s <= 101; ++s)
        valores << QStringLiteral("(3, 'GRANDE', %1, 'MEDIO', 1)").arg(s);
    for (int s = 1; s <= 100; ++s)
        valores << QStringLiteral("(3, 'MEDIO', %1, 'HOJA', 1)").arg(s);
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, NumeroOperacion)"
             " VALUES " + valores.join(','));
    Operacion(3, 1, "MEDIO", 1, "P1");
    EXPECT_TRUE(avance->TiraOrden(3, "GRANDE").Cajas.isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡ El árbol de ésta referencia tiene un desarrollo excesivo !"));
}

TEST_P(AvanceOperacionesTest, OrdenDeTrabajoPorSusUnidadesInternas)
{
    OrdenTrabajo(5, "SERV", "12/3");
    Unidad(5, "U2", "OP2", "PX");
    Unidad(5, "U1", "OP1", "P1");
    Unidad(5, "U3", "OP3", "P2");
    ParteUnidad(1, 5, "U2", "1");
    ParteUnidad(2, 5, "U2", "2");
    ParteUnidad(3, 5, "U3", "3");
    EXPECT_EQ(avance->ListaOperacionesOrdenTrab(5), QStringList({"U1|OP1", "U2|OP2", "U3|OP3|FIN"}));
    EXPECT_EQ(Cajas(avance->TiraOrdenTrab(5)), QStringList({"U1|OP1 0 SOL", "U2|OP2 2  ? ", "U3|OP3|FIN 3 Pin"}));
    EXPECT_TRUE(avance->TiraOrdenTrab(99).Cajas.isEmpty());
}

INSTANTIATE_FOR_ENGINES(AvanceOperacionesTest);

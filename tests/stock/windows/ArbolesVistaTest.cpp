// Article trees as outlines and the tree view over them.
#include "stock/ArbolesFixture.h"

#include <QAbstractItemModelTester>
#include <QTreeView>

// Adds nothing to the fixture; it gives this test a suite name of its own, which the instantiation
// at the end needs.
class ArbolesVista : public Arboles
{
};

TEST_P(ArbolesVista, ArbolDeArticulosEnUnaVista)
{
    Articulo("A");
    Articulo("B");
    Ejecutar("UPDATE ARTICULO SET Version = 'V1' WHERE Codigo = 'A'");
    // The route with an empty code still gets its node, shown as "Ruta: " with nothing after it.
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version, Situacion)"
             " VALUES ('A', '', 'V1', ''), ('A', 'R2', 'V1', '')");
    TArbolEstructura a;
    almacen->GetTreeViewArticulo({"A", "B"}, a, "ConRutas;ConVersiones");
    const QStringList esperados{"1:A", "2:Ruta: ", "2:Ruta: R2", "2:Versión: V1", "1:B"};
    EXPECT_EQ(Items(a), esperados);
    // Filled again: replaced, not doubled.
    EXPECT_TRUE(almacen->FillTreeViewUd({"A", "B"}, a, "ConRutas;ConVersiones"));
    EXPECT_EQ(Items(a), esperados);
    // Nodes are numbered from 1 in the order of the list above: 1 is A, 2 its first route, 4 the
    // version and 5 is B. Number 9 is past the end and must answer false.
    EXPECT_TRUE(EsNodoArticuloConHijos(a, 1));
    EXPECT_TRUE(EsNodoRuta(a, 2));
    EXPECT_TRUE(EsNodoVersion(a, 4));
    EXPECT_TRUE(EsNodoArticulo(a, 5));
    EXPECT_FALSE(EsNodoArticuloConHijos(a, 5));
    EXPECT_FALSE(EsNodoRuta(a, 9));

    // Shown through a tree view.
    TModeloArbolEstructura modelo;
    // Attached before the tree is set, so it also watches that change; an inconsistent model
    // aborts the run.
    QAbstractItemModelTester comprobador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    modelo.SetArbol(a);
    QTreeView vista;
    vista.setModel(&modelo);
    vista.expandAll();
    vista.show();
    ASSERT_EQ(modelo.rowCount(), 2);
    const QModelIndex articuloA = modelo.index(0, 0);
    EXPECT_EQ(modelo.rowCount(articuloA), 3);
    EXPECT_EQ(modelo.index(2, 0, articuloA).data().toString(), "Versión: V1");
    EXPECT_EQ(modelo.parent(modelo.index(1, 0, articuloA)), articuloA);

    // More than 3000 articles: a warning and no nodes.
    QStringList muchos;
    // The bound is inclusive, giving 3001 codes, one over the limit.
    for (int i = 0; i <= 3000; ++i)
        muchos << QString::number(i);
    almacen->GetTreeViewArticulo(muchos, a, {});
    // The tree held five nodes until this call, so 0 shows that it was emptied and not left as it
    // was.
    EXPECT_EQ(a.Count(), 0);
    EXPECT_TRUE(MensajeMostrado("El número de registros es excesivo"));
}

INSTANTIATE_FOR_ENGINES(ArbolesVista);

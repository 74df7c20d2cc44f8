// The touch till's article buttons on both engines: the tabs of the categories, drilling down
// through the groups (a group without sub-groups narrowing the articles on its level), the
// favourites and the search with every value bound, the limit of buttons, a failing statement,
// the stored picture, and the caption and placement of a button.
#include "TicketsFixture.h"

#include "pos/SeleccionPLU.h"

namespace
{

class ArticulosPLU : public TicketsTest
{
protected:
    void SetUp() override
    {
        TicketsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANALIS", "GRANTAB"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('O''K', 'AGUA MINERAL SIN GAS 1,5L GARRAFA')");
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('S1', 'BEBIDAS', 'SECCION'), "
                 "('S2', 'COMIDA', 'SECCION'), ('F1', 'AGUAS', 'FAMILIA'), ('F2', 'REFRESCOS', 'FAMILIA'), "
                 "('X1', 'OTROS', 'OTRA')");
        for (const auto& [articulo, grupo] : {std::pair{"A", "S1"}, {"A", "F2"}, {"O'K", "S1"}, {"O'K", "F1"},
                                              {"ECO1", "S2"}, {"B", "X1"}})
            Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', ?, ?)",
                     {QString::fromUtf8(articulo), QString::fromLatin1(grupo)});
        plu = std::make_unique<TSeleccionPLU>(Empresa());
        plu->Configurar("SECCION,FAMILIA", "B,O'K");
    }
    static QStringList Codigos(const QList<TArticuloPLU>& a)
    {
        QStringList c;
        for (const TArticuloPLU& x : a)
            c << x.Codigo;
        return c;
    }
    std::unique_ptr<TSeleccionPLU> plu;
};

TEST_P(ArticulosPLU, TwoCategoriesGiveTwoTabs)
{
    EXPECT_EQ(plu->Categoria(1), "SECCION");
    EXPECT_EQ(plu->Categoria(2), "FAMILIA");
    EXPECT_EQ(plu->Categoria(3), "");
    const auto r = plu->PulsarSeccion(1);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(plu->Nivel(), "PLUGA1");
    EXPECT_TRUE(r.CambiaGrupos);
    EXPECT_EQ(r.Grupos, QStringList({"BEBIDAS", "COMIDA"}));
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"A", "ECO1", "O'K"}));
}

TEST_P(ArticulosPLU, DrillingDownNarrowsTheArticles)
{
    ASSERT_TRUE(plu->PulsarSeccion(1).Ok);
    // A group whose articles have no group of the next category: the same group buttons, its
    // articles, the same level.
    auto r = plu->PulsarGrupo("COMIDA");
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_FALSE(r.CambiaGrupos);
    EXPECT_EQ(plu->Nivel(), "PLUGA1");
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"ECO1"}));
    // One with families below: those families, one level down.
    r = plu->PulsarGrupo("BEBIDAS");
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.CambiaGrupos);
    EXPECT_EQ(r.Grupos, QStringList({"AGUAS", "REFRESCOS"}));
    EXPECT_EQ(plu->Nivel(), "PLUGA2");
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"A", "O'K"}));
    // No third category: the family narrows the section's articles and the level stays.
    r = plu->PulsarGrupo("AGUAS");
    ASSERT_TRUE(r.Ok);
    EXPECT_FALSE(r.CambiaGrupos);
    EXPECT_EQ(plu->Nivel(), "PLUGA2");
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"O'K"}));
    EXPECT_EQ(plu->GrupoElegido(1), "BEBIDAS");
    // A tab press starts again.
    ASSERT_TRUE(plu->PulsarSeccion(2).Ok);
    EXPECT_EQ(plu->GrupoElegido(1), "");
    EXPECT_EQ(plu->Nivel(), "PLUGA2");
}

TEST_P(ArticulosPLU, FavouritesAndSearchBindWhatTheyAreGiven)
{
    auto r = plu->PulsarProductos();
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(plu->Nivel(), "PLUProductos");
    EXPECT_TRUE(r.CambiaGrupos);
    EXPECT_TRUE(r.Grupos.isEmpty());
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"B", "O'K"}));
    r = plu->Buscar("MINERAL SIN");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(plu->Nivel(), "PLUBuscar");
    EXPECT_EQ(Codigos(r.Articulos), QStringList({"O'K"}));
    // The wildcards typed still match as wildcards; a quote is only a character.
    EXPECT_EQ(plu->Buscar("%").Articulos.size(), 4);
    EXPECT_EQ(Codigos(plu->Buscar("Art_culo A").Articulos), QStringList({"A"}));
    EXPECT_TRUE(plu->Buscar("' OR '1'='1").Articulos.isEmpty());
    // A group press outside the group tabs has nothing to drill into.
    EXPECT_FALSE(plu->PulsarGrupo("BEBIDAS").Ok);
}

TEST_P(ArticulosPLU, AFailingStatementSaysWhyAndChangesNothing)
{
    Ejecutar("DROP TABLE GRANTAB");
    const auto r = plu->PulsarSeccion(1);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(r.Articulos.isEmpty());
}

TEST_P(ArticulosPLU, TheArticlesPictureComesFromTheAttachments)
{
    EXPECT_TRUE(plu->Foto("A").isEmpty());
    const QByteArray bytes("\x89PNG\r\n\x1a\n\0\1", 10);
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Objeto) VALUES "
             "('ARTICULO', 'A', 'Foto', 'png', ?)",
             {bytes});
    EXPECT_EQ(plu->Foto("A"), bytes);
    EXPECT_TRUE(plu->Foto("B").isEmpty());
}

TEST(TextoBotonPLU, FourWordsAndTheRest)
{
    const struct
    {
        const char* Texto;
        const char* Titulo;
    } casos[] = {
        {"AGUA MINERAL SIN GAS 1,5L GARRAFA", "AGUA\r\nMINERAL\r\nSIN\r\nGAS\r\n1,5L GARRAFA"},
        {" PAN", "PAN"},
        {"SIN SINFONIA GAS", "SIN\r\nFONIA\r\nGAS"},
        {"UNO DOS UNO TRES", "UNO\r\nDOS\r\nTRES"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TSeleccionPLU::TextoBotonPLU(QString::fromUtf8(c.Texto)), QString::fromUtf8(c.Titulo)) << c.Texto;
}

TEST(TextoBotonPLU, ButtonsAreSquaresEightToARow)
{
    // Side (width - 44) div 8; button i at (side + 1) * (i mod 8) + 2, (side + 1) * (i div 8) + 2.
    const struct
    {
        int Ancho, Indice, Izquierda, Arriba, Lado;
    } casos[] = {
        {684, 0, 2, 2, 80},    {684, 7, 569, 2, 80},   {684, 8, 2, 83, 80},    {684, 15, 569, 83, 80},
        {1000, 0, 2, 2, 119},  {1000, 7, 842, 2, 119}, {1000, 8, 2, 122, 119}, {1000, 15, 842, 122, 119},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TSeleccionPLU::PosicionBoton(c.Ancho, c.Indice), QRect(c.Izquierda, c.Arriba, c.Lado, c.Lado))
            << c.Ancho << " " << c.Indice;
    EXPECT_EQ(TSeleccionPLU::Filas(0), 0);
    EXPECT_EQ(TSeleccionPLU::Filas(9), 2);
}

TEST(TextoBotonPLU, TooManyArticlesShowNoneUnlessTheFirstAreAskedFor)
{
    QList<TArticuloPLU> articulos;
    for (int i = 0; i < 25; ++i)
        articulos.append({QString::number(i), QString()});
    EXPECT_TRUE(TSeleccionPLU::Limitar(articulos, 20, false).isEmpty());
    const auto primeros = TSeleccionPLU::Limitar(articulos, 20, true);
    ASSERT_EQ(primeros.size(), 20);
    EXPECT_EQ(primeros.last().Codigo, "19");
    EXPECT_EQ(TSeleccionPLU::Limitar(articulos.mid(0, 5), 20, false).size(), 5);
}

} // namespace

INSTANTIATE_FOR_ENGINES(ArticulosPLU);

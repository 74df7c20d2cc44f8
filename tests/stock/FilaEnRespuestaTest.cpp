// A row read where it stands in its answer gives what the same row copied into a map by name
// gives, for every column, whatever the case the name is asked in and the engine answers in.
#include "AlmacenFixture.h"

#include "stock/TablasListado.h"

using FilaEnRespuesta = AlmacenTest;

TEST_P(FilaEnRespuesta, LeeLoMismoQueLaFilaPorNombre)
{
    Articulo(QStringLiteral("A1"));
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta, Comportamiento) VALUES ('B2', NULL, 1.5, '')");
    const TSqlResult r = Empresa().Execute(
        QStringLiteral("SELECT Codigo, Descripcion AS X_Nombre, MasaNeta, CAST(NULL AS INTEGER) AS X_Nada "
                       "FROM ARTICULO ORDER BY Codigo"));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 2);
    const TColumnasRespuesta columnas(r);
    const char* const nombres[] = {"Codigo", "CODIGO", "codigo", "X_Nombre", "x_nombre", "MasaNeta", "X_Nada",
                                   "NoExiste"};
    for (int i = 0; i < r.rows.size(); ++i) {
        const QVariantMap mapa = FilaPorNombre(r, i);
        const TFilaEnRespuesta fila{&columnas, i};
        for (const char* n : nombres) {
            SCOPED_TRACE(std::string(n) + " fila " + std::to_string(i));
            EXPECT_EQ(ValorFila(fila, n), ValorFila(mapa, n));
            EXPECT_EQ(NuloFila(fila, n), NuloFila(mapa, n));
            EXPECT_EQ(TextoFila(fila, n), TextoFila(mapa, n));
            EXPECT_EQ(NumeroFila(fila, n), NumeroFila(mapa, n));
        }
    }
    EXPECT_EQ(TextoFila(TFilaEnRespuesta{&columnas, 1}, "codigo"), QStringLiteral("B2"));
    EXPECT_TRUE(NuloFila(TFilaEnRespuesta{&columnas, 1}, "X_Nombre"));
    EXPECT_FALSE(ValorFila(TFilaEnRespuesta{&columnas, 0}, "NoExiste").isValid());
    EXPECT_EQ(columnas.Columna("masaneta"), 2);
    EXPECT_EQ(columnas.Columna("NoExiste"), -1);
}

// A name given twice: the row read where it stands answers the last of them, as the map by
// name does.
TEST_P(FilaEnRespuesta, UnNombreDadoDosVecesEsElUltimoComoEnElMapa)
{
    Articulo(QStringLiteral("A1"));
    const TSqlResult r = Empresa().Execute(
        QStringLiteral("SELECT Codigo, Descripcion AS Codigo, MasaNeta FROM ARTICULO"));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 1);
    const TColumnasRespuesta columnas(r);
    const QVariantMap mapa = FilaPorNombre(r, 0);
    const TFilaEnRespuesta fila{&columnas, 0};
    for (const char* n : {"Codigo", "CODIGO", "codigo"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ValorFila(fila, n), ValorFila(mapa, n));
        EXPECT_EQ(columnas.Columna(n), 1);
    }
}

INSTANTIATE_FOR_ENGINES(FilaEnRespuesta);

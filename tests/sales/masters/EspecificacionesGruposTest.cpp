// The analysis-group specifications in bulk on real databases: the working table loaded across
// databases in one statement, and the pair's row created, changed and deleted from the grid.
#include "MaestrosTestSupport.h"

#include "sales/masters/EspecificacionesGrupos.h"

class EspecificacionesGrupos : public MaestrosVentasTest
{
protected:
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANALIS", "GACLIART", "GACLIARR"})
            Tabla(QString::fromLatin1(t));
        Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES "
            "('C1', 'Mayoristas', 'ZONA'), ('C2', 'Minoristas', 'ZONA'), "
            "('A1', 'Tornillería', 'FAMILIA'), ('A2', 'Herramienta', 'FAMILIA'), ('X', 'Otra', 'OTRA')");
        e = std::make_unique<TEspecificacionesGrupos>(Empresa(), General(), "TEMPCEFAPRUEBA", "ZONA",
                                                      "FAMILIA");
        ASSERT_TRUE(e->CrearTabla()) << qPrintable(e->Error);
    }
    void TearDown() override
    {
        if (e)
            e->EliminarTabla();
        e.reset();
        MaestrosVentasTest::TearDown();
    }
    std::unique_ptr<TEspecificacionesGrupos> e;
};

TEST_P(EspecificacionesGrupos, FilasCreadasYEliminadasDesdeLaRejilla)
{
    Sql("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea) VALUES ('C1', 'A2', 1)");
    ASSERT_EQ(e->Cargar(false, "C1"), 2) << qPrintable(e->Error);
    QVariantMap a1 = e->Fila("A1");
    EXPECT_EQ(a1["CuentaVentas"].toString(), "");
    EXPECT_DOUBLE_EQ(a1["PrecioVenta"].toDouble(), 0);
    EXPECT_EQ(a1["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(a1["HayEspecificacionRango"].toString(), "NO");
    EXPECT_EQ(e->Fila("A2")["HayEspecificacionRango"].toString(), "SI");

    // A price typed creates the pair's row; RLO "NO" is stored, so the pair counts as specified.
    a1["PrecioVenta"] = 12.0;
    ASSERT_TRUE(e->GrabarFila("A1", a1)) << qPrintable(e->Error);
    EXPECT_EQ(Texto("SELECT GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, RangosPorLoteOptimo "
                    "FROM GACLIART"),
              "C1,A1,12,NO");
    EXPECT_EQ(e->Fila("A1")["HayEspecificacion"].toString(), "SI");
    // Every value cleared, RLO included, of a pair without ranges: the row goes.
    a1["PrecioVenta"] = 0.0;
    a1["RangosPorLoteOptimo"] = "";
    ASSERT_TRUE(e->GrabarFila("A1", a1));
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM GACLIART"), "0");
    EXPECT_EQ(e->Fila("A1")["HayEspecificacion"].toString(), "");

    // The whole price column, then a range line that creates the pair's row first.
    EXPECT_TRUE(e->AsignarValorColumna("PrecioVenta", 3.0).isEmpty());
    EXPECT_EQ(Texto("SELECT GrupoAnalisisArticulo, PrecioVenta FROM GACLIART ORDER BY 1"), "A1,3;A2,3");
    Sql("DELETE FROM GACLIART");
    EXPECT_EQ(e->NuevaLineaRango("A1"), 1);
    EXPECT_EQ(Texto("SELECT GrupoAnalisisCliente, GrupoAnalisisArticulo, COALESCE(PrecioVenta, -1) FROM GACLIART"),
              "C1,A1,0");

    // Article mode: rows are the customer groups; a master of another category loads nothing.
    ASSERT_EQ(e->Cargar(true, "A1"), 2);
    EXPECT_EQ(e->Codigos(), (QStringList{"C1", "C2"}));
    EXPECT_EQ(e->Cargar(true, "X"), 0);
}

INSTANTIATE_FOR_ENGINES(EspecificacionesGrupos);

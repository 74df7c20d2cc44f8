// Window reads of the keyed table over a table of 20,000 rows, without ever loading it whole.
#include "TXOQTableTestSupport.h"
#include "core/data/components/TXOQDataSource.h"

namespace
{
constexpr int kPorSerie = 10000; // rows of series 'A' and of 'B', Numero = 2, 4, 6...

class TRejillaPrueba : public TXOQRejilla
{
public:
    bool Mostrandose() const override { return true; }
    int FilasVisibles() const override { return 20; }
    bool SeleccionMultiple() const override { return false; }
};
} // namespace

class TXOQTableVentanasTest : public TTablaPrueba
{
protected:
    void SetUp() override
    {
        TTablaPrueba::SetUp();
        if (IsSkipped())
            return;
        CrearTabla("GRANDE", {"Serie varchar(5)", "Numero int", "Texto varchar(20)"},
                   {"Serie", "Numero"});
        const QString serie = QString::number(kPorSerie);
        if (GetParam() == TMotorTabla::PostgreSQL) {
            Sql().ExecuteNative("INSERT INTO grande (serie, numero, texto) SELECT s, 2 * g, 't' "
                                "FROM generate_series(1, " + serie + ") g, (VALUES ('A'), ('B')) v(s)");
        } else {
            Sql().ExecuteNative("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                "WHERE n < " + serie + ") INSERT INTO GRANDE (Serie, Numero, Texto) "
                                "SELECT s, 2 * n, 't' FROM c, (SELECT 'A' AS s UNION ALL SELECT 'B')");
        }
        TSqlResult r = Sql().Execute("SELECT COUNT(*) FROM GRANDE");
        ASSERT_EQ(r.rows.value(0).value(0).toInt(), 2 * kPorSerie);
    }

    // Statements counted by the connection itself, so that nothing the table sends escapes.
    static qint64 Sentencias(TXOQTable* t) { return t->Conexion()->StatementCount(); }
    static QString Ultima(TXOQTable* t) { return t->Conexion()->LastStatement(); }

    static QString Clave(TXOQTable* t)
    {
        return t->FieldByName("Serie")->AsString() + "/" + t->FieldByName("Numero")->AsString();
    }
};

TEST_P(TXOQTableVentanasTest, BrowsesWithBoundedWindowsAndTheStatedCosts)
{
    TXOQTable* t = NuevaTabla("GRANDE");
    qint64 antes = Sentencias(t);
    t->Open();
    EXPECT_EQ(Sentencias(t) - antes, 1) << "first screen: one statement";
    EXPECT_TRUE(Ultima(t).startsWith("SELECT TOP 50 "));
    EXPECT_EQ(t->RecordCount(), 50);

    antes = Sentencias(t);
    t->First();
    EXPECT_EQ(Sentencias(t), antes) << "First at BOF queries nothing";

    // Next through 2,500 rows: every row once, in order, never more than one window loaded.
    int esperado = 2;
    int maxCargadas = 0;
    int cruces = 0;
    for (int i = 0; i < 2500; ++i) {
        ASSERT_EQ(Clave(t), "A/" + QString::number(esperado)) << i;
        maxCargadas = std::max(maxCargadas, t->RecordCount());
        antes = Sentencias(t);
        t->Next();
        const qint64 coste = Sentencias(t) - antes;
        if (coste > 0) {
            ++cruces;
            if (cruces > 1) {
                EXPECT_EQ(coste, 2) << "paging: one probe and one read";
                EXPECT_TRUE(Ultima(t).startsWith("SELECT TOP 1000 "));
            }
            EXPECT_FALSE(Ultima(t).contains("COUNT", Qt::CaseInsensitive));
        }
        esperado += 2;
    }
    EXPECT_GE(cruces, 3);
    EXPECT_LE(maxCargadas, 1000);

    t->Last();
    EXPECT_EQ(Clave(t), "B/" + QString::number(2 * kPorSerie));
    EXPECT_LE(t->RecordCount(), 50);
    EXPECT_TRUE(t->Eof());
    // Prior across the window boundary of the last window.
    for (int i = 0; i < 60; ++i)
        t->Prior();
    EXPECT_EQ(Clave(t), "B/" + QString::number(2 * kPorSerie - 120));
    EXPECT_LE(t->RecordCount(), 1000);

    ASSERT_TRUE(t->FindKey({"a", 10000}));
    EXPECT_EQ(Clave(t), "A/10000");
    EXPECT_LE(t->RecordCount(), 1000);
    t->Next();
    EXPECT_EQ(Clave(t), "A/10002");
    EXPECT_FALSE(t->FindKey({"A", 10001}));

    t->FindNearest({"A", 10001});
    EXPECT_EQ(Clave(t), "A/10002");
    t->FindNearest({"Z"});
    EXPECT_EQ(Clave(t), "B/" + QString::number(2 * kPorSerie)) << "beyond the last key";
}

TEST_P(TXOQTableVentanasTest, GridPagingKeepsTheVisibleRows)
{
    TXOQTable* t = NuevaTabla("GRANDE");
    TXOQDataSource fuente(m_marco.get());
    TRejillaPrueba rejilla;
    fuente.MyGrid = &rejilla;
    fuente.SetTabla(t);
    t->Open();
    ASSERT_EQ(t->MyDataSource, &fuente);
    for (int i = 1; i < 50; ++i)
        t->Next();
    ASSERT_EQ(Clave(t), "A/100");
    t->Next();
    EXPECT_EQ(Clave(t), "A/102") << "row 51";
    t->DataSet()->First();
    EXPECT_EQ(Clave(t), "A/64") << "the window begins 18 rows above row 50";
}

TEST_P(TXOQTableVentanasTest, OtherConnectionsChangesAppearAtWindowBoundaries)
{
    TXOQTable* t = NuevaTabla("GRANDE");
    t->Open();
    for (int i = 1; i < 50; ++i)
        t->Next();
    ASSERT_EQ(Clave(t), "A/100");
    TXOQDatabase otra(m_marco.get());
    otra.setObjectName("Otra");
    Conectar(otra, m_nombreBD);
    ASSERT_TRUE(otra.Conexion().Execute("INSERT INTO GRANDE (Serie, Numero, Texto) VALUES ('A', 101, 'n')").ok);
    ASSERT_TRUE(otra.Conexion().Execute("DELETE FROM GRANDE WHERE Serie = 'A' AND Numero = 102").ok);
    t->Next();
    EXPECT_EQ(Clave(t), "A/101");
    t->Next();
    EXPECT_EQ(Clave(t), "A/104");
    t->Prior();
    t->Prior();
    EXPECT_EQ(Clave(t), "A/100");
}

TEST_P(TXOQTableVentanasTest, FieldPropertiesSurviveWindowReads)
{
    TXOQTable* t = NuevaTabla("GRANDE");
    t->Open();
    t->FieldByName("Texto")->ReadOnly = true;
    t->FieldByName("Texto")->SetDisplayWidth(33);
    for (int i = 0; i < 60; ++i)
        t->Next();
    EXPECT_TRUE(t->FieldByName("Texto")->ReadOnly);
    EXPECT_EQ(t->FieldByName("Texto")->DisplayWidth(), 33);
    t->Close();
    t->Open();
    EXPECT_TRUE(t->FieldByName("Texto")->ReadOnly);
}

TEST_P(TXOQTableVentanasTest, TableWithoutIndexReadsWholeOrderedByFirstColumn)
{
    CrearTabla("SINCLAVE", {"A varchar(5)"}, {});
    Ejecutar("INSERT INTO SINCLAVE (A) VALUES ('b')");
    Ejecutar("INSERT INTO SINCLAVE (A) VALUES ('a')");
    TXOQTable* t = NuevaTabla("SINCLAVE");
    t->Open();
    EXPECT_TRUE(Ultima(t).contains("ORDER BY 1 ASC"));
    EXPECT_EQ(t->FieldByName("A")->AsString(), "a");
    EXPECT_EQ(t->ConstruirSQLVentana("next", {}, "1000").contains("((1=2))"), true);
}

INSTANCIAR_MOTORES(TXOQTableVentanasTest);

// Window reads of the keyed table over a table of 20,000 rows, without ever loading it whole.
#include "TXOQTableTestSupport.h"
#include "core/data/components/TXOQDataSource.h"

#include "platform/db/SqlTranslator.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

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

TEST_P(TXOQTableVentanasTest, FindKeyWithoutDataSourceProbesTheEndsOnlyWhenTheyAreRead)
{
    TXOQTable* t = NuevaTabla("GRANDE");
    t->Open();
    const QString ultima = "B/" + QString::number(2 * kPorSerie);
    auto buscar = [&](const QString& serie, int numero) {
        const qint64 antes = Sentencias(t);
        ASSERT_TRUE(t->FindKey({serie, numero}));
        EXPECT_EQ(Sentencias(t) - antes, 1) << "the row only";
    };
    // The ends of the found row, each probed once when first read.
    struct TCaso {
        const char* serie;
        int numero;
        bool bof, eof;
    };
    for (const TCaso& c : {TCaso{"A", 5000, false, false}, TCaso{"A", 2, true, false},
                           TCaso{"B", 2 * kPorSerie, false, true}}) {
        SCOPED_TRACE(QString("%1/%2").arg(c.serie).arg(c.numero).toStdString());
        buscar(c.serie, c.numero);
        const qint64 antes = Sentencias(t);
        EXPECT_EQ(t->Bof(), c.bof);
        EXPECT_EQ(t->Eof(), c.eof);
        EXPECT_EQ(t->Bof(), c.bof);
        EXPECT_EQ(t->Eof(), c.eof);
        EXPECT_EQ(Sentencias(t) - antes, 2);
    }
    // Moving from the found row costs what it costs from any window's end.
    struct TPaso {
        const char* serie;
        int numero;
        std::function<void()> mover;
        QString llegada;
        qint64 sentencias;
    };
    const TPaso pasos[] = {
        {"A", 5000, [&] { t->Next(); }, "A/5002", 2},
        {"A", 9000, [&] { t->Prior(); }, "A/8998", 2},
        {"B", 2 * kPorSerie, [&] { t->Next(); }, ultima, 1},
        {"A", 2, [&] { t->Prior(); }, "A/2", 1},
        {"A", 5000, [&] { t->Last(); }, ultima, 1},
        {"A", 5000, [&] { t->First(); }, "A/2", 1},
        {"A", 9000, [&] { EXPECT_FALSE(t->Bof()); t->Prior(); }, "A/8998", 2},
    };
    for (const TPaso& p : pasos) {
        SCOPED_TRACE(QString("%1/%2 to %3").arg(p.serie).arg(p.numero).arg(p.llegada).toStdString());
        buscar(p.serie, p.numero);
        const qint64 antes = Sentencias(t);
        p.mover();
        EXPECT_EQ(Clave(t), p.llegada);
        EXPECT_EQ(Sentencias(t) - antes, p.sentencias);
    }
    EXPECT_FALSE(t->Eof());
    buscar("B", 2 * kPorSerie);
    t->Next();
    EXPECT_TRUE(t->Eof());
    buscar("A", 2);
    t->Prior();
    EXPECT_TRUE(t->Bof());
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
    EXPECT_EQ(t->ConstruirSQLVentana("next", {}, "1000").sql.contains("((1=2))"), true);
}

namespace
{

// The plan the engine chooses for a window statement, one line per step.
QString Plan(TSqlConnection& c, const TSentenciaVentana& s)
{
    const QString sql = c.Translator().Translate(s.sql).sql;
    QStringList lineas;
    if (c.Engine() == TSqlEngine::SQLite) {
        const TSqlResult r = c.ExecuteNative("EXPLAIN QUERY PLAN " + sql, s.parametros);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        for (const auto& fila : r.rows)
            lineas << fila.value(3).toString();
        return lineas.join('\n');
    }
    // PostgreSQL cannot prepare an EXPLAIN: the test's own values go in as literals.
    QString texto = sql;
    for (const QVariant& v : s.parametros) {
        const QString literal = v.typeId() == QMetaType::QString
                                    ? "'" + v.toString().replace("'", "''") + "'"
                                    : v.toString();
        texto.replace(texto.indexOf('?'), 1, literal);
    }
    const TSqlResult r = c.ExecuteNative("EXPLAIN " + texto);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    for (const auto& fila : r.rows)
        lineas << fila.value(0).toString();
    return lineas.join('\n');
}

// PostgreSQL's plan of the statement kept prepared, made once for any values (as it does after
// a few runs of a kept statement): it must read the index as well.
QString PlanGenerico(TSqlConnection& c, const TSentenciaVentana& s)
{
    QString texto = c.Translator().Translate(s.sql).sql;
    QStringList valores;
    for (int i = 0; i < s.parametros.size(); ++i) {
        texto.replace(texto.indexOf('?'), 1, "$" + QString::number(i + 1));
        const QVariant& v = s.parametros[i];
        valores << (v.typeId() == QMetaType::QString ? "'" + v.toString().replace("'", "''") + "'"
                                                     : v.toString());
    }
    EXPECT_TRUE(c.ExecuteNative("PREPARE tv_plan AS " + texto).ok);
    c.ExecuteNative("SET plan_cache_mode = force_generic_plan");
    const TSqlResult r = c.ExecuteNative(
        "EXPLAIN EXECUTE tv_plan" + (valores.isEmpty() ? QString() : "(" + valores.join(", ") + ")"));
    c.ExecuteNative("RESET plan_cache_mode");
    c.ExecuteNative("DEALLOCATE tv_plan");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QStringList lineas;
    for (const auto& fila : r.rows)
        lineas << fila.value(0).toString();
    return lineas.join('\n');
}

} // namespace

// Each window statement of a two-field key reads a range of the index (or the index in order
// for the ends), never the whole table and never a sort of it: a change that loses the index
// fails here on either engine.
TEST_P(TXOQTableVentanasTest, WindowStatementsReadTheIndex)
{
    Ejecutar(GetParam() == TMotorTabla::PostgreSQL ? "ANALYZE GRANDE" : "ANALYZE");
    TXOQTable* t = NuevaTabla("GRANDE");
    t->Open();
    TXOQDataSource fuente(m_marco.get());
    struct Caso {
        const char* tipo; // a window kind, or "findkey+probes" / "probes": what FindKey sends
        bool conFuente;   // findkey with a data source reads a window from the key
        bool rango;       // the key condition is an index range, not an ordered scan
    };
    const Caso casos[] = {
        {"first", false, false},   {"last", false, false},          {"next", false, true},
        {"prior", false, true},    {"findkey", false, true},        {"findkey", true, true},
        {"findnearest", false, true}, {"findkey+probes", false, true}, {"findkey+probes", true, true},
        {"probes", false, true},
    };
    const QVariantList clave{"A", 5000};
    for (const Caso& c : casos) {
        if (c.conFuente)
            fuente.SetTabla(t);
        const QString tipo = c.tipo;
        const TSentenciaVentana s = tipo == "findkey+probes" ? t->SentenciaBuscarClave(clave)
                                    : tipo == "probes"       ? t->SentenciaSondeo(clave)
                                                             : t->ConstruirSQLVentana(tipo, clave);
        QStringList planes{Plan(Sql(), s)};
        if (GetParam() == TMotorTabla::PostgreSQL)
            planes << PlanGenerico(Sql(), s);
        for (const QString& plan : planes) {
            const std::string donde = tipo.toStdString() + "\n" + s.sql.toStdString() + "\n" +
                                      plan.toStdString();
            // No window is sorted again: "last" and "prior" read theirs in reverse order.
            if (GetParam() == TMotorTabla::SQLite) {
                EXPECT_FALSE(plan.contains(QRegularExpression("SCAN GRANDE(?! USING)"))) << donde;
                EXPECT_TRUE(plan.contains(QRegularExpression("(SEARCH|SCAN) GRANDE USING"))) << donde;
                if (c.rango) {
                    EXPECT_TRUE(plan.contains("SEARCH GRANDE USING")) << donde;
                }
                EXPECT_FALSE(plan.contains("USE TEMP B-TREE")) << donde;
            } else {
                EXPECT_FALSE(plan.contains("Seq Scan")) << donde;
                EXPECT_TRUE(plan.contains(QRegularExpression("Index (Only )?Scan"))) << donde;
                if (c.rango) {
                    EXPECT_TRUE(plan.contains("Index Cond")) << donde;
                }
                EXPECT_FALSE(plan.contains("Sort")) << donde;
            }
        }
    }
}

// Walks forward and back over 10,000 rows while another connection inserts and deletes rows
// ahead of the loaded window and behind the current row at every window read: every row that
// is there when the walk reaches it is seen once, in order.
TEST_P(TXOQTableVentanasTest, WalksSeeEveryRowOnceWhileAnotherConnectionChangesTheTable)
{
    TXOQDatabase otra(m_marco.get());
    otra.setObjectName("Otra");
    Conectar(otra, m_nombreBD);
    // Rows changed by the other connection; a key taken already is simply not inserted.
    auto cambiar = [&](const QString& sql) { return otra.Conexion().Execute(sql); };
    for (const bool adelante : {true, false}) {
        SCOPED_TRACE(adelante ? "forward" : "back");
        const QString serie = adelante ? "A" : "B";
        TXOQTable* t = NuevaTabla("GRANDE");
        t->Open();
        if (!adelante)
            t->Last();
        QSet<int> insertadasDetras, borradasDetras;
        QList<int> vistas;
        const int paso = adelante ? 1 : -1;
        while (t->FieldByName("Serie")->AsString() == serie) {
            vistas << t->FieldByName("Numero")->AsInteger();
            ASSERT_LT(vistas.size(), 2 * kPorSerie) << "the walk stopped moving";
            const qint64 antes = Sentencias(t);
            if (adelante)
                t->Next();
            else
                t->Prior();
            if (Sentencias(t) == antes || t->FieldByName("Serie")->AsString() != serie)
                continue;
            // A new window was read: change rows beyond it and behind the current row.
            const int actual = t->FieldByName("Numero")->AsInteger();
            auto insertar = [&](int n) {
                return n > 0 && cambiar(QString("INSERT INTO GRANDE (Serie, Numero, Texto) VALUES "
                                                "('%1', %2, 'n')").arg(serie).arg(n)).ok;
            };
            auto borrar = [&](int n) {
                return cambiar(QString("DELETE FROM GRANDE WHERE Serie = '%1' AND Numero = %2")
                                   .arg(serie).arg(n)).rowsAffected == 1;
            };
            // Ahead only while the loaded window cannot reach the series' end.
            if (adelante ? actual + 2600 <= 2 * kPorSerie : actual - 2600 > 0) {
                insertar(actual + paso * 2501);
                borrar(actual + paso * 2600);
            }
            if (insertar(actual - paso * 51))
                insertadasDetras << actual - paso * 51;
            if (actual - paso * 50 > 0 && borrar(actual - paso * 50))
                borradasDetras << actual - paso * 50;
        }
        // Expected: the series as it is now, less what was put behind the walk, plus what was
        // taken from behind it (seen before it went).
        const TSqlResult r =
            Sql().Execute(QString("SELECT Numero FROM GRANDE WHERE Serie = '%1'").arg(serie));
        QList<int> esperadas;
        for (const auto& fila : r.rows)
            if (!insertadasDetras.contains(fila[0].toInt()))
                esperadas << fila[0].toInt();
        for (int n : borradasDetras)
            esperadas << n;
        std::sort(esperadas.begin(), esperadas.end());
        if (!adelante)
            std::reverse(esperadas.begin(), esperadas.end());
        EXPECT_GE(vistas.size(), kPorSerie - 50);
        for (int n : esperadas)
            EXPECT_TRUE(vistas.contains(n)) << "not seen: " << n;
        for (int n : vistas)
            EXPECT_TRUE(esperadas.contains(n)) << "seen: " << n;
        ASSERT_EQ(vistas.size(), esperadas.size());
        EXPECT_TRUE(vistas == esperadas);
        delete t;
    }
}

INSTANCIAR_MOTORES(TXOQTableVentanasTest);

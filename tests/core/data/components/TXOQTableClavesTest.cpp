// Keys the window conditions must follow exactly: index fields that hold NULL (the lowest
// value, on both engines) and date keys with a time of day, over more than one window.
#include "TXOQTableTestSupport.h"
#include "core/data/components/RutinasConexion.h"

#include <QDateTime>

namespace
{
constexpr int kNulos = 1200;  // more than one 1000-row window of NULL names
constexpr int kNombres = 900; // then named rows
} // namespace

class TXOQTableClavesTest : public TTablaPrueba
{
protected:
    // Walks the whole table forward, then back from the last row, and gives both key lists.
    static std::pair<QStringList, QStringList> Recorridos(TXOQTable* t,
                                                          const std::function<QString()>& clave)
    {
        QStringList adelante, atras;
        t->First();
        for (int guarda = 0; guarda < 20000; ++guarda) {
            adelante << clave();
            t->Next();
            if (t->Eof() && clave() == adelante.last())
                break;
        }
        t->Last();
        for (int guarda = 0; guarda < 20000; ++guarda) {
            atras.prepend(clave());
            t->Prior();
            if (t->Bof() && clave() == atras.first())
                break;
        }
        return {adelante, atras};
    }
};

// A secondary index whose first field is NULL in more than a window's rows: every row is
// reached forward and back, NULLs first, and a NULL key is found.
TEST_P(TXOQTableClavesTest, NullIndexFieldsComeFirstAndAreWalkedBothWays)
{
    // A test table: the keyed table's walk over an index that holds nulls, whatever the table.
    CrearTabla("PRUCLIENTE", {"Codigo int", "Nombre varchar(20)"}, {"Codigo"},
               {{"Nombre", "Codigo"}});
    ASSERT_TRUE(Sql().BeginTransaction());
    // InsertSQL-style rows that leave the name out: NULL, not empty.
    for (int i = 1; i <= kNulos + kNombres; ++i) {
        const TSqlResult r =
            i <= kNulos
                ? Sql().Execute("INSERT INTO PRUCLIENTE (Codigo) VALUES (?)", {i})
                : Sql().Execute("INSERT INTO PRUCLIENTE (Codigo, Nombre) VALUES (?, ?)",
                                {i, QString("N%1").arg(kNulos + kNombres - i, 4, 10, QChar('0'))});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    ASSERT_TRUE(Sql().Commit());

    TXOQTable* t = NuevaTabla("PRUCLIENTE");
    t->SetIndexName("2");
    ASSERT_EQ(t->NombresCamposIndice, QStringList({"Nombre", "Codigo"}));
    ASSERT_TRUE(t->EsIndiceUnico) << "windows, not the whole result";
    t->Open();
    auto clave = [t] {
        const TField* nombre = t->FieldByName("Nombre");
        return (nombre->IsNull() ? QString("-") : nombre->AsString()) + "/" +
               t->FieldByName("Codigo")->AsString();
    };
    QStringList esperadas;
    for (int i = 1; i <= kNulos; ++i)
        esperadas << "-/" + QString::number(i);
    for (int i = kNulos + kNombres; i > kNulos; --i)
        esperadas << QString("N%1/%2").arg(kNulos + kNombres - i, 4, 10, QChar('0')).arg(i);
    const auto [adelante, atras] = Recorridos(t, clave);
    EXPECT_EQ(adelante.size(), esperadas.size());
    EXPECT_TRUE(adelante == esperadas) << "forward";
    EXPECT_EQ(atras.size(), esperadas.size());
    EXPECT_TRUE(atras == esperadas) << "back";

    ASSERT_TRUE(t->FindKey({QVariant(), 1100}));
    EXPECT_EQ(clave(), "-/1100");
    t->Next();
    EXPECT_EQ(clave(), "-/1101");
    ASSERT_TRUE(t->FindKey({"n0005"}));
    EXPECT_EQ(clave(), QString("N0005/%1").arg(kNulos + kNombres - 5));
    t->Prior();
    EXPECT_EQ(clave(), QString("N0004/%1").arg(kNulos + kNombres - 4));
}

// A key (Fecha, Linea) whose dates carry a time of day: the walk keeps every time, a key
// with its time is found beyond the first window, and with no SQL date format configured
// nothing is written as a day-first literal the server could refuse.
TEST_P(TXOQTableClavesTest, DateKeysKeepTheirTimeOfDay)
{
    CrearTabla("MOVIM", {"Fecha datetime", "Linea int", "Texto varchar(10)"}, {"Fecha", "Linea"});
    const QDateTime inicio(QDate(2024, 1, 31), QTime(0, 0));
    QStringList esperadas;
    ASSERT_TRUE(Sql().BeginTransaction());
    for (int i = 0; i < 1300; ++i) {
        // 13 days, 100 times a day (every 7 minutes), two lines at each time.
        const QDateTime fecha = inicio.addDays(i / 100).addSecs((i % 100) * 7 * 60 + 13);
        for (int linea = 1; linea <= 2; ++linea) {
            const TSqlResult r = Sql().Execute(
                "INSERT INTO MOVIM (Fecha, Linea, Texto) VALUES (?, ?, 't')", {fecha, linea});
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            esperadas << fecha.toString("yyyy-MM-dd hh:mm:ss") + "/" + QString::number(linea);
        }
    }
    ASSERT_TRUE(Sql().Commit());

    for (const QString& formato : {QString("yyyy-mm-dd"), QString()}) {
        SCOPED_TRACE(formato.isEmpty() ? "no date format" : "yyyy-mm-dd");
        Database->FormatoFechaSQL = formato;
        TXOQTable* t = NuevaTabla("MOVIM");
        t->Open();
        auto clave = [t] {
            return t->FieldByName("Fecha")->AsDateTime().toString("yyyy-MM-dd hh:mm:ss") + "/" +
                   t->FieldByName("Linea")->AsString();
        };
        const auto [adelante, atras] = Recorridos(t, clave);
        EXPECT_EQ(adelante.size(), esperadas.size());
        EXPECT_TRUE(adelante == esperadas) << "forward";
        EXPECT_TRUE(atras == esperadas) << "back";

        const QDateTime buscada(QDate(2024, 2, 8), QTime(10, 30, 13));
        t->First();
        ASSERT_TRUE(t->FindKey({buscada, 2}));
        EXPECT_EQ(clave(), "2024-02-08 10:30:13/2");
        t->First();
        ASSERT_TRUE(t->FindKey({QVariant(TextoValorClave(buscada)), 1})) << "the key as text";
        EXPECT_EQ(clave(), "2024-02-08 10:30:13/1");
        EXPECT_FALSE(t->FindKey({QDateTime(QDate(2024, 2, 8), QTime(10, 30, 14)), 1}))
            << "one second later is another key";
        t->Next();
        t->Next();
        EXPECT_EQ(clave(), "2024-02-08 10:37:13/1");
        delete t;
    }
}

INSTANCIAR_MOTORES(TXOQTableClavesTest);

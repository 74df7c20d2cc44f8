/*
 * Checks the free routines that turn values into SQL text, cut pieces out of strings, edit
 * connection strings and run a query into plain text. The first three tests need no database: they
 * compare results with literals, and the first one steers a date format shared by the whole
 * process, so it has to put it back. The last test builds a small SQLite database in a temporary
 * folder and reaches it twice, through an open component and through a connection string.
 */
#include "core/data/components/RutinasConexion.h"
#include "ComponentesTestSupport.h"

namespace
{

TEST(RutinasConexion, ValorSQLPorTipo)
{
    struct TCaso {
        QString formato, valor, tipo, campo, esperado;
    };
    // The type picks the form. Integers come out quoted, with '0' for text that is no number;
    // decimals come out bare with six places, so "12,5" gives 12.500000, while zero or bad text
    // gives a plain 0. Unreadable dates fall to 1899-12-30, the zero day of OLE dates. HoraInicio
    // keeps its time on that same day even under a date-only format. With an empty format the date
    // stays day/month/year.
    const TCaso casos[] = {
        {"yyyy-mm-dd", "42", "int", "Codigo", "'42'"},
        {"yyyy-mm-dd", "abc", "int", "Codigo", "'0'"},
        {"yyyy-mm-dd", "7", "smallint", "Linea", "'7'"},
        {"yyyy-mm-dd", "O'Brien", "varchar", "Nombre", "'O''Brien'"},
        {"yyyy-mm-dd", "a'b", "text", "Nota", "'a''b'"},
        {"yyyy-mm-dd", "x'y", "bit", "Otro", "'x''y'"},
        {"yyyy-mm-dd", "0", "decimal", "Importe", "0"},
        {"yyyy-mm-dd", "abc", "decimal", "Importe", "0"},
        {"yyyy-mm-dd", "12,5", "decimal", "Importe", "12.500000"},
        {"yyyy-mm-dd", "-3", "decimal", "Importe", "-3.000000"},
        {"yyyy-mm-dd", "25/03/2024 10:30:00", "datetime", "Fecha", "'2024-03-25'"},
        {"yyyy-mm-dd hh:nn:ss", "25/03/2024 10:30:00", "datetime", "Fecha",
         "'2024-03-25 10:30:00'"},
        {"yyyy-mm-dd", "25/03/2024 10:30:15", "datetime", "HoraInicio", "'1899-12-30 10:30:15'"},
        {"yyyy-mm-dd", "no es fecha", "datetime", "Fecha", "'1899-12-30'"},
        {"", "25/03/2024", "datetime", "Fecha", "'25/03/2024'"},
        {"", "25/03/2024 08:05:00", "datetime", "Fecha", "'25/03/2024 08:05:00'"},
    };
    for (const auto& c : casos) {
        // The format is state outside the call under test, so each case sets its own before
        // converting.
        EstablecerFormatoFechaSQL(c.formato);
        EXPECT_EQ(ValorSQLPorTipo(c.valor, c.tipo, c.campo), c.esperado)
            << c.valor.toStdString() << " " << c.tipo.toStdString();
    }
    // Cleared so that later tests in the same process don't inherit the last case's format.
    EstablecerFormatoFechaSQL({});
}

TEST(RutinasConexion, SmallTextRoutines)
{
    // Positions count from 0, so 1 is "b" and 3, past the end, gives an empty text.
    EXPECT_EQ(ElementoSeparado(1, "a|b|c"), "b");
    EXPECT_EQ(ElementoSeparado(3, "a|b|c"), "");
    EXPECT_EQ(ElementoSeparado(1, "a<>b<>c", "<>"), "b");
    EXPECT_EQ(QuitarPropietario("dbo.ALBARAN"), "ALBARAN");
    // Only a leading "dbo." is dropped; a name that starts with its database stays whole.
    EXPECT_EQ(QuitarPropietario("XOQ1.dbo.ALBARAN"), "XOQ1.dbo.ALBARAN");
    EXPECT_EQ(QuitarPropietario("ALBARAN"), "ALBARAN");
    EXPECT_EQ(TextoEntre("Initial Catalog=EMP;Data Source=S", "Catalog=", ";"), "EMP");
    // The text runs from the first opening mark to the first closing mark after it, so an inner
    // "[" is kept.
    EXPECT_EQ(TextoEntre("a[b[c]d", "[", "]"), "b[c");
    EXPECT_EQ(TextoEntre("sin marca", "[", "]"), "");
    // A list gives its first element alone.
    EXPECT_EQ(VarianteATexto(QVariantList{12, 13}), "12");
    EXPECT_EQ(VarianteATexto(42), "42");
    EXPECT_EQ(VarianteATexto(QVariant::fromValue<uchar>(7)), "");
    EXPECT_EQ(VarianteATexto(QString("x")), "x");
    EXPECT_EQ(VarRecAVariante(QDateTime(QDate(2024, 3, 25), QTime(10, 30))).toString(),
              "25/03/2024 10:30:00");
    EXPECT_EQ(VarRecAVariante(5).toInt(), 5);
}

TEST(RutinasConexion, ConnectionStringPieces)
{
    const QString cadena = "Provider=P;User ID=sa;Password=x;Connect Timeout=0;Initial "
                           "Catalog=EMP01;Data Source=SRV;Application Name=A";
    EXPECT_EQ(ValorCadenaConexion(cadena, "Initial Catalog"), "EMP01");
    EXPECT_EQ(ValorCadenaConexion(cadena, "data source"), "SRV");
    // The "?" in front of the catalogue name does not reach the result, and the other pieces keep
    // their order and values.
    EXPECT_EQ(CadenaConexionConCatalogo(cadena, "?CONTA01"),
              "Provider=P;User ID=sa;Password=x;Connect Timeout=0;Initial "
              "Catalog=CONTA01;Data Source=SRV;Application Name=A");
}

TEST(RutinasConexion, ConsultaATextoOnSQLite)
{
    TCarpetaDatosSQLite carpeta;
    TXOQDatabase db;
    TCarpetaDatosSQLite::Conectar(db, "XOQTEXTO");
    auto& c = db.Conexion();
    ASSERT_TRUE(c.Execute("CREATE TABLE T (Codigo INT, Nombre VARCHAR(40), Nota TEXT)").ok);
    ASSERT_TRUE(
        c.Execute("INSERT INTO T VALUES (1, 'Uno', 'a' || char(13) || char(10) || 'b')").ok);
    ASSERT_TRUE(c.Execute("INSERT INTO T VALUES (2, 'Dos', NULL)").ok);

    // With several columns, "|" parts the fields and CR LF the rows, so the line break inside Nota
    // becomes one space to keep its row on one line. NULL leaves an empty field, hence the closing
    // "|".
    EXPECT_EQ(ConsultaATexto("SELECT Codigo, Nombre, Nota FROM T ORDER BY Codigo", &db),
              "1|Uno|a b\r\n2|Dos|");
    // One column: the value as it stands.
    EXPECT_EQ(ConsultaATexto("SELECT Nota FROM T WHERE Codigo = 1", &db), "a\r\nb");
    EXPECT_EQ(ConsultaATexto("SELECT Nombre FROM T WHERE Codigo = 9", &db), "");
    // Through a connection string that names a server and the database.
    const QString cadena = "Provider=SQLOLEDB;Persist Security Info=False;User ID=;Password=;"
                           "Connect Timeout=0;Initial Catalog=XOQTEXTO;Data Source=local;"
                           "Application Name=";
    EXPECT_EQ(
        ConsultaATexto("SELECT TOP 1 Nombre FROM dbo.T ORDER BY Codigo DESC", nullptr, cadena),
        "Dos");
    // No server in the string, a closed connection, a failing statement: empty.
    EXPECT_EQ(ConsultaATexto("SELECT 1", nullptr, "Initial Catalog=XOQTEXTO;Data Source=;"), "");
    EXPECT_EQ(ConsultaATexto("SELECT Nombre FROM NOEXISTE", &db), "");
    TXOQDatabase cerrada;
    EXPECT_EQ(ConsultaATexto("SELECT 1", &cerrada), "");
}

} // namespace

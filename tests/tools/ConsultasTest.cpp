// The query tools on both engines: the variables of saved statements and how their values are
// typed, checked and bound; the read-only run of users' statements (a change refused by the
// engine, a second statement refused, the time and row limits); the rule of who may use a
// statement; the confirmed change; the chart description of a result and the runner's prompt
// panel. The typed values were worked out with Python's decimal on Spanish-written numbers.
#include "ConsultasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlSoloLectura.h"
#include "tools/query/InsercionesSQL.h"

#include <QElapsedTimer>

namespace
{

// The suite adds nothing to ConsultasTest. It gives the TEST_P cases a name of their own, which
// INSTANTIATE_FOR_ENGINES at the end must repeat for them to run on the engines.
class Consultas : public ConsultasTest
{
};

// The one table an edited result can go back to.
TEST(ConsultasTexto, TablaUnicaDeUnResultado)
{
    // Each pair holds a statement and the table expected, where an empty string means that no
    // single table can be named. An alias, with or without AS, line breaks, ORDER BY and a final
    // semicolon do not matter. A table list, a join, DISTINCT, GROUP BY, a subquery, a UNION or a
    // statement other than SELECT all give the empty answer, because a row of such a result need
    // not stand for one row of one table.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT * FROM FILTRO", "FILTRO"},
        {"select a, b\nfrom CLIENTE c\nwhere a = 1\norder by b", "CLIENTE"},
        {"SELECT a FROM CLIENTE AS c ORDER BY a;", "CLIENTE"},
        {"SELECT * FROM A, B", ""},
        {"SELECT * FROM A JOIN B ON A.x = B.x", ""},
        {"SELECT DISTINCT a FROM A", ""},
        {"SELECT a, COUNT(*) FROM A GROUP BY a", ""},
        {"SELECT * FROM A WHERE x IN (SELECT y FROM B)", ""},
        {"SELECT 1 UNION SELECT 2 FROM A", ""},
        {"UPDATE A SET x = 1", ""},
    };
    // TablaUnica is static and looks only at the text, so these cases run as a plain TEST with no
    // database open.
    for (const auto& [sentencia, tabla] : casos)
        EXPECT_EQ(TMDConsultas::TablaUnica(sentencia), tabla) << sentencia;
}

// What the insertion lists add to the statement's last line.
TEST(ConsultasTexto, InsercionesEnLaUltimaLinea)
{
    using namespace InsercionesSQL;
    // The size and the two ends pin the word list, so adding a word means changing this count as
    // well.
    EXPECT_EQ(PalabrasSQL().size(), 27);
    EXPECT_EQ(PalabrasSQL().first(), "SELECT");
    EXPECT_EQ(PalabrasSQL().last(), "SUM( )");
    EXPECT_EQ(Operadores().join(" "), "= > < >= <= <> + - * /");
    const QString dos = "SELECT T3.Codigo, T3.Nombre, ";
    // A word that opens a clause first drops the comma left by the last field, keeps the space
    // after it, and then starts a new line indented by four spaces.
    EXPECT_EQ(InsertarPalabra(dos, "FROM", 3, "Codigo"), "SELECT T3.Codigo, T3.Nombre \n    FROM ");
    // A function with empty brackets takes the current field inside them, qualified as T3 from the
    // table number 3, and ends with a comma and a space as a field does. AND, in the next case,
    // only gains a space, so table 0 and an empty field are enough for it.
    EXPECT_EQ(InsertarPalabra("SELECT ", "COUNT( )", 3, "Codigo"), "SELECT COUNT(T3.Codigo), ");
    EXPECT_EQ(InsertarPalabra("WHERE a ", "AND", 0, {}), "WHERE a AND ");
    // An operator also removes the comma after the field it follows: "T3.Codigo, " becomes
    // "T3.Codigo = ".
    EXPECT_EQ(InsertarOperador("a\nWHERE T3.Codigo, ", "="), "a\nWHERE T3.Codigo = ");
    // The number passed with the table becomes its alias, 12 giving T12, and InsertarCampo
    // qualifies fields with the same alias, so both calls must be given the same number.
    EXPECT_EQ(InsertarTabla("SELECT * FROM ", "CLIENTE", 12), "SELECT * FROM CLIENTE T12 ");
    EXPECT_EQ(InsertarCampo("SELECT ", 12, "Codigo"), "SELECT T12.Codigo, ");
    // Only the comma that ends the whole text goes, and the space after it stays. The comma
    // closing the first line is kept.
    EXPECT_EQ(QuitarComaFinal("SELECT a,\nb, "), "SELECT a,\nb ");
    EXPECT_EQ(QuitarComaFinal("SELECT a"), "SELECT a");
}

TEST_P(Consultas, VariablesDeLaSentencia)
{
    // A variable is a colon, a type sign, a name and an optional default in parentheses. This
    // statement has one with a default and one without.
    const QString sql = "SELECT * FROM PEDIDO WHERE Cliente = :#Cliente(430) AND Serie = :$Serie";
    // The list separates variables with CRLF and leaves out the colon but keeps the type sign. The
    // defaults appear only when they are asked for by this option.
    EXPECT_EQ(modulo->GetParametrosSentenciaSQL(sql, "ConValoresPorDefecto"), "#Cliente(430)\r\n$Serie");
    EXPECT_EQ(modulo->GetParametrosSentenciaSQL(sql), "#Cliente\r\n$Serie");
    // Only the "(430)" is cut out. The marker stays in place, since the value is bound to it
    // later.
    EXPECT_EQ(consultas->SentenciaEjecutable(sql),
              "SELECT * FROM PEDIDO WHERE Cliente = :#Cliente AND Serie = :$Serie");
    const auto vars = consultas->Variables(sql);
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].defecto, "430");
    EXPECT_EQ(vars[0].nombre, "Cliente");
    EXPECT_EQ(vars[1].tipo, QChar('$'));

    struct Caso {
        const char* sentencia;
        const char* lista;
    };
    // A variable written again gets a suffix counted from the second appearance, so three uses of
    // #A list as #A, #A_0 and #A_1 and each can be bound on its own. The colon in '10:30' has no
    // type sign after it and starts no variable.
    const Caso casos[] = {
        {"SELECT :#A + :#A + :#A", "#A\r\n#A_0\r\n#A_1"},
        {"SELECT :#A::integer, :$B", "#A"},
        {"SELECT * FROM T WHERE Hora = '10:30'", ""},
        {"SELECT 1", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(modulo->GetParametrosSentenciaSQL(c.sentencia), c.lista) << c.sentencia;
}

TEST_P(Consultas, ValoresTipadosYComprobados)
{
    struct Caso {
        char tipo;
        const char* valor;
        QVariant esperado;
    };
    // Numbers are read as written in Spanish: the comma marks decimals and the point groups
    // thousands, so "1.250" is 1250. Text with no separator, or with a zero fraction such as
    // "3,0", becomes a 64-bit integer, while "12,5" and "1.250" stay doubles. A text that is no
    // number gives 0.0, and a quote inside a string passes through unchanged because values are
    // bound, not pasted into the SQL.
    const Caso casos[] = {
        {'#', "12", QVariant(qint64(12))},     {'#', "12,5", QVariant(12.5)},
        {'#', "1.250", QVariant(1250.0)}, {'#', "3,0", QVariant(qint64(3))},
        {'$', "O'Brien", QVariant("O'Brien")},  {'#', "doce", QVariant(0.0)},
    };
    for (const auto& c : casos) {
        const QVariant v = TMDConsultas::ValorTipado(QChar(c.tipo), c.valor);
        // The type is compared apart from the value because QVariant can find an integer and a
        // double equal, which would hide a wrong type.
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.valor;
        EXPECT_EQ(v, c.esperado) << c.valor;
    }
    EXPECT_EQ(TMDConsultas::ValorTipado('&', "15/03/2027").toDateTime().date(), QDate(2027, 3, 15));
    // The lower limit for dates lies between these cases: 01/01/1890 is refused and 02/01/1890 is
    // accepted with an empty message.
    EXPECT_EQ(TMDConsultas::ErrorValor('&', "01/01/1890", "Desde"),
              "¡La fecha de Desde es incorrecta! Repita por favor.");
    // ValorTipado turns unreadable text into 0.0 without complaint, so ErrorValor is the step that
    // tells the user about it. The name given as third argument goes into the message.
    EXPECT_EQ(TMDConsultas::ErrorValor('#', "x", "Codigo Cliente"),
              "¡El valor de Codigo Cliente es incorrecto! Repita por favor.");
    EXPECT_EQ(TMDConsultas::ErrorValor('&', "02/01/1890", "Desde"), "");

    // A variable written three times is asked once and bound three times alike.
    Filas(3);
    const QString sql = "SELECT COUNT(*) FROM FILTRO WHERE Descripcion >= :$D AND Descripcion <= :$D "
                        "AND Descripcion = :$D";
    const auto vars = consultas->Variables(sql);
    // Three appearances give three entries, though they share one base name. The value map is
    // keyed by that base, so a single "D" fills all three positions in order.
    ASSERT_EQ(vars.size(), 3);
    EXPECT_EQ(vars[2].base, "D");
    QVariantList valores;
    QString error;
    ASSERT_TRUE(consultas->ValoresParametros(vars, {{"D", "Fila 0001"}}, valores, error)) << qPrintable(error);
    EXPECT_EQ(valores, QVariantList({"Fila 0001", "Fila 0001", "Fila 0001"}));
    // The third argument says whether changes are allowed and the fourth asks for confirmation. A
    // read needs neither, hence false and an empty callback.
    const auto e = consultas->Ejecutar(sql, valores, false, {});
    ASSERT_TRUE(e.ejecutada) << qPrintable(e.lectura.resultado.error);
    // Filas(3) wrote "Fila 0000" to "Fila 0002", and with all three conditions bound to "Fila
    // 0001" just one row is left.
    EXPECT_EQ(e.lectura.resultado.rows[0][0].toInt(), 1);

    // A default is bound from the statement as it runs, without the parentheses.
    const auto d = consultas->Ejecutar("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = :$Tipo(Prueba)",
                                       {QVariant("Prueba")}, false, {});
    ASSERT_TRUE(d.ejecutada) << qPrintable(d.lectura.resultado.error);
    EXPECT_EQ(d.lectura.resultado.rows[0][0].toInt(), 3);
}

TEST_P(Consultas, LecturaQueNoCambiaNada)
{
    // These two rows are the ones the refused statements below try to change, and the count near
    // the end shows that they survived.
    Filas(2);
    TSqlSoloLectura lectura;
    // The reader opens a connection of its own from the company database's parameters, so its
    // restrictions do not touch the connection the fixture writes with.
    ASSERT_TRUE(lectura.Open(Empresa().Params())) << qPrintable(lectura.LastError());
    const char* const cambios[] = {
        "UPDATE FILTRO SET Descripcion = 'X'",
        "DELETE FROM FILTRO",
    };
    for (const char* sql : cambios) {
        const TResultadoLectura r = lectura.Ejecutar(sql);
        EXPECT_FALSE(r.resultado.ok) << sql;
        // esCambio tells a refused change from any other failure. Ejecutar of the data module
        // needs that difference to decide whether a confirmation makes sense.
        EXPECT_TRUE(r.esCambio) << sql << " " << qPrintable(r.resultado.error);
    }
    if (Pg()) {
        // A change inside a read is the engine's to refuse, whatever the first word.
        const TResultadoLectura r = lectura.Conexion().Engine() == TSqlEngine::PostgreSQL
                                        ? lectura.Ejecutar("WITH b AS (DELETE FROM FILTRO RETURNING *) SELECT * FROM b")
                                        : TResultadoLectura();
        EXPECT_FALSE(r.resultado.ok);
        EXPECT_TRUE(r.esCambio);
    }
    const TResultadoLectura dos = lectura.Ejecutar("SELECT 1; DELETE FROM FILTRO");
    EXPECT_FALSE(dos.resultado.ok);
    // Two statements in one text are reported by a flag of their own, so the caller can tell this
    // from a refused change.
    EXPECT_TRUE(dos.variasSentencias);
    // The count goes through the fixture's connection and by description, so it would fall short
    // after either the DELETE or the UPDATE to 'X'.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Descripcion LIKE 'Fila%'").toInt(), 2);

    struct Caso {
        const char* sql;
        bool una;
    };
    // A semicolon counts as a separator only when another statement follows it. Inside quotes,
    // quoted identifiers, dollar quotes, line comments or block comments it is plain text, and a
    // final one with blanks after it is allowed.
    const Caso casos[] = {
        {"SELECT 1;", true},           {"SELECT ';' -- ; x\n", true}, {"SELECT 1; ", true},
        {"SELECT 1 /* ; */ ", true},   {"SELECT 1; SELECT 2", false}, {"SELECT $$;$$", true},
        {"SELECT \"a;b\" FROM T", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TSqlSoloLectura::EsUnaSentencia(c.sql), c.una) << c.sql;
}

TEST_P(Consultas, LimitesDeTiempoYFilas)
{
    Filas(100);
    TSqlSoloLectura lectura;
    ASSERT_TRUE(lectura.Open(Empresa().Params()));
    TLimitesLectura limites;
    limites.filas = 200;
    // The 100 rows crossed with themselves give 10,000, so the limit of 200 must cut the result. A
    // cut result still counts as ok, and cortado is the only sign that rows are missing.
    const TResultadoLectura r =
        lectura.Ejecutar("SELECT a.Descripcion, b.Descripcion FROM FILTRO a, FILTRO b", {}, limites);
    ASSERT_TRUE(r.resultado.ok) << qPrintable(r.resultado.error);
    EXPECT_EQ(r.resultado.rows.size(), 200);
    EXPECT_TRUE(r.cortado);
    // Both columns have the same name and must still come back as two.
    ASSERT_EQ(r.resultado.columns.size(), 2);

    // The row limit is raised so that only the time limit can stop the next statement, which
    // returns a single row anyway.
    limites.filas = 100000;
    limites.milisegundos = 300;
    QElapsedTimer reloj;
    reloj.start();
    // Five crossings of 100 rows make ten thousand million combinations, far more than any engine
    // counts in 300 ms.
    const TResultadoLectura lenta = lectura.Ejecutar(
        "SELECT COUNT(*) FROM FILTRO a, FILTRO b, FILTRO c, FILTRO d, FILTRO e", {}, limites);
    EXPECT_FALSE(lenta.resultado.ok);
    // One second is left over the limit for the engine to notice the interruption and return.
    EXPECT_LT(reloj.elapsed(), 1300);
    // The connection is still usable afterwards.
    EXPECT_TRUE(lectura.Ejecutar("SELECT COUNT(*) FROM FILTRO").resultado.ok);
}

TEST_P(Consultas, QuienPuedeUsarUnaConsulta)
{
    // CONF is a configurator, ANA has PERFIL as her profile, and LUIS has no profile, so each case
    // below tests a different way in.
    Usuarios({TUsuario("CONF", "Configurador"), TUsuario("PERFIL"), TUsuario("ANA", "Normal", "PERFIL"),
              TUsuario("LUIS")});
    Guardar("Perfil", "SELECT 1", "UsuariosAutorizados=PERFIL,");
    Guardar("Ana", "SELECT 1", "UsuariosAutorizados=ANA,");
    // An empty list and no list at all both leave the statement open to everyone, as the LUIS
    // cases show.
    Guardar("Todos", "SELECT 1", "UsuariosAutorizados=");
    Guardar("Sin", "SELECT 1");
    struct Caso {
        const char* usuario;
        const char* consulta;
        bool puede;
    };
    // ANA's profile is PERFIL: her own code in a list does not admit her, her profile's does.
    const Caso casos[] = {
        {"CONF", "Ana", true},   {"CONF", "Perfil", true}, {"ANA", "Perfil", true}, {"ANA", "Ana", false},
        {"LUIS", "Perfil", false}, {"LUIS", "Todos", true}, {"LUIS", "Sin", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(consultas->PuedeUsarConsulta(c.consulta, c.usuario), c.puede) << c.usuario << " " << c.consulta;
    // The menu entries follow the same rule: a configurator sees an entry restricted to others.
    Ejecutar("UPDATE FILTRO SET Instrucciones = ? WHERE Descripcion = 'Ana'",
             {"UsuariosAutorizados=ANA,\r\nAplicacionesContenedoras=TARVELO,"});
    // Only "Ana" names TARVELO among its containing applications, so the configurator's list has
    // that single entry and LUIS, who is not on its list, gets an empty one.
    EXPECT_EQ(modulo->GetFormatosPersonalizados("CONF", "TARVELO", "ConsultasSQL"), "Ana");
    EXPECT_EQ(modulo->GetFormatosPersonalizados("LUIS", "TARVELO", "ConsultasSQL"), "");
}

TEST_P(Consultas, ModificacionConfirmada)
{
    Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Consultas SQL")});
    EXPECT_TRUE(consultas->PuedeModificarDatos("TOTAL"));
    EXPECT_FALSE(consultas->PuedeModificarDatos("LECTOR"));
    Filas(2);
    const QString sql = "UPDATE FILTRO SET Filtro = 'Cambiada' WHERE NombreTabla = :$Tipo";
    // The counter shows whether the question was asked at all, which the result alone would not
    // tell.
    int preguntas = 0;
    auto no = [&] { ++preguntas; return false; };
    auto si = [&] { ++preguntas; return true; };
    const auto sinModificacion = consultas->Ejecutar(sql, {"Prueba"}, false, si);
    // Without permission to change data the statement fails before any question, even though the
    // callback would say yes.
    EXPECT_FALSE(sinModificacion.ejecutada);
    EXPECT_EQ(preguntas, 0);
    const auto negada = consultas->Ejecutar(sql, {"Prueba"}, true, no);
    EXPECT_FALSE(negada.ejecutada);
    // With permission, one question is asked and a "no" leaves the data as it was, which the count
    // read afterwards confirms.
    EXPECT_EQ(preguntas, 1) << qPrintable(negada.lectura.resultado.error) << " " << qPrintable(negada.lectura.resultado.nativeCode);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro LIKE 'Cambiada'").toInt(), 0);
    const auto hecha = consultas->Ejecutar(sql, {"Prueba"}, true, si);
    EXPECT_TRUE(hecha.ejecutada) << qPrintable(hecha.lectura.resultado.error);
    // cambio marks a run that modified data, as opposed to a read that was simply executed.
    EXPECT_TRUE(hecha.cambio);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro LIKE 'Cambiada'").toInt(), 2);
    // The access log stays out of reach once changes are allowed; a plain read of it runs.
    const auto registro = consultas->Ejecutar("SELECT * FROM regacces", {}, true, si);
    // The refusal is an outcome of its own with a message for the user. It applies here to a
    // SELECT, and with a callback that would accept.
    EXPECT_TRUE(registro.rechazada);
    EXPECT_EQ(registro.mensaje, "¡No es posible manipular el registro de accesos!");
    // A read after a comment is a read.
    const auto comentada = consultas->Ejecutar("-- cuenta\r\nSELECT COUNT(*) FROM FILTRO", {}, false, {});
    EXPECT_TRUE(comentada.ejecutada) << qPrintable(comentada.lectura.resultado.error);
}

TEST_P(Consultas, DescripcionDelGrafico)
{
    Filas(25);
    // The first column gives the labels and the second the values, its name becoming the series
    // title. The ORDER BY fixes which rows are shown one by one and which are grouped.
    const TSqlResult r = Empresa().Execute(
        "SELECT Descripcion, 1 AS Uno FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QString parametros;
    const QString barras = TMDConsultas::DescripcionGrafico("Ventas", r, 10, false, parametros);
    EXPECT_EQ(parametros, "Titulo=Ventas;Medidas=400x300;PanelControl=SI;StatusBar=SI;Leyenda=SI;");
    QString esperado = "Titulo=Uno;Tipo=Barras;Color=Rojo;IncluirEnLeyenda=SI;Valores=";
    // Positions count from 1 while the rows were numbered from 0, so the first value is "1:1:Fila
    // 0000:/". With a limit of 10 out of 25 rows, the other 15 add up to 15 under "Otros" at
    // position 11.
    for (int i = 1; i <= 10; ++i)
        esperado += QString("%1:1:Fila %2:/").arg(i).arg(i - 1, 4, 10, QChar('0'));
    esperado += "11:15:Otros:/\r\n";
    EXPECT_EQ(barras, esperado);
    // The limit of 30 exceeds the 25 rows, so nothing is grouped and there are 25 values. The call
    // also overwrites parametros, where the pie chart asks for a wider drawing than the bars.
    const QString tarta = TMDConsultas::DescripcionGrafico("Ventas", r, 30, true, parametros);
    EXPECT_EQ(parametros, "Titulo=Ventas;Medidas=450x300;PanelControl=SI;StatusBar=SI;Leyenda=SI;");
    EXPECT_TRUE(tarta.startsWith("Titulo=Uno;Tipo=Tarta;Color=;Marcas=SI;IncluirEnLeyenda=SI;Valores=1:1:"));
    EXPECT_FALSE(tarta.contains("Otros"));
    EXPECT_EQ(tarta.count(":/"), 25);
}

TEST_P(Consultas, PanelDePeticionesYConsultaGuardada)
{
    struct Caso {
        int visibles, ancho, alto;
    };
    // Three and four visible prompts share the height of 50 and differ in width, while a single
    // prompt needs just 26.
    const Caso casos[] = {{1, 325, 26}, {3, 494, 24 * 2 + 2}, {4, 573, 24 * 2 + 2}};
    for (const auto& c : casos) {
        EXPECT_EQ(TMDConsultas::PanelPeticiones(c.visibles).ancho, c.ancho) << c.visibles;
        EXPECT_EQ(TMDConsultas::PanelPeticiones(c.visibles).alto, c.alto) << c.visibles;
    }
    Guardar("Ventas del mes", "SELECT 1", "Font=Arial,,Rojo,10");
    QString sentencia, instrucciones;
    ASSERT_TRUE(consultas->LeerConsulta("Ventas del mes", sentencia, instrucciones));
    EXPECT_EQ(sentencia, "SELECT 1");
    EXPECT_EQ(instrucciones, "Font=Arial,,Rojo,10");
    // An unknown description is reported by the return value, so callers must check it before
    // using the two output texts.
    EXPECT_FALSE(consultas->LeerConsulta("Otra", sentencia, instrucciones));
    // With no language the caption is taken as the stored description itself.
    EXPECT_EQ(consultas->GetClaveConsultaSQL("Ventas del mes", ""), "Ventas del mes");
    // A caption that is a translation of a stored description runs the stored statement.
    Tabla("TXIDIOMA");
    // Translations live in the general database, not in the company's, so this row is written
    // through General().
    ASSERT_TRUE(General()
                    .Execute("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) VALUES ('EN', ?, ?)",
                             {"Ventas del mes", "Sales of the month"})
                    .ok);
    EXPECT_EQ(consultas->GetClaveConsultaSQL("Sales of the month", "EN"), "Ventas del mes");
    // A caption with no translation comes back unchanged, so the lookup never yields an empty key
    // here.
    EXPECT_EQ(consultas->GetClaveConsultaSQL("Otra", "EN"), "Otra");
}

INSTANTIATE_FOR_ENGINES(Consultas);

} // namespace

// Custom reports: the definition text both ways, the statement generated from its lists, the
// variables and titles of a statement, the sort-against-groups correction and the exchange file
// (its bytes made with glibc's iconv -t WINDOWS-1252); then, on both engines, the generated
// statements run with the expected rows, the designer's test run and the runner's binding of
// the values (a list variable's values each bound), all through the read-only executor.
#include "ConsultasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "tools/query/DefinicionInforme.h"
#include "tools/query/TMDInformes.h"

#include <QDate>
#include <QFile>

namespace
{
namespace IP = InformePersonalizado;
const QString kCRLF = QStringLiteral("\r\n");

TEST(InformesDefinicion, OnceClavesEnOrdenYVueltaExacta)
{
    // All the lists hold something, with commas inside a column and a restriction, so that the
    // comparison after reading back covers the escape as well as the plain elements.
    IP::TDefinicion d;
    d.Tablas = {"ALBARAN", "CLIENTE"};
    d.Columnas = {"ALBARAN.NumeroAlbaran", "(ISNULL(CLIENTE.Nombre, '')) AS 'Nombre, cliente'"};
    d.Restricciones = {"ALBARAN.Fecha >= :&Desde", "ALBARAN.Serie IN ('A','B')"};
    d.Ordenacion = {"CLIENTE.Nombre AS 'Cliente' DESC"};
    d.Vinculos = {"ALBARAN.CodigoCliente = CLIENTE.Codigo (No Restrictivo)"};
    d.Grupos = {"CLIENTE.Nombre"};
    d.Sumatorios = {"ALBARAN.Importe AS 'Total'"};
    d.FormatoColumnas = "12,5|-1|";
    d.Opciones = "FormatoColumnar,";
    d.UsuariosAutorizados = "ANA,LUIS,";
    const QString texto = IP::GetInstrucciones(d);
    const QStringList lineas = texto.split(kCRLF);
    const QStringList claves = {"ListaTablas", "ListaColumnas", "ListaRestricciones", "ListaOrdenacion",
                                "ListaVinculos", "ListaGrupos", "ListaSumatorios", "FormatoColumnas",
                                "Opciones", "UsuariosAutorizados", "AplicacionesContenedoras"};
    // An ASSERT, because the loop below indexes the lines by number.
    ASSERT_EQ(lineas.size(), 11) << qPrintable(texto);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(lineas[i].startsWith(claves[i] + "=")) << qPrintable(lineas[i]);
    EXPECT_FALSE(texto.endsWith(kCRLF));
    EXPECT_EQ(lineas[0], "ListaTablas=ALBARAN,CLIENTE,");
    // The comma closes each element, the last included, so a comma within a column is written
    // "[coma]" and turned back on reading.
    EXPECT_EQ(lineas[1], "ListaColumnas=ALBARAN.NumeroAlbaran,(ISNULL(CLIENTE.Nombre[coma] '')) AS 'Nombre[coma] cliente',");
    // A key without a value is still written, which keeps the count at eleven.
    EXPECT_EQ(lineas[10], "AplicacionesContenedoras=");
    EXPECT_EQ(IP::LeerInstrucciones(texto), d);

    // A sort element with a comma of its own comes back as two (the sort list has no escape);
    // a missing key reads empty.
    const IP::TDefinicion leida = IP::LeerInstrucciones("ListaOrdenacion=(A, B) AS 'X',\r\nListaTablas=T,");
    // The pieces are not trimmed: the second keeps its leading blank. The keys are also found in
    // another order than the one they are written in.
    EXPECT_EQ(leida.Ordenacion, QStringList({"(A", " B) AS 'X'"}));
    EXPECT_EQ(leida.Tablas, QStringList({"T"}));
    EXPECT_TRUE(leida.Columnas.isEmpty());
    EXPECT_TRUE(leida.Opciones.isEmpty());
}

TEST(InformesDefinicion, OpcionesYAnchos)
{
    // The comma inside the parentheses of "FormatoFicha(3,5)" does not end the option: 3 is the
    // number of columns and 5 the lines of a memo.
    const IP::TOpciones fichas = IP::LeerOpciones("FormatoFicha(3,5),OrientacionApaisada,");
    EXPECT_TRUE(fichas.Ficha);
    EXPECT_FALSE(fichas.Columnar);
    EXPECT_EQ(fichas.ColumnasFicha, 3);
    EXPECT_EQ(fichas.LineasMemoFicha, 5);
    EXPECT_TRUE(fichas.Apaisada);
    EXPECT_FALSE(fichas.SepararPorPaginas);
    EXPECT_EQ(IP::GetOpciones(fichas), "FormatoFicha(3,5),OrientacionApaisada,");
    // An empty text sets neither format, so a caller cannot take "not Ficha" to mean "Columnar".
    const IP::TOpciones vacia = IP::LeerOpciones("");
    EXPECT_FALSE(vacia.Ficha);
    EXPECT_FALSE(vacia.Columnar);
    // Each number that cannot be read takes its own default: 1 column, 3 memo lines.
    const IP::TOpciones sinNumeros = IP::LeerOpciones("FormatoFicha(x,),");
    EXPECT_EQ(sinNumeros.ColumnasFicha, 1);
    EXPECT_EQ(sinNumeros.LineasMemoFicha, 3);
    // Writing is not the mirror of reading an empty text: options without Ficha are written as
    // "FormatoColumnar", although nothing set Columnar here.
    IP::TOpciones columnas;
    columnas.SepararPorPaginas = true;
    EXPECT_EQ(IP::GetOpciones(columnas), "FormatoColumnar,SepararPorPaginas,");

    // Widths use the decimal comma, so the separator is "|", also after the last one; -1 travels
    // as an ordinary number and up to 15 significant digits are kept.
    EXPECT_EQ(IP::GetFormatoColumnas({12.5, -1, 33.3333333333333}), "12,5|-1|33,3333333333333|");
    EXPECT_EQ(IP::LeerFormatoColumnas("12,5|-1|"), QList<double>({12.5, -1}));
}

TEST(InformesDefinicion, ElementosDeLasListas)
{
    // The quote in the title is doubled, as an SQL literal needs it.
    EXPECT_EQ(IP::ColumnaCampo("CLIENTE.Nombre", "O'Brien"), "CLIENTE.Nombre AS 'O''Brien'");
    EXPECT_EQ(IP::ColumnaCampo("CLIENTE.Nombre"), "CLIENTE.Nombre");
    // An expression gets its parentheses and an AS even with an empty title, unlike a plain field,
    // which goes without AS.
    EXPECT_EQ(IP::ColumnaExpresion("A.x * 2", ""), "(A.x * 2) AS ''");
    // The mark in parentheses is not SQL: GenerarSentenciaSQL reads it to write LEFT JOIN and
    // leaves it out of the condition.
    EXPECT_EQ(IP::Vinculo("ALBARAN.CodigoCliente", "CLIENTE.Codigo", true),
              "ALBARAN.CodigoCliente = CLIENTE.Codigo (No Restrictivo)");
    // The key fields are joined with "|" to match ClaveTabla, and TOP 1 keeps the subquery to a
    // single value, as a column of a SELECT must be.
    EXPECT_EQ(IP::ColumnaGrupoAnalisis("FILTRO", {"NombreTabla", "Descripcion"}, "Zona"),
              "(SELECT TOP 1 GRANALIS.Descripcion FROM GRANALIS JOIN GRANTAB ON GRANTAB.NombreTabla = 'FILTRO' "
              "AND GRANTAB.ClaveTabla = FILTRO.NombreTabla+'|'+FILTRO.Descripcion AND GRANALIS.Codigo = "
              "GRANTAB.GrupoAnalisis WHERE GRANALIS.CategoriaGrupo = 'Zona') AS 'Zona'");

    using O = IP::TOperando;
    // Constants are quoted with inner quotes doubled. A list of them is split at the commas,
    // trimmed and cleared of empty pieces: "A, B,,C'D," gives the three values 'A', 'B' and
    // 'C''D'. A field is written bare, because quoting it would compare with its name.
    const struct {
        const char* relacion;
        O operando;
        const char* valor;
        // The type picks a variable's mark: "&" for a date, "#" for a number (ftFloat and
        // ftSmallint alike), "$" for text; a list variable takes "*". With no type there is no
        // mark, and the name is written alone. Blanks in the name go: "Fecha Desde" becomes
        // :&FechaDesde.
        std::optional<TFieldType> tipo;
        const char* esperado;
    } casos[] = {
        {"Igual a", O::Constante, "O'Brien", ftString, "T.C = 'O''Brien'"},
        {"Distinto de", O::Constante, "", ftString, "T.C <> ''"},
        {"Incluido en", O::ListaConstantes, "A, B,,C'D,", ftString, "T.C IN ('A','B','C''D')"},
        {"Mayor o igual que", O::Variable, "Fecha Desde", ftDateTime, "T.C >= :&FechaDesde"},
        {"Menor que", O::Variable, "Tope", ftFloat, "T.C < :#Tope"},
        {"Menor o igual que", O::Variable, "Tope", ftSmallint, "T.C <= :#Tope"},
        {"Mayor que", O::Variable, "Nombre", ftString, "T.C > :$Nombre"},
        {"Igual a", O::Variable, "Nombre", std::nullopt, "T.C = Nombre"},
        {"No incluido en", O::ListaVariable, "Series", ftString, "T.C NOT IN ( :*Series )"},
        {"Igual a", O::Campo, "U.D", ftString, "T.C = U.D"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IP::Restriccion("T.C", c.relacion, c.operando, c.valor, c.tipo), c.esperado) << c.esperado;
}

TEST(InformesDefinicion, GeneracionDeLaSentencia)
{
    // The same element serves as column and as sort key: the column keeps its title, while ORDER
    // BY drops the title and keeps DESC.
    const QString nombre = "CLIENTE.Nombre AS 'Cliente'";
    // The worked example: its five lines.
    EXPECT_EQ(IP::GenerarSentenciaSQL({"ALBARAN", "CLIENTE"}, {"ALBARAN.NumeroAlbaran", nombre},
                                      {"ALBARAN.Fecha >= :&Desde"}, {nombre + " DESC"},
                                      {"ALBARAN.CodigoCliente = CLIENTE.Codigo (No Restrictivo)"}),
              "SELECT ALBARAN.NumeroAlbaran, CLIENTE.Nombre AS 'Cliente'\r\n"
              "FROM ALBARAN\r\n"
              "LEFT JOIN CLIENTE ON ALBARAN.CodigoCliente = CLIENTE.Codigo\r\n"
              "WHERE ALBARAN.Fecha >= :&Desde\r\n"
              "ORDER BY CLIENTE.Nombre DESC\r\n");
    // Links to the same table share one JOIN, even with a link to another table between them: A.k
    // and A.m both go to B, and C follows. Of three links the first stays in front and the later
    // ones come out last to first: k, i, j. The joined table may stand on either side of the
    // equals sign, as in "C.k = A.k".
    const struct {
        // Without links the tables are listed in FROM with commas; without tables the whole
        // statement is empty, while without columns SELECT is still written. A sort by
        // "_Expresion" uses the quoted title, since the expression has no field name to sort by.
        QStringList tablas, columnas, restricciones, orden, vinculos;
        const char* esperado;
    } casos[] = {
        {{"A", "B"}, {"A.x"}, {}, {}, {"A.k = B.k", "B.j = A.j"},
         "SELECT A.x\r\nFROM A\r\nJOIN B ON A.k = B.k AND B.j = A.j\r\n"},
        {{"A", "B"}, {"A.x"}, {}, {}, {"A.k = B.k", "A.j = B.j", "A.i = B.i"},
         "SELECT A.x\r\nFROM A\r\nJOIN B ON A.k = B.k AND A.i = B.i AND A.j = B.j\r\n"},
        {{"A", "B"}, {"A.x"}, {}, {}, {"A.k = B.k", "A.j = B.j (No Restrictivo)"},
         "SELECT A.x\r\nFROM A\r\nJOIN B ON A.k = B.k\r\nLEFT JOIN B ON A.j = B.j\r\n"},
        {{"A", "B", "C"}, {"A.x"}, {}, {}, {"A.k = B.k", "C.k = A.k", "A.m = B.m"},
         "SELECT A.x\r\nFROM A\r\nJOIN B ON A.k = B.k AND A.m = B.m\r\nJOIN C ON C.k = A.k\r\n"},
        {{"ALBARAN", "CLIENTE"}, {"ALBARAN.x"}, {}, {}, {}, "SELECT ALBARAN.x\r\nFROM ALBARAN, CLIENTE\r\n"},
        {{"A"}, {}, {}, {}, {}, "SELECT \r\nFROM A\r\n"},
        {{}, {}, {}, {}, {}, ""},
        {{"A"}, {"(A.x * 2) AS 'Doble'"}, {"A.x > 0", "A.y = 'b'"}, {"_Expresion AS 'Doble' DESC", "A.x"}, {},
         "SELECT (A.x * 2) AS 'Doble'\r\nFROM A\r\nWHERE A.x > 0 AND A.y = 'b'\r\nORDER BY 'Doble' DESC, A.x\r\n"},
        // A join to a constant names the constant as the joined table.
        {{"A"}, {"A.x"}, {}, {}, {"A.s = 'X'"}, "SELECT A.x\r\nFROM A\r\nJOIN 'X' ON A.s = 'X'\r\n"},
    };
    // The whole text is compared, line breaks included, so a change in the order of the conditions
    // or in the final line break shows here.
    for (const auto& c : casos)
        EXPECT_EQ(IP::GenerarSentenciaSQL(c.tablas, c.columnas, c.restricciones, c.orden, c.vinculos), c.esperado)
            << c.esperado;
}

TEST(InformesDefinicion, VariablesTitulosYOrdenContraGrupos)
{
    // Desde and Numero appear twice on purpose: each variable must be listed once.
    const QString sentencia = "SELECT A.x AS 'Uno', A.y AS 'Dos'\r\nFROM A\r\nWHERE A.f >= :&Desde(DiaActual) AND "
                              "A.n = :#Numero AND A.s IN ( :*Series ) AND A.t = :$Texto, A.g <= :&Desde(DiaActual) "
                              "AND A.h = :#Numero\r\n";
    // The list runs from the end of the statement backwards: Numero and Desde are met first, then
    // Texto and Series, and the earlier repeats add nothing. The mark and the default in
    // parentheses stay with the name, while the comma after :$Texto does not.
    EXPECT_EQ(IP::GetVariablesSentencia(sentencia),
              QStringList({"#Numero", "&Desde(DiaActual)", "$Texto", "*Series"}));
    // Titles come in the order of the statement and keep their quotes.
    EXPECT_EQ(IP::GetTitulosSentencia(sentencia), QStringList({"'Uno'", "'Dos'"}));
    // A colon alone does not make a variable: in '10:30' no mark follows it.
    EXPECT_TRUE(IP::GetVariablesSentencia("SELECT '10:30' FROM A").isEmpty());

    // The sort must begin with the groups, in their order, or rows of one group would come apart
    // in the listing.
    const QStringList grupos = {"CLIENTE.Nombre AS 'Cliente'", "ALBARAN.Fecha"};
    // Direction and title do not count in the comparison, and further sort keys may follow the
    // groups.
    EXPECT_TRUE(IP::OrdenCoincideConGrupos({"CLIENTE.Nombre DESC", "ALBARAN.Fecha", "X.y"}, grupos));
    // A sort shorter than the list of groups does not match, even when what it has is right.
    EXPECT_FALSE(IP::OrdenCoincideConGrupos({"CLIENTE.Nombre"}, grupos));
    EXPECT_FALSE(IP::OrdenCoincideConGrupos({"ALBARAN.Fecha", "CLIENTE.Nombre"}, grupos));
    // The groups' keys move to the front in the order of the groups, and the rest follow: Importe,
    // first before, ends last. No key is lost.
    EXPECT_EQ(IP::CorregirOrdenacion({"ALBARAN.Importe", "ALBARAN.Fecha", "CLIENTE.Nombre AS 'Cliente'"}, grupos),
              QStringList({"CLIENTE.Nombre AS 'Cliente'", "ALBARAN.Fecha", "ALBARAN.Importe"}));
}

TEST(InformesDefinicion, ListadoTomaNombresDeSumasYGrupos)
{
    // A column with a title goes by it, one without by its field name, with the table left off.
    EXPECT_EQ(IP::ColumnasConTotales({"ALBARAN.Importe AS 'Total'", "ALBARAN.Bultos"}), "Total,Bultos");
    // Groups follow the same naming but are joined with "+", not a comma.
    EXPECT_EQ(IP::GroupExpression({"CLIENTE.Nombre AS 'Cliente'", "ALBARAN.Fecha"}), "Cliente+Fecha");
    // The message is escaped before its line breaks become <br>; the other way round the tags
    // themselves would be escaped. A CRLF pair gives a single <br>.
    const QString pagina = IP::PaginaErrorValidacion("no existe <tabla>\r\nlinea 2");
    EXPECT_TRUE(pagina.contains("no existe &lt;tabla&gt;<br>linea 2")) << qPrintable(pagina);
    EXPECT_TRUE(pagina.contains("<b>La Sentencia SQL es incorrecta</b><br><br>"));
}

// The bytes of an exchange file as glibc's iconv writes them in Windows-1252.
const QByteArray kIntercambio(
    "\x4e\x6f\x6d\x62\x72\x65\x54\x61\x62\x6c\x61\x3d\x47\x65\x6e\x65\x72\x61\x64\x6f\x72\x49\x6e\x66\x6f\x72\x6d"
    "\x65\x73\x0d\x0a\x44\x65\x73\x63\x72\x69\x70\x63\x69\x6f\x6e\x3d\x56\x65\x6e\x74\x61\x73\x20\x61\xf1\x6f\x20"
    "\x80\x0d\x0a\x46\x69\x6c\x74\x72\x6f\x3d\x53\x45\x4c\x45\x43\x54\x20\x43\x4c\x49\x45\x4e\x54\x45\x2e\x4e\x6f"
    "\x6d\x62\x72\x65\x20\x41\x53\x20\x27\x53\x65\xf1\x6f\x72\x27\xb7\x46\x52\x4f\x4d\x20\x43\x4c\x49\x45\x4e\x54"
    "\x45\xb7\x0d\x0a\x49\x6e\x73\x74\x72\x75\x63\x63\x69\x6f\x6e\x65\x73\x3d\x4c\x69\x73\x74\x61\x54\x61\x62\x6c"
    "\x61\x73\x3d\x43\x4c\x49\x45\x4e\x54\x45\x2c\xb7\x4f\x70\x63\x69\x6f\x6e\x65\x73\x3d\x46\x6f\x72\x6d\x61\x74"
    "\x6f\x43\x6f\x6c\x75\x6d\x6e\x61\x72\x2c\x0d\x0a");

TEST(InformesDefinicion, ArchivoDeIntercambio)
{
    // Accents, the euro sign and line breaks within the values are what the encoding could spoil;
    // each break is written as "·", so a value stays on one line of the file.
    const IP::TIntercambio informe{QString::fromUtf8("Ventas año €"),
                                   QString::fromUtf8("SELECT CLIENTE.Nombre AS 'Señor'\r\nFROM CLIENTE\r\n"),
                                   "ListaTablas=CLIENTE,\r\nOpciones=FormatoColumnar,"};
    EXPECT_EQ(IP::EscribirIntercambio(informe), kIntercambio);
    // Reading starts from the fixed bytes, not from what was just written, so an error made alike
    // in writer and reader cannot cancel itself out.
    const IP::TIntercambio leido = IP::LeerIntercambio(kIntercambio);
    EXPECT_EQ(leido.Descripcion, informe.Descripcion);
    EXPECT_EQ(leido.Filtro, informe.Filtro);
    EXPECT_EQ(leido.Instrucciones, informe.Instrucciones);
    // An empty value has no line; the kind is not read back.
    EXPECT_FALSE(IP::EscribirIntercambio({"X", "", "Y"}).contains("Filtro="));
    // Lines may be missing: here there is neither Filtro nor Instrucciones, and the description is
    // read all the same.
    EXPECT_EQ(IP::LeerIntercambio("NombreTabla=SQL\r\nDescripcion=X\r\n").Descripcion, "X");
    // A "·" of the statement's own comes back as a line break.
    EXPECT_EQ(IP::LeerIntercambio(IP::EscribirIntercambio({"X", QString::fromUtf8("SELECT '·'"), ""})).Filtro,
              "SELECT '\r\n'");

    // The checks above need no outside program and come first; only the reading by another
    // implementation depends on iconv.
    TV_REQUIERE_PROGRAMAS("iconv");
    TTempFolder carpeta;
    QFile archivo(carpeta.Path() + "/INFORME.TXT");
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(IP::EscribirIntercambio(informe));
    // Closing flushes the buffer; without it iconv could read an incomplete file.
    archivo.close();
    const auto leidoIconv = EjecutarHerramienta("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", archivo.fileName()});
    ASSERT_EQ(leidoIconv.Codigo, 0);
    EXPECT_TRUE(QString::fromUtf8(leidoIconv.Salida).contains(QString::fromUtf8("Descripcion=Ventas año €\r\n")));
    EXPECT_TRUE(QString::fromUtf8(leidoIconv.Salida).contains(QString::fromUtf8("AS 'Señor'·FROM")));
}

class Informes : public ConsultasTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base only leaves the base's own SetUp, so this one has
        // to look and stop too, or it would go on with a session that is not ready.
        ConsultasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("GRANALIS");
        Tabla("GRANTAB");
        // Built on the module and the session of the base fixture, so it may not outlive them.
        informes = std::make_unique<TMDInformes>(modulo.get(), sesion->Database, sesion->DatabaseGeneral);
        // Five rows, with Filtro made as "F" plus the description. The last description is a piece
        // of SQL: it must stay plain data in the tests that pass it as a value.
        for (const char* d : {"A", "B", "C", "D", "x') OR 1=1 --"})
            Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES ('Prueba', ?, ?)",
                     {QString(d), QStringLiteral("F") + d});
    }
    void TearDown() override
    {
        // Released before the base takes down the module and the databases it was given.
        informes.reset();
        ConsultasTest::TearDown();
    }
    QStringList Columna(const TResultadoLectura& r, int c = 0)
    {
        // An EXPECT, since ASSERT cannot be used in a function that returns a value; a failed read
        // leaves its error in the output and the comparison in the test fails as well.
        EXPECT_TRUE(r.resultado.ok) << qPrintable(r.resultado.error);
        QStringList valores;
        for (const auto& fila : r.resultado.rows)
            valores << ValorATexto(fila.value(c));
        return valores;
    }
    std::unique_ptr<TMDInformes> informes;
};

// Titles, a sort by a title and an analysis-group column, generated and run.
TEST_P(Informes, SentenciasGeneradasDanLasFilas)
{
    Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('N', 'Norte', 'Zona')");
    // "Prueba|B" is the key that the group column's subquery builds for row B, so that row alone
    // gets "Norte".
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('FILTRO', 'Prueba|B', 'N')");
    // The restrictions leave A, B and C: D is not below "D", and the row starting with "x" sorts
    // after it. The sort by the title 'Texto' runs over FC, FB, FA.
    const QString sentencia = IP::GenerarSentenciaSQL(
        {"FILTRO"},
        {IP::ColumnaCampo("FILTRO.Descripcion", "Nombre del 'filtro'"), IP::ColumnaExpresion("FILTRO.Filtro", "Texto"),
         IP::ColumnaGrupoAnalisis("FILTRO", {"NombreTabla", "Descripcion"}, "Zona")},
        {IP::Restriccion("FILTRO.NombreTabla", "Igual a", IP::TOperando::Constante, "Prueba"),
         IP::Restriccion("FILTRO.Descripcion", "Menor que", IP::TOperando::Constante, "D")},
        {"_Expresion AS 'Texto' DESC"}, {});
    const TResultadoLectura r = informes->Ejecutar(sentencia, {});
    ASSERT_TRUE(r.resultado.ok) << qPrintable(r.resultado.error) << "\n" << qPrintable(sentencia);
    EXPECT_EQ(Columna(r), QStringList({"C", "B", "A"}));
    // Rows without an analysis group stay in the result with an empty text, because the subquery
    // yields null and does not filter.
    EXPECT_EQ(Columna(r, 2), QStringList({"", "Norte", ""}));
    ASSERT_EQ(r.resultado.columns.size(), 3);
    // The quotes doubled in the statement come back single in the column's name.
    EXPECT_EQ(r.resultado.columns[0].name, "Nombre del 'filtro'");
    EXPECT_EQ(r.resultado.columns[2].name, "Zona");
}

TEST_P(Informes, PruebaConMarcadoresDeCadaTipo)
{
    // One variable of each kind, with Desde both with and without its default: the test run must
    // put in values of a type that the comparisons, LEN and IN accept on each engine.
    const QString conVariables = "SELECT FILTRO.Descripcion FROM FILTRO WHERE FILTRO.NombreTabla = :$Tipo "
                                 "OR LEN(FILTRO.Descripcion) > :#Largo OR FILTRO.Descripcion IN ( :*Lista ) "
                                 "OR :&Desde(DiaActual) <= :&Desde";
    // An empty answer means that the statement ran; an error comes back as text starting with
    // "Error".
    EXPECT_EQ(informes->ProbarSentencia(conVariables), "");
    // A query may also begin with WITH, so the read-only check cannot go by the word SELECT alone.
    EXPECT_EQ(informes->ProbarSentencia("WITH W AS (SELECT Descripcion FROM FILTRO) SELECT * FROM W"), "");
    EXPECT_EQ(informes->ProbarSentencia("SELECT Descripcion FROM FILTRO WHERE Descripcion = 'con \"comillas\"'"), "");
    // The join to a constant, which the generator writes without complaint, is refused by the
    // engine and reported here.
    EXPECT_TRUE(informes->ProbarSentencia("SELECT A.x\r\nFROM FILTRO\r\nJOIN 'X' ON FILTRO.Descripcion = 'X'\r\n")
                    .startsWith("Error"));
    const QString cambio = informes->ProbarSentencia("UPDATE FILTRO SET Filtro = 'cambiado'");
    EXPECT_TRUE(cambio.startsWith("Error")) << qPrintable(cambio);
    // The error text is not enough: the table is read to see that nothing was written before the
    // refusal.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro = 'cambiado'").toInt(), 0);
    const TResultadoLectura borrado = informes->Ejecutar("DELETE FROM FILTRO", {});
    EXPECT_FALSE(borrado.resultado.ok);
    // esCambio tells a refused change apart from a query that failed.
    EXPECT_TRUE(borrado.esCambio);
    // Still the five rows that SetUp inserted.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 5);
}

TEST_P(Informes, ValidacionCorrigeElOrdenYMuestraElError)
{
    // Grouped by NombreTabla but sorted by Descripcion, so the validation has something to
    // correct.
    IP::TDefinicion d;
    d.Tablas = {"FILTRO"};
    d.Columnas = {"FILTRO.Descripcion", "FILTRO.NombreTabla"};
    d.Grupos = {"FILTRO.NombreTabla"};
    d.Ordenacion = {"FILTRO.Descripcion"};
    QString sentencia = IP::GenerarSentenciaSQL(d);
    QString pagina, titulo, opciones;
    const auto mostrar = [&](const QString& p, const QString& t, const QString& o) { pagina = p, titulo = t, opciones = o; };
    // The answer has to be queued before the call, because the question is asked in the middle of
    // it.
    sink.Script({"SI"});
    // The definition and the statement are both changed by the call: the sort is corrected and the
    // statement generated again from it, as the checks below show.
    EXPECT_EQ(informes->ValidarInforme(d, sentencia, {}, mostrar), "");
    EXPECT_TRUE(MensajeMostrado(IP::PreguntaCorregirOrdenacion()));
    EXPECT_EQ(d.Ordenacion, QStringList({"FILTRO.NombreTabla", "FILTRO.Descripcion"}));
    EXPECT_TRUE(sentencia.endsWith("ORDER BY FILTRO.NombreTabla, FILTRO.Descripcion\r\n")) << qPrintable(sentencia);
    EXPECT_TRUE(MensajeMostrado("El informe es correcto"));

    // The column does not exist and its name holds a "<", so the engine's message brings it into
    // the page, where it must arrive escaped. The sort already matches the groups and raises no
    // question this time.
    sentencia = "SELECT FILTRO.[a<b] FROM FILTRO";
    sink.Clear();
    const QString error = informes->ValidarInforme(d, sentencia, {}, mostrar);
    EXPECT_TRUE(error.startsWith("Error")) << qPrintable(error);
    EXPECT_EQ(titulo, "Informe de Validación de la Sentencia SQL");
    EXPECT_EQ(opciones, "Interprete=HTML\r\nFormato=550,250");
    EXPECT_FALSE(pagina.isEmpty());
    EXPECT_TRUE(pagina.contains("a&lt;b")) << qPrintable(pagina);
    EXPECT_FALSE(pagina.contains("a<b")) << qPrintable(pagina);
    // Emptied so that a call to the callback in silent mode would show; the error is then only in
    // the return value.
    pagina.clear();
    EXPECT_TRUE(informes->ValidarInforme(d, sentencia, "Silenciosa", mostrar).startsWith("Error"));
    EXPECT_TRUE(pagina.isEmpty());
}

// The runner's values: a list variable's values each bound, a repeat bound twice, the default
// out of the statement, a value that looks like SQL kept a value.
TEST_P(Informes, ValoresEnlazadosNuncaEnElTexto)
{
    const QString sentencia = "SELECT FILTRO.Descripcion FROM FILTRO WHERE FILTRO.NombreTabla = 'Prueba' AND "
                              "FILTRO.Descripcion IN ( :*Lista ) ORDER BY FILTRO.Descripcion";
    // "A, B,,C" is split like a list of constants, trimmed and without the empty piece, and gets
    // one "?" for each value left.
    const auto enlazada = informes->Enlazar(sentencia, {{"Lista", "A, B,,C"}});
    EXPECT_EQ(enlazada.valores, QVariantList({"A", "B", "C"}));
    EXPECT_TRUE(enlazada.texto.contains("IN ( ?, ?, ? )")) << qPrintable(enlazada.texto);
    EXPECT_EQ(Columna(informes->Ejecutar(sentencia, {{"Lista", "A, B,,C"}})), QStringList({"A", "B", "C"}));
    // A list without values still binds one empty text: "IN ( )" would not be valid SQL, and the
    // empty text matches none of the rows.
    EXPECT_EQ(informes->Enlazar(sentencia, {}).valores, QVariantList({""}));
    EXPECT_TRUE(Columna(informes->Ejecutar(sentencia, {})).isEmpty());
    // Bound as a value, the text finds the one row with that description; pasted into the
    // statement, its OR 1=1 would have brought them all.
    EXPECT_EQ(Columna(informes->Ejecutar(sentencia, {{"Lista", "x') OR 1=1 --"}})), QStringList({"x') OR 1=1 --"}));

    // Desde is compared with itself, so the condition holds only if both places receive the same
    // date.
    const QString fechas = "SELECT FILTRO.Descripcion FROM FILTRO WHERE :&Desde(DiaActual) <= :&Desde "
                           "AND FILTRO.Descripcion = :$Nombre";
    const auto dos = informes->Enlazar(fechas, {{"Desde", "2/1/1890"}, {"Nombre", "B"}});
    EXPECT_FALSE(dos.texto.contains("DiaActual"));
    // Two for Desde and one for Nombre, in the order of the "?" marks; the ASSERT protects the
    // indexes below.
    ASSERT_EQ(dos.valores.size(), 3);
    EXPECT_EQ(dos.valores[0], dos.valores[1]);
    // The day comes first: "2/1/1890" is 2 January, not 1 February.
    EXPECT_EQ(dos.valores[0].toDateTime().date(), QDate(1890, 1, 2));
    EXPECT_EQ(Columna(informes->Ejecutar(fechas, {{"Desde", "2/1/1890"}, {"Nombre", "B"}})), QStringList({"B"}));
}

TEST_P(Informes, NombreEnElIdiomaDeLaInterfaz)
{
    Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES ('GeneradorInformes', 'Ventas', 'SELECT 1')");
    QString sentencia, instrucciones;
    // The name selects the row, and the two variables receive its statement and its instructions.
    EXPECT_TRUE(informes->LeerInforme("Ventas", sentencia, instrucciones));
    EXPECT_EQ(sentencia, "SELECT 1");
    // The quotes are part of the name looked up, so no report is found; joined into the text, the
    // condition would have been true for every row.
    EXPECT_FALSE(informes->LeerInforme("x' OR '1'='1", sentencia, instrucciones));
    EXPECT_EQ(informes->GetClaveInforme("Ventas", ""), "Ventas");
}

} // namespace

// The cases of Informes are created here for the engines; the plain TEST cases above need no
// instantiation and run once.
INSTANTIATE_FOR_ENGINES(Informes);

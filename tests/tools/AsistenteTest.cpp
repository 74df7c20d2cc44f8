// The assistant's text work without a window: generated statements laid out, cleaned, encoded
// into their marker and drawn as the "Mostrar SQL" button; the conversation's exchanges, their
// deletion and the data sets questions name.
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/EjecutorSentenciasIA.h"
#include "tools/assistant/MarkdownIA.h"
#include "tools/assistant/PaginaIA.h"
#include "tools/assistant/SentenciasIA.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// FormatSql starts each clause on its own line with CRLF and upper-cases the words it breaks on,
// while the leading select keeps the case it was typed in. ON, AND and OR go on lines indented by
// two spaces. Existing whitespace and <ins> tags are cleaned out first, so the layout does not
// depend on how the input was spaced.
TEST(SentenciasAsistente, FormatSqlYCleanSql)
{
    struct Caso
    {
        const char* sentencia;
        // LEFT JOIN, INNER JOIN and FULL JOIN must be matched whole, or the qualifier would stay
        // behind on the previous line. The last row guards word boundaries: "brand" ends in "and"
        // and "orders" begins with "or", yet neither is split.
        const char* formateada;
    } const casos[] = {
        {"select a from t inner join u on t.x = u.x", "select a\r\nFROM t\r\nINNER JOIN u\r\n  ON t.x = u.x"},
        {"SELECT a, b FROM t WHERE a = 1 and b = 2 or c = 3 GROUP  BY a HAVING count(*) > 1 ORDER BY a",
         "SELECT a, b\r\nFROM t\r\nWHERE a = 1\r\n  AND b = 2\r\n  OR c = 3\r\nGROUP BY a\r\nHAVING count(*) > 1\r\nORDER BY a"},
        {"select * from t left join u on 1=1 join v on 2=2 full join w on 3=3",
         "select *\r\nFROM t\r\nLEFT JOIN u\r\n  ON 1=1\r\nJOIN v\r\n  ON 2=2\r\nFULL JOIN w\r\n  ON 3=3"},
        {"  <ins>select</ins>\r\n\t a  from <INS class=\"x\">t</INS> ", "select a\r\nFROM t"},
        {"select brand, orders from t", "select brand, orders\r\nFROM t"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatSql(QString::fromUtf8(c.sentencia)), QString::fromUtf8(c.formateada)) << c.sentencia;
    // CleanSql drops the tags, reduces each run of whitespace to one space and trims the ends,
    // adding no line breaks of its own.
    EXPECT_EQ(CleanSql("<ins>SELECT</ins>\r\n  1 \t"), "SELECT 1");
    EXPECT_EQ(HtmlEscape("a & <b> \"c\" 'd'"), "a &amp; &lt;b&gt; &quot;c&quot; &#39;d&#39;");
}

TEST(SentenciasAsistente, CodificacionDeLaMarca)
{
    // The statement mixes the characters that structure a marker, "|" and "]", with a non-ASCII
    // letter and the punctuation that is to stay literal.
    const QString sentencia = QString::fromUtf8("SELECT a|b, 'x' FROM [t] WHERE n = 'Peña' AND c <> 5*2 (ok)! $@_-.");
    // As Python's urllib.parse.quote_plus with the safe set "!$'()*-.@_".
    const QString codificada = CodificarURL(sentencia);
    EXPECT_EQ(codificada, "SELECT+a%7Cb%2C+'x'+FROM+%5Bt%5D+WHERE+n+%3D+'Pe%C3%B1a'+AND+c+%3C%3E+5*2+(ok)!+$@_-.");
    // A marker separates its fields with "|" and ends at "]]", so either character left raw in the
    // statement could cut it short.
    EXPECT_FALSE(codificada.contains('|'));
    EXPECT_FALSE(codificada.contains(']'));
    // A space is written as "+", so a real plus has to become %2B to remain distinguishable.
    EXPECT_EQ(CodificarURL("a~b+c"), "a%7Eb%2Bc");
    EXPECT_EQ(DecodificarURL(codificada), sentencia);
    // Decoding must turn "+" into spaces before it resolves the percent codes. The text travels as
    // "a%2Bb+c"; in the opposite order the restored plus would also become a space, giving "a b
    // c".
    EXPECT_EQ(DecodificarURL(CodificarURL("a+b c")), "a+b c");
    EXPECT_EQ(MarcaSentencia("select 1", 42), "[[SQLTOGGLE|ai-sql-42|select+1]]");
    // Only the marker's name changes to the block form; the id and the encoded statement are
    // carried over untouched.
    EXPECT_EQ(MarcaSentenciaSola("[[SQLTOGGLE|ai-sql-42|x]]"), "[[SQLTOGGLEBLOCK|ai-sql-42|x]]");
}

TEST(SentenciasAsistente, RenderSqlToggles)
{
    // The button's data-target and the <pre> id are the same text, taken from the marker's second
    // field. The statement is decoded, laid out by FormatSql and then escaped, so its "<b>" is
    // shown as text.
    const QString html =
        "<button type=\"button\" class=\"ai-sql-toggle\" data-target=\"ai-sql-7\" style=\"display:inline-block; "
        "margin-left:8px; vertical-align:middle;\" onclick=\"window.TelvanERPGeneciagScripts.toggleSql(this);\">"
        "Mostrar SQL</button><div style=\"display:none; width:100%; box-sizing:border-box; clear:both; "
        "padding-top:1em;\"><pre id=\"ai-sql-7\" style=\"display:none; width:100%; box-sizing:border-box; "
        "margin:0; white-space:pre-wrap; font-family:Consolas, monospace; background:#f7f7f7; border:1px solid "
        "#ddd; padding:10px; border-radius:6px;\">select a\r\nFROM t\r\nWHERE n = &#39;&lt;b&gt;&#39;</pre></div>";
    const QString marca = MarcaSentencia("select a from t where n = '<b>'", 7);
    struct Caso
    {
        // A paragraph holding nothing but a marker is replaced along with its <p> tags, in both
        // marker forms. The lower-cased marker gives the same button, so the name and hex digits
        // such as %3c match in either case. A marker without its closing "]]" is left as it was.
        QString entrada, salida;
    } const casos[] = {
        {marca, html},
        {"<p>" + marca + "</p>", html},
        {"<p>" + MarcaSentenciaSola(marca) + "</p>", html},
        {"antes <b>x</b> " + marca.toLower() + " y", "antes <b>x</b> " + html + " y"},
        {"<p>[[SQLTOGGLE|sin-cierre</p>", "<p>[[SQLTOGGLE|sin-cierre</p>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RenderSqlToggles(c.entrada), c.salida) << qPrintable(c.entrada);
    // Two markers, each its own button.
    EXPECT_EQ(RenderSqlToggles(marca + marca), html + html);
}

TEST(ConversacionAsistente, IntercambiosYBorrado)
{
    // An existing CRLF counts as one break and is not doubled, while a lone CR or LF is expanded
    // to CRLF.
    EXPECT_EQ(NormalizeLineBreaks("a\r\nb\rc\nd"), "a\r\nb\r\nc\r\nd");
    const QString c1 = CabeceraPregunta(1, "¿Ventas?");
    EXPECT_EQ(c1, "### <div class=\"ai-question\" data-question-id=\"question-1\">¿Ventas?</div>");
    // Even the first exchange gets the separator, so every exchange begins with the same "---"
    // line.
    QString conversacion = AnadirIntercambio({}, c1, "Muchas\nventas");
    EXPECT_EQ(conversacion, "\r\n\r\n---\r\n" + c1 + "\r\n\r\nMuchas\r\nventas");
    const QString c2 = CabeceraPregunta(2, "¿Y compras?");
    const QString conDos = AnadirIntercambio(conversacion, c2, "Pocas");
    // The cut starts at the exchange's "---" line, so the blank line written before it remains as
    // a trailing "\r\n\r\n".
    EXPECT_EQ(DeleteQuestion(conDos, "question-2"), conversacion + "\r\n\r\n");
    EXPECT_EQ(DeleteQuestion(conDos, "question-9"), conDos);
    // The first exchange goes up to the second heading's element.
    EXPECT_FALSE(DeleteQuestion(conDos, "question-1").contains("Muchas"));
    EXPECT_TRUE(DeleteQuestion(conDos, "question-1").contains("Pocas"));

    // With a data set label the marker stays inline after the bold text; without one it is
    // switched to the block form and set apart by a blank line.
    EXPECT_EQ(BloqueRespuesta("R", "Id dataset: @1", "[[SQLTOGGLE|i|s]]"), "R\r\n\r\n<b>Id dataset: @1</b> [[SQLTOGGLE|i|s]]");
    EXPECT_EQ(BloqueRespuesta("R", {}, "[[SQLTOGGLE|i|s]]"), "R\r\n\r\n[[SQLTOGGLEBLOCK|i|s]]");
    EXPECT_EQ(BloqueRespuesta("R", {}, {}), "R");

    // A reference such as @1 changes the origin to DataSets. An "@" with no number after it names
    // no data set, and the given origin is returned.
    EXPECT_EQ(OrigenPregunta("Origen:General", "Ventas de @1 por mes"), "Origen:DataSets");
    EXPECT_EQ(OrigenPregunta("Origen:GetTransactSQL", "pedidos@ de hoy"), "Origen:GetTransactSQL");
}

TEST(ConversacionAsistente, ConjuntosDeDatos)
{
    // Ids follow the order of storing, from @1. Ten are stored so that ordering as text shows:
    // "@10" comes before "@2".
    TConjuntosDatosIA conjuntos;
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(conjuntos.StoreDataSet(QString("  Pregunta %1 ").arg(i), QString("a\r\n%1").arg(i)),
                  "@" + QString::number(i));
    EXPECT_EQ(conjuntos.Lista()[0].Description, "Pregunta 1");
    // Each id once, ordered as texts; an id not kept is skipped.
    EXPECT_EQ(conjuntos.ResolveDataSets("compara @2, @10, @2 y @11"),
              "@10 | Pregunta 10\r\na\r\n10\r\n\r\n@2 | Pregunta 2\r\na\r\n2");
    EXPECT_EQ(conjuntos.ResolveDataSets("@99"), "");
    // Emptying the store also restarts the numbering, so the next data set is @1 again.
    conjuntos.Vaciar();
    EXPECT_EQ(conjuntos.StoreDataSet("x", "y"), "@1");
}

TEST(ConversacionAsistente, TextoDelResultado)
{
    TSqlResult r;
    r.columns = {TSqlColumn{"Nombre"}, TSqlColumn{"Importe"}};
    // A field is quoted when it holds the "|" separator or a line break, and its inner quotes are
    // then doubled; quotes alone do not cause quoting. A null becomes an empty field, and 1.5 is
    // written with a decimal comma.
    r.rows = {{QString("A|B"), 1.5}, {QString("dos\r\nlíneas \"x\""), QVariant()}, {QString("normal \"y\""), 2}};
    EXPECT_EQ(TextoDataSet(r),
              "Nombre|Importe\r\n\"A|B\"|1,5\r\n\"dos\r\nlíneas \"\"x\"\"\"|\r\nnormal \"y\"|2");
    // Without rows the text is empty, headings included, although the columns are still set.
    r.rows.clear();
    EXPECT_EQ(TextoDataSet(r), "");

    const TLimitesLectura porDefecto = LimitesAsistente({});
    EXPECT_EQ(porDefecto.filas, 200);
    EXPECT_EQ(porDefecto.bytes, 65536);
    EXPECT_EQ(porDefecto.milisegundos, 30000);
    // Settings come one per line and fall back separately: "abc" is no number, so bytes keeps its
    // default while the others apply. Seconds become milliseconds, 5 giving 5000.
    const TLimitesLectura otros = LimitesAsistente("MaximoFilasDatosIA=50\r\nMaximoBytesDatosIA=abc\r\nSegundosSentenciaIA=5");
    EXPECT_EQ(otros.filas, 50);
    EXPECT_EQ(otros.bytes, 65536);
    EXPECT_EQ(otros.milisegundos, 5000);
}

} // namespace

namespace
{

TEST(PaginaAsistente, PlantillaYCosteDeTokens)
{
    const QString plantilla = "<html style=\"font-family:{{MAIN_FONT}}\">{{WARNING_HTML}}<h2>T</h2>{{BODY_HTML}}</html>";
    // The font is filled in after the body, so a placeholder inside the body is replaced too.
    // Every h2, from template or body, is lowered to h3.
    EXPECT_EQ(ApplyHtmlTemplate(plantilla, "<h2>x</h2>{{MAIN_FONT}}", true, "Noto Sans"),
              "<html style=\"font-family:Noto Sans\">" + AvisoRespuestasIA() + "<h3>T</h3><h3>x</h3>Noto Sans</html>");
    EXPECT_EQ(ApplyHtmlTemplate(plantilla, "c", false, "F"), "<html style=\"font-family:F\"><h3>T</h3>c</html>");

    // Each entry holds a conversation number, the question and two token counts; the last argument
    // is how many conversations to list. The overall row adds the first count across entries, 10 +
    // 1 = 11, and a question's row ends with its own sum, 10 + 5 = 15.
    const QString cuerpo = CuerpoCosteTokens({{1, "¿<b>Uno</b>?\ny dos", 10, 5}, {1, "Otra", 1, 2}}, 2);
    EXPECT_TRUE(cuerpo.contains("<td><b>Todas las conversaciones</b></td><td style=\"text-align:right; font-weight:bold; "
                                "color:#c62828\">11</td>"));
    // The question is escaped before its line break becomes <br>; the other way round, the <br>
    // would be escaped as well.
    EXPECT_TRUE(cuerpo.contains("<td>¿&lt;b&gt;Uno&lt;/b&gt;?<br>y dos</td><td style=\"text-align:right\">10</td>"
                                "<td style=\"text-align:right\">5</td><td style=\"text-align:right\">15</td>"));
    // The second conversation, without questions, is listed with zero totals.
    const QString segunda = cuerpo.mid(cuerpo.indexOf("<h3>Conversación N.2</h3>"));
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_TRUE(segunda.contains("<td><b>Total</b></td><td style=\"text-align:right; font-weight:bold\">0</td>"));
    EXPECT_FALSE(segunda.contains("Otra"));
}

} // namespace

namespace
{

TEST(PaginaAsistente, MarkdownDeLaConversacion)
{
    QString conversacion = AnadirIntercambio({}, CabeceraPregunta(1, "<script>alert(1)</script> & *no*"),
                                             "Hola **mundo** <img src=x onerror=alert(1)>");
    // CodificarURL leaves "*" and "_" literal, so this statement puts Markdown's emphasis
    // characters inside the marker itself.
    const QString marca = MarcaSentencia("select count(*) as n_total from t where a_b = '*x*'", 5);
    conversacion = AnadirIntercambio(conversacion, CabeceraPregunta(2, "Dos\r\nlíneas"),
                                     BloqueRespuesta("Cuenta", "Id dataset: @1", marca));
    const QString html = MarkdownToHtml(conversacion);
    // The headings are the conversation's own, the questions shown as text.
    EXPECT_TRUE(html.contains("<h3><div class=\"ai-question\" data-question-id=\"question-1\">&lt;script&gt;alert(1)"
                              "&lt;/script&gt; &amp; *no*</div></h3>"))
        << qPrintable(html);
    EXPECT_TRUE(html.contains("<div class=\"ai-question\" data-question-id=\"question-2\">Dos\r\nlíneas</div>"));
    EXPECT_FALSE(html.contains("<script"));
    // Raw HTML in an answer stays text; Markdown is drawn.
    EXPECT_TRUE(html.contains("<strong>mundo</strong> &lt;img src=x onerror=alert(1)&gt;"));
    EXPECT_FALSE(html.contains("<img"));
    // The marker becomes the button with its whole statement, its "*" and "_" no emphasis.
    EXPECT_TRUE(html.contains("<b>Id dataset: @1</b> <button type=\"button\" class=\"ai-sql-toggle\" data-target=\"ai-sql-5\""));
    EXPECT_TRUE(html.contains("select count(*) as n_total\r\nFROM t\r\nWHERE a_b = &#39;*x*&#39;</pre></div>"));
    // Each exchange opens with a "---" line, hence one rule for each of the two.
    EXPECT_EQ(html.count("<hr>"), 2);
    // A marker alone stands in its own paragraph, which the button replaces.
    const QString sola = MarkdownToHtml(BloqueRespuesta("R", {}, marca));
    EXPECT_TRUE(sola.startsWith("<p>R</p>\n<button type=\"button\"")) << qPrintable(sola);
    EXPECT_FALSE(sola.contains("<p><button"));
}

} // namespace

namespace
{

// The answers drawn as Debian's cmark (safe by default) draws the same Markdown, whitespace and
// the void elements' spelling set aside.
TEST(PaginaAsistente, ComoCmark)
{
    TV_REQUIERE_PROGRAMAS("cmark");
    // The samples hold no real HTML tags, because cmark's safe mode omits raw HTML whereas
    // MarkdownToHtml shows it as text. "<más>" is no tag, since tag names are ASCII, so both
    // escape it.
    const char* const respuestas[] = {
        "# Ventas\n\nLas **ventas** del _mes_ fueron `1.200,50 €` & <más> \"altas\".\n\n---\n",
        "- Norte: 1.200\n- Sur: 980\n\n1. uno\n2. dos\n\n> Nota: [ver](https://example.com/a?b=1&c=2)\n",
        "```sql\nSELECT *\nFROM t WHERE a < 3\n```\n\n```mermaid\ngraph TD; A-->B;\n```\n\nFin  \nde línea\n",
    };
    // Takes its own copy, because replace edits the string in place. simplified also collapses the
    // whitespace inside <pre>.
    const auto normal = [](QString html) {
        html.replace("<hr />", "<hr>").replace("<br />", "<br>");
        return html.simplified();
    };
    TTempFolder carpeta;
    for (const char* r : respuestas) {
        const QString archivo = carpeta.File("respuesta.md");
        // The same file is reused for each sample; opening it with WriteOnly truncates what the
        // previous one left.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r);
        // Closing flushes the buffered text, so cmark reads the complete sample.
        f.close();
        const QString cmark = QString::fromUtf8(EjecutarHerramienta("cmark", {archivo}).Salida);
        EXPECT_EQ(normal(MarkdownToHtml(QString::fromUtf8(r))), normal(cmark)) << r;
    }
}

} // namespace

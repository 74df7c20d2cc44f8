/*
 * Covers the validation report turned into HTML, its way to a viewer, the conversion of HTML back
 * to plain text and several small framework helpers. A report is plain text with CRLF between
 * lines, and a marker at the start of a line makes it an error or a warning. The report tests
 * compare fragments of the generated HTML, while the conversions and replacements run from tables
 * of inputs and expected results.
 */
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/ServiciosFramework.h"

#include <QFile>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{
// These prefixes classify a line. They are recognised at its start and do not appear in the
// finished HTML.
const QString kErr = QStringLiteral("$Error$ - ");
const QString kAvi = QStringLiteral("$Warning$ - ");

TEST(FmtTextoHTML, WrapsInListOrderAndSkipsUnknownItems)
{
    // The first item becomes the innermost tag: bold is applied to the text, then the colour is
    // wrapped around the result.
    EXPECT_EQ(FmtTextoHTML("Negrita,Color=Rojo", "x"), "<font color=\"red\"><b>x</b></font>");
    // A blank after the comma makes the second item unknown.
    EXPECT_EQ(FmtTextoHTML("Negrita, Color=Rojo", "x"), "<b>x</b>");
    EXPECT_EQ(FmtTextoHTML("", "x"), "x");
    EXPECT_EQ(FmtTextoHTML("Color=Morado", "x"), "<font color=\"purple\">x</font>");
}

TEST(InformeValidacion, ShowsEachLineOnceIgnoringCase)
{
    const QString informe = kErr + "Falta el cliente\r\n" + kErr + "FALTA EL CLIENTE\r\n" + kErr +
                            "Falta el cliente";
    const QString html = HtmlInformeValidacion(informe, "Validación");
    // The count is case-sensitive, so it also proves that the spelling of the first occurrence is
    // the one kept.
    EXPECT_EQ(html.count("Falta el cliente"), 1);
    EXPECT_EQ(html.count("FALTA EL CLIENTE"), 0);
}

TEST(InformeValidacion, ColoursIndentAndRemovesMarkers)
{
    const QString html =
        HtmlInformeValidacion(kErr + "Error uno\r\n" + kAvi + "Aviso uno", "T", "Arial");
    EXPECT_TRUE(html.contains("&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"red\">- Error uno</font>"));
    EXPECT_TRUE(
        html.contains("&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"orange\">- Aviso uno</font>"));
    EXPECT_FALSE(html.contains("$Error$"));
    EXPECT_FALSE(html.contains("$Warning$"));
    EXPECT_FALSE(html.contains("\r\n"));
    EXPECT_TRUE(html.startsWith("<div style=\"font-family:Arial; font-size:140%;\">  <center><b>"
                                "<font color=\"blue\">T</font></b></center><hr></div>"));
    // Errors come before warnings.
    EXPECT_LT(html.indexOf("Error uno"), html.indexOf("Aviso uno"));
}

TEST(InformeValidacion, HeadingsOnlyForBlocksPresent)
{
    // A heading depends on its block having at least one line, so a report with warnings alone
    // must not mention errors, and the reverse.
    const QString soloAvisos = HtmlInformeValidacion(kAvi + "a", "T");
    EXPECT_FALSE(soloAvisos.contains("Los siguientes errores"));
    EXPECT_TRUE(soloAvisos.contains("Los siguientes avisos puede que deban tenerse en cuenta"));
    const QString soloErrores = HtmlInformeValidacion(kErr + "e", "T");
    EXPECT_TRUE(soloErrores.contains("<font color=\"red\">Los siguientes errores deben subsanarse "
                                     "antes de continuar con el proceso:</font>"));
    EXPECT_FALSE(soloErrores.contains("Los siguientes avisos"));
    // No font was passed, so the default one appears.
    EXPECT_TRUE(soloErrores.contains("font-family:Segoe UI"));
}

TEST(InformeValidacion, IgnoresOtherLinesAndMisplacedMarkers)
{
    // The first line has no marker and the second has it after other text. Neither counts, and
    // with no lines left the result is empty, without even the title.
    EXPECT_EQ(HtmlInformeValidacion("Texto libre\r\nantes $Error$ - no", "T"), QString());
    EXPECT_EQ(HtmlInformeValidacion("", "T"), QString());
}

TEST(InformeValidacion, EscapesDataButKeepsDecoration)
{
    // The line mixes decoration made by FmtTextoHTML with raw markup. The font and bold tags must
    // survive as tags, while the image, the script and the angle brackets in A<1> must come out as
    // text.
    const QString linea = kErr + "Documento " + FmtTextoHTML("Negrita,Color=Rojo", "A<1>") +
                          " <img src=\"http://x/y.png\"><script>alert(1)</script>";
    const QString html = HtmlInformeValidacion(linea, "<b>Título</b>");
    EXPECT_TRUE(html.contains("<font color=\"red\"><b>A&lt;1&gt;</b></font>"));
    EXPECT_FALSE(html.contains("<img"));
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));
    // The title gets no such exception: even a bold tag in it is shown literally.
    EXPECT_TRUE(html.contains("&lt;b&gt;Título&lt;/b&gt;"));
}

TEST(InformeValidacion, ViewerGetsTitleHtmlAndOptions)
{
    QString titulo, texto, opciones;
    // The viewer is a replaceable callback reached through a shared reference. The lambda captures
    // local variables by reference, so it has to be removed before the test returns.
    VisorDetalleHTML() = [&](const QString& t, const QString& h, const QString& o) {
        titulo = t;
        texto = h;
        opciones = o;
    };
    VerDetalleListaErrores(kErr + "uno", "Comprobación");
    EXPECT_EQ(titulo, "Comprobación");
    EXPECT_TRUE(texto.contains("- uno"));
    EXPECT_EQ(opciones, "Interprete=HTML\r\nFormato=640,480");
    VerDetalleListaErrores("nada", "Comprobación");
    EXPECT_EQ(texto, QString()); // an empty report reaches the viewer empty
    VisorDetalleHTML() = nullptr;
}

// Each step of the conversion, in its order.
struct TCasoHtml {
    // Printed when a case fails, to tell which step broke.
    const char* nombre;
    const char* html;
    const char* texto;
};
// The order of the steps shows in the results. Script and style go together with their content, so
// a tag inside a script string leaves no trace. References are decoded after tags are removed, or
// the <a> obtained from &lt;a&gt; would vanish too. Unknown references such as &bogus; stay as
// they are. Four breaks in a row shrink to two line ends, which is one empty line.
const TCasoHtml kCasosHtml[] = {
    {"br", "a<br>b<BR/>c< br / >d", "a\r\nb\r\nc\r\nd"},
    {"hr", "a<hr>b", "a\r\nb"},
    {"paragraph without break", "<p>uno</p><p class=\"x\">dos</p>", "unodos"},
    {"div, lists, headings", "<div><ul><li>a</li><li>b</li></ul><h2>t</h2></div>", "abt"},
    {"script with content", "a<script type=\"x\">var s='<b>';\r\n</script>b", "ab"},
    {"style with content", "a<STYLE>p{color:red}</style>b", "ab"},
    {"other tags", "<font color=\"red\"><b>rojo</b></font>", "rojo"},
    {"references", "&lt;a&gt; &amp; &#241;&#xF1; &ntilde; &euro; &bogus;",
     "<a> & ññ ñ € &bogus;"},
    {"two nbsp give one blank", "a&nbsp;&nbsp;b", "a b"},
    {"tabs and blanks collapse", "a \t  b", "a b"},
    {"blank line removed", "a\r\n   \r\nb", "a\r\n\r\nb"},
    {"at most one empty line", "a<br><br><br><br>b", "a\r\n\r\nb"},
    {"trimmed", "  \r\n<br>texto<br>\t ", "texto"},
    {"no tags", "sin etiquetas &amp; ya", "sin etiquetas & ya"},
};

TEST(HtmlToText, StepsTable)
{
    for (const TCasoHtml& c : kCasosHtml)
        EXPECT_EQ(HtmlToText(QString::fromUtf8(c.html)), QString::fromUtf8(c.texto)) << c.nombre;
}

TEST(TNavegadorHTML, LoadsNothingButItsOwnPage)
{
    TNavegadorHTML navegador;
    EXPECT_FALSE(navegador.openExternalLinks());
    EXPECT_FALSE(navegador.openLinks());
    // An invalid QVariant means that nothing was loaded. It is expected both for a remote image
    // and for a local file.
    EXPECT_FALSE(navegador.loadResource(QTextDocument::ImageResource,
                                        QUrl("http://example.com/a.png"))
                     .isValid());
    EXPECT_FALSE(
        navegador.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile("/etc/passwd"))
            .isValid());
}

// ---- Small framework services ----

TEST(StringReplaceBoyerMoore, Cases)
{
    struct TCaso {
        const char* fuente;
        const char* buscado;
        const char* nuevo;
        int flags;
        const char* resultado;
    };
    // Without rfReplaceAll the first match alone is replaced, and an empty search text leaves the
    // source unchanged. Matches do not overlap: "aaaa" holds "aa" twice, giving "bb". Case is
    // ignored unless rfExacto is given, so "ABc" matches "abc" in one row and is kept in the
    // other.
    const TCaso casos[] = {
        {"a=b=c", "=", "$IGUAL$", rfReplaceAll, "a$IGUAL$b$IGUAL$c"},
        {"a=b=c", "=", "$IGUAL$", 0, "a$IGUAL$b=c"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"l1\r\nl2\r\n", "\r\n", "$CRLF$", rfReplaceAll, "l1$CRLF$l2$CRLF$"},
        {"aaaa", "aa", "b", rfReplaceAll, "bb"},
        {"ABcabc", "abc", "-", rfReplaceAll, "--"},
        {"ABcabc", "abc", "-", rfReplaceAll | rfExacto, "ABc-"},
        {"abC", "abc", "-", rfReplaceAll, "abC"}, // the last character is matched exactly
        {"nada", "zz", "-", rfReplaceAll, "nada"},
        {"ab", "abc", "-", rfReplaceAll, "ab"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(StringReplaceBoyerMoore(c.fuente, c.buscado, c.nuevo, c.flags), c.resultado)
            << c.fuente << " / " << c.buscado << " / " << c.flags;
}

TEST(ArbolesMarco, DesarrolloCompletoYBusqueda)
{
    QTreeWidget arbol;
    auto* raiz = new QTreeWidgetItem(&arbol, QStringList{"Ventas"});
    auto* hijo = new QTreeWidgetItem(raiz, QStringList{"Facturas"});
    auto* nieto = new QTreeWidgetItem(hijo, QStringList{"Listado"});
    auto* otro = new QTreeWidgetItem(&arbol, QStringList{"Listado"});
    // A root gives its own text; deeper nodes give the texts from the root down, joined by
    // backslashes.
    EXPECT_EQ(DesarrolloCompletoNodo(raiz), "Ventas");
    EXPECT_EQ(DesarrolloCompletoNodo(nieto), "Ventas\\Facturas\\Listado");
    // Two nodes are called "Listado". The one inside the "Ventas" branch is reached before the
    // second root, although it lies deeper. Case matters, so "listado" finds nothing.
    EXPECT_EQ(GetNodoTreeView(&arbol, "Listado"), nieto); // absolute order: depth first
    EXPECT_EQ(GetNodoTreeView(&arbol, "listado"), nullptr);
    Q_UNUSED(otro);
}

TEST(MostrarTextoEnWebBrowser, PrivateUniqueFileReplacedEachCall)
{
    TNavegadorHTML navegador;
    MostrarTextoEnWebBrowser("<p>uno</p>", &navegador);
    // The path of the temporary page is kept as a property of the widget, which is how the next
    // call can find and delete the previous file.
    const QString primero = navegador.property("ArchivoPaginaTemporal").toString();
    ASSERT_FALSE(primero.isEmpty());
    EXPECT_TRUE(navegador.toPlainText().contains("uno"));
    // Neither the group nor other users may read the page.
    EXPECT_EQ(QFile::permissions(primero) & (QFile::ReadOther | QFile::ReadGroup), 0);
    MostrarTextoEnWebBrowser("<p>dos</p>", &navegador);
    const QString segundo = navegador.property("ArchivoPaginaTemporal").toString();
    EXPECT_NE(primero, segundo);
    EXPECT_FALSE(QFile::exists(primero));
    EXPECT_TRUE(navegador.toPlainText().contains("dos"));
    // The last file has no later call to replace it, so the test deletes it.
    QFile::remove(segundo);
}

TEST(RestriccionesCabecera, MemoHeight)
{
    // 300 characters on a portrait page: three lines of H.
    EXPECT_EQ(AltoMemoRestricciones(300, false, 15, 30), 45);
    // With the flag set the same text needs fewer lines and the height falls to 30.
    EXPECT_EQ(AltoMemoRestricciones(300, true, 15, 30), 30);
    EXPECT_EQ(AltoMemoRestricciones(10, false, 15, 30), 30); // one line: the minimum
}
} // namespace

// The report designer's operations without its window: adding without repeats, removing a
// table or a column with what refers to it, titles and directions, the pickers' candidates,
// the coloured statement (escaped), the layout page's widths (percent of the page, the
// rebuild, the automatic fit) and the settings copy's key rewrite. The layout figures were
// worked by hand with decimal arithmetic (halves to even on loading).
#include "core/data/routines/RutinasComunes.h"
#include "tools/query/DisenoInforme.h"

#include <gtest/gtest.h>

namespace
{
namespace IP = InformePersonalizado;

IP::TDefinicion Ejemplo()
{
    IP::TDefinicion d;
    d.Tablas = {"ALBARAN", "CLIENTE"};
    d.Columnas = {"ALBARAN.Numero", "CLIENTE.Nombre AS 'Cliente'", "(ALBARAN.Base + ALBARAN.Iva) AS 'Total'"};
    d.Restricciones = {"ALBARAN.Fecha >= :&Desde", "ALBARAN.Cliente = CLIENTE.Codigo", "ALBARAN.Serie = 'A'"};
    d.Ordenacion = {"CLIENTE.Nombre AS 'Cliente' DESC", "ALBARAN.Numero", "_Expresion AS 'Total'"};
    d.Vinculos = {"ALBARAN.Cliente = CLIENTE.Codigo (No Restrictivo)"};
    d.Grupos = {"CLIENTE.Nombre AS 'Cliente'", "_Expresion AS 'Total'"};
    d.Sumatorios = {"ALBARAN.Numero", "_Expresion AS 'Total'"};
    return d;
}

TEST(DisenoInforme, EliminarTablaYColumnaConSusReferencias)
{
    IP::TDefinicion d = Ejemplo();
    IP::EliminarTabla(d, 1); // CLIENTE
    EXPECT_EQ(d.Tablas, QStringList({"ALBARAN"}));
    EXPECT_EQ(d.Columnas, QStringList({"ALBARAN.Numero", "(ALBARAN.Base + ALBARAN.Iva) AS 'Total'"}));
    // A restriction that names the table after a blank goes too.
    EXPECT_EQ(d.Restricciones, QStringList({"ALBARAN.Fecha >= :&Desde", "ALBARAN.Serie = 'A'"}));
    EXPECT_TRUE(d.Vinculos.isEmpty());
    EXPECT_EQ(d.Ordenacion, QStringList({"ALBARAN.Numero", "_Expresion AS 'Total'"}));
    EXPECT_EQ(d.Grupos, QStringList({"_Expresion AS 'Total'"}));

    d = Ejemplo();
    IP::EliminarColumna(d, 0);
    EXPECT_EQ(d.Ordenacion, QStringList({"CLIENTE.Nombre AS 'Cliente' DESC", "_Expresion AS 'Total'"}));
    EXPECT_EQ(d.Sumatorios, QStringList({"_Expresion AS 'Total'"}));
    // An expression column's "_Expresion" entries stay.
    IP::EliminarColumna(d, 1);
    EXPECT_EQ(d.Columnas, QStringList({"CLIENTE.Nombre AS 'Cliente'"}));
    EXPECT_EQ(d.Sumatorios, QStringList({"_Expresion AS 'Total'"}));
    EXPECT_EQ(d.Grupos, QStringList({"CLIENTE.Nombre AS 'Cliente'", "_Expresion AS 'Total'"}));
}

TEST(DisenoInforme, ListasAgregarMoverQuitar)
{
    QStringList l = {"A.X AS 'T'"};
    EXPECT_EQ(IP::AgregarSinRepetir(l, {"A.X AS 'T'", "A.X", "A.X", ""}), 1);
    EXPECT_EQ(l, QStringList({"A.X AS 'T'", "A.X"})); // the untitled second one
    EXPECT_EQ(IP::MoverElemento(l, 0, -1), 0);
    EXPECT_EQ(IP::MoverElemento(l, 0, 1), 1);
    EXPECT_EQ(l, QStringList({"A.X", "A.X AS 'T'"}));
    EXPECT_EQ(IP::MoverElemento(l, 1, 1), 1);
    EXPECT_EQ(IP::EliminarElemento(l, 0), 0);
    EXPECT_EQ(IP::EliminarElemento(l, 0), -1);
    EXPECT_EQ(IP::CambiarDireccion("A.X"), "A.X DESC");
    EXPECT_EQ(IP::CambiarDireccion("A.X AS 'T' DESC"), "A.X AS 'T'");
}

TEST(DisenoInforme, TitulosDeColumna)
{
    struct Caso {
        QString columna, titulo, esperada;
    };
    const QString abreviado = AbreviarNombre("NumeroAlbaran");
    const Caso casos[] = {
        {"ALBARAN.NumeroAlbaran", "Número", "ALBARAN.NumeroAlbaran AS 'Número'"},
        {"ALBARAN.NumeroAlbaran AS 'N'", "", "ALBARAN.NumeroAlbaran"},
        {"ALBARAN.NumeroAlbaran AS 'N'", "NumeroAlbaran", "ALBARAN.NumeroAlbaran"},
        {"ALBARAN.NumeroAlbaran AS 'N'", abreviado, "ALBARAN.NumeroAlbaran"},
        {"ALBARAN.NumeroAlbaran", "O'Neil", "ALBARAN.NumeroAlbaran AS 'O''Neil'"},
        {"(A.B * 2)", "Doble", "(A.B * 2) AS 'Doble'"},
        {"(A.B * 2) AS 'Doble'", "", "(A.B * 2) AS ''"},
    };
    for (const Caso& c : casos) {
        IP::TDefinicion d;
        d.Columnas = {c.columna};
        EXPECT_EQ(IP::CambiarTituloColumna(d, 0, c.titulo), c.esperada) << qPrintable(c.columna + " / " + c.titulo);
    }
    EXPECT_EQ(IP::NombreCampoColumna("(A.B * 2)"), "Expresion");
    EXPECT_EQ(IP::TituloActualColumna("A.B AS 'Bé'"), "Bé");
    EXPECT_EQ(IP::TituloActualColumna("A.NumeroAlbaran"), abreviado);

    // A descending sort key keeps its direction; groups and sums follow the new title.
    IP::TDefinicion d = Ejemplo();
    IP::CambiarTituloColumna(d, 1, "Nombre del cliente");
    EXPECT_EQ(d.Ordenacion[0], "CLIENTE.Nombre AS 'Nombre del cliente' DESC");
    EXPECT_EQ(d.Grupos[0], "CLIENTE.Nombre AS 'Nombre del cliente'");
}

TEST(DisenoInforme, CandidatosDeLosSelectores)
{
    const IP::TTipoCampo tipo = [](const QString& r) {
        return r == "A.Importe" ? QString("ftFloat") : r == "A.Memo" ? QString("ftMemo") : QString("ftString");
    };
    const QStringList columnas = {"A.Importe AS 'I'", "A.Memo", "A.Codigo", "(A.X + 1) AS 'Mas'"};
    EXPECT_EQ(IP::CandidatosOrdenacion(columnas),
              QStringList({"A.Importe AS 'I'", "A.Memo", "A.Codigo", "_Expresion AS 'Mas'"}));
    EXPECT_EQ(IP::CandidatosGrupos(columnas, tipo), QStringList({"A.Codigo", "_Expresion AS 'Mas'"}));
    EXPECT_EQ(IP::CandidatosSumatorios(columnas, tipo), QStringList({"A.Importe AS 'I'", "_Expresion AS 'Mas'"}));
    EXPECT_TRUE(IP::EsColumnaGrupo("(A.X + 1) AS 'Mas'", {"_Expresion AS 'Mas'"}));
    EXPECT_FALSE(IP::EsColumnaGrupo("A.Codigo", {"A.Codigo AS 'C'"}));
    EXPECT_EQ(IP::TipoCampoDeNombre("ftBCD"), ftBCD);
    EXPECT_FALSE(IP::TipoCampoDeNombre("nada").has_value());
}

TEST(DisenoInforme, SentenciaEnHTMLEscapada)
{
    const QString html = IP::FormatearSentenciaHTML(
        "SELECT A.X AS 'a<b>'\r\nFROM A\r\nWHERE A.Y < :#Tope AND A.Z = 1\r\nORDER BY A.X DESC\r\n", "#C0C0C0", "#000000");
    EXPECT_TRUE(html.startsWith("<body bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1.5\" color=\"#000000\">"));
    EXPECT_TRUE(html.endsWith("</font></body>"));
    EXPECT_FALSE(html.contains("<b>'")) << qPrintable(html);
    EXPECT_TRUE(html.contains("<font color=\"blue\">'a&lt;b&gt;'</font>")) << qPrintable(html);
    EXPECT_TRUE(html.contains("A.Y &lt; :<font color=\"red\">#Tope</font>")) << qPrintable(html);
    EXPECT_TRUE(html.contains("<b>SELECT </b>"));
    EXPECT_TRUE(html.contains("<br><b> FROM </b>A<br><b>WHERE </b>"));
    EXPECT_TRUE(html.contains("<b> AND </b>"));
    EXPECT_TRUE(html.contains("<b>ORDER BY </b>A.X<b> DESC</b>"));
}

TEST(DisenoInforme, AnchosDeColumnaEnLaPagina)
{
    const auto ancho = [](const QString& t) { return int(t.size()) * 6; };
    // 50 % of a portrait page at 3 px/mm: 315 px, and back to 50.
    QList<IP::TColumnaFormato> f =
        IP::CargarFormatoColumnas({"A.X AS 'X'", "A.Y"}, "50|-1|", "FormatoColumnar,", 3, ancho);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].Ancho, 315);
    EXPECT_EQ(f[1].Ancho, -1);
    EXPECT_TRUE(f[0].Formato);
    EXPECT_EQ(IP::GetFormatoColumnas(f, false, 3), "50|-1|");
    // Halves to even: 75 % of 630 px is 472.5 -> 472; 25 % is 157.5 -> 158.
    f = IP::CargarFormatoColumnas({"A.X", "A.Y"}, "75|25|", "", 3, ancho);
    EXPECT_EQ(f[0].Ancho, 472);
    EXPECT_EQ(f[1].Ancho, 158);
    // Landscape: 50 % of 891 px is 445.5 -> 446.
    f = IP::CargarFormatoColumnas({"A.X"}, "50|", "OrientacionApaisada,", 3, ancho);
    EXPECT_EQ(f[0].Ancho, 446);

    // Another count of entries: ignored, every column as wide as its title plus 8, unset.
    f = IP::CargarFormatoColumnas({"A.X AS 'X'", "A.Y AS 'Ye'"}, "50|", "", 3, ancho);
    EXPECT_EQ(f[0].Ancho, 6 + 8);
    EXPECT_EQ(f[1].Ancho, 12 + 8);
    EXPECT_FALSE(f[0].Formato);
    EXPECT_TRUE(IP::GetFormatoColumnas(f, false, 3).isEmpty());

    // Rebuild: a group hidden, a new column by its title, the others keep theirs; a former
    // group back to its title's width.
    f[0].Ancho = 100;
    QList<IP::TColumnaFormato> r =
        IP::ReconstruirFormatoColumnas(f, {"A.X AS 'X'", "A.Y AS 'Ye'", "A.Z AS 'Zeta'"}, {"A.Y AS 'Ye'"}, ancho);
    EXPECT_EQ(r[0].Ancho, 100);
    EXPECT_EQ(r[1].Ancho, -1);
    EXPECT_EQ(r[2].Ancho, 24 + 8);
    EXPECT_TRUE(r[2].Formato);
    r = IP::ReconstruirFormatoColumnas(r, {"A.X AS 'X'", "A.Y AS 'Ye'"}, {}, ancho);
    EXPECT_EQ(r[1].Ancho, 12 + 8);
    EXPECT_TRUE(IP::GetFormatoColumnas({}, false, 3).isEmpty());
}

TEST(DisenoInforme, Autoajuste)
{
    QList<IP::TColumnaFormato> f(3);
    for (auto& c : f)
        c.Ancho = 100;
    ASSERT_TRUE(IP::AjustarColumnas(f, 190, 3));
    EXPECT_EQ(f[0].Ancho, 188);
    EXPECT_EQ(f[1].Ancho, 188);
    EXPECT_EQ(f[2].Ancho, 192);
    // A hidden column counts for nothing; a hidden last column takes no difference.
    QList<IP::TColumnaFormato> g(3);
    g[0].Ancho = 100;
    g[1].Ancho = 100;
    g[2].Ancho = -1;
    ASSERT_TRUE(IP::AjustarColumnas(g, 100, 3));
    EXPECT_EQ(g[0].Ancho, 149); // 300 x 100 / 201, the fraction dropped
    EXPECT_EQ(g[1].Ancho, 149);
    EXPECT_EQ(g[2].Ancho, -1);
    // No positive width: nothing changes.
    const QList<IP::TColumnaFormato> antes = f;
    for (double mm : {0.0, -5.0})
        EXPECT_FALSE(IP::AjustarColumnas(f, mm, 3));
    EXPECT_EQ(f, antes);
}

TEST(DisenoInforme, CambiarClaveDeLaDefinicion)
{
    const QString texto = "ListaTablas=A,\r\nUsuariosAutorizados=ANA,\r\nOpciones=FormatoColumnar,";
    EXPECT_EQ(IP::CambiarClave(texto, "UsuariosAutorizados", "LUIS,"),
              "ListaTablas=A,\r\nUsuariosAutorizados=LUIS,\r\nOpciones=FormatoColumnar,");
    EXPECT_EQ(IP::CambiarClave(texto, "UsuariosAutorizados", ""), "ListaTablas=A,\r\nOpciones=FormatoColumnar,");
    EXPECT_EQ(IP::CambiarClave(texto, "AplicacionesContenedoras", "EDI,"), texto + "\r\nAplicacionesContenedoras=EDI,");
    EXPECT_EQ(IP::CambiarClave("", "X", "1"), "X=1");
    EXPECT_TRUE(IP::LeerInstrucciones(IP::CambiarClave(texto, "UsuariosAutorizados", "")).UsuariosAutorizados.isEmpty());
}
} // namespace

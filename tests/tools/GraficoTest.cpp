// The chart description read into what the chart window draws: settings, series, points and
// the one palette position that runs through the whole chart.
#include "core/data/routines/RutinasComunes.h"
#include "tools/query/DescripcionGrafico.h"

#include <gtest/gtest.h>

namespace
{

using TTipo = TSerieGrafico::TTipo;

// Expected colours go through the same conversion as the reader, so the tests compare names and do
// not depend on the numbers behind them.
int Color(const char* Nombre) { return TextoAColor(QString::fromUtf8(Nombre)); }

TEST(DescripcionGrafico, TartaConAjustes)
{
    // A point is index:value:label:colour, closed by "/". "1:120,5:Norte:" is 120.5 with a decimal
    // comma, and its empty colour takes the next of the palette.
    const TGrafico g = LeerDescripcionGrafico("Titulo=Ventas;Medidas=450x300;PanelControl=SI;StatusBar=SI;Leyenda=SI;",
                                              "Titulo=Importe;Tipo=Tarta;Color=;IncluirEnLeyenda=SI;"
                                              "Valores=1:120,5:Norte:/2:80:Sur:/");
    EXPECT_EQ(g.Ajustes.Titulo, "Ventas");
    EXPECT_EQ(g.Ajustes.Ancho, 450);
    EXPECT_EQ(g.Ajustes.Alto, 300);
    EXPECT_TRUE(g.Ajustes.Leyenda);
    // Marcas is not in the text and stays off, whereas Degradado, missing too, is on: the defaults
    // differ by setting.
    EXPECT_FALSE(g.Ajustes.Marcas);
    EXPECT_TRUE(g.Ajustes.PanelControl);
    EXPECT_TRUE(g.Ajustes.StatusBar);
    EXPECT_TRUE(g.Ajustes.Degradado);
    ASSERT_EQ(g.Series.size(), 1);
    const TSerieGrafico& s = g.Series[0];
    EXPECT_EQ(s.Tipo, TTipo::Tarta);
    EXPECT_EQ(s.Titulo, "Importe");
    EXPECT_TRUE(s.EnLeyenda);
    ASSERT_EQ(s.Puntos.size(), 2);
    EXPECT_DOUBLE_EQ(s.Puntos[0].Valor, 120.5);
    EXPECT_EQ(s.Puntos[0].Etiqueta, "Norte");
    EXPECT_EQ(s.Puntos[0].Color, Color("Rojo"));
    EXPECT_EQ(s.Puntos[1].Indice, 2);
    EXPECT_EQ(s.Puntos[1].Color, Color("Azul"));
}

TEST(DescripcionGrafico, Ajustes)
{
    // Each half of Medidas falls back alone: "abcx300" keeps the 300 and takes the default width
    // 200, "450x" keeps the 450 and takes the height 100. A background of "Ninguno" turns
    // Degradado off; a named colour leaves it on.
    struct Caso
    {
        const char* parametros;
        int ancho, alto;
        bool panel, estado, degradado;
    } const casos[] = {
        {"Medidas=abcx300", 200, 300, true, true, true},
        {"Medidas=450x", 450, 100, true, true, true},
        {"", 200, 100, true, true, true},
        {"PanelControl=NO;StatusBar=NO;ColorFondo=Ninguno;Vista3D=NO", 200, 100, false, false, false},
        {"ColorFondo=Rojo;Marcas=SI", 200, 100, true, true, true},
    };
    for (const Caso& c : casos) {
        const TAjustesGrafico a = LeerDescripcionGrafico(c.parametros, {}).Ajustes;
        EXPECT_EQ(a.Ancho, c.ancho) << c.parametros;
        EXPECT_EQ(a.Alto, c.alto) << c.parametros;
        EXPECT_EQ(a.PanelControl, c.panel) << c.parametros;
        EXPECT_EQ(a.StatusBar, c.estado) << c.parametros;
        EXPECT_EQ(a.Degradado, c.degradado) << c.parametros;
    }
    EXPECT_TRUE(LeerDescripcionGrafico("ColorFondo=Rojo;Marcas=SI", {}).Ajustes.Marcas);
}

TEST(DescripcionGrafico, PaletaPorTodoElGrafico)
{
    // Twenty points without a colour, more than the palette has left, to reach its end.
    QString puntos;
    for (int i = 1; i <= 20; ++i)
        puntos += QString::number(i) + ":" + QString::number(i) + ":P" + QString::number(i) + "/";
    const TGrafico g = LeerDescripcionGrafico({}, "Tipo=Barras;Color=Verde;Valores=1:5:A/2:6:B/\r\n"
                                                  "Tipo=Barras;Color=;Valores=1:1:x/2:2:y:Amarillo/3:3:z/\r\n"
                                                  "Tipo=Lineas;Valores=" + puntos);
    ASSERT_EQ(g.Series.size(), 3);
    for (const TPuntoGrafico& p : g.Series[0].Puntos)
        EXPECT_EQ(p.Color, Color("Verde"));
    // The green series takes nothing of the palette; the point with its own colour neither.
    EXPECT_EQ(g.Series[1].Puntos[0].Color, Color("Rojo"));
    EXPECT_EQ(g.Series[1].Puntos[1].Color, Color("Amarillo"));
    EXPECT_EQ(g.Series[1].Puntos[2].Color, Color("Azul"));
    // After its last entry, number 17, the palette stays there and does not start again: point 15
    // takes entry 17, and points 16 to 19 repeat it.
    const QVector<TPuntoGrafico>& l = g.Series[2].Puntos;
    ASSERT_EQ(l.size(), 20);
    // Two palette colours used before: the 16th point here is the chart's 18th.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(l[i].Color, Color(qPrintable(PaletaGrafico().at(qMin(i + 2, 17))))) << i;
    EXPECT_EQ(l[19].Color, Color("Blanco"));
    // Black is let through because its value may be 0; a 0 under another name would draw that
    // colour as black.
    for (const QString& nombre : PaletaGrafico())
        EXPECT_TRUE(nombre == "Negro" || TextoAColor(nombre) != 0) << qPrintable(nombre);
}

TEST(DescripcionGrafico, PuntosYSeriesRaras)
{
    QString once;
    for (int i = 0; i < 11; ++i)
        once += "Tipo=Barras;Color=Rojo;Valores=1:" + QString::number(i) + ":B/\r\n";
    // In the first series "x" is no index and "dos" no value, so those points are dropped, and the
    // empty point between two slashes ends the list: "6:1" is never read. Points 3 and 5 are left.
    const TGrafico g = LeerDescripcionGrafico(
        {}, "Tipo=BarrasH;Color=Azul;Valores=3:250:Zona 3/x:1:mala/4:dos:mala/5:7,5:Cinco/"
            "/6:1:tras el fin/\r\n"
            "Tipo=Quesito;Color=Rojo;Titulo=Nadie;Valores=1:1:a/\r\n"
            "Tipo=Puntos;Estilo=Triangulo Invertido;Valores=1:1:a/\r\n" + once);
    // One horizontal bar series, one of points and eleven of bars make 13.
    ASSERT_EQ(g.Series.size(), 13); // the unknown type gives none; eleven bar series all there
    const TSerieGrafico& h = g.Series[0];
    EXPECT_EQ(h.Tipo, TTipo::BarrasH);
    ASSERT_EQ(h.Puntos.size(), 2);
    // The index is the one written in the text, not the position in the list.
    EXPECT_EQ(h.Puntos[0].Indice, 3);
    EXPECT_DOUBLE_EQ(h.Puntos[0].Valor, 250);
    EXPECT_EQ(h.Puntos[0].Etiqueta, "Zona 3");
    EXPECT_DOUBLE_EQ(h.Puntos[1].Valor, 7.5);
    EXPECT_EQ(g.Series[1].Tipo, TTipo::Puntos);
    EXPECT_TRUE(g.Series[1].TrianguloInvertido);
    EXPECT_EQ(g.Series[1].Puntos[0].Color, Color("Rojo")); // the unknown line took no palette colour
    // The last of the eleven, built with i = 10, which shows that the series keep the order of the
    // text.
    EXPECT_DOUBLE_EQ(g.Series[12].Puntos[0].Valor, 10);
}

} // namespace

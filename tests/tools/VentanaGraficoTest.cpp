// The chart window through its real widgets under offscreen: the window and chart as the
// description sets them, the toggles, the series drawn in their colours, print to a PDF.
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/report/RenderizadorPagina.h"
#include "platform/ui/Controles.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include "tools/query/windows/TfGENEGRAF.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QFile>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QScatterSeries>
#include <QStackedBarSeries>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// One series as the window receives it: fields parted by semicolons, and in Valores one point per
// slash with its index, value and label parted by colons. The decimal sign is a comma, so "120,5"
// is 120.5 and the two slices add up to 200.5.
const char* const kTarta = "Titulo=Importe;Tipo=Tarta;Color=;IncluirEnLeyenda=SI;Valores=1:120,5:Norte:/2:80:Sur:/";

// Both strings are in place before show(), and the tests read size, captions and series straight
// after this returns, without a turn of the event loop. The caller owns the window, so pointers
// taken from it die with the returned unique_ptr.
std::unique_ptr<TfGENEGRAF> Grafico(const QString& Parametros, const QString& Datos)
{
    auto w = std::make_unique<TfGENEGRAF>();
    w->ParametrosGrafico = Parametros;
    w->DatosGrafico = Datos;
    w->show();
    return w;
}

// Colour names go through the program's own conversion, so a test compares with what the name
// means there and not with RGB numbers copied here.
QColor ColorQtDe(const char* Nombre) { return ColorQt(TextoAColor(QString::fromUtf8(Nombre))); }

TEST(VentanaGrafico, TartaConLeyendaYMarcas)
{
    auto w = Grafico("Titulo=Ventas;Medidas=450x300;PanelControl=SI;StatusBar=SI;Leyenda=SI;", kTarta);
    // The measures in the description are unscaled; expecting ScaleValue of them keeps the check
    // true at any screen scale.
    EXPECT_EQ(w->size(), QSize(ScaleValue(450), ScaleValue(300)));
    EXPECT_EQ(w->Caption(), "Ventas");
    EXPECT_EQ(w->lbTitulo->Caption(), "Ventas");
    EXPECT_TRUE(w->lbTitulo->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(w->PanelBotones->isVisible());
    EXPECT_TRUE(w->StatusBar1->isVisible());
    ASSERT_EQ(w->Series.size(), 1);
    // The cast gives null for any other kind of series, and the ASSERT then stops the test before
    // the pointer is used.
    auto* tarta = qobject_cast<QPieSeries*>(w->Series[0]);
    ASSERT_TRUE(tarta);
    ASSERT_EQ(tarta->count(), 2);
    // The description leaves Color empty, so each slice takes its own colour by position: Rojo
    // first, Azul second.
    EXPECT_EQ(tarta->slices()[0]->color(), ColorQtDe("Rojo"));
    EXPECT_EQ(tarta->slices()[1]->color(), ColorQtDe("Azul"));
    EXPECT_DOUBLE_EQ(tarta->slices()[0]->value(), 120.5);
    // 120.5 of 200.5 is 0.60099, shown as 60,1%. Just the start of the label is compared, so text
    // after the total may change freely.
    EXPECT_TRUE(tarta->slices()[0]->label().startsWith("Norte 60,1% de 200,5")) << qPrintable(tarta->slices()[0]->label());
    EXPECT_TRUE(w->Grafico->legend()->isVisible());
    // Marcas is not in this window's parameters, so the labels start hidden; the click on the
    // labels button further down has to turn them on.
    EXPECT_FALSE(tarta->slices()[0]->isLabelVisible());
    // Both slices drawn in their colours.
    const QImage imagen = w->Vista->grab().toImage();
    // Only exact matches count, which leaves out the smoothed pixels at the edge of a slice. More
    // than 100 of each asks for a filled area and not a few stray pixels.
    int rojos = 0, azules = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            rojos += c == ColorQtDe("Rojo");
            azules += c == ColorQtDe("Azul");
        }
    EXPECT_GT(rojos, 100);
    EXPECT_GT(azules, 100);
    // Each button reverses the state checked above: the labels were off and come on, the legend
    // was on and goes off.
    w->pbEtiqueta2_Marcas->click();
    EXPECT_TRUE(tarta->slices()[0]->isLabelVisible());
    w->pbEtiqueta_Leyenda->click();
    EXPECT_FALSE(w->Grafico->legend()->isVisible());
}

TEST(VentanaGrafico, SinPanelNiEstadoYTiposDeSerie)
{
    auto w = Grafico("Medidas=abcx300;PanelControl=NO;StatusBar=NO;Marcas=SI",
                     "Tipo=Barras;Color=Verde;Titulo=Verdes;Valores=1:5:A/2:6:B/\r\n"
                     "Tipo=Barras;Color=;Valores=1:1:x/\r\n"
                     "Tipo=Quesito;Valores=1:1:a/\r\n"
                     "Tipo=BarrasH;Color=Azul;Valores=3:250:Zona 3/\r\n"
                     "Tipo=Puntos;Estilo=Triangulo Invertido;Valores=1:1:a/2:3:b/\r\n"
                     "Tipo=Lineas;Color=Rojo;Valores=1:1:a/2:2:b/");
    // "abc" is not a number, so the width falls back to 200, while the 300 after the "x" is still
    // read on its own.
    EXPECT_EQ(w->size(), QSize(ScaleValue(200), ScaleValue(300)));
    EXPECT_FALSE(w->PanelBotones->isVisible());
    EXPECT_FALSE(w->StatusBar1->isVisible());
    // Six lines go in and five series come out, so from the third line on the indices move down by
    // one: BarrasH is series 2, Puntos 3 and Lineas 4.
    ASSERT_EQ(w->Series.size(), 5); // the unknown type draws nothing
    auto* verdes = qobject_cast<QStackedBarSeries*>(w->Series[0]);
    ASSERT_TRUE(verdes);
    // Both points in the one green set, each at its index.
    ASSERT_EQ(verdes->count(), 1);
    QBarSet* verde = verdes->barSets()[0];
    EXPECT_EQ(verde->color(), ColorQtDe("Verde"));
    // QBarSet::at gives 0 for an index outside the set, so a misplaced value shows here as a wrong
    // number and not as a crash.
    EXPECT_DOUBLE_EQ(verde->at(1), 5);
    EXPECT_DOUBLE_EQ(verde->at(2), 6);
    // Marcas=SI in the parameters has the labels on from the start, with no click on the button.
    EXPECT_TRUE(verdes->isLabelsVisible());
    // This series has an empty Color and takes Rojo, although one with a colour of its own stands
    // before it.
    EXPECT_EQ(qobject_cast<QStackedBarSeries*>(w->Series[1])->barSets()[0]->color(), ColorQtDe("Rojo"));
    auto* h = qobject_cast<QHorizontalStackedBarSeries*>(w->Series[2]);
    ASSERT_TRUE(h);
    // Length 250 at height 3, labelled on the left axis.
    EXPECT_DOUBLE_EQ(h->barSets()[0]->at(3), 250);
    // Asked for this one series, since the vertical bars in the same chart have a vertical axis
    // too. The size is asserted before the first element is read.
    const auto ejes = w->Grafico->axes(Qt::Vertical, h);
    ASSERT_EQ(ejes.size(), 1);
    EXPECT_EQ(w->Grafico->axes(Qt::Vertical, h)[0]->alignment(), Qt::AlignLeft);
    auto* izquierda = qobject_cast<QCategoryAxis*>(ejes[0]);
    ASSERT_TRUE(izquierda);
    EXPECT_EQ(izquierda->categoriesLabels(), QStringList{"Zona 3"});
    // The category ends at 3, the height of its point, which ties the text to that position on the
    // axis.
    EXPECT_DOUBLE_EQ(izquierda->endValue("Zona 3"), 3);
    auto* puntos = qobject_cast<QScatterSeries*>(w->Series[3]);
    ASSERT_TRUE(puntos);
    // Qt leaves lightMarker as a null image unless one is set, so this shows that the inverted
    // triangle is drawn from an image.
    EXPECT_FALSE(puntos->lightMarker().isNull());
    EXPECT_EQ(puntos->count(), 2);
    EXPECT_EQ(qobject_cast<QXYSeries*>(w->Series[4])->color(), ColorQtDe("Rojo"));
}

// The columns of the plot where a colour family shows, as runs [first, last].
QVector<QPair<int, int>> Columnas(const QImage& Imagen, const std::function<bool(const QColor&)>& Es)
{
    // Columns 10, 11, 12, 40 and 41 would give {10,12} and {40,41}. The list is empty when no
    // pixel passes the test.
    QVector<QPair<int, int>> tramos;
    for (int x = 0; x < Imagen.width(); ++x) {
        bool hay = false;
        // The scan of a column ends at its first matching pixel; one is enough to count the
        // column.
        for (int y = 0; y < Imagen.height() && !hay; ++y)
            hay = Es(Imagen.pixelColor(x, y));
        if (!hay)
            continue;
        // Only a column right after the last one lengthens the run. A gap of a single column
        // starts a new run, so two bars of one colour stay apart as long as one column lies
        // between them.
        if (!tramos.isEmpty() && tramos.last().second == x - 1)
            tramos.last().second = x;
        else
            tramos.append({x, x});
    }
    return tramos;
}

TEST(VentanaGrafico, BarrasDeVariasSeriesUnaJuntoAOtra)
{
    // The bars are found by colour below, so a background strong in red or green would be counted
    // along with them.
    auto w = Grafico("Medidas=600x400;ColorFondo=Ninguno;PanelControl=NO;StatusBar=NO",
                     "Tipo=Barras;Color=Rojo;Valores=1:5:Enero/2:7:Febrero/\r\n"
                     "Tipo=Barras;Color=Verde;Valores=1:6:Enero/2:4:Febrero/");
    ASSERT_EQ(w->Series.size(), 2);
    // Lets layout work still queued finish before positions are mapped and the picture is taken.
    QCoreApplication::processEvents();
    // One position axis for both series.
    EXPECT_EQ(w->Grafico->axes(Qt::Horizontal, w->Series[0]), w->Grafico->axes(Qt::Horizontal, w->Series[1]));
    const QImage imagen = w->Vista->grab().toImage();
    // A lead of 60 over both other channels accepts shades of the colour, not just the exact one.
    // The pale wall colour 255, 255, 217 passes neither test, its red and green being equal.
    const auto rojos = Columnas(imagen, [](const QColor& c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; });
    const auto verdes = Columnas(imagen, [](const QColor& c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; });
    ASSERT_EQ(rojos.size(), 2);
    ASSERT_EQ(verdes.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Next to each other about their index, the first series on the left, neither over
        // the other.
        const QPointF centro = w->Vista->mapFromScene(
            w->Grafico->mapToScene(w->Grafico->mapToPosition(QPointF(i + 1, 0), w->Series[0])));
        // The last red column ends before the index's centre and the first green one starts after
        // it; together the two checks rule out any overlap.
        EXPECT_LT(rojos[i].second, centro.x()) << i;
        EXPECT_GT(verdes[i].first, centro.x()) << i;
        EXPECT_GT(rojos[i].second - rojos[i].first, 20) << i;
        // Both bars should be equally wide; 2 pixels are allowed for edges that fall between
        // pixels.
        EXPECT_NEAR(verdes[i].second - verdes[i].first, rojos[i].second - rojos[i].first, 2) << i;
    }
    // The first index stands at the start of the axis.
    auto* posiciones = qobject_cast<QCategoryAxis*>(w->Grafico->axes(Qt::Horizontal, w->Series[0])[0]);
    ASSERT_TRUE(posiciones);
    // The first index is 1, so an axis starting at 0.5 leaves half a position before it and no
    // empty place for an index 0.
    EXPECT_DOUBLE_EQ(posiciones->min(), 0.5);
    // Both series name the two months, yet each label is on the shared axis once.
    EXPECT_EQ(posiciones->categoriesLabels(), QStringList({"Enero", "Febrero"}));
}

TEST(VentanaGrafico, MarcasEnLaFuenteEstandarYParedes)
{
    // Three kinds of series in one chart, because bars, lines and slices each keep their label
    // font in a different place.
    auto w = Grafico("Marcas=SI;ColorFondo=Ninguno", "Tipo=Barras;Valores=1:5:A/\r\nTipo=Lineas;Valores=1:1:a/2:2:b/\r\n" +
                                                          QString(kTarta));
    ASSERT_EQ(w->Series.size(), 3);
    const int puntos = ScaleValue(QApplication::font().pointSize());
    const QFont barras = qobject_cast<QAbstractBarSeries*>(w->Series[0])->barSets()[0]->labelFont();
    EXPECT_EQ(barras.pointSize(), puntos);
    EXPECT_FALSE(barras.bold());
    EXPECT_EQ(qobject_cast<QXYSeries*>(w->Series[1])->pointLabelsFont().pointSize(), puntos);
    EXPECT_EQ(qobject_cast<QPieSeries*>(w->Series[2])->slices()[0]->labelFont().pointSize(), puntos);
    // The wall keeps its pale yellow even with ColorFondo=Ninguno.
    EXPECT_EQ(w->Grafico->plotAreaBackgroundBrush().color(), QColor(255, 255, 217));
}

TEST(VentanaGrafico, ImprimeEnPdf)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    TTempFolder carpeta;
    const QString pdf = carpeta.Path() + "/grafico.pdf";
    // The dialog hook is shared by the whole program. It is kept here and put back after the
    // click, since the lambda refers to the local path and must not outlive this test.
    auto anterior = DialogoImpresion();
    // Takes the place of the print dialog: it sends the printer to a PDF file and answers as if
    // the user had accepted.
    DialogoImpresion() = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    auto w = Grafico("Titulo=Ventas;Medidas=450x300;Leyenda=SI;Marcas=SI", kTarta);
    w->pbImprimir->click();
    DialogoImpresion() = anterior;
    // The "-" makes pdftotext write to its standard output, which is where the text is read from.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Ventas")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Norte")) << qPrintable(texto);
    // An extra check of the file's structure, made only where qpdf is installed; the test does not
    // need it.
    if (QFile::exists("/usr/bin/qpdf"))
        EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
}

} // namespace

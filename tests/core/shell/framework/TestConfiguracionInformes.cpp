/*
 * Checks how report settings rewrite an existing report in place and how a company logo is fitted
 * and shown. The report tests build a small one-band report, apply a parameter set and compare the
 * resulting millimetre values after converting them to whole pixels. The logo tests sample single
 * pixels of the adjusted image. The last one edits the shared start-up configuration, so it copies
 * that beforehand and puts it back at the end.
 */
#include "core/shell/framework/ConfiguracionInformes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/report/Informe.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Pixels per millimetre at 96 dots per inch, an inch being 25.4 mm. Dividing a pixel count by it
// gives the millimetres the report stores.
constexpr double kPx = 96.0 / 25.4;
int Px(double mm)
{
    // Rounding absorbs the floating-point error of going from pixels to millimetres and back, so
    // exact integer comparison is possible.
    return int(std::lround(mm * kPx));
}

// The raw pointers refer to elements held by the band inside informe, so they are valid just as
// long as this object lives.
struct TInformePrueba {
    TInforme informe;
    TEtiquetaInforme* etiqueta = nullptr;
    TEtiquetaInforme* titulo = nullptr;
    TFiguraInforme* figura = nullptr;
    TInformePrueba()
    {
        auto& banda = informe.AgregarBanda(TTipoBanda::Detalle, 10);
        etiqueta = &banda.Agregar<TEtiquetaInforme>(100 / kPx, 0, 50 / kPx, 5, "Texto");
        etiqueta->Fuente.Tamano = 10;
        etiqueta->Fuente.Color = 0xFF0000; // blue (blue in the high byte)
        titulo = &banda.Agregar<TEtiquetaInforme>(0, 0, 50 / kPx, 5, "Titulo");
        titulo->Fuente.Color = clWhite;
        figura = &banda.Agregar<TFiguraInforme>(10 / kPx, 0, 20 / kPx, 1,
                                                TFiguraInforme::TForma::Rectangulo);
        figura->ColorPluma = 0x0000FF; // red
    }
};

TEST(AplicarParametrosQuickReport, ScalesPositionsWidthsAndFonts)
{
    TInformePrueba p;
    TParametrosInformes par;
    par.FCompresionListados = 0.9;
    par.FCompresionTLetraListados = 0.9;
    // With 0.9 the label goes from 100 to 100 * 0.9 + 4 = 94, its width from 50 to 45 and its font
    // from 10 to 9.
    AplicarParametrosQuickReport(p.informe, par);
    EXPECT_EQ(Px(p.etiqueta->X), 94);
    EXPECT_EQ(Px(p.etiqueta->Ancho), 45);
    EXPECT_EQ(p.etiqueta->Fuente.Tamano, 9);
    EXPECT_EQ(Px(p.figura->X), 9); // shapes move without the 4 pixels
}

TEST(AplicarParametrosQuickReport, FactorOneOnlyWithAnotherFont)
{
    TInformePrueba p;
    TParametrosInformes par; // both 1, "Por Defecto": nothing changes
    AplicarParametrosQuickReport(p.informe, par);
    EXPECT_EQ(Px(p.etiqueta->X), 100);
    EXPECT_EQ(p.etiqueta->Fuente.Nombre, "Arial");
    par.TipoLetraListados = "Courier New";
    // The same report is adjusted a second time. Both factors are still 1, so the move from 100 to
    // 104 comes from the changed font name alone.
    AplicarParametrosQuickReport(p.informe, par);
    EXPECT_EQ(Px(p.etiqueta->X), 104);
    EXPECT_EQ(p.etiqueta->Fuente.Nombre, "Courier New");
}

TEST(AplicarParametrosQuickReport, BlackAndWhite)
{
    TInformePrueba p;
    TParametrosInformes par;
    par.TipoCombinacionTramas = "Blanco y Negro";
    par.MargenIzquierdoImpresora = 25;
    AplicarParametrosQuickReport(p.informe, par);
    EXPECT_EQ(p.etiqueta->Fuente.Color, clBlack);
    // White text keeps its colour, while the blue label and the red outline turn black.
    EXPECT_EQ(p.titulo->Fuente.Color, clWhite);
    EXPECT_EQ(p.figura->ColorPluma, clBlack);
    EXPECT_EQ(p.informe.MargenIzquierdo, 25);
}

TEST(AsignarLogoEmpresa, FitsWithoutDistortion)
{
    QImage ancho(200, 100, QImage::Format_RGB32);
    ancho.fill(Qt::black);
    // A 200 x 100 picture for a square target becomes 200 x 200: the longer side is kept and the
    // picture sits in rows 50 to 149, so rows 10 and 190 fall in the white bands.
    const QImage cuadrado = AjustarLogo(ancho, QSize(50, 50));
    ASSERT_EQ(cuadrado.size(), QSize(200, 200));
    EXPECT_EQ(cuadrado.pixelColor(100, 10), QColor(Qt::white)); // white above
    EXPECT_EQ(cuadrado.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_EQ(cuadrado.pixelColor(100, 190), QColor(Qt::white)); // and below
    QImage alto(100, 200, QImage::Format_RGB32);
    alto.fill(Qt::black);
    const QImage centrado = AjustarLogo(alto, QSize(50, 50));
    ASSERT_EQ(centrado.size(), QSize(200, 200));
    EXPECT_EQ(centrado.pixelColor(10, 100), QColor(Qt::white));
    EXPECT_EQ(centrado.pixelColor(100, 100), QColor(Qt::black));
}

TEST(AsignarLogoEmpresa, ScreenImageFollowsSetting)
{
    TTempFolder carpeta;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::white);
    const QString gif = carpeta.File("logo.bmp.gif");
    const QString bmp = carpeta.File("logo.bmp");
    ASSERT_TRUE(logo.save(bmp, "BMP"));
    ASSERT_TRUE(logo.save(gif, "BMP")); // any decodable picture under another extension
    const TConfiguracionInicio anterior = ConfiguracionInicio();
    QLabel imagen;
    // The label is shown first, so that being hidden afterwards can be put down to the "NO"
    // setting.
    imagen.show();
    ConfiguracionInicio().VisualizarLogoEmpresaEnMenu = "NO";
    AsignarLogoEmpresa(&imagen, bmp);
    EXPECT_FALSE(imagen.isVisible());
    ConfiguracionInicio().VisualizarLogoEmpresaEnMenu = "SI";
    AsignarLogoEmpresa(&imagen, bmp);
    EXPECT_TRUE(imagen.isVisible());
    EXPECT_EQ(imagen.pixmap().toImage().pixelColor(1, 1), QColor(Qt::white));
    AsignarLogoEmpresa(&imagen, gif);
    EXPECT_NE(imagen.pixmap().toImage().pixelColor(1, 1), QColor(Qt::white)); // framed
    ConfiguracionInicio() = anterior;
}
} // namespace

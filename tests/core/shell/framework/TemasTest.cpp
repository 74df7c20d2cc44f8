/*
 * Checks how a look is loaded and then applied. Loading picks a section of the theme text, which
 * names a colour set and an icon sheet; colour and icon queries are answered from these. The
 * source may be text in memory, files in the folder "Styles" or the built-in default. The later
 * tests place the background picture and the information image on a main window; those that change
 * the program's own theme put it back through a guard object.
 */
#include "core/shell/framework/Temas.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

// A theme file of two looks: "Nieve" has its own section without an icon sheet, so it falls
// back to the default section for everything.
const QStringList kTemaPrueba = {
    "[THEME_Default]",
    "IconSet=Iconos",
    "SectionColorSet=COLORES_DEFECTO",
    "ThemeFeatures=FontName=DejaVu Sans,PrettyGrid,",
    "ThemeHintText=Tema=Defecto·URL=https://example.com/temas·Autor=Nadie",
    "[THEME_Nieve]",
    "ThemeFeatures=Propias",
    "[THEME_Bosque]",
    "IconSet=IconosBosque",
    "SectionColorSet=COLORES_BOSQUE",
    "ThemeFeatures=Bosque",
    "[COLORES_DEFECTO]",
    "clRed=$000000C0",
    "clNavy=Azul",
    "clBtnFace=$00102030",
    "[COLORES_BOSQUE]",
    "clGreen=$00006000",
    "[BUTTON_ICONS]",
    "pbAceptar=16,0",
    "pbAceptarG=16,16",
    "pbVacio=",
    "pbFuera=-1,-1",
    "pbRaro=a,b",
    "[MENUBUTTONS]",
    "mbVentas=Ventas1,Facturas1,",
    "mbCompras=Compras1",
};

// A sheet of two 16 x 16 cells per row: the cell at (16, 0) is red, the rest blue.
QPixmap HojaPrueba()
{
    QImage hoja(32, 32, QImage::Format_ARGB32);
    hoja.fill(Qt::blue);
    QPainter p(&hoja);
    p.fillRect(16, 0, 16, 16, Qt::red);
    p.end();
    return QPixmap::fromImage(hoja);
}

// Holds a theme already loaded with the look "Bosque"; a test may load another look over it.
class TemaPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two flags are set by hand because this path loads from text, without the
        // configuration from which CargarConfiguracionTema works them out.
        m_tema.EstiloActivo = true;
        m_tema.TemaPlano = false;
        m_tema.CargarDesdeTexto("Bosque", kTemaPrueba, HojaPrueba());
    }
    TTemaAplicacion m_tema;
};

} // namespace

TEST(Temas, OscurecerColorRoundsHalvesToEvenAndClamps)
{
    struct Caso {
        TColor color;
        double grado;
        TColor esperado;
    };
    // Each channel is scaled by (100 - grado) / 100. For 0x102030 at 10 the channels 16, 32 and 48
    // become 14.4, 28.8 and 43.2, rounded to 14, 29 and 43, which is 0x0E1D2B. A negative degree
    // lightens: 100 becomes 110, and 255 at -50 would be 382.5 but stops at 255. A degree of 150
    // stops at 0.
    const Caso casos[] = {
        {0xFFFFFF, 50, 0x808080}, // 127.5 rounds to 128
        {0xFFFFFF, 0, 0xFFFFFF},  {0xFFFFFF, 150, 0x000000}, {0x0000FF, 50, 0x000080},
        {0x102030, 10, 0x0E1D2B}, {0x646464, -10, 0x6E6E6E}, {0xFFFFFF, -50, 0xFFFFFF},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(OscurecerColor(c.color, c.grado), c.esperado)
            << std::hex << c.color << " " << std::dec << c.grado;
}

TEST(Temas, WithTheStyledLookOffColoursComeBackAsGiven)
{
    TTemaAplicacion tema;
    tema.EstiloActivo = false;
    tema.TemaPlano = false;
    // Plain values and system colours alike must come back untouched, so both kinds are listed.
    const TColor colores[] = {0x0000FF, 0x123456, 0xFFFFFF, 0, clBtnFace, clWindowText};
    for (TColor c : colores) {
        EXPECT_EQ(tema.GetBetterColor(c), c);
        EXPECT_EQ(tema.GetStyleSystemColor(c), c);
    }
    EXPECT_EQ(tema.GetStyleFontColor("sfGridItemNormal", 0x445566), 0x445566);
    // Under a plain theme window text is plain black.
    tema.TemaPlano = true;
    EXPECT_EQ(tema.GetBetterColor(clWindowText), 0);
    EXPECT_EQ(tema.GetStyleSystemColor(clWindowText), 0);
}

TEST_F(TemaPrueba, GetBetterColorMapsStandardNamesThroughTheColourSet)
{
    // The Bosque colour set only names clGreen.
    struct Caso {
        TColor color;
        TColor esperado;
    };
    // Values are laid out as blue, green, red, so 0x0000FF is red. A standard colour missing from
    // the set becomes 0, whereas a value with no standard name passes through. Code adding a
    // colour set must therefore name every standard colour it wants to keep visible.
    const Caso casos[] = {
        {0x008000, 0x006000}, // clGreen: the set's value
        {0x0000FF, 0},        // clRed: not in this set
        {0x123456, 0x123456}, // no standard name
        {clBtnShadow, clBtnShadow},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(m_tema.GetBetterColor(c.color), c.esperado) << std::hex << c.color;
    // White and black are treated as the window's background and text, so they follow the look's
    // system colours rather than the colour set.
    EXPECT_EQ(m_tema.GetBetterColor(0xFFFFFF), m_tema.GetStyleSystemColor(clWindow));
    EXPECT_EQ(m_tema.GetBetterColor(0), m_tema.GetStyleSystemColor(clWindowText));
    // The result has to be a real colour, not another system colour still to be resolved.
    EXPECT_FALSE(EsColorSistema(m_tema.GetStyleSystemColor(clWindow)));
}

TEST_F(TemaPrueba, ASectionWithoutIconSetReadsEverythingFromTheDefaultSection)
{
    EXPECT_EQ(m_tema.IconSet(), "IconosBosque");
    EXPECT_EQ(m_tema.ThemeFeatures, "Bosque");

    // Loads over the look from SetUp, so nothing of "Bosque" may remain. The section's own
    // "Propias" is ignored too, since a section without IconSet is replaced as a whole, not
    // completed key by key.
    m_tema.CargarDesdeTexto("Nieve", kTemaPrueba, HojaPrueba());
    EXPECT_EQ(m_tema.IconSet(), "Iconos");
    EXPECT_EQ(m_tema.SectionColorSet(), "COLORES_DEFECTO");
    EXPECT_EQ(m_tema.ThemeFeatures, "FontName=DejaVu Sans,PrettyGrid,");
    // Taken from the FontName entry inside ThemeFeatures.
    EXPECT_EQ(m_tema.NombreFuenteInterfaz, "DejaVu Sans");
    EXPECT_EQ(m_tema.URLTema(), "https://example.com/temas");
    // The hint is split at each "·". The URL part is left out of the text and served by URLTema,
    // and the remaining parts become one padded line each.
    EXPECT_EQ(m_tema.TextoAyudaTema(), "\r\n  Tema=Defecto  \r\n  Autor=Nadie  \r\n");
    EXPECT_EQ(m_tema.GetBetterColor(0x0000FF), 0x0000C0);
    // 0x800000 is clNavy, which the set gives as "Azul"; in blue-green-red order pure blue is
    // 0xFF0000.
    EXPECT_EQ(m_tema.GetBetterColor(0x800000), 0xFF0000); // "Azul" by name
    // A system colour named in the set becomes the look's.
    EXPECT_EQ(m_tema.GetStyleSystemColor(clBtnFace), 0x102030);
}

TEST_F(TemaPrueba, IconListsDropEmptyEntriesAndMenuButtonsAreListedPerItem)
{
    // Only the entry without a value is dropped. Those with unusable coordinates stay in the list
    // and are turned down later, when AsignarIcono looks for their cell.
    EXPECT_EQ(m_tema.ThemeIconsList,
              QStringList({"pbAceptar=16,0", "pbAceptarG=16,16", "pbFuera=-1,-1", "pbRaro=a,b"}));
    // The list is turned round, from one button with several items to one line per item, so that
    // an item leads to its button. The comma ending the mbVentas line adds no empty entry.
    EXPECT_EQ(m_tema.ThemeMenuIconsList,
              QStringList({"Ventas1=mbVentas", "Facturas1=mbVentas", "Compras1=mbCompras"}));
}

TEST_F(TemaPrueba, AsignarIconoCopiesTheCellOrLeavesTheBitmapAlone)
{
    // Size and colour differ from those of any cell on the sheet, so a bitmap that was touched
    // would show it.
    QPixmap original(8, 8);
    original.fill(Qt::green);
    // Four ways of having no icon: negative coordinates, coordinates that are not numbers, an
    // empty entry and an unknown name.
    for (const char* sinIcono : {"pbFuera", "pbRaro", "pbVacio", "pbNoExiste"}) {
        QPixmap bitmap = original;
        EXPECT_FALSE(m_tema.AsignarIcono(sinIcono, bitmap)) << sinIcono;
        EXPECT_EQ(bitmap.size(), QSize(8, 8));
        EXPECT_EQ(bitmap.toImage().pixelColor(0, 0), QColor(Qt::green));
    }
    QPixmap bitmap = original;
    ASSERT_TRUE(m_tema.AsignarIcono("pbAceptar", bitmap));
    EXPECT_EQ(bitmap.size(), QSize(16, 16));
    EXPECT_EQ(bitmap.toImage().pixelColor(5, 5), QColor(Qt::red));
    // The bitmap still holds the red cell here, so turning blue proves that a second call replaces
    // the earlier icon.
    ASSERT_TRUE(m_tema.AsignarIcono("pbAceptarG", bitmap));
    EXPECT_EQ(bitmap.toImage().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(Temas, ALookWithoutItsFilesTakesTheBuiltInDefaultLook)
{
    TTempFolder carpeta;
    TConfiguracionInicio cfg;
    // The folder is empty, so neither a theme file nor a style sheet can be found in it.
    cfg.CarpetaPrograma = carpeta.Path() + '/';
    // "Coat" in this list is what enables the styled look; the last part of the test removes it
    // and the theme disappears.
    cfg.ModalidadesAspecto = "ADO,evo,Coat";
    cfg.AspectoAplicacion = "Vizorera";
    TTemaAplicacion tema;
    tema.CargarBitmapsEstandar();
    tema.CargarConfiguracionTema(cfg);
    EXPECT_TRUE(tema.EstiloActivo);
    EXPECT_FALSE(tema.TemaPlano);
    EXPECT_FALSE(tema.HojaEstilo.isEmpty());
    EXPECT_FALSE(tema.ThemeIcons.isNull());
    EXPECT_FALSE(tema.IconoTema("pbAceptar").isNull());
    EXPECT_FALSE(tema.IconoTema("pbAceptarG").isNull());
    EXPECT_EQ(tema.BMPLedRojoON.size(), QSize(16, 16));
    // Every standard name has a shade of its own in the default colour set.
    EXPECT_NE(tema.GetBetterColor(0x0000FF), 0);
    EXPECT_NE(tema.GetBetterColor(0xF0FBFF), 0);

    // The plain looks keep Qt's own drawing.
    cfg.AspectoAplicacion = "Windows";
    // The same object is loaded again, so the style sheet of the previous look has to be cleared,
    // not merely left unset.
    tema.CargarConfiguracionTema(cfg);
    EXPECT_TRUE(tema.TemaPlano);
    EXPECT_TRUE(tema.HojaEstilo.isEmpty());

    // Without the styled look there is no theme at all.
    cfg.ModalidadesAspecto = "ADO,evo";
    cfg.AspectoAplicacion = "Vizorera";
    tema.CargarConfiguracionTema(cfg);
    // Switching the styled look off also empties the icons and the colour set left from the
    // earlier loads.
    EXPECT_FALSE(tema.EstiloActivo);
    EXPECT_TRUE(tema.ThemeIcons.isNull());
    EXPECT_TRUE(tema.ThemeColorSet.isEmpty());
}

TEST(Temas, AThemeFileAndStyleSheetBesideTheProgramAreRead)
{
    TTempFolder carpeta;
    QDir(carpeta.Path()).mkpath("Styles");
    QFile ini(carpeta.File("Styles/ThemesConfig.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(kTemaPrueba.join("\r\n").toUtf8());
    ini.close();
    // The file name is the IconSet value of the "Bosque" section plus the extension.
    ASSERT_TRUE(HojaPrueba().save(carpeta.File("Styles/IconosBosque.png")));
    QFile qss(carpeta.File("Styles/Bosque.qss"));
    ASSERT_TRUE(qss.open(QIODevice::WriteOnly));
    qss.write("QPushButton { color: green; }");
    qss.close();
    // Left empty on purpose: the list of styles is built from the file names, so the file need
    // only exist.
    QFile otro(carpeta.File("Styles/Nieve.qss"));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.close();

    TConfiguracionInicio cfg;
    cfg.CarpetaPrograma = carpeta.Path() + '/';
    cfg.AspectoAplicacion = "Bosque";
    TTemaAplicacion tema;
    tema.CargarConfiguracionTema(cfg);
    EXPECT_EQ(tema.HojaEstilo, "QPushButton { color: green; }");
    EXPECT_EQ(tema.ThemeFeatures, "Bosque");
    EXPECT_FALSE(tema.IconoTema("pbAceptar").isNull());
    QStringList estilos = tema.GetListaEstilos(cfg);
    // Sorted because the order of the list is not part of what is checked.
    estilos.sort();
    EXPECT_EQ(estilos, QStringList({"Bosque", "Nieve"}));

    // "Nieve" names an icon sheet that is not there: no icons, and no error.
    cfg.AspectoAplicacion = "Nieve";
    tema.CargarConfiguracionTema(cfg);
    // The look falls back to the default section with IconSet "Iconos", while the one sheet saved
    // is IconosBosque.png. The icons of the previous look must not survive the reload.
    EXPECT_TRUE(tema.ThemeIcons.isNull());
    EXPECT_TRUE(tema.IconoTema("pbAceptar").isNull());
}

TEST(Temas, DrawBitmapInCanvasCentresTheIconOnTheColourUnderIt)
{
    QImage lienzo(60, 20, QImage::Format_ARGB32);
    lienzo.fill(Qt::white);
    QPainter pintor(&lienzo);
    pintor.fillRect(0, 0, 60, 20, QColor(200, 220, 240));
    // A 16 x 16 icon whose bottom-left pixel (black) is its transparent colour.
    QImage icono(16, 16, QImage::Format_ARGB32);
    icono.fill(Qt::black);
    QPainter pi(&icono);
    pi.fillRect(4, 4, 8, 8, Qt::red);
    pi.end();
    TTemaAplicacion::DrawBitmapInCanvas(pintor, QPixmap::fromImage(icono), 30,
                                        QRect(10, 0, 50, 20));
    pintor.end();
    // Cell 30..49, icon at x = 30 + 2, y = 0 + 2.
    EXPECT_EQ(lienzo.pixelColor(32 + 6, 2 + 6), QColor(Qt::red));
    // The icon's own corner is black, the transparent colour, so the fill beneath must show
    // through.
    EXPECT_EQ(lienzo.pixelColor(32, 2), QColor(200, 220, 240));
    // The icon ends at x = 47, so this point lies in the cell but beside the icon and keeps the
    // fill.
    EXPECT_EQ(lienzo.pixelColor(49, 10), QColor(200, 220, 240));
}

namespace
{

// A solid picture saved as JPEG in the folder "Styles".
void GuardarFondo(const TTempFolder& carpeta, const QString& nombre, const QColor& color)
{
    QDir(carpeta.Path()).mkpath("Styles");
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(color);
    ASSERT_TRUE(imagen.save(carpeta.File("Styles/" + nombre), "JPG"));
}

// JPEG keeps a solid colour only nearly.
bool Parecido(const QColor& a, const QColor& b)
{
    // The two test pictures differ by 160 in red and in blue, so a tolerance below 12 absorbs the
    // compression without confusing them.
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

// The main window as the theme background sees it: "Image1" and "ImagenXOQ".
struct TVentanaFondo {
    QWidget ventana;
    // Both labels are children of ventana, which deletes them. It is declared first because they
    // need it as their parent when they are created.
    QLabel* imagen1 = new QLabel(&ventana);
    QLabel* imagenXOQ = new QLabel(&ventana);
    TVentanaFondo()
    {
        imagen1->setObjectName("Image1");
        imagenXOQ->setObjectName("ImagenXOQ");
        // Hidden from the start, so that a visible label later means that the theme code has shown
        // it.
        imagenXOQ->hide();
        ventana.resize(800, 600);
    }
};

// Restores the program's theme and browser after a test that sets them.
struct TTemaGuardado {
    TTemaAplicacion tema = TemaAplicacion();
    std::function<void(const QString&)> navegador = NavegadorPaginaTema();
    ~TTemaGuardado()
    {
        TemaAplicacion() = tema;
        NavegadorPaginaTema() = navegador;
    }
};

} // namespace

TEST(Temas, TheMainWindowBackgroundFallsBackToTheDefaultAndThenToAThinPicture)
{
    const QColor propio(200, 40, 40), defecto(40, 40, 200);
    struct Caso {
        const char* modalidades;
        const char* aspecto;
        bool archivoPropio, archivoDefecto;
        QColor esperado; // invalid: the one-pixel-high picture
        bool sinImagen;  // "Basic": nothing is loaded
    };
    // With "Coat" the look's own picture is tried first, then the default one, then the thin
    // picture. Without it the own picture is passed over even though it exists, so the fourth row
    // yields the default and the fifth the thin picture. "Basic" loads nothing, though both files
    // are there.
    const Caso casos[] = {
        {"ADO,evo,Coat", "Bosque", true, true, propio, false},
        {"ADO,evo,Coat", "Bosque", false, true, defecto, false},
        {"ADO,evo,Coat", "Bosque", false, false, QColor(), false},
        {"ADO,evo", "Bosque", true, true, defecto, false},
        {"ADO,evo", "Bosque", true, false, QColor(), false},
        {"ADO,evo,Coat", "Basic", true, true, QColor(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modalidades) + " " + c.aspecto + " " +
                     std::to_string(c.archivoPropio) + std::to_string(c.archivoDefecto));
        // A new folder for each case, so no picture of the previous one can be found.
        TTempFolder carpeta;
        QDir(carpeta.Path()).mkpath("Styles");
        if (c.archivoPropio)
            GuardarFondo(carpeta, QString(c.aspecto) + "Background.jpg", propio);
        if (c.archivoDefecto)
            GuardarFondo(carpeta, "DefaultBackground.jpg", defecto);
        TConfiguracionInicio cfg;
        cfg.CarpetaPrograma = carpeta.Path() + '/';
        cfg.ModalidadesAspecto = c.modalidades;
        cfg.AspectoAplicacion = c.aspecto;
        TVentanaFondo principal;
        AsignarBackgroundTema(&principal.ventana, cfg);
        const QPixmap fondo = principal.imagen1->pixmap();
        if (c.sinImagen) {
            EXPECT_TRUE(fondo.isNull());
            // The label is renamed when the information image is set up, so the old name shows
            // that this step was skipped as well.
            EXPECT_EQ(principal.imagenXOQ->objectName(), "ImagenXOQ");
            continue;
        }
        ASSERT_FALSE(fondo.isNull());
        if (c.esperado.isValid()) {
            // The size of the saved pictures, which rules out a stretched copy of the thin one.
            EXPECT_EQ(fondo.size(), QSize(40, 30));
            EXPECT_TRUE(Parecido(fondo.toImage().pixelColor(20, 15), c.esperado))
                << fondo.toImage().pixelColor(20, 15).name().toStdString();
        } else {
            EXPECT_EQ(fondo.height(), 1);
        }
    }
}

TEST(Temas, TheInformationImageShowsTheThemeHintAndOpensItsPage)
{
    TTemaGuardado guardado;
    QStringList abiertas;
    // Replaces the browser, so that a click records the address instead of opening a page.
    NavegadorPaginaTema() = [&abiertas](const QString& url) { abiertas << url; };
    TemaAplicacion().ThemeHintText = "Tema=Bosque·URL=https://example.com/bosque·Autor=Ana";
    TTempFolder carpeta;
    TConfiguracionInicio cfg;
    cfg.CarpetaPrograma = carpeta.Path() + '/';
    cfg.ModalidadesAspecto = "ADO,evo,Coat";
    cfg.AspectoAplicacion = "Bosque";
    // With the three densities equal nothing is scaled, and the expected distances can be written
    // in plain pixels.
    cfg.PPIPantalla = cfg.PPIBase = cfg.PPIInterfaz = 96;
    struct Caso {
        const char* modo;
        int arriba;
    };
    // "Tabulada" and "Auto" place the image 22 pixels lower than "Clasica"; the margin of 24 is
    // common to the three.
    for (const Caso& c : {Caso{"Tabulada", 24 + 22}, Caso{"Auto", 24 + 22}, Caso{"Clasica", 24}}) {
        SCOPED_TRACE(c.modo);
        cfg.ModalidadInterfazOperativa = c.modo;
        TVentanaFondo principal;
        AsignarBackgroundTema(&principal.ventana, cfg);
        // The pointer remains valid although the call renames the label, whereas a search by its
        // old name would now fail.
        QLabel* info = principal.imagenXOQ;
        EXPECT_EQ(info->objectName(), "InfoTheme");
        EXPECT_FALSE(info->isHidden());
        EXPECT_FALSE(info->pixmap().isNull());
        EXPECT_EQ(info->toolTip(), "\r\n  Tema=Bosque  \r\n  Autor=Ana  \r\n");
        EXPECT_EQ(info->y(), c.arriba);
        EXPECT_EQ(info->x(), 800 - info->width() - 24);
        // Anchored to the right edge.
        principal.ventana.show();
        // The window is shown first because Qt holds back the resize event of a hidden widget, and
        // the image is moved in response to the resize.
        principal.ventana.resize(1000, 600);
        EXPECT_EQ(info->x(), 1000 - info->width() - 24);
        // The release is sent straight to the label, and it opens the page without a press before
        // it.
        QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(info, &clic);
    }
    // One click in each of the three modes, each opening the page exactly once.
    EXPECT_EQ(abiertas, QStringList(3, "https://example.com/bosque"));

    // A theme without information lines hides the image.
    TemaAplicacion().ThemeHintText.clear();
    TVentanaFondo principal;
    AsignarBackgroundTema(&principal.ventana, cfg);
    // The label is still renamed, so its name does not tell whether there is anything to show; its
    // visibility does.
    EXPECT_EQ(principal.imagenXOQ->objectName(), "InfoTheme");
    EXPECT_TRUE(principal.imagenXOQ->isHidden());
}

// On a main window with windows inside, the information image lies on the background: a
// window opened over it, maximised or not, keeps every button of its top right in sight.
TEST(Temas, TheInformationImageNeverCoversTheButtonsOfAWindow)
{
    TTemaGuardado guardado;
    TemaAplicacion().ThemeHintText = "Tema=Bosque";
    TTempFolder carpeta;
    TConfiguracionInicio cfg;
    cfg.CarpetaPrograma = carpeta.Path() + '/';
    cfg.ModalidadesAspecto = "ADO,evo,Coat";
    cfg.AspectoAplicacion = "Bosque";
    cfg.ModalidadInterfazOperativa = "Lateral";
    cfg.PPIPantalla = cfg.PPIBase = cfg.PPIInterfaz = 96;
    QWidget principal;
    auto* area = new QMdiArea(&principal);
    auto* disposicion = new QVBoxLayout(&principal);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(area);
    auto* imagen = new QLabel(&principal);
    imagen->setObjectName("ImagenXOQ");
    imagen->hide();
    principal.resize(800, 600);
    principal.show();
    // Before the window is exposed the layout may not have given the area its final size, on which
    // the image's position depends.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal, 60000));
    AsignarBackgroundTema(&principal, cfg);
    ASSERT_FALSE(imagen->isHidden());
    // Seen on the empty background, at its distance from the top right.
    EXPECT_EQ(imagen->parentWidget(), area->viewport());
    EXPECT_EQ(imagen->x(), area->viewport()->width() - imagen->width() - 24);
    EXPECT_EQ(imagen->y(), 24);
    EXPECT_EQ(area->viewport()->childAt(imagen->geometry().center()), imagen);

    // A window whose buttons sit at its top right, as the windows' button panels do.
    auto* ventana = new QWidget;
    auto* salir = new QPushButton("Salir", ventana);
    ventana->resize(300, 200);
    // The area takes ownership of the inner window, and with it of ventana and its button, which
    // is why neither was given a parent above.
    QMdiSubWindow* sub = area->addSubWindow(ventana);
    sub->show();
    for (bool maximizada : {true, false}) {
        SCOPED_TRACE(maximizada ? "maximizada" : "normal");
        if (maximizada)
            sub->showMaximized();
        else {
            sub->showNormal();
            // Placed flush with the right edge, so that the window covers the image's place in its
            // normal size too.
            sub->setGeometry(area->viewport()->width() - 320, 0, 320, 220);
        }
        // Moved after each change of state, because the width of ventana differs between the two.
        salir->move(ventana->width() - salir->width() - 4, 4);
        QCoreApplication::processEvents();
        // Whatever lies under the image's place belongs to the window now.
        const QPoint centro = imagen->geometry().center();
        QWidget* visto = area->viewport()->childAt(centro);
        ASSERT_NE(visto, nullptr);
        EXPECT_NE(visto, imagen);
        // The widget found may be a child of the inner window or its frame, depending on the
        // state; either proves that the window is on top.
        EXPECT_TRUE(sub->isAncestorOf(visto) || visto == sub);
        // Seen from the main window, over all its children: the button, not the image.
        const QPoint boton = salir->mapTo(&principal, salir->rect().center());
        EXPECT_EQ(principal.childAt(boton), salir);
        // Looking down from the main window must reach the same widget as looking from the
        // viewport; an image still lying over the whole window would be found here instead.
        EXPECT_EQ(principal.childAt(imagen->mapTo(&principal, imagen->rect().center())), visto);
    }
    // The main window grows: the image keeps its distance from the right edge.
    principal.resize(1000, 600);
    // Lets the layout pass the new size on to the area, whose width the next check relies on.
    QCoreApplication::processEvents();
    EXPECT_EQ(imagen->x(), area->viewport()->width() - imagen->width() - 24);
}

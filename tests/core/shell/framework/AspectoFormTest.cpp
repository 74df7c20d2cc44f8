/*
 * Checks how windows get their look: pixel scaling, standard sizes and positions, icons for
 * buttons and menus, read-only colours and status bar panels. The code under test reads three
 * program-wide objects, ConfiguracionInicio(), EntornoVentanas() and TemaAplicacion(), so the
 * fixture gives them known values and puts them back. A test usually changes the configuration,
 * loads the theme from it, builds its controls and only then calls the function it checks. That
 * order matters, because the theme is loaded from the configuration as it stands and the
 * appearance pass works on the controls that exist when it runs.
 */
#include "core/shell/framework/AspectoForm.h"

#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace
{

// The program-wide settings, theme and window environment of one test, restored afterwards.
class AspectoPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before anything is changed, since TearDown writes these copies back over the
        // global objects.
        m_cfg = ConfiguracionInicio();
        m_entorno = EntornoVentanas();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.ModalidadesAspecto = "ADO,evo,Coat";
        // Three equal resolutions make every scale factor 1, so a test sees scaling only if it
        // sets another value itself.
        cfg.PPIPantalla = cfg.PPIBase = cfg.PPIInterfaz = 96;
        cfg.AspectoAplicacion = "Vizorera";
        cfg.AnularModalidadCoat = "NO";
        cfg.ModalidadInterfazOperativa = "Tabulada";
        cfg.DimensionesVentanaPrincipal = "FullScreen";
        cfg.CarpetaPrograma = m_carpeta.Path() + '/';
        m_principal = std::make_unique<QMainWindow>();
        // setCentralWidget() hands the area to the main window, so this raw pointer is valid for
        // as long as m_principal lives and must not be deleted.
        m_area = new QMdiArea;
        // Without a frame the whole 1000 x 700 belongs to the client area, on which the expected
        // rectangles are based.
        m_area->setFrameShape(QFrame::NoFrame);
        m_principal->setCentralWidget(m_area);
        m_area->resize(1000, 700);
        // Starts from default values, so fields that are not set below cannot carry over from
        // whatever ran before.
        EntornoVentanas() = TEntornoVentanas{};
        EntornoVentanas().VentanaPrincipal = m_principal.get();
        EntornoVentanas().AreaMDI = m_area;
        // The work area is 40 pixels lower than the screen, which lets a test tell which of the
        // two a size or position was taken from.
        EntornoVentanas().AreaTrabajo = QRect(0, 0, 1920, 1040);
        EntornoVentanas().Pantalla = QRect(0, 0, 1920, 1080);
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        // Restored before the fixture's members are destroyed, so the global environment does not
        // keep pointers to the deleted main window and area.
        EntornoVentanas() = m_entorno;
        // The theme is not saved in SetUp. It is replaced by a new object, so each test that needs
        // a theme has to load it.
        TemaAplicacion() = TTemaAplicacion();
    }
    TTempFolder m_carpeta;
    TConfiguracionInicio m_cfg;
    TEntornoVentanas m_entorno;
    std::unique_ptr<QMainWindow> m_principal;
    QMdiArea* m_area = nullptr;
};

} // namespace

TEST(AspectoForm, ScaleValueFollowsTheInterfaceOrTheScreenResolution)
{
    struct Caso {
        const char* modalidades;
        int ppiPantalla, ppiBase, ppiInterfaz;
        int valor;
        const char* modo;
        int esperado;
    };
    // Without a mode the value grows by interface over base: 16 * 120 / 96 = 20. With "AppliedDPI"
    // on a 120 dpi screen it shrinks by base over screen, 15 * 96 / 120 = 12, while on a 96 dpi
    // screen it follows the interface, 15 * 120 / 96 = 18.75, rounded to 19. Leaving "Coat" out of
    // the list switches off only the interface scaling: 16 stays 16, but the 12 remains.
    const Caso casos[] = {
        {"ADO,evo,Coat", 96, 96, 96, 16, "", 16},
        {"ADO,evo,Coat", 120, 96, 96, 15, "AppliedDPI", 12},
        {"ADO,evo,Coat", 96, 96, 120, 16, "", 20},
        {"ADO,evo,Coat", 96, 96, 144, 15, "", 23},           // 22.5: halves away from zero
        {"ADO,evo,Coat", 96, 96, 120, -3, "", -4},           // -3.75
        {"ADO,evo,Coat", 96, 96, 120, 15, "AppliedDPI", 19}, // 96 dpi screen: the interface
        {"ADO,evo", 96, 96, 120, 16, "", 16},                // no styled look (Windows XP)
        {"ADO,evo", 120, 96, 120, 15, "AppliedDPI", 12},
    };
    for (const Caso& c : casos) {
        // A local configuration is passed in, so these cases neither read nor change the
        // program-wide one.
        TConfiguracionInicio cfg;
        cfg.ModalidadesAspecto = c.modalidades;
        cfg.PPIPantalla = c.ppiPantalla;
        cfg.PPIBase = c.ppiBase;
        cfg.PPIInterfaz = c.ppiInterfaz;
        EXPECT_EQ(ScaleValue(c.valor, c.modo, cfg), c.esperado)
            << c.modalidades << " " << c.ppiInterfaz << " " << c.valor << " " << c.modo;
    }
    TConfiguracionInicio cfg;
    cfg.PPIInterfaz = 120;
    // The way back divides by the same factor: 20 * 96 / 120 = 16 and 15 * 96 / 120 = 12. Without
    // "Coat" nothing was scaled, so the last check gets its 20 back unchanged.
    EXPECT_EQ(UnscaleValue(20, cfg), 16);
    EXPECT_EQ(UnscaleValue(15, cfg), 12);
    cfg.ModalidadesAspecto = "ADO,evo";
    EXPECT_EQ(UnscaleValue(20, cfg), 20);
}

TEST_F(AspectoPrueba, StandardSizesAndPositionsInsideTheMainWindow)
{
    struct Caso {
        const char* nombre;
        const char* opciones;
        const char* modalidad;
        const char* aspecto;
        int ppiInterfaz;
        bool menuPrincipal;
        int anchoMenuLateral;
        QRect esperado;
    };
    // The centred positions come out as (client - size - 4) / 2 with the fraction cut off: (1000 -
    // 969 - 4) / 2 = 13 and (700 - 565 - 4) / 2 = 65. At 120 dpi 969 x 609 grows to 1211 x 761,
    // larger than the area, so the same sum gives -107 and -32. In the fitted cases a main menu
    // leaves 12 pixels more height, 678 against 666, and a side menu of 100 takes 200 off the
    // width. "RightSide" takes a quarter of the width, 250 of 1000, at x = 750.
    const Caso casos[] = {
        // Default size, centred in the 1000 x 700 client area.
        {"fTEST", "", "Tabulada", "Vizorera", 96, false, 0, QRect(13, 65, 969, 565)},
        {"fTEST", "", "Lateral", "Vizorera", 96, false, 0, QRect(13, 43, 969, 609)},
        {"fTEST", "AutoScaled", "Lateral", "Vizorera", 120, false, 0, QRect(-107, -32, 1211, 761)},
        // Fitted to the client area less the tab bar and the menu allowance.
        {"fTEST", "Fit", "Tabulada", "Vizorera", 96, false, 0, QRect(0, 0, 1000, 666)},
        {"fTEST", "Fit", "Tabulada", "Vizorera", 96, true, 0, QRect(0, 0, 1000, 678)},
        {"fTEST", "Fit", "Tabulada", "Vizorera", 96, false, 100, QRect(0, 0, 800, 666)},
        {"fTEST", "Fit", "Clasica", "Windows", 96, true, 0, QRect(0, 0, 996, 696)},
        {"fTEST", "Fit", "Clasica", "Windows", 96, false, 0, QRect(0, 0, 996, 684)},
        {"fTEST", "Fit", "Lateral", "Vizorera", 96, false, 0, QRect(0, 0, 1000, 700)},
        // Print and preview windows take the work area, whatever follows the "_".
        {"fGENEPREV_2", "Fit", "Tabulada", "Vizorera", 96, false, 100, QRect(0, 0, 1920, 1040)},
        {"fGENELIMP", "Fit", "Tabulada", "Vizorera", 96, false, 0, QRect(0, 0, 1920, 1040)},
        {"fTEST", "RightSide", "Tabulada", "Vizorera", 96, false, 0, QRect(750, 0, 250, 700)},
    };
    for (const Caso& c : casos) {
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.ModalidadInterfazOperativa = c.modalidad;
        cfg.AspectoAplicacion = c.aspecto;
        cfg.PPIInterfaz = c.ppiInterfaz;
        EntornoVentanas().AnchoMenuLateral = c.anchoMenuLateral;
        // The main window is shared by all cases, so each one must set or clear the menu.
        // menuBar() creates a bar when there is none, which is why the other branch goes through
        // menuWidget(): it returns null if there is nothing to remove, and deleting null does
        // nothing.
        if (c.menuPrincipal)
            m_principal->menuBar()->addMenu("&Archivo");
        else
            delete m_principal->menuWidget();
        TForm form;
        form.setObjectName(c.nombre);
        // A start geometry unlike every expected one, so a call that changed nothing would fail.
        form.setGeometry(5, 5, 300, 200);
        SetFormDimensionStd(&form, c.opciones);
        EXPECT_EQ(form.geometry(), c.esperado)
            << c.nombre << " " << c.opciones << " " << c.modalidad << " " << c.aspecto;
    }
}

TEST_F(AspectoPrueba, MainWindowSizeFromTheConfigurationAndFitHeight)
{
    ConfiguracionInicio().DimensionesVentanaPrincipal = "Personalizada 1024x768";
    // The preview window has to take over this position together with the configured size.
    m_principal->move(30, 40);
    TForm preview;
    preview.setObjectName("fGENEPREV_3");
    SetFormDimensionStd(&preview, "Fit");
    EXPECT_EQ(preview.geometry(), QRect(30, 40, 1024, 768));
    // The main window itself is centred on the screen.
    SetFormDimensionStd(m_principal.get(), "Fit");
    // Centred on the full screen and not on the work area: (1920 - 1024) / 2 = 448 and (1080 -
    // 768) / 2 = 156. With the work area's height of 1040 the second value would be 136.
    EXPECT_EQ(m_principal->geometry(), QRect(448, 156, 1024, 768));
    // Sizes that are not numbers take 1280 x 720.
    ConfiguracionInicio().DimensionesVentanaPrincipal = "Personalizada grande";
    SetFormDimensionStd(&preview, "Fit");
    EXPECT_EQ(preview.size(), QSize(1280, 720));

    TForm form;
    form.setObjectName("fTEST");
    form.setGeometry(5, 5, 300, 200);
    // Only the height is fitted, to the same 666 as with "Fit". The width of 300 is kept, but the
    // window still moves to the corner of the area.
    SetFormDimensionStd(&form, "FitHeight");
    EXPECT_EQ(form.geometry(), QRect(0, 0, 300, 666));
}

// "Design" keeps the designed size, except that a window with its own menu bar ends up 20 pixels
// lower, 280 instead of 300. "NoSizeable" pins the size by making minimum and maximum equal to it.
TEST_F(AspectoPrueba, DesignAndNoSizeable)
{
    TForm sinMenu;
    sinMenu.resize(400, 300);
    SetFormDimensionStd(&sinMenu, "Design,NoSizeable");
    EXPECT_EQ(sinMenu.size(), QSize(400, 300));
    EXPECT_EQ(sinMenu.minimumSize(), QSize(400, 300));
    EXPECT_EQ(sinMenu.maximumSize(), QSize(400, 300));

    TForm conMenu;
    auto* layout = new QVBoxLayout(&conMenu);
    layout->setMenuBar(new QMenuBar(&conMenu));
    conMenu.resize(400, 300);
    SetFormDimensionStd(&conMenu, "Design");
    EXPECT_EQ(conMenu.height(), 280);
}

TEST_F(AspectoPrueba, AnMdiChildIsPlacedThroughItsSubWindow)
{
    auto* form = new TForm;
    form->setObjectName("fHIJO");
    // Inside an MDI area the frame around the form is what has a place in the area, so the
    // geometry is checked on the sub-window. The rectangle is the same as for a free window with
    // "RightSide".
    QMdiSubWindow* sub = MostrarComoHijoMDI(m_area, form);
    ASSERT_NE(sub, nullptr);
    SetFormDimensionStd(form, "RightSide");
    EXPECT_EQ(sub->geometry(), QRect(750, 0, 250, 700));
}

TEST_F(AspectoPrueba, ButtonsTakeTheThemeIconsByName)
{
    TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
    TForm form;
    // A plain magenta picture marks the button's own icon, so a single pixel from the middle tells
    // later whether it was kept or replaced.
    QPixmap propio(16, 16);
    propio.fill(Qt::magenta);
    struct Caso {
        const char* nombre;
        bool tieneIconoPropio;
        bool esperaIcono;
        bool esperaPropio;
    };
    // The name decides the icon. A suffix such as "_2" is ignored, "pbx_" keeps the button's own
    // icon, and "pb_" leaves the button with none even if it had one. A name the theme does not
    // know changes nothing, whether or not the button came with an icon.
    const Caso casos[] = {
        {"pbAceptar", false, true, false},   {"pbGrabar_2", false, true, false},
        {"pbx_Aceptar", true, true, true},   {"pb_Aceptar", true, false, false},
        {"pbDesconocido", true, true, true}, {"pbDesconocido", false, false, false},
    };
    for (const Caso& c : casos) {
        auto* boton = new TBitBtn(&form, "Texto");
        boton->setObjectName(c.nombre);
        if (c.tieneIconoPropio)
            boton->setIcon(QIcon(propio));
        AsignarIconosBotones(&form);
        EXPECT_EQ(!boton->icon().isNull(), c.esperaIcono) << c.nombre;
        // A null icon gives no image to read a pixel from, so the own-icon check applies only when
        // there is an icon.
        if (!boton->icon().isNull()) {
            const QImage imagen = boton->icon().pixmap(16, 16).toImage();
            EXPECT_EQ(imagen.pixelColor(8, 8) == QColor(Qt::magenta), c.esperaPropio) << c.nombre;
        }
        // The function is called for the whole form, so the button is removed before the next case
        // adds its own.
        delete boton;
    }
    // A plain button is not a bit button: it keeps no glyph.
    auto* plano = new TButton(&form, "Plano");
    plano->setObjectName("pbAceptar");
    AsignarIconosBotones(&form);
    EXPECT_TRUE(plano->icon().isNull());
}

TEST_F(AspectoPrueba, WithoutTheStyledLookButtonsAndReadOnlyControlsStayAsDesigned)
{
    ConfiguracionInicio().ModalidadesAspecto = "ADO,evo";
    // Loaded after "Coat" was taken out of the list, so the theme is built for the plain look.
    TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
    TForm form;
    auto* boton = new TBitBtn(&form, "Aceptar");
    boton->setObjectName("pbAceptar");
    auto* edit = new TEdit(&form);
    edit->setReadOnly(true);
    // Taken after setReadOnly() and before the pass, so the comparison holds whatever colour the
    // platform gives a read-only edit.
    const QColor antes = edit->palette().color(QPalette::Base);
    ConfigurarAspecto(&form);
    EXPECT_TRUE(boton->icon().isNull());
    EXPECT_EQ(edit->palette().color(QPalette::Base), antes);
}

TEST_F(AspectoPrueba, ConfigurarAspectoColoursReadOnlyControlsAndUnfoldsSimpleStatusBars)
{
    TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
    TForm form;
    auto* soloLectura = new TEdit(&form);
    soloLectura->setReadOnly(true);
    // The counterpart of the read-only edit: it shows that the colour depends on the state and is
    // not given to every edit.
    auto* editable = new TEdit(&form);
    auto* barra = new TStatusBar(&form);
    barra->SetSimplePanel(true);
    barra->SetSimpleText("Listo");
    ConfigurarAspecto(&form);
    const QColor soloLecturaColor = QColorDeTColor(TemaAplicacion().ColorSoloLectura());
    EXPECT_EQ(soloLectura->palette().color(QPalette::Base), soloLecturaColor);
    EXPECT_NE(editable->palette().color(QPalette::Base), soloLecturaColor);
    // The pass turns the simple text into a real panel: simple mode goes off and "Listo" moves to
    // panel 0. The count is asserted first, since the next line reads that panel.
    EXPECT_FALSE(barra->SimplePanel());
    ASSERT_EQ(barra->Panels().Count(), 1);
    EXPECT_EQ(barra->Panels()[0]->Text(), "Listo");
    EXPECT_EQ(form.palette().color(QPalette::Window),
              QColorDeTColor(TemaAplicacion().GetStyleSystemColor(clBtnFace)));
}

namespace
{

// The bar rendered as it shows: the colour at the panel's bottom-right corner (where no text
// reaches) and how many of the panel's pixels differ from it (the text).
struct TPanelPintado {
    QColor fondo;
    int pixelesTexto = 0;
};

void ColorearFondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    // A child widget normally lets its parent's background show through. Without this flag the
    // palette colour would have no visible effect.
    w->setAutoFillBackground(true);
}

TPanelPintado PintarPanel(TStatusBar* barra, int panel)
{
    QImage imagen(barra->size(), QImage::Format_ARGB32);
    // Magenta is none of the colours the tests expect, so an area that nothing painted cannot pass
    // for a correct background.
    imagen.fill(Qt::magenta);
    barra->render(&imagen);
    // geometry() is relative to the label's parent. It is used here directly as a position in the
    // image of the bar, so the label has to be a direct child of the bar.
    const QRect r = barra->Panels()[panel]->Etiqueta()->geometry();
    TPanelPintado pintado;
    // QRect::right() and bottom() already name the last pixel inside, so this reads one pixel in
    // from the corner. For the same reason the loops below run with <= and cover the whole panel.
    pintado.fondo = imagen.pixelColor(r.right() - 1, r.bottom() - 1);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (imagen.pixelColor(x, y) != pintado.fondo)
                ++pintado.pixelesTexto;
    return pintado;
}

} // namespace

TEST_F(AspectoPrueba, StatusPanelsAreOwnerDrawnInTheColourOfTheirWindowsKind)
{
    struct Caso {
        const char* modalidades;
        TFormStyle estilo;
        const char* texto;
        QColor fondo; // invalid: the panel draws itself on the bar's background
        bool conTexto;
    };
    // The theme's colours of MDI children (green) and other windows (red), as 0x00BBGGRR.
    const QColor verde(0, 128, 0), rojo(255, 0, 0);
    // Without "Coat" the handler paints the background, green for an MDI child and red for another
    // window. With it only the text is drawn and the bar shows through. The empty text checks that
    // the count of differing pixels really measures text.
    const Caso casos[] = {
        {"ADO,evo", fsMDIChild, "Listo", verde, true},
        {"ADO,evo", fsNormal, "Listo", rojo, true},
        {"ADO,evo", fsNormal, "", rojo, false},
        {"ADO,evo,Coat", fsNormal, "Listo", QColor(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modalidades) + " " + c.texto + " " + std::to_string(c.estilo));
        ConfiguracionInicio().ModalidadesAspecto = c.modalidades;
        TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
        // Set after loading, so that the loaded theme cannot replace them. With the byte order
        // 0x00BBGGRR, 0x008000 is green 128 and 0x0000FF is red 255.
        TemaAplicacion().ColorVentanaMDI = 0x008000;
        TemaAplicacion().ColorOtrasVentanas = 0x0000FF;
        TForm form;
        form.SetFormStyle(c.estilo);
        auto* capa = new QVBoxLayout(&form);
        capa->addStretch();
        auto* barra = new TStatusBar(&form);
        capa->addWidget(barra);
        barra->SetSimplePanel(true);
        barra->SetSimpleText(c.texto);
        ConfigurarAspecto(&form);
        ASSERT_EQ(barra->Panels().Count(), 1);
        EXPECT_EQ(barra->Panels()[0]->Style(), psOwnerDraw);
        // The panel comes into being when ConfigurarAspecto unfolds the simple text, so its width
        // can only be set afterwards.
        barra->Panels()[0]->SetWidth(100);
        // The bar's own background (blue) shows wherever the handler does not paint.
        ColorearFondo(barra, Qt::blue);
        form.resize(300, 80);
        form.show();
        // Showing the window and handling its events settles the layout, and PintarPanel relies on
        // the bar's size and the label's geometry.
        QCoreApplication::processEvents();
        const TPanelPintado pintado = PintarPanel(barra, 0);
        EXPECT_EQ(pintado.fondo, c.fondo.isValid() ? c.fondo : QColor(Qt::blue));
        EXPECT_EQ(pintado.pixelesTexto > 0, c.conTexto) << pintado.pixelesTexto;
    }
}

TEST_F(AspectoPrueba, APanelAddedAfterTheAppearancePassDrawsItself)
{
    ConfiguracionInicio().ModalidadesAspecto = "ADO,evo";
    TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
    TemaAplicacion().ColorOtrasVentanas = 0x0000FF;
    TForm form;
    auto* capa = new QVBoxLayout(&form);
    auto* barra = new TStatusBar(&form);
    capa->addWidget(barra);
    barra->Panels().Add()->SetText("Uno");
    // Only "Uno" exists at this point and gets the owner-drawn style. The panel added next keeps
    // psText and shows its text on the bar's own blue, while the first one is painted red.
    ConfigurarAspecto(&form);
    TStatusPanel* nuevo = barra->Panels().Add();
    nuevo->SetText("Dos");
    nuevo->SetWidth(80);
    barra->Panels()[0]->SetWidth(80);
    ColorearFondo(barra, Qt::blue);
    form.resize(300, 40);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(nuevo->Style(), psText);
    EXPECT_EQ(PintarPanel(barra, 0).fondo, QColor(255, 0, 0));
    EXPECT_EQ(PintarPanel(barra, 1).fondo, QColor(Qt::blue));
    EXPECT_GT(PintarPanel(barra, 1).pixelesTexto, 0);
}

TEST_F(AspectoPrueba, MainWindowWebLinkTakesTheDistributorAddress)
{
    auto* web = new TLabel(m_principal.get());
    web->setObjectName("IrAPaginaWeb");
    ConfiguracionInicio().URLAccesoMenuWebDistribuidor = "https://distribuidor.example";
    ConfigurarAspecto(m_principal.get());
    EXPECT_EQ(web->text(), "https://distribuidor.example");
    EXPECT_TRUE(web->isEnabled());
    // isHidden() is asked because the main window is never shown here, and a child of an unshown
    // window is never visible. It tells whether the label itself was hidden.
    EXPECT_TRUE(web->isHidden());
    ConfiguracionInicio().URLAccesoMenuWebDistribuidor.clear();
    ConfigurarAspecto(m_principal.get());
    // A second pass on the same window has to take back what the first one enabled once the
    // address is empty.
    EXPECT_FALSE(web->isEnabled());
}

TEST_F(AspectoPrueba, ApplicationsMenuEntriesTakeTheirMenuIcons)
{
    const QStringList tema = TextoConfiguracionTemaDefecto() << "mbVentas=Ventas,"
                                                             << "[END]";
    // Set by hand because this test loads its theme from text and not from the configuration.
    TemaAplicacion().EstiloActivo = true;
    TemaAplicacion().TemaPlano = false;
    QStringList lineas = tema;
    // Menu icons use button icon cells: mbVentas and its sub-menu variant.
    const int i = lineas.indexOf("[BUTTON_ICONS]");
    // Both entries are inserted at the same index, so they end up directly under the section
    // header, the second above the first.
    lineas.insert(i + 1, "mbVentas=0,0");
    lineas.insert(i + 1, "mbVentas3=16,0");
    TemaAplicacion().CargarDesdeTexto("Vizorera", lineas, HojaIconosDefecto());
    auto* menu = new TMainMenu(m_principal.get());
    auto* aplicaciones = new TMenuItem(menu, "&Aplicaciones");
    aplicaciones->setObjectName("Aplicaciones1");
    menu->Items()->Add(aplicaciones);
    // The icon is found through the caption, not the object name. The "&" of "&Ventas" does not
    // get in the way, and "Ventas de mostrador" also counts because it begins with the theme's
    // word.
    auto* ventas = new TMenuItem(menu, "&Ventas");
    auto* facturas = new TMenuItem(menu, "Ventas > Facturas");
    auto* otra = new TMenuItem(menu, "Compras");
    auto* sub = new TMenuItem(menu, "Ventas de mostrador");
    aplicaciones->Add(ventas);
    aplicaciones->Add(otra);
    ventas->Add(facturas);
    ventas->Add(sub);
    // Called only when the tree is complete, since an entry that has entries of its own takes
    // another icon.
    AsignarIconosMenu(m_principal.get());
    EXPECT_FALSE(ventas->Action()->icon().isNull()); // "mbVentas3": it has entries
    EXPECT_FALSE(sub->Action()->icon().isNull());
    EXPECT_TRUE(otra->Action()->icon().isNull());     // "mbDefault" is not in this theme
    EXPECT_TRUE(facturas->Action()->icon().isNull()); // "Facturas" after " > "
}

// A sample window in the default look, rendered for people to look at.
TEST_F(AspectoPrueba, SampleWindowScreenshot)
{
    TemaAplicacion().CargarBitmapsEstandar();
    TemaAplicacion().CargarConfiguracionTema(ConfiguracionInicio());
    // Changes the QApplication itself and not just this window, which is why the end of the test
    // has to undo it.
    TemaAplicacion().AplicarAplicacion(*qApp);

    TForm form;
    form.setObjectName("fEJEMPLO");
    form.SetCaption("Artículos");
    auto* raiz = new QVBoxLayout(&form);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto* control = new TPanel(&form);
    control->setObjectName("PanelControl");
    control->setFixedHeight(34);
    // The buttons get no icon here. Their object names are what the appearance pass goes by, and
    // mid(2) turns "pbAgregar" into the hint "Agregar".
    for (const char* nombre : {"pbAgregar", "pbEliminar", "pbBuscar", "pbRefrescar"}) {
        auto* boton = new TSpeedButton(control);
        boton->setObjectName(nombre);
        boton->setFixedSize(28, 26);
        boton->setToolTip(QString::fromLatin1(nombre).mid(2));
        FijarAlign(boton, alLeft);
    }
    raiz->addWidget(control);

    auto* datos = new QWidget(&form);
    auto* rejilla = new QGridLayout(datos);
    rejilla->setContentsMargins(12, 12, 12, 12);
    rejilla->setHorizontalSpacing(10);
    rejilla->setVerticalSpacing(8);
    // Adds one line of the grid, label on the left and editor on the right. The caller counts the
    // rows: row 4 is taken by the check box, which has no label, so the notes go to row 5.
    auto fila = [&](int n, const QString& etiqueta, QWidget* editor) {
        rejilla->addWidget(new TLabel(datos, etiqueta), n, 0);
        rejilla->addWidget(editor, n, 1);
    };
    auto* codigo = new TEdit(datos);
    codigo->setText("ART-00125");
    codigo->setReadOnly(true);
    fila(0, "Código", codigo);
    auto* descripcion = new TEdit(datos);
    descripcion->setText("Tornillo hexagonal M8 x 40 inoxidable");
    fila(1, "Descripción", descripcion);
    auto* familia = new TComboBox(datos);
    familia->SetItems({"Tornillería", "Herrajes", "Consumibles"});
    fila(2, "Familia", familia);
    auto* precio = new TEdit(datos);
    precio->setText("0,4850");
    precio->setAlignment(Qt::AlignRight);
    fila(3, "Precio", precio);
    auto* activo = new TCheckBox(datos, "Artículo activo");
    activo->setChecked(true);
    rejilla->addWidget(activo, 4, 1);
    auto* notas = new TMemo(datos);
    notas->SetLines({"Embalaje de 100 unidades.", "Proveedor habitual: Suministros Ibarra."});
    fila(5, "Observaciones", notas);
    rejilla->setColumnStretch(1, 1);
    // The stretch of 1 gives all spare height to the data area, while the two panels keep their
    // fixed height.
    raiz->addWidget(datos, 1);

    auto* botones = new TPanel(&form);
    botones->setFixedHeight(40);
    auto* cancelar = new TBitBtn(botones, "&Cancelar");
    cancelar->setObjectName("pbCancelar");
    auto* aceptar = new TBitBtn(botones, "&Aceptar");
    aceptar->setObjectName("pbAceptar");
    for (TBitBtn* b : {cancelar, aceptar}) {
        b->setFixedWidth(110);
        FijarAlign(b, alRight);
    }
    raiz->addWidget(botones);
    auto* barra = new TStatusBar(&form);
    barra->SetSimplePanel(true);
    barra->SetSimpleText("Registro 1 de 348");
    raiz->addWidget(barra);

    // Runs after the last control has been added, as controls created later would not be covered
    // by the pass.
    ConfigurarAspecto(&form);
    form.resize(560, 380);
    form.show();
    QCoreApplication::processEvents();
    const QPixmap imagen = form.grab();
    const QString carpeta =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots");
    // save() does not create folders, so the path has to exist first. It lies beside the program's
    // folder: a program in build/bin writes to build/screenshots.
    QDir().mkpath(carpeta);
    const QString archivo = carpeta + "/ventana-ejemplo.png";
    ASSERT_TRUE(imagen.save(archivo));
    std::cout << "Captura de la ventana de ejemplo: " << archivo.toStdString() << std::endl;
    // These two checks show that the picture was taken with theme icons and colours applied, which
    // saving the file alone would not prove.
    EXPECT_FALSE(aceptar->icon().isNull());
    EXPECT_EQ(codigo->palette().color(QPalette::Base),
              QColorDeTColor(TemaAplicacion().ColorSoloLectura()));
    form.hide();
    // The style sheet and palette belong to the QApplication shared by all tests of this program,
    // and the fixture does not restore them.
    qApp->setStyleSheet(QString());
    qApp->setPalette(QApplication::style()->standardPalette());
}

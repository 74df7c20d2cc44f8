#pragma once
// The theme layer of the styled look: the theme description ("Styles/ThemesConfig.ini"), the
// icon sheet from which buttons and menus take their 16 x 16 icons, the standard small bitmaps
// of grids and forms, and the colour mapping that makes design-time colours fit the active
// look.
//
// The look itself is a Qt palette plus a style sheet. A theme's palette comes from the system
// colour names of its colour set ("clBtnFace=$00F0F0F0"); its style sheet from the file
// "Styles/<look>.qss". A look without its files, or without a description file, takes the
// built-in default look (palette, style sheet, colour set and icons) without any error. The
// plain looks "Windows" and "Basic" keep Qt's own palette and no style sheet.

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/report/EstilosImpresion.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QObject;
class QApplication;
class QPainter;
class QRect;
class QWidget;

// System colours: 0x80000000 + the index of the desktop element.
constexpr TColor ColorSistema(int indice)
{
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(indice));
}
constexpr TColor clScrollBar = ColorSistema(0);
constexpr TColor clMenu = ColorSistema(4);
constexpr TColor clWindow = ColorSistema(5);
constexpr TColor clWindowText = ColorSistema(8);
constexpr TColor clAppWorkSpace = ColorSistema(12);
constexpr TColor clHighlight = ColorSistema(13);
constexpr TColor clHighlightText = ColorSistema(14);
constexpr TColor clBtnFace = ColorSistema(15);
constexpr TColor clBtnShadow = ColorSistema(16);
constexpr TColor clGrayText = ColorSistema(17);
constexpr TColor clBtnText = ColorSistema(18);
constexpr TColor clInfoText = ColorSistema(23);
constexpr TColor clInfoBk = ColorSistema(24);

constexpr bool EsColorSistema(TColor color)
{
    return color < 0;
}

// 0x00BBGGRR <-> Qt. A system colour is resolved through the palette given.
QColor QColorDeTColor(TColor color, const QPalette& paleta = QPalette());
TColor TColorDeQColor(const QColor& color);

// Each of red, green and blue multiplied by (1 - Grado/100), rounded half to even and kept
// within 0..255.
TColor OscurecerColor(TColor Color, double Grado);

class TTemaAplicacion
{
public:
    // ---- What the theme depends on (settled by CargarConfiguracionTema) ----
    // The styled look: "Coat" among the available look modes.
    bool EstiloActivo = false;
    // "Windows" or "Basic", or the styled look switched off by configuration: clWindowText is
    // then plain black for the colour functions.
    bool TemaPlano = true;
    // The active look's name ("AspectoAplicacion").
    QString NombreEstilo;

    // ---- The theme ----
    QString ThemeFeatures;
    QString ThemeHintText;
    QStringList ThemeColorSet;
    QStringList ThemeIconsList;
    QStringList ThemeMenuIconsList;
    QPixmap ThemeIcons;
    // The look's system colours and style sheet (empty: Qt's own drawing).
    QPalette Paleta;
    QString HojaEstilo;
    // The interface font named by the theme's features ("FontName=...,"); empty family when
    // the theme names none.
    QString NombreFuenteInterfaz;

    // Window colours of the look: the main window, MDI children and other windows.
    TColor ColorVentanaPrincipal = clBtnFace;
    TColor ColorVentanaMDI = clBtnFace;
    TColor ColorOtrasVentanas = clBtnFace;

    // ---- Standard bitmaps of grids and forms ----
    QPixmap BMPSeleccionado, BMPDocElectronicaON, BMPDocElectronicaOFF, BMPSemaforo,
        BMPSemaforoZNEVERDE, BMPSemaforoZNEROJO, BMPSemaforoZNEAMBAR, BMPLedVerdeON, BMPLedAmbarON,
        BMPLedRojoON, BMPContextMenuPanelControl, BMPInformacion;

    // Draws the standard bitmaps (the program has no bitmap resources of its own).
    void CargarBitmapsEstandar();
    // Reads the theme of the configured look (only in the styled look; otherwise the plain
    // look is settled and the theme stays empty).
    void CargarConfiguracionTema(const TConfiguracionInicio& cfg = ConfiguracionInicio());
    // Reads the theme from a description text (the file's lines) and an icon sheet.
    void CargarDesdeTexto(const QString& nombreEstilo, const QStringList& lineas,
                          const QPixmap& hojaIconos);
    // The name of the icon sheet and the colour-set section that CargarDesdeTexto settled.
    QString IconSet() const { return m_iconSet; }
    QString SectionColorSet() const { return m_sectionColorSet; }

    // Copies the button's 16 x 16 theme icon into BitMap; false (BitMap unchanged) when the
    // theme has no icon for it.
    bool AsignarIcono(const QString& NombreBoton, QPixmap& BitMap,
                      const QString& Opciones = {}) const;
    // Whether the theme lists an icon for the button name.
    bool TieneIcono(const QString& NombreBoton) const;
    // The icon of a button, its bottom-left colour transparent; null when the theme has none.
    QPixmap IconoTema(const QString& NombreBoton) const;

    // The colour to use for a system colour.
    TColor GetStyleSystemColor(TColor Color) const;
    // The theme's colour for a design colour.
    TColor GetBetterColor(TColor Color) const;
    // The background colour of a control.
    TColor GetStyleColor(const QWidget* Control) const;
    // "sfGridItemNormal" and "sfTextLabelNormal": the look's font colour of that element.
    TColor GetStyleFontColor(const QString& StyleFont, TColor Defecto) const;
    // Background and fixed cells of a grid ("ReadOnly" in Opciones: the read-only colours).
    void SetDBGridStyleColor(QAbstractItemView* DBGrid, const QString& Opciones) const;
    // The read-only background and the grids' fixed-cell colour of the look.
    TColor ColorSoloLectura() const;
    TColor ColorCeldasFijas() const;
    // The look names available: the style files of the folder "Styles".
    QStringList GetListaEstilos(const TConfiguracionInicio& cfg = ConfiguracionInicio()) const;
    // The theme's web page ("URL=" of the hint text).
    QString URLTema() const;
    // The theme's information lines for the information image's hint.
    QString TextoAyudaTema() const;

    // Sets the look's palette and style sheet on the application.
    void AplicarAplicacion(QApplication& aplicacion) const;

    // A 16 x 16 icon centred in a cell 20 pixels wide at OffSet (-1: at the rectangle's left),
    // the cell first filled with the colour found under the icon's top-left corner, the icon
    // drawn with its bottom-left pixel's colour as transparent.
    static void DrawBitmapInCanvas(QPainter& Canvas, const QPixmap& Bitmap, int OffSet,
                                   const QRect& DestRect);

private:
    void AsentarPaleta();
    void CargarBitmapsTema();
    QString m_iconSet;
    QString m_sectionColorSet;
};

// The one theme of the running program.
TTemaAplicacion& TemaAplicacion();
// A design-time colour as the running program's theme draws it legibly.
QColor ColorLegible(TColor Color);

// The built-in theme description and icon sheet of the default look.
QStringList TextoConfiguracionTemaDefecto();
QPixmap HojaIconosDefecto();
// The default look's icon of a button name, whatever look runs (null when it has none): the
// icons the program's own bars need in the plain look too.
QPixmap IconoPropio(const QString& NombreBoton);

// The background of the main window and its theme information image (nothing with the look
// "Basic"). "Image1" takes "Styles/<look>Background.jpg" in the styled look or
// "Styles/DefaultBackground.jpg" without it, falling back to the default picture and then to a
// one-pixel-high picture, so that the main window does not ask again. "ImagenXOQ" becomes
// "InfoTheme": the information image at the top right, whose hint lists the theme's
// information lines and whose click opens the theme's web page.
void AsignarBackgroundTema(QWidget* AForm, const TConfiguracionInicio& cfg = ConfiguracionInicio());

// Opens the theme's web page ("URL=" of the hint text) through NavegadorPaginaTema.
void OnImagenXOQClick(QObject* Sender);
// The web browser window that opens the theme's page; by default the desktop's browser.
std::function<void(const QString& URL)>& NavegadorPaginaTema();

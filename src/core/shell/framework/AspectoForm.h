#pragma once
// Form appearance: the interface scale (from the base resolution to the one chosen by
// "MagnificacionAplicacion"), the per-window appearance pass of the styled look (fonts,
// colours, read-only backgrounds, theme icons on buttons and menus) and the standard sizes and
// positions of windows inside the main window.

#include "core/shell/startup/ConfiguracionInicio.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

class QMdiArea;
class QWidget;

// Standard sizes at the base resolution.
namespace TamanoEstandar
{
constexpr int kAnchoVentana = 969;
constexpr int kAltoVentana = 609;
constexpr int kAnchoVentanaPrincipal = 1280;
constexpr int kAltoVentanaPrincipal = 720;
constexpr int kAltoPestanas = 22;
constexpr int kMargenMenu = 12;
} // namespace TamanoEstandar

// The windows the standard sizes refer to. The main window registers itself when it is
// created; tests set their own.
struct TEntornoVentanas {
    QPointer<QWidget> VentanaPrincipal;
    QPointer<QMdiArea> AreaMDI;
    // Width of the side menu (kept by the side menu).
    int AnchoMenuLateral = 0;
    // The screen and its work area; empty: those of the primary screen.
    QRect Pantalla;
    QRect AreaTrabajo;
};
TEntornoVentanas& EntornoVentanas();

// Whether a window is an MDI child (shown in the main window's MDI area, or of that style).
bool EsVentanaHijaMDI(const QWidget* form);

// Whether the styled look ("Coat") is available.
bool EstiloDisponible(const TConfiguracionInicio& cfg = ConfiguracionInicio());

// Value x PPIInterfaz / PPIBase in the styled look (integer multiply-divide, rounded); with
// "AppliedDPI" in Mode and a screen resolution other than 96, Value x 96 / PPIPantalla.
int ScaleValue(int Value, const QString& Mode = {},
               const TConfiguracionInicio& cfg = ConfiguracionInicio());
int UnscaleValue(int Value, const TConfiguracionInicio& cfg = ConfiguracionInicio());

// The interface font (the theme's font at the application's size); an empty family when the
// theme names none.
QFont FuenteInterfaz();

// Scales a window from the base to the interface resolution (styled look only). DPI and
// UseFontScale are accepted for the callers' sake: the scale is always PPIInterfaz / PPIBase.
void EscalaFormulario(QWidget* AForm, int DPI = 0, bool UseFontScale = false);
// The appearance pass of a window (main window, MDI child or other window).
void ConfigurarAspecto(QWidget* Sender);
// Theme icons of the bit buttons and speed buttons of a window.
void AsignarIconosBotones(QWidget* Sender);
// Theme icons of the main window's "Aplicaciones1" menu and its entries.
void AsignarIconosMenu(QWidget* VentanaPrincipal);
// Standard size and position. Options: "Design", "RightSide", "Fit", "FitHeight",
// "AutoScaled", "NoSizeable".
void SetFormDimensionStd(QWidget* Form, const QString& Opciones);

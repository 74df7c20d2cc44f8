#pragma once
// The company's report parameters applied to a report before it prints, and the company logo
// put into a report image or the main window's logo.

#include <QImage>
#include <QSize>
#include <QString>

class QLabel;
class TInforme;
class TImagenInforme;

// The general report parameters (PARAGENE) that adapt a report.
struct TParametrosInformes {
    int MargenIzquierdoImpresora = 0;            // 0 leaves the report's own (mm)
    QString TipoCombinacionTramas = QStringLiteral("Standard");
    double FCompresionListados = 1;              // 0 disables scaling
    double FCompresionTLetraListados = 1;        // 0 disables scaling
    QString TipoLetraListados = QStringLiteral("Por Defecto");
    // The running data module's current parameters.
    static TParametrosInformes Actuales();
};

// Applies the parameters: the left margin, black texts and pens in "Blanco y Negro", and the
// horizontal scale of positions, widths and font sizes (positions counted in screen pixels,
// 96 per inch, as the report designer laid them out; truncated; texts move 4 pixels right).
// Every error inside is swallowed.
void AplicarParametrosQuickReport(TInforme& QuickReport, const TParametrosInformes& Parametros);
void AplicarParametrosQuickReport(TInforme& QuickReport);

// The logo fitted to a box of the given shape without distortion: a wide (or square) logo
// keeps its width and is centred vertically on a white picture of the box's proportions; a
// tall one keeps its height and is centred horizontally.
QImage AjustarLogo(const QImage& Logo, const QSize& Caja);
// A report image: the logo fitted to the image's box; no path or no file leaves it as it is.
void AsignarLogoEmpresa(TImagenInforme* Imagen, const QString& Path);
// A screen image: hidden, and shown again with the logo only while the setting
// "VisualizarLogoEmpresaEnMenu" is "SI"; a logo that is neither PNG, BMP nor JPEG gets a
// 2-pixel frame in the window-text colour.
void AsignarLogoEmpresa(QLabel* Imagen, const QString& Path);

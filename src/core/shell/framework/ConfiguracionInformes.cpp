/*
 * Adapts a report's design to the company's print parameters and prepares the company logo for
 * paper and screen. The parameters are read from ModuloDatos as one snapshot; the report's bands
 * are then walked, changing colours, positions, widths and fonts in place. Because the design
 * itself is rewritten, the scaling accumulates: applying a factor of 0.8 twice leaves widths near
 * 0.64. Both logo overloads decode the file through the same reader, but the report image is also
 * padded to the shape of its box.
 */
#include "core/shell/framework/ConfiguracionInformes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/report/Informe.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace
{
constexpr double kPxPorMM = 96.0 / 25.4;

// Rounds to whole pixels before scaling and truncates after it, then returns to millimetres. With
// 50 mm, factor 0.8 and an offset of 4: 188.98 becomes 189 pixels, 151.2 is cut to 151, plus 4
// makes 155, about 41.01 mm.
double Escalar(double mm, double factor, double desplazamientoPx)
{
    const double px = std::round(mm * kPxPorMM);
    return (std::trunc(px * factor) + desplazamientoPx) / kPxPorMM;
}

QImage LeerLogo(const QString& path)
{
    QImageReader lector(path);
    const QImage leida = lector.read();
    if (leida.isNull())
        return {};
    // Transparent parts print white, as on the white bitmap the logo was drawn on.
    QImage logo(leida.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill must come before the logo is painted over
    // it.
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.drawImage(0, 0, leida);
    return logo;
}

void AplicarFuente(TFuenteInforme& f, const TParametrosInformes& par, bool conNombre)
{
    // Size 10 at a factor of 0.85 becomes 8, because the fraction is dropped.
    f.Tamano = int(std::trunc(f.Tamano * par.FCompresionTLetraListados));
    if (conNombre && par.TipoLetraListados != QLatin1String("Por Defecto"))
        f.Nombre = par.TipoLetraListados;
}
} // namespace

TParametrosInformes TParametrosInformes::Actuales()
{
    TParametrosInformes p;
    // Without a data module the defaults stand, and they leave a report as designed.
    if (!ModuloDatos)
        return p;
    p.MargenIzquierdoImpresora = ModuloDatos->ParamGeneral("MargenIzquierdoImpresora").toInt();
    const QString tramas = ModuloDatos->ParamGeneralTexto("TipoCombinacionTramas");
    if (!tramas.isEmpty())
        p.TipoCombinacionTramas = tramas;
    // A value that is not a number converts to 0, and 0 switches the scaling off.
    p.FCompresionListados = ModuloDatos->ParamGeneral("FCompresionListados").toDouble();
    p.FCompresionTLetraListados = ModuloDatos->ParamGeneral("FCompresionTLetraListados").toDouble();
    p.TipoLetraListados = ModuloDatos->ParamGeneralTexto("TipoLetraListados");
    return p;
}

void AplicarParametrosQuickReport(TInforme& QuickReport, const TParametrosInformes& par)
{
    try {
        if (par.MargenIzquierdoImpresora != 0)
            QuickReport.MargenIzquierdo = par.MargenIzquierdoImpresora;
        const bool blancoYNegro = par.TipoCombinacionTramas == QLatin1String("Blanco y Negro");
        // Factors of 1 still enter the scaling branch when a specific typeface is set, since the
        // typeface is applied there; texts then get their 4-pixel shift as well.
        const bool escalar =
            par.FCompresionListados != 0 && par.FCompresionTLetraListados != 0 &&
            !(par.FCompresionListados == 1 && par.FCompresionTLetraListados == 1 &&
              par.TipoLetraListados == QLatin1String("Por Defecto"));
        for (const auto& banda : QuickReport.Bandas())
            for (const auto& e : banda->Elementos()) {
                auto* texto = dynamic_cast<TTextoInforme*>(e.get());
                auto* figura = dynamic_cast<TFiguraInforme*>(e.get());
                if (blancoYNegro && texto && texto->Fuente.Color != clWhite)
                    texto->Fuente.Color = clBlack;
                if (blancoYNegro && figura)
                    figura->ColorPluma = clBlack;
                if (!escalar)
                    continue;
                if (texto) {
                    e->X = Escalar(e->X, par.FCompresionListados, 4);
                    e->Ancho = Escalar(e->Ancho, par.FCompresionListados, 0);
                    AplicarFuente(texto->Fuente, par, true);
                } else if (figura || dynamic_cast<TImagenInforme*>(e.get())) {
                    e->X = Escalar(e->X, par.FCompresionListados, 0);
                    e->Ancho = Escalar(e->Ancho, par.FCompresionListados, 0);
                }
            }
    } catch (...) {
        // A report prints with its own design when its parameters cannot be applied.
    }
}

void AplicarParametrosQuickReport(TInforme& QuickReport)
{
    AplicarParametrosQuickReport(QuickReport, TParametrosInformes::Actuales());
}

QImage AjustarLogo(const QImage& Logo, const QSize& Caja)
{
    // Returning here also keeps the divisions below from a zero width or height.
    if (Logo.isNull() || Caja.width() <= 0 || Caja.height() <= 0)
        return Logo;
    QSize tamano;
    QPoint origen;
    // A 200 by 100 logo for a square box gets a 200 by 200 picture and is drawn 50 pixels down; a
    // 100 by 200 logo gets the same picture and is drawn 50 pixels in.
    if (Logo.width() >= Logo.height()) {
        tamano = QSize(Logo.width(), int(Logo.width() * (double(Caja.height()) / Caja.width())));
        origen = QPoint(0, (tamano.height() - Logo.height()) / 2);
    } else {
        tamano = QSize(int(Logo.height() * (double(Caja.width()) / Caja.height())), Logo.height());
        origen = QPoint((tamano.width() - Logo.width()) / 2, 0);
    }
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.drawImage(origen, Logo);
    return imagen;
}

void AsignarLogoEmpresa(TImagenInforme* Imagen, const QString& Path)
{
    if (!Imagen || Path.isEmpty() || !QFileInfo::exists(Path))
        return;
    const QImage logo = LeerLogo(Path);
    if (logo.isNull())
        return;
    // The box's shape in hundredths of a millimetre keeps its proportions exactly enough.
    Imagen->Imagen =
        AjustarLogo(logo, QSize(int(Imagen->Ancho * 100), int(Imagen->Alto * 100)));
}

void AsignarLogoEmpresa(QLabel* Imagen, const QString& Path)
{
    if (!Imagen)
        return;
    // Hidden first, so that each early return below leaves no old logo on screen.
    Imagen->hide();
    if (Path.isEmpty() || !QFileInfo::exists(Path) ||
        ConfiguracionInicio().VisualizarLogoEmpresaEnMenu != QLatin1String("SI"))
        return;
    QImage logo = LeerLogo(Path);
    if (logo.isNull())
        return;
    const QString extension = QFileInfo(Path).suffix().toUpper();
    if (extension != "PNG" && extension != "BMP" && extension != "JPG" && extension != "JPEG") {
        QPainter p(&logo);
        p.setPen(QPen(Imagen->palette().color(QPalette::WindowText), 2));
        // The 2-pixel pen is centred on this rectangle, so the 1-pixel inset keeps the whole line
        // inside the picture.
        p.drawRect(QRectF(1, 1, logo.width() - 2, logo.height() - 2));
    }
    Imagen->setPixmap(QPixmap::fromImage(logo));
    Imagen->show();
}

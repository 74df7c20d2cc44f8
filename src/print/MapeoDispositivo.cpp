/*
 * Computes where a layout coordinate falls on the page and on each device. PosicionX and PosicionY
 * add margin, line offset and label offset and give a position in layout units; ImpresoraX,
 * PantallaX and their Y pairs scale such a position to pixels. PrepararPaginaPDF borrows the
 * preview's size fields for a PDF run, and RestaurarPaginaPantalla puts them back.
 */
#include "print/MapeoDispositivo.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace
{

// Rounding of the platform: halves go to the even neighbour. A page of no size gives no
// finite position: it maps to pixel 0 rather than to an undefined conversion.
int Redondear(double v)
{
    return std::isfinite(v) ? int(std::nearbyint(v)) : 0;
}

constexpr double kInversoPulgadaMM = 0.03937007874015748;

} // namespace

double TMapeoDispositivo::PosicionX(double x) const
{
    // The margin is divided by the compression because, outside text mode, the device step
    // multiplies the whole sum by it; the margin so keeps its full size.
    double p = x + MargenX / CompresionX;
    if (NumColumnasX > 1) {
        int c = ContadorImpresosPorHoja < NumColumnasX ? ContadorImpresosPorHoja
                                                       : ContadorImpresosPorHoja % NumColumnasX;
        // Remainder 0 is the last column: with 3 columns, label 5 gives 2 and label 6 gives 0,
        // hence 3.
        if (c == 0)
            c = NumColumnasX;
        p += (c - 1) * MedidasX / CompresionX;
    }
    return p;
}

double TMapeoDispositivo::PosicionY(double y) const
{
    const double lineas = InicioLineas + double(NumeroLinea - 1) * AlturaLinea;
    double p;
    if (EstaProcesandoLineas)
        p = y + MargenY / CompresionY + lineas;
    else if (EstaProcesandoPie && FinLineas == 9999)
        p = y + MargenY / CompresionY + (EsModoTexto ? PosYModoTexto : lineas);
    else
        p = y + MargenY / CompresionY;
    if (NumColumnasY != 1 && NumColumnasX > 0) {
        // Labels fill a row before the next one starts: with 3 columns, label 3 gives row 0 and
        // label 4 gives ceil(1.33) - 1 = 1.
        const int r = int(std::ceil(double(ContadorImpresosPorHoja) / NumColumnasX)) - 1;
        p += r * MedidasY / CompresionY;
    }
    return p;
}

int TMapeoDispositivo::ImpresoraX(double p) const
{
    const double escala = double(AnchuraPaginaImpresora) / PaginaWidth;
    return Redondear(escala * p * (EsModoTexto ? kColumnaTextoMM : CompresionX));
}

int TMapeoDispositivo::ImpresoraY(double p) const
{
    // A text-mode line is already a device position.
    if (EsModoTexto)
        return Redondear(p);
    return Redondear(double(LongitudPaginaImpresora) / PaginaHeight * p * CompresionY);
}

int TMapeoDispositivo::PantallaX(double p) const
{
    const double escala = double(PantallaVisualWidth) / PaginaWidth;
    return Redondear(escala * p * (EsModoTexto ? kColumnaTextoMM : CompresionX));
}

int TMapeoDispositivo::PantallaY(double p) const
{
    const double escala = double(PantallaVisualHeight) / PaginaHeight;
    return Redondear(escala * p * (EsModoTexto ? kLineaTextoMM : CompresionY));
}

int TMapeoDispositivo::PixelesPDFX(int mm) const
{
    return Redondear(DPI * (mm * kInversoPulgadaMM));
}

int TMapeoDispositivo::PixelesPDFY(int mm) const
{
    return Redondear(DPI * (mm * kInversoPulgadaMM));
}

void TMapeoDispositivo::PrepararPaginaPDF(int resolucionImpresosPDF)
{
    // Kept before the sizes are overwritten; a second call without a restore in between would keep
    // the PDF sizes instead.
    PantallaVisualWidthAnt = PantallaVisualWidth;
    PantallaVisualHeightAnt = PantallaVisualHeight;
    DPI = resolucionImpresosPDF == 0 ? 150 : resolucionImpresosPDF;
    // PixelesPDFX and PixelesPDFY read DPI, so it is set first: 210 mm at 150 give 1240 pixels.
    PantallaVisualWidth = PixelesPDFX(PaginaWidth);
    PantallaVisualHeight = PixelesPDFY(PaginaHeight);
}

void TMapeoDispositivo::RestaurarPaginaPantalla()
{
    PantallaVisualWidth = PantallaVisualWidthAnt;
    PantallaVisualHeight = PantallaVisualHeightAnt;
}

int AnchoFisicoImpresora(const QPrinter& impresora)
{
    return qRound(impresora.paperRect(QPrinter::DevicePixel).width());
}

int AltoFisicoImpresora(const QPrinter& impresora)
{
    return qRound(impresora.paperRect(QPrinter::DevicePixel).height());
}

int ResolucionImpresoraX(const QPrinter& impresora)
{
    return impresora.logicalDpiX();
}

int ResolucionImpresoraY(const QPrinter& impresora)
{
    return impresora.logicalDpiY();
}

int ResolucionPantallaX(const QWidget* ventana)
{
    if (ventana)
        return ventana->logicalDpiX();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a screen, 96 pixels per inch are assumed.
    return pantalla ? qRound(pantalla->logicalDotsPerInchX()) : 96;
}

int ResolucionPantallaY(const QWidget* ventana)
{
    if (ventana)
        return ventana->logicalDpiY();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? qRound(pantalla->logicalDotsPerInchY()) : 96;
}

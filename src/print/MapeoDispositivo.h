#pragma once

// Turns layout coordinates of a print format into page positions (margins, line area, floating
// footers, label grid) and those into printer, preview or PDF pixels. The engine keeps these
// values up to date while it pages a document.

// A text-mode format counts in character cells: 10 characters and 6 lines per inch.
constexpr double kColumnaTextoMM = 2.54;
constexpr double kLineaTextoMM = 4.233333333333333;

struct TMapeoDispositivo {
    int PaginaWidth = 210;
    int PaginaHeight = 297;
    double MargenX = 0, MargenY = 0;
    double CompresionX = 1, CompresionY = 1;
    bool EsModoTexto = false;
    bool EstaProcesandoLineas = false;
    bool EstaProcesandoPie = false;
    int InicioLineas = 0;
    int FinLineas = 0;
    int NumeroLinea = 1;
    int AlturaLinea = 0;
    int PosYModoTexto = 0;
    int NumColumnasX = 1, NumColumnasY = 1;
    double MedidasX = 0, MedidasY = 0;
    int ContadorImpresosPorHoja = 1;
    int AnchuraPaginaImpresora = 0, LongitudPaginaImpresora = 0;
    int PantallaVisualWidth = 0, PantallaVisualHeight = 0;
    int DPI = 150;

    double PosicionX(double x) const;
    double PosicionY(double y) const;
    int ImpresoraX(double p) const;
    int ImpresoraY(double p) const;
    int PantallaX(double p) const;
    int PantallaY(double p) const;
    int PixelesPDFX(int mm) const;
    int PixelesPDFY(int mm) const;
    // Millimetres handed to the PDF writer.
    double MilimetrosPDFX(double x) const { return PosicionX(x) * CompresionX; }
    double MilimetrosPDFY(double y) const { return PosicionY(y) * CompresionY; }
    // A PDF run draws its pages on bitmaps of the PDF resolution (150 when the parameter is 0);
    // the preview's sizes are kept meanwhile and come back with RestaurarPaginaPantalla.
    void PrepararPaginaPDF(int resolucionImpresosPDF);
    void RestaurarPaginaPantalla();
    int PantallaVisualWidthAnt = 0, PantallaVisualHeightAnt = 0;
};

class QPrinter;
class QWidget;

// Device metrics, read from the current printer and from the main window's canvas each time
// they are asked for: the printer's physical sheet in device pixels and its pixels per inch,
// and the screen's pixels per inch (of the primary screen when there is no window).
int AnchoFisicoImpresora(const QPrinter& impresora);
int AltoFisicoImpresora(const QPrinter& impresora);
int ResolucionImpresoraX(const QPrinter& impresora);
int ResolucionImpresoraY(const QPrinter& impresora);
int ResolucionPantallaX(const QWidget* ventana = nullptr);
int ResolucionPantallaY(const QWidget* ventana = nullptr);

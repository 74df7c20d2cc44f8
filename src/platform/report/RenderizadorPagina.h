#pragma once

#include "platform/report/PaginaVectorial.h"

#include <QFont>
#include <QImage>
#include <QRectF>

class QPainter;
class QPrinter;

// Draws pages of the vector page model with a QPainter: the preview's screen, printers and
// pictures of a page. The fonts are the metric twins of the PDF writer's standard fonts
// (Liberation Sans for Helvetica/Arial, Liberation Mono for Courier), so a text takes the same
// room on screen, on paper and in the PDF.
class TRenderizadorPagina
{
public:
    // pxPorMM: device pixels per millimetre; dpi: the resolution the pen widths refer to.
    static void Dibujar(QPainter& painter, const TPaginaVectorial& pagina, double pxPorMM, int dpi);
    // The page on a white picture at the given resolution.
    static QImage Imagen(const TPaginaVectorial& pagina, double puntosPorPulgada, int dpi);

    // The font the renderers use for a font of the page model, at a pixel size.
    static QFont Fuente(const QString& nombre, TFontStyles estilo, double pixeles);
    // The width a text takes in the page model's font, in millimetres.
    static double AnchoTextoMM(const QString& texto, const QString& nombre, int tamano,
                               TFontStyles estilo);
    // The box a clipped text is cut to, in millimetres: from x, `ancho` wide, one text height
    // tall around the line of a text whose top is at y (the same baseline on every output).
    static QRectF CajaCorteMM(double x, double y, double ancho, const QString& nombre, int tamano,
                              TFontStyles estilo);
    // The start of a text whose characters begin inside `ancho` millimetres: what a clipped
    // text shows at least in part.
    static QString TextoVisible(const QString& texto, double ancho, const QString& nombre,
                                int tamano, TFontStyles estilo);
};

class TMedidasFuente;

// The page model's font of a name, size and style, found once to measure many texts in it: a
// report measures every value it aligns or wraps, mostly in one font. The widths are
// AnchoTextoMM's (which measures through it); the font's measures are kept for the process.
class TMedidaTexto
{
public:
    TMedidaTexto(const QString& nombre, int tamano, TFontStyles estilo);
    double AnchoMM(const QString& texto) const;
    // AnchoMM of a text that is one line as it stands (not empty, no blank at either end nor
    // two together, no line break: when it fits, its own only line), else -1.
    double AnchoLineaMM(const QString& texto) const;

private:
    TMedidasFuente* FMedidas;
    int FTamano;
};

// Sends pages to a printer one at a time (each page keeps its own size).
class TImpresionPaginas
{
public:
    explicit TImpresionPaginas(QPrinter& impresora, int dpi = 150);
    ~TImpresionPaginas();
    TImpresionPaginas(const TImpresionPaginas&) = delete;
    TImpresionPaginas& operator=(const TImpresionPaginas&) = delete;

    // False when the printer cannot be opened (the job was not started).
    bool Pagina(const TPaginaVectorial& pagina);
    bool Terminar();
    int Paginas() const { return FPaginas; }

    static bool Imprimir(const TDocumentoVectorial& documento, QPrinter& impresora);

private:
    QPrinter& FImpresora;
    int FDPI;
    QPainter* FPainter = nullptr;
    int FPaginas = 0;
    bool FError = false;
};

// The page model's colours for Qt.
QColor ColorQt(TColor color);

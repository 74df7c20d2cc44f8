#pragma once

#include "print/EstilosImpresion.h"

#include <QImage>
#include <QString>

#include <vector>

class TPdfVectorialWriter;

// One drawing step of a page, in millimetres from the page's top-left corner. Documents and
// reports record their pages in this model; the PDF writer (and later the printer and the
// preview) replays them.
struct TElementoVectorial {
    enum class TTipo { Fuente, Texto, Linea, Rectangulo, Imagen };
    TTipo Tipo = TTipo::Texto;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double RadioX = 0, RadioY = 0;
    QString Texto;          // text of a run; font name of a font change
    int Tamano = 0;         // font size in points
    TFontStyles Estilo = 0; // font style
    TColor Color = clBlack; // font or pen colour
    int AnchoPx = 1;        // pen width in device pixels
    TPenStyle EstiloLapiz = TPenStyle::psSolid;
    TColor ColorRelleno = clWhite;
    TBrushStyle EstiloRelleno = TBrushStyle::bsClear;
    QImage Imagen; // pictures and barcode symbols, drawn stretched to the box
};

struct TPaginaVectorial {
    double AnchoMM = 210;
    double AltoMM = 297;
    std::vector<TElementoVectorial> Elementos;

    void CambiarFuente(const QString& nombre, int tamano, TColor color, TFontStyles estilo);
    void Texto(double x, double y, const QString& texto);
    void Linea(double x1, double y1, double x2, double y2, int anchoPx, TColor color,
               TPenStyle estilo);
    void Rectangulo(double x1, double y1, double x2, double y2, int anchoPx, TColor colorLapiz,
                    TPenStyle estiloLapiz, TColor colorRelleno, TBrushStyle estiloRelleno);
    void Imagen(double x1, double y1, double x2, double y2, const QImage& imagen);
};

struct TDocumentoVectorial {
    std::vector<TPaginaVectorial> Paginas;
    int DPI = 150; // resolution the pen widths in pixels refer to

    TPaginaVectorial& NuevaPagina(double anchoMM, double altoMM);
    // Replays every page into the writer (after clearing it).
    void EscribirEnPdf(TPdfVectorialWriter& writer) const;
};

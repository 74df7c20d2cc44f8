#pragma once

#include "platform/report/EstilosImpresion.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class TPdfVectorialWriter;

// One drawing step of a page, in millimetres from the page's top-left corner. Documents and
// reports record their pages in this model; the PDF writer (and later the printer and the
// preview) replays them.
struct TElementoVectorial {
    enum class TTipo { Fuente, Texto, Linea, Rectangulo, Imagen, Barras };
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
    QImage Imagen; // pictures, drawn stretched to the box; the module grid of a barcode
    double Corte = 0; // texts: the width they are clipped to (0: not clipped)

    // A font change (an empty name, a size of 0: the font's stay).
    static TElementoVectorial Fuente(const QString& nombre, int tamano, TColor color,
                                     TFontStyles estilo);
};

// The dark modules of a barcode symbol (one pixel per module, dark = module) as rectangles in
// module units, with equal runs of neighbouring rows merged: a linear symbol gives one
// rectangle per bar. Printers, screen and PDF draw barcodes from these as vector shapes.
std::vector<QRect> RectangulosDeModulos(const QImage& modulos);

// Where a page sends its steps as they are made instead of keeping them (a PDF written on a
// thread of its own records them its own way). The text's characters are the caller's: a
// report rewrites its cell texts in place, so they are to be copied, not kept.
class TPasosPagina
{
public:
    virtual ~TPasosPagina() = default;
    virtual void CambiarFuente(const QString& nombre, int tamano, TColor color,
                               TFontStyles estilo) = 0;
    // anchoCorte > 0: the text is clipped to that width.
    virtual void Texto(double x, double y, const QString& texto, double anchoCorte) = 0;
    // A line, rectangle, picture or barcode.
    virtual void Paso(TElementoVectorial&& elemento) = 0;
};

struct TPaginaVectorial {
    double AnchoMM = 210;
    double AltoMM = 297;
    std::vector<TElementoVectorial> Elementos;

    // From here on the page's steps go straight to the writer's current page as they are made,
    // in the same calls a replay of Elementos would make, and Elementos stays empty: a PDF
    // written page by page keeps no element and no text of a listing's page. Only for a page
    // no step of which is changed or read back once made. A copy of the page keeps its steps,
    // never the writer.
    void EscribirDirectoEn(TPdfVectorialWriter& writer, int dpi);
    // The same, the steps sent to `pasos` as they are made.
    void EnviarPasosA(TPasosPagina& pasos);
    bool Directa() const { return FDirecto.Writer != nullptr || FDirecto.Pasos != nullptr; }

    void CambiarFuente(const QString& nombre, int tamano, TColor color, TFontStyles estilo);
    // A text whose top is at y; with a width, what passes x + anchoCorte is cut off (one text
    // height tall box).
    void Texto(double x, double y, const QString& texto, double anchoCorte = 0);
    void Linea(double x1, double y1, double x2, double y2, int anchoPx, TColor color,
               TPenStyle estilo);
    void Rectangulo(double x1, double y1, double x2, double y2, int anchoPx, TColor colorLapiz,
                    TPenStyle estiloLapiz, TColor colorRelleno, TBrushStyle estiloRelleno);
    void Imagen(double x1, double y1, double x2, double y2, const QImage& imagen);
    // A barcode symbol stretched to the box, drawn as filled black rectangles.
    void Barras(double x1, double y1, double x2, double y2, const QImage& modulos);

private:
    struct TDirecto {
        TPdfVectorialWriter* Writer = nullptr;
        TPasosPagina* Pasos = nullptr;
        int DPI = 150;
        TDirecto() = default;
        TDirecto(const TDirecto&) {}
        TDirecto& operator=(const TDirecto&)
        {
            Writer = nullptr;
            Pasos = nullptr;
            return *this;
        }
    };
    TDirecto FDirecto;
    // A step other than a text: to the writer, to the steps' receiver or into Elementos.
    void Anadir(TElementoVectorial&& elemento);
};

struct TDocumentoVectorial {
    std::vector<TPaginaVectorial> Paginas;
    int DPI = 150; // resolution the pen widths in pixels refer to

    TPaginaVectorial& NuevaPagina(double anchoMM, double altoMM);
    // Replays every page into the writer (after clearing it).
    void EscribirEnPdf(TPdfVectorialWriter& writer) const;
    // Replays one page as a new page of the writer.
    static void EscribirPaginaEnPdf(const TPaginaVectorial& pagina, TPdfVectorialWriter& writer,
                                    int dpi);
    // One step into the writer's current page.
    static void EscribirElementoEnPdf(const TElementoVectorial& elemento,
                                      TPdfVectorialWriter& writer, int dpi);
};

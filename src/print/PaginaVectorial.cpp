/*
 * Records drawing steps as a flat list of elements per page and later plays them back into a PDF
 * writer. The page methods each append one element holding the data its kind needs and leave the
 * other fields at their defaults. The document owns the pages, and EscribirEnPdf walks pages and
 * elements in the order they were recorded. That order carries meaning: a font change is an
 * element of its own, so a text depends on the font element recorded before it.
 */
#include "print/PaginaVectorial.h"

#include "print/PdfVectorialWriter.h"

void TPaginaVectorial::CambiarFuente(const QString& nombre, int tamano, TColor color,
                                     TFontStyles estilo)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Fuente;
    e.Texto = nombre;
    e.Tamano = tamano;
    e.Color = color;
    e.Estilo = estilo;
    Elementos.push_back(e);
}

// Stores no font or colour of its own; the run takes what the last CambiarFuente set, so that call
// has to come first.
void TPaginaVectorial::Texto(double x, double y, const QString& texto)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Texto;
    e.X1 = x;
    e.Y1 = y;
    e.Texto = texto;
    Elementos.push_back(e);
}

void TPaginaVectorial::Linea(double x1, double y1, double x2, double y2, int anchoPx, TColor color,
                             TPenStyle estilo)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Linea;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.AnchoPx = anchoPx;
    e.Color = color;
    e.EstiloLapiz = estilo;
    Elementos.push_back(e);
}

// RadioX and RadioY are not parameters here, so they stay 0 in the recorded element.
void TPaginaVectorial::Rectangulo(double x1, double y1, double x2, double y2, int anchoPx,
                                  TColor colorLapiz, TPenStyle estiloLapiz, TColor colorRelleno,
                                  TBrushStyle estiloRelleno)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Rectangulo;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.AnchoPx = anchoPx;
    e.Color = colorLapiz;
    e.EstiloLapiz = estiloLapiz;
    e.ColorRelleno = colorRelleno;
    e.EstiloRelleno = estiloRelleno;
    Elementos.push_back(e);
}

void TPaginaVectorial::Imagen(double x1, double y1, double x2, double y2, const QImage& imagen)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Imagen;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.Imagen = imagen;
    Elementos.push_back(e);
}

// The reference points into the Paginas vector. The next call may reallocate that vector, so
// finish one page before asking for another and don't keep the old reference.
TPaginaVectorial& TDocumentoVectorial::NuevaPagina(double anchoMM, double altoMM)
{
    TPaginaVectorial pagina;
    pagina.AnchoMM = anchoMM;
    pagina.AltoMM = altoMM;
    Paginas.push_back(pagina);
    return Paginas.back();
}

void TDocumentoVectorial::EscribirEnPdf(TPdfVectorialWriter& writer) const
{
    using T = TElementoVectorial::TTipo;
    writer.Clear();
    for (const TPaginaVectorial& pagina : Paginas) {
        writer.BeginPage(pagina.AnchoMM, pagina.AltoMM);
        for (const TElementoVectorial& e : pagina.Elementos) {
            switch (e.Tipo) {
            case T::Fuente:
                writer.SetFont(e.Texto, e.Tamano, e.Color, e.Estilo);
                break;
            case T::Texto:
                writer.DrawText(e.X1, e.Y1, e.Texto);
                break;
            case T::Linea:
                // Coordinates are in millimetres but the pen width is in pixels, so DPI goes along
                // to give it a size: at 150, a width of 3 means 3/150 inch, about 0.5 mm.
                writer.DrawLine(e.X1, e.Y1, e.X2, e.Y2, e.AnchoPx, DPI, e.Color, e.EstiloLapiz);
                break;
            case T::Rectangulo:
                writer.DrawRect(e.X1, e.Y1, e.X2, e.Y2, e.RadioX, e.RadioY, e.AnchoPx, DPI, e.Color,
                                e.EstiloLapiz, e.ColorRelleno, e.EstiloRelleno);
                break;
            case T::Imagen:
                writer.DrawGraphic(e.X1, e.Y1, e.X2, e.Y2, e.Imagen);
                break;
            }
        }
    }
}

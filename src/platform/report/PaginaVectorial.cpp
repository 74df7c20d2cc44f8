/*
 * Turns drawing calls in millimetres into page steps and hands each one to a single destination:
 * the PDF writer, a receiver of steps, or the page's own list. The destination is chosen anew at
 * each call from the pointers in FDirecto, the writer tested first. Steps kept in a list reach the
 * PDF later through the document's replay, which uses the same per-element dispatch as direct
 * writing. A destination is to be set before the first step, since steps already kept are not sent
 * on.
 */
#include "platform/report/PaginaVectorial.h"

#include "platform/report/PdfVectorialWriter.h"

void TPaginaVectorial::EscribirDirectoEn(TPdfVectorialWriter& writer, int dpi)
{
    FDirecto.Writer = &writer;
    // One destination at a time: each setter clears the other's pointer. The writer is held by
    // address and not owned, so it has to outlive the page's drawing calls.
    FDirecto.Pasos = nullptr;
    FDirecto.DPI = dpi;
}

void TPaginaVectorial::EnviarPasosA(TPasosPagina& pasos)
{
    // Needed because the writer is tested first: left set, it would go on taking every step and
    // `pasos` would get none.
    FDirecto.Writer = nullptr;
    FDirecto.Pasos = &pasos;
}

void TPaginaVectorial::Anadir(TElementoVectorial&& elemento)
{
    if (FDirecto.Writer)
        TDocumentoVectorial::EscribirElementoEnPdf(elemento, *FDirecto.Writer, FDirecto.DPI);
    else if (FDirecto.Pasos)
        FDirecto.Pasos->Paso(std::move(elemento));
    else
        Elementos.push_back(std::move(elemento));
}

void TPaginaVectorial::CambiarFuente(const QString& nombre, int tamano, TColor color,
                                     TFontStyles estilo)
{
    // Fonts and texts, the most frequent steps, bypass Anadir so that the direct routes build no
    // element and copy no string into one.
    if (FDirecto.Writer) {
        FDirecto.Writer->SetFont(nombre, tamano, color, estilo);
        return;
    }
    if (FDirecto.Pasos) {
        FDirecto.Pasos->CambiarFuente(nombre, tamano, color, estilo);
        return;
    }
    Elementos.push_back(TElementoVectorial::Fuente(nombre, tamano, color, estilo));
}

TElementoVectorial TElementoVectorial::Fuente(const QString& nombre, int tamano, TColor color,
                                              TFontStyles estilo)
{
    TElementoVectorial e;
    e.Tipo = TTipo::Fuente;
    e.Texto = nombre;
    e.Tamano = tamano;
    e.Color = color;
    e.Estilo = estilo;
    return e;
}

void TPaginaVectorial::Texto(double x, double y, const QString& texto, double anchoCorte)
{
    // A negative width, or NaN, for which the comparison is false, becomes 0: not clipped.
    const double corte = anchoCorte > 0 ? anchoCorte : 0;
    if (FDirecto.Writer) {
        FDirecto.Writer->DrawText(x, y, texto, corte);
        return;
    }
    if (FDirecto.Pasos) {
        FDirecto.Pasos->Texto(x, y, texto, corte);
        return;
    }
    // Made in its place: a listing's page holds hundreds of texts.
    TElementoVectorial& e = Elementos.emplace_back();
    e.Tipo = TElementoVectorial::TTipo::Texto;
    e.X1 = x;
    e.Y1 = y;
    e.Texto = texto;
    e.Corte = corte;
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
    Anadir(std::move(e));
}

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
    Anadir(std::move(e));
}

void TPaginaVectorial::Imagen(double x1, double y1, double x2, double y2, const QImage& imagen)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Imagen;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.Imagen = imagen;
    Anadir(std::move(e));
}

// The reference lasts until the next call: growing Paginas may relocate the pages, and a relocated
// page also loses its direct destination, as TDirecto's copy drops it.
TPaginaVectorial& TDocumentoVectorial::NuevaPagina(double anchoMM, double altoMM)
{
    TPaginaVectorial pagina;
    pagina.AnchoMM = anchoMM;
    pagina.AltoMM = altoMM;
    Paginas.push_back(pagina);
    return Paginas.back();
}

void TPaginaVectorial::Barras(double x1, double y1, double x2, double y2, const QImage& modulos)
{
    TElementoVectorial e;
    e.Tipo = TElementoVectorial::TTipo::Barras;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
    e.Imagen = modulos;
    Anadir(std::move(e));
}

// Scans row by row, growing the rectangles still open. Two rows, both dark-light-dark, give (0,0)
// and (2,0), each 1 wide and 2 high. A null image gives an empty list.
std::vector<QRect> RectangulosDeModulos(const QImage& modulos)
{
    std::vector<QRect> cerrados;
    std::vector<QRect> abiertos; // runs that reached the previous row
    for (int y = 0; y < modulos.height(); ++y) {
        std::vector<QRect> fila;
        for (int x = 0; x < modulos.width();) {
            if (qGray(modulos.pixel(x, y)) >= 128) {
                ++x;
                continue;
            }
            const int inicio = x;
            while (x < modulos.width() && qGray(modulos.pixel(x, y)) < 128)
                ++x;
            QRect run(inicio, y, x - inicio, 1);
            // A run continues a rectangle only with the same left edge and width; otherwise it
            // starts a new one. Taking the match out of `abiertos` leaves there just those that
            // ended on the previous row.
            for (auto it = abiertos.begin(); it != abiertos.end(); ++it) {
                if (it->left() == run.left() && it->width() == run.width()) {
                    run = QRect(it->left(), it->top(), it->width(), it->height() + 1);
                    abiertos.erase(it);
                    break;
                }
            }
            fila.push_back(run);
        }
        cerrados.insert(cerrados.end(), abiertos.begin(), abiertos.end());
        abiertos = std::move(fila);
    }
    cerrados.insert(cerrados.end(), abiertos.begin(), abiertos.end());
    return cerrados;
}

void TDocumentoVectorial::EscribirEnPdf(TPdfVectorialWriter& writer) const
{
    // Clear also abandons a file being streamed, so this replay suits a document held in memory.
    writer.Clear();
    for (const TPaginaVectorial& pagina : Paginas)
        EscribirPaginaEnPdf(pagina, writer, DPI);
}

void TDocumentoVectorial::EscribirPaginaEnPdf(const TPaginaVectorial& pagina,
                                              TPdfVectorialWriter& writer, int dpi)
{
    // The writer's font carries over from page to page: a page whose texts precede any font step
    // prints them in the last font set.
    writer.BeginPage(pagina.AnchoMM, pagina.AltoMM);
    for (const TElementoVectorial& e : pagina.Elementos)
        EscribirElementoEnPdf(e, writer, dpi);
}

void TDocumentoVectorial::EscribirElementoEnPdf(const TElementoVectorial& e,
                                                TPdfVectorialWriter& writer, int dpi)
{
    using T = TElementoVectorial::TTipo;
    switch (e.Tipo) {
    case T::Fuente:
        writer.SetFont(e.Texto, e.Tamano, e.Color, e.Estilo);
        break;
    case T::Texto:
        writer.DrawText(e.X1, e.Y1, e.Texto, e.Corte);
        break;
    case T::Linea:
        // The writer turns pixels into points with dpi: 2 pixels at 150 are 2 * 72 / 150 = 0.96
        // points.
        writer.DrawLine(e.X1, e.Y1, e.X2, e.Y2, e.AnchoPx, dpi, e.Color, e.EstiloLapiz);
        break;
    case T::Rectangulo:
        writer.DrawRect(e.X1, e.Y1, e.X2, e.Y2, e.RadioX, e.RadioY, e.AnchoPx, dpi, e.Color,
                        e.EstiloLapiz, e.ColorRelleno, e.EstiloRelleno);
        break;
    case T::Imagen:
        writer.DrawGraphic(e.X1, e.Y1, e.X2, e.Y2, e.Imagen);
        break;
    case T::Barras:
        // Unlike a picture, embedded as pixels, the grid becomes filled rectangles through
        // RectangulosDeModulos.
        writer.DrawModules(e.X1, e.Y1, e.X2, e.Y2, e.Imagen);
        break;
    }
}

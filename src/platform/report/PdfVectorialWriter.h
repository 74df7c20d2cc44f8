#pragma once

#include "platform/report/EstilosImpresion.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A picture of a PDF page: 8-bit RGB pixels, rows from the top, no row padding.
struct TPdfVectorialImage {
    QString Name;
    int Width = 0;
    int Height = 0;
    QByteArray Data;
    int ObjectID = 0;
};

struct TPdfVectorialPage {
    double WidthPt = 0;
    double HeightPt = 0;
    // The content stream's bytes: one operation per line, each ended by CR LF, in drawing
    // order (made as bytes: a listing writes hundreds of thousands of them).
    QByteArray Content;
    // The operations as lines of text.
    QStringList Lines() const;
    std::vector<std::unique_ptr<TPdfVectorialImage>> Images;
    int ContentObjectID = 0;
    int PageObjectID = 0;
};

class TPdfSalida;
class TNumerosPdf;

// The print engine's own PDF 1.4 writer: every position comes in millimetres from the page's
// top-left corner; standard Type 1 fonts, uncompressed streams, RGB image XObjects.
class TPdfVectorialWriter
{
public:
    TPdfVectorialWriter();
    ~TPdfVectorialWriter();
    TPdfVectorialWriter(const TPdfVectorialWriter&) = delete;
    TPdfVectorialWriter& operator=(const TPdfVectorialWriter&) = delete;

    void Clear();
    void BeginPage(double PageWidthMM, double PageHeightMM);
    void SetFont(const QString& Name, int Size, TColor Color, TFontStyles Style);
    // With a clip width the text is cut at XMM + ClipWidthMM (one text height tall box): the
    // characters that start past it are left out, the one crossing it is clipped.
    void DrawText(double XMM, double YMM, const QString& Text, double ClipWidthMM = 0);
    // A clipped text whose visible part and box in the current font the caller worked out
    // (TRenderizadorPagina::TextoVisible and CajaCorteMM, which measure the font: a page
    // replayed on another thread has them measured on the thread that draws it); the same
    // operators as DrawText with the clip width.
    void DrawVisibleText(double XMM, double YMM, const QString& Visible, const QRectF& ClipBoxMM);
    const QString& CurrentFontName() const { return FCurrentFontName; }
    int CurrentFontSize() const { return FCurrentFontSize; }
    TFontStyles CurrentFontStyle() const { return FCurrentFontStyle; }
    void DrawLine(double X1MM, double Y1MM, double X2MM, double Y2MM, int WidthPx, int DPI,
                  TColor Color, TPenStyle Style);
    void DrawRect(double X1MM, double Y1MM, double X2MM, double Y2MM, double RXMM, double RYMM,
                  int WidthPx, int DPI, TColor PenColor, TPenStyle PenStyle, TColor BrushColor,
                  TBrushStyle BrushStyle);
    void DrawGraphic(double X1MM, double Y1MM, double X2MM, double Y2MM, const QImage& Graphic);
    // A barcode's module grid (dark pixels) stretched to the box as black filled rectangles.
    void DrawModules(double X1MM, double Y1MM, double X2MM, double Y2MM, const QImage& Modules);
    // Throws std::runtime_error with the file system's message when the file cannot be written.
    void SaveToFile(const QString& FileName);
    // The whole file as SaveToFile writes it.
    QByteArray SaveToBytes();

    // Writing page by page: after BeginFile every page goes to the file (and out of memory) as
    // soon as the next page begins or EndFile is called, so long documents take the memory of
    // one page. Both raise std::runtime_error with the file system's message; SaveToBytes and
    // SaveToFile are not for a streamed document.
    void BeginFile(const QString& FileName);
    void EndFile();
    bool Streaming() const { return FStream != nullptr; }
    int PagesWritten() const;

    int PageCount() const { return int(FPages.size()); }
    const TPdfVectorialPage& Page(int index) const { return *FPages.at(index); }

    static QString FormatNumber(double value);
    static QString EscapeText(const QString& text);
    static QString ColorToPdf(TColor color);
    static QString BaseFontName(const QString& resource);

private:
    static double MMToPt(double v);
    QString CurrentFontResource() const;
    // A text's operators: the visible text, clipped to `caja` when given.
    void EscribirTexto(double XMM, double YMM, const QString& visible, const QRectF* caja);
    void AddContentLine(const QString& line);
    void AddContentLine(const QByteArray& line);
    static QString DashLine(TPenStyle style);
    static QString LineWidth(int widthPx, int dpi);
    static void GraphicToRGB(const QImage& graphic, TPdfVectorialImage& image);
    static void WriteCatalog(TPdfSalida& pdf, const QByteArray& kids, qsizetype count);
    static void WriteFonts(TPdfSalida& pdf);
    static int NumberPageObjects(TPdfVectorialPage& page, int next);
    static void WritePage(TPdfSalida& pdf, const TPdfVectorialPage& page);
    void FlushPages();

    struct TFlujo;
    std::unique_ptr<TFlujo> FStream;

    std::vector<std::unique_ptr<TPdfVectorialPage>> FPages;
    TPdfVectorialPage* FCurrentPage = nullptr;
    QString FCurrentFontName = QStringLiteral("Helvetica");
    int FCurrentFontSize = 10;
    TFontStyles FCurrentFontStyle = 0;
    TColor FCurrentFontColor = clBlack;
    // The font and colour operators every text of the current font begins with (empty: not
    // made yet); a listing writes hundreds of thousands of texts in a few fonts.
    QByteArray FTextPrefix;
    // The prefixes of the fonts used last, by name, size, colour and style: a listing's page
    // goes back and forth between a few fonts, several times a page.
    struct TPrefijoFuente {
        QString Nombre;
        int Tamano = 0;
        TColor Color = clBlack;
        TFontStyles Estilo = 0;
        QByteArray Texto;
    };
    std::vector<TPrefijoFuente> FPrefijos;
    void HacerPrefijo();
    std::unique_ptr<TNumerosPdf> FNumeros;
    // A written page's content, emptied, for the next page (streaming only).
    QByteArray FFreeContent;
};

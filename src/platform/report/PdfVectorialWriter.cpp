#include "platform/report/PdfVectorialWriter.h"

#include "platform/db/dataset/NotacionFija.h"
#include "platform/report/PaginaVectorial.h"
#include "platform/report/RenderizadorPagina.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Windows-1252 bytes 0x80..0x9F; 0 marks the positions the code page leaves undefined.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

unsigned char ByteCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252Alto[i] != 0 && kCp1252Alto[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

// The characters a PDF string holds as they are: printable ASCII but the brackets and the
// backslash.
constexpr auto kTalCual = [] {
    std::array<bool, 0x80> tal{};
    for (int c = 0x20; c < 0x7F; ++c)
        tal[size_t(c)] = c != '(' && c != ')' && c != '\\';
    return tal;
}();

const char* const kFontResources[8] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"};

} // namespace

// Writes the file's bytes to a device and keeps the offset of every object for the
// cross-reference table.
class TPdfSalida
{
public:
    explicit TPdfSalida(QIODevice* device)
        : FDevice(device)
    {
    }
    // The bytes go out in writes of about kBuffer: a listing's pages, a few tens of kilobytes
    // each, would otherwise take two writes each, and a file's every write costs its own time
    // besides its bytes. A piece of kBuffer or more goes out as it is.
    void WriteRaw(QByteArrayView bytes)
    {
        FPosition += bytes.size();
        if (FBuffer.size() + bytes.size() <= kBuffer) {
            FBuffer.append(bytes);
            return;
        }
        Flush();
        if (bytes.size() < kBuffer)
            FBuffer.append(bytes);
        else
            WriteDevice(bytes);
    }
    // What is kept goes to the device.
    void Flush()
    {
        if (!FBuffer.isEmpty()) {
            WriteDevice(FBuffer);
            FBuffer.resize(0);
        }
    }
    void WriteObject(int number, std::initializer_list<QByteArrayView> body)
    {
        if (int(FOffsets.size()) <= number)
            FOffsets.resize(number + 1, 0);
        FOffsets[number] = FPosition;
        char digits[24];
        WriteRaw(Digits(digits, number));
        WriteRaw(" 0 obj\n");
        for (const QByteArrayView piece : body)
            WriteRaw(piece);
        WriteRaw("\nendobj\n");
    }
    void WriteObject(int number, const QByteArray& body) { WriteObject(number, {QByteArrayView(body)}); }
    static QByteArray PadOffset(qint64 offset)
    {
        return QByteArray::number(offset).rightJustified(10, '0');
    }
    void Finish(int n)
    {
        const qint64 start = FPosition;
        QByteArray tail = "xref\n0 " + QByteArray::number(n) + "\n0000000000 65535 f \n";
        for (int i = 1; i < n; ++i)
            tail += PadOffset(i < int(FOffsets.size()) ? FOffsets[i] : 0) + " 00000 n \n";
        tail += "trailer << /Size " + QByteArray::number(n) + " /Root 1 0 R >>\nstartxref\n" +
                QByteArray::number(start) + "\n%%EOF";
        WriteRaw(tail);
        Flush();
    }

    // An integer's digits written at `out` (24 characters of room).
    static QByteArrayView Digits(char* out, qint64 value)
    {
        return QByteArrayView(out, std::to_chars(out, out + 24, value).ptr - out);
    }

private:
    void WriteDevice(QByteArrayView bytes)
    {
        if (FDevice->write(bytes.data(), bytes.size()) != bytes.size())
            throw std::runtime_error(FDevice->errorString().toStdString());
    }

    static constexpr qsizetype kBuffer = 256 * 1024;
    QIODevice* FDevice;
    qint64 FPosition = 0; // the bytes given, kept ones included
    std::vector<qint64> FOffsets;
    QByteArray FBuffer; // bytes given and not yet written
};

// Streaming: the header and the fonts go out first, every page as soon as the next one begins,
// the page tree and the catalog last (a PDF's objects may stand in any order).
struct TPdfVectorialWriter::TFlujo {
    QFile File;
    std::unique_ptr<TPdfSalida> Salida;
    int Next = 11;
    QByteArray Kids;
    qsizetype Count = 0;
};

TPdfVectorialWriter::TPdfVectorialWriter()
    : FNumeros(std::make_unique<TNumerosPdf>())
{
}

TPdfVectorialWriter::~TPdfVectorialWriter()
{
    Clear();
}

int TPdfVectorialWriter::PagesWritten() const
{
    return FStream ? int(FStream->Count) : 0;
}

namespace
{
// An abandoned or failed file is not a finished PDF: it does not stay behind. Only a regular
// file is taken away: a device (/dev/full, /dev/null) or a pipe written to stays, as does a link.
void QuitarArchivoAMedias(QFile& file)
{
    file.close();
    const QFileInfo info(file.fileName());
    if (info.isFile() && !info.isSymLink())
        file.remove();
}
} // namespace

void TPdfVectorialWriter::Clear()
{
    if (FStream) {
        QuitarArchivoAMedias(FStream->File);
        FStream.reset();
    }
    FPages.clear();
    FCurrentPage = nullptr;
    FFreeContent = QByteArray();
}

double TPdfVectorialWriter::MMToPt(double v)
{
    return v * 72.0 / 25.4;
}

namespace
{

// Fixed point, three decimals, "." whatever the locale; a negative that rounds to zero shows
// no sign. Written at `out` (64 characters of room at least); answers the length.
int EscribirNumero(char* out, double value)
{
    const int n = FieldText::FixedNotation(value, 3, out);
    if (n == 6 && std::memcmp(out, "-0.000", 6) == 0) {
        std::memmove(out, out + 1, 5);
        return 5;
    }
    return n;
}

// Written at the end of `out`: a page's operators are built from many of them.
void AnadirNumero(QByteArray& out, double value)
{
    char texto[64];
    out += QByteArrayView(texto, EscribirNumero(texto, value));
}

// The three components of a colour, a blank between them (room for three numbers at `out`),
// each written by `numero` as EscribirNumero writes it; answers the length.
template <class Numero>
int EscribirColor(char* out, TColor color, Numero&& numero)
{
    const TColor rgb = ColorToRGB(color);
    int n = numero(out, (rgb & 0xFF) / 255.0);
    out[n++] = ' ';
    n += numero(out + n, ((rgb >> 8) & 0xFF) / 255.0);
    out[n++] = ' ';
    return n + numero(out + n, ((rgb >> 16) & 0xFF) / 255.0);
}

int EscribirColor(char* out, TColor color)
{
    return EscribirColor(out, color, EscribirNumero);
}

void AnadirColor(QByteArray& out, TColor color)
{
    char texto[3 * 64];
    out += QByteArrayView(texto, EscribirColor(texto, color));
}

} // namespace

QString TPdfVectorialWriter::FormatNumber(double value)
{
    QByteArray texto;
    AnadirNumero(texto, value);
    return QString::fromLatin1(texto);
}

QString TPdfVectorialWriter::ColorToPdf(TColor color)
{
    QByteArray texto;
    AnadirColor(texto, color);
    return QString::fromLatin1(texto);
}

namespace
{

// The text as a PDF string, "(" to ")", written at `bytes` (room for 4 bytes a character and
// the brackets): bytes of Windows-1252, character by character (a surrogate pair is one
// character). Answers the length.
qsizetype EscribirEscapado(char* bytes, const QString& text)
{
    const qsizetype size = text.size();
    qsizetype n = 0;
    const auto anadir = [&](char c) { bytes[n++] = c; };
    anadir('(');
    const QChar* c16 = text.constData();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time while all are held as they are (most texts of a report): each
    // within 0x20..0x7E (at most 0x5E past the blank, as an unsigned difference) and none a
    // bracket or the backslash; they are their own bytes.
    const __m128i blanco = _mm_set1_epi16(0x20), tramo = _mm_set1_epi16(0x5E);
    const __m128i abre = _mm_set1_epi16('('), cierra = _mm_set1_epi16(')'), barra = _mm_set1_epi16('\\');
    const auto talCual = [&](__m128i v) {
        const __m128i fuera = _mm_subs_epu16(_mm_sub_epi16(v, blanco), tramo);
        const __m128i escapar = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, abre), _mm_cmpeq_epi16(v, cierra)),
                                             _mm_cmpeq_epi16(v, barra));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(fuera, escapar), _mm_setzero_si128())) == 0xFFFF;
    };
    const auto bytesDe = [&](__m128i v, qsizetype en) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + en), _mm_packus_epi16(v, v));
    };
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c16 + i));
        if (!talCual(v))
            break; // the rest one by one, from this group on
        bytesDe(v, n);
        n += 8;
    }
    // The tail of fewer than eight (most values of a listing are that short) in one test too:
    // the text's last eight characters, those before the tail already written the same, or a
    // short text padded with blanks. Eight bytes are written either way: the room of four a
    // character and the brackets holds them from two characters on; one goes one by one.
    if (i < size && i + 8 > size && size >= 2) {
        __m128i v;
        qsizetype en = n;
        if (size >= 8) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c16 + size - 8));
            en -= 8 - (size - i);
        } else {
            alignas(16) char16_t grupo[8] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
            for (qsizetype k = 0; k < size; ++k)
                grupo[k] = c16[k].unicode();
            v = _mm_load_si128(reinterpret_cast<const __m128i*>(grupo));
        }
        if (talCual(v)) {
            bytesDe(v, en);
            n += size - i;
            i = size;
        }
    }
#endif
    for (; i < size; ++i) {
        char32_t c = c16[i].unicode();
        if (c < 0x80 && kTalCual[c]) {
            anadir(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(c16[i + 1].unicode()))
            c = QChar::surrogateToUcs4(char16_t(c), c16[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        const unsigned char byte = ByteCp1252(c);
        if (byte == '(' || byte == ')' || byte == '\\') {
            anadir('\\');
            anadir(char(byte));
        } else if (byte < 32 || byte > 126) {
            anadir('\\');
            anadir(char('0' + (byte >> 6)));
            anadir(char('0' + ((byte >> 3) & 7)));
            anadir(char('0' + (byte & 7)));
        } else {
            anadir(char(byte));
        }
    }
    anadir(')');
    return n;
}

} // namespace

// The texts of the positions written last: the texts of a row share their top and those of a
// column their left edge, so most positions on a listing's page were written a moment before
// (a number's text costs ten times finding it here). Room for a few pages' positions: the
// rows of a page stand at the tops of the page before, and a right-aligned column's left
// edges follow its values' widths.
class TNumerosPdf
{
    static constexpr int kBitsEntradas = 9;

public:
    // As EscribirNumero.
    int Escribir(char* out, double valor)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &valor, sizeof bits);
        TEntrada& e = FEntradas[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBitsEntradas)];
        if (e.Largo > 0 && e.Bits == bits) {
            std::memcpy(out, e.Texto, sizeof e.Texto);
            return e.Largo;
        }
        const int n = EscribirNumero(out, valor);
        if (n <= int(sizeof e.Texto)) {
            e.Bits = bits;
            e.Largo = n;
            std::memcpy(e.Texto, out, size_t(n));
        }
        return n;
    }

private:
    struct TEntrada {
        std::uint64_t Bits = 0;
        int Largo = 0; // 0: empty
        char Texto[24];
    };
    TEntrada FEntradas[1 << kBitsEntradas];
};

namespace
{

// The same at the end of `out`.
void AnadirEscapado(QByteArray& out, const QString& text)
{
    const qsizetype inicio = out.size();
    out.resize(inicio + 4 * text.size() + 2);
    out.resize(inicio + EscribirEscapado(out.data() + inicio, text));
}

// One line of operators written straight at the end of a page's content: room for the longest
// line is made once and what is left given back at the end, since each text appended through
// QByteArray costs more than the bytes it writes and a listing writes half a million texts.
// The content is resized only when it has not that room left (it then grows by a part of its
// size): a resize each way was a call per line that cost more than the line's bytes.
// Positions come through the writer's recent numbers.
class TLineaPdf
{
public:
    // `numeros`: how many numbers the line holds at most; `resto`: room for the rest.
    TLineaPdf(QByteArray& out, TNumerosPdf& recientes, int numeros, qsizetype resto)
        : FOut(out)
        , FRecientes(recientes)
    {
        const qsizetype inicio = out.size();
        const qsizetype fin = inicio + qsizetype(numeros) * 64 + resto;
        // QByteArray::resize's own test for making room.
        if (!out.isDetached() || fin > out.capacity() - out.data_ptr().freeSpaceAtBegin()) {
            out.resize(fin);
            out.resize(inicio);
        }
        FP = out.data() + inicio;
    }
    // What QByteArray::resize does to an unshared array made shorter: its size and the ending
    // null (within the room made above).
    ~TLineaPdf()
    {
        QByteArray::DataPointer& d = FOut.data_ptr();
        d.size = FP - d.data();
        *FP = '\0';
    }
    TLineaPdf(const TLineaPdf&) = delete;
    TLineaPdf& operator=(const TLineaPdf&) = delete;

    void Texto(QByteArrayView texto)
    {
        std::memcpy(FP, texto.data(), size_t(texto.size()));
        FP += texto.size();
    }
    void Caracter(char c) { *FP++ = c; }
    void Numero(double valor) { FP += FRecientes.Escribir(FP, valor); }
    void Escapado(const QString& texto) { FP += EscribirEscapado(FP, texto); }
    // Three numbers, through the recent ones too: a listing's page repeats its colours.
    void Color(TColor color)
    {
        FP += EscribirColor(FP, color, [this](char* out, double v) { return FRecientes.Escribir(out, v); });
    }

private:
    QByteArray& FOut;
    TNumerosPdf& FRecientes;
    char* FP;
};

} // namespace

QString TPdfVectorialWriter::EscapeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    AnadirEscapado(out, text);
    return QString::fromLatin1(out);
}

QString TPdfVectorialWriter::CurrentFontResource() const
{
    int index = 0;
    if (FCurrentFontStyle & TFontStyle::fsBold)
        index += 1;
    if (FCurrentFontStyle & TFontStyle::fsItalic)
        index += 2;
    if (FCurrentFontName.toUpper().contains(QLatin1String("COURIER")))
        index += 4;
    return QLatin1String(kFontResources[index]);
}

QString TPdfVectorialWriter::BaseFontName(const QString& resource)
{
    static const char* const names[8] = {
        "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Courier",   "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique"};
    for (int i = 0; i < 8; ++i) {
        if (resource == QLatin1String(kFontResources[i]))
            return QLatin1String(names[i]);
    }
    return QStringLiteral("Helvetica");
}

// A line of text goes in as Latin-1, a character beyond it as "?".
void TPdfVectorialWriter::AddContentLine(const QString& line)
{
    if (!FCurrentPage)
        return;
    QByteArray& content = FCurrentPage->Content;
    const qsizetype inicio = content.size();
    content.resize(inicio + line.size() + 2);
    char* out = content.data() + inicio;
    for (const QChar c : line)
        *out++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
    *out++ = '\r';
    *out = '\n';
}

void TPdfVectorialWriter::AddContentLine(const QByteArray& line)
{
    if (FCurrentPage)
        FCurrentPage->Content.append(line).append("\r\n");
}

QStringList TPdfVectorialPage::Lines() const
{
    QStringList lines = QString::fromLatin1(Content).split(QStringLiteral("\r\n"));
    lines.removeLast(); // the empty text after the last line's end
    return lines;
}

void TPdfVectorialWriter::BeginPage(double PageWidthMM, double PageHeightMM)
{
    FlushPages();
    auto page = std::make_unique<TPdfVectorialPage>();
    page->Content = std::exchange(FFreeContent, QByteArray());
    page->WidthPt = MMToPt(PageWidthMM);
    page->HeightPt = MMToPt(PageHeightMM);
    FCurrentPage = page.get();
    FPages.push_back(std::move(page));
}

void TPdfVectorialWriter::SetFont(const QString& Name, int Size, TColor Color, TFontStyles Style)
{
    if (!Name.isEmpty())
        FCurrentFontName = Name;
    if (Size > 0)
        FCurrentFontSize = Size;
    FCurrentFontColor = Color;
    FCurrentFontStyle = Style;
    FTextPrefix.clear();
}

void TPdfVectorialWriter::HacerPrefijo()
{
    for (const TPrefijoFuente& p : FPrefijos) {
        if (p.Tamano == FCurrentFontSize && p.Color == FCurrentFontColor && p.Estilo == FCurrentFontStyle &&
            p.Nombre == FCurrentFontName) {
            FTextPrefix = p.Texto;
            return;
        }
    }
    FTextPrefix = "BT /" + CurrentFontResource().toLatin1() + ' ';
    AnadirNumero(FTextPrefix, FCurrentFontSize);
    FTextPrefix += " Tf ";
    AnadirColor(FTextPrefix, FCurrentFontColor);
    FTextPrefix += " rg ";
    constexpr size_t kPrefijos = 8;
    if (FPrefijos.size() == kPrefijos)
        FPrefijos.erase(FPrefijos.begin());
    FPrefijos.push_back({FCurrentFontName, FCurrentFontSize, FCurrentFontColor, FCurrentFontStyle, FTextPrefix});
}

void TPdfVectorialWriter::DrawText(double XMM, double YMM, const QString& Text,
                                   double ClipWidthMM)
{
    if (!FCurrentPage || Text.isEmpty())
        return;
    if (!(ClipWidthMM > 0)) {
        // Written as given, without a copy (a listing writes half a million).
        EscribirTexto(XMM, YMM, Text, nullptr);
        return;
    }
    const QString visible = TRenderizadorPagina::TextoVisible(Text, ClipWidthMM, FCurrentFontName,
                                                              FCurrentFontSize, FCurrentFontStyle);
    if (visible.isEmpty())
        return;
    const QRectF caja = TRenderizadorPagina::CajaCorteMM(XMM, YMM, ClipWidthMM, FCurrentFontName,
                                                         FCurrentFontSize, FCurrentFontStyle);
    EscribirTexto(XMM, YMM, visible, &caja);
}

void TPdfVectorialWriter::DrawVisibleText(double XMM, double YMM, const QString& Visible,
                                          const QRectF& ClipBoxMM)
{
    if (FCurrentPage && !Visible.isEmpty())
        EscribirTexto(XMM, YMM, Visible, &ClipBoxMM);
}

void TPdfVectorialWriter::EscribirTexto(double XMM, double YMM, const QString& visible,
                                        const QRectF* caja)
{
    const double x = MMToPt(XMM);
    // The caller gives the top of the text; the baseline lies 0.82 of the size below it.
    const double y = FCurrentPage->HeightPt - MMToPt(YMM) - 0.82 * FCurrentFontSize;
    if (FTextPrefix.isEmpty())
        HacerPrefijo();
    // Written straight at the end of the page's content, then ended as a line.
    TLineaPdf linea(FCurrentPage->Content, *FNumeros, 6, FTextPrefix.size() + 4 * visible.size() + 40);
    if (caja) {
        linea.Texto("q ");
        linea.Numero(MMToPt(caja->left()));
        linea.Caracter(' ');
        linea.Numero(FCurrentPage->HeightPt - MMToPt(caja->bottom()));
        linea.Caracter(' ');
        linea.Numero(MMToPt(caja->width()));
        linea.Caracter(' ');
        linea.Numero(MMToPt(caja->height()));
        linea.Texto(" re W n ");
    }
    linea.Texto(FTextPrefix);
    linea.Numero(x);
    linea.Caracter(' ');
    linea.Numero(y);
    linea.Texto(" Td ");
    linea.Escapado(visible);
    linea.Texto(caja ? QByteArrayView(" Tj ET Q\r\n") : QByteArrayView(" Tj ET\r\n"));
}

namespace
{

// Only the dotted pen is dashed; dashed and dash-dot pens are drawn solid.
QByteArrayView Guiones(TPenStyle style)
{
    return style == TPenStyle::psDot ? QByteArrayView("[1 2] 0 d") : QByteArrayView("[] 0 d");
}

// A pen's width in points.
double AnchoPluma(int widthPx, int dpi)
{
    const int w = widthPx <= 0 ? 1 : widthPx;
    const int d = dpi <= 0 ? 150 : dpi;
    return w * 72.0 / d;
}

} // namespace

QString TPdfVectorialWriter::DashLine(TPenStyle style)
{
    return QString::fromLatin1(Guiones(style));
}

QString TPdfVectorialWriter::LineWidth(int widthPx, int dpi)
{
    return FormatNumber(AnchoPluma(widthPx, dpi));
}

void TPdfVectorialWriter::DrawLine(double X1MM, double Y1MM, double X2MM, double Y2MM, int WidthPx,
                                   int DPI, TColor Color, TPenStyle Style)
{
    if (!FCurrentPage || Style == TPenStyle::psClear)
        return;
    const double h = FCurrentPage->HeightPt;
    AddContentLine(DashLine(Style));
    AddContentLine(QStringLiteral("q ") + ColorToPdf(Color) + QStringLiteral(" RG ") +
                   LineWidth(WidthPx, DPI) + QStringLiteral(" w ") + FormatNumber(MMToPt(X1MM)) +
                   QLatin1Char(' ') + FormatNumber(h - MMToPt(Y1MM)) + QStringLiteral(" m ") +
                   FormatNumber(MMToPt(X2MM)) + QLatin1Char(' ') + FormatNumber(h - MMToPt(Y2MM)) +
                   QStringLiteral(" l S Q"));
}

void TPdfVectorialWriter::DrawRect(double X1MM, double Y1MM, double X2MM, double Y2MM, double RXMM,
                                   double RYMM, int WidthPx, int DPI, TColor PenColor,
                                   TPenStyle PenStyle, TColor BrushColor, TBrushStyle BrushStyle)
{
    Q_UNUSED(RXMM);
    Q_UNUSED(RYMM);
    if (!FCurrentPage)
        return;
    const bool penVisible = PenStyle != TPenStyle::psClear;
    const bool solid = BrushStyle == TBrushStyle::bsSolid;
    if (!penVisible && !solid)
        return;
    const QByteArrayView op = !penVisible ? "f" : solid ? "B" : "S";
    const double w = MMToPt(X2MM - X1MM);
    const double h = MMToPt(Y2MM - Y1MM);
    const double x = MMToPt(X1MM);
    const double y = FCurrentPage->HeightPt - MMToPt(Y1MM) - h;
    // A page of a listing holds a rectangle per column header.
    TLineaPdf linea(FCurrentPage->Content, *FNumeros, 11, 60);
    linea.Texto(Guiones(PenStyle));
    linea.Texto("\r\nq ");
    linea.Color(PenColor);
    linea.Texto(" RG ");
    linea.Color(BrushColor);
    linea.Texto(" rg ");
    linea.Numero(AnchoPluma(WidthPx, DPI));
    linea.Texto(" w ");
    for (const double v : {x, y, w, h}) {
        linea.Numero(v);
        linea.Caracter(' ');
    }
    linea.Texto("re ");
    linea.Texto(op);
    linea.Texto(" Q\r\n");
}

void TPdfVectorialWriter::GraphicToRGB(const QImage& graphic, TPdfVectorialImage& image)
{
    if (graphic.isNull() || graphic.width() <= 0 || graphic.height() < 1)
        return;
    // Transparent parts of the picture come out white.
    QImage bitmap(graphic.size(), QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, graphic);
    }
    image.Width = bitmap.width();
    image.Height = bitmap.height();
    const int rowBytes = image.Width * 3;
    image.Data.reserve(rowBytes * image.Height);
    for (int row = 0; row < image.Height; ++row)
        image.Data.append(reinterpret_cast<const char*>(bitmap.constScanLine(row)), rowBytes);
}

void TPdfVectorialWriter::DrawGraphic(double X1MM, double Y1MM, double X2MM, double Y2MM,
                                      const QImage& Graphic)
{
    if (!FCurrentPage)
        return;
    auto image = std::make_unique<TPdfVectorialImage>();
    image->Name = QStringLiteral("Im%1").arg(FCurrentPage->Images.size() + 1);
    GraphicToRGB(Graphic, *image);
    if (image->Data.isEmpty())
        return;
    const double w = MMToPt(X2MM - X1MM);
    const double h = MMToPt(Y2MM - Y1MM);
    const double x = MMToPt(X1MM);
    const double y = FCurrentPage->HeightPt - MMToPt(Y1MM) - h;
    AddContentLine(QStringLiteral("q ") + FormatNumber(w) + QStringLiteral(" 0 0 ") +
                   FormatNumber(h) + QLatin1Char(' ') + FormatNumber(x) + QLatin1Char(' ') +
                   FormatNumber(y) + QStringLiteral(" cm /") + image->Name +
                   QStringLiteral(" Do Q"));
    FCurrentPage->Images.push_back(std::move(image));
}

void TPdfVectorialWriter::DrawModules(double X1MM, double Y1MM, double X2MM, double Y2MM,
                                      const QImage& Modules)
{
    if (!FCurrentPage || Modules.isNull())
        return;
    const double mx = MMToPt(X2MM - X1MM) / Modules.width();
    const double my = MMToPt(Y2MM - Y1MM) / Modules.height();
    const double x0 = MMToPt(X1MM);
    const double top = FCurrentPage->HeightPt - MMToPt(Y1MM);
    QString path = QStringLiteral("q 0.000 0.000 0.000 rg");
    for (const QRect& r : RectangulosDeModulos(Modules)) {
        path += QLatin1Char(' ') + FormatNumber(x0 + r.x() * mx) + QLatin1Char(' ') +
                FormatNumber(top - (r.y() + r.height()) * my) + QLatin1Char(' ') +
                FormatNumber(r.width() * mx) + QLatin1Char(' ') + FormatNumber(r.height() * my) +
                QStringLiteral(" re");
    }
    AddContentLine(path + QStringLiteral(" f Q"));
}

namespace
{

QByteArray Ascii(const QString& text)
{
    return text.toLatin1();
}

// The same for every page: made once.
const QByteArray& FontResources()
{
    static const QByteArray recursos = [] {
        QByteArray out = "<< /Font <<";
        for (int i = 1; i <= 8; ++i)
            out += " /F" + QByteArray::number(i) + " " + QByteArray::number(i + 2) + " 0 R";
        return out + " >>";
    }();
    return recursos;
}

const QByteArray kCabeceraPdf = "%PDF-1.4\n%GENELIMP vector PDF\n";

} // namespace

void TPdfVectorialWriter::WriteCatalog(TPdfSalida& pdf, const QByteArray& kids, qsizetype count)
{
    pdf.WriteObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.WriteObject(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) +
                           " >>");
}

void TPdfVectorialWriter::WriteFonts(TPdfSalida& pdf)
{
    for (int i = 0; i < 8; ++i) {
        pdf.WriteObject(i + 3, "<< /Type /Font /Subtype /Type1 /BaseFont /" +
                                   Ascii(BaseFontName(QLatin1String(kFontResources[i]))) +
                                   " /Encoding /WinAnsiEncoding >>");
    }
}

int TPdfVectorialWriter::NumberPageObjects(TPdfVectorialPage& page, int next)
{
    for (auto& image : page.Images)
        image->ObjectID = next++;
    page.ContentObjectID = next++;
    page.PageObjectID = next++;
    return next;
}

void TPdfVectorialWriter::WritePage(TPdfSalida& pdf, const TPdfVectorialPage& page)
{
    QByteArray xobjects;
    for (auto& image : page.Images) {
        pdf.WriteObject(image->ObjectID,
                        "<< /Type /XObject /Subtype /Image /Width " +
                            QByteArray::number(image->Width) + " /Height " +
                            QByteArray::number(image->Height) +
                            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                            QByteArray::number(image->Data.size()) + " >>\nstream\n" + image->Data +
                            "\nendstream");
        xobjects += "/" + Ascii(image->Name) + " " + QByteArray::number(image->ObjectID) + " 0 R ";
    }
    const QByteArray& content = page.Content;
    char largo[24];
    pdf.WriteObject(page.ContentObjectID, {"<< /Length ", TPdfSalida::Digits(largo, content.size()),
                                           " >>\nstream\n", content, "endstream"});
    // The page's dictionary from its pieces: no text made for each page.
    char ancho[64], alto[64], contenido[24];
    const QByteArrayView imagenes[3] = {" /XObject << ", xobjects, " >>"};
    const bool conImagenes = !page.Images.empty();
    pdf.WriteObject(page.PageObjectID,
                    {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ",
                     QByteArrayView(ancho, EscribirNumero(ancho, page.WidthPt)), " ",
                     QByteArrayView(alto, EscribirNumero(alto, page.HeightPt)), "] /Resources ",
                     FontResources(), conImagenes ? imagenes[0] : QByteArrayView(),
                     conImagenes ? imagenes[1] : QByteArrayView(),
                     conImagenes ? imagenes[2] : QByteArrayView(), " >> /Contents ",
                     TPdfSalida::Digits(contenido, page.ContentObjectID), " 0 R >>"});
}

QByteArray TPdfVectorialWriter::SaveToBytes()
{
    if (FStream)
        throw std::logic_error("TPdfVectorialWriter: the document is being written to a file");
    int next = 11;
    QByteArray kids;
    for (auto& page : FPages) {
        next = NumberPageObjects(*page, next);
        kids += QByteArray::number(page->PageObjectID) + " 0 R ";
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TPdfSalida pdf(&buffer);
    pdf.WriteRaw(kCabeceraPdf);
    WriteCatalog(pdf, kids, qsizetype(FPages.size()));
    WriteFonts(pdf);
    for (auto& page : FPages)
        WritePage(pdf, *page);
    pdf.Finish(next);
    return buffer.data();
}

namespace
{

// Closes and answers why not all went to the file, empty when it did. A file is always opened
// emptied (WriteOnly | Truncate), never written over its old bytes: a listing stopped midway
// would otherwise leave the new head on the old file's tail, which a reader's repair can show
// as pages of the new document.
std::string Cerrar(QFile& file)
{
    file.close();
    return file.error() != QFileDevice::NoError ? file.errorString().toStdString() : std::string();
}

} // namespace

void TPdfVectorialWriter::SaveToFile(const QString& FileName)
{
    const QByteArray bytes = SaveToBytes();
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    // A failed write leaves no half file behind.
    const std::string motivo = file.write(bytes) == bytes.size() ? Cerrar(file) : file.errorString().toStdString();
    if (!motivo.empty()) {
        QuitarArchivoAMedias(file);
        throw std::runtime_error(motivo);
    }
}

void TPdfVectorialWriter::BeginFile(const QString& FileName)
{
    Clear();
    auto flujo = std::make_unique<TFlujo>();
    flujo->File.setFileName(FileName);
    if (!flujo->File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(flujo->File.errorString().toStdString());
    flujo->Salida = std::make_unique<TPdfSalida>(&flujo->File);
    flujo->Salida->WriteRaw(kCabeceraPdf);
    WriteFonts(*flujo->Salida);
    FStream = std::move(flujo);
}

void TPdfVectorialWriter::FlushPages()
{
    if (!FStream)
        return;
    for (auto& page : FPages) {
        FStream->Next = NumberPageObjects(*page, FStream->Next);
        char numero[24];
        FStream->Kids.append(TPdfSalida::Digits(numero, page->PageObjectID)).append(" 0 R ");
        ++FStream->Count;
        WritePage(*FStream->Salida, *page);
        // The next page's operators go into the storage of this one's.
        if (FFreeContent.isNull()) {
            FFreeContent = std::move(page->Content);
            FFreeContent.resize(0);
        }
    }
    FPages.clear();
    FCurrentPage = nullptr;
}

void TPdfVectorialWriter::EndFile()
{
    if (!FStream)
        return;
    FlushPages();
    FFreeContent = QByteArray();
    WriteCatalog(*FStream->Salida, FStream->Kids, FStream->Count);
    FStream->Salida->Finish(FStream->Next);
    if (const std::string motivo = Cerrar(FStream->File); !motivo.empty()) {
        Clear(); // takes the half-written file away
        throw std::runtime_error(motivo);
    }
    FStream.reset();
}

/*
 * Turns a text into bars and spaces and paints them as filled rectangles of whole device pixels.
 * DrawBarCode works out the resolution, origin and available size, puts them in a TContexto and
 * hands it to the drawing method of the chosen symbology. That method picks a module width, looks
 * up the pattern of each character and feeds the widths to Elemento, which paints and moves the
 * shared x position along. Code 39 and Interleaved 2 of 5 fit the symbol into the given width,
 * while Code 128 and auto-sized EAN derive their size from resolution and magnification. Set the
 * symbology before the magnification, since its limits depend on it.
 */
#include "print/PrintBarcode.h"
#include "platform/report/RenderizadorPagina.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{


// Rounding of the platform: halves go to the even neighbour.
int Round(double v)
{
    // nearbyint follows the current rounding mode, which by default gives 2.5 -> 2 and 3.5 -> 4;
    // std::round would give 3 for the first and shift some sizes by a pixel.
    return int(std::nearbyint(v));
}

// Code 39: nine elements per character, bar first, "1" wide.
struct TPatronCode39 {
    char caracter;
    const char* elementos;
};
constexpr TPatronCode39 kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}};

const char* PatronCode39(QChar c)
{
    for (const TPatronCode39& p : kCode39) {
        if (QChar::fromLatin1(p.caracter) == c)
            return p.elementos;
    }
    // A character outside the table, such as a lowercase letter, becomes nine narrow elements: it
    // keeps a place in the symbol but encodes nothing.
    return "000000000";
}

// Interleaved 2 of 5: five elements per digit, "1" wide.
constexpr const char* kInterleaved[10] = {"00110", "10001", "01001", "11000", "00101",
                                          "10100", "01100", "00011", "10010", "01010"};

const char* PatronInterleaved(QChar c)
{
    // isDigit also accepts digits of other scripts, so the test below 128 is what keeps the table
    // index within 0 to 9.
    return c.isDigit() && c.unicode() < 128 ? kInterleaved[c.unicode() - '0'] : "00000";
}

// Code 128: bar and space widths in modules, bar first.
constexpr const char* kCode128[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr const char* kCode128Stop = "2331112";

// EAN digit codes: set A (odd parity), set C (the right half); set B is C reversed.
constexpr const char* kEanA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kParidadEan13[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Returns the seven modules of a digit, "1" being dark. Only set A is stored: C is its complement
// and B is C read backwards. For "0", A is 0001101, C is 1110010 and B is 0100111. Anything but an
// ASCII digit gives seven light modules, so the symbol keeps its width.
QString ModulosEan(QChar digito, char juego)
{
    if (!(digito.isDigit() && digito.unicode() < 128))
        return QStringLiteral("0000000");
    QString a = QLatin1String(kEanA[digito.unicode() - '0']);
    if (juego == 'A')
        return a;
    QString c;
    for (QChar m : a)
        c += m == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    if (juego == 'C')
        return c;
    std::reverse(c.begin(), c.end());
    return c;
}

} // namespace

// State of one drawing run, passed by reference so that each element starts where the previous one
// ended. All measures are in pixels of the target, and rx and ry are its pixels per inch.
struct TPrintBarcode::TContexto {
    QPainter& canvas;
    // True when painting on the control's own surface: the origin stays at 0,0, the too-small mark
    // may be drawn, and self-sizing symbologies write their size back to Width and Height.
    bool propio;
    int rx, ry;
    int ox, oy; // origin
    int w, h;   // available size
    int x;      // current x
};

void TPrintBarcode::SetText(const QString& text)
{
    FText = text.left(280);
}

// Pads on the left so that numbers which lost their leading zeros regain a length the symbology
// can draw: "12345" for EAN13 becomes "000000012345", and the check digit is added when drawing.
// Texts already long enough pass unchanged, and TBarCodeType::EAN gets no padding because its
// length selects the layout.
void TPrintBarcode::SetTextFromField(const QString& text)
{
    const TBarCodeType t = FBarCodeType;
    const int minimo = t == TBarCodeType::EAN13 || t == TBarCodeType::ITF14 ? 12
                       : t == TBarCodeType::EAN8                            ? 7
                                                                            : 0;
    SetText(text.size() < minimo ? text.rightJustified(minimo, QLatin1Char('0')) : text);
}

namespace
{
int Pixeles(double pulgadas, int ppp)
{
    return Round(pulgadas * ppp);
}
double Pulgadas(int pixeles, int ppp)
{
    // Three decimals are enough to get back to the same pixel at usual screen resolutions: 100
    // pixels at 96 per inch read as 1.042, and 1.042 * 96 = 100.03 rounds to 100. A resolution of
    // 0 gives 0 instead of a division by zero.
    return ppp > 0 ? std::nearbyint(double(pixeles) / ppp * 1000.0) / 1000.0 : 0.0;
}
} // namespace

double TPrintBarcode::HeightInInches() const
{
    return Pulgadas(Height, ResolucionPantalla);
}
void TPrintBarcode::SetHeightInInches(double value)
{
    Height = Pixeles(value, ResolucionPantalla);
}
double TPrintBarcode::WidthInInches() const
{
    return Pulgadas(Width, ResolucionPantalla);
}
void TPrintBarcode::SetWidthInInches(double value)
{
    Width = Pixeles(value, ResolucionPantalla);
}
double TPrintBarcode::TopInInches() const
{
    return Pulgadas(Top, ResolucionPantalla);
}
void TPrintBarcode::SetTopInInches(double value)
{
    Top = Pixeles(value, ResolucionPantalla);
}
double TPrintBarcode::LeftInInches() const
{
    return Pulgadas(Left, ResolucionPantalla);
}
void TPrintBarcode::SetLeftInInches(double value)
{
    Left = Pixeles(value, ResolucionPantalla);
}

// The postal types switch AutoSizing on, and choosing another type afterwards does not switch it
// off again. The magnification is not clamped anew here either.
void TPrintBarcode::SetBarCodeType(TBarCodeType type)
{
    FBarCodeType = type;
    if (type == TBarCodeType::PostNet || type == TBarCodeType::PostnetZip ||
        type == TBarCodeType::PostNetZipPlus4 || type == TBarCodeType::Postnet11)
        AutoSizing = true;
}

// The limits depend on the current type, so call this after SetBarCodeType: 0.25 is kept for Code
// 128 but becomes 0.8 for EAN. For the other symbologies the value is ignored and the previous one
// stays.
void TPrintBarcode::SetMagnification(double value)
{
    using T = TBarCodeType;
    const T t = FBarCodeType;
    const bool ean = t == T::EAN || t == T::EAN8 || t == T::EAN13;
    const bool code128 = t == T::Code128 || t == T::EAN128;
    if (!ean && !code128)
        return;
    FMagnification = ean ? std::clamp(value, 0.8, 2.0) : std::clamp(value, 0.2, 1.25);
}

// Paints one bar or space and moves x past it. Spaces are painted too, in the background colour,
// so they cover whatever was underneath. A negative alto or y stands for the full height or the
// top of the symbol.
void TPrintBarcode::Elemento(TContexto& c, int ancho, bool barra, int alto, int y) const
{
    if (ancho > 0) {
        c.canvas.fillRect(QRect(c.x, y < 0 ? c.oy : y, ancho, alto < 0 ? c.h : alto),
                          ColorQt(barra ? BarColor : Color));
    }
    c.x += ancho;
}

// Draws a frame in place of a symbol that doesn't fit. On a foreign canvas nothing is painted, so
// there a text that is too long simply leaves no symbol.
void TPrintBarcode::MarcaPequena(TContexto& c) const
{
    if (!c.propio)
        return;
    c.canvas.setPen(ColorQt(BarColor));
    c.canvas.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so the -1 keeps the right
    // and bottom edges inside the control.
    c.canvas.drawRect(QRect(0, 0, Width - 1, Height - 1));
}

void TPrintBarcode::DrawBarCode(QPainter& canvas, int UsePixelsPerInchX, bool OwnCanvas,
                                int PixelsPerInchY)
{
    const int rx = UsePixelsPerInchX < 5 ? ResolucionPantalla : UsePixelsPerInchX;
    const int ry = PixelsPerInchY > 0 ? PixelsPerInchY : rx;
    TContexto c{canvas, OwnCanvas, rx, ry, 0, 0, Width, Height, 0};
    if (!OwnCanvas) {
        // Left and Top count screen pixels when AutoPosition is set: 96 at a screen of 96 per inch
        // becomes 300 on a 300 dpi target. Without it they are already device pixels.
        c.ox = AutoPosition ? int(double(Left) * rx / ResolucionPantalla) : Left;
        c.oy = AutoPosition ? int(double(Top) * ry / ResolucionPantalla) : Top;
    }
    using T = TBarCodeType;
    const T t = FBarCodeType;
    // Only these symbologies fit themselves into a given box, so only their box is scaled to the
    // target. Code 128 ignores c.w and c.h, and EAN reads them only when AutoSizing is off.
    if (AutoSizing && (t == T::Code39 || t == T::Interleaved2Of5 || t == T::ITF14)) {
        c.w = int(double(Width) * rx / ResolucionPantalla);
        c.h = int(double(Height) * ry / ResolucionPantalla);
    }
    c.x = c.ox;
    // The drawing methods change pen, brush and font; save and restore keep that from leaking into
    // whatever the caller paints next.
    canvas.save();
    switch (t) {
    case T::Code39:
        DibujarCode39(c);
        break;
    case T::Interleaved2Of5:
    case T::ITF14:
        DibujarInterleaved(c);
        break;
    case T::Code128:
    case T::EAN128:
        DibujarCode128(c);
        break;
    case T::EAN:
    case T::EAN8:
    case T::EAN13:
        DibujarEAN(c);
        break;
    default: // symbologies the program never selects draw nothing
        break;
    }
    canvas.restore();
}

namespace
{

// The wide/narrow pair shared by Code 39 and Interleaved 2 of 5.
struct TAnchos {
    int ancho, estrecho;
};

// Tries the pairs from widest to narrowest and returns the first that cabe accepts. The final 2:1
// pair is returned untested, so callers must first have checked that the symbol fits at that size.
template <typename Cabe> TAnchos ElegirAnchos(Cabe cabe)
{
    static constexpr TAnchos pares[] = {{20, 8}, {16, 6}, {13, 5}, {10, 4},
                                        {8, 3},  {6, 2},  {5, 2},  {3, 1}};
    for (const TAnchos& p : pares) {
        if (cabe(p.ancho, p.estrecho))
            return p;
    }
    return {2, 1};
}

} // namespace

void TPrintBarcode::DibujarCode39(TContexto& c) const
{
    // A text framed by its start and stop characters already (as texts made for a Code 39 font
    // are) keeps that frame: "*" is no data character, so framing it again gives no symbol.
    const bool enmarcado = FText.size() >= 2 && FText.startsWith(QLatin1Char('*')) && FText.endsWith(QLatin1Char('*'));
    const QString datos = enmarcado ? FText.mid(1, FText.size() - 2) : FText;
    const int n = datos.size();
    // At the narrowest pair, 2 and 1, a character takes 3 * 2 + 7 * 1 = 13 pixels: three wide
    // elements, six narrow ones and the gap after it. The 2 adds the start and stop characters.
    // "1234" therefore needs 6 * 13 + 18 = 96 pixels.
    if ((n + 2) * 13 + 18 > c.w)
        return MarcaPequena(c);
    auto zona = [this](int w) { return !ClearZone ? 0 : w > 3 ? 20 : 16; };
    auto cabe = [&](int w, int v) { return zona(w) * v + (3 * w + 7 * v) * (n + 2) <= c.w; };
    TAnchos a;
    if (cabe(24, 9)) {
        const int u = std::max(1, c.w / (145 * (n + 2) + (ClearZone ? 0 : 171)));
        a = {8 * u, 3 * u};
    } else {
        a = ElegirAnchos(cabe);
    }
    const int w = a.ancho, v = a.estrecho;
    // Left margin in narrow units, which centres the symbol. The gap after the last character
    // already belongs to the right margin, hence the added v here and the q - 1 at the end. "1234"
    // in 100 pixels with the pair 2 and 1: q = (100 - 78 + 1) / 2 = 11, so 11 pixels stay free on
    // the left, and the gap plus 10 on the right.
    const int q = (c.w - (3 * w + 7 * v) * (n + 2) + v) / (2 * v);
    Elemento(c, q * v, false);
    const QString simbolo = QLatin1Char('*') + datos + QLatin1Char('*');
    for (QChar ch : simbolo) {
        const char* p = PatronCode39(ch);
        // Bars sit at the even positions and spaces at the odd ones; the loop starts and ends with
        // a bar, so the separate narrow space afterwards is needed to part the characters.
        for (int i = 0; i < 9; ++i)
            Elemento(c, p[i] == '1' ? w : v, i % 2 == 0);
        Elemento(c, v, false);
    }
    if (q > 1)
        Elemento(c, (q - 1) * v, false);
}

void TPrintBarcode::DibujarInterleaved(TContexto& c) const
{
    QString texto = FText;
    // Digits are encoded in pairs, so an odd count gets a leading zero: "123" is drawn as "0123".
    if (texto.size() % 2 == 1)
        texto.prepend(QLatin1Char('0'));
    const int n = texto.size();
    // With the pair 2 and 1 a digit takes 2 * 2 + 3 * 1 = 7 pixels, and start and stop together
    // take 8; the other 8 leave some margin.
    if (n * 7 + 16 > c.w)
        return MarcaPequena(c);
    auto zona = [this](int w) { return !ClearZone ? 0 : w >= 4 ? 21 : w == 3 ? 20 : 12; };
    auto cabe = [&](int w, int v) { return zona(w) * v + 8 * v + (2 * w + 3 * v) * n <= c.w; };
    TAnchos a;
    if (cabe(24, 9)) {
        const int u = std::max(1, c.w / (75 * (n + 2) + 9 * (ClearZone ? 8 : 29)));
        a = {8 * u, 3 * u};
    } else {
        a = ElegirAnchos(cabe);
    }
    const int w = a.ancho, v = a.estrecho;
    // Centres the symbol as in Code 39. "1234" in 100 pixels gets the pair 3 and 1: q = (100 - 36
    // - 8 + 1) / 2 = 28. The elements then add up as 28 + 4 start + 36 data + 5 stop + 27 = 100.
    const int q = (c.w - (2 * w + 3 * v) * n - 8 * v + v) / (2 * v);
    Elemento(c, q * v, false);
    for (int i = 0; i < 4; ++i)
        Elemento(c, v, i % 2 == 0);
    for (int i = 0; i + 1 < n; i += 2) {
        // The first digit of a pair sets the widths of five bars and the second those of the five
        // spaces between them. For "12" the patterns 10001 and 01001 interleave as wide bar,
        // narrow space, narrow bar, wide space and so on.
        const char* barras = PatronInterleaved(texto[i]);
        const char* espacios = PatronInterleaved(texto[i + 1]);
        for (int k = 0; k < 5; ++k) {
            Elemento(c, barras[k] == '1' ? w : v, true);
            Elemento(c, espacios[k] == '1' ? w : v, false);
        }
    }
    Elemento(c, w, true);
    Elemento(c, v, false);
    Elemento(c, v, true);
    if (q > 1)
        Elemento(c, (q - 1) * v, false);
    // Bearer bars along the top and the bottom of the symbol.
    const QRect superior(c.ox + q * v, c.oy, (2 * w + 3 * v) * n + 8 * v, 2 * v);
    c.canvas.fillRect(superior, ColorQt(BarColor));
    c.canvas.fillRect(superior.translated(0, c.h - 2 * v), ColorQt(BarColor));
}

namespace
{

// Positions are 1-based as in the code set rules.
class TCodificadorCode128
{
public:
    explicit TCodificadorCode128(const QString& texto)
        : s(texto)
        , n(int(texto.size()))
    {
    }

    // Builds the codewords by alternating two steps: a run of at least four digits goes out in
    // pairs through set C, then the text up to the next such run goes out in set A or B. "1234"
    // gives 105, 12, 34 and the check value 82.
    std::vector<int> Codificar(bool ean128)
    {
        // The values double as the codewords that switch to each set, so the same constant is both
        // pushed and remembered in actual.
        enum { A = 101, B = 100, C = 99 };
        std::vector<int> cw;
        int actual;
        if (Digitos(1)) {
            cw.push_back(105), actual = C;
        } else if (PreferB(1)) {
            cw.push_back(104), actual = B;
        } else {
            cw.push_back(103), actual = A;
        }
        if (ean128)
            cw.push_back(102);
        int p = 1;
        while (p <= n) {
            if (Digitos(p)) {
                if (actual != C)
                    cw.push_back(C), actual = C;
                // A run of odd length leaves its last digit to the other sets: "12345" sends 12
                // and 34, then 100 to switch to B and 21 for the "5".
                while (p <= n - 1 && EsDigito(p) && EsDigito(p + 1)) {
                    cw.push_back(10 * (Cod(p) - '0') + (Cod(p + 1) - '0'));
                    p += 2;
                }
            }
            const int r = SiguienteTramo(p);
            if (p < r) {
                const bool setB = PreferB(p);
                const int juego = setB ? B : A;
                if (actual != juego)
                    cw.push_back(juego), actual = juego;
                // Finds the first position whose character the current set lacks: control
                // characters for B, codes from 96 up for A.
                auto fin = [&](int desde) {
                    for (int k = desde; k <= n; ++k) {
                        if (setB ? Cod(k) < 32 : Cod(k) >= 96)
                            return k;
                    }
                    return n + 1;
                };
                int e = fin(p);
                for (;;) {
                    while (p < e && p < r && p <= n)
                        cw.push_back(Valor(p++));
                    // A single foreign character costs one SHIFT if the text after it suits the
                    // current set again; otherwise the loop ends and the outer loop changes sets.
                    // "a", carriage return, "b" gives 104, 65, 98, 77, 66 before the check value.
                    if (p < r && p <= n && PreferB(p + 1) == setB) {
                        e = fin(p + 1);
                        cw.push_back(98); // SHIFT: the next character from the other set
                        continue;
                    }
                    break;
                }
            }
        }
        // The start codeword counts once and each later one is weighted by its position: 105 + 1 *
        // 12 + 2 * 34 = 185, and 185 % 103 = 82.
        int suma = cw[0];
        for (size_t i = 1; i < cw.size(); ++i)
            suma += int(i) * cw[i];
        cw.push_back(suma % 103);
        return cw;
    }

private:
    int Cod(int p) const
    {
        if (p < 1 || p > n)
            return 0;
        const int u = s[p - 1].unicode();
        return u > 127 ? '?' : u; // characters without a Code 128 value
    }
    bool EsDigito(int p) const { return Cod(p) >= '0' && Cod(p) <= '9'; }
    bool Digitos(int p) const
    {
        return p <= n - 3 && EsDigito(p) && EsDigito(p + 1) && EsDigito(p + 2) && EsDigito(p + 3);
    }
    // Position of the next run of four digits from p on, or n + 1 when there is none, so that p <
    // r takes in the last character.
    int SiguienteTramo(int p) const
    {
        for (int q = p; q < n; ++q) {
            if (Digitos(q))
                return q;
        }
        return n + 1;
    }
    // The first character that only one of the two sets has decides; when none is found, or p is
    // past the end, B is chosen.
    bool PreferB(int p) const
    {
        for (int k = p; k <= n; ++k) {
            if (Cod(k) >= 96)
                return true;
            if (Cod(k) < 32)
                return false;
        }
        return true;
    }
    // Control characters follow the printable ones in set A, so 13 becomes 77. The others drop by
    // 32, which makes "A" 33 in both sets and "a" 65 in B.
    int Valor(int p) const { return Cod(p) < 32 ? Cod(p) + 64 : Cod(p) - 32; }

    QString s;
    int n;
};

} // namespace

std::vector<int> TPrintBarcode::CodewordsCode128(const QString& text, bool ean128)
{
    return TCodificadorCode128(text).Codificar(ean128);
}

void TPrintBarcode::DibujarCode128(TContexto& c)
{
    const bool ean128 = FBarCodeType == TBarCodeType::EAN128;
    // One module is a millimetre (0.03937 inch) times the magnification, rounded to whole pixels
    // and at least 1: at 300 dpi and 0.25 that is 2.95, so 3 pixels.
    const int m = std::max(1, Round(c.rx * 0.03937 * FMagnification));
    int b = 32 * m;
    // GS1-128 symbols are held to a height of at least 0.7874 inch (20 mm): 236 pixels at 300 dpi,
    // even if 32 modules would come to only 96.
    if (ean128 && b < c.rx * 0.7874)
        b = Round(c.rx * 0.7874);
    const std::vector<int> cw = CodewordsCode128(FText, ean128);
    const int z = ClearZone ? 10 : 0;
    const int n = int(cw.size());
    const QRect fondo(c.ox, c.oy, m * (11 * (n + 1) + 13 + 2 * z), b);
    c.canvas.fillRect(fondo, ColorQt(Color));
    if (c.propio)
        Width = fondo.width(), Height = b;
    c.h = b;
    Elemento(c, z * m, false);
    auto patron = [&](const char* anchos) {
        for (int i = 0; anchos[i]; ++i)
            Elemento(c, (anchos[i] - '0') * m, i % 2 == 0);
    };
    // Every value is a valid index: the encoder emits nothing above 105, and the check value stays
    // below 103.
    for (int v : cw)
        patron(kCode128[v]);
    patron(kCode128Stop);
    Elemento(c, z * m, false);
}

QString TPrintBarcode::TextoEANConControl(const QString& text)
{
    if (text.size() != 12 && text.size() != 7)
        return text;
    // Weights 1, 3 from the left for 12 digits and 3, 1 for 7: always 3 on the last digit.
    int suma = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int d = text[i].digitValue() < 0 ? 0 : text[i].digitValue();
        suma += d * (((text.size() - i) % 2 == 1) ? 3 : 1);
    }
    // The outer modulo turns 10 into 0. "123456789012" sums to 92 and gets 8, while "1234567" sums
    // to 60 and gets 0. Characters that are no digits count as 0.
    return text + QString::number((10 - suma % 10) % 10);
}

// The text length decides between the 13 and 8 digit layouts, not the selected EAN type. A text of
// 13 or 8 characters is drawn with the check digit it brings.
void TPrintBarcode::DibujarEAN(TContexto& c)
{
    const int largo = FText.size();
    const bool ean13 = largo == 12 || largo == 13;
    if (!ean13 && largo != 7 && largo != 8)
        return MarcaPequena(c);
    int m, b;
    if (AutoSizing) {
        // 95 and 67 are the module counts of the two symbols from guard to guard. The second
        // operand is a lower limit for the module width: at 300 dpi and magnification 1,
        // Round(3.88) = 4 wins over 2 + 1 = 3.
        if (ean13)
            m = std::max(Round(c.rx * 1.23 * FMagnification / 95), int(c.rx * 1.22 * 0.7 / 95) + 1);
        else
            m = std::max(Round(c.rx * 0.87 * FMagnification / 67), int(c.rx * 0.86 * 0.7 / 67) + 1);
        m = std::max(m, 1);
        b = 55 * m;
        if (c.propio)
            Width = (ean13 ? 113 : 81) * m, Height = 66 * m;
    } else {
        // 113 and 81 are the symbol with its side margins: 11 + 95 + 7 and 7 + 67 + 7 modules.
        m = c.w / (ean13 ? 113 : 81);
        if (m == 0)
            return MarcaPequena(c);
        b = c.h - 12 * m;
    }
    QFont fuente;
    fuente.setFamilies({QStringLiteral("Ariel"), QStringLiteral("Liberation Sans")});
    fuente.setBold(true);
    fuente.setPixelSize(std::max(1, 14 * m));
    c.canvas.setFont(fuente);
    c.canvas.fillRect(QRect(c.ox, c.oy, (ean13 ? 113 : 81) * m, b + 11 * m), ColorQt(Color));

    const QString texto = TextoEANConControl(FText);
    // A 13 digit text with a leading zero is a UPC-A number. Its outer digits are moved away from
    // the bars and the inner ones towards the centre, by distances in millimetres that DensidadX
    // and DensidadY turn into pixels.
    const bool upca = texto.size() == 13 && texto.startsWith(QLatin1Char('0'));
    auto escribir = [&](int indice, int x) {
        int y = c.oy + b;
        // The first digit, written beside the start guard, keeps its place in both layouts.
        if (upca && indice > 0) {
            y += Round(0.7 * FMagnification * DensidadY);
            const auto s = [&](double f) { return Round(FMagnification * DensidadX * f); };
            if (indice == 1)
                x -= s(3.3);
            else if (indice <= 6)
                x -= s(0.8);
            else if (indice <= 11)
                x += s(0.8);
            else
                x += s(3.3);
        }
        const QString digito = texto.mid(indice, 1);
        const QRect caja = c.canvas.fontMetrics().boundingRect(digito);
        c.canvas.fillRect(QRect(x, y, caja.width(), 14 * m), ColorQt(Color));
        c.canvas.setPen(ColorQt(BarColor));
        c.canvas.drawText(QRect(x, y, 14 * m, 14 * m), Qt::AlignLeft | Qt::AlignTop, digito);
    };
    int primero = 0;
    if (ean13) {
        if (!AutoSizing) {
            escribir(0, c.ox + 5 * m);
            c.x = c.ox + 11 * m;
        } else {
            c.x = c.ox + 7 * m;
        }
        primero = 1;
    } else {
        c.x = c.ox + 7 * m;
    }
    const int yBarras = c.oy + m;
    auto modulos = [&](const QString& patron, int alto) {
        for (QChar mod : patron)
            Elemento(c, m, mod == QLatin1Char('1'), alto, yBarras);
    };
    const int guarda = b + 5 * m;
    modulos(QStringLiteral("101"), guarda);
    const int mitad = ean13 ? 6 : 4;
    // The first of the 13 digits has no bars of its own; it is expressed by the choice of set A or
    // B for the next six. A leading 5 selects "ABBAAB". The 8 digit layout uses set A for its
    // whole left half.
    const QString paridad =
        ean13 ? QLatin1String(kParidadEan13[std::max(0, texto[0].digitValue())]) : QString(4, 'A');
    for (int i = 0; i < mitad; ++i) {
        // The digit has to be written first, because modulos moves c.x, its left edge, on to the
        // next digit.
        escribir(primero + i, c.x);
        modulos(ModulosEan(texto[primero + i], paridad[i].toLatin1()), b);
    }
    modulos(QStringLiteral("01010"), guarda);
    for (int i = 0; i < mitad; ++i) {
        escribir(primero + mitad + i, c.x);
        modulos(ModulosEan(texto[primero + mitad + i], 'C'), b);
    }
    modulos(QStringLiteral("101"), guarda);
}

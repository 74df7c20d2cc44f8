#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldTextInto.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/NotacionFija.h"
#include "platform/db/SqlListas.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace FieldText
{

QDateTime EmptyDate()
{
    // Made once: making a local date-time converts it through the time zone (mktime), and a
    // report compares every date it prints with this one.
    static const QDateTime vacia(QDate(1899, 12, 30), QTime(0, 0));
    return vacia;
}

namespace
{
// The text made n characters long, in its own storage when no one else holds it and it has
// the room; answers where its characters start.
QChar* Reservar(QString& text, qsizetype n)
{
    if (text.isDetached() && text.capacity() >= n) {
        // What resize does when the storage stays (its length and the ending zero), without
        // its call for every number.
        QString::DataPointer& d = text.data_ptr();
        d.size = n;
        d.data()[n] = u'\0';
        return reinterpret_cast<QChar*>(d.data());
    }
    text = QString(n, Qt::Uninitialized);
    return text.data();
}

void AsignarLatin1(QString& text, const char* bytes, qsizetype n)
{
    QChar* out = Reservar(text, n);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = QLatin1Char(bytes[i]);
}

// The decimal digits of n written to end just before `fin` (20 characters of room before it),
// two at a time; answers where they start.
char* DigitsBefore(std::uint64_t n, char* fin)
{
    static constexpr char kPares[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char* p = fin;
    for (; n >= 100; n /= 100) {
        p -= 2;
        std::memcpy(p, kPares + 2 * (n % 100), 2);
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, kPares + 2 * n, 2);
    } else {
        *--p = char('0' + n);
    }
    return p;
}

// Most amounts have a few decimals: the first k up to 4 whose N * 10^-k, N the nearest
// integer to the value times 10^k, reads back as the value gives the same decimal as the
// 15-digit scale would (it is the one decimal of 15 digits or fewer within half the value's
// last bit), already without a zero ending its decimals, and saves that scale's search and
// its zeros taken off. The nearest integer of a product under 2^52 through 2^52 added and taken
// away (the rounding nearbyint makes, without its call).
bool PocosDecimales(double size, std::uint64_t& entero, int& k)
{
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4};
    for (int d = 0; d <= 4; ++d) {
        const double escalado = size * kPotencias[d];
        if (!(escalado < 1e15))
            return false;
        const double n = (escalado + 0x1p52) - 0x1p52;
        if (n / kPotencias[d] == size) {
            entero = std::uint64_t(n);
            k = d;
            return true;
        }
    }
    return false;
}

// The value's decimal N * 10^-k of 15 digits at most, k at most 17, with no zero ending its
// decimals: its rounding to 15 digits on the value's scale. Most amounts are short decimals:
// when N * 10^-k reads back as the value, it lies within half its last bit of it, closer than
// half a unit of the 15th digit, so it is that rounding. False when the value is an exact tie
// at the 16th digit or rounds to 16 digits.
bool QuinceCifras(double size, std::uint64_t& entero, int& k)
{
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                            1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    // k from the binary exponent (log10(2) as 1233 / 4096, at most one off), then checked.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    const int exponente2 = int((bits >> 52) & 0x7FF) - 1023;
    k = std::clamp(14 - ((exponente2 * 1233) >> 12), 0, 17);
    if (size * kPotencias[k] >= 1e15)
        --k;
    else if (k < 17 && size * kPotencias[k + 1] < 1e15)
        ++k;
    if (k < 0 || size * kPotencias[k] >= 1e15)
        return false;
    const double escalado = size * kPotencias[k];
    double n = std::nearbyint(escalado);
    if (n / kPotencias[k] != size) {
        // Not a short decimal, yet n is still the exact value's rounding to 15 digits: the
        // product, under 2^52, is off the exact one by half its last bit at most, and its
        // fraction is a whole number of those bits, so only a fraction of one half leaves the
        // side undecided; there the product's own rounding error (exact through fma) tells it,
        // and none is an exact tie at the 16th digit, left to the exact conversions.
        if (!(escalado >= 1e14))
            return false;
        const double entera = double(std::uint64_t(escalado));
        if (escalado - entera == 0.5) {
            const double error = std::fma(size, kPotencias[k], -escalado);
            if (error == 0)
                return false;
            n = entera + (error > 0 ? 1 : 0);
        }
    }
    if (!(n < 1e15))
        return false;
    entero = std::uint64_t(n);
    while (k >= 4 && entero % 10000 == 0) {
        entero /= 10000;
        k -= 4;
    }
    while (k > 0 && entero % 10 == 0) {
        entero /= 10;
        --k;
    }
    return true;
}

// The value's rounding to 15 digits found with integers alone and written without the C++
// library's shortest digits (the dearest step of a number's text in a listing). False for an
// exact tie at the 16th digit and a rounding that reaches 16 digits.
bool FloatToStrShort(double value, QString& text)
{
    const double size = std::fabs(value);
    std::uint64_t entero = 0;
    int k = 0;
    if (!PocosDecimales(size, entero, k) && !QuinceCifras(size, entero, k))
        return false;
    char digitos[40];
    char* const fin = digitos + sizeof digitos;
    char* p = DigitsBefore(entero, fin);
    while (fin - p <= k) // at least one digit before the point
        *--p = '0';
    const int largo = int(fin - p);
    const qsizetype total = (value < 0 ? 1 : 0) + largo + (k > 0 ? 1 : 0);
    QChar* out = Reservar(text, total);
    if (value < 0)
        *out++ = QLatin1Char('-');
    const int enteros = largo - k;
    for (int i = 0; i < enteros; ++i)
        *out++ = QLatin1Char(p[i]);
    if (k == 0)
        return true;
    *out++ = QLatin1Char(',');
    for (int i = enteros; i < largo; ++i)
        *out++ = QLatin1Char(p[i]);
    return true;
}

// FloatToStr for the values a listing mostly holds (no exponent), written by the C++ library
// straight into a buffer instead of through Qt's arbitrary-precision rounding (several times
// slower per number). Both round the exact value to its nearest 15 digits; an exact tie at
// the 16th digit, which the two may round apart, is left to Qt, as are values whose text
// could take an exponent. False when the value is left to Qt.
bool FloatToStrFixed(double value, QString& text)
{
    const double size = std::fabs(value);
    if (!(size >= 1e-3 && size < 1e14))
        return false;
    if (FloatToStrShort(value, text))
        return true;
    // The shortest digits that read back as the value lie within half its last bit of it,
    // closer than half a unit of the 15th digit: when they are 15 or fewer they are the
    // rounding to 15 digits itself (most amounts have a few), and come cheaper.
    char corto[40];
    const auto breve = std::to_chars(corto, corto + sizeof corto, value, std::chars_format::fixed);
    int significativas = 0;
    if (breve.ec == std::errc()) {
        bool empezado = false;
        for (const char* c = corto; c < breve.ptr; ++c) {
            empezado = empezado || (*c >= '1' && *c <= '9');
            significativas += empezado && *c >= '0' && *c <= '9';
        }
        if (significativas <= 15) {
            for (char* c = corto; c < breve.ptr; ++c)
                *c = *c == '.' ? ',' : *c;
            AsignarLatin1(text, corto, breve.ptr - corto);
            return true;
        }
    }
    // The 17 significant digits say whether the exact value may lie half-way at the 16th. A
    // value whose shortest digits are 17 cannot: an exact value of 16 digits would read back
    // from those 16 digits, so only shortest digits of 16 are checked.
    char digits[40];
    if (breve.ec != std::errc() || significativas < 17) {
        const auto exact = std::to_chars(digits, digits + sizeof digits, size, std::chars_format::scientific, 16);
        if (exact.ec != std::errc() || (digits[16] == '5' && digits[17] == '0'))
            return false;
    }
    char out[40];
    const auto fixed = std::to_chars(out, out + sizeof out, value, std::chars_format::general, 15);
    if (fixed.ec != std::errc())
        return false;
    const qsizetype n = fixed.ptr - out;
    for (qsizetype i = 0; i < n; ++i) {
        if (out[i] == 'e')
            return false;
        if (out[i] == '.')
            out[i] = ',';
    }
    AsignarLatin1(text, out, n);
    return true;
}
} // namespace

QString IntToStr(qint64 value)
{
    QString text;
    IntToStrInto(value, text);
    return text;
}

void IntToStrInto(qint64 value, QString& text)
{
    char digitos[24];
    char* const fin = digitos + sizeof digitos;
    // The magnitude as unsigned: the most negative value has no positive counterpart.
    const std::uint64_t magnitud = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    char* p = DigitsBefore(magnitud, fin);
    if (value < 0)
        *--p = '-';
    AsignarLatin1(text, p, fin - p);
}

// The library's general format with 15 significant digits: fixed notation from 0,00001 up
// to 15 integer digits, otherwise "1,5E-6" / "1E20".
QString FloatToStr(double value)
{
    QString text;
    FloatToStrInto(value, text);
    return text;
}

void FloatToStrInto(double value, QString& text)
{
    if (std::isnan(value)) {
        text = QStringLiteral("NAN");
        return;
    }
    if (std::isinf(value)) {
        text = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        return;
    }
    if (value == 0) {
        AsignarLatin1(text, "0", 1);
        return;
    }
    if (FloatToStrFixed(value, text))
        return;
    QString s = QString::number(value, 'g', 15);
    int e = s.indexOf('e');
    if (e >= 0) {
        int exponent = s.mid(e + 1).toInt();
        if (exponent == -5) {
            s = QString::number(value, 'f', 20);
            while (s.endsWith('0'))
                s.chop(1);
        } else {
            s = s.left(e) + "E" + QString::number(exponent);
        }
    }
    s.replace('.', ',');
    text = s;
}

namespace
{

// One section of a display format, read once: its digit pattern and the literal text around it.
struct TNumberMask {
    QString prefix, suffix;
    bool hasDigits = false; // a section of literal text alone shows no number
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

TNumberMask ParseSection(const QString& section)
{
    TNumberMask m;
    QString pattern;
    bool inQuote = false;
    QChar quote;
    for (QChar c : section) {
        if (inQuote) {
            if (c == quote)
                inQuote = false;
            else
                (m.hasDigits ? m.suffix : m.prefix) += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            inQuote = true;
            quote = c;
        } else if (c == '0' || c == '#' || c == ',' || c == '.') {
            if (!m.suffix.isEmpty()) {
                m.suffix += c; // once the literal text after the number starts, all is text
                continue;
            }
            pattern += c;
            m.hasDigits = true;
        } else {
            (m.hasDigits ? m.suffix : m.prefix) += c;
        }
    }
    const int point = int(pattern.indexOf('.'));
    const QString intPart = point >= 0 ? pattern.left(point) : pattern;
    const QString decPart = point >= 0 ? pattern.mid(point + 1) : QString();
    m.grouping = intPart.contains(',');
    m.minInteger = int(intPart.count('0'));
    m.minDecimals = int(decPart.count('0'));
    m.maxDecimals = int(decPart.count('0') + decPart.count('#'));
    return m;
}

// The digits of a (not negative) rounded to `decimals` places through integers: the nearest
// integer to a times 10^decimals, an exact half away from zero, written with the point put in.
// Answers -1 for a product too large to keep its fraction (std::to_chars decides those); a
// listing writes hundreds of thousands of positions and amounts, and to_chars with a
// precision costs ten times this.
int ScaledDigitsInto(double a, int decimals, char* out)
{
    static constexpr double kPotencias[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double escalado = a * kPotencias[decimals];
    if (!(escalado < 1e14))
        return -1;
    // Its whole part through the integer it truncates to: floor's for a product not negative
    // and under 1e14, without the library's call (the machine's base instructions have none).
    std::uint64_t n = std::uint64_t(escalado);
    const double fraccion = escalado - double(n); // exact
    // The product is off the exact one by half its last bit at most and its fraction is a
    // whole number of those bits, so a fraction other than one half rounds as the exact
    // product would; at one half the product's own rounding error (exact through fma) tells
    // the side, and none is an exact half, rounded away from zero.
    if (fraccion == 0.5)
        n += std::fma(a, kPotencias[decimals], -escalado) >= 0 ? 1 : 0;
    else
        n += fraccion > 0.5 ? 1 : 0;
    // Then zeros up to one digit before the point. The digits end 24 characters into a buffer
    // of 48, so a copy of 24 from their start stays in it and is a few moves of a known size
    // instead of the library's call for each part (out has the room: at most 15 integer digits,
    // the point and 24, of its 64).
    char digitos[48];
    char* const fin = digitos + 24;
    char* p = DigitsBefore(n, fin);
    while (fin - p <= decimals)
        *--p = '0';
    const int enteros = int(fin - p) - decimals;
    std::memcpy(out, p, 24);
    if (decimals == 0)
        return enteros;
    out[enteros] = '.';
    std::memcpy(out + enteros + 1, p + enteros, 16); // decimals <= 15
    return enteros + 1 + decimals;
}

// The digits of |value| rounded to `decimals` places ("." as the point) into `out` (64
// characters at least), exactly as QString::number(|value|, 'f', decimals) writes them: the
// exact binary value rounded, halves away from zero. std::to_chars rounds the exact value too
// but halves to even, so an exact half (|value| * 2^(decimals+1) an odd integer, the only
// doubles that are one) takes one digit more and is rounded up by hand. Answers the length,
// or -1 for what it leaves to Qt (not finite, 15 integer digits or more, more than 15
// decimals).
int DigitsInto(double value, int decimals, char* out)
{
    const double a = std::fabs(value);
    if (!(a < 1e15) || decimals < 0 || decimals > 15)
        return -1;
    const int rapido = ScaledDigitsInto(a, decimals, out);
    if (rapido >= 0)
        return rapido;
    const double doubled = std::ldexp(a, decimals + 1);
    const bool half = doubled < 9007199254740992.0 && std::floor(doubled) == doubled &&
                      std::fmod(doubled, 2.0) == 1.0;
    if (!half)
        return int(std::to_chars(out, out + 63, a, std::chars_format::fixed, decimals).ptr - out);
    char* digits = out + 1; // room for a carry into a new leading digit
    int n = int(std::to_chars(digits, out + 63, a, std::chars_format::fixed, decimals + 1).ptr - digits);
    n -= decimals == 0 ? 2 : 1; // the final 5 (and the point before it)
    int i = n - 1;
    for (; i >= 0; --i) {
        if (digits[i] == '.')
            continue;
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
    }
    if (i < 0) {
        out[0] = '1';
        return n + 1;
    }
    std::memmove(out, digits, size_t(n));
    return n;
}

// The digits of a non-negative value rounded to the section's decimals ("." as the point).
struct TRoundedDigits {
    char Text[64];
    int Size = 0;
    QLatin1StringView View() const { return QLatin1StringView(Text, Size); }
};

void RoundedDigits(const TNumberMask& m, double value, TRoundedDigits& d)
{
    d.Size = DigitsInto(value, m.maxDecimals, d.Text);
    if (d.Size >= 0)
        return;
    const QByteArray qt = QByteArray::number(std::fabs(value), 'f', m.maxDecimals);
    d.Size = int(std::min<qsizetype>(qt.size(), sizeof d.Text));
    std::memcpy(d.Text, qt.constData(), size_t(d.Size));
}

// Sections are chosen on the value as the first section rounds it: 0,001 through "0.00" is a
// zero, and a negative that rounds to zero shows no sign.
bool RoundsToZero(const TRoundedDigits& d)
{
    return std::all_of(d.Text, d.Text + d.Size, [](char c) { return c == '0' || c == '.'; });
}

// The section's text of digits already rounded, with a minus sign before it when asked.
void ApplyDigits(const TNumberMask& m, const TRoundedDigits& d, bool minus, QString& out)
{
    const QLatin1StringView digits = d.View();
    // The point looked for in the bytes (QLatin1StringView::indexOf is a call through Qt's
    // general search, ten times this for a number's few digits).
    const char* const enTexto = static_cast<const char*>(std::memchr(d.Text, '.', size_t(d.Size)));
    const qsizetype point = enTexto ? enTexto - d.Text : -1;
    QLatin1StringView integer = point >= 0 ? digits.first(point) : digits;
    QLatin1StringView decimals = point >= 0 ? digits.sliced(point + 1) : QLatin1StringView();
    while (decimals.size() > m.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (integer == QLatin1String("0") && m.minInteger == 0)
        integer = QLatin1StringView(); // "#.##" shows 0,5 as ",5" and zero as nothing
    // The integer digits, padded with zeros and grouped by thousands, at most 64 + 64 / 3.
    char16_t entero[128];
    int n = 0;
    const int ancho = std::max(int(integer.size()), m.minInteger);
    for (int i = 0; i < ancho; ++i) {
        const int resto = ancho - i;
        if (m.grouping && i > 0 && resto % 3 == 0 && n < 126)
            entero[n++] = u'.';
        const int k = i - (ancho - int(integer.size()));
        if (n < 127)
            entero[n++] = k < 0 ? u'0' : char16_t(integer.at(k).unicode());
    }
    // Made in one allocation at most: a listing writes hundreds of thousands of them.
    const qsizetype total = (minus ? 1 : 0) + m.prefix.size() + n +
                            (decimals.isEmpty() ? 0 : 1 + decimals.size()) + m.suffix.size();
    QChar* p = Reservar(out, total);
    if (minus)
        *p++ = QLatin1Char('-');
    // Most masks have no literal text: no call to copy none.
    if (!m.prefix.isEmpty())
        p = std::copy(m.prefix.cbegin(), m.prefix.cend(), p);
    for (int i = 0; i < n; ++i)
        *p++ = QChar(entero[i]);
    if (!decimals.isEmpty()) {
        *p++ = QLatin1Char(',');
        for (const char c : decimals)
            *p++ = QLatin1Char(c);
    }
    if (!m.suffix.isEmpty())
        std::copy(m.suffix.cbegin(), m.suffix.cend(), p);
}

void ApplySection(const TNumberMask& m, double value, QString& out)
{
    if (!m.hasDigits) {
        out = m.prefix + m.suffix;
        return;
    }
    TRoundedDigits d;
    RoundedDigits(m, value, d);
    ApplyDigits(m, d, false, out);
}

// The sections of a format; a ";" inside a quoted literal is text.
QStringList SplitSections(const QString& format)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (quote.isNull() && c == ';') {
            sections.append(QString());
            continue;
        }
        if (quote.isNull() && (c == '\'' || c == '"'))
            quote = c;
        else if (c == quote)
            quote = QChar();
        sections.last() += c;
    }
    return sections;
}

} // namespace

// An empty negative or zero section (nothing between the semicolons) takes the first one, as
// the component library did: "0.00;;" writes -5 as "-5,00" and 0 as "0,00". A zero section
// that shows nothing ("##", "''") is how a format leaves zeros blank.
namespace
{

// A format read into its sections once: a report column or a grid writes thousands of values
// through the same few formats.
struct TParsedFormat {
    QString Format;
    TNumberMask Sections[3];
    bool Given[3] = {false, false, false};
};

const TParsedFormat& Parsed(const QString& format)
{
    constexpr int kFormats = 8;
    thread_local TParsedFormat cache[kFormats];
    thread_local int used = 0, next = 0;
    // A column's format is the same text for all its values: found by its characters' place
    // before they are compared.
    for (int i = 0; i < used; ++i)
        if (cache[i].Format.size() == format.size() &&
            (cache[i].Format.constData() == format.constData() || cache[i].Format == format))
            return cache[i];
    TParsedFormat& p = cache[next];
    next = (next + 1) % kFormats;
    used = std::min(used + 1, kFormats);
    const QStringList sections = SplitSections(format);
    p.Format = format;
    for (int i = 0; i < 3; ++i) {
        p.Given[i] = sections.size() > i && !sections.at(i).isEmpty();
        p.Sections[i] = i == 0 || p.Given[i] ? ParseSection(sections.at(i)) : TNumberMask();
    }
    return p;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    QString text;
    FormatFloatInto(format, value, text);
    return text;
}

void FormatFloatInto(const QString& format, double value, QString& text)
{
    if (format.isEmpty())
        return FloatToStrInto(value, text);
    const TParsedFormat& p = Parsed(format);
    const TNumberMask& positive = p.Sections[0];
    TRoundedDigits d;
    RoundedDigits(positive, value, d);
    if (RoundsToZero(d))
        return ApplySection(p.Given[2] ? p.Sections[2] : positive, 0, text);
    if (value < 0 && p.Given[1])
        return ApplySection(p.Sections[1], -value, text);
    if (!positive.hasDigits) {
        text = positive.prefix + positive.suffix;
        return;
    }
    ApplyDigits(positive, d, value < 0, text);
}

int FixedNotation(double value, int decimals, char* out)
{
    const bool minus = value < 0; // Qt writes -0.0 without its sign
    char* digits = out + (minus ? 1 : 0);
    int n = DigitsInto(value, decimals, digits);
    if (n < 0) {
        const QByteArray qt = QByteArray::number(value, 'f', decimals);
        n = int(std::min<qsizetype>(qt.size(), 63));
        std::memcpy(out, qt.constData(), size_t(n));
        return n;
    }
    if (minus)
        out[0] = '-';
    return n + (minus ? 1 : 0);
}

// Spanish texts use the decimal comma; a text with a dot and no comma is read with the dot
// as decimal point too (texts that come from SQL or from files).
bool TryStrToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty() || (t.contains(',') && t.contains('.')))
        return false;
    t.replace(',', '.');
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

QString DateTimeToStr(const QDateTime& value, TFieldType type)
{
    if (!value.isValid())
        return QString();
    if (type == ftDate)
        return value.date().toString("dd/MM/yyyy");
    if (type == ftTime)
        return value.time().toString("hh:mm:ss");
    if (value.time() == QTime(0, 0))
        return value.date().toString("dd/MM/yyyy");
    return value.toString("dd/MM/yyyy hh:mm:ss");
}

bool TryStrToDateTime(const QString& text, QDateTime& value)
{
    static const QRegularExpression spanish(
        R"(^(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{4})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)");
    static const QRegularExpression iso(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?$)");
    static const QRegularExpression timeOnly(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)");
    QString t = text.trimmed();
    QDate date;
    QTime time(0, 0);
    QRegularExpressionMatch m;
    int timeGroup = 4;
    if ((m = spanish.match(t)).hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if ((m = iso.match(t)).hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if ((m = timeOnly.match(t)).hasMatch()) {
        date = EmptyDate().date();
        timeGroup = 1;
    } else
        return false;
    if (!m.captured(timeGroup).isEmpty())
        time = QTime(m.captured(timeGroup).toInt(), m.captured(timeGroup + 1).toInt(),
                     m.captured(timeGroup + 2).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    value = QDateTime(date, time);
    return true;
}

// The library's date-time number: days since 30/12/1899, the time as the fraction (its
// sign does not follow the day's for dates before 1899).
double DateTimeToFloat(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    double days = double(EmptyDate().date().daysTo(value.date()));
    double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - frac : days + frac;
}

QDateTime FloatToDateTime(double value)
{
    double days = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - days) * 86400000.0);
    if (ms >= 86400000) {
        ms = 0;
        days += value < 0 ? -1 : 1;
    }
    return QDateTime(EmptyDate().date().addDays(qint64(days)),
                     QTime::fromMSecsSinceStartOfDay(int(ms)));
}

bool IsNumericVariant(const QVariant& v)
{
    return NumeroLista(v);
}

} // namespace FieldText

using namespace FieldText;

namespace
{

bool IsIntegerType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool IsFloatType(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

bool IsDateVariant(const QVariant& v)
{
    int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

QDateTime VariantToDateTime(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(EmptyDate().date(), v.toTime());
    default: {
        QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time()); // every stored value local, without zone
    }
    }
}

} // namespace

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size,
               TFieldKind kind)
    : m_dataSet(dataSet)
    , m_fieldName(fieldName)
    , m_dataType(dataType)
    , m_size(size)
    , m_kind(kind)
{
}

bool TField::IsNumeric() const
{
    return IsIntegerType(m_dataType) || IsFloatType(m_dataType);
}

bool TField::IsInteger() const
{
    return IsIntegerType(m_dataType);
}

bool TField::IsDecimal() const
{
    return IsFloatType(m_dataType);
}

bool TField::IsBlob() const
{
    return m_dataType == ftBlob || m_dataType == ftGraphic || m_dataType == ftBytes ||
           m_dataType == ftVarBytes;
}

bool TField::IsMemo() const
{
    return m_dataType == ftMemo || m_dataType == ftFmtMemo || m_dataType == ftWideMemo;
}

bool TField::IsText() const
{
    return m_dataType == ftString || m_dataType == ftWideString || m_dataType == ftMemo ||
           m_dataType == ftFmtMemo || m_dataType == ftFixedChar || m_dataType == ftWideMemo ||
           m_dataType == ftGuid || m_dataType == ftUnknown;
}

bool TField::IsDateTime() const
{
    return m_dataType == ftDate || m_dataType == ftTime || m_dataType == ftDateTime;
}

int TField::DisplayWidth() const
{
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_dataType) {
    case ftSmallint:
    case ftWord:
        return 6;
    case ftInteger:
    case ftAutoInc:
        return 11;
    case ftLargeint:
        return 15;
    case ftDate:
        return 10;
    case ftTime:
        return 8;
    case ftDateTime:
        return 19;
    case ftBoolean:
        return 5;
    default:
        return IsText() && m_size > 0 ? m_size : 10;
    }
}

void TField::ConversionError(const QString& what) const
{
    throw EDatabaseError(QString("%1 (campo %2)").arg(what, m_fieldName));
}

bool TField::HoldsStorageType(const QVariant& value) const
{
    // The null flag and the type's id read in place (each is a call through QVariant, and a
    // query's every value is asked as it is loaded); for these types, none a pointer, the flag
    // is what isNull answers.
    const QVariant::DataPtr& d = value.data_ptr();
    if (d.is_null)
        return false;
    switch (d.typeId()) {
    case QMetaType::QString:
        return IsText();
    case QMetaType::Int:
        return IsIntegerType(m_dataType) && m_dataType != ftLargeint;
    case QMetaType::LongLong:
        return m_dataType == ftLargeint;
    case QMetaType::Double:
        return IsFloatType(m_dataType);
    default:
        return false;
    }
}

QVariant TField::Coerce(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    if (IsText()) {
        if (isText)
            return value;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return FloatToStr(value.toDouble());
        if (IsDateVariant(value))
            return DateTimeToStr(VariantToDateTime(value));
        if (value.typeId() == QMetaType::Bool)
            return QString(value.toBool() ? "True" : "False");
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    }
    if (IsIntegerType(m_dataType)) {
        qint64 n = 0;
        if (isText) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            n = t.toLongLong(&ok);
            if (!ok)
                ConversionError(QString("'%1' no es un valor entero válido").arg(t));
        } else if (IsDateVariant(value)) {
            n = qint64(DateTimeToFloat(VariantToDateTime(value)));
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            n = qint64(std::nearbyint(value.toDouble()));
        } else {
            n = value.toLongLong();
        }
        return m_dataType == ftLargeint ? QVariant(n) : QVariant(int(n));
    }
    if (IsFloatType(m_dataType)) {
        if (isText) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            double x = 0;
            if (!TryStrToFloat(t, x))
                ConversionError(QString("'%1' no es un valor de coma flotante válido").arg(t));
            return x;
        }
        if (IsDateVariant(value))
            return DateTimeToFloat(VariantToDateTime(value));
        return value.toDouble();
    }
    if (IsDateTime()) {
        QDateTime dt;
        if (isText) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            if (!TryStrToDateTime(t, dt))
                ConversionError(QString("'%1' no es una fecha y hora válida").arg(t));
        } else if (IsNumericVariant(value)) {
            dt = FloatToDateTime(value.toDouble());
        } else {
            dt = VariantToDateTime(value);
        }
        if (m_dataType == ftDate)
            dt.setTime(QTime(0, 0));
        else if (m_dataType == ftTime)
            dt.setDate(EmptyDate().date());
        return dt;
    }
    if (m_dataType == ftBoolean) {
        if (isText) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            if (QString("true").startsWith(t, Qt::CaseInsensitive) || t == "1")
                return true;
            if (QString("false").startsWith(t, Qt::CaseInsensitive) || t == "0")
                return false;
            ConversionError(QString("'%1' no es un valor lógico válido").arg(t));
        }
        return IsNumericVariant(value) ? QVariant(value.toDouble() != 0) : QVariant(value.toBool());
    }
    if (IsBlob())
        return isText ? QVariant(value.toString().toUtf8()) : QVariant(value.toByteArray());
    return value;
}

QVariant TField::Value() const
{
    return m_dataSet->FieldValue(m_index);
}

void TField::SetValue(const QVariant& value)
{
    m_dataSet->SetFieldValue(this, Coerce(value));
}

QVariant TField::OldValue() const
{
    return m_dataSet->OldFieldValue(m_index);
}

bool TField::IsNull() const
{
    return m_dataSet->FieldValue(m_index).isNull();
}

QString TField::AsString() const
{
    return PlainText(m_dataSet->FieldValue(m_index));
}

QString TField::TextOf(const QVariant& v) const
{
    if (!v.isNull() && !DisplayFormat.isEmpty() && IsNumeric())
        return FormatFloat(DisplayFormat, v.toDouble());
    return PlainText(v);
}

QString TField::DisplayText() const
{
    return TextOf(m_dataSet->FieldValue(m_index));
}

QString TField::PlainText(const QVariant& v) const
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        return FloatToStr(v.toDouble());
    case QMetaType::QDateTime:
        return DateTimeToStr(v.toDateTime(), m_dataType);
    case QMetaType::Bool:
        return v.toBool() ? "True" : "False";
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void TField::SetAsString(const QString& value)
{
    SetValue(value);
}

qint64 TField::AsLargeInt() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            ConversionError(QString("'%1' no es un valor entero válido").arg(v.toString()));
        return n;
    }
    if (v.typeId() == QMetaType::Double)
        return qint64(std::nearbyint(v.toDouble()));
    if (v.typeId() == QMetaType::QDateTime)
        return qint64(DateTimeToFloat(v.toDateTime()));
    return v.toLongLong();
}

int TField::AsInteger() const
{
    return int(AsLargeInt());
}

void TField::SetAsInteger(int value)
{
    SetValue(value);
}

void TField::SetAsLargeInt(qint64 value)
{
    SetValue(value);
}

double TField::AsFloat() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        double x = 0;
        if (!TryStrToFloat(v.toString(), x))
            ConversionError(
                QString("'%1' no es un valor de coma flotante válido").arg(v.toString()));
        return x;
    }
    if (v.typeId() == QMetaType::QDateTime)
        return DateTimeToFloat(v.toDateTime());
    return v.toDouble();
}

void TField::SetAsFloat(double value)
{
    SetValue(value);
}

TImporte TField::AsCurrency() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    TImporte importe;
    if (v.typeId() == QMetaType::QString && TImporte::LeerTextoSQL(v.toString(), importe))
        return importe;
    return TImporte::DeDouble(AsFloat());
}

void TField::SetAsCurrency(const TImporte& value)
{
    SetValue(value.AVariant());
}

QDateTime TField::AsDateTime() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    if (v.isNull())
        return EmptyDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        QDateTime dt;
        if (!TryStrToDateTime(v.toString(), dt))
            ConversionError(QString("'%1' no es una fecha y hora válida").arg(v.toString()));
        return dt;
    }
    return FloatToDateTime(v.toDouble());
}

void TField::SetAsDateTime(const QDateTime& value)
{
    SetValue(value);
}

bool TField::AsBoolean() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        return !s.isEmpty() && QString("TtYy").contains(s[0]);
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0;
}

void TField::SetAsBoolean(bool value)
{
    if (IsText())
        SetValue(QString(value ? "T" : "F"));
    else
        SetValue(value);
}

QByteArray TField::AsBytes() const
{
    const QVariant& v = m_dataSet->FieldValue(m_index);
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

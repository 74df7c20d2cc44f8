/*
 * Compares, matches and converts texts, numbers and dates by one set of rules, and plugs those
 * rules into SQLite as collations and SQL functions. Plain C++ functions do the work: texts are
 * compared by lower-cased code point, dates by a canonical "yyyy-mm-dd hh:nn:ss" form, and LIKE
 * patterns as a parsed list of items. The SQLite callbacks further down mostly unpack arguments,
 * call those functions and hand back the result. RegisterSqlite attaches the callbacks to a
 * connection and must run before a statement uses them. The day/month order reaches the date
 * callbacks through a pointer kept by SQLite, so its target must outlive the connection.
 */
#include "platform/db/SqlEngineRules.h"

#include <QUuid>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstring>

// Looks only at the first letter, so "mm/dd/yyyy" gives MonthDay while "dd/mm/yyyy", "yyyy-mm-dd"
// and an empty format all give DayMonth. Year-first literals are read the same way under either
// order.
TSqlDateOrder DateOrderOfFormat(const QString& sqlDateFormat)
{
    return sqlDateFormat.trimmed().startsWith(QLatin1Char('m'), Qt::CaseInsensitive)
               ? TSqlDateOrder::MonthDay
               : TSqlDateOrder::DayMonth;
}

namespace SqlEngineRules {

namespace {

// ---- UTF-8 and case ----------------------------------------------------------------------------

char32_t LowerOf(char32_t c)
{
    // ASCII is folded without Qt's tables; other letters use the one-to-one mapping, so folding
    // never changes the number of code points.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toLower(c);
}

// The next code point of a UTF-8 text (a malformed byte stands for itself).
char32_t NextCodePoint(const unsigned char* s, int n, int& i)
{
    // The caller guarantees i < n; i moves past whatever was consumed.
    const unsigned char b = s[i++];
    if (b < 0x80)
        return b;
    // The lead byte tells how many bytes follow: 0xC3 0xA9 has one, giving (3 << 6) | 0x29 = 0xE9.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
    // A stray continuation byte, or a sequence cut off by the end of the text, consumes one byte
    // only, so nothing past n is read.
    if (extra == 0 || i + extra > n)
        return b;
    for (int k = 0; k < extra; ++k)
        c = (c << 6) | (s[i++] & 0x3F);
    return c;
}

// ---- dates -------------------------------------------------------------------------------------

struct TScan {
    const char* s;
    int n;
    int i = 0;
    bool At(char c) const { return i < n && s[i] == c; }
    // Up to `max` digits; the count read.
    int Digits(int max, int& value)
    {
        int k = 0;
        value = 0;
        while (i < n && k < max && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i++] - '0');
            ++k;
        }
        return k;
    }
};

bool ValidDate(int y, int m, int d)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table below. By the leap rule 2000 has a 29th of
    // February and 1900 has none.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

bool IsCanonical(const char* s, int n)
{
    // Checks the length and the separators, not the digits; the length comes first so that the
    // indexed reads stay inside the text.
    return n == 19 && s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':' && s[16] == ':';
}

bool AreDigits(const char* s, int from, int to)
{
    // The range is half open: `to` itself is not read.
    for (int i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Both bytes must already be known to be digits.
int TwoDigits(const char* s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// A date written "yyyy-mm-dd" alone (a valid one): its canonical form is itself at midnight.
// A condition on a date column compares every row read with it, so it is recognised without
// the general parse.
bool IsPlainDate(const char* s, int n)
{
    if (n != 10 || s[4] != '-' || s[7] != '-' || !AreDigits(s, 0, 4) || !AreDigits(s, 5, 7) || !AreDigits(s, 8, 10))
        return false;
    // The year is built from two pairs: "2024" is 20 * 100 + 24.
    return ValidDate(TwoDigits(s) * 100 + TwoDigits(s + 2), TwoDigits(s + 5), TwoDigits(s + 8));
}

} // namespace

bool IsValidCanonical(const char* s, int n)
{
    // The order of the tests matters: TwoDigits runs only on bytes that AreDigits has accepted.
    return IsCanonical(s, n) && IsPlainDate(s, 10) && AreDigits(s, 11, 13) && AreDigits(s, 14, 16) &&
           AreDigits(s, 17, 19) && TwoDigits(s + 11) <= 23 && TwoDigits(s + 14) <= 59 && TwoDigits(s + 17) <= 59;
}

namespace {

// The canonical form of a valid canonical date-time or a plain date into `out` (19 bytes),
// without allocating; false for any other text.
bool QuickCanonical(const char* s, int n, char* out)
{
    // Both accepted forms put the year first, so no day/month order is needed here. `out` gets
    // exactly 19 bytes and no terminating zero.
    if (IsValidCanonical(s, n)) {
        std::memcpy(out, s, 19);
        return true;
    }
    if (!IsPlainDate(s, n))
        return false;
    std::memcpy(out, s, 10);
    std::memcpy(out + 10, " 00:00:00", 9);
    return true;
}

void PutDigits(char* out, int value, int width)
{
    // Fills from the right and pads with zeros: 7 in width 2 becomes "07". Digits beyond the width
    // would be dropped.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

} // namespace

// Reads yyyymmdd, year-first or year-last dates with an optional time, and answers an empty array
// for any text that is not entirely a valid date-time. Callers use that emptiness as the "not a
// date" sign.
QByteArray CanonicalDateTime(const char* text, int size, TSqlDateOrder order)
{
    TScan p{text, size};
    while (p.i < p.n && p.s[p.i] == ' ')
        ++p.i;
    int a = 0, b = 0, c = 0, y = 0, m = 0, d = 0;
    const int start = p.i;
    // The length of the first run of digits picks the form: 8 is a compact date, 4 a year, 1 or 2
    // a day or month.
    const int first = p.Digits(8, a);
    if (first == 8) { // yyyymmdd
        // 20240503 splits into 2024, 5 and 3.
        y = a / 10000;
        m = a / 100 % 100;
        d = a % 100;
    } else if (first == 4 && (p.At('-') || p.At('/') || p.At('.'))) {
        // The first separator is remembered because the second must be the same: "2024-05/03" is
        // refused.
        const char sep = p.s[p.i++];
        if (p.Digits(2, b) == 0 || !p.At(sep))
            return {};
        ++p.i;
        if (p.Digits(2, c) == 0)
            return {};
        y = a, m = b, d = c;
    } else if ((first == 1 || first == 2) && (p.At('/') || p.At('-') || p.At('.'))) {
        const char sep = p.s[p.i++];
        if (p.Digits(2, b) == 0 || !p.At(sep))
            return {};
        ++p.i;
        // A year written last needs all four digits, so "05/03/24" is refused rather than given a
        // century.
        if (p.Digits(4, y) != 4)
            return {};
        // "05/03/2024" is the 5th of March under DayMonth and the 3rd of May under MonthDay.
        m = order == TSqlDateOrder::DayMonth ? b : a;
        d = order == TSqlDateOrder::DayMonth ? a : b;
    } else {
        return {};
    }
    Q_UNUSED(start);
    if (!ValidDate(y, m, d))
        return {};
    int hh = 0, mi = 0, ss = 0;
    QByteArray fraction;
    if (p.At(' ') || p.At('T')) {
        while (p.At(' ') || p.At('T'))
            ++p.i;
        // A date followed only by blanks keeps the zero time, midnight. Otherwise hours and
        // minutes are required and seconds are optional: "9:30" is accepted, "9:3" is not.
        if (p.i < p.n) {
            if (p.Digits(2, hh) == 0 || !p.At(':'))
                return {};
            ++p.i;
            if (p.Digits(2, mi) != 2)
                return {};
            if (p.At(':')) {
                ++p.i;
                if (p.Digits(2, ss) != 2)
                    return {};
                if (p.At('.')) {
                    ++p.i;
                    while (p.i < p.n && p.s[p.i] >= '0' && p.s[p.i] <= '9')
                        fraction += p.s[p.i++];
                    // Trailing zeros go so that equal moments get equal texts: ".500" becomes
                    // ".5", and ".000" leaves no fraction.
                    while (fraction.endsWith('0'))
                        fraction.chop(1);
                }
            }
        }
    }
    while (p.i < p.n && p.s[p.i] == ' ')
        ++p.i;
    // Anything left after the trailing blanks makes the whole text no date-time.
    if (p.i != p.n || hh > 23 || mi > 59 || ss > 59)
        return {};
    // The separators are already in place; PutDigits overwrites only the zeros between them. The
    // year has at most four digits in each form, so it fits.
    char out[19] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ', '0', '0', ':', '0', '0', ':', '0', '0'};
    PutDigits(out, y, 4);
    PutDigits(out + 5, m, 2);
    PutDigits(out + 8, d, 2);
    PutDigits(out + 11, hh, 2);
    PutDigits(out + 14, mi, 2);
    PutDigits(out + 17, ss, 2);
    QByteArray r(out, 19);
    // A fraction makes the result longer than 19 bytes; a caller must not assume a fixed length.
    if (!fraction.isEmpty())
        r += '.' + fraction;
    return r;
}

int CompareText(const char* a, int na, const char* b, int nb)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    // A common start of plain ASCII bytes is equal whatever the case: codes compared in an
    // index search mostly share theirs.
    const int comun = std::min(na, nb);
    int i = 0;
    // Stopping at the first non-ASCII byte leaves both texts at the start of a code point, from
    // which decoding can go on.
    while (i < comun && x[i] == y[i] && x[i] < 0x80)
        ++i;
    int j = i;
    // Each side keeps its own index, since letters that fold alike may take different numbers of
    // bytes. The order is by code point, not by alphabet: "é" equals "É" but sorts after "z".
    while (i < na && j < nb) {
        const char32_t ca = LowerOf(NextCodePoint(x, na, i));
        const char32_t cb = LowerOf(NextCodePoint(y, nb, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one text is the start of the other, the longer one is greater; trailing blanks count.
    return i < na ? 1 : j < nb ? -1 : 0;
}

namespace {

bool IsWholeNumber(int typeId)
{
    // Unsigned 64-bit is left out: its upper half does not fit the signed 64-bit comparison in
    // CompareValues.
    return typeId == QMetaType::Int || typeId == QMetaType::UInt || typeId == QMetaType::LongLong ||
           typeId == QMetaType::Short || typeId == QMetaType::UShort;
}

template <typename T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

std::optional<int> CompareValues(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal and a null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
    const int ta = a.typeId();
    const int tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const QByteArray x = a.toString().toUtf8();
        const QByteArray y = b.toString().toUtf8();
        return CompareText(x.constData(), int(x.size()), y.constData(), int(y.size()));
    }
    // Whole numbers are compared as 64-bit integers because a double cannot tell 9007199254740993
    // from 9007199254740992.
    if (IsWholeNumber(ta) && IsWholeNumber(tb))
        return Sign(a.toLongLong(), b.toLongLong());
    if ((IsWholeNumber(ta) || ta == QMetaType::Double) &&
        (IsWholeNumber(tb) || tb == QMetaType::Double))
        return Sign(a.toDouble(), b.toDouble());
    if (ta == tb && (ta == QMetaType::QDate || ta == QMetaType::QDateTime || ta == QMetaType::QTime)) {
        const QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        if (o == QPartialOrdering::Equivalent)
            return 0;
    }
    // No value means the pair has no order here, such as a text against a number; the caller has
    // to decide it another way.
    return std::nullopt;
}

int CompareDateTime(const char* a, int na, const char* b, int nb, TSqlDateOrder order)
{
    // With fixed-width fields, the largest unit first, the order of the bytes is the order in
    // time.
    if (IsCanonical(a, na) && IsCanonical(b, nb))
        return std::memcmp(a, b, 19);
    // Stack buffers spare an allocation when both sides are a plain date or a canonical date-time;
    // other forms go through the full parse below.
    char qa[19], qb[19];
    if (QuickCanonical(a, na, qa) && QuickCanonical(b, nb, qb))
        return std::memcmp(qa, qb, 19);
    const QByteArray ka = CanonicalDateTime(a, na, order);
    const QByteArray kb = CanonicalDateTime(b, nb, order);
    // Texts that are no date-time sort after every date-time, among themselves by their bytes.
    if (ka.isEmpty() != kb.isEmpty())
        return ka.isEmpty() ? 1 : -1;
    // From here both keys are canonical or both are empty. The raw texts are wrapped without
    // copying, and the const references keep those temporaries alive until the return.
    const QByteArray& x = ka.isEmpty() ? QByteArray::fromRawData(a, na) : ka;
    const QByteArray& y = kb.isEmpty() ? QByteArray::fromRawData(b, nb) : kb;
    const int common = std::min(x.size(), y.size());
    const int r = std::memcmp(x.constData(), y.constData(), size_t(common));
    if (r != 0)
        return r;
    // The shorter of two texts with the same start comes first, so 10:00:00 sorts before
    // 10:00:00.5.
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

namespace {

// One element of a LIKE pattern.
struct TLikeItem {
    // Char uses `c`; Set uses `ranges` and `negated`. Any is handled by Like itself and never
    // reaches Matches.
    enum Kind { Char, One, Any, Set } kind = Char;
    char32_t c = 0;
    bool negated = false;
    QVector<QPair<char32_t, char32_t>> ranges;
    bool Matches(char32_t x) const
    {
        if (kind == One)
            return true;
        if (kind == Char)
            return x == c;
        bool in = false;
        for (const auto& r : ranges)
            in = in || (x >= r.first && x <= r.second);
        return in != negated;
    }
};

QVector<char32_t> Folded(const QString& s)
{
    // Working in code points rather than UTF-16 units lets "_" match a character outside the basic
    // plane as one.
    QVector<char32_t> out;
    out.reserve(s.size());
    for (uint c : s.toUcs4())
        out << LowerOf(c);
    return out;
}

QVector<TLikeItem> ParseLike(const QVector<char32_t>& p, char32_t escape)
{
    QVector<TLikeItem> items;
    for (int i = 0; i < p.size(); ++i) {
        TLikeItem it;
        const char32_t c = p[i];
        // An escaped character is taken literally: with escape "!", "5!%" matches only "5%". An
        // escape at the very end of the pattern stands for itself.
        if (escape && c == escape && i + 1 < p.size()) {
            it.c = p[++i];
        } else if (c == '%') {
            it.kind = TLikeItem::Any;
        } else if (c == '_') {
            it.kind = TLikeItem::One;
        } else if (c == '[' && p.indexOf(U']', i + 1) > i + 1) {
            // Reached only when a "]" closes a non-empty set; an unclosed "[" or a "[]" is matched
            // as ordinary characters.
            const int close = p.indexOf(U']', i + 1);
            int k = i + 1;
            it.kind = TLikeItem::Set;
            // "^" negates only when something follows it, so "[^]" is the set holding "^".
            if (p[k] == '^' && k + 1 < close) {
                it.negated = true;
                ++k;
            }
            for (; k < close; ++k) {
                // "a-f" takes three characters as one range; a "-" first or last in the set is an
                // ordinary member.
                if (k + 2 < close && p[k + 1] == '-')
                    it.ranges << qMakePair(p[k], p[k + 2]), k += 2;
                else
                    it.ranges << qMakePair(p[k], p[k]);
            }
            i = close;
        } else {
            it.c = c;
        }
        items << it;
    }
    return items;
}

} // namespace

bool Like(const QString& text, const QString& pattern, QChar escape)
{
    const QVector<char32_t> s = Folded(text);
    // A statement calls it once per row with the same pattern: it is read once.
    thread_local QString lastPattern;
    thread_local QChar lastEscape;
    thread_local QVector<TLikeItem> p;
    // The parsed pattern is kept per thread, so threads do not disturb each other. Text, pattern
    // and escape are all folded, which makes the match case-insensitive.
    if (p.isEmpty() || pattern != lastPattern || escape != lastEscape) {
        p = ParseLike(Folded(pattern), escape.isNull() ? 0 : LowerOf(escape.unicode()));
        lastPattern = pattern;
        lastEscape = escape;
    }
    // Greedy with one back-track point per '%', the usual linear-time wildcard match.
    int i = 0, k = 0, star = -1, mark = 0;
    while (i < s.size()) {
        if (k < p.size() && p[k].kind != TLikeItem::Any && p[k].Matches(s[i])) {
            ++i;
            ++k;
        } else if (k < p.size() && p[k].kind == TLikeItem::Any) {
            // Remembers the "%" and first lets it cover nothing.
            star = k++;
            mark = i;
        } else if (star >= 0) {
            // On a mismatch the last "%" takes one more character and matching resumes after it.
            // For "aab" against "%ab", the second "a" fails against "b", so the "%" takes the
            // first "a" and "ab" then matches.
            k = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so only "%" items, which may match nothing, can remain.
    while (k < p.size() && p[k].kind == TLikeItem::Any)
        ++k;
    return k == p.size();
}

QString Lower(const QString& s)
{
    QList<uint> codes = s.toUcs4();
    for (uint& c : codes)
        c = LowerOf(c);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

QString Upper(const QString& s)
{
    QList<uint> codes = s.toUcs4();
    // Maps one code point to one, so a letter whose capital form is several letters, such as "ß",
    // stays as it is.
    for (uint& c : codes)
        c = c < 0x80 ? (c >= 'a' && c <= 'z' ? c - 32 : c) : QChar::toUpper(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

// ---- SQLite ----------------------------------------------------------------------------------

namespace {

// The pointer is dereferenced directly, so the engine's API must be available before a callback
// runs.
const TSqliteApi& Api() { return *TSqliteApi::Get(); }

// SQLite gives lengths in bytes, and the texts need not end in a zero.
int TextCollation(void*, int na, const void* a, int nb, const void* b)
{
    return CompareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

int DateCollation(void* order, int na, const void* a, int nb, const void* b)
{
    // `order` is the pointer given at registration, read at each comparison. An index on this
    // collation relies on the value staying the same.
    return CompareDateTime(static_cast<const char*>(a), na, static_cast<const char*>(b), nb,
                           *static_cast<const TSqlDateOrder*>(order));
}

// like(pattern, text[, escape]): SQLite calls it for "text LIKE pattern".
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TSqliteApi& api = Api();
    const QVariant pattern = api.Value(argv[0]);
    const QVariant text = api.Value(argv[1]);
    // A NULL on either side gives NULL, neither true nor false, as SQL expects.
    if (pattern.isNull() || text.isNull()) {
        api.result_null(ctx);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = api.Value(argv[2]).toString();
        if (e.size() != 1) {
            api.result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // SQLite passes the pattern first, while Like takes the text first.
    api.result_int64(ctx, Like(text.toString(), pattern.toString(), escape) ? 1 : 0);
}

void CaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TSqliteApi& api = Api();
    const QVariant v = api.Value(argv[0]);
    if (v.isNull()) {
        api.result_null(ctx);
        return;
    }
    // The user data is only a flag: "upper" is registered with a non-null pointer and "lower" with
    // null.
    const bool upper = api.user_data(ctx) != nullptr;
    api.Result(ctx, upper ? Upper(v.toString()) : Lower(v.toString()));
}

// tv_date(x): a date-time literal in any of its forms as "yyyy-mm-dd hh:nn:ss"; anything else
// (NULL, a number, 'now') as it is.
void DateFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const TSqliteApi& api = Api();
    const QVariant v = api.Value(argv[0]);
    if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        // A text already in canonical shape skips the parse and is returned unchanged at the end,
        // as is a text that is no date.
        if (!IsCanonical(text.constData(), int(text.size()))) {
            const QByteArray canonical = CanonicalDateTime(text.constData(), int(text.size()),
                                                           *static_cast<const TSqlDateOrder*>(api.user_data(ctx)));
            if (!canonical.isEmpty()) {
                api.Result(ctx, QString::fromLatin1(canonical));
                return;
            }
        }
    }
    api.Result(ctx, v);
}

void NewIdFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    Api().Result(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// STR(number[, length[, decimals]]): right-aligned in `length` (10), rounded to `decimals` (0)
// halves away from zero; "*" repeated when it does not fit.
void StrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TSqliteApi& api = Api();
    const QVariant v = api.Value(argv[0]);
    if (v.isNull()) {
        api.result_null(ctx);
        return;
    }
    const int length = argc > 1 ? api.Value(argv[1]).toInt() : 10;
    // A negative count of decimals is taken as 0.
    const int decimals = argc > 2 ? std::max(0, api.Value(argv[2]).toInt()) : 0;
    // 1.005 with 2 decimals scales to just under 100.5; the pass through 15 digits restores 100.5,
    // which rounds to 101 and prints as "1.01".
    const double scale = std::pow(10.0, decimals);
    // Through 15 significant digits first, as a decimal value would hold it.
    const double scaled = QString::number(v.toDouble() * scale, 'g', 15).toDouble();
    const QString text = QString::number(std::round(scaled) / scale, 'f', decimals);
    // 12345 in a length of 3 gives "***"; a negative length gives an empty text when the number
    // does not fit.
    api.Result(ctx, text.size() > length ? QString(std::max(0, length), QLatin1Char('*'))
                                         : text.rightJustified(length));
}

} // namespace

bool RegisterSqlite(const TSqliteApi& api, sqlite3* db, const TSqlDateOrder* order, QString* error)
{
    // Deterministic lets SQLite reuse a result for the same arguments. For tv_date that holds only
    // while *order does not change.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    static int upperTag = 1;
    bool ok = api.create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, TextCollation, nullptr) == SQLITE_OK;
    ok = ok && api.create_collation_v2(db, kDateCollation, SQLITE_UTF8, const_cast<TSqlDateOrder*>(order),
                                       DateCollation, nullptr) == SQLITE_OK;
    // SQLite's LIKE operator calls the function named "like", so registering it with two and three
    // arguments replaces the operator's behaviour, with and without ESCAPE.
    for (int n : {2, 3})
        ok = ok && api.create_function_v2(db, "like", n, det, nullptr, LikeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && api.create_function_v2(db, "upper", 1, det, &upperTag, CaseFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && api.create_function_v2(db, "lower", 1, det, nullptr, CaseFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && api.create_function_v2(db, "tv_date", 1, det, const_cast<TSqlDateOrder*>(order), DateFunction,
                                      nullptr, nullptr, nullptr) == SQLITE_OK;
    // Not marked deterministic: each call must produce a new identifier, so SQLite may not reuse
    // an earlier one.
    ok = ok && api.create_function_v2(db, "tv_newid", 0, SQLITE_UTF8, nullptr, NewIdFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int n : {1, 2, 3})
        ok = ok && api.create_function_v2(db, "tv_str", n, det, nullptr, StrFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The chain of `ok &&` stops at the first failure, so the connection's message still describes
    // that failure. `error` may be null and is left alone on success.
    if (!ok && error)
        *error = QString::fromUtf8(api.errmsg(db));
    return ok;
}

} // namespace SqlEngineRules

/*
 * Rewrites one SQL statement written in the server's dialect (brackets, TOP, GETDATE, "+" between
 * texts) as text for PostgreSQL or SQLite. The statement is cut into tokens once; the rewriter's
 * constructor then runs passes over that fixed list, recording by token index how parentheses
 * pair, which tables are named and what a "+" means, and Run walks the tokens with those notes to
 * write the result. The passes depend on each other's notes, so their order counts. A construct
 * with no translation is thrown as an exception and comes out as a failed result with a message.
 * Finished translations are cached by statement text, and each setter empties that cache.
 */
#include "platform/db/SqlTranslator.h"

#include "platform/db/SqlEngineRules.h"

#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

// Space also stands for a comment, String keeps its quotes, and one Param may hold a whole list of
// markers, so a count of Param tokens is not a count of bound values.
enum class K { Space, Word, Quoted, String, Number, Param, Variable, Punct };

struct Tok {
    K kind;
    QString text; // as written (for Quoted: the name without its brackets or quotes)
    // Asked many times of every token by every pass: the length decides most answers before
    // a comparison is made (case folding keeps a text's length).
    bool Is(const char* punct) const
    {
        // The kind is tested first because a quoted name can have the same text: [(] is a name
        // whose text is "(", and it must not count as a parenthesis.
        if (kind != K::Punct)
            return false;
        const qsizetype n = qsizetype(std::strlen(punct));
        if (text.size() != n)
            return false;
        for (qsizetype k = 0; k < n; ++k)
            if (text[k] != QLatin1Char(punct[k]))
                return false;
        return true;
    }
    bool IsWord(const char* word) const
    {
        // A quoted name does not match here, so a column called [From] or [Top] is not taken for
        // the keyword.
        return kind == K::Word && text.size() == qsizetype(std::strlen(word)) &&
               text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsName() const { return kind == K::Word || kind == K::Quoted; }
    QString Upper() const { return text.toUpper(); }
};

// A construct with no translation; the message says which, the caller adds the statement.
struct TUntranslatable : std::runtime_error {
    // The text is stored as UTF-8, and TranslateUncached reads it back with fromStdString, so
    // accented letters in the message survive the trip through std::string.
    explicit TUntranslatable(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// '#' can open a name (#Temp). Digits and '$' are accepted only after the first character, which
// is why there are two tests.
bool IsWordStart(QChar c) { return c.isLetter() || c == '_' || c == '#'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '#' || c == '$'; }

bool IsTwoCharPunct(QChar first, QChar second)
{
    // Each pair becomes one Punct token, so a test for "<" or "!" does not hit half of an
    // operator. At the end of the text the second character is a null QChar, which matches none of
    // them.
    static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "||", "::", "!<", "!>"};
    for (const char* p : twoChar)
        if (first == QLatin1Char(p[0]) && second == QLatin1Char(p[1]))
            return true;
    return false;
}

// A one-character token's text, shared for ASCII: a statement's commas, parentheses and single
// spaces (a list of bound markers is mostly these) are not each a new string.
QString OneCharText(QChar c)
{
    // Filled on the first call. A copy of a QString shares its data, so handing one of these out
    // allocates nothing.
    static const std::array<QString, 128> ascii = [] {
        std::array<QString, 128> texts;
        for (int k = 0; k < 128; ++k)
            texts[size_t(k)] = QString(QChar(k));
        return texts;
    }();
    return c.unicode() < 128 ? ascii[c.unicode()] : QString(c);
}

// Where a bound list that fills the whole of an IN's parentheses ends ("IN (?, ?, ?)": the
// index after its last marker), or -1. Such a list is read as one marker token whose text is the
// list as written (what its markers, commas and spaces would write one by one): every walk over
// a statement's tokens then passes a list of hundreds of markers as one.
int FinListaLigada(const QString& s, int i, const QVector<Tok>& antes)
{
    // Looks back over the tokens already read, past blanks, for "(" and before it the word IN.
    // Anything else, such as VALUES (?, ?), keeps one token for each marker.
    qsizetype k = antes.size() - 1;
    while (k >= 0 && antes[k].kind == K::Space)
        --k;
    if (k < 0 || !antes[k].Is("("))
        return -1;
    --k;
    while (k >= 0 && antes[k].kind == K::Space)
        --k;
    if (k < 0 || !antes[k].IsWord("IN"))
        return -1;
    const int n = int(s.size());
    // For "IN (?, ?)" the first marker is at 4: fin starts at 5, the comma and blank are passed,
    // the marker at 7 moves fin to 8, and ')' at 8 ends the list. The token is then the four
    // characters "?, ?". Since fin moves only past a marker, blanks before ')' stay outside.
    int fin = i + 1, j = i + 1, marcadores = 1;
    for (;;) {
        while (j < n && s[j].isSpace())
            ++j;
        // A single marker also gives -1: the caller then reads it as a plain "?", so nothing is
        // gained by a special case.
        if (j >= n || s[j] != QLatin1Char(','))
            return j < n && s[j] == QLatin1Char(')') && marcadores > 1 ? fin : -1;
        ++j;
        while (j < n && s[j].isSpace())
            ++j;
        // A list that mixes markers with other values, such as IN (?, 5), is not joined; its parts
        // are read one by one.
        if (j >= n || s[j] != QLatin1Char('?'))
            return -1;
        fin = ++j;
        ++marcadores;
    }
}

// Each branch moves i past what it read. The order of the branches matters: comments come before
// punctuation, N'...' before words, and the refused literal forms before names and words, since
// their first letters would otherwise be read as a word.
QVector<Tok> Tokenize(const QString& s)
{
    QVector<Tok> out;
    const int n = s.size();
    int i = 0;
    // Past the end this gives a null character, which equals none of those tested, so looking
    // ahead needs no bounds check.
    auto at = [&](int k) { return k < n ? s[k] : QChar(); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({K::Space, i - start == 1 ? OneCharText(c) : s.mid(start, i - start)});
        } else if (c == '-' && at(i + 1) == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            out.push_back({K::Space, QStringLiteral(" ")}); // a comment would swallow a LIMIT
        } else if (c == '/' && at(i + 1) == '*') {
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                throw TUntranslatable(QStringLiteral("un comentario /* sin cerrar"));
            i = close + 2;
            out.push_back({K::Space, QStringLiteral(" ")});
        } else if (c == '\'' || ((c == 'N' || c == 'n') && at(i + 1) == '\'' &&
                                 (i == 0 || !IsWordChar(s[i - 1])))) {
            if (c != '\'')
                ++i; // N'...' is the same literal to both engines
            // The N is left out of the token, so a String token begins and ends with its quote.
            // TitleName and SimilarPattern rely on this when they cut off the first and last
            // characters.
            const int litStart = i;
            ++i;
            for (;;) {
                if (i >= n)
                    throw TUntranslatable(QStringLiteral("un literal de texto sin cerrar"));
                if (s[i] == '\'') {
                    // A doubled quote is part of the literal and is kept doubled, because the
                    // token is written back as it stands.
                    if (at(i + 1) == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({K::String, s.mid(litStart, i - litStart)});
        } else if (((c == 'E' || c == 'e') && at(i + 1) == '\'') ||
                   ((c == 'U' || c == 'u') && at(i + 1) == '&' && (at(i + 2) == '\'' || at(i + 2) == '"')) ||
                   (c == '$' && (at(i + 1) == '$' || IsWordStart(at(i + 1)))) || c == '`') {
            // PostgreSQL's escaped, Unicode and dollar-quoted texts and SQLite's back-quoted
            // names end elsewhere than this reading would say: a statement built on them could
            // hide a second one, so they are refused rather than guessed.
            throw TUntranslatable(QStringLiteral("un literal o nombre que empieza por %1").arg(s.mid(i, 2)));
        } else if (c == '[' || c == '"') {
            // Both delimiters follow one rule: a doubled closing character stands for one in the
            // name, so [a]]b] is stored as a]b. Ident puts quotes back when the name is written.
            const QChar close = c == '[' ? QChar(']') : QChar('"');
            QString name;
            ++i;
            for (;;) {
                if (i >= n)
                    throw TUntranslatable(QStringLiteral("un nombre entre corchetes sin cerrar"));
                if (s[i] == close) {
                    if (at(i + 1) == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += s[i++];
            }
            out.push_back({K::Quoted, name});
        } else if (c.isDigit() || (c == '.' && at(i + 1).isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == '.'))
                ++i;
            // The exponent is taken only if a digit follows, with or without a sign: 2.5E-3 is one
            // number, while in "1e" the letter is left to be read as a word.
            if (i < n && (s[i] == 'e' || s[i] == 'E') &&
                (at(i + 1).isDigit() || ((at(i + 1) == '-' || at(i + 1) == '+') && at(i + 2).isDigit()))) {
                i += 2;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            out.push_back({K::Number, s.mid(start, i - start)});
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(s[i]))
                ++i;
            out.push_back({K::Word, s.mid(start, i - start)});
        } else if (c == '?') {
            // A result of -1 fails the test below and the marker is read alone.
            const int fin = FinListaLigada(s, i, out);
            if (fin > i) {
                out.push_back({K::Param, s.mid(i, fin - i)});
                i = fin;
                continue;
            }
            ++i;
            out.push_back({K::Param, QStringLiteral("?")});
        } else if (c == '@') {
            ++i;
            if (at(i) == '@')
                ++i;
            while (i < n && IsWordChar(s[i]))
                ++i;
            out.push_back({K::Variable, s.mid(start, i - start)});
        } else {
            if (IsTwoCharPunct(c, at(i + 1))) {
                i += 2;
                out.push_back({K::Punct, s.mid(start, 2)});
            } else {
                ++i;
                out.push_back({K::Punct, OneCharText(c)});
            }
        }
    }
    return out;
}

// Words that cannot stand as a bare name. A quoted name found here keeps its quotes in Ident, and
// an unquoted one is not taken as a table or alias by CollectTables. Adding a word changes both
// behaviours. Entries must be in upper case, as callers look them up that way.
const QSet<QString>& ReservedWords()
{
    static const QSet<QString> words = {
        "ALL",    "AND",   "AS",     "ASC",   "BY",     "CASE",       "CHECK", "COLUMN",
        "CREATE", "DEFAULT", "DESC", "DISTINCT", "ELSE", "END",      "FROM",  "GROUP",
        "IN",     "INDEX", "IS",     "KEY",   "LIMIT",  "NOT",        "NULL",  "OFFSET",
        "ON",     "OR",    "ORDER",  "PRIMARY", "REFERENCES", "SELECT", "TABLE", "THEN",
        "TO",     "UNION", "USER",   "VALUES", "WHEN",  "WHERE"};
    return words;
}

// IsHintGroup drops a parenthesised group only when all its words are in this set, so one word
// outside it makes the whole group be written out.
const QSet<QString>& TableHints()
{
    static const QSet<QString> hints = {"NOLOCK",   "READUNCOMMITTED", "ROWLOCK", "UPDLOCK",
                                        "HOLDLOCK", "READPAST",        "PAGLOCK", "TABLOCK",
                                        "TABLOCKX", "NOWAIT",          "XLOCK",   "READCOMMITTED"};
    return hints;
}

// Turns the long and short spellings into one lower-case name, the key that DateAdd, DateDiff and
// DatePart look up. Some short forms are easy to mix up: M is month but N and MI are minute, and Y
// is the day of the year.
QString DatePartName(const QString& raw)
{
    static const QHash<QString, QString> parts = {
        {"YEAR", "year"},       {"YY", "year"},       {"YYYY", "year"},     {"QUARTER", "quarter"},
        {"QQ", "quarter"},      {"Q", "quarter"},     {"MONTH", "month"},   {"MM", "month"},
        {"M", "month"},         {"DAYOFYEAR", "dayofyear"}, {"DY", "dayofyear"}, {"Y", "dayofyear"},
        {"DAY", "day"},         {"DD", "day"},        {"D", "day"},         {"WEEK", "week"},
        {"WK", "week"},         {"WW", "week"},       {"WEEKDAY", "weekday"}, {"DW", "weekday"},
        {"HOUR", "hour"},       {"HH", "hour"},       {"MINUTE", "minute"}, {"MI", "minute"},
        {"N", "minute"},        {"SECOND", "second"}, {"SS", "second"},     {"S", "second"}};
    // A missing key gives an empty string, which serves as "not found".
    const QString part = parts.value(raw.trimmed().toUpper());
    if (part.isEmpty())
        throw TUntranslatable(QStringLiteral("la parte de fecha '%1'").arg(raw.trimmed()));
    return part;
}

// How one CONVERT style is written on each engine. The SQLite format stops at whole seconds, so
// styles with milliseconds add fixed zeros as a suffix, while PostgreSQL's MS writes them itself.
struct TDateStyle {
    const char* sqlite; // strftime format (a trailing literal is appended as is)
    const char* sqliteSuffix;
    const char* postgres; // to_char format
    // The size of the full text, suffix included: style 121 has 19 characters plus ".000", hence
    // 23. Convert compares it with the size asked for to decide whether to cut.
    int length;
};

// Returns a pointer into a static table that is not changed after it is built, so the pointer
// stays good; null means the style is not known and Convert refuses it.
const TDateStyle* DateStyle(int style)
{
    static const QHash<int, TDateStyle> styles = {
        {101, {"%m/%d/%Y", "", "MM/DD/YYYY", 10}},
        {102, {"%Y.%m.%d", "", "YYYY.MM.DD", 10}},
        {103, {"%d/%m/%Y", "", "DD/MM/YYYY", 10}},
        {104, {"%d.%m.%Y", "", "DD.MM.YYYY", 10}},
        {105, {"%d-%m-%Y", "", "DD-MM-YYYY", 10}},
        {108, {"%H:%M:%S", "", "HH24:MI:SS", 8}},
        {110, {"%m-%d-%Y", "", "MM-DD-YYYY", 10}},
        {111, {"%Y/%m/%d", "", "YYYY/MM/DD", 10}},
        {112, {"%Y%m%d", "", "YYYYMMDD", 8}},
        {14, {"%H:%M:%S", ":000", "HH24:MI:SS:MS", 12}},
        {114, {"%H:%M:%S", ":000", "HH24:MI:SS:MS", 12}},
        {120, {"%Y-%m-%d %H:%M:%S", "", "YYYY-MM-DD HH24:MI:SS", 19}},
        {121, {"%Y-%m-%d %H:%M:%S", ".000", "YYYY-MM-DD HH24:MI:SS.MS", 23}},
        {126, {"%Y-%m-%dT%H:%M:%S", "", "YYYY-MM-DD\"T\"HH24:MI:SS", 19}},
        {23, {"%Y-%m-%d", "", "YYYY-MM-DD", 10}}};
    auto it = styles.constFind(style);
    return it == styles.constEnd() ? nullptr : &it.value();
}

// Expects the base name in upper case and without its size: VARCHAR, not varchar(10).
bool IsCharType(const QString& upperBase)
{
    return upperBase == "VARCHAR" || upperBase == "NVARCHAR" || upperBase == "CHAR" ||
           upperBase == "NCHAR" || upperBase == "TEXT" || upperBase == "NTEXT";
}

} // namespace

// One statement's translation: a walk over its tokens that writes the engine's text.
class TSqlRewriter {
public:
    // Tokenizes and runs the analysis, so it can throw before Run is reached. The translator and
    // the result are held by reference and must outlive the object; the passes already write into
    // the result.
    TSqlRewriter(const TSqlTranslator& tr, const QString& sql, TSqlTranslation& out)
        : m_tr(tr), m_pg(tr.Engine() == TSqlEngine::PostgreSQL), m_out(out), m_t(Tokenize(sql))
    {
        // The order is needed. Later passes jump over groups through m_match; AnalysePluses asks
        // for column types, which needs the tables and aliases; MarkDateColumns reads the date
        // arithmetic that AnalysePluses found.
        MatchParens();
        MarkLevelStops();
        CollectTables();
        AnalysePluses(0, int(m_t.size()));
        CollectSpellings();
        MarkDateColumns();
    }

    // The first word that is not blank picks the path. EXEC, DELETE and UPDATE need their clauses
    // rearranged; other statements go straight through Range. A text of only blanks and comments
    // gives an empty string.
    QString Run()
    {
        const int e = int(m_t.size());
        const int first = Next(-1, e);
        if (first >= e)
            return QString();
        const Tok& f = m_t[first];
        if (f.IsWord("EXEC") || f.IsWord("EXECUTE"))
            return Exec(Next(first, e), e);
        // A procedure may be called without EXEC. The last part of the name is tested, so a
        // database or owner in front makes no difference.
        if (f.IsName() && LastSegmentUpper(first, e).startsWith("SPTELVAN_"))
            return Exec(first, e);
        if (f.IsWord("DELETE"))
            return Delete(first, e);
        if (f.IsWord("UPDATE"))
            return Update(first, e);
        return Range(0, e);
    }

private:
    // The walk goes into parentheses (and each SELECT TOP) by recursion: a statement nested
    // deeper is refused before the stack runs out. A level of parentheses costs the walk up
    // to a few calls (a call's arguments, date arithmetic), hence the wider margin of the calls.
    static constexpr int kMaxNesting = 200;
    // With 200 levels this allows 800 nested calls, counted together for Range, OperandKind and
    // AnalysePluses.
    static constexpr int kMaxCalls = 4 * kMaxNesting;
    int m_calls = 0;
    // Counts one level of recursion for as long as it lives. The methods that call themselves
    // create one as their first step, so the count also goes back down when an exception passes
    // through.
    class TNivel {
    public:
        explicit TNivel(TSqlRewriter& r) : m_r(r)
        {
            if (++m_r.m_calls > kMaxCalls) {
                // A constructor that throws gets no destructor call, so the increment has to be
                // undone here.
                --m_r.m_calls;
                throw TUntranslatable(
                    QStringLiteral("una sentencia anidada a más de %1 niveles").arg(kMaxNesting));
            }
        }
        ~TNivel() { --m_r.m_calls; }
        // A copy would lower the count twice for one increment.
        TNivel(const TNivel&) = delete;
        TNivel& operator=(const TNivel&) = delete;

    private:
        TSqlRewriter& m_r;
    };

    const TSqlTranslator& m_tr;
    // False means SQLite: every choice of engine in this class rests on this one flag.
    bool m_pg;
    TSqlTranslation& m_out;
    const QVector<Tok> m_t; // const: reading a token never checks whether the list is shared
    // For each parenthesis the index of its partner, in both directions; -1 for other tokens.
    QVector<int> m_match;
    QVector<int> m_levelStop; // see MarkLevelStops
    QSet<int> m_concat; // indexes of "+" that join texts
    // Date plus or minus a number of days: the left operand's first token -> the operator and
    // the right operand's last token.
    QHash<int, QPair<int, int>> m_dateArith;
    // Left operands whose date arithmetic is being written at the moment. Range meets the same
    // first token again when it writes the operand itself, and without this mark it would start
    // the same arithmetic over without end.
    QSet<int> m_writingDateArith;
    // The tables the statement names (as written) and their aliases (upper case).
    QStringList m_tables;
    // The table's own last name is a key as well as its alias, so both T.Campo and A.Campo lead to
    // the table. An alias used twice in the statement keeps the last table.
    QHash<QString, QString> m_aliases;
    // Answers of ColumnType within this statement. An empty value means the type was asked for and
    // is unknown, so it is not asked for again.
    QHash<QString, QString> m_typeCache;
    // The texts of the column titles ("AS 'Title'"), read on first need.
    bool m_titlesRead = false;
    // Kept with their quotes, to be compared directly with the text of String tokens.
    QSet<QString> m_titles;

    // ---- token helpers -------------------------------------------------------------------
    int Next(int i, int e) const
    {
        // Steps before it looks, so Next(-1, e) finds the first token and Next(end - 1, e) tests
        // end itself. With nothing left the result is e or more, hence the ">= e" tests in the
        // callers.
        ++i;
        while (i < e && m_t[i].kind == K::Space)
            ++i;
        return i;
    }
    int Prev(int i, int b) const
    {
        // The mirror of Next: the result is below b when only blanks are left.
        --i;
        while (i >= b && m_t[i].kind == K::Space)
            --i;
        return i;
    }
    // The bounds test lets callers pass the result of Next as it comes, even at the end of the
    // range.
    bool PunctAt(int i, int e, const char* p) const { return i < e && m_t[i].Is(p); }
    bool WordAt(int i, int e, const char* w) const { return i < e && m_t[i].IsWord(w); }

    // Later code follows m_match from a parenthesis without checking it, so an unbalanced
    // statement has to be refused here.
    void MatchParens()
    {
        m_match.fill(-1, m_t.size());
        QVector<int> open;
        for (int i = 0; i < m_t.size(); ++i) {
            if (m_t[i].Is("(")) {
                open.push_back(i);
                // The walk enters groups by recursion, so the depth is limited before any pass
                // begins to recurse.
                if (open.size() > kMaxNesting)
                    throw TUntranslatable(
                        QStringLiteral("más de %1 niveles de paréntesis anidados").arg(kMaxNesting));
            } else if (m_t[i].Is(")")) {
                if (open.isEmpty())
                    throw TUntranslatable(QStringLiteral("un paréntesis ')' sin abrir"));
                m_match[open.back()] = i;
                m_match[i] = open.back();
                open.pop_back();
            }
        }
        if (!open.isEmpty())
            throw TUntranslatable(QStringLiteral("un paréntesis '(' sin cerrar"));
    }

    // The end of a dotted name that starts at i (DB.dbo.T, DB..T, A.Campo, T.*).
    int ChainEnd(int i, int e, QVector<int>* segs = nullptr) const
    {
        // segs receives the token index of each part and -1 for one left out. For DB..T, with
        // tokens 0 to 3, it becomes {0, -1, 3} and the result is 4. A blank ends the name, since
        // only a dot directly after a part continues it.
        if (segs)
            segs->push_back(i);
        int pos = i + 1;
        while (PunctAt(pos, e, ".")) {
            ++pos;
            if (pos < e && (m_t[pos].IsName() || m_t[pos].Is("*"))) {
                if (segs)
                    segs->push_back(pos);
                ++pos;
            } else if (PunctAt(pos, e, ".")) {
                // The second dot is not consumed here: the loop reads it as the dot before the
                // next part.
                if (segs)
                    segs->push_back(-1); // DB..T: the owner left out
            } else {
                break;
            }
        }
        return pos;
    }
    // The last part of a dotted name; a name ending in an empty part (A..) names nothing.
    const Tok& LastSegment(const QVector<int>& segs) const
    {
        if (segs.back() < 0)
            throw TUntranslatable(QStringLiteral("un nombre terminado en '.'"));
        return m_t[segs.back()];
    }
    // For tests on a name: unlike LastSegment it gives an empty string for a name that ends in an
    // empty part, instead of refusing the statement.
    QString LastSegmentUpper(int i, int e) const
    {
        QVector<int> segs;
        ChainEnd(i, e, &segs);
        return segs.back() < 0 ? QString() : m_t[segs.back()].Upper();
    }

    // Depth-0 commas split a parenthesised list into its items.
    QVector<QPair<int, int>> SplitArgs(int b, int e) const
    {
        // The pairs are half-open and keep the blanks around an item. Commas inside a call are not
        // seen, because a group is jumped over whole.
        QVector<QPair<int, int>> args;
        int start = b;
        for (int i = b; i < e; ++i) {
            if (m_t[i].Is("(")) {
                i = m_match[i];
            } else if (m_t[i].Is(",")) {
                args.push_back({start, i});
                start = i + 1;
            }
        }
        // A blank list has no items, so GETDATE() counts zero arguments. After a comma the last
        // item is kept even when empty, so "a," counts two and the argument check can notice it.
        if (Next(start - 1, e) < e || !args.isEmpty())
            args.push_back({start, e});
        return args;
    }
    // The tokens joined without translation, quoted names without their delimiters. It serves for
    // lookups, type names, date parts and messages; what goes to the engine is written by Range
    // and Ident.
    QString Raw(int b, int e) const
    {
        QString s;
        for (int i = b; i < e; ++i)
            s += m_t[i].kind == K::Quoted ? m_t[i].text : m_t[i].text;
        return s.trimmed();
    }

    // ---- spellings and "+" between texts ----------------------------------------------------
    void CollectSpellings()
    {
        // Splits the names of the statement in two lists: those between the first SELECT and its
        // own FROM, and the rest. Keywords are Word tokens too and are collected along with the
        // names.
        const int e = int(m_t.size());
        int sel = -1, from = -1;
        int depth = 0, selDepth = 0;
        for (int i = 0; i < e; ++i) {
            if (sel < 0 && m_t[i].IsWord("SELECT")) {
                sel = i;
                selDepth = depth;
            } else if (sel >= 0 && from < 0 && m_t[i].IsWord("FROM") && depth == selDepth) {
                from = i;
            }
            // Updated after the tests, so a FROM counts only at the depth of the SELECT that was
            // found. The FROM of a subquery inside the select list is passed over.
            depth += m_t[i].Is("(") ? 1 : m_t[i].Is(")") ? -1 : 0;
        }
        for (int i = 0; i < e; ++i) {
            if (!m_t[i].IsName())
                continue;
            const bool inSelect = sel >= 0 && i > sel && (from < 0 || i < from);
            (inSelect ? m_out.selectSpellings : m_out.otherSpellings).push_back(m_t[i].text);
        }
    }

    // Here the last token is included, unlike the half-open ranges used elsewhere, so callers add
    // 1 to turn e into a range end. A b of -1 means there is no operand.
    struct Span {
        int b = -1, e = -1; // [b, e]
    };
    // Finds what stands directly before the sign: a single token, a group, or a call with its
    // name, plus any dotted prefix. In "dbo.f(x) + 1" it goes from ")" to "(", then to f, then to
    // dbo.
    Span LeftOperand(int plus, int b) const
    {
        int j = Prev(plus, b);
        if (j < b)
            return {};
        Span s{j, j};
        if (m_t[j].Is(")")) {
            s.b = m_match[j];
            const int f = Prev(s.b, b);
            if (f >= b && m_t[f].IsName())
                s.b = f;
        }
        // A step of two takes in one more part and its dot.
        while (s.b - 2 >= b && m_t[s.b - 1].Is(".") && m_t[s.b - 2].IsName())
            s.b -= 2;
        return s;
    }
    // The mirror of LeftOperand. Callers also pass "first - 1" as the sign to read the operand
    // that begins at first, although no sign stands there.
    Span RightOperand(int plus, int e) const
    {
        int j = Next(plus, e);
        if (j >= e)
            return {};
        Span s{j, j};
        if (m_t[j].IsName()) {
            s.e = ChainEnd(j, e) - 1;
            const int p = Next(s.e, e);
            if (PunctAt(p, e, "("))
                s.e = m_match[p];
        } else if (m_t[j].Is("(")) {
            s.e = m_match[j];
        }
        return s;
    }
    // What is known of an operand without asking the engine. A marker is Unknown: it neither makes
    // a "+" join texts nor stops it from doing so.
    enum class Kind { Unknown, Number, Text, Date };

    // The tables of FROM, JOIN, UPDATE and INSERT INTO, with their aliases.
    void CollectTables()
    {
        // Looks at every depth, so the tables of subqueries land in the same list as those of the
        // outer query. A FROM followed by "(" adds nothing by itself; the FROM inside the group is
        // met later in the loop.
        const int e = int(m_t.size());
        for (int i = 0; i < e; ++i) {
            if (!(m_t[i].IsWord("FROM") || m_t[i].IsWord("JOIN") || m_t[i].IsWord("UPDATE") ||
                  m_t[i].IsWord("INTO")))
                continue;
            int j = Next(i, e);
            while (j < e && m_t[j].IsName() && !ReservedWords().contains(m_t[j].Upper())) {
                const int end = ChainEnd(j, e);
                const QString table = Raw(j, end);
                m_tables << table;
                // Registered first under its own name, so that a column may be qualified by the
                // table when there is no alias.
                m_aliases.insert(LastSegmentUpper(j, e), table);
                int k = Next(end - 1, e);
                if (WordAt(k, e, "AS"))
                    k = Next(k, e);
                if (k < e && m_t[k].IsName() && !IsClauseWord(m_t[k])) {
                    m_aliases.insert(m_t[k].Upper(), table);
                    k = Next(k, e);
                }
                if (!PunctAt(k, e, ","))
                    break;
                // An old-style list, FROM T A, U B, goes on after the comma; a JOIN is found by
                // the outer loop.
                j = Next(k, e);
            }
        }
    }
    // Tells a keyword that follows a table from an alias. A quoted name is not a clause word, so
    // [Order] can still be an alias.
    static bool IsClauseWord(const Tok& t)
    {
        static const QSet<QString> words = {"WHERE", "ON", "INNER", "LEFT", "RIGHT", "JOIN", "CROSS",
                                            "FULL", "OUTER", "SET", "ORDER", "GROUP", "HAVING", "WITH",
                                            "VALUES", "SELECT", "UNION", "EXCEPT", "INTERSECT", "LIMIT"};
        return t.kind == K::Word && (words.contains(t.Upper()) || ReservedWords().contains(t.Upper()));
    }

    // The server's type word of a column operand (A.Campo or Campo), empty when unknown.
    QString ColumnType(const Span& s)
    {
        // Needs a callback and a span made only of names and dots, ending in a name; for literals,
        // groups and calls the type is left unknown.
        if (s.b < 0 || !m_tr.m_columnTypes || !m_t[s.e].IsName() || IsClauseWord(m_t[s.e]))
            return QString();
        for (int i = s.b; i <= s.e; ++i)
            if (!m_t[i].IsName() && !m_t[i].Is("."))
                return QString();
        const QString column = m_t[s.e].text;
        QStringList tables = m_tables;
        // In A.Campo the token two before the last is A. An alias that was not collected gives
        // "unknown" rather than a guess among the other tables. An unqualified column is looked up
        // in the tables in turn until one gives a type.
        if (s.e > s.b) {
            const QString table = m_aliases.value(m_t[s.e - 2].Upper());
            if (table.isEmpty())
                return QString();
            tables = QStringList{table};
        }
        const QString key = tables.join('|') + '|' + column.toUpper();
        auto cached = m_typeCache.constFind(key);
        if (cached != m_typeCache.constEnd())
            return cached.value();
        QString found;
        for (const QString& table : tables) {
            QString type;
            // A false return marks the whole result as provisional. Translate does not cache such
            // a result, so the same statement is worked out again the next time.
            if (!m_tr.m_columnTypes(table, column, type))
                m_out.provisional = true;
            if (!type.isEmpty()) {
                found = type;
                break;
            }
        }
        m_typeCache.insert(key, found);
        return found;
    }

    // Decides from the first token for literals and groups, and from the last one whether a name
    // is a call or a column. It can call itself through the arguments of ISNULL and the like,
    // hence the level count.
    Kind OperandKind(const Span& s)
    {
        const TNivel nivel(*this);
        if (s.b < 0)
            return Kind::Unknown;
        const Tok& f = m_t[s.b];
        if (f.kind == K::String)
            return Kind::Text;
        if (f.kind == K::Number)
            return Kind::Number;
        if (f.Is("(")) {
            // A group is a text when at its own level it holds a text literal or a "+" already
            // marked as joining. That works because AnalysePluses deals with the inside of groups
            // before it judges the chain around them.
            for (int i = s.b + 1; i < s.e; ++i) {
                if (m_t[i].Is("("))
                    i = m_match[i];
                else if (m_concat.contains(i) || m_t[i].kind == K::String)
                    return Kind::Text;
            }
            return Kind::Unknown;
        }
        if (!f.IsName())
            return Kind::Unknown;
        // A name without a closing parenthesis is a column, and only its declared type can tell
        // what it is.
        if (!m_t[s.e].Is(")"))
            return TypeKind(ColumnType(s));
        const QString name = f.Upper();
        static const QSet<QString> textFunctions = {
            "SUBSTRING", "LEFT",  "RIGHT",   "LTRIM",     "RTRIM",           "UPPER",
            "LOWER",     "REPLACE", "SPACE", "REPLICATE", "FNTELVAN_GETTOKEN", "GETTOKEN", "STR"};
        if (textFunctions.contains(name))
            return Kind::Text;
        if (name == "GETDATE" || name == "DATEADD")
            return Kind::Date;
        const int lp = Next(s.b, s.e + 1);
        if (name == "CAST") {
            // Searched from the end, so that in CAST(CAST(x AS INT) AS VARCHAR(10)) the outer AS
            // is found and the answer is a text.
            for (int i = s.e - 1; i > lp; --i)
                if (m_t[i].IsWord("AS"))
                    return TypeKind(m_t[Next(i, s.e)].text.toLower());
            return Kind::Unknown;
        }
        if (name == "CONVERT")
            return TypeKind(m_t[Next(lp, s.e)].text.toLower());
        if (name == "ISNULL" || name == "COALESCE" || name == "MAX" || name == "MIN") {
            Kind kind = Kind::Unknown;
            for (const auto& a : SplitArgs(lp + 1, s.e)) {
                const int first = Next(a.first - 1, a.second);
                // Reads only the first operand of the argument; the first argument with a known
                // kind decides for the whole call, as in ISNULL(?, 'x'), which is a text.
                const Kind k = first < a.second ? OperandKind(RightOperand(first - 1, a.second)) : Kind::Unknown;
                if (k != Kind::Unknown)
                    return k;
            }
            return kind;
        }
        return Kind::Unknown;
    }
    // Date types are compared in lower case, which the CAST and CONVERT branches ensure before
    // calling.
    static Kind TypeKind(const QString& type)
    {
        if (IsCharType(type.toUpper()))
            return Kind::Text;
        if (type == "datetime" || type == "smalldatetime" || type == "date" || type == "datetime2")
            return Kind::Date;
        if (type.isEmpty())
            return Kind::Unknown;
        // Whatever is neither text nor date counts as a number, including type names this code
        // does not know.
        return Kind::Number;
    }

    // Marks the "+" of a chain a + b + c as joining texts when an operand is a text (a text
    // column only when no operand is a number), and a date plus or minus a number as adding days.
    void AnalysePluses(int b, int e)
    {
        // Works in two steps. The first goes through the signs, records date arithmetic and
        // gathers the remaining "+". The second splits those into chains and decides for each
        // chain whether it joins texts.
        const TNivel nivel(*this);
        QVector<int> pluses;
        for (int i = b; i < e; ++i) {
            if (m_t[i].Is("(")) {
                AnalysePluses(i + 1, m_match[i]);
                i = m_match[i];
            } else if (m_t[i].Is("+") || m_t[i].Is("-")) {
                const Span l = LeftOperand(i, b), r = RightOperand(i, e);
                // The left side must be a name or end in ")", the only forms whose kind can be a
                // date. This also leaves out a sign with nothing before it.
                const bool operand = l.b >= 0 && (m_t[l.e].IsName() || m_t[l.e].Is(")"));
                if (operand && OperandKind(l) == Kind::Date) {
                    const Kind right = OperandKind(r);
                    // Only a number of days can be added to a date. A right side of unknown kind,
                    // such as a marker, is accepted as days.
                    if (right == Kind::Date || right == Kind::Text)
                        throw TUntranslatable(QStringLiteral("la suma o resta de dos fechas"));
                    if (r.b >= 0) {
                        // For "GETDATE() - 30" the tokens are GETDATE 0, "(" 1, ")" 2, blank 3,
                        // "-" 4, blank 5 and 30 at 6, so key 0 gets the pair (4, 6). The sign is
                        // then left out of the chains.
                        m_dateArith.insert(l.b, qMakePair(i, r.e));
                        continue;
                    }
                }
                if (m_t[i].Is("+"))
                    pluses.push_back(i);
            }
        }
        // Runs after the loop, when the groups at this level have been analysed and their own
        // joins are marked. The extra turn at k == size closes the last chain.
        int chainStart = 0;
        for (int k = 0; k <= pluses.size(); ++k) {
            // Two signs belong to one chain when the right operand of the first is the left
            // operand of the second. In "a + b, c + d" the operands are b and c, so the comma
            // separates two chains.
            const bool chained = k > 0 && k < pluses.size() &&
                                 RightOperand(pluses[k - 1], e).b == LeftOperand(pluses[k], b).b;
            if (k > 0 && chained)
                continue;
            // pluses[chainStart .. k-1] form one chain
            bool text = false, column = false, number = false;
            for (int j = chainStart; j < k && !text; ++j) {
                for (const Span& s : {LeftOperand(pluses[j], b), RightOperand(pluses[j], e)}) {
                    const Kind kind = OperandKind(s);
                    // A text column is weaker evidence than a text literal or function, so the two
                    // are kept apart.
                    const bool isColumn = s.b >= 0 && !m_t[s.e].Is(")") && m_t[s.e].IsName();
                    if (kind == Kind::Text && !isColumn)
                        text = true;
                    column = column || (kind == Kind::Text && isColumn);
                    number = number || kind == Kind::Number;
                }
            }
            // With Codigo a text column, Codigo + '1' and Codigo + ? join texts, while Codigo + 1
            // stays a sum because a number takes part.
            text = text || (column && !number);
            for (int j = chainStart; text && j < k; ++j)
                m_concat.insert(pluses[j]);
            chainStart = k;
        }
    }

    // Date-time result columns of the statement's own select list.
    void MarkDateColumns()
    {
        // Applies only when the statement itself begins with SELECT. The positions stored count
        // from zero in the select list.
        const int e = int(m_t.size());
        int sel = Next(-1, e);
        if (!WordAt(sel, e, "SELECT"))
            return;
        int b = TopIndex(sel, e);
        // TOP and its count stand before the first column. Unless they are skipped, the first item
        // would begin with TOP and not be recognised.
        if (WordAt(b, e, "TOP")) {
            b = Next(b, e);
            b = PunctAt(b, e, "(") ? m_match[b] : b;
            b = Next(b, e);
            if (WordAt(b, e, "PERCENT"))
                b = Next(b, e);
        }
        // The list ends at the first FROM, INTO or UNION outside parentheses, or at the end of the
        // statement.
        int from = e;
        for (int i = b; i < e; ++i) {
            if (m_t[i].Is("("))
                i = m_match[i];
            else if (m_t[i].IsWord("FROM") || m_t[i].IsWord("INTO") || m_t[i].IsWord("UNION"))
                from = i;
            if (from < e)
                break;
        }
        const auto items = SplitArgs(b, from);
        for (int n = 0; n < items.size(); ++n) {
            const int first = Next(items[n].first - 1, items[n].second);
            if (first >= items[n].second)
                continue;
            // m_dateArith is keyed by the first token of the left operand, so an item that opens
            // with date arithmetic is found directly.
            const auto arith = m_dateArith.constFind(first);
            if (arith != m_dateArith.constEnd()) {
                m_out.dateColumns << n;
                continue;
            }
            const Span s = RightOperand(first - 1, items[n].second);
            const int after = Next(s.e, items[n].second);
            // The call must be the whole item, followed at most by a title: GETDATE() AS Hoy and
            // GETDATE() Hoy count, but a call that is part of a longer expression does not. Plain
            // date columns are not marked, since the test below needs a closing parenthesis.
            const bool whole = after >= items[n].second || m_t[after].IsWord("AS") ||
                               (m_t[after].IsName() && Next(after, items[n].second) >= items[n].second);
            if (whole && m_t[s.e].Is(")") && OperandKind(s) == Kind::Date)
                m_out.dateColumns << n;
        }
    }

    // ---- names ---------------------------------------------------------------------------------
    QString Ident(const Tok& t) const
    {
        // Keywords pass through here too and come out as they were written.
        if (t.kind != K::Quoted)
            return t.text;
        static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // A quoted name that needs no quotes loses them, and the engine then treats it as it
        // treats the same name written bare elsewhere in the statement.
        if (simple.match(t.text).hasMatch() && !ReservedWords().contains(t.text.toUpper()))
            return t.text;
        // PostgreSQL folds bare names to lower case but takes quoted ones exactly, so [Detalle
        // Venta] has to become "detalle venta" to match. SQLite compares names without regard to
        // case and keeps the spelling.
        QString name = m_pg ? t.text.toLower() : t.text;
        return '"' + name.replace('"', QLatin1String("\"\"")) + '"';
    }
    // Besides giving the physical name, notes in the result each database other than the current
    // one, once, whatever its case.
    QString Database(const QString& logical)
    {
        const QString physical = m_tr.PhysicalDatabase(logical);
        const bool other = m_pg ? logical.compare(m_tr.m_database, Qt::CaseInsensitive) != 0
                                : physical != QLatin1String("main");
        if (other && !m_out.databases.contains(logical, Qt::CaseInsensitive))
            m_out.databases.push_back(logical);
        return physical;
    }
    // dbo.T -> T; DB.dbo.T and DB..T -> the database's physical name and T.
    QString Name(const QVector<int>& segs, QString* database = nullptr, QString* rest = nullptr)
    {
        // Parts left out become empty strings here; those not explained by the DB..T form are
        // refused further down.
        QStringList parts;
        for (int s : segs)
            parts << (s < 0 ? QString() : Ident(m_t[s]));
        QString db;
        // The parts after the owner are kept, so DB.dbo.T.Campo gives the database and T.Campo.
        // With an owner other than dbo the name is not read as having a database, and all its
        // parts are written.
        if (parts.size() >= 3 && (parts[1].isEmpty() || parts[1].compare("dbo", Qt::CaseInsensitive) == 0)) {
            db = Database(parts[0]);
            parts.remove(0, 2);
        } else if (parts.size() >= 2 && parts[0].compare("dbo", Qt::CaseInsensitive) == 0) {
            parts.remove(0);
        }
        if (parts.contains(QString()))
            throw TUntranslatable(QStringLiteral("el nombre '%1'").arg(Raw(segs.front(), segs.back() + 1)));
        // The two outputs are for callers that must put the database somewhere other than in front
        // of the name, such as ServerCall and ServerViewOrName on SQLite.
        if (database)
            *database = db;
        if (rest)
            *rest = parts.join('.');
        return db.isEmpty() ? parts.join('.') : db + '.' + parts.join('.');
    }

    // ---- the main walk -----------------------------------------------------------------------
    QString Range(int b, int e)
    {
        // Writes the tokens from b up to e, translated. The builders of calls and clauses call it
        // again on their own pieces, so constructs nested in an argument or a subquery are
        // translated on the way.
        const TNivel nivel(*this);
        QString s;
        for (int i = b; i < e; ++i) {
            const auto arith = m_dateArith.constFind(i);
            // The right operand must lie inside this range; otherwise the caller is writing just a
            // piece of it. For a date column F on PostgreSQL, "F - 2" takes days as "-(2)" and
            // gives (CAST(F AS TIMESTAMP(0)) + -(2) * INTERVAL '1 day'); the walk then goes on
            // after the 2.
            if (arith != m_dateArith.constEnd() && arith->second < e && !m_writingDateArith.contains(i)) {
                m_writingDateArith.insert(i);
                const int op = arith->first;
                QString days = Range(op + 1, arith->second + 1).trimmed();
                days = m_t[op].Is("-") ? "-(" + days + ')' : '(' + days + ')';
                s += AddDays(Range(i, op).trimmed(), days);
                m_writingDateArith.remove(i);
                i = arith->second;
                continue;
            }
            const Tok& t = m_t[i];
            if (m_pg && (t.IsWord("LIKE")) && LikeClassPattern(i, e)) {
                const int lit = Next(i, e);
                s += QStringLiteral("SIMILAR TO ") + SimilarPattern(m_t[lit].text);
                i = lit;
                continue;
            }
            switch (t.kind) {
            case K::Space:
                s += t.text;
                break;
            case K::String:
                s += IsColumnTitle(i) ? TitleName(t.text) : t.text;
                break;
            case K::Number:
            case K::Param:
                s += t.text;
                break;
            case K::Variable:
                s += Variable(t);
                break;
            case K::Punct:
                if (t.Is("(")) {
                    // Old-style hints without WITH, as in FROM T (NOLOCK), are dropped whole.
                    if (IsHintGroup(i)) {
                        i = m_match[i];
                        break;
                    }
                    s += '(' + Range(i + 1, m_match[i]) + ')';
                    i = m_match[i];
                } else if (t.Is("+") && m_concat.contains(i)) {
                    s += QStringLiteral("||");
                } else {
                    s += t.text;
                }
                break;
            case K::Word:
            case K::Quoted:
                // TOP stands at the start but LIMIT goes at the end, so SelectTop has to write the
                // SELECT up to its end in one go; the loop resumes after it.
                if (t.IsWord("SELECT") && WordAt(TopIndex(i, e), e, "TOP")) {
                    const int end = SelectEnd(i, e);
                    s += SelectTop(i, end);
                    i = end - 1;
                    break;
                }
                // Only WITH followed by hints is dropped. The WITH that opens a named subquery is
                // written like any other word.
                if (t.IsWord("WITH") && IsHintGroup(Next(i, e))) {
                    i = m_match[Next(i, e)];
                    break;
                }
                // NameOrCall returns the index after what it wrote; the loop adds 1, hence the
                // minus.
                i = NameOrCall(i, e, s) - 1;
                break;
            }
        }
        return s;
    }

    // A column title written as a string literal: "AS 'Title'" in a query, and an ORDER BY key
    // that repeats one of those titles. The engines take a name there, not a literal (a literal
    // key would sort by a constant).
    bool IsColumnTitle(int i)
    {
        // In other statements a literal after AS may be something else, so only queries are
        // considered.
        const int first = Next(-1, int(m_t.size()));
        if (first >= m_t.size() || !(m_t[first].IsWord("SELECT") || m_t[first].IsWord("WITH")))
            return false;
        const int before = Prev(i, 0);
        if (before >= 0 && m_t[before].IsWord("AS"))
            return true;
        // Most literals are not titles, so the list is gathered the first time one needs to be
        // compared.
        if (!m_titlesRead) {
            m_titlesRead = true;
            for (int k = 0; k < m_t.size(); ++k)
                if (m_t[k].kind == K::String && Prev(k, 0) >= 0 && m_t[Prev(k, 0)].IsWord("AS"))
                    m_titles.insert(m_t[k].text);
        }
        if (!m_titles.contains(m_t[i].text))
            return false;
        // Back over the keys of the list to the ORDER BY that opens it.
        int k = before;
        // Passes over what a list of plain keys can hold: names, dots, commas, literals, ASC and
        // DESC. In "ORDER BY Fecha DESC, 'Cliente'" it gets back to BY; in "WHERE x = 'Cliente'"
        // it stops at "=" and the literal stays a literal.
        while (k >= 0 && !m_t[k].IsWord("BY") &&
               (m_t[k].kind == K::String || m_t[k].Is(",") || m_t[k].Is(".") || m_t[k].IsWord("DESC") ||
                m_t[k].IsWord("ASC") ||
                (m_t[k].IsName() && !IsClauseWord(m_t[k]) && !m_t[k].IsWord("SELECT"))))
            k = Prev(k, 0);
        // GROUP BY ends the walk at BY as well, so the word before it has to be ORDER.
        const int order = k >= 0 ? Prev(k, 0) : -1;
        return k >= 0 && m_t[k].IsWord("BY") && order >= 0 && m_t[order].IsWord("ORDER");
    }
    static QString TitleName(const QString& literal)
    {
        // Takes off the quotes and undoes doubled single quotes, then doubles any double quote:
        // 'It''s' becomes the name "It's".
        QString title = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        return '"' + title.replace('"', QLatin1String("\"\"")) + '"';
    }

    QString Variable(const Tok& t) const
    {
        // On SQLite the number itself goes into the translated text, which is why SetSessionId has
        // to clear the cache.
        if (t.text.compare(QLatin1String("@@spid"), Qt::CaseInsensitive) == 0)
            return m_pg ? QStringLiteral("pg_backend_pid()") : QString::number(m_tr.m_sessionId);
        throw TUntranslatable(QStringLiteral("la variable %1 (use parámetros '?')").arg(t.text));
    }

    // True for a group made up of known hints, separated by blanks or commas. An index that is out
    // of range or not at "(" gives false, so the result of Next can be passed directly.
    bool IsHintGroup(int open) const
    {
        if (open >= m_t.size() || !m_t[open].Is("("))
            return false;
        bool any = false;
        for (int i = open + 1; i < m_match[open]; ++i) {
            if (m_t[i].kind == K::Space || m_t[i].Is(","))
                continue;
            if (m_t[i].kind != K::Word || !TableHints().contains(m_t[i].Upper()))
                return false;
            any = true;
        }
        // Empty parentheses give false; without this the "()" of a call could be dropped as a hint
        // group.
        return any;
    }

    // Writes a name or a call starting at i; returns the index after it.
    int NameOrCall(int i, int e, QString& s)
    {
        QVector<int> segs;
        const int end = ChainEnd(i, e, &segs);
        const int p = Next(end - 1, e);
        // INSERT INTO DB.dbo.T (columns): a table and its column list, never a call.
        const int before = Prev(i, 0);
        const bool tablaInsertada = before >= 0 && m_t[before].IsWord("INTO");
        // The last part must be an unquoted word; a quoted name before "(" is written as a name
        // and the group follows by itself.
        const bool call = !tablaInsertada && PunctAt(p, e, "(") && segs.back() >= 0 &&
                          m_t[segs.back()].kind == K::Word;
        if (!call) {
            const QString sessions = SessionView(segs, end, e);
            s += !sessions.isEmpty() ? sessions : segs.size() == 1 ? Ident(m_t[i]) : ServerViewOrName(segs);
            return end;
        }
        const QString upper = m_t[segs.back()].Upper();
        const int close = m_match[p];
        // A name registered as a server function goes to ServerCall even if Builtin knows the same
        // name.
        if (segs.size() == 1 && !m_tr.m_functions.contains(upper)) {
            const QString builtin = Builtin(upper, p, close);
            // A null string, not an empty one, is Builtin's way of saying that it has no
            // translation.
            if (!builtin.isNull()) {
                s += builtin;
                return close + 1;
            }
            s += Ident(m_t[i]);
            // This is also the way for words that only look like calls, such as IN (...) or VALUES
            // (...), and for functions written under the same name, such as COUNT(...). Range then
            // translates the group.
            return end; // the parentheses follow as a group
        }
        s += ServerCall(segs, p, close);
        return close + 1;
    }

    // master.dbo.sysprocesses and master.dbo.sysdatabases, the server's connected sessions and
    // its databases: PostgreSQL's pg_stat_activity and schemas (each connection names its
    // program, process and schema in application_name), SQLite's session registry.
    QString SessionView(const QVector<int>& segs, int end, int e)
    {
        // Requires three parts, but the middle one is not examined, so master..sysprocesses is
        // accepted as well.
        if (segs.size() != 3 || segs[0] < 0 || segs[2] < 0 || m_t[segs[0]].Upper() != "MASTER")
            return QString();
        const QString name = m_t[segs[2]].Upper();
        if (name != "SYSPROCESSES" && name != "SYSDATABASES")
            return QString();
        const int next = Next(end - 1, e);
        // Without an alias the old table name is given as one, so columns qualified as
        // sysprocesses.spid still resolve against the replacement.
        const bool alias = next < e && (m_t[next].IsWord("AS") || (m_t[next].IsName() && !IsClauseWord(m_t[next])));
        const QString suffix = alias ? QString() : " AS " + name.toLower();
        if (!m_pg) {
            // Tells whoever runs the statement that it reads the session tables.
            m_out.sessionTables = true;
            return "temp.tv_" + name.toLower() + suffix;
        }
        // Schemas play the part of databases. The underscore in the pattern is escaped so that
        // LIKE takes it literally and only names beginning with "pg_" are left out, along with
        // information_schema.
        if (name == "SYSDATABASES")
            return "(SELECT CAST(n.oid AS INTEGER) AS dbid, CAST(upper(n.nspname) AS citext) AS name "
                   "FROM pg_namespace n WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema')" +
                   suffix;
        // application_name is read as fields separated by '|': program, process, schema and user.
        // The process field is cast only when it is all digits; otherwise the backend's pid takes
        // its place, so a connection that does not follow the format does not make the query fail.
        return "(SELECT a.pid AS spid, CASE WHEN split_part(a.application_name, '|', 2) ~ '^[0-9]+$' "
               "THEN CAST(split_part(a.application_name, '|', 2) AS INTEGER) ELSE a.pid END AS hostprocess, "
               "CAST(split_part(a.application_name, '|', 1) AS citext) AS program_name, "
               "CAST(split_part(a.application_name, '|', 4) AS citext) AS nt_username, "
               "CAST(COALESCE(a.usename, '') AS citext) AS loginame, "
               "CAST(COALESCE(a.client_hostname, CAST(a.client_addr AS TEXT), '') AS citext) AS hostname, "
               "COALESCE(CAST(n.oid AS INTEGER), 0) AS dbid, a.backend_start AS login_time "
               "FROM pg_stat_activity a LEFT JOIN pg_namespace n ON n.nspname = lower(split_part(a.application_name, '|', 3)) "
               "WHERE a.backend_type = 'client backend')" +
               suffix;
    }

    // SQLite's views of the product are eponymous virtual tables of "main": one of another
    // database is reached by naming that database as the view's argument.
    QString ServerViewOrName(const QVector<int>& segs)
    {
        if (m_pg || segs.size() < 3 || segs.back() < 0 || !m_tr.m_views.contains(m_t[segs.back()].Upper()))
            return Name(segs);
        QString db, rest;
        Name(segs, &db, &rest);
        // D.dbo.V becomes V('D'), while a view of the current database is written just by its
        // name.
        return db == QLatin1String("main") ? rest : rest + "('" + db + "')";
    }

    // Each argument is translated on its own and trimmed. Empty parentheses give an empty list.
    QStringList Args(int open, int close)
    {
        QStringList out;
        for (const auto& a : SplitArgs(open + 1, close))
            out << Range(a.first, a.second).trimmed();
        return out;
    }

    // fnTelvan_X(...), dbo.fnTelvan_X(...), D.dbo.fnTelvan_X(...)
    QString ServerCall(const QVector<int>& segs, int open, int close)
    {
        QString db, rest;
        QStringList args = Args(open, close);
        // The keyword DEFAULT as an argument is passed as NULL, so the function itself has to
        // supply its default for NULL.
        for (QString& a : args)
            if (a.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
                a = QStringLiteral("NULL");
        if (segs.size() >= 3 && !m_pg) {
            // SQLite has no qualified function names: the database goes as a last argument.
            Name(segs, &db, &rest);
            // With database D, D.dbo.fnTelvan_X(1) becomes fnTelvan_X(1, 'D'); for the current
            // database no argument is added.
            if (db != QLatin1String("main"))
                args << '\'' + db + '\'';
            return rest + '(' + args.join(QStringLiteral(", ")) + ')';
        }
        return Name(segs) + '(' + args.join(QStringLiteral(", ")) + ')';
    }

    // Besides giving a clear message, this is what makes it valid for callers to index the list.
    // Callers that have only token ranges pass a list of empty strings, since just the size is
    // looked at.
    void ExpectArgs(const QString& name, const QStringList& args, int min, int max) const
    {
        if (args.size() < min || args.size() > max)
            throw TUntranslatable(
                QStringLiteral("la función %1 con %2 argumentos").arg(name).arg(args.size()));
    }

    // Takes the name in upper case and the indexes of its parentheses. A null result leaves the
    // call to be written under its own name, which is why some branches apply to PostgreSQL only:
    // SQLite accepts those calls as they are.
    QString Builtin(const QString& name, int open, int close)
    {
        if (name == "ISNULL") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 2, 2);
            return "COALESCE(" + a.join(", ") + ')';
        }
        if (name == "GETDATE") {
            ExpectArgs(name, Args(open, close), 0, 0);
            return m_pg ? QStringLiteral("LOCALTIMESTAMP(0)") : SqliteDate("datetime('now', 'localtime')");
        }
        if (name == "REPLICATE") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 2, 2);
            if (m_pg)
                return "repeat(" + Text(a[0]) + ", CAST(" + a[1] + " AS INTEGER))";
            // SQLite has no repeat function. zeroblob(3) in hex is '000000', and replacing each
            // '00' by 'ab' gives 'ababab', the text three times.
            return "replace(hex(zeroblob(" + a[1] + ")), '00', " + a[0] + ')';
        }
        if (name == "NEWID") {
            ExpectArgs(name, Args(open, close), 0, 0);
            // The functions with the prefix tv_ are not SQLite's own, so the connection that runs
            // the statement must have them registered.
            return m_pg ? QStringLiteral("upper(CAST(gen_random_uuid() AS TEXT))") : QStringLiteral("tv_newid()");
        }
        if (name == "STR")
            return Str(Args(open, close));
        if ((name == "RTRIM" || name == "LTRIM") && m_pg) {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 1, 1);
            return name.toLower() + '(' + Text(a[0]) + ')'; // numbers too: RTRIM(MONTH(F))
        }
        if (name == "LEN") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 1, 1);
            return "length(rtrim(" + Text(a[0]) + "))"; // the server ignores trailing blanks
        }
        if (name == "CHARINDEX")
            return CharIndex(Args(open, close));
        if (name == "SUBSTRING") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 3, 3);
            return "substr(" + Text(a[0]) + ", " + a[1] + ", " + a[2] + ')';
        }
        if (name == "LEFT" || name == "RIGHT") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 2, 2);
            if (m_pg)
                return name.toLower() + '(' + Text(a[0]) + ", " + a[1] + ')';
            if (name == "LEFT")
                return "substr(" + a[0] + ", 1, " + a[1] + ')';
            // A negative start makes substr count from the end: RIGHT('abcd', 2) takes
            // substr('abcd', -(2)), 'cd'. A length of 0 needs the CASE, because substr with start
            // 0 and no length would return the whole text.
            return "(CASE WHEN (" + a[1] + ") > 0 THEN substr(" + a[0] + ", -(" + a[1] +
                   ")) ELSE '' END)";
        }
        if (name == "DATEADD")
            return DateAdd(open, close);
        if (name == "DATEDIFF")
            return DateDiff(open, close);
        if (name == "DATEPART") {
            const auto raw = SplitArgs(open + 1, close);
            // The part is a bare word, not an expression: it is read with Raw, and Range
            // translates only the date.
            ExpectArgs(name, QStringList(raw.size(), QString()), 2, 2);
            return DatePart(DatePartName(Raw(raw[0].first, raw[0].second)),
                            Range(raw[1].first, raw[1].second).trimmed());
        }
        if (name == "YEAR" || name == "MONTH" || name == "DAY") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 1, 1);
            return DatePart(name.toLower(), a[0]);
        }
        if (name == "CAST")
            return Cast(open, close);
        if (name == "CONVERT")
            return Convert(open, close);
        if (name == "ISNUMERIC") {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 1, 1);
            if (!m_pg)
                return "tv_isnumeric(" + a[0] + ')';
            // Accepts blanks around the number, a sign, decimals with or without digits before the
            // point, and an exponent: ' -12.5 ' gives 1 and '12a' gives 0.
            return "(CASE WHEN CAST(" + a[0] +
                   " AS TEXT) ~ '^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$' "
                   "THEN 1 ELSE 0 END)";
        }
        if (name == "ROUND" && m_pg) {
            const QStringList a = Args(open, close);
            ExpectArgs(name, a, 2, 3);
            // A third argument other than a literal 0 asks to cut instead of round: ROUND(2.79, 1,
            // 1) becomes trunc and gives 2.7, where round would give 2.8.
            const QString fn = a.size() == 3 && a[2] != "0" ? "trunc" : "round";
            return fn + "(CAST(" + a[0] + " AS NUMERIC), " + a[1] + ')';
        }
        return QString();
    }

    // PostgreSQL's text functions do not take a number or a date in place of a text, so the
    // argument is cast; SQLite converts by itself.
    QString Text(const QString& x) const { return m_pg ? "CAST(" + x + " AS TEXT)" : x; }
    // Gives PostgreSQL an explicit type for literals and markers, and keeps date-times to whole
    // seconds.
    QString Stamp(const QString& x) const { return m_pg ? "CAST(" + x + " AS TIMESTAMP(0))" : x; }

    QString CharIndex(const QStringList& a)
    {
        // CHARINDEX names the text sought first, while strpos and instr take it second. Both sides
        // are put in lower case so that the search ignores case.
        ExpectArgs("CHARINDEX", a, 2, 3);
        const QString find = m_pg ? QStringLiteral("strpos") : QStringLiteral("instr");
        const QString needle = "lower(" + Text(a[0]) + ')';
        if (a.size() == 2)
            return find + "(lower(" + Text(a[1]) + "), " + needle + ')';
        const QString pos =
            find + "(lower(substr(" + Text(a[1]) + ", " + a[2] + ")), " + needle + ')';
        // The position found counts from the start of the cut text. CHARINDEX('a', 'banana', 3)
        // searches 'nana', finds 2 and gives 2 + 3 - 1 = 4. A 0 must stay 0, hence the CASE.
        return "(CASE WHEN " + pos + " > 0 THEN " + pos + " + (" + a[2] + ") - 1 ELSE 0 END)";
    }

    QString DateAdd(int open, int close)
    {
        const auto raw = SplitArgs(open + 1, close);
        ExpectArgs("DATEADD", QStringList(raw.size(), QString()), 3, 3);
        const QString part = DatePartName(Raw(raw[0].first, raw[0].second));
        const QString n = Range(raw[1].first, raw[1].second).trimmed();
        const QString d = Range(raw[2].first, raw[2].second).trimmed();
        // Units the engines do not have are expressed through others: a quarter is 3 months, a
        // week 7 days. There is an entry for each name DatePartName can return, so the lookup
        // below finds one.
        static const QHash<QString, QPair<QString, int>> unit = {
            {"year", {"year", 1}},  {"quarter", {"month", 3}}, {"month", {"month", 1}},
            {"week", {"day", 7}},   {"day", {"day", 1}},       {"dayofyear", {"day", 1}},
            {"weekday", {"day", 1}}, {"hour", {"hour", 1}},    {"minute", {"minute", 1}},
            {"second", {"second", 1}}};
        const auto u = unit.value(part);
        // DATEADD(quarter, 2, F) gives the amount ((2) * 3) with the unit month. The inner
        // parentheses keep an expression such as a + b whole when it is multiplied.
        const QString amount = u.second == 1 ? '(' + n + ')' : "((" + n + ") * " + QString::number(u.second) + ')';
        if (m_pg)
            return "(" + Stamp(d) + " + " + amount + " * INTERVAL '1 " + u.first + "')";
        return SqliteDate("datetime(" + DateArg(d) + ", " + amount + " || ' " + u.first + "s')");
    }

    // A date-time computed on SQLite is a text: it compares as an instant through the collation.
    static QString SqliteDate(const QString& x) { return '(' + x + " COLLATE TV_DATETIME)"; }
    // SQLite's date functions read ISO texts only: a literal in the configured form ("30/12/1899")
    // is read by the connection's rule first, as PostgreSQL reads it.
    static QString DateArg(const QString& x) { return "tv_date(" + x + ')'; }

    // Date + n and date - n: n days (fractions too), as on the server.
    QString AddDays(const QString& date, const QString& days) const
    {
        if (m_pg)
            return "(" + Stamp(date) + " + " + days + " * INTERVAL '1 day')";
        return SqliteDate("datetime(" + DateArg(date) + ", " + days + " || ' days')");
    }

    // STR(number[, length[, decimals]]): right-aligned, rounded, "*" when it does not fit.
    QString Str(const QStringList& a) const
    {
        ExpectArgs("STR", a, 1, 3);
        if (!m_pg)
            return "tv_str(" + a.join(", ") + ')';
        // The defaults of the server: 10 characters and no decimals.
        const QString length = a.value(1, "10"), decimals = a.value(2, "0");
        // The inner SELECT names the rounded text s and the length l, so each argument is written
        // once though its value is used several times. STR(3.7) gives '4' after nine blanks, and
        // STR(12345, 3) gives '***'.
        return "(SELECT CASE WHEN length(s) > l THEN repeat('*', l) ELSE lpad(s, l) END FROM "
               "(SELECT CAST(round(CAST(" + a[0] + " AS NUMERIC), CAST(" + decimals +
               " AS INTEGER)) AS TEXT) AS s, CAST(" + length + " AS INTEGER) AS l) AS tv_str)";
    }

    // LIKE 'literal with [classes]' (PostgreSQL's LIKE has none); an ESCAPE clause is refused.
    bool LikeClassPattern(int like, int e) const
    {
        // Only a pattern written as a literal can be examined; one passed by a marker goes to the
        // plain LIKE.
        const int lit = Next(like, e);
        if (lit >= e || m_t[lit].kind != K::String || !m_t[lit].text.contains('['))
            return false;
        if (WordAt(Next(lit, e), e, "ESCAPE"))
            throw TUntranslatable(QStringLiteral("LIKE con clases [...] y ESCAPE"));
        return true;
    }
    // The LIKE pattern as a SIMILAR TO pattern that ignores case: each letter stands for both
    // of its cases, classes included; SIMILAR's own operators are taken literally.
    static QString SimilarPattern(const QString& literal)
    {
        const QString p = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        // Lower case first, then upper. A character without two cases comes back once, which the
        // caller tells by the length of the result.
        auto cases = [](QChar c) {
            const QString lo = SqlEngineRules::Lower(c), up = SqlEngineRules::Upper(c);
            return lo == up ? QString(c) : lo + up;
        };
        auto escaped = [](const QString& x) {
            static const QString special = QStringLiteral("\\|*+?{}().^$");
            QString out;
            for (QChar c : x)
                out += special.contains(c) ? QString('\\') + c : QString(c);
            return out;
        };
        QString out;
        for (int i = 0; i < p.size(); ++i) {
            const QChar c = p[i];
            // The closing bracket is searched from the second position of the class, so a ']'
            // directly after '[' counts as one of its characters.
            const int close = c == '[' ? p.indexOf(']', i + 2) : -1;
            if (close > 0) {
                out += '[';
                int k = i + 1;
                if (p[k] == '^')
                    out += p[k++];
                for (; k < close; ++k) {
                    // '[a-c]x%' becomes '[a-cA-C][xX]%'. A range is written as it is and again in
                    // the case it did not have; the other characters of a class are written in
                    // both cases. The skip of 2 passes the dash and the upper end.
                    if (k + 2 < close && p[k + 1] == '-') {
                        out += escaped(p[k]) + '-' + escaped(p[k + 2]);
                        const QString lo = SqlEngineRules::Lower(p.mid(k, 3)), up = SqlEngineRules::Upper(p.mid(k, 3));
                        for (const QString& r : {lo, up})
                            if (r != p.mid(k, 3))
                                out += escaped(r[0]) + '-' + escaped(r[2]);
                        k += 2;
                    } else {
                        out += escaped(cases(p[k]));
                    }
                }
                out += ']';
                i = close;
            } else if (c == '%' || c == '_') {
                // These two mean the same in LIKE and in SIMILAR TO, so they must not be escaped.
                out += c;
            } else {
                // A letter becomes a small class of its two cases; a digit or a sign is written
                // once, with a backslash if SIMILAR TO gives it a meaning.
                const QString both = cases(c);
                out += both.size() > 1 ? '[' + both + ']' : escaped(both);
            }
        }
        // The quotes undone at the start are doubled again, since the result is a literal once
        // more.
        return '\'' + out.replace('\'', QLatin1String("''")) + '\'';
    }

    QString DateDiff(int open, int close)
    {
        // Counts the boundaries crossed between the two dates, not the time elapsed: from
        // 2023-12-31 to 2024-01-01 there is 1 year, and by month (2024 - 2023) * 12 + 1 - 12 = 1.
        const auto raw = SplitArgs(open + 1, close);
        ExpectArgs("DATEDIFF", QStringList(raw.size(), QString()), 3, 3);
        const QString part = DatePartName(Raw(raw[0].first, raw[0].second));
        const QString a = Range(raw[1].first, raw[1].second).trimmed();
        const QString b = Range(raw[2].first, raw[2].second).trimmed();
        auto Y = [&](const QString& x) { return DatePart("year", x); };
        auto M = [&](const QString& x) { return DatePart("month", x); };
        if (part == "year")
            return "(" + Y(b) + " - " + Y(a) + ')';
        if (part == "month")
            return "((" + Y(b) + " - " + Y(a) + ") * 12 + " + M(b) + " - " + M(a) + ')';
        if (part == "quarter")
            return "((" + Y(b) + " - " + Y(a) + ") * 4 + " + DatePart("quarter", b) + " - " +
                   DatePart("quarter", a) + ')';
        // The time of day is cut off before subtracting, so from 23:59 to 00:01 of the next day is
        // 1. On SQLite julianday gives floating-point numbers, which is why the difference is
        // rounded before the cast.
        if (part == "day" || part == "dayofyear") {
            if (m_pg)
                return "(CAST(" + Stamp(b) + " AS DATE) - CAST(" + Stamp(a) + " AS DATE))";
            return "CAST(round(julianday(date(" + DateArg(b) + ")) - julianday(date(" + DateArg(a) +
                   "))) AS INTEGER)";
        }
        // The format cuts a date down to the start of its unit, and the number is the seconds in
        // that unit. From 10:59 to 11:01 by hour, the difference is between 10:00 and 11:00: 3600
        // / 3600 = 1.
        static const QHash<QString, QPair<QString, int>> clock = {
            {"hour", {"%Y-%m-%d %H:00:00", 3600}},
            {"minute", {"%Y-%m-%d %H:%M:00", 60}},
            {"second", {"%Y-%m-%d %H:%M:%S", 1}}};
        // What is left at this point is week and weekday, which are refused.
        if (!clock.contains(part))
            throw TUntranslatable(QStringLiteral("DATEDIFF por '%1'").arg(part));
        const auto c = clock.value(part);
        if (m_pg)
            return "CAST(EXTRACT(EPOCH FROM date_trunc('" + part + "', " + Stamp(b) +
                   ") - date_trunc('" + part + "', " + Stamp(a) + ")) / " +
                   QString::number(c.second) + " AS INTEGER)";
        // julianday counts days, so the difference is multiplied by the units in a day, 24 for
        // hours, and rounded to remove floating-point error.
        return "CAST(round((julianday(strftime('" + c.first + "', " + DateArg(b) +
               ")) - julianday(strftime('" + c.first + "', " + DateArg(a) + "))) * " +
               QString::number(86400 / c.second) + ") AS INTEGER)";
    }

    QString DatePart(const QString& part, const QString& d) const
    {
        if (m_pg) {
            static const QHash<QString, QString> field = {
                {"year", "YEAR"}, {"quarter", "QUARTER"}, {"month", "MONTH"},
                {"dayofyear", "DOY"}, {"day", "DAY"}, {"hour", "HOUR"},
                {"minute", "MINUTE"}, {"second", "SECOND"}, {"weekday", "DOW"}};
            if (!field.contains(part))
                throw TUntranslatable(QStringLiteral("DATEPART de '%1'").arg(part));
            const QString x = "CAST(EXTRACT(" + field.value(part) + " FROM " + Stamp(d) + ") AS INTEGER)";
            return part == "weekday" ? "(" + x + " + 1)" : x; // Sunday is 1, as on the server
        }
        static const QHash<QString, QString> fmt = {
            {"year", "%Y"}, {"month", "%m"}, {"dayofyear", "%j"}, {"day", "%d"},
            {"hour", "%H"}, {"minute", "%M"}, {"second", "%S"}, {"weekday", "%w"}};
        // Whole-number division turns months into quarters: May gives (5 + 2) / 3 = 2 and December
        // (12 + 2) / 3 = 4.
        if (part == "quarter")
            return "((CAST(strftime('%m', " + DateArg(d) + ") AS INTEGER) + 2) / 3)";
        if (!fmt.contains(part))
            throw TUntranslatable(QStringLiteral("DATEPART de '%1'").arg(part));
        // strftime returns a text such as '05'; the cast makes it the number 5, so that it
        // compares and adds as a number. Day '%w' counts Sunday as 0, hence the 1 added below.
        const QString x = "CAST(strftime('" + fmt.value(part) + "', " + DateArg(d) + ") AS INTEGER)";
        return part == "weekday" ? "(" + x + " + 1)" : x;
    }

    // The type of CAST/CONVERT: its base name and its size list, e.g. VARCHAR and "10".
    static void SplitType(const QString& raw, QString& base, QStringList& sizes)
    {
        // Blanks are removed and the case raised, so "decimal (10, 2)" gives DECIMAL and the list
        // 10, 2. Without parentheses the list stays empty and CastTo supplies the defaults.
        const QString t = QString(raw).remove(' ').toUpper();
        const int p = t.indexOf('(');
        base = p < 0 ? t : t.left(p);
        sizes.clear();
        if (p >= 0)
            sizes = t.mid(p + 1).chopped(1).split(',');
    }

    // Takes an expression that is already translated and the type as written. Both CAST and
    // CONVERT without a style end here, so the two convert alike.
    QString CastTo(const QString& x, const QString& rawType) const
    {
        QString base;
        QStringList sizes;
        SplitType(rawType, base, sizes);
        if (IsCharType(base)) {
            // The server's CAST(x AS VARCHAR) keeps 30 characters.
            QString n = sizes.value(0);
            if (n.isEmpty() && base != "TEXT" && base != "NTEXT")
                n = "30";
            // MAX means no limit, the same as an empty size from here on.
            if (n == "MAX")
                n.clear();
            if (m_pg)
                return n.isEmpty() ? "CAST(" + x + " AS TEXT)" : "CAST(" + x + " AS VARCHAR(" + n + "))";
            // SQLite does not enforce a size on a text, so the cut is made explicitly.
            return n.isEmpty() ? "CAST(" + x + " AS TEXT)" : "substr(CAST(" + x + " AS TEXT), 1, " + n + ')';
        }
        if (base == "INT" || base == "INTEGER" || base == "SMALLINT" || base == "TINYINT" ||
            base == "BIGINT" || base == "BIT") {
            // The server truncates decimals; PostgreSQL would round them.
            return m_pg ? "CAST(TRUNC(CAST(" + x + " AS NUMERIC)) AS " +
                              QString(base == "BIGINT" ? "BIGINT" : "INTEGER") + ')'
                        : "CAST(" + x + " AS INTEGER)";
        }
        // With no sizes a decimal has 18 digits and none after the point. SQLite has no
        // fixed-point type: the value is a REAL rounded to the scale, and the precision is not
        // used.
        if (base == "DECIMAL" || base == "NUMERIC" || base == "MONEY") {
            const QString p = base == "MONEY" ? "19" : sizes.value(0, "18");
            const QString sc = base == "MONEY" ? "4" : sizes.value(1, "0");
            return m_pg ? "CAST(" + x + " AS NUMERIC(" + p + ", " + sc + "))"
                        : "round(CAST(" + x + " AS REAL), " + sc + ')';
        }
        if (base == "FLOAT" || base == "REAL")
            return m_pg ? "CAST(" + x + " AS DOUBLE PRECISION)" : "CAST(" + x + " AS REAL)";
        if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATETIME2")
            return m_pg ? "CAST(" + x + " AS TIMESTAMP(0))" : SqliteDate("datetime(" + DateArg(x) + ')');
        // On SQLite the date is turned back into a date-time at midnight, so it has the same form
        // as the other date-time texts it may be compared with.
        if (base == "DATE")
            return m_pg ? "CAST(" + x + " AS DATE)" : SqliteDate("datetime(date(" + DateArg(x) + "))");
        throw TUntranslatable(QStringLiteral("la conversión al tipo %1").arg(rawType.trimmed()));
    }

    QString Cast(int open, int close)
    {
        // Groups are jumped over, so the AS of a CAST nested in a call or in parentheses is not
        // mistaken for this one.
        int as = -1;
        for (int i = open + 1; i < close; ++i) {
            if (m_t[i].Is("("))
                i = m_match[i];
            else if (m_t[i].IsWord("AS"))
                as = i;
        }
        if (as < 0)
            throw TUntranslatable(QStringLiteral("CAST sin AS"));
        return CastTo(Range(open + 1, as).trimmed(), Raw(as + 1, close));
    }

    QString Convert(int open, int close)
    {
        // The arguments come in another order than in CAST: type first, then the value, then an
        // optional style that only makes sense when a date is turned into text.
        const auto raw = SplitArgs(open + 1, close);
        ExpectArgs("CONVERT", QStringList(raw.size(), QString()), 2, 3);
        const QString type = Raw(raw[0].first, raw[0].second);
        const QString x = Range(raw[1].first, raw[1].second).trimmed();
        if (raw.size() == 2)
            return CastTo(x, type);
        QString base;
        QStringList sizes;
        SplitType(type, base, sizes);
        bool ok = false;
        // The style has to be a number written in the statement, because the format is chosen now
        // and not when the statement runs.
        const int styleNo = Raw(raw[2].first, raw[2].second).toInt(&ok);
        const TDateStyle* style = ok ? DateStyle(styleNo) : nullptr;
        if (!IsCharType(base) || !style)
            throw TUntranslatable(QStringLiteral("CONVERT(%1, ..., %2)")
                                      .arg(type, Raw(raw[2].first, raw[2].second)));
        QString text;
        if (m_pg) {
            text = "to_char(" + Stamp(x) + ", '" + QString::fromLatin1(style->postgres) + "')";
        } else {
            text = "strftime('" + QString::fromLatin1(style->sqlite) + "', " + DateArg(x) + ')';
            if (*style->sqliteSuffix)
                text += " || '" + QString::fromLatin1(style->sqliteSuffix) + '\'';
        }
        // Without a size the server's 30 applies, which is longer than any style in the table, so
        // nothing is cut. A size of MAX does not read as a number, gives 0 and also leaves the
        // text whole.
        const int n = sizes.value(0, "30").toInt();
        // CONVERT(VARCHAR(7), F, 120) asks for 7 of 19 characters and is cut to the year and
        // month, as in '2024-05'.
        if (n > 0 && n < style->length)
            text = "substr(" + text + ", 1, " + QString::number(n) + ')';
        return text;
    }

    // ---- SELECT TOP ------------------------------------------------------------------------
    int TopIndex(int select, int e) const
    {
        // Gives the place where TOP would stand, after DISTINCT or ALL; the caller checks whether
        // it is there.
        int j = Next(select, e);
        if (WordAt(j, e, "DISTINCT") || WordAt(j, e, "ALL"))
            j = Next(j, e);
        return j;
    }
    // The SELECT's own text ends at the end of its parentheses or of the statement.
    int SelectEnd(int select, int e) const
    {
        // Finds where the LIMIT must be written. With a ';' it goes before it, and inside
        // parentheses the end of the range is already the place.
        const int stop = m_levelStop[select];
        if (stop >= e)
            return e;
        if (m_t[stop].Is(";"))
            return stop;
        if (m_t[stop].Is(")"))
            return e;
        // Neither engine takes a LIMIT in the middle of a UNION, and at the end it would apply to
        // the rows of all its parts.
        throw TUntranslatable(QStringLiteral("TOP en una consulta con UNION"));
    }
    // For each token, the first one from it at its own level (groups in parentheses passed
    // over) that ends a SELECT's text: ';', UNION, EXCEPT, INTERSECT or the level's ')'. Worked
    // out once, so that SELECT TOP inside SELECT TOP does not read the statement again each time.
    void MarkLevelStops()
    {
        // Goes from right to left, so the answer for the next token is known. The list has one
        // extra place, holding n for "no stop", so that looking one past the last token is valid.
        const int n = int(m_t.size());
        m_levelStop.fill(n, n + 1);
        for (int i = n - 1; i >= 0; --i) {
            if (m_t[i].Is(";") || m_t[i].Is(")") || m_t[i].IsWord("UNION") ||
                m_t[i].IsWord("EXCEPT") || m_t[i].IsWord("INTERSECT"))
                m_levelStop[i] = i;
            else if (m_t[i].Is("("))
                m_levelStop[i] = m_levelStop[m_match[i] + 1];
            else
                m_levelStop[i] = m_levelStop[i + 1];
        }
    }

    QString SelectTop(int select, int end)
    {
        int j = Next(select, end);
        QString head = QStringLiteral("SELECT ");
        // The word before TOP is DISTINCT or ALL and has to stay directly after SELECT.
        if (!m_t[j].IsWord("TOP")) {
            head += m_t[j].text + ' ';
            j = Next(j, end);
        }
        j = Next(j, end); // after TOP
        QString count;
        bool literal = false;
        if (PunctAt(j, end, "(")) {
            count = Range(j + 1, m_match[j]).trimmed();
            // The count in parentheses is a literal only when the group holds a single number; TOP
            // (?) and TOP (2 + 3) are expressions and are written as translated.
            literal = m_match[j] == Next(j, end) + 1 && m_t[Next(j, end)].kind == K::Number;
            j = m_match[j];
        } else if (j < end && (m_t[j].kind == K::Number || m_t[j].kind == K::Param)) {
            count = m_t[j].text;
            literal = m_t[j].kind == K::Number;
        } else {
            throw TUntranslatable(QStringLiteral("TOP sin número de filas"));
        }
        if (literal)
            count = QString::number(count.remove('(').remove(')').toDouble());
        int body = j + 1;
        bool percent = false;
        const int k = Next(j, end);
        if (WordAt(k, end, "PERCENT")) {
            percent = true;
            body = k + 1;
        }
        // LIMIT cuts at an exact number of rows and cannot add those that tie with the last.
        if (WordAt(Next(body - 1, end), end, "WITH") && WordAt(Next(Next(body - 1, end), end), end, "TIES"))
            throw TUntranslatable(QStringLiteral("TOP ... WITH TIES"));
        const QString text = Range(body, end);
        if (!percent)
            return head + text.trimmed() + " LIMIT " + count;
        if (literal && count.toDouble() >= 100)
            return head + text.trimmed(); // TOP 100 PERCENT: every row
        if (!literal)
            throw TUntranslatable(QStringLiteral("TOP ... PERCENT con un número no literal"));
        // The body is written twice below, once for the rows and once to count them, so each
        // marker would appear twice and no longer match the values bound.
        for (int i = body; i < end; ++i)
            if (m_t[i].kind == K::Param)
                throw TUntranslatable(QStringLiteral("TOP ... PERCENT con parámetros"));
        // The count of the rows without ORDER BY, rounded up as the server does.
        int order = end;
        // Finds the ORDER BY of this SELECT; those inside parentheses are passed over. The order
        // does not change the count, so it is left out of the counting query.
        for (int i = body; i < end; ++i) {
            if (m_t[i].Is("("))
                i = m_match[i];
            else if (m_t[i].IsWord("ORDER") && WordAt(Next(i, end), end, "BY"))
                order = i;
        }
        const QString rows = head + Range(body, order).trimmed();
        // Adding 99 before the whole-number division rounds up: 10 percent of 25 rows is (25 * 10
        // + 99) / 100 = 349 / 100 = 3.
        const int pct = qCeil(count.toDouble());
        return head + text.trimmed() + " LIMIT (SELECT (COUNT(*) * " + QString::number(pct) +
               " + 99) / 100 FROM (" + rows + ") AS tv_top)";
    }

    // ---- statements ----------------------------------------------------------------------------
    QString Delete(int del, int e)
    {
        // The engines require FROM after DELETE. DELETE T WHERE Id = ? becomes DELETE FROM T WHERE
        // Id = ?, and a statement that already has it goes through unchanged in form.
        const int j = Next(del, e);
        if (WordAt(j, e, "FROM"))
            return Range(0, e);
        if (j >= e || !m_t[j].IsName())
            throw TUntranslatable(QStringLiteral("DELETE sin tabla"));
        const int after = Next(ChainEnd(j, e) - 1, e);
        // After the table only WHERE is accepted among names; a second FROM or an alias would mean
        // a delete over several tables.
        if (WordAt(after, e, "FROM") || (after < e && m_t[after].IsName() && !m_t[after].IsWord("WHERE")))
            throw TUntranslatable(QStringLiteral("DELETE con FROM de varias tablas"));
        return Range(0, j) + "FROM " + Range(j, e);
    }

    QString Update(int upd, int e)
    {
        // SET must come directly after the name of the target. Without a FROM the clauses stay in
        // place; with one they are rearranged by UpdateFrom.
        const int target = Next(upd, e);
        if (target >= e || !m_t[target].IsName())
            throw TUntranslatable(QStringLiteral("UPDATE sin tabla"));
        QVector<int> targetSegs;
        const int targetEnd = ChainEnd(target, e, &targetSegs);
        const int set = Next(targetEnd - 1, e);
        if (!WordAt(set, e, "SET"))
            throw TUntranslatable(QStringLiteral("UPDATE sin SET"));
        // A value of e means that the clause is absent, which lets the minimum further down work
        // without special cases. Groups are jumped over, so the FROM or WHERE of a subquery in SET
        // is not taken for the statement's own.
        int from = e, where = e, stop = e;
        for (int i = set; i < e; ++i) {
            if (m_t[i].Is("("))
                i = m_match[i];
            else if (from == e && where == e && m_t[i].IsWord("FROM"))
                from = i;
            else if (where == e && m_t[i].IsWord("WHERE"))
                where = i;
            else if (m_t[i].Is(";"))
                stop = i;
        }
        const QString setText = SetClause(set + 1, std::min({from, where, stop}));
        if (from == e) {
            return Range(0, target) + Name(targetSegs) + " SET " + setText +
                   (where < stop ? ' ' + Range(where, stop).trimmed() : QString()) + Range(stop, e);
        }
        // Passed without the word WHERE, because UpdateFrom may have to join it with the condition
        // of a JOIN.
        const QString whereText = where < stop ? Range(Next(where, stop), stop).trimmed() : QString();
        return Range(0, upd) + UpdateFrom(targetSegs, setText, from, std::min(where, stop), whereText) +
               Range(stop, e);
    }

    // SET A.Campo = x: neither engine accepts a qualified column there.
    QString SetClause(int b, int e)
    {
        // For "A.Campo = B.Valor" the left side is reduced to its last part and gives "Campo =
        // B.Valor"; the right side goes through Range and keeps its qualifiers.
        QStringList items;
        for (const auto& a : SplitArgs(b, e)) {
            const int n = Next(a.first - 1, a.second);
            if (n >= a.second || !m_t[n].IsName())
                throw TUntranslatable(QStringLiteral("la asignación de UPDATE"));
            QVector<int> segs;
            const int end = ChainEnd(n, a.second, &segs);
            items << Ident(LastSegment(segs)) + Range(end, a.second).trimmed().prepend(' ');
        }
        return items.join(QStringLiteral(", "));
    }

    // UPDATE T SET ... FROM T [AS] A INNER JOIN X ON c WHERE w
    //   -> UPDATE T AS A SET ... FROM X WHERE c AND (w)
    QString UpdateFrom(const QVector<int>& targetSegs, const QString& setText, int from, int end,
                       const QString& whereText)
    {
        const QString targetBare = LastSegment(targetSegs).text;
        // A FROM that opens with something other than a name, such as a subquery, is kept as it is
        // after SET.
        const int first = Next(from, end);
        if (first >= end || !m_t[first].IsName())
            return "UPDATE " + Name(targetSegs) + " SET " + setText + ' ' + Range(from, end).trimmed() +
                   (whereText.isEmpty() ? QString() : " WHERE " + whereText);
        QVector<int> segs;
        const int nameEnd = ChainEnd(first, end, &segs);
        int k = Next(nameEnd - 1, end);
        QString alias;
        if (WordAt(k, end, "AS"))
            k = Next(k, end);
        if (k < end && m_t[k].IsName() && !IsJoinWord(m_t[k]) && !m_t[k].IsWord("WHERE")) {
            alias = m_t[k].text;
            k = Next(k, end);
        }
        const QString firstBare = LastSegment(segs).text;
        // The target may be given by the table's name or by its alias in FROM: in UPDATE A SET ...
        // FROM T A it is the alias.
        const bool isTarget = targetBare.compare(firstBare, Qt::CaseInsensitive) == 0 ||
                              targetBare.compare(alias, Qt::CaseInsensitive) == 0;
        if (!isTarget) {
            return "UPDATE " + Name(targetSegs) + " SET " + setText + ' ' + Range(from, end).trimmed() +
                   (whereText.isEmpty() ? QString() : " WHERE " + whereText);
        }
        // Uses the name from FROM, since the target may be just an alias. The table is taken out
        // of the FROM list because the engines would treat it there as a second copy, not tied to
        // the rows being updated.
        QString head = "UPDATE " + Name(segs) + (alias.isEmpty() ? QString() : " AS " + alias) +
                       " SET " + setText;
        QStringList conditions;
        QString rest;
        if (PunctAt(k, end, ",")) {
            rest = Range(k + 1, end).trimmed();
        } else if (WordAt(k, end, "INNER") || WordAt(k, end, "JOIN")) {
            if (m_t[k].IsWord("INNER"))
                k = Next(k, end);
            // The first ON belongs to this join, and its condition ends at the next join word
            // outside parentheses. The joins after it stay in FROM; only this condition moves to
            // WHERE.
            const int tableStart = Next(k, end);
            int on = -1, next = end;
            for (int i = tableStart; i < end; ++i) {
                if (m_t[i].Is("("))
                    i = m_match[i];
                else if (on < 0 && m_t[i].IsWord("ON"))
                    on = i;
                else if (on >= 0 && IsJoinWord(m_t[i])) {
                    next = i;
                    break;
                }
            }
            if (on < 0)
                throw TUntranslatable(QStringLiteral("UPDATE ... FROM con JOIN sin ON"));
            rest = (Range(tableStart, on).trimmed() + ' ' + Range(next, end).trimmed()).trimmed();
            // With FROM T A INNER JOIN U B ON A.Id = B.Id WHERE B.Z = 1 the statement ends in FROM
            // U B WHERE (A.Id = B.Id) AND (B.Z = 1).
            conditions << '(' + Range(Next(on, next), next).trimmed() + ')';
        } else if (k >= end) {
            return head + (whereText.isEmpty() ? QString() : " WHERE " + whereText);
        } else {
            // An outer join in first place cannot be moved to WHERE in this way: the rows without
            // a match would no longer be updated.
            throw TUntranslatable(QStringLiteral("UPDATE ... FROM con esta combinación de tablas"));
        }
        // The parentheses keep an OR in the original condition from mixing with the AND that joins
        // the two.
        if (!whereText.isEmpty())
            conditions << '(' + whereText + ')';
        return head + " FROM " + rest +
               (conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND "));
    }
    // These words end the condition of a join and also cannot be the alias of the first table.
    static bool IsJoinWord(const Tok& t)
    {
        return t.IsWord("INNER") || t.IsWord("LEFT") || t.IsWord("RIGHT") || t.IsWord("JOIN") ||
               t.IsWord("CROSS") || t.IsWord("FULL") || t.IsWord("OUTER");
    }

    // EXEC [dbo.]spTelvan_X a, b  (also written without EXEC)
    QString Exec(int name, int e)
    {
        // Accepts the procedure's name with or without database and owner. It serves both engines:
        // the name and arguments always go into the result, but only PostgreSQL gets a text to
        // run.
        if (name >= e || !m_t[name].IsName())
            throw TUntranslatable(QStringLiteral("EXEC sin procedimiento"));
        QVector<int> segs;
        const int end = ChainEnd(name, e, &segs);
        const QString upper = segs.back() < 0 ? QString() : m_t[segs.back()].Upper();
        // The set holds upper-case names, and a procedure outside it is refused here instead of
        // failing on the engine.
        if (!m_tr.m_procedures.contains(upper))
            throw TUntranslatable(QStringLiteral("EXEC del procedimiento '%1', que no existe")
                                      .arg(Raw(name, end)));
        int stop = e;
        for (int i = end; i < e; ++i)
            if (m_t[i].Is(";"))
                stop = i;
        QStringList args;
        // Arguments are given by position. The form @nombre = valor is refused, because Range
        // rejects the variable.
        for (const auto& a : SplitArgs(end, stop)) {
            const QString arg = Range(a.first, a.second).trimmed();
            if (!arg.isEmpty())
                args << arg;
        }
        QString db, rest;
        Name(segs, &db, &rest);
        m_out.procedure = rest;
        m_out.procedureArgs = args;
        if (m_pg)
            return "SELECT " + Name(segs) + '(' + args.join(", ") + ')';
        // SQLite has no stored procedures: an empty text, with the procedure set in the result,
        // leaves the call to whoever receives it.
        return QString();
    }
};

TSqlTranslator::TSqlTranslator(TSqlEngine engine) : m_engine(engine) {}

// The current database decides which names are written as "main" and which are listed as other
// databases, so earlier translations no longer hold.
void TSqlTranslator::SetDatabase(const QString& name)
{
    m_database = name;
    m_cache.clear();
}

// The number is written into the text of statements that use @@spid on SQLite.
void TSqlTranslator::SetSessionId(int id)
{
    m_sessionId = id;
    m_cache.clear();
}

void TSqlTranslator::SetColumnTypes(TColumnTypes columnTypes)
{
    // The types decide whether a "+" joins texts or adds, so a change of source can change any
    // cached text.
    m_columnTypes = std::move(columnTypes);
    m_cache.clear();
}

// Both sets must hold upper-case names, as the rewriter raises the case of a name before looking
// it up.
void TSqlTranslator::SetServerObjects(const QSet<QString>& functionsUpper,
                                      const QSet<QString>& proceduresUpper)
{
    m_functions = functionsUpper;
    m_procedures = proceduresUpper;
    m_cache.clear();
}

void TSqlTranslator::SetServerViews(const QSet<QString>& viewsUpper)
{
    m_views = viewsUpper;
    m_cache.clear();
}

// On PostgreSQL a database is a schema, named by SchemaName. On SQLite the current one is "main"
// and the others go by their name in upper case, so that different spellings give one name.
QString TSqlTranslator::PhysicalDatabase(const QString& logical) const
{
    if (m_engine == TSqlEngine::PostgreSQL)
        return SchemaName(logical);
    if (logical.compare(m_database, Qt::CaseInsensitive) == 0)
        return QStringLiteral("main");
    return logical.toUpper();
}

// Returns a reference into the cache or to m_last. Copy what must be kept: a later call or a
// setter can replace it. The key is the exact text, so a change of case or blanks counts as
// another statement.
const TSqlTranslation& TSqlTranslator::Translate(const QString& sql)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd())
        return it.value();
    TSqlTranslation out = TranslateUncached(sql);
    // Some column type could not be settled, so the result is good for this call but is not
    // stored; m_last keeps it alive for the caller.
    if (out.provisional) {
        m_last = std::move(out);
        return m_last;
    }
    return m_cache.insert(sql, std::move(out)).value();
}

// Does the work without touching the cache. Only untranslatable constructs become a failed result;
// other exceptions go through to the caller.
TSqlTranslation TSqlTranslator::TranslateUncached(const QString& sql) const
{
    TSqlTranslation out;
    try {
        TSqlRewriter rewriter(*this, sql, out);
        out.sql = rewriter.Run();
    } catch (const TUntranslatable& e) {
        // The passes write into the result as they go, so at this point it may hold names or
        // databases of a half-done translation. It is replaced whole before the error is set.
        out = TSqlTranslation();
        out.ok = false;
        // A statement too long to read in a message is named by its beginning.
        constexpr int kShownLength = 1000;
        // Runs of blanks and line breaks become single blanks, so the message stays on one line
        // and the limit is spent on text.
        QString shown = sql.simplified();
        if (shown.size() > kShownLength)
            shown = shown.left(kShownLength) + QStringLiteral("…");
        out.error = QStringLiteral("No es posible traducir la sentencia SQL: no se admite %1. "
                                   "Sentencia: %2")
                        .arg(QString::fromStdString(e.what()), shown);
    }
    return out;
}

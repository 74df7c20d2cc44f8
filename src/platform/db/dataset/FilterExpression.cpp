/*
 * Turns the text of a row filter into a tree of nodes once, then answers for each row whether it
 * passes. The parser works by recursive descent over one current token, from OR down through AND
 * and NOT to a single comparison; on the way it looks up field names in the dataset and converts
 * literals to the type the comparison will use. Only the tree outlives parsing: its nodes point at
 * the dataset's fields and read their values afresh on each evaluation, so those fields must
 * outlive the expression. Mistakes in the text are thrown while compiling.
 */
#include "platform/db/dataset/FilterExpression.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

enum class TokKind { End, Name, Text, Number, Date, Op, LParen, RParen };

// The text holds the content without its delimiters: 'AB' gives AB and #...# gives what lies
// between the marks. A default token is End, which is how the end of the filter is reported.
struct Token {
    TokKind kind = TokKind::End;
    QString text;
};

// Comparison domain of a comparison: decided when compiling from the field's type.
enum class Domain { Text, Number, Date, Bool };

// The domain settles what order means: for a numeric field 9 is less than 10, while as text "9"
// sorts after "10". A field that is neither numeric, date nor boolean is compared as text.
Domain DomainOf(const TField* f)
{
    if (f->IsNumeric())
        return Domain::Number;
    if (f->IsDateTime())
        return Domain::Date;
    if (f->DataType() == ftBoolean)
        return Domain::Bool;
    return Domain::Text;
}

} // namespace

// One struct serves all kinds, and each reads just its own part: And, Or and Not use operands;
// IsNull, Like and Truth use the left side; Compare uses both sides.
struct TFilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Like, Truth } kind;
    QString op; // Compare: = <> < > <= >=
    // And/Or: every operand of the chain (a AND b AND c is one node, so a long chain is not a
    // deep tree); Not: its one operand.
    std::vector<std::unique_ptr<Node>> operands;
    TField* lField = nullptr;
    TField* rField = nullptr;
    QVariant lValue, rValue; // literals, already in the comparison domain
    Domain domain = Domain::Text;
    bool caseInsensitive = false;
    bool partial = false; // text = 'AB*': prefix comparison
    bool negate = false;  // IS NOT NULL, NOT LIKE
    QRegularExpression like;

    // A null field pointer means that the side is a literal. A field is asked for its value at
    // each call, which lets one compiled tree serve row after row.
    QVariant Left() const { return lField ? lField->Value() : lValue; }
    QVariant Right() const { return rField ? rField->Value() : rValue; }
    bool Eval() const;
    bool EvalCompare() const;
};

namespace
{

// Nulls pass through unchanged. For numbers and dates, a text that cannot be read comes back as a
// null variant, which ConvertLiteral takes as the sign of a bad literal.
QVariant ToDomain(const QVariant& v, Domain d)
{
    if (v.isNull())
        return v;
    switch (d) {
    case Domain::Number: {
        if (v.typeId() == QMetaType::QString) {
            double x = 0;
            if (!FieldText::TryStrToFloat(v.toString().trimmed(), x))
                return QVariant();
            return x;
        }
        return v.toDouble();
    }
    case Domain::Date: {
        if (v.typeId() == QMetaType::QString) {
            QDateTime dt;
            if (!FieldText::TryStrToDateTime(v.toString().trimmed(), dt))
                return QVariant();
            return dt;
        }
        return v.toDateTime();
    }
    case Domain::Bool:
        // A text counts as true when it is "true" in any case or exactly "1"; any other text
        // becomes false instead of a null, so a boolean literal is not refused.
        if (v.typeId() == QMetaType::QString)
            return v.toString().compare("true", Qt::CaseInsensitive) == 0 || v.toString() == "1";
        return v.toBool();
    case Domain::Text:
        return v.toString();
    }
    return v;
}

// Answers negative, zero or positive for a before, equal to or after b. Callers may test only the
// sign, because the text comparison is not limited to -1 and 1. The ci flag matters for text
// alone.
int CompareValues(const QVariant& a, const QVariant& b, Domain d, bool ci)
{
    switch (d) {
    case Domain::Number: {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Domain::Date: {
        QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Domain::Bool:
        // False sorts before true: comparing false with true gives 0 - 1 = -1.
        return int(a.toBool()) - int(b.toBool());
    case Domain::Text:
        return a.toString().compare(b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    return 0;
}

class Parser
{
public:
    Parser(const QString& text, const TDataSet& ds, TFilterOptions options)
        : m_text(text)
        , m_ds(ds)
        , m_options(options)
    {
        // Loads the first token, so the constructor can already throw. Each parsing method expects
        // m_tok to be its own first token and leaves it on the first one it did not use.
        Advance();
    }

    std::unique_ptr<TFilterExpression::Node> Parse()
    {
        auto node = ParseOr();
        // ParseOr stops quietly at a token it cannot continue with. In "a = 1 b" it returns after
        // the 1, and without this test the b would be ignored.
        if (m_tok.kind != TokKind::End)
            Fail(QString("no se esperaba '%1'").arg(m_tok.text));
        return node;
    }

private:
    using NodePtr = std::unique_ptr<TFilterExpression::Node>;

    // Does not return, so ReadQuoted can end with it without giving a value.
    [[noreturn]] void Fail(const QString& why) const
    {
        // A text too long to read in a message is named by its beginning.
        const QString text = m_text.size() > kShownLength
                                 ? m_text.left(kShownLength) + QStringLiteral("…")
                                 : m_text;
        // Both texts go into one arg call, which fills the places in a single pass. With chained
        // calls, a %2 typed in the filter, as in LIKE '%2', would be taken for a place to fill.
        throw EDatabaseError(
            QString("Error en la expresión de filtro \"%1\": %2").arg(text, why));
    }

    // Parentheses and NOTs inside one another are parsed by recursion: past this depth the
    // text is refused before the stack runs out.
    static constexpr int kMaxNesting = 200;
    static constexpr int kShownLength = 200;

    // One more level of parentheses or NOT for the scope of a parse.
    class TNivel
    {
    public:
        explicit TNivel(Parser& p)
            : m_p(p)
        {
            // Level 200 is accepted and level 201 throws. "NOT (" uses two levels, one for each.
            // When this throws, the destructor does not run and the count stays raised, which does
            // no harm because the parser is abandoned with the exception.
            if (++m_p.m_nesting > kMaxNesting)
                m_p.Fail(QString("más de %1 niveles de paréntesis o NOT anidados").arg(kMaxNesting));
        }
        ~TNivel() { --m_p.m_nesting; }
        TNivel(const TNivel&) = delete;
        TNivel& operator=(const TNivel&) = delete;

    private:
        Parser& m_p;
    };

    // Keywords are recognised only where the grammar asks for them; the tokenizer delivers them as
    // ordinary names.
    bool IsKeyword(const char* word) const
    {
        return m_tok.kind == TokKind::Name && m_tok.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    void Advance()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        // Clearing the token first makes End the result when only spaces were left.
        m_tok = Token();
        if (m_pos >= m_text.size())
            return;
        QChar c = m_text[m_pos];
        if (c == '\'' || c == '"') {
            m_tok = {TokKind::Text, ReadQuoted(c)};
        } else if (c == '[') {
            int end = m_text.indexOf(']', m_pos);
            if (end < 0)
                Fail("falta ']'");
            m_tok = {TokKind::Name, m_text.mid(m_pos + 1, end - m_pos - 1)};
            m_tok.text.prepend(QChar(0)); // marks a bracketed name: never a keyword
            m_pos = end + 1;
        } else if (c == '#') {
            int end = m_text.indexOf('#', m_pos + 1);
            if (end < 0)
                Fail("falta '#'");
            m_tok = {TokKind::Date, m_text.mid(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
        } else if (c.isDigit() || (c == '-' && m_pos + 1 < m_text.size() &&
                                   m_text[m_pos + 1].isDigit() && PrevAllowsSign())) {
            // The first character, a digit or the minus sign, is taken before the loop, which
            // accepts only digits and points.
            int start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
                ++m_pos;
            m_tok = {TokKind::Number, m_text.mid(start, m_pos - start)};
        } else if (c.isLetter() || c == '_') {
            int start = m_pos;
            // A point is part of the name, so a dotted name reaches FindField whole.
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() ||
                                             m_text[m_pos] == '_' || m_text[m_pos] == '.'))
                ++m_pos;
            m_tok = {TokKind::Name, m_text.mid(start, m_pos - start)};
        } else if (c == '(' || c == ')') {
            m_tok = {c == '(' ? TokKind::LParen : TokKind::RParen, QString(c)};
            ++m_pos;
        } else {
            // The two-character operators must come first: with "<" ahead of "<=", the text "<="
            // would be split into "<" and "=". Since "!=" is stored as "<>", later code tests one
            // spelling.
            static const char* ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
            for (const char* op : ops) {
                if (QStringView(m_text).mid(m_pos).startsWith(QLatin1String(op))) {
                    m_tok = {TokKind::Op, QString(op) == "!=" ? QString("<>") : QString(op)};
                    m_pos += int(qstrlen(op));
                    return;
                }
            }
            Fail(QString("carácter no válido '%1'").arg(c));
        }
    }

    bool PrevAllowsSign() const
    {
        return m_tok.kind == TokKind::End || m_tok.kind == TokKind::Op ||
               m_tok.kind == TokKind::LParen || m_prevWasKeyword;
    }

    // Starts on the opening quote and leaves m_pos just after the closing one. A doubled quote
    // stands for one: 'it''s' gives it's. The other kind of quote inside is an ordinary character.
    QString ReadQuoted(QChar quote)
    {
        QString out;
        ++m_pos;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == quote) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == quote) {
                    out += quote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return out;
            }
            out += m_text[m_pos++];
        }
        Fail("falta la comilla de cierre");
    }

    // operand (keyword operand)*: one node for the whole chain.
    NodePtr Chain(TFilterExpression::Node::Kind kind, const char* keyword,
                  NodePtr (Parser::*operand)())
    {
        auto first = (this->*operand)();
        // A lone operand is returned as it is, so a node with a single child is not built for each
        // level of precedence.
        if (!IsKeyword(keyword))
            return first;
        auto n = std::make_unique<TFilterExpression::Node>();
        n->kind = kind;
        n->operands.push_back(std::move(first));
        while (IsKeyword(keyword)) {
            Advance();
            n->operands.push_back((this->*operand)());
        }
        return n;
    }

    // Precedence comes from which method supplies the operands: a = 1 OR b = 2 AND c = 3 becomes
    // an Or of a = 1 and an And holding the other two.
    NodePtr ParseOr() { return Chain(TFilterExpression::Node::Or, "OR", &Parser::ParseAnd); }

    NodePtr ParseAnd() { return Chain(TFilterExpression::Node::And, "AND", &Parser::ParseNot); }

    NodePtr ParseNot()
    {
        if (IsKeyword("NOT")) {
            TNivel nivel(*this);
            m_prevWasKeyword = true;
            Advance();
            m_prevWasKeyword = false;
            auto n = std::make_unique<TFilterExpression::Node>();
            n->kind = TFilterExpression::Node::Not;
            // The operand is parsed at this same level, not as a whole AND chain, so NOT a = 1 AND
            // b = 2 negates only a = 1.
            n->operands.push_back(ParseNot());
            return n;
        }
        // Parentheses group conditions, not operands: in "(a) = 1" the group ends at the closing
        // one and the "=" is then refused as unexpected.
        if (m_tok.kind == TokKind::LParen) {
            TNivel nivel(*this);
            Advance();
            auto node = ParseOr();
            if (m_tok.kind != TokKind::RParen)
                Fail("falta ')'");
            Advance();
            return node;
        }
        return ParseComparison();
    }

    // One operand: a field or a literal (kept raw until the domain is known).
    void ParseOperand(TField*& field, QVariant& value, bool& wasDateLiteral)
    {
        field = nullptr;
        wasDateLiteral = false;
        switch (m_tok.kind) {
        case TokKind::Text:
            value = m_tok.text;
            break;
        case TokKind::Number:
            value = m_tok.text.toDouble();
            break;
        case TokKind::Date: {
            QDateTime dt;
            if (!FieldText::TryStrToDateTime(m_tok.text, dt))
                Fail(QString("fecha no válida '%1'").arg(m_tok.text));
            value = dt;
            // Remembered because, with no field on either side, a date literal is what tells
            // SetDomain to compare as dates.
            wasDateLiteral = true;
            break;
        }
        case TokKind::Name: {
            QString name = m_tok.text;
            bool bracketed = name.startsWith(QChar(0));
            if (bracketed)
                name.remove(0, 1);
            // These tests look at m_tok, so they must run before the Advance at the end. A field
            // called Null can still be reached as [Null].
            if (!bracketed && IsKeyword("NULL"))
                value = QVariant();
            else if (!bracketed && (IsKeyword("TRUE") || IsKeyword("FALSE")))
                value = IsKeyword("TRUE");
            else {
                field = m_ds.FindField(name);
                if (!field)
                    Fail(QString("campo '%1' no encontrado").arg(name));
            }
            break;
        }
        default:
            Fail(m_tok.kind == TokKind::End ? QString("falta un operando")
                                            : QString("no se esperaba '%1'").arg(m_tok.text));
        }
        Advance();
    }

    // Reads the left operand, and the token after it decides the kind of node: IS, LIKE or NOT
    // LIKE, a comparison operator, or none of these.
    NodePtr ParseComparison()
    {
        auto n = std::make_unique<TFilterExpression::Node>();
        n->caseInsensitive = m_options & foCaseInsensitive;
        bool lDate = false, rDate = false;
        ParseOperand(n->lField, n->lValue, lDate);
        if (IsKeyword("IS")) {
            Advance();
            n->kind = TFilterExpression::Node::IsNull;
            if (IsKeyword("NOT")) {
                n->negate = true;
                Advance();
            }
            if (!IsKeyword("NULL"))
                Fail("se esperaba NULL tras IS");
            Advance();
            return n;
        }
        bool notLike = false;
        if (IsKeyword("NOT")) {
            notLike = true;
            Advance();
            if (!IsKeyword("LIKE"))
                Fail("se esperaba LIKE tras NOT");
        }
        if (IsKeyword("LIKE")) {
            Advance();
            n->kind = TFilterExpression::Node::Like;
            n->negate = notLike;
            if (m_tok.kind != TokKind::Text)
                Fail("LIKE necesita un texto");
            n->like = LikePattern(m_tok.text, n->caseInsensitive);
            Advance();
            return n;
        }
        if (m_tok.kind != TokKind::Op) {
            // An operand standing alone is a condition by itself, as in "Active AND Price > 5".
            n->kind = TFilterExpression::Node::Truth;
            return n;
        }
        n->kind = TFilterExpression::Node::Compare;
        n->op = m_tok.text;
        Advance();
        ParseOperand(n->rField, n->rValue, rDate);
        SetDomain(*n, lDate || rDate);
        return n;
    }

    // The left field decides, then the right one, and only with two literals does their own type
    // count; failing all that, the comparison is of texts. It needs op already set, since
    // ConvertLiteral reads it.
    void SetDomain(TFilterExpression::Node& n, bool dateLiteral)
    {
        if (n.lField)
            n.domain = DomainOf(n.lField);
        else if (n.rField)
            n.domain = DomainOf(n.rField);
        else if (dateLiteral)
            n.domain = Domain::Date;
        else if (n.lValue.typeId() == QMetaType::Double || n.rValue.typeId() == QMetaType::Double)
            n.domain = Domain::Number;
        ConvertLiteral(n, n.lField, n.lValue);
        ConvertLiteral(n, n.rField, n.rValue);
    }

    void ConvertLiteral(TFilterExpression::Node& n, TField* field, QVariant& value)
    {
        // Fields are converted row by row in EvalCompare, and a NULL literal must stay null for
        // the null rules there.
        if (field || value.isNull())
            return;
        // Name = 'AB*' is kept as the prefix AB with partial set. With another operator, or under
        // foNoPartialCompare, the star remains an ordinary character.
        if (n.domain == Domain::Text && value.typeId() == QMetaType::QString &&
            !(m_options & foNoPartialCompare) && (n.op == "=" || n.op == "<>") &&
            value.toString().endsWith('*')) {
            n.partial = true;
            value = value.toString().chopped(1);
            return;
        }
        QVariant converted = ToDomain(value, n.domain);
        // Price > 'abc' on a numeric field is refused here, before any row is read.
        if (converted.isNull())
            Fail(QString("'%1' no es un valor válido para la comparación").arg(value.toString()));
        value = converted;
    }

    // Builds the expression character by character: 'A_c%' becomes A.c.*, which accepts "Abcd".
    // Everything that is not a wildcard is escaped, so a point in the pattern matches only a
    // point.
    static QRegularExpression LikePattern(const QString& pattern, bool ci)
    {
        QString rx;
        for (QChar c : pattern) {
            if (c == '*' || c == '%')
                rx += ".*";
            else if (c == '_' || c == '?')
                rx += '.';
            else
                rx += QRegularExpression::escape(QString(c));
        }
        // Lets the wildcards run across line breaks in texts of several lines.
        QRegularExpression::PatternOptions opts = QRegularExpression::DotMatchesEverythingOption;
        if (ci)
            opts |= QRegularExpression::CaseInsensitiveOption;
        // Anchoring makes the pattern cover the whole value; otherwise LIKE 'AB' would accept any
        // text that contains AB.
        return QRegularExpression(QRegularExpression::anchoredPattern(rx), opts);
    }

    QString m_text;
    const TDataSet& m_ds;
    TFilterOptions m_options;
    // Index of the first character after the current token.
    int m_pos = 0;
    Token m_tok;
    bool m_prevWasKeyword = false;
    int m_nesting = 0;
};

} // namespace

// Logic here has two values, not three: a comparison that is false because of a null turns true
// under NOT, so NOT (Price > 5) passes a row without a price.
bool TFilterExpression::Node::Eval() const
{
    switch (kind) {
    case And:
        // Stops at the first operand that fails, as the Or below stops at the first that passes.
        // Recursion grows with nesting, not with the length of a chain.
        return std::all_of(operands.begin(), operands.end(), [](const auto& o) { return o->Eval(); });
    case Or:
        return std::any_of(operands.begin(), operands.end(), [](const auto& o) { return o->Eval(); });
    case Not:
        return !operands.front()->Eval();
    case IsNull:
        return Left().isNull() != negate;
    case Like: {
        QVariant v = Left();
        // A null passes neither LIKE nor NOT LIKE, because the null test stands outside the
        // negation. Values that are not texts are matched in their text form.
        return !v.isNull() && like.match(v.toString()).hasMatch() != negate;
    }
    case Truth: {
        QVariant v = Left();
        return !v.isNull() && v.toBool();
    }
    case Compare:
        return EvalCompare();
    }
    return false;
}

bool TFilterExpression::Node::EvalCompare() const
{
    QVariant a = Left(), b = Right();
    if (a.isNull() || b.isNull()) {
        // "field = NULL" asks for a null; any ordering with a null is false.
        if (op == "=")
            return a.isNull() && b.isNull();
        if (op == "<>")
            return a.isNull() != b.isNull();
        return false;
    }
    // Only field values need converting here, as literals were converted when compiling. Two
    // fields of different types meet in the left one's domain.
    if (lField)
        a = ToDomain(a, domain);
    if (rField)
        b = ToDomain(b, domain);
    if (partial) {
        bool starts = a.toString().startsWith(b.toString(), caseInsensitive ? Qt::CaseInsensitive
                                                                            : Qt::CaseSensitive);
        // For "=" the answer is whether the prefix matches, for "<>" the opposite; ConvertLiteral
        // sets partial for no other operator.
        return (op == "=") == starts;
    }
    int c = CompareValues(a, b, domain, caseInsensitive);
    if (op == "=")
        return c == 0;
    if (op == "<>")
        return c != 0;
    if (op == "<")
        return c < 0;
    if (op == ">")
        return c > 0;
    if (op == "<=")
        return c <= 0;
    // Only ">=" is left at this point.
    return c >= 0;
}

TFilterExpression::TFilterExpression(const QString& text, const TDataSet& dataSet,
                                     TFilterOptions options)
{
    // A blank text leaves no tree, and Evaluate then passes every row. The parser is a temporary,
    // so the dataset reference it holds ends with this statement.
    if (!text.trimmed().isEmpty())
        m_root = Parser(text, dataSet, options).Parse();
}

// Defined here because destroying the unique_ptr needs the full definition of Node, which the
// header only declares.
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Evaluate() const
{
    return !m_root || m_root->Eval();
}

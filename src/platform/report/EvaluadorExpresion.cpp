/*
 * Parses a report expression into a tree once, in the constructor, and then evaluates that tree
 * against the values it is given. TAnalizador has one method per precedence level, from O down to
 * Primario, each calling the next tighter one for its operands, and collects the distinct names it
 * meets. Evaluar walks the tree, asks TValoresExpresion for the names and hands function calls to
 * Funcion. Syntax errors are raised while parsing; unknown names, unknown functions and wrong
 * argument counts only when their node is evaluated.
 */
#include "platform/report/EvaluadorExpresion.h"

#include "platform/report/FormatoInforme.h"

#include <cmath>
#include <vector>

namespace
{

enum class TOp {
    Numero,
    Texto,
    Nombre,
    Funcion,
    Neg,
    Not,
    Suma,
    Resta,
    Mult,
    Div,
    Igual,
    Distinto,
    Menor,
    Mayor,
    MenorIgual,
    MayorIgual,
    And,
    Or
};

// Truth of a value for IF, NOT, AND and OR. A text is true when it is not empty, so '0' and
// 'false' count as true, unlike in QVariant::toBool.
bool Verdadero(const QVariant& v)
{
    if (FormatoInforme::EsNumero(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString)
        return !v.toString().isEmpty();
    return v.toBool();
}

// Returns a negative, zero or positive result. Numbers and dates compare by value only when both
// sides are of that kind; the rest compares as text, ignoring case, so 'abc' = 'ABC' holds.
int Comparar(const QVariant& a, const QVariant& b)
{
    if (FormatoInforme::EsNumero(a) && FormatoInforme::EsNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace

// One operation of the tree. Hijos holds the operands from left to right: none for constants and
// names, one for Neg and Not, two for binary operators, the arguments for a function.
struct TEvaluadorExpresion::TNodo {
    TOp Op = TOp::Numero;
    QVariant Valor; // constants
    QString Nombre; // names and functions, upper-cased
    std::vector<std::unique_ptr<TNodo>> Hijos;

    // expresion is the whole source text, passed down only for the error messages.
    QVariant Evaluar(const TValoresExpresion& valores, const QString& expresion) const;
    QVariant Funcion(const std::vector<QVariant>& a, const QString& expresion) const;
};

namespace
{

using TNodoPtr = std::unique_ptr<TEvaluadorExpresion::TNodo>;

// Recursive descent over the text, one token of look-ahead.
class TAnalizador
{
public:
    // Keeps references to both arguments, so they must outlive the parser.
    TAnalizador(const QString& texto, QStringList& nombres)
        : FTexto(texto)
        , FNombres(nombres)
    {
    }

    TNodoPtr Todo()
    {
        TNodoPtr raiz = O();
        Espacios();
        // Text left after a complete expression is an error: comparisons do not chain, so "A = B =
        // C" stops at the second "=".
        if (FPos < FTexto.size())
            Error();
        return raiz;
    }

private:
    const QString& FTexto;
    QStringList& FNombres;
    int FPos = 0;

    [[noreturn]] void Error() const
    {
        throw EExpresionInforme(
            QStringLiteral("Error de sintaxis en la expresión \"%1\" (posición %2)")
                .arg(FTexto)
                .arg(FPos + 1));
    }
    void Espacios()
    {
        while (FPos < FTexto.size() && FTexto.at(FPos).isSpace())
            ++FPos;
    }
    // Takes the symbol if it comes next and moves FPos past it. On failure FPos has moved over
    // blanks only, so callers can try one symbol after another.
    bool Acepta(const QString& simbolo)
    {
        Espacios();
        if (!FTexto.mid(FPos, simbolo.size()).compare(simbolo, Qt::CaseInsensitive)) {
            // A word operator must not be the start of a longer name.
            const int fin = FPos + int(simbolo.size());
            // In "NOTA > 5" the first three letters match NOT, but the A after them rejects it and
            // NOTA is read as a name.
            if (simbolo.at(0).isLetter() && fin < FTexto.size() &&
                (FTexto.at(fin).isLetterOrNumber() || FTexto.at(fin) == u'_'))
                return false;
            FPos = fin;
            return true;
        }
        return false;
    }
    // Omitted operands are skipped, so this builds leaves, unary and binary nodes alike.
    static TNodoPtr Nodo(TOp op, TNodoPtr a = nullptr, TNodoPtr b = nullptr)
    {
        auto n = std::make_unique<TEvaluadorExpresion::TNodo>();
        n->Op = op;
        if (a)
            n->Hijos.push_back(std::move(a));
        if (b)
            n->Hijos.push_back(std::move(b));
        return n;
    }
    TNodoPtr O()
    {
        TNodoPtr n = Y();
        while (Acepta(QStringLiteral("OR")))
            n = Nodo(TOp::Or, std::move(n), Y());
        return n;
    }
    TNodoPtr Y()
    {
        TNodoPtr n = No();
        while (Acepta(QStringLiteral("AND")))
            n = Nodo(TOp::And, std::move(n), No());
        return n;
    }
    // NOT binds looser than the comparisons: NOT A = B means NOT (A = B).
    TNodoPtr No()
    {
        if (Acepta(QStringLiteral("NOT")))
            return Nodo(TOp::Not, No());
        return Comparacion();
    }
    TNodoPtr Comparacion()
    {
        TNodoPtr n = Suma();
        // Two-character symbols come first: with "<" ahead of "<=", A <= B would take "<" and then
        // fail on "=".
        static const std::pair<const char*, TOp> ops[] = {
            {"<>", TOp::Distinto}, {"<=", TOp::MenorIgual}, {">=", TOp::MayorIgual},
            {"=", TOp::Igual},     {"<", TOp::Menor},       {">", TOp::Mayor}};
        for (const auto& [simbolo, op] : ops) {
            if (Acepta(QLatin1String(simbolo)))
                return Nodo(op, std::move(n), Suma());
        }
        return n;
    }
    // Each operator wraps the tree so far as its left operand, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
    // Operands come from Producto, so 2 + 3 * 4 gives 14.
    TNodoPtr Suma()
    {
        TNodoPtr n = Producto();
        for (;;) {
            if (Acepta(QStringLiteral("+")))
                n = Nodo(TOp::Suma, std::move(n), Producto());
            else if (Acepta(QStringLiteral("-")))
                n = Nodo(TOp::Resta, std::move(n), Producto());
            else
                return n;
        }
    }
    TNodoPtr Producto()
    {
        TNodoPtr n = Unario();
        for (;;) {
            if (Acepta(QStringLiteral("*")))
                n = Nodo(TOp::Mult, std::move(n), Unario());
            else if (Acepta(QStringLiteral("/")))
                n = Nodo(TOp::Div, std::move(n), Unario());
            else
                return n;
        }
    }
    // The sign may follow another operator, as in 2 * -3, and may be repeated.
    TNodoPtr Unario()
    {
        if (Acepta(QStringLiteral("-")))
            return Nodo(TOp::Neg, Unario());
        return Primario();
    }
    TNodoPtr Primario()
    {
        // Blanks go first so that c is the first character of the token and the readers below
        // start right on it.
        Espacios();
        if (FPos >= FTexto.size())
            Error();
        const QChar c = FTexto.at(FPos);
        if (Acepta(QStringLiteral("("))) {
            // Parentheses restart at the loosest level, so a full expression can stand inside.
            TNodoPtr n = O();
            if (!Acepta(QStringLiteral(")")))
                Error();
            return n;
        }
        if (c == u'\'')
            return Cadena();
        if (c.isDigit() || c == u'.')
            return Numero();
        if (c.isLetter() || c == u'_')
            return NombreOFuncion();
        Error();
    }
    // FPos is on the opening quote. Two quotes in a row stand for one, so 'it''s' gives it's; a
    // single quote ends the text, and running out of input before it is an error.
    TNodoPtr Cadena()
    {
        QString texto;
        ++FPos;
        for (;;) {
            if (FPos >= FTexto.size())
                Error();
            if (FTexto.at(FPos) == u'\'') {
                if (FPos + 1 < FTexto.size() && FTexto.at(FPos + 1) == u'\'') {
                    texto += u'\'';
                    FPos += 2;
                    continue;
                }
                ++FPos;
                break;
            }
            texto += FTexto.at(FPos++);
        }
        TNodoPtr n = Nodo(TOp::Texto);
        n->Valor = texto;
        return n;
    }
    TNodoPtr Numero()
    {
        const int inicio = FPos;
        while (FPos < FTexto.size() && (FTexto.at(FPos).isDigit() || FTexto.at(FPos) == u'.'))
            ++FPos;
        bool ok = false;
        const double valor = FTexto.mid(inicio, FPos - inicio).toDouble(&ok);
        if (!ok)
            Error();
        TNodoPtr n = Nodo(TOp::Numero);
        n->Valor = valor;
        return n;
    }
    // Dots belong to the name, so a qualified name is looked up whole. Upper-casing makes names
    // and functions case-insensitive, and TValoresExpresion is asked for the upper-case form.
    TNodoPtr NombreOFuncion()
    {
        const int inicio = FPos;
        while (FPos < FTexto.size() && (FTexto.at(FPos).isLetterOrNumber() ||
                                        FTexto.at(FPos) == u'_' || FTexto.at(FPos) == u'.'))
            ++FPos;
        const QString nombre = FTexto.mid(inicio, FPos - inicio).toUpper();
        // A parenthesis, even after blanks, makes this a function call; function names do not go
        // into FNombres.
        if (Acepta(QStringLiteral("("))) {
            TNodoPtr n = Nodo(TOp::Funcion);
            n->Nombre = nombre;
            if (!Acepta(QStringLiteral(")"))) {
                do
                    n->Hijos.push_back(O());
                while (Acepta(QStringLiteral(",")));
                if (!Acepta(QStringLiteral(")")))
                    Error();
            }
            return n;
        }
        TNodoPtr n = Nodo(TOp::Nombre);
        n->Nombre = nombre;
        if (!FNombres.contains(nombre))
            FNombres.append(nombre);
        return n;
    }
};

} // namespace

QVariant TEvaluadorExpresion::TNodo::Funcion(const std::vector<QVariant>& a,
                                             const QString& expresion) const
{
    const auto argumentos = [&](size_t n) {
        if (a.size() != n)
            throw EExpresionInforme(
                QStringLiteral("Número de argumentos incorrecto en %1 (expresión \"%2\")")
                    .arg(Nombre, expresion));
    };
    if (Nombre == QLatin1String("IF")) {
        argumentos(3);
        // Both branches were evaluated before this choice, so an unknown name in the one not taken
        // still raises.
        return Verdadero(a[0]) ? a[1] : a[2];
    }
    if (Nombre == QLatin1String("STR")) {
        argumentos(1);
        return FormatoInforme::FormatearValor(a[0], QString());
    }
    if (Nombre == QLatin1String("FORMATNUMERIC")) {
        argumentos(2);
        // The expression gives the mask first and the number second, the reverse of
        // FormatearNumero.
        return FormatoInforme::FormatearNumero(a[1].toDouble(), a[0].toString());
    }
    if (Nombre == QLatin1String("UPPER")) {
        argumentos(1);
        return a[0].toString().toUpper();
    }
    if (Nombre == QLatin1String("LOWER")) {
        argumentos(1);
        return a[0].toString().toLower();
    }
    if (Nombre == QLatin1String("TRIM")) {
        argumentos(1);
        return a[0].toString().trimmed();
    }
    if (Nombre == QLatin1String("COPY")) {
        argumentos(3);
        // Positions count from 1: COPY('ABCDE', 2, 3) becomes mid(1, 3) and gives BCD. The lower
        // bound on the length matters because mid takes -1 as "up to the end".
        return a[0].toString().mid(qMax(0, a[1].toInt() - 1), qMax(0, a[2].toInt()));
    }
    if (Nombre == QLatin1String("INT")) {
        argumentos(1);
        // Cuts towards zero: -2.7 gives -2, not -3.
        return std::trunc(a[0].toDouble());
    }
    throw EExpresionInforme(
        QStringLiteral("Función desconocida %1 en la expresión \"%2\"").arg(Nombre, expresion));
}

QVariant TEvaluadorExpresion::TNodo::Evaluar(const TValoresExpresion& valores,
                                             const QString& expresion) const
{
    // Evaluates the operand at the moment of the call, so one that a case does not ask for is not
    // evaluated.
    const auto hijo = [&](int i) { return Hijos[size_t(i)]->Evaluar(valores, expresion); };
    switch (Op) {
    case TOp::Numero:
    case TOp::Texto:
        return Valor;
    case TOp::Nombre: {
        QVariant v;
        if (!valores.Valor(Nombre, v))
            throw EExpresionInforme(QStringLiteral("Nombre desconocido %1 en la expresión \"%2\"")
                                        .arg(Nombre, expresion));
        return v;
    }
    case TOp::Funcion: {
        std::vector<QVariant> args;
        for (const auto& h : Hijos)
            args.push_back(h->Evaluar(valores, expresion));
        return Funcion(args, expresion);
    }
    case TOp::Neg:
        return -hijo(0).toDouble();
    case TOp::Not:
        return !Verdadero(hijo(0));
    // Adds two numbers and otherwise joins texts. Working from the left, 1 + 2 + ' kg' adds before
    // it joins, while 'N' + 1 + 2 joins each number in turn.
    case TOp::Suma: {
        const QVariant x = hijo(0), y = hijo(1);
        if (FormatoInforme::EsNumero(x) && FormatoInforme::EsNumero(y))
            return x.toDouble() + y.toDouble();
        return FormatoInforme::FormatearValor(x, QString()) +
               FormatoInforme::FormatearValor(y, QString());
    }
    case TOp::Resta:
        return hijo(0).toDouble() - hijo(1).toDouble();
    case TOp::Mult:
        return hijo(0).toDouble() * hijo(1).toDouble();
    case TOp::Div: {
        // A division by zero gives 0 in a listing rather than stopping it.
        const double d = hijo(1).toDouble();
        // With a zero divisor the dividend is not evaluated at all.
        return d == 0 ? 0.0 : hijo(0).toDouble() / d;
    }
    case TOp::Igual:
        return Comparar(hijo(0), hijo(1)) == 0;
    case TOp::Distinto:
        return Comparar(hijo(0), hijo(1)) != 0;
    case TOp::Menor:
        return Comparar(hijo(0), hijo(1)) < 0;
    case TOp::Mayor:
        return Comparar(hijo(0), hijo(1)) > 0;
    case TOp::MenorIgual:
        return Comparar(hijo(0), hijo(1)) <= 0;
    case TOp::MayorIgual:
        return Comparar(hijo(0), hijo(1)) >= 0;
    case TOp::And:
        // When the left side is false the right one is not evaluated, so an unknown name there
        // does not raise; OR does the same when its left side is true.
        return Verdadero(hijo(0)) && Verdadero(hijo(1));
    case TOp::Or:
        return Verdadero(hijo(0)) || Verdadero(hijo(1));
    }
    return QVariant();
}

// A syntax error leaves as EExpresionInforme, so construction completes only with a parsed tree.
TEvaluadorExpresion::TEvaluadorExpresion(const QString& texto)
    : FTexto(texto)
{
    TAnalizador analizador(FTexto, FNombres);
    FRaiz = analizador.Todo();
}

// These are defined here, after TNodo, because destroying or replacing the tree needs its full
// type.
TEvaluadorExpresion::~TEvaluadorExpresion() = default;
TEvaluadorExpresion::TEvaluadorExpresion(TEvaluadorExpresion&&) noexcept = default;
TEvaluadorExpresion& TEvaluadorExpresion::operator=(TEvaluadorExpresion&&) noexcept = default;

// Leaves the tree unchanged, so one parsed expression can serve many sets of values. A moved-from
// evaluator has no tree and must not be evaluated.
QVariant TEvaluadorExpresion::Evaluar(const TValoresExpresion& valores) const
{
    return FRaiz->Evaluar(valores, FTexto);
}

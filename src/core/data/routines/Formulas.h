#pragma once
// The program's formula language (margin lines, the expression builder): a small arithmetic over
// named variables, read by its own parser (no script engine runs user text).
//
// "+" and "-" separate terms (a run of signs counts as their product, so "10--5" is 15); within a
// term the factors apply strictly from the left, "*" (or "x"), "/" (or ":") and "#" having the
// same rank. "/" by zero makes that quotient 0 and the formula goes on; "#" rounds the value so
// far to the nearest multiple of its operand, halves away from zero. A sign right after "*", "/"
// or "#" belongs to the operand. "(" ... ")" group, innermost first; an unclosed "(" or a ")"
// before any "(" that is still open makes the whole formula 0. "." and "," are both the decimal
// mark (no grouping: "1.000,50" is no number). The words "multiplicar", "dividir" and
// "redondear" read as "*-", "/-" and "#-". An operand that is no number (a word that named no
// variable) counts as 1 and is reported; an empty operand counts as 1 too. A blank formula is 0.
//
// Variables are "Name=Value" lines (CR LF or LF separated); each name is replaced in order by
// its value as plain, case-sensitive text. Values are written in the program's fixed format
// (decimal comma, no grouping, no exponent): TextoValorFormula.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// Paso × the value / Paso rounded to a whole number (halves away from zero); Valor when Paso is 0.
double RedondearMultiplo(double Paso, double Valor);

// What an evaluation met. The value stays what stored formulas have always given (a quotient by
// zero 0, unpaired parentheses 0, a word 1); whoever checks a formula asks for these.
struct TProblemasFormula
{
    bool DivisionPorCero = false;
    // A result or a step that is no finite number.
    bool Desbordamiento = false;
    bool ParentesisDesparejados = false;
    // The operands that were no numbers, each once, in order.
    QStringList NoNumeros;

    bool Hay() const { return DivisionPorCero || Desbordamiento || ParentesisDesparejados || !NoNumeros.isEmpty(); }
};

struct TResultadoFormula
{
    double Valor = 0;
    TProblemasFormula Problemas;
};

// The value of a formula after each name of Variables ("Name=Value" lines) is replaced by its
// value. NoNumeros, when given, receives the operands that were no numbers (each once, in
// order). A result that is not a finite number gives 0.
double EvaluarFormula(const QString& Expresion, const QString& Variables = {}, QStringList* NoNumeros = nullptr);
// The value and what the evaluation met.
TResultadoFormula ResultadoFormula(const QString& Expresion, const QString& Variables = {});
// The same for a text without variables (parentheses allowed).
double EvaluarExpresion(const QString& Texto, QStringList* NoNumeros = nullptr);

// A formula read once for the names of its variables, in the order a variables text would give
// them, and then evaluated for any number of sets of their values: each evaluation gives what
// EvaluarFormula gives for the same formula and the variables text of those values
// (TextoVariablesFormula), reporting the same operands that are no numbers, without reading
// the text again. A formula in which a variable's value would be read as part of a longer
// operand (a name joined to other characters or groups) is read again at each evaluation.
class TFormula
{
public:
    TFormula(const QString& Expresion, const QStringList& Nombres);
    // Valores in the order of the names (a missing value counts as 0).
    double Evaluar(const QVector<double>& Valores, QStringList* NoNumeros = nullptr) const;
    TResultadoFormula Resultado(const QVector<double>& Valores) const;

    struct TArbol;

private:
    QString m_expresion;
    QStringList m_nombres;
    std::shared_ptr<const TArbol> m_arbol;
};

// A value as the variables of a formula are written: "1234,5", "-0,25".
QString TextoValorFormula(double Valor);
// The variables text of Name=Value pairs, each line ended by CR LF.
QString TextoVariablesFormula(const QList<QPair<QString, double>>& Variables);

#pragma once
// The arithmetic of the list window's calculation rules and the texts of its totals: plain
// routines, so that the rules are checked without a window.
//
// A rule line reads trigger ":" target "->" (or ">") expression, or "Copiar" instead of the
// expression: when the trigger field is left, the target takes the expression's value (or the
// trigger's value unchanged).

#include <QString>
#include <QStringList>
#include <functional>

// Rounds Valor to a multiple of Factor, halves away from zero; a zero factor leaves the value.
double RedondearAMultiplo(double Valor, double Factor);

// Evaluates an expression without parentheses: blanks are dropped, "." and "," are the
// decimal point, "x" is "*" and ":" is "/". Terms are added or subtracted; inside a term the
// factors apply left to right: "*" multiplies, "/" divides (a division by zero gives 0), "#"
// rounds the running value to a multiple of the factor. A factor that is no number counts as 1.
double CalcularExpresionSimple(const QString& Texto);

// Replaces every variable (Name=Value lines) by its value, then evaluates the innermost
// parentheses first.
double CalcularExpresion(const QString& Texto, const QStringList& Variables = {});

struct TReglaCalculo {
    QString Disparador;
    QString Destino;
    QString Expresion; // "Copiar": the trigger's value unchanged
    bool Copiar() const { return Expresion.trimmed() == QLatin1String("Copiar"); }
};

// The rule of a line; an empty trigger when the line is no rule.
TReglaCalculo LeerReglaCalculo(const QString& Linea);

// The operands of a rule's expression that are not numbers: the field names it reads.
QStringList OperandosExpresion(const QString& Expresion);

// The value of a rule's expression with every field name replaced by ValorCampo(name).
double EvaluarRegla(const QString& Expresion,
                    const std::function<double(const QString& Campo)>& ValorCampo);

// The totals text of the list window: one "Total " + field as words + ": " line per field in
// TextoTotales and the sum as "#,##0.00" followed by seven blanks in Totales.
struct TTextosTotales {
    QString Textos;
    QString Totales;
    int Lineas = 0;
};
// Campos: names separated by ";" (up to the first empty one); Suma(name) gives a field's sum.
TTextosTotales TextosTotales(const QString& Campos,
                             const std::function<double(const QString& Campo)>& Suma);

// A from/to value checked against the type of its row's field ("ftInteger", "ftSmallInt",
// "ftDateTime", "ftFloat", "ftBCD"; a "ftDateTime" field whose name contains "Hora" holds a
// time). Mensaje has "%1" where the field's description goes; Texto is the value as it is kept
// (a date in the short date format).
struct TResultadoValidacion {
    bool Valido = true;
    QString Mensaje;
    QString Texto;
};
TResultadoValidacion ValidarValorTipo(const QString& Valor, const QString& Tipo,
                                      const QString& Campo);

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>

// Where an expression finds the values of its names (fields of the current record and the
// report's variables). Names come upper-cased.
class TValoresExpresion
{
public:
    virtual ~TValoresExpresion() = default;
    // False when the name is unknown.
    virtual bool Valor(const QString& nombre, QVariant& valor) const = 0;
};

// A report expression, compiled once: numbers (with "."), 'texts' ('' for a quote), names,
// + - * / (+ joins texts), comparisons = <> < > <= >=, AND OR NOT, parentheses and the
// functions IF(c, a, b), STR(n), FORMATNUMERIC(mask, n), UPPER(t), LOWER(t), COPY(t, from,
// count), TRIM(t), INT(n). Names and functions are case-insensitive.
class TEvaluadorExpresion
{
public:
    // Raises EExpresionInforme on a syntax error, with the expression in the message.
    explicit TEvaluadorExpresion(const QString& texto);
    ~TEvaluadorExpresion();
    TEvaluadorExpresion(TEvaluadorExpresion&&) noexcept;
    TEvaluadorExpresion& operator=(TEvaluadorExpresion&&) noexcept;

    // Raises EExpresionInforme for an unknown name or a wrong function call.
    QVariant Evaluar(const TValoresExpresion& valores) const;
    // The names the expression reads (upper-cased), so a report knows whether it needs the
    // page count before the first page.
    const QStringList& Nombres() const { return FNombres; }
    const QString& Texto() const { return FTexto; }

    struct TNodo;

private:
    QString FTexto;
    QStringList FNombres;
    std::unique_ptr<TNodo> FRaiz;
};

class EExpresionInforme : public std::runtime_error
{
public:
    explicit EExpresionInforme(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
        , Mensaje(mensaje)
    {
    }
    QString Mensaje;
};

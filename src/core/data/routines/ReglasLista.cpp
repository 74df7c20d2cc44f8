/*
 * Evaluates small arithmetic rules over named fields, splits rule lines into their parts, builds
 * the texts of a totals line and checks typed values against a field type. EvaluarRegla collects
 * the names with OperandosExpresion, asks the callback for their values and passes "Name=Value"
 * lines to CalcularExpresion. That puts the values into the text and reduces the parentheses,
 * innermost first, through CalcularExpresionSimple, which adds up the terms worked out by
 * CalcularTermino. Intermediate values travel as text, so what TextoNumeroRegla writes has to be
 * readable by LeerNumeroRegla.
 */
#include "core/data/routines/ReglasLista.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace
{

// A number in the rules' own notation ("." is the decimal point); false when it is none.
bool LeerNumeroRegla(const QString& Texto, double& Valor)
{
    if (Texto.isEmpty())
        return false;
    bool ok = false;
    Valor = QLocale::c().toDouble(Texto, &ok);
    // The finite test also turns away texts that read as infinity or as not-a-number.
    return ok && std::isfinite(Valor);
}

// A text of the rules' notation for a value ("." decimal point, no grouping).
QString TextoNumeroRegla(double Valor)
{
    // Fifteen significant digits drop the binary noise of a double: 0.1 + 0.2 is written "0.3".
    return QLocale::c().toString(Valor, 'g', 15);
}

// Applies the factors of one term left to right.
double CalcularTermino(const QString& Termino)
{
    // Holds the value so far; a null operador marks the first factor, which sets it. All operators
    // have the same rank, so "17/2#5" goes 17, 8.5, 10.
    double resultado = 0;
    QChar operador;
    QString factor;
    auto aplicar = [&]() {
        double v = 1;
        // A factor that is no number, an empty one included, counts as 1 and so leaves a product
        // or quotient unchanged.
        if (!LeerNumeroRegla(factor, v))
            v = 1;
        if (operador.isNull())
            resultado = v;
        else if (operador == '*')
            resultado *= v;
        else if (operador == '/')
            resultado = v == 0 ? 0 : resultado / v;
        else if (operador == '#')
            resultado = RedondearAMultiplo(resultado, v);
        // An overflow becomes 0 at this step, and the remaining factors go on from there.
        if (!std::isfinite(resultado))
            resultado = 0;
        factor.clear();
    };
    for (int i = 0; i < Termino.size(); ++i) {
        const QChar c = Termino.at(i);
        // A "-" opening a factor is its sign.
        if ((c == '*' || c == '/' || c == '#') && i > 0) {
            // The operator just met closes the factor before it, so the pending operador is
            // applied first and only then replaced. The last factor is applied after the loop.
            aplicar();
            operador = c;
        } else {
            factor += c;
        }
    }
    aplicar();
    return resultado;
}

} // namespace

double RedondearAMultiplo(double Valor, double Factor)
{
    // Avoids the division by zero: a multiple of 0 means no rounding. Otherwise 7.3 to multiples
    // of 0.5 is 14.6 steps, rounded to 15, giving 7.5. The value is the first parameter here, the
    // reverse of RedondearMultiplo in Formulas.h.
    if (Factor == 0)
        return Valor;
    return Factor * std::round(Valor / Factor); // std::round: halves away from zero
}

double CalcularExpresionSimple(const QString& Texto)
{
    QString t = Texto;
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'))
        .replace(QLatin1Char('x'), QLatin1Char('*'))
        .replace(QLatin1Char(':'), QLatin1Char('/'));
    // Signs written together come from replaced negative values: "--" is "+", "+-" is "-".
    while (t.contains(QLatin1String("--")) || t.contains(QLatin1String("+-")) ||
           t.contains(QLatin1String("++")) || t.contains(QLatin1String("-+")))
        t.replace(QLatin1String("--"), QLatin1String("+"))
            .replace(QLatin1String("+-"), QLatin1String("-"))
            .replace(QLatin1String("++"), QLatin1String("+"))
            .replace(QLatin1String("-+"), QLatin1String("-"));
    double total = 0;
    int signo = 1;
    QString termino;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign right after an operator stays in the term: "2*-3+4" splits into "2*-3" and "4",
        // giving -2.
        const bool trasOperador =
            i > 0 && (t.at(i - 1) == '*' || t.at(i - 1) == '/' || t.at(i - 1) == '#');
        if ((c == '+' || c == '-') && !trasOperador) {
            // A leading sign finds no term yet and only sets signo for the one that follows.
            if (!termino.isEmpty())
                total += signo * CalcularTermino(termino);
            termino.clear();
            signo = c == '-' ? -1 : 1;
        } else {
            termino += c;
        }
    }
    if (!termino.isEmpty())
        total += signo * CalcularTermino(termino);
    return std::isfinite(total) ? total : 0;
}

namespace
{
// Replaces the whole name only, so that "Precio" does not eat into "PrecioUnitario".
void ReemplazarNombre(QString& Texto, const QString& Nombre, const QString& Valor)
{
    // The name is escaped so that its punctuation is matched literally. With Unicode properties
    // accented letters count as word characters; without them the name "A" would be replaced
    // inside "Año".
    const QRegularExpression nombre(QStringLiteral("(?<![\\w])") +
                                    QRegularExpression::escape(Nombre) +
                                    QStringLiteral("(?![\\w])"),
                                    QRegularExpression::UseUnicodePropertiesOption);
    Texto.replace(nombre, Valor);
}
} // namespace

double CalcularExpresion(const QString& Texto, const QStringList& Variables)
{
    QString t = Texto;
    QList<std::pair<QString, QString>> variables;
    for (const QString& linea : Variables) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Lines without "=" or without a name are skipped. The value is everything after the first
        // "=".
        if (igual > 0)
            variables.append({linea.left(igual).trimmed(), linea.mid(igual + 1)});
    }
    // Longest names first: a shorter name never replaces part of a longer one.
    std::stable_sort(variables.begin(), variables.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [nombre, valor] : variables)
        ReemplazarNombre(t, nombre, valor);
    // The first ")" and the last "(" before it enclose a group with no other inside. "4-(3-5)"
    // becomes "4--2", then "4+2", and gives 6. Each pass removes at least one parenthesis, so the
    // loop ends.
    for (int cierre = t.indexOf(QLatin1Char(')')); t.contains(QLatin1Char('('));
         cierre = t.indexOf(QLatin1Char(')'))) {
        // No ")" is left, so the open ones that remain are dropped and their contents are worked
        // out as plain text.
        if (cierre < 0) {
            t.remove(QLatin1Char('('));
            break;
        }
        const int apertura = t.lastIndexOf(QLatin1Char('('), cierre);
        // A ")" with nothing open before it is dropped, and the search starts again.
        if (apertura < 0) {
            t.remove(cierre, 1);
            continue;
        }
        const double valor = CalcularExpresionSimple(t.mid(apertura + 1, cierre - apertura - 1));
        t.replace(apertura, cierre - apertura + 1, TextoNumeroRegla(valor));
        t.replace(QLatin1String("--"), QLatin1String("+"));
    }
    t.remove(QLatin1Char(')'));
    return CalcularExpresionSimple(t);
}

TReglaCalculo LeerReglaCalculo(const QString& Linea)
{
    TReglaCalculo regla;
    // Only the first ":" separates the trigger, so later ones stay in the expression, where they
    // divide. "A:B->C*2" gives trigger A, target B and expression "C*2".
    const int dosPuntos = Linea.indexOf(QLatin1Char(':'));
    if (dosPuntos <= 0)
        return regla;
    const QString resto = Linea.mid(dosPuntos + 1);
    int flecha = resto.indexOf(QLatin1String("->"));
    int largo = 2;
    if (flecha < 0) {
        flecha = resto.indexOf(QLatin1Char('>'));
        largo = 1;
    }
    // With no arrow, or nothing before it, the rule is returned as it was constructed, with no
    // part filled in.
    if (flecha <= 0)
        return regla;
    regla.Disparador = Linea.left(dosPuntos).trimmed();
    regla.Destino = resto.left(flecha).trimmed();
    regla.Expresion = resto.mid(flecha + largo).trimmed();
    return regla;
}

QStringList OperandosExpresion(const QString& Expresion)
{
    QString t = Expresion;
    // The decimal comma becomes a point so that "1,5" is recognised as a number and not returned
    // as a name. "(Precio+2)*Precio" gives just "Precio".
    t.replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char('(')).remove(')');
    QStringList operandos;
    static const QRegularExpression separadores(QStringLiteral("[+\\-*/#]"));
    for (const QString& parte : t.split(separadores, Qt::SkipEmptyParts)) {
        const QString operando = parte.trimmed();
        double v = 0;
        if (!operando.isEmpty() && !LeerNumeroRegla(operando, v) && !operandos.contains(operando))
            operandos << operando;
    }
    return operandos;
}

double EvaluarRegla(const QString& Expresion,
                    const std::function<double(const QString& Campo)>& ValorCampo)
{
    QStringList variables;
    // The names are distinct, so ValorCampo is called once for each, however often the expression
    // repeats it.
    for (const QString& campo : OperandosExpresion(Expresion))
        variables << campo + QLatin1Char('=') + TextoNumeroRegla(ValorCampo(campo));
    return CalcularExpresion(Expresion, variables);
}

TTextosTotales TextosTotales(const QString& Campos,
                             const std::function<double(const QString& Campo)>& Suma)
{
    TTextosTotales textos;
    QStringList etiquetas, valores;
    for (const QString& campo : Campos.split(QLatin1Char(';'))) {
        // The first blank name ends the list, names after it included: "Base;Cuota;;Otro" gives
        // two lines. An empty Campos gives none.
        if (campo.trimmed().isEmpty())
            break;
        etiquetas << QStringLiteral("Total ") + SepararPalabras(campo.trimmed()) +
                         QStringLiteral(": ");
        valores << FieldText::FormatFloat(QStringLiteral("#,##0.00"), Suma(campo.trimmed())) +
                       QString(7, QLatin1Char(' '));
    }
    // Both lists grow together, so each line of Textos matches the same line of Totales.
    textos.Textos = etiquetas.join(QLatin1Char('\n'));
    textos.Totales = valores.join(QLatin1Char('\n'));
    textos.Lineas = etiquetas.size();
    return textos;
}

TResultadoValidacion ValidarValorTipo(const QString& Valor, const QString& Tipo,
                                      const QString& Campo)
{
    TResultadoValidacion r;
    r.Texto = Valor;
    const QString numero = QStringLiteral("¡El valor de %1 es incorrecto! Repita por favor.");
    if (Tipo == QLatin1String("ftInteger") || Tipo == QLatin1String("ftSmallInt")) {
        bool ok = false;
        Valor.trimmed().toLongLong(&ok);
        r.Valido = ok;
        // The message is set for valid values too, so Valido is what tells the outcome. Its %1 is
        // not filled in here.
        r.Mensaje = numero;
    } else if (Tipo == QLatin1String("ftFloat") || Tipo == QLatin1String("ftBCD")) {
        double v = 0;
        r.Valido = FieldText::TryStrToFloat(Valor, v);
        // This type is read with FieldText, not with the rules' own number notation.
        r.Mensaje = numero;
    } else if (Tipo == QLatin1String("ftDateTime") &&
               Campo.contains(QLatin1String("Hora"), Qt::CaseInsensitive)) {
        const QString t = Valor.trimmed();
        r.Valido = QTime::fromString(t, QStringLiteral("H:m:s")).isValid() ||
                   QTime::fromString(t, QStringLiteral("H:m")).isValid();
        r.Mensaje = QStringLiteral("¡La hora de %1 es incorrecta! Repita por favor.");
    } else if (Tipo == QLatin1String("ftDateTime")) {
        QDateTime fecha;
        // The limit itself is excluded: 1 January 1890 is refused and the next day accepted. A
        // valid date is rewritten as dd/MM/yyyy, which drops any time typed with it.
        r.Valido =
            FieldText::TryStrToDateTime(Valor.trimmed(), fecha) && fecha.date() > QDate(1890, 1, 1);
        if (r.Valido)
            r.Texto = fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
        r.Mensaje = QStringLiteral("¡La fecha de %1 es incorrecta! Repita por favor.");
    }
    return r;
}

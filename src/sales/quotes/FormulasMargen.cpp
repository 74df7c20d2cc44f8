#include "sales/quotes/FormulasMargen.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"

#include <QLocale>
#include <QVector>
#include <cmath>

namespace
{

bool EsSigno(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }
bool EsOperadorFactor(QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('/') || c == QLatin1Char('#'); }

// The text as the parser reads it: no blanks, one decimal mark, one spelling per operator.
QString Normalizar(const QString& Texto)
{
    QString t;
    t.reserve(Texto.size());
    for (const QChar c : Texto) {
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('.'))
            t += QLatin1Char(',');
        else if (c == QLatin1Char('x'))
            t += QLatin1Char('*');
        else if (c == QLatin1Char(':'))
            t += QLatin1Char('/');
        else
            t += c;
    }
    static const std::pair<QLatin1String, QLatin1String> kPalabras[] = {
        {QLatin1String("multiplicar"), QLatin1String("*-")},
        {QLatin1String("dividir"), QLatin1String("/-")},
        {QLatin1String("redondear"), QLatin1String("#-")}};
    for (const auto& [palabra, operador] : kPalabras)
        if (t.contains(palabra))
            t.replace(palabra, operador);
    return t;
}

// An operand in the fixed format: digits with at most one decimal comma (the common case read
// here directly), or what the program's number reading accepts (an exponent).
bool LeerOperando(const QString& Texto, double& Valor)
{
    // Up to 15 digits the whole digits are an exact integer, and one division by an exact power
    // of ten rounds as the library's reading does.
    static const double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digitos = 0;
    int cifras = 0, decimales = 0;
    bool coma = false;
    for (const QChar c : Texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && cifras < 15) {
            digitos = digitos * 10 + (c.unicode() - '0');
            ++cifras;
            decimales += coma ? 1 : 0;
        } else if (c == QLatin1Char(',') && !coma) {
            coma = true;
        } else {
            return rutinas::LeerNumero(Texto, Valor);
        }
    }
    if (cifras == 0)
        return false;
    Valor = static_cast<double>(digitos) / kPotencias[decimales];
    return true;
}

// Pairs every ")" with its "(". False when a "(" stays open, or when a ")" that closes nothing
// stands before a "(": the grouping cannot be resolved. Any other ")" that closes nothing is
// an ordinary character of its operand.
bool EmparejarParentesis(const QString& t, QVector<bool>& Cierra)
{
    Cierra.fill(false, t.size());
    QVector<int> abiertos;
    bool cierreSuelto = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('(')) {
            if (cierreSuelto)
                return false;
            abiertos.append(i);
        } else if (t.at(i) == QLatin1Char(')')) {
            if (abiertos.isEmpty())
                cierreSuelto = true;
            else {
                abiertos.removeLast();
                Cierra[i] = true;
            }
        }
    }
    return abiertos.isEmpty();
}

class TLectorFormula
{
public:
    TLectorFormula(const QString& Texto, const QVector<bool>& Cierra, QStringList* NoNumeros)
        : t(Texto), cierra(Cierra), noNumeros(NoNumeros)
    {
    }

    // Terms up to the end of the text or the ")" that closes the group being read.
    double Suma()
    {
        double total = 0;
        do {
            const double signo = Signos();
            total += signo * Termino();
        } while (p < t.size() && EsSigno(t.at(p)));
        return total;
    }

private:
    // A run of "+" and "-" as one sign.
    double Signos()
    {
        double signo = 1;
        for (; p < t.size() && EsSigno(t.at(p)); ++p)
            if (t.at(p) == QLatin1Char('-'))
                signo = -signo;
        return signo;
    }

    double Termino()
    {
        double valor = Operando();
        while (p < t.size() && EsOperadorFactor(t.at(p))) {
            const QChar operador = t.at(p++);
            const double signo = Signos();
            const double operando = signo * Operando();
            if (operador == QLatin1Char('*'))
                valor *= operando;
            else if (operador == QLatin1Char('/'))
                valor = NumeroValidoODefecto(valor / operando, 0);
            else
                valor = RedondearMultiplo(operando, valor);
        }
        return valor;
    }

    // Characters and groups up to the next operator. A group alone is its value; text around a
    // group is read with the group's value written in, as a number.
    double Operando()
    {
        QString texto;
        int grupos = 0, caracteres = 0;
        double valorGrupo = 0;
        while (p < t.size()) {
            const QChar c = t.at(p);
            if (EsSigno(c) || EsOperadorFactor(c) || cierra[p])
                break;
            if (c == QLatin1Char('(')) {
                ++p;
                valorGrupo = Suma();
                ++p; // its ")": the grouping was checked before reading
                texto += TextoValorFormula(valorGrupo);
                ++grupos;
                continue;
            }
            texto += c;
            ++caracteres;
            ++p;
        }
        if (grupos == 1 && caracteres == 0)
            return valorGrupo;
        if (texto.isEmpty())
            return 1;
        double valor = 0;
        if (LeerOperando(texto, valor))
            return valor;
        if (noNumeros && !noNumeros->contains(texto))
            noNumeros->append(texto);
        return 1;
    }

    const QString& t;
    const QVector<bool>& cierra;
    QStringList* noNumeros;
    int p = 0;
};

} // namespace

double RedondearMultiplo(double Paso, double Valor)
{
    return Paso == 0 ? Valor : Paso * RedondearEntero(Valor / Paso);
}

double EvaluarExpresionPlana(const QString& Texto, QStringList* NoNumeros)
{
    const QString t = Normalizar(Texto);
    if (t.isEmpty())
        return 0;
    QVector<bool> cierra;
    if (!EmparejarParentesis(t, cierra))
        return 0;
    return NumeroValidoODefecto(TLectorFormula(t, cierra, NoNumeros).Suma(), 0);
}

double EvaluarExpresion(const QString& Expresion, const QString& Variables, QStringList* NoNumeros)
{
    QString texto = Expresion;
    const QStringList lineas = QString(Variables).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0)
            texto.replace(linea.left(igual), linea.mid(igual + 1));
    }
    return EvaluarExpresionPlana(texto, NoNumeros);
}

QString TextoValorFormula(double Valor)
{
    if (!std::isfinite(Valor))
        return QStringLiteral("0");
    return QLocale::c()
        .toString(Valor == 0 ? 0.0 : Valor, 'f', QLocale::FloatingPointShortest)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TextoVariablesFormula(const QList<QPair<QString, double>>& Variables)
{
    QString texto;
    for (const auto& [nombre, valor] : Variables)
        texto += nombre + QLatin1Char('=') + TextoValorFormula(valor) + QStringLiteral("\r\n");
    return texto;
}

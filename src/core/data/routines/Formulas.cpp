#include "core/data/routines/Formulas.h"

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

// The first character that stands for a variable in a formula read for its names: a private
// use character, which no value text holds and no operator reads.
constexpr char16_t kPrimerMarcador = 0xE000;
constexpr char16_t kUltimoMarcador = 0xF8FF;

bool EsMarcador(QChar c) { return c.unicode() >= kPrimerMarcador && c.unicode() <= kUltimoMarcador; }

// What a variable's value is as the formula reads its text (TextoValorFormula read back).
double ValorVariable(double Valor) { return std::isfinite(Valor) && Valor != 0 ? Valor : 0; }

} // namespace

// The formula as the reader left it: sums of terms, each term its first operand and the factors
// applied to it from the left. Groups are sums of their own, referred to by their index.
struct TFormula::TArbol
{
    struct TPieza
    {
        QString Texto;
        int Grupo = -1;
    };
    struct TOperando
    {
        enum class TTipo : quint8 { Numero, Variable, Grupo, Piezas };
        TTipo Tipo = TTipo::Numero;
        double Valor = 1;
        int Indice = -1;
        // A Numero read from a text that was no number: reported when evaluated.
        QString NoNumero;
        // Characters and groups read as one number once the groups' values are written in.
        QVector<TPieza> Piezas;
    };
    struct TFactor
    {
        QChar Operador;
        double Signo = 1;
        TOperando Operando;
    };
    struct TTermino
    {
        double Signo = 1;
        TOperando Primero;
        QVector<TFactor> Factores;
    };
    struct TSuma
    {
        QVector<TTermino> Terminos;
    };

    QVector<TSuma> Sumas;
    // A blank formula, or one whose grouping cannot be resolved, is 0.
    bool Cero = false;
    bool Desparejados = false;
    // False when a variable's mark stands within a longer operand.
    bool PorVariables = true;
    int Variables = 0;

    double Evaluar(const QVector<double>& Valores, TProblemasFormula* P) const
    {
        if (Desparejados && P)
            P->ParentesisDesparejados = true;
        if (Cero || Sumas.isEmpty())
            return 0;
        const double v = Suma(int(Sumas.size()) - 1, Valores, P);
        if (!std::isfinite(v) && P)
            P->Desbordamiento = true;
        return NumeroValidoODefecto(v, 0);
    }

private:
    double Suma(int Indice, const QVector<double>& Valores, TProblemasFormula* P) const
    {
        double total = 0;
        for (const TTermino& t : Sumas.at(Indice).Terminos) {
            double signo = t.Signo;
            double valor = Operando(t.Primero, Valores, P);
            // A negative value that begins a term is read as its sign, which applies to the
            // whole term.
            if (t.Primero.Tipo == TOperando::TTipo::Variable && valor < 0) {
                signo = -signo;
                valor = -valor;
            }
            for (const TFactor& f : t.Factores) {
                const double operando = f.Signo * Operando(f.Operando, Valores, P);
                if (f.Operador == QLatin1Char('*'))
                    valor *= operando;
                else if (f.Operador == QLatin1Char('/'))
                    valor = Cociente(valor, operando, P);
                else
                    valor = RedondearMultiplo(operando, valor);
            }
            total += signo * valor;
        }
        return total;
    }

    double Operando(const TOperando& o, const QVector<double>& Valores, TProblemasFormula* P) const
    {
        switch (o.Tipo) {
        case TOperando::TTipo::Variable:
            return ValorVariable(Valores.value(o.Indice));
        case TOperando::TTipo::Grupo:
            return Suma(o.Indice, Valores, P);
        case TOperando::TTipo::Piezas: {
            QString texto;
            for (const TPieza& p : o.Piezas)
                texto += p.Grupo < 0 ? p.Texto : TextoValorFormula(Suma(p.Grupo, Valores, P));
            double valor = 0;
            if (LeerOperando(texto, valor))
                return valor;
            Anotar(texto, P);
            return 1;
        }
        case TOperando::TTipo::Numero:
            break;
        }
        if (!o.NoNumero.isEmpty())
            Anotar(o.NoNumero, P);
        return o.Valor;
    }

    static void Anotar(const QString& Texto, TProblemasFormula* P)
    {
        if (P && !P->NoNumeros.contains(Texto))
            P->NoNumeros.append(Texto);
    }

    // A quotient by zero is 0 (stored formulas rely on it) and reported.
    static double Cociente(double Dividendo, double Divisor, TProblemasFormula* P)
    {
        const double q = Dividendo / Divisor;
        if (P && Divisor == 0)
            P->DivisionPorCero = true;
        else if (P && !std::isfinite(q) && std::isfinite(Dividendo))
            P->Desbordamiento = true;
        return NumeroValidoODefecto(q, 0);
    }
};

namespace
{

using TArbolFormula = TFormula::TArbol;

// Reads a normalised formula into its tree. With Variables, each of the first Variables marks
// stands for a variable where it is an operand of its own.
class TLectorFormula
{
public:
    TLectorFormula(const QString& Texto, const QVector<bool>& Cierra, TArbolFormula& Arbol)
        : t(Texto), cierra(Cierra), arbol(Arbol)
    {
    }

    // Terms up to the end of the text or the ")" that closes the group being read; the index
    // of the sum in the tree.
    int Suma()
    {
        TArbolFormula::TSuma suma;
        do {
            TArbolFormula::TTermino termino;
            termino.Signo = Signos();
            termino.Primero = Operando();
            Factores(termino);
            suma.Terminos << termino;
        } while (p < t.size() && EsSigno(t.at(p)));
        arbol.Sumas << suma;
        return int(arbol.Sumas.size()) - 1;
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

    void Factores(TArbolFormula::TTermino& Termino)
    {
        while (p < t.size() && EsOperadorFactor(t.at(p))) {
            TArbolFormula::TFactor f;
            f.Operador = t.at(p++);
            f.Signo = Signos();
            f.Operando = Operando();
            Termino.Factores << f;
        }
    }

    // Characters and groups up to the next operator. A group alone is its value; text around a
    // group is read with the group's value written in, as a number.
    TArbolFormula::TOperando Operando()
    {
        TArbolFormula::TOperando o;
        QString texto;
        int grupos = 0, caracteres = 0;
        while (p < t.size()) {
            const QChar c = t.at(p);
            if (EsSigno(c) || EsOperadorFactor(c) || cierra[p])
                break;
            if (c == QLatin1Char('(')) {
                ++p;
                if (!texto.isEmpty())
                    o.Piezas << TArbolFormula::TPieza{texto, -1};
                texto.clear();
                o.Piezas << TArbolFormula::TPieza{QString(), Suma()};
                ++p; // its ")": the grouping was checked before reading
                ++grupos;
                continue;
            }
            texto += c;
            ++caracteres;
            ++p;
        }
        if (grupos == 1 && caracteres == 0) {
            o.Tipo = TArbolFormula::TOperando::TTipo::Grupo;
            o.Indice = o.Piezas.first().Grupo;
            o.Piezas.clear();
            return o;
        }
        if (grupos > 0) {
            if (!texto.isEmpty())
                o.Piezas << TArbolFormula::TPieza{texto, -1};
            o.Tipo = TArbolFormula::TOperando::TTipo::Piezas;
            for (const TArbolFormula::TPieza& pieza : o.Piezas)
                MarcasSueltas(pieza.Texto);
            return o;
        }
        if (texto.isEmpty())
            return o;
        if (texto.size() == 1 && Marca(texto.at(0)) >= 0) {
            o.Tipo = TArbolFormula::TOperando::TTipo::Variable;
            o.Indice = Marca(texto.at(0));
            return o;
        }
        MarcasSueltas(texto);
        if (!LeerOperando(texto, o.Valor)) {
            o.Valor = 1;
            o.NoNumero = texto;
        }
        return o;
    }

    // The variable a character marks; -1 when it marks none.
    int Marca(QChar c) const
    {
        const int i = c.unicode() - kPrimerMarcador;
        return i >= 0 && i < arbol.Variables ? i : -1;
    }

    // A mark within a longer operand: its value's text would be read as part of it.
    void MarcasSueltas(const QString& Texto)
    {
        for (const QChar c : Texto)
            if (Marca(c) >= 0)
                arbol.PorVariables = false;
    }

    const QString& t;
    const QVector<bool>& cierra;
    TArbolFormula& arbol;
    int p = 0;
};

// The tree of a text as the parser reads it (variables already marked).
std::shared_ptr<TArbolFormula> LeerArbol(const QString& Texto, int Variables)
{
    auto arbol = std::make_shared<TArbolFormula>();
    arbol->Variables = Variables;
    const QString t = Normalizar(Texto);
    QVector<bool> cierra;
    arbol->Desparejados = !t.isEmpty() && !EmparejarParentesis(t, cierra);
    arbol->Cero = t.isEmpty() || arbol->Desparejados;
    if (!arbol->Cero)
        TLectorFormula(t, cierra, *arbol).Suma();
    return arbol;
}

// Whether the variables' names can be marked in the formula for any value: a name must hold
// nothing of a value's text (digits, a decimal comma, a minus sign), which could make a name
// that follows it, nor what the variables text splits a line by; a mark must not be in the
// formula already.
bool SePuedenMarcar(const QString& Expresion, const QStringList& Nombres)
{
    if (Nombres.size() > kUltimoMarcador - kPrimerMarcador + 1)
        return false;
    for (const QChar c : Expresion)
        if (EsMarcador(c))
            return false;
    for (const QString& n : Nombres)
        for (const QChar c : n)
            if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('=') ||
                c == QLatin1Char('\r') || c == QLatin1Char('\n') || EsMarcador(c))
                return false;
    return true;
}

} // namespace



double RedondearMultiplo(double Paso, double Valor)
{
    return Paso == 0 ? Valor : Paso * RedondearEntero(Valor / Paso);
}

namespace
{

// The text with the names of the pairs replaced by their values, in the order of the lines.
QString TextoConValores(const QString& Expresion, const QString& Variables)
{
    QString texto = Expresion;
    const QStringList lineas = QString(Variables).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0)
            texto.replace(linea.left(igual), linea.mid(igual + 1));
    }
    return texto;
}

// The value, the operands that were no numbers handed to the caller's list.
template <class TEvaluar>
double ValorConNoNumeros(const TEvaluar& Evaluar, QStringList* NoNumeros)
{
    TProblemasFormula p;
    const double v = Evaluar(&p);
    if (NoNumeros)
        for (const QString& n : p.NoNumeros)
            if (!NoNumeros->contains(n))
                NoNumeros->append(n);
    return v;
}

} // namespace

double EvaluarExpresion(const QString& Texto, QStringList* NoNumeros)
{
    const auto arbol = LeerArbol(Texto, 0);
    return ValorConNoNumeros([&](TProblemasFormula* p) { return arbol->Evaluar({}, p); }, NoNumeros);
}

double EvaluarFormula(const QString& Expresion, const QString& Variables, QStringList* NoNumeros)
{
    return EvaluarExpresion(TextoConValores(Expresion, Variables), NoNumeros);
}

TResultadoFormula ResultadoFormula(const QString& Expresion, const QString& Variables)
{
    TResultadoFormula r;
    r.Valor = LeerArbol(TextoConValores(Expresion, Variables), 0)->Evaluar({}, &r.Problemas);
    return r;
}

TFormula::TFormula(const QString& Expresion, const QStringList& Nombres)
    : m_expresion(Expresion)
    , m_nombres(Nombres)
{
    if (!SePuedenMarcar(Expresion, Nombres))
        return;
    // Each name is replaced in order, as EvaluarFormula replaces it by its value's text.
    QString texto = Expresion;
    for (int i = 0; i < Nombres.size(); ++i)
        if (!Nombres.at(i).isEmpty())
            texto.replace(Nombres.at(i), QString(QChar(char16_t(kPrimerMarcador + i))));
    auto arbol = LeerArbol(texto, int(Nombres.size()));
    if (arbol->PorVariables)
        m_arbol = std::move(arbol);
}

TResultadoFormula TFormula::Resultado(const QVector<double>& Valores) const
{
    if (!m_arbol) {
        QList<QPair<QString, double>> variables;
        for (int i = 0; i < m_nombres.size(); ++i)
            variables.append({m_nombres.at(i), Valores.value(i)});
        return ResultadoFormula(m_expresion, TextoVariablesFormula(variables));
    }
    TResultadoFormula r;
    r.Valor = m_arbol->Evaluar(Valores, &r.Problemas);
    return r;
}

double TFormula::Evaluar(const QVector<double>& Valores, QStringList* NoNumeros) const
{
    if (!m_arbol)
        return ValorConNoNumeros([&](TProblemasFormula* p) {
            TResultadoFormula r = Resultado(Valores);
            *p = std::move(r.Problemas);
            return r.Valor;
        }, NoNumeros);
    return ValorConNoNumeros([&](TProblemasFormula* p) { return m_arbol->Evaluar(Valores, p); }, NoNumeros);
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

// The formula language of margin lines: its table of cases, the worked example with variables,
// the decided readings (signs in pairs, words that are no variable, zero divisors, the fixed
// number format of variables), 1,000 generated formulas against exact rational values, and a
// formula read once against its text with the same values.
#include "core/data/routines/Formulas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <cstring>

namespace
{
struct Caso
{
    const char* formula;
    double valor;
};
} // namespace

TEST(FormulasMargen, TablaDelLenguaje)
{
    const Caso casos[] = {
        {"2+3*4", 14},        {"10-4/2", 8},    {"-5*2", -10},        {"5*-2", -10},
        {"8:2x3", 12},        {"1,5+1.5", 3},   {"1.000,50", 1},      {"12,34#0,1", 12.3},
        {"25#10", 30},        {"-25#10", -30},  {"7#0", 7},           {"5/0", 0},
        {"(2+3)*(4-1)", 15},  {"10-(2-5)", 13}, {"(2+3", 0},          {"2+3)*(4", 0},
        {"Descuento*5", 5},   {"5/0+3", 3},     {"10--5", 15},        {"10+-5", 5},
        {"10-+5", 5},         {"2.5#1", 3},     {"-2,5#1", -3},       {"60#7", 63},
        {"3multiplicar2", -6}, {"9dividir3", -3}, {"((2))*((3+1))", 8}, {"  ", 0},
        {"1200 x 0,05 # 7", 63}, {"0/0+1", 1},  {"2*(0-3)", -6},      {"1-(0-3)*2", 7},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(EvaluarFormula(QString::fromUtf8(c.formula)), c.valor, 1e-12) << c.formula;
}

TEST(FormulasMargen, EjemploConVariables)
{
    const QString variables = TextoVariablesFormula({{"VARIABLE", 34}, {"Subtotal", 1234}});
    EXPECT_EQ(variables, "VARIABLE=34\r\nSubtotal=1234\r\n");
    EXPECT_NEAR(EvaluarFormula("(Subtotal - VARIABLE) x 0,05 # 7", variables), 63, 1e-12);
    EXPECT_NEAR(EvaluarFormula("Subtotal*5/100+VARIABLE", variables), 95.7, 1e-12);
}

TEST(FormulasMargen, VariableNegativaResta)
{
    const QString variables = TextoVariablesFormula({{"VARIABLE", -5}});
    EXPECT_DOUBLE_EQ(EvaluarFormula("10-VARIABLE", variables), 15);
    EXPECT_DOUBLE_EQ(EvaluarFormula("10*VARIABLE", variables), -50);
    EXPECT_DOUBLE_EQ(EvaluarFormula("10+VARIABLE", variables), 5);
}

TEST(FormulasMargen, PalabrasQueNoSonNumerosCuentanUnoYSeDicen)
{
    QStringList noNumeros;
    EXPECT_DOUBLE_EQ(EvaluarFormula("Descuento*5+Descuento", "VARIABLE=2\r\n", &noNumeros), 6);
    EXPECT_EQ(noNumeros, QStringList{"Descuento"});
    noNumeros.clear();
    EXPECT_DOUBLE_EQ(EvaluarFormula("VARIABLE*5", "VARIABLE=2\r\n", &noNumeros), 10);
    EXPECT_TRUE(noNumeros.isEmpty());
}

TEST(FormulasMargen, ValoresEnFormatoFijo)
{
    struct Valor
    {
        double valor;
        const char* texto;
    };
    for (const Valor& v : {Valor{1234.5, "1234,5"}, Valor{-0.25, "-0,25"}, Valor{1e-7, "0,0000001"},
                           Valor{123456789012.0, "123456789012"}, Valor{0, "0"}}) {
        EXPECT_EQ(TextoValorFormula(v.valor), QString::fromLatin1(v.texto));
        EXPECT_DOUBLE_EQ(EvaluarFormula("X*1", "X=" + TextoValorFormula(v.valor)), v.valor) << v.texto;
    }
    // Grouping is no part of the format: such a value counts as 1.
    EXPECT_DOUBLE_EQ(EvaluarFormula("X", "X=1.234,5"), 1);
}

TEST(FormulasMargen, MilFormulasContraFracciones)
{
    QFile archivo(QStringLiteral(TARVELO_SOURCE_DIR "/tests/sales/quotes/data/formulas.tsv"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream entrada(&archivo);
    int leidas = 0;
    while (!entrada.atEnd()) {
        const QStringList partes = entrada.readLine().split(QLatin1Char('\t'));
        ASSERT_EQ(partes.size(), 2);
        const double esperado = partes[1].toDouble();
        QStringList noNumeros;
        const double valor = EvaluarFormula(partes[0], {}, &noNumeros);
        EXPECT_NEAR(valor, esperado, 1e-9 * std::max(1.0, std::fabs(esperado))) << qPrintable(partes[0]);
        EXPECT_TRUE(noNumeros.isEmpty()) << qPrintable(partes[0]);
        ++leidas;
    }
    EXPECT_EQ(leidas, 1000);
}

// A formula read once gives, for every set of values, what the text with those values gives:
// the same bits and the same operands reported. The formulas hold the variables in every
// place of the language (alone, starting a term that a negative value turns round, after each
// operator, in groups, joined to other characters, inside longer names) and the table's own
// formulas; the values the fixed format writes with their own difficulties.
TEST(FormulasMargen, LeidaUnaVezComoElTexto)
{
    const QStringList nombres = {"VARIABLE", "Subtotal", "VAR", "Precio.Neto"};
    const char* const formulas[] = {
        "(Subtotal - VARIABLE) x 0,05 # 7", "Subtotal*5/100+VARIABLE", "VARIABLE", "-VARIABLE", "--VARIABLE*3",
        "VARIABLE#7", "VARIABLE/0+Subtotal", "Subtotal/VARIABLE", "10-VARIABLE*Subtotal#0,5", "3*-VARIABLE",
        "VARIABLE#Subtotal", "(VARIABLE)", "((VARIABLE))*(Subtotal-VAR)", "2VARIABLE", "VARIABLE(2)",
        "(2)VARIABLE", "VARIABLES*2", "VARIABLE,5", "Descuento*VARIABLE+Descuento", "VARmultiplicarVAR",
        "Precio.Neto*2", "Precio,Neto", "VARIABLEVARIABLE", "VAR IABLE+1", "(2+3)(4)*VAR", "", "(VARIABLE",
        "VARIABLE)*(2", "x", "Subtotal dividir VAR", "1.000,50*VAR", "VAR/VAR/0#0",
    };
    const double valores[][4] = {
        {34, 1234, 2, 10},         {-5, 0.1 + 0.2, -0.0, 1e300},   {0, -7.5, 5e-324, -1e-7},
        {123456789012345.67, -2.5, 3, 0.30000000000000004}, {std::nan(""), INFINITY, -INFINITY, 1},
        {-25, 10, -0.5, 1.5},
    };
    for (const char* f : formulas) {
        const TFormula formula(QString::fromUtf8(f), nombres);
        for (const auto& v : valores) {
            QList<QPair<QString, double>> variables;
            for (int i = 0; i < nombres.size(); ++i)
                variables.append({nombres[i], v[i]});
            QStringList noNumerosTexto, noNumerosArbol;
            const double texto =
                EvaluarFormula(QString::fromUtf8(f), TextoVariablesFormula(variables), &noNumerosTexto);
            const double arbol = formula.Evaluar({v[0], v[1], v[2], v[3]}, &noNumerosArbol);
            EXPECT_EQ(std::memcmp(&texto, &arbol, sizeof texto), 0)
                << f << " con " << v[0] << ", " << v[1] << ": " << texto << " / " << arbol;
            EXPECT_EQ(noNumerosTexto, noNumerosArbol) << f;
        }
    }
    // The language's table read once without variables.
    EXPECT_DOUBLE_EQ(TFormula("(2+3)*(4-1)", {}).Evaluar({}), 15);
    EXPECT_DOUBLE_EQ(TFormula("3multiplicar2", {}).Evaluar({}), -6);
    // Names a value's text could complete are read with the text at each evaluation.
    const TFormula cifras("A1*2", {"A", "A1"});
    EXPECT_DOUBLE_EQ(cifras.Evaluar({3, 5}), EvaluarFormula("A1*2", "A=3\r\nA1=5\r\n"));
}

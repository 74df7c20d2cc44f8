// The formula language of margin lines: its table of cases, the worked example with variables,
// the decided readings (signs in pairs, words that are no variable, zero divisors, the fixed
// number format of variables) and 1,000 generated formulas against exact rational values.
#include "sales/quotes/FormulasMargen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cmath>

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
        EXPECT_NEAR(EvaluarExpresion(QString::fromUtf8(c.formula)), c.valor, 1e-12) << c.formula;
}

TEST(FormulasMargen, EjemploConVariables)
{
    const QString variables = TextoVariablesFormula({{"VARIABLE", 34}, {"Subtotal", 1234}});
    EXPECT_EQ(variables, "VARIABLE=34\r\nSubtotal=1234\r\n");
    EXPECT_NEAR(EvaluarExpresion("(Subtotal - VARIABLE) x 0,05 # 7", variables), 63, 1e-12);
    EXPECT_NEAR(EvaluarExpresion("Subtotal*5/100+VARIABLE", variables), 95.7, 1e-12);
}

TEST(FormulasMargen, VariableNegativaResta)
{
    const QString variables = TextoVariablesFormula({{"VARIABLE", -5}});
    EXPECT_DOUBLE_EQ(EvaluarExpresion("10-VARIABLE", variables), 15);
    EXPECT_DOUBLE_EQ(EvaluarExpresion("10*VARIABLE", variables), -50);
    EXPECT_DOUBLE_EQ(EvaluarExpresion("10+VARIABLE", variables), 5);
}

TEST(FormulasMargen, PalabrasQueNoSonNumerosCuentanUnoYSeDicen)
{
    QStringList noNumeros;
    EXPECT_DOUBLE_EQ(EvaluarExpresion("Descuento*5+Descuento", "VARIABLE=2\r\n", &noNumeros), 6);
    EXPECT_EQ(noNumeros, QStringList{"Descuento"});
    noNumeros.clear();
    EXPECT_DOUBLE_EQ(EvaluarExpresion("VARIABLE*5", "VARIABLE=2\r\n", &noNumeros), 10);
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
        EXPECT_DOUBLE_EQ(EvaluarExpresion("X*1", "X=" + TextoValorFormula(v.valor)), v.valor) << v.texto;
    }
    // Grouping is no part of the format: such a value counts as 1.
    EXPECT_DOUBLE_EQ(EvaluarExpresion("X", "X=1.234,5"), 1);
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
        const double valor = EvaluarExpresion(partes[0], {}, &noNumeros);
        EXPECT_NEAR(valor, esperado, 1e-9 * std::max(1.0, std::fabs(esperado))) << qPrintable(partes[0]);
        EXPECT_TRUE(noNumeros.isEmpty()) << qPrintable(partes[0]);
        ++leidas;
    }
    EXPECT_EQ(leidas, 1000);
}

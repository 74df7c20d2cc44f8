/*
 * Checks an exact amount type that counts in whole millionths within 64 bits, so sums do not pick
 * up the error of binary floats. Most tests are tables of cases run by a loop, with the case's
 * name or input added to the failure message. Amounts are written as Spanish text, with a comma
 * for decimals and points for thousands, and go in through the reader that the tests themselves
 * check. The rule behind nearly all the expected values is that a half rounds away from zero, for
 * both signs. Results that do not fit and divisions by zero must throw instead of giving a wrong
 * amount.
 */
#include "core/data/routines/Importe.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace
{

// Short way to write an exact amount in a case. It throws on text that is not a valid amount, so a
// mistyped case fails instead of counting as zero.
TImporte I(const char* texto)
{
    return TImporte::DeTexto(QString::fromUtf8(texto));
}

// The calculation is kept as a function so that it runs inside the loop, next to its name, and not
// while the table is being built.
struct TCasoCalculo {
    const char* nombre;
    std::function<TImporte()> calculo;
    const char* esperado; // as Texto(2) writes it
};

TEST(TImporte, ArithmeticAndRoundingToCurrencyDecimals)
{
    const TCasoCalculo casos[] = {
        {"0,1 + 0,2", [] { return I("0,1") + I("0,2"); }, "0,30"},
        {"1,005 to cents", [] { return I("1,005").Redondeado(2); }, "1,01"},
        {"-1,005 to cents", [] { return I("-1,005").Redondeado(2); }, "-1,01"},
        {"-2,5 to units", [] { return I("-2,5").Redondeado(0); }, "-3,00"},
        {"2,5 to units", [] { return I("2,5").Redondeado(0); }, "3,00"},
        {"10.000 x 0,01", [] { return TImporte(10000) * I("0,01"); }, "100,00"},
        // The line is rounded to cents, then its discount, as each step of a document is.
        {"3 x 1,235 less 10 %",
         [] {
             // 3 x 1,235 is 3,705, rounded to 3,71; its 10 % is 0,371, rounded to 0,37; the
             // difference is 3,34. Rounding just once at the end would give 3,3345 and so 3,33,
             // which is why the order of the steps matters.
             const TImporte bruto = (TImporte(3) * I("1,235")).Redondeado(2);
             return bruto - bruto.Porcentaje(TImporte(10)).Redondeado(2);
         },
         "3,34"},
        {"unit price keeps six decimals", [] { return I("0,123456") * TImporte(1000); }, "123,46"},
        {"quotient rounded at the sixth decimal", [] { return TImporte(2) / TImporte(3) * TImporte(3); }, "2,00"},
        {"float read through its shortest text", [] { return TImporte::DeDouble(1.005).Redondeado(2); }, "1,01"},
        {"float sum", [] { return TImporte::DeDouble(0.1 + 0.2); }, "0,30"},
    };
    // The comparison is made on the text with two decimals, so it hides smaller differences: 2 / 3
    // is 0,666667 and three times that is 2,000001, shown as "2,00".
    for (const auto& c : casos)
        EXPECT_EQ(c.calculo().Texto(2), QString::fromUtf8(c.esperado)) << c.nombre;
    // These compare the amounts themselves, down to the last millionth. The float 0.1 + 0.2 is
    // slightly over 0.3, and the excess must vanish on conversion.
    EXPECT_EQ(I("0,1") + I("0,2"), I("0,3"));
    EXPECT_EQ(TImporte::DeDouble(0.1 + 0.2), I("0,3"));
    EXPECT_EQ(TImporte(2) / TImporte(3), I("0,666667"));
}

TEST(TImporte, ProductsQuotientsAndRoundingsAlikeWhetherOrNotTheyFitIn64Bits)
{
    struct TCaso {
        const char* nombre;
        std::function<TImporte()> calculo;
        const char* esperado;
    };
    // The intermediate result may need more than 64 bits although the final one fits. For the
    // quotient, 20.000.000.000.001 millionths times a million is about 2 x 10^19, past 2^64 (about
    // 1,84 x 10^19); divided by 500.000 it comes back to 40.000.000.000.002 millionths.
    const TCaso casos[] = {
        {"half a millionth rounds up", [] { return I("0,000001") * I("0,5"); }, "0,000001"},
        {"and away from zero", [] { return I("-0,000001") * I("0,5"); }, "-0,000001"},
        {"just under half rounds down", [] { return I("0,000001") * I("0,499999"); }, "0"},
        // 40.000.000,000001 x 0,5 in millionths is past 2^64 before it is scaled back: a half.
        {"a product past 64 bits", [] { return I("40000000,000001") * I("0,5"); }, "20000000,000001"},
        {"negative", [] { return I("-40000000,000001") * I("0,5"); }, "-20000000,000001"},
        {"a quotient past 64 bits", [] { return I("20000000,000001") / I("0,5"); }, "40000000,000002"},
        {"a percentage past 64 bits", [] { return I("90000000000").Porcentaje(TImporte(150)); }, "135000000000"},
        {"a large amount to cents", [] { return I("9000000000000,005").Redondeado(2); }, "9000000000000,01"},
        {"to units", [] { return I("-9000000000000,5").Redondeado(0); }, "-9000000000001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.calculo(), I(c.esperado)) << c.nombre;
}

// Every part but the last is the rounded quotient, and the last is whatever is left. So 100 in
// three gives 33,33 twice and 33,34, while 2 in three gives 0,67 twice and a smaller last part of
// 0,66.
TEST(TImporte, SplitGivesTheRemainderToTheLastPart)
{
    struct TCaso {
        const char* total;
        int partes;
        QStringList esperadas;
    };
    const TCaso casos[] = {
        {"100", 3, {"33,33", "33,33", "33,34"}},
        {"-100", 3, {"-33,33", "-33,33", "-33,34"}},
        {"2", 3, {"0,67", "0,67", "0,66"}},
        {"10", 1, {"10,00"}},
    };
    for (const auto& c : casos) {
        const QList<TImporte> partes = I(c.total).Repartir(c.partes, 2);
        QStringList textos;
        TImporte suma;
        for (const TImporte& p : partes) {
            textos << p.Texto(2);
            suma += p;
        }
        EXPECT_EQ(textos, c.esperadas) << c.total;
        // The parts must add up to the total exactly, with no cent lost or made up.
        EXPECT_EQ(suma, I(c.total)) << c.total;
    }
    EXPECT_THROW(I("1").Repartir(0, 2), std::domain_error);
}

// The expected shares follow the rounded running total. For 1 over three equal weights the totals
// are 0,33, 0,67 and 1,00, so the shares are 0,33, 0,34 and 0,33; the odd cent falls where the
// running total rounds up, not on the last share.
TEST(TImporte, ProportionalSharesAddUpToTheRoundedWhole)
{
    struct TCaso {
        const char* total;
        QStringList pesos;
        const char* base;
        QStringList esperadas;
    };
    // Weights that cancel out leave a base of zero, and the shares must then be zero rather than a
    // division error.
    const TCaso casos[] = {
        {"1", {"1", "1", "1"}, "3", {"0,33", "0,34", "0,33"}},
        {"-1", {"1", "1", "1"}, "3", {"-0,33", "-0,34", "-0,33"}},
        {"108,9", {"100"}, "100", {"108,90"}},
        {"100", {"50", "-50"}, "0", {"0,00", "0,00"}},
        // Part of the whole: the shares make the rounded share of their sum (2/3 of 1).
        {"1", {"1", "1"}, "3", {"0,33", "0,34"}},
    };
    for (const auto& c : casos) {
        QList<TImporte> pesos;
        for (const QString& p : c.pesos)
            pesos << TImporte::DeTexto(p);
        QStringList textos;
        for (const TImporte& p : I(c.total).RepartirProporcional(pesos, I(c.base), 2))
            textos << p.Texto(2);
        EXPECT_EQ(textos, c.esperadas) << c.total << " / " << c.base;
    }
}

TEST(TImporte, SpanishTexts)
{
    struct TCaso {
        const char* texto;
        bool valido;
        const char* leido; // Texto() of what was read
    };
    // A point is accepted only as a thousands separator before three digits: "1.234" is 1234, but
    // "1.5" and "12.34" are refused instead of being taken for decimals. The seventh decimal is
    // rounded, so 0,0000005 becomes a millionth and 0,0000004 becomes zero. A number too large for
    // the type is refused like any bad text.
    const TCaso casos[] = {
        {"1.234,56", true, "1234,56"},   {"-1.234.567,5", true, "-1234567,5"},
        {" 12 ", true, "12"},             {"+0,10", true, "0,1"},
        {",5", true, "0,5"},              {"7,", true, "7"},
        {"0,0000005", true, "0,000001"},  {"-0,0000005", true, "-0,000001"},
        {"0,0000004", true, "0"},         {"1.234", true, "1234"},
        {"12.34", false, ""},             {"1,2,3", false, ""},
        {"1.5", false, ""},               {"", false, ""},
        {"-", false, ""},                 {"1e3", false, ""},
        {"abc", false, ""},               {"99999999999999999999", false, ""},
    };
    for (const auto& c : casos) {
        TImporte i;
        ASSERT_EQ(TImporte::Leer(QString::fromUtf8(c.texto), i), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_EQ(i.Texto(), QString::fromUtf8(c.leido)) << c.texto;
        }
    }
    EXPECT_EQ(I("1234567,891").Texto(2, true), "1.234.567,89");
    // Rounding comes before the thousands are grouped: -999,995 goes up to -1.000,00 and gains a
    // separator it did not have.
    EXPECT_EQ(I("-999,995").Texto(2, true), "-1.000,00");
    EXPECT_EQ(I("0,5").Texto(0), "1");
    EXPECT_EQ(TImporte().Texto(2), "0,00");
    // Leer reports bad text by returning false, while DeTexto, used by I, throws.
    EXPECT_THROW(I("12.34"), std::invalid_argument);
}

TEST(TImporte, DatabaseValuesAndFloats)
{
    struct TCaso {
        QVariant valor;
        const char* esperado;
    };
    // A null value counts as zero. Texts are read here in SQL form, with a decimal point and
    // possibly an exponent, unlike the Spanish texts above: "1234.5600" is 1234,56.
    const TCaso casos[] = {
        {QVariant(), "0"},
        {QVariant(1.005), "1,005"},
        {QVariant(0.1 + 0.2), "0,3"},
        {QVariant(1e-05), "0,00001"},
        {QVariant(-123456.789012), "-123456,789012"},
        {QVariant(qlonglong(42)), "42"},
        {QVariant(QStringLiteral("1234.5600")), "1234,56"},
        {QVariant(QStringLiteral("-2.5E-1")), "-0,25"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TImporte::DeVariant(c.valor).Texto(), QString::fromUtf8(c.esperado))
            << c.valor.toString().toStdString();
    // The float written for an amount is the one nearest to it, so it reads back unchanged.
    for (const char* t : {"1,005", "0,3", "1234567,123456", "-0,01", "33,34"})
        EXPECT_EQ(TImporte::DeDouble(I(t).ADouble()), I(t)) << t;
    EXPECT_THROW(TImporte::DeVariant(QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(TImporte::DeDouble(1e300), std::overflow_error);
}

// The conversions to and from float agree with reading and writing the decimal text, the
// rule they implement without building texts: for edge values and for a spread of floats.
TEST(TImporte, FloatConversionsAgreeWithTheirDecimalText)
{
    // Edge values: both zeros, the half millionth where rounding turns, a value just under it, and
    // amounts far too small to count.
    std::vector<double> valores = {0.0, -0.0, 5e-7, 4.9999999e-7, -5e-7, 1e-6, 0.1 + 0.2, 1.005,
                                   2.675, 123456789.1234565, -9.999995, 9e12, 1e-30, 0.5e-6};
    // The seed is fixed so that a failing value comes up again on the next run with the same
    // library.
    std::mt19937_64 azar(20261215);
    std::uniform_real_distribution<double> mantisa(-1.0, 1.0);
    // Exponents stop at 12 because the type holds up to about 9,22 x 10^12 units; larger floats
    // would throw instead of being compared.
    std::uniform_int_distribution<int> exponente(-9, 12);
    for (int i = 0; i < 20000; ++i)
        valores.push_back(std::ldexp(mantisa(azar), 0) * std::pow(10.0, exponente(azar)));
    // Amounts of up to six decimals, as columns mostly hold them, up to and past 2^31 units,
    // and the floats on either side of each.
    std::uniform_int_distribution<long long> millonesimas(-3000000000000000LL, 3000000000000000LL);
    std::uniform_int_distribution<int> decimales(0, 6);
    for (int i = 0; i < 20000; ++i) {
        const long long paso = std::llround(std::pow(10.0, 6 - decimales(azar)));
        // Dividing and multiplying by the step drops the decimals beyond the chosen number: with
        // two decimals the step is 10.000, and 1.234.567 millionths become 1.230.000, that is
        // 1,23. Even rounds are first divided by a million, which keeps them within 3.000 units,
        // so small amounts are covered as well as large ones.
        const long long n = millonesimas(azar) / (i % 2 ? 1 : 1000000) / paso * paso;
        // The count stays under 2^53, so it converts to a float without loss and the division
        // gives the float nearest to the amount.
        const double v = double(n) / 1e6;
        valores.insert(valores.end(), {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300)});
    }
    for (const double v : {2147483647.999999, 2147483648.0, -2147483647.999999, 2147483648.000001, 0.0000005,
                           -0.0000015, 1234.5678905, 0.000001, -0.000001})
        valores.push_back(v);
    for (const double v : valores) {
        TImporte porTexto;
        ASSERT_TRUE(TImporte::LeerTextoSQL(QString::number(v, 'g', QLocale::FloatingPointShortest),
                                           porTexto));
        const TImporte i = TImporte::DeDouble(v);
        ASSERT_EQ(i, porTexto) << v;
        ASSERT_EQ(i.ADouble(), i.Texto().replace(',', '.').toDouble()) << v;
    }
}

TEST(TImporte, OutOfRangeAndDivisionByZeroAreErrors)
{
    // The largest amount the type can hold, so that adding a single unit is already too much.
    const TImporte grande = TImporte::DeMillonesimas(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(grande + TImporte(1), std::overflow_error);
    EXPECT_THROW(grande * TImporte(2), std::overflow_error);
    EXPECT_THROW(TImporte(1) / TImporte(), std::domain_error);
    EXPECT_LT(I("-0,01"), TImporte());
    EXPECT_EQ(I("-3,5").Abs(), I("3,5"));
}

} // namespace

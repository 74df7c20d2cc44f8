#include "MemoryDataSet.h"
#include "platform/db/dataset/FieldTextInto.h"
#include "platform/db/dataset/NotacionFija.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

// Display formats of numbers: fields, grids and reports share this one routine.
TEST(FormatFloat, DisplayFormatsInTheSpanishConvention)
{
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        // Digits, grouping, rounding.
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0", 999, "999"},
        {"0.###", 3.14159, "3,142"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
        {"#.##", 0.5, ",5"},
        {"", 2.5, "2,5"},
        // Signs and sections.
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"0.00;(0.00)", -5, "(5,00)"},
        {"0.00", -0.001, "0,00"},
        {"0.00;(0.00)", -0.001, "0,00"}, // rounds to zero: no negative form
        {"0.00;;", -5, "-5,00"},         // empty sections take the first one
        {"0.00;-0.00;", 0, "0,00"},
        {"0.00;-0.00;cero", 0, "cero"},
        {"0.00;-0.00;'cero'", 0.001, "cero"}, // the zero form follows the first section's rounding
        // Zeros left blank.
        {"#,###.##", 0, ""},
        {"#,##0.00;-#,##0.00;##", 0, ""},
        {"0.000;-0.000;''", 0, ""},
        {"#,##0.00;-#,##0.00;##", -3, "-3,00"},
        // Literal text, quoted or not.
        {"#,##0.00 €", 12.5, "12,50 €"},
        {"0 '€'", 12.4, "12 €"},
        {"'Total: '#,##0.00", 1234.5, "Total: 1.234,50"},
        {"0 \"kg\"", 3, "3 kg"},
        {"0 reg.", 55, "55 reg."}, // marks after the text are text
        {"0.00 kg.", 1.5, "1,50 kg."},
        {"0 'a;b';(0)", -2, "(2)"}, // a quoted ";" separates nothing
        {"0 'a;b';(0)", 2, "2 a;b"},
        {"#,##0.00;(#,##0.00);'Cero'", 0, "Cero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldText::FormatFloat(QString::fromUtf8(c.format), c.value),
                  QString::fromUtf8(c.text))
            << c.format << " " << c.value;
}

// Exact halves round away from zero, as Qt writes them ("%.2f" in C would give 15,62), and
// every other value to its nearest: the digits are Qt's own 'f' formatting of the value.
TEST(FormatFloat, RoundsLikeQtFixedNotation)
{
    const struct {
        double value;
        const char* text;
    } halves[] = {{15.625, "15,63"}, {0.125, "0,13"}, {-0.125, "-0,13"}, {2.675, "2,67"},
                  {999.995, "1.000,00"}, {9999999.995, "9.999.999,99"}, {0.005, "0,01"},
                  {99.5, "99,50"}, {1e15, "1.000.000.000.000.000,00"}};
    for (const auto& c : halves)
        EXPECT_EQ(FieldText::FormatFloat(QStringLiteral("#,##0.00"), c.value), QString::fromUtf8(c.text))
            << c.value;
    // The doubles next to a half round to their nearest side, whatever the integers' shortcut
    // makes of their product.
    for (const double half : {15.625, 0.125, 2.5, 0.0625, 1234567.5, 7.0000005, 99999999999.5}) {
        for (const double v : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e300)}) {
            for (int decimales = 0; decimales <= 6; ++decimales) {
                char texto[64];
                const int n = FieldText::FixedNotation(-v, decimales, texto);
                EXPECT_EQ(QByteArray(texto, n), QByteArray::number(-v, 'f', decimales)) << v << " " << decimales;
            }
        }
    }
    // Halves at 0 to 6 decimals that no double holds, and the doubles on both sides of them:
    // their product on the decimals' scale may fall on a half its rounding error decides.
    std::mt19937_64 azar(20261220);
    for (int i = 0; i < 20000; ++i) {
        const int decimales = i % 7;
        const double half = double(2 * (azar() % 10000000000) + 1) / (2 * std::pow(10.0, decimales));
        for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
            char texto[64];
            const int n = FieldText::FixedNotation(v, decimales, texto);
            ASSERT_EQ(QByteArray(texto, n), QByteArray::number(v, 'f', decimales)) << v << " " << decimales;
        }
    }
    // Up to the 15 decimals written through integers, small values whose digits are mostly
    // decimals and larger ones whose product leaves them to the C++ library.
    for (int decimales = 7; decimales <= 15; ++decimales) {
        for (const double v : {0.001234, 0.5, 3.14159265358979, 12.0625, 987.654321, 1234567.890123}) {
            char texto[64];
            const int n = FieldText::FixedNotation(v, decimales, texto);
            EXPECT_EQ(QByteArray(texto, n), QByteArray::number(v, 'f', decimales)) << v << " " << decimales;
        }
    }
    EXPECT_EQ(FieldText::FormatFloat(QStringLiteral("0"), 2.5), QStringLiteral("3"));
    EXPECT_EQ(FieldText::FormatFloat(QStringLiteral("0"), 9.5), QStringLiteral("10"));
    for (int decimales = 0; decimales <= 4; ++decimales) {
        const QString formato = decimales == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimales, u'0');
        for (int i = -20000; i <= 20000; ++i)
            for (const double v : {i * 0.625, i * 1.5125, i / 1024.0, i * 0.001, i * 7.77e5}) {
                QString qt = QString::number(std::fabs(v), 'f', decimales).replace(u'.', u',');
                const bool cero = std::all_of(qt.begin(), qt.end(), [](QChar c) { return c == u'0' || c == u','; });
                if (v < 0 && !cero)
                    qt.prepend(u'-');
                ASSERT_EQ(FieldText::FormatFloat(formato, v), qt) << formato.toStdString() << " " << v;
            }
    }
}

// A report writes each column's values one after another into one text: every text written
// there is the one made new, whatever was there before (longer, shorter, held by a copy), and a
// copy taken before keeps its characters.
TEST(FormatFloat, TextsWrittenIntoAKeptTextEqualNewOnes)
{
    const char* formatos[] = {"", "#,##0.00", "0.###", "0.00;(0.00);'Cero'", "#,###.##", "0 reg.", "#,##0.00 €"};
    const double valores[] = {0.0, -0.0, 1234567.891, -1234.5, 0.001, 2.5, 1e20, -1.5e-6, 123456789012345.0,
                              0.1 + 0.2, 15.625, -0.125, 37.8125, 1e-5, std::nan(""), -INFINITY};
    QString texto;
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const char* f : formatos) {
            const QString formato = QString::fromUtf8(f);
            for (const double v : valores) {
                const QString antes = texto;
                const QString copiaAntes(antes.constData(), antes.size());
                FieldText::FormatFloatInto(formato, v, texto);
                ASSERT_EQ(texto, FieldText::FormatFloat(formato, v)) << f << " " << v;
                EXPECT_EQ(antes, copiaAntes) << "a copy keeps its text";
                if (formato.isEmpty()) {
                    FieldText::FloatToStrInto(v, texto);
                    ASSERT_EQ(texto, FieldText::FloatToStr(v)) << v;
                }
            }
        }
        for (const qint64 n : {qint64(0), qint64(7), qint64(-42), qint64(1234567890123), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max()}) {
            FieldText::IntToStrInto(n, texto);
            ASSERT_EQ(texto, FieldText::IntToStr(n)) << n;
        }
    }
    // Nothing else holding it, a shorter text goes into the same storage.
    FieldText::FormatFloatInto(QStringLiteral("#,##0.00"), 1234567.891, texto);
    const QChar* sitio = texto.constData();
    FieldText::FormatFloatInto(QStringLiteral("#,##0.00"), 12.5, texto);
    EXPECT_EQ(texto, QStringLiteral("12,50"));
    EXPECT_EQ(texto.constData(), sitio);
    EXPECT_EQ(texto.utf16()[texto.size()], 0) << "ends in a zero as any text";
    FieldText::IntToStrInto(-7, texto);
    EXPECT_EQ(texto, QStringLiteral("-7"));
    EXPECT_EQ(texto.constData(), sitio);
    EXPECT_EQ(texto.utf16()[texto.size()], 0);
}

TEST(FormatFloat, FieldsShowTheirValuesThroughTheDisplayFormat)
{
    TMemoryDataSet ds;
    TMemoryDataSet::Standard(ds, 0);
    ds.source = {{1, "A", 0.0}, {2, "B", -1234.5}, {3, "C", QVariant()}};
    ds.Open();
    TField* importe = ds.FieldByName("IMPORTE");
    importe->DisplayFormat = "#,##0.00;(#,##0.00);##";
    EXPECT_EQ(importe->DisplayText(), "");
    ds.Next();
    EXPECT_EQ(importe->DisplayText(), "(1.234,50)");
    ds.Next();
    EXPECT_EQ(importe->DisplayText(), "") << "a null shows nothing, not the zero form";
    EXPECT_EQ(importe->TextOf(7.0), "7,00");
}

TEST(Field, IntegerAndDecimalKinds)
{
    const struct {
        TFieldType type;
        bool integer, decimal;
    } cases[] = {
        {ftSmallint, true, false},  {ftInteger, true, false},  {ftWord, true, false},
        {ftAutoInc, true, false},   {ftLargeint, true, false}, {ftFloat, false, true},
        {ftCurrency, false, true},  {ftBCD, false, true},      {ftFMTBcd, false, true},
        {ftString, false, false},   {ftMemo, false, false},    {ftBoolean, false, false},
        {ftDateTime, false, false},
    };
    for (const auto& c : cases) {
        TMemoryDataSet ds;
        ds.columns = {{"X", c.type, c.type == ftString ? 10 : 0}};
        ds.Open();
        const TField* f = ds.FieldByName("X");
        EXPECT_EQ(f->IsInteger(), c.integer) << c.type;
        EXPECT_EQ(f->IsDecimal(), c.decimal) << c.type;
        EXPECT_EQ(f->IsNumeric(), c.integer || c.decimal) << c.type;
    }
}

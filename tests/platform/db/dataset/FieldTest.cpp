/*
 * Checks how field values become text and back, first in the free conversion functions and then
 * through fields of a dataset. The number tests compare the conversions with Qt's own output over
 * fixed, swept and pseudo-random values, aimed at the places where a fast conversion could round
 * differently. The field tests build a one-column dataset for each case, append a record, set the
 * field in one type and read it in others. Failed conversions must raise an error whose whole
 * message is compared.
 */
#include "MemoryDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

TEST(FieldText, FloatToStrFollowsTheGeneralFormatWithDecimalComma)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 but reads
    // "0,3". The exponent has neither plus sign nor padding zeros, and 0.00001 is still written
    // without one.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1,5"},
        {0.1, "0,1"},
        {100, "100"},
        {-2.25, "-2,25"},
        {1234567.125, "1234567,125"},
        {1e20, "1E20"},
        {1.5e-6, "1,5E-6"},
        {0.00001, "0,00001"},
        {0, "0"},
        {0.1 + 0.2, "0,3"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FieldText::FloatToStr(value).toStdString(), text) << value;
}

// A whole number's text is Qt's own, at both ends of the range and at every length.
TEST(FieldText, IntToStrWritesQtsDigits)
{
    // The lowest 64-bit value is listed by itself because its positive counterpart does not fit
    // the type, which makes it the special case for code that negates first.
    std::vector<qint64> values = {0, 1, -1, 9, 10, 99, 100, -100, std::numeric_limits<qint64>::max(),
                                  std::numeric_limits<qint64>::min(), std::numeric_limits<int>::min()};
    // Powers of ten are where the length changes: p = 100 tries 99, 100, 101, -100 and -99. The
    // limit of a tenth of the maximum keeps the last p *= 10 from overflowing.
    for (qint64 p = 1; p < std::numeric_limits<qint64>::max() / 10; p *= 10)
        for (const qint64 v : {p - 1, p, p + 1, -p, -(p - 1)})
            values.push_back(v);
    for (const qint64 v : values)
        EXPECT_EQ(FieldText::IntToStr(v), QString::number(v)) << v;
}

namespace
{
// Qt's general format of 15 significant digits with the decimal comma: what FloatToStr writes.
QString QtGeneral(double v)
{
    // Comparable with FloatToStr only where Qt uses no exponent: Qt would write 0.00001 as
    // "1e-05", which differs in more than the comma. The tests below keep their values within that
    // range.
    QString s = QString::number(v, 'g', 15);
    return s.replace(u'.', u',');
}
} // namespace

// Every value without an exponent gets Qt's own 15 significant digits, exact ties at the 16th
// digit and values that lose digits to the 15 included.
TEST(FieldText, FloatToStrWritesQtsDigits)
{
    for (const double v : {0.001, 1e14 - 1, 99999999999999.5, 1.0000000000000005, 0.30000000000000004,
                           1125899906842624.0 / 1e3, 2.675, 1e-3 * 1.5, 123456789.123456789})
        EXPECT_EQ(FieldText::FloatToStr(v), QtGeneral(v)) << v;
    // The smallest magnitude other than zero is 1/1024, about 0.00098, and the largest about
    // 2.3e10, so no value here gets an exponent.
    for (int i = -30000; i <= 30000; ++i)
        for (const double v : {i * 0.625, i * 1.5125, i * 0.2625, i / 1024.0, i * 0.001, i * 7.77e5, i * 1.1e-3,
                               i / 3.0, i * 12345.678901})
            if (v != 0) {
                // ASSERT ends the test at the first mismatch; a systematic error would otherwise
                // print up to half a million failures.
                ASSERT_EQ(FieldText::FloatToStr(v), QtGeneral(v)) << v;
            }
}

// Values of 16 and 17 shortest digits over every magnitude without an exponent, and exact
// ties at the 16th digit (an integer of 13 digits and eighths): a value of 17 shortest digits
// is rounded without the check for such a tie, which it cannot hold; a short decimal (N /
// 10^k) is written from its integer.
TEST(FieldText, FloatToStrOfLongDigitsWritesQtsDigits)
{
    // The fixed seed gives the same sequence on each run, so a failing value can be reproduced.
    std::mt19937_64 azar(20261219);
    for (int i = 0; i < 1000000; ++i) {
        // The exponent runs from -3 to 13. The remainder is turned into a double before 3 is
        // subtracted, since an unsigned 0 - 3 would wrap to a huge number.
        const double magnitud = std::pow(10.0, double(azar() % 17) - 3);
        // Dropping 11 of the 64 bits leaves 53, as many as a double holds; scaled by 2^-53 they
        // give a fraction from 0 up to 1, and the factor a number from 1 to 10.
        const double v = magnitud * (1.0 + double(azar() >> 11) * 0x1p-53 * 9.0);
        ASSERT_EQ(FieldText::FloatToStr(i % 2 ? v : -v), QtGeneral(i % 2 ? v : -v)) << v;
    }
    for (int i = 0; i < 100000; ++i) {
        // The odd eighths are ,125, ,375, ,625 and ,875. After 13 integer digits their final 5 is
        // the 16th digit, as in 1000000000000,125, and the sum is exact in a double, so the tie is
        // real.
        const double v = double(1000000000000 + azar() % 8999999999999) + double(1 + 2 * (i % 4)) / 8;
        ASSERT_EQ(FieldText::FloatToStr(v), QtGeneral(v)) << v;
    }
    // Short decimals of every length and scale, the integers' road: N / 10^k, N up to 16 digits.
    for (int i = 0; i < 1000000; ++i) {
        // The bound grows from 2 to 2^53, so every n converts to a double without loss. Small
        // bounds give short numbers, large ones up to 16 digits.
        const std::uint64_t n = azar() % (std::uint64_t(1) << (1 + i % 53));
        // The cycles of 53 lengths, 19 scales and 3 signs share no factor, so all 3021
        // combinations come up many times in the million rounds.
        const double v = double(n) / std::pow(10.0, double(i % 19)) * (i % 3 == 0 ? -1 : 1);
        if (std::fabs(v) >= 1e-3 && std::fabs(v) < 1e15) { // Qt writes the others with an exponent
            ASSERT_EQ(FieldText::FloatToStr(v), QtGeneral(v)) << v;
        }
    }
}

// Decimal ties at the 16th digit that no double holds (an amount such as i * 0.2625 lands by
// them) and the doubles on both sides of them: on the 15-digit scale their product often falls
// on a half that only its rounding error decides, and an exact tie is left to the exact
// conversions.
TEST(FieldText, FloatToStrNextToTiesWritesQtsDigits)
{
    std::mt19937_64 azar(20261220);
    for (int i = 0; i < 30000; ++i) {
        // Fifteen random digits followed by a 5: rounding to 15 digits has to decide exactly on
        // that last digit.
        const std::uint64_t n = (100000000000000 + azar() % 900000000000000) * 10 + 5;
        // Dividing by 10^3 to 10^18 puts the values between about 0.001 and 1e13, inside the range
        // written without an exponent.
        const double tie = double(n) / std::pow(10.0, double(3 + i % 16));
        for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)})
            ASSERT_EQ(FieldText::FloatToStr(i % 2 ? v : -v), QtGeneral(i % 2 ? v : -v)) << v;
    }
}

TEST(FieldText, DateTimeNumbersCountDaysFromTheEmptyDate)
{
    EXPECT_EQ(FieldText::EmptyDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and noon adds half a day. In the other
    // direction, the ,25 of 45000.25 is six in the morning.
    EXPECT_DOUBLE_EQ(FieldText::DateTimeToFloat(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_EQ(FieldText::FloatToDateTime(45000.25), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
}

namespace
{

// One row of the table below: set writes the field in one type and check reads the same field
// back, usually in several.
struct Conversion {
    const char* name;
    TFieldType type;
    std::function<void(TField*)> set;
    std::function<void(TField*)> check;
};

} // namespace

TEST(Field, ConversionsBetweenTypes)
{
    const QDateTime xmas(QDate(2023, 12, 25), QTime(10, 30));
    const Conversion cases[] = {
        {"float from Spanish text", ftFloat, [](TField* f) { f->SetAsString("1,25"); },
         [](TField* f) {
             EXPECT_DOUBLE_EQ(f->AsFloat(), 1.25);
             EXPECT_EQ(f->AsString(), "1,25");
             EXPECT_EQ(f->AsInteger(), 1);
         }},
        {"float from dotted text", ftFloat, [](TField* f) { f->SetAsString("2.5"); },
         [](TField* f) {
             EXPECT_DOUBLE_EQ(f->AsFloat(), 2.5);
             EXPECT_EQ(f->AsInteger(), 2); // rounds half to even, as the library did
         }},
        {"empty text clears a number", ftFloat, [](TField* f) { f->SetAsString(""); },
         [](TField* f) {
             // Empty text is not an error for a number: the field becomes null, and a null still
             // reads as 0 and as empty text.
             EXPECT_TRUE(f->IsNull());
             EXPECT_EQ(f->AsFloat(), 0);
             EXPECT_EQ(f->AsString(), "");
         }},
        {"integer from text", ftInteger, [](TField* f) { f->SetAsString(" 42 "); },
         [](TField* f) {
             EXPECT_EQ(f->AsInteger(), 42);
             EXPECT_EQ(f->AsString(), "42");
             EXPECT_DOUBLE_EQ(f->AsFloat(), 42);
         }},
        {"integer from float rounds", ftInteger, [](TField* f) { f->SetAsFloat(2.6); },
         [](TField* f) { EXPECT_EQ(f->AsInteger(), 3); }},
        {"text from float", ftString, [](TField* f) { f->SetAsFloat(1.5); },
         [](TField* f) {
             EXPECT_EQ(f->AsString(), "1,5");
             EXPECT_DOUBLE_EQ(f->AsFloat(), 1.5);
         }},
        {"text from integer", ftString, [](TField* f) { f->SetAsInteger(7); },
         [](TField* f) { EXPECT_EQ(f->AsInteger(), 7); }},
        {"text from boolean", ftString, [](TField* f) { f->SetAsBoolean(true); },
         [](TField* f) {
             // A text field stores a boolean as "T", whereas a boolean field shows "True"; both
             // read back as true.
             EXPECT_EQ(f->AsString(), "T");
             EXPECT_TRUE(f->AsBoolean());
         }},
        {"date-time from text", ftDateTime,
         [](TField* f) { f->SetAsString("25/12/2023 10:30:00"); },
         [xmas](TField* f) {
             EXPECT_EQ(f->AsDateTime(), xmas);
             EXPECT_EQ(f->AsString(), "25/12/2023 10:30:00");
         }},
        {"date-time at midnight shows the date", ftDateTime,
         [](TField* f) { f->SetAsString("2023-12-25"); },
         [](TField* f) { EXPECT_EQ(f->AsString(), "25/12/2023"); }},
        {"date drops the time", ftDate, [xmas](TField* f) { f->SetAsDateTime(xmas); },
         [](TField* f) {
             EXPECT_EQ(f->AsDateTime(), QDateTime(QDate(2023, 12, 25), QTime(0, 0)));
         }},
        {"time sits on the empty date", ftTime, [](TField* f) { f->SetAsString("10:30:15"); },
         [](TField* f) {
             EXPECT_EQ(f->AsString(), "10:30:15");
             // A time has no day of its own, so it takes day zero and its numeric value is just
             // the fraction of a day.
             EXPECT_EQ(f->AsDateTime().date(), QDate(1899, 12, 30));
         }},
        {"null date reads as the empty date", ftDateTime, [](TField* f) { f->Clear(); },
         [](TField* f) {
             EXPECT_EQ(f->AsDateTime(), FieldText::EmptyDate());
             EXPECT_EQ(f->AsString(), "");
             EXPECT_FALSE(f->AsBoolean());
         }},
        {"boolean from text", ftBoolean, [](TField* f) { f->SetAsString("true"); },
         [](TField* f) {
             EXPECT_TRUE(f->AsBoolean());
             EXPECT_EQ(f->AsString(), "True");
         }},
        {"amount of a float is what was typed", ftFloat, [](TField* f) { f->SetAsFloat(1.005); },
         [](TField* f) {
             // The double nearest to 1.005 lies slightly below it, and rounding that to two
             // decimals would give 1,00. The amount must take the decimal 1,005 instead, which
             // rounds to 1,01.
             EXPECT_EQ(f->AsCurrency(), TImporte::DeTexto("1,005"));
             EXPECT_EQ(f->AsCurrency().Redondeado(2), TImporte::DeTexto("1,01"));
         }},
        {"amount written reads back exact", ftCurrency,
         [](TField* f) { f->SetAsCurrency(TImporte::DeTexto("0,1") + TImporte::DeTexto("0,2")); },
         [](TField* f) {
             // Decimal amounts add without binary error, so equality can be exact here, while the
             // float reading is compared with a tolerance.
             EXPECT_EQ(f->AsCurrency(), TImporte::DeTexto("0,3"));
             EXPECT_DOUBLE_EQ(f->AsFloat(), 0.3);
         }},
        {"amount of a decimal text is exact", ftString,
         [](TField* f) { f->SetAsString("12345678.123456"); },
         [](TField* f) { EXPECT_EQ(f->AsCurrency(), TImporte::DeMillonesimas(12345678123456)); }},
        {"null amount is zero", ftBCD, [](TField* f) { f->Clear(); },
         [](TField* f) { EXPECT_TRUE(f->AsCurrency().EsCero()); }},
        {"variant goes through the field's type", ftInteger,
         [](TField* f) { f->SetValue(QVariant(QString("12"))); },
         [](TField* f) { EXPECT_EQ(f->Value().typeId(), QMetaType::Int); }},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryDataSet ds;
        ds.columns = {{"F", c.type, 20}};
        ds.Open();
        // The field is written in the new record and read back before any post, so the checks see
        // the field's own conversion and not a stored copy.
        ds.Append();
        c.set(ds.FieldByName("F"));
        c.check(ds.FieldByName("F"));
    }
}

TEST(Field, ConversionErrorsNameTheValueAndTheField)
{
    // Each text is nearly valid or plainly wrong for its type: a second decimal comma, or a day
    // that February lacks. The message must quote the text as given.
    const std::tuple<TFieldType, const char*, const char*> cases[] = {
        {ftInteger, "abc", "'abc' no es un valor entero válido (campo F)"},
        {ftFloat, "1,2,3", "'1,2,3' no es un valor de coma flotante válido (campo F)"},
        {ftDateTime, "31/02/2023", "'31/02/2023' no es una fecha y hora válida (campo F)"},
        {ftBoolean, "quizá", "'quizá' no es un valor lógico válido (campo F)"},
    };
    for (const auto& [type, text, message] : cases) {
        TMemoryDataSet ds;
        ds.columns = {{"F", type, 0}};
        ds.Open();
        ds.Append();
        try {
            ds.FieldByName("F")->SetAsString(text);
            // Reached only if the conversion accepted the text, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message().toStdString(), message);
        }
    }
}

TEST(Field, PropertiesHaveTheLibraryDefaults)
{
    TMemoryDataSet ds;
    ds.columns = {{"NOMBRE", ftString, 30}, {"N", ftInteger, 0}};
    ds.Open();
    TField* f = ds.FieldByName("NOMBRE");
    EXPECT_EQ(f->DisplayLabel(), "NOMBRE");
    // With no width set, a text column is as wide as its size, and its label is its name; the
    // setters further down replace both.
    EXPECT_EQ(f->DisplayWidth(), 30);
    EXPECT_TRUE(f->Visible);
    EXPECT_FALSE(f->ReadOnly);
    EXPECT_EQ(f->FieldKind(), fkData);
    EXPECT_EQ(f->Size(), 30);
    f->SetDisplayLabel("Nombre");
    f->SetDisplayWidth(12);
    EXPECT_EQ(f->DisplayLabel(), "Nombre");
    EXPECT_EQ(f->DisplayWidth(), 12);
    EXPECT_TRUE(ds.FieldByName("N")->IsNumeric());
}

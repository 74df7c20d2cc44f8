/*
 * Covers the date routines: taking dates apart, month arithmetic, reading typed and EDI dates,
 * formatting, and validity checks. Reading and formatting are tested without a fixture, while the
 * tests that could raise a message run on the RutinasConMensajes fixture, whose sink records what
 * is shown. Failed readings give 30/12/1899, which stands for the empty date here, so a caller has
 * to compare with it instead of testing for an invalid QDate.
 */
#include "RutinasTestSupport.h"
#include "core/data/routines/RutinasComunes.h"

namespace
{

TEST(RutinasFechaTest, Parts)
{
    const QDate d(2024, 3, 5);
    EXPECT_EQ(AnioFecha(d), 2024);
    EXPECT_EQ(MesFecha(d), 3);
    EXPECT_EQ(DiaFecha(d), 5);
    EXPECT_EQ(AnioDosCifras(d), "24");
    EXPECT_EQ(AnioFechaTexto(d), "2024");
    EXPECT_EQ(MesDosCifras(d), "03");
    EXPECT_EQ(MesDosCifras(QDate(2024, 11, 1)), "11");
    EXPECT_EQ(HoraDosCifras(QTime(7, 30)), "07");
    EXPECT_EQ(SoloHora(QDateTime(d, QTime(13, 14, 15))), QTime(13, 14, 15));
}

TEST(RutinasFechaTest, AnioCuatroCifras)
{
    // Two-digit years turn at 50: 49 becomes 2049 and 50 becomes 1950. From 100 on, the year is
    // taken as written.
    const int casos[][2] = {{0, 2000},  {49, 2049}, {50, 1950},
                            {99, 1999}, {100, 100}, {2024, 2024}};
    for (const auto& c : casos)
        EXPECT_EQ(AnioCuatroCifras(c[0]), c[1]) << c[0];
}

TEST(RutinasFechaTest, MonthArithmetic)
{
    // The day is cut to the length of the target month, so 31 January plus one month is 29
    // February in a leap year. The next case shows that a month end does not stick: 28 February
    // 2023 plus twelve months stays on the 28th.
    EXPECT_EQ(SumarMeses(1, QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(SumarMeses(12, QDate(2023, 2, 28)), QDate(2024, 2, 28));
    EXPECT_EQ(SumarMeses(-1, QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(SumarMeses(-13, QDate(2024, 1, 15)), QDate(2022, 12, 15));
    EXPECT_EQ(PrimerDiaMes(QDate(2024, 2, 17)), QDate(2024, 2, 1));
    EXPECT_EQ(UltimoDiaMes(QDate(2024, 2, 17)), QDate(2024, 2, 29));
    EXPECT_EQ(UltimoDiaMes(QDate(2023, 2, 17)), QDate(2023, 2, 28));
    EXPECT_EQ(DiasMes(QDate(2024, 4, 10)), 30);
}

TEST(RutinasFechaTest, TextoAFechaHora)
{
    struct Caso {
        const char* texto;
        QDateTime esperado;
    };
    // A text holding just a time also lands on this date, so 10:20:30 is told apart from a failed
    // reading by its time, not its day.
    const QDate vacia(1899, 12, 30);
    // Day comes before month, and short years use the same turn at 50, so 5/3/75 is in 1975. An
    // impossible day such as 31/02 empties the whole value instead of rolling over into March.
    const Caso casos[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/75", QDateTime(QDate(1975, 3, 5), QTime(0, 0))},
        {"05/03/2024 10:20:30", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
        {"05/03/2024 10:20", QDateTime(QDate(2024, 3, 5), QTime(10, 20))},
        {"10:20:30", QDateTime(vacia, QTime(10, 20, 30))},
        {"31/02/2024", QDateTime(vacia, QTime(0, 0))},
        {"2024-03-05", QDateTime(vacia, QTime(0, 0))},
        {"", QDateTime(vacia, QTime(0, 0))},
        {"basura", QDateTime(vacia, QTime(0, 0))},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoAFechaHora(c.texto), c.esperado) << c.texto;
    EXPECT_TRUE(EsFechaVacia(TextoAFechaHora("x")));
}

TEST(RutinasFechaTest, FormatearFechaHora)
{
    const QDateTime f(QDate(2024, 3, 5), QTime(8, 9, 10));
    // Minutes are written nn, because mm is the month even next to the hours.
    EXPECT_EQ(FormatearFechaHora(f, "yyyy-mm-dd hh:nn:ss"), "2024-03-05 08:09:10");
    EXPECT_EQ(FormatearFechaHora(f, "dd/mm/yyyy"), "05/03/2024");
    EXPECT_EQ(FormatearFechaHora(f, "mm/dd/yyyy"), "03/05/2024");
    EXPECT_EQ(FormatearFechaHora(f, "d/m/yy"), "5/3/24");
    // Every mark, in either case, beside text that is none; a mark cut short by the end of the
    // format is text.
    const QDateTime g(QDate(987, 11, 23), QTime(14, 5, 7, 42));
    // Letters inside words are read as marks too: in "Hoy es d" the H gives hour 14, the s gives
    // second 7 and the d gives day 23. The year 987 shows the padding to four digits.
    const std::pair<const char*, const char*> casos[] = {
        {"yyyy|yy|zzz|mm|m|dd|d|hh|h|nn|n|ss|s", "0987|87|042|11|11|23|23|14|14|05|5|07|7"},
        {"YYYY-MM-DD HH:NN:SS.ZZZ", "0987-11-23 14:05:07.042"},
        {"dd/mm/yyyy hh:nn:ss", "23/11/0987 14:05:07"},
        {"hh:nn:ss", "14:05:07"},
        {"Hoy es d", "14oy e7 23"},
        {"y", "y"},
        {"zz", "zz"},
        {"", ""},
    };
    for (const auto& [formato, esperado] : casos)
        EXPECT_EQ(FormatearFechaHora(g, QString::fromLatin1(formato)), QString::fromLatin1(esperado)) << formato;
}

using RutinasFechaAvisoTest = RutinasConMensajes;

TEST_F(RutinasFechaAvisoTest, TextoAFechaReadsEdiDates)
{
    struct Caso {
        const char* texto;
        QDate esperada;
    };
    const QDate vacia(1899, 12, 30);
    // Five characters read as if a zero stood in front, so 40305 is 04-03-05 and gives 2004.
    const Caso casos[] = {
        {"20240305", QDate(2024, 3, 5)},
        {"240305", QDate(2024, 3, 5)},
        {"750305", QDate(1975, 3, 5)},
        {"40305", QDate(2004, 3, 5)},
        {"202403051230", QDate(2024, 3, 5)}, // longer texts are cut to eight characters
        {"20241305", vacia},
        {"20240230", vacia},
        {"XX0305", QDate(2000, 3, 5)}, // a year that is not a number counts as 0
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoAFecha(c.texto), c.esperada) << c.texto;
    // Eight digits that form no real date give the empty date without a message; the warning is
    // kept for a wrong length.
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(RutinasFechaAvisoTest, ValidityChecks)
{
    // The lower limit is exclusive: 1 January 1890 fails and 2 January 1890 passes.
    EXPECT_FALSE(EsFechaValida("1/1/1890"));
    EXPECT_TRUE(EsFechaValida("2/1/1890"));
    EXPECT_TRUE(EsFechaValida("29/02/2024"));
    EXPECT_FALSE(EsFechaValida("29/02/2023"));
    EXPECT_TRUE(EsHoraValida("23:59:59"));
    EXPECT_TRUE(EsHoraValida("8:05"));
    EXPECT_FALSE(EsHoraValida("24:00"));
    EXPECT_TRUE(EsEnteroValido("-12"));
    EXPECT_TRUE(EsEnteroValido(" 12 "));
    EXPECT_FALSE(EsEnteroValido("12,5"));
    // Well formed, but too large for a 32-bit integer.
    EXPECT_FALSE(EsEnteroValido("99999999999"));
    EXPECT_TRUE(EsNumeroValido("12,5"));
    EXPECT_TRUE(EsNumeroValido("-0,5"));
    EXPECT_FALSE(EsNumeroValido("12.5"));
    EXPECT_FALSE(EsNumeroValido(""));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

} // namespace

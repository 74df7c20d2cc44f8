/*
 * Checks free functions for ISO weeks, adapter addresses, section names, parameter acronyms, help
 * map entries and Base64 files. The week functions are compared with the C library day by day over
 * 41 years and then with tables of edge cases around New Year. The address tests put a fake
 * operating system in place of the real one for the length of a call. The file tests write their
 * input to a temporary folder and read it back through the function under test.
 */
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/data/routines/RutinasComunes.h"

#include "platform/base/SistemaOperativo.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <ctime>
#include <gtest/gtest.h>

namespace
{

// The C library's ISO 8601 week-year, week and weekday of a date ("%G-%V-%u").
QString SemanaSegunC(const QDate& fecha)
{
    // The C structure counts years from 1900 and months from 0, hence the two subtractions.
    std::tm tm{};
    tm.tm_year = fecha.year() - 1900;
    tm.tm_mon = fecha.month() - 1;
    tm.tm_mday = fecha.day();
    // Midday stays clear of clock changes around midnight that could move the date, and -1 leaves
    // the daylight saving question to the library.
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm); // fills in the weekday and the day of the year
    char texto[32];
    // Uses the year that owns the week, not the calendar year: 1 January 2021 gives "2020-53-5".
    std::strftime(texto, sizeof texto, "%G-%V-%u", &tm);
    return QString::fromLatin1(texto);
}

TEST(SemanasISO, EveryDayFrom1995To2035AgreesWithTheCLibrary)
{
    // Ties the functions together in both directions: date to year and week, then year, week and
    // weekday back to the same date. For 31 December 2024 the text is "2025-01-2", with the week
    // padded to two digits as the C library does. ASSERT stops at the first wrong day instead of
    // reporting thousands.
    for (QDate fecha(1995, 1, 1); fecha <= QDate(2035, 12, 31); fecha = fecha.addDays(1)) {
        int ejercicio = 0;
        int semana = 0;
        EjercicioYSemana(fecha, ejercicio, semana);
        const QString nuestro = QStringLiteral("%1-%2-%3")
                                    .arg(ejercicio)
                                    .arg(semana, 2, 10, QLatin1Char('0'))
                                    .arg(DiaSemana(fecha));
        ASSERT_EQ(nuestro, SemanaSegunC(fecha)) << fecha.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(Semana(fecha), semana);
        ASSERT_EQ(FechaSemana(ejercicio, semana, DiaSemana(fecha)), fecha)
            << fecha.toString(Qt::ISODate).toStdString();
    }
}

TEST(SemanasISO, WeeksOfEveryYearAgreeWithTheCLibrary)
{
    for (int ejercicio = 1995; ejercicio <= 2035; ++ejercicio) {
        // 28 December is always in the last week of its year.
        const QString ultima = SemanaSegunC(QDate(ejercicio, 12, 28)).mid(5, 2);
        EXPECT_EQ(UltimaSemanaEjercicio(ejercicio), ultima.toInt()) << ejercicio;
    }
}

struct CasoUltimaSemana {
    int ejercicio;
    int semanas;
};

class UltimaSemana : public ::testing::TestWithParam<CasoUltimaSemana>
{
};

TEST_P(UltimaSemana, FiftyThreeOnlyForThursdayYearsAndLeapWednesdayYears)
{
    EXPECT_EQ(UltimaSemanaEjercicio(GetParam().ejercicio), GetParam().semanas)
        << GetParam().ejercicio;
}

// The weekday noted beside a case is that of 1 January. An ISO week belongs to the year that holds
// its Thursday, so a year has 53 weeks when it has 53 Thursdays.
INSTANTIATE_TEST_SUITE_P(Casos, UltimaSemana,
                         ::testing::Values(CasoUltimaSemana{2015, 53}, // Thursday
                                           CasoUltimaSemana{2020, 53}, // Wednesday, leap
                                           CasoUltimaSemana{2026, 53}, // Thursday
                                           CasoUltimaSemana{2004, 53}, // Thursday, leap
                                           CasoUltimaSemana{2019, 52}, // Tuesday
                                           CasoUltimaSemana{2014, 52}, // Wednesday, not leap
                                           CasoUltimaSemana{2024, 52}, // Monday, leap
                                           CasoUltimaSemana{2021, 52}));

// The year and the week expected for a date. The year can differ from the calendar year by one on
// either side, and an empty date expects 0 for both.
struct CasoEjercicioSemana {
    QDate fecha;
    int ejercicio;
    int semana;
};

class EjercicioSemana : public ::testing::TestWithParam<CasoEjercicioSemana>
{
};

TEST_P(EjercicioSemana, WeekAndTheYearItBelongsTo)
{
    int ejercicio = 0;
    int semana = 0;
    EjercicioYSemana(GetParam().fecha, ejercicio, semana);
    EXPECT_EQ(ejercicio, GetParam().ejercicio) << GetParam().fecha.toString().toStdString();
    EXPECT_EQ(semana, GetParam().semana) << GetParam().fecha.toString().toStdString();
}

// Sunday 3 January 2016 shows the rule: the Thursday of its week is 31 December 2015, so it counts
// as week 53 of 2015.
INSTANTIATE_TEST_SUITE_P(
    Casos, EjercicioSemana,
    ::testing::Values(
        CasoEjercicioSemana{QDate(2024, 12, 31), 2025, 1}, // last days in the next year's week 1
        CasoEjercicioSemana{QDate(2025, 12, 29), 2026, 1}, // week 1 begins in December
        CasoEjercicioSemana{QDate(2026, 1, 5), 2026, 2},   // week 2 after a December week 1
        CasoEjercicioSemana{QDate(2026, 1, 7), 2026, 2},
        CasoEjercicioSemana{QDate(2021, 1, 1), 2020, 53}, // first days in the last year's week
        CasoEjercicioSemana{QDate(2016, 1, 3), 2015, 53},
        CasoEjercicioSemana{QDate(2027, 1, 3), 2026, 53},
        CasoEjercicioSemana{QDate(2020, 12, 31), 2020, 53},
        CasoEjercicioSemana{QDate(2021, 1, 4), 2021, 1},
        CasoEjercicioSemana{QDate(2023, 6, 15), 2023, 24}, CasoEjercicioSemana{QDate(), 0, 0}));

// The day runs from 1 for Monday to 7 for Sunday. A week or day that the year does not have, such
// as week 53 of 2021 or day 8, must give an invalid date and not roll over into a neighbouring
// week.
struct CasoFechaSemana {
    int ejercicio;
    int semana;
    int dia;
    QDate fecha; // invalid: no such day
};

class FechaDeSemana : public ::testing::TestWithParam<CasoFechaSemana>
{
};

TEST_P(FechaDeSemana, DateOfTheIsoDay)
{
    const CasoFechaSemana& c = GetParam();
    EXPECT_EQ(FechaSemana(c.ejercicio, c.semana, c.dia), c.fecha)
        << c.ejercicio << "-W" << c.semana << "-" << c.dia;
}

INSTANTIATE_TEST_SUITE_P(Casos, FechaDeSemana,
                         ::testing::Values(CasoFechaSemana{2025, 1, 1, QDate(2024, 12, 30)},
                                           CasoFechaSemana{2026, 1, 1, QDate(2025, 12, 29)},
                                           CasoFechaSemana{2020, 53, 7, QDate(2021, 1, 3)},
                                           CasoFechaSemana{2015, 53, 5, QDate(2016, 1, 1)},
                                           CasoFechaSemana{2021, 52, 7, QDate(2022, 1, 2)},
                                           CasoFechaSemana{2021, 53, 1, QDate()},
                                           CasoFechaSemana{2021, 0, 1, QDate()},
                                           CasoFechaSemana{2021, 10, 0, QDate()},
                                           CasoFechaSemana{2021, 10, 8, QDate()}));

// Answers with fixed values, except for the adapter address, which each case supplies in the
// constructor.
class TSistemaFalso : public TSistemaOperativo
{
public:
    explicit TSistemaFalso(QString mac)
        : m_mac(std::move(mac))
    {
    }
    QString NombreUsuario() const override { return QStringLiteral("usuario"); }
    QString NombreEquipo() const override { return QStringLiteral("EQUIPO"); }
    QString DireccionIP() const override { return QStringLiteral("10.0.0.2"); }
    QString DireccionMAC() const override { return m_mac; }
    int PPIPantalla() const override { return 96; }

private:
    QString m_mac;
};

struct CasoMAC {
    const char* direccion; // as the system gives it
    const char* opciones;
    const char* esperado;
};

class DireccionMAC : public ::testing::TestWithParam<CasoMAC>
{
};

TEST_P(DireccionMAC, FormOfTheAdapterAddress)
{
    TSistemaFalso sistema(QString::fromLatin1(GetParam().direccion));
    // The global pointer refers to a local object, so it is taken back before that object goes out
    // of scope. The result is stored first and compared after the reset.
    TSistemaOperativo::Establecer(&sistema);
    const QString mac = GetMACAddress(QString::fromLatin1(GetParam().opciones));
    TSistemaOperativo::Establecer(nullptr);
    EXPECT_EQ(mac, QString::fromLatin1(GetParam().esperado));
}

// The option is also found inside a comma separated list. Twelve zeros stand for no adapter: they
// give an empty text in the hyphenated form but come back as they are with "SinSeparadores".
INSTANTIATE_TEST_SUITE_P(
    Casos, DireccionMAC,
    ::testing::Values(CasoMAC{"00A1B2C3D4E5", "", "00-A1-B2-C3-D4-E5"},
                      CasoMAC{"00A1B2C3D4E5", "SinSeparadores", "00A1B2C3D4E5"},
                      CasoMAC{"00A1B2C3D4E5", "Opcion1,SinSeparadores", "00A1B2C3D4E5"},
                      CasoMAC{"000000000000", "", ""}, // no adapter
                      CasoMAC{"000000000000", "SinSeparadores", "000000000000"}));

TEST(DireccionMACReal, TwelveHexDigitsOnThisComputer)
{
    // Runs against the real system, so only the form can be checked; twelve zeros would match as
    // well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{12}$"))
                    .match(GetMACAddress(QStringLiteral("SinSeparadores")))
                    .hasMatch());
}

TEST(SeccionesTexto, NamesOfTheSections)
{
    // Each name is followed by CRLF, the last one included. The "[x" in a value has no closing
    // bracket and so gives no name.
    EXPECT_EQ(GetSeccionesTexto(QStringLiteral("[General]\r\nA=1\r\n[Otra Sección]\r\nB=[x\r\n")),
              QStringLiteral("General\r\nOtra Sección\r\n"));
    EXPECT_EQ(GetSeccionesTexto(QStringLiteral("sin secciones\r\nA=1")), QString());
    // Greedy within one line: two brackets on a line are one name.
    EXPECT_EQ(GetSeccionesTexto(QStringLiteral("[A] y [B]\r\n[c]")),
              QStringLiteral("A y B\r\nc\r\n"));
    // Both brackets must be on the same line, so a name broken by a line feed is not found.
    EXPECT_EQ(GetSeccionesTexto(QStringLiteral("[partida\nen dos]")), QString());
}

TEST(AcronimoParametro, InitialsOfEveryWordButTheLast)
{
    // A capital starts a new word: Path, Base and Datos shrink to P, B and D, and General stays
    // whole. Spaces only separate and are dropped, and a single word is already the last one.
    EXPECT_EQ(GetAcronimoParametroCfg(QStringLiteral("PathBaseDatosGeneral")),
              QStringLiteral("PBDGeneral"));
    EXPECT_EQ(GetAcronimoParametroCfg(QStringLiteral("Path Base Datos General")),
              QStringLiteral("PBDGeneral"));
    EXPECT_EQ(GetAcronimoParametroCfg(QStringLiteral("Servidor")), QStringLiteral("Servidor"));
}

TEST(EntradaXOQWINMAP, NameOfTheFirstLineWithThatIdentifier)
{
    const QStringList lista{QStringLiteral("IDH INICIO=100"), QStringLiteral("IDH TEXTO=abc"),
                            QStringLiteral("sin igual"), QStringLiteral("IDH CLIENTES= 2010"),
                            QStringLiteral("IDH OTRO=2010")};
    // The blank before 2010 does not prevent the match, and of the two lines with that number the
    // first wins. The line without an equals sign is passed over.
    EXPECT_EQ(GetEntradaXOQWINMAP(lista, 2010), QStringLiteral("IDH CLIENTES"));
    EXPECT_EQ(GetEntradaXOQWINMAP(lista, 100), QStringLiteral("IDH INICIO"));
    EXPECT_EQ(GetEntradaXOQWINMAP(lista, 0), QString()); // "abc" is not the number 0
    EXPECT_EQ(GetEntradaXOQWINMAP(lista, 5), QString());
    EXPECT_EQ(GetEntradaXOQWINMAP({}, 100), QString());
}

TEST(NombreUNC, PathsComeBackUnchanged)
{
    EXPECT_EQ(GetUNCName(QStringLiteral("/datos/empresa/copia.bak")),
              QStringLiteral("/datos/empresa/copia.bak"));
}

TEST(Base64Archivo, LinesOf76CharactersJoinedByCRLF)
{
    TTempFolder carpeta;
    // Returns the path once the local QFile is destroyed, which closes it and puts the bytes on
    // disk before they are read. EXPECT is used because ASSERT cannot return from a function with
    // a result.
    const auto escribir = [&](const QString& nombre, const QByteArray& bytes) {
        QFile archivo(carpeta.File(nombre));
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(bytes);
        return archivo.fileName();
    };
    EXPECT_EQ(ImagenAStringBase64(escribir(QStringLiteral("man.txt"), "Man")),
              QStringLiteral("TWFu"));
    EXPECT_EQ(ImagenAStringBase64(escribir(QStringLiteral("vacio.bin"), {})), QString());

    QByteArray bytes;
    // Multiplying by 7 and keeping the low eight bits passes through all 256 byte values within
    // the first 256 steps, so the data is not limited to plain text.
    for (int i = 0; i < 300; ++i)
        bytes.append(static_cast<char>(i * 7));
    // 57 bytes fill exactly one line; no break follows the last line.
    EXPECT_EQ(ImagenAStringBase64(escribir(QStringLiteral("57.bin"), bytes.left(57))).size(), 76);
    const QString dos = ImagenAStringBase64(escribir(QStringLiteral("114.bin"), bytes.left(114)));
    // 114 bytes make two full lines: 76 + 2 + 76 = 154, with the CRLF only between them.
    EXPECT_EQ(dos.size(), 154);
    EXPECT_EQ(dos.mid(76, 2), QStringLiteral("\r\n"));

    const QString texto = ImagenAStringBase64(escribir(QStringLiteral("300.bin"), bytes));
    const QStringList lineas = texto.split(QStringLiteral("\r\n"));
    // 300 bytes are 100 groups of three and so 400 characters: five lines of 76 take 380 and the
    // sixth holds the other 20.
    ASSERT_EQ(lineas.size(), 6); // 400 characters
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lineas.at(i).size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(lineas.join(QString()).toLatin1()), bytes);
}

TEST(Base64Archivo, AMissingFileIsAnError)
{
    TTempFolder carpeta;
    const QString falta = carpeta.File(QStringLiteral("logo.png"));
    // Caught by hand instead of with EXPECT_THROW so that the message, which ends in the missing
    // path, can be compared too.
    try {
        ImagenAStringBase64(falta);
        FAIL() << "no error for a missing file";
    } catch (const EArchivoNoEncontrado& e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No se encuentra el archivo: ") + falta);
    }
}

} // namespace

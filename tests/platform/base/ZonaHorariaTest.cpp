/*
 * Checks that the process's TZ is pointed at a zone file without changing the local times the
 * program works out. The same date-times are read before and after the call and compared one by
 * one. A zone chosen by the user, or a file that does not exist, must leave TZ as it was. TZ is
 * shared by the whole process, so the fixture starts each test without it and restores it
 * afterwards.
 */
#include "platform/base/ZonaHoraria.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace
{

// The environment's TZ as it was, put back after each test.
class ZonaHorariaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_habia = qEnvironmentVariableIsSet("TZ");
        m_tz = qgetenv("TZ");
        qunsetenv("TZ");
        // The C library keeps its own reading of the zone and has to be told when TZ changes.
        tzset();
    }
    void TearDown() override
    {
        if (m_habia)
            qputenv("TZ", m_tz);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // An unset TZ and an empty one both read as an empty array; this flag tells them apart when
    // restoring.
    bool m_habia = false;
    QByteArray m_tz;
};

// Local date-times as the data layer builds them (the empty date's time included), around
// both changes of the clock, and what each instant reads back as in local time.
struct TLectura {
    // Milliseconds since the epoch; the offset below is in seconds east of UTC.
    qint64 instante;
    int desfase;
    QDateTime local;
};
QList<TLectura> Lecturas()
{
    QList<TLectura> r;
    for (const QDateTime& d : {QDateTime(QDate(1899, 12, 30), QTime(10, 0)), QDateTime(QDate(2024, 10, 3), QTime(0, 0)),
                               QDateTime(QDate(2024, 3, 31), QTime(1, 30)), QDateTime(QDate(2024, 3, 31), QTime(3, 30)),
                               QDateTime(QDate(2024, 10, 27), QTime(2, 30)), QDateTime(QDate(2024, 7, 1), QTime(23, 59, 59)),
                               QDateTime(QDate(2038, 1, 19), QTime(4, 0))})
        r << TLectura{d.toMSecsSinceEpoch(), d.offsetFromUtc(), QDateTime::fromMSecsSinceEpoch(d.toMSecsSinceEpoch())};
    return r;
}

void Iguales(const QList<TLectura>& a, const QList<TLectura>& b)
{
    // Stops here when the sizes differ, so the loop cannot index past the end of b.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].instante, b[i].instante) << i;
        EXPECT_EQ(a[i].desfase, b[i].desfase) << i;
        EXPECT_EQ(a[i].local.date(), b[i].local.date()) << i;
        EXPECT_EQ(a[i].local.time(), b[i].local.time()) << i;
    }
}

TEST_F(ZonaHorariaTest, NamesTheSystemZoneFileAndKeepsEveryLocalTime)
{
    if (!QFile::exists(QStringLiteral("/etc/localtime")))
        GTEST_SKIP() << "no system zone file";
    const QList<TLectura> antes = Lecturas();
    const QByteArray zonaSistema = QTimeZone::systemTimeZoneId();
    FijarZonaHorariaDelProceso();
    // The leading colon tells the C library that a file name follows, not a zone rule.
    EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    Iguales(antes, Lecturas());
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zonaSistema);
}

TEST_F(ZonaHorariaTest, AZoneFileNamedGivesTheZonesOwnTimesWithItsClockChanges)
{
    const char* madrid = "/usr/share/zoneinfo/Europe/Madrid";
    if (!QFile::exists(QString::fromLatin1(madrid)))
        GTEST_SKIP() << "no zone database";
    qputenv("TZ", "Europe/Madrid");
    tzset();
    const QList<TLectura> porNombre = Lecturas();
    qunsetenv("TZ");
    FijarZonaHorariaDelProceso(madrid);
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":") + madrid);
    const QList<TLectura> porArchivo = Lecturas();
    Iguales(porNombre, porArchivo);
    // Winter and summer time both read from the file.
    EXPECT_EQ(porArchivo[1].desfase, 7200);
    // Entry 1 is 3 October 2024, in summer time (UTC+2, 7200 s); entry 6 is January 2038, in
    // winter time (UTC+1, 3600 s).
    EXPECT_EQ(porArchivo[6].desfase, 3600);
}

TEST_F(ZonaHorariaTest, LeavesAZoneOfTheUserAndAMissingFileAlone)
{
    qputenv("TZ", "America/Bogota");
    FijarZonaHorariaDelProceso();
    EXPECT_EQ(qgetenv("TZ"), "America/Bogota");
    // With no user zone left, the missing file is the only reason for TZ to stay unset.
    qunsetenv("TZ");
    FijarZonaHorariaDelProceso("/no/existe/zona");
    EXPECT_FALSE(qEnvironmentVariableIsSet("TZ"));
}

} // namespace

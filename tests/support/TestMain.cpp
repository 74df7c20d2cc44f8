// main() of every test program: a Qt application on the offscreen platform, so that tests
// that create widgets or use Qt's event loop run without a display. The data libraries' test
// programs (TARVELO_TEST_SIN_VENTANAS) run under a core application: no widget can be made.
#ifdef TARVELO_TEST_SIN_VENTANAS
#include <QCoreApplication>
using TAplicacionPrueba = QCoreApplication;
#else
// The program's application object: an exception that reaches the event loop is shown and the
// test goes on, as in the program.
#include "platform/ui/Aplicacion.h"
using TAplicacionPrueba = TAplicacion;
#endif
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/Reloj.h"
#include "support/PostgresTestServer.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

// A deadline for every test: a modal loop or a wait that never ends stops the program with the
// test's name instead of hanging the run. TARVELO_TEST_DEADLINE (seconds) overrides it for slow
// builds (sanitizers).
char g_enCurso[512];

void PlazoVencido(int)
{
    static const char aviso[] = "\nDEADLINE: this test did not finish in time: ";
    (void)!::write(STDERR_FILENO, aviso, sizeof aviso - 1);
    (void)!::write(STDERR_FILENO, g_enCurso, std::strlen(g_enCurso));
    (void)!::write(STDERR_FILENO, "\n", 1);
    std::_Exit(124);
}

class TPlazoPorPrueba : public ::testing::EmptyTestEventListener
{
public:
    explicit TPlazoPorPrueba(unsigned segundos) : m_segundos(segundos) {}
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::snprintf(g_enCurso, sizeof g_enCurso, "%s.%s", info.test_suite_name(), info.name());
        ::alarm(m_segundos);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ::alarm(0); }

private:
    unsigned m_segundos;
};

// Where the test processes keep their files: in memory when the machine offers a roomy
// shared-memory file system. The tests' databases commit thousands of times, and on a disk every
// commit waits for the disk's flush (the run takes several times as long on a busy machine);
// what is tested does not depend on the flush. TARVELO_TEST_TMP chooses another folder.
QString CarpetaBasePruebas()
{
    const QString elegida = qEnvironmentVariable("TARVELO_TEST_TMP");
    if (!elegida.isEmpty())
        return elegida;
    const QString memoria = QStringLiteral("/dev/shm");
    const QStorageInfo sitio(memoria);
    const QFileInfo info(memoria);
    constexpr qint64 kLibreMinimo = qint64(2) << 30;
    if (info.isDir() && info.isWritable() && sitio.isValid() && sitio.bytesAvailable() >= kLibreMinimo)
        return memoria;
    return QDir::tempPath();
}

// The tests build each fixture's tables from the definition files, which means copying texts of a
// few hundred kilobytes over and over. With glibc's defaults each such block is a fresh mapping
// (or the top of the heap is handed back) and freed again at once, and the process spends about
// half its time in page faults; keeping the memory in the process halves a database test's CPU
// time. What is tested does not depend on where the allocator takes its memory.
void ReservarMemoriaEnProceso()
{
#ifdef __GLIBC__
    constexpr int kMapeoMinimo = 32 << 20; // glibc's largest threshold for a separate mapping
    constexpr int kDevolucionMinima = 128 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapeoMinimo);
    mallopt(M_TRIM_THRESHOLD, kDevolucionMinima);
#endif
}

// ctest runs a long program as several shares (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX). GoogleTest
// deals tests out one by one, and a test run on both engines is two neighbouring tests: with an
// even number of shares one share got every PostgreSQL run and the other every SQLite run (several
// times as long). The shares are dealt here instead, the runs of one test on both engines
// together, so that every share gets its part of each suite and of each engine.
void RepartirEntreCompartidas()
{
    bool okTotal = false, okIndice = false;
    const int total = qEnvironmentVariableIntValue("GTEST_TOTAL_SHARDS", &okTotal);
    const int indice = qEnvironmentVariableIntValue("GTEST_SHARD_INDEX", &okIndice);
    // A program started with its own filter keeps GoogleTest's dealing.
    if (!okTotal || !okIndice || total < 2 || indice < 0 || indice >= total ||
        GTEST_FLAG_GET(filter) != "*")
        return;
    const ::testing::UnitTest& pruebas = *::testing::UnitTest::GetInstance();
    QByteArray filtro;
    QByteArray anterior;
    int grupo = -1;
    for (int s = 0; s < pruebas.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *pruebas.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const QByteArray nombre = QByteArray(suite.name()) + '.' + suite.GetTestInfo(t)->name();
            QByteArray base = nombre;
            for (const char* motor : {"/SQLite", "/PostgreSQL"})
                if (base.endsWith(motor))
                    base.chop(int(std::strlen(motor)));
            if (base != anterior)
                ++grupo;
            anterior = base;
            if (grupo % total != indice)
                continue;
            if (!filtro.isEmpty())
                filtro += ':';
            filtro += nombre;
        }
    }
    // An empty share runs nothing (a pattern no test name matches).
    GTEST_FLAG_SET(filter, filtro.isEmpty() ? std::string("-*") : filtro.toStdString());
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
}

} // namespace

int main(int argc, char** argv)
{
    ReservarMemoriaEnProceso();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process has a temporary folder of its own: the shares of one program run at
    // the same time, and a test that checks what it left in the user's private temporary
    // folder must not see the files of another that is running.
    QTemporaryDir temporal(CarpetaBasePruebas() + QStringLiteral("/tarvelo-prueba-XXXXXX"));
    if (temporal.isValid())
        qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    TAplicacionPrueba app(argc, argv);
    // One today for the whole run, the tests' and the program's alike: a test that takes today
    // for its data and has the program take it again holds across midnight.
    Reloj::FijarHoy(QDate::currentDate());
    // The secrets' key of a test lives in its own folder, never in the desktop's secret service.
    AlmacenSecretos::EstablecerServicio(nullptr);
    AlmacenSecretos::EstablecerCarpeta(temporal.path());
    ::testing::InitGoogleTest(&argc, argv);
    RepartirEntreCompartidas();
    bool ok = false;
    const int plazo = qEnvironmentVariableIntValue("TARVELO_TEST_DEADLINE", &ok);
    std::signal(SIGALRM, PlazoVencido);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TPlazoPorPrueba(ok && plazo > 0 ? unsigned(plazo) : 300u));
    const int resultado = RUN_ALL_TESTS();
    TPostgresTestServer::DropProgramDatabase();
    return resultado;
}

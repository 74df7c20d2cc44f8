#include "platform/base/Proceso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

TEST(ProcesoTest, WaitReturnsTheExitCode)
{
    struct Caso {
        QString programa;
        QStringList argumentos;
        int esperado;
    };
    const Caso casos[] = {
        {"/bin/sh", {"-c", "exit 3"}, 3},
        {"/bin/sh", {"-c", "exit 0"}, 0},
        {"/bin/sh", {"-c", "kill -9 $$"}, -1}, // crashed
        {"/no/existe/programa", {}, -1},       // cannot be started
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TProceso::EjecutarYEsperar(c.programa, c.argumentos), c.esperado)
            << c.argumentos.join(' ').toStdString();
}

TEST(ProcesoTest, ArgumentsArriveIntactWithoutAShell)
{
    const QStringList argumentos = {
        "dos palabras", "comillas \"dobles\" y 'simples'", "$HOME", "; rm -rf /tmp/nada", "",
        "acentuación ñ"};
    QByteArray salida;
    ASSERT_EQ(TProceso::EjecutarYEsperar("/usr/bin/printf", QStringList{"[%s]\\n"} + argumentos, -1,
                                         &salida),
              0);
    QByteArray esperado;
    for (const QString& a : argumentos)
        esperado += '[' + a.toUtf8() + "]\n";
    EXPECT_EQ(salida, esperado);
}

TEST(ProcesoTest, WaitEndsAtTheTimeoutAndKillsTheProgram)
{
    // Waiting for the program's end would take two minutes; the time-out is a fifth of a
    // second. The bound lies far from both, so a loaded machine does not fail it.
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(TProceso::EjecutarYEsperar("/bin/sleep", {"120"}, 200), -1);
    EXPECT_LT(reloj.elapsed(), 60000);
}

TEST(ProcesoTest, DetachedStartGivesAPid)
{
    qint64 pid = 0;
    EXPECT_TRUE(TProceso::IniciarDesacoplado("/bin/true", {}, QString(), &pid));
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(TProceso::IniciarDesacoplado("/no/existe/programa", {}));
}

TEST(ProcesoTest, FindsItsOwnProgramByName)
{
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    struct Caso {
        QString nombre;
        bool esperado;
    };
    const Caso casos[] = {
        {propio, true},
        {propio.toUpper(), true},
        {propio + ".EXE", true},
        {"C:\\Programas\\" + propio + ".exe", true},
        {propio + "_no_existe", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TProceso::EstaEnEjecucion(c.nombre), c.esperado) << c.nombre.toStdString();
}

TEST(ProcesoTest, LongNamesMatchTheCutCommandName)
{
    // Another user's process: only its command name, cut to 15 characters, can be read.
    const TProceso::TNombresProceso wine{"TELVANERPCONTAB", ""};
    const TProceso::TNombresProceso corto{"XOQWIN.EXE", ""};
    EXPECT_TRUE(TProceso::CoincideNombre("TelvanERPContabilidad.exe", wine));
    EXPECT_FALSE(TProceso::CoincideNombre("TelvanERP", wine));
    // Own process: the executable's full name is known, so its cut command name says nothing.
    const TProceso::TNombresProceso propio{"test_platform_b", "test_platform_base"};
    EXPECT_TRUE(TProceso::CoincideNombre("test_platform_base", propio));
    EXPECT_FALSE(TProceso::CoincideNombre("test_platform_base_otro", propio));
    EXPECT_TRUE(TProceso::CoincideNombre("xoqwin", corto));
    EXPECT_TRUE(TProceso::CoincideNombre("XOQWIN.EXE", corto));
    EXPECT_FALSE(TProceso::CoincideNombre("XOQ", corto));
}

} // namespace

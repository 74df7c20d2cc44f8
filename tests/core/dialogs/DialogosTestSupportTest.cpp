// The window tests' own helper: an action queued for a window that never showed fails the test
// that queued it (its checks never ran), and a window that shows gets its action.
#include "DialogosTestSupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>

namespace
{

// Run only by the test below, in a process of its own: it ends with its action still waiting.
TEST(AccionesAlMostrar, DISABLED_UnaVentanaQueNoSeMuestra)
{
    AlMostrar<QDialog>([](QDialog* d) { d->accept(); });
}

TEST(AccionesAlMostrar, UnaPruebaQueTerminaConSuAccionEsperandoFalla)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=AccionesAlMostrar.DISABLED_UnaVentanaQueNoSeMuestra"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAll());
    EXPECT_NE(p.exitCode(), 0) << qPrintable(salida);
    EXPECT_TRUE(salida.contains("the window QDialog never showed before the test ended"))
        << qPrintable(salida);
    EXPECT_TRUE(salida.contains("[  FAILED  ] AccionesAlMostrar.DISABLED_UnaVentanaQueNoSeMuestra"))
        << qPrintable(salida);
}

TEST(AccionesAlMostrar, UnaVentanaQueSeMuestraRecibeSuAccion)
{
    QDialog dialogo;
    bool actuo = false;
    AlMostrar<QDialog>([&](QDialog* d) {
        actuo = true;
        d->accept();
    });
    EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
    EXPECT_TRUE(actuo);
}

} // namespace

// The help layer: the viewer found on the PATH receives the help file (and the context id when
// it understands one) as separate arguments; a missing file or viewer is said clearly.
#include "platform/base/AyudaSistema.h"

#include "support/ProgramaFalso.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The PATH holds just the temporary m_bin during a test, so a viewer installed on the machine
// isn't found and each test decides what is.
class AyudaSistemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the assertion below: gtest runs TearDown even when SetUp fails, and it puts
        // this value back.
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.Path().toUtf8());
        // Blanks, a semicolon and $( ) in the name would split it or run a command if the call
        // went through a shell.
        m_archivo = m_datos.File("XOQWIN CON ESPACIOS;$(rm).CHM");
        QFile f(m_archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ITSF");
    }
    void TearDown() override { qputenv("PATH", m_path); }

    // A fake viewer that writes each argument it received on a line of its own.
    void Visor(const QString& nombre) { Visor(m_bin, nombre); }
    void Visor(const TTempFolder& bin, const QString& nombre)
    {
        const QString ruta = bin.File(nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GuionQueAnotaArgumentos(m_salida.File("args.txt")).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QStringList Recibidos() { return ArgumentosAnotados(m_salida.File("args.txt")); }

    QByteArray m_path;
    TTempFolder m_bin, m_datos, m_salida;
    QString m_archivo;
};

TEST_F(AyudaSistemaTest, ViewersReceiveTheFileAsOneArgument)
{
    struct Caso {
        QString visor;
        int id;
        QStringList esperados;
    };
    // With id 1234 xchm gets -c, 1234 and the file; with 0 the file alone. The empty last entry
    // holds the place of the path, which the loop fills in.
    const QList<Caso> casos = {
        {"xchm", 1234, {"-c", "1234", ""}},
        {"xchm", 0, {""}},
        {"kchmviewer", 1234, {""}},
        {"xdg-open", 77, {""}},
    };
    for (const Caso& c : casos) {
        // A folder for each case, or the viewer of an earlier one would still be found; old
        // recorded arguments go for the same reason.
        TTempFolder bin;
        qputenv("PATH", bin.Path().toUtf8());
        QFile::remove(m_salida.File("args.txt"));
        Visor(bin, c.visor);
        QStringList esperados = c.esperados;
        esperados.last() = m_archivo;
        QString motivo;
        ASSERT_TRUE(MostrarAyuda(m_archivo, c.id, motivo)) << motivo.toStdString();
        EXPECT_TRUE(motivo.isEmpty());
        EXPECT_EQ(Recibidos(), esperados) << c.visor.toStdString();
    }
}

TEST_F(AyudaSistemaTest, TheFirstViewerOfTheListWins)
{
    // The less preferred viewer is written first, so order of creation can't explain the choice.
    Visor("xdg-open");
    Visor("xchm");
    const TVisorAyuda visor = VisorAyuda(m_archivo, 5);
    EXPECT_EQ(visor.Programa, m_bin.File("xchm"));
    EXPECT_EQ(visor.Argumentos, QStringList({"-c", "5", m_archivo}));
}

TEST_F(AyudaSistemaTest, MissingFileOrViewerIsSaid)
{
    QString motivo;
    Visor("xchm");
    EXPECT_FALSE(MostrarAyuda(m_datos.File("NOEXISTE.CHM"), 0, motivo));
    EXPECT_TRUE(motivo.contains("No se encuentra el archivo de ayuda")) << motivo.toStdString();
    EXPECT_FALSE(MostrarAyuda(QString(), 0, motivo));
    EXPECT_FALSE(motivo.isEmpty());

    // The help file exists here, which leaves the viewer as the one thing missing.
    QFile::remove(m_bin.File("xchm"));
    EXPECT_FALSE(MostrarAyuda(m_archivo, 0, motivo));
    EXPECT_TRUE(motivo.contains("No hay ningún visor de ayuda")) << motivo.toStdString();
    EXPECT_TRUE(VisorAyuda(m_archivo).Programa.isEmpty());
}

TEST_F(AyudaSistemaTest, AddressesGoToTheDesktopAction)
{
    // The replacement refers to a local list, so the old action must be back before the test
    // returns; an ASSERT in between could leave early and skip that.
    auto anterior = AccionAbrirDireccion();
    QStringList abiertas;
    AccionAbrirDireccion() = [&abiertas](const QString& d) {
        abiertas << d;
        return true;
    };
    // Blanks around the address are cut before the action sees it; blanks alone are refused
    // without calling it, so the list ends with one entry.
    EXPECT_TRUE(AbrirDireccionEscritorio(" mailto:soporte@example.com "));
    EXPECT_FALSE(AbrirDireccionEscritorio("  "));
    AccionAbrirDireccion() = anterior;
    EXPECT_EQ(abiertas, QStringList({"mailto:soporte@example.com"}));
}

} // namespace

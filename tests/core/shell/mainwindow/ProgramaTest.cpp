// The real program on a fresh machine: a new data folder, the first administrator logs in
// through a session file, lands in company 1 and sees the complete menu. The program reports
// its main window and saves a picture of it.
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

QString Ejecutable()
{
    QString ruta = qEnvironmentVariable("TARVELO_EXECUTABLE");
#ifdef TARVELO_EXECUTABLE
    if (ruta.isEmpty())
        ruta = QStringLiteral(TARVELO_EXECUTABLE);
#endif
    if (ruta.isEmpty())
        ruta = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/tarvelo");
    return QFileInfo(ruta).absoluteFilePath();
}

TEST(Programa, PrimerArranqueLlegaAlMenuPrincipal)
{
    const QString programa = Ejecutable();
    if (!QFileInfo::exists(programa))
        GTEST_SKIP() << "the program is not built: " << programa.toStdString();
    TTempFolder carpeta;
    const QString salida = carpeta.File("salida");
    const QString sesion = carpeta.File("sesion.txt");
    {
        QFile f(sesion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("Usuario=ADMIN\nClave=\n");
    }
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("HOME", carpeta.Path());
    entorno.insert("XDG_DATA_HOME", carpeta.File("datos"));
    entorno.insert("XDG_CONFIG_HOME", carpeta.File("config"));
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("TARVELO_ARCHIVO_SESION", sesion);
    entorno.insert("TARVELO_PRUEBA_ARRANQUE", salida);
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(programa, {});
    ASSERT_TRUE(proceso.waitForStarted(30000));
    if (!proceso.waitForFinished(240000)) {
        proceso.kill();
        proceso.waitForFinished();
        FAIL() << "the program did not reach its main menu: " << proceso.readAll().toStdString();
    }
    EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAll().toStdString();
    QFile menu(QDir(salida).filePath("menu.txt"));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly)) << proceso.readAll().toStdString();
    const QStringList lineas = QString::fromUtf8(menu.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lineas.contains("Titulo=Tarvelo - EMP1"))
        << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas.contains("Usuario=ADMIN"));
    EXPECT_TRUE(lineas.contains("Empresa=1"));
    EXPECT_TRUE(lineas.contains("BaseDatos=XOQMODELO1"));
    // The side menu from the very first start.
    EXPECT_TRUE(lineas.contains("MenuLateral=SI")) << lineas.join('\n').toStdString();
    QStringList tops;
    for (const QString& l : lineas)
        if (l.startsWith("Menu="))
            tops << l.mid(5).section('|', 0, 0);
    EXPECT_EQ(tops,
              QStringList({"&Aplicación", "&Tablas", "&Ofertas", "P&edidos", "&Facturación", "T&PV",
                           "EDI", "P&roducción", "&Informes", "&Utilidades", "A&dicional", "&Ventana", "&Ayuda"}));
    // The first configuration file and the databases are in the fresh data folder.
    const QString datos = carpeta.File("datos/Tarvelo");
    EXPECT_TRUE(QFileInfo::exists(datos + "/XOQWIN.INI"));
    EXPECT_FALSE(QFileInfo::exists(sesion));
    // A new user is told of no new look, and the program never names itself otherwise.
    QFile mensajes(QDir(salida).filePath("mensajes.txt"));
    const QString avisos = mensajes.open(QIODevice::ReadOnly) ? QString::fromUtf8(mensajes.readAll()) : QString();
    EXPECT_FALSE(avisos.contains("nuevo aspecto")) << avisos.toStdString();
    EXPECT_FALSE(avisos.contains("Telvan")) << avisos.toStdString();
    const QString captura = QDir(salida).filePath("ventana.png");
    ASSERT_TRUE(QFileInfo::exists(captura));
    const QString copia = QCoreApplication::applicationDirPath() + "/tarvelo_ventana_principal.png";
    QFile::remove(copia);
    QFile::copy(captura, copia);
}

} // namespace

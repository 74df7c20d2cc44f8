/*
 * Checks the general helpers for files, processes, system facts and component look-up against real
 * files, programs and objects rather than simulated ones. File tests work in a temporary folder of
 * their own and use two small functions to write and read whole files. The registry file and the
 * hidden-field query are set for the whole process, so the tests that change them clear them again
 * at the end. Some tests need a Unix system with the usual commands in place.
 */
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Registro.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// Replaces any earlier contents, and the file is closed on return, so the code under test finds it
// complete. A failed assertion here ends this function but not the test that called it.
void Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(contenido);
}

// A missing file and an empty one both read as empty, so checks on whether a file exists use
// QFile::exists instead.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

TEST(RutinasArchivoTest, CopiarArchivoOverwrites)
{
    TTempFolder carpeta;
    Escribir(carpeta.File("a.txt"), "nuevo");
    // The old contents are longer than the new on purpose: a copy that wrote over them without
    // cutting the file would leave "nuevo contenido".
    Escribir(carpeta.File("b.txt"), "viejo contenido");
    EXPECT_TRUE(CopiarArchivo(carpeta.File("a.txt"), carpeta.File("b.txt")));
    EXPECT_EQ(Leer(carpeta.File("b.txt")), "nuevo");
    EXPECT_TRUE(CopiarArchivo(carpeta.File("a.txt"), carpeta.File("c.txt")));
    EXPECT_EQ(Leer(carpeta.File("c.txt")), "nuevo");
}

TEST(RutinasArchivoTest, CopiarArchivoNeverLosesTheDestination)
{
    TTempFolder carpeta;
    Escribir(carpeta.File("a.txt"), "datos");
    EXPECT_FALSE(CopiarArchivo(carpeta.File("falta.txt"), carpeta.File("a.txt")));
    EXPECT_EQ(Leer(carpeta.File("a.txt")), "datos");
    // Copying a file onto itself is refused, and its contents must survive the attempt.
    EXPECT_FALSE(CopiarArchivo(carpeta.File("a.txt"), carpeta.File("a.txt")));
    EXPECT_EQ(Leer(carpeta.File("a.txt")), "datos");
    EXPECT_FALSE(CopiarArchivo(carpeta.File("a.txt"), carpeta.File("no/existe/b.txt")));
}

TEST(RutinasArchivoTest, EliminarArchivos)
{
    TTempFolder carpeta;
    Escribir(carpeta.File("x1.tmp"), "1");
    Escribir(carpeta.File("x2.tmp"), "2");
    Escribir(carpeta.File("guardar.txt"), "3");
    EXPECT_TRUE(EliminarArchivos(carpeta.File("x*.tmp")));
    EXPECT_FALSE(QFile::exists(carpeta.File("x1.tmp")));
    EXPECT_FALSE(QFile::exists(carpeta.File("x2.tmp")));
    EXPECT_TRUE(QFile::exists(carpeta.File("guardar.txt")));
    // Having nothing to delete counts as success; false is kept for something that matched and
    // could not be deleted.
    EXPECT_TRUE(EliminarArchivos(carpeta.File("nada*.tmp"))); // nothing matched

    // A folder matching the pattern cannot be deleted: false, the files are deleted anyway.
    ASSERT_TRUE(QDir(carpeta.Path()).mkdir("sub"));
    Escribir(carpeta.File("suelto"), "4");
    EXPECT_FALSE(EliminarArchivos(carpeta.File("*.*")));
    EXPECT_FALSE(QFile::exists(carpeta.File("guardar.txt")));
    EXPECT_FALSE(QFile::exists(carpeta.File("suelto"))); // "*.*" also matches names without dot
    EXPECT_TRUE(QDir(carpeta.File("sub")).exists());
}

TEST(RutinasArchivoTest, ListaArchivosCarpetaGoesDownAndListsTheFoldersOnTheWay)
{
    TTempFolder carpeta;
    const QString raiz = carpeta.Path();
    ASSERT_TRUE(QDir(raiz).mkpath("datos/sub"));
    ASSERT_TRUE(QDir(raiz).mkpath("vacia"));
    Escribir(raiz + "/datos/a.txt", "");
    Escribir(raiz + "/datos/sub/b.dat", "");
    Escribir(raiz + "/c.txt", "");
    Escribir(raiz + "/d.log", "");

    // A folder is listed with everything below it, a pattern only with its matches. The folder
    // "vacia" and the file d.log are covered by neither and must not appear.
    const QStringList lista = ListaArchivosCarpeta({raiz + "/datos", raiz + "/*.txt"});
    QStringList esperada = {raiz + "/datos", raiz + "/datos/a.txt", raiz + "/datos/sub",
                            raiz + "/datos/sub/b.dat", raiz + "/c.txt"};
    // Every folder above the files too, up to the first one under the root.
    for (QString camino = raiz; !camino.isEmpty(); camino = camino.left(camino.lastIndexOf('/')))
        esperada.append(camino);
    // The comparison depends on order, so the expected list is sorted and freed of duplicates, as
    // the result must be. Joining each list into one text shows both in full when they differ.
    esperada.sort();
    esperada.removeDuplicates();
    EXPECT_EQ(lista.join("\n").toStdString(), esperada.join("\n").toStdString());
}

TEST(RutinasArchivoTest, EjecutarYEsperar)
{
    // Zero means that the program was started and waited for, not that it succeeded: an exit code
    // of 3 still gives 0. A program that cannot be started gives -1.
    EXPECT_EQ(EjecutarYEsperar("/bin/sh", {"-c", "exit 3"}), 0);
    EXPECT_EQ(EjecutarYEsperar("/bin/true", {}), 0);
    EXPECT_EQ(EjecutarYEsperar("/no/existe/programa", {}), -1);

    // Arguments reach the program as they are, never through a shell.
    TTempFolder carpeta;
    const QString archivo = carpeta.File("a b; touch x");
    EXPECT_EQ(EjecutarYEsperar("/usr/bin/touch", {archivo}), 0);
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_FALSE(QFile::exists(carpeta.File("x")));
}

// Only the lower limit is checked, because a busy machine may take longer.
TEST(RutinasArchivoTest, EsperarWaitsAtLeastTheTime)
{
    QElapsedTimer reloj;
    reloj.start();
    Esperar(50);
    EXPECT_GE(reloj.elapsed(), 50);
}

TEST(RutinasArchivoTest, NuevoGUIDInRegistryFormWithoutBraces)
{
    const QString guid = NuevoGUID();
    static const QRegularExpression forma(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(forma.match(guid).hasMatch()) << guid.toStdString();
    EXPECT_NE(NuevoGUID(), guid);
}

// The test relies on the name of its own executable, so renaming that program breaks it. The
// second check shows that part of the name is enough and that case does not matter.
TEST(RutinasArchivoTest, EsProgramaEnEjecucionTestsTheProgramsOwnName)
{
    EXPECT_TRUE(EsProgramaEnEjecucion("test_core_data_routines"));
    EXPECT_TRUE(EsProgramaEnEjecucion("CORE_DATA"));
    EXPECT_FALSE(EsProgramaEnEjecucion("XOQWIN"));
}

TEST(RutinasArchivoTest, SystemFacts)
{
    EXPECT_GT(ResolucionPantalla(), 0);
    EXPECT_GT(ResolucionPantallaVertical(), 0);

    QString nombre, direccion, error;
    // The outcome depends on the machine's network, so both are accepted: a dotted address with no
    // error text, or "Unknown". The name must be there in either case.
    const bool ok = NombreYDireccionEquipo(nombre, direccion, error);
    EXPECT_FALSE(nombre.isEmpty());
    if (ok) {
        EXPECT_TRUE(error.isEmpty());
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(direccion).hasMatch());
    } else {
        EXPECT_EQ(direccion, "Unknown");
    }
}

TEST(RutinasArchivoTest, DescripcionWindows)
{
    TTempFolder carpeta;
    TRegistro::EstablecerArchivo(carpeta.File("registro.ini"));
    // With a registry file that has no values yet, the description comes from the system itself.
    // Its level may be empty, so just the presence of that line is checked.
    const QString propia = DescripcionWindows();
    EXPECT_FALSE(ValorClave("PlataformaBase", propia).isEmpty());
    EXPECT_FALSE(ValorClave("Plataforma", propia).isEmpty());
    EXPECT_TRUE(propia.contains("\r\nNivel="));

    const QString clave = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    TRegistro::EscribirValor(clave, "CurrentMajorVersionNumber", "10");
    TRegistro::EscribirValor(clave, "ProductName", "Windows 10 Pro");
    TRegistro::EscribirValor(clave, "ReleaseId", "2009");
    TRegistro::EscribirValor(clave, "CurrentBuild", "19045");
    // The release and the build are joined into one version text, and the level stays blank
    // because no value for it was written.
    EXPECT_EQ(DescripcionWindows(), "PlataformaBase=Windows NT\r\nPlataforma=Windows 10 Pro\r\n"
                                    "Version=2009 (Build 19045)\r\nNivel=");
    // Later tests in the process must not be left pointing at a file in this test's folder.
    TRegistro::EstablecerArchivo({});
}

TEST(RutinasArchivoTest, BuscarComponente)
{
    // The root owns the other objects through Qt's parent links and deletes them when it goes out
    // of scope, so the plain pointers need no delete.
    QObject raiz;
    auto* panel = new QObject(&raiz);
    panel->setObjectName("PanelControl");
    auto* boton = new QObject(panel);
    boton->setObjectName("pbAceptar");
    auto* tabla = new QObject(&raiz);
    tabla->setObjectName("Table1");

    EXPECT_EQ(BuscarComponente(&raiz, "table1", false), tabla);
    // The button hangs from the panel, two levels down, so it is found only when the last argument
    // asks to search below the direct children. Names match whatever their case.
    EXPECT_EQ(BuscarComponente(&raiz, "PBACEPTAR", false), nullptr);
    EXPECT_EQ(BuscarComponente(&raiz, "PBACEPTAR", true), boton);
    EXPECT_EQ(BuscarComponente(&raiz, "Falta", true), nullptr);
    EXPECT_EQ(BuscarComponente(nullptr, "Table1", true), nullptr);
}

TEST(RutinasArchivoTest, HiddenFieldQueryCanBeReplaced)
{
    EXPECT_FALSE(EsCampoNoVisibleUsuarioActual("PrecioCoste"));
    EstablecerCampoNoVisibleUsuarioActual([](const QString& c) { return c == "PrecioCoste"; });
    EXPECT_TRUE(EsCampoNoVisibleUsuarioActual("PrecioCoste"));
    EXPECT_FALSE(EsCampoNoVisibleUsuarioActual("Precio"));
    // An empty function brings back the default answer, by which no field is hidden; without this
    // the replaced query would stay in force for the tests that follow.
    EstablecerCampoNoVisibleUsuarioActual({});
    EXPECT_FALSE(EsCampoNoVisibleUsuarioActual("PrecioCoste"));
}

} // namespace

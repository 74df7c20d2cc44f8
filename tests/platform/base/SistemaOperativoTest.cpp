/*
 * Checks what the platform layer answers about the user, the machine, its network and its screen,
 * and the helpers that keep files and folders to their owner. The system object is shared by the
 * whole process: Actual() reads it and Establecer() swaps it, so a test that installs a fake has
 * to take it out again. The choice of MAC and IP is tested on invented interface lists, which
 * keeps the results independent of the machine's own network. The file tests work in temporary
 * folders and read the permission bits back from disk.
 */
#include "platform/base/SistemaOperativo.h"
#include "support/ModoArchivo.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QHostAddress>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using TInterfaz = TSistemaOperativo::TInterfazRed;

class TSistemaFalso : public TSistemaOperativo {
public:
    QString NombreUsuario() const override { return "maria"; }
    QString NombreEquipo() const override { return "PUESTO-07"; }
    QString DireccionIP() const override { return "10.0.0.7"; }
    QString DireccionMAC() const override { return "0A1B2C3D4E5F"; }
    int PPIPantalla() const override { return 120; }
};

TEST(SistemaOperativoTest, FakeReplacesTheRealSystemUntilRestored)
{
    TSistemaFalso falso;
    TSistemaOperativo::Establecer(&falso);
    EXPECT_EQ(TSistemaOperativo::Actual().NombreUsuario(), "maria");
    EXPECT_EQ(TSistemaOperativo::Actual().PPIPantalla(), 120);
    // The fake lives on this test's stack, so it has to be taken out before the test returns;
    // later calls to Actual() would otherwise reach a destroyed object.
    TSistemaOperativo::Establecer(nullptr);
    EXPECT_NE(&TSistemaOperativo::Actual(), &falso);
}

TEST(SistemaOperativoTest, RealSystemAnswersInTheExpectedShapes)
{
    TSistemaOperativo::Establecer(nullptr);
    const TSistemaOperativo& so = TSistemaOperativo::Actual();
    // The expected name comes from the password database for the effective user id, so variables
    // such as USER play no part in it.
    EXPECT_EQ(so.NombreUsuario(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    EXPECT_FALSE(so.NombreEquipo().isEmpty());
    QHostAddress ip;
    EXPECT_TRUE(ip.setAddress(so.DireccionIP())) << so.DireccionIP().toStdString();
    EXPECT_EQ(ip.protocol(), QAbstractSocket::IPv4Protocol);
    // Twelve upper-case digits without separators. The fallback of twelve zeros matches too, so a
    // machine without a usable card passes.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{12}$").match(so.DireccionMAC()).hasMatch())
        << so.DireccionMAC().toStdString();
    EXPECT_GT(so.PPIPantalla(), 0);
}

TEST(SistemaOperativoTest, MacIsTheFirstRealInterfaceByIndex)
{
    // Values in order: index, running, loopback, hardware address, IPv4 addresses.
    const TInterfaz lo{1, true, true, "00:00:00:00:00:00", {"127.0.0.1"}};
    const TInterfaz tun{2, true, false, "", {"10.8.0.2"}};
    const TInterfaz eth{3, false, false, "aa:bb:cc:0d:0e:0f", {}};
    const TInterfaz wlan{4, true, false, "12:34:56:78:9a:bc", {"192.168.1.20"}};
    const TInterfaz ib{5, true, false, "80:00:00:48:fe:80:00:00:00:00:00:00", {}};
    struct Caso {
        QList<TInterfaz> interfaces;
        const char* mac;
    };
    // In the third row each interface fails for its own reason: lo is the loopback, tun has no
    // hardware address and the address of ib is twelve bytes long instead of six. The answer is
    // then twelve zeros, as for an empty list.
    const Caso casos[] = {
        {{}, "000000000000"},
        {{lo}, "000000000000"},
        {{lo, tun, ib}, "000000000000"},
        {{wlan, eth, lo}, "AABBCC0D0E0F"}, // index order, not list order; down still counts
        {{lo, tun, wlan}, "123456789ABC"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TSistemaOperativo::ElegirDireccionMAC(c.interfaces), QString(c.mac));
}

TEST(SistemaOperativoTest, IpIsTheFirstRunningNonLoopbackIPv4)
{
    const TInterfaz lo{1, true, true, "", {"127.0.0.1"}};
    // It has an address but is down, which rules it out here, although a card that is down still
    // counts for the MAC.
    const TInterfaz caida{2, false, false, "aa:bb:cc:dd:ee:ff", {"192.168.5.5"}};
    const TInterfaz sinIPv4{3, true, false, "aa:bb:cc:dd:ee:01", {}};
    const TInterfaz eth{4, true, false, "aa:bb:cc:dd:ee:02", {"192.168.1.20", "10.1.1.1"}};
    struct Caso {
        QList<TInterfaz> interfaces;
        const char* ip;
    };
    const Caso casos[] = {
        {{}, "127.0.0.1"},
        {{lo, caida, sinIPv4}, "127.0.0.1"},
        {{eth, sinIPv4, caida, lo}, "192.168.1.20"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TSistemaOperativo::ElegirDireccionIP(c.interfaces), QString(c.ip));
}

} // namespace

// The private folder is made for this user only, and one prepared by someone else (here a link
// to another folder) is refused rather than used.
TEST(CarpetaPrivadaUsuario, OwnFolderWithModeSevenHundredAndNoLinks)
{
    TTempFolder base;
    const QString carpeta = CarpetaPrivadaUsuario(base.Path(), "prueba-");
    ASSERT_FALSE(carpeta.isEmpty());
    // The name is the prefix followed by the real user id: for user 1000 it is "prueba-1000".
    EXPECT_EQ(QFileInfo(carpeta).fileName(), "prueba-" + QString::number(::getuid()));
    // The value can also carry the current user's own rights (ReadUser and the like), so the
    // owner's bits and everyone else's are tested apart instead of comparing the whole.
    const QFileDevice::Permissions permisos = QFile::permissions(carpeta);
    EXPECT_TRUE(permisos.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner));
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                             QFileDevice::WriteOther | QFileDevice::ExeOther));
    EXPECT_EQ(CarpetaPrivadaUsuario(base.Path(), "prueba-"), carpeta) << "used again";

    ASSERT_TRUE(QDir().mkpath(base.File("otra")));
    // The link bears the very name the function builds for this prefix, so the call finds it where
    // its folder would go.
    ASSERT_TRUE(QFile::link(base.File("otra"), base.File("enlace-" + QString::number(::getuid()))));
    EXPECT_TRUE(CarpetaPrivadaUsuario(base.Path(), "enlace-").isEmpty());
}

// Even with a umask that would let everyone read it, the file is the owner's from its creation;
// it replaces an older, readable file of the same name in one step.
TEST(GuardarArchivoPrivado, OwnerOnlyFromTheStartAndReplacedWhole)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.File("clave.p12");
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther));
    // The umask belongs to the whole process. It is put back before the result is asserted,
    // because a failed ASSERT leaves the test at once and later tests would run with a umask of 0.
    const mode_t anterior = ::umask(0);
    // The length is given because the content holds a zero byte: 7 letters, the zero and the "x"
    // make 9. Without it the array would end after "secreto".
    const bool ok = GuardarArchivoPrivado(ruta, QByteArray("secreto\0x", 9));
    ::umask(anterior);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile nuevo(ruta);
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_EQ(nuevo.readAll(), QByteArray("secreto\0x", 9));
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show.
    EXPECT_EQ(QDir(carpeta.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clave.p12"});
    // The folder "falta" does not exist: the call reports failure and does not make it.
    EXPECT_FALSE(GuardarArchivoPrivado(carpeta.File("falta/clave.p12"), "x"));
}

// Two programs creating the same private file: the first one's content stays, the second is
// told so, and neither leaves a temporary file behind.
TEST(SistemaOperativoTest, APrivateFileIsCreatedOnceAndWhole)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.File("clave");
    EXPECT_EQ(CrearArchivoPrivadoNuevo(ruta, "primero"), TCreacionPrivada::Creado);
    EXPECT_EQ(CrearArchivoPrivadoNuevo(ruta, "segundo"), TCreacionPrivada::YaExistia);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "primero");
    EXPECT_EQ(ModoArchivo(ruta), 0600);
    EXPECT_EQ(QDir(carpeta.Path()).entryList(QDir::Files), QStringList{"clave"});
    // A missing folder is told apart from a file that was already there.
    EXPECT_EQ(CrearArchivoPrivadoNuevo(carpeta.File("no/existe"), "x"), TCreacionPrivada::Fallo);
}

// Files of a folder made private lose the access of others; a link and what it points to are
// left alone.
TEST(SistemaOperativoTest, AFolderMadePrivateKeepsItsFilesToItsOwner)
{
    TTempFolder base;
    const QString carpeta = base.File("datos"), fuera = base.File("fuera.txt");
    QDir().mkpath(carpeta);
    // Read and write for the owner, read for the group and the others: 0644, the mode the file
    // outside must still have at the end.
    const auto abierto = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString& ruta : {carpeta + "/XOQWIN.INI", carpeta + "/.oculto", fuera}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(ruta, abierto);
    }
    // Changing permissions through this link would turn the outside file to 0600.
    QFile::link(fuera, carpeta + "/enlace");
    // The folder starts as 0755, so the 0700 found afterwards is the call's doing.
    QFile::setPermissions(carpeta, abierto | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    EXPECT_TRUE(HacerCarpetaPrivada(carpeta));
    EXPECT_EQ(ModoArchivo(carpeta), 0700);
    EXPECT_EQ(ModoArchivo(carpeta + "/XOQWIN.INI"), 0600);
    EXPECT_EQ(ModoArchivo(carpeta + "/.oculto"), 0600);
    EXPECT_EQ(ModoArchivo(fuera), 0644);
    // Made when missing.
    EXPECT_TRUE(HacerCarpetaPrivada(base.File("nueva/sub")));
    EXPECT_EQ(ModoArchivo(base.File("nueva/sub")), 0700);
}

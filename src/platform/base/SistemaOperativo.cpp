/*
 * Answers questions about the user, machine, screen and network through a replaceable
 * TSistemaOperativo, and keeps files and folders restricted to their owner. Interfaces() reads the
 * network state and the two Elegir functions only choose from a list, so they also work on lists
 * built by hand. The file writers complete a temporary file beside the target and then give it the
 * final name, by rename to replace or by link to create only. Failures come back as return values.
 */
#include "platform/base/SistemaOperativo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{

// Not owned: whoever sets it must keep the object alive until it is replaced. Null selects the
// real system.
TSistemaOperativo* g_sistema = nullptr;

// Lowest index first, so the choice does not depend on the order of the list; equal indexes keep
// their given order.
void OrdenarPorIndice(QList<TSistemaOperativo::TInterfazRed>& interfaces)
{
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const auto& a, const auto& b) { return a.indice < b.indice; });
}

} // namespace

TSistemaOperativo& TSistemaOperativo::Actual()
{
    static TSistemaOperativoReal real;
    return g_sistema ? *g_sistema : real;
}

void TSistemaOperativo::Establecer(TSistemaOperativo* sistema)
{
    g_sistema = sistema;
}

QString TSistemaOperativo::ElegirDireccionIP(QList<TInterfazRed> interfaces)
{
    OrdenarPorIndice(interfaces);
    // With loopback at index 1, an inactive card at 2 and an active one with IPv4 at 3, the first
    // address of index 3 is returned.
    for (const auto& i : interfaces)
        if (i.activa && !i.bucleLocal && !i.direccionesIPv4.isEmpty())
            return i.direccionesIPv4.first();
    return QStringLiteral("127.0.0.1");
}

QString TSistemaOperativo::ElegirDireccionMAC(QList<TInterfazRed> interfaces)
{
    static const QRegularExpression separadores(QStringLiteral("[^0-9A-Fa-f]"));
    static const QRegularExpression seisOctetos(QStringLiteral("^[0-9A-F]{12}$"));
    OrdenarPorIndice(interfaces);
    for (const auto& i : interfaces) {
        // Unlike the IP choice, this one does not require the interface to be active, so a card
        // that is down can still supply the address.
        if (i.bucleLocal)
            continue;
        // Separators go and letters are raised before the test, as the pattern accepts upper case
        // only: "0a:1b" turns into "0A1B".
        const QString mac = QString(i.direccionFisica).remove(separadores).toUpper();
        // Tunnels and other virtual links report no address, or one of zeros; neither names
        // the machine.
        if (seisOctetos.match(mac).hasMatch() && mac != QLatin1String("000000000000"))
            return mac;
    }
    return QStringLiteral("000000000000");
}

QString TSistemaOperativoReal::NombreUsuario() const
{
    // sysconf gives -1 when the system states no size; the fixed size then serves.
    long tam = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(tam > 0 ? static_cast<size_t>(tam) : 16384);
    passwd pw{};
    passwd* resultado = nullptr;
    // A user without an entry gives a return of 0 and a null result, so both are tested.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &resultado) != 0 || !resultado)
        return QString();
    // pw_name points into the local buffer and must be copied before returning.
    return QString::fromLocal8Bit(resultado->pw_name);
}

QString TSistemaOperativoReal::NombreEquipo() const
{
    return QSysInfo::machineHostName();
}

QString TSistemaOperativoReal::DireccionIP() const
{
    return ElegirDireccionIP(Interfaces());
}

QString TSistemaOperativoReal::DireccionMAC() const
{
    return ElegirDireccionMAC(Interfaces());
}

int TSistemaOperativoReal::PPIPantalla() const
{
    // Screens exist only under a QGuiApplication; a console program, or one with no application
    // object yet, gets 96.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 96;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? qRound(pantalla->logicalDotsPerInch()) : 96;
}

QList<TSistemaOperativo::TInterfazRed> TSistemaOperativoReal::Interfaces()
{
    QList<TInterfazRed> interfaces;
    for (const QNetworkInterface& red : QNetworkInterface::allInterfaces()) {
        TInterfazRed i;
        i.indice = red.index();
        // Both flags must be set: an interface that is enabled but not running does not count as
        // active.
        i.activa = red.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
        i.bucleLocal = red.flags().testFlag(QNetworkInterface::IsLoopBack) ||
                       red.type() == QNetworkInterface::Loopback;
        i.direccionFisica = red.hardwareAddress();
        for (const QNetworkAddressEntry& entrada : red.addressEntries())
            if (entrada.ip().protocol() == QAbstractSocket::IPv4Protocol)
                i.direccionesIPv4.append(entrada.ip().toString());
        interfaces.append(i);
    }
    return interfaces;
}

QString CarpetaPrivadaUsuario(const QString& Base, const QString& Prefijo)
{
    // The user number ends the name, so users sharing Base get separate folders: prefix "app-" and
    // user 1000 give "app-1000".
    const QString carpeta = QDir(Base).filePath(Prefijo + QString::number(::getuid()));
    return HacerCarpetaPrivada(carpeta) ? carpeta : QString();
}

namespace
{
// Writes the bytes to a new file beside Ruta, created with mode 0600 (never readable by others,
// not even for a moment) and flushed; its name, or empty text when it could not be written.
QByteArray EscribirTemporalPrivado(const QString& Ruta, const QByteArray& Contenido)
{
    // mkstemp writes the real name over the X's in this array. The file must lie in the target's
    // folder because rename and link cannot cross file systems.
    QByteArray temporal = QFile::encodeName(Ruta) + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data()); // mode 0600 from its creation
    if (fd < 0)
        return {};
    qsizetype escrito = 0;
    while (escrito < Contenido.size()) {
        // write may take fewer bytes than asked, so each turn continues from what has been
        // written. Empty content skips the loop and yields a valid empty file.
        const ssize_t n = ::write(fd, Contenido.constData() + escrito, size_t(Contenido.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        escrito += n;
    }
    // Flushed before the caller gives it the final name, so that name does not come to stand for
    // data still waiting to reach the disk.
    bool ok = escrito == Contenido.size() && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temporal.constData());
        return {};
    }
    return temporal;
}

// The owner's bits (Qt reports them twice: as the owner's and as the current user's).
constexpr QFileDevice::Permissions kBitsPropios =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kSoloPropietarioCarpeta =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

bool GuardarArchivoPrivado(const QString& Ruta, const QByteArray& Contenido)
{
    const QByteArray temporal = EscribirTemporalPrivado(Ruta, Contenido);
    if (temporal.isEmpty())
        return false;
    // Replaces an existing target in one step. The result has the temporary file's mode, whatever
    // the old file had, and a symbolic link at Ruta is itself replaced.
    const bool ok = ::rename(temporal.constData(), QFile::encodeName(Ruta).constData()) == 0;
    if (!ok)
        ::unlink(temporal.constData());
    return ok;
}

TCreacionPrivada CrearArchivoPrivadoNuevo(const QString& Ruta, const QByteArray& Contenido)
{
    const QByteArray temporal = EscribirTemporalPrivado(Ruta, Contenido);
    if (temporal.isEmpty())
        return TCreacionPrivada::Fallo;
    // link() never replaces: of two programs creating the file at once, one wins.
    const int r = ::link(temporal.constData(), QFile::encodeName(Ruta).constData());
    // Saved at once, because the unlink that follows may change errno. That unlink drops only the
    // temporary name; after a successful link the data remains under Ruta.
    const int error = errno;
    ::unlink(temporal.constData());
    if (r == 0)
        return TCreacionPrivada::Creado;
    return error == EEXIST ? TCreacionPrivada::YaExistia : TCreacionPrivada::Fallo;
}

bool HacerCarpetaPrivada(const QString& Carpeta)
{
    if (!QFileInfo::exists(Carpeta) && !QDir().mkpath(Carpeta))
        return false;
    const QFileInfo info(Carpeta);
    // Someone else's folder, or a link to elsewhere, is left as it is.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return false;
    bool ok = QFile::setPermissions(Carpeta, kSoloPropietarioCarpeta);
    // Subfolders are not entered; the folder's own mode already bars other users from reaching
    // them.
    const QFileInfoList archivos =
        QDir(Carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // The call comes before "&& ok" so that one failure does not stop the remaining files from
    // being restricted.
    for (const QFileInfo& archivo : archivos)
        ok = HacerArchivoPrivado(archivo.filePath()) && ok;
    return ok;
}

bool HacerArchivoPrivado(const QString& Ruta)
{
    const QFileInfo info(Ruta);
    if (!info.exists() || info.isSymLink() || info.ownerId() != ::getuid())
        return false;
    const QFileDevice::Permissions permisos = info.permissions();
    if (!(permisos & ~kBitsPropios))
        return true;
    // Masking only takes permissions away: 0644 becomes 0600 and 0755 becomes 0700, while a
    // read-only 0444 becomes 0400 and gains no write bit.
    return QFile::setPermissions(Ruta, permisos & kBitsPropios);
}

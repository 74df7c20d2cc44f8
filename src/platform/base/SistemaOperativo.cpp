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

TSistemaOperativo* g_sistema = nullptr;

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
        if (i.bucleLocal)
            continue;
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
    long tam = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(tam > 0 ? static_cast<size_t>(tam) : 16384);
    passwd pw{};
    passwd* resultado = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &resultado) != 0 || !resultado)
        return QString();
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
    const QString carpeta = QDir(Base).filePath(Prefijo + QString::number(::getuid()));
    if (!QFileInfo::exists(carpeta) && !QDir().mkpath(carpeta))
        return {};
    const QFileInfo info(carpeta);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return {};
    if (!QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner))
        return {};
    return carpeta;
}

bool GuardarArchivoPrivado(const QString& Ruta, const QByteArray& Contenido)
{
    QByteArray temporal = QFile::encodeName(Ruta) + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data()); // mode 0600 from its creation
    if (fd < 0)
        return false;
    qsizetype escrito = 0;
    while (escrito < Contenido.size()) {
        const ssize_t n = ::write(fd, Contenido.constData() + escrito, size_t(Contenido.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        escrito += n;
    }
    bool ok = escrito == Contenido.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporal.constData(), QFile::encodeName(Ruta).constData()) == 0;
    if (!ok)
        ::unlink(temporal.constData());
    return ok;
}

#include "platform/base/Proceso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace
{

// The kernel keeps at most 15 characters of a command name.
constexpr int kLargoNombreComando = 15;

QString SinRutaNiExe(QString nombre)
{
    nombre = nombre.trimmed();
    const qsizetype barra = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    if (barra >= 0)
        nombre = nombre.mid(barra + 1);
    if (nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre;
}

// A process that has ended but not yet been collected by its parent (state "Z" or "X" in its
// stat line) still shows its command name, and no longer runs.
bool EsProcesoTerminado(const QString& carpetaProceso)
{
    QFile stat(carpetaProceso + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray linea = stat.readLine();
    const qsizetype cierre = linea.lastIndexOf(')');
    if (cierre < 0 || cierre + 2 >= linea.size())
        return true;
    const char estado = linea[cierre + 2];
    return estado == 'Z' || estado == 'X';
}

bool NombreIgual(const QString& a, const QString& b)
{
    return !a.isEmpty() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool TProceso::IniciarDesacoplado(const QString& programa, const QStringList& argumentos,
                                  const QString& carpeta, qint64* pid)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    proceso.setWorkingDirectory(carpeta);
    proceso.setStandardInputFile(QProcess::nullDevice());
    return proceso.startDetached(pid);
}

int TProceso::EjecutarYEsperar(const QString& programa, const QStringList& argumentos, int esperaMs,
                               QByteArray* salida, const QString& carpeta)
{
    QProcess proceso;
    proceso.setWorkingDirectory(carpeta);
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setProcessChannelMode(salida ? QProcess::ForwardedErrorChannel
                                         : QProcess::ForwardedChannels);
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted(-1))
        return -1;
    if (!proceso.waitForFinished(esperaMs)) {
        proceso.kill();
        proceso.waitForFinished(-1);
        if (salida)
            *salida = proceso.readAllStandardOutput();
        return -1;
    }
    if (salida)
        *salida = proceso.readAllStandardOutput();
    return proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
}

QList<TProceso::TNombresProceso> TProceso::ProcesosEnEjecucion()
{
    QList<TNombresProceso> procesos;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid[0].isDigit())
            continue;
        if (EsProcesoTerminado(proc.filePath(pid)))
            continue;
        TNombresProceso p;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            p.comando = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // Other users' executables cannot be read; their command name still counts.
        QString exe = QFile::symLinkTarget(proc.filePath(pid + QStringLiteral("/exe")));
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        p.ejecutable = exe.isEmpty() ? QString() : QFileInfo(exe).fileName();
        if (!p.comando.isEmpty() || !p.ejecutable.isEmpty())
            procesos.append(p);
    }
    return procesos;
}

bool TProceso::CoincideNombre(const QString& nombrePrograma, const TNombresProceso& proceso)
{
    const QString buscado = SinRutaNiExe(nombrePrograma);
    if (buscado.isEmpty())
        return false;
    if (NombreIgual(SinRutaNiExe(proceso.ejecutable), buscado))
        return true;
    const QString comando = SinRutaNiExe(proceso.comando);
    if (NombreIgual(comando, buscado))
        return true;
    // A long name shows cut in the command name; the cut name of the full program name
    // (with ".exe", as Wine shows it, or without) must match it. When the command name is just
    // the cut name of a readable executable, that executable's full name has decided already.
    if (proceso.comando.size() < kLargoNombreComando ||
        proceso.ejecutable.startsWith(proceso.comando, Qt::CaseInsensitive))
        return false;
    const QString conExe = buscado + QStringLiteral(".exe");
    return NombreIgual(proceso.comando, buscado.left(kLargoNombreComando)) ||
           NombreIgual(proceso.comando, conExe.left(kLargoNombreComando));
}

bool TProceso::EstaEnEjecucion(const QString& nombrePrograma)
{
    const auto procesos = ProcesosEnEjecucion();
    return std::any_of(procesos.begin(), procesos.end(),
                       [&](const TNombresProceso& p) { return CoincideNombre(nombrePrograma, p); });
}

#include "core/shell/startup/RutinasProceso.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Proceso.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{
void Aviso(const QString& texto)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), texto);
}

// Returns after that many milliseconds, processing events meanwhile.
void EsperarProcesando(int milisegundos)
{
    QDeadlineTimer plazo(milisegundos);
    while (!plazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
} // namespace

QString MotivoFalloInicio(const QString& programa)
{
    const bool conCarpeta = programa.contains(QLatin1Char('/'));
    if (conCarpeta && !QFileInfo(QFileInfo(programa).absolutePath()).isDir())
        return QStringLiteral("El camino(path) del archivo ") + programa +
               QStringLiteral(" no ha sido encontrado.");
    const QString ruta = conCarpeta ? programa : QStandardPaths::findExecutable(programa);
    const QFileInfo archivo(ruta);
    if (ruta.isEmpty() || !archivo.exists())
        return QStringLiteral("El archivo ") + programa + QStringLiteral(" no ha sido encontrado.");
    if (!archivo.isFile() || !archivo.isExecutable())
        return QStringLiteral("El archivo ") + programa +
               QStringLiteral(" no es válido o no es una aplicación Win32.");
    return QStringLiteral("Error desconocido de tipo ") + QString::number(QProcess::FailedToStart) +
           QStringLiteral(".");
}

bool EjecutarPrograma(const QString& programa, const QStringList& argumentos, const QString& modo)
{
    if (TProceso::IniciarDesacoplado(programa, argumentos))
        return true;
    if (!modo.contains(QLatin1String("SinMensaje")))
        Aviso(MotivoFalloInicio(programa));
    return false;
}

int EjecutarOcultoYEsperar(const QString& aplicacion, const QStringList& argumentos)
{
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start(aplicacion, argumentos);
    if (!proceso.waitForStarted()) {
        Aviso(QStringLiteral("Error de Creación del Proceso: ") +
              QString::number(int(proceso.error())));
        return -1;
    }
    while (!proceso.waitForFinished(50))
        QCoreApplication::processEvents();
    return proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
}

bool GrabarArchivoBat(const QString& archivo, const QString& texto, int esperaMs)
{
    QSaveFile salida(archivo);
    bool ok = salida.open(QIODevice::WriteOnly);
    if (ok) {
        salida.write(texto.toUtf8());
        ok = salida.commit();
    }
    if (!ok)
        Aviso(QStringLiteral("Error de Creación del Archivo (.bat). Motivo: ") +
              salida.errorString());
    EsperarProcesando(esperaMs);
    return ok;
}

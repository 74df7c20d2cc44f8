/*
 * Runs LibreOffice as a child process to convert, print or edit documents. Convertir, Imprimir and
 * Editar only build arguments; Ejecutar starts the program, waits in a local event loop and turns
 * each kind of failure into an error text. Because that loop keeps delivering events, another run
 * can begin before the first returns, and the static profile and its in-use flag exist to keep the
 * two apart.
 */
#include "platform/office/LibreOffice.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace office
{

QString TLibreOffice::Ejecutable()
{
    // The path is searched on every call, with no cached result, so a later installation is
    // noticed.
    for (const char* nombre : {"soffice", "libreoffice"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

QString TLibreOffice::MensajeNoInstalado()
{
    return QStringLiteral("LibreOffice no está instalado en este equipo: no es posible convertir, "
                          "imprimir ni abrir documentos de Word. Instale el paquete libreoffice.");
}

QStringList TLibreOffice::Argumentos(const QString& CarpetaPerfil, const QStringList& Resto,
                                     bool Oculto)
{
    QStringList args{QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(CarpetaPerfil).toString(QUrl::FullyEncoded)};
    if (Oculto)
        args << QStringLiteral("--headless") << QStringLiteral("--invisible");
    args << QStringLiteral("--norestore") << QStringLiteral("--nolockcheck") << Resto;
    return args;
}

bool TLibreOffice::Ejecutar(const QStringList& Resto, bool Oculto, int Segundos, QString& Error)
{
    const QString programa = Ejecutable();
    if (programa.isEmpty()) {
        Error = MensajeNoInstalado();
        return false;
    }
    // One private profile for the program's runs (building a profile takes LibreOffice
    // longer than most conversions); a run started while another waits gets a fresh one.
    static QTemporaryDir perfilCompartido;
    // Set while a run holds the shared profile. A run started from the event loop of another finds
    // it true and makes its own folder, which is removed when that run returns.
    static bool enUso = false;
    std::optional<QTemporaryDir> perfilPropio;
    if (enUso)
        perfilPropio.emplace();
    const QTemporaryDir& perfil = perfilPropio ? *perfilPropio : perfilCompartido;
    if (!perfil.isValid()) {
        Error = perfil.errorString();
        return false;
    }
    // Only the run that took the shared profile may clear the flag; a nested run ends while the
    // outer one is still using it.
    const bool eraCompartido = !perfilPropio;
    enUso = true;
    const auto liberar = qScopeGuard([eraCompartido] {
        if (eraCompartido)
            enUso = false;
    });
    QProcess proceso;
    // Error output is merged in so that the message for a failed exit code can include it.
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop espera;
    QObject::connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
    // A process that fails to start never emits finished, so this signal has to end the wait.
    // Other errors, such as a crash, are still followed by finished.
    QObject::connect(&proceso, &QProcess::errorOccurred, &espera, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            espera.quit();
    });
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    proceso.start(programa, Argumentos(perfil.path(), Resto, Oculto));
    if (Segundos > 0)
        limite.start(Segundos * 1000);
    // A start that fails at once may have called quit before the loop was running, which has no
    // effect; entering the loop then would wait for a signal already sent.
    if (proceso.state() != QProcess::NotRunning || proceso.error() != QProcess::FailedToStart)
        espera.exec();
    if (proceso.error() == QProcess::FailedToStart) {
        Error = QStringLiteral("Error de Creación del Proceso: %1").arg(int(proceso.error()));
        return false;
    }
    // Still running here means the time limit ended the wait. This is tested before the exit code,
    // which means nothing until the process has finished.
    if (proceso.state() != QProcess::NotRunning) {
        proceso.kill();
        proceso.waitForFinished(5000);
        Error = QStringLiteral("LibreOffice no terminó en %1 segundos").arg(Segundos);
        return false;
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        Error = QStringLiteral("LibreOffice terminó con el código %1: %2")
                    .arg(proceso.exitCode())
                    .arg(QString::fromLocal8Bit(proceso.readAll()).trimmed());
        return false;
    }
    return true;
}

bool TLibreOffice::Convertir(const QString& Origen, const QString& Filtro,
                             const QString& CarpetaDestino, QString& Salida, QString& Error)
{
    Salida.clear();
    const QFileInfo origen(Origen);
    if (!origen.isFile()) {
        Error = QStringLiteral("No existe el documento %1").arg(Origen);
        return false;
    }
    if (!Ejecutar({QStringLiteral("--convert-to"), Filtro, QStringLiteral("--outdir"),
                   CarpetaDestino, origen.absoluteFilePath()},
                  true, SegundosLimite, Error))
        return false;
    // The extension is the part of the filter before the first colon: "txt:Text (encoded):UTF8"
    // gives txt, and plain "pdf" gives pdf.
    const QString extension = Filtro.section(QLatin1Char(':'), 0, 0);
    // Rebuilds the name LibreOffice gives its output. Only the last suffix is replaced, so
    // acta.final.doc converted to pdf is expected as acta.final.pdf.
    const QString producido =
        QDir(CarpetaDestino).filePath(origen.completeBaseName() + QLatin1Char('.') + extension);
    // A zero exit code is not taken as proof of a conversion; the file must exist before Salida is
    // set.
    if (!QFileInfo::exists(producido)) {
        Error = QStringLiteral("LibreOffice no ha podido convertir %1 a %2").arg(Origen, extension);
        return false;
    }
    Salida = producido;
    return true;
}

bool TLibreOffice::Imprimir(const QString& Documento, const QString& Impresora, QString& Error)
{
    // An absolute path does not depend on the working folder, and a document whose name starts
    // with a dash cannot be read as an option.
    const QString ruta = QFileInfo(Documento).absoluteFilePath();
    QStringList resto;
    if (Impresora.isEmpty())
        resto << QStringLiteral("-p") << ruta;
    else
        resto << QStringLiteral("--pt") << Impresora << ruta;
    return Ejecutar(resto, true, SegundosLimite, Error);
}

bool TLibreOffice::Editar(const QString& Documento, QString& Error)
{
    // Runs visibly and with a limit of 0, so no timer is started and SegundosLimite does not cut
    // an editing session short.
    return Ejecutar({QStringLiteral("--nologo"), QFileInfo(Documento).absoluteFilePath()}, false, 0,
                    Error);
}

} // namespace office

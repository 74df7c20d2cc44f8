// The program's entry: the start-up settings, the program-wide windows in their order (the
// framework form connects the databases, creating them on a first start), then the message
// loop until the main window closes. The main window's first show logs the user in and
// activates the company.
#include "app/RegistroAreas.h"
#include "core/shell/mainwindow/ArranquePrograma.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "platform/base/MessageSink.h"
#include "platform/base/ZonaHoraria.h"
#include "platform/ui/Aplicacion.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/TraduccionesQt.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace
{

// An automated start-up check (TARVELO_PRUEBA_ARRANQUE) has nobody to answer messages: they
// are recorded into its folder instead.
void GuardarMensajes(const THeadlessMessageSink& sink, const QString& carpeta)
{
    QDir().mkpath(carpeta);
    QFile archivo(QDir(carpeta).filePath(QStringLiteral("mensajes.txt")));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const auto& e : sink.Shown())
        archivo.write((e.kind + QLatin1Char(' ') + e.text + QLatin1Char('\n')).toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: local-time conversions then read the zone file once.
    FijarZonaHorariaDelProceso();
    // The embedded browser engine shares its drawing contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // An exception that reaches the event loop is shown, and the program goes on.
    TAplicacion app(argc, argv);
    // The application name also names the per-user data folder (~/.local/share/Tarvelo).
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    // Qt's own dialogs (files, printers) speak the program's language.
    InstalarTraduccionesQt(app);
    // Figures and dates follow the program's one Spanish form (decimal comma) whatever the
    // machine is set to, also where a window writes them through Qt's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    // The program's message window answers every message.
    const QString carpetaPrueba = qEnvironmentVariable("TARVELO_PRUEBA_ARRANQUE");
    TDialogMessageSink dialogoMensajes;
    THeadlessMessageSink mensajesPrueba;
    if (carpetaPrueba.isEmpty())
        TMensajeria::Instance().SetSink(&dialogoMensajes);
    else
        TMensajeria::Instance().SetSink(&mensajesPrueba);

    RegistrarAreas();

    int resultado = 1;
    {
        TArranquePrograma arranque;
        // A failure to start has been shown already.
        if (arranque.Iniciar()) {
            arranque.Principal()->show();
            resultado = app.exec();
        }
    }
    TMensajeria::Instance().SetSink(nullptr);
    if (!carpetaPrueba.isEmpty())
        GuardarMensajes(mensajesPrueba, carpetaPrueba);
    return resultado;
}

#include "platform/ui/Aplicacion.h"

#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QPointer>

namespace
{

void MostrarAviso(QObject*, const QString& Texto)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), Texto);
}

// An exception shown while another one is being shown (the message window runs its own event
// loop) is not shown again on top of it.
bool g_mostrando = false;

} // namespace

TAplicacion::TAplicacion(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

TAplicacion::~TAplicacion() = default;

std::function<void(QObject*, const QString&)>& TAplicacion::ManejadorExcepciones()
{
    static std::function<void(QObject*, const QString&)> manejador = MostrarAviso;
    return manejador;
}

void TAplicacion::MostrarExcepcion(QObject* Receptor, std::exception_ptr Excepcion)
{
    QString texto;
    try {
        std::rethrow_exception(Excepcion);
    } catch (const EAbort&) {
        return;
    } catch (const EDatabaseError& e) {
        texto = e.Message();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QStringLiteral("Se ha producido un error no identificado.");
    }
    if (g_mostrando)
        return;
    // Nobody to show it to (a run before any message sink is set): written to the log.
    if (!TMensajeria::Instance().Sink()) {
        qWarning("%s", qPrintable(texto));
        return;
    }
    g_mostrando = true;
    try {
        const auto& manejador = ManejadorExcepciones();
        (manejador ? manejador : MostrarAviso)(Receptor, texto);
    } catch (...) {
        // Showing the message failed: the program goes on all the same.
    }
    g_mostrando = false;
}

bool TAplicacion::notify(QObject* receiver, QEvent* event)
{
    QPointer<QObject> receptor(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        MostrarExcepcion(receptor.data(), std::current_exception());
        // The event was handled, even though its handler failed.
        return true;
    }
}

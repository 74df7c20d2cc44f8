/*
 * Runs one request on a thread of its own while a local event loop keeps the calling thread
 * serving events, then returns the response or rethrows the failure there.
 */
#include "tax/services/SeguimientoEnvioTBAI.h"

#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

THTTPResponse TSeguimientoEnvioTBAI::Ejecutar(const std::function<THTTPResponse()>& Peticion)
{
    THTTPResponse respuesta;
    std::exception_ptr fallo;
    QEventLoop espera;
    const std::unique_ptr<QThread> hilo(QThread::create([&] {
        try {
            respuesta = Peticion();
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // over to the calling thread.
            fallo = std::current_exception();
        }
    }));
    // Queued, so that a request finished before exec() begins still ends the loop: the quit waits
    // in the calling thread's queue.
    QObject::connect(hilo.get(), &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
    hilo->start();
    espera.exec();
    hilo->wait();
    if (fallo)
        std::rethrow_exception(fallo);
    return respuesta;
}

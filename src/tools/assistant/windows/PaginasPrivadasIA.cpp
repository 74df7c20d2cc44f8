/*
 * Answers the embedded browser's requests for the private scheme with one named HTML page, read
 * whole from the folder given at construction.
 */
#include "tools/assistant/windows/PaginasPrivadasIA.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>

TManejadorPaginasIA::TManejadorPaginasIA(const QString& Carpeta, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_carpeta(Carpeta)
{
}

void TManejadorPaginasIA::requestStarted(QWebEngineUrlRequestJob* Peticion)
{
    // Further slashes and dots do not match: "/chat.html" passes, "/../chat.html" does not.
    static const QRegularExpression nombre(QStringLiteral("^/[A-Za-z0-9_]+\\.html$"));
    const QUrl url = Peticion->requestUrl();
    const QString ruta = url.path();
    if (url.host() != QLatin1String("paginas") || !nombre.match(ruta).hasMatch()) {
        Peticion->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QFile archivo(QDir(m_carpeta).filePath(ruta.mid(1)));
    if (!archivo.open(QIODevice::ReadOnly)) {
        Peticion->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // A child of the request, the buffer outlives this method and goes with the request once the
    // reply is done.
    auto* cuerpo = new QBuffer(Peticion);
    cuerpo->setData(archivo.readAll());
    cuerpo->open(QIODevice::ReadOnly);
    Peticion->reply(QByteArrayLiteral("text/html;charset=utf-8"), cuerpo);
}

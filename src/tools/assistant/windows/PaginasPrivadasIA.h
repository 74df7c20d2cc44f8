#pragma once
// What the assistant's browsers reach: the pages of one private folder under a scheme of their
// own (any other name is not found), and the page's messages to the window over a web channel.

#include <QObject>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

// Serves "<scheme>://paginas/<file>" from the folder: a plain file name of it, nothing else.
class TManejadorPaginasIA : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    TManejadorPaginasIA(const QString& Carpeta, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* Peticion) override;

private:
    QString m_carpeta;
};

// The object the page script posts its messages to.
class TPuenteMensajesIA : public QObject
{
    Q_OBJECT
public:
    explicit TPuenteMensajesIA(std::function<void(const QString&)> Receptor, QObject* parent)
        : QObject(parent), m_receptor(std::move(Receptor))
    {
    }

public slots:
    void Mensaje(const QString& Json)
    {
        if (m_receptor)
            m_receptor(Json);
    }

private:
    std::function<void(const QString&)> m_receptor;
};

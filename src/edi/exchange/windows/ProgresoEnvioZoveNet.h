#pragma once
// The progress window of a batch of calls to the platform (a mass send, a resend of several
// documents, a synchronisation): which document is on its way, and a cancel that takes effect
// between documents, so that the call in flight (bounded by the client's time-out) has its
// answer recorded before the batch stops. The window that runs the batch is disabled meanwhile.

#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class TProgresoEnvioZoveNet
{
public:
    TProgresoEnvioZoveNet(QWidget* Ventana, const QString& Titulo, int Total);
    ~TProgresoEnvioZoveNet();
    TProgresoEnvioZoveNet(const TProgresoEnvioZoveNet&) = delete;
    TProgresoEnvioZoveNet& operator=(const TProgresoEnvioZoveNet&) = delete;

    // Before each document: false when the user cancelled (the batch ends here), else the
    // text shown and the count moved on.
    bool Siguiente(const QString& Texto);
    bool Cancelado() const;

    // The window's name, for whoever looks for it among the top-level windows.
    static const char* const kNombre;

private:
    std::unique_ptr<QProgressDialog> m_dialogo;
    QPointer<QWidget> m_ventana;
    int m_hechos = 0;
    bool m_cancelado = false;
};

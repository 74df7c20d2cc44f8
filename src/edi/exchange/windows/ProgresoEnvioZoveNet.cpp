#include "edi/exchange/windows/ProgresoEnvioZoveNet.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

const char* const TProgresoEnvioZoveNet::kNombre = "ProgresoEnvioZoveNet";

TProgresoEnvioZoveNet::TProgresoEnvioZoveNet(QWidget* Ventana, const QString& Titulo, int Total)
    : m_dialogo(std::make_unique<QProgressDialog>())
    , m_ventana(Ventana)
{
    // Not modal: only the window of the batch is held (disabled, so that nothing of it runs
    // again while the events are served between documents).
    m_dialogo->setObjectName(QString::fromLatin1(kNombre));
    m_dialogo->setWindowTitle(Titulo);
    m_dialogo->setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialogo->setRange(0, qMax(Total, 1));
    m_dialogo->setMinimumDuration(0);
    m_dialogo->setAutoClose(false);
    m_dialogo->setAutoReset(false);
    QObject::connect(m_dialogo.get(), &QProgressDialog::canceled, [this] { m_cancelado = true; });
    if (m_ventana)
        m_ventana->setEnabled(false);
    m_dialogo->show();
}

TProgresoEnvioZoveNet::~TProgresoEnvioZoveNet()
{
    if (m_ventana)
        m_ventana->setEnabled(true);
}

bool TProgresoEnvioZoveNet::Siguiente(const QString& Texto)
{
    // The first document goes at once; before each next one the cancel button is heard.
    if (m_hechos > 0)
        QCoreApplication::processEvents();
    if (Cancelado())
        return false;
    m_dialogo->setValue(m_hechos++);
    m_dialogo->setLabelText(Texto);
    return true;
}

bool TProgresoEnvioZoveNet::Cancelado() const
{
    return m_cancelado || m_dialogo->wasCanceled();
}

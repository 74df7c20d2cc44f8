#include "tax/windows/ProgresoEnvioTBAI.h"

#include <QProgressDialog>
#include <QPushButton>

const char* const TProgresoEnvioTBAI::kNombre = "ProgresoEnvioTBAI";

TProgresoEnvioTBAI::TProgresoEnvioTBAI(int Total)
    : m_dialogo(std::make_unique<QProgressDialog>())
    , m_total(Total)
{
    // Not modal: the window under it is disabled for the run, and nothing else of the program
    // is held by a sending.
    m_dialogo->setObjectName(QString::fromLatin1(kNombre));
    m_dialogo->setWindowTitle(QStringLiteral("Envío de facturas a la Hacienda"));
    m_dialogo->setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialogo->setRange(0, qMax(Total, 1));
    m_dialogo->setMinimumDuration(0);
    m_dialogo->setAutoClose(false);
    m_dialogo->setAutoReset(false);
    m_dialogo->setLabelText(QStringLiteral("Preparando el envío..."));
    QObject::connect(m_dialogo.get(), &QProgressDialog::canceled, [this] { Cancelar(); });
    m_dialogo->show();
}

TProgresoEnvioTBAI::~TProgresoEnvioTBAI() = default;

void TProgresoEnvioTBAI::Enviando(int NumeroFactura)
{
    if (m_cancelado)
        return;
    m_dialogo->setValue(m_hechas);
    ++m_hechas;
    m_dialogo->setLabelText(QStringLiteral("Enviando la factura %1 (%2 de %3)...")
                                .arg(NumeroFactura)
                                .arg(m_hechas)
                                .arg(m_total));
}

void TProgresoEnvioTBAI::Anadidas(int Cuantas)
{
    m_total += Cuantas;
    m_dialogo->setMaximum(qMax(m_total, 1));
}

void TProgresoEnvioTBAI::Cancelar()
{
    m_cancelado = true;
    // The dialogue stays until the request in flight has its answer recorded.
    m_dialogo->show();
    m_dialogo->setLabelText(QStringLiteral("Cancelando: se espera la respuesta de la factura en curso..."));
    if (auto* boton = m_dialogo->findChild<QPushButton*>())
        boton->setEnabled(false);
}

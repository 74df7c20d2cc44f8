/*
 * Drains a queue of invoice numbers from the Qt event loop. Encolar appends to it and Programar
 * sets a timer whose call to Ejecutar either puts the run off or passes the queue to EnviarCola.
 * The flags m_programado and m_ejecutando allow one timer and one run at a time; an invoice queued
 * during a run is taken by that run's own loop.
 */
#include "tax/services/EnvioTrasFacturar.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "tax/services/SeguimientoEnvioTBAI.h"
#include "tax/services/TMDTicketBAI.h"

#include <QTimer>

namespace
{
// How soon a run put off (a transaction or the batch sending on) is tried again.
constexpr int kReintentoEnvioTrasFacturarMs = 200;
} // namespace

TEnvioTrasFacturar::TEnvioTrasFacturar(TMDTicketBAI& Modulo)
    : m_modulo(Modulo)
{
}

TEnvioTrasFacturar::~TEnvioTrasFacturar() = default;

std::function<std::unique_ptr<TSeguimientoEnvioTBAI>(int Total)>& TEnvioTrasFacturar::Seguimiento()
{
    static std::function<std::unique_ptr<TSeguimientoEnvioTBAI>(int)> seguimiento;
    return seguimiento;
}

QString TEnvioTrasFacturar::Encolar(int NumeroFactura)
{
    QString error;
    // With 11 queued or being sent, 12 may queue behind it although 11 is not registered yet.
    // Otherwise, or if the chain could not be read, EsperaEnCadena decides and words the reason.
    const QList<int> anterior = m_modulo.AnterioresSinRegistrar(NumeroFactura, error, {}, 1);
    const bool trasOtra = error.isEmpty() && !anterior.isEmpty() &&
                          (anterior.first() == m_enviando || m_cola.contains(anterior.first()));
    if (!trasOtra) {
        const QString espera = m_modulo.EsperaEnCadena(NumeroFactura);
        if (!espera.isEmpty())
            return espera;
    }
    m_cola << NumeroFactura;
    Programar();
    return {};
}

void TEnvioTrasFacturar::Programar(int EsperaMs)
{
    if (m_programado || m_ejecutando)
        return;
    m_programado = true;
    QTimer::singleShot(EsperaMs, &m_contexto, [this] {
        // Cleared before the run, so that Ejecutar can set a new timer when it has to put itself
        // off.
        m_programado = false;
        Ejecutar();
    });
}

void TEnvioTrasFacturar::Ejecutar()
{
    if (m_ejecutando || m_cola.isEmpty())
        return;
    TXOQDatabase* db = m_modulo.Database();
    if ((db && db->InTransaction()) || m_modulo.Transporte) {
        Programar(kReintentoEnvioTrasFacturarMs);
        return;
    }
    m_ejecutando = true;
    const std::unique_ptr<TSeguimientoEnvioTBAI> seguimiento =
        Seguimiento() ? Seguimiento()(int(m_cola.size())) : std::make_unique<TSeguimientoEnvioTBAI>();
    const QStringList informe = EnviarCola(*seguimiento);
    m_ejecutando = false;
    if (!informe.isEmpty())
        MensajeAviso(informe.join(QStringLiteral("\r\n")));
}

QStringList TEnvioTrasFacturar::EnviarCola(TSeguimientoEnvioTBAI& Seguimiento)
{
    QStringList informe;
    // The size after the last take: if 2 were left and 3 are found, Anadidas(1) raises the total.
    qsizetype vistas = m_cola.size();
    while (!m_cola.isEmpty() && !Seguimiento.Cancelado()) {
        if (m_cola.size() > vistas)
            Seguimiento.Anadidas(int(m_cola.size() - vistas));
        m_enviando = m_cola.takeFirst();
        vistas = m_cola.size();
        Seguimiento.Enviando(m_enviando);
        // Set for each invoice: whatever ran meanwhile, this run's requests leave this thread.
        m_modulo.Transporte = [&Seguimiento](const std::function<THTTPResponse()>& p) { return Seguimiento.Ejecutar(p); };
        const QString r = m_modulo.EnviarTicketBAI(m_enviando, QStringLiteral("Enviar"));
        // The function holds a reference to Seguimiento, which ends with the run, and while set it
        // would make Ejecutar put itself off.
        m_modulo.Transporte = nullptr;
        if (!r.isEmpty())
            informe << QStringLiteral("N.Factura %1 %2").arg(m_enviando).arg(r);
        m_enviando = 0;
    }
    // Only a cancelled run leaves invoices here; their stored state is not touched.
    if (!m_cola.isEmpty()) {
        QStringList quedan;
        for (int n : std::as_const(m_cola))
            quedan << QString::number(n);
        informe << QStringLiteral("Envío cancelado: las facturas %1 quedan pendientes de envío")
                       .arg(quedan.join(QStringLiteral(", ")));
        m_cola.clear();
    }
    return informe;
}

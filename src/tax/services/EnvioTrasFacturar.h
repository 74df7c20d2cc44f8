#pragma once
// The sending of the registrations that invoicing has just made final. The invoicing hands each
// invoice over and returns at once; the records go to the authority from the event loop, one
// after another in the order given, each request off the calling thread (TSeguimientoEnvioTBAI)
// with the window layer's progress and cancel. Until its answer an invoice stays "Pendiente", so
// a run cancelled, ended or never run leaves it for the batch sending. An invoice whose earlier
// record of its chain is on its way or queued waits in the queue behind it.
//
// The database work stays on the calling thread, which owns the connection. A run begins only
// while that connection has no transaction open and no other sending of the module is on (the
// batch window's): its answers are written by themselves, never inside someone else's work.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TMDTicketBAI;
class TSeguimientoEnvioTBAI;

class TEnvioTrasFacturar
{
public:
    explicit TEnvioTrasFacturar(TMDTicketBAI& Modulo);
    ~TEnvioTrasFacturar();
    TEnvioTrasFacturar(const TEnvioTrasFacturar&) = delete;
    TEnvioTrasFacturar& operator=(const TEnvioTrasFacturar&) = delete;

    // Queues the invoice's registration: empty when queued; else why it waits (an earlier record
    // of its chain the authority does not hold and no run sends), and it is not queued.
    QString Encolar(int NumeroFactura);
    // Whether an invoice is queued or on its way.
    bool EnCurso() const { return m_enviando != 0 || !m_cola.isEmpty(); }

    // The window layer's progress and cancel for a run of that many invoices; not set: none.
    static std::function<std::unique_ptr<TSeguimientoEnvioTBAI>(int Total)>& Seguimiento();

private:
    void Programar(int EsperaMs = 0);
    void Ejecutar();
    // The run's lines for the report, one per invoice with something to say.
    QStringList EnviarCola(TSeguimientoEnvioTBAI& Seguimiento);

    TMDTicketBAI& m_modulo;
    QList<int> m_cola;
    int m_enviando = 0; // the invoice on its way
    bool m_ejecutando = false;
    bool m_programado = false;
    // The timers' context: they die with the module.
    QObject m_contexto;
};

#pragma once
// One question answered on a thread of its own, so that the window stays responsive while the
// model takes its time. The worker asks the conversation's client and, in the general flow,
// runs the generated statement on a read-only connection of its own to the company database,
// opened on the worker thread. Status texts and the completion reach the thread that started
// it through its event loop; the object frees its thread when the completion has been handed
// over.

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlSoloLectura.h"
#include "tools/assistant/PreguntaIA.h"

#include <QObject>

#include <functional>
#include <memory>

class TConjuntosDatosIA;

class TTrabajadorPreguntaIA : public QObject
{
    Q_OBJECT
public:
    // Conjuntos is read and written only on the starting thread (the data set is kept there,
    // the worker waiting for it).
    TTrabajadorPreguntaIA(IClienteIA& Cliente, TConjuntosDatosIA& Conjuntos, const TSqlConnectionParams& Empresa,
                          const TLimitesLectura& Limites, QObject* parent = nullptr);
    // Waits for a running request: the owner keeps the object until Terminada (the window
    // refuses to close while busy), as the worker waits on this thread to keep a data set.
    ~TTrabajadorPreguntaIA() override;

    // Starts the request on a new thread; false while one is still running.
    bool Iniciar(const TPeticionIA& Peticion);
    bool Ocupado() const { return m_ocupado; }

signals:
    void Estado(const QString& Texto);
    // On the starting thread, once per request; Ocupado() is false by then.
    void Terminada(const TPeticionIA& Peticion, const TRespuestaIA& Respuesta);

private:
    IClienteIA& m_cliente;
    TConjuntosDatosIA& m_conjuntos;
    TSqlConnectionParams m_empresa;
    TLimitesLectura m_limites;
    bool m_ocupado = false;
    std::unique_ptr<QThread> m_hilo;
};

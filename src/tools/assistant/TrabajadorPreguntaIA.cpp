#include "tools/assistant/TrabajadorPreguntaIA.h"

#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/EjecutorSentenciasIA.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

TTrabajadorPreguntaIA::TTrabajadorPreguntaIA(IClienteIA& Cliente, TConjuntosDatosIA& Conjuntos,
                                             const TSqlConnectionParams& Empresa, const TLimitesLectura& Limites,
                                             QObject* parent)
    : QObject(parent), m_cliente(Cliente), m_conjuntos(Conjuntos), m_empresa(Empresa), m_limites(Limites)
{
}

TTrabajadorPreguntaIA::~TTrabajadorPreguntaIA()
{
    // The owner waits for the completion before it goes (the window refuses to close while
    // busy); a thread still running here is waited for, never left with a dangling owner.
    if (m_hilo)
        m_hilo->wait();
}

bool TTrabajadorPreguntaIA::Iniciar(const TPeticionIA& Peticion)
{
    if (m_ocupado)
        return false;
    if (m_hilo)
        m_hilo->wait();
    m_hilo.reset(QThread::create([this, Peticion] {
        TEjecutorSentenciasIA ejecutor(m_limites);
        bool abierto = false;
        TServiciosPeticionIA s;
        s.EjecutarSentencia = [&](const QString& Sentencia) {
            if (!abierto && !ejecutor.Open(m_empresa))
                return TResultadoSentenciaIA{QStringLiteral("Error. ") + ejecutor.LastError(), true};
            abierto = true;
            return ejecutor.Ejecutar(Sentencia);
        };
        // The data sets belong to the starting thread: kept there while the worker waits.
        s.GuardarDataSet = [this](const QString& Descripcion, const QString& Texto) {
            QString id;
            QMetaObject::invokeMethod(
                this, [&] { id = m_conjuntos.StoreDataSet(Descripcion, Texto); }, Qt::BlockingQueuedConnection);
            return id;
        };
        s.Estado = [this](const QString& Texto) {
            QMetaObject::invokeMethod(this, [this, Texto] { emit Estado(Texto); }, Qt::QueuedConnection);
        };
        s.Ticks = [] { return QDeadlineTimer::current().deadline(); };
        const TRespuestaIA r = ExecuteRequest(Peticion, m_cliente, s);
        QMetaObject::invokeMethod(
            this,
            [this, Peticion, r] {
                m_ocupado = false;
                emit Terminada(Peticion, r);
            },
            Qt::QueuedConnection);
    }));
    m_ocupado = true;
    m_hilo->start();
    return true;
}

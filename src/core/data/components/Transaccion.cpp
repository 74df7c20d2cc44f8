#include "core/data/components/Transaccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/dataset/DatabaseError.h"

#include <exception>

TTransaccion::TTransaccion(TXOQDatabase* db)
    : m_db(db)
    , m_excepciones(std::uncaught_exceptions())
{
    if (!m_db->InTransaction()) {
        m_db->StartTransaction();
        m_propia = true;
    }
}

TTransaccion::~TTransaccion() noexcept(false)
{
    if (m_terminada)
        return;
    if (std::uncaught_exceptions() > m_excepciones) {
        try {
            Fallar();
        } catch (...) {
            // The exception already leaving the scope is the one the caller must see.
        }
        return;
    }
    if (!Confirmar() && m_propia)
        throw EDatabaseError(QStringLiteral("¡ La transacción no ha sido completada !"));
}

bool TTransaccion::Confirmar()
{
    if (m_terminada)
        return false;
    m_terminada = true;
    if (!m_propia)
        return !m_db->TransaccionFallida();
    if (m_db->TransaccionFallida()) {
        m_db->Rollback();
        return false;
    }
    try {
        m_db->Commit();
    } catch (...) {
        // A commit the server refused leaves nothing half open behind it.
        try {
            if (m_db->InTransaction())
                m_db->Rollback();
        } catch (...) {
        }
        throw;
    }
    return true;
}

bool TTransaccion::Fallar()
{
    if (m_terminada)
        return false;
    m_terminada = true;
    if (m_propia)
        m_db->Rollback();
    else
        m_db->MarcarTransaccionFallida();
    return false;
}

bool EnTransaccion(TXOQDatabase* db, const std::function<bool()>& trabajo)
{
    TTransaccion t(db);
    return trabajo() ? t.Confirmar() : t.Fallar();
}

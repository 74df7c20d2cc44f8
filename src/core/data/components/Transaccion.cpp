#include "core/data/components/Transaccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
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

namespace
{
const QString kPuntoGuardado = QStringLiteral("tv_parte");
} // namespace

TPuntoGuardado::TPuntoGuardado(TXOQDatabase* db) : m_db(db), m_fallidaAntes(db->TransaccionFallida())
{
    if (!m_db->InTransaction())
        throw EDatabaseError(QStringLiteral("¡ No hay una transacción abierta !"));
    const TSqlResult r = m_db->Conexion().ExecuteNative(QStringLiteral("SAVEPOINT ") + kPuntoGuardado);
    if (!r.ok)
        throw EDatabaseError(r.error, r.category);
}

TPuntoGuardado::~TPuntoGuardado()
{
    // Leaving without a decision (an exception, an early return) undoes the part.
    Fallar();
}

bool TPuntoGuardado::Confirmar()
{
    if (m_terminado)
        return false;
    if (m_db->TransaccionFallida() && !m_fallidaAntes)
        return Fallar();
    m_terminado = true;
    return m_db->Conexion().ExecuteNative(QStringLiteral("RELEASE SAVEPOINT ") + kPuntoGuardado).ok || Fallar();
}

bool TPuntoGuardado::Fallar()
{
    if (m_terminado)
        return false;
    m_terminado = true;
    TSqlConnection& c = m_db->Conexion();
    // Going back keeps the savepoint: it is released as well, so parts do not pile up.
    const bool vuelta = c.ExecuteNative(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPuntoGuardado).ok &&
                        c.ExecuteNative(QStringLiteral("RELEASE SAVEPOINT ") + kPuntoGuardado).ok;
    if (vuelta)
        m_db->RestablecerTransaccionFallida(m_fallidaAntes);
    else
        m_db->MarcarTransaccionFallida(); // the part could not be undone: the whole transaction must be
    return false;
}

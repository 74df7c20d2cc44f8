#pragma once
// The scoped transaction of every service that writes more than one statement, so that a
// document and everything it writes is saved whole or not at all:
//
//     TTransaccion t(Database);
//     if (!GrabarCabecera())
//         return t.Fallar();      // rolls back, returns false
//     GrabarLineas();             // an exception rolls back
//     return t.Confirmar();       // or simply let the scope end: it commits
//
// When the connection already has a transaction open (a service called from another one, or
// between IniciarTransaccion and FinalizarTransaccion), the guard joins it: its end commits
// nothing, and its failure marks the outer transaction failed, so the outer one can only roll
// back (TXOQDatabase::MarcarTransaccionFallida).

#include <QString>

#include <functional>

class TXOQDatabase;

class TTransaccion
{
public:
    // Starts a transaction on `db`, or joins the one it has open. A start that fails raises
    // EDatabaseError.
    explicit TTransaccion(TXOQDatabase* db);
    // Ends what is still open: a rollback while an exception leaves the scope, otherwise
    // Confirmar; a commit that fails raises EDatabaseError (never while unwinding).
    ~TTransaccion() noexcept(false);
    TTransaccion(const TTransaccion&) = delete;
    TTransaccion& operator=(const TTransaccion&) = delete;

    // Whether this guard started the transaction (false: it joined an outer one).
    bool Propia() const { return m_propia; }
    // Commits an own transaction (rolling it back instead when a joined part failed); a joined
    // guard leaves the decision to the outer one. True when the work stands so far.
    bool Confirmar();
    // Rolls back an own transaction, or marks the outer one failed. Always false, so that a
    // service can `return t.Fallar();`.
    bool Fallar();

private:
    TXOQDatabase* m_db;
    bool m_propia = false;
    bool m_terminada = false;
    int m_excepciones = 0;
};

// A part of the transaction `db` has open that fails alone: a savepoint, so that a batch may
// write many documents in one transaction (one commit per group) and a document that fails
// leaves the others standing. Fallar (or an exception leaving the scope) goes back to the
// savepoint and clears the failure mark a joined TTransaccion set inside the part; Confirmar
// keeps the part unless something inside it failed (then it is undone and answers false).
class TPuntoGuardado
{
public:
    // Sets the savepoint; raises EDatabaseError when there is no open transaction or the engine
    // refuses it.
    explicit TPuntoGuardado(TXOQDatabase* db);
    ~TPuntoGuardado();
    TPuntoGuardado(const TPuntoGuardado&) = delete;
    TPuntoGuardado& operator=(const TPuntoGuardado&) = delete;

    bool Confirmar();
    // Always false, so that a service can `return p.Fallar();`.
    bool Fallar();

private:
    TXOQDatabase* m_db;
    bool m_fallidaAntes = false;
    bool m_terminado = false;
};

// Runs `trabajo` in a transaction on `db`: committed when it returns true, rolled back when it
// returns false or raises (the exception goes on to the caller). The result: whether the work
// was saved (joined: whether it stands so far).
bool EnTransaccion(TXOQDatabase* db, const std::function<bool()>& trabajo);

// What a service tells the user when its transaction was rolled back and nothing was saved.
inline const QString kTransaccionIncompleta =
    QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");

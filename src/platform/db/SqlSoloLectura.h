#pragma once
// Statements typed by users (the SQL console, saved queries, custom reports, the assistant's
// answers) run here: on a connection of their own to the same database, which the engine itself
// keeps from changing anything, one statement at a time, within a time limit and with a limit on
// the rows and bytes handed back. Whether a statement changes data is never guessed from its
// words: the engine refuses it, and the caller learns so from the answer (EsCambio).
//
// PostgreSQL: each statement runs in a read-only transaction that is always rolled back, so not
// even a statement that turns the transaction writable keeps what it did. SQLite: the
// connection is query-only (set again before every statement); its time limit is the
// connection's progress handler.

#include "platform/db/SqlConnection.h"

#include <memory>

struct TLimitesLectura {
    int milisegundos = 30000; // the longest a statement may run (0: no limit)
    int filas = 100000;       // rows handed back at most
    qint64 bytes = 256 << 20; // about this many bytes of values at most
};

struct TResultadoLectura {
    TSqlResult resultado;
    // The rows stopped at a limit: the statement answered more than those given.
    bool cortado = false;
    // The engine refused the statement because it would change data.
    bool esCambio = false;
    // The text held more than one statement; nothing ran.
    bool variasSentencias = false;
};

class TSqlSoloLectura {
public:
    TSqlSoloLectura();
    ~TSqlSoloLectura();
    TSqlSoloLectura(const TSqlSoloLectura&) = delete;
    TSqlSoloLectura& operator=(const TSqlSoloLectura&) = delete;

    // Opens the executor's own connection with the parameters of the one it stands beside.
    bool Open(const TSqlConnectionParams& params);
    bool IsOpen() const;
    QString LastError() const;
    TSqlConnection& Conexion();

    // One statement in the program's dialect, its values bound. Nothing it does is kept.
    TResultadoLectura Ejecutar(const QString& sql, const QVariantList& params = {},
                               const TLimitesLectura& limites = {});

    // Whether the text holds one statement: no ";" outside strings, quoted names and comments
    // other than trailing ones.
    static bool EsUnaSentencia(const QString& sql);
    // Whether a failure is the engine refusing a change on a read-only connection.
    static bool EsRechazoDeCambio(TSqlEngine engine, const TSqlResult& r);

private:
    static void Recortar(TResultadoLectura& salida, const TLimitesLectura& limites);
    void LeerSQLite(TResultadoLectura& salida, const QString& sql, const QVariantList& params,
                    const TLimitesLectura& limites);
    std::unique_ptr<TSqlConnection> m_conexion;
};

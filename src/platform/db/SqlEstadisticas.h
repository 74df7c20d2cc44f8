#pragma once
// The engine's figures of the tables a bulk write has just filled (how many rows, how their
// values spread), gathered as the write ends. Without them a table filled by a posting run, an
// import or a batch of invoices is planned as the empty table it was: PostgreSQL analyses one
// only when its background worker gets round to it, and till then estimates a join of grouped
// rows at one row and answers it by nested loops (minutes instead of milliseconds on a first
// day's data); SQLite gathers them only when asked.

#include <QList>
#include <QString>
#include <QtGlobal>

class TSqlConnection;

// The rows a write must add or change, beside those the table held when it was last analysed,
// before its figures are gathered again: PostgreSQL's own rule for analysing a table (its
// autovacuum_analyze_threshold and _scale_factor).
constexpr qint64 kFilasMinimasEstadisticas = 50;
constexpr double kFraccionEstadisticas = 0.1;

// The count of a write that does not know how many rows it wrote (a copy of a whole range by
// one statement): its tables are analysed whatever they held.
constexpr qint64 kFilasDesconocidas = -1;

// A table a write filled ("TABLA" of the connection's own database, or "BASE.dbo.TABLA" of
// another it reaches), and how many of its rows it added or changed.
struct TTablaEscrita
{
    QString Tabla;
    qint64 Filas = 0;
};

// After a write: PostgreSQL analyses the tables for which the write is more than the rule
// above (one ANALYZE), reading what they held from the catalogue; SQLite analyses each written
// over the minimum from a sample of its indexes. Inside the write's transaction an ANALYZE keeps
// the tables locked against another analysis (not against writers) until it ends. An aid to the
// planner: what the write wrote stands whatever it answers (false when the engine refused).
bool ActualizarEstadisticas(TSqlConnection& Conexion, const QList<TTablaEscrita>& Tablas);

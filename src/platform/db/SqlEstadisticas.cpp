#include "platform/db/SqlEstadisticas.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QStringList>

namespace
{
// SQLite reads at most this many rows of each index: enough for its planner to know a
// table's size and how selective each index is, at a cost that does not grow with the table.
constexpr int kFilasMuestraSqlite = 1000;

// A written table as the engine names it natively: "<schema or attach name>.<table>".
QString NombreNativo(TSqlConnection& Conexion, const QString& Tabla)
{
    const QStringList partes = Tabla.split(QLatin1Char('.'));
    if (partes.size() < 2)
        return Conexion.PhysicalDatabase(Conexion.DatabaseName()) + QLatin1Char('.') + Tabla;
    if (Conexion.Engine() != TSqlEngine::PostgreSQL)
        Conexion.Attach(partes.first());
    return Conexion.PhysicalDatabase(partes.first()) + QLatin1Char('.') + partes.last();
}

bool Masiva(const TTablaEscrita& t) { return t.Filas > kFilasMinimasEstadisticas || t.Filas == kFilasDesconocidas; }

bool EstadisticasSqlite(TSqlConnection& Conexion, const QStringList& Tablas)
{
    bool ok = Conexion.ExecuteNative(QStringLiteral("PRAGMA analysis_limit = %1").arg(kFilasMuestraSqlite)).ok;
    // Each ANALYZE writes the figures' table: outside a transaction, one commit (and its wait for
    // the disk) for all of them, not one each.
    const bool propia = Tablas.size() > 1 && !Conexion.InTransaction() && Conexion.BeginTransaction();
    for (const QString& t : Tablas)
        ok = Conexion.ExecuteNative(QStringLiteral("ANALYZE ") + t).ok && ok;
    if (propia)
        ok = Conexion.Commit() && ok;
    return ok;
}

// The tables whose figures the write leaves behind: never analysed (reltuples below 0), written
// by a count not known, or more than the rule allows beside the rows they were last found with.
bool TablasPorAnalizar(TSqlConnection& Conexion, const QList<TTablaEscrita>& Tablas, QStringList& Elegidas)
{
    TFilasLista escritas;
    for (const TTablaEscrita& t : Tablas) {
        const QString nombre = NombreNativo(Conexion, t.Tabla).toLower();
        escritas << QVariantList{nombre.section(QLatin1Char('.'), 0, 0), nombre.section(QLatin1Char('.'), 1), t.Filas};
    }
    const TSqlResult r = Conexion.ExecuteNative(
        QStringLiteral("SELECT n.nspname, c.relname FROM unnest(?::text[], ?::text[], ?::bigint[]) AS t(esquema, nombre, "
                       "filas) JOIN pg_namespace n ON n.nspname = t.esquema JOIN pg_class c ON c.relnamespace = n.oid "
                       "AND c.relname = t.nombre WHERE c.relkind IN ('r', 'p') AND (t.filas = ? OR "
                       "t.filas > ? + ? * GREATEST(c.reltuples, 0))"),
        {ArrayPostgres(escritas, 0), ArrayPostgres(escritas, 1), ArrayPostgres(escritas, 2), kFilasDesconocidas,
         kFilasMinimasEstadisticas, kFraccionEstadisticas});
    for (const auto& f : r.rows)
        Elegidas << f.value(0).toString() + QLatin1Char('.') + f.value(1).toString();
    return r.ok;
}
} // namespace

bool ActualizarEstadisticas(TSqlConnection& Conexion, const QList<TTablaEscrita>& Tablas)
{
    QList<TTablaEscrita> masivas;
    for (const TTablaEscrita& t : Tablas)
        if (Masiva(t))
            masivas << t;
    if (masivas.isEmpty() || !Conexion.IsOpen())
        return true;
    QStringList tablas;
    if (Conexion.Engine() != TSqlEngine::PostgreSQL) {
        for (const TTablaEscrita& t : masivas)
            tablas << NombreNativo(Conexion, t.Tabla);
        return EstadisticasSqlite(Conexion, tablas);
    }
    if (!TablasPorAnalizar(Conexion, masivas, tablas))
        return false;
    return tablas.isEmpty() || Conexion.ExecuteNative(QStringLiteral("ANALYZE ") + tablas.join(QStringLiteral(", "))).ok;
}

#include "platform/db/SqlSoloLectura.h"

#include "platform/db/SqlTypedRows.h"

namespace
{
// SQLite's SQLITE_READONLY and its extended codes; PostgreSQL's read_only_sql_transaction.
bool CodigoSoloLectura(TSqlEngine engine, const QString& codigo)
{
    if (engine == TSqlEngine::PostgreSQL)
        return codigo == QLatin1String("25006");
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return ok && (n & 0xFF) == 8;
}

qint64 BytesValor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return 2 * v.toString().size() + 16;
    case QMetaType::QByteArray:
        return v.toByteArray().size() + 16;
    default:
        return 16;
    }
}

TResultadoLectura Fallo(const QString& texto)
{
    TResultadoLectura r;
    r.resultado.ok = false;
    r.resultado.error = texto;
    r.resultado.category = TSqlErrorCategory::Other;
    return r;
}
} // namespace

// Cuts a whole answer at the limits.
void TSqlSoloLectura::Recortar(TResultadoLectura& salida, const TLimitesLectura& limites)
{
    TSqlResult& r = salida.resultado;
    qint64 bytes = 0;
    for (int f = 0; f < r.rows.size(); ++f) {
        if (f >= limites.filas || bytes > limites.bytes) {
            r.rows.resize(f);
            salida.cortado = true;
            return;
        }
        for (const QVariant& v : r.rows[f])
            bytes += BytesValor(v);
    }
}

// SQLite hands the rows over one by one: those past the limits are never read.
void TSqlSoloLectura::LeerSQLite(TResultadoLectura& salida, const QString& sql, const QVariantList& params,
                                 const TLimitesLectura& limites)
{
    TSqlConnection& c = *m_conexion;
    TSqlResult& r = salida.resultado;
    qint64 bytes = 0;
    QString error;
    TStatementTimeout limite(&c, limites.milisegundos);
    bool ok = ForEachTranslatedRow(
        c, sql, params,
        [&](const TSqlTypedRow& fila) {
            if (r.columns.isEmpty())
                for (int i = 0; i < fila.ColumnCount(); ++i)
                    r.columns << fila.Column(i);
            if (r.rows.size() >= limites.filas || bytes > limites.bytes) {
                salida.cortado = true;
                return false;
            }
            QVector<QVariant> valores(fila.ColumnCount());
            for (int i = 0; i < valores.size(); ++i) {
                valores[i] = fila.Value(i);
                bytes += BytesValor(valores[i]);
            }
            r.rows << valores;
            return true;
        },
        &error);
    if (ok && r.rows.isEmpty() && !salida.cortado) {
        // No row named the columns: the plain road answers them (and what a statement that is
        // no read answers).
        r = c.Execute(sql, params);
        return;
    }
    if (!ok) {
        r.ok = false;
        r.error = error.isEmpty() ? c.LastError() : error;
        r.category = c.LastErrorCategory();
        r.nativeCode = c.LastNativeCode();
    }
}

TSqlSoloLectura::TSqlSoloLectura() = default;
TSqlSoloLectura::~TSqlSoloLectura() = default;

bool TSqlSoloLectura::Open(const TSqlConnectionParams& params)
{
    m_conexion = std::make_unique<TSqlConnection>();
    if (!m_conexion->Open(params))
        return false;
    // Every transaction of the session begins read-only (a statement that changes this is
    // itself rolled back with the transaction it runs in).
    const QString soloLectura = params.engine == TSqlEngine::SQLite
                                    ? QStringLiteral("PRAGMA query_only = ON")
                                    : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    if (!m_conexion->ExecuteNative(soloLectura).ok) {
        m_conexion->Close();
        return false;
    }
    return true;
}

bool TSqlSoloLectura::IsOpen() const { return m_conexion && m_conexion->IsOpen(); }

QString TSqlSoloLectura::LastError() const { return m_conexion ? m_conexion->LastError() : QString(); }

TSqlConnection& TSqlSoloLectura::Conexion() { return *m_conexion; }

bool TSqlSoloLectura::EsUnaSentencia(const QString& sql)
{
    const int n = sql.size();
    bool separada = false; // a ";" has been seen outside quotes and comments
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            if (separada)
                return false;
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n && sql.at(i) != cierre; ++i) {
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            for (; i < n && sql.at(i) != QLatin1Char('\n'); ++i) {
            }
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 1;
        } else if (c == QLatin1Char('$')) {
            // PostgreSQL's dollar quoting: $tag$ ... $tag$.
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            if (j < n && sql.at(j) == QLatin1Char('$')) {
                if (separada)
                    return false;
                const QString marca = sql.mid(i, j - i + 1);
                const int fin = sql.indexOf(marca, j + 1);
                i = fin < 0 ? n : fin + marca.size() - 1;
            }
        } else if (c == QLatin1Char(';')) {
            separada = true;
        } else if (!c.isSpace() && separada) {
            return false;
        }
    }
    return true;
}

bool TSqlSoloLectura::EsRechazoDeCambio(TSqlEngine engine, const TSqlResult& r)
{
    return !r.ok && CodigoSoloLectura(engine, r.nativeCode);
}

TResultadoLectura TSqlSoloLectura::Ejecutar(const QString& sql, const QVariantList& params,
                                           const TLimitesLectura& limites)
{
    if (!IsOpen())
        return Fallo(QStringLiteral("No hay conexión con la base de datos"));
    if (!EsUnaSentencia(sql)) {
        TResultadoLectura r = Fallo(QStringLiteral("Sólo se puede ejecutar una sentencia SQL cada vez"));
        r.variasSentencias = true;
        return r;
    }
    TSqlConnection& c = *m_conexion;
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    if (pg) {
        // The connection's own transaction, so that a failed statement leaves it usable and
        // the roll-back reaches the server; read-only as the session's transactions begin, and
        // with its time limit for as long as it lasts (a whole number of milliseconds, nothing from outside in the text).
        if (!c.BeginTransaction())
            return Fallo(c.LastError());
        if (!c.ExecuteNative(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qMax(0, limites.milisegundos))).ok) {
            const QString error = c.LastError();
            c.Rollback();
            return Fallo(error);
        }
    } else if (!c.ExecuteNative(QStringLiteral("PRAGMA query_only = ON")).ok) {
        return Fallo(c.LastError());
    }

    TResultadoLectura salida;
    TSqlResult& r = salida.resultado;
    if (pg) {
        // PostgreSQL's driver holds the whole answer either way: it is read as Execute reads
        // it (which keeps the engine's code of a failure) and cut afterwards.
        r = c.Execute(sql, params);
        Recortar(salida, limites);
    } else {
        LeerSQLite(salida, sql, params, limites);
    }
    if (!r.ok) {
        r.rows.clear();
        salida.esCambio = EsRechazoDeCambio(c.Engine(), r);
    }
    if (pg)
        c.Rollback();
    return salida;
}

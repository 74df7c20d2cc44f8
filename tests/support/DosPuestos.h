#pragma once
// Two workstations at full speed: each runs in its own thread on its own data connection.
#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <future>

// Runs `Puesto` for workstations 0 and 1 at once, each in its own thread with its own connection
// opened there on `Params`. Each one's first failure (empty: none), "bloqueo" for one that did
// not end within `Segundos`.
inline QStringList DosPuestosALaVez(const TSqlConnectionParams& Params,
                                    const std::function<QString(int Puesto, TXOQDatabase& Db)>& Puesto,
                                    int Segundos = 120)
{
    const auto puesto = [&](int n) -> QString {
        TXOQDatabase db;
        if (!db.Conexion().Open(Params))
            return QStringLiteral("open: ") + db.Conexion().LastError();
        const QString error = Puesto(n, db);
        db.Conexion().Close();
        return error;
    };
    auto a = std::async(std::launch::async, puesto, 0);
    auto b = std::async(std::launch::async, puesto, 1);
    QStringList errores;
    for (std::future<QString>* f : {&a, &b})
        errores << (f->wait_for(std::chrono::seconds(Segundos)) == std::future_status::ready ? f->get()
                                                                                            : QStringLiteral("bloqueo"));
    return errores;
}

// The rows of `Tabla` numbered by `Columna` from `Desde` on, as "count distinct first last": a run
// of n numbers with no gap and no repeat reads "n n Desde Desde+n-1".
inline QString TiradaNumeros(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna, qint64 Desde)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %1), MIN(%1), MAX(%1) FROM %2 WHERE %1 >= ?").arg(Columna, Tabla),
        {Desde});
    if (!r.ok || r.rows.isEmpty())
        return r.error;
    QStringList partes;
    for (const QVariant& v : r.rows[0])
        partes << QString::number(v.toLongLong());
    return partes.join(QLatin1Char(' '));
}

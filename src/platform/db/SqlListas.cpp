#include "platform/db/SqlListas.h"

#include "platform/db/SqlConnection.h"

#include <QDateTime>

#include <charconv>

namespace
{
// Rows per statement on PostgreSQL: a few megabytes of array text at most.
constexpr int kFilasPorArray = 5000;

// A null text is bound as NULL, as the statements of TSqlConnection::Execute bind it.
bool EsNulo(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isNull());
}

void AnadirElemento(QString& a, const QVariant& v)
{
    if (EsNulo(v)) {
        a += QStringLiteral("NULL");
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same double: fewer digits for the server to
        // parse than a fixed 17, the same value.
        char texto[32];
        const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, v.toDouble());
        a += error == std::errc() ? QLatin1String(texto, fin) : QString::number(v.toDouble(), 'g', 17);
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        a += QString::number(v.toLongLong());
        return;
    case QMetaType::Bool:
        a += v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    default:
        break;
    }
    QString t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                : v.typeId() == QMetaType::QDate   ? v.toDate().toString(Qt::ISODate)
                                                   : v.toString();
    // Inside an array every text is quoted: a backslash and a double quote are escaped.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    a += QLatin1Char('"') + t + QLatin1Char('"');
}

// The array literal of N values, Valor(i) giving each.
template <typename F> QString ArrayTexto(int N, const F& Valor)
{
    QString a = QStringLiteral("{");
    for (int i = 0; i < N; ++i) {
        if (i)
            a += QLatin1Char(',');
        AnadirElemento(a, Valor(i));
    }
    return a + QLatin1Char('}');
}

QString ArrayDe(const TFilasLista& Filas, int Columna, int Desde, int Hasta)
{
    return ArrayTexto(Hasta - Desde, [&](int i) { return Filas[Desde + i].value(Columna); });
}

QStringList Nombres(const QList<TColumnaLista>& Columnas)
{
    QStringList n;
    for (const TColumnaLista& c : Columnas)
        n << c.Nombre;
    return n;
}

// "unnest(?::text[], ?::float8[]) AS t(c0, c1)" over the columns.
QString Unnest(const QList<TColumnaLista>& Columnas)
{
    QStringList arrays, alias;
    for (int i = 0; i < Columnas.size(); ++i) {
        arrays << QStringLiteral("?::%1[]").arg(Columnas[i].TipoPostgres);
        alias << QStringLiteral("c%1").arg(i);
    }
    return QStringLiteral("unnest(%1) AS t(%2)").arg(arrays.join(QStringLiteral(", ")), alias.join(QStringLiteral(", ")));
}

// PostgreSQL: each slice of rows as one statement of one array per column (after the Previos
// values, bound first in every statement).
bool PorArrays(TSqlConnection& c, const QString& Sql, int Columnas, const TFilasLista& Filas, QString* Error,
               const QVariantList& Previos = {})
{
    for (int desde = 0; desde < Filas.size(); desde += kFilasPorArray) {
        const int hasta = std::min<int>(Filas.size(), desde + kFilasPorArray);
        QVariantList arrays = Previos;
        for (int k = 0; k < Columnas; ++k)
            arrays << ArrayDe(Filas, k, desde, hasta);
        const TSqlResult r = c.ExecuteNative(Sql, arrays);
        if (!r.ok) {
            if (Error)
                *Error = r.error;
            return false;
        }
    }
    return true;
}

// A value of a list as SQLite binds it: a null of any type as NULL.
QVariant ValorLista(const QVariant& v) { return EsNulo(v) ? QVariant() : v; }

// SQLite: one statement prepared once and run for each row.
bool PorFilas(TSqlConnection& c, const QString& Sql, int Columnas, const TFilasLista& Filas, QString* Error)
{
    const bool ok = c.ExecuteForRows(Sql, Columnas, int(Filas.size()), [&](int i, QVariant* valores) {
        for (int k = 0; k < Columnas; ++k)
            valores[k] = ValorLista(Filas[i].at(k));
    });
    if (!ok && Error)
        *Error = c.LastError();
    return ok;
}
} // namespace

QString MarcadoresLista(int N)
{
    QString m;
    m.reserve(N * 3);
    for (int i = 0; i < N; ++i)
        m += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return m;
}

TListaLigada ListaLigada(const TSqlConnection& Conexion, const QVariantList& Valores, const QString& TipoPostgres)
{
    if (Conexion.Engine() != TSqlEngine::PostgreSQL)
        return {QStringLiteral(" IN (") + MarcadoresLista(int(Valores.size())) + QLatin1Char(')'), Valores};
    // "type ARRAY" rather than "type[]": the statements are also translated, where brackets
    // quote a name.
    return {QStringLiteral(" = ANY(?::%1 ARRAY)").arg(TipoPostgres),
            {ArrayTexto(int(Valores.size()), [&](int i) { return Valores[i]; })}};
}

QString ArrayPostgres(const TFilasLista& Filas, int Columna)
{
    return ArrayDe(Filas, Columna, 0, int(Filas.size()));
}

bool ActualizarDesdeLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                          const QList<TColumnaLista>& Columnas, const TFilasLista& Filas, QString* Error,
                          const QList<TColumnaSiNula>& SiNulas)
{
    if (Filas.isEmpty() || Columnas.isEmpty())
        return true;
    const int n = int(Claves.size() + Columnas.size());
    QStringList sets, donde;
    QVariantList valoresSiNulas;
    for (const TColumnaSiNula& c : SiNulas)
        valoresSiNulas << c.Valor;
    if (Conexion.Engine() == TSqlEngine::PostgreSQL) {
        for (int i = 0; i < Columnas.size(); ++i)
            sets << QStringLiteral("%1 = t.c%2").arg(Columnas[i].Nombre).arg(Claves.size() + i);
        for (const TColumnaSiNula& c : SiNulas)
            sets << QStringLiteral("%1 = COALESCE(d.%1, ?)").arg(c.Nombre);
        for (int i = 0; i < Claves.size(); ++i)
            donde << QStringLiteral("d.%1 = t.c%2").arg(Claves[i].Nombre).arg(i);
        return PorArrays(Conexion,
                         QStringLiteral("UPDATE %1 AS d SET %2 FROM %3 WHERE %4")
                             .arg(Tabla, sets.join(QStringLiteral(", ")), Unnest(Claves + Columnas),
                                  donde.join(QStringLiteral(" AND "))),
                         n, Filas, Error, valoresSiNulas);
    }
    // The statement binds the columns' values first and the keys last: each row is bound turned
    // round, no turned copy of the list made.
    for (const TColumnaLista& c : Columnas)
        sets << c.Nombre + QStringLiteral(" = ?");
    for (const TColumnaSiNula& c : SiNulas)
        sets << QStringLiteral("%1 = COALESCE(%1, ?)").arg(c.Nombre);
    for (const TColumnaLista& c : Claves)
        donde << c.Nombre + QStringLiteral(" = ?");
    const int claves = int(Claves.size());
    const bool ok = Conexion.ExecuteForRows(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(Tabla, sets.join(QStringLiteral(", ")), donde.join(QStringLiteral(" AND "))),
        n + int(SiNulas.size()), int(Filas.size()), [&](int i, QVariant* valores) {
            const QVariantList& f = Filas[i];
            for (int k = claves; k < n; ++k)
                *valores++ = ValorLista(f.at(k));
            for (const QVariant& v : valoresSiNulas)
                *valores++ = ValorLista(v);
            for (int k = 0; k < claves; ++k)
                *valores++ = ValorLista(f.at(k));
        });
    if (!ok && Error)
        *Error = Conexion.LastError();
    return ok;
}

bool InsertarLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                   const TFilasLista& Filas, QString* Error)
{
    if (Filas.isEmpty())
        return true;
    const QString columnas = Nombres(Columnas).join(QStringLiteral(", "));
    if (Conexion.Engine() == TSqlEngine::PostgreSQL)
        return PorArrays(Conexion,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3").arg(Tabla, columnas, Unnest(Columnas)),
                         int(Columnas.size()), Filas, Error);
    return PorFilas(Conexion,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Tabla, columnas, MarcadoresLista(int(Columnas.size()))),
                    int(Columnas.size()), Filas, Error);
}

bool InsertarClavesQueFaltan(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                             const TFilasLista& Filas, QString* Error)
{
    if (Filas.isEmpty())
        return true;
    QStringList donde;
    if (Conexion.Engine() == TSqlEngine::PostgreSQL) {
        for (int i = 0; i < Claves.size(); ++i)
            donde << QStringLiteral("e.%1 = t.c%2").arg(Claves[i].Nombre).arg(i);
        return PorArrays(Conexion,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3 WHERE NOT EXISTS "
                                        "(SELECT 1 FROM %1 AS e WHERE %4)")
                             .arg(Tabla, Nombres(Claves).join(QStringLiteral(", ")), Unnest(Claves),
                                  donde.join(QStringLiteral(" AND "))),
                         int(Claves.size()), Filas, Error);
    }
    for (const TColumnaLista& c : Claves)
        donde << c.Nombre + QStringLiteral(" = ?");
    TFilasLista dobles;
    dobles.reserve(Filas.size());
    for (const QVariantList& f : Filas)
        dobles.append(f + f);
    const int n = int(Claves.size());
    return PorFilas(Conexion,
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
                        .arg(Tabla, Nombres(Claves).join(QStringLiteral(", ")), MarcadoresLista(n),
                             donde.join(QStringLiteral(" AND "))),
                    2 * n, dobles, Error);
}

bool EnPuntoGuardado(TSqlConnection& Conexion, const QString& Nombre, const std::function<bool()>& Trabajo)
{
    const bool punto =
        Conexion.InTransaction() && Conexion.ExecuteNative(QStringLiteral("SAVEPOINT ") + Nombre).ok;
    const bool hecho = Trabajo();
    if (punto) {
        if (!hecho)
            Conexion.ExecuteNative(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Nombre);
        Conexion.ExecuteNative(QStringLiteral("RELEASE SAVEPOINT ") + Nombre);
    }
    return hecho;
}

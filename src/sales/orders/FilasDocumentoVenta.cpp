/*
 * Runs statements on a TSqlConnection and carries rows between the engine and maps of column name
 * to value. Reads build their maps through one sorted list of column places, and writes build
 * their text from column names while the values are bound to marks. Failures are told in different
 * ways: the row readers throw, the single-value reader answers an invalid value, and the writers
 * hand back the engine's answer or its text. The transaction wrapper turns a throw into false with
 * an error text, so the row readers can be used inside a write without a check after each.
 */
#include "sales/orders/FilasDocumentoVenta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace
{
// The columns' places in the order of their names (a name given twice in the order of the
// columns), so that each row's map is built by adding every name after the one before instead of
// searching the map for each.
QVector<int> OrdenColumnas(const QVector<TSqlColumn>& Columnas)
{
    QVector<int> orden(Columnas.size());
    std::iota(orden.begin(), orden.end(), 0);
    // The sort must be stable: columns b, a, b give the places 1, 0, 2, so the second b is still
    // added after the first and its value is the one that stays.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return Columnas[a].name < Columnas[b].name; });
    return orden;
}

// A row as a map of its columns; of a name given twice, the last column's value.
QVariantMap FilaEnOrden(const QVector<TSqlColumn>& Columnas, const QVector<int>& Orden, const QVector<QVariant>& Valores)
{
    QVariantMap fila;
    // The end is a right hint only because Orden follows the same QString order the map keeps its
    // keys in; with a repeated name the insert replaces the value.
    for (int i : Orden)
        fila.insert(fila.constEnd(), Columnas[i].name, Valores[i]);
    return fila;
}
} // namespace

QVariantMap FilaDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    // No row is no failure: the caller gets an empty map and has to test for it.
    if (r.rows.isEmpty())
        return {};
    return FilaEnOrden(r.columns, OrdenColumnas(r.columns), r.rows[0]);
}

QList<QVariantMap> TodasFilasDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    // Worked out once per result, since all its rows share the same columns.
    const QVector<int> orden = OrdenColumnas(r.columns);
    QList<QVariantMap> filas;
    filas.reserve(r.rows.size());
    for (const auto& valores : r.rows)
        filas << FilaEnOrden(r.columns, orden, valores);
    return filas;
}

QVariant ValorDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    // A failed statement and one without rows look the same here, so this suits values whose
    // absence the caller can live with.
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

QVariant CampoDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    // The exact spelling wins; only when it is missing are the names compared without case, and
    // then the first match in key order is taken.
    const auto it = Fila.constFind(Campo);
    if (it != Fila.constEnd())
        return *it;
    // Names that differ only in case are as long (case folding maps a character to one), so a
    // name asked of a row that lacks it costs a length comparison per column.
    for (auto i = Fila.constBegin(); i != Fila.constEnd(); ++i)
        if (i.key().size() == Campo.size() && i.key().compare(Campo, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

double NumeroDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    return NumeroValor(CampoDocumentoVenta(Fila, Campo));
}

QString TextoDocumentoVenta(const QVariantMap& Fila, const QString& Campo)
{
    return TextoValor(CampoDocumentoVenta(Fila, Campo));
}

namespace
{
// The columns of `Columnas` the map holds a value for, with those values, in that order.
void ValoresFilaDocumentoVenta(const QStringList& Columnas, const QStringList& Omitidas, const QVariantMap& Fila,
                               QStringList& Nombres, QVariantList& Valores)
{
    for (const QString& columna : Columnas) {
        if (Omitidas.contains(columna))
            continue;
        const QVariant v = CampoDocumentoVenta(Fila, columna);
        // Only an invalid value counts as absent. A null that carries a type is valid, so it stays
        // in the list and is written.
        if (!v.isValid())
            continue;
        Nombres << columna;
        Valores << v;
    }
}
} // namespace

TSqlResult InsertarFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                      const QVariantMap& Fila)
{
    QStringList columnas;
    QVariantList valores;
    ValoresFilaDocumentoVenta(Columnas, {}, Fila, columnas, valores);
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    return c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, columnas.join(','), marcas.join(',')),
                     valores);
}

const QString& SqlFilaPorColumnas(const QString& Tabla, std::span<const char* const> Columnas,
                                  const QVariantList& Valores, QVariantList& Ligados)
{
    // Each column takes one bit of the 32-bit mask below.
    Q_ASSERT(Columnas.size() <= 32);
    quint32 dadas = 0;
    // Ligados is emptied before Valores is read, so the two must not be the same list.
    Ligados.clear();
    for (int i = 0; i < int(Columnas.size()); ++i)
        if (i < Valores.size() && Valores[i].isValid()) {
            // For columns A, B, C with only B invalid the mask is binary 101, the text names A and
            // C with two marks, and Ligados holds two values. Places beyond the end of Valores
            // count as not given.
            dadas |= 1u << i;
            Ligados << Valores[i];
        }
    // The answer is a reference into this thread's table, and a later call that adds a text may
    // move it: use or copy it before calling again.
    thread_local QHash<std::pair<quintptr, quint32>, QString> textos;
    // The key holds the address of the column table, not its contents or Tabla, so the table must
    // stay in place unchanged while the thread may still ask for its texts.
    const std::pair<quintptr, quint32> clave{quintptr(Columnas.data()), dadas};
    auto it = textos.find(clave);
    if (it == textos.end()) {
        QStringList columnas, marcas;
        for (int i = 0; i < int(Columnas.size()); ++i)
            if (dadas & (1u << i)) {
                columnas << QLatin1String(Columnas[i]);
                marcas << QStringLiteral("?");
            }
        it = textos.insert(clave, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(Tabla, columnas.join(QStringLiteral(", ")),
                                           marcas.join(QStringLiteral(", "))));
    }
    return *it;
}

bool EscribirFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                const QStringList& Clave, const QVariantMap& Fila, bool Nueva, QString& Error)
{
    TSqlResult r;
    if (Nueva) {
        r = InsertarFilaDocumentoVenta(c, Tabla, Columnas, Fila);
    } else {
        QStringList columnas;
        QVariantList valores;
        // The key columns are left out by exact spelling, so Clave must spell them as Columnas
        // does.
        ValoresFilaDocumentoVenta(Columnas, Clave, Fila, columnas, valores);
        // The key values follow the SET values because the marks are filled from left to right:
        // columns K, A, B with key K give "SET A = ?, B = ? WHERE K = ?" and the values A, B, K.
        for (const QString& k : Clave)
            valores << CampoDocumentoVenta(Fila, k);
        r = c.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                          .arg(Tabla, columnas.join(QStringLiteral(" = ?, ")), Clave.join(QStringLiteral(" = ? AND "))),
                      valores);
    }
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

bool EnTransaccionDocumentoVenta(TXOQDatabase* Database, QString& Error, const std::function<bool()>& Trabajo)
{
    bool ok = false;
    try {
        // The catch stands outside EnTransaccion, so a throw from Trabajo passes through the
        // transaction before it becomes a text here.
        ok = EnTransaccion(Database, Trabajo);
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        ok = false;
    }
    // A text that Trabajo has set is kept; the general one only fills the gap when it answered
    // false without a reason.
    if (!ok && Error.isEmpty())
        Error = kTransaccionIncompleta;
    return ok;
}

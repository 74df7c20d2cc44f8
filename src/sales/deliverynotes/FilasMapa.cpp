/*
 * Turns SQL answers into maps keyed by column name and builds an INSERT from such a map.
 * LeerFilaMapa and LeerPrimerValor fold a failed statement and one without rows into the same
 * empty value, so a caller that must tell them apart needs the TSqlResult itself.
 */
#include "sales/deliverynotes/FilasMapa.h"

#include "platform/db/SqlConnection.h"

#include <QStringList>

QVariantMap LeerFilaMapa(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    QVariantMap fila;
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    if (r.ok && !r.rows.isEmpty())
        for (int i = 0; i < r.columns.size(); ++i)
            fila.insert(r.columns[i].name, r.rows[0][i]);
    return fila;
}

QList<QVariantMap> FilasComoMapas(const TSqlResult& Resultado)
{
    QList<QVariantMap> filas;
    for (const auto& valores : Resultado.rows) {
        QVariantMap fila;
        for (int i = 0; i < Resultado.columns.size(); ++i)
            fila.insert(Resultado.columns[i].name, valores[i]);
        filas << fila;
    }
    return filas;
}

QVariant LeerPrimerValor(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

bool InsertarFilaTabla(TSqlConnection& Conexion, const QString& Tabla, const QVariantMap& Fila, QString& Error,
                       TSqlErrorCategory* Categoria)
{
    // The three lists grow in one pass, so the nth mark and value belong to the nth field: {A: 1,
    // B: 2} gives (A,B) VALUES (?,?) with 1 and 2 bound.
    QStringList campos, marcas;
    QVariantList valores;
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it) {
        campos << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, campos.join(','), marcas.join(',')), valores);
    if (Categoria)
        *Categoria = r.category;
    // Written only on failure; a success leaves the caller's text as it was.
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

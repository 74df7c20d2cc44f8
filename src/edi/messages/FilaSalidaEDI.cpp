/*
 * Turns the answer of a statement into rows that hold their own values and share one index of
 * column names. Leer runs the statement and throws when it fails, so the two free functions build
 * rows from successful answers. A field is then read by name from the row, or through a
 * TColumnaSalidaEDI that remembers the position.
 */
#include "edi/messages/FilaSalidaEDI.h"

#include "platform/db/SqlConnection.h"
#include "stock/TablasListado.h"

#include <stdexcept>

TFilaSalidaEDI::TFilaSalidaEDI(QSharedPointer<const TIndiceColumnas> Indice, QVector<QVariant> Valores)
    : m_indice(std::move(Indice))
    , m_valores(std::move(Valores))
{
}

QList<TFilaSalidaEDI> TFilaSalidaEDI::Filas(const TSqlResult& Resultado)
{
    QList<TFilaSalidaEDI> filas;
    if (Resultado.rows.isEmpty() || Resultado.columns.isEmpty())
        return filas;
    const QSharedPointer<const TIndiceColumnas> indice = QSharedPointer<const TIndiceColumnas>::create(Resultado);
    filas.reserve(Resultado.rows.size());
    for (const QVector<QVariant>& valores : Resultado.rows)
        filas << TFilaSalidaEDI(indice, valores);
    return filas;
}

QVariant TFilaSalidaEDI::Valor(const QString& Campo) const
{
    // A default-built row, the result of a look-up that found nothing, has no index.
    if (!m_indice)
        return {};
    const int posicion = m_indice->Columna(Campo);
    return posicion < 0 ? QVariant() : m_valores.value(posicion);
}

QVariant TColumnaSalidaEDI::Valor(const TFilaSalidaEDI& Fila) const
{
    if (!Fila.m_indice)
        return {};
    // The comparison is by pointer: the first row of another answer looks the name up, and the
    // rows after it reuse the position, even -1 for an absent column. Reading therefore changes
    // the column object, so two threads must not share one.
    if (Fila.m_indice != m_indice) {
        m_indice = Fila.m_indice;
        m_posicion = m_indice->Columna(m_nombre);
    }
    return m_posicion < 0 ? QVariant() : Fila.m_valores.value(m_posicion);
}

QVariant TFilaSalidaEDI::Primero() const
{
    return m_indice ? m_valores.value(m_indice->Primera()) : QVariant();
}

QVariantMap TFilaSalidaEDI::Mapa() const
{
    QVariantMap mapa;
    if (m_indice)
        for (int i = 0; i < m_indice->Nombres().size(); ++i)
            mapa.insert(m_indice->Nombres()[i], m_valores.value(i));
    return mapa;
}

namespace
{
TSqlResult Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}
} // namespace

TFilaSalidaEDI FilaSalidaEDI(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = Leer(c, Sql, Valores);
    // Cut before the rows are built, so one row is made however many the answer has; value(0)
    // gives an empty row when there is none.
    if (r.rows.size() > 1)
        r.rows.resize(1);
    return TFilaSalidaEDI::Filas(r).value(0);
}

QList<TFilaSalidaEDI> FilasSalidaEDI(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    return TFilaSalidaEDI::Filas(Leer(c, Sql, Valores));
}

#include "edi/messages/FilaSalidaEDI.h"

#include "platform/db/SqlConnection.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

// The names of an answer's columns. A name asked that is not written as any column is found in
// any case once and remembered (the rows of one answer are read by one writer run, on its
// thread), so that an engine answering names in its own case costs no more than the other.
struct TFilaSalidaEDI::TIndice {
    QVector<QString> Nombres;
    QHash<QString, int> Exactos;
    int Primero = -1;
    // By the case-folded name, the column of the name sorting first; made at the first name
    // asked in another case.
    mutable QHash<QString, int> Plegados;
    mutable QHash<QString, int> OtrosPedidos; // -1 for none

    explicit TIndice(const QVector<TSqlColumn>& Columnas)
    {
        for (int i = 0; i < Columnas.size(); ++i) {
            Nombres << Columnas[i].name;
            Exactos.insert(Columnas[i].name, i);
        }
        const auto primero = std::min_element(Nombres.cbegin(), Nombres.cend());
        if (primero != Nombres.cend())
            Primero = Exactos.value(*primero);
    }

    int Posicion(const QString& Campo) const
    {
        const auto exacto = Exactos.constFind(Campo);
        if (exacto != Exactos.constEnd())
            return *exacto;
        const auto pedido = OtrosPedidos.constFind(Campo);
        if (pedido != OtrosPedidos.constEnd())
            return *pedido;
        if (Plegados.isEmpty()) {
            QStringList orden = Exactos.keys();
            std::sort(orden.begin(), orden.end());
            for (const QString& nombre : std::as_const(orden)) {
                const QString plegado = nombre.toCaseFolded();
                if (!Plegados.contains(plegado))
                    Plegados.insert(plegado, Exactos.value(nombre));
            }
        }
        const int posicion = Plegados.value(Campo.toCaseFolded(), -1);
        OtrosPedidos.insert(Campo, posicion);
        return posicion;
    }
};

TFilaSalidaEDI::TFilaSalidaEDI(QSharedPointer<const TIndice> Indice, QVector<QVariant> Valores)
    : m_indice(std::move(Indice))
    , m_valores(std::move(Valores))
{
}

QList<TFilaSalidaEDI> TFilaSalidaEDI::Filas(const TSqlResult& Resultado)
{
    QList<TFilaSalidaEDI> filas;
    if (Resultado.rows.isEmpty() || Resultado.columns.isEmpty())
        return filas;
    const QSharedPointer<const TIndice> indice = QSharedPointer<const TIndice>::create(Resultado.columns);
    filas.reserve(Resultado.rows.size());
    for (const QVector<QVariant>& valores : Resultado.rows)
        filas << TFilaSalidaEDI(indice, valores);
    return filas;
}

QVariant TFilaSalidaEDI::Valor(const QString& Campo) const
{
    if (!m_indice)
        return {};
    const int posicion = m_indice->Posicion(Campo);
    return posicion < 0 ? QVariant() : m_valores.value(posicion);
}

QVariant TFilaSalidaEDI::Primero() const
{
    return m_indice ? m_valores.value(m_indice->Primero) : QVariant();
}

QVariantMap TFilaSalidaEDI::Mapa() const
{
    QVariantMap mapa;
    if (m_indice)
        for (int i = 0; i < m_indice->Nombres.size(); ++i)
            mapa.insert(m_indice->Nombres[i], m_valores.value(i));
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
    if (r.rows.size() > 1)
        r.rows.resize(1);
    return TFilaSalidaEDI::Filas(r).value(0);
}

QList<TFilaSalidaEDI> FilasSalidaEDI(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    return TFilaSalidaEDI::Filas(Leer(c, Sql, Valores));
}

#pragma once
// The "por Valor" filters of the work-order part grids, and their conditions with bound values.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace fabricacion
{

// A "por Valor" filter of a part grid: a column equal to ("="), from (">=") or up to ("<=") a
// value, which is always bound.
struct TFiltroValorOT
{
    QString Campo;
    QString Operador;
    QVariant Valor;
};

// Adds the filters to a WHERE list: only a column named in Campos and one of the three
// operators reach the SQL (as Prefijo + column); any other filter is ignored.
inline void AnadirFiltrosValor(const QList<TFiltroValorOT>& Filtros, const QStringList& Campos,
                               const QString& Prefijo, QStringList& Donde, QVariantList& Valores)
{
    static const QStringList operadores = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<=")};
    for (const TFiltroValorOT& f : Filtros) {
        const int i = Campos.indexOf(f.Campo);
        if (i < 0 || !operadores.contains(f.Operador))
            continue;
        Donde << Prefijo + Campos[i] + QLatin1Char(' ') + f.Operador + QStringLiteral(" ?");
        Valores << f.Valor;
    }
}

} // namespace fabricacion

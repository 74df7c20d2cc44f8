#pragma once
// The work-order fixtures the benchmarks share: unit codes, control units, the grades of the
// work parts they are given and the grade an internal unit takes from them.
#include <QString>

namespace bench
{
inline QString UnidadOrden(int u)
{
    return QStringLiteral("U%1").arg(u, 4, 10, QLatin1Char('0'));
}
// One unit in ten is a control unit.
inline bool UnidadControl(int u)
{
    return u % 10 == 0;
}
// The grade of the work part p (0 to 2) of unit u.
inline QString GradoParte(int u, int p)
{
    return QString::number((u + p) % 4);
}

// An internal unit's grade among Unidades units: its highest part, or for a control unit the
// lowest of the highest of the units after it up to the next control unit ("0" when it covers
// none).
inline QString GradoInternaEsperado(int u, int Unidades)
{
    const auto maximo = [](int v) {
        QString g = QStringLiteral("0");
        for (int p = 0; p < 3; ++p)
            g = qMax(g, GradoParte(v, p));
        return g;
    };
    if (!UnidadControl(u))
        return maximo(u);
    QString menor;
    for (int v = u + 1; v <= Unidades && !UnidadControl(v); ++v)
        menor = menor.isEmpty() ? maximo(v) : qMin(menor, maximo(v));
    return menor.isEmpty() ? QStringLiteral("0") : menor;
}
} // namespace bench

/*
 * Collects the conditions of a WHERE as text with placeholders and, beside them, the values to
 * bind. Each method that adds placeholders appends their values in the same order, because they
 * are matched by position alone. Values belonging to the WITH clause are kept in a separate list
 * and put first by Valores(), as that clause opens the statement.
 */
#include "sales/reports/CondicionesListadosVentas.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDateTime>

QDateTime DiaSiguienteListado(const QDate& Fecha)
{
    return InicioDia(Fecha.addDays(1));
}

namespace
{
// The outer parentheses keep the OR from escaping into the conditions that Sql() joins with AND.
QString ConNulosListado(const QString& Condicion, const QString& Columna, bool Nulos)
{
    return Nulos ? QStringLiteral("(") + Condicion + QStringLiteral(" OR ") + Columna +
                       QStringLiteral(" IS NULL)")
                 : Condicion;
}

// The between-form of two bound values, or the equality when they are equal.
QString RangoListado(const QString& Columna, const QVariant& Desde, const QVariant& Hasta,
                     QVariantList& Valores)
{
    // From 5 to 5 gives "(Columna = ?)" with one value; from 5 to 9 gives two placeholders and two
    // values.
    if (Desde == Hasta) {
        Valores << Desde;
        return QStringLiteral("(") + Columna + QStringLiteral(" = ?)");
    }
    Valores << Desde << Hasta;
    return QStringLiteral("(") + Columna + QStringLiteral(" >= ? AND ") + Columna +
           QStringLiteral(" <= ?)");
}
} // namespace

// An upper bound of 0 is a real bound: from 0 to 0 admits only 0 and NULL.
void TCondicionesListadoVentas::Entero(const QString& Columna, qint64 Desde, qint64 Hasta)
{
    FCondiciones << ConNulosListado(RangoListado(Columna, Desde, Hasta, FValores), Columna,
                                    Desde == 0);
}

void TCondicionesListadoVentas::Texto(const QString& Columna, const QString& Desde,
                                      const QString& Hasta)
{
    // An empty bound is the empty text, never bound as NULL.
    const auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    FCondiciones << ConNulosListado(RangoListado(Columna, texto(Desde), texto(Hasta), FValores),
                                    Columna, Desde.isEmpty());
}

// The upper day is compared with the start of the next one. From 1 to 31 March means from 1 March
// 00:00 to before 1 April 00:00, so a note of 31 March at 18:30 is included. With neither date
// valid no condition is added.
void TCondicionesListadoVentas::Fecha(const QString& Columna, const QDate& Desde,
                                      const QDate& Hasta)
{
    QStringList partes;
    if (Desde.isValid()) {
        partes << Columna + QStringLiteral(" >= ?");
        FValores << InicioDia(Desde);
    }
    if (Hasta.isValid()) {
        partes << Columna + QStringLiteral(" < ?");
        FValores << DiaSiguienteListado(Hasta);
    }
    if (partes.isEmpty())
        return;
    FCondiciones << ConNulosListado(QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) +
                                        QLatin1Char(')'),
                                    Columna, !Desde.isValid());
}

void TCondicionesListadoVentas::Entre(const QString& Columna, const QVariant& Desde,
                                      const QVariant& Hasta)
{
    FCondiciones << QStringLiteral("(") + Columna + QStringLiteral(" >= ? AND ") + Columna +
                        QStringLiteral(" <= ?)");
    FValores << Desde << Hasta;
}

// The dates go into a collector of their own, since their placeholders stand in the WITH clause
// and not in the WHERE. Call it once per object: FCte holds a single clause.
void TCondicionesListadoVentas::SinNoComputables(const QString& Enlace, const QDate& Desde,
                                                 const QDate& Hasta, const QString& Nombre)
{
    // The view's rows of the range are read once, before the listing's rows: a lookup per row
    // into the view would read the whole view again for each of them.
    TCondicionesListadoVentas fechas;
    fechas.Fecha(QStringLiteral("V.Fecha"), Desde, Hasta);
    FCte = Nombre + QStringLiteral(" AS MATERIALIZED (SELECT V.NumeroAlbaran, V.Linea, "
                          "V.NumeroFacturaRectificada FROM "
                          "dbo.vwTelvan_AlbaranesNoComputables V WHERE ") +
           fechas.Sql() + QLatin1Char(')');
    FValoresCon = fechas.Valores();
    FCondiciones << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + Nombre +
                        QStringLiteral(" NC WHERE ") + Enlace +
                        QLatin1Char(')');
}

// Condicion must hold as many placeholders as Valores has entries, in the same order, and needs
// its own parentheses if it contains an OR.
void TCondicionesListadoVentas::Agregar(const QString& Condicion, const QVariantList& Valores)
{
    FCondiciones << Condicion;
    FValores << Valores;
}

QVariantList TCondicionesListadoVentas::Valores() const
{
    return FValoresCon + FValores;
}

QString TCondicionesListadoVentas::Sql() const
{
    return FCondiciones.isEmpty() ? QStringLiteral("1 = 1")
                                  : FCondiciones.join(QStringLiteral(" AND "));
}

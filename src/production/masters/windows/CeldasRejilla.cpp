/*
 * Converts between the values of a grid's cells and their text, by the column's kind. TextoCelda
 * and ValorCelda are each other's counterpart and have to agree on the formats, because text shown
 * by one can come back through the other.
 */
#include "production/masters/windows/CeldasRejilla.h"

#include "core/data/routines/RutinasComunes.h"
#include "production/masters/PartesTrabajo.h"

#include <QDateTime>

namespace
{
bool CeldaNula(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

QString TextoCelda(const TColumnaParte& c, const QVariant& v)
{
    if (CeldaNula(v))
        return {};
    switch (c.Tipo) {
    case TTipoColumna::Entero:
        return QString::number(VarianteAEntero(v));
    case TTipoColumna::Numero:
        return QString::number(NumeroValor(v), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // An invalid date and the empty date both show as a blank cell.
    case TTipoColumna::Fecha: {
        const QDateTime d = v.toDateTime();
        return d.isValid() && !EsFechaVacia(d) ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    // The empty date is not filtered out here: entered times are stored on it, and such a test
    // would blank them.
    case TTipoColumna::Hora: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? d.time().toString(QStringLiteral("HH:mm:ss")) : QString();
    }
    case TTipoColumna::Texto:
        break;
    }
    return TextoValor(v);
}

QVariant ValorCelda(const TColumnaParte& c, const QString& Texto)
{
    const QString t = Texto.trimmed();
    // A cell with nothing but blanks gives an empty string in a text column and a null value in
    // the others.
    if (t.isEmpty())
        return c.Tipo == TTipoColumna::Texto ? QVariant(QString()) : QVariant();
    switch (c.Tipo) {
    case TTipoColumna::Entero: {
        bool ok = false;
        const int n = t.toInt(&ok);
        // Text that is not a plain integer is read as a number and rounded, so a value of 2.6
        // becomes 3.
        return ok ? QVariant(n) : QVariant(qRound(TextoANumero(t)));
    }
    case TTipoColumna::Numero:
        return TextoANumero(t);
    case TTipoColumna::Fecha: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(TPartesTrabajo::FechaParte(d)) : QVariant();
    }
    case TTipoColumna::Hora: {
        // Seconds may be left out: "07:30" fails the first format and is read by the second as
        // 07:30:00. Text that fits neither gives a null value.
        QTime h = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t, QStringLiteral("HH:mm"));
        return h.isValid() ? QVariant(TPartesTrabajo::HoraParte(h)) : QVariant();
    }
    case TTipoColumna::Texto:
        break;
    }
    return t;
}


#pragma once
// What the sources of the work-order data module share: the link texts of units, the LIKE
// pattern of all an order's units, the reading of dates, numbers and grades from results, and
// the date range of a situation.

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariant>

namespace fabricacion
{

// "UC:" / "UE:" + order + "/" + unit: the destination of the purchase and receipt lines that
// serve a unit; always bound, never spliced.
inline QString DestinoUnidad(const char* Prefijo, int NumeroOrden, const QString& Unidad)
{
    return QLatin1String(Prefijo) + QString::number(NumeroOrden) + QLatin1Char('/') + Unidad;
}

// The LIKE pattern of every unit of the order under a prefix, its wildcards escaped for
// " ESCAPE '\'".
inline QString PatronUnidades(const char* Prefijo, int NumeroOrden)
{
    QString escapado;
    for (const QChar c : DestinoUnidad(Prefijo, NumeroOrden, QString())) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    return escapado + QLatin1Char('%');
}

// A date read back from a result: the null date for NULL, an unreadable value or the empty date.
inline QDateTime FechaHoraDeValor(const QVariant& Valor)
{
    if (Valor.isNull())
        return {};
    QDateTime f = Valor.typeId() == QMetaType::QDateTime ? Valor.toDateTime()
                                                          : QDateTime::fromString(Valor.toString(), Qt::ISODate);
    if (!f.isValid())
        f = TextoAFechaHora(Valor.toString());
    return f.isValid() ? f : QDateTime();
}
inline QDate FechaDeValor(const QVariant& Valor)
{
    const QDateTime f = FechaHoraDeValor(Valor);
    return !f.isValid() || EsFechaVacia(f) ? QDate() : f.date();
}

// The first value of a one-row result (null when it failed or has none).
inline QVariant Primero(const TSqlResult& r, int Columna = 0)
{
    return r.ok && !r.rows.isEmpty() && r.rows[0].size() > Columna ? r.rows[0][Columna] : QVariant();
}

// The delivery-note lines an order's NumeroAlbaran lists ("note/line" a line). The list is typed
// by users: only lines of two whole numbers are read, to be bound; any other line is skipped.
inline QList<QPair<qint64, qint64>> LineasAlbaranes(const QString& Lista)
{
    static const QRegularExpression linea(QStringLiteral("^\\s*(\\d{1,9})\\s*/\\s*(\\d{1,9})\\s*$"));
    QList<QPair<qint64, qint64>> pares;
    for (const QString& l : Lista.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = linea.match(l);
        if (m.hasMatch())
            pares << qMakePair(m.captured(1).toLongLong(), m.captured(2).toLongLong());
    }
    return pares;
}

// The labour cost of a work part P (its order O joined). With expenses, each term that is
// missing counts 0, so a part without expenses or kilometres still counts its amount.
inline QString CosteParteSQL(bool ConGastos)
{
    return ConGastos ? QStringLiteral("COALESCE(P.Importe, 0) + COALESCE(P.ImporteGastos, 0) + "
                                      "COALESCE(P.Kilometros, 0) * COALESCE(O.PrecioKilometro, 0)")
                     : QStringLiteral("P.Importe");
}

// A text bound as a text, never as NULL: an empty unit, article or description compares equal
// to ''.
inline QString TextoNoNulo(const QString& Texto)
{
    return Texto.isNull() ? QStringLiteral("") : Texto;
}

// Keeps why a step failed, for the caller to tell the user; always false.
inline bool FallaCon(QString& Error, const QString& Motivo)
{
    Error = Motivo;
    return false;
}

// A grade read back: "0" for none.
inline QString GradoDeValor(const QVariant& Valor)
{
    const QString g = TextoValorRecortado(Valor);
    return g.isEmpty() ? QStringLiteral("0") : g;
}

// The condition and values of a date field between two days, both included.
struct TRangoFechas
{
    QString Condicion;
    QVariantList Valores;
};
inline TRangoFechas RangoFechas(const QString& Campo, const QDate& Desde, const QDate& Hasta)
{
    return {QStringLiteral(" AND ") + Campo + QStringLiteral(" >= ? AND ") + Campo + QStringLiteral(" < ?"),
            {InicioDia(Desde), InicioDia(Hasta.addDays(1))}};
}
// The period of the short situation forms.
inline QDate DesdeSinFechas() { return QDate(1980, 1, 1); }
inline QDate HastaSinFechas() { return QDate(2100, 12, 31); }

// Copies the rows of Tabla whose Clave is Origen under the key Nuevo, column by column as the
// catalogue names them (INSERT ... SELECT, every value bound); Fijos (column -> value, any case)
// replaces a copied value. The result tells how many rows were copied.
inline TSqlResult CopiarFilasClave(TSqlConnection& Conexion, const QString& Tabla, const QString& Clave,
                                   const QVariant& Origen, const QVariant& Nuevo, const QVariantMap& Fijos = {})
{
    QStringList columnas, origen;
    QVariantList valores;
    for (const TSqlColumnInfo& c : Conexion.Catalogue().Columns(Tabla)) {
        columnas << c.name;
        auto fijo = Fijos.cend();
        for (auto it = Fijos.cbegin(); it != Fijos.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                fijo = it;
        if (c.name.compare(Clave, Qt::CaseInsensitive) == 0) {
            origen << QStringLiteral("?");
            valores << Nuevo;
        } else if (fijo != Fijos.cend()) {
            origen << QStringLiteral("?");
            valores << fijo.value();
        } else {
            origen << c.name;
        }
    }
    valores << Origen;
    return Conexion.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                                .arg(Tabla, columnas.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")), Clave),
                            valores);
}

} // namespace fabricacion

#pragma once
// The WHERE of a sales listing's one statement, every bound bound: the range rules of the
// listings (an open lower bound also admits rows without a value, equal bounds give the
// equality, an upper date takes its whole day), the exclusion of the non-computable delivery
// notes and the listing's own conditions, joined by AND.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TCondicionesListadoVentas
{
public:
    // A whole-number range; a lower bound of 0 also admits NULL.
    void Entero(const QString& Columna, qint64 Desde, qint64 Hasta);
    // A text range; an empty lower bound also admits NULL.
    void Texto(const QString& Columna, const QString& Desde, const QString& Hasta);
    // A date range up to the end of the upper day; no lower date also admits NULL, no upper
    // date sets no upper bound.
    void Fecha(const QString& Columna, const QDate& Desde, const QDate& Hasta);
    // Both bounds of a range, NULL never admitted (the pairs ">=" and "<=" of a plain filter).
    void Entre(const QString& Columna, const QVariant& Desde, const QVariant& Hasta);
    // Leaves out the rows that the view of non-computable delivery notes of the date range
    // names: Enlace ties the view's columns (alias NC) to the listing's rows. The statement
    // then starts with Con(). Nombre names the view's rows read (two selections of one
    // statement each read their own).
    void SinNoComputables(const QString& Enlace, const QDate& Desde, const QDate& Hasta,
                          const QString& Nombre = QStringLiteral("NoComputables"));
    // A condition of the listing's own, with its values.
    void Agregar(const QString& Condicion, const QVariantList& Valores = {});

    // The conditions joined by " AND " ("1 = 1" when none).
    QString Sql() const;
    // What goes before the statement's SELECT (empty unless the non-computable notes are left
    // out).
    QString Con() const { return FCte.isEmpty() ? QString() : QStringLiteral("WITH ") + FCte + QLatin1Char(' '); }
    // Con() without its WITH: the rows read, for a statement that joins several selections.
    const QString& Cte() const { return FCte; }
    // The values of Con() and of Sql(), in that order.
    QVariantList Valores() const;
    // The values of Cte() alone and of Sql() alone.
    const QVariantList& ValoresCte() const { return FValoresCon; }
    const QVariantList& ValoresCondiciones() const { return FValores; }

private:
    QStringList FCondiciones;
    QVariantList FValores;
    QString FCte;
    QVariantList FValoresCon;
};

// The first day after a date (the open upper bound of that whole day).
QDateTime DiaSiguienteListado(const QDate& Fecha);

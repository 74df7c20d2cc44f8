#pragma once
// A row the writers of outgoing EDI messages read their fields from: the values of one row of
// an answer and the names of the answer's columns, indexed once for all its rows (as the
// listings read theirs, TIndiceColumnas). Building a row copies nothing and a field by name is
// a hash look-up, where a map of column name to value had to be built for every row and
// searched by every field. Unlike a listing's row, it owns its values and outlives its answer.

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

class TIndiceColumnas;
class TSqlConnection;
struct TSqlResult;

class TFilaSalidaEDI
{
public:
    TFilaSalidaEDI() = default;

    // Every row of an answer, in its order, sharing one index of its columns.
    static QList<TFilaSalidaEDI> Filas(const TSqlResult& Resultado);

    // No row (a look-up that found none).
    bool isEmpty() const { return m_valores.isEmpty(); }
    // The value of a column by its name (as TIndiceColumnas finds it); invalid when the row has
    // none.
    QVariant Valor(const QString& Campo) const;
    // The value of the column whose name sorts first (the single column of a one-column look-up).
    QVariant Primero() const;
    // The row as a map of column name to value, for the routines that take one.
    QVariantMap Mapa() const;

private:
    friend class TColumnaSalidaEDI;
    TFilaSalidaEDI(QSharedPointer<const TIndiceColumnas> Indice, QVector<QVariant> Valores);

    QSharedPointer<const TIndiceColumnas> m_indice;
    QVector<QVariant> m_valores;
};

// A column a writer's field reads row after row, mostly of one answer: its place is found once
// an answer (the index it was found in is held, so another answer's is never taken for it).
class TColumnaSalidaEDI
{
public:
    explicit TColumnaSalidaEDI(QString Nombre) : m_nombre(std::move(Nombre)) {}
    // What Fila.Valor(Nombre) answers.
    QVariant Valor(const TFilaSalidaEDI& Fila) const;

private:
    QString m_nombre;
    mutable QSharedPointer<const TIndiceColumnas> m_indice;
    mutable int m_posicion = -1;
};

// The first row of a statement (empty when none) and every row of one; a failing statement
// raises std::runtime_error with the engine's text, which ends the writer's run.
TFilaSalidaEDI FilaSalidaEDI(TSqlConnection& c, const QString& Sql, const QVariantList& Valores);
QList<TFilaSalidaEDI> FilasSalidaEDI(TSqlConnection& c, const QString& Sql, const QVariantList& Valores);

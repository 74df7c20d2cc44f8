#pragma once
// The work parts of work orders (PARTEF): the rows a window shows (its range on an order, a unit,
// an operator or an operator's day, read a window of rows at a time with the names of their
// codes in the same statement), the defaults of a new part, the checks and fills of a part as
// its columns are left and before it is saved (hours by the operator's calendar, rates of the
// unit, the process centre and the operator, amounts to the base currency's decimals), and its
// save and deletion. Rows travel as maps of column name to value; every value reaches SQL bound.
// Messages go through the program's message sink.

#include "production/workorders/FiltroValorOT.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class TMDFabricacion;

// Which parts a window shows: all of them, an order's (and one of its units'), an operator's or
// one day of an operator.
struct TRangoPartesOT
{
    std::optional<int> NumeroOrden;
    std::optional<QString> Unidad;
    std::optional<int> Operario;
    std::optional<QDate> Fecha;
    // The grid's "por Valor" filters, all of them holding.
    QList<fabricacion::TFiltroValorOT> Valores;
    // The saved filter in force: a condition on the table's own columns that the window's
    // framework table took (empty: none).
    QString Condicion;
};

class TPartesTrabajoOT
{
public:
    explicit TPartesTrabajoOT(TMDFabricacion& Fabricacion);

    // The columns of the grid, in order, and their titles; the first three are the key.
    static const QStringList& Campos();
    static const QStringList& Titulos();
    // The names shown with each row (never stored).
    static const QStringList& CamposMostrados();
    // The pick list of a column (empty: free).
    static QStringList ListaColumna(const QString& Campo);

    // Rows Desde .. Desde + Cuantas - 1 of the range, in key order (by order and unit under a
    // range on the order), with their names: one statement.
    QList<QVariantMap> Leer(const TRangoPartesOT& Rango, int Desde, int Cuantas, bool* Ok = nullptr);

    // A new part: where the last posted or edited part ended (Anterior), or today now; its end
    // equal to its start; grade "2". Duplicada: the non-key fields copied from that row.
    QVariantMap FilaNueva(const QVariantMap* Anterior, const QVariantMap* Duplicada = nullptr) const;

    // The checks and fills of the part: Columna is the grid's current column (the one being
    // left, or where the cursor stands at a save); AlGrabar tests every reference of the row, as
    // before a save; Antes the values when the edit began (a new part counts every field as
    // changed). Each refusal shows its notice and the later steps still run; false when any
    // refused.
    bool Validar(QVariantMap& Fila, const QString& Columna, const QVariantMap& Antes, bool Nueva,
                 bool AlGrabar = false);

    // Whether the operator has a part starting at that date and time.
    bool ExisteParte(const QVariant& CodigoOperario, const QVariant& Fecha, const QVariant& Hora);

    // Saves the part (a new one, or the stored part of the same key); false after the notice.
    bool Grabar(QVariantMap& Fila, bool Nueva);
    // Deletes the part of the row's key; false when it stays.
    bool Eliminar(const QVariantMap& Fila);

    // The instants as the table keeps them: a date at 00:00, a time of day on the empty date.
    static QVariant Fecha(const QVariant& Valor);
    static QVariant Hora(const QVariant& Valor);

private:
    double Importe(double Tiempo, double Tarifa) const;
    void CalcularImporte(QVariantMap& Fila) const;
    bool Existe(const QString& Sql, const QVariantList& Valores);

    TMDFabricacion& m_fabricacion;
};

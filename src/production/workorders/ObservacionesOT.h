#pragma once
// The operators' observations on a work order's internal units (rows of OBSORDEN, a table
// shared with manufacturing orders: a work order's rows are those with an internal unit). Read
// with the names of their codes, checked as the work-order service checks them, numbered over the
// whole table (another workstation taking the number meanwhile gets the next free one).

#include <QList>
#include <QString>
#include <QVariantMap>

class TServicioOrdenesTrabajo;
class TSqlConnection;

class TObservacionesOT
{
public:
    explicit TObservacionesOT(TServicioOrdenesTrabajo& Servicio);

    // The columns of the grid, in order.
    static const QStringList& Campos();
    // The order's observations in key order with DescripcionOperacion (of the unit's operation),
    // DescripcionProceso and NombreOperario: one statement. A row without unit is not shown.
    QList<QVariantMap> Leer(int NumeroOrden, bool* Ok = nullptr);
    // A new observation of the order: today, now (Codigo 0: numbered when saved). Duplicada: the
    // non-key fields copied from that row.
    static QVariantMap Nueva(int NumeroOrden, const QVariantMap* Duplicada = nullptr);
    // Leaving a column of a row being edited: its check and, for the unit left with no process,
    // the unit's process centre. False after the notice.
    bool SalirColumna(QVariantMap& Fila, const QString& Campo);
    // Checks every column and writes the row (Codigo taken when new), all or nothing.
    bool Grabar(QVariantMap& Fila, bool Nueva);
    bool Eliminar(int Codigo);

    // A memo as a cell shows it: its first 100 characters, line breaks as blanks, " ..." after a
    // longer text.
    static QString TextoCelda(const QString& Texto);

private:
    TSqlConnection& Conexion();
    TServicioOrdenesTrabajo& m_servicio;
};

#pragma once
// The rows of the non-conformity report listing without its window: each report of a number and
// date range with its document split into number and line, the document it relates to (an
// inspection's own document, or an order operation), the operators' names, the parts'
// destination ticked for a report of useless parts, its supplier, responsibility, article and the
// name of its account.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

struct TSeleccionListadoNC {
    qint64 DesdeInforme = 0, HastaInforme = 999999999;
    // Both read at midnight: a report later on the "Hasta" day is out.
    QDate DesdeFecha, HastaFecha;
};

namespace ListadoNoConformidades
{
// A typed date d/M/y; a year of one or two digits reads 00-68 as 2000s and 69-99 as 1900s.
QDate LeerFecha(const QString& Texto);
// The default range: "1/1/" and "31/12/" followed by the year's last two digits as a number.
QString FechaDesdeDefecto(const QDate& Hoy);
QString FechaHastaDefecto(const QDate& Hoy);
// The destination text of an "Inutilidad" report with the chosen destination ticked (an empty
// one ticks all five).
QString DestinoPiezas(const QString& Destino);
QList<QVariantMap> Filas(TSqlConnection& Conexion, const TSeleccionListadoNC& Seleccion,
                         const std::function<bool()>& Seguir = {});
} // namespace ListadoNoConformidades

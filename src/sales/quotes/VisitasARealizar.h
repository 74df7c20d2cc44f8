#pragma once
// The customers due for a visit within a range of dates: one statement reads the customers of
// the code, agent and analysis-group ranges with their planning columns and their last visit
// (grouped once), and the next-visit rule of the quote data module runs on each row in C++.

#include <QDate>
#include <QString>
#include <QVector>

class TModuloDatos;
class TSqlConnection;

// The choices of one run.
struct ParametrosVisitasARealizar
{
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    // Analysis-group ranges as the analysis-group choice answers them.
    QString GruposAnalisis;
};

// One customer to visit, as printed.
struct TVisitaARealizar
{
    qint64 Codigo = 0;
    QString Nombre;
    // Street, ", ", postcode, " ", town, " ", province: empty parts keep their separators.
    QString Direccion;
    QString Telefono;
    QDate FechaProximaVisita;
};

// The customers whose next visit (as of Hoy) falls within the dates, in code order. A customer
// without agent is never selected (the agent range is not met). Error tells why nothing could
// be read; the analysis groups become conditions through Modulo (none without it).
QVector<TVisitaARealizar> VisitasARealizar(TSqlConnection& Conexion, const ParametrosVisitasARealizar& P,
                                           TModuloDatos* Modulo, const QDate& Hoy, QString& Error);

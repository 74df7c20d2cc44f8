#pragma once
// What the customer visit windows read and write, without windows: the visit query's one bound
// statement (each visit with its customer's name and planned visit, its agent's name and the
// customer's last visit by a grouped join), the visit list's rows in visit order, and the
// customer's next planned visit written after a visit is saved, typed, on the caller's
// connection (inside the caller's transaction).

#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMDOfertas;

// The statement of the visit query: every column of V (VISITA), NombreCliente and
// FechaProximaVisita of its customer, NombreAgente of its agent and FechaUltimaVisita, the
// customer's latest visit; Condicion is the bound condition on V (with the analysis groups'
// JoinGrupos).
QString SqlConsultaVisitas(const QString& JoinGrupos, const QString& Condicion);
// The names of its columns, in order (the engines differ in the case of the names they report).
QStringList CamposConsultaVisitas();
// The statement's rows as the query shows them: numbers as integers, dates as date-times and the
// empty date (or none) of the planned and last visits as NULL.
void NormalizarFilasVisitas(QVector<QVector<QVariant>>& Filas);

// A bound of the agent code, a smallint column, brought within its range so that the widest
// bound typed ("999999999") compares on every engine.
qint64 LimiteAgenteVisitas(qint64 Valor);

// The ranges of the visit list. An empty customer or agent reads as 0.
struct TRangoVisitas
{
    qint64 DesdeVisita = 0, HastaVisita = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    // Compared at midnight: a visit later in the day of HastaFecha is left out.
    QDate DesdeFecha, HastaFecha;
};
// The visits of the ranges in visit number order, with the columns the list prints
// (NumeroVisita, Fecha, CodigoCliente, CodigoAgente, PersonaContacto, Motivo, Resumen,
// Observaciones, GrupoAnalisis).
TSqlResult LeerVisitasListado(TSqlConnection& Conexion, const TRangoVisitas& Rango);

// After a visit of the customer is written: its next planned visit (TMDOfertas::FechaProximaVisita)
// is stored on the customer as a date. Nothing is written for customer 0 or when there is no
// date. The result of the update (ok when nothing had to be written).
TSqlResult GrabarProximaVisita(TMDOfertas& Ofertas, qint64 CodigoCliente, const QDate& Hoy = Reloj::Hoy());

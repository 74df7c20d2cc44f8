#pragma once
// What a batch of invoices reads once for all of them (see TMDFacturacion::TLoteVencimientos):
// reads of master data by statement and values, the tables known to exist, currency decimals,
// the columns of the bill tables as bound lists take them.
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/TMDFacturacion.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

struct TMDFacturacion::TLecturasLote
{
    QHash<QString, TSqlResult> Lecturas;
    QSet<QString> Tablas;
    QHash<int, int> Decimales;
    QHash<QString, QList<TColumnaLista>> ColumnasLista; // by table and column list
    QHash<QDateTime, int> Ejercicios;                   // the fiscal year of each date asked
};

#pragma once
// The customers and suppliers the company could exchange documents with through the platform:
// each with its state there (EstadoZNE, written elsewhere) and how many orders, delivery notes
// (receipts for a supplier) and invoices it has dated within a range. Read-only.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TSqlConnection;

// The colour rank of a platform state, compared without regard to case: 3 for "V" (sends and
// receives through the platform), 2 for "A" (has one of the platform's programs but is not
// registered), 1 for anything else.
int ColorEstadoZNE(const QString& EstadoZNE);

struct TRelacionZNE {
    QString Relacion; // "Cliente" or "Proveedor"
    qint64 Codigo = 0;
    QString Nombre, CIF, EstadoZNE;
    QDateTime FechaEstadoZNE; // invalid when it has none
    int Pedidos = 0, Albaranes = 0, Facturas = 0;

    int Documentos() const { return Pedidos + Albaranes + Facturas; }
    int ColorZNE() const { return ColorEstadoZNE(EstadoZNE); }
};

// Every customer, then every supplier, with its counts of documents dated from Desde to Hasta
// (both days included, as the documents' dates are kept: at midnight). The partners are read
// once per table and the documents counted once per table, grouped by partner, and the counts
// joined here by code: eight statements whatever the number of partners and documents, where
// counting each partner's documents apart grows with partners times documents. False with
// Error (and no rows) when a statement fails.
bool ConsultarRelacionesZNE(TSqlConnection& Conexion, const QDate& Desde, const QDate& Hasta,
                            QList<TRelacionZNE>& Relaciones, QString& Error);

#pragma once
// The purchasing data module: the purchasing parameters, suppliers, the numbers, totals and
// states of purchase orders and material requests, purchase orders made for other areas, the
// services goods receipts call, a receipt's journal entry and the due dates of supplier
// invoices. It works on the data session's company database, on the caller's connection and
// inside the transaction the caller has open; what it asks of the user goes through the data
// layer's hooks, so it runs without windows.

#include <QObject>
#include <QString>

class TXOQDatabase;
class TSqlConnection;

// The program creates one at each company start (registered as "TMDCompras"); callers reach it
// with MDCompras().
class TMDCompras : public QObject
{
    Q_OBJECT
public:
    explicit TMDCompras(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // ---- Companion module ----
    // Whether an operation is handed to the companion module (its name in the redirect list,
    // which is empty in this system).
    static bool MetodoExtImplementado(const QString& Metodo);

    // Goods-receipt services, receipt journal entry and supplier-invoice due dates

private:
    TXOQDatabase* m_db;
};

// The purchasing data module of the open company; null before a company is open.
TMDCompras* MDCompras();

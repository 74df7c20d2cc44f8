#pragma once
// The Intrastat items of one month made from the documents of that month: dispatches from the
// lines of the delivery notes of intra-community customers, arrivals from the lines of the goods
// receipts of intra-community suppliers. One item per document line not yet declared in its
// flow; the whole month is written in one transaction. Runs without windows.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TXOQDatabase;

class TImportacionIntrastat
{
public:
    enum TOrigen { Albaranes, Entradas };

    struct TResultado
    {
        int Importadas = 0;
        // "document/line" of the month's lines of intra-community partners left out because
        // their article has no goods code, or one missing from the goods codes.
        QStringList SinCodigoMercancia;
        QString Error; // empty when the items stand
        bool Ok() const { return Error.isEmpty(); }
    };

    explicit TImportacionIntrastat(TXOQDatabase* Database, int EmpresaContable = 0);

    // The document total in the base currency that shares the freight and packing charges over
    // the lines; read once per document. By default the delivery note's total of every kind
    // from the sales data module and the receipt's total from the purchasing data module.
    std::function<double(TOrigen Origen, int Numero)> TotalDocumento;

    // The answers to "Ejercicio:" (four digits) and "Mes:" (1 to 12); 0 for any other answer,
    // which is asked again: a period put in its place would import another month.
    static int EjercicioRespondido(const QString& Respuesta);
    static int MesRespondido(const QString& Respuesta);

    // The flow an origin makes.
    static QString TipoTransaccion(TOrigen Origen);

    TResultado Importar(TOrigen Origen, int Ejercicio, int Mes);

private:
    // The items numbered from Primero in one bound list; false when the list was refused (and
    // nothing of it stands).
    bool InsertarEnBloque(const QList<QVariantList>& Filas, qint64 Primero);
    // The items one at a time, each taking the next free number; raises on a failure.
    void InsertarUnaAUna(const QList<QVariantList>& Filas, qint64 Primero);
    TXOQDatabase* m_db;
    QString m_prefijo;
};

#pragma once
// The copy of stock movements into another company. A movement is never copied as a row: in
// the destination it goes through that company's stock module, which numbers it from its own
// ledger and regenerates the running balances. The same movement is recognised by what it
// records, never by its number (each company numbers its own ledger): its kind, article, date
// and time, account, warehouse, document and line, lot, version and location. When one company
// holds several such movements, they pair in ledger order.

#include <QString>

class TSqlConnection;
class TXOQDatabase;

struct TResultadoCopiaMovimientos
{
    int Insertados = 0;
    int Sustituidos = 0;
    int Omitidos = 0; // already there ("Agregar") or missing there ("Sustituir")
};

// Copies the movements of the origin that meet Condicion (an SQL condition of the framework's
// range and filters, empty for all) into Destino. Metodo: "Agregar/Sustituir" (the same
// movement is replaced, the others added), "Agregar" (only those missing) or "Sustituir" (only
// those already there). All in one transaction on the destination: false leaves it as it was.
bool CopiarMovimientos(TSqlConnection& Origen, const QString& Condicion, TXOQDatabase* Destino,
                       const QString& Metodo, TResultadoCopiaMovimientos* Resultado = nullptr);

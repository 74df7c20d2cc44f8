#pragma once
// "Histórico de Cobros": the collection card of a bill's collections and payments. Its page
// header (11.4 mm: the title and six column titles) prints with the document's first movement,
// a 16.7 mm spacer in its place afterwards; each line (13.5 mm) the invoice, order, date,
// amount at its rate and the balances before and after.

#include "pos/windows/TarjetasCobro.h"

class TfPUQRLCOB : public TTarjetaCobrosBase
{
public:
    TfPUQRLCOB(TSqlConnection& Conexion, const TEntradaTarjeta& Entrada);

protected:
    void ConstruirBandas() override;
};

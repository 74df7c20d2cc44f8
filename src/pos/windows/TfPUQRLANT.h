#pragma once
// The advance card: an empty 16.7 mm header (15.9 mm spacer after the first line) over lines of
// 13.5 mm with "Anticipo:", the ticket number, the date, the amount as stored, its currency and
// the movement's number.

#include "pos/windows/TarjetasCobro.h"

class TfPUQRLANT : public TTarjetaCobrosBase
{
public:
    TfPUQRLANT(TSqlConnection& Conexion, const TEntradaTarjeta& Entrada);

protected:
    void ConstruirBandas() override;
};

#pragma once
// The figures of a ticket's payment at the counter, without windows: the cash handed over as
// typed, and the change owed, as the till shows them.

#include <QString>

struct TCobroTicket
{
    double Efectivo = 0;
    // Rounded to the ticket currency's decimals; below 0 when the cash does not cover it.
    double Vueltas = 0;
    // The change through the third numeric template and a blank; empty when it is below 0.
    QString TextoVueltas;
};

// Cash is the typed text as a number (0 when it is none); the change is the cash less the
// advance when the ticket has one, else less the total.
TCobroTicket CobroTicket(const QString& TextoEfectivo, double Total, bool TieneAnticipo, double Anticipo,
                         int Decimales);

/*
 * Works out a ticket's payment figures from the typed cash in one pass.
 */
#include "pos/CierreTicket.h"

#include "core/data/routines/RutinasComunes.h"
#include "pos/ImpresionTicket.h"

TCobroTicket CobroTicket(const QString& TextoEfectivo, double Total, bool TieneAnticipo, double Anticipo,
                         int Decimales)
{
    TCobroTicket c;
    c.Efectivo = TextoANumero(TextoEfectivo.trimmed());
    // Cash 50 against a total of 42.35 gives 7.65; with an advance of 20 it gives 30.
    c.Vueltas = Redondear(Decimales, c.Efectivo - (TieneAnticipo ? Anticipo : Total));
    if (c.Vueltas >= 0)
        c.TextoVueltas = ImpresionTicket::FormatearNumero(3, c.Vueltas) + QLatin1Char(' ');
    return c;
}

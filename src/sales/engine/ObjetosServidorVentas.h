#pragma once
// The sales functions and views every company database offers:
//  - fnTelvan_CalculaTotalesAlbaran(note, options): the 24 totals of a delivery note as
//    Name=Value lines ("." decimal point), computed by the sales totals calculation over the
//    note's header and lines; the option "EnMonedaBase" gives the amounts in the base currency.
//    A note that does not exist answers NULL.
//  - fnTelvan_FechaUltimaOperacion(invoice, edition or default): the date of an invoice's last
//    operation: the end of its period when the period is exactly one calendar month, else the
//    latest date of its delivery notes; in the works edition ('KELDAWIN'), whose invoices may
//    have no delivery notes, the invoice's own date at last. NULL when there is none.
//  - fnTelvan_CalculaTotalesPedido(order, options): the same totals of a customer order
//    (PEDIDO/LPEDIDO) through the same calculation, "TotalPedido" in place of "TotalAlbaran";
//    the option "ExcluirAnulados" leaves out the lines in state "Anulado".
//  - fnTelvan_CalculaTotalesOferta(quote, options): the same totals of a customer quote
//    (OFERTA/LOFERTA), "TotalOferta" in place of "TotalAlbaran"; every line counts, whatever
//    its state.
//  - fnTelvan_GetEjercicio(date): the accounting exercise of a date, the calendar year in
//    which the exercise begins (it begins on day 1 of PARACONT.MesInicioEjercicio).
//  - vwTelvan_AlbaranesNoComputables: the lines of delivery notes that substitute an invoice
//    (a rectification by substitution restates the sale of the invoices it names, so that sale
//    must count once): NumeroAlbaran, Linea, Fecha, NumeroFacturaRectificada.
//  - fnTelvan_TiposIVA(): the company's VAT rates and their surcharges (TipoIVA, PorcentajeIVA,
//    PorcentajeRgo), one row per VAT type 1 to 5 of PARAGENE that has a rate other than 0.
// SQLite runs the C++ rules; PostgreSQL gets bodies that follow them, checked on the same cases.

#include <QDateTime>

// The end of an invoice's period when the period is exactly one calendar month (from a 1st to
// the day before the same day of the next month); invalid otherwise.
QDateTime FinPeriodoMensual(const QDateTime& Inicio, const QDateTime& Fin);

// What fnTelvan_FechaUltimaOperacion answers, from figures already read: HayFactura when the
// invoice's row was found (its period's ends and its own date), UltimaNota the latest date of
// its delivery notes (invalid when it has none), Obras the works edition. Invalid for NULL.
QDateTime FechaUltimaOperacionDe(bool HayFactura, const QDateTime& InicioPeriodo, const QDateTime& FinPeriodo,
                                 const QDateTime& FechaFactura, const QDateTime& UltimaNota, bool Obras);

// The rule of fnTelvan_GetEjercicio: the calendar year in which the exercise that holds the date
// begins, its first month MesInicio (January when that is no month). 0 for no date.
int EjercicioDeFecha(const QDateTime& Fecha, int MesInicio);

// Adds them once per program (the sales engine's registration does it).
void RegistrarObjetosServidorVentas();

#pragma once
// What the batch-invoicing windows ask of other windows: the invoice record window opened on
// one invoice (final or provisional), and, when they close, the reminder of signed invoices
// that still wait for the tax authority.

#include <functional>

class QWidget;
class TForm;

// Opens "Histórico de Facturas" on the invoice: on FACTURA2 when Provisional, else on FACTURA.
// nullptr when the number is 0 or the user may not open the window (nothing said), or when the
// window does not find the invoice (the user is warned).
TForm* AbrirFacturaEnVentana(int NumeroFactura, bool Provisional, QWidget* Padre = nullptr);

// The TicketBAI module's check of signed invoices still unsent, when the program has it.
void ComprobarFacturasTBAIPendientes();
// What ComprobarFacturasTBAIPendientes runs (tests replace it); the TicketBAI module's check
// by default.
std::function<void()>& ComprobacionFacturasTBAIPendientes();

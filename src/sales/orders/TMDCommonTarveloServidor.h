#pragma once
// The order-state procedure every company database offers, spTelvan_SetEstadoPedido(order):
// the header state of an order follows its entered lines (numbers below 9000; the generated
// eco-tax lines from 9000 have no state of their own):
//   any line "Pendiente"  -> "Pendiente" (an order stays open while a firm line is)
//   else any "Previsto"   -> "Previsto"
//   else any "Terminado"  -> "Terminado"
//   else                  -> "Anulado"
// An order without such lines, and order 0 (a deleted note line that served no order), are
// left as they are. SQLite runs the rule's statement on the calling connection (inside the
// caller's open transaction); PostgreSQL holds the same statement as the function's body.

#include "stock/ReglasPendientes.h"

#include <QString>

// The statement of the rule: one UPDATE of PEDIDO; Orden is the placeholder of the order number
// ("?" is bound four times, in order).
QString SqlAsignaEstadoPedido(const TNombreTabla& T, const QString& Orden);

// Adds the procedure once per program (the orders' registration and their data modules do it).
void RegistrarObjetosServidorPedidos();

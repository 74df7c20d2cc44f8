#pragma once
// What the user sees of the sendings to the tax authority: the response report of their
// results, and the reminder of the signed invoices still to send.

#include <QString>

class TMDTicketBAI;

// Whether the active window is a point-of-sale ticket window (they leave out the lines of
// tickets simply received).
bool EsVentanaPuntoVenta();

// Shows the results of one or more sendings (lines "heading|text|detail") as the report
// "Informe de Respuesta"; nothing when they hold no text.
void MostrarMsgEnviarTicketBAI(const QString& Texto);

// When signed invoices still wait for their sending, tells the user so and, when the user may
// open it, opens the batch sending window; true in that case (with or without the window).
bool CheckFacturasTBAIPendientes(TMDTicketBAI& MDTicketBAI);

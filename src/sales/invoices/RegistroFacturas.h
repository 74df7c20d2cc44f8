#pragma once
// Registers the invoices area: the invoice window, the invoice and delivery-note queries, the
// invoice listing and batch invoicing, so that their menu commands open them.
void RegistrarFacturas();

#pragma once
// The production data module and its companion, created for every company after the
// purchasing modules (the production area is listed after purchasing).
void RegistrarModuloProduccion();
// The hooks production fills for the areas built before it: the quotes' re-posting of work
// parts, the receipts' production services and the stock module's unit cost of an order.
void InstalarServiciosProduccion();

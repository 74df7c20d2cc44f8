#pragma once
// The work-order data module and its companion for every company: the module with the other
// area modules, its companion after every other module; and the work-order side of goods
// receipts (material parts of work orders).
void RegistrarModuloFabricacion();

#pragma once
// The work-order data module (with the companions) for every company: the module with the other
// area modules, its companion after every other module.
void RegistrarModuloFabricacion();

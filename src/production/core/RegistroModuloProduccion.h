#pragma once
// The production data module and its companion, created for every company after the
// purchasing modules (the production area is listed after purchasing).
void RegistrarModuloProduccion();

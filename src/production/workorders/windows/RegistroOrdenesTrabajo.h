#pragma once
// The work-order windows, registered by class name.
void RegistrarOrdenesTrabajo();

#pragma once
// The tax-authority services' data modules, entered into the class registry.
void RegistrarServiciosTributarios();

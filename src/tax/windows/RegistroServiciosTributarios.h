#pragma once
// The tax area: its data modules and windows, entered into the class registry.
void RegistrarServiciosTributarios();

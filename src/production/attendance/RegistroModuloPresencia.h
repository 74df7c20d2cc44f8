#pragma once
// The attendance data module, created for every company after the production modules, and
// right after it its companion.
void RegistrarModuloPresencia();
// The answers attendance gives production and the shop floor (ServicioPresencia.h).
void InstalarServiciosPresencia();

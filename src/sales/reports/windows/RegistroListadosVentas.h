#pragma once
// The sales listing windows entered into the class registry by class name.
void RegistrarListadosVentas();

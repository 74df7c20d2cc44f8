#pragma once
// Enters the point-of-sale data module into the module registry ("TMDPuntoVenta", made at every
// company start).
void RegistrarModuloPuntoVenta();

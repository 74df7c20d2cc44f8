#pragma once
// Enters the point-of-sale windows into the class registry.
void RegistrarPuntoVenta();

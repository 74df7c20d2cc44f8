#pragma once
// The stock area's windows, entered into the class registry.
void RegistrarVentanasAlmacen();

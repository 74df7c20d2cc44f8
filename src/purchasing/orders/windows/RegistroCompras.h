#pragma once
// The purchasing windows, entered into the class registry by class name.
void RegistrarCompras();

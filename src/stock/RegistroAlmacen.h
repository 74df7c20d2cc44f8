#pragma once
// The stock area's windows and data modules, entered into the class registry.
void RegistrarAlmacen();

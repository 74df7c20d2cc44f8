#pragma once
// The stock area's data modules and server functions, entered into the data layer's registry
// (its windows: stock/windows/RegistroVentanasAlmacen.h).
void RegistrarAlmacen();

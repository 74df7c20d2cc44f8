#pragma once
// The customer-order windows entered into the class registry by class name.
void RegistrarVentanasPedidos();

#pragma once
// The manufacturing-order window, entered into the class registry by class name: the follow-up
// windows of orders and quotes open it and find their order.
void RegistrarOrdenesFabricacion();

#pragma once
// The customer-orders area: the order-state procedure of every company database.
void RegistrarPedidos();

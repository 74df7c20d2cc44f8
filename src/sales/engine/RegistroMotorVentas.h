#pragma once
// The sales engine area: its server functions and views, the sales data module and its
// companion.
void RegistrarMotorVentas();

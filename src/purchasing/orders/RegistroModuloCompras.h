#pragma once
// The purchasing data module and its companion, created for every company after the sales
// modules (the purchasing area is listed after sales).
void RegistrarModuloCompras();

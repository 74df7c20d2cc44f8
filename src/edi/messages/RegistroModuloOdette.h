#pragma once
// The EDI data module, created for every company after the sales modules (the EDI area is
// listed after sales).
void RegistrarModuloOdette();

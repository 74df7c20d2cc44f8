#pragma once
// Registers the windows of the sales masters by class name, so that the main menu opens them.
void RegistrarMaestrosVentas();

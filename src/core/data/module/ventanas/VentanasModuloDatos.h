#pragma once
// The central data module's window side: what its hooks (InteraccionDatos.h) need of Qt
// Widgets. The framework form installs it with the rest of the data layer's hooks; a test of
// the module's window members installs it itself.

void InstalarVentanasModuloDatos();

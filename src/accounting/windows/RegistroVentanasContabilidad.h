#pragma once
// The accounting area's windows, entered into the class registry, and the printing of the
// accounting module's memory documents through the central data module's RTF print.
void RegistrarVentanasContabilidad();

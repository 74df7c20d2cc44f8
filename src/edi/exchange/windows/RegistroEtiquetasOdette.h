#pragma once
// The Odette transport labels and the delivery notes' dispatch documents: their windows,
// registered by class name for the menu and the packing-list window.
void RegistrarEtiquetasOdette();

#pragma once
// Enters the Intrastat windows into the class registry, so that the menu opens them by name.
void RegistrarVentanasIntrastat();

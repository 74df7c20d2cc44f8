#pragma once
// The customer-quote windows: the quote entry window.
void RegistrarVentanasOfertas();

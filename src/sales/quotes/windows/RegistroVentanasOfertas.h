#pragma once
// The customer-quote windows: the quote entry window and the quote's margins.
void RegistrarVentanasOfertas();

#pragma once
// The customer-quote windows: the quote entry window, the quote's margins, and the quote-line
// and quote queries.
void RegistrarVentanasOfertas();

#pragma once
// Registers every SOAP binding once, before any call (the program does it at start-up, with
// the other areas), and gives the HTTP clients the program's proxy setting for web services.

void RegistrarBindingsSoap();

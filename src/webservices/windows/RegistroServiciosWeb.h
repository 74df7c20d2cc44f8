#pragma once
// Makes the program's carrier service module, ties it to the carrier settings, the label
// printers and the active company, and installs it as the shipment window's carrier services.
void RegistrarServiciosWeb();

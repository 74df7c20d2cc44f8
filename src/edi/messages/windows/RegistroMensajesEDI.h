#pragma once
// The EDI windows, entered into the class registry by class name.
void RegistrarMensajesEDI();

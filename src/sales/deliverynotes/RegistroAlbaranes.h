#pragma once
// Registers the delivery-note window and the customer-article specifications master, so that
// the menu commands "fFACTALBA" and "fFACTECLA" open them.
void RegistrarAlbaranes();

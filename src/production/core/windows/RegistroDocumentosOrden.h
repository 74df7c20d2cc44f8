#pragma once
// The manufacturing-order document listing, entered into the class registry by class name. Not
// on the menu: the launch dialog, the order window and the quote window open it.
void RegistrarDocumentosOrden();

#pragma once
// A window's grid that keeps the user's layout: the saved layout applied when the window sets
// it up, the layout saved when the window closes (after the window's own close handling is
// chained), and dropped on "Restaurar Configuración Original Rejilla".

class TForm;
class TXOQDBGrid;

void ConservarConfiguracionRejilla(TForm& Ventana, TXOQDBGrid* Rejilla);
void RestaurarConfiguracionRejilla(TForm& Ventana, TXOQDBGrid* Rejilla);

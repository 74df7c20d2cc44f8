#pragma once
// The list viewer of what was received of a purchase-order line (its receipt lines with their
// receipt's date), totalling the quantity.
#include <functional>

class TfGENEVDET;
class TSqlConnection;

// Shows the receipts of the order line; a statement that cannot be opened warns "¡Imposible
// ejecutar la sentencia SQL!" and shows nothing (false).
bool VerDetalleCantidadRecibida(TSqlConnection& Conexion, int NumeroPedido, int Linea);
// How the viewer is shown: modally in the program (tests look at it instead).
std::function<void(TfGENEVDET*)>& MostrarDetalleCantidadRecibida();

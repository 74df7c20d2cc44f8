#pragma once
// The detail views of a manufacturing order in the list viewer, modally: work parts, material
// parts, purchase-order lines of an operation, customer-order lines and components. Nothing is
// shown when the view is empty or its statement cannot be opened (then a warning with the
// engine's reason); false then.
#include <QString>

#include <functional>

class TfGENEVDET;
class TSqlConnection;
struct TVistaDetalleOF;

// Shows a view in the list viewer as the others (the work orders' views too).
bool VerVistaDetalle(TSqlConnection& Empresa, const TVistaDetalleOF& Vista);

bool VerDetalledePartesdeTrabajo(TSqlConnection& Empresa, qint64 NumeroOrden, qint64 NumeroSecuencia);
bool VerDetalledePartesdeMateriales(TSqlConnection& Empresa, qint64 NumeroOrden, const QString& CodigoComponente);
bool VerDetalledePedidosaProveedorOrden(TSqlConnection& Empresa, qint64 NumeroOrden, qint64 NumeroSecuencia);
bool VerDetalledePedidosdeClienteOrden(TSqlConnection& Empresa, qint64 NumeroOrden);
bool VerDetalledeComponentesOrden(TSqlConnection& Empresa, qint64 NumeroOrden, const QString& CodigoArticulo,
                                  qint64 NumeroOperacion);
// How the viewer is shown: modally in the program (tests look at it instead).
std::function<void(TfGENEVDET*)>& MostrarDetalleOrdenFabricacion();

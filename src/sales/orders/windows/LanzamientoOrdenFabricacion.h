#pragma once
// Production's launch window ("TfPRODORDA") opened on an order line's launch data, as for an
// imported order: the window runs its own checks on the data; when it refuses them the cursor
// waits in its article box.

struct TLanzamientoLineaPedido;

void AbrirLanzamientoOrdenFabricacion(const TLanzamientoLineaPedido& Lanzamiento);

#pragma once
// What the order window hands production when the user launches a manufacturing order for an
// order line: the line's checks (a forecast is refused, an earlier order asks, a destination
// code is no article), the final confirmation, and the launch data: the "order/line" link, the
// line's article, quantity, date and version, the header's customer, and the observations
// (the customer's order reference, then the line's own remarks or else those of the article's
// route). The questions and warnings go through the data layer's messages.

#include "sales/orders/ServicioProduccion.h"

#include <QString>

class TXOQDatabase;

// How production names the order line a manufacturing order is for: "1250/3". Built from the
// two integers, so that it is matched as exact text.
QString NumeroPedidoOrdenFabricacion(int NumeroRegistro, int Linea);

// The launch window's data for an order line: the request and the line's description.
struct TLanzamientoLineaPedido {
    TPeticionOrdenFabricacion Peticion;
    QString Descripcion;
};

class TOrdenFabricacionLinea
{
public:
    explicit TOrdenFabricacionLinea(TXOQDatabase* Database);

    // The checks and questions of the launch of order line NumeroRegistro/Linea, then its data.
    // False (after the warning, or on the answer "NO") when the launch does not go on.
    bool PrepararLanzamiento(int NumeroRegistro, int Linea, TLanzamientoLineaPedido& Lanzamiento);

    // The route of an article's version: the code of its first route by article and version,
    // "No existe" when it has none; Observaciones gets that route's remarks.
    QString RutaArticulo(const QString& CodigoArticulo, const QString& Version,
                         QString& Observaciones);

private:
    TXOQDatabase* m_db;
};

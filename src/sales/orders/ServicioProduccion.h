#pragma once
// What the sales documents ask of production, an area built later: launch a manufacturing
// order for an order line, and re-post a work part so that its material movements follow a
// changed component. Production installs these hooks when it registers; until then they are
// empty and the commands that need them stay disabled. Tests install scripted ones.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// One manufacturing order asked for an order line.
struct TPeticionOrdenFabricacion {
    QString NumeroPedido;  // "order/line", made from the two integers
    QString CodigoArticulo;
    int CodigoCliente = 0;
    double Cantidad = 0;
    QDate FechaEntrega;
    QString Version;
    QString CodigoAlmacen;
    QString CodigoRuta;  // "" launches on the article's standard route
    QString Observaciones;
};

// The launch's answer: the new order's number, or 0 and the launch's own reason.
struct TRespuestaOrdenFabricacion {
    int NumeroOrden = 0;
    QString Motivo;
};

struct TServicioProduccion {
    // Launches the order without a window (the launch from quote lines).
    std::function<TRespuestaOrdenFabricacion(const TPeticionOrdenFabricacion& Peticion)>
        LanzarOrden;
    // Re-posts the work part of an operator, part number, time and date; false when it could
    // not.
    std::function<bool(int CodigoOperario, int NumeroParte, const QDateTime& Hora,
                       const QDate& Fecha)>
        ActualizarParte;
};

// The hooks of the running program.
TServicioProduccion& ServicioProduccion();

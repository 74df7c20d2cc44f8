/*
 * Passes the customer and parameter windows' requests on to the sales and stock modules, which are
 * looked up at each call, so a request made while a module is absent does nothing or answers
 * false.
 */
#include "sales/deliverynotes/ServiciosFacturacionClienteVentas.h"

#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

// Without the sales module (no company open) the risk is unknown and nothing is shown.

bool TServiciosFacturacionClienteVentas::RiesgoEnCurso(qint64 CodigoCliente, TImporte& Riesgo)
{
    TMDFacturacion* facturacion = MDFacturacion();
    if (!facturacion)
        return false;
    bool correcto = false;
    // The module reports success through the flag. Riesgo has a meaning only when this returns
    // true.
    Riesgo = facturacion->RiesgoEnCurso(int(CodigoCliente), &correcto);
    return correcto;
}

void TServiciosFacturacionClienteVentas::VerDetalleRiesgoEnCurso(qint64 CodigoCliente)
{
    if (TMDFacturacion* facturacion = MDFacturacion())
        facturacion->VerDetalleRiesgoEnCurso(int(CodigoCliente));
}

void TServiciosFacturacionClienteVentas::VerDetallePendientes(const QString& Tipo,
                                                              qint64 CodigoCliente)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return;
    const int cliente = int(CodigoCliente);
    // The kinds are matched exactly, capitals included, and another text opens nothing.
    if (Tipo == QLatin1String("Ofertas"))
        almacen->VerDetalleOfertasPendientesCliente(cliente);
    else if (Tipo == QLatin1String("Pedidos"))
        almacen->VerDetallePedidosPendientesCliente(cliente);
    else if (Tipo == QLatin1String("Albaranes"))
        almacen->VerDetalleAlbaranesPendientesCliente(cliente);
    else if (Tipo == QLatin1String("Facturas"))
        almacen->VerDetalleFacturasCliente(cliente);
}

void TServiciosFacturacionClienteVentas::RefrescarParametrosFacturacion()
{
    if (TMDFacturacion* facturacion = MDFacturacion())
        facturacion->RefrescarParametros();
}

void InstalarServiciosFacturacionCliente()
{
    // The static object lives until the program ends, so the pointer installed stays valid. A
    // later call finds the place taken and changes nothing.
    static TServiciosFacturacionClienteVentas servicios;
    if (!ServiciosFacturacionCliente())
        ServiciosFacturacionCliente() = &servicios;
}

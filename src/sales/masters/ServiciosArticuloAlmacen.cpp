/*
 * Answers the article questions of the customer window by forwarding them to the stock module. The
 * module is looked up again in each call and not kept, so a call made while there is none gets a
 * neutral answer: false, an empty list, 0.0 or a default amount. The installing function must run
 * before the window asks for its services.
 */
#include "sales/masters/ServiciosArticuloAlmacen.h"

#include "stock/TMDAlmacen.h"

// Without the stock module (no company open) nothing is found and nothing is computed.

bool TServiciosArticuloAlmacen::ExisteCodigoArticulo(const QString& Codigo)
{
    TMDAlmacen* almacen = MDAlmacen();
    QString articulo;
    return almacen && almacen->ExisteCodigoArticulo(Codigo, articulo);
}

QStringList TServiciosArticuloAlmacen::EspecificacionCliente(qint64 Cliente,
                                                             const QString& Articulo)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return {};
    // The order of the two fields matters: CalculoLineaRecibo reads the description at index 0 and
    // the extended one at index 1.
    const QVariant r = almacen->MirarEspecificacionCliente(
        int(Cliente), Articulo, QStringLiteral("Descripcion;DescripcionAmpliada"));
    if (r.isNull())
        return {};
    QStringList textos;
    for (const QVariant& v : r.toList())
        textos << v.toString();
    return textos;
}

double TServiciosArticuloAlmacen::PorcentajeIVAVenta(qint64 Cliente, const QString& Articulo)
{
    TMDAlmacen* almacen = MDAlmacen();
    return almacen ? almacen->PorcentajeIVAVenta(int(Cliente), Articulo, QString()) : 0.0;
}

double TServiciosArticuloAlmacen::PorcentajeRgoVenta(qint64 Cliente, const QString& Articulo)
{
    TMDAlmacen* almacen = MDAlmacen();
    return almacen ? almacen->PorcentajeRgoVenta(int(Cliente), Articulo, QString()) : 0.0;
}

TImporte TServiciosArticuloAlmacen::CalculaImporteLinea(int Moneda, double Cantidad, double Precio,
                                                        double Dto1, double Dto2, double Dto3)
{
    TMDAlmacen* almacen = MDAlmacen();
    return almacen ? almacen->CalculaImporteLinea(Cantidad, Precio, Dto1, Dto2, Dto3, Moneda)
                   : TImporte();
}

void InstalarServiciosArticuloAlmacen()
{
    // Static, because the pointer stored below must stay valid after this function returns.
    static TServiciosArticuloAlmacen servicios;
    if (!ServiciosArticuloCliente())
        ServiciosArticuloCliente() = &servicios;
}

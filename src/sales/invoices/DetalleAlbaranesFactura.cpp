/*
 * Shows the delivery-note lines billed on one invoice by giving the shared detail window a title,
 * a column layout and a query bound to the invoice number.
 */
#include "sales/invoices/DetalleAlbaranesFactura.h"

#include "core/dialogs/ConsultaVentanaVentas.h"

// Fecha appears in the title alone; the rows are chosen by NumeroFactura.
void VerDetalleAlbaranesFactura(const QVariant& NumeroFactura, const QDate& Fecha)
{
    // Each layout entry pairs a heading with a field the SELECT must return under that name. The
    // outer join keeps lines whose article is not in ARTICULO, with C.Alternativo empty.
    VerDetalleConsulta(QStringLiteral("Detalle de Albaranes de la Factura ") + NumeroFactura.toString() +
                           QStringLiteral(" de Fecha ") + Fecha.toString(QStringLiteral("dd/MM/yyyy")),
                       QStringLiteral("NºAlbarán,NumeroAlbaran,56\r\nLín,Linea,25\r\nAL,CodigoAlmacenSalida,17\r\n"
                                      "Articulo,CodigoArticulo,75\r\nC.Alternativo,CodigoAlternativo,75\r\n"
                                      "Descripción,Descripcion,200\r\nCantidad,Cantidad,47\r\nPrecio,Precio,47\r\n"
                                      "Importe,Importe,66"),
                       QStringLiteral("SELECT T1.NumeroAlbaran, T1.Linea, T1.CodigoAlmacenSalida, T1.CodigoArticulo, "
                                      "T2.CodigoAlternativo, T1.Descripcion, T1.Cantidad, T1.Precio, T1.Importe "
                                      "FROM LALBARAN T1 LEFT OUTER JOIN ARTICULO T2 ON T1.CodigoArticulo = T2.Codigo "
                                      "WHERE T1.NumeroFactura = :Numero ORDER BY T1.NumeroAlbaran, T1.Linea"),
                       NumeroFactura);
}

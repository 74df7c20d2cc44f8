/*
 * Builds the detail views of a work order as plain descriptions; no statement is run here. Each
 * method fills a new TVistaDetalleOF with a caption, its columns, the SQL text and the values to
 * bind. The names written as ":Name" in the SQL must match the keys put in Parametros, since that
 * is the only link between the two. The clauses are glued together in order, so a filter has to be
 * appended before the ORDER BY.
 */
#include "production/workorders/VistasDetalleOT.h"

#include "production/workorders/FabricacionComun.h"

#include <QStringList>

using namespace fabricacion;

namespace
{

QString Columnas(const QStringList& Lineas)
{
    // The join puts the break between entries only, so three columns give three lines and no empty
    // fourth one.
    return Lineas.join(QStringLiteral("\r\n"));
}

// The caption of a view of the order, with the unit when there is one.
QString Titulo(const char* Texto, int Orden, const QString& Unidad)
{
    QString t = QString::fromUtf8(Texto) + QString::number(Orden);
    if (!Unidad.isEmpty())
        t += QStringLiteral(" Unidad: ") + Unidad;
    return t;
}

// Restricts a view of an order's table to the order and, when given, the unit.
void OrdenYUnidad(TVistaDetalleOF& v, int Orden, const QString& Unidad)
{
    // Expects SQL that ends at the table name with no WHERE yet; the caller adds its ORDER BY
    // afterwards.
    v.Sql += QStringLiteral(" WHERE NumeroOrden = :Orden");
    v.Parametros[QStringLiteral("Orden")] = Orden;
    // An empty unit leaves the condition out altogether instead of comparing with an empty text,
    // which is what makes the view cover the whole order.
    if (!Unidad.isEmpty()) {
        v.Sql += QStringLiteral(" AND Unidad = :Unidad");
        v.Parametros[QStringLiteral("Unidad")] = Unidad;
    }
}

} // namespace

TVistaDetalleOF TVistasDetalleOT::Partes(int Orden, const QString& Unidad)
{
    TVistaDetalleOF v;
    v.Titulo = Titulo("Detalle de Partes de Trabajo de la Orden: ", Orden, Unidad);
    QStringList c;
    // The unit gets a column only when rows of several units can be mixed; for a single unit the
    // caption already names it. The SELECT brings Unidad in both cases, so the statement does not
    // depend on this choice.
    if (Unidad.isEmpty())
        c << QStringLiteral("Unidad,Unidad,40");
    c << QStringLiteral("Operario,CodigoOperario,45") << QStringLiteral("Fecha,Fecha,62") << QStringLiteral("Hora,Hora,48")
      << QStringLiteral("C.Proceso,CodigoProceso,67") << QStringLiteral("C.Operación,CodigoOperacion,67")
      << QStringLiteral("Tiempo,Tiempo,64");
    v.Columnas = Columnas(c);
    v.Sql = QStringLiteral("SELECT Unidad, CodigoOperario, Fecha, Hora, CodigoProceso, CodigoOperacion, Tiempo FROM PARTEF");
    OrdenYUnidad(v, Orden, Unidad);
    v.Sql += QStringLiteral(" ORDER BY NumeroOrden, Unidad, CodigoOperario, Fecha, Hora");
    return v;
}

TVistaDetalleOF TVistasDetalleOT::Pedidos(int Orden, const QString& Unidad, const QString& TipoUnidad)
{
    TVistaDetalleOF v;
    v.Titulo = Titulo("Detalle de Pedidos de la Orden: ", Orden, Unidad);
    v.Columnas = Columnas({QStringLiteral("N.Pedido,NumeroPedido,60"), QStringLiteral("Línea,Linea,32"),
                           QStringLiteral("Fecha,Fecha,62"), QStringLiteral("C.Artículo,CodigoArticulo,76"),
                           QStringLiteral("Descripción,Descripcion,156"), QStringLiteral("F.Entrega,FechaEntrega,62"),
                           QStringLiteral("Cantidad,Cantidad,50"), QStringLiteral("Estado,Estado,56")});
    // The comparison is exact and case-sensitive: any value other than "COM", the empty one
    // included, takes the "UE:" prefix. It applies with or without a unit.
    const char* prefijo = TipoUnidad == QLatin1String("COM") ? "UC:" : "UE:";
    v.Sql = QStringLiteral("SELECT NumeroPedido, Linea, Fecha, CodigoArticulo, Descripcion, FechaEntrega, Cantidad, "
                           "Estado FROM LPEDIDOC WHERE Destino ");
    // Without a unit every destination of the order counts, whatever its unit code sorts as.
    if (Unidad.isEmpty()) {
        // After C++ unescaping the database receives ESCAPE '\', so a wildcard character preceded
        // by a backslash in the bound pattern matches literally. The pattern has to be escaped
        // with this same character.
        v.Sql += QStringLiteral("LIKE :Destino ESCAPE '\\'");
        v.Parametros[QStringLiteral("Destino")] = PatronUnidades(prefijo, Orden);
    } else {
        // Equality instead of a pattern, so asking for unit 1 does not also bring the purchase
        // lines of unit 10.
        v.Sql += QStringLiteral("= :Destino");
        v.Parametros[QStringLiteral("Destino")] = DestinoUnidad(prefijo, Orden, Unidad);
    }
    v.Sql += QStringLiteral(" ORDER BY Destino, NumeroPedido, Linea");
    return v;
}

TVistaDetalleOF TVistasDetalleOT::PartesMateriales(int Orden, const QString& Unidad)
{
    TVistaDetalleOF v;
    v.Titulo = Titulo("Detalle de Partes de Materiales de la Orden: ", Orden, Unidad);
    QStringList c{QStringLiteral("N.Parte,NumeroParte,64")};
    if (Unidad.isEmpty())
        c << QStringLiteral("Unidad,Unidad,40");
    c << QStringLiteral("Artículo,CodigoArticulo,100") << QStringLiteral("Descripción,Descripcion,180")
      << QStringLiteral("Fecha,Fecha,62") << QStringLiteral("Cantidad,Cantidad,64");
    v.Columnas = Columnas(c);
    v.Sql = QStringLiteral("SELECT NumeroParte, Unidad, CodigoArticulo, Descripcion, Fecha, Cantidad FROM PARTMATF");
    OrdenYUnidad(v, Orden, Unidad);
    v.Sql += QStringLiteral(" ORDER BY NumeroOrden, Unidad, NumeroParte");
    return v;
}

TVistaDetalleOF TVistasDetalleOT::Albaranes(int Orden, const QString& ListaAlbaranes)
{
    TVistaDetalleOF v;
    v.Titulo = QStringLiteral("Detalle de Albaranes de la Orden: ") + QString::number(Orden);
    v.Columnas = Columnas({QStringLiteral("N.Albarán,NumeroAlbaran,53"), QStringLiteral("Línea,Linea,33"),
                           QStringLiteral("Fecha,Fecha,57"), QStringLiteral("AL,CodigoAlmacenSalida,17"),
                           QStringLiteral("Descripción,Descripcion,150"), QStringLiteral("Cantidad,Cantidad,47"),
                           QStringLiteral("Precio,Precio,57"), QStringLiteral("Importe,Importe,60"),
                           QStringLiteral("Lote,NumeroLote,77"), QStringLiteral("N.Factura,NumeroFactura,51"),
                           QStringLiteral("Versión,Version,40")});
    QStringList terminos;
    // Each pair gets its own numbered parameters: the first gives :A1 and :L1, the second :A2 and
    // :L2. The number comes from the terms already added, so the names stay unique and
    // consecutive. A pair listed twice only repeats a condition and does not duplicate rows.
    for (const auto& [albaran, linea] : LineasAlbaranes(ListaAlbaranes)) {
        const int n = int(terminos.size()) + 1;
        terminos << QStringLiteral("(T1.NumeroAlbaran = :A%1 AND T1.Linea = :L%1)").arg(n);
        v.Parametros[QStringLiteral("A%1").arg(n)] = albaran;
        v.Parametros[QStringLiteral("L%1").arg(n)] = linea;
    }
    // The outer join keeps a delivery-note line whose note has no ALBARAN row, with an empty date.
    // With no terms the condition becomes 1 = 0, which keeps the statement valid and returns no
    // rows; without it the WHERE would be followed directly by ORDER BY.
    v.Sql = QStringLiteral("SELECT T1.NumeroAlbaran, T1.Linea, T2.Fecha, T1.CodigoAlmacenSalida, T1.Descripcion, "
                           "T1.Cantidad, T1.Precio, T1.Importe, T1.NumeroLote, T1.NumeroFactura, T1.Version FROM "
                           "LALBARAN T1 LEFT OUTER JOIN ALBARAN T2 ON T1.NumeroAlbaran = T2.NumeroAlbaran WHERE ") +
            (terminos.isEmpty() ? QStringLiteral("1 = 0") : terminos.join(QStringLiteral(" OR "))) +
            QStringLiteral(" ORDER BY T1.NumeroAlbaran, T1.Linea");
    return v;
}

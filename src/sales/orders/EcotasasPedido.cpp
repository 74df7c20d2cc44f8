#include "sales/orders/EcotasasPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"

namespace
{

// The long description of a generated line, on one line.
QString UnaLinea(QString Texto)
{
    return Texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

} // namespace

bool GenerarLineasImpuestoEcologico(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
                                    QString& Error)
{
    TSqlConnection& c = Database->Conexion();
    const TSqlResult origen = c.Execute(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {Documento.CodigoCliente});
    if (!origen.ok) {
        Error = origen.error;
        return false;
    }
    // Compared exactly: "nacional" or "Nacional " is another origin.
    if (origen.rows.isEmpty() || TextoValor(origen.rows[0][0]) != QLatin1String("Nacional"))
        return true;
    const QString& tabla = Documento.TablaLineas;
    const QString& numero = Documento.ColumnaNumero;
    TTransaccion transaccion(Database);
    const TSqlResult borrado = c.Execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND Linea >= ?").arg(tabla, numero),
        {Documento.Numero, kPrimeraLineaEcotasa});
    QVariantList valores = {Documento.Numero, kPrimeraLineaEcotasa};
    QString excluidas;
    if (!Documento.EstadoExcluido.isEmpty()) {
        excluidas = QStringLiteral("AND COALESCE(L.Estado, '') <> ? ");
        valores << Documento.EstadoExcluido;
    }
    // Each eco-tax article with its summed quantity, descriptions and price (the price list
    // with the highest number; 0 without any), in one statement.
    const TSqlResult suma = c.Execute(
        QStringLiteral("SELECT E.CodigoArticuloEco, SUM(L.Cantidad), MAX(A.Descripcion), MAX(A.DescripcionAmpliada), "
                       "(SELECT T.Precio FROM TARIFA T WHERE T.CodigoArticulo = E.CodigoArticuloEco "
                       "ORDER BY T.NumeroTarifa DESC LIMIT 1) FROM %1 L "
                       "JOIN ECOARTIC E ON L.CodigoArticulo = E.CodigoArticulo "
                       "LEFT JOIN ARTICULO A ON A.Codigo = E.CodigoArticuloEco "
                       "WHERE L.%2 = ? AND L.Linea < ? %3"
                       "GROUP BY E.CodigoArticuloEco ORDER BY E.CodigoArticuloEco")
            .arg(tabla, numero, excluidas),
        valores);
    if (!borrado.ok || !suma.ok) {
        Error = borrado.ok ? suma.error : borrado.error;
        return transaccion.Fallar();
    }
    QStringList articulos;
    for (const auto& fila : suma.rows)
        articulos << TextoValor(fila[0]);
    const QHash<QString, TMDAlmacen::TTasasVenta> tasas =
        Almacen.PorcentajesVenta(Documento.CodigoCliente, articulos, Documento.ModalidadIVASerie);
    TFilasLista lineas;
    int linea = kPrimeraLineaEcotasa;
    for (const auto& fila : suma.rows) {
        const QString articulo = TextoValor(fila[0]);
        const double cantidad = NumeroValor(fila[1]);
        const double precio = NumeroValor(fila[4]);
        const double importe = Almacen.CalculaImporteLinea(cantidad, precio, 0, 0, 0, Documento.CodigoMoneda).ADouble();
        const TMDAlmacen::TTasasVenta tasa = tasas.value(articulo);
        lineas << QVariantList{Documento.Numero, linea++, articulo, TextoValor(fila[2]), UnaLinea(TextoValor(fila[3])),
                               cantidad, precio, importe, tasa.IVA, tasa.Rgo, Documento.CodigoCliente, Documento.Fecha};
    }
    if (!InsertarLista(c, tabla,
                       {{numero, QStringLiteral("integer")},
                        {QStringLiteral("Linea"), QStringLiteral("integer")},
                        {QStringLiteral("CodigoArticulo"), QStringLiteral("text")},
                        {QStringLiteral("Descripcion"), QStringLiteral("text")},
                        {QStringLiteral("DescripcionAmpliada"), QStringLiteral("text")},
                        {QStringLiteral("Cantidad"), QStringLiteral("float8")},
                        {QStringLiteral("Precio"), QStringLiteral("float8")},
                        {QStringLiteral("Importe"), QStringLiteral("float8")},
                        {QStringLiteral("PorcentajeIVA"), QStringLiteral("float8")},
                        {QStringLiteral("PorcentajeRgo"), QStringLiteral("float8")},
                        {QStringLiteral("CodigoCliente"), QStringLiteral("integer")},
                        {Documento.ColumnaFecha, QStringLiteral("timestamp")}},
                       lineas, &Error))
        return transaccion.Fallar();
    return transaccion.Confirmar();
}

// The eco-tax lines of a goods receipt: numbered from 9000, one per eco-tax article of the
// receipt's articles with their summed quantity, rewritten as a whole within the line's
// transaction. A foreign supplier's receipt keeps the ones it has.
#include "purchasing/receipts/ServicioRecepciones.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Every line of a receipt numbered 9000 or above counts as generated: the delete below takes them
// all without looking at the article. Lines entered in any other way must therefore stay under
// this number.
constexpr int kPrimeraLineaEcotasa = 9000;
} // namespace

// Returns true also when there is nothing to generate, and false with the database's message in
// Error. A failure can come after the old lines are deleted or after some new ones are inserted,
// so the caller's transaction has to be undone on false.
bool TServicioRecepciones::GenerarLineasImpuestoEcologico(int NumeroRegistro, QString& Error)
{
    if (m_compras->Parametro(QStringLiteral("TieneImpuestoEcologico")).toString() != QLatin1String("SI"))
        return true;
    TSqlConnection& db = Conexion();
    const TSqlResult cab = db.Execute(
        QStringLiteral("SELECT E.CodigoProveedor, E.CodigoMoneda, P.Origen FROM ENTRADA E LEFT JOIN PROVEEDR P ON "
                       "P.Codigo = E.CodigoProveedor WHERE E.NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!cab.ok) {
        Error = cab.error;
        return false;
    }
    // A receipt that does not exist, or whose supplier is not in PROVEEDR and so has a null
    // Origen, leaves here as well. The test has to come before the delete, or the receipt would
    // lose lines that are not generated again.
    if (cab.rows.isEmpty() || cab.rows[0][2].toString() != QLatin1String("Nacional"))
        return true;
    const int proveedor = cab.rows[0][0].toInt();
    const int moneda = cab.rows[0][1].toInt();
    // The delete goes before the sum, so that lines of an earlier run neither add to the
    // quantities nor hold the numbers about to be used.
    const TSqlResult borrado = db.Execute(
        QStringLiteral("DELETE FROM LENTRADA WHERE NumeroRegistro = ? AND Linea >= ?"), {NumeroRegistro, kPrimeraLineaEcotasa});
    // The latest tariff's price and the article's texts come with each eco-tax article.
    const TSqlResult eco = db.Execute(
        QStringLiteral("SELECT X.CodigoArticuloEco, X.Cantidad, A.Descripcion, A.DescripcionAmpliada, "
                       "(SELECT T.Precio FROM TARIFA T WHERE T.CodigoArticulo = X.CodigoArticuloEco AND "
                       "T.NumeroTarifa = (SELECT MAX(T2.NumeroTarifa) FROM TARIFA T2 WHERE T2.CodigoArticulo = "
                       "X.CodigoArticuloEco)) AS Precio "
                       "FROM (SELECT E.CodigoArticuloEco, SUM(L.Cantidad) AS Cantidad FROM LENTRADA L "
                       "JOIN ECOARTIC E ON L.CodigoArticulo = E.CodigoArticulo WHERE L.NumeroRegistro = ? "
                       "GROUP BY E.CodigoArticuloEco) X LEFT JOIN ARTICULO A ON A.Codigo = X.CodigoArticuloEco "
                       "ORDER BY X.CodigoArticuloEco"),
        {NumeroRegistro});
    if (!borrado.ok || !eco.ok) {
        Error = borrado.ok ? eco.error : borrado.error;
        return false;
    }
    int linea = kPrimeraLineaEcotasa;
    for (const auto& f : eco.rows) {
        const QString articulo = f[0].toString();
        const double cantidad = f[1].toDouble();
        // An eco-tax article without a tariff has a null price, which reads as 0; its line is
        // still written.
        const double precio = f[4].toDouble();
        QString ampliada = f[3].toString();
        // The two-character break is replaced first; the other way round, each one would leave a
        // stray carriage return behind.
        ampliada.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const TSqlResult r = db.Execute(
            QStringLiteral("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, "
                           "DescripcionAmpliada, Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {NumeroRegistro, linea++, articulo, f[2].toString(), ampliada, cantidad, precio,
             m_almacen->CalculaImporteLinea(cantidad, precio, 0, 0, 0, moneda).ADouble(),
             m_almacen->PorcentajeIVACompra(proveedor, articulo, {}),
             m_almacen->PorcentajeRgoCompra(proveedor, articulo, {})});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    return true;
}

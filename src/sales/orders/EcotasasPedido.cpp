#include "sales/orders/EcotasasPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

namespace
{

// The eco-tax article's data a generated line carries: its price (the price list with the
// highest number; 0 without any) and its descriptions.
struct TArticuloEcotasa
{
    double Precio = 0;
    QString Descripcion;
    QString DescripcionAmpliada;
};

bool LeerArticuloEcotasa(TSqlConnection& c, const QString& Articulo, TArticuloEcotasa& Datos, QString& Error)
{
    const TSqlResult p =
        c.Execute(QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ? ORDER BY NumeroTarifa DESC"), {Articulo});
    const TSqlResult a =
        c.Execute(QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"), {Articulo});
    if (!p.ok || !a.ok) {
        Error = p.ok ? a.error : p.error;
        return false;
    }
    Datos.Precio = p.rows.isEmpty() ? 0.0 : NumeroValor(p.rows[0][0]);
    if (!a.rows.isEmpty()) {
        Datos.Descripcion = TextoValor(a.rows[0][0]);
        // The generated line shows the long description on one line.
        Datos.DescripcionAmpliada = TextoValor(a.rows[0][1])
                                        .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    return true;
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
    const TSqlResult suma = c.Execute(
        QStringLiteral("SELECT E.CodigoArticuloEco, SUM(L.Cantidad) FROM %1 L "
                       "JOIN ECOARTIC E ON L.CodigoArticulo = E.CodigoArticulo "
                       "WHERE L.%2 = ? AND L.Linea < ? %3"
                       "GROUP BY E.CodigoArticuloEco ORDER BY E.CodigoArticuloEco")
            .arg(tabla, numero, excluidas),
        valores);
    if (!borrado.ok || !suma.ok) {
        Error = borrado.ok ? suma.error : borrado.error;
        return transaccion.Fallar();
    }
    const QString insercion =
        QStringLiteral("INSERT INTO %1 (%2, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, Precio, "
                       "Importe, PorcentajeIVA, PorcentajeRgo, CodigoCliente, %3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(tabla, numero, Documento.ColumnaFecha);
    int linea = kPrimeraLineaEcotasa;
    for (const auto& fila : suma.rows) {
        const QString articulo = TextoValor(fila[0]);
        const double cantidad = NumeroValor(fila[1]);
        TArticuloEcotasa eco;
        if (!LeerArticuloEcotasa(c, articulo, eco, Error))
            return transaccion.Fallar();
        const double importe = Almacen.CalculaImporteLinea(cantidad, eco.Precio, 0, 0, 0, Documento.CodigoMoneda).ADouble();
        const TSqlResult r = c.Execute(
            insercion, {Documento.Numero, linea++, articulo, eco.Descripcion, eco.DescripcionAmpliada, cantidad, eco.Precio,
                        importe, Almacen.PorcentajeIVAVenta(Documento.CodigoCliente, articulo, Documento.ModalidadIVASerie),
                        Almacen.PorcentajeRgoVenta(Documento.CodigoCliente, articulo, Documento.ModalidadIVASerie),
                        Documento.CodigoCliente, Documento.Fecha});
        if (!r.ok) {
            Error = r.error;
            return transaccion.Fallar();
        }
    }
    return transaccion.Confirmar();
}

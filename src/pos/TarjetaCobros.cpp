/*
 * Reads a document's movements from EFECTIVO and turns them into consecutively numbered card
 * lines. Preparar clears the result, stops early when the table is empty, then adds one row per
 * movement and fills in the one whose Contador matches the entry. The other rows stay blank and
 * just hold their place on paper. A failed count or movement query gives false, while an
 * interrupted run gives true with Interrumpido set.
 */
#include "pos/TarjetaCobros.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "pos/TMDPuntoVenta.h"

namespace
{

// A failed query and a code without a row both give an empty name, so neither makes the card fail.
QString NombreTarjeta(TSqlConnection& c, const QString& Sql, const QVariant& Codigo)
{
    const TSqlResult r = c.Execute(Sql, {Codigo});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

} // namespace

bool TTarjetaCobros::Preparar(TSqlConnection& Conexion, TTipoTarjeta Tipo, const TEntradaTarjeta& Entrada,
                              TDatosTarjeta& Datos, const std::function<bool()>& Interrumpir)
{
    Datos = TDatosTarjeta();
    const TSqlResult hay = Conexion.Execute(QStringLiteral("SELECT COUNT(*) FROM EFECTIVO"));
    if (!hay.ok)
        return false;
    Datos.HayMovimientos = !hay.rows.isEmpty() && hay.rows[0][0].toLongLong() > 0;
    if (!Datos.HayMovimientos)
        return true;
    // The document's movements, by its index and then in the order they were recorded.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Contador, NumeroEfecto, NumeroOrden, Fecha, Importe, Descripcion, CodigoAgente, "
                       "CodigoMoneda, Cambio FROM EFECTIVO WHERE CodigoClienteProveedor = ? AND Tipo = ? AND "
                       "NumeroEfecto = ? ORDER BY Contador"),
        {Entrada.ClienteProveedor, Entrada.Tipo, Entrada.NumeroEfecto});
    if (!r.ok)
        return false;
    const bool cobros = Tipo == TTipoTarjeta::Cobros;
    int linea = PrimeraLinea(Tipo);
    for (const auto& f : r.rows) {
        // Rows added before the stop remain in Filas, so the caller has to look at Interrumpido
        // and not at the return value alone.
        if (Interrumpir && Interrumpir()) {
            Datos.Interrumpido = true;
            return true;
        }
        TFilaTarjeta fila;
        fila.Linea = linea;
        if (f[0].toInt() == Entrada.Contador) {
            fila.Llena = true;
            fila.Contador = f[0].toInt();
            fila.NumeroFactura = f[1].toInt();
            fila.NumeroOrden = f[2].toInt();
            fila.Fecha = f[3].isNull() ? QDateTime() : SqlDateTimeArgument(f[3]);
            const double importe = f[4].toDouble();
            fila.Cambio = f[8].toDouble();
            fila.Importe = TMDPuntoVenta::ImporteEfectivoDe(importe, fila.Cambio, !cobros);
            fila.Descripcion = TextoValor(f[5]);
            fila.CodigoAgente = f[6].toInt();
            fila.NombreAgente = NombreTarjeta(Conexion, QStringLiteral("SELECT Nombre FROM AGENTE WHERE Codigo = ?"), f[6]);
            fila.SaldoAnterior = Entrada.Saldo;
            // With a balance of 100 and an amount of 30 the line shows 100 before and 70 after.
            fila.SaldoPosterior = Entrada.Saldo - fila.Importe;
            fila.CodigoMoneda = f[7].toInt();
            fila.AbreviaturaMoneda =
                NombreTarjeta(Conexion, QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"), f[7]).trimmed();
            // The advance card never prints the titles once its movement is found.
            Datos.EsPrimeraLinea = cobros && linea == PrimeraLinea(Tipo);
        }
        Datos.Filas << fila;
        ++linea;
    }
    return true;
}

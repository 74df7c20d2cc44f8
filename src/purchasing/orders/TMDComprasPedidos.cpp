// Purchase-order and material-request numbers, order totals and states, request states and the
// supplier's instructions.
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/NumeracionCompras.h"
#include "purchasing/orders/ParametrosCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace
{
// A failed query, an empty result and a NULL value all come back as a null QVariant, which
// converts to 0 or to an empty string. A caller that must tell failure from no data has to look at
// r.ok as well.
QVariant PrimerValorPedidos(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

// In order: the parameters table, the table being numbered, its number column, and the parameter
// whose value "SI" switches that document to numbering by series.
constexpr TDocumentoNumeradoCompras kPedidoC{"PARACCOM", "PEDIDOC", "NumeroPedido", "SeriesPedidosC"};
constexpr TDocumentoNumeradoCompras kSolicitudNumerada{"PARACCOM", "SOLIMAT", "NumeroSolicitud", "SeriesSolicitudes"};
} // namespace

// Campo and Tabla are pasted into the SQL text because identifiers cannot be bound as parameters,
// so they must be names fixed by the program. Ok reports whether the last read ran; a null result
// with Ok true means there was no row or the value is NULL.
QVariant ParametroCompras(TSqlConnection& c, const char* Tabla, const QString& Campo, bool* Ok)
{
    const QString tabla = QLatin1String(Tabla);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY IdRegistro").arg(Campo, tabla);
    TSqlResult r = c.Execute(sql);
    // Only a read that worked and found nothing creates the row. A failed read goes straight to
    // the exit with Ok false.
    if (r.ok && r.rows.isEmpty()) {
        // The parameters' row is made the first time they are read, with the values the program
        // acts on; another workstation that wrote it first leaves its row to be read.
        try {
            CrearRegistroInicialSiVacio(c, tabla, ValoresParametrosCompras(tabla));
        } catch (const std::exception&) {
        }
        // Runs even after the exception was swallowed, so the result depends on what the table now
        // holds and not on who inserted the row.
        r = c.Execute(sql);
    }
    if (Ok)
        *Ok = r.ok;
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

// Every exit goes through terminar, so Error always matches the result: -1 with Error true means
// the database work failed, while -1 with Error false can mean that the series was not found.
qint64 SiguienteNumeroCompras(TSqlConnection& c, const TDocumentoNumeradoCompras& Documento, qint64 CodigoSerie,
                              bool* Error)
{
    bool fallo = false;
    // Captures fallo by reference. In terminar(numeracion.Siguiente(..., &fallo)) the argument is
    // evaluated first, so the lambda already sees the flag set by that call and replaces the
    // number with -1.
    const auto terminar = [&](qint64 numero) {
        if (Error)
            *Error = fallo;
        return fallo ? qint64(-1) : numero;
    };
    bool ok = false;
    // A missing or NULL parameter reads as empty text, which is not "SI", so the document then
    // uses one single sequence and CodigoSerie is ignored.
    const bool porSeries =
        ParametroCompras(c, Documento.tablaParametros, QLatin1String(Documento.parametroSeries), &ok)
            .toString()
            .trimmed() == QLatin1String("SI");
    fallo = !ok;
    if (fallo)
        return terminar(-1);
    TNumeracion numeracion(c);
    const QString tabla = QLatin1String(Documento.tabla), columna = QLatin1String(Documento.columna);
    if (!porSeries)
        return terminar(numeracion.Siguiente(tabla, columna, &fallo));
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie, &fallo);
    if (!serie)
        return terminar(-1);
    // With series, the next number is looked for inside the range of that series, so the same
    // table and column hold several independent sequences.
    return terminar(numeracion.Siguiente(tabla, columna, serie->Rango(), &fallo));
}

// Siguiente supplies the number, which lets the same checks serve different documents. The return
// value is what tells success; the payment method and VAT mode stay 0 and empty unless a series
// was used and gave a number.
bool NumeroNuevoCompras(TSqlConnection& c, bool Series, const QString& TextoSerie,
                        const std::function<qint64(qint64 Serie, bool* Error)>& Siguiente, qint64& Numero,
                        int& FormaPagoSerie, QString& ModalidadIVASerie, QString& Error)
{
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    Numero = -1;
    Error = QStringLiteral("¡ No existe la Serie !");
    if (!Series) {
        Numero = Siguiente(0, nullptr);
        return Numero > 0;
    }
    bool ok = false;
    // " 12 " gives series 12; empty text or "A1" fails the conversion and ends with the message
    // set above.
    const qint64 serie = TextoSerie.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // Checked before asking for a number, so an unknown series never reaches Siguiente.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {serie});
    if (!r.ok || r.rows.isEmpty())
        return false;
    bool error = false;
    Numero = Siguiente(serie, &error);
    // No error but no positive number means the series exists and cannot supply one, so the preset
    // message is replaced by the specific reason.
    if (!error && Numero <= 0)
        Error = TNumeracion(c).MotivoSinNumero(serie);
    if (error || Numero <= 0)
        return false;
    FormaPagoSerie = r.rows[0].value(0).toInt();
    ModalidadIVASerie = r.rows[0].value(1).toString().trimmed();
    Error.clear();
    return true;
}

QVariant TMDCompras::Parametro(const QString& Campo, bool* Ok)
{
    return ParametroCompras(Conexion(), "PARACCOM", Campo, Ok);
}

qint64 TMDCompras::NuevoNumeroPedido(qint64 CodigoSerie, bool* Error)
{
    return SiguienteNumeroCompras(Conexion(), kPedidoC, CodigoSerie, Error);
}

qint64 TMDCompras::NuevoNumeroSolicitud(qint64 CodigoSerie, bool* Error)
{
    return SiguienteNumeroCompras(Conexion(), kSolicitudNumerada, CodigoSerie, Error);
}

// Order 0 stands for no order and succeeds with totals reset. Otherwise the server function
// returns all the totals as one text, which LeerTotalesPedidoC splits; a NULL answer counts as
// failure and leaves the totals reset.
bool TMDCompras::CalculaTotalesPedido(int NumeroPedido, const QString& Opciones, TTotalesPedidoC& Totales)
{
    Totales = {};
    if (NumeroPedido == 0)
        return true;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesPedidoProveedor(?, ?)"),
                                            {QString::number(NumeroPedido), Opciones});
    const QVariant v = PrimerValorPedidos(r);
    if (!r.ok || v.isNull())
        return false;
    Totales = LeerTotalesPedidoC(v.toString());
    return true;
}

bool TMDCompras::CalculaTotalesPedido(int NumeroPedido, bool EnMonedaBase, TTotalesPedidoC& Totales)
{
    return CalculaTotalesPedido(NumeroPedido, EnMonedaBase ? QStringLiteral("EnMonedaBase") : QString(), Totales);
}

bool TMDCompras::AsignaEstadoPedido(int NumeroPedido)
{
    return Conexion().Execute(QStringLiteral("EXEC dbo.spTelvan_SetEstadoPedidoC ?"), {NumeroPedido}).ok;
}

// Changes the line only; the state of the order is not recalculated here. The result says that the
// statement ran, not that a line matched.
bool TMDCompras::AsignaEstadoPendienteLPedido(int NumeroPedido, int Linea)
{
    if (NumeroPedido == 0)
        return true;
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("UPDATE LPEDIDOC SET Estado = 'Pendiente' WHERE NumeroPedido = ? AND Linea = ?"),
                           {NumeroPedido, Linea});
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡ El estado de la linea de pedido no ha sido asignado !"));
    return r.ok;
}

bool TMDCompras::ActualizarSituacionPedido(int NumeroPedido, int Linea)
{
    return ActualizarSituacionPedidos({qMakePair(NumeroPedido, Linea)});
}

namespace
{
// The state an order line takes from what was received of it, or empty when it keeps its own:
// a "Pendiente" line received in full is finished; a "Terminado" line received below what was
// ordered goes back to "Pendiente" when the user agrees.
QString SituacionLineaPedidoC(int NumeroPedido, int Linea, double Cantidad, double Recibida, const QString& Estado)
{
    // With 10 ordered and "Pendiente", receiving 10 or 12 finishes the line, and receiving 8
    // leaves it alone. With 10 ordered, 8 received and "Terminado", the user is asked. The
    // question comes last in the condition, so it appears only when the line would really be
    // reopened.
    if (Recibida >= Cantidad && Estado == QLatin1String("Pendiente"))
        return QStringLiteral("Terminado");
    if (Cantidad > Recibida && Estado == QLatin1String("Terminado") &&
        Confirmado(QStringLiteral("Por la modificación de la cantidad del albarán la Línea %1 del Pedido %2 que "
                                  "estaba en Terminado pasa a Pendiente ¿Desea continuar?")
                       .arg(Linea)
                       .arg(NumeroPedido)))
        return QStringLiteral("Pendiente");
    // Also reached when the user declines, so a refusal leaves the line as it was.
    return {};
}
} // namespace

// Works in three passes: read the lines, decide each new state, then write them all together. Any
// question to the user is therefore answered before the first write.
bool TMDCompras::ActualizarSituacionPedidos(const QList<QPair<int, int>>& Lineas)
{
    if (!MDAlmacen())
        return false;
    // The query filters by order number alone and so brings back whole orders; pedidas then keeps
    // just the lines that were asked for.
    QList<int> pedidos;
    QSet<QPair<int, int>> pedidas;
    for (const auto& par : Lineas) {
        if (!pedidos.contains(par.first))
            pedidos << par.first;
        pedidas.insert(par);
    }
    TSqlConnection& c = Conexion();
    // The lines with what the receipts cover of each, a list of orders at a time; each line once,
    // in the order the caller named it.
    QHash<QPair<int, int>, QVector<QVariant>> leidas;
    for (const QVariantList& trozo : TrozosLista(pedidos)) {
        const TListaLigada lista = ListaLigada(c, trozo, QStringLiteral("integer"));
        const TSqlResult r = ExecuteRead(c,
            SqlLineasCompraConRecibido(TablaSinPrefijo, QStringLiteral("L.NumeroPedido") + lista.Condicion,
                                       QStringLiteral("L.Estado")),
            lista.Valores);
        if (!r.ok)
            return false;
        for (const auto& f : r.rows) {
            // The columns are used by position: order, line, quantity ordered, quantity received,
            // and last the state requested as the extra column.
            const QPair<int, int> clave(f[0].toInt(), f[1].toInt());
            if (pedidas.contains(clave))
                leidas.insert(clave, f);
        }
    }
    TFilasLista cambios;
    QList<int> cambiados;
    QSet<QPair<int, int>> vistas;
    for (const auto& par : Lineas) {
        // Pairs with no line in the database are skipped without an error, and a repeated pair is
        // handled once, so the user is not asked twice about it.
        const auto f = leidas.constFind(par);
        if (f == leidas.constEnd() || vistas.contains(par))
            continue;
        vistas.insert(par);
        const QString nuevo = SituacionLineaPedidoC(par.first, par.second, (*f)[2].toDouble(), NumeroValor((*f)[3]),
                                                    (*f)[4].toString().trimmed());
        if (nuevo.isEmpty())
            continue;
        // The values must follow the order of the columns given to ActualizarDesdeLista: the two
        // keys first, then the new state.
        cambios << QVariantList{par.first, par.second, nuevo};
        if (!cambiados.contains(par.first))
            cambiados << par.first;
    }
    if (cambios.isEmpty())
        return true;
    if (!ActualizarDesdeLista(c, QStringLiteral("LPEDIDOC"),
                              {{QStringLiteral("NumeroPedido"), QStringLiteral("integer")},
                               {QStringLiteral("Linea"), QStringLiteral("integer")}},
                              {{QStringLiteral("Estado"), QStringLiteral("text")}}, cambios))
        return false;
    // Each order's state once its lines have theirs.
    for (int pedido : cambiados)
        if (!AsignaEstadoPedido(pedido))
            return false;
    return true;
}

// True when no line has a state other than "Previsto", which includes an order without lines.
// COALESCE makes a NULL state count as different: "Previsto" plus NULL gives a count of 1 and
// false.
bool TMDCompras::EsPedidoPrevistoComputable(int NumeroPedido, int)
{
    if (NumeroPedido == 0)
        return true;
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = ? AND COALESCE(Estado, '') <> 'Previsto'"),
        {NumeroPedido});
    return PrimerValorPedidos(r).toInt() <= 0;
}

bool TMDCompras::AsignaEstadoSolicitudMaterial(int NumeroSolicitud)
{
    if (NumeroSolicitud == 0)
        return true;
    TSqlConnection& c = Conexion();
    // The first matching CASE branch wins: one "Cursada" line outweighs any "Denegada" ones, and
    // with neither, even without lines, the request becomes "Aceptada".
    const TSqlResult r = c.Execute(
        QStringLiteral("UPDATE SOLIMAT SET EstadoGlobal = CASE"
                       " WHEN EXISTS (SELECT 1 FROM LSOLIMAT L WHERE L.NumeroSolicitud = ? AND L.Estado = 'Cursada')"
                       " THEN 'Cursada'"
                       " WHEN EXISTS (SELECT 1 FROM LSOLIMAT L WHERE L.NumeroSolicitud = ? AND L.Estado = 'Denegada')"
                       " THEN 'Denegada' ELSE 'Aceptada' END WHERE NumeroSolicitud = ?"),
        {NumeroSolicitud, NumeroSolicitud, NumeroSolicitud});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡ El estado del Solicitud no ha sido asignado !"));
        return false;
    }
    // False without a message when no request has that number.
    return r.rowsAffected > 0;
}

// Putting the line back to "Cursada" also clears its link to an order line. EstadoGlobal is not
// touched, so AsignaEstadoSolicitudMaterial has to run afterwards for the request to reflect it.
bool TMDCompras::AsignaEstadoCursadaLSolicitud(int NumeroSolicitud, int Linea)
{
    if (NumeroSolicitud == 0)
        return true;
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE LSOLIMAT SET Estado = 'Cursada', NumeroPedido = 0, LineaPedido = 0"
                       " WHERE NumeroSolicitud = ? AND Linea = ?"),
        {NumeroSolicitud, Linea});
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡ El estado de la linea de solicitud no ha sido asignado !"));
    return r.ok;
}

QString TMDCompras::GetValorInstruccionProveedor(int CodigoProveedor, const QString& NombreCampo)
{
    return ModuloDatos ? ModuloDatos->GetValorInstruccionTabla(QStringLiteral("PROVEEDR"),
                                                               QString::number(CodigoProveedor), NombreCampo)
                       : QString();
}

bool TMDCompras::CalculaTotalesPedidos(const QString& Condicion, const QVariantList& Valores, const QString& Opciones,
                                       TTotalesPedidosC& Totales, QString& Error)
{
    return CalcularTotalesCompra(Conexion(), Condicion, Valores, Opciones, kTotalesPedidoC, Totales, Error);
}

// Runs nothing; it only packs the title, column layout, query and parameters. The field names in
// the layout must match the selected columns, and the parameter names must match :Pedido and
// :Linea.
TMDCompras::TDetalleRecepciones TMDCompras::DetalleCantidadRecibida(int NumeroPedido, int Linea)
{
    return {QStringLiteral("Detalle de Recepciones del Pedido/Línea: ") + QString::number(NumeroPedido) +
                QLatin1Char('/') + QString::number(Linea),
            QStringLiteral("N.Registro,NumeroRegistro,53\r\nLínea,Linea,33\r\nFecha,Fecha,53\r\n"
                           "AL,CodigoAlmacenEntrada,17\r\nCantidad,Cantidad,47\r\nLote,NumeroLote,77\r\n"
                           "N.Factura,NumeroFactura,51\r\nVersión,Version,40"),
            QStringLiteral("Cantidad"),
            QStringLiteral("SELECT T1.NumeroRegistro, T1.Linea, T2.Fecha, T1.CodigoAlmacenEntrada, T1.Cantidad,"
                           " T1.NumeroLote, T1.NumeroFactura, T1.Version FROM LENTRADA T1"
                           " JOIN ENTRADA T2 ON T1.NumeroRegistro = T2.NumeroRegistro"
                           " WHERE T1.NumeroPedido = :Pedido AND T1.LineaPedido = :Linea"
                           " ORDER BY T1.NumeroRegistro, T1.Linea"),
            {{QStringLiteral("Pedido"), NumeroPedido}, {QStringLiteral("Linea"), Linea}}};
}

// Returns a reference to a single shared slot, so assigning to the result installs the viewer for
// the whole program. It starts empty.
std::function<bool(TSqlConnection&, int, int)>& TMDCompras::VisorCantidadRecibida()
{
    static std::function<bool(TSqlConnection&, int, int)> visor;
    return visor;
}

// The slot is tested first because calling an empty std::function throws; with no viewer installed
// the result is simply false.
bool TMDCompras::VerDetalleCantidadRecibida(int NumeroPedido, int Linea)
{
    return VisorCantidadRecibida() && VisorCantidadRecibida()(Conexion(), NumeroPedido, Linea);
}

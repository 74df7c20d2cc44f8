/*
 * Turns chosen order lines into receipt lines by combining three sources: the picker's quantities,
 * lots and states, the order rows read from LPEDIDOC, and the stock and currency rules. Importar
 * settles the header first, because the lines need its receipt number, then builds the lines and a
 * parallel list of states in one pass. The service decides whether that set is stored in bulk
 * (GrabarJuntas) or line by line (GrabarUnaAUna). Order states and the receipt's entry come last,
 * when the lines are in place. From the moment the transaction opens, a failed step leaves through
 * its Fallar.
 */
#include "purchasing/receipts/ImportacionPedidosEntrada.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEstadisticas.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QSet>

namespace
{
// The result is always false, so a caller can write it before `||`: the message is set and the
// right-hand side, such as t.Fallar(), still runs. Placed after `||`, it gives the message only
// when the left side failed.
bool FallaImportacion(QString& Error, const QString& Motivo)
{
    Error = Motivo;
    return false;
}

// A destination naming a customer-order line ("PP:..,<destination>") passes on what it
// names after the comma.
QString DestinoRecepcion(const QString& Destino)
{
    // The mark is looked for anywhere in the text, and a destination without it passes through
    // unchanged.
    return Destino.contains(QLatin1String("PP:")) ? ExtraerElemento(1, Destino, QStringLiteral(",")) : Destino;
}

// The chosen lines' rows of their orders, by order and line, read a list of orders at a time.
bool LeerLineasPedido(TSqlConnection& con, const QList<TLineaPedidoCRecepcion>& Elegidas,
                      QHash<QPair<int, int>, QVector<QVariant>>& Leidas, QString& Error)
{
    QList<int> pedidos;
    QSet<QPair<int, int>> elegidas;
    for (const TLineaPedidoCRecepcion& s : Elegidas) {
        if (!pedidos.contains(s.NumeroPedido))
            pedidos << s.NumeroPedido;
        // The query below filters by order alone, so it also brings lines nobody ticked; this set
        // of order and line pairs picks out the chosen ones.
        elegidas.insert(qMakePair(s.NumeroPedido, s.Linea));
    }
    for (const QVariantList& trozo : TrozosLista(pedidos)) {
        const TListaLigada lista = ListaLigada(con, trozo, QStringLiteral("integer"));
        // Taken straight from the engine where it runs in this process: the same rows and
        // values as Execute gives, without the driver's copy of each value.
        const TSqlResult r = ExecuteRead(
            con,
            QStringLiteral("SELECT CodigoArticulo, Version, Descripcion, DescripcionAmpliada, Precio, Dto1, Dto2, Dto3, "
                           "PorcentajeIVA, PorcentajeRgo, Destino, DestinoContable, DestinoContable2, NumeroPedido, "
                           "Linea FROM LPEDIDOC WHERE NumeroPedido") +
                lista.Condicion,
            lista.Valores);
        if (!r.ok)
            return FallaImportacion(Error, r.error);
        for (const auto& f : r.rows) {
            // Columns are read by position: 13 and 14 are NumeroPedido and Linea. Importar reads 0
            // to 12 of the same rows, so a column added to the SELECT must go at the end or the
            // indexes in both places must move.
            const QPair<int, int> clave(f[13].toInt(), f[14].toInt());
            if (elegidas.contains(clave))
                Leidas.insert(clave, f);
        }
    }
    return true;
}
} // namespace

// The lines stored together, then the order lines' states a list at a time.
bool TImportacionPedidosEntrada::GrabarJuntas(QList<TLineaEntrada>& Lineas, const QHash<QString, bool>& Alternativas,
                                              const TFilasLista& Estados, QString& Error)
{
    // The lines go first; if the service refuses them, no order line is touched and its own
    // message stays in Error.
    if (!m_servicio.GrabarLineasNuevas(Lineas, Alternativas, Error))
        return false;
    // The columns named here follow the order of the values in Estados: order and line as the key,
    // then the state to write.
    return ActualizarDesdeLista(m_db->Conexion(), QStringLiteral("LPEDIDOC"),
                                {{QStringLiteral("NumeroPedido"), QStringLiteral("integer")},
                                 {QStringLiteral("Linea"), QStringLiteral("integer")}},
                                {{QStringLiteral("Estado"), QStringLiteral("text")}}, Estados) ||
           FallaImportacion(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !"));
}

// Each line stored with what it brings along, its order line taking its state before the next
// line is stored: what an operation still awaits (a later line's part) counts the order lines
// still pending.
bool TImportacionPedidosEntrada::GrabarUnaAUna(QList<TLineaEntrada>& Lineas, const TFilasLista& Estados,
                                               QString& Error)
{
    for (int i = 0; i < Lineas.size(); ++i) {
        if (!m_servicio.GrabarLinea(Lineas[i], Error, QStringLiteral("ImportacionPedidos;SinAsiento")))
            return false;
        // Position i means the same line in both lists, because Importar appends to them together.
        // The values are order, line and state, while the UPDATE binds the state first.
        const QVariantList& e = Estados[i];
        if (!m_db->Conexion()
                 .Execute(QStringLiteral("UPDATE LPEDIDOC SET Estado = ? WHERE NumeroPedido = ? AND Linea = ?"),
                          {e[2], e[0], e[1]})
                 .ok)
            return FallaImportacion(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !"));
    }
    return true;
}

// Everything received is kept by reference or plain pointer and not owned, so the database, the
// service and both modules must outlive this object.
TImportacionPedidosEntrada::TImportacionPedidosEntrada(TXOQDatabase* Database, TServicioRecepciones& Servicio,
                                                       TMDCompras* Compras, TMDAlmacen* Almacen)
    : m_db(Database), m_servicio(Servicio), m_compras(Compras), m_almacen(Almacen)
{
}

bool TImportacionPedidosEntrada::Importar(const TPeticionImportacionPedidos& p, int& NumeroRegistro, QString& Error)
{
    // Stays 0 for a new receipt until its header is stored; the caller should use the answer only
    // when the result is true.
    NumeroRegistro = p.NumeroRegistro;
    // The code below takes p.Lineas.first() without asking again, so an empty request has to stop
    // here.
    if (p.Lineas.isEmpty())
        return FallaImportacion(Error, QStringLiteral("No se ha seleccionado ninguna línea de pedido."));
    // Open while the round is written, closed on every way out of it.
    TProgresoDatos progreso(QStringLiteral("Importación de Pedidos de Compra"), QStringLiteral("Importando..."));
    TSqlConnection& con = m_db->Conexion();
    // The first order's header in a receipt header's shape, so that it is read as one.
    const TSqlResult pedido = con.Execute(
        QStringLiteral("SELECT 0, NULL, NULL, '', CodigoProveedor, CodigoFPago, CodigoMoneda, Cambio, CodigoTransporte, "
                       "CodigoDireccionRecepcion, TipoPortes, DestinoContable, DestinoContable2, DtoComercial, "
                       "DtoEspecial, DtoPPago, RgoFinanciacion, ImporteAnticipo, 0, 0, 0, 0 FROM PEDIDOC "
                       "WHERE NumeroPedido = ?"),
        {p.Lineas.first().NumeroPedido});
    if (!pedido.ok || pedido.rows.isEmpty())
        return FallaImportacion(Error, QStringLiteral("¡No existe el pedido %1!").arg(p.Lineas.first().NumeroPedido));
    // CabeceraDeFila reads by position, which is why the SELECT fills the places an order has no
    // value for with zeros, NULLs and an empty text. Changing the header's columns means changing
    // that SELECT too.
    TCabeceraEntrada cabecera = TServicioRecepciones::CabeceraDeFila(pedido.rows[0]);
    if (p.NumeroRegistro != 0) {
        // Kept aside because LeerCabecera overwrites the header with the existing receipt's. The
        // supplier compared is the one of the first chosen order.
        const int proveedor = cabecera.CodigoProveedor;
        if (!m_servicio.LeerCabecera(p.NumeroRegistro, cabecera))
            return FallaImportacion(Error, QStringLiteral("¡No existe el registro de entrada!"));
        if (cabecera.CodigoProveedor != proveedor)
            return FallaImportacion(Error,
                                    QStringLiteral("¡El Código de Proveedor debe ser igual al del registro existente!"));
    }

    // Opened only after the checks that write nothing, so the returns above have nothing to undo.
    // Between here and Confirmar, a failure must go through t.Fallar().
    TTransaccion t(m_db);
    if (p.NumeroRegistro == 0) {
        progreso.Texto(QStringLiteral("Importando Pedido %1").arg(p.Lineas.first().NumeroPedido));
        // The order's row brings no date, hour, delivery-note number or carriage percentages, so
        // they are completed here before the header is stored.
        cabecera.Fecha = p.Fecha;
        cabecera.Hora = p.Hora;
        cabecera.NumeroAlbaran = p.NumeroAlbaran;
        cabecera.PorcentajeIVAPortes = m_compras->PorcentajeIVAPortes(cabecera.CodigoProveedor);
        cabecera.PorcentajeRgoPortes = m_compras->PorcentajeRgoPortes(cabecera.CodigoProveedor);
        if (!m_servicio.GrabarCabecera(cabecera, Error))
            return t.Fallar();
        // GrabarCabecera leaves the new number in the header; the lines, the automatic lots and
        // the entry below depend on it.
        NumeroRegistro = cabecera.NumeroRegistro;
    }
    const QString ubicacion = p.CodigoAlmacen.isEmpty() ? QString() : m_almacen->UbicacionEntradaAlmacen(p.CodigoAlmacen);
    QHash<QPair<int, int>, QVector<QVariant>> leidas;
    if (!LeerLineasPedido(con, p.Lineas, leidas, Error))
        return t.Fallar();
    // The currency's decimals and each article's purchase unit read once for the round.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(cabecera.CodigoMoneda) : 0;
    QStringList articulos;
    for (const QVector<QVariant>& f : leidas)
        articulos << TextoValorRecortado(f[0]);
    // Keyed by the trimmed article code, the same form given to l.CodigoArticulo, so the lookup in
    // the loop matches. An article not in the map counts as having no alternative unit.
    const QHash<QString, bool> alternativas =
        m_almacen->TienenUnidadAlternativa(articulos, QStringLiteral("Compra"));
    const int primera = m_servicio.SiguienteLinea(NumeroRegistro);
    QList<TLineaEntrada> lineas;
    TFilasLista estados;
    QList<int> pedidos;
    for (const TLineaPedidoCRecepcion& s : p.Lineas) {
        progreso.Texto(QStringLiteral("Importando Pedido %1 Linea %2").arg(s.NumeroPedido).arg(s.Linea));
        const auto leida = leidas.constFind(qMakePair(s.NumeroPedido, s.Linea));
        // An order line that has gone is passed over and the rest carry on; the round fails only
        // if none was found.
        if (leida == leidas.constEnd())
            continue;
        const QVector<QVariant>& f = *leida;
        TLineaEntrada l;
        l.NumeroRegistro = NumeroRegistro;
        // Counted from the lines already built, not from the loop, so a skipped line leaves no
        // gap: starting at 4 with the second of three gone, the others take 4 and 5. A negative
        // start gives -1 to them all.
        l.Linea = primera < 0 ? -1 : primera + int(lineas.size());
        l.CodigoAlmacenEntrada = p.CodigoAlmacen;
        l.CodigoArticulo = TextoValorRecortado(f[0]);
        l.Version = TextoValorRecortado(f[1]);
        l.Ubicacion = ubicacion;
        l.Descripcion = TextoValorRecortado(f[2]);
        l.DescripcionAmpliada = f[3].toString();
        // The quantity received comes from the picker, while price, discounts and tax percentages
        // come from the order row.
        l.Cantidad = s.Cantidad;
        if (alternativas.value(l.CodigoArticulo))
            l.Cantidad2 = m_almacen->ConvertirCantidad(s.Cantidad, l.CodigoArticulo, QStringLiteral("CompraAMedida"));
        l.Precio = TImporte::DeVariant(f[4]);
        l.Dto1 = TImporte::DeVariant(f[5]);
        l.Dto2 = TImporte::DeVariant(f[6]);
        l.Dto3 = TImporte::DeVariant(f[7]);
        // Worked out again from the chosen quantity, so that receiving part of an order line gives
        // the amount of that part, with the decimals of the header's currency.
        l.Importe = TImporte::DeDouble(ImporteLineaDecimales(l.Cantidad, l.Precio.ADouble(), l.Dto1.ADouble(),
                                                             l.Dto2.ADouble(), l.Dto3.ADouble(), decimales));
        l.PorcentajeIVA = NumeroValor(f[8]);
        l.PorcentajeRgo = NumeroValor(f[9]);
        l.Destino = DestinoRecepcion(TextoValorRecortado(f[10]));
        l.DestinoContable = TextoValorRecortado(f[11]);
        l.DestinoContable2 = TextoValorRecortado(f[12]);
        l.NumeroPedido = s.NumeroPedido;
        l.LineaPedido = s.Linea;
        l.NumeroLote = s.NumeroLote;
        l.FechaCaducidad = s.FechaCaducidad;
        // A lot typed in the picker is respected. An automatic one is built from the receipt and
        // line numbers, so it needs the header stored and a real line number.
        if (l.NumeroLote.isEmpty() && l.Linea > 0)
            l.NumeroLote = m_almacen->AsignaNumeroLoteAutomatico(QStringLiteral("EC"), NumeroRegistro, l.Linea);
        lineas << l;
        // Must stay next to the append above: both ways of storing rely on the two lists having
        // the same length and order.
        estados << QVariantList{s.NumeroPedido, s.Linea, s.Estado};
        // Each order is listed once, and only if one of its lines was found, so its state is
        // worked out a single time below.
        if (!pedidos.contains(s.NumeroPedido))
            pedidos << s.NumeroPedido;
    }
    bool juntas = false;
    // Asked for the complete set and the supplier, once the lines are filled in; false means the
    // check itself failed, and the answer comes in juntas.
    if (!m_servicio.PuedenGrabarseJuntas(cabecera.CodigoProveedor, lineas, juntas, Error))
        return t.Fallar();
    if (juntas ? !GrabarJuntas(lineas, alternativas, estados, Error) : !GrabarUnaAUna(lineas, estados, Error))
        return t.Fallar();
    // Not one chosen line was there to import (another workstation removed them meanwhile): a
    // receipt with no lines would keep its number for nothing.
    if (pedidos.isEmpty())
        return FallaImportacion(Error, QStringLiteral("¡No se ha encontrado ninguna de las líneas de pedido elegidas!")) ||
               t.Fallar();
    // Runs after the order lines have taken their chosen states, whichever way they were stored.
    for (int pedidoC : pedidos)
        if (!m_compras->AsignaEstadoPedido(pedidoC))
            return FallaImportacion(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !")) ||
                   t.Fallar();
    // The receipt's entry once for the whole round.
    if (!m_servicio.ModificarAsiento(NumeroRegistro, Error))
        return t.Fallar();
    ActualizarEstadisticas(con, {{"LENTRADA", p.Lineas.size()},
                                 {"LENTRMOV", p.Lineas.size()},
                                 {"LPEDIDOC", p.Lineas.size()}});
    // Nothing is permanent until Confirmar succeeds; if it does not, the caller gets a message
    // like for any other failure.
    return t.Confirmar() || FallaImportacion(Error, kTransaccionIncompleta);
}

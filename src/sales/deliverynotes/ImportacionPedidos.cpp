/*
 * Turns selected order lines into delivery-note lines, on a new note or an existing one, within a
 * single transaction. Importar has EscribirCabecera prepare the header first, because that step
 * settles the note number and fills m_cabecera, from which EscribirLinea takes customer, currency,
 * agent and date. Each order line is then locked, checked against its pending quantity, split into
 * lots by RepartirLotes and saved portion by portion through the posting service. A shared lot
 * list is used up from one line to the next, and what remains goes back to the caller on success.
 * On failure the caller's lot text is restored.
 */
#include "sales/deliverynotes/ImportacionPedidos.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "sales/deliverynotes/ProgresoProceso.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

namespace
{
// The import's switches on the posting service for as long as it writes.
struct TInterruptoresImportacion
{
    // Tells the posting service that lines come from orders and whether the note is new; Importar
    // creates it before the transaction and keeps it until it returns.
    TInterruptoresImportacion(TServicioAlbaranes& s, bool nuevo) : servicio(s)
    {
        servicio.EsImportacionPedidos = true;
        servicio.EsNuevoAlbaran = nuevo;
    }
    // Lowers both switches on every way out of Importar, exceptions included, so that ordinary
    // postings on the same service are not treated as an import.
    ~TInterruptoresImportacion()
    {
        servicio.EsImportacionPedidos = false;
        servicio.EsNuevoAlbaran = false;
    }
    TServicioAlbaranes& servicio;
};

// Splits on both kinds of line end and drops blank lines, so an empty text gives an empty list;
// the lines kept are not trimmed.
QStringList LineasLista(const QString& Texto)
{
    QStringList lineas;
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            lineas << l;
    return lineas;
}

// A part of an entry of a lot list ("lot;quantity;;warehouse").
QString ParteEntrada(const QString& Entrada, int Indice)
{
    // Parts count from 0 and a missing one reads as empty. In "L1;5;;A2" part 0 is "L1", part 1 is
    // "5" and part 3 is "A2"; in "L1;5" part 3 is empty.
    return Entrada.section(QLatin1Char(';'), Indice, Indice);
}

// Each of the six amounts of an order as a number (0 when it is not one).
const QStringList kTotalesPedido = {"PesoNeto", "PesoBruto", "Volumen", "NumeroBultos", "ImportePortes",
                                    "ImporteEmbalaje"};
} // namespace

TImportacionPedidos::TImportacionPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                                         TServicioAlbaranes& Servicio)
    : m_db(Database)
    , m_facturacion(Facturacion)
    , m_almacen(Almacen)
    , m_servicio(Servicio)
{
}

QVariantMap TImportacionPedidos::Fila(const QString& Sql, const QVariantList& Valores)
{
    return m_servicio.Fila(Sql, Valores);
}

// Converts when the alternative-unit parameter for sales is off and the one for orders is on;
// otherwise the quantity passes unchanged. EscribirLinea applies it both to the line's quantity
// and to the lot quantities, so that RepartirLotes compares like with like.
double TImportacionPedidos::ConvertirLote(const QString& CodigoArticulo, double Cantidad)
{
    if (!EsSI(m_servicio.ParametroGeneral(QStringLiteral("CantidadUdAltVenta"))) &&
        EsSI(m_servicio.ParametroGeneral(QStringLiteral("UdAltVentaEnPedido"))))
        return m_almacen.ConvertirCantidad(Cantidad, CodigoArticulo, QStringLiteral("MedidaAVenta"));
    return Cantidad;
}

// Takes lots from the front of Lista until Cantidad is covered, and changes Lista as it goes. For
// 8 units from "A1" with the entries "L1;5" and "L2;10" and no conversion, the portions are 5 of
// L1 and 3 of L2, and Lista is left with "L2;7;;A1". If the list runs out first, the portions add
// up to what it held; an empty list gives none.
QList<TPorcionLote> TImportacionPedidos::RepartirLotes(QStringList& Lista, double Cantidad, bool ControlLotes,
                                                       const QString& AlmacenSalida,
                                                       const std::function<double(double)>& Convertir)
{
    // Zero and negative quantities, and articles when lots are not controlled, become a single
    // portion without lot, and Lista is left as it was: -3 gives one portion of -3.
    if (Cantidad <= 0 || !ControlLotes)
        return {{QString(), Cantidad, AlmacenSalida}};
    QList<TPorcionLote> porciones;
    double entregada = 0;
    while (!Lista.isEmpty() && entregada < Cantidad) {
        const QString entrada = Lista.first();
        TPorcionLote p;
        p.NumeroLote = ParteEntrada(entrada, 0);
        // An entry without a quantity counts as 0, so it fits into whatever is still to be
        // delivered and is removed from the list.
        const double leida = ParteEntrada(entrada, 1).trimmed().isEmpty() ? 0 : TextoANumero(ParteEntrada(entrada, 1));
        p.Cantidad = Convertir ? Convertir(leida) : leida;
        p.CodigoAlmacen = ParteEntrada(entrada, 3).isEmpty() ? AlmacenSalida : ParteEntrada(entrada, 3);
        // A lot that fits is used up whole. A larger one covers the rest, and its surplus goes
        // back to the front of the list for the next caller.
        if (p.Cantidad <= Cantidad - entregada) {
            entregada += p.Cantidad;
            Lista.removeFirst();
        } else {
            Lista.first() = p.NumeroLote + QLatin1Char(';') + ValorATexto(p.Cantidad - (Cantidad - entregada)) +
                            QStringLiteral(";;") + AlmacenSalida;
            p.Cantidad = Cantidad - entregada;
            entregada = Cantidad;
        }
        porciones << p;
    }
    return porciones;
}

// An existing note takes only orders of its own customer; another ship-to address asks first.
bool TImportacionPedidos::ComprobarAlbaranExistente(const TDatosImportacionPedidos& Datos, QString& Error)
{
    const QVariantMap cabecera = m_servicio.LeerCabecera(Datos.NumeroAlbaran);
    if (cabecera.isEmpty()) {
        Error = QStringLiteral("¡ No existe el albarán %1 !").arg(Datos.NumeroAlbaran);
        return false;
    }
    // The last selected line's order is the one compared, the same one whose weights and charges
    // EscribirCabecera adds to an existing note.
    const QVariantMap pedido = Fila(QStringLiteral("SELECT CodigoCliente, CodigoDireccionEnvio FROM PEDIDO WHERE NumeroRegistro = ?"),
                                    {Datos.Lineas.last().NumeroRegistro});
    // An order that cannot be read does not stop the import here; EscribirCabecera likewise leaves
    // the header unchanged in that case.
    if (pedido.isEmpty())
        return true;
    if (pedido.value("CodigoCliente").toInt() != cabecera.value("CodigoCliente").toInt()) {
        Error = QStringLiteral("¡El Código de Cliente debe ser igual al del albarán existente!");
        return false;
    }
    // With no Confirmar link set the answer counts as no. This refusal leaves Error empty, and
    // Importar hands it on as it is, so a caller can get false without any text.
    if (pedido.value("CodigoDireccionEnvio").toString() != cabecera.value("CodigoDireccionEnvio").toString() &&
        !(m_servicio.Enlaces.Confirmar &&
          m_servicio.Enlaces.Confirmar(QStringLiteral("El Código de Dirección de Envío del pedido no es igual al del "
                                                      "albarán existente. ¿Desea continuar en cualquier caso?"))))
        return false;
    return true;
}

// Datos is both input and output: a new note's number is written back into it, and so is the
// unused part of the shared lot list.
bool TImportacionPedidos::Importar(TDatosImportacionPedidos& Datos, QString& Error)
{
    Error.clear();
    // An empty selection is a success that writes nothing. It has to be caught here because the
    // later steps take the first and last line without asking.
    if (Datos.Lineas.isEmpty())
        return true;
    // Done before the transaction begins, so the question about the address does not keep it open
    // while the user decides.
    if (!Datos.EsNuevoAlbaran && !ComprobarAlbaranExistente(Datos, Error))
        return false;
    // A transaction left open by another process: nothing is written.
    if (m_db->InTransaction() || TransaccionConError) {
        Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
        return false;
    }
    TInterruptoresImportacion interruptores(m_servicio, Datos.EsNuevoAlbaran);
    TProgresoProceso progreso(QStringLiteral("Importación de Pedidos"), QStringLiteral("Importando..."));
    // Points to a local object, so it has to be cleared below before Importar returns; Progreso
    // does nothing while it is null.
    m_progreso = &progreso;
    // Kept because the transaction body overwrites Datos.DatosLotes before the outcome is known.
    const QString datosLotes = Datos.DatosLotes;
    bool ok = false;
    try {
        ok = EnTransaccion(m_db, [&] {
            if (!EscribirCabecera(Datos, Error))
                return false;
            // One list serves all the lines in order: if the first line takes 5 of a lot of 12,
            // the next one finds 7 left.
            QStringList compartida = LineasLista(Datos.DatosLotes);
            for (const TLineaSeleccionPedido& elegida : Datos.Lineas)
                if (!EscribirLinea(Datos, elegida, compartida, Error))
                    return false;
            // The automatic marker is a mode and not a list, so it must stay as it is; otherwise
            // the lots not yet used go back to the caller.
            if (Datos.DatosLotes != TSeleccionPedidos::kLotesAutomaticos)
                Datos.DatosLotes = compartida.join(QStringLiteral("\r\n"));
            return true;
        });
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        ok = false;
    }
    m_progreso = nullptr;
    if (!ok) {
        Datos.DatosLotes = datosLotes;
        if (Error.isEmpty())
            Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    }
    return ok;
}

// The header: the note on screen gets the last order's weights and charges added (and loses
// its customer order reference when that order has another); a new note is made from the
// first order with the sums of all of them.
bool TImportacionPedidos::EscribirCabecera(TDatosImportacionPedidos& Datos, QString& Error)
{
    if (!Datos.EsNuevoAlbaran) {
        const QVariantMap pedido = Fila(QStringLiteral("SELECT * FROM PEDIDO WHERE NumeroRegistro = ?"),
                                        {Datos.Lineas.last().NumeroRegistro});
        // Loaded before the order is checked, because the lines need m_cabecera even when the
        // order's row is missing and the header is not saved.
        m_cabecera = m_servicio.LeerCabecera(Datos.NumeroAlbaran);
        if (pedido.isEmpty())
            return true;
        // Copied before any change, so that GrabarCabecera receives the header both as it was and
        // as it becomes.
        const QVariantMap anterior = m_cabecera;
        if (m_cabecera.value("SuPedido").toString() != pedido.value("SuPedido").toString())
            m_cabecera.insert("SuPedido", QString());
        for (const QString& c : kTotalesPedido)
            m_cabecera.insert(c, m_cabecera.value(c).toDouble() + pedido.value(c).toDouble());
        return m_servicio.GrabarCabecera(m_cabecera, anterior, QStringLiteral("NO"), Error);
    }
    // Each order counts once, however many of its lines were chosen. Lines from orders 7, 7 and 9
    // with net weights of 10 and 4 add up to 14, not 24.
    QList<int> pedidos;
    for (const TLineaSeleccionPedido& l : Datos.Lineas)
        if (!pedidos.contains(l.NumeroRegistro))
            pedidos << l.NumeroRegistro;
    QHash<QString, double> sumas;
    for (int numero : pedidos) {
        const QVariantMap p = Fila(QStringLiteral("SELECT * FROM PEDIDO WHERE NumeroRegistro = ?"), {numero});
        for (const QString& c : kTotalesPedido)
            sumas[c] += p.value(c).toDouble();
    }
    // Customer, address, currency and terms come from the order of the first selected line;
    // without that order no new note can be made, so its absence is an error.
    const QVariantMap pedido = Fila(QStringLiteral("SELECT * FROM PEDIDO WHERE NumeroRegistro = ?"),
                                    {Datos.Lineas.first().NumeroRegistro});
    if (pedido.isEmpty()) {
        Error = QStringLiteral("¡ No existe el pedido %1 !").arg(Datos.Lineas.first().NumeroRegistro);
        return false;
    }
    Progreso(Datos.Lineas.first().NumeroRegistro);
    QVariantMap c;
    c.insert("NumeroAlbaran", Datos.NumeroAlbaran);
    c.insert("Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0)));
    for (const char* campo : {"CodigoCliente", "CodigoAgente", "CodigoResponsableCuenta", "CodigoMoneda", "Cambio",
                              "CodigoTransporte", "Reexpedidor", "CodigoReexpedidor", "CodigoDireccionEnvio", "Nombre",
                              "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CIF",
                              "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "TipoPortes",
                              "Observaciones", "PlazoEntrega", "TipoEmbalaje", "MarcasEmbalaje", "Incoterms", "Seguros",
                              "Fletes", "PorcentajeIVAPortes", "PorcentajeRgoPortes"})
        c.insert(QString::fromLatin1(campo), pedido.value(QString::fromLatin1(campo)));
    // A payment method of 0 means that the series sets none, and the order's own is used.
    c.insert("CodigoFPago", Datos.FormaPagoSerie != 0 ? QVariant(Datos.FormaPagoSerie) : pedido.value("CodigoFPago"));
    // One customer reference cannot stand for several orders, so it is left empty as soon as the
    // selection spans more than one.
    c.insert("SuPedido", pedidos.size() == 1 ? pedido.value("SuPedido").toString() : QString());
    // An order's advance goes on its first delivery note only.
    double anticipo = pedido.value("ImporteAnticipo").toDouble();
    // The join repeats a note's advance for each of its lines, so an advance of 100 on a note with
    // three lines sums to 300. Just whether the total differs from 0 matters: if it does, the
    // order's advance has already been placed on a note.
    if (anticipo != 0 &&
        Fila(QStringLiteral("SELECT COALESCE(SUM(A.ImporteAnticipo), 0) AS Total FROM LALBARAN LA INNER JOIN ALBARAN A "
                            "ON A.NumeroAlbaran = LA.NumeroAlbaran WHERE LA.NumeroRegistro = ?"),
             {pedido.value("NumeroRegistro")})
                .value("Total")
                .toDouble() != 0)
        anticipo = 0;
    c.insert("ImporteAnticipo", anticipo);
    const int cliente = pedido.value("CodigoCliente").toInt();
    const QVariantMap datosCliente = Fila(
        QStringLiteral("SELECT CodigoAgrupacion, CodigoEntidad, CodigoSucursal, DigitosControl, NumeroCuenta, CodigoIBAN, "
                       "CodigoSWIFT, PorcentajeRetencionIRPF, CodigoAlmacenConsignacion, TextoAviso, CodigoPais "
                       "FROM CLIENTE WHERE Codigo = ?"),
        {cliente});
    // Bank details, grouping, withholding and country come from the customer's record, not from
    // the order; when no record is found they are simply not filled in.
    if (!datosCliente.isEmpty()) {
        for (const char* campo : {"CodigoAgrupacion", "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta",
                                  "CodigoIBAN", "CodigoSWIFT", "PorcentajeRetencionIRPF", "CodigoPais"})
            c.insert(QString::fromLatin1(campo), datosCliente.value(QString::fromLatin1(campo)));
        // The customer's consignment warehouse becomes the note's entry warehouse, and the field
        // is left out when the customer has none.
        if (!datosCliente.value("CodigoAlmacenConsignacion").toString().isEmpty())
            c.insert("CodigoAlmacenEntrada", datosCliente.value("CodigoAlmacenConsignacion"));
        const QString aviso = datosCliente.value("TextoAviso").toString();
        if (!aviso.trimmed().isEmpty() && ModuloDatos)
            ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), aviso);
    }
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        c.insert(it.key(), it.value());
    // Must follow the copy of the order's fields, since it replaces the tax rates on carriage with
    // those of the series' VAT mode. An empty mode or "S/Cuenta" keeps the order's rates.
    if (!Datos.ModalidadIVASerie.isEmpty() && Datos.ModalidadIVASerie != QLatin1String("S/Cuenta")) {
        c.insert("PorcentajeIVAPortes", m_almacen.PorcentajeIVAPortes(cliente, Datos.ModalidadIVASerie));
        c.insert("PorcentajeRgoPortes", m_almacen.PorcentajeRgoPortes(cliente, Datos.ModalidadIVASerie));
    }
    if (!m_servicio.GrabarCabecera(c, {}, QStringLiteral("NO"), Error))
        return false;
    // The number is taken from the map just saved, and the header is then read again so that
    // m_cabecera holds the stored row for the lines that follow.
    Datos.NumeroAlbaran = c.value("NumeroAlbaran").toInt();
    m_cabecera = m_servicio.LeerCabecera(Datos.NumeroAlbaran);
    return true;
}

// The order line is locked before its pending quantity is read again: a line served by
// another workstation since the selection was made is refused.
bool TImportacionPedidos::BloquearLineaPedido(const TLineaSeleccionPedido& Elegida, QString& Error)
{
    // Sets the state to itself: no data changes, but the database holds the row for this
    // transaction, so another one cannot update it before this one ends.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE LPEDIDO SET Estado = Estado WHERE NumeroRegistro = ? AND Linea = ?"),
        {Elegida.NumeroRegistro, Elegida.Linea});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    const double pendiente = m_almacen.CantidadPteEnviarPedido(Elegida.NumeroRegistro, Elegida.Linea);
    // A fall in the pending quantity is refused, a rise is not: a line chosen with 10 pending
    // still passes at 12. The tolerance keeps rounding differences from looking like a delivery.
    if (pendiente < Elegida.Pendiente - TSeleccionPedidos::kTolerancia) {
        Error = QStringLiteral("¡ La línea %1/%2 del pedido ha sido servida por otro usuario mientras tanto ! Vuelva a "
                               "seleccionar los pedidos.")
                    .arg(Elegida.NumeroRegistro)
                    .arg(Elegida.Linea);
        return false;
    }
    return true;
}

// Writes one order line as one note line per lot portion, then updates the state of the order line
// and of its order. A false from any step reaches EnTransaccion, so the lines already written in
// this import do not remain.
bool TImportacionPedidos::EscribirLinea(TDatosImportacionPedidos& Datos, const TLineaSeleccionPedido& Elegida,
                                        QStringList& Compartida, QString& Error)
{
    const QVariantMap lineaPedido = Fila(QStringLiteral("SELECT * FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                                         {Elegida.NumeroRegistro, Elegida.Linea});
    // An order line that cannot be found is passed over as a success, and the import goes on with
    // the next one.
    if (lineaPedido.isEmpty())
        return true;
    Progreso(Elegida.NumeroRegistro, Elegida.Linea);
    if (!BloquearLineaPedido(Elegida, Error))
        return false;
    const QString observaciones = lineaPedido.value("Observaciones").toString();
    if (!observaciones.trimmed().isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Observaciones de Línea de Pedido:"),
                                  QStringLiteral("Número de Registro/Línea: %1/%2\r\n").arg(Elegida.NumeroRegistro).arg(Elegida.Linea) +
                                      observaciones);
    const QString articulo = lineaPedido.value("CodigoArticulo").toString();
    const bool controlLotes = EsSI(m_almacen.Parametros().ControlNumeroLote);
    const bool automatico = Datos.DatosLotes == TSeleccionPedidos::kLotesAutomaticos;
    QStringList propia;
    // A reference, so RepartirLotes works directly on the chosen list: what it takes from
    // Compartida is gone for the following lines, while propia is discarded with this line.
    QStringList& lista = (controlLotes && automatico) ? propia : Compartida;
    if (controlLotes && automatico) {
        // Lots already attached to the selected line come first; without them the stock module is
        // asked for a list for this article, quantity, version and the order's lots.
        propia = LineasLista(!Elegida.DatosLotes.isEmpty()
                                 ? Elegida.DatosLotes
                                 : m_almacen.ListaNumerosLote(Datos.AlmacenSalida, articulo,
                                                              m_almacen.ListaNumerosLoteOF(lineaPedido.value("NumeroOrden").toInt()),
                                                              Elegida.Cantidad, QStringLiteral("Venta"),
                                                              lineaPedido.value("Version").toString()));
    }
    // Under lot control an empty list would give no portion, and so no note line. A line without
    // article therefore gets one entry without lot for its whole quantity: 5 becomes ";5".
    if (articulo.isEmpty() && lista.isEmpty())
        lista << QStringLiteral(";") + ValorATexto(Elegida.Cantidad);
    const double cantidad = ConvertirLote(articulo, Elegida.Cantidad);
    const QList<TPorcionLote> porciones = RepartirLotes(
        lista, cantidad, controlLotes, Datos.AlmacenSalida, [&](double q) { return ConvertirLote(articulo, q); });
    const int cliente = m_cabecera.value("CodigoCliente").toInt();
    const int moneda = m_cabecera.value("CodigoMoneda").toInt();
    const bool recalcularIVA = !Datos.ModalidadIVASerie.isEmpty() && Datos.ModalidadIVASerie != QLatin1String("S/Cuenta");
    const bool alternativa = !articulo.isEmpty() && m_almacen.TieneUnidadAlternativa(articulo, QStringLiteral("Venta"));
    QString descripcion = lineaPedido.value("DescripcionAmpliada").toString();
    // The selection's origin is put in front of the description when it names a work order, so the
    // reference stays at the top of the note line's text.
    if (TServicioAlbaranes::OrdenTrabajo(Elegida.Origen) != 0)
        descripcion = Elegida.Origen + QStringLiteral("\r\n") + descripcion;
    bool primera = true;
    for (const TPorcionLote& p : porciones) {
        QVariantMap l;
        // Asked again for each portion, because the line saved in the previous round has taken the
        // number before it.
        l.insert("Linea", m_servicio.SiguienteLinea(Datos.NumeroAlbaran));
        l.insert("CodigoAlmacenSalida", controlLotes ? p.CodigoAlmacen : Datos.AlmacenSalida);
        l.insert("CodigoArticulo", articulo);
        l.insert("NumeroLote", p.NumeroLote);
        l.insert("Ubicacion", m_almacen.UbicacionSalidaAlmacen(l.value("CodigoAlmacenSalida").toString()));
        l.insert("Descripcion", lineaPedido.value("Descripcion"));
        l.insert("DescripcionAmpliada", descripcion);
        l.insert("Cantidad", p.Cantidad);
        // Packages belong to the order line as a whole, so the first portion carries them all: 4
        // packages over two lots are written as 4 and 0, not 4 and 4.
        l.insert("NumeroBultos", primera ? Elegida.NumeroBultos : 0.0);
        // The quantity that the price applies to. It becomes the converted one when the article
        // has an alternative unit but its prices are not given in it: a portion of 2 that converts
        // to 24 is then priced on 24.
        double base = p.Cantidad;
        if (alternativa) {
            const double cantidad2 = m_almacen.ConvertirCantidad(p.Cantidad, articulo, QStringLiteral("VentaAMedida"));
            l.insert("Cantidad2", cantidad2);
            if (!m_almacen.TieneTarifasEnUnidadAlternativa(articulo, QStringLiteral("Venta")))
                base = cantidad2;
        }
        for (const char* campo : {"Precio", "Dto1", "Dto2", "Dto3", "Version"})
            l.insert(QString::fromLatin1(campo), lineaPedido.value(QString::fromLatin1(campo)));
        // Worked out again for each portion from the order's price and discounts, since the order
        // line's own amount covers the whole line and not one lot.
        l.insert("Importe", m_almacen
                                .CalculaImporteLinea(base, lineaPedido.value("Precio").toDouble(),
                                                     lineaPedido.value("Dto1").toDouble(), lineaPedido.value("Dto2").toDouble(),
                                                     lineaPedido.value("Dto3").toDouble(), moneda)
                                .ADouble());
        // The order's tax rates are kept unless the series brings a VAT mode of its own, the same
        // condition that the header applies to carriage.
        l.insert("PorcentajeIVA", recalcularIVA ? m_almacen.PorcentajeIVAVenta(cliente, articulo, Datos.ModalidadIVASerie)
                                                : lineaPedido.value("PorcentajeIVA").toDouble());
        l.insert("PorcentajeRgo", recalcularIVA ? m_almacen.PorcentajeRgoVenta(cliente, articulo, Datos.ModalidadIVASerie)
                                                : lineaPedido.value("PorcentajeRgo").toDouble());
        // A commission agreed on the order goes with the line. Without a type both values are
        // worked out anew, the commission from the portion's quantity and the note's agent and
        // date.
        if (!lineaPedido.value("TipoComision").toString().isEmpty()) {
            l.insert("TipoComision", lineaPedido.value("TipoComision"));
            l.insert("Comision", lineaPedido.value("Comision"));
        } else {
            l.insert("TipoComision", m_almacen.TipoComisionVenta(articulo));
            l.insert("Comision", m_almacen.ComisionVenta(cliente, m_cabecera.value("CodigoAgente").toInt(), articulo,
                                                         p.Cantidad, m_cabecera.value("Fecha").toDateTime()));
        }
        // Ties the note line to its order line; EscribirCabecera follows this link when it looks
        // for an advance already placed on another note.
        l.insert("NumeroRegistro", Elegida.NumeroRegistro);
        l.insert("LineaRegistro", Elegida.Linea);
        primera = false;
        m_almacen.ComprobacionAlertaStockArticulo(articulo, l.value("CodigoAlmacenSalida").toString(),
                                                  l.value("Version").toString(), p.NumeroLote,
                                                  l.value("Ubicacion").toString(), p.Cantidad);
        // The line is checked before it is saved. Its warnings are shown even if it turns out
        // invalid, while its errors stop the import and end up in Error.
        const TComprobacionLinea comprobacion = m_servicio.ComprobarLinea(m_cabecera, l, {}, QString());
        for (const QString& aviso : comprobacion.Avisos)
            MensajeAviso(aviso);
        TResultadoLinea resultado;
        if (!comprobacion.Valida() || !m_servicio.GrabarLinea(Datos.NumeroAlbaran, l, {}, resultado)) {
            Error = QStringLiteral("¡El registro ya existe!. Motivo: ") +
                    (comprobacion.Valida() ? resultado.Error : comprobacion.Errores.join(QLatin1Char('\n')));
            return false;
        }
        // Saving can raise warnings of its own, apart from those of the check; they do not stop
        // the import.
        for (const QString& aviso : resultado.Avisos)
            MensajeAviso(aviso);
    }
    // Done after all the portions are saved, with the state decided in the selection. The order's
    // own state follows, and is not attempted if the line's update fails.
    const TSqlResult estado = m_db->Conexion().Execute(
        QStringLiteral("UPDATE LPEDIDO SET Estado = ? WHERE NumeroRegistro = ? AND Linea = ?"),
        {Elegida.Estado, Elegida.NumeroRegistro, Elegida.Linea});
    if (!estado.ok || !m_servicio.Enlaces.AsignaEstadoPedido(Elegida.NumeroRegistro)) {
        Error = QStringLiteral("¡ El estado del pedido no ha sido actualizado !");
        return false;
    }
    return true;
}

// Linea 0 stands for the order as a whole and is left out of the text, giving "Importando Pedido
// 7" instead of "Importando Pedido 7 Linea 2".
void TImportacionPedidos::Progreso(int NumeroRegistro, int Linea)
{
    if (!m_progreso)
        return;
    QString texto = QStringLiteral("Importando Pedido %1").arg(NumeroRegistro);
    if (Linea != 0)
        texto += QStringLiteral(" Linea %1").arg(Linea);
    m_progreso->Texto(texto);
}

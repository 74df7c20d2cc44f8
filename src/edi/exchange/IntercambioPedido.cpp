// The purchase order as the Zove Net document "Pedido": its header with the receiving address and
// the carrier, the purchasing totals and its lines with the delivery dates, each read in one
// statement.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/messages/TMDOdette.h"
#include "purchasing/orders/TMDCompras.h"

namespace
{
// Reads a purchase order and writes it through one TEscritorZoveNetXML, which is then saved as a
// file. GenerarPedidoComprasZoveNet collects the header, totals, own company data and lines before
// it creates the writer, so a failure in these steps returns empty text with nothing written. The
// helpers then add to that shared writer in document order, and each closes the elements it
// opened. The receiving address and the carrier have prefixed column names because a row becomes a
// map keyed by name, where a second Nombre would collide with the supplier's.
const char kCabeceraPedido[] =
    "SELECT P.NumeroPedido, P.Fecha, V.CIF, P.Nombre, P.Direccion, P.CodigoPostal, P.Pais, "
    "P.Poblacion, "
    "P.Provincia, P.TipoPedido, P.DtoComercial, P.DtoEspecial, P.DtoPPago, P.RgoFinanciacion, "
    "R.Nombre AS RecepcionNombre, R.Direccion AS RecepcionDireccion, R.CodigoPostal AS "
    "RecepcionCodigoPostal, "
    "R.Poblacion AS RecepcionPoblacion, R.Provincia AS RecepcionProvincia, R.Pais AS "
    "RecepcionPais, "
    "T.Nombre AS TransporteNombre, T.Direccion AS TransporteDireccion, T.CodigoPostal AS "
    "TransporteCodigoPostal, "
    "T.Poblacion AS TransportePoblacion, T.Provincia AS TransporteProvincia, T.Pais AS "
    "TransportePais, "
    "F.SituacionEfecto "
    "FROM PEDIDOC P LEFT OUTER JOIN DIRRECEP R ON P.CodigoDireccionRecepcion = R.Codigo "
    "LEFT OUTER JOIN TRANSPRT T ON P.CodigoTransporte = T.Codigo "
    "LEFT OUTER JOIN FPAGO F ON P.CodigoFPago = F.Codigo "
    "LEFT OUTER JOIN PROVEEDR V ON P.CodigoProveedor = V.Codigo WHERE P.NumeroPedido = ?";

// The supplier's code of a line's article as the supplier's specification answers it: the
// supplier's own code when it has one, else the article's. Lines of articles outside the master
// are not written.
const char kLineasPedido[] =
    "SELECT L.CodigoArticulo, L.Linea, L.Descripcion, L.Cantidad, L.Precio, L.Dto1, L.Dto2, "
    "L.Dto3, "
    "L.PorcentajeIVA, L.PorcentajeRgo, L.FechaEntrega, A.CodigoEAN, A.CodigoAlternativo, "
    "S.CodigoAlternativo AS CodigoProveedorArticulo "
    "FROM LPEDIDOC L INNER JOIN ARTICULO A ON L.CodigoArticulo = A.Codigo "
    "LEFT OUTER JOIN PROVARTI S ON S.CodigoProveedor = L.CodigoProveedor AND S.CodigoArticulo = "
    "L.CodigoArticulo "
    "WHERE L.NumeroPedido = ? ORDER BY L.Linea";

// Reads a column of a row as a number; a null column gives 0, so an order without a discount needs
// no special case.
double NumP(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, QLatin1String(Nombre)).toDouble();
}

// The text counterpart of NumP. A null column, such as one from an outer join that found nothing,
// gives empty text, which the callers use as their test for "not there".
QString TxtP(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, QLatin1String(Nombre)).toString();
}

// Writes the delivery of the whole order: where the goods are received and who carries them. The
// prefixes "Recepcion" and "Transporte" must match the column aliases of kCabeceraPedido.
void EscribirMovimientoPedido(TEscritorZoveNetXML& W, const QVariantMap& P,
                              const QString& CifPropio)
{
    W.Abrir(QStringLiteral("Movimiento"), {{QStringLiteral("tipo"), QStringLiteral("ENTREGA")}});
    TDatosEntidad recepcion = EntidadDeFila(P, QStringLiteral("Recepcion"), QString());
    // The receiving address has no tax number column, so it takes ours: the goods arrive at one of
    // our own addresses.
    recepcion.Cif = CifPropio;
    EscribirEntidadNombrada(W, QStringLiteral("Entidad"), recepcion);
    EscribirTransporte(W, EntidadDeFila(P, QStringLiteral("Transporte"), QString()));
    W.Cerrar();
}

// Combines two sources: the percentages come from the order's header row and the amounts from the
// calculated totals. The three discounts are stated over the same subtotal, while the financing
// charge, marked false, has a base of its own.
void EscribirImportesPedido(TEscritorZoveNetXML& W, const QVariantMap& P, const TTotalesPedidoC& T)
{
    const double subtotal = T.Subtotal.ADouble();
    EscribirDescuentosCabecera(
        W, {{true, "TD", "1", subtotal, NumP(P, "DtoComercial"), T.ImporteDtoComercial.ADouble()},
            {true, "TD", "1", subtotal, NumP(P, "DtoEspecial"), T.ImporteDtoEspecial.ADouble()},
            {true, "EAB", "1", subtotal, NumP(P, "DtoPPago"), T.ImporteDtoPPago.ADouble()},
            {false, "FI", "2", T.BaseImponibleRgoFinanciacion.ADouble(), NumP(P, "RgoFinanciacion"),
             T.ImporteRgoFinanciacion.ADouble()}});
    W.Abrir(QStringLiteral("ListImpuestos"));
    // Each index is one tax group with its base, VAT and surcharge. A base of 100 with VAT 21 and
    // no surcharge writes a single "VAT" entry; with a surcharge amount of 5.2 as well, an "RE"
    // entry over the same 100 follows. Groups without a base are skipped, and an amount of 0
    // writes no entry.
    for (int i = 0; i < kParesTotalesPedidoC; ++i) {
        const double base = T.BaseImponibleIVA[i].ADouble();
        if (base == 0)
            continue;
        if (T.ImporteIVA[i].ADouble() != 0)
            EscribirImpuestoCabecera(W, "VAT", base, T.PorcentajeIVA[i].ADouble(),
                                     T.ImporteIVA[i].ADouble());
        if (T.ImporteRgo[i].ADouble() != 0)
            EscribirImpuestoCabecera(W, "RE", base, T.PorcentajeRgo[i].ADouble(),
                                     T.ImporteRgo[i].ADouble());
    }
    W.Cerrar();
    // Unlike the other documents, the order's totals carry no currency attribute.
    W.Abrir(QStringLiteral("Totales"));
    W.Numero(QStringLiteral("BaseImponible"), T.BaseImponible.ADouble());
    W.Numero(QStringLiteral("ImporteImpuestos"), T.Impuestos.ADouble());
    W.Numero(QStringLiteral("ImportePagar"), T.TotalPedido.ADouble());
    W.Cerrar();
}

// Writes one line from a row of kLineasPedido, the elements following one another in the order of
// these calls. The delivery date comes last because it is the optional part.
void EscribirLineaPedido(TEscritorZoveNetXML& W, const QVariantMap& L)
{
    W.Abrir(QStringLiteral("Linea"), {{QStringLiteral("numeroLinea"), TxtP(L, "Linea")}});
    // The query returns both candidate codes and the choice is made here. The first is empty when
    // the supplier has no PROVARTI row for the article or the row carries no code.
    QString delProveedor = TxtP(L, "CodigoProveedorArticulo");
    if (delProveedor.isEmpty())
        delProveedor = TxtP(L, "CodigoAlternativo");
    // In a purchase order we are the buyer, so our article code goes out as the buyer's and the
    // supplier's code as the seller's.
    EscribirArticulos(W, TxtP(L, "CodigoArticulo"), "CODIGO_COMPRADOR", TxtP(L, "CodigoEAN"),
                      delProveedor, "CODIGO_VENDEDOR");
    W.Abrir(QStringLiteral("Nombre"));
    W.Elemento(QStringLiteral("Texto"), TxtP(L, "Descripcion"));
    W.Cerrar();
    W.Numero(QStringLiteral("Cantidad"), NumP(L, "Cantidad"));
    W.Abrir(QStringLiteral("PrecioBruto"));
    EscribirImporte(W, QStringLiteral("Importe"), NumP(L, "Precio"));
    W.Cerrar();
    EscribirDescuentosLinea(W, NumP(L, "Dto1"), NumP(L, "Dto2"), NumP(L, "Dto3"));
    EscribirImpuestosLinea(W, NumP(L, "PorcentajeIVA"), NumP(L, "PorcentajeRgo"));
    const QString entrega = FechaRequeridaZoveNet(Campo(L, QStringLiteral("FechaEntrega")));
    // A line without a usable date leaves out the whole block, so no empty movement is written.
    // Inside, the three closings end Fechas, Movimiento and ListMovimientos; the one after the
    // block ends Linea.
    if (!entrega.isEmpty()) {
        W.Abrir(QStringLiteral("ListMovimientos"));
        W.Abrir(QStringLiteral("Movimiento"),
                {{QStringLiteral("tipo"), QStringLiteral("ENTREGA")}});
        W.Abrir(QStringLiteral("Fechas"));
        W.Elemento(QStringLiteral("FechaRequerida"), entrega);
        W.Cerrar();
        W.Cerrar();
        W.Cerrar();
    }
    W.Cerrar();
}
} // namespace

// Returns what Guardar answers, or empty text when a step before it fails. The checks run before
// the lines are read, so an order that cannot be sent costs no further query.
QString TIntercambioOdette::GenerarPedidoComprasZoveNet(int NumeroPedido)
{
    QVariantMap P;
    if (!FilaCabecera(QString::fromLatin1(kCabeceraPedido), NumeroPedido, P))
        return {};
    TTotalesPedidoC totales{};
    // An empty header row skips the calculation; its CIF then reads as empty too, and the check
    // below ends the run.
    if (!P.isEmpty() && !Compras().CalculaTotalesPedido(NumeroPedido, false, totales)) {
        MensajeAviso(QStringLiteral("No se han podido calcular los totales del pedido ") +
                     QString::number(NumeroPedido));
        return {};
    }
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return {};
    // The supplier is identified in the document by this number, so the order is not generated
    // without it. A value made up of spaces counts as empty.
    if (TxtP(P, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("El proveedor no tiene el CIF definido"));
        return {};
    }
    QList<QVariantMap> lineas;
    if (!Filas(QString::fromLatin1(kLineasPedido), {NumeroPedido}, lineas))
        return {};

    const TDatosEntidad propia = EntidadPropia(propios);
    TEscritorZoveNetXML w;
    w.Abrir(QStringLiteral("Pedido"));
    // InfoGeneral stays open through the entities, movement, amounts and payment written below,
    // and is closed just before ListLineas. Moving a call across that closing would place its
    // elements under Pedido instead.
    w.Abrir(QStringLiteral("InfoGeneral"),
            {{QStringLiteral("tipo"), QStringLiteral("NORMAL")},
             {QStringLiteral("funcion"), QStringLiteral("ORIGINAL")},
             {QStringLiteral("urgente"), TxtP(P, "TipoPedido") == QLatin1String("Urgente")
                                             ? QStringLiteral("true")
                                             : QStringLiteral("false")},
             {QStringLiteral("moneda"), QStringLiteral("EUR")}});
    w.Abrir(QStringLiteral("Numeros"));
    w.Elemento(QStringLiteral("NumeroTramitador"), TxtP(P, "NumeroPedido"));
    w.Cerrar();
    w.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(P, QStringLiteral("Fecha"))));
    // Our own company fills the first two roles and the supplier the third. The supplier's columns
    // carry no prefix in the header query, hence the empty one here, and its tax number is read
    // from CIF.
    EscribirEntidades(w, propia, propia, EntidadDeFila(P, QString(), QStringLiteral("CIF")));
    EscribirMovimientoPedido(w, P, propia.Cif);
    EscribirImportesPedido(w, P, totales);
    // A payment situation without an equivalent form gives empty text, and the Pago element is
    // then left out.
    const QString forma = FormaPagoZoveNet(TxtP(P, "SituacionEfecto"), true);
    if (!forma.isEmpty()) {
        w.Abrir(QStringLiteral("Pago"));
        w.Elemento(QStringLiteral("Forma"), forma);
        w.Cerrar();
    }
    w.Cerrar();
    w.Abrir(QStringLiteral("ListLineas"));
    for (const QVariantMap& l : lineas)
        EscribirLineaPedido(w, l);
    w.Cerrar();
    w.Cerrar();
    return Guardar(w, QStringLiteral("Ppr"), NumeroPedido);
}

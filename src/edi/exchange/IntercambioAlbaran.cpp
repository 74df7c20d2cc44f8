// The sales delivery note as the Zove Net document "Albaran": its header with the shipping
// address and the carrier, the totals of the sales engine, and its lines with the customer
// orders they come from, each read in one statement.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/messages/TMDOdette.h"
#include "sales/engine/TMDFacturacion.h"

#include <array>

namespace
{
// Every join is outer, so a note without carrier, payment form or delivery address still returns
// its row with nulls there. A delivery address matches only if its code, the note's customer and
// the type 'Envio' all agree. The aliases are a contract: EntidadDeFila is given the prefixes
// "Envio" and "Transporte", and an empty prefix for the note's own Nombre, Direccion and so on.
// Renaming an alias means changing the matching call. CIF comes from CLIENTE, not from the note.
const char kCabeceraAlbaran[] =
    "SELECT A.NumeroAlbaran, A.Fecha, A.CodigoCliente, C.CIF, A.Nombre, A.Direccion, "
    "A.CodigoPostal, A.Pais, "
    "A.Poblacion, A.Provincia, A.DtoComercial, A.DtoEspecial, A.DtoPPago, A.RgoFinanciacion, "
    "A.SuPedido, "
    "A.NumeroBultos, A.ImportePortes, D.Nombre AS EnvioNombre, D.Direccion AS EnvioDireccion, "
    "D.CodigoPostal AS EnvioCodigoPostal, D.Poblacion AS EnvioPoblacion, D.Provincia AS "
    "EnvioProvincia, "
    "D.Pais AS EnvioPais, T.Nombre AS TransporteNombre, T.Direccion AS TransporteDireccion, "
    "T.CodigoPostal AS TransporteCodigoPostal, T.Poblacion AS TransportePoblacion, "
    "T.Provincia AS TransporteProvincia, T.Pais AS TransportePais, P.SituacionEfectoPago "
    "FROM ALBARAN A LEFT OUTER JOIN DIRCCION D ON A.CodigoDireccionEnvio = D.CodigoDireccion "
    "AND A.CodigoCliente = D.CodigoCliente AND D.Tipo = 'Envio' "
    "LEFT OUTER JOIN TRANSPRT T ON A.CodigoTransporte = T.Codigo "
    "LEFT OUTER JOIN FPAGO P ON A.CodigoFPago = P.Codigo "
    "LEFT OUTER JOIN CLIENTE C ON A.CodigoCliente = C.Codigo WHERE A.NumeroAlbaran = ?";

// The order is joined only when NumeroRegistro is not 0, the value a line without customer order
// carries. Outer joins keep the lines whose article or order has no row.
const char kLineasAlbaran[] =
    "SELECT L.CodigoArticulo, L.Linea, L.Descripcion, L.Cantidad, L.Precio, L.Importe, L.Dto1, "
    "L.Dto2, L.Dto3, "
    "L.NumeroRegistro, L.PorcentajeIVA, L.PorcentajeRgo, A.CodigoEAN, P.SuPedido, "
    "P.Fecha AS FechaPedido "
    "FROM LALBARAN L LEFT OUTER JOIN ARTICULO A ON L.CodigoArticulo = A.Codigo "
    "LEFT OUTER JOIN PEDIDO P ON L.NumeroRegistro <> 0 AND P.NumeroRegistro = L.NumeroRegistro "
    "WHERE L.NumeroAlbaran = ? ORDER BY L.Linea";

// A null or non-numeric value becomes 0, so an absent percentage or amount counts as none.
double NumA(const QVariantMap& Fila, const QString& Nombre)
{
    return Campo(Fila, Nombre).toDouble();
}

// A null column becomes an empty string, which the callers test with isEmpty.
QString TxtA(const QVariantMap& Fila, const QString& Nombre)
{
    return Campo(Fila, Nombre).toString();
}

// The goods leave from our own company and arrive at the address in the Envio columns. That
// address row brings no tax number of its own, so the delivery point is given the customer's CIF.
void EscribirMovimiento(TEscritorZoveNetXML& W, const QVariantMap& A, const TDatosEntidad& Propia)
{
    W.Abrir(QStringLiteral("Movimiento"), {{QStringLiteral("tipo"), QStringLiteral("RECOGIDA")}});
    // The program's fixed number form (decimal comma), the same on every workstation.
    W.Elemento(QStringLiteral("NumeroBultos"),
               rutinas::NumeroATexto(NumA(A, QStringLiteral("NumeroBultos"))));
    W.Abrir(QStringLiteral("PuntoEmision"));
    EscribirEntidad(W, Propia);
    W.Cerrar();
    EscribirEntidadNombrada(W, QStringLiteral("PuntoEntrega"),
                            EntidadDeFila(A, QStringLiteral("Envio"), QStringLiteral("CIF")));
    // The tax column name is empty because the header query selects none for the carrier. The
    // carriage charge goes in the same call.
    EscribirTransporte(W, EntidadDeFila(A, QStringLiteral("Transporte"), QString()),
                       NumA(A, QStringLiteral("ImportePortes")));
    W.Cerrar();
}

// Amounts come from the totals array that CalculaTotalesAlbaran has filled, while the percentages
// come from the note's row. Both must belong to the same note.
void EscribirImportesAlbaran(TEscritorZoveNetXML& W, const QVariantMap& A,
                             const std::array<double, 24>& T)
{
    // The leading flag is true for the three discounts and false for the financing surcharge. All
    // discounts quote the subtotal as their base; the surcharge quotes the taxable base instead.
    EscribirDescuentosCabecera(
        W, {{true, "TD", "1", T[kSubtotal], NumA(A, "DtoComercial"), T[kDtoComercial]},
            {true, "TD", "1", T[kSubtotal], NumA(A, "DtoEspecial"), T[kDtoEspecial]},
            {true, "EAB", "1", T[kSubtotal], NumA(A, "DtoPPago"), T[kDtoPPago]},
            {false, "FI", "2", T[kBase], NumA(A, "RgoFinanciacion"), T[kRgoFinanciacion]}});
    W.Abrir(QStringLiteral("ListImpuestos"));
    // The base, rate and amount slots of the three VAT groups lie side by side in the array, so i
    // selects one group throughout: i = 1 reads kBase1 + 1, kIVA1 + 1 and kImporteIVA1 + 1.
    for (int i = 0; i < 3; ++i) {
        const double base = T[kBase1 + i];
        // A zero base marks an unused group; a negative one is still written.
        if (base == 0)
            continue;
        // The test is on the amount, not the rate, so a group taxed at 0 % gets no VAT entry here.
        if (T[kImporteIVA1 + i] != 0)
            EscribirImpuestoCabecera(W, "VAT", base, T[kIVA1 + i], T[kImporteIVA1 + i]);
        if (T[kImporteRgo1 + i] != 0)
            EscribirImpuestoCabecera(W, "RE", base, T[kRgo1 + i], T[kImporteRgo1 + i]);
    }
    W.Cerrar();
    W.Abrir(QStringLiteral("Totales"));
    EscribirImporte(W, QStringLiteral("BaseImponible"), T[kBase]);
    EscribirImporte(W, QStringLiteral("ImporteImpuestos"), T[kImpuestos]);
    EscribirImporte(W, QStringLiteral("ImportePagar"), T[kTotal]);
    W.Cerrar();
}

void EscribirLineaAlbaran(TEscritorZoveNetXML& W, const QVariantMap& L,
                          const QString& CodigoComprador)
{
    // The number is the stored Linea, so gaps in the note's numbering are kept.
    W.Abrir(QStringLiteral("Linea"), {{QStringLiteral("numeroLinea"), TxtA(L, "Linea")}});
    W.Abrir(QStringLiteral("Articulo"), {{QStringLiteral("tipo"), QStringLiteral("NORMAL")}});
    EscribirArticulos(W, TxtA(L, "CodigoArticulo"), "CODIGO_VENDEDOR", TxtA(L, "CodigoEAN"),
                      CodigoComprador, "CODIGO_COMPRADOR");
    W.Abrir(QStringLiteral("Nombre"));
    W.Elemento(QStringLiteral("Texto"), TxtA(L, "Descripcion"));
    W.Cerrar();
    W.Numero(QStringLiteral("Cantidad"), NumA(L, "Cantidad"));
    // Gross before discounts: 3 units at 12.50 give 37.50. The net total further down is the
    // stored Importe and is not recomputed from this.
    EscribirImporte(W, QStringLiteral("PrecioBrutoTotal"), NumA(L, "Precio") * NumA(L, "Cantidad"));
    EscribirDescuentosLinea(W, NumA(L, "Dto1"), NumA(L, "Dto2"), NumA(L, "Dto3"));
    EscribirImpuestosLinea(W, NumA(L, "PorcentajeIVA"), NumA(L, "PorcentajeRgo"));
    EscribirImporte(W, QStringLiteral("PrecioNetoTotal"), NumA(L, "Importe"));
    // A null NumeroRegistro also converts to 0, so such a line gets no list of linked documents at
    // all.
    if (Campo(L, "NumeroRegistro").toInt() != 0) {
        W.Abrir(QStringLiteral("ListDocumentosVinculados"));
        W.Abrir(QStringLiteral("DocumentoVinculado"), {{"tipo", "PEDIDO"}});
        // Our register number and the customer's own reference share one element: 1234 and "PO-77"
        // give "1234;PO-77". Without a reference the semicolon stays, as in "1234;".
        W.Elemento(QStringLiteral("Identicador"),
                   TxtA(L, "NumeroRegistro") + QLatin1Char(';') + TxtA(L, "SuPedido"));
        W.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(L, "FechaPedido")));
        W.Cerrar();
        W.Cerrar();
    }
    // Closes Articulo, which holds everything written since the line was opened; the next call
    // closes Linea.
    W.Cerrar();
    W.Cerrar();
}
} // namespace

// All reading and checking happens before the writer is created, so a failure returns an empty
// string with nothing saved. On success the result is whatever Guardar returns.
QString TIntercambioOdette::GenerarAlbaranZoveNet(int NumeroAlbaran)
{
    QVariantMap A;
    if (!FilaCabecera(QString::fromLatin1(kCabeceraAlbaran), NumeroAlbaran, A))
        return {};
    std::array<double, 24> totales{};
    // The totals are calculated only when the header query gave a row.
    if (!A.isEmpty() && !Facturacion().CalculaTotalesAlbaran(NumeroAlbaran, QStringLiteral("Todo"),
                                                             totales, false)) {
        MensajeAviso(QStringLiteral("No se han podido calcular los totales del albarán ") +
                     QString::number(NumeroAlbaran));
        return {};
    }
    // An empty result is no error: the Pago block is then left out.
    const QString forma = FormaPagoZoveNet(TxtA(A, "SituacionEfectoPago"), false);
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return {};
    // Trimming makes a CIF of blanks count as missing.
    if (TxtA(A, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("El cliente no tiene el CIF definido"));
        return {};
    }
    QList<QVariantMap> lineas;
    if (!Filas(QString::fromLatin1(kLineasAlbaran), {NumeroAlbaran}, lineas))
        return {};
    // One pair per line in the order of lineas, since pares.at(i) is later the key for line i.
    // Repeated articles give equal keys, which find the same code.
    QList<QPair<int, QString>> pares;
    for (const QVariantMap& l : lineas)
        pares << qMakePair(Campo(A, "CodigoCliente").toInt(), TxtA(l, "CodigoArticulo"));
    const auto alternativos = CodigosAlternativosCliente(pares);

    const TDatosEntidad propia = EntidadPropia(propios);
    TEscritorZoveNetXML w;
    w.Abrir(QStringLiteral("Albaran"),
            {{QStringLiteral("xmlns:xsi"),
              QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}});
    // InfoGeneral stays open through the parties, the movement, the amounts and the payment; the
    // Cerrar just before ListLineas ends it.
    w.Abrir(QStringLiteral("InfoGeneral"),
            {{QStringLiteral("tipo"), QStringLiteral("DESPATCH_ADVICE")},
             {QStringLiteral("funcion"), QStringLiteral("ORIGINAL")},
             {QStringLiteral("moneda"), QStringLiteral("EUR")}});
    w.Elemento(QStringLiteral("NumeroAlbaran"), TxtA(A, "NumeroAlbaran"));
    w.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(A, "Fecha")));
    w.Abrir(QStringLiteral("NumerosPedidos"));
    const QString suPedido = TxtA(A, "SuPedido");
    // A note without customer reference sends the word "Ninguno" in place of an empty element.
    w.Elemento(QStringLiteral("NumeroTramitador"),
               suPedido.isEmpty() ? QStringLiteral("Ninguno") : suPedido);
    w.Cerrar();
    EscribirEntidades(w, propia, EntidadDeFila(A, QString(), QStringLiteral("CIF")), propia);
    EscribirMovimiento(w, A, propia);
    EscribirImportesAlbaran(w, A, totales);
    if (!forma.isEmpty()) {
        w.Abrir(QStringLiteral("Pago"));
        w.Elemento(QStringLiteral("Forma"), forma);
        w.Cerrar();
    }
    w.Cerrar();
    w.Abrir(QStringLiteral("ListLineas"));
    // A pair with no alternative code yields an empty buyer code.
    for (int i = 0; i < lineas.size(); ++i)
        EscribirLineaAlbaran(w, lineas.at(i), alternativos.value(pares.at(i)));
    w.Cerrar();
    w.Cerrar();
    return Guardar(w, QStringLiteral("Alb"), NumeroAlbaran);
}

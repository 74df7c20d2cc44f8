// The sales invoice as the Zove Net document "Factura": its header, its due dates and its lines
// (the delivery-note lines that carry its number), each read in one statement.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{
// The amounts are the ones stored with the invoice, so the sales engine is not asked to
// recalculate anything. The customer comes twice: the invoice's own columns without prefix, and
// the CLIENTE row under the prefix "Cliente". The columns ending in 1, 2 and 3 are read through
// names built at run time, so a search for the full name won't find their use.
const char kCabeceraFactura[] =
    "SELECT F.NumeroFactura, F.Fecha, F.CIF, F.Nombre, F.Direccion, F.CodigoPostal, F.Pais, "
    "F.Poblacion, "
    "F.Provincia, F.DtoComercial, F.DtoEspecial, F.DtoPPago, F.RgoFinanciacion, "
    "F.ImporteDtoComercial, "
    "F.ImporteDtoEspecial, F.ImporteDtoPPago, F.ImporteRgoFinanciacion, F.ImporteBruto, "
    "F.BaseImponible1, "
    "F.BaseImponible2, F.BaseImponible3, F.PorcentajeIVA1, F.PorcentajeIVA2, F.PorcentajeIVA3, "
    "F.ImporteIVA1, "
    "F.ImporteIVA2, F.ImporteIVA3, F.PorcentajeRgo1, F.PorcentajeRgo2, F.PorcentajeRgo3, "
    "F.ImporteRgo1, "
    "F.ImporteRgo2, F.ImporteRgo3, F.TotalFactura, F.ImportePortes, F.EmpresaContable, "
    "P.SituacionEfectoPago, C.Nombre AS ClienteNombre, C.Direccion AS ClienteDireccion, "
    "C.CodigoPostal AS ClienteCodigoPostal, C.Pais AS ClientePais, C.Poblacion AS "
    "ClientePoblacion, "
    "C.Provincia AS ClienteProvincia, C.CIF AS ClienteCIF "
    "FROM FACTURA F LEFT OUTER JOIN FPAGO P ON F.CodigoFPago = P.Codigo "
    "LEFT OUTER JOIN CLIENTE C ON F.CodigoCliente = C.Codigo WHERE F.NumeroFactura = ?";

// The lines with what each links: its delivery note (date, customer) and its customer order.
const char kLineasFactura[] =
    "SELECT L.NumeroAlbaran, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.Precio, L.Importe, "
    "L.Dto1, L.Dto2, "
    "L.Dto3, L.NumeroRegistro, L.PorcentajeIVA, L.PorcentajeRgo, A.CodigoEAN, B.Fecha AS "
    "FechaAlbaran, "
    "B.CodigoCliente AS ClienteAlbaran, P.SuPedido, P.Fecha AS FechaPedido "
    "FROM LALBARAN L LEFT OUTER JOIN ARTICULO A ON L.CodigoArticulo = A.Codigo "
    "INNER JOIN ALBARAN B ON L.NumeroAlbaran = B.NumeroAlbaran "
    "LEFT OUTER JOIN PEDIDO P ON L.NumeroRegistro <> 0 AND P.NumeroRegistro = L.NumeroRegistro "
    "WHERE L.NumeroFactura = ? ORDER BY L.NumeroAlbaran, L.Linea";

// Null reads as 0, so unused tax groups and absent percentages drop out of sums and tests.
double Num(const QVariantMap& Fila, const QString& Nombre)
{
    return Campo(Fila, Nombre).toDouble();
}

// Null reads as an empty string.
QString Txt(const QVariantMap& Fila, const QString& Nombre)
{
    return Campo(Fila, Nombre).toString();
}

// DestinoFactura uses the name and address stored on the invoice, Comprador those in the
// customer's record, so the two may differ. Our own company fills both Tramitador and Vendedor,
// but only Tramitador carries its tax number as a separate element and the registry details.
void EscribirEntidadesFactura(TEscritorZoveNetXML& W, const QVariantMap& F,
                              const QVariantMap& Propios)
{
    const TDatosEntidad propia = EntidadPropia(Propios);
    W.Abrir(QStringLiteral("Entidades"));
    W.Abrir(QStringLiteral("Tramitador"));
    EscribirEntidad(W, propia);
    W.Elemento(QStringLiteral("IdentifacionFiscal"), propia.Cif);
    W.Elemento(QStringLiteral("DatosRegistroMercantil"),
               Txt(Propios, QStringLiteral("DatosRegistroMercantil")));
    W.Cerrar();
    W.Abrir(QStringLiteral("DestinoFactura"));
    EscribirEntidad(W, EntidadDeFila(F, QString(), QStringLiteral("CIF")));
    W.Elemento(QStringLiteral("IdentifacionFiscal"), Txt(F, QStringLiteral("CIF")));
    W.Cerrar();
    W.Abrir(QStringLiteral("Comprador"));
    EscribirEntidad(W, EntidadDeFila(F, QStringLiteral("Cliente"), QStringLiteral("ClienteCIF")));
    W.Cerrar();
    W.Abrir(QStringLiteral("Vendedor"));
    EscribirEntidad(W, propia);
    W.Cerrar();
    W.Cerrar();
}

// Takes a column name without its digit and adds the three groups: "BaseImponible" with 100, 50
// and null gives 150.
double Suma(const QVariantMap& F, const QString& Columna)
{
    return Num(F, Columna + QLatin1Char('1')) + Num(F, Columna + QLatin1Char('2')) +
           Num(F, Columna + QLatin1Char('3'));
}

// Works from the invoice row alone. The gross amount is the base quoted for the discounts, and the
// sum of the three taxable bases the one for the financing surcharge.
void EscribirCabeceraImportes(TEscritorZoveNetXML& W, const QVariantMap& F)
{
    const double bruto = Num(F, QStringLiteral("ImporteBruto"));
    const double bases = Suma(F, QStringLiteral("BaseImponible"));
    // Carriage is the last entry and has neither base nor percentage, only its amount, hence the
    // two zeros.
    EscribirDescuentosCabecera(
        W, {{true, "TD", "1", bruto, Num(F, "DtoComercial"), Num(F, "ImporteDtoComercial")},
            {true, "TD", "1", bruto, Num(F, "DtoEspecial"), Num(F, "ImporteDtoEspecial")},
            {true, "EAB", "1", bruto, Num(F, "DtoPPago"), Num(F, "ImporteDtoPPago")},
            {false, "FI", "2", bases, Num(F, "RgoFinanciacion"), Num(F, "ImporteRgoFinanciacion")},
            {false, "FC", "2", 0, 0, Num(F, "ImportePortes"), false}});
    W.Abrir(QStringLiteral("ListImpuestos"));
    // The suffix is kept as text because it is appended to the column names: "2" reads
    // BaseImponible2, PorcentajeIVA2 and ImporteIVA2. A group with a zero base is skipped whatever
    // its other columns hold.
    for (const QString i : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        const double base = Num(F, "BaseImponible" + i);
        if (base == 0)
            continue;
        // Unlike the other documents, a base with no VAT still has its VAT entry.
        EscribirImpuestoCabecera(W, "VAT", base, Num(F, "PorcentajeIVA" + i),
                                 Num(F, "ImporteIVA" + i));
        // The RE entry, unlike the VAT one, does depend on its amount.
        if (Num(F, "ImporteRgo" + i) != 0)
            EscribirImpuestoCabecera(W, "RE", base, Num(F, "PorcentajeRgo" + i),
                                     Num(F, "ImporteRgo" + i));
    }
    W.Cerrar();
    W.Abrir(QStringLiteral("Totales"));
    EscribirImporte(W, QStringLiteral("ImporteNeto"), bruto);
    EscribirImporte(W, QStringLiteral("BaseImponible"), bases);
    // Adds six columns, three of VAT and three of RE: 21 of VAT and 5.20 of RE give 26.20.
    EscribirImporte(W, QStringLiteral("ImporteImpuestos"),
                    Suma(F, QStringLiteral("ImporteIVA")) + Suma(F, QStringLiteral("ImporteRgo")));
    // The stored total is sent as it is and not derived from the base and the taxes above.
    EscribirImporte(W, QStringLiteral("ImportePagar"), Num(F, QStringLiteral("TotalFactura")));
    W.Cerrar();
}

// Without a payment form nothing is written, not even the due dates.
void EscribirPago(TEscritorZoveNetXML& W, const QString& Forma,
                  const QList<QVariantMap>& Vencimientos)
{
    if (Forma.isEmpty())
        return;
    W.Abrir(QStringLiteral("Pago"));
    W.Elemento(QStringLiteral("Forma"), Forma);
    // An invoice without due dates still states its payment form, but has no empty list.
    if (!Vencimientos.isEmpty()) {
        W.Abrir(QStringLiteral("ListVencimientos"));
        for (const QVariantMap& v : Vencimientos) {
            W.Abrir(QStringLiteral("Vencimiento"),
                    {{QStringLiteral("numeroVencimiento"), Txt(v, "NumeroOrden")}});
            EscribirImporte(W, QStringLiteral("Importe"), Num(v, QStringLiteral("Importe")));
            W.Elemento(QStringLiteral("Fecha"),
                       FechaZoveNet(Campo(v, QStringLiteral("FechaVencimiento"))));
            W.Cerrar();
        }
        W.Cerrar();
    }
    W.Cerrar();
}

// Numero is the position within the invoice. The lines may come from several delivery notes, whose
// own line numbers can repeat, so those would not identify a line here.
void EscribirLineaFactura(TEscritorZoveNetXML& W, int Numero, const QVariantMap& L,
                          const QString& CodigoComprador)
{
    W.Abrir(QStringLiteral("Linea"), {{QStringLiteral("numeroLinea"), QString::number(Numero)},
                                      {QStringLiteral("tipo"), QStringLiteral("NORMAL")}});
    EscribirArticulos(W, Txt(L, "CodigoArticulo"), "CODIGO_VENDEDOR", Txt(L, "CodigoEAN"),
                      CodigoComprador, "CODIGO_COMPRADOR");
    W.Abrir(QStringLiteral("Nombre"));
    W.Elemento(QStringLiteral("Texto"), Txt(L, "Descripcion"), {{"language", "es-es"}});
    W.Cerrar();
    W.Numero(QStringLiteral("Cantidad"), Num(L, "Cantidad"));
    // The price is per unit, with 1 as the base quantity; the delivery note document sends price ×
    // quantity instead.
    W.Abrir(QStringLiteral("PrecioBruto"));
    EscribirImporte(W, QStringLiteral("Importe"), Num(L, "Precio"));
    W.Numero(QStringLiteral("UnidadBasePrecio"), 1);
    W.Cerrar();
    EscribirDescuentosLinea(W, Num(L, "Dto1"), Num(L, "Dto2"), Num(L, "Dto3"));
    EscribirImpuestosLinea(W, Num(L, "PorcentajeIVA"), Num(L, "PorcentajeRgo"));
    EscribirImporte(W, QStringLiteral("PrecioNetoTotal"), Num(L, "Importe"));
    // Opened without a condition because the line's delivery note is always linked; the query's
    // inner join to ALBARAN guarantees there is one. The customer order, when the line has one,
    // goes first.
    W.Abrir(QStringLiteral("ListDocumentosVinculados"));
    if (Campo(L, "NumeroRegistro").toInt() != 0) {
        W.Abrir(QStringLiteral("DocumentoVinculado"), {{"tipo", "PEDIDO"}});
        // Register number and customer reference are joined by a semicolon, the same form as in
        // the delivery note document.
        W.Elemento(QStringLiteral("Identicador"),
                   Txt(L, "NumeroRegistro") + QLatin1Char(';') + Txt(L, "SuPedido"));
        W.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(L, "FechaPedido")));
        W.Cerrar();
    }
    W.Abrir(QStringLiteral("DocumentoVinculado"), {{"tipo", "ALBARAN"}});
    W.Elemento(QStringLiteral("Identicador"), Txt(L, "NumeroAlbaran"));
    W.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(L, "FechaAlbaran")));
    W.Cerrar();
    W.Cerrar();
    W.Cerrar();
}
} // namespace

// Reads the header, our own data, the due dates and the lines, and only then starts the document.
// A failed read or a missing CIF returns an empty string before anything is saved.
QString TIntercambioOdette::GenerarFacturaZoveNet(int NumeroFactura)
{
    QVariantMap F;
    if (!FilaCabecera(QString::fromLatin1(kCabeceraFactura), NumeroFactura, F))
        return {};
    // Empty when there is no form to send; EscribirPago then writes nothing.
    const QString forma = FormaPagoZoveNet(Txt(F, "SituacionEfectoPago"), false);
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return {};
    if (Txt(F, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("El cliente no tiene el CIF definido"));
        return {};
    }

    // The due dates of the invoice's exercise in its accounting company, in their order.
    QList<QVariantMap> vencimientos;
    // The table name depends on the accounting company and can't be a bound parameter, so it is
    // joined into the text, with its prefix obtained from an integer. The date and the invoice
    // number are bound. The exercise is worked out by the database function from the invoice date,
    // and it is needed beside the number to pick the right entries.
    if (!Filas(QStringLiteral("SELECT NumeroOrden, Importe, FechaVencimiento FROM ") +
                   TMDFacturacion::PrefijoEmpresaContable(Campo(F, "EmpresaContable").toInt()) +
                   QStringLiteral("COBRO") +
                   QStringLiteral(
                       " WHERE Ejercicio = dbo.fnTelvan_GetEjercicio(?) AND NumeroEfecto = ? "
                       "ORDER BY NumeroOrden"),
               {Campo(F, "Fecha"), NumeroFactura}, vencimientos))
        return {};
    QList<QVariantMap> lineas;
    if (!Filas(QString::fromLatin1(kLineasFactura), {NumeroFactura}, lineas))
        return {};
    QList<QPair<int, QString>> pares;
    // The customer is taken from each line's delivery note, not from the invoice, so every line
    // looks up the buyer code of the customer its goods were delivered to.
    for (const QVariantMap& l : lineas)
        pares << qMakePair(Campo(l, "ClienteAlbaran").toInt(), Txt(l, "CodigoArticulo"));
    const auto alternativos = CodigosAlternativosCliente(pares);

    TEscritorZoveNetXML w;
    w.Abrir(QStringLiteral("Factura"));
    // The sign of the total decides the type: -50 gives CREDIT_NOTE, while 0 and above give
    // COMMERCIAL. The amounts keep the sign they have in the database.
    w.Abrir(QStringLiteral("InfoGeneral"),
            {{QStringLiteral("tipo"), Num(F, "TotalFactura") < 0 ? QStringLiteral("CREDIT_NOTE")
                                                                 : QStringLiteral("COMMERCIAL")},
             {QStringLiteral("funcion"), QStringLiteral("ORIGINAL")},
             {QStringLiteral("moneda"), QStringLiteral("EUR")}});
    w.Elemento(QStringLiteral("NumeroFactura"), Txt(F, "NumeroFactura"));
    w.Elemento(QStringLiteral("Fecha"), FechaZoveNet(Campo(F, "Fecha")));
    EscribirEntidadesFactura(w, F, propios);
    EscribirCabeceraImportes(w, F);
    EscribirPago(w, forma, vencimientos);
    // Ends InfoGeneral, so the lines become its sibling inside Factura.
    w.Cerrar();
    w.Abrir(QStringLiteral("ListLineas"));
    int numero = 0;
    // Incremented before use, so numbering starts at 1; the index i must stay common to lineas and
    // pares.
    for (int i = 0; i < lineas.size(); ++i)
        EscribirLineaFactura(w, ++numero, lineas.at(i), alternativos.value(pares.at(i)));
    w.Cerrar();
    w.Cerrar();
    return Guardar(w, QStringLiteral("Fac"), NumeroFactura);
}

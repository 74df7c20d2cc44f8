// The invoice body of the Facturae document: taxes, totals, lines, payment details, legal
// literals and additional data, each amount taken from the invoice as stored.
#include "FacturaeContexto.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/ReglasZoveNetXML.h"
#include "stock/TMDAlmacen.h"
#include "tax/services/TMDTicketBAI.h"

namespace
{
// Lists the delivery-note lines of one invoice, ordered by note and line. EscribirLinea reads its
// columns by name, so any column added or renamed here needs the same name in the works query
// below, which uses aliases and constants to fill in what its tables do not give.
const char kLineasAlbaranFacturae[] =
    "SELECT L.NumeroAlbaran, L.Linea, L.Descripcion, L.DescripcionAmpliada, L.Cantidad, L.Precio, L.Importe, "
    "L.Dto1, L.Dto2, L.Dto3, L.NumeroRegistro, L.PorcentajeIVA, AL.Fecha, AL.CodigoMoneda, AL.SuPedido "
    "FROM LALBARAN L INNER JOIN ALBARAN AL ON L.NumeroAlbaran = AL.NumeroAlbaran "
    "WHERE L.NumeroFactura = ? ORDER BY L.NumeroAlbaran, L.Linea";

// A works invoice's lines: the works invoice keeps no date, its sales invoice's is the lines'.
const char kLineasObraFacturae[] =
    "SELECT L.NumeroFactura AS NumeroAlbaran, L.Linea, L.Descripcion, L.DescripcionAmpliada, L.Cantidad, "
    "L.Precio, L.Importe, L.Dto1, 0 AS Dto2, 0 AS Dto3, L.CodigoObra AS NumeroRegistro, L.PorcentajeIVA, "
    "F.Fecha, AL.CodigoMoneda, '' AS SuPedido "
    "FROM LFACTROB L INNER JOIN FACTROB AL ON L.NumeroFactura = AL.NumeroFactura "
    "LEFT JOIN FACTURA F ON F.NumeroFactura = L.NumeroFactura "
    "WHERE L.NumeroFactura = ? ORDER BY L.NumeroFactura, L.Linea";

// The payment means whose account is the buyer's, to be debited (direct debit, bills and
// promissory notes); every other means is paid into the seller's.
bool CuentaACargoFacturae(const QString& Medio)
{
    // The codes are compared as exact text, so the leading zero counts: "02" is found and "2" is
    // not. The code tested is the two-character one that MedioPagoFacturae cuts out of the payment
    // terms.
    static const QStringList cargo = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("05"),
                                      QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10")};
    return cargo.contains(Medio);
}

// The amount goes into a TotalAmount child, not directly into the named element, and has two
// decimals whatever the invoice's currency.
void ImporteFacturae(TEscritorZoveNetXML& W, const QString& Nombre, double Valor)
{
    W.Abrir(Nombre);
    W.Elemento(QStringLiteral("TotalAmount"), TGeneradorFacturae::FormatoDecimalFacturae(2, Valor));
    W.Cerrar();
}

// Serves both the invoice's general discounts and the line discounts. The rate is written with
// four decimals and the amount with six, so the amount should come already rounded if it is to
// match the currency.
void DescuentoFacturae(TEscritorZoveNetXML& W, const QString& Motivo, double Porcentaje, double Valor)
{
    W.Abrir(QStringLiteral("Discount"));
    W.Elemento(QStringLiteral("DiscountReason"), Motivo);
    W.Elemento(QStringLiteral("DiscountRate"), TGeneradorFacturae::FormatoDecimalFacturae(4, Porcentaje));
    W.Elemento(QStringLiteral("DiscountAmount"), TGeneradorFacturae::FormatoDecimalFacturae(6, Valor));
    W.Cerrar();
}

// The line references the customer's instructions ask for, in the order the lines carry them;
// "S/Pedido" stands for the customer's order reference and "N/Pedido" for our own order.
QList<QPair<QString, QString>> ReferenciasFacturae(const QString& Instrucciones, const QVariantMap& L)
{
    const auto valor = [&](const char* clave) {
        return ValorClave(QString::fromLatin1(clave), Instrucciones);
    };
    // The two placeholders are matched exactly, including upper and lower case. Any other text is
    // taken as a literal reference and is returned unchanged.
    const auto sustituir = [&](const QString& v) {
        if (v == QLatin1String("S/Pedido"))
            return TxtF(L, "SuPedido");
        if (v == QLatin1String("N/Pedido"))
            return TxtF(L, "NumeroRegistro");
        return v;
    };
    // Each pair holds the XML element and the key in the customer's instructions that supplies it.
    // The order of the pairs is the order in which EscribirLinea writes the elements, with
    // FileReference after them.
    static const char* const claves[][2] = {
        {"IssuerContractReference", "FacturaEIssuerContractReference"},
        {"IssuerTransactionReference", "FacturaEIssuerTransactionReference"},
        {"ReceiverContractReference", "FacturaEReceiverContractReference"},
        {"ReceiverTransactionReference", "FacturaEReceiverTransactionReference"}};
    QList<QPair<QString, QString>> r;
    // Becomes false as soon as one of the four keys has no value. The test looks at the
    // instruction and not at its replacement, so "S/Pedido" counts as given even when the line has
    // no customer order.
    bool todas = true;
    for (const auto& c : claves) {
        const QString v = valor(c[1]);
        todas = todas && !v.isEmpty();
        r << qMakePair(QString::fromLatin1(c[0]), sustituir(v));
    }
    // A fixed file reference needs the other four keys too; otherwise it is the customer's order.
    const QString archivo = valor("FacturaEFileReference");
    // The customer's order is the default. A placeholder replaces it without needing the other
    // keys: "N/Pedido" on its own gives our order number, while a literal such as "ABC" with one
    // of the four keys empty still gives SuPedido.
    QString referencia = TxtF(L, "SuPedido");
    if (archivo == QLatin1String("S/Pedido") || archivo == QLatin1String("N/Pedido"))
        referencia = sustituir(archivo);
    else if (todas && !archivo.isEmpty())
        referencia = archivo;
    // The list ends up with five pairs, and some may have an empty reference. The caller has to
    // drop those before writing.
    r << qMakePair(QStringLiteral("FileReference"), referencia);
    return r;
}
} // namespace

// Writes one Tax element per VAT band in use, straight from the stored amounts and without
// recalculating them, so the figures agree with the sums that EscribirTotales makes from the same
// columns.
void TGeneradorFacturae::EscribirImpuestos(TEscritorZoveNetXML& W, const TContexto& c)
{
    W.Abrir(QStringLiteral("TaxesOutputs"));
    for (const QChar banda : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3')}) {
        // Joins the column name and the band digit, so col("BaseImponible") in the second band
        // reads BaseImponible2. A null column counts as 0.
        const auto col = [&](const char* nombre) { return Campo(c.F, QString::fromLatin1(nombre) + banda).toDouble(); };
        // A zero base marks an unused band. A negative base is still written, since the test is
        // for zero and not for a positive amount.
        if (col("BaseImponible") == 0)
            continue;
        W.Abrir(QStringLiteral("Tax"));
        // The type depends on the tax amount here and not on the rate, while EscribirLinea decides
        // by the line's rate.
        W.Elemento(QStringLiteral("TaxTypeCode"), col("ImporteIVA") != 0 ? QStringLiteral("01") : QStringLiteral("07"));
        W.Elemento(QStringLiteral("TaxRate"), FormatoDecimalFacturae(2, col("PorcentajeIVA")));
        ImporteFacturae(W, QStringLiteral("TaxableBase"), col("BaseImponible"));
        ImporteFacturae(W, QStringLiteral("TaxAmount"), col("ImporteIVA"));
        // The surcharge's rate and amount go together or not at all, and an amount of zero leaves
        // both out.
        if (col("ImporteRgo") != 0) {
            W.Elemento(QStringLiteral("EquivalenceSurcharge"), FormatoDecimalFacturae(2, col("PorcentajeRgo")));
            ImporteFacturae(W, QStringLiteral("EquivalenceSurchargeAmount"), col("ImporteRgo"));
        }
        W.Cerrar();
    }
    W.Cerrar();
}

// The Facturae schema fixes the order of these elements. That is why the discount and surcharge
// totals come after both detailed lists and not next to their own, and why moving a block would
// make the document invalid.
void TGeneradorFacturae::EscribirTotales(TEscritorZoveNetXML& W, const TContexto& c)
{
    const QVariantMap& f = c.F;
    const auto dos = [](double v) { return FormatoDecimalFacturae(2, v); };
    struct TDto {
        const char *Motivo, *Porcentaje, *ColumnaImporte;
    };
    static const TDto dtos[] = {{"Descuento Comercial", "DtoComercial", "ImporteDtoComercial"},
                                {"Descuento Especial", "DtoEspecial", "ImporteDtoEspecial"},
                                {"Descuento Pronto Pago", "DtoPPago", "ImporteDtoPPago"}};
    static const char* const cargos[][2] = {{"Portes", "ImportePortes"},
                                            {"Embalajes", "ImporteEmbalaje"},
                                            {"Seguros", "Seguros"},
                                            {"Fletes", "Fletes"}};
    // The financing surcharge starts the sum because it is not in the cargos table: it has a rate
    // column of its own and is written separately below.
    double totalDtos = 0, totalCargos = NumF(f, "ImporteRgoFinanciacion");
    for (const TDto& d : dtos)
        totalDtos += NumF(f, d.ColumnaImporte);
    for (const auto& k : cargos)
        totalCargos += NumF(f, k[1]);
    // The amounts are tested one by one and not through their sum. Discounts of 10 and -10 add up
    // to 0, yet both must be listed, and the total is then written as zero.
    const bool hayDtos = NumF(f, "ImporteDtoComercial") != 0 || NumF(f, "ImporteDtoEspecial") != 0 ||
                         NumF(f, "ImporteDtoPPago") != 0;
    bool hayCargos = NumF(f, "ImporteRgoFinanciacion") != 0;
    for (const auto& k : cargos)
        hayCargos = hayCargos || NumF(f, k[1]) != 0;

    W.Abrir(QStringLiteral("InvoiceTotals"));
    W.Elemento(QStringLiteral("TotalGrossAmount"), dos(NumF(f, "ImporteBruto")));
    if (hayDtos) {
        W.Abrir(QStringLiteral("GeneralDiscounts"));
        for (const TDto& d : dtos)
            if (NumF(f, d.ColumnaImporte) != 0)
                DescuentoFacturae(W, QString::fromUtf8(d.Motivo), NumF(f, d.Porcentaje), NumF(f, d.ColumnaImporte));
        W.Cerrar();
    }
    if (hayCargos) {
        W.Abrir(QStringLiteral("GeneralSurcharges"));
        // This is the one charge written with a rate. The others are plain amounts, so their loop
        // below writes no ChargeRate.
        if (NumF(f, "ImporteRgoFinanciacion") != 0) {
            W.Abrir(QStringLiteral("Charge"));
            W.Elemento(QStringLiteral("ChargeReason"), QStringLiteral("Recargo Financiero"));
            W.Elemento(QStringLiteral("ChargeRate"), dos(NumF(f, "RgoFinanciacion")));
            W.Elemento(QStringLiteral("ChargeAmount"), dos(NumF(f, "ImporteRgoFinanciacion")));
            W.Cerrar();
        }
        for (const auto& k : cargos) {
            if (NumF(f, k[1]) == 0)
                continue;
            W.Abrir(QStringLiteral("Charge"));
            W.Elemento(QStringLiteral("ChargeReason"), QString::fromLatin1(k[0]));
            W.Elemento(QStringLiteral("ChargeAmount"), dos(NumF(f, k[1])));
            W.Cerrar();
        }
        W.Cerrar();
    }
    if (hayDtos)
        W.Elemento(QStringLiteral("TotalGeneralDiscounts"), dos(totalDtos));
    if (hayCargos)
        W.Elemento(QStringLiteral("TotalGeneralSurcharges"), dos(totalCargos));
    W.Elemento(QStringLiteral("TotalGrossAmountBeforeTaxes"), dos(SumaF(f, "BaseImponible")));
    // VAT and equivalence surcharge are added together: one band with 21.00 of VAT and 5.20 of
    // surcharge gives 26.20.
    W.Elemento(QStringLiteral("TotalTaxOutputs"), dos(SumaF(f, "ImporteIVA") + SumaF(f, "ImporteRgo")));
    W.Elemento(QStringLiteral("TotalTaxesWithheld"), QStringLiteral("0.00"));
    const double total = NumF(f, "TotalFactura"), anticipo = NumF(f, "ImporteAnticipo");
    W.Elemento(QStringLiteral("InvoiceTotal"), dos(total));
    // The advance is kept as a single amount on the invoice, so it is written as one payment that
    // carries the invoice's own date.
    if (anticipo != 0) {
        W.Abrir(QStringLiteral("PaymentsOnAccount"));
        W.Abrir(QStringLiteral("PaymentOnAccount"));
        W.Elemento(QStringLiteral("PaymentOnAccountDate"), FechaFacturae(Campo(f, "Fecha")));
        W.Elemento(QStringLiteral("PaymentOnAccountAmount"), dos(anticipo));
        W.Cerrar();
        W.Cerrar();
    }
    W.Elemento(QStringLiteral("TotalOutstandingAmount"), dos(total - anticipo));
    if (anticipo != 0)
        W.Elemento(QStringLiteral("TotalPaymentsOnAccount"), dos(anticipo));
    // The income-tax retention comes off here and in no other total. With a total of 1210, an
    // advance of 200 and a retention of 150, the outstanding amount is 1010 and the executable
    // amount 860.
    W.Elemento(QStringLiteral("TotalExecutableAmount"), dos(total - anticipo - NumF(f, "ImporteRetencionIRPF")));
    W.Cerrar();
}

// Returns false when a query fails, and does so before Items is opened, so a failure leaves no
// half-written element behind. The lines are loaded in full before the first one is written.
bool TGeneradorFacturae::EscribirLineas(TEscritorZoveNetXML& W, const TContexto& c)
{
    QList<QVariantMap> lineas;
    if (!Rows(QString::fromLatin1(kLineasAlbaranFacturae), {c.Numero}, lineas))
        return false;
    // The works lines are looked up when the invoice has no delivery-note lines, so the two kinds
    // are never mixed. If both queries come back empty, Items is written without lines and the
    // result is still true.
    if (lineas.isEmpty() && !Rows(QString::fromLatin1(kLineasObraFacturae), {c.Numero}, lineas))
        return false;
    W.Abrir(QStringLiteral("Items"));
    for (const QVariantMap& l : lineas)
        EscribirLinea(W, c, l);
    W.Cerrar();
    return true;
}

// Writes one line from either query. Price, quantity and amount come from the stored line, while
// the cost before discounts and the tax amount are worked out here.
void TGeneradorFacturae::EscribirLinea(TEscritorZoveNetXML& W, const TContexto& c, const QVariantMap& L)
{
    const int moneda = Campo(L, "CodigoMoneda").toInt();
    // The decimals follow the currency of the line's own note. The invoice's decimals are the
    // fallback for when there is no data module to ask.
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : c.Decimales;
    // The generated eco-tax lines carry their amount only as a taxable base.
    const bool ecotasa = Campo(L, "Linea").toInt() >= 9000;
    const double cantidad = NumF(L, "Cantidad"), precio = NumF(L, "Precio"), importe = NumF(L, "Importe");
    const double iva = NumF(L, "PorcentajeIVA");
    W.Abrir(QStringLiteral("InvoiceLine"));
    // Empty references are left out, and the rest are cut to 20 characters.
    for (const auto& r : ReferenciasFacturae(TxtF(c.F, "Instrucciones"), L))
        if (!r.second.isEmpty())
            W.Elemento(r.first, r.second.left(20));
    W.Abrir(QStringLiteral("DeliveryNotesReferences"));
    W.Abrir(QStringLiteral("DeliveryNote"));
    W.Elemento(QStringLiteral("DeliveryNoteNumber"), TxtF(L, "NumeroAlbaran"));
    W.Cerrar();
    W.Cerrar();
    // A line without a description gets a single space, so the element has content. The extended
    // text is joined just to a description that has text, and the joined result is cut to 2500
    // characters.
    QString descripcion = TxtF(L, "Descripcion");
    if (descripcion.isEmpty())
        descripcion = QStringLiteral(" ");
    else if (c.Ampliadas)
        descripcion = (descripcion + QLatin1Char(' ') + TxtF(L, "DescripcionAmpliada")).left(2500);
    W.Elemento(QStringLiteral("ItemDescription"), descripcion);
    W.Elemento(QStringLiteral("Quantity"), FormatoDecimalFacturae(2, cantidad));
    W.Elemento(QStringLiteral("UnitOfMeasure"), QStringLiteral("01"));
    W.Elemento(QStringLiteral("UnitPriceWithoutTax"), FormatoDecimalFacturae(6, precio));
    // The cost is calculated from quantity and price without the line's discounts. Those are
    // listed next and lead down to GrossAmount: 100 of cost less 14.50 of discounts gives 85.50.
    W.Elemento(QStringLiteral("TotalCost"),
               ecotasa ? QStringLiteral("0")
                       : FormatoDecimalFacturae(6, Almacen().CalculaImporteLinea(cantidad, precio, 0, 0, 0, moneda).ADouble()));
    EscribirDescuentosLinea(W, L, decimales);
    W.Elemento(QStringLiteral("GrossAmount"), ecotasa ? QStringLiteral("0") : FormatoDecimalFacturae(6, importe));
    W.Abrir(QStringLiteral("TaxesOutputs"));
    W.Abrir(QStringLiteral("Tax"));
    W.Elemento(QStringLiteral("TaxTypeCode"), iva == 0 ? QStringLiteral("07") : QStringLiteral("01"));
    W.Elemento(QStringLiteral("TaxRate"), FormatoDecimalFacturae(2, iva));
    // The base is the stored amount on eco-tax lines too, although their cost and gross amount are
    // written as 0.
    ImporteFacturae(W, QStringLiteral("TaxableBase"), importe);
    // The tax is calculated per line and then written with two decimals, so 85.50 at 21% is 17.955
    // before formatting. The sum over the lines can therefore differ by cents from the invoice's
    // tax, which is taken as stored.
    ImporteFacturae(W, QStringLiteral("TaxAmount"), importe * iva / 100);
    W.Cerrar();
    W.Cerrar();
    W.Elemento(QStringLiteral("TransactionDate"), FechaFacturae(Campo(L, "Fecha")));
    W.Cerrar();
}

void TGeneradorFacturae::EscribirDescuentosLinea(TEscritorZoveNetXML& W, const QVariantMap& L, int Decimales)
{
    const double dto1 = NumF(L, "Dto1"), dto2 = NumF(L, "Dto2"), dto3 = NumF(L, "Dto3");
    W.Abrir(QStringLiteral("DiscountsAndRebates"));
    // A line without percentages gets one discount of zero. As the other branch writes each
    // non-zero percentage, DiscountsAndRebates is never left empty.
    if (dto1 == 0 && dto2 == 0 && dto3 == 0) {
        DescuentoFacturae(W, QStringLiteral("Descuento"), 0, 0);
    } else {
        // Each rounded to the line's currency, the first taking the rest so the three add up to
        // the line's whole discount.
        const double bruto = NumF(L, "Cantidad") * NumF(L, "Precio");
        // The whole discount is what separates quantity by price from the stored amount, so it
        // already contains the effect of applying the discounts one after another.
        const double total = Redondear(Decimales, bruto - NumF(L, "Importe"));
        const double importe2 = Redondear(Decimales, dto2 * bruto / 100);
        const double importe3 = Redondear(Decimales, dto3 * bruto / 100);
        // With 10 units at 10, discounts of 10% and 5% and a stored amount of 85.50, the whole
        // discount is 14.50. The second takes 5.00 and the first the remaining 9.50, even though
        // it is written with its rate of 10%.
        const double importes[] = {Redondear(Decimales, total - importe2 - importe3), importe2, importe3};
        const double porcentajes[] = {dto1, dto2, dto3};
        for (int i = 0; i < 3; ++i)
            if (porcentajes[i] != 0)
                DescuentoFacturae(W, QStringLiteral("Descuento Artículo"), porcentajes[i], importes[i]);
    }
    W.Cerrar();
}

void TGeneradorFacturae::EscribirPagos(TEscritorZoveNetXML& W, const TContexto& c)
{
    // The bills of the invoice's exercise only: another year's invoice of the same number has
    // bills of its own.
    const QString prefijo = TMDFacturacion::PrefijoEmpresaContable(Campo(c.F, "EmpresaContable").toInt());
    const int ejercicio = Facturacion().GetEjercicio(Campo(c.F, "Fecha").toDateTime());
    QList<QVariantMap> cobros;
    // A failed query and an invoice without bills both leave here, before PaymentDetails is
    // opened. The bank is a left join, so a bill whose bank is not found still appears, with an
    // empty IBANBanco.
    if (!Rows(QStringLiteral("SELECT C.NumeroOrden, C.Importe, C.FechaVencimiento, C.CodigoIBAN, "
                             "B.CodigoIBAN AS IBANBanco FROM ") +
                  prefijo + QStringLiteral("COBRO C LEFT JOIN ") + prefijo +
                  QStringLiteral("BANCO B ON B.Codigo = C.CodigoBanco WHERE C.Ejercicio = ? AND C.NumeroEfecto = ? "
                                 "ORDER BY C.NumeroOrden"),
              {ejercicio, c.Numero}, cobros) ||
        cobros.isEmpty())
        return;
    const QString medio = MedioPagoFacturae(c.F);
    // Decides which account is written for all the bills: the IBAN of the bill's bank when the
    // value is "I", and otherwise the IBAN kept on the bill itself.
    const bool delBanco = TxtF(c.F, "DomiciliacionFactura") == QLatin1String("I");
    W.Abrir(QStringLiteral("PaymentDetails"));
    for (const QVariantMap& b : cobros) {
        const QString iban = TxtF(b, delBanco ? "IBANBanco" : "CodigoIBAN").trimmed();
        W.Abrir(QStringLiteral("Installment"));
        W.Elemento(QStringLiteral("InstallmentDueDate"), FechaFacturae(Campo(b, "FechaVencimiento")));
        W.Elemento(QStringLiteral("InstallmentAmount"), FormatoDecimalFacturae(2, NumF(b, "Importe")));
        W.Elemento(QStringLiteral("PaymentMeans"), medio);
        // A missing IBAN does not stop the document. The user is warned with the due date and the
        // instalment is written without an account.
        if (iban.isEmpty()) {
            MensajeAviso(QStringLiteral("No se ha indicado el Código IBAN para el vencimiento del ") +
                         Campo(b, "FechaVencimiento").toDate().toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            W.Abrir(CuentaACargoFacturae(medio) ? QStringLiteral("AccountToBeDebited") : QStringLiteral("AccountToBeCredited"));
            W.Elemento(QStringLiteral("IBAN"), iban);
            W.Cerrar();
        }
        W.Cerrar();
    }
    W.Cerrar();
}

// The text is the invoice's TicketBAI identifier when there is one, and otherwise the invoice
// number if the user agrees. With neither, AdditionalData is left out.
void TGeneradorFacturae::EscribirDatosAdicionales(TEscritorZoveNetXML& W, const TContexto& c)
{
    QString id;
    // A function set in IdTicketBAI takes precedence, and the module is then not consulted even if
    // the function returns an empty identifier.
    if (IdTicketBAI) {
        id = IdTicketBAI(c.Numero);
    } else if (ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI")) {
        // The cast gives null when the registry returns nothing or an object of another class. The
        // identifier then stays empty and the user is asked below.
        if (auto* tbai = qobject_cast<TMDTicketBAI*>(
                TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI")))) {
            // The call also fills in a QR value, which is not used here.
            QString qr;
            tbai->SetTicketBAIValues(c.Numero, id, qr);
        }
    }
    QString texto = id;
    if (texto.isEmpty()) {
        QString respuesta;
        // Asked when no identifier was obtained. Any answer other than "SI" leaves the text empty,
        // so nothing is written.
        if (MensajeConfirmacion(QStringLiteral("¿Desea incorporar el concepto de la factura?"), QStringLiteral("NO"),
                                respuesta) == QLatin1String("SI"))
            texto = QStringLiteral("Factura ") + QString::number(c.Numero);
    }
    if (texto.isEmpty())
        return;
    W.Abrir(QStringLiteral("AdditionalData"));
    W.Elemento(QStringLiteral("InvoiceAdditionalInformation"), texto);
    W.Cerrar();
}

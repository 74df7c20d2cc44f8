/*
 * Computes the totals of purchase documents by turning them into sales documents, running the
 * sales calculation and mapping its result to purchase fields. Order and quote totals are read in
 * bulk with two statements, headers and lines, merged by document number, and can be converted to
 * the base currency or written as Name=Value text. The same calculation exists a second time as a
 * PostgreSQL function body, so a change to the steps, the field order or the rounding has to be
 * made in both. Supplier invoices have their own road with three VAT bases. The registration at
 * the end ties the C++ rules and the PostgreSQL bodies to the server function names.
 */
#include "purchasing/orders/TotalesPedidoC.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TotalesVenta.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

// Nine general fields followed by ten groups of five, 9 + 10 * 5 = 59. The position is the
// contract: Campos, EsPorcentaje and the array of the PostgreSQL body all count on this order.
const char* const kNombresTotalesPedidoC[59] = {
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion", "Subtotal",
    "BaseImponible", "Impuestos", "TotalPedido", "BaseImponibleRgoFinanciacion",
    "BaseImponible1", "PorcentajeIVA1", "ImporteIVA1", "PorcentajeRgo1", "ImporteRgo1",
    "BaseImponible2", "PorcentajeIVA2", "ImporteIVA2", "PorcentajeRgo2", "ImporteRgo2",
    "BaseImponible3", "PorcentajeIVA3", "ImporteIVA3", "PorcentajeRgo3", "ImporteRgo3",
    "BaseImponible4", "PorcentajeIVA4", "ImporteIVA4", "PorcentajeRgo4", "ImporteRgo4",
    "BaseImponible5", "PorcentajeIVA5", "ImporteIVA5", "PorcentajeRgo5", "ImporteRgo5",
    "BaseImponible6", "PorcentajeIVA6", "ImporteIVA6", "PorcentajeRgo6", "ImporteRgo6",
    "BaseImponible7", "PorcentajeIVA7", "ImporteIVA7", "PorcentajeRgo7", "ImporteRgo7",
    "BaseImponible8", "PorcentajeIVA8", "ImporteIVA8", "PorcentajeRgo8", "ImporteRgo8",
    "BaseImponible9", "PorcentajeIVA9", "ImporteIVA9", "PorcentajeRgo9", "ImporteRgo9",
    "BaseImponible10", "PorcentajeIVA10", "ImporteIVA10", "PorcentajeRgo10", "ImporteRgo10"};

QStringList NombresTotalesPedidoC()
{
    QStringList n;
    for (const char* nombre : kNombresTotalesPedidoC)
        n << QLatin1String(nombre);
    return n;
}

namespace
{
// The 59 fields of the totals in the order of their names.
QList<TImporte*> Campos(TTotalesPedidoC& t)
{
    // The pointers lead into t, so the list must not outlive it. Having the fields in one indexed
    // list lets conversion, writing and reading run as plain loops.
    QList<TImporte*> c{&t.ImporteDtoComercial, &t.ImporteDtoEspecial, &t.ImporteDtoPPago, &t.ImporteRgoFinanciacion,
                       &t.Subtotal,           &t.BaseImponible,      &t.Impuestos,       &t.TotalPedido,
                       &t.BaseImponibleRgoFinanciacion};
    // Pair n starts at index 9 + 5 * n, so the second pair's base is at 14, where the names have
    // "BaseImponible2".
    for (int n = 0; n < kParesTotalesPedidoC; ++n)
        c << &t.BaseImponibleIVA[n] << &t.PorcentajeIVA[n] << &t.ImporteIVA[n] << &t.PorcentajeRgo[n]
          << &t.ImporteRgo[n];
    return c;
}

// Whether the field at that position is a rate (rates are not converted to the base currency).
bool EsPorcentaje(int Indice)
{
    // Within a group of five, offsets 1 and 3 are the rates. Index 10 gives 1 (PorcentajeIVA1) and
    // is a rate; index 11 gives 2 (ImporteIVA1) and is an amount.
    const int k = (Indice - 9) % 5;
    return Indice >= 9 && (k == 1 || k == 3);
}
} // namespace

// Runs the sales calculation and copies its result into the purchase fields. On false Totales
// stays at zeros and Error holds the message.
bool CalcularTotalesPedidoC(const TDocumentoTotalesVenta& Documento, const TParametrosTotalesVenta& Parametros,
                            TTotalesPedidoC& Totales, QString& Error)
{
    Totales = {};
    const TTotalesVenta v = CalcularTotalesVenta(Documento, Parametros);
    // The VAT pairs go into arrays of fixed size, so the count has to be checked before the
    // copying loop below writes to them.
    if (v.Pares.size() > kParesTotalesPedidoC) {
        Error = QStringLiteral("¡ El pedido tiene más de %1 tipos de IVA distintos !").arg(kParesTotalesPedidoC);
        return false;
    }
    Totales.ImporteDtoComercial = v.ImporteDtoComercial;
    Totales.ImporteDtoEspecial = v.ImporteDtoEspecial;
    Totales.ImporteDtoPPago = v.ImporteDtoPPago;
    Totales.ImporteRgoFinanciacion = v.ImporteRgoFinanciacion;
    // The surcharge is reckoned on what is left of the lines after the discounts.
    Totales.BaseImponibleRgoFinanciacion =
        v.ImporteBruto - v.ImporteDtoComercial - v.ImporteDtoEspecial - v.ImporteDtoPPago;
    // Subtotal is the gross before discounts, while the surcharge base is after them: with a gross
    // of 100 and discounts of 10 and 2, Subtotal is 100 and BaseImponibleRgoFinanciacion is 88.
    Totales.Subtotal = v.ImporteBruto;
    Totales.BaseImponible = v.BaseImponible();
    Totales.Impuestos = v.Impuestos();
    Totales.TotalPedido = v.Total;
    // Pairs beyond those found keep the zeros set at the start.
    for (int n = 0; n < v.Pares.size(); ++n) {
        Totales.BaseImponibleIVA[n] = v.Pares[n].Base;
        Totales.PorcentajeIVA[n] = v.Pares[n].PorcentajeIVA;
        Totales.PorcentajeRgo[n] = v.Pares[n].PorcentajeRgo;
        Totales.ImporteIVA[n] = v.Pares[n].ImporteIVA;
        Totales.ImporteRgo[n] = v.Pares[n].ImporteRgo;
    }
    return true;
}

// Turns the invoice's lines and its receipts' charges into a sales document, computes it, and then
// removes from the total the taxes that the invoice's origin does not count.
bool CalcularTotalesFacturaC(const TDocumentoTotalesFacturaC& Documento, TTotalesFacturaC& Totales, QString& Error)
{
    Totales = {};
    TParametrosTotalesVenta p;
    p.IncluirPortesEnDtosVenta = QStringLiteral("NO"); // packaging and freight are not discounted
    p.DtosCascada = Documento.DtosCascada;
    p.IVARgoFinanciacion = Documento.IVARgoFinanciacion;
    p.RgoSobreBaseMasIVA = Documento.RgoSobreBaseMasIVA;
    p.ImpuestoEcologico = true; // the receipts' eco-tax lines are invoiced with them
    p.Decimales = Documento.Decimales;
    TDocumentoTotalesVenta d;
    d.DtoComercial = Documento.DtoComercial;
    d.DtoEspecial = Documento.DtoEspecial;
    d.DtoPPago = Documento.DtoPPago;
    d.RgoFinanciacion = Documento.RgoFinanciacion;
    // Importes decides how many lines there are. The other lists run parallel to it, and value(i)
    // gives a default value where one of them is shorter.
    for (int i = 0; i < Documento.Importes.size(); ++i)
        d.Lineas << TLineaTotalesVenta{Documento.Lineas.value(i), Documento.Importes[i], Documento.PorcentajesIVA.value(i),
                                       Documento.PorcentajesRgo.value(i), {}, {}};
    const auto R = [&p](const TImporte& x) { return x.Redondeado(p.Decimales); };
    // Each receipt's charge is rounded into the invoice's as it is added, and its base takes
    // what the rounded charge grew by: the bases hold exactly the packaging and freight the
    // invoice shows, so no amount beyond the currency's decimals reaches the total.
    const auto sumar = [&R](TImporte& Acumulado, const TImporte& Cargo) {
        // With two decimals and two receipts charging 1.006 each, the sum goes 1.01 and then 2.016
        // rounded to 2.02. Each step returns a growth of 1.01, and the two add up to the 2.02
        // shown.
        const TImporte antes = Acumulado;
        Acumulado = R(Acumulado + Cargo);
        return Acumulado - antes;
    };
    for (const TCargosFacturaC& c : Documento.Cargos) {
        const TImporte embalaje = sumar(Totales.ImporteEmbalaje, c.ImporteEmbalaje);
        // Freight is charged only for the type "En Factura". For the other types the amount is
        // zero, but the type and the freight rates are still passed on.
        const TImporte portes =
            c.TipoPortes == QLatin1String("En Factura") ? sumar(Totales.ImportePortes, c.ImportePortes) : TImporte();
        d.Cargos << TCargosTotalesVenta{embalaje, portes, c.TipoPortes, {}, {}, c.PorcentajeIVAPortes,
                                        c.PorcentajeRgoPortes};
    }
    const TTotalesVenta v = CalcularTotalesVenta(d, p);
    // Pairs that found no place among the three bases would be missing from the invoice, so it is
    // refused. Packaging and freight are already in Totales at this point, so its contents count
    // only when the answer is true.
    if (v.ParesSinBase > 0) {
        Error = QStringLiteral("tiene más de tres tipos de IVA distintos y no se puede registrar");
        return false;
    }
    Totales.ImporteBruto = v.ImporteBruto;
    // Lines numbered from 9000 are added to the gross on top of the figure from the sales
    // calculation: a gross of 100 and such a line of 2 give 102.
    for (const TLineaTotalesVenta& l : d.Lineas)
        if (l.Linea >= 9000)
            Totales.ImporteBruto += l.Importe;
    Totales.ImporteDtoComercial = v.ImporteDtoComercial;
    Totales.ImporteDtoEspecial = v.ImporteDtoEspecial;
    Totales.ImporteDtoPPago = v.ImporteDtoPPago;
    Totales.ImporteRgoFinanciacion = v.ImporteRgoFinanciacion;
    Totales.RecargoSinBase = v.RecargoSinBase;
    // The sales total counts every VAT and surcharge amount: take out what this origin does not.
    const QString& o = Documento.Origen;
    // These origins take the VAT of all three bases out of the total; the two "SP" origins below
    // take out that of the first base alone.
    const bool sinIVA = o == QLatin1String("Intracomunitario") || o == QLatin1String("Plaza-Exenta");
    const bool soloSegundaTercera = o == QLatin1String("Inversion SP") || o == QLatin1String("Intracomunitario SP");
    Totales.TotalFactura = v.Total;
    // The VAT and surcharge amounts stay visible in their fields even when the total leaves them
    // out. With base 100, VAT 21, surcharge 5.2 and a sales total of 126.2, an ordinary origin
    // ends at 121 and "Intracomunitario" at 100.
    for (int n = 0; n < 3; ++n) {
        const TBaseTotalesVenta& b = v.Bases[n];
        Totales.PorcentajeIVA[n] = b.PorcentajeIVA;
        Totales.PorcentajeRgo[n] = b.PorcentajeRgo;
        Totales.BaseImponible[n] = b.Base;
        Totales.ImporteIVA[n] = b.ImporteIVA;
        Totales.ImporteRgo[n] = b.ImporteRgo;
        // The surcharge amount comes off for every origin, before the origin is looked at.
        Totales.TotalFactura -= b.ImporteRgo;
        if (sinIVA || (soloSegundaTercera && n == 0))
            Totales.TotalFactura -= b.ImporteIVA;
    }
    return true;
}

// Converts each amount on its own and leaves the rates alone. The total is converted like the rest
// and not added up again from the converted parts, so rounding may leave a small difference
// between them.
TTotalesPedidoC TotalesPedidoCEnMonedaBase(const TTotalesPedidoC& Totales, double Cambio, bool Invertido,
                                           int DecimalesBase)
{
    // Campos needs an object it can point into for writing; the copy keeps the caller's totals
    // unchanged.
    TTotalesPedidoC t = Totales;
    const QList<TImporte*> campos = Campos(t);
    for (int i = 0; i < campos.size(); ++i)
        if (!EsPorcentaje(i))
            *campos[i] = ImporteAlCambio(*campos[i], Cambio, Invertido, DecimalesBase);
    return t;
}

// Writes the 59 fields as Name=Value lines joined with CR LF, the form that LeerTotalesPedidoC
// reads back and that the PostgreSQL body also produces.
QString TextoTotalesPedidoC(const TTotalesPedidoC& Totales)
{
    TTotalesPedidoC t = Totales;
    const QList<TImporte*> campos = Campos(t);
    QStringList lineas;
    for (int i = 0; i < campos.size(); ++i)
        lineas << QLatin1String(kNombresTotalesPedidoC[i]) + QLatin1Char('=') + SqlNumberText(campos[i]->ADouble());
    return lineas.join(QStringLiteral("\r\n"));
}

// Takes the leading names of the long list, which is why the general totals must stay at its
// start. The last one kept is the document's total, and it is renamed to Total.
QStringList NombresTotalesCortos(const QString& Total)
{
    QStringList n = NombresTotalesPedidoC().mid(0, kCamposTotalesOfertaP);
    n.last() = Total;
    return n;
}

// Cuts the long text to the same leading lines and swaps the name before the equals sign:
// "TotalPedido=121" becomes "TotalOferta=121".
QString TextoTotalesCortos(const TTotalesPedidoC& Totales, const QString& Total)
{
    const QStringList nombres = NombresTotalesCortos(Total);
    const QStringList lineas = TextoTotalesPedidoC(Totales).split(QStringLiteral("\r\n")).mid(0, kCamposTotalesOfertaP);
    QStringList r;
    for (int i = 0; i < lineas.size(); ++i)
        r << nombres[i] + lineas[i].mid(lineas[i].indexOf(QLatin1Char('=')));
    return r.join(QStringLiteral("\r\n"));
}

QStringList NombresTotalesOfertaP() { return NombresTotalesCortos(QStringLiteral("TotalOferta")); }

QString TextoTotalesOfertaP(const TTotalesPedidoC& Totales)
{
    return TextoTotalesCortos(Totales, QStringLiteral("TotalOferta"));
}

// The inverse of TextoTotalesPedidoC. It does not fail: a field whose line is missing or
// unreadable becomes zero.
TTotalesPedidoC LeerTotalesPedidoC(const QString& Texto)
{
    // The lines are read once (names in any case, as a Name=Value reader takes them): reading
    // each of the 59 names through the whole text would cost more than the totals themselves.
    QHash<QString, QString> valores;
    // Splitting at LF and trimming accepts both LF and CR LF texts. If a name appears twice, the
    // later line replaces the earlier one.
    for (const QString& linea : Texto.split(QLatin1Char('\n'))) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linea.left(igual).trimmed().toLower(), linea.mid(igual + 1).trimmed());
    }
    TTotalesPedidoC t;
    const QList<TImporte*> campos = Campos(t);
    for (int i = 0; i < campos.size(); ++i)
        if (!TImporte::LeerTextoSQL(valores.value(QString::fromLatin1(kNombresTotalesPedidoC[i]).toLower()), *campos[i]))
            *campos[i] = TImporte();
    return t;
}

// Builds the UPDATE that derives an order's state from its lines. The cancelled test must come
// first, since an order with all its lines cancelled would pass the finished test too. "Terminado"
// plus "Anulado" gives "Terminado"; one line in another state gives "Pendiente". EXISTS leaves an
// order without lines as it is. Orden appears four times, so a caller that passes "?" must bind
// four values.
QString SqlAsignaEstadoPedidoC(const QString& Pedido, const QString& Lineas, const QString& Orden)
{
    return QStringLiteral(
               "UPDATE %1 SET Estado = (SELECT CASE"
               " WHEN SUM(CASE WHEN COALESCE(L.Estado, '') = 'Anulado' THEN 0 ELSE 1 END) = 0 THEN 'Anulado'"
               " WHEN SUM(CASE WHEN COALESCE(L.Estado, '') IN ('Terminado', 'Anulado') THEN 0 ELSE 1 END) = 0"
               " THEN 'Terminado' ELSE 'Pendiente' END FROM %2 L WHERE L.NumeroPedido = %3)"
               " WHERE NumeroPedido = %3 AND %3 <> 0 AND EXISTS (SELECT 1 FROM %2 E WHERE E.NumeroPedido = %3)")
        .arg(Pedido, Lineas, Orden);
}

namespace
{
// Null and blank count as not set, so a switch tested this way is off by default.
bool EsSICompras(const QVariant& v) { return v.toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// The statement of the orders' headers with every switch and decimal count the calculation
// needs (the general parameters are read once, not per row).
QString SqlCabecerasTotales(const TDocumentoTotalesCompra& Doc, const TTablaCompras& Tabla, const QString& Condicion)
{
    // Condicion is pasted into the text with its values bound apart, so it must come from code and
    // name the header by the alias P, which both statements use.
    const QString numero = QStringLiteral("P.") + QLatin1String(Doc.Numero);
    const QString general = "(SELECT %1 FROM " + Tabla("PARAGENE") + " ORDER BY IdRegistro LIMIT 1)";
    // TotalesDeCabecera reads these columns by index: 0 number, 1 to 3 discounts, 4 surcharge, 5
    // exchange rate, 6 to 9 switches, 10 the document currency's decimals, 11 the base currency's.
    // The left joins keep a document whose supplier or currency is missing, and the ordering by
    // number is what the merge with the lines relies on.
    return "SELECT " + numero + ", P.DtoComercial, P.DtoEspecial, P.DtoPPago, P.RgoFinanciacion, P.Cambio, "
           "V.RgoFinancSBaseMasIVA, " +
           general.arg("DtosCascadaVenta") + ", " + general.arg("IVARgoFinanciacionCompra") + ", " +
           general.arg("TipoCambioInvertido") + ", M.Decimales, (SELECT B.Decimales FROM " + Tabla("MONEDA") +
           " B WHERE B.Codigo = " + general.arg("CodigoMonedaBase") + ") FROM " + Tabla(QLatin1String(Doc.Cabecera)) + " P LEFT JOIN " +
           Tabla("PROVEEDR") + " V ON V.Codigo = P.CodigoProveedor LEFT JOIN " + Tabla("MONEDA") +
           " M ON M.Codigo = P.CodigoMoneda WHERE (" + Condicion + ") ORDER BY " + numero;
}

// The lines of the same orders, in order and line order.
QString SqlLineasTotales(const TDocumentoTotalesCompra& Doc, const TTablaCompras& Tabla, const QString& Condicion,
                         bool SinAnulados)
{
    const QString numero = QLatin1String(Doc.Numero);
    // The join to the header lets the same condition select the lines. Its parentheses keep an OR
    // inside it from escaping the state filter added after it, and COALESCE keeps lines whose
    // state is NULL, which a bare comparison would drop.
    return "SELECT L." + numero + ", L.Linea, L.Importe, L.PorcentajeIVA, L.PorcentajeRgo FROM " +
           Tabla(QLatin1String(Doc.Lineas)) + " L JOIN " + Tabla(QLatin1String(Doc.Cabecera)) + " P ON P." + numero +
           " = L." + numero + " WHERE (" + Condicion + ")" +
           (SinAnulados ? QStringLiteral(" AND COALESCE(L.Estado, '') <> 'Anulado'") : QString()) + " ORDER BY L." +
           numero + ", L.Linea";
}

// One order's totals from its header row and its lines.
bool TotalesDeCabecera(const QVector<QVariant>& h, const QList<TLineaTotalesVenta>& Lineas, const QString& Opciones,
                       TTotalesPedidoC& t, QString& Error)
{
    // The order's currency decimals, else the base currency's, else 2.
    const auto decimalesDe = [](const QVariant& v, const QVariant& otro) {
        // A document currency without decimals falls back to the base currency, so null and 0 give
        // 0, and null and null give 2. The clamp keeps the result within what TImporte can hold.
        return std::clamp(!v.isNull() ? v.toInt() : !otro.isNull() ? otro.toInt() : 2, 0, TImporte::kDecimales);
    };
    TParametrosTotalesVenta p;
    // The cascade is on unless the parameter says "NO", so a missing value leaves it on, the
    // opposite default of the two switches below.
    p.DtosCascada = h[7].toString().trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    p.IVARgoFinanciacion = EsSICompras(h[8]);
    p.RgoSobreBaseMasIVA = EsSICompras(h[6]);
    // Order totals read the complete list of pairs; the invoice calculation leaves this unset and
    // works with the three bases.
    p.TodosLosPares = true;
    p.Decimales = decimalesDe(h[10], h[11]);
    TDocumentoTotalesVenta d;
    d.DtoComercial = TImporte::DeVariant(h[1]);
    d.DtoEspecial = TImporte::DeVariant(h[2]);
    d.DtoPPago = TImporte::DeVariant(h[3]);
    d.RgoFinanciacion = TImporte::DeVariant(h[4]);
    d.Lineas = Lineas;
    if (!CalcularTotalesPedidoC(d, p, t, Error))
        return false;
    // Conversion comes last, on totals already rounded in the document's currency. Its decimals
    // are the base currency's, or 2 when that has none.
    if (Opciones.contains(QLatin1String("EnMonedaBase"), Qt::CaseInsensitive))
        t = TotalesPedidoCEnMonedaBase(t, h[5].toDouble(), EsSICompras(h[9]), decimalesDe(h[11], QVariant()));
    return true;
}
} // namespace

// Computes all documents that meet the condition with two reads in total, however many there are.
// Each one ends in Totales or in Errores under its number, and one that fails does not stop the
// rest.
TTotalesPedidosC CalcularTotalesPedidosC(const TLectorCompras& Leer, const TTablaCompras& Tabla,
                                         const QString& Condicion, const QVariantList& Valores,
                                         const QString& Opciones, const TDocumentoTotalesCompra& Documento)
{
    // Documents whose lines carry no state ignore the option, because the filter would name a
    // column they do not have.
    const bool sinAnulados =
        Documento.LineasConEstado && Opciones.contains(QLatin1String("ExcluirAnulados"), Qt::CaseInsensitive);
    const TFilasCompras cabeceras = Leer(SqlCabecerasTotales(Documento, Tabla, Condicion), Valores);
    const TFilasCompras lineas = Leer(SqlLineasTotales(Documento, Tabla, Condicion, sinAnulados), Valores);
    TTotalesPedidosC r;
    int i = 0; // both statements go in order number
    for (const QVector<QVariant>& h : cabeceras) {
        const qint64 numero = h[0].toLongLong();
        QList<TLineaTotalesVenta> lineasPedido;
        for (; i < lineas.size() && lineas[i].value(0).toLongLong() <= numero; ++i) {
            const QVector<QVariant>& l = lineas[i];
            if (l.value(0).toLongLong() == numero)
                lineasPedido << TLineaTotalesVenta{l.value(1).toInt(), TImporte::DeVariant(l.value(2)),
                                                   TImporte::DeVariant(l.value(3)), TImporte::DeVariant(l.value(4)),
                                                   {}, {}};
        }
        TTotalesPedidoC t;
        QString error;
        if (TotalesDeCabecera(h, lineasPedido, Opciones, t, error))
            r.Totales.insert(numero, t);
        else
            r.Errores.insert(numero, error);
    }
    return r;
}

// The version for a direct connection. False means that a statement failed; a document that could
// not be calculated is reported in Totales.Errores while the answer is still true.
bool CalcularTotalesCompra(TSqlConnection& Conexion, const QString& Condicion, const QVariantList& Valores,
                           const QString& Opciones, const TDocumentoTotalesCompra& Documento,
                           TTotalesPedidosC& Totales, QString& Error)
{
    // Cleared before the reads, so a failure leaves an empty result and not the previous one.
    Totales = {};
    try {
        Totales = CalcularTotalesPedidosC(
            [&Conexion](const QString& Sql, const QVariantList& Parametros) {
                const TSqlResult r = Conexion.Execute(Sql, Parametros);
                // The reader can return nothing but rows, so an exception carries the database
                // error out of the calculation to the catch below.
                if (!r.ok)
                    throw std::runtime_error(r.error.toStdString());
                return r.rows;
            },
            [](const QString& Nombre) { return Nombre; }, Condicion, Valores, Opciones, Documento);
    } catch (const std::runtime_error& e) {
        Error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

// Reads one document and tells three outcomes apart: calculated, failed, or not found. Totales is
// written only for the first and Error only for the second. Exceptions thrown by Leer pass through
// to the caller.
TLecturaTotalesCompra LeerTotalesDocumentoCompra(const TDocumentoTotalesCompra& Documento, qlonglong Numero,
                                                 const QString& Opciones, const TLectorCompras& Leer,
                                                 const TTablaCompras& Tabla, TTotalesPedidoC& Totales,
                                                 QString& Error)
{
    const TTotalesPedidosC r =
        CalcularTotalesPedidosC(Leer, Tabla, QStringLiteral("P.") + QLatin1String(Documento.Numero) + QStringLiteral(" = ?"),
                                {Numero}, Opciones, Documento);
    if (r.Errores.contains(Numero)) {
        Error = r.Errores.value(Numero);
        return TLecturaTotalesCompra::Error;
    }
    if (!r.Totales.contains(Numero))
        return TLecturaTotalesCompra::NoExiste;
    Totales = r.Totales.value(Numero);
    return TLecturaTotalesCompra::Leidos;
}

// The C++ rule behind both totals functions; they differ in the document description and in the
// function that writes the text.
QVariant RespuestaTotalesDocumentoCompra(TSqlFunctionCall& Llamada, const TDocumentoTotalesCompra& Documento,
                                         const std::function<QString(const TTotalesPedidoC&)>& Texto)
{
    bool esNumero = false;
    const qlonglong numero = Llamada.args.value(0).toString().trimmed().toLongLong(&esNumero);
    // A number that cannot be parsed answers null, just like a document that does not exist.
    if (!esNumero)
        return QVariant();
    TTotalesPedidoC t;
    QString error;
    const TLecturaTotalesCompra lectura = LeerTotalesDocumentoCompra(
        Documento, numero, Llamada.args.value(1).toString(),
        [&Llamada](const QString& Sql, const QVariantList& Valores) { return Llamada.Rows(Sql, Valores); },
        [&Llamada](const QString& Nombre) { return Llamada.Table(Nombre); }, t, error);
    // A calculation error is thrown, matching the RAISE EXCEPTION of the PostgreSQL body, so that
    // it is not taken for a missing document.
    if (lectura == TLecturaTotalesCompra::Error)
        throw std::runtime_error(error.toStdString());
    return lectura == TLecturaTotalesCompra::Leidos ? QVariant(Texto(t)) : QVariant();
}

namespace
{
// PostgreSQL: the same steps over the rate pairs of the order's lines (summed per pair in the
// order of their first line), amounts numeric, each product and quotient rounded to six decimals
// before the currency's rounding, as the amount type does.
const char* kTotalesPedidoCPostgres = R"(
DECLARE
    h record; g record; m record;
    d integer; db integer; n integer := 0; i integer; k integer;
    cascada boolean; rgoiva boolean; sobreiva boolean; invertido boolean; sinanulados boolean;
    piva numeric[] := '{}'; prgo numeric[] := '{}'; neto numeric[] := '{}';
    bruto numeric := 0; amt numeric; base0 numeric; cambio numeric; tasa numeric; tasas numeric[];
    a numeric[] := array_fill(0::numeric, ARRAY[59]);
    nombres text[] := ARRAY[%1];
BEGIN
    SELECT * INTO h FROM %2 WHERE %3 = p_numero;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT * INTO g FROM paragene ORDER BY idregistro LIMIT 1;
    cascada := upper(trim(coalesce(g.dtoscascadaventa::text, ''))) <> 'NO';
    rgoiva := upper(trim(coalesce(g.ivargofinanciacioncompra::text, ''))) = 'SI';
    invertido := upper(trim(coalesce(g.tipocambioinvertido::text, ''))) = 'SI';
    sobreiva := coalesce((SELECT upper(trim(rgofinancsbasemasiva::text)) = 'SI' FROM proveedr
                           WHERE codigo = h.codigoproveedor), false);
    sinanulados := position('excluiranulados' IN lower(coalesce(p_opciones, ''))) > 0;
    d := coalesce((SELECT decimales FROM moneda WHERE codigo = h.codigomoneda),
                  (SELECT decimales FROM moneda WHERE codigo = g.codigomonedabase), 2);
    d := least(greatest(d, 0), 6);
    tasas := ARRAY[round(coalesce(h.dtocomercial, 0)::numeric, 6), round(coalesce(h.dtoespecial, 0)::numeric, 6),
                   round(coalesce(h.dtoppago, 0)::numeric, 6)];
    tasa := round(coalesce(h.rgofinanciacion, 0)::numeric, 6);
    FOR m IN
        SELECT min(x.linea) AS orden, x.iva, x.rgo, sum(x.importe) AS importe
          FROM (SELECT l.linea, round(coalesce(l.importe, 0)::numeric, 6) AS importe,
                       round(coalesce(l.porcentajeiva, 0)::numeric, 6) AS iva,
                       round(coalesce(l.porcentajergo, 0)::numeric, 6) AS rgo
                  FROM %4 l
                 WHERE l.%3 = p_numero AND l.linea < 9000
                   AND NOT (sinanulados AND %5)) x
         WHERE x.importe <> 0
         GROUP BY x.iva, x.rgo
         ORDER BY 1
    LOOP
        n := n + 1;
        IF n > 10 THEN
            RAISE EXCEPTION '¡ El pedido tiene más de 10 tipos de IVA distintos !';
        END IF;
        piva[n] := m.iva; prgo[n] := m.rgo; neto[n] := m.importe;
        bruto := bruto + m.importe;
    END LOOP;
    FOR i IN 1..n LOOP
        base0 := neto[i];
        FOR k IN 1..3 LOOP
            amt := round(round(CASE WHEN cascada THEN neto[i] ELSE base0 END * tasas[k] / 100, 6), d);
            neto[i] := neto[i] - amt;
            a[k] := a[k] + amt;
        END LOOP;
        IF sobreiva THEN
            amt := round(round((neto[i] + round(neto[i] * piva[i] / 100, 6)) * tasa / 100, 6), d);
        ELSE
            amt := round(round(neto[i] * tasa / 100, 6), d);
            IF rgoiva THEN
                neto[i] := neto[i] + amt;
            END IF;
        END IF;
        a[4] := a[4] + amt;
    END LOOP;
    FOR i IN 1..n LOOP
        k := 9 + (i - 1) * 5;
        a[k + 1] := neto[i];
        a[k + 2] := piva[i];
        a[k + 3] := round(round(neto[i] * piva[i] / 100, 6), d);
        a[k + 4] := prgo[i];
        a[k + 5] := round(round(neto[i] * prgo[i] / 100, 6), d);
        a[6] := a[6] + a[k + 1];
        a[7] := a[7] + a[k + 3] + a[k + 5];
    END LOOP;
    a[5] := bruto;
    a[9] := bruto - a[1] - a[2] - a[3];
    a[8] := a[6] + a[7];
    IF NOT rgoiva THEN
        a[8] := a[8] + a[4];
        IF a[4] <> 0 THEN
            FOR i IN 1..3 LOOP
                k := 9 + (i - 1) * 5;
                IF a[k + 1] = 0 OR a[k + 3] = 0 THEN
                    a[k + 1] := a[k + 1] + a[4];
                    a[6] := a[6] + a[4];
                    EXIT;
                END IF;
            END LOOP;
        END IF;
    END IF;
    IF position('enmonedabase' IN lower(coalesce(p_opciones, ''))) > 0 THEN
        cambio := CASE WHEN coalesce(h.cambio, 0) = 0 THEN 1 ELSE round(h.cambio::numeric, 6) END;
        db := least(greatest(coalesce((SELECT decimales FROM moneda WHERE codigo = g.codigomonedabase), 2), 0), 6);
        FOR i IN 1..59 LOOP
            IF i <= 9 OR (i - 9) % 5 NOT IN (2, 4) THEN
                a[i] := round(CASE WHEN invertido THEN round(a[i] / cambio, 6) ELSE round(a[i] * cambio, 6) END, db);
            END IF;
        END LOOP;
    END IF;
    RETURN (SELECT string_agg(nombres[s.idx] || '=' || tv_numerotexto(a[s.idx]::double precision), E'\r\n'
                              ORDER BY s.idx)
              FROM generate_series(1, array_length(nombres, 1)) AS s(idx));
END
)";

} // namespace

// Fills in the five places of the body: result names, header table, number column, lines table and
// the test for a cancelled line. The body computes its 59 values in any case and writes as many as
// there are names, so the short list yields the leading ones. Its arrays count from 1, which puts
// the rates at remainders 2 and 4 where EsPorcentaje has 1 and 3: PorcentajeIVA1 is index 10 there
// and 11 here.
QString CuerpoTotalesCompraPostgres(const TDocumentoTotalesCompra& Documento, const QStringList& Nombres)
{
    QStringList n;
    for (const QString& nombre : Nombres)
        n << QLatin1Char('\'') + nombre + QLatin1Char('\'');
    // fromUtf8 is needed for the accented error message. All places are replaced in one call, so
    // inserted text is not searched for markers again. The modulo in the body is written "% 5"
    // with a space because "%5" would be taken for a place.
    return QString::fromUtf8(kTotalesPedidoCPostgres)
        .arg(n.join(QStringLiteral(", ")), QString::fromLatin1(Documento.Cabecera).toLower(),
             QString::fromLatin1(Documento.Numero).toLower(), QString::fromLatin1(Documento.Lineas).toLower(),
             Documento.LineasConEstado ? QStringLiteral("coalesce(l.estado::text, '') = 'Anulado'")
                                    : QStringLiteral("false"));
}

// Registers two totals functions and the procedure that sets an order's state. Each has a C++ rule
// and a PostgreSQL body that must give the same answer.
void RegistrarObjetosServidorCompras()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    TSqlServerObjects& objetos = TSqlServerObjects::Instance();
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_CalculaTotalesPedidoProveedor"), 2,
        [](TSqlFunctionCall& c) { return RespuestaTotalesDocumentoCompra(c, kTotalesPedidoC, TextoTotalesPedidoC); },
        QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
        CuerpoTotalesCompraPostgres(kTotalesPedidoC, NombresTotalesPedidoC())));
    // Same calculation as for orders, over the quote's tables and with the short list of names,
    // which CalculaTotalesOferta reads.
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_CalculaTotalesOfertaProveedor"), 2,
        [](TSqlFunctionCall& c) { return RespuestaTotalesDocumentoCompra(c, kTotalesOfertaP, TextoTotalesOfertaP); },
        QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
        CuerpoTotalesCompraPostgres(kTotalesOfertaP, NombresTotalesOfertaP())));
    TSqlServerFunction p;
    p.name = QStringLiteral("spTelvan_SetEstadoPedidoC");
    p.kind = TSqlServerObjectKind::Procedure;
    p.argCount = 1;
    p.rule = [](TSqlFunctionCall& llamada) {
        // A null order becomes 0, and the statement's test against 0 then updates nothing. The
        // PostgreSQL body gets the same effect from coalesce.
        const QVariant orden = llamada.args.value(0).isNull() ? QVariant(0) : llamada.args.value(0);
        // The order is bound four times, once for each place where the built statement repeats the
        // marker.
        llamada.Rows(SqlAsignaEstadoPedidoC(llamada.Table(QStringLiteral("PEDIDOC")),
                                            llamada.Table(QStringLiteral("LPEDIDOC")), QStringLiteral("?")),
                     {orden, orden, orden, orden});
        return QVariant();
    };
    p.pgSignature = QStringLiteral("(p_orden bigint) RETURNS void");
    p.pgLanguage = QStringLiteral("sql");
    // PostgreSQL does not allow an UPDATE inside a function declared stable or immutable.
    p.pgVolatility = QStringLiteral("VOLATILE");
    // Built by the same function as the statement of the C++ rule, so the conditions for the state
    // are written in one place.
    p.pgBody = SqlAsignaEstadoPedidoC(QStringLiteral("PEDIDOC"), QStringLiteral("LPEDIDOC"),
                                      QStringLiteral("coalesce(p_orden, 0)"));
    objetos.Add(p);
}

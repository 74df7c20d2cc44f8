/*
 * Builds the header and line rows from which supplier invoices are printed, for a range of
 * suppliers, dates and invoice numbers. HayDatos and Filas share one condition, so the check and
 * the listing see the same invoices. For each invoice Filas asks first for the lines, because the
 * header takes its transport and package data from the last receipt found among them. Rows of both
 * kinds carry the supplier and invoice number, which tie lines to their header. Memo rows
 * announcing receipts and orders are mixed with the lines under one numbering.
 */
#include "purchasing/receipts/ListadoFacturasCompras.h"

#include "core/data/routines/RutinasInternas.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/DocumentoCompra.h"
#include "purchasing/receipts/DocumentoRecepcion.h"
#include "stock/TablasListado.h"

const QString TListadoFacturasCompras::kTipoDocumento = QStringLiteral("Factura Proveedor");

namespace
{
// Name, type and size of the header's columns; the names are the keys Cabecera puts in its map, so
// a column added here needs its value there. The FechaVto and Porcentaje columns are text because
// they carry more than a value: a "Vto.2º : " prefix or a percent sign.
const TColumnaTablaListado kCabeceraFactura[] = {
    {"CodigoProveedor", "ftInteger", 0},     {"NumeroFactura", "ftString", 20},   {"NumeroCopias", "ftSmallInt", 0},
    {"FechaFactura", "ftDateTime", 0},       {"Nombre", "ftString", 40},          {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 40},           {"CodigoPostal", "ftString", 20},    {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},           {"Pais", "ftString", 40},            {"CIF", "ftString", 30},
    {"CodigoFPago", "ftSmallInt", 0},        {"DescripcionFPago", "ftString", 40}, {"CodigoMoneda", "ftSmallInt", 0},
    {"DescripcionMoneda", "ftString", 40},   {"AbreviaturaMoneda", "ftString", 5}, {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftFloat", 0},      {"NombreTransporte", "ftString", 40}, {"NuestroPedido", "ftString", 30},
    {"TipoEmbalaje", "ftString", 30},        {"NumeroBultos", "ftFloat", 0},      {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0},             {"DtoPPago", "ftFloat", 0},          {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0},       {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0},   {"DtoEspecial", "ftFloat", 0},       {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0},       {"TipoPortes", "ftString", 10},      {"ImportePortes", "ftFloat", 0},
    {"ImporteAnticipo", "ftFloat", 0},       {"ImporteBruto", "ftFloat", 0},      {"BaseImponible1", "ftFloat", 0},
    {"BaseImponible2", "ftFloat", 0},        {"BaseImponible3", "ftFloat", 0},    {"PorcentajeIVA1", "ftString", 10},
    {"PorcentajeIVA2", "ftString", 10},      {"PorcentajeIVA3", "ftString", 10},  {"ImporteIVA1", "ftFloat", 0},
    {"ImporteIVA2", "ftFloat", 0},           {"ImporteIVA3", "ftFloat", 0},       {"PorcentajeRgo1", "ftString", 10},
    {"PorcentajeRgo2", "ftString", 10},      {"PorcentajeRgo3", "ftString", 10},  {"ImporteRgo1", "ftFloat", 0},
    {"ImporteRgo2", "ftFloat", 0},           {"ImporteRgo3", "ftFloat", 0},       {"TotalFactura", "ftFloat", 0},
    {"FechaVto1", "ftString", 20},           {"FechaVto2", "ftString", 20},       {"FechaVto3", "ftString", 20},
    {"FechaVto4", "ftString", 20},           {"FechaVto5", "ftString", 20},       {"FechaVto6", "ftString", 20},
    {"ImporteVto1", "ftFloat", 0},           {"ImporteVto2", "ftFloat", 0},       {"ImporteVto3", "ftFloat", 0},
    {"ImporteVto4", "ftFloat", 0},           {"ImporteVto5", "ftFloat", 0},       {"ImporteVto6", "ftFloat", 0},
    {"NombreEntidad", "ftString", 40},       {"NombreSucursal", "ftString", 40},  {"CodigoEntidad", "ftString", 4},
    {"CodigoSucursal", "ftString", 4},       {"DigitosControl", "ftString", 2},   {"NumeroCuenta", "ftString", 10},
    {"CodigoSWIFT", "ftString", 12},         {"CodigoIBAN", "ftString", 40},      {"PorcentajeRetencionIRPF", "ftFloat", 0},
    {"ImporteRetencionIRPF", "ftFloat", 0}};

// Used by article lines and memo rows alike: a memo row fills only the supplier, the invoice
// number, Linea, LineaMemo and Descripcion.
const TColumnaTablaListado kLineasFactura[] = {
    {"CodigoProveedor", "ftInteger", 0}, {"NumeroFactura", "ftString", 20}, {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},      {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftMemo", 10},
    {"NumeroPlano", "ftString", 30},     {"Version", "ftString", 6},        {"Cantidad", "ftFloat", 0},
    {"Cantidad2", "ftFloat", 0},         {"Precio", "ftFloat", 0},          {"Dto1", "ftFloat", 0},
    {"Dto2", "ftFloat", 0},              {"Dto3", "ftFloat", 0},            {"Importe", "ftFloat", 0},
    {"PrecioNeto", "ftFloat", 0},        {"NumeroRegistro", "ftInteger", 0}, {"NuestroPedido", "ftString", 30}};

// Taken from the invoice as it stands.
const char* const kCopiadasFactura[] = {
    "CodigoProveedor", "NumeroFactura", "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
    "Provincia", "Pais", "CIF", "CodigoFPago", "CodigoMoneda", "Cambio", "DtoPPago", "ImporteDtoPPago",
    "RgoFinanciacion", "ImporteRgoFinanciacion", "DtoComercial", "ImporteDtoComercial", "DtoEspecial",
    "ImporteDtoEspecial", "ImporteEmbalaje", "TipoPortes", "ImportePortes", "ImporteAnticipo", "ImporteBruto",
    "BaseImponible1", "BaseImponible2", "BaseImponible3", "ImporteIVA1", "ImporteIVA2", "ImporteIVA3",
    "ImporteRgo1", "ImporteRgo2", "ImporteRgo3", "TotalFactura", "CodigoEntidad", "CodigoSucursal",
    "DigitosControl", "NumeroCuenta", "CodigoSWIFT", "CodigoIBAN", "PorcentajeRetencionIRPF",
    "ImporteRetencionIRPF", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda", "NombreEntidad",
    "NombreSucursal"};
// Taken from the receipt of the invoice's last line.
const char* const kCopiadasEntradaFactura[] = {"CodigoTransporte", "NombreTransporte", "NuestroPedido", "TipoEmbalaje",
                                        "NumeroBultos", "PesoNeto", "PesoBruto"};
// Taken from the receipt line unchanged. The drawing number, version, description, net price and
// order are missing here because LineasFactura works them out or takes them from another table.
const char* const kCopiadasLineaFactura[] = {"CodigoArticulo", "Cantidad", "Cantidad2", "Precio", "Dto1", "Dto2",
                                      "Dto3", "Importe", "NumeroRegistro"};

// The invoices of the ranges (columns of FACTURAC under the alias F).
QString CondicionFacturas(const TRangoFacturasCompras& r, QVariantList& Valores)
{
    // Replaces whatever the list held. From here values and question marks must be added in the
    // same order: four with no invoice limits, six with both.
    Valores = {r.DesdeProveedor, r.HastaProveedor, r.DesdeFecha, r.HastaFecha};
    QString condicion =
        QStringLiteral("F.CodigoProveedor >= ? AND F.CodigoProveedor <= ? AND F.Fecha >= ? AND F.Fecha <= ?");
    // Every invoice number comes after an empty one.
    if (!r.DesdeFactura.isEmpty()) {
        condicion += QStringLiteral(" AND F.NumeroFactura >= ?");
        Valores << r.DesdeFactura;
    }
    // An empty upper limit means no limit; compared as it stands, it would shut out every numbered
    // invoice.
    if (!r.HastaFactura.isEmpty()) {
        condicion += QStringLiteral(" AND F.NumeroFactura <= ?");
        Valores << r.HastaFactura;
    }
    return condicion;
}
} // namespace

const TTablasDocumentoCompra& TListadoFacturasCompras::Tablas()
{
    // Built on the first call and shared afterwards, so callers get a reference to the same
    // definition. The text names the two key columns that both tables have.
    static const TTablasDocumentoCompra tablas("CodigoProveedor;NumeroFactura", kCabeceraFactura, kLineasFactura);
    return tablas;
}

QString TListadoFacturasCompras::Porcentaje(double Valor)
{
    // Zero gives an empty text, so an unused tax band prints blank instead of a zero rate; other
    // values get the percent sign after the number.
    return Valor == 0 ? QString() : rutinas::NumeroATexto(Valor) + QLatin1Char('%');
}

// Fills at most six date and amount pairs, in the order received; with fewer dues the remaining
// keys are not set. Beyond six, the last pair becomes a summary. With eight dues of 100 and a
// total of 800, five are printed as they are, and the sixth pair reads " + 3 Vto(s)" with 300.
void TListadoFacturasCompras::Vencimientos(const QList<std::pair<QDateTime, double>>& Vencimientos,
                                           double TotalFactura, QVariantMap& Cabecera)
{
    TImporte primeros;
    for (int i = 0; i < Vencimientos.size() && i < 6; ++i) {
        const int n = i + 1;
        const QString fecha = rutinas::FechaHoraATexto(Vencimientos[i].first);
        // The first due shows its bare date; the second to the sixth carry their number in front,
        // as in "Vto.2º : ".
        Cabecera[QStringLiteral("FechaVto%1").arg(n)] =
            n == 1 ? fecha : QStringLiteral("Vto.%1º : ").arg(n) + fecha;
        Cabecera[QStringLiteral("ImporteVto%1").arg(n)] = Vencimientos[i].second;
        // Only the first five are added up, since the sixth pair may have to stand for itself and
        // those after it.
        if (n < 6)
            primeros += TImporte::DeDouble(Vencimientos[i].second);
    }
    // The sixth pair stands for the rest.
    if (Vencimientos.size() > 6) {
        // Overwrites what the loop wrote for the sixth due, which is why the count takes off five
        // and not six.
        Cabecera[QStringLiteral("FechaVto6")] = QStringLiteral(" + %1 Vto(s)").arg(Vencimientos.size() - 5);
        // The rest is the invoice total less the first five, not a sum of the remaining dues, so
        // the printed amounts add up to the total.
        Cabecera[QStringLiteral("ImporteVto6")] = (TImporte::DeDouble(TotalFactura) - primeros).ADouble();
    }
}

bool TListadoFacturasCompras::HayDatos(const TRangoFacturasCompras& Rango)
{
    QVariantList valores;
    const TSqlResult r =
        m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM FACTURAC F WHERE ") + CondicionFacturas(Rango, valores), valores);
    // A query that fails answers the same as a range with no invoices.
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

void TListadoFacturasCompras::Filas(const TRangoFacturasCompras& Rango, QList<QVariantMap>& Cabeceras,
                                   QList<QVariantMap>& Lineas)
{
    QVariantList valores;
    // The outer joins keep an invoice whose payment form, currency or bank branch is not in its
    // table; only the descriptions are then empty.
    const QList<QVariantMap> facturas = FilasDocumentoCompra(m_empresa.Execute(
        QStringLiteral("SELECT F.*, FP.Descripcion AS DescripcionFPago, M.Descripcion AS DescripcionMoneda, "
                       "M.Abreviatura AS AbreviaturaMoneda, EN.NombreEntidad, EN.NombreSucursal FROM FACTURAC F "
                       "LEFT JOIN FPAGO FP ON FP.Codigo = F.CodigoFPago LEFT JOIN MONEDA M ON M.Codigo = F.CodigoMoneda "
                       "LEFT JOIN ENTIDAD EN ON EN.CodigoEntidad = F.CodigoEntidad AND EN.CodigoSucursal = "
                       "F.CodigoSucursal WHERE ") +
            CondicionFacturas(Rango, valores) +
            QStringLiteral(" ORDER BY F.CodigoProveedor, F.NumeroFactura"),
        valores));
    // Read once for the whole listing, as the same composition applies to all its invoices. If it
    // cannot be read, an empty one is passed on.
    const TSqlResult parametros = m_empresa.Execute(QStringLiteral("SELECT CfgDescripcionFacturaC FROM PARACCOM"));
    const QString composicion =
        parametros.ok && !parametros.rows.isEmpty() ? parametros.rows[0][0].toString() : QString();
    for (const QVariantMap& factura : facturas) {
        // Cancelado is optional and asked between invoices, so a cancelled listing keeps complete
        // invoices, each header with its lines, and simply stops there.
        if (Cancelado && Cancelado())
            return;
        // Has to come before Cabecera, which needs the receipt data returned here; it also appends
        // the invoice's rows to Lineas.
        const QVariantMap entrada = LineasFactura(factura, composicion, Lineas);
        Cabeceras << Cabecera(factura, entrada);
    }
}

QVariantMap TListadoFacturasCompras::Cabecera(const QVariantMap& Factura, const QVariantMap& UltimaEntrada)
{
    QVariantMap c;
    for (const char* col : kCopiadasFactura)
        c[QLatin1String(col)] = ValorDocumentoCompra(Factura, col);
    // The map is empty when none of the invoice's lines has an existing receipt, so these columns
    // depend on the lines and not on the invoice row.
    for (const char* col : kCopiadasEntradaFactura)
        c[QLatin1String(col)] = ValorDocumentoCompra(UltimaEntrada, col);
    c["NumeroCopias"] = 1;
    c["FechaFactura"] = ValorDocumentoCompra(Factura, "Fecha");
    // The amounts of the three tax bands were copied above as numbers; their percentages are
    // converted to text here so that a zero band prints blank.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        c[QStringLiteral("PorcentajeIVA") + QString::number(i)] =
            Porcentaje(ValorDocumentoCompra(Factura, QByteArray("PorcentajeIVA" + n).constData()).toDouble());
        c[QStringLiteral("PorcentajeRgo") + QString::number(i)] =
            Porcentaje(ValorDocumentoCompra(Factura, QByteArray("PorcentajeRgo" + n).constData()).toDouble());
    }
    // The payments of the invoice's entry in the received-invoice book.
    const TSqlResult pagos = m_empresa.Execute(
        QStringLiteral("SELECT FechaVencimiento, Importe FROM PAGO WHERE Ejercicio = ? AND NumeroEfecto = ? "
                       "ORDER BY NumeroOrden"),
        {ValorDocumentoCompra(Factura, "Fecha").toDateTime().date().year(), ValorDocumentoCompra(Factura, "NumeroDocumento")});
    // The dues were looked up by the year of the invoice's date and its document number: an
    // invoice of March 2024 with document 57 takes those of Ejercicio 2024, NumeroEfecto 57. If
    // the read fails the list stays empty and the header goes out without dues.
    QList<std::pair<QDateTime, double>> vencimientos;
    if (pagos.ok)
        for (const auto& p : pagos.rows)
            vencimientos.append({p[0].toDateTime(), p[1].toDouble()});
    Vencimientos(vencimientos, ValorDocumentoCompra(Factura, "TotalFactura").toDouble(), c);
    return c;
}

// The lines in receipt and line order, numbered from 1 with the memo rows among them.
QVariantMap TListadoFacturasCompras::LineasFactura(const QVariantMap& Factura, const QString& Composicion,
                                                   QList<QVariantMap>& Lineas)
{
    // The outer joins keep a line even when its article, order or receipt is gone; the Existe and
    // Existente columns, null in that case, tell the code below which of them is there. The sort
    // by receipt matters, because groups are detected by comparing each line with the one before.
    const QList<QVariantMap> filas = FilasDocumentoCompra(m_empresa.Execute(
        QStringLiteral(
            "SELECT L.*, A.Codigo AS ExisteArticulo, A.NumeroPlano AS PlanoArticulo, A.Version AS VersionArticulo, "
            "A.CodigoGama AS GamaArticulo, PC.NumeroPedido AS PedidoExistente, E.NumeroRegistro AS EntradaExistente, "
            "E.Fecha AS FechaEntrada, E.NuestroPedido AS PedidoEntrada, E.CodigoTransporte, E.TipoEmbalaje, "
            "E.NumeroBultos, E.PesoNeto, E.PesoBruto, T.Nombre AS NombreTransporte "
            "FROM LENTRADA L LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
            "LEFT JOIN PEDIDOC PC ON PC.NumeroPedido = L.NumeroPedido "
            "LEFT JOIN ENTRADA E ON E.NumeroRegistro = L.NumeroRegistro "
            "LEFT JOIN TRANSPRT T ON T.Codigo = E.CodigoTransporte "
            "WHERE L.CodigoProveedor = ? AND L.NumeroFactura = ? ORDER BY L.NumeroRegistro, L.Linea"),
        {ValorDocumentoCompra(Factura, "CodigoProveedor"), ValorDocumentoCompra(Factura, "NumeroFactura")}));
    const QVariant proveedor = ValorDocumentoCompra(Factura, "CodigoProveedor"), numero = ValorDocumentoCompra(Factura, "NumeroFactura");
    // Starts a row with the invoice's key and its printed number. Callers pass ++linea, so memo
    // rows and article lines share one sequence with no gaps.
    const auto fila = [&](int Linea) {
        return QVariantMap{{"CodigoProveedor", proveedor}, {"NumeroFactura", numero}, {"Linea", Linea},
                           {"LineaMemo", 0}};
    };
    int linea = 0;
    // Makes the first line open a group whatever its receipt number is, as there is no earlier one
    // to compare with.
    bool primera = true;
    QVariant entradaAnterior;
    QString pedidoAnterior;
    QVariantMap entrada;
    for (const QVariantMap& l : filas) {
        // The number of the linked purchase order is preferred while that order exists; otherwise
        // the text kept in the receipt's NuestroPedido is used, which may be empty.
        const QString pedido = !ValorDocumentoCompra(l, "PedidoExistente").isNull() ? ValorDocumentoCompra(l, "PedidoExistente").toString()
                                                                 : ValorDocumentoCompra(l, "PedidoEntrada").toString();
        // Two lines of receipt 12 and one of receipt 13, all for order 5, give six rows: 1 receipt
        // 12, 2 order 5, 3 and 4 the lines, 5 receipt 13, 6 its line.
        if (primera || ValorDocumentoCompra(l, "NumeroRegistro") != entradaAnterior) {
            if (!ValorDocumentoCompra(l, "EntradaExistente").isNull()) {
                QVariantMap memo = fila(++linea);
                memo["Descripcion"] = QStringLiteral("REGISTRO: ") + ValorDocumentoCompra(l, "NumeroRegistro").toString() +
                                      QStringLiteral(" DEL: ") +
                                      rutinas::FechaHoraATexto(ValorDocumentoCompra(l, "FechaEntrada").toDateTime());
                Lineas << memo;
            }
            // Updated even when the receipt no longer exists and no memo was written, so its
            // following lines are not taken for a new group.
            entradaAnterior = ValorDocumentoCompra(l, "NumeroRegistro");
            primera = false;
        }
        // The previous order is not forgotten when the receipt changes, so an order that continues
        // into the next receipt is not announced again. It starts empty, so leading lines without
        // an order get no memo.
        if (pedido != pedidoAnterior) {
            QVariantMap memo = fila(++linea);
            memo["Descripcion"] = QStringLiteral("N/PEDIDO: ") + pedido;
            Lineas << memo;
            pedidoAnterior = pedido;
        }
        QVariantMap f = fila(++linea);
        for (const char* col : kCopiadasLineaFactura)
            f[QLatin1String(col)] = ValorDocumentoCompra(l, col);
        // Drawing number and version are those of the article's own record at the time of listing;
        // for a line whose article does not exist they are left unset.
        if (!ValorDocumentoCompra(l, "ExisteArticulo").isNull()) {
            f["NumeroPlano"] = ValorDocumentoCompra(l, "PlanoArticulo");
            f["Version"] = ValorDocumentoCompra(l, "VersionArticulo");
        }
        const QString gama = TDocumentoRecepcion::GamaControl(m_empresa, ValorDocumentoCompra(l, "CodigoArticulo").toString(),
                                                              ValorDocumentoCompra(l, "GamaArticulo").toString());
        // The printed text is composed from both descriptions and the gama obtained above,
        // following the setting Filas read from PARACCOM.
        f["Descripcion"] = TDocumentoRecepcion::Descripcion(Composicion, ValorDocumentoCompra(l, "Descripcion").toString(),
                                                            ValorDocumentoCompra(l, "DescripcionAmpliada").toString(), gama);
        // Derived from the line's amount and quantity, not from Precio and the three discounts.
        f["PrecioNeto"] = TDocumentoRecepcion::PrecioNeto(ValorDocumentoCompra(l, "Importe").toDouble(), ValorDocumentoCompra(l, "Cantidad").toDouble());
        f["NuestroPedido"] = pedido;
        Lineas << f;
        // Each line with an existing receipt replaces the data of the previous one, so the highest
        // such receipt number wins: with receipts 12 and 13 and only 12 still there, the header
        // shows 12's transport and packages.
        if (!ValorDocumentoCompra(l, "EntradaExistente").isNull()) {
            entrada.clear();
            // The keys are in upper case because Cabecera reads this map through
            // ValorDocumentoCompra, as it does a query row. NuestroPedido is fetched as
            // PedidoEntrada, the alias the SELECT gives to the receipt's column.
            for (const char* col : kCopiadasEntradaFactura)
                entrada[QString::fromLatin1(col).toUpper()] =
                    col == QByteArray("NuestroPedido") ? ValorDocumentoCompra(l, "PedidoEntrada") : ValorDocumentoCompra(l, col);
        }
    }
    return entrada;
}

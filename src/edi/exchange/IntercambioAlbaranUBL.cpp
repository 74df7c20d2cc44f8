// The sales delivery note as a UBL despatch advice: our delivery-note exchange text (root
// "Albaran", plain elements the installation's stylesheet reads), written next to the documents
// and turned into UBL by that stylesheet; the exchange text is removed afterwards either way.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/Reloj.h"
#include "platform/helperlib/TbcZNE.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <utility>

#include <array>

namespace
{
// The receiver's name, address and CIF are the note's own columns; CLIENTE adds only the supplier
// code, telephone and fax. The delivery aliases are "Entrega" plus the element name, because
// EscribirReceptorYEntrega builds the column names that way. An alias and its entry in that loop
// must change together.
const char kCabeceraAlbaranUBL[] =
    "SELECT A.NumeroAlbaran, A.Fecha, A.Hora, A.Observaciones, A.CodigoCliente, A.CIF, "
    "A.RazonSocial, A.Poblacion, A.CodigoPostal, A.Provincia, A.Direccion, A.Pais, "
    "A.ImporteAnticipo, A.DtoComercial, A.DtoEspecial, A.DtoPPago, A.RgoFinanciacion, "
    "C.CodigoProveedor AS ClienteCodigoProveedor, C.Telefono AS "
    "ClienteTelefono, C.FAX AS ClienteFax, D.CodigoDireccion AS EntregaCodigo, D.CIF AS "
    "EntregaCIF, D.RazonSocial AS EntregaNombre, D.Poblacion AS EntregaPoblacion, "
    "D.CodigoPostal AS EntregaCodigoPostal, D.Provincia AS EntregaProvincia, D.Direccion AS "
    "EntregaDireccion, D.Pais AS EntregaPais "
    "FROM ALBARAN A LEFT OUTER JOIN DIRCCION D ON A.CodigoCliente = D.CodigoCliente AND "
    "D.CodigoDireccion = A.CodigoDireccionEnvio AND D.Tipo = 'Envio' "
    "LEFT OUTER JOIN CLIENTE C ON A.CodigoCliente = C.Codigo WHERE A.NumeroAlbaran = ?";

// The order line needs both NumeroRegistro and LineaRegistro to match. The joins don't exclude
// register 0, so EscribirLineaAlbaranUBL tests it before it uses any order column.
const char kLineasAlbaranUBL[] =
    "SELECT L.Linea, L.CodigoArticulo, L.Descripcion, L.DescripcionAmpliada, L.Cantidad, "
    "L.Precio, L.Importe, L.Dto1, L.Dto2, L.Dto3, L.PorcentajeIVA, L.PorcentajeRgo, "
    "L.NumeroRegistro, L.LineaRegistro, L.NumeroBultos, L.Version, L.NumeroLote, "
    "P.SuPedido, P.Fecha AS FechaPedido, LP.SuLineaPedido, AR.ControlNumerosSerie, "
    "AR.CodigoAlternativo AS ArticuloCodigoAlternativo "
    "FROM LALBARAN L LEFT OUTER JOIN ARTICULO AR ON L.CodigoArticulo = AR.Codigo "
    "LEFT OUTER JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
    "LEFT OUTER JOIN LPEDIDO LP ON LP.NumeroRegistro = L.NumeroRegistro AND "
    "LP.Linea = L.LineaRegistro "
    "WHERE L.NumeroAlbaran = ? ORDER BY L.Linea";

// Null reads as an empty string.
QString Txt(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, Nombre).toString();
}

// Null reads as 0, which the callers take as "no discount" or "no tax".
double Num(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, Nombre).toDouble();
}

// Formatting is left to the writer's Numero. The element name is read as Latin-1, which suits the
// plain literals passed here.
void Numero(TEscritorZoveNetXML& W, const char* Nombre, double Valor)
{
    W.Numero(QLatin1String(Nombre), Valor);
}

void Texto(TEscritorZoveNetXML& W, const char* Nombre, const QString& Valor)
{
    W.Elemento(QLatin1String(Nombre), Valor);
}

// The note's time of day as an ISO 8601 time with milliseconds and the local offset ("Z" at 0).
QString HoraISO(const QVariant& Fecha, const QVariant& Hora)
{
    // Only the time part of Hora is used; the day comes from Fecha. The offset is therefore the
    // one in force on the note's day, which matters where summer time applies.
    const QDateTime h = Hora.toDateTime();
    // Without a valid date today's is used, so that there is still a day from which to take the
    // offset.
    const QDate dia = Fecha.toDateTime().isValid() ? Fecha.toDateTime().date() : Reloj::Hoy();
    // A missing time becomes midnight.
    const QDateTime local(dia, h.isValid() ? h.time() : QTime(0, 0));
    const int offset = local.offsetFromUtc();
    QString zona = QStringLiteral("Z");
    // The sign is written apart and the digits come from the absolute value, so a negative offset
    // carries one minus. For example, -12600 seconds gives 3 hours and 1800 / 60 = 30 minutes,
    // "-03:30"; 7200 gives "+02:00".
    if (offset != 0)
        zona = QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', qAbs(offset) / 3600,
                                 qAbs(offset) % 3600 / 60);
    return local.time().toString(QStringLiteral("hh:mm:ss.zzz")) + zona;
}

// P is our own company's row and A the note's. The first element comes from A because the supplier
// code is kept with each customer.
void EscribirEmisor(TEscritorZoveNetXML& W, const QVariantMap& P, const QVariantMap& A)
{
    W.Abrir(QStringLiteral("Emisor"));
    Texto(W, "CodigoAlternativo", Txt(A, "ClienteCodigoProveedor"));
    // Each name serves both as column and as element, so an entry can be added only where the two
    // agree. The fax stands apart because its column is FAX and its element Fax.
    for (const char* c : {"CIF", "RazonSocial", "Poblacion", "CodigoPostal", "Provincia",
                          "CodigoProvincia", "Direccion", "PersonaContacto", "Telefono"})
        Texto(W, c, Txt(P, c));
    Texto(W, "Fax", Txt(P, "FAX"));
    W.Cerrar();
}

// The receiver is the customer as recorded on the note, and the delivery block is the joined
// address. Entrega is opened even when no address matched, with nulls read as empty text.
void EscribirReceptorYEntrega(TEscritorZoveNetXML& W, const QVariantMap& A)
{
    W.Abrir(QStringLiteral("Receptor"));
    Texto(W, "CodigoAlternativo", Txt(A, "ClienteCodigoProveedor"));
    Texto(W, "Codigo", Txt(A, "CodigoCliente"));
    for (const char* c :
         {"CIF", "RazonSocial", "Poblacion", "CodigoPostal", "Provincia", "Direccion"})
        Texto(W, c, Txt(A, c));
    Texto(W, "Telefono", Txt(A, "ClienteTelefono"));
    Texto(W, "Fax", Txt(A, "ClienteFax"));
    Texto(W, "Pais", Txt(A, "Pais"));
    W.Cerrar();
    W.Abrir(QStringLiteral("Entrega"));
    // The column name is put together from the prefix and the element, so "CodigoPostal" reads
    // EntregaCodigoPostal.
    for (const char* c : {"Codigo", "CIF", "Nombre", "Poblacion", "CodigoPostal", "Provincia",
                          "Direccion", "Pais"})
        Texto(W, c, Campo(A, QStringLiteral("Entrega") + QLatin1String(c)).toString());
    W.Cerrar();
}

// One discount or charge entry of the header, in the order the sales engine computes them.
void EscribirDescuento(TEscritorZoveNetXML& W, const char* Elemento, const char* Codigo,
                       double Porcentaje, double Importe, double Base)
{
    W.Abrir(QLatin1String(Elemento));
    Texto(W, "Codigo", QLatin1String(Codigo));
    Numero(W, "Porcentaje", Porcentaje);
    Numero(W, "Importe", Importe);
    Numero(W, "BaseImponible", Base);
    W.Cerrar();
}

// The order of the blocks is fixed here: advance, discounts, surcharges, exchange rate, taxes,
// totals. T must hold the engine's result for the same note as A, because percentages are read
// from A and amounts from T.
void EscribirImportes(TEscritorZoveNetXML& W, const QVariantMap& A,
                      const std::array<double, 24>& T)
{
    W.Abrir(QStringLiteral("Anticipo"));
    Numero(W, "Importe", Num(A, "ImporteAnticipo"));
    W.Cerrar();
    // Ties each discount code to its percentage column and its amount. The member Importe is a
    // position in T, not an amount. "TD" appears twice because the commercial and the special
    // discount share that code.
    const struct {
        const char* Codigo;
        const char* Columna;
        int Importe;
    } descuentos[] = {{"TD", "DtoComercial", kDtoComercial},
                      {"TD", "DtoEspecial", kDtoEspecial},
                      {"EAB", "DtoPPago", kDtoPPago}};
    // The same three amounts are tested before the container is opened, so an empty Descuentos is
    // not written.
    if (T[kDtoComercial] != 0 || T[kDtoEspecial] != 0 || T[kDtoPPago] != 0) {
        W.Abrir(QStringLiteral("Descuentos"));
        for (const auto& d : descuentos)
            if (T[d.Importe] != 0)
                EscribirDescuento(W, "Descuento", d.Codigo, Num(A, d.Columna), T[d.Importe],
                                  T[kSubtotal]);
        W.Cerrar();
    }
    if (T[kRgoFinanciacion] != 0) {
        W.Abrir(QStringLiteral("Recargos"));
        // The surcharge is quoted on the taxable base, whereas the discounts above use the
        // subtotal.
        EscribirDescuento(W, "Recargo", "FI", Num(A, "RgoFinanciacion"),
                          T[kRgoFinanciacion], T[kBase]);
        W.Cerrar();
    }
    // Both currencies are EUR, hence the fixed ratio of 1.
    W.Abrir(QStringLiteral("Cambio"));
    Texto(W, "MonedaBase", QStringLiteral("EUR"));
    Texto(W, "MonedaDestino", QStringLiteral("EUR"));
    Numero(W, "Ratio", 1);
    W.Cerrar();
    // The tax block is opened even when no group follows. Its total is the engine's figure, not a
    // sum of the entries below.
    W.Abrir(QStringLiteral("TotalImpuestos"),
            {{QStringLiteral("Total"), NumeroATextoXML(T[kImpuestos])}});
    // Porcentaje and Importe are the first slots of their groups in T, and i is added to each.
    // With i = 1, kRgo1 and kImporteRgo1, the second surcharge group is read. Both are plain ints,
    // so the compiler won't notice if a caller swaps them.
    const auto impuesto = [&](int i, int Porcentaje, int Importe, const char* Codigo) {
        W.Abrir(QStringLiteral("Impuesto"));
        Numero(W, "Base", T[kBase1 + i]);
        Numero(W, "Importe", T[Importe + i]);
        Numero(W, "Porcentaje", T[Porcentaje + i]);
        Texto(W, "CodigoImpuesto", QLatin1String(Codigo));
        W.Cerrar();
    };
    for (int i = 0; i < 3; ++i) {
        // Groups without a base are skipped; within a group each tax appears only if its amount is
        // not 0.
        if (T[kBase1 + i] == 0)
            continue;
        if (T[kImporteIVA1 + i] != 0)
            impuesto(i, kIVA1, kImporteIVA1, "VAT");
        if (T[kImporteRgo1 + i] != 0)
            impuesto(i, kRgo1, kImporteRgo1, "RE");
    }
    W.Cerrar();
    W.Abrir(QStringLiteral("Total"));
    // The three discounts are added up for the totals block only; the financing surcharge is
    // reported separately.
    const double descuentosTotal = T[kDtoComercial] + T[kDtoEspecial] + T[kDtoPPago];
    Numero(W, "TotalBruto", T[kSubtotal]);
    Numero(W, "TotalAlbaran", T[kTotal]);
    Numero(W, "ImporteDescuentos", descuentosTotal);
    Numero(W, "ImporteRecargos", T[kRgoFinanciacion]);
    Numero(W, "ImporteAnticipo", Num(A, "ImporteAnticipo"));
    // The advance is taken off here and not in TotalAlbaran: a total of 121 with an advance of 21
    // leaves 100 to pay. Without an advance both figures are equal.
    Numero(W, "TotalAPagar", T[kTotal] - Num(A, "ImporteAnticipo"));
    W.Cerrar();
}

// A line's discount and tax entries carry amounts: percentage of quantity × price.
void EscribirImportesLinea(TEscritorZoveNetXML& W, const QVariantMap& L)
{
    // This one base serves the line's discounts and its taxes.
    const double base = Num(L, "Cantidad") * Num(L, "Precio");
    const double dtos[] = {Num(L, "Dto1"), Num(L, "Dto2"), Num(L, "Dto3")};
    if (dtos[0] != 0 || dtos[1] != 0 || dtos[2] != 0) {
        W.Abrir(QStringLiteral("Descuentos"));
        // Each percentage applies to the full base, not to what the previous discount left. With 4
        // units at 25 the base is 100, so 10 % and 5 % give entries of 10 and 5. Zero percentages
        // are skipped.
        for (double d : dtos)
            if (d != 0)
                EscribirDescuento(W, "Descuento", "TD", d, d * base / 100, base);
        W.Cerrar();
    }
    const double iva = Num(L, "PorcentajeIVA"), rgo = Num(L, "PorcentajeRgo");
    // With neither tax the Impuestos element is not written at all.
    if (iva == 0 && rgo == 0)
        return;
    // The attribute equals the sum of the entries below: 21 % and 5.2 % on a base of 100 give
    // 26.2.
    W.Abrir(QStringLiteral("Impuestos"),
            {{QStringLiteral("Total"), NumeroATextoXML((iva + rgo) * base / 100)}});
    for (const auto& [porcentaje, codigo] : {std::pair{iva, "VAT"}, std::pair{rgo, "RE"}}) {
        if (porcentaje == 0)
            continue;
        W.Abrir(QStringLiteral("Impuesto"));
        Numero(W, "Base", base);
        Numero(W, "Importe", porcentaje * base / 100);
        Numero(W, "Porcentaje", porcentaje);
        Texto(W, "CodigoImpuesto", QLatin1String(codigo));
        W.Cerrar();
    }
    W.Cerrar();
}
} // namespace

// W must be inside the open Lineas element. CodigoAlternativo is the code found for this customer
// and article and may be empty.
void TIntercambioOdette::EscribirLineaAlbaranUBL(TEscritorZoveNetXML& W, const QVariantMap& L,
                                                 const QString& CodigoAlternativo)
{
    W.Abrir(QStringLiteral("Linea"));
    Texto(W, "ID", Txt(L, "Linea"));
    Numero(W, "Cantidad", Num(L, "Cantidad"));
    Numero(W, "Precio", Num(L, "Precio"));
    Numero(W, "Importe", Num(L, "Importe"));
    // Decides all five order elements together, so a line without order can't pick up values from
    // an order row joined on register 0.
    const bool conPedido = Campo(L, "NumeroRegistro").toInt() != 0;
    Texto(W, "SuLineaPedido", conPedido ? Txt(L, "SuLineaPedido") : QString());
    Texto(W, "LineaPedido", conPedido ? Txt(L, "LineaRegistro") : QString());
    Texto(W, "SuPedido", conPedido ? Txt(L, "SuPedido") : QString());
    Texto(W, "NumeroPedido", conPedido ? Txt(L, "NumeroRegistro") : QString());
    Texto(W, "FechaPedido", conPedido ? FechaZoveNet(Campo(L, "FechaPedido")) : QString());
    EscribirImportesLinea(W, L);
    W.Abrir(QStringLiteral("Articulo"));
    Texto(W, "Descripcion", Txt(L, "Descripcion"));
    // Written as CDATA, so characters such as < and & in the text need no escaping.
    W.ElementoCDATA(QStringLiteral("DescripcionAmpliada"), Txt(L, "DescripcionAmpliada"));
    Texto(W, "Codigo", Txt(L, "CodigoArticulo"));
    // The customer-specific code wins; the article's general one is used only when there is none.
    Texto(W, "CodigoAlternativo", CodigoAlternativo.isEmpty()
                                      ? Txt(L, "ArticuloCodigoAlternativo")
                                      : CodigoAlternativo);
    Numero(W, "NumeroBultos", Num(L, "NumeroBultos"));
    Texto(W, "Version", Txt(L, "Version"));
    // The column is trimmed before comparing, so padding does no harm, but the match is
    // case-sensitive: "si" would count as no serial control.
    const bool serie = Txt(L, "ControlNumerosSerie").trimmed() == QLatin1String("SI");
    const QString lote = Txt(L, "NumeroLote");
    W.Elemento(QStringLiteral("NumeroLote"), lote,
               {{QStringLiteral("EsSerie"), serie ? QStringLiteral("True") : QStringLiteral("False")}});
    QString caducidad;
    // An expiry date is looked up only for a real lot. For serial-controlled articles the same
    // column is marked as a serial number, and an empty lot has nothing to look up. The call is
    // made once for each such line.
    if (!serie && !lote.isEmpty()) {
        const QDate d = Almacen().FechaCaducidadLote(Txt(L, "CodigoArticulo"), lote);
        // With no valid date the text stays empty; otherwise it is midnight of the expiry day,
        // without an offset.
        if (d.isValid())
            caducidad = QDateTime(d, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    }
    Texto(W, "FechaCaducidad", caducidad);
    W.Cerrar();
    W.Cerrar();
}

// Uses the configured folder or, while that is empty, "data" beside the executable. The path is
// only put together; whether the file exists is not checked.
QString TIntercambioOdette::ArchivoInstalacion(const QString& Nombre)
{
    const QString carpeta = CarpetaInstalacion().isEmpty()
                                ? QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("data"))
                                : CarpetaInstalacion();
    return QDir(carpeta).filePath(Nombre);
}

// Returns a reference to one string shared by the whole process, so assigning to the result
// changes the folder for every later ArchivoInstalacion call. It starts empty, which selects the
// default folder.
QString& TIntercambioOdette::CarpetaInstalacion()
{
    static QString carpeta;
    return carpeta;
}

// Every query and check comes before the first write, so a false return leaves W untouched. On
// true W holds one complete Albaran element, but nothing has been saved to disk.
bool TIntercambioOdette::EscribirAlbaranUBL(int NumeroAlbaran, TEscritorZoveNetXML& W)
{
    QVariantMap A;
    if (!FilaCabecera(QString::fromLatin1(kCabeceraAlbaranUBL), NumeroAlbaran, A))
        return false;
    // FilaCabecera can succeed with an empty row, so a note that doesn't exist is reported here,
    // before the engine is asked for its totals.
    if (A.isEmpty()) {
        MensajeAviso(QStringLiteral("No existe el albarán ") + QString::number(NumeroAlbaran));
        return false;
    }
    std::array<double, 24> T{};
    if (!Facturacion().CalculaTotalesAlbaran(NumeroAlbaran, QStringLiteral("Todo"), T, false)) {
        MensajeAviso(QStringLiteral("No se han podido calcular los totales del albarán ") +
                     QString::number(NumeroAlbaran));
        return false;
    }
    QVariantMap propios;
    if (!LeerDatosPropios(propios))
        return false;
    // This is the CIF stored on the note; GenerarAlbaranZoveNet tests the one in the customer's
    // record.
    if (Txt(A, "CIF").trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("El cliente no tiene el CIF definido"));
        return false;
    }
    QList<QVariantMap> lineas;
    if (!Filas(QString::fromLatin1(kLineasAlbaranUBL), {NumeroAlbaran}, lineas))
        return false;
    // Built in step with lineas, because the loop below uses the same index for both.
    QList<QPair<int, QString>> pares;
    for (const QVariantMap& l : lineas)
        pares << qMakePair(Campo(A, "CodigoCliente").toInt(), Txt(l, "CodigoArticulo"));
    const auto alternativos = CodigosAlternativosCliente(pares);

    W.Abrir(QStringLiteral("Albaran"));
    Texto(W, "NumeroAlbaran", Txt(A, "NumeroAlbaran"));
    Texto(W, "Fecha", FechaZoveNet(Campo(A, "Fecha")));
    Texto(W, "Hora", HoraISO(Campo(A, "Fecha"), Campo(A, "Hora")));
    W.ElementoCDATA(QStringLiteral("Observaciones"), Txt(A, "Observaciones"));
    // The identifier does not derive from the note number, so it can't be used to recognise the
    // same note.
    Texto(W, "UUID", NuevoGUID());
    EscribirEmisor(W, propios, A);
    EscribirReceptorYEntrega(W, A);
    EscribirImportes(W, A, T);
    // Cantidad is the number of lines, not the sum of their quantities.
    W.Abrir(QStringLiteral("Lineas"),
            {{QStringLiteral("Cantidad"), QString::number(lineas.size())}});
    for (int i = 0; i < lineas.size(); ++i)
        EscribirLineaAlbaranUBL(W, lineas.at(i), alternativos.value(pares.at(i)));
    W.Cerrar();
    W.Cerrar();
    return true;
}

// Runs in three steps: build the exchange text, save it, transform the saved file. The path of the
// UBL file is returned, and an empty string stands for failure at any step.
QString TIntercambioOdette::GenerarAlbaranUBLZoveNet(int NumeroAlbaran)
{
    TEscritorZoveNetXML w;
    if (!EscribirAlbaranUBL(NumeroAlbaran, w))
        return {};
    const QString intermedio = Guardar(w, QStringLiteral("Alb"), NumeroAlbaran);
    if (intermedio.isEmpty())
        return {};
    // The prefix "AlbUBL" keeps the result's name apart from the intermediate file's, which is
    // saved under "Alb".
    const QString ubl =
        RutaArchivoZoveNet(m_odette->Parametro(QStringLiteral("CarpetaDocumentosZOVENET")),
                           NombreArchivoZoveNet(QStringLiteral("AlbUBL"), NumeroAlbaran));
    QString error;
    const bool ok = TbcZNE().TransformarDocumentoAUbl(
        intermedio, ubl, ArchivoInstalacion(QStringLiteral("XmlAlbaranToUBLInvoice.xslt")), error);
    // Removed before the result is tested, so that both outcomes pass through this one line. The
    // transformation must have finished reading it by then.
    QFile::remove(intermedio);
    if (!ok) {
        // A failed transformation may have left a partial file; if there is none, remove simply
        // returns false.
        QFile::remove(ubl);
        MensajeAviso(QStringLiteral("Error: ") + error);
        return {};
    }
    return ubl;
}

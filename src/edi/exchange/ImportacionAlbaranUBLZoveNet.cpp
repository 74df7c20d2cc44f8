// A supplier's UBL despatch advice, as the installation's stylesheet gives it (root "Entrada"),
// imported as a goods receipt: the supplier by its tax identifier, the header's percentages by
// their kind, the receiving address by name; the lines until one carries nothing, each article by
// our code or the supplier's, the price and discounts of the supplier's specification when the
// line has no price, the taxes of the file or of the purchase. Stored as the Zove Net delivery
// note import stores it: through the receipts service, in one transaction.
#include "edi/exchange/TIntercambioOdette.h"

#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <QTime>
#include <QTimeZone>

namespace
{
// Reads a despatch advice into a receipt header and a list of lines, then hands both to
// GrabarAlbaranRecibido, so storage starts only once the whole document has been read.
// LeerAlbaranUBLZoveNet fills the header first, because the supplier and date found there are
// inputs to every LeerLineaEntradaUBL call. Lines are then priced and linked to a purchase order
// as a complete list. Problems end up as text appended to Mensajes, with exceptions from the
// reading steps caught in one place.
const QString kLineasEntrada = QStringLiteral("Entrada.Lineas");

// An ISO 8601 time (hh:mm:ss[.zzz][Z|±hh:mm]) as the local time of day; invalid when it reads
// no time.
QTime HoraLocalISO(const QString& Texto, const QDate& Dia)
{
    // For example "10:30:00+02:00" gives an offset of 7200 seconds and leaves "10:30:00", which is
    // 08:30 UTC and comes back as 09:30 on a machine running at UTC+1.
    QString t = Texto.trimmed();
    int offset = 0;
    bool conZona = false;
    if (t.endsWith(QLatin1Char('Z'))) {
        t.chop(1);
        conZona = true;
    } else if (t.size() > 6 && (t.at(t.size() - 6) == QLatin1Char('+') ||
                                t.at(t.size() - 6) == QLatin1Char('-'))) {
        const QTime z = QTime::fromString(t.right(5), QStringLiteral("hh:mm"));
        // An unreadable offset invalidates the whole time instead of being taken as zero, which
        // would silently shift the hour.
        if (!z.isValid())
            return {};
        offset = (z.hour() * 3600 + z.minute() * 60) *
                 (t.at(t.size() - 6) == QLatin1Char('-') ? -1 : 1);
        t.chop(6);
        conZona = true;
    }
    // Only the first eight characters count, so fractions of a second are dropped here.
    QTime h = QTime::fromString(t.left(8), QStringLiteral("hh:mm:ss"));
    if (!h.isValid())
        return {};
    // A time without a zone is taken as already local.
    if (!conZona)
        return h;
    // The day matters because the local offset can change with daylight saving; only the time of
    // day is returned.
    return QDateTime(Dia, h, QTimeZone(offset)).toLocalTime().time();
}
} // namespace

// Returns false only for the empty line that ends the document, before any article lookup. The
// caller must pass a freshly built l and a header date already validated, since Fecha selects the
// supplier's price.
bool TIntercambioOdette::LeerLineaEntradaUBL(const TDocumentoZoveNetXML& d, int n, int Proveedor,
                                             const QDateTime& Fecha, TLineaEntrada& l)
{
    TSqlConnection& c = Conexion();
    const QString donde = QStringLiteral("la línea ") + QString::number(n);
    const auto valor = [&](const QString& Campo) {
        return d.LeerValorXML(kLineasEntrada, QStringLiteral("Texto"),
                              QStringLiteral("Linea.") + Campo, {}, n);
    };
    const QString codigo = valor(QStringLiteral("Articulo.Codigo"));
    const QString alternativo = valor(QStringLiteral("Articulo.CodigoAlternativo"));
    l.Descripcion = valor(QStringLiteral("Articulo.Descripcion")).left(40);
    const auto cantidad = NumeroImportadoZoveNet(valor(QStringLiteral("Cantidad")),
                                                 QStringLiteral("Cantidad"), donde);
    // The price is read only when there is a quantity, so a line without one counts as having no
    // price and takes the supplier's further down.
    const auto precio =
        cantidad ? NumeroImportadoZoveNet(valor(QStringLiteral("Precio")), QStringLiteral("Precio"),
                                          donde)
                 : std::nullopt;
    // All of these must be missing together: a line with just a description is still a line and
    // does not stop the import.
    if (codigo.isEmpty() && alternativo.isEmpty() && l.Descripcion.isEmpty() && !cantidad &&
        precio.value_or(0) == 0)
        return false;
    l.Linea = n;
    // The article is resolved before taxes and price because both fallbacks below look it up by
    // l.CodigoArticulo.
    l.CodigoArticulo =
        ArticuloImportadoZoveNet(c, codigo, {}, alternativo, "PROVARTI", "CodigoProveedor", Proveedor)
            .left(30);
    l.Cantidad = cantidad.value_or(0);
    l.Precio = TImporte::DeDouble(precio.value_or(0));

    // The line's own records: its discounts in their order, its VAT and surcharge.
    double dtos[3] = {0, 0, 0};
    int dto = 0;
    // Records of another kind take no slot: TD 10, EAB 2, TD 5 gives 10, 5 and 0. A fourth TD is
    // ignored.
    for (const QStringList& r : d.LeerRegistrosXML(kLineasEntrada,
                                                   QStringLiteral("Linea.Descuentos.Descuento"),
                                                   {QStringLiteral("Tipo"), QStringLiteral("Porcentaje")}, n))
        if (r.at(0) == QLatin1String("TD") && dto < 3)
            dtos[dto++] = NumeroImportadoZoveNet(r.at(1), QStringLiteral("Descuento"), donde).value_or(0);
    std::optional<double> iva, rgo;
    for (const QStringList& r : d.LeerRegistrosXML(kLineasEntrada,
                                                   QStringLiteral("Linea.Impuestos.Impuesto"),
                                                   {QStringLiteral("Tipo"), QStringLiteral("Porcentaje")}, n)) {
        // The reference picks the target, and !destino keeps the first value read for each kind.
        // Kinds other than VAT and RE would point at rgo too, so the next condition has to exclude
        // them.
        std::optional<double>& destino = r.at(0) == QLatin1String("VAT") ? iva : rgo;
        if ((r.at(0) == QLatin1String("VAT") || r.at(0) == QLatin1String("RE")) && !destino)
            destino = NumeroImportadoZoveNet(r.at(1), r.at(0), donde);
    }
    l.Dto1 = TImporte::DeDouble(dtos[0]);
    l.Dto2 = TImporte::DeDouble(dtos[1]);
    l.Dto3 = TImporte::DeDouble(dtos[2]);
    // VAT decides the source of both rates. With VAT in the file, a missing surcharge means 0;
    // without it, even a surcharge given in the file gives way to the purchase rates.
    if (iva) {
        l.PorcentajeIVA = *iva;
        l.PorcentajeRgo = rgo.value_or(0);
    } else {
        l.PorcentajeIVA = Almacen().PorcentajeIVACompra(Proveedor, l.CodigoArticulo, QString());
        l.PorcentajeRgo = Almacen().PorcentajeRgoCompra(Proveedor, l.CodigoArticulo, QString());
    }
    // Without a price, the supplier's: its price and discounts for the quantity and the date.
    if (!precio && !l.CodigoArticulo.isEmpty()) {
        const QVariantList e = Almacen()
                                   .MirarEspecificacionRangoProveedor(Proveedor, l.CodigoArticulo,
                                                                      Fecha, l.Cantidad, 0)
                                   .toList();
        // A specification replaces the discounts as well as the price, including those read from
        // the file, so the two sources are not mixed. With no specification the price stays 0 and
        // the file's discounts stand.
        if (!e.isEmpty()) {
            l.Precio = TImporte::DeDouble(e.value(0).toDouble());
            l.Dto1 = TImporte::DeDouble(e.value(1).toDouble());
            l.Dto2 = TImporte::DeDouble(e.value(2).toDouble());
            l.Dto3 = TImporte::DeDouble(e.value(3).toDouble());
        }
    }
    return true;
}

int TIntercambioOdette::ImportarAlbaranUBLZoveNet(const QString& FicheroZoveNetXML,
                                                  int NumeroRegistro, QString& Mensajes,
                                                  const QStringList* Almacenes)
{
    TCabeceraEntrada e;
    QList<TLineaEntrada> lineas;
    // A failed read may leave e and lineas half filled, so they are dropped here and 0 is
    // returned.
    if (!LeerAlbaranUBLZoveNet(FicheroZoveNetXML, NumeroRegistro, e, lineas, Mensajes))
        return 0;
    return GrabarAlbaranRecibido(e, lineas, Almacenes, Mensajes);
}

bool TIntercambioOdette::LeerAlbaranUBLZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                                              TCabeceraEntrada& e, QList<TLineaEntrada>& lineas,
                                              QString& Mensajes)
{
    TDocumentoZoveNetXML d;
    QString error;
    if (!d.CargarArchivo(FicheroZoveNetXML, error)) {
        Mensajes += error + kFinLineaZoveNet;
        return false;
    }
    const auto cabecera = [&](const QString& Ruta) {
        return d.LeerValorXML(QStringLiteral("Entrada.") + Ruta, QStringLiteral("Texto"));
    };
    const QString cif = cabecera(QStringLiteral("Emisor.CIF"));
    if (cif.isEmpty()) {
        Mensajes +=
            QStringLiteral("El archivo XML no tiene el CIF/NIF definido.") + kFinLineaZoveNet;
        return false;
    }
    TSqlConnection& c = Conexion();
    try {
        // Must run first: e.CodigoProveedor and e.CodigoMoneda are set by no other step here, and
        // the lines depend on them.
        CabeceraEntradaDelProveedorZoveNet(c, cif, NumeroRegistro, e);
        const QString fecha = cabecera(QStringLiteral("Fecha"));
        // "2024-03-15" is read as "20240315". The dashes are removed from a copy because remove
        // works in place and the error message quotes the original text.
        e.Fecha = LeerFechaZoveNet(QString(fecha).remove(QLatin1Char('-')));
        if (!e.Fecha.isValid())
            FallarImportacionZoveNet(QStringLiteral("La fecha \"%1\" no es válida.").arg(fecha));
        const QTime hora = HoraLocalISO(cabecera(QStringLiteral("Hora")), e.Fecha.date());
        // The day part is fixed, so only the time carries information. A missing or unreadable
        // time falls back to the current one.
        e.Hora = QDateTime(QDate(1899, 12, 30), hora.isValid() ? hora : QTime::currentTime());
        e.NumeroAlbaran = cabecera(QStringLiteral("NumeroAlbaran")).left(20);
        // The header's records by their kind: the first of each.
        const struct {
            const char* Lista;
            const char* Tipo;
            double* Destino;
        } porcentajes[] = {{"Descuentos.Descuento", "TD", &e.DtoComercial},
                           {"Descuentos.Descuento", "EAB", &e.DtoPPago},
                           {"Cargos.Cargo", "FI", &e.RgoFinanciacion}};
        // "Descuentos.Descuento" is split into the list "Entrada.Descuentos" and its record
        // "Descuento". When no record has the wanted kind, the value already in the header stays.
        for (const auto& p : porcentajes) {
            const QString lista = QLatin1String(p.Lista);
            for (const QStringList& r :
                 d.LeerRegistrosXML(QStringLiteral("Entrada.") + lista.section('.', 0, 0),
                                    lista.section('.', 1),
                                    {QStringLiteral("Tipo"), QStringLiteral("Porcentaje")}))
                if (r.at(0) == QLatin1String(p.Tipo)) {
                    *p.Destino = NumeroImportadoZoveNet(r.at(1), r.at(0),
                                                        QStringLiteral("la cabecera"))
                                     .value_or(0);
                    break;
                }
        }
        // Names may repeat, so the lowest code wins. Without a name the header's address is left
        // as it was.
        const QString recepcion = cabecera(QStringLiteral("Entrega.Nombre"));
        if (!recepcion.isEmpty())
            e.CodigoDireccionRecepcion = PrimerValorZoveNet(
                c,
                QStringLiteral(
                    "SELECT Codigo FROM DIRRECEP WHERE Nombre = ? ORDER BY Codigo LIMIT 1"),
                {recepcion});

        // Lines count from 1 with no known total; the first empty one ends the loop, and any after
        // it are not read. Declaring l inside gives each line clean fields.
        for (int n = 1;; ++n) {
            TLineaEntrada l;
            if (!LeerLineaEntradaUBL(d, n, e.CodigoProveedor, e.Fecha, l))
                break;
            lineas << l;
        }
        ImportesLineasZoveNet(lineas, e.CodigoMoneda);
        // The order of the first line is the receipt's: each line fulfils its article's line.
        const int pedido = lineas.isEmpty()
                               ? 0
                               : PedidoComprasExistenteZoveNet(c, d.LeerValorXML(kLineasEntrada,
                                                                   QStringLiteral("Texto"),
                                                                   QStringLiteral("Linea.NumeroPedido"),
                                                                   {}, 1));
        TPedidosDelAlbaranZoveNet pedidos(c);
        // Lines are taken by reference so that what Vincular changes stays in lineas, which is
        // what gets stored.
        for (TLineaEntrada& l : lineas)
            pedidos.Vincular(pedido, l);
        return true;
    } catch (const std::exception& x) {
        // Appended, not assigned, so messages already gathered by the caller survive.
        Mensajes += QString::fromStdString(x.what()) + kFinLineaZoveNet;
        return false;
    }
}

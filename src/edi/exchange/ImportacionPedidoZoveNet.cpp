// A received Zove Net "Pedido" as a new customer order: the sender by its tax identifier, the
// header's address, discounts, carrier, payment terms and delivery address, then its lines with
// their articles, prices, taxes and dates. Every look-up binds the file's values; the order and
// its lines are one transaction, so a line that cannot be written leaves no order behind.
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kPendientePedido = QStringLiteral("Pendiente");
// Ends in a dot because the header paths are appended to it as they stand; the line root below has
// none, since the reader receives it apart from the relative path and the position.
const QString kRaizInfoPedido = QStringLiteral("Pedido.InfoGeneral.");
const QString kRaizLineasPedido = QStringLiteral("Pedido.ListLineas");
// Tries of the next number while other workstations take the ones before.
constexpr int kIntentosNumeroZoveNet = 20;

// A value of the document as the row takes it: an empty text is left out (invalid: the column
// stays null), a number that is no number ends the import.
QVariant NumeroImportado(const QString& Texto, const QString& Columna, const QString& Donde)
{
    if (const auto v = NumeroImportadoZoveNet(Texto, Columna, Donde))
        return *v;
    return {};
}

QVariant TextoImportado(const QString& Texto, int Longitud)
{
    // A text longer than its column is cut without a message, so the insert does not depend on how
    // the database treats an overlong value.
    return Texto.isEmpty() ? QVariant() : QVariant(Texto.left(Longitud));
}

// An empty text leaves the key out of the map altogether. The insert takes its columns from the
// map's keys, so a missing key is a column the statement does not give.
void PonerTexto(QVariantMap& Fila, const QString& Columna, const QString& Texto, int Longitud)
{
    if (const QVariant v = TextoImportado(Texto, Longitud); v.isValid())
        Fila.insert(Columna, v);
}

// The look-ups answer 0 when they have no code; 0 is kept out of the row and is not written as if
// it were one.
void PonerCodigo(QVariantMap& Fila, const QString& Columna, int Codigo)
{
    if (Codigo != 0)
        Fila.insert(Columna, Codigo);
}

// The columns of an imported order line, in the order its values are given; one the file gives
// no value keeps its default.
enum EColumnaLineaPedido {
    // Each enumerator is an index both into the row's value list and into kColumnasLineaPedido, so
    // a column added or moved here needs the same change there.
    kNumeroRegistro,
    kLinea,
    kCodigoCliente,
    kEstado,
    kFecha,
    kCodigoArticulo,
    kDescripcion,
    kCantidad,
    // Price and the three discounts must stay adjacent and in this order: the import fills them in
    // loops as kDto1 + i and kPrecio + i.
    kPrecio,
    kDto1,
    kDto2,
    kDto3,
    kPorcentajeIVA,
    kPorcentajeRgo,
    kImporte,
    kFechaEntregaJIT,
    kFechaEntrega,
    kNumeroColumnasLinea
};
// Paired with the enum by position alone. Two names swapped here would still compile and would
// store each value in the other's column.
constexpr const char* kColumnasLineaPedido[kNumeroColumnasLinea] = {
    "NumeroRegistro", "Linea",          "CodigoCliente", "Estado",
    "Fecha",          "CodigoArticulo", "Descripcion",   "Cantidad",
    "Precio",         "Dto1",           "Dto2",          "Dto3",
    "PorcentajeIVA",  "PorcentajeRgo",  "Importe",       "FechaEntregaJIT",
    "FechaEntrega"};

// The customer's delivery address of what the file names of it (name, address, postcode), ""
// when it names nothing or no address matches.
QString DireccionEnvioImportada(TSqlConnection& c, const TDocumentoZoveNetXML& d, int CodigoCliente)
{
    QString sql = QStringLiteral(
        "SELECT CodigoDireccion FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = 'Envio'");
    // The customer's code is the first bound value; every condition added below appends its own
    // value in the same step, which keeps placeholders and values in the same order.
    QVariantList valores{CodigoCliente};
    const QPair<const char*, const char*> campos[] = {
        {"NombreEntidad", "Nombre"}, {"Direccion", "Direccion"}, {"CodigoPostal", "CodigoPostal"}};
    for (const auto& campo : campos) {
        const QString valor =
            d.LeerValorXML(kRaizInfoPedido + QStringLiteral("Movimiento.Entidad.Direccion.") +
                               QLatin1String(campo.first),
                           QStringLiteral("Texto"));
        if (valor.isEmpty())
            continue;
        // The text put into the statement is a column name from the fixed list above; what the
        // file says travels as a bound value.
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(campo.second));
        valores << valor;
    }
    // One value means that the file named nothing beyond the customer, and the query would then
    // pick any first delivery address. With a name and a postcode there are three values and both
    // must match; the lowest address code wins.
    return valores.size() > 1
               ? PrimerValorZoveNet(c, sql + QStringLiteral(" ORDER BY CodigoDireccion LIMIT 1"),
                                    valores)
               : QString();
}

// The order's header as the file and the customer give it (no number yet).
QVariantMap CabeceraPedidoImportada(TSqlConnection& c, const TDocumentoZoveNetXML& d,
                                    const QVariantMap& Cliente)
{
    const auto cabecera = [&](const QString& Ruta) {
        return d.LeerValorXML(kRaizInfoPedido + Ruta, QStringLiteral("Texto"));
    };
    const int codigoCliente = CampoDocumentoVenta(Cliente, QStringLiteral("Codigo")).toInt();
    QVariantMap p;
    p.insert(QStringLiteral("CodigoCliente"), codigoCliente);
    p.insert(QStringLiteral("Estado"), kPendientePedido);
    p.insert(QStringLiteral("Cambio"), 1);
    // The dashes are taken out first, so a year-month-day text arrives as eight digits. A date
    // that cannot be read leaves the column out, and the lines then get no date either.
    const QDateTime fecha =
        LeerFechaZoveNet(cabecera(QStringLiteral("Fecha")).remove(QLatin1Char('-')));
    if (fecha.isValid())
        p.insert(QStringLiteral("Fecha"), fecha);
    PonerTexto(p, QStringLiteral("SuPedido"), cabecera(QStringLiteral("Numeros.NumeroTramitador")),
               30);
    // Freight terms and currency come from the customer's record, not from the file, and are left
    // out when the customer has none.
    for (const QString& columna : {QStringLiteral("TipoPortes"), QStringLiteral("CodigoMoneda")})
        if (!TextoDocumentoVenta(Cliente, columna).isEmpty())
            p.insert(columna, CampoDocumentoVenta(Cliente, columna));
    // Element of the file, column of the order and longest text stored. The names differ for some:
    // Ciudad goes to Poblacion and Region to Provincia.
    const struct {
        const char* Elemento;
        const char* Columna;
        int Longitud;
    } direccion[] = {{"NombreEntidad", "Nombre", 40},      {"Direccion", "Direccion", 100},
                     {"CodigoPostal", "CodigoPostal", 20}, {"Ciudad", "Poblacion", 40},
                     {"Region", "Provincia", 40},          {"Pais", "Pais", 40}};
    for (const auto& campo : direccion)
        PonerTexto(p, QLatin1String(campo.Columna),
                   cabecera(QStringLiteral("Entidades.Comprador.Direccion.") +
                            QLatin1String(campo.Elemento)),
                   campo.Longitud);
    const QVariantMap porcentajes =
        PorcentajesCabeceraZoveNet(d, QStringLiteral("Pedido.InfoGeneral"));
    // The keys are already column names; a percentage under a key set earlier would replace that
    // value.
    for (auto i = porcentajes.cbegin(); i != porcentajes.cend(); ++i)
        p.insert(i.key(), i.value());
    // Kept as the text the file gives, not converted to a date, so an unusual wording is stored
    // too.
    PonerTexto(p, QStringLiteral("PlazoEntrega"),
               cabecera(QStringLiteral("Movimiento.Fechas.FechaRequerida")), 30);
    PonerCodigo(
        p, QStringLiteral("CodigoTransporte"),
        TransportePorNombreZoveNet(
            c, cabecera(QStringLiteral("Movimiento.Transporte.Agencia.Direccion.NombreEntidad"))));
    // The customer's own payment terms go along with the file's description, so the look-up has
    // both to decide with.
    PonerCodigo(p, QStringLiteral("CodigoFPago"),
                FormaPagoPorDescripcionZoveNet(
                    c, cabecera(QStringLiteral("Pago.Forma")),
                    CampoDocumentoVenta(Cliente, QStringLiteral("CodigoFPago")).toInt()));
    // The lines read this code back from the header to work out their transit days; without a
    // match they work with an empty address.
    PonerTexto(p, QStringLiteral("CodigoDireccionEnvio"),
               DireccionEnvioImportada(c, d, codigoCliente), 10);
    return p;
}
} // namespace

// Built at the first call and kept for the later ones, on the same database as the import's
// transaction.
TMDPedidos& TIntercambioOdette::Pedidos()
{
    // Its own: the program's order module does not tell which database it is on.
    if (!m_pedidos)
        m_pedidos = new TMDPedidos(m_odette->Database(), Facturacion(), this);
    return *m_pedidos;
}

// Returns the number of the order written, or 0 with the reasons appended to Mensajes. A positive
// NumeroRegistro is used as it is; otherwise the next free number is taken.
int TIntercambioOdette::ImportarPedidoZoveNet(const QString& FicheroZoveNetXML, int NumeroRegistro,
                                              QString& Mensajes)
{
    TDocumentoZoveNetXML d;
    QString cif;
    if (!AbrirDocumentoRecibidoZoveNet(d, FicheroZoveNetXML, kRaizInfoPedido, cif, Mensajes))
        return 0;
    TSqlConnection& c = Conexion();
    // Number and line are declared outside the try so that the handler can still name the line
    // being written when something throws.
    int numero = 0;
    int linea = 0;
    try {
        const QVariantMap cliente = FilaDocumentoVenta(
            c,
            QStringLiteral(
                "SELECT Codigo, TipoPortes, CodigoFPago, CodigoMoneda FROM CLIENTE WHERE CIF = ? "
                "ORDER BY Codigo LIMIT 1"),
            {cif});
        // Failures inside the try are raised as exceptions; the code after each of these calls
        // counts on not being reached.
        if (cliente.isEmpty())
            FallarImportacionZoveNet(QStringLiteral("No existe un cliente con el CIF/NIF ") + cif);
        QVariantMap p = CabeceraPedidoImportada(c, d, cliente);
        p.insert(QStringLiteral("CIF"), cif.left(30));

        // Opened inside the try, so an exception destroys the guard, and with it the unconfirmed
        // order, before the handler composes its message.
        TTransaccion t(m_odette->Database());
        // May run once per number tried, so it overwrites the number in the header each time; the
        // header ends up with the number that was finally stored.
        const auto insertar = [&](qint64 n) {
            p.insert(QStringLiteral("NumeroRegistro"), n);
            return InsertarFilaDocumentoVenta(c, QStringLiteral("PEDIDO"), p.keys(), p);
        };
        // The number given replaces an order just deleted: that one or none.
        TNumeracion::TResultado r;
        if (NumeroRegistro > 0) {
            // The result is filled by hand so that the check below serves both ways of numbering.
            // There is no second try here: a number already taken is a failure.
            r.Numero = NumeroRegistro;
            r.Fallo = insertar(NumeroRegistro);
        } else {
            r = TNumeracion(c).InsertarSiguiente(QStringLiteral("PEDIDO"),
                                                 QStringLiteral("NumeroRegistro"), insertar,
                                                 kIntentosNumeroZoveNet);
        }
        if (!r.Ok())
            FallarImportacionZoveNet(QStringLiteral("No ha sido posible insertar el Pedido: ") +
                                     r.Motivo());
        numero = int(r.Numero);
        // The line counter is passed by reference and moves with the loop, which is how the
        // handler learns where an exception came from.
        ImportarLineasPedido(d, numero, p, linea);
        // The lines are done, so a failure to commit must not be reported as a failure of the last
        // line.
        linea = 0;
        if (!t.Confirmar())
            FallarImportacionZoveNet(QStringLiteral("No ha sido posible grabar el Pedido ") +
                                     QString::number(numero));
        return numero;
    } catch (const std::exception& e) {
        if (linea > 0)
            Mensajes += QStringLiteral("No ha sido posible insertar el Pedido/Línea %1/%2")
                            .arg(numero)
                            .arg(linea) +
                        kFinLineaZoveNet;
        Mensajes += QString::fromStdString(e.what()) + kFinLineaZoveNet;
        return 0;
    }
}

// Writes one row per line of the file inside the caller's transaction. It reports failure by
// throwing, and Linea then holds the position that failed.
void TIntercambioOdette::ImportarLineasPedido(const TDocumentoZoveNetXML& d, int Numero,
                                              const QVariantMap& Cabecera, int& Linea)
{
    TSqlConnection& c = Conexion();
    // Columns the header left out read as 0, an empty text or an invalid date, so these reads need
    // no check of their own.
    const int cliente = Cabecera.value(QStringLiteral("CodigoCliente")).toInt();
    const QVariant fecha = Cabecera.value(QStringLiteral("Fecha"));
    const int moneda = Cabecera.value(QStringLiteral("CodigoMoneda")).toInt();
    const QString envio = Cabecera.value(QStringLiteral("CodigoDireccionEnvio")).toString();
    // The VAT mode is derived from the order number only when orders are numbered by series;
    // otherwise an empty mode is handed to the tax look-ups.
    const QString modalidad = Pedidos().NumeracionPorSeries()
                                  ? Facturacion().CalculaModalidadIVASerie(Numero)
                                  : QString();
    const int transito = Pedidos().CalculaDiasTransito(cliente, envio);
    QVariantList l, ligados;
    for (int n = 1;; ++n) {
        // Set before anything of the line is read, so a number that cannot be converted is also
        // reported under the right line.
        Linea = n;
        const QString donde = QStringLiteral("la línea ") + QString::number(n);
        const auto valor = [&](const QString& Ruta, const QString& Condicion = {}) {
            return d.LeerValorXML(kRaizLineasPedido, QStringLiteral("Texto"), Ruta, Condicion, n);
        };
        const auto numero = [&](EColumnaLineaPedido Columna, const QString& Texto) {
            l[Columna] =
                NumeroImportado(Texto, QLatin1String(kColumnasLineaPedido[Columna]), donde);
        };
        const QString ids = QStringLiteral("Linea.ListArticulos.ArticuloID");
        const QString articulo =
            ArticuloImportadoZoveNet(c, valor(ids, QStringLiteral("tipo=CODIGO_VENDEDOR")),
                                     valor(ids, QStringLiteral("tipo=EAN")),
                                     valor(ids, QStringLiteral("tipo=CODIGO_COMPRADOR")),
                                     "CLIEARTI", "CodigoCliente", cliente);
        const QString descripcion = valor(QStringLiteral("Linea.Nombre.Texto"));
        const QString cantidad = valor(QStringLiteral("Linea.Cantidad"));
        const QString precio = valor(QStringLiteral("Linea.PrecioBruto.Importe"));
        // The file gives no count of lines: the first position without article, description,
        // quantity and price ends the reading, and whatever follows it is not read.
        if (articulo.isEmpty() && descripcion.isEmpty() && cantidad.isEmpty() && precio.isEmpty())
            return;

        // The list is reused between lines. Clearing it keeps a value such as the previous line's
        // delivery date from passing into a line that has none.
        l.fill(QVariant(), kNumeroColumnasLinea);
        l[kNumeroRegistro] = Numero;
        l[kLinea] = n;
        l[kCodigoCliente] = cliente;
        l[kEstado] = kPendientePedido;
        l[kFecha] = fecha;
        l[kCodigoArticulo] = TextoImportado(articulo, 30);
        l[kDescripcion] = TextoImportado(descripcion, 40);
        numero(kCantidad, cantidad);
        numero(kPrecio, precio);
        // The three discounts share one path and differ in the condition that selects them; i = 2
        // writes kDto3.
        for (int i = 0; i < 3; ++i)
            numero(EColumnaLineaPedido(kDto1 + i),
                   valor(QStringLiteral("Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje"),
                         kCondicionDtoZoveNet[i]));
        const QString impuestos = QStringLiteral("Linea.ListImpuestos.Impuesto.Porcentaje");
        const QString iva = valor(impuestos, QStringLiteral("tipo=VAT"));
        // The two tax rates come from one source: both from the file when it states VAT, both from
        // the warehouse module when it does not.
        if (iva.isEmpty()) {
            l[kPorcentajeIVA] = Almacen().PorcentajeIVAVenta(cliente, articulo, modalidad);
            l[kPorcentajeRgo] = Almacen().PorcentajeRgoVenta(cliente, articulo, modalidad);
        } else {
            numero(kPorcentajeIVA, iva);
            numero(kPorcentajeRgo, valor(impuestos, QStringLiteral("tipo=RE")));
        }
        // A line without a price takes the customer's conditions for its quantity and date.
        if (precio.trimmed().isEmpty()) {
            const QVariantList condiciones =
                Almacen()
                    .MirarEspecificacionRangoCliente(cliente, articulo, fecha.toDateTime(),
                                                     l[kCantidad].toDouble(), 1)
                    .toList();
            // The conditions are stored from kPrecio onwards: the first is the price and the next
            // three replace the discounts read from the file. A shorter list leaves the remaining
            // discounts as they were.
            for (int i = 0; i < condiciones.size() && i < 4; ++i)
                l[kPrecio + i] = condiciones.at(i).toDouble();
        }
        // Must come after the conditions above, which may have changed price and discounts. Values
        // still unset count as 0 in the calculation.
        l[kImporte] = Almacen()
                          .CalculaImporteLinea(l[kCantidad].toDouble(), l[kPrecio].toDouble(),
                                               l[kDto1].toDouble(), l[kDto2].toDouble(),
                                               l[kDto3].toDouble(), moneda)
                          .ADouble();
        const QDateTime jit = LeerFechaZoveNet(
            valor(QStringLiteral("Linea.ListMovimientos.Movimiento.Fechas.FechaRequerida"),
                  QStringLiteral("tipo=ENTREGA")));
        if (jit.isValid()) {
            l[kFechaEntregaJIT] = jit;
            // Goods must leave before the customer needs them: with 3 days of transit, a line
            // required on the 20th gets the 17th as its delivery date.
            l[kFechaEntrega] = jit.addDays(-transito);
        }
        const TSqlResult r = c.Execute(
            SqlFilaPorColumnas(QStringLiteral("LPEDIDO"), kColumnasLineaPedido, l, ligados),
            ligados);
        // The statement reports its failure in the result, so it is turned into an exception here;
        // otherwise the order would be committed without this line.
        if (!r.ok)
            FallarImportacionZoveNet(r.error);
    }
}

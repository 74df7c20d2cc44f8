/*
 * Computes the totals and state of web baskets (PEDIWEB, LPEDIWEB) and turns accepted ones into
 * customer orders (PEDIDO, LPEDIDO). The stored Estado of a basket is not rewritten here: a
 * decision is added as an EVENTO row, and the latest one overrides the stored state. Accepting and
 * rejecting both go through Decidir, which checks the state, runs the work and then records the
 * event in one transaction; the work of accepting is TraspasarPedidoWeb, whose rows reach the
 * tables through GenerarPedido and Insertar. Failures travel as a false return with the text in
 * Error, or as an exception from Leer, which Decidir and EliminarPedidoWeb convert to the first
 * form.
 */
#include "sales/orders/PedidosWeb.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace
{
// The key shared by the insert, the lookup and the delete of decision events; changing it would
// leave the events already stored unseen, and their baskets would fall back to the stored Estado.
const QString kAccionEstadoPedidoWeb = QStringLiteral("CambiarEstadoPedidoWeb");
// Written as the event's ParametrosAccion and compared with it after its spaces are removed, so
// neither of these two words may contain a space.
const QString kAceptado = QStringLiteral("Aceptado");
const QString kRechazado = QStringLiteral("Rechazado");

// The fields an order and its lines take from outside (a basket, an import); any other name
// given is ignored.
const QStringList kCamposPedido = {
    "NumeroRegistro", "Fecha", "SuPedido", "CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda", "Cambio",
    "CodigoTransporte", "CodigoDireccionEnvio", "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
    "Provincia", "Pais", "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImporteAnticipo", "TipoPortes",
    "Estado", "Observaciones", "Incoterms", "ImportePortes", "PesoNeto", "PesoBruto", "NumeroBultos", "TipoEmbalaje",
    "ImporteEmbalaje", "PorcentajeIVAPortes", "PorcentajeRgoPortes", "PlazoEntrega", "CodigoReexpedidor", "Reexpedidor",
    "Seguros", "Fletes", "Volumen", "MarcasEmbalaje", "CIF", "TipoPedido", "NumeroRegistroWeb"};
// Insertar applies this list to whatever table is not PEDIDO.
const QStringList kCamposLineaPedido = {
    "NumeroRegistro", "Linea", "Fecha", "CodigoCliente", "CodigoArticulo", "Descripcion", "DescripcionAmpliada",
    "Cantidad", "Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo", "FechaEntrega", "Estado",
    "NumeroOrden", "Version", "NumeroOferta", "LineaOferta", "FechaEntregaJIT"};

// The basket's columns that travel to the order unchanged (those the order has).
const QStringList kCabeceraCesta = {
    "Fecha", "SuPedido", "CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda", "Cambio", "CodigoTransporte",
    "CodigoDireccionEnvio", "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
    "CIF", "TipoPortes", "ImportePortes", "DtoPPago", "DtoComercial", "DtoEspecial", "RgoFinanciacion", "PesoNeto",
    "Observaciones"};
// TraspasarPedidoWeb builds its SELECT from this list and reads the row back by position, with the
// article's description right after the last entry. Columns may be added or moved here without
// touching those indexes.
const QStringList kLineaCesta = {"Linea", "Fecha", "CodigoCliente", "CodigoArticulo", "DescripcionAmpliada", "Cantidad",
                                 "Precio", "Dto1", "Dto2", "Dto3", "Importe", "FechaEntrega"};

// Throwing leaves nested calls at once; inside Decidir the text ends up in Error.
[[noreturn]] void FalloCesta(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// For reads whose failure must not pass for an empty result: a failed query throws, so the rows
// returned are those of a query that ran.
TSqlResult Leer(TSqlConnection& c, const QString& sql, const QVariantList& valores)
{
    TSqlResult r = c.Execute(sql, valores);
    if (!r.ok)
        FalloCesta(r.error);
    return r;
}

// A null or blank value counts as no, and so does anything else but "SI" in whatever case.
bool EsSi(const QVariant& v) { return v.toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }
} // namespace

// Installs defaults that work without the orders module: numbers straight from the numbering
// service and no transit days. UsarPedidos replaces both.
TPedidosWeb::TPedidosWeb(TXOQDatabase* Database, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_almacen(Almacen)
{
    // Series 0 means numbering without a range. An unknown series gives -1, which
    // TraspasarPedidoWeb refuses along with 0.
    NuevoNumeroRegistro = [this](int serie) -> qint64 {
        TNumeracion numeracion(Conexion());
        if (serie == 0)
            return numeracion.Siguiente(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"));
        const std::optional<TSerie> s = numeracion.Serie(serie);
        return s ? numeracion.Siguiente(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), s->Rango()) : -1;
    };
    DiasTransito = [](int, const QString&) { return 0; };
}

// The two functions keep a reference to Pedidos, so it must outlive the last transfer made through
// this object.
void TPedidosWeb::UsarPedidos(TMDPedidos& Pedidos)
{
    NuevoNumeroRegistro = [&Pedidos](int serie) { return Pedidos.NuevoNumeroRegistro(serie); };
    DiasTransito = [&Pedidos](int cliente, const QString& direccion) {
        return Pedidos.CalculaDiasTransito(cliente, direccion);
    };
}

TSqlConnection& TPedidosWeb::Conexion() { return m_db->Conexion(); }

// Does nothing unless a checkpoint function is set. An exception thrown by it goes up like one
// from Leer, so it can stop a write between two statements.
void TPedidosWeb::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// Derives the state and the permitted actions from the two texts alone, without a database. Stored
// "Pagado" with no decision gives "Pagado", open to accepting and rejecting; stored "Pagado" with
// the decision "Rechazado" gives "Rechazado", where only resending is left.
TEstadoPedidoWeb EstadoPedidoWeb(const QString& Almacenado, const QString& Decision)
{
    QString decision = Decision;
    // Removes inner spaces as well as those at the ends, such as the padding of a fixed-width
    // column.
    decision.remove(QLatin1Char(' '));
    TEstadoPedidoWeb e;
    // A decision text other than the two exact words, upper and lower case included, is ignored
    // and the stored state stands.
    e.Global = decision == kAceptado || decision == kRechazado ? decision : Almacenado.trimmed();
    // A state outside this list, the empty one of a missing basket included, can be neither
    // accepted nor rejected.
    const bool decidible = QStringList{"Validado", "Pendiente Pago", "Pagado", "Error Pago"}.contains(e.Global);
    e.Acciones.Aceptar = decidible;
    e.Acciones.Rechazar = decidible;
    e.Acciones.Eliminar = e.Global == QLatin1String("No Validado");
    e.Acciones.Reenviar = e.Global == kAceptado || e.Global == kRechazado;
    return e;
}

// TotalesCesta and TotalesCestaEnMonedaBase read this row by position, g[0] to g[4] in the order
// selected; a new column belongs at the end.
QString TEntornoTotalesCesta::SqlGeneral()
{
    return QStringLiteral("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta,"
                          " TipoCambioInvertido, CodigoMonedaBase FROM PARAGENE ORDER BY IdRegistro LIMIT 1");
}

// The order is a contract with the functions that take the row as h: 0 customer, 1 currency, 2
// freight amount, 3 to 5 the discounts, 6 the finance surcharge, 7 freight type, 8 exchange rate.
const QStringList& ColumnasTotalesCesta()
{
    static const QStringList c = {"CodigoCliente", "CodigoMoneda", "ImportePortes", "DtoPPago", "DtoEspecial",
                                  "DtoComercial", "RgoFinanciacion", "TipoPortes", "Cambio"};
    return c;
}

// Works only on the rows and functions passed in. A header row follows ColumnasTotalesCesta; a
// line row holds number, amount, VAT rate, surcharge rate, quantity and the article's net mass, in
// that order.
TTotalesVenta TotalesCesta(const QVector<QVariant>& h, const QVector<QVector<QVariant>>& Lineas,
                           const TEntornoTotalesCesta& Entorno, bool EnMonedaBase)
{
    // With fewer than five parameters, five nulls stand in, which keeps the indexing below within
    // bounds and selects the defaults.
    const QVector<QVariant> g = Entorno.General.size() >= 5 ? Entorno.General : QVector<QVariant>(5);
    TParametrosTotalesVenta p;
    p.IncluirPortesEnDtosVenta = g[0].toString().trimmed().toUpper();
    // Cascading is the default: only an explicit "NO" turns it off, so a null parameter means yes,
    // whereas a null in EsSi means no.
    p.DtosCascada = g[1].toString().trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    p.IVARgoFinanciacion = EsSi(g[2]);
    p.TodosLosPares = true;
    // Two decimals when the environment supplies no function for the currency.
    p.Decimales = Entorno.Decimales ? Entorno.Decimales(h.value(1).toInt()) : 2;

    TDocumentoTotalesVenta d;
    d.DtoPPago = TImporte::DeVariant(h.value(3));
    d.DtoEspecial = TImporte::DeVariant(h.value(4));
    d.DtoComercial = TImporte::DeVariant(h.value(5));
    d.RgoFinanciacion = TImporte::DeVariant(h.value(6));
    TCargosTotalesVenta portes;
    portes.ImportePortes = TImporte::DeVariant(h.value(2));
    // Reduces the freight type to the one value that charges it; whatever else is stored becomes
    // blank, which is what the next condition tests.
    portes.TipoPortes = h.value(7).toString().trimmed().compare(QLatin1String("En Factura"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("En Factura")
                            : QString();
    // The freight's rates matter only when the freight is charged.
    if (!portes.TipoPortes.isEmpty() && !portes.ImportePortes.EsCero() && Entorno.TasasPortes) {
        const auto [iva, rgo] = Entorno.TasasPortes(h.value(0).toInt());
        portes.PorcentajeIVA = TImporte::DeDouble(iva);
        portes.PorcentajeRgo = TImporte::DeDouble(rgo);
    }
    d.Cargos << portes;
    for (const auto& l : Lineas)
        d.Lineas << TLineaTotalesVenta{l.value(0).toInt(), TImporte::DeVariant(l.value(1)), TImporte::DeVariant(l.value(2)),
                                       TImporte::DeVariant(l.value(3)), TImporte::DeVariant(l.value(4)),
                                       TImporte::DeVariant(l.value(5))};
    const TTotalesVenta t = CalcularTotalesVenta(d, p);
    // The totals are first worked out in the basket's own currency and then converted, rather than
    // computed again from converted lines.
    return EnMonedaBase ? TotalesCestaEnMonedaBase(t, h, Entorno) : t;
}

// Propios must be the totals of the same header h, because the rate is taken from there.
TTotalesVenta TotalesCestaEnMonedaBase(const TTotalesVenta& Propios, const QVector<QVariant>& h,
                                       const TEntornoTotalesCesta& Entorno)
{
    const QVector<QVariant> g = Entorno.General.size() >= 5 ? Entorno.General : QVector<QVariant>(5);
    // A basket without a rate is converted at 1.
    const double cambio = h.value(8).isNull() ? 1.0 : h.value(8).toDouble();
    // g[3] tells whether the rate is inverted; g[4] is the base currency, whose decimals, not
    // those of the basket's currency, apply to the result.
    return TotalesEnMonedaBase(Propios, cambio, EsSi(g[3]), Entorno.Decimales ? Entorno.Decimales(g[4].toInt()) : 2);
}

// Gathers the rows and the environment, then leaves the arithmetic to TotalesCesta. No value comes
// back for number 0, a basket that does not exist or a failed read of header or lines; a basket
// without lines still gets totals.
std::optional<TTotalesVenta> TPedidosWeb::CalculaTotalesPedidoWeb(int NumeroRegistro, bool EnMonedaBase)
{
    if (NumeroRegistro == 0)
        return std::nullopt;
    TSqlConnection& c = Conexion();
    const TSqlResult cab = c.Execute(
        "SELECT " + ColumnasTotalesCesta().join(QStringLiteral(", ")) + " FROM PEDIWEB WHERE NumeroRegistro = ?",
        {NumeroRegistro});
    if (!cab.ok || cab.rows.isEmpty())
        return std::nullopt;
    // Missing parameters do not stop the calculation: the nulls put in their place give the
    // defaults of TotalesCesta.
    const TSqlResult gen = c.Execute(TEntornoTotalesCesta::SqlGeneral());
    TEntornoTotalesCesta entorno;
    entorno.General = gen.rows.isEmpty() ? QVector<QVariant>(5) : gen.rows[0];
    entorno.Decimales = [](int moneda) { return ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : 2; };
    // Called by TotalesCesta only when freight is charged, so other baskets do not cost these
    // lookups. It captures this object and is used only within this call.
    entorno.TasasPortes = [this](int cliente) {
        return std::make_pair(m_almacen.PorcentajeIVAPortes(cliente, QString()),
                              m_almacen.PorcentajeRgoPortes(cliente, QString()));
    };
    // Lines whose article is not in the master do not count.
    const TSqlResult lineas = c.Execute(
        QStringLiteral("SELECT L.Linea, L.Importe, L.PorcentajeIVA, L.PorcentajeRgo, L.Cantidad, A.MasaNeta FROM LPEDIWEB L"
                       " INNER JOIN ARTICULO A ON L.CodigoArticulo = A.Codigo WHERE L.NumeroRegistro = ? ORDER BY L.Linea"),
        {NumeroRegistro});
    if (!lineas.ok)
        return std::nullopt;
    return TotalesCesta(cab.rows[0], lineas.rows, entorno, EnMonedaBase);
}

// Copies the result of the other overload into the order's own structure. When it returns false,
// Totales is left as it was, so the caller must not read it as zeros.
bool TPedidosWeb::CalculaTotalesPedidoWeb(int NumeroRegistro, bool EnMonedaBase, TTotalesPedido& Totales)
{
    const std::optional<TTotalesVenta> t = CalculaTotalesPedidoWeb(NumeroRegistro, EnMonedaBase);
    if (!t)
        return false;
    Totales.ImporteDtoComercial = t->ImporteDtoComercial;
    Totales.ImporteDtoEspecial = t->ImporteDtoEspecial;
    Totales.ImporteDtoPPago = t->ImporteDtoPPago;
    Totales.ImporteRgoFinanciacion = t->ImporteRgoFinanciacion;
    Totales.Subtotal = t->ImporteBruto;
    Totales.BaseImponible = t->BaseImponible();
    Totales.Impuestos = t->Impuestos();
    Totales.TotalPedido = t->Total;
    Totales.PesoNeto = t->PesoNeto;
    return true;
}

// The result is empty for number 0 and, without a decision event, for a basket that cannot be
// read; EstadoDecidible refuses that empty state, so callers need no separate existence check.
QString TPedidosWeb::EstadoGlobalPedidoWeb(int NumeroRegistro)
{
    if (NumeroRegistro == 0)
        return {};
    TSqlConnection& c = Conexion();
    // The chained value calls yield defaults when there is no row, so an absent basket gives an
    // empty text rather than an index out of range.
    const QString estado =
        c.Execute(QStringLiteral("SELECT Estado FROM PEDIWEB WHERE NumeroRegistro = ?"), {NumeroRegistro})
            .rows.value(0)
            .value(0)
            .toString()
            .trimmed();
    // Only the decision events count, the latest of them.
    const QString evento = c.Execute(QStringLiteral("SELECT ParametrosAccion FROM EVENTO WHERE Accion = ? AND"
                                                    " ClaveParametrosAccion = ? ORDER BY Fecha DESC, Hora DESC LIMIT 1"),
                                     {kAccionEstadoPedidoWeb, QString::number(NumeroRegistro)})
                               .rows.value(0)
                               .value(0)
                               .toString();
    return EstadoPedidoWeb(estado, evento).Global;
}

// A failed count throws instead of returning false; otherwise a read error would look like "no
// order yet" and let a second order be created.
bool TPedidosWeb::ExistePedidoClienteDelPedidoWeb(int NumeroRegistro)
{
    const TSqlResult r = Leer(Conexion(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistroWeb = ?"),
                              {NumeroRegistro});
    return r.rows.value(0).value(0).toInt() > 0;
}

// Adds an event and leaves earlier ones in place; EstadoGlobalPedidoWeb takes the newest. It does
// not check the current state, which is the job of Decidir.
bool TPedidosWeb::ModificarEstadoPedidoWeb(int NumeroRegistro, const QString& Estado)
{
    // The clock is read once so that the date and the time belong to the same instant, even around
    // midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    // The instant is split over two columns: an event at 10:30 gets Fecha at 00:00 of that day and
    // Hora as 10:30 on the empty date. The lookup sorts by Fecha and then Hora, so events of one
    // day are ordered correctly only if Fecha carries no time.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {NuevoGUID(), QDateTime(ahora.date(), QTime(0, 0)), QDateTime(FechaVacia().date(), ahora.time()),
         kAccionEstadoPedidoWeb, Estado, QString::number(NumeroRegistro)});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Column names in the statement come from the permitted lists and values are bound, so the keys of
// the map never become SQL. Tabla is concatenated as it is and must be a fixed name given by the
// code.
bool TPedidosWeb::Insertar(const QString& Tabla, const QVariantMap& Valores)
{
    const QStringList& permitidos = Tabla == QLatin1String("PEDIDO") ? kCamposPedido : kCamposLineaPedido;
    // Widths of the text columns, by lower-case name; a column without a positive size is left out
    // and so not checked.
    QHash<QString, int> anchos;
    for (const TSqlColumnInfo& col : Conexion().Catalogue().Columns(Tabla))
        if (col.type.contains(QLatin1String("char")) && col.size > 0)
            anchos.insert(col.name.toLower(), col.size);
    QStringList columnas;
    QVariantList valores;
    for (auto v = Valores.begin(); v != Valores.end(); ++v) {
        // Names match without regard to case, and the statement uses the list's spelling.
        const auto campo = std::find_if(permitidos.begin(), permitidos.end(), [&v](const QString& p) {
            return p.compare(v.key(), Qt::CaseInsensitive) == 0;
        });
        if (campo == permitidos.end())
            continue;
        const int ancho = anchos.value(campo->toLower(), 0);
        // A text that is too long is refused before the insert, with the table and column named:
        // in a column of 40, a text of 40 characters passes and one of 41 does not.
        if (ancho > 0 && v.value().toString().size() > ancho) {
            Error = QStringLiteral("El valor de %1.%2 no cabe en %3 caracteres").arg(Tabla, *campo).arg(ancho);
            return false;
        }
        columnas << *campo;
        valores << v.value();
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    const TSqlResult r = Conexion().Execute(
        "INSERT INTO " + Tabla + " (" + columnas.join(QStringLiteral(", ")) + ") VALUES (" + marcas.join(QStringLiteral(", ")) + ")",
        valores);
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Writes the header and then its lines; the first row refused ends the work with the reason
// already in Error. The rows must arrive complete, numbers included, since nothing is filled in
// here. TraspasarPedidoWeb calls it with its own transaction still open.
bool TPedidosWeb::GenerarPedido(const QVariantMap& Cabecera, const QList<QVariantMap>& Lineas)
{
    TTransaccion transaccion(m_db);
    Paso("cabecera");
    if (!Insertar(QStringLiteral("PEDIDO"), Cabecera))
        return transaccion.Fallar();
    Paso("lineas");
    for (const QVariantMap& l : Lineas)
        if (!Insertar(QStringLiteral("LPEDIDO"), l))
            return transaccion.Fallar();
    return transaccion.Confirmar();
}

// Builds a whole order in memory from the basket, the customer, the series and the articles, then
// hands it to GenerarPedido. It records no decision event, so accepting a basket must go through
// AceptarPedidoWeb. A failed read leaves as an exception, which a direct caller has to catch.
bool TPedidosWeb::TraspasarPedidoWeb(int CodigoSerie, int NumeroRegistro)
{
    Error.clear();
    TTransaccion transaccion(m_db);
    TSqlConnection& c = Conexion();
    // This and the existence check below come before a number is requested, so a refused basket
    // does not use one up.
    if (ExistePedidoClienteDelPedidoWeb(NumeroRegistro)) {
        Error = QStringLiteral("El Pedido Web (Cesta) N. %1 ya es un pedido").arg(NumeroRegistro);
        return transaccion.Fallar();
    }
    const TSqlResult cesta = Leer(
        c, "SELECT " + kCabeceraCesta.join(QStringLiteral(", ")) + " FROM PEDIWEB WHERE NumeroRegistro = ?", {NumeroRegistro});
    if (cesta.rows.isEmpty()) {
        Error = QStringLiteral("No existe el Pedido Web (Cesta) N. %1").arg(NumeroRegistro);
        return transaccion.Fallar();
    }
    Paso("numero");
    const qint64 numero = NuevoNumeroRegistro(CodigoSerie);
    if (numero <= 0) {
        Error = QStringLiteral("No hay número de pedido en la serie %1").arg(CodigoSerie);
        return transaccion.Fallar();
    }
    QVariantMap cabecera;
    // Pairs names and values by position, relying on the SELECT having been built from the same
    // list.
    for (int i = 0; i < kCabeceraCesta.size(); ++i)
        cabecera.insert(kCabeceraCesta[i], cesta.rows[0][i]);
    const int cliente = cabecera.value(QStringLiteral("CodigoCliente")).toInt();
    const TSqlResult ficha = Leer(c,
                                  QStringLiteral("SELECT CodigoReexpedidor, Reexpedidor, RgoFinanciacion, Incoterms, CodigoAgente,"
                                                 " CodigoFPago FROM CLIENTE WHERE Codigo = ?"),
                                  {cliente});
    // A customer without a record gives six nulls, so the fields copied from it are written as
    // null.
    const QVector<QVariant> f = ficha.rows.isEmpty() ? QVector<QVariant>(6) : ficha.rows[0];
    // Stays empty for series 0; otherwise the series' VAT mode is passed to the rate lookups of
    // freight and lines alike.
    QString modalidadIVA;
    if (CodigoSerie != 0)
        modalidadIVA = Leer(c, QStringLiteral("SELECT ModalidadIVA FROM SERIE WHERE Codigo = ?"), {CodigoSerie})
                           .rows.value(0)
                           .value(0)
                           .toString();
    cabecera.insert(QStringLiteral("NumeroRegistro"), numero);
    cabecera.insert(QStringLiteral("TipoPedido"), QStringLiteral("Web"));
    // The link back to the basket, which ExistePedidoClienteDelPedidoWeb looks for; without it the
    // same basket could become an order twice.
    cabecera.insert(QStringLiteral("NumeroRegistroWeb"), NumeroRegistro);
    // The basket's payment method wins; the customer's fills in only for null or 0. With 0 in the
    // basket and 3 in the customer's record, the order takes 3.
    if (cabecera.value(QStringLiteral("CodigoFPago")).toInt() == 0)
        cabecera.insert(QStringLiteral("CodigoFPago"), f[5]);
    // In the order of the SELECT above, whose sixth column was used for the payment method. These
    // five replace what the basket brought, the agent and the finance surcharge included.
    const char* const deLaFicha[] = {"CodigoReexpedidor", "Reexpedidor", "RgoFinanciacion", "Incoterms", "CodigoAgente"};
    for (int i = 0; i < 5; ++i)
        cabecera.insert(QString::fromLatin1(deLaFicha[i]), f[i]);
    cabecera.insert(QStringLiteral("PorcentajeIVAPortes"), m_almacen.PorcentajeIVAPortes(cliente, modalidadIVA));
    cabecera.insert(QStringLiteral("PorcentajeRgoPortes"), m_almacen.PorcentajeRgoPortes(cliente, modalidadIVA));
    cabecera.insert(QStringLiteral("Estado"), QStringLiteral("Pendiente"));

    // The list is copied because replaceInStrings changes it in place; the prefix ties each column
    // to the line, not the article. The LEFT JOIN keeps lines whose article is not in the master,
    // which then have a null description, whereas the totals leave them out.
    const TSqlResult filas = Leer(c,
                                  "SELECT " + QStringList(kLineaCesta).replaceInStrings(QRegularExpression("^"), "L.").join(", ") +
                                      ", A.Descripcion FROM LPEDIWEB L LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo"
                                      " WHERE L.NumeroRegistro = ? ORDER BY L.Linea",
                                  {NumeroRegistro});
    // Asked once per order, since it depends only on the customer and the shipping address.
    const int dias = DiasTransito(cliente, cabecera.value(QStringLiteral("CodigoDireccionEnvio")).toString());
    QList<QVariantMap> lineas;
    for (const auto& fila : filas.rows) {
        QVariantMap l;
        for (int i = 0; i < kLineaCesta.size(); ++i)
            l.insert(kLineaCesta[i], fila[i]);
        const QString articulo = l.value(QStringLiteral("CodigoArticulo")).toString();
        l.insert(QStringLiteral("NumeroRegistro"), numero);
        l.insert(QStringLiteral("Descripcion"), fila[kLineaCesta.size()]);
        l.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVAVenta(cliente, articulo, modalidadIVA));
        l.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoVenta(cliente, articulo, modalidadIVA));
        l.insert(QStringLiteral("Estado"), QStringLiteral("Pendiente"));
        l.insert(QStringLiteral("DescripcionAmpliada"), l.value(QStringLiteral("DescripcionAmpliada")).toString().trimmed());
        // The customer's date is when the goods must arrive; they leave the transit days before.
        const QDateTime quiere = l.value(QStringLiteral("FechaEntrega")).toDateTime();
        // The date the customer asked for is kept here as it came, because the next line moves
        // FechaEntrega: wanted on the 20th with 3 transit days, the line gets FechaEntregaJIT 20
        // and FechaEntrega 17. Without a valid date FechaEntrega is null.
        l.insert(QStringLiteral("FechaEntregaJIT"), fila[kLineaCesta.indexOf("FechaEntrega")]);
        l.insert(QStringLiteral("FechaEntrega"), quiere.isValid() ? QVariant(quiere.addDays(-dias)) : QVariant());
        lineas << l;
    }
    if (!GenerarPedido(cabecera, lineas))
        return transaccion.Fallar();
    return transaccion.Confirmar();
}

// Expects a state that already includes the decision, as EstadoGlobalPedidoWeb returns it, and
// passes no decision of its own. Testing Aceptar is enough because Rechazar has the same value.
bool TPedidosWeb::EstadoDecidible(const QString& EstadoGlobal)
{
    return EstadoPedidoWeb(EstadoGlobal, {}).Acciones.Aceptar;
}

// The common frame of accepting and rejecting; Trabajo does what differs and returns false, with
// Error set, to stop. Omitido tells the two kinds of false apart: true when the basket's situation
// rules the decision out, false when something failed.
bool TPedidosWeb::Decidir(int NumeroRegistro, const QString& Estado, const std::function<bool()>& Trabajo)
{
    Error.clear();
    Omitido = false;
    try {
        return EnTransaccion(m_db, [&]() {
            // The state is read inside the transaction, not taken from the caller, whose list may
            // show an older one.
            const QString global = EstadoGlobalPedidoWeb(NumeroRegistro);
            if (!EstadoDecidible(global)) {
                Omitido = true;
                Error = QStringLiteral("El Pedido Web (Cesta) N. %1 está en estado \"%2\"").arg(NumeroRegistro).arg(global);
                return false;
            }
            // The event comes last, so a basket is marked as decided only after its work has
            // succeeded.
            if (!Trabajo())
                return false;
            Paso("evento");
            return ModificarEstadoPedidoWeb(NumeroRegistro, Estado);
        });
    } catch (const std::exception& x) {
        Error = QString::fromStdString(x.what());
        return false;
    }
}

// TraspasarPedidoWeb makes the same check for an existing order, but does not set Omitido;
// checking here first lets the caller see a skipped basket instead of a failed one.
bool TPedidosWeb::AceptarPedidoWeb(int CodigoSerie, int NumeroRegistro)
{
    return Decidir(NumeroRegistro, kAceptado, [&]() {
        if (ExistePedidoClienteDelPedidoWeb(NumeroRegistro)) {
            Omitido = true;
            Error = QStringLiteral("El Pedido Web (Cesta) N. %1 ya es un pedido").arg(NumeroRegistro);
            return false;
        }
        return TraspasarPedidoWeb(CodigoSerie, NumeroRegistro);
    });
}

// Rejecting has no work of its own beyond making sure that no order came from the basket; when
// there is none, Decidir writes the event.
bool TPedidosWeb::RechazarPedidoWeb(int NumeroRegistro)
{
    return Decidir(NumeroRegistro, kRechazado, [&]() {
        if (!ExistePedidoClienteDelPedidoWeb(NumeroRegistro))
            return true;
        Omitido = true;
        Error = QStringLiteral("El Pedido Web (Cesta) N. %1 ya es un pedido").arg(NumeroRegistro);
        return false;
    });
}

// Only a basket whose global state is "No Validado" can go. A decision event counts here too: one
// stored as "No Validado" but already accepted or rejected is refused with Omitido set.
bool TPedidosWeb::EliminarPedidoWeb(int NumeroRegistro)
{
    Error.clear();
    Omitido = false;
    try {
        return EnTransaccion(m_db, [&]() {
            // Read again inside the transaction: the shop may have validated it meanwhile.
            if (!EstadoPedidoWeb(EstadoGlobalPedidoWeb(NumeroRegistro), {}).Acciones.Eliminar) {
                Omitido = true;
                Error = QStringLiteral("Solo puede eliminar pedidos no validados.");
                return false;
            }
            TSqlConnection& c = Conexion();
            // The lines and events go before the header they refer to, and the first failure ends
            // the sequence.
            const std::pair<QString, QVariantList> pasos[] = {
                {QStringLiteral("DELETE FROM LPEDIWEB WHERE NumeroRegistro = ?"), {NumeroRegistro}},
                // Only the basket's decision events: other actions may key their events by the
                // same text.
                {QStringLiteral("DELETE FROM EVENTO WHERE Accion = ? AND ClaveParametrosAccion = ?"),
                 {kAccionEstadoPedidoWeb, QString::number(NumeroRegistro)}},
                {QStringLiteral("DELETE FROM PEDIWEB WHERE NumeroRegistro = ?"), {NumeroRegistro}},
            };
            // Runs parallel to pasos, one checkpoint name per statement; a statement added there
            // needs its name here and a new loop limit.
            const char* const nombres[] = {"borrar lineas", "borrar eventos", "borrar cabecera"};
            for (int i = 0; i < 3; ++i) {
                Paso(nombres[i]);
                const TSqlResult r = c.Execute(pasos[i].first, pasos[i].second);
                if (!r.ok) {
                    Error = r.error;
                    return false;
                }
            }
            return true;
        });
    } catch (const std::exception& x) {
        Error = QString::fromStdString(x.what());
        return false;
    }
}

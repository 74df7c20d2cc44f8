// The order's number, its customer defaults, its totals and the transit days of its delivery
// address.
#include "sales/orders/TMDPedidos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/PedidosWeb.h"
#include "sales/orders/RespuestaPedidoWeb.h"
#include "sales/orders/PromocionesPedido.h"
#include "stock/TMDAlmacen.h"

namespace
{
// A new order is written under another number at most this many times while other
// workstations take the ones it tried.
constexpr int kIntentosNumeroPedido = 10;

// The customer's fields an order header copies as they stand, in the order they are copied.
const char* const kCamposCliente[] = {"DtoComercial", "DtoPPago",  "RgoFinanciacion", "CodigoTransporte",
                                      "CodigoFPago",  "CodigoAgente", "Nombre",       "RazonSocial",
                                      "Direccion",    "CodigoPostal", "Poblacion",    "Provincia",
                                      "Pais",         "CIF"};

// Returns the first column of the first row. A failed query and an empty result both give a null
// value; ok is what tells them apart, and NumeracionPorSeries depends on that difference.
QVariant PrimerValorDatosPedido(TSqlConnection& c, const QString& sql, const QVariantList& p, bool* ok = nullptr)
{
    const TSqlResult r = c.Execute(sql, p);
    if (ok)
        *ok = r.ok;
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0) : QVariant();
}

// A number of the totals text: "." decimal point, "," dropped; missing or unreadable: 0.
TImporte ImporteTextoTotalesPedido(const QHash<QString, QString>& Valores, const QString& Clave)
{
    TImporte importe;
    // "1,234.50" is read as "1234.50". The lookup folds the key's case, so it relies on
    // ValoresClave keeping its keys folded the same way.
    if (!TImporte::LeerTextoSQL(Valores.value(Clave.toCaseFolded()).remove(QLatin1Char(',')).trimmed(), importe))
        return TImporte();
    return importe;
}
} // namespace

void LeerTotalesPedido(const QString& Texto, TTotalesPedido& Totales)
{
    // Replacing the whole structure first keeps amounts of an earlier order from surviving where
    // the text lacks a key.
    Totales = TTotalesPedido();
    const QHash<QString, QString> v = ValoresClave(Texto);
    Totales.ImporteDtoComercial = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteDtoComercial"));
    Totales.ImporteDtoEspecial = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteDtoEspecial"));
    Totales.ImporteDtoPPago = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteDtoPPago"));
    Totales.ImporteRgoFinanciacion = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteRgoFinanciacion"));
    Totales.Subtotal = ImporteTextoTotalesPedido(v, QStringLiteral("Subtotal"));
    Totales.BaseImponible = ImporteTextoTotalesPedido(v, QStringLiteral("BaseImponible"));
    Totales.Impuestos = ImporteTextoTotalesPedido(v, QStringLiteral("Impuestos"));
    Totales.TotalPedido = ImporteTextoTotalesPedido(v, QStringLiteral("TotalPedido"));
    Totales.PesoNeto = ImporteTextoTotalesPedido(v, QStringLiteral("TotalPesoNeto"));
    // The text counts rates from 1 and the arrays from 0: "ImporteIVA2" goes to ImporteIVA[1].
    // "BaseImponible" without a number is the order's total base, read above, not a rate's.
    for (int n = 1; n <= 3; ++n) {
        const QString i = QString::number(n);
        Totales.BaseImponibleIVA[n - 1] = ImporteTextoTotalesPedido(v, QStringLiteral("BaseImponible") + i);
        Totales.PorcentajeIVA[n - 1] = ImporteTextoTotalesPedido(v, QStringLiteral("PorcentajeIVA") + i);
        Totales.ImporteIVA[n - 1] = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteIVA") + i);
        Totales.PorcentajeRgo[n - 1] = ImporteTextoTotalesPedido(v, QStringLiteral("PorcentajeRgo") + i);
        Totales.ImporteRgo[n - 1] = ImporteTextoTotalesPedido(v, QStringLiteral("ImporteRgo") + i);
    }
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions. Members go in reverse order of declaration, so the
// baskets and promotions are destroyed before the stock service they were built with.
TMDPedidos::~TMDPedidos() = default;

TMDAlmacen& TMDPedidos::Almacen()
{
    // Created at the first call and then kept, so the promotions, the baskets and the customer
    // defaults share one service and whatever it remembers.
    if (!m_almacen)
        m_almacen = std::make_unique<TMDAlmacen>(nullptr, m_db);
    return *m_almacen;
}

TPromocionesPedido& TMDPedidos::Promociones()
{
    if (!m_promociones)
        m_promociones = std::make_unique<TPromocionesPedido>(m_db, Almacen());
    return *m_promociones;
}

bool TMDPedidos::AplicarPromocionesPedido(int NumeroRegistro)
{
    return Promociones().AplicarPromocionesPedido(NumeroRegistro);
}

TPedidosWeb& TMDPedidos::PedidosWeb()
{
    if (!m_pedidosWeb) {
        m_pedidosWeb = std::make_unique<TPedidosWeb>(m_db, Almacen());
        // Done once, at creation, so that no caller receives a basket object that does not yet
        // know the module that numbers its orders.
        m_pedidosWeb->UsarPedidos(*this);
    }
    return *m_pedidosWeb;
}

TMDFacturacion::TResultadoEMail TMDPedidos::EnviarContestacionPedidoWebPorEMail(int NumeroRegistro,
                                                                               const QString& Estado)
{
    return TRespuestaPedidoWeb(m_db, m_facturacion).EnviarContestacionPedidoWebPorEMail(NumeroRegistro, Estado);
}

// The number is computed, not reserved: until the row is inserted another workstation can get the
// same one. Code that writes an order goes through InsertarPedidoNumerado, which copes with that.
qint64 TMDPedidos::NuevoNumeroRegistro(qint64 CodigoSerie)
{
    TNumeracion numeracion(m_db->Conexion());
    bool fallo = false;
    const bool porSeries = NumeracionPorSeries(&fallo);
    // Unreadable parameters must not pass for "no series", or the order would get a number outside
    // its series.
    if (fallo)
        return -1;
    if (!porSeries)
        return numeracion.Siguiente(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"));
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie);
    if (!serie)
        return -1;
    // The range confines the search to the numbers of this series, so higher orders of other
    // series do not count.
    return numeracion.Siguiente(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), serie->Rango());
}

bool TMDPedidos::NumeracionPorSeries(bool* Fallo)
{
    bool ok = false;
    const QString series = PrimerValorDatosPedido(m_db->Conexion(),
                                                  QStringLiteral("SELECT Series FROM PARAPEDI ORDER BY IdRegistro"), {}, &ok)
                               .toString()
                               .trimmed();
    // An empty PARAPEDI is no failure: the query succeeds, Fallo is false and the orders are
    // numbered without series.
    if (Fallo)
        *Fallo = !ok;
    return ok && series == QLatin1String("SI");
}

QString TMDPedidos::MotivoSinNumero(qint64 CodigoSerie)
{
    return TNumeracion(m_db->Conexion()).MotivoSinNumero(CodigoSerie);
}

TNumeracion::TResultado TMDPedidos::InsertarPedidoNumerado(qint64 CodigoSerie,
                                                           const std::function<TSqlResult(qint64)>& Insertar)
{
    // The attempt number is ignored because each try asks for the next number afresh, and by then
    // the number another workstation took is in the table.
    return TNumeracion::InsertarConReintento([&](int) { return NuevoNumeroRegistro(CodigoSerie); }, Insertar,
                                             kIntentosNumeroPedido);
}

TNumeracion::TResultado TMDPedidos::InsertarPedidoDesde(qint64 Numero, const std::function<TSqlResult(qint64)>& Insertar)
{
    // Here the attempt number is the offset: starting from 500, the tries are 500, 501, 502 and so
    // on. Nothing is read from the database to choose them.
    return TNumeracion::InsertarConReintento([Numero](int intento) { return Numero + intento; }, Insertar,
                                             kIntentosNumeroPedido);
}

QVariantMap TMDPedidos::DatosPedidoPorDefecto(int CodigoCliente, const QDate& Hoy)
{
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult cliente = c.Execute(QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    // A failed read gives the same empty map as an unknown customer.
    if (!cliente.ok || cliente.rows.isEmpty())
        return {};
    // A column that CLIENTE does not have yields a null value instead of an index out of range.
    const auto campo = [&](const QString& nombre) {
        const int i = cliente.ColumnIndex(nombre);
        return i < 0 ? QVariant() : cliente.rows[0].value(i);
    };
    QVariantMap d;
    d.insert(QStringLiteral("Fecha"), QDateTime(Hoy, QTime(0, 0)));
    d.insert(QStringLiteral("CodigoCliente"), CodigoCliente);
    for (const char* nombre : kCamposCliente)
        d.insert(QLatin1String(nombre), campo(QLatin1String(nombre)));
    QString portes = campo(QStringLiteral("TipoPortes")).toString();
    // The customer's own value wins; without the general data module the field simply stays empty.
    if (portes.isEmpty() && ModuloDatos)
        portes = ModuloDatos->ParamGeneralTexto(QStringLiteral("TipoPortesVenta"));
    d.insert(QStringLiteral("TipoPortes"), portes);
    d.insert(QStringLiteral("Incoterms"), campo(QStringLiteral("Incoterms")));
    d.insert(QStringLiteral("PorcentajeIVAPortes"), Almacen().PorcentajeIVAPortes(CodigoCliente, {}));
    d.insert(QStringLiteral("PorcentajeRgoPortes"), Almacen().PorcentajeRgoPortes(CodigoCliente, {}));
    const QVariant moneda = campo(QStringLiteral("CodigoMoneda"));
    d.insert(QStringLiteral("CodigoMoneda"), moneda);
    const QVariant cambio = PrimerValorDatosPedido(c, QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {moneda});
    // An unknown currency, a failed query and an empty rate all arrive as null and become 1.
    d.insert(QStringLiteral("Cambio"), cambio.isNull() ? QVariant(1.0) : cambio);
    return d;
}

void TMDPedidos::AsignaDatosPedidoPorDefecto(TDataSet& Tabla, int CodigoCliente)
{
    const QVariantMap d = DatosPedidoPorDefecto(CodigoCliente);
    // The map is sorted by key, so fields are set in alphabetical order, Cambio before
    // CodigoMoneda, and not in the order DatosPedidoPorDefecto inserts them. Names the table does
    // not have are skipped.
    for (auto it = d.cbegin(); it != d.cend(); ++it)
        if (TField* f = Tabla.FindField(it.key()))
            f->SetValue(it.value());
}

bool TMDPedidos::CalculaTotalesPedido(int NumeroRegistro, const QString& Params, TTotalesPedido& Totales)
{
    Totales = TTotalesPedido();
    // Clears the reason of an earlier call, so that after a false the message belongs to this
    // calculation.
    m_comun.SetMsgCallBack({});
    if (NumeroRegistro == 0)
        return true;
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesPedido(?, ?)"),
                                                  {NumeroRegistro, Params});
    if (!r.ok || r.rows.isEmpty()) {
        m_comun.SetMsgCallBack(r.ok ? QStringLiteral("¡ No ha sido posible calcular los totales del pedido !") : r.error);
        return false;
    }
    LeerTotalesPedido(r.rows[0].value(0).toString(), Totales);
    return true;
}

bool TMDPedidos::CalculaTotalesPedido(int NumeroRegistro, bool EnMonedaBase, TTotalesPedido& Totales)
{
    // The other overload resets everything it is given, so it works on a local copy and the
    // caller's per-rate arrays survive. After a failure the nine amounts are copied as 0 and the
    // result is false. Options must be passed as a QString: a plain character literal would
    // convert to bool and select this overload.
    TTotalesPedido propios;
    const bool ok =
        CalculaTotalesPedido(NumeroRegistro, EnMonedaBase ? QStringLiteral("EnMonedaBase") : QString(), propios);
    Totales.ImporteDtoComercial = propios.ImporteDtoComercial;
    Totales.ImporteDtoEspecial = propios.ImporteDtoEspecial;
    Totales.ImporteDtoPPago = propios.ImporteDtoPPago;
    Totales.ImporteRgoFinanciacion = propios.ImporteRgoFinanciacion;
    Totales.Subtotal = propios.Subtotal;
    Totales.BaseImponible = propios.BaseImponible;
    Totales.Impuestos = propios.Impuestos;
    Totales.TotalPedido = propios.TotalPedido;
    Totales.PesoNeto = propios.PesoNeto;
    return ok;
}

int TMDPedidos::CalculaDiasTransito(int CodigoCliente, const QString& CodigoDireccionEnvio)
{
    TSqlConnection& c = m_db->Conexion();
    const int direccion =
        PrimerValorDatosPedido(c, QStringLiteral("SELECT DiasTransito FROM DIRCCION WHERE CodigoCliente = ? AND CodigoDireccion = ?"),
                    {CodigoCliente, CodigoDireccionEnvio})
            .toInt();
    // The two values are alternatives and are not added: address 2 and customer 5 give 2; address
    // 0 and customer 5 give 5.
    if (direccion != 0)
        return direccion;
    return PrimerValorDatosPedido(c, QStringLiteral("SELECT DiasTransito FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente}).toInt();
}

bool TMDPedidos::TieneRangosPorLoteOptimoEnEspecificacionesArticulo(const QString& CodigoArticulo, int CodigoCliente)
{
    const QVariant valor =
        Almacen().MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, QStringLiteral("RangosPorLoteOptimo"));
    // The specification can come back as a list or as a single value. Only the first entry of a
    // list counts, and an empty list reads as no.
    const QVariant primero = valor.typeId() == QMetaType::QVariantList ? valor.toList().value(0) : valor;
    return primero.toString() == QLatin1String("SI");
}

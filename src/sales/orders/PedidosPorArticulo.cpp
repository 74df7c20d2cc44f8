/*
 * Lists, checks and writes the order lines of one article, for one customer or for all of them.
 * Lines travel as maps from column name to value: Lineas reads them, LineaNueva and LineaDuplicada
 * build them, ComprobarLinea checks and completes them, and GrabarLineaNueva and GrabarLinea write
 * them. Both writers check first, then open a transaction that writes the line and ends in
 * ActualizarCabecera, so that a failure there undoes the line too. Around this sit lookups for the
 * window's header figures, the shipment history as text and the data needed to launch a
 * manufacturing order.
 */
#include "sales/orders/PedidosPorArticulo.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/CabeceraPedido.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/LineasPedido.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
// The line columns the window shows and writes, in the order the load reads them.
const QStringList& ColumnasLineaArticulo()
{
    // Positions matter here: Lineas reads Cantidad as column 8 and Estado as column 17, counting
    // from 0, so a column added before either of them must move those indexes too. The same list
    // names the columns a new line inserts and the ones LineaDuplicada walks through.
    static const QStringList c{"NumeroRegistro", "Linea",        "Fecha",          "CodigoCliente", "SuLineaPedido",
                               "CodigoArticulo", "Descripcion",  "DescripcionAmpliada", "Cantidad", "Precio",
                               "Dto1",           "Dto2",         "Dto3",           "Importe",       "PorcentajeIVA",
                               "PorcentajeRgo",  "FechaEntrega", "Estado",         "NumeroOrden",   "Version",
                               "NumeroOferta",   "LineaOferta",  "FechaEntregaJIT", "Observaciones"};
    return c;
}

// The columns an edit writes: what the window lets the user change and what the checks fill.
const QStringList& ColumnasEdicionArticulo()
{
    // The order, the line number, the article, the customer, NumeroOrden and the offer columns are
    // left out, so an edit cannot move a line elsewhere or write back an older manufacturing order
    // number. GrabarLinea appends the two key columns itself, to find the row.
    static const QStringList c{"Fecha",    "SuLineaPedido", "Descripcion", "DescripcionAmpliada", "Cantidad",
                               "Precio",   "Dto1",          "Dto2",        "Dto3",                "Importe",
                               "PorcentajeIVA", "PorcentajeRgo", "FechaEntrega", "Estado", "Version",
                               "FechaEntregaJIT", "Observaciones"};
    return c;
}

// A null value and the engine's empty date both count as no date, so callers need a single test
// for the two.
bool TieneFecha(const QVariant& v)
{
    const QDateTime f = v.toDateTime();
    return f.isValid() && !EsFechaVacia(f);
}

QString ClaveLineaArticulo(int Numero, int Linea)
{
    return QString::number(Numero) + QLatin1Char('/') + QString::number(Linea);
}

// Compares as text as soon as one side is a string, otherwise by numeric value, so that a
// different numeric type alone does not count as a change. It is used here for the quantity, the
// price and the three discounts.
bool CambiaValor(const QVariantMap& Linea, const QVariantMap& Anterior, const char* Campo)
{
    const QVariant a = CampoDocumentoVenta(Linea, QLatin1String(Campo));
    const QVariant b = CampoDocumentoVenta(Anterior, QLatin1String(Campo));
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return TextoValor(a) != TextoValor(b);
    return NumeroValor(a) != NumeroValor(b);
}

// A customer lookup can answer with a list or with a bare value. Wrapping the bare value lets
// callers read both with value(i), which gives an empty QVariant past the end instead of failing.
QVariantList ListaValores(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
}
} // namespace

// Compares the trimmed state. A text outside the four known states counts as visible, so a line
// with an unexpected state still shows; ComprobarLinea rejects such a state before it asks here.
bool TFiltroPedidosArticulo::EstadoVisible(const QString& Estado) const
{
    const QString e = Estado.trimmed();
    if (e == kEstadoPrevisto)
        return VerPrevisto;
    if (e == kEstadoPendiente)
        return VerPendiente;
    if (e == kEstadoTerminado)
        return VerTerminado;
    if (e == kEstadoAnulado)
        return VerAnulado;
    return true;
}

// Built from EstadoVisible so that the two cannot disagree, and in a fixed order. With only
// VerPendiente and VerAnulado on, the list holds those two states, the pending one first.
QStringList TFiltroPedidosArticulo::EstadosVisibles() const
{
    QStringList e;
    for (const QString& s : {kEstadoPrevisto, kEstadoPendiente, kEstadoTerminado, kEstadoAnulado})
        if (EstadoVisible(s))
            e << s;
    return e;
}

// Borrowed pointers and references: the database and both modules must outlive this object, which
// neither creates nor destroys them.
struct TPedidosPorArticulo::TDatos
{
    TXOQDatabase* db;
    TMDFacturacion& facturacion;
    TMDPedidos& pedidos;
    TSqlConnection& Conexion() { return db->Conexion(); }
    // The stock module is reached through the orders module, so both work on the same instance.
    TMDAlmacen& Almacen() { return pedidos.Almacen(); }
};

// The braces fill TDatos in the order of its members, so a change in that order must be repeated
// here. Nothing is read from the database yet.
TPedidosPorArticulo::TPedidosPorArticulo(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos)
    : d(new TDatos{Database, Facturacion, Pedidos})
{
}

// Defaulted below TDatos, where that type is complete, since an owning smart pointer needs the
// full type to destroy it.
TPedidosPorArticulo::~TPedidosPorArticulo() = default;

// Calls the optional hook just before a write step, with the step's name: "linea", "cabecera",
// "fecha" or "estado". The calls come from inside the write transaction, so the hook can interrupt
// a write halfway. Without a hook nothing happens.
void TPedidosPorArticulo::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// A placeholder can stand for a value but not for a column name, which is why Campo is pasted into
// the text; new callers must pass a literal. The result is trimmed, so that padding does not spoil
// a comparison.
QString TPedidosPorArticulo::ParametroGeneral(const QString& Campo)
{
    // Only the fixed names of this file reach the text of the statement.
    return TextoValorRecortado(
        ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT %1 FROM PARAGENE").arg(Campo)));
}

// Only the exact text "SI" turns version control on. LineaNueva asks this before it copies the
// article's version into a line.
bool TPedidosPorArticulo::ControlVersion()
{
    return d->Almacen().Parametros().ControlVersion == QLatin1String("SI");
}

// ---- Header ----

TArticuloResuelto TPedidosPorArticulo::ResolverArticulo(const QString& Texto)
{
    // The article's own code wins; only when there is none is the text tried as a customer's
    // alternative code. CodigoCliente is filled on that second path alone, because an article's
    // own code points to no customer.
    TArticuloResuelto r;
    QString codigo;
    if (d->Almacen().ExisteCodigoArticulo(Texto, codigo)) {
        r.Existe = true;
        r.CodigoArticulo = codigo;
        return r;
    }
    // Several customers may use the same alternative code, and the ordering makes the choice
    // repeatable. If customers 12 and 7 both call an article "A1", the row of customer 7 is taken.
    const TSqlResult c = d->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, CodigoArticulo FROM CLIEARTI WHERE CodigoAlternativo = ? "
                       "ORDER BY CodigoCliente, CodigoArticulo"),
        {Texto});
    // A query that fails is handled like one without rows: the result goes back as it started.
    if (c.ok && !c.rows.isEmpty()) {
        r.Existe = true;
        r.CodigoCliente = int(NumeroValor(c.rows[0].value(0)));
        r.CodigoArticulo = TextoValorRecortado(c.rows[0].value(1));
    }
    return r;
}

// Selects the key itself instead of a column such as Nombre, which could be null in a row that
// does exist.
bool TPedidosPorArticulo::ExisteCliente(int CodigoCliente)
{
    return !ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"),
                                {CodigoCliente})
                .isNull();
}

QString TPedidosPorArticulo::NombreCliente(int CodigoCliente)
{
    return TextoValor(ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"),
                                          {CodigoCliente}));
}

// One read gives two answers: the customer is returned and the warning goes into TextoAviso. That
// text is overwritten on each call, so the warning of a previous article does not linger.
int TPedidosPorArticulo::ClienteDelArticulo(const QString& CodigoArticulo, QString& TextoAviso)
{
    const QVariantMap a = FilaDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT CodigoCliente, TextoAviso FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    TextoAviso = TextoDocumentoVenta(a, QStringLiteral("TextoAviso")).trimmed();
    return int(NumeroDocumentoVenta(a, QStringLiteral("CodigoCliente")));
}

// Finds the neighbouring code by comparison, because codes may have gaps. With codes 10, 20 and
// 30, Actual 20 gives 30 for a positive Paso and 10 otherwise; past either end no row matches. Any
// other table name gets an empty value without a query.
QVariant TPedidosPorArticulo::CodigoContiguo(const QString& Tabla, const QVariant& Actual, int Paso)
{
    // Only the two tables of the header's spin buttons name the statement.
    if (Tabla != QLatin1String("ARTICULO") && Tabla != QLatin1String("CLIENTE"))
        return {};
    // With no current code, or a blank one, there is nothing to compare with, so the first code is
    // taken whichever direction was asked.
    const bool primero = !Actual.isValid() || TextoValor(Actual).trimmed().isEmpty();
    const QString sql =
        primero ? QStringLiteral("SELECT TOP 1 Codigo FROM %1 ORDER BY Codigo").arg(Tabla)
        : Paso > 0 ? QStringLiteral("SELECT TOP 1 Codigo FROM %1 WHERE Codigo > ? ORDER BY Codigo").arg(Tabla)
                   : QStringLiteral("SELECT TOP 1 Codigo FROM %1 WHERE Codigo < ? ORDER BY Codigo DESC").arg(Tabla);
    // The values must match the placeholders of the statement chosen above: the first-code form
    // has none, the other two have one.
    return ValorDocumentoVenta(d->Conexion(), sql, primero ? QVariantList() : QVariantList{Actual});
}

// Asks the same class that CrearCabecera asks, so the window and the write agree on whether a
// series is needed.
bool TPedidosPorArticulo::SeriesActivas()
{
    return TCabeceraPedido(d->db, d->pedidos).SeriesActivas();
}

// Empty text when there is no series. The code goes through qint64 so that it is written as a
// whole number, which CrearCabecera can parse back.
QString TPedidosPorArticulo::PrimeraSerie()
{
    const QVariant v = ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT TOP 1 Codigo FROM SERIE ORDER BY Codigo"));
    return v.isNull() ? QString() : QString::number(qint64(NumeroValor(v)));
}

// Tells beforehand whether saving the line will create an order. EscribirNueva makes the same
// search again inside its transaction, so the two conditions must stay alike. MAX returns a row
// even when no order matches, and its value is then null, which is what the test relies on.
bool TPedidosPorArticulo::NecesitaCabecera(int CodigoCliente, const TDestinoLineaNueva& Destino)
{
    return Destino.Incondicional ||
           ValorDocumentoVenta(d->Conexion(),
                               QStringLiteral("SELECT MAX(NumeroRegistro) FROM PEDIDO WHERE CodigoCliente = ? AND SuPedido = ?"),
                               {CodigoCliente, Destino.SuPedido})
               .isNull();
}

// The search goes out with customer code 0. When nothing matches, the answer is an empty string,
// whatever the call may have left in codigo.
QString TPedidosPorArticulo::BuscarArticulo(const QString& Texto)
{
    QString codigo;
    return d->Almacen().ExisteCodigoClienteArticulo(0, Texto, codigo) ? codigo : QString();
}

// Gathers the figures for the window's header. Without a customer the delivery-note numbers and
// the alternative code keep their initial values, and the quantity still to ship is asked for with
// code 0. The available quantity and the quantity in manufacture depend on the article alone in
// both cases.
TCifrasPedidosArticulo TPedidosPorArticulo::Cifras(const QString& CodigoArticulo, int CodigoCliente, bool ConCliente)
{
    TCifrasPedidosArticulo c;
    TSqlConnection& con = d->Conexion();
    const QVariantMap articulo =
        FilaDocumentoVenta(con, QStringLiteral("SELECT Descripcion, CantidadMinimaEnvio FROM ARTICULO WHERE Codigo = ?"),
                           {CodigoArticulo});
    c.Descripcion = TextoDocumentoVenta(articulo, QStringLiteral("Descripcion"));
    c.CantidadMinimaEnvio = NumeroDocumentoVenta(articulo, QStringLiteral("CantidadMinimaEnvio"));
    if (ConCliente) {
        const int marcado = d->facturacion.UltimoAlbaranEnvioAceptado(CodigoArticulo, CodigoCliente);
        c.UltimoAlbaranMarcado = QString::number(marcado);
        const QVariant fecha =
            ValorDocumentoVenta(con, QStringLiteral("SELECT Fecha FROM ALBARAN WHERE NumeroAlbaran = ?"), {marcado});
        // The date is added only when there is one: delivery note 1500 reads "1500 - " followed by
        // its date as day, month and year, or plain "1500" when the note or its date is missing.
        if (TieneFecha(fecha))
            c.UltimoAlbaranMarcado += QStringLiteral(" - ") + fecha.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        const QVariant alternativo = d->Almacen().MirarEspecificacionCliente(CodigoCliente, CodigoArticulo,
                                                                             QStringLiteral("CodigoAlternativo"));
        c.CodigoAlternativo = alternativo.isNull() ? QString() : TextoValor(ListaValores(alternativo).value(0));
        // The latest delivery note by date, not by number, since a higher number may carry an
        // earlier date; the number only decides between notes with the same date. NumeroRegistro >
        // 0 keeps the lines that come from an order.
        const QVariant ultimo = ValorDocumentoVenta(
            con,
            QStringLiteral("SELECT TOP 1 L.NumeroAlbaran FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran "
                           "WHERE L.CodigoArticulo = ? AND L.NumeroRegistro > 0 AND A.CodigoCliente = ? "
                           "ORDER BY A.Fecha DESC, L.NumeroAlbaran DESC"),
            {CodigoArticulo, CodigoCliente});
        c.UltimoAlbaran = ultimo.isNull() ? QString() : QString::number(qint64(NumeroValor(ultimo)));
    }
    TFiltroPendientes filtro;
    filtro.CodigoTercero = ConCliente ? CodigoCliente : 0;
    c.PteEnviar = d->Almacen().CantidadPteEnviar(CodigoArticulo, filtro);
    c.Disponible = d->Almacen().Disponible(CodigoArticulo, QString());
    c.PteFabricar = d->Almacen().PendienteFabricacion(CodigoArticulo);
    return c;
}

// The article's current version comes first, even when empty, followed by the others, one per text
// line, without blanks or duplicates. Version "C" with the other versions "A", "B" and "C" gives
// C, A, B.
QStringList TPedidosPorArticulo::VersionesArticulo(const QString& CodigoArticulo)
{
    const QVariantMap a = FilaDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    QStringList versiones{TextoDocumentoVenta(a, QStringLiteral("Version"))};
    const QString otras = TextoDocumentoVenta(a, QStringLiteral("OtrasVersiones"));
    for (QString v : otras.split(QLatin1Char('\n'))) {
        // Text stored with CRLF leaves a carriage return after the split. If it stayed, the same
        // version could appear twice, and the character would end up in the order line.
        v.remove(QLatin1Char('\r'));
        if (!v.isEmpty() && !versiones.contains(v))
            versiones << v;
    }
    return versiones;
}

// ---- Lines ----

QList<QVariantMap> TPedidosPorArticulo::Lineas(const TFiltroPedidosArticulo& Filtro)
{
    // Each condition is added together with its value, because placeholders are matched by
    // position: article, customer, then the hidden states. A new condition with a placeholder must
    // add its value at the same point.
    QStringList condicion{QStringLiteral("L.CodigoArticulo = ?")};
    QVariantList valores{Filtro.CodigoArticulo};
    // Customer 0 means no restriction, so the lines of all customers are listed.
    if (Filtro.CodigoCliente != 0) {
        condicion << QStringLiteral("L.CodigoCliente = ?");
        valores << Filtro.CodigoCliente;
    }
    // The hidden states are excluded instead of listing the visible ones, so that an unexpected
    // state text stays in the list, as in EstadoVisible. With only VerPendiente on, the condition
    // becomes NOT IN (?,?,?) with the other three states as values; with all four on there is no
    // condition.
    QStringList ocultos;
    for (const QString& s : {kEstadoPrevisto, kEstadoPendiente, kEstadoTerminado, kEstadoAnulado})
        if (!Filtro.EstadoVisible(s)) {
            ocultos << QStringLiteral("?");
            valores << s;
        }
    if (!ocultos.isEmpty())
        condicion << QStringLiteral("L.Estado NOT IN (") + ocultos.join(QLatin1Char(',')) + QLatin1Char(')');
    // The user's condition names LPEDIDO's columns unqualified: it is read against the line
    // alone, not against the joined tables that share those names.
    if (!Filtro.FiltroUsuario.trimmed().isEmpty())
        condicion << QStringLiteral("EXISTS (SELECT 1 FROM LPEDIDO F WHERE F.NumeroRegistro = L.NumeroRegistro"
                                    " AND F.Linea = L.Linea AND (") +
                         Filtro.FiltroUsuario + QStringLiteral("))");
    const QString donde = condicion.join(QStringLiteral(" AND "));
    QStringList columnas;
    // The prefix is required because the joined tables share column names with the line,
    // NumeroRegistro among them.
    for (const QString& c : ColumnasLineaArticulo())
        columnas << QStringLiteral("L.") + c;
    // What was shipped of each line, summed over its delivery-note lines in the same statement
    // (grouped by line), by the shipped-quantity rule of pending quantities.
    const QString lineas = columnas.join(QStringLiteral(", "));
    // The same column list fills SELECT and GROUP BY, since a column that is not summed must be
    // grouped. LEFT JOIN keeps lines that were never shipped; their sum is null and COALESCE turns
    // it into 0. The three texts go into a single arg call so that a percent sign in the user's
    // condition, as in LIKE 'A%1', is not taken for another marker.
    const QString sql =
        QStringLiteral("SELECT %1, P.SuPedido, COALESCE(SUM(%2), 0) AS Enviada FROM LPEDIDO L"
                       " LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro"
                       " LEFT JOIN LALBARAN A ON A.NumeroRegistro = L.NumeroRegistro AND A.LineaRegistro = L.Linea"
                       " LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo WHERE %3"
                       " GROUP BY %1, P.SuPedido"
                       " ORDER BY L.CodigoArticulo, L.CodigoCliente, L.FechaEntrega, L.NumeroRegistro, L.Linea")
            .arg(lineas, SqlColumnaEnviada(TablaSinPrefijo), donde);
    const TSqlResult r = d->Conexion().Execute(sql, valores);
    // A failed read is thrown, not returned as an empty list, which would look like an article
    // without orders.
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    QList<QVariantMap> filas;
    filas.reserve(r.rows.size());
    const QStringList& nombres = ColumnasLineaArticulo();
    // The two extra columns follow the named ones: with 24 names, f[24] is the customer's
    // reference and f[25] the shipped sum.
    const int n = nombres.size();
    for (const auto& f : r.rows) {
        QVariantMap fila;
        for (int i = 0; i < n; ++i)
            fila.insert(nombres[i], f[i]);
        fila.insert(QStringLiteral("SuPedido"), TextoValor(f[n]));
        const double cantidad = NumeroValor(f[8]);
        const double enviada = NumeroValor(f[n + 1]);
        const bool previsto = TextoValorRecortado(f[17]) == kEstadoPrevisto;
        // A forecast is no order to serve: it shows no shipped quantity.
        fila.insert(QStringLiteral("CantidadEnviada"), previsto ? QVariant() : QVariant(enviada));
        // Pending is ordered less shipped, and a forecast counts as not shipped at all. Ordered
        // 100 and shipped 30 gives 70, shipped 100 gives 0, and shipped 120 leaves the value empty
        // instead of showing -20.
        const double servida = previsto ? 0 : enviada;
        fila.insert(QStringLiteral("CantidadPendiente"),
                    servida > cantidad ? QVariant() : QVariant(cantidad - servida));
        filas << fila;
    }
    return filas;
}

QString TPedidosPorArticulo::SuPedidoDeOrden(int NumeroRegistro)
{
    return TextoValor(ValorDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro}));
}

// Both output values are overwritten even when the line does not exist, so the caller must look at
// the returned value before using them.
bool TPedidosPorArticulo::ArticuloClienteDeLinea(int NumeroRegistro, int Linea, QString& CodigoArticulo,
                                                 int& CodigoCliente)
{
    const QVariantMap l = FilaDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT CodigoArticulo, CodigoCliente FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
        {NumeroRegistro, Linea});
    CodigoArticulo = TextoDocumentoVenta(l, QStringLiteral("CodigoArticulo")).trimmed();
    CodigoCliente = int(NumeroDocumentoVenta(l, QStringLiteral("CodigoCliente")));
    return !l.isEmpty();
}

// Brings the header data that a line depends on: the exchange rate for the price ranges and the
// shipping address for the transit days. A number without an order gives an empty map, which is
// the case of a line whose NumeroRegistro is still 0.
QVariantMap TPedidosPorArticulo::CabeceraDe(int NumeroRegistro)
{
    return FilaDocumentoVenta(d->Conexion(),
                              QStringLiteral("SELECT NumeroRegistro, Fecha, Cambio, CodigoDireccionEnvio, SuPedido "
                                             "FROM PEDIDO WHERE NumeroRegistro = ?"),
                              {NumeroRegistro});
}

// Prepares the line in memory only; NumeroRegistro and Linea stay at 0 until EscribirNueva assigns
// them. The current order serves just to find the shipping address from which the transit days are
// worked out, and the new line is not tied to it.
QVariantMap TPedidosPorArticulo::LineaNueva(const QString& CodigoArticulo, int CodigoCliente, int NumeroRegistroActual,
                                            const QDate& Hoy)
{
    QVariantMap l{{QStringLiteral("NumeroRegistro"), 0},
                  {QStringLiteral("Linea"), 0},
                  {QStringLiteral("CodigoArticulo"), CodigoArticulo},
                  {QStringLiteral("Cantidad"), 0.0},
                  {QStringLiteral("Precio"), 0.0},
                  {QStringLiteral("Dto1"), 0.0},
                  {QStringLiteral("Dto2"), 0.0},
                  {QStringLiteral("Dto3"), 0.0},
                  {QStringLiteral("Importe"), 0.0},
                  {QStringLiteral("NumeroOrden"), 0},
                  {QStringLiteral("NumeroOferta"), 0},
                  {QStringLiteral("LineaOferta"), 0},
                  {QStringLiteral("Estado"), kEstadoPendiente}};
    const QVariant e = d->Almacen().MirarEspecificacionCliente(CodigoCliente, CodigoArticulo,
                                                               QStringLiteral("Descripcion;DescripcionAmpliada"));
    if (!e.isNull()) {
        // The values come in the order the fields were asked for: the description first, the
        // extended description second.
        const QVariantList v = ListaValores(e);
        l.insert(QStringLiteral("Descripcion"), TextoValor(v.value(0)));
        // When the parameter is off the key is left out altogether, not stored empty.
        // LineaDuplicada looks at the presence of the key and then takes the text from the line
        // being copied.
        if (EsSI(ParametroGeneral(QStringLiteral("IncorporarDAmpliadaVenta"))))
            l.insert(QStringLiteral("DescripcionAmpliada"), TextoValor(v.value(1)));
    }
    if (CodigoCliente != 0)
        l.insert(QStringLiteral("CodigoCliente"), CodigoCliente);
    if (ControlVersion())
        l.insert(QStringLiteral("Version"),
                 TextoValor(ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Version FROM ARTICULO WHERE Codigo = ?"),
                                                {CodigoArticulo})));
    // The start of the day, because ComprobarLinea compares full moments: with an hour in the
    // order date, a delivery on the same day could count as earlier.
    const QDateTime hoy = InicioDia(Hoy);
    l.insert(QStringLiteral("Fecha"), hoy);
    l.insert(QStringLiteral("FechaEntrega"), hoy);
    const QString direccion = TextoDocumentoVenta(CabeceraDe(NumeroRegistroActual), QStringLiteral("CodigoDireccionEnvio"));
    // The JIT date is the delivery date plus the transit days: with 3 days of transit it falls
    // three days after today. ComprobarLinea goes the opposite way when the user edits the JIT
    // date.
    l.insert(QStringLiteral("FechaEntregaJIT"), hoy.addDays(d->pedidos.CalculaDiasTransito(CodigoCliente, direccion)));
    return l;
}

// Lays the source line over the new one. Quantity, price, discounts, amount, tax percentages,
// offer and notes replace the defaults of the new line, while the two lists below protect the
// rest. A column missing from Origen leaves the value of Nueva as it is.
QVariantMap TPedidosPorArticulo::LineaDuplicada(const QVariantMap& Nueva, const QVariantMap& Origen)
{
    // These belong to the new line alone. A copied NumeroOrden, for instance, would make
    // RechazoLanzamiento refuse to launch the copy, as if it already had its manufacturing order.
    static const QStringList propios{QStringLiteral("NumeroRegistro"), QStringLiteral("Linea"),
                                     QStringLiteral("NumeroOrden"),    QStringLiteral("CodigoArticulo"),
                                     QStringLiteral("CodigoCliente"),  QStringLiteral("Fecha"),
                                     QStringLiteral("FechaEntrega"),   QStringLiteral("FechaEntregaJIT"),
                                     QStringLiteral("Estado")};
    // Copied only when Nueva lacks the key. What counts is the presence of the key and not its
    // content, so an empty description already in Nueva is kept.
    static const QStringList siLosTiene{QStringLiteral("Descripcion"), QStringLiteral("DescripcionAmpliada"),
                                        QStringLiteral("Version")};
    QVariantMap l = Nueva;
    for (const QString& campo : ColumnasLineaArticulo()) {
        if (!Origen.contains(campo) || propios.contains(campo) || (siLosTiene.contains(campo) && Nueva.contains(campo)))
            continue;
        l.insert(campo, Origen.value(campo));
    }
    return l;
}

// The amount depends on the customer's currency as well as on the quantity, the price and the
// three discounts, so each call reads the customer again.
double TPedidosPorArticulo::ImporteLinea(const QVariantMap& Linea)
{
    const int cliente = int(NumeroDocumentoVenta(Linea, QStringLiteral("CodigoCliente")));
    const int moneda = int(NumeroValor(ValorDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT CodigoMoneda FROM CLIENTE WHERE Codigo = ?"), {cliente})));
    return d->Almacen()
        .CalculaImporteLinea(NumeroDocumentoVenta(Linea, QStringLiteral("Cantidad")),
                             NumeroDocumentoVenta(Linea, QStringLiteral("Precio")),
                             NumeroDocumentoVenta(Linea, QStringLiteral("Dto1")),
                             NumeroDocumentoVenta(Linea, QStringLiteral("Dto2")),
                             NumeroDocumentoVenta(Linea, QStringLiteral("Dto3")), moneda)
        .ADouble();
}

// Campo names the column just edited, and only its rules run; an empty Campo checks the whole line
// before a write. Errores stop the write, while Avisos and Informaciones are only shown. The line
// is completed in place even when an error is found, so a caller that wants to keep its own values
// must pass a copy, as GrabarLinea does.
TComprobacionLineaArticulo TPedidosPorArticulo::ComprobarLinea(QVariantMap& Linea, const QVariantMap& Anterior,
                                                               const QString& Campo,
                                                               const TFiltroPedidosArticulo& Filtro, bool Nueva,
                                                               const QString& SuPedido)
{
    TComprobacionLineaArticulo r;
    // The reference decides which order the new line joins, so nothing else is checked without it
    // and the line goes back untouched.
    if (Nueva && SuPedido.trimmed().isEmpty()) {
        r.Errores << QStringLiteral("¡Debe introducir algún valor en el campo Su Pedido!");
        return r;
    }
    const bool todo = Campo.isEmpty();
    const int numero = int(NumeroDocumentoVenta(Linea, QStringLiteral("NumeroRegistro")));
    const int cliente = int(NumeroDocumentoVenta(Linea, QStringLiteral("CodigoCliente")));
    const QString articulo = TextoDocumentoVenta(Linea, QStringLiteral("CodigoArticulo"));
    const QVariantMap cabecera = CabeceraDe(numero);
    // Runs only when the quantity itself has just been edited, not in the full check before a
    // write. Otherwise saving would replace the price and discounts that the user typed after the
    // quantity.
    if (Campo == QLatin1String("Cantidad") && CambiaValor(Linea, Anterior, "Cantidad")) {
        const double cantidad = NumeroDocumentoVenta(Linea, QStringLiteral("Cantidad"));
        const double minima = NumeroValor(ValorDocumentoVenta(
            d->Conexion(), QStringLiteral("SELECT CantidadMinimaEnvio FROM ARTICULO WHERE Codigo = ?"), {articulo}));
        // Only a warning, so the line can still be saved. With a minimum of 50, a quantity of 40
        // warns and 50 does not.
        if (cantidad < minima)
            r.Avisos << QStringLiteral("¡ Atención, Cantidad Inferior a la Cantidad Mínima de Envío !");
        // A line that is not yet in an order has number 0 and no series to ask about, so both
        // percentages are worked out without that tax setting.
        const QString modalidad = numero != 0 ? d->facturacion.CalculaModalidadIVASerie(numero) : QString();
        Linea.insert(QStringLiteral("PorcentajeIVA"), d->Almacen().PorcentajeIVAVenta(cliente, articulo, modalidad));
        Linea.insert(QStringLiteral("PorcentajeRgo"), d->Almacen().PorcentajeRgoVenta(cliente, articulo, modalidad));
        const QVariant rango = d->Almacen().MirarEspecificacionRangoCliente(
            cliente, articulo, CampoDocumentoVenta(Linea, QStringLiteral("Fecha")).toDateTime(), cantidad,
            NumeroDocumentoVenta(cabecera, QStringLiteral("Cambio")));
        // The range found for this date and quantity brings four values in a fixed order: price,
        // Dto1, Dto2 and Dto3. All four replace those of the line together; without a range the
        // line keeps its own.
        if (!rango.isNull()) {
            const QVariantList v = ListaValores(rango);
            const char* campos[] = {"Precio", "Dto1", "Dto2", "Dto3"};
            for (int i = 0; i < 4; ++i)
                Linea.insert(QLatin1String(campos[i]), NumeroValor(v.value(i)));
        }
    }
    const QVariant fecha = CampoDocumentoVenta(Linea, QStringLiteral("Fecha"));
    // Checks one date column, when it was the one edited or when the whole line is checked. An
    // earlier error skips it, so at most one date error is reported, and a missing date passes.
    // With an order dated on day 10, a delivery on day 9 is an error and one on day 10 is
    // accepted; a weekend only gives a notice.
    const auto comprobarFecha = [&](const char* campoFecha, const QString& menor, const QString& finDeSemana) {
        if (!r.Errores.isEmpty() || !(todo || Campo == QLatin1String(campoFecha)))
            return;
        const QVariant f = CampoDocumentoVenta(Linea, QLatin1String(campoFecha));
        if (!TieneFecha(f))
            return;
        if (TieneFecha(fecha) && f.toDateTime() < fecha.toDateTime())
            r.Errores << menor;
        else if (TLineasPedido::EsFinDeSemana(f.toDateTime()))
            r.Informaciones << finDeSemana;
    };
    comprobarFecha("FechaEntrega", QStringLiteral("¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!"),
                   QStringLiteral("La Fecha de Entrega es Sábado o Domingo"));
    comprobarFecha("FechaEntregaJIT",
                   QStringLiteral("¡La Fecha de Entrega JIT no puede ser menor que la Fecha del Pedido!"),
                   QStringLiteral("La Fecha de Entrega JIT es Sábado o Domingo"));
    // Editing the JIT date sets the delivery date from it and the transit days. This comes after
    // the date checks, so the new delivery date is not compared with the order date here; the full
    // check before the write does that.
    if (Campo == QLatin1String("FechaEntregaJIT")) {
        const QVariant jit = CampoDocumentoVenta(Linea, QStringLiteral("FechaEntregaJIT"));
        if (TieneFecha(jit))
            Linea.insert(QStringLiteral("FechaEntrega"),
                         TLineasPedido::FechaEntregaDesdeJIT(
                             jit.toDateTime(), d->pedidos.CalculaDiasTransito(
                                                   cliente, TextoDocumentoVenta(cabecera, QStringLiteral("CodigoDireccionEnvio")))));
    }
    // Only a notice, and only right after the price was edited: saving a line with price 0 does
    // not repeat it.
    if (Campo == QLatin1String("Precio") && NumeroDocumentoVenta(Linea, QStringLiteral("Precio")) == 0)
        r.Informaciones << QStringLiteral("¡ Atención, Precio No Introducido !");
    static const QStringList kCamposImporte{"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"};
    // The amount is worked out again only if one of its five factors changed, so an edit of the
    // notes or of a date leaves the stored amount alone. It has to come after the quantity step,
    // which may have replaced the price and the discounts. The full check of a new line calculates
    // it in any case.
    if ((todo || kCamposImporte.contains(Campo)) &&
        (Nueva || CambiaValor(Linea, Anterior, "Cantidad") || CambiaValor(Linea, Anterior, "Precio") ||
         CambiaValor(Linea, Anterior, "Dto1") || CambiaValor(Linea, Anterior, "Dto2") ||
         CambiaValor(Linea, Anterior, "Dto3")))
        Linea.insert(QStringLiteral("Importe"), ImporteLinea(Linea));
    const QString estado = TextoDocumentoVenta(Linea, QStringLiteral("Estado")).trimmed();
    // Comes last and only when there is no error yet. A state that the filter hides is refused
    // because the line would drop out of the list as soon as it was saved: for example, Anulado
    // while VerAnulado is off.
    if ((todo || Campo == QLatin1String("Estado")) && r.Errores.isEmpty()) {
        if (!QStringList{kEstadoPrevisto, kEstadoPendiente, kEstadoTerminado, kEstadoAnulado}.contains(estado))
            r.Errores << QStringLiteral("¡ El valor \"") + estado + QStringLiteral("\" de la columna \"Estado\" no es correcto !");
        else if (!Filtro.EstadoVisible(estado))
            r.Errores << QStringLiteral("¡ El estado introducido no coincide con el filtro. Revisa el filtro por favor. !");
    }
    return r;
}

// ---- Writes ----

bool TPedidosPorArticulo::GrabarLineaNueva(QVariantMap& Linea, const TDestinoLineaNueva& Destino,
                                           const TFiltroPedidosArticulo& Filtro, TResultadoPedidosArticulo& Resultado)
{
    Resultado = {};
    // Works on the caller's own map, so the calculated amount stays in it even if the write fails
    // afterwards.
    const TComprobacionLineaArticulo c = ComprobarLinea(Linea, {}, {}, Filtro, true, Destino.SuPedido);
    Resultado.Avisos << c.Avisos << c.Informaciones;
    if (!c.Valida()) {
        Resultado.Error = c.Errores.join(QLatin1Char('\n'));
        return false;
    }
    // The numbers are assigned to this copy inside the transaction and reach the caller only after
    // it has succeeded, so a failed line keeps its earlier NumeroRegistro and Linea and can be
    // tried again.
    QVariantMap fila = Linea;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] { return EscribirNueva(fila, Destino, Resultado); });
    if (!ok) {
        // EscribirNueva may have set these before a later step failed. The rows they refer to were
        // undone with the transaction, so they must not be reported.
        Resultado.NumeroRegistro = 0;
        Resultado.Linea = 0;
        Resultado.CabeceraNueva = false;
        return false;
    }
    Linea = fila;
    return true;
}

// Runs inside the transaction of GrabarLineaNueva and must not be called outside one: it may
// create the header, then inserts the line and updates the header, and a false result at any point
// has to undo it all.
bool TPedidosPorArticulo::EscribirNueva(QVariantMap& Linea, const TDestinoLineaNueva& Destino,
                                        TResultadoPedidosArticulo& Resultado)
{
    TSqlConnection& c = d->Conexion();
    const int cliente = int(NumeroDocumentoVenta(Linea, QStringLiteral("CodigoCliente")));
    int numero = 0;
    // Takes the newest order when several share the customer and the reference: of 310 and 342,
    // the line joins 342. Without a match the number stays at 0, which leads to a new header.
    // Incondicional skips the search, so a new order is created even if the reference is already
    // in use.
    if (!Destino.Incondicional)
        numero = int(NumeroValor(ValorDocumentoVenta(
            c, QStringLiteral("SELECT MAX(NumeroRegistro) FROM PEDIDO WHERE CodigoCliente = ? AND SuPedido = ?"),
            {cliente, Destino.SuPedido})));
    if (numero == 0) {
        if (!CrearCabecera(Linea, Destino, Resultado))
            return false;
        numero = Resultado.NumeroRegistro;
    }
    Paso("linea");
    const int linea = int(NumeroValor(ValorDocumentoVenta(
                          c, QStringLiteral("SELECT MAX(Linea) FROM LPEDIDO WHERE NumeroRegistro = ?"), {numero}))) +
                      1;
    Linea.insert(QStringLiteral("NumeroRegistro"), numero);
    Linea.insert(QStringLiteral("Linea"), linea);
    const TSqlResult r = InsertarFilaDocumentoVenta(c, QStringLiteral("LPEDIDO"), ColumnasLineaArticulo(), Linea);
    // Two sessions adding to the same order can work out the same line number. A duplicate key
    // therefore gets its own message, and any other failure shows the engine's text.
    if (!r.ok) {
        Resultado.Error = r.category == TSqlErrorCategory::DuplicateKey ? QStringLiteral("¡ Este registro ya existe !")
                                                                         : r.error;
        return false;
    }
    Resultado.NumeroRegistro = numero;
    Resultado.Linea = linea;
    // Must follow the insert, because the state of the order is derived from its lines, this one
    // included.
    return ActualizarCabecera(numero, CampoDocumentoVenta(Linea, QStringLiteral("Fecha")), Resultado.Error);
}

// The header of a new line's order: the customer's defaults, the series' payment method and
// freight taxes, today's date and the reference, numbered through the numbering service. Its
// state is set once the line is written.
bool TPedidosPorArticulo::CrearCabecera(const QVariantMap& Linea, const TDestinoLineaNueva& Destino,
                                        TResultadoPedidosArticulo& Resultado)
{
    TSqlConnection& c = d->Conexion();
    const int cliente = int(NumeroDocumentoVenta(Linea, QStringLiteral("CodigoCliente")));
    TCabeceraPedido cabecera(d->db, d->pedidos);
    qint64 serie = 0;
    int formaPago = 0;
    QString modalidad;
    // With series in use, the text must be the number of an existing one. "7" looks for series 7,
    // while "A" is not even searched and gives the same error as an unknown number. Without
    // series, the series and payment method go on as 0.
    if (cabecera.SeriesActivas()) {
        bool esNumero = false;
        serie = Destino.TextoSerie.trimmed().toLongLong(&esNumero);
        const QVariantMap s =
            esNumero ? FilaDocumentoVenta(c, QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                                          {serie})
                     : QVariantMap();
        if (s.isEmpty()) {
            Resultado.Error = QStringLiteral("¡ No existe la Serie !");
            return false;
        }
        formaPago = int(NumeroDocumentoVenta(s, QStringLiteral("FormaPago")));
        modalidad = TextoDocumentoVenta(s, QStringLiteral("ModalidadIVA")).trimmed();
    }
    QVariantMap fila;
    // The customer's data goes in first and the inserts below come after it, so that they prevail
    // over any value of the same column.
    if (!cabecera.DatosCliente(cliente, formaPago, modalidad, fila)) {
        Resultado.Error = QStringLiteral("¡No ha sido posible crear la cabecera del Registro de Pedido!");
        return false;
    }
    fila.insert(QStringLiteral("CodigoCliente"), cliente);
    // Today's date and the state Terminado are only starting values: still in the same
    // transaction, ActualizarCabecera replaces them with the line's date and the state worked out
    // from the lines.
    fila.insert(QStringLiteral("Fecha"), InicioDia(Reloj::Hoy()));
    fila.insert(QStringLiteral("SuPedido"), Destino.SuPedido);
    fila.insert(QStringLiteral("Estado"), kEstadoTerminado);
    fila.insert(QStringLiteral("ImporteAnticipo"), 0.0);
    Resultado.TextoAvisoCliente = TextoValor(
        ValorDocumentoVenta(c, QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente})).trimmed();
    // The number is known only when the numbering service calls back, so it is put into the row
    // here. A second call with another number would simply overwrite the first. The columns are
    // the keys of the map, so each key in it must be a column of PEDIDO.
    const auto insertar = [&](qint64 numero) {
        Paso("cabecera");
        fila.insert(QStringLiteral("NumeroRegistro"), numero);
        return InsertarFilaDocumentoVenta(c, QStringLiteral("PEDIDO"), fila.keys(), fila);
    };
    const TNumeracion::TResultado numerado = d->pedidos.InsertarPedidoNumerado(serie, insertar);
    // Having no number to give is told apart from failing to write the row: the orders module
    // explains the first, and the second gets a general message.
    if (!numerado.Ok()) {
        Resultado.Error = numerado.SinNumero ? d->pedidos.MotivoSinNumero(serie)
                                             : QStringLiteral("¡Imposible grabar el Número de Registro!");
        return false;
    }
    // Set only once the header is in place; EscribirNueva takes the number for its line from here.
    Resultado.NumeroRegistro = int(numerado.Numero);
    Resultado.CabeceraNueva = true;
    return true;
}

// The order takes the line's date and its state from its lines.
bool TPedidosPorArticulo::ActualizarCabecera(int NumeroRegistro, const QVariant& Fecha, QString& Error)
{
    // Shared by new and edited lines, inside their transaction. The header takes the date of the
    // line written last, even when other lines of the order carry a different one.
    Paso("fecha");
    const TSqlResult r =
        d->Conexion().Execute(QStringLiteral("UPDATE PEDIDO SET Fecha = ? WHERE NumeroRegistro = ?"), {Fecha, NumeroRegistro});
    // A statement that runs but touches no row means that the order has no header; it counts as a
    // failure, so the line is not written without one.
    if (!r.ok || r.rowsAffected == 0) {
        Error = QStringLiteral("No ha sido actualizada la fecha de cabecera del pedido");
        return false;
    }
    Paso("estado");
    if (!d->pedidos.AsignaEstadoPedido(NumeroRegistro)) {
        Error = QStringLiteral("¡ El estado del pedido no ha sido asignado !");
        return false;
    }
    return true;
}

// Works on a copy, so that a refused or failed edit leaves the caller's map as it was. Anterior
// must be the line as it was read: comparing against it decides whether the amount is calculated
// again.
bool TPedidosPorArticulo::GrabarLinea(QVariantMap& Linea, const QVariantMap& Anterior,
                                      const TFiltroPedidosArticulo& Filtro, TResultadoPedidosArticulo& Resultado)
{
    Resultado = {};
    QVariantMap fila = Linea;
    const TComprobacionLineaArticulo c = ComprobarLinea(fila, Anterior, {}, Filtro, false);
    Resultado.Avisos << c.Avisos << c.Informaciones;
    if (!c.Valida()) {
        Resultado.Error = c.Errores.join(QLatin1Char('\n'));
        return false;
    }
    const int numero = int(NumeroDocumentoVenta(fila, QStringLiteral("NumeroRegistro")));
    const int linea = int(NumeroDocumentoVenta(fila, QStringLiteral("Linea")));
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        Paso("linea");
        QStringList columnas = ColumnasEdicionArticulo();
        // The key columns are needed in the list to find the row, although the edit does not
        // change them.
        columnas << QStringLiteral("NumeroRegistro") << QStringLiteral("Linea");
        QString error;
        const QStringList clave{QStringLiteral("NumeroRegistro"), QStringLiteral("Linea")};
        if (!EscribirFilaDocumentoVenta(d->Conexion(), QStringLiteral("LPEDIDO"), columnas, clave, fila, false, error)) {
            Resultado.Error = QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o "
                                             "porque el dato introducido no es válido !");
            return false;
        }
        // An edit of the date or the state also affects the header, so the order is updated after
        // each saved line.
        return ActualizarCabecera(numero, CampoDocumentoVenta(fila, QStringLiteral("Fecha")), Resultado.Error);
    });
    if (!ok)
        return false;
    Resultado.NumeroRegistro = numero;
    Resultado.Linea = linea;
    Linea = fila;
    return true;
}

// Goes through the order line class, so that deleting here follows the same rules as deleting
// there. Error is written only when the deletion fails.
bool TPedidosPorArticulo::EliminarLinea(int NumeroRegistro, int Linea, QString& Error)
{
    TLineasPedido lineas(d->db, d->facturacion, d->pedidos);
    TResultadoLineaPedido r;
    if (lineas.EliminarLinea(NumeroRegistro, Linea, QString(), r))
        return true;
    Error = r.Error;
    return false;
}

TResultadoCambioFecha TPedidosPorArticulo::CambiarFechaPedido(const TFiltroPedidosArticulo& Filtro,
                                                              const QDateTime& Fecha)
{
    TResultadoCambioFecha resultado;
    // The lines are read once, before the first change, so the new dates do not affect which lines
    // are visited. Each one is saved in its own transaction, and a refusal does not undo the
    // others: of three lines, one with a delivery date earlier than the new order date is refused,
    // giving Cambiadas 2 and one entry in Rechazadas that starts with its order and line.
    for (const QVariantMap& anterior : Lineas(Filtro)) {
        QVariantMap linea = anterior;
        linea.insert(QStringLiteral("Fecha"), Fecha);
        TResultadoPedidosArticulo r;
        if (GrabarLinea(linea, anterior, Filtro, r)) {
            ++resultado.Cambiadas;
            continue;
        }
        resultado.Rechazadas << ClaveLineaArticulo(int(NumeroDocumentoVenta(anterior, QStringLiteral("NumeroRegistro"))),
                                                   int(NumeroDocumentoVenta(anterior, QStringLiteral("Linea")))) +
                                    QStringLiteral(": ") + r.Error;
    }
    return resultado;
}

// ---- Line tools ----

QList<TEnvioHistorial> TPedidosPorArticulo::HistorialEnvios(const QString& CodigoArticulo, int CodigoCliente,
                                                            const QDate& Hoy)
{
    const int marcado = d->facturacion.UltimoAlbaranEnvioAceptado(CodigoArticulo, CodigoCliente);
    // Starts after the last delivery note accepted: with 1500 accepted, the list begins at 1501.
    // With none accepted the limit is 0, and only the 365 days before Hoy restrict the list.
    const int desde = marcado != 0 ? marcado + 1 : 0;
    // The plain joins keep only shipments whose order and order line still exist, since the list
    // shows the ordered quantity and the delivery date from them.
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT L.NumeroAlbaran, L.Linea, A.Fecha, L.CodigoAlmacenSalida, L.Cantidad, L.NumeroLote,"
                       " L.Precio, PE.SuPedido, LP.Cantidad, LP.FechaEntrega, L.NumeroFactura, L.Version,"
                       " L.UltimoEnvioAceptado FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran"
                       " JOIN LPEDIDO LP ON LP.NumeroRegistro = L.NumeroRegistro AND LP.Linea = L.LineaRegistro"
                       " JOIN PEDIDO PE ON PE.NumeroRegistro = L.NumeroRegistro"
                       " WHERE L.CodigoArticulo = ? AND A.CodigoCliente = ? AND L.NumeroAlbaran >= ?"
                       " AND A.Fecha >= ? AND L.NumeroRegistro > 0"
                       " ORDER BY A.Fecha, L.NumeroAlbaran, L.Linea DESC"),
        {CodigoArticulo, CodigoCliente, desde, InicioDia(Hoy.addDays(-365))});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    QList<TEnvioHistorial> envios;
    // Read by position because two columns are called Cantidad: f[4] is the shipped quantity and
    // f[8] the ordered one. A change in the SELECT list must be repeated here.
    for (const auto& f : r.rows) {
        TEnvioHistorial e;
        e.NumeroAlbaran = int(NumeroValor(f[0]));
        e.Linea = int(NumeroValor(f[1]));
        e.Fecha = f[2].toDateTime();
        e.CodigoAlmacen = TextoValor(f[3]);
        e.Cantidad = NumeroValor(f[4]);
        e.NumeroLote = TextoValor(f[5]);
        e.Precio = NumeroValor(f[6]);
        e.SuPedido = TextoValor(f[7]);
        e.CantidadPedido = NumeroValor(f[8]);
        e.FechaEntrega = f[9].toDateTime();
        e.NumeroFactura = int(NumeroValor(f[10]));
        e.Version = TextoValor(f[11]);
        e.UltimoEnvioAceptado = TextoValor(f[12]);
        envios << e;
    }
    return envios;
}

// Describes the history grid as Name=value lines, each ended by CRLF, the last one included. The
// 13 declared fields must match, in number and order, the values that DatosHistorial writes for
// each row.
QString TPedidosPorArticulo::DefinicionHistorial(const QString& CodigoArticulo, int CodigoCliente)
{
    // Version is as wide as the order line's, so that no version is cut.
    const QStringList lineas{
        QStringLiteral("Titulo=Detalle de Albaranes del Artículo/Cliente: ") + CodigoArticulo + QLatin1Char('/') +
            QString::number(CodigoCliente),
        QStringLiteral("Formato=0,0,630,0;"), QStringLiteral("NumeroCampos=13"),
        QStringLiteral("DefinicionCampos=NumeroAlbaran,ftInteger,0,,,53;Linea,ftSmallint,0,,,33;"
                       "Fecha,ftDateTime,0,,,73;Almacen,ftString,2,,,17;Cantidad,ftFloat,0,,,47;"
                       "NumeroLote,ftString,20,,,77;Precio,ftFloat,0,,,47;SuPedido,ftString,30,,,77;"
                       "CantidadPedida,ftFloat,0,,,47;FechaEntrega,ftDateTime,0,,,53;NumeroFactura,ftInteger,0,,,51;"
                       "Version,ftString,20,,,40;UltimoEnvioAceptado,ftInteger,0,,,40"),
        QStringLiteral("Modo=Consulta,Sin Seleccion"), QStringLiteral("CamposTotalizadores=Cantidad")};
    return lineas.join(kCRLF) + kCRLF;
}

// One row per shipment, with its 13 values separated by a vertical bar in the order
// DefinicionHistorial declares. Rows are joined by CRLF with none after the last, and an empty
// list gives empty text.
QString TPedidosPorArticulo::DatosHistorial(const QList<TEnvioHistorial>& Envios)
{
    // A missing date becomes an empty value but keeps its place, so that the values after it stay
    // under their own columns.
    const auto fecha = [](const QDateTime& f) {
        return f.isValid() && !EsFechaVacia(f) ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    QStringList filas;
    for (const TEnvioHistorial& e : Envios)
        filas << QStringList{QString::number(e.NumeroAlbaran), QString::number(e.Linea), fecha(e.Fecha),
                             e.CodigoAlmacen, ValorATexto(e.Cantidad), e.NumeroLote, ValorATexto(e.Precio),
                             e.SuPedido, ValorATexto(e.CantidadPedido), fecha(e.FechaEntrega),
                             QString::number(e.NumeroFactura), e.Version, e.UltimoEnvioAceptado}
                     .join(QLatin1Char('|'));
    return filas.join(kCRLF);
}

// Fits the reference and line into 40 characters. The wording in front takes 23, which leaves 17:
// "PED-2045" and "10" give 34 characters and keep it. A reference of 20 characters would give 46,
// so only the reference and line remain, cut at 40 if they are still too long.
QString TPedidosPorArticulo::DescripcionLanzamiento(const QString& SuPedido, const QString& SuLineaPedido)
{
    const QString larga = QStringLiteral("Su Pedido/Línea Número ") + SuPedido + QLatin1Char('/') + SuLineaPedido;
    if (larga.size() <= 40)
        return larga;
    return (SuPedido + QLatin1Char('/') + SuLineaPedido).left(40);
}

// Returns the reason why the line cannot be launched, or empty text when it can. The first reason
// found wins, in the order forecast, already launched, no valid article. The map must carry
// Estado, NumeroOrden and CodigoArticulo.
QString TPedidosPorArticulo::RechazoLanzamiento(const QVariantMap& Linea)
{
    if (TextoDocumentoVenta(Linea, QStringLiteral("Estado")).trimmed() == kEstadoPrevisto)
        return QStringLiteral("¡No puede lanzar una Orden de Fabricación de una previsión!");
    // A line already launched is refused at once: a second order for it would never be tied
    // back to the line.
    const int orden = int(NumeroDocumentoVenta(Linea, QStringLiteral("NumeroOrden")));
    if (orden != 0)
        return QStringLiteral("¡La línea del pedido ya está asignada a la orden ") + QString::number(orden) +
               QStringLiteral("!");
    const QString articulo = TextoDocumentoVenta(Linea, QStringLiteral("CodigoArticulo")).trimmed();
    if (articulo.isEmpty() || !EsDestinoLibre(articulo))
        return QStringLiteral("¡La línea del pedido debe contener un artículo!");
    return {};
}

// Reads the line from the database instead of taking the window's copy, so that the state and the
// manufacturing order number checked are the stored ones. Lanzamiento is left untouched when the
// line is refused.
bool TPedidosPorArticulo::DatosLanzamiento(int NumeroRegistro, int Linea, TLanzamientoLineaPedido& Lanzamiento,
                                           QString& Error)
{
    const QVariantMap l = FilaDocumentoVenta(
        d->Conexion(),
        QStringLiteral("SELECT L.CodigoArticulo, L.Version, L.Cantidad, L.FechaEntrega, L.Estado, L.NumeroOrden,"
                       " L.SuLineaPedido, L.CodigoCliente, P.SuPedido FROM LPEDIDO L"
                       " LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro"
                       " WHERE L.NumeroRegistro = ? AND L.Linea = ?"),
        {NumeroRegistro, Linea});
    // A line that no longer exists gets the same message as one without an article. In the
    // accepted case this also clears whatever text Error held before.
    Error = l.isEmpty() ? QStringLiteral("¡La línea del pedido debe contener un artículo!") : RechazoLanzamiento(l);
    if (!Error.isEmpty())
        return false;
    TPeticionOrdenFabricacion& p = Lanzamiento.Peticion;
    // Cleared first, so that a field not set below keeps nothing from an earlier launch.
    p = {};
    p.NumeroPedido = NumeroPedidoOrdenFabricacion(NumeroRegistro, Linea);
    p.CodigoArticulo = TextoDocumentoVenta(l, QStringLiteral("CodigoArticulo")).trimmed();
    p.CodigoCliente = int(NumeroDocumentoVenta(l, QStringLiteral("CodigoCliente")));
    p.Cantidad = NumeroDocumentoVenta(l, QStringLiteral("Cantidad"));
    p.FechaEntrega = CampoDocumentoVenta(l, QStringLiteral("FechaEntrega")).toDateTime().date();
    p.Version = TextoDocumentoVenta(l, QStringLiteral("Version"));
    Lanzamiento.Descripcion = DescripcionLanzamiento(TextoDocumentoVenta(l, QStringLiteral("SuPedido")),
                                                     TextoDocumentoVenta(l, QStringLiteral("SuLineaPedido")));
    return true;
}

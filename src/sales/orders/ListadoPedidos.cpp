/*
 * Builds two listings of customer order lines, a general one and a follow-up by article with its
 * last delivery note, each read with one SELECT and returned as sorted rows. In both, the
 * request's filters become SQL conditions while their values are appended to one list, and
 * SqlLineasPedidoConEnviado wraps them in the statement that also brings the shipped quantity. The
 * rows come back by position, are turned into line records with pending quantities and a flag
 * saying whether they count in totals, and are then sorted in memory. Stock figures or alternative
 * codes are added last, when a stock module is given. The values must be appended in the order
 * their placeholders appear in the text, so conditions and values have to be added in step.
 */
#include "sales/orders/ListadoPedidos.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "stock/CodigosAlternativos.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QSet>

#include <algorithm>

// The two bounds go into Valores in placeholder order. A lower bound of 0 or less also admits
// NULL: 0 to 99 gives "(X >= ? AND X <= ? OR X IS NULL)", while 1 to 99 leaves NULL out. AND binds
// tighter than OR, and the outer parentheses keep that OR from escaping into the conditions the
// caller joins with AND.
QString RangoEnteroListadoPedidos(const QString& Campo, qint64 Desde, qint64 Hasta, QVariantList& Valores)
{
    Valores << Desde << Hasta;
    return QStringLiteral("(%1 >= ? AND %1 <= ?%2)")
        .arg(Campo, Desde <= 0 ? QStringLiteral(" OR %1 IS NULL").arg(Campo) : QString());
}

// Each bound is optional, and a value is appended just when its placeholder is written. With no
// lower bound, lines without an article stay in: "" to "B" gives "(L.CodigoArticulo <= ? OR
// L.CodigoArticulo IS NULL)". SinVacios removes both the empty code and NULL, since a comparison
// with NULL is not true.
QString RangoArticuloListadoPedidos(const QString& Desde, const QString& Hasta, bool SinVacios,
                                    QVariantList& Valores)
{
    QStringList c;
    if (!Desde.isEmpty()) {
        c << QStringLiteral("L.CodigoArticulo >= ?");
        Valores << Desde;
    }
    if (!Hasta.isEmpty() && !SinLimiteSuperiorTexto(Hasta)) {
        c << QStringLiteral("L.CodigoArticulo <= ?");
        Valores << Hasta;
    }
    if (SinVacios)
        c << QStringLiteral("L.CodigoArticulo <> ''");
    // No bound and empty codes allowed: a condition that is true for each row, so the caller can
    // join it with AND like the others.
    if (c.isEmpty())
        return QStringLiteral("1 = 1");
    return QStringLiteral("(") + c.join(QStringLiteral(" AND ")) +
           (Desde.isEmpty() && !SinVacios ? QStringLiteral(" OR L.CodigoArticulo IS NULL)") : QStringLiteral(")"));
}

// Needs at least one state, as the list of markers is as long as Estados. The general listing
// skips the call when none is chosen, and the follow-up starts its list with "Pendiente".
QString EstadosListadoPedidos(const QStringList& Estados, QVariantList& Valores)
{
    for (const QString& e : Estados)
        Valores << e;
    return QStringLiteral("L.Estado IN (") + MarcadoresLista(int(Estados.size())) + QLatin1Char(')');
}

// Join and Condiciones stay untouched without a module or with blank groups. Enlaces pairs each
// kind of group with the column of the query it filters. Valores is not passed in, so the module's
// condition adds nothing to the bound values.
void GruposListadoPedidos(TModuloDatos* Modulo, const QString& Grupos, const QString& Enlaces, QString& Join,
                          QStringList& Condiciones)
{
    if (!Modulo || Grupos.trimmed().isEmpty())
        return;
    QString where;
    Modulo->AsignaCondicionesSQLGA(Grupos, Enlaces, Join, where);
    if (!where.trimmed().isEmpty())
        Condiciones << where.trimmed();
}

// Returns -1, 0 or 1. A missing date sorts before a real one, which relies on FechaListado having
// turned the empty date into an invalid one.
int CompararFechasListado(const QDateTime& a, const QDateTime& b)
{
    if (a.isValid() != b.isValid())
        return a.isValid() ? 1 : -1;
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares the bytes of the case-folded text, so the order does not depend on the workstation's
// language: "a1" and "A1" tie, and "Ñ" comes after "z".
int CompararTextosListado(const QString& a, const QString& b)
{
    const QByteArray x = a.toCaseFolded().toUtf8(), y = b.toCaseFolded().toUtf8();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// NULL sorts before a number and stays apart from 0, which toLongLong alone would not distinguish.
// The values are compared as integers.
int CompararVariantesListado(const QVariant& a, const QVariant& b)
{
    if (a.isNull() != b.isNull())
        return a.isNull() ? -1 : 1;
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// NULL, an unreadable value and the program's empty date all end as an invalid QDateTime, so the
// rest of the code tests isValid() alone.
QDateTime FechaListado(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDateTime f = v.toDateTime();
    return !f.isValid() || EsFechaVacia(f) ? QDateTime() : f;
}

namespace
{
// The columns the customer order listing adds to NumeroRegistro, Linea, Cantidad and what was
// shipped, in this order; then the two currency settings.
enum ColumnaListadoPedidos {
    // Positions start at 4 because 0 to 3 hold the order, line, quantity and shipped quantity. A
    // column inserted in the SELECT without its enumerator here shifts the ones after it. kLpDto1
    // to kLpDto3 must stay consecutive, as the valuation reads them as kLpDto1 + k.
    kLpFecha = 4, kLpCliente, kLpSuLinea, kLpArticulo, kLpDescripcion, kLpPrecio, kLpDto1, kLpDto2, kLpDto3,
    kLpImporte, kLpEntrega, kLpEstado, kLpOrden, kLpOferta, kLpAgente, kLpResponsable, kLpSuPedido,
    kLpTransporte, kLpCodigoReexpedidor, kLpReexpedidor, kLpCambio, kLpDecimales, kLpNombreCliente,
    kLpNombreTransporte, kLpNombreAgente, kLpNombreResponsable, kLpDescripcionArticulo, kLpPrimeraPrevista,
    kLpInvertido, kLpDecimalesBase
};
// The aliases L, P and AR are not joined in kUnionesListadoPedidos; they have to come from the
// statement SqlLineasPedidoConEnviado builds around these columns.
const char* const kColumnasListadoPedidos =
    "L.Fecha, L.CodigoCliente, L.SuLineaPedido, L.CodigoArticulo, L.Descripcion, L.Precio, L.Dto1, L.Dto2, "
    "L.Dto3, L.Importe, L.FechaEntrega, L.Estado, L.NumeroOrden, L.NumeroOferta, P.CodigoAgente, "
    "P.CodigoResponsableCuenta, P.SuPedido, P.CodigoTransporte, P.CodigoReexpedidor, P.Reexpedidor, P.Cambio, "
    "M.Decimales, C.Nombre, T.Nombre, AG.Nombre, R.Nombre, AR.Descripcion, PV.PrimeraPrevista";
// The names by join; the first forecast line of each order and article, grouped once.
const char* const kUnionesListadoPedidos =
    "LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente"
    " LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda"
    " LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte"
    " LEFT JOIN AGENTE AG ON AG.Codigo = P.CodigoAgente"
    " LEFT JOIN RESPCTA R ON R.Codigo = P.CodigoResponsableCuenta"
    " LEFT JOIN (SELECT NumeroRegistro, CodigoArticulo, MIN(Linea) AS PrimeraPrevista FROM LPEDIDO"
    " WHERE Estado = 'Previsto' GROUP BY NumeroRegistro, CodigoArticulo) PV"
    " ON PV.NumeroRegistro = L.NumeroRegistro AND PV.CodigoArticulo = L.CodigoArticulo";

// Collects the conditions in c and their values in Valores, both in the same order, because the
// placeholders are matched by position once c is joined with AND.
QString SqlListadoPedidos(const ParametrosListadoPedidos& P, TModuloDatos* Modulo, QVariantList& Valores)
{
    QString join;
    QStringList c;
    c << RangoEnteroListadoPedidos(QStringLiteral("L.NumeroRegistro"), P.DesdeRegistro, P.HastaRegistro, Valores);
    // Unlike the integer ranges, this one has no way in for NULL: a line without Fecha is not
    // listed.
    c << QStringLiteral("L.Fecha >= ? AND L.Fecha <= ?");
    Valores << P.DesdeFechaRegistro << P.HastaFechaRegistro;
    // Several calls append to Valores within this one statement. C++17 evaluates the operands of
    // << from left to right, so the values follow the order of the conditions; gathering the calls
    // as arguments of one function would lose that guarantee.
    c << RangoEnteroListadoPedidos(QStringLiteral("L.CodigoCliente"), P.DesdeCliente, P.HastaCliente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("P.CodigoAgente"), P.DesdeCodigoAgente, P.HastaCodigoAgente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("P.CodigoResponsableCuenta"), P.DesdeCodigoResponsableCuenta,
                                   P.HastaCodigoResponsableCuenta, Valores)
      << RangoArticuloListadoPedidos(P.DesdeArticulo, P.HastaArticulo, false, Valores)
      << CondicionEntregaListado(QStringLiteral("L.FechaEntrega"), P.DesdeFechaEntrega, P.HastaFechaEntrega, Valores);
    QStringList estados;
    // Ticking all four is not the same as ticking none: four give an IN list that drops a line
    // with a NULL or different state, none adds no condition and keeps it.
    const std::pair<bool, const char*> situaciones[] = {
        {P.Previstos, "Previsto"}, {P.Pendientes, "Pendiente"}, {P.Terminados, "Terminado"}, {P.Anulados, "Anulado"}};
    for (const auto& [marcado, estado] : situaciones)
        if (marcado)
            estados << QLatin1String(estado);
    // No situation chosen lists every state.
    if (!estados.isEmpty())
        c << EstadosListadoPedidos(estados, Valores);
    GruposListadoPedidos(Modulo, P.GruposAnalisis,
                         QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=L.CodigoCliente,AGENTE=P.CodigoAgente"), join,
                         c);
    // The currency settings go after the listing's own columns because they are read as
    // kLpInvertido and kLpDecimalesBase, the last two positions. The joins of the analysis groups
    // come before those of the names.
    return SqlLineasPedidoConEnviado(TablaSinPrefijo, c.join(QStringLiteral(" AND ")),
                                     QLatin1String(kColumnasListadoPedidos) + QStringLiteral(", ") +
                                         SqlParametrosMoneda(TablaSinPrefijo),
                                     join + QLatin1Char(' ') + QLatin1String(kUnionesListadoPedidos));
}

// The valuation of a line: in the order's currency, or converted with the order's rate as the
// data module converts amounts (a rate of 0 leaves price and amount empty).
void ValorarLineaListado(TLineaListadoPedido& l, const QVector<QVariant>& f, const QString& Valoracion)
{
    // With another valuation the price, discount and amounts of the line keep their initial
    // values.
    if (Valoracion != QLatin1String("EnMonedaBase") && Valoracion != QLatin1String("EnMonedaOriginal"))
        return;
    TDatosImporteLinea d;
    d.existe = true;
    d.estado = l.Estado;
    d.cantidad = l.Cantidad;
    d.servida = l.CantidadEnviada;
    d.precio = NumeroValor(f.value(kLpPrecio));
    // All three discounts go into d for the pending amount, but the line itself shows just the
    // first as DtoLinea.
    for (int k = 0; k < 3; ++k)
        d.dto[k] = NumeroValor(f.value(kLpDto1 + k));
    d.cambio = NumeroValor(f.value(kLpCambio));
    d.decimales = f.value(kLpDecimales).toInt();
    d.cambioInvertido = TextoValor(f.value(kLpInvertido)) == QLatin1String("SI");
    d.decimalesBase = f.value(kLpDecimalesBase).toInt();
    const double importe = NumeroValor(f.value(kLpImporte));
    l.DtoLinea = d.dto[0];
    // In the order's currency the stored price and amount are taken as they are, with no
    // conversion or recalculation; just the pending amount is computed from d.
    if (Valoracion == QLatin1String("EnMonedaOriginal")) {
        l.PrecioLinea = d.precio;
        l.ImporteLinea = importe;
        l.ImportePendiente = ImportePendienteLinea(d, true);
        return;
    }
    if (d.cambio != 0) {
        l.PrecioLinea = ImporteAMonedaBase(d.precio, d.cambio, d.cambioInvertido, d.decimalesBase);
        l.ImporteLinea = ImporteAMonedaBase(importe, d.cambio, d.cambioInvertido, d.decimalesBase);
    }
    l.ImportePendiente = ImportePendienteLinea(d, false);
}

// Turns one row into a line, reading by position. value() yields an empty QVariant when a position
// does not exist, so a short row gives empty fields instead of a failed access. Codes that may be
// NULL, such as the agent, stay as QVariant so that sorting can tell NULL from 0.
TLineaListadoPedido LineaListadoPedido(const QVector<QVariant>& f, const ParametrosListadoPedidos& P)
{
    TLineaListadoPedido l;
    l.NumeroRegistro = f.value(0).toLongLong();
    l.Linea = f.value(1).toInt();
    l.Cantidad = NumeroValor(f.value(2));
    l.CantidadEnviada = NumeroValor(f.value(3));
    l.Fecha = FechaListado(f.value(kLpFecha));
    l.CodigoCliente = f.value(kLpCliente).toLongLong();
    l.SuLineaPedido = TextoValor(f.value(kLpSuLinea));
    l.CodigoArticulo = TextoValor(f.value(kLpArticulo));
    l.Descripcion = TextoValor(f.value(kLpDescripcion));
    l.FechaEntrega = FechaListado(f.value(kLpEntrega));
    l.Estado = TextoValor(f.value(kLpEstado));
    l.NumeroOrden = f.value(kLpOrden);
    l.NumeroOferta = f.value(kLpOferta);
    l.CodigoAgente = f.value(kLpAgente);
    l.CodigoResponsableCuenta = f.value(kLpResponsable);
    l.SuPedido = TextoValor(f.value(kLpSuPedido));
    l.CodigoTransporte = f.value(kLpTransporte);
    l.CodigoReexpedidor = f.value(kLpCodigoReexpedidor);
    l.Reexpedidor = TextoValor(f.value(kLpReexpedidor));
    l.NombreCliente = TextoValor(f.value(kLpNombreCliente));
    l.NombreTransporte = TextoValor(f.value(kLpNombreTransporte));
    l.NombreAgente = TextoValor(f.value(kLpNombreAgente));
    l.NombreResponsable = TextoValor(f.value(kLpNombreResponsable));
    l.DescripcionArticulo = TextoValor(f.value(kLpDescripcionArticulo));
    l.CantidadPendiente = CantidadPendienteLinea(l.Estado, l.Cantidad, l.CantidadEnviada);
    ValorarLineaListado(l, f, P.Valoracion);
    const QVariant primera = f.value(kLpPrimeraPrevista);
    l.SumaEnTotales = !(P.Previstos && l.Estado != kEstadoPrevisto && !primera.isNull() && primera.toInt() < l.Linea);
    return l;
}

// The order of the classification: its key first, then order and line.
void OrdenarListadoPedidos(QVector<TLineaListadoPedido>& Lineas, const QString& Clasificacion)
{
    // Gives the three-way comparison of the chosen classification. An unknown or empty one returns
    // 0 for each pair, which leaves the plain order by order number and line.
    const auto clave = [&Clasificacion](const TLineaListadoPedido& a, const TLineaListadoPedido& b) {
        if (Clasificacion == QLatin1String("PorCliente"))
            return a.CodigoCliente < b.CodigoCliente ? -1 : (b.CodigoCliente < a.CodigoCliente ? 1 : 0);
        if (Clasificacion == QLatin1String("PorAgente"))
            return CompararVariantesListado(a.CodigoAgente, b.CodigoAgente);
        if (Clasificacion == QLatin1String("PorResponsableCuenta"))
            return CompararVariantesListado(a.CodigoResponsableCuenta, b.CodigoResponsableCuenta);
        if (Clasificacion == QLatin1String("PorArticulo")) {
            const int r = CompararTextosListado(a.CodigoArticulo, b.CodigoArticulo);
            // Lines of one article follow their delivery date, undated ones first.
            return r != 0 ? r : CompararFechasListado(a.FechaEntrega, b.FechaEntrega);
        }
        if (Clasificacion == QLatin1String("PorFechaEntrega"))
            return CompararFechasListado(a.FechaEntrega, b.FechaEntrega);
        return 0;
    };
    std::stable_sort(Lineas.begin(), Lineas.end(), [&clave](const TLineaListadoPedido& a, const TLineaListadoPedido& b) {
        const int r = clave(a, b);
        if (r != 0)
            return r < 0;
        return a.NumeroRegistro != b.NumeroRegistro ? a.NumeroRegistro < b.NumeroRegistro : a.Linea < b.Linea;
    });
}

// The stock and available quantity of the listed articles, a few statements per list of codes.
void CifrasListadoPedidos(TMDAlmacen& Almacen, QVector<TLineaListadoPedido>& Lineas)
{
    QStringList codigos;
    // The lines arrive sorted by article, so comparing with the last code added already skips most
    // repeats. Codes differing just in case tie in that sort and can alternate by date, as in
    // "a1", "A1", "a1"; removeDuplicates clears what is left.
    for (const TLineaListadoPedido& l : Lineas)
        if (!l.CodigoArticulo.isEmpty() && (codigos.isEmpty() || codigos.last() != l.CodigoArticulo))
            codigos << l.CodigoArticulo;
    codigos.removeDuplicates();
    QHash<QString, TCifrasArticulo> cifras;
    // Asks in blocks of at most kValoresPorLista codes to bound the size of each list, and merges
    // the answers in one hash. One code more than two full blocks makes three calls, the last with
    // a single code.
    for (int i = 0; i < codigos.size(); i += kValoresPorLista)
        cifras.insert(Almacen.CifrasArticulos(codigos.mid(i, kValoresPorLista)));
    for (TLineaListadoPedido& l : Lineas) {
        // The lookup is by exact code. An article without figures keeps the initial stock and
        // available quantity of its line.
        const auto c = cifras.constFind(l.CodigoArticulo);
        if (c != cifras.constEnd()) {
            l.Stock = c->Stock;
            l.Disponible = c->Disponible;
        }
    }
}
} // namespace

// An open start takes in undated lines, a given start leaves them out. Nothing to 31/3 gives NULL
// or up to 31/3; 1/3 to nothing gives from 1/3 on; both give the closed range. With neither date
// the result is the undated lines, not all of them. Exactly one value is appended, or two when
// both dates are given.
QString CondicionEntregaListado(const QString& Campo, const QDateTime& Desde, const QDateTime& Hasta,
                                QVariantList& Valores)
{
    if (!Desde.isValid()) {
        // 1/1/1900 takes in the program's empty date (30/12/1899) too.
        Valores << (Hasta.isValid() ? Hasta : QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        return QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(Campo);
    }
    Valores << Desde;
    if (!Hasta.isValid())
        return Campo + QStringLiteral(" >= ?");
    Valores << Hasta;
    return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(Campo);
}

// Error is written on success too, emptied then, so the caller can tell a failed statement from a
// listing with no matching lines. Modulo and Almacen may be null: the first skips the analysis
// groups, the second the stock figures.
QVector<TLineaListadoPedido> LineasListadoPedidos(TSqlConnection& Conexion, const ParametrosListadoPedidos& P,
                                                  TModuloDatos* Modulo, TMDAlmacen* Almacen, QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlListadoPedidos(P, Modulo, valores), valores);
    Error = r.ok ? QString() : r.error;
    QVector<TLineaListadoPedido> lineas;
    lineas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows)
        lineas << LineaListadoPedido(f, P);
    OrdenarListadoPedidos(lineas, P.Clasificacion);
    // Stock belongs to an article, so it is fetched just for the classification by article, and
    // after the sort that places equal codes together.
    if (Almacen && P.Clasificacion == QLatin1String("PorArticulo"))
        CifrasListadoPedidos(*Almacen, lineas);
    return lineas;
}

// ---- Follow-up of orders by article ----

namespace
{
enum ColumnaSeguimientoArticulo {
    // Same base as the other listing: 0 to 3 are the order, line, quantity and shipped quantity,
    // and these follow kColumnasSeguimientoArticulo one by one.
    kSaFecha = 4, kSaCliente, kSaNombreCliente, kSaArticulo, kSaDescripcion, kSaVersion, kSaEntrega, kSaEstado,
    kSaSuPedido, kSaSuLinea, kSaFirmes, kSaAlbaran, kSaFechaAlbaran, kSaCantidadAlbaran
};
// Each sub-query joined below is grouped by the columns it is joined on, so an order line still
// gives one row; a looser grouping would repeat lines and inflate totals. If note 120 was made
// from the line and a later note 150 took the same article to the customer, 120 is shown.
// UQ.Cantidad sums the article over the whole note, including what came from other order lines.
const char* const kColumnasSeguimientoArticulo =
    "L.Fecha, L.CodigoCliente, C.Nombre, L.CodigoArticulo, AR.Descripcion, L.Version, L.FechaEntrega, L.Estado, "
    "P.SuPedido, L.SuLineaPedido, NP.Firmes, UA.NumeroAlbaran, UA.Fecha, UQ.Cantidad";
// The order's firm lines counted per order; the last delivery note of the article to the
// customer: the highest one made from the line, else the highest of the customer's latest
// date holding the article (two grouped sub-queries), with its date and the article's quantity.
const char* const kUnionesSeguimientoArticulo =
    "LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente"
    " LEFT JOIN (SELECT NumeroRegistro, COUNT(*) AS Firmes FROM LPEDIDO WHERE Estado <> 'Previsto'"
    " GROUP BY NumeroRegistro) NP ON NP.NumeroRegistro = L.NumeroRegistro"
    " LEFT JOIN (SELECT XA.CodigoCliente, XL.CodigoArticulo, XL.NumeroRegistro, XL.LineaRegistro,"
    " MAX(XA.NumeroAlbaran) AS Numero FROM LALBARAN XL JOIN ALBARAN XA ON XA.NumeroAlbaran = XL.NumeroAlbaran"
    " GROUP BY XA.CodigoCliente, XL.CodigoArticulo, XL.NumeroRegistro, XL.LineaRegistro) U1"
    " ON U1.CodigoCliente = L.CodigoCliente AND U1.CodigoArticulo = L.CodigoArticulo"
    " AND U1.NumeroRegistro = L.NumeroRegistro AND U1.LineaRegistro = L.Linea"
    " LEFT JOIN (SELECT YA.CodigoCliente, YL.CodigoArticulo, MAX(YA.Fecha) AS Fecha FROM ALBARAN YA"
    " JOIN LALBARAN YL ON YL.NumeroAlbaran = YA.NumeroAlbaran GROUP BY YA.CodigoCliente, YL.CodigoArticulo) UF"
    " ON UF.CodigoCliente = L.CodigoCliente AND UF.CodigoArticulo = L.CodigoArticulo"
    " LEFT JOIN (SELECT ZA.CodigoCliente, ZL.CodigoArticulo, ZA.Fecha, MAX(ZA.NumeroAlbaran) AS Numero"
    " FROM ALBARAN ZA JOIN LALBARAN ZL ON ZL.NumeroAlbaran = ZA.NumeroAlbaran"
    " GROUP BY ZA.CodigoCliente, ZL.CodigoArticulo, ZA.Fecha) U2"
    " ON U2.CodigoCliente = L.CodigoCliente AND U2.CodigoArticulo = L.CodigoArticulo AND U2.Fecha = UF.Fecha"
    " LEFT JOIN ALBARAN UA ON UA.NumeroAlbaran ="
    " CASE WHEN COALESCE(U1.Numero, 0) > 0 THEN U1.Numero ELSE U2.Numero END"
    " LEFT JOIN (SELECT NumeroAlbaran, CodigoArticulo, SUM(Cantidad) AS Cantidad FROM LALBARAN"
    " GROUP BY NumeroAlbaran, CodigoArticulo) UQ"
    " ON UQ.NumeroAlbaran = UA.NumeroAlbaran AND UQ.CodigoArticulo = L.CodigoArticulo";

// Passes true for SinVacios, so lines without an article never reach this listing. The client
// range has no NULL case either, unlike that of the general listing.
QString SqlSeguimientoArticulo(const ParametrosSeguimientoArticulo& P, TModuloDatos* Modulo, QVariantList& Valores)
{
    QString join;
    QStringList c;
    c << RangoArticuloListadoPedidos(P.DesdeArticulo, P.HastaArticulo, true, Valores)
      << QStringLiteral("L.CodigoCliente >= ? AND L.CodigoCliente <= ?");
    Valores << P.DesdeCliente << P.HastaCliente;
    GruposListadoPedidos(Modulo, P.GruposAnalisis, QStringLiteral("ARTICULO=L.CodigoArticulo"), join, c);
    // Pending lines are always listed.
    QStringList estados{QStringLiteral("Pendiente")};
    if (P.ListarPrevistos)
        estados << QStringLiteral("Previsto");
    if (P.ListarTerminados)
        estados << QStringLiteral("Terminado");
    if (P.ListarAnulados)
        estados << QStringLiteral("Anulado");
    // The states are appended before the delivery dates, matching their placeholders. The groups'
    // condition before them adds no values.
    c << EstadosListadoPedidos(estados, Valores)
      << CondicionEntregaListado(QStringLiteral("L.FechaEntrega"), P.DesdeFechaEntrega, P.HastaFechaEntrega, Valores);
    return SqlLineasPedidoConEnviado(TablaSinPrefijo, c.join(QStringLiteral(" AND ")),
                                     QLatin1String(kColumnasSeguimientoArticulo),
                                     join + QLatin1Char(' ') + QLatin1String(kUnionesSeguimientoArticulo));
}

// Hoy comes from the caller, so the lateness of all the rows is measured against the same day.
TLineaSeguimientoArticulo LineaSeguimientoArticulo(const QVector<QVariant>& f, const ParametrosSeguimientoArticulo& P,
                                                   const QDate& Hoy)
{
    TLineaSeguimientoArticulo l;
    l.NumeroRegistro = f.value(0).toLongLong();
    l.Linea = f.value(1).toInt();
    l.Cantidad = NumeroValor(f.value(2));
    l.CantidadEnviada = NumeroValor(f.value(3));
    l.Fecha = FechaListado(f.value(kSaFecha));
    l.CodigoCliente = f.value(kSaCliente).toLongLong();
    l.NombreCliente = TextoValor(f.value(kSaNombreCliente));
    l.CodigoArticulo = TextoValor(f.value(kSaArticulo));
    l.DescripcionArticulo = TextoValor(f.value(kSaDescripcion));
    l.Version = TextoValor(f.value(kSaVersion));
    l.FechaEntrega = FechaListado(f.value(kSaEntrega));
    l.Estado = TextoValor(f.value(kSaEstado));
    l.SuPedido = TextoValor(f.value(kSaSuPedido));
    l.SuLineaPedido = TextoValor(f.value(kSaSuLinea));
    l.CantidadPendiente = CantidadPendienteLinea(l.Estado, l.Cantidad, l.CantidadEnviada);
    // A line due today or earlier (or without date) is late by what is pending; one due later
    // has been served ahead by what was shipped.
    const bool vencida = !l.FechaEntrega.isValid() || l.FechaEntrega.date() <= Hoy;
    // Positive means late, negative served ahead. With 4 shipped and 6 pending, a line due
    // yesterday gives 6 and one due next week gives -4.
    l.CantidadAtraso = vencida ? l.CantidadPendiente : -l.CantidadEnviada;
    // A forecast counts just when its order has no line in another state, whatever that line's
    // article, and a cancelled or finished line is enough to exclude it. With two forecasts and
    // one cancelled line Firmes is 1 and neither forecast is summed. An order of forecasts alone
    // has no row in that join, and the NULL reads as 0.
    l.SumaEnTotales = l.Estado != kEstadoPrevisto || (P.ListarPrevistos && f.value(kSaFirmes).toLongLong() == 0);
    // Without a delivery note the number is 0 and the date invalid.
    l.UltimoAlbaran = f.value(kSaAlbaran).toLongLong();
    l.FechaUltimoAlbaran = FechaListado(f.value(kSaFechaAlbaran));
    l.CantidadUltimoAlbaran = NumeroValor(f.value(kSaCantidadAlbaran));
    return l;
}
} // namespace

QVector<TLineaSeguimientoArticulo> LineasSeguimientoArticulo(TSqlConnection& Conexion,
                                                             const ParametrosSeguimientoArticulo& P,
                                                             TModuloDatos* Modulo, TMDAlmacen* Almacen,
                                                             const QDate& Hoy, QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlSeguimientoArticulo(P, Modulo, valores), valores);
    Error = r.ok ? QString() : r.error;
    QVector<TLineaSeguimientoArticulo> lineas;
    lineas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows)
        lineas << LineaSeguimientoArticulo(f, P, Hoy);
    // With versions kept, each version of an article is a group of its own: its lines are kept
    // together so that a group is printed once with its whole total.
    const bool versiones = Almacen && Almacen->Parametros().ControlVersion == QLatin1String("SI");
    // The version has to come before the date. With version A due on days 1 and 3 and version B on
    // day 2, sorting by date first would give A, B, A and split A into two groups; this gives A,
    // A, B. Order number and line settle the remaining ties.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [versiones](const TLineaSeguimientoArticulo& a, const TLineaSeguimientoArticulo& b) {
                         int r = CompararTextosListado(a.CodigoArticulo, b.CodigoArticulo);
                         if (r == 0 && versiones)
                             r = CompararTextosListado(a.Version, b.Version);
                         if (r == 0)
                             r = CompararFechasListado(a.FechaEntrega, b.FechaEntrega);
                         if (r != 0)
                             return r < 0;
                         return a.NumeroRegistro != b.NumeroRegistro ? a.NumeroRegistro < b.NumeroRegistro
                                                                     : a.Linea < b.Linea;
                     });
    // Runs on the sorted rows, so whatever it writes into them does not affect their order.
    if (Almacen)
        CodigosAlternativosFilas(*Almacen, lineas);
    return lineas;
}

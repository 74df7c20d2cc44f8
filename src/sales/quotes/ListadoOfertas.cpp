/*
 * Reads the customer quote lines chosen by a set of options, values and sorts them, and totals
 * them into breakdowns. LineasListadoOfertas builds one SELECT and gathers its bound values in the
 * order of the placeholders, turns each row into a typed line by fixed column positions, and sorts
 * the lines in memory. DesgloseListadoOfertas then works on those lines alone, without a
 * connection, and needs the same options the lines were read with. EstadosListadoOfertas supplies
 * both the state condition of the query and the state rows of the breakdown, which keeps the two
 * in step.
 */
#include "sales/quotes/ListadoOfertas.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/ListadoPedidos.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/ReglasPendientes.h"

#include <QHash>

#include <algorithm>

namespace
{
// Positions of the columns in a result row, in the exact order of the select list. The text below
// ends at PA.Aceptada (position 29); positions 30 and 31 are read from what SqlParametrosMoneda
// appends. A new column must take the same place in both lists, or every later field reads its
// neighbour's value.
enum ColumnaListadoOfertas {
    kLoNumero, kLoLinea, kLoFechaOferta, kLoFechaSolicitud, kLoCliente, kLoArticulo, kLoDescripcion, kLoCantidad,
    kLoPrecioCosto, kLoBeneficio, kLoPrecio, kLoDto1, kLoDto2, kLoDto3, kLoImporte, kLoEntrega, kLoEstado, kLoVersion,
    kLoAgente, kLoMotivo, kLoDescripcionMotivo, kLoCambio, kLoNombreOferta, kLoSuReferencia, kLoValidez,
    kLoNombreCliente, kLoNombreAgente, kLoDescripcionArticulo, kLoDecimales, kLoAceptada, kLoInvertido,
    kLoDecimalesBase
};
// Ends with a comma on purpose: SqlListadoOfertas completes the list with the currency parameters.
const char* const kColumnasListadoOfertas =
    "SELECT L.NumeroOferta, L.Linea, L.FechaOferta, O.FechaSolicitud, L.CodigoCliente, L.CodigoArticulo,"
    " L.Descripcion, L.Cantidad, L.PrecioCosto, L.PorcentajeBeneficio, L.Precio, L.Dto1, L.Dto2, L.Dto3, L.Importe,"
    " L.FechaEntrega, L.Estado, L.Version, O.CodigoAgente, COALESCE(L.CodigoMotivoDenegacion, 0), M.Descripcion,"
    " O.Cambio, O.Nombre, O.SuReferencia, O.FechaValidez, C.Nombre, AG.Nombre, AR.Descripcion, MO.Decimales,"
    " PA.Aceptada, ";
// The names by join; the quote's currency (none is currency 1); what orders took of each quote
// line, grouped once.
const char* const kUnionesListadoOfertas =
    " FROM LOFERTA L JOIN OFERTA O ON L.NumeroOferta = O.NumeroOferta"
    " LEFT JOIN MOTDENOF M ON L.CodigoMotivoDenegacion = M.Codigo"
    " LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente"
    " LEFT JOIN AGENTE AG ON AG.Codigo = O.CodigoAgente"
    " LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo"
    " LEFT JOIN MONEDA MO ON MO.Codigo = CASE WHEN COALESCE(O.CodigoMoneda, 0) = 0 THEN 1 ELSE O.CodigoMoneda END"
    " LEFT JOIN (SELECT NumeroOferta, LineaOferta, SUM(Cantidad) AS Aceptada FROM LPEDIDO"
    " WHERE NumeroOferta IS NOT NULL GROUP BY NumeroOferta, LineaOferta) PA"
    " ON PA.NumeroOferta = L.NumeroOferta AND PA.LineaOferta = L.Linea ";

// A line without a reason holds code 0 (or none at all): it stays in unless only denied lines
// are listed.
QString CondicionMotivosListado(const ParametrosListadoOfertas& P, QVariantList& Valores)
{
    QVariantList codigos;
    for (const TMotivoListadoOfertas& m : P.Motivos)
        codigos << m.Codigo;
    // The lists are compared whole, so code 0 is left out only when "denied" is the single state
    // chosen. With reasons 3 and 7, denied alone gives IN (3, 7), while offered plus denied gives
    // IN (3, 7, 0); no state chosen adds the 0 as well.
    if (EstadosListadoOfertas(P) != QStringList{kOfertaDenegada})
        codigos << 0;
    // Appends the codes one by one, not the list as a single value, so there are as many values as
    // markers.
    Valores << codigos;
    return QStringLiteral("COALESCE(L.CodigoMotivoDenegacion, 0) IN (") + MarcadoresLista(int(codigos.size())) +
           QLatin1Char(')');
}

QString SqlListadoOfertas(const ParametrosListadoOfertas& P, TModuloDatos* Modulo, QVariantList& Valores)
{
    // Placeholders are positional: a condition and its values must be added at the same point of
    // the sequence, so moving one without the other binds values to the wrong columns.
    QString join;
    QStringList c;
    c << RangoEnteroListadoPedidos(QStringLiteral("L.NumeroOferta"), P.DesdeOferta, P.HastaOferta, Valores)
      << QStringLiteral("L.FechaOferta >= ? AND L.FechaOferta <= ?");
    Valores << P.DesdeFechaOferta << P.HastaFechaOferta;
    // A chain of << is evaluated from left to right since C++17, so these helpers append their
    // values in the order in which their conditions are listed.
    c << RangoEnteroListadoPedidos(QStringLiteral("L.CodigoCliente"), P.DesdeCliente, P.HastaCliente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("O.CodigoAgente"), P.DesdeAgente, P.HastaAgente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("O.CodigoResponsableCuenta"), P.DesdeResponsable,
                                   P.HastaResponsable, Valores)
      << RangoArticuloListadoPedidos(P.DesdeArticulo, P.HastaArticulo, false, Valores)
      << CondicionEntregaListado(QStringLiteral("O.FechaSolicitud"), P.DesdeFechaSolicitud, P.HastaFechaSolicitud,
                                 Valores)
      << CondicionEntregaListado(QStringLiteral("L.FechaEntrega"), P.DesdeFechaEntrega, P.HastaFechaEntrega, Valores);
    const QStringList estados = EstadosListadoOfertas(P);
    // No state chosen lists every state.
    if (!estados.isEmpty())
        c << EstadosListadoPedidos(estados, Valores);
    if (!P.Motivos.isEmpty())
        c << CondicionMotivosListado(P, Valores);
    // Ties each kind of analysis group to the column that holds its code here. The join text it
    // fills goes after the fixed joins, where the aliases L and O already exist.
    GruposListadoPedidos(Modulo, P.GruposAnalisis,
                         QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=L.CodigoCliente,AGENTE=O.CodigoAgente"),
                         join, c);
    // The masters are joined with LEFT JOIN, so a line whose customer, agent or article is missing
    // is still listed, without that name; only the quote header is required. The date condition is
    // present in every run, so WHERE is never left without a condition.
    return QLatin1String(kColumnasListadoOfertas) + SqlParametrosMoneda(TablaSinPrefijo) +
           QLatin1String(kUnionesListadoOfertas) + join + QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// The valued columns: in the quote's currency, or price, cost and amounts converted with the
// quote's rate as the data module converts amounts. Not valued, they stay empty; the breakdown
// still takes the line's amount in the quote's currency.
void ValorarLineaOferta(TLineaListadoOferta& l, const QVector<QVariant>& f, const QString& Valoracion)
{
    TDatosImporteLinea d;
    d.precio = NumeroValor(f.value(kLoPrecio));
    // The three discounts are read by offset from kLoDto1, so they must stay adjacent in the
    // enumeration.
    for (int k = 0; k < 3; ++k)
        d.dto[k] = NumeroValor(f.value(kLoDto1 + k));
    d.cambio = NumeroValor(f.value(kLoCambio));
    d.decimales = f.value(kLoDecimales).toInt();
    d.cambioInvertido = TextoValor(f.value(kLoInvertido)) == QLatin1String("SI");
    d.decimalesBase = f.value(kLoDecimalesBase).toInt();
    d.servida = l.CantidadAceptada;
    const bool base = Valoracion == QLatin1String("EnMonedaBase");
    // Leaves the value as it is unless the listing is valued in the base currency.
    const auto alCambio = [&d, base](double v) {
        return base ? ImporteAMonedaBase(v, d.cambio, d.cambioInvertido, d.decimalesBase) : v;
    };
    const double importe = alCambio(l.Importe);
    const double aceptado = ImporteAceptadoLinea(d, !base);
    // An accepted line counts with what orders took of it, any other with its stored amount. This
    // is set before the return below because the breakdown needs it in an unvalued listing too.
    l.ImporteDesglose = l.Estado == kOfertaAceptada ? aceptado : importe;
    // "SinValorar", like any text other than the two valuations, leaves the six printed values
    // null, which tells an empty column from a zero.
    if (!base && Valoracion != QLatin1String("EnMonedaOriginal"))
        return;
    l.PrecioCostoLinea = alCambio(NumeroValor(f.value(kLoPrecioCosto)));
    // A percentage, so no rate applies to it.
    l.PorcentajeBeneficioLinea = NumeroValor(f.value(kLoBeneficio));
    l.PrecioLinea = alCambio(d.precio);
    // Only the first discount has a printed column; the other two just enter the accepted amount
    // through d.
    l.DtoLinea = d.dto[0];
    l.ImporteLinea = importe;
    l.ImporteAceptado = aceptado;
}

// Turns one result row into a typed line. Reading with f.value gives an empty value for a position
// outside the row instead of failing.
TLineaListadoOferta LineaListadoOferta(const QVector<QVariant>& f, const QString& Valoracion)
{
    TLineaListadoOferta l;
    l.NumeroOferta = f.value(kLoNumero).toLongLong();
    l.Linea = f.value(kLoLinea).toInt();
    l.FechaOferta = FechaListado(f.value(kLoFechaOferta));
    l.FechaSolicitud = FechaListado(f.value(kLoFechaSolicitud));
    l.FechaEntrega = FechaListado(f.value(kLoEntrega));
    l.FechaValidez = FechaListado(f.value(kLoValidez));
    l.CodigoCliente = f.value(kLoCliente).toLongLong();
    l.CodigoArticulo = TextoValor(f.value(kLoArticulo));
    l.Descripcion = TextoValor(f.value(kLoDescripcion));
    l.Estado = TextoValor(f.value(kLoEstado));
    l.Version = TextoValor(f.value(kLoVersion));
    l.Cantidad = NumeroValor(f.value(kLoCantidad));
    l.Importe = NumeroValor(f.value(kLoImporte));
    // Kept as a variant, so that a quote without an agent can be told from one with agent 0.
    l.CodigoAgente = f.value(kLoAgente);
    l.CodigoMotivoDenegacion = f.value(kLoMotivo).toInt();
    l.DescripcionMotivoDenegacion = TextoValor(f.value(kLoDescripcionMotivo));
    l.NombreOferta = TextoValor(f.value(kLoNombreOferta));
    l.SuReferencia = TextoValor(f.value(kLoSuReferencia));
    l.NombreCliente = TextoValor(f.value(kLoNombreCliente));
    l.NombreAgente = TextoValor(f.value(kLoNombreAgente));
    l.DescripcionArticulo = TextoValor(f.value(kLoDescripcionArticulo));
    l.CantidadAceptada = NumeroValor(f.value(kLoAceptada));
    // Must come last: the valuation reads Importe, Estado and CantidadAceptada from the line
    // filled above.
    ValorarLineaOferta(l, f, Valoracion);
    return l;
}

// The order of the classification: its key first, then quote and line.
void OrdenarListadoOfertas(QVector<TLineaListadoOferta>& Lineas, const QString& Clasificacion)
{
    // Compares two lines by the classification key alone: negative, zero or positive. "PorOferta"
    // and any unknown text give 0, which leaves the order to quote and line.
    const auto clave = [&Clasificacion](const TLineaListadoOferta& a, const TLineaListadoOferta& b) {
        if (Clasificacion == QLatin1String("PorCliente"))
            return a.CodigoCliente < b.CodigoCliente ? -1 : (b.CodigoCliente < a.CodigoCliente ? 1 : 0);
        if (Clasificacion == QLatin1String("PorAgente"))
            return CompararVariantesListado(a.CodigoAgente, b.CodigoAgente);
        if (Clasificacion == QLatin1String("PorFechaOferta"))
            return CompararFechasListado(a.FechaOferta, b.FechaOferta);
        if (Clasificacion == QLatin1String("PorArticulo")) {
            const int r = CompararTextosListado(a.CodigoArticulo, b.CodigoArticulo);
            // Lines of the same article go by delivery date before quote and line are looked at.
            return r != 0 ? r : CompararFechasListado(a.FechaEntrega, b.FechaEntrega);
        }
        return 0;
    };
    std::stable_sort(Lineas.begin(), Lineas.end(), [&clave](const TLineaListadoOferta& a, const TLineaListadoOferta& b) {
        const int r = clave(a, b);
        if (r != 0)
            return r < 0;
        // Settles equal keys: for one customer, 12/2 goes before 12/3, and both before 15/1. Two
        // equal lines compare as false, as a sort predicate must.
        return a.NumeroOferta != b.NumeroOferta ? a.NumeroOferta < b.NumeroOferta : a.Linea < b.Linea;
    });
}
} // namespace

// The order of this table is also the order of the breakdown rows. An empty result means no state
// was chosen: the query then lists every state, and the breakdown has no state rows.
QStringList EstadosListadoOfertas(const ParametrosListadoOfertas& P)
{
    QStringList estados;
    const std::pair<bool, const QString*> situaciones[] = {{P.Solicitadas, &kOfertaSolicitada},
                                                           {P.Ofertadas, &kOfertaOfertada},
                                                           {P.Aceptadas, &kOfertaAceptada},
                                                           {P.Denegadas, &kOfertaDenegada},
                                                           {P.Sustituidas, &kOfertaSustituida}};
    for (const auto& [marcado, estado] : situaciones)
        if (marcado)
            estados << *estado;
    return estados;
}

QVector<TLineaListadoOferta> LineasListadoOfertas(TSqlConnection& Conexion, const ParametrosListadoOfertas& P,
                                                  TModuloDatos* Modulo, QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlListadoOfertas(P, Modulo, valores), valores);
    // Error is cleared on success, so the caller can tell a listing without lines from a read that
    // failed.
    Error = r.ok ? QString() : r.error;
    QVector<TLineaListadoOferta> lineas;
    lineas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows)
        lineas << LineaListadoOferta(f, P.Valoracion);
    OrdenarListadoOfertas(lineas, P.Clasificacion);
    return lineas;
}

TDesgloseOfertas DesgloseListadoOfertas(const QVector<TLineaListadoOferta>& Lineas, const ParametrosListadoOfertas& P)
{
    TDesgloseOfertas d;
    // Maps each state to the position of its row. The rows are created at zero before any line is
    // added, so a chosen state without lines still shows its row.
    QHash<QString, int> estados;
    for (const QString& e : EstadosListadoOfertas(P)) {
        estados.insert(e, int(d.Estados.size()));
        // The row's name is the stored state plus an "s": "Denegada" becomes "Denegadas".
        d.Estados.append({e + QLatin1Char('s'), 0, 0});
    }
    QHash<int, int> motivos;
    if (P.Denegadas)
        for (const TMotivoListadoOfertas& m : P.Motivos) {
            motivos.insert(m.Codigo, int(d.Motivos.size()));
            d.Motivos.append({m.Descripcion, 0, 0});
        }
    const auto sumar = [](TFilaDesgloseOfertas& fila, double importe) {
        ++fila.Numero;
        fila.Importe += importe;
    };
    for (const TLineaListadoOferta& l : Lineas) {
        const auto e = estados.constFind(l.Estado);
        // A line whose state has no row adds nothing here, as happens to all of them when no state
        // was chosen.
        if (e != estados.constEnd())
            sumar(d.Estados[*e], l.ImporteDesglose);
        // A reason adds the line's amount whatever its state (in the base currency when valued in it).
        const auto m = motivos.constFind(l.CodigoMotivoDenegacion);
        // The full amount is used, not ImporteDesglose: an accepted line of 200 with 80 accepted
        // adds 80 to its state's row and 200 to its reason's. ImporteLinea is read only under the
        // valuation that surely filled it.
        if (m != motivos.constEnd())
            sumar(d.Motivos[*m], P.Valoracion == QLatin1String("EnMonedaBase") ? NumeroValor(l.ImporteLinea) : l.Importe);
    }
    return d;
}

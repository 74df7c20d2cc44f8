/*
 * Builds the statements that list purchase order lines and supplier quote lines, and completes the
 * rows they return. Each listing works in two steps: a Sql function gives the text and fills
 * Valores with what its placeholders bind, then, once the rows are fetched, the matching Completar
 * function names the columns, adds calculated ones and filters manufacturing-operation lines by
 * article. Rows are plain vectors read by position, so the names must follow the order of the
 * select list. Both steps need the same selection, because the statement lets operation lines
 * through for the second step to judge.
 */
#include "purchasing/orders/ConsultasCompras.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlListas.h"
#include "stock/ReglasPendientes.h"

namespace
{
// Names beginning with "X_" are dropped once the rows are complete.
const QList<TColumnaSentencia> kColumnasLineaPedido = {
    {"L.Fecha", "Fecha"},
    {"L.CodigoProveedor", "CodigoProveedor"},
    {"L.CodigoArticulo", "CodigoArticulo"},
    {"L.Descripcion", "Descripcion"},
    {"L.DescripcionAmpliada", "DescripcionAmpliada"},
    {"L.Precio", "Precio"},
    {"L.Dto1", "Dto1"},
    {"L.Dto2", "Dto2"},
    {"L.Dto3", "Dto3"},
    {"L.Importe", "Importe"},
    {"L.PorcentajeIVA", "PorcentajeIVA"},
    {"L.PorcentajeRgo", "PorcentajeRgo"},
    {"L.FechaEntrega", "FechaEntrega"},
    {"L.Estado", "Estado"},
    {"L.Destino", "Destino"},
    {"PV.Nombre", "NombreProveedor"},
    {"P.Cambio", "X_Cambio"},
    {"M.Decimales", "X_Decimales"},
};

// The select list and the column names are both drawn from this list, which keeps them aligned.
// CantidadAceptada is null, not 0, for a line no order has taken from, since SUM over no rows is
// null.
const QList<TColumnaSentencia> kColumnasLineaOferta = {
    {"L.NumeroOferta", "NumeroOferta"},
    {"L.Linea", "Linea"},
    {"L.CodigoArticulo", "CodigoArticulo"},
    {"L.Descripcion", "Descripcion"},
    {"L.DescripcionAmpliada", "DescripcionAmpliada"},
    {"L.Cantidad", "Cantidad"},
    {"L.Precio", "Precio"},
    {"L.Dto1", "Dto1"},
    {"L.Dto2", "Dto2"},
    {"L.Dto3", "Dto3"},
    {"L.Importe", "Importe"},
    {"L.PorcentajeIVA", "PorcentajeIVA"},
    {"L.PorcentajeRgo", "PorcentajeRgo"},
    {"L.FechaEntrega", "FechaEntrega"},
    {"L.Estado", "Estado"},
    {"L.Version", "Version"},
    {"L.UnidadMedida", "UnidadMedida"},
    {"L.NumeroSolicitud", "NumeroSolicitud"},
    {"L.LineaSolicitud", "LineaSolicitud"},
    {"L.FechaOferta", "FechaOferta"},
    {"O.NuestraReferencia", "NuestraReferencia"},
    {"O.CodigoProveedor", "CodigoProveedor"},
    {"O.FechaValidez", "FechaValidez"},
    {"O.Revision", "Revision"},
    // What orders took of the line, by the index of the order lines' quote columns: an
    // indexed look-up per line whatever the planner estimates of a grouped table (before a
    // bulk load has statistics it took one for a single row and nested loops over it).
    {"(SELECT SUM(PA.Cantidad) FROM LPEDIDOC PA WHERE PA.NumeroOferta = L.NumeroOferta AND PA.LineaOferta = L.Linea)",
     "CantidadAceptada"},
    {"PV.Nombre", "NombreProveedor"},
    {"O.Cambio", "X_Cambio"},
};
// Then the two currency settings of SqlParametrosMoneda.
const char* const kColumnasMoneda[] = {"X_CambioInvertido", "X_DecimalesBase"};

// The currency settings go last, and Nombres appends their names last too; moving one without the
// other would shift the values read by position.
QString Expresiones(const QList<TColumnaSentencia>& Columnas)
{
    return ExpresionesColumnas(Columnas).join(QStringLiteral(", ")) + QStringLiteral(", ") +
           SqlParametrosMoneda(TablaSinPrefijo);
}

// Primeros names the columns that the statement puts ahead of the list.
QStringList Nombres(const QStringList& Primeros, const QList<TColumnaSentencia>& Columnas)
{
    QStringList n = Primeros + NombresColumnas(Columnas);
    for (const char* c : kColumnasMoneda)
        n << QLatin1String(c);
    return n;
}

// "(Campo IN (?, ?))" of the states, bound.
QString CondicionEstados(const QString& Campo, const QStringList& Estados, QVariantList& Valores)
{
    // One value is bound per state, in list order, to match the placeholders written below.
    for (const QString& e : Estados)
        Valores << e;
    return Campo + QStringLiteral(" IN (") + MarcadoresLista(int(Estados.size())) +
           QStringLiteral(")");
}

// Lines of manufacturing-order operations pass the statement whatever the range: their
// article is the operation's component, judged once the components are read.
QString CondicionArticulo(const QString& Campo, const QString& Desde, const QString& Hasta,
                          QVariantList& Valores)
{
    const QString rango = CondicionRangoCodigo(Campo, Desde, Hasta, Valores);
    // With no article range the condition is empty and Unir drops it; otherwise the OR is kept in
    // parentheses, because it will be joined to others with AND.
    return rango.isEmpty() ? QString() : QStringLiteral("(%1 LIKE 'OF:%' OR %2)").arg(Campo, rango);
}

// Joins what is left after dropping empty conditions. The group condition gets parentheses as it
// may hold an OR: A, an empty text and B with the group C OR D give A AND B AND (C OR D).
QString Unir(QStringList Condiciones, const QString& WhereGrupos)
{
    Condiciones.removeAll(QString());
    if (!WhereGrupos.isEmpty())
        Condiciones << QStringLiteral("(") + WhereGrupos + QStringLiteral(")");
    return Condiciones.join(QStringLiteral(" AND "));
}

// Gives -1 for a name that is not in the list; the comparison is case-sensitive.
int Columna(const QStringList& Campos, const char* Nombre)
{
    return int(Campos.indexOf(QLatin1String(Nombre)));
}
} // namespace

QString SqlConsultaLineasPedidoC(const TSeleccionLineasPedidoC& S, const QString& JoinGrupos,
                                 const QString& WhereGrupos, QVariantList& Valores)
{
    QStringList c;
    // Each condition appends its own values to Valores as it is built, and since C++17 the
    // operands of << are evaluated left to right. Values and placeholders therefore keep the same
    // order, and a new condition must add both at the same place.
    c << CondicionArticulo(QStringLiteral("L.CodigoArticulo"), S.DesdeArticulo, S.HastaArticulo,
                           Valores)
      << CondicionRangoParametros(QStringLiteral("L.CodigoProveedor"), S.DesdeProveedor,
                                  S.HastaProveedor, S.DesdeProveedor == 0, Valores)
      << CondicionRangoParametros(QStringLiteral("L.Fecha"), S.DesdeFecha, S.HastaFecha, false,
                                  Valores)
      << CondicionFechaOpcional(QStringLiteral("L.FechaEntrega"), S.DesdeFEntrega, S.HastaFEntrega,
                                Valores)
      << CondicionEstados(QStringLiteral("L.Estado"), S.Estados, Valores);
    // P, the order header, must come from the shared statement, since the currency join relies on
    // it. The left joins keep lines whose supplier or currency is not found. JoinGrupos is
    // attached directly, so it has to begin with a space.
    const QString uniones = QStringLiteral("LEFT JOIN PROVEEDR PV ON PV.Codigo = L.CodigoProveedor"
                                           " LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda") +
                            JoinGrupos;
    return SqlLineasCompraConRecibido(TablaSinPrefijo, Unir(c, WhereGrupos),
                                      Expresiones(kColumnasLineaPedido), uniones);
}

bool CompletarLineasPedidoC(TSqlConnection& Conexion, const TSeleccionLineasPedidoC& S,
                            QStringList& Campos, TFilasValores& Filas, QString& Error)
{
    // The first four names stand for the columns the shared statement selects before the list, in
    // that order.
    Campos = Nombres({QStringLiteral("NumeroPedido"), QStringLiteral("Linea"),
                      QStringLiteral("Cantidad"), QStringLiteral("CantidadRecibida")},
                     kColumnasLineaPedido);
    // Positions are looked up while the X_ columns are still there, as the amounts need the rate
    // and decimals. CantidadRecibida takes the part of the served quantity.
    const TColumnasImporteLinea columnas = TColumnasImporteLinea::PorNombre(Campos, "CantidadRecibida");
    const int recibida = columnas.servida;
    // These two names go in the order in which the loop appends the values: quantity, then amount.
    Campos << QStringLiteral("CantidadPendiente") << QStringLiteral("ImportePendiente");
    for (QVector<QVariant>& f : Filas) {
        const TDatosImporteLinea d = DatosImporteLinea(f, columnas);
        const double pendiente = CantidadPendienteLineaCompra(d.estado, d.cantidad, d.servida);
        // Puts back the received quantity as the calculation read it, so the column agrees with
        // the pending quantity beside it.
        f[recibida] = d.servida;
        // The amount of the quantity the line still awaits: none for a closed line.
        f << pendiente << (pendiente > 0 ? ImportePendienteLinea(d, false, false) : 0.0);
    }
    // Completes the article condition of the statement: operation lines came through whatever
    // their component, and are now held to the range.
    if (!FiltrarArticulosOperacionesOF(Conexion, Columna(Campos, "CodigoArticulo"), S.DesdeArticulo,
                                       S.HastaArticulo, Campos, Filas, Error))
        return false;
    // Comes last because removing columns shifts the positions used above. When the filter fails,
    // Campos and Filas go back with the X_ columns still in them.
    QuitarColumnasOcultas(Campos, Filas);
    return true;
}

QString SqlConsultaLineasOfertaP(const TSeleccionLineasOfertaP& S, TOrdenLineasOfertaP Orden,
                                 const QString& JoinGrupos, const QString& WhereGrupos,
                                 QVariantList& Valores)
{
    QStringList c;
    // Supplier, reference and validity date are tested on the quote header O, the rest on the line
    // L. As in the order listing, values are bound in the order of the conditions.
    c << CondicionArticulo(QStringLiteral("L.CodigoArticulo"), S.DesdeArticulo, S.HastaArticulo,
                           Valores)
      << CondicionRangoParametros(QStringLiteral("O.CodigoProveedor"), S.DesdeProveedor,
                                  S.HastaProveedor, false, Valores)
      << CondicionRangoCodigo(QStringLiteral("O.NuestraReferencia"), S.DesdeReferencia,
                              S.HastaReferencia, Valores)
      << CondicionRangoParametros(QStringLiteral("L.FechaOferta"), S.DesdeFOferta, S.HastaFOferta,
                                  false, Valores)
      << CondicionFechaOpcional(QStringLiteral("O.FechaValidez"), S.DesdeFValidez, S.HastaFValidez,
                                Valores)
      << CondicionEstados(QStringLiteral("L.Estado"), S.Estados, Valores);
    QString orden;
    // Each order ends in quote number and line, so rows that tie on the leading fields still come
    // out in a fixed sequence.
    switch (Orden) {
    case TOrdenLineasOfertaP::PorProveedor:
        orden = QStringLiteral("O.CodigoProveedor, L.FechaOferta, O.NumeroOferta, L.Linea");
        break;
    case TOrdenLineasOfertaP::PorArticulo:
        orden = QStringLiteral("L.CodigoArticulo, O.NumeroOferta, L.Linea");
        break;
    case TOrdenLineasOfertaP::PorFechaOferta:
        orden = QStringLiteral("L.FechaOferta, O.NumeroOferta, L.Linea");
        break;
    case TOrdenLineasOfertaP::PorFechaValidez:
        orden = QStringLiteral("O.FechaValidez, O.NumeroOferta, L.Linea");
        break;
    case TOrdenLineasOfertaP::PorNuestraReferencia:
        orden = QStringLiteral("O.NuestraReferencia, L.FechaOferta, O.NumeroOferta, L.Linea");
        break;
    }
    // The inner join leaves out quotes without lines, while a missing supplier only leaves its
    // name null. The four texts are replaced in one arg call, so a %1 inside a group condition is
    // not taken for a marker.
    return QStringLiteral(
               "SELECT %1 FROM OFERTAP O JOIN LOFERTAP L ON O.NumeroOferta = L.NumeroOferta"
               " LEFT JOIN PROVEEDR PV ON PV.Codigo = O.CodigoProveedor%2 WHERE %3 ORDER BY %4")
        .arg(Expresiones(kColumnasLineaOferta), JoinGrupos, Unir(c, WhereGrupos), orden);
}

bool CompletarLineasOfertaP(TSqlConnection& Conexion, const TSeleccionLineasOfertaP& S,
                            QStringList& Campos, TFilasValores& Filas, QString& Error)
{
    // The quote statement selects nothing ahead of the list, hence the empty first argument.
    Campos = Nombres({}, kColumnasLineaOferta);
    const int aceptada = Columna(Campos, "CantidadAceptada"), precio = Columna(Campos, "Precio"),
              cambio = Columna(Campos, "X_Cambio"),
              invertido = Columna(Campos, "X_CambioInvertido"),
              decimalesBase = Columna(Campos, "X_DecimalesBase");
    Campos << QStringLiteral("ImporteAceptado");
    for (QVector<QVariant>& f : Filas) {
        // Null means no order took the line, and the amount then stays null instead of showing 0.
        // With 10 ordered at a price of 2.5, 25 in the quote's currency goes into the conversion.
        const QVariant cantidad = f.value(aceptada);
        // The price of what was ordered converted as the data module converts amounts: an
        // inverted rate divides.
        f << (cantidad.isNull() ? QVariant()
                                : QVariant(ImporteAMonedaBase(
                                      NumeroValor(cantidad) * NumeroValor(f.value(precio)),
                                      NumeroValor(f.value(cambio)),
                                      TextoValor(f.value(invertido)) == QLatin1String("SI"),
                                      f.value(decimalesBase).toInt())));
    }
    if (!FiltrarArticulosOperacionesOF(Conexion, Columna(Campos, "CodigoArticulo"), S.DesdeArticulo,
                                       S.HastaArticulo, Campos, Filas, Error))
        return false;
    // The rate and currency settings are dropped only now, after the amounts have used them.
    QuitarColumnasOcultas(Campos, Filas);
    return true;
}

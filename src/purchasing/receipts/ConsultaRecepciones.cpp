/*
 * Builds the bound SELECT for receipt lines and then finishes the rows it returned.
 * SqlConsultaRecepciones writes the text and fills Valores; once the caller has run it,
 * CompletarRecepciones names the columns, adds the computed ones, filters by article and drops the
 * hidden ones. Both halves rest on the column list below, so the SELECT and the names given to the
 * rows must change together.
 */
#include "purchasing/receipts/ConsultaRecepciones.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "stock/ReglasPendientes.h"

namespace
{
// Expression and name of each column, in SELECT order. Dto1, Dto2 and Dto3 must stay adjacent,
// because the completion reads the second and third as dto1 + 1 and dto1 + 2.
const QList<TColumnaSentencia> kColumnas = {
    {"L.CodigoProveedor", "CodigoProveedor"},
    {"L.CodigoArticulo", "CodigoArticulo"},
    {"L.NumeroLote", "NumeroLote"},
    {"L.Destino", "Destino"},
    {"L.Cantidad", "Cantidad"},
    {"L.Precio", "Precio"},
    {"L.Dto1", "Dto1"},
    {"L.Dto2", "Dto2"},
    {"L.Dto3", "Dto3"},
    {"L.Importe", "Importe"},
    {"L.NumeroRegistro", "NumeroRegistro"},
    {"L.Linea", "Linea"},
    {"L.NumeroPedido", "NumeroPedido"},
    {"L.LineaPedido", "LineaPedido"},
    {"L.Descripcion", "Descripcion"},
    {"L.DescripcionAmpliada", "DescripcionAmpliada"},
    {"E.CodigoMoneda", "CodigoMoneda"},
    {"E.Cambio", "Cambio"},
    {"E.Fecha", "Fecha"},
    {"E.NumeroAlbaran", "NumeroAlbaran"},
    {"L.NumeroFactura", "NumeroFactura"},
    {"P.Nombre", "NombreProveedor"},
    {"M.Abreviatura", "AbreviaturaMoneda"},
};
// Names for the columns the currency expressions add after kColumnas, in the order the SELECT
// returns them.
const char* const kColumnasMoneda[] = {"X_CambioInvertido", "X_DecimalesBase"};
} // namespace

QString TextoDescuentos(double Dto1, double Dto2, double Dto3)
{
    QString texto;
    // A zero is skipped without a mark, so the text does not tell which discount it was: 0, 5, 0
    // gives "5 ", and three zeros give an empty text.
    for (double d : {Dto1, Dto2, Dto3})
        if (d != 0)
            texto += FieldText::FloatToStr(d) + QLatin1Char(' ');
    return texto;
}

QString SqlConsultaRecepciones(const TSeleccionRecepciones& S, const QString& JoinGrupos,
                               const QString& WhereGrupos, QVariantList& Valores)
{
    // Values are bound by position: the conditions must join the list in the order in which their
    // calls receive Valores.
    QStringList c;
    c << CondicionRangoParametros(QStringLiteral("L.CodigoProveedor"), S.DesdeProveedor,
                                  S.HastaProveedor, S.DesdeProveedor == 0, Valores);
    // Lines of manufacturing-order operations pass whatever the range: their article is the
    // operation's component, judged once the components are read.
    const QString articulo = CondicionRangoCodigo(QStringLiteral("L.CodigoArticulo"),
                                                  S.DesdeArticulo, S.HastaArticulo, Valores);
    // Without an article condition nothing is added, since the OR alone would keep just the "OF:"
    // lines.
    if (!articulo.isEmpty())
        c << QStringLiteral("(L.CodigoArticulo LIKE 'OF:%' OR ") + articulo + QStringLiteral(")");
    c << CondicionRangoParametros(QStringLiteral("E.Fecha"), S.DesdeFecha, S.HastaFecha, false,
                                  Valores)
      // The order range on the number plus nothing, which no index answers: on tables without
      // statistics PostgreSQL took the receipts for a handful and, for each, ANDed the lines'
      // index by receipt with the order index's range ORed with its nulls, which reads every
      // line without an order again (18 - 25 s over 100,000 lines).
      << CondicionRangoParametros(QStringLiteral("(L.NumeroPedido + 0)"), S.DesdePedido,
                                  S.HastaPedido, S.DesdePedido == 0, Valores);
    // The parentheses keep an OR inside the group condition from undoing the ranges joined by AND.
    if (!WhereGrupos.isEmpty())
        c << QStringLiteral("(") + WhereGrupos + QStringLiteral(")");
    // One arg call with all four texts replaces them in a single pass, so a percent sign inside an
    // inserted condition is not taken for a marker. The outer joins keep lines whose supplier or
    // currency is not found.
    return QStringLiteral("SELECT %1, %2 FROM LENTRADA L INNER JOIN ENTRADA E ON L.NumeroRegistro "
                          "= E.NumeroRegistro"
                          " LEFT OUTER JOIN PROVEEDR P ON E.CodigoProveedor = P.Codigo"
                          " LEFT OUTER JOIN MONEDA M ON M.Codigo = E.CodigoMoneda%3 WHERE %4"
                          " ORDER BY L.NumeroRegistro, L.Linea")
        .arg(ExpresionesColumnas(kColumnas).join(QStringLiteral(", ")),
             SqlParametrosMoneda(TablaSinPrefijo), JoinGrupos, c.join(QStringLiteral(" AND ")));
}

bool CompletarRecepciones(TSqlConnection& Conexion, const TSeleccionRecepciones& S,
                          QStringList& Campos, TFilasValores& Filas, QString& Error)
{
    Campos = NombresColumnas(kColumnas);
    for (const char* k : kColumnasMoneda)
        Campos << QLatin1String(k);
    // Looks in Campos as it stands at the call, and answers -1 for a name that is not there.
    const auto i = [&Campos](const char* Campo) {
        return int(Campos.indexOf(QLatin1String(Campo)));
    };
    const int pedido = i("NumeroPedido"), lineaPedido = i("LineaPedido"), dto1 = i("Dto1"),
              importe = i("Importe"), cambio = i("Cambio"), invertido = i("X_CambioInvertido"),
              decimalesBase = i("X_DecimalesBase");
    // Same order as the three values appended to each row below.
    Campos << QStringLiteral("PedidoLinea") << QStringLiteral("Descuento")
           << QStringLiteral("ImporteMonedaBase");
    for (QVector<QVariant>& f : Filas) {
        const QVariant numero = f.value(pedido);
        f << (numero.isNull()
                  ? QString()
                  : TextoValor(numero) + QLatin1Char('/') + TextoValor(f.value(lineaPedido)))
          << TextoDescuentos(NumeroValor(f.value(dto1)), NumeroValor(f.value(dto1 + 1)),
                             NumeroValor(f.value(dto1 + 2)))
          << ImporteAMonedaBase(NumeroValor(f.value(importe)), NumeroValor(f.value(cambio)),
                                TextoValor(f.value(invertido)) == QLatin1String("SI"),
                                f.value(decimalesBase).toInt());
    }
    // On failure the rows are left half done, with the computed columns added and the hidden ones
    // still present.
    if (!FiltrarArticulosOperacionesOF(Conexion, i("CodigoArticulo"), S.DesdeArticulo,
                                       S.HastaArticulo, Campos, Filas, Error))
        return false;
    // Comes last because removing columns shifts the positions used above.
    QuitarColumnasOcultas(Campos, Filas);
    return true;
}

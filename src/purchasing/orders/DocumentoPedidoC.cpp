/*
 * Builds the header and line rows that purchase orders are printed from. Leer is the entry point:
 * it reads the company settings, then the selected orders, their lines, the manufacturing
 * operations those lines name and, when prices are wanted, the totals. It then walks orders and
 * lines together, and Cabecera and Linea turn each record into a row of named values. Cabecera
 * runs first for each order because it decides whether that order shows prices, and both the
 * totals and the lines follow that decision. A failed statement, a cancelled run or an error in a
 * priced order's totals makes Leer return false with no rows.
 */
#include "purchasing/orders/DocumentoPedidoC.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "stock/TablasListado.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <cmath>

const QString TDocumentoPedidoC::kTipoDocumento = QStringLiteral("Pedido Proveedor");
// Compared exactly with the Copias text of the selection. It is not a number, so Cabecera first
// sets one copy and then puts the supplier's own count in its place.
const QString TDocumentoPedidoC::kPorProveedor = QStringLiteral("Por Proveedor");

namespace
{
// The header table, one row per order. RazonSocialProveedor and AbreviaturaMoneda are as wide
// as the order's and the currency's own columns, so that no order can make the run fail.
const TColumnaTablaListado kCabeceraPedidoC[] = {
    {"NumeroPedido", "ftInteger", 0},           {"NumeroCopias", "ftSmallInt", 0},
    {"CodigoImpreso", "ftString", 20},          {"FechaPedido", "ftDateTime", 0},
    {"CodigoProveedor", "ftInteger", 0},        {"NombreProveedor", "ftString", 40},
    {"RazonSocialProveedor", "ftString", 100},  {"DireccionProveedor", "ftString", 100},
    {"CodigoPostalProveedor", "ftString", 20},  {"PoblacionProveedor", "ftString", 40},
    {"ProvinciaProveedor", "ftString", 40},     {"PaisProveedor", "ftString", 40},
    {"Membrete", "ftMemo", 10},                 {"CIFProveedor", "ftString", 30},
    {"CodigoDireccionRecepcion", "ftString", 10}, {"NombreRecepcion", "ftString", 40},
    {"RazonSocialRecepcion", "ftString", 40},   {"DireccionRecepcion", "ftString", 100},
    {"CodigoPostalRecepcion", "ftString", 20},  {"PoblacionRecepcion", "ftString", 40},
    {"ProvinciaRecepcion", "ftString", 40},     {"PaisRecepcion", "ftString", 40},
    {"TelefonoRecepcion", "ftString", 30},      {"FaxRecepcion", "ftString", 30},
    {"PersonaContactoRecepcion", "ftString", 40}, {"CodigoFPago", "ftSmallInt", 0},
    {"DescripcionFPago", "ftString", 40},       {"CodigoMoneda", "ftSmallInt", 0},
    {"DescripcionMoneda", "ftString", 40},      {"AbreviaturaMoneda", "ftString", 10},
    {"Cambio", "ftFloat", 0},                   {"CodigoTransporte", "ftFloat", 0},
    {"NombreTransporte", "ftString", 40},       {"TipoPortes", "ftString", 10},
    {"Incoterms", "ftString", 40},              {"EstadoGlobal", "ftString", 10},
    {"DtoPPago", "ftFloat", 0},                 {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0},          {"ImporteRgoFinanciacion", "ftFloat", 0},
    {"DtoComercial", "ftFloat", 0},             {"ImporteDtoComercial", "ftFloat", 0},
    {"DtoEspecial", "ftFloat", 0},              {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteAnticipo", "ftFloat", 0},          {"Subtotal", "ftFloat", 0},
    {"BaseImponible", "ftFloat", 0},            {"Impuestos", "ftFloat", 0},
    {"TotalPedido", "ftFloat", 0},              {"Observaciones", "ftMemo", 10},
    {"TipoPedido", "ftString", 15},             {"RealizadoPor", "ftSmallInt", 0},
    {"NombreRealizadoPor", "ftString", 40},     {"AprobadoPor", "ftSmallInt", 0},
    {"NombreAprobadoPor", "ftString", 40},      {"DiaPago1", "ftSmallInt", 0},
    {"DiaPago2", "ftSmallInt", 0},              {"DiaPago3", "ftSmallInt", 0},
    {"EjercicioPedido", "ftSmallInt", 0},       {"PrimerNumeroOrden", "ftInteger", 0},
    {"Revision", "ftString", 10},               {"RegistradoPor", "ftSmallInt", 0},
    {"NombreRegistradoPor", "ftString", 40},    {"UrlDuZU", "ftString", 255}};

// The line table. Version is as wide as the order line's own.
const TColumnaTablaListado kLineasPedidoC[] = {
    {"NumeroPedido", "ftInteger", 0},        {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},          {"CodigoArticulo", "ftString", 30},
    {"Version", "ftString", 20},             {"CodigoAlternativo", "ftString", 30},
    {"CodigoAlternativo2", "ftString", 30},  {"Descripcion", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},              {"Precio", "ftFloat", 0},
    {"Dto1", "ftFloat", 0},                  {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},                  {"Importe", "ftFloat", 0},
    {"PrecioNeto", "ftFloat", 0},            {"FechaEntrega", "ftDateTime", 0},
    {"PorcentajeIVA", "ftFloat", 0},         {"PorcentajeRgo", "ftFloat", 0},
    {"Estado", "ftString", 10},              {"Destino", "ftString", 50},
    {"LineaPedido", "ftSmallint", 0},        {"DescripcionAmpliada", "ftMemo", 10},
    {"UnidadMedida", "ftString", 5},         {"NumeroOrden", "ftInteger", 0},
    {"NumeroSecuencia", "ftInteger", 0},     {"Unidad", "ftString", 10},
    {"CodigoEnvaseInterno", "ftString", 30}, {"NumeroBultos", "ftFloat", 0},
    {"CodigoArticuloSub", "ftString", 30},   {"CodigoRuta", "ftString", 20},
    {"NumeroOperacion", "ftInteger", 0},     {"CodigoProveedor", "ftInteger", 0},
    {"Cantidad2", "ftFloat", 0}};

// Each name is both a column of the order and, with "Proveedor" added, a column of the header row.
// The order matters: Cabecera builds the letterhead from these values by position, 3 and 4 being
// postal code and town, 5 and 6 province and country.
const char* const kDireccionProveedor[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                           "Provincia", "Pais"};
// Each name is read from the order statement with "D_" in front and written to the header with
// "Recepcion" behind, so a new entry needs both the alias in the SELECT and the column in
// kCabeceraPedidoC.
const char* const kDireccionRecepcion[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                           "Provincia", "Pais", "Telefono", "Fax", "PersonaContacto"};
// Header columns read from the aliases of the same name with "X_" in front.
const char* const kResponsabilidad[] = {"RealizadoPor", "AprobadoPor", "RegistradoPor", "NombreRealizadoPor",
                                        "NombreAprobadoPor", "NombreRegistradoPor"};
// Amounts copied to the line row under the same name, and only for an order that shows its prices.
const char* const kValoresLinea[] = {"Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo"};

// Tells a database null from an empty or zero value. It is a template because it is asked both
// about rows of an answer and about the maps that hold the operations.
template <class TFila> bool NuloPedidoC(const TFila& m, const char* c)
{
    return CopiaDocumentoCompra(m, c).isNull();
}

// The orders of the selection as bound conditions on P (PEDIDOC): the date range takes whole days.
QString CondicionPedidos(const TSeleccionDocumentoPedidoC& s, QVariantList& Valores)
{
    // The values go in the order of the question marks below. The upper date is the start of the
    // following day and is compared with "<", so a last day of 31 March becomes "before 1 April
    // 00:00" and still takes an order dated 31 March at 18:30.
    Valores << s.DesdePedido << s.HastaPedido << s.DesdeProveedor << s.HastaProveedor
            << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    return QStringLiteral("P.NumeroPedido >= ? AND P.NumeroPedido <= ? AND P.CodigoProveedor >= ? AND "
                          "P.CodigoProveedor <= ? AND P.Fecha >= ? AND P.Fecha < ?");
}

// Narrows the lines to the chosen numbers. The text starts with " AND" and its values are added at
// the end of Valores, so it must be called after CondicionPedidos on the same list and its text
// placed after that condition.
QString CondicionLineas(const TSeleccionDocumentoPedidoC& s, QVariantList& Valores)
{
    // No numbers chosen means every line: an empty IN () would not be valid SQL.
    if (s.Lineas.isEmpty())
        return {};
    for (int l : s.Lineas)
        Valores << l;
    return QStringLiteral(" AND L.Linea IN (") + MarcadoresLista(int(s.Lineas.size())) + QLatin1Char(')');
}

// The order, the article or the work-order unit a line serves.
struct TDestinoLinea
{
    // At most one of the two is set; with neither, the line is treated as one for a plain article.
    bool OF = false, Unidad = false;
    // Meaningful only when the matching flag below is true. The flags keep a number that could not
    // be read apart from a real 0.
    qint64 Orden = 0, Secuencia = 0;
    bool OrdenLeida = false, SecuenciaLeida = false;
};

// Works out what a line is for from its article code and its destination. Leer uses it for the
// first order number of the header and Linea for the line's own columns, so both read a line in
// the same way.
TDestinoLinea LeerDestinoLinea(const TFilaCompra& l)
{
    TDestinoLinea d;
    const QString codigo = TextoDocumentoCompra(l, "CodigoArticulo");
    const QString destino = TextoDocumentoCompra(l, "Destino");
    // The article code is looked at first, so a line with an "OF:" code is a work-order line
    // whatever its destination says.
    if (EsDestinoOF(codigo)) {
        d.OF = true;
        d.OrdenLeida = LeerEnteroDocumento(DatoDestino(QStringLiteral("OF"), codigo), d.Orden);
        d.SecuenciaLeida = LeerEnteroDocumento(DatoDestino(QStringLiteral("SEC"), codigo), d.Secuencia);
    } else if (EsDestinoUC(destino) || EsDestinoUE(destino)) {
        d.Unidad = true;
        // The DOC value may carry more after a "/"; only the element before it is read as the
        // order number, so "123/4" gives 123.
        d.OrdenLeida = LeerEnteroDocumento(ExtraerElemento(0, DatoDestino(QStringLiteral("DOC"), destino), QStringLiteral("/")),
                                           d.Orden);
    }
    return d;
}
} // namespace

struct TDocumentoPedidoC::TParametros
{
    // The company's settings, read once per run and handed to Cabecera and Linea.
    QString Separador, Composicion;
    bool UnidadAlternativa = false;
    // The company's payment days, with 0 for a day not set. They are printed only when the order's
    // supplier has no record.
    QVariant DiasPago[3];
};

// The manufacturing operations the "OF:" lines name, by (order, sequence), with the unit of
// measure each supplier gives them (PROVOPE, by supplier, component, route and operation).
struct TDocumentoPedidoC::TOperaciones
{
    // Found by the pair of order and sequence read from the line's article code.
    TOperacionesOF Operaciones;
    // Keyed by Clave, which must be used both to store and to look up.
    QHash<QString, QString> UnidadesProveedor;
    // The unit separator character keeps the parts from running together: component "AB" with
    // route "C" and component "A" with route "BC" get different keys. Both numbers go through
    // toLongLong so that the key does not depend on the type the database gives them.
    static QString Clave(const QVariant& Proveedor, const QString& Componente, const QString& Ruta,
                         const QVariant& Operacion)
    {
        return QString::number(Proveedor.toLongLong()) + QLatin1Char('\x1f') + Componente + QLatin1Char('\x1f') +
               Ruta + QLatin1Char('\x1f') + QString::number(Operacion.toLongLong());
    }
};

TDocumentoPedidoC::TDocumentoPedidoC(TSqlConnection& Empresa, TMDAlmacen&) : m_empresa(Empresa) {}

// Turns the text typed for the lines to print into numbers. Empty text and "Todas", spelled
// exactly so, leave the list empty, which CondicionLineas takes as every line. "1, 3,5" gives 1, 3
// and 5.
bool TDocumentoPedidoC::LeerLineasAImprimir(const QString& Texto, QList<int>& Lineas, QString& Error)
{
    Lineas.clear();
    const QString texto = Texto.trimmed();
    if (texto.isEmpty() || texto == QLatin1String("Todas"))
        return true;
    for (const QString& elemento : texto.split(QLatin1Char(','))) {
        // An empty element ends the list, so a trailing comma is accepted: "1,3," gives 1 and 3.
        if (elemento.trimmed().isEmpty())
            break;
        bool ok = false;
        const int linea = elemento.trimmed().toInt(&ok);
        if (!ok) {
            // The numbers read before the bad element are dropped, so a failed call leaves no
            // partial list. "1,x" returns false with an empty list and the message.
            Lineas.clear();
            Error = QStringLiteral("¡El valor de Líneas a Imprimir es incorrecto! Repita por favor.");
            return false;
        }
        Lineas << linea;
    }
    return true;
}

const TTablasDocumentoCompra& TDocumentoPedidoC::Tablas()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const TTablasDocumentoCompra tablas("NumeroPedido", kCabeceraPedidoC, kLineasPedidoC);
    return tablas;
}

bool TDocumentoPedidoC::Leer(const TSeleccionDocumentoPedidoC& s, TFilasDocumentoCompra& Filas, QString& Error,
                             const std::function<bool()>& Cancelado)
{
    Filas = {};
    // The MAX subqueries make this a single row even when a settings table is empty; such a
    // setting comes back null. The columns are read by position below, so the order of the SELECT
    // and the indexes must change together.
    const TSqlResult parametros = m_empresa.Execute(QStringLiteral(
        "SELECT (SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE), (SELECT MAX(CantidadUdAltCompra) FROM PARAGENE), "
        "(SELECT MAX(CfgDescripcionPedidoC) FROM PARACCOM), (SELECT MAX(DiaPago1) FROM PARACCOM), "
        "(SELECT MAX(DiaPago2) FROM PARACCOM), (SELECT MAX(DiaPago3) FROM PARACCOM)"));
    if (!parametros.ok) {
        Error = parametros.error;
        return false;
    }
    TParametros param;
    // value() gives an empty row when there is none, and the reads below then give empty texts and
    // payment days of 0.
    const QVector<QVariant> p = parametros.rows.value(0);
    param.Separador = p.value(0).toString();
    // Only the exact text "SI" turns the alternative purchase unit on.
    param.UnidadAlternativa = p.value(1).toString() == QLatin1String("SI");
    param.Composicion = p.value(2).toString();
    for (int i = 0; i < 3; ++i)
        param.DiasPago[i] = p.value(3 + i).isNull() ? QVariant(0) : QVariant(p.value(3 + i).toInt());

    QVariantList valores;
    const QString condicion = CondicionPedidos(s, valores);
    // The columns of joined tables carry the prefix X_ or D_ so that they cannot hide those of
    // P.*, which keeps the order's own copy of the supplier's address. The LEFT JOINs keep an
    // order whose supplier, currency or carrier is not found. RESPDOC is keyed by the order number
    // as text with a bar behind, so order 1234 is looked up as "1234|". X_DuZU and X_UrlDuZU must
    // pick the same transport document, hence the same MIN in both.
    const TSqlResult respuesta = m_empresa.Execute(
        QStringLiteral(
            "SELECT P.*, PR.Codigo AS X_Proveedor, PR.CIF AS X_CIF, PR.NumeroCopias AS X_Copias, "
            "PR.Instrucciones AS X_Instrucciones, PR.DiaPago1 AS X_DiaPago1, PR.DiaPago2 AS X_DiaPago2, "
            "PR.DiaPago3 AS X_DiaPago3, D.Nombre AS D_Nombre, D.RazonSocial AS D_RazonSocial, "
            "D.Direccion AS D_Direccion, D.CodigoPostal AS D_CodigoPostal, D.Poblacion AS D_Poblacion, "
            "D.Provincia AS D_Provincia, D.Pais AS D_Pais, D.Telefono AS D_Telefono, D.Fax AS D_Fax, "
            "D.PersonaContacto AS D_PersonaContacto, F.Descripcion AS X_DescripcionFPago, "
            "M.Descripcion AS X_DescripcionMoneda, M.Abreviatura AS X_AbreviaturaMoneda, "
            "T.Nombre AS X_NombreTransporte, RD.RealizadoPor AS X_RealizadoPor, RD.AprobadoPor AS X_AprobadoPor, "
            "RD.RegistradoPor AS X_RegistradoPor, O1.Nombre AS X_NombreRealizadoPor, "
            "O2.Nombre AS X_NombreAprobadoPor, O3.Nombre AS X_NombreRegistradoPor, "
            "(SELECT MIN(LD.NumeroDocumento) FROM LDECA LD WHERE LD.TipoDocumentoAux = 'Compras' "
            "AND LD.NumeroDocumentoAux = P.NumeroPedido) AS X_DuZU, "
            "(SELECT MAX(DC.Ubicacion) FROM DOCUTRON DC WHERE DC.NombreTabla = 'DUZU' AND DC.Nombre = 'pdfURL' "
            "AND DC.ClaveTabla = CAST((SELECT MIN(LD.NumeroDocumento) FROM LDECA LD WHERE "
            "LD.TipoDocumentoAux = 'Compras' AND LD.NumeroDocumentoAux = P.NumeroPedido) AS VARCHAR(20))) "
            "AS X_UrlDuZU "
            "FROM PEDIDOC P LEFT JOIN PROVEEDR PR ON PR.Codigo = P.CodigoProveedor "
            "LEFT JOIN DIRRECEP D ON D.Codigo = P.CodigoDireccionRecepcion "
            "LEFT JOIN FPAGO F ON F.Codigo = P.CodigoFPago LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
            "LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte "
            "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'PEDIDOC' "
            "AND RD.ClaveTabla = CAST(P.NumeroPedido AS VARCHAR(20)) || '|' "
            "LEFT JOIN OPERARIO O1 ON O1.Codigo = RD.RealizadoPor "
            "LEFT JOIN OPERARIO O2 ON O2.Codigo = RD.AprobadoPor "
            "LEFT JOIN OPERARIO O3 ON O3.Codigo = RD.RegistradoPor WHERE ") +
            condicion + QStringLiteral(" ORDER BY P.NumeroPedido"),
        valores);
    if (!respuesta.ok) {
        Error = respuesta.error;
        return false;
    }
    const TRespuestaCompra pedidos(respuesta);
    // An empty selection is a success with no rows; the caller has to tell it from a failure by
    // the return value.
    if (pedidos.Filas() == 0)
        return true;

    // The lines printed, with their article and the supplier's code for it.
    QVariantList valoresLineas;
    // The condition is built again with its own list, because this statement binds the line
    // numbers after the order values.
    const QString condicionLineas = CondicionPedidos(s, valoresLineas);
    const QString lineasElegidas = CondicionLineas(s, valoresLineas);
    // PEDIDOC is joined because the order condition is written on P. The supplier's article code
    // is looked up with the supplier of the order, not that of the line. X_Articulo is null when
    // the line's code is not in ARTICULO, and Linea uses that to tell whether there is an article
    // to read from.
    const TSqlResult respuestaLineas = m_empresa.Execute(
        QStringLiteral("SELECT L.*, A.Codigo AS X_Articulo, A.CodigoGama AS X_Gama, "
                       "A.CodigoEnvaseInterno AS X_Envase, A.UnidadMedida AS X_UnidadMedida, "
                       "A.UnidadAlternativaCompra AS X_UnidadAlternativa, A.CodigoAlternativo AS X_Alternativo, "
                       "PA.CodigoAlternativo AS X_AlternativoProveedor "
                       "FROM LPEDIDOC L JOIN PEDIDOC P ON P.NumeroPedido = L.NumeroPedido "
                       "LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "LEFT JOIN PROVARTI PA ON PA.CodigoProveedor = P.CodigoProveedor "
                       "AND PA.CodigoArticulo = L.CodigoArticulo WHERE ") +
            condicionLineas + lineasElegidas + QStringLiteral(" ORDER BY L.NumeroPedido, L.Linea"),
        valoresLineas);
    if (!respuestaLineas.ok) {
        Error = respuestaLineas.error;
        return false;
    }
    const TRespuestaCompra lineas(respuestaLineas);
    TOperaciones operaciones;
    if (!LeerOperaciones(lineas, operaciones, Error))
        return false;

    // The totals the buyer saw in the window: cancelled lines left out.
    TTotalesPedidosC totales;
    // The line filter is not applied here: the totals are those of the whole order even when only
    // some of its lines are printed. They are read for every selected order, since Cabecera has
    // not yet said which of them show prices.
    if (s.Valorados) {
        QVariantList valoresTotales;
        const QString condicionTotales = CondicionPedidos(s, valoresTotales);
        if (!CalcularTotalesCompra(m_empresa, condicionTotales, valoresTotales, QStringLiteral("ExcluirAnulados"),
                                   kTotalesPedidoC, totales, Error))
            return false;
    }

    // Both answers come in order number: the lines of each order follow each other.
    int desde = 0;
    // Walks the two answers in step, which works only because both are sorted by order number and
    // use the same order condition. With lines of orders 10, 10 and 12, order 10 takes positions 0
    // and 1, order 11 takes none and order 12 starts at 2.
    for (int i = 0; i < pedidos.Filas(); ++i) {
        const TFilaCompra pedido{&pedidos, i};
        // The rows gathered so far are thrown away and Error is left as it was, so a caller can
        // tell a cancelled run from a failed one.
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        bool valorado = false;
        QVariantMap cabecera = Cabecera(pedido, s, param, valorado);
        const qint64 numero = ValorDocumentoCompra(pedido, "NumeroPedido").toLongLong();
        // An error in the totals stops the run only if this order shows its prices; an order
        // printed without them goes on.
        if (valorado) {
            if (totales.Errores.contains(numero)) {
                Error = totales.Errores.value(numero);
                Filas = {};
                return false;
            }
            PonerTotalesDocumentoCompra(cabecera, totales.Totales.value(numero), "TotalPedido");
        }
        // From desde up to, but not including, hasta are the lines of this order; equal values
        // mean it has none to print.
        int hasta = desde;
        while (hasta < lineas.Filas() &&
               ValorDocumentoCompra(TFilaCompra{&lineas, hasta}, "NumeroPedido").toLongLong() == numero)
            ++hasta;
        // Taken from the first line printed, which with a line filter need not be the first of the
        // order. A first line for a plain article leaves the column out; one whose order number
        // cannot be read gives 0.
        if (hasta > desde) {
            const TDestinoLinea primera = LeerDestinoLinea(TFilaCompra{&lineas, desde});
            if (primera.OF || primera.Unidad)
                cabecera[QStringLiteral("PrimerNumeroOrden")] = primera.OrdenLeida ? primera.Orden : 0;
        }
        Filas.Cabeceras << cabecera;
        for (int l = desde; l < hasta; ++l)
            Filas.Lineas << Linea(TFilaCompra{&lineas, l}, l - desde + 1, valorado, param, operaciones);
        desde = hasta;
    }
    return true;
}

// The operations of the "OF:" lines in one statement for the orders they name, and the units
// their suppliers give them in one more (when the company keeps them).
bool TDocumentoPedidoC::LeerOperaciones(const TRespuestaCompra& Lineas, TOperaciones& o, QString& Error)
{
    QStringList codigos;
    for (int l = 0; l < Lineas.Filas(); ++l)
        codigos << TextoDocumentoCompra(TFilaCompra{&Lineas, l}, "CodigoArticulo");
    if (!LeerOperacionesOF(m_empresa, codigos, o.Operaciones, Error))
        return false;
    // A set, so that a component named by several operations is asked for once.
    QSet<QString> componentes;
    for (const QVariantMap& f : std::as_const(o.Operaciones))
        componentes.insert(TextoDocumentoCompra(f, "CodigoComponente"));
    // The suppliers' units of the operations are kept only where production keeps them.
    if (componentes.isEmpty() || !m_empresa.Catalogue().TableExists(QStringLiteral("PROVOPE")))
        return true;
    const QList<QString> lista(componentes.cbegin(), componentes.cend());
    // One statement per piece of the list, each with as many markers as values. It also brings
    // routes and operations that no line names; they do no harm, since Linea looks up the full
    // key.
    for (const QVariantList& trozo : TrozosLista(lista)) {
        const TSqlResult r = m_empresa.Execute(
            QStringLiteral("SELECT CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, UnidadMedida "
                           "FROM PROVOPE WHERE CodigoArticulo IN (") +
                MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
            trozo);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const QVector<QVariant>& f : r.rows)
            o.UnidadesProveedor.insert(TOperaciones::Clave(f.value(0), f.value(1).toString(), f.value(2).toString(),
                                                           f.value(3)),
                                       f.value(4).toString());
    }
    return true;
}

// Fills the header of one order and sets Valorado, which the caller needs for the totals and the
// lines. Values the supplier may override are first given a general value and then replaced if the
// supplier's record was found.
QVariantMap TDocumentoPedidoC::Cabecera(const TFilaCompra& p, const TSeleccionDocumentoPedidoC& s,
                                        const TParametros& Param, bool& Valorado) const
{
    QVariantMap c;
    c[QStringLiteral("NumeroPedido")] = EnteroDocumentoCompra(p, "NumeroPedido");
    c[QStringLiteral("Revision")] = TextoDocumentoCompra(p, "Revision");
    bool numero = false;
    // A number such as "3" is taken as it is; other text gives 1, which stands unless
    // kPorProveedor brings the supplier's count below.
    const int copias = s.Copias.trimmed().toInt(&numero);
    c[QStringLiteral("NumeroCopias")] = numero ? copias : 1;
    c[QStringLiteral("FechaPedido")] = FechaDocumentoCompra(p, "Fecha");
    c[QStringLiteral("CodigoProveedor")] = EnteroDocumentoCompra(p, "CodigoProveedor");
    QStringList direccion;
    for (const char* col : kDireccionProveedor) {
        c[QLatin1String(col) + QStringLiteral("Proveedor")] = TextoDocumentoCompra(p, col);
        direccion << TextoDocumentoCompra(p, col);
    }
    // The letterhead joins postal code and town, and province and country, in one line each. The
    // indexes follow the order of kDireccionProveedor.
    c[QStringLiteral("Membrete")] = MembreteLineas({direccion[0], direccion[1], direccion[2], direccion[3] + QLatin1Char(' ') + direccion[4],
                                    direccion[5] + QLatin1Char(' ') + direccion[6]},
                                   Param.Separador);
    // The company's days are the starting value and remain only if the supplier has no record.
    for (int i = 0; i < 3; ++i)
        c[QStringLiteral("DiaPago%1").arg(i + 1)] = Param.DiasPago[i];
    QString valoradoProveedor;
    // Asks whether the join found the supplier, not whether the order has a code. Without a record
    // there is no CIFProveedor or CodigoImpreso in the header.
    if (!NuloPedidoC(p, "X_Proveedor")) {
        c[QStringLiteral("CIFProveedor")] = TextoDocumentoCompra(p, "X_CIF");
        qint64 copiasProveedor = 0;
        // A supplier without copies of its own (none or 0) gets one: a document asked for is printed.
        if (s.Copias == kPorProveedor && LeerEnteroDocumento(ValorDocumentoCompra(p, "X_Copias"), copiasProveedor) &&
            copiasProveedor > 0)
            c[QStringLiteral("NumeroCopias")] = copiasProveedor;
        const QString instrucciones = TextoDocumentoCompra(p, "X_Instrucciones");
        c[QStringLiteral("CodigoImpreso")] =
            ImpresoProveedorDocumento(instrucciones, QStringLiteral("ImpresoPedidoProveedor"), {}, s.SalidaPDF);
        // The three days are replaced as a set, not one by one: with 10 and 25 for the company and
        // only 15 for the supplier, the header gets 15, 0 and 0.
        for (int i = 0; i < 3; ++i) {
            const QByteArray dia = "X_DiaPago" + QByteArray::number(i + 1);
            c[QStringLiteral("DiaPago%1").arg(i + 1)] = EnteroDocumentoCompra(p, dia.constData()).toInt();
        }
        if (s.ValoradosSegunProveedor)
            valoradoProveedor = ValorClave(QStringLiteral("PedidosValorados"), instrucciones);
    }
    // Reached with empty text when the supplier is not consulted, has no record or says nothing
    // about prices; the choice made for the whole listing then applies.
    if (valoradoProveedor.isEmpty())
        valoradoProveedor = s.Valorados ? QStringLiteral("SI") : QStringLiteral("NO");
    // The supplier can take prices away but not add them. With Valorados on, "NO" hides them and
    // an empty answer shows them; with it off they stay hidden even for "SI".
    Valorado = s.Valorados && valoradoProveedor == QLatin1String("SI");

    c[QStringLiteral("CodigoDireccionRecepcion")] = TextoDocumentoCompra(p, "CodigoDireccionRecepcion");
    for (const char* col : kDireccionRecepcion)
        c[QLatin1String(col) + QStringLiteral("Recepcion")] = TextoDocumentoCompra(p, (QByteArray("D_") + col).constData());
    c[QStringLiteral("CodigoFPago")] = EnteroDocumentoCompra(p, "CodigoFPago");
    c[QStringLiteral("DescripcionFPago")] = TextoDocumentoCompra(p, "X_DescripcionFPago");
    c[QStringLiteral("CodigoMoneda")] = EnteroDocumentoCompra(p, "CodigoMoneda");
    c[QStringLiteral("DescripcionMoneda")] = TextoDocumentoCompra(p, "X_DescripcionMoneda");
    c[QStringLiteral("AbreviaturaMoneda")] = TextoDocumentoCompra(p, "X_AbreviaturaMoneda");
    c[QStringLiteral("Cambio")] = NumeroDocumentoCompra(p, "Cambio");
    c[QStringLiteral("CodigoTransporte")] = NumeroDocumentoCompra(p, "CodigoTransporte");
    c[QStringLiteral("NombreTransporte")] = TextoDocumentoCompra(p, "X_NombreTransporte");
    c[QStringLiteral("TipoPortes")] = TextoDocumentoCompra(p, "TipoPortes");
    c[QStringLiteral("Incoterms")] = TextoDocumentoCompra(p, "Incoterms");
    c[QStringLiteral("EstadoGlobal")] = TextoDocumentoCompra(p, "Estado");
    c[QStringLiteral("TipoPedido")] = TextoDocumentoCompra(p, "TipoPedido");
    c[QStringLiteral("Observaciones")] = TextoDocumentoCompra(p, "Observaciones");
    for (const char* col : kResponsabilidad)
        c[QLatin1String(col)] = ValorDocumentoCompra(p, (QByteArray("X_") + col).constData());
    // Copied from the order only when prices are shown. The calculated amounts are added later by
    // Leer through PonerTotalesDocumentoCompra.
    if (Valorado)
        for (const char* col : {"DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImporteAnticipo"})
            c[QLatin1String(col)] = NumeroDocumentoCompra(p, col);
    const QVariant fecha = FechaDocumentoCompra(p, "Fecha");
    // The year comes from the order date, and an order without a date gets a null year.
    c[QStringLiteral("EjercicioPedido")] = fecha.isNull() ? QVariant() : QVariant(fecha.toDateTime().date().year());
    // The road-transport document's file, "null" when the order has none.
    c[QStringLiteral("UrlDuZU")] = QStringLiteral("null");
    // The test is on the transport document, not on its file: once the order has a document, the
    // file's address replaces the word "null".
    if (!NuloPedidoC(p, "X_DuZU"))
        c[QStringLiteral("UrlDuZU")] = TextoDocumentoCompra(p, "X_UrlDuZU");
    return c;
}

// Builds one printed line. Orden is its position in the document, and Valorado is the decision
// Cabecera made for the order. What the line is for decides where its unit, packaging and range
// come from.
QVariantMap TDocumentoPedidoC::Linea(const TFilaCompra& l, int Orden, bool Valorado, const TParametros& Param,
                                     const TOperaciones& Operaciones) const
{
    QVariantMap f;
    f[QStringLiteral("NumeroPedido")] = EnteroDocumentoCompra(l, "NumeroPedido");
    f[QStringLiteral("Linea")] = Orden;
    f[QStringLiteral("LineaMemo")] = 0;
    const QString codigo = TextoDocumentoCompra(l, "CodigoArticulo");
    f[QStringLiteral("CodigoArticulo")] = codigo;
    f[QStringLiteral("Version")] = TextoDocumentoCompra(l, "Version");
    f[QStringLiteral("CodigoProveedor")] = EnteroDocumentoCompra(l, "CodigoProveedor");
    // Stays empty for a work-order unit line and when neither operation nor article is found; the
    // description is then composed without a range.
    QString gama;
    const TDestinoLinea d = LeerDestinoLinea(l);
    if (d.OF) {
        if (d.OrdenLeida)
            f[QStringLiteral("NumeroOrden")] = d.Orden;
        if (d.SecuenciaLeida)
            f[QStringLiteral("NumeroSecuencia")] = d.Secuencia;
        const auto op = Operaciones.Operaciones.constFind({d.Orden, d.Secuencia});
        // Both numbers must have been read: otherwise the search was made with a 0 that is not in
        // the code, and a match would mean nothing.
        if (d.OrdenLeida && d.SecuenciaLeida && op != Operaciones.Operaciones.constEnd()) {
            const QVariantMap& o = *op;
            gama = TextoDocumentoCompra(o, "CodigoGama");
            const QString componente = TextoDocumentoCompra(o, "CodigoComponente");
            f[QStringLiteral("CodigoArticuloSub")] = componente;
            f[QStringLiteral("CodigoRuta")] = TextoDocumentoCompra(o, "CodigoRuta");
            f[QStringLiteral("NumeroOperacion")] = EnteroDocumentoCompra(o, "NumeroOperacion");
            // Unit and packaging need the component's own record. The component code, route and
            // operation above are printed without it.
            if (!NuloPedidoC(o, "X_Componente")) {
                f[QStringLiteral("UnidadMedida")] = TextoDocumentoCompra(o, "X_UnidadMedida");
                f[QStringLiteral("CodigoEnvaseInterno")] = TextoDocumentoCompra(o, "X_Envase");
                qint64 porEnvase = 0;
                // A missing or zero amount per package leaves NumeroBultos out and keeps the
                // division below from dividing by zero.
                if (LeerEnteroDocumento(ValorDocumentoCompra(o, "X_PorEnvase"), porEnvase) && porEnvase > 0) {
                    double x = ValorDocumentoCompra(l, "Cantidad").toDouble() / double(porEnvase);
                    if (!std::isfinite(x))
                        x = 1;
                    // A part-filled package counts as a whole one: 25 pieces at 10 per package are
                    // 2.5 and print as 3, while 20 pieces give exactly 2.
                    f[QStringLiteral("NumeroBultos")] = x == std::floor(x) ? x : std::floor(x) + 1;
                }
            }
            // Must come after the component's unit is set, because the unit this supplier uses for
            // the operation takes its place. The supplier here is the one on the line.
            const auto unidad = Operaciones.UnidadesProveedor.constFind(TOperaciones::Clave(
                f[QStringLiteral("CodigoProveedor")], componente, TextoDocumentoCompra(o, "CodigoRuta"), ValorDocumentoCompra(o, "NumeroOperacion")));
            if (unidad != Operaciones.UnidadesProveedor.constEnd())
                f[QStringLiteral("UnidadMedida")] = *unidad;
        }
    } else if (d.Unidad) {
        // Unlike an "OF:" line, which leaves the column out, a unit line whose order number cannot
        // be read prints 0.
        f[QStringLiteral("NumeroOrden")] = d.OrdenLeida ? d.Orden : 0;
        f[QStringLiteral("Unidad")] = DatoDestino(QStringLiteral("LIN"), TextoDocumentoCompra(l, "Destino"));
    } else if (!NuloPedidoC(l, "X_Articulo")) {
        gama = TextoDocumentoCompra(l, "X_Gama");
        f[QStringLiteral("CodigoEnvaseInterno")] = TextoDocumentoCompra(l, "X_Envase");
    }
    f[QStringLiteral("Descripcion")] = DescripcionDocumentoCompra(Param.Composicion, TextoDocumentoCompra(l, "Descripcion"),
                                                  TextoDocumentoCompra(l, "DescripcionAmpliada"), gama,
                                                  QStringLiteral("Documentación Aplicable: "));
    f[QStringLiteral("DescripcionAmpliada")] = TextoDocumentoCompra(l, "DescripcionAmpliada");
    // The supplier's own code for the article comes first; the article's general one is tried
    // below only if this is empty.
    QString alternativo = TextoDocumentoCompra(l, "X_AlternativoProveedor");
    for (const char* col : {"Estado", "Destino"})
        f[QLatin1String(col)] = TextoDocumentoCompra(l, col);
    f[QStringLiteral("Cantidad")] = NumeroDocumentoCompra(l, "Cantidad");
    f[QStringLiteral("Cantidad2")] = NumeroDocumentoCompra(l, "Cantidad2");
    f[QStringLiteral("FechaEntrega")] = FechaDocumentoCompra(l, "FechaEntrega");
    f[QStringLiteral("LineaPedido")] = EnteroDocumentoCompra(l, "Linea");
    if (Valorado) {
        for (const char* col : kValoresLinea)
            f[QLatin1String(col)] = NumeroDocumentoCompra(l, col);
        // The net price is the amount after discounts spread over the quantity: 90 for 4 units
        // gives 22.5. A quantity of 0 leaves the column out instead of dividing by it.
        const double cantidad = ValorDocumentoCompra(l, "Cantidad").toDouble();
        if (cantidad != 0)
            f[QStringLiteral("PrecioNeto")] = ValorDocumentoCompra(l, "Importe").toDouble() / cantidad;
    }
    // Asked again apart from the branches above, so that a work-order unit line whose code is a
    // known article also gets its unit and codes.
    if (!NuloPedidoC(l, "X_Articulo")) {
        const QString alternativa = TextoDocumentoCompra(l, "X_UnidadAlternativa");
        // The alternative purchase unit needs both the company setting and a value in the article;
        // otherwise the ordinary unit is used.
        f[QStringLiteral("UnidadMedida")] = Param.UnidadAlternativa && !alternativa.isEmpty() ? alternativa : TextoDocumentoCompra(l, "X_UnidadMedida");
        if (alternativo.isEmpty())
            alternativo = TextoDocumentoCompra(l, "X_Alternativo");
        // This column falls back to the article code itself, while CodigoAlternativo below may
        // stay empty. For article "A1" with no other code, CodigoAlternativo2 is "A1" and
        // CodigoAlternativo is empty.
        f[QStringLiteral("CodigoAlternativo2")] = alternativo.isEmpty() ? codigo : alternativo;
    }
    f[QStringLiteral("CodigoAlternativo")] = alternativo;
    return f;
}

/*
 * Builds the statements of the order and order-line queries, completes their rows with calculated
 * columns, and closes chosen order lines. For the line query, one array gives both the SQL
 * expressions and the field names; CompletarLineasPedido works from those names and then drops the
 * helper columns. For the order query, CompletarPedidos takes the rows of SqlConsultaPedidos, runs
 * the line statement itself, and merges both by order number to calculate each order's totals.
 * Those rows are read by position, so the select lists and the index constants must change
 * together. CerrarLineasPedido works order by order, each in its own transaction.
 */
#include "sales/orders/ConsultaPedidos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlSeriesRange.h"
#include "sales/engine/TotalesVenta.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "stock/ReglasPendientes.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <exception>

namespace
{
// The columns the order-line statement adds to NumeroRegistro, Linea, Cantidad and the shipped
// quantity, with the names the rows take; the names beginning with "X_" are dropped once the
// rows are complete.
struct TColumnaLinea
{
    // SQL text written against the aliases of the line statement: L for the line, P for the order,
    // C, M and PV for the joins added in SqlConsultaLineasPedido.
    const char* expresion;
    // The field name the value takes in the rows, which need not match the column it is read from.
    const char* nombre;
};
// Expressions and names are both generated from this array, in this order, so a column added here
// appears in the statement and in the field list at the same position.
const TColumnaLinea kColumnasLinea[] = {
    {"L.Fecha", "Fecha"},
    {"L.CodigoCliente", "CodigoCliente"},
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
    {"L.FechaEntregaJIT", "FechaEntregaJIT"},
    {"L.Estado", "Estado"},
    {"L.NumeroOrden", "NumeroOrden"},
    {"L.Version", "Version"},
    {"L.NumeroOferta", "NumeroOferta"},
    {"L.LineaOferta", "LineaOferta"},
    {"L.SuLineaPedido", "SuLineaPedido"},
    {"L.Observaciones", "Observaciones"},
    {"L.TipoComision", "TipoComision"},
    {"L.Comision", "Comision"},
    {"C.Nombre", "NombreCliente"},
    {"P.SuPedido", "SuPedido"},
    {"P.Nombre", "Nombre"},
    {"P.Cambio", "X_Cambio"},
    {"M.Decimales", "X_Decimales"},
    // A purchase-order line raised for a pending line names it as its destination.
    {"CASE WHEN L.Estado = 'Pendiente' AND EXISTS (SELECT 1 FROM LPEDIDOC X"
     " WHERE X.Destino = 'PC:' || L.NumeroRegistro || '/' || L.Linea) THEN 1 ELSE 0 END",
     "X_Cursado"},
    {"PV.PrimeraPrevista", "X_PrimeraPrevista"},
};
// Then the two currency settings of SqlParametrosMoneda.
const char* const kColumnasMoneda[] = {"X_CambioInvertido", "X_DecimalesBase"};

// The names of the line statement's columns in select order: the four fixed ones, those of the
// array, and the two currency settings. A change of order on one side only would put values under
// the wrong names.
QStringList CamposLineas()
{
    QStringList c{QStringLiteral("NumeroRegistro"), QStringLiteral("Linea"), QStringLiteral("Cantidad"),
                  QStringLiteral("CantidadEnviada")};
    for (const TColumnaLinea& k : kColumnasLinea)
        c << QLatin1String(k.nombre);
    for (const char* k : kColumnasMoneda)
        c << QLatin1String(k);
    return c;
}

} // namespace

// The joins added here are outer ones, so a line without customer, currency or forecast is not
// lost. PV is grouped by order and article and therefore has at most one row for a line, so it
// cannot repeat lines.
QString SqlConsultaLineasPedido(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas;
    for (const TColumnaLinea& k : kColumnasLinea)
        columnas << QLatin1String(k.expresion);
    // The currency settings must stay last, since CamposLineas names them after all the others.
    columnas << SqlParametrosMoneda(TablaSinPrefijo);
    // The lowest forecast line of each order and article, grouped once for all the rows.
    const QString uniones =
        JoinGrupos + QStringLiteral(" LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente"
                                    " LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda"
                                    " LEFT JOIN (SELECT NumeroRegistro, CodigoArticulo, MIN(Linea) AS PrimeraPrevista"
                                    " FROM LPEDIDO WHERE Estado = 'Previsto' GROUP BY NumeroRegistro, CodigoArticulo) PV"
                                    " ON PV.NumeroRegistro = L.NumeroRegistro AND PV.CodigoArticulo = L.CodigoArticulo");
    return SqlLineasPedidoConEnviado(TablaSinPrefijo, Condicion, columnas.join(QStringLiteral(", ")), uniones);
}

// Values go into the caller's list, so this must be called in the same order in which its text is
// placed in the full condition.
QString CondicionFechaEntrega(const QDateTime& Desde, const QDateTime& Hasta, QVariantList& Valores)
{
    return CondicionFechaOpcional(QStringLiteral("L.FechaEntrega"), Desde, Hasta, Valores);
}

// Expects the rows exactly as SqlConsultaLineasPedido selects them. Campos is output only:
// whatever it held is replaced.
void CompletarLineasPedido(QStringList& Campos, TFilasPedidos& Filas)
{
    Campos = CamposLineas();
    // Gives -1 for a name that is not in the list, so these names must match the array's letter
    // for letter.
    const auto i = [&Campos](const char* Campo) { return int(Campos.indexOf(QLatin1String(Campo))); };
    const TColumnasImporteLinea columnas = TColumnasImporteLinea::PorNombre(Campos, "CantidadEnviada");
    const int enviada = columnas.servida, linea = i("Linea");
    const int cursado = i("X_Cursado"), primera = i("X_PrimeraPrevista");
    // The new names go at the end, which leaves the positions found above valid, and in the same
    // order in which the values are added to each row below.
    Campos << QStringLiteral("CantidadPendiente") << QStringLiteral("ImportePendiente")
           << QStringLiteral("EstadoExtendido") << QStringLiteral("SumaEnTotales");
    for (QVector<QVariant>& f : Filas) {
        const TDatosImporteLinea d = DatosImporteLinea(f, columnas);
        const QVariant primeraPrevista = f.value(primera);
        const bool previstaRepetida = d.estado == kEstadoPrevisto && !primeraPrevista.isNull() &&
                                      f.value(linea).toInt() > primeraPrevista.toInt();
        // Written back so that the row shows the same shipped quantity from which the pending one
        // is worked out.
        f[enviada] = d.servida;
        // The extended state is the line's own, except for a pending line already ordered from a
        // supplier, the only case in which the statement sets X_Cursado to 1.
        f << CantidadPendienteLinea(d.estado, d.cantidad, d.servida) << ImportePendienteLinea(d, false)
          << (f.value(cursado).toInt() != 0 ? QStringLiteral("Cursado a Proveedor") : d.estado) << !previstaRepetida;
    }
    // Only after the loop, which still reads the X_ columns.
    QuitarColumnasOcultas(Campos, Filas);
}

namespace
{
// The keys and then the columns below must follow the order of the values that FilasCierre puts in
// each row.
const QList<TColumnaLista> kClavesCierre{{QStringLiteral("NumeroRegistro"), QStringLiteral("integer")},
                                         {QStringLiteral("Linea"), QStringLiteral("integer")}};
const QList<TColumnaLista> kColumnasCierre{{QStringLiteral("Estado"), QStringLiteral("text")},
                                           {QStringLiteral("Observaciones"), QStringLiteral("text")}};

// The rows of an order's closed lines, all written by one statement: a line chosen twice takes
// its last state, as when each was written in turn.
TFilasLista FilasCierre(qint64 Pedido, const QVector<TLineaACerrar>& Lineas)
{
    // Keyed by line number, so the statement never carries the same line twice.
    QMap<int, QString> estados;
    // A line with something shipped is finished, and one with nothing shipped is cancelled: 4
    // shipped out of 10 gives kEstadoTerminado, 0 shipped gives kEstadoAnulado. Inserting an
    // existing key replaces its state, which is how the last choice wins.
    for (const TLineaACerrar& l : Lineas)
        estados.insert(l.Linea, l.CantidadEnviada != 0 ? kEstadoTerminado : kEstadoAnulado);
    TFilasLista filas;
    filas.reserve(estados.size());
    for (auto it = estados.constBegin(); it != estados.constEnd(); ++it)
        filas << QVariantList{Pedido, it.key(), it.value(), QStringLiteral("Anulación automática de pedido")};
    return filas;
}
} // namespace

// A failure in one order does not undo or stop the others: it becomes a message in Fallos and the
// loop goes on. RecalcularEstado is called inside the open transaction.
TResultadoCierre CerrarLineasPedido(TXOQDatabase* Db, const QVector<TLineaACerrar>& Lineas,
                                    const std::function<bool(qint64 NumeroRegistro, QString& Error)>& RecalcularEstado)
{
    // The orders in the order their first line was chosen, each with its lines.
    QVector<qint64> pedidos;
    // The hash has no order of its own, which is why the order numbers are also kept in a list.
    QHash<qint64, QVector<TLineaACerrar>> porPedido;
    for (const TLineaACerrar& l : Lineas) {
        // Tested before the next statement, whose operator[] creates the entry; the other way
        // round no order would ever be listed.
        if (!porPedido.contains(l.NumeroRegistro))
            pedidos << l.NumeroRegistro;
        porPedido[l.NumeroRegistro] << l;
    }
    TResultadoCierre r;
    for (qint64 pedido : pedidos) {
        QString error;
        // Covers the update, the recalculation and the commit, so an exception from any of them
        // counts as a failure of this order alone.
        try {
            // Lives only within the try block, so it is over before the error is recorded and the
            // next order starts.
            TTransaccion t(Db);
            // A false without a text still has to count as a failure, because everything below
            // decides by whether error is empty. Hence the general message.
            if (!ActualizarDesdeLista(Db->Conexion(), QStringLiteral("LPEDIDO"), kClavesCierre, kColumnasCierre,
                                      FilasCierre(pedido, porPedido.value(pedido)), &error) &&
                error.isEmpty())
                error = QStringLiteral("no se pudo cerrar las líneas");
            // Runs after the lines are written, so that the order's state can be worked out from
            // their new states, and is skipped when the update failed.
            if (error.isEmpty() && !RecalcularEstado(pedido, error) && error.isEmpty())
                error = QStringLiteral("no se pudo asignar el estado del pedido");
            // Any error so far marks the transaction as failed instead of confirming it. A commit
            // that fails is an error of the order as well.
            if (!error.isEmpty())
                t.Fallar();
            else if (!t.Confirmar())
                error = QStringLiteral("no se pudo confirmar la transacción");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Lines are counted only once their order is committed: if an order of 3 lines succeeds
        // and one of 2 fails, Cerradas is 3 and Fallos has one message.
        if (error.isEmpty())
            r.Cerradas += int(porPedido.value(pedido).size());
        else
            r.Fallos << QStringLiteral("Pedido %1: %2").arg(pedido).arg(error);
    }
    return r;
}

// ---- Orders ----

namespace
{
// The order columns of the statement, then the header's totals inputs in the order
// DocumentoTotalesVentaDe reads them, then the line's in the order of LineaTotalesVentaDe, and
// the line's state.
const char* const kColumnasPedido[] = {"NumeroRegistro", "Fecha", "CodigoCliente", "Nombre", "CodigoMoneda",
                                       "SuPedido", "TipoEmbalaje", "NumeroBultos", "PesoNeto", "PesoBruto",
                                       "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais"};
// Taken from the function itself, so the positions below follow when a totals input is added. The
// alias does not affect the count.
const int kColumnasCabeceraTotales = int(TContextoTotalesVenta::ColumnasCabecera({}).size());
const int kColumnasLineaTotales = int(TContextoTotalesVenta::ColumnasLinea().size());
constexpr int kNumeroPedido = 0;
// The position of CodigoMoneda in kColumnasPedido, to be changed by hand if columns are inserted
// before it.
constexpr int kMonedaPedido = 4;
constexpr int kColumnasPedidoN = int(std::size(kColumnasPedido));
// After the order columns: Estado, Abreviatura, Cambio, then the header's totals inputs.
constexpr int kEstadoPedido = kColumnasPedidoN;
constexpr int kAbreviatura = kColumnasPedidoN + 1;
constexpr int kCambio = kColumnasPedidoN + 2;
// With the 15 order columns, Estado is at 15, Abreviatura at 16, Cambio at 17, and the totals
// inputs start at 18.
constexpr int kCabeceraTotales = kColumnasPedidoN + 3;
// A line row: NumeroRegistro, the totals inputs, Estado.
constexpr int kLineaTotales = 1;
// The order number takes position 0 and the six inputs 1 to 6, so the state is at 7.
const int kEstadoLinea = kLineaTotales + kColumnasLineaTotales;

QVector<QVariant> Tramo(const QVector<QVariant>& Fila, int Desde, int Cuantos) { return Fila.mid(Desde, Cuantos); }
} // namespace

// Tries the document's currency, then the base currency of the general settings, and settles for 2
// when neither is known. The stored figure is held between 0 and TImporte::kDecimales, whatever
// the table says.
int TContextoTotalesVenta::Decimales(const QVariant& Moneda) const
{
    for (const QVariant& m : {Moneda, m_general.value(4)})
        if (!m.isNull() && m_decimalesMoneda.contains(m.toLongLong()))
            return std::clamp(m_decimalesMoneda.value(m.toLongLong()), 0, TImporte::kDecimales);
    return 2;
}

// Must succeed before any total is calculated; returns the error text, or an empty one on success.
// The members are filled only once the four reads have worked. Series are appended to m_series, so
// it is meant to run once per object.
QString TContextoTotalesVenta::Leer(TSqlConnection& c)
{
    const auto leer = [&c](const QString& Sql, TSqlResult& r) {
        r = c.Execute(Sql);
        return r.ok;
    };
    TSqlResult g, e, s, m;
    if (!leer(QStringLiteral("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta,"
                             " TipoCambioInvertido, CodigoMonedaBase FROM PARAGENE ORDER BY IdRegistro LIMIT 1"),
              g))
        return g.error;
    if (!leer(QStringLiteral("SELECT TieneImpuestoEcologico FROM PARAFACT ORDER BY IdRegistro LIMIT 1"), e))
        return e.error;
    if (!leer(QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion, ModalidadIVA FROM SERIE"), s))
        return s.error;
    if (!leer(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"), m))
        return m.error;
    // Without a settings row, five nulls keep positions 3 and 4 readable: the kind of exchange
    // rate and the base currency.
    m_general = g.rows.isEmpty() ? QVector<QVariant>(5) : g.rows[0];
    m_ecoTasa = e.rows.isEmpty() ? QVariant() : e.rows[0].value(0);
    for (const auto& f : s.rows) {
        // The digits and function of each series are what SeriesOfNumber later uses to find the
        // series of an order number.
        m_series << TSeriesRow{f.value(0).toLongLong(), f.value(1).toInt(), f.value(2).toString()};
        m_modalidadSerie.insert(f.value(0).toLongLong(), f.value(3));
    }
    for (const auto& f : m.rows)
        m_decimalesMoneda.insert(f.value(0).toLongLong(), f.value(1).toInt());
    return {};
}

// The order is the contract with DocumentoTotalesVentaDe, which reads these values by position.
// The empty name yields a constant 0 that holds its place; dropping it would shift every input
// after it.
QStringList TContextoTotalesVenta::ColumnasCabecera(const QString& Alias)
{
    QStringList c;
    for (const char* k : {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion", "", "ImporteEmbalaje",
                          "ImportePortes", "TipoPortes", "Seguros", "Fletes", "PorcentajeIVAPortes",
                          "PorcentajeRgoPortes"})
        // Orders and quotes withhold no income tax.
        c << (*k ? Alias + QLatin1Char('.') + QLatin1String(k) : QStringLiteral("0"));
    return c;
}

// Needs the aliases L for the line and A for the article in the statement that uses it.
QStringList TContextoTotalesVenta::ColumnasLinea()
{
    return {"L.Linea", "L.Importe", "L.PorcentajeIVA", "L.PorcentajeRgo", "L.Cantidad", "A.MasaNeta"};
}

// The order number decides the series, and the series its VAT mode. A number whose series is not
// in the table gives a null mode.
TTotalesVenta TContextoTotalesVenta::Totales(qint64 Numero, const QVariant& Moneda, const QVector<QVariant>& Cabecera,
                                             const QList<TLineaTotalesVenta>& Lineas) const
{
    const QVariant modalidad = m_modalidadSerie.value(SeriesOfNumber(m_series, Numero, {}));
    const TParametrosTotalesVenta p = ParametrosTotalesVentaDe(m_general, m_ecoTasa, modalidad, Decimales(Moneda), true);
    TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(Cabecera);
    // The header inputs carry no lines, so these must be set before the calculation.
    d.Lineas = Lineas;
    return CalcularTotalesVenta(d, p);
}

TTotalesVenta TContextoTotalesVenta::EnMonedaBase(const TTotalesVenta& Totales, double Cambio) const
{
    // Only "SI" counts as inverted, in upper or lower case and with blanks around it; a null or
    // any other text does not.
    const bool invertido =
        m_general.value(3).toString().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    return TotalesEnMonedaBase(Totales, Cambio, invertido, DecimalesBase());
}

// CompletarPedidos reads these columns by position and expects the rows in order number, so
// neither the select list nor the ORDER BY can change on its own.
QString SqlConsultaPedidos(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas;
    for (const char* c : kColumnasPedido)
        columnas << QStringLiteral("P.") + QLatin1String(c);
    columnas << QStringLiteral("P.Estado") << QStringLiteral("M.Abreviatura") << QStringLiteral("P.Cambio");
    // Last in the list, from kCabeceraTotales on.
    columnas << TContextoTotalesVenta::ColumnasCabecera(QStringLiteral("P"));
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM PEDIDO P ") +
           JoinGrupos + QStringLiteral(" LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda WHERE ") + Condicion +
           QStringLiteral(" ORDER BY P.NumeroRegistro");
}

// PEDIDO is joined so that conditions on the order can be applied to its lines. The article is an
// outer join, so a line without one still counts in the totals. The ORDER BY has to match that of
// SqlConsultaPedidos.
QString SqlLineasConsultaPedidos(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas{QStringLiteral("L.NumeroRegistro")};
    columnas << TContextoTotalesVenta::ColumnasLinea();
    columnas << QStringLiteral("L.Estado");
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro ") + JoinGrupos +
           QStringLiteral(" LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo WHERE ") + Condicion +
           QStringLiteral(" ORDER BY L.NumeroRegistro, L.Linea");
}

// Gives back the state without the suffix CompletarPedidos may add: "Pendiente (Previsto)" gives
// "Pendiente". It keeps the first word only.
QString EstadoBaseGlobal(const QString& EstadoGlobal) { return EstadoGlobal.section(QLatin1Char(' '), 0, 0); }

// Takes in Filas the rows of SqlConsultaPedidos and replaces them with the finished ones. On an
// error its text is returned, with Campos and Filas as they came.
QString CompletarPedidos(TSqlConnection& Conexion, const TLineasConsultaPedidos& Lineas, bool EnMonedaBase,
                         bool ServirPrevistoPorCantidad, const QString& AbreviaturaMonedaBase, QStringList& Campos,
                         TFilasPedidos& Filas)
{
    TContextoTotalesVenta ctx;
    const QString error = ctx.Leer(Conexion);
    if (!error.isEmpty())
        return error;
    const TSqlResult lineas = Conexion.Execute(SqlLineasConsultaPedidos(Lineas.JoinGrupos, Lineas.Condicion),
                                               Lineas.Valores);
    if (!lineas.ok)
        return lineas.error;
    const int decimalesBase = ctx.DecimalesBase();
    Campos.clear();
    for (const char* c : kColumnasPedido)
        Campos << QLatin1String(c);
    // In the same order as the six values added to each row below.
    Campos << QStringLiteral("BaseImponible") << QStringLiteral("TotalPedido") << QStringLiteral("AbreviaturaMoneda")
           << QStringLiteral("EstadoGlobal") << QStringLiteral("BaseImponibleBase") << QStringLiteral("TotalPedidoBase");
    TFilasPedidos pedidos;
    int i = 0; // the next line: both statements go in order number
    for (const QVector<QVariant>& h : Filas) {
        const qint64 numero = h.value(kNumeroPedido).toLongLong();
        QList<TLineaTotalesVenta> lineasPedido;
        bool conPrevistas = false;
        // The position carries over from one order to the next. With orders 10 and 12 and lines of
        // 10, 11 and 12, order 10 takes the first, order 12 passes over the line of 11 and takes
        // the last.
        for (; i < lineas.rows.size() && lineas.rows[i].value(kNumeroPedido).toLongLong() <= numero; ++i) {
            const QVector<QVariant>& l = lineas.rows[i];
            // A line of an order that is not among the headers; it is skipped so that the merge
            // does not stall on it.
            if (l.value(kNumeroPedido).toLongLong() < numero)
                continue;
            lineasPedido << LineaTotalesVentaDe(Tramo(l, kLineaTotales, kColumnasLineaTotales));
            conPrevistas = conPrevistas || TextoValor(l.value(kEstadoLinea)) == kEstadoPrevisto;
        }
        // An order without lines still goes through the calculation, with its header inputs alone.
        const TTotalesVenta propio = ctx.Totales(numero, h.value(kMonedaPedido),
                                                 Tramo(h, kCabeceraTotales, kColumnasCabeceraTotales), lineasPedido);
        // Calculated even when the order's own currency is shown, because the last two columns
        // always carry the base currency.
        const TTotalesVenta base = ctx.EnMonedaBase(propio, h.value(kCambio).toDouble());
        const TTotalesVenta& mostrado = EnMonedaBase ? base : propio;
        QString estado = TextoValor(h.value(kEstadoPedido));
        // Marks an order that is not itself forecast but has some forecast line: "Pendiente"
        // becomes "Pendiente (Previsto)".
        if (ServirPrevistoPorCantidad && estado != kEstadoPrevisto && conPrevistas)
            estado += QStringLiteral(" (Previsto)");
        // Keeps the 15 order columns and leaves out the totals inputs, which served only the
        // calculation.
        QVector<QVariant> fila = h.mid(0, kColumnasPedidoN);
        fila << Redondear(decimalesBase, mostrado.BaseImponible().ADouble())
             << Redondear(decimalesBase, mostrado.Total.ADouble())
             << (EnMonedaBase ? AbreviaturaMonedaBase : TextoValor(h.value(kAbreviatura))) << estado
             << base.BaseImponible().ADouble() << base.Total.ADouble();
        pedidos << fila;
    }
    // Replaced only at the end, since the loop is still reading the original rows.
    Filas = pedidos;
    return {};
}

/*
 * Builds the SQL that lists quotes and quote lines, completes the listed quotes with their totals,
 * and changes the state of chosen lines. The column tables at the top fix both the order of the
 * SELECT lists and the positions or names by which the rows are read back, so the two sides must
 * change together. For the quote list, the caller runs SqlConsultaOfertas and hands its rows to
 * CompletarOfertas, which reads the lines with a second statement and merges both results by quote
 * number. State changes stand apart: each quote gets its own transaction, so one that fails does
 * not stop the others.
 */
#include "sales/quotes/ConsultaOfertas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/quotes/TMDOfertas.h"

#include <QHash>

#include <algorithm>
#include <exception>

namespace
{
// The columns of the quote-line statement and the names its rows take.
struct TColumnaConsultaLineaOferta
{
    const char* expresion;
    const char* nombre;
};
// One table feeds both the SELECT list and CamposLineasOferta, so names and values stay in the
// same order. A line nobody ordered finds no PA row, and both CantidadAceptada and ImporteAceptado
// come back null rather than 0.
const TColumnaConsultaLineaOferta kColumnasConsultaLineaOferta[] = {
    {"L.NumeroOferta", "NumeroOferta"},
    {"L.Linea", "Linea"},
    {"O.FechaOferta", "FechaOferta"},
    {"O.CodigoCliente", "CodigoCliente"},
    {"O.FechaSolicitud", "FechaSolicitud"},
    {"L.CodigoArticulo", "CodigoArticulo"},
    {"L.Descripcion", "Descripcion"},
    {"L.DescripcionAmpliada", "DescripcionAmpliada"},
    {"L.Cantidad", "Cantidad"},
    {"L.PrecioCosto", "PrecioCosto"},
    {"L.CodigoProveedor", "CodigoProveedor"},
    {"L.PorcentajeBeneficio", "PorcentajeBeneficio"},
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
    {"L.CodigoMotivoDenegacion", "MotivoDenegacion"},
    {"MD.Descripcion", "DescripcionDen"},
    {"O.NumeroOfertaOrigen", "NumeroOfertaOrigen"},
    // What was ordered of the line, summed once for all the rows.
    {"PA.Cantidad", "CantidadAceptada"},
    {"PA.Cantidad * L.Precio", "ImporteAceptado"},
    {"O.Nombre", "Nombre"},
};

// The quote columns of the header statement; after them Abreviatura, Cambio and the header's
// totals inputs.
const char* const kColumnasOferta[] = {"NumeroOferta", "FechaOferta",  "FechaSolicitud", "CodigoCliente",
                                       "Nombre",       "SuReferencia", "CodigoMoneda",   "EstadoGlobal",
                                       "TipoEmbalaje", "PesoNeto",     "NumeroBultos",   "PesoBruto",
                                       "NumeroOfertaOrigen"};
// With 13 quote columns, Revisiones is at 13, Abreviatura at 14, Cambio at 15 and the totals
// inputs start at 16. A column added at the end of kColumnasOferta moves these along by itself.
constexpr int kColumnasOfertaN = int(std::size(kColumnasOferta));
constexpr int kNumeroOferta = 0;
// Position of CodigoMoneda in kColumnasOferta; unlike the offsets below, it must be corrected by
// hand if a column is inserted before it.
constexpr int kMonedaOferta = 6;
// Revisiones, Abreviatura and Cambio follow the quote columns; then the totals inputs.
constexpr int kRevisionesOferta = kColumnasOfertaN;
constexpr int kAbreviaturaOferta = kColumnasOfertaN + 1;
constexpr int kCambioOferta = kColumnasOfertaN + 2;
constexpr int kCabeceraTotalesOferta = kColumnasOfertaN + 3;
// A line row: NumeroOferta, then the totals inputs.
constexpr int kLineaTotalesOferta = 1;

// Bound at most this many line numbers in one statement (the engines limit parameters).
constexpr int kLineasPorSentencia = 500;
} // namespace

// Condicion and Orden follow WHERE and ORDER BY directly, so neither may be empty; JoinGrupos may
// be. They can use the aliases O, L, MD and PA, and JoinGrupos must not define those again. PA is
// grouped by quote and line before it is joined, so a line ordered in several orders still gives
// one row with the summed quantity.
QString SqlConsultaLineasOferta(const QString& JoinGrupos, const QString& Condicion, const QString& Orden)
{
    QStringList columnas;
    for (const TColumnaConsultaLineaOferta& k : kColumnasConsultaLineaOferta)
        columnas << QLatin1String(k.expresion) + QStringLiteral(" AS ") + QLatin1String(k.nombre);
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM OFERTA O JOIN LOFERTA L ON O.NumeroOferta = L.NumeroOferta"
                          " LEFT JOIN MOTDENOF MD ON L.CodigoMotivoDenegacion = MD.Codigo ") +
           JoinGrupos +
           QStringLiteral(" LEFT JOIN (SELECT NumeroOferta, LineaOferta, SUM(Cantidad) AS Cantidad FROM LPEDIDO"
                          " WHERE NumeroOferta <> 0 GROUP BY NumeroOferta, LineaOferta) PA"
                          " ON PA.NumeroOferta = L.NumeroOferta AND PA.LineaOferta = L.Linea WHERE ") +
           Condicion + QStringLiteral(" ORDER BY ") + Orden;
}

QStringList CamposLineasOferta()
{
    QStringList c;
    for (const TColumnaConsultaLineaOferta& k : kColumnasConsultaLineaOferta)
        c << QLatin1String(k.nombre);
    return c;
}

// An empty answer means no filtering by reason: either the denied state is not among Estados or no
// reason was picked.
QList<int> CodigosMotivoDenegacion(const QStringList& Estados, const QList<int>& Seleccionados)
{
    if (!Estados.contains(kOfertaDenegada) || Seleccionados.isEmpty())
        return {};
    QList<int> codigos = Seleccionados;
    // Code 0 stands for lines without a reason. When other states are asked for too, it is added
    // so that their lines are not filtered out: reasons 3 and 5 with the denied state alone stay
    // 3, 5, but with a second state they become 3, 5, 0.
    if (Estados != QStringList{kOfertaDenegada} && !codigos.contains(0))
        codigos << 0;
    return codigos;
}

// Appends one value per placeholder to Valores, so the caller must place this text in the
// statement where those values fall in order. Codes 3, 5, 0 give IN (?,?,?) and three values. With
// no reasons to filter by, the text is empty and Valores is left alone, so the caller must not
// join it with AND unchecked.
QString CondicionMotivosDenegacion(const QStringList& Estados, const QList<int>& Seleccionados,
                                   QVariantList& Valores)
{
    const QList<int> codigos = CodigosMotivoDenegacion(Estados, Seleccionados);
    if (codigos.isEmpty())
        return {};
    QStringList marcas;
    for (int c : codigos) {
        marcas << QStringLiteral("?");
        Valores << c;
    }
    // COALESCE makes a null reason count as 0; a plain IN would never match null.
    return QStringLiteral("(COALESCE(L.CodigoMotivoDenegacion, 0) IN (") + marcas.join(QLatin1Char(',')) +
           QStringLiteral("))");
}

TResultadoCambioEstado CambiarEstadoLineasOferta(
    TXOQDatabase* Db, const QVector<TLineaOferta>& Lineas, const QString& Estado,
    const std::function<bool(int NumeroOferta, QString& Error)>& RecalcularEstado)
{
    // The quotes in the order their first line came, each with its lines.
    QVector<int> ofertas;
    QHash<int, QVector<int>> porOferta;
    for (const TLineaOferta& l : Lineas) {
        // Has to be tested before porOferta[...] below, which creates the entry.
        if (!porOferta.contains(l.first))
            ofertas << l.first;
        QVector<int>& lineas = porOferta[l.first];
        if (!lineas.contains(l.second))
            lineas << l.second;
    }
    TResultadoCambioEstado r;
    for (int oferta : ofertas) {
        const QVector<int> lineas = porOferta.value(oferta);
        QString error;
        try {
            TTransaccion t(Db);
            // 1200 lines go in three updates of 500, 500 and 200, all in the quote's one
            // transaction; the first error ends the loop.
            for (int desde = 0; desde < lineas.size() && error.isEmpty(); desde += kLineasPorSentencia) {
                QVariantList valores{Estado, oferta};
                QStringList marcas;
                for (int linea : lineas.mid(desde, kLineasPorSentencia)) {
                    marcas << QStringLiteral("?");
                    valores << linea;
                }
                const TSqlResult u = Db->Conexion().Execute(
                    QStringLiteral("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Linea IN (") +
                        marcas.join(QLatin1Char(',')) + QStringLiteral(")"),
                    valores);
                if (!u.ok)
                    error = u.error;
            }
            // Runs after the updates and inside the same transaction, so it works on the new
            // states and a failure here also fails them. Its own error text is kept, and the
            // general one is used only when it answers false without giving a reason.
            if (error.isEmpty() && !RecalcularEstado(oferta, error) && error.isEmpty())
                error = QStringLiteral("no se pudo asignar el estado de la oferta");
            if (!error.isEmpty())
                t.Fallar();
            else if (!t.Confirmar())
                error = QStringLiteral("no se pudo confirmar la transacción");
        } catch (const std::exception& e) {
            // Catching inside the loop lets an exception count as this quote's failure while the
            // remaining quotes are still tried.
            error = QString::fromUtf8(e.what());
        }
        if (error.isEmpty())
            r.Cambiadas += int(lineas.size());
        else
            r.Fallos << QStringLiteral("Oferta %1: %2").arg(oferta).arg(error);
    }
    return r;
}

// The select list must keep the order the k...Oferta positions expect: quote columns, Revisiones,
// Abreviatura, Cambio, totals inputs. Condicion may not be empty. The ordering by quote number is
// required by the merge in CompletarOfertas.
QString SqlConsultaOfertas(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas;
    for (const char* c : kColumnasOferta)
        columnas << QStringLiteral("O.") + QLatin1String(c);
    columnas << QStringLiteral("COALESCE(R.Revisiones, 0)") << QStringLiteral("MO.Abreviatura")
             << QStringLiteral("O.Cambio") << TContextoTotalesVenta::ColumnasCabecera(QStringLiteral("O"));
    // The revisions of every quote counted once, grouped by their origin.
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM OFERTA O ") +
           JoinGrupos +
           QStringLiteral(" LEFT JOIN MONEDA MO ON MO.Codigo = O.CodigoMoneda"
                          " LEFT JOIN (SELECT NumeroOfertaOrigen, COUNT(*) AS Revisiones FROM OFERTA"
                          " WHERE NumeroOfertaOrigen <> 0 GROUP BY NumeroOfertaOrigen) R"
                          " ON R.NumeroOfertaOrigen = O.NumeroOferta WHERE ") +
           Condicion + QStringLiteral(" ORDER BY O.NumeroOferta");
}

// JoinGrupos and Condicion should select the same quotes as the header statement, since a quote
// whose lines are left out gets totals without them. The left join keeps lines whose article code
// is not in ARTICULO.
QString SqlLineasConsultaOfertas(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas{QStringLiteral("L.NumeroOferta")};
    columnas << TContextoTotalesVenta::ColumnasLinea();
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM LOFERTA L JOIN OFERTA O ON O.NumeroOferta = L.NumeroOferta ") + JoinGrupos +
           QStringLiteral(" LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo WHERE ") + Condicion +
           QStringLiteral(" ORDER BY L.NumeroOferta, L.Linea");
}

// Filas comes in as rows of SqlConsultaOfertas and leaves with 19 values each, named by Campos.
// Both are touched only after the two reads succeed, so on an error text they are as the caller
// left them. An empty text means success.
QString CompletarOfertas(TSqlConnection& Conexion, const TLineasConsultaOfertas& Lineas, bool EnMonedaBase,
                         const QString& AbreviaturaMonedaBase, QStringList& Campos, TFilasOfertas& Filas)
{
    TContextoTotalesVenta ctx;
    const QString error = ctx.Leer(Conexion);
    if (!error.isEmpty())
        return error;
    const TSqlResult lineas =
        Conexion.Execute(SqlLineasConsultaOfertas(Lineas.JoinGrupos, Lineas.Condicion), Lineas.Valores);
    if (!lineas.ok)
        return lineas.error;
    const int columnasCabecera = int(TContextoTotalesVenta::ColumnasCabecera({}).size());
    const int columnasLinea = int(TContextoTotalesVenta::ColumnasLinea().size());
    const int decimalesBase = ctx.DecimalesBase();
    Campos.clear();
    for (const char* c : kColumnasOferta)
        Campos << QLatin1String(c);
    Campos << QStringLiteral("Revisiones") << QStringLiteral("AbreviaturaMoneda") << QStringLiteral("BaseImponible")
           << QStringLiteral("TotalOferta") << QStringLiteral("BaseImponibleBase") << QStringLiteral("TotalOfertaBase");
    TFilasOfertas ofertas;
    ofertas.reserve(Filas.size());
    int i = 0; // the next line: both statements go in quote number
    for (const QVector<QVariant>& h : Filas) {
        const qint64 numero = h.value(kNumeroOferta).toLongLong();
        QList<TLineaTotalesVenta> lineasOferta;
        // A single pass over the lines, which works because both lists ascend and each quote comes
        // once. For headers 10 and 12 and lines of 10, 10, 11, 12, header 10 takes two lines;
        // header 12 skips the one of 11 and takes its own. A quote without lines gets an empty
        // list.
        for (; i < lineas.rows.size() && lineas.rows[i].value(0).toLongLong() <= numero; ++i)
            if (lineas.rows[i].value(0).toLongLong() == numero)
                lineasOferta << LineaTotalesVentaDe(lineas.rows[i].mid(kLineaTotalesOferta, columnasLinea));
        const TTotalesVenta propio = ctx.Totales(numero, h.value(kMonedaOferta),
                                                 h.mid(kCabeceraTotalesOferta, columnasCabecera), lineasOferta);
        // Computed even when the quote's own currency is shown, because the last two columns
        // always carry base-currency amounts.
        const TTotalesVenta base = ctx.EnMonedaBase(propio, h.value(kCambioOferta).toDouble());
        const TTotalesVenta& mostrado = EnMonedaBase ? base : propio;
        QVector<QVariant> fila = h.mid(0, kColumnasOfertaN);
        // Appended in the order of the six names added to Campos above. EnMonedaBase switches only
        // the abbreviation and the two shown amounts; the closing base amounts are passed on
        // without rounding here.
        fila << h.value(kRevisionesOferta).toInt()
             << (EnMonedaBase ? AbreviaturaMonedaBase : TextoValor(h.value(kAbreviaturaOferta)))
             << Redondear(decimalesBase, mostrado.BaseImponible().ADouble())
             << Redondear(decimalesBase, mostrado.Total.ADouble()) << base.BaseImponible().ADouble()
             << base.Total.ADouble();
        ofertas << fila;
    }
    Filas = ofertas;
    return {};
}

// Marks a quote that is a revision or has revisions: origin 0 with 2 revisions gives "*", 0 with 0
// gives nothing. Null values count as 0. With HistorialRevisiones set, no quote is marked.
QString MarcaRevisiones(const QVariant& NumeroOfertaOrigen, const QVariant& Revisiones, bool HistorialRevisiones)
{
    if (HistorialRevisiones)
        return {};
    return NumeroOfertaOrigen.toLongLong() != 0 || Revisiones.toLongLong() != 0 ? QStringLiteral("*") : QString();
}

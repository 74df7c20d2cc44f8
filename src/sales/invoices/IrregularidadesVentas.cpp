/*
 * Runs a chosen set of consistency checks over quotes, orders, delivery notes, invoices and stock
 * movements, and builds an HTML report with one section per check. Ejecutar drives each check
 * through Buscar, which fetches the offending rows, Elemento, which words them, and, when asked,
 * Corregir, which sends them to a repair method. The check number ties the stages together: it
 * selects the texts, the SQL and the meaning of each row's columns. Repairs that touch movements
 * gather the earliest date per article and end in Regenerar, which recalculates the stock ledger
 * from there.
 */
#include "sales/invoices/IrregularidadesVentas.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QMap>

namespace
{
// The report texts of one check. They are UTF-8 literals that go through L() and enter the HTML as
// they are.
struct TComprobacion {
    const char* progreso;
    const char* encontrado;
    const char* ninguno;
    const char* titulo;
    const char* corregido; // empty: the check only reports
};

// Indexed by the check number, so the entries must follow the order of the check constants; a new
// check needs its entry here, its query in Buscar and, if its rows are not plain numbers, its
// wording in Elemento.
const TComprobacion kComprobaciones[NumeroComprobaciones] = {
    {"Buscando Ofertas Sin Cabecera...", "Las siguientes ofertas no tienen cabecera: ",
     "No hay ofertas sin cabecera.", "Informe de Ofertas Sin Cabecera",
     "Todas las ofertas sin cabecera han sido corregidas."},
    {"Buscando Ofertas Sin Líneas...", "Las siguientes ofertas no tienen líneas: ", "No hay ofertas sin líneas.",
     "Informe de Ofertas Sin Líneas", "Todas las ofertas sin líneas han sido corregidas (eliminadas)."},
    {"Buscando Pedidos Sin Cabecera...", "Los siguientes pedidos no tienen cabecera: ",
     "No hay pedidos sin cabecera.", "Informe de Pedidos Sin Cabecera",
     "Todos los pedidos sin cabecera han sido corregidos."},
    {"Buscando Pedidos Sin Líneas...", "Los siguientes pedidos no tienen líneas: ", "No hay pedidos sin líneas.",
     "Informe de Pedidos Sin Líneas", "Todos los pedidos sin líneas han sido corregidos (eliminados)."},
    {"Buscando Albaranes Sin Cabecera...", "Los siguientes albaranes no tienen cabecera: ",
     "No hay albaranes sin cabecera.", "Informe de Albaranes Sin Cabecera",
     "Todos los albaranes sin cabecera han sido corregidos."},
    {"Buscando Albaranes Sin Líneas...", "Los siguientes albaranes no tienen líneas: ",
     "No hay albaranes sin líneas.", "Informe de Albaranes Sin Líneas",
     "Todos los albaranes sin líneas han sido corregidos (eliminados)."},
    {"Buscando Movimientos Inconexos...", "Los siguientes movimientos están asociados a documentos inexistentes: ",
     "No hay movimientos inconexos.", "Informe de Movimientos Inconexos", ""},
    {"Buscando Facturas Sin Albaranes Asociados...", "Las siguientes facturas no tienen albaranes asociados: ",
     "No hay facturas sin albaranes asociados.", "Informe de Facturas Sin Albaranes Asociados", ""},
    {"Buscando Líneas de Albarán Sin Movimiento...",
     "Las siguientes líneas de albarán no tienen movimiento asociado (o es incorrecto): ",
     "No hay líneas de albarán sin movimiento.", "Informe de Líneas de Albarán Sin Movimiento",
     "Todas las líneas de albarán sin movimiento han sido corregidas."},
    {"Buscando Movimientos Duplicados de Lineas de Albarán...",
     "Las siguientes líneas de albarán tienen movimientos duplicados: ",
     "No hay movimientos duplicados de líneas de albarán.", "Informe de Movimientos Duplicados de Lineas de Albarán",
     "Todos los movimientos duplicados de líneas de albarán han sido corregidos."},
};

// The documents with header and lines: header table, its number, its date, line table, the
// line's date column(s) for the header, the reason prefix, and the data module that recomputes
// the state.
struct TDocumento {
    const char* cabecera;
    // The same column name is used in the header table and in the line table, where it links the
    // two.
    const char* numero;
    const char* fecha;
    const char* lineas;
    const char* prefijo;
    // Empty for delivery notes, which skips the recalculation of the state.
    const char* modulo;
    // Called by name through Qt's meta-object system with one int argument, so a renamed method is
    // not noticed when compiling.
    const char* estado;
};
const TDocumento kOfertas{"OFERTA", "NumeroOferta", "FechaOferta", "LOFERTA", "Oferta N. ", "TMDOfertas",
                          "AsignaEstadoOferta"};
const TDocumento kPedidos{"PEDIDO", "NumeroRegistro", "Fecha", "LPEDIDO", "Pedido N. ", "TMDPedidos",
                          "AsignaEstadoPedido"};
const TDocumento kAlbaranes{"ALBARAN", "NumeroAlbaran", "Fecha", "LALBARAN", "Albarán N. ", "", ""};

// Valid for the six checks on missing headers or missing lines.
const TDocumento& Documento(int Comprobacion)
{
    // Relies on the constants running quotes, orders, delivery notes: a check up to
    // OfertasSinLineas is a quote, one after it up to PedidosSinLineas an order, and the rest fall
    // to delivery notes.
    return Comprobacion <= OfertasSinLineas ? kOfertas : Comprobacion <= PedidosSinLineas ? kPedidos : kAlbaranes;
}

QString L(const char* Texto) { return QString::fromUtf8(Texto); }
// Database values and error texts pass through here before they join the report, since a "<" in
// them would be read as markup.
QString Escapar(const QString& Texto) { return Texto.toHtmlEscaped(); }

// The repair of one item: its own transaction; the reason of a failure (empty: done).
QString EnSuTransaccion(TXOQDatabase* Db, const std::function<QString()>& Trabajo)
{
    QString motivo;
    try {
        // The work reports failure by returning a reason, and the transaction is told of success
        // only when that reason is empty.
        EnTransaccion(Db, [&] {
            motivo = Trabajo();
            return motivo.isEmpty();
        });
    } catch (const std::exception& e) {
        // An exception becomes a reason like any other, so the caller's loop can go on with the
        // next item.
        motivo = QString::fromUtf8(e.what());
    }
    return motivo;
}
} // namespace

// Database is used without a test and must not be null. The other two may be: the movement repairs
// then answer that the stock module is not available, or skip the regeneration.
TBusquedaIrregularidades::TBusquedaIrregularidades(TXOQDatabase* Database, TMDFacturacion* Facturacion,
                                                   TMDAlmacen* Almacen)
    : m_db(Database), m_facturacion(Facturacion), m_almacen(Almacen)
{
}

TSqlConnection& TBusquedaIrregularidades::Conexion() const { return m_db->Conexion(); }

// Texto is inserted as it comes, so callers escape it first where needed. Red wins if both colours
// are named, and without a known colour the text returns unchanged.
QString TBusquedaIrregularidades::TextoColor(const QString& Opciones, const QString& Texto)
{
    if (Opciones.contains(QLatin1String("Color=Rojo")))
        return QStringLiteral("<font color=\"red\">") + Texto + QStringLiteral("</font>");
    if (Opciones.contains(QLatin1String("Color=Azul")))
        return QStringLiteral("<font color=\"blue\">") + Texto + QStringLiteral("</font>");
    return Texto;
}

// The callback is optional; an empty text tells it that the current check has ended.
void TBusquedaIrregularidades::MostrarProgreso(const QString& Texto)
{
    if (Progreso)
        Progreso(Texto);
}

// Returns the report as a list of HTML fragments. A check that fails writes its reason in its own
// section and the following ones still run.
QStringList TBusquedaIrregularidades::Ejecutar(const TOpcionesIrregularidades& Opciones)
{
    // Midnight at the start of the chosen day, so that documents of that same day pass the >=
    // comparison.
    m_desde = QDateTime(Opciones.Desde, QTime(0, 0));
    QStringList informe{QStringLiteral(
        "<center><b><font color=\"blue\">INFORME DE BUSQUEDA DE IRREGULARIDADES</font></b></center>")};
    for (int c = 0; c < NumeroComprobaciones; ++c) {
        if (!Opciones.Buscar[c])
            continue;
        const TComprobacion& k = kComprobaciones[c];
        MostrarProgreso(L(k.progreso));
        TFilas filas;
        QString error, seccion;
        // Three outcomes: the search failed, it found nothing, or it found rows to list and
        // perhaps repair.
        if (!Buscar(c, filas, error)) {
            seccion = TextoColor(QStringLiteral("Color=Rojo"),
                                 QStringLiteral("No ha sido posible realizar la búsqueda. Motivo: ") + Escapar(error));
        } else if (filas.isEmpty()) {
            seccion = L(k.ninguno);
        } else {
            QStringList elementos;
            for (const QVector<QVariant>& f : filas)
                elementos << Escapar(Elemento(c, f));
            seccion = TextoColor(QStringLiteral("Color=Rojo"), L(k.encontrado) + elementos.join(QStringLiteral(", ")));
            // A check without a corrected text is never repaired, even when Corregir is set; that
            // holds for loose movements and for invoices without delivery notes.
            if (Opciones.Corregir && *k.corregido) {
                // The reason comes back as HTML, already escaped and with its line breaks, so it
                // is not escaped again. An empty one means that every row was repaired.
                const QString motivo = Corregir(c, filas);
                seccion += QStringLiteral("<br><br>") +
                           TextoColor(QStringLiteral("Color=Rojo"),
                                      motivo.isEmpty()
                                          ? L(k.corregido)
                                          : QStringLiteral("No ha sido posible corregir la irregularidad. Motivo: ") +
                                                motivo);
            }
        }
        informe << QStringLiteral("<hr>") << QStringLiteral("<b>") + L(k.titulo) + QStringLiteral(":</b>") << QString()
                << seccion << QStringLiteral("<br>");
        MostrarProgreso({});
    }
    return informe;
}

// Filas is filled only on success. Its columns are read by position in Elemento and in the
// repairs, so a change to a SELECT list must be carried to both.
bool TBusquedaIrregularidades::Buscar(int c, TFilas& Filas, QString& Error)
{
    QString sql;
    // The one parameter most queries take; a query without a date has to clear it, as the values
    // must match the placeholders.
    QVariantList valores{m_desde};
    switch (c) {
    case OfertasSinCabecera:
        // The date comes from the line, as there is no header to ask. The customer goes first in
        // the row and the document number second, which RecrearCabeceras counts on.
        sql = "SELECT DISTINCT L.CodigoCliente, L.NumeroOferta FROM LOFERTA L WHERE NOT EXISTS (SELECT 1 FROM OFERTA O "
              "WHERE O.NumeroOferta = L.NumeroOferta) AND L.FechaOferta >= ? ORDER BY L.CodigoCliente, L.NumeroOferta";
        break;
    case PedidosSinCabecera:
        sql = "SELECT DISTINCT L.CodigoCliente, L.NumeroRegistro FROM LPEDIDO L WHERE NOT EXISTS (SELECT 1 FROM "
              "PEDIDO P WHERE P.NumeroRegistro = L.NumeroRegistro) AND L.Fecha >= ? "
              "ORDER BY L.CodigoCliente, L.NumeroRegistro";
        break;
    case AlbaranesSinCabecera:
        // Lines without header are found whatever their date.
        valores.clear();
        sql = "SELECT DISTINCT L.CodigoCliente, L.NumeroAlbaran FROM LALBARAN L WHERE NOT EXISTS (SELECT 1 FROM "
              "ALBARAN A WHERE A.NumeroAlbaran = L.NumeroAlbaran) ORDER BY L.CodigoCliente, L.NumeroAlbaran";
        break;
    case OfertasSinLineas:
    case PedidosSinLineas:
    case AlbaranesSinLineas: {
        // One query serves the three documents. For orders it selects NumeroRegistro from PEDIDO
        // where no LPEDIDO row has that number and the header's Fecha is on or after the start
        // date.
        const TDocumento& d = Documento(c);
        const QString n = L(d.numero);
        sql = "SELECT DISTINCT C." + n + " FROM " + L(d.cabecera) + " C WHERE NOT EXISTS (SELECT 1 FROM " +
              L(d.lineas) + " L WHERE L." + n + " = C." + n + ") AND C." + L(d.fecha) + " >= ? ORDER BY C." + n;
        break;
    }
    case MovimientosInconexos:
        sql = "SELECT M.Numero, M.TipoMovimiento, M.NumeroDocumento, M.LineaDocumento FROM MOVIMTO M "
              "WHERE M.TipoMovimiento IN ('SV', 'EDV', 'ST', 'ET') AND M.Fecha >= ? AND M.NumeroDocumento <> 0 "
              "AND M.LineaDocumento <> 0 AND NOT EXISTS (SELECT 1 FROM LALBARAN L WHERE L.NumeroAlbaran = "
              "M.NumeroDocumento AND L.Linea = M.LineaDocumento) ORDER BY M.Numero";
        break;
    case FacturasSinAlbaranes:
        // Works invoices have no delivery-note lines: their lines are the works lines.
        sql = "SELECT F.NumeroFactura FROM FACTURA F WHERE F.Fecha >= ? AND NOT EXISTS (SELECT 1 FROM LALBARAN L "
              "WHERE L.NumeroFactura = F.NumeroFactura)";
        // The table is not taken for granted: naming it where it does not exist would make the
        // whole statement fail, so the condition is added only after asking the catalogue.
        if (Conexion().Catalogue().TableExists(QStringLiteral("FACTROB")))
            sql += " AND NOT EXISTS (SELECT 1 FROM FACTROB R WHERE R.NumeroFacturaReal = F.NumeroFactura)";
        sql += " ORDER BY F.NumeroFactura";
        break;
    case LineasAlbaranSinMovimiento:
        // The inner join leaves lines without a header to their own check. Lines without an
        // article are skipped, and a null NumeroMovimiento equals no movement, so such a line is
        // reported.
        sql = "SELECT L.NumeroAlbaran, L.Linea FROM LALBARAN L INNER JOIN ALBARAN A ON A.NumeroAlbaran = "
              "L.NumeroAlbaran WHERE A.Fecha >= ? AND L.CodigoArticulo <> '' AND L.CodigoArticulo IS NOT NULL "
              "AND NOT EXISTS (SELECT 1 FROM MOVIMTO M WHERE M.Numero = L.NumeroMovimiento) "
              "ORDER BY L.NumeroAlbaran, L.Linea";
        break;
    case MovimientosDuplicados:
        // Movements are counted per type: one SV and one ST on a line are not duplicates, two SV
        // are. The row returned is the line with the movement it points to, once however many
        // copies exist.
        sql = "SELECT L.NumeroAlbaran, L.Linea, L.NumeroMovimiento FROM LALBARAN L INNER JOIN ALBARAN A ON "
              "A.NumeroAlbaran = L.NumeroAlbaran WHERE A.Fecha >= ? AND EXISTS (SELECT M.TipoMovimiento FROM "
              "MOVIMTO M WHERE M.NumeroDocumento = L.NumeroAlbaran AND M.LineaDocumento = L.Linea AND "
              "M.TipoMovimiento IN ('SV', 'ST') GROUP BY M.TipoMovimiento HAVING COUNT(*) > 1) "
              "ORDER BY L.NumeroAlbaran, L.Linea";
        break;
    default:
        // An unknown check fails with an empty reason.
        return false;
    }
    const TSqlResult r = Conexion().Execute(sql, valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Filas = r.rows;
    return true;
}

// Turns a row of Buscar into the plain text listed in the report; the caller escapes it.
QString TBusquedaIrregularidades::Elemento(int c, const QVector<QVariant>& f) const
{
    const auto t = [&f](int i) { return f.value(i).toString().trimmed(); };
    switch (c) {
    case OfertasSinCabecera:
    case PedidosSinCabecera:
    case AlbaranesSinCabecera:
        // Column 0 is the customer, so the document number is column 1.
        return t(1);
    case MovimientosInconexos:
        // A row 1500, SV, 320, 4 reads "1500 (ALB-SV:320/4)".
        return t(0) + QStringLiteral(" (ALB-") + t(1) + QLatin1Char(':') + t(2) + QLatin1Char('/') + t(3) +
               QLatin1Char(')');
    case LineasAlbaranSinMovimiento:
        return t(0) + QLatin1Char('|') + t(1);
    case MovimientosDuplicados:
        return t(0) + QLatin1Char('/') + t(1);
    default:
        return t(0);
    }
}

// Returns the reasons of the items that could not be repaired, as HTML, or an empty text when all
// went well.
QString TBusquedaIrregularidades::Corregir(int c, const TFilas& Filas)
{
    switch (c) {
    case OfertasSinCabecera:
    case PedidosSinCabecera:
    case AlbaranesSinCabecera:
        return RecrearCabeceras(c, Filas);
    case OfertasSinLineas:
    case PedidosSinLineas:
    case AlbaranesSinLineas:
        return EliminarCabeceras(c, Filas);
    case LineasAlbaranSinMovimiento:
        return InsertarMovimientos(Filas);
    case MovimientosDuplicados:
        return EliminarDuplicados(Filas);
    default:
        return {};
    }
}

// Each header again from its lines' first dates and, when the customer still exists, the
// columns it shares with the customer; orders and quotes then get their state recomputed.
QString TBusquedaIrregularidades::RecrearCabeceras(int c, const TFilas& Filas)
{
    const TDocumento& d = Documento(c);
    const QString tabla = L(d.cabecera), numero = L(d.numero);
    // The columns the header gets from its own document. Their order is the order of the values
    // bound later, with number and customer first and the dates from index 2 on.
    QStringList propias{numero, QStringLiteral("CodigoCliente")};
    if (c == OfertasSinCabecera)
        propias << QStringLiteral("FechaOferta") << QStringLiteral("FechaSolicitud");
    else if (c == PedidosSinCabecera)
        propias << QStringLiteral("Fecha");
    else
        propias << QStringLiteral("Fecha") << QStringLiteral("Hora");
    // The own columns are handed over too, because the INSERT lists both sets and must not name a
    // column twice. Without the data module the list is empty and the header is created from its
    // own columns alone.
    const QString comunes = ModuloDatos ? ModuloDatos->GetCommonFields(tabla, QStringLiteral("CLIENTE"),
                                                                        propias.join(QLatin1Char(',')))
                                        : QString();
    QString motivo;
    for (const QVector<QVariant>& f : Filas) {
        const QVariant cliente = f.value(0), documento = f.value(1);
        // Each header has its own transaction, so one that fails does not undo those already
        // recreated.
        const QString error = EnSuTransaccion(m_db, [&]() -> QString {
            QVariantList valores{documento, cliente};
            if (c == AlbaranesSinCabecera) {
                // The program's today (not the system's date): a fixed date holds for the header too.
                const QTime t = QTime::currentTime();
                // Rebuilt without milliseconds: 10:15:42.387 becomes 10:15:42.
                const QTime hora(t.hour(), t.minute(), t.second());
                // Fecha carries today's date with the time, Hora the same time on the program's
                // empty date.
                valores << QDateTime(Reloj::Hoy(), hora) << QDateTime(FechaVacia().date(), hora);
            } else {
                // The line table has date columns of the same names. An order whose lines are
                // dated the 3rd and the 7th gets the 3rd; MIN ignores nulls and gives null if
                // there is nothing else.
                for (int i = 2; i < propias.size(); ++i) {
                    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT MIN(") + propias[i] +
                                                                QStringLiteral(") FROM ") + L(d.lineas) +
                                                                QStringLiteral(" WHERE ") + numero + QStringLiteral(" = ?"),
                                                            {documento});
                    if (!r.ok)
                        return r.error;
                    valores << (r.rows.isEmpty() ? QVariant() : r.rows[0][0]);
                }
            }
            const TSqlResult existe =
                Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {cliente});
            // A failed count is treated like a missing customer: the header is still created,
            // without the customer's columns.
            const bool conCliente = existe.ok && !existe.rows.isEmpty() && existe.rows[0][0].toInt() > 0 &&
                                    !comunes.isEmpty();
            QStringList marcas;
            // Counted before the customer's code is added again below, so there is one marker for
            // each own column.
            for (int i = 0; i < valores.size(); ++i)
                marcas << QStringLiteral("?");
            // An order without customer data becomes INSERT INTO PEDIDO (NumeroRegistro,
            // CodigoCliente, Fecha) SELECT ?, ?, ?. With a customer, the shared columns are added
            // to both lists and the SELECT reads from CLIENTE.
            QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + propias.join(QStringLiteral(", ")) +
                          (conCliente ? QStringLiteral(", ") + comunes : QString()) + QStringLiteral(")   SELECT ") +
                          marcas.join(QStringLiteral(", "));
            if (conCliente) {
                sql += QStringLiteral(", ") + comunes + QStringLiteral("    FROM CLIENTE    WHERE Codigo = ?");
                // The customer's code is bound a second time, last, for the WHERE at the end of
                // the statement.
                valores << cliente;
            }
            const TSqlResult r = Conexion().Execute(sql, valores);
            if (!r.ok)
                return r.error;
            // Runs inside the transaction, after the header exists. If no instance of the module
            // is found, the header stays and its state is not recalculated.
            if (*d.modulo)
                if (QObject* m = TRegistroClases::Instance().InstanciaDe(L(d.modulo)))
                    QMetaObject::invokeMethod(m, d.estado, Q_ARG(int, documento.toInt()));
            return {};
        });
        // The failure is noted under the document's name and the loop goes on.
        if (!error.isEmpty())
            motivo += L(d.prefijo) + documento.toString() + QStringLiteral(": ") + Escapar(error) + QStringLiteral("<br>");
    }
    return motivo;
}

// One statement; a header that got a line since the search stays.
QString TBusquedaIrregularidades::EliminarCabeceras(int c, const TFilas& Filas)
{
    const TDocumento& d = Documento(c);
    const QString n = L(d.numero);
    QStringList marcas;
    QVariantList valores;
    // One marker and one value per header. Filas must not be empty, since IN () is not valid SQL;
    // Ejecutar calls a repair only when rows were found.
    for (const QVector<QVariant>& f : Filas) {
        marcas << QStringLiteral("?");
        valores << f.value(0);
    }
    // All the headers go in a single transaction, so an error leaves every one of them in place.
    const QString error = EnSuTransaccion(m_db, [&]() -> QString {
        // The subquery refers to the header by its table name, as the DELETE gives it no alias.
        const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM ") + L(d.cabecera) + QStringLiteral(" WHERE ") +
                                                    n + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) +
                                                    QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM ") + L(d.lineas) +
                                                    QStringLiteral(" L WHERE L.") + n + QStringLiteral(" = ") +
                                                    L(d.cabecera) + QLatin1Char('.') + n + QLatin1Char(')'),
                                                valores);
        return r.ok ? QString() : r.error;
    });
    return error.isEmpty() ? QString() : Escapar(error) + QStringLiteral("<br>");
}

// Each line's movement in its own transaction, then the ledger from each article's earliest
// date.
QString TBusquedaIrregularidades::InsertarMovimientos(const TFilas& Filas)
{
    if (!m_facturacion || !m_almacen)
        return QStringLiteral("El módulo de almacén no está disponible.<br>");
    TServicioAlbaranes servicio(m_db, *m_facturacion, *m_almacen);
    // The earliest movement date of each article, the point from which its balances have to be
    // recalculated.
    QMap<QString, QDate> desde;
    QString motivo;
    for (const QVector<QVariant>& f : Filas) {
        const QString n = f.value(0).toString(), l = f.value(1).toString();
        MostrarProgreso(QStringLiteral("Insertando movimientos de línea de albarán...") + n + QLatin1Char('/') + l);
        // The line is read again with its header, because the search returned only its two key
        // numbers. The outer join still gives the line if the header is gone.
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT A.CodigoAlmacenEntrada, L.CodigoArticulo, A.Fecha, A.Hora, A.CodigoCliente, "
                           "L.CodigoAlmacenSalida, L.Cantidad, L.Cantidad2, L.Importe, L.NumeroAlbaran, L.Linea, "
                           "L.NumeroLote, L.Version, L.Ubicacion FROM LALBARAN L LEFT JOIN ALBARAN A ON "
                           "A.NumeroAlbaran = L.NumeroAlbaran WHERE L.NumeroAlbaran = ? AND L.Linea = ?"),
            {f.value(0), f.value(1)});
        QString respuesta;
        if (!r.ok || r.rows.isEmpty()) {
            // Takes the "Error:" prefix that the insertion's answers also use, so the single test
            // after the block covers both.
            respuesta = QStringLiteral("Error: ") + (r.ok ? QStringLiteral("la línea no existe") : r.error);
        } else {
            QVariantMap cabecera, linea;
            // Columns are shared out by position: 0, 2, 3, 4 and 9 (entry warehouse, date, time,
            // customer and note number) go to the header map and the rest to the line map.
            // Reordering the SELECT means changing these indexes.
            for (int i = 0; i < r.columns.size(); ++i)
                (i == 0 || i == 2 || i == 3 || i == 4 || i == 9 ? cabecera : linea)[r.columns[i].name] = r.rows[0][i];
            // A line without header moves on the day of the repair, at ten in the morning.
            if (cabecera.value("Fecha").isNull())
                cabecera["Fecha"] = QDateTime(Reloj::Hoy(), QTime(0, 0));
            // Only the time of day matters here, so it is placed on the program's empty date.
            if (cabecera.value("Hora").isNull())
                cabecera["Hora"] = QDateTime(FechaVacia().date(), QTime(10, 0));
            cabecera["NumeroAlbaran"] = f.value(0);
            const QString articulo = linea.value("CodigoArticulo").toString();
            const QDate fecha = cabecera.value("Fecha").toDate();
            // Noted before the insertion, so the article is regenerated even if this line then
            // fails. With lines of the 9th and the 4th of a month, the 4th stays.
            if (!desde.contains(articulo) || fecha < desde[articulo])
                desde[articulo] = fecha;
            const QString texto = servicio.TextoMovimientoLinea(cabecera, linea);
            EnSuTransaccion(m_db, [&]() -> QString {
                // The insertion is asked not to regenerate, since Regenerar does it once per
                // article after all the lines.
                respuesta = m_facturacion->InsertarMovimientoAlbaran(
                    texto, QStringLiteral("SinRegeneracion,ExcluirMovimientosMontaje"));
                // An answer with the error prefix is returned as the reason, which makes the
                // transaction end as failed.
                return respuesta.startsWith(QLatin1String("Error:")) ? respuesta : QString();
            });
        }
        if (respuesta.startsWith(QLatin1String("Error:")))
            motivo += QStringLiteral("Albarán/Línea ") + n + QLatin1Char('/') + l + QStringLiteral(": ") +
                      Escapar(respuesta) + QStringLiteral("<br>");
    }
    // Regenerar runs even when some lines failed, and its own reasons are added to theirs.
    return motivo + Regenerar(desde);
}

// The line keeps the movement it points to; the others of its kind go. A line that points to
// none of them is left alone, since deleting would leave it without any.
QString TBusquedaIrregularidades::EliminarDuplicados(const TFilas& Filas)
{
    QMap<QString, QDate> desde;
    QString motivo;
    const QString condicion = QStringLiteral(" FROM MOVIMTO WHERE TipoMovimiento IN ('SV', 'ST') AND NumeroDocumento = ? "
                                             "AND LineaDocumento = ? AND Numero <> ?");
    for (const QVector<QVariant>& f : Filas) {
        const QString n = f.value(0).toString(), l = f.value(1).toString();
        MostrarProgreso(QStringLiteral("Eliminando movimientos duplicados de línea de albarán...") + n + QLatin1Char('/') +
                        l);
        // Bound in the order of the placeholders: note, line, movement to keep. A null movement
        // goes as 0, because a comparison with null matches no row.
        const QVariantList valores{f.value(0), f.value(1), f.value(2).isNull() ? QVariant(0) : f.value(2)};
        const QString error = EnSuTransaccion(m_db, [&]() -> QString {
            // Confirms first that the movement to keep exists and belongs to this line; otherwise
            // the DELETE would remove them all.
            const TSqlResult apunta = Conexion().Execute(
                QStringLiteral("SELECT COUNT(*) FROM MOVIMTO WHERE Numero = ? AND NumeroDocumento = ? AND "
                               "LineaDocumento = ?"),
                {valores[2], valores[0], valores[1]});
            if (!apunta.ok)
                return apunta.error;
            if (apunta.rows.isEmpty() || apunta.rows[0][0].toInt() == 0)
                return QStringLiteral("la línea no apunta a ninguno de sus movimientos");
            // Read before the DELETE, as the dates disappear with the rows. Grouped by article
            // because the copies may name different ones.
            const TSqlResult fechas = Conexion().Execute(
                QStringLiteral("SELECT CodigoArticulo, MIN(Fecha)") + condicion + QStringLiteral(" GROUP BY CodigoArticulo"),
                valores);
            if (!fechas.ok)
                return fechas.error;
            const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE") + condicion, valores);
            if (!r.ok)
                return r.error;
            // Reached only once the DELETE has succeeded, so a line that was refused or failed
            // adds no article to regenerate.
            for (const QVector<QVariant>& a : fechas.rows) {
                const QString articulo = a.value(0).toString();
                const QDate fecha = a.value(1).toDate();
                if (!articulo.isEmpty() && (!desde.contains(articulo) || fecha < desde[articulo]))
                    desde[articulo] = fecha;
            }
            return {};
        });
        if (!error.isEmpty())
            motivo += QStringLiteral("Albarán/Línea ") + n + QLatin1Char('/') + l + QStringLiteral(": ") + Escapar(error) +
                      QStringLiteral("<br>");
    }
    return motivo + Regenerar(desde);
}

// Recalculates the ledger of the articles given, each from its own date, and returns the failures
// as HTML or an empty text.
QString TBusquedaIrregularidades::Regenerar(const QMap<QString, QDate>& Desde)
{
    if (Desde.isEmpty() || !m_almacen)
        return {};
    MostrarProgreso(QStringLiteral("Regenerando movimientos..."));
    QStringList lineas;
    // One "article|dd/MM/yyyy" entry per article, joined by line breaks below; entries without an
    // article code are dropped.
    for (auto i = Desde.cbegin(); i != Desde.cend(); ++i)
        if (!i.key().isEmpty())
            lineas << i.key() + QLatin1Char('|') + i.value().toString(QStringLiteral("dd/MM/yyyy"));
    // From each article's earliest repaired date: starting at the last inventory instead would
    // leave the balances of older repaired movements as they were.
    const QString fallos = m_almacen->RegeneraMovimientos(lineas.join(QStringLiteral("\r\n")), {});
    // A blank answer counts as success.
    return fallos.trimmed().isEmpty() ? QString()
                                      : QStringLiteral("Regeneración: ") + Escapar(fallos) + QStringLiteral("<br>");
}

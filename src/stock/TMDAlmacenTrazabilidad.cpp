// Services around a movement or a lot: where a movement came from and where a lot went, the
// lots proposed for a quantity, the lot grid of an article, EAN-13 check digits, the stock alert
// after an exit, lot rounding of purchases, and the account and order kind of a movement.
#include "platform/base/Reloj.h"
#include "stock/TMDAlmacen.h"
#include "stock/EspecificacionesAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/Field.h"
#include "stock/ReglasTrazabilidad.h"
#include "stock/TiposMovimiento.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace
{
// 30/12/1899 is day zero of the date-time type used by OLE and ADO, so a date that is not later
// than it stands for "no date" and gives an empty text.
QString TextoFecha(const QDateTime& f)
{
    return f.isValid() && f.date() > QDate(1899, 12, 30) ? FieldText::DateTimeToStr(f, ftDate) : QString();
}
QString CantidadEnLista(double q) { return FieldText::FloatToStr(q); }

// A Name=Value date of the lot and location lists: before 1/1/1900 it is 1/1/1900; a missing
// one is invalid (no bound). False when the text is no date.
bool LeerFechaParametro(const QString& Parametros, const QString& Nombre, const QString& Defecto,
                        QDate& Fecha)
{
    const QString texto = ValorClaveDefecto(Nombre, Parametros, Defecto).trimmed();
    // The output is reset before anything can fail, so a date left from an earlier use of the
    // variable never survives a blank or unreadable text.
    Fecha = {};
    if (texto.isEmpty())
        return true;
    QDateTime f;
    if (!rutinas::LeerFechaHora(texto, f))
        return false;
    Fecha = std::max(f.date(), QDate(1900, 1, 1));
    return true;
}

// Proposal lines of the lot list with the quantity taken so far.
struct TPropuestaLotes
{
    // Expressed in the unit the caller asked for, not in the stock unit; the quantities passed to
    // Limitar must be converted first.
    double pedida = 0; // 0: no limit
    double tomada = 0;
    QString texto;
    // The lots already proposed, which the second pass of ListaNumerosLote uses to avoid proposing
    // one twice.
    QStringList lotes;

    // Without a limit the proposal never counts as complete, so the loops run through all the
    // lots.
    bool Completa() const { return pedida != 0 && tomada >= pedida; }
    // The part of q that is still wanted (all of it without a limit).
    double Limitar(double q)
    {
        // With 10 wanted and 7 taken, a lot holding 5 gives 3, because 10 is not above 5 + 7. A
        // lot holding 2 is taken whole.
        if (pedida != 0 && pedida <= q + tomada)
            q = pedida - tomada;
        // The amount is counted as taken here and not in Anadir, so calling this twice for one lot
        // would count it twice.
        tomada += q;
        return q;
    }
    void Anadir(const QString& lote, double q, const QString& caducidad, const QString& almacen)
    {
        // One line per lot, with four fields that each end in a semicolon. An unknown expiry
        // leaves its field empty but keeps the separator, so the warehouse stays in fourth place.
        texto += lote + ';' + CantidadEnLista(q) + ';' + caducidad + ';' + almacen + ';' + kCRLF;
        lotes << lote;
    }
};
} // namespace

// The rules that follow the movement back are in OrigenMovimiento; this method only gives them
// access to the database through two callbacks. The reader is local and its callback uses this
// object, so it is meant to live only for the length of the call.
QString TMDAlmacen::TrazabilidadMovimiento(int NumeroMovimiento)
{
    TLectorTrazabilidad lector;
    // Table names are used unchanged.
    lector.Tabla = [](const QString& t) { return t; };
    lector.Filas = [this](const QString& sql, const QVariantList& p) {
        const TSqlResult r = Ejecutar(sql, p);
        // A query that fails looks like one without rows to the tracing rules, so that branch
        // simply contributes nothing.
        return r.ok ? r.rows : QVector<QVector<QVariant>>();
    };
    return OrigenMovimiento(lector, NumeroMovimiento, AreasTrazabilidadTodas());
}

// Finds the documents in which the lot appears through its movements and writes one line for each,
// ordered by movement type and document. An empty version means all versions, not the movements
// without one.
QString TMDAlmacen::TrazabilidadArticulo(const QString& CodigoArticulo, const QString& Version,
                                         const QString& NumeroLote)
{
    QVariantList v{CodigoArticulo, NumeroLote};
    // Several movements of the same type may belong to one document line; DISTINCT reduces them to
    // one.
    QString sql = QStringLiteral("SELECT DISTINCT TipoMovimiento, NumeroDocumento, LineaDocumento"
                                 " FROM MOVIMTO WHERE CodigoArticulo = ? AND NumeroLote = ?");
    if (!Version.isEmpty()) {
        sql += QStringLiteral(" AND Version = ?");
        v << Version;
    }
    const TSqlResult r =
        Ejecutar(sql + QStringLiteral(" ORDER BY TipoMovimiento, NumeroDocumento, LineaDocumento"), v);
    QString texto;
    for (const QVector<QVariant>& f : r.rows) {
        const QString tipo = f[0].toString().trimmed();
        const QString doc = QString::number(f[1].toLongLong());
        const QString linea = QString::number(f[2].toLongLong());
        if (tipo == QLatin1String("SV") || tipo == QLatin1String("EDV"))
            texto += QStringLiteral("AL:") + doc + '/' + linea + kCRLF;
        else if (tipo == QLatin1String("EC") || tipo == QLatin1String("SDC"))
            texto += QStringLiteral("RE:") + doc + '/' + linea + kCRLF;
        else if (tipo == QLatin1String("EOF"))
            texto += QStringLiteral("OF:") + doc + kCRLF;
    }
    return texto;
}

// Builds the proposal in two passes over one running total: first the caller's preferred lots in
// the order given, then the remaining lots. If the stock does not cover the quantity, a last line
// without a lot states what is missing. An unknown article gives an empty text.
QString TMDAlmacen::ListaNumerosLote(const QString& CodigoAlmacen, const QString& CodigoArticulo,
                                     const QString& NumerosLotePorDefecto, double Cantidad,
                                     const QString& TipoUnidad, const QString& Version)
{
    TEsperaDatos espera;
    const TSqlResult art = Ejecutar(QStringLiteral("SELECT UnidadAlternativaCompra, UnidadAlternativaVenta"
                                                   " FROM ARTICULO WHERE Codigo = ?"),
                                    {CodigoArticulo});
    if (!art.ok || art.rows.isEmpty())
        return {};
    QString unidad = TipoUnidad;
    // An article without an alternative unit for purchases or sales has nothing to convert to, so
    // the request is treated as one in its stock unit.
    if ((unidad == QLatin1String("Compra") && art.rows[0][0].toString().trimmed().isEmpty()) ||
        (unidad == QLatin1String("Venta") && art.rows[0][1].toString().trimmed().isEmpty()))
        unidad = QStringLiteral("Medida");
    // Stock is kept in the measure unit and Cantidad arrives in the requested one. Each lot's
    // stock is converted before it is compared with what is still wanted, so that the two are in
    // the same unit.
    auto convertir = [&](double q) {
        if (unidad == QLatin1String("Compra"))
            return ConvertirCantidad(q, CodigoArticulo, QStringLiteral("MedidaACompra"));
        if (unidad == QLatin1String("Venta"))
            return ConvertirCantidad(q, CodigoArticulo, QStringLiteral("MedidaAVenta"));
        return q;
    };
    TPropuestaLotes p;
    p.pedida = Cantidad;
    // Both kinds of line ending are accepted and blank lines are dropped.
    for (const QString& lote : NumerosLotePorDefecto.split(QRegularExpression(QStringLiteral("\r?\n")),
                                                           Qt::SkipEmptyParts)) {
        if (p.Completa())
            break;
        const double q = StockArticulo(CodigoArticulo, CodigoAlmacen, {}, lote, {});
        // A preferred lot without stock, or one that is reserved, is left out here, and the second
        // pass makes up the quantity from other lots.
        if (q <= 0 || EsLoteReservado(CodigoArticulo, lote))
            continue;
        const double tomada = p.Limitar(convertir(q));
        if (tomada > 0)
            p.Anadir(lote, tomada, {}, CodigoAlmacen);
    }
    // The other lots with stock, those that expire first first (lots without expiry before all).
    QVariantList v{CodigoArticulo};
    QString sql = QStringLiteral("SELECT NumeroLote, MAX(FechaCaducidad) FROM MOVIMTO WHERE CodigoArticulo = ?");
    // Movements from before the last inventory are ignored, since the count replaces what they
    // said about the stock. Without an inventory the whole ledger is searched.
    const QDate inventario = FechaUltimoInventario(CodigoArticulo, Reloj::Hoy());
    if (inventario.isValid()) {
        sql += QStringLiteral(" AND Fecha >= ?");
        v << InicioDia(inventario);
    }
    // This only narrows the list of candidates, as it is true for a lot that once had stock. How
    // much there is now is asked of StockArticulo in the loop.
    sql += QStringLiteral(" AND StockLote > 0");
    if (!CodigoAlmacen.isEmpty()) {
        sql += QStringLiteral(" AND CodigoAlmacen = ?");
        v << CodigoAlmacen;
    }
    sql += QStringLiteral(" GROUP BY NumeroLote ORDER BY CASE WHEN MAX(FechaCaducidad) IS NULL THEN 0 ELSE 1 END,"
                          " MAX(FechaCaducidad), NumeroLote");
    TSqlResult r = Ejecutar(sql, v);
    // When no candidate is found, an entry with an empty lot is tried, so that stock held without
    // a lot number can still be proposed. A failed query does not get this entry.
    if (r.ok && r.rows.isEmpty())
        r.rows.append(QVector<QVariant>{QString(), QVariant()});
    for (const QVector<QVariant>& f : r.rows) {
        if (p.Completa())
            break;
        const QString lote = f[0].isNull() ? QString() : f[0].toString();
        if (p.lotes.contains(lote))
            continue;
        // An empty lot has to be asked for by the words "En Blanco", so that the stock without a
        // lot is what gets counted.
        const double q = StockArticulo(CodigoArticulo, CodigoAlmacen, Version,
                                       lote.isEmpty() ? QStringLiteral("En Blanco") : lote,
                                       QStringLiteral("Todas"));
        // In this pass a reservation does not hold back a lot when the request is in the sales
        // unit. The test looks at the unit after the fallback above, so a sale of an article
        // without a sales unit does pass over reserved lots.
        if (q <= 0 || (unidad != QLatin1String("Venta") && EsLoteReservado(CodigoArticulo, lote)))
            continue;
        const double tomada = p.Limitar(convertir(q));
        if (tomada > 0)
            p.Anadir(lote, tomada, TextoFecha(f[1].toDateTime()), CodigoAlmacen);
    }
    // With 10 wanted and 7 found in warehouse A, the line is ";3;;A": the lot and expiry fields
    // are empty and the quantity is the shortfall.
    if (p.pedida != 0 && p.tomada < p.pedida)
        p.texto += ';' + CantidadEnLista(p.pedida - p.tomada) + QStringLiteral(";;") + CodigoAlmacen + kCRLF;
    return QuitarCRLFFinal(p.texto);
}

// Gives one line for each receipt movement of the order, in document-line order. A movement
// without a lot keeps its place as an empty line, and a lot received twice appears twice.
QString TMDAlmacen::ListaNumerosLoteOF(int NumeroOrden)
{
    if (NumeroOrden == 0)
        return {};
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT NumeroLote FROM MOVIMTO WHERE NumeroDocumento = ?"
                                                 " AND TipoMovimiento = 'EOF'"
                                                 " ORDER BY NumeroDocumento, LineaDocumento, Numero"),
                                  {NumeroOrden});
    QStringList lotes;
    for (const QVector<QVariant>& f : r.rows)
        lotes << (f[0].isNull() ? QString() : f[0].toString());
    return lotes.join(kCRLF);
}

// Works out first which movement represents each lot at the end date, and then opens the caller's
// dataset on exactly those movement numbers. The grid thus shows real ledger rows, while the stock
// filter is applied here and not in the SQL.
void TMDAlmacen::CargarDatosMovLote(TADOQuery* MovLote, const QString& CodigoArticulo,
                                    const QString& Parametros)
{
    QDate desde, hasta;
    // An unreadable date stops the load before the dataset is touched, so it keeps the contents it
    // had.
    if (!LeerFechaParametro(Parametros, QStringLiteral("DesdeFecha"), {}, desde) ||
        !LeerFechaParametro(Parametros, QStringLiteral("HastaFecha"), QStringLiteral("31/12/9940"), hasta)) {
        MensajeAviso(QStringLiteral("Error cargando datos de lotes"));
        return;
    }
    // Without a stock range only lots with positive stock are listed, which is what the tiny
    // minimum achieves. Giving either limit lifts that rule: "HastaStock=0" alone lists lots with
    // zero or negative stock, since the lower limit then becomes -999999999.
    const bool conRango = Parametros.contains(QLatin1String("DesdeStock=")) ||
                          Parametros.contains(QLatin1String("HastaStock="));
    const double minimo = conRango ? TextoANumero(ValorClaveDefecto(QStringLiteral("DesdeStock"), Parametros,
                                                                    QStringLiteral("-999999999")))
                                   : 0.000001;
    const double maximo = TextoANumero(
        ValorClaveDefecto(QStringLiteral("HastaStock"), Parametros, QStringLiteral("999999999")));
    QVariantList v{CodigoArticulo};
    QString sql = QStringLiteral("SELECT DISTINCT NumeroLote FROM MOVIMTO WHERE CodigoArticulo = ?"
                                 " AND NOT (NumeroLote IS NULL) AND NumeroLote <> ''");
    if (desde.isValid()) {
        sql += QStringLiteral(" AND Fecha >= ?");
        v << InicioDia(desde);
    }
    sql += QStringLiteral(" AND Fecha <= ?");
    v << InicioDia(hasta);
    const TSqlResult lotes = Ejecutar(sql + QStringLiteral(" ORDER BY NumeroLote"), v);
    QStringList numeros;
    for (const QVector<QVariant>& f : lotes.rows) {
        int numero = 0;
        // Returns the lot's stock at the end date and, through the pointer, the number of the
        // movement it was taken from. Zero means that no movement was found, and the lot is left
        // out.
        const double stock = StockLoteFecha(CodigoArticulo, f[0].toString(), hasta, &numero);
        if (numero != 0 && stock >= minimo && stock <= maximo)
            numeros << QString::number(numero);
    }
    // The dataset is closed before its connection and text are changed, because an open one cannot
    // take a new connection.
    MovLote->Close();
    MovLote->SetConnection(&Conexion());
    // The numbers come from integers, so joining them into the text adds only digits and commas.
    // SQL does not accept an empty IN list, so when no lot qualifies the condition asks for number
    // -1; the dataset still opens with its columns.
    MovLote->SQL().SetText(
        QStringLiteral("SELECT M1.CodigoArticulo, M1.NumeroLote, M1.StockLote, M1.Fecha, M1.Hora, M1.Numero,"
                       " M1.FechaCaducidad, M1.Ubicacion FROM MOVIMTO M1 WHERE ") +
        (numeros.isEmpty() ? QStringLiteral("M1.Numero = -1")
                           : QStringLiteral("M1.Numero IN (") + numeros.join(QStringLiteral(", ")) + ')') +
        QStringLiteral(" ORDER BY M1.CodigoArticulo, M1.NumeroLote"));
    // A failure to open is reported as a warning and goes no further; the dataset then stays
    // closed.
    try {
        MovLote->Open();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("Error cargando datos de lotes"));
    }
}

// The question marks must be filled by ParametrosMovLote called with the same warehouse: the
// article three times, then the warehouse if there is one. A change to the number or order of the
// marks has to be made in both methods.
QString TMDAlmacen::SentenciaSQLMovLote(const QString& CodigoAlmacen)
{
    // The last movement of each lot in ledger order: no later movement of the same lot.
    QString sql = QStringLiteral(
        "SELECT DISTINCT M1.Numero, M1.CodigoArticulo, M1.NumeroLote, M1.Fecha, M1.Hora, M1.StockLote,"
        " M1.TipoMovimiento, M1.CodigoAlmacen, M1.FechaCaducidad, M1.Ubicacion FROM MOVIMTO M1"
        " WHERE M1.CodigoArticulo = ? AND NOT (M1.NumeroLote IS NULL) AND M1.NumeroLote <> ''"
        " AND NOT EXISTS (SELECT 1 FROM MOVIMTO M2 WHERE M2.CodigoArticulo = M1.CodigoArticulo"
        " AND M2.NumeroLote = M1.NumeroLote AND (M2.Fecha > M1.Fecha OR (M2.Fecha = M1.Fecha"
        " AND (M2.Hora > M1.Hora OR (M2.Hora = M1.Hora AND M2.Numero > M1.Numero)))))"
        " AND M1.StockLote > 0"
        " AND (M1.Fecha >= (SELECT MAX(I.Fecha) FROM MOVIMTO I WHERE I.CodigoArticulo = ?"
        " AND I.TipoMovimiento = 'I')"
        " OR (SELECT MAX(I.Fecha) FROM MOVIMTO I WHERE I.CodigoArticulo = ? AND I.TipoMovimiento = 'I') IS NULL)");
    // The warehouse is tested on the movement already chosen as the lot's last one. A lot whose
    // last movement was in another warehouse therefore disappears from the list; an older movement
    // does not take its place.
    if (!CodigoAlmacen.isEmpty())
        sql += QStringLiteral(" AND M1.CodigoAlmacen = ?");
    return sql + QStringLiteral(" ORDER BY M1.NumeroLote, M1.Fecha, M1.Hora");
}

// Does for many articles what SentenciaSQLMovLote does for one. No value at all means that a query
// failed, while an article missing from the table means that it has no such lots; callers must
// keep the two apart.
std::optional<QHash<QString, QList<TMDAlmacen::TUltimoMovimientoLote>>> TMDAlmacen::MovimientosLoteArticulos(
    const QString& CodigoAlmacen, const QStringList& CodigosArticulo)
{
    // The codes compare as the column compares them, without regard to case: each row goes to
    // the article asked for.
    QHash<QString, QString> pedidos;
    QStringList distintos;
    for (const QString& a : CodigosArticulo) {
        const QString clave = CodigoPlegado(a);
        // The first spelling wins: for "ab1" followed by "AB1" only "ab1" is queried, and the lots
        // are stored under "ab1".
        if (!pedidos.contains(clave)) {
            pedidos.insert(clave, a);
            distintos << a;
        }
    }
    QHash<QString, QList<TUltimoMovimientoLote>> lotes;
    if (distintos.isEmpty())
        return lotes;
    // The articles are queried in portions, and the rows of every portion are added to the same
    // table.
    for (const QVariantList& trozo : TrozosLista(distintos)) {
        const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("citext"));
        // The rows of SentenciaSQLMovLote: each lot's last movement (the first one of the lot's
        // index read backwards) not before the article's last inventory. Worded as values
        // compared, not as rows that must not exist: PostgreSQL plans those anti-joins afresh at
        // every run, in five times the time it then takes to run the statement. The lots are
        // read from the lots' index alone and each one's last movement is looked up once per
        // lot, not once for every movement of the article (the lots first: SQLite then streams
        // them instead of storing them). A lot's last movement stands when no inventory of its
        // article is dated after it (the same as not before the article's last inventory):
        // asked so, the inventory is sought only among the movements after the lot's last one
        // (the ledger's article and date index), never through the article's whole history.
        // Only the columns taken from a lot are read: any other would be turned into a value
        // for nothing.
        QString sql = QStringLiteral(
            "SELECT M1.CodigoArticulo, M1.NumeroLote, M1.StockLote, M1.FechaCaducidad FROM (SELECT (SELECT M2.Numero"
            " FROM MOVIMTO M2 WHERE M2.CodigoArticulo = L.CodigoArticulo AND M2.NumeroLote = L.NumeroLote"
            " ORDER BY M2.Fecha DESC, M2.Hora DESC, M2.Numero DESC LIMIT 1) AS Ultimo FROM MOVIMTO L"
            " WHERE L.CodigoArticulo") + lista.Condicion + QStringLiteral(
            " AND L.NumeroLote <> '' GROUP BY L.CodigoArticulo, L.NumeroLote) N"
            " CROSS JOIN MOVIMTO M1"
            " WHERE M1.Numero = N.Ultimo AND M1.StockLote > 0 AND M1.Fecha IS NOT NULL"
            " AND (SELECT MAX(I.Fecha) FROM MOVIMTO I WHERE I.CodigoArticulo = M1.CodigoArticulo"
            " AND I.Fecha > M1.Fecha AND I.TipoMovimiento = 'I') IS NULL");
        // The article values come first because their condition stands before the warehouse
        // condition in the text.
        QVariantList valores = lista.Valores;
        if (!CodigoAlmacen.isEmpty()) {
            sql += QStringLiteral(" AND M1.CodigoAlmacen = ?");
            valores << CodigoAlmacen;
        }
        // Each row's values read typed where it stands: the expiry's date without a local date-time
        // made of it.
        const bool ok = ForEachTranslatedRow(Conexion(),
            sql + QStringLiteral(" ORDER BY M1.CodigoArticulo, M1.NumeroLote, M1.Fecha, M1.Hora"), valores,
            [&](const TSqlTypedRow& f) {
                const QString articulo = f.Text(0);
                // The row carries the spelling stored in the ledger, so it is folded to find the
                // one the caller used. If none is found, the stored spelling becomes the key. The
                // values are then read by position and must follow the order of the SELECT list.
                lotes[pedidos.value(CodigoPlegado(articulo), articulo)]
                    << TUltimoMovimientoLote{f.Text(1), f.Double(2), f.Date(3)};
                return true;
            });
        // One failed portion discards the rest, so that a partial result cannot be taken for
        // articles without stock.
        if (!ok)
            return std::nullopt;
    }
    return lotes;
}

QVariantList TMDAlmacen::ParametrosMovLote(const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    // One value for the outer condition and one for each of the two inventory subqueries.
    QVariantList v{CodigoArticulo, CodigoArticulo, CodigoArticulo};
    if (!CodigoAlmacen.isEmpty())
        v << CodigoAlmacen;
    return v;
}

// Only the first twelve characters count: in a code of thirteen the last is replaced by the
// computed digit, whatever it was. On failure CodigoNuevo is left as it was.
bool TMDAlmacen::CodigoEAN(const QString& CodigoAntiguo, QString& CodigoNuevo)
{
    if (CodigoAntiguo.size() != 12 && CodigoAntiguo.size() != 13)
        return false;
    int suma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = CodigoAntiguo.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // The weights alternate between 1 and 3, beginning with 1 at the leftmost digit. For
        // 123456789012 the sum is 92.
        suma += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The check digit brings the sum up to the next multiple of ten: 92 needs 8, which gives
    // 1234567890128. The outer remainder turns 10 into 0 when the sum is already a multiple.
    CodigoNuevo = CodigoAntiguo.left(12) + QString::number((10 - suma % 10) % 10);
    return true;
}

// Subtracts the quantity from the stock read and warns when the rest falls below the limit that
// the parameter selects. It only shows a message: nothing is blocked or returned, and the caller
// carries on either way.
void TMDAlmacen::ComprobacionAlertaStockArticulo(const QString& CodigoArticulo,
                                                 const QString& CodigoAlmacen, const QString& Version,
                                                 const QString& NumeroLote, const QString& Ubicacion,
                                                 double Cantidad)
{
    const QString alerta = m_parametros.AlertaStockArticulo;
    if (CodigoArticulo.isEmpty() || alerta.isEmpty() || alerta == QLatin1String("Ninguna"))
        return;
    // The article's row as a remembered pass holds it, else read.
    QVariantMap art;
    // The order matters: it is that of the SELECT below, and the limits are later fetched as
    // columnas[1] and columnas[2].
    const QStringList columnas = {QStringLiteral("Comportamiento"), QStringLiteral("StockMinimo"),
                                  QStringLiteral("PuntoPedido")};
    if (const especificaciones::TFila* recordada = ArticuloRecordado(CodigoArticulo)) {
        // A remembered row that does not exist ends the check just as an empty query result does;
        // it is not read again.
        if (!recordada->Existe)
            return;
        for (const QString& c : columnas)
            art.insert(c, recordada->Valor(c));
    } else {
        const TSqlResult r = Ejecutar(
            QStringLiteral("SELECT Comportamiento, StockMinimo, PuntoPedido FROM ARTICULO WHERE Codigo = ?"),
            {CodigoArticulo});
        if (!r.ok || r.rows.isEmpty())
            return;
        for (int i = 0; i < columnas.size(); ++i)
            art.insert(columnas[i], r.rows[0][i]);
    }
    const QString comportamiento = art.value(columnas[0]).toString();
    if (comportamiento == QLatin1String("Sin Stock") || comportamiento == QLatin1String("Sin Movimientos"))
        return;
    // With warehouse control on, an article that is not registered in the given warehouse raises
    // no alert there.
    if (m_parametros.ControlAlmacenes == QLatin1String("SI") && !CodigoAlmacen.isEmpty() &&
        !Valor(QStringLiteral("SELECT CodigoArticulo FROM ALMACEN WHERE CodigoArticulo = ? AND CodigoAlmacen = ?"),
               {CodigoArticulo, CodigoAlmacen}).isValid())
        return;
    // The minimum and the order point are held for the article as a whole and not per lot, so they
    // are compared with its stock in the warehouse regardless of version, lot and location. The
    // "Sin Stock" alert looks at the exact version, lot and location.
    const bool limite = alerta == QLatin1String("Bajo Minimo") || alerta == QLatin1String("Punto Pedido");
    const QStringList criterios = limite ? QStringList{CodigoArticulo, CodigoAlmacen, {}, {}, {}}
                                         : QStringList{CodigoArticulo, CodigoAlmacen, Version, NumeroLote, Ubicacion};
    // In a remembered pass (a document's lines, which move no stock) each figure is read once.
    const QString clave = criterios.join(QChar(0x1f));
    double stock = 0;
    // The remembered figure is used only while a pass is active. Outside one the stock may have
    // moved since the last call, so it is read afresh and not stored.
    const auto recordado = m_existenciasRecordadas.constFind(clave);
    if (m_recordadas && recordado != m_existenciasRecordadas.constEnd()) {
        stock = *recordado;
    } else {
        stock = StockArticulo(criterios[0], criterios[1], criterios[2], criterios[3], criterios[4]);
        if (m_recordadas)
            m_existenciasRecordadas.insert(clave, stock);
    }
    // With a stock of 12 and a minimum of 10, an exit of 3 leaves 9 and warns, while an exit of 2
    // leaves exactly 10 and does not. In the same way, an exit that empties the stock raises no
    // "Sin Stock" alert, as the rest must be negative.
    const double resto = stock - Cantidad;
    const QString prefijo = QStringLiteral("Alerta: Artículo ") + CodigoArticulo;
    if (alerta == QLatin1String("Sin Stock") && resto < 0)
        MensajeAviso(prefijo + QStringLiteral(" sin stock"));
    else if (alerta == QLatin1String("Bajo Minimo") && resto < art.value(columnas[1]).toDouble())
        MensajeAviso(prefijo + QStringLiteral(" bajo stock mínimo"));
    else if (alerta == QLatin1String("Punto Pedido") && resto < art.value(columnas[2]).toDouble())
        MensajeAviso(prefijo + QStringLiteral(" bajo punto de pedido"));
}

// Raises a purchase quantity to what can be ordered: at least the minimum, and above it in whole
// steps of the optimum lot. Zero in either argument means that the rule does not apply.
double TMDAlmacen::CalcularLoteOptimo(double LoteMinimo, double LoteOptimo, double Cantidad)
{
    // Rounds up through the nearest-integer function: 2.1 becomes 2.599999 and then 3, while 2
    // becomes 2.499999 and stays 2. Adding slightly less than a half also keeps a tiny excess from
    // floating-point division from costing a whole extra lot.
    auto arriba = [](double x) { return RedondearEntero(x + 0.499999); };
    if (LoteMinimo == 0 && LoteOptimo == 0)
        return Cantidad;
    // Without a minimum the steps start at zero: an optimum of 25 and a quantity of 60 give 75.
    if (LoteMinimo == 0)
        return LoteOptimo * arriba(Cantidad / LoteOptimo);
    // Below the minimum the minimum itself is bought. Without an optimum there are no steps, so a
    // larger quantity stays as it is. From here on LoteOptimo is not zero and can be divided by.
    if (LoteMinimo > Cantidad || LoteOptimo == 0)
        return LoteMinimo > Cantidad ? LoteMinimo : Cantidad;
    // The steps are counted from the minimum, not from zero: with a minimum of 100, an optimum of
    // 25 and a quantity of 130, the excess of 30 needs two steps and the result is 150.
    return LoteMinimo + LoteOptimo * arriba((Cantidad - LoteMinimo) / LoteOptimo);
}

// The account number of a movement does not say which table it belongs to, so the movement type
// has to decide between customers and suppliers. The result is empty for an unknown movement and
// for a type that has no account.
QString TMDAlmacen::NombreCuentaMovimiento(int NumeroMovimiento)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TipoMovimiento, CodigoCuenta, NumeroDocumento,"
                                                 " LineaDocumento FROM MOVIMTO WHERE Numero = ?"),
                                  {NumeroMovimiento});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString tipo = r.rows[0][0].toString().trimmed();
    const qint64 cuenta = r.rows[0][1].toLongLong();
    // The table name cannot be a bound value, so it is put into the text; it comes only from the
    // literals below, while the code is bound.
    auto nombre = [&](const char* tabla) {
        return Valor(QStringLiteral("SELECT Nombre FROM %1 WHERE Codigo = ?").arg(QLatin1String(tabla)), {cuenta})
            .toString();
    };
    if (EsTipoCuentaCliente(tipo))
        return nombre("CLIENTE");
    if (EsTipoCuentaProveedor(tipo))
        return nombre("PROVEEDR");
    if (tipo != QLatin1String("ET") && tipo != QLatin1String("ST"))
        return {};
    // A transfer to or from consignment names the supplier of its consignment or receipt line.
    const QVariant consignacion = Valor(QStringLiteral("SELECT CodigoProveedor FROM LALBACOP"
                                                       " WHERE NumeroAlbaran = ? AND Linea = ?"),
                                        {r.rows[0][2], r.rows[0][3]});
    const QVariant recepcion = Valor(QStringLiteral("SELECT CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?"),
                                     {r.rows[0][2]});
    // The transfer is a supplier's only if the supplier found on its document is the movement's
    // own account. With account 50 and a receipt from supplier 50 the name comes from PROVEEDR;
    // with a receipt from supplier 70, or none, it comes from CLIENTE.
    const bool proveedor = (consignacion.isValid() && consignacion.toLongLong() == cuenta) ||
                           (recepcion.isValid() && recepcion.toLongLong() == cuenta);
    return nombre(proveedor ? "PROVEEDR" : "CLIENTE");
}

// The two kinds of order live in separate tables. ORDEN is asked first, so a number present in
// both counts as "Produccion"; a number in neither gives an empty text.
QString TMDAlmacen::OrigenOF(int NumeroOrden)
{
    if (Valor(QStringLiteral("SELECT Numero FROM ORDEN WHERE Numero = ?"), {NumeroOrden}).isValid())
        return QStringLiteral("Produccion");
    if (Valor(QStringLiteral("SELECT NumeroOrden FROM ORDENF WHERE NumeroOrden = ?"), {NumeroOrden}).isValid())
        return QStringLiteral("Fabricacion");
    return {};
}

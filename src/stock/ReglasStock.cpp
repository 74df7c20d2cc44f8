/*
 * Works out an article's stock from the MOVIMTO ledger, reading it through callbacks so that the
 * rules do not depend on who runs the SQL. CriteriosStock drops the criteria that the switches
 * turn off, and Numero counts those left. StockSumadoDesdeInventario finds the last inventory's
 * day and earliest time, narrows its statement to the rows from there on, and folds them in ledger
 * order into one figure. SqlBalanceUltimo only builds text, for reading a balance already stored
 * on the last movement. SQL text and bound values grow together, so each added "?" needs its value
 * appended in the same order.
 */
#include "stock/ReglasStock.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "stock/LibroMovimientos.h"
#include "stock/TMDAlmacen.h"
#include "stock/TiposMovimiento.h"

namespace
{
// Only the exact text "NO" matches, so CriteriosStock keeps a criterion whose switch is empty.
bool EsNO(const QString& v) { return v == QLatin1String("NO"); }

// Dates come back as date-times from the module's connection and as their stored text inside
// a database function.
QDate DiaDe(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        QDateTime f = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The first format is exact; a text with a "T" between date and time, or with a date
        // alone, is left to the ISO parse.
        if (!f.isValid())
            f = QDateTime::fromString(s, Qt::ISODate);
        // The day needs just the first ten characters: "2024-03-05 xx" fails both parses above and
        // still gives 5 March 2024. A text that does not start with an ISO date gives an invalid
        // date.
        return f.isValid() ? f.date() : QDate::fromString(s.left(10), Qt::ISODate);
    }
    // A null value ends as an invalid date, which the callers test with isValid().
    return v.toDateTime().date();
}

// First column of the first row. No rows, which is also how a failed statement reads, gives a null
// value instead of an index out of range.
QVariant Primero(const TLectorLibro& l, const QString& sql, const QVariantList& v)
{
    const auto filas = l.Filas(sql, v);
    return filas.isEmpty() || filas[0].isEmpty() ? QVariant() : filas[0][0];
}

} // namespace

// The three texts are put in by a single arg() call, so a "%1" inside Condicion is not replaced in
// turn. Any "?" in Condicion stays for the caller to bind. Numero settles the order between
// movements with the same date and time.
QString SqlBalanceUltimo(const QString& TablaMovimientos, const QString& ColumnaStock, const QString& Condicion)
{
    // A movement without date or time is the earliest, as the movements' index keeps it (NULL
    // first) on both engines: said outright because PostgreSQL puts NULL first in a descending
    // order otherwise, which also kept it from reading the article's last movement straight off
    // the index (it found and sorted all of them instead).
    return QStringLiteral("SELECT M.%1 FROM %2 M WHERE %3 ORDER BY M.Fecha DESC NULLS LAST, M.Hora DESC NULLS LAST,"
                          " M.Numero DESC LIMIT 1")
        .arg(ColumnaStock, TablaMovimientos, Condicion);
}

// Exactly one value is appended in both forms, which keeps the marks and Valores in step.
QString CondicionVaciaONula(const QString& Columna, const QString& Valor, QVariantList& Valores)
{
    // Bound as an empty text, never as null, so that "= ?" finds the empty values too.
    Valores << (Valor.isEmpty() ? QStringLiteral("") : Valor);
    // The brackets keep the OR inside this one condition; without them it would undo the
    // conditions written before it. For Version and an empty value the text is " AND (Version = ?
    // OR Version IS NULL)".
    return Valor.isEmpty() ? QStringLiteral(" AND (%1 = ? OR %1 IS NULL)").arg(Columna)
                           : QStringLiteral(" AND %1 = ?").arg(Columna);
}

// The reader holds the connection by reference, so it must not be used after the connection is
// gone.
TLectorLibro LectorConexion(TSqlConnection& Conexion)
{
    TLectorLibro l;
    l.Tabla = [](const QString& t) { return t; };
    l.Filas = [&Conexion](const QString& sql, const QVariantList& v) {
        const TSqlResult r = Conexion.Execute(sql, v);
        return r.ok ? r.rows : QVector<QVector<QVariant>>();
    };
    return l;
}

int TCriteriosStock::Numero() const
{
    // Each test adds 0 or 1, giving 0 to 4. Warehouse "01" with lot "En Blanco" counts 2, because
    // the lot's text is not emptied until LoteSimple.
    return !Almacen.isEmpty() + !Version.isEmpty() + !Lote.isEmpty() + !Ubicacion.isEmpty();
}

QString TCriteriosStock::LoteSimple() const
{
    return Lote == QLatin1String("En Blanco") ? QString() : Lote;
}

TCriteriosStock CriteriosStock(const TParametrosAlmacen& p, const QString& CodigoAlmacen,
                               const QString& Version, const QString& NumeroLote,
                               const QString& Ubicacion)
{
    TCriteriosStock c;
    c.Almacen = EsNO(p.ControlAlmacenes) ? QString() : CodigoAlmacen;
    c.Version = EsNO(p.ControlVersion) ? QString() : Version;
    c.Lote = EsNO(p.ControlNumeroLote) || NumeroLote == QLatin1String("Todos") ? QString() : NumeroLote;
    c.Ubicacion = EsNO(p.ControlUbicaciones) || Ubicacion == QLatin1String("Todas") ? QString() : Ubicacion;
    return c;
}

QDate FechaUltimoInventarioLibro(const TLectorLibro& l, const TParametrosAlmacen& p,
                                 const QString& CodigoArticulo, const QDate& FechaActual)
{
    // Without lot control no inventory is looked for, and the sum then runs over the article's
    // whole ledger.
    if (CodigoArticulo.isEmpty() || !EsSI(p.ControlNumeroLote) || !FechaActual.isValid())
        return {};
    // MAX over no matching rows still answers one row holding null, which DiaDe turns into an
    // invalid date.
    return DiaDe(Primero(l, QStringLiteral("SELECT MAX(Fecha) FROM %1 WHERE CodigoArticulo = ?"
                                             " AND TipoMovimiento = 'I' AND Fecha <= ?")
                                  .arg(l.Tabla(QStringLiteral("MOVIMTO"))),
                           {CodigoArticulo, InicioDia(FechaActual)}));
}

THoraMovimiento HoraInventarioLibro(const TLectorLibro& l, const TParametrosAlmacen& p,
                                    const QString& CodigoArticulo, const QDate& FechaInventario)
{
    if (!EsSI(p.ControlNumeroLote) || !FechaInventario.isValid())
        return {};
    // The earliest count is taken so that none of that day's counts falls before the cut-off. MIN
    // passes over counts without a time.
    return THoraMovimiento::DeVariant(
        Primero(l, QStringLiteral("SELECT MIN(Hora) FROM %1 WHERE CodigoArticulo = ?"
                                  " AND Fecha = ? AND TipoMovimiento = 'I'")
                       .arg(l.Tabla(QStringLiteral("MOVIMTO"))),
                {CodigoArticulo, InicioDia(FechaInventario)}));
}

double StockSumadoDesdeInventario(const TLectorLibro& l, const TParametrosAlmacen& p,
                                  const QString& CodigoArticulo, const TCriteriosStock& c,
                                  const QString& NumeroLote, const QDate& Fecha)
{
    QVariantList v{CodigoArticulo};
    QString sql = QStringLiteral("SELECT TipoMovimiento, Fecha, Cantidad FROM %1"
                                 " WHERE CodigoArticulo = ?")
                      .arg(l.Tabla(QStringLiteral("MOVIMTO")));
    const bool conLote = EsSI(p.ControlNumeroLote) && NumeroLote != QLatin1String("Todos");
    if (conLote)
        sql += CondicionVaciaONula(QStringLiteral("NumeroLote"),
                                   NumeroLote == QLatin1String("En Blanco") ? QString() : NumeroLote, v);
    if (EsSI(p.ControlUbicaciones) && c.Ubicacion != QLatin1String("Todas"))
        sql += CondicionVaciaONula(QStringLiteral("Ubicacion"), c.Ubicacion, v);
    // For version and warehouse an empty criterion means no filter, so the empty-or-null form is
    // not reached from these two.
    if (EsSI(p.ControlVersion) && !c.Version.isEmpty())
        sql += CondicionVaciaONula(QStringLiteral("Version"), c.Version, v);
    if (EsSI(p.ControlAlmacenes) && !c.Almacen.isEmpty())
        sql += CondicionVaciaONula(QStringLiteral("CodigoAlmacen"), c.Almacen, v);
    if (Fecha.isValid()) {
        sql += QStringLiteral(" AND Fecha <= ?");
        v << InicioDia(Fecha);
    }
    // The inventory is sought by article alone, so a count of another lot or warehouse also sets
    // the starting point.
    const QDate inventario = FechaUltimoInventarioLibro(l, p, CodigoArticulo,
                                                        Fecha.isValid() ? Fecha : Reloj::Hoy());
    if (inventario.isValid()) {
        const THoraMovimiento hora = HoraInventarioLibro(l, p, CodigoArticulo, inventario);
        // With the first count at 09:00, a movement of that day at 08:00 is left out and one at
        // 09:00 stays. A time of zero seconds tells nothing about the order within the day, so the
        // whole day is taken.
        if (hora.Segundos() != 0) {
            sql += QStringLiteral(" AND (Fecha > ? OR (Fecha = ? AND Hora >= ?))");
            v << InicioDia(inventario) << InicioDia(inventario) << hora.AVariant();
        } else {
            sql += QStringLiteral(" AND Fecha >= ?");
            v << InicioDia(inventario);
        }
    }
    double suma = 0;
    bool bloqueNuevo = true;
    QDate fechaBloque;
    // The ledger order is essential: whether a count replaces or adds depends on the row before
    // it.
    for (const QVector<QVariant>& fila : l.Filas(sql + QStringLiteral(" ORDER BY Fecha, Hora, Numero"), v)) {
        const QString tipo = fila[0].toString();
        const QDate fecha = DiaDe(fila[1]);
        const double cantidad = fila[2].toDouble();
        // Counts of 10 and 5 on one day give 15, and an issue of 3 leaves 12. A further count of
        // 20 that same day then replaces the sum with 20, because the issue closed the block.
        if (tipo == QLatin1String("I")) {
            if (bloqueNuevo || fecha != fechaBloque) {
                suma = cantidad;
                fechaBloque = fecha;
                bloqueNuevo = false;
            } else {
                suma += cantidad;
            }
            continue;
        }
        // Any movement other than a count closes the block, even one that changes no quantity
        // below.
        bloqueNuevo = true;
        if (EsTipoEntrada(tipo) && !EsTipoEntradaDefectuosas(tipo))
            suma += cantidad;
        else if (EsTipoSalida(tipo))
            suma -= cantidad;
    }
    // Adding 0.1 three times and taking away 0.3 leaves about 5.6e-17 in a double; for a lot such
    // a remainder is returned as 0.
    return conLote && TMDAlmacen::ElLoteEstaACero(suma) ? 0.0 : suma;
}

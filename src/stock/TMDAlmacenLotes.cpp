// Lots and versions: existence, reservation, where a lot lies, its expiry and version, and
// whether a movement is the last of its lot or version.
#include "platform/base/Reloj.h"
#include "stock/TMDAlmacen.h"

#include "platform/db/SqlConnection.h"

#include <QRegularExpression>
#include <cmath>

// A lot counts as empty within 0.0001 on either side of zero, so a small negative remainder is
// empty too. The extra 1e-12 keeps a remainder of 0.0001 inside the limit when floating-point
// arithmetic leaves it a hair above: 0.0001 is empty, 0.0002 is not.
bool TMDAlmacen::ElLoteEstaACero(double Cantidad)
{
    return std::fabs(Cantidad) <= 0.0001 + 1e-12;
}

// A lot exists if it has moved on or after the article's last inventory up to today. With an
// inventory on 10 March, a lot last moved on 9 March no longer exists, while one moved on the 10th
// does. Without an inventory, one dated movement is enough.
bool TMDAlmacen::ExisteNumeroLote(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty())
        return false;
    const QDate inventario = FechaUltimoInventario(CodigoArticulo, Reloj::Hoy());
    // MAX over no rows gives NULL, which becomes an invalid date and makes the answer false.
    const QDate ultima = Valor(QStringLiteral("SELECT MAX(Fecha) FROM MOVIMTO WHERE CodigoArticulo = ?"
                                              " AND NumeroLote = ?"),
                               {CodigoArticulo, NumeroLote}).toDateTime().date();
    return ultima.isValid() && (!inventario.isValid() || ultima >= inventario);
}

// The reservations of an order are "article;lot" entries; each is compared whole, so that
// lot 1 is not found inside lot 12 nor article A inside article BA.
bool TMDAlmacen::EsLoteReservado(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty())
        return false;
    const QString buscado = CodigoArticulo + QLatin1Char(';') + NumeroLote;
    // The LIKE merely narrows down the orders to read, since it also finds the code inside longer
    // ones; the comparison of entries below decides.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT NumerosLoteReservados FROM ORDEN WHERE Situacion <> 'Cerrada'"
                       " AND NumerosLoteReservados LIKE ?"),
        {QStringLiteral("%") + CodigoArticulo + QStringLiteral("%")});
    if (!r.ok)
        return false;
    // Line breaks, bars and commas all separate entries, and a run of them counts as one.
    // "A;1|A;2, B;7" splits into three entries, the last with a leading space that the trimming
    // removes before it is compared.
    static const QRegularExpression separador(QStringLiteral("[\r\n|,]+"));
    for (const QVector<QVariant>& fila : r.rows) {
        const QStringList entradas = fila[0].toString().split(separador, Qt::SkipEmptyParts);
        for (const QString& e : entradas)
            if (e.trimmed() == buscado)
                return true;
    }
    return false;
}

// Finds the latest incoming movement that still tells where the lot lies, in two attempts from
// strict to loose. NumeroMovimiento returns the movement that gave the answer and stays 0 when
// there is none.
QString TMDAlmacen::UbicacionLote(const QString& CodigoArticulo, const QString& NumeroLote,
                                  int& NumeroMovimiento)
{
    NumeroMovimiento = 0;
    if (CodigoArticulo.isEmpty() || NumeroLote.isEmpty())
        return {};
    const QString tipos = QStringLiteral(" AND TipoMovimiento IN ('I', 'EC', 'EOF', 'EI', 'ET', 'EDF')");
    const QString orden = QStringLiteral(" ORDER BY Fecha DESC, Hora DESC, Numero DESC");
    // The strict attempt wants stock left in both the lot and the location, and a location that is
    // filled in. Movements older than the last 'I' movement of the same lot and location are
    // passed over; where there is no such movement, COALESCE compares the date with itself and the
    // row passes.
    TSqlResult r = Ejecutar(
        QStringLiteral("SELECT TOP 1 Numero, Ubicacion FROM MOVIMTO M WHERE CodigoArticulo = ?"
                       " AND NumeroLote = ? AND StockLote > 0 AND StockUbicacion > 0"
                       " AND Ubicacion <> '' AND Ubicacion IS NOT NULL"
                       " AND Fecha >= COALESCE((SELECT MAX(I.Fecha) FROM MOVIMTO I"
                       " WHERE I.CodigoArticulo = M.CodigoArticulo AND I.NumeroLote = M.NumeroLote"
                       " AND I.Ubicacion = M.Ubicacion AND I.TipoMovimiento = 'I'), M.Fecha)") +
            tipos + orden,
        {CodigoArticulo, NumeroLote});
    // The loose attempt runs when the first one succeeded without rows, not when it failed. It
    // drops the location conditions, so it can return a movement number together with an empty
    // location.
    if (r.ok && r.rows.isEmpty())
        r = Ejecutar(QStringLiteral("SELECT TOP 1 Numero, Ubicacion FROM MOVIMTO WHERE CodigoArticulo = ?"
                                    " AND NumeroLote = ? AND StockLote > 0") + tipos + orden,
                     {CodigoArticulo, NumeroLote});
    if (!r.ok || r.rows.isEmpty())
        return {};
    NumeroMovimiento = r.rows[0][0].toInt();
    return r.rows[0][1].toString();
}

QDate TMDAlmacen::FechaCaducidadLote(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty() || NumeroLote.isEmpty())
        return {};
    // The date 30 December 1899 stands for an empty date and is left out along with NULL, so the
    // newest movement with a real expiry date answers even if later ones carry none.
    return Valor(QStringLiteral("SELECT TOP 1 FechaCaducidad FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND NumeroLote = ? AND FechaCaducidad IS NOT NULL"
                                " AND FechaCaducidad <> ? ORDER BY Fecha DESC"),
                 {CodigoArticulo, NumeroLote, QDateTime(QDate(1899, 12, 30), QTime(0, 0))})
        .toDateTime().date();
}

QString TMDAlmacen::VersionLote(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty() || NumeroLote.isEmpty())
        return {};
    // Takes the highest version in the database's order, which need not be that of the lot's
    // latest movement.
    return Valor(QStringLiteral("SELECT TOP 1 Version FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND NumeroLote = ? ORDER BY Version DESC"),
                 {CodigoArticulo, NumeroLote}).toString();
}

// Ledger order backwards on the lot's (version's) own index: the key's leading fields are
// fixed by the conditions, so the engine reads the index from the end of the range and the
// first row that passes the warehouse condition answers; no sort, no other index.
TSentenciaAlmacen TMDAlmacen::SentenciaUltimoMovimiento(bool Version, const QString& CodigoArticulo,
                                                       const QString& Valor,
                                                       const QString& CodigoAlmacen,
                                                       const QDate& Fecha)
{
    // The text and the values grow together: each condition added must append its value at the
    // same point, because the markers are bound by position.
    TSentenciaAlmacen s;
    s.sql = Version ? QStringLiteral("SELECT TOP 1 Numero FROM MOVIMTO WHERE CodigoArticulo = ?"
                                     " AND Version = ?")
                    : QStringLiteral("SELECT TOP 1 Numero FROM MOVIMTO WHERE CodigoArticulo = ?"
                                     " AND NumeroLote = ?");
    s.valores = {CodigoArticulo, Valor};
    // Movement dates are stored at 00:00 with the hour in a field of its own, so comparing with
    // midnight of Fecha still takes in that whole day. An invalid date sets no limit.
    if (Fecha.isValid()) {
        s.sql += QStringLiteral(" AND Fecha <= ?");
        s.valores << QDateTime(Fecha, QTime(0, 0));
    }
    // An empty warehouse means the last movement in any warehouse.
    if (!CodigoAlmacen.isEmpty()) {
        s.sql += QStringLiteral(" AND CodigoAlmacen = ?");
        s.valores << CodigoAlmacen;
    }
    // NULL is the lowest date and time, as the index keeps it (Numero is never NULL).
    s.sql += QStringLiteral(" ORDER BY Fecha DESC NULLS LAST, Hora DESC NULLS LAST, Numero DESC");
    return s;
}

// Asks for the last movement within the conditions and compares its number with the given one. A
// failed query, a lot or version without movements and an empty article all answer false, the same
// as not being the last.
bool TMDAlmacen::EsUltimoMovimiento(bool Version, const QString& CodigoArticulo,
                                    const QString& Valor_, const QString& CodigoAlmacen,
                                    int NumeroMovimiento, const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty())
        return false;
    const TSentenciaAlmacen s =
        SentenciaUltimoMovimiento(Version, CodigoArticulo, Valor_, CodigoAlmacen, Fecha);
    const TSqlResult r = Ejecutar(s.sql, s.valores);
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() == NumeroMovimiento;
}

// Lot and warehouse change places between this signature and EsUltimoMovimiento. Both are texts,
// so the compiler would not notice a mix-up.
bool TMDAlmacen::EsUltimoMovimientoLote(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                        const QString& NumeroLote, int NumeroMovimiento)
{
    return EsUltimoMovimiento(false, CodigoArticulo, NumeroLote,
                              CodigoAlmacen, NumeroMovimiento, {});
}

// With a date, later movements are left out: a movement of 5 March followed by one of the 9th is
// the last as of the 7th, though not without a date.
bool TMDAlmacen::EsUltimoMovimientoLoteFecha(const QString& CodigoArticulo,
                                             const QString& CodigoAlmacen,
                                             const QString& NumeroLote, int NumeroMovimiento,
                                             const QDate& Fecha)
{
    return EsUltimoMovimiento(false, CodigoArticulo, NumeroLote,
                              CodigoAlmacen, NumeroMovimiento, Fecha);
}

// Versions are followed across all warehouses, hence the empty warehouse code.
bool TMDAlmacen::EsUltimoMovimientoVersion(const QString& CodigoArticulo, const QString& Version,
                                           int NumeroMovimiento)
{
    return EsUltimoMovimiento(true, CodigoArticulo, Version, {},
                              NumeroMovimiento, {});
}

bool TMDAlmacen::EsUltimoMovimientoVersionFecha(const QString& CodigoArticulo,
                                                const QString& Version, int NumeroMovimiento,
                                                const QDate& Fecha)
{
    return EsUltimoMovimiento(true, CodigoArticulo, Version, {},
                              NumeroMovimiento, Fecha);
}

// The versions the article's card lists (its current one and the others it names).
bool TMDAlmacen::ExisteVersion(const QString& CodigoArticulo, const QString& Version)
{
    // Empty lines are dropped, so an empty version does not exist for any article. Case is ignored
    // in the comparison.
    const QStringList versiones =
        ListaVersiones(CodigoArticulo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return versiones.contains(Version, Qt::CaseInsensitive);
}

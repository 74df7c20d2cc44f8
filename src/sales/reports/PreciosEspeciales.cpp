/*
 * Lists customers' special prices by running one UNION ALL statement and turning its rows into
 * TFilaPrecioEspecial. FilasPreciosEspeciales drives the work: SqlPreciosEspeciales writes the
 * text and hands back its bound values, FilaPrecioEspecial converts each row read, and a final
 * sort sets the order. The first half of the union reads CLIEARTI and the second CLIEARTR. Both
 * call their main table CA, so the same joins and range conditions serve either one, and both must
 * return their columns in the order of ColumnaPreciosEspeciales.
 */
#include "sales/reports/PreciosEspeciales.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <algorithm>

namespace
{
// Rows are read by position, so a column added or moved in the SQL must be moved here as well. The
// first thirteen are written out in each half of the union; the last five come from
// kColumnasComunesPrecios.
enum ColumnaPreciosEspeciales {
    kPeCliente,
    kPeArticulo,
    kPeLinea,
    kPePrecio,
    kPeDto1,
    kPeDto2,
    kPeDto3,
    kPeDesdeFecha,
    kPeHastaFecha,
    kPeDesdeCantidad,
    kPeHastaCantidad,
    kPeDescripcion,
    kPeCodigoAlternativo,
    kPeNombreCliente,
    kPeDescripcionArticulo,
    kPeCodigoAlternativoArticulo,
    kPeExisteCliente,
    kPePrecioTarifa
};

// The customer, the article and the price of the customer's price list for it (none without a
// customer record; a customer without list takes list 0), then the analysis-group joins.
QString UnionesPreciosEspeciales(const QString& GruposJoin)
{
    // The left joins keep a row whose customer, article or list price is not found, with nulls in
    // those columns. Without the test on C.Codigo, COALESCE would turn a customer not found into
    // list 0 and lend its row a price.
    return QStringLiteral(" LEFT JOIN CLIENTE C ON CA.CodigoCliente = C.Codigo"
                          " LEFT JOIN ARTICULO A ON CA.CodigoArticulo = A.Codigo"
                          " LEFT JOIN TARIFA T ON C.Codigo IS NOT NULL AND T.CodigoArticulo = "
                          "CA.CodigoArticulo AND T.NumeroTarifa = COALESCE(C.Tarifa, 0)") +
           GruposJoin;
}

// Ends in FROM so that each half can append its own table directly after it.
const char* const kColumnasComunesPrecios =
    ", C.Nombre, A.Descripcion, A.CodigoAlternativo, C.Codigo, T.Precio FROM ";

// Called once per half: each needs its own object, because it goes on to add conditions and values
// the other must not have.
TCondicionesListadoVentas RangosPreciosEspeciales(const TSeleccionPreciosEspeciales& S,
                                                  const QString& GruposWhere)
{
    TCondicionesListadoVentas w;
    w.Entero(QStringLiteral("CA.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Texto(QStringLiteral("CA.CodigoArticulo"), S.DesdeArticulo, S.HastaArticulo);
    if (!GruposWhere.trimmed().isEmpty())
        w.Agregar(GruposWhere.trimmed());
    return w;
}

QString SqlPreciosEspeciales(const TSeleccionPreciosEspeciales& S, TModuloDatos* Modulo,
                             QVariantList& Valores)
{
    QString join, where;
    // Without a module or group ranges both texts stay empty, and the groups neither join nor
    // restrict anything.
    if (Modulo && !S.RangosGruposAnalisis.trimmed().isEmpty())
        Modulo->AsignaCondicionesSQLGA(
            S.RangosGruposAnalisis,
            QStringLiteral("CLIENTE=CA.CodigoCliente\r\nARTICULO=CA.CodigoArticulo"), join, where);
    TCondicionesListadoVentas especificaciones = RangosPreciosEspeciales(S, where);
    // Applies to the first half only: a specification with neither price nor discount is left out,
    // yet its ranges are still listed.
    especificaciones.Agregar(QStringLiteral("(CA.PrecioVenta <> 0 OR CA.DtoLinea1 <> 0 OR "
                                            "CA.DtoLinea2 <> 0 OR CA.DtoLinea3 <> 0)"));
    // A range in force on the reference day (its whole day); an empty bound is open.
    TCondicionesListadoVentas rangos = RangosPreciosEspeciales(S, where);
    // For a reference day of 15 March, a range starting on the 15th at 10:00 and one ending on the
    // 15th at 00:00 both count: the start is compared with the next day, the end with the
    // beginning of the day itself.
    const QDateTime dia = InicioDia(S.FechaReferencia);
    rangos.Agregar(
        QStringLiteral("(CA.DesdeFecha < ? OR CA.DesdeFecha IS NULL OR CA.DesdeFecha = ?)"),
        {DiaSiguienteListado(S.FechaReferencia), FechaVacia()});
    rangos.Agregar(
        QStringLiteral("(CA.HastaFecha >= ? OR CA.HastaFecha IS NULL OR CA.HastaFecha = ?)"),
        {dia, FechaVacia()});
    // The range must lie wholly inside the selection: 10 to 100 takes a range of 10 to 50 but
    // leaves out 5 to 50 and 50 to 200.
    rangos.Agregar(QStringLiteral("CA.DesdeCantidad >= ? AND CA.HastaCantidad <= ?"),
                   {S.DesdeCantidad, S.HastaCantidad});
    // The values fill the question marks by position, so those of the first SELECT must come
    // before those of the second.
    Valores = especificaciones.Valores() + rangos.Valores();
    const QString comunes = QLatin1String(kColumnasComunesPrecios);
    // The constants stand in for the line, dates and quantities a specification lacks, keeping
    // both halves aligned. In the second half the inner join to CLIEARTI supplies the texts, so a
    // range without its specification is not listed.
    return QStringLiteral("SELECT CA.CodigoCliente, CA.CodigoArticulo, 0, CA.PrecioVenta, "
                          "CA.DtoLinea1, CA.DtoLinea2, CA.DtoLinea3, NULL, NULL, 0, 0, "
                          "CA.Descripcion, CA.CodigoAlternativo") +
           comunes + QStringLiteral("CLIEARTI CA") + UnionesPreciosEspeciales(join) +
           QStringLiteral(" WHERE ") + especificaciones.Sql() +
           QStringLiteral(" UNION ALL SELECT CA.CodigoCliente, CA.CodigoArticulo, CA.Linea, "
                          "CA.PrecioVenta, CA.DtoLinea1, CA.DtoLinea2, CA.DtoLinea3, "
                          "CA.DesdeFecha, CA.HastaFecha, CA.DesdeCantidad, CA.HastaCantidad, "
                          "CLA.Descripcion, CLA.CodigoAlternativo") +
           comunes +
           QStringLiteral("CLIEARTR CA JOIN CLIEARTI CLA ON CA.CodigoCliente = CLA.CodigoCliente "
                          "AND CA.CodigoArticulo = CLA.CodigoArticulo") +
           UnionesPreciosEspeciales(join) + QStringLiteral(" WHERE ") + rangos.Sql();
}

// The text of a row's own column, else the article's.
QString PropioOArticulo(const QVariant& Propio, const QVariant& Articulo)
{
    const QString propio = TextoValor(Propio);
    return propio.isEmpty() ? TextoValor(Articulo) : propio;
}

// A null and the stored empty date both mean an open bound; they become the same invalid
// QDateTime.
QDateTime LimiteRangoPrecios(const QVariant& Valor)
{
    const QDateTime fecha = Valor.isNull() ? QDateTime() : SqlDateTimeArgument(Valor);
    return EsFechaVacia(fecha) ? QDateTime() : fecha;
}

TFilaPrecioEspecial FilaPrecioEspecial(const QVector<QVariant>& f,
                                       const TSeleccionPreciosEspeciales& S)
{
    TFilaPrecioEspecial p;
    p.CodigoCliente = f[kPeCliente].toLongLong();
    p.CodigoArticulo = TextoValor(f[kPeArticulo]);
    p.Linea = f[kPeLinea].toInt();
    // The increase comes after the choice of price, so it raises a price-list price too: own price
    // 0, list price 20 and 10 percent give 22. The discounts are copied without it.
    const double precio = NumeroValor(f[kPePrecio]);
    // A price the specification leaves at 0 is the customer's price-list price (0 without it).
    p.Precio = PrecioIncrementado(EsCero(precio) ? NumeroValor(f[kPePrecioTarifa]) : precio, S);
    p.Dto1 = NumeroValor(f[kPeDto1]);
    p.Dto2 = NumeroValor(f[kPeDto2]);
    p.Dto3 = NumeroValor(f[kPeDto3]);
    p.DesdeFecha = LimiteRangoPrecios(f[kPeDesdeFecha]);
    p.HastaFecha = LimiteRangoPrecios(f[kPeHastaFecha]);
    p.DesdeCantidad = NumeroValor(f[kPeDesdeCantidad]);
    p.HastaCantidad = NumeroValor(f[kPeHastaCantidad]);
    p.Descripcion = PropioOArticulo(f[kPeDescripcion], f[kPeDescripcionArticulo]);
    p.CodigoAlternativo =
        PropioOArticulo(f[kPeCodigoAlternativo], f[kPeCodigoAlternativoArticulo]);
    p.Nombre = TextoValor(f[kPeNombreCliente]);
    return p;
}
} // namespace

double PrecioIncrementado(double Precio, const TSeleccionPreciosEspeciales& S)
{
    if (S.PorcentajeIncremento == 0)
        return Precio;
    // 19.99 raised by 5 percent is 20.9895, which two decimals round to 20.99. A negative
    // percentage also gets here and lowers the price.
    return Redondear(std::max(S.NumeroDecimales, 0), Precio * (1 + S.PorcentajeIncremento / 100));
}

// The statement has already returned all its rows when Cancelado is first asked, so cancelling
// only cuts the conversion short. Filas is emptied again then, and the caller never receives a
// partial listing.
bool FilasPreciosEspeciales(TSqlConnection& Conexion, TModuloDatos* Modulo,
                            const TSeleccionPreciosEspeciales& S,
                            QVector<TFilaPrecioEspecial>& Filas, QString& Error,
                            const std::function<bool()>& Cancelado,
                            const std::function<void(const QString&)>& Progreso)
{
    Filas.clear();
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlPreciosEspeciales(S, Modulo, valores), valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Filas.reserve(r.rows.size());
    for (const auto& f : r.rows) {
        if (Cancelado && Cancelado()) {
            Filas.clear();
            return false;
        }
        Filas.append(FilaPrecioEspecial(f, S));
        if (Progreso)
            Progreso(QStringLiteral("Cliente: ") + QString::number(Filas.last().CodigoCliente) +
                     QStringLiteral(" Articulo: ") + Filas.last().CodigoArticulo);
    }
    // The specification before its ranges; codes compared as the key index compares them.
    std::stable_sort(Filas.begin(), Filas.end(),
                     [](const TFilaPrecioEspecial& a, const TFilaPrecioEspecial& b) {
                         if (a.CodigoCliente != b.CodigoCliente)
                             return a.CodigoCliente < b.CodigoCliente;
                         // Codes differing only in case count as equal here, so their rows are
                         // ordered by line.
                         if (const int c = a.CodigoArticulo.compare(b.CodigoArticulo,
                                                                    Qt::CaseInsensitive))
                             return c < 0;
                         return a.Linea < b.Linea;
                     });
    return true;
}

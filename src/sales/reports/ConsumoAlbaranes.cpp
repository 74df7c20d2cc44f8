/*
 * Builds the delivery-note consumption statistics: one bound statement brings the note lines, and
 * a map adds them up by a key of customer, name, article, note and price. The key's order is also
 * the order of the output, so the map both groups and sorts. Details that the selection does not
 * ask for stay at their default in the key, which is how lines merge into coarser rows. The
 * statement's text and its bound values come from the same condition builder and must be kept in
 * step. The output is filled once the last line has been taken, so a failed or cancelled run
 * leaves it empty.
 */
#include "sales/reports/ConsumoAlbaranes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <map>
#include <tuple>

namespace
{
// Positions of the columns in kSelectConsumoAlbaranes, in the same order. Rows are read by these
// indexes, so a column added, removed or moved in the SELECT must change here in the same place,
// or later fields would be read from the wrong column.
enum ColumnaConsumoAlbaranes {
    kCaAlbaran,
    kCaArticulo,
    kCaDescripcion,
    kCaPrecio,
    kCaCantidad,
    kCaImporte,
    kCaCliente,
    kCaNombre,
    kCaFecha,
    kCaCambio,
    kCaCIF,
    kCaDireccion,
    kCaPoblacion,
    kCaProvincia,
    kCaNombreCliente,
    kCaDescripcionArticulo
};

// Ends after the join of lines and notes so that the analysis groups' join can follow it and refer
// to L and A. The look-up joins come after that.
const char* const kSelectConsumoAlbaranes =
    "SELECT L.NumeroAlbaran, L.CodigoArticulo, L.Descripcion, L.Precio, L.Cantidad, L.Importe, "
    "A.CodigoCliente, A.Nombre, A.Fecha, A.Cambio, A.CIF, A.Direccion, A.Poblacion, A.Provincia, "
    "C.Nombre AS NombreCliente, AR.Descripcion AS DescripcionArticulo FROM LALBARAN L JOIN "
    "ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran ";

// The customer's first purchasing central, as the invoicing module takes it.
const char* const kJoinsConsumoAlbaranes =
    " LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente"
    " LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo"
    " LEFT JOIN (SELECT CodigoCliente, MIN(Codigo) AS Central FROM LCENTRAL GROUP BY "
    "CodigoCliente) LC ON LC.CodigoCliente = A.CodigoCliente";

// Puts the conditions together in w and hands their bound values back through Valores, in the
// order in which the conditions were added.
QString SqlConsumoAlbaranes(const TSeleccionConsumoAlbaranes& S, TModuloDatos* Modulo,
                            QVariantList& Valores)
{
    TCondicionesListadoVentas w;
    // Warehouse transfers move stock, they sell nothing.
    w.Agregar(QStringLiteral("COALESCE(A.CodigoAlmacenEntrada, '') = ?"), {QStringLiteral("")});
    w.Entero(QStringLiteral("A.NumeroAlbaran"), S.DesdeAlbaran, S.HastaAlbaran);
    w.Fecha(QStringLiteral("A.Fecha"), S.DesdeFecha, S.HastaFecha);
    w.Entero(QStringLiteral("A.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Entero(QStringLiteral("A.CodigoAgente"), S.DesdeAgente, S.HastaAgente);
    w.Entero(QStringLiteral("A.CodigoResponsableCuenta"), S.DesdeResponsableCuenta,
             S.HastaResponsableCuenta);
    w.Texto(QStringLiteral("A.CodigoAgrupacion"), S.DesdeAgrupacion, S.HastaAgrupacion);
    w.Texto(QStringLiteral("L.CodigoArticulo"), S.DesdeArticulo, S.HastaArticulo);
    // A customer in no central has no LC row, and COALESCE makes that 0, so such customers pass
    // when the range takes in 0.
    w.Entre(QStringLiteral("COALESCE(LC.Central, 0)"), S.DesdeCentral, S.HastaCentral);
    // An uninvoiced line carries invoice number 0. Leaving out the invoiced lines asks for the
    // range 0 to 0, leaving out the pending ones asks for 1 and up. With both boxes off the two
    // ranges share no number.
    if (!S.ListarFacturado)
        w.Entero(QStringLiteral("L.NumeroFactura"), 0, 0);
    if (!S.ListarNoFacturado)
        w.Entero(QStringLiteral("L.NumeroFactura"), 1, 999999999);
    if (S.ExcluirNoComputables)
        w.SinNoComputables(
            QStringLiteral("NC.NumeroAlbaran = L.NumeroAlbaran AND NC.Linea = L.Linea"),
            S.DesdeFecha, S.HastaFecha);
    QString join;
    // The text tells the module which column stands for each analysis entity in this statement. It
    // answers with a join and a condition; the condition is added without values, so it must carry
    // no markers of its own.
    if (Modulo && !S.RangosGruposAnalisis.trimmed().isEmpty()) {
        QString where;
        Modulo->AsignaCondicionesSQLGA(
            S.RangosGruposAnalisis,
            QStringLiteral("ARTICULO=L.CodigoArticulo\r\nCLIENTE=A.CodigoCliente\r\nAGENTE=A."
                           "CodigoAgente"),
            join, where);
        if (!where.trimmed().isEmpty())
            w.Agregar(where.trimmed());
    }
    // Taken after the last condition, because values added later would be missing from the bound
    // list.
    Valores = w.Valores();
    // The line order matters beyond looks: the last line read for a row sets its description and
    // header, so a fixed order makes that choice repeatable.
    return w.Con() + QLatin1String(kSelectConsumoAlbaranes) + join +
           QLatin1String(kJoinsConsumoAlbaranes) + QStringLiteral(" WHERE ") + w.Sql() +
           QStringLiteral(" ORDER BY L.NumeroAlbaran, L.Linea");
}

// The note's customer data: name, tax number and address.
QString DatosClienteAlbaran(const QVector<QVariant>& f)
{
    return TextoValor(f[kCaNombre]) + QStringLiteral(", CIF: ") + TextoValor(f[kCaCIF]) +
           QStringLiteral(", Dir: ") + TextoValor(f[kCaDireccion]) + QLatin1Char(' ') +
           TextoValor(f[kCaPoblacion]) + QLatin1Char(' ') + TextoValor(f[kCaProvincia]);
}

// The price as the rows are told apart by: its text with "." for decimals.
QString TextoPrecioConsumo(double Precio)
{
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 gives "0.3", the
    // same key as 0.3, and 12.50 gives "12.5".
    return QString::number(Precio, 'g', 15);
}

using TClaveConsumo = std::tuple<QVariant, QVariant, QVariant, qint64, QString>;

// Orders the map's keys field by field. It must stay a strict ordering over the same five fields
// that tell rows apart, since two keys that are neither less nor greater share one row.
struct TMenorClaveConsumo {
    static int Comparar(const QVariant& a, const QVariant& b)
    {
        // The type of a decides for both sides, which holds because a map's keys are built with
        // one classification and so have the same type in each position. Customer codes compare as
        // numbers, 9 before 10, where text would put "10" first.
        if (a.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
        return a.toString().compare(b.toString());
    }
    bool operator()(const TClaveConsumo& a, const TClaveConsumo& b) const
    {
        // The first field that differs decides; equal fields pass the decision on to the note
        // number and then to the price text.
        for (int c : {Comparar(std::get<0>(a), std::get<0>(b)),
                      Comparar(std::get<1>(a), std::get<1>(b)),
                      Comparar(std::get<2>(a), std::get<2>(b))})
            if (c != 0)
                return c < 0;
        if (std::get<3>(a) != std::get<3>(b))
            return std::get<3>(a) < std::get<3>(b);
        return std::get<4>(a) < std::get<4>(b);
    }
};

// The row's key in the order of the classification.
TClaveConsumo ClaveConsumo(const TFilaConsumoAlbaranes& f, bool PorArticulo)
{
    // Stored as a 64-bit integer so that Comparar sees LongLong and compares numerically.
    const QVariant cliente = QVariant::fromValue(f.CodigoCliente);
    // Both shapes hold the same five fields, so the classification changes the order of the rows
    // and not which lines are added together.
    if (PorArticulo)
        return {f.CodigoArticulo, cliente, f.Nombre, f.NumeroAlbaran, f.TextoPrecio};
    return {cliente, f.Nombre, f.CodigoArticulo, f.NumeroAlbaran, f.TextoPrecio};
}
} // namespace

// Reads the lines, skips those outside the name range, and adds the others to their row. On
// cancelling it answers false and leaves Error as it was, which tells a stop from a failed read.
bool FilasConsumoAlbaranes(TSqlConnection& Conexion, TModuloDatos* Modulo,
                           const TSeleccionConsumoAlbaranes& S,
                           QVector<TFilaConsumoAlbaranes>& Filas, QString& Error,
                           const std::function<bool()>& Cancelado,
                           const std::function<void(const QString&)>& Progreso)
{
    Filas.clear();
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlConsumoAlbaranes(S, Modulo, valores), valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // Any other classification text gives the order by customer.
    const bool porArticulo = S.TipoClasificacion == QLatin1String("PorArticulo");
    std::map<TClaveConsumo, TFilaConsumoAlbaranes, TMenorClaveConsumo> filas;
    for (const auto& f : r.rows) {
        if (Cancelado && Cancelado())
            return false;
        if (Progreso)
            Progreso(QStringLiteral("Procesando Albaranes ") +
                     QString::number(f[kCaAlbaran].toLongLong()) + QStringLiteral(" - ") +
                     TextoValor(f[kCaArticulo]));
        // Holds the key fields of this line. What the selection does not ask for keeps its
        // default: without the maximum detail, notes 12 and 15 of one customer both count as note
        // 0 and add up in one row.
        TFilaConsumoAlbaranes n;
        n.CodigoCliente = f[kCaCliente].toLongLong();
        n.CodigoArticulo = TextoValor(f[kCaArticulo]);
        if (S.DetallarMinoristas) {
            n.Nombre = TextoValor(f[kCaNombre]);
            // Compared character by character by code, whatever the database's collation.
            if (n.Nombre < S.DesdeNombre || n.Nombre > S.HastaNombre)
                continue;
        } else {
            n.Nombre = TextoValor(f[kCaNombreCliente]);
        }
        if (S.MaximoNivelDetalle) {
            n.NumeroAlbaran = f[kCaAlbaran].toLongLong();
            n.Fecha = SqlDateTimeArgument(f[kCaFecha]);
        }
        // With prices hidden each line takes price 0 and text "0", so lines sold at different
        // prices fall into the same row.
        n.Precio = S.MostrarPrecios ? f[kCaPrecio].toDouble() : 0;
        n.TextoPrecio = TextoPrecioConsumo(n.Precio);
        // An existing row is left as it is, with the sums it has gathered; n is stored just for a
        // new key, with its sums at zero. Both cases then go through the additions below.
        TFilaConsumoAlbaranes& fila =
            filas.try_emplace(ClaveConsumo(n, porArticulo), n).first->second;
        // The last line of a row gives its description, as each line writes it.
        fila.Descripcion = porArticulo ? DatosClienteAlbaran(f) : TextoValor(f[kCaDescripcion]);
        // The note number is non-zero just under the maximum detail, where a customer row belongs
        // to one note and can show that note's data.
        fila.Cabecera = porArticulo ? TextoValor(f[kCaDescripcionArticulo])
                        : fila.NumeroAlbaran != 0 ? DatosClienteAlbaran(f)
                                                  : fila.Nombre;
        fila.Cantidad += f[kCaCantidad].toDouble();
        const double importe = f[kCaImporte].toDouble();
        const double cambio = f[kCaCambio].toDouble();
        // Converted line by line before adding, because a row can gather notes with different
        // rates. Without a module the line is multiplied by its rate, a rate of 0 counting as 1:
        // 50 at rate 0 stays 50, at 1.1 it becomes 55.
        fila.Importe += TImporte::DeDouble(
            Modulo ? Modulo->ValorAlCambio(importe, cambio)
                   : Redondear(TModuloDatos::DecimalesMonedaBase,
                               importe * (cambio == 0 ? 1 : cambio)));
    }
    Filas.reserve(int(filas.size()));
    // Walking the map gives the rows already sorted by key. They can be moved out because the map
    // ends with this function.
    for (auto& [clave, fila] : filas)
        Filas.append(std::move(fila));
    return true;
}

// The title shows the date range and none of the other filters.
QString TituloConsumoAlbaranes(const TSeleccionConsumoAlbaranes& S)
{
    const auto fecha = [](const QDate& d) { return rutinas::FechaHoraATexto(InicioDia(d)); };
    return QStringLiteral("Estadística de Consumo de Albaranes (") + fecha(S.DesdeFecha) +
           QStringLiteral(" - ") + fecha(S.HastaFecha) + QStringLiteral(") ");
}

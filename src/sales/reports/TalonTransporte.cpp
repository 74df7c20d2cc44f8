/*
 * Turns the delivery notes of one query into rows for the print engine's run table. Three layouts
 * are tied together by position alone: the column table, the select list with its enum, and the
 * order in which a row is filled, so a column added or moved in one has to follow in the others.
 * The first note of a key builds the whole row and later ones only add to it. The rows wait in an
 * ordered map, whose order becomes that of the output.
 */
#include "sales/reports/TalonTransporte.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <map>
#include <tuple>

// FilaTalon appends its values in exactly this order, and the kFila positions index into it:
// PesoNeto is entry 31 counting from zero, Albaranes entry 36.
const TColumnaTablaListado kColumnasTalonTransporte[40] = {
    {"CodigoTransportista", "ftSmallint", 0},
    {"CodigoCliente", "ftInteger", 0},
    {"CodigoDireccionEnvio", "ftString", 10},
    {"TipoPortes", "ftString", 10},
    {"NumeroCopias", "ftSmallint", 0},
    {"Fecha", "ftDateTime", 0},
    {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},
    {"Pais", "ftString", 40},
    {"CIF", "ftString", 30},
    {"PlazoEntrega", "ftString", 30},
    {"NombreTransportista", "ftString", 40},
    {"DireccionTransportista", "ftString", 40},
    {"CodigoPostalTransportista", "ftString", 20},
    {"PoblacionTransportista", "ftString", 40},
    {"ProvinciaTransportista", "ftString", 40},
    {"PaisTransportista", "ftString", 40},
    {"NombreReexpedidor", "ftString", 40},
    {"DireccionReexpedidor", "ftString", 40},
    {"CodigoPostalReexpedidor", "ftString", 20},
    {"PoblacionReexpedidor", "ftString", 40},
    {"ProvinciaReexpedidor", "ftString", 40},
    {"PaisReexpedidor", "ftString", 40},
    {"TipoEmbalaje", "ftString", 30},
    {"MarcasEmbalaje", "ftString", 20},
    {"ImportePortes", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0},
    {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0},
    {"Volumen", "ftFloat", 0},
    {"Incoterms", "ftString", 40},
    {"NumeroBultos", "ftFloat", 0},
    {"Albaranes", "ftMemo", 10},
    {"Reexpedidor", "ftString", 40},
    {"Observaciones", "ftMemo", 10},
    {"ObservacionesTransporte", "ftMemo", 10}};

namespace
{
// The statement's columns, in the run table's order from Nombre on where they are the note's.
enum ColumnaTalonTransporte {
    // Positions in the select list, counted from zero. From kTtNombre to kTtNumeroBultos a value
    // lands one place further on in the run-table row, 5 to 6 for instance, because that row
    // starts with six columns and the statement with five.
    kTtAlbaran,
    kTtTransporte,
    kTtCliente,
    kTtDireccionEnvio,
    kTtTipoPortes,
    kTtNombre, // to kTtCIF, the note's address block
    // The address block has eight columns, so this is 5 + 7 = 12 and the delivery term follows at
    // 13.
    kTtCIF = kTtNombre + 7,
    kTtPlazoEntrega,
    kTtTransportista, // six carrier columns, then six of the forwarder
    // 14 + 6 = 20; the forwarder's block then runs to 25, which puts kTtTipoEmbalaje at 26.
    kTtReexpedidorDatos = kTtTransportista + 6,
    kTtTipoEmbalaje = kTtReexpedidorDatos + 6,
    kTtMarcasEmbalaje,
    kTtImportePortes,
    kTtImporteEmbalaje,
    kTtPesoNeto,
    kTtPesoBruto,
    kTtVolumen,
    kTtIncoterms,
    kTtNumeroBultos,
    kTtReexpedidor,
    kTtObservaciones
};

// Where the summed columns and the note list sit in a run-table row.
enum { kFilaPesoNeto = 31, kFilaPesoBruto = 32, kFilaBultos = 35, kFilaAlbaranes = 36 };

using TClaveTalon = std::tuple<int, qint64, QString, QString>;

// Builds the complete row of a group from its first delivery note. The first four values are the
// group's key, converted just as FilasTalonTransporte converts them for the map.
QVariantList FilaTalon(const QVector<QVariant>& f, const TSeleccionTalonTransporte& S,
                       const QDate& Hoy)
{
    const auto texto = [&f](int i) { return TextoValor(f[i]); };
    const auto numero = [&f](int i) { return NumeroValor(f[i]); };
    QVariantList fila{f[kTtTransporte].toInt(), f[kTtCliente].toLongLong(),
                      texto(kTtDireccionEnvio), texto(kTtTipoPortes), S.NumeroCopias,
                      InicioDia(Hoy)};
    for (int i = kTtNombre; i <= kTtCIF; ++i)
        fila << texto(i);
    fila << texto(kTtPlazoEntrega);
    // One loop covers both blocks, carrier and forwarder, positions 14 to 25, because they are
    // adjacent in the statement and in the run table.
    for (int i = kTtTransportista; i < kTtTipoEmbalaje; ++i)
        fila << texto(i);
    // Fills run-table columns 27 to 39. The note number goes in as text because SumarTalon extends
    // it into a list, and the last column is drawn from the same remarks through ValorClave.
    fila << texto(kTtTipoEmbalaje) << texto(kTtMarcasEmbalaje) << numero(kTtImportePortes)
         << numero(kTtImporteEmbalaje) << numero(kTtPesoNeto) << numero(kTtPesoBruto)
         << numero(kTtVolumen) << texto(kTtIncoterms) << numero(kTtNumeroBultos)
         << QString::number(f[kTtAlbaran].toLongLong()) << texto(kTtReexpedidor)
         << texto(kTtObservaciones)
         << ValorClave(QStringLiteral("Observaciones de Talón de Transporte"),
                       texto(kTtObservaciones));
    return fila;
}

// Adds a further delivery note to a row FilaTalon has built. With note 101 of 2 packages in the
// row, note 105 of 3 packages leaves "101, 105" and 5.
void SumarTalon(QVariantList& Fila, const QVector<QVariant>& f)
{
    Fila[kFilaAlbaranes] =
        Fila[kFilaAlbaranes].toString() + QStringLiteral(", ") + QString::number(f[kTtAlbaran].toLongLong());
    Fila[kFilaBultos] = Fila[kFilaBultos].toDouble() + NumeroValor(f[kTtNumeroBultos]);
    Fila[kFilaPesoNeto] = Fila[kFilaPesoNeto].toDouble() + NumeroValor(f[kTtPesoNeto]);
    Fila[kFilaPesoBruto] = Fila[kFilaPesoBruto].toDouble() + NumeroValor(f[kTtPesoBruto]);
}
} // namespace

bool FilasTalonTransporte(TSqlConnection& Conexion, const TSeleccionTalonTransporte& S,
                          const QDate& Hoy, QVector<QVariantList>& Filas, QString& Error)
{
    // Cleared before the query, so a failed read leaves no rows of an earlier run.
    Filas.clear();
    // Plain pairs of bounds; the upper date takes its whole day.
    TCondicionesListadoVentas w;
    w.Entre(QStringLiteral("A.NumeroAlbaran"), S.DesdeAlbaran, S.HastaAlbaran);
    w.Agregar(QStringLiteral("A.Fecha >= ? AND A.Fecha < ?"),
              {InicioDia(S.DesdeFecha), DiaSiguienteListado(S.HastaFecha)});
    w.Entre(QStringLiteral("A.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Entre(QStringLiteral("A.CodigoTransporte"), S.DesdeTransportista, S.HastaTransportista);
    // TRANSPRT is joined twice, as carrier and as forwarder, and the left joins keep a note that
    // has no matching record in it. The order by number matters beyond the listing: it makes the
    // lowest note of each group the one that supplies its unsummed values, and it keeps the joined
    // note list ascending.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral(
            "SELECT A.NumeroAlbaran, A.CodigoTransporte, A.CodigoCliente, A.CodigoDireccionEnvio, "
            "A.TipoPortes, A.Nombre, A.RazonSocial, A.Direccion, A.CodigoPostal, A.Poblacion, "
            "A.Provincia, A.Pais, A.CIF, A.PlazoEntrega, T.Nombre, T.Direccion, T.CodigoPostal, "
            "T.Poblacion, T.Provincia, T.Pais, R.Nombre, R.Direccion, R.CodigoPostal, "
            "R.Poblacion, R.Provincia, R.Pais, A.TipoEmbalaje, A.MarcasEmbalaje, "
            "A.ImportePortes, A.ImporteEmbalaje, A.PesoNeto, A.PesoBruto, A.Volumen, "
            "A.Incoterms, A.NumeroBultos, A.Reexpedidor, A.Observaciones FROM ALBARAN A "
            "LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte "
            "LEFT JOIN TRANSPRT R ON R.Codigo = A.CodigoReexpedidor WHERE ") +
            w.Sql() + QStringLiteral(" ORDER BY A.NumeroAlbaran"),
        w.Valores());
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // An ordered map gives the key order the caller is promised: carrier and customer compare as
    // numbers, address and carriage terms as text.
    std::map<TClaveTalon, QVariantList> talones;
    for (const auto& f : r.rows) {
        const TClaveTalon clave{f[kTtTransporte].toInt(), f[kTtCliente].toLongLong(),
                                TextoValor(f[kTtDireccionEnvio]), TextoValor(f[kTtTipoPortes])};
        const auto it = talones.find(clave);
        if (it == talones.end())
            talones.emplace(clave, FilaTalon(f, S, Hoy));
        else
            SumarTalon(it->second, f);
    }
    // The rows are moved out rather than copied, which is fine because the map is dropped on
    // return.
    for (auto& [clave, fila] : talones)
        Filas.append(std::move(fila));
    return true;
}

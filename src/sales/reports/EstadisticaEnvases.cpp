#include "sales/reports/EstadisticaEnvases.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"
#include "stock/CodigosAlternativos.h"

#include <map>
#include <tuple>

namespace
{
enum ColumnaEstadisticaEnvases {
    kEeCliente,
    kEeAlbaran,
    kEeFecha,
    kEeArticulo,
    kEeDescripcion,
    kEeEnvase,
    kEeNombre,
    kEeDescripcionEnvase
};

using TClaveEnvases = std::tuple<qint64, qint64, QString, QString>;
} // namespace

bool FilasEstadisticaEnvases(TSqlConnection& Conexion, TMDAlmacen* Almacen,
                             const TSeleccionEstadisticaEnvases& S,
                             QVector<TFilaEstadisticaEnvases>& Filas, QString& Error)
{
    Filas.clear();
    // Plain pairs of bounds: a note without date, number or customer is not counted; the upper
    // date takes its whole day.
    TCondicionesListadoVentas w;
    w.Entre(QStringLiteral("A.NumeroAlbaran"), S.DesdeAlbaran, S.HastaAlbaran);
    w.Entre(QStringLiteral("A.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Agregar(QStringLiteral("A.Fecha >= ? AND A.Fecha < ?"),
              {InicioDia(S.DesdeFecha), DiaSiguienteListado(S.HastaFecha)});
    // Each packing line with the delivery-note line it holds (the inner join leaves out those
    // whose line is gone), in the order the notes are counted: the first packing line of a row
    // gives it its description.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT A.CodigoCliente, A.NumeroAlbaran, A.Fecha, L.CodigoArticulo, "
                       "L.Descripcion, P.CodigoEnvase, C.Nombre, E.Descripcion FROM ALBARAN A "
                       "JOIN LPACKING P ON P.NumeroAlbaran = A.NumeroAlbaran "
                       "JOIN LALBARAN L ON L.NumeroAlbaran = P.NumeroAlbaran AND L.Linea = "
                       "P.LineaAlbaran "
                       "LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                       "LEFT JOIN ENVASE E ON E.Codigo = P.CodigoEnvase WHERE ") +
            w.Sql() + QStringLiteral(" ORDER BY A.Fecha, A.NumeroAlbaran, P.Linea"),
        w.Valores());
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    std::map<TClaveEnvases, TFilaEstadisticaEnvases> filas;
    for (const auto& f : r.rows) {
        TFilaEstadisticaEnvases n;
        n.CodigoCliente = f[kEeCliente].toLongLong();
        n.NumeroAlbaran = f[kEeAlbaran].toLongLong();
        n.CodigoArticulo = TextoValor(f[kEeArticulo]);
        n.CodigoEnvase = TextoValor(f[kEeEnvase]);
        const auto [fila, nueva] = filas.try_emplace(
            TClaveEnvases{n.CodigoCliente, n.NumeroAlbaran, n.CodigoArticulo, n.CodigoEnvase});
        if (nueva) {
            n.Fecha = SqlDateTimeArgument(f[kEeFecha]);
            n.Descripcion = TextoValor(f[kEeDescripcion]);
            n.Nombre = TextoValor(f[kEeNombre]);
            n.DescripcionEnvase = TextoValor(f[kEeDescripcionEnvase]);
            fila->second = n;
        }
        fila->second.CantidadEnvases += 1;
    }
    Filas.reserve(int(filas.size()));
    for (auto& [clave, fila] : filas)
        Filas.append(std::move(fila));
    if (Almacen)
        CodigosAlternativosFilas(*Almacen, Filas);
    return true;
}

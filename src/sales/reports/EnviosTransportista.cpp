/*
 * Reads the delivery notes of a selection with one SELECT and turns them into listing rows, in
 * carrier and note order. Dates, notes, customers and carriers are filtered in the SQL, while the
 * carriage terms are compared afterwards in C++. The SELECT and the column enum are tied by
 * position, and the row loop and the address block both read through that enum. The title is built
 * from the selection alone and needs no query.
 */
#include "sales/reports/EnviosTransportista.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/reports/CondicionesListadosVentas.h"

namespace
{
// The values are positions in the SELECT of EnviosPorTransportista, so a column added or moved
// there must move here too. kEtExisteTransportista is T.Codigo, the joined carrier's own code.
enum ColumnaEnviosTransportista {
    kEtTransporte,
    kEtAlbaran,
    kEtFecha,
    kEtCliente,
    kEtNombre,
    kEtDireccion,
    kEtCodigoPostal,
    kEtPoblacion,
    kEtProvincia,
    kEtPais,
    kEtPortes,
    kEtEmbalaje,
    kEtTipoPortes,
    kEtTipoEmbalaje,
    kEtPesoNeto,
    kEtPesoBruto,
    kEtBultos,
    kEtVolumen,
    kEtExisteTransportista,
    kEtNombreTransportista
};

// Four lines: name, street, "postcode town - province country" and packing type. Separators stay
// when a part is empty.
QString MembreteEnviosTransportista(const QVector<QVariant>& f)
{
    const QString crlf = QStringLiteral("\r\n");
    return f[kEtNombre].toString() + crlf + f[kEtDireccion].toString() + crlf +
           f[kEtCodigoPostal].toString() + QLatin1Char(' ') + f[kEtPoblacion].toString() +
           QStringLiteral(" - ") + f[kEtProvincia].toString() + QLatin1Char(' ') +
           f[kEtPais].toString() + crlf + f[kEtTipoEmbalaje].toString();
}
} // namespace

bool EnviosPorTransportista(TSqlConnection& Conexion, const TSeleccionEnviosTransportista& S,
                            QVector<TEnvioTransportista>& Filas, QString& Error,
                            const std::function<bool()>& Cancelado)
{
    Filas.clear();
    // Plain pairs of bounds: a note without date, note, customer or carrier is not listed; the
    // upper date takes its whole day.
    TCondicionesListadoVentas w;
    // From 1 to 31 March this keeps notes from 1 March 00:00 up to, but not including, 1 April
    // 00:00.
    w.Agregar(QStringLiteral("A.Fecha >= ? AND A.Fecha < ?"),
              {InicioDia(S.DesdeFecha), DiaSiguienteListado(S.HastaFecha)});
    w.Entre(QStringLiteral("A.NumeroAlbaran"), S.DesdeAlbaran, S.HastaAlbaran);
    w.Entre(QStringLiteral("A.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Entre(QStringLiteral("A.CodigoTransporte"), S.DesdeTransportista, S.HastaTransportista);
    // The LEFT JOIN keeps notes whose carrier has no record; their two T columns come back NULL.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral(
            "SELECT A.CodigoTransporte, A.NumeroAlbaran, A.Fecha, A.CodigoCliente, A.Nombre, "
            "A.Direccion, "
            "A.CodigoPostal, A.Poblacion, A.Provincia, A.Pais, A.ImportePortes, A.ImporteEmbalaje, "
            "A.TipoPortes, A.TipoEmbalaje, A.PesoNeto, A.PesoBruto, A.NumeroBultos, A.Volumen, "
            "T.Codigo, "
            "T.Nombre FROM ALBARAN A LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte "
            "WHERE ") +
            w.Sql() + QStringLiteral(" ORDER BY A.CodigoTransporte, A.NumeroAlbaran"),
        w.Valores());
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    const bool todos = S.TipoPortes == QLatin1String("Todos");
    for (const auto& f : r.rows) {
        // A cancelled run answers false with Error untouched, and Filas keeps the rows built so
        // far.
        if (Cancelado && Cancelado())
            return false;
        // Compared here, case and all: the engines may compare texts without case.
        if (!todos && f[kEtTipoPortes].toString() != S.TipoPortes)
            continue;
        TEnvioTransportista e;
        e.CodigoTransporte = f[kEtTransporte].toInt();
        e.NumeroAlbaran = f[kEtAlbaran].toLongLong();
        e.FechaAlbaran = SqlDateTimeArgument(f[kEtFecha]);
        e.CodigoCliente = f[kEtCliente].toLongLong();
        e.NombreCliente =
            S.DetallarMembrete ? MembreteEnviosTransportista(f) : f[kEtNombre].toString();
        e.TipoPortes = f[kEtTipoPortes].toString();
        e.TipoEmbalaje = f[kEtTipoEmbalaje].toString();
        if (S.ValoracionPortes)
            e.ImportePortes = f[kEtPortes].toDouble();
        e.ImporteEmbalaje = f[kEtEmbalaje].toDouble();
        e.PesoNeto = f[kEtPesoNeto].toDouble();
        e.PesoBruto = f[kEtPesoBruto].toDouble();
        e.NumeroBultos = f[kEtBultos].toDouble();
        e.Volumen = f[kEtVolumen].toDouble();
        // Tested on the joined code, not on the name, so a carrier recorded without a name still
        // gets its code as header.
        if (!f[kEtExisteTransportista].isNull())
            e.Transportista = f[kEtExisteTransportista].toString() + QLatin1Char(' ') +
                              f[kEtNombreTransportista].toString();
        Filas.append(e);
    }
    return true;
}

QString TituloEnviosTransportista(const TSeleccionEnviosTransportista& S)
{
    // Shows the upper date as chosen, not the following day that the query uses as its limit.
    return QStringLiteral("Listado de Envíos por Transportista (") +
           rutinas::FechaHoraATexto(InicioDia(S.DesdeFecha)) + QStringLiteral(" - ") +
           rutinas::FechaHoraATexto(InicioDia(S.HastaFecha)) + QLatin1Char(')');
}

/*
 * Builds the visit query, brings its rows to uniform types, reads the visits for the listing and
 * stores a customer's next visit. The query and the normalising step share one column table and
 * work by position, so rows must come from SqlConsultaVisitas with their columns in that order.
 * The next visit itself is worked out by the quote module; here it is just written back to the
 * customer.
 */
#include "sales/quotes/Visitas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/quotes/TMDOfertas.h"

#include <algorithm>

namespace
{
// The query's columns in order: V's own, then what the joins bring.
const char* const kCamposVisita[] = {
    "NumeroVisita", "Fecha", "Hora", "FechaFinal", "HoraFinal", "Tiempo", "CodigoCliente", "NombreCliente",
    "CodigoAgente", "NombreAgente", "PersonaContacto", "Motivo", "Resumen", "Observaciones", "GrupoAnalisis",
    "FKeyNombreTabla", "FKeyClaveRegistro", "Nombre", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
    "CodigoOperario", "FechaProximaVisita", "FechaUltimaVisita"};

// Where each column comes from in the statement.
QString OrigenCampoVisita(const QString& Campo)
{
    // The joined names get aliases of their own because VISITA has a Nombre column too. A name not
    // listed here is taken from V, so a new column from a join needs its own case, or the
    // statement asks VISITA for it.
    if (Campo == QLatin1String("NombreCliente"))
        return QStringLiteral("C.Nombre");
    if (Campo == QLatin1String("NombreAgente"))
        return QStringLiteral("A.Nombre");
    if (Campo == QLatin1String("FechaProximaVisita"))
        return QStringLiteral("C.FechaProximaVisita");
    if (Campo == QLatin1String("FechaUltimaVisita"))
        return QStringLiteral("U.FechaUltimaVisita");
    return QStringLiteral("V.") + Campo;
}

bool EsEnteroVisita(const QString& Campo)
{
    return Campo == QLatin1String("NumeroVisita") || Campo == QLatin1String("CodigoCliente") ||
           Campo == QLatin1String("CodigoAgente") || Campo == QLatin1String("CodigoOperario");
}

// The time columns count as dates too, since they are converted to QDateTime like the rest. A new
// date column must be added here or it keeps the type the engine delivers.
bool EsFechaVisita(const QString& Campo)
{
    return Campo == QLatin1String("Fecha") || Campo == QLatin1String("Hora") || Campo == QLatin1String("FechaFinal") ||
           Campo == QLatin1String("HoraFinal") || Campo == QLatin1String("FechaProximaVisita") ||
           Campo == QLatin1String("FechaUltimaVisita");
}
} // namespace

QStringList CamposConsultaVisitas()
{
    QStringList c;
    for (const char* k : kCamposVisita)
        c << QLatin1String(k);
    return c;
}

// Both arguments become part of the statement's text and may use the aliases V, C, A and U.
// Condicion cannot be empty, as it directly follows WHERE. The outer joins keep visits whose
// customer or agent is missing, with NULL in the joined columns.
QString SqlConsultaVisitas(const QString& JoinGrupos, const QString& Condicion)
{
    QStringList columnas;
    for (const QString& campo : CamposConsultaVisitas())
        columnas << OrigenCampoVisita(campo) + QStringLiteral(" AS ") + campo;
    // The last visit of every customer by one grouped read, not one look-up per row.
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM VISITA V LEFT JOIN CLIENTE C ON C.Codigo = V.CodigoCliente"
                          " LEFT JOIN AGENTE A ON A.Codigo = V.CodigoAgente"
                          " LEFT JOIN (SELECT CodigoCliente, MAX(Fecha) AS FechaUltimaVisita FROM VISITA"
                          " GROUP BY CodigoCliente) U ON U.CodigoCliente = V.CodigoCliente ") +
           JoinGrupos + QStringLiteral(" WHERE ") + Condicion + QStringLiteral(" ORDER BY V.NumeroVisita");
}

// Works in place and matches values to names by index, so extra columns after the known ones are
// left alone and a shorter row is handled as far as it goes. NULL values stay as they are.
void NormalizarFilasVisitas(QVector<QVector<QVariant>>& Filas)
{
    const QStringList campos = CamposConsultaVisitas();
    for (QVector<QVariant>& fila : Filas)
        for (int i = 0; i < campos.size() && i < fila.size(); ++i) {
            QVariant& v = fila[i];
            if (v.isNull())
                continue;
            if (EsEnteroVisita(campos[i]))
                v = v.toInt();
            else if (EsFechaVisita(campos[i])) {
                const QDateTime f = SqlDateTimeArgument(v);
                // The planned and last visits show blank when there is none.
                const bool planificacion = campos[i] == QLatin1String("FechaProximaVisita") ||
                                           campos[i] == QLatin1String("FechaUltimaVisita");
                // What cannot be read as a date becomes a null that still has the QDateTime type,
                // so the column keeps one type. The empty-date marker is blanked just for the two
                // planning columns; in the visit's own dates it is kept.
                v = !f.isValid() || (planificacion && EsFechaVacia(f)) ? QVariant(QMetaType::fromType<QDateTime>())
                                                                      : QVariant(f);
            }
        }
}

// Brings a bound into the range of a 16-bit integer: 999999999 becomes 32767, which still includes
// every agent code such a column can hold, while 250 passes unchanged.
qint64 LimiteAgenteVisitas(qint64 Valor)
{
    return std::clamp<qint64>(Valor, -32768, 32767);
}

// The values are bound by position, so their order must follow the placeholders. Since a missing
// customer counts as 0, a range from 0 lists those visits and one from 1 leaves them out; the same
// goes for agents.
TSqlResult LeerVisitasListado(TSqlConnection& Conexion, const TRangoVisitas& Rango)
{
    // An empty customer or agent counts as 0, as the list always read it.
    return Conexion.Execute(
        QStringLiteral("SELECT NumeroVisita, Fecha, CodigoCliente, CodigoAgente, PersonaContacto, Motivo, Resumen, "
                       "Observaciones, GrupoAnalisis FROM VISITA WHERE NumeroVisita >= ? AND NumeroVisita <= ? "
                       "AND Fecha >= ? AND Fecha <= ? AND COALESCE(CodigoCliente, 0) >= ? "
                       "AND COALESCE(CodigoCliente, 0) <= ? AND COALESCE(CodigoAgente, 0) >= ? "
                       "AND COALESCE(CodigoAgente, 0) <= ? ORDER BY NumeroVisita"),
        {Rango.DesdeVisita, Rango.HastaVisita, InicioDia(Rango.DesdeFecha), InicioDia(Rango.HastaFecha),
         Rango.DesdeCliente, Rango.HastaCliente, LimiteAgenteVisitas(Rango.DesdeAgente),
         LimiteAgenteVisitas(Rango.HastaAgente)});
}

// Record the visit first: the date is worked out from the visits stored at that moment. A planned
// date still in force is written back unchanged. If the stored date is 20 March, today is 10 March
// and the last visit was on the 6th, the 20th stays.
TSqlResult GrabarProximaVisita(TMDOfertas& Ofertas, qint64 CodigoCliente, const QDate& Hoy)
{
    const QDate proxima = Ofertas.FechaProximaVisita(int(CodigoCliente), Hoy);
    // With no customer or no date to store, no update runs and a default result is returned, so
    // the planned date already stored is not overwritten with an invalid one.
    if (CodigoCliente == 0 || !proxima.isValid())
        return {};
    // Written as a date, whatever the machine's date format.
    return Ofertas.Database()->Conexion().Execute(
        QStringLiteral("UPDATE CLIENTE SET FechaProximaVisita = ? WHERE Codigo = ?"),
        {InicioDia(proxima), CodigoCliente});
}

/*
 * Keeps the observations on a work order's units in OBSORDEN, from reading them with their
 * looked-up names to preparing, checking, writing and deleting them. Rows travel as maps keyed by
 * column name, so a grid can edit one freely before anything is stored. Leaving a column and
 * saving both go through the service's ValidarObservacion, and no write follows a failed check.
 * The class holds only a reference to that service and takes the connection from it at each use,
 * so the service must outlive the object.
 */
#include "production/workorders/ObservacionesOT.h"

#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "production/core/OrdenesFabricacion.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

#include <QDateTime>

using namespace fabricacion;

namespace
{

// Attempts at finding a free Codigo while other workstations keep taking the one just computed;
// past them Grabar gives up with a notice.
constexpr int kIntentosCodigoObservacion = 20;

QString TextoObservacion(const QVariantMap& Fila, const char* Campo)
{
    return TextoValorRecortado(Fila.value(QLatin1String(Campo)));
}

} // namespace

TObservacionesOT::TObservacionesOT(TServicioOrdenesTrabajo& Servicio) : m_servicio(Servicio) {}

TSqlConnection& TObservacionesOT::Conexion()
{
    return m_servicio.Fabricacion().Conexion();
}

const QStringList& TObservacionesOT::Campos()
{
    // Nueva copies a duplicated row by this same list, so a column added for the grid is also
    // copied on duplicating.
    static const QStringList campos = {QStringLiteral("UnidadInterna"), QStringLiteral("CodigoOperario"),
                                       QStringLiteral("Fecha"),         QStringLiteral("Hora"),
                                       QStringLiteral("CodigoProceso"), QStringLiteral("Observaciones")};
    return campos;
}

QList<QVariantMap> TObservacionesOT::Leer(int NumeroOrden, bool* Ok)
{
    // Left joins, so an observation whose unit, operation, process or operator is gone still comes
    // back. Two result columns are called Descripcion, which is why the rows are read by position
    // and not by name.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT O.Codigo, O.NumeroOrden, O.UnidadInterna, O.CodigoOperario, O.Fecha, O.Hora, "
                       "O.CodigoProceso, O.Observaciones, OP.Descripcion, P.Descripcion, OPE.Nombre "
                       "FROM OBSORDEN O "
                       "LEFT OUTER JOIN UDADINT U ON U.NumeroOrden = O.NumeroOrden AND U.Unidad = O.UnidadInterna "
                       "LEFT OUTER JOIN CODIGOOP OP ON OP.Codigo = U.CodigoOperacion "
                       "LEFT OUTER JOIN PROCESO P ON P.Codigo = O.CodigoProceso "
                       "LEFT OUTER JOIN OPERARIO OPE ON OPE.Codigo = O.CodigoOperario "
                       "WHERE O.NumeroOrden = ? AND O.UnidadInterna IS NOT NULL AND O.UnidadInterna <> '' "
                       "ORDER BY O.NumeroSecuencia, O.Codigo"),
        {NumeroOrden});
    if (Ok)
        *Ok = r.ok;
    QList<QVariantMap> filas;
    // The names follow the order of the SELECT, value i going under name i: a column added to one
    // must be added at the same place in the other.
    static const QStringList columnas = {"Codigo", "NumeroOrden", "UnidadInterna", "CodigoOperario", "Fecha", "Hora",
                                         "CodigoProceso", "Observaciones", "DescripcionOperacion",
                                         "DescripcionProceso", "NombreOperario"};
    for (const QVariantList& f : r.rows) {
        QVariantMap fila;
        // Trims the unit (2), the process (6) and the joined names (8 to 10). The rest keep the
        // type the database gave, and the memo (7) keeps its own blanks.
        for (int i = 0; i < columnas.size(); ++i)
            fila.insert(columnas[i], i >= 8 || i == 2 || i == 6 ? QVariant(TextoValorRecortado(f[i])) : f[i]);
        filas << fila;
    }
    return filas;
}

QVariantMap TObservacionesOT::Nueva(int NumeroOrden, const QVariantMap* Duplicada)
{
    QVariantMap fila;
    if (Duplicada)
        for (const QString& c : Campos())
            fila.insert(c, Duplicada->value(c));
    // Set after the copy on purpose: Fecha and Hora are among the copied columns, and a duplicate
    // must carry the present moment, not that of its source.
    fila.insert(QStringLiteral("Codigo"), 0);
    fila.insert(QStringLiteral("NumeroOrden"), NumeroOrden);
    fila.insert(QStringLiteral("Fecha"), InicioDia(Reloj::Hoy()));
    // The time is stored as a full date-time whose day is the conventional empty date; the real
    // day is in Fecha.
    fila.insert(QStringLiteral("Hora"), QDateTime(FechaVacia().date(), QTime::currentTime()));
    return fila;
}

bool TObservacionesOT::SalirColumna(QVariantMap& Fila, const QString& Campo)
{
    const int orden = int(NumeroValor(Fila.value(QStringLiteral("NumeroOrden"))));
    if (!m_servicio.ValidarObservacion(Fila, orden, Campo))
        return false;
    // Only an empty process is filled in, so one already typed is not replaced by the unit's.
    if (Campo == QLatin1String("UnidadInterna") && TextoObservacion(Fila, "CodigoProceso").isEmpty())
        Fila.insert(QStringLiteral("CodigoProceso"),
                    TextoValorRecortado(Primero(Conexion().Execute(
                        QStringLiteral("SELECT CodigoProceso FROM UDADINT WHERE NumeroOrden = ? AND Unidad = ?"),
                        {orden, TextoObservacion(Fila, "UnidadInterna")}))));
    return true;
}

bool TObservacionesOT::Grabar(QVariantMap& Fila, bool Nueva)
{
    const int orden = int(NumeroValor(Fila.value(QStringLiteral("NumeroOrden"))));
    // The empty field name asks for the check of the whole row instead of a single column.
    if (!m_servicio.ValidarObservacion(Fila, orden, {}))
        return false;
    // The order serves both statements: the UPDATE adds Codigo at the end for its WHERE, the
    // INSERT puts it in front. Moving a value here means moving its column in both.
    const QVariantList valores = {orden,
                                  TextoNoNulo(TextoObservacion(Fila, "UnidadInterna")),
                                  int(NumeroValor(Fila.value(QStringLiteral("CodigoOperario")))),
                                  Fila.value(QStringLiteral("Fecha")),
                                  Fila.value(QStringLiteral("Hora")),
                                  TextoNoNulo(TextoObservacion(Fila, "CodigoProceso")),
                                  Fila.value(QStringLiteral("Observaciones")).toString()};
    TSqlConnection& c = Conexion();
    if (!Nueva) {
        QVariantList v = valores;
        v << Fila.value(QStringLiteral("Codigo"));
        const TSqlResult r = c.Execute(QStringLiteral("UPDATE OBSORDEN SET NumeroOrden = ?, UnidadInterna = ?, "
                                                      "CodigoOperario = ?, Fecha = ?, Hora = ?, CodigoProceso = ?, "
                                                      "Observaciones = ? WHERE Codigo = ?"),
                                       v);
        // A statement that runs but touches no row, as when the observation was deleted meanwhile,
        // also counts as a failure.
        if (!r.ok || r.rowsAffected != 1) {
            MensajeAviso(QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado "
                                        "por otro usuario."));
            return false;
        }
        return true;
    }
    const auto r = TNumeracion::InsertarConReintento(
        [&](int) {
            // Read again at each attempt: if the highest is 40 and another workstation takes 41
            // first, the next attempt sees 41 and tries 42.
            return qint64(NumeroValor(Primero(c.Execute(QStringLiteral("SELECT MAX(Codigo) FROM OBSORDEN"))))) + 1;
        },
        [&](qint64 codigo) {
            QVariantList v = {codigo};
            v += valores;
            return c.Execute(QStringLiteral("INSERT INTO OBSORDEN (Codigo, NumeroOrden, NumeroSecuencia, "
                                            "UnidadInterna, CodigoOperario, Fecha, Hora, CodigoProceso, "
                                            "Observaciones) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"),
                             v);
        },
        kIntentosCodigoObservacion);
    if (!r.Ok()) {
        MensajeAviso(r.Motivo());
        return false;
    }
    // The caller's row gets its number only once the insert has succeeded, so a failed save leaves
    // it as still unnumbered.
    Fila.insert(QStringLiteral("Codigo"), r.Numero);
    return true;
}

bool TObservacionesOT::Eliminar(int Codigo)
{
    // False too when no row has that Codigo; no notice is given here, so telling the user is left
    // to the caller.
    const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM OBSORDEN WHERE Codigo = ?"), {Codigo});
    return r.ok && r.rowsAffected == 1;
}

QString TObservacionesOT::TextoCelda(const QString& Texto)
{
    return TextoObservacionCelda(Texto);
}

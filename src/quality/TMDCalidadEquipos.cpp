// Gauges and their calibrations, and the counted-piece inspections of an order operation.
#include "quality/TMDCalidad.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "quality/ConsultasCalidad.h"

#include <QRegularExpression>

namespace
{

const QString kTituloFechaCalibracion = QStringLiteral("Fecha de Próxima Calibración");

// The date the user gives for a gauge without calibrations; invalid when the answer is left
// empty (always while silent), which cancels.
QDate PedirFechaProximaCalibracion(const QString& CodigoEquipo)
{
    // Only an empty answer or a valid date leaves the loop; any other text brings the question up
    // again, with a fresh empty answer.
    for (;;) {
        QString respuesta;
        MensajePeticion(QStringLiteral("Introduzca la Fecha de Próxima Calibración para el Equipo ") + CodigoEquipo,
                        respuesta);
        if (respuesta.trimmed().isEmpty())
            return {};
        // The text is converted only after it has passed the check, so the caller can take an
        // invalid date to mean cancelled.
        if (EsFechaValida(respuesta, kTituloFechaCalibracion))
            return TextoAFechaHora(respuesta).date();
    }
}

} // namespace

QDateTime TMDCalidad::FechaUltimaCalibracion(const QString& CodigoEquipo) const
{
    // MAX without grouping returns one row holding NULL when the gauge has no calibrations, so a
    // non-empty result doesn't prove there is a date; the validity test below settles it.
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT MAX(Fecha) FROM CALIBRAC WHERE CodigoEquipo = ?"), {CodigoEquipo});
    const QDateTime fecha = r.ok && !r.rows.isEmpty() ? SqlDateTimeArgument(r.rows[0][0]) : QDateTime();
    return fecha.isValid() ? fecha : FechaVacia();
}

bool TMDCalidad::AjustaFechaProximaCalibracion(const QString& CodigoEquipo) const
{
    const QDateTime ultima = FechaUltimaCalibracion(CodigoEquipo);
    const TSqlResult equipo = Conexion().Execute(
        QStringLiteral("SELECT FechaProxCalBloqueada, IntervaloCalibracion FROM EQUIPO WHERE CodigoEquipo = ?"),
        {CodigoEquipo});
    // Checked before the date is worked out, so the user is never asked about a gauge that is
    // missing, unreadable or locked.
    if (!equipo.ok || equipo.rows.isEmpty() || TextoValorRecortado(equipo.rows[0][0]) == QLatin1String("SI"))
        return false;
    // The empty date stands for no calibration and leads to the question. Otherwise the interval
    // is added to the last one: 15 March with an interval of 6 gives 15 September.
    const QDate proxima = EsFechaVacia(ultima)
                              ? PedirFechaProximaCalibracion(CodigoEquipo)
                              : SumarMeses(int(NumeroValor(equipo.rows[0][1])), ultima.date());
    if (!proxima.isValid())
        return false;
    // The result tells whether the statement ran, and the date is stored as the start of its day.
    return Conexion()
        .Execute(QStringLiteral("UPDATE EQUIPO SET FechaProximaCalibracion = ? WHERE CodigoEquipo = ?"),
                 {InicioDia(proxima), CodigoEquipo})
        .ok;
}

// A gauge due on 20 June with DiasAntelacion 5 is listed from 15 June onwards, and stays listed
// once overdue because there is no lower limit but the empty date. A null DiasAntelacion counts as
// 0 days. The three bound values follow the order of the question marks, with the empty date first
// and last.
QString TMDCalidad::GetEquiposSinCalibrar(const QDateTime& DesdeFecha) const
{
    // A next date or a withdrawal date at the empty date (or before it) is none; the notice
    // period is taken off the next date by each engine's date arithmetic.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT FechaProximaCalibracion, CodigoEquipo, Descripcion FROM EQUIPO "
                       "WHERE FechaProximaCalibracion IS NOT NULL AND FechaProximaCalibracion > ? "
                       "AND DATEADD(day, -COALESCE(DiasAntelacion, 0), FechaProximaCalibracion) <= ? "
                       "AND (FechaBaja IS NULL OR FechaBaja <= ?) ORDER BY FechaProximaCalibracion, CodigoEquipo"),
        {FechaVacia(), DesdeFecha, FechaVacia()});
    QStringList lineas;
    if (r.ok)
        for (const QVector<QVariant>& f : r.rows)
            lineas << ValorATexto(SqlDateTimeArgument(f[0])) + QLatin1Char('|') + TextoValorRecortado(f[1]) +
                          QLatin1Char('|') + TextoValorRecortado(f[2]);
    // A failed query gives the same empty text as no gauge due.
    return lineas.join(QStringLiteral("\r\n"));
}

// Existing reports are asked first, and the operation's plans only when no report settles the
// matter.
bool TMDCalidad::HayInspeccionConPiezasContables(qint32 NumeroOrden, qint32 NumeroSecuencia) const
{
    if (NumeroOrden == 0 || NumeroSecuencia == 0)
        return false;
    TSqlConnection& c = Conexion();
    const TSqlResult informes =
        c.Execute(QStringLiteral("SELECT COUNT(*) FROM INSPECC WHERE NumeroDocumento = ? AND PiezasContables = 'SI'"),
                  {EnlaceOperacionCalidad(NumeroOrden, NumeroSecuencia)});
    // A failed count doesn't end the search; the plans can still answer true.
    if (informes.ok && !informes.rows.isEmpty() && NumeroValor(informes.rows[0][0]) != 0)
        return true;
    const TSqlResult operacion =
        c.Execute(QStringLiteral("SELECT CodigoGama FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                  {NumeroOrden, NumeroSecuencia});
    if (!operacion.ok || operacion.rows.isEmpty())
        return false;
    QStringList gamas;
    static const QRegularExpression saltos(QStringLiteral("\r?\n"));
    // Blank lines are dropped and codes trimmed, so "G1", an empty line and " G2 " leave G1 and
    // G2, whether lines end in CR LF or LF alone.
    for (const QString& g : TextoValor(operacion.rows[0][0]).split(saltos))
        if (!g.trimmed().isEmpty())
            gamas << g.trimmed();
    // The codes are queried in portions, each statement having as many markers as its portion has
    // values. One plan that counts pieces is enough to stop, and a portion whose query fails is
    // passed over.
    for (const QVariantList& parte : TrozosLista(gamas)) {
        const TSqlResult cuenta =
            c.Execute(QStringLiteral("SELECT COUNT(*) FROM GCNTROL WHERE Codigo IN (") + MarcadoresLista(int(parte.size())) +
                          QStringLiteral(") AND PiezasContables = 'SI'"),
                      parte);
        if (cuenta.ok && !cuenta.rows.isEmpty() && NumeroValor(cuenta.rows[0][0]) != 0)
            return true;
    }
    return false;
}

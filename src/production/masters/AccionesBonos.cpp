/*
 * Fills the gaps between an operator's clockings with automatic stops, and merges the vouchers of
 * one operation into a single one. For the stops, each operator and day goes through LeerMarcajes,
 * then CalcularParadas, which works purely on the list and the schedule, and then GrabarParadas,
 * which writes a start and an end clocking for each gap. For the vouchers, the range only selects
 * operator, order and sequence groups, and AgruparGrupo rewrites each one. Both actions pass
 * ValidacionDatos first, and they commit in small transactions, so one failure does not undo the
 * work done before it.
 */
#include "production/masters/AccionesBonos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "production/masters/PartesTrabajo.h"

#include <exception>

namespace
{

// Splits a night shift's clock times into evening and early morning, since a QTime alone does not
// say which day it belongs to.
const QTime kMediodia(12, 0, 0);

// Stops count as activities here and in EsFinal. GrabarParadas writes the same texts, so a stop
// already stored closes its gap when the day is read again. The comparison is exact, without
// accents.
bool EsInicio(const QString& Tipo)
{
    return Tipo == QLatin1String("Inicio Trabajo") || Tipo == QLatin1String("Inicio Preparacion") ||
           Tipo == QLatin1String("Inicio Parada");
}

bool EsFinal(const QString& Tipo)
{
    return Tipo == QLatin1String("Final Trabajo") || Tipo == QLatin1String("Final Preparacion") ||
           Tipo == QLatin1String("Final Parada");
}

// A gap longer than two seconds from (q, r) to the next clocking's date and s.
void Anadir(QList<TParada>& Paradas, const QDate& q, const QTime& r, const TMarcajeParada& Sig, const QTime& s,
            bool Nocturno)
{
    // Across midnight the times must be compared with their dates: from 23:50:00 to 00:10:00 is
    // 1200 seconds, but as bare times it would be negative and the gap would be lost.
    if (Nocturno && Sig.Fecha != q) {
        if (QDateTime(q, r).secsTo(QDateTime(Sig.Fecha, s)) > 2)
            Paradas << TParada{Sig.NumeroHorario, q, r, Sig.Fecha, s};
    } else if (r.secsTo(s) > 2) {
        // Both ends take the date of the next clocking. A negative difference, which the schedule
        // limits can produce, fails the test and adds nothing.
        Paradas << TParada{Sig.NumeroHorario, Sig.Fecha, r, Sig.Fecha, s};
    }
}

// Meant for texts that ValidacionDatos has already accepted: the reader's answer is not checked,
// here or in FechaRango.
int EnteroRango(const QString& Texto)
{
    int n = 0;
    rutinas::LeerEntero(Texto.trimmed(), n);
    return n;
}

QDate FechaRango(const QString& Texto)
{
    QDate d;
    rutinas::LeerFecha(Texto.trimmed(), d);
    return d;
}

// An aborted group's warning.
struct EGrupo
{
    // Shown to the user once the transaction has been left. The type does not derive from
    // std::exception, so it needs its own catch.
    QString Aviso;
};

} // namespace

// The clockings must come in time order, since each one is paired with the one that follows. The
// result lists the gaps after entries first and then those after activities, so it is not in time
// order as a whole.
QList<TParada> CalcularParadas(const QList<TMarcajeParada>& m, const TDatosHorario& h)
{
    QList<TParada> paradas;
    const bool noche = h.EsNocturno;
    const int n = m.size();
    // After an entry, up to the first start.
    for (int i = 0; i < n;) {
        if (m[i].TipoMarcaje != QLatin1String("Entrada")) {
            ++i;
            continue;
        }
        const QDate q = m[i].Fecha;
        // The stop begins one second after the entry, so that it does not share the entry's
        // instant; the limits below then move it inside working hours.
        QTime r = m[i].Hora.addSecs(1);
        if (!noche) {
            // With a schedule of 08:00 to 13:00 and 15:00 to 18:00, an entry at 07:50:00 counts
            // from 08:00:00. If work starts at 08:10:00, the stop runs from 08:00:00 to 08:09:59.
            if (r < h.HoraInicio1)
                r = h.HoraInicio1;
            // An entry during the midday break, say 14:50, counts from the second period, 15:00.
            // Simple schedules have no second period to move to.
            if (!h.EsSimple && r > h.HoraFinal1 && r < h.HoraInicio2)
                r = h.HoraInicio2;
        } else if (r < h.HoraInicio1 && r > kMediodia) {
            // For a shift from 22:00, an entry at 21:50 moves to 22:00. One at 00:30 is also
            // earlier by the clock but belongs to the early morning, so the noon test leaves it
            // alone.
            r = h.HoraInicio1;
        }
        if (i + 1 >= n)
            break;
        const TMarcajeParada& sig = m[i + 1];
        // Only a start closes the gap; an entry followed directly by an exit gives no stop.
        if (EsInicio(sig.TipoMarcaje))
            Anadir(paradas, q, r, sig, sig.Hora.addSecs(-1), noche);
        i += 2;
    }
    // After an activity, up to the next start or the exit.
    for (int i = 0; i < n;) {
        if (!EsFinal(m[i].TipoMarcaje)) {
            ++i;
            continue;
        }
        const QDate q = m[i].Fecha;
        const QTime r = m[i].Hora.addSecs(1);
        if (i + 1 >= n)
            break;
        const TMarcajeParada& sig = m[i + 1];
        if (sig.TipoMarcaje == QLatin1String("Salida") || EsInicio(sig.TipoMarcaje)) {
            // One second before the next clocking, for the same reason as the start. Only the end
            // is limited to the schedule in this pass.
            QTime s = sig.Hora.addSecs(-1);
            if (!noche && h.EsSimple) {
                if (s > h.HoraFinal1)
                    s = h.HoraFinal1;
            } else if (!noche) {
                // With the same 13:00 and 15:00 break, an activity ended at 12:50:00 and an exit
                // at 14:00:00 give s = 13:59:59, cut to 13:00:00. The stop is 12:50:01 to
                // 13:00:00.
                if (s > h.HoraFinal1 && s < h.HoraInicio2)
                    s = h.HoraFinal1;
                else if (s > h.HoraFinal2)
                    s = h.HoraFinal2;
            } else if (s > h.HoraFinal1 && s < kMediodia) {
                // For a shift ending at 06:00, an exit at 06:20 is cut to 06:00. A clocking at
                // 23:30 is also greater than 06:00, but it is past noon and stays as it is.
                s = h.HoraFinal1;
            }
            // If the limit has moved s before r, as when the activity itself ended after hours,
            // Anadir drops the gap.
            Anadir(paradas, q, r, sig, s, noche);
        }
        i += 2;
    }
    return paradas;
}

bool TAccionesBonos::ValidacionDatos(const TRangoAcciones& r)
{
    // The range checks stop at the first one that fails, while the stop code is checked in any
    // case, so one attempt can report a bad range and a missing code together.
    const bool rangos = EsEnteroValido(r.DesdeOperario, QStringLiteral("Desde Operario")) &&
                        EsEnteroValido(r.HastaOperario, QStringLiteral("Hasta Operario")) &&
                        EsFechaValida(r.DesdeFecha, QStringLiteral("Desde Fecha")) &&
                        EsFechaValida(r.HastaFecha, QStringLiteral("Hasta Fecha"));
    bool parada = true;
    if (r.CodigoParada < 1) {
        MensajeAviso(QStringLiteral("¡Debe introducir un Código de Parada!"));
        parada = false;
    }
    return rangos && parada;
}

// The schedule calculation is a pluggable function of the presence service; without it there are
// no limits to apply, and InsertarParadasAutomaticas answers -1.
bool TAccionesBonos::HayPresencia()
{
    return bool(ServicioPresencia().CalcularDatosHorario);
}

QList<TMarcajeParada> TAccionesBonos::LeerMarcajes(int CodigoOperario, const QDate& Dia, bool Nocturno)
{
    QString sql = QStringLiteral("SELECT Numero, Fecha, Hora, TipoMarcaje, NumeroHorario FROM MARCAJE WHERE "
                                 "CodigoOperario = ? AND ");
    // The values follow the order of the question marks: operator, day and, for night shifts only,
    // the next day.
    QVariantList v = {CodigoOperario, InicioDia(Dia)};
    if (Nocturno) {
        // The parentheses are needed because AND binds tighter than OR; without them the next
        // day's clockings of every operator would come in.
        sql += QStringLiteral("(Fecha = ? OR Fecha = ?)");
        v << InicioDia(Dia.addDays(1));
    } else {
        sql += QStringLiteral("Fecha = ?");
    }
    // Both passes walk the day in time order.
    sql += QStringLiteral(" ORDER BY Fecha, Hora, Numero");
    const TSqlResult r = m_db->Conexion().Execute(sql, v);
    QList<TMarcajeParada> m;
    for (const auto& f : r.rows)
        m << TMarcajeParada{VarianteAEntero(f[0]), f[1].toDateTime().date(), f[2].toDateTime().time(),
                            TextoValorRecortado(f[3]), VarianteAEntero(f[4])};
    return m;
}

// Answers how many stops were written complete. Each has its own transaction, so a failed one is
// left out of the count and the rest go on.
int TAccionesBonos::GrabarParadas(int Operario, const QList<TParada>& Paradas, int CodigoParada)
{
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult p = c.Execute(QStringLiteral("SELECT TraspasoMarcajesAuto FROM PARAPRES WHERE IdRegistro = 1"));
    // If the parameter row cannot be read or does not exist, the clockings are stored but not
    // transferred to production.
    const bool traspasar = p.ok && !p.rows.isEmpty() && EsSI(TextoValorRecortado(p.rows[0][0]));
    int escritas = 0;
    for (const TParada& s : Paradas) {
        // Inserts one clocking under the next free number and answers that number, or 0 on
        // failure, which the caller takes as a reason to abandon the pair.
        auto marcaje = [&](const QDate& Fecha, const QTime& Hora, const QString& Tipo) {
            const auto r = TNumeracion(c).InsertarSiguiente(
                QStringLiteral("MARCAJE"), QStringLiteral("Numero"),
                [&](qint64 numero) {
                    return c.Execute(QStringLiteral("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, "
                                                    "NumeroHorario, TipoMarcaje, CodigoIncidencia) VALUES (?, ?, ?, ?, "
                                                    "?, ?, ?)"),
                                     {numero, Operario, InicioDia(Fecha), TPartesTrabajo::HoraParte(Hora),
                                      s.NumeroHorario, Tipo, CodigoParada});
                },
                10);
            return r.Ok() ? r.Numero : qint64(0);
        };
        bool hecho = false;
        try {
            // Start, end and transfer form one unit, so that a start is not stored without its
            // end.
            hecho = EnTransaccion(m_db, [&] {
                const qint64 inicio = marcaje(s.FechaInicio, s.HoraInicio, QStringLiteral("Inicio Parada"));
                if (inicio <= 0)
                    return false;
                const qint64 fin = marcaje(s.FechaFinal, s.HoraFinal, QStringLiteral("Final Parada"));
                if (fin <= 0)
                    return false;
                const auto& traspaso = ServicioPresencia().TraspasarMarcajeAProduccion;
                // The transfer decides the result only when it is both requested and available;
                // otherwise the two inserted clockings are enough.
                return !traspasar || !traspaso || traspaso(int(inicio), int(fin), QString());
            });
        } catch (const std::exception&) {
            hecho = false;
        }
        escritas += hecho;
    }
    return escritas;
}

// Answers the number of stops written, or -1 when the data are refused, the schedule calculation
// is not available or the operators cannot be read. 0 means that it ran and wrote none.
int TAccionesBonos::InsertarParadasAutomaticas(const TRangoAcciones& Rango)
{
    if (!ValidacionDatos(Rango) || !HayPresencia())
        return -1;
    const TSqlResult ops = m_db->Conexion().Execute(
        QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {EnteroRango(Rango.DesdeOperario), EnteroRango(Rango.HastaOperario)});
    if (!ops.ok)
        return -1;
    int total = 0;
    const QDate hasta = FechaRango(Rango.HastaFecha);
    for (const auto& f : ops.rows) {
        const int operario = VarianteAEntero(f[0]);
        Estado(QStringLiteral("Procesando datos del Operario...") + QString::number(operario));
        for (QDate dia = FechaRango(Rango.DesdeFecha); dia <= hasta; dia = dia.addDays(1)) {
            // The day is read on its own first, because the schedule is looked up from the date of
            // its first clocking. Only when that proves to be a night shift is it read again
            // together with the next day.
            QList<TMarcajeParada> m = LeerMarcajes(operario, dia, false);
            if (m.isEmpty())
                continue;
            TDatosHorario horario;
            CalcularDatosHorario(operario, m.first().Fecha, horario);
            if (horario.EsNocturno)
                m = LeerMarcajes(operario, dia, true);
            const QList<TParada> paradas = CalcularParadas(m, horario);
            if (!paradas.isEmpty())
                total += GrabarParadas(operario, paradas, Rango.CodigoParada);
        }
    }
    Estado(QString());
    return total;
}

// Keeps the voucher of the earliest part, deletes the others and gives the kept one the latest end
// and the totals. Having nothing to group also answers true; false means a failed read or a write
// that was reported.
bool TAccionesBonos::AgruparGrupo(int Operario, int Orden, int Secuencia)
{
    TSqlConnection& c = m_db->Conexion();
    // The operator's execution parts of the operation that have a voucher, whatever their date,
    // each with the first voucher of its instant.
    const TSqlResult partes = c.Execute(
        QStringLiteral("SELECT p.Fecha, p.Hora, p.FechaFinal, p.HoraFinal, p.TiempoEjecucion, p.CantidadTerminada, "
                       "p.CantidadDefectuosas, p.CantidadRecuperable, (SELECT MIN(b.NumeroBono) FROM BONO b WHERE "
                       "b.CodigoOperario = p.CodigoOperario AND b.Fecha = p.Fecha AND b.Hora = p.Hora) FROM PARTE p "
                       "WHERE p.NumeroOrden = ? AND p.NumeroSecuencia = ? AND p.CodigoOperario = ? AND "
                       "p.TiempoPreparacion = 0 ORDER BY p.Fecha, p.Hora, p.NumeroParte"),
        {Orden, Secuencia, Operario});
    if (!partes.ok)
        return false;
    QDateTime primero, ultimo;
    double piezas = 0, tiempo = 0;
    qint64 conservado = 0;
    QList<qint64> otros;
    for (const auto& f : partes.rows) {
        // The subquery gives null when no voucher matches the part's operator, date and time. Such
        // a part adds nothing to the totals.
        const qint64 bono = f[8].isNull() ? 0 : f[8].toLongLong();
        if (bono == 0)
            continue;
        const QDateTime inicio(f[0].toDateTime().date(), f[1].toDateTime().time());
        // The earliest start decides which voucher stays. With voucher 41 from 08:00 to 09:00 and
        // 42 from 10:00 to 11:30, 41 is kept with 11:30 as its end, and 42 goes to the list to
        // delete.
        if (!primero.isValid() || inicio < primero) {
            primero = inicio;
            if (conservado)
                otros << conservado;
            conservado = bono;
        } else if (bono != conservado && !otros.contains(bono)) {
            otros << bono;
        }
        // A part without an end does not move the final instant, but its time and pieces below
        // still count.
        if (f[2].toDateTime().isValid() && f[3].toDateTime().isValid()) {
            const QDateTime fin(f[2].toDateTime().date(), f[3].toDateTime().time());
            if (!ultimo.isValid() || fin > ultimo)
                ultimo = fin;
        }
        tiempo += NumeroValor(f[4]);
        // Finished, defective and recoverable pieces all count: parts of 20 + 1 + 0 and 30 + 0 + 2
        // give 53.
        piezas += NumeroValor(f[5]) + NumeroValor(f[6]) + NumeroValor(f[7]);
    }
    // Without a known end there is nothing valid to write, so the vouchers stay as they were.
    if (!ultimo.isValid() || !conservado)
        return true;
    QString aviso;
    try {
        // Deleting and updating share one transaction, and failures leave it by exception, so that
        // vouchers are not lost without their totals reaching the kept one.
        EnTransaccion(m_db, [&] {
            for (qint64 b : otros) {
                const TSqlResult d = c.Execute(QStringLiteral("DELETE FROM BONO WHERE NumeroBono = ?"), {b});
                if (!d.ok)
                    throw EGrupo{QStringLiteral("¡Error eliminando el Bono!")};
            }
            const TSqlResult u = c.Execute(
                QStringLiteral("UPDATE BONO SET FechaFinal = ?, HoraFinal = ?, Cantidad = ?, Tiempo = ? WHERE "
                               "NumeroBono = ?"),
                {InicioDia(ultimo.date()), TPartesTrabajo::HoraParte(ultimo.time()), piezas, tiempo, conservado});
            // Exactly one row must change. If the kept voucher no longer exists, the statement
            // succeeds with 0 rows, and the deletions must not stand.
            if (!u.ok || u.rowsAffected != 1)
                throw EGrupo{QStringLiteral("¡Error grabando el Bono!")};
            return true;
        });
    } catch (const EGrupo& e) {
        aviso = e.Aviso;
    } catch (const std::exception&) {
        aviso = QStringLiteral("¡Error grabando el Bono!");
    }
    if (!aviso.isEmpty()) {
        MensajeAviso(aviso);
        return false;
    }
    return true;
}

bool TAccionesBonos::AgruparBonosOperacion(const TRangoAcciones& Rango)
{
    if (!ValidacionDatos(Rango))
        return false;
    // The dates only choose which groups to handle. A group with one part inside the range is
    // regrouped with all its parts, including those outside it.
    const TSqlResult pares = m_db->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT CodigoOperario, NumeroOrden, NumeroSecuencia FROM PARTE WHERE "
                       "CodigoOperario >= ? AND CodigoOperario <= ? AND Fecha >= ? AND Fecha <= ? "
                       "ORDER BY CodigoOperario, NumeroOrden, NumeroSecuencia"),
        {EnteroRango(Rango.DesdeOperario), EnteroRango(Rango.HastaOperario), InicioDia(FechaRango(Rango.DesdeFecha)),
         InicioDia(FechaRango(Rango.HastaFecha))});
    if (!pares.ok)
        return false;
    for (const auto& f : pares.rows) {
        Estado(QStringLiteral("Procesando datos del Operario...") + TextoValor(f[0]));
        // The answer is not used: a group whose write fails has already shown its warning, and the
        // next ones are still processed. True from this method therefore means that the run
        // finished.
        AgruparGrupo(VarianteAEntero(f[0]), VarianteAEntero(f[1]), VarianteAEntero(f[2]));
    }
    Estado(QString());
    return true;
}

/*
 * Reads from the company's database what the attendance engine works with: the parameter row, the
 * schedules, the calendar days of a span and an operator's clockings. ModuloDatosCreate has to run
 * after construction, because it loads m_parametros, from which Contexto derives the engine's
 * flags before it adds schedules and calendar. The schedule and calendar readers return false when
 * their query fails, while a query without rows succeeds, and they add to the caller's container
 * without clearing it.
 */
#include "production/attendance/TMDPresencia.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <cmath>

// The result can be null, so callers test it before use, as the services installed for production
// do.
TMDPresencia* MDPresencia()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDPresencia>(QStringLiteral("TMDPresencia"));
}

TMDPresencia::TMDPresencia(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDPresencia"));
    // Runs before the parameter row is read, so nothing in it can count on the stored line
    // settings.
    ConfigurarSerial();
}

TMDPresencia::~TMDPresencia()
{
    // The port is disconnected first; a calculation is closed only if one is still open, which
    // CalculoInicializado records.
    MDPresenciaDestroy();
    if (CalculoInicializado)
        CerrarCalculo(false);
}

void TMDPresencia::MDPresenciaDestroy()
{
    DesconectarPuerto();
}

TSqlConnection& TMDPresencia::Conexion() const
{
    // Dereferences m_db without a test, so the module needs a database from its construction on.
    return m_db->Conexion();
}

void TMDPresencia::ModuloDatosCreate()
{
    LeerParametros();
    CalculoInicializado = false;
}

bool TMDPresencia::MetodoExtImplementado(const QString& Metodo)
{
    static const QString kRedirigidos; // this system hands no operation to the companion
    // The colons on both sides make only whole names match: in a list ":Abrir:Cerrar:" the name
    // "Cerrar" is found and "Cerr" is not.
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}

bool TMDPresencia::LeerParametros()
{
    // The values are picked up by position below, so a column added or moved here must shift the
    // indexes with it. The ordering makes the row with the lowest IdRegistro the one used when
    // there are several.
    static const QString sql = QStringLiteral(
        "SELECT MultiploHorasExtra, MultiploHorasActividad, MultiploHorasIncidencia, Velocidad, Paridad, BitsStop, "
        "BitsDatos, Puerto, ToleranciaHorarioEntrada, DiasHorizonte, DiasHorizonteHasta, TraspasoMarcajesAuto, "
        "DepurarMarcajes, CuantificacionHoras, RedondeoEntradas, RedondeoSalidas, RedondeoIncidencias, "
        "ContarIncImputables, ContarIncNoImputables, AjusteTiempoAHorario, TipoTerminal, TerminalesInactivos, "
        "TiempoParadaEsPresencia, ActivarKeyPadEnPantalla, ListaContadores, ImputarNocturnasDiaSalida "
        "FROM PARAPRES ORDER BY IdRegistro LIMIT 1");
    // A row that cannot be read leaves the values in use.
    const TSqlResult r = Conexion().Execute(sql);
    if (!r.ok)
        return false;
    // Cleared only once the query has succeeded and before looking for a row, so a missing row
    // gives the defaults and not the values of an earlier reading.
    m_parametros = {};
    if (r.rows.isEmpty())
        return true;
    const QVector<QVariant>& f = r.rows[0];
    TParametrosPresencia& p = m_parametros;
    auto texto = [&f](int i) { return TextoValorRecortado(f.value(i)); };
    auto numero = [&f](int i) { return NumeroValor(f.value(i)); };
    p.MultiploHorasExtra = numero(0);
    p.MultiploHorasActividad = numero(1);
    p.MultiploHorasIncidencia = numero(2);
    p.Velocidad = numero(3);
    p.Paridad = texto(4);
    p.BitsStop = texto(5);
    p.BitsDatos = texto(6);
    p.Puerto = int(numero(7));
    // Stays in hours here; Contexto converts it to seconds.
    p.ToleranciaHorarioEntrada = numero(8);
    p.DiasHorizonte = int(numero(9));
    p.DiasHorizonteHasta = int(numero(10));
    p.TraspasoMarcajesAuto = texto(11);
    p.DepurarMarcajes = int(numero(12));
    p.CuantificacionHoras = numero(13);
    p.RedondeoEntradas = texto(14);
    p.RedondeoSalidas = texto(15);
    p.RedondeoIncidencias = texto(16);
    p.ContarIncImputables = texto(17);
    p.ContarIncNoImputables = texto(18);
    p.AjusteTiempoAHorario = texto(19);
    p.TipoTerminal = texto(20);
    p.TerminalesInactivos = texto(21);
    p.TiempoParadaEsPresencia = texto(22);
    p.ActivarKeyPadEnPantalla = texto(23);
    p.ListaContadores = texto(24);
    p.ImputarNocturnasDiaSalida = texto(25);
    return true;
}

// ---- Readers ----

bool TMDPresencia::LeerHorarios(THorarios& Horarios)
{
    // The column order must match the indexes used in the loop.
    const TSqlResult r = Conexion().Execute(QStringLiteral(
        "SELECT Numero, TipoHorario, TipoTurno, HoraInicio1, HoraFinal1, HoraInicio2, HoraFinal2, Agrupacion, "
        "NumeroHoras, HoraInicioParada, HoraFinalParada, TiempoSuplementario, MinReqTiempoSuplementario, "
        "GrupoAnalisis FROM HORARIO"));
    if (!r.ok)
        return false;
    for (const auto& f : r.rows) {
        THorarioPresencia h;
        h.Numero = int(NumeroValor(f.value(0)));
        h.TipoHorario = TextoValorRecortado(f.value(1));
        h.TipoTurno = TextoValorRecortado(f.value(2));
        // Times are held as seconds from midnight, so 08:30 becomes 30600 and compares exactly
        // with the clockings.
        h.HoraInicio1 = SegundosValor(f.value(3));
        h.HoraFinal1 = SegundosValor(f.value(4));
        h.HoraInicio2 = SegundosValor(f.value(5));
        h.HoraFinal2 = SegundosValor(f.value(6));
        h.Agrupacion = TextoValorRecortado(f.value(7));
        h.NumeroHoras = NumeroValor(f.value(8));
        h.HoraInicioParada = SegundosValor(f.value(9));
        h.HoraFinalParada = SegundosValor(f.value(10));
        h.TiempoSuplementario = NumeroValor(f.value(11));
        h.MinReqTiempoSuplementario = NumeroValor(f.value(12));
        h.GrupoAnalisis = TextoValorRecortado(f.value(13));
        // Keyed by number: a later row with the same number replaces the earlier one.
        Horarios.insert(h.Numero, h);
    }
    return true;
}

namespace
{

QDate FechaValor(const QVariant& Valor)
{
    return SqlDateTimeArgument(Valor).date();
}

// A stored schedule number: one that is not whole counts as 0.
int NumeroHorarioValor(const QVariant& Valor)
{
    const double n = NumeroValor(Valor);
    // 12.0 gives 12, while 3.5 is cut to 3, differs from the stored value and gives 0, which means
    // no schedule.
    return n == double(int(n)) ? int(n) : 0;
}

} // namespace

bool TMDPresencia::LeerCalendarioOperario(int CodigoOperario, const QDate& Desde, const QDate& Hasta,
                                          TCalendarioPeriodo& Calendario)
{
    // Kind 1: the operator's own days; 2: its calendar's days; 3: the operator itself.
    const QVariant desde = InicioDia(Desde), hasta = InicioDia(Hasta);
    // One query brings the three kinds of row, and its seven arguments follow the order of the
    // question marks. The third part returns a row even for an operator without any calendar days,
    // which is how such an operator is told from one that does not exist.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT 1, Fecha, NumeroHorario FROM CALENOPE WHERE CodigoOperario = ? AND Fecha BETWEEN ? AND ? "
                       "UNION ALL SELECT 2, k.Fecha, k.NumeroHorario FROM OPERARIO o INNER JOIN CALENDAR k "
                       "ON k.Codigo = o.CodigoCalendario WHERE o.Codigo = ? AND k.Fecha BETWEEN ? AND ? "
                       "UNION ALL SELECT 3, NULL, CodigoCalendario FROM OPERARIO WHERE Codigo = ?"),
        {CodigoOperario, desde, hasta, CodigoOperario, desde, hasta, CodigoOperario});
    if (!r.ok)
        return false;
    // Set to false only after a successful query and raised again by the kind 3 row, so a failed
    // read does not mark the operator as missing.
    Calendario.Existe = false;
    for (const auto& f : r.rows) {
        const int tipo = int(NumeroValor(f.value(0)));
        if (tipo == 3)
            Calendario.Existe = true;
        else
            (tipo == 1 ? Calendario.Propio : Calendario.Calendario)
                .insert(FechaValor(f.value(1)), NumeroHorarioValor(f.value(2)));
    }
    return true;
}

bool TMDPresencia::LeerCalendario(int CodigoCalendario, const QDate& Desde, const QDate& Hasta,
                                  TCalendarioPeriodo& Calendario)
{
    // Fills only the calendar's days; Propio and Existe stay as the caller left them, so no
    // operator's entry takes precedence.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Fecha, NumeroHorario FROM CALENDAR WHERE Codigo = ? AND Fecha BETWEEN ? AND ?"),
        {CodigoCalendario, InicioDia(Desde), InicioDia(Hasta)});
    if (!r.ok)
        return false;
    for (const auto& f : r.rows)
        Calendario.Calendario.insert(FechaValor(f.value(0)), NumeroHorarioValor(f.value(1)));
    return true;
}

bool TMDPresencia::Contexto(int Codigo, bool PorCalendario, const QDate& Desde, const QDate& Hasta,
                            TContextoPresencia& c)
{
    c.PorCalendario = PorCalendario;
    c.ImputarNocturnasDiaSalida = m_parametros.ImputarNocturnasAlDiaSalida();
    c.AjustarAHorario = m_parametros.AjustarAHorario();
    // Rounded and not truncated, because decimal hours are seldom exact: 0.0833 hours is 299.88
    // seconds and becomes 300, where a plain conversion would give 299.
    c.Tolerancia = int(std::lround(m_parametros.ToleranciaHorarioEntrada * kSegundosHora));
    // The flags above are already set when this returns false, but the schedules and the calendar
    // may be empty, so the context must not be used then.
    if (!Desde.isValid() || !Hasta.isValid() || !LeerHorarios(c.Horarios))
        return false;
    // One day more than asked is read, so that looking up the day after the last one finds its
    // entry.
    const QDate hasta = Hasta.addDays(1);
    return PorCalendario ? LeerCalendario(Codigo, Desde, hasta, c.Calendario)
                         : LeerCalendarioOperario(Codigo, Desde, hasta, c.Calendario);
}

bool TMDPresencia::LeerMarcajes(int CodigoOperario, const QDate& Desde, const QDate& Hasta,
                                QList<TMarcajePresencia>& Marcajes)
{
    QList<TMarcajeIncidencia> leidos;
    // The read goes to a local list first, so a failure leaves the caller's list untouched.
    if (!LeerMarcajesIncidencia(CodigoOperario, Desde, Hasta, leidos))
        return false;
    Marcajes.reserve(Marcajes.size() + leidos.size());
    // Keeps only the clocking part of each record, in the order read, after whatever the list
    // already held; TiempoSegunMarcajes relies on date, time and number order.
    for (const TMarcajeIncidencia& m : leidos)
        Marcajes.append(m.Marcaje);
    return true;
}

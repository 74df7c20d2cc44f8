// The operator's day of the attendance module and the statistical run: the incidence
// accumulators of a run are a temporary table of the session on the general database, one row
// per operator of the run and incidence code.
#include "production/attendance/TMDPresencia.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"

#include <algorithm>

namespace
{

// The primary key over operator and code keeps one row per pair, and it is the pair by which a
// day's update finds its row. Each entry ends in the line break, the last one included.
QString DeclaracionTemporalIncidencias()
{
    const QString l = kCRLF;
    return QStringLiteral("Tabla Temporal 1") + l + QStringLiteral("/C/1/CodigoOperario/ftInteger/0/*/") + l +
           QStringLiteral("/C/2/CodigoIncidencia/ftSmallint/0/*/") + l + QStringLiteral("/C/3/Imputable/ftString/2/") +
           l + QStringLiteral("/C/4/HorasAcumuladasAnt/ftFloat/0/") + l +
           QStringLiteral("/C/5/HorasAcumuladasPost/ftFloat/0/") + l +
           QStringLiteral("/I/1/<Primary>/CodigoOperario;CodigoIncidencia") + l;
}

// The order of this list is a contract: FilasAcumulados fills its rows in it, and
// CalculaHorasOperario takes the keys at positions 0 and 1 and HorasAcumuladasPost at 4. A column
// moved here has to move in those places too.
const QList<TColumnaLista>& ColumnasAcumulados()
{
    static const QList<TColumnaLista> c{{QStringLiteral("CodigoOperario"), QStringLiteral("integer")},
                                        {QStringLiteral("CodigoIncidencia"), QStringLiteral("integer")},
                                        {QStringLiteral("Imputable"), QStringLiteral("text")},
                                        {QStringLiteral("HorasAcumuladasAnt"), QStringLiteral("float8")},
                                        {QStringLiteral("HorasAcumuladasPost"), QStringLiteral("float8")}};
    return c;
}

// The accumulator rows of an operator's codes.
void FilasAcumulados(int CodigoOperario, const QList<int>& Codigos, const TIncidenciasDefinidas& Definidas,
                     const TAcumuladosOperario& Acumulados, TFilasLista& Filas)
{
    for (int c : Codigos) {
        // A code without an accumulator gives a default one, so the caller puts the codes into
        // Acumulados before it asks for their rows.
        const TAcumuladoIncidencia a = Acumulados.value(c);
        Filas.append({CodigoOperario, c, BooleanoASINO(Definidas.value(c).Imputable), a.Ant, a.Post});
    }
}

} // namespace

// Adds the defined codes to Codigos without emptying it first. An empty table still gives true;
// false means the query failed.
bool TMDPresencia::LeerIncidencias(TIncidenciasDefinidas& Codigos)
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Codigo, Descripcion, Imputable, HorasMaximoAno FROM INCIDENC"));
    if (!r.ok)
        return false;
    for (const auto& f : r.rows)
        Codigos.insert(int(NumeroValor(f.value(0))),
                       {TextoValorRecortado(f.value(1)), EsSI(TextoValorRecortado(f.value(2))), NumeroValor(f.value(3))});
    return true;
}

// The accumulators come from the run's copy in memory, not from the temporary table. Outside a
// run, or for an operator the run did not take in, the result is empty, and CalculaHorasOperario
// then has the missing codes counted from the diary.
bool TMDPresencia::LeerAcumulados(int CodigoOperario, TAcumuladosOperario& Acumulados)
{
    Acumulados = m_calculo.Acumulados.value(CodigoOperario);
    return true;
}

// Reads the rules, the calendar and the clockings, lets CalcularDiaOperario work out the day and,
// within a run, carries the accumulators on to the next day. An invalid date, a failed read or a
// failed accumulation gives the empty day marked as an absence.
TDiaOperario TMDPresencia::CalculaHorasOperario(int CodigoOperario, const QDate& Fecha, double ToleranciaHorarioEntrada,
                                                double MultiploHorasExtra, double MultiploHorasActividad,
                                                double MultiploHorasIncidencia)
{
    TDiaOperario vacio;
    vacio.EsAusencia = true;
    if (!Fecha.isValid())
        return vacio;
    TReglasDia reglas;
    TContextoPresencia contexto;
    QList<TMarcajeIncidencia> marcajes;
    TAcumuladosOperario acumulados;
    // Within a run the schedules and the codes were read when it began.
    const bool leidos = CalculoInicializado && ReglasIncidencia(MultiploHorasIncidencia, reglas.Incidencias, false);
    // ReglasIncidencia was told not to read the schedules, so they have to be filled in from the
    // run before HorasPorTurno uses them further down.
    if (leidos) {
        reglas.Incidencias.Horarios = m_calculo.Horarios;
        reglas.Codigos = m_calculo.Codigos;
    }
    // Outside a run the schedules and codes are read here, on every call. The clockings reach one
    // day to each side: for 10 March, those of the 9th to the 11th. The first read that fails
    // stops the others.
    if ((!leidos && (!ReglasIncidencia(MultiploHorasIncidencia, reglas.Incidencias) ||
                     !LeerIncidencias(reglas.Codigos))) ||
        !LeerCalendarioOperario(CodigoOperario, Fecha, Fecha, contexto.Calendario) ||
        !LeerMarcajesIncidencia(CodigoOperario, Fecha.addDays(-1), Fecha.addDays(1), marcajes) ||
        !LeerAcumulados(CodigoOperario, acumulados))
        return vacio;
    reglas.RedondeoSalidas = m_parametros.RedondeoSalidas;
    reglas.Tolerancia = ToleranciaHorarioEntrada;
    reglas.MultiploHorasExtra = MultiploHorasExtra;
    reglas.MultiploHorasActividad = MultiploHorasActividad;
    reglas.ContarIncImputables = EsSI(m_parametros.ContarIncImputables);
    reglas.ContarIncNoImputables = EsSI(m_parametros.ContarIncNoImputables);
    reglas.ImputarNocturnasDiaSalida = m_parametros.ImputarNocturnasAlDiaSalida();
    const double turno = contexto.Calendario.HorasPorTurno(Fecha, reglas.Incidencias.Horarios);

    // A code without an accumulator counts its hours of the year before the day; within a run
    // its row is added so that the next days go on from it.
    TFilasLista nuevas;
    bool leido = true;
    // CalcularDiaOperario gets this function as its means of filling in codes without an
    // accumulator. It cannot return a failure, so a failed read is left in leido, which is looked
    // at once the calculation is over.
    auto completar = [&](const QList<int>& Codigos, TAcumuladosOperario& Acumulados) {
        QList<TMarcajeIncidencia> ano;
        const QDate enero(Fecha.year(), 1, 1);
        // For 10 March the range is 1 January to 9 March. On 1 January it would end before it
        // began, so nothing is read and the hours before the day are 0.
        if (Fecha > enero)
            leido = LeerMarcajesIncidencia(CodigoOperario, enero, Fecha.addDays(-1), ano);
        const QHash<int, double> horas = HorasIncidenciasPorCodigo(reglas.Incidencias, ano, Codigos);
        // Ant takes the hours before the day and Post starts at 0, the same start that
        // InicializarCalculoEstadistico gives.
        for (int c : Codigos)
            Acumulados.insert(c, {horas.value(c), 0});
        if (CalculoInicializado)
            FilasAcumulados(CodigoOperario, Codigos, reglas.Codigos, Acumulados, nuevas);
    };
    // The calculation changes acumulados in place, so this copy is needed to find afterwards which
    // codes moved. It is taken before completar can add codes, and so holds just those that
    // already had a row.
    const TAcumuladosOperario antes = acumulados;
    TDiaOperario dia = CalcularDiaOperario(reglas, marcajes, Fecha, turno, acumulados, completar);
    // With the year's clockings unread the hours before the day would count as 0, so the whole day
    // is given up and nothing is written.
    if (!leido)
        return vacio;
    // Outside a run there is no table to keep up, and a day without incidence lines leaves the
    // run's rows and its copy in memory as they were.
    if (!CalculoInicializado || dia.Incidencias.isEmpty())
        return dia;

    // The day's lines move the run's accumulators on, all of them or none.
    TFilasLista cambios;
    // The new rows were built while Post was still 0. Position 4 now takes the value after the
    // day's lines, so that one insert is enough for them.
    for (TFilasLista::iterator f = nuevas.begin(); f != nuevas.end(); ++f)
        (*f)[4] = acumulados.value((*f)[1].toInt()).Post;
    // Only codes that had a row before the day are compared; the new ones go in by the insert. A
    // code whose Post goes from 3 to 5.5 gives the row operator, code, 5.5, and one that stays at
    // 3 gives none.
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (acumulados.value(it.key()).Post != it->Post)
            cambios.append({CodigoOperario, it.key(), acumulados.value(it.key()).Post});
    // A savepoint inside the run's transaction: a day commits nothing by itself.
    if (!m_general || !TransaccionCalculo())
        return vacio;
    // From here on, a failure undoes this day's insert and update and leaves the rows of the
    // earlier days of the run.
    TPuntoGuardado p(m_general);
    QString error;
    // The rows in cambios follow this order: the two key columns first, then the column to set.
    const QList<TColumnaLista> claves{ColumnasAcumulados()[0], ColumnasAcumulados()[1]};
    if ((!nuevas.isEmpty() && !InsertarLista(m_general->Conexion(), m_temporalIncidencias, ColumnasAcumulados(),
                                             nuevas, &error)) ||
        (!cambios.isEmpty() && !ActualizarDesdeLista(m_general->Conexion(), m_temporalIncidencias, claves,
                                                     {ColumnasAcumulados()[4]}, cambios, &error))) {
        MensajeAviso(QStringLiteral("¡No ha sido posible acumular las horas de incidencias!") + kCRLF + error);
        p.Fallar();
        return vacio;
    }
    // The copy in memory moves on only after the savepoint is confirmed. Moved earlier, it could
    // run ahead of the table, and the next day would start from hours the table does not have.
    if (p.Confirmar())
        m_calculo.Acumulados.insert(CodigoOperario, acumulados);
    return dia;
}

// Takes a text of the form code;hours;type and completes it from the code's definition. "12;3;A"
// gives code 12, 3 hours and type A; fields left out at the end count as empty text. A code that
// is not a whole number gives the default result without a query.
TMDPresencia::TIncidenciaLista TMDPresencia::DesencadenaListaIncidencias(const QString& TextoIncidencia)
{
    TIncidenciaLista l;
    const QStringList campos = TextoIncidencia.split(QLatin1Char(';'));
    bool ok = false;
    const int codigo = campos.value(0).trimmed().toInt(&ok);
    if (!ok)
        return l;
    l.CodigoIncidencia = codigo;
    l.Horas = TextoANumero(campos.value(1));
    l.TipoIncidencia = campos.value(2);
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Imputable, HorasMaximoAno, Descripcion FROM INCIDENC WHERE Codigo = ?"), {codigo});
    // The fields taken from the text are kept when the definition cannot be read.
    if (!r.ok)
        return l;
    // A code that is not defined counts as not imputable, with a maximum of 0 and an empty
    // description.
    l.Imputable = !r.rows.isEmpty() && EsSI(TextoValorRecortado(r.rows[0].value(0)));
    l.HorasMaximo = r.rows.isEmpty() ? 0 : NumeroValor(r.rows[0].value(1));
    l.Descripcion = r.rows.isEmpty() ? QString() : TextoValorRecortado(r.rows[0].value(2));
    return l;
}

// Sets m_general, which the transaction, the inserts and the closing of the run all use. The table
// name is stored only once the table exists, so CerrarCalculo does not try to drop one that was
// not made.
bool TMDPresencia::CrearTemporalIncidencias()
{
    TSesionDatos* sesion = TSesionDatos::Actual();
    m_general = sesion ? sesion->DatabaseGeneral : nullptr;
    if (!m_general)
        return false;
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = &m_general->Conexion();
    opciones.Propietario = objectName();
    QString tabla = QStringLiteral("TemporalIncidencias");
    if (!CreacionTablaOK(tabla, m_general->Conexion(), DeclaracionTemporalIncidencias(), -1, opciones))
        return false;
    // The bare name: the bound lists name the table as it stands in the database.
    m_temporalIncidencias = NombreTablaOriginal(tabla);
    return true;
}

// Starts a run in a fixed order: all reads first, then the temporary table, the transaction with
// the first rows, and last the copy in memory. A failed read therefore leaves no table or
// transaction behind, and a failure after the table is made goes through CerrarCalculo.
bool TMDPresencia::InicializarCalculoEstadistico(int DesdeCodigoOperario, int HastaCodigoOperario,
                                                 const QDate& FechaInicial, double MultiploIncidencias)
{
    // A run still open is closed first, which commits it and drops its table; otherwise its table
    // name would be overwritten and the table left in the session.
    if (CalculoInicializado)
        FinalizarCalculoEstadistico();
    if (!FechaInicial.isValid())
        return false;
    // For a run starting on 1 March the hours before it are those from 1 January to the last day
    // of February.
    const QDate enero(FechaInicial.year(), 1, 1);
    TReglasIncidencia reglas;
    TIncidenciasDefinidas definidas;
    const TSqlResult operarios = Conexion().Execute(
        QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo BETWEEN ? AND ? ORDER BY Codigo"),
        {DesdeCodigoOperario, HastaCodigoOperario});
    if (!operarios.ok || !ReglasIncidencia(MultiploIncidencias, reglas) || !LeerIncidencias(definidas))
        return false;
    // Ascending codes, within operators read in ascending order, build the rows in the order of
    // the table's primary key.
    QList<int> codigos = definidas.keys();
    std::sort(codigos.begin(), codigos.end());

    // Each operator's clockings of the year are read once and every code counted from them.
    TFilasLista filas;
    TCalculoEstadistico calculo{reglas.Horarios, definidas, {}};
    {
        // The inner block ends the progress notice before the table is created and before a
        // warning can be shown.
        TProgresoDatos progreso(QStringLiteral("Cálculo estadístico"), QStringLiteral("Acumulando incidencias..."));
        for (const auto& f : operarios.rows) {
            const int operario = int(NumeroValor(f.value(0)));
            progreso.Texto(QStringLiteral("Operario ") + QString::number(operario));
            QList<TMarcajeIncidencia> ano;
            // A run that starts on 1 January has no earlier days: nothing is read and the codes
            // begin at 0. One operator that cannot be read ends the start of the whole run.
            if (FechaInicial > enero && !LeerMarcajesIncidencia(operario, enero, FechaInicial.addDays(-1), ano))
                return false;
            const QHash<int, double> horas = HorasIncidenciasPorCodigo(reglas, ano, codigos);
            TAcumuladosOperario acumulados;
            for (int c : codigos)
                acumulados.insert(c, {horas.value(c), 0});
            FilasAcumulados(operario, codigos, definidas, acumulados, filas);
            calculo.Acumulados.insert(operario, acumulados);
        }
    }
    if (!CrearTemporalIncidencias())
        return false;
    CalculoInicializado = true;
    QString error;
    // When the transaction cannot be begun, error is still empty and the warning carries only its
    // fixed text. With no operators or no codes there is nothing to insert and the run starts all
    // the same.
    if (!TransaccionCalculo() ||
        (!filas.isEmpty() &&
         !InsertarLista(m_general->Conexion(), m_temporalIncidencias, ColumnasAcumulados(), filas, &error))) {
        MensajeAviso(QStringLiteral("¡No ha sido posible acumular las horas de incidencias!") + kCRLF + error);
        CerrarCalculo(false);
        return false;
    }
    // Until this line m_calculo is still empty, so a failed start leaves no accumulators of its
    // own behind.
    m_calculo = std::move(calculo);
    return true;
}

// Joins a transaction already open on the general database, or begins one and notes it as the
// run's own. CalculaHorasOperario asks again for each day with lines, since a savepoint needs an
// open transaction. m_general must be set before the call.
bool TMDPresencia::TransaccionCalculo()
{
    if (m_general->InTransaction())
        return true;
    try {
        m_general->StartTransaction();
    } catch (const EDatabaseError&) {
        return false;
    }
    // CerrarCalculo ends the transaction only when this mark is set; one that was already open is
    // left to whoever began it.
    m_transaccionPropia = true;
    return true;
}

// Ends the run's own transaction, by commit or rollback, then drops the table and resets the
// state. Called without a run it finds no transaction of its own and no table name, and only
// resets.
void TMDPresencia::CerrarCalculo(bool Confirmar)
{
    if (m_general && m_transaccionPropia && m_general->InTransaction()) {
        try {
            if (Confirmar)
                m_general->Commit();
            else
                m_general->Rollback();
        } catch (const EDatabaseError&) {
            // A commit refused (a joined part failed) has rolled back: nothing is left open.
            if (m_general->InTransaction())
                m_general->Conexion().Rollback();
        }
    }
    m_transaccionPropia = false;
    // The table is created before the run begins its own transaction, so rolling that back takes
    // away the rows but not the table, which needs this drop.
    if (m_general && !m_temporalIncidencias.isEmpty())
        m_general->Conexion().Execute(QStringLiteral("DROP TABLE ") + m_temporalIncidencias);
    m_temporalIncidencias.clear();
    // Old accumulators left here would be picked up by LeerAcumulados for a day worked out outside
    // a run, and its codes would not be counted afresh from January.
    m_calculo = {};
    CalculoInicializado = false;
}

// Once the run is closed its accumulators can no longer be read, as the table is dropped and the
// copy in memory emptied.
void TMDPresencia::FinalizarCalculoEstadistico()
{
    CerrarCalculo(true);
}

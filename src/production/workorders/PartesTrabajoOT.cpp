/*
 * Reads, fills in, checks, saves and deletes the work parts kept in PARTEF, each held as a map
 * from column name to value. Campos() is the backbone: its order drives the SELECT, the INSERT and
 * the UPDATE, and its first three columns (operator, date, start hour) are the key by which Grabar
 * and Eliminar find a part. A row starts in Leer or FilaNueva, is completed and judged by Validar
 * when a column is left or before a save, and is then written by Grabar, which checks no
 * references itself. Fecha() and Hora() give dates and hours the one form on which comparisons of
 * that key depend.
 */
#include "production/workorders/PartesTrabajoOT.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/base/Reloj.h"
#include "production/core/ServicioPresencia.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/TMDFabricacion.h"


using namespace fabricacion;

namespace
{

// These names serve both as PARTEF column names in the SQL and as keys of the row maps, so a
// change of spelling has to hold in both places.
const QString kOperario = QStringLiteral("CodigoOperario");
const QString kFecha = QStringLiteral("Fecha");
const QString kHora = QStringLiteral("Hora");
const QString kFechaFinal = QStringLiteral("FechaFinal");
const QString kHoraFinal = QStringLiteral("HoraFinal");
const QString kOrden = QStringLiteral("NumeroOrden");
const QString kUnidad = QStringLiteral("Unidad");
const QString kOperacion = QStringLiteral("CodigoOperacion");
const QString kProceso = QStringLiteral("CodigoProceso");
const QString kTiempo = QStringLiteral("Tiempo");
const QString kTarifa = QStringLiteral("Tarifa");
const QString kImporte = QStringLiteral("Importe");

QString Texto(const QVariantMap& Fila, const QString& Campo)
{
    return TextoValorRecortado(Fila.value(Campo));
}
int EnteroCampo(const QVariantMap& Fila, const QString& Campo)
{
    // The cast drops decimals. Validar reads a 0 from here as "no order" or "no incident".
    return int(NumeroValor(Fila.value(Campo)));
}
double Numero(const QVariantMap& Fila, const QString& Campo)
{
    return NumeroValor(Fila.value(Campo));
}
bool Vacio(const QVariantMap& Fila, const QString& Campo)
{
    // Missing, null and blank texts all count as empty, so a cell holding just spaces is still
    // filled by the proposals in Validar.
    const QVariant v = Fila.value(Campo);
    return v.isNull() || !v.isValid() || TextoValorRecortado(v).isEmpty();
}
// Values compared as the grid shows them, so that a date read back equals the one typed.
QString Comparable(const QVariant& v)
{
    // The ISO form stops at seconds, so 08:30:15.250 and 08:30:15 compare equal.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    // Integers and doubles go through the same conversion, so a 5 typed as an integer equals a 5.0
    // read from the database.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toDouble());
    return TextoValorRecortado(v);
}

QString Columnas()
{
    // NumeroParte goes last, outside Campos(): it is read with the part but does not take part in
    // the INSERT or the UPDATE. Leer relies on finding it right after the 21 columns of Campos().
    QStringList c;
    for (const QString& f : TPartesTrabajoOT::Campos())
        c << QStringLiteral("p.") + f;
    return c.join(QStringLiteral(", ")) + QStringLiteral(", p.NumeroParte");
}

} // namespace

TPartesTrabajoOT::TPartesTrabajoOT(TMDFabricacion& Fabricacion) : m_fabricacion(Fabricacion) {}

const QStringList& TPartesTrabajoOT::Campos()
{
    // The order is a contract. Positions 0 to 2 are the key, which Grabar leaves out of the
    // UPDATE's assignments and FilaNueva does not copy from a duplicated row; both count from 3. A
    // new column belongs after those three, with its title at the same position in Titulos().
    static const QStringList campos = {
        kOperario, kFecha, kHora, kFechaFinal, kHoraFinal, kOrden, kUnidad, kOperacion, kProceso,
        QStringLiteral("GradoAvance"), kTiempo, kTarifa, kImporte, QStringLiteral("CantidadRealizada"),
        QStringLiteral("CantidadDefectuosas"), QStringLiteral("CodigoIncidencia"), QStringLiteral("GrupoAnalisis"),
        QStringLiteral("PoblacionDestino"), QStringLiteral("Kilometros"), QStringLiteral("ImporteGastos"),
        QStringLiteral("Observaciones")};
    return campos;
}

const QStringList& TPartesTrabajoOT::Titulos()
{
    // Runs parallel to Campos(), position by position: Validar finds the title of a column for its
    // message by the column's index there.
    static const QStringList titulos = {
        QStringLiteral("Operario"),     QStringLiteral("Fecha"),         QStringLiteral("H.Inicio"),
        QStringLiteral("F.Final"),      QStringLiteral("H.Final"),       QStringLiteral("N.Orden"),
        QStringLiteral("Unidad"),       QStringLiteral("C.Oper"),        QStringLiteral("C.Proc"),
        QStringLiteral("Av"),           QStringLiteral("Tiempo"),        QStringLiteral("Tarifa"),
        QStringLiteral("Importe"),      QStringLiteral("C.Realizada"),   QStringLiteral("C.Defectuosas"),
        QStringLiteral("Incidencia"),   QStringLiteral("G.Análisis"),    QStringLiteral("Población Destino"),
        QStringLiteral("Kilómetros"),   QStringLiteral("Gastos"),        QStringLiteral("Observaciones")};
    return titulos;
}

const QStringList& TPartesTrabajoOT::CamposMostrados()
{
    // Must keep the order of the joined names in the SELECT of Leer (operator, order, unit,
    // process, operation, incident, analysis group), because they are matched by position. None of
    // them is a PARTEF column that gets written.
    static const QStringList campos = {
        QStringLiteral("NombreOperario"),       QStringLiteral("DescripcionOrden"),
        QStringLiteral("DescripcionUnidad"),    QStringLiteral("DescripcionProceso"),
        QStringLiteral("DescripcionOperacion"), QStringLiteral("DescripcionIncidencia"),
        QStringLiteral("DescripcionGrupoAnalisis")};
    return campos;
}

QStringList TPartesTrabajoOT::ListaColumna(const QString& Campo)
{
    // An empty list means that the column takes free values, and Validar then skips its list
    // check.
    return Campo == QLatin1String("GradoAvance")
               ? QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
               : QStringList();
}

QVariant TPartesTrabajoOT::Fecha(const QVariant& Valor)
{
    // Cuts the value to midnight, so that equality on the Fecha column matches whatever hour came
    // with it. A value that is no date becomes a null.
    const QDateTime f = FechaHoraDeValor(Valor);
    return f.isValid() ? QVariant(QDateTime(f.date(), QTime(0, 0))) : QVariant();
}

QVariant TPartesTrabajoOT::Hora(const QVariant& Valor)
{
    const QDateTime f = FechaHoraDeValor(Valor);
    if (!f.isValid())
        return {};
    // The hour is kept as a date and time on the fixed FechaVacia() day, without milliseconds.
    // With another day or a stray fraction of a second, the same hour would no longer match in
    // "Hora = ?".
    const QTime t = f.time();
    return QDateTime(FechaVacia().date(), QTime(t.hour(), t.minute(), t.second()));
}

QList<QVariantMap> TPartesTrabajoOT::Leer(const TRangoPartesOT& Rango, int Desde, int Cuantas, bool* Ok)
{
    // Conditions and their values grow side by side, since the placeholders are bound by position.
    // Whatever adds a "?" here must add its value at the same moment.
    QStringList donde;
    QVariantList valores;
    auto condicion = [&](const QString& c, const QVariant& v) {
        donde << c;
        valores << v;
    };
    if (Rango.NumeroOrden)
        condicion(QStringLiteral("NumeroOrden = ?"), *Rango.NumeroOrden);
    // An empty unit that is given is a filter as well: it picks the parts without a unit, which
    // Grabar stores as ''. Leaving the optional unset is what lifts the filter.
    if (Rango.Unidad)
        condicion(QStringLiteral("Unidad = ?"), TextoNoNulo(*Rango.Unidad));
    if (Rango.Operario)
        condicion(QStringLiteral("CodigoOperario = ?"), *Rango.Operario);
    if (Rango.Fecha)
        condicion(QStringLiteral("Fecha = ?"), InicioDia(*Rango.Fecha));
    AnadirFiltrosValor(Rango.Valores, Campos(), QString(), donde, valores);
    // Judged where PARTEF stands alone, before the names are joined.
    if (!Rango.Condicion.trimmed().isEmpty())
        donde << QLatin1Char('(') + Rango.Condicion + QLatin1Char(')');
    // Within one order the parts are grouped by unit and operator; otherwise they follow the key,
    // which gives the pages a stable sequence.
    const QString orden = Rango.NumeroOrden ? QStringLiteral("NumeroOrden, Unidad, CodigoOperario, Fecha, Hora")
                                            : QStringLiteral("CodigoOperario, Fecha, Hora");
    // The same order for the outer query, each column prefixed: "CodigoOperario, Fecha, Hora"
    // becomes "p.CodigoOperario, p.Fecha, p.Hora". It is repeated there because a join does not
    // promise to keep the order of its subquery.
    QString ordenP = orden;
    ordenP.replace(QStringLiteral(", "), QStringLiteral(", p.")).prepend(QStringLiteral("p."));
    // These two close the list because LIMIT and OFFSET come after the conditions in the text.
    // Desde counts from 0: Desde 100 with Cuantas 50 gives the 101st to the 150th part.
    valores << Cuantas << Desde;
    // The window of parts is cut first, so that the names are joined to its rows alone.
    const TSqlResult r = m_fabricacion.Conexion().Execute(
        QStringLiteral("SELECT ") + Columnas() +
            QStringLiteral(", o.Nombre, f.Descripcion, u.Descripcion, pr.Descripcion, c.Descripcion, i.Descripcion, "
                           "g.Descripcion FROM (SELECT * FROM PARTEF") +
            (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "))) +
            QStringLiteral(" ORDER BY ") + orden +
            QStringLiteral(" LIMIT ? OFFSET ?) p LEFT JOIN OPERARIO o ON o.Codigo = p.CodigoOperario "
                           "LEFT JOIN ORDENF f ON f.NumeroOrden = p.NumeroOrden LEFT JOIN UDADINT u ON "
                           "u.NumeroOrden = p.NumeroOrden AND u.Unidad = p.Unidad LEFT JOIN PROCESO pr ON "
                           "pr.Codigo = p.CodigoProceso LEFT JOIN CODIGOOP c ON c.Codigo = p.CodigoOperacion "
                           "LEFT JOIN INCIDENC i ON i.Codigo = p.CodigoIncidencia LEFT JOIN GRANALIS g ON "
                           "g.Codigo = p.GrupoAnalisis ORDER BY ") +
            ordenP,
        valores);
    // Lets the caller tell a failed read from a range without parts.
    if (Ok)
        *Ok = r.ok;
    QList<QVariantMap> filas;
    const QStringList& campos = Campos();
    const QStringList& mostrados = CamposMostrados();
    for (const QVariantList& f : r.rows) {
        QVariantMap fila;
        for (int i = 0; i < campos.size(); ++i)
            fila.insert(campos[i], f[i]);
        // The row's layout is the 21 columns at 0 to 20, NumeroParte at 21 and the seven names
        // from 22 on.
        fila.insert(QStringLiteral("NumeroParte"), f[campos.size()]);
        for (int i = 0; i < mostrados.size(); ++i)
            fila.insert(mostrados[i], TextoValorRecortado(f[campos.size() + 1 + i]));
        filas << fila;
    }
    return filas;
}

// Starts a row for the grid without touching the database. The operator is left unset, so Validar
// accepts the row untested until one is typed.
QVariantMap TPartesTrabajoOT::FilaNueva(const QVariantMap* Anterior, const QVariantMap* Duplicada) const
{
    QVariantMap fila;
    // A duplicate brings the columns from position 3 on and the names shown. Its key stays behind,
    // and so does NumeroParte, whose index in Campos() is -1. The end date, the end hour and
    // GradoAvance are copied too but replaced below.
    if (Duplicada)
        for (auto it = Duplicada->cbegin(); it != Duplicada->cend(); ++it)
            if (Campos().indexOf(it.key()) >= 3 || CamposMostrados().contains(it.key()))
                fila.insert(it.key(), it.value());
    // The new part begins where the previous one ended: after a part that finished at 13:00 it
    // starts at 13:00 of that same final date. Without a previous part it starts now.
    if (Anterior) {
        fila.insert(kFecha, Fecha(Anterior->value(kFechaFinal)));
        fila.insert(kHora, Hora(Anterior->value(kHoraFinal)));
    } else {
        fila.insert(kFecha, InicioDia(Reloj::Hoy()));
        fila.insert(kHora, Hora(QDateTime(Reloj::Hoy(), QTime::currentTime())));
    }
    // The end equals the start until the user types it, so the part begins with no duration.
    fila.insert(kFechaFinal, fila.value(kFecha));
    fila.insert(kHoraFinal, fila.value(kHora));
    fila.insert(QStringLiteral("GradoAvance"), QStringLiteral("2"));
    return fila;
}

double TPartesTrabajoOT::Importe(double Tiempo, double Tarifa) const
{
    // The rounding uses the decimals of the base currency: with two of them, 2.25 × 12.35 =
    // 27.7875 is kept as 27.79.
    return TImporte::DeDouble(Tiempo * Tarifa).Redondeado(TModuloDatos::DecimalesMonedaBase).ADouble();
}

void TPartesTrabajoOT::CalcularImporte(QVariantMap& Fila) const
{
    Fila.insert(kImporte, Importe(Numero(Fila, kTiempo), Numero(Fila, kTarifa)));
}

bool TPartesTrabajoOT::Existe(const QString& Sql, const QVariantList& Valores)
{
    return NumeroValor(Primero(m_fabricacion.Conexion().Execute(Sql, Valores))) > 0;
}

bool TPartesTrabajoOT::ExisteParte(const QVariant& CodigoOperario, const QVariant& FechaParte, const QVariant& HoraParte)
{
    // The values pass through the same Fecha() and Hora() as in Grabar; compared raw, an hour with
    // milliseconds would miss the stored part.
    return Existe(QStringLiteral("SELECT COUNT(*) FROM PARTEF WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ?"),
                  {int(NumeroValor(CodigoOperario)), Fecha(FechaParte), Hora(HoraParte)});
}

// Fills and checks share one pass, ordered so that a value filled in early is there for the later
// steps. Columna is the column being left, Antes the row before the edit, and AlGrabar asks for
// the reference checks of the whole row. Fila may have been changed even when the result is false.
bool TPartesTrabajoOT::Validar(QVariantMap& Fila, const QString& Columna, const QVariantMap& Antes, bool Nueva,
                               bool AlGrabar)
{
    // Without an operator the row passes at once, with nothing filled or tested.
    if (Vacio(Fila, kOperario))
        return true;
    TSqlConnection& c = m_fabricacion.Conexion();
    // A reference is tested for the row before a save, or when its own column is left.
    auto probar = [&](const QString& Campo) { return AlGrabar || Columna == Campo; };
    // For a new row everything counts as changed. For a stored one the fills run just when a
    // listed column differs from Antes, so that walking through the cells does not overwrite rates
    // or times adjusted by hand.
    auto cambiado = [&](std::initializer_list<QString> Campos) {
        if (Nueva)
            return true;
        for (const QString& f : Campos)
            if (Comparable(Fila.value(f)) != Comparable(Antes.value(f)))
                return true;
        return false;
    };
    // Shows the notice and yields false for ok without leaving Validar: the later checks still
    // run, and one save can bring several notices.
    auto rechazar = [](const char* Aviso) {
        MensajeAviso(QString::fromUtf8(Aviso));
        return false;
    };
    bool ok = true;
    const int operario = EnteroCampo(Fila, kOperario);

    // While a part is new, its end follows its start; on a stored part the end is left for the
    // user to move. This comes before the time calculation, which reads the end.
    if (Nueva && Columna == kFecha)
        Fila.insert(kFechaFinal, Fila.value(kFecha));
    if (Nueva && Columna == kHora)
        Fila.insert(kHoraFinal, Fila.value(kHora));
    // The time comes from the operator's calendar and not from a plain subtraction of hours. It
    // needs a final date, so a row without one keeps the time it has.
    if ((Columna == kHora || Columna == kFecha || Columna == kHoraFinal || Columna == kFechaFinal) &&
        cambiado({kFecha, kHora, kFechaFinal, kHoraFinal}) && !Vacio(Fila, kFechaFinal))
        Fila.insert(kTiempo, CalculaTiempoSegunCalendario(operario, FechaHoraDeValor(Fila.value(kFecha)).date(),
                                                          FechaHoraDeValor(Fila.value(kHora)).time(),
                                                          FechaHoraDeValor(Fila.value(kFechaFinal)).date(),
                                                          FechaHoraDeValor(Fila.value(kHoraFinal)).time()));
    if (probar(kOperario)) {
        if (!Existe(QStringLiteral("SELECT COUNT(*) FROM OPERARIO WHERE Codigo = ?"), {operario})) {
            ok = rechazar("¡No existe el operario!");
        } else if (Columna == kOperario) {
            QDate f;
            QTime h;
            // The operator's last date and hour are proposals: they go into empty cells and leave
            // typed ones alone.
            m_fabricacion.UltimaFechaOperario(operario, f, h);
            if (Vacio(Fila, kFecha) && f.isValid())
                Fila.insert(kFecha, InicioDia(f));
            if (Vacio(Fila, kHora) && h.isValid())
                Fila.insert(kHora, Hora(QDateTime(FechaVacia().date(), h)));
        }
    }
    // Keeps the end from falling before the start: moving the date to the 12th when the final date
    // was the 10th makes the final date the 12th too.
    if (Columna == kFecha) {
        const QDateTime f = FechaHoraDeValor(Fila.value(kFecha));
        const QDateTime ff = FechaHoraDeValor(Fila.value(kFechaFinal));
        if (Vacio(Fila, kFechaFinal) || (f.isValid() && ff.date() < f.date()))
            Fila.insert(kFechaFinal, Fila.value(kFecha));
    }
    const int orden = EnteroCampo(Fila, kOrden);
    // Order 0 means a part without an order and is not looked up. A closed order brings a notice
    // but does not refuse the part, while a read that fails is refused like a missing order.
    if (orden != 0 && probar(kOrden)) {
        const TSqlResult r = c.Execute(QStringLiteral("SELECT Situacion FROM ORDENF WHERE NumeroOrden = ?"), {orden});
        if (!r.ok || r.rows.isEmpty())
            ok = rechazar("¡No existe la orden!");
        else if (TextoValorRecortado(r.rows[0][0]) == QLatin1String("Cerrada"))
            MensajeAviso(QStringLiteral("¡La orden está Cerrada!"));
    }
    const QString unidad = Texto(Fila, kUnidad);
    if (Columna == kUnidad && !unidad.isEmpty() && cambiado({kUnidad, kOrden})) {
        // The join is on the part's operator, not the unit's, to have that operator's hourly rate
        // at hand. A unit at 20 without an operator and a part's operator at 15 give a rate of 35;
        // a unit with its own operator stays at 20.
        const TSqlResult u = c.Execute(
            QStringLiteral("SELECT u.CodigoProceso, u.CodigoOperacion, u.Tarifa, u.CodigoOperario, o.TarifaHoraria "
                           "FROM UDADINT u LEFT JOIN OPERARIO o ON o.Codigo = ? WHERE u.NumeroOrden = ? AND "
                           "u.Unidad = ?"),
            {operario, orden, unidad});
        if (u.ok && !u.rows.isEmpty()) {
            const QVariantList& f = u.rows[0];
            Fila.insert(kProceso, TextoValorRecortado(f[0]));
            Fila.insert(kOperacion, TextoValorRecortado(f[1]));
            // A unit without an operator of its own prices the part's operator on top.
            Fila.insert(kTarifa, NumeroValor(f[2]) + (NumeroValor(f[3]) == 0 ? NumeroValor(f[4]) : 0.0));
            CalcularImporte(Fila);
        }
        // Just a notice: more work can still be entered on a finished unit.
        if (m_fabricacion.GradoAvanceUnidadINT(orden, unidad) == QLatin1String("3"))
            MensajeAviso(QStringLiteral("¡La Unidad ya ha sido finalizada!"));
    }
    // A unit is known by its order and its code together, so the same code under another order
    // does not count.
    if (!unidad.isEmpty() && probar(kUnidad)) {
        const TSqlResult u = c.Execute(
            QStringLiteral("SELECT TipoOperacion FROM UDADINT WHERE NumeroOrden = ? AND Unidad = ?"), {orden, unidad});
        if (!u.ok || u.rows.isEmpty())
            ok = rechazar("¡No existe la unidad!");
        else if (TextoValorRecortado(u.rows[0][0]) == QLatin1String("Control"))
            ok = rechazar("¡No puede asignar partes a una operación de control!");
    }
    const QString operacion = Texto(Fila, kOperacion);
    if (Columna == kOperacion && !operacion.isEmpty() && cambiado({kOperacion})) {
        const TSqlResult r =
            c.Execute(QStringLiteral("SELECT CodigoProceso, Tiempo FROM CODIGOOP WHERE Codigo = ?"), {operacion});
        if (r.ok && !r.rows.isEmpty()) {
            Fila.insert(kProceso, TextoValorRecortado(r.rows[0][0]));
            // An operation without a standard time leaves the time already in the row.
            if (NumeroValor(r.rows[0][1]) != 0)
                Fila.insert(kTiempo, NumeroValor(r.rows[0][1]));
        }
    }
    if (!operacion.isEmpty() && probar(kOperacion) &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM CODIGOOP WHERE Codigo = ?"), {operacion}))
        ok = rechazar("¡No existe el código de operación!");
    // An existing part is always re-rated; a new one keeps a rate its order's unit gave it.
    if ((Columna == kOperario || Columna == kProceso) && (!Nueva || orden == 0 || Numero(Fila, kTarifa) == 0) &&
        cambiado({kProceso, kOperario})) {
        // Two scalar subqueries bring back one row even when the process or the operator is
        // missing, the absent rate being null. A process at 18 and an operator at 12 give 30.
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT (SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?), "
                           "(SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?)"),
            {Texto(Fila, kProceso), operario});
        Fila.insert(kTarifa, NumeroValor(Primero(r, 0)) + NumeroValor(Primero(r, 1)));
        CalcularImporte(Fila);
    }
    // There is no test for empty here, unlike for the operation or the unit: a blank process is
    // looked up too, and passes only if PROCESO holds such a code.
    if (probar(kProceso) &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM PROCESO WHERE Codigo = ?"), {Texto(Fila, kProceso)}))
        ok = rechazar("¡No existe el centro de proceso!");
    // The end columns are listed because leaving them may have recalculated the time above.
    if ((Columna == kHoraFinal || Columna == kFechaFinal || Columna == kTiempo || Columna == kTarifa) &&
        cambiado({Columna}))
        CalcularImporte(Fila);
    const QString poblacion = Texto(Fila, QStringLiteral("PoblacionDestino"));
    // This runs before a save as well, so for a known town the distance in DISTKILO replaces
    // kilometres typed by hand.
    if (!poblacion.isEmpty() && probar(QStringLiteral("PoblacionDestino"))) {
        const TSqlResult r =
            c.Execute(QStringLiteral("SELECT Kilometros FROM DISTKILO WHERE Poblacion = ?"), {poblacion});
        // An unreadable distance leaves the kilometres typed.
        if (r.ok && r.rows.isEmpty())
            ok = rechazar("¡No existe la Población Destino!");
        else if (r.ok)
            Fila.insert(QStringLiteral("Kilometros"), NumeroValor(r.rows[0][0]));
    }
    const int incidencia = EnteroCampo(Fila, QStringLiteral("CodigoIncidencia"));
    if (incidencia != 0 && probar(QStringLiteral("CodigoIncidencia")) &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM INCIDENC WHERE Codigo = ?"), {incidencia}))
        ok = rechazar("¡No existe la incidencia!");
    const QString grupo = Texto(Fila, QStringLiteral("GrupoAnalisis"));
    if (!grupo.isEmpty() && probar(QStringLiteral("GrupoAnalisis")) &&
        !Existe(QStringLiteral("SELECT COUNT(*) FROM GRANALIS WHERE Codigo = ?"), {grupo}))
        ok = rechazar("¡No existe el Grupo de Análisis!");
    // Tests the column named in Columna alone, whether or not a save is in course.
    const QStringList lista = ListaColumna(Columna);
    if (!lista.isEmpty() && !lista.contains(Texto(Fila, Columna))) {
        MensajeAviso(QStringLiteral("¡ El valor \"") + Texto(Fila, Columna) + QStringLiteral("\" de la columna \"") +
                     Titulos().value(Campos().indexOf(Columna)) + QStringLiteral("\" no es correcto !"));
        ok = false;
    }
    return ok;
}

bool TPartesTrabajoOT::Grabar(QVariantMap& Fila, bool Nueva)
{
    // Works on a copy, so a failed write leaves the caller's row as it was typed.
    QVariantMap f = Fila;
    for (const QString& campo : {kFecha, kFechaFinal})
        f.insert(campo, Fecha(f.value(campo)));
    for (const QString& campo : {kHora, kHoraFinal})
        f.insert(campo, Hora(f.value(campo)));
    const QStringList& campos = Campos();
    QVariantList valores;
    // The values follow Campos() one to one. A blank text column is written as '' and any other
    // blank as NULL: an empty Unidad gives '', an empty Kilometros gives NULL.
    for (const QString& campo : campos) {
        const QVariant v = f.value(campo);
        // Empty texts stored as texts, so that a unit or a code compares equal to ''.
        valores << (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? v
                    : (campo == kUnidad || campo == kOperacion || campo == kProceso ||
                       campo == QLatin1String("GrupoAnalisis") || campo == QLatin1String("PoblacionDestino") ||
                       campo == QLatin1String("Observaciones") || campo == QLatin1String("GradoAvance"))
                        ? QVariant(QStringLiteral(""))
                        : QVariant());
    }
    TSqlConnection& c = m_fabricacion.Conexion();
    TSqlResult r;
    // NumeroParte is neither inserted nor read back, so a row just added gets its number from a
    // later Leer.
    if (Nueva) {
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        r = c.Execute(QStringLiteral("INSERT INTO PARTEF (") + campos.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      valores);
    } else {
        // The key is not assigned, and the values are rotated to match: the 18 from position 3 on
        // for the SET, then the first three for the WHERE. A row whose operator, date or start
        // hour was edited therefore looks for a part under the new key.
        QStringList asignaciones;
        for (int i = 3; i < campos.size(); ++i)
            asignaciones << campos[i] + QStringLiteral(" = ?");
        r = c.Execute(QStringLiteral("UPDATE PARTEF SET ") + asignaciones.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ?"),
                      valores.mid(3) + valores.mid(0, 3));
        // A statement that runs but finds no part, for instance one deleted meanwhile, counts as a
        // failure.
        r.ok = r.ok && r.rowsAffected == 1;
    }
    if (!r.ok) {
        MensajeAviso(Nueva ? QStringLiteral("¡ El registro no ha sido grabado !")
                           : QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o "
                                            "porque el dato introducido no es válido !"));
        return false;
    }
    // The caller receives the dates and hours as stored, so that its next comparison or deletion
    // uses the same key.
    Fila = f;
    return true;
}

bool TPartesTrabajoOT::Eliminar(const QVariantMap& Fila)
{
    // The part is found by its key in stored form, not by NumeroParte. No notice is shown here;
    // false also covers a part that was already gone, and telling the user is left to the caller.
    const TSqlResult r = m_fabricacion.Conexion().Execute(
        QStringLiteral("DELETE FROM PARTEF WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ?"),
        {EnteroCampo(Fila, kOperario), Fecha(Fila.value(kFecha)), Hora(Fila.value(kHora))});
    return r.ok && r.rowsAffected == 1;
}

// The transfers of diary clockings into other records: work parts of a manufacturing order
// posted to it, bonus vouchers of stops, and work parts of a work order.
#include "production/attendance/TMDPresencia.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/attendance/TMDPresenciaExt.h"
#include "production/attendance/TraspasosPresencia.h"
#include "production/core/TMDProduccion.h"

#include <QRegularExpression>

#include <optional>

namespace
{

// Also serves as a marker: the manufacturing transfer looks for this exact beginning to know
// whether a message already carries it.
const QString kParteNoRegistrado = QStringLiteral("¡Parte no registrado!. Motivo: ");
const QString kDiarioNoActualizado = QStringLiteral("¡Diario de marcajes no actualizado!");

// How many times a work-order part moves its time on while the operator's key is taken.
constexpr int kIntentosParteOT = 99;
// A manufacturing part moves its time one second once when its key is taken.
constexpr int kIntentosParte = 2;

// A clocking of the diary as the transfers read it.
struct TMarcaje {
    int Numero = 0, CodigoOperario = 0;
    // Fecha holds the day and Hora the time of day, as two separate values; the hour calculations
    // take date() from the first and time() from the second.
    QDateTime Fecha, Hora;
    QString TipoMarcaje, CodigoProceso, UnidadInterna, Observaciones;
    int CodigoIncidencia = 0, NumeroOrden = 0, NumeroSecuencia = 0;
    double PiezasBuenas = 0, PiezasDefectuosas = 0, PiezasRecuperables = 0;
    // Kept as the raw database value, so a null reaches the part as null and not as 0.
    QVariant GradoAvance;
};

// Gives none both when the clocking does not exist and when the query fails. The fields are read
// by position, so the order of the SELECT list and the indexes below must change together.
std::optional<TMarcaje> MarcajeDiario(TSqlConnection& c, int Numero)
{
    const TSqlResult r = c.Execute(
        QStringLiteral(
            "SELECT Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, CodigoProceso, "
            "UnidadInterna, "
            "Observaciones, CodigoIncidencia, NumeroOrden, NumeroSecuencia, PiezasBuenas, "
            "PiezasDefectuosas, PiezasRecuperables, GradoAvance FROM MARCAJE WHERE Numero = ?"),
        {Numero});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    const auto& f = r.rows[0];
    TMarcaje m;
    m.Numero = VarianteAEntero(f[0]);
    m.CodigoOperario = VarianteAEntero(f[1]);
    m.Fecha = InicioDia(f[2].toDateTime().date());
    m.Hora = HoraMarcaje(f[3].toDateTime().time());
    m.TipoMarcaje = TextoValorRecortado(f[4]);
    m.CodigoProceso = TextoValorRecortado(f[5]);
    m.UnidadInterna = TextoValorRecortado(f[6]);
    // Not trimmed, unlike the other texts: LineasDefecto reads the defect lines out of it and it
    // may be stored in the part as written.
    m.Observaciones = TextoValor(f[7]);
    m.CodigoIncidencia = VarianteAEntero(f[8]);
    m.NumeroOrden = VarianteAEntero(f[9]);
    m.NumeroSecuencia = VarianteAEntero(f[10]);
    m.PiezasBuenas = NumeroValor(f[11]);
    m.PiezasDefectuosas = NumeroValor(f[12]);
    m.PiezasRecuperables = NumeroValor(f[13]);
    m.GradoAvance = f[14];
    return m;
}

// The first row of a statement; none when it has none or cannot be read.
std::optional<QVector<QVariant>> Fila(TSqlConnection& c, const QString& Sql,
                                      const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    return r.rows[0];
}

// Both clockings of a pair marked as transferred (the start only when there is one).
TSqlResult MarcarTraspasados(TSqlConnection& c, int Final, int Inicio)
{
    // One statement flags both clockings, so a pair is not left half marked. The result is
    // returned for the caller to check.
    return c.Execute(
        QStringLiteral("UPDATE MARCAJE SET TraspasadoProduccion = 'SI' WHERE Numero IN (?, ?)"),
        {Final, Inicio});
}

// The clockings of a transfer, the end's operator's rate and the hours: without a start (start
// 0, end not) only the end, and the "Tiempo" of the parameters; with one, the hours by the
// operator's calendar. None when a clocking or the operator is missing.
struct TParMarcajes {
    // When true, S is empty and must not be dereferenced; the callers choose between S and E by
    // this flag. E is filled in every pair that LeerPar returns.
    bool SinInicio = false;
    std::optional<TMarcaje> S, E;
    double TarifaOperario = 0, Horas = 0;
};
std::optional<TParMarcajes> LeerPar(TMDPresencia& Presencia, int NumeroMarcajeInicio,
                                    int NumeroMarcajeFinal, const QString& Parametros)
{
    TSqlConnection& c = Presencia.Conexion();
    TParMarcajes par;
    // If both numbers are 0 this stays false, and the pair then depends on a clocking numbered 0
    // being found.
    par.SinInicio = NumeroMarcajeInicio == 0 && NumeroMarcajeFinal != 0;
    if (!par.SinInicio && !(par.S = MarcajeDiario(c, NumeroMarcajeInicio)))
        return std::nullopt;
    if (!(par.E = MarcajeDiario(c, NumeroMarcajeFinal)))
        return std::nullopt;
    const auto operario =
        Fila(c, QStringLiteral("SELECT Codigo, TarifaHoraria FROM OPERARIO WHERE Codigo = ?"),
             {par.E->CodigoOperario});
    if (!operario)
        return std::nullopt;
    par.TarifaOperario = NumeroValor((*operario)[1]);
    const TMarcaje& e = *par.E;
    // The calendar hours use the end clocking's operator for both ends of the pair. Without a
    // start there is no interval to measure, so a missing "Tiempo" gives 0 hours.
    par.Horas = par.SinInicio
                    ? NumeroParametro(Parametros, QStringLiteral("Tiempo"), 0)
                    : Presencia.CalculaTiempoSegunCalendario(e.CodigoOperario, par.S->Fecha.date(),
                                                             par.S->Hora.time(), e.Fecha.date(),
                                                             e.Hora.time());
    return par;
}

bool EsClaveDuplicada(const TSqlResult& r)
{
    // Separates the one failure worth retrying at another second from the rest, which end the
    // insertion loops at once.
    return !r.ok && r.category == TSqlErrorCategory::DuplicateKey;
}

// Whether one of the operation's control plans (codes separated by blanks or line breaks)
// counts the pieces itself: then the parts do not.
bool PlanCuentaPiezas(TSqlConnection& c, const QString& CodigoGama)
{
    // "A1  B2", a line break and "C3" give three codes; empty pieces are dropped so that no blank
    // code is searched for.
    const QStringList codigos =
        CodigoGama.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // The codes go in blocks, one query each, and the number of markers follows the block's size.
    // The first block with a counting plan settles the answer.
    for (const QVariantList& trozo : TrozosLista(codigos)) {
        const TSqlResult r = c.Execute(
            QStringLiteral(
                "SELECT COUNT(*) FROM GCNTROL WHERE PiezasContables = 'SI' AND Codigo IN (%1)")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        // A query that fails counts as finding no plan, so the parts go on counting the pieces.
        if (r.ok && !r.rows.isEmpty() && VarianteAEntero(r.rows[0][0]) > 0)
            return true;
    }
    return false;
}

// One part of the manufacturing transfer: its pieces and its defect type (0: none).
struct TLineaParte {
    double Terminada = 0, Defectuosas = 0, Recuperable = 0;
    QVariant TipoDefectuosas;
};

// The end clocking's pieces as parts: its own figures first, then one part per defect line.
QList<TLineaParte> LineasParte(const TMarcaje& e, bool& HayDefectos)
{
    // The first part exists even with no pieces at all, so a transfer produces at least one part.
    // Its defect type stays null.
    QList<TLineaParte> lineas{{e.PiezasBuenas, e.PiezasDefectuosas, e.PiezasRecuperables, {}}};
    // Defect lines carry only defective pieces; good and recoverable ones stay in the first part,
    // so they are not counted twice.
    for (const TLineaDefecto& d : LineasDefecto(e.Observaciones, &HayDefectos))
        lineas << TLineaParte{0, d.Cantidad, 0, d.Tipo};
    return lineas;
}

} // namespace

TMDProduccion* TMDPresencia::ModuloProduccion() const
{
    // A module assigned to Produccion takes precedence over the shared one. The result can be
    // null, and the transfer then stops without doing anything.
    return Produccion ? Produccion : MDProduccion();
}

// Turns a pair of clockings into one or more parts and posts each through the production module,
// then retires the clockings. Missing clockings or operator end it silently, while a failure once
// writing has begun is thrown as EAbortParte.
void TMDPresencia::TraspasarMarcajeAProduccion(int NumeroMarcajeInicio, int NumeroMarcajeFinal,
                                               const QString& Parametros)
{
    // The extension replaces the whole transfer: the return applies whatever it did, so the steps
    // below do not add a second set of parts.
    if (MetodoExtImplementado(QStringLiteral("TraspasarMarcajeAProduccion"))) {
        if (TMDPresenciaExt* ext = MDPresenciaExt())
            ext->TraspasarMarcajeAProduccion(NumeroMarcajeInicio, NumeroMarcajeFinal, Parametros);
        return;
    }
    TMDProduccion* produccion = ModuloProduccion();
    if (!produccion)
        return;
    TSqlConnection& c = Conexion();
    const QString sqlOperacion =
        QStringLiteral("SELECT CodigoProceso, CodigoComponente, NumeroOperacion, CodigoGama "
                       "FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?");
    if (NumeroMarcajeInicio == NumeroMarcajeFinal) {
        // One clocking on an operation only starts it.
        const auto m = MarcajeDiario(c, NumeroMarcajeFinal);
        // The clocking's order and sequence must exist as an operation; otherwise control falls
        // through to the pair logic with the same clocking at both ends.
        if (m && Fila(c, sqlOperacion, {m->NumeroOrden, m->NumeroSecuencia})) {
            // Start and end are the same moment, so the part has no duration, and the clocking is
            // not marked here.
            produccion->GenerarPartePorDefecto(m->CodigoOperario, m->NumeroOrden,
                                               m->NumeroSecuencia, m->Fecha, m->Hora, m->Fecha,
                                               m->Hora, QStringLiteral("Iniciar Operacion"));
            return;
        }
    }
    const auto par = LeerPar(*this, NumeroMarcajeInicio, NumeroMarcajeFinal, Parametros);
    if (!par)
        return;
    const bool sinInicio = par->SinInicio;
    const auto& s = par->S;
    const auto& e = par->E;
    // Rounded before it is shared out, so the parts' shares add up to the rounded figure.
    const double tiempo = Redondear(2, par->Horas);
    // A separate preparation time is taken only from the parameters of a transfer without a start;
    // a pair of clockings leaves it at 0.
    const double preparacion =
        sinInicio ? NumeroParametro(Parametros, QStringLiteral("TiempoPreparacion"), 0) : 0;

    // A missing operation does not stop the transfer: the component and operation number are
    // stored as null.
    const auto o = Fila(c, sqlOperacion, {e->NumeroOrden, e->NumeroSecuencia});
    // The process written on the clocking wins over the operation's; with neither, it is empty.
    const QString proceso = !e->CodigoProceso.isEmpty() ? e->CodigoProceso
                            : o                         ? TextoValorRecortado((*o)[0])
                                                        : QString();
    // Stays null when the process is not found, which keeps an unknown rate apart from a rate of
    // 0.
    QVariant tarifa;
    if (const auto p =
            Fila(c, QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso}))
        tarifa = NumeroValor((*p)[0]);
    const bool contables = !(o && PlanCuentaPiezas(c, TextoValor((*o)[3])));
    const bool tiempoOperario = EsSI(
        TextoValorRecortado(produccion->Parametro(QStringLiteral("AsignarTiempoOperarioAuto"))));
    // For such a clocking the time goes to TiempoPreparacion and TiempoEjecucion stays null,
    // whatever the pieces.
    const bool soloPreparacion = e->TipoMarcaje == QLatin1String("Final Preparacion");
    bool hayDefectos = false;
    const QList<TLineaParte> lineas = LineasParte(*e, hayDefectos);
    // The time is shared by the pieces of all the parts, so that the shares add up to it.
    double piezas = 0;
    // Recoverable pieces are left out of the sum, here and in each share, so the two must be
    // changed together.
    for (const TLineaParte& l : lineas)
        piezas += l.Terminada + l.Defectuosas;

    // The parts, their posting and the change to the clockings all lie between here and Confirmar,
    // so that they stand or fall as one. The reads above need no transaction and are done first to
    // keep it short.
    TTransaccion t(m_db);
    try {
        TNumeracion numeracion(c);
        // The number is asked for once and then advanced locally, one for each insertion tried.
        qint64 siguiente =
            numeracion.Siguiente(QStringLiteral("PARTE"), QStringLiteral("NumeroParte"));
        if (siguiente <= 0)
            throw EAbortParte(kParteNoRegistrado + c.LastError());
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const TLineaParte& l = lineas[i];
            // With 5 hours, 8 good and 2 defective pieces in the first part and a defect line of
            // 10, each part gets 10 / 20 x 5 = 2.5 hours. With no pieces the division is skipped
            // and the full time is used.
            const double parte =
                piezas != 0 ? (l.Terminada + l.Defectuosas) / piezas * tiempo : tiempo;
            const QDateTime fecha = sinInicio ? e->Fecha : s->Fecha;
            // With a start, the parts of one transfer begin a second apart, 08:00:00, 08:00:01 and
            // so on, because operator and moment may not repeat.
            QDateTime hora = sinInicio ? e->Hora : s->Hora.addSecs(int(i));
            // The values that do not change between tries, in the order of the columns after
            // NumeroParte. The four before them are rebuilt on each try; a column added to the
            // statement needs its value in the same place here.
            const QVariantList despues{
                e->Fecha,
                e->Hora,
                e->NumeroOrden,
                e->NumeroSecuencia,
                proceso,
                tarifa,
                par->TarifaOperario,
                e->GradoAvance,
                e->CodigoIncidencia,
                l.Terminada,
                l.Defectuosas,
                l.Recuperable,
                l.TipoDefectuosas,
                contables ? QStringLiteral("SI") : QStringLiteral("NO"),
                o ? (*o)[1] : QVariant(),
                o ? (*o)[2] : QVariant(),
                soloPreparacion ? tiempo : preparacion,
                soloPreparacion ? QVariant() : QVariant(parte),
                tiempoOperario ? QVariant(parte) : QVariant(),
                hayDefectos ? QString() : e->Observaciones,
            };
            TSqlResult r;
            int numero = 0;
            for (int intento = 0; intento < kIntentosParte; ++intento) {
                // A failed try also uses up its number, so a retry takes the next one and the
                // numbering can skip.
                numero = int(siguiente++);
                r = c.Execute(
                    QStringLiteral(
                        "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, FechaFinal, "
                        "HoraFinal, NumeroOrden, NumeroSecuencia, CodigoProceso, Tarifa, "
                        "TarifaOperario, GradoAvance, CodigoIncidencia, CantidadTerminada, "
                        "CantidadDefectuosas, CantidadRecuperable, CodigoTipoDefectuosas, "
                        "PiezasContables, CodigoComponente, NumeroOperacion, TiempoPreparacion, "
                        "TiempoEjecucion, TiempoOperario, Observaciones) VALUES (?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{e->CodigoOperario, fecha, hora, numero} + despues);
                // Another part of the operator at that moment: a second later.
                if (!EsClaveDuplicada(r))
                    break;
                hora = hora.addSecs(1);
            }
            if (!r.ok)
                throw EAbortParte(kParteNoRegistrado + r.error);
            // On success the loop stops before moving the time on, so hora and numero are still
            // those of the inserted row, the key the posting needs.
            if (!produccion->ActualizarParte(e->CodigoOperario, fecha, hora, numero))
                throw EAbortParte(kParteNoRegistrado);
        }
        // A lone end clocking is deleted once transferred; a pair stays in the diary, marked.
        const TSqlResult m =
            sinInicio
                ? c.Execute(QStringLiteral("DELETE FROM MARCAJE WHERE Numero = ?"), {e->Numero})
                : MarcarTraspasados(c, e->Numero, s->Numero);
        if (!m.ok)
            throw EAbortParte(kParteNoRegistrado + m.error);
    } catch (const EAbortParte& a) {
        // Errors raised above already bear the heading and pass unchanged; those from the
        // production module get it added, so the user sees it exactly once.
        if (a.Motivo().startsWith(kParteNoRegistrado))
            throw;
        throw EAbortParte(kParteNoRegistrado + a.Motivo());
    } catch (const ETarveloError& x) {
        throw EAbortParte(kParteNoRegistrado + x.Message());
    }
    // Reached only when every step worked, since each catch block throws.
    t.Confirmar();
}

// Needs both clockings: unlike the other two transfers, there is no case without a start, and a
// missing one ends it silently.
void TMDPresencia::TraspasarMarcajeAPrimas(int NumeroMarcajeInicio, int NumeroMarcajeFinal)
{
    TSqlConnection& c = Conexion();
    const auto s = MarcajeDiario(c, NumeroMarcajeInicio);
    if (!s)
        return;
    const auto e = MarcajeDiario(c, NumeroMarcajeFinal);
    if (!e)
        return;
    const auto parametros = Fila(
        c,
        QStringLiteral(
            "SELECT ActParadaImputable, ActParadaNoImputable FROM PARAPRIM WHERE IdRegistro = 1"),
        {});
    // An unknown incidence makes the stop imputable.
    const auto incidencia =
        Fila(c, QStringLiteral("SELECT Imputable FROM INCIDENC WHERE Codigo = ?"),
             {e->CodigoIncidencia});
    const bool imputable = !incidencia || EsSI(TextoValorRecortado((*incidencia)[0]));
    // The SELECT lists the imputable activity first and the other second, hence the indexes 0 and
    // 1. Without a parameters row the activity is stored as null.
    const QVariant actividad = parametros ? (*parametros)[imputable ? 0 : 1] : QVariant();
    const double tiempo =
        Redondear(2, CalculaTiempoSegunCalendario(e->CodigoOperario, s->Fecha.date(),
                                                  s->Hora.time(), e->Fecha.date(), e->Hora.time()));
    // Lives outside the lambda so that the warning can tell a voucher that was not stored from
    // clockings that were not marked.
    bool bono = false;
    const bool hecho = EnUnidadTraspaso(m_db, [&] {
        TNumeracion numeracion(c);
        qint64 primero = 0;
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) {
                // The base number is read on the first try only; later ones count up from it: 100,
                // 101, 102.
                if (intento == 0)
                    primero =
                        numeracion.Siguiente(QStringLiteral("BONO"), QStringLiteral("NumeroBono"));
                // A failed numbering is returned as it is; adding the try number to 0 would turn
                // it into a valid-looking 1.
                return primero <= 0 ? primero : primero + intento;
            },
            [&](qint64 numero) {
                return c.Execute(
                    QStringLiteral(
                        "INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, FechaFinal, "
                        "HoraFinal, TipoTrabajo, Actividad, Tiempo) VALUES (?, ?, ?, ?, ?, ?, ?, "
                        "?, ?)"),
                    {numero, e->CodigoOperario, s->Fecha, s->Hora, e->Fecha, e->Hora,
                     imputable ? QStringLiteral("Parada Imputable")
                               : QStringLiteral("Parada No Imputable"),
                     actividad, tiempo});
            },
            20);
        bono = r.Ok();
        // The voucher and the marks of its clockings stand together: a voucher not stored
        // leaves the stop pending.
        return bono && MarcarTraspasados(c, e->Numero, s->Numero).ok;
    });
    // With bono true the voucher went in and the marking or the closing of the unit failed; with
    // false the voucher itself did.
    if (!hecho)
        MensajeAviso(bono ? kDiarioNoActualizado
                          : QStringLiteral("¡No ha sido posible grabar el bono!"));
}

// Writes a single part for the work order, with its cost, and retires the clockings in the same
// unit. Failures here end in a warning to the user, not in an exception as in the manufacturing
// transfer.
void TMDPresencia::TraspasarMarcajeAFabricacion(int NumeroMarcajeInicio, int NumeroMarcajeFinal,
                                                const QString& Parametros)
{
    TSqlConnection& c = Conexion();
    const auto par = LeerPar(*this, NumeroMarcajeInicio, NumeroMarcajeFinal, Parametros);
    if (!par)
        return;
    const bool sinInicio = par->SinInicio;
    const auto& s = par->S;
    const auto& e = par->E;
    const double factor = NumeroParametro(Parametros, QStringLiteral("FactorTiempo"), 1);
    // The factor scales measured and given hours alike, and rounding comes after it: 2.5 hours
    // with a factor of 0.5 give 1.25. Without the parameter the factor is 1.
    const double tiempo = Redondear(2, par->Horas * factor);
    // A unit only has meaning within an order, so it is ignored when the order number is 0.
    const QString unidad = e->NumeroOrden != 0 ? e->UnidadInterna : QString();
    const auto u =
        unidad.isEmpty()
            ? std::nullopt
            : Fila(c,
                   QStringLiteral("SELECT CodigoOperacion, CodigoProceso, Tarifa FROM UDADINT "
                                  "WHERE NumeroOrden = ? AND Unidad = ?"),
                   {e->NumeroOrden, unidad});
    const QString proceso = !e->CodigoProceso.isEmpty() ? e->CodigoProceso
                            : u                         ? TextoValorRecortado((*u)[1])
                                                        : QString();
    double tarifa = 0;
    if (!unidad.isEmpty()) {
        // The unit's own rate is used alone, without adding the operator's; a unit that is not
        // found costs 0.
        tarifa = u ? NumeroValor((*u)[2]) : 0;
    } else {
        const auto p =
            Fila(c, QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso});
        // Without a unit the process and operator rates add up: 8 and 12 give 20 per hour, so 1.25
        // hours cost 25.
        tarifa = (p ? NumeroValor((*p)[0]) : 0) + par->TarifaOperario;
    }
    // Calculated from the time already rounded, so the stored amount agrees with the stored time
    // and rate, and then rounded to the decimals of the base currency.
    const double importe =
        TImporte::DeDouble(tiempo * tarifa).Redondeado(TModuloDatos::DecimalesMonedaBase).ADouble();
    const QDateTime fecha = sinInicio ? e->Fecha : s->Fecha;
    // Only the start can move during the retries; the end stays at the end clocking's moment.
    QDateTime hora = sinInicio ? e->Hora : s->Hora;

    // Carries the reason out of the lambda; it stays empty when each step succeeded.
    QString aviso;
    EnUnidadTraspaso(m_db, [&] {
        TSqlResult r;
        for (int intento = 1; intento <= kIntentosParteOT; ++intento) {
            r = c.Execute(
                QStringLiteral(
                    "INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, FechaFinal, HoraFinal, "
                    "NumeroOrden, Unidad, CodigoProceso, CodigoOperacion, Tarifa, GradoAvance, "
                    "CantidadRealizada, CantidadDefectuosas, CodigoIncidencia, Tiempo, Importe) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {e->CodigoOperario, fecha, hora, e->Fecha, e->Hora,
                 e->NumeroOrden != 0 ? QVariant(e->NumeroOrden) : QVariant(),
                 unidad.isEmpty() ? QVariant() : QVariant(unidad), proceso,
                 u ? (*u)[0] : QVariant(), tarifa, e->GradoAvance, e->PiezasBuenas,
                 e->PiezasDefectuosas, e->CodigoIncidencia, tiempo, importe});
            // The operator has a part starting then: each try moves on as many seconds as its
            // number.
            if (!EsClaveDuplicada(r))
                break;
            // The steps add up: from 08:00:00 the next tries are at 08:00:01, 08:00:03 and
            // 08:00:06. The 99th is 4851 seconds after the first, and a key still taken then is
            // reported as an error.
            hora = hora.addSecs(intento);
        }
        if (!r.ok) {
            aviso = kParteNoRegistrado + r.error;
            // Returning false tells EnUnidadTraspaso that the unit failed, so the diary is not
            // touched without a stored part.
            return false;
        }
        if (sinInicio) {
            if (!c.Execute(QStringLiteral("DELETE FROM MARCAJE WHERE Numero = ?"), {e->Numero})
                     .ok) {
                aviso = QStringLiteral("¡Diario de marcajes no eliminado!");
                return false;
            }
        } else if (!MarcarTraspasados(c, e->Numero, s->Numero).ok) {
            aviso = kDiarioNoActualizado;
            return false;
        }
        return true;
    });
    // Shown after the unit has ended, so the warning does not keep the database work open.
    if (!aviso.isEmpty())
        MensajeAviso(aviso);
}

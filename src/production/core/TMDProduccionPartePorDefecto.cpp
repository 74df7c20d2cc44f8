// Default work parts that start or finish an operation from outside the work-part window, and
// the check of an operation's PERT conditions.
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <algorithm>

namespace
{

// How many numbers a default part tries while other workstations hold the ones it tried.
constexpr int kIntentosParte = 20;

const QString kGeneracionIncorrecta = QStringLiteral("¡Generación incorrecta del parte de trabajo!");

// A part's day and its time of day in whole seconds, as the part's key columns hold them.
QDateTime DiaParte(const QDateTime& Fecha)
{
    return QDateTime(Fecha.date(), QTime(0, 0));
}

// The time sits on the date of FechaVacia() and loses its milliseconds: 14:05:09.730 becomes
// 14:05:09. The posting looks the part up with Hora = ?, so the value inserted and the value
// searched must be identical.
QDateTime HoraParte(const QDateTime& Hora)
{
    const QTime t = Hora.time();
    return QDateTime(FechaVacia().date(), QTime(t.hour(), t.minute(), t.second()));
}

// What a default part records of its operation.
struct TCifrasParte
{
    double Terminada = 0, Ejecucion = 0, Preparacion = 0;
};

// The standard finish of an operation: the planned quantity still missing, its planned time,
// and the planned preparation when none has been recorded yet.
TCifrasParte CifrasEstandar(const QVariantList& Registrado, const QList<QVariant>& Operacion)
{
    // The indexes are column positions of the SELECT in GenerarPartePorDefecto (5 Cantidad, 6
    // TiempoEjecucionPrev, 7 TiempoPreparacionPrev, 8 UnidadTiempo). A column added in the middle
    // there shifts them.
    const double cantidad = NumeroValor(Operacion[5]), ejecucionPrev = NumeroValor(Operacion[6]),
                 preparacionPrev = NumeroValor(Operacion[7]);
    const QVariant hecha = Registrado.value(0);
    TCifrasParte c;
    // A null recorded quantity leaves the whole planned quantity missing. With 100 planned and 60
    // finished the part records 40; with 120 finished it records 0, not -20.
    c.Terminada = std::max(0.0, hecha.isNull() ? cantidad : cantidad - NumeroValor(hecha));
    // P/Hora is a rate, so the time is the quantity divided by it: 40 pieces at 20 give 2. In
    // other units the planned time is per piece and multiplies: 40 at 0.5 give 20. A rate of zero
    // gives no time instead of a division by zero.
    if (TextoValorRecortado(Operacion[8]) == QLatin1String("P/Hora"))
        c.Ejecucion = ejecucionPrev != 0 ? c.Terminada / ejecucionPrev : 0;
    else
        c.Ejecucion = ejecucionPrev * c.Terminada;
    if (preparacionPrev != 0 && NumeroValor(Registrado.value(1)) == 0)
        c.Preparacion = preparacionPrev;
    return c;
}

} // namespace

// Inserts one PARTE row for the operation and posts it with ActualizarParte. A true result can
// also mean that nothing was created, because the operation had already begun or the sequence does
// not exist; Generada is then left untouched, so a caller that needs the key cannot rely on the
// result alone.
bool TMDProduccion::GenerarPartePorDefecto(int CodigoOperario, int NumeroOrden, int NumeroSecuencia,
                                           const QDateTime& FechaInicio, const QDateTime& HoraInicio,
                                           const QDateTime& FechaFinal, const QDateTime& HoraFinal,
                                           const QString& Modo, TClaveParte* Generada)
{
    // Modo is compared as exact text. A mode that matches none of the three still produces a part,
    // with zero figures and a null GradoAvance.
    const bool iniciar = Modo == QLatin1String("Iniciar Operacion");
    const bool estandar = Modo == QLatin1String("Finalizar Operacion con Datos Standard");
    const bool finalizar = estandar || Modo == QLatin1String("Finalizar Operacion");
    if (iniciar && GradoAvanceOperacion(NumeroOrden, NumeroSecuencia) != QLatin1String("0"))
        return true;
    const QVariantList registrado =
        estandar ? SituacionOperacionVar(NumeroOrden, NumeroSecuencia, QStringLiteral("CantidadTerminada;TiempoPreparacion"))
                 : QVariantList();
    TSqlConnection& c = Conexion();
    const TSqlResult o = c.Execute(
        QStringLiteral("SELECT TipoOperacion, CodigoProceso, CodigoComponente, NumeroOperacion, Tarifa, Cantidad, "
                       "TiempoEjecucionPrev, TiempoPreparacionPrev, UnidadTiempo FROM OORDEN WHERE NumeroOrden = ? AND "
                       "NumeroSecuencia = ?"),
        {NumeroOrden, NumeroSecuencia});
    if (!o.ok) {
        MensajeAviso(kGeneracionIncorrecta);
        return false;
    }
    if (o.rows.isEmpty())
        return true;
    const auto& op = o.rows[0];
    const TCifrasParte cifras = estandar ? CifrasEstandar(registrado, op) : TCifrasParte();
    // External work is booked on operator 0, for whom RegistrarParte writes no voucher.
    const int operario = TextoValorRecortado(op[0]) == QLatin1String("Externa") ? 0 : CodigoOperario;
    QVariant tarifaOperario, tiempoOperario;
    // Both values stay null unless the parameter asks for them. The chained value(0) calls give an
    // empty value, not an out-of-range access, when the operator has no row.
    if (EsSI(TextoValorRecortado(Parametro(QStringLiteral("AsignarTiempoOperarioAuto"))))) {
        tarifaOperario = NumeroValor(
            c.Execute(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {operario}).rows.value(0).value(0));
        tiempoOperario = cifras.Ejecucion;
    }
    const QVariant grado = finalizar ? QVariant(QStringLiteral("3")) : iniciar ? QVariant(QStringLiteral("1")) : QVariant();
    // The number 0 is provisional. The insert lambda captures the key by reference and fills in
    // the number it tries, so after the loop it holds the last one tried, which on success is the
    // one stored.
    TClaveParte clave{operario, DiaParte(FechaInicio), HoraParte(HoraInicio), 0};

    TTransaccion t(m_db);
    // The part goes with its posting: a posting refused leaves no part behind.
    TPuntoGuardado punto(m_db);
    try {
        TNumeracion numeracion(c);
        qint64 primero = 0;
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) {
                // The numbering is asked once and later attempts count on from its answer: 500,
                // then 501, then 502. A result of zero or less goes back unchanged, since adding
                // the attempt could turn a failure into a valid-looking number.
                if (intento == 0)
                    primero = numeracion.Siguiente(QStringLiteral("PARTE"), QStringLiteral("NumeroParte"));
                return primero <= 0 ? primero : primero + intento;
            },
            [&](qint64 numero) {
                clave.NumeroParte = int(numero);
                return c.Execute(
                    QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, FechaFinal, HoraFinal, "
                                   "NumeroOrden, NumeroSecuencia, CodigoProceso, CodigoComponente, NumeroOperacion, "
                                   "CantidadTerminada, TiempoPreparacion, TiempoEjecucion, TarifaOperario, "
                                   "TiempoOperario, PiezasContables, Tarifa, GradoAvance) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, 'SI', ?, ?)"),
                    clave.Valores() + QVariantList{DiaParte(FechaFinal), HoraParte(HoraFinal), NumeroOrden,
                                                   NumeroSecuencia, op[1], op[2], op[3], cifras.Terminada,
                                                   cifras.Preparacion, cifras.Ejecucion, tarifaOperario,
                                                   tiempoOperario, op[4], grado});
            },
            kIntentosParte);
        // ActualizarParte reads the row back by its key, so the insert has to come first. It
        // reports its refusals by exception, which the catch below turns into the same message and
        // a false result.
        if (!r.Ok() || !ActualizarParte(clave.CodigoOperario, clave.Fecha, clave.Hora, clave.NumeroParte)) {
            punto.Fallar();
            MensajeAviso(kGeneracionIncorrecta);
            return false;
        }
    } catch (const std::exception&) {
        // The posting's abort (EAbortParte) or a failed statement of the engine.
        punto.Fallar();
        MensajeAviso(kGeneracionIncorrecta);
        return false;
    }
    if (!punto.Confirmar()) {
        MensajeAviso(kGeneracionIncorrecta);
        return false;
    }
    if (Generada)
        *Generada = clave;
    return true;
}

// Checks the conditions in OperacionPERT, a comma list of key:grade pairs. "Ant:3, 20:1" wants the
// previous operation finished and operation 20 of the same component started. An unmet condition
// is reported and the loop goes on, so further ones are reported too; a key that cannot be
// resolved ends the check at once.
bool TMDProduccion::ValidacionPERTOK(int NumeroOrden, int NumeroSecuencia, const QString& Opciones)
{
    const QString prefijo = Opciones.contains(QLatin1String("InformarOFSecuencia"))
                                ? QStringLiteral("%1/%2: ").arg(NumeroOrden).arg(NumeroSecuencia)
                                : QString();
    TSqlConnection& c = Conexion();
    const TSqlResult r = c.Execute(QStringLiteral("SELECT OperacionPERT, CodigoComponente FROM OORDEN WHERE "
                                                  "NumeroOrden = ? AND NumeroSecuencia = ?"),
                                   {NumeroOrden, NumeroSecuencia});
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(prefijo + QStringLiteral("¡No existe la OF/Secuencia!"));
        return false;
    }
    const QString pert = TextoValor(r.rows[0][0]);
    const QString componente = TextoValor(r.rows[0][1]);
    if (!pert.contains(QLatin1Char(':')))
        return true;
    bool cumplida = true;
    for (const QString& elemento : pert.split(QLatin1Char(','))) {
        const QString condicion = elemento.trimmed();
        if (condicion.isEmpty())
            break;
        const QString clave = condicion.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString requerido = condicion.section(QLatin1Char(':'), 1).trimmed();
        // Sig is no condition to begin: RegistrarParte reads it to create the successor part.
        if (clave == QLatin1String("Sig"))
            continue;
        QString nombre = clave, alcanzado;
        if (clave == QLatin1String("Ant")) {
            nombre = QStringLiteral("Anterior");
            const auto anterior = SituacionOperacionAnteriorVar(NumeroOrden, NumeroSecuencia, QStringLiteral("GradoAvance"));
            alcanzado = anterior ? TextoValorRecortado(anterior->value(0)) : QString();
            // The first operation has no predecessor that could reach a grade, so its Ant
            // condition falls away.
            if ((alcanzado.isEmpty() || alcanzado == QLatin1String("0")) && EsPrimeraOperacion(NumeroOrden, NumeroSecuencia))
                continue;
        } else {
            bool numero = false;
            const int operacion = clave.toInt(&numero);
            const TSqlResult s =
                numero ? c.Execute(QStringLiteral("SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? AND "
                                                  "CodigoComponente = ? AND NumeroOperacion = ? ORDER BY NumeroSecuencia"),
                                   {NumeroOrden, componente, operacion})
                       : TSqlResult();
            if (!numero || !s.ok || s.rows.isEmpty()) {
                MensajeAviso(prefijo + QStringLiteral("¡La operación PERT no está correctamente definida"));
                return false;
            }
            // When several sequences share the operation number, the lowest one decides.
            alcanzado = GradoAvanceOperacion(NumeroOrden, int(NumeroValor(s.rows[0][0])));
        }
        // Grades are compared as text, which orders the single digits 0 to 3 correctly. Required 3
        // against reached 1 is unmet, required 1 against reached 3 is met, and an empty reached
        // grade lies below any digit.
        if (!(requerido > alcanzado))
            continue;
        cumplida = false;
        const QString operacion = prefijo + QStringLiteral("¡La operación ") + nombre;
        if (requerido == QLatin1String("1"))
            MensajeAviso(operacion + QStringLiteral(" debe estar previamente iniciada!"));
        else if (requerido == QLatin1String("2"))
            MensajeAviso(operacion + QStringLiteral(" debe estar previamente adelantada!"));
        else if (requerido == QLatin1String("3"))
            MensajeAviso(operacion + QStringLiteral(" debe estar previamente terminada!"));
        else
            MensajeAviso(prefijo + QStringLiteral("¡La operación PERT ") + nombre +
                         QStringLiteral(" no está correctamente definida"));
    }
    return cumplida;
}

// The attendance counters of an operator's day: the day's figures into the counter array, the
// bands' presence into their blocks' counters, the calculated and conditional counters, and the
// listing of the counters asked for.
#include "production/attendance/TMDPresencia.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"

namespace
{

// The code is tested as a qint64, as it comes from a number column or from toLongLong, before it
// serves as an index. Negative codes fail, and so does kContadores itself.
bool EnArray(qint64 Codigo)
{
    return Codigo >= 0 && Codigo < kContadores;
}

// A code outside the array is passed over; the first of a call is told to the user.
class TAvisoFueraRango
{
public:
    // True lets the caller index the array with the code. CalculaContadores shares one instance
    // between the bands and the counter formulas, so a bad code in each gives one notice per call,
    // not two.
    bool Vale(qint64 Codigo)
    {
        if (EnArray(Codigo))
            return true;
        if (!m_avisado)
            MensajeAviso(QStringLiteral("¡Código de contador fuera de rango: ") + QString::number(Codigo) +
                         QStringLiteral("!"));
        m_avisado = true;
        return false;
    }

private:
    bool m_avisado = false;
};

// A format has to match the whole text, so "7:30" falls through those with seconds and is read by
// the last one. Text that fits none is tried as a full date and time, of which the time part is
// kept.
QTime HoraTexto(const QString& Texto)
{
    const QString t = Texto.trimmed();
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime h = QTime::fromString(t, QLatin1String(f));
        if (h.isValid())
            return h;
    }
    return TextoAFechaHora(t).time();
}

} // namespace

// An invalid date or a failed read gives 0, which the caller cannot tell from a day without
// presence. The next day's clockings are read too, so that a span running past midnight can find
// its exit.
double TMDPresencia::HorasPresencia(const QString& DesdeHora, const QString& HastaHora, int CodigoOperario,
                                    const QDate& Fecha)
{
    QList<TMarcajeIncidencia> marcajes;
    if (!Fecha.isValid() || !LeerMarcajesIncidencia(CodigoOperario, Fecha, Fecha.addDays(1), marcajes))
        return 0;
    return HorasPresenciaBanda(SegundosDia(HoraTexto(DesdeHora)), SegundosDia(HoraTexto(HastaHora)), Fecha, marcajes);
}

// Band hours are added to what the array already holds, so a second call on the same array counts
// them twice. VerListaContadores clears the array first.
void TMDPresencia::CalculaContadores(int CodigoOperario, const QDate& Fecha, int Horario,
                                     TArrayContadores& ArrayContadores)
{
    if (ArrayContadores.size() < kContadores)
        ArrayContadores.resize(kContadores);
    // Both times at 00:00 ask for the schedule without any clockings. The answer may still be 0,
    // and the work goes on with it.
    if (Horario == 0)
        Horario = CalculaNumeroHorario(CodigoOperario, Fecha, QTime(0, 0), QTime(0, 0));
    TAvisoFueraRango aviso;

    // The bands of the schedule with the counters their blocks feed, and the day's clockings.
    const TSqlResult bandas = Conexion().Execute(
        QStringLiteral("SELECT f.DesdeHora, f.HastaHora, b.ContadorPresencia, b.ContadorAusencia FROM FRANJAHO f "
                       "INNER JOIN LBLOQUE b ON b.CodigoBloque = f.NumeroBloque "
                       "WHERE f.NumeroHorario = ? AND f.NumeroBloque <> '' ORDER BY f.DesdeHora, b.ContadorPresencia, "
                       "b.ContadorAusencia"),
        {Horario});
    QList<TMarcajeIncidencia> marcajes;
    // Without bands or clockings the block counters stay as they were, and the formulas below are
    // evaluated all the same.
    if (bandas.ok && !bandas.rows.isEmpty() && Fecha.isValid() &&
        LeerMarcajesIncidencia(CodigoOperario, Fecha, Fecha.addDays(1), marcajes)) {
        for (const auto& f : bandas.rows) {
            const double presencia = HorasPresenciaBanda(SegundosValor(f.value(0)), SegundosValor(f.value(1)), Fecha,
                                                         marcajes);
            const qint64 cp = qint64(NumeroValor(f.value(2))), ca = qint64(NumeroValor(f.value(3)));
            // Several bands may feed one counter: 2.5 hours from one and 1.5 from another add 4 to
            // it.
            if (aviso.Vale(cp))
                ArrayContadores[cp] += presencia;
            if (aviso.Vale(ca))
                ArrayContadores[ca] += HorasAusencia({}, {}, CodigoOperario, Fecha);
        }
    }

    // Calculated counters first, then conditional ones, each seeing what those before it left.
    const TSqlResult contadores = Conexion().Execute(
        QStringLiteral("SELECT Codigo, Tipo, Formula, HorariosAplicables, TiempoMinimo FROM CONTADOR "
                       "WHERE Tipo IN ('Calculado', 'Condicional') ORDER BY Codigo"));
    if (!contadores.ok)
        return;
    // Code order holds only within a kind: conditional counter 200 already sees calculated counter
    // 300, while calculated counter 200 reads what 300 held before its own formula ran.
    for (const QString tipo : {QStringLiteral("Calculado"), QStringLiteral("Condicional")}) {
        for (const auto& f : contadores.rows) {
            if (TextoValorRecortado(f.value(1)) != tipo)
                continue;
            const qint64 codigo = qint64(NumeroValor(f.value(0)));
            if (!aviso.Vale(codigo) || !HorarioAplicable(TextoValorRecortado(f.value(3)), Horario))
                continue;
            const QString formula = TextoValorRecortado(f.value(2));
            if (tipo == QLatin1String("Calculado")) {
                const double valor = ::ProcesarExpresion(formula, ArrayContadores);
                // The minimum must be exceeded, whatever the sign: with a minimum of 0.25, a
                // result of 0.25 leaves the counter untouched and -0.5 is stored.
                if (std::fabs(valor) > NumeroValor(f.value(4)))
                    ArrayContadores[codigo] = valor;
            } else if (::EvaluarExpresion(formula, ArrayContadores)) {
                // A condition that fails leaves the earlier value in place; it does not write 0.
                ArrayContadores[codigo] = 1;
            }
        }
    }
}

QString TMDPresencia::VerListaContadores(int CodigoOperario, const QDate& Fecha, const QString& Opcion,
                                         TArrayContadores& ArrayContadores)
{
    if (ArrayContadores.size() < kContadores)
        ArrayContadores.resize(kContadores);
    // Needed because later steps add to the counters. Elements beyond kContadores in a longer
    // array keep their values.
    std::fill(ArrayContadores.begin(), ArrayContadores.begin() + kContadores, 0.0);

    // The counters to list, with their labels.
    const TSqlResult filas =
        Conexion().Execute(QStringLiteral("SELECT Codigo, DescripcionAbreviada FROM CONTADOR ORDER BY Codigo"));
    QHash<qint64, QString> etiquetas;
    QList<qint64> todos;
    for (const auto& f : filas.rows) {
        todos << qint64(NumeroValor(f.value(0)));
        etiquetas.insert(todos.last(), TextoValorRecortado(f.value(1)));
    }
    QList<qint64> lista;
    if (Opcion.isEmpty()) {
        // With no list configured the day is not calculated at all, and the array goes back
        // cleared.
        if (m_parametros.ListaContadores.trimmed().isEmpty())
            return {};
        // An item that is not a number becomes code 0, as toLongLong returns 0 on failure.
        for (const QString& c : m_parametros.ListaContadores.split(QLatin1Char(','), Qt::SkipEmptyParts))
            lista << c.trimmed().toLongLong();
    } else if (Opcion.toUpper() == QLatin1String("TODOS")) {
        lista = todos;
    }

    const TParametrosPresencia& p = m_parametros;
    const TDiaOperario dia = CalculaHorasOperario(CodigoOperario, Fecha, p.ToleranciaHorarioEntrada,
                                                  p.MultiploHorasExtra, p.MultiploHorasActividad,
                                                  p.MultiploHorasIncidencia);
    TIncidenciasDefinidas definidas;
    LeerIncidencias(definidas);
    for (const TLineaIncidencia& l : dia.Incidencias) {
        if (!l.EsAusencia())
            continue;
        // An incidence without a slot still counts in the day's absence totals.
        if (l.Codigo >= 0 && l.Codigo <= kUltimaIncidencia)
            ArrayContadores[kPrimeraIncidencia + l.Codigo] = l.Horas;
        // Imputable absences go to 102, the others to 103: 2 hours of an imputable code 3 fill its
        // own slot and also add 2 to 102.
        ArrayContadores[definidas.value(l.Codigo).Imputable ? 102 : 103] += l.Horas;
    }
    ArrayContadores[100] = dia.HorasTurno;
    ArrayContadores[101] = dia.HorasPresencia;
    ArrayContadores[104] = dia.HorasActividad;
    ArrayContadores[105] = dia.HorasExtra;
    // Runs after the day's figures are in place, because the formulas may refer to them.
    CalculaContadores(CodigoOperario, Fecha, dia.NumeroHorario, ArrayContadores);

    QString texto;
    for (qint64 c : lista)
        texto += etiquetas.value(c) + QStringLiteral(": ") +
                 FieldText::FormatFloat(QStringLiteral("0.00"), EnArray(c) ? ArrayContadores[c] : 0) + kCRLF;
    return texto;
}

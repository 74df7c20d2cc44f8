/*
 * Evaluates the text formulas and conditions of the counters, and measures the presence inside a
 * band of the day. A condition goes from EvaluarExpresion, which shortens the joining words to one
 * letter, to Evaluar, which splits the text at them, and on to Comparar, which values both sides
 * with ProcesarExpresion. The operands come from the caller's counter array, which is read but not
 * changed. HorasPresenciaBanda and HorarioAplicable stand apart from the formulas and depend on
 * their arguments alone.
 */
#include "production/attendance/MotorContadores.h"

#include "platform/db/dataset/Field.h"

#include <QStringList>

#include <cmath>

namespace
{

bool EsOperador(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

double Leer(const TArrayContadores& Contadores, qint64 Indice)
{
    return Indice >= 0 && Indice < Contadores.size() ? Contadores[Indice] : 0;
}

// The value of one operand; Anterior when it can be read as nothing.
double Operando(const QString& Texto, double Anterior, const TArrayContadores& Contadores)
{
    double v = 0;
    if (!Texto.isEmpty() && FieldText::TryStrToFloat(Texto, v))
        return v;
    const QChar c = Texto.isEmpty() ? QChar() : Texto.at(0);
    if (c != QLatin1Char('C') && c != QLatin1Char('I'))
        return Anterior;
    bool entero = false;
    const qint64 n = Texto.mid(1).toLongLong(&entero);
    if (!entero)
        return 0;
    return Leer(Contadores, c == QLatin1Char('C') ? n : kPrimeraIncidencia + n);
}

bool Comparar(const QString& Texto, const TArrayContadores& Contadores)
{
    QString op;
    if (Texto.contains(QLatin1String(">=")))
        op = QStringLiteral(">=");
    if (Texto.contains(QLatin1String("<=")))
        op = QStringLiteral("<=");
    // The one-character operators are tried only when no two-character one was found: "C1>=5" also
    // contains ">" and "=" and would be split in the wrong place.
    if (op.isEmpty()) {
        if (Texto.contains(QLatin1String("<>")))
            op = QStringLiteral("<>");
        else
            for (const char* o : {">", "<", "="})
                if (Texto.contains(QLatin1String(o)))
                    op = QLatin1String(o);
    }
    if (op.isEmpty())
        return false;
    const QStringList partes = Texto.split(op);
    // An empty side counts as 0, the value ProcesarExpresion starts from.
    const double a = ProcesarExpresion(partes.value(0).trimmed(), Contadores);
    const double b = ProcesarExpresion(partes.value(1).trimmed(), Contadores);
    if (op == QLatin1String(">="))
        return a >= b;
    if (op == QLatin1String("<="))
        return a <= b;
    if (op == QLatin1String("<>"))
        return a != b;
    if (op == QLatin1String(">"))
        return a > b;
    if (op == QLatin1String("<"))
        return a < b;
    return a == b;
}

bool Evaluar(const QString& Texto, const TArrayContadores& Contadores)
{
    // Every part of the condition counts: the text is split at its first word and the rest is
    // evaluated again, so a third part is never dropped.
    for (const QChar palabra : {QLatin1Char('Y'), QLatin1Char('O')}) {
        // Y is looked for first, so it splits at the outermost level and O binds tighter:
        // "C1>0OC2>0YC3>0" is read as (C1>0 or C2>0) and C3>0. Both halves are shorter than the
        // text, so the recursion ends.
        const int i = Texto.indexOf(palabra);
        if (i < 0)
            continue;
        const bool primera = Evaluar(Texto.left(i).trimmed(), Contadores);
        if (palabra == QLatin1Char('Y'))
            return primera && Evaluar(Texto.mid(i + 1).trimmed(), Contadores);
        return primera || Evaluar(Texto.mid(i + 1).trimmed(), Contadores);
    }
    return Comparar(Texto, Contadores);
}

} // namespace

double ProcesarExpresion(const QString& Expresion, const TArrayContadores& Contadores)
{
    QString texto = Expresion;
    texto.replace(QLatin1Char('x'), QLatin1Char('*'));
    double R = 0, V = 0;
    QChar pendiente;
    int inicio = 0;
    // The index runs one past the end so that the last operand is applied like the others. "2+3x4"
    // gives (2+3)*4 = 20; "-5" begins with an empty operand worth 0 and gives 0-5 = -5.
    for (int i = 0; i <= texto.size(); ++i) {
        if (i < texto.size() && !EsOperador(texto.at(i)))
            continue;
        V = Operando(texto.mid(inicio, i - inicio), V, Contadores);
        if (pendiente.isNull())
            R = V;
        else if (pendiente == QLatin1Char('+'))
            R += V;
        else if (pendiente == QLatin1Char('-'))
            R -= V;
        else if (pendiente == QLatin1Char('*'))
            R *= V;
        else {
            R = R / V;
            // Dividing by 0 leaves infinity or NaN, which would spread through the remaining
            // operators; with the reset "6/0+2" gives 2.
            if (!std::isfinite(R))
                R = 0;
        }
        if (i == texto.size())
            break;
        pendiente = texto.at(i);
        inicio = i + 1;
    }
    return R;
}

bool EvaluarExpresion(const QString& Expresion, const TArrayContadores& Contadores)
{
    QString texto = Expresion;
    // Evaluar splits at the single letters only. The replacement is case-sensitive, as is that
    // search.
    texto.replace(QLatin1String("AND"), QLatin1String("Y"));
    texto.replace(QLatin1String("OR"), QLatin1String("O"));
    return Evaluar(texto, Contadores);
}

double HorasPresenciaBanda(int Desde, int Hasta, const QDate& Fecha, const QList<TMarcajeIncidencia>& Marcajes)
{
    const bool pasaMedianoche = Hasta <= Desde;
    QList<const TMarcajeIncidencia*> banda;
    const TMarcajeIncidencia* anterior = nullptr;
    for (const TMarcajeIncidencia& m : Marcajes) {
        if (!EsTipo(m, "Entrada") && !EsTipo(m, "Salida") && !EsTipo(m, "Incidencia"))
            continue;
        const int t = m.Marcaje.Hora;
        const bool hoy = m.Marcaje.Fecha == Fecha, manana = m.Marcaje.Fecha == Fecha.addDays(1);
        // Relies on the time order: the last clocking before the band wins. An incidence there
        // replaces an earlier entry, and a band without clockings then counts 0.
        if (hoy && t < Desde)
            anterior = &m;
        if ((hoy && t >= Desde && (pasaMedianoche || t <= Hasta)) || (pasaMedianoche && manana && t <= Hasta))
            banda.append(&m);
    }
    const int dia = kSegundosDia;
    if (banda.isEmpty())
        return anterior && EsTipo(*anterior, "Entrada") ? HorasSegundos(pasaMedianoche ? Hasta + dia - Desde : Hasta - Desde)
                                                        : 0;
    // A first exit without an entry in the band counts from the band's start. In a band from 22:00
    // to 06:00, an entry at 23:00 and an exit at 05:00 add 86400 + 18000 - 82800 = 21600 s, 6
    // hours.
    int T = Desde;
    qint64 total = 0;
    for (const TMarcajeIncidencia* m : banda) {
        const int t = m->Marcaje.Hora;
        if (EsTipo(*m, "Salida"))
            total += t < T ? dia + t - T : t - T;
        else if (EsTipo(*m, "Entrada"))
            T = t;
    }
    // Someone still in at the last clocking stays in until the band ends.
    if (EsTipo(*banda.last(), "Entrada"))
        total += Hasta < T ? dia + Hasta - T : Hasta - T;
    return HorasSegundos(int(total));
}

bool HorarioAplicable(const QString& HorariosAplicables, int Horario)
{
    if (HorariosAplicables.trimmed().isEmpty())
        return true;
    for (const QString& n : HorariosAplicables.split(QLatin1Char(','))) {
        bool ok = false;
        // toInt gives 0 for text that is no number, so without ok a list such as "3,,5" would take
        // schedule 0.
        if (n.trimmed().toInt(&ok) == Horario && ok)
            return true;
    }
    return false;
}

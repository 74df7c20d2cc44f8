// Hours between two moments: by the calendar's schedules (clipped to the bands or not, whole
// days inside the span, night spans, breaks), by the clocking diary (entries moved to the band
// starts, the entry tolerance, pairs, night pairs), the rounding to multiples, and the
// constant number of statements a long span costs. The figures were worked out by hand from the
// rules, with Python's datetime and decimal (ROUND_HALF_UP).
#include "PresenciaFixture.h"

namespace
{

int S(const char* hora)
{
    const QString t = QString::fromLatin1(hora);
    if (t == QLatin1String("24:00"))
        return kSegundosDia;
    return SegundosDia(QTime::fromString(t, QStringLiteral("HH:mm")));
}

TEST(TiempoParada, BreaksInsideTheWorkedSpan)
{
    const struct
    {
        const char *hip, *hfp;
        bool noche;
        const char *he, *hs;
        double horas;
    } casos[] = {
        // A break across midnight in a night span.
        {"23:30", "00:30", true, "21:55", "06:05", 1.0},
        {"23:30", "00:30", true, "21:55", "00:15", 0},
        {"23:30", "00:30", true, "21:55", "24:00", 0},
        // The morning and the evening part of a night span.
        {"02:00", "02:30", true, "22:00", "06:00", 0.5},
        {"02:00", "02:30", true, "22:00", "01:00", 0},
        {"23:00", "23:30", true, "22:00", "06:00", 0.5},
        {"02:00", "02:30", true, "00:00", "06:00", 0.5},
        // Day spans: inside, partly outside, none.
        {"10:00", "10:15", false, "08:00", "13:00", 0.25},
        {"10:00", "10:15", false, "10:05", "13:00", 0},
        {"10:00", "10:15", false, "08:00", "10:10", 0},
        {"00:00", "00:00", false, "00:00", "24:00", 0},
        // A break across midnight only counts in a night span across midnight.
        {"23:30", "00:30", false, "21:00", "24:00", 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TiempoParadaSegundos(S(c.hip), S(c.hfp), c.noche, S(c.he), S(c.hs)) / 3600.0, c.horas)
            << c.hip << "-" << c.hfp << " in " << c.he << "-" << c.hs;
    EXPECT_DOUBLE_EQ(TMDPresencia::TiempoParada(QTime(23, 30), QTime(0, 30), QStringLiteral("Nocturno"),
                                                QTime(21, 55), QTime(6, 5)),
                     1.0);
    EXPECT_EQ(TMDPresencia::TiempoParada(QTime(23, 30), QTime(0, 30), QStringLiteral("Diurno"), QTime(21, 55),
                                         QTime(6, 5)),
              0);
}

TEST(AplicarMultiplo, RoundingToAMultipleOfHours)
{
    const struct
    {
        double horas, multiplo, direccion, resultado;
    } casos[] = {
        {7.6, 0.25, 0, 7.5},    {7.6, 0.25, 24, 7.75}, {7.5, 0.25, 24, 7.5}, {30.1, 0.25, 24, 30.0},
        {-1.1, 0.25, 0, -1.25}, {-1.1, 0.25, 24, -1.25}, {-1.0, 0.25, 0, -1.0}, {7.6, 0, 24, 7.6},
        {0, 0.25, 24, 0},       {7.74, 0.25, 0, 7.5},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TMDPresencia::AplicarMultiplo(c.horas, c.multiplo, c.direccion), c.resultado)
            << c.horas << " " << c.multiplo << " " << c.direccion;
}

class TiemposPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1: 08:00-13:00 and 15:00-18:00; 2: night 22:00-06:00, break 02:00-02:30; 3: 1 flexible.
        Horario({});
        Horario({.numero = 2, .tipoTurno = "Nocturno", .i1 = "22:00", .f1 = "06:00", .i2 = "00:00", .f2 = "00:00",
                 .horas = 7.5, .paradaInicio = "02:00", .paradaFinal = "02:30"});
        Horario({.numero = 3, .tipoHorario = "Variable"});
        Operario(1, 1);
        Operario(2, 2);
        Operario(3, 3);
        Calendario(1, 1, 10, 1);
        Calendario(2, 1, 10, 2);
        Calendario(3, 1, 10, 3);
    }
    double Calendario1(int operario, int desde, const char* hi, int hasta, const char* hf)
    {
        return presencia->CalculaTiempoSegunCalendario(operario, Dia(desde), H(hi), Dia(hasta), H(hf));
    }
    double Marcajes(int operario, int desde, const char* hi, int hasta, const char* hf)
    {
        return presencia->CalculaTiempoSegunMarcajes(operario, Dia(desde), H(hi), Dia(hasta), H(hf));
    }
    using PresenciaTest::Calendario;
};

TEST_P(TiemposPresencia, ADaysSpanClippedToTheBandsOrNot)
{
    const struct
    {
        const char *hi, *hf;
        double ajustado, sinAjuste;
    } casos[] = {
        {"07:30", "19:00", 8.00, 11.50}, {"07:30", "14:00", 5.00, 6.50}, {"13:30", "14:30", 1.00, 1.00},
        {"19:00", "20:00", 1.00, 1.00},  {"08:00", "08:20", 0.33, 0.33}, {"09:00", "16:00", 5.00, 7.00},
        {"14:00", "17:00", 2.00, 3.00},  {"10:00", "10:00", 0, 0},
    };
    for (const char* ajuste : {"SI", "NO"}) {
        Parametro("AjusteTiempoAHorario", QString::fromLatin1(ajuste));
        for (const auto& c : casos)
            EXPECT_DOUBLE_EQ(Calendario1(1, 1, c.hi, 1, c.hf), *ajuste == 'S' ? c.ajustado : c.sinAjuste)
                << ajuste << " " << c.hi << "-" << c.hf;
    }
}

TEST_P(TiemposPresencia, DaysInsideASpanCountTheirSchedulesHours)
{
    // Monday 10:00 to Wednesday 12:00: Monday 10:00-24:00 clipped (3 + 3), Tuesday its own
    // schedule's hours, Wednesday 00:00-12:00 clipped (4).
    Horario({.numero = 9, .horas = 6.25});
    Propio(1, 2, 9);
    EXPECT_DOUBLE_EQ(Calendario1(1, 1, "10:00", 3, "12:00"), 16.25);
    Parametro("AjusteTiempoAHorario", "NO");
    EXPECT_DOUBLE_EQ(Calendario1(1, 1, "10:00", 3, "12:00"), 14 + 6.25 + 12);
    // A span given backwards counts nothing.
    EXPECT_EQ(Calendario1(1, 1, "22:00", 1, "06:00"), 0);
    EXPECT_EQ(Calendario1(1, 2, "08:00", 1, "09:00"), 0);
}

TEST_P(TiemposPresencia, ANightSpanAndItsBreak)
{
    // 22:00-24:00 on Monday (2.00), 00:00-06:00 less the break on Tuesday (5.50).
    EXPECT_DOUBLE_EQ(Calendario1(2, 1, "22:00", 2, "06:00"), 7.50);
    // The evening gap before 22:00 is dropped, and the morning after 06:00.
    EXPECT_DOUBLE_EQ(Calendario1(2, 1, "20:00", 2, "08:00"), 7.50);
    Parametro("AjusteTiempoAHorario", "NO");
    EXPECT_DOUBLE_EQ(Calendario1(2, 1, "20:00", 2, "08:00"), 11.50);
    // By the calendar's code, the same.
    Parametro("AjusteTiempoAHorario", "SI");
    EXPECT_DOUBLE_EQ(presencia->CalculaTiempoCalendario(2, Dia(1), H("22:00"), Dia(2), H("06:00")), 7.50);
}

TEST_P(TiemposPresencia, BreaksPartlyOutsideAndSchedulesWithoutARow)
{
    Ejecutar("UPDATE HORARIO SET HoraInicioParada = ?, HoraFinalParada = ? WHERE Numero = 1",
             {Hora("12:30"), Hora("13:30")});
    EXPECT_DOUBLE_EQ(Calendario1(1, 1, "12:00", 1, "18:00"), 3.00);
    // The break starts before the span: not deducted at all.
    EXPECT_DOUBLE_EQ(Calendario1(1, 1, "13:00", 1, "18:00"), 3.00);
    EXPECT_DOUBLE_EQ(Calendario1(1, 1, "12:45", 1, "18:00"), 3.25);
    // A day schedule that has no row: the span unclipped, no break.
    Calendario(4, 1, 1, 42);
    Operario(4, 4);
    EXPECT_DOUBLE_EQ(Calendario1(4, 1, "07:30", 1, "19:00"), 11.50);
    // No such operator: schedule 0, no row either.
    EXPECT_DOUBLE_EQ(Calendario1(8, 1, "07:30", 1, "19:00"), 11.50);
}

TEST_P(TiemposPresencia, ALongSpanCostsAConstantNumberOfStatements)
{
    TSqlConnection& c = Empresa();
    auto sentencias = [&](int dias, double& horas) {
        const qint64 antes = c.StatementCount();
        horas = Calendario1(1, 1, "10:00", dias, "12:00");
        return c.StatementCount() - antes;
    };
    double horas1 = 0, horas30 = 0;
    for (int d = 11; d <= 31; ++d)
        Calendario(1, d, d, 1);
    const qint64 una = sentencias(1, horas1);
    const qint64 treinta = sentencias(31, horas30);
    EXPECT_EQ(una, treinta);
    EXPECT_LE(treinta, 2);
    EXPECT_DOUBLE_EQ(horas1, 2.0);
    // Monday 10:00 clipped (6), 29 whole days of 8 hours, the last day to 12:00 (4).
    EXPECT_DOUBLE_EQ(horas30, 6 + 29 * 8 + 4);
}

TEST_P(TiemposPresencia, PresenceWithoutClockingsAndFromAFirstExit)
{
    Ejecutar("UPDATE HORARIO SET HoraInicioParada = ?, HoraFinalParada = ? WHERE Numero = 1",
             {Hora("10:00"), Hora("10:15")});
    // No clocking: in all along, less the break.
    EXPECT_DOUBLE_EQ(Marcajes(1, 1, "08:00", 1, "17:00"), 8.75);
    // Work clockings do not count as presence.
    Marcaje(1, 1, 1, "09:00", "Inicio Trabajo", 1);
    EXPECT_DOUBLE_EQ(Marcajes(1, 1, "08:00", 1, "17:00"), 8.75);
    // Already in at the start: counted from the span's start.
    Marcaje(2, 1, 1, "12:00", "Salida", 1);
    EXPECT_DOUBLE_EQ(Marcajes(1, 1, "11:00", 1, "17:00"), 1.00);
    // Clockings outside the span are left out: the exit at 12:00 before the start at 12:30.
    EXPECT_DOUBLE_EQ(Marcajes(1, 1, "12:30", 1, "17:00"), 4.50);
    // A span from midnight is open from its start too (moved to 08:00 on the fixed schedule).
    EXPECT_DOUBLE_EQ(Marcajes(1, 1, "00:00", 1, "12:00"), 3.75);
}

TEST_P(TiemposPresencia, AnEntryAtMidnightIsAnEntry)
{
    // On the night schedule nothing moves: 00:00 to 05:00 less the 02:00-02:30 break.
    Marcaje(1, 2, 3, "00:00", "Entrada", 2);
    Marcaje(2, 2, 3, "05:00", "Salida", 2);
    EXPECT_DOUBLE_EQ(Marcajes(2, 3, "00:00", 3, "23:59"), 4.50);
}

TEST_P(TiemposPresencia, EntriesMovedToTheBandsAndTheTolerance)
{
    Parametro("ToleranciaHorarioEntrada", 0.1);
    const struct
    {
        const char *entrada, *salida;
        double fijo, variable;
    } casos[] = {
        {"07:40", "13:00", 5.00, 5.33}, // early: from 08:00 on a fixed schedule
        {"08:05", "13:00", 5.00, 4.92}, // within the tolerance: from 08:00
        {"08:10", "13:00", 4.83, 4.83}, // past it: from 08:10 (8.1667 h)
        {"14:00", "18:00", 3.00, 4.00}, // in the gap: from 15:00
        {"15:05", "18:00", 3.00, 2.92}, // band 2's tolerance
        {"06:00", "07:00", 0.00, 2.00}, // an exit before 08:00 counts as 08:00 on both
    };
    int numero = 0;
    for (const auto& c : casos) {
        for (int operario : {1, 3}) {
            Ejecutar("DELETE FROM MARCAJE");
            Marcaje(++numero, operario, 1, c.entrada, "Entrada", operario);
            Marcaje(++numero, operario, 1, c.salida, "Salida", operario);
            EXPECT_DOUBLE_EQ(Marcajes(operario, 1, "00:00", 1, "23:59"), operario == 1 ? c.fijo : c.variable)
                << c.entrada << "-" << c.salida << " schedule " << operario;
        }
    }
}

TEST_P(TiemposPresencia, PairsOfClockings)
{
    const struct
    {
        QList<std::tuple<int, const char*, const char*>> marcajes; // number, time, kind
        double horas;
    } casos[] = {
        {{{1, "08:00", "Entrada"}, {2, "12:00", "Salida"}, {3, "13:00", "Entrada"}, {4, "17:00", "Salida"}}, 8.00},
        // A second entry replaces the open one; an exit without an entry is ignored.
        {{{1, "08:00", "Entrada"}, {2, "09:00", "Entrada"}, {3, "12:00", "Salida"}}, 3.00},
        {{{1, "08:00", "Entrada"}, {2, "12:00", "Salida"}, {3, "12:30", "Salida"}}, 4.00},
        // Stored out of time order: the same pairs.
        {{{10, "13:00", "Entrada"}, {11, "08:00", "Entrada"}, {12, "17:00", "Salida"}, {13, "12:00", "Salida"}}, 8.00},
        // Still in at the end of the span (23:59).
        {{{1, "17:00", "Entrada"}}, 6.98},
    };
    for (const auto& c : casos) {
        Ejecutar("DELETE FROM MARCAJE");
        for (const auto& [numero, hora, tipo] : c.marcajes)
            Marcaje(numero, 1, 1, hora, QString::fromLatin1(tipo), 1);
        EXPECT_DOUBLE_EQ(Marcajes(1, 1, "00:00", 1, "23:59"), c.horas) << c.marcajes.size();
    }
}

TEST_P(TiemposPresencia, ANightPairAcrossMidnight)
{
    // Monday 22:00 to Tuesday 06:00 on the night schedule: 8 hours less the 02:00-02:30 break.
    Marcaje(1, 2, 1, "22:00", "Entrada", 2);
    Marcaje(2, 2, 2, "06:00", "Salida", 2);
    EXPECT_DOUBLE_EQ(Marcajes(2, 1, "00:00", 2, "23:59"), 7.50);
    // The next evening's entry, still open at the end of the span.
    Marcaje(3, 2, 2, "22:00", "Entrada", 2);
    EXPECT_DOUBLE_EQ(Marcajes(2, 1, "00:00", 2, "23:00"), 8.50);
}

TEST_P(TiemposPresencia, TheEntryTolerance)
{
    // Decimal hours even when nothing moves; a night band 1 gets no tolerance.
    const struct
    {
        int horario;
        const char* entrada;
        double horas;
    } casos[] = {
        {1, "08:30", 8.5}, {1, "08:06", 8.0}, {1, "08:07", 8 + 7 / 60.0}, {1, "15:03", 15.0},
        {1, "07:30", 7.5}, {2, "22:03", 22.05}, {3, "08:03", 8.05}, {42, "08:03", 8.05},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(presencia->AplicarToleranciaEntrada(c.horario, H(c.entrada), 0.1), c.horas)
            << c.horario << " " << c.entrada;
    // A schedule without band times: untouched.
    Horario({.numero = 5, .i1 = "00:00", .f1 = "00:00", .i2 = "00:00", .f2 = "00:00"});
    EXPECT_DOUBLE_EQ(presencia->AplicarToleranciaEntrada(5, H("00:03"), 0.1), 0.05);
}

INSTANTIATE_FOR_ENGINES(TiemposPresencia);

} // namespace

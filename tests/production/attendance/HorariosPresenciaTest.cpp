// Schedules and calendars: the schedule of an operator or a calendar on a date (own calendar
// first, the night span's day, the group member chosen by the day's clockings), the theoretical
// hours of a day, the schedule data stamped on the diary, and the re-stamping of a clocking pair,
// both clockings or neither.
#include "PresenciaFixture.h"

namespace
{

// The overlap of clockings with band 1, by the rules of both shift types, against hand-worked
// figures (minutes).
TEST(SolapeBanda1, DayAndNightRules)
{
    auto solape = [](bool noche, const char* i, const char* f, const char* p, const char* u) {
        THorarioPresencia h;
        h.TipoTurno = noche ? QStringLiteral("Nocturno") : QStringLiteral("Diurno");
        h.HoraInicio1 = SegundosDia(QTime::fromString(QString::fromLatin1(i), QStringLiteral("HH:mm")));
        h.HoraFinal1 = SegundosDia(QTime::fromString(QString::fromLatin1(f), QStringLiteral("HH:mm")));
        return SolapeBanda1(h, SegundosDia(QTime::fromString(QString::fromLatin1(p), QStringLiteral("HH:mm"))),
                            SegundosDia(QTime::fromString(QString::fromLatin1(u), QStringLiteral("HH:mm")))) /
               60;
    };
    const struct
    {
        bool noche;
        const char *i, *f, *p, *u;
        int minutos;
    } casos[] = {
        {false, "06:00", "14:00", "05:50", "14:05", 480}, // whole band
        {false, "14:00", "22:00", "05:50", "14:05", 5},   // the start of the band
        {false, "06:00", "14:00", "13:55", "22:10", 5},   // the end of the band
        {false, "06:00", "14:00", "07:00", "09:00", 120}, // inside
        {false, "06:00", "14:00", "15:00", "16:00", 0},   // outside
        // Night band 22:00-06:00.
        {true, "22:00", "06:00", "21:50", "06:10", 480},
        {true, "22:00", "06:00", "22:30", "06:10", 450},
        {true, "22:00", "06:00", "08:00", "12:00", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(solape(c.noche, c.i, c.f, c.p, c.u), c.minutos) << c.i << "-" << c.f << " " << c.p << "-" << c.u;
}

class HorariosPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1: the two-band day schedule; 2: a night one; 3 and 4: the morning and evening shifts
        // of the automatic group 5.
        Horario({});
        Horario({.numero = 2, .tipoTurno = "Nocturno", .i1 = "22:00", .f1 = "06:00", .i2 = "00:00", .f2 = "00:00",
                 .horas = 7.5});
        Horario({.numero = 3, .i1 = "06:00", .f1 = "14:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 4, .i1 = "14:00", .f1 = "22:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 5, .tipoHorario = "Automatico", .agrupacion = "3,4", .horas = 8});
        Operario(1, 1);
    }
    int NumeroHorario(int operario, int dia, const char* p, const char* u)
    {
        return presencia->CalculaNumeroHorario(operario, Dia(dia), H(p), H(u));
    }
};

TEST_P(HorariosPresencia, OwnCalendarBeforeTheOperatorsCalendar)
{
    Calendario(1, 1, 3, 1);
    Propio(1, 1, 2);
    Propio(1, 2, 0);
    EXPECT_EQ(NumeroHorario(1, 1, "08:00", "17:00"), 2);
    // An own entry of 0 falls back to the calendar.
    EXPECT_EQ(NumeroHorario(1, 2, "08:00", "17:00"), 1);
    EXPECT_EQ(NumeroHorario(1, 3, "08:00", "17:00"), 1);
    // No entry anywhere, or no such operator: 0.
    EXPECT_EQ(NumeroHorario(1, 4, "08:00", "17:00"), 0);
    Propio(7, 1, 2);
    EXPECT_EQ(NumeroHorario(7, 1, "08:00", "17:00"), 0);
    // A calendar by its code: its own days only.
    EXPECT_EQ(presencia->CalculaNumeroHorarioCalendario(1, Dia(1), H("08:00"), H("17:00")), 1);
    EXPECT_EQ(presencia->CalculaNumeroHorarioCalendario(2, Dia(1), H("08:00"), H("17:00")), 0);
}

TEST_P(HorariosPresencia, ANightSpanTakesTheNextDayWhenNightHoursGoToIt)
{
    Calendario(1, 1, 1, 1);
    Calendario(1, 2, 2, 2);
    const struct
    {
        const char* imputar;
        int operario, calendario;
    } casos[] = {{"SI", 2, 1}, {"NO", 1, 1}, {"", 1, 1}};
    for (const auto& c : casos) {
        Parametro("ImputarNocturnasDiaSalida", QString::fromLatin1(c.imputar));
        EXPECT_EQ(NumeroHorario(1, 1, "22:00", "06:00"), c.operario) << c.imputar;
        // A calendar never shifts.
        EXPECT_EQ(presencia->CalculaNumeroHorarioCalendario(1, Dia(1), H("22:00"), H("06:00")), c.calendario)
            << c.imputar;
        // A span that does not cross midnight keeps its day.
        EXPECT_EQ(NumeroHorario(1, 1, "06:00", "22:00"), 1) << c.imputar;
    }
}

TEST_P(HorariosPresencia, TheGroupMemberBestMatchingTheClockings)
{
    Calendario(1, 1, 1, 5);
    const struct
    {
        const char *p, *u;
        int horario;
    } casos[] = {
        {"05:50", "14:05", 3}, {"13:55", "22:10", 4}, {"06:00", "10:00", 3}, {"15:00", "18:00", 4},
        // No member overlaps: 0, not the day schedule.
        {"22:30", "23:30", 0},
        // Both 0: no clockings, the group's first number.
        {"00:00", "00:00", 3},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroHorario(1, 1, c.p, c.u), c.horario) << c.p << "-" << c.u;
}

TEST_P(HorariosPresencia, TwelveHoursOfOverlapAreNeverAMatch)
{
    Horario({.numero = 6, .i1 = "06:00", .f1 = "18:00", .i2 = "00:00", .f2 = "00:00"});
    Horario({.numero = 7, .tipoHorario = "Automatico", .agrupacion = "6,3"});
    Horario({.numero = 8, .tipoHorario = "Automatico", .agrupacion = "6"});
    Calendario(1, 1, 1, 7);
    Calendario(2, 1, 1, 8);
    Operario(2, 2);
    // 6 overlaps 12 h: 3 (8 h) is chosen; alone, nothing is.
    EXPECT_EQ(NumeroHorario(1, 1, "05:00", "19:00"), 3);
    EXPECT_EQ(NumeroHorario(2, 1, "05:00", "19:00"), 0);
    // Eleven hours of it are.
    EXPECT_EQ(NumeroHorario(2, 1, "07:00", "19:00"), 6);
}

TEST_P(HorariosPresencia, DaySchedulesOutsideTheTableAndDaysWithoutClockings)
{
    // A day schedule without a row is returned as it stands.
    Calendario(1, 1, 1, 42);
    EXPECT_EQ(NumeroHorario(1, 1, "08:00", "17:00"), 42);
    // Without clockings, the first number of the list even on a fixed schedule; a list that
    // does not start with a number leaves the day schedule.
    Horario({.numero = 9, .agrupacion = "4,3"});
    Horario({.numero = 10, .agrupacion = "x,3"});
    Calendario(1, 2, 2, 9);
    Calendario(1, 3, 3, 10);
    EXPECT_EQ(NumeroHorario(1, 2, "00:00", "00:00"), 4);
    EXPECT_EQ(NumeroHorario(1, 2, "08:00", "17:00"), 9);
    EXPECT_EQ(NumeroHorario(1, 3, "00:00", "00:00"), 10);
}

TEST_P(HorariosPresencia, TheoreticalHoursOwnScheduleFirst)
{
    Calendario(1, 1, 3, 1);
    Propio(1, 2, 2);
    Propio(1, 3, 99); // no such schedule: the calendar's
    EXPECT_EQ(presencia->HorasPorTurno(1, Dia(1)), 8);
    EXPECT_EQ(presencia->HorasPorTurno(1, Dia(2)), 7.5);
    EXPECT_EQ(presencia->HorasPorTurno(1, Dia(3)), 8);
    EXPECT_EQ(presencia->HorasPorTurno(1, Dia(4)), 0);
    EXPECT_EQ(presencia->HorasPorTurno(7, Dia(1)), 0);
    // A group has its own hours: no member is chosen.
    Calendario(1, 4, 4, 5);
    Ejecutar("UPDATE HORARIO SET NumeroHoras = 6.5 WHERE Numero = 5");
    EXPECT_EQ(presencia->HorasPorTurno(1, Dia(4)), 6.5);
    EXPECT_EQ(presencia->HorasPorTurnoCalendario(1, Dia(2)), 8);
    EXPECT_EQ(presencia->HorasPorTurnoCalendario(1, Dia(5)), 0);
}

TEST_P(HorariosPresencia, ScheduleDataStampedOnTheDiary)
{
    Ejecutar("UPDATE HORARIO SET GrupoAnalisis = 'TALLER', HoraInicioParada = ?, HoraFinalParada = ? WHERE Numero = 1",
             {Hora("10:00"), Hora("10:15")});
    // Work clockings are not considered; a schedule without a row is passed over.
    Marcaje(1, 1, 1, "07:00", "Inicio Trabajo", 2);
    Marcaje(2, 1, 1, "07:55", "Entrada", 77);
    Marcaje(3, 1, 1, "08:00", "Incidencia", 1);
    Marcaje(4, 1, 1, "17:00", "Salida", 2);
    TDatosHorario d;
    presencia->CalcularDatosHorario(1, Dia(1), d);
    EXPECT_EQ(d.NumeroHorario, 1);
    EXPECT_EQ(d.CodigoGrupoAnalisis, QStringLiteral("TALLER"));
    EXPECT_FALSE(d.EsSimple);
    EXPECT_FALSE(d.EsNocturno);
    EXPECT_FALSE(d.EsVariable);
    EXPECT_EQ(d.TiempoSuplementario, 0.5);
    EXPECT_EQ(d.MinReq, 6);
    EXPECT_EQ(d.HoraInicio1, QTime(8, 0));
    EXPECT_EQ(d.HoraFinal2, QTime(18, 0));
    EXPECT_EQ(d.HoraInicioParada, QTime(10, 0));
    EXPECT_EQ(d.HoraFinalParada, QTime(10, 15));

    // A first relevant clocking that is an exit: the shift began the day before.
    Marcaje(5, 1, 2, "06:00", "Salida", 3);
    presencia->CalcularDatosHorario(1, Dia(2), d);
    EXPECT_EQ(d.NumeroHorario, 3);
    EXPECT_TRUE(d.EsNocturno);
    EXPECT_TRUE(d.EsSimple);

    // No clocking: the defaults, the band times the caller's.
    d.HoraInicio1 = QTime(9, 0);
    d.HoraInicioParada = QTime(11, 0);
    presencia->CalcularDatosHorario(1, Dia(3), d);
    EXPECT_EQ(d.NumeroHorario, 0);
    EXPECT_EQ(d.HoraInicio1, QTime(9, 0));
    EXPECT_FALSE(d.HoraInicioParada.isValid());
    EXPECT_TRUE(d.EsSimple);
    EXPECT_FALSE(d.EsNocturno);
    // Clockings whose schedules have no row: the last one's number, the rest defaults.
    Marcaje(6, 1, 4, "08:00", "Entrada", 77);
    Marcaje(7, 1, 4, "17:00", "Salida", 78);
    presencia->CalcularDatosHorario(1, Dia(4), d);
    EXPECT_EQ(d.NumeroHorario, 78);
    EXPECT_TRUE(d.CodigoGrupoAnalisis.isEmpty());
}

TEST_P(HorariosPresencia, RestampingAPairOfClockings)
{
    Calendario(1, 1, 3, 5);
    Marcaje(1, 1, 1, "05:50", "Entrada");
    Marcaje(2, 1, 1, "10:00", "Inicio Trabajo");
    Marcaje(3, 1, 1, "14:05", "Salida");
    Marcaje(4, 1, 2, "13:55", "Entrada");
    Marcaje(5, 1, 2, "22:10", "Salida");
    EXPECT_TRUE(presencia->ReasignarHorarios(3));
    EXPECT_EQ(HorarioMarcaje(1), 3);
    EXPECT_EQ(HorarioMarcaje(3), 3);
    EXPECT_EQ(HorarioMarcaje(2), 0);
    EXPECT_TRUE(presencia->ReasignarHorarios(5));
    EXPECT_EQ(HorarioMarcaje(4), 4);
    EXPECT_EQ(HorarioMarcaje(5), 4);
    // An entry is its own pair: a span of no length overlaps no member.
    Ejecutar("UPDATE MARCAJE SET NumeroHorario = 9 WHERE Numero = 4");
    EXPECT_TRUE(presencia->ReasignarHorarios(4));
    EXPECT_EQ(HorarioMarcaje(4), 0);
    // No entry back within the horizon, or no such clocking: nothing happens.
    Marcaje(6, 2, 3, "07:00", "Salida", 9);
    EXPECT_FALSE(presencia->ReasignarHorarios(6));
    EXPECT_EQ(HorarioMarcaje(6), 9);
    EXPECT_FALSE(presencia->ReasignarHorarios(99));
}

TEST_P(HorariosPresencia, RestampingANightPairFromTheDayBefore)
{
    Calendario(1, 1, 1, 1);
    Calendario(1, 2, 2, 2);
    Parametro("ImputarNocturnasDiaSalida", "SI");
    Marcaje(1, 1, 1, "22:00", "Entrada");
    Marcaje(2, 1, 2, "06:00", "Salida");
    EXPECT_TRUE(presencia->ReasignarHorarios(2));
    EXPECT_EQ(HorarioMarcaje(1), 2);
    EXPECT_EQ(HorarioMarcaje(2), 2);
    // Outside the horizon (DiasHorizonte + 1 days back) the entry is not found.
    Marcaje(3, 1, 5, "06:00", "Salida");
    EXPECT_FALSE(presencia->ReasignarHorarios(3));
    Parametro("DiasHorizonte", 3);
    EXPECT_TRUE(presencia->ReasignarHorarios(3));
}

TEST_P(HorariosPresencia, AFailedWriteLeavesBothClockingsAsTheyWere)
{
    Calendario(1, 1, 1, 5);
    Marcaje(1, 1, 1, "05:50", "Entrada", 8);
    Marcaje(2, 1, 1, "14:05", "Salida", 8);
    Averia("MARCAJE", "UPDATE", "NEW.Numero = 2");
    EXPECT_FALSE(presencia->ReasignarHorarios(2));
    EXPECT_TRUE(MensajeMostrado(QStringLiteral("¡No ha sido posible asignar el horario al marcaje de Salida!")));
    EXPECT_EQ(HorarioMarcaje(1), 8);
    EXPECT_EQ(HorarioMarcaje(2), 8);
    QuitarAveria("MARCAJE", "UPDATE");
    Averia("MARCAJE", "UPDATE", "NEW.Numero = 1");
    EXPECT_FALSE(presencia->ReasignarHorarios(2));
    EXPECT_TRUE(MensajeMostrado(QStringLiteral("¡No ha sido posible asignar el horario al marcaje de Entrada!")));
    EXPECT_EQ(HorarioMarcaje(2), 8);
}

INSTANTIATE_FOR_ENGINES(HorariosPresencia);

} // namespace

// Incidence hours: the rounding to the hour quantum, the stops of a code and its absences by the
// kind of the day's schedule (one band, two bands, night), the return that ends an absence and
// the clockings that make it count nothing. The figures were worked out with Python's decimal
// (ROUND_HALF_UP) and datetime from the rules.
#include "PresenciaFixture.h"

namespace
{

TEST(RedondearHoras, ModesAndQuantum)
{
    const struct
    {
        const char* modo;
        double valor, cuanto, resultado;
    } casos[] = {
        {"Arriba", 8.10, 0.25, 8.25}, {"Abajo", 8.10, 0.25, 8.00}, {"Cualquiera", 8.10, 0.25, 8.00},
        {"Ninguno", 8.10, 0.25, 8.10}, {"", 8.10, 0.25, 8.10},      {"Arriba", 8.10, 0, 8.10},
        {"Abajo", 8.10, 0, 8.10},      {"Arriba", 8.25, 0.25, 8.25}, {"Abajo", 8.25, 0.25, 8.25},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(TMDPresencia::RedondearHoras(QString::fromLatin1(c.modo), c.valor, c.cuanto), c.resultado, 1e-9)
            << c.modo << " " << c.valor << " " << c.cuanto;
}

class IncidenciasPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1: 08:00-16:00; 2: 08:00-13:00 and 15:00-18:00; 3: night 22:00-06:00; none has a break.
        Horario({.numero = 1, .f1 = "16:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 2});
        Horario({.numero = 3, .tipoTurno = "Nocturno", .i1 = "22:00", .f1 = "06:00", .i2 = "00:00", .f2 = "00:00"});
    }
    void Clocking(int dia, const char* hora, const char* tipo, int horario, int codigo = 0)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario, "
                 "CodigoIncidencia) VALUES (?, 1, ?, ?, ?, ?, ?)",
                 {++numero, Fecha(dia), Hora(hora), QString::fromLatin1(tipo), horario, codigo});
    }
    double Horas(int desde = 1, int hasta = 5, int codigo = 5)
    {
        return presencia->CalculaHorasIncidencia(1, Dia(desde), Dia(hasta), codigo, 0.25);
    }
    int numero = 0;
};

TEST_P(IncidenciasPresencia, StopsOfTheCode)
{
    Clocking(1, "10:00", "Inicio Parada", 1, 5);
    Clocking(1, "10:30", "Final Parada", 1, 5);
    EXPECT_NEAR(Horas(), 0.50, 1e-9);
    // Across midnight; an end of another code does not close it, an end without a start is ignored.
    Clocking(2, "23:50", "Inicio Parada", 1, 5);
    Clocking(2, "23:55", "Final Parada", 1, 6);
    Clocking(3, "00:20", "Final Parada", 1, 5);
    Clocking(3, "01:00", "Final Parada", 1, 5);
    EXPECT_NEAR(Horas(), 1.00, 1e-9);
    EXPECT_NEAR(Horas(1, 5, 6), 0, 1e-9);
    // Outside the range of dates.
    EXPECT_NEAR(Horas(2, 5), 0.50, 1e-9);
}

TEST_P(IncidenciasPresencia, AbsencesByTheDaysSchedule)
{
    const struct
    {
        int horario;
        const char* ausencia;
        int diaVuelta; // 0: no return
        const char* vuelta;
        double horas;
    } casos[] = {
        {1, "10:10", 0, "", 6.00},     {1, "10:10", 1, "12:00", 2.00}, {1, "10:10", 2, "09:00", 6.00},
        {2, "11:00", 1, "14:00", 2.00}, {2, "11:00", 1, "16:00", 3.00}, {2, "11:00", 0, "", 5.00},
        {2, "11:00", 1, "12:00", 1.00}, {2, "16:00", 0, "", 2.00},      {2, "11:00", 3, "08:00", 5.00},
        {3, "23:00", 0, "", 7.00},      {3, "23:00", 2, "02:00", 3.00}, {3, "23:00", 2, "14:00", 7.00},
        {3, "23:00", 1, "23:30", 0.50}, {3, "02:00", 0, "", 4.00},
    };
    for (const auto& c : casos) {
        Ejecutar("DELETE FROM MARCAJE");
        Clocking(1, "00:00", "Entrada", c.horario);
        Clocking(1, c.ausencia, "Incidencia", c.horario, 5);
        if (c.diaVuelta)
            Clocking(c.diaVuelta, c.vuelta, "Entrada", c.horario);
        EXPECT_NEAR(Horas(), c.horas, 1e-9)
            << c.horario << " " << c.ausencia << " back " << c.diaVuelta << " " << c.vuelta;
    }
}

TEST_P(IncidenciasPresencia, AnAbsenceFollowedByAnExitOrAnotherAbsenceCountsNothing)
{
    Clocking(1, "10:10", "Incidencia", 1, 5);
    Clocking(1, "11:00", "Salida", 1);
    EXPECT_NEAR(Horas(), 0, 1e-9);
    // The search goes on after that clocking: the next absence counts.
    Clocking(1, "12:00", "Incidencia", 1, 5);
    Clocking(1, "13:00", "Entrada", 1);
    EXPECT_NEAR(Horas(), 1.00, 1e-9);
    // An absence right after another: the first counts nothing and the second is passed over too.
    Clocking(2, "08:00", "Entrada", 1);
    Clocking(2, "09:00", "Incidencia", 1, 5);
    Clocking(2, "10:00", "Incidencia", 1, 5);
    Clocking(2, "11:00", "Entrada", 1);
    EXPECT_NEAR(Horas(), 1.00, 1e-9);
}

TEST_P(IncidenciasPresencia, RoundingsAndTheBreak)
{
    // Break 12:00-12:30 inside the absence's span is deducted unless it counts as presence.
    Horario({.numero = 4, .f1 = "16:00", .i2 = "00:00", .f2 = "00:00", .paradaInicio = "12:00",
             .paradaFinal = "12:30"});
    Clocking(1, "08:00", "Entrada", 4);
    Clocking(1, "10:10", "Incidencia", 4, 5);
    EXPECT_NEAR(Horas(), 5.50, 1e-9);
    Parametro("TiempoParadaEsPresencia", "SI");
    EXPECT_NEAR(Horas(), 6.00, 1e-9);
    // The absence's start is rounded by the incidences' mode, the return by the entries'.
    Clocking(1, "13:10", "Entrada", 4);
    Parametro("CuantificacionHoras", 0.5);
    Parametro("RedondeoIncidencias", "Abajo");
    Parametro("RedondeoEntradas", "Arriba");
    EXPECT_NEAR(Horas(), 3.50, 1e-9);
    EXPECT_NEAR(presencia->RedondearSalida(8.1), 8.1, 1e-9);
    Parametro("RedondeoSalidas", "Arriba");
    EXPECT_NEAR(presencia->RedondearSalida(8.1), 8.5, 1e-9);
}

TEST_P(IncidenciasPresencia, ADayWithoutScheduleKeepsThePreviousBands)
{
    Clocking(1, "08:00", "Entrada", 1);
    Clocking(1, "10:10", "Incidencia", 1, 5);
    Clocking(2, "08:00", "Entrada", 1);
    Clocking(3, "14:00", "Incidencia", 99, 5);
    // Day 1 to the end of its schedule (the return is on another date): 6.00; day 3 has no
    // schedule and counts to 16:00 of the last one: 2.00.
    EXPECT_NEAR(Horas(), 8.00, 1e-9);
    EXPECT_EQ(presencia->CalculaHorasIncidencia(1, Dia(3), Dia(1), 5, 0.25), 0);
}

} // namespace

INSTANTIATE_FOR_ENGINES(IncidenciasPresencia);

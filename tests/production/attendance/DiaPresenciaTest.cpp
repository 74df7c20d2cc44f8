// The operator's day: presence and activity from the pairs, the multiples and the hour quantum,
// incidences credited up to their yearly maximum across a statistical run, stops counted by the
// parameters, the flexible schedule's tolerance, supplementary time, night shifts imputed to
// either day, days without schedule, the incidence list's lines, the accumulators' lifecycle and
// the statements a day costs.
#include "PresenciaFixture.h"

#include "platform/db/SqlCatalogue.h"

namespace
{

class DiaPresencia : public PresenciaTest
{
protected:
    void SetUp() override
    {
        PresenciaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla(QStringLiteral("INCIDENC"));
        Tabla(QStringLiteral("NOMBTTEM"));
        // 1: 08:00-13:00 and 15:00-18:00; 4: 08:00-16:00; 5: flexible 08:00-16:00; 6: night
        // 22:00-06:00. Eight hours each, no break and no supplementary time.
        Horario({});
        Horario({.numero = 4, .f1 = "16:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 5, .tipoHorario = "Variable", .f1 = "16:00", .i2 = "00:00", .f2 = "00:00"});
        Horario({.numero = 6, .tipoTurno = "Nocturno", .i1 = "22:00", .f1 = "06:00", .i2 = "00:00", .f2 = "00:00"});
        Ejecutar("UPDATE HORARIO SET TiempoSuplementario = 0");
        Operario(1, 1);
        Operario(2, 1);
        Calendario(1, 1, 10, 4);
        Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion, Imputable, HorasMaximoAno) VALUES "
                 "(5, 'Médico', 'SI', 10), (6, 'Avería', 'NO', 10)");
    }
    void TearDown() override
    {
        if (presencia)
            presencia->FinalizarCalculoEstadistico();
        PresenciaTest::TearDown();
    }
    void Clocking(int dia, const char* hora, const char* tipo, int horario, int codigo = 0, int operario = 1)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario, "
                 "CodigoIncidencia) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {++numero, operario, Fecha(dia), Hora(hora), QString::fromLatin1(tipo), horario, codigo});
    }
    TDiaOperario Dia1(int dia, double tolerancia = 0, double extra = 0, double actividad = 0, int operario = 1)
    {
        return presencia->CalculaHorasOperario(operario, Dia(dia), tolerancia, extra, actividad, 0.25);
    }
    double Acumulado(int operario, int codigo, const char* columna)
    {
        const TSqlResult r = General().Execute(QStringLiteral("SELECT ") + QLatin1String(columna) +
                                                   QStringLiteral(" FROM ") + presencia->TablaTemporalIncidencias() +
                                                   QStringLiteral(" WHERE CodigoOperario = ? AND CodigoIncidencia = ?"),
                                               {operario, codigo});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toDouble();
    }
    int numero = 0;
};

TEST_P(DiaPresencia, PresenceAndActivityFromThePairs)
{
    Clocking(1, "08:00", "Entrada", 1);
    Clocking(1, "13:00", "Salida", 1);
    Clocking(1, "15:00", "Entrada", 1);
    Clocking(1, "18:00", "Salida", 1);
    TDiaOperario d = Dia1(1);
    EXPECT_DOUBLE_EQ(d.HorasPresencia, 8);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 8);
    EXPECT_DOUBLE_EQ(d.HorasTurno, 8);
    EXPECT_DOUBLE_EQ(d.HorasExtra, 0);
    EXPECT_EQ(d.NumeroHorario, 1);
    EXPECT_FALSE(d.EsAusencia);
    EXPECT_FALSE(d.EsNocturno);
    // The exit at 17:50 with activity in multiples of half an hour: 7.83 down to 7.50.
    Ejecutar("UPDATE MARCAJE SET Hora = ? WHERE Numero = 4", {Hora("17:50")});
    d = Dia1(1, 0, 0, 0.5);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 7.5);
    EXPECT_DOUBLE_EQ(d.HorasExtra, -0.5);
    // A pair shorter than the hour quantum adds nothing.
    Clocking(2, "08:00", "Entrada", 1);
    Clocking(2, "08:10", "Salida", 1);
    Clocking(2, "09:00", "Entrada", 1);
    Clocking(2, "10:00", "Salida", 1);
    Parametro("CuantificacionHoras", 0.25);
    EXPECT_DOUBLE_EQ(Dia1(2).HorasActividad, 1);
    Parametro("CuantificacionHoras", 0);
    EXPECT_NEAR(Dia1(2).HorasActividad, 1 + 10.0 / 60, 1e-9);
}

TEST_P(DiaPresencia, IncidencesCreditedUpToTheYearsMaximum)
{
    // Day 1, before the run: eight hours of absence of code 5 (its maximum is 10).
    Clocking(1, "08:00", "Entrada", 4);
    Clocking(1, "08:00", "Incidencia", 4, 5);
    // Day 3: one hour; day 4: three hours, of which one is left to credit.
    Clocking(3, "08:00", "Entrada", 4);
    Clocking(3, "10:00", "Incidencia", 4, 5);
    Clocking(3, "11:00", "Entrada", 4);
    Clocking(3, "16:00", "Salida", 4);
    Clocking(4, "08:00", "Entrada", 4);
    Clocking(4, "13:00", "Salida", 4);
    Clocking(4, "13:00", "Incidencia", 4, 5);
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 2, Dia(3), 0.25));
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasAnt"), 8);
    EXPECT_DOUBLE_EQ(Acumulado(2, 6, "HorasAcumuladasAnt"), 0);
    TDiaOperario d = Dia1(3);
    EXPECT_DOUBLE_EQ(d.HorasImputadas, 1);
    EXPECT_DOUBLE_EQ(d.HorasPresencia, 5);
    EXPECT_EQ(d.ListaIncidencias(), QStringList{QStringLiteral("5;1;Ausencia")});
    d = Dia1(4);
    EXPECT_DOUBLE_EQ(d.HorasImputadas, 1);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 6);
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasPost"), 4);
    EXPECT_EQ(Acumulado(1, 5, "Imputable"), 0); // text "SI": read as a number it is 0
    // Without a run the day counts the year's hours before it (8 + 1): one of ten is left, and
    // nothing is kept from one day to the next.
    presencia->FinalizarCalculoEstadistico();
    EXPECT_DOUBLE_EQ(Dia1(4).HorasImputadas, 1);

    // A run that leaves the operator out adds its rows on the first day with incidences.
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(2, 2, Dia(3), 0.25));
    EXPECT_DOUBLE_EQ(Dia1(3).HorasImputadas, 1);
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasAnt"), 8);
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasPost"), 1);
    EXPECT_DOUBLE_EQ(Dia1(4).HorasImputadas, 1);
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasPost"), 4);
}

TEST_P(DiaPresencia, StopsCountByTheParameters)
{
    Clocking(1, "08:00", "Entrada", 4);
    Clocking(1, "10:00", "Inicio Parada", 4, 6);
    Clocking(1, "10:30", "Final Parada", 4, 6);
    Clocking(1, "16:00", "Salida", 4);
    TDiaOperario d = Dia1(1);
    EXPECT_EQ(d.ListaIncidencias(), QStringList{QStringLiteral("6;0,5;Parada")});
    EXPECT_DOUBLE_EQ(d.HorasImputadas, 0);
    Parametro("ContarIncImputables", "SI");
    EXPECT_DOUBLE_EQ(Dia1(1).HorasImputadas, 0);
    Parametro("ContarIncNoImputables", "SI");
    d = Dia1(1);
    EXPECT_DOUBLE_EQ(d.HorasImputadas, 0.5);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 8.5);
    EXPECT_DOUBLE_EQ(d.HorasPresencia, 8);
}

TEST_P(DiaPresencia, FlexibleScheduleToleranceAndSupplementaryTime)
{
    Propio(1, 1, 5);
    Clocking(1, "08:00", "Entrada", 5);
    Clocking(1, "15:54", "Salida", 5);
    TDiaOperario d = Dia1(1, 0.25);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 8);
    EXPECT_NEAR(d.HorasExtra, -0.1, 1e-9);
    // Beyond the tolerance the shortfall stays.
    EXPECT_NEAR(Dia1(1, 0.05).HorasActividad, 7.9, 1e-9);
    // Half an hour more from six hours on.
    Ejecutar("UPDATE HORARIO SET TiempoSuplementario = 0.5, MinReqTiempoSuplementario = 6 WHERE Numero = 5");
    d = Dia1(1);
    EXPECT_TRUE(d.EsDiaConTiempoSuplementario);
    EXPECT_NEAR(d.HorasActividad, 8.4, 1e-9);
    EXPECT_NEAR(d.HorasPresencia, 7.9, 1e-9);
    Ejecutar("UPDATE HORARIO SET MinReqTiempoSuplementario = 8 WHERE Numero = 5");
    EXPECT_FALSE(Dia1(1).EsDiaConTiempoSuplementario);
}

TEST_P(DiaPresencia, NightShiftsImputedToEitherDay)
{
    Clocking(1, "22:00", "Entrada", 6);
    Clocking(2, "06:00", "Salida", 6);
    TDiaOperario d = Dia1(1);
    EXPECT_TRUE(d.EsNocturno);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 8);
    // Day 2 begins with an exit: a night that is not its own.
    EXPECT_DOUBLE_EQ(Dia1(2).HorasActividad, 0);
    Parametro("ImputarNocturnasDiaSalida", "SI");
    EXPECT_DOUBLE_EQ(Dia1(1).HorasActividad, 0);
    EXPECT_DOUBLE_EQ(Dia1(2).HorasActividad, 8);
}

TEST_P(DiaPresencia, ADayWithoutScheduleIsAnAbsence)
{
    TDiaOperario d = Dia1(1, 0, 0.5);
    EXPECT_TRUE(d.EsAusencia);
    EXPECT_EQ(d.NumeroHorario, 0);
    EXPECT_DOUBLE_EQ(d.HorasActividad, 0);
    EXPECT_DOUBLE_EQ(d.HorasExtra, -8);
    Clocking(2, "08:00", "Entrada", 99);
    EXPECT_TRUE(Dia1(2).EsAusencia);
}

TEST_P(DiaPresencia, IncidenceLinesCompletedFromTheCodes)
{
    auto l = presencia->DesencadenaListaIncidencias(QStringLiteral("5;2,5;Parada"));
    EXPECT_EQ(l.CodigoIncidencia, 5);
    EXPECT_DOUBLE_EQ(l.Horas, 2.5);
    EXPECT_EQ(l.TipoIncidencia, "Parada");
    EXPECT_TRUE(l.Imputable);
    EXPECT_DOUBLE_EQ(l.HorasMaximo, 10);
    EXPECT_EQ(l.Descripcion, QStringLiteral("Médico"));
    l = presencia->DesencadenaListaIncidencias(QStringLiteral("99;1;Ausencia"));
    EXPECT_EQ(l.CodigoIncidencia, 99);
    EXPECT_FALSE(l.Imputable);
    EXPECT_EQ(l.HorasMaximo, 0);
    EXPECT_TRUE(l.Descripcion.isEmpty());
    l = presencia->DesencadenaListaIncidencias(QStringLiteral("abc;1;Parada"));
    EXPECT_EQ(l.CodigoIncidencia, 0);
    EXPECT_EQ(l.Descripcion, "Incidencia NO Definida");
    EXPECT_TRUE(l.Imputable);
    EXPECT_EQ(l.TipoIncidencia, "Ausencia");
    EXPECT_EQ(l.Horas, 0);
    // An unknown code on a day: never credited, still accumulated.
    Clocking(3, "08:00", "Entrada", 4);
    Clocking(3, "10:00", "Incidencia", 4, 7);
    Clocking(3, "11:00", "Entrada", 4);
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 1, Dia(3), 0.25));
    EXPECT_DOUBLE_EQ(Dia1(3).HorasImputadas, 0);
    EXPECT_DOUBLE_EQ(Acumulado(1, 7, "HorasAcumuladasPost"), 1);
}

TEST_P(DiaPresencia, TheRunsAccumulatorsComeAndGo)
{
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 2, Dia(3), 0.25));
    const QString primera = presencia->TablaTemporalIncidencias();
    EXPECT_TRUE(General().Catalogue().TableExists(primera));
    EXPECT_EQ(ValorGeneral("SELECT COUNT(*) FROM " + primera).toInt(), 4);
    // A second initialisation drops the first.
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 1, Dia(3), 0.25));
    const QString segunda = presencia->TablaTemporalIncidencias();
    EXPECT_EQ(ValorGeneral("SELECT COUNT(*) FROM " + segunda).toInt(), 2);
    Dia1(3);
    presencia->FinalizarCalculoEstadistico();
    presencia->FinalizarCalculoEstadistico();
    EXPECT_FALSE(presencia->CalculoInicializado);
    EXPECT_FALSE(General().Catalogue().TableExists(segunda));
    EXPECT_FALSE(General().Catalogue().TableExists(primera));
    EXPECT_FALSE(sesion->DatabaseGeneral->InTransaction());
}

TEST_P(DiaPresencia, ARunNeverFinalisedIsRolledBackWithTheModule)
{
    Clocking(3, "08:00", "Entrada", 4);
    Clocking(3, "10:00", "Incidencia", 4, 5);
    Clocking(3, "11:00", "Entrada", 4);
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 2, Dia(3), 0.25));
    // The days write inside the run's one transaction on the general database.
    EXPECT_DOUBLE_EQ(Dia1(3).HorasImputadas, 1);
    EXPECT_TRUE(sesion->DatabaseGeneral->InTransaction());
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasPost"), 1);
    const QString tabla = presencia->TablaTemporalIncidencias();
    presencia.reset();
    EXPECT_FALSE(sesion->DatabaseGeneral->InTransaction());
    EXPECT_FALSE(General().Catalogue().TableExists(tabla));
}

TEST_P(DiaPresencia, ADayCostsAConstantNumberOfStatements)
{
    for (int d = 1; d <= 5; ++d) {
        Clocking(d, "08:00", "Entrada", 4);
        Clocking(d, "09:00", "Incidencia", 4, 5);
        Clocking(d, "10:00", "Entrada", 4);
        Clocking(d, "11:00", "Inicio Parada", 4, 6);
        Clocking(d, "11:30", "Final Parada", 4, 6);
        Clocking(d, "16:00", "Salida", 4);
    }
    ASSERT_TRUE(presencia->InicializarCalculoEstadistico(1, 2, Dia(1), 0.25));
    qint64 maximo = 0;
    for (int d = 1; d <= 5; ++d) {
        const qint64 e = Empresa().StatementCount(), g = General().StatementCount();
        EXPECT_DOUBLE_EQ(Dia1(d).HorasImputadas, 1);
        maximo = std::max(maximo, Empresa().StatementCount() - e + General().StatementCount() - g);
    }
    EXPECT_LE(maximo, 5);
    EXPECT_DOUBLE_EQ(Acumulado(1, 5, "HorasAcumuladasPost"), 5);
}

} // namespace

INSTANTIATE_FOR_ENGINES(DiaPresencia);

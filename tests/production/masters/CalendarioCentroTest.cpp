// A process centre's month calendar: the month grid against known months, the day kinds of a
// month read from both calendars, the personalisation of a day and its removal over a range of
// dates of that centre alone; and the process-centre rules (defaults, generic centre).
#include "production/masters/RutaProduccionFixture.h"

#include "production/masters/CalendarioCentro.h"
#include "production/masters/CentrosProceso.h"

namespace
{

// The weeks of a month as "0 0 0 1 2 3 4 / ...", the cells of one week per group.
QString Semanas(const QVector<int>& celdas)
{
    QStringList semanas;
    for (int s = 0; s < 6; ++s) {
        QStringList dias;
        for (int d = 0; d < 7; ++d)
            dias << QString::number(celdas[s * 7 + d]);
        semanas << dias.join(' ');
    }
    return semanas.join(" / ");
}

TEST(CeldasMes, MonthsLaidOutMondayFirst)
{
    // Checked against Python's calendar.monthcalendar (a sixth row of zeros where it gives five).
    const struct
    {
        int ano, mes;
        const char* semanas;
    } casos[] = {
        {2024, 2, "0 0 0 1 2 3 4 / 5 6 7 8 9 10 11 / 12 13 14 15 16 17 18 / 19 20 21 22 23 24 25 / "
                  "26 27 28 29 0 0 0 / 0 0 0 0 0 0 0"},
        // The 1st a Sunday: last column of the first row.
        {2024, 9, "0 0 0 0 0 0 1 / 2 3 4 5 6 7 8 / 9 10 11 12 13 14 15 / 16 17 18 19 20 21 22 / "
                  "23 24 25 26 27 28 29 / 30 0 0 0 0 0 0"},
        // 31 days from a Saturday: the sixth row is used.
        {2025, 3, "0 0 0 0 0 1 2 / 3 4 5 6 7 8 9 / 10 11 12 13 14 15 16 / 17 18 19 20 21 22 23 / "
                  "24 25 26 27 28 29 30 / 31 0 0 0 0 0 0"},
        {9999, 12, "0 0 1 2 3 4 5 / 6 7 8 9 10 11 12 / 13 14 15 16 17 18 19 / 20 21 22 23 24 25 26 / "
                   "27 28 29 30 31 0 0 / 0 0 0 0 0 0 0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Semanas(CeldasMes(c.ano, c.mes)), c.semanas) << c.ano << "-" << c.mes;
}

TEST(TipoDia, ThePersonalisedDayWins)
{
    const QHash<int, TDiaCalendario> propios = {{3, {TTipoDiaCalendario::Personalizado, 2, 90}}};
    const QHash<int, TDiaCalendario> empresa = {{3, {TTipoDiaCalendario::Empresa, 1, 0}},
                                                {4, {TTipoDiaCalendario::Empresa, 1, 0}}};
    EXPECT_EQ(TipoDia(propios, empresa, 3).Tipo, TTipoDiaCalendario::Personalizado);
    EXPECT_EQ(TipoDia(propios, empresa, 3).NumeroHorario, 2);
    EXPECT_EQ(TipoDia(propios, empresa, 4).Tipo, TTipoDiaCalendario::Empresa);
    EXPECT_EQ(TipoDia(propios, empresa, 5).Tipo, TTipoDiaCalendario::Ninguno);
}

class CalendarioCentro : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, CodigoCalendario) VALUES ('CNC', 'Torno', 1), "
                 "('FRE', 'Fresa', 1)");
        for (int d : {3, 4})
            Ejecutar("INSERT INTO CALENDAR (Codigo, Fecha, NumeroHorario) VALUES (1, ?, 1)",
                     {QDateTime(QDate(2024, 9, d), QTime(0, 0))});
        cal = std::make_unique<TCalendarioCentro>(sesion->Database);
    }
    void TearDown() override
    {
        cal.reset();
        RutaProduccionTest::TearDown();
    }
    QString Mes(const QString& proceso, int ano = 2024, int mes = 9)
    {
        const QHash<int, TDiaCalendario> dias = cal->LeerMes(proceso, 1, ano, mes);
        QStringList t;
        for (int d = 1; d <= 31; ++d)
            if (dias.contains(d))
                t << QString::number(d) + (dias[d].Tipo == TTipoDiaCalendario::Personalizado ? "P" : "E") +
                         QString::number(dias[d].NumeroHorario) + "/" + QString::number(dias[d].Actividad);
        return t.join(' ');
    }
    std::unique_ptr<TCalendarioCentro> cal;
};

TEST_P(CalendarioCentro, PersonaliseOverwriteAndRemoveByRange)
{
    QString error;
    EXPECT_EQ(Mes("CNC"), "3E1/0 4E1/0");
    ASSERT_TRUE(cal->Personalizar("CNC", 1, QDate(2024, 9, 3), 2, 90, error)) << qPrintable(error);
    ASSERT_TRUE(cal->Personalizar("CNC", 1, QDate(2024, 9, 30), 0, 0, error));
    // A personalised day clicked again takes the new choices.
    ASSERT_TRUE(cal->Personalizar("CNC", 1, QDate(2024, 9, 3), 3, 80, error));
    ASSERT_TRUE(cal->Personalizar("FRE", 1, QDate(2024, 9, 3), 2, 70, error));
    ASSERT_TRUE(cal->Personalizar("CNC", 1, QDate(2024, 10, 1), 2, 70, error));
    EXPECT_EQ(Mes("CNC"), "3P3/80 4E1/0 30P0/0");
    // The month's removal takes September of CNC only.
    ASSERT_TRUE(cal->Despersonalizar("CNC", 1, QDate(2024, 9, 1), QDate(2024, 10, 1), error));
    EXPECT_EQ(Mes("CNC"), "3E1/0 4E1/0");
    EXPECT_EQ(Mes("FRE"), "3P2/70 4E1/0");
    EXPECT_EQ(Mes("CNC", 2024, 10), "1P2/70");
}

TEST_P(CalendarioCentro, TheLastYearIsRemovedToo)
{
    QString error;
    ASSERT_TRUE(cal->Personalizar("CNC", 1, QDate(9999, 12, 31), 1, 100, error)) << qPrintable(error);
    EXPECT_EQ(Mes("CNC", 9999, 12), "31P1/100");
    ASSERT_TRUE(cal->Despersonalizar("CNC", 1, QDate(9999, 1, 1), QDate(10000, 1, 1), error));
    EXPECT_EQ(Mes("CNC", 9999, 12), "");
}

TEST_P(CalendarioCentro, GenericCentreAndDefaults)
{
    TCentrosProceso centros(sesion->Database);
    EXPECT_EQ(centros.ComprobarGenerico({{"Codigo", "CNC"}, {"CodigoProcesoGenerico", ""}}), "");
    EXPECT_EQ(centros.ComprobarGenerico({{"Codigo", "CNC"}, {"CodigoProcesoGenerico", "FRE"}}), "");
    EXPECT_EQ(centros.ComprobarGenerico({{"Codigo", "CNC"}, {"CodigoProcesoGenerico", "CNC"}}),
              "¡El Codigo de Proceso y el Codigo de Proceso Genérico no pueden ser iguales!");
    EXPECT_EQ(centros.ComprobarGenerico({{"Codigo", "CNC"}, {"CodigoProcesoGenerico", "XX"}}),
              "¡No existe el Codigo de Proceso Genérico!");
    EXPECT_EQ(TCentrosProceso::ValoresNuevoCentro(),
              QVariantMap({{"ModalidadPlanificacion", "C.Finita"}, {"ModoTrabajo", "Normal"}, {"VerEnCaptura", "SI"},
                           {"Activo", "SI"}}));
}

INSTANTIATE_FOR_ENGINES(CalendarioCentro);

} // namespace

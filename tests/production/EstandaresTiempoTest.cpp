// Activity and time standards, and the timetables of process centres.
#include "ProduccionFixture.h"

namespace
{

// Checks the arithmetic of activity and time standards, and which timetable a process centre
// follows on a given day. The helpers insert one row each into CODIGOOP, PROCESO, CALENDAR or
// CALENPRO, and the tests run tables of cases through the functions of produccion. Expected values
// are exact decimal results, so they also fix how halves are rounded. Day numbers given to the
// helpers are days of March 2026, the dates used in the queries.
class EstandaresTiempo : public ProduccionTest
{
protected:
    void CodigoOperacion(const QString& codigo, const QString& unidad, double base, double maxima,
                         double previsto = 0)
    {
        Ejecutar("INSERT INTO CODIGOOP (Codigo, UnidadTiempo, TiempoBase, ActividadMaxima, TiempoEjecucionPrev) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {codigo, unidad, base, maxima, previsto});
    }
    void Centro(const QString& codigo, const QVariant& calendario, const QVariant& actividad = {})
    {
        Ejecutar("INSERT INTO PROCESO (Codigo, CodigoCalendario, Actividad) VALUES (?, ?, ?)",
                 {codigo, calendario, actividad});
    }
    void DiaCalendario(int calendario, int dia, int horario)
    {
        Ejecutar("INSERT INTO CALENDAR (Codigo, Fecha, NumeroHorario) VALUES (?, ?, ?)",
                 {calendario, Dia(dia), horario});
    }
    void DiaCentro(const QString& centro, int calendario, int dia, int horario, int actividad = 0)
    {
        Ejecutar("INSERT INTO CALENPRO (CodigoProceso, CodigoCalendario, Fecha, NumeroHorario, Actividad) VALUES (?, "
                 "?, ?, ?, ?)",
                 {centro, calendario, Dia(dia), horario, actividad});
    }
};

// The expected figures are Python's decimal quantize with ROUND_HALF_UP over the exact decimal
// values, standard activity 100.
TEST_P(EstandaresTiempo, MaximumActivityTimes)
{
    const struct {
        QString unidad;
        double base, maxima, tiempo;
    } casos[] = {
        {"Horas", 2, 125, 1.6},       {"P/Hora", 40, 125, 50},      {"Horas", 2, 0, 0},
        {"Horas", 1.005, 100, 1.01},  {"P/Hora", 0.125, 100, 0.13}, {"Horas", 1, 3, 33.33},
        {"P/Hora", 2.675, 100, 2.68}, {"Horas", 1.1, 7, 15.71},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString codigo = QStringLiteral("C%1").arg(++n);
        SCOPED_TRACE(qPrintable(codigo));
        CodigoOperacion(codigo, c.unidad, c.base, c.maxima);
        EXPECT_DOUBLE_EQ(produccion->TiempoMaximoOperacion(codigo), c.tiempo);
    }
    EXPECT_DOUBLE_EQ(produccion->TiempoMaximoOperacion("NOHAY"), 0);
    // Against the planned execution time, as a whole percentage.
    CodigoOperacion("H16", "Horas", 2, 125, 1.6);
    CodigoOperacion("H2", "Horas", 2, 125, 2);
    CodigoOperacion("H0", "Horas", 2, 125, 0);
    EXPECT_DOUBLE_EQ(produccion->ActividadMaximaCosto("H16"), 100);
    EXPECT_DOUBLE_EQ(produccion->ActividadMaximaCosto("H2"), 80);
    EXPECT_DOUBLE_EQ(produccion->ActividadMaximaCosto("H0"), 0);
    EXPECT_DOUBLE_EQ(produccion->ActividadMaximaCosto("NOHAY"), 0);
    // A standard activity of 0 gives no pieces-per-hour figure either.
    ParametroProduccion("ActividadStandard", 0);
    // C2 is the second case of the table, the one in pieces per hour that gave 50 before.
    EXPECT_DOUBLE_EQ(produccion->TiempoMaximoOperacion("C2"), 0);
}

TEST_P(EstandaresTiempo, TimeAtTheStandardActivity)
{
    const struct {
        double tiempo, actividad, estandar;
    } casos[] = {
        {3, 120, 2.5},   {1.00005, 100, 1.0001}, {-1.00005, 100, -1.0001}, {10, 3, 333.3333},
        {2, 3, 66.6667}, {0.00015, 100, 0.0002}, {1.23456, 100, 1.2346},   {3, 0, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tiempo);
        EXPECT_DOUBLE_EQ(produccion->GetTiempoSegunActividad(c.tiempo, c.actividad), c.estandar);
    }
}

TEST_P(EstandaresTiempo, ActivityOfACentre)
{
    Centro("C1", 1, 110);
    Centro("C2", 1);
    DiaCentro("C1", 1, 2, 1, 90);
    const struct {
        QString centro, cfg;
        QDate fecha;
        double actividad;
    } casos[] = {
        {"C1", "S/Calendario", QDate(2026, 3, 2), 90}, {"C1", "S/Calendario", QDate(2026, 3, 3), 100},
        {"C1", "S/Calendario", {}, 100},               {"C1", "S/Centro", {}, 110},
        {"C2", "S/Centro", {}, 100},                   {"C9", "S/Centro", {}, 100},
        {"C1", "0", {}, 100},                          {"C1", "85", {}, 85},
        {"C1", "", {}, 100},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.centro + " " + c.cfg));
        EXPECT_DOUBLE_EQ(produccion->GetActividadCentro(c.centro, c.cfg, c.fecha), c.actividad);
    }
}

TEST_P(EstandaresTiempo, TimetablesOfCentres)
{
    Centro("C1", 1);
    Centro("C2", {}); // no calendar
    Centro("Exterior", 1); // never read: work outside follows the parameters' calendar
    ParametroProduccion("CodigoCalendarioPExternos", 5);
    DiaCalendario(1, 1, 2);
    DiaCalendario(1, 2, 3);
    DiaCalendario(5, 1, 7);
    DiaCalendario(2, 3, 8); // another calendar's day
    DiaCentro("C1", 1, 1, 4);  // the centre's own day wins over its calendar's
    DiaCentro("C1", 1, 2, -1); // -1: no day of its own
    DiaCentro("C1", 1, 4, 6);  // a day of its own only
    DiaCentro("C1", 2, 3, 9);  // under a calendar the centre does not work by
    const struct {
        QString centro;
        int dia, horario;
        bool hay;
    } casos[] = {
        {"C1", 1, 4, true},        {"C1", 2, 3, true},        {"C1", 3, 0, false},
        {"C1", 4, 6, true},        {"C2", 1, 0, false},       {"C9", 1, 0, false},
        {"Exterior", 1, 7, true},  {"Exterior", 2, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.centro + " " + QString::number(c.dia)));
        EXPECT_EQ(produccion->NumeroHorarioProceso(c.centro, QDate(2026, 3, c.dia)), c.horario);
        EXPECT_EQ(produccion->HayCalendarioProceso(c.centro, QDate(2026, 3, c.dia)), c.hay);
    }
    // Without a calendar for external work "Exterior" has no day.
    Ejecutar("UPDATE PARAPROD SET CodigoCalendarioPExternos = NULL");
    EXPECT_EQ(produccion->NumeroHorarioProceso("Exterior", QDate(2026, 3, 1)), 0);
    EXPECT_FALSE(produccion->HayCalendarioProceso("Exterior", QDate(2026, 3, 1)));
}

// TEST_P only defines the tests; they run once the suite is given its parameters here.
INSTANTIATE_FOR_ENGINES(EstandaresTiempo);

} // namespace

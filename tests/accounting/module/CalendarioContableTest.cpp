// The calendar of the accounting exercise on both engines: the exercise of a date from the
// database function agreeing with the local first and last days, relative and real months,
// and the date checks against the exercise and the closing dates.
#include "accounting/ContabilidadFixture.h"

class CalendarioContable : public ContabilidadTest
{
};

TEST_P(CalendarioContable, EjercicioQueEmpiezaEnJulio)
{
    ParametroConta("MesInicioEjercicio", 7);
    EXPECT_EQ(conta->MesInicioEjercicio, 7);
    EXPECT_EQ(conta->GetFechaInicioEjercicio(2024), QDate(2024, 7, 1));
    EXPECT_EQ(conta->GetFechaFinEjercicio(2024), QDate(2025, 6, 30));
    EXPECT_EQ(conta->GetMesRelativo(7), 1);
    EXPECT_EQ(conta->GetMesRelativo(6), 12);
    EXPECT_EQ(conta->GetMesReal(12), 6);
    EXPECT_EQ(conta->GetMesReal(1), 7);
    EXPECT_EQ(conta->GetFechaReal(2024, 7, "Desde"), QDate(2025, 1, 1));
    EXPECT_EQ(conta->GetFechaReal(2024, 2, "Hasta"), QDate(2024, 8, 31));
    QDate desde, hasta;
    conta->GetDesdeHastaFechaReal(2024, 6, 8, desde, hasta);
    EXPECT_EQ(desde, QDate(2024, 12, 1));
    EXPECT_EQ(hasta, QDate(2025, 2, 28));
}

// The database function and the local rule agree on the exercise of every date.
TEST_P(CalendarioContable, LaFuncionYLaReglaLocalCoinciden)
{
    struct
    {
        int mes;
        QDate fecha;
        int ejercicio;
    } casos[] = {{1, {2024, 1, 1}, 2024},   {1, {2024, 12, 31}, 2024}, {7, {2024, 7, 1}, 2024},
                 {7, {2025, 6, 30}, 2024},  {7, {2024, 6, 30}, 2023},  {12, {2024, 11, 30}, 2023},
                 {12, {2024, 12, 1}, 2024}, {0, {2024, 3, 5}, 2024}};
    for (const auto& c : casos) {
        ParametroConta("MesInicioEjercicio", c.mes);
        EXPECT_EQ(Filas("SELECT dbo.fnTelvan_GetEjercicio(?)", {InicioDia(c.fecha)}),
                  QString::number(c.ejercicio))
            << c.mes << " " << qPrintable(c.fecha.toString());
        EXPECT_EQ(conta->GetEjercicio(InicioDia(c.fecha)), c.ejercicio) << c.mes << " " << qPrintable(c.fecha.toString());
        EXPECT_EQ(conta->GetFechaInicioEjercicio(c.fecha).year(), c.ejercicio);
        EXPECT_LE(conta->GetFechaInicioEjercicio(c.fecha), c.fecha);
        EXPECT_GE(conta->GetFechaFinEjercicio(c.fecha), c.fecha);
    }
}

// Every day of three years, asked in turn of one module (each exercise's days known from its
// first day asked on), falls in the exercise the database function gives it: the first and the
// last day of each month, and no day on the wrong side of an exercise's limit.
TEST_P(CalendarioContable, CadaDiaEnElEjercicioDeLaFuncion)
{
    for (int mes : {1, 4, 7, 12, 0, 13}) {
        SCOPED_TRACE(mes);
        ParametroConta("MesInicioEjercicio", mes);
        const int primero = mes < 1 || mes > 12 ? 1 : mes;
        for (QDate d(2023, 1, 1); d.year() < 2026; d = d.addDays(1)) {
            ASSERT_EQ(conta->GetEjercicio(InicioDia(d)),
                      d.month() >= primero ? d.year() : d.year() - 1)
                << qPrintable(d.toString(Qt::ISODate));
            if (d.day() == 1 || d.addDays(1).day() == 1)
                ASSERT_EQ(Filas("SELECT dbo.fnTelvan_GetEjercicio(?)", {InicioDia(d)}),
                          QString::number(conta->GetEjercicio(InicioDia(d))))
                    << qPrintable(d.toString(Qt::ISODate));
        }
    }
}

TEST_P(CalendarioContable, FechaFueraDelEjercicioYCerrada)
{
    Ejecutar("UPDATE PARACONT SET FechaUltimoCierre = ?, FechaUltimoCierreFacturas = ?",
             {QDateTime(QDate(2024, 3, 31), QTime()), QDateTime(QDate(2024, 6, 30), QTime())});
    Crear();
    EXPECT_FALSE(conta->TestFechaContableOk(2024, QDate(2023, 12, 31), "Texto:Factura 7,"));
    EXPECT_EQ(Mensajes("A"), 2);
    EXPECT_TRUE(MensajeMostrado("¡El año de la fecha no pertenece al ejercicio! (Factura 7)"));
    sink.Clear();
    EXPECT_FALSE(conta->TestFechaContableOk(2024, QDate(2023, 12, 31), "Silenciosa"));
    EXPECT_EQ(sink.Shown().size(), 0);
    EXPECT_TRUE(conta->TestFechaContableOk(2024, QDate(2024, 5, 2)));
    EXPECT_FALSE(conta->TestFechaContableOk(2024, QDate(2024, 5, 2), "EsFactura,Silenciosa"));
    EXPECT_TRUE(conta->TestFechaContableOk(2024, QDate(2024, 1, 2), "NoCheckFechaCierre"));
}

INSTANTIATE_FOR_ENGINES(CalendarioContable);

#include "core/data/routines/SemanasISO.h"

int DiaSemana(const QDate& Fecha)
{
    return Fecha.isValid() ? Fecha.dayOfWeek() : 0;
}

int Semana(const QDate& Fecha)
{
    return Fecha.isValid() ? Fecha.weekNumber() : 0;
}

QDate FechaSemana(int Ejercicio, int Semana, int DiaDeSemana)
{
    if (Semana < 1 || Semana > UltimaSemanaEjercicio(Ejercicio) || DiaDeSemana < 1 ||
        DiaDeSemana > 7)
        return {};
    // 4 January is always in week 1.
    const QDate cuatroEnero(Ejercicio, 1, 4);
    const QDate lunesSemana1 = cuatroEnero.addDays(1 - cuatroEnero.dayOfWeek());
    return lunesSemana1.addDays(7 * (Semana - 1) + DiaDeSemana - 1);
}

int UltimaSemanaEjercicio(int ElEjercicio)
{
    const int dia = QDate(ElEjercicio, 1, 1).dayOfWeek();
    const bool bisiesto = QDate::isLeapYear(ElEjercicio);
    return (dia == Qt::Thursday || (dia == Qt::Wednesday && bisiesto)) ? 53 : 52;
}

void EjercicioYSemana(const QDate& Fecha, int& ElEjercicio, int& Semana)
{
    // The ISO year, not a guess from the neighbouring weeks: the days of week 2 whose previous
    // week began in December (5-7/1/2026) belong to the new year.
    int ejercicio = 0;
    Semana = Fecha.isValid() ? Fecha.weekNumber(&ejercicio) : 0;
    ElEjercicio = ejercicio;
}

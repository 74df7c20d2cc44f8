#include "platform/base/Reloj.h"

#include <atomic>

namespace
{
// The fixed date's Julian day; 0 when none is fixed (a day no date of the program falls on).
// Atomic: a thread may read it while the main thread fixes it.
std::atomic<qint64> g_diaFijado{0};
} // namespace

namespace Reloj
{
QDate Hoy()
{
    const qint64 dia = g_diaFijado.load(std::memory_order_relaxed);
    return dia != 0 ? QDate::fromJulianDay(dia) : QDate::currentDate();
}

void FijarHoy(const QDate& Fecha)
{
    g_diaFijado.store(Fecha.isValid() ? Fecha.toJulianDay() : 0, std::memory_order_relaxed);
}
} // namespace Reloj

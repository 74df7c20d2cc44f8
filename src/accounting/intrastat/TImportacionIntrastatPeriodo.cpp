// The answers to the import's period questions, apart from the import so that they can be
// compiled alone (they read what the user types).
#include "accounting/intrastat/TImportacionIntrastat.h"

#include <algorithm>

namespace
{
// Only the digits 0 to 9: the number conversion would also take a sign, and whatever follows a
// NUL character.
bool SonCifras(const QString& Texto)
{
    return !Texto.isEmpty() && std::all_of(Texto.cbegin(), Texto.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}
} // namespace

int TImportacionIntrastat::EjercicioRespondido(const QString& Respuesta)
{
    const QString r = Respuesta.trimmed();
    return r.size() == 4 && SonCifras(r) && r.toInt() >= 1000 ? r.toInt() : 0;
}

int TImportacionIntrastat::MesRespondido(const QString& Respuesta)
{
    const QString r = Respuesta.trimmed();
    const int m = SonCifras(r) ? r.toInt() : 0;
    return m >= 1 && m <= 12 ? m : 0;
}

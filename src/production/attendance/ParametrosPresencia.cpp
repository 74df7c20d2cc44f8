/*
 * Turns the stored settings of the terminal line into usable values: a zero speed or an empty text
 * falls back to 9600 baud, no parity, one stop bit and eight data bits.
 */
#include "production/attendance/ParametrosPresencia.h"

QString TParametrosPresencia::NombrePuerto() const
{
    return QStringLiteral("COM") + QString::number(NumeroPuerto());
}

int TParametrosPresencia::Baudios() const
{
    return Velocidad == 0 ? 9600 : int(Velocidad);
}

TParametrosPresencia::TParidad TParametrosPresencia::ParidadLinea() const
{
    // Texts are compared exactly, case included, so "par" ends up as Impar.
    if (Paridad.isEmpty() || Paridad == QLatin1String("Ninguna"))
        return TParidad::Ninguna;
    return Paridad == QLatin1String("Par") ? TParidad::Par : TParidad::Impar;
}

int TParametrosPresencia::BitsParada() const
{
    return BitsStop.isEmpty() || BitsStop == QLatin1String("1") ? 1 : 2;
}

int TParametrosPresencia::BitsDeDatos() const
{
    return BitsDatos.isEmpty() || BitsDatos == QLatin1String("8") ? 8 : 7;
}

/*
 * Builds the bytes exchanged with the clocking terminals in either dialect, without state or input
 * and output of its own. A command text is made first, Trama then wraps it with the check that
 * Comprobacion computes over that text alone, and the Orden functions add the leading "?" where
 * the dialect or the command needs it. The same dialect value has to be passed at each step,
 * because address, check, frame and acknowledgement all differ between the two.
 */
#include "production/attendance/ProtocoloTerminales.h"

#include <QStringList>

TDialectoTerminal DialectoTerminal(const QString& TipoTerminal)
{
    return TipoTerminal == QLatin1String("DORLET") ? TDialectoTerminal::Dorlet : TDialectoTerminal::Enq;
}

namespace ProtocoloTerminal
{

namespace
{

// Pads but never cuts: 7 gives "07" and 123 gives "123", so callers keep the value below 100 where
// the field is fixed at two characters.
QByteArray DosCifras(int Valor)
{
    return QByteArray::number(Valor).rightJustified(2, '0');
}

} // namespace

QByteArray Direccion(TDialectoTerminal Dialecto, int Numero)
{
    if (Dialecto == TDialectoTerminal::Dorlet)
        return QByteArrayLiteral("EXFC");
    // The single address character ends at "V" (31), so a number outside the range yields an empty
    // array, which Sondeo passes on for ENQ.
    if (Numero < 0 || Numero > 31)
        return {};
    QByteArray d(1, ENQ);
    d.append(Numero < 10 ? char('0' + Numero) : char('A' + (Numero - 10)));
    return d;
}

QByteArray Comprobacion(TDialectoTerminal Dialecto, const QByteArray& Mensaje)
{
    // For "H0830" the digits count 0 + 1 + 2 + 0 and the check is "03"; the letter adds nothing.
    if (Dialecto == TDialectoTerminal::Dorlet) {
        // One bits of each digit's value: "0" 0, "1" 1, "2" 1, "3" 2 ... "9" 2.
        static const int kBits[10] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2};
        int suma = 0;
        for (char c : Mensaje)
            if (c >= '0' && c <= '9')
                suma += kBits[c - '0'];
        return DosCifras(suma);
    }
    // For "H0830" the bytes 48, 30, 38, 33 and 30 (hexadecimal) combine to 43, the character "C".
    unsigned char x = 0;
    for (char c : Mensaje)
        x ^= static_cast<unsigned char>(c);
    return QByteArray(1, char(x));
}

QByteArray Trama(TDialectoTerminal Dialecto, const QByteArray& Mensaje)
{
    const QByteArray comprobacion = Comprobacion(Dialecto, Mensaje);
    if (Dialecto == TDialectoTerminal::Dorlet)
        return "01M" + Mensaje + comprobacion + "FC";
    // Appended piece by piece because US, STX and ETX are single characters; the check goes after
    // ETX and covers neither the header nor the control bytes.
    QByteArray t;
    t.append(US).append('0').append(STX).append(Mensaje).append(ETX).append(comprobacion);
    return t;
}

QByteArray ComandoHora(const QTime& Hora)
{
    return "H" + DosCifras(Hora.hour()) + DosCifras(Hora.minute());
}

QByteArray ComandoFecha(TDialectoTerminal Dialecto, const QDateTime& Fecha)
{
    const QDate d = Fecha.date();
    // The remainder keeps the year to two digits: 2007 leaves 7, padded to "07".
    const QByteArray dia = DosCifras(d.day()), mes = DosCifras(d.month()), anno = DosCifras(d.year() % 100);
    if (Dialecto == TDialectoTerminal::Enq)
        return "J" + anno + mes + dia;
    const QTime h = Fecha.time();
    // The week begins on Monday (day 1 of the program's weekdays), which the terminal counts 0.
    return "16" + DosCifras(h.hour()) + DosCifras(h.minute()) + dia + mes + anno +
           QByteArray::number(d.dayOfWeek() - 1);
}

QByteArray ComandoTarjeta(qint64 NumeroTarjeta)
{
    // The sign is taken off before padding and put back in front, so -123 becomes "-00000123" and
    // not "0000-123".
    QByteArray numero = QByteArray::number(NumeroTarjeta < 0 ? -NumeroTarjeta : NumeroTarjeta).rightJustified(8, '0');
    if (NumeroTarjeta < 0)
        numero.prepend('-');
    return "21" + numero + "000000" + "000000" + "0000" + "00" + "1003" + "1003";
}

QByteArray OrdenHora(TDialectoTerminal Dialecto, const QTime& Hora)
{
    return Trama(Dialecto, ComandoHora(Hora));
}

QByteArray OrdenFecha(TDialectoTerminal Dialecto, const QDateTime& Fecha)
{
    const QByteArray trama = Trama(Dialecto, ComandoFecha(Dialecto, Fecha));
    return Dialecto == TDialectoTerminal::Dorlet ? "?" + trama : trama;
}

QByteArray OrdenTarjeta(TDialectoTerminal Dialecto, qint64 NumeroTarjeta)
{
    return "?" + Trama(Dialecto, ComandoTarjeta(NumeroTarjeta));
}

QByteArray Sondeo(TDialectoTerminal Dialecto, int NumeroTerminal)
{
    return Dialecto == TDialectoTerminal::Dorlet ? "?" + Direccion(Dialecto, NumeroTerminal)
                                                 : Direccion(Dialecto, NumeroTerminal);
}

QByteArray Reconocimiento(TDialectoTerminal Dialecto, bool Bueno)
{
    // A rejection in Dorlet is silence: the empty array means that there is nothing to send.
    if (Dialecto == TDialectoTerminal::Dorlet)
        return Bueno ? QByteArrayLiteral("O") : QByteArray();
    return QByteArray(1, Bueno ? ACK : NAK);
}

bool EsReconocimiento(const QByteArray& Mensaje)
{
    return Mensaje.size() == 1 && Mensaje[0] == ACK;
}

bool EsTerminalInactivo(const QString& TerminalesInactivos, int NumeroTerminal)
{
    // Entries are compared whole and as text, so "1, 12" holds terminals 1 and 12 but not 2, and
    // an entry written "02" does not match terminal 2.
    QString lista = TerminalesInactivos;
    lista.remove(QLatin1Char(' '));
    lista.remove(QLatin1Char('\t'));
    return lista.split(QLatin1Char(',')).contains(QString::number(NumeroTerminal));
}

} // namespace ProtocoloTerminal

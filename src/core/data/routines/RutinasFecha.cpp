/*
 * Reads, checks and writes dates and times in the program's Spanish notation, whatever the
 * machine's locale. The readers in rutinas assign their output only on success, and the
 * conversions and validity checks rest on them. Writing goes through FormatearFechaHora, with
 * FechaHoraATexto choosing the format by which half of the value is empty. The day 30/12/1899
 * stands for no date, and a time without a date is stored on it.
 */
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/Reloj.h"

#include <QRegularExpression>

namespace
{

// This is a valid date for Qt, so isValid() does not detect it; EsFechaVacia does.
const QDate kFechaVacia(1899, 12, 30);

// In TextoAFecha the default 0 makes an unreadable month or day an impossible one, so the final
// validity check catches it.
int NumeroODefecto(const QString& texto, int defecto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : defecto;
}

} // namespace

namespace rutinas
{

bool LeerFecha(const QString& texto, QDate& fecha)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(/(\\d{1,4}))?$"));
    const auto partes = forma.match(texto.trimmed());
    if (!partes.hasMatch())
        return false;
    // A text without a year, such as "5/3", takes the current one.
    int anio = Reloj::Hoy().year();
    if (!partes.captured(4).isEmpty()) {
        anio = partes.captured(4).toInt();
        // The digits written decide, not the value: "5/3/49" is 2049 and "5/3/50" is 1950, but
        // "5/3/0049" stays in the year 49.
        if (partes.captured(4).size() <= 2)
            anio = AnioCuatroCifras(anio);
    }
    // The pattern accepts any digits; a day such as 31/02 is refused here.
    const QDate leida(anio, partes.captured(2).toInt(), partes.captured(1).toInt());
    if (!leida.isValid())
        return false;
    fecha = leida;
    return true;
}

bool LeerHora(const QString& texto, QTime& hora)
{
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(:(\\d{1,2})(\\.(\\d{1,3}))?)?$"));
    const auto partes = forma.match(texto.trimmed());
    if (!partes.hasMatch())
        return false;
    // Groups that did not take part are empty and convert to 0, so "8:30" reads as 08:30:00.
    // "24:00" passes the pattern and fails isValid().
    const QTime leida(partes.captured(1).toInt(), partes.captured(2).toInt(),
                      partes.captured(4).toInt(), partes.captured(6).toInt());
    if (!leida.isValid())
        return false;
    hora = leida;
    return true;
}

bool LeerFechaHora(const QString& texto, QDateTime& fechaHora)
{
    const QString limpio = texto.trimmed();
    QDate fecha;
    QTime hora;
    const int blanco = limpio.indexOf(QLatin1Char(' '));
    // With a blank both halves must be valid, so a good date followed by a bad time is refused
    // whole. LeerHora trims its part, so several blanks between them do no harm.
    if (blanco >= 0) {
        if (!LeerFecha(limpio.left(blanco), fecha) || !LeerHora(limpio.mid(blanco + 1), hora))
            return false;
        fechaHora = QDateTime(fecha, hora);
        return true;
    }
    if (LeerFecha(limpio, fecha)) {
        fechaHora = QDateTime(fecha, QTime(0, 0));
        return true;
    }
    if (LeerHora(limpio, hora)) {
        // Placed on the empty date, a bare time is written back by FechaHoraATexto as a time
        // alone.
        fechaHora = QDateTime(kFechaVacia, hora);
        return true;
    }
    return false;
}

QString FechaHoraATexto(const QDateTime& fechaHora)
{
    const QDate fecha = fechaHora.date();
    const QTime hora = fechaHora.time();
    const bool sinHora = hora == QTime(0, 0);
    // The empty date at midnight does not enter here: it is written as "30/12/1899", not as an
    // empty text.
    if (fecha == kFechaVacia && !sinHora)
        return FormatearFechaHora(fechaHora, QStringLiteral("hh:nn:ss"));
    if (sinHora)
        return FormatearFechaHora(fechaHora, QStringLiteral("dd/mm/yyyy"));
    return FormatearFechaHora(fechaHora, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

} // namespace rutinas

namespace
{
QString CifrasDeDos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A mark of a date format and the text it stands for.
struct TMarcaFormato {
    QLatin1String marca;
    // Lambdas without captures convert to plain function pointers, so an entry stores no more than
    // its mark and an address.
    QString (*valor)(const QDateTime&);
};

// Longest marks first, so "yyyy" is not read as two "yy". Made once: a format is written at
// every movement and file name, and the table is the same for all of them.
const TMarcaFormato kMarcasFormato[] = {
    {QLatin1String("yyyy"),
     [](const QDateTime& f) { return QStringLiteral("%1").arg(f.date().year(), 4, 10, QLatin1Char('0')); }},
    {QLatin1String("yy"), [](const QDateTime& f) { return CifrasDeDos(f.date().year() % 100); }},
    // "zzz": the milliseconds, as the record files name themselves.
    {QLatin1String("zzz"),
     [](const QDateTime& f) { return QStringLiteral("%1").arg(f.time().msec(), 3, 10, QLatin1Char('0')); }},
    {QLatin1String("mm"), [](const QDateTime& f) { return CifrasDeDos(f.date().month()); }},
    {QLatin1String("m"), [](const QDateTime& f) { return QString::number(f.date().month()); }},
    {QLatin1String("dd"), [](const QDateTime& f) { return CifrasDeDos(f.date().day()); }},
    {QLatin1String("d"), [](const QDateTime& f) { return QString::number(f.date().day()); }},
    {QLatin1String("hh"), [](const QDateTime& f) { return CifrasDeDos(f.time().hour()); }},
    {QLatin1String("h"), [](const QDateTime& f) { return QString::number(f.time().hour()); }},
    {QLatin1String("nn"), [](const QDateTime& f) { return CifrasDeDos(f.time().minute()); }},
    {QLatin1String("n"), [](const QDateTime& f) { return QString::number(f.time().minute()); }},
    {QLatin1String("ss"), [](const QDateTime& f) { return CifrasDeDos(f.time().second()); }},
    {QLatin1String("s"), [](const QDateTime& f) { return QString::number(f.time().second()); }},
};
} // namespace

QString FormatearFechaHora(const QDateTime& FechaHora, const QString& Formato)
{
    const QStringView formato(Formato);
    QString resultado;
    int i = 0;
    while (i < formato.size()) {
        bool hallada = false;
        for (const auto& m : kMarcasFormato) {
            // Case is ignored, so "DD" works like "dd". Months are "mm" and minutes "nn", wherever
            // they stand. Near the end mid() gives a shorter piece, which cannot equal a longer
            // mark.
            if (formato.mid(i, m.marca.size()).compare(m.marca, Qt::CaseInsensitive) == 0) {
                resultado += m.valor(FechaHora);
                i += static_cast<int>(m.marca.size());
                hallada = true;
                break;
            }
        }
        // Copying exactly one character guarantees that the loop advances. Letters that are marks
        // cannot be written literally: "de" gives the day followed by "e".
        if (!hallada)
            resultado += formato.at(i++);
    }
    return resultado;
}

QDateTime FechaVacia()
{
    return QDateTime(kFechaVacia, QTime(0, 0));
}

QDateTime InicioDia(const QDate& Fecha)
{
    return QDateTime(Fecha, QTime(0, 0));
}

bool EsFechaVacia(const QDateTime& Fecha)
{
    // An invalid date-time, as a null value gives, counts as empty too.
    if (!Fecha.isValid())
        return true;
    // A local date-time (what the database gives) is compared by its fields: comparing
    // instants costs a time-zone look-up per call, and a pass over many rows asks it of each.
    if (Fecha.timeSpec() == Qt::LocalTime)
        return Fecha.date() == kFechaVacia && Fecha.time() == QTime(0, 0);
    return Fecha == FechaVacia();
}

// A text that cannot be read and the text "30/12/1899" give the same result; a caller that must
// tell them apart needs rutinas::LeerFechaHora.
QDateTime TextoAFechaHora(const QString& Texto)
{
    QDateTime fechaHora;
    return rutinas::LeerFechaHora(Texto, fechaHora) ? fechaHora : FechaVacia();
}

int AnioFecha(const QDate& Fecha)
{
    return Fecha.year();
}

int MesFecha(const QDate& Fecha)
{
    return Fecha.month();
}

int DiaFecha(const QDate& Fecha)
{
    return Fecha.day();
}

QString AnioDosCifras(const QDate& Fecha)
{
    // Relies on the year being padded to four digits: 2024 gives "24" and 987, written "0987",
    // gives "87".
    return AnioFechaTexto(Fecha).mid(2, 2);
}

QString AnioFechaTexto(const QDate& Fecha)
{
    return QStringLiteral("%1").arg(Fecha.year(), 4, 10, QLatin1Char('0'));
}

int AnioCuatroCifras(int n)
{
    if (n >= 100)
        return n;
    // Years 0 to 49 fall in 2000 to 2049 and 50 to 99 in 1950 to 1999; from 100 on the number is
    // taken as a full year.
    return n >= 50 ? n + 1900 : n + 2000;
}

QString MesDosCifras(const QDate& Fecha)
{
    return QStringLiteral("%1").arg(Fecha.month(), 2, 10, QLatin1Char('0'));
}

QString HoraDosCifras(const QTime& Hora)
{
    return QStringLiteral("%1").arg(Hora.hour(), 2, 10, QLatin1Char('0'));
}

QDate SumarMeses(int Meses, const QDate& Fecha)
{
    // Qt moves a day that the target month lacks to its last one: 31/01/2024 plus one month is
    // 29/02/2024. Negative months go back.
    return Fecha.addMonths(Meses);
}

QDate PrimerDiaMes(const QDate& Fecha)
{
    return QDate(Fecha.year(), Fecha.month(), 1);
}

QDate UltimoDiaMes(const QDate& Fecha)
{
    // The length comes from the date itself, so leap years are respected; an invalid date gives an
    // invalid result.
    return QDate(Fecha.year(), Fecha.month(), Fecha.daysInMonth());
}

int DiasMes(const QDate& Fecha)
{
    return Fecha.daysInMonth();
}

QTime SoloHora(const QDateTime& FechaHora)
{
    return FechaHora.time();
}

// EDI dates: yyyymmdd, yymmdd or ymmdd; one- and two-digit years fall in 1950..2049.
QDate TextoAFecha(const QString& Texto)
{
    // Only the first eight characters count, so a time that follows the date is ignored:
    // "202403051230" reads as 05/03/2024.
    const QString texto = Texto.left(8);
    int anio = 0;
    int inicioMes = 0;
    switch (texto.size()) {
    case 8:
        anio = NumeroODefecto(texto.left(4), 0);
        inicioMes = 4;
        break;
    case 6:
    case 5:
        // Month and day are the last four digits, the year whatever precedes them: "40305" has its
        // month at position 1 and gives 05/03/2004.
        inicioMes = texto.size() - 4;
        anio = AnioCuatroCifras(NumeroODefecto(texto.left(inicioMes), 0));
        break;
    default:
        // Only a wrong length is reported to the user. An impossible date of the right length,
        // such as "20240230", returns the empty date in silence.
        MensajeAviso(QStringLiteral("El formato de la fecha ") + Texto +
                     QStringLiteral(" es incorrecto"));
        return kFechaVacia;
    }
    const QDate fecha(anio, NumeroODefecto(texto.mid(inicioMes, 2), 0),
                      NumeroODefecto(texto.mid(inicioMes + 2, 2), 0));
    return fecha.isValid() ? fecha : kFechaVacia;
}

bool EsEnteroValido(const QString& Texto, const QString& Titulo)
{
    int valor = 0;
    if (rutinas::LeerEntero(Texto, valor))
        return true;
    // An empty title makes this a silent test; with one, the user is told which value to repeat.
    // The other three checks follow the same rule.
    if (!Titulo.isEmpty())
        MensajeAviso(QStringLiteral("¡El valor de ") + Titulo +
                     QStringLiteral(" es incorrecto! Repita por favor."));
    return false;
}

bool EsNumeroValido(const QString& Texto, const QString& Titulo)
{
    double valor = 0;
    if (rutinas::LeerNumero(Texto, valor))
        return true;
    if (!Titulo.isEmpty())
        MensajeAviso(QStringLiteral("¡El valor de ") + Titulo +
                     QStringLiteral(" es incorrecto! Repita por favor."));
    return false;
}

bool EsFechaValida(const QString& Texto, const QString& Titulo)
{
    QDate fecha;
    // The limit is exclusive and lies before 30/12/1899, so the empty date itself passes as valid,
    // while a year typed as "123" is refused.
    if (rutinas::LeerFecha(Texto, fecha) && fecha > QDate(1890, 1, 1))
        return true;
    if (!Titulo.isEmpty())
        MensajeAviso(QStringLiteral("¡La fecha de ") + Titulo +
                     QStringLiteral(" es incorrecta! Repita por favor."));
    return false;
}

bool EsHoraValida(const QString& Texto, const QString& Titulo)
{
    QTime hora;
    if (rutinas::LeerHora(Texto, hora))
        return true;
    if (!Titulo.isEmpty())
        MensajeAviso(QStringLiteral("¡La hora de ") + Titulo +
                     QStringLiteral(" es incorrecta! Repita por favor."));
    return false;
}

/*
 * Builds text from a picture by walking it once from left to right and appending what each piece
 * stands for. The date-time formatter settles on a 12- or 24-hour clock before the walk, then
 * turns runs of one letter into fields and remembers whether the last field was the hour, which
 * decides if an m is a minute or a month. The printf-like formatter takes at most one specifier
 * and raises its errors through one local helper. Month and day names come from fixed Spanish
 * lists, so they do not follow the system locale.
 */
#include "core/data/routines/MascarasFormato.h"

#include <QStringList>

namespace
{

// Indexed by the month number less one: month 3 reads index 2, "marzo". The short list below keeps
// the same order.
const QStringList kMeses = {QStringLiteral("enero"),   QStringLiteral("febrero"), QStringLiteral("marzo"),
                            QStringLiteral("abril"),   QStringLiteral("mayo"),    QStringLiteral("junio"),
                            QStringLiteral("julio"),   QStringLiteral("agosto"),  QStringLiteral("septiembre"),
                            QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
const QStringList kMesesCortos = {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"),
                                  QStringLiteral("abr"), QStringLiteral("may"), QStringLiteral("jun"),
                                  QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("sep"),
                                  QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
// Monday first, as QDate::dayOfWeek counts from 1.
const QStringList kDias = {QStringLiteral("lunes"),   QStringLiteral("martes"), QStringLiteral("miércoles"),
                           QStringLiteral("jueves"),  QStringLiteral("viernes"), QStringLiteral("sábado"),
                           QStringLiteral("domingo")};
const QStringList kDiasCortos = {QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"),
                                 QStringLiteral("jue"), QStringLiteral("vie"), QStringLiteral("sáb"),
                                 QStringLiteral("dom")};

// Pads but never cuts: 7 in two digits is "07", 123 in two digits stays "123".
QString Ceros(int n, int digitos)
{
    return QString::number(n).rightJustified(digitos, QLatin1Char('0'));
}

// How many times the letter at i repeats (case-insensitive).
int Repeticiones(const QString& m, int i)
{
    // The letter at i counts itself, so the result is at least 1 and a caller that advances by it
    // always moves on.
    int n = 1;
    while (i + n < m.size() && m[i + n].toLower() == m[i].toLower())
        ++n;
    return n;
}

// Near the end of the picture mid() returns a shorter text, which simply compares unequal.
bool Empieza(const QString& m, int i, const char* texto)
{
    return m.mid(i, int(qstrlen(texto))).compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

// Has to look through the whole picture beforehand, because the hour is usually written before the
// mark that makes it a 12-hour one ("hh:nn am/pm").
bool TieneAmPm(const QString& m)
{
    bool comillas = false;
    QChar cierre;
    for (int i = 0; i < m.size(); ++i) {
        if (comillas) {
            // Only the quote character that opened the text closes it; the other kind inside is
            // plain text.
            comillas = m[i] != cierre;
            continue;
        }
        if (m[i] == QLatin1Char('"') || m[i] == QLatin1Char('\'')) {
            comillas = true;
            cierre = m[i];
        } else if (Empieza(m, i, "am/pm") || Empieza(m, i, "a/p")) {
            return true;
        }
    }
    return false;
}

} // namespace

QString FormatearMascaraFechaHora(const QString& Mascara, const QDateTime& FechaHora)
{
    const QDate d = FechaHora.date();
    const QTime t = FechaHora.time();
    // The nested calls pass pictures that are not empty, so the recursion goes one level deep.
    if (Mascara.isEmpty()) {
        QString texto = FormatearMascaraFechaHora(QStringLiteral("dd/mm/yyyy"), FechaHora);
        if (t.isValid() && t != QTime(0, 0))
            texto += QLatin1Char(' ') + FormatearMascaraFechaHora(QStringLiteral("hh:nn:ss"), FechaHora);
        return texto;
    }
    const bool doce = TieneAmPm(Mascara);
    // On the 12-hour clock both 0 and 12 are written as 12, and 13 as 1.
    const int hora = doce ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    QString r;
    bool trasHora = false; // the last field written was the hour: m/mm is then the minute
    for (int i = 0; i < Mascara.size();) {
        const QChar c = Mascara[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int fin = Mascara.indexOf(c, i + 1);
            // Without a closing quote the rest of the picture is copied, and i ends past the size,
            // which stops the loop.
            const int hasta = fin < 0 ? Mascara.size() : fin;
            r += Mascara.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        // Tested before the letter runs; otherwise the m's of the mark would be written as months
        // or minutes. The case of its first letter decides the case of the output.
        if (Empieza(Mascara, i, "am/pm")) {
            const bool mayus = c.isUpper();
            r += t.hour() < 12 ? (mayus ? QStringLiteral("AM") : QStringLiteral("am"))
                               : (mayus ? QStringLiteral("PM") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (Empieza(Mascara, i, "a/p")) {
            const QString ap = t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            r += c.isUpper() ? ap.toUpper() : ap;
            i += 3;
            continue;
        }
        const int n = Repeticiones(Mascara, i);
        if (l == QLatin1Char('y')) {
            // Three or more letters give the full year; one or two give its last two digits, so
            // 2005 becomes "05".
            r += n >= 3 ? Ceros(d.year(), 4) : Ceros(d.year() % 100, 2);
            trasHora = false;
        } else if (l == QLatin1Char('m')) {
            // Only one or two letters can be the minute: at 9:05 "hh:mm" gives "09:05", while
            // "mmm" after an hour is still a month name. Clearing trasHora afterwards makes a
            // second "mm" the month.
            if (trasHora && n <= 2)
                r += n == 2 ? Ceros(t.minute(), 2) : QString::number(t.minute());
            else if (n >= 4)
                r += kMeses[d.month() - 1];
            else if (n == 3)
                r += kMesesCortos[d.month() - 1];
            else
                r += n == 2 ? Ceros(d.month(), 2) : QString::number(d.month());
            trasHora = false;
        } else if (l == QLatin1Char('d')) {
            if (n >= 4)
                r += kDias[d.dayOfWeek() - 1];
            else if (n == 3)
                r += kDiasCortos[d.dayOfWeek() - 1];
            else
                r += n == 2 ? Ceros(d.day(), 2) : QString::number(d.day());
            trasHora = false;
        } else if (l == QLatin1Char('h')) {
            r += n >= 2 ? Ceros(hora, 2) : QString::number(hora);
            trasHora = true;
        } else if (l == QLatin1Char('n')) {
            r += n >= 2 ? Ceros(t.minute(), 2) : QString::number(t.minute());
            trasHora = false;
        } else if (l == QLatin1Char('s')) {
            r += n >= 2 ? Ceros(t.second(), 2) : QString::number(t.second());
            trasHora = false;
        } else if (l == QLatin1Char('z')) {
            r += n >= 3 ? Ceros(t.msec(), 3) : QString::number(t.msec());
        } else {
            // Separators and other characters are copied; they do not end the hour's reach.
            r += QString(n, c);
        }
        i += n;
    }
    return r;
}

namespace
{
// A field of a record is never wider than this; a larger width or precision is a mistyped
// pattern, and taking it would build a string of that many characters (or overflow the count).
constexpr int kMaximoAnchoPatron = 65535;

// Reads the digits from j on into n, leaving j past them; false when they pass the maximum.
bool LeerCifras(const QString& Patron, int& j, int& n)
{
    while (j < Patron.size() && Patron[j].isDigit()) {
        // n is added to, so it must come in as 0; with no digits it keeps its value. Testing after
        // each digit keeps n at 655359 or less, far from overflowing an int.
        n = n * 10 + Patron[j++].digitValue();
        if (n > kMaximoAnchoPatron)
            return false;
    }
    return true;
}
} // namespace

QString FormatearPatronPrintf(const QString& Patron, const QVariant& Argumento)
{
    // Always throws, so the code after a call to it can rely on the condition just tested.
    const auto error = [&] {
        throw EErrorMascara(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Patron).toStdString());
    };
    QString r;
    // Set by the first specifier so that a second one is refused. Nothing requires it at the end:
    // a pattern of plain text is accepted with any argument.
    bool usado = false;
    for (int i = 0; i < Patron.size(); ++i) {
        if (Patron[i] != QLatin1Char('%')) {
            r += Patron[i];
            continue;
        }
        if (i + 1 < Patron.size() && Patron[i + 1] == QLatin1Char('%')) {
            r += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        const bool izquierda = j < Patron.size() && Patron[j] == QLatin1Char('-');
        if (izquierda)
            ++j;
        int ancho = 0;
        if (!LeerCifras(Patron, j, ancho))
            error();
        // -1 means that no precision was given, whereas a bare "." means 0: "%.s" writes an empty
        // text.
        int precision = -1;
        if (j < Patron.size() && Patron[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            if (!LeerCifras(Patron, j, precision))
                error();
        }
        // The end of the pattern must be ruled out before Patron[j] is read below; "%5" stops
        // here.
        if (j >= Patron.size() || usado)
            error();
        const QChar tipo = Patron[j].toLower();
        QString valor;
        const bool entero = Argumento.typeId() == QMetaType::Int || Argumento.typeId() == QMetaType::LongLong ||
                            Argumento.typeId() == QMetaType::UInt || Argumento.typeId() == QMetaType::ULongLong;
        if (tipo == QLatin1Char('s')) {
            // Numbers are refused for "%s" instead of being converted to text.
            if (entero || Argumento.typeId() == QMetaType::Double)
                error();
            valor = Argumento.toString();
            if (precision >= 0)
                valor.truncate(precision);
        } else if (tipo == QLatin1Char('d')) {
            if (!entero)
                error();
            const qint64 n = Argumento.toLongLong();
            valor = QString::number(n < 0 ? -n : n);
            // The zeros are added to the digits alone and the sign goes in front afterwards: -42
            // through "%.5d" gives "-00042".
            if (precision > valor.size())
                valor = valor.rightJustified(precision, QLatin1Char('0'));
            if (n < 0)
                valor.prepend(QLatin1Char('-'));
        } else {
            error();
        }
        // The width only pads; a longer value is written whole.
        r += izquierda ? valor.leftJustified(ancho, QLatin1Char(' ')) : valor.rightJustified(ancho, QLatin1Char(' '));
        usado = true;
        i = j;
    }
    return r;
}

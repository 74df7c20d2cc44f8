/*
 * Converts between C++ values and the text forms of the XML Schema types. TDecimal, TFechaHora and
 * TFecha hold the text itself, so a value read from the wire is written back with the same digits
 * and zone. Their DeTexto functions throw on text that does not match, while the LeerTextoSoap
 * overloads report it by returning false. TextoSoap is the opposite direction.
 */
#include "platform/net/soap/SoapTipos.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <stdexcept>

namespace soap
{
namespace
{
const QRegularExpression& PatronDecimal()
{
    // Accepts 5. and .5 but neither a lone point nor an exponent such as 1e3.
    static const QRegularExpression p(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return p;
}

// The zone of xsd:date and xsd:dateTime: "Z" or an offset up to 14:00, optional.
const QString kZona = QStringLiteral("(Z|[+-](0[0-9]|1[0-3]):[0-5][0-9]|[+-]14:00)?");

const QRegularExpression& PatronFechaHora()
{
    // Built on first use from kZona, so it must not be called before this file's globals are
    // initialised. Hour 24 is accepted only as 24:00:00, with zeros at most in the fraction.
    static const QRegularExpression p(
        QStringLiteral("^-?([0-9]{4,})-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])"
                       "T(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9](\\.[0-9]+)?|24:00:00(\\.0+)?)") +
        kZona + QStringLiteral("$"));
    return p;
}

const QRegularExpression& PatronFecha()
{
    static const QRegularExpression p(
        QStringLiteral("^-?([0-9]{4,})-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])") + kZona +
        QStringLiteral("$"));
    return p;
}

// The offset of a zone text in seconds ("Z" is 0); false without one.
bool Desfase(const QString& texto, int& segundos)
{
    static const QRegularExpression p(QStringLiteral("(Z|([+-])([0-9]{2}):([0-9]{2}))$"));
    const auto m = p.match(texto);
    if (!m.hasMatch())
        return false;
    // For -05:30 the sign is -1 and the sum 5 * 3600 + 30 * 60 = 19800, so the result is -19800.
    segundos = m.captured(1) == QLatin1String("Z")
                   ? 0
                   : (m.captured(2) == QLatin1String("-") ? -1 : 1) *
                         (m.captured(3).toInt() * 3600 + m.captured(4).toInt() * 60);
    return true;
}

QString TextoDesfase(int segundos)
{
    if (segundos == 0)
        return QStringLiteral("Z");
    // The sign is taken off first so that division and remainder work on a positive number of
    // minutes: -19800 gives 330, then 5 and 30, written -05:30.
    const int a = std::abs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

TDecimal::TDecimal(const TImporte& importe)
    : m_texto(importe.Texto(-1).replace(QLatin1Char(','), QLatin1Char('.')))
{
}

TDecimal TDecimal::DeNumero(double valor)
{
    // xsd:decimal has no form for infinity or NaN, so both are refused here.
    if (!std::isfinite(valor))
        throw std::invalid_argument("Un número infinito no es un decimal");
    // The shortest text that reads back as the same double, always with ".".
    QString t = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    TDecimal d;
    // Format 'f' keeps exponents out, which xsd:decimal does not allow: 1e-7 becomes 0.0000001.
    d.m_texto = t;
    return d;
}

TDecimal TDecimal::DeNumero(qint64 valor)
{
    TDecimal d;
    d.m_texto = QString::number(valor);
    return d;
}

bool TDecimal::EsDecimal(const QString& texto)
{
    return PatronDecimal().match(texto).hasMatch();
}

// Keeps the text exactly as given, so 1.50 does not turn into 1.5. Surrounding spaces are refused;
// LeerTextoSoap trims them beforehand.
TDecimal TDecimal::DeTexto(const QString& texto)
{
    if (!EsDecimal(texto))
        throw std::invalid_argument(
            QStringLiteral("'%1' no es un número decimal válido (xsd:decimal)").arg(texto).toStdString());
    TDecimal d;
    d.m_texto = texto;
    return d;
}

TImporte TDecimal::AImporte() const
{
    TImporte i;
    TImporte::LeerTextoSQL(m_texto, i);
    return i;
}

TFechaHora::TFechaHora(const QDateTime& momento)
{
    // Milliseconds are written only when there are some: 10:00:00 at two hours east ends in
    // 10:00:00+02:00, and a quarter of a second later in 10:00:00.250+02:00.
    const bool conMs = momento.time().msec() != 0;
    const QString formato = conMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                  : QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    m_texto = momento.toString(formato) + TextoDesfase(momento.offsetFromUtc());
}

bool TFechaHora::EsFechaHora(const QString& texto)
{
    return PatronFechaHora().match(texto).hasMatch();
}

TFechaHora TFechaHora::DeTexto(const QString& texto)
{
    if (!EsFechaHora(texto))
        throw std::invalid_argument(
            QStringLiteral("'%1' no es una fecha y hora válida (xsd:dateTime)").arg(texto).toStdString());
    TFechaHora f;
    f.m_texto = texto;
    return f;
}

QDateTime TFechaHora::AQDateTime() const
{
    QString base = m_texto;
    int segundos = 0;
    const bool conZona = Desfase(base, segundos);
    // Takes off the zone that Desfase has just read: one character for Z, six for an offset such
    // as +02:00.
    if (conZona)
        base.chop(base.endsWith(QLatin1Char('Z')) ? 1 : 6);
    QDateTime d = QDateTime::fromString(base, Qt::ISODateWithMs);
    // Sets the zone without moving the clock reading: 10:00:00+02:00 stays 10:00:00, now with an
    // offset of 7200 seconds. A text without a zone stays in local time.
    if (conZona)
        d.setTimeZone(QTimeZone(segundos));
    return d;
}

TFecha::TFecha(const QDate& fecha)
    : m_texto(fecha.toString(Qt::ISODate))
{
}

bool TFecha::EsFecha(const QString& texto)
{
    return PatronFecha().match(texto).hasMatch();
}

TFecha TFecha::DeTexto(const QString& texto)
{
    if (!EsFecha(texto))
        throw std::invalid_argument(
            QStringLiteral("'%1' no es una fecha válida (xsd:date)").arg(texto).toStdString());
    TFecha f;
    f.m_texto = texto;
    return f;
}

QDate TFecha::AQDate() const
{
    // The first ten characters are the date and the zone is dropped, so 2024-05-01+02:00 gives 1
    // May 2024 with no shift to another day.
    return QDate::fromString(m_texto.left(10), Qt::ISODate);
}

TVariante TVariante::DeTexto(const QString& texto)
{
    TVariante v;
    v.Tipo = TTipo::Texto;
    v.Texto = texto;
    return v;
}

TVariante TVariante::DeLista(std::vector<TVariante> lista)
{
    TVariante v;
    v.Tipo = TTipo::Lista;
    v.Lista = std::move(lista);
    return v;
}

bool TVariante::operator==(const TVariante& o) const
{
    // Comparing the lists calls this operator again for their elements, so nested lists are
    // compared in depth and their order counts.
    return Tipo == o.Tipo && Texto == o.Texto && Lista == o.Lista;
}

QString TextoSoap(const QString& v) { return v; }
QString TextoSoap(qint16 v) { return QString::number(v); }
QString TextoSoap(qint32 v) { return QString::number(v); }
QString TextoSoap(qint64 v) { return QString::number(v); }
QString TextoSoap(double v)
{
    // XML Schema spells the special values NaN, INF and -INF, so they are handled before
    // QString::number.
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Format 'g' may produce an exponent, as in 1e+30, which xsd:double allows and xsd:decimal
    // does not.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString TextoSoap(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString TextoSoap(const QByteArray& v) { return QString::fromLatin1(v.toBase64()); }
QString TextoSoap(const TDecimal& v) { return v.Texto(); }
QString TextoSoap(const TFechaHora& v) { return v.Texto(); }
QString TextoSoap(const TFecha& v) { return v.Texto(); }

bool LeerTextoSoap(const QString& t, QString& v)
{
    // Strings are taken as they come, without trimming, because spaces may be part of the value;
    // this overload cannot fail.
    v = t;
    return true;
}

// xsd:short: a text outside -32768..32767 is not one.
bool LeerTextoSoap(const QString& t, qint16& v)
{
    bool ok = false;
    v = t.trimmed().toShort(&ok);
    return ok;
}

bool LeerTextoSoap(const QString& t, qint32& v)
{
    // On failure toInt returns 0 and v receives it, so the caller must look at the result before
    // using v. The other integer overloads behave alike.
    bool ok = false;
    v = t.trimmed().toInt(&ok);
    return ok;
}

bool LeerTextoSoap(const QString& t, qint64& v)
{
    bool ok = false;
    v = t.trimmed().toLongLong(&ok);
    return ok;
}

bool LeerTextoSoap(const QString& t, double& v)
{
    const QString s = t.trimmed();
    if (s == QLatin1String("INF") || s == QLatin1String("-INF") || s == QLatin1String("NaN")) {
        v = s == QLatin1String("NaN") ? std::nan("") : (s.startsWith('-') ? -INFINITY : INFINITY);
        return true;
    }
    bool ok = false;
    v = s.toDouble(&ok); // QString::toDouble reads the C locale's "." only
    return ok;
}

bool LeerTextoSoap(const QString& t, bool& v)
{
    const QString s = t.trimmed();
    // Both XML Schema spellings are read, although TextoSoap writes only the words. Case matters:
    // TRUE returns false and leaves v unchanged.
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        v = true;
    else if (s == QLatin1String("false") || s == QLatin1String("0"))
        v = false;
    else
        return false;
    return true;
}

bool LeerTextoSoap(const QString& t, QByteArray& v)
{
    // Base64 may arrive broken into lines. simplified() turns each run of white space into one
    // space and replace() removes those, so QUJD, a line break and REVG decode as QUJDREVG. Any
    // other foreign character makes the decoding fail, and v is kept.
    auto r = QByteArray::fromBase64Encoding(t.toLatin1().simplified().replace(' ', ""),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    v = *r;
    return true;
}

bool LeerTextoSoap(const QString& t, TDecimal& v)
{
    // Checked beforehand so that DeTexto has no reason to throw; bad text is reported by false and
    // leaves v as it was. The date overloads below follow the same pattern.
    if (!TDecimal::EsDecimal(t.trimmed()))
        return false;
    v = TDecimal::DeTexto(t.trimmed());
    return true;
}

bool LeerTextoSoap(const QString& t, TFechaHora& v)
{
    if (!TFechaHora::EsFechaHora(t.trimmed()))
        return false;
    v = TFechaHora::DeTexto(t.trimmed());
    return true;
}

bool LeerTextoSoap(const QString& t, TFecha& v)
{
    if (!TFecha::EsFecha(t.trimmed()))
        return false;
    v = TFecha::DeTexto(t.trimmed());
    return true;
}
} // namespace soap

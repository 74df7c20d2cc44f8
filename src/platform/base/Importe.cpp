#include "platform/base/Importe.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

using Entero128 = __int128;

constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();

std::int64_t Potencia10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The quotient rounded to the nearest integer, halves away from zero.
Entero128 DividirRedondeando(Entero128 dividendo, Entero128 divisor)
{
    const bool negativo = (dividendo < 0) != (divisor < 0);
    const Entero128 a = dividendo < 0 ? -dividendo : dividendo;
    const Entero128 b = divisor < 0 ? -divisor : divisor;
    Entero128 q = a / b;
    if ((a % b) * 2 >= b)
        ++q;
    return negativo ? -q : q;
}

std::int64_t EnRango(Entero128 valor)
{
    if (valor > kMaximo || valor < -kMaximo)
        throw std::overflow_error("Importe fuera de rango");
    return static_cast<std::int64_t>(valor);
}

// Millionths of the number `digitos` x 10^exponente (digits only, no sign), rounded halves
// away from zero; false when out of range.
bool Escalar(const QString& digitos, int exponente, bool negativo, std::int64_t& millonesimas)
{
    int inicio = 0;
    while (inicio < digitos.size() && digitos.at(inicio) == QLatin1Char('0'))
        ++inicio;
    const QString cifras = digitos.mid(inicio);
    // Of the significant digits, those at or above the millionths are kept.
    const qsizetype conservadas = cifras.size() + exponente + TImporte::kDecimales;
    if (conservadas > 19)
        return false;
    Entero128 valor = 0;
    for (qsizetype i = 0; i < std::max<qsizetype>(conservadas, 0); ++i)
        valor = valor * 10 + (i < cifras.size() ? cifras.at(i).digitValue() : 0);
    if (conservadas >= 0 && conservadas < cifras.size() && cifras.at(conservadas).digitValue() >= 5)
        ++valor;
    if (valor > kMaximo)
        return false;
    millonesimas = static_cast<std::int64_t>(negativo ? -valor : valor);
    return true;
}

// A number already split into sign, whole digits, decimals and exponent.
bool DesdePartes(const QRegularExpressionMatch& m, const QString& enteros, TImporte& importe)
{
    bool ok = true;
    const int exponente = m.captured(QStringLiteral("exp")).isEmpty()
                              ? 0
                              : m.captured(QStringLiteral("exp")).toInt(&ok);
    if (!ok || std::abs(exponente) > 40)
        return false;
    const QString decimales = m.captured(QStringLiteral("dec"));
    std::int64_t millonesimas = 0;
    if (!Escalar(enteros + decimales, exponente - int(decimales.size()),
                 m.captured(QStringLiteral("signo")) == QLatin1String("-"), millonesimas))
        return false;
    importe = TImporte::DeMillonesimas(millonesimas);
    return true;
}

} // namespace

TImporte TImporte::DeMillonesimas(std::int64_t millonesimas)
{
    TImporte i;
    i.m_valor = millonesimas;
    return i;
}

bool TImporte::Leer(const QString& texto, TImporte& importe)
{
    // Dots only between groups of three digits, as a Spanish text writes thousands.
    static const QRegularExpression forma(QStringLiteral(
        "^(?<signo>[+-]?)(?<ent>\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(?<dec>\\d*))?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    QString enteros = m.captured(QStringLiteral("ent"));
    if (enteros.isEmpty() && m.captured(QStringLiteral("dec")).isEmpty())
        return false;
    return DesdePartes(m, enteros.remove(QLatin1Char('.')), importe);
}

TImporte TImporte::DeTexto(const QString& texto)
{
    TImporte importe;
    if (!Leer(texto, importe))
        throw std::invalid_argument(
            (QLatin1Char('\'') + texto + QStringLiteral("' no es un importe válido")).toStdString());
    return importe;
}

bool TImporte::LeerTextoSQL(const QString& texto, TImporte& importe)
{
    static const QRegularExpression forma(QStringLiteral(
        "^(?<signo>[+-]?)(?<ent>\\d*)(?:\\.(?<dec>\\d*))?(?:[eE](?<exp>[+-]?\\d+))?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch() ||
        (m.captured(QStringLiteral("ent")).isEmpty() && m.captured(QStringLiteral("dec")).isEmpty()))
        return false;
    return DesdePartes(m, m.captured(QStringLiteral("ent")), importe);
}

TImporte TImporte::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        throw std::overflow_error("Importe fuera de rango");
    TImporte importe;
    if (!LeerTextoSQL(QString::number(valor, 'g', QLocale::FloatingPointShortest), importe))
        throw std::overflow_error("Importe fuera de rango");
    return importe;
}

TImporte TImporte::DeVariant(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DeDouble(valor.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        TImporte importe;
        if (!LeerTextoSQL(valor.toString(), importe))
            throw std::invalid_argument(
                (QLatin1Char('\'') + valor.toString() + QStringLiteral("' no es un importe válido"))
                    .toStdString());
        return importe;
    }
    default: {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument("El valor no es un importe válido");
        return DeMillonesimas(EnRango(Entero128(n) * kEscala));
    }
    }
}

double TImporte::ADouble() const
{
    // Through the text, so the float is the one nearest the decimal value.
    return Texto().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

TImporte TImporte::Redondeado(int decimales) const
{
    const std::int64_t paso = Potencia10(kDecimales - std::clamp(decimales, 0, kDecimales));
    return DeMillonesimas(EnRango(DividirRedondeando(m_valor, paso) * paso));
}

QList<TImporte> TImporte::Repartir(int partes, int decimales) const
{
    if (partes <= 0)
        throw std::domain_error("No se puede repartir un importe en ninguna parte");
    const TImporte total = Redondeado(decimales);
    const TImporte parte = (total / TImporte(partes)).Redondeado(decimales);
    QList<TImporte> resultado(partes, parte);
    resultado.last() = total - parte * TImporte(partes - 1);
    return resultado;
}

TImporte TImporte::Porcentaje(const TImporte& porcentaje) const
{
    return DeMillonesimas(
        EnRango(DividirRedondeando(Entero128(m_valor) * porcentaje.m_valor, Entero128(kEscala) * 100)));
}

QString TImporte::Texto(int decimales, bool miles) const
{
    const TImporte valor = decimales >= 0 ? Redondeado(decimales) : *this;
    const std::uint64_t absoluto =
        valor.m_valor < 0 ? std::uint64_t(-valor.m_valor) : std::uint64_t(valor.m_valor);
    QString enteros = QString::number(absoluto / kEscala);
    if (miles)
        for (qsizetype i = enteros.size() - 3; i > 0; i -= 3)
            enteros.insert(i, QLatin1Char('.'));
    QString fraccion = QStringLiteral("%1").arg(absoluto % kEscala, kDecimales, 10, QLatin1Char('0'));
    if (decimales >= 0) {
        fraccion.truncate(std::min(decimales, kDecimales));
        fraccion += QString(std::max(decimales - kDecimales, 0), QLatin1Char('0'));
    } else {
        while (fraccion.endsWith(QLatin1Char('0')))
            fraccion.chop(1);
    }
    QString texto = valor.m_valor < 0 ? QStringLiteral("-") + enteros : enteros;
    return fraccion.isEmpty() ? texto : texto + QLatin1Char(',') + fraccion;
}

TImporte& TImporte::operator+=(const TImporte& o)
{
    m_valor = EnRango(Entero128(m_valor) + o.m_valor);
    return *this;
}

TImporte& TImporte::operator-=(const TImporte& o)
{
    m_valor = EnRango(Entero128(m_valor) - o.m_valor);
    return *this;
}

TImporte& TImporte::operator*=(const TImporte& o)
{
    m_valor = EnRango(DividirRedondeando(Entero128(m_valor) * o.m_valor, kEscala));
    return *this;
}

TImporte& TImporte::operator/=(const TImporte& o)
{
    if (o.m_valor == 0)
        throw std::domain_error("División de un importe por cero");
    m_valor = EnRango(DividirRedondeando(Entero128(m_valor) * kEscala, o.m_valor));
    return *this;
}

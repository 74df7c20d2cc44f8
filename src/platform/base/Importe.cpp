#include "platform/base/Importe.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

using Entero128 = __int128;

constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();

// 10^n for the places an amount can be rounded to (0..kDecimales).
std::int64_t Potencia10(int n)
{
    static constexpr std::int64_t kPotencias[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    static_assert(std::size(kPotencias) == TImporte::kDecimales + 1);
    return kPotencias[n];
}

// The quotient rounded to the nearest integer, halves away from zero. Amounts, their products
// and the divisors almost always fit in 64 bits: there the processor divides them in one
// instruction, where a 128-bit division is a library call. The same quotient either way.
Entero128 DividirRedondeando(Entero128 dividendo, Entero128 divisor)
{
    const bool negativo = (dividendo < 0) != (divisor < 0);
    const Entero128 a = dividendo < 0 ? -dividendo : dividendo;
    const Entero128 b = divisor < 0 ? -divisor : divisor;
    Entero128 q;
    if (a <= Entero128(UINT64_MAX) && b <= Entero128(UINT64_MAX)) {
        const std::uint64_t a64 = std::uint64_t(a), b64 = std::uint64_t(b), r = a64 % b64;
        // r < b: twice r against b without doubling past 64 bits.
        q = Entero128(a64 / b64) + (r >= b64 - r ? 1 : 0);
    } else {
        q = a / b;
        if ((a % b) * 2 >= b)
            ++q;
    }
    return negativo ? -q : q;
}

std::int64_t EnRango(Entero128 valor)
{
    if (valor > kMaximo || valor < -kMaximo)
        throw std::overflow_error("Importe fuera de rango");
    return static_cast<std::int64_t>(valor);
}

// Millionths of the number `cifras` x 10^exponente (decimal digits only, no sign), rounded
// halves away from zero; false when out of range.
bool EscalarCifras(std::string_view cifras, int exponente, bool negativo, std::int64_t& millonesimas)
{
    while (!cifras.empty() && cifras.front() == '0')
        cifras.remove_prefix(1);
    // Of the significant digits, those at or above the millionths are kept.
    const std::ptrdiff_t conservadas =
        std::ptrdiff_t(cifras.size()) + exponente + TImporte::kDecimales;
    if (conservadas > 19)
        return false;
    Entero128 valor = 0;
    for (std::ptrdiff_t i = 0; i < std::max<std::ptrdiff_t>(conservadas, 0); ++i)
        valor = valor * 10 + (i < std::ptrdiff_t(cifras.size()) ? cifras[size_t(i)] - '0' : 0);
    if (conservadas >= 0 && conservadas < std::ptrdiff_t(cifras.size()) &&
        cifras[size_t(conservadas)] >= '5')
        ++valor;
    if (valor > kMaximo)
        return false;
    millonesimas = static_cast<std::int64_t>(negativo ? -valor : valor);
    return true;
}

bool Escalar(const QString& digitos, int exponente, bool negativo, std::int64_t& millonesimas)
{
    const QByteArray cifras = digitos.toLatin1();
    return EscalarCifras(std::string_view(cifras.constData(), size_t(cifras.size())), exponente,
                         negativo, millonesimas);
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

// The float's shortest round-trip digits, read as the decimal they spell: 0.1 + 0.2 is
// 0,3 and 1.005 is 1,005. Written with the standard conversions, not through a text
// pattern: every float column the program reads passes here.
TImporte TImporte::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        throw std::overflow_error("Importe fuera de rango");
    // Most floats read are amounts of a few decimals. Below 2^31 two decimals of six places lie
    // further apart than the float's spacing, so when the nearest millionths read back as the
    // same float they are the only six-place decimal the float can stand for, and its shortest
    // digits spell them: no text needed.
    if (std::fabs(valor) < 2147483648.0) {
        const double millonesimas = std::nearbyint(valor * double(kEscala));
        if (millonesimas / double(kEscala) == valor)
            return DeMillonesimas(std::int64_t(millonesimas));
    }
    char texto[64];
    const auto fin = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific);
    // d[.ddd]e[+-]x
    std::string_view s(texto, size_t(fin.ptr - texto));
    const bool negativo = !s.empty() && s.front() == '-';
    if (negativo)
        s.remove_prefix(1);
    const size_t e = s.find('e');
    char cifras[32];
    size_t n = 0;
    for (size_t i = 0; i < e && n < sizeof cifras; ++i)
        if (s[i] != '.')
            cifras[n++] = s[i];
    int exponente = 0;
    std::string_view exp = s.substr(e + 1);
    if (!exp.empty() && exp.front() == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponente);
    TImporte importe;
    // The digits stand for c.ccc x 10^exponente: the first one is the units.
    if (!EscalarCifras(std::string_view(cifras, n), exponente - int(n - 1), negativo,
                       importe.m_valor))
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
    // Both terms exact as floats: the one division rounds the decimal to its nearest float, as
    // reading its text does.
    constexpr std::int64_t kExacto = std::int64_t(1) << 53;
    if (m_valor > -kExacto && m_valor < kExacto)
        return double(m_valor) / double(kEscala);
    // Through the decimal text, so the float is the one nearest the decimal value.
    char texto[48];
    const std::uint64_t absoluto =
        m_valor < 0 ? std::uint64_t(-m_valor) : std::uint64_t(m_valor);
    char* p = texto;
    if (m_valor < 0)
        *p++ = '-';
    p = std::to_chars(p, texto + sizeof texto, absoluto / kEscala).ptr;
    *p++ = '.';
    std::uint64_t fraccion = absoluto % kEscala;
    for (int i = kDecimales - 1; i >= 0; --i, fraccion /= 10)
        p[i] = char('0' + fraccion % 10);
    p += kDecimales;
    double valor = 0;
    std::from_chars(texto, p, valor);
    return valor;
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

QList<TImporte> TImporte::RepartirProporcional(const QList<TImporte>& pesos, const TImporte& base,
                                               int decimales) const
{
    QList<TImporte> partes;
    partes.reserve(pesos.size());
    TImporte acumulado, anterior;
    for (const TImporte& peso : pesos) {
        acumulado += peso;
        const TImporte hastaAqui =
            base.EsCero() ? TImporte() : (*this * acumulado / base).Redondeado(decimales);
        partes << hastaAqui - anterior;
        anterior = hastaAqui;
    }
    return partes;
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

#include "tax/services/FormatoFiscal.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace formatofiscal
{

namespace
{

// Digits after the decimal point of the shortest text that reads back as the value.
int DecimalesCantidad(double cantidad)
{
    // A whole quantity (most are) has none: its shortest text is not worked out.
    if (std::isfinite(cantidad) && cantidad == std::trunc(cantidad))
        return 0;
    const QString texto =
        QString::number(cantidad, 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(texto.size() - punto - 1);
}

QString Fijo(double valor, int decimales)
{
    const double r = Redondear(decimales, valor);
    // -0.00 is written 0.00
    return QString::number(r == 0 ? 0.0 : r, 'f', decimales);
}

} // namespace

QString FormatearImporte(const TImporte& importe)
{
    // The text of Texto(2) with a point, written at once: a record writes dozens of amounts.
    const std::int64_t valor = importe.Redondeado(2).Millonesimas();
    const std::uint64_t centimos =
        (valor < 0 ? std::uint64_t(-valor) : std::uint64_t(valor)) / (TImporte::kEscala / 100);
    char texto[32];
    const int n = std::snprintf(texto, sizeof texto, "%s%llu.%02llu", valor < 0 ? "-" : "",
                                static_cast<unsigned long long>(centimos / 100),
                                static_cast<unsigned long long>(centimos % 100));
    return QString::fromLatin1(texto, n);
}

QString FormatearPorcentaje(const TImporte& porcentaje)
{
    return FormatearImporte(porcentaje);
}

QString FormatearTexto(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

QString FormatearCantidad(const QString& version, double cantidad)
{
    if (version != QLatin1String("1.2"))
        return Fijo(cantidad, 8);
    const int k = DecimalesCantidad(cantidad);
    if (k <= 2)
        return Fijo(Redondear(8, cantidad), 2);
    const int kk = std::min(k, 8);
    return Fijo(cantidad * std::pow(10.0, kk - 2), 2);
}

QString FormatearImporteUnitario(const QString& version, double cantidad, double importe)
{
    if (version == QLatin1String("1.2")) {
        const int k = DecimalesCantidad(cantidad);
        if (k > 2) {
            const int kk = std::min(k, 8);
            const int d = std::min(kk + 2, 8);
            return Fijo(importe / std::pow(10.0, kk - 2), d);
        }
    }
    return Fijo(importe, 8);
}

QString FormatearFecha(const QDateTime& fecha)
{
    // Written at once, not through a format text parsed for every date of every record; a
    // year outside four digits as Qt writes it.
    const QDate d = fecha.date();
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    char texto[16];
    const int n = std::snprintf(texto, sizeof texto, "%02d-%02d-%04d", d.day(), d.month(), d.year());
    return QString::fromLatin1(texto, n);
}

QString FormatearHora(const QDateTime& hora)
{
    const QTime t = hora.time();
    if (!t.isValid())
        return QStringLiteral("00:00:00");
    char texto[16];
    const int n = std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QString::fromLatin1(texto, n);
}

} // namespace formatofiscal
